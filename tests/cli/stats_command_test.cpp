#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "cli/StatsCommand.h"
#include "core/FloatErrors.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

namespace parvelin {
namespace {

struct Samples {
    DataMatrix XRe{}, XIm{}, YRe{}, YIm{};
};

SampleTable RandomTable(int Rows, int Columns) {
    std::mt19937 Draw(Rows * 100 + Columns);
    std::uniform_real_distribution<double> Uniform(-2, 2);
    SampleTable Table;
    Table.Rows = Rows;
    Table.Columns = Columns;
    for (int I = 0; I < Rows * Columns; ++I) Table.Cells.push_back(static_cast<Real>(Uniform(Draw)) / 3);
    return Table;
}

Real ResultOf(const Report& Out, const std::string& Name) {
    for (const NamedValue& V : Out.Results)
        if (V.Name == Name) return V.Value;
    ADD_FAILURE() << "no result " << Name;
    return 0;
}

// The columns beyond P + Q must be ignored, so the table has one more.
TEST(TableStatistics, RealColumnsGoToXThenYAndMatchTheReference) {
    StatsOptions Options;
    Options.P = 2;
    Options.Q = 3;
    Options.Alpha = 1.5L;
    Options.SX = 0.7L;
    Options.SY = 2;
    const SampleTable Table = RandomTable(40, 6);
    const Report Out = TableStatistics(Options, Table);

    const auto S = std::make_unique<Samples>();
    for (int I = 1; I <= 40; ++I) {
        for (int K = 1; K <= 2; ++K) S->XRe[I][K] = Table.At(I, K);
        for (int K = 1; K <= 3; ++K) S->YRe[I][K] = Table.At(I, 2 + K);
    }
    Real XY, XX, YY;
    EXPECT_EQ(ResultOf(Out, "distCorr"), DistCorr(40, 2, 3, S->XRe, S->YRe));
    EXPECT_EQ(ResultOf(Out, "simCorr"), SimCorr(40, 2, 3, 1.5L, 0.7L, 2, S->XRe, S->YRe, XY, XX, YY));
    ASSERT_EQ(Out.Results.size(), 2u);
    ASSERT_EQ(Out.Inputs.size(), 3u);
    EXPECT_EQ(Out.Inputs[0].Name, "alpha");
    EXPECT_EQ(Out.Inputs[0].Value, 1.5L);
}

TEST(TableStatistics, ComplexColumnsArePairsOfRealAndImaginaryParts) {
    StatsOptions Options;
    Options.Complex = true;
    Options.P = 1;
    Options.Q = 2;
    const SampleTable Table = RandomTable(30, 6);
    const Report Out = TableStatistics(Options, Table);

    const auto S = std::make_unique<Samples>();
    for (int I = 1; I <= 30; ++I) {
        S->XRe[I][1] = Table.At(I, 1);
        S->XIm[I][1] = Table.At(I, 2);
        for (int K = 1; K <= 2; ++K) {
            S->YRe[I][K] = Table.At(I, 1 + 2 * K);
            S->YIm[I][K] = Table.At(I, 2 + 2 * K);
        }
    }
    Real Tot, Re, Im, Covar;
    DistCoh(30, 1, 2, S->XRe, S->XIm, S->YRe, S->YIm, Tot, Re, Im);
    EXPECT_EQ(ResultOf(Out, "distCohTot"), Tot);
    EXPECT_EQ(ResultOf(Out, "distCohRe"), Re);
    EXPECT_EQ(ResultOf(Out, "distCohIm"), Im);
    SimCoh(30, 1, 2, 2, 1, 1, S->XRe, S->XIm, S->YRe, S->YIm, Tot, Re, Im, Covar);
    EXPECT_EQ(ResultOf(Out, "simCohTot"), Tot);
    EXPECT_EQ(ResultOf(Out, "simCohRe"), Re);
    EXPECT_EQ(ResultOf(Out, "simCohIm"), Im);
}

TEST(TableStatistics, TooFewColumnsForPAndQ) {
    StatsOptions Options;
    Options.File = "t.txt";
    Options.P = 2;
    Options.Q = 2;
    try {
        TableStatistics(Options, RandomTable(5, 3));
        ADD_FAILURE() << "three columns accepted for four";
    } catch (const TableFormatError& Error) {
        EXPECT_EQ(std::string(Error.what()), "t.txt: 3 columns, but --p 2 --q 2 needs 4");
    }
    Options.Complex = true;
    Options.P = 1;
    Options.Q = 1;
    EXPECT_THROW(TableStatistics(Options, RandomTable(5, 3)), TableFormatError);
    EXPECT_NO_THROW(TableStatistics(Options, RandomTable(5, 4)));
}

TEST(TableStatistics, AZeroScaleIsAComputationError) {
    StatsOptions Options;
    Options.SX = 0;
    try {
        TableStatistics(Options, RandomTable(5, 2));
        ADD_FAILURE() << "a zero scale gave a result";
    } catch (const FloatError& Error) {
        EXPECT_EQ(std::string(Error.what()), DivisionByZeroMessage);
    }
}

}  // namespace
}  // namespace parvelin
