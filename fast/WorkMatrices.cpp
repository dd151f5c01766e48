#include "fast/WorkMatrices.h"

#include <sys/mman.h>

#include <new>

namespace parvelin::fast {

PackedMatrix WorkMatrix(int Slot, int N) {
    static Real* Matrices[WorkMatrixCount] = {};
    Real*& Matrix = Matrices[Slot];
    if (Matrix == nullptr) {
        const size_t Bytes = sizeof(Real) * MaxN * MaxN;
        void* Memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Memory == MAP_FAILED) throw std::bad_alloc();
        madvise(Memory, Bytes, MADV_HUGEPAGE);
        Matrix = static_cast<Real*>(Memory);
    }
    return PackedMatrix(Matrix, N);
}

}  // namespace parvelin::fast
