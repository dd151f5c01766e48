// parvelin-mpi: parvelin-cli's commands as one job of several MPI ranks.
// Every rank runs the same command; the permutations are dealt out, rank 0
// alone reads the table and writes the output, the files and the plots.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/Interrupt.h"
#include "cli/Tool.h"
#include "mpi/BroadcastTable.h"
#include "mpi/MpiJob.h"
#include "mpi/RankShares.h"
#include "mpi/RankUnits.h"

namespace {

// How long a rank other than 0 waits for rank 0 to report an error that
// both met in the same place: rank 0's report ends the job sooner. Should
// rank 0 not have failed, the rank reports its own error after this wait.
constexpr auto ReportGrace = std::chrono::seconds(20);

void Report(const std::string& Err) {
    std::fputs(Err.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    parvelin::MpiJob Job(argc, argv);
    const std::vector<std::string> Args(argv + 1, argv + argc);
    const bool Lead = Job.Rank() == 0;
    const parvelin::InterruptWatch Interrupt;
    parvelin::RankShares Shares(Job.Rank(), Job.Ranks());
    parvelin::ToolContext Context;
    Context.Interrupt = &Interrupt.Flag();
    Context.ProgressStream = Lead ? stderr : nullptr;
    Context.Shares = &Shares;
    parvelin::RankUnits Units(Job.Rank(), Job.Ranks());
    Context.Units = &Units;
    Context.ShareTable = [&Job](const std::function<parvelin::SampleTable()>& Read) {
        return parvelin::BroadcastTable(Read, Job.Rank());
    };
    Context.WritesFiles = Lead;
    Context.WriteOutput = [Lead](const std::string& Out) {
        return !Lead || (std::fwrite(Out.data(), 1, Out.size(), stdout) == Out.size() && std::fflush(stdout) == 0);
    };
    std::string Out, Err;
    const int Code = parvelin::ParvelinCli(Args, Out, Err, Context);
    if (Lead) {
        Report(Err);
        // The other ranks may be waiting for a table or for counts that
        // never come.
        if (Code != parvelin::ExitSuccess && Job.Ranks() > 1) Job.Abort(Code);
        return Code;
    }
    if (Code == parvelin::ExitSuccess) return Code;
    // A failure within this rank's own permutations or units is this rank's
    // alone; anything else (a bad option, an interruption) rank 0 meets too.
    if ((!Shares.Working() && !Units.Working()) || Code == parvelin::ExitInterrupted) std::this_thread::sleep_for(ReportGrace);
    Report(Err);
    Job.Abort(Code);
}
