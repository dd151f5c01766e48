// The sample text files: one line per observation, each value as a blank and
// a 15-character scientific field, lines ended by CR LF, "." as decimal
// separator whatever the locale. FN is the file's path (a bare name: in the
// current working directory). The file is replaced as a whole, once it is
// complete (run/ReplacingFile.h): every failure raises a FileError at once
// and leaves an earlier file as it was. A path that is no regular file, or
// whose links loop, is refused before anything is written.
#pragma once

#include <string>

#include "core/uVecMat.h"

namespace parvelin {

// Sign (blank or "-", also for a negative zero), seven significant digits
// rounded halves away from zero, "E", exponent sign and four exponent
// digits: " 1.001001E-0003", "-2.500000E-0001". Value must be finite.
std::string SampleField(Real Value);

// X[i][1], Y[i][1]
void WriteTxt1(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y);

// X[i][1], Y[i][1], Y[i][2]
void WriteTxt2(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y);

// XRe[i][1], XIm[i][1], YRe[i][1], YIm[i][1]
void WriteTxt3(const std::string& FN, int N, const DataMatrix& XRe, const DataMatrix& XIm,
               const DataMatrix& YRe, const DataMatrix& YIm);

}  // namespace parvelin
