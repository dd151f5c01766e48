/*
 * Turns a finished dependence record into text, JSON or CSV, each returned as one string. Text and
 * JSON walk the same list of ranked pair indices, cut to the top ones, and add p- and q-values for
 * the tested measures alone. The CSV ignores both ranking and cut and places the first measure by
 * column position. A pair's values are indexed by the measure's position in the request, so the
 * request passed in must be the one the record was computed from.
 */
#include "cli/MatrixReport.h"

#include <algorithm>

#include "run/NumberText.h"
#include "cli/Report.h"

namespace parvelin {
namespace {

// The measures a test gave p-values, by their index in the request.
std::vector<std::size_t> TestedMeasures(const DependenceRequest& Request) {
    // This local hides the function of the same name, which is why the call below is qualified
    // with the namespace.
    std::vector<std::size_t> Tested;
    for (std::size_t M = 0; M < Request.Measures.size(); ++M)
        if (parvelin::Tested(Request, Request.Measures[M])) Tested.push_back(M);
    return Tested;
}

// Returns indices into Record.Pairs, best first, not the pairs themselves. It works on a copy, so
// the record keeps its full ranking.
std::vector<std::size_t> Shown(const MatrixFacts& Facts, const DependenceRecord& Record) {
    std::vector<std::size_t> Pairs = Record.Ranked;
    // The size is compared first because resize would also lengthen the list, filling it with
    // zeros and so repeating pair 0. With Top 10, 45 pairs become 10 and 6 stay 6.
    if (Facts.Top > 0 && Pairs.size() > static_cast<std::size_t>(Facts.Top)) Pairs.resize(Facts.Top);
    return Pairs;
}

std::string JsonList(const std::vector<std::string>& Items) {
    std::string Out = "[";
    for (std::size_t K = 0; K < Items.size(); ++K) Out += (K == 0 ? "" : ", ") + JsonString(Items[K]);
    return Out + "]";
}

// {"name": "value", ...} of the values present.
std::string JsonValues(const DependenceRequest& Request, const std::vector<std::size_t>& Measures,
                       const std::vector<std::optional<Real>>& Values, std::string (*Form)(Real)) {
    // Each value goes out as a JSON string in the form asked for, so hexadecimal text is valid too
    // and no digits are lost to a reader's number type.
    std::string Out = "{";
    // A flag, not the loop's position, decides on the comma, since the first measures may be
    // skipped.
    bool First = true;
    for (const std::size_t M : Measures) {
        // The length is checked before the element, so a shorter or empty list counts as values
        // that are absent.
        if (M >= Values.size() || !Values[M]) continue;
        Out += (First ? "" : ", ") + JsonString(DependenceMeasureName(Request.Measures[M])) + ": " +
               JsonString(Form(*Values[M]));
        First = false;
    }
    return Out + "}";
}

// Wraps plain values, all of them present, so that JsonValues serves results and p-values alike.
std::vector<std::optional<Real>> Present(const std::vector<Real>& Values) {
    return std::vector<std::optional<Real>>(Values.begin(), Values.end());
}

std::string PadTo(std::string Text, std::size_t Width) {
    // The test also keeps the unsigned subtraction from wrapping around when the text is wider
    // than the column.
    if (Text.size() < Width) Text += std::string(Width - Text.size(), ' ');
    return Text;
}

}  // namespace

// Collects all the cells first, because a column's width depends on its longest cell, and only
// then joins them into lines. The heading and the rows must add their columns in the same order:
// names, N, measures, p-values, q-values.
std::string MatrixText(const MatrixFacts& Facts, const DependenceRequest& Request, const DependenceRecord& Record) {
    const std::vector<std::size_t> Tested = TestedMeasures(Request);
    std::vector<std::vector<std::string>> Lines;
    std::vector<std::string> Head = {"x", "y", "N"};
    for (const DependenceMeasure M : Request.Measures) Head.push_back(DependenceMeasureName(M));
    for (const std::size_t M : Tested)
        Head.push_back(std::string(DependenceMeasureName(Request.Measures[M])) + "PValue");
    for (const std::size_t M : Tested)
        Head.push_back(std::string(DependenceMeasureName(Request.Measures[M])) + "QValue");
    Lines.push_back(Head);
    for (const std::size_t K : Shown(Facts, Record)) {
        const DependencePair& Pair = Record.Pairs[K];
        std::vector<std::string> Line = {Facts.Names[Pair.X], PairYName(Facts, Pair), std::to_string(Pair.N)};
        // Computed is tested before the values are indexed; a pair without results keeps its line,
        // with "-" in each column.
        for (std::size_t M = 0; M < Request.Measures.size(); ++M)
            Line.push_back(Pair.Computed ? RealToStr(Pair.Values[M], ".") : "-");
        for (const std::size_t M : Tested)
            Line.push_back(Pair.Computed && Pair.PValues[M] ? RealToStr(*Pair.PValues[M], ".") : "-");
        for (const std::size_t M : Tested)
            Line.push_back(Pair.Computed && Pair.QValues[M] ? RealToStr(*Pair.QValues[M], ".") : "-");
        Lines.push_back(Line);
    }
    // Sized by the heading, so no line may have more cells than it.
    std::vector<std::size_t> Widths(Head.size(), 0);
    for (const auto& Line : Lines)
        for (std::size_t C = 0; C < Line.size(); ++C) Widths[C] = std::max(Widths[C], Line[C].size());
    std::string Text;
    for (const auto& Line : Lines) {
        std::string Row;
        // The last column is not padded, which avoids trailing blanks. Others get their width plus
        // two: after a widest cell of 8, the next column starts at offset 10.
        for (std::size_t C = 0; C < Line.size(); ++C)
            Row += C + 1 < Line.size() ? PadTo(Line[C], Widths[C] + 2) : Line[C];
        Text += Row + "\n";
    }
    return Text;
}

std::string MatrixJson(const MatrixFacts& Facts, const DependenceRequest& Request, const DependenceRecord& Record,
                       bool Exact) {
    // The indices 0, 1, 2 and so on, so that JsonValues writes every measure where Tested would
    // pick some.
    std::vector<std::size_t> All(Request.Measures.size());
    for (std::size_t M = 0; M < All.size(); ++M) All[M] = M;
    const std::vector<std::size_t> Tested = TestedMeasures(Request);
    std::vector<std::string> Measures;
    for (const DependenceMeasure M : Request.Measures) Measures.push_back(DependenceMeasureName(M));
    std::string Out = "{\n";
    Out += "  \"command\": \"matrix\",\n";
    Out += "  \"file\": " + JsonString(Facts.File) + ",\n";
    Out += "  \"N\": " + std::to_string(Facts.Rows) + ",\n";
    Out += "  \"missing\": \"" + std::string(Facts.Pairwise ? "pairwise" : "rows") + "\",\n";
    Out += "  \"measures\": " + JsonList(Measures) + ",\n";
    Out += "  \"inputs\": {\"standardize\": " + std::string(Request.Standardize ? "true" : "false") +
           ", \"alpha\": " + JsonString(DecimalString(Request.Alpha)) +
           ", \"sx\": " + JsonString(DecimalString(Request.SX)) + ", \"sy\": " + JsonString(DecimalString(Request.SY)) +
           "},\n";
    if (!Tested.empty()) {
        Out += "  \"test\": \"" +
               std::string(Request.Test == IndependenceTest::T           ? "t"
                           : Request.Test == IndependenceTest::ChiSquare ? "chi-square"
                                                                         : "permutation") +
               "\",\n";
        Out += "  \"adjust\": \"" + std::string(AdjustmentName(Request.Adjust)) + "\",\n";
    }
    // Takes the seed from the record, not the request: when none was given, only the record knows
    // the one used.
    if (Record.PermutationSeed) {
        Out += "  \"permutations\": " + std::to_string(Request.Permutations) + ",\n";
        Out += "  \"permutationSeed\": " + std::to_string(*Record.PermutationSeed) + ",\n";
    }
    Out += "  \"columns\": " + JsonList(Facts.Names) + ",\n";
    if (!Facts.AgainstNames.empty()) Out += "  \"against\": " + JsonList(Facts.AgainstNames) + ",\n";
    std::vector<std::string> Order;
    // Record.Order holds column indices, written here as names.
    for (const int Column : Record.Order) Order.push_back(Facts.Names[Column]);
    Out += "  \"order\": " + JsonList(Order) + ",\n";
    Out += "  \"pairs\": [";
    bool First = true;
    for (const std::size_t K : Shown(Facts, Record)) {
        const DependencePair& Pair = Record.Pairs[K];
        Out += std::string(First ? "\n" : ",\n") + "    {\"x\": " + JsonString(Facts.Names[Pair.X]) +
               ", \"y\": " + JsonString(PairYName(Facts, Pair)) + ", \"N\": " + std::to_string(Pair.N);
        First = false;
        // The pair stays listed with its N and empty results. Its object is closed here because
        // continue skips the closing brace below.
        if (!Pair.Computed) {
            Out += ", \"results\": {}}";
            continue;
        }
        Out += ", \"results\": " + JsonValues(Request, All, Present(Pair.Values), DecimalString);
        if (!Tested.empty()) {
            Out += ", \"pValues\": " + JsonValues(Request, Tested, Pair.PValues, ShortestDecimal);
            Out += ", \"qValues\": " + JsonValues(Request, Tested, Pair.QValues, ShortestDecimal);
        }
        if (Exact) {
            Out += ", \"exact\": {\"results\": " + JsonValues(Request, All, Present(Pair.Values), HexString);
            if (!Tested.empty()) {
                Out += ", \"pValues\": " + JsonValues(Request, Tested, Pair.PValues, HexString);
                Out += ", \"qValues\": " + JsonValues(Request, Tested, Pair.QValues, HexString);
            }
            Out += "}";
        }
        Out += "}";
    }
    // First is still true when no pair was written, which gives "[]" on one line.
    Out += First ? "]\n" : "\n  ]\n";
    return Out + "}\n";
}

std::string MatrixCsv(const MatrixFacts& Facts, const DependenceRecord& Record) {
    const int Columns = static_cast<int>(Facts.Names.size());
    // Against a group the list is read as one value per column; otherwise as rows of Columns
    // values each.
    const std::vector<std::optional<Real>> Values = MeasureMatrix(Record, Columns);
    const auto Cell = [&](std::size_t K) { return Values[K] ? DecimalString(*Values[K]) : std::string(); };
    std::string Out;
    if (!Facts.AgainstNames.empty()) {
        // The group is the same in every pair, so the first one supplies its name; the record must
        // hold at least one pair.
        Out = "column," + CsvCell(PairYName(Facts, Record.Pairs.front())) + "\n";
        for (int X = 0; X < Columns; ++X) Out += CsvCell(Facts.Names[X]) + "," + Cell(X) + "\n";
        return Out;
    }
    // The leading comma leaves the corner cell empty, above the column of names.
    for (int Y = 0; Y < Columns; ++Y) Out += "," + CsvCell(Facts.Names[Y]);
    Out += "\n";
    for (int X = 0; X < Columns; ++X) {
        Out += CsvCell(Facts.Names[X]);
        // With 3 columns, X = 1 and Y = 2 read index 5. The cast comes before the product, so
        // 50000 columns do not overflow an int.
        for (int Y = 0; Y < Columns; ++Y) Out += "," + Cell(static_cast<std::size_t>(X) * Columns + Y);
        Out += "\n";
    }
    return Out;
}

}  // namespace parvelin
