// The permutation test of the partial distance correlation: the projections
// off Z permuted against each other, held to a straightforward evaluation of
// the same statistic per order and to the displayed partial at the identity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "core/SquareMatrix.h"
#include "permutation/PartialSides.h"
#include "stats/BiasCorrected.h"
#include "stats/PartialDistCorr.h"
#include "tests/support/DigitAgreement.h"

namespace parvelin {
namespace {

using namespace test_support;

struct Triple {
    SampleMatrix X, Y, Z;
};

// Y depends on X by Direct beside what both share through Z.
Triple Drawn(int N, Real Direct, unsigned Seed) {
    // Each row takes four normal draws whatever Direct is, so two triples with the same N and seed
    // share X, Z and the noise in Y and differ only in the Direct term.
    NormalSource Normal(Seed);
    Triple T{SampleMatrix(N, 2), SampleMatrix(N, 1), SampleMatrix(N, 1)};
    for (int I = 1; I <= N; ++I) {
        T.Z(I, 1) = Normal();
        T.X(I, 1) = T.Z(I, 1) + Normal() / 2;
        T.X(I, 2) = Normal();
        T.Y(I, 1) = T.Z(I, 1) * T.Z(I, 1) + Direct * T.X(I, 2) * T.X(I, 2) + Normal() / 2;
    }
    return T;
}

// Σ_{i≠j} P_x(i, j)·P_y(π(i), π(j)) / √((P_x·P_x)(P_y·P_y)) over the
// projections formed entry by entry.
class StraightforwardPartial : public PermutationWorker {
public:
    explicit StraightforwardPartial(const Triple& T) {
        SquareMatrix<Real> Z;
        UCentredDistances(X, T.X.View());
        UCentredDistances(Y, T.Y.View());
        UCentredDistances(Z, T.Z.View());
        // Both coefficients are taken before the loop below overwrites X and Y with their
        // projections. Z must not be constant, or its product with itself is zero and the division
        // fails.
        const Real CX = UProduct(X, Z) / UProduct(Z, Z), CY = UProduct(Y, Z) / UProduct(Z, Z);
        for (int I = 1; I <= X.N(); ++I)
            for (int J = 1; J <= X.N(); ++J) {
                X(I, J) = X(I, J) - CX * Z(I, J);
                Y(I, J) = Y(I, J) - CY * Z(I, J);
            }
        // Computed once from the projections: an order moves rows and columns of Y together, which
        // leaves its norm unchanged.
        Norms = std::sqrt(UProduct(X, X) * UProduct(Y, Y));
    }
    std::vector<Real> Statistics(const RowOrder& Rows) override {
        const int N = X.N();
        Real Sum = 0;
        for (int I = 1; I <= N; ++I)
            for (int J = 1; J <= N; ++J) Sum = Sum + X(I, J) * Y(Rows[I], Rows[J]);
        // N(N - 3) is the divisor of the U-centred inner product, 3420 for N = 60, so N must
        // exceed 3. The loops also pass over I = J, where U-centred matrices are zero.
        return {Sum / (static_cast<Real>(N) * (N - 3)) / Norms};
    }

private:
    SquareMatrix<Real> X, Y;
    Real Norms = 0;
};

// Both tests count over 199 orders from seed 12. P-values are counts divided by 200, so they are
// compared exactly even if the two statistics round differently; the observed value is held to the
// displayed one only to 15 digits.
TEST(PartialPermutations, CountsAsTheStraightforwardStatisticAndObservesTheDisplayedPartial) {
    for (const Real Direct : {0.0L, 0.3L, 1.0L}) {
        const Triple T = Drawn(60, Direct, 4);
        const PartialSides Sides(T.X.View(), T.Y.View(), T.Z.View());
        const PermutationTest Ours = TestPartialSides(Sides, 199, 12, {}, DefaultPool());
        const PermutationTest Straight = RunPermutations(
            60, 199, 12, [&T] { return std::make_unique<StraightforwardPartial>(T); }, {}, DefaultPool());
        EXPECT_EQ(Ours.PValues, Straight.PValues) << "direct " << static_cast<double>(Direct);
        ExpectDigits(Ours.Observed.front(), PartialDistCorr(T.X.View(), T.Y.View(), T.Z.View()).R, 15, "observed");
    }
}

// The two triples differ only in the Direct term of Y. With it no permuted statistic reaches the
// observed one, giving (0 + 1) / (199 + 1); without it the dependence through Z alone must not
// look significant.
TEST(PartialPermutations, FindsTheDirectDependenceOnlyWhereItIs) {
    const Triple Both = Drawn(200, 1, 9), Through = Drawn(200, 0, 9);
    const PermutationTest Direct =
        TestPartialSides(PartialSides(Both.X.View(), Both.Y.View(), Both.Z.View()), 199, 3, {}, DefaultPool());
    const PermutationTest Indirect =
        TestPartialSides(PartialSides(Through.X.View(), Through.Y.View(), Through.Z.View()), 199, 3, {}, DefaultPool());
    EXPECT_EQ(Direct.PValues.front(), 1.0L / 200);
    EXPECT_GT(Indirect.PValues.front(), 0.05L);
}

// Projecting X off itself has coefficient 1 and leaves zeros, so the norm vanishes as well and the
// statistic must come out as 0 rather than NaN. All 99 permuted values then tie with the observed
// one, and ties count: (99 + 1) / 100 = 1.
TEST(PartialPermutations, GivenXItselfEveryStatisticIsZero) {
    const Triple T = Drawn(40, 1, 2);
    const PermutationTest Test =
        TestPartialSides(PartialSides(T.X.View(), T.Y.View(), T.X.View()), 99, 1, {}, DefaultPool());
    EXPECT_EQ(Test.Observed.front(), 0);
    EXPECT_EQ(Test.PValues.front(), 1);
}

}  // namespace
}  // namespace parvelin
