#include "cli/RunCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "run/FileError.h"
#include "run/OutputTarget.h"
#include "run/Run.h"
#include "run/PermutationTests.h"
#include "engine/Engine.h"

namespace parvelin {
namespace {

RunInputs InputsOf(const RunOptions& Options, const FitOptions& Fit = {}) {
    RunInputs Inputs;
    Inputs.Fit = Fit;
    Inputs.Texts = Options.Texts;
    Inputs.ThousandSeparator = "";
    Inputs.FitScales = Options.Fit;
    Inputs.WriteFile = !Options.NoFile;
    Inputs.OutputFolder = Options.Dir;
    return Inputs;
}

// The file goes into the directory by its path; a directory that does not
// exist or cannot be searched is reported as the system reports entering it.
void CheckDirectory(const std::string& Dir) {
    struct stat Status;
    int Error = 0;
    if (stat(Dir.c_str(), &Status) != 0) {
        Error = errno;
    } else if (!S_ISDIR(Status.st_mode)) {
        Error = ENOTDIR;
    } else if (access(Dir.c_str(), X_OK) != 0) {
        Error = errno;
    }
    if (Error != 0) throw FileError(Error, std::generic_category().message(Error));
}


// The test's measures are the run's, at the scales it read or fitted; the
// run's seed fixes its sample and, with it, the orders of the test, so one
// number repeats the whole command.
AnalysisOptions PermutationsOf(const RunOptions& Options, const RunResult& Result) {
    AnalysisOptions Test;
    Test.Fit = Options.Fit;
    Test.Permutations = Options.Permutations;
    Test.PermutationSeed = Options.Seed;
    for (const Reading& R : Result.Inputs) {
        if (R.What == Quantity::Alpha) Test.Alpha = R.Value;
        if (R.What == Quantity::SX) Test.SX = R.Value;
        if (R.What == Quantity::SY) Test.SY = R.Value;
    }
    return Test;
}

}  // namespace

std::string SampleFilePath(const RunOptions& Options) {
    return parvelin::SampleFilePath(RunTable[Options.Shape], InputsOf(Options));
}

Report RunShape(const RunOptions& Options, CommandWatch& Watch) {
    const RunRow& Row = RunTable[Options.Shape];
    if (!Options.Dir.empty()) CheckDirectory(Options.Dir);
    if (!Options.NoFile) {
        try {
            OutputTarget(SampleFilePath(Options));
        } catch (const OutputError& Refused) {
            throw FileError(Refused.Errno(), Refused.what());
        }
    }
    WorkerPool Pool(Options.Threads);
    Engine E(StatisticsPath::Fast, Pool);
    if (Options.Seed) E.Generator().FixSeeds(*Options.Seed);

    const RunResult Result = RunExperiment(Row, InputsOf(Options, Watch.Control().Fit()), E, Watch);

    Report Out;
    Out.About = {{"command", JsonString("run")}, {"shape", JsonString(Row.Name)}, {"N", std::to_string(Row.N)}};
    if (Options.Seed) Out.About.push_back({"seed", std::to_string(*Options.Seed)});
    if (!Options.NoFile) Out.About.push_back({"file", JsonString(SampleFilePath(Options))});
    for (const Reading& R : Result.Inputs) Out.Inputs.push_back({QuantityName(R.What), R.Value});
    AddResults(Result.Results, Result.Fit, Out);
    if (Options.Permutations > 0)
        AddPermutations(
            TestPermutations(Result.Sample, PermutationsOf(Options, Result), E.Path(), E.Pool(), Watch.Control()),
            Out);
    return Out;
}

}  // namespace parvelin
