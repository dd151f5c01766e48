// N×N work storage of the fast statistics, reserved once per process. The
// matrices are mapped on first use and backed by huge pages where the system
// allows it, so the first statistic of a process does not pay a page fault
// per 4 KB of a 64 MB matrix. Rows are packed N apart, not MaxN apart, so a
// small sample touches only N² entries.
#pragma once

#include <cstddef>

#include "core/uVecMat.h"
#include "fast/RealPairs.h"

namespace parvelin::fast {

// Six for the distance statistics, three for each of the eight sides of the
// similarity statistics. Storage is reserved, not committed, until a matrix
// is used.
constexpr int WorkMatrixCount = 30;

// An N×N matrix of T, rows N apart.
template <typename T>
class Packed {
public:
    Packed(T* Data, int N) : Data(Data), N(N) {}

    // The entries, row after row, from entry [1][1].
    T* Entries() const { return Data; }

    // Row I (1-based) as a 1-based array: Row(I)[J] is entry [I][J].
    T* Row(int I) const { return Data + static_cast<long>(I - 1) * N - 1; }

private:
    T* Data;
    int N;
};

using PackedMatrix = Packed<Real>;
using PackedPairMatrix = Packed<RealPair>;

// Reserves Bytes of work storage for the rest of the process, backed by huge
// pages where the system allows it.
void* ReserveWorkStorage(size_t Bytes);

// Work matrix Slot (0 .. WorkMatrixCount − 1) laid out for N rows; always the
// same storage for the same slot.
PackedMatrix WorkMatrix(int Slot, int N);

// The same storage holding pairs of doubles (a pair takes the 16 bytes of an
// extended value).
PackedPairMatrix WorkPairMatrix(int Slot, int N);

// Gives the memory of work matrix Slot back to the system (its entries read
// as zeros afterwards); the storage stays reserved for the next use.
void ReleaseWorkMatrix(int Slot);

}  // namespace parvelin::fast
