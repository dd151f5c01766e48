// libFuzzer target for the number reader of the window's fields under both
// separator sets a locale gives it, "." with "," and "," with ".". Any input
// must either read to a finite Real or be refused with InvalidFloat quoting
// the text as typed; and a text without "," must read to the very same value
// once its "." are written as "," under the other set, or be refused under
// both. Anything else (a crash, another exception, a sanitizer report, a
// broken invariant) is a finding.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "run/NumberText.h"

namespace {

std::optional<parvelin::Real> Read(const std::string& Text, const std::string& DecimalSeparator,
                                   const std::string& ThousandSeparator) {
    try {
        const parvelin::Real Value = parvelin::StrToReal(Text, DecimalSeparator, ThousandSeparator);
        if (!std::isfinite(Value)) std::abort();
        return Value;
    } catch (const parvelin::InvalidFloat& Error) {
        // what() is a C string: a text with a NUL byte is quoted up to it.
        const std::string Message = "\"" + Text + "\" is an invalid float";
        if (std::strcmp(Error.what(), Message.c_str()) != 0) std::abort();
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const std::optional<parvelin::Real> WithPoint = Read(Text, ".", ",");
    Read(Text, ",", ".");
    if (Text.find(',') == std::string::npos) {
        std::string Commas = Text;
        std::replace(Commas.begin(), Commas.end(), '.', ',');
        const std::optional<parvelin::Real> WithComma = Read(Commas, ",", ".");
        if (WithPoint.has_value() != WithComma.has_value()) std::abort();
        if (WithPoint && !parvelin::SameBits(*WithPoint, *WithComma)) std::abort();
    }
    return 0;
}
