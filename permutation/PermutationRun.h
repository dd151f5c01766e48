// A permutation test: K random orders of Y's rows against X, each statistic
// of the permuted sample counted when it reaches the observed one, the work
// shared by the threads of a worker pool, one worker per thread. The counts
// depend on the seed alone, never on the number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Cancelled.h"
#include "core/WorkerPool.h"
#include "core/uVecMat.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

// The most permutations a test takes.
constexpr std::int64_t MaxPermutations = 1000000;

// Computes the statistics of one permuted sample. A test makes one worker
// per thread of its pool, and a worker serves one thread at a time, so it may
// keep scratch storage and an engine of its own.
class PermutationWorker {
public:
    virtual ~PermutationWorker() = default;
    // The statistics of X against Y's rows in the order Rows, always as
    // many and in the same order.
    virtual std::vector<Real> Statistics(const RowOrder& Rows) = 0;

    // How many orders the worker takes at once, and their statistics, each
    // as Statistics gives it alone: a worker that reads large matrices
    // shares one pass over them between several orders.
    virtual int Batch() const { return 1; }
    virtual std::vector<std::vector<Real>> BatchStatistics(const std::vector<RowOrder>& Orders) {
        std::vector<std::vector<Real>> Values;
        for (const RowOrder& Rows : Orders) Values.push_back(Statistics(Rows));
        return Values;
    }
};

struct PermutationProgress {
    std::int64_t Done = 0;         // permutations finished
    std::int64_t Total = 0;        // permutations of the test
    std::int64_t Evaluations = 0;  // scale-fit evaluations so far, for a fitted test
};

// How the permutations of one test are shared among the processes of a job
// (MPI ranks, say). Each process computes the permutations of its range and
// counts them; the counts of all are added up. Since every permutation's
// order comes from (seed, k) alone, the totals are those of one process.
class PermutationShares {
public:
    virtual ~PermutationShares() = default;
    // The permutations First..Last of 1..Permutations that this process
    // computes; First > Last when it has none.
    struct Range {
        std::int64_t First = 1;
        std::int64_t Last = 0;
    };
    virtual Range Take(std::int64_t Permutations) = 0;
    // The counts of every process added up, known to every process.
    virtual std::vector<std::int64_t> Total(const std::vector<std::int64_t>& Counts) = 0;
    // The seed of the first process, so that a seed drawn from each
    // process's clock is one seed for the whole job.
    virtual std::uint32_t Agreed(std::uint32_t Seed) = 0;
};

struct PermutationControls {
    // Set from any thread to stop the test; read between permutations.
    const std::atomic<bool>* Cancel = nullptr;
    // Called on the calling thread after each of its batches of permutations
    // and, while it waits for the other threads, a few times a second; may be
    // empty.
    std::function<void(const PermutationProgress&)> Progress;
    // None: this process computes every permutation. The progress then
    // counts this process's share.
    PermutationShares* Shares = nullptr;
};

struct PermutationTest {
    std::int64_t Permutations = 0;
    std::uint64_t Seed = 0;
    std::vector<Real> Observed;  // the statistics of the identity order
    std::vector<std::int64_t> AtLeastObserved;  // #{permuted ≥ observed}, per statistic
    std::vector<Real> PValues;   // (1 + AtLeastObserved) / (1 + Permutations), per statistic
};

// Runs the test on a sample of N rows with Permutations orders (1 to
// MaxPermutations) drawn from Seed, on the threads of Pool. MakeWorker is
// called once per thread of the pool, on the calling thread; the observed
// statistics come from the first worker with the identity order. An error of
// any worker (a FloatError, a cancelled fit) is rethrown here once every
// thread has stopped.
PermutationTest RunPermutations(int N, std::int64_t Permutations, std::uint64_t Seed,
                                const std::function<std::unique_ptr<PermutationWorker>()>& MakeWorker,
                                const PermutationControls& Controls, WorkerPool& Pool);

}  // namespace parvelin
