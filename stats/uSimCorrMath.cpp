#include "stats/uSimCorrMath.h"

#include <cmath>

#include "core/Elementary.h"
#include "core/FloatErrors.h"
#include "stats/Centring.h"
#include "stats/Kernel.h"
#include "stats/SquaredDistance.h"

namespace parvelin {

namespace {

// 64 MB each: static so that no call allocates. DX and DY serve SimCorr, the
// other four SimCoh.
DistMatrix DX;
DistMatrix DY;
DistMatrix XReDist;
DistMatrix XImDist;
DistMatrix YReDist;
DistMatrix YImDist;

// The common frame of Data2Sim and CmplxData2Sim; SquaredDistance(I, J) is the
// only difference between them.
template <typename SquaredDistanceFunction>
void FillSimilarities(int N, Real Alpha, Real S, DistMatrix& D, SquaredDistanceFunction SquaredDistance) {
    ClearFloatErrors();
    const SimilarityKernel Kernel(Alpha / 2, S);
    for (int I = 1; I <= N; ++I) {
        D[I][I] = 1;
        for (int J = I + 1; J <= N; ++J) {
            const Real R = Kernel(SquaredDistance(I, J));
            D[I][J] = R;
            D[J][I] = R;
        }
        RaiseFloatErrors();
    }
}

void CheckedCentre(int N, DistMatrix& D) {
    UnbiasedDoubleCenter(N, D);
    RaiseFloatErrors();
}

// VarCoVar whose flags are judged before its values reach the outputs, which
// may be the caller's.
void CheckedVarCoVar(int N, Real& XY, Real& XX, Real& YY, const DistMatrix& A, const DistMatrix& B) {
    Real CovAB;
    Real VarA;
    Real VarB;
    VarCoVar(N, CovAB, VarA, VarB, A, B);
    RaiseFloatErrors();
    XY = CovAB;
    XX = VarA;
    YY = VarB;
}

}  // namespace

Real Similarity(Real SquaredDistance, Real HalfAlpha, Real S) { return SimilarityKernel(HalfAlpha, S)(SquaredDistance); }

Real Power(Real Base, Real Exponent) { return PowerRule(Exponent).Apply(Base); }

void Data2Sim(int N, int P, Real Alpha, Real S, const DataMatrix& X, DistMatrix& D) {
    FillSimilarities(N, Alpha, S, D, [&X, P](int I, int J) { return SquaredDistance(X, P, I, J); });
}

void CmplxData2Sim(int N, int P, Real Alpha, Real S, const DataMatrix& XRe, const DataMatrix& XIm,
                   DistMatrix& D) {
    FillSimilarities(N, Alpha, S, D,
                     [&XRe, &XIm, P](int I, int J) { return ComplexSquaredDistance(XRe, XIm, P, I, J); });
}

Real SimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y,
             Real& XY, Real& XX, Real& YY) {
    ClearFloatErrors();
    Data2Sim(N, P, Alpha, SX, X, DX);
    Data2Sim(N, Q, Alpha, SY, Y, DY);
    CheckedCentre(N, DX);
    CheckedCentre(N, DY);
    CheckedVarCoVar(N, XY, XX, YY, DX, DY);
    const Real Result = CorrelationFromMoments(XY, XX, YY);
    RaiseFloatErrors();
    return Result;
}

void SimCoh(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData,
            const DataMatrix& XImData, const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh,
            Real& ReCoh, Real& ImCoh, Real& TotCovar) {
    ClearFloatErrors();
    // The complex similarity matrices give the total coherence ...
    CmplxData2Sim(N, P, Alpha, SX, XReData, XImData, XReDist);
    CmplxData2Sim(N, Q, Alpha, SY, YReData, YImData, YReDist);
    CheckedCentre(N, XReDist);
    CheckedCentre(N, YReDist);
    Real TotVarX;
    Real TotVarY;
    CheckedVarCoVar(N, TotCovar, TotVarX, TotVarY, XReDist, YReDist);

    // ... and the matrices of the parts its split.
    Data2Sim(N, P, Alpha, SX, XReData, XReDist);
    Data2Sim(N, P, Alpha, SX, XImData, XImDist);
    Data2Sim(N, Q, Alpha, SY, YReData, YReDist);
    Data2Sim(N, Q, Alpha, SY, YImData, YImDist);
    CheckedCentre(N, XReDist);
    CheckedCentre(N, XImDist);
    CheckedCentre(N, YReDist);
    CheckedCentre(N, YImDist);
    Real ZXRYR;
    Real ZXRYI;
    Real ZXIYI;
    Real ZXIYR;
    Real T1;  // the variances of the parts are not needed
    Real T2;
    CheckedVarCoVar(N, ZXRYR, T1, T2, XReDist, YReDist);
    CheckedVarCoVar(N, ZXRYI, T1, T2, XReDist, YImDist);
    CheckedVarCoVar(N, ZXIYI, T1, T2, XImDist, YImDist);
    CheckedVarCoVar(N, ZXIYR, T1, T2, XImDist, YReDist);

    const Coherence C = CoherenceFromMoments(TotCovar, TotVarX, TotVarY, ZXRYR, ZXRYI, ZXIYI, ZXIYR);
    RaiseFloatErrors();
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
}

}  // namespace parvelin
