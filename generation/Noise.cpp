#include "generation/Noise.h"

#include "core/FloatErrors.h"

namespace parvelin {
namespace {

// Draws one U and moves Value by ((U − 0.5)·2)·A. The sum is checked before it
// is stored (through a volatile, so that it is computed before the flags are
// read), and an overflow leaves the value as it was.
void AddOneNoise(RandomGenerator& Generator, Real A, Real& Value) {
    const Real U = Generator.Random();
    volatile Real Sum = ((U - 0.5L) * 2) * A + Value;
    RaiseFloatErrors();
    Value = Sum;
}

}  // namespace

void AddNoise1(RandomGenerator& Generator, int N, Real A, DataMatrix& Y) {
    ClearFloatErrors();
    Generator.Randomize();
    for (int I = 1; I <= N; ++I) AddOneNoise(Generator, A, Y[I][1]);
}

void AddNoise2(RandomGenerator& Generator, int N, Real A, DataMatrix& YRe, DataMatrix& YIm) {
    ClearFloatErrors();
    Generator.Randomize();
    for (int I = 1; I <= N; ++I) {
        AddOneNoise(Generator, A, YRe[I][1]);
        AddOneNoise(Generator, A, YIm[I][1]);
    }
}

void AddNoise1(int N, Real A, DataMatrix& Y) { AddNoise1(DefaultGenerator(), N, A, Y); }

void AddNoise2(int N, Real A, DataMatrix& YRe, DataMatrix& YIm) { AddNoise2(DefaultGenerator(), N, A, YRe, YIm); }

}  // namespace parvelin
