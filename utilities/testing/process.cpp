/*
 * Starts outside programs by path and argument list, collects both output streams through pipes
 * under one deadline, and turns pdftotext output into trimmed lines. FindProgram supplies a path,
 * RunProcess spawns, reads and reaps, RunProgram narrows its result to standard output and
 * success, and PdfTextLines builds on that.
 */
#include "utilities/testing/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>

extern char** environ;

namespace halvex::test_support {

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry means the current folder: "/bin::/usr/bin" tries "./" and the name
        // second.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                          std::chrono::milliseconds timeout, const std::string& inputFile) {
    TProcessResult result;
    int out[2];
    int err[2];
    // Close-on-exec keeps the pipe ends out of the child. The dup2 copies on 1 and 2 do not carry
    // the flag, so they stay open there.
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.empty() ? "/dev/null" : inputFile.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> argStore = args;
    argStore.insert(argStore.begin(), program);
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the reads below would not see end of file when the
    // child is done.
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    result.Started = true;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.Output, &result.Errors};
    int open = 2;
    char buffer[65536];
    // Both pipes are drained together: a child stuck on a full error pipe would not get on with
    // its output. The loop ends once both have reached end of file.
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.TimedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        const int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished stream drops out while the other
                // goes on.
                fds[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    // A killed child is waited for too, so that it leaves no zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!result.TimedOut && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    return result;
}

bool RunProgram(const std::string& program, const std::vector<std::string>& args, std::string& output) {
    TProcessResult result = RunProcess(program, args);
    if (!result.Started) return false;
    // What the program wrote is kept even when it fails or times out.
    output += result.Output;
    return !result.TimedOut && result.ExitCode == 0;
}

bool PdfTextLines(const std::string& pdftotext, const std::string& pdf, std::vector<std::string>& lines,
                  std::string& text)
{
    lines.clear();
    text.clear();
    if (!RunProgram(pdftotext, {"-layout", pdf, "-"}, text)) return false;
    // The PDF's font draws letter pairs such as "fl" as one ligature glyph,
    // which pdftotext gives back as one character: read them as the letters.
    static const std::pair<std::string_view, std::string_view> ligatures[] = {
        {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
        {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}};
    // Each search resumes past the letters just put in: a glyph at 4 replaced by "ffi" is followed
    // by a search from 7.
    for (const auto& [glyph, letters] : ligatures)
        for (size_t at = text.find(glyph); at != std::string::npos; at = text.find(glyph, at + letters.size()))
            text.replace(at, glyph.size(), letters);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // In "  Title  " the first letter is at 2 and the last at 6, so 6 - 2 + 1 = 5 characters
        // are kept.
        const size_t first = line.find_first_not_of(" \f");
        if (first != std::string::npos) lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return true;
}

}  // namespace halvex::test_support
