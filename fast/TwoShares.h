// The fast loops cut every piece of work into the same two shares, whatever
// the number of threads that run them: sums kept per share are combined in
// share order, so the bits never depend on the threads. The shares run on
// the engine's worker pool; with one thread, one after the other.
#pragma once

#include <functional>

#include "core/WorkerPool.h"

namespace parvelin::fast {

class TwoShares {
public:
    explicit TwoShares(WorkerPool& Pool) : Pool(Pool) {}

    // Runs Work(0) and Work(1) and returns when both have finished; floating-
    // point flags and exceptions surface as if both had run on this thread.
    void Run(const std::function<void(int Share)>& Work) { Pool.Run(2, Work); }

    // Whether the shares run one after the other on the calling thread: work
    // that both shares repeat is then better done once, in one pass.
    bool OneThread() const { return Pool.Threads() == 1; }

    // Splits rows 1..N into two interleaved shares (odd and even rows), which
    // balances triangular loops where early rows cost more than late ones.
    template <typename RowWork>
    void ForEachRow(int N, RowWork&& Work) {
        Run([&](int Share) {
            for (int I = 1 + Share; I <= N; I += 2) Work(I);
        });
    }

private:
    WorkerPool& Pool;
};

}  // namespace parvelin::fast
