// Random samples for holding the fast path to the reference loops: four
// N×3 matrices (X and Y, real and imaginary parts) drawn from a seed, of
// which a statistic reads the first P or Q columns through views whose stride
// is three values.
#pragma once

#include <cmath>
#include <random>
#include <utility>

#include "core/SampleView.h"

namespace parvelin {

// Uniform values; values from a small set (many equal distances, zero
// distances); values spread over many binary orders of magnitude; values
// beyond the range of double, which the fast loops hand to the reference.
enum class SampleKind { Uniform, Repeated, Wide, Extreme };

inline Real DrawValue(std::mt19937_64& Generator, SampleKind Kind) {
    std::uniform_real_distribution<double> Uniform(-1, 1);
    switch (Kind) {
        case SampleKind::Uniform:
            return static_cast<Real>(Uniform(Generator)) + static_cast<Real>(Uniform(Generator)) * 0x1p-40L;
        case SampleKind::Repeated:
            return static_cast<Real>(Generator() % 7) / 3;
        case SampleKind::Wide:
            return std::ldexp(static_cast<Real>(Uniform(Generator)), static_cast<int>(Generator() % 60) - 30);
        case SampleKind::Extreme:
            return std::ldexp(static_cast<Real>(Uniform(Generator)), 1100);
    }
    return 0;
}

struct DrawnSamples {
    SampleMatrix XRe, XIm, YRe, YIm;

    DrawnSamples(int N, SampleKind Kind, unsigned Seed) : XRe(N, 3), XIm(N, 3), YRe(N, 3), YIm(N, 3) {
        std::mt19937_64 Generator(Seed);
        for (int I = 1; I <= N; ++I)
            for (int K = 1; K <= 3; ++K)
                for (SampleMatrix* M : {&XRe, &XIm, &YRe, &YIm}) (*M)(I, K) = DrawValue(Generator, Kind);
    }

    // Turns Y, real and imaginary parts alike, into a noisy nonlinear
    // function of X's first column, which every view of X reads; the values
    // drawn for Y become the noise.
    void MakeYDependOnX() {
        for (int I = 1; I <= XRe.N(); ++I)
            for (int K = 1; K <= 3; ++K)
                for (auto [X, Y] : {std::pair{&XRe, &YRe}, std::pair{&XIm, &YIm}})
                    (*Y)(I, K) = std::sin(2 * (*X)(I, 1)) + (*X)(I, K) * (*X)(I, K) / 4 + (*Y)(I, K) / 5;
    }

    SampleView X(int P) const { return XRe.ColumnView(1, P); }
    SampleView Y(int Q) const { return YRe.ColumnView(1, Q); }
    ComplexView ComplexX(int P) const { return {XRe.ColumnView(1, P), XIm.ColumnView(1, P)}; }
    ComplexView ComplexY(int Q) const { return {YRe.ColumnView(1, Q), YIm.ColumnView(1, Q)}; }
};

}  // namespace parvelin
