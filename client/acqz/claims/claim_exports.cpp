/*
 * Gathers the vendor records that a list of claims refers to and passes claims and vendors
 * together to the record output as letters. The completeness check drives the loading: it walks
 * the claims, starts a search for each vendor id not yet loaded, and the search callback adds the
 * record found. The searches own those records and the vendor list only borrows them, so both are
 * emptied and refilled together. Sending therefore runs the check before it looks up an address,
 * and it sets the window for the letter count before any output starts.
 */
#include "client/acqz/claims/claim_exports.h"


#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/output/pse_module.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"

namespace halvex {

namespace {

constexpr int kUseVendorId = 12;

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

TExportClaimRecords::TExportClaimRecords(std::vector<std::unique_ptr<TObject>> claims, TConnection* connection)
    : TExportRecordList(std::move(claims), connection)
{
}

TExportClaimRecords::~TExportClaimRecords() = default;

std::string TExportClaimRecords::GetFormatName() const { return GetPSEText("PSEClaimRecordsFormat"); }

bool TExportClaimRecords::IsComplete()
{
    const bool complete = TExportRecordList::IsComplete();
    // Vendors are loaded only once the base list is complete. A vendor that cannot be found does
    // not change the answer, so true does not promise a record for every claim.
    if (complete) LoadVendors();
    return complete;
}

TVendorRecord* TExportClaimRecords::FindVendor(int32_t vendorId) const
{
    if (!loaded_) return nullptr;
    for (TVendorRecord* vendor : vendors_)
        if (vendor->GetVendorId() == vendorId) return vendor;
    return nullptr;
}

IVendorRecord* TExportClaimRecords::FindClaimVendor(int32_t vendorId) const { return FindVendor(vendorId); }

void TExportClaimRecords::ReportLettersGenerated(int count)
{
    if (target_) {
        target_->SetLettersGenerated(count);
        return;
    }
    ErrorBox("Unable to execute transmission: parent form has been closed. Please try to transmit again.");
}

void TExportClaimRecords::LoadVendors()
{
    // The borrowed pointers go before the searches that own the records. The flag is set before
    // the loop because FindVendor answers nullptr while it is false; claims of vendors 5, 2, 5, 5,
    // 2 would then start five searches instead of two.
    vendors_.clear();
    searches_.clear();
    loaded_ = true;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const int32_t vendorId = VendorIdOf(GetRecord(i));
        // This sees only vendors already added, so skipping repeats relies on one search having
        // called back before the next claim is examined.
        if (!FindVendor(vendorId)) FetchVendor(vendorId);
    }
}

void TExportClaimRecords::FetchVendor(int32_t vendorId)
{
    TConnection* connection = GetConnection();
    // Without a connection the vendor list stays empty, and later lookups give nullptr.
    if (!connection) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                        kUseVendorId, std::to_string(vendorId));
    // In Z39.50 records can arrive with the search response or through a later present, and each
    // request names its own syntax, so both ask for GRS-1.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->SetQueryText(search->GetSearchRequest().GetQuery().GetText());
    // The plain pointer is taken before the move empties the owner. The search is stored before it
    // runs because the callback looks for it in that list.
    TAPISearch* running = search.get();
    searches_.push_back(std::move(search));
    running->ExecuteAndNotify([this](TObject*, TObject*, TAPISearch* done) { VendorFetched(done); }, nullptr);
}

void TExportClaimRecords::VendorFetched(TAPISearch* search)
{
    // Comes before every early return, so a failed or empty search also leaves the data set idle.
    SetState(dsIdle);
    if (!search || search->Failed()) return;
    if (search->GetResultCount() < 1) {
        // Nothing to keep it for.
        for (auto it = searches_.begin(); it != searches_.end(); ++it)
            if (it->get() == search) {
                (void)it->release();
                // The slot has already given up its pointer, so erasing it does not destroy a
                // search that is still calling back. The erase invalidates the iterator, hence the
                // break.
                searches_.erase(it);
                search->Release();
                break;
            }
        return;
    }
    // Records count from 1 and only the first is used. The search stays in the list because it
    // owns this record.
    if (auto* vendor = dynamic_cast<TVendorRecord*>(search->FindRecord(1)))
        vendors_.push_back(vendor);
    else
        ErrorBox("Incorrect vendor format.");
}

int32_t TExportAcqClaimRecords::VendorIdOf(TObject* claim) const
{
    auto* acqClaim = dynamic_cast<TAcqzClaimRecord*>(claim);
    // A claim of another record class yields -1 as its vendor id.
    return acqClaim ? acqClaim->GetVendorId() : -1;
}

int32_t TExportSerialClaimRecords::VendorIdOf(TObject* claim) const
{
    auto* serialClaim = dynamic_cast<TSerialClaimRecord*>(claim);
    return serialClaim ? serialClaim->GetVendorId() : -1;
}

std::string ClaimLetterAddress(const TExportClaimRecords& data, int32_t vendorId)
{
    TVendorRecord* vendor = data.FindVendor(vendorId);
    if (!vendor) return {};
    const IVendorAddress* found = vendor->FindAddressOfType(3);
    // The default address is tried only when no claim address exists. A claim address with an
    // empty e-mail field still wins and gives an empty result.
    if (!found) found = vendor->FindAddressOfType(6);
    auto* typed = dynamic_cast<const TVendorAddress*>(found);
    return typed ? typed->GetEmail() : std::string();
}

void SendClaimLetters(const std::shared_ptr<TExportClaimRecords>& data, int32_t vendorId, int32_t transmitMethod,
                      IClaimLetterCountTarget* target)
{
    data->SetLetterCountTarget(target);
    // Called for its effect: it loads the vendors, without which the address lookup below would
    // find none.
    data->IsComplete();
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (transmitMethod == 1) {
        const std::string address = ClaimLetterAddress(*data, vendorId);
        if (output) output->EmailTo(data, address);
    } else if (output) {
        output->Print(data, false);
    }
    // The data set is shared and may outlive the window, so it must not keep the pointer. A count
    // reported after this shows the error box instead.
    data->SetLetterCountTarget(nullptr);
}

}  // namespace halvex
