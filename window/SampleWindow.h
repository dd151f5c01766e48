// The sample window: the view of the last run's sample, beside the main
// window. It follows every run that made a sample, also one that failed
// after that; it opens only when asked; its context menu and Ctrl+S save the
// plot as PNG or SVG; and it keeps in Qt's settings whether it was open and
// where the user left it, to be so again at the next start, on the screen
// (window/SamplePlacement.h).
#pragma once

#include <QSettings>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "plot/PlotRecord.h"

class QAction;
class QGraphicsScene;
class QGraphicsSimpleTextItem;
class QGraphicsView;

namespace parvelin {

class SampleScene;

class SampleWindow : public QWidget {
    Q_OBJECT
public:
    // Opens at once if it was open when the last session ended.
    explicit SampleWindow(const QWidget& MainWindow);
    ~SampleWindow() override;

    // Shows the view of Record from now on.
    void Follow(const PlotRecord& Record);

    // Writes the plot as shown to File, PNG or SVG by its extension; a
    // failure shows its message in a box.
    void Save(const QString& File);

    // The caption on view; empty before the first sample.
    QStringList Caption() const;

public slots:
    // Shows the window, raised, and remembers that it is open.
    void Open();
    // Asks for a file and saves the plot there; before the first sample, says
    // that there is none yet.
    void SaveAs();

protected:
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    // Beside the main window, or where the user left it, on the screen.
    void Place();
    void RememberPlace();

    const QWidget& MainWindow;
    QSettings Settings;
    QGraphicsView* View;
    std::unique_ptr<QGraphicsScene> Empty;  // on view before the first sample
    QGraphicsSimpleTextItem* Waiting;       // its text
    std::unique_ptr<SampleScene> Scene;
    QAction* SaveAction;
    // Where the program put the window, which is not the user's choice.
    QRect Placed;
};

}  // namespace parvelin
