// Agreement of statistics computed in other orders (the large-sample paths)
// with the exact N² evaluation to a number of significant digits, and the
// normal samples they are compared on.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <string>

#include "stats/Results.h"

namespace parvelin::test_support {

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
