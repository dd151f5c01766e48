#include "mpi/BroadcastTable.h"

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace parvelin {
namespace {

// Sent as bytes, so every cell arrives with its 80 bits; in pieces, since a
// count is an int and a large table has more bytes than that.
void Broadcast(void* Data, std::size_t Size, const JobStop& Stop) {
    char* Bytes = static_cast<char*>(Data);
    const std::size_t Piece = INT_MAX;
    for (std::size_t Sent = 0; Sent < Size; Sent += Piece) {
        MPI_Request Request;
        MPI_Ibcast(Bytes + Sent, static_cast<int>(std::min(Piece, Size - Sent)), MPI_BYTE, 0, MPI_COMM_WORLD,
                   &Request);
        Stop.Wait(Request);
    }
}

// Sizes first, so that every rank can make room before the contents come.
template <typename T>
void BroadcastVector(std::vector<T>& Values, const JobStop& Stop) {
    std::uint64_t Count = Values.size();
    Broadcast(&Count, sizeof Count, Stop);
    Values.resize(Count);
    Broadcast(Values.data(), Values.size() * sizeof(T), Stop);
}

void BroadcastString(std::string& Text, const JobStop& Stop) {
    std::vector<char> Chars(Text.begin(), Text.end());
    BroadcastVector(Chars, Stop);
    Text.assign(Chars.begin(), Chars.end());
}

}  // namespace

SampleTable BroadcastTable(const std::function<SampleTable()>& Read, int Rank, const JobStop& Stop) {
    SampleTable Table;
    if (Rank == 0) Table = Read();
    std::int64_t Shape[5] = {Table.Rows, Table.Columns, Table.FileColumns, Table.RowsOmitted,
                             Table.GuessedHeader.Line};
    Broadcast(Shape, sizeof Shape, Stop);
    Table.GuessedHeader.Line = static_cast<long>(Shape[4]);
    BroadcastString(Table.GuessedHeader.Name, Stop);
    Table.Rows = static_cast<int>(Shape[0]);
    Table.Columns = static_cast<int>(Shape[1]);
    Table.FileColumns = static_cast<int>(Shape[2]);
    Table.RowsOmitted = static_cast<long>(Shape[3]);
    BroadcastVector(Table.Cells, Stop);
    BroadcastVector(Table.GroupWidths, Stop);
    std::uint64_t Names = Table.Names.size();
    Broadcast(&Names, sizeof Names, Stop);
    Table.Names.resize(Names);
    for (std::string& Name : Table.Names) BroadcastString(Name, Stop);
    return Table;
}

}  // namespace parvelin
