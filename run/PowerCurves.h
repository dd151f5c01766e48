// What a power plot shows of a study, as plain numbers: per measure its
// power with the interval and its mean value at every noise level.
#pragma once

#include <string>
#include <vector>

#include "run/Study.h"

namespace parvelin {

struct PowerCurve {
    std::string Name;  // "distCorr", ...
    std::vector<double> Power, Low, High, Mean;  // one per noise level
};

struct PowerCurves {
    std::string Title;  // the shape's caption, N, repetitions, permutations
    double Significance = 0.05;  // the level the power counts p-values at
    std::vector<double> Noise;
    std::vector<PowerCurve> Curves;
};

PowerCurves PowerCurvesOf(const StudyRecord& Record);

}  // namespace parvelin
