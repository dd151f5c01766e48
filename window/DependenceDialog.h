// "Dependence matrix...": a user's table read as the table dialog reads it
// (the same reading panel), the columns to pair (every numeric one by
// default) or set against one response, the measures, the test and the
// adjustment of its p-values. Every pair is computed in the background
// (BackgroundJob) with its progress ("pair 120 of 19900"), the time left and
// Cancel; each matrix opens in a results window of its own. Failures show in
// a plain box. The choices that are not the file's own are remembered.
#pragma once

#include <QDialog>
#include <QPointer>
#include <exception>

#include "window/BackgroundJob.h"
#include "window/DependenceJob.h"
#include "window/DependenceWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace parvelin {

class TableReadingPanel;

class DependenceDialog : public QDialog {
    Q_OBJECT
public:
    DependenceDialog(const QString& Path, QWidget* Parent = nullptr);
    ~DependenceDialog() override;

    // Asks for a table, in the folder of the last one, and opens its dialog.
    static void AskAndOpen(QWidget* Parent);
    // Opens the dialog of the table at Path, deleted once closed.
    static DependenceDialog* OpenFile(const QString& Path, QWidget* Parent);
    // The same, reading the table as Reading (the table dialog's panel) does.
    static DependenceDialog* OpenFile(const QString& Path, QWidget* Parent, const TableReadingPanel& Reading);

    bool Running() const { return Job.Running(); }
    // The results window of the last matrix, while it is open.
    DependenceWindow* Results() const { return Shown; }

signals:
    // The computation ended: with results, cancelled or failed.
    void Finished();

public slots:
    void Start();
    void Cancel();

private:
    DependenceJobInputs Inputs() const;
    void Ended(std::exception_ptr Failure);
    void TestChanged();
    void Remember() const;

    QString File;
    TableReadingPanel* Panel;
    QComboBox* MissingCombo;
    QLineEdit* ColumnsEdit;
    QLineEdit* AgainstEdit;
    QCheckBox* DistanceChk;
    QCheckBox* BiasCorrectedChk;
    QCheckBox* SimilarityChk;
    QCheckBox* PearsonChk;
    QCheckBox* SpearmanChk;
    QLineEdit* AlphaEdit;
    QLineEdit* SxEdit;
    QLineEdit* SyEdit;
    QCheckBox* StandardizeChk;
    QComboBox* TestCombo;
    QSpinBox* PermutationsSpin;
    QLineEdit* SeedEdit;
    QComboBox* AdjustCombo;
    QProgressBar* Progress;
    QLabel* Status;
    QPushButton* RunButton;
    QPushButton* CancelButton;
    BackgroundJob Job;
    QPointer<DependenceWindow> Shown;
};

}  // namespace parvelin
