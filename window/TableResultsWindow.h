// The results of one analysis of a user's table, in a window of their own
// titled with the file and the columns, so that runs can be compared side by
// side: the values as the tool's text output names them, selectable and
// copyable, beside the sample plot, both in the tool's "." notation. The
// plot shows the table's X and Y, its axes named after the columns; of a
// side with several columns it shows the first, and its caption says so.
// Its context menu and Ctrl+S save the plot as PNG or SVG.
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
    // The scene as laid out now, for checking that it fills its view.
    const SampleScene& Plot() const { return *Scene; }
    QGraphicsView* PlotView() const { return View; }

    // Writes the plot as shown to File, PNG or SVG by its extension.
    void Save(const QString& File);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPlainTextEdit* Values;
    QGraphicsView* View;
    std::unique_ptr<SampleScene> Scene;
};

// How the window names a side's columns: their header names, or, where one
// has none, the columns as chosen ("column 1 (no name)").
std::string ColumnsShown(const std::vector<std::string>& Names, const std::string& Chosen);

}  // namespace parvelin
