/*
 * Runs the study subcommand from its arguments to its report. The options are parsed, the seed is
 * settled and the checks are made before the plot and the rows file are set up, so a refused study
 * does not touch them. RunStudy then passes finished rows to the rows file as it goes, and the
 * record it returns feeds both the report and the plot. A process that does not write files takes
 * part in the study but returns before the report.
 */
#include "cli/StudyCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/Counted.h"
#include "run/PermutationTests.h"
#include "run/OutputTarget.h"
#include "run/PowerCurves.h"
#include "run/StudyMemory.h"
#include "cli/CliOptions.h"
#include "cli/CommandLine.h"
#include "cli/CommandWatch.h"
#include "cli/PlotTarget.h"
#include "cli/ProgressBar.h"
#include "cli/StudyReport.h"
#include "cli/StudyRowsFile.h"
#include "plot/PowerScene.h"

namespace parvelin {
namespace {

std::string Gigabytes(double Bytes) {
    const double G = Bytes / 1e9;
    char Text[32];
    std::snprintf(Text, sizeof Text, G < 1 ? "%.2f GB" : G < 10 ? "%.1f GB" : "%.0f GB", G);
    return Text;
}

// Refuses a study whose units, on the threads at once, need more memory than
// the system has free, before anything is written or computed: otherwise it
// would run out of memory part of the way.
void CheckStudyMemory(const StudyRequest& Request, int Threads) {
    const std::optional<double> Available = AvailableMemory();
    // Where the free memory cannot be learned the study goes ahead unchecked, since there is
    // nothing to compare its need with.
    if (!Available) return;
    // The memory depends on the sample size the shape really builds, which can differ from the one
    // asked for, so that size is used here and in the message.
    const int N = StudyN(RunTable[Request.Shape], Request.N);
    // A unit is one repetition at one noise level, and no more threads than units can be busy: 3
    // levels of 2 repetitions keep at most 6 of 16 threads at work. The cast comes before the
    // product so that it is computed in 64 bits.
    const long long Units = static_cast<long long>(Request.Noise.size()) * Request.Repetitions;
    const StudyMemory Memory =
        StudyMemoryFor(StudyUnitBytes(Request, N), static_cast<int>(std::min<long long>(Threads, Units)), *Available);
    if (Memory.Fits()) return;
    std::string Message = "a study at n = " + std::to_string(N) + " needs at least " + Gigabytes(Memory.PerThread) +
                          " per thread; " + Counted(Memory.Threads, "thread") + " need" +
                          (Memory.Threads == 1 ? "s " : " ") + Gigabytes(Memory.Needed) + ", more than the " +
                          Gigabytes(Memory.Available) + " available: ";
    // When MostThreads is 0 not even one thread has room, so fewer threads would not help and only
    // a smaller sample is advised.
    throw std::runtime_error(Message + (Memory.MostThreads > 0
                                            ? "use --threads " + std::to_string(Memory.MostThreads) + " or fewer"
                                            : std::string("a smaller --n needs less")));
}

}  // namespace

void StudyCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err,
                  const std::function<void(const std::string&)>& Out) {
    const StudyOptions Options = ParseStudyOptions(Args);
    StudyRequest Request = Options.Request;
    // Processes that share a study would each read their own clock, so the clock's seed goes
    // through Shares to give them a common one.
    if (!Options.Seed) Request.Seed = Context.Shares != nullptr ? Context.Shares->Agreed(ClockSeed()) : ClockSeed();
    // (1 + K)⁻¹ is the smallest p-value a test of K permutations gives.
    if (1 / static_cast<Real>(Request.Permutations + 1) > Request.Significance)
        Err += Context.Program + ": note: with " + Counted(Request.Permutations, "permutation") +
               " no p-value can be at most the significance; every power will be 0 (take at least " +
               std::to_string(static_cast<long long>(std::ceil(1 / Request.Significance)) - 1) +
               " permutations)\n";
    // The plot would replace the rows once the study ends.
    if (Context.WritesFiles && !Options.Out.empty() && !Options.Plot.File.empty() &&
        SameOutput(Options.Out, Options.Plot.File))
        throw UsageError("--out and --plot name the same file, " + Options.Out + ": give each its own");
    CheckStudyMemory(Request, Options.Threads);
    std::unique_ptr<PlotTarget> Plot;
    if (!Options.Plot.File.empty() && Context.WritesFiles) Plot = std::make_unique<PlotTarget>(Options.Plot);
    std::unique_ptr<StudyRowsFile> Rows;
    if (!Options.Out.empty() && Context.WritesFiles) Rows = std::make_unique<StudyRowsFile>(Options.Out, Request);

    RunObserver Unobserved;
    CommandWatch Watch(Context.Interrupt, Context.ProgressStream, !Options.Output.Quiet, Unobserved,
                       SharesOf(Context));
    WorkerPool Pool(Options.Threads);
    StudyRowsReceiver ToOut;
    // Without --out the receiver stays empty. The lambda holds Rows by reference, which is sound
    // because Rows outlives the call of RunStudy.
    if (Rows) ToOut = [&Rows](const std::vector<StudyRow>& Finished) { Rows->Append(Finished); };
    const StudyRecord Record = RunStudy(Request, Pool, Watch.Control(), ToOut);
    // Closed before the report goes out, so that whoever sees the report finds the rows file
    // finished.
    if (Rows) Rows->Close();
    // Another process of the job makes the outputs.
    if (!Context.WritesFiles) return;
    // Clears the progress line first, or the report would start in the middle of it. It is a
    // callable because, with a plot, Plot->Write is given the moment of the report to arrange with
    // that of the file.
    const auto Publish = [&] {
        Watch.Progress().Clear();
        Out(Options.Output.Format == OutputFormat::Json ? FormatStudyJson(Record) : FormatStudyText(Record));
    };
    if (Plot) {
        Plot->Write<PowerScene>(Watch, PowerCurvesOf(Record), Publish);
    } else {
        Publish();
    }
}

}  // namespace parvelin
