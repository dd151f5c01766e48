// The ten experiment runs as a table: a row holds everything in which the
// runs of one kind differ. The six real runs share one step sequence and the
// four complex runs another (run/Run.h).
#pragma once

#include <string>

#include "core/RandomGenerator.h"
#include "core/uVecMat.h"

namespace parvelin {

using RealShape = void (*)(RandomGenerator& Generator, int N, DataMatrix& X, DataMatrix& Y);
using RealWriter = void (*)(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y);
using ComplexShape = void (*)(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
                              DataMatrix& YIm);
using ComplexWriter = void (*)(const std::string& FN, int N, const DataMatrix& XRe, const DataMatrix& XIm,
                               const DataMatrix& YRe, const DataMatrix& YIm);

struct RunRow {
    const char* Caption;   // the run's name, as its button shows it
    const char* Name;      // the run's name for the command line: "line", "cmplx-log", ...
    const char* FileName;  // the sample file
    int N;
    // A real run has a generator and a writer of X and Y (the map is null);
    // a complex run a map onto the grid and a writer of the four parts.
    RealShape Generator;
    RealWriter Writer;
    ComplexShape Map;
    ComplexWriter CmplxWriter;
    int Q;  // coordinates of the second variable; the first has one

    bool Complex() const { return Map != nullptr; }
};

enum class RunId { Line, XShape, SineLine, RandBox, Circle, Paraboloid, CmplxLin, CmplxQuad, CmplxSqrt, CmplxLog };
constexpr int RunCount = 10;

// The rows in the order of the buttons, RunId indexing them.
extern const RunRow RunTable[RunCount];

inline const RunRow& RunRowOf(RunId Id) { return RunTable[static_cast<int>(Id)]; }

}  // namespace parvelin
