// Reading and writing a large record file (the shared ISO 2709 records
// repeated to about 50 MB), beside yaz-marcdump on the same file in the same
// run: "-n" (parse only) against our parse, "-o marc" (parse and write)
// against our parse and write. In the instruction-count mode
// (utilities/testing/instruction_count.h) each runs once, yaz-marcdump under
// callgrind of its own.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/block_pool.h"
#include "utilities/testing/instruction_count.h"

extern char** environ;

// The heap a record holds: every allocation of the program is counted while
// counting is on (one thread only).
namespace {
bool gCounting = false;
std::int64_t gHeld = 0;
std::int64_t gPeak = 0;
std::int64_t gAllocations = 0;

void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (gCounting) {
        ++gAllocations;
        gHeld += static_cast<std::int64_t>(malloc_usable_size(p));
        if (gHeld > gPeak) gPeak = gHeld;
    }
    return p;
}

void Release(void* p) noexcept {
    if (p && gCounting) gHeld -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace halvex {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTargetSize = 50u << 20;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The large file, made once per run in a temporary folder and removed at exit.
struct TBenchFile {
    TBenchFile() {
        // Whole records only: a file may end in bytes after its last record.
        std::string records;
        for (const char* name : {"sample-utf8-142.mrc", "zebra-sample-marc.mrc", "microlif.001", "specials.001"}) {
            const std::string bytes = ReadAll(std::string(HALVEX_SHARED_DATA) + "/marc/" + name);
            for (std::size_t i = 0; i + 24 <= bytes.size();) {
                const std::size_t length = std::strtoul(bytes.substr(i, 5).c_str(), nullptr, 10);
                if (length < 24 || i + length > bytes.size()) break;
                records.append(bytes, i, length);
                ++perCopy;
                i += length;
            }
        }
        dir = fs::temp_directory_path() / ("halvex-iso2709-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        path = (dir / "large.mrc").string();
        std::ofstream out(path, std::ios::binary);
        while (size < kTargetSize && !records.empty()) {
            out << records;
            size += records.size();
            count += perCopy;
        }
    }
    ~TBenchFile() { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
    std::size_t size = 0;
    std::size_t count = 0;
    std::size_t perCopy = 0;
};

const TBenchFile& BenchFile() {
    static TBenchFile file;
    return file;
}

// Calls f(record text) for every record of the file, read in large blocks
// into one buffer (as yaz-marcdump reads), without the whole file in memory.
template <class F>
void ForEachRecord(const std::string& path, F f) {
    constexpr std::size_t kBlock = 1u << 20;
    static std::vector<char> buffer(kBlock + 100000);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    std::size_t have = 0;
    for (bool end = false; !end;) {
        const ssize_t n = ::read(fd, buffer.data() + have, kBlock);
        if (n < 0 && errno == EINTR) continue;
        end = n <= 0;
        if (n > 0) have += static_cast<std::size_t>(n);
        std::size_t pos = 0;
        while (pos + 5 <= have) {
            std::size_t length = 0;
            for (std::size_t i = pos; i < pos + 5; ++i) length = length * 10 + static_cast<std::size_t>(buffer[i] - '0');
            if (length < 5) length = have - pos;  // not a record: give the rest to the reader
            if (pos + length > have) break;
            f(std::string_view(buffer.data() + pos, length));
            pos += length;
        }
        if (end && pos < have && pos + 5 > have) pos = have;
        std::memmove(buffer.data(), buffer.data() + pos, have - pos);
        have -= pos;
    }
    ::close(fd);
}

void SetRates(benchmark::State& state) {
    const TBenchFile& file = BenchFile();
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(file.count), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

// Reads the file and every record in it into a record object, one at a time.
void BM_Iso2709Parse(benchmark::State& state) {
    const TBenchFile& file = BenchFile();
    {
        bench::TCountedLoop counted("BM_Iso2709Parse");
        for (auto _ : state) {
            std::size_t tags = 0;
            ForEachRecord(file.path, [&](std::string_view text) {
                auto record = MakePartial<TMARCRec>();
                ParseRecord(*record, text);
                tags += static_cast<std::size_t>(record->GetTagCount());
            });
            benchmark::DoNotOptimize(tags);
        }
    }
    SetRates(state);
    if (bench::CountingInstructions()) return;
    // Untimed: the most heap one record takes while it is read and held
    // (the record text itself not counted), on average and at most; and the
    // same once its tags are made.
    // The block pool is off meanwhile, so that every object is a heap block.
    std::int64_t sum = 0, most = 0, records = 0, sumWithTags = 0;
    SetBlockPooling(false);
    gAllocations = 0;
    gCounting = true;
    ForEachRecord(file.path, [&](std::string_view text) {
        const std::int64_t before = gHeld;
        gPeak = gHeld;
        {
            auto record = MakePartial<TMARCRec>();
            ParseRecord(*record, text);
        }
        sum += gPeak - before;
        most = std::max(most, gPeak - before);
        ++records;
    });
    const std::int64_t allocations = gAllocations;
    ForEachRecord(file.path, [&](std::string_view text) {
        const std::int64_t before = gHeld;
        gPeak = gHeld;
        {
            auto record = MakePartial<TMARCRec>();
            ParseRecord(*record, text);
            record->GetTag(0);
        }
        sumWithTags += gPeak - before;
    });
    gAllocations = allocations;
    gCounting = false;
    SetBlockPooling(true);
    state.counters["peak B/record, tags made"] =
        benchmark::Counter(records ? static_cast<double>(sumWithTags) / static_cast<double>(records) : 0);
    state.counters["peak B/record"] = benchmark::Counter(records ? static_cast<double>(sum) / static_cast<double>(records) : 0);
    state.counters["allocs/record"] =
        benchmark::Counter(records ? static_cast<double>(gAllocations) / static_cast<double>(records) : 0);
    state.counters["max B/record"] = benchmark::Counter(static_cast<double>(most));
    state.counters["text B/record"] = benchmark::Counter(static_cast<double>(file.size) / static_cast<double>(file.count));
}
BENCHMARK(BM_Iso2709Parse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Apply(bench::FixedInCountMode<1>);

// Reads every record and writes it to a new file, in large blocks as
// yaz-marcdump's standard output does (a file stream writes a record of a
// kilobyte or more with a system call of its own).
void BM_Iso2709ParseAndWrite(benchmark::State& state) {
    const TBenchFile& file = BenchFile();
    const std::string outPath = (file.dir / "written.mrc").string();
    constexpr std::size_t kBlock = 1u << 20;
    std::string block;
    block.reserve(kBlock + 100000);
    bench::TCountedLoop counted("BM_Iso2709ParseAndWrite");
    for (auto _ : state) {
        std::ofstream out(outPath, std::ios::binary);
        ForEachRecord(file.path, [&](std::string_view text) {
            auto record = MakePartial<TMARCRec>();
            ParseRecord(*record, text);
            block += BuildRecordText(*record, false);
            if (block.size() >= kBlock) {
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
                block.clear();
            }
        });
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        block.clear();
    }
    SetRates(state);
}
BENCHMARK(BM_Iso2709ParseAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Apply(bench::FixedInCountMode<1>);

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// Runs the program with its output to a file (standard error dropped).
bool RunToFile(const std::string& program, std::vector<std::string> args, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunYaz(benchmark::State& state, const char* name, const std::vector<std::string>& options) {
    std::string yaz = FindProgram("yaz-marcdump");
    if (yaz.empty()) {
        state.SkipWithError("yaz-marcdump is not installed");
        return;
    }
    const TBenchFile& file = BenchFile();
    const std::string outPath = (file.dir / "yaz.out").string();
    std::vector<std::string> args = options;
    args.push_back(file.path);
    if (bench::CountingInstructions()) {
        // Its own callgrind, counting the whole program (its start is a
        // thousandth of the reading).
        args.insert(args.begin(), {"--tool=callgrind",
                                   "--callgrind-out-file=" + bench::InstructionCountFolder() + "/yaz." + name, yaz});
        yaz = FindProgram("valgrind");
        if (yaz.empty()) {
            state.SkipWithError("valgrind is not installed");
            return;
        }
    }
    for (auto _ : state) {
        if (!RunToFile(yaz, args, outPath)) {
            state.SkipWithError("yaz-marcdump failed");
            return;
        }
    }
    SetRates(state);
}

void BM_YazMarcdumpParse(benchmark::State& state) { RunYaz(state, "BM_YazMarcdumpParse", {"-n"}); }
BENCHMARK(BM_YazMarcdumpParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Apply(bench::FixedInCountMode<1>);

void BM_YazMarcdumpParseAndWrite(benchmark::State& state) {
    RunYaz(state, "BM_YazMarcdumpParseAndWrite", {"-o", "marc"});
}
BENCHMARK(BM_YazMarcdumpParseAndWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Apply(bench::FixedInCountMode<1>);

}  // namespace
}  // namespace halvex
