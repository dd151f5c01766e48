/*
 * Turns a dependence record into the plain lists that a plot draws. DependencePlotOf chooses the
 * kind: the horseshoe if asked for, else bars if there are names to rank against, else the
 * heatmap. The values drawn are those of the first measure, while the marks come from the first
 * tested measure, which may be a different one.
 */
#include "plot/DependencePlot.h"

#include <algorithm>
#include <cmath>

namespace parvelin {
namespace {

// The first tested measure's index, whose q-values mark the pairs.
std::optional<std::size_t> FirstTested(const DependenceRequest& Request) {
    for (std::size_t M = 0; M < Request.Measures.size(); ++M)
        if (Tested(Request, Request.Measures[M])) return M;
    return std::nullopt;
}

// A pair counts as not significant when nothing was tested, it was not computed or it has no
// q-value; checking in this order also guards both dereferences. A q-value of exactly 0.05 is not
// marked.
bool Significant(const DependencePair& Pair, std::optional<std::size_t> Tested) {
    return Tested && Pair.Computed && Pair.QValues[*Tested] && *Pair.QValues[*Tested] < 0.05L;
}

std::string Joined(const std::vector<std::string>& Names) {
    std::string Text;
    for (std::size_t K = 0; K < Names.size(); ++K) Text += (K == 0 ? "" : ", ") + Names[K];
    return Text;
}

}  // namespace

DependencePlot DependencePlotOf(const std::vector<std::string>& Names, const std::vector<std::string>& AgainstNames,
                                const DependenceRequest& Request, const DependenceRecord& Record, bool Horseshoe) {
    DependencePlot Plot;
    // The request must hold at least one measure.
    Plot.Measure = DependenceMeasureName(Request.Measures.front());
    const std::optional<std::size_t> Tested = FirstTested(Request);
    Plot.Tested = Tested.has_value();
    if (Horseshoe) {
        Plot.Shown = DependencePlot::Kind::Horseshoe;
        Plot.Title = Plot.Measure + " against |pearson|, " + std::to_string(Record.Pairs.size()) + " pairs";
        // The horseshoe needs Pearson among the requested measures, as this index is used
        // unchecked below.
        const std::size_t Pearson = static_cast<std::size_t>(
            std::find(Request.Measures.begin(), Request.Measures.end(), DependenceMeasure::Pearson) -
            Request.Measures.begin());
        for (const DependencePair& Pair : Record.Pairs) {
            // Skipping the whole pair keeps AbsPearson, Values and Marked equally long, so that
            // one index serves all three.
            if (!Pair.Computed) continue;
            Plot.AbsPearson.push_back(std::fabs(static_cast<double>(Pair.Values[Pearson])));
            Plot.Values.push_back(static_cast<double>(Pair.Values[0]));
            Plot.Marked.push_back(Significant(Pair, Tested));
        }
        return Plot;
    }
    if (!AgainstNames.empty()) {
        Plot.Shown = DependencePlot::Kind::Bars;
        Plot.Title = "The columns ranked against " + Joined(AgainstNames);
        for (const std::size_t K : Record.Ranked) {
            const DependencePair& Pair = Record.Pairs[K];
            // The list ends at the first pair not computed, or once it holds MostBars columns.
            if (!Pair.Computed || Plot.Names.size() == static_cast<std::size_t>(MostBars)) break;
            Plot.Names.push_back(Names[Pair.X]);
            Plot.Values.push_back(static_cast<double>(Pair.Values[0]));
            Plot.Marked.push_back(Significant(Pair, Tested));
        }
        return Plot;
    }
    Plot.Title = Plot.Measure + " of " + std::to_string(Names.size()) + " columns";
    const std::size_t N = Names.size();
    // The inverse of Order. For Order 2, 0, 1 column 0 sits at position 1 and column 2 at position
    // 0, so with N = 3 their pair fills cells 3 and 1, mirrored across the diagonal.
    std::vector<std::size_t> Position(N);
    for (std::size_t K = 0; K < Record.Order.size(); ++K) {
        Position[Record.Order[K]] = K;
        Plot.Names.push_back(Names[Record.Order[K]]);
    }
    Plot.Values.assign(N * N, std::nullopt);
    Plot.Marked.assign(N * N, false);
    for (const DependencePair& Pair : Record.Pairs) {
        if (!Pair.Computed) continue;
        const std::size_t A = Position[Pair.X], B = Position[Pair.Y];
        const double Value = static_cast<double>(Pair.Values[0]);
        const bool Mark = Significant(Pair, Tested);
        for (const std::size_t Cell : {A * N + B, B * N + A}) {
            Plot.Values[Cell] = Value;
            Plot.Marked[Cell] = Mark;
        }
    }
    return Plot;
}

}  // namespace parvelin
