#include "core/MappedBlock.h"

#include <sys/mman.h>

#include <new>

namespace parvelin {

namespace {

// Below a huge page, mapping costs more than it saves: a study's small
// samples would map and unmap their blocks thousands of times a second.
constexpr std::size_t SmallestMapped = std::size_t{1} << 21;
constexpr std::align_val_t Alignment{64};

}  // namespace

void MappedBlock::Hold(std::size_t Bytes) {
    if (Bytes <= Size && Bytes >= Size / 4) return;
    Release();
    if (Bytes == 0) return;
    if (Bytes < SmallestMapped) {
        Data = ::operator new(Bytes, Alignment);
        Size = Bytes;
        return;
    }
    void* Memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Memory == MAP_FAILED) throw std::bad_alloc();
    madvise(Memory, Bytes, MADV_HUGEPAGE);
    Data = Memory;
    Size = Bytes;
}

void MappedBlock::Release() {
    if (Data != nullptr && Size < SmallestMapped) ::operator delete(Data, Alignment);
    if (Data != nullptr && Size >= SmallestMapped) munmap(Data, Size);
    Data = nullptr;
    Size = 0;
}

}  // namespace parvelin
