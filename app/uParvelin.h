// The main window: the parameter fields, the ten run buttons and the result
// fields. Its object also holds the current sample and the run state.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "app/RunEngine.h"
#include "app/RunFields.h"
#include "app/RunState.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace parvelin {

class TfSimCorr : public QWidget, public RunState, public RunFields {
    Q_OBJECT
public:
    explicit TfSimCorr(QWidget* Parent = nullptr);
    ~TfSimCorr() override;

    Real ReadNumber(FieldId Field) override;
    void ShowNumber(FieldId Field, Real Value) override;
    bool MaximizeChecked() override;
    void ReportFinished() override;

    // The boundary of every run: shows the busy cursor while Steps runs and
    // turns any error escaping it into the error dialog, after which the
    // window is idle again (or the program ends, if the user chooses so).
    void Run(const std::function<void()>& Steps);

public slots:
    // The click handlers of the ten run buttons: each runs its row of the
    // run table on this window.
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

public:
    QPushButton* LineButt;
    QLineEdit* distexpTxt;
    QLineEdit* XweightTxt;
    QLineEdit* YweightTxt;
    QLineEdit* noisetxt;
    QLineEdit* dcorrTxt;
    QLineEdit* scorrTxt;
    QCheckBox* MaxSxyChk;
    QPushButton* Xbutt;
    QPushButton* SineLineButt;
    QPushButton* RandBoxButt;
    QPushButton* CircleButt;
    QPushButton* ParaboloidButt;
    QPushButton* CmplxLinButt;
    QGroupBox* GroupBox1;
    QLineEdit* ReTxt;
    QLineEdit* ImTxt;
    QGroupBox* GroupBox2;
    QLineEdit* totsimtxt;
    QLineEdit* resimtxt;
    QLineEdit* imsimtxt;
    QGroupBox* GroupBox3;
    QLineEdit* totdisttxt;
    QLineEdit* redisttxt;
    QLineEdit* imdisttxt;
    QPushButton* CmplxQuadButt;
    QPushButton* CmplxSqrtButt;
    QPushButton* CmplxLogButt;
    QFrame* Panel1;

private:
    enum class EditRole { Input, Result };

    using Handler = void (TfSimCorr::*)();

    QPushButton* AddButton(RunId Id, const QRect& Geometry, Handler Click);
    void RunButton(RunId Id);
    QGroupBox* AddGroupBox(const char* Name, const char* Caption, const QRect& Geometry);
    QLineEdit* AddEdit(QWidget* Parent, FieldId Field, const char* Label, const QRect& Geometry,
                       EditRole Role = EditRole::Input);

    std::string DecimalSeparator;
    std::string ThousandSeparator;
    std::array<QLineEdit*, FieldCount> Fields{};
};

// The single window, set when it is created.
extern TfSimCorr* fSimCorr;

}  // namespace parvelin
