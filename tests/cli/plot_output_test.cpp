// The tool's plot is written only when the drawing ends normally: once
// Ctrl-C has been pressed the drawing stops and leaves no file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "cli/CommandWatch.h"
#include "cli/PlotOutput.h"
#include "tests/support/WorkingFolder.h"

namespace parvelin {
namespace {

RunSample Points(int N) {
    RunSample Sample;
    Sample.X = SampleMatrix(N, 1);
    Sample.Y = SampleMatrix(N, 1);
    for (int I = 1; I <= N; ++I) {
        Sample.X(I, 1) = I;
        Sample.Y(I, 1) = I % 5;
    }
    return Sample;
}

TEST(PlotOutput, CtrlCWhileDrawingLeavesNoFile) {
    const WorkingFolder Here;
    for (const char* Name : {"p.png", "p.svg"}) {
        for (const bool Interrupted : {true, false}) {
            PlotOptions Options;
            Options.File = Name;
            PlotOutput Plot(Options, "table.txt");
            Plot.Observer().SampleMade(Points(30000));
            const std::atomic<bool> Flag{Interrupted};
            CommandWatch Watch(&Flag, nullptr, false, Plot.Observer());
            if (Interrupted) {
                EXPECT_THROW(Plot.Write(Watch), parvelin::Interrupted) << Name;
            } else {
                Plot.Write(Watch);
            }
            EXPECT_EQ(std::filesystem::exists(Name), !Interrupted) << Name;
        }
    }
}

}  // namespace
}  // namespace parvelin
