/*
 * Ties MPI's lifetime to one object, so whatever still calls MPI must be destroyed before it.
 */
#include "mpi/MpiJob.h"

#include <mpi.h>

#include <cstdio>

namespace parvelin {

MpiJob::MpiJob(int& argc, char**& argv) {
    int Provided = MPI_THREAD_SINGLE;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_MULTIPLE, &Provided);
    MPI_Comm_rank(MPI_COMM_WORLD, &OwnRank);
    MPI_Comm_size(MPI_COMM_WORLD, &Count);
    // MPI orders its thread levels, and JobStop's watcher thread calls MPI while the main thread
    // does too.
    if (Provided < MPI_THREAD_MULTIPLE) {
        if (OwnRank == 0)
            std::fputs("parvelin-mpi: the MPI library allows no calls from several threads "
                       "(MPI_THREAD_MULTIPLE); use an Open MPI built with thread support\n",
                       stderr);
        MPI_Abort(MPI_COMM_WORLD, 1);
    }
}

MpiJob::~MpiJob() { MPI_Finalize(); }

}  // namespace parvelin
