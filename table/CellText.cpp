#include "table/CellText.h"

#include <cstdio>

namespace parvelin {
namespace {

constexpr std::size_t ShownBytes = 40;

bool ContinuesCharacter(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

void AppendVisible(std::string& Out, unsigned char Byte) {
    switch (Byte) {
    case '\0': Out += "\\0"; return;
    case '\t': Out += "\\t"; return;
    case '\r': Out += "\\r"; return;
    case '\n': Out += "\\n"; return;
    case '\\': Out += "\\\\"; return;
    case '"': Out += "\\\""; return;
    default: break;
    }
    if (Byte < 0x20 || Byte == 0x7F) {
        char Code[5];
        std::snprintf(Code, sizeof Code, "\\x%02x", Byte);
        Out += Code;
        return;
    }
    Out += static_cast<char>(Byte);
}

}  // namespace

std::string QuotedCell(const std::string& Text) {
    std::size_t Shown = Text.size();
    if (Shown > ShownBytes) {
        Shown = ShownBytes;
        while (Shown > 0 && ContinuesCharacter(static_cast<unsigned char>(Text[Shown]))) --Shown;
    }
    std::string Out = "\"";
    for (std::size_t I = 0; I < Shown; ++I) AppendVisible(Out, static_cast<unsigned char>(Text[I]));
    if (Shown < Text.size()) Out += "\xE2\x80\xA6";
    return Out + "\"";
}

}  // namespace parvelin
