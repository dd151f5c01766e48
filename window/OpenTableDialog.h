// "Open table...": a user's table, its columns and first lines shown, X and
// Y chosen by names or numbers as the tool takes them, the missing-value
// rule, the measures, exponent and scales or the fit, and a permutation
// test. The analysis runs on a worker thread with a progress bar and Cancel
// while every window stays responsive; its results open in a results
// window. Complex coordinates (pairs of columns) are left to the tool's
// --complex.
#pragma once

#include <QDialog>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>

#include "window/TableJob.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace parvelin {

class TableResultsWindow;

class OpenTableDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the table at Path; a table that cannot be read says why in the
    // preview and runs nothing.
    OpenTableDialog(const QString& Path, QWidget* Parent = nullptr);
    ~OpenTableDialog() override;

    // Asks for a file and opens its dialog; none if the user chose none.
    static void AskAndOpen(QWidget* Parent);
    // Opens the dialog of the table at Path, deleted once closed.
    static OpenTableDialog* OpenFile(const QString& Path, QWidget* Parent);
    // The table a program's arguments name after the program ("parvelin
    // FILE", a file manager's "Open with"), opened as above; none without.
    static OpenTableDialog* OpenArgument(const QStringList& Arguments, QWidget* Parent);

    QString Path() const { return File; }
    bool Running() const { return Worker != nullptr; }
    TableResultsWindow* Results() const { return Shown.get(); }

signals:
    // The analysis ended: with results, cancelled or failed.
    void Finished();

public slots:
    void Start();
    void Cancel();

private:
    void Preview();
    TableJobInputs Inputs() const;
    void Done();

    QString File;
    QPlainTextEdit* Columns;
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
    QPushButton* RunButton;
    QPushButton* CancelButton;

    std::atomic<bool> Stop{false};
    std::unique_ptr<QThread> Worker;
    TableJobInputs Asked;
    std::optional<TableJobResult> Result;
    std::exception_ptr Failure;
    std::unique_ptr<TableResultsWindow> Shown;
};

}  // namespace parvelin
