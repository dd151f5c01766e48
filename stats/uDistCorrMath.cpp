/*
 * Adapts the plain data matrices to the views that the reference loops read and unpacks their
 * result records into return values and output references. The matrix builders bypass the loops
 * and write straight into the caller's D.
 */
#include "stats/uDistCorrMath.h"

#include "core/SampleView.h"
#include "stats/MatrixFills.h"
#include "stats/ReferenceLoops.h"
#include "stats/SquaredDistance.h"

namespace parvelin {
namespace {

// The unit's own work storage, in the reference loops' matrices.
ReferenceLoops& UnitLoops() {
    static ReferenceLoops Loops;
    return Loops;
}

}  // namespace

Real DistCorr(int N, int P, int Q, const DataMatrix& X, const DataMatrix& Y) {
    return UnitLoops().DistCorr(ViewOf(N, P, X), ViewOf(N, Q, Y)).R;
}

void DistCoh(int N, int P, int Q, const DataMatrix& XReData, const DataMatrix& XImData,
             const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh,
             Real& ImCoh) {
    const CoherenceResult C =
        UnitLoops().DistCoh(ViewOf(N, P, XReData, XImData), ViewOf(N, Q, YReData, YImData));
    // The outputs are assigned only after the whole computation, so a FloatError leaves all three
    // untouched.
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
}

void Data2Dist(int N, int P, const DataMatrix& X, DistMatrix& D) {
    const SampleView View = ViewOf(N, P, X);
    // This fill neither clears nor tests the floating-point flags, so an overflow stays in them
    // for the caller to test.
    FillDistanceMatrix(
        N, [&](int I, int J) { return SquaredDistance(View, I, J); }, [&](int I, int J, Real V) { D[I][J] = V; });
}

void CmplxData2Dist(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, DistMatrix& D) {
    const ComplexView View = ViewOf(N, P, XRe, XIm);
    FillDistanceMatrix(
        N, [&](int I, int J) { return ComplexSquaredDistance(View, I, J); },
        [&](int I, int J, Real V) { D[I][J] = V; });
}

}  // namespace parvelin
