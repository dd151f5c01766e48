// The values of the statistics' records in one order, so that runs of
// several statistics can be compared bit for bit.
#pragma once

#include <vector>

#include "stats/Results.h"
#include "tests/support/SameBits.h"

namespace parvelin {

using ResultValues = std::vector<Real>;

inline void Append(const CorrelationResult& R, ResultValues& Values) { Values.insert(Values.end(), {R.R, R.XY, R.XX, R.YY}); }

inline void Append(const CoherenceResult& C, ResultValues& Values) {
    Values.insert(Values.end(), {C.Tot, C.Re, C.Im, C.TotCovar});
}

inline void ExpectSameValues(const ResultValues& Actual, const ResultValues& Expected) {
    ASSERT_EQ(Actual.size(), Expected.size());
    for (size_t K = 0; K < Actual.size(); ++K) EXPECT_SAME_BITS(Actual[K], Expected[K]) << "value " << K;
}

}  // namespace parvelin
