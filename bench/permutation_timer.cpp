// Wall time and processor time of the permutation tests and the fast tests
// of the bias-corrected statistic on one sample, for the benchmark scripts
// that set them beside R's energy package on the same sample file.
//
//   parvelin_permutation_timer --write-sample=FILE --rows=N [--coordinates=P]
//       the sample as 3P columns: X, Y and Z, exactly
//   parvelin_permutation_timer --case=CASE --rows=N [--coordinates=P] [--permutations=K]
//       one line: wall seconds, processor seconds, the p-value, the statistic
//
// CASE: sorted (distance correlation by the sorted path, P = 1), exact
// (stored matrices), filtered (cheap sums, Y's distances computed in each
// order for up to eight coordinates, exact near the observed),
// similarity and similarity-exact (the similarity measure at exponent 2
// and scales 1, filtered through compact matrices or exact),
// partial (the partial measure given Z), bias-corrected (R* by the
// large-sample paths with its t-test; the chi-square p-value is printed
// after the statistic).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "large/LargeStatistics.h"
#include "permutation/CentredSides.h"
#include "permutation/CentredPermutations.h"
#include "permutation/FilteredSides.h"
#include "permutation/PartialSides.h"
#include "permutation/SortedSides.h"
#include "stats/IndependenceTests.h"

using namespace parvelin;

namespace {

// X and Z normal, Y's first coordinate X's first / 10 + Z's first / 2 +
// noise, its others noise: a weak dependence that a test at n = 2000 finds.
struct Sample {
    SampleMatrix X, Y, Z;
};

Sample Draw(int N, int P) {
    std::mt19937_64 Engine(20261217u + static_cast<unsigned>(N));
    std::normal_distribution<double> Normal;
    Sample S{SampleMatrix(N, P), SampleMatrix(N, P), SampleMatrix(N, P)};
    for (int I = 1; I <= N; ++I)
        for (int K = 1; K <= P; ++K) {
            S.X(I, K) = Normal(Engine);
            S.Z(I, K) = Normal(Engine);
            S.Y(I, K) = Normal(Engine) + (K == 1 ? S.X(I, 1) / 10 + S.Z(I, 1) / 2 : 0);
        }
    return S;
}

std::string Option(int Argc, char** Argv, const std::string& Name, const std::string& Default) {
    for (int I = 1; I < Argc; ++I) {
        const std::string Argument = Argv[I];
        if (Argument.rfind(Name + "=", 0) == 0) return Argument.substr(Name.size() + 1);
    }
    return Default;
}

double ProcessorSeconds() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
           static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) * 1e-6;
}

struct Outcome {
    Real PValue, Statistic, Extra = 0;
};

Outcome Run(const std::string& Case, const Sample& S, std::int64_t K) {
    const SampleView X = S.X.View(), Y = S.Y.View(), Z = S.Z.View();
    const auto Of = [](const PermutationTest& T) { return Outcome{T.PValues.front(), T.Observed.front()}; };
    if (Case == "sorted")
        return Of(TestSortedSides(SortedSides(X, Y, SortedSides::Statistic::Distance), K, 1, {}, DefaultPool()));
    if (Case == "exact") return Of(TestCentredSides(CentredSides::Distance(X, Y), K, 1, {}, DefaultPool()));
    if (Case == "filtered") {
        const CentredSides Sides = CentredSides::Distance(X, Y, &DefaultPool());
        return Of(TestFilteredSides(FilteredSides(Sides, Y, DefaultPool()), K, 1, {}, DefaultPool()));
    }
    if (Case == "similarity" || Case == "similarity-exact") {
        const CentredSides Sides = CentredSides::Similarity(X, Y, 2, 1, 1);
        if (Case == "similarity-exact") return Of(TestCentredSides(Sides, K, 1, {}, DefaultPool()));
        return Of(TestFilteredSides(FilteredSides(Sides), K, 1, {}, DefaultPool()));
    }
    if (Case == "partial") return Of(TestPartialSides(PartialSides(X, Y, Z), K, 1, {}, DefaultPool()));
    if (Case == "bias-corrected") {
        const Real R = large::LargeStatistics(DefaultPool()).BcDistCorr(X, Y).R;
        return {DistCorrTPValue(X.N, R), R, DistCorrChiSquarePValue(X.N, R)};
    }
    std::fprintf(stderr, "unknown case %s\n", Case.c_str());
    std::exit(2);
}

}  // namespace

int main(int Argc, char** Argv) {
    const int Rows = std::atoi(Option(Argc, Argv, "--rows", "2000").c_str());
    const int P = std::atoi(Option(Argc, Argv, "--coordinates", "1").c_str());
    const Sample S = Draw(Rows, P);
    const std::string File = Option(Argc, Argv, "--write-sample", "");
    if (!File.empty()) {
        FILE* Out = std::fopen(File.c_str(), "w");
        if (Out == nullptr) return 1;
        for (int I = 1; I <= Rows; ++I) {
            for (const SampleMatrix* M : {&S.X, &S.Y, &S.Z})
                for (int K = 1; K <= P; ++K) std::fprintf(Out, "%.17g ", static_cast<double>((*M)(I, K)));
            std::fprintf(Out, "\n");
        }
        return std::fclose(Out) == 0 ? 0 : 1;
    }
    const std::int64_t K = std::atoll(Option(Argc, Argv, "--permutations", "999").c_str());
    const double Processor = ProcessorSeconds();
    const auto Start = std::chrono::steady_clock::now();
    const Outcome O = Run(Option(Argc, Argv, "--case", "sorted"), S, K);
    const double Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    std::printf("%.3f %.3f %.6Lg %.17Lg %.6Lg\n", Wall, ProcessorSeconds() - Processor, O.PValue, O.Statistic, O.Extra);
    return 0;
}
