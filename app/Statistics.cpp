#include "app/Statistics.h"

#include "fast/FastDistCorr.h"
#include "fast/FastSimCorr.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

namespace parvelin {

const Statistics ReferenceStatistics{&DistCorr, &DistCoh, &SimCorr, &SimCoh};
const Statistics FastStatistics{&fast::DistCorr, &fast::DistCoh, &fast::SimCorr, &fast::SimCoh};

}  // namespace parvelin
