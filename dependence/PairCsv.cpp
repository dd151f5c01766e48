/*
 * Turns pairs into CSV text, where the header and each row walk the request's measures three
 * times, for values, then tested p-values, then tested q-values, so the columns line up only while
 * both keep that order and the same Tested condition.
 */
#include "dependence/PairCsv.h"

#include "run/ExactText.h"

namespace parvelin {

// Each quote inside a quoted cell is doubled, so a"b becomes "a""b"; text without a special
// character is returned unchanged.
std::string CsvCell(const std::string& Text) {
    if (Text.find_first_of(",\"\n\r") == std::string::npos) return Text;
    std::string Quoted = "\"";
    for (const char C : Text) Quoted += C == '"' ? std::string("\"\"") : std::string(1, C);
    return Quoted + "\"";
}

std::string PairYName(const PairNames& Names, const DependencePair& Pair) {
    // A negative Y stands for the whole group, so it must not index Names.
    if (Pair.Y >= 0) return Names.Names[Pair.Y];
    std::string Joined;
    for (std::size_t K = 0; K < Names.AgainstNames.size(); ++K) Joined += (K == 0 ? "" : ",") + Names.AgainstNames[K];
    return Joined;
}

std::string PairCsvHeader(const DependenceRequest& Request) {
    std::string Line = "x,y,N";
    for (const DependenceMeasure M : Request.Measures) Line += std::string(",") + DependenceMeasureName(M);
    for (const DependenceMeasure M : Request.Measures)
        if (Tested(Request, M)) Line += std::string(",") + DependenceMeasureName(M) + "PValue";
    for (const DependenceMeasure M : Request.Measures)
        if (Tested(Request, M)) Line += std::string(",") + DependenceMeasureName(M) + "QValue";
    return Line + "\n";
}

// A pair that was not computed still gets its commas, with empty cells between them, so its row
// stays as wide as the header.
std::string PairCsvRow(const PairNames& Names, const DependenceRequest& Request, const DependencePair& Pair) {
    std::string Line =
        CsvCell(Names.Names[Pair.X]) + "," + CsvCell(PairYName(Names, Pair)) + "," + std::to_string(Pair.N);
    for (std::size_t M = 0; M < Request.Measures.size(); ++M)
        Line += "," + (Pair.Computed ? DecimalString(Pair.Values[M]) : std::string());
    for (std::size_t M = 0; M < Request.Measures.size(); ++M)
        if (Tested(Request, Request.Measures[M]))
            Line += "," + (Pair.Computed && Pair.PValues[M] ? ShortestDecimal(*Pair.PValues[M]) : std::string());
    // QValues may be shorter than the measures, even empty, so M is checked against its size
    // before it is read.
    for (std::size_t M = 0; M < Request.Measures.size(); ++M)
        if (Tested(Request, Request.Measures[M]))
            Line += "," + (Pair.Computed && M < Pair.QValues.size() && Pair.QValues[M]
                               ? ShortestDecimal(*Pair.QValues[M])
                               : std::string());
    return Line + "\n";
}

}  // namespace parvelin
