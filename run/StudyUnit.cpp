#include "run/StudyUnit.h"

#include "run/FittedPermutations.h"
#include "run/NumberText.h"
#include "run/Run.h"
#include "run/UnitSeed.h"
#include "permutation/CentredPermutations.h"

namespace parvelin {
namespace {

// A complex map's factor: the run's initial Re and Im.
Real InitialInput(Quantity Input) { return StrToReal(RunInputs().Text(Input), ".", ""); }


// The measure's value and its p-value; a complex sample is tested by its
// total coherence, the first statistic of its test.
class UnitMeasures {
public:
    UnitMeasures(const StudyRequest& Request, const RunSample& Sample, Engine& E, std::uint32_t Seed,
                 const std::atomic<bool>* Cancel)
        : Request(Request), Complex(Sample.Complex), E(E), Seed(Seed) {
        X = {Complex ? Sample.XRe.View() : Sample.X.View(), Sample.XIm.View()};
        Y = {Complex ? Sample.YRe.View() : Sample.Y.View(), Sample.YIm.View()};
        Controls.Cancel = Cancel;
    }

    void Distance(UnitOutcome& Out) {
        const Real Value = Complex ? E.DistCoh(X, Y).Tot : E.DistCorr(X.Re, Y.Re).R;
        const CentredSides Sides = Complex ? CentredSides::Distance(X, Y) : CentredSides::Distance(X.Re, Y.Re);
        Add(Out, Value, TestCentredSides(Sides, Request.Permutations, Seed, Controls, E.Pool()));
    }

    void Similarity(UnitOutcome& Out) {
        if (Request.Fit) {
            FitOptions Fit;
            Fit.Cancel = Controls.Cancel;
            const FitSample Sample = Complex ? ComplexFitSample(X, Y) : RealFitSample(X.Re, Y.Re);
            // The test's observed statistic is the fit on the unpermuted
            // sample, the fitted measure the run shows.
            const PermutationTest Test =
                TestFittedPermutations(Sample, Request.Alpha, Fit, E.Path(), Request.Permutations, Seed, Controls,
                                       E.Pool());
            Add(Out, Test.Observed[0], Test);
            return;
        }
        const Real A = Request.Alpha, SX = Request.SX, SY = Request.SY;
        const Real Value = Complex ? E.SimCoh(X, Y, A, SX, SY).Tot : E.SimCorr(X.Re, Y.Re, A, SX, SY).R;
        const CentredSides Sides =
            Complex ? CentredSides::Similarity(X, Y, A, SX, SY) : CentredSides::Similarity(X.Re, Y.Re, A, SX, SY);
        Add(Out, Value, TestCentredSides(Sides, Request.Permutations, Seed, Controls, E.Pool()));
    }

private:
    static void Add(UnitOutcome& Out, Real Value, const PermutationTest& Test) {
        Out.Values.push_back(Value);
        Out.PValues.push_back(Test.PValues[0]);
    }

    const StudyRequest& Request;
    bool Complex;
    Engine& E;
    std::uint32_t Seed;
    ComplexView X;
    ComplexView Y;
    PermutationControls Controls;
};

}  // namespace

UnitOutcome RunStudyUnit(const StudyRequest& Request, int N, int Level, int Repetition, Engine& E,
                         const std::atomic<bool>* Cancel) {
    const RunRow& Row = RunTable[Request.Shape];
    const std::uint32_t Seed = UnitSeed(Request.Seed, Level, Repetition);
    E.Generator().FixSeeds(Seed);
    const RunSample Sample = MakeShapeSample(Row, N, InitialInput(Quantity::Re), InitialInput(Quantity::Im),
                                             Request.Noise[static_cast<std::size_t>(Level)], E.Generator());
    UnitMeasures Measures(Request, Sample, E, Seed, Cancel);
    UnitOutcome Out;
    for (StudyMeasure M : Request.Measures) {
        if (M == StudyMeasure::Distance) {
            Measures.Distance(Out);
        } else {
            Measures.Similarity(Out);
        }
    }
    return Out;
}

}  // namespace parvelin
