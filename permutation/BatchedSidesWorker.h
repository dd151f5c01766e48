// The permutation worker of sides that give one statistic per order and take
// several orders (as many as their Batch()) in one pass over their stored
// matrices.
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
    int Batch() const override { return Of.Batch(); }
    std::vector<std::vector<Real>> BatchStatistics(const std::vector<RowOrder>& Orders) override {
        std::vector<std::vector<Real>> Values;
        for (const Real V : Of.Statistics(Orders)) Values.push_back({V});
        return Values;
    }

private:
    const Sides& Of;
};

}  // namespace parvelin
