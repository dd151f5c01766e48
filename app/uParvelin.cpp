#include "app/uParvelin.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "app/FloatEnvironmentGuard.h"
#include "app/NumberText.h"
#include "app/ParvelinApplication.h"

namespace parvelin {

TfSimCorr* fSimCorr = nullptr;

namespace {

const QColor ResultColour(210, 255, 255);
const QColor PanelColour(98, 0, 187);

// The client area as designed; the window never gets smaller, since its
// controls are placed, not laid out, and a smaller window would cut them off.
const QSize DesignedSize(675, 469);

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

// Presses the button it watches on Enter, from either keyboard block, as
// Space does. autoDefault would do the same but draws the focused button as
// a dialog's default one. Being a key press, the Enter never reaches a window
// that a modal box blocks.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress) return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const bool Enter = (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
                           (Key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!Enter) return false;
        if (!Key->isAutoRepeat()) static_cast<QAbstractButton*>(Watched)->click();
        return true;
    }
};

}  // namespace

TfSimCorr::TfSimCorr(QWidget* Parent) : QWidget(Parent) {
    const QLocale Locale = QLocale::system();
    DecimalSeparator = Locale.decimalPoint().toStdString();
    ThousandSeparator = Locale.groupSeparator().toStdString();

    setWindowTitle(QStringLiteral("Parvelin"));
    QFont Tahoma(QStringLiteral("Tahoma"));
    Tahoma.setPixelSize(11);
    setFont(Tahoma);

    // Created in tab order: Qt chains the focus in order of creation.
    LineButt = AddButton(RunId::Line, {8, 46, 257, 25}, &TfSimCorr::LineButtClick);
    distexpTxt = AddEdit(this, FieldId::distexpTxt, "Alpha (distance exp)", {392, 24, 212, 21});
    XweightTxt = AddEdit(this, FieldId::XweightTxt, "sx", {392, 64, 212, 21});
    YweightTxt = AddEdit(this, FieldId::YweightTxt, "sy", {392, 97, 212, 21});
    noisetxt = AddEdit(this, FieldId::noisetxt, "Add noise U[-a...a]:", {392, 128, 212, 21});
    dcorrTxt = AddEdit(this, FieldId::dcorrTxt, "distCorr:", {392, 204, 212, 21}, EditRole::Result);
    scorrTxt = AddEdit(this, FieldId::scorrTxt, "simCorr:", {392, 169, 212, 21}, EditRole::Result);
    MaxSxyChk = new QCheckBox(QStringLiteral("Maximize simCorr with resppect to sx and sy"), this);
    MaxSxyChk->setObjectName(QStringLiteral("MaxSxyChk"));
    // The designed width fits a 13-pixel check mark; where the style's mark
    // and spacing are wider, the box grows rather than clip its caption.
    MaxSxyChk->setGeometry(8, 8, std::max(232, MaxSxyChk->sizeHint().width()), 19);
    Xbutt = AddButton(RunId::XShape, {8, 77, 257, 25}, &TfSimCorr::XbuttClick);
    SineLineButt = AddButton(RunId::SineLine, {8, 108, 257, 25}, &TfSimCorr::SineLineButtClick);
    RandBoxButt = AddButton(RunId::RandBox, {8, 139, 257, 25}, &TfSimCorr::RandBoxButtClick);
    CircleButt = AddButton(RunId::Circle, {8, 170, 257, 25}, &TfSimCorr::CircleButtClick);
    ParaboloidButt = AddButton(RunId::Paraboloid, {8, 201, 257, 25}, &TfSimCorr::ParaboloidButtClick);
    CmplxLinButt = AddButton(RunId::CmplxLin, {8, 260, 257, 25}, &TfSimCorr::CmplxLinButtClick);
    GroupBox1 = AddGroupBox("GroupBox1", "Cmplx regression coefficient", {346, 260, 258, 56});
    ReTxt = AddEdit(GroupBox1, FieldId::ReTxt, "Re", {22, 7, 89, 21});
    ImTxt = AddEdit(GroupBox1, FieldId::ImTxt, "Im", {150, 7, 89, 21});
    GroupBox2 = AddGroupBox("GroupBox2", "simCoh", {297, 332, 359, 56});
    totsimtxt = AddEdit(GroupBox2, FieldId::totsimtxt, "Tot", {27, 7, 89, 21}, EditRole::Result);
    resimtxt = AddEdit(GroupBox2, FieldId::resimtxt, "Re", {139, 7, 89, 21}, EditRole::Result);
    imsimtxt = AddEdit(GroupBox2, FieldId::imsimtxt, "Im", {251, 7, 89, 21}, EditRole::Result);
    GroupBox3 = AddGroupBox("GroupBox3", "distCoh", {297, 404, 359, 56});
    totdisttxt = AddEdit(GroupBox3, FieldId::totdisttxt, "Tot", {27, 7, 89, 21}, EditRole::Result);
    redisttxt = AddEdit(GroupBox3, FieldId::redisttxt, "Re", {139, 7, 89, 21}, EditRole::Result);
    imdisttxt = AddEdit(GroupBox3, FieldId::imdisttxt, "Im", {251, 7, 89, 21}, EditRole::Result);
    CmplxQuadButt = AddButton(RunId::CmplxQuad, {8, 291, 257, 25}, &TfSimCorr::CmplxQuadButtClick);
    CmplxSqrtButt = AddButton(RunId::CmplxSqrt, {8, 322, 257, 25}, &TfSimCorr::CmplxSqrtButtClick);
    CmplxLogButt = AddButton(RunId::CmplxLog, {8, 353, 257, 25}, &TfSimCorr::CmplxLogButtClick);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 237, 648, 10);
    Panel1->setAutoFillBackground(true);
    QPalette PanelPalette = Panel1->palette();
    PanelPalette.setColor(QPalette::Window, PanelColour);
    Panel1->setPalette(PanelPalette);

    setMinimumSize(DesignedSize);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, DesignedSize,
                                    screen()->availableGeometry()));
    fSimCorr = this;
}

TfSimCorr::~TfSimCorr() {
    if (fSimCorr == this) fSimCorr = nullptr;
}

QPushButton* TfSimCorr::AddButton(RunId Id, const QRect& Geometry, Handler Click) {
    const RunRow& Row = RunRowOf(Id);
    auto* Button = new QPushButton(QString::fromLatin1(Row.Caption), this);
    Button->setObjectName(QString::fromLatin1(Row.Button));
    Button->setGeometry(Geometry);
    connect(Button, &QPushButton::clicked, this, Click);
    Button->installEventFilter(new EnterPressesButton(Button));
    return Button;
}

QGroupBox* TfSimCorr::AddGroupBox(const char* Name, const char* Caption, const QRect& Geometry) {
    auto* Box = new QGroupBox(QString::fromLatin1(Caption), this);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setGeometry(Geometry);
    return Box;
}

QLineEdit* TfSimCorr::AddEdit(QWidget* Parent, FieldId Field, const char* Label, const QRect& Geometry,
                              EditRole Role) {
    const QString Name = QString::fromLatin1(FieldName(Field));
    const QRect Placed = Geometry.translated(Parent == this ? QPoint(0, 0) : GroupBoxClientOrigin);

    // The default coefficient "0.5" takes the user's separator, so that it
    // reads back under every locale.
    const QString Text = QString::fromLatin1(InitialText(Field)).replace(QLatin1Char('.'),
                                                                        QString::fromStdString(DecimalSeparator));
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

    Fields[static_cast<int>(Field)] = Edit;
    return Edit;
}

Real TfSimCorr::ReadNumber(FieldId Field) {
    return StrToReal(Fields[static_cast<int>(Field)]->text().toStdString(), DecimalSeparator,
                     ThousandSeparator);
}

void TfSimCorr::ShowNumber(FieldId Field, Real Value) {
    // A line edit scrolls its text as it paints, from where it was scrolled
    // before, just far enough to keep the cursor in view. A number wider
    // than its field would show its last digits ("33100456622965" for
    // 0.33100456622965), after a longer text even with the cursor at its
    // start. Painted empty once, off screen, the field forgets its scroll;
    // the painting keeps its floating-point flags to itself.
    const FloatEnvironmentGuard RunFlags;
    QLineEdit* Edit = Fields[static_cast<int>(Field)];
    Edit->clear();
    Edit->grab();
    Edit->setText(QString::fromStdString(RealToStr(Value, DecimalSeparator)));
    Edit->setCursorPosition(0);
}

bool TfSimCorr::MaximizeChecked() { return MaxSxyChk->isChecked(); }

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

void TfSimCorr::RunButton(RunId Id) {
    Run([this, Id] { RunExperiment(RunRowOf(Id), *this, *this, FastStatistics); });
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
