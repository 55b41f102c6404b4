// "Check Out/Renew": the check-out type, the keys, the pages and the popup
// menu's commands, and the receipts.

#include "client/circ/desk/checkout_form.h"

#include <cmath>

#include "client/circ/desk/checkout_form_internal.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {

using namespace ui;
using namespace checkout_form_internal;

namespace {

constexpr int kUseBibRecordNumber = 12101;

}  // namespace

// ------------------------------------------------------------------ Type

void TCircCkOutForm::SetCheckOutType(int type)
{
    // An unknown value becomes 0 (Regular), so radios[type] stays within its four entries: 7 gives
    // 0, 3 stays 3.
    if (type < 0 || type > 3) type = 0;
    checkOutType_ = type;
    TRadioButton* radios[] = {RegularRadio, InHouseRadio, FixedRadio, SelRadio};
    // The call may come from the click of this same button, which is then already checked and is
    // left alone.
    if (!radios[type]->GetChecked()) radios[type]->SetChecked(true);
    DateEdit->SetEnabled(type == 3);
    TimeEdit->SetEnabled(type == 3);
}

// The operator's own choice is stored here. SetCheckOutType stores nothing, so the constructor can
// apply a stored type through it without writing it back.
void TCircCkOutForm::CheckOutTypeClick(int type)
{
    SetCheckOutType(type);
    TCIRCRegistryInterface().SetDefaultCheckoutType(type);
}

void TCircCkOutForm::StoreSelectedTime()
{
    // With another type the pickers hold the time FormShow put there; storing that would overwrite
    // the last time the operator selected.
    if (checkOutType_ != 3) return;
    // A date-time counts days, with the time as the fraction. The day comes from one picker and
    // the fraction from the other: 46000.75 and 45000.5 give 46000.5.
    const double day = std::floor(DateEdit->GetDate());
    const double time = TimeEdit->GetTime() - std::floor(TimeEdit->GetTime());
    TCIRCRegistryInterface().SetSelectedTimeCheckoutTypeDateTime(day + time);
}

void TCircCkOutForm::DateTimeEditChange(TObject*) { StoreSelectedTime(); }

void TCircCkOutForm::RememberCheckoutTypeCheckboxClick(TObject*)
{
    TCIRCRegistryInterface().SetRememberCheckoutType(RememberCheckoutTypeCheckbox->GetChecked());
}

void TCircCkOutForm::SkipRequestedActivityCheckboxClick(TObject*)
{
    TCIRCRegistryInterface().SetSkipRequestedActivity(SkipRequestedActivityCheckbox->GetChecked());
}

// ------------------------------------------------------------------ Keys and pages

void TCircCkOutForm::ItemNumEditChange(TObject*) { CkOutBtn->SetEnabled(!ItemNumEdit->GetText().empty()); }

void TCircCkOutForm::ItemNumEditKeyDown(TObject*, TKey& key, TShiftState)
{
    // F5 brings back the last barcode with the caret behind it. Setting the key to 0 marks it as
    // used up.
    if (key != vk::F5) return;
    ItemNumEdit->SetText(lastItemBarcode_);
    ItemNumEdit->SetSelStart(static_cast<int>(lastItemBarcode_.size()));
    key = 0;
}

void TCircCkOutForm::FormKeyDown(TObject*, TKey& key, TShiftState shift)
{
    // Ctrl+Tab goes forward and Ctrl+Shift+Tab back, from whichever control has the focus, because
    // the constructor turns key preview on.
    if (key == vk::Tab && (shift & ssCtrl)) {
        CkOutBook->SelectNextPage((shift & ssShift) == 0);
        key = 0;
        return;
    }
    // The arrow keys turn pages only while the page control itself has the focus; in the barcode
    // box or the list they keep their usual work.
    if (ActiveControl() != CkOutBook) return;
    if (key == vk::Left || key == vk::Up) {
        CkOutBook->SelectNextPage(false);
        key = 0;
    } else if (key == vk::Right || key == vk::Down) {
        CkOutBook->SelectNextPage(true);
        key = 0;
    }
}

TControl* TCircCkOutForm::ActiveControl() const { return Screen().GetActiveControl(); }

void TCircCkOutForm::CkOutBookChange(TObject*)
{
    // Coming back to this page puts the cursor in the barcode box, ready for the next scan, unless
    // the box cannot take the focus yet.
    if (CkOutBook->GetActivePage() == PatronCheckOutTab) {
        if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
        return;
    }
    if (CkOutBook->GetActivePage() != PatronLimitsTab) return;
    // The title is looked up once and shown on all the limit pages. Without a patron record the
    // labels keep their text, but the limits search below still runs.
    if (patronRecord_) {
        const std::string code = std::to_string(CurrentInstitution());
        const std::string type = TMARCGeneralAdapter::GetTitleForInstitution(patronRecord_.get(), code);
        for (TLabel* label : {PatronTypeData, PatronTypeItemData, PatronTypeLocationData, PatronTypeItemLocationData,
                              PatronTypeItemGroupData})
            label->SetCaption(type);
    }
    RunLimitsSearch();
}

void TCircCkOutForm::NextPageClick(TObject*) { CkOutBook->SelectNextPage(true); }
void TCircCkOutForm::PreviousPageClick(TObject*) { CkOutBook->SelectNextPage(false); }

void TCircCkOutForm::PageMenuPopup(TObject*)
{
    // One menu serves the window and the item list. The item and bib commands appear only when it
    // was opened over the list, and can be used only with a row selected.
    popupOverItems_ = PageMenu->GetPopupComponent() == ItemsListView;
    const bool selected = ItemsListView->GetSelected() != nullptr;
    for (TMenuItem* item : {ItemSeparatorMenuItem, ItemRecordMenuItem, ItemRequestMenuItem, BibSeparatorMenuItem,
                            BibRecordMenuItem}) {
        item->SetVisible(popupOverItems_);
        item->SetEnabled(selected);
    }
}

// Relies on the list's rows standing in the order of items_: the second row, index 1, gives
// items_[1]. No selection (-1) or an index past the end gives nullptr, which callers must test. A
// group window answers with its first reply, whatever is selected.
TCircCkOutForm::TResponsePtr TCircCkOutForm::SelectedResponse() const
{
    const int index = groupWindow_ ? 0 : ItemsListView->GetItemIndex();
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)];
}

// A renew session can list several patrons, so the barcode comes from sessionPatrons_ at the
// selected row and not from patronBarcode_. With no row selected it is empty, and the operator is
// asked to select a patron.
void TCircCkOutForm::PatronMenuItemClick(int page)
{
    std::string patron = patronBarcode_;
    if (renewSession_) {
        const int index = ItemsListView->GetItemIndex();
        patron = index >= 0 && index < static_cast<int>(sessionPatrons_.size())
                     ? sessionPatrons_[static_cast<size_t>(index)]
                     : std::string();
    }
    if (patron.empty()) {
        MessageDlg(MakePatronSelection, TMsgDlgType::mtError, mbOK);
        return;
    }
    // The window is disabled while the link is at work, so that no scan or second command reaches
    // it in between. The item and bib commands below do the same.
    SetEnabled(false);
    if (auto links = GetCkOutWindowLinks()) links->ShowPatron(Connection, page, patron);
    SetEnabled(true);
}

void TCircCkOutForm::ItemRecordMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    if (!response) return;
    SetEnabled(false);
    if (auto links = GetCkOutWindowLinks()) links->ShowItem(Connection, response->GetText(1));
    SetEnabled(true);
}

void TCircCkOutForm::ItemRequestMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    if (!response) return;
    SetEnabled(false);
    if (auto links = GetCkOutWindowLinks()) links->ShowItemRequests(Connection, response->GetText(1));
    SetEnabled(true);
}

void TCircCkOutForm::BibRecordMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    // The reply's field 14 is the number searched for; zero or less leaves nothing to look up.
    // Connection is tested because it is dereferenced for the search.
    if (!response || !Connection || response->GetField(14) <= 0) return;
    SetEnabled(false);
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 1, kUseBibRecordNumber,
                                                        std::to_string(response->GetField(14)));
    TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
    SetEnabled(true);
}

// ------------------------------------------------------------------ Receipts

void TCircCkOutForm::LoadReceiptOptions()
{
    TPrintOptions options;
    PrintReceiptCheckBox->SetChecked(options.GetCheckOutRenewPrintOption());
    PrintReceiptsButton->SetEnabled(false);
    if (TPrintOptions::IsPerItemType(options.GetCkoutReceiptType()))
        PerItemRadio->SetChecked(true);
    else
        AfterAllCheckoutsRadio->SetChecked(true);
    // Should checking a radio button raise its click, this flag keeps SortReceiptItemRadioClick
    // from writing back the value just read.
    suppressSortStore_ = true;
    const bool byDueDate = TCIRCRegistryInterface().GetSortCkoutRenewReceiptItems();
    (byDueDate ? ByDueDateReceiptItemRadio : ByPatronReceiptItemRadio)->SetChecked(true);
    suppressSortStore_ = false;
    EnableReceiptRadios(PrintReceiptCheckBox->GetChecked());
}

void TCircCkOutForm::EnableReceiptRadios(bool enabled)
{
    for (TRadioButton* radio :
         {PerItemRadio, AfterAllCheckoutsRadio, ByDueDateReceiptItemRadio, ByPatronReceiptItemRadio})
        radio->SetEnabled(enabled);
}

void TCircCkOutForm::PrintReceiptCheckBoxClick(TObject*)
{
    const bool checked = PrintReceiptCheckBox->GetChecked();
    TPrintOptions().SetCheckOutRenewPrintOption(checked);
    EnableReceiptRadios(checked);
    // Ticking the box enables Print only if something waits in one of the three places receipts
    // collect: the two line buffers and the sorter.
    PrintReceiptsButton->SetEnabled(checked &&
                                    (receipts_->GetLineCount() > 0 || groupReceipts_->GetLineCount() > 0 ||
                                     (sorter_ && sorter_->HasReceipts())));
}

void TCircCkOutForm::PerItemRadioClick(TObject*) { TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptPerItem); }

void TCircCkOutForm::AfterAllCheckoutsRadioClick(TObject*)
{
    TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptAfterAll);
}

void TCircCkOutForm::SortReceiptItemRadioClick(TObject*)
{
    if (suppressSortStore_) return;
    TCIRCRegistryInterface().SetSortCkoutRenewReceiptItems(ByDueDateReceiptItemRadio->GetChecked());
}

// Picks the reply for the receipt, then either prints it at once or collects it for PrintReceipts.
// An ordinary window that is not yet visible finds no reply and adds nothing, while a renew
// session takes its first reply even before it is shown.
void TCircCkOutForm::AddReceipt()
{
    TResponsePtr response;
    // A group window's list always names its first row: the receipt is the
    // item just lent.
    if (GetVisible() && groupWindow_)
        response = items_.empty() ? nullptr : items_.back();
    else if (GetVisible())
        response = SelectedResponse();
    else if (renewSession_ && !items_.empty())
        response = items_.front();
    if (!PrintReceiptCheckBox->GetChecked() || !response) return;
    const ICircPrintoutConfigPtr config =
        TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckOutReceiptConfig();
    TCirculationParameters* parameters = Connection ? &Connection->GetCirculationParameters() : nullptr;
    // After each item, a complete receipt from heading to ending is printed here. Nothing is
    // collected, so closing the window has nothing to ask about.
    if (PerItemRadio->GetChecked()) {
        TReceiptLines lines;
        TCkOutReceiptFormatter::AddStartingText(lines, Connection);
        TCkOutReceiptFormatter::AddTextAfterHeading(lines, config.get());
        TCkOutReceiptFormatter::AddItemLines(patronBarcode_, parameters, config.get(), lines, *response);
        TCkOutReceiptFormatter::AddTextBeforeEnding(lines, config.get());
        TCkOutReceiptFormatter::AddEndingText(lines, config.get());
        ApplyReceiptPrinterSettings();
        PrintReceiptLines(lines, TCkOutReceiptFormatter::GetCopiesToPrint());
        return;
    }
    // The stored grouping is read when the sorter is created, and its sense is reversed on the
    // way: grouping by due date passes false, by patron true.
    if (!sorter_) sorter_ = std::make_shared<TCkOutReceiptSorter>(!TCIRCRegistryInterface().GetSortCkoutRenewReceiptItems());
    sorter_->AddResponse(patronBarcode_, response);
    TReceiptLines lines;
    // The same reply is also kept as finished lines beside the sorter. Which of the two gets
    // printed is decided in PrintReceipts.
    TCkOutReceiptFormatter::AddItemLines(patronBarcode_, parameters, config.get(), lines, *response);
    TReceiptBuffer& buffer = groupWindow_ ? *groupReceipts_ : *receipts_;
    if (buffer.AddLines(lines)) PrintReceiptsButton->SetEnabled(true);
}

// The sorter's receipts are printed when it has some and receipts_ is empty or not combined. Four
// lines in a combined buffer, or an empty sorter, lead to the plain printout of header, lines and
// footer below.
void TCircCkOutForm::PrintReceipts()
{
    if ((receipts_->GetLineCount() == 0 || !receipts_->IsCombined()) && sorter_ && sorter_->HasReceipts()) {
        sorter_->PrintSortedReceipt(Connection);
        // The sorter still holds its receipts; this mark is what makes AskPrintReceipts count them
        // as printed.
        receipts_->MarkPrinted();
        PrintReceiptsButton->SetEnabled(false);
        return;
    }
    const ICircPrintoutConfigPtr config =
        TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckOutReceiptConfig();
    TReceiptLines header;
    TCkOutReceiptFormatter::AddStartingText(header, Connection);
    TCkOutReceiptFormatter::AddTextAfterHeading(header, config.get());
    TReceiptLines footer;
    TCkOutReceiptFormatter::AddTextBeforeEnding(footer, config.get());
    TCkOutReceiptFormatter::AddEndingText(footer, config.get());
    receipts_->Print(header, footer, TCkOutReceiptFormatter::GetCopiesToPrint(), false, false);
    // A new buffer keeps the printed lines from coming out again with the next printout. It is
    // marked at once, so that the sorter's copies of the same receipts count as printed too.
    receipts_ = std::make_unique<TReceiptBuffer>(false);
    receipts_->MarkPrinted();
    PrintReceiptsButton->SetEnabled(false);
}

void TCircCkOutForm::PrintReceiptsButtonClick(TObject*) { PrintReceipts(); }

// Tells FormCloseQuery whether the window may close: false only after Cancel, true after Yes or No
// or when nothing waits. A group window does not ask, since its opener takes its receipts.
bool TCircCkOutForm::AskPrintReceipts()
{
    if (groupWindow_) return true;
    const bool nothingSorted = !sorter_ || !sorter_->HasReceipts() || receipts_->IsMarkedPrinted();
    if (receipts_->GetLineCount() <= 0 && nothingSorted) return true;
    const TModalResult answer =
        MessageDlg(FormText("AskReceipts", "There are receipts remaining to print.  Do you want to print them?"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return false;
    if (answer == mrYes) PrintReceipts();
    return true;
}

}  // namespace halvex
