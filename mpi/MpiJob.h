// The MPI environment of one process of a job: started with the process,
// finalized when it ends. Threads other than the computing one may call MPI
// (the job's stop watcher does).
#pragma once

namespace parvelin {

class MpiJob {
public:
    MpiJob(int& argc, char**& argv);
    ~MpiJob();
    MpiJob(const MpiJob&) = delete;
    MpiJob& operator=(const MpiJob&) = delete;

    int Rank() const { return OwnRank; }
    int Ranks() const { return Count; }

private:
    int OwnRank = 0;
    int Count = 1;
};

}  // namespace parvelin
