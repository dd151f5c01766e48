#include "table/RowStore.h"

#include <algorithm>

namespace parvelin {
namespace {

// Blocks start small, for the many small tables, and double up to a size
// that the allocator maps on its own (and returns to the system when freed).
constexpr std::size_t FirstBlockReals = 256;
constexpr std::size_t LargestBlockReals = std::size_t(1) << 16;

}  // namespace

RowStore::RowStore(std::size_t RowWidth) : Width(RowWidth) {}

void RowStore::Add(const Real* Row) {
    if (Blocks.empty() || Blocks.back().Used == Blocks.back().Rows) {
        const std::size_t RowReals = std::max<std::size_t>(1, Width);
        const std::size_t Reals =
            Blocks.empty() ? FirstBlockReals : std::min(2 * Blocks.back().Rows * RowReals, LargestBlockReals);
        Block Next;
        Next.Rows = std::max<std::size_t>(1, Reals / RowReals);
        Next.Values.reset(new Real[Next.Rows * Width]);
        Blocks.push_back(std::move(Next));
    }
    Block& Last = Blocks.back();
    std::copy(Row, Row + Width, Last.Values.get() + Last.Used * Width);
    ++Last.Used;
    ++Count;
}

std::vector<Real> RowStore::Take() {
    std::vector<Real> All;
    All.reserve(Count * Width);
    for (Block& B : Blocks) {
        All.insert(All.end(), B.Values.get(), B.Values.get() + B.Used * Width);
        B.Values.reset();
    }
    Blocks.clear();
    Count = 0;
    return All;
}

}  // namespace parvelin
