/*
 * Turns a study's record into plain doubles for plotting and transposes it on the way: the record
 * groups measures under noise levels, the curves group noise levels under measures.
 */
#include "run/PowerCurves.h"

#include "core/Counted.h"

namespace parvelin {

PowerCurves PowerCurvesOf(const StudyRecord& Record) {
    const StudyRequest& R = Record.Request;
    PowerCurves Curves;
    Curves.Title = std::string(RunTable[R.Shape].Caption) + ", N = " + std::to_string(Record.N) + ", " +
                   Counted(R.Repetitions, "repetition") + ", " + Counted(R.Permutations, "permutation");
    Curves.Significance = static_cast<double>(R.Significance);
    for (const LevelSummary& L : Record.Levels) Curves.Noise.push_back(static_cast<double>(L.Noise));
    for (std::size_t M = 0; M < Record.MeasureNames.size(); ++M) {
        PowerCurve C;
        C.Name = Record.MeasureNames[M];
        for (const LevelSummary& L : Record.Levels) {
            // Measures are matched by position, so every level must hold its summaries in the
            // order of MeasureNames. Entry i of all four vectors belongs to Noise[i].
            const MeasureSummary& S = L.Measures[M];
            C.Power.push_back(static_cast<double>(S.Power));
            C.Low.push_back(static_cast<double>(S.Interval.Low));
            C.High.push_back(static_cast<double>(S.Interval.High));
            C.Mean.push_back(static_cast<double>(S.Mean));
        }
        Curves.Curves.push_back(C);
    }
    return Curves;
}

}  // namespace parvelin
