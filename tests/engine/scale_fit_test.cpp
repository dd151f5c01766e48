// The scale fit on samples of four observations, where every value of the
// two searches is known, with the reference and the fast statistics alike.
#include "app/ScaleFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "core/FloatErrors.h"

namespace parvelin {
namespace {

// Agreement to the ten significant digits the values are known to.
#define EXPECT_DIGITS(Actual, Expected) EXPECT_NEAR(Actual, Expected, std::fabs(Expected) * 1e-9L + 1e-30L)

// The real example: X = (0, 1, 2, 3), Y = X², Alpha = 2.
std::unique_ptr<RunState> Parabola() {
    auto S = std::make_unique<RunState>();
    S->N = 4;
    S->Alpha = 2;
    for (int I = 1; I <= 4; ++I) {
        S->X[I][1] = I - 1;
        S->Y[I][1] = (I - 1) * (I - 1);
    }
    return S;
}

// The complex example: X = (0, 1, 2i, 1 + i), Y = (0.5 − i)·X, Alpha = 2.
std::unique_ptr<RunState> ComplexLine() {
    auto S = std::make_unique<RunState>();
    S->N = 4;
    S->Alpha = 2;
    const Real Re[] = {0, 1, 0, 1};
    const Real Im[] = {0, 0, 2, 1};
    for (int I = 1; I <= 4; ++I) {
        S->XRe[I][1] = Re[I - 1];
        S->XIm[I][1] = Im[I - 1];
        S->YRe[I][1] = 0.5L * Re[I - 1] + Im[I - 1];
        S->YIm[I][1] = 0.5L * Im[I - 1] - Re[I - 1];
    }
    return S;
}

struct StatisticsCase {
    const char* Name;
    const Statistics* Stats;
};

void PrintTo(const StatisticsCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ScaleFit : public testing::TestWithParam<StatisticsCase> {
protected:
    const Statistics& Stats() const { return *GetParam().Stats; }
};

INSTANTIATE_TEST_SUITE_P(Statistics, ScaleFit,
                         testing::Values(StatisticsCase{"Reference", &ReferenceStatistics},
                                         StatisticsCase{"Fast", &FastStatistics}),
                         [](const testing::TestParamInfo<StatisticsCase>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST_P(ScaleFit, RealExample) {
    const auto S = Parabola();
    VVector A{};
    EXPECT_DIGITS(FHJSimCov(*S, Stats(), A), -0.008178083889L);
    EXPECT_EQ(A[1], 0);
    EXPECT_EQ(A[2], 0);

    const ScaleFitSummary Fit = FitScales(*S, Stats(), &FHJSimCov, &FHJSimCorr);
    EXPECT_NEAR(Fit.Covariance.LogSX, 1, 1e-15L);
    EXPECT_NEAR(Fit.Covariance.LogSY, 3.25L, 1e-15L);
    EXPECT_DIGITS(Fit.Covariance.R, -0.03625686594L);
    EXPECT_EQ(Fit.Covariance.StepSX, 0.0625L);
    EXPECT_EQ(Fit.Covariance.StepSY, 0.0625L);

    EXPECT_NEAR(Fit.Correlation.LogSX, 3.25L, 1e-15L);
    EXPECT_NEAR(Fit.Correlation.LogSY, 8.6875L, 1e-15L);
    EXPECT_DIGITS(Fit.R(), -0.8786536923L);
    EXPECT_EQ(Fit.Correlation.StepSX, 0.03125L);
    EXPECT_EQ(Fit.Correlation.StepSY, 0.03125L);
    // 44 successful iterations of three to five evaluations each, the first
    // one and the four of the final failed exploration.
    EXPECT_GE(Fit.Correlation.Evaluations, 1 + 44 * 3 + 4);
    EXPECT_LE(Fit.Correlation.Evaluations, 1 + 44 * 5 + 4);

    EXPECT_DIGITS(Fit.SX, 25.79033992L);
    EXPECT_DIGITS(Fit.SY, 5928.342844L);
    // The last evaluation was the rejected trial at log-scales (3.25, 8.625).
    EXPECT_DIGITS(S->XY, 0.0002077965435L);
    EXPECT_DIGITS(S->XX, 0.004400694721L);
    EXPECT_DIGITS(S->YY, 1.270984829e-5L);
    EXPECT_EQ(S->N, 4);
    EXPECT_EQ(S->Alpha, 2);
}

TEST_P(ScaleFit, ComplexExample) {
    const auto S = ComplexLine();
    const ScaleFitSummary Fit = FitScales(*S, Stats(), &FHJ3SimCov, &FHJ3SimCorr);
    EXPECT_NEAR(Fit.Covariance.LogSX, 0.875L, 1e-15L);
    EXPECT_NEAR(Fit.Covariance.LogSY, 1.125L, 1e-15L);
    EXPECT_DIGITS(Fit.Covariance.R, -0.02044497633L);
    // The second pass fails at once: one evaluation and one exploration.
    EXPECT_EQ(Fit.Correlation.Evaluations, 5);
    EXPECT_EQ(Fit.Correlation.LogSX, Fit.Covariance.LogSX);
    EXPECT_EQ(Fit.Correlation.LogSY, Fit.Covariance.LogSY);
    EXPECT_EQ(Fit.Correlation.StepSX, 0.03125L);
    EXPECT_DIGITS(Fit.R(), -0.9999880791L);
    EXPECT_DIGITS(Fit.SX, 2.398875294L);
    EXPECT_DIGITS(Fit.SY, 3.080216849L);
    // The fields as the last trial, log-scales (0.875, 1.0625), left them.
    EXPECT_DIGITS(S->SimReCoh, -0.08954387439L);
    EXPECT_DIGITS(S->SimImCoh, 1.089521622L);
}

// All X observations equal: every objective is 0 everywhere, nothing is
// ever accepted, and the fit returns the start after 17 + 5 evaluations.
TEST_P(ScaleFit, ConstantSampleKeepsTheStart) {
    struct Case {
        const char* Name;
        ScaleObjective Covariance;
        ScaleObjective Correlation;
    };
    for (const Case& C : {Case{"real", &FHJSimCov, &FHJSimCorr}, Case{"paraboloid", &FHJ2SimCov, &FHJ2SimCorr},
                          Case{"complex", &FHJ3SimCov, &FHJ3SimCorr}}) {
        SCOPED_TRACE(C.Name);
        auto S = std::make_unique<RunState>();
        S->N = 4;
        S->Alpha = 2;
        for (int I = 1; I <= 4; ++I) {
            S->X[I][1] = S->XRe[I][1] = S->XIm[I][1] = 0.5L;
            S->Y[I][1] = S->Y[I][2] = S->YRe[I][1] = S->YIm[I][1] = I;
        }
        const ScaleFitSummary Fit = FitScales(*S, Stats(), C.Covariance, C.Correlation);
        EXPECT_EQ(Fit.Covariance.Evaluations, 17);
        EXPECT_EQ(Fit.Correlation.Evaluations, 5);
        EXPECT_EQ(Fit.Evaluations(), 22);
        EXPECT_EQ(Fit.Correlation.LogSX, 0);
        EXPECT_EQ(Fit.Correlation.LogSY, 0);
        EXPECT_EQ(Fit.SX, 1);
        EXPECT_EQ(Fit.SY, 1);
        EXPECT_EQ(-Fit.R(), 0);
    }
}

// A log-scale beyond the range of Real, or one whose scale vanishes: the
// error stops the evaluation before anything non-finite reaches the state.
TEST_P(ScaleFit, ScalesOutOfRangeRaiseBeforeTheStateChanges) {
    struct Case {
        Real LogSX;
        const char* Message;
    };
    for (const Case& C : {Case{12000, OverflowMessage}, Case{-12000, DivisionByZeroMessage}}) {
        for (const ScaleObjective Objective : {&FHJSimCov, &FHJSimCorr, &FHJ2SimCorr, &FHJ3SimCov, &FHJ3SimCorr}) {
            SCOPED_TRACE(std::to_string(static_cast<double>(C.LogSX)));
            const auto S = ComplexLine();
            for (int I = 1; I <= 4; ++I) S->X[I][1] = S->Y[I][1] = S->Y[I][2] = I;
            S->XY = S->XX = S->YY = S->SimTotCoh = S->SimReCoh = S->SimImCoh = 7;
            VVector A{};
            A[1] = C.LogSX;
            try {
                Objective(*S, Stats(), A);
                ADD_FAILURE() << "no error";
            } catch (const FloatError& Error) {
                EXPECT_STREQ(Error.what(), C.Message);
            }
            for (const Real Field : {S->XY, S->XX, S->YY, S->SimTotCoh, S->SimReCoh, S->SimImCoh}) {
                EXPECT_EQ(Field, 7);
            }
        }
    }
}

}  // namespace
}  // namespace parvelin
