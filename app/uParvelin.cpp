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

TfSimCorr::TfSimCorr(QWidget* Parent) : QWidget(Parent) {
    const QLocale Locale = QLocale::system();
    DecimalSeparator = Locale.decimalPoint().toStdString();
    ThousandSeparator = Locale.groupSeparator().toStdString();

    setWindowTitle(QStringLiteral("Parvelin"));
    QFont Tahoma(QStringLiteral("Tahoma"));
    Tahoma.setPixelSize(11);
    setFont(Tahoma);

    // Created in tab order: Qt chains the focus in order of creation.
    LineButt = AddButton("LineButt", "Line y=x", {8, 46, 257, 25});
    distexpTxt = AddEdit(this, FieldId::distexpTxt, "Alpha (distance exp)", "2", {392, 24, 212, 21});
    XweightTxt = AddEdit(this, FieldId::XweightTxt, "sx", "1", {392, 64, 212, 21});
    YweightTxt = AddEdit(this, FieldId::YweightTxt, "sy", "1", {392, 97, 212, 21});
    noisetxt = AddEdit(this, FieldId::noisetxt, "Add noise U[-a...a]:", "0", {392, 128, 212, 21});
    dcorrTxt = AddEdit(this, FieldId::dcorrTxt, "distCorr:", "", {392, 204, 212, 21}, EditRole::Result);
    scorrTxt = AddEdit(this, FieldId::scorrTxt, "simCorr:", "", {392, 169, 212, 21}, EditRole::Result);
    MaxSxyChk = new QCheckBox(QStringLiteral("Maximize simCorr with resppect to sx and sy"), this);
    MaxSxyChk->setObjectName(QStringLiteral("MaxSxyChk"));
    // The designed width fits a 13-pixel check mark; where the style's mark
    // and spacing are wider, the box grows rather than clip its caption.
    MaxSxyChk->setGeometry(8, 8, std::max(232, MaxSxyChk->sizeHint().width()), 19);
    Xbutt = AddButton("Xbutt", "2 Lines X-shape", {8, 77, 257, 25});
    SineLineButt = AddButton("SineLineButt", "Sine plus Line", {8, 108, 257, 25});
    RandBoxButt = AddButton("RandBoxButt", "Random dots in box", {8, 139, 257, 25});
    CircleButt = AddButton("CircleButt", "Circle", {8, 170, 257, 25});
    ParaboloidButt = AddButton("ParaboloidButt", "Paraboloid", {8, 201, 257, 25});
    CmplxLinButt = AddButton("CmplxLinButt", "Cmplx linear", {8, 260, 257, 25});
    GroupBox1 = AddGroupBox("GroupBox1", "Cmplx regression coefficient", {346, 260, 258, 56});
    // "0.5" is the default coefficient; written with the user's separator so
    // that it reads back under every locale.
    ReTxt = AddEdit(GroupBox1, FieldId::ReTxt, "Re", QString::fromStdString(RealToStr(0.5L, DecimalSeparator)),
                    {22, 7, 89, 21});
    ImTxt = AddEdit(GroupBox1, FieldId::ImTxt, "Im", "-1", {150, 7, 89, 21});
    GroupBox2 = AddGroupBox("GroupBox2", "simCoh", {297, 332, 359, 56});
    totsimtxt = AddEdit(GroupBox2, FieldId::totsimtxt, "Tot", "0", {27, 7, 89, 21}, EditRole::Result);
    resimtxt = AddEdit(GroupBox2, FieldId::resimtxt, "Re", "0", {139, 7, 89, 21}, EditRole::Result);
    imsimtxt = AddEdit(GroupBox2, FieldId::imsimtxt, "Im", "0", {251, 7, 89, 21}, EditRole::Result);
    GroupBox3 = AddGroupBox("GroupBox3", "distCoh", {297, 404, 359, 56});
    totdisttxt = AddEdit(GroupBox3, FieldId::totdisttxt, "Tot", "0", {27, 7, 89, 21}, EditRole::Result);
    redisttxt = AddEdit(GroupBox3, FieldId::redisttxt, "Re", "0", {139, 7, 89, 21}, EditRole::Result);
    imdisttxt = AddEdit(GroupBox3, FieldId::imdisttxt, "Im", "0", {251, 7, 89, 21}, EditRole::Result);
    CmplxQuadButt = AddButton("CmplxQuadButt", "Cmplx quadratic", {8, 291, 257, 25});
    CmplxSqrtButt = AddButton("CmplxSqrtButt", "Cmplx square root", {8, 322, 257, 25});
    CmplxLogButt = AddButton("CmplxLogButt", "Cmplx log", {8, 353, 257, 25});
    Panel1 = new QFrame(this);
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

QPushButton* TfSimCorr::AddButton(const char* Name, const char* Caption, const QRect& Geometry) {
    auto* Button = new QPushButton(QString::fromLatin1(Caption), this);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setGeometry(Geometry);
    return Button;
}

QGroupBox* TfSimCorr::AddGroupBox(const char* Name, const char* Caption, const QRect& Geometry) {
    auto* Box = new QGroupBox(QString::fromLatin1(Caption), this);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setGeometry(Geometry);
    return Box;
}

QLineEdit* TfSimCorr::AddEdit(QWidget* Parent, FieldId Field, const char* Label, const QString& Text,
                              const QRect& Geometry, EditRole Role) {
    const QString Name = QString::fromLatin1(FieldName(Field));
    const QRect Placed = Geometry.translated(Parent == this ? QPoint(0, 0) : GroupBoxClientOrigin);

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
    Fields[static_cast<int>(Field)]->setText(QString::fromStdString(RealToStr(Value, DecimalSeparator)));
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

}  // namespace parvelin
