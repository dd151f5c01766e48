// The scale fit on samples of four observations, where every value of the
// two searches is known, with the reference and the fast statistics alike;
// its options, progress and cancellation; and samples of any layout.
#include "run/ScaleFit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/FloatErrors.h"
#include "tests/support/SameBits.h"

namespace parvelin {
namespace {

// Agreement to the ten significant digits the values are known to.
#define EXPECT_DIGITS(Actual, Expected) EXPECT_NEAR(Actual, Expected, std::fabs(Expected) * 1e-9L + 1e-30L)

SampleMatrix Column(const std::vector<Real>& Values) {
    SampleMatrix M(static_cast<int>(Values.size()), 1);
    for (int I = 1; I <= M.N(); ++I) M(I, 1) = Values[I - 1];
    return M;
}

// The real example: X = (0, 1, 2, 3), Y = X², Alpha = 2.
struct Parabola {
    SampleMatrix X = Column({0, 1, 2, 3});
    SampleMatrix Y = Column({0, 1, 4, 9});
    FitSample Sample() const { return RealFitSample(X.View(), Y.View()); }
};

// The complex example: X = (0, 1, 2i, 1 + i), Y = (0.5 − i)·X, Alpha = 2.
struct ComplexLine {
    SampleMatrix XRe = Column({0, 1, 0, 1});
    SampleMatrix XIm = Column({0, 0, 2, 1});
    SampleMatrix YRe = Column({0, 0.5L, 2, 1.5L});
    SampleMatrix YIm = Column({0, -1, 1, -0.5L});
    FitSample Sample() const { return ComplexFitSample({XRe.View(), XIm.View()}, {YRe.View(), YIm.View()}); }
};

class ScaleFit : public testing::TestWithParam<StatisticsPath> {
protected:
    Engine E{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Paths, ScaleFit, testing::Values(StatisticsPath::Reference, StatisticsPath::Fast),
                         [](const testing::TestParamInfo<StatisticsPath>& Info) {
                             return std::string(Info.param == StatisticsPath::Fast ? "Fast" : "Reference");
                         });

TEST_P(ScaleFit, RealExample) {
    const Parabola P;
    VVector A{};
    EXPECT_DIGITS(FitObjective(E, P.Sample(), 2, FitMeasure::Covariance, A), -0.008178083889L);
    EXPECT_EQ(A[1], 0);
    EXPECT_EQ(A[2], 0);

    const ScaleFitSummary Fit = FitScales(E, P.Sample(), 2);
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
}

TEST_P(ScaleFit, ComplexExample) {
    const ComplexLine C;
    const ScaleFitSummary Fit = FitScales(E, C.Sample(), 2);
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
}

// All X observations equal: every objective is 0 everywhere, nothing is
// ever accepted, and the fit returns the start after 17 + 5 evaluations.
TEST_P(ScaleFit, ConstantSampleKeepsTheStart) {
    const SampleMatrix Constant = Column({0.5L, 0.5L, 0.5L, 0.5L});
    const SampleMatrix Rising = Column({1, 2, 3, 4});
    SampleMatrix Plane(4, 2);
    for (int I = 1; I <= 4; ++I) Plane(I, 1) = Plane(I, 2) = I;
    const ComplexView ConstantZ{Constant.View(), Constant.View()}, RisingZ{Rising.View(), Rising.View()};
    const struct {
        const char* Name;
        FitSample Sample;
    } Cases[] = {{"real", RealFitSample(Constant.View(), Rising.View())},
                 {"two coordinates in Y", RealFitSample(Constant.View(), Plane.View())},
                 {"complex", ComplexFitSample(ConstantZ, RisingZ)}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const ScaleFitSummary Fit = FitScales(E, C.Sample, 2);
        EXPECT_EQ(Fit.Covariance.Evaluations, 17);
        EXPECT_EQ(Fit.Correlation.Evaluations, 5);
        EXPECT_EQ(Fit.Correlation.LogSX, 0);
        EXPECT_EQ(Fit.Correlation.LogSY, 0);
        EXPECT_EQ(Fit.SX, 1);
        EXPECT_EQ(Fit.SY, 1);
        EXPECT_EQ(-Fit.R(), 0);
    }
}

// A log-scale beyond the range of Real, or one whose scale vanishes: the
// error stops the evaluation before the statistic runs.
TEST_P(ScaleFit, ScalesOutOfRangeRaise) {
    const Parabola P;
    const ComplexLine C;
    for (const auto& [LogSX, Message] : {std::pair<Real, const char*>{12000, OverflowMessage},
                                         std::pair<Real, const char*>{-12000, DivisionByZeroMessage}}) {
        for (const FitSample& Sample : {P.Sample(), C.Sample()}) {
            for (const FitMeasure Measure : {FitMeasure::Covariance, FitMeasure::Correlation}) {
                VVector A{};
                A[1] = LogSX;
                try {
                    FitObjective(E, Sample, 2, Measure, A);
                    ADD_FAILURE() << "no error";
                } catch (const FloatError& Error) {
                    EXPECT_STREQ(Error.what(), Message);
                }
            }
        }
    }
}

// The progress callback hears every evaluation of both passes, in order,
// with the best measure of its pass so far.
TEST_P(ScaleFit, ReportsEveryEvaluation) {
    const Parabola P;
    std::vector<FitProgress> Heard;
    FitOptions Options;
    Options.Progress = [&](const FitProgress& Now) { Heard.push_back(Now); };
    const ScaleFitSummary Fit = FitScales(E, P.Sample(), 2, Options);
    ASSERT_EQ(static_cast<int>(Heard.size()), Fit.Evaluations());
    for (std::size_t K = 0; K < Heard.size(); ++K) {
        const bool First = static_cast<int>(K) < Fit.Covariance.Evaluations;
        EXPECT_EQ(Heard[K].Pass, First ? 1 : 2);
        EXPECT_EQ(Heard[K].TotalEvaluations, static_cast<int>(K) + 1);
        if (K > 0 && Heard[K].Pass == Heard[K - 1].Pass) {
            EXPECT_GE(Heard[K].BestMeasure, Heard[K - 1].BestMeasure);
        }
    }
    EXPECT_EQ(Heard.back().Evaluations, Fit.Correlation.Evaluations);
    EXPECT_EQ(Heard.back().BestMeasure, -Fit.R());
}

TEST_P(ScaleFit, CancelStopsBetweenEvaluations) {
    const Parabola P;
    std::atomic<bool> Cancel{false};
    int Evaluations = 0;
    FitOptions Options;
    Options.Cancel = &Cancel;
    Options.Progress = [&](const FitProgress& Now) {
        Evaluations = Now.TotalEvaluations;
        if (Evaluations == 7) Cancel = true;
    };
    EXPECT_THROW(FitScales(E, P.Sample(), 2, Options), Cancelled);
    EXPECT_EQ(Evaluations, 7);
}

// The first evaluation is at the start, and the search goes on until its
// steps are halved to the stopping step.
TEST_P(ScaleFit, StartsAndStopsWhereTheOptionsSay) {
    const Parabola P;
    FitOptions Options;
    Options.LogSX = 3.25L;
    Options.LogSY = 8.6875L;
    Options.StepSX = Options.StepSY = 0.0625L;
    Options.StopStep = 0.01L;
    Real First = 0;
    Options.Progress = [&](const FitProgress& Now) {
        if (Now.TotalEvaluations == 1) First = Now.BestMeasure;
    };
    const ScaleFitSummary Fit = FitScales(E, P.Sample(), 2, Options);
    VVector Start{};
    Start[1] = 3.25L;
    Start[2] = 8.6875L;
    EXPECT_EQ(First, -FitObjective(E, P.Sample(), 2, FitMeasure::Covariance, Start));
    EXPECT_EQ(Fit.Covariance.StepSX, 0.0078125L);
    EXPECT_GE(-Fit.R(), 0.8786536923L);
}

// Samples of layouts that no run of the window has: several coordinates,
// real and complex. Both paths must agree to the bit.
TEST(ScaleFitLayouts, AnyNumberOfCoordinatesOnBothPaths) {
    const int N = 12;
    SampleMatrix X(N, 2), Y(N, 3), XIm(N, 2), YIm(N, 3);
    for (int I = 1; I <= N; ++I) {
        for (int K = 1; K <= 2; ++K) {
            X(I, K) = std::sin(I * 0.7L + K);
            XIm(I, K) = std::cos(I * 1.3L - K);
        }
        for (int K = 1; K <= 3; ++K) {
            Y(I, K) = X(I, 1) * K + std::sin(I * 0.1L * K);
            YIm(I, K) = XIm(I, 2) - 0.5L * K * X(I, 2);
        }
    }
    const FitSample Samples[] = {RealFitSample(X.View(), Y.View()),
                                 ComplexFitSample({X.View(), XIm.View()}, {Y.View(), YIm.View()})};
    for (const FitSample& Sample : Samples) {
        Engine Fast(StatisticsPath::Fast), Reference(StatisticsPath::Reference);
        const ScaleFitSummary F = FitScales(Fast, Sample, 1.5L);
        const ScaleFitSummary R = FitScales(Reference, Sample, 1.5L);
        EXPECT_GT(-F.R(), 0.1L);
        EXPECT_EQ(F.Covariance.Evaluations, R.Covariance.Evaluations);
        EXPECT_EQ(F.Correlation.Evaluations, R.Correlation.Evaluations);
        EXPECT_SAME_BITS(F.R(), R.R());
        EXPECT_SAME_BITS(F.SX, R.SX);
        EXPECT_SAME_BITS(F.SY, R.SY);
    }
}

}  // namespace
}  // namespace parvelin
