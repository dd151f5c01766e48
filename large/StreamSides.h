// The sides of the streamed statistics: a sample's matrix (Euclidean
// distances, or similarities) whose entries are computed on demand, a run of
// one row at a time, with exactly the reference's operations per entry.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "core/DoubleDouble.h"
#include "core/ExpBatch.h"
#include "core/SampleView.h"
#include "core/uVecMat.h"
#include "large/PairStream.h"
#include "stats/Kernel.h"
#include "stats/KernelStaging.h"
#include "stats/SquaredDistance.h"

namespace parvelin::large {

// How a side hands its entries to the sums: as Reals, or as pairs of
// doubles whose sum rounded to a Real is the entry. The exponential batches
// return their values as such pairs; keeping them so spares an 80-bit store
// and load per entry, much the slowest moves of the x87 unit. A
// one-coordinate sample is read from such pairs for the same reason.
inline Real Load(Real V) { return V; }
inline Real Load(const DoubleDouble& V) { return Join(V); }

inline void Store(Real& Target, Real V) { Target = V; }
inline void Store(Real& Target, double Hi, double Lo) { Target = static_cast<Real>(Hi) + static_cast<Real>(Lo); }
inline void Store(DoubleDouble& Target, double Hi, double Lo) { Target = {Hi, Lo}; }
// Exact for the values a pair can hold: every similarity of a positive scale
// (0, or between e^−20 and 1).
inline void Store(DoubleDouble& Target, Real V) { Target = Narrowed(V); }

// The observations in one contiguous block, a complex coordinate as its real
// part followed by its imaginary part, so that one loop forms the squared
// distance in the reference's order (coordinates ascending, a complex
// coordinate's real square added before its imaginary square).
class Coordinates {
public:
    explicit Coordinates(const SampleView& View);
    explicit Coordinates(const ComplexView& View);

    int N() const { return Count; }

    // Observations I and J counted from 0.
    Real SquaredDistance(int I, int J) const { return parvelin::SquaredDistance(Packed(), I + 1, J + 1); }

    // No pair's squared distance exceeds this one.
    Real LargestSquaredDistance() const { return parvelin::LargestSquaredDistance(Packed()); }

    // Use(Distance) with Distance(K) = SquaredDistance(I, J0 + K).
    template <typename Consumer>
    void WithRun(int I, int J0, Consumer&& Use) const {
        if (Width == 1) {
            // The common one-coordinate sample, without the inner loop.
            const Real A = Row(I)[0];
            const auto From = [A, &Use](const auto* B) {
                Use([A, B](int K) {
                    const Real Delta = A - Load(B[K]);
                    return Delta * Delta;
                });
            };
            if (Pairs.empty()) {
                From(Row(J0));
            } else {
                From(&Pairs[static_cast<std::size_t>(J0)]);
            }
            return;
        }
        Use([this, I, J0](int K) { return SquaredDistance(I, J0 + K); });
    }

private:
    const Real* Row(int I) const { return &Values[static_cast<std::size_t>(I) * Width]; }

    // The values of a one-coordinate sample as pairs of doubles, when every
    // one splits exactly: the runs then read them without 80-bit loads.
    void SplitSingleCoordinate();

    // The block as a sample of Width real coordinates: the reference's
    // squared distance of a complex coordinate adds the same two squares in
    // the same order as that of its two parts side by side.
    SampleView Packed() const { return {Count, Width, Values.data(), Width}; }

    int Count;
    int Width;
    std::vector<Real> Values;
    std::vector<DoubleDouble> Pairs;  // empty unless SplitSingleCoordinate found them exact
};

// Euclidean distances: 0 on the diagonal.
class DistanceSide {
public:
    using Value = Real;
    static constexpr Real Diagonal = 0;
    // The reference tests the flags once after both samples' distances.
    static constexpr bool RaisesPerRow = false;

    struct Scratch {};

    explicit DistanceSide(Coordinates Data) : Data(std::move(Data)) {}
    int N() const { return Data.N(); }

    // Out[K] = entry (I, J0 + K) for K = 0..Count−1.
    void Row(int I, int J0, int Count, Real* Out, Scratch&) const {
        Data.WithRun(I, J0, [Out, Count](auto SquaredDistance) {
            for (int K = 0; K < Count; ++K) Out[K] = std::sqrt(SquaredDistance(K));
        });
    }
    Real Entry(int I, int J) const { return std::sqrt(Data.SquaredDistance(I, J)); }

private:
    Coordinates Data;
};

// Similarities exp(−distance^Alpha / S), cut to 0 beyond a ratio of 20: 1 on
// the diagonal. The exponentials of a run are taken in batches. DoubleDouble
// values need a positive scale: a negative one makes similarities beyond the
// range of a double.
template <typename EntryValue>
class SimilaritySide {
public:
    using Value = EntryValue;
    static constexpr Real Diagonal = 1;
    // The reference tests the flags after every row of each sample.
    static constexpr bool RaisesPerRow = true;

    // Staging of the exponentials of one run.
    using Scratch = KernelStaging<PairStream::Edge>;

    SimilaritySide(Coordinates Data, Real Alpha, Real S)
        : Data(std::move(Data)),
          Kernel(Alpha / 2, S),
          Scale(S),
          Reciprocal(1 / S),
          SquareRatio(Alpha == 2),
          PowerOfTwoScale(IsPowerOfTwo(S)),
          Bounded(Kernel.RatiosBounded(this->Data.LargestSquaredDistance())) {}
    int N() const { return Data.N(); }

    // As DistanceSide::Row, for Count up to PairStream::Edge.
    void Row(int I, int J0, int Count, Value* Out, Scratch& Staging) const;
    Real Entry(int I, int J) const { return Kernel(Data.SquaredDistance(I, J)); }

    // Whether S is a positive power of two whose reciprocal is one too: then
    // D·(1/S) and D/S are the rounding of one and the same number, so the
    // multiplication gives the quotient's bits and flags, at a fraction of
    // the division's time.
    static bool IsPowerOfTwo(Real S) {
        int Exponent;
        return std::isfinite(S) && S > 0 && std::frexp(S, &Exponent) == 0.5L &&
               std::frexp(1 / S, &Exponent) == 0.5L;
    }

private:
    // Stages the run's entries with the ratio Ratio(squared distance).
    template <typename RatioOf>
    void Stage(int I, int J0, int Count, Value* Out, Scratch& Staging, RatioOf Ratio) const;

    Coordinates Data;
    SimilarityKernel Kernel;
    Real Scale;
    Real Reciprocal;
    // The power rule raises to the exponent 1 by one multiplication by 1,
    // which changes no value: the ratio is then the squared distance over S.
    bool SquareRatio;
    bool PowerOfTwoScale;
    // Every ratio fits a pair of doubles, so a run may split them all first.
    bool Bounded;
};

}  // namespace parvelin::large
