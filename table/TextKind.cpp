#include "table/TextKind.h"

#include <algorithm>
#include <array>

namespace parvelin {
namespace {

struct Magic {
    const char* Bytes;
    std::size_t Size;
    const char* Kind;
};
constexpr std::array<Magic, 5> Compressed = {{{"\x1F\x8B", 2, "gzip"},
                                              {"BZh", 3, "bzip2"},
                                              {"\xFD" "7zXZ\0", 6, "xz"},
                                              {"\x28\xB5\x2F\xFD", 4, "zstd"},
                                              {"PK\x03\x04", 4, "zip"}}};

// UTF-16 text, with or without its byte-order mark: the NUL bytes of the
// ASCII characters fall on every other byte. Binary numbers do not sort
// their zeros so.
bool Utf16(const std::string& Text) {
    if (Text.size() >= 2 && ((Text[0] == '\xFF' && Text[1] == '\xFE') || (Text[0] == '\xFE' && Text[1] == '\xFF')))
        return true;
    const std::size_t Pairs = std::min<std::size_t>(Text.size(), 1024) / 2;
    std::size_t Nul[2] = {0, 0};
    for (std::size_t I = 0; I < 2 * Pairs; ++I)
        if (Text[I] == '\0') ++Nul[I % 2];
    const std::size_t More = std::max(Nul[0], Nul[1]), Fewer = std::min(Nul[0], Nul[1]);
    return Pairs > 0 && 2 * More >= Pairs && 8 * Fewer < Pairs;
}

}  // namespace

std::string UnreadableKind(const std::string& FirstBytes) {
    for (const Magic& M : Compressed)
        if (FirstBytes.compare(0, M.Size, M.Bytes, M.Size) == 0)
            return std::string("the file is compressed (") + M.Kind + "); decompress it first";
    if (Utf16(FirstBytes)) return "the text is in UTF-16; save it as UTF-8";
    return {};
}

}  // namespace parvelin
