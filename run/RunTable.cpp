/*
 * Describes the ten runs as constant rows of function pointers, so that code running a row calls
 * through it and needs no switch over shapes. Real rows fill the generator and its writer, complex
 * rows the map and its writer, and the other pair stays null.
 */
#include "run/RunTable.h"

#include "run/SampleFiles.h"
#include "generation/uFunctGeneration.h"

namespace parvelin {
namespace {

// The shapes that draw nothing ignore the run's generator.
template <void (*Shape)(int, DataMatrix&, DataMatrix&)>
void WithoutDraws(RandomGenerator&, int N, DataMatrix& X, DataMatrix& Y) {
    // Gives a shape without random draws the signature of RealShape, leaving the generator's state
    // as it was.
    Shape(N, X, Y);
}

constexpr RealShape RandomDots = &RandBox;

}  // namespace

// A row's place must equal its RunId, and Q must suit the writer: the paraboloid's 2 goes with
// WriteTxt2, which writes Y's columns 1 and 2.
const RunRow RunTable[RunCount] = {
    {"Line y=x", "line", "Line.txt", 1000, &WithoutDraws<&Linear>, &WriteTxt1, nullptr, nullptr, 1},
    {"2 Lines X-shape", "xshape", "Xshape.txt", MaxN, &WithoutDraws<&XShape>, &WriteTxt1, nullptr, nullptr, 1},
    {"Sine plus Line", "sine", "SinePlusLine.txt", 1000, &WithoutDraws<&LinPeriod1>, &WriteTxt1, nullptr, nullptr,
     1},
    {"Random dots in box", "box", "RandomDotsBox.txt", 1000, RandomDots, &WriteTxt1, nullptr, nullptr, 1},
    {"Circle", "circle", "Circle.txt", 1000, &WithoutDraws<&CircleFull>, &WriteTxt1, nullptr, nullptr, 1},
    {"Paraboloid", "paraboloid", "Paraboloid.txt", 900, &WithoutDraws<&Paraboloid>, &WriteTxt2, nullptr, nullptr,
     2},
    {"Cmplx linear", "cmplx-linear", "CmplxLinear.txt", 900, nullptr, nullptr, &CmplxLinear, &WriteTxt3, 1},
    {"Cmplx quadratic", "cmplx-quad", "CmplxQuad.txt", 900, nullptr, nullptr, &CmplxQuad, &WriteTxt3, 1},
    {"Cmplx square root", "cmplx-sqrt", "CmplxSqrt.txt", 900, nullptr, nullptr, &CmplxPrincipleSqrt, &WriteTxt3, 1},
    {"Cmplx log", "cmplx-log", "CmplxLog.txt", 900, nullptr, nullptr, &CmplxLog, &WriteTxt3, 1},
};

}  // namespace parvelin
