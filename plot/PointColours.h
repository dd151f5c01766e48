// The colours of a plot's points: one for a plain scatter, a scale for a
// height, and a colour per grid position that a complex map carries from
// one panel to the other.
#pragma once

#include <QColor>
#include <QGradientStops>

namespace parvelin {

QColor PointColour();

// T from 0 (lowest) to 1 (highest): from dark violet through blue and green
// to yellow, ever lighter, so that grey print keeps the order.
QColor HeightColour(double T);

// The stops between which HeightColour interpolates, for a colour bar.
QGradientStops HeightStops();

// U across and V up the grid, both from 0 to 1: the hue runs from red to
// violet across, the brightness grows upwards.
QColor GridColour(double U, double V);

}  // namespace parvelin
