// The results of an analysis of a user's table: the values as the tool's
// text output names them, selectable and copyable, beside the sample plot.
// The plot shows the table's X and Y; of a side with several columns it
// shows the first, and its caption says so.
#pragma once

#include <QWidget>
#include <memory>

#include "plot/PlotRecord.h"
#include "window/TableJob.h"

class QGraphicsView;
class QPlainTextEdit;

namespace parvelin {

class SampleScene;

class TableResultsWindow : public QWidget {
    Q_OBJECT
public:
    TableResultsWindow(const TableJobInputs& Inputs, const TableJobResult& Result, QWidget* Parent = nullptr);
    ~TableResultsWindow() override;

    QString Text() const;
    QStringList Caption() const;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    QPlainTextEdit* Values;
    QGraphicsView* View;
    std::unique_ptr<SampleScene> Scene;
};

}  // namespace parvelin
