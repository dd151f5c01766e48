// The similarity kernel's values of many ratios at once, the cut-off tested
// and the exponentials taken on the vector unit, four lanes at a time.
#pragma once

namespace parvelin {

// For K = 0..Count−1, with the argument −R given as SplitExpArgument's exact
// pair XHi[K] + XLo[K] of a ratio R of magnitude at most 2^1000: Hi[K] +
// Lo[K] rounded to the extended type is the kernel's value 0 or Exp(−R), or
// Hi[K] = −1 where the pair alone does not settle the value (a ratio near
// the cut-off or the batch's lower limit, or a negative one beyond −32).
// Returns whether any entry was left so.
bool KernelBatch(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo);

namespace elementary_detail {
// The two builds KernelBatch chooses from, by what the processor offers.
bool KernelBatchOnAvx2(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo);
bool KernelBatchOnBaseline(int Count, const double* XHi, const double* XLo, double* Hi, double* Lo);
}  // namespace elementary_detail

}  // namespace parvelin
