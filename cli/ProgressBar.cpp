/*
 * Keeps one line of progress up to date on a terminal. Fraction and Status may be called as often
 * as the work likes: both ask Due, which limits the rate by a steady clock, and only then build
 * and draw their text. Drawn records whether a line is on the screen, so that wiping, also done on
 * destruction, writes nothing when there is none.
 */
#include "cli/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace parvelin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double QuietSeconds = 1.0;   // nothing is drawn before this
constexpr double RedrawSeconds = 0.1;  // nor more often than this
constexpr int LineWidth = 78;

double Seconds(Clock::duration D) { return std::chrono::duration<double>(D).count(); }

// Rounds to whole seconds first, so that 59.6 gives 1:00 and not 0:60; 3725 gives 1:02:05.
std::string ClockText(double Seconds) {
    const long Whole = static_cast<long>(std::lround(Seconds));
    char Text[32];
    if (Whole >= 3600) {
        std::snprintf(Text, sizeof Text, "%ld:%02ld:%02ld", Whole / 3600, Whole / 60 % 60, Whole % 60);
    } else {
        std::snprintf(Text, sizeof Text, "%ld:%02ld", Whole / 60, Whole % 60);
    }
    return Text;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* Stream, bool Enabled)
    : Stream(Stream), Active(Enabled && isatty(fileno(Stream))), Start(Clock::now()), Last(Start) {}

ProgressBar::~ProgressBar() { Clear(); }

std::string ProgressBar::FractionLine(double Done, const std::string& What, double Elapsed, int Width) {
    Done = std::clamp(Done, 0.0, 1.0);
    char Tail[64];
    // Assumes the rest goes at the pace so far: a quarter done after 30 s leaves 30 * 0.75 / 0.25
    // = 90 s, shown as 1:30. At zero there is no pace to divide by.
    const std::string Left = Done > 0 ? ClockText(Elapsed * (1 - Done) / Done) : "?";
    std::snprintf(Tail, sizeof Tail, " %3d%%  %s elapsed, %s left", static_cast<int>(Done * 100),
                  ClockText(Elapsed).c_str(), Left.c_str());
    // The 3 stands for the blank and the two brackets around the bar. With a long What the bar
    // stays at 10 columns and the line grows past Width; Draw cuts it.
    const int BarWidth = std::max(10, Width - static_cast<int>(What.size()) - static_cast<int>(std::string(Tail).size()) - 3);
    const int Filled = static_cast<int>(Done * BarWidth);
    return What + " [" + std::string(Filled, '#') + std::string(BarWidth - Filled, '-') + "]" + Tail;
}

bool ProgressBar::Due() {
    if (!Active) return false;
    const Clock::time_point Now = Clock::now();
    // Before the first draw, and after Clear, only the quiet second counts. Last moves only when
    // the answer is yes, so refused calls do not put off the next draw.
    if (Seconds(Now - Start) < QuietSeconds || (Drawn && Seconds(Now - Last) < RedrawSeconds)) return false;
    Last = Now;
    return true;
}

void ProgressBar::Fraction(double Done, const std::string& What) {
    if (Due()) Draw(FractionLine(Done, What, Seconds(Clock::now() - Start), LineWidth));
}

void ProgressBar::Status(const std::string& Done) {
    if (Due()) Draw(Done + "  " + ClockText(Seconds(Clock::now() - Start)) + " elapsed");
}

void ProgressBar::Draw(const std::string& Line) {
    // Carriage return, the line, and an erase to its end: no stale tail.
    std::fprintf(Stream, "\r%s\033[K", Line.substr(0, LineWidth).c_str());
    std::fflush(Stream);
    Drawn = true;
}

void ProgressBar::Clear() {
    if (!Drawn) return;
    std::fputs("\r\033[K", Stream);
    std::fflush(Stream);
    Drawn = false;
}

}  // namespace parvelin
