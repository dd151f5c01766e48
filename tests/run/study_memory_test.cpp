// The memory check before a study: what a unit needs, what the system says
// it has free, and the decision between them on figures fed in.
#include "run/StudyMemory.h"

#include <gtest/gtest.h>

#include <sstream>

namespace parvelin {
namespace {

// Checks the arithmetic behind refusing a study for lack of memory, in three steps that run
// separately. The first turns a request and a sample size into the bytes one unit stores, the
// second reads the free memory out of text laid out like Linux's /proc/meminfo, and the third
// weighs bytes per thread times threads against a given amount. Tables of literal figures drive
// each step, so apart from one probe of the real system the results don't depend on the machine.
int Shape(RunId Id) { return static_cast<int>(Id); }

// Permutations keeps its default, which the matrix cases rely on: at 0 the expected size drops to
// nothing.
StudyRequest Request(RunId Id, std::vector<StudyMeasure> Measures, bool Fit = false) {
    StudyRequest R;
    R.Shape = Shape(Id);
    R.Noise = {0};
    R.Measures = std::move(Measures);
    R.Fit = Fit;
    return R;
}

TEST(StudyMemory, AUnitNeedsItsTestsMatricesAtTheLeast) {
    // One full N×N matrix at N = 1000. The products are whole numbers a double holds exactly, so
    // exact comparison works.
    const double Matrix = 1000.0 * 1000 * sizeof(Real);
    const std::vector<StudyMeasure> Both = {StudyMeasure::Distance, StudyMeasure::Similarity};
    const struct {
        const char* What;
        StudyRequest Request;
        double Bytes;
    } Cases[] = {
        {"the line's distance: sorted, no matrix", Request(RunId::Line, {StudyMeasure::Distance}), 0},
        {"the line's similarity: a pair", Request(RunId::Line, {StudyMeasure::Similarity}), 2 * Matrix},
        {"both measures run one after the other", Request(RunId::Line, Both), 2 * Matrix},
        {"a fitted similarity keeps no centred pair", Request(RunId::Line, Both, true), 0},
        {"two coordinates: the distance's pair too", Request(RunId::Paraboloid, {StudyMeasure::Distance}), 2 * Matrix},
        {"a complex map: three pairs", Request(RunId::CmplxQuad, Both), 6 * Matrix},
    };
    for (const auto& Case : Cases) EXPECT_EQ(StudyUnitBytes(Case.Request, 1000), Case.Bytes) << Case.What;
    StudyRequest None = Request(RunId::CmplxQuad, Both);
    None.Permutations = 0;
    EXPECT_EQ(StudyUnitBytes(None, 1000), 0);
}

TEST(StudyMemory, ReadsMemAvailable) {
    const struct {
        const char* Text;
        // Empty means no usable figure, which differs from a reported 0.
        std::optional<double> Bytes;
    } Cases[] = {
        {"MemTotal:       32000000 kB\nMemFree:  100 kB\nMemAvailable:   9500000 kB\nBuffers: 1 kB\n", 9500000.0 * 1024},
        {"MemAvailable: 0 kB\n", 0.0},
        {"MemTotal: 32000000 kB\nMemFree: 100 kB\n", std::nullopt},  // kernels before 3.14
        {"MemAvailable: many kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& Case : Cases) {
        std::istringstream Text(Case.Text);
        EXPECT_EQ(MemAvailableOf(Text), Case.Bytes) << Case.Text;
    }
    // Only presence is checked, since the amount varies by machine.
    EXPECT_TRUE(AvailableMemory().has_value());
}

TEST(StudyMemory, RefusesOnlyWhatCannotFit) {
    const double G = 1e9;
    const struct {
        double PerThread;
        int Threads;
        double Available;
        bool Fits;
        // Capped at the threads asked for: 9.5 G / 0.2 G allows 47, yet asking for 8 gives 8.
        int MostThreads;
    } Cases[] = {
        {0.2 * G, 64, 9.5 * G, false, 47},
        {0.2 * G, 47, 9.5 * G, true, 47},
        {0.2 * G, 8, 9.5 * G, true, 8},
        {1 * G, 4, 4 * G, true, 4},    // exactly what there is
        {1 * G, 5, 4 * G, false, 4},
        {2 * G, 1, 1 * G, false, 0},   // not even one thread
        {0, 256, 0, true, 256},        // nothing stored: always fits
    };
    for (const auto& Case : Cases) {
        const StudyMemory M = StudyMemoryFor(Case.PerThread, Case.Threads, Case.Available);
        EXPECT_EQ(M.Fits(), Case.Fits) << Case.PerThread << " × " << Case.Threads;
        EXPECT_EQ(M.MostThreads, Case.MostThreads) << Case.PerThread << " × " << Case.Threads;
        EXPECT_EQ(M.Needed, Case.PerThread * Case.Threads);
    }
}

}  // namespace
}  // namespace parvelin
