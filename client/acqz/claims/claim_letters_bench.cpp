// 500 acquisitions claims of 50 vendors (ten claims each, two entries a
// claim) written as claim letters into a file, as the claims window's Save
// does. Goal: under 200 ms in a release build, so that a day's claim run is
// saved without a wait (a sanitizer build is several times slower).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/output/letters/claim_letters.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/formatters/file_formatter.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/bench_goal.h"

namespace halvex {
namespace {

using namespace std::chrono_literals;

// The claims with their vendors at hand, as a completed data set has them.
class TBenchClaims : public TExportRecordList, public IClaimLetterData, public IClaimLetterCountReceiver {
public:
    // The null connection is enough because vendors come from the map. The map is held by
    // reference and must outlive this object.
    TBenchClaims(std::vector<std::unique_ptr<TObject>> claims, std::map<int32_t, TPartialPtr<TVendorRecord>>& vendors)
        : TExportRecordList(std::move(claims), nullptr), vendors_(vendors)
    {
    }
    IVendorRecord* FindClaimVendor(int32_t vendorId) const override
    {
        const auto found = vendors_.find(vendorId);
        // The pointer is borrowed from the map; an id without an entry gives nullptr, as a vendor
        // that was not loaded does in the real data set.
        return found == vendors_.end() ? nullptr : found->second.get();
    }
    IClaimLetterCountReceiver* GetLetterCountReceiver() const override
    {
        // The interface asks through a const method but the receiver stores the count. The cast is
        // valid because the benchmark's object is not itself const.
        return const_cast<TBenchClaims*>(this);
    }
    bool HoldsSerialClaims() const override { return false; }
    // Each run replaces the count, so after the loop it holds the letters of the last run alone.
    void SetLettersGenerated(int count) override { Letters = count; }
    int Letters = 0;

private:
    std::map<int32_t, TPartialPtr<TVendorRecord>>& vendors_;
};

std::vector<std::unique_ptr<TObject>> BenchClaims()
{
    std::vector<std::unique_ptr<TObject>> claims;
    for (int i = 0; i < 500; ++i) {
        auto claim = std::make_unique<TAcqzClaimRecord>();
        claim->SetClaimId(10000 + i);
        // Integer division puts ten neighbouring claims on one vendor: claims 0 to 9 get 100,
        // claims 490 to 499 get 149. These ids must match the vendors the benchmark creates.
        acq_grs1::WriteInteger(claim->GetRoot(), 11, 100 + i / 10);
        claim->SetOrderId(5000 + i);
        acq_grs1::WriteText(claim->GetRoot(), 18, "AB/" + std::to_string(5000 + i));
        acq_grs1::WriteText(claim->GetRoot(), 29, "ENG");
        acq_grs1::WriteInteger(claim->GetRoot(), 30, 0);
        for (int e = 0; e < 2; ++e) {
            auto entries = claim->GetClaimInformation();
            entries->Append();
            // Fetched after Append on every pass, so that the fields below go into the entry just
            // added.
            TXarTaggedElement* element = entries->GetCurrent()->GetElement();
            // Claim and entry number make each title distinct, such as "Claimed title 7.1" for the
            // second entry of claim 7.
            acq_grs1::WriteText(element, 12, "Claimed title " + std::to_string(i) + "." + std::to_string(e));
            acq_grs1::WriteText(element, 13, "An Author");
            acq_grs1::WriteInteger(element, 17, 1);
            acq_grs1::WriteInteger(element, 8, e + 1);
        }
        claims.push_back(std::move(claim));
    }
    return claims;
}

void BM_ClaimLettersOfFiftyVendorsIntoAFile(benchmark::State& state)
{
    bench::SetGoal(state, 200ms);
    ui::testing::StartApplication();
    RegisterVendorRecordClasses();
    RegisterClaimRecordClasses();
    std::map<int32_t, TPartialPtr<TVendorRecord>> vendors;
    // Ids 100 to 149, one for each group of ten claims.
    for (int32_t id = 100; id < 150; ++id) {
        auto vendor = MakePartial<TVendorRecord>();
        vendor->SetVendorId(id);
        vendor->SetName("Vendor " + std::to_string(id));
        auto addresses = vendor->GetAddresses();
        addresses->Append();
        // Kind 3 is the claim address, the kind the e-mail lookup for claim letters tries first.
        addresses->GetCurrentAddress()->SetAddressType(3);
        addresses->GetCurrentAddress()->SetAddressLine1("3 Claims Lane");
        vendors.emplace(id, std::move(vendor));
    }
    // Built once outside the timed loop, so the figure covers writing the letters and not making
    // the claims. The map is declared earlier and is thus destroyed later than the data set that
    // refers to it.
    TBenchClaims data(BenchClaims(), vendors);
    const std::string file = (std::filesystem::temp_directory_path() / "halvex-claim-letters-bench.txt").string();
    for (auto _ : state) {
        TAcqzClaimGenerator generator;
        generator.SetDataSet(&data);
        // Overwriting keeps the file the same size in every run; appending would make it grow with
        // the number of iterations.
        generator.SetFormatter(std::make_shared<TFileFormatter>(file, TWriteMode::wmOverwrite));
        generator.Generate();
    }
    // Guards the timing: 500 claims with ten to a vendor must give 50 letters, and any other count
    // turns the result into an error.
    if (data.Letters != 50) state.SkipWithError("not one letter a vendor");
    std::remove(file.c_str());
}
BENCHMARK(BM_ClaimLettersOfFiftyVendorsIntoAFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex
