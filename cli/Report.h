// What one command prints: the inputs as read, the results in the order the
// window shows them and, after a scale fit, the fit's record. Text output is
// one "name: value" line per result in the window's display form; JSON output
// carries every Real as a decimal string of 21 significant digits, enough to
// give back the very same Real, and with Exact also as a hexadecimal string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "run/DecimalStrings.h"
#include "run/PermutationTests.h"
#include "run/Run.h"
#include "run/ScaleFit.h"
#include "engine/Engine.h"
#include "core/uVecMat.h"

namespace parvelin {

struct NamedValue {
    std::string Name;
    Real Value;
};

struct FitRecord {
    Real SX = 1;  // the fitted scales
    Real SY = 1;
    Real LogSX = 0;  // their logarithms, as the search left them
    Real LogSY = 0;
    Real MinusR = 0;  // the maximised measure, minus the last search's minimum
    int CovarianceEvaluations = 0;
    int CorrelationEvaluations = 0;
};

FitRecord FitRecordOf(const ScaleFitSummary& Fit);

struct Report {
    // Facts about the command for the JSON object, each value already a JSON
    // literal (see JsonString): "command", "shape", "N", "file", ...
    std::vector<std::pair<std::string, std::string>> About;
    std::vector<NamedValue> Inputs;
    // Inputs that are not numbers, each value a JSON literal: "standardize", ...
    std::vector<std::pair<std::string, std::string>> InputFlags;
    std::vector<NamedValue> Results;
    std::optional<FitRecord> Fit;
    // The test's p-value of each measure, by the measure's name, and for a
    // permutation test the count it is made of: the permuted statistics at or
    // above the observed one, so that (1 + count) / (1 + permutations) is
    // exact.
    std::vector<NamedValue> PValues;
    std::vector<std::pair<std::string, std::int64_t>> AtLeastObserved;
    // Remarks for standard error: a result that is probably not what the
    // user wants, and what to do about it.
    std::vector<std::string> Notes;
};

enum class OutputFormat { Text, Json };


// Text quoted and escaped for JSON; every byte that is not part of a
// well-formed UTF-8 sequence becomes U+FFFD, so that the output always parses.
std::string JsonString(const std::string& Text);

// The results of a run or an analysis, by their names, with the fit's record.
void AddResults(const std::vector<Reading>& Results, const std::optional<ScaleFitSummary>& Fit, Report& Out);

// "permutations", "permutationSeed" and the p-values of a permutation test.
void AddPermutations(const PermutationOutcome& Test, Report& Out);

// "exact", "sorted", "streamed": how a measure was computed, as JSON says.
const char* MethodName(StatisticMethod Method);

std::string FormatText(const Report& Out);
std::string FormatJson(const Report& Out, bool Exact);

}  // namespace parvelin
