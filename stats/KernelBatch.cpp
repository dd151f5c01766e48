// Every function taking lanes is inlined into the entry points below, so
// no vector crosses a call and the note on the AVX calling convention does not
// apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "stats/KernelBatch.h"

#include "core/Elementary.h"
#include "core/ExpBatch.h"
#include "core/ExpLanes.h"
#include "stats/Kernel.h"

namespace parvelin {
namespace elementary_detail {

// The pair of −R is exact, so it orders R against the cut-off and the
// batch's range as R itself would, except where its high part alone meets a
// limit: −20 (the low part would decide), a magnitude at 2^-300 or below, or
// a negative ratio beyond −32, well inside the batch's 64. A high part of 0
// is a ratio of 0 or below 2^-1074, whose exponential rounds to 1 all the
// same (Exp takes 1 + X there).
__attribute__((always_inline)) inline void KernelLanes(Lanes ArgHi, Lanes ArgLo, Lanes& Hi, Lanes& Lo, LaneInts& Left) {
    constexpr double Cut = -static_cast<double>(SimilarityKernel::CutOffRatio);
    constexpr double Tiny = static_cast<double>(ExpTinyLimit);
    const Lanes Zero = {};
    const Lanes Magnitude = ArgHi < 0 ? -ArgHi : ArgHi;
    const LaneInts Taken = (ArgHi > Cut) & (ArgHi <= 32) & ((Magnitude > Tiny) | (ArgHi == 0));
    const LaneInts CutOff = ArgHi < Cut;
    Lanes ExpHi, ExpLo;
    ExpLanes(Taken ? ArgHi : Zero, Taken ? ArgLo : Zero, ExpHi, ExpLo);
    Hi = Taken ? ExpHi : (CutOff ? Zero : Zero - 1);
    Lo = Taken ? ExpLo : Zero;
    Left |= ~(Taken | CutOff);
}

__attribute__((always_inline)) inline bool Kernel(int Count, const double* XHi, const double* XLo, double* Hi,
                                                  double* Lo) {
    LaneInts Left = {};
    InGroups(Count, XHi, XLo, Hi, Lo, [&Left](Lanes ArgHi, Lanes ArgLo, Lanes& ResultHi, Lanes& ResultLo)
                                          __attribute__((always_inline)) {
                                              KernelLanes(ArgHi, ArgLo, ResultHi, ResultLo, Left);
                                          });
    return (Left[0] | Left[1] | Left[2] | Left[3]) != 0;
}

__attribute__((target("avx2"))) bool KernelBatchOnAvx2(int Count, const double* XHi, const double* XLo, double* Hi,
                                                       double* Lo) {
    return Kernel(Count, XHi, XLo, Hi, Lo);
}

bool KernelBatchOnBaseline(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo) {
    return Kernel(Count, XHi, XLo, Hi, Lo);
}

}  // namespace elementary_detail

bool KernelBatch(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo) {
    static const auto Build = elementary_detail::BatchFor(&elementary_detail::KernelBatchOnAvx2,
                                                          &elementary_detail::KernelBatchOnBaseline);
    return Build(Count, XHi, XLo, Hi, Lo);
}

}  // namespace parvelin
