// For the centred entries of the sides, which the sums call once per entry
// and side: a call would cost more than the entry, and the inliner gives up
// on the larger loops of the sums.
#pragma once

#define ParvelinHotInline __attribute__((always_inline)) inline
