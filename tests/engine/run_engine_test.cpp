// The run sequences on fields held as texts: the order in which fields are
// read and shown (an invalid text stops a run exactly there), the fit's
// results as the fields show them, and the reference and the fast statistics
// giving the same runs to the bit.
#include "app/RunEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/NumberText.h"
#include "app/TextFields.h"
#include "core/FloatErrors.h"
#include "tests/support/WorkingFolder.h"

namespace parvelin {
namespace {

bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

// Text fields that note every read, show, look at the check box and report.
class RecordingFields : public TextFields {
public:
    std::vector<std::string> Log;

    Real ReadNumber(FieldId Field) override {
        Log.push_back(std::string("read ") + FieldName(Field));
        return TextFields::ReadNumber(Field);
    }
    void ShowNumber(FieldId Field, Real Value) override {
        Log.push_back(std::string("show ") + FieldName(Field));
        TextFields::ShowNumber(Field, Value);
    }
    bool MaximizeChecked() override {
        Log.push_back("box");
        return TextFields::MaximizeChecked();
    }
    void ReportFinished() override {
        Log.push_back("finished");
        TextFields::ReportFinished();
    }
};

// The four-observation samples whose fits are known: X = (0, 1, 2, 3) with
// Y = X², and X = (0, 1, 2i, 1 + i) with Y = (0.5 − i)·X.
void Parabola(int N, DataMatrix& X, DataMatrix& Y) {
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

const std::vector<std::string> RealSteps = {
    "read noisetxt",   "show dcorrTxt",   "read distexpTxt", "read XweightTxt",
    "read YweightTxt", "box",
};
const std::vector<std::string> ComplexSteps = {
    "read ReTxt",      "read ImTxt",      "read noisetxt",   "show totdisttxt", "show redisttxt",
    "show imdisttxt",  "read distexpTxt", "read XweightTxt", "read YweightTxt", "box",
};

std::vector<std::string> Then(std::vector<std::string> Steps, const std::vector<std::string>& More) {
    Steps.insert(Steps.end(), More.begin(), More.end());
    return Steps;
}

// Each test runs in a folder of its own, where the runs write their files.
class Runs : public testing::Test {
protected:
    static bool Exists(const char* FN) { return access(FN, F_OK) == 0; }

    std::unique_ptr<RunState> State = std::make_unique<RunState>();
    WorkingFolder Here;
    const std::string& Folder = Here.Path();
};

TEST_F(Runs, ReadAndShowTheFieldsInTheirOrder) {
    struct Case {
        const char* Name;
        RunRow Row;
        bool Fit;
        std::vector<std::string> Log;
    };
    const Case Cases[] = {
        {"real", SmallRealRow(), false, Then(RealSteps, {"show scorrTxt", "finished"})},
        {"real fit", SmallRealRow(), true,
         Then(RealSteps, {"show XweightTxt", "show YweightTxt", "show scorrTxt", "finished"})},
        {"complex", SmallComplexRow(), false,
         Then(ComplexSteps, {"show totsimtxt", "show resimtxt", "show imsimtxt", "finished"})},
        {"complex fit", SmallComplexRow(), true,
         Then(ComplexSteps, {"show XweightTxt", "show YweightTxt", "show totsimtxt", "show resimtxt",
                             "show imsimtxt", "finished"})},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        RecordingFields Fields;
        Fields.Maximize = C.Fit;
        const auto Fit = RunExperiment(C.Row, *State, Fields, FastStatistics);
        EXPECT_EQ(Fields.Log, C.Log);
        EXPECT_EQ(Fit.has_value(), C.Fit);
        EXPECT_EQ(Fields.Finished, 1);
        EXPECT_TRUE(Exists(C.Row.FileName));
    }
}

// An invalid text stops the run at its read: the steps before stay done,
// none after runs. The sample file exists only if the noise was read.
TEST_F(Runs, StopAtTheFieldThatHoldsNoNumber) {
    for (const RunRow& Row : {SmallRealRow(), SmallComplexRow()}) {
        const std::vector<std::string>& Steps = Row.Complex() ? ComplexSteps : RealSteps;
        const std::size_t NoiseStep = std::find(Steps.begin(), Steps.end(), "read noisetxt") - Steps.begin();
        for (std::size_t Failing = 0; Failing < Steps.size(); ++Failing) {
            if (Steps[Failing].rfind("read ", 0) != 0) continue;
            for (const bool Fit : {false, true}) {
                SCOPED_TRACE(Steps[Failing] + (Fit ? " with the box ticked" : ""));
                std::remove(Row.FileName);
                RecordingFields Fields;
                Fields.Maximize = Fit;
                for (const FieldId Field : {FieldId::ReTxt, FieldId::ImTxt, FieldId::noisetxt, FieldId::distexpTxt,
                                            FieldId::XweightTxt, FieldId::YweightTxt}) {
                    if (Steps[Failing] == std::string("read ") + FieldName(Field)) Fields.Text(Field) = " 1 1";
                }
                try {
                    RunExperiment(Row, *State, Fields, FastStatistics);
                    ADD_FAILURE() << "the run finished";
                } catch (const InvalidFloat& Error) {
                    EXPECT_STREQ(Error.what(), "\" 1 1\" is an invalid float");
                }
                EXPECT_EQ(Fields.Log, std::vector<std::string>(Steps.begin(), Steps.begin() + Failing + 1));
                EXPECT_EQ(Exists(Row.FileName), Failing > NoiseStep);
                EXPECT_EQ(Fields.Finished, 0);
                EXPECT_EQ(State->N, 4);
            }
        }
    }
}

// The examples of the fit as a run shows them. After a complex fit the
// shares come from one more evaluation at the fitted scales, so the three
// boxes describe the same point.
TEST_F(Runs, ShowTheFittedScalesAndMeasures) {
    struct Case {
        const char* Name;
        RunRow Row;
        std::vector<std::pair<FieldId, Real>> Shown;
    };
    const Case Cases[] = {
        {"real", SmallRealRow(),
         {{FieldId::XweightTxt, 25.79033992L}, {FieldId::YweightTxt, 5928.342844L}, {FieldId::scorrTxt, 0.8786536923L}}},
        {"complex", SmallComplexRow(),
         {{FieldId::XweightTxt, 2.398875294L},
          {FieldId::YweightTxt, 3.080216849L},
          {FieldId::totsimtxt, 0.9999880791L},
          {FieldId::resimtxt, -0.08586993278L},
          {FieldId::imsimtxt, 1.085858012L}}},
    };
    for (const Case& C : Cases) {
        for (const Statistics* Stats : {&ReferenceStatistics, &FastStatistics}) {
            SCOPED_TRACE(std::string(C.Name) + (Stats == &FastStatistics ? ", fast" : ", reference"));
            TextFields Fields;
            Fields.Maximize = true;
            RunExperiment(C.Row, *State, Fields, *Stats);
            for (const auto& [Field, Value] : C.Shown) {
                EXPECT_NEAR(Fields.ReadNumber(Field), Value, std::fabs(Value) * 1e-9L) << FieldName(Field);
            }
            if (C.Row.Complex()) {
                EXPECT_NEAR(State->SimReCoh + State->SimImCoh, State->SimTotCoh, 1e-15L);
                EXPECT_NEAR(State->SimTotCoh, Fields.ReadNumber(FieldId::totsimtxt), 1e-14L);
            }
            // Without the box, the next run takes the fitted scales as shown.
            const Real SX = Fields.ReadNumber(FieldId::XweightTxt);
            const Real SY = Fields.ReadNumber(FieldId::YweightTxt);
            Fields.Maximize = false;
            RunExperiment(C.Row, *State, Fields, *Stats);
            auto Expected = std::make_unique<RunState>(*State);
            if (C.Row.Complex()) {
                Stats->SimCoh(4, 1, 1, 2, SX, SY, State->XRe, State->XIm, State->YRe, State->YIm, Expected->SimTotCoh,
                              Expected->SimReCoh, Expected->SimImCoh, Expected->XY);
                EXPECT_EQ(Fields.Text(FieldId::totsimtxt), RealToStr(Expected->SimTotCoh, "."));
            } else {
                const Real SCorr = Stats->SimCorr(4, 1, 1, 2, SX, SY, State->X, State->Y, Expected->XY,
                                                  Expected->XX, Expected->YY);
                EXPECT_EQ(Fields.Text(FieldId::scorrTxt), RealToStr(SCorr, "."));
            }
        }
    }
}

TEST_F(Runs, ZeroScaleStopsTheRunAfterTheDistanceMeasure) {
    for (const RunRow& Row : {SmallRealRow(), SmallComplexRow()}) {
        for (const FieldId Scale : {FieldId::XweightTxt, FieldId::YweightTxt}) {
            RecordingFields Fields;
            Fields.Text(Scale) = "0";
            try {
                RunExperiment(Row, *State, Fields, FastStatistics);
                ADD_FAILURE() << "the run finished";
            } catch (const FloatError& Error) {
                EXPECT_STREQ(Error.what(), DivisionByZeroMessage);
            }
            EXPECT_EQ(Fields.Log, Row.Complex() ? ComplexSteps : RealSteps);
        }
    }
}

// The window runs the fast statistics; they must give every run, fit
// included, exactly as the reference loops give it. The table's own rows,
// on fewer observations.
TEST_F(Runs, FastAndReferenceStatisticsGiveTheSameFit) {
    for (const RunId Id : {RunId::Paraboloid, RunId::CmplxSqrt}) {
        RunRow Row = RunRowOf(Id);
        Row.N = 64;
        SCOPED_TRACE(Row.Button);
        TextFields Fields[2];
        std::unique_ptr<RunState> States[2] = {std::make_unique<RunState>(), std::make_unique<RunState>()};
        std::optional<ScaleFitSummary> Fits[2];
        const Statistics* Both[2] = {&ReferenceStatistics, &FastStatistics};
        for (int K = 0; K < 2; ++K) {
            Fields[K].Maximize = true;
            Fits[K] = RunExperiment(Row, *States[K], Fields[K], *Both[K]);
            ASSERT_TRUE(Fits[K]);
        }
        for (int Id = 0; Id < FieldCount; ++Id) {
            EXPECT_EQ(Fields[0].Text(FieldId(Id)), Fields[1].Text(FieldId(Id))) << FieldName(FieldId(Id));
        }
        for (const auto Pass : {&ScaleFitSummary::Covariance, &ScaleFitSummary::Correlation}) {
            const FitPass& R = (*Fits[0]).*Pass;
            const FitPass& F = (*Fits[1]).*Pass;
            EXPECT_EQ(R.Evaluations, F.Evaluations);
            EXPECT_TRUE(SameBits(R.LogSX, F.LogSX) && SameBits(R.LogSY, F.LogSY) && SameBits(R.R, F.R));
        }
        EXPECT_TRUE(SameBits(Fits[0]->SX, Fits[1]->SX) && SameBits(Fits[0]->SY, Fits[1]->SY));
        const RunState& R = *States[0];
        const RunState& F = *States[1];
        for (const auto Member : {&RunState::XY, &RunState::XX, &RunState::YY, &RunState::SimTotCoh,
                                  &RunState::SimReCoh, &RunState::SimImCoh}) {
            EXPECT_TRUE(SameBits(R.*Member, F.*Member)) << R.*Member << " " << F.*Member;
        }
        // A fit that ends after the minimum of 22 evaluations would prove little.
        EXPECT_GT(Fits[1]->Evaluations(), 22);
    }
}

}  // namespace
}  // namespace parvelin
