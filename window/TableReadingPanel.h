// How a dialog reads a user's table, and what it shows of it: the "Reading
// the file" choices (delimiter, header, decimal separator, the further
// cells that mean a missing value), each "Automatic" by default and told
// from the file as the tool tells it, and a preview that says how the file
// was read, lists its columns and first lines, and follows every choice at
// once; what makes the file no table is said in red. The table dialog and
// the dependence matrix dialog show the same panel.
#pragma once

#include <QString>
#include <QWidget>

#include "table/TableSketch.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace parvelin {

class TableReadingPanel : public QWidget {
    Q_OBJECT
public:
    TableReadingPanel(const QString& Path, QWidget* Parent = nullptr);

    // The reading as chosen, with the delimiter and decimal separator the
    // file was found to use; Missing is the dialog's own rule.
    TableReading Reading(MissingRule Missing) const;
    const TableSketch& Sketch() const { return Look; }
    // Adds a row of the dialog's own to the "Reading the file" box.
    void AddRow(const QString& Label, QWidget* Field);
    // The further missing-value cells as typed, for remembering them.
    QString MissingMarks() const;
    void SetMissingMarks(const QString& Marks);
    // Chooses as Other does, for the same file read elsewhere.
    void TakeChoices(const TableReadingPanel& Other);

    // Reads the file's first lines anew with the choices.
    void Preview();

signals:
    // The preview has read the file (Sketch tells how, or why it cannot).
    void Previewed();

private:
    TableReading Chosen() const;

    QString File;
    TableSketch Look;
    QPlainTextEdit* Columns;
    QLabel* Problem;
    QComboBox* DelimiterCombo;
    QComboBox* HeaderCombo;
    QComboBox* DecimalCombo;
    QLineEdit* MissingMarksEdit;
    QFormLayout* ReadingForm;
};

}  // namespace parvelin
