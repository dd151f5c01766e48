// The main window: the parameter fields, the ten run buttons and the result
// fields. It collects the texts of the fields, runs the experiment of a
// button on its engine and shows what the run reports; it holds the engine
// and the record of the last run. F2 and its context menu ("Show sample")
// open the sample window, which shows the sample of the last run; the menu's
// "Copy all results" copies the results on view as the tool prints them.
// Each result field shows its whole text in its tooltip. Ctrl+O and the menu's
// "Open table..." open a table of the user's own (window/OpenTableDialog.h);
// F3 and "Study..." open the dialog of a power study.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/Quantity.h"
#include "run/Run.h"
#include "run/RunTable.h"
#include "window/WindowLayout.h"
#include "engine/Engine.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace parvelin {

class SampleWindow;
class StudyDialog;

class TfSimCorr : public QWidget {
    Q_OBJECT
public:
    explicit TfSimCorr(QWidget* Parent = nullptr);
    ~TfSimCorr() override;

    // The record of the last run that finished, if any.
    const std::optional<RunResult>& LastRun() const { return Last; }

public slots:
    // The click handlers of the ten run buttons: each runs its row of the
    // run table with the texts of the fields, synchronously.
    void LineButtClick();
    void XbuttClick();
    void SineLineButtClick();
    void RandBoxButtClick();
    void CircleButtClick();
    void ParaboloidButtClick();
    void CmplxLinButtClick();
    void CmplxQuadButtClick();
    void CmplxSqrtButtClick();
    void CmplxLogButtClick();

private:
    using Handler = void (TfSimCorr::*)();
    class FieldsObserver;

    void AddControl(const ControlEntry& Entry);
    QPushButton* AddButton(RunId Id, QWidget* Parent);
    QLineEdit* AddEdit(const ControlEntry& Entry, QWidget* Parent);
    void AddLabel(const ControlEntry& Entry, QWidget* Edit, QWidget* Parent);

    // The boundary of every run: shows the busy cursor while Steps runs and
    // turns any error escaping it into the error dialog, after which the
    // window is idle again (or the program ends, if the user chooses so).
    void Run(const std::function<void()>& Steps);
    void RunButton(RunId Id);
    RunInputs CollectInputs() const;
    void ShowNumber(Quantity What, Real Value);
    void ReportFinished();
    void CopyResults() const;

    std::string DecimalSeparator;
    std::string ThousandSeparator;
    // The field of each quantity: an input's, or the one a result is shown in.
    std::array<QLineEdit*, QuantityCount> Fields{};
    QCheckBox* MaxSxyChk = nullptr;
    std::unique_ptr<Engine> Computations;
    std::optional<RunResult> Last;
    // The results of the last run that showed any, in the order computed.
    std::vector<Reading> Shown;
    std::unique_ptr<SampleWindow> Sample;
    std::unique_ptr<StudyDialog> Study;
};

// The single window, set when it is created.
extern TfSimCorr* fSimCorr;

}  // namespace parvelin
