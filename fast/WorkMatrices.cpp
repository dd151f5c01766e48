/*
 * Maps each work matrix on its first use and keeps its address, so later calls just lay the same
 * storage out for another N.
 */
#include "fast/WorkMatrices.h"

#include <sys/mman.h>

#include <new>

namespace parvelin::fast {

void* ReserveWorkStorage(size_t Bytes) {
    void* Memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Memory == MAP_FAILED) throw std::bad_alloc();
    madvise(Memory, Bytes, MADV_HUGEPAGE);
    return Memory;
}

namespace {

// Full size whatever the first N is, so a later, larger N up to MaxN fits without remapping.
constexpr size_t MatrixBytes = sizeof(Real) * MaxN * MaxN;
Real* Matrices[WorkMatrixCount] = {};

}  // namespace

PackedMatrix WorkMatrix(int Slot, int N) {
    Real*& Matrix = Matrices[Slot];
    if (Matrix == nullptr) Matrix = static_cast<Real*>(ReserveWorkStorage(MatrixBytes));
    return PackedMatrix(Matrix, N);
}

PackedPairMatrix WorkPairMatrix(int Slot, int N) {
    static_assert(sizeof(RealPair) == sizeof(Real), "a pair takes the place of an extended value");
    return PackedPairMatrix(reinterpret_cast<RealPair*>(WorkMatrix(Slot, N).Entries()), N);
}

void ReleaseWorkMatrix(int Slot) {
    // A slot that was never used has no mapping to give back.
    if (Matrices[Slot] != nullptr) madvise(Matrices[Slot], MatrixBytes, MADV_DONTNEED);
}

}  // namespace parvelin::fast
