// The reference statistics (stats/, exact N² evaluation on stored matrices)
// called on sample views, for comparing other paths with them. The matrices
// live on the heap, 64 MB each; N is at most MaxN.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>

#include "core/FloatErrors.h"
#include "core/SampleView.h"
#include "stats/Centring.h"
#include "stats/Results.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

namespace parvelin::test_support {

class ReferenceStatistics {
public:
    CorrelationResult DistCorr(const SampleView& X, const SampleView& Y) {
        Load(X, *XRe);
        Load(Y, *YRe);
        ClearFloatErrors();
        Data2Dist(X.N, X.P, *XRe, *A);
        Data2Dist(Y.N, Y.P, *YRe, *B);
        return Moments(X.N, parvelin::DistCorr(X.N, X.P, Y.P, *XRe, *YRe));
    }

    CorrelationResult SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
        Load(X, *XRe);
        Load(Y, *YRe);
        CorrelationResult Result;
        Result.R = parvelin::SimCorr(X.N, X.P, Y.P, Alpha, SX, SY, *XRe, *YRe, Result.XY, Result.XX, Result.YY);
        return Result;
    }

    CoherenceResult DistCoh(const ComplexView& X, const ComplexView& Y) {
        LoadComplex(X, Y);
        CoherenceResult Result;
        parvelin::DistCoh(X.N(), X.P(), Y.P(), *XRe, *XIm, *YRe, *YIm, Result.Tot, Result.Re, Result.Im);
        // DistCoh does not hand out the covariance of its complex matrices.
        CmplxData2Dist(X.N(), X.P(), *XRe, *XIm, *A);
        CmplxData2Dist(Y.N(), Y.P(), *YRe, *YIm, *B);
        Result.TotCovar = Moments(X.N(), 0).XY;
        return Result;
    }

    CoherenceResult SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
        LoadComplex(X, Y);
        CoherenceResult Result;
        parvelin::SimCoh(X.N(), X.P(), Y.P(), Alpha, SX, SY, *XRe, *XIm, *YRe, *YIm, Result.Tot, Result.Re,
                         Result.Im, Result.TotCovar);
        return Result;
    }

private:
    static void Load(const SampleView& View, DataMatrix& Target) {
        for (int I = 1; I <= View.N; ++I)
            for (int K = 1; K <= View.P; ++K) Target[I][K] = View(I, K);
    }

    void LoadComplex(const ComplexView& X, const ComplexView& Y) {
        Load(X.Re, *XRe);
        Load(X.Im, *XIm);
        Load(Y.Re, *YRe);
        Load(Y.Im, *YIm);
    }

    // The guarded moments of the distance matrices in A and B.
    CorrelationResult Moments(int N, Real R) {
        SzekelyDoubleCenter(N, *A);
        SzekelyDoubleCenter(N, *B);
        CorrelationResult Result;
        VarCoVar(N, Result.XY, Result.XX, Result.YY, *A, *B);
        RaiseFloatErrors();
        Result.R = R;
        return Result;
    }

    std::unique_ptr<DataMatrix> XRe = std::make_unique<DataMatrix>();
    std::unique_ptr<DataMatrix> XIm = std::make_unique<DataMatrix>();
    std::unique_ptr<DataMatrix> YRe = std::make_unique<DataMatrix>();
    std::unique_ptr<DataMatrix> YIm = std::make_unique<DataMatrix>();
    std::unique_ptr<DistMatrix> A = std::make_unique<DistMatrix>();
    std::unique_ptr<DistMatrix> B = std::make_unique<DistMatrix>();
};

// Ours agrees with Reference to Digits significant digits; a reference that
// is exactly 0 (a guarded variance, a constant sample) must be met exactly.
inline void ExpectDigits(Real Ours, Real Reference, int Digits, const std::string& What) {
    if (Reference == 0) {
        EXPECT_EQ(Ours, 0) << What;
        return;
    }
    const Real Relative = std::fabs(Ours - Reference) / std::fabs(Reference);
    EXPECT_LE(Relative, std::pow(10.0L, -Digits))
        << What << ": ours " << static_cast<double>(Ours) << ", reference " << static_cast<double>(Reference)
        << ", relative difference " << static_cast<double>(Relative);
}

struct Field {
    const char* Name;
    Real Ours, Reference;
};

inline void ExpectDigits(std::initializer_list<Field> Fields, int Digits, const std::string& What) {
    for (const Field& F : Fields) ExpectDigits(F.Ours, F.Reference, Digits, What + ", " + F.Name);
}

inline void ExpectDigits(const CorrelationResult& O, const CorrelationResult& R, int Digits, const std::string& What) {
    ExpectDigits({{"XY", O.XY, R.XY}, {"XX", O.XX, R.XX}, {"YY", O.YY, R.YY}, {"R", O.R, R.R}}, Digits, What);
}

inline void ExpectDigits(const CoherenceResult& O, const CoherenceResult& R, int Digits, const std::string& What) {
    ExpectDigits({{"Tot", O.Tot, R.Tot}, {"Re", O.Re, R.Re}, {"Im", O.Im, R.Im}, {"TotCovar", O.TotCovar, R.TotCovar}},
                 Digits, What);
}

// The message of the FloatError that Compute throws, or "" when it throws none.
inline std::string FloatErrorOf(const std::function<void()>& Compute) {
    try {
        Compute();
    } catch (const FloatError& Error) {
        return Error.what();
    }
    return "";
}

// Observations of a standard normal variable, from a fixed seed.
class NormalSource {
public:
    explicit NormalSource(unsigned Seed) : Engine(Seed) {}
    Real operator()() { return Normal(Engine); }

private:
    std::mt19937_64 Engine;
    std::normal_distribution<double> Normal;
};

}  // namespace parvelin::test_support
