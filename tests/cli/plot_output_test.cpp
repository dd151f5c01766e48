// The tool's plot is completed only after the drawing ended normally and the
// report was printed: Ctrl-C while drawing leaves neither a report nor a
// file, and a report that could not be printed leaves no file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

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

TEST(PlotOutput, FileOnlyAfterDrawingAndReport) {
    struct Case {
        bool Interrupted;
        bool ReportFails;
        bool Printed;
        bool File;
    };
    const WorkingFolder Here;
    for (const char* Name : {"p.png", "p.svg"}) {
        for (const Case C : {Case{true, false, false, false}, Case{false, true, false, false},
                             Case{false, false, true, true}}) {
            PlotOptions Options;
            Options.File = Name;
            PlotOutput Plot(Options, "table.txt");
            Plot.Observer().SampleMade(Points(30000));
            const std::atomic<bool> Flag{C.Interrupted};
            CommandWatch Watch(&Flag, nullptr, false, Plot.Observer());
            bool Printed = false;
            const auto Publish = [&] {
                if (C.ReportFails) throw std::runtime_error("cannot write the output");
                Printed = true;
            };
            if (C.Interrupted) {
                EXPECT_THROW(Plot.Write(Watch, Publish), Cancelled) << Name;
            } else if (C.ReportFails) {
                EXPECT_THROW(Plot.Write(Watch, Publish), std::runtime_error) << Name;
            } else {
                Plot.Write(Watch, Publish);
            }
            EXPECT_EQ(Printed, C.Printed) << Name;
            EXPECT_EQ(std::filesystem::exists(Name), C.File) << Name;
        }
    }
}

}  // namespace
}  // namespace parvelin
