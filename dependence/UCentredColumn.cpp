#include "dependence/UCentredColumn.h"

#include "run/Standardize.h"
#include "core/FloatErrors.h"
#include "stats/BiasCorrected.h"

namespace parvelin {

void MakeUCentredColumn(UCentredColumn& Out, const SampleView& Sample, bool Standardize) {
    SampleMatrix Copy = CopyOf(Sample);
    if (Standardize) parvelin::Standardize(Copy);
    Out.Unit = UCentredDistances(Out.A, Copy.View());
    ClearFloatErrors();
    Out.Variance = UProduct(Out.A, Out.A);
    RaiseFloatErrors();
}

CorrelationResult BcDistCorrOf(const UCentredColumn& X, const UCentredColumn& Y) {
    ClearFloatErrors();
    const CorrelationResult R = BcCorrelationOf(UProduct(X.A, Y.A), X.Variance, Y.Variance, X.Unit, Y.Unit);
    RaiseFloatErrors();
    return R;
}

}  // namespace parvelin
