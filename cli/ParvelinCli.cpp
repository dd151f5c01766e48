// parvelin-cli: the experiments and the statistics from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Interrupt.h"
#include "cli/Tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> Args(argv + 1, argv + argc);
    // Context holds only a pointer to this watch's flag, so the watch has to outlive the call of
    // ParvelinCli.
    const parvelin::InterruptWatch Interrupt;
    parvelin::ToolContext Context;
    Context.Interrupt = &Interrupt.Flag();
    Context.ProgressStream = stderr;
    Context.WriteOutput = [](const std::string& Out) {
        // The flush is part of the test, as fwrite may only fill the buffer: a full disk can show
        // up first here.
        return std::fwrite(Out.data(), 1, Out.size(), stdout) == Out.size() && std::fflush(stdout) == 0;
    };
    std::string Out, Err;
    const int Code = parvelin::ParvelinCli(Args, Out, Err, Context);
    std::fputs(Err.c_str(), stderr);
    if (Code == parvelin::ExitInterrupted) Interrupt.EndBySignal();
    return Code;
}
