#include "stats/uDistCorrMath.h"

#include <cmath>

#include "core/FloatErrors.h"
#include "stats/Centring.h"
#include "stats/SquaredDistance.h"

namespace parvelin {

namespace {

// Work matrices of the unit, 64 MB each: too large for the stack and, being
// reused by every call, never allocated during a run. DistCorr uses DX and
// DY only, DistCoh the other four, so neither disturbs the other.
DistMatrix DX;
DistMatrix DY;
DistMatrix XReDist;
DistMatrix XImDist;
DistMatrix YReDist;
DistMatrix YImDist;

// Fills the leading N×N block of D with the square roots of SquaredDistance(I, J),
// computing each pair once and mirroring it.
template <typename SquaredDistance>
void FillDistances(int N, DistMatrix& D, SquaredDistance Sum) {
    for (int I = 1; I <= N; ++I) {
        D[I][I] = 0;
        for (int J = I + 1; J <= N; ++J) {
            const Real R = std::sqrt(Sum(I, J));
            D[I][J] = R;
            D[J][I] = R;
        }
    }
}

}  // namespace

void Data2Dist(int N, int P, const DataMatrix& X, DistMatrix& D) {
    FillDistances(N, D, [&](int I, int J) { return SquaredDistance(X, P, I, J); });
}

void CmplxData2Dist(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, DistMatrix& D) {
    FillDistances(N, D, [&](int I, int J) { return ComplexSquaredDistance(XRe, XIm, P, I, J); });
}

// The flags are tested after every stage so that an error names the stage's
// cause and nothing non-finite reaches a caller. The final arithmetic lives in
// another translation unit, so it is complete before the last flag test.

Real DistCorr(int N, int P, int Q, const DataMatrix& X, const DataMatrix& Y) {
    ClearFloatErrors();
    Data2Dist(N, P, X, DX);
    Data2Dist(N, Q, Y, DY);
    RaiseFloatErrors();
    SzekelyDoubleCenter(N, DX);
    SzekelyDoubleCenter(N, DY);
    RaiseFloatErrors();
    Real XY;
    Real XX;
    Real YY;
    VarCoVar(N, XY, XX, YY, DX, DY);
    RaiseFloatErrors();
    const Real Result = CorrelationFromMoments(XY, XX, YY);
    RaiseFloatErrors();
    return Result;
}

void DistCoh(int N, int P, int Q, const DataMatrix& XReData, const DataMatrix& XImData,
             const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh,
             Real& ImCoh) {
    ClearFloatErrors();
    CmplxData2Dist(N, P, XReData, XImData, XReDist);
    CmplxData2Dist(N, Q, YReData, YImData, YReDist);
    RaiseFloatErrors();
    SzekelyDoubleCenter(N, XReDist);
    SzekelyDoubleCenter(N, YReDist);
    RaiseFloatErrors();
    Real TotCovar;
    Real TotVarX;
    Real TotVarY;
    VarCoVar(N, TotCovar, TotVarX, TotVarY, XReDist, YReDist);
    RaiseFloatErrors();

    // The complex distances are reduced, so the part distances may take over
    // their storage: the unit keeps to six work matrices.
    Data2Dist(N, P, XReData, XReDist);
    Data2Dist(N, P, XImData, XImDist);
    Data2Dist(N, Q, YReData, YReDist);
    Data2Dist(N, Q, YImData, YImDist);
    RaiseFloatErrors();
    SzekelyDoubleCenter(N, XReDist);
    SzekelyDoubleCenter(N, XImDist);
    SzekelyDoubleCenter(N, YReDist);
    SzekelyDoubleCenter(N, YImDist);
    RaiseFloatErrors();
    // Only the covariances matter here; T1 and T2 absorb the variances, so the
    // guard of VarCoVar never zeroes a part covariance.
    Real ZXRYR;
    Real ZXRYI;
    Real ZXIYI;
    Real ZXIYR;
    Real T1;
    Real T2;
    VarCoVar(N, ZXRYR, T1, T2, XReDist, YReDist);
    VarCoVar(N, ZXRYI, T1, T2, XReDist, YImDist);
    VarCoVar(N, ZXIYI, T1, T2, XImDist, YImDist);
    VarCoVar(N, ZXIYR, T1, T2, XImDist, YReDist);
    RaiseFloatErrors();

    const Coherence C = CoherenceFromMoments(TotCovar, TotVarX, TotVarY, ZXRYR, ZXRYI, ZXIYI, ZXIYR);
    RaiseFloatErrors();
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
}

}  // namespace parvelin
