#include "fast/WorkMatrices.h"

#include <sys/mman.h>

#include <new>

namespace parvelin::fast {

DistMatrix& WorkMatrix(int Slot) {
    static DistMatrix* Matrices[WorkMatrixCount] = {};
    DistMatrix*& Matrix = Matrices[Slot];
    if (Matrix == nullptr) {
        void* Memory = mmap(nullptr, sizeof(DistMatrix), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Memory == MAP_FAILED) throw std::bad_alloc();
        madvise(Memory, sizeof(DistMatrix), MADV_HUGEPAGE);
        Matrix = static_cast<DistMatrix*>(Memory);
    }
    return *Matrix;
}

}  // namespace parvelin::fast
