// Rows of numbers collected while a table is read, in blocks: growing never
// copies what was stored, and handing the rows over as one vector gives each
// block back as soon as it is copied, so the table is never held twice.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

class RowStore {
public:
    explicit RowStore(std::size_t Width);

    void Add(const Real* Row);
    std::size_t Rows() const { return Count; }

    // Every row, row-major; the store is empty afterwards.
    std::vector<Real> Take();

private:
    struct Block {
        std::unique_ptr<Real[]> Values;
        std::size_t Rows = 0;  // room for
        std::size_t Used = 0;
    };

    std::size_t Width;
    std::vector<Block> Blocks;
    std::size_t Count = 0;
};

}  // namespace parvelin
