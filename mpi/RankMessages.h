// The commands' traffic between the ranks, as messages from one rank to
// another on a communicator of their own, counted per rank. Unlike a
// collective operation, which MPI can neither cancel nor finish for a rank
// that left it, a message can always be settled: when the job stops, each
// rank receives whatever was sent to it and not yet received, so that no
// operation is pending at MPI_Finalize.
#pragma once

#include <mpi.h>

#include <cstddef>
#include <functional>
#include <list>
#include <vector>

#include "mpi/JobStop.h"

namespace parvelin {

class RankMessages {
public:
    RankMessages(int Rank, int Ranks, const JobStop& Stop);
    ~RankMessages();
    RankMessages(const RankMessages&) = delete;
    RankMessages& operator=(const RankMessages&) = delete;

    int Rank() const { return Own; }
    int Ranks() const { return Count; }

    // Size bytes to rank To, or from rank From, in order between two ranks.
    // Both raise Cancelled (of another process) once the job stops; a send then stays on its
    // way, from a copy of its bytes, until Settle.
    void Send(const void* Data, std::size_t Size, int To);
    void Receive(void* Data, std::size_t Size, int From);
    // Rank 0's Size bytes at Data on every rank.
    void Broadcast(void* Data, std::size_t Size);
    // Every rank's Size bytes at Data on rank 0, one rank at a time: there
    // Take is called for each other rank in rank order once its bytes are at
    // Into; the other ranks send theirs and never call it.
    void ToLead(const void* Data, void* Into, std::size_t Size, const std::function<void()>& Take);

    // Called by every rank once, after the job's ending is agreed: receives
    // every message still on its way to this rank, so that its sender's
    // send completes.
    void Settle();

private:
    struct Outgoing {
        std::vector<char> Bytes;
        std::vector<MPI_Request> Requests;
    };
    // Each of Size's pieces of at most INT_MAX bytes (a count is an int).
    template <typename Step>
    static void InPieces(std::size_t Size, Step&& Piece);
    void Post(const char* Data, int Size, const std::vector<int>& To);
    void ReceivePiece(char* Data, int Size, int From);

    const int Own;
    const int Count;
    const JobStop& Stop;
    MPI_Comm Comm = MPI_COMM_NULL;
    std::vector<int> Sent;      // per rank, the messages sent to it
    std::vector<int> Received;  // per rank, the messages received from it
    std::list<Outgoing> Posted;  // sends on their way, with the bytes they send
};

}  // namespace parvelin
