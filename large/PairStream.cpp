#include "large/PairStream.h"

#include "large/PassShares.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace parvelin::large {
namespace {

constexpr int ErrorFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

std::int64_t PairsOf(const Tile& T) {
    std::int64_t Count = 0;
    for (int I = T.Row0; I < T.Row1; ++I) Count += T.Column1 - std::max(T.Column0, I + 1);
    return Count;
}

// The seat of the K-th of several things dealt out back and forth (0 1 2 3
// 3 2 1 0 0 1 ...): early block rows hold more pairs than late ones, so each
// seat gets its share of both.
int SeatOf(int K, int Seats) {
    const int Round = K / Seats;
    const int Seat = K % Seats;
    return Round % 2 == 0 ? Seat : Seats - 1 - Seat;
}

// The block rows of this process's part, dealt to the slots.
std::vector<std::vector<int>> DealBlockRows(int Blocks, int Part, int Parts) {
    std::vector<std::vector<int>> Dealt(PairStream::Slots);
    int Own = 0;
    for (int Row = 0; Row < Blocks; ++Row)
        if (SeatOf(Row, Parts) == Part) Dealt[static_cast<std::size_t>(SeatOf(Own++, PairStream::Slots))].push_back(Row);
    return Dealt;
}

// The pairs i < j of the block rows dealt.
std::int64_t PairsOf(const std::vector<std::vector<int>>& Dealt, int N) {
    std::int64_t Count = 0;
    for (const std::vector<int>& Rows : Dealt)
        for (const int Row : Rows)
            for (int I = Row * PairStream::Edge; I < std::min(N, (Row + 1) * PairStream::Edge); ++I) Count += N - 1 - I;
    return Count;
}

// What the slots of one run share.
struct RunState {
    std::atomic<std::int64_t> Done{0};
    std::atomic<bool> Stop{false};
    std::mutex Mutex;
    int Flags = 0;
    std::exception_ptr Failure;
};

}  // namespace

PassOutcome PairStream::Run(int N, const std::function<void(int Slot, const Tile&)>& Work, const Controls& Control,
                            double From, double To) const {
    const int Blocks = (N + Edge - 1) / Edge;
    const std::vector<std::vector<int>> Dealt = Control.Shares != nullptr
                                                    ? DealBlockRows(Blocks, Control.Shares->Part(), Control.Shares->Parts())
                                                    : DealBlockRows(Blocks, 0, 1);
    const std::int64_t Total = PairsOf(Dealt, N);
    RunState State;

    // Progress goes to the calling thread alone, between its tiles and while
    // it waits for the other threads' slots, a few times a second.
    const std::thread::id Caller = std::this_thread::get_id();
    std::exception_ptr ProgressFailure;
    auto Reported = std::chrono::steady_clock::now();
    const auto Report = [&] {
        if (!Control.Progress || ProgressFailure) return;
        const auto Now = std::chrono::steady_clock::now();
        if (Now - Reported < std::chrono::milliseconds(100)) return;
        Reported = Now;
        const double Fraction = Total > 0 ? static_cast<double>(State.Done) / static_cast<double>(Total) : 1;
        try {
            Control.Progress(From + (To - From) * Fraction);
        } catch (...) {
            ProgressFailure = std::current_exception();
            State.Stop = true;
        }
    };

    const auto Serve = [&](int Slot) {
        // The flags of a slot go into the outcome, whichever thread runs it;
        // the thread's own flags are left as they were.
        std::fexcept_t Before;
        std::fegetexceptflag(&Before, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
        const bool OnCaller = std::this_thread::get_id() == Caller;
        std::exception_ptr Caught;
        try {
            for (const int Row : Dealt[static_cast<std::size_t>(Slot)]) {
                for (int Column = Row; Column < Blocks; ++Column) {
                    if (State.Stop || Control.Stopped()) {
                        State.Stop = true;
                        break;
                    }
                    const Tile T{Row * Edge, std::min(N, (Row + 1) * Edge), Column * Edge,
                                 std::min(N, (Column + 1) * Edge)};
                    Work(Slot, T);
                    State.Done += PairsOf(T);
                    // A failed pass is not finished: its error is named by
                    // the caller, who needs no more of its sums.
                    if (std::fetestexcept(ErrorFlags)) State.Stop = true;
                    if (OnCaller) Report();
                }
            }
        } catch (...) {
            Caught = std::current_exception();
            State.Stop = true;
        }
        const int Raised = std::fetestexcept(ErrorFlags);
        std::fesetexceptflag(&Before, FE_ALL_EXCEPT);
        std::lock_guard<std::mutex> Lock(State.Mutex);
        State.Flags |= Raised;
        if (Caught && !State.Failure) State.Failure = Caught;
    };
    Pool.Run(Slots, Serve, Report);

    if (ProgressFailure) std::rethrow_exception(ProgressFailure);
    if (Control.Stopped()) throw Cancelled();
    if (Control.Progress) Control.Progress(To);
    return {State.Failure, State.Flags};
}

}  // namespace parvelin::large
