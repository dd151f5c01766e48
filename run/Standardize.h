// Standardization: each coordinate of the user's sample divided by its standard
// deviation before anything is computed, so that a variable measured in
// small units does not fall below the statistics' variance threshold.
#pragma once

#include "core/SampleView.h"

namespace parvelin {

// Each column of X divided by its standard deviation over the rows (the root
// of the mean squared deviation from the mean). With Im, X holds the real
// parts of complex coordinates: each complex coordinate is divided by the root
// of the sum of its two parts' variances, a real factor that keeps the
// geometry of the complex plane. A constant coordinate is left as it is.
void Standardize(SampleMatrix& X, SampleMatrix* Im = nullptr);

}  // namespace parvelin
