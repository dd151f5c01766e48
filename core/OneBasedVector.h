// A vector indexed from 1, sized by the sample: entry I of observation I, as
// in the fixed-size arrays of core/uVecMat.h. Entry 0 exists but is never
// used, so Data()[I] is entry I and a hot loop can index a plain pointer.
#pragma once

#include <cstddef>
#include <vector>

namespace parvelin {

template <typename T>
class OneBasedVector {
public:
    // Makes entries 1..N available (none for N <= 0); entries kept from the
    // previous size keep their values.
    void Resize(int N) { Items.resize(N > 0 ? static_cast<std::size_t>(N) + 1 : 1); }

    // The last index available.
    int Size() const { return static_cast<int>(Items.size()) - 1; }

    T& operator[](int I) { return Items[static_cast<std::size_t>(I)]; }
    const T& operator[](int I) const { return Items[static_cast<std::size_t>(I)]; }

    T* Data() { return Items.data(); }
    const T* Data() const { return Items.data(); }

private:
    std::vector<T> Items = std::vector<T>(1);
};

}  // namespace parvelin
