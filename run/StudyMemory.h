// Whether a study's units, side by side on the threads, fit in the memory
// the system has free: each running unit holds its permutation tests' N×N
// matrices, so a study at a large N on many threads could ask for more than
// there is and fail only after its units have started.
#pragma once

#include <istream>
#include <optional>

#include "run/Study.h"

namespace parvelin {

// The free memory in bytes that a text of /proc/meminfo's form gives on its
// MemAvailable line, if it has one.
std::optional<double> MemAvailableOf(std::istream& Meminfo);

// The system's free memory, if it says.
std::optional<double> AvailableMemory();

// The least memory in bytes a unit of Request at sample size N holds at once.
double StudyUnitBytes(const StudyRequest& Request, int N);

struct StudyMemory {
    double PerThread = 0;  // bytes a running unit needs at the least
    int Threads = 0;       // units that run at once
    double Needed = 0;     // of them all
    double Available = 0;
    int MostThreads = 0;   // that fit; 0 when not even one does
    bool Fits() const { return Needed <= Available; }
};

// Threads units of PerThread bytes each against the memory Available. Since
// PerThread is the least a unit needs, a study that does not fit would
// certainly run out of memory.
StudyMemory StudyMemoryFor(double PerThread, int Threads, double Available);

}  // namespace parvelin
