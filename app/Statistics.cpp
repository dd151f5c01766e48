/*
 * Defines the two interchangeable sets of statistics. The reference set points straight at the
 * stats functions, while the fast set goes through adapters that wrap the caller's matrices in
 * views, call the default engine and unpack its result structure into the reference parameters the
 * signatures demand.
 */
#include "app/Statistics.h"

#include "core/SampleView.h"
#include "engine/Engine.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

namespace parvelin {
namespace {

// The fast path of the default engine behind the signatures of the set.
Real FastDistCorr(int N, int P, int Q, const DataMatrix& X, const DataMatrix& Y) {
    return DefaultEngine().DistCorr(ViewOf(N, P, X), ViewOf(N, Q, Y)).R;
}

void FastDistCoh(int N, int P, int Q, const DataMatrix& XReData, const DataMatrix& XImData,
                 const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh, Real& ImCoh) {
    const CoherenceResult C =
        DefaultEngine().DistCoh(ViewOf(N, P, XReData, XImData), ViewOf(N, Q, YReData, YImData));
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
}

Real FastSimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y,
                 Real& XY, Real& XX, Real& YY) {
    const CorrelationResult R = DefaultEngine().SimCorr(ViewOf(N, P, X), ViewOf(N, Q, Y), Alpha, SX, SY);
    // The covariance fit reads XY from here and ignores the returned R, so these outputs must be
    // filled on each call.
    XY = R.XY;
    XX = R.XX;
    YY = R.YY;
    return R.R;
}

void FastSimCoh(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData,
                const DataMatrix& XImData, const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh,
                Real& ReCoh, Real& ImCoh, Real& TotCovar) {
    const CoherenceResult C = DefaultEngine().SimCoh(ViewOf(N, P, XReData, XImData), ViewOf(N, Q, YReData, YImData),
                                                     Alpha, SX, SY);
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
    // In complex runs this lands in the state's XY, which FHJ3SimCov negates and returns.
    TotCovar = C.TotCovar;
}

}  // namespace

// The initialisers are positional and must follow the member order of Statistics.
const Statistics ReferenceStatistics{&DistCorr, &DistCoh, &SimCorr, &SimCoh};
const Statistics FastStatistics{&FastDistCorr, &FastDistCoh, &FastSimCorr, &FastSimCoh};

}  // namespace parvelin
