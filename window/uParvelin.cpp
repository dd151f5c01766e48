#include "window/uParvelin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/FloatEnvironmentGuard.h"
#include "run/NumberText.h"
#include "window/ErrorBox.h"
#include "window/HelpWindows.h"
#include "window/DependenceDialog.h"
#include "window/OpenTableDialog.h"
#include "window/ParvelinApplication.h"
#include "window/SampleWindow.h"
#include "window/StudyDialog.h"
#include "window/WindowLayout.h"
#include "plot/SampleRecorder.h"

namespace parvelin {

TfSimCorr* fSimCorr = nullptr;

namespace {

const QColor ResultColour(210, 255, 255);
const QColor PanelColour(98, 0, 187);

// The form below the menu bar as designed; the window never gets smaller,
// since its controls are placed, not laid out, and a smaller window would cut
// them off.
const QSize DesignedSize(WindowWidth, WindowHeight);

// A labelled edit's label ends this far to the left of the field and keeps
// the designed height, centred on the field.
constexpr int LabelSpacing = 3;
constexpr int FinishedBoxWidth = 220;
constexpr int LabelHeight = 14;

QRect Placed(const ControlEntry& Entry) {
    const QRect Box(Entry.Place.Left, Entry.Place.Top, Entry.Place.Width, Entry.Place.Height);
    return *Entry.Parent ? Box.translated(GroupBoxClientLeft, GroupBoxClientTop) : Box;
}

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

// Shows each result in its field as soon as the run computes it, so that a
// later step's failure leaves the earlier results on view.
class TfSimCorr::FieldsObserver : public RunObserver {
public:
    FieldsObserver(TfSimCorr& Window, const RunRow& Row) : Window(Window), Row(Row) {}
    FieldsObserver(const FieldsObserver&) = delete;
    FieldsObserver& operator=(const FieldsObserver&) = delete;

    // The inputs join the results on view once the run shows its first.
    void InputRead(Quantity What, Real Value) override {
        Read.push_back({What, Value});
        if (!First) Window.ShownInputs.push_back({What, Value});
    }

    void ResultComputed(Quantity What, Real Value) override {
        if (First) {
            Window.Shown.clear();
            Window.ShownInputs = Read;
            Window.ShownRow = &Row;
        }
        First = false;
        Window.Shown.push_back({What, Value});
        Window.ShowNumber(What, Value);
    }

private:
    TfSimCorr& Window;
    const RunRow& Row;
    std::vector<Reading> Read;
    bool First = true;
};

TfSimCorr::TfSimCorr(QWidget* Parent)
    : QWidget(Parent), Bar(new QMenuBar(this)), Client(new QWidget(this)), Computations(std::make_unique<Engine>()) {
    const QLocale Locale = QLocale::system();
    DecimalSeparator = Locale.decimalPoint().toStdString();
    ThousandSeparator = Locale.groupSeparator().toStdString();

    setWindowTitle(QStringLiteral("Parvelin"));
    QFont Tahoma(QStringLiteral("Tahoma"));
    Tahoma.setPixelSize(11);
    setFont(Tahoma);

    // Created in tab order: Qt chains the focus in order of creation.
    Client->setObjectName(QStringLiteral("formArea"));
    for (const ControlEntry& Entry : WindowControls) AddControl(Entry);
    AddActions();

    // The window grows by the menu bar's height; the form keeps its size.
    Bar->setObjectName(QStringLiteral("menuBar"));
    Client->setMinimumSize(DesignedSize);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->setMenuBar(Bar);
    Layout->addWidget(Client);
    const QSize WholeSize = DesignedSize + QSize(0, Bar->sizeHint().height());
    setMinimumSize(WholeSize);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, WholeSize, screen()->availableGeometry()));
    setAcceptDrops(true);

    // Placed beside the window, now that it has its place.
    Sample = std::make_unique<SampleWindow>(*this);
    Study = std::make_unique<StudyDialog>([this] { return CollectInputs(); });
    // The ten buttons run on the window's engine while a study runs on its
    // own; they wait for the study, so that the two never compete.
    connect(Study.get(), &StudyDialog::RunningChanged, this, [this](bool Running) {
        for (QPushButton* Button : findChildren<QPushButton*>())
            if (Button->window() == this) Button->setEnabled(!Running);
    });
    fSimCorr = this;
}

TfSimCorr::~TfSimCorr() {
    if (fSimCorr == this) fSimCorr = nullptr;
}

// The context menu's actions, and the menus, which hold them too, so that
// one shortcut belongs to one action, and the entries only the menu bar
// offers. The windows they open are made after the window is placed.
void TfSimCorr::AddActions() {
    auto* ShowSample = new QAction(QStringLiteral("Show sample"), this);
    ShowSample->setShortcut(Qt::Key_F2);
    connect(ShowSample, &QAction::triggered, this, [this] { Sample->Open(); });
    addAction(ShowSample);
    auto* CopyAll = new QAction(QStringLiteral("Copy all results"), this);
    connect(CopyAll, &QAction::triggered, this, &TfSimCorr::CopyResults);
    addAction(CopyAll);
    auto* OpenTable = new QAction(QStringLiteral("Open table..."), this);
    OpenTable->setObjectName(QStringLiteral("openTableAction"));
    OpenTable->setShortcut(QKeySequence::Open);
    connect(OpenTable, &QAction::triggered, this, [this] { OpenTableDialog::AskAndOpen(this); });
    addAction(OpenTable);
    auto* OpenStudy = new QAction(QStringLiteral("Study..."), this);
    OpenStudy->setObjectName(QStringLiteral("studyAction"));
    OpenStudy->setShortcut(Qt::Key_F3);
    connect(OpenStudy, &QAction::triggered, this, [this] { Study->show(); });
    addAction(OpenStudy);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    QMenu* File = Bar->addMenu(QStringLiteral("&File"));
    File->addAction(OpenTable);
    QAction* SavePlot = File->addAction(QStringLiteral("Save plot..."), this, [this] { Sample->SaveAs(); });
    SavePlot->setObjectName(QStringLiteral("savePlotAction"));
    SavePlot->setShortcut(QKeySequence::Save);
    File->addSeparator();
    QAction* Quit = File->addAction(QStringLiteral("Quit"), this, &QWidget::close);
    Quit->setObjectName(QStringLiteral("quitAction"));
    Quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* Edit = Bar->addMenu(QStringLiteral("&Edit"));
    Edit->addAction(CopyAll);

    QMenu* Analysis = Bar->addMenu(QStringLiteral("&Analysis"));
    Analysis->addAction(OpenStudy);
    QAction* Matrix = Analysis->addAction(QStringLiteral("Dependence matrix..."), this,
                                          [this] { DependenceDialog::AskAndOpen(this); });
    Matrix->setObjectName(QStringLiteral("dependenceMatrixAction"));

    QMenu* View = Bar->addMenu(QStringLiteral("&View"));
    View->addAction(ShowSample);

    QMenu* Help = Bar->addMenu(QStringLiteral("&Help"));
    QAction* Manual = Help->addAction(QStringLiteral("Manual"), this, [this] { ShowManual(this); });
    Manual->setObjectName(QStringLiteral("manualAction"));
    Manual->setShortcut(QKeySequence::HelpContents);
    QAction* About = Help->addAction(QStringLiteral("About Parvelin"), this, [this] { ShowAbout(this); });
    About->setObjectName(QStringLiteral("aboutAction"));
}

void TfSimCorr::dragEnterEvent(QDragEnterEvent* Event) {
    for (const QUrl& Url : Event->mimeData()->urls())
        if (Url.isLocalFile()) return Event->acceptProposedAction();
}

// Each table dropped opens in a dialog of its own.
void TfSimCorr::dropEvent(QDropEvent* Event) {
    for (const QUrl& Url : Event->mimeData()->urls())
        if (Url.isLocalFile()) OpenTableDialog::OpenFile(Url.toLocalFile(), this);
    Event->acceptProposedAction();
}

void TfSimCorr::AddControl(const ControlEntry& Entry) {
    QWidget* Parent = *Entry.Parent ? static_cast<QWidget*>(findChild<QGroupBox*>(QString::fromLatin1(Entry.Parent))) : Client;
    const QString Caption = QString::fromLatin1(Entry.Caption);
    QWidget* Control = nullptr;
    switch (Entry.Kind) {
    case ControlKind::Button:
        Control = AddButton(Entry.Run, Parent);
        break;
    case ControlKind::Edit:
    case ControlKind::ResultEdit:
        Control = AddEdit(Entry, Parent);
        break;
    case ControlKind::CheckBox:
        MaxSxyChk = new QCheckBox(Caption, Parent);
        Control = MaxSxyChk;
        break;
    case ControlKind::GroupBox:
        Control = new QGroupBox(Caption, Parent);
        break;
    case ControlKind::Panel: {
        auto* Panel = new QFrame(Parent);
        Panel->setAutoFillBackground(true);
        QPalette PanelPalette = Panel->palette();
        PanelPalette.setColor(QPalette::Window, PanelColour);
        Panel->setPalette(PanelPalette);
        Control = Panel;
        break;
    }
    }
    Control->setObjectName(QString::fromLatin1(Entry.Name));
    QRect Geometry = Placed(Entry);
    // The designed width fits a 13-pixel check mark; where the style's mark
    // and spacing are wider, the box grows rather than clip its caption.
    if (Entry.Kind == ControlKind::CheckBox) Geometry.setWidth(std::max(Geometry.width(), Control->sizeHint().width()));
    Control->setGeometry(Geometry);
    if (Entry.Kind == ControlKind::Edit || Entry.Kind == ControlKind::ResultEdit) AddLabel(Entry, Control, Parent);
}

QPushButton* TfSimCorr::AddButton(RunId Id, QWidget* Parent) {
    static constexpr Handler Handlers[RunCount] = {
        &TfSimCorr::LineButtClick,     &TfSimCorr::XbuttClick,         &TfSimCorr::SineLineButtClick,
        &TfSimCorr::RandBoxButtClick,  &TfSimCorr::CircleButtClick,    &TfSimCorr::ParaboloidButtClick,
        &TfSimCorr::CmplxLinButtClick, &TfSimCorr::CmplxQuadButtClick, &TfSimCorr::CmplxSqrtButtClick,
        &TfSimCorr::CmplxLogButtClick,
    };
    auto* Button = new QPushButton(QString::fromLatin1(RunRowOf(Id).Caption), Parent);
    connect(Button, &QPushButton::clicked, this, Handlers[static_cast<int>(Id)]);
    Button->installEventFilter(new EnterPressesButton(Button));
    return Button;
}

QLineEdit* TfSimCorr::AddEdit(const ControlEntry& Entry, QWidget* Parent) {
    // Inputs start with the runs' default texts, the coefficient's "0.5" in
    // the user's separator so that it reads back under every locale. The two
    // correlations start empty, the coherences at 0.
    QString Text;
    if (Entry.Kind == ControlKind::Edit) {
        Text = QString::fromStdString(RunInputs().Text(Entry.What))
                   .replace(QLatin1Char('.'), QString::fromStdString(DecimalSeparator));
    } else if (Entry.What != Quantity::DistCorr && Entry.What != Quantity::SimCorr) {
        Text = QStringLiteral("0");
    }
    auto* Edit = new QLineEdit(Text, Parent);
    if (Entry.Kind == ControlKind::ResultEdit) {
        QPalette ResultPalette = Edit->palette();
        ResultPalette.setColor(QPalette::Base, ResultColour);
        Edit->setPalette(ResultPalette);
        // The field is narrower than a number of 15 digits.
        Edit->setToolTip(Text);
        connect(Edit, &QLineEdit::textChanged, Edit, &QLineEdit::setToolTip);
    }
    Fields[static_cast<int>(Entry.What)] = Edit;
    return Edit;
}

void TfSimCorr::AddLabel(const ControlEntry& Entry, QWidget* Edit, QWidget* Parent) {
    auto* Caption = new QLabel(QString::fromLatin1(Entry.Caption), Parent);
    Caption->setObjectName(QString::fromLatin1(Entry.Name) + QStringLiteral("Label"));
    Caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Caption->setBuddy(Edit);
    const int Width = Caption->fontMetrics().horizontalAdvance(Caption->text());
    const QRect Field = Edit->geometry();
    Caption->setGeometry(Field.left() - LabelSpacing - Width, Field.top() + (Field.height() - LabelHeight) / 2, Width,
                         LabelHeight);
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
    // A line edit scrolls its text as it paints, from where it was scrolled
    // before, just far enough to keep the cursor in view. A number wider
    // than its field would show its last digits ("33100456622965" for
    // 0.33100456622965), after a longer text even with the cursor at its
    // start. Painted empty once, off screen, the field forgets its scroll;
    // the painting keeps its floating-point flags to itself.
    const FloatEnvironmentGuard RunFlags;
    QLineEdit* Edit = Fields[static_cast<int>(What)];
    Edit->clear();
    Edit->grab();
    Edit->setText(QString::fromStdString(RealToStr(Value, DecimalSeparator)));
    Edit->setCursorPosition(0);
}

// One line "name: value" per result, in the tool's names and its "." form,
// after the run's name, its N and the inputs it read.
void TfSimCorr::CopyResults() const {
    if (!ShownRow) return;
    QString Text = QStringLiteral("run: %1\nN: %2\n").arg(QString::fromLatin1(ShownRow->Caption)).arg(ShownRow->N);
    for (const Reading& R : ShownInputs)
        Text += QString::fromLatin1(QuantityName(R.What)) + QStringLiteral(": ") +
                QString::fromStdString(RealToStr(R.Value, ".")) + QLatin1Char('\n');
    for (const Reading& R : Shown)
        Text += QString::fromLatin1(QuantityName(R.What)) + QStringLiteral(": ") +
                QString::fromStdString(RealToStr(R.Value, ".")) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(Text);
}

void TfSimCorr::ReportFinished() {
    const CursorOverride Arrow(Qt::ArrowCursor);
    QMessageBox Box(QMessageBox::NoIcon, windowTitle(), QStringLiteral("finished"), QMessageBox::Ok, this);
    Box.setObjectName(QStringLiteral("finishedBox"));
    // Return or Space closes it at once, also where the window manager would
    // leave the focus with the main window.
    Box.setDefaultButton(QMessageBox::Ok);
    // Wide enough for a window manager to show the title beside its buttons.
    if (auto* Grid = qobject_cast<QGridLayout*>(Box.layout()))
        Grid->addItem(new QSpacerItem(FinishedBoxWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), Grid->rowCount(),
                      0, 1, Grid->columnCount());
    QTimer::singleShot(0, &Box, [&Box] { Box.activateWindow(); });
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
    const RunRow& Row = RunRowOf(Id);
    FieldsObserver Fields(*this, Row);
    SampleRecorder Recorder(Row, Fields);
    Run([&] {
        Last = RunExperiment(Row, CollectInputs(), *Computations, Recorder);
        ReportFinished();
    });
    // Once the handler is done, also after a failure: a run that stopped
    // after making its sample shows that sample.
    if (Recorder.Record()) Sample->Follow(*Recorder.Record());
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
