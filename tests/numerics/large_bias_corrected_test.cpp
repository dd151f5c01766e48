// The bias-corrected and partial distance correlations of the large-sample
// paths (sorted for one coordinate each, streamed otherwise) against their
// evaluation on stored U-centred matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/FloatErrors.h"
#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "large/LargeStatistics.h"
#include "stats/BiasCorrected.h"
#include "stats/PartialDistCorr.h"
#include "tests/support/DigitAgreement.h"

namespace parvelin {
namespace {

using namespace test_support;

// X, Y and Z of P coordinates each, row I from Make(normal source, row).
struct Triple {
    // The samples have equal N and P, so they can take each other's place in the calls below.
    SampleMatrix X, Y, Z;
};

using Draw = std::function<void(NormalSource&, Real* X, Real* Y, Real* Z, int P)>;

// The source is seeded anew on each call, so equal arguments give equal samples. Make gets
// pointers to the first column and writes P consecutive values, which relies on a row being
// contiguous.
Triple Drawn(int N, int P, const Draw& Make) {
    NormalSource Normal(17);
    Triple T{SampleMatrix(N, P), SampleMatrix(N, P), SampleMatrix(N, P)};
    for (int I = 1; I <= N; ++I) Make(Normal, &T.X(I, 1), &T.Y(I, 1), &T.Z(I, 1), P);
    return T;
}

const struct {
    const char* Name;
    Draw Make;
} Shapes[] = {
    {"dependent through Z", [](NormalSource& G, Real* X, Real* Y, Real* Z, int P) {
         for (int K = 0; K < P; ++K) {
             Z[K] = G();
             X[K] = Z[K] + G() / 2;
             Y[K] = Z[K] * Z[K] + X[K] / 4 + G() / 3;
         }
     }},
    {"independent", [](NormalSource& G, Real* X, Real* Y, Real* Z, int P) {
         for (int K = 0; K < P; ++K) {
             X[K] = G();
             Y[K] = G();
             Z[K] = G();
         }
     }},
    {"ties, far from zero", [](NormalSource& G, Real* X, Real* Y, Real* Z, int P) {
         for (int K = 0; K < P; ++K) {
             X[K] = 1e6L + std::floor(2 * G());
             // Taking 1e6 off before rounding leaves Y small, in steps of one half, so it has ties
             // and still depends on X.
             Y[K] = std::round(2 * G() + X[K] - 1e6L) / 2;
             Z[K] = -3e4L + std::round(G() * 3);
         }
     }},
};

TEST(LargeBiasCorrected, SortedAndStreamedAgreeWithStoredMatricesToThirteenDigits) {
    const large::LargeStatistics Large(DefaultPool());
    // One coordinate takes the sorted path and two take the streamed one, as the label below
    // records.
    for (const auto& Shape : Shapes)
        for (int P : {1, 2}) {
            const Triple T = Drawn(700, P, Shape.Make);
            const std::string What = std::string(Shape.Name) + (P == 1 ? ", sorted" : ", streamed");
            ExpectDigits(Large.BcDistCorr(T.X.View(), T.Y.View()), BcDistCorr(T.X.View(), T.Y.View()), 13, What);
            const PartialResult Ours = Large.PartialDistCorr(T.X.View(), T.Y.View(), T.Z.View());
            const PartialResult Reference = PartialDistCorr(T.X.View(), T.Y.View(), T.Z.View());
            ExpectDigits({{"partial", Ours.R, Reference.R},
                          {"xy", Ours.XY, Reference.XY},
                          {"xz", Ours.XZ, Reference.XZ},
                          {"yz", Ours.YZ, Reference.YZ}},
                         13, What);
        }
}

TEST(LargeBiasCorrected, ASampleWithItselfAtManyRows) {
    // Stored matrices would need 4e10 entries each here, so the results are checked against known
    // values instead of the reference.
    const Triple T = Drawn(200000, 1, Shapes[0].Make);
    const large::LargeStatistics Large(DefaultPool());
    EXPECT_NEAR(static_cast<double>(Large.BcDistCorr(T.X.View(), T.X.View()).R), 1.0, 1e-15);
    // With Z equal to X nothing of X remains once Z is removed, and the formula's denominator
    // holds 1 - 1 = 0. The result must be exactly 0, not a quotient of rounding residues.
    EXPECT_EQ(Large.PartialDistCorr(T.X.View(), T.Y.View(), T.X.View()).R, 0);
    // Independent of X: R* is within a few 1/n of 0.
    const Triple U = Drawn(200000, 1, Shapes[1].Make);
    // 1/n is 5e-6, so the bound allows ten times that.
    EXPECT_LT(std::fabs(Large.BcDistCorr(U.X.View(), U.Y.View()).R), 5e-5L);
}

TEST(LargeBiasCorrected, RejectsTooFewRowsAndValuesThatAreNotFinite) {
    const large::LargeStatistics Large(DefaultPool());
    // The U-centred inner product divides by N(N - 3), which is 0 for three rows.
    const Triple Small = Drawn(3, 1, Shapes[1].Make);
    EXPECT_THROW(Large.BcDistCorr(Small.X.View(), Small.Y.View()), std::invalid_argument);
    Triple Bad = Drawn(50, 1, Shapes[1].Make);
    Bad.Y(7, 1) = INFINITY;
    EXPECT_THROW(Large.BcDistCorr(Bad.X.View(), Bad.Y.View()), FloatError);
    // The infinite value now sits in the variable being removed, so that argument must be checked
    // as well as the first two.
    EXPECT_THROW(Large.PartialDistCorr(Bad.X.View(), Bad.Z.View(), Bad.Y.View()), FloatError);
}

}  // namespace
}  // namespace parvelin
