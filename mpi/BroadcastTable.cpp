/*
 * Rank 0 runs the reader, then its table goes out field by field in broadcasts that every rank
 * must issue in the same order, each length ahead of the contents it describes. If the reader
 * throws, rank 0 leaves before the first broadcast, and the others wait in it until the job stops.
 */
#include "mpi/BroadcastTable.h"

#include <cstdint>
#include <string>

namespace parvelin {
namespace {

// Sizes first, so that every rank can make room before the contents come.
template <typename T>
void BroadcastVector(std::vector<T>& Values, RankMessages& Messages) {
    // A receiving rank's own size is overwritten by the broadcast; on rank 0 the resize changes
    // nothing.
    std::uint64_t Count = Values.size();
    Messages.Broadcast(&Count, sizeof Count);
    Values.resize(Count);
    Messages.Broadcast(Values.data(), Values.size() * sizeof(T));
}

void BroadcastString(std::string& Text, RankMessages& Messages) {
    std::vector<char> Chars(Text.begin(), Text.end());
    BroadcastVector(Chars, Messages);
    Text.assign(Chars.begin(), Chars.end());
}

}  // namespace

SampleTable BroadcastTable(const std::function<SampleTable()>& Read, RankMessages& Messages) {
    SampleTable Table;
    if (Messages.Rank() == 0) Table = Read();
    // Widened to 64 bits, the five numbers travel as one 40-byte message.
    std::int64_t Shape[5] = {Table.Rows, Table.Columns, Table.FileColumns, Table.RowsOmitted,
                             Table.GuessedHeader.Line};
    Messages.Broadcast(Shape, sizeof Shape);
    Table.GuessedHeader.Line = static_cast<long>(Shape[4]);
    BroadcastString(Table.GuessedHeader.Name, Messages);
    Table.Rows = static_cast<int>(Shape[0]);
    Table.Columns = static_cast<int>(Shape[1]);
    Table.FileColumns = static_cast<int>(Shape[2]);
    Table.RowsOmitted = static_cast<long>(Shape[3]);
    BroadcastVector(Table.Cells, Messages);
    BroadcastVector(Table.GroupWidths, Messages);
    BroadcastVector(Table.Sources, Messages);
    std::uint64_t Names = Table.Names.size();
    Messages.Broadcast(&Names, sizeof Names);
    Table.Names.resize(Names);
    for (std::string& Name : Table.Names) BroadcastString(Name, Messages);
    return Table;
}

}  // namespace parvelin
