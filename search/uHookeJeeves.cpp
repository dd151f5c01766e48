#include "search/uHookeJeeves.h"

namespace parvelin {
namespace {

void Explor1(int NK, Real& FF, VVector& V, const VVector& Delta, const TFunc& Function1) {
    for (int K = 1; K <= NK; ++K) {
        V[K] = V[K] + Delta[K];
        Real F1 = Function1(V);
        if (F1 < FF) {
            FF = F1;
            continue;
        }
        V[K] = V[K] - 2 * Delta[K];
        F1 = Function1(V);
        if (F1 < FF) {
            FF = F1;
        } else {
            V[K] = V[K] + Delta[K];
        }
    }
}

}  // namespace

void HookeJeeves(int NK, VVector& X0, VVector& Delta, TFunc Function1, Real& F0, const Real& EPS) {
    F0 = Function1(X0);
    // The exploration point and the pattern point; coordinates beyond NK keep
    // X0's values in both, so an accepted point changes none of them.
    VVector X1;
    VVector X2 = X0;
    Real MX;
    do {
        X1 = X0;
        Real F1 = F0;
        Explor1(NK, F1, X1, Delta, Function1);
        if (F1 < F0) {
            for (int K = 1; K <= NK; ++K) X2[K] = 2 * X1[K] - X0[K];
            const Real F2 = Function1(X2);
            if (F2 < F1) {
                F0 = F2;
                X0 = X2;
            } else {
                F0 = F1;
                X0 = X1;
            }
            // A successful iteration always earns another one.
            MX = 1e20L;
        } else {
            MX = -1e10L;
            for (int K = 1; K <= NK; ++K) {
                Delta[K] = Delta[K] / 2;
                if (Delta[K] > MX) MX = Delta[K];
            }
        }
    } while (MX > EPS);
}

}  // namespace parvelin
