// A power study: for each noise level, many repetitions of one shape's run,
// each with a permutation test of every chosen measure; per level and
// measure, the fraction of repetitions that reject independence. Each unit
// (level, repetition) draws its sample and its permutation orders from its
// own seed (run/UnitSeed.h), the units are the tasks of a worker pool (and
// their tests run on it too), and the sums are formed in unit order, so the
// record depends on the request alone, never on the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run/JobControl.h"
#include "run/PowerInterval.h"
#include "run/Quantity.h"
#include "run/RunTable.h"
#include "core/Cancelled.h"
#include "core/WorkerPool.h"
#include "core/uVecMat.h"

namespace parvelin {

enum class StudyMeasure { Distance, Similarity };

// The most repetitions per level.
constexpr int MaxRepetitions = 100000;
// The most repetitions of all levels together, whose outcomes a study keeps.
constexpr long long MaxStudyUnits = 1000000;
// The smallest sample a study takes.
constexpr int MinStudyN = 4;

struct StudyRequest {
    int Shape = 0;  // index into RunTable
    int N = 0;      // the sample size asked for; 0: the run's (see StudyN)
    std::vector<Real> Noise;  // the levels, amplitudes of 0 or more
    int Repetitions = 100;
    std::int64_t Permutations = 99;
    std::uint32_t Seed = 0;
    Real Significance = 0.05L;
    std::vector<StudyMeasure> Measures = {StudyMeasure::Distance, StudyMeasure::Similarity};
    // The similarity measure at Alpha with the scales SX, SY, or fitted in
    // every repetition and every permutation.
    Real Alpha = 2;
    Real SX = 1;
    Real SY = 1;
    bool Fit = false;
};

// The sample size a study of the row takes for the size asked for (0: the
// run's own): the two crossing lines an even number, the grid shapes (the
// paraboloid and the complex maps) the square of the grid the generation
// builds, round(√N)², taken down to the largest square of at most MaxN
// where that exceeds it.
int StudyN(const RunRow& Row, int Asked);

// The run's statistic that a study reports and tests for a measure: the
// correlation, or a complex shape's total coherence.
Quantity StudyQuantity(const RunRow& Row, StudyMeasure Measure);

// The name of a measure in the outputs: its statistic's name ("distCorr",
// "simCorr", "distCohTot", "simCohTot").
std::string StudyMeasureName(const RunRow& Row, StudyMeasure Measure);

// One measure in one repetition.
struct StudyRow {
    int Level = 0;       // from 0, into the levels
    int Repetition = 0;  // from 0
    int Measure = 0;     // into the request's measures
    Real Value = 0;
    Real PValue = 1;
};

struct MeasureSummary {
    long long Rejections = 0;  // repetitions with p-value ≤ significance
    Real Power = 0;
    ProportionInterval Interval;  // the 95 % Wilson interval of the power
    Real Mean = 0;                // of the measure's value
    // The sample standard deviation; none for one repetition.
    std::optional<Real> Sd;
};

struct LevelSummary {
    Real Noise = 0;
    std::vector<MeasureSummary> Measures;  // in the request's order
};

struct StudyRecord {
    StudyRequest Request;
    int N = 0;
    std::vector<std::string> MeasureNames;
    std::vector<LevelSummary> Levels;
    std::vector<StudyRow> Rows;  // by level, repetition, measure
};

// Receives the rows of the finished units in unit order: every unit before
// these ones has been handed on already. Called by one thread at a time,
// from any of the study's threads.
using StudyRowsReceiver = std::function<void(const std::vector<StudyRow>& Rows)>;

// How the units of a study are dealt out to the processes of a job that all
// run the same study: each computes one contiguous range of the units, and
// the process that makes the outputs receives every unit's outcome in unit
// order, so the record is the one process's record, whatever their number.
class StudyShares {
public:
    virtual ~StudyShares() = default;
    // The units First..End-1 of 0..Units-1 that this process computes;
    // First == End when it has none.
    struct Range {
        long long First = 0;
        long long End = 0;
    };
    virtual Range Take(long long Units) = 0;
    // This process's numbers, its units in order; returns every process's,
    // in unit order, to the process that makes the outputs, and nothing to
    // the others.
    virtual std::vector<Real> Gather(const std::vector<Real>& Own) = 0;
};

// Checks the request; a faulty one raises std::invalid_argument with a
// message that names the fault.
void CheckStudyRequest(const StudyRequest& Request);

// Runs the study on the threads of Pool. The control hears the units
// finished of the whole as units finish (JobPhase::Units); its set flag
// (read between units and between permutations) ends the study with
// Cancelled, the units handed on so far staying so; an error of a unit (a
// FloatError) ends it too and is rethrown once every thread has stopped.
// With the control's unit shares, this process computes its share of the
// units, and the progress counts that share and the rows handed on are
// those of its units; the process that receives the outcomes then hands on
// the others' rows and returns the whole record, the others the request
// alone, with no rows and no levels.
StudyRecord RunStudy(const StudyRequest& Request, WorkerPool& Pool, const JobControl& Control = JobControl(),
                     const StudyRowsReceiver& Rows = {});

}  // namespace parvelin
