// libFuzzer target for the table reader: any input, read under each
// delimiter rule, with and without a header and decimal commas, choosing
// columns by name and by number, must either give a table of finite numbers
// of the shape asked for or be refused with a TableFormatError; anything else
// (a crash, another exception, a sanitizer report, a broken invariant) is a
// finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "table/TableErrors.h"
#include "table/TableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    // The first byte picks the reading; the rest is the table.
    const unsigned Pick = Data[0];
    const std::string Text(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    parvelin::TableReading Reading;
    Reading.Split = static_cast<parvelin::Delimiter>(Pick % 5);
    Reading.Header = static_cast<parvelin::HeaderRule>((Pick / 5) % 3);
    Reading.Missing = (Pick & 0x20) ? parvelin::MissingRule::Omit : parvelin::MissingRule::Error;
    if ((Pick & 0x40) && Reading.Split != parvelin::Delimiter::Comma) Reading.Decimal = ',';
    parvelin::ColumnRequest Request;
    if (Pick & 0x80)
        Request.Groups = {{"--x", "1,x"}, {"--y", "2-3"}};
    else
        Request.Leading = 2;
    try {
        parvelin::TableReader Reader = parvelin::TableOfText(Text, "fuzz", Reading);
        const parvelin::SampleTable Table = Reader.Read(Request);
        int Width = 0;
        for (const int W : Table.GroupWidths) Width += W;
        if (Table.Rows < 2 || Width != Table.Columns || Table.Columns > Table.FileColumns + 2 ||
            Table.Cells.size() != static_cast<std::size_t>(Table.Rows) * Table.Columns ||
            (!Table.Names.empty() && Table.Names.size() != static_cast<std::size_t>(Table.Columns)))
            std::abort();
        for (const parvelin::Real Cell : Table.Cells)
            if (!std::isfinite(Cell)) std::abort();
    } catch (const parvelin::TableFormatError&) {
    }
    return 0;
}
