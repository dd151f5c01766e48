// libFuzzer target for the table reader: any input must either give a table
// of finite numbers of a shape the tool accepts or be refused with a
// TableFormatError; anything else (a crash, another exception, a sanitizer
// report, a broken invariant) is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/SampleTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    try {
        const parvelin::SampleTable Table = parvelin::ParseSampleTable(Text, "fuzz");
        if (Table.Rows < 2 || Table.Columns < 1 ||
            Table.Cells.size() != static_cast<std::size_t>(Table.Rows) * Table.Columns)
            std::abort();
        for (const parvelin::Real Cell : Table.Cells)
            if (!std::isfinite(Cell)) std::abort();
    } catch (const parvelin::TableFormatError&) {
    }
    return 0;
}
