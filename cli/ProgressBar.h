// A progress line on a terminal for work that takes more than a moment:
// percentage, a bar, the time elapsed and an estimate of the time left, or,
// where the amount of work is not known in advance, what has been done so
// far. Nothing is drawn before a second has passed, nothing at all when the
// stream is not a terminal, and the line is wiped when the work ends, so
// that messages and output are never mixed with it.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace parvelin {

class ProgressBar {
public:
    // Draws on Stream only if Enabled and Stream is a terminal.
    ProgressBar(std::FILE* Stream, bool Enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Fraction of the work done, from 0 to 1, and what is being done.
    void Fraction(double Done, const std::string& What);

    // Work of unknown extent: a description of what has been done so far.
    void Status(const std::string& Done);

    // Wipes the line.
    void Clear();

    // The line as drawn for Fraction after Elapsed seconds, Width columns wide.
    static std::string FractionLine(double Done, const std::string& What, double Elapsed, int Width);

private:
    bool Due();
    void Draw(const std::string& Line);

    std::FILE* Stream;
    bool Active;
    bool Drawn = false;
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point Last;
};

}  // namespace parvelin
