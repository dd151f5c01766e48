#include "large/PairStream.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <condition_variable>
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

// Block rows dealt to the slots back and forth (0 1 2 3 3 2 1 0 0 1 ...):
// early block rows hold more pairs than late ones, so each slot gets its
// share of both.
std::vector<std::vector<int>> DealBlockRows(int Blocks) {
    std::vector<std::vector<int>> Dealt(PairStream::Slots);
    for (int Row = 0; Row < Blocks; ++Row) {
        const int Round = Row / PairStream::Slots;
        const int Seat = Row % PairStream::Slots;
        Dealt[Round % 2 == 0 ? Seat : PairStream::Slots - 1 - Seat].push_back(Row);
    }
    return Dealt;
}

// What the threads of one run share.
struct RunState {
    std::atomic<int> NextSlot{0};
    std::atomic<std::int64_t> Done{0};
    std::atomic<bool> Stop{false};
    std::mutex Mutex;
    std::condition_variable Finished;
    int Running = 0;
    int Flags = 0;
    std::exception_ptr Failure;
};

}  // namespace

int HardwareThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

PairStream::PairStream(int Threads) : Threads(std::clamp(Threads, 1, Slots)) {}

PassOutcome PairStream::Run(int N, const std::function<void(int Slot, const Tile&)>& Work, const Controls& Control,
                            double From, double To) const {
    const int Blocks = (N + Edge - 1) / Edge;
    const std::vector<std::vector<int>> Dealt = DealBlockRows(Blocks);
    const std::int64_t Total = static_cast<std::int64_t>(N) * (N - 1) / 2;
    RunState State;

    const auto Serve = [&] {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::exception_ptr Caught;
        try {
            for (int Slot; (Slot = State.NextSlot++) < Slots && !State.Stop;) {
                for (const int Row : Dealt[Slot]) {
                    for (int Column = Row; Column < Blocks; ++Column) {
                        if (State.Stop || Control.Cancelled()) {
                            State.Stop = true;
                            break;
                        }
                        const Tile T{Row * Edge, std::min(N, (Row + 1) * Edge), Column * Edge,
                                     std::min(N, (Column + 1) * Edge)};
                        Work(Slot, T);
                        State.Done += PairsOf(T);
                        // A failed pass is not finished: its error is named
                        // by the caller, who needs no more of its sums.
                        if (std::fetestexcept(ErrorFlags)) State.Stop = true;
                    }
                }
            }
        } catch (...) {
            Caught = std::current_exception();
            State.Stop = true;
        }
        const int Raised = std::fetestexcept(ErrorFlags);
        std::lock_guard<std::mutex> Lock(State.Mutex);
        State.Flags |= Raised;
        if (Caught && !State.Failure) State.Failure = Caught;
        --State.Running;
        State.Finished.notify_all();
    };

    std::vector<std::thread> Workers;
    try {
        for (int T = 0; T < Threads; ++T) {
            {
                std::lock_guard<std::mutex> Lock(State.Mutex);
                ++State.Running;
            }
            Workers.emplace_back(Serve);
        }
    } catch (...) {
        // A thread that could not be started never counts down.
        State.Stop = true;
        {
            std::lock_guard<std::mutex> Lock(State.Mutex);
            --State.Running;
        }
        for (std::thread& Worker : Workers) Worker.join();
        throw;
    }

    std::exception_ptr ProgressFailure;
    {
        std::unique_lock<std::mutex> Lock(State.Mutex);
        while (State.Running > 0) {
            State.Finished.wait_for(Lock, std::chrono::milliseconds(100));
            if (!Control.Progress || ProgressFailure) continue;
            const double Fraction = Total > 0 ? static_cast<double>(State.Done) / static_cast<double>(Total) : 1;
            Lock.unlock();
            try {
                Control.Progress(From + (To - From) * Fraction);
            } catch (...) {
                ProgressFailure = std::current_exception();
                State.Stop = true;
            }
            Lock.lock();
        }
    }
    for (std::thread& Worker : Workers) Worker.join();

    if (ProgressFailure) std::rethrow_exception(ProgressFailure);
    if (Control.Cancelled()) throw Cancelled();
    if (Control.Progress) Control.Progress(To);
    return {State.Failure, State.Flags};
}

}  // namespace parvelin::large
