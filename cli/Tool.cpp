#include "cli/Tool.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>

#include "run/FileError.h"
#include "run/PermutationTests.h"
#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/MatrixCommand.h"
#include "cli/OptionTable.h"
#include "cli/PlotOutput.h"
#include "cli/RunCommand.h"
#include "cli/StatsCommand.h"
#include "cli/StudyCommand.h"
#include "table/TableErrors.h"

namespace parvelin {
namespace {

std::string Formatted(const Report& Result, const OutputOptions& Output) {
    return Output.Format == OutputFormat::Json ? FormatJson(Result, Output.Exact) : FormatText(Result);
}

// Hands the report to standard output; the plot comes after it.
using Emit = std::function<void(const std::string&)>;

void Stats(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err, const Emit& Out) {
    StatsOptions Options = ParseStatsOptions(Args);
    if (!Context.WritesFiles) Options.Plot = {};
    RunObserver Unobserved;
    CommandWatch Watch(Context.Interrupt, Context.ProgressStream, !Options.Output.Quiet, Unobserved,
                       SharesOf(Context));
    StatsPlot Plot(Options);
    const Report Result = TableStatistics(Options, Watch, Plot);
    for (const std::string& Note : Result.Notes) Err += Context.Program + ": note: " + Note + "\n";
    Plot.Write(Watch, [&] { Out(Formatted(Result, Options.Output)); });
}

// A failure of the sample file names the file; the message after it is the
// one the window would show.
void RunCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string&, const Emit& Out) {
    RunOptions Options = ParseRunOptions(Args);
    // The processes of a job make the same sample only from the same seed:
    // the first one's clock seed, as if given with --seed.
    if (Context.Shares && Options.Permutations > 0 && !Options.Seed)
        Options.Seed = Context.Shares->Agreed(ClockSeed());
    if (!Context.WritesFiles) {
        Options.Plot = {};
        Options.NoFile = true;
        Options.Dir.clear();
    }
    PlotOutput Plot(Options.Plot, RunTable[Options.Shape]);
    CommandWatch Watch(Context.Interrupt, Context.ProgressStream, !Options.Output.Quiet, Plot.Observer(),
                       SharesOf(Context));
    Report Result;
    try {
        Result = RunShape(Options, Watch);
    } catch (const FileError& Error) {
        // The window's words for a folder that has gone are those of a bad name.
        const std::unique_ptr<char, decltype(&std::free)> Here(getcwd(nullptr, 0), &std::free);
        const bool Gone = Options.Dir.empty() && !Here && errno == ENOENT;
        throw FileError(Error.Number(), "cannot write " + SampleFilePath(Options) + ": " +
                                            (Gone ? "the working folder no longer exists" : Error.what()));
    }
    Plot.Write(Watch, [&] { Out(Formatted(Result, Options.Output)); });
}

// The option that reads a table the reader refused.
std::string RemedyText(TableRemedy Remedy) {
    switch (Remedy) {
    case TableRemedy::OmitMissing:
        return "; --missing omit leaves out the rows with a missing value";
    case TableRemedy::DecimalComma:
        return "; --decimal , reads decimal commas";
    case TableRemedy::None:
        break;
    }
    return "";
}

// Standard output could not take the report.
class OutputError : public std::runtime_error {
public:
    OutputError() : std::runtime_error("cannot write the output") {}
};

}  // namespace

JobShares SharesOf(const ToolContext& Context) {
    return {Context.Shares, Context.Passes, Context.Units, Context.ShareTable};
}

int ParvelinCli(const std::vector<std::string>& Args, std::string& Out, std::string& Err,
                const ToolContext& Context) {
    // A new command is one row here, with its options and help (cli/CliOptions.h,
    // cli/HelpText.h) and the function that runs it.
    struct Subcommand {
        const char* Name;
        const char* Operand;  // as the tool's help names it
        const char* Summary;
        std::string (*Help)(const std::string& Program);
        void (*Run)(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err,
                    const Emit& Out);
    };
    static const Subcommand Subcommands[] = {
        {"run", "SHAPE", "run one experiment as its button in the window does", &RunHelp, &RunCommand},
        {"stats", "FILE", "both measures on a whitespace-separated table of numbers", &StatsHelp, &Stats},
        {"study", "SHAPE", "the power of each measure against the noise, from many repetitions", &StudyHelp,
         &StudyCommand},
        {"matrix", "FILE", "the dependence of every pair of a table's columns, or of each against one", &MatrixHelp,
         &MatrixCommand}};

    const std::string Name = Args.empty() ? "" : Args.front();
    const std::vector<std::string> Rest(Args.begin() + (Args.empty() ? 0 : 1), Args.end());
    const Subcommand* Command = nullptr;
    for (const Subcommand& S : Subcommands)
        if (Name == S.Name) Command = &S;
    const auto Fail = [&](int Code, const std::string& Message, bool Hint) {
        Out.clear();
        Err += Context.Program + ": " + Message + "\n";
        if (Hint) Err += "Try '" + Context.Program + (Command ? std::string(" ") + Command->Name : "") + " --help'.\n";
        return Code;
    };
    const Emit Write = [&](const std::string& Text) {
        if (!Context.WriteOutput) {
            Out = Text;
        } else if (!Context.WriteOutput(Text)) {
            throw OutputError();
        }
    };
    try {
        Out.clear();
        if (Command && AsksForHelp(Rest)) {
            Write(Command->Help(Context.Program));
        } else if (Command) {
            Command->Run(Rest, Context, Err, Write);
        } else if (Name == "--help" || Name == "-h") {
            std::string List;
            for (const Subcommand& S : Subcommands)
                List += HelpEntry(std::string(S.Name) + " " + S.Operand, S.Summary);
            Write(ToolHelp(Context.Program, List));
        } else {
            std::vector<std::string> Names;
            for (const Subcommand& S : Subcommands) Names.push_back(S.Name);
            const std::string Known = " (" + ListOf(Names, "or") + ")";
            throw UsageError(Name.empty() ? "missing command" + Known : "unknown command \"" + Name + "\"" + Known);
        }
        return ExitSuccess;
    } catch (const UsageError& Error) {
        return Fail(ExitUsage, Error.what(), true);
    } catch (const TableFormatError& Error) {
        return Fail(ExitUsage, Error.what() + RemedyText(Error.Remedy()), false);
    } catch (const Cancelled&) {
        return Fail(ExitInterrupted, "interrupted", false);
    } catch (const std::bad_alloc&) {
        return Fail(ExitFailure,
                    "out of memory: the computation needs more memory than the system gives it; fewer rows, "
                    "fewer coordinates or --measure distance need less",
                    false);
    } catch (const std::exception& Error) {
        // A call the signal broke off (the open of a FIFO that no one
        // writes, EINTR) fails only because the user asked to stop.
        if (Context.Interrupt && Context.Interrupt->load()) return Fail(ExitInterrupted, "interrupted", false);
        // Files that cannot be read or written, floating-point errors of the
        // computations, and anything unforeseen.
        return Fail(ExitFailure, Error.what(), false);
    }
}

}  // namespace parvelin
