// How the ranks of a job stop together and leave with one exit code. A rank
// that fails on its own (its own error, or a signal it received) tells every
// other rank; they stop their computations as at Ctrl-C and leave any
// message they are waiting for (mpi/RankMessages.h settles it). Every rank then agrees on the
// ending of the lowest such rank, whose message rank 0 reports, and all
// leave through MPI_Finalize with its exit code: no rank is left waiting, and
// none is killed.
#pragma once

#include <mpi.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Cancelled.h"

namespace parvelin {

class JobStop {
public:
    // Interrupted is this rank's own Ctrl-C and SIGTERM flag.
    JobStop(const std::atomic<bool>& Interrupted, int Rank, int Ranks);
    ~JobStop();
    JobStop(const JobStop&) = delete;
    JobStop& operator=(const JobStop&) = delete;

    // Set once any rank has stopped: the computations' cancel flag.
    const std::atomic<bool>& Flag() const { return Stopped; }

    // Completes a send or receive of the commands' traffic, or raises
    // Cancelled (StopCause::OtherProcess) once the job stops; the request is then left to its owner
    // (mpi/RankMessages.h) to settle after Agree.
    void Wait(MPI_Request& Request) const;

    struct Ending {
        int Code = 0;
        std::string Message;  // what rank 0 writes to standard error
    };
    // Called by every rank once, with its exit code and messages, and
    // whether it stopped on its own; returns the job's ending.
    Ending Agree(int Code, const std::string& Messages, bool OnItsOwn);

private:
    void Announce();
    void Watch();
    void StopWatching();
    void ReceiveAnnouncements();

    const std::atomic<bool>& Interrupted;
    const int Rank;
    const int Ranks;
    MPI_Comm Comm = MPI_COMM_NULL;  // the announcements and the agreement, apart from the commands' traffic
    std::atomic<bool> Stopped{false};
    std::atomic<bool> Finishing{false};
    std::mutex SendGuard;  // guards what follows
    bool Announced = false;
    std::vector<MPI_Request> Sends;
    std::vector<int> SentTo;  // per rank, 1 once this rank has told it
    int Token = 0;            // the announcements' content, which says nothing beyond their coming
    int Received = 0;
    MPI_Request Incoming = MPI_REQUEST_NULL;
    bool Heard = false;       // an announcement arrived
    std::thread Watcher;
};

}  // namespace parvelin
