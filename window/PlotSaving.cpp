/*
 * Writes a graphics scene to a PNG or SVG file: SavePlotAs asks for the name and hands it to
 * SavePlot, which turns a PlotFileError into a message box and lets other exceptions pass.
 */
#include "window/PlotSaving.h"

#include <QFileDialog>

#include "plot/PlotFile.h"
#include "window/ErrorBox.h"
#include "window/Remembered.h"

namespace parvelin {

void SavePlot(QGraphicsScene& Scene, const QString& File, QWidget* Parent) {
    try {
        PlotFile Plot(File);
        Plot.Write(Scene);
    } catch (const PlotFileError& Error) {
        ShowPlainError(Parent, QString::fromStdString(Error.what()));
    }
}

// The file dialog asks before it lets an existing file be replaced.
void SavePlotAs(QGraphicsScene& Scene, QWidget* Parent) {
    QFileDialog Dialog(Parent, QStringLiteral("Save plot"));
    Dialog.setObjectName(QStringLiteral("savePlotDialog"));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList Filters = {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG drawing (*.svg)")};
    Dialog.setNameFilters(Filters);
    Dialog.setDefaultSuffix(QStringLiteral("png"));
    Dialog.setDirectory(LastFolder(QStringLiteral("plots")));
    // The default suffix follows the filter, since the extension decides the format: "curve" typed
    // under the SVG filter is saved as "curve.svg", while a name typed with an extension keeps it.
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog, [&Dialog, Filters](const QString& Filter) {
        Dialog.setDefaultSuffix(Filter == Filters.back() ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return;
    RememberFolder(QStringLiteral("plots"), Dialog.selectedFiles().front());
    SavePlot(Scene, Dialog.selectedFiles().front(), Parent);
}

}  // namespace parvelin
