// Work split over the two cores of the machine. The caller's thread takes one
// share and a helper thread of the object the other, so no thread is created
// per call: the helper starts with the first split and is joined when the
// object goes. Floating-point flags raised on the helper are raised again on
// the caller's thread, and an exception there is rethrown here, so errors
// surface exactly as if all the work had run on the caller's thread.
#pragma once

#include <functional>
#include <memory>

namespace parvelin::fast {

class TwoCores {
public:
    TwoCores();
    ~TwoCores();
    TwoCores(const TwoCores&) = delete;
    TwoCores& operator=(const TwoCores&) = delete;

    // Runs Work(0) on the helper thread and Work(1) on the caller's thread and
    // returns when both have finished. One caller at a time, and never from
    // inside a Work: the object has a single helper thread.
    void Run(const std::function<void(int Share)>& Work);

    // Splits rows 1..N into two interleaved shares (odd and even rows), which
    // balances triangular loops where early rows cost more than late ones.
    template <typename RowWork>
    void ForEachRow(int N, RowWork&& Work) {
        Run([&](int Share) {
            for (int I = 1 + Share; I <= N; I += 2) Work(I);
        });
    }

private:
    class Helper;
    std::unique_ptr<Helper> Other;  // started by the first Run
};

}  // namespace parvelin::fast
