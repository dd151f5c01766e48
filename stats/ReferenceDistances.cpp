#include "core/FloatErrors.h"
#include "stats/ReferenceLoops.h"
#include "stats/SampleMatrices.h"

namespace parvelin {

SquareMatrix<Real>& ReferenceLoops::Matrix(int K, int N) {
    Work[K].Resize(N);
    return Work[K];
}

// The final arithmetic lives in another translation unit, so it is complete
// before the last flag test.

CorrelationResult ReferenceLoops::DistCorr(const SampleView& X, const SampleView& Y) {
    ClearFloatErrors();
    SquareMatrix<Real>& DX = Matrix(0, X.N);
    SquareMatrix<Real>& DY = Matrix(1, X.N);
    FillDistances(DX, X);
    FillDistances(DY, Y);
    RaiseFloatErrors();
    SzekelyDoubleCenter(DX);
    SzekelyDoubleCenter(DY);
    RaiseFloatErrors();
    const Moments M = VarCoVar(DX, DY);
    RaiseFloatErrors();
    const CorrelationResult Result = CorrelationOf(M);
    RaiseFloatErrors();
    return Result;
}

CoherenceResult ReferenceLoops::DistCoh(const ComplexView& X, const ComplexView& Y) {
    const int N = X.N();
    ClearFloatErrors();
    SquareMatrix<Real>& XComplex = Matrix(0, N);
    SquareMatrix<Real>& YComplex = Matrix(1, N);
    FillDistances(XComplex, X);
    FillDistances(YComplex, Y);
    RaiseFloatErrors();
    SzekelyDoubleCenter(XComplex);
    SzekelyDoubleCenter(YComplex);
    RaiseFloatErrors();
    const Moments Total = VarCoVar(XComplex, YComplex);
    RaiseFloatErrors();

    // The complex distances are reduced, so the part distances may take over
    // their storage: the statistic keeps to four work matrices.
    SquareMatrix<Real>& XRe = XComplex;
    SquareMatrix<Real>& XIm = Matrix(2, N);
    SquareMatrix<Real>& YRe = YComplex;
    SquareMatrix<Real>& YIm = Matrix(3, N);
    FillDistances(XRe, X.Re);
    FillDistances(XIm, X.Im);
    FillDistances(YRe, Y.Re);
    FillDistances(YIm, Y.Im);
    RaiseFloatErrors();
    for (SquareMatrix<Real>* D : {&XRe, &XIm, &YRe, &YIm}) SzekelyDoubleCenter(*D);
    RaiseFloatErrors();
    // Only the covariances matter here, so the guard of VarCoVar, which
    // touches the variances alone, never zeroes a part covariance.
    PartCovariances Parts;
    Parts.ReRe = VarCoVar(XRe, YRe).XY;
    Parts.ReIm = VarCoVar(XRe, YIm).XY;
    Parts.ImIm = VarCoVar(XIm, YIm).XY;
    Parts.ImRe = VarCoVar(XIm, YRe).XY;
    RaiseFloatErrors();

    const CoherenceResult C = CoherenceFromMoments(Total, Parts);
    RaiseFloatErrors();
    return C;
}

}  // namespace parvelin
