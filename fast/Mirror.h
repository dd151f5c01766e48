// Copying the upper triangle of a packed N×N matrix into its lower triangle,
// tile by tile so that the strided writes stay within the cache, on both cores.
// Entries are copied as bytes: an extended value moved through the x87 unit
// costs a slow 80-bit load and store, a byte copy two vector moves.
#pragma once

#include <cstddef>
#include <cstring>

#include "fast/TwoShares.h"

namespace parvelin::fast {

// Rows are N apart starting at Data; entries are 0-based inside.
template <typename T>
void MirrorUpper(TwoShares& Shares, int N, T* Data) {
    constexpr int Tile = 32;
    const auto At = [&](int I, int J) -> T& { return Data[static_cast<std::ptrdiff_t>(I - 1) * N + (J - 1)]; };
    const int Tiles = (N + Tile - 1) / Tile;
    Shares.Run([&](int Share) {
        for (int TJ = Share; TJ < Tiles; TJ += 2) {
            const int FirstJ = 1 + TJ * Tile;
            const int LastJ = FirstJ + Tile - 1 < N ? FirstJ + Tile - 1 : N;
            for (int TI = 0; TI <= TJ; ++TI) {
                const int FirstI = 1 + TI * Tile;
                const int LastI = FirstI + Tile - 1 < N ? FirstI + Tile - 1 : N;
                // Row by row of the lower tile, so that the writes fill whole
                // cache lines one after the other; the column reads stay in
                // the tile's few lines.
                for (int J = FirstJ; J <= LastJ; ++J) {
                    const int LastOfRow = LastI < J - 1 ? LastI : J - 1;
                    for (int I = FirstI; I <= LastOfRow; ++I) std::memcpy(&At(J, I), &At(I, J), sizeof(T));
                }
            }
        }
    });
}

}  // namespace parvelin::fast
