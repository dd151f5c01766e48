#include "cli/PlotOutput.h"

#include <QApplication>
#include <QLocale>
#include <clocale>

#include "plot/PlotFile.h"
#include "plot/SampleScene.h"

namespace parvelin {
namespace {

// Qt's warnings about the platform it runs on ("XDG_RUNTIME_DIR not set")
// mean nothing to the tool's user; its errors still go through.
void QuietQtMessages(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type == QtCriticalMsg || Type == QtFatalMsg) qt_message_output(Type, Context, Message);
}

// Keeps Qt quiet while it lives.
class QuietQt {
public:
    QuietQt() : Previous(qInstallMessageHandler(&QuietQtMessages)) {}
    ~QuietQt() { qInstallMessageHandler(Previous); }
    QuietQt(const QuietQt&) = delete;
    QuietQt& operator=(const QuietQt&) = delete;

private:
    QtMessageHandler Previous;
};

}  // namespace

// The application object, if the tool has none yet, and the open file.
class PlotOutput::Target {
public:
    explicit Target(const std::string& File) {
        if (!QCoreApplication::instance()) {
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            // The application object switches the C library to the user's
            // locale; every other output of the tool keeps the "C" one.
            const std::string Locale = std::setlocale(LC_ALL, nullptr);
            Application = std::make_unique<QApplication>(Argc, Argv);
            std::setlocale(LC_ALL, Locale.c_str());
        }
        Plot = std::make_unique<PlotFile>(QString::fromLocal8Bit(File.c_str()));
    }

    PlotFile& File() { return *Plot; }

private:
    QuietQt Quiet;
    std::string Program = "parvelin-cli";
    int Argc = 1;
    char* Argv[2] = {Program.data(), nullptr};
    std::unique_ptr<QApplication> Application;
    std::unique_ptr<PlotFile> Plot;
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
