/*
 * Puts a table job's outcome and progress into words. A failure arrives as an exception pointer
 * and is rethrown here to find its type, which decides the message and whether a box opens at all.
 * Progress becomes a phase text with, where it can be told, a share of the whole job, and
 * ProgressLine adds the time left.
 */
#include "window/TableJobWording.h"

#include <algorithm>

#include "core/Cancelled.h"
#include "run/PermutationTests.h"
#include "table/TableErrors.h"
#include "window/ErrorBox.h"

namespace parvelin {
namespace {

constexpr double MeasuresShareBeforeTests = 0.1;

// The text is appended to the error's own message, hence the leading semicolon; without a remedy
// it is empty and the message stands alone.
QString Remedy(TableRemedy What) {
    switch (What) {
    case TableRemedy::OmitMissing:
        return QStringLiteral("; choose \"Leave out rows with a missing value\" to read the other rows");
    case TableRemedy::DecimalComma:
        return QStringLiteral("; choose \",\" as the decimal separator to read decimal commas");
    case TableRemedy::None:
        break;
    }
    return QString();
}

QString TooManyRows(const TooManyRowsToPermute& Error) {
    QString Text = QStringLiteral("The table has %1 rows; a permutation test of more than %2 rows is only run for the "
                                  "distance correlation of one column a side. ")
                       .arg(Error.Rows)
                       .arg(MaxPermutationRows);
    // More than one column on a side is named first as the obstacle; with one column each, the
    // options to untick are what is left.
    if (Error.P > 1 || Error.Q > 1)
        return Text + QStringLiteral("Choose one column for X and one for Y, or set the permutations to 0.");
    return Text + QStringLiteral("Untick \"Similarity correlation\" and \"Fit sx and sy\", or set the permutations "
                                 "to 0.");
}

}  // namespace

QString TableJobMessage(std::exception_ptr Error) {
    // The special types must be caught before std::exception, or their remedies would be lost.
    try {
        std::rethrow_exception(Error);
    } catch (const TableFormatError& Caught) {
        return QString::fromStdString(Caught.what()) + Remedy(Caught.Remedy());
    } catch (const TooManyRowsToPermute& Caught) {
        return TooManyRows(Caught);
    } catch (const std::exception& Caught) {
        return QString::fromUtf8(Caught.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString EndedJobStatus(QWidget* Parent, std::exception_ptr Failure) {
    if (!Failure) return QStringLiteral("Finished");
    try {
        std::rethrow_exception(Failure);
    } catch (const Cancelled&) {
        return QStringLiteral("Cancelled");
    } catch (...) {
    }
    // Reached only by failures other than a cancel, which has returned above.
    ShowPlainError(Parent, TableJobMessage(Failure));
    return QStringLiteral("Failed");
}

ShownProgress TableJobShown(const TableJobProgress& Now) {
    ShownProgress Shown;
    // An unknown total of 0 gives a part of 0 instead of a division by zero.
    const double Part = Now.Total > 0 ? static_cast<double>(Now.Done) / static_cast<double>(Now.Total) : 0;
    switch (Now.Step) {
    case TableJobStep::FittingScales:
        Shown.Phase = QStringLiteral("fitting scales, evaluation %1").arg(Now.Done);
        break;
    case TableJobStep::Measures:
        Shown.Phase = QStringLiteral("computing the measures");
        Shown.Fraction = Now.Tests > 0 ? MeasuresShareBeforeTests * Part : Part;
        break;
    case TableJobStep::Permutations:
        Shown.Phase = QStringLiteral("permutation %1 of %2").arg(Now.Done).arg(Now.Total);
        if (Now.Tests > 1) Shown.Phase += QStringLiteral(" (test %1 of %2)").arg(Now.Test + 1).arg(Now.Tests);
        // Permutation 50 of 200 in the second of two tests gives 0.1 + 0.9 * (1 + 0.25) / 2 =
        // 0.6625.
        Shown.Fraction = MeasuresShareBeforeTests + (1 - MeasuresShareBeforeTests) * (Now.Test + Part) /
                                                        std::max(1, Now.Tests);
        break;
    }
    return Shown;
}

QString ProgressLine(const ShownProgress& Now, qint64 MsLeft) {
    QString Line = QStringLiteral("Running: ") + Now.Phase;
    if (MsLeft < 0) return Line;
    // Rounds up, so 1 ms still reads as 1 s; a negative time has already left the line without an
    // estimate.
    const qint64 Seconds = (MsLeft + 999) / 1000;
    if (Seconds < 60) return Line + QStringLiteral(", about %1 s left").arg(Seconds);
    // Rounds to the nearest minute: 89 s gives 1 min, 90 s gives 2 min.
    if (Seconds < 3600) return Line + QStringLiteral(", about %1 min left").arg((Seconds + 30) / 60);
    return Line + QStringLiteral(", about %1 h %2 min left").arg(Seconds / 3600).arg((Seconds % 3600 + 30) / 60);
}

}  // namespace parvelin
