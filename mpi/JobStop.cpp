#include "mpi/JobStop.h"

#include <chrono>

namespace parvelin {
namespace {

constexpr int AnnouncementTag = 1;

// How often the watcher looks for a signal or an announcement: a stop comes
// within this, and the watcher takes no noticeable time from the work.
constexpr auto WatchInterval = std::chrono::milliseconds(10);

// How long a rank sleeps between looks at a message it sends or waits
// for: its cores go to the ranks still computing beside it.
constexpr auto WaitInterval = std::chrono::microseconds(100);

}  // namespace

JobStop::JobStop(const std::atomic<bool>& Interrupted, int Rank, int Ranks)
    : Interrupted(Interrupted), Rank(Rank), Ranks(Ranks), SentTo(static_cast<std::size_t>(Ranks), 0) {
    MPI_Comm_dup(MPI_COMM_WORLD, &Comm);
    MPI_Irecv(&Received, 1, MPI_INT, MPI_ANY_SOURCE, AnnouncementTag, Comm, &Incoming);
    Watcher = std::thread([this] { Watch(); });
}

JobStop::~JobStop() {
    StopWatching();
    if (Incoming != MPI_REQUEST_NULL) {
        MPI_Cancel(&Incoming);
        MPI_Wait(&Incoming, MPI_STATUS_IGNORE);
    }
    MPI_Comm_free(&Comm);
}

void JobStop::Announce() {
    const std::lock_guard<std::mutex> Lock(SendGuard);
    Stopped = true;
    if (Announced) return;
    Announced = true;
    for (int R = 0; R < Ranks; ++R) {
        if (R == Rank) continue;
        Sends.emplace_back();
        MPI_Isend(&Token, 1, MPI_INT, R, AnnouncementTag, Comm, &Sends.back());
        SentTo[static_cast<std::size_t>(R)] = 1;
    }
}

void JobStop::Watch() {
    while (!Finishing.load()) {
        if (Interrupted.load(std::memory_order_acquire)) Announce();
        if (!Heard) {
            int Arrived = 0;
            MPI_Test(&Incoming, &Arrived, MPI_STATUS_IGNORE);
            if (Arrived != 0) {
                Heard = true;
                Stopped = true;
            }
        }
        std::this_thread::sleep_for(WatchInterval);
    }
}

void JobStop::StopWatching() {
    if (!Watcher.joinable()) return;
    Finishing = true;
    Watcher.join();
    MPI_Waitall(static_cast<int>(Sends.size()), Sends.data(), MPI_STATUSES_IGNORE);
}

void JobStop::Wait(MPI_Request& Request) const {
    for (;;) {
        int Done = 0;
        MPI_Test(&Request, &Done, MPI_STATUS_IGNORE);
        if (Done != 0) return;
        if (Stopped.load()) throw Cancelled(StopCause::OtherProcess);
        std::this_thread::sleep_for(WaitInterval);
    }
}

// Every announcement sent to this rank is received, so that none is still
// on its way at MPI_Finalize.
void JobStop::ReceiveAnnouncements() {
    int Expected = 0;
    MPI_Reduce_scatter_block(SentTo.data(), &Expected, 1, MPI_INT, MPI_SUM, Comm);
    if (Heard || Expected > 0) {
        MPI_Wait(&Incoming, MPI_STATUS_IGNORE);
        --Expected;
    }
    for (; Expected > 0; --Expected)
        MPI_Recv(&Received, 1, MPI_INT, MPI_ANY_SOURCE, AnnouncementTag, Comm, MPI_STATUS_IGNORE);
}

JobStop::Ending JobStop::Agree(int Code, const std::string& Messages, bool OnItsOwn) {
    if (OnItsOwn) Announce();
    StopWatching();
    ReceiveAnnouncements();
    const int Own = OnItsOwn ? Rank : Ranks;
    int First = Ranks;
    MPI_Allreduce(&Own, &First, 1, MPI_INT, MPI_MIN, Comm);
    // No rank stopped: each ends as it ran, rank 0 with its notes.
    if (First == Ranks) return {Code, Messages};
    Ending End{Code, Messages};
    MPI_Bcast(&End.Code, 1, MPI_INT, First, Comm);
    int Length = static_cast<int>(End.Message.size());
    MPI_Bcast(&Length, 1, MPI_INT, First, Comm);
    End.Message.resize(static_cast<std::size_t>(Length));
    MPI_Bcast(End.Message.data(), Length, MPI_CHAR, First, Comm);
    return End;
}

}  // namespace parvelin
