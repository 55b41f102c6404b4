/*
 * Builds a CUPS installation in a temporary folder, runs cupsd from it as a child process and
 * reads back what it printed. Start() writes the folders, the backend script and the two
 * configuration files, spawns the scheduler, points CUPS_SERVER at its socket and then adds the
 * queue with the ordinary CUPS commands, which find the scheduler through that variable. Printed
 * jobs come back as files that the backend drops into one folder, so waiting for a job means
 * polling that folder. Failures go through Fail(), which keeps the reason for Why(). The
 * destructor stops the scheduler before it deletes the folder.
 */
#include "utilities/testing/cups_queue.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "utilities/testing/process.h"

// Handed to posix_spawn, so cupsd gets this program's environment as it stands before Start()
// changes CUPS_SERVER.
extern char** environ;

namespace halvex::test_support {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Where the system keeps the scheduler's helpers, filters and backends.
const char* const kSystemServerBin = "/usr/lib/cups";

// Keeps each job's file in the folder its device URI names
// ("halvexpdf:/folder"), as job-<number>.pdf once it is whole. Run with no
// arguments, the scheduler asks what it offers.
const char* const kBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct halvexpdf "Unknown" "Folder of PDF files"'; exit 0; }
out=${DEVICE_URI#halvexpdf:}
if [ $# -ge 6 ]; then cp "$6" "$out/.job-$1" || exit 1; else cat > "$out/.job-$1" || exit 1; fi
mv "$out/.job-$1" "$out/job-$1.pdf"
)";

// A file that cannot be opened gives an empty string and no error, so the failure messages built
// from logs simply lack that part.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks in the system administration folders first, as the PATH of an ordinary user often leaves
// them out, and then asks FindProgram. Missing() takes an empty result to mean that the program is
// not installed.
std::string Program(const std::string& name) {
    for (const char* folder : {"/usr/sbin/", "/sbin/"}) {
        const std::string path = std::string(folder) + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return FindProgram(name);
}

// For "job-12.pdf" the stem is "job-12", and skipping four characters leaves 12. The stem must
// have at least those four characters, as the names given by the backend do.
int JobNumber(const fs::path& file) {
    const std::string name = file.stem().string();  // job-<number>
    return std::atoi(name.c_str() + 4);
}

}  // namespace

// Joins the names with a comma and a blank; the separator is left out while the list is still
// empty.
std::string TCupsQueue::Missing() {
    std::string missing;
    for (const char* name : {"cupsd", "lp", "lpadmin", "lpstat", "cupsdisable", "cupsreject", "pdftotext"})
        if (Program(name).empty()) missing += std::string(missing.empty() ? "" : ", ") + name;
    return missing;
}

// Returns false so that a caller can record the reason and leave in one statement. A later success
// does not clear the reason, so Why() tells something only right after a failure.
bool TCupsQueue::Fail(const std::string& why) {
    why_ = why;
    return false;
}

// Succeeds only if the program could be started and ended with 0. Otherwise the reason holds both
// of its outputs and the scheduler's log, since the command often says less than the log does.
bool TCupsQueue::Admin(const std::string& program, const std::vector<std::string>& args) {
    const TProcessResult run = RunProcess(Program(program), args, std::chrono::seconds(30));
    if (run.Started && run.ExitCode == 0) return true;
    return Fail(program + " failed: " + run.Errors + run.Output + "\n" + Log());
}

// The order matters: the configuration must be complete before cupsd is spawned, and CUPS_SERVER
// must be set before the first lpstat or lpadmin, or those would ask the system's scheduler. A
// failure may leave the folder or the process behind; the destructor clears both away.
bool TCupsQueue::Start() {
    // A second start would overwrite the process number and the folder name, and the first
    // scheduler could no longer be ended.
    if (pid_ > 0) return Fail("already started");
    const std::string missing = Missing();
    if (!missing.empty())
        return Fail("not installed: " + missing + " (scripts/setup-deps.sh installs cups, cups-bsd and poppler-utils)");
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the six
    // X's. The short path also suits the socket, whose full path the system limits to about a
    // hundred bytes.
    char folder[] = "/tmp/halvex-cups-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return Fail("cannot make a temporary folder");
    // Set as soon as the folder exists, so that the destructor removes it even if a later step
    // fails.
    folder_ = folder;
    // The scheduler hands the spool to its own user: others may pass through.
    ::chmod(folder_.c_str(), 0755);
    socket_ = folder_ + "/cups.sock";
    printed_ = folder_ + "/printed";
    const std::string root = folder_ + "/root", bin = folder_ + "/bin";
    std::error_code error;
    for (const std::string& made : {root + "/ppd", root + "/ssl", bin + "/backend", folder_ + "/spool/tmp",
                                    folder_ + "/cache", folder_ + "/state", folder_ + "/log", printed_})
        fs::create_directories(made, error);
    if (error) return Fail("cannot make the scheduler's folders: " + error.message());
    ::chmod(printed_.c_str(), 0777);
    // The system's helpers and filters; the backends are ours alone.
    for (const char* part : {"daemon", "filter", "cgi-bin", "monitor", "notifier", "driver"})
        fs::create_directory_symlink(std::string(kSystemServerBin) + "/" + part, bin + "/" + part, error);
    // CUPS picks the backend whose file name equals the scheme of the device URI, so this name
    // must match the "halvexpdf:" given to lpadmin below.
    const std::string backend = bin + "/backend/halvexpdf";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before anything can run it.
    std::ofstream(backend) << kBackend;
    // Owner-only: the scheduler runs it as the user it runs as.
    ::chmod(backend.c_str(), 0700);

    std::string identity;
    if (::geteuid() != 0) {
        // Not root: everything runs as this user (the scheduler cannot change it).
        const passwd* user = ::getpwuid(::geteuid());
        const group* group = ::getgrgid(::getegid());
        // An account without an entry in the user database gives null here, and the line is then
        // left out of the configuration.
        if (user) identity += "User " + std::string(user->pw_name) + "\n";
        // SystemGroup names the group whose members CUPS counts as its administrators.
        if (group) identity += "Group " + std::string(group->gr_name) + "\nSystemGroup " + group->gr_name + "\n";
    } else {
        // No User or Group line here: started by root, cupsd uses its built-in account for the
        // helper programs.
        identity = "SystemGroup root\n";
    }
    // Paths and identity have a configuration file of their own in CUPS, apart from cupsd.conf.
    // Whatever the scheduler writes is directed below the temporary folder; only DataDir names a
    // folder of the system.
    std::ofstream(root + "/cups-files.conf")
        << "ServerRoot " << root << "\nServerBin " << bin << "\nDataDir /usr/share/cups\n"
        << "RequestRoot " << folder_ << "/spool\nTempDir " << folder_ << "/spool/tmp\nCacheDir " << folder_
        << "/cache\nStateDir " << folder_ << "/state\nAccessLog " << folder_ << "/log/access_log\nErrorLog "
        << folder_ << "/log/error_log\nPageLog " << folder_ << "/log/page_log\nPrintcap " << folder_
        << "/printcap\n"
        << identity;
    // Its own socket only; nobody asks for a password on it.
    std::ofstream(root + "/cupsd.conf") << "Listen " << socket_
                                        << "\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\n"
                                           "DefaultAuthType None\nLogLevel info\n"
                                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                           "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";

    const std::string cupsd = Program("cupsd");
    // With -f cupsd stays in the foreground, so the process spawned here remains the scheduler
    // itself. Without it, cupsd would go on in another process, and the number kept in pid_ would
    // be of no use for waiting or ending it.
    std::vector<std::string> arguments = {cupsd, "-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"};
    std::vector<char*> argv;
    // The pointers lead into the strings of the vector above, which must stay unchanged until the
    // spawn.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string output = folder_ + "/log/cupsd.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open of descriptor 1, since the actions run in the order they were added;
    // errors then land in the same file as the output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&pid_, cupsd.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, and the process number is unspecified after a
    // failure, so it is set back to -1 before anyone could signal it.
    if (spawned != 0) {
        pid_ = -1;
        return Fail("cannot start " + cupsd);
    }

    const char* old = std::getenv("CUPS_SERVER");
    hadServer_ = old != nullptr;
    // Copied before setenv, which may make the pointer from getenv invalid.
    if (old) oldServer_ = old;
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);

    // Up once it answers on its socket.
    const auto until = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        // Notices a scheduler that gave up, for example over its configuration, without waiting
        // for the deadline. The call also reaps the process, so its number must be forgotten: the
        // system may give it to another one.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return Fail("cupsd ended at its start: " + Slurp(output) + Log());
        }
        // The socket file may appear before cupsd answers, so lpstat has the last word. Its text
        // is checked besides its exit code; "scheduler is not running" does not contain "is
        // running".
        if (fs::exists(socket_)) {
            const TProcessResult run = RunProcess(Program("lpstat"), {"-r"}, std::chrono::seconds(10));
            if (run.ExitCode == 0 && run.Output.find("is running") != std::string::npos) break;
        }
        if (Clock::now() > until) return Fail("cupsd does not answer on " + socket_ + ": " + Log());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A raw queue: the PDF goes to the backend as it came.
    return Admin("lpadmin", {"-p", queue_, "-E", "-v", "halvexpdf:" + printed_, "-m", "raw"}) &&
           Admin("lpadmin", {"-d", queue_});
}

// Disabling stops the printing of queued jobs and rejecting turns new ones away. If the first
// command fails, the second is not run.
bool TCupsQueue::StopQueue() { return Admin("cupsdisable", {queue_}) && Admin("cupsreject", {queue_}); }

bool TCupsQueue::ResumeQueue() { return Admin("cupsaccept", {queue_}) && Admin("cupsenable", {queue_}); }

// The backend writes to ".job-3" and renames it to "job-3.pdf" when it is whole. The hidden name
// has no extension, so an unfinished job is not listed. A folder that cannot be read gives an
// empty list.
std::vector<std::string> TCupsQueue::Jobs() const {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(printed_, error))
        if (entry.path().extension() == ".pdf") files.push_back(entry.path());
    // Sorted by number, because as text "job-10" would come before "job-2".
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return JobNumber(a) < JobNumber(b); });
    std::vector<std::string> jobs;
    for (const auto& file : files) jobs.push_back(file.string());
    return jobs;
}

// The count is the total since the start, not the number of new jobs: after one printed job,
// waiting for the next means asking for 2. The folder is looked at before the clock, so jobs
// already there succeed even with no time left.
bool TCupsQueue::WaitForJobs(size_t count, int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Jobs().size() < count) {
        if (Clock::now() > until)
            return Fail(std::to_string(Jobs().size()) + " of " + std::to_string(count) + " jobs printed\n" + Log());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The index starts at 0 while the message counts from 1, so asking for index 0 too early reports
// "no job 1: 0 printed".
std::vector<std::string> TCupsQueue::JobText(size_t job) {
    std::vector<std::string> lines;
    const std::vector<std::string> jobs = Jobs();
    if (job >= jobs.size()) {
        Fail("no job " + std::to_string(job + 1) + ": " + std::to_string(jobs.size()) + " printed");
        return lines;
    }
    std::string text;
    // The first 200 bytes of the file go into the reason and show what arrived instead of a
    // readable PDF.
    if (!PdfTextLines(Program("pdftotext"), jobs[job], lines, text))
        Fail("pdftotext cannot read " + jobs[job] + ": " + Slurp(jobs[job]).substr(0, 200));
    return lines;
}

std::string TCupsQueue::JobAllText(size_t job) {
    std::string all;
    for (const std::string& line : JobText(job)) all += line + "\n";
    return all;
}

std::string TCupsQueue::Log() const { return folder_.empty() ? "" : Slurp(folder_ + "/log/error_log"); }

// Asks with SIGTERM and polls up to 1000 times, 10 ms apart, about ten seconds; after that it
// kills the process and waits for it. Either way the child is reaped, and a second call does
// nothing.
void TCupsQueue::StopScheduler() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

// The scheduler has to be gone first, as it could otherwise still write into the folder while that
// is being removed.
TCupsQueue::~TCupsQueue() {
    StopScheduler();
    if (hadServer_)
        ::setenv("CUPS_SERVER", oldServer_.c_str(), 1);
    else if (!socket_.empty())
        ::unsetenv("CUPS_SERVER");
    // Selects the form of remove_all that reports errors here instead of throwing them from a
    // destructor. The links to the system's CUPS folders are removed as links; what they point to
    // stays.
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

}  // namespace halvex::test_support
