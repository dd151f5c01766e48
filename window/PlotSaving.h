// Saving a plot the window shows: a file dialog that offers PNG and SVG and
// asks before it replaces a file, and a box with the message of a failure.
#pragma once

#include <QString>

class QGraphicsScene;
class QWidget;

namespace parvelin {

// Writes the scene to File, PNG or SVG by its extension; a failure shows its
// message in a box titled as Parent.
void SavePlot(QGraphicsScene& Scene, const QString& File, QWidget* Parent);

// Asks for the file, then saves.
void SavePlotAs(QGraphicsScene& Scene, QWidget* Parent);

}  // namespace parvelin
