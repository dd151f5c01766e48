// Every function taking lanes is inlined into the two entry points below, so
// no vector crosses a call and the note on the AVX calling convention does not
// apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "core/ExpBatch.h"

#include <cstring>

namespace parvelin {
namespace elementary_detail {

// Four doubles and four 64-bit integers, in GCC's generic vector extension:
// the same source compiles to AVX2 where the processor has it and to pairs of
// SSE2 operations elsewhere.
using Lanes = double __attribute__((vector_size(32)));
using LaneInts = std::int64_t __attribute__((vector_size(32)));
constexpr int LaneCount = 4;

template <>
struct LaneOps<Lanes> {
    using Int = LaneInts;
    static Int Bits(Lanes V) { return (Int)V; }
    static Lanes FromBits(Int B) { return (Lanes)B; }
    static Lanes Lookup(const double* Table, Int Index) {
        return Lanes{Table[Index[0]], Table[Index[1]], Table[Index[2]], Table[Index[3]]};
    }
};

// e^X = (Hi + Lo)·2^M with 2^M applied to both parts: exact, since both stay
// normal doubles for |X| <= 64, and the rounding of the sum to the extended
// type commutes with the scaling.
__attribute__((always_inline)) inline void ExpLanes(Lanes XHi, Lanes XLo, Lanes& Hi, Lanes& Lo) {
    LaneInts K;
    ExpReduced(XHi, XLo, Hi, Lo, K);
    const LaneInts ScaleBits = ((K - (K & 255)) << 44) + (static_cast<std::int64_t>(1023) << 52);
    const Lanes Scale = LaneOps<Lanes>::FromBits(ScaleBits);
    Hi = Hi * Scale;
    Lo = Lo * Scale;
}

__attribute__((always_inline)) inline void Group(const double* XHi, const double* XLo, double* Hi, double* Lo) {
    Lanes ArgHi, ArgLo, ResultHi, ResultLo;
    std::memcpy(&ArgHi, XHi, sizeof ArgHi);
    std::memcpy(&ArgLo, XLo, sizeof ArgLo);
    ExpLanes(ArgHi, ArgLo, ResultHi, ResultLo);
    std::memcpy(Hi, &ResultHi, sizeof ResultHi);
    std::memcpy(Lo, &ResultLo, sizeof ResultLo);
}

__attribute__((always_inline)) inline void Batch(int Count, const double* XHi, const double* XLo, double* Hi,
                                                 double* Lo) {
    int First = 0;
    for (; First + LaneCount <= Count; First += LaneCount) Group(XHi + First, XLo + First, Hi + First, Lo + First);
    if (First == Count) return;
    // A last partial group is padded with zeros, whose exponential raises no flag.
    double TailHi[LaneCount] = {0, 0, 0, 0}, TailLo[LaneCount] = {0, 0, 0, 0};
    double OutHi[LaneCount], OutLo[LaneCount];
    const int Used = Count - First;
    std::memcpy(TailHi, XHi + First, Used * sizeof(double));
    std::memcpy(TailLo, XLo + First, Used * sizeof(double));
    Group(TailHi, TailLo, OutHi, OutLo);
    std::memcpy(Hi + First, OutHi, Used * sizeof(double));
    std::memcpy(Lo + First, OutLo, Used * sizeof(double));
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
    static const bool Avx2 = __builtin_cpu_supports("avx2");
    if (Avx2) {
        elementary_detail::BatchOnAvx2(Count, XHi, XLo, Hi, Lo);
    } else {
        elementary_detail::BatchOnBaseline(Count, XHi, XLo, Hi, Lo);
    }
}

}  // namespace parvelin
