#include "table/RowStore.h"

#include <algorithm>

namespace parvelin {
namespace {

// Large enough that the allocator maps each block on its own (and returns
// it to the system when freed), small enough to waste little.
constexpr std::size_t BlockReals = std::size_t(1) << 16;

}  // namespace

RowStore::RowStore(std::size_t RowWidth) : Width(RowWidth), RowsPerBlock(std::max<std::size_t>(1, BlockReals / std::max<std::size_t>(1, RowWidth))) {}

void RowStore::Add(const Real* Row) {
    const std::size_t InBlock = Count % RowsPerBlock;
    if (InBlock == 0) Blocks.emplace_back(new Real[RowsPerBlock * Width]);
    std::copy(Row, Row + Width, Blocks.back().get() + InBlock * Width);
    ++Count;
}

std::vector<Real> RowStore::Take() {
    std::vector<Real> All;
    All.reserve(Count * Width);
    std::size_t Left = Count;
    for (std::unique_ptr<Real[]>& Block : Blocks) {
        const std::size_t Rows = std::min(Left, RowsPerBlock);
        All.insert(All.end(), Block.get(), Block.get() + Rows * Width);
        Block.reset();
        Left -= Rows;
    }
    Blocks.clear();
    Count = 0;
    return All;
}

}  // namespace parvelin
