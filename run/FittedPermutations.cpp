/*
 * Runs a permutation test in which each permutation of Y's rows gets a scale fit of its own.
 * RunPermutations obtains its workers from MakeWorker, and each worker owns an engine and buffers
 * for the permuted Y. The fits and the test share one cancel flag, and a common counter gathers
 * the fits' evaluations for the progress reports.
 */
#include "run/FittedPermutations.h"

#include <atomic>
#include <memory>

namespace parvelin {
namespace {

// Rows of View in the order Rows, into Copy.
void Reorder(const SampleView& View, const RowOrder& Rows, SampleMatrix& Copy) {
    // Reallocates only when the shape differs, so later permutations reuse the buffer.
    if (Copy.N() != View.N || Copy.P() != View.P) Copy = SampleMatrix(View.N, View.P);
    for (int I = 1; I <= View.N; ++I)
        for (int K = 1; K <= View.P; ++K) Copy(I, K) = View(Rows[I], K);
}

class FittedWorker : public PermutationWorker {
public:
    FittedWorker(const FitSample& Sample, Real Alpha, FitOptions Fit, StatisticsPath Path, WorkerPool& Pool)
        : Sample(Sample), Alpha(Alpha), Fit(std::move(Fit)), E(Path, Pool) {}

    std::vector<Real> Statistics(const RowOrder& Rows) override {
        // X is left as it is; only Y is pointed at the reordered rows. The view is taken after
        // Reorder, which may replace the matrix.
        FitSample Permuted = Sample;
        Reorder(Sample.Y.Re, Rows, YRe);
        Permuted.Y.Re = YRe.View();
        if (Sample.Complex) {
            // The same row order as for the real part keeps each complex observation whole.
            Reorder(Sample.Y.Im, Rows, YIm);
            Permuted.Y.Im = YIm.View();
        }
        const ScaleFitSummary Summary = FitScales(E, Permuted, Alpha, Fit);
        if (!Sample.Complex) return {-Summary.R()};
        const CoherenceResult C = E.SimCoh(Permuted.X, Permuted.Y, Alpha, Summary.SX, Summary.SY);
        return {-Summary.R(), C.Re, C.Im};
    }

private:
    // Held by reference, so the sample must outlive the worker.
    const FitSample& Sample;
    Real Alpha;
    FitOptions Fit;
    Engine E;
    SampleMatrix YRe, YIm;
};

}  // namespace

PermutationTest TestFittedPermutations(const FitSample& Sample, Real Alpha, const FitOptions& Fit,
                                       StatisticsPath Path, std::int64_t Permutations, std::uint64_t Seed,
                                       const PermutationControls& Controls, WorkerPool& Pool) {
    // Atomic because fits on several threads add to it; the progress receivers below refer to this
    // local.
    std::atomic<std::int64_t> Evaluations{0};
    FitOptions Counted = Fit;
    Counted.Cancel = Controls.Cancel;
    Counted.Progress = [&Evaluations](const FitProgress&) { Evaluations.fetch_add(1); };
    PermutationControls Counting = Controls;
    // Wrapped only when the caller has a receiver, since the wrapper calls it unconditionally.
    if (Controls.Progress)
        Counting.Progress = [&](const PermutationProgress& Now) {
            PermutationProgress WithFits = Now;
            WithFits.Evaluations = Evaluations.load();
            Controls.Progress(WithFits);
        };
    const auto MakeWorker = [&]() -> std::unique_ptr<PermutationWorker> {
        return std::make_unique<FittedWorker>(Sample, Alpha, Counted, Path, Pool);
    };
    return RunPermutations(Sample.X.N(), Permutations, Seed, MakeWorker, Counting, Pool);
}

}  // namespace parvelin
