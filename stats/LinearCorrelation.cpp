/*
 * Both statistics run through one routine: the first coordinate of each sample is copied out of
 * its view, replaced by ranks for the Spearman version, and handed to Pearson. The exported
 * functions clear the floating-point flags before any arithmetic and test them after it, so the
 * helpers in between leave error reporting to them.
 */
#include "stats/LinearCorrelation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/FloatErrors.h"

namespace parvelin {
namespace {

Real Pearson(const std::vector<Real>& X, const std::vector<Real>& Y) {
    const std::size_t N = X.size();
    Real MeanX = 0, MeanY = 0;
    for (std::size_t I = 0; I < N; ++I) {
        MeanX += X[I];
        MeanY += Y[I];
    }
    // An empty sample makes this 0/0, which sets the invalid flag for the caller's
    // RaiseFloatErrors to find.
    MeanX /= static_cast<Real>(N);
    MeanY /= static_cast<Real>(N);
    Real XY = 0, XX = 0, YY = 0;
    for (std::size_t I = 0; I < N; ++I) {
        const Real DX = X[I] - MeanX, DY = Y[I] - MeanY;
        XY += DX * DY;
        XX += DX * DX;
        YY += DY * DY;
    }
    // A constant column varies with nothing.
    if (XX == 0 || YY == 0) return 0;
    // Each variance's root apart, so that their product cannot overflow.
    const Real R = XY / (std::sqrt(XX) * std::sqrt(YY));
    // Rounding can carry the quotient of an exactly linear pair slightly past ±1.
    return std::clamp(R, Real(-1), Real(1));
}

std::vector<Real> Column(const SampleView& S) {
    std::vector<Real> Values(static_cast<std::size_t>(S.N));
    for (int I = 1; I <= S.N; ++I) Values[static_cast<std::size_t>(I - 1)] = S(I, 1);
    return Values;
}

// Ranks from 1, tied values sharing the mean of their ranks.
std::vector<Real> Ranks(const std::vector<Real>& Values) {
    std::vector<std::size_t> Order(Values.size());
    std::iota(Order.begin(), Order.end(), std::size_t(0));
    std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) { return Values[A] < Values[B]; });
    std::vector<Real> Rank(Values.size());
    for (std::size_t From = 0; From < Order.size();) {
        std::size_t To = From + 1;
        while (To < Order.size() && Values[Order[To]] == Values[Order[From]]) ++To;
        // The tied run holds ranks From + 1 to To, whose mean is half the sum of the two ends: in
        // 10, 20, 20, 30 the pair has From = 1 and To = 3, so both get (2 + 3) / 2 = 2.5.
        const Real Mean = static_cast<Real>(From + 1 + To) / 2;
        for (std::size_t K = From; K < To; ++K) Rank[Order[K]] = Mean;
        From = To;
    }
    return Rank;
}

}  // namespace

Real PearsonCorrelation(const SampleView& X, const SampleView& Y) {
    ClearFloatErrors();
    const Real R = Pearson(Column(X), Column(Y));
    RaiseFloatErrors();
    return R;
}

Real SpearmanCorrelation(const SampleView& X, const SampleView& Y) {
    ClearFloatErrors();
    const Real R = Pearson(Ranks(Column(X)), Ranks(Column(Y)));
    RaiseFloatErrors();
    return R;
}

}  // namespace parvelin
