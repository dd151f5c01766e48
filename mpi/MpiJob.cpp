#include "mpi/MpiJob.h"

#include <mpi.h>

#include <cstdlib>

namespace parvelin {

MpiJob::MpiJob(int& argc, char**& argv) {
    MPI_Init(&argc, &argv);
    MPI_Comm_rank(MPI_COMM_WORLD, &OwnRank);
    MPI_Comm_size(MPI_COMM_WORLD, &Count);
}

MpiJob::~MpiJob() { MPI_Finalize(); }

void MpiJob::Abort(int Code) const {
    MPI_Abort(MPI_COMM_WORLD, Code);
    std::exit(Code);
}

}  // namespace parvelin
