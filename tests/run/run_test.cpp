// The runs as functions of their inputs: what they report and in which
// order, where an invalid text or a failing step stops them and what stays
// done, the sample they hand back, the file they write into the folder they
// are given, and the reference and the fast statistics giving the same runs
// to the bit.
#include "run/Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/FileError.h"
#include "run/NumberText.h"
#include "core/FloatErrors.h"
#include "tests/support/SameBits.h"
#include "tests/support/WorkingFolder.h"

namespace parvelin {
namespace {

namespace fs = std::filesystem;

// The four-observation samples whose fits are known: X = (0, 1, 2, 3) with
// Y = X², and X = (0, 1, 2i, 1 + i) with Y = (0.5 − i)·X.
void Parabola(RandomGenerator&, int N, DataMatrix& X, DataMatrix& Y) {
    for (int I = 1; I <= N; ++I) {
        X[I][1] = I - 1;
        Y[I][1] = (I - 1) * (I - 1);
    }
}

void ComplexLine(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe, DataMatrix& YIm) {
    const Real Re[] = {0, 1, 0, 1};
    const Real Im[] = {0, 0, 2, 1};
    for (int I = 1; I <= N; ++I) {
        XRe[I][1] = Re[I - 1];
        XIm[I][1] = Im[I - 1];
        YRe[I][1] = ARe * Re[I - 1] - AIm * Im[I - 1];
        YIm[I][1] = ARe * Im[I - 1] + AIm * Re[I - 1];
    }
}

RunRow SmallRealRow() {
    RunRow Row = RunRowOf(RunId::Line);
    Row.N = 4;
    Row.Generator = &Parabola;
    return Row;
}

RunRow SmallComplexRow() {
    RunRow Row = RunRowOf(RunId::CmplxLin);
    Row.N = 4;
    Row.Map = &ComplexLine;
    return Row;
}

// Notes what the run reports, in order, and whether the sample was made.
class Recorder : public RunObserver {
public:
    std::vector<Quantity> Results;
    std::optional<int> SampleSize;

    void ResultComputed(Quantity What, Real) override { Results.push_back(What); }
    void SampleMade(const RunSample& Sample) override { SampleSize = Sample.N(); }
};

using Q = Quantity;
const std::vector<Quantity> DistanceCoherence = {Q::DistCohTot, Q::DistCohRe, Q::DistCohIm};

std::vector<Quantity> Then(std::vector<Quantity> First, const std::vector<Quantity>& More) {
    First.insert(First.end(), More.begin(), More.end());
    return First;
}

// Each test runs with a working folder of its own, which must stay empty:
// the runs write into the folder they are given.
class Runs : public testing::Test {
protected:
    RunInputs InputsFor(bool Fit) const {
        RunInputs Inputs;
        Inputs.FitScales = Fit;
        Inputs.OutputFolder = Output.string();
        return Inputs;
    }
    bool Written(const RunRow& Row) const { return fs::exists(Output / Row.FileName); }

    void TearDown() override { EXPECT_TRUE(fs::is_empty(Here.Path())); }

    WorkingFolder Here;
    WorkingFolder OutputFolder;
    fs::path Output = OutputFolder.Path();
    Engine E;
};

// The results in the order the window shows them and the tool prints them;
// the fitted scales come before the measure they maximise.
TEST_F(Runs, ReportTheResultsInTheirOrder) {
    const struct {
        const char* Name;
        RunRow Row;
        bool Fit;
        std::vector<Quantity> Results;
    } Cases[] = {
        {"real", SmallRealRow(), false, {Q::DistCorr, Q::SimCorr}},
        {"real fit", SmallRealRow(), true, {Q::DistCorr, Q::SX, Q::SY, Q::SimCorr}},
        {"complex", SmallComplexRow(), false, Then(DistanceCoherence, {Q::SimCohTot, Q::SimCohRe, Q::SimCohIm})},
        {"complex fit", SmallComplexRow(), true,
         Then(DistanceCoherence, {Q::SX, Q::SY, Q::SimCohTot, Q::SimCohRe, Q::SimCohIm})},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Recorder Heard;
        const RunResult Result = RunExperiment(C.Row, InputsFor(C.Fit), E, Heard);
        EXPECT_EQ(Heard.Results, C.Results);
        ASSERT_EQ(Result.Results.size(), C.Results.size());
        for (std::size_t K = 0; K < C.Results.size(); ++K) EXPECT_EQ(Result.Results[K].What, C.Results[K]);
        EXPECT_EQ(Result.Fit.has_value(), C.Fit);
        EXPECT_TRUE(Written(C.Row));
        fs::remove(Output / C.Row.FileName);
    }
}

// A text that holds no number stops the run at the step that reads it: the
// results computed before stay reported, the file is written only if the
// noise was read, the sample is handed out as soon as it is noised.
TEST_F(Runs, StopAtTheInputThatHoldsNoNumber) {
    const std::vector<Quantity> None;
    const struct {
        RunRow Row;
        Quantity Invalid;
        std::vector<Quantity> Reported;
        bool Written;
    } Cases[] = {
        {SmallRealRow(), Q::Noise, None, false},
        {SmallRealRow(), Q::Alpha, {Q::DistCorr}, true},
        {SmallRealRow(), Q::SX, {Q::DistCorr}, true},
        {SmallRealRow(), Q::SY, {Q::DistCorr}, true},
        {SmallComplexRow(), Q::Re, None, false},
        {SmallComplexRow(), Q::Im, None, false},
        {SmallComplexRow(), Q::Noise, None, false},
        {SmallComplexRow(), Q::Alpha, DistanceCoherence, true},
        {SmallComplexRow(), Q::SY, DistanceCoherence, true},
    };
    for (const auto& C : Cases) {
        for (const bool Fit : {false, true}) {
            SCOPED_TRACE(std::string(QuantityName(C.Invalid)) + (C.Row.Complex() ? ", complex" : ", real") +
                         (Fit ? ", fit" : ""));
            fs::remove(Output / C.Row.FileName);
            RunInputs Inputs = InputsFor(Fit);
            Inputs.Text(C.Invalid) = " 1 1";
            Recorder Heard;
            try {
                RunExperiment(C.Row, Inputs, E, Heard);
                ADD_FAILURE() << "the run finished";
            } catch (const InvalidFloat& Error) {
                EXPECT_STREQ(Error.what(), "\" 1 1\" is an invalid float");
            }
            EXPECT_EQ(Heard.Results, C.Reported);
            EXPECT_EQ(Written(C.Row), C.Written);
            EXPECT_EQ(Heard.SampleSize.has_value(), C.Written);
        }
    }
    fs::remove(Output / SmallRealRow().FileName);
    fs::remove(Output / SmallComplexRow().FileName);
}

TEST_F(Runs, ZeroScaleStopsTheRunAfterTheDistanceMeasure) {
    for (const RunRow& Row : {SmallRealRow(), SmallComplexRow()}) {
        for (const Quantity Scale : {Q::SX, Q::SY}) {
            RunInputs Inputs = InputsFor(false);
            Inputs.Text(Scale) = "0";
            Recorder Heard;
            try {
                RunExperiment(Row, Inputs, E, Heard);
                ADD_FAILURE() << "the run finished";
            } catch (const FloatError& Error) {
                EXPECT_STREQ(Error.what(), DivisionByZeroMessage);
            }
            EXPECT_EQ(Heard.Results, Row.Complex() ? DistanceCoherence : std::vector<Quantity>{Q::DistCorr});
        }
        fs::remove(Output / Row.FileName);
    }
}

// The examples of the fit as a run reports them. After a complex fit the
// shares come from one more evaluation at the fitted scales, so the three
// results describe the same point; a later run at the scales as shown gives
// what the statistic gives there.
TEST_F(Runs, ReportTheFittedScalesAndMeasures) {
    const struct {
        const char* Name;
        RunRow Row;
        std::vector<std::pair<Quantity, Real>> Expected;
    } Cases[] = {
        {"real", SmallRealRow(), {{Q::SX, 25.79033992L}, {Q::SY, 5928.342844L}, {Q::SimCorr, 0.8786536923L}}},
        {"complex",
         SmallComplexRow(),
         {{Q::SX, 2.398875294L},
          {Q::SY, 3.080216849L},
          {Q::SimCohTot, 0.9999880791L},
          {Q::SimCohRe, -0.08586993278L},
          {Q::SimCohIm, 1.085858012L}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Recorder Quiet;
        const RunResult Fitted = RunExperiment(C.Row, InputsFor(true), E, Quiet);
        for (const auto& [What, Value] : C.Expected) {
            EXPECT_NEAR(Fitted.Result(What), Value, std::fabs(Value) * 1e-9L) << QuantityName(What);
        }
        if (C.Row.Complex()) {
            EXPECT_NEAR(Fitted.Result(Q::SimCohRe) + Fitted.Result(Q::SimCohIm), Fitted.Result(Q::SimCohTot),
                        1e-15L);
        }
        RunInputs Again = InputsFor(false);
        Again.Text(Q::SX) = RealToStr(Fitted.Result(Q::SX), ".");
        Again.Text(Q::SY) = RealToStr(Fitted.Result(Q::SY), ".");
        const RunResult Shown = RunExperiment(C.Row, Again, E, Quiet);
        const Real SX = StrToReal(Again.Text(Q::SX), ".", ","), SY = StrToReal(Again.Text(Q::SY), ".", ",");
        const RunSample& S = Shown.Sample;
        if (C.Row.Complex()) {
            const CoherenceResult Expected =
                E.SimCoh({S.XRe.View(), S.XIm.View()}, {S.YRe.View(), S.YIm.View()}, 2, SX, SY);
            EXPECT_SAME_BITS(Shown.Result(Q::SimCohTot), Expected.Tot);
        } else {
            EXPECT_SAME_BITS(Shown.Result(Q::SimCorr), E.SimCorr(S.X.View(), S.Y.View(), 2, SX, SY).R);
        }
        fs::remove(Output / C.Row.FileName);
    }
}

// The sample handed back is the one measured: the noise within its bounds,
// the file holding it to seven digits. Two engines seeded alike draw alike.
TEST_F(Runs, HandBackTheSampleTheyMeasured) {
    RunInputs Inputs = InputsFor(false);
    Inputs.Text(Q::Noise) = "0.1";
    Engine Other;
    E.Generator().FixSeeds(11);
    Other.Generator().FixSeeds(11);
    Recorder Quiet;
    const RunResult First = RunExperiment(RunRowOf(RunId::Line), Inputs, E, Quiet);
    Inputs.WriteFile = false;
    const RunResult Second = RunExperiment(RunRowOf(RunId::Line), Inputs, Other, Quiet);
    const RunSample& S = First.Sample;
    ASSERT_FALSE(S.Complex);
    ASSERT_EQ(S.N(), 1000);
    ASSERT_EQ(S.X.P(), 1);
    Real Furthest = 0;
    for (int I = 1; I <= 1000; ++I) {
        Furthest = std::max(Furthest, std::fabs(S.Y(I, 1) - S.X(I, 1)));
        EXPECT_SAME_BITS(S.Y(I, 1), Second.Sample.Y(I, 1));
    }
    EXPECT_LE(Furthest, 0.1L);
    EXPECT_GT(Furthest, 0.09L);
    EXPECT_SAME_BITS(First.Result(Q::DistCorr), Second.Result(Q::DistCorr));
    EXPECT_EQ(fs::file_size(Output / "Line.txt"), 1000u * 34);
    fs::remove(Output / "Line.txt");
}

TEST_F(Runs, AFolderThatDoesNotExistIsAnInvalidFilename) {
    RunInputs Inputs = InputsFor(false);
    Inputs.OutputFolder = (Output / "missing").string();
    Recorder Heard;
    try {
        RunExperiment(SmallRealRow(), Inputs, E, Heard);
        ADD_FAILURE() << "the run finished";
    } catch (const FileError& Error) {
        EXPECT_STREQ(Error.what(), "Invalid filename");
    }
    EXPECT_TRUE(Heard.SampleSize.has_value());
    EXPECT_TRUE(Heard.Results.empty());
}

// The window runs the fast statistics; they must give every run, fit
// included, exactly as the reference loops give it. The table's own rows,
// on fewer observations.
TEST_F(Runs, FastAndReferenceStatisticsGiveTheSameFit) {
    for (const RunId Id : {RunId::Paraboloid, RunId::CmplxSqrt}) {
        RunRow Row = RunRowOf(Id);
        Row.N = 64;
        SCOPED_TRACE(Row.Name);
        Engine Both[2] = {Engine(StatisticsPath::Reference), Engine(StatisticsPath::Fast)};
        std::optional<RunResult> Results[2];
        for (int K = 0; K < 2; ++K) {
            Recorder Quiet;
            Results[K] = RunExperiment(Row, InputsFor(true), Both[K], Quiet);
            ASSERT_TRUE(Results[K]->Fit);
        }
        const RunResult& R = *Results[0];
        const RunResult& F = *Results[1];
        ASSERT_EQ(R.Results.size(), F.Results.size());
        for (std::size_t K = 0; K < R.Results.size(); ++K) {
            EXPECT_SAME_BITS(R.Results[K].Value, F.Results[K].Value) << QuantityName(R.Results[K].What);
        }
        for (const auto Pass : {&ScaleFitSummary::Covariance, &ScaleFitSummary::Correlation}) {
            const FitPass& A = (*R.Fit).*Pass;
            const FitPass& B = (*F.Fit).*Pass;
            EXPECT_EQ(A.Evaluations, B.Evaluations);
            EXPECT_SAME_BITS(A.LogSX, B.LogSX);
            EXPECT_SAME_BITS(A.LogSY, B.LogSY);
            EXPECT_SAME_BITS(A.R, B.R);
        }
        // A fit that ends after the minimum of 22 evaluations would prove little.
        EXPECT_GT(F.Fit->Evaluations(), 22);
        fs::remove(Output / Row.FileName);
    }
}

}  // namespace
}  // namespace parvelin
