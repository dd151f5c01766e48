#include "generation/uFunctGeneration.h"

#include <cmath>

#include "core/Elementary.h"
#include "core/FloatErrors.h"
#include "core/RandomGenerator.h"

namespace parvelin {
namespace {

// The extended value nearest to pi; the compiler rounds the literal.
constexpr Real Pi = 3.141592653589793238462643383279502884L;

// N evenly spaced values from XMin to XMax as I·B + A, the product rounded
// before the offset is added. Keeping this order makes the first value exactly
// XMin on every grid the runs use; the last may miss XMax by one unit in the
// last place.
struct Spacing {
    Real B;  // step
    Real A;  // offset: the value before the first

    Real At(int I) const { return I * B + A; }
};

// A single point makes the step a division by zero, which ends the caller
// before it has written anything.
Spacing SpacingRule(int N, Real XMin, Real XMax) {
    // Stored through a volatile so that the division is done before the flags are read.
    volatile Real Step = (XMax - XMin) / (N - 1);
    RaiseFloatErrors();
    const Real B = Step;
    return {B, XMin - B};
}

// Points per axis of the square grid that holds about N points. A negative N
// makes the root invalid, which ends the caller before it has written anything.
int GridSize(int N) {
    // Volatile, so that the root is taken before the flags are read.
    volatile Real Root = std::sqrt(static_cast<Real>(N));
    RaiseFloatErrors();
    return static_cast<int>(std::lrint(Root));
}

void XValues(int N, Real XMin, Real XMax, DataMatrix& X) {
    const Spacing S = SpacingRule(N, XMin, XMax);
    for (int I = 1; I <= N; ++I) X[I][1] = S.At(I);
}

// The N×N grid of pairs (x_I, x_J), row (I − 1)·N + J, x_I in column OuterColumn
// of Outer and x_J in column InnerColumn of Inner.
void Grid(int N, Real XMin, Real XMax, DataMatrix& Outer, int OuterColumn, DataMatrix& Inner,
          int InnerColumn) {
    const Spacing S = SpacingRule(N, XMin, XMax);
    int K = 0;
    for (int I = 1; I <= N; ++I) {
        const Real R1 = S.At(I);
        for (int J = 1; J <= N; ++J) {
            K = K + 1;
            const Real R2 = S.At(J);
            Outer[K][OuterColumn] = R1;
            Inner[K][InnerColumn] = R2;
        }
    }
}

void XValues2(int N, Real XMin, Real XMax, DataMatrix& X) { Grid(N, XMin, XMax, X, 1, X, 2); }

void XValues3(int N, Real XMin, Real XMax, DataMatrix& XRe, DataMatrix& XIm) {
    Grid(N, XMin, XMax, XRe, 1, XIm, 1);
}

// f(x + i·y) = AR + i·AI, one per complex map.
using ComplexFunction = void (*)(Real X, Real Y, Real& AR, Real& AI);

void Identity(Real X, Real Y, Real& AR, Real& AI) {
    AR = X;
    AI = Y;
}

void Square(Real X, Real Y, Real& AR, Real& AI) {
    AR = X * X - Y * Y;
    AI = (2 * X) * Y;
}

// Both radicands are non-negative: the rounded modulus never falls below |x|.
// A zero imaginary part takes the positive root, as on the negative real axis.
void PrincipalRoot(Real X, Real Y, Real& AR, Real& AI) {
    const Real R = std::sqrt(X * X + Y * Y);
    AR = std::sqrt((R + X) / 2);
    AI = std::sqrt((R - X) / 2);
    if (Y < 0) AI = -AI;
}

void Logarithm(Real X, Real Y, Real& AR, Real& AI) {
    AR = Ln(std::sqrt(X * X + Y * Y));
    AI = std::atan(Y / X);
}

// Fills the grid, then maps its first N rows and multiplies by a. Each row is
// checked before it is written, so a failing row and the rows after it keep
// their earlier contents and no non-finite value is ever stored.
void CmplxMap(ComplexFunction F, int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm,
              DataMatrix& YRe, DataMatrix& YIm) {
    ClearFloatErrors();
    const int N2 = GridSize(N);
    XValues3(N2, -1, 1, XRe, XIm);
    for (int I = 1; I <= N; ++I) {
        Real AR;
        Real AI;
        F(XRe[I][1], XIm[I][1], AR, AI);
        // Volatile, so that the row is computed before the flags are read.
        volatile Real Re = AR * ARe - AI * AIm;
        volatile Real Im = AR * AIm + AI * ARe;
        RaiseFloatErrors();
        YRe[I][1] = Re;
        YIm[I][1] = Im;
    }
}

}  // namespace

void Linear(int N, DataMatrix& X, DataMatrix& Y) {
    ClearFloatErrors();
    XValues(N, 0, 1, X);
    for (int I = 1; I <= N; ++I) Y[I][1] = X[I][1];
}

void XShape(int N, DataMatrix& X, DataMatrix& Y) {
    ClearFloatErrors();
    const int N1 = N / 2;
    const Spacing S = SpacingRule(N1, 0, 1);
    for (int I = 1; I <= N1; ++I) {
        X[I][1] = S.At(I);
        Y[I][1] = X[I][1];
        X[I + N1][1] = S.At(I);
        Y[I + N1][1] = 1 - X[I][1];
    }
}

void LinPeriod1(int N, DataMatrix& X, DataMatrix& Y) {
    ClearFloatErrors();
    XValues(N, 0, 1, X);
    const Real Frequency = Pi * 7;
    for (int I = 1; I <= N; ++I) Y[I][1] = std::sin(Frequency * X[I][1]) + X[I][1];
}

void RandBox(RandomGenerator& Generator, int N, DataMatrix& X, DataMatrix& Y) {
    ClearFloatErrors();
    Generator.Randomize();
    for (int I = 1; I <= N; ++I) {
        X[I][1] = Generator.Random();
        Y[I][1] = Generator.Random();
    }
}

void RandBox(int N, DataMatrix& X, DataMatrix& Y) { RandBox(DefaultGenerator(), N, X, Y); }

void CircleFull(int N, DataMatrix& X, DataMatrix& Y) {
    ClearFloatErrors();
    XValues(N, -1, 1, X);
    for (int I = 1; I <= N; ++I) {
        Real R = 1 - X[I][1] * X[I][1];
        // The last abscissa may overshoot 1 by one unit in the last place.
        if (!(R >= 0)) R = 0;
        // Negating after the root keeps the lower half's sign even at R = 0.
        Y[I][1] = I % 2 == 1 ? std::sqrt(R) : -std::sqrt(R);
    }
}

void Paraboloid(int N, DataMatrix& Z, DataMatrix& XY) {
    ClearFloatErrors();
    const int N2 = GridSize(N);
    XValues2(N2, -1, 1, XY);
    for (int I = 1; I <= N; ++I) Z[I][1] = XY[I][1] * XY[I][1] + XY[I][2] * XY[I][2];
}

void CmplxLinear(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
                 DataMatrix& YIm) {
    CmplxMap(Identity, N, ARe, AIm, XRe, XIm, YRe, YIm);
}

void CmplxQuad(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
               DataMatrix& YIm) {
    CmplxMap(Square, N, ARe, AIm, XRe, XIm, YRe, YIm);
}

void CmplxPrincipleSqrt(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm,
                        DataMatrix& YRe, DataMatrix& YIm) {
    CmplxMap(PrincipalRoot, N, ARe, AIm, XRe, XIm, YRe, YIm);
}

void CmplxLog(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
              DataMatrix& YIm) {
    CmplxMap(Logarithm, N, ARe, AIm, XRe, XIm, YRe, YIm);
}

}  // namespace parvelin
