/*
 * Runs yaz-ztest as a child process on a loopback port and tells from /proc whether that very
 * child is the listener. Starting makes a temporary folder, spawns the program inside it and
 * records pid and port; WaitAccepting then polls until the child owns a listening socket, ends or
 * runs out of time. A positive pid_ means a child still to be reaped, and the start, wait and stop
 * methods all branch on it.
 */
#include "utilities/testing/yaz_ztest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "utilities/testing/process.h"

extern char** environ;

namespace halvex::test_support {

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning, so nothing reserves the port for the caller. 0 means failure.
int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

namespace {

// The inodes of the sockets listening on `port` (IPv4 or IPv6), as the
// "socket:[inode]" links of /proc/<pid>/fd name them.
std::set<std::string> ListeningSockets(int port) {
    std::set<std::string> sockets;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const auto colon = local.rfind(':');
            if (state != "0A" || colon == std::string::npos) continue;  // 0A: LISTEN
            // The local address is hexadecimal, as in "0100007F:1F90", where 1F90 is port 8080;
            // hence base 16.
            if (std::strtol(local.c_str() + colon + 1, nullptr, 16) == port) sockets.insert("socket:[" + inode + "]");
        }
    }
    return sockets;
}

// Matches the pid's open descriptors against the listening inodes. A pid whose fd folder cannot be
// opened yields no entries and so false; a descriptor closed during the walk is skipped.
bool ListensOn(pid_t pid, int port) {
    const std::set<std::string> sockets = ListeningSockets(port);
    if (sockets.empty()) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), unreadable);
        if (!unreadable && sockets.count(target.string()) != 0) return true;
    }
    return false;
}

}  // namespace

std::string TYazZtest::Program() { return FindProgram("yaz-ztest"); }

bool TYazZtest::Missing() { return Program().empty(); }

bool TYazZtest::MakeFolder(const std::string& wordsFile) {
    char folder[] = "/tmp/halvex-ztest-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return false;
    // Stored before the words file is written, so the destructor removes the folder even when the
    // copy fails.
    folder_ = folder;
    const std::filesystem::path words = std::filesystem::path(folder_) / "dummy-words";
    std::error_code error;
    if (!wordsFile.empty()) return std::filesystem::copy_file(wordsFile, words, error);
    return static_cast<bool>(std::ofstream(words));
}

bool TYazZtest::Spawn(const std::string& program, const std::vector<std::string>& options,
                      const std::string& listener) {
    std::vector<std::string> arguments = {program};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(listener);
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, so that vector must not change from here until
    // posix_spawn returns.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // It logs every request; keep the test output clean.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child works in folder_, where it finds "dummy-words"; relative paths among the options
    // are looked up there too.
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    // After a failed spawn the pid's value is unspecified, so it is put back to -1 to keep
    // StopChild from signalling it.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid_ > 0;
}

// True means just that the process was spawned; call WaitAccepting before connecting. Refused
// while an earlier child is still held.
bool TYazZtest::Start(const std::string& program, int port, const std::string& wordsFile) {
    if (pid_ > 0 || program.empty() || port <= 0) return false;
    if (!MakeFolder(wordsFile)) return false;
    port_ = port;
    return Spawn(program, {}, "tcp:127.0.0.1:" + std::to_string(port));
}

bool TYazZtest::Start() { return StartListening(""); }

bool TYazZtest::StartListening(const std::string& wordsFile, const std::vector<std::string>& options,
                               const std::string& listenerKind) {
    const std::string program = Program();
    if (pid_ > 0 || program.empty() || !MakeFolder(wordsFile)) return false;
    // Each attempt takes a new port but shares the one folder. With the default wait of 5 seconds,
    // ten children that never listen take about 50 seconds to give up.
    for (int attempt = 0; attempt < 10; ++attempt) {
        port_ = UnusedPort();
        if (port_ <= 0 || !Spawn(program, options, listenerKind + ":127.0.0.1:" + std::to_string(port_))) return false;
        if (WaitAccepting()) return true;
        StopChild();  // someone else took the port first
    }
    return false;
}

// The check runs at least once, even with a timeout of 0. A timeout leaves the child running, for
// the caller or the destructor to stop.
bool TYazZtest::WaitAccepting(int timeoutMs) {
    if (pid_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        // Another process listening on the port does not count: it is not the peer the test expects.
        if (ListensOn(pid_, port_)) return true;
        // This call also reaps the child, after which its pid may be reused; pid_ is reset so that
        // nothing signals a stranger.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Does nothing without a child: kill with -1 would signal every process the user may signal.
void TYazZtest::StopChild() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    bool ended = false;
    // 200 rounds of 10 ms give the child about 2 seconds to end on SIGTERM before SIGKILL, whose
    // wait can block.
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

TYazZtest::~TYazZtest() {
    // The child goes first, since it is still working in the folder removed next.
    StopChild();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace halvex::test_support
