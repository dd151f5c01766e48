/*
 * Turns study rows into CSV text, looking up each row's level and measure indexes in the request.
 */
#include "run/StudyRows.h"

#include "run/ExactText.h"

namespace parvelin {

std::string StudyCsvHeader() { return "noise,repetition,measure,value,pValue\n"; }

std::string StudyCsvRows(const StudyRequest& Request, const std::vector<StudyRow>& Rows) {
    std::string Out;
    // The indexes are not checked, so Rows must belong to Request. Repetition 0 is written as 1.
    for (const StudyRow& Row : Rows)
        Out += DecimalString(Request.Noise[static_cast<std::size_t>(Row.Level)]) + "," +
               std::to_string(Row.Repetition + 1) + "," +
               StudyMeasureName(RunTable[Request.Shape], Request.Measures[static_cast<std::size_t>(Row.Measure)]) +
               "," + DecimalString(Row.Value) + "," + DecimalString(Row.PValue) + "\n";
    return Out;
}

}  // namespace parvelin
