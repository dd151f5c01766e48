// The exponential on four lanes at once, for the batches that take many
// arguments (core/ExpBatch.cpp, stats/KernelBatch.cpp). Only for inclusion in
// a file that compiles these functions into builds of its own for each
// instruction set: every function here is inlined into them, so no vector
// crosses a call.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/ExpDoubleDouble.h"

namespace parvelin::elementary_detail {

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

// Group(XHi, XLo, Hi, Lo) on the lanes of entries 0..Count−1, LaneCount at a
// time. A last partial group is padded with zeros, whose exponential raises
// no flag.
template <typename GroupOf>
__attribute__((always_inline)) inline void InGroups(int Count, const double* XHi, const double* XLo, double* Hi,
                                                    double* Lo, GroupOf&& Group) {
    const auto Run = [&Group](const double* ArgHi, const double* ArgLo, double* OutHi, double* OutLo)
                         __attribute__((always_inline)) {
                             Lanes InHi, InLo, ResultHi, ResultLo;
                             std::memcpy(&InHi, ArgHi, sizeof InHi);
                             std::memcpy(&InLo, ArgLo, sizeof InLo);
                             Group(InHi, InLo, ResultHi, ResultLo);
                             std::memcpy(OutHi, &ResultHi, sizeof ResultHi);
                             std::memcpy(OutLo, &ResultLo, sizeof ResultLo);
                         };
    int First = 0;
    for (; First + LaneCount <= Count; First += LaneCount) Run(XHi + First, XLo + First, Hi + First, Lo + First);
    if (First >= Count) return;
    double TailHi[LaneCount] = {}, TailLo[LaneCount] = {};
    double OutHi[LaneCount], OutLo[LaneCount];
    const int Used = Count - First;
    std::memcpy(TailHi, XHi + First, Used * sizeof(double));
    std::memcpy(TailLo, XLo + First, Used * sizeof(double));
    Run(TailHi, TailLo, OutHi, OutLo);
    std::memcpy(Hi + First, OutHi, Used * sizeof(double));
    std::memcpy(Lo + First, OutLo, Used * sizeof(double));
}

}  // namespace parvelin::elementary_detail
