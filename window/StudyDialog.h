// The "Study..." dialog: a power study of one shape (run/Study.h) set up by
// its shape, noise levels, repetitions, permutations, sample size and the
// fit check box, with the exponent and the scales of the main window's
// fields. It runs in the background with a progress bar and Cancel, the
// window staying responsive, and shows the power plot in a window of its own
// when the study ends.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "run/Run.h"
#include "window/StudyRunner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace parvelin {

class PowerWindow;

class StudyDialog : public QDialog {
    Q_OBJECT
public:
    // Fields gives the main window's field texts when a study starts. A
    // window of its own, like the sample window.
    explicit StudyDialog(std::function<RunInputs()> Fields);
    ~StudyDialog() override;

    bool Running() const { return Runner.Running(); }
    // The window of the last power plot; none before the first study ended.
    PowerWindow* Power() const { return PowerView.get(); }

signals:
    void RunningChanged(bool Running);

public slots:
    // Closing the dialog cancels a running study.
    void reject() override;

private:
    void Start();
    void ShowProgress(qint64 Done, qint64 Total);
    void Completed();
    void Ended(const QString& Message);
    void SetRunning(bool Running);
    StudyRequest Request() const;

    std::function<RunInputs()> Fields;
    QComboBox* Shape;
    QLineEdit* Noise;
    QSpinBox* Repetitions;
    QSpinBox* Permutations;
    QSpinBox* SampleSize;
    QCheckBox* Fit;
    QProgressBar* Progress;
    QLabel* Status;
    QPushButton* StartButton;
    QPushButton* CancelButton;
    StudyRunner Runner;
    std::unique_ptr<PowerWindow> PowerView;
};

}  // namespace parvelin
