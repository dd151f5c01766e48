/*
 * Exercises an analysis job from its input to its record or refusal. A job takes its sample either
 * from a table file or from memory. RunAnalysisJob then reports the table's layout to a listener,
 * and either throws AnalysisRefused with the facts or returns the results with notes. Further
 * tests cover AnalysisFaultOf, which judges a combination of options without data, and JobControl,
 * which carries progress out and a stop request in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/Cancelled.h"
#include "run/AnalysisJob.h"
#include "tests/support/WorkingFolder.h"

namespace parvelin {
namespace {

// A blank-separated table of Rows rows: x, y = x², a third column, and a
// missing value in the first row when asked.
std::string TableText(int Rows, bool Header, bool Missing = false) {
    // Row 1 is "1.1 2 1", or "NA 2 1" with the missing value. The second column squares only the
    // whole part of x and adds 1 on odd rows, and values repeat with the small moduli, so the
    // columns are tied but never constant over a few rows.
    std::string Text = Header ? "x y w\n" : "";
    for (int I = 1; I <= Rows; ++I) {
        const std::string X = std::to_string(I % 7) + "." + std::to_string(I % 3);
        Text += (Missing && I == 1 ? std::string("NA") : X) + " " + std::to_string((I % 7) * (I % 7) + I % 2) + " " +
                std::to_string(I % 5) + "\n";
    }
    return Text;
}

std::string Written(const std::string& Name, const std::string& Text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a job opens it by the returned name.
    std::ofstream(Name) << Text;
    return Name;
}

AnalysisJob TableJob(const std::string& Path, const AnalysisOptions& Options) {
    AnalysisJob Job;
    // The table source has to be set before its fields are reached through the arrow; the
    // in-memory sample stays unset, which makes this a file job.
    Job.Table = TableSource();
    Job.Table->Path = Path;
    Job.Options = Options;
    return Job;
}

// Keeps a copy of each layout it is told of, so the count can still be checked after the run has
// ended in an exception.
class Layouts : public AnalysisListener {
public:
    void TableRead(const TableFacts& Facts) override { Heard.push_back(Facts); }
    std::vector<TableFacts> Heard;
};

// Every refusal comes before anything is computed, with the facts a front
// end words it with; the table's layout is heard before it is checked.
TEST(AnalysisJob, RefusesWithTheFactsBeforeComputing) {
    const WorkingFolder Folder;
    AnalysisOptions BiasCorrected;
    // Leaves R* as the only measure, so that a refusal for too few rows can come from R* alone.
    BiasCorrected.Distance = BiasCorrected.Similarity = false;
    BiasCorrected.BiasCorrected = true;
    AnalysisOptions Tested;
    Tested.Permutations = 9;
    AnalysisOptions Partial = BiasCorrected;
    Partial.BiasCorrected = false;
    Partial.Partial = true;
    struct Case {
        const char* Name;
        std::string Text;
        AnalysisOptions Options;
        MissingRule Missing;
        std::vector<ColumnGroup> Groups;
        int P;
        bool Complex;
        Refusal Expected;
    };
    // Fills in the kind and the row facts and leaves the rest at their defaults. Cases with other
    // facts set those afterwards, and the comparison below then also shows that a refusal carries
    // no facts foreign to its kind.
    const auto Refused = [](RefusalKind Kind, int Rows, long Omitted) {
        Refusal R;
        R.Kind = Kind;
        R.Rows = Rows;
        R.RowsOmitted = Omitted;
        return R;
    };
    Refusal Odd = Refused(RefusalKind::OddGroupWidth, 0, 0);
    // Complex columns come in pairs, so the X group 1-3, three columns wide, cannot be split.
    Odd.Width = 3;
    Refusal Narrow = Refused(RefusalKind::TooFewColumns, 0, 0);
    // Two columns for each side make 4 needed, while the table has the 3 columns x, y and w.
    Narrow.Columns = 3;
    Narrow.Needed = 4;
    Refusal NoZ = Refused(RefusalKind::Fault, 5, 0);
    NoZ.Fault = AnalysisFault::PartialWithoutZ;
    const Case Cases[] = {
        {"three rows for R*", TableText(3, false), BiasCorrected, MissingRule::Error, {}, 1, false,
         Refused(RefusalKind::TooFewRows, 3, 0)},
        {"four rows, one left out", TableText(4, false, true), BiasCorrected, MissingRule::Omit, {}, 1, false,
         Refused(RefusalKind::TooFewRows, 3, 1)},
        {"a stored test beyond its rows", TableText(MaxPermutationRows + 1, false), Tested, MissingRule::Error, {}, 1,
         false, Refused(RefusalKind::PermutationTestTooLarge, MaxPermutationRows + 1, 0)},
        {"an odd group of complex columns", TableText(5, false), AnalysisOptions(), MissingRule::Error,
         {{"X", "1-3"}, {"Y", "1-2"}}, 1, true, Odd},
        {"too few columns", TableText(5, false), AnalysisOptions(), MissingRule::Error, {}, 2, false, Narrow},
        {"partial without Z", TableText(5, false), Partial, MissingRule::Error, {}, 1, false, NoZ},
    };
    // Each case gets its own job, pool and listener, because the job is moved into the run and the
    // count of layouts heard must start from none.
    for (const Case& C : Cases) {
        AnalysisJob Job = TableJob(Written("t.txt", C.Text), C.Options);
        Job.Table->Reading.Missing = C.Missing;
        Job.Table->Groups = C.Groups;
        Job.Table->P = Job.Table->Q = C.P;
        Job.Table->Complex = C.Complex;
        WorkerPool Pool(1);
        Layouts Heard;
        try {
            RunAnalysisJob(std::move(Job), Pool, JobControl(), Heard);
            ADD_FAILURE() << C.Name << ": not refused";
        } catch (const AnalysisRefused& Error) {
            const Refusal& R = Error.What();
            EXPECT_EQ(R.Kind, C.Expected.Kind) << C.Name;
            EXPECT_EQ(R.Fault, C.Expected.Fault) << C.Name;
            EXPECT_EQ(R.Width, C.Expected.Width) << C.Name;
            EXPECT_EQ(R.Columns, C.Expected.Columns) << C.Name;
            EXPECT_EQ(R.Needed, C.Expected.Needed) << C.Name;
            // For these two kinds the expected row counts are only the zeros given to the helper,
            // so they are not compared.
            if (R.Kind != RefusalKind::OddGroupWidth && R.Kind != RefusalKind::TooFewColumns) {
                EXPECT_EQ(R.Rows, C.Expected.Rows) << C.Name;
                EXPECT_EQ(R.RowsOmitted, C.Expected.RowsOmitted) << C.Name;
            }
            // The odd group width is refused before a layout is reported; the other refusals come
            // after exactly one report.
            EXPECT_EQ(Heard.Heard.size(), R.Kind == RefusalKind::OddGroupWidth ? 0u : 1u) << C.Name;
        }
    }
}

// Compares the ten bytes that hold an x87 extended value; the rest of its storage is padding with
// no defined content. Unlike ==, this also tells 0 from -0, which matters here because the
// expected value is 0.
bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

// The one call gives AnalyzeSample's values to the bit, from a file or from
// the sample in memory, and notes the guessed header before the zero of a
// side in small units, with its cause.
TEST(AnalysisJob, OneCallIsTheAnalysisOfTheSampleWithItsNotes) {
    const WorkingFolder Folder;
    std::string Text = "x y\n";
    RunSample Sample;
    Sample.X = SampleMatrix(30, 1);
    Sample.Y = SampleMatrix(30, 1);
    for (int I = 1; I <= 30; ++I) {
        Sample.X(I, 1) = I % 9;
        // The file writes the same number as text: at I = 4, 16 % 11 = 5 gives 5/1000000 here and
        // "5e-6" there. The remainders reach at most 9, so distances in Y stay within 9e-6, small
        // enough for the variance guard to make the correlation 0.
        Sample.Y(I, 1) = static_cast<Real>((I * I) % 11) / 1000000;
        Text += std::to_string(I % 9) + " " + std::to_string((I * I) % 11) + "e-6\n";
    }
    AnalysisOptions Options;
    // With similarity off, only the distance correlation remains, which is why a single result is
    // expected.
    Options.Similarity = false;
    Engine E(StatisticsPath::Fast);
    const AnalysisRecord Expected = AnalyzeSample(Sample, Options, E);
    ASSERT_EQ(Expected.Results.size(), 1u);
    EXPECT_EQ(Expected.Results[0].Value, 0);

    WorkerPool Pool(2);
    AnalysisListener Unheard;
    const AnalysisJobRecord FromFile =
        RunAnalysisJob(TableJob(Written("t.txt", Text), Options), Pool, JobControl(), Unheard);
    AnalysisJob InMemory;
    InMemory.Sample = Sample;
    InMemory.Options = Options;
    // This overload runs on the caller's engine, the same one that produced the expected record,
    // whereas the file job above was given a pool.
    const AnalysisJobRecord FromArrays = RunAnalysisJob(std::move(InMemory), E);
    for (const AnalysisJobRecord* Job : {&FromFile, &FromArrays}) {
        ASSERT_EQ(Job->Analysis.Results.size(), 1u);
        EXPECT_TRUE(SameBits(Job->Analysis.Results[0].Value, Expected.Results[0].Value));
    }
    ASSERT_TRUE(FromFile.Table);
    EXPECT_EQ(FromFile.Table->Rows, 30);
    EXPECT_EQ(FromFile.Table->Names, (std::vector<std::string>{"x", "y"}));
    // The sizes are asserted, not merely expected, since the lines below index into the notes. The
    // file job has two, the guessed header and the guard; the in-memory job has no header to guess
    // and so only the guard.
    ASSERT_EQ(FromFile.Notes.size(), 2u);
    EXPECT_EQ(FromFile.Notes[0].Kind, NoteKind::HeaderGuessed);
    EXPECT_EQ(FromFile.Notes[0].Value, 1);
    EXPECT_EQ(FromFile.Notes[0].Name, "x");
    ASSERT_EQ(FromArrays.Notes.size(), 1u);
    for (const AnalysisNote& Note : {FromFile.Notes[1], FromArrays.Notes[0]}) {
        EXPECT_EQ(Note.Kind, NoteKind::VarianceGuard);
        EXPECT_EQ(Note.Measure, Quantity::DistCorr);
        EXPECT_EQ(Note.Variable, 1);
        EXPECT_EQ(Note.Cause, NoteCause::SmallUnits);
        EXPECT_LT(Note.Value, Note.Threshold);
    }
}

// The faults in the order they are told: the first that applies.
TEST(AnalysisFaultOf, TellsTheFirstFault) {
    // Starts from a default request and applies one change to it, so each case below names only
    // what differs from a request without fault.
    const auto Asked = [](auto Change) {
        AnalysisAsked A;
        Change(A);
        return AnalysisFaultOf(A);
    };
    EXPECT_EQ(Asked([](AnalysisAsked&) {}), std::nullopt);
    // Two faults at once: a fit with similarity off, and a partial measure without Z. The fit must
    // be the one told.
    EXPECT_EQ(Asked([](AnalysisAsked& A) {
                  A.Options.Fit = true;
                  A.Options.Similarity = false;
                  A.Options.Partial = true;
              }),
              AnalysisFault::FitWithoutSimilarity);
    EXPECT_EQ(Asked([](AnalysisAsked& A) {
                  A.Options.PermutationSeed = 4;
                  A.Options.Test = IndependenceTest::T;
              }),
              AnalysisFault::SeedWithoutPermutations);
    EXPECT_EQ(Asked([](AnalysisAsked& A) { A.Given = true; }), AnalysisFault::ZWithoutPartial);
    EXPECT_EQ(Asked([](AnalysisAsked& A) {
                  A.Complex = true;
                  A.Options.BiasCorrected = true;
              }),
              AnalysisFault::ComplexUCentred);
    EXPECT_EQ(Asked([](AnalysisAsked& A) {
                  A.Options.Test = IndependenceTest::ChiSquare;
                  A.Options.BiasCorrected = true;
                  A.Options.Permutations = 9;
              }),
              AnalysisFault::TestWithPermutations);
    // Saying that a test was chosen, while the options keep their default test and no
    // permutations, is itself a fault.
    EXPECT_EQ(Asked([](AnalysisAsked& A) { A.TestGiven = true; }), AnalysisFault::PermutationsNeeded);
}

// Progress reaches the front end a few times a second, never missing the
// first or the last update, and with its phase named; a set flag stops a
// step with the one Cancelled, whose cause is the caller.
TEST(JobControl, ThrottlesProgressAndStopsWithOneCancellation) {
    std::atomic<bool> Stop{false};
    std::vector<JobProgress> Heard;
    // The control holds the address of Stop, and the callback refers to Heard, so both are
    // declared first and outlive it.
    const JobControl Control(&Stop, [&](const JobProgress& Now) { Heard.push_back(Now); });
    const PermutationControls Permutations = Control.Permutations(Quantity::DistCorr);
    // The loop sends 10000 updates far faster than they are passed on. Fewer than 100 may arrive,
    // but update 1 and update 10000 must be among them, since a front end would otherwise start
    // late or stay short of the end.
    for (int K = 1; K <= 10000; ++K) Permutations.Progress({K, 10000, 0});
    ASSERT_GE(Heard.size(), 2u);
    EXPECT_LT(Heard.size(), 100u);
    EXPECT_EQ(Heard.front().Done, 1);
    EXPECT_EQ(Heard.back().Done, 10000);
    EXPECT_EQ(Heard.back().Text(), "permutation 10000 of 10000");
    EXPECT_EQ(*Heard.back().Measure, Quantity::DistCorr);
    EXPECT_NO_THROW(Control.Check());
    // The same control passed its check just before, so the flag is read anew at each check and
    // not once at construction.
    Stop = true;
    try {
        Control.Check();
        ADD_FAILURE() << "not stopped";
    } catch (const Cancelled& Stopped) {
        EXPECT_EQ(Stopped.Why(), StopCause::Caller);
    }
    // The checkpoint handed to large computations obeys the same flag, even though this call only
    // reports being half done.
    EXPECT_THROW(Control.Large().Checkpoint(0.5), Cancelled);
}

}  // namespace
}  // namespace parvelin
