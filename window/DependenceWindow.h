// The results of one dependence matrix, in a window of their own titled with
// the file: the heatmap the tool draws (the ranked bars against a response)
// beside a sortable table of the pairs (x, y, N, the measures, p and q).
// Hovering a cell of the heatmap shows its pair's values in a tooltip and
// below the plot. "Copy" copies the table as shown, as tab-separated lines;
// "Save CSV..." writes the pairs as the tool's --out file holds them;
// "Save plot..." (and Ctrl+S) writes the plot as PNG or SVG. A click on a
// cell opens its pair's scatter and measures.
#pragma once

#include <QWidget>
#include <QPointer>
#include <memory>

#include "window/BackgroundJob.h"
#include "window/DependenceJob.h"
#include "window/TableResultsWindow.h"

class QGraphicsView;
class QLabel;
class QTableWidget;

namespace parvelin {

class DependenceScene;

class DependenceWindow : public QWidget {
    Q_OBJECT
public:
    DependenceWindow(const DependenceJobInputs& Inputs, DependenceJobResult Result, QWidget* Parent = nullptr);
    ~DependenceWindow() override;

    // The pairs' rows in the tool's --out form, header first.
    std::string Csv() const;
    // The table as shown (its sorting), as tab-separated lines under a header.
    QString TableText() const;
    // What the heatmap's cell at Row and Column (in the plot's order) says:
    // the pair's names and values; empty on the diagonal.
    QString CellText(int Row, int Column) const;
    const DependenceScene& Plot() const { return *Scene; }
    QGraphicsView* PlotView() const { return View; }
    QTableWidget* Pairs() const { return Table; }

    // Opens the pair of the heatmap's cell at Row and Column (in the plot's
    // order) in a results window as the table dialog shows one pair: its
    // scatter and its measures (without a permutation test), computed in the
    // background; nothing on the diagonal.
    void OpenPair(int Row, int Column);
    // The results window of the pair opened last, while it is open.
    TableResultsWindow* PairWindow() const { return PairShown; }

    void SaveCsv(const QString& File);
    void SavePlot(const QString& File);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Fill();
    void Hover(const QPoint& At);

    DependenceJobInputs Asked;
    DependenceJobResult Done;
    QGraphicsView* View;
    QTableWidget* Table;
    QLabel* Status;
    std::unique_ptr<DependenceScene> Scene;
    BackgroundJob PairJob;
    QPointer<TableResultsWindow> PairShown;
};

}  // namespace parvelin
