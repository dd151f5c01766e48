// The pairs i < j of N observations, cut into square tiles and dealt out to a
// fixed number of slots. A slot always receives the same tiles, in the same
// order, whatever the number of threads that run the slots, so sums kept per
// slot and combined in slot order give the same bits on every machine.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "core/WorkerPool.h"
#include "large/Controls.h"

namespace parvelin::large {

// Observations Row0..Row1−1 against Column0..Column1−1 (from 0), pairs with
// column > row only.
struct Tile {
    int Row0, Row1, Column0, Column1;
};

// How a run of the tiles ended when it was not cancelled.
struct PassOutcome {
    // The first exception a tile threw (a FloatError of the power rule).
    std::exception_ptr Failure;
    // The division-by-zero, invalid and overflow flags the tiles raised.
    int Flags = 0;

    bool Failed() const { return Failure != nullptr || Flags != 0; }
};

class PairStream {
public:
    static constexpr int Slots = 4;
    static constexpr int Edge = 128;  // observations along a tile's side

    // The slots run on Pool, which must outlive the stream; at most Slots of
    // its threads ever work on one run.
    explicit PairStream(WorkerPool& Pool) : Pool(Pool) {}

    // Calls Work(Slot, Tile) for every tile of N observations on the pool's
    // threads, the calling one among them (with the controls' shares, for the
    // tiles of this process's part only), and meanwhile Progress(From +
    // (To − From)·done) on the calling thread. A tile that throws or raises an error flag ends the run early,
    // with the outcome failed. Throws Cancelled when the controls' flag is
    // set; an exception from Progress stops the tiles and is passed on.
    PassOutcome Run(int N, const std::function<void(int Slot, const Tile&)>& Work, const Controls& Control,
                    double From = 0, double To = 1) const;

private:
    WorkerPool& Pool;
};

}  // namespace parvelin::large
