/*
 * Builds the caption of a plot as lines of text. The title and the sample size always come first;
 * the measures are then sorted into at most three lines by a table that gives each quantity its
 * line and label. A quantity missing from the table is silently left out.
 */
#include "plot/PlotRecord.h"

#include "plot/DrawnPoints.h"
#include "run/NumberText.h"

namespace parvelin {
namespace {

constexpr int MeasureLineCount = 3;  // distance, similarity, fitted scales

struct MeasureLabel {
    Quantity What;
    int Line;
    const char* Text;
};

// The complex shares follow their total on its line, so "Re" and "Im" need
// no group name of their own.
constexpr MeasureLabel MeasureLabels[] = {
    {Quantity::DistCorr, 0, "distCorr:"},      {Quantity::DistCohTot, 0, "distCoh Tot:"},
    {Quantity::DistCohRe, 0, "Re:"},           {Quantity::DistCohIm, 0, "Im:"},
    {Quantity::SimCorr, 1, "simCorr:"},        {Quantity::SimCohTot, 1, "simCoh Tot:"},
    {Quantity::SimCohRe, 1, "Re:"},            {Quantity::SimCohIm, 1, "Im:"},
    {Quantity::SX, 2, "fitted sx:"},           {Quantity::SY, 2, "sy:"},
};

// The scene wraps caption lines by splitting them at this same string, so the two must stay equal.
const char* const Gap = "   ";

void Append(std::string& Line, const std::string& Item) {
    if (!Line.empty()) Line += Gap;
    Line += Item;
}

}  // namespace

std::vector<std::string> CaptionLines(const PlotRecord& Record, const std::string& DecimalSeparator) {
    std::vector<std::string> Lines = {Record.Title, "N = " + std::to_string(Record.Sample.N())};
    // Lines.back() is the "N = " line until the measure lines are added at the end.
    if (Record.Noise) Append(Lines.back(), "noise = " + RealToStr(*Record.Noise, DecimalSeparator));
    if (Record.Sample.N() > MostPointsDrawn)
        Append(Lines.back(), "drawn: " + std::to_string(MostPointsDrawn) + " points chosen at random");
    std::string Measures[MeasureLineCount];
    // Within a line the items keep the order of Record.Measures, and a quantity recorded twice is
    // shown twice.
    for (const Reading& R : Record.Measures) {
        for (const MeasureLabel& Label : MeasureLabels) {
            if (Label.What == R.What)
                Append(Measures[Label.Line], std::string(Label.Text) + " " + RealToStr(R.Value, DecimalSeparator));
        }
    }
    for (const std::string& Line : Measures)
        if (!Line.empty()) Lines.push_back(Line);
    return Lines;
}

}  // namespace parvelin
