#include "window/TableJob.h"

#include <utility>

#include "run/AnalysisJob.h"
#include "run/PermutationTests.h"
#include "table/TableErrors.h"

namespace parvelin {
namespace {

// The refusals the window's controls can lead to, in their terms.
[[noreturn]] void Refuse(const Refusal& Refused, const TableJobInputs& Inputs) {
    if (Refused.Kind == RefusalKind::PermutationTestTooLarge)
        throw TableFormatError(Inputs.Path + " has " + std::to_string(Refused.Rows) +
                               " rows; a permutation test keeps N×N matrices in memory and takes at most " +
                               std::to_string(MaxPermutationRows) + ": set the permutations to 0");
    throw AnalysisRefused(Refused);
}

// The choice of the dialog that reads a table the reader refused.
std::string RemedyText(TableRemedy Remedy) {
    switch (Remedy) {
    case TableRemedy::OmitMissing:
        return "; \"Leave out rows with a missing value\" leaves them out";
    case TableRemedy::DecimalComma:
        return "; the window reads decimal points, parvelin-cli stats --decimal , reads decimal commas";
    case TableRemedy::None:
        break;
    }
    return "";
}

std::vector<std::string> NamesOf(const TableFacts& Table, int First, int Count) {
    if (Table.Names.empty()) return {};
    return {Table.Names.begin() + First, Table.Names.begin() + First + Count};
}

}  // namespace

TableJobResult RunTableJob(const TableJobInputs& Inputs, const std::atomic<bool>& Cancel,
                           const std::function<void(double)>& Progress) {
    AnalysisJob Job;
    TableSource Source;
    Source.Path = Inputs.Path;
    Source.Reading = Inputs.Reading;
    Source.Groups = {{"X", Inputs.XColumns}, {"Y", Inputs.YColumns}};
    Job.Table = std::move(Source);
    Job.Options = Inputs.Analysis;
    const JobControl Control(&Cancel, [&Progress](const JobProgress& Now) {
        if (Progress) Progress(Now.Fraction);
    });
    AnalysisListener Unheard;
    AnalysisJobRecord Done;
    try {
        Done = RunAnalysisJob(std::move(Job), DefaultPool(), Control, Unheard);
    } catch (const AnalysisRefused& Refused) {
        Refuse(Refused.What(), Inputs);
    } catch (const TableFormatError& Error) {
        throw TableFormatError(Error.what() + RemedyText(Error.Remedy()));
    }
    TableJobResult Result;
    const TableFacts& Table = *Done.Table;
    Result.XNames = NamesOf(Table, 0, Table.P);
    Result.YNames = NamesOf(Table, Table.P, Table.Q);
    Result.RowsOmitted = Table.RowsOmitted;
    Result.Record = std::move(Done.Analysis);
    for (AnalysisNote& Note : Done.Notes)
        if (Note.Kind == NoteKind::VarianceGuard) Result.Notes.push_back(std::move(Note));
    return Result;
}

}  // namespace parvelin
