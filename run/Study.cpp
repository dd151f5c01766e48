#include "run/Study.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include "run/Quantity.h"
#include "run/StudyUnit.h"
#include "permutation/PermutationRun.h"

namespace parvelin {
namespace {

bool GridShape(const RunRow& Row) { return Row.Complex() || Row.Q == 2; }

// The rows of one unit, its measures in the request's order.
void AppendRows(long long Unit, int Repetitions, const UnitOutcome& O, std::vector<StudyRow>& Rows) {
    for (std::size_t M = 0; M < O.Values.size(); ++M)
        Rows.push_back({static_cast<int>(Unit / Repetitions), static_cast<int>(Unit % Repetitions),
                        static_cast<int>(M), O.Values[M], O.PValues[M]});
}

// What the units of this process share: their outcomes, the finished units
// waiting for those before them to be handed on, the rows and the progress
// ready to be handed on, whether one has failed.
class SharedStudy {
public:
    SharedStudy(const StudyRequest& Request, int N, StudyShares::Range Share, WorkerPool& Pool,
                const JobControl& Control, const StudyRowsReceiver& Receiver)
        : Request(Request), N(N), First(Share.First), Pool(Pool), Control(Control), Receiver(Receiver),
          Cancel(Control.Flag()),
          Total(Share.End - Share.First), Outcomes(static_cast<std::size_t>(Total)), Ordered(Share.First) {}

    // Runs every unit as a task of the pool; each unit computes on an engine
    // of its own, so which thread takes it changes nothing.
    void Run() {
        try {
            Pool.Run(static_cast<int>(Total), [this](int Task) { RunUnit(First + Task); });
        } catch (...) {
            Control.Check();
            throw;
        }
        Control.Check();
    }

    // The outcomes of this process's units, in unit order.
    const std::vector<UnitOutcome>& Results() const { return Outcomes; }

private:
    bool Stopped() const { return Failed.load() || (Cancel != nullptr && Cancel->load()); }

    void RunUnit(long long Unit) {
        if (Stopped()) return;
        const int Level = static_cast<int>(Unit / Request.Repetitions);
        const int Repetition = static_cast<int>(Unit % Request.Repetitions);
        try {
            // While units wait to be taken, every thread has one: a unit then
            // computes on its own thread alone, handing no work between
            // threads, on an engine that an earlier unit left, whose storage
            // fits the sample already. The last units share the pool, so that
            // no thread idles while they finish. Either way the results are
            // the same bits.
            if (Unit - First >= Total - Pool.Threads()) {
                Engine E(StatisticsPath::Fast, Pool);
                Finish(Unit, RunStudyUnit(Request, N, Level, Repetition, E, Cancel));
                return;
            }
            std::unique_ptr<AloneEngine> Own = TakeEngine();
            UnitOutcome Outcome = RunStudyUnit(Request, N, Level, Repetition, Own->Computing, Cancel);
            GiveBack(std::move(Own));
            Finish(Unit, std::move(Outcome));
        } catch (...) {
            Failed.store(true);
            throw;
        }
    }

    // An engine on a pool of its own thread alone.
    struct AloneEngine {
        WorkerPool Alone{1};
        Engine Computing{StatisticsPath::Fast, Alone};
    };

    std::unique_ptr<AloneEngine> TakeEngine() {
        const std::lock_guard<std::mutex> Lock(EnginesGuard);
        if (Idle.empty()) return std::make_unique<AloneEngine>();
        std::unique_ptr<AloneEngine> Taken = std::move(Idle.back());
        Idle.pop_back();
        return Taken;
    }

    void GiveBack(std::unique_ptr<AloneEngine> Engine) {
        const std::lock_guard<std::mutex> Lock(EnginesGuard);
        Idle.push_back(std::move(Engine));
    }

    void Finish(long long Unit, UnitOutcome Outcome) {
        {
            const std::lock_guard<std::mutex> Lock(Guard);
            Outcomes[static_cast<std::size_t>(Unit - First)] = std::move(Outcome);
            Waiting.insert(Unit);
            ++Done;
            while (!Waiting.empty() && *Waiting.begin() == Ordered) {
                Waiting.erase(Waiting.begin());
                AppendRows(Ordered, Request.Repetitions, Outcomes[static_cast<std::size_t>(Ordered - First)], Ready);
                ++Ordered;
            }
        }
        HandOn();
    }

    // Hands the ready rows and the progress on, one thread at a time and
    // outside the units' lock, so that a receiver that writes a file holds up
    // no unit. A thread that finds another handing on leaves
    // its rows to that one, which looks again after letting go.
    void HandOn() {
        for (;;) {
            std::unique_lock<std::mutex> Turn(Handing, std::try_to_lock);
            if (!Turn.owns_lock()) return;
            for (;;) {
                std::vector<StudyRow> Rows;
                long long Count = 0;
                {
                    const std::lock_guard<std::mutex> Lock(Guard);
                    Rows.swap(Ready);
                    Count = Done;
                }
                if (Count == Reported.load() && Rows.empty()) break;
                if (Count != Reported.load()) Told(Count);
                Reported.store(Count);
                if (!Rows.empty() && Receiver) Receiver(Rows);
            }
            Turn.unlock();
            const std::lock_guard<std::mutex> Lock(Guard);
            if (Ready.empty() && Done == Reported.load()) return;
        }
    }

    void Told(long long Count) const {
        JobProgress Now;
        Now.Phase = JobPhase::Units;
        Now.Done = Count;
        Now.Total = Total;
        Now.Fraction = static_cast<double>(Count) / static_cast<double>(Total);
        Control.Tell(Now);
    }

    const StudyRequest& Request;
    const int N;
    const long long First;  // the first unit of this process
    WorkerPool& Pool;
    const JobControl& Control;
    const StudyRowsReceiver& Receiver;
    const std::atomic<bool>* Cancel;
    const long long Total;  // this process's units
    std::atomic<bool> Failed{false};
    std::mutex EnginesGuard;  // guards the engines no unit computes on
    std::vector<std::unique_ptr<AloneEngine>> Idle;
    std::mutex Handing;  // held by the thread that hands on
    std::atomic<long long> Reported{0};  // the units the observer has heard of
    std::mutex Guard;  // guards what follows
    std::vector<UnitOutcome> Outcomes;
    std::set<long long> Waiting;  // finished units whose rows wait for those before them
    long long Ordered;            // the rows of the units before this one are ready or handed on
    std::vector<StudyRow> Ready;  // rows in unit order, not yet handed on
    long long Done = 0;
};

// Every unit's outcome, gathered from the processes as numbers (per unit,
// each measure's value and p-value); empty on the processes that do not
// receive them. The units after this process's share are handed on here;
// the share of the process that receives them must be the first, and every
// unit must be there, which is checked rather than taken for granted.
std::vector<UnitOutcome> Gathered(const StudyRequest& Request, const std::vector<UnitOutcome>& Own,
                                  StudyShares::Range Share, long long Units, StudyShares& Shares,
                                  const StudyRowsReceiver& Receiver) {
    const std::size_t PerUnit = 2 * Request.Measures.size();
    std::vector<Real> Numbers;
    for (const UnitOutcome& O : Own) {
        if (O.Values.size() != Request.Measures.size() || O.PValues.size() != Request.Measures.size())
            throw std::logic_error("a unit of the study gave another number of measures than it asks for");
        for (std::size_t M = 0; M < O.Values.size(); ++M) {
            Numbers.push_back(O.Values[M]);
            Numbers.push_back(O.PValues[M]);
        }
    }
    const std::vector<Real> All = Shares.Gather(Numbers);
    if (All.empty()) return {};
    // The process that receives them hands on the rows after its own, which
    // must be the first.
    if (Share.First != 0 || All.size() != static_cast<std::size_t>(Units) * PerUnit)
        throw std::logic_error("the study's units gathered from the processes are not all of its " +
                               std::to_string(Units) + " units in order");
    std::vector<UnitOutcome> Outcomes(static_cast<std::size_t>(Units));
    for (std::size_t Unit = 0; Unit < Outcomes.size(); ++Unit)
        for (std::size_t M = 0; M < Request.Measures.size(); ++M) {
            Outcomes[Unit].Values.push_back(All[Unit * PerUnit + 2 * M]);
            Outcomes[Unit].PValues.push_back(All[Unit * PerUnit + 2 * M + 1]);
        }
    std::vector<StudyRow> Rest;
    for (std::size_t Unit = static_cast<std::size_t>(Share.End); Unit < Outcomes.size(); ++Unit)
        AppendRows(static_cast<long long>(Unit), Request.Repetitions, Outcomes[Unit], Rest);
    if (!Rest.empty() && Receiver) Receiver(Rest);
    return Outcomes;
}

// Power, interval, mean and standard deviation of one measure at one
// level, its values summed in repetition order.
MeasureSummary Summarise(const StudyRecord& Record, int Level, int Measure) {
    const StudyRequest& Request = Record.Request;
    const std::size_t Count = Request.Measures.size();
    const auto RowOf = [&](int Repetition) -> const StudyRow& {
        return Record.Rows[(static_cast<std::size_t>(Level) * Request.Repetitions + Repetition) * Count + Measure];
    };
    MeasureSummary S;
    Real Sum = 0;
    for (int R = 0; R < Request.Repetitions; ++R) {
        Sum += RowOf(R).Value;
        if (RowOf(R).PValue <= Request.Significance) ++S.Rejections;
    }
    const Real Repetitions = Request.Repetitions;
    S.Mean = Sum / Repetitions;
    Real Squares = 0;
    for (int R = 0; R < Request.Repetitions; ++R) Squares += (RowOf(R).Value - S.Mean) * (RowOf(R).Value - S.Mean);
    if (Request.Repetitions > 1) S.Sd = std::sqrt(Squares / (Repetitions - 1));
    S.Power = static_cast<Real>(S.Rejections) / Repetitions;
    S.Interval = WilsonInterval(S.Rejections, Request.Repetitions);
    return S;
}

}  // namespace

int StudyN(const RunRow& Row, int Asked) {
    const int N = Asked == 0 ? Row.N : Asked;
    if (GridShape(Row)) {
        int Side = static_cast<int>(std::lrint(std::sqrt(static_cast<double>(N))));
        while (Side * Side > MaxN) --Side;
        return Side * Side;
    }
    if (Row.Generator == RunRowOf(RunId::XShape).Generator) return N - N % 2;
    return N;
}

Quantity StudyQuantity(const RunRow& Row, StudyMeasure Measure) {
    if (Measure == StudyMeasure::Distance) return Row.Complex() ? Quantity::DistCohTot : Quantity::DistCorr;
    return Row.Complex() ? Quantity::SimCohTot : Quantity::SimCorr;
}

std::string StudyMeasureName(const RunRow& Row, StudyMeasure Measure) {
    return QuantityName(StudyQuantity(Row, Measure));
}

void CheckStudyRequest(const StudyRequest& R) {
    const auto Fault = [](const std::string& Message) { throw std::invalid_argument(Message); };
    if (R.Shape < 0 || R.Shape >= RunCount) Fault("unknown shape");
    if (R.N != 0 && (R.N < MinStudyN || R.N > MaxN))
        Fault("the sample size must be from " + std::to_string(MinStudyN) + " to " + std::to_string(MaxN));
    if (R.Noise.empty()) Fault("no noise levels given");
    for (Real A : R.Noise)
        if (!(A >= 0) || !std::isfinite(A)) Fault("a noise level must be a finite amplitude of 0 or more");
    if (R.Repetitions < 1 || R.Repetitions > MaxRepetitions)
        Fault("the repetitions must be from 1 to " + std::to_string(MaxRepetitions));
    if (static_cast<long long>(R.Noise.size()) * R.Repetitions > MaxStudyUnits)
        Fault("a study takes at most " + std::to_string(MaxStudyUnits) +
              " repetitions in all (levels times repetitions); take fewer levels or repetitions");
    if (R.Permutations < 1 || R.Permutations > MaxPermutations)
        Fault("the permutations must be from 1 to " + std::to_string(MaxPermutations));
    if (!(R.Significance > 0 && R.Significance < 1)) Fault("the significance must lie between 0 and 1");
    if (R.Measures.empty()) Fault("no measure chosen");
}

StudyRecord RunStudy(const StudyRequest& Request, WorkerPool& Pool, const JobControl& Control,
                     const StudyRowsReceiver& Rows) {
    StudyShares* Shares = Control.Shares().Units;
    CheckStudyRequest(Request);
    StudyRecord Record;
    Record.Request = Request;
    Record.N = StudyN(RunTable[Request.Shape], Request.N);
    for (StudyMeasure M : Request.Measures) Record.MeasureNames.push_back(StudyMeasureName(RunTable[Request.Shape], M));

    const long long Units = static_cast<long long>(Request.Noise.size()) * Request.Repetitions;
    const StudyShares::Range Share = Shares != nullptr ? Shares->Take(Units) : StudyShares::Range{0, Units};
    SharedStudy Shared(Record.Request, Record.N, Share, Pool, Control, Rows);
    Shared.Run();

    const std::vector<UnitOutcome> Outcomes =
        Shares != nullptr ? Gathered(Request, Shared.Results(), Share, Units, *Shares, Rows) : Shared.Results();
    if (Outcomes.empty()) return Record;
    for (std::size_t Unit = 0; Unit < Outcomes.size(); ++Unit)
        AppendRows(static_cast<long long>(Unit), Request.Repetitions, Outcomes[Unit], Record.Rows);
    for (std::size_t L = 0; L < Request.Noise.size(); ++L) {
        LevelSummary Level;
        Level.Noise = Request.Noise[L];
        for (std::size_t M = 0; M < Request.Measures.size(); ++M)
            Level.Measures.push_back(Summarise(Record, static_cast<int>(L), static_cast<int>(M)));
        Record.Levels.push_back(Level);
    }
    return Record;
}

}  // namespace parvelin
