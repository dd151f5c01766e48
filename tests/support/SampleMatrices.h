// The fixed-size matrices that the reference routines of the statistics
// read and write. A DataMatrix is 320 kB and a DistMatrix 64 MB: each test
// owns its own on the heap, freed when it ends, rather than keeping them for
// the whole run.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/uVecMat.h"

namespace parvelin {

// Real samples X and Y, and a matrix A of their distances or similarities.
class SampleMatrices : public ::testing::Test {
    struct Storage {
        DataMatrix X, Y;
        DistMatrix A;
    };
    std::unique_ptr<Storage> Owned = std::make_unique<Storage>();

protected:
    DataMatrix& X = Owned->X;
    DataMatrix& Y = Owned->Y;
    DistMatrix& A = Owned->A;
};

// Complex samples X and Y by their real and imaginary parts, and a matrix D
// of their distances or similarities.
class ComplexSampleMatrices : public ::testing::Test {
    struct Storage {
        DataMatrix XRe, XIm, YRe, YIm;
        DistMatrix D;
    };
    std::unique_ptr<Storage> Owned = std::make_unique<Storage>();

protected:
    DataMatrix& XRe = Owned->XRe;
    DataMatrix& XIm = Owned->XIm;
    DataMatrix& YRe = Owned->YRe;
    DataMatrix& YIm = Owned->YIm;
    DistMatrix& D = Owned->D;
};

}  // namespace parvelin
