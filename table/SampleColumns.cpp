/*
 * Copies evenly spaced table columns into a matrix: First 2, Count 3 and Step 3 take 2, 5, 8.
 */
#include "table/SampleColumns.h"

namespace parvelin {

SampleMatrix TableColumns(const SampleTable& Table, int First, int Count, int Step) {
    SampleMatrix M(Table.Rows, Count);
    for (int I = 1; I <= Table.Rows; ++I)
        for (int K = 1; K <= Count; ++K) M(I, K) = Table.At(I, First + (K - 1) * Step);
    return M;
}

}  // namespace parvelin
