// The sample of one shape of the run table: the shape drawn into the
// generators' fixed-size buffers, the noise added, the columns in use copied
// out. The runs and the studies make their samples through it, so a study's
// sample is the one the run with the same seed makes.
#pragma once

#include <memory>
#include <string>

#include "run/RunTable.h"
#include "core/RandomGenerator.h"
#include "core/SampleView.h"

namespace parvelin {

// The sample of a run, after the noise: X and Y of a real run, the four
// parts of a complex one.
struct RunSample {
    bool Complex = false;
    SampleMatrix X;
    SampleMatrix Y;
    SampleMatrix XRe;
    SampleMatrix XIm;
    SampleMatrix YRe;
    SampleMatrix YIm;
    SampleMatrix Z;  // of a real sample: what the partial measure removes, if given

    int N() const { return Complex ? XRe.N() : X.N(); }
};

class ShapeBuffers {
public:
    // N rows of the row's shape (at most MaxN).
    ShapeBuffers(const RunRow& Row, int N);
    ~ShapeBuffers();
    ShapeBuffers(const ShapeBuffers&) = delete;
    ShapeBuffers& operator=(const ShapeBuffers&) = delete;

    // Draws the shape: a real shape from the generator, a complex map with
    // the factor ARe + i·AIm (the real shapes ignore it).
    void Draw(RandomGenerator& Generator, Real ARe, Real AIm);
    // Adds uniform noise of amplitude A to the response.
    void AddNoise(RandomGenerator& Generator, Real A);
    // The columns in use.
    RunSample Sample() const;
    // The row's sample file.
    void Write(const std::string& FileName) const;

private:
    struct Buffers;
    const RunRow& Row;
    int N;
    std::unique_ptr<Buffers> B;
};

// The whole sample of a study's unit: drawn and noised with one generator.
RunSample MakeShapeSample(const RunRow& Row, int N, Real ARe, Real AIm, Real Noise, RandomGenerator& Generator);

}  // namespace parvelin
