// The four statistics a run computes, as a set that can be exchanged: the
// straightforward reference loops, or the fast engine that reproduces them
// bit for bit. The window and the command-line tool use the fast set; tests
// and the run timer hold it against the reference.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

struct Statistics {
    Real (*DistCorr)(int N, int P, int Q, const DataMatrix& X, const DataMatrix& Y);
    void (*DistCoh)(int N, int P, int Q, const DataMatrix& XReData, const DataMatrix& XImData,
                    const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh,
                    Real& ImCoh);
    Real (*SimCorr)(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X,
                    const DataMatrix& Y, Real& XY, Real& XX, Real& YY);
    void (*SimCoh)(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData,
                   const DataMatrix& XImData, const DataMatrix& YReData, const DataMatrix& YImData,
                   Real& TotCoh, Real& ReCoh, Real& ImCoh, Real& TotCovar);
};

extern const Statistics ReferenceStatistics;  // stats/
extern const Statistics FastStatistics;       // fast/

}  // namespace parvelin
