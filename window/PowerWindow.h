// The window of a study's power plot (plot/PowerScene.h): it follows the
// last study that finished; its context menu and Ctrl+S save the plot as
// shown, PNG or SVG.
#pragma once

#include <QWidget>
#include <memory>

#include "run/PowerCurves.h"

class QGraphicsView;

namespace parvelin {

class PowerScene;

class PowerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PowerWindow(QWidget* Parent = nullptr);
    ~PowerWindow() override;

    // Shows the curves, raised.
    void Show(const PowerCurves& Curves);

    // Writes the plot as shown to File, PNG or SVG by its extension.
    void Save(const QString& File);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    QGraphicsView* View;
    std::unique_ptr<PowerScene> Scene;
};

}  // namespace parvelin
