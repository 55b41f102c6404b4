// "Import Records" over the real connection to the stand-in, as a
// cataloguer loads a large export file: every record read from the file,
// checked by halvex-validate, sent with the load options' duplicate test and
// stored, the window's counters shown after each. Goals (release build):
// 10,000 records at 150 a second or more; the time per record of 50,000
// within a fifth of that of 1,000 (the goal of the 50,000 run is set from a
// run of 1,000 made first in the same process); and the program's resident
// memory under 250 MB after the 50,000 (reported as an error otherwise).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/import/export_file_reader.h"
#include "client/cat/import/oclc_import_form.h"
#include "client/cat/load_options.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/load_options_registry.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// Resident memory of this process in MB; 0 when it cannot be read.
long ResidentMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return 0;
}

// A valid ISBN-13 of its own for each number.
std::string Isbn(int n)
{
    const std::string number = std::to_string(n);
    std::string isbn = "97891" + std::string(7 - std::min<size_t>(7, number.size()), '0') + number;
    int sum = 0;
    for (size_t i = 0; i < 12; ++i) sum += (isbn[i] - '0') * (i % 2 ? 3 : 1);
    return isbn + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// A title the general validation rules accept, with its own 001 and ISBN.
std::string Title(int n)
{
    const std::string number = std::to_string(n);
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"001", "hxb" + std::string(7 - std::min<size_t>(7, number.size()), '0') + number});
    record.Fields.push_back({"008", "261217s2026    sw            000 0 swe d"});
    record.Fields.push_back({"020", server::DataField("  ", {{'a', Isbn(n)}})});
    record.Fields.push_back({"100", server::DataField("1 ", {{'a', "Lindqvist, Maja " + number}})});
    record.Fields.push_back({"245", server::DataField("10", {{'a', "Imported title number " + number}, {'c', "Maja Lindqvist"}})});
    record.Fields.push_back({"260", server::DataField("  ", {{'a', "Uppsala :"}, {'b', "Halvex,"}, {'c', "2026."}})});
    record.Fields.push_back({"650", server::DataField(" 0", {{'a', "Cataloging"}, {'x', "Data processing."}})});
    return server::BuildIso(record);
}

class TImportBench {
public:
    TImportBench()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        char pattern[] = "/tmp/halvex-import-bench-XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        RegisterExtendedServicesClasses();
        editor_test::RegisterLoopbackRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
        connection_ = editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret");
        if (!connection_ || !connection_->IsInitialized()) return;
        connection_->RequestParameters(pkGeneral, {});
        SetConnectionHandler(&handler_);
        handler_.SetCurrentConnection(connection_);
        TConnection* connection = connection_;
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        InstallLoadOptionsBuilder();
        TLoadOptionsRegistryInterface options;
        options.SetBibDuplicateTestsOverride(true);
        options.SetBibDuplicateTests("020{1}");
        TCatalogingRegistryInterface settings;
        settings.SetValidateAtSaveToDatabaseTime(true);
        settings.SetUseSpecificValidationRuleFiles(false);
        settings.SetOCLCImportCharacterSetByIndex("6");
    }
    ~TImportBench()
    {
        SetLoadOptionsBuilder(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
    }
    bool Ready() const { return connection_ && connection_->IsInitialized(); }
    // A file of records first to first + count - 1.
    std::string File(int first, int count)
    {
        const std::string file = dir_ + "/export-" + std::to_string(first) + ".dat";
        std::ofstream out(file, std::ios::binary);
        for (int i = first; i < first + count; ++i) out << Title(i);
        return file;
    }
    // Imports records first to first + count - 1 from a file of their own;
    // the records stored.
    int Import(int first, int count)
    {
        const std::string file = File(first, count);
        TCatalogingRegistryInterface settings;
        settings.SetOCLCImportExportFile(file);
        TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
        form->ResetImport();
        const auto started = std::chrono::steady_clock::now();
        form->StartBtnClick();
        elapsed_ = std::chrono::steady_clock::now() - started;
        const int stored = settings.GetOCLCImportSuccessCount();
        failed_ = settings.GetOCLCImportFailedValidationCount();
        errors_ = settings.GetOCLCImportDatabaseErrorsCount();
        form->StopBtnClick();
        ui::TComponent::Free(form);
        ui::pumpMessages();
        return stored;
    }
    std::chrono::duration<double, std::milli> Elapsed() const { return elapsed_; }
    int Failed() const { return failed_; }
    int Errors() const { return errors_; }

private:
    std::string dir_;
    std::unique_ptr<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::chrono::duration<double, std::milli> elapsed_{};
    int failed_ = 0;
    int errors_ = 0;
};

TImportBench& Bench()
{
    static TImportBench bench;
    return bench;
}

void ImportRecords(benchmark::State& state, int count, bool relative)
{
    TImportBench& bench = Bench();
    if (!bench.Ready()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    static int next = 0;
    if (relative) {
        // The same run of 1,000 as BM_Import1000Records: its time per record
        // with a fifth added is the goal for each record here.
        if (bench.Import(next, 1000) != 1000) state.SkipWithError("not every record of 1,000 was stored");
        next += 1000;
        bench::SetGoal(state, bench.Elapsed() / 1000 * 1.2, count);
    } else {
        bench::SetGoal(state, 1000ms / 150.0, count);
    }
    int stored = 0;
    for (auto _ : state) {
        stored = bench.Import(next, count);
        next += count;
        state.SetIterationTime(bench.Elapsed().count() / 1000);
    }
    state.counters["failed"] = bench.Failed();
    state.counters["errors"] = bench.Errors();
    state.counters["stored"] = stored;
    if (stored != count) state.SkipWithError("not every record was stored");
    const long resident = ResidentMB();
    state.counters["rss_mb"] = static_cast<double>(resident);
    if (relative && resident >= 250) state.SkipWithError("resident memory of 250 MB or more");
}

using TMs = std::chrono::duration<double, std::milli>;

// Where the time of one record goes, each step alone over 500 records (in
// ms a record): reading it from the file, halvex-validate, one counter
// written to the settings, a settings store opened for one read, and the whole import without and with the
// validator (the server's part, the window's and the settings' together).
void BM_ImportStepCosts(benchmark::State& state)
{
    TImportBench& bench = Bench();
    if (!bench.Ready()) {
        state.SkipWithError("no connection to the stand-in");
        return;
    }
    constexpr int kCount = 500;
    static int next = 900000;
    for (auto _ : state) {
        const std::string file = bench.File(next, kCount);
        TExportFileReader reader([](const char*) { return std::string(); });
        std::vector<TPartialPtr<TMARCRec>> records;
        auto started = std::chrono::steady_clock::now();
        for (int n = 0; n < kCount; ++n)
            records.push_back(
                std::move(reader.ReadRecord(file, reader.FindRecordPosition(file, n), kImportFormatMARC21).Record));
        state.counters["read_ms"] = TMs(std::chrono::steady_clock::now() - started).count() / kCount;

        TMARCValidationInterface* validator = TMARCValidationInterface::Instance(nullptr);
        started = std::chrono::steady_clock::now();
        int valid = 0;
        for (auto& record : records) valid += validator->ValidateRecord(*record);
        state.counters["validate_ms"] = TMs(std::chrono::steady_clock::now() - started).count() / kCount;
        if (valid != kCount) state.SkipWithError("the validator refused a record");

        started = std::chrono::steady_clock::now();
        for (int n = 0; n < kCount; ++n) TCatalogingRegistryInterface().SetOCLCImportSuccessWarningCount(n);
        state.counters["settings_write_ms"] = TMs(std::chrono::steady_clock::now() - started).count() / kCount;

        started = std::chrono::steady_clock::now();
        int on = 0;
        for (int n = 0; n < kCount; ++n) on += TLoadOptionsRegistryInterface().GetBibDuplicateTestsOverride();
        benchmark::DoNotOptimize(on);
        state.counters["settings_open_read_ms"] = TMs(std::chrono::steady_clock::now() - started).count() / kCount;

        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
        bench.Import(next + kCount, kCount);
        state.counters["import_unvalidated_ms"] = bench.Elapsed().count() / kCount;
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(true);
        bench.Import(next + 2 * kCount, kCount);
        state.counters["import_ms"] = bench.Elapsed().count() / kCount;
        next += 3 * kCount;
    }
}
BENCHMARK(BM_ImportStepCosts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Import1000Records(benchmark::State& state) { ImportRecords(state, 1000, false); }
void BM_Import10000Records(benchmark::State& state) { ImportRecords(state, 10000, false); }
void BM_Import50000RecordsAsFastEachAs1000(benchmark::State& state) { ImportRecords(state, 50000, true); }
BENCHMARK(BM_Import1000Records)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Import10000Records)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Import50000RecordsAsFastEachAs1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace halvex
