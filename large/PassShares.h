// A pass over the pairs shared among the processes of a job that all run the
// same computation: each takes the block rows dealt to its part, and the
// sums of every part reach every process, in part order, so that all go on
// with the same sums, whatever computation follows (a scale fit takes many
// passes, each step chosen by the sums before it).
#pragma once

#include <vector>

#include "core/uVecMat.h"

namespace parvelin::large {

class PassShares {
public:
    virtual ~PassShares() = default;
    virtual int Part() const = 0;  // from 0
    virtual int Parts() const = 0;
    // This process's numbers and every other's, as many each, joined in part
    // order, on every process.
    virtual std::vector<Real> Joined(const std::vector<Real>& Own) = 0;
};

}  // namespace parvelin::large
