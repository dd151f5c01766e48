/*
 * Similarity statistics on the object's work matrices, each passing through the same stages: fill,
 * centre in place, reduce to moments, normalise. The flags are tested after each stage, so a
 * failure stops the run before later stages use its values. The coherence takes two passes, first
 * over the complex samples and then over their real and imaginary parts, and only the moments of
 * the first pass carry over to the second.
 */
#include "core/FloatErrors.h"
#include "stats/ReferenceLoops.h"
#include "stats/SampleMatrices.h"

namespace parvelin {
namespace {

void CheckedCentre(SquareMatrix<Real>& D) {
    UnbiasedDoubleCenter(D);
    RaiseFloatErrors();
}

Moments CheckedVarCoVar(const SquareMatrix<Real>& A, const SquareMatrix<Real>& B) {
    const Moments M = VarCoVar(A, B);
    RaiseFloatErrors();
    return M;
}

}  // namespace

CorrelationResult ReferenceLoops::SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    ClearFloatErrors();
    SquareMatrix<Real>& DX = Matrix(0, X.N);
    // Y's matrix is sized by X.N as well, so both samples must have the same number of rows.
    SquareMatrix<Real>& DY = Matrix(1, X.N);
    FillSimilarities(DX, X, Alpha, SX);
    FillSimilarities(DY, Y, Alpha, SY);
    CheckedCentre(DX);
    CheckedCentre(DY);
    const CorrelationResult Result = CorrelationOf(CheckedVarCoVar(DX, DY));
    RaiseFloatErrors();
    return Result;
}

CoherenceResult ReferenceLoops::SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
    // The total is an argument, so it is complete before SimCohSplit starts to overwrite the
    // matrices it came from.
    return SimCohSplit(X, Y, Alpha, SX, SY, SimCohTotal(X, Y, Alpha, SX, SY));
}

Moments ReferenceLoops::SimCohTotal(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
    ClearFloatErrors();
    SquareMatrix<Real>& XComplex = Matrix(0, X.N());
    SquareMatrix<Real>& YComplex = Matrix(1, X.N());
    FillSimilarities(XComplex, X, Alpha, SX);
    FillSimilarities(YComplex, Y, Alpha, SY);
    CheckedCentre(XComplex);
    CheckedCentre(YComplex);
    return CheckedVarCoVar(XComplex, YComplex);
}

CoherenceResult ReferenceLoops::SimCohSplit(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY,
                                            const Moments& Total) {
    const int N = X.N();
    // Slots 0 and 1 held the centred complex matrices; Total already carries what is needed of
    // them, so the parts reuse the storage. Total must come from the same samples, Alpha and
    // scales, which is not checked here.
    SquareMatrix<Real>& XRe = Matrix(0, N);
    SquareMatrix<Real>& XIm = Matrix(2, N);
    SquareMatrix<Real>& YRe = Matrix(1, N);
    SquareMatrix<Real>& YIm = Matrix(3, N);
    FillSimilarities(XRe, X.Re, Alpha, SX);
    FillSimilarities(XIm, X.Im, Alpha, SX);
    FillSimilarities(YRe, Y.Re, Alpha, SY);
    FillSimilarities(YIm, Y.Im, Alpha, SY);
    for (SquareMatrix<Real>* D : {&XRe, &XIm, &YRe, &YIm}) CheckedCentre(*D);
    // The variances of the parts are not needed.
    PartCovariances Parts;
    // Each centred part matrix enters two of the four pairings, so all four must stay intact until
    // the last one is reduced.
    Parts.ReRe = CheckedVarCoVar(XRe, YRe).XY;
    Parts.ReIm = CheckedVarCoVar(XRe, YIm).XY;
    Parts.ImIm = CheckedVarCoVar(XIm, YIm).XY;
    Parts.ImRe = CheckedVarCoVar(XIm, YRe).XY;
    const CoherenceResult C = CoherenceFromMoments(Total, Parts);
    RaiseFloatErrors();
    return C;
}

}  // namespace parvelin
