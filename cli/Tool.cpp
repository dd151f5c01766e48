#include "cli/Tool.h"

#include "app/FileError.h"
#include "app/NumberText.h"
#include "cli/CliOptions.h"
#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/SampleTable.h"
#include "cli/StatsCommand.h"
#include "core/FloatErrors.h"

namespace parvelin {
namespace {

const char* const Program = "parvelin-cli";

std::string Formatted(const Report& Result, const OutputOptions& Output) {
    return Output.Format == OutputFormat::Json ? FormatJson(Result, Output.Exact) : FormatText(Result);
}

std::string Stats(const std::vector<std::string>& Args) {
    const StatsOptions Options = ParseStatsOptions(Args);
    if (Options.Fit) throw UsageError("stats --fit is not available yet");
    const SampleTable Table = ReadSampleTable(Options.File);
    return Formatted(TableStatistics(Options, Table), Options.Output);
}

}  // namespace

int ParvelinCli(const std::vector<std::string>& Args, std::string& Out, std::string& Err) {
    Out.clear();
    const std::string Command = Args.empty() ? "" : Args.front();
    const std::vector<std::string> Rest(Args.empty() ? Args.end() : Args.begin() + 1, Args.end());
    const std::string HelpHint = std::string("Try '") + Program + (Command == "run" || Command == "stats" ? " " + Command : "") + " --help'.\n";
    const auto Fail = [&](int Code, const std::string& Message, bool Hint) {
        Out.clear();
        Err += std::string(Program) + ": " + Message + "\n" + (Hint ? HelpHint : "");
        return Code;
    };
    try {
        if (Command == "run") {
            if (AsksForHelp(Rest)) {
                Out = RunHelp();
                return ExitSuccess;
            }
            throw UsageError("run is not available yet");
        }
        if (Command == "stats") {
            if (AsksForHelp(Rest)) {
                Out = StatsHelp();
                return ExitSuccess;
            }
            Out = Stats(Rest);
            return ExitSuccess;
        }
        if (Command == "--help" || Command == "-h") {
            Out = ToolHelp();
            return ExitSuccess;
        }
        throw UsageError(Command.empty() ? "missing command (run or stats)"
                                         : "unknown command \"" + Command + "\" (run or stats)");
    } catch (const UsageError& Error) {
        return Fail(ExitUsage, Error.what(), true);
    } catch (const TableFormatError& Error) {
        return Fail(ExitUsage, Error.what(), false);
    } catch (const TableReadError& Error) {
        return Fail(ExitFailure, Error.what(), false);
    } catch (const FloatError& Error) {
        return Fail(ExitFailure, Error.what(), false);
    } catch (const std::exception& Error) {
        return Fail(ExitFailure, Error.what(), false);
    }
}

}  // namespace parvelin
