/*
 * Estimates how many study units fit in memory side by side, from the system's free memory and the
 * bytes of one unit's permutation matrices. Free memory that cannot be read comes back as no
 * value, not as 0.
 */
#include "run/StudyMemory.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "run/PermutationTests.h"
#include "run/StudyUnit.h"

namespace parvelin {

std::optional<double> MemAvailableOf(std::istream& Meminfo) {
    std::string Line;
    while (std::getline(Meminfo, Line)) {
        std::istringstream Fields(Line);
        std::string Key, Unit;
        double Value = 0;
        if (!(Fields >> Key) || Key != "MemAvailable:") continue;
        if (!(Fields >> Value) || Value < 0) return std::nullopt;
        Fields >> Unit;
        // A kB here is 1024 bytes, so "2 kB" gives 2048; a number without that unit counts as
        // bytes.
        return Unit == "kB" ? Value * 1024 : Value;
    }
    return std::nullopt;
}

std::optional<double> AvailableMemory() {
    std::ifstream Meminfo("/proc/meminfo");
    if (!Meminfo) return std::nullopt;
    return MemAvailableOf(Meminfo);
}

double StudyUnitBytes(const StudyRequest& Request, int N) {
    const RunRow& Row = RunTable[Request.Shape];
    const AnalysisOptions Options = UnitAnalysis(Request, 0);
    return PermutationMatrixBytes(Options, {N, 1, Row.Q, Row.Complex()});
}

StudyMemory StudyMemoryFor(double PerThread, int Threads, double Available) {
    StudyMemory Memory;
    Memory.PerThread = PerThread;
    Memory.Threads = Threads;
    Memory.Needed = PerThread * Threads;
    Memory.Available = Available;
    // Whole units only: 10 bytes available at 3 per unit give 3 of 8 threads. The minimum is taken
    // before the cast, so a huge quotient cannot overflow int.
    Memory.MostThreads =
        PerThread > 0 ? static_cast<int>(std::min<double>(Threads, std::floor(Available / PerThread))) : Threads;
    return Memory;
}

}  // namespace parvelin
