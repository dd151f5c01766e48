#include "run/WorkPlan.h"

#include "run/Analysis.h"

namespace parvelin {
namespace {

// Up to this cost (rows² times coordinates times EntryCost) a computation
// takes well below a millisecond: handing half of it to another thread would
// cost more than it saves.
constexpr double OneThreadCost = 1 << 15;
// Up to this cost it ends within a few milliseconds.
constexpr double CallingThreadCost = 1 << 19;

// The time of an entry of each measure beside the distance correlation's,
// as measured on the exact path (the similarity's exponentials, the
// U-statistics' stored matrices).
double EntryCost(const AnalysisOptions& O, bool Complex) {
    if (O.Similarity) return Complex ? 48 : 12;
    if (O.BiasCorrected || O.Partial) return 8;
    return Complex ? 2 : 1;
}

}  // namespace

WorkPlan PlanWork(const RunSample& S, const AnalysisOptions& O, int Threads) {
    const int N = S.N();
    const int Coordinates = S.Complex ? 2 * (S.XRe.P() + S.YRe.P()) : S.X.P() + S.Y.P() + S.Z.P();
    const double Cost = static_cast<double>(N) * N * Coordinates * EntryCost(O, S.Complex);
    WorkPlan Plan;
    Plan.Path = AnalysisPath(N);
    Plan.OnCallingThread = O.Permutations == 0 && !O.Fit && N <= MaxN && Cost <= CallingThreadCost;
    Plan.Threads = Cost <= OneThreadCost ? 1 : Threads;
    return Plan;
}

}  // namespace parvelin
