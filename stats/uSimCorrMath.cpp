/*
 * Wraps the data matrices in views and passes them to the shared reference loops for the two
 * statistics, or to the fill template for a single similarity matrix. The coherence calls the two
 * steps of the loops separately instead of using their combined form, because one output has to be
 * delivered between them.
 */
#include "stats/uSimCorrMath.h"

#include "core/SampleView.h"
#include "stats/Kernel.h"
#include "stats/MatrixFills.h"
#include "stats/ReferenceLoops.h"
#include "stats/SquaredDistance.h"

namespace parvelin {
namespace {

// The unit's own work storage, in the reference loops' matrices.
ReferenceLoops& UnitLoops() {
    // Built on the first call and kept until the program ends, so later calls reuse its matrices.
    static ReferenceLoops Loops;
    return Loops;
}

}  // namespace

// Takes the exponent already halved, while the matrix fills below take Alpha whole and halve it
// themselves. At HalfAlpha 0.5 and S = 2, a squared distance of 16 gives R = 4 / 2 = 2 and the
// similarity exp(−2).
Real Similarity(Real SquaredDistance, Real HalfAlpha, Real S) { return SimilarityKernel(HalfAlpha, S)(SquaredDistance); }

Real Power(Real Base, Real Exponent) { return PowerRule(Exponent).Apply(Base); }

void Data2Sim(int N, int P, Real Alpha, Real S, const DataMatrix& X, DistMatrix& D) {
    const SampleView View = ViewOf(N, P, X);
    FillSimilarityMatrix(
        N, Alpha, S, [&](int I, int J) { return SquaredDistance(View, I, J); },
        [&](int I, int J, Real V) { D[I][J] = V; });
}

void CmplxData2Sim(int N, int P, Real Alpha, Real S, const DataMatrix& XRe, const DataMatrix& XIm,
                   DistMatrix& D) {
    const ComplexView View = ViewOf(N, P, XRe, XIm);
    FillSimilarityMatrix(
        N, Alpha, S, [&](int I, int J) { return ComplexSquaredDistance(View, I, J); },
        [&](int I, int J, Real V) { D[I][J] = V; });
}

Real SimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y,
             Real& XY, Real& XX, Real& YY) {
    const CorrelationResult R = UnitLoops().SimCorr(ViewOf(N, P, X), ViewOf(N, Q, Y), Alpha, SX, SY);
    // Reached only when the loops return normally; after a FloatError the three references keep
    // their old values.
    XY = R.XY;
    XX = R.XX;
    YY = R.YY;
    return R.R;
}

void SimCoh(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData,
            const DataMatrix& XImData, const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh,
            Real& ReCoh, Real& ImCoh, Real& TotCovar) {
    ReferenceLoops& Loops = UnitLoops();
    const ComplexView X = ViewOf(N, P, XReData, XImData);
    const ComplexView Y = ViewOf(N, Q, YReData, YImData);
    const Moments Total = Loops.SimCohTotal(X, Y, Alpha, SX, SY);
    // Handed on before the parts are computed, which may still fail.
    TotCovar = Total.XY;
    const CoherenceResult C = Loops.SimCohSplit(X, Y, Alpha, SX, SY, Total);
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
}

}  // namespace parvelin
