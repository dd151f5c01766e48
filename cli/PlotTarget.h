// The file of a command's --plot and the application object that renders
// it, opened before the command computes, so that a path that cannot be
// written stops the command before it runs. Whatever the view, it is drawn
// before the report goes out, and the file is completed only after the
// report reached standard output.
#pragma once

#include <QLocale>
#include <QSizeF>
#include <functional>

#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/OffscreenApplication.h"
#include "plot/PlotFile.h"

QT_BEGIN_NAMESPACE
class QGraphicsScene;
QT_END_NAMESPACE

namespace parvelin {

class PlotTarget {
public:
    // A PlotFileError if the file cannot be opened.
    explicit PlotTarget(const PlotOptions& Options);

    // Draws a Scene of Drawn at the plot's size, then calls Publish (which
    // prints the report) and completes the file only once Publish has
    // succeeded: Ctrl-C while drawing leaves neither a report nor a file, and
    // a report that could not be written leaves no file. A PlotFileError if
    // the file cannot be completed, Cancelled once Watch is interrupted.
    template <typename Scene, typename Source>
    void Write(CommandWatch& Watch, const Source& Drawn, const std::function<void()>& Publish) {
        Step(Watch, 0);
        Scene View(Drawn, QLocale::system());
        Step(Watch, 0.4);
        View.Resize(QSizeF(Options.Width, Options.Height));
        Step(Watch, 0.6);
        Complete(View, Watch, Publish);
    }

private:
    // Stops once Watch is interrupted, else shows Done of the drawing.
    static void Step(CommandWatch& Watch, double Done);
    void Complete(QGraphicsScene& View, CommandWatch& Watch, const std::function<void()>& Publish);

    PlotOptions Options;
    OffscreenApplication Application;
    PlotFile File;
};

}  // namespace parvelin
