/*
 * Writes samples as text tables, one matrix row per line, through a temporary file that replaces
 * the target at the end. The public writers only choose the columns; WriteColumns loops over them
 * and has SampleField format the values.
 */
#include "run/SampleFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "run/DecimalRounding.h"
#include "run/FileError.h"
#include "run/ReplacingFile.h"

namespace parvelin {

namespace {

constexpr int FieldDigits = 7;

struct Column {
    const DataMatrix& Matrix;
    int Index;
};

void WriteColumns(const std::string& FN, int N, std::initializer_list<Column> Columns) {
    try {
        ReplacingFile File(FN);
        for (int I = 1; I <= N; ++I) {
            for (const Column& Value : Columns) {
                File.Write(" ");
                File.Write(SampleField(Value.Matrix[I][Value.Index]));
            }
            File.Write("\r\n");
        }
        File.Commit();
    } catch (const OutputError& Error) {
        // Callers get a FileError, so the errno is carried over. Unwinding has already destroyed
        // the ReplacingFile, and with it any uncommitted temporary file.
        throw FileErrorFromErrno(Error.Errno());
    }
}

}  // namespace

std::string SampleField(Real Value) {
    // Zero bypasses the rounding and gets seven zero digits with exponent 0, which gives "
    // 0.000000E+0000".
    const RoundedDecimal Rounded = Value == 0 ? RoundedDecimal{std::string(FieldDigits, '0'), 0}
                                              : RoundSignificant(std::fabs(Value), FieldDigits);
    char Exponent[16];
    std::snprintf(Exponent, sizeof Exponent, "%c%04d", Rounded.Exponent < 0 ? '-' : '+',
                  std::abs(Rounded.Exponent));
    // signbit also catches a negative zero, which a comparison with 0 would miss. Digits "1001001"
    // with exponent -3 become " 1.001001E-0003".
    return (std::signbit(Value) ? "-" : " ") + Rounded.Digits.substr(0, 1) + "." +
           Rounded.Digits.substr(1) + "E" + Exponent;
}

void WriteTxt1(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y) {
    WriteColumns(FN, N, {{X, 1}, {Y, 1}});
}

void WriteTxt2(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y) {
    WriteColumns(FN, N, {{X, 1}, {Y, 1}, {Y, 2}});
}

void WriteTxt3(const std::string& FN, int N, const DataMatrix& XRe, const DataMatrix& XIm,
               const DataMatrix& YRe, const DataMatrix& YIm) {
    WriteColumns(FN, N, {{XRe, 1}, {XIm, 1}, {YRe, 1}, {YIm, 1}});
}

}  // namespace parvelin
