#include "cli/StudyCommand.h"

#include <QLocale>
#include <cmath>
#include <memory>

#include "run/PermutationTests.h"
#include "run/PowerCurves.h"
#include "cli/CliOptions.h"
#include "cli/OffscreenApplication.h"
#include "cli/ProgressBar.h"
#include "cli/StudyReport.h"
#include "cli/StudyRowsFile.h"
#include "plot/PlotFile.h"
#include "plot/PowerScene.h"

namespace parvelin {
namespace {

// The plot file, opened before the study starts, and the application
// object that renders it.
class PowerPlotFile {
public:
    explicit PowerPlotFile(const PlotOptions& Options)
        : Options(Options), File(QString::fromLocal8Bit(Options.File.c_str())) {}

    void Write(const StudyRecord& Record) {
        PowerScene Scene(PowerCurvesOf(Record), QLocale::system());
        Scene.Resize(QSizeF(Options.Width, Options.Height));
        File.Write(Scene);
    }

private:
    PlotOptions Options;
    OffscreenApplication Application;
    PlotFile File;
};

class StudyWatch : public StudyObserver {
public:
    StudyWatch(const ToolContext& Context, bool Quiet, StudyRowsFile* Rows)
        : Bar(Context.ProgressStream, !Quiet && Context.ProgressStream != nullptr), Rows(Rows) {}

    void Progress(long long Done, long long Total) override {
        Bar.Fraction(static_cast<double>(Done) / static_cast<double>(Total),
                     "units " + std::to_string(Done) + " of " + std::to_string(Total));
    }
    void RowsFinished(const std::vector<StudyRow>& Finished) override {
        if (Rows != nullptr) Rows->Append(Finished);
    }
    void Clear() { Bar.Clear(); }

private:
    ProgressBar Bar;
    StudyRowsFile* Rows;
};

}  // namespace

std::string StudyCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err) {
    const StudyOptions Options = ParseStudyOptions(Args);
    StudyRequest Request = Options.Request;
    if (!Options.Seed) Request.Seed = Context.Shares != nullptr ? Context.Shares->Agreed(ClockSeed()) : ClockSeed();
    // (1 + K)⁻¹ is the smallest p-value a test of K permutations gives.
    if (1 / static_cast<Real>(Request.Permutations + 1) > Request.Significance)
        Err += "parvelin-cli: note: with " + std::to_string(Request.Permutations) +
               " permutations no p-value can be at most the significance; every power will be 0 (take at least " +
               std::to_string(static_cast<long long>(std::ceil(1 / Request.Significance)) - 1) +
               " permutations)\n";
    std::unique_ptr<PowerPlotFile> Plot;
    if (!Options.Plot.File.empty() && Context.WritesFiles) Plot = std::make_unique<PowerPlotFile>(Options.Plot);
    std::unique_ptr<StudyRowsFile> Rows;
    if (!Options.Out.empty() && Context.WritesFiles) Rows = std::make_unique<StudyRowsFile>(Options.Out, Request);

    StudyWatch Watch(Context, Options.Output.Quiet, Rows.get());
    WorkerPool Pool(Options.Threads);
    const StudyRecord Record = RunStudy(Request, Pool, Watch, Context.Interrupt, Context.Units);
    Watch.Clear();
    // Another process of the job makes the outputs.
    if (!Context.WritesFiles) return {};
    if (Rows) Rows->Close();
    if (Plot) Plot->Write(Record);
    return Options.Output.Format == OutputFormat::Json ? FormatStudyJson(Record) : FormatStudyText(Record);
}

}  // namespace parvelin
