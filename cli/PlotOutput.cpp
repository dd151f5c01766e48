#include "cli/PlotOutput.h"

#include <QLocale>

#include "cli/OffscreenApplication.h"
#include "plot/PlotFile.h"
#include "plot/SampleScene.h"

namespace parvelin {

// The application object, if the tool has none yet, and the open file.
class PlotOutput::Target {
public:
    explicit Target(const std::string& File) : Plot(QString::fromLocal8Bit(File.c_str())) {}

    PlotFile& File() { return Plot; }

private:
    OffscreenApplication Application;
    PlotFile Plot;
};

PlotOutput::PlotOutput(const PlotOptions& Options, const std::string& Title) : Options(Options), Recorder(Title) {
    if (!Options.File.empty()) Open = std::make_unique<Target>(Options.File);
}

PlotOutput::PlotOutput(const PlotOptions& Options, const RunRow& Row) : Options(Options), Recorder(Row) {
    if (!Options.File.empty()) Open = std::make_unique<Target>(Options.File);
}

PlotOutput::~PlotOutput() = default;

void PlotOutput::Write(CommandWatch& Watch, const std::function<void()>& Publish) {
    if (!Open || !Recorder.Record()) {
        Publish();
        return;
    }
    const std::string What = "drawing the plot";
    Watch.Check();
    Watch.Progress().Fraction(0, What);
    SampleScene Scene(*Recorder.Record(), QLocale::system());
    Watch.Check();
    Watch.Progress().Fraction(0.4, What);
    Scene.Resize(QSizeF(Options.Width, Options.Height));
    Watch.Check();
    Watch.Progress().Fraction(0.6, What);
    Open->File().Write(Scene, [&Watch, &Publish] {
        Watch.Check();
        Publish();
    });
}

}  // namespace parvelin
