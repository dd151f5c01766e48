#include "run/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "core/CLocale.h"
#include "run/DecimalRounding.h"
#include "core/FloatEnvironmentGuard.h"

namespace parvelin {

namespace {

constexpr int DisplayDigits = 15;
constexpr int SmallestFixedExponent = -5;  // 0.00001 still shows in fixed form
constexpr std::string::size_type MaxNumberLength = 255;

bool IsDigit(char Char) { return Char >= '0' && Char <= '9'; }

// Sign, digits with an optional "." (at least one digit in all), optional
// exponent with at least one digit; nothing else.
bool IsNumber(const std::string& Text) {
    std::string::size_type I = 0;
    const auto SkipSign = [&] {
        if (I < Text.size() && (Text[I] == '+' || Text[I] == '-')) ++I;
    };
    const auto SkipDigits = [&] {
        const std::string::size_type Start = I;
        while (I < Text.size() && IsDigit(Text[I])) ++I;
        return I - Start;
    };
    SkipSign();
    std::string::size_type Digits = SkipDigits();
    if (I < Text.size() && Text[I] == '.') {
        ++I;
        Digits += SkipDigits();
    }
    if (Digits == 0) return false;
    if (I < Text.size() && (Text[I] == 'E' || Text[I] == 'e')) {
        ++I;
        SkipSign();
        if (SkipDigits() == 0) return false;
    }
    return I == Text.size();
}

std::string Trimmed(const std::string& Text) {
    const auto IsBlank = [](char Char) { return static_cast<unsigned char>(Char) <= 32; };
    std::string::size_type First = 0, End = Text.size();
    while (First < End && IsBlank(Text[First])) ++First;
    while (End > First && IsBlank(Text[End - 1])) --End;
    return Text.substr(First, End - First);
}

// The text is known to be a plain number with "." as separator; the C locale
// makes the conversion independent of LC_NUMERIC.
Real ParseNumber(const std::string& Number) {
    FloatEnvironmentGuard Guard;
    return strtold_l(Number.c_str(), nullptr, CLocale());
}

std::string WithoutTrailingZeros(std::string Digits) {
    const std::string::size_type Last = Digits.find_last_not_of('0');
    Digits.erase(Last == std::string::npos ? 0 : Last + 1);
    return Digits;
}

std::string Joined(const std::string& Whole, const std::string& Fraction,
                   const std::string& DecimalSeparator) {
    const std::string Kept = WithoutTrailingZeros(Fraction);
    return Kept.empty() ? Whole : Whole + DecimalSeparator + Kept;
}

std::string FixedForm(const RoundedDecimal& Rounded, const std::string& DecimalSeparator) {
    if (Rounded.Exponent < 0) {
        return Joined("0", std::string(-Rounded.Exponent - 1, '0') + Rounded.Digits,
                      DecimalSeparator);
    }
    std::string Whole = Rounded.Digits.substr(0, Rounded.Exponent + 1);
    Whole.resize(Rounded.Exponent + 1, '0');
    const std::string Fraction =
        Rounded.Digits.size() > Whole.size() ? Rounded.Digits.substr(Whole.size()) : "";
    return Joined(Whole, Fraction, DecimalSeparator);
}

std::string ExponentForm(const RoundedDecimal& Rounded, const std::string& DecimalSeparator) {
    return Joined(Rounded.Digits.substr(0, 1), Rounded.Digits.substr(1), DecimalSeparator) +
           "E" + std::to_string(Rounded.Exponent);
}

}  // namespace

InvalidFloat::InvalidFloat(const std::string& Text)
    : std::runtime_error("\"" + Text + "\" is an invalid float") {}

Real StrToReal(const std::string& Text, const std::string& DecimalSeparator,
               const std::string& ThousandSeparator) {
    std::string Number = Text;
    if (!ThousandSeparator.empty() && ThousandSeparator != DecimalSeparator &&
        Number.find(ThousandSeparator) != std::string::npos) {
        throw InvalidFloat(Text);
    }
    if (DecimalSeparator != "." && Number.find('.') != std::string::npos) throw InvalidFloat(Text);
    const std::string::size_type Separator = Number.find(DecimalSeparator);
    if (!DecimalSeparator.empty() && Separator != std::string::npos) {
        Number.replace(Separator, DecimalSeparator.size(), ".");
    }
    Number = Trimmed(Number);
    if (Number.size() > MaxNumberLength || !IsNumber(Number)) throw InvalidFloat(Text);
    const Real Value = ParseNumber(Number);
    // A Real cannot hold the value; infinity must never reach a computation.
    if (std::isinf(Value)) throw InvalidFloat(Text);
    return Value;
}

std::string RealToStr(Real Value, const std::string& DecimalSeparator) {
    if (Value == 0) return "0";
    const Real Magnitude = std::fabs(Value);
    const std::string Sign = std::signbit(Value) ? "-" : "";
    // The form follows the value as it will be shown, so the Real nearest
    // 0.00001, which lies just below it, still shows as 0.00001.
    const RoundedDecimal Rounded = RoundSignificant(Magnitude, DisplayDigits);
    if (Rounded.Exponent < SmallestFixedExponent || Rounded.Exponent >= DisplayDigits) {
        return Sign + ExponentForm(Rounded, DecimalSeparator);
    }
    if (Rounded.Exponent >= 0) return Sign + FixedForm(Rounded, DecimalSeparator);
    // Below 1 the leading "0" counts as a digit, leaving 14 decimals; they
    // are rounded once from the exact value, never from the 15-digit form.
    const int Decimals = DisplayDigits - 1;
    return Sign + FixedForm(RoundSignificant(Magnitude, Decimals + 1 + Rounded.Exponent),
                            DecimalSeparator);
}

}  // namespace parvelin
