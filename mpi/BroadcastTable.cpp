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
void Broadcast(void* Data, std::size_t Size) {
    char* Bytes = static_cast<char*>(Data);
    const std::size_t Piece = INT_MAX;
    for (std::size_t Sent = 0; Sent < Size; Sent += Piece)
        MPI_Bcast(Bytes + Sent, static_cast<int>(std::min(Piece, Size - Sent)), MPI_BYTE, 0, MPI_COMM_WORLD);
}

// Sizes first, so that every rank can make room before the contents come.
template <typename T>
void BroadcastVector(std::vector<T>& Values) {
    std::uint64_t Count = Values.size();
    Broadcast(&Count, sizeof Count);
    Values.resize(Count);
    Broadcast(Values.data(), Values.size() * sizeof(T));
}

void BroadcastString(std::string& Text) {
    std::vector<char> Chars(Text.begin(), Text.end());
    BroadcastVector(Chars);
    Text.assign(Chars.begin(), Chars.end());
}

}  // namespace

SampleTable BroadcastTable(const std::function<SampleTable()>& Read, int Rank) {
    SampleTable Table;
    if (Rank == 0) Table = Read();
    std::int64_t Shape[4] = {Table.Rows, Table.Columns, Table.FileColumns, Table.RowsOmitted};
    Broadcast(Shape, sizeof Shape);
    Table.Rows = static_cast<int>(Shape[0]);
    Table.Columns = static_cast<int>(Shape[1]);
    Table.FileColumns = static_cast<int>(Shape[2]);
    Table.RowsOmitted = static_cast<long>(Shape[3]);
    BroadcastVector(Table.Cells);
    BroadcastVector(Table.GroupWidths);
    std::uint64_t Names = Table.Names.size();
    Broadcast(&Names, sizeof Names);
    Table.Names.resize(Names);
    for (std::string& Name : Table.Names) BroadcastString(Name);
    return Table;
}

}  // namespace parvelin
