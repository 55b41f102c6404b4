/*
 * Adds barcodes to a binding list's form, singly or as a range, and removes them again. Every
 * barcode is held twice, as a line in BarcodeListBox and as text in Barcodes, and both must change
 * together because removal uses one index for the two. Input is turned into a number for the
 * checks, where a negative result means it can't be used. A refused entry shows a message and
 * leaves both lists as they were.
 */
#include "client/acqz/binding/binding_list_form.h"


#include <algorithm>
#include <any>
#include <charconv>
#include <utility>

#include "client/acqz/binding/bind_confirmation_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_list_print.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_slip.h"
#include "client/acqz/binding/binding_window_links.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/receipt_barcode_builder.h"
#include "client/organisation/locations.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr const char* kBlankBarcodeMsg = "Blank and negative values not allowed. Please enter a valid barcode.";
constexpr const char* kDuplicateRangeMsg = "Duplicate barcode.  Please enter a unique barcode range.";
constexpr const char* kValidRangeMsg = "The ending barcode must be greater than the beginning barcode.";
constexpr const char* kDuplicateBarcodeMsg = "Duplicate barcode.  Please enter a unique barcode.";
constexpr const char* kTooLongRangeMsg = "A barcode range holds at most 10000 barcodes.";
constexpr int64_t kMaxBarcodeRange = 10000;

}  // namespace

// Compares numbers, not texts, so two spellings that give the same number count as one barcode.
bool TBindingListForm::IsUniqueBarcode(int64_t number) const
{
    for (const std::string& barcode : Barcodes)
        if (binding_list_ui::BarcodeNumber(barcode) == number) return false;
    return true;
}

void TBindingListForm::AddBarcodeRangeClick()
{
    const int64_t first = std::max<int64_t>(binding_list_ui::BarcodeNumber(BeginBarcodeEdit->GetText()), 0);
    const int64_t last = binding_list_ui::BarcodeNumber(EndBarcodeEdit->GetText());
    const bool validFirst = binding_list_ui::BarcodeNumber(BeginBarcodeEdit->GetText()) >= 0;
    // Equal ends are refused, so a single barcode has to go through AddBarcodeClick. An unusable
    // ending barcode is negative, hence below first, and gets the message about the order of the
    // ends.
    if (validFirst && first < last) {
        // The difference is one less than the number of barcodes: 1 to 10000 differs by 9999 and
        // passes, 1 to 10001 differs by 10000 and is refused. This also bounds the loop below.
        if (last - first >= kMaxBarcodeRange) {
            binding_list_ui::Error(kTooLongRangeMsg);
            BeginBarcodeEdit->SetFocus();
            return;
        }
        // The whole range is checked before anything is added. With 7 already present, 5 to 8 adds
        // nothing, not even 5 and 6.
        for (int64_t n = first; n <= last; ++n)
            if (!IsUniqueBarcode(n)) {
                binding_list_ui::Error(kDuplicateRangeMsg);
                BeginBarcodeEdit->SetFocus();
                return;
            }
        ui::TStringList added;
        TReceiptBarcodeBuilder::AddBarcodeRange(first, last, added);
        for (int i = 0; i < added.GetCount(); ++i) {
            BarcodeListBox->GetItems().Add(added.Get(i));
            Barcodes.push_back(added.Get(i));
        }
        BeginBarcodeEdit->SetText("");
        EndBarcodeEdit->SetText("");
        return;
    }
    binding_list_ui::Error(validFirst ? kValidRangeMsg : kBlankBarcodeMsg);
}

void TBindingListForm::AddBarcodeClick()
{
    const std::string text = BarcodeEdit->GetText();
    const int64_t number = binding_list_ui::BarcodeNumber(text);
    if (!IsUniqueBarcode(number)) {
        binding_list_ui::Error(kDuplicateBarcodeMsg);
        BarcodeEdit->SetFocus();
        return;
    }
    if (number < 0) {
        binding_list_ui::Error(kBlankBarcodeMsg);
        BarcodeEdit->SetFocus();
        return;
    }
    // The text is kept as typed, not rebuilt from the number.
    BarcodeListBox->GetItems().Add(text);
    // Selecting the new line lets RemoveBarcodeClick take it straight back.
    BarcodeListBox->SetItemIndex(BarcodeListBox->GetItems().GetCount() - 1);
    Barcodes.push_back(text);
    BarcodeEdit->SetText("");
}

void TBindingListForm::RemoveBarcodeClick()
{
    const int index = BarcodeListBox->GetItemIndex();
    // The index is negative when no line is selected.
    if (index < 0 || index >= static_cast<int>(Barcodes.size())) return;
    BarcodeListBox->GetItems().Delete(index);
    Barcodes.erase(Barcodes.begin() + index);
}

}  // namespace halvex
