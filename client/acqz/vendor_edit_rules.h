#pragma once
// What the vendor editor decides without its controls: the checks of a save
// in their order, the buttons of each record state and the caption.

#include <cstdint>
#include <string>

#include "client/protocol/management/record_manager.h"

namespace halvex {

class TVendorRecord;

// The editor's pages in tab order.
enum class TVendorPage { ContactInfo, AcquisitionsInfo, EDIFACT, Notes, CustomerAccount, RenewalReminders, Qel };

// The EDIFACT page as the user left it: -1 for no transmit method or agency.
struct TTypedEdifact {
    int32_t VendorType = 0;
    std::string SAN;
    std::string FTPAddress;
    int TransmitMethod = -1;
    int Agency = -1;
};

// The first check a save fails: the message's name (empty: none), the page
// to show and, for an account, its index and its "EDIFACT" sub-page.
struct TVendorSaveCheck {
    std::string Message;
    TVendorPage Page = TVendorPage::ContactInfo;
    int Account = -1;
    bool Passed() const { return Message.empty(); }
};

// In order: the primary name ("VendorNameNeeded"); for an EDIFACT vendor the
// page ("EDIFACTVendor"), at least one customer account
// ("EDIFACTNoAccounts") and each account's login and addresses
// ("EDIFACTVendor" on that account); for a contract vendor as the record
// holds it before the pages are stored, at least one account
// ("NoCustomerAccounts").
TVendorSaveCheck CheckVendorSave(TVendorRecord& vendor, const std::string& primaryName, const TTypedEdifact& edifact);

struct TVendorButtons {
    bool Save = false;
    bool Edit = false;
    bool Delete = false;
    // The button in front: Edit in view, Save while editing.
    bool EditInFront = false;
    bool SaveInFront = false;
    bool operator==(const TVendorButtons&) const = default;
};

// The buttons of a record state. A vendor of another institution than the
// connection's is only viewed: all three off while it is open.
TVendorButtons VendorButtons(TRecordStateKind state, bool ownInstitution);
// "Copy" shows in view only, and in a consortium only for another
// institution's vendor.
bool IsCopyVisible(bool editable, bool consortium, bool ownInstitution);

struct TVendorCaptions {
    std::string View = "View Vendor - ID";
    std::string New = "Create New Vendor";
    std::string Edit = "Edit Vendor - ID";
};
// "View Vendor - ID 3 - HCO", "Create New Vendor" for an editable vendor
// of id -1, "Edit Vendor - ID 3 - HCO"; then " - " and the connection's name
// when there is a connection.
std::string VendorCaption(const TVendorCaptions& texts, bool editable, int32_t vendorId,
                          const std::string& institutionSymbol, const std::string* connectionName);

}  // namespace halvex
