/*
 * Moves data between the vendor window's controls and the vendor record for addresses, alternate
 * names, notes, extra fields and shipping methods. In the list pages a row stands for the record's
 * item at the same position, so the selected row index goes to Skip to reach the item, and each
 * handler changes the record first and then rebuilds its list from it. The address page differs:
 * one set of twelve edits serves all tabs, so the edits must be stored under the old tab before
 * the new tab's address is shown.
 */
#include "client/acqz/vendor_edit_form.h"

#include <algorithm>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/cust_acct_fund_summary.h"
#include "client/acqz/customer_account_rules.h"
#include "client/acqz/edifact/configure_edifact_form.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_copy.h"
#include "client/acqz/vendor_types.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/numeric_edit.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/whats_this.h"
#include "utilities/int_unit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/vendor_registry.h"
#include "utilities/string_wizard.h"
#include "client/acqz/vendor_edit_form_internal.h"

namespace halvex {

using namespace ui;
using namespace vendor_edit_form_detail;

// --- addresses ---------------------------------------------------------------

void TVendorEditForm::ShowAddress()
{
    TVendorRecord* vendor = GetVendor();
    auto addresses = vendor ? vendor->GetAddresses() : nullptr;
    // FindAddressType also moves the cursor, so GetCurrentAddress may be read only after it
    // succeeds. With no vendor or no address of this type the pointer stays null and the edits
    // below are emptied.
    const TVendorAddress* a =
        addresses && addresses->FindAddressType(kTabAddressType[addressTab_]) ? addresses->GetCurrentAddress() : nullptr;
    const std::string texts[12] = {a ? a->GetContact() : "",       a ? a->GetEmail() : "",
                                   a ? a->GetAddressLine1() : "",  a ? a->GetAddressLine2() : "",
                                   a ? a->GetAddressLine3() : "",  a ? a->GetCity() : "",
                                   a ? a->GetCountyOrParish() : "", a ? a->GetState() : "",
                                   a ? a->GetPostalCode() : "",    a ? a->GetCountry() : "",
                                   a ? a->GetTelephone() : "",     a ? a->GetFax() : ""};
    for (size_t i = 0; i < 12; ++i) AddressEdits[i]->SetText(texts[i]);
}

void TVendorEditForm::StoreAddress()
{
    TVendorRecord* vendor = GetVendor();
    // In view mode the record is left untouched, so looking through the tabs cannot change it.
    if (!vendor || !editable_) return;
    std::string texts[12];
    bool blank = true;
    for (size_t i = 0; i < 12; ++i) {
        texts[i] = AddressEdits[i]->GetText();
        // Spaces alone count as blank, but the text is kept as typed: "  " in all twelve edits
        // removes the address, while " Dock" is stored with its space.
        blank = blank && Trim(texts[i]).empty();
    }
    auto addresses = vendor->GetAddresses();
    const int32_t type = kTabAddressType[addressTab_];
    if (!addresses->FindAddressType(type)) {
        // A tab that is merely visited must not leave an empty address behind.
        if (blank) return;
        addresses->Append();
        // The type has to be set on the appended address, or the next FindAddressType for this tab
        // would miss it and a second one would be added.
        addresses->GetCurrentAddress()->SetAddressType(type);
    }
    if (blank) {
        addresses->DeleteCurrent();
        return;
    }
    TVendorAddress* a = addresses->GetCurrentAddress();
    a->SetContact(texts[0]);
    a->SetEmail(texts[1]);
    a->SetAddressLine1(texts[2]);
    a->SetAddressLine2(texts[3]);
    a->SetAddressLine3(texts[4]);
    a->SetCity(texts[5]);
    a->SetCountyOrParish(texts[6]);
    a->SetState(texts[7]);
    a->SetPostalCode(texts[8]);
    a->SetCountry(texts[9]);
    a->SetTelephone(texts[10]);
    a->SetFax(texts[11]);
}

void TVendorEditForm::AddressTabChange()
{
    // The tab control has already moved on, while addressTab_ still names the tab the edits belong
    // to. Storing after the next line would file the old tab's text under the new tab's type.
    StoreAddress();
    // No selected tab gives -1, which would index outside kTabAddressType; it is taken as the
    // first tab.
    addressTab_ = std::max(0, AddressTabs->GetTabIndex());
    ShowAddress();
}

// --- names, notes, fields ----------------------------------------------------

void TVendorEditForm::LoadNames()
{
    std::vector<std::vector<std::string>> rows;
    if (TVendorRecord* vendor = GetVendor())
        for (auto names = vendor->GetNames(); !names->IsDone(); names->Next())
            rows.push_back({names->GetCurrentName()});
    FillList(AlternatesList, rows, -1);
}

void TVendorEditForm::NameNewClick()
{
    namesChanged_ = true;
    // Clearing the selection is what makes the next Save append a name instead of overwriting the
    // selected one.
    AlternatesList->SetItemIndex(-1);
    AlternateEdit->Clear();
    if (AlternateEdit->CanFocus()) AlternateEdit->SetFocus();
}

void TVendorEditForm::NameSaveClick()
{
    TVendorRecord* vendor = GetVendor();
    const std::string name = Trim(AlternateEdit->GetText());
    if (!vendor || name.empty()) return;
    namesChanged_ = true;
    auto names = vendor->GetNames();
    const int selected = AlternatesList->GetItemIndex();
    // Skip returns nonzero when the row cannot be reached. So a selected row is overwritten, and
    // with no selection, or a row past the end, a new name is added.
    if (selected < 0 || names->Skip(selected)) names->Append();
    names->SetCurrentName(name);
    LoadNames();
    // Leaves the page ready for another new name; without it a second Save could overwrite a row.
    NameNewClick();
}

void TVendorEditForm::NameDeleteClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = AlternatesList->GetItemIndex();
    if (!vendor || selected < 0) return;
    namesChanged_ = true;
    auto names = vendor->GetNames();
    if (!names->Skip(selected)) names->DeleteCurrent();
    LoadNames();
    // The selection stays at the same position or moves to the new last row. Deleting row 2 of
    // three rows gives min(2, 1) = 1; deleting the only row gives min(0, -1) = -1, no selection.
    AlternatesList->SetItemIndex(std::min(selected, AlternatesList->GetItems().GetCount() - 1));
}

void TVendorEditForm::LoadNotes()
{
    static const char* const kTypes[8] = {"Order", "Claim", "Return", "Invoice", "Payment", "Receipt", "Credit",
                                          "General"};
    std::vector<std::vector<std::string>> rows;
    if (TVendorRecord* vendor = GetVendor())
        for (auto notes = vendor->GetNotes(); !notes->IsDone(); notes->Next()) {
            const TVendorNotes* n = notes->GetCurrentNote();
            // Note types count from 1, so type 2 shows kTypes[1], "Claim". A type outside 1 to 8
            // shows an empty cell rather than reading past the table.
            const int type = n->GetNoteType();
            rows.push_back({type >= 1 && type <= 8 ? kTypes[type - 1] : "", n->IsPrintNote() ? "X" : "",
                            n->IsAlert() ? "X" : "", n->IsPublic() ? "X" : "", n->GetText()});
        }
    FillList(NotesList, rows, -1);
}

void TVendorEditForm::NoteNewClick()
{
    // Makes the next Save append. The type combo is not reset, so a run of notes of one type needs
    // the type chosen once.
    NotesList->SetItemIndex(-1);
    NoteEdit->Clear();
    PrintNoteCheckBox->SetChecked(false);
    AlertCheckBox->SetChecked(false);
    PublicCheckBox->SetChecked(false);
    if (NoteTypeCombo->CanFocus()) NoteTypeCombo->SetFocus();
}

void TVendorEditForm::NoteSaveClick()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor || Trim(NoteEdit->GetText()).empty()) return;
    auto notes = vendor->GetNotes();
    const int selected = NotesList->GetItemIndex();
    if (selected < 0 || notes->Skip(selected)) notes->Append();
    TVendorNotes* note = notes->GetCurrentNote();
    // The inverse of the lookup in LoadNotes: combo item 1 is stored as type 2. With nothing
    // chosen, -1 becomes 0 and the note is stored as type 1, "Order".
    note->SetNoteType(std::max(0, NoteTypeCombo->GetItemIndex()) + 1);
    note->SetPrintNote(PrintNoteCheckBox->GetChecked());
    note->SetAlert(AlertCheckBox->GetChecked());
    note->SetPublic(PublicCheckBox->GetChecked());
    note->SetText(NoteEdit->GetText());
    LoadNotes();
    NoteNewClick();
}

void TVendorEditForm::NoteDeleteClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = NotesList->GetItemIndex();
    if (!vendor || selected < 0) return;
    auto notes = vendor->GetNotes();
    if (!notes->Skip(selected)) notes->DeleteCurrent();
    LoadNotes();
    NotesList->SetItemIndex(std::min(selected, NotesList->GetItems().GetCount() - 1));
}

void TVendorEditForm::LoadFields()
{
    std::vector<std::vector<std::string>> rows;
    if (TVendorRecord* vendor = GetVendor())
        for (auto fields = vendor->GetAdditionalFields(); !fields->IsDone(); fields->Next())
            rows.push_back({fields->GetCurrentItem()->GetLabel(), fields->GetCurrentItem()->GetValue()});
    FillList(FieldsList, rows, -1);
}

void TVendorEditForm::FieldNewClick()
{
    FieldsList->SetItemIndex(-1);
    FieldLabelEdit->Clear();
    FieldValueEdit->Clear();
    if (FieldLabelEdit->CanFocus()) FieldLabelEdit->SetFocus();
}

void TVendorEditForm::FieldSaveClick()
{
    TVendorRecord* vendor = GetVendor();
    // A field needs both a label and a value. Trimming serves only this test; both texts are
    // stored as typed.
    if (!vendor || Trim(FieldLabelEdit->GetText()).empty() || Trim(FieldValueEdit->GetText()).empty()) return;
    auto fields = vendor->GetAdditionalFields();
    const int selected = FieldsList->GetItemIndex();
    if (selected < 0 || fields->Skip(selected)) fields->Append();
    fields->GetCurrentItem()->SetLabel(FieldLabelEdit->GetText());
    fields->GetCurrentItem()->SetValue(FieldValueEdit->GetText());
    LoadFields();
    FieldNewClick();
}

void TVendorEditForm::FieldDeleteClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = FieldsList->GetItemIndex();
    if (!vendor || selected < 0) return;
    auto fields = vendor->GetAdditionalFields();
    if (!fields->Skip(selected)) fields->DeleteCurrent();
    LoadFields();
    FieldsList->SetItemIndex(std::min(selected, FieldsList->GetItems().GetCount() - 1));
}

// --- shipping methods --------------------------------------------------------

void TVendorEditForm::LoadShipping()
{
    TVendorRecord* vendor = GetVendor();
    if (!vendor) return;
    // Names come from shipping_, so without it neither list can be filled; the user is told and
    // both lists stay as they are.
    if (!shipping_) {
        MessageDlg("connection missing - cannot load shipping methods", TMsgDlgType::mtError, mbOK);
        return;
    }
    // Both selected rows are read before their lists are rebuilt, because the rebuild loses them.
    const int usedRow = UsedShippingList->GetItemIndex();
    std::vector<std::vector<std::string>> rows;
    for (auto methods = vendor->GetShippingMethods(); !methods->IsDone(); methods->Next())
        rows.push_back({shipping_->GetShippingMethodName(methods->GetCurrentMethodId())});
    FillList(UsedShippingList, rows, usedRow);
    const int availableRow = AvailableShippingList->GetItemIndex();
    AvailableShippingList->GetItems().Clear();
    shipping_->FillAvailableShippingMethods(*AvailableShippingList, *vendor);
    const int count = AvailableShippingList->GetItems().GetCount();
    // Keeps the row, or the nearest one left: row 4 of five becomes min(4, 3) = 3 when one method
    // has gone, and an emptied list gives -1.
    AvailableShippingList->SetItemIndex(availableRow < 0 ? -1 : std::min(availableRow, count - 1));
    UpdateEdifactEnabling();
}

void TVendorEditForm::ShippingAddClick()
{
    TVendorRecord* vendor = GetVendor();
    TListItem* item = AvailableShippingList->GetSelected();
    if (!vendor || !editable_ || !item) return;
    const int32_t id = ObjectId(static_cast<TObject*>(item->GetData()));
    auto methods = vendor->GetShippingMethods();
    // A method may stand in the vendor's list only once, so adding one already there does nothing.
    if (methods->FindMethodId(id)) return;
    methods->Append();
    methods->SetCurrentMethodId(id);
    LoadShipping();
}

void TVendorEditForm::ShippingRemoveClick()
{
    TVendorRecord* vendor = GetVendor();
    const int selected = UsedShippingList->GetItemIndex();
    if (!vendor || !editable_ || selected < 0) return;
    auto methods = vendor->GetShippingMethods();
    if (!methods->Skip(selected)) methods->DeleteCurrent();
    LoadShipping();
}

void TVendorEditForm::ShippingMoveClick(bool up)
{
    TVendorRecord* vendor = GetVendor();
    const int selected = UsedShippingList->GetItemIndex();
    const int target = up ? selected - 1 : selected + 1;
    // The first row cannot move up nor the last one down; the row count of the list on screen sets
    // the limit.
    if (!vendor || !editable_ || selected < 0 || target < 0 || target >= UsedShippingList->GetItems().GetCount())
        return;
    auto methods = vendor->GetShippingMethods();
    methods->Skip(selected);
    const int32_t id = methods->GetCurrentMethodId();
    methods->DeleteCurrent();
    methods->First();
    methods->Skip(target);
    // The method is taken out and put back at its target, counted in the shortened list. Moving A
    // down in A, B, C leaves B, C; position 1 is C, and inserting before it gives B, A, C. Moving
    // B down leaves A, C; position 2 is past the end, so B is appended.
    if (methods->IsDone()) methods->Append();
    else methods->Insert();
    methods->SetCurrentMethodId(id);
    // LoadShipping keeps whichever row is selected when it starts, so the moved method's new row
    // must be selected first.
    UsedShippingList->SetItemIndex(target);
    LoadShipping();
    UsedShippingList->SetItemIndex(target);
    UpdateEdifactEnabling();
}

}  // namespace halvex
