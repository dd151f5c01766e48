// "Open table...": a user's table read as its options say (delimiter,
// header, decimal separator, the cells that mean a missing value: told from
// the file by default), its columns and first lines shown as read, what
// makes it no table said before Run; X and Y chosen by names or numbers
// (by default the first two numeric columns that are not a running index),
// the missing-value rule, the measures, exponent and scales or the fit, and
// a permutation test. The analysis runs in the background (BackgroundJob)
// with one progress bar, its step and the time left, and Cancel, every
// window staying responsive; each run's results open in a window of their
// own. Failures show in a plain box. The choices that are not the file's
// own (missing values, measures, permutations) are remembered.
#pragma once

#include <QDialog>
#include <QPointer>
#include <exception>

#include "window/BackgroundJob.h"
#include "window/DependenceDialog.h"
#include "window/TableJob.h"
#include "window/TableResultsWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace parvelin {

class TableReadingPanel;

class OpenTableDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the table at Path; a table that cannot be read says why and
    // runs nothing.
    OpenTableDialog(const QString& Path, QWidget* Parent = nullptr);
    ~OpenTableDialog() override;

    // Asks for a file, in the folder of the last table, and opens its
    // dialog; none if the user chose none.
    static void AskAndOpen(QWidget* Parent);
    // Opens the dialog of the table at Path, deleted once closed.
    static OpenTableDialog* OpenFile(const QString& Path, QWidget* Parent);
    // The table a program's arguments name after the program ("parvelin
    // FILE", a file manager's "Open with"), opened as above; none without.
    static OpenTableDialog* OpenArgument(const QStringList& Arguments, QWidget* Parent);

    QString Path() const { return File; }
    bool Running() const { return Job.Running(); }
    // The results window of the last run that gave results, while it is open.
    TableResultsWindow* Results() const { return Shown; }
    // The dependence matrix dialog its "Dependence matrix..." opened last.
    DependenceDialog* MatrixDialog() const { return Matrix; }

signals:
    // The analysis ended: with results, cancelled or failed.
    void Finished();

public slots:
    void Start();
    void Cancel();

private:
    void Preview();
    TableJobInputs Inputs() const;
    void Ended(std::exception_ptr Failure);
    void ShowResults(const TableJobInputs& Asked, const TableJobResult& Result);
    void Remember() const;

    QString File;
    bool ColumnsTyped = false;  // the user chose X or Y: the defaults no longer follow the file
    TableReadingPanel* Panel;
    QLineEdit* XEdit;
    QLineEdit* YEdit;
    QComboBox* MissingCombo;
    QCheckBox* DistanceChk;
    QCheckBox* SimilarityChk;
    QLineEdit* AlphaEdit;
    QLineEdit* SxEdit;
    QLineEdit* SyEdit;
    QCheckBox* FitChk;
    QSpinBox* PermutationsSpin;
    QProgressBar* Progress;
    QLabel* Status;
    QPushButton* MatrixButton;
    QPushButton* RunButton;
    QPushButton* CancelButton;
    BackgroundJob Job;
    QPointer<TableResultsWindow> Shown;
    QPointer<DependenceDialog> Matrix;
};

}  // namespace parvelin
