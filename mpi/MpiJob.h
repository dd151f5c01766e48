// The MPI environment of one process of a job: started with the process,
// finalized when it ends normally.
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

    // Ends every process of the job at once with Code, wherever they are
    // waiting.
    [[noreturn]] void Abort(int Code) const;

private:
    int OwnRank = 0;
    int Count = 1;
};

}  // namespace parvelin
