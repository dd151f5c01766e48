// Numbers for the distinct extended values of a sample's squared distances:
// open addressing over the bits of the value. A generation tag spares the
// clearing of the table between numberings.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin::fast {

// At most this many distinct values (number 0 is the diagonal), so that a
// number fits 16 bits.
constexpr int MaxDistinct = 65535;

class ValueNumbers {
public:
    // Starts a numbering: every value is new again.
    void Forget() {
        if (Entries.empty()) Entries.resize(Size);
        ++Generation;
    }

    // The number of Value, or a new one appended to Values; -1 when the
    // numbers are used up.
    int Find(Real Value, std::vector<Real>& Values) {
        std::uint64_t Significand;
        std::uint16_t Exponent;
        std::memcpy(&Significand, &Value, 8);
        std::memcpy(&Exponent, reinterpret_cast<const char*>(&Value) + 8, 2);
        std::uint64_t Hash = (Significand ^ (static_cast<std::uint64_t>(Exponent) << 49)) * 0x9E3779B97F4A7C15ull;
        for (unsigned Slot = static_cast<unsigned>(Hash >> (64 - Bits));; Slot = (Slot + 1) & (Size - 1)) {
            Entry& E = Entries[Slot];
            if (E.Generation != Generation) {
                const int Count = static_cast<int>(Values.size());
                if (Count > MaxDistinct) return -1;
                E.Generation = Generation;
                E.Significand = Significand;
                E.Exponent = Exponent;
                E.Number = static_cast<std::uint16_t>(Count);
                Values.push_back(Value);
                return Count;
            }
            if (E.Significand == Significand && E.Exponent == Exponent) return E.Number;
        }
    }

private:
    static constexpr int Bits = 17;
    static constexpr unsigned Size = 1u << Bits;

    struct Entry {
        std::uint64_t Significand = 0;
        std::uint16_t Exponent = 0;
        std::uint16_t Number = 0;
        unsigned Generation = 0;
    };

    std::vector<Entry> Entries;  // Size of them, from the first numbering on
    unsigned Generation = 0;
};

}  // namespace parvelin::fast
