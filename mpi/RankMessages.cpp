/*
 * Carries bytes between ranks as nonblocking messages whose completion goes through JobStop::Wait,
 * which throws once the job stops. Sender and receiver each count every piece. At the end Settle
 * compares the two counts to find what is still to be received, so a message sent or received
 * without being counted would leave Settle waiting for nothing or an arrival unclaimed.
 */
#include "mpi/RankMessages.h"

#include <algorithm>
#include <climits>

namespace parvelin {
namespace {

constexpr int MessageTag = 2;

}  // namespace

RankMessages::RankMessages(int Rank, int Ranks, const JobStop& Stop)
    : Own(Rank),
      Count(Ranks),
      Stop(Stop),
      Sent(static_cast<std::size_t>(Ranks), 0),
      Received(static_cast<std::size_t>(Ranks), 0) {
    MPI_Comm_dup(MPI_COMM_WORLD, &Comm);
}

RankMessages::~RankMessages() { MPI_Comm_free(&Comm); }

template <typename Step>
void RankMessages::InPieces(std::size_t Size, Step&& Piece) {
    std::size_t Done = 0;
    // The body runs at least once, so Size 0 still sends one empty piece that both ends count.
    // 5,000,000,000 bytes go as 2147483647, 2147483647 and 705032706, cut alike on both sides.
    do {
        const std::size_t Length = std::min<std::size_t>(INT_MAX, Size - Done);
        Piece(Done, static_cast<int>(Length));
        Done += Length;
    } while (Done < Size);
}

void RankMessages::Send(const void* Data, std::size_t Size, int To) {
    const char* Bytes = static_cast<const char*>(Data);
    InPieces(Size, [&](std::size_t At, int Length) { Post(Bytes + At, Length, {To}); });
}

void RankMessages::Receive(void* Data, std::size_t Size, int From) {
    char* Bytes = static_cast<char*>(Data);
    InPieces(Size, [&](std::size_t At, int Length) { ReceivePiece(Bytes + At, Length, From); });
}

void RankMessages::Broadcast(void* Data, std::size_t Size) {
    if (Count == 1) return;
    char* Bytes = static_cast<char*>(Data);
    std::vector<int> Others;
    for (int R = 1; R < Count; ++R) Others.push_back(R);
    InPieces(Size, [&](std::size_t At, int Length) {
        if (Own == 0)
            Post(Bytes + At, Length, Others);
        else
            ReceivePiece(Bytes + At, Length, 0);
    });
}

void RankMessages::ToLead(const void* Data, void* Into, std::size_t Size, const std::function<void()>& Take) {
    if (Own != 0) {
        Send(Data, Size, 0);
        return;
    }
    for (int R = 1; R < Count; ++R) {
        Receive(Into, Size, R);
        Take();
    }
}

// MPI cannot take a send back, so it goes from a copy that outlives the
// caller's bytes when a stop leaves it on its way.
void RankMessages::Post(const char* Data, int Size, const std::vector<int>& To) {
    Posted.push_back({std::vector<char>(Data, Data + Size), std::vector<MPI_Request>(To.size(), MPI_REQUEST_NULL)});
    Outgoing& Out = Posted.back();
    for (std::size_t K = 0; K < To.size(); ++K) {
        MPI_Isend(Out.Bytes.data(), Size, MPI_BYTE, To[K], MessageTag, Comm, &Out.Requests[K]);
        // Counted before the wait, because a send that a stop interrupts still arrives.
        ++Sent[static_cast<std::size_t>(To[K])];
    }
    // When this throws, pop_back is skipped, and the bytes and requests stay in Posted for Settle
    // to finish.
    for (MPI_Request& Request : Out.Requests) Stop.Wait(Request);
    Posted.pop_back();
}

// A receive is taken back when the job stops; if its message had already
// matched, it is received all the same.
void RankMessages::ReceivePiece(char* Data, int Size, int From) {
    MPI_Request Request;
    MPI_Irecv(Data, Size, MPI_BYTE, From, MessageTag, Comm, &Request);
    try {
        Stop.Wait(Request);
    } catch (const Cancelled&) {
        MPI_Cancel(&Request);
        MPI_Status Status;
        MPI_Wait(&Request, &Status);
        int Cancelled = 0;
        MPI_Test_cancelled(&Status, &Cancelled);
        // A receive that was not cancelled has taken its message; left uncounted, it would make
        // Settle probe for one that never comes. A cancelled one stays uncounted, and Settle takes
        // its message.
        if (Cancelled == 0) ++Received[static_cast<std::size_t>(From)];
        throw;
    }
    ++Received[static_cast<std::size_t>(From)];
}

void RankMessages::Settle() {
    std::vector<int> Coming(static_cast<std::size_t>(Count), 0);
    // Afterwards Coming[R] is what rank R sent here: with 5 coming and 3 received, two are drained
    // below.
    MPI_Alltoall(Sent.data(), 1, MPI_INT, Coming.data(), 1, MPI_INT, Comm);
    std::vector<char> Scratch;
    for (int R = 0; R < Count; ++R)
        for (int K = Received[static_cast<std::size_t>(R)]; K < Coming[static_cast<std::size_t>(R)]; ++K) {
            MPI_Message Message;
            MPI_Status Status;
            MPI_Mprobe(R, MessageTag, Comm, &Message, &Status);
            int Size = 0;
            MPI_Get_count(&Status, MPI_BYTE, &Size);
            Scratch.resize(static_cast<std::size_t>(Size));
            MPI_Mrecv(Scratch.data(), Size, MPI_BYTE, &Message, MPI_STATUS_IGNORE);
        }
    // Waited for only after the receives, since a send may complete only once its receiver takes
    // it, and ranks that waited first could block each other.
    for (Outgoing& Out : Posted)
        MPI_Waitall(static_cast<int>(Out.Requests.size()), Out.Requests.data(), MPI_STATUSES_IGNORE);
    Posted.clear();
}

}  // namespace parvelin
