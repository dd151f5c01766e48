#include "permutation/PermutationRun.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace parvelin {
namespace {

// What the threads of one test share.
class SharedRun {
public:
    SharedRun(int N, std::int64_t Permutations, std::uint64_t Seed, const std::vector<Real>& Observed,
              const std::atomic<bool>* Cancel)
        : N(N), Permutations(Permutations), Seed(Seed), Observed(Observed), Cancel(Cancel) {}

    // Takes batches of permutations until none is left or the run stops;
    // AfterEach runs after every batch this thread finishes. The counts of
    // this thread's permutations are added to Counts.
    template <typename Callback>
    void Work(PermutationWorker& Worker, std::vector<std::int64_t>& Counts, Callback AfterEach) {
        const int Batch = std::max(Worker.Batch(), 1);
        std::vector<RowOrder> Orders;
        for (;;) {
            if (Stopped()) return;
            const std::int64_t First = Next.fetch_add(Batch) + 1;
            if (First > Permutations) return;
            Orders.resize(static_cast<std::size_t>(std::min<std::int64_t>(Batch, Permutations - First + 1)));
            for (std::size_t K = 0; K < Orders.size(); ++K)
                DrawPermutation(Seed, First + static_cast<std::int64_t>(K), N, Orders[K]);
            for (const std::vector<Real>& Permuted : Worker.BatchStatistics(Orders))
                for (std::size_t K = 0; K < Observed.size(); ++K)
                    if (Permuted[K] >= Observed[K]) ++Counts[K];
            Finished.fetch_add(static_cast<std::int64_t>(Orders.size()));
            AfterEach();
        }
    }

    bool Stopped() const { return Failed.load() || (Cancel != nullptr && Cancel->load()); }
    void Fail() { Failed.store(true); }
    std::int64_t Done() const { return Finished.load(); }

private:
    const int N;
    const std::int64_t Permutations;
    const std::uint64_t Seed;
    const std::vector<Real>& Observed;
    const std::atomic<bool>* Cancel;
    std::atomic<std::int64_t> Next{0};
    std::atomic<std::int64_t> Finished{0};
    std::atomic<bool> Failed{false};
};

// A helper thread's share: its worker, its counts and the error that ended it.
struct HelperShare {
    std::unique_ptr<PermutationWorker> Worker;
    std::vector<std::int64_t> Counts;
    std::exception_ptr Error;
    std::thread Thread;
};

}  // namespace

PermutationTest RunPermutations(int N, std::int64_t Permutations, std::uint64_t Seed,
                                const std::function<std::unique_ptr<PermutationWorker>()>& MakeWorker,
                                const PermutationControls& Controls) {
    PermutationTest Test;
    Test.Permutations = Permutations;
    Test.Seed = Seed;
    std::unique_ptr<PermutationWorker> Own = MakeWorker();
    Test.Observed = Own->Statistics(IdentityOrder(N));
    const std::size_t Measures = Test.Observed.size();

    SharedRun Run(N, Permutations, Seed, Test.Observed, Controls.Cancel);
    std::vector<HelperShare> Helpers(static_cast<std::size_t>(std::max(Controls.Threads, 1) - 1));
    for (HelperShare& Helper : Helpers) {
        Helper.Worker = MakeWorker();
        Helper.Counts.assign(Measures, 0);
    }
    for (HelperShare& Helper : Helpers) {
        Helper.Thread = std::thread([&Run, &Helper] {
            try {
                Run.Work(*Helper.Worker, Helper.Counts, [] {});
            } catch (...) {
                Helper.Error = std::current_exception();
                Run.Fail();
            }
        });
    }
    std::vector<std::int64_t> Counts(Measures, 0);
    std::exception_ptr Error;
    try {
        Run.Work(*Own, Counts, [&] {
            if (Controls.Progress) Controls.Progress({Run.Done(), Permutations, 0});
        });
    } catch (...) {
        Error = std::current_exception();
        Run.Fail();
    }
    for (HelperShare& Helper : Helpers) {
        Helper.Thread.join();
        if (!Error) Error = Helper.Error;
        for (std::size_t K = 0; K < Measures; ++K) Counts[K] += Helper.Counts[K];
    }
    if (Error) std::rethrow_exception(Error);
    if (Run.Done() < Permutations) throw PermutationsCancelled();
    for (std::size_t K = 0; K < Measures; ++K)
        Test.PValues.push_back(static_cast<Real>(1 + Counts[K]) / static_cast<Real>(1 + Permutations));
    Test.AtLeastObserved = Counts;
    return Test;
}

}  // namespace parvelin
