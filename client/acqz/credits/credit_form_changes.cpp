/*
 * Turns what the user does in the Credit window's fields, buttons and menu into changes of the
 * Credit record that a later save sends. Handlers that write to the record return at once when
 * Credit is null, and a choice that names no entry is stored as -1, which validation reads as
 * missing. EditedPairs and Credit->Amount change together: adding, removing or converting a pair
 * also updates the total and redraws the tree. In customer mode a status change must pass a
 * transition table first. The view commands open the order's window, or look the order up to reach
 * the bibliographic record of one of its lines.
 */
#include "client/acqz/credits/credit_form.h"

#include <initializer_list>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/shell/data_modules.h"
#include "client/organisation/institutions.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/algorithms.h"
#include "utilities/message_lookup.h"
#include "client/acqz/credits/credit_form_internal.h"

namespace halvex {

using namespace ui;
using namespace credit_form_detail;

// --- change handlers ------------------------------------------------------------

void TAcqzCreditForm::AmountEditChange()
{
    if (!Credit) return;
    // A typed 0 is stored too, so validation sees it.
    Credit->Amount->SetValue(TDecimalAmount{AmountEdit->GetValue(), 4});
    // An editor without a currency code leaves the record's code in place, so typing an amount
    // cannot blank it.
    Credit->Amount->SetCurrencyCode(AmountEdit->GetCurrencyCode().empty() ? Credit->Amount->GetCurrencyCode()
                                                                          : AmountEdit->GetCurrencyCode());
}

// Takes one of two ways to the new currency. With pairs, each pair's amount is converted and the
// credit gets the total. Without pairs nothing is converted: the typed number stays and is
// relabelled, so 100 in the old currency becomes 100 in the new one.
void TAcqzCreditForm::CurrencyComboChange()
{
    const int index = CurrencyCombo->GetItemIndex();
    if (!Credit || index < 0) return;
    const std::string code = CurrencyCombo->GetItems()[index];
    // Pairs are converted with the credit, so the amount stays their sum.
    if (EditedPairs && EditedPairs->Count() > 0) {
        TDecimalAmount total;
        for (int i = 0; i < EditedPairs->Count(); ++i) {
            TXarPOOrderLinePairsRecord& pair = EditedPairs->GetPair(i);
            std::unique_ptr<TCurrencyUnit> converted = ConvertCurrencyUnit(pair.GetAmount(), code);
            total = CrSum(total, converted->GetValue(), 1);
            pair.SetAmount(std::move(converted));
        }
        Credit->Amount->SetValue(total);
        Credit->Amount->SetCurrencyCode(code);
        RefreshPairTree();
    } else {
        AmountEdit->SetCurrencyCode(code);
        Credit->Amount->SetValue(TDecimalAmount{AmountEdit->GetValue(), 4});
        Credit->Amount->SetCurrencyCode(code);
    }
    // Written out and read back: the amount carries the currency's decimals.
    int64_t fixed = Credit->Amount->GetValue().Rescaled(4).Digits;
    // A currency the controller has no format for skips the round trip and keeps its four-decimal
    // value.
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (controller->FindFormat(code)) fixed = controller->ParseAmount(controller->FormatAmount(code, fixed), code);
    Credit->Amount->SetValue(TDecimalAmount{fixed, 4});
    SetAmountShown(*Credit->Amount);
    // The pair editor has to follow the credit's currency, because AddButtonClick adds its amount
    // to the total without converting it.
    POLineAmountCurrencyEdit->SetCurrencyCode(code);
}

void TAcqzCreditForm::FiscalYearComboChange()
{
    if (!Credit) return;
    // A Specific credit's list can end with the dashed "no year" row, which is not a year. With
    // two years and the dashes the count is 3 and usable becomes 2, so choosing index 2 falls into
    // the branch below and clears the year.
    int usable = FiscalYearCombo->GetItems().GetCount();
    if (Credit->CreditType == kCreditSpecific && usable > 0 &&
        FiscalYearCombo->GetItems()[usable - 1] == kNoFiscalYearEntry)
        --usable;
    const int index = FiscalYearCombo->GetItemIndex();
    if (index < 0 || index >= usable) {
        // Accounts are listed per fiscal year, so without a year both the stored account and the
        // account list have to go as well.
        Credit->AccountId = -1;
        Credit->FiscalYearId = -1;
        AccountCombo->GetItems().Clear();
        AccountCombo->SetText("");
        return;
    }
    Credit->FiscalYearId = ObjectId(FiscalYearCombo->GetItems().GetObject(index));
    // FillAccounts rebuilds the list for the new year. AccountComboChange must run after it, so
    // that the record takes the account now selected and does not keep an id from the previous
    // year.
    FillAccounts(Credit->FiscalYearId);
    AccountComboChange();
}

void TAcqzCreditForm::AccountComboChange()
{
    if (!Credit) return;
    const int index = AccountCombo->GetItemIndex();
    Credit->AccountId = index < 0 ? -1 : ObjectId(AccountCombo->GetItems().GetObject(index));
}

// Transition table by status type, consulted by StatusComboChange in customer mode. Types 5 and 9
// are final, as they lead only to themselves. Going from 4 straight to 3 is refused, but 4 to 7
// and then 7 to 3 passes. A current type without a case of its own may change to anything.
bool TAcqzCreditForm::IsStatusChangeAllowed(int32_t currentType, int32_t newType)
{
    switch (currentType) {
    case 3: return newType == 3 || newType == 4 || newType == 8 || newType == 9;
    case 4: return newType == 4 || newType == 7 || newType == 8 || newType == 9;
    case 5: return newType == 5;
    case 7: return newType == 3 || newType == 7;
    case 8: return newType == 7 || newType == 8 || newType == 9;
    case 9: return newType == 9;
    default: return true;
    }
}

void TAcqzCreditForm::StatusComboChange()
{
    if (!Credit) return;
    const int index = StatusCombo->GetItemIndex();
    if (index < 0) {
        Credit->StatusId = -1;
        return;
    }
    const auto* chosen = dynamic_cast<const TAcqzStatus*>(StatusCombo->GetItems().GetObject(index));
    const int32_t newId = chosen ? chosen->Id : -1;
    // This looks at the status of type 7, the target of RescindApprovalButtonClick: it must exist
    // (id not -1) and not be hidden for that button to be of use.
    const bool approvalShown = !Statuses->FindStatusByType(7).IsHidden && Statuses->FindStatusByType(7).Id != -1;
    // Outside customer mode any status is taken without consulting the table.
    if (!CustomerMode) {
        Credit->StatusId = newId;
        ShownStatusId = newId;
        return;
    }
    const TAcqzStatus& current = Statuses->FindStatus(Credit->StatusId);
    const int32_t newType = chosen ? chosen->StatusType : -1;
    // A credit whose present status is not among the known ones has nothing to change from, so the
    // table is not applied to it.
    const bool allowed = current.Id == -1 || IsStatusChangeAllowed(current.StatusType, newType);
    // Types 9 and 5 cannot be picked by hand here, even where the table permits them. For example,
    // 3 to 9 passes the table, yet still ends in the "InvalidStatus" message below.
    if (allowed && newType != 9 && newType != 5) {
        Credit->StatusId = newId;
        ShownStatusId = newId;
        RescindApprovalButton->SetEnabled(newType == 4 && approvalShown);
        return;
    }
    CreditBox(allowed ? CreditText("InvalidStatus", "This status cannot be applied here.")
                      : CreditText("CannotChangeStatus", "Cannot change from current status to selected status."));
    // Credit->StatusId is still the old status, so the combo is set back to it. The handler is
    // detached meanwhile, so that putting the index back cannot run this method again.
    const auto change = std::move(StatusCombo->OnChange);
    StatusCombo->OnChange = nullptr;
    StatusCombo->SetItemIndex(Statuses->IndexOfStatus(Credit->StatusId));
    StatusCombo->OnChange = change;
}

// Finds the type 7 status in the combo by its name and then runs the ordinary handler, so the
// change obeys the same rules as one made by the user. From type 4 the table allows it.
void TAcqzCreditForm::RescindApprovalButtonClick()
{
    const TAcqzStatus& draft = Statuses->FindStatusByType(7);
    StatusCombo->SetItemIndex(StatusCombo->GetItems().IndexOf(draft.Name));
    StatusComboChange();
}

void TAcqzCreditForm::CreateDatePickerChange()
{
    if (Credit) Credit->CreateDate = CreateDatePicker->GetDate();
}

void TAcqzCreditForm::ExpireDatePickerChange()
{
    // An expiration date of 0 means that the credit does not expire; an unticked picker stands for
    // that.
    if (Credit) Credit->ExpirationDate = ExpireDatePicker->GetChecked() ? ExpireDatePicker->GetDate() : 0;
}

void TAcqzCreditForm::POIdEditChange()
{
    if (!Credit) return;
    // A new number is a new order: the old order's id goes with it.
    Credit->POId = -1;
    Credit->PONumber = POIdEdit->GetText();
}

void TAcqzCreditForm::LineNumberEditChange()
{
    if (!Credit) return;
    const std::string text = LineNumberEdit->GetText();
    int32_t line = -1;
    // Nine digits at most keep std::stoi from overflowing, as 999999999 still fits in 32 bits.
    // Empty text, "12a" or a ten-digit number leave -1, which ValidateEntry takes as no line
    // entered.
    if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos)
        line = std::stoi(text);
    Credit->POLineNumber = line;
}

// Ties typed text to its list entry when the user leaves the field; text that matches no entry
// leaves nothing selected.
void TAcqzCreditForm::VendorComboExit()
{
    const std::string text = VendorCombo->GetText();
    VendorCombo->SetItemIndex(VendorCombo->GetItems().IndexOf(text));
}

void TAcqzCreditForm::CreditSAPComboChange()
{
    if (!Credit) return;
    const int index = CreditSAPCombo->GetItemIndex();
    Credit->SAPCodeId = index < 0 ? -1 : ObjectId(CreditSAPCombo->GetItems().GetObject(index));
}

// Returns the chosen vendor's id, or -1 for none. ValidateEntry relies on that -1 to refuse a
// credit that needs a vendor.
int TAcqzCreditForm::SelectedVendorId() const
{
    TStrings& items = VendorCombo->GetItems();
    int index = VendorCombo->GetItemIndex();
    // The entry the chooser shows; a typed text that is no entry is none.
    if (index < 0 || index >= items.GetCount() || items[index] != VendorCombo->GetText())
        index = items.IndexOf(VendorCombo->GetText());
    return index < 0 ? -1 : ObjectId(items.GetObject(index));
}

void TAcqzCreditForm::AddButtonClick()
{
    if (!Credit) return;
    const std::string order = OrderIDEdit->GetText();
    const std::string lineText = OrderLineNumericEdit->GetText();
    // Unusable text becomes 0, which the check below refuses together with a typed 0, since a
    // pair's line number starts at 1.
    const int32_t line = !lineText.empty() && lineText.size() <= 9 &&
                                 lineText.find_first_not_of("0123456789") == std::string::npos
                             ? std::stoi(lineText)
                             : 0;
    const std::unique_ptr<TCurrencyUnit> lineAmount = EditorAmount(POLineAmountCurrencyEdit);
    const TCurrencyUnit& amount = *lineAmount;
    // The amount must be above zero: the negated "0 < amount" turns away both zero and negative
    // values.
    if (order.empty() || line < 1 || !(TDecimalAmount{} < amount.GetValue())) {
        CreditBox(CreditText("InvalidPOData", "Please enter a purchase order id, line number and amount."));
        return;
    }
    // The first pair uses record 0 of the newly made list. Later pairs, including one added after
    // the list was emptied by removals, get a record from AddBlank.
    TXarPOOrderLinePairsRecord* pair;
    if (!EditedPairs) {
        EditedPairs = std::make_unique<TXarPOOrderLinePairsList>();
        pair = &EditedPairs->GetPair(0);
    } else {
        pair = &EditedPairs->AddBlank();
    }
    pair->SetPONumber(order);
    pair->SetLineNumber(line);
    pair->SetAmount(TCurrencyUnit::CreateFrom(amount.GetIntUnitRecord()));
    Credit->Amount->SetValue(CrSum(Credit->Amount->GetValue(), amount.GetValue(), 1));
    Credit->Amount->SetCurrencyCode(amount.GetCurrencyCode());
    SetAmountShown(*Credit->Amount);
    RefreshPairTree();
}

void TAcqzCreditForm::RemoveButtonClick()
{
    const TXarPOOrderLinePairsRecord* pair = SelectedPair();
    if (!Credit || !pair) return;
    // The amount comes off the total before Remove, because the pair must not be read once it has
    // left the list. With a total of 30.00, removing a 12.50 pair leaves 17.50.
    Credit->Amount->SetValue(CrSum(Credit->Amount->GetValue(), pair->GetAmount().GetValue(), -1));
    EditedPairs->Remove(pair);
    SetAmountShown(*Credit->Amount);
    RefreshPairTree();
}

void TAcqzCreditForm::ViewPurchaseOrderClick()
{
    // A pair selected in the tree takes precedence over the order number on the credit itself.
    const TXarPOOrderLinePairsRecord* pair = SelectedPair();
    const std::string number = pair ? pair->GetPONumber() : Credit ? Credit->PONumber : std::string();
    if (number.empty() || !GetConnection()) return;
    TAcqzPORequestForm::OpenOrderWindow(GetConnection(), number, 1, TPOByIdForm::kUseOrderNumber);
}

void TAcqzCreditForm::ViewBibRecordClick()
{
    const TXarPOOrderLinePairsRecord* pair = SelectedPair();
    const std::string id = pair ? pair->GetPONumber() : Credit ? Credit->PONumber : std::string();
    const int32_t line = pair ? pair->GetLineNumber() : Credit ? Credit->POLineNumber : -1;
    if (!id.empty() && line != -1) ShowOrderBibRecord(id, line, TPOByIdForm::kUseOrderNumber);
}

// Works in up to two rounds per choice. If the search finds several orders, the user picks one in
// the chooser and the method calls itself with that order's number and the chooser's search
// attribute. With one order found, it looks for the line and opens that line's record.
void TAcqzCreditForm::ShowOrderBibRecord(const std::string& id, int32_t line, int useAttribute)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT-ORDERS", 1, useAttribute, id);
    CrAskForOrders(*search);
    search->Execute();
    if (search->GetResultCount() < 2) {
        if (search->GetDiagnosticCount() > 0) {
            auto* messages = Create<TMsgDispForm>(&Application());
            messages->AddMessage(search->GetDiagnostic(0)->GetMessage());
            messages->Show();
            return;
        }
        if (search->Failed()) return;
        // Stays -1 when there is no order or no line with this number, and ShowBibRecord then does
        // nothing.
        int32_t bibId = -1;
        if (const auto* order = dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1)))
            if (const TXarAcqzPODetailList* lines = order->GetLines())
                for (int i = 0; i < lines->Count(); ++i)
                    if (lines->GetDetail(i).GetLineNumber() == line) {
                        bibId = lines->GetDetail(i).GetBibId();
                        break;
                    }
        ShowBibRecord(bibId);
        return;
    }
    auto* chooser = Create<TPOByIdForm>(this);
    chooser->SetConnection(connection);
    chooser->SetNumberText(id);
    chooser->SetSearch(search.get());
    chooser->SetLocation(InstitutionId);
    chooser->LoadOrders();
    if (chooser->ShowModal() == mrOk && chooser->GetChosenOrder()) {
        // The number and attribute are copied out before the chooser is freed, because the next
        // search needs them afterwards.
        const std::string chosen = chooser->GetChosenOrder()->OrderNumber;
        const int use = chooser->GetUseAttribute();
        TComponent::Free(chooser);
        ShowOrderBibRecord(chosen, line, use);
        return;
    }
    TComponent::Free(chooser);
}

void TAcqzCreditForm::ShowBibRecord(int32_t id)
{
    if (id == -1 || !GetConnection()) return;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), "", 1, kUseBibNumber, std::to_string(id));
    search->SetSearchKind(3);
    // The search is handed over to the manager here and must not be used after this line.
    auto manager = TTitlesSearchManager::Create(std::move(search), false, 0);
    manager->ShowResults(true);
}

}  // namespace halvex
