// The end-to-end timer of a power study: by default "Line y=x" with n = 1000,
// five noise levels (0, 0.25, 0.5, 0.75, 1), 100 repetitions and 199
// permutations, both measures at the window's initial exponent and scales.
//   parvelin_study_timer [--reps=R] [--permutations=K] [--threads=T] [--n=N]
// Prints the time, the units (repetitions) per second and the peak resident
// memory of the process.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "run/Study.h"

namespace {

using namespace parvelin;

// What main needs to run: the request for RunStudy and the size of the pool. Threads starts at the
// hardware's count and only --threads replaces it.
struct Settings {
    StudyRequest Request;
    int Threads = HardwareThreads();
};

// "--name=value" as a whole number of at least 1, or exit with the usage.
bool ReadWhole(const std::string& Argument, const std::string& Name, long long& Value) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The "=" belongs to the prefix, which keeps "--n" from matching a longer name. False tells
    // Parse to try the next name.
    if (Argument.rfind(Name + "=", 0) != 0) return false;
    char* End = nullptr;
    Value = std::strtoll(Argument.c_str() + Name.size() + 1, &End, 10);
    // Trailing text such as "12x" leaves End before the terminator, and an empty value as in
    // "--n=" reads as 0, so both end in the usage message.
    if (*End != '\0' || Value < 1) {
        std::fprintf(stderr, "%s: not a whole number of at least 1\n"
                             "usage: parvelin_study_timer [--reps=R] [--permutations=K] [--threads=T] [--n=N]\n",
                     Argument.c_str());
        std::exit(2);
    }
    return true;
}

// Starts from the default study and lets each argument overwrite one field, so the last of a
// repeated option counts. An argument that no name matches exits with code 2.
Settings Parse(int argc, char** argv) {
    Settings S;
    S.Request.Shape = static_cast<int>(RunId::Line);
    S.Request.N = 1000;
    S.Request.Noise = {0, 0.25L, 0.5L, 0.75L, 1};
    S.Request.Repetitions = 100;
    S.Request.Permutations = 199;
    S.Request.Seed = 24;
    for (int I = 1; I < argc; ++I) {
        const std::string Argument = argv[I];
        long long Value = 0;
        if (ReadWhole(Argument, "--reps", Value)) {
            S.Request.Repetitions = static_cast<int>(Value);
        } else if (ReadWhole(Argument, "--permutations", Value)) {
            S.Request.Permutations = Value;
        } else if (ReadWhole(Argument, "--threads", Value)) {
            S.Threads = static_cast<int>(Value);
        } else if (ReadWhole(Argument, "--n", Value)) {
            S.Request.N = static_cast<int>(Value);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", Argument.c_str());
            std::exit(2);
        }
    }
    return S;
}

double PeakMegabytes() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200 megabytes.
    return Usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const Settings S = Parse(argc, argv);
    // The pool is built before the clock starts, so its construction is not part of the printed
    // time.
    WorkerPool Pool(S.Threads);
    const auto Start = std::chrono::steady_clock::now();
    const StudyRecord Record = RunStudy(S.Request, Pool);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    // One unit is one repetition at one noise level: the default 5 levels and 100 repetitions make
    // 500 units, which in 10 s are 50 units/s.
    const long long Units = static_cast<long long>(S.Request.Noise.size()) * S.Request.Repetitions;
    std::printf("study of %s, N = %d, %zu levels, %d repetitions, %lld permutations, %d threads\n",
                RunTable[S.Request.Shape].Caption, Record.N, S.Request.Noise.size(), S.Request.Repetitions,
                static_cast<long long>(S.Request.Permutations), Pool.Threads());
    std::printf("time %.1f s, %.2f units/s, peak memory %.0f MB\n", Seconds, Units / Seconds, PeakMegabytes());
    for (const LevelSummary& L : Record.Levels) {
        std::printf("noise %.2Lf:", L.Noise);
        // M indexes the level's measures and the record's names together, so the two must keep the
        // same order.
        for (std::size_t M = 0; M < L.Measures.size(); ++M)
            std::printf("  %s power %.2Lf mean %.4Lf", Record.MeasureNames[M].c_str(), L.Measures[M].Power,
                        L.Measures[M].Mean);
        std::printf("\n");
    }
    return 0;
}
