// The fast pieces of the streamed sums against their straightforward twins,
// bit for bit: a similarity side's staged runs against its entries one by
// one, and a tile's fused sums against plain loops over its rows and columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/SampleView.h"
#include "large/StreamSides.h"
#include "large/StreamedSums.h"
#include "tests/support/DrawnSamples.h"
#include "tests/support/SameBits.h"

namespace parvelin {
namespace {

using large::Coordinates;
using large::DistanceSide;
using large::SimilaritySide;

const SampleKind Kinds[] = {SampleKind::Uniform, SampleKind::Repeated, SampleKind::Wide, SampleKind::Extreme};

std::string KindName(SampleKind Kind) {
    switch (Kind) {
        case SampleKind::Uniform: return "uniform";
        case SampleKind::Repeated: return "repeated";
        case SampleKind::Wide: return "wide";
        case SampleKind::Extreme: return "extreme";
    }
    // Reached only by a value outside the four enumerators, since each of them returns from the
    // switch.
    return "";
}

// Exponents and scales of the similarity, the powers of two among them taking
// the multiplication by the reciprocal.
struct Kernel {
    Real Alpha, S;
};
// The scales 0.7 and 3 are not powers of two, while the last two rows pair power-of-two scales
// with exponents other than 2, so the exponent and the scale are varied apart from each other.
const Kernel Kernels[] = {{2, 1}, {2, 0.5}, {2, 0x1p-20L}, {2, 1024}, {2, 0.7L}, {2, 3}, {1.5L, 1}, {1, 0.25L}};

// Draws 40 runs, each inside one row, and holds every value that Row writes to what Entry gives
// for the same place. The generator's seed is fixed, so a failure comes back at the same trial.
// Out has room for Edge values, the longest run asked for.
template <typename Value>
void ExpectRowsAreEntries(const SimilaritySide<Value>& Side, const std::string& Name) {
    std::mt19937 Generator(11);
    // One Scratch serves all the trials, so a short run follows longer ones and a Row that relied
    // on what an earlier call left behind would show up here.
    typename SimilaritySide<Value>::Scratch Staging;
    std::vector<Value> Out(large::PairStream::Edge);
    for (int Trial = 0; Trial < 40; ++Trial) {
        const int I = static_cast<int>(Generator() % static_cast<unsigned>(Side.N()));
        const int J0 = static_cast<int>(Generator() % static_cast<unsigned>(Side.N()));
        // Count lies between 1 and the smaller of Edge and the columns left, so a run passes
        // neither the last column nor the end of Out. With N = 300 and J0 = 299 the remainder is
        // taken by 1 and Count is 1. J0 is drawn independently of I, so runs may lie on either
        // side of the diagonal or cross it.
        const int Count = 1 + static_cast<int>(Generator() % static_cast<unsigned>(
                                  std::min(large::PairStream::Edge, Side.N() - J0)));
        Side.Row(I, J0, Count, Out.data(), Staging);
        for (int K = 0; K < Count; ++K)
            ASSERT_SAME_BITS(large::Load(Out[K]), Side.Entry(I, J0 + K)) << Name << ", entry " << I << ", " << J0 + K;
    }
}

TEST(StreamedTwins, SimilarityRowsAreTheEntriesOneByOne) {
    for (const SampleKind Kind : Kinds) {
        const DrawnSamples Values(300, Kind, 5);
        for (const int P : {1, 3}) {
            for (const Kernel& K : Kernels) {
                const std::string Name = KindName(Kind) + ", P = " + std::to_string(P) + ", alpha " +
                                         std::to_string(static_cast<double>(K.Alpha)) + ", S " +
                                         std::to_string(static_cast<double>(K.S));
                ExpectRowsAreEntries(SimilaritySide<DoubleDouble>(Coordinates(Values.X(P)), K.Alpha, K.S), Name);
                ExpectRowsAreEntries(SimilaritySide<Real>(Coordinates(Values.X(P)), K.Alpha, K.S), Name);
            }
            // The magnitude of -2 is a power of two, but IsPowerOfTwo turns it down, as the next
            // test checks. The call stands outside the kernel loop because it brings its own
            // exponent and scale.
            ExpectRowsAreEntries(SimilaritySide<Real>(Coordinates(Values.X(P)), 2, -2), "negative scale");
        }
    }
}

// A power of two counts only if its reciprocal can be held exactly. In an 80-bit long double
// 2^-16382 has the finite reciprocal 2^16382, and 2^16383 has 2^-16383, which is subnormal but
// exact. The smallest subnormal, 2^-16445, is a power of two too, yet its reciprocal overflows, so
// it must be refused. 1 + 2^-63 is the nearest value above 1.
TEST(StreamedTwins, OnlyPowersOfTwoWithExactReciprocalsMultiply) {
    const struct {
        Real S;
        bool Multiplies;
    } Cases[] = {{1, true},
                 {0.5L, true},
                 {0x1p-16382L, true},
                 {0x1p16383L, true},
                 {3, false},
                 {0.75L, false},
                 {1 + 0x1p-63L, false},
                 {0, false},
                 {-2, false},
                 {std::numeric_limits<Real>::infinity(), false},
                 {std::numeric_limits<Real>::denorm_min(), false}};
    for (const auto& Case : Cases)
        EXPECT_EQ(SimilaritySide<Real>::IsPowerOfTwo(Case.S), Case.Multiplies) << static_cast<double>(Case.S);
}

// A tile's sums as plain loops: a row's run summed along the row, a column
// down the rows, each entry taken from the side one by one.
template <typename Side>
struct PlainSums {
    std::vector<large::CompensatedSum> Products;
    std::vector<std::vector<large::CompensatedSum>> Rows;

    // Takes the row count from the first side, so Sides must not be empty and all sides must have
    // the same N.
    PlainSums(const std::vector<Side>& Sides, const std::vector<large::ProductPair>& Pairs)
        : Products(Pairs.size()),
          Rows(Sides.size(), std::vector<large::CompensatedSum>(static_cast<std::size_t>(Sides.front().N()))) {}

    // Only entries above the diagonal are visited. The order and grouping of the additions decide
    // the rounding, so changing them here can break the bitwise match even where the mathematical
    // sum stays the same.
    void Add(const std::vector<Side>& Sides, const std::vector<large::ProductPair>& Pairs, const large::Tile& T) {
        for (int I = T.Row0; I < T.Row1; ++I) {
            // In the tile {0, 128, 0, 128} row 5 starts at column 6, and row 127 would start at
            // 128, so it has no run and is skipped. Off the diagonal Column0 decides the start.
            const int J0 = std::max(I + 1, T.Column0);
            if (J0 >= T.Column1) continue;
            for (std::size_t P = 0; P < Pairs.size(); ++P) {
                // A run is summed in plain Real and enters the compensated sum only once it is
                // finished.
                Real Sum = 0;
                for (int J = J0; J < T.Column1; ++J)
                    Sum = Sum + Sides[Pairs[P].A].Entry(I, J) * Sides[Pairs[P].B].Entry(I, J);
                Products[P].Add(Sum);
            }
            for (std::size_t S = 0; S < Sides.size(); ++S) {
                Real Sum = 0;
                for (int J = J0; J < T.Column1; ++J) Sum = Sum + Sides[S].Entry(I, J);
                Rows[S][I].Add(Sum);
            }
        }
        // By symmetry entry (I, J) also belongs to row J, so each column's run goes to Rows[S][J].
        // In the tile {0, 128, 0, 128} column 5 sums rows 0 to 4, and column 0 has nothing above
        // the diagonal. This pass follows the row pass, so row 5 receives its own run first and
        // its column's run second.
        for (std::size_t S = 0; S < Sides.size(); ++S) {
            for (int J = T.Column0; J < T.Column1; ++J) {
                const int Last = std::min(J, T.Row1);
                if (Last <= T.Row0) continue;
                Real Sum = 0;
                for (int I = T.Row0; I < Last; ++I) Sum = Sum + Sides[S].Entry(I, J);
                Rows[S][J].Add(Sum);
            }
        }
    }
};

// Comparing Lo as well as Hi catches differences too small to show in the leading part of the
// total.
void ExpectSameSum(const large::CompensatedSum& A, const large::CompensatedSum& B, const std::string& Name) {
    ASSERT_SAME_BITS(A.Total().Hi, B.Total().Hi) << Name;
    ASSERT_SAME_BITS(A.Total().Lo, B.Total().Lo) << Name;
}

// Full tiles on and off the diagonal and the ragged ones at the end, for a
// pass of three products (a covariance and two variances, whose row sums go
// along with the products) and one of four.
template <typename Side>
void ExpectTilesArePlainSums(const std::vector<Side>& Sides, const std::string& Name) {
    const std::vector<std::vector<large::ProductPair>> Passes = {{{0, 1}, {0, 0}, {1, 1}},
                                                                 {{0, 1}, {0, 0}, {1, 1}, {1, 0}}};
    // Row and column ends are exclusive, and 301 must match the sample size of the test below. The
    // tiles need not cover the whole triangle: rows 0 to 127 against columns 256 to 300 are left
    // out, and the sums still compare because both sides take the same tiles in the same order.
    const std::vector<large::Tile> Tiles = {
        {0, 128, 0, 128}, {0, 128, 128, 256}, {128, 256, 256, 301}, {256, 301, 256, 301}, {128, 256, 128, 256}};
    for (const std::vector<large::ProductPair>& Pairs : Passes) {
        large::stream_detail::SlotSums<Side> Fast(Sides, Pairs);
        PlainSums<Side> Plain(Sides, Pairs);
        for (const large::Tile& T : Tiles) {
            Fast.Add(T);
            Plain.Add(Sides, Pairs, T);
        }
        const std::string Pass = Name + ", " + std::to_string(Pairs.size()) + " products";
        for (std::size_t P = 0; P < Pairs.size(); ++P)
            ExpectSameSum(Fast.ProductSums()[P], Plain.Products[P], Pass + ", product " + std::to_string(P));
        for (std::size_t S = 0; S < Sides.size(); ++S)
            for (int I = 0; I < Sides.front().N(); ++I)
                ExpectSameSum(Fast.RowSums(S)[I], Plain.Rows[S][I],
                              Pass + ", side " + std::to_string(S) + ", row " + std::to_string(I));
    }
}

TEST(StreamedTwins, TileSumsAreThePlainSumsOfRowsAndColumns) {
    for (const SampleKind Kind : {SampleKind::Uniform, SampleKind::Repeated, SampleKind::Wide}) {
        const DrawnSamples Values(301, Kind, 9);
        const std::string Name = KindName(Kind);
        ExpectTilesArePlainSums(std::vector<DistanceSide>{DistanceSide(Coordinates(Values.X(1))),
                                                          DistanceSide(Coordinates(Values.Y(2)))},
                                "distances, " + Name);
        // The first side has a power-of-two scale and the second has not, so the mixed products
        // combine both kinds of side.
        ExpectTilesArePlainSums(
            std::vector<SimilaritySide<DoubleDouble>>{SimilaritySide<DoubleDouble>(Coordinates(Values.X(1)), 2, 1),
                                                      SimilaritySide<DoubleDouble>(Coordinates(Values.Y(1)), 1.5, 3)},
            "similarities, " + Name);
    }
}

}  // namespace
}  // namespace parvelin
