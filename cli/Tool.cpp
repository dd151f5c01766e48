#include "cli/Tool.h"

#include "run/FileError.h"
#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/OptionTable.h"
#include "cli/PlotOutput.h"
#include "cli/RunCommand.h"
#include "cli/SampleTable.h"
#include "cli/StatsCommand.h"
#include "cli/StudyCommand.h"

namespace parvelin {
namespace {

const char* const Program = "parvelin-cli";

std::string Formatted(const Report& Result, const OutputOptions& Output) {
    return Output.Format == OutputFormat::Json ? FormatJson(Result, Output.Exact) : FormatText(Result);
}

std::string Stats(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err) {
    const StatsOptions Options = ParseStatsOptions(Args);
    const SampleTable Table = ReadSampleTable(Options.File);
    PlotOutput Plot(Options.Plot, Options.File);
    CommandWatch Watch(Context.Interrupt, Context.ProgressStream, !Options.Output.Quiet, Plot.Observer());
    const Report Result = TableStatistics(Options, Table, Watch);
    Plot.Write();
    for (const std::string& Note : Result.Notes) Err += std::string(Program) + ": note: " + Note + "\n";
    return Formatted(Result, Options.Output);
}

// A failure of the sample file names the file; the message after it is the
// one the window would show.
std::string RunCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string&) {
    const RunOptions Options = ParseRunOptions(Args);
    PlotOutput Plot(Options.Plot, RunTable[Options.Shape].Caption);
    CommandWatch Watch(Context.Interrupt, Context.ProgressStream, !Options.Output.Quiet, Plot.Observer());
    try {
        const Report Result = RunShape(Options, Watch);
        Plot.Write();
        return Formatted(Result, Options.Output);
    } catch (const FileError& Error) {
        throw FileError(Error.Number(), "cannot write " + SampleFilePath(Options) + ": " + Error.what());
    }
}

}  // namespace

int ParvelinCli(const std::vector<std::string>& Args, std::string& Out, std::string& Err,
                const ToolContext& Context) {
    // A new command is one row here, with its options and help (cli/CliOptions.h,
    // cli/HelpText.h) and the function that runs it.
    struct Subcommand {
        const char* Name;
        const char* Operand;  // as the tool's help names it
        const char* Summary;
        std::string (*Help)();
        std::string (*Run)(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err);
    };
    static const Subcommand Subcommands[] = {
        {"run", "SHAPE", "run one experiment as its button in the window does", &RunHelp, &RunCommand},
        {"stats", "FILE", "both measures on a whitespace-separated table of numbers", &StatsHelp, &Stats},
        {"study", "SHAPE", "the power of each measure against the noise, from many repetitions", &StudyHelp,
         &StudyCommand}};

    const std::string Name = Args.empty() ? "" : Args.front();
    const std::vector<std::string> Rest(Args.begin() + (Args.empty() ? 0 : 1), Args.end());
    const Subcommand* Command = nullptr;
    for (const Subcommand& S : Subcommands)
        if (Name == S.Name) Command = &S;
    const auto Fail = [&](int Code, const std::string& Message, bool Hint) {
        Out.clear();
        Err += std::string(Program) + ": " + Message + "\n";
        if (Hint) Err += std::string("Try '") + Program + (Command ? std::string(" ") + Command->Name : "") + " --help'.\n";
        return Code;
    };
    try {
        Out.clear();
        if (Command) {
            Out = AsksForHelp(Rest) ? Command->Help() : Command->Run(Rest, Context, Err);
        } else if (Name == "--help" || Name == "-h") {
            std::string List;
            for (const Subcommand& S : Subcommands)
                List += HelpEntry(std::string(S.Name) + " " + S.Operand, S.Summary);
            Out = ToolHelp(List);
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
        return Fail(ExitUsage, Error.what(), false);
    } catch (const Cancelled&) {
        return Fail(ExitInterrupted, "interrupted", false);
    } catch (const std::exception& Error) {
        // Files that cannot be read or written, floating-point errors of the
        // computations, and anything unforeseen.
        return Fail(ExitFailure, Error.what(), false);
    }
}

}  // namespace parvelin
