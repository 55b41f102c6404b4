// halvex-machine-world <command> [arguments...]
//
// Runs the command on a machine set up as a librarian's desktop is: a print
// queue that is the default destination (CUPS_SERVER, PRINTER and LPDEST
// name it), a home folder with settings folders of its own (HOME,
// XDG_CONFIG_HOME, HALVEX_CONFIG_DIR), a desktop mail program (xdg-email
// first on PATH) and a time zone far from UTC. The tests the command runs
// must not touch any of it: when it ends, a job in the queue, a file in the
// home folder or a mail handed to the mail program fails the run, named. The
// command's own exit status otherwise.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "utilities/testing/cups_queue.h"

extern char** environ;

namespace fs = std::filesystem;
using halvex::test_support::TCupsQueue;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: halvex-machine-world <command> [arguments...]\n");
        return 2;
    }
    TCupsQueue queue;
    if (!queue.Start()) {
        std::fprintf(stderr, "halvex-machine-world: the machine's print queue did not start: %s\n", queue.Why().c_str());
        return 1;
    }
    char folder[] = "/tmp/halvex-machine-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::fprintf(stderr, "halvex-machine-world: cannot make a temporary folder\n");
        return 1;
    }
    const std::string home = std::string(folder) + "/home";
    const std::string bin = std::string(folder) + "/bin", mailed = std::string(folder) + "/mailed";
    std::error_code error;
    fs::create_directories(home, error);
    fs::create_directories(bin, error);
    // The user's mail program takes every message and keeps its arguments.
    std::ofstream(bin + "/xdg-email") << "#!/bin/sh\necho \"$*\" >> '" << mailed << "'\n";
    fs::permissions(bin + "/xdg-email", fs::perms::owner_all, error);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    ::setenv("PRINTER", queue.QueueName().c_str(), 1);
    ::setenv("LPDEST", queue.QueueName().c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("HALVEX_CONFIG_DIR", (home + "/.config/halvex").c_str(), 1);
    ::setenv("TZ", "Pacific/Chatham", 1);
    std::printf("halvex-machine-world: default print queue %s on %s, home %s\n", queue.QueueName().c_str(),
                queue.Socket().c_str(), home.c_str());
    std::fflush(stdout);

    pid_t child = -1;
    if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "halvex-machine-world: cannot start %s\n", argv[1]);
        return 1;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);

    const std::vector<std::string> jobs = queue.Jobs();
    if (!jobs.empty()) {
        std::fprintf(stderr, "halvex-machine-world: %zu print jobs reached the machine's default queue:\n",
                     jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i) {
            const std::string text = queue.JobAllText(i);
            std::fprintf(stderr, "--- job %zu\n%s\n", i + 1, text.substr(0, 400).c_str());
        }
        exitCode = exitCode ? exitCode : 1;
    }
    std::vector<std::string> written;
    for (auto it = fs::recursive_directory_iterator(home, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        written.push_back(it->path().string());
    if (!written.empty()) {
        std::fprintf(stderr, "halvex-machine-world: the tests wrote into the machine's home folder:\n");
        for (const std::string& path : written) std::fprintf(stderr, "  %s\n", path.c_str());
        exitCode = exitCode ? exitCode : 1;
    }
    std::ifstream mail(mailed);
    std::string line;
    bool anyMail = false;
    while (std::getline(mail, line)) {
        if (!anyMail) std::fprintf(stderr, "halvex-machine-world: the tests handed mail to the user's mail program:\n");
        anyMail = true;
        std::fprintf(stderr, "  xdg-email %s\n", line.c_str());
    }
    if (anyMail) exitCode = exitCode ? exitCode : 1;
    mail.close();
    fs::remove_all(folder, error);
    if (jobs.empty() && written.empty() && !anyMail)
        std::printf("halvex-machine-world: the machine's print queue, home folder and mail program are untouched\n");
    return exitCode;
}
