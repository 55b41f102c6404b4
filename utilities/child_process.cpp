#include "utilities/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "utilities/process_runner.h"

extern char** environ;

namespace halvex {

namespace {

constexpr int kGraceSteps = 100;  // of 20 ms: two seconds to end after SIGTERM

void ShortPause()
{
    timespec pause{0, 20 * 1000 * 1000};
    while (::nanosleep(&pause, &pause) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::unique_ptr<TChildProcess> TChildProcess::Start(const std::vector<std::string>& argv, bool noInput)
{
    if (argv.empty()) throw EOSError(std::strerror(ENOENT));
    const std::string program = FindExecutable(argv[0]);
    if (program.empty()) throw EOSError(std::strerror(ENOENT));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (noInput) ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw EOSError(std::strerror(rc));
    return std::unique_ptr<TChildProcess>(new TChildProcess(pid));
}

TChildProcess::~TChildProcess()
{
    if (ended_ || Poll() == false) return;
    const pid_t pid = pid_;
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void TChildProcess::Reaped(int status)
{
    ended_ = true;
    if (WIFEXITED(status))
        exitCode_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        exitCode_ = 128 + WTERMSIG(status);
    else
        exitCode_ = 255;
}

bool TChildProcess::Poll()
{
    if (ended_) return false;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == 0) return true;
    if (done == pid_)
        Reaped(status);
    else
        ended_ = true;  // not our child any more (ECHILD): nothing left to watch
    return false;
}

void TChildProcess::Terminate()
{
    if (!Poll()) return;
    ::kill(pid_, SIGTERM);
    for (int step = 0; step < kGraceSteps; ++step) {
        if (!Poll()) return;
        ShortPause();
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    Reaped(status);
}

}  // namespace halvex
