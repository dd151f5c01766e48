#include "core/MappedBlock.h"

#include <sys/mman.h>

#include <new>

namespace parvelin {

void MappedBlock::Hold(std::size_t Bytes) {
    if (Bytes <= Size && Bytes >= Size / 4) return;
    Release();
    if (Bytes == 0) return;
    void* Memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Memory == MAP_FAILED) throw std::bad_alloc();
    madvise(Memory, Bytes, MADV_HUGEPAGE);
    Data = Memory;
    Size = Bytes;
}

void MappedBlock::Release() {
    if (Data != nullptr) munmap(Data, Size);
    Data = nullptr;
    Size = 0;
}

}  // namespace parvelin
