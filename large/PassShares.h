// A pass over the pairs shared among the processes of a job that all run the
// same computation: each takes the block rows dealt to its part, the first
// process adds up the sums of every part, in part order, and every process
// goes on with the first's totals, whatever computation follows (a scale fit
// takes many passes, each step chosen by the sums before it).
#pragma once

#include <functional>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin::large {

class PassShares {
public:
    virtual ~PassShares() = default;
    virtual int Part() const = 0;  // from 0
    virtual int Parts() const = 0;
    // Every process's numbers, as many each, handed to Add on the first
    // process one process at a time, in part order, the first's own first;
    // the other processes hand theirs on and never call Add. No process
    // holds more than two processes' numbers at once, however many there are.
    virtual void Gather(const std::vector<Real>& Own, const std::function<void(const std::vector<Real>&)>& Add) = 0;
    // The first process's Values, as many on every process.
    virtual void Share(std::vector<Real>& Values) = 0;
};

}  // namespace parvelin::large
