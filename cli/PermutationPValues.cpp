/*
 * Turns a permutation request into p-values in a report. The distance measures are tested first,
 * then the similarity measures, either at the given scales or with a fit repeated in every
 * permutation. Both tests take the same permutation count, seed and pool. A test gives its
 * p-values by position, so the list of names built for a measure has to keep the order in which
 * the test reports them.
 */
#include "cli/PermutationPValues.h"

#include <chrono>
#include <string>
#include <vector>

#include "run/FittedPermutations.h"
#include "run/Quantity.h"
#include "permutation/CentredTest.h"

namespace parvelin {
namespace {

// A real sample has one quantity per measure, a complex one three: total, real part, imaginary
// part. The first entry also labels the progress of the test.
std::vector<Quantity> Named(bool Complex, Quantity Real, Quantity Tot, Quantity Re, Quantity Im) {
    if (!Complex) return {Real};
    return {Tot, Re, Im};
}

// Names and p-values are matched by index alone: Test.PValues needs at least as many entries as
// Names, in the same order.
void AddPValues(const std::vector<Quantity>& Names, const PermutationTest& Test, Report& Out) {
    for (std::size_t K = 0; K < Names.size(); ++K) Out.PValues.push_back({QuantityName(Names[K]), Test.PValues[K]});
}

// The centred matrices live only while their test runs, so the distance
// matrices are given back before the similarity matrices are formed.
PermutationTest CentredTest(const CentredSides& Sides, const PermutationRequest& Request, CommandWatch& Watch,
                            WorkerPool& Pool, Quantity What) {
    return TestCentredSides(Sides, Request.Permutations, Request.Seed, Watch.Permutations(QuantityName(What)), Pool);
}

}  // namespace

// The cast keeps the low 32 bits of the milliseconds since the epoch, so the seeds come round
// again after 2^32 ms, about 49.7 days.
std::uint32_t ClockSeed() {
    const auto Now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Now).count());
}

void AddPermutationTests(const PermutationRequest& Request, const RunSample& Sample, CommandWatch& Watch,
                         WorkerPool& Pool, Report& Out) {
    Out.About.push_back({"permutations", std::to_string(Request.Permutations)});
    Out.About.push_back({"permutationSeed", std::to_string(Request.Seed)});
    const bool Complex = Sample.Complex;
    // For a real sample only the Re view is passed on below; Im is then a view of a part that no
    // test here takes.
    const ComplexView X{Complex ? Sample.XRe.View() : Sample.X.View(), Sample.XIm.View()};
    const ComplexView Y{Complex ? Sample.YRe.View() : Sample.Y.View(), Sample.YIm.View()};
    const std::vector<Quantity> Distance =
        Named(Complex, Quantity::DistCorr, Quantity::DistCohTot, Quantity::DistCohRe, Quantity::DistCohIm);
    const std::vector<Quantity> Similarity =
        Named(Complex, Quantity::SimCorr, Quantity::SimCohTot, Quantity::SimCohRe, Quantity::SimCohIm);
    if (Request.Distance) {
        const PermutationTest Test =
            Complex ? CentredTest(CentredSides::Distance(X, Y), Request, Watch, Pool, Distance[0])
                    : CentredTest(CentredSides::Distance(X.Re, Y.Re), Request, Watch, Pool, Distance[0]);
        AddPValues(Distance, Test, Out);
    }
    if (!Request.Similarity) return;
    if (Request.Fit) {
        const FitSample Fitted = Complex ? ComplexFitSample(X, Y) : RealFitSample(X.Re, Y.Re);
        AddPValues(Similarity,
                   TestFittedPermutations(Fitted, Request.Alpha, FitOptions(), Request.Path, Request.Permutations,
                                          Request.Seed, Watch.Permutations(QuantityName(Similarity[0])), Pool),
                   Out);
        return;
    }
    const Real A = Request.Alpha, SX = Request.SX, SY = Request.SY;
    const PermutationTest Test =
        Complex ? CentredTest(CentredSides::Similarity(X, Y, A, SX, SY), Request, Watch, Pool, Similarity[0])
                : CentredTest(CentredSides::Similarity(X.Re, Y.Re, A, SX, SY), Request, Watch, Pool, Similarity[0]);
    AddPValues(Similarity, Test, Out);
}

}  // namespace parvelin
