#pragma once
// An outside program started from an argument vector (never through a
// shell) whose end the caller watches: Poll asks the system without waiting
// (waitpid with WNOHANG), so a window's timer can look at it on each tick.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace halvex {

class TChildProcess {
public:
    // Starts argv[0] (found as StartProgram finds it) with argv. EOSError with
    // the system's text when it cannot be started.
    // noInput: its standard input is /dev/null, so that a program that
    // asks something reads the end at once instead of waiting on the
    // terminal the client was started from.
    static std::unique_ptr<TChildProcess> Start(const std::vector<std::string>& argv, bool noInput = false);
    // A child still running is left to run; a waiting thread reaps it.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t GetPid() const { return pid_; }
    // True while the child runs; reaps it once it has ended.
    bool Poll();
    bool HasEnded() const { return ended_; }
    // The exit code of a child that ended normally; 128 + the signal number
    // of one that was killed; -1 while it runs.
    int GetExitCode() const { return exitCode_; }
    bool EndedWell() const { return ended_ && exitCode_ == 0; }
    // Asks the child to end (SIGTERM) and reaps it; one that is still there
    // after a grace period is killed.
    void Terminate();

private:
    explicit TChildProcess(pid_t pid) : pid_(pid) {}
    void Reaped(int status);

    pid_t pid_;
    bool ended_ = false;
    int exitCode_ = -1;
};

}  // namespace halvex
