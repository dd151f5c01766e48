/*
 * Runs one experiment from the generated sample to the reported measures, with one step sequence
 * for real rows and another for complex ones. RunExperiment picks the sequence and gives it a
 * Steps object, through which texts are parsed and values reach both the record and the observer.
 * Either sequence draws the shape, adds noise, writes the file if asked, and computes the distance
 * measure before the similarity measure. An exception means that no record is returned, so the
 * observer alone has then heard of the finished steps.
 */
#include "run/Run.h"

#include <filesystem>

#include "run/NumberText.h"

namespace parvelin {
namespace {

// The steps' common bookkeeping: every input read and result computed goes
// to the record and to the observer.
class Steps {
public:
    Steps(const RunInputs& Inputs, RunObserver& Observer, RunResult& Result)
        : Inputs(Inputs), Observer(Observer), Result(Result) {}

    Real Read(Quantity Input) {
        // A text that fails to parse throws here, before the record or the observer learns of the
        // input.
        const Real Value = StrToReal(Inputs.Text(Input), Inputs.DecimalSeparator, Inputs.ThousandSeparator);
        Result.Inputs.push_back({Input, Value});
        Observer.InputRead(Input, Value);
        return Value;
    }

    void Show(Quantity What, Real Value) {
        Result.Results.push_back({What, Value});
        Observer.ResultComputed(What, Value);
    }

    void SampleMade() { Observer.SampleMade(Result.Sample); }

    // After a fit SX and SY stand in the record twice: as typed among the inputs, as fitted among
    // the results.
    void ShowFittedScales(const ScaleFitSummary& Fit) {
        Show(Quantity::SX, Fit.SX);
        Show(Quantity::SY, Fit.SY);
    }

private:
    // References only, so inputs, observer and record must outlive this object; RunExperiment
    // keeps it on its own stack beside the record.
    const RunInputs& Inputs;
    RunObserver& Observer;
    RunResult& Result;
};

void RunReal(const RunRow& Row, const RunInputs& Inputs, Engine& E, Steps& Do, RunResult& R) {
    const std::string FN = SampleFilePath(Row, Inputs);
    ShapeBuffers Buffers(Row, Row.N);
    // A real shape takes no coefficients, and Draw ignores the two zeros. Shape and noise share
    // one generator, so for a random shape the order of these two calls decides which draws each
    // gets.
    Buffers.Draw(E.Generator(), 0, 0);
    Buffers.AddNoise(E.Generator(), Do.Read(Quantity::Noise));
    R.Sample = Buffers.Sample();
    Do.SampleMade();
    if (Inputs.WriteFile) Buffers.Write(FN);
    const SampleView XView = R.Sample.X.View(), YView = R.Sample.Y.View();
    Do.Show(Quantity::DistCorr, E.DistCorr(XView, YView).R);
    const Real Alpha = Do.Read(Quantity::Alpha);
    // Both scales must hold numbers even when the fit will not use them.
    const Real SX = Do.Read(Quantity::SX);
    const Real SY = Do.Read(Quantity::SY);
    if (!Inputs.FitScales) {
        Do.Show(Quantity::SimCorr, E.SimCorr(XView, YView, Alpha, SX, SY).R);
        return;
    }
    R.Fit = FitScales(E, RealFitSample(XView, YView), Alpha, Inputs.Fit);
    Do.ShowFittedScales(*R.Fit);
    // The fit minimises the negated measure, so a minimum of -0.8 is shown as 0.8.
    Do.Show(Quantity::SimCorr, -R.Fit->R());
}

void RunComplex(const RunRow& Row, const RunInputs& Inputs, Engine& E, Steps& Do, RunResult& R) {
    const std::string FN = SampleFilePath(Row, Inputs);
    // Both coefficients are read ahead of the noise because the map needs them to make the shape.
    const Real ARe = Do.Read(Quantity::Re);
    const Real AIm = Do.Read(Quantity::Im);
    ShapeBuffers Buffers(Row, Row.N);
    Buffers.Draw(E.Generator(), ARe, AIm);
    Buffers.AddNoise(E.Generator(), Do.Read(Quantity::Noise));
    R.Sample = Buffers.Sample();
    const RunSample& S = R.Sample;
    Do.SampleMade();
    if (Inputs.WriteFile) Buffers.Write(FN);
    const ComplexView X{S.XRe.View(), S.XIm.View()}, Y{S.YRe.View(), S.YIm.View()};
    const CoherenceResult D = E.DistCoh(X, Y);
    Do.Show(Quantity::DistCohTot, D.Tot);
    Do.Show(Quantity::DistCohRe, D.Re);
    Do.Show(Quantity::DistCohIm, D.Im);
    const Real Alpha = Do.Read(Quantity::Alpha);
    const Real SX = Do.Read(Quantity::SX);
    const Real SY = Do.Read(Quantity::SY);
    CoherenceResult C;
    if (!Inputs.FitScales) {
        C = E.SimCoh(X, Y, Alpha, SX, SY);
        Do.Show(Quantity::SimCohTot, C.Tot);
    } else {
        R.Fit = FitScales(E, ComplexFitSample(X, Y), Alpha, Inputs.Fit);
        // The search's last evaluation was a rejected trial beside the fitted
        // scales; one more at the fitted scales gives shares that belong to
        // them. Computed before anything is shown, so that a failure leaves
        // the results of the previous run untouched.
        C = E.SimCoh(X, Y, Alpha, R.Fit->SX, R.Fit->SY);
        Do.ShowFittedScales(*R.Fit);
        // The total is the search's own minimum with its sign turned back, while the two shares
        // below come from the extra evaluation.
        Do.Show(Quantity::SimCohTot, -R.Fit->R());
    }
    Do.Show(Quantity::SimCohRe, C.Re);
    Do.Show(Quantity::SimCohIm, C.Im);
}

}  // namespace

Real RunResult::Result(Quantity What) const {
    // Returns the first match. For SX and SY this finds fitted scales only, since the typed ones
    // are kept in Inputs.
    for (const Reading& R : Results)
        if (R.What == What) return R.Value;
    return 0;
}

std::string SampleFilePath(const RunRow& Row, const RunInputs& Inputs) {
    if (Inputs.OutputFolder.empty()) return Row.FileName;
    return (std::filesystem::path(Inputs.OutputFolder) / Row.FileName).string();
}

RunResult RunExperiment(const RunRow& Row, const RunInputs& Inputs, Engine& E, RunObserver& Observer) {
    RunResult Result;
    Steps Do(Inputs, Observer, Result);
    if (Row.Complex()) {
        RunComplex(Row, Inputs, E, Do, Result);
    } else {
        RunReal(Row, Inputs, E, Do, Result);
    }
    return Result;
}

}  // namespace parvelin
