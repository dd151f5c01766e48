// The dependence matrix: every pair of a table's chosen columns, or every
// chosen column against one group (screening), each pair analysed exactly
// as the tool's stats command analyses it (AnalyzeSample, on the path its
// rows choose), with the linear references, the tests' p-values adjusted
// for the number of pairs, the pairs ranked and the columns ordered by
// clustering. Pairs are dealt over the worker pool, and over the processes
// of a job as a study's units are; the record is the same for any number of
// threads or processes.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "dependence/PValueAdjustment.h"
#include "run/AnalysisOptions.h"
#include "core/WorkerPool.h"
#include "core/uVecMat.h"

namespace parvelin {

class StudyShares;

enum class DependenceMeasure { Distance, BiasCorrected, Similarity, Pearson, Spearman };

// "distCorr", "bcDistCorr", "simCorr" (the names of stats), "pearson", "spearman".
const char* DependenceMeasureName(DependenceMeasure Measure);

// The table's chosen columns, row by row: Rows × (Columns + Against) values,
// the group of Against columns last. NaN stands for a missing value, which
// each pair leaves out with its row (pairwise); a table read with the
// missing rows left out holds none.
struct DependenceColumns {
    int Rows = 0;
    int Columns = 0;
    int Against = 0;  // 0: every pair of the Columns
    std::vector<Real> Cells;
};

struct DependenceRequest {
    // In the order the user listed them; the first ranks the pairs where no
    // test ran and orders the heatmap.
    std::vector<DependenceMeasure> Measures;
    Real Alpha = 2;
    Real SX = 1;
    Real SY = 1;
    bool Standardize = false;
    IndependenceTest Test = IndependenceTest::Permutation;
    std::int64_t Permutations = 0;      // 0: no permutation test
    std::optional<std::uint64_t> Seed;  // none: one from the clock for every pair
    Adjustment Adjust = Adjustment::BH;
};

// The analysis of one pair: column X (from 0) with column Y, or with the
// group when Y is −1.
struct DependencePair {
    int X = 0;
    int Y = 0;
    int N = 0;  // the rows where both are present
    // Empty for a pair of too few rows to compute on (Computed false).
    bool Computed = false;
    std::vector<Real> Values;                  // one per measure, in the request's order
    std::vector<std::optional<Real>> PValues;  // of each measure a test gave one
    std::vector<std::optional<Real>> QValues;  // the p-values adjusted over the pairs
};

struct DependenceRecord {
    std::vector<DependencePair> Pairs;  // (0,1), (0,2), …, (1,2), … or (0,−1), (1,−1), …
    std::vector<std::size_t> Ranked;    // the pairs' indexes, best first
    // Every pair: the columns in the clustering's order; against a group: the
    // columns ranked.
    std::vector<int> Order;
    std::optional<std::uint64_t> PermutationSeed;  // the permutation test's seed
    int Skipped = 0;                               // pairs of too few rows
};

// The fewest rows a pair needs for the request's measures.
int MinimumPairRows(const DependenceRequest& Request);

// Whether the request's test gives the measure a p-value.
bool Tested(const DependenceRequest& Request, DependenceMeasure Measure);

// Hears of each pair as it finishes, in the pairs' order (a finished pair
// waits for those before it), on any thread but one at a time; without its
// q-values, which need every pair.
class DependenceObserver {
public:
    virtual ~DependenceObserver() = default;
    virtual void PairFinished(const DependencePair&, std::size_t /*Finished*/, std::size_t /*Pairs*/) {}
};

// Computes every pair on Pool. Cancel (when given) stops it between pairs
// and inside a pair's long steps with Cancelled. A computation error of a
// pair escapes as FloatError with the pair's columns named by Names.
// With Shares, pair K is unit K of the job's processes: this process
// computes its share and the observer hears of those pairs; the process
// that receives every pair (whose share must be the first) hears of the
// others' pairs once gathered and gets the whole record, the others a record
// without pairs. The request's seed must then be one for every process.
DependenceRecord ComputeDependence(const DependenceColumns& Table, const std::vector<std::string>& Names,
                                   const DependenceRequest& Request, WorkerPool& Pool, DependenceObserver& Observer,
                                   const std::atomic<bool>* Cancel = nullptr, StudyShares* Shares = nullptr);

// The first measure's values as a Columns × Columns matrix, row by row (the
// diagonal and pairs not computed: none); against a group, one per column.
std::vector<std::optional<Real>> MeasureMatrix(const DependenceRecord& Record, int Columns);

}  // namespace parvelin
