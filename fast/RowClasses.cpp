#include "fast/RowClasses.h"

namespace parvelin::fast {
namespace {

bool SameObservation(int P, const DataMatrix& Re, const DataMatrix* Im, int I, int J) {
    for (int K = 1; K <= P; ++K) {
        if (!SameBits(Re[I][K], Re[J][K])) return false;
        if (Im != nullptr && !SameBits((*Im)[I][K], (*Im)[J][K])) return false;
    }
    return true;
}

}  // namespace

bool FindRowClasses(int N, int P, const DataMatrix& Re, const DataMatrix* Im, RowClasses& C) {
    C.Count = 0;
    for (int I = 1; I <= N; ++I) {
        int Class = 0;
        while (Class < C.Count && !SameObservation(P, Re, Im, I, C.Representative[Class])) ++Class;
        if (Class == C.Count) {
            if (C.Count == RowClasses::Max) return false;
            C.Representative[Class] = I;
            C.Second[Class] = 0;
            ++C.Count;
        } else if (C.Second[Class] == 0) {
            C.Second[Class] = I;
        }
        C.Of[I] = static_cast<std::uint8_t>(Class);
    }
    return true;
}

}  // namespace parvelin::fast
