/*
 * Decides what the vendor editor may do from values handed in, so it can run without the form.
 * CheckVendorSave stops at the first failing rule and returns its message, page and account, while
 * a result with an empty message lets the save go on. The other functions derive button states,
 * Copy's visibility and the caption purely from their arguments.
 */
#include "client/acqz/vendor_edit_rules.h"

#include "client/acqz/customer_account_rules.h"
#include "client/acqz/shared/vendor_record.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// The message must not be empty, since Passed() takes an empty one as success. An account of -1
// means the failure concerns no single account.
TVendorSaveCheck Fails(const char* message, TVendorPage page, int account = -1)
{
    TVendorSaveCheck check;
    check.Message = message;
    check.Page = page;
    check.Account = account;
    return check;
}

}  // namespace

TVendorSaveCheck CheckVendorSave(TVendorRecord& vendor, const std::string& primaryName, const TTypedEdifact& edifact)
{
    if (TStringWizard::TrimSpaces(primaryName).empty()) return Fails("VendorNameNeeded", TVendorPage::ContactInfo);
    auto accounts = vendor.GetCustomerAccounts();
    if (edifact.VendorType != 0) {
        // Index 0 is a valid transmit method or agency, so just negative values count as not
        // chosen.
        if (edifact.SAN.empty() || edifact.FTPAddress.empty() || edifact.TransmitMethod < 0 || edifact.Agency < 0)
            return Fails("EDIFACTVendor", TVendorPage::EDIFACT);
        // Without this test an empty list would run the loop below zero times and pass.
        if (accounts->GetCount() == 0) return Fails("EDIFACTNoAccounts", TVendorPage::CustomerAccount);
        int index = 0;
        for (; !accounts->IsDone(); accounts->Next(), ++index)
            if (!IsEdifactAccountConfigured(*accounts->GetCurrentAccount()))
                return Fails("EDIFACTVendor", TVendorPage::CustomerAccount, index);
    }
    if (vendor.IsContract() && accounts->GetCount() == 0)
        return Fails("NoCustomerAccounts", TVendorPage::CustomerAccount);
    return {};
}

TVendorButtons VendorButtons(TRecordStateKind state, bool ownInstitution)
{
    TVendorButtons buttons;
    switch (state) {
    case rsOpen:
        if (!ownInstitution) break;
        buttons.Edit = buttons.Delete = buttons.EditInFront = true;
        break;
    case rsNew:
        buttons.Save = buttons.SaveInFront = true;
        break;
    case rsLocked:
        buttons.Save = buttons.Delete = buttons.SaveInFront = true;
        break;
    case rsClosed:
        break;
    }
    return buttons;
}

bool IsCopyVisible(bool editable, bool consortium, bool ownInstitution)
{
    return !editable && (!consortium || !ownInstitution);
}

std::string VendorCaption(const TVendorCaptions& texts, bool editable, int32_t vendorId,
                          const std::string& institutionSymbol, const std::string* connectionName)
{
    std::string caption;
    // View is tested first, so an id of -1 gives the "new" text just in an editable window.
    if (!editable) caption = texts.View + " " + std::to_string(vendorId) + " - " + institutionSymbol;
    else if (vendorId == -1) caption = texts.New;
    else caption = texts.Edit + " " + std::to_string(vendorId) + " - " + institutionSymbol;
    if (connectionName) caption += " - " + *connectionName;
    return caption;
}

}  // namespace halvex
