// Observations with the very same coordinates. Their rows of a kernel
// numbered by distinct distances hold the same numbers (but for the two
// places where the twins meet), so their centred entries depend on the pair
// of classes only. A sample on a grid has few classes per coordinate (the
// real parts of the 30×30 complex grid have 30), and then a centred side is a
// small table of classes against classes, read far faster than it is formed.
#pragma once

#include <cstdint>

#include "core/OneBasedVector.h"
#include "core/SampleView.h"

namespace parvelin::fast {

struct RowClasses {
    static constexpr int Max = 64;
    int Count = 0;
    OneBasedVector<std::uint8_t> Of;  // the class of each observation
    int Representative[Max];          // the first observation of each class
    int Second[Max];                  // a second one, 0 for a class of one

    // Groups the observations of the sample (real when Im is null) by
    // identical bits of all their coordinates; false when there are more than
    // Max groups.
    bool Find(const SampleView& Re, const SampleView* Im);
};

}  // namespace parvelin::fast
