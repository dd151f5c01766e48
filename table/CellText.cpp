/*
 * Makes a table's text fit for messages, byte by byte. QuotedCell and VisibleName share
 * AppendControl's spelling of control bytes, but only QuotedCell shortens the text, adds quotes
 * and escapes backslashes.
 */
#include "table/CellText.h"

#include <cstdio>

namespace parvelin {
namespace {

constexpr std::size_t ShownBytes = 40;

bool ContinuesCharacter(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

bool Control(unsigned char Byte) { return Byte < 0x20 || Byte == 0x7F; }

void AppendControl(std::string& Out, unsigned char Byte) {
    switch (Byte) {
    case '\0': Out += "\\0"; return;
    case '\t': Out += "\\t"; return;
    case '\r': Out += "\\r"; return;
    case '\n': Out += "\\n"; return;
    default: break;
    }
    // Room for four characters, a backslash, "x" and two hex digits, and the closing null.
    char Code[5];
    std::snprintf(Code, sizeof Code, "\\x%02x", Byte);
    Out += Code;
}

void AppendVisible(std::string& Out, unsigned char Byte) {
    if (Byte == '\\' || Byte == '"')
        (Out += '\\') += static_cast<char>(Byte);
    else if (Control(Byte))
        AppendControl(Out, Byte);
    else
        Out += static_cast<char>(Byte);
}

}  // namespace

std::string QuotedCell(const std::string& Text) {
    std::size_t Shown = Text.size();
    if (Shown > ShownBytes) {
        // Text[Shown] is the first byte left out. While it continues a UTF-8 character the cut
        // moves back: a three-byte character at offsets 39 to 41 is dropped whole, and 39 bytes
        // are shown.
        Shown = ShownBytes;
        while (Shown > 0 && ContinuesCharacter(static_cast<unsigned char>(Text[Shown]))) --Shown;
    }
    std::string Out = "\"";
    for (std::size_t I = 0; I < Shown; ++I) AppendVisible(Out, static_cast<unsigned char>(Text[I]));
    if (Shown < Text.size()) Out += "\xE2\x80\xA6";
    return Out + "\"";
}

std::string VisibleName(const std::string& Name) {
    std::string Out;
    for (const char C : Name) {
        if (Control(static_cast<unsigned char>(C)))
            AppendControl(Out, static_cast<unsigned char>(C));
        else
            Out += C;
    }
    return Out;
}

}  // namespace parvelin
