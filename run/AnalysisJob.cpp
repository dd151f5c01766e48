/*
 * Takes an analysis job from its source to a finished record. A table is read or taken over,
 * measured, checked and split into X, Y and Z, while a sample already in memory goes straight to
 * the checks; both then meet in one step that runs the analysis and gathers the notes. Refusals
 * leave as AnalysisRefused before the statistics start. Samples and tables are moved from step to
 * step, so whatever is needed of them must be taken before they are handed on.
 */
#include "run/AnalysisJob.h"

#include <utility>

#include "run/PermutationTests.h"
#include "stats/BiasCorrected.h"
#include "table/SampleColumns.h"
#include "table/TableReader.h"

namespace parvelin {
namespace {

int ColumnsPerCoordinate(const TableSource& Source) { return Source.Complex ? 2 : 1; }

SampleTable TableOf(TableSource& Source, const JobControl& Control) {
    // A table already in memory is moved out of the source and the optional cleared, so a second
    // call on the same source would read from its path instead.
    if (Source.Given) {
        SampleTable Table = std::move(*Source.Given);
        Source.Given.reset();
        return Table;
    }
    // The reading is wrapped in a function so that the control's Table hook, when set, receives it
    // and supplies the table; without a hook it runs here at once.
    const auto Read = [&] { return OpenTable(Source.Path, Source.Reading, Control.Flag()).Read(ColumnsOf(Source)); };
    return Control.Shares().Table ? Control.Shares().Table(Read) : Read();
}

// With groups, P and Q are the numbers of columns each takes (their halves
// for complex coordinates).
TableFacts FactsOf(const TableSource& Source, const SampleTable& Table) {
    TableFacts Facts;
    Facts.Rows = Table.Rows;
    Facts.RowsOmitted = Table.RowsOmitted;
    Facts.Columns = Table.FileColumns;
    Facts.Names = Table.Names;
    Facts.P = Source.P;
    Facts.Q = Source.Q;
    if (Source.Groups.empty()) return Facts;
    const int PerCoordinate = ColumnsPerCoordinate(Source);
    // Complex groups of 4 and 6 columns give P = 2 and Q = 3 below; a group of 5 is refused, since
    // the division would silently drop a column.
    for (std::size_t G = 0; G < Source.Groups.size(); ++G)
        if (Table.GroupWidths[G] % PerCoordinate != 0) {
            Refusal Odd;
            Odd.Kind = RefusalKind::OddGroupWidth;
            Odd.Group = static_cast<int>(G);
            Odd.Width = Table.GroupWidths[G];
            throw AnalysisRefused(Odd);
        }
    Facts.P = Table.GroupWidths[0] / PerCoordinate;
    Facts.Q = Table.GroupWidths[1] / PerCoordinate;
    // Unlike P and Q, G stays a count of columns and is not halved, which is why CheckColumns adds
    // it outside the factor.
    if (Table.GroupWidths.size() > 2) Facts.G = Table.GroupWidths[2];
    return Facts;
}

void CheckColumns(const TableSource& Source, const TableFacts& Facts, const SampleTable& Table) {
    const int Needed = ColumnsPerCoordinate(Source) * (Facts.P + Facts.Q) + Facts.G;
    if (Table.Columns >= Needed) return;
    Refusal Few;
    Few.Kind = RefusalKind::TooFewColumns;
    Few.Columns = Table.FileColumns;
    Few.Needed = Needed;
    throw AnalysisRefused(Few);
}

// The refusals that need the sample's size and layout, before anything runs.
void CheckSample(const AnalysisOptions& Options, const SampleDimensions& Sample, bool Given, long RowsOmitted) {
    Refusal Refused;
    Refused.Rows = Sample.Rows;
    Refused.P = Sample.P;
    Refused.Q = Sample.Q;
    Refused.RowsOmitted = RowsOmitted;
    // ScalesGiven and TestGiven keep their false defaults, so FitWithScales and PermutationsNeeded
    // cannot arise here; a front end that wants them told must ask AnalysisFaultOf itself.
    AnalysisAsked Asked;
    Asked.Options = Options;
    Asked.Complex = Sample.Complex;
    Asked.Given = Given;
    if (const std::optional<AnalysisFault> Fault = AnalysisFaultOf(Asked)) {
        Refused.Kind = RefusalKind::Fault;
        Refused.Fault = *Fault;
        throw AnalysisRefused(Refused);
    }
    if ((Options.BiasCorrected || Options.Partial) && Sample.Rows < BiasCorrectedMinimumN) {
        Refused.Kind = RefusalKind::TooFewRows;
        // When both measures are asked for, the refusal names the bias-corrected one.
        Refused.Needing = Options.BiasCorrected ? Measure::BiasCorrected : Measure::Partial;
        throw AnalysisRefused(Refused);
    }
    if (PermutationTestTooLarge(Options, Sample)) {
        Refused.Kind = RefusalKind::PermutationTestTooLarge;
        throw AnalysisRefused(Refused);
    }
}

// Columns 1..P of the table are X, the next Q are Y and the G after them Z;
// complex coordinates take a real and an imaginary column each, X the first
// 2P columns and Y the next 2Q. The table is given up once split: a large
// one would otherwise be held twice while the statistics run.
RunSample SampleOf(const TableFacts& Facts, bool Complex, SampleTable Table) {
    RunSample Sample;
    Sample.Complex = Complex;
    if (!Complex) {
        Sample.X = TableColumns(Table, 1, Facts.P, 1);
        Sample.Y = TableColumns(Table, Facts.P + 1, Facts.Q, 1);
        if (Facts.G > 0) Sample.Z = TableColumns(Table, Facts.P + Facts.Q + 1, Facts.G, 1);
        return Sample;
    }
    // With P = 2 and Q = 3, Y starts at column 5: X takes 1 and 3 as real and 2 and 4 as imaginary
    // parts, Y takes 5, 7, 9 and 6, 8, 10. Z needs no branch, because CheckSample refuses a
    // complex sample that has one.
    const int YStart = 2 * Facts.P + 1;
    Sample.XRe = TableColumns(Table, 1, Facts.P, 2);
    Sample.XIm = TableColumns(Table, 2, Facts.P, 2);
    Sample.YRe = TableColumns(Table, YStart, Facts.Q, 2);
    Sample.YIm = TableColumns(Table, YStart + 1, Facts.Q, 2);
    return Sample;
}

SampleDimensions DimensionsOf(const RunSample& Sample) {
    // The real parts alone are counted, so P and Q are numbers of complex coordinates, as they are
    // in TableFacts.
    if (Sample.Complex) return {Sample.N(), Sample.XRe.P(), Sample.YRe.P(), true};
    return {Sample.N(), Sample.X.P(), Sample.Y.P(), false};
}

// The notes of the table, before those of the analysis.
std::vector<AnalysisNote> TableNotes(const TableSource& Source, const SampleTable& Table) {
    std::vector<AnalysisNote> Notes;
    if (Table.GuessedHeader.Line > 0) {
        AnalysisNote Header;
        Header.Kind = NoteKind::HeaderGuessed;
        Header.Value = static_cast<Real>(Table.GuessedHeader.Line);
        Header.Name = Table.GuessedHeader.Name;
        Notes.push_back(Header);
    }
    if (Source.Reading.Missing == MissingRule::Omit && Table.RowsOmitted > 0) {
        AnalysisNote Omitted;
        Omitted.Kind = NoteKind::RowsOmitted;
        Omitted.Value = static_cast<Real>(Table.RowsOmitted);
        Omitted.Used = Table.Rows;
        Notes.push_back(Omitted);
    }
    return Notes;
}

AnalysisJobRecord Analysed(RunSample Sample, const AnalysisOptions& Options, Engine& E, const JobControl& Control,
                           RunObserver& Observer, std::vector<AnalysisNote> Notes) {
    AnalysisJobRecord Out;
    Out.Analysis = AnalyzeSample(std::move(Sample), Options, E, Control, Observer);
    Out.Notes = std::move(Notes);
    // NotesOf judges the finished record, so it runs after the analysis, and its notes follow
    // those of the table.
    for (const AnalysisNote& Note : NotesOf(Out.Analysis, Options)) Out.Notes.push_back(Note);
    return Out;
}

}  // namespace

ColumnRequest ColumnsOf(const TableSource& Source) {
    ColumnRequest Request;
    Request.Groups = Source.Groups;
    // Without groups the leading columns are requested, 6 of them for a complex source with P = 1
    // and Q = 2; Z is not counted, so a table supplies it through a third group.
    if (Request.Groups.empty()) Request.Leading = ColumnsPerCoordinate(Source) * (Source.P + Source.Q);
    return Request;
}

AnalysisJobRecord RunAnalysisJob(AnalysisJob Job, WorkerPool& Pool, const JobControl& Control,
                                 AnalysisListener& Listener) {
    if (!Job.Table) {
        Engine E(AnalysisPath(Job.Sample.N()), Pool);
        CheckSample(Job.Options, DimensionsOf(Job.Sample), Job.Sample.Z.P() > 0, 0);
        return Analysed(std::move(Job.Sample), Job.Options, E, Control, Listener, {});
    }
    TableSource& Source = *Job.Table;
    SampleTable Table = TableOf(Source, Control);
    const TableFacts Facts = FactsOf(Source, Table);
    // The listener hears the facts before the checks, so it knows the table's size and names even
    // when a refusal follows, except for an odd group width, which FactsOf has already thrown.
    Listener.TableRead(Facts);
    CheckColumns(Source, Facts, Table);
    CheckSample(Job.Options, {Table.Rows, Facts.P, Facts.Q, Source.Complex}, Facts.G > 0, Table.RowsOmitted);
    // The notes and the engine's path both read the table, so they come before the call that moves
    // it away.
    std::vector<AnalysisNote> Notes = TableNotes(Source, Table);
    Engine E(AnalysisPath(Table.Rows), Pool);
    AnalysisJobRecord Out = Analysed(SampleOf(Facts, Source.Complex, std::move(Table)), Job.Options, E, Control,
                                     Listener, std::move(Notes));
    Out.Table = Facts;
    return Out;
}

// Runs on the caller's engine, whose path is kept instead of being chosen from the row count.
// Job.Table is not looked at: the data must be in Job.Sample.
AnalysisJobRecord RunAnalysisJob(AnalysisJob Job, Engine& E, const JobControl& Control) {
    CheckSample(Job.Options, DimensionsOf(Job.Sample), Job.Sample.Z.P() > 0, 0);
    RunObserver Unheard;
    return Analysed(std::move(Job.Sample), Job.Options, E, Control, Unheard, {});
}

}  // namespace parvelin
