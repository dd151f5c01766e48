#include "large/LargeStatistics.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/FloatErrors.h"
#include "large/CentredMoments.h"
#include "large/SortedDistance.h"
#include "large/StreamSides.h"
#include "large/StreamedSums.h"
#include "stats/Centring.h"

namespace parvelin::large {
namespace {

void RequireSameN(int NX, int NY) {
    if (NX != NY) throw std::invalid_argument("the two samples must have the same number of observations");
}

using large::RequireFinite;

void RequireFinite(const ComplexView& View) {
    RequireFinite(View.Re);
    RequireFinite(View.Im);
}

// ΣΣ A·B / N² of two sorted variables' centred distance matrices, back in
// the units of the data. The parts of a coherence come after its streamed
// total and take a small share of its time: they check the cancel flag only.
Real SortedCovariance(const SortedVariable& X, const SideMeans& MX, const SortedVariable& Y, const SideMeans& MY,
                      const Controls& Control) {
    const auto CancelOnly = [&Control](double) {
        if (Control.Stopped()) throw Cancelled();
    };
    const Real Scaled = CentredMoment(CrossDistanceSum(X, Y, CancelOnly), MX, MY, Centring::Szekely);
    return std::scalbn(Scaled, X.Exponent() + Y.Exponent());
}

Real SortedVariance(const SortedVariable& X, const SideMeans& MX) {
    return std::scalbn(CentredMoment(X.SquareSum(), MX, MX, Centring::Szekely), 2 * X.Exponent());
}

// The moments XY, XX, YY of two sides from a pass that asked for the
// products (0, 1), (0, 0), (1, 1).
const std::vector<ProductPair> CovarianceAndVariances = {{0, 1}, {0, 0}, {1, 1}};

struct RawMoments {
    Real XY, XX, YY;
};

RawMoments MomentsOf(const StreamedSums& Sums, Centring Kind) {
    return {CentredMoment(Sums.Products[0], Sums.Sides[0], Sums.Sides[1], Kind),
            CentredMoment(Sums.Products[1], Sums.Sides[0], Sums.Sides[0], Kind),
            CentredMoment(Sums.Products[2], Sums.Sides[1], Sums.Sides[1], Kind)};
}

// The four part covariances of a coherence from a pass over the sides
// XRe, XIm, YRe, YIm: XRe·YRe, XRe·YIm, XIm·YIm, XIm·YRe.
const std::vector<ProductPair> PartProducts = {{0, 2}, {0, 3}, {1, 3}, {1, 2}};

using Parts = parvelin::PartCovariances;

Parts PartsOf(const StreamedSums& Sums, Centring Kind) {
    const auto Part = [&](int P) {
        return CentredMoment(Sums.Products[P], Sums.Sides[PartProducts[P].A], Sums.Sides[PartProducts[P].B],
                             Kind);
    };
    Parts P;
    P.ReRe = Part(0);
    P.ReIm = Part(1);
    P.ImIm = Part(2);
    P.ImRe = Part(3);
    return P;
}

// The coherence from the complex matrices' moments and the parts', with the
// reference's guard on the complex variances.
CoherenceResult CoherenceOf(const RawMoments& Total, const Parts& P) {
    const Moments M = Guarded(Total.XY, Total.XX, Total.YY);
    RaiseFloatErrors();
    const CoherenceResult C = CoherenceFromMoments(M, P);
    RaiseFloatErrors();
    return C;
}

// The part covariances of one-coordinate complex samples by sorting. The
// reference tests the flags once after the four parts' distances.
Parts SortedParts(const ComplexView& X, const ComplexView& Y, const Controls& Control) {
    ClearFloatErrors();
    for (const SampleView* Part : {&X.Re, &X.Im, &Y.Re, &Y.Im}) TouchSquaredRange(*Part, 1);
    RaiseFloatErrors();
    const SortedVariable XRe(X.Re, 1), XIm(X.Im, 1), YRe(Y.Re, 1), YIm(Y.Im, 1);
    const SideMeans MXRe = XRe.Distances(), MXIm = XIm.Distances(), MYRe = YRe.Distances(),
                    MYIm = YIm.Distances();
    Parts P;
    P.ReRe = SortedCovariance(XRe, MXRe, YRe, MYRe, Control);
    P.ReIm = SortedCovariance(XRe, MXRe, YIm, MYIm, Control);
    P.ImIm = SortedCovariance(XIm, MXIm, YIm, MYIm, Control);
    P.ImRe = SortedCovariance(XIm, MXIm, YRe, MYRe, Control);
    RaiseFloatErrors();
    return P;
}

// The fractions of a coherence's work spent on the complex matrices (two
// sides) and on the parts (four sides).
constexpr double TotalShare = 1.0 / 3;

// The moments of two sides in one pass.
template <typename Side>
RawMoments PairMoments(const PairStream& Stream, Side X, Side Y, Centring Kind, const Controls& Control,
                       double From, double To) {
    const std::vector<Side> Sides = {std::move(X), std::move(Y)};
    ClearFloatErrors();
    const RawMoments M = MomentsOf(StreamSums(Stream, Sides, CovarianceAndVariances, Control, From, To), Kind);
    RaiseFloatErrors();
    return M;
}

// The part covariances of a coherence in one pass over the sides of the
// parts XRe, XIm, YRe, YIm, each Make(part, whether it is one of X's).
template <typename Maker>
Parts PartMoments(const PairStream& Stream, const ComplexView& X, const ComplexView& Y, Maker Make, Centring Kind,
                  const Controls& Control) {
    const std::vector<decltype(Make(X.Re, true))> Sides = {Make(X.Re, true), Make(X.Im, true), Make(Y.Re, false),
                                                           Make(Y.Im, false)};
    ClearFloatErrors();
    const Parts P = PartsOf(StreamSums(Stream, Sides, PartProducts, Control, TotalShare, 1), Kind);
    RaiseFloatErrors();
    return P;
}

// Similarities of positive scales are held as pairs of doubles.
bool PairsHold(Real SX, Real SY) { return SX > 0 && SY > 0; }

template <typename Value>
CorrelationResult StreamedSimCorr(const PairStream& Stream, const SampleView& X, const SampleView& Y, Real Alpha,
                                  Real SX, Real SY, const Controls& Control) {
    using Side = SimilaritySide<Value>;
    const RawMoments M = PairMoments(Stream, Side(Coordinates(X), Alpha, SX), Side(Coordinates(Y), Alpha, SY),
                                     Centring::Unbiased, Control, 0, 1);
    return CorrelationOf(M.XY, M.XX, M.YY);
}

template <typename Value>
CoherenceResult StreamedSimCoh(const PairStream& Stream, const ComplexView& X, const ComplexView& Y, Real Alpha,
                               Real SX, Real SY, const Controls& Control) {
    using Side = SimilaritySide<Value>;
    const RawMoments Total = PairMoments(Stream, Side(Coordinates(X), Alpha, SX), Side(Coordinates(Y), Alpha, SY),
                                         Centring::Unbiased, Control, 0, TotalShare);
    const auto Make = [&](const SampleView& Part, bool OfX) {
        return Side(Coordinates(Part), Alpha, OfX ? SX : SY);
    };
    return CoherenceOf(Total, PartMoments(Stream, X, Y, Make, Centring::Unbiased, Control));
}

}  // namespace

CorrelationResult SortedDistCorr(WorkerPool& Pool, const SampleView& X, const SampleView& Y, const Controls& Control) {
    RequireSameN(X.N, Y.N);
    if (X.P != 1 || Y.P != 1) throw std::invalid_argument("sorted distance sums take one coordinate per sample");
    RequireFinite(X);
    RequireFinite(Y);
    ClearFloatErrors();
    TouchSquaredRange(X, 1);
    TouchSquaredRange(Y, 1);
    RaiseFloatErrors();
    // The shares of the time measured at a million observations: sorting,
    // the cross sum, the row sums. Each side is sorted, and later summed, on
    // a thread of its own: the two sides share no value.
    Control.Checkpoint(0);
    std::optional<SortedVariable> VX, VY;
    Pool.Run(2, [&](int Side) { (Side == 0 ? VX : VY).emplace(Side == 0 ? X : Y, 1); });
    Control.Checkpoint(0.25);
    // The cross sum first: its tree is the largest storage, and is gone
    // before the row sums take theirs.
    const WideReal Cross =
        CrossDistanceSum(*VX, *VY, [&Control](double F) { Control.Checkpoint(0.25 + 0.6 * F); }, &Pool);
    Control.Checkpoint(0.85);
    std::optional<SideMeans> MX, MY;
    Real Variances[2];
    Pool.Run(2, [&](int Side) {
        const SortedVariable& V = Side == 0 ? *VX : *VY;
        std::optional<SideMeans>& M = Side == 0 ? MX : MY;
        M.emplace(V.Distances());
        Variances[Side] = SortedVariance(V, *M);
    });
    const Real XY = std::scalbn(CentredMoment(Cross, *MX, *MY, Centring::Szekely), VX->Exponent() + VY->Exponent());
    const CorrelationResult Result = CorrelationOf(XY, Variances[0], Variances[1]);
    Control.Checkpoint(1);
    return Result;
}

LargeStatistics::LargeStatistics(WorkerPool& Pool) : Pool(Pool), Stream(Pool) {}

CorrelationResult LargeStatistics::DistCorr(const SampleView& X, const SampleView& Y, const Controls& Control) const {
    if (SortsDistCorr(X, Y)) return SortedDistCorr(Pool, X, Y, Control);
    return StreamedDistCorr(X, Y, Control);
}

CorrelationResult LargeStatistics::StreamedDistCorr(const SampleView& X, const SampleView& Y,
                                                    const Controls& Control) const {
    RequireSameN(X.N, Y.N);
    RequireFinite(X);
    RequireFinite(Y);
    const RawMoments M = PairMoments(Stream, DistanceSide(Coordinates(X)), DistanceSide(Coordinates(Y)),
                                     Centring::Szekely, Control, 0, 1);
    return CorrelationOf(M.XY, M.XX, M.YY);
}

CoherenceResult LargeStatistics::DistCoh(const ComplexView& X, const ComplexView& Y, const Controls& Control) const {
    RequireSameN(X.N(), Y.N());
    RequireFinite(X);
    RequireFinite(Y);
    const bool Sorted = X.P() == 1 && Y.P() == 1;
    const RawMoments Total = PairMoments(Stream, DistanceSide(Coordinates(X)), DistanceSide(Coordinates(Y)),
                                         Centring::Szekely, Control, 0, Sorted ? 1 : TotalShare);
    if (Sorted) return CoherenceOf(Total, SortedParts(X, Y, Control));
    const auto Make = [](const SampleView& Part, bool) { return DistanceSide(Coordinates(Part)); };
    return CoherenceOf(Total, PartMoments(Stream, X, Y, Make, Centring::Szekely, Control));
}

CorrelationResult LargeStatistics::SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY,
                                           const Controls& Control) const {
    RequireSameN(X.N, Y.N);
    RequireFinite(X);
    RequireFinite(Y);
    return PairsHold(SX, SY) ? StreamedSimCorr<DoubleDouble>(Stream, X, Y, Alpha, SX, SY, Control)
                             : StreamedSimCorr<Real>(Stream, X, Y, Alpha, SX, SY, Control);
}

CoherenceResult LargeStatistics::SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY,
                                        const Controls& Control) const {
    RequireSameN(X.N(), Y.N());
    RequireFinite(X);
    RequireFinite(Y);
    return PairsHold(SX, SY) ? StreamedSimCoh<DoubleDouble>(Stream, X, Y, Alpha, SX, SY, Control)
                             : StreamedSimCoh<Real>(Stream, X, Y, Alpha, SX, SY, Control);
}

}  // namespace parvelin::large
