// The permutation worker of sides that give one statistic per order and take
// several orders in one pass over their stored matrices.
#pragma once

#include <vector>

#include "permutation/PermutationRun.h"

namespace parvelin {

template <typename Sides>
class BatchedSidesWorker : public PermutationWorker {
public:
    explicit BatchedSidesWorker(const Sides& Of) : Of(Of) {}
    std::vector<Real> Statistics(const RowOrder& Rows) override {
        return {Of.Statistics(std::vector<RowOrder>{Rows}).front()};
    }
    // Eight orders share each row of the matrices read.
    int Batch() const override { return 8; }
    std::vector<std::vector<Real>> BatchStatistics(const std::vector<RowOrder>& Orders) override {
        std::vector<std::vector<Real>> Values;
        for (const Real V : Of.Statistics(Orders)) Values.push_back({V});
        return Values;
    }

private:
    const Sides& Of;
};

}  // namespace parvelin
