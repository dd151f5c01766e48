#include "window/SampleWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QLocale>

#include "window/PlotSaving.h"
#include "plot/SampleScene.h"

namespace parvelin {
namespace {

const char* const OpenKey = "sampleWindow/open";
const char* const PlaceKey = "sampleWindow/geometry";
const QSize FirstSize(640, 480);
const QSize SmallestSize(320, 240);
constexpr int Gap = 8;  // between the main window and a sample window placed beside it

}  // namespace

SampleWindow::SampleWindow(const QWidget& MainWindow)
    : MainWindow(MainWindow),
      Settings(QStringLiteral("Parvelin"), QStringLiteral("Parvelin")),
      View(new QGraphicsView(this)),
      Empty(std::make_unique<QGraphicsScene>()),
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
    Empty->addSimpleText(QStringLiteral("The sample of the next run shows here."))->setPos(Gap, Gap);
    View->setScene(Empty.get());

    SaveAction->setShortcut(QKeySequence::Save);
    SaveAction->setEnabled(false);
    connect(SaveAction, &QAction::triggered, this, &SampleWindow::SaveAs);
    addAction(SaveAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    resize(FirstSize);
    move(MainWindow.frameGeometry().topRight() + QPoint(Gap, 0));
    if (Settings.contains(QLatin1String(PlaceKey))) restoreGeometry(Settings.value(QLatin1String(PlaceKey)).toByteArray());
    if (Settings.value(QLatin1String(OpenKey), false).toBool()) show();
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
    if (Scene) SavePlotAs(*Scene, this);
}

void SampleWindow::RememberPlace() {
    if (isVisible()) Settings.setValue(QLatin1String(PlaceKey), saveGeometry());
}

void SampleWindow::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    RememberPlace();
}

void SampleWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    View->setGeometry(rect());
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
