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

PlotOutput::~PlotOutput() = default;

void PlotOutput::Write() {
    if (!Open || !Recorder.Record()) return;
    SampleScene Scene(*Recorder.Record(), QLocale::system());
    Scene.Resize(QSizeF(Options.Width, Options.Height));
    Open->File().Write(Scene);
}

}  // namespace parvelin
