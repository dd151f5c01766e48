#include "mpi/BroadcastTable.h"

#include <mpi.h>

#include <algorithm>
#include <climits>

namespace parvelin {

SampleTable BroadcastTable(const std::string& Path, int Rank) {
    SampleTable Table;
    if (Rank == 0) Table = ReadSampleTable(Path);
    int Shape[2] = {Table.Rows, Table.Columns};
    MPI_Bcast(Shape, 2, MPI_INT, 0, MPI_COMM_WORLD);
    Table.Rows = Shape[0];
    Table.Columns = Shape[1];
    Table.Cells.resize(static_cast<std::size_t>(Table.Rows) * static_cast<std::size_t>(Table.Columns));
    // Sent as bytes, so every cell arrives with its 80 bits; in pieces, since
    // a count is an int and a large table has more bytes than that.
    char* Bytes = reinterpret_cast<char*>(Table.Cells.data());
    const std::size_t Size = Table.Cells.size() * sizeof(Real);
    const std::size_t Piece = INT_MAX;
    for (std::size_t Sent = 0; Sent < Size; Sent += Piece)
        MPI_Bcast(Bytes + Sent, static_cast<int>(std::min(Piece, Size - Sent)), MPI_BYTE, 0, MPI_COMM_WORLD);
    return Table;
}

}  // namespace parvelin
