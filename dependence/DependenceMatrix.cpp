/*
 * Computes measures of dependence for each pair of a table's columns, or for each column against
 * one group of columns, and ranks the pairs. ComputeDependence lists the pairs, takes this
 * process's range of them and hands it to ColumnPairs, which reuses work between pairs, or to
 * PairByPair, which analyses each pair separately. Both report through FinishedPairs, which puts
 * the results back in the pairs' order. Pairs of several processes are then gathered as plain
 * numbers. The q-values, the ranking and the order of the columns come last, because they depend
 * on all the pairs.
 */
#include "dependence/DependenceMatrix.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "dependence/ClusterOrder.h"
#include "dependence/UCentredColumn.h"
#include "run/Analysis.h"
#include "run/JobControl.h"
#include "run/PermutationTests.h"
#include "run/Study.h"
#include "core/Cancelled.h"
#include "core/FloatErrors.h"
#include "stats/BiasCorrected.h"
#include "stats/IndependenceTests.h"
#include "stats/LinearCorrelation.h"

namespace parvelin {
namespace {

// Empty for Pearson and Spearman. Analysed and Tested take the empty result as the sign of a
// measure that is computed outside AnalyzeSample and has no p-value.
std::optional<Quantity> QuantityOf(DependenceMeasure Measure) {
    switch (Measure) {
        case DependenceMeasure::Distance:
            return Quantity::DistCorr;
        case DependenceMeasure::BiasCorrected:
            return Quantity::BcDistCorr;
        case DependenceMeasure::Similarity:
            return Quantity::SimCorr;
        default:
            return std::nullopt;
    }
}

bool Has(const DependenceRequest& Request, DependenceMeasure Measure) {
    return std::find(Request.Measures.begin(), Request.Measures.end(), Measure) != Request.Measures.end();
}

AnalysisOptions AnalysisOf(const DependenceRequest& Request, std::optional<std::uint64_t> Seed) {
    AnalysisOptions Options;
    Options.Distance = Has(Request, DependenceMeasure::Distance);
    Options.Similarity = Has(Request, DependenceMeasure::Similarity);
    Options.BiasCorrected = Has(Request, DependenceMeasure::BiasCorrected);
    Options.Alpha = Request.Alpha;
    Options.SX = Request.SX;
    Options.SY = Request.SY;
    Options.Standardize = Request.Standardize;
    Options.Test = Request.Test;
    Options.Permutations = Request.Permutations;
    // The seed that ComputeDependence settled on, rather than Request.Seed, which may be empty.
    Options.PermutationSeed = Seed;
    return Options;
}

// The position in this list is the pair's index everywhere below, and ColumnPairs calculates it
// without the list, so the order must not change. Four columns give (0,1), (0,2), (0,3), (1,2),
// (1,3), (2,3); against a group, pair K is column K with Y = −1.
std::vector<std::pair<int, int>> PairsOf(const DependenceColumns& Table) {
    std::vector<std::pair<int, int>> Pairs;
    if (Table.Against > 0) {
        for (int X = 0; X < Table.Columns; ++X) Pairs.push_back({X, -1});
        return Pairs;
    }
    for (int X = 0; X < Table.Columns; ++X)
        for (int Y = X + 1; Y < Table.Columns; ++Y) Pairs.push_back({X, Y});
    return Pairs;
}

// The pair's sample: the rows where X and every column of Y are present.
RunSample SampleOf(const DependenceColumns& Table, int X, int Y) {
    // A row of Cells holds the table's own columns first and the group's columns after them.
    const int Width = Table.Columns + Table.Against;
    std::vector<int> YColumns;
    if (Y >= 0) {
        YColumns.push_back(Y);
    } else {
        for (int K = 0; K < Table.Against; ++K) YColumns.push_back(Table.Columns + K);
    }
    const auto Cell = [&](int Row, int Column) { return Table.Cells[static_cast<std::size_t>(Row) * Width + Column]; };
    std::vector<int> Rows;
    for (int Row = 0; Row < Table.Rows; ++Row) {
        // NaN marks a missing cell. Rows are dropped for each pair separately, so two pairs of one
        // table can have different N.
        bool Present = !std::isnan(Cell(Row, X));
        for (const int Column : YColumns) Present = Present && !std::isnan(Cell(Row, Column));
        if (Present) Rows.push_back(Row);
    }
    RunSample Sample;
    const int N = static_cast<int>(Rows.size());
    Sample.X = SampleMatrix(N, 1);
    Sample.Y = SampleMatrix(N, static_cast<int>(YColumns.size()));
    for (int I = 1; I <= N; ++I) {
        Sample.X(I, 1) = Cell(Rows[I - 1], X);
        for (std::size_t K = 0; K < YColumns.size(); ++K)
            Sample.Y(I, static_cast<int>(K) + 1) = Cell(Rows[I - 1], YColumns[K]);
    }
    return Sample;
}

// The engines of one worker, one per path, kept from pair to pair so that
// their work storage is made once.
class Engines {
public:
    explicit Engines(WorkerPool& Pool) : Pool(Pool) {}
    // The path depends on the pair's own N, so a worker may need both engines during one table;
    // each is made when the first pair asks for it.
    Engine& For(int N) {
        const StatisticsPath Path = AnalysisPath(N);
        std::unique_ptr<Engine>& Kept = Path == StatisticsPath::Large ? Large : Fast;
        if (!Kept) Kept = std::make_unique<Engine>(Path, Pool);
        return *Kept;
    }

private:
    WorkerPool& Pool;
    std::unique_ptr<Engine> Fast, Large;
};

DependencePair Analysed(const DependenceColumns& Table, int X, int Y, const DependenceRequest& Request,
                        const AnalysisOptions& Options, Engines& Workers, const std::atomic<bool>* Cancel) {
    DependencePair Pair;
    Pair.X = X;
    Pair.Y = Y;
    RunSample Sample = SampleOf(Table, X, Y);
    Pair.N = Sample.N();
    // The pair goes back with Computed false and with Values and PValues empty, so readers must
    // look at Computed before they index either.
    if (Pair.N < MinimumPairRows(Request)) return Pair;
    Pair.Computed = true;
    // The linear correlations are taken first because the sample is moved into AnalyzeSample
    // afterwards and cannot be read again.
    std::vector<Real> Linear;
    for (const DependenceMeasure Measure : Request.Measures) {
        if (Measure == DependenceMeasure::Pearson)
            Linear.push_back(PearsonCorrelation(Sample.X.View(), Sample.Y.View()));
        if (Measure == DependenceMeasure::Spearman)
            Linear.push_back(SpearmanCorrelation(Sample.X.View(), Sample.Y.View()));
    }
    std::optional<AnalysisRecord> Record;
    if (Options.Distance || Options.Similarity || Options.BiasCorrected) {
        Record = AnalyzeSample(std::move(Sample), Options, Workers.For(Pair.N), JobControl(Cancel));
    }
    // Linear holds its values in the order of the request, so one running index pairs them up
    // again. For Pearson, Distance, Spearman it holds two values: the loop takes Linear[0], then
    // the record's distance correlation, then Linear[1].
    std::size_t NextLinear = 0;
    for (const DependenceMeasure Measure : Request.Measures) {
        const std::optional<Quantity> What = QuantityOf(Measure);
        if (!What) {
            Pair.Values.push_back(Linear[NextLinear++]);
            Pair.PValues.push_back(std::nullopt);
            continue;
        }
        // Record is set at this point: a measure that has a Quantity switched on one of the three
        // options in AnalysisOf.
        Real Value = 0;
        for (const Reading& Result : Record->Results)
            if (Result.What == *What) Value = Result.Value;
        Pair.Values.push_back(Value);
        std::optional<Real> P;
        if (Record->TestPValue && Record->TestPValue->What == *What) P = Record->TestPValue->Value;
        // A permutation p-value for this measure, if there is one, replaces the one read from
        // TestPValue.
        if (Record->Permutations)
            for (const PValue& Tested : Record->Permutations->PValues)
                if (Tested.What == *What) P = Tested.Value;
        Pair.PValues.push_back(P);
    }
    return Pair;
}

std::string PairName(const std::vector<std::string>& Names, int X, int Y) {
    // Columns count from 0 inside the code but from 1 in messages: column 2 without a name becomes
    // "column 3".
    const auto Name = [&](int Column) {
        return Column >= 0 && static_cast<std::size_t>(Column) < Names.size() ? Names[Column]
                                                                              : "column " + std::to_string(Column + 1);
    };
    return Name(X) + " and " + (Y >= 0 ? Name(Y) : std::string("the group"));
}

// Best first: the smallest q-value of the first tested measure (then its
// p-value), or without a test the largest value of the first measure; a
// pair not computed last; ties in the pairs' order.
std::vector<std::size_t> Ranking(const std::vector<DependencePair>& Pairs, const DependenceRequest& Request) {
    std::optional<std::size_t> Tested;
    // The local Tested hides the function of the same name, hence the qualified call. It keeps the
    // position of the measure in the request, which is also its position in each pair's Values,
    // PValues and QValues.
    for (std::size_t M = 0; M < Request.Measures.size() && !Tested; ++M)
        if (parvelin::Tested(Request, Request.Measures[M])) Tested = M;
    std::vector<std::size_t> Order(Pairs.size());
    for (std::size_t K = 0; K < Order.size(); ++K) Order[K] = K;
    std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) {
        const DependencePair &PA = Pairs[A], &PB = Pairs[B];
        // This has to come before any indexing, because a pair that was not computed has empty
        // vectors. Two such pairs compare as equal, and the stable sort keeps them in the pairs'
        // order.
        if (PA.Computed != PB.Computed) return PA.Computed;
        if (!PA.Computed) return false;
        if (Tested) {
            const std::optional<Real>&QA = PA.QValues[*Tested], &QB = PB.QValues[*Tested];
            if (QA && QB && *QA != *QB) return *QA < *QB;
            const std::optional<Real>&QPA = PA.PValues[*Tested], &QPB = PB.PValues[*Tested];
            if (QPA && QPB && *QPA != *QPB) return *QPA < *QPB;
        }
        // Also reached with a test when both the q-values and the p-values tie. The value compared
        // is that of the first measure requested, which need not be the tested one.
        return PA.Values[0] > PB.Values[0];
    });
    return Order;
}

// This process's pairs, First.. of all Total pairs, as they finish, from any
// thread: the observer hears of them in the pairs' order, each once all
// before it have finished.
class FinishedPairs {
public:
    // Done takes its size from Pairs here, and Pairs is held by reference, so the vector must have
    // its final size before this object is made and keep it while pairs finish.
    FinishedPairs(std::vector<DependencePair>& Pairs, std::size_t First, std::size_t Total,
                  DependenceObserver& Observer)
        : Pairs(Pairs), Begin(First), Total(Total), Observer(Observer), Done(Pairs.size(), 0) {}

    std::size_t First() const { return Begin; }
    std::size_t End() const { return Begin + Pairs.size(); }

    // Pair K of all.
    void Finish(std::size_t K, DependencePair Pair) {
        // The lock is also held while the observer is called, so its calls from here never
        // overlap, whichever threads finish the pairs.
        const std::lock_guard<std::mutex> Hold(Lock);
        Pairs[K - Begin] = std::move(Pair);
        Done[K - Begin] = 1;
        // If the pairs finish in the order 0, 2, 1, the first is reported at once, 2 is stored and
        // waits, and the arrival of 1 reports both 1 and 2.
        while (Heard < Pairs.size() && Done[Heard]) {
            Observer.PairFinished(Pairs[Heard], Begin + Heard + 1, Total);
            ++Heard;
        }
    }

private:
    std::vector<DependencePair>& Pairs;
    const std::size_t Begin;
    const std::size_t Total;
    DependenceObserver& Observer;
    std::vector<char> Done;
    std::size_t Heard = 0;
    std::mutex Lock;
};

// A pair as numbers: its columns, rows and whether computed, then each
// measure's value, whether it has a p-value, and the p-value.
std::size_t PairNumbers(const DependenceRequest& Request) { return 4 + 3 * Request.Measures.size(); }

// A pair that was not computed still writes zeros for each measure, since Gathered finds pair K at
// K times PairNumbers and needs the same length for all: with two measures, 10 numbers a pair.
void AppendNumbers(const DependencePair& Pair, const DependenceRequest& Request, std::vector<Real>& Numbers) {
    Numbers.insert(Numbers.end(), {Real(Pair.X), Real(Pair.Y), Real(Pair.N), Real(Pair.Computed ? 1 : 0)});
    for (std::size_t M = 0; M < Request.Measures.size(); ++M) {
        const bool HasP = Pair.Computed && Pair.PValues[M].has_value();
        Numbers.insert(Numbers.end(), {Pair.Computed ? Pair.Values[M] : 0, Real(HasP ? 1 : 0),
                                       HasP ? *Pair.PValues[M] : 0});
    }
}

// Reads the layout that AppendNumbers writes, so the two must change together. The q-values are
// not part of it, as they are worked out only after the gathering.
DependencePair PairOfNumbers(const Real* Numbers, const DependenceRequest& Request) {
    DependencePair Pair;
    Pair.X = static_cast<int>(Numbers[0]);
    Pair.Y = static_cast<int>(Numbers[1]);
    Pair.N = static_cast<int>(Numbers[2]);
    Pair.Computed = Numbers[3] != 0;
    if (!Pair.Computed) return Pair;
    for (std::size_t M = 0; M < Request.Measures.size(); ++M) {
        const Real* Measure = Numbers + 4 + 3 * M;
        Pair.Values.push_back(Measure[0]);
        // The flag in front of the p-value tells a p-value of 0 from none at all.
        Pair.PValues.push_back(Measure[1] != 0 ? std::optional<Real>(Measure[2]) : std::nullopt);
    }
    return Pair;
}

// Every pair, gathered from the processes as numbers; none on the processes
// that do not receive them. The process that receives them, whose share
// must be the first, hands the others' pairs on to the observer; every pair
// must be there, which is checked rather than taken for granted.
std::vector<DependencePair> Gathered(const std::vector<DependencePair>& Own, StudyShares::Range Share,
                                     std::size_t Total, const DependenceRequest& Request, StudyShares& Shares,
                                     DependenceObserver& Observer) {
    const std::size_t PerPair = PairNumbers(Request);
    std::vector<Real> Numbers;
    Numbers.reserve(Own.size() * PerPair);
    for (const DependencePair& Pair : Own) AppendNumbers(Pair, Request, Numbers);
    const std::vector<Real> All = Shares.Gather(Numbers);
    if (All.empty()) return {};
    if (Share.First != 0 || All.size() != Total * PerPair)
        throw std::logic_error("the matrix's pairs gathered from the processes are not all of its " +
                               std::to_string(Total) + " pairs in order");
    std::vector<DependencePair> Pairs;
    Pairs.reserve(Total);
    for (std::size_t K = 0; K < Total; ++K) {
        // The share starts at pair 0, so the first Own.size() pairs are this process's own. They
        // are taken as they stand and not reported again, since FinishedPairs has already told the
        // observer of them.
        Pairs.push_back(K < Own.size() ? Own[K] : PairOfNumbers(All.data() + K * PerPair, Request));
        if (K >= Own.size()) Observer.PairFinished(Pairs.back(), K + 1, Total);
    }
    return Pairs;
}

// A null Cancel means that the computation cannot be cancelled.
void CheckCancel(const std::atomic<bool>* Cancel) {
    if (Cancel && Cancel->load()) throw Cancelled();
}

// Each pair on its own, by AnalyzeSample: the pairs dealt one at a time to
// the pool's threads, each with its engines.
void PairByPair(const DependenceColumns& Table, const std::vector<std::string>& Names, const DependenceRequest& Request,
                const AnalysisOptions& Options, const std::vector<std::pair<int, int>>& Pairs, WorkerPool& Pool,
                FinishedPairs& Finished, const std::atomic<bool>* Cancel) {
    // One slot for each pair of the share, written only by the worker that claimed the pair, so no
    // lock is needed.
    std::vector<std::exception_ptr> Failures(Finished.End() - Finished.First());
    std::atomic<std::size_t> Next{Finished.First()};
    std::atomic<bool> Stop{false};
    const auto Work = [&](int) {
        Engines Workers(Pool);
        while (!Stop) {
            // The atomic increment gives each index to one worker. A worker that draws an index
            // past the end has nothing left to do and leaves.
            const std::size_t K = Next++;
            if (K >= Finished.End()) return;
            const auto [X, Y] = Pairs[K];
            try {
                CheckCancel(Cancel);
                try {
                    Finished.Finish(K, Analysed(Table, X, Y, Request, Options, Workers, Cancel));
                } catch (const FloatError& Error) {
                    throw FloatError(PairName(Names, X, Y) + ": " + Error.what());
                }
            } catch (...) {
                // Caught here rather than left to Run so that Stop can keep the other workers from
                // claiming more pairs; they still complete the pair they are on. If several fail,
                // the lowest-numbered failure is the one rethrown below.
                Failures[K - Finished.First()] = std::current_exception();
                Stop = true;
            }
        }
    };
    // One task for each thread, and each task loops over pairs: a slow pair then holds up only its
    // own worker, and the engines last for the whole loop.
    Pool.Run(Pool.Threads(), Work);
    for (const std::exception_ptr& Failure : Failures)
        if (Failure) std::rethrow_exception(Failure);
}

// Whether every pair's measures are the bias-corrected one (and the
// references) on the exact path, on the same rows: each column's share of
// them is then computed once.
bool ByColumns(const DependenceColumns& Table, const DependenceRequest& Request) {
    if (AnalysisPath(Table.Rows) != StatisticsPath::Fast || Table.Rows < BiasCorrectedMinimumN) return false;
    // PairOfColumns can give p-values for the t and chi-square tests only, so a permutation test
    // has to go pair by pair.
    if (Request.Test == IndependenceTest::Permutation && Request.Permutations > 0) return false;
    if (!Has(Request, DependenceMeasure::BiasCorrected) || Has(Request, DependenceMeasure::Distance) ||
        Has(Request, DependenceMeasure::Similarity))
        return false;
    // A single missing cell would give some pairs fewer rows than others, and a column's share
    // could not serve them all. This scan of the whole table comes after the cheaper conditions.
    return std::none_of(Table.Cells.begin(), Table.Cells.end(), [](Real V) { return std::isnan(V); });
}

// Looks into the table without copying, so the table must outlive the view. With 5 columns and a
// group of 2, the group is Column 5 with Width 2: it starts at cell 5 and steps 7 Reals from row
// to row.
SampleView ColumnView(const DependenceColumns& Table, int Column, int Width = 1) {
    return {Table.Rows, Width, Table.Cells.data() + Column, Table.Columns + Table.Against};
}

// The pair's record from its R* (of the columns' shares), as Analysed
// gives it.
DependencePair PairOfColumns(const DependenceColumns& Table, int X, int Y, Real Bc, const DependenceRequest& Request) {
    DependencePair Pair;
    Pair.X = X;
    Pair.Y = Y;
    // ByColumns has made sure that no cell is missing, so each pair has all the table's rows.
    Pair.N = Table.Rows;
    Pair.Computed = true;
    const SampleView XView = ColumnView(Table, X), YView = ColumnView(Table, Y >= 0 ? Y : Table.Columns);
    for (const DependenceMeasure Measure : Request.Measures) {
        std::optional<Real> P;
        if (Measure == DependenceMeasure::Pearson) {
            Pair.Values.push_back(PearsonCorrelation(XView, YView));
        } else if (Measure == DependenceMeasure::Spearman) {
            Pair.Values.push_back(SpearmanCorrelation(XView, YView));
        } else {
            Pair.Values.push_back(Bc);
            if (Request.Test == IndependenceTest::T) P = DistCorrTPValue(Table.Rows, Bc);
            if (Request.Test == IndependenceTest::ChiSquare) P = DistCorrChiSquarePValue(Table.Rows, Bc);
        }
        Pair.PValues.push_back(P);
    }
    return Pair;
}

// Shares of columns made on the pool's threads, kept for reuse: a share
// holds an N×N matrix, whose allocation would cost as much as its filling.
class Shares {
public:
    // The caller owns the share until it hands it back with Give. If a task throws in between, the
    // share is freed instead of returned. Its old contents remain, so it must be filled anew
    // before use.
    std::unique_ptr<UCentredColumn> Take() {
        const std::lock_guard<std::mutex> Hold(Lock);
        if (Free.empty()) return std::make_unique<UCentredColumn>();
        std::unique_ptr<UCentredColumn> Share = std::move(Free.back());
        Free.pop_back();
        return Share;
    }
    void Give(std::unique_ptr<UCentredColumn> Share) {
        const std::lock_guard<std::mutex> Hold(Lock);
        Free.push_back(std::move(Share));
    }

private:
    std::mutex Lock;
    std::vector<std::unique_ptr<UCentredColumn>> Free;
};

// The largest memory the held shares of a block of columns take.
constexpr double HeldShareBytes = 1 << 30;

// The bias-corrected measure by columns: the shares of a block of columns
// are made once and held, and every later column's share is made once per
// block and paired with each of the block's; against a group, the group's
// share is made once.
void ColumnPairs(const DependenceColumns& Table, const std::vector<std::string>& Names,
                 const DependenceRequest& Request, WorkerPool& Pool, FinishedPairs& Finished,
                 const std::atomic<bool>* Cancel) {
    // An empty range has no last pair, and End() − 1 is used below as the index of one.
    if (Finished.First() == Finished.End()) return;
    const int C = Table.Columns;
    Shares Spare;
    // Fills a share and puts the column's name in front of a floating-point error. The group
    // starts at column C, which is how the message tells it from a column of the table.
    const auto Made = [&](int Column, int Width, UCentredColumn& Out) {
        CheckCancel(Cancel);
        try {
            MakeUCentredColumn(Out, ColumnView(Table, Column, Width), Request.Standardize);
        } catch (const FloatError& Error) {
            throw FloatError((Column < C && static_cast<std::size_t>(Column) < Names.size()
                                  ? Names[Column]
                                  : std::string("the group")) +
                             ": " + Error.what());
        }
    };
    if (Table.Against > 0) {
        UCentredColumn Group;
        Made(C, Table.Against, Group);
        // Against a group a pair's index is its column, so the range of pairs is directly a range
        // of columns. The group's share is finished before the tasks start and they only read it.
        const int Own = static_cast<int>(Finished.First());
        Pool.Run(static_cast<int>(Finished.End()) - Own, [&](int Task) {
            const int X = Own + Task;
            std::unique_ptr<UCentredColumn> Share = Spare.Take();
            Made(X, 1, *Share);
            const UCentredColumn* Xs[] = {Share.get()};
            CorrelationResult Bc;
            BcDistCorrsOf(Xs, 1, Group, &Bc);
            Finished.Finish(X, PairOfColumns(Table, X, -1, Bc.R, Request));
            Spare.Give(std::move(Share));
        });
        return;
    }
    const double MatrixBytes = static_cast<double>(Table.Rows) * Table.Rows * sizeof(Real);
    // How many N×N matrices fit in the limit, but at least one and no more than there are columns.
    // With 2000 rows and Reals stored in 16 bytes, a matrix takes 64,000,000 bytes and 2^30 bytes
    // hold 16 of them.
    const int Block = std::max(1, std::min(C, static_cast<int>(HeldShareBytes / MatrixBytes)));
    std::vector<UCentredColumn> Held(Block);
    // Pairs (I, J), I < J, by rows: (I, J) is the pair's index.
    const auto Index = [&](int I, int J) {
        // The pairs in the rows before I, plus the steps from the diagonal to J. With 5 columns,
        // (1, 3) gives 5 − 1 + 1 = 5: four pairs of row 0 and the pair (1, 2) come before it.
        return static_cast<std::size_t>(I) * C - static_cast<std::size_t>(I) * (I + 1) / 2 + (J - I - 1);
    };
    // This process's pairs (I, J) are those of its first pair's I to its
    // last's, and among them those of its share: on the first and the last
    // I, a range of the J. Each pair's sum is its own, however the pairs are
    // grouped.
    const auto Row = [&](std::size_t K) {
        // Moves on while the next row's first pair is not past K. With 5 columns and K = 5, row 1
        // starts at 4 and row 2 at 7, so the result is 1.
        int I = 0;
        while (Index(I + 1, I + 2) <= K) ++I;
        return I;
    };
    const int FirstI = Row(Finished.First()), LastI = Row(Finished.End() - 1);
    const auto Owned = [&](int I, int J) { return Index(I, J) >= Finished.First() && Index(I, J) < Finished.End(); };
    for (int From = FirstI; From <= LastI; From += Block) {
        const int To = std::min(LastI + 1, From + Block);
        // Run returns only when all the block's shares are made, so the tasks of the next Run can
        // read Held without a lock. The following block overwrites the same slots.
        Pool.Run(To - From, [&](int K) { Made(From + K, 1, Held[K]); });
        Pool.Run(C - From - 1, [&](int Task) {
            const int J = From + 1 + Task;
            int Low = From, High = std::min(J, To);
            while (Low < High && !Owned(Low, J)) ++Low;
            while (High > Low && !Owned(High - 1, J)) --High;
            if (Low == High) return;
            std::unique_ptr<UCentredColumn> Own;
            // A column inside the block already has its share in Held; one beyond it is made here,
            // once for all its partners in the block.
            if (J >= To) {
                Own = Spare.Take();
                Made(J, 1, *Own);
            }
            const UCentredColumn& Partner = Own ? *Own : Held[J - From];
            for (int First = Low; First < High; First += ProductsAtOnce) {
                CheckCancel(Cancel);
                // The last batch may be smaller: 10 partners taken 4 at a time would go as 4, 4
                // and 2.
                const int Count = std::min(ProductsAtOnce, High - First);
                const UCentredColumn* Xs[ProductsAtOnce];
                for (int K = 0; K < Count; ++K) Xs[K] = &Held[First + K - From];
                CorrelationResult Bc[ProductsAtOnce];
                try {
                    BcDistCorrsOf(Xs, Count, Partner, Bc);
                } catch (const FloatError& Error) {
                    throw FloatError(PairName(Names, First, J) + ": " + Error.what());
                }
                for (int K = 0; K < Count; ++K)
                    Finished.Finish(Index(First + K, J), PairOfColumns(Table, First + K, J, Bc[K].R, Request));
            }
            if (Own) Spare.Give(std::move(Own));
        });
    }
}
}  // namespace

const char* DependenceMeasureName(DependenceMeasure Measure) {
    switch (Measure) {
        case DependenceMeasure::Distance:
            return "distCorr";
        case DependenceMeasure::BiasCorrected:
            return "bcDistCorr";
        case DependenceMeasure::Similarity:
            return "simCorr";
        case DependenceMeasure::Pearson:
            return "pearson";
        case DependenceMeasure::Spearman:
            break;
    }
    return "spearman";
}

// One limit for all the measures of a pair: asking for the bias-corrected one raises it for the
// others too.
int MinimumPairRows(const DependenceRequest& Request) {
    return Has(Request, DependenceMeasure::BiasCorrected) ? BiasCorrectedMinimumN : 2;
}

// A permutation test covers each measure that has a Quantity, provided there are permutations to
// run; the other tests apply to the bias-corrected measure alone.
bool Tested(const DependenceRequest& Request, DependenceMeasure Measure) {
    if (!QuantityOf(Measure)) return false;
    if (Request.Test == IndependenceTest::Permutation) return Request.Permutations > 0;
    return Measure == DependenceMeasure::BiasCorrected;
}

DependenceRecord ComputeDependence(const DependenceColumns& Table, const std::vector<std::string>& Names,
                                   const DependenceRequest& Request, WorkerPool& Pool, DependenceObserver& Observer,
                                   const std::atomic<bool>* Cancel, StudyShares* Shares) {
    DependenceRecord Out;
    // One seed for every pair, so that each pair's test is stats' with --seed.
    if (Request.Permutations > 0 && Request.Test == IndependenceTest::Permutation)
        Out.PermutationSeed = Request.Seed ? *Request.Seed : ClockSeed();
    const std::vector<std::pair<int, int>> Pairs = PairsOf(Table);
    const long long Total = static_cast<long long>(Pairs.size());
    const StudyShares::Range Share = Shares != nullptr ? Shares->Take(Total) : StudyShares::Range{0, Total};
    // Sized before FinishedPairs is made, which keeps a reference to the vector and writes into
    // its slots.
    Out.Pairs.resize(static_cast<std::size_t>(Share.End - Share.First));
    FinishedPairs Finished(Out.Pairs, static_cast<std::size_t>(Share.First), Pairs.size(), Observer);
    if (ByColumns(Table, Request)) {
        ColumnPairs(Table, Names, Request, Pool, Finished, Cancel);
    } else {
        PairByPair(Table, Names, Request, AnalysisOf(Request, Out.PermutationSeed), Pairs, Pool, Finished, Cancel);
    }
    if (Shares != nullptr) {
        Out.Pairs = Gathered(Out.Pairs, Share, Pairs.size(), Request, *Shares, Observer);
        // A process that does not receive the gathered pairs stops here, with no more than the
        // seed in its record.
        if (Out.Pairs.empty()) return Out;
    }
    for (std::size_t M = 0; M < Request.Measures.size(); ++M) {
        // The adjustment takes one measure's p-values over all the pairs together, so it cannot
        // run before the gathering. A pair that was not computed passes an empty p-value and gets
        // no q-value.
        std::vector<std::optional<Real>> P(Out.Pairs.size());
        for (std::size_t K = 0; K < P.size(); ++K)
            if (Out.Pairs[K].Computed) P[K] = Out.Pairs[K].PValues[M];
        const std::vector<std::optional<Real>> Q = AdjustPValues(P, Request.Adjust);
        for (std::size_t K = 0; K < P.size(); ++K)
            if (Out.Pairs[K].Computed) Out.Pairs[K].QValues.push_back(Q[K]);
    }
    for (const DependencePair& Pair : Out.Pairs) Out.Skipped += Pair.Computed ? 0 : 1;
    Out.Ranked = Ranking(Out.Pairs, Request);
    if (Table.Against > 0) {
        // Against a group there is no square matrix to cluster, so the columns simply follow the
        // ranking.
        for (const std::size_t K : Out.Ranked) Out.Order.push_back(Out.Pairs[K].X);
        return Out;
    }
    const std::vector<std::optional<Real>> Values = MeasureMatrix(Out, Table.Columns);
    // A pair without a value counts as dissimilarity 1, the same as a value of 0. A value of 0.8
    // becomes 0.2, and a negative one goes above 1.
    std::vector<Real> Dissimilarity(Values.size(), 1);
    for (std::size_t K = 0; K < Values.size(); ++K)
        if (Values[K]) Dissimilarity[K] = 1 - *Values[K];
    Out.Order = ClusterOrder(Dissimilarity, Table.Columns);
    return Out;
}

std::vector<std::optional<Real>> MeasureMatrix(const DependenceRecord& Record, int Columns) {
    // The first pair tells the two shapes apart, as Y is −1 in each pair against a group. Without
    // pairs the result is one empty entry per column.
    const bool Square = !Record.Pairs.empty() && Record.Pairs.front().Y >= 0;
    std::vector<std::optional<Real>> Matrix(static_cast<std::size_t>(Columns) * (Square ? Columns : 1));
    for (const DependencePair& Pair : Record.Pairs) {
        if (!Pair.Computed) continue;
        if (!Square) {
            Matrix[Pair.X] = Pair.Values[0];
            continue;
        }
        // Written on both sides of the diagonal, for the first measure only. The diagonal and the
        // pairs not computed stay empty.
        Matrix[static_cast<std::size_t>(Pair.X) * Columns + Pair.Y] = Pair.Values[0];
        Matrix[static_cast<std::size_t>(Pair.Y) * Columns + Pair.X] = Pair.Values[0];
    }
    return Matrix;
}

}  // namespace parvelin
