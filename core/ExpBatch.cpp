// Every function taking lanes is inlined into the entry points below, so
// no vector crosses a call and the note on the AVX calling convention does not
// apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "core/ExpBatch.h"

#include "core/ExpLanes.h"

namespace parvelin {
namespace elementary_detail {

__attribute__((always_inline)) inline void Batch(int Count, const double* XHi, const double* XLo, double* Hi,
                                                 double* Lo) {
    InGroups(Count, XHi, XLo, Hi, Lo, [](Lanes ArgHi, Lanes ArgLo, Lanes& ResultHi, Lanes& ResultLo)
                                          __attribute__((always_inline)) {
                                              ExpLanes(ArgHi, ArgLo, ResultHi, ResultLo);
                                          });
}

__attribute__((target("avx2"))) void BatchOnAvx2(int Count, const double* XHi, const double* XLo, double* Hi,
                                                 double* Lo) {
    Batch(Count, XHi, XLo, Hi, Lo);
}

void BatchOnBaseline(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo) {
    Batch(Count, XHi, XLo, Hi, Lo);
}

}  // namespace elementary_detail

void ExpBatch(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo) {
    static const auto Build = elementary_detail::BatchFor(&elementary_detail::BatchOnAvx2,
                                                          &elementary_detail::BatchOnBaseline);
    Build(Count, XHi, XLo, Hi, Lo);
}

}  // namespace parvelin
