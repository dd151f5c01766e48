// The main window: a menu bar above the designed form of the parameter
// fields, the ten run buttons and the result fields. It collects the texts
// of the fields, runs the experiment of a button on its engine and shows what
// the run reports; it holds the engine and the record of the last run. The
// menu bar (and the context menu) lead to every feature: F2 ("Show sample")
// opens the sample window, which shows the sample of the last run; "Copy all
// results" copies the results on view as the tool prints them; Ctrl+O
// ("Open table...", or a file dropped on the window) opens a table of the
// user's own (window/OpenTableDialog.h); F3 ("Study...") the dialog of a
// power study; Help the manual and the About box. Each result field shows
// its whole text in its tooltip.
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
class QMenuBar;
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
    // The area below the menu bar that holds the designed form.
    QWidget* Form() const { return Client; }
    QMenuBar* Menus() const { return Bar; }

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

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    using Handler = void (TfSimCorr::*)();
    class FieldsObserver;

    void AddControl(const ControlEntry& Entry);
    QPushButton* AddButton(RunId Id, QWidget* Parent);
    QLineEdit* AddEdit(const ControlEntry& Entry, QWidget* Parent);
    void AddLabel(const ControlEntry& Entry, QWidget* Edit, QWidget* Parent);
    void AddActions();

    // The boundary of every run: shows the busy cursor while Steps runs and
    // turns any error escaping it into the error dialog, after which the
    // window is idle again (or the program ends, if the user chooses so).
    void Run(const std::function<void()>& Steps);
    void RunButton(RunId Id);
    RunInputs CollectInputs() const;
    void ShowNumber(Quantity What, Real Value);
    void ReportFinished();
    void CopyResults() const;

    QMenuBar* Bar;
    QWidget* Client;
    std::string DecimalSeparator;
    std::string ThousandSeparator;
    // The field of each quantity: an input's, or the one a result is shown in.
    std::array<QLineEdit*, QuantityCount> Fields{};
    QCheckBox* MaxSxyChk = nullptr;
    std::unique_ptr<Engine> Computations;
    std::optional<RunResult> Last;
    // The results of the last run that showed any, in the order computed,
    // that run and the inputs it read.
    std::vector<Reading> Shown;
    std::vector<Reading> ShownInputs;
    const RunRow* ShownRow = nullptr;
    std::unique_ptr<SampleWindow> Sample;
    std::unique_ptr<StudyDialog> Study;
};

// The single window, set when it is created.
extern TfSimCorr* fSimCorr;

}  // namespace parvelin
