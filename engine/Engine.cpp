#include "engine/Engine.h"

#include "fast/FastDistCorr.h"
#include "fast/FastSimCorr.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

namespace parvelin {

// The samples in the fixed-size matrices the statistics read.
struct Engine::Work {
    DataMatrix X{}, Y{}, XRe{}, XIm{}, YRe{}, YIm{};
};

namespace {

void Load(const SampleView& View, DataMatrix& Into) {
    for (int I = 1; I <= View.N; ++I)
        for (int K = 1; K <= View.P; ++K) Into[I][K] = View(I, K);
}

}  // namespace

Engine::Engine(StatisticsPath Path) : Chosen(Path), Storage(std::make_unique<Work>()) {}

Engine::~Engine() = default;

CorrelationResult Engine::DistCorr(const SampleView& X, const SampleView& Y) {
    Load(X, Storage->X);
    Load(Y, Storage->Y);
    CorrelationResult Result;
    Result.R = Chosen == StatisticsPath::Fast ? fast::DistCorr(X.N, X.P, Y.P, Storage->X, Storage->Y)
                                              : parvelin::DistCorr(X.N, X.P, Y.P, Storage->X, Storage->Y);
    return Result;
}

CoherenceResult Engine::DistCoh(const ComplexView& X, const ComplexView& Y) {
    Work& W = *Storage;
    Load(X.Re, W.XRe);
    Load(X.Im, W.XIm);
    Load(Y.Re, W.YRe);
    Load(Y.Im, W.YIm);
    CoherenceResult R;
    (Chosen == StatisticsPath::Fast ? fast::DistCoh : parvelin::DistCoh)(X.N(), X.P(), Y.P(), W.XRe, W.XIm, W.YRe,
                                                                         W.YIm, R.Tot, R.Re, R.Im);
    return R;
}

CorrelationResult Engine::SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    Load(X, Storage->X);
    Load(Y, Storage->Y);
    CorrelationResult R;
    R.R = (Chosen == StatisticsPath::Fast ? fast::SimCorr : parvelin::SimCorr)(X.N, X.P, Y.P, Alpha, SX, SY,
                                                                               Storage->X, Storage->Y, R.XY, R.XX,
                                                                               R.YY);
    return R;
}

CoherenceResult Engine::SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
    Work& W = *Storage;
    Load(X.Re, W.XRe);
    Load(X.Im, W.XIm);
    Load(Y.Re, W.YRe);
    Load(Y.Im, W.YIm);
    CoherenceResult R;
    (Chosen == StatisticsPath::Fast ? fast::SimCoh : parvelin::SimCoh)(X.N(), X.P(), Y.P(), Alpha, SX, SY, W.XRe,
                                                                       W.XIm, W.YRe, W.YIm, R.Tot, R.Re, R.Im,
                                                                       R.TotCovar);
    return R;
}

}  // namespace parvelin
