#include "run/ShapeSample.h"

#include <initializer_list>

#include "generation/Noise.h"

namespace parvelin {
namespace {

SampleMatrix Columns(int N, int P, const DataMatrix& M) { return CopyOf(ViewOf(N, P, M)); }

}  // namespace

// The generators write fixed-size matrices: X and Y of a real shape in A and
// B, XRe, XIm, YRe, YIm of a complex one in A to D.
// The generators read and write rows 1 to N alone, so only those start
// cleared: a study's small samples would otherwise clear 1.3 MB each.
struct ShapeBuffers::Buffers {
    DataMatrix A, B, C, D;
};

ShapeBuffers::ShapeBuffers(const RunRow& Row, int N) : Row(Row), N(N), B(new Buffers) {
    for (DataMatrix* M : {&B->A, &B->B, &B->C, &B->D})
        for (int I = 1; I <= N; ++I) (*M)[I] = VVector{};
}

ShapeBuffers::~ShapeBuffers() = default;

void ShapeBuffers::Draw(RandomGenerator& Generator, Real ARe, Real AIm) {
    if (Row.Complex()) {
        Row.Map(N, ARe, AIm, B->A, B->B, B->C, B->D);
    } else {
        Row.Generator(Generator, N, B->A, B->B);
    }
}

void ShapeBuffers::AddNoise(RandomGenerator& Generator, Real A) {
    if (Row.Complex()) {
        AddNoise2(Generator, N, A, B->C, B->D);
    } else {
        AddNoise1(Generator, N, A, B->B);
    }
}

RunSample ShapeBuffers::Sample() const {
    RunSample S;
    S.Complex = Row.Complex();
    if (S.Complex) {
        S.XRe = Columns(N, 1, B->A);
        S.XIm = Columns(N, 1, B->B);
        S.YRe = Columns(N, Row.Q, B->C);
        S.YIm = Columns(N, Row.Q, B->D);
    } else {
        S.X = Columns(N, 1, B->A);
        S.Y = Columns(N, Row.Q, B->B);
    }
    return S;
}

void ShapeBuffers::Write(const std::string& FileName) const {
    if (Row.Complex()) {
        Row.CmplxWriter(FileName, N, B->A, B->B, B->C, B->D);
    } else {
        Row.Writer(FileName, N, B->A, B->B);
    }
}

RunSample MakeShapeSample(const RunRow& Row, int N, Real ARe, Real AIm, Real Noise, RandomGenerator& Generator) {
    ShapeBuffers Buffers(Row, N);
    Buffers.Draw(Generator, ARe, AIm);
    Buffers.AddNoise(Generator, Noise);
    return Buffers.Sample();
}

}  // namespace parvelin
