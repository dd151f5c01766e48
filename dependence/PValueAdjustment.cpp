/*
 * Adjusts p-values for how many are present; absent ones neither count nor get a result. The
 * present values' indexes are gathered first, then the values are scaled singly or sorted and
 * swept with a running extreme. Each result returns to its input's position, so both vectors match
 * by index.
 */
#include "dependence/PValueAdjustment.h"

#include <algorithm>
#include <numeric>

namespace parvelin {

const char* AdjustmentName(Adjustment Method) {
    switch (Method) {
        case Adjustment::BH:
            return "bh";
        case Adjustment::BY:
            return "by";
        case Adjustment::Holm:
            return "holm";
        case Adjustment::Bonferroni:
            return "bonferroni";
        case Adjustment::None:
            break;
    }
    return "none";
}

std::vector<std::optional<Real>> AdjustPValues(const std::vector<std::optional<Real>>& P, Adjustment Method) {
    std::vector<std::size_t> Present;
    for (std::size_t K = 0; K < P.size(); ++K)
        if (P[K]) Present.push_back(K);
    std::vector<std::optional<Real>> Q(P.size());
    const std::size_t M = Present.size();
    if (M == 0) return Q;
    // K counts among the present values, not in P; Order holds such positions too, so writes to Q
    // go through Present.
    const auto Value = [&](std::size_t K) { return *P[Present[K]]; };
    const Real Count = static_cast<Real>(M);
    if (Method == Adjustment::None || Method == Adjustment::Bonferroni) {
        for (std::size_t K = 0; K < M; ++K)
            Q[Present[K]] = Method == Adjustment::None ? Value(K) : std::min(Real(1), Count * Value(K));
        return Q;
    }
    // R's order(): ties keep the order of the pairs, and the running minimum
    // or maximum gives tied p-values equal q-values.
    std::vector<std::size_t> Order(M);
    std::iota(Order.begin(), Order.end(), std::size_t(0));
    if (Method == Adjustment::Holm) {
        std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) { return Value(A) < Value(B); });
        Real Running = 0;
        for (std::size_t I = 0; I < M; ++I) {
            // Ascending sweep: 0.01, 0.03, 0.04 scale to 0.03, 0.06, 0.04, and the maximum lifts
            // the last to 0.06.
            Running = std::max(Running, (Count - static_cast<Real>(I)) * Value(Order[I]));
            Q[Present[Order[I]]] = std::min(Real(1), Running);
        }
        return Q;
    }
    std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) { return Value(A) > Value(B); });
    Real Factor = Count;
    if (Method == Adjustment::BY) {
        Real Harmonic = 0;
        for (std::size_t K = 1; K <= M; ++K) Harmonic += 1 / static_cast<Real>(K);
        // For three values, 1 + 1/2 + 1/3 makes this 5.5 instead of 3.
        Factor = Harmonic * Count;
    }
    Real Running = 0;
    for (std::size_t I = 0; I < M; ++I) {
        // The rank of the I-th largest p-value among M.
        const Real Rank = static_cast<Real>(M - I);
        const Real Scaled = Factor / Rank * Value(Order[I]);
        // Descending sweep: under BH 0.04, 0.03, 0.01 scale to 0.04, 0.045, 0.03, and the minimum
        // lowers the second to 0.04. The first step skips the minimum, as Running's initial 0
        // would hold the results at 0.
        Running = I == 0 ? Scaled : std::min(Running, Scaled);
        Q[Present[Order[I]]] = std::min(Real(1), Running);
    }
    return Q;
}

}  // namespace parvelin
