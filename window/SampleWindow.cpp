#include "window/SampleWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "plot/SampleScene.h"
#include "window/ErrorBox.h"
#include "window/PlotSaving.h"
#include "window/SamplePlacement.h"

namespace parvelin {
namespace {

const char* const OpenKey = "sampleWindow/open";
// Where the user left the window, in device-independent pixels, and the
// scale factor they had then.
const char* const PlaceKey = "sampleWindow/geometry";
const char* const ScaleKey = "sampleWindow/scale";
const QSize FirstSize(640, 480);
// Where the caption of a complex run and two panels with their ticks show
// whole; a plot written smaller wraps the caption and thins the ticks.
const QSize SmallestSize(560, 400);

// The frame's margins around the window: its own once shown, else those of
// a window shown like it.
QMargins FrameMargins(const QWidget& Window, const QWidget& Like) {
    const QWidget& Known = Window.isVisible() ? Window : Like;
    const QRect Frame = Known.frameGeometry(), Inner = Known.geometry();
    return {Inner.left() - Frame.left(), Inner.top() - Frame.top(), Frame.right() - Inner.right(),
            Frame.bottom() - Inner.bottom()};
}

}  // namespace

SampleWindow::SampleWindow(const QWidget& MainWindow)
    : MainWindow(MainWindow),
      Settings(QStringLiteral("Parvelin"), QStringLiteral("Parvelin")),
      View(new QGraphicsView(this)),
      Empty(std::make_unique<QGraphicsScene>()),
      Waiting(Empty->addSimpleText(QStringLiteral("The sample of the next run shows here."))),
      SaveAction(new QAction(QStringLiteral("Save plot..."), this)) {
    setObjectName(QStringLiteral("SampleWindow"));
    setWindowTitle(QString::fromUtf8("Parvelin — sample"));
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(SmallestSize);

    View->setFrameShape(QFrame::NoFrame);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    View->setRenderHint(QPainter::Antialiasing);
    Empty->setBackgroundBrush(Qt::white);
    View->setScene(Empty.get());

    SaveAction->setShortcut(QKeySequence::Save);
    SaveAction->setEnabled(false);
    connect(SaveAction, &QAction::triggered, this, &SampleWindow::SaveAs);
    addAction(SaveAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    resize(FirstSize);
    if (Settings.value(QLatin1String(OpenKey), false).toBool()) {
        Place();
        show();
    }
}

SampleWindow::~SampleWindow() = default;

void SampleWindow::Follow(const PlotRecord& Record) {
    auto Next = std::make_unique<SampleScene>(Record, QLocale::system());
    Next->Resize(size());
    View->setScene(Next.get());
    Scene = std::move(Next);
    SaveAction->setEnabled(true);
}

QStringList SampleWindow::Caption() const { return Scene ? Scene->Caption() : QStringList(); }

void SampleWindow::Open() {
    if (!isVisible()) Place();
    show();
    raise();
    activateWindow();
    Settings.setValue(QLatin1String(OpenKey), true);
    RememberPlace();
}

void SampleWindow::Save(const QString& File) {
    if (Scene) SavePlot(*Scene, File, this);
}

void SampleWindow::SaveAs() {
    if (Scene)
        SavePlotAs(*Scene, this);
    else
        ShowPlainError(isVisible() ? this : nullptr,
                       QStringLiteral("There is no plot to save yet: run one of the experiments first."));
}

void SampleWindow::Place() {
    const QMargins Margins = FrameMargins(*this, MainWindow);
    const QRect Remembered = Settings.value(QLatin1String(PlaceKey)).toRect();
    QRect Frame;
    if (Remembered.isValid()) {
        const double Then = Settings.value(QLatin1String(ScaleKey), 1.0).toDouble();
        Frame = UnderScale(Remembered, Then, MainWindow.devicePixelRatioF()).marginsAdded(Margins);
        const QScreen* Screen = QGuiApplication::screenAt(Frame.center());
        Frame = KeptInside(Frame, (Screen ? Screen : MainWindow.screen())->availableGeometry());
    } else {
        Frame = BesideMainWindow(MainWindow.frameGeometry(), size().grownBy(Margins),
                                 MainWindow.screen()->availableGeometry());
    }
    setGeometry(Frame.marginsRemoved(Margins));
    Placed = geometry();
}

// Only a place the user chose is remembered: one the program moved inside
// the screen would otherwise replace it for good.
void SampleWindow::RememberPlace() {
    if (!isVisible() || geometry() == Placed) return;
    Settings.setValue(QLatin1String(PlaceKey), geometry());
    Settings.setValue(QLatin1String(ScaleKey), devicePixelRatioF());
}

void SampleWindow::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    RememberPlace();
}

void SampleWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    View->setGeometry(rect());
    Empty->setSceneRect(QRectF(rect()));
    Waiting->setPos(QRectF(rect()).center() - Waiting->boundingRect().center());
    if (Scene) Scene->Resize(size());
    RememberPlace();
}

// When the program ends, Qt closes this window after the main window: it
// stays remembered as open then. Only closing it beside the open main
// window forgets that.
void SampleWindow::closeEvent(QCloseEvent* Event) {
    if (MainWindow.isVisible()) Settings.setValue(QLatin1String(OpenKey), false);
    QWidget::closeEvent(Event);
}

}  // namespace parvelin
