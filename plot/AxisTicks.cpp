#include "plot/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace parvelin {
namespace {

// A span this much smaller than the values is a single value, as far as a
// plot can tell.
constexpr double Resolution = 1e-12;

}  // namespace

AxisTicks TicksFor(double Low, double High, int Steps) {
    double Size = std::max(std::fabs(Low), std::fabs(High));
    if (Size < PlotNegligible) Low = High = Size = 0;
    if (!(High - Low > std::max(Size * Resolution, PlotNegligible))) {
        const double Centre = Low / 2 + High / 2;
        const double Half = Size > 0 ? Size / 10 : 1;
        Low = Centre - Half;
        High = Centre + Half;
    }
    Steps = std::clamp(Steps, 1, TargetSteps);
    int Exponent = static_cast<int>(std::floor(std::log10((High - Low) / Steps)));
    const double Unit = std::pow(10.0, Exponent);
    const double Fraction = (High - Low) / Steps / Unit;
    // The round step nearest to the target: 3 to 9 steps in all.
    const double Step = Fraction < 1.5 ? Unit : Fraction < 3 ? 2 * Unit : Fraction < 7 ? 5 * Unit : 10 * Unit;
    if (Fraction >= 7) ++Exponent;

    AxisTicks Axis;
    Axis.Min = std::floor(Low / Step) * Step;
    Axis.Max = std::ceil(High / Step) * Step;
    // The products may round past the data by a hair.
    if (Axis.Min > Low) Axis.Min -= Step;
    if (Axis.Max < High) Axis.Max += Step;
    Axis.Count = static_cast<int>(std::lround((Axis.Max - Axis.Min) / Step)) + 1;
    Axis.Step = Step;

    const double Largest = std::max(std::fabs(Axis.Min), std::fabs(Axis.Max));
    if (Largest >= 1e6 || Exponent < -6) {
        Axis.Form = 'e';
        const int Leading = static_cast<int>(std::floor(std::log10(Largest)));
        Axis.Precision = std::clamp(Leading - Exponent, 0, 15);
    } else {
        Axis.Precision = std::max(0, -Exponent);
    }
    return Axis;
}

}  // namespace parvelin
