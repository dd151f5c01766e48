// The ten experiment runs. A run generates its sample into the run state,
// adds the noise typed by the user, writes the sample file, shows the
// distance measure, then shows the similarity measure at the typed scales or,
// with the box ticked, fits the scales. The six real runs share one sequence
// and the four complex runs another; a row of the table holds everything in
// which the runs of one kind differ.
#pragma once

#include <optional>
#include <string>

#include "app/RunFields.h"
#include "app/RunState.h"
#include "app/ScaleFit.h"
#include "app/Statistics.h"
#include "core/uVecMat.h"

namespace parvelin {

using RealShape = void (*)(int N, DataMatrix& X, DataMatrix& Y);
using RealWriter = void (*)(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y);
using ComplexShape = void (*)(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
                              DataMatrix& YIm);
using ComplexWriter = void (*)(const std::string& FN, int N, const DataMatrix& XRe, const DataMatrix& XIm,
                               const DataMatrix& YRe, const DataMatrix& YIm);

struct RunRow {
    const char* Caption;   // of the button
    const char* Button;    // the button's control name
    const char* Handler;   // the window's click handler
    const char* FileName;  // the sample file in the working directory
    int N;
    // A real run has a generator and a writer of X and Y (the map is null);
    // a complex run a map onto the grid and a writer of the four parts.
    RealShape Generator;
    RealWriter Writer;
    ComplexShape Map;
    ComplexWriter CmplxWriter;
    int Q;  // coordinates of the second variable; the first has one
    ScaleObjective Covariance;
    ScaleObjective Correlation;

    bool Complex() const { return Map != nullptr; }
};

enum class RunId { Line, XShape, SineLine, RandBox, Circle, Paraboloid, CmplxLin, CmplxQuad, CmplxSqrt, CmplxLog };
constexpr int RunCount = 10;

// The rows in the order of the buttons, RunId indexing them.
extern const RunRow RunTable[RunCount];

inline const RunRow& RunRowOf(RunId Id) { return RunTable[static_cast<int>(Id)]; }

// Runs one experiment on the window's state and fields, ending with the
// "finished" report; returns the fit's summary when the scales were fitted.
// Any error stops the run at the failing step; what the steps before did
// stays done.
std::optional<ScaleFitSummary> RunExperiment(const RunRow& Row, RunState& State, RunFields& Fields,
                                             const Statistics& Stats);

}  // namespace parvelin
