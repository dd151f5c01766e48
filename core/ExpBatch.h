// The exponential of many arguments at once, four lanes at a time on the
// vector unit. Lane by lane it performs the operations of Exp, so the results
// are Exp's to the bit.
#pragma once

#include <cmath>

#include "core/DoubleDouble.h"
#include "core/Elementary.h"
#include "core/uVecMat.h"

namespace parvelin {

// Arguments a batch takes: 0 and 2^-300 <= |X| <= 64, where the pair of
// doubles is exact, no intermediate underflows and the scaled results keep
// their low parts normal.
inline bool FitsExpBatch(Real X) {
    const Real Magnitude = std::fabs(X);
    return X == 0 || (Magnitude <= 64 && Magnitude >= elementary_detail::ExpTinyLimit);
}

// X as the exact sum of two doubles, for an argument that fits a batch.
inline void SplitExpArgument(Real X, double& Hi, double& Lo) {
    const DoubleDouble Pair = Narrowed(X);
    Hi = Pair.Hi;
    Lo = Pair.Lo;
}

// Hi[K] + Lo[K] rounded to the extended type is Exp(XHi[K] + XLo[K]), for
// K = 0..Count-1 and arguments split by SplitExpArgument.
void ExpBatch(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo);

namespace elementary_detail {
// The two builds ExpBatch chooses from, by what the processor offers.
void BatchOnAvx2(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo);
void BatchOnBaseline(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo);

// Of two builds of one function, the one for AVX2 where the processor has it.
template <typename Function>
Function BatchFor(Function OnAvx2, Function OnBaseline) {
    return __builtin_cpu_supports("avx2") ? OnAvx2 : OnBaseline;
}
}  // namespace elementary_detail

}  // namespace parvelin
