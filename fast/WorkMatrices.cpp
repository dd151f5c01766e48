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

PackedMatrix WorkMatrix(int Slot, int N) {
    static Real* Matrices[WorkMatrixCount] = {};
    Real*& Matrix = Matrices[Slot];
    if (Matrix == nullptr) Matrix = static_cast<Real*>(ReserveWorkStorage(sizeof(Real) * MaxN * MaxN));
    return PackedMatrix(Matrix, N);
}

}  // namespace parvelin::fast
