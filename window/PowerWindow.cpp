/*
 * Shows a study's power curves as a scene resized with the window, and saves that scene on
 * request. The constructor builds an empty view; Show must supply a scene before a save, which
 * dereferences it.
 */
#include "window/PowerWindow.h"

#include <QAction>
#include <QGraphicsView>
#include <QLocale>

#include "window/OnScreen.h"
#include "window/PlotSaving.h"
#include "plot/PowerScene.h"

namespace parvelin {

PowerWindow::PowerWindow(QWidget* Parent) : QWidget(Parent, Qt::Window), View(new QGraphicsView(this)) {
    setObjectName(QStringLiteral("PowerWindow"));
    setWindowTitle(QString::fromUtf8("Parvelin — power"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(320, 240);
    View->setFrameShape(QFrame::NoFrame);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    View->setRenderHint(QPainter::Antialiasing);
    auto* SaveAction = new QAction(QStringLiteral("Save plot..."), this);
    SaveAction->setShortcut(QKeySequence::Save);
    connect(SaveAction, &QAction::triggered, this, [this] { SavePlotAs(*Scene, this); });
    addAction(SaveAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    resize(800, 600);
}

// Defined here because the header only declares PowerScene, and unique_ptr needs the full type to
// delete it.
PowerWindow::~PowerWindow() = default;

void PowerWindow::Show(const PowerCurves& Curves) {
    auto Next = std::make_unique<PowerScene>(Curves, QLocale::system());
    Next->Resize(size());
    // The view moves to the new scene before the assignment below deletes the old one.
    View->setScene(Next.get());
    Scene = std::move(Next);
    show();
    KeepOnScreen(*this);
    raise();
}

void PowerWindow::Save(const QString& File) { SavePlot(*Scene, File, this); }

void PowerWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    View->setGeometry(rect());
    // There is no scene until the first Show.
    if (Scene) Scene->Resize(size());
}

}  // namespace parvelin
