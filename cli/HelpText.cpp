#include "cli/HelpText.h"

#include <cstdio>

#include "run/RunTable.h"
#include "cli/CliOptions.h"

namespace parvelin {
namespace {

const char* const ExitStatusHelp =
    "Exit status:\n"
    "  0    success\n"
    "  1    a computation error, or a file that cannot be read or written\n"
    "  2    a usage or input error: an unknown option, a value that is not valid,\n"
    "       a table that is not a table of numbers of the right shape\n"
    "  130  interrupted by Ctrl-C\n"
    "On an error the message goes to standard error and nothing to standard output.\n";

const char* const OutputOptionsHelp =
    "  --format F    text (default): one \"name: value\" line per result, in the\n"
    "                window's display form (15 significant digits);\n"
    "                json: one JSON object with the inputs as read and every\n"
    "                result as a decimal string of 21 significant digits, which\n"
    "                reads back to the very same 80-bit value\n"
    "  --exact       with --format json, also every value as a C99 hexadecimal\n"
    "                floating-point string, under \"exact\"\n"
    "  --quiet       no progress line on standard error (one is drawn only on a\n"
    "                terminal, for work that takes more than a second)\n"
    "  --plot FILE   also draw the sample, captioned with the results, as the\n"
    "                window's sample window shows it: PNG or SVG by the name's\n"
    "                extension (.png or .svg); needs no display\n"
    "  --plot-size WxH\n"
    "                the plot's width and height in pixels, each 200 to 5000\n"
    "                (default 800x600)\n"
    "  -h, --help    show this help\n";

const char* const FitOutputHelp =
    "With --fit the results also hold the fitted scales sx and sy, and then\n"
    "logSx, logSy (where the search ended), evaluations, covarianceEvaluations and\n"
    "correlationEvaluations (objective evaluations in all and per pass); JSON\n"
    "gives these under \"fit\" with minusR, the maximised measure.\n";

const char* const PermutationOptionHelp =
    "  --permutations K\n"
    "                also test independence: K random orders of Y's rows against\n"
    "                X (1 to 1000000) give every printed measure a p-value,\n"
    "                (1 + the number of permuted statistics >= the observed) /\n"
    "                (1 + K), on both cores; at most 4000 rows, as the test keeps\n"
    "                NxN matrices. With --fit every permutation repeats the whole\n"
    "                scale fit, so the fitted measure's p-value is valid (one at\n"
    "                the scales fitted to the data would be too small), at the\n"
    "                cost of K fits; without --fit the similarity measure is\n"
    "                tested at the given scales\n";

const char* const PermutationOutputHelp =
    "With --permutations a line NAMEPValue follows for every measure (distCorrPValue,\n"
    "...); JSON gives \"permutations\", \"permutationSeed\" (the seed that repeats\n"
    "the test) and the p-values under \"pValues\".\n";

std::string ShapeLines() {
    std::string Lines;
    for (int I = 0; I < RunCount; ++I) {
        char Line[128];
        std::snprintf(Line, sizeof Line, "  %-13s %-19s %s\n", RunTable[I].Name, RunTable[I].Caption, RunTable[I].FileName);
        Lines += Line;
    }
    return Lines;
}

}  // namespace

std::string ToolHelp() {
    return std::string(
               "Usage: parvelin-cli COMMAND [options]\n"
               "\n"
               "The ten experiments of the Parvelin window in batch, and the distance and\n"
               "similarity measures on a table of your own data, in 80-bit extended precision.\n"
               "\n"
               "Commands:\n"
               "  run SHAPE     run one experiment as its button in the window does\n"
               "  stats FILE    both measures on a whitespace-separated table of numbers\n"
               "\n"
               "Run 'parvelin-cli COMMAND --help' for the options of a command.\n"
               "\n") +
           ExitStatusHelp;
}

std::string RunHelp() {
    return std::string(
               "Usage: parvelin-cli run SHAPE [options]\n"
               "\n"
               "Runs one experiment the way its button in the window does: generates the\n"
               "shape's sample, adds uniform noise to the response, writes the sample file,\n"
               "computes the distance measure, then the similarity measure at the given\n"
               "scales or, with --fit, fits both scales. Prints every value the window shows.\n"
               "Every option is checked before the run starts.\n"
               "\n"
               "Shapes (the window's button, the sample file):\n") +
           ShapeLines() +
           "\n"
           "Options (numbers are read as the window reads its fields, with \".\" as the\n"
           "decimal separator, or as table cells, hexadecimal literals included; the\n"
           "defaults are the window's initial texts):\n"
           "  --noise A     noise amplitude: uniform noise from [-A, A) (default 0)\n"
           "  --alpha A     exponent of the similarity measure (default 2)\n"
           "  --sx S        scale of the first variable (default 1)\n"
           "  --sy S        scale of the second variable (default 1)\n"
           "  --re R        real part of the complex coefficient (default 0.5)\n"
           "  --im I        imaginary part of the complex coefficient (default -1)\n"
           "  --fit         fit both scales, as the window's check box does\n"
           "  --seed K      seed the random numbers with K (0 to 4294967295) so that a\n"
           "                run and its permutation test repeat exactly; without it the\n"
           "                clock seeds them\n"
           "  --dir DIR     write the sample file into DIR (default: the working\n"
           "                directory)\n"
           "  --no-file     write no sample file\n" +
           PermutationOptionHelp + OutputOptionsHelp +
           "\n"
           "Results: distCorr and simCorr for the real shapes; distCohTot, distCohRe,\n"
           "distCohIm, simCohTot, simCohRe and simCohIm for the complex ones.\n" +
           FitOutputHelp + PermutationOutputHelp + "\n" + ExitStatusHelp;
}

std::string StatsHelp() {
    return std::string(
               "Usage: parvelin-cli stats FILE [--p P] [--q Q] [--complex] [--alpha A]\n"
               "                               [--sx S --sy S | --fit] [options]\n"
               "\n"
               "Computes the distance correlation and the similarity correlation of the\n"
               "sample in FILE, or with --complex the distance coherence and the similarity\n"
               "coherence.\n"
               "\n"
               "FILE holds one observation per line, its values separated by blanks or tabs:\n"
               "the sample files of the program are such tables. Blank lines and lines whose\n"
               "first character other than a blank is \"#\" are skipped. A value is a decimal\n"
               "number with \".\" as decimal separator (read to the nearest 80-bit value) or\n"
               "a C99 hexadecimal floating-point literal such as 0xc.ccccccccccccccdp-4 (read\n"
               "exactly). Every line has as many values as the first; at least 2 lines.\n"
               "\n"
               "Options:\n"
               "  --p P         X is the first P columns (1 to 10, default 1)\n"
               "  --q Q         Y is the next Q columns (1 to 10, default 1); further\n"
               "                columns are ignored\n"
               "  --complex     the coordinates are complex: each takes two columns, its\n"
               "                real and then its imaginary part (P pairs for X, Q for Y)\n"
               "  --alpha A     exponent of the similarity measure (default 2)\n"
               "  --sx S        scale of X (default 1)\n"
               "  --sy S        scale of Y (default 1)\n"
               "  --fit         fit both scales, as the window's check box does, for any\n"
               "                P and Q, real or complex; excludes --sx and --sy\n"
               "  --measure M   distance, similarity or both (default): the measures to\n"
               "                compute; beyond 2000 rows the distance measure takes\n"
               "                O(N log N) time for one coordinate a side, the similarity\n"
               "                measure O(N^2) (minutes at 100000 rows)\n"
               "  --standardize divide each coordinate by its standard deviation (a complex\n"
               "                one by the root of its parts' summed variances) before\n"
               "                anything is computed: for data in units so small that a\n"
               "                variance falls below the measures' threshold of 1e-5\n") +
           PermutationOptionHelp +
           "  --seed K      seed the permutation test with K (0 to 4294967295) so that it\n"
           "                repeats exactly; without it the clock seeds it\n" +
           OutputOptionsHelp +
           "\n"
           "A plot shows Y against X (--q 1), the points (Y1, Y2) coloured by X\n"
           "(--q 2), or with --complex X and its image Y in the complex plane; it\n"
           "needs --p 1, and --q 1 with --complex.\n" +
           "\n"
           "Results: distCorr and simCorr; with --complex distCohTot, distCohRe,\n"
           "distCohIm, simCohTot, simCohRe and simCohIm.\n" +
           FitOutputHelp + PermutationOutputHelp + "\n" + ExitStatusHelp;
}

}  // namespace parvelin
