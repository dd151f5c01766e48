// Wall time, processor time and peak resident memory of the large-sample
// statistics, each case in a child process of its own so that its peak
// memory is its own; then their accuracy at N = 10 000 against an exact
// evaluation of the centred matrices, entry by entry, summed in quad
// precision.
//
//   parvelin_large_timer [--cases=NAME,...] [--with-similarity-1e5]
//   parvelin_large_timer --case=sorted|streamed --rows=N    (seconds and R of one distance correlation)
//   parvelin_large_timer --write-sample=FILE --rows=N          (that sample as two columns)
//
// The samples are drawn as doubles, so a file written here holds them exactly.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/SampleView.h"
#include "large/LargeStatistics.h"
#include "large/StreamSides.h"

using namespace parvelin;

namespace {

// Y = X/2 + noise coordinate by coordinate, or Y independent of X.
struct Sample {
    SampleMatrix X, Y;
};

// The seed depends on N alone, so a call repeated with the same arguments gives the same sample.
// The noise is drawn whether or not Y depends on X, which keeps the order of draws equal: for one
// N and P, the dependent and the independent sample share the same X.
Sample Draw(int N, int P, bool Dependent) {
    std::mt19937_64 Engine(20260101u + static_cast<unsigned>(N));
    std::normal_distribution<double> Normal;
    Sample S{SampleMatrix(N, P), SampleMatrix(N, P)};
    for (int I = 1; I <= N; ++I) {
        for (int K = 1; K <= P; ++K) {
            S.X(I, K) = Normal(Engine);
            const Real Noise = Normal(Engine);
            S.Y(I, K) = Dependent ? S.X(I, K) / 2 + Noise : Noise;
        }
    }
    return S;
}

double Seconds(const std::chrono::steady_clock::time_point& Start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// User and system time together, over all threads of the process; the microsecond parts are added
// as fractions of a second.
double ProcessorSeconds(const rusage& Usage) {
    return static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
           static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) * 1e-6;
}

// One line of the timing table. Goal is text printed beside the figures; nothing compares the
// result with it.
struct TimedCase {
    const char* Name;
    const char* Goal;
    int N, P;
    std::function<CorrelationResult(const Sample&)> Compute;
};

// Runs the case in a child and prints one line of figures: the times are the
// statistic's alone, the peak memory includes the sample (N·P·32 bytes).
void Time(const TimedCase& Case) {
    // Text still buffered at the fork would be copied into the child and printed a second time by
    // its own flush.
    std::fflush(stdout);
    const pid_t Child = fork();
    if (Child == 0) {
        const Sample S = Draw(Case.N, Case.P, true);
        // The first reading comes after the sample is drawn, so that the differences leave the
        // drawing out. The peak memory has no such difference: it is the high-water mark of the
        // child's whole life.
        rusage Before{}, After{};
        getrusage(RUSAGE_SELF, &Before);
        const auto Start = std::chrono::steady_clock::now();
        const CorrelationResult Result = Case.Compute(S);
        const double Wall = Seconds(Start);
        getrusage(RUSAGE_SELF, &After);
        // Linux reports ru_maxrss in kilobytes, hence the division by 1024 for megabytes.
        std::printf("%-16s %9.3f %9.3f %9.1f   %-22.17Lg %s\n", Case.Name, Wall,
                    ProcessorSeconds(After) - ProcessorSeconds(Before), static_cast<double>(After.ru_maxrss) / 1024,
                    Result.R, Case.Goal);
        std::fflush(stdout);
        // _exit skips the exit handlers and static destructors inherited from the parent, and it
        // does not flush stdio either, which is why the flush stands before it.
        _exit(0);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    // A child killed by a signal, for instance for want of memory, counts as failed just like one
    // with a nonzero exit status, and the parent goes on with the next case.
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) std::printf("%-16s failed\n", Case.Name);
}

// The moments of the centred matrices of two sides, computed the way the
// reference computes them on stored matrices: row means first, then every
// entry ((K − r_i) − r_j) + g (minus the trace correction for the unbiased
// centring), its products summed in quad precision. Two threads take the
// odd and the even rows.
template <typename Side>
CorrelationResult ExactMoments(const Side& SX, const Side& SY, bool Unbiased) {
    const int N = SX.N();
    // The diagonal comes from the side's constant and is not computed from the coordinates.
    const auto Entry = [N](const Side& S, int I, int J) { return I == J ? Side::Diagonal : S.Entry(I, J); };
    std::vector<Real> RX(N), RY(N);
    // Share 0 takes rows 0, 2, 4 and so on, share 1 the rows between. Each thread writes only the
    // means of its own rows, so no lock is needed.
    const auto Means = [&](int Share) {
        for (int I = Share; I < N; I += 2) {
            Real TX = 0, TY = 0;
            for (int J = 0; J < N; ++J) {
                TX = TX + Entry(SX, I, J);
                TY = TY + Entry(SY, I, J);
            }
            RX[I] = TX / N;
            RY[I] = TY / N;
        }
    };
    std::thread Helper(Means, 0);
    Means(1);
    // The grand means below read the means of all rows, so the helper must be done first.
    Helper.join();
    Real GX = 0, GY = 0, TraceX = 0, TraceY = 0;
    for (int I = 0; I < N; ++I) {
        GX = GX + RX[I];
        GY = GY + RY[I];
    }
    GX = GX / N;
    GY = GY / N;
    // The trace of each centred matrix, from its diagonal entries alone; the unbiased correction
    // is derived from it.
    for (int I = 0; I < N; ++I) {
        TraceX = TraceX + (((Side::Diagonal - RX[I]) - RX[I]) + GX);
        TraceY = TraceY + (((Side::Diagonal - RY[I]) - RY[I]) + GY);
    }
    // With zero here the correction in the loop below changes nothing, so one loop serves both
    // centrings. The unbiased one needs N of at least 2.
    const Real AX = Unbiased ? TraceX / (N - 1) : 0, AY = Unbiased ? TraceY / (N - 1) : 0;
    // One row of sums per thread, for XY, XX and YY, added together only after the join.
    __float128 Sums[2][3] = {};
    const auto Products = [&](int Share) {
        for (int I = Share; I < N; I += 2) {
            for (int J = 0; J < N; ++J) {
                // The row means stand in for the column means as well, which holds because the
                // matrices are symmetric.
                Real A = ((Entry(SX, I, J) - RX[I]) - RX[J]) + GX;
                Real B = ((Entry(SY, I, J) - RY[I]) - RY[J]) + GY;
                // Brings the trace to zero and leaves the row sums as they were. With N = 4 and a
                // trace of 6, AX is 2: each diagonal entry loses 1.5, 6 in all, and each other
                // entry gains 0.5, so a row changes by -1.5 + 3 · 0.5 = 0.
                A = I == J ? A - (1 - static_cast<Real>(1) / N) * AX : A + AX / N;
                B = I == J ? B - (1 - static_cast<Real>(1) / N) * AY : B + AY / N;
                Sums[Share][0] += static_cast<__float128>(A) * static_cast<__float128>(B);
                Sums[Share][1] += static_cast<__float128>(A) * static_cast<__float128>(A);
                Sums[Share][2] += static_cast<__float128>(B) * static_cast<__float128>(B);
            }
        }
    };
    std::thread Other(Products, 0);
    Products(1);
    Other.join();
    // Converted before multiplying, since an int product would overflow from N = 46341 on.
    const __float128 NN = static_cast<__float128>(N) * N;
    CorrelationResult Result;
    Result.XY = static_cast<Real>((Sums[0][0] + Sums[1][0]) / NN);
    Result.XX = static_cast<Real>((Sums[0][1] + Sums[1][1]) / NN);
    Result.YY = static_cast<Real>((Sums[0][2] + Sums[1][2]) / NN);
    // Both samples must vary: a zero XX or YY would leave no finite ratio.
    Result.R = Result.XY / std::sqrt(Result.XX * Result.YY);
    return Result;
}

// The test for equality comes first so that two zeros count as agreement instead of giving 0/0.
// Only Exact is the yardstick, so the arguments are not interchangeable.
Real Relative(Real Ours, Real Exact) { return Ours == Exact ? 0 : std::fabs(Ours - Exact) / std::fabs(Exact); }

// Reports the worst of the four relative differences, as a number and as matching digits: 1e-15
// gives 15.0 digits. Full agreement has no logarithm and is shown as 99.
void Accuracy(const char* Name, const CorrelationResult& Ours, const CorrelationResult& Exact) {
    const Real Worst =
        std::fmax(std::fmax(Relative(Ours.XY, Exact.XY), Relative(Ours.XX, Exact.XX)),
                  std::fmax(Relative(Ours.YY, Exact.YY), Relative(Ours.R, Exact.R)));
    std::printf("%-44s R %-22.17Lg worst relative difference %9.2Le (%.1f digits)\n", Name, Exact.R, Worst,
                Worst > 0 ? -std::log10(static_cast<double>(Worst)) : 99.0);
    std::fflush(stdout);
}

void AccuracyAtTenThousand() {
    const int N = 10000;
    const large::LargeStatistics Large(DefaultPool());
    for (const bool Dependent : {true, false}) {
        const std::string Kind = Dependent ? "dependent" : "independent";
        const Sample One = Draw(N, 1, Dependent);
        const large::DistanceSide DX{large::Coordinates(One.X.View())}, DY{large::Coordinates(One.Y.View())};
        // Evaluated once and used for both the sorted and the streamed path, as it visits all N²
        // pairs of rows.
        const CorrelationResult DistanceExact = ExactMoments(DX, DY, false);
        Accuracy(("dcor P=Q=1 sorted, " + Kind).c_str(),
                 large::SortedDistCorr(DefaultPool(), One.X.View(), One.Y.View()), DistanceExact);
        Accuracy(("dcor P=Q=1 streamed, " + Kind).c_str(), Large.StreamedDistCorr(One.X.View(), One.Y.View()),
                 DistanceExact);
        const Sample Ten = Draw(N, 10, Dependent);
        const large::DistanceSide TX{large::Coordinates(Ten.X.View())}, TY{large::Coordinates(Ten.Y.View())};
        Accuracy(("dcor P=Q=10 streamed, " + Kind).c_str(), Large.StreamedDistCorr(Ten.X.View(), Ten.Y.View()),
                 ExactMoments(TX, TY, false));
        // Exponent 2 and scale 1 must match the arguments given to SimCorr below, which is
        // compared with the unbiased centring, unlike the distance correlations above.
        const large::SimilaritySide<Real> KX{large::Coordinates(One.X.View()), 2, 1},
            KY{large::Coordinates(One.Y.View()), 2, 1};
        Accuracy(("simcorr P=Q=1, Alpha 2, S 1, " + Kind).c_str(),
                 Large.SimCorr(One.X.View(), One.Y.View(), 2, 1, 1), ExactMoments(KX, KY, true));
    }
}

// Gives the text after the equals sign, "yes" for the bare name and an empty string when the
// option is absent; the first match wins. As the equals sign is part of the comparison, --cases=x
// is not taken for --case.
std::string Option(int Argc, char** Argv, const std::string& Name) {
    for (int I = 1; I < Argc; ++I) {
        const std::string Argument = Argv[I];
        if (Argument.rfind(Name + "=", 0) == 0) return Argument.substr(Name.size() + 1);
        if (Argument == Name) return "yes";
    }
    return "";
}

// An empty list selects every case; otherwise a whole item must match, so "dcor-1e" does not
// select dcor-1e5.
bool Listed(const std::string& Cases, const std::string& Name) {
    if (Cases.empty()) return true;
    std::istringstream List(Cases);
    for (std::string Item; std::getline(List, Item, ',');)
        if (Item == Name) return true;
    return false;
}

}  // namespace

int main(int Argc, char** Argv) {
    const std::string Rows = Option(Argc, Argv, "--rows");
    const std::string File = Option(Argc, Argv, "--write-sample");
    if (!File.empty()) {
        // The same call as in the single-case mode below, so equal row counts give both the same
        // draws.
        const Sample S = Draw(std::atoi(Rows.c_str()), 1, true);
        FILE* Out = std::fopen(File.c_str(), "w");
        if (Out == nullptr) return 1;
        for (int I = 1; I <= S.X.N(); ++I)
            std::fprintf(Out, "%.17g %.17g\n", static_cast<double>(S.X(I, 1)), static_cast<double>(S.Y(I, 1)));
        // Buffered output may reach the disk only on closing, so a full disk can show up here
        // first.
        return std::fclose(Out) == 0 ? 0 : 1;
    }
    const std::string Single = Option(Argc, Argv, "--case");
    if (Single == "sorted" || Single == "streamed") {
        const Sample S = Draw(std::atoi(Rows.c_str()), 1, true);
        const auto Start = std::chrono::steady_clock::now();
        const CorrelationResult Result = Single == "sorted"
                                             ? large::SortedDistCorr(DefaultPool(), S.X.View(), S.Y.View())
                                             : large::LargeStatistics(DefaultPool()).StreamedDistCorr(S.X.View(), S.Y.View());
        std::printf("%.4f %.17Lg\n", Seconds(Start), Result.R);
        return 0;
    }

    const std::string Cases = Option(Argc, Argv, "--cases");
    const bool Similarity1e5 = !Option(Argc, Argv, "--with-similarity-1e5").empty();
    const large::LargeStatistics Large(DefaultPool());
    const auto Sorted = [](const Sample& S) { return large::SortedDistCorr(DefaultPool(), S.X.View(), S.Y.View()); };
    // Holds Large by reference, so Large must outlive the table of cases.
    const auto Streamed = [&Large](const Sample& S) { return Large.StreamedDistCorr(S.X.View(), S.Y.View()); };
    const auto Similarity = [&Large](const Sample& S) { return Large.SimCorr(S.X.View(), S.Y.View(), 2, 1, 1); };
    std::vector<TimedCase> Timed = {
        {"dcor-1e5", "P=Q=1 sorted", 100000, 1, Sorted},
        {"dcor-1e6", "P=Q=1 sorted; goal 2 s, 200 MB", 1000000, 1, Sorted},
        {"dcor-p10-1e4", "P=Q=10 streamed; goal 2 s, 100 MB", 10000, 10, Streamed},
        {"simcorr-1e4", "P=Q=1, Alpha 2, S 1", 10000, 1, Similarity},
    };
    // The flag only adds the case to the table; the --cases filter still applies to it, and naming
    // it there without the flag selects nothing.
    if (Similarity1e5) Timed.push_back({"simcorr-1e5", "P=Q=1, Alpha 2, S 1; goal 60 s", 100000, 1, Similarity});

    std::printf("%-16s %9s %9s %9s   %-22s %s\n", "case", "wall s", "cpu s", "peak MB", "R", "");
    for (const TimedCase& Case : Timed)
        if (Listed(Cases, Case.Name)) Time(Case);
    // Runs in this process after the timed cases, since it measures no time or memory.
    if (Listed(Cases, "accuracy-1e4")) AccuracyAtTenThousand();
    return 0;
}
