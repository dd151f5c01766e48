/*
 * Runs a permutation test by letting the pool's threads claim batches of permutation indices from
 * one atomic counter. The calling thread first makes the workers and the observed statistics,
 * which the threads then only read. Each thread counts into its own Share, so the counting needs
 * no lock. Once the pool has returned, the counts are summed, an error or an early stop leaves by
 * exception, and only a complete run gets p-values.
 */
#include "permutation/PermutationRun.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace parvelin {
namespace {

// What the threads of one test share.
class SharedRun {
public:
    SharedRun(int N, PermutationShares::Range Share, std::uint64_t Seed, const std::vector<Real>& Observed,
              const std::atomic<bool>* Cancel)
        : Last(Share.Last), Seed(Seed), Observed(Observed), Cancel(Cancel), Shuffles(N), Next(Share.First - 1) {}

    // Takes batches of permutations until none is left or the run stops;
    // AfterEach runs after every batch this thread finishes. The counts of
    // this thread's permutations are added to Counts.
    template <typename Callback>
    void Work(PermutationWorker& Worker, std::vector<std::int64_t>& Counts, Callback AfterEach) {
        const int Batch = std::max(Worker.Batch(), 1);
        std::vector<RowOrder> Orders;
        for (;;) {
            if (Stopped()) return;
            // Each claim is a disjoint block of indices. For the range 1..20 and batches of 8 the
            // blocks start at 1, 9 and 17, the last cut to 4 orders; a claim starting at 25 ends
            // its thread.
            const std::int64_t First = Next.fetch_add(Batch) + 1;
            if (First > Last) return;
            Orders.resize(static_cast<std::size_t>(std::min<std::int64_t>(Batch, Last - First + 1)));
            for (std::size_t K = 0; K < Orders.size(); ++K)
                Shuffles.Draw(Seed, First + static_cast<std::int64_t>(K), Orders[K]);
            for (const std::vector<Real>& Permuted : Worker.BatchStatistics(Orders))
                for (std::size_t K = 0; K < Observed.size(); ++K)
                    if (Permuted[K] >= Observed[K]) ++Counts[K];
            // Added only after the whole batch is counted, so a batch whose worker throws never
            // shows up in Done().
            Finished.fetch_add(static_cast<std::int64_t>(Orders.size()));
            AfterEach();
        }
    }

    // Read between batches only: a batch already begun runs to its end.
    bool Stopped() const { return Failed.load() || (Cancel != nullptr && Cancel->load()); }
    void Fail() { Failed.store(true); }
    std::int64_t Done() const { return Finished.load(); }

private:
    const std::int64_t Last;
    const std::uint64_t Seed;
    const std::vector<Real>& Observed;
    const std::atomic<bool>* Cancel;
    const RowShuffles Shuffles;
    std::atomic<std::int64_t> Next;
    std::atomic<std::int64_t> Finished{0};
    std::atomic<bool> Failed{false};
};

// A thread's share: its worker, its counts and the error that ended it.
struct Share {
    std::unique_ptr<PermutationWorker> Worker;
    std::vector<std::int64_t> Counts;
    std::exception_ptr Error;
};

}  // namespace

PermutationTest RunPermutations(int N, std::int64_t Permutations, std::uint64_t Seed,
                                const std::function<std::unique_ptr<PermutationWorker>()>& MakeWorker,
                                const PermutationControls& Controls, WorkerPool& Pool) {
    PermutationTest Test;
    Test.Permutations = Permutations;
    Test.Seed = Seed;
    std::vector<Share> Shares(static_cast<std::size_t>(Pool.Threads()));
    // The first worker comes ahead of the rest because its observed statistics tell how many
    // counters each Share needs.
    Shares[0].Worker = MakeWorker();
    Test.Observed = Shares[0].Worker->Statistics(IdentityOrder(N));
    const std::size_t Measures = Test.Observed.size();
    for (Share& S : Shares) {
        if (!S.Worker) S.Worker = MakeWorker();
        S.Counts.assign(Measures, 0);
    }

    PermutationShares::Range Mine{1, Permutations};
    if (Controls.Shares) Mine = Controls.Shares->Take(Permutations);
    // An empty range gives 0, so a process without permutations passes the completeness check
    // below and still joins in Total.
    const std::int64_t Own = std::max<std::int64_t>(Mine.Last - Mine.First + 1, 0);
    SharedRun Run(N, Mine, Seed, Test.Observed, Controls.Cancel);
    const std::thread::id Caller = std::this_thread::get_id();
    std::exception_ptr ProgressError;
    const auto Report = [&] {
        if (!Controls.Progress || ProgressError || Own == 0) return;
        try {
            Controls.Progress({Run.Done(), Own, 0});
        } catch (...) {
            // Kept rather than thrown through the pool; Fail makes the threads stop at their next
            // batch, and Progress is not called again.
            ProgressError = std::current_exception();
            Run.Fail();
        }
    };
    Pool.Run(
        static_cast<int>(Shares.size()),
        [&](int Index) {
            Share& S = Shares[static_cast<std::size_t>(Index)];
            const bool OnCaller = std::this_thread::get_id() == Caller;
            try {
                Run.Work(*S.Worker, S.Counts, [&] {
                    if (OnCaller) Report();
                });
            } catch (...) {
                S.Error = std::current_exception();
                Run.Fail();
            }
        },
        Report);
    std::vector<std::int64_t> Counts(Measures, 0);
    std::exception_ptr Error = ProgressError;
    for (const Share& S : Shares) {
        // An error from Progress comes first, then that of the lowest-numbered Share.
        if (!Error) Error = S.Error;
        for (std::size_t K = 0; K < Measures; ++K) Counts[K] += S.Counts[K];
    }
    if (Error) std::rethrow_exception(Error);
    // Tests the finished count, not the flag: a cancel that arrives after the last batch does not
    // discard a complete test.
    if (Run.Done() < Own) throw Cancelled();
    if (Controls.Shares) Counts = Controls.Shares->Total(Counts);
    // Divides by the permutations of the whole test, not this process's share, to match the
    // totals. With 999 permutations and 49 counted, the p-value is 50/1000 = 0.05; with none
    // counted it is 0.001, never 0.
    for (std::size_t K = 0; K < Measures; ++K)
        Test.PValues.push_back(static_cast<Real>(1 + Counts[K]) / static_cast<Real>(1 + Permutations));
    Test.AtLeastObserved = Counts;
    return Test;
}

}  // namespace parvelin
