/*
 * Builds the --help texts by joining fixed literals with parts that come from elsewhere: the
 * option lines from each command's own function, the shapes from RunTable, the limits on a table's
 * lines and cells from their constants. Paragraphs that several commands share stand once, as
 * constants. Nothing is printed here; each function returns the whole text. Inserted option and
 * command lines must end in a newline, since the bare newline that follows them is meant to make a
 * blank line.
 */
#include "cli/HelpText.h"

#include <cstdio>

#include "run/RunTable.h"
#include "cli/CliOptions.h"
#include "cli/MatrixCommand.h"
#include "table/TableReading.h"

namespace parvelin {
namespace {

// The last paragraph of all five help texts. 130 is 128 + 2, the number of SIGINT; the shell can
// report it because InterruptWatch::EndBySignal raises the signal again with its default action
// instead of returning an exit code.
const char* const ExitStatusHelp =
    "Exit status:\n"
    "  0    success\n"
    "  1    a computation error, or a file that cannot be read or written\n"
    "  2    a usage or input error: an unknown option, a value that is not valid,\n"
    "       a table that is not a table of numbers of the right shape\n"
    "  130  interrupted by Ctrl-C (SIGINT) or SIGTERM; the tool cleans up and then\n"
    "       ends by that signal, which the shell reports as 128 + its number\n"
    "On an error the message goes to standard error and nothing to standard output.\n";

// Used by run and stats, which join it directly to PermutationOutputHelp, so its last newline is
// what keeps the two paragraphs on separate lines.
const char* const FitOutputHelp =
    "With --fit the results also hold the fitted scales sx and sy, and then\n"
    "logSx, logSy (where the search ended), evaluations, covarianceEvaluations and\n"
    "correlationEvaluations (objective evaluations in all and per pass); JSON\n"
    "gives these under \"fit\" with minusR, the maximised measure.\n";

// The count and K are enough to check a p-value by hand: with K = 999 and 49 permuted statistics
// at or above the observed one it is (1 + 49) / (1 + 999) = 0.05. The 1 added above and below
// keeps it from ever being 0.
const char* const PermutationOutputHelp =
    "With --permutations a line NAMEPValue follows for every measure (distCorrPValue,\n"
    "...); JSON gives \"permutations\", \"permutationSeed\" (the seed that repeats\n"
    "the test), under \"permutedAtLeastObserved\" the number of permuted statistics\n"
    ">= the observed one, and the p-values under \"pValues\" as the shortest\n"
    "decimals that read back to them.\n";

// Run and study both list the shapes through this. The first column is the name that ShapeNamed
// compares an argument with, so the help shows the spelling the tool accepts.
std::string ShapeLines() {
    std::string Lines;
    for (int I = 0; I < RunCount; ++I) {
        char Line[128];
        // Name and caption are padded to 13 and 19 characters, so the file name starts after 2 +
        // 13 + 1 + 19 + 1 = 36 characters, and 90 are left for it beside the newline and the
        // terminating zero. snprintf cuts a longer line at its end, which would lose the newline
        // and run two shapes together.
        std::snprintf(Line, sizeof Line, "  %-13s %-19s %s\n", RunTable[I].Name, RunTable[I].Caption, RunTable[I].FileName);
        Lines += Line;
    }
    return Lines;
}

}  // namespace

// The chain starts from a std::string because + cannot join two literals; from there on the left
// side is a string at every step. The number of experiments is written out as a word, while the
// shape list follows RunCount, so a change to the table has to be carried over here by hand.
std::string ToolHelp(const std::string& Program, const std::string& Commands) {
    return std::string(
               "Usage: ") + Program + std::string(" COMMAND [options]\n"
               "\n"
               "The ten experiments of the Parvelin window in batch, and the distance and\n"
               "similarity measures on a table of your own data, in 80-bit extended precision.\n"
               "\n"
               "Commands:\n") +
           Commands +
           "\n"
           "Run '" + Program + " COMMAND --help' for the options of a command.\n"
           "\n" +
           ExitStatusHelp;
}

// The text promises an order: options checked, sample file, measures, results on standard output,
// plot. Whoever changes that order in the run command has to change it here too.
std::string RunHelp(const std::string& Program) {
    return std::string(
               "Usage: " + Program + " run SHAPE [options]\n"
               "\n"
               "Runs one experiment the way its button in the window does: generates the\n"
               "shape's sample, adds uniform noise to the response, writes the sample file,\n"
               "computes the distance measure, then the similarity measure at the given\n"
               "scales or, with --fit, fits both scales. Prints every value the window shows.\n"
               "Every option is checked before the run starts.\n"
               "\n"
               "The sample file is written as soon as the sample is made, before any measure,\n"
               "as the window writes it: a computation error later keeps it. It replaces an\n"
               "earlier file only once it is complete, so a failure leaves that file whole\n"
               "and runs writing the same file at once never mix. A --plot file is written\n"
               "last, only once the results reached standard output.\n"
               "\n"
               "Shapes (the window's button, the sample file):\n") +
           ShapeLines() +
           "\n"
           "Options (numbers are read as the window reads its fields, with \".\" as the\n"
           "decimal separator, or as table cells, hexadecimal literals included; the\n"
           "defaults are the window's initial texts):\n" +
           RunOptionsHelp() +
           "\n"
           "Results: distCorr and simCorr for the real shapes; distCohTot, distCohRe,\n"
           "distCohIm, simCohTot, simCohRe and simCohIm for the complex ones.\n" +
           FitOutputHelp + PermutationOutputHelp + "\n" + ExitStatusHelp;
}

// Columns are chosen in one of two ways. With --p 2 --q 1, X is columns 1 and 2 and Y is column 3;
// with --x and --y they are picked out, wherever they stand. The plot paragraph depends on these
// widths: with two Y coordinates on the axes, X has only the colour left to show it.
std::string StatsHelp(const std::string& Program) {
    return std::string(
               "Usage: " + Program + " stats FILE [--x COLS --y COLS | --p P --q Q] [--complex]\n"
               "                               [--alpha A] [--sx S --sy S | --fit] [options]\n"
               "\n"
               "Computes the distance correlation and the similarity correlation of the\n"
               "sample in FILE, or with --complex the distance coherence and the similarity\n"
               "coherence.\n"
               "\n"
               "FILE holds one observation per line: a CSV file (cells separated by commas,\n"
               "semicolons or tabs, quoted as spreadsheets, R's write.csv and pandas' to_csv\n"
               "quote them), or cells separated by blanks as the sample files of the program\n"
               "are written; a UTF-8 byte-order mark is skipped, and so are blank lines. A\n"
               "first line with a cell that is no number names the columns. A value is a\n"
               "decimal number (read to the nearest 80-bit value) or a C99 hexadecimal\n"
               "floating-point literal such as 0xc.ccccccccccccccdp-4 (read exactly). Every\n"
               "line has as many cells as the first; at least 2 rows of numbers. Without\n"
               "--x and --y, X is the first P columns, Y the next Q, and every cell must be\n"
               "a number (or missing). A line may have at most " + std::to_string(MaxLineBytes) +
               " bytes, a cell " + std::to_string(MaxCellBytes) + ".\n"
               "\n"
               "Options:\n") +
           StatsOptionsHelp() +
           "\n"
           "A plot shows Y against X (--q 1), the points (Y1, Y2) coloured by X\n"
           "(--q 2), or with --complex X and its image Y in the complex plane; it\n"
           "needs --p 1, and --q 1 with --complex.\n" +
           "\n"
           "Results: distCorr and simCorr; with --complex distCohTot, distCohRe,\n"
           "distCohIm, simCohTot, simCohRe and simCohIm.\n" +
           FitOutputHelp + PermutationOutputHelp + "\n" + ExitStatusHelp;
}

// The cost multiplies: 3 noise levels with --reps 100 and --permutations 999 make 3 x 100 x 999 =
// 299700 permutations for each measure. K also limits what can be detected, since the smallest
// p-value is 1 / (1 + K): at a significance of 0.05, K must be at least 19, as 1 / 20 = 0.05, or
// no repetition can ever count as a detection.
std::string StudyHelp(const std::string& Program) {
    return std::string(
               "Usage: " + Program + " study SHAPE --noise LIST --reps R --permutations K\n"
               "                              [--n N] [--seed S] [options]\n"
               "\n"
               "Estimates how often each measure detects the shape's dependence at each\n"
               "noise level: for every level, R repetitions of the shape's run (a fresh\n"
               "sample and noise each, no sample file), each measure with its permutation\n"
               "test of K permutations. The power at a level is the fraction of repetitions\n"
               "whose p-value is at most the significance, with its 95% Wilson score\n"
               "interval; the mean and the standard deviation of each measure follow.\n"
               "Repetition r of level l draws its sample and its permutations from a seed\n"
               "made of S, l and r alone, so the same S gives the same results whatever the\n"
               "number of threads. The complex maps take the window's initial Re and Im.\n"
               "Every option is checked before the study starts. The --out rows are\n"
               "written as the repetitions finish; a --plot file is written last, only once\n"
               "the results reached standard output.\n"
               "\n"
               "Shapes (as for run):\n") +
           ShapeLines() +
           "\n"
           "Options:\n" +
           StudyOptionsHelp() +
           "\n"
           "Measures: distCorr and simCorr for the real shapes; distCohTot and simCohTot\n"
           "(the total coherences) for the complex ones. Text output: the study's\n"
           "inputs, then a table with one line per level; JSON: \"levels\" holds per\n"
           "level \"noise\", and per measure \"power\", \"powerInterval\" ([low, high]),\n"
           "\"rejections\", \"mean\" and \"sd\".\n"
           "\n" +
           ExitStatusHelp;
}

// Program goes in twice, the second time in the stats command that gives the same values for a
// single pair. The adjustment grows with the number of pairs: 10 columns make 10 x 9 / 2 = 45 of
// them, but 10 columns set against a group only 10.
std::string MatrixHelp(const std::string& Program) {
    return std::string(
               "Usage: " + Program + " matrix FILE [--columns COLS] [--against COLS]\n"
               "                               [--measure LIST] [--test T] [options]\n"
               "\n"
               "Computes the dependence of every pair of the columns of FILE (by default\n"
               "every column of numbers), or with --against of every column with one group\n"
               "(screening: one response, many predictors, ranked). Each pair's values are\n"
               "to the bit those of " + Program + " stats FILE --x COL --y COL with the same\n"
               "measures and test, on the path its rows choose. The tests' p-values are\n"
               "adjusted for the number of pairs (--adjust), as R's p.adjust adjusts them.\n"
               "\n"
               "FILE is read as stats reads it; a column whose first row holds text (a\n"
               "table's row names) is passed over unless --columns names it.\n"
               "\n"
               "Options:\n") +
           MatrixOptionsHelp() +
           "\n"
           "Output: the pairs ranked, best first (by the first tested measure's adjusted\n"
           "p-value, else by the first measure), a line each: x, y, N (the rows the\n"
           "pair used), each measure, and each test's p-value (PValue) and adjusted\n"
           "p-value (QValue). With --format json: \"columns\", \"order\" (the columns in\n"
           "the order of average-linkage clustering on 1 - the first measure, as R's\n"
           "hclust orders them; against a group, ranked) and \"pairs\", each with \"x\",\n"
           "\"y\", \"N\", \"results\", \"pValues\" and \"qValues\" named as stats names them.\n"
           "The results are the same for any number of threads.\n" +
           "\n" + ExitStatusHelp;
}

}  // namespace parvelin
