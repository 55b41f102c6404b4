/*
 * Helpers that turn ids, amounts and message keys into the texts and records the voucher windows
 * show. They keep no state of their own: each lookup goes through the connection the caller
 * passes, and each amount through the shared currency controller. A value that is not found comes
 * back as an empty text, false or nullptr, so callers test the result. FetchVendorRecord differs
 * in that it runs a search and tells the user about a failure itself.
 */
#include "client/acqz/vouchers/voucher_support.h"

#include <memory>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"
#include "components/currency_controller.h"
#include "platform/ui/dialogs.h"
#include "utilities/algorithms.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex::voucher_ui {

std::string OldText(const char* key, const char* english)
{
    // An answer equal to the key counts as no entry, like an empty one, so a raw key never reaches
    // the user.
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), key);
    return text.empty() || text == key ? english : text;
}

void Information(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }
void Error(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

// The integer carries four implied decimals: 12.5 becomes 125000.
int64_t Fixed(const TDecimalAmount& amount) { return amount.Rescaled(4).Digits; }

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A blank text has to leave here, since npos is no valid start for substr. Past this point the
    // last non-blank is sure to exist: two blanks, "ab" and a blank give first 2 and length 3 - 2
    // + 1 = 2.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Money(const std::string& code, const TDecimalAmount& amount)
{
    // Without an installed controller the amount still shows, as a plain number with two decimals
    // and no currency.
    if (TCurrencyController* controller = GetSharedCurrencyController())
        return Trimmed(controller->FormatAmount(Trimmed(code), Fixed(amount)));
    return amount.Rescaled(2).ToString();
}

TPartialPtr<TVendorRecord> FetchVendorRecord(TConnection& connection, int32_t vendorId, const std::string& notFound)
{
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kVendorDatabase, 1,
                                                            kUseLocalNumber, std::to_string(vendorId));
        // Both requests must ask for GRS-1 before Execute runs, because the result is used as a
        // parsed vendor record below.
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        if (search->Failed()) {
            search->ShowErrors();
            return nullptr;
        }
        // Records count from 1. A result that reports hits but yields no record is treated as not
        // found too.
        if (search->GetResultCount() < 1 || !search->FindRecord(1)) {
            Error(notFound);
            return nullptr;
        }
        // The type is checked while the search still holds the record; this is what makes the
        // static_cast after the extraction valid.
        if (!dynamic_cast<TVendorRecord*>(search->FindRecord(1))) {
            Error("Incorrect vendor format.");
            return nullptr;
        }
        // Extraction takes the record out of the search, so it can outlive the local search
        // object. The release passes that ownership on to the returned pointer without a second
        // owner.
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        return TPartialPtr<TVendorRecord>(static_cast<TVendorRecord*>(record.release()));
    } catch (const Exception& e) {
        // Only exceptions derived from Exception become a message and a nullptr result; other
        // types pass on to the caller.
        Error("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
    }
    return nullptr;
}

bool FindVendor(TConnection& connection, int32_t vendorId, std::string& name, int32_t& institution)
{
    TVendorMatch match(vendorId);
    const IVendorPtr vendor = FirstMatch<IVendor>(TVendorManagerFactory::GetManager(&connection)->GetVendors(), match);
    // Without a match both output arguments keep the values the caller gave them.
    if (!vendor) return false;
    name = vendor->GetName();
    institution = vendor->GetInstitutionId();
    return true;
}

int32_t StatusType(TConnection& connection, int32_t statusId)
{
    const int32_t institution = connection.GetCirculationParameters().GetInstitution();
    // The status list is a temporary built for each call, so code that needs many statuses pays
    // for a new list every time. The type is copied out before the list goes.
    return TAcqzStatuses(&connection, institution, kVoucherStatuses).FindStatus(statusId).StatusType;
}

std::string StatusName(TConnection& connection, int32_t statusId)
{
    const int32_t institution = connection.GetCirculationParameters().GetInstitution();
    return TAcqzStatuses(&connection, institution, kVoucherStatuses).FindStatus(statusId).Name;
}

bool ReadRepeatChoice(TConnection* connection)
{
    // The choice is kept per connection name and location, and StoreRepeatChoice must build its
    // options from the same pair to be read back here. Any stored value other than 1 reads as
    // false.
    if (!connection) return false;
    TAcqzSaveOptions options(connection->GetName(), connection->GetCirculationParameters().GetLocation());
    return options.GetPaymentSaveOption() == 1;
}

void StoreRepeatChoice(TConnection* connection, bool repeat)
{
    if (!connection) return;
    TAcqzSaveOptions options(connection->GetName(), connection->GetCirculationParameters().GetLocation());
    options.SetPaymentSaveOption(repeat ? 1 : 0);
}

bool UsesSAPCodes(TConnection& connection, int32_t institution)
{
    return connection.GetAcquisitionsParameters().GetMappedValue10058(institution) == 1;
}

std::string SAPCodeText(TConnection& connection, int32_t institution, int32_t sapId, const char* separator)
{
    // An id of -1 means no code is set, so the institution's codes are not fetched.
    if (sapId == -1) return "";
    const IListPtr codes = TAcqSAPManagerFactory::GetManager(&connection)->GetInstitutionSAPCodes(institution);
    // A null list acts like an empty one, and items that do not offer IAcqSAP are passed over. The
    // first code with the id wins: code "40", separator " " and description "Books" give "40
    // Books".
    for (int i = 0; codes && i < codes->Count(); ++i)
        if (const auto code = Supports<IAcqSAP>(codes->GetItem(i)); code && code->GetId() == sapId)
            return code->GetCode() + separator + code->GetDescription();
    return "";
}

}  // namespace halvex::voucher_ui
