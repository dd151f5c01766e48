// Work storage mapped from the system for the N×N matrices of the statistics,
// backed by huge pages where the system allows it, so that a 64 MB matrix
// does not pay a page fault per 4 KB on its first use. Its pages are
// committed only when written. Blocks below a huge page come from the heap,
// aligned to a cache line.
#pragma once

#include <cstddef>
#include <utility>

namespace parvelin {

class MappedBlock {
public:
    MappedBlock() = default;
    ~MappedBlock() { Release(); }
    MappedBlock(const MappedBlock&) = delete;
    MappedBlock& operator=(const MappedBlock&) = delete;
    MappedBlock(MappedBlock&& Other) noexcept : Data(Other.Data), Size(Other.Size) {
        Other.Data = nullptr;
        Other.Size = 0;
    }
    MappedBlock& operator=(MappedBlock&& Other) noexcept {
        std::swap(Data, Other.Data);
        std::swap(Size, Other.Size);
        return *this;
    }

    // At least Bytes of storage, whose contents are then undefined. The block
    // grows when more is asked for, and is mapped anew at the size asked for
    // when that is less than a quarter of what it holds, so that a small
    // sample after a large one gives the memory back.
    void Hold(std::size_t Bytes);

    // Gives the storage back to the system.
    void Release();

    // The storage held, null when none.
    void* Start() const { return Data; }

private:
    void* Data = nullptr;
    std::size_t Size = 0;
};

}  // namespace parvelin
