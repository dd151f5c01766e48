// N×N matrices of the statistics, rows N apart (so a small sample touches only
// N² entries), indexed from 1 like the fixed-size DistMatrix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/MappedBlock.h"

namespace parvelin {

// A look at N×N entries owned elsewhere, cheap to copy into a hot loop. The
// storage begins with a spare slot, as a OneBasedVector does, so that row 1
// indexed from 1 starts at a slot of the storage rather than before it.
template <typename T>
class SquareView {
public:
    SquareView() = default;
    // Storage[0] is the spare slot, Storage[1] the entry [1][1].
    SquareView(T* Storage, int N) : Storage(Storage), Size(N) {}

    // A read-only look at the entries of a writable one.
    template <typename U, typename = std::enable_if_t<std::is_same_v<const U, T>>>
    SquareView(const SquareView<U>& Writable) : Storage(Writable.Slots()), Size(Writable.N()) {}

    int N() const { return Size; }

    // The entries, row after row, from entry [1][1] (null for no storage).
    T* Entries() const { return Storage != nullptr ? Storage + 1 : nullptr; }

    // Row I (from 1) as an array indexed from 1: Row(I)[J] is entry [I][J].
    T* Row(int I) const { return Storage + static_cast<std::ptrdiff_t>(I - 1) * Size; }

    T& operator()(int I, int J) const { return Row(I)[J]; }

    // The storage, from its spare slot.
    T* Slots() const { return Storage; }

private:
    T* Storage = nullptr;
    int Size = 0;
};

// An N×N matrix that owns its storage, sized by the sample it is laid out for.
template <typename T>
class SquareMatrix {
public:
    SquareMatrix() = default;
    SquareMatrix(SquareMatrix&& Other) noexcept : Block(std::move(Other.Block)), Size(std::exchange(Other.Size, 0)) {}
    SquareMatrix& operator=(SquareMatrix&& Other) noexcept {
        Block = std::move(Other.Block);
        Size = std::exchange(Other.Size, 0);
        return *this;
    }

    // Lays the matrix out for N rows; its entries are undefined until written.
    void Resize(int N) {
        const std::int64_t Rows = N > 0 ? N : 0;
        Block.Hold(static_cast<std::size_t>(Rows * Rows + 1) * sizeof(T));
        Size = static_cast<int>(Rows);
    }

    // Gives the storage back; the matrix is then empty.
    void Release() {
        Block.Release();
        Size = 0;
    }

    int N() const { return Size; }
    SquareView<T> View() { return SquareView<T>(static_cast<T*>(Block.Start()), Size); }
    SquareView<const T> View() const { return SquareView<const T>(static_cast<const T*>(Block.Start()), Size); }
    T* Row(int I) { return View().Row(I); }
    const T* Row(int I) const { return View().Row(I); }
    T& operator()(int I, int J) { return View()(I, J); }
    const T& operator()(int I, int J) const { return View()(I, J); }

private:
    MappedBlock Block;
    int Size = 0;
};

}  // namespace parvelin
