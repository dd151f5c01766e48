/*
 * Supplies the colours of plotted points: one fixed blue, a height scale mixed linearly between
 * five stops, and a hue and brightness pair for a grid position.
 */
#include "plot/PointColours.h"

#include <algorithm>

namespace parvelin {

QColor PointColour() { return QColor(31, 90, 170); }

QGradientStops HeightStops() {
    return {{0.0, QColor(68, 1, 84)},
            {0.25, QColor(59, 82, 139)},
            {0.5, QColor(33, 145, 140)},
            {0.75, QColor(94, 201, 98)},
            {1.0, QColor(253, 231, 37)}};
}

QColor HeightColour(double T) {
    const QGradientStops Stops = HeightStops();
    T = std::clamp(T, 0.0, 1.0);
    // Starts at 1 so that a stop always lies below: T = 0.6 ends at Upper = 3 with W = 0.4.
    int Upper = 1;
    while (Upper + 1 < Stops.size() && Stops[Upper].first < T) ++Upper;
    const auto& [From, Low] = Stops[Upper - 1];
    const auto& [To, High] = Stops[Upper];
    const double W = (T - From) / (To - From);
    const auto Mix = [W](int A, int B) { return static_cast<int>(A + W * (B - A) + 0.5); };
    return QColor(Mix(Low.red(), High.red()), Mix(Low.green(), High.green()), Mix(Low.blue(), High.blue()));
}

QColor GridColour(double U, double V) {
    // Stopping at 0.75 keeps the hue from coming round to red again.
    return QColor::fromHsvF(0.75 * std::clamp(U, 0.0, 1.0), 1.0, 0.45 + 0.55 * std::clamp(V, 0.0, 1.0));
}

}  // namespace parvelin
