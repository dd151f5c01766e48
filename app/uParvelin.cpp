#include "app/uParvelin.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "app/NumberText.h"
#include "app/ParvelinApplication.h"

namespace parvelin {

TfSimCorr* fSimCorr = nullptr;

namespace {

const QColor ResultColour(210, 255, 255);
const QColor PanelColour(98, 0, 187);

// Controls inside a group box are placed relative to its client area, which
// lies inside a 2-pixel frame and below the caption: 254 x 38 pixels of a
// 258 x 56 box.
const QPoint GroupBoxClientOrigin(2, 16);

// A labelled edit's label ends this far to the left of the field and keeps
// the designed height, centred on the field.
constexpr int LabelSpacing = 3;
constexpr int LabelHeight = 14;

// Sets the cursor of the whole application for as long as it lives.
class CursorOverride {
public:
    explicit CursorOverride(Qt::CursorShape Shape) { QApplication::setOverrideCursor(Shape); }
    ~CursorOverride() { QApplication::restoreOverrideCursor(); }
    CursorOverride(const CursorOverride&) = delete;
    CursorOverride& operator=(const CursorOverride&) = delete;
};

}  // namespace

TfSimCorr::TfSimCorr(QWidget* Parent) : QWidget(Parent), Computations(std::make_unique<Engine>()) {
    const QLocale Locale = QLocale::system();
    DecimalSeparator = Locale.decimalPoint().toStdString();
    ThousandSeparator = Locale.groupSeparator().toStdString();

    setWindowTitle(QStringLiteral("Parvelin"));
    QFont Tahoma(QStringLiteral("Tahoma"));
    Tahoma.setPixelSize(11);
    setFont(Tahoma);

    // Created in tab order: Qt chains the focus in order of creation.
    AddButton(RunId::Line, "LineButt", {8, 46, 257, 25}, &TfSimCorr::LineButtClick);
    AddEdit(this, Quantity::Alpha, "distexpTxt", "Alpha (distance exp)", {392, 24, 212, 21});
    AddEdit(this, Quantity::SX, "XweightTxt", "sx", {392, 64, 212, 21});
    AddEdit(this, Quantity::SY, "YweightTxt", "sy", {392, 97, 212, 21});
    AddEdit(this, Quantity::Noise, "noisetxt", "Add noise U[-a...a]:", {392, 128, 212, 21});
    AddEdit(this, Quantity::DistCorr, "dcorrTxt", "distCorr:", {392, 204, 212, 21}, EditRole::Result);
    AddEdit(this, Quantity::SimCorr, "scorrTxt", "simCorr:", {392, 169, 212, 21}, EditRole::Result);
    MaxSxyChk = new QCheckBox(QStringLiteral("Maximize simCorr with resppect to sx and sy"), this);
    MaxSxyChk->setObjectName(QStringLiteral("MaxSxyChk"));
    // The designed width fits a 13-pixel check mark; where the style's mark
    // and spacing are wider, the box grows rather than clip its caption.
    MaxSxyChk->setGeometry(8, 8, std::max(232, MaxSxyChk->sizeHint().width()), 19);
    AddButton(RunId::XShape, "Xbutt", {8, 77, 257, 25}, &TfSimCorr::XbuttClick);
    AddButton(RunId::SineLine, "SineLineButt", {8, 108, 257, 25}, &TfSimCorr::SineLineButtClick);
    AddButton(RunId::RandBox, "RandBoxButt", {8, 139, 257, 25}, &TfSimCorr::RandBoxButtClick);
    AddButton(RunId::Circle, "CircleButt", {8, 170, 257, 25}, &TfSimCorr::CircleButtClick);
    AddButton(RunId::Paraboloid, "ParaboloidButt", {8, 201, 257, 25}, &TfSimCorr::ParaboloidButtClick);
    AddButton(RunId::CmplxLin, "CmplxLinButt", {8, 260, 257, 25}, &TfSimCorr::CmplxLinButtClick);
    QGroupBox* GroupBox1 = AddGroupBox("GroupBox1", "Cmplx regression coefficient", {346, 260, 258, 56});
    AddEdit(GroupBox1, Quantity::Re, "ReTxt", "Re", {22, 7, 89, 21});
    AddEdit(GroupBox1, Quantity::Im, "ImTxt", "Im", {150, 7, 89, 21});
    QGroupBox* GroupBox2 = AddGroupBox("GroupBox2", "simCoh", {297, 332, 359, 56});
    AddEdit(GroupBox2, Quantity::SimCohTot, "totsimtxt", "Tot", {27, 7, 89, 21}, EditRole::Result);
    AddEdit(GroupBox2, Quantity::SimCohRe, "resimtxt", "Re", {139, 7, 89, 21}, EditRole::Result);
    AddEdit(GroupBox2, Quantity::SimCohIm, "imsimtxt", "Im", {251, 7, 89, 21}, EditRole::Result);
    QGroupBox* GroupBox3 = AddGroupBox("GroupBox3", "distCoh", {297, 404, 359, 56});
    AddEdit(GroupBox3, Quantity::DistCohTot, "totdisttxt", "Tot", {27, 7, 89, 21}, EditRole::Result);
    AddEdit(GroupBox3, Quantity::DistCohRe, "redisttxt", "Re", {139, 7, 89, 21}, EditRole::Result);
    AddEdit(GroupBox3, Quantity::DistCohIm, "imdisttxt", "Im", {251, 7, 89, 21}, EditRole::Result);
    AddButton(RunId::CmplxQuad, "CmplxQuadButt", {8, 291, 257, 25}, &TfSimCorr::CmplxQuadButtClick);
    AddButton(RunId::CmplxSqrt, "CmplxSqrtButt", {8, 322, 257, 25}, &TfSimCorr::CmplxSqrtButtClick);
    AddButton(RunId::CmplxLog, "CmplxLogButt", {8, 353, 257, 25}, &TfSimCorr::CmplxLogButtClick);
    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 237, 648, 10);
    Panel1->setAutoFillBackground(true);
    QPalette PanelPalette = Panel1->palette();
    PanelPalette.setColor(QPalette::Window, PanelColour);
    Panel1->setPalette(PanelPalette);

    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(675, 469),
                                    screen()->availableGeometry()));
    fSimCorr = this;
}

TfSimCorr::~TfSimCorr() {
    if (fSimCorr == this) fSimCorr = nullptr;
}

QPushButton* TfSimCorr::AddButton(RunId Id, const char* Name, const QRect& Geometry, Handler Click) {
    auto* Button = new QPushButton(QString::fromLatin1(RunRowOf(Id).Caption), this);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setGeometry(Geometry);
    connect(Button, &QPushButton::clicked, this, Click);
    return Button;
}

QGroupBox* TfSimCorr::AddGroupBox(const char* Name, const char* Caption, const QRect& Geometry) {
    auto* Box = new QGroupBox(QString::fromLatin1(Caption), this);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setGeometry(Geometry);
    return Box;
}

QLineEdit* TfSimCorr::AddEdit(QWidget* Parent, Quantity What, const char* ObjectName, const char* Label,
                              const QRect& Geometry, EditRole Role) {
    const QString Name = QString::fromLatin1(ObjectName);
    const QRect Placed = Geometry.translated(Parent == this ? QPoint(0, 0) : GroupBoxClientOrigin);

    // Inputs start with the runs' default texts, the coefficient's "0.5" in
    // the user's separator so that it reads back under every locale. The two
    // correlations start empty, the coherences at 0.
    QString Text;
    if (Role == EditRole::Input) {
        Text = QString::fromStdString(RunInputs().Text(What)).replace(QLatin1Char('.'),
                                                                     QString::fromStdString(DecimalSeparator));
    } else if (What != Quantity::DistCorr && What != Quantity::SimCorr) {
        Text = QStringLiteral("0");
    }
    auto* Edit = new QLineEdit(Text, Parent);
    Edit->setObjectName(Name);
    Edit->setGeometry(Placed);
    if (Role == EditRole::Result) {
        QPalette ResultPalette = Edit->palette();
        ResultPalette.setColor(QPalette::Base, ResultColour);
        Edit->setPalette(ResultPalette);
    }

    auto* Caption = new QLabel(QString::fromLatin1(Label), Parent);
    Caption->setObjectName(Name + QStringLiteral("Label"));
    Caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Caption->setBuddy(Edit);
    const int Width = Caption->fontMetrics().horizontalAdvance(Caption->text());
    Caption->setGeometry(Placed.left() - LabelSpacing - Width,
                         Placed.top() + (Placed.height() - LabelHeight) / 2, Width, LabelHeight);

    Fields[static_cast<int>(What)] = Edit;
    return Edit;
}

RunInputs TfSimCorr::CollectInputs() const {
    RunInputs Inputs;
    for (int K = 0; K < InputCount; ++K) Inputs.Texts[K] = Fields[K]->text().toStdString();
    Inputs.DecimalSeparator = DecimalSeparator;
    Inputs.ThousandSeparator = ThousandSeparator;
    Inputs.FitScales = MaxSxyChk->isChecked();
    return Inputs;
}

void TfSimCorr::ShowNumber(Quantity What, Real Value) {
    Fields[static_cast<int>(What)]->setText(QString::fromStdString(RealToStr(Value, DecimalSeparator)));
}

void TfSimCorr::ReportFinished() {
    const CursorOverride Arrow(Qt::ArrowCursor);
    QMessageBox Box(QMessageBox::NoIcon, QApplication::applicationName(), QStringLiteral("finished"),
                    QMessageBox::Ok, this);
    Box.setObjectName(QStringLiteral("finishedBox"));
    Box.exec();
}

void TfSimCorr::Run(const std::function<void()>& Steps) {
    std::exception_ptr Failure;
    {
        const CursorOverride Busy(Qt::WaitCursor);
        try {
            Steps();
        } catch (...) {
            Failure = std::current_exception();
        }
    }
    if (Failure) ParvelinApplication::instance()->ReportError(Failure);
}

// Shows each result in its field as soon as the run computes it, so that a
// later step's failure leaves the earlier results on view.
class TfSimCorr::FieldsObserver : public RunObserver {
public:
    explicit FieldsObserver(TfSimCorr& Window) : Window(Window) {}
    void ResultComputed(Quantity What, Real Value) override { Window.ShowNumber(What, Value); }

private:
    TfSimCorr& Window;
};

void TfSimCorr::RunButton(RunId Id) {
    Run([this, Id] {
        FieldsObserver Observer(*this);
        Last = RunExperiment(RunRowOf(Id), CollectInputs(), *Computations, Observer);
        ReportFinished();
    });
}

void TfSimCorr::LineButtClick() { RunButton(RunId::Line); }
void TfSimCorr::XbuttClick() { RunButton(RunId::XShape); }
void TfSimCorr::SineLineButtClick() { RunButton(RunId::SineLine); }
void TfSimCorr::RandBoxButtClick() { RunButton(RunId::RandBox); }
void TfSimCorr::CircleButtClick() { RunButton(RunId::Circle); }
void TfSimCorr::ParaboloidButtClick() { RunButton(RunId::Paraboloid); }
void TfSimCorr::CmplxLinButtClick() { RunButton(RunId::CmplxLin); }
void TfSimCorr::CmplxQuadButtClick() { RunButton(RunId::CmplxQuad); }
void TfSimCorr::CmplxSqrtButtClick() { RunButton(RunId::CmplxSqrt); }
void TfSimCorr::CmplxLogButtClick() { RunButton(RunId::CmplxLog); }

}  // namespace parvelin
