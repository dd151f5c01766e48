// parvelin-mpi: parvelin-cli's commands as one job of several MPI ranks.
// Every rank runs the same command; the permutations, the units of a study
// and the pairs of the streamed statistics are dealt out, rank 0 alone reads
// the table and writes the output, the files and the plots.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/Interrupt.h"
#include "cli/Tool.h"
#include "mpi/BroadcastTable.h"
#include "mpi/JobStop.h"
#include "mpi/MpiJob.h"
#include "mpi/RankMessages.h"
#include "mpi/RankPasses.h"
#include "mpi/RankShares.h"
#include "mpi/RankUnits.h"

namespace {

// The shell's code for a command that a signal ended.
int SignalExit(int Signal) { return 128 + Signal; }

}  // namespace

int main(int argc, char** argv) {
    parvelin::MpiJob Job(argc, argv);
    const std::vector<std::string> Args(argv + 1, argv + argc);
    const bool Lead = Job.Rank() == 0;
    const parvelin::InterruptWatch Interrupt;
    parvelin::JobStop Stop(Interrupt.Flag(), Job.Rank(), Job.Ranks());
    parvelin::RankMessages Messages(Job.Rank(), Job.Ranks(), Stop);
    parvelin::RankShares Shares(Messages);
    parvelin::RankUnits Units(Messages);
    parvelin::ToolContext Context;
    Context.Interrupt = &Stop.Flag();
    Context.ProgressStream = Lead ? stderr : nullptr;
    Context.Shares = &Shares;
    Context.Units = &Units;
    parvelin::RankPasses Passes(Messages);
    Context.Passes = &Passes;
    Context.ShareTable = [&](const std::function<parvelin::SampleTable()>& Read) {
        return parvelin::BroadcastTable(Read, Messages);
    };
    Context.WritesFiles = Lead;
    Context.Program = "parvelin-mpi";
    Context.WriteOutput = [Lead](const std::string& Out) {
        return !Lead || (std::fwrite(Out.data(), 1, Out.size(), stdout) == Out.size() && std::fflush(stdout) == 0);
    };
    std::string Out, Err;
    int Code = parvelin::ParvelinCli(Args, Out, Err, Context);
    if (Interrupt.Signal() != 0) Code = SignalExit(Interrupt.Signal());
    // A rank interrupted without a signal of its own was stopped by another;
    // any other failure is its own (a bad option every rank meets, an error
    // in its share of the work).
    const bool OnItsOwn = Interrupt.Signal() != 0 || (Code != parvelin::ExitSuccess && Code != parvelin::ExitInterrupted);
    const parvelin::JobStop::Ending End = Stop.Agree(Code, Err, OnItsOwn);
    Messages.Settle();
    if (Lead) {
        std::fputs(End.Message.c_str(), stderr);
        std::fflush(stderr);
    }
    return End.Code;
}
