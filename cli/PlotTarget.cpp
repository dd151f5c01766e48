/*
 * Opens the plot file and completes it around the printing of the report.
 */
#include "cli/PlotTarget.h"

#include <QString>

namespace parvelin {

PlotTarget::PlotTarget(const PlotOptions& Options)
    : Options(Options), File(QString::fromLocal8Bit(Options.File.c_str())) {}

void PlotTarget::Step(CommandWatch& Watch, double Done) {
    Watch.Check();
    Watch.Progress().Fraction(Done, "drawing the plot");
}

void PlotTarget::Complete(QGraphicsScene& View, CommandWatch& Watch, const std::function<void()>& Publish) {
    File.Write(View, [&Watch, &Publish] {
        // The last stop before the report: an interrupt noticed here throws, so Publish is not
        // called.
        Watch.Check();
        Publish();
    });
}

}  // namespace parvelin
