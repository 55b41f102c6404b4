// Out of the header: some hundred test files read it, and each unity file
// compiled these again.
#include "server/server_test_support.h"

namespace halvex::server::testing {

TTempDir::TTempDir()
{
    // mkdtemp writes the chosen name over the XXXXXX of this very string, so it must be a writable
    // copy and is read back after the call. When no folder can be made, path_ stays empty.
    std::string pattern = (fs::temp_directory_path() / "halvex-server-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

TTempDir::~TTempDir()
{
    // A destructor must not throw, so a folder that can't be removed is left behind without a
    // word.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

TProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs, const std::string& inputFile,
                          const std::vector<std::string>& extraEnvironment)
{
    // The list borrows its pointers from environ and from the caller's strings, which both outlive
    // the spawn. The closing null ends it, as the spawn call expects.
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e) environment.push_back(*e);
    for (const std::string& e : extraEnvironment) environment.push_back(const_cast<char*>(e.c_str()));
    environment.push_back(nullptr);
    // The output file goes away with this folder on return, so the text has to be read into the
    // result before that.
    TTempDir dir;
    const std::string outFile = (dir.Path() / "out.txt").string();
    TProcessResult result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in this order in the child. The duplication has to follow the opening of
    // stdout, or stderr would still go to the parent's stdout; sharing one descriptor also keeps
    // the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // A program that can't be started gives the untouched result: ExitCode -1 and an empty Output,
    // with no child to wait for.
    if (rc != 0) return result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool exited = false;
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG returns 0 while the child runs, so the loop sees an exit at most about 10 ms
        // late.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exited) {
        kill(pid, SIGKILL);
        // The blocking wait collects the killed child, so no zombie stays.
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        // A child ended by a signal of its own comes to neither branch's exit code and keeps -1,
        // like one killed here.
        result.ExitCode = WEXITSTATUS(status);
    }
    // The output is read after a kill too, so a hanging program still shows how far it came.
    std::ifstream in(outFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.Output = text.str();
    return result;
}

TProcessResult RunYazClient(const std::string& commands, int timeoutMs,
                            const std::vector<std::string>& extraEnvironment)
{
    TTempDir dir;
    const std::string file = (dir.Path() / "commands.txt").string();
    // The unnamed stream closes at the end of this statement, so the commands are on disk before
    // the client starts. The newline closes an unfinished last command, and quit ends the client.
    std::ofstream(file) << commands << "\nquit\n";
    return RunProcess({"yaz-client", "-f", file}, timeoutMs, "/dev/null", extraEnvironment);
}

std::string SharedMarc(const std::string& name) { return std::string(HALVEX_SHARED_DATA) + "/marc/" + name; }

void FillCatalogue(TCatalogue& catalogue)
{
    for (const char* file : {"sample-utf8-142.mrc", "zebra-sample-marc.mrc", "microlif.001", "specials.001"})
        catalogue.LoadFile(SharedMarc(file));
    // The copies come after the records are loaded, since they are copies of these titles.
    catalogue.AddDemoCopies();
    catalogue.SetUser({"alice", test_passwords::kAlice, false, "librarian"});
    catalogue.SetUser({"carol", test_passwords::kCarol, true, "librarian"});
    catalogue.SetUser({"bob", test_passwords::kBob, false, "clerk"});
    catalogue.SetUser({"tess", test_passwords::kTess, false, "cashier"});
    catalogue.SetUser({"iris", test_passwords::kIris, false, "issn"});
}

fs::path DemoCatalogueFile(bool generated)
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    struct stat info {};
    if (error || stat(program.c_str(), &info) != 0) return {};
    // The two kinds have different prefixes, so the tidying below for one kind leaves the other
    // kind's file alone.
    const std::string prefix = program.filename().string() + (generated ? ".generated-" : ".catalogue-");
    const fs::path file = program.parent_path() / (prefix + std::to_string(info.st_mtim.tv_sec) + "-" +
                                                   std::to_string(info.st_size) + ".db");
    if (fs::is_regular_file(file, error)) return file;
    // Another run of the program may be writing its own copy: each writes a
    // file of its own and renames it into place.
    const fs::path temporary = file.string() + "." + std::to_string(getpid());
    try {
        TCatalogue catalogue(temporary.string());
        if (generated) catalogue.LoadRecords(GeneratedRecords());
        FillCatalogue(catalogue);
        // Only the main database file is renamed and later copied, so what still stands in the
        // write-ahead log has to be moved into it first.
        catalogue.WithDatabase(
            [](sqlite3* db) { sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr); });
    } catch (const std::exception&) {
        fs::remove(temporary, error);
        return {};
    }
    // The catalogue is closed by now. Side files bear the temporary's name and would not follow
    // the rename.
    for (const char* side : {"-wal", "-shm"}) fs::remove(temporary.string() + side, error);
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return {};
    }
    // The files of earlier builds of this program.
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // Temporaries of other running programs end in a process number, not in .db, and so are
        // spared.
        if (name.rfind(prefix, 0) == 0 && name.ends_with(".db") && entry.path() != file) fs::remove(entry.path(), error);
    }
    return file;
}

TTestServer::TTestServer(TServerOptions options, bool withParameters, bool generated)
{
    const fs::path database = dir_.Path() / "catalogue.db";
    const fs::path filled = DemoCatalogueFile(generated);
    std::error_code error;
    // Every server works on its own copy, so the updates of one test program don't reach the kept
    // file.
    const bool copied = !filled.empty() && fs::copy_file(filled, database, error);
    catalogue_ = std::make_unique<TCatalogue>(database.string());
    if (!copied) {
        if (generated) catalogue_->LoadRecords(GeneratedRecords());
        FillCatalogue(*catalogue_);
    }
    canned_.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/canned-replies.txt");
    if (withParameters) parameters_.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");
    // Port 0 lets the system choose a free port, whatever the caller's options said; Port() tells
    // which.
    options.Port = 0;
    server_ = std::make_unique<THalvexServer>(*catalogue_, withParameters ? &parameters_ : nullptr, options, &canned_);
    // Set before Start, so the first lines are caught too. The lock is needed because the server
    // logs from its own threads while a test reads.
    server_->OnLog = [this](const std::string& line) {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    };
    server_->Start();
}

// Stop has to come before the members go: the log and its mutex are declared after server_ and so
// are destroyed before it, while OnLog still uses them.
TTestServer::~TTestServer() { server_->Stop(); }

std::vector<std::string> TTestServer::Log()
{
    std::lock_guard lock(logMutex_);
    return log_;
}

std::string TTestServer::OpenCommand(const std::string& scheme) const
{
    return "open " + scheme + ":127.0.0.1:" + std::to_string(Port());
}

TTestClient::TTestClient(int port, int timeoutMs, std::shared_ptr<IIOHandler> handler)
{
    tcp_.SetIOHandler(std::move(handler));
    tcp_.SetHost("127.0.0.1");
    tcp_.SetPort(port);
    tcp_.SetReadTimeout(timeoutMs);
    tcp_.SetConnectTimeout(timeoutMs);
    tcp_.Connect();
}

TBERValue TTestClient::Receive()
{
    for (;;) {
        int64_t total = 0;
        // A read may bring part of a PDU or more than one. With 70 octets buffered and a first PDU
        // of 50, those 50 are decoded and the other 20 wait for the next call.
        if (!buffer_.empty() && BERElementComplete(buffer_, total)) {
            const std::string octets = buffer_.substr(0, static_cast<size_t>(total));
            buffer_.erase(0, static_cast<size_t>(total));
            return DecodePDU(octets);
        }
        if (tcp_.ReadFromStack(true) == 0) throw Exception("no reply in time");
        buffer_ += tcp_.ExtractInputBuffer();
    }
}

bool TTestClient::WaitForClose()
{
    try {
        for (;;) {
            // A read of 0 is the time-out, while a closed connection raises. Replies that still
            // arrive are thrown away, so a test must Receive what it wants first.
            if (tcp_.ReadFromStack(true) == 0) return false;
            tcp_.ExtractInputBuffer();
        }
    } catch (const Exception&) {
        return true;
    }
}

}  // namespace halvex::server::testing
