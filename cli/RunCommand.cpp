#include "cli/RunCommand.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/FileError.h"
#include "app/NumberText.h"
#include "app/RunEngine.h"
#include "app/RunState.h"
#include "core/Random.h"

namespace parvelin {
namespace {

// The fields of the window for one run of the tool: the input texts are the
// options' texts, already checked, and everything the run reads or shows is
// recorded in its order.
class OptionFields : public RunFields {
public:
    explicit OptionFields(const RunOptions& Options) : Options(Options) {}

    Real ReadNumber(FieldId Field) override {
        const Real Value = StrToReal(Options.Texts[static_cast<int>(Field)], ".", "");
        Read.push_back({ReportName(Field), Value});
        return Value;
    }
    void ShowNumber(FieldId Field, Real Value) override { Shown.push_back({ReportName(Field), Value}); }
    bool MaximizeChecked() override { return Options.Fit; }
    void ReportFinished() override {}

    std::vector<NamedValue> Read;
    std::vector<NamedValue> Shown;

private:
    const RunOptions& Options;
};

void NoRealFile(const std::string&, int, const DataMatrix&, const DataMatrix&) {}
void NoComplexFile(const std::string&, int, const DataMatrix&, const DataMatrix&, const DataMatrix&,
                   const DataMatrix&) {}

}  // namespace

std::string SampleFilePath(const RunOptions& Options) {
    const std::string Name = RunTable[Options.Shape].FileName;
    return Options.Dir.empty() ? Name : (std::filesystem::path(Options.Dir) / Name).string();
}

Report RunShape(const RunOptions& Options) {
    RunRow Row = RunTable[Options.Shape];
    if (Options.NoFile) {
        Row.Writer = Row.Writer ? &NoRealFile : nullptr;
        Row.CmplxWriter = Row.CmplxWriter ? &NoComplexFile : nullptr;
    }
    // The engine writes the file under its bare name into the working
    // directory, as the window does; the tool moves there for the run. The
    // directory goes to the system as it is: no shell ever sees it.
    if (!Options.Dir.empty()) {
        std::error_code Error;
        std::filesystem::current_path(Options.Dir, Error);
        if (Error) throw FileError(Error.value(), Error.message());
    }
    if (Options.Seed) SetRandomSeed(*Options.Seed);

    const auto State = std::make_unique<RunState>();
    OptionFields Fields(Options);
    const std::optional<ScaleFitSummary> Fit = RunExperiment(Row, *State, Fields, FastStatistics);

    Report Out;
    Out.About = {{"command", JsonString("run")},
                 {"shape", JsonString(ShapeNames[Options.Shape])},
                 {"N", std::to_string(Row.N)}};
    if (Options.Seed) Out.About.push_back({"seed", std::to_string(*Options.Seed)});
    if (!Options.NoFile) Out.About.push_back({"file", JsonString(SampleFilePath(Options))});
    Out.Inputs = Fields.Read;
    Out.Results = Fields.Shown;
    if (Fit) Out.Fit = FitRecordOf(*Fit);
    return Out;
}

}  // namespace parvelin
