#include "fast/DistinctIndex.h"

#include <cstring>

#include "fast/Mirror.h"
#include "fast/TwoCores.h"
#include "fast/WorkMatrices.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {
namespace {

struct Storage {
    std::uint16_t* Numbers = nullptr;
    Real* Values = nullptr;
};

Storage& StorageOf(int Slot) {
    static Storage Slots[WorkMatrixCount];
    Storage& S = Slots[Slot];
    if (S.Numbers == nullptr) {
        S.Numbers = static_cast<std::uint16_t*>(ReserveWorkStorage(sizeof(std::uint16_t) * MaxN * MaxN));
        S.Values = static_cast<Real*>(ReserveWorkStorage(sizeof(Real) * (MaxDistinct + 1)));
    }
    return S;
}

// Open addressing over the bits of the value; a generation tag spares the
// clearing of the table between builds.
class ValueNumbers {
public:
    void Forget() { ++Generation; }

    // The number of Value, or a new one; -1 when the numbers are used up.
    int Find(Real Value, Real* Values, int& Count) {
        std::uint64_t Significand;
        std::uint16_t Exponent;
        std::memcpy(&Significand, &Value, 8);
        std::memcpy(&Exponent, reinterpret_cast<const char*>(&Value) + 8, 2);
        std::uint64_t Hash = (Significand ^ (static_cast<std::uint64_t>(Exponent) << 49)) * 0x9E3779B97F4A7C15ull;
        for (unsigned Slot = static_cast<unsigned>(Hash >> (64 - Bits));; Slot = (Slot + 1) & (Size - 1)) {
            Entry& E = Entries[Slot];
            if (E.Generation != Generation) {
                if (Count > MaxDistinct) return -1;
                E.Generation = Generation;
                E.Significand = Significand;
                E.Exponent = Exponent;
                E.Number = static_cast<std::uint16_t>(Count);
                Values[Count] = Value;
                return Count++;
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

    Entry Entries[Size];
    unsigned Generation = 0;
};

ValueNumbers Table;

}  // namespace

bool BuildDistinctIndex(int Slot, int N, int P, const DataMatrix& Re, const DataMatrix* Im, DistinctIndex& Index) {
    Storage& S = StorageOf(Slot);
    Index.N = N;
    Index.Numbers = S.Numbers;
    Index.Values = S.Values;
    Index.Count = 1;
    S.Values[0] = 0;
    Table.Forget();
    for (int I = 1; I <= N; ++I) {
        std::uint16_t* Row = S.Numbers + static_cast<long>(I - 1) * N - 1;
        Row[I] = 0;
        for (int J = I + 1; J <= N; ++J) {
            const Real R = Im == nullptr ? SquaredDistance(Re, P, I, J) : ComplexSquaredDistance(Re, *Im, P, I, J);
            const int Number = Table.Find(R, S.Values, Index.Count);
            if (Number < 0) return false;
            Row[J] = static_cast<std::uint16_t>(Number);
        }
    }
    MirrorUpper(N, S.Numbers);
    return true;
}

}  // namespace parvelin::fast
