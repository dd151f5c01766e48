// The "matrix" subcommand: the dependence of every pair of a table's
// columns, or of every column with one group (screening), with the tests'
// p-values adjusted for the number of pairs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"
#include "cli/CliOptions.h"
#include "cli/Tool.h"
#include "table/TableReading.h"

namespace parvelin {

enum class MatrixPlotKind { Heatmap, Horseshoe };

struct MatrixOptions {
    std::string File;
    TableReading Reading;
    bool Pairwise = false;  // --missing pairwise: each pair its own rows
    std::string Columns;    // empty: every numeric column (but --against's)
    std::string Against;    // empty: every pair of the columns
    DependenceRequest Request;
    int Top = 0;            // 0: every pair
    std::string Out;        // the CSV of the pairs, written as they finish
    std::string MatrixOut;  // the CSV of the first measure's square matrix
    MatrixPlotKind PlotKind = MatrixPlotKind::Heatmap;
    int Threads = HardwareThreads();
    OutputOptions Output;
    PlotOptions Plot;
};

MatrixOptions ParseMatrixOptions(const std::vector<std::string>& Args);
std::string MatrixOptionsHelp();

void MatrixCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err,
                   const std::function<void(const std::string&)>& Out);

}  // namespace parvelin
