// The worker pool: every task runs once, a Run ends as if its caller had
// run every task (flags, the first task's exception), nested Runs neither
// wait for each other forever nor put more threads to work than the pool
// has, and a thread the system refuses is reported.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/WorkerPool.h"

namespace parvelin {
namespace {

TEST(WorkerPool, EveryTaskRunsOnceAndItsFlagsAndFirstErrorReachTheCaller) {
    const int Flags[] = {FE_DIVBYZERO, FE_INVALID, FE_OVERFLOW, FE_DIVBYZERO};
    for (const int Threads : {1, 2, 5}) {
        SCOPED_TRACE("threads " + std::to_string(Threads));
        WorkerPool Pool(Threads);
        EXPECT_EQ(Pool.Threads(), Threads);
        std::vector<std::atomic<int>> Runs(40);
        std::feclearexcept(FE_ALL_EXCEPT);
        Pool.Run(40, [&](int Task) {
            ++Runs[static_cast<std::size_t>(Task)];
            if (Task < 4) std::feraiseexcept(Flags[Task]);
        });
        for (const std::atomic<int>& Count : Runs) EXPECT_EQ(Count, 1);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);

        std::atomic<int> Finished{0};
        try {
            Pool.Run(8, [&](int Task) {
                ++Finished;
                if (Task == 3 || Task == 6) throw std::runtime_error("task " + std::to_string(Task));
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& Error) {
            EXPECT_STREQ(Error.what(), "task 3");
        }
        EXPECT_EQ(Finished, 8);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Four outer tasks, each a Run of six inner ones, on pools smaller and
// larger than the outer work: all finish, and never do more threads work at
// once than the pool has.
TEST(WorkerPool, NestedRunsFinishWithoutMoreThreadsThanThePool) {
    for (const int Threads : {1, 2, 3, 8}) {
        SCOPED_TRACE("threads " + std::to_string(Threads));
        WorkerPool Pool(Threads);
        std::atomic<int> Working{0}, MostWorking{0}, Done{0};
        Pool.Run(4, [&](int) {
            Pool.Run(6, [&](int) {
                const int Now = ++Working;
                int Most = MostWorking;
                while (Now > Most && !MostWorking.compare_exchange_weak(Most, Now)) {
                }
                volatile double Busy = 0;
                for (int K = 0; K < 200000; ++K) Busy = Busy + K;
                --Working;
                ++Done;
            });
        });
        EXPECT_EQ(Done, 24);
        EXPECT_LE(MostWorking, Threads);
    }
}

// While the caller waits for a task on another thread it reports (Waiting);
// an exception from Waiting ends the Run once the tasks are done. The
// caller's task lasts until the other has started, so a pool thread takes it.
TEST(WorkerPool, TheWaitingCallerReportsOnItsOwnThread) {
    WorkerPool Pool(2);
    std::atomic<bool> Release{false};
    std::atomic<int> Started{0}, Reports{0};
    const auto Caller = std::this_thread::get_id();
    const auto Hold = [&](int) {
        ++Started;
        if (std::this_thread::get_id() == Caller) {
            while (Started < 2) std::this_thread::yield();
        } else {
            while (!Release) std::this_thread::yield();
        }
    };
    Pool.Run(2, Hold, [&] {
        EXPECT_EQ(std::this_thread::get_id(), Caller);
        if (++Reports == 2) Release = true;
    });
    EXPECT_GE(Reports, 2);

    Release = false;
    Started = 0;
    EXPECT_THROW(Pool.Run(2, Hold,
                          [&] {
                              Release = true;
                              throw std::runtime_error("stop");
                          }),
                 std::runtime_error);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Starts a pool of 64 threads with 64 MB of address space to spare, too
// little for their stacks: 0 when the pool reports the refused thread.
int StartWithTooLittleSpace() {
    long Pages = 0;
    if (FILE* Statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(Statm, "%ld", &Pages) != 1) Pages = 0;
        std::fclose(Statm);
    }
    const rlim_t Limit = static_cast<rlim_t>(Pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64 << 20);
    const rlimit Space{Limit, Limit};
    if (setrlimit(RLIMIT_AS, &Space) != 0) return 3;
    try {
        WorkerPool Pool(64);
    } catch (const ThreadStartError& Error) {
        const std::string Message = Error.what();
        const bool Named = Message.find("The system would not start thread ") == 0 &&
                           Message.find(" of 64 for the computation (") != std::string::npos &&
                           Message.find("): ask for fewer threads") != std::string::npos;
        return Named ? 0 : 2;
    }
    return 1;
}

// The system refuses a thread part of the way: the pool stops those it
// started and says so.
TEST(WorkerPool, AThreadTheSystemRefusesIsReported) {
    EXPECT_EXIT(std::_Exit(StartWithTooLittleSpace()), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace parvelin
