/*
 * Numbers classes by first appearance: each observation is compared with the representatives found
 * so far and joins the one it matches or opens a new class.
 */
#include "fast/RowClasses.h"

namespace parvelin::fast {
namespace {

bool SameObservation(const SampleView& Re, const SampleView* Im, int I, int J) {
    for (int K = 1; K <= Re.P; ++K) {
        if (!SameBits(Re(I, K), Re(J, K))) return false;
        if (Im != nullptr && !SameBits((*Im)(I, K), (*Im)(J, K))) return false;
    }
    return true;
}

}  // namespace

bool RowClasses::Find(const SampleView& Re, const SampleView* Im) {
    Count = 0;
    Of.Resize(Re.N);
    for (int I = 1; I <= Re.N; ++I) {
        int Class = 0;
        while (Class < Count && !SameObservation(Re, Im, I, Representative[Class])) ++Class;
        if (Class == Count) {
            // With Max at 64, a 65th distinct observation stops here and leaves Of partly filled.
            if (Count == Max) return false;
            Representative[Class] = I;
            Second[Class] = 0;
            ++Count;
        } else if (Second[Class] == 0) {
            Second[Class] = I;
        }
        // Observations a, b, a give Of 0, 1, 0 and Second[0] = 3.
        Of[I] = static_cast<std::uint8_t>(Class);
    }
    return true;
}

}  // namespace parvelin::fast
