// The range and ticks of one axis of a plot: round numbers that hold the
// data, ticks a step of 1, 2 or 5 times a power of ten apart, and labels
// with as many digits as the step needs.
#pragma once

namespace parvelin {

// A plot shows values up to this magnitude, so that every difference of two
// of them stays a finite double.
constexpr double PlotLimit = 1e300;
// Magnitudes below this count as 0: their steps would leave the normal range
// of double.
constexpr double PlotNegligible = 1e-280;

struct AxisTicks {
    double Min = 0;
    double Max = 1;
    int Count = 2;      // ticks, both ends included
    double Step = 1;    // between two ticks
    char Form = 'f';    // of the labels, as printf's: 'f', or 'e' for very large or small numbers
    int Precision = 0;  // digits after the decimal separator
};

// The steps an axis aims at where it has room for them; a short axis aims
// at fewer, so that its labels keep apart.
constexpr int TargetSteps = 5;

// The axis for data from Low to High (Low <= High, both within PlotLimit),
// about Steps steps long (1 to TargetSteps). Data of a single value get a
// range around it.
AxisTicks TicksFor(double Low, double High, int Steps = TargetSteps);

}  // namespace parvelin
