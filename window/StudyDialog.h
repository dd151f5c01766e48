// The "Study..." dialog: a power study of one shape (run/Study.h) set up by
// its shape, noise levels, repetitions, permutations, sample size, the
// significance, the seed (empty: from the clock; typed: the study repeats),
// the measures and the fit check box, with the exponent and the scales of the
// main window's fields. It runs in the background (BackgroundJob) with a
// progress bar, the time left and Cancel, the window staying responsive;
// when the study ends, its table of power, 95 % Wilson interval, mean and
// standard deviation per noise level and measure fills the dialog (copied
// with "Copy", its rows saved as the tool's --out writes them with "Save
// CSV..."), and the power plot opens in a window of its own. The settings
// are remembered.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "run/Run.h"
#include "run/Study.h"
#include "window/BackgroundJob.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace parvelin {

class PowerWindow;

class StudyDialog : public QDialog {
    Q_OBJECT
public:
    // Fields gives the main window's field texts when a study starts. A
    // window of its own, like the sample window.
    explicit StudyDialog(std::function<RunInputs()> Fields);
    ~StudyDialog() override;

    bool Running() const { return Job.Running(); }
    // The window of the last power plot; none before the first study ended.
    PowerWindow* Power() const { return PowerView.get(); }
    // The record of the last study that finished; none before.
    const StudyRecord* Record() const { return Last.get(); }

    // Writes the rows of the last study to File, as the tool's --out does; a
    // failure shows in a plain box.
    void SaveRows(const QString& File);
    // The results table as tab-separated lines, as "Copy" copies it.
    QString TableText() const;

signals:
    void RunningChanged(bool Running);

public slots:
    // Closing the dialog cancels a running study.
    void reject() override;

private:
    void Start();
    void Completed(std::shared_ptr<StudyRecord> Record);
    void Ended(std::exception_ptr Failure);
    void SetRunning(bool Running);
    void FillTable(const StudyRecord& Record);
    void AskAndSaveRows();
    void Remember() const;
    StudyRequest Request() const;

    std::function<RunInputs()> Fields;
    QComboBox* Shape;
    QLineEdit* Noise;
    QSpinBox* Repetitions;
    QSpinBox* Permutations;
    QSpinBox* SampleSize;
    QLineEdit* Significance;
    QLineEdit* Seed;
    QComboBox* Measures;
    QCheckBox* Fit;
    QProgressBar* Progress;
    QLabel* Status;
    QTableWidget* Results;
    QPushButton* StartButton;
    QPushButton* CancelButton;
    QPushButton* CopyButton;
    QPushButton* SaveButton;
    BackgroundJob Job;
    std::uint32_t SeedInWork = 0;
    std::unique_ptr<StudyRecord> Last;
    std::unique_ptr<PowerWindow> PowerView;
};

}  // namespace parvelin
