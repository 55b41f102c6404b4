#include "client/acqz/orders/line/po_dtl_form.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/line/distribution_form.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/opac/search/result_set_form.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/drag.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;
namespace pm = po_line_money;
namespace pd = po_decimal;

// Named, not anonymous: unity builds put this file beside others with
// helpers of the same names.
namespace po_dtl_form_detail {

constexpr const char* kDtlUnit = "TAcqzPO_DtlForm";
constexpr int32_t kLineStatusesNumber = 10002;
constexpr int32_t kLineRecordView = 20007;

const std::map<std::string, std::string>& DtlUnitDefaults()
{
    static const std::map<std::string, std::string> texts{
        {"NoCopiesCancelled", "No copies are selected for cancellation."},
        {"InvalidDate", "Invalid date was entered."},
        {"NoNotes", "There are no notes for this line item."},
        {"OK", "&OK"},
        {"InvalidStatus", "This status cannot be applied here."},
        {"NegativeValue", "The price of the item is a negative value."},
        {"NoCopies", "The line item has zero quantity."},
        {"SpecifySubLocation", "A sub-location must be specified for a serial order type."},
        {"InvalidAccount", "Invalid account entry."},
        {"InvalidFiscalYear", "Invalid fiscal year entry."},
        {"PercentNot100", "Percent must sum to 100%."},
        {"DupAccnt", "Cannot select duplicate accounts"},
    };
    return texts;
}

TComboBox* DtlCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

TEdit* DtlEdit(TComponent* owner, const char* name, int maxLength = 0)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

TOvelCurrencyEdit* DtlMoneyEdit(TComponent* owner, const char* name)
{
    auto* edit = new TOvelCurrencyEdit(owner);
    edit->SetName(name);
    edit->SetController(GetSharedCurrencyController());
    return edit;
}

TTabSheet* DtlSheet(TComponent* owner, TPageControl* pages, const char* name, const std::string& caption)
{
    auto* sheet = new TTabSheet(owner);
    sheet->SetName(name);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    return sheet;
}

TDateTimePicker* DtlPicker(TComponent* owner, const char* name, bool checkbox)
{
    auto* picker = new TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetShowCheckbox(checkbox);
    return picker;
}

void FillChoices(TComboBox* combo, const THeaderChoices& choices)
{
    TStrings& items = combo->GetItems();
    items.Clear();
    for (const THeaderChoice& entry : choices.Entries) items.Add(entry.Text);
    combo->SetItemIndex(choices.Selected);
}

void SortChoices(THeaderChoices& choices, size_t from = 0)
{
    std::stable_sort(choices.Entries.begin() + static_cast<std::ptrdiff_t>(from), choices.Entries.end(),
                     [](const THeaderChoice& a, const THeaderChoice& b) { return a.Text < b.Text; });
}

using po_line_editor::EditAmount;
using po_line_editor::SetEditAmount;
using po_line_editor::WholeNumber;

bool DtlSameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

TDecimalAmount UnitValue(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

const char* const kMaterialKeys[] = {"Books", "Serials", "Maps", "Music", "ComputerFiles", "VisualMaterials",
                                     "MixedMaterials"};

}  // namespace po_dtl_form_detail

using namespace po_dtl_form_detail;

std::string TAcqzPO_DtlForm::UnitText(const std::string& key)
{
    const std::string text = GetUnitMessage(kDtlUnit, key);
    if (!text.empty() && text != key && text != GetUnitMessageKey(kDtlUnit, key)) return text;
    const auto found = DtlUnitDefaults().find(key);
    return found != DtlUnitDefaults().end() ? found->second : key;
}

TAcqzPO_DtlForm::TAcqzPO_DtlForm(TComponent* owner) : THalvexForm(owner), bibSearch_(nullptr, ReleaseSearch)
{
    SetUniqueName("AcqzPO_DtlForm");
    SetCaption("Order Line Editor");
    SetMinSize(760, 600);
    OnClose = [this](TObject*, TCloseAction& action) {
        action = IsModal() ? TCloseAction::caHide : TCloseAction::caFree;
        if (!closed_) {
            closed_ = true;
            if (OnClosed) OnClosed();
        }
    };

    const auto message = [this](TMessageString*& field, const char* name, const char* text) {
        field = new TMessageString(this, name, text);
    };
    message(CannotReLinkBib, "CannotReLinkBib",
            "Sorry, the line item cannot be relinked. Please open the record for updating.");
    message(NoTitleInfo, "NoTitleInfo", "No title is available");
    message(NoAuthorInfo, "NoAuthorInfo", "No author info is available");
    message(NoIsbn, "NoIsbn", "No Isbn/Issn");
    message(EnrichedData, "EnrichedData", "Required Enriched Data type is not set.");
    message(NoAccounts, "NoAccounts",
            "At least one account must be selected. Add a new account before deleting this one.");
    message(DisabledFYInUse, "DisabledFYInUse",
            "An account being used for this line item is associated with a disabled fiscal year. Please select a "
            "different account.");
    message(NotesAttached, "NotesAttached", "Notes*");
    message(NoNotesAttached, "NoNotesAttached", "Notes");
    message(EnterValidVolume, "EnterValidVolume", "Enter Valid Volume Name.");
    message(SetPrice, "SetPrice", "Set Price:");
    message(UnitPrice, "UnitPrice", "Unit Price:");
    message(EnterQuantity, "EnterQuantity", "Enter Quantity");
    message(NoVolumes, "NoVolumes", "Cannot delete last volume.");
    message(InvalidPercent, "InvalidPercent", "Percents must be greater than zero.");
    message(InvalidAmount, "InvalidAmount", "Amounts must be greater than zero.");
    message(MultiVolume, "MultiVolume", "Required Volume/Part Distribution is not set.");
    message(NoValidAccounts, "NoValidAccounts", "There are no valid accounts available for selected fiscal year.");
    message(NoValidFYs, "NoValidFYs", "There are no valid fiscal year(s) available for this customer account.");
    message(NoMultiLocs, "NoMultiLocs", "Cannot delete last Location");
    message(MultiLocation, "MultiLocation", "Orders must have a ship to address. Serial orders must have a location.");
    message(CancelExceedsOrdered, "CancelExceedsOrdered",
            "Cancel quantity entered exceeds quantity eligible for canceling");
    message(SubscriptionEndDateWarning, "SubscriptionEndDateWarning",
            "Are you sure you want the End Subscription date to be before the Start Subscription date?");
    message(SubscriptionCancelDateWarning, "SubscriptionCancelDateWarning",
            "Are you sure you want the Cancel Subscription date to be before the Start Subscription date?");
    message(InvalidCancelQty, "InvalidCancelQty", "Enter a valid cancel quantity");
    message(AccountNotValid, "AccountNotValid",
            "Cannot view/update this item. The fund account associated with this item does not match the vendor "
            "contract customer account's fund account.");
    message(Disabled, "Disabled", "Disabled");

    OuterPages = new TPageControl(this);
    OuterPages->SetName("OuterPages");
    OrderInfoSheet = DtlSheet(this, OuterPages, "OrderInfoSheet", "Order Info/Distribution");
    BibInfoSheet = DtlSheet(this, OuterPages, "BibInfoSheet", "Bibliographic Information");
    BibInfoListBox = new TMultiColumnListBox(this);
    BibInfoListBox->SetName("BibInfoListBox");
    BibInfoListBox->AddSection("Label", 140);
    BibInfoListBox->AddSection("Data", 480);
    BibInfoListBox->SetVisibleHeader(false);
    BibInfoListBox->SetMinSize(600, 300);
    SetDropTarget(BibInfoListBox, [this](TControl*, TDragObject& object, int, int) { BibInfoListBoxDragDrop(object); });
    BibInfoSheet->SetColumnLayout().Add(BibInfoListBox, 1);

    TitleLabel = acq_controls::Label(this, "TitleLabel", "");
    LineItemPageControl = new TPageControl(this);
    LineItemPageControl->SetName("LineItemPageControl");
    LineItemPageControl->OnChange = [this](TObject*) { LineItemPageControlChange(); };
    {
        auto& column = OrderInfoSheet->SetColumnLayout();
        column.Add(TitleLabel);
        column.Add(LineItemPageControl, 1);
    }

    // The header page.
    HeaderSheet = DtlSheet(this, LineItemPageControl, "HeaderSheet", "Line Item Header Information");
    UnitPriceLabel = acq_controls::Label(this, "UnitPriceLabel", "Unit Price:");
    UnitPriceEdit = DtlMoneyEdit(this, "UnitPriceEdit");
    UnitPriceLabel->SetFocusControl(UnitPriceEdit);
    CopiesEdit = DtlEdit(this, "CopiesEdit", 5);
    TotalPriceLabel = new TOvelCurrencyLabel(this);
    TotalPriceLabel->SetName("TotalPriceLabel");
    TotalPriceLabel->SetController(GetSharedCurrencyController());
    TotalPriceLabel->SetDisplayZero(true);
    StatusCombo = DtlCombo(this, "StatusCombo");
    SubjectCombo = DtlCombo(this, "SubjectCombo");
    DueDateTimePicker = DtlPicker(this, "DueDateTimePicker", false);
    ShipToCombo = DtlCombo(this, "ShipToCombo");
    LocationCombo = DtlCombo(this, "LocationCombo");
    CancelQtyLabel = acq_controls::Label(this, "CancelQtyLabel", "Copies To Cancel:");
    CancelQtyEdit = DtlEdit(this, "CancelQtyEdit");
    CancelQtyEdit->SetReadOnly(true);
    CancelQtyUpDown = new TUpDown(this);
    CancelQtyUpDown->SetName("CancelQtyUpDown");
    ReceivedLabel = acq_controls::Label(this, "ReceivedLabel", "Copies Received:");
    ReceivedEdit = DtlEdit(this, "ReceivedEdit");
    ReceivedEdit->SetReadOnly(true);
    VendorTitleEdit = DtlEdit(this, "VendorTitleEdit", 20);
    BarcodeEdit = DtlEdit(this, "BarcodeEdit");
    CollectionCombo = DtlCombo(this, "CollectionCombo");
    SourceCombo = DtlCombo(this, "SourceCombo");
    MaterialCombo = DtlCombo(this, "MaterialCombo");
    DiscountEdit = DtlMoneyEdit(this, "DiscountEdit");
    SurchargeEdit = DtlMoneyEdit(this, "SurchargeEdit");
    MusicNumberEdit = DtlEdit(this, "MusicNumberEdit", 100);
    MusicNumberEdit->SetEnabled(false);
    RequestIdCaption = acq_controls::Label(this, "RequestIdCaption", "Purchase Request ID:");
    RequestIdLabel = acq_controls::Label(this, "RequestIdLabel", "");
    BranchReferenceCaption = acq_controls::Label(this, "BranchReferenceCaption", "Branch Library Reference Number:");
    BranchReferenceLabel = acq_controls::Label(this, "BranchReferenceLabel", "");
    {
        auto& form = HeaderSheet->SetFormLayout();
        form.AddRow(UnitPriceLabel, UnitPriceEdit);
        form.AddRow(acq_controls::Label(this, "CopiesCaption", "Copies:"), CopiesEdit);
        form.AddRow(acq_controls::Label(this, "TotalPriceCaption", "Total Price:"), TotalPriceLabel);
        form.AddRow(acq_controls::Label(this, "StatusCaption", "Status:"), StatusCombo);
        form.AddRow(acq_controls::Label(this, "SubjectCaption", "Subject Code:"), SubjectCombo);
        form.AddRow(acq_controls::Label(this, "DueDateCaption", "Due Date:"), DueDateTimePicker);
        form.AddRow(acq_controls::Label(this, "ShipToCaption", "Shipping Sent To:"), ShipToCombo);
        form.AddRow(acq_controls::Label(this, "LocationCaption", "Location:"), LocationCombo);
        auto& cancel = form.AddBoxRow(CancelQtyLabel);
        cancel.Add(CancelQtyEdit);
        cancel.Add(CancelQtyUpDown);
        cancel.AddStretch();
        form.AddRow(ReceivedLabel, ReceivedEdit);
        form.AddRow(acq_controls::Label(this, "VendorTitleCaption", "Vendor Title ID:"), VendorTitleEdit);
        form.AddRow(acq_controls::Label(this, "BarcodeCaption", "Requestor Barcode:"), BarcodeEdit);
        form.AddRow(acq_controls::Label(this, "CollectionCaption", "Collection Code:"), CollectionCombo);
        form.AddRow(acq_controls::Label(this, "SourceCaption", "Source of Selection:"), SourceCombo);
        form.AddRow(acq_controls::Label(this, "MaterialCaption", "Material:"), MaterialCombo);
        form.AddRow(acq_controls::Label(this, "DiscountCaption", "Discount Amount:"), DiscountEdit);
        form.AddRow(acq_controls::Label(this, "SurchargeCaption", "Surcharge Amount:"), SurchargeEdit);
        form.AddRow(acq_controls::Label(this, "MusicNumberCaption", "Music Number:"), MusicNumberEdit);
        form.AddRow(RequestIdCaption, RequestIdLabel);
        form.AddRow(BranchReferenceCaption, BranchReferenceLabel);
    }
    CancelQtyLabel->SetVisible(false);
    CancelQtyEdit->SetVisible(false);
    CancelQtyUpDown->SetVisible(false);
    ReceivedLabel->SetVisible(false);
    ReceivedEdit->SetVisible(false);

    // The renewal page (a trailing blank tells its tab apart).
    RenewalSheet = DtlSheet(this, LineItemPageControl, "RenewalSheet", "Line Item Header Information ");
    RenewalPriceEdit = DtlMoneyEdit(this, "RenewalPriceEdit");
    RenewalCopiesEdit = DtlEdit(this, "RenewalCopiesEdit", 5);
    RenewalTotalLabel = new TOvelCurrencyLabel(this);
    RenewalTotalLabel->SetName("RenewalTotalLabel");
    RenewalTotalLabel->SetController(GetSharedCurrencyController());
    RenewalTotalLabel->SetDisplayZero(true);
    {
        auto& form = RenewalSheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "RenewalPriceCaption", "Unit Price:"), RenewalPriceEdit);
        form.AddRow(acq_controls::Label(this, "RenewalCopiesCaption", "Copies:"), RenewalCopiesEdit);
        form.AddRow(acq_controls::Label(this, "RenewalTotalCaption", "Total Price:"), RenewalTotalLabel);
    }
    RenewalSheet->SetTabVisible(false);

    // The account page.
    AccountSheet = DtlSheet(this, LineItemPageControl, "AccountSheet", "Account Information");
    AccountMCListBox = new TMultiColumnListBox(this);
    AccountMCListBox->SetName("AccountMCListBox");
    for (const auto& [caption, width] :
         std::vector<std::pair<const char*, int>>{{"Fiscal Year", 120}, {"Account ID", 160}, {"Percent", 80}, {"Amount", 100}})
        AccountMCListBox->AddSection(caption, width);
    AccountMCListBox->SetMinSize(480, 120);
    AccountMCListBox->GetList().OnClick = [this](TObject*) { AccountMCListBoxClick(); };
    FiscalCombo = DtlCombo(this, "FiscalCombo");
    AccountCombo = DtlCombo(this, "AccountCombo");
    PercentEdit = DtlEdit(this, "PercentEdit");
    PercentEdit->OnKeyPress = [this](TObject*, char32_t& key) {
        if (key == U'\r') {
            key = 0;
            PercentEditExit();
        }
    };
    PercentEdit->OnExit = [this](TObject*) { PercentEditExit(); };
    AmountEdit = DtlMoneyEdit(this, "AmountEdit");
    AmountEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return || key == vk::Tab) {
            percentTyped_ = false;
            ApplyAmount();
            amountTyped_ = false;
        } else {
            amountTyped_ = true;
        }
    };
    AmountEdit->OnExit = [this](TObject*) { AmountEditExit(); };
    FundCodeLabel = acq_controls::Label(this, "FundCodeLabel", "");
    AddAccountBtn = new TButton(this);
    AddAccountBtn->SetName("AddAccountBtn");
    AddAccountBtn->SetCaption("&Add Account");
    AddAccountBtn->OnClick = [this](TObject*) { AddAccountBtnClick(); };
    DeleteAccountBtn = new TButton(this);
    DeleteAccountBtn->SetName("DeleteAccountBtn");
    DeleteAccountBtn->SetCaption("&Delete Account");
    DeleteAccountBtn->OnClick = [this](TObject*) { DeleteAccountBtnClick(); };
    {
        auto& column = AccountSheet->SetColumnLayout();
        column.Add(AccountMCListBox, 1);
        auto& form = column.AddForm();
        auto* fiscalCaption = acq_controls::Label(this, "FiscalCaption", "Fiscal &Year:");
        fiscalCaption->SetFocusControl(FiscalCombo);
        form.AddRow(fiscalCaption, FiscalCombo);
        auto* accountCaption = acq_controls::Label(this, "AccountCaption", "Acc&ount:");
        accountCaption->SetFocusControl(AccountCombo);
        form.AddRow(accountCaption, AccountCombo);
        auto* percentCaption = acq_controls::Label(this, "PercentCaption", "&Percent:");
        percentCaption->SetFocusControl(PercentEdit);
        form.AddRow(percentCaption, PercentEdit);
        auto* amountCaption = acq_controls::Label(this, "AmountCaption", "A&mount:");
        amountCaption->SetFocusControl(AmountEdit);
        form.AddRow(amountCaption, AmountEdit);
        form.AddRow(acq_controls::Label(this, "FundCodeCaption", "Fund Code:"), FundCodeLabel);
        auto& buttons = column.AddRow();
        buttons.Add(AddAccountBtn);
        buttons.Add(DeleteAccountBtn);
        buttons.AddStretch();
    }

    BuildPartPages();

    EnrichedSheet = DtlSheet(this, LineItemPageControl, "EnrichedSheet", "Enriched Data");
    AcqEnrichedValuesFrame = new TEnrichedValuesFrame(this);
    AcqEnrichedValuesFrame->SetName("AcqEnrichedValuesFrame");
    AcqEnrichedValuesFrame->OnEdited = [this] {
        DoneBtn->SetEnabled(true);
        lineChanged_ = AcqEnrichedValuesFrame->Modified;
    };
    EnrichedSheet->SetColumnLayout().Add(AcqEnrichedValuesFrame, 1);

    EnumerationSheet = DtlSheet(this, LineItemPageControl, "EnumerationSheet", "Enumeration Information");
    EnumerationMemo = new TMemo(this);
    EnumerationMemo->SetName("EnumerationMemo");
    EnumerationMemo->SetMinSize(300, 80);
    StartPicker = DtlPicker(this, "StartPicker", true);
    EndPicker = DtlPicker(this, "EndPicker", true);
    CancelPicker = DtlPicker(this, "CancelPicker", true);
    StartDateLabel = acq_controls::Label(this, "StartDateLabel", "");
    EndDateLabel = acq_controls::Label(this, "EndDateLabel", "");
    CancelDateLabel = acq_controls::Label(this, "CancelDateLabel", "");
    for (TDateTimePicker* picker : {StartPicker, EndPicker, CancelPicker}) {
        picker->SetDate(Date());
        picker->SetChecked(false);
    }
    {
        auto& form = EnumerationSheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "EnumerationCaption", "Enumeration Information:"), EnumerationMemo);
        const auto dateRow = [&](const char* name, const char* caption, TDateTimePicker* picker, TLabel* label) {
            auto& row = form.AddBoxRow(acq_controls::Label(this, name, caption));
            row.Add(picker);
            row.Add(label, 1);
        };
        dateRow("StartCaption", "Start Subscription:", StartPicker, StartDateLabel);
        dateRow("EndCaption", "End Subscription:", EndPicker, EndDateLabel);
        dateRow("CancelCaption", "Cancel Date:", CancelPicker, CancelDateLabel);
    }

    CreditsSheet = DtlSheet(this, LineItemPageControl, "CreditsSheet", "Credits");
    CreditTree = new TStringTree(this);
    CreditTree->SetName("CreditTree");
    CreditTree->AddColumn("Credit ID", 140);
    CreditTree->AddColumn("Credit Type", 140);
    CreditTree->AddColumn("Amount", 120);
    CreditTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!credits_ || node->Index() >= credits_->Count()) return;
        const TXarCreditRecord& credit = credits_->GetCredit(node->Index());
        if (column == 0) text = credit.GetCreditId();
        if (column == 1) {
            const std::string key = "CreditType" + std::to_string(credit.GetCreditType());
            static const std::map<int32_t, std::string> fallback{
                {0, "Internal"}, {1, "Specific"}, {2, "Prepaid"}, {3, "Internal Order"}};
            const auto found = fallback.find(credit.GetCreditType());
            text = AcqModule ? GetDataModuleMessage(AcqModule, key)
                             : found != fallback.end() ? found->second : std::string();
        }
        if (column == 2 && credit.GetAmount()) {
            const std::string code = po_fields::Trimmed(credit.GetAmount()->GetCurrencyCode());
            const TDecimalAmount value = credit.GetAmount()->GetValue();
            TCurrencyController* controller = GetSharedCurrencyController();
            text = controller ? controller->FormatAmount(code, value.Rescaled(CurrencyAmountScale).Digits)
                              : value.Rescaled(2).ToString();
        }
    };
    CreditsSheet->SetColumnLayout().Add(CreditTree, 1);

    DoneBtn = new TButton(this);
    DoneBtn->SetName("DoneBtn");
    DoneBtn->SetCaption("&Save");
    DoneBtn->OnClick = [this](TObject*) { DoneBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(); };
    ClaimsBtn = new TButton(this);
    ClaimsBtn->SetName("ClaimsBtn");
    ClaimsBtn->SetCaption("Claims");
    ClaimsBtn->OnClick = [this](TObject*) { ClaimsBtnClick(); };
    NotesBtn = new TButton(this);
    NotesBtn->SetName("NotesBtn");
    NotesBtn->SetCaption("Notes");
    NotesBtn->OnClick = [this](TObject*) { NotesBtnClick(); };
    DistributionButton = new TButton(this);
    DistributionButton->SetName("DistributionButton");
    DistributionButton->SetCaption("Distribution");
    DistributionButton->SetVisible(false);
    DistributionButton->SetEnabled(false);
    DistributionButton->OnClick = [this](TObject*) { DistributionButtonClick(); };

    auto& column = SetColumnLayout();
    column.Add(OuterPages, 1);
    auto& buttons = column.AddRow();
    buttons.Add(ClaimsBtn);
    buttons.Add(NotesBtn);
    buttons.Add(DistributionButton);
    buttons.AddStretch();
    buttons.Add(DoneBtn);
    buttons.Add(CancelBtn);

    // Copies fields take digits and backspace only.
    for (TEdit* edit : {CopiesEdit, RenewalCopiesEdit})
        edit->OnKeyPress = [](TObject*, char32_t& key) {
            if (!(key >= U'0' && key <= U'9') && key != U'\b') key = 0;
        };
    for (TControl* control : std::initializer_list<TControl*>{UnitPriceEdit, CopiesEdit, DiscountEdit, SurchargeEdit,
                                                              RenewalPriceEdit, RenewalCopiesEdit})
        control->OnExit = [this, control](TObject*) { PriceEditExit(control); };
    // Leaving a list picks the item whose text was typed, ignoring case.
    for (TComboBox* combo : {ShipToCombo, LocationCombo, StatusCombo, SubjectCombo, CollectionCombo, SourceCombo,
                             MaterialCombo, AccountCombo})
        combo->OnExit = [combo](TObject*) {
            const std::string typed = combo->GetText();
            const TStrings& items = combo->GetItems();
            if (combo->GetItemIndex() >= 0 && items.Get(combo->GetItemIndex()) == typed) return;
            for (int i = 0; i < items.GetCount(); ++i)
                if (DtlSameText(items.Get(i), typed)) {
                    combo->SetItemIndex(i);
                    return;
                }
        };
    CancelQtyUpDown->OnClick = [this](TObject*, TUDBtnType) { CancelQuantityChange(); };

    // The pop-up of every control.
    auto* popup = new TPopupMenu(this);
    popup->SetName("LinePopupMenu");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");
    auto* accounts = new TMenuItem(this);
    accounts->SetName("AccountManagementMenuItem");
    accounts->SetCaption("Account Management");
    accounts->OnClick = [this](TObject*) { GetOrderWindowLinks().ShowAccountManagement(GetConnection()); };
    popup->GetItems()->Add(accounts);
    SetPopupMenu(popup);

    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        // Ctrl+Tab and Ctrl+Shift+Tab page through the line's pages.
        if (key != vk::Tab || !(shift & ssCtrl)) return;
        key = 0;
        if (OuterPages->GetActivePage() != OrderInfoSheet) {
            OuterPages->SelectNextPage(!(shift & ssShift));
            return;
        }
        LineItemPageControl->SelectNextPage(!(shift & ssShift));
        TTabSheet* page = LineItemPageControl->GetActivePage();
        TControl* first = page == HeaderSheet        ? static_cast<TControl*>(UnitPriceEdit)
                          : page == RenewalSheet     ? static_cast<TControl*>(RenewalPriceEdit)
                          : page == AccountSheet     ? static_cast<TControl*>(&AccountMCListBox->GetList())
                          : page == EnumerationSheet ? static_cast<TControl*>(EnumerationMemo)
                          : page == CreditsSheet     ? static_cast<TControl*>(CreditTree)
                          : page == VolumeSheet      ? static_cast<TControl*>(SetCheckBox)
                          : page == LocationsSheet   ? static_cast<TControl*>(LineLocationTree)
                                                     : static_cast<TControl*>(AcqEnrichedValuesFrame->EnrichedValuesTree);
        if (first->CanFocus()) first->SetFocus();
    };

    // Every edit of the line's values is tracked (DetailWinControlChange).
    for (TComboBox* combo : {StatusCombo, SubjectCombo, ShipToCombo, LocationCombo, CollectionCombo, SourceCombo,
                             MaterialCombo})
        combo->OnChange = [this, combo](TObject*) { DetailWinControlChange(combo); };
    for (TEdit* edit : std::initializer_list<TEdit*>{UnitPriceEdit, CopiesEdit, DiscountEdit, SurchargeEdit, BarcodeEdit,
                                                     VendorTitleEdit, RenewalPriceEdit, RenewalCopiesEdit})
        edit->OnChange = [this, edit](TObject*) { DetailWinControlChange(edit); };
    for (TDateTimePicker* picker : {DueDateTimePicker, StartPicker, EndPicker, CancelPicker})
        picker->OnChange = [this, picker](TObject*) { DetailWinControlChange(picker); };
    DueDateTimePicker->OnKeyPress = [this](TObject*, char32_t&) {
        if (wired_) DoneBtn->SetEnabled(true);
    };
    EnumerationMemo->OnChange = [this](TObject*) { DetailWinControlChange(EnumerationMemo); };
    AccountCombo->OnChange = [this](TObject*) {
        if (wired_) AccountComboChange();
    };
    FiscalCombo->OnChange = [this](TObject*) {
        if (wired_) FiscalComboChange();
    };
}

TAcqzPO_DtlForm::~TAcqzPO_DtlForm() = default;

bool TAcqzPO_DtlForm::IsEditMode() const { return mode_ != kView && mode_ != kDelete && mode_ != kCancel; }

bool TAcqzPO_DtlForm::IsContinuation() const
{
    return order_ && TAcquisitionsParameters::IsContinuationOrderType(order_->OrderType);
}

int TAcqzPO_DtlForm::DistributionMode() const
{
    if (!order_ || order_->OrderType != 0 || distributionOff_) return 0;
    TAcquisitionsParameters acquisitions(GetConnection());
    return acquisitions.GetDistributionMode();
}

std::string TAcqzPO_DtlForm::Money(pm::TTotal total) const
{
    if (TCurrencyController* controller = GetSharedCurrencyController()) return controller->FormatAmount(currency_, total);
    return pm::FromTotal(total).Rescaled(digits_).ToString();
}

int64_t TAcqzPO_DtlForm::CopiesValue() const { return WholeNumber(CopiesEdit->GetText()).value_or(0); }
TDecimalAmount TAcqzPO_DtlForm::PriceValue() const { return EditAmount(UnitPriceEdit); }
TDecimalAmount TAcqzPO_DtlForm::DiscountValue() const { return EditAmount(DiscountEdit); }
TDecimalAmount TAcqzPO_DtlForm::SurchargeValue() const { return EditAmount(SurchargeEdit); }
pm::TTotal TAcqzPO_DtlForm::TotalValue() const { return TotalPriceLabel->GetValue(); }
TDecimalAmount TAcqzPO_DtlForm::Base() const { return pd::Multiply(PriceValue(), CopiesValue()); }

// --- opening -----------------------------------------------------------------------------

bool TAcqzPO_DtlForm::OpenForOrderWindow(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                                         const TOrderLineWindowContext& context)
{
    if (!connection) return false;
    auto* window = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
    window->SetConnection(connection);
    window->SetLimitedUpdate(context.LimitedUpdate);
    window->SetCopiedOrder(context.CopiedOrder);
    window->OnLineSaved = context.LineSaved;
    window->OnLineCancelRequested = context.LineCancelRequested;
    window->OnClosed = context.Closed;
    if (!window->OpenLine(line, order, context.Renewal, context.Mode)) return false;
    window->SetUpdateRefused(context.UpdateRefused);
    return true;
}

bool TAcqzPO_DtlForm::OpenLine(TXarAcqzPODetail& line, TXarRecAcqzPO& order, bool renewal, int mode)
{
    TConnection* connection = GetConnection();
    order_ = &order;
    line_ = &line;
    mode_ = mode;
    location_ = order.Location == -1 ? 10000 : order.Location;
    institution_ = order.GetOrderInstitution(connection);
    if (institution_ == -1) {
        TCirculationParameters circulation(connection);
        institution_ = circulation.GetInstitutionOfLocation(location_);
    }
    currency_ = po_fields::Trimmed(order.CurrencyCode);
    digits_ = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(currency_)) digits_ = format->GetDecimalDigits();
    previousDiscount_ = {};
    previousSurcharge_ = {};
    statuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, kLineStatusesNumber);
    {
        TStringList names;
        statuses_->ListStatuses(names);
        TStrings& items = StatusCombo->GetItems();
        items.Clear();
        statusIds_.clear();
        for (int n = 0; n < names.GetCount(); ++n)
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(names.GetObject(n))) {
                items.Add(status->Name);
                statusIds_.push_back(status->Id);
            }
    }
    // Claims only for orders that went out or continue, never for a line
    // copied in from another order.
    const int32_t orderStatusType = statuses_->FindStatus(order.StatusId).StatusType;
    ClaimsBtn->SetEnabled((mode_ == kView || mode_ == kUpdate) &&
                          ((orderStatusType >= 5 && orderStatusType <= 7) || order.OrderType > 1) && !line.Copied &&
                          !copiedOrder_);
    accounts_ = line.GetAccounts() ? TXarAcqzPOAccountList::CreateCopy(line.GetAccounts())
                                   : std::make_unique<TXarAcqzPOAccountList>();
    renewal_ = renewal;
    RenewalSheet->SetTabVisible(renewal_);
    pendingGroups_.reset();
    pendingGroupCount_ = -1;
    distributionChanged_ = false;
    distributionOff_ = false;
    SetUpDistributionButton();
    ApplyControlRules();
    loading_ = true;
    const bool loaded = renewal_ ? (FillLists(), true) && LoadFiscalYears() : LoadLine();
    if (loaded) {
        if (renewal_) {
            RenewalTotals();
            RefreshAccountList();
        }
        SetUpOrderTypePages();
    }
    loading_ = false;
    if (!loaded) {
        Close();
        return false;
    }
    wired_ = true;
    standardNumber_ = line.StandardNumber;
    author_ = line.Author;
    title_ = line.Title;
    bibId_ = line.BibId;
    const bool request = line.PurchaseRequestId != -1;
    for (TControl* control : std::initializer_list<TControl*>{RequestIdCaption, RequestIdLabel, BranchReferenceCaption,
                                                              BranchReferenceLabel})
        control->SetVisible(request);
    RequestIdLabel->SetCaption(request ? std::to_string(line.PurchaseRequestId) : std::string());
    BranchReferenceLabel->SetCaption(line.BranchReferenceNumber);
    ShowNotesCaption();
    Show();
    return true;
}

void TAcqzPO_DtlForm::ApplyControlRules()
{
    const bool edit = IsEditMode();
    const bool open = edit || limitedUpdate_;
    UnitPriceEdit->SetReadOnly(!edit && !limitedUpdate_);
    CopiesEdit->SetReadOnly(!edit && !limitedUpdate_);
    for (TControl* control :
         std::initializer_list<TControl*>{DueDateTimePicker, BarcodeEdit, DiscountEdit, SurchargeEdit})
        control->SetEnabled(open);
    for (TControl* control : std::initializer_list<TControl*>{StatusCombo, SubjectCombo, ShipToCombo, LocationCombo,
                                                              VendorTitleEdit, CollectionCombo, SourceCombo,
                                                              MaterialCombo})
        control->SetEnabled(edit);
    const bool cancelling = mode_ == kCancel && !IsContinuation();
    for (TControl* control :
         std::initializer_list<TControl*>{CancelQtyLabel, CancelQtyEdit, CancelQtyUpDown, ReceivedLabel, ReceivedEdit})
        control->SetVisible(cancelling);
    if (DistributionMode() == 1) {
        ShipToCombo->SetEnabled(false);
        LocationCombo->SetEnabled(false);
        CopiesEdit->SetEnabled(false);
    }
    for (TControl* control : std::initializer_list<TControl*>{AddAccountBtn, DeleteAccountBtn, FiscalCombo, AccountCombo})
        control->SetEnabled(edit);
    PercentEdit->SetReadOnly(!edit);
    AmountEdit->SetReadOnly(!edit);
    EnumerationMemo->SetEnabled(open);
    for (TDateTimePicker* picker : {StartPicker, EndPicker}) picker->SetVisible(open);
    CancelPicker->SetVisible(open || mode_ == kCancel);
    // Notes: outside editing only when there are some to read.
    const TXarAcqzAttachedNotes* notes = line_ ? line_->GetNotes() : nullptr;
    const bool hasNotes = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetEnabled(edit || limitedUpdate_ || (mode_ == kCancel && !IsContinuation()) || hasNotes);
    // Save and Cancel.
    const bool spent = IsContinuation() && line_ && line_->ReceivedQuantity >= line_->Quantity && line_->Quantity > 0;
    if (spent) {
        DoneBtn->SetEnabled(false);
        AccountSheet->SetEnabled(false);
        CancelBtn->SetCaption(UnitText("OK"));
    } else if (edit || cancelling) {
        CancelBtn->SetCaption("&Cancel");
        DoneBtn->SetEnabled(true);
    } else {
        DoneBtn->SetEnabled(false);
        if (!limitedUpdate_) CancelBtn->SetCaption(UnitText("OK"));
    }
}

bool TAcqzPO_DtlForm::LoadLine()
{
    TXarAcqzPODetail& line = *line_;
    credits_ = line.GetCredits() ? TXarCreditList::CreateCopy(line.GetCredits()) : nullptr;
    CreditsSheet->SetTabVisible(credits_ != nullptr);
    ShowCredits();
    if (!FillLists() || !LoadFiscalYears()) return false;
    if (IsContinuation()) StatusCombo->SetEnabled(false);
    DueDateTimePicker->SetDate(line.DueDate != 0 ? line.DueDate : Date());
    UnitPriceEdit->SetCurrencyCode(line.GetUnitPrice() ? line.GetUnitPrice()->GetCurrencyCode() : currency_);
    SetEditAmount(UnitPriceEdit, UnitValue(line.GetUnitPrice()));
    previousPrice_ = UnitValue(line.GetUnitPrice());
    int64_t copies = line.Quantity;
    const TXarAcqzMultipleLocationList* places = line.GetMultipleLocations();
    if (TAcqAllowMultipleLocationsFlag::IsSet(GetConnection()) && mode_ == kAdd && order_->OrderType != 5 && places &&
        places->Count() > 0) {
        copies = 0;
        for (int i = 0; i < places->Count(); ++i) copies += places->GetLocation(i).Copies;
    }
    CopiesEdit->SetText(std::to_string(copies));
    previousCopies_ = copies;
    InitialDiscountAndSurcharge();
    MusicNumberEdit->SetText(line.MusicPublisherNumber);
    TitleLabel->SetCaption(line.Title);
    TotalPriceLabel->SetCurrencyCode(currency_);
    if (mode_ == kCancel && !IsContinuation()) {
        const int64_t open = std::max<int64_t>(0, line.Quantity - line.ReceivedQuantity);
        TotalPriceLabel->SetValue(pm::ToTotal(pd::Multiply(PriceValue(), line.Quantity - open)));
    } else {
        TDecimalAmount total = pd::Multiply(PriceValue(), line.Quantity);
        if (line.GetSurcharge()) total = pd::Add(total, previousSurcharge_);
        if (line.GetDiscount()) total = pd::Subtract(total, previousDiscount_);
        TotalPriceLabel->SetValue(pm::ToTotal(total));
    }
    // The lists' current values.
    subjects_.Selected = subjects_.IndexOfId(line.SubjectCodeId);
    if (subjects_.Selected < 0 && !subjects_.Entries.empty()) subjects_.Selected = 0;
    FillChoices(SubjectCombo, subjects_);
    SelectStatus();
    // A ship-to address the user may not choose: the first listed one,
    // which the line takes on Save.
    shipTo_.Selected = line.ShipToId == -1 ? -1 : shipTo_.IndexOfId(line.ShipToId);
    if (line.ShipToId != -1 && shipTo_.Selected < 0 && !shipTo_.Entries.empty()) shipTo_.Selected = 0;
    FillChoices(ShipToCombo, shipTo_);
    sourceChoices_.Selected = line.SourceOfSelectionId == -1 ? 0 : sourceChoices_.IndexOfId(line.SourceOfSelectionId);
    FillChoices(SourceCombo, sourceChoices_);
    collections_.Selected = collections_.IndexOfId(line.CollectionCodeId);
    if (collections_.Selected < 0) collections_.Selected = 0;
    FillChoices(CollectionCombo, collections_);
    MaterialCombo->SetItemIndex(line.MaterialType >= 1 && line.MaterialType <= 7 ? line.MaterialType - 1 : 7);
    VendorTitleEdit->SetText(line.VendorTitleId);
    BarcodeEdit->SetText(line.RequestorBarcode);
    if (mode_ == kCancel && !IsContinuation()) {
        const bool none = order_->OrderType == 1 || line.ReceivedQuantity == 0;
        const int open = none ? line.Quantity : std::max(0, line.Quantity - line.ReceivedQuantity);
        CancelQtyUpDown->SetMin(0);
        CancelQtyUpDown->SetMax(open);
        CancelQtyUpDown->SetPosition(open);
        CancelQtyEdit->SetText(std::to_string(open));
        ReceivedEdit->SetText(none ? "0" : std::to_string(line.ReceivedQuantity));
    }
    RefreshAccountList();
    return true;
}

void TAcqzPO_DtlForm::SelectStatus()
{
    int32_t id = line_->StatusId;
    if (mode_ == kCancel) id = statuses_->FindStatusByType(6).Id;
    auto found = std::find(statusIds_.begin(), statusIds_.end(), id);
    if (found == statusIds_.end())
        found = std::find(statusIds_.begin(), statusIds_.end(), statuses_->GetDefaultStatus().Id);
    StatusCombo->SetItemIndex(found == statusIds_.end() ? -1 : static_cast<int>(found - statusIds_.begin()));
}

void TAcqzPO_DtlForm::FillAddressesAndLocations()
{
    TConnection* connection = GetConnection();
    const bool superUser = TAcqSuperUserFlag::IsSet(connection);
    TAcquisitionsParameters acquisitions(connection);
    const int32_t addressMode = acquisitions.GetParameter10062();
    const IListPtr list = po_header::ListOrderAddresses(connection, superUser, addressMode, location_, institution_);
    const TInstitutions institutions(connection);
    shipTo_ = {};
    for (const auto& address : ListItems<IAcqAddress>(list)) {
        const std::string symbol = institutions.FindInstitution(address->GetInstitutionId()).Symbol;
        shipTo_.Entries.push_back({po_header::AddressText(address->GetName(), symbol, superUser), address->GetId()});
    }
    SortChoices(shipTo_);

    TLocationList all(connection, -1);
    TStringList names;
    if (!superUser && addressMode == 1) {
        if (location_ % 10000 != 0) {
            if (const TLocationItem* item = all.FindLocation(location_))
                names.AddObject(item->Name, const_cast<TLocationItem*>(item));
        } else {
            all.ListLocationsOfLibrary(location_, names);
        }
    } else {
        all.ListAccessibleLocations(names);
    }
    locations_ = {};
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* item = dynamic_cast<const TLocationItem*>(names.GetObject(i)))
            locations_.Entries.push_back({item->Name, item->Id});
    if (superUser || addressMode != 1) SortChoices(locations_);
    if (order_->OrderType != 1) locations_.Entries.insert(locations_.Entries.begin(), {"-------", -1});
    SelectLocation();
}

void TAcqzPO_DtlForm::SelectLocation()
{
    int selected = -1;
    if (line_->LocationId != -1)
        selected = locations_.IndexOfId(line_->LocationId);
    else if (order_->OrderType == 1)
        selected = locations_.IndexOfId(location_);
    else
        selected = mode_ == kAdd ? 0 : locations_.IndexOfId(-1);
    if (selected < 0) {
        if (mode_ == kView && locations_.IndexOfId(-1) < 0)
            locations_.Entries.insert(locations_.Entries.begin(), {"-------", -1});
        selected = locations_.Entries.empty() ? -1 : 0;
    }
    locations_.Selected = selected;
    FillChoices(LocationCombo, locations_);
}

bool TAcqzPO_DtlForm::FillLists()
{
    TConnection* connection = GetConnection();
    FillAddressesAndLocations();
    fiscalYears_ = std::make_unique<TFiscalYearManager>(connection);

    subjects_ = {};
    if (const IAcqSubjectCodeManagerPtr manager = TAcqSubjectCodeManagerFactory::GetManager(connection))
        if (const IListPtr codes = manager->GetInstitutionSubjectCodes(institution_))
            for (const auto& code : ListItems<IAcqSubjectCode>(codes))
                subjects_.Entries.push_back({code->GetName(), code->GetId()});
    SortChoices(subjects_);

    collections_ = {};
    {
        TCollectionCodeList codes(connection);
        TNamedEntries<const TCollectionCode*> named;
        codes.GetNames(named);
        for (const auto& [name, code] : named)
            if (code) collections_.Entries.push_back({name, code->Code});
        SortChoices(collections_);
        collections_.Entries.insert(collections_.Entries.begin(), {"-------", -1});
    }

    // Sources of selection: the super user's of every institution with its
    // name in front, else the current institution's; deleted ones only
    // when the line is read or updated.
    sources_ = std::make_unique<TSourceOfSelectionList>(connection);
    sourceChoices_ = {};
    sourceChoices_.Entries.push_back({"-------", -1});
    TStringList names;
    const bool withDeleted = mode_ == kView || mode_ == kUpdate;
    if (TAcqSuperUserFlag::IsSet(connection)) {
        const TInstitutions institutions(connection);
        for (int i = 0; i < institutions.GetCount(); ++i) {
            const TInstitutionItem& item = institutions.GetItem(i);
            const std::string prefix = "(" + item.Name + ") ";
            if (withDeleted)
                sources_->AddWithPrefix(names, item.Id, prefix);
            else
                sources_->AddActiveWithPrefix(names, item.Id, prefix);
        }
    } else {
        TCirculationParameters circulation(connection);
        if (withDeleted)
            sources_->ListForInstitution(names, circulation.GetInstitution());
        else
            sources_->ListActiveForInstitution(names, circulation.GetInstitution());
    }
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* source = dynamic_cast<const TSourceOfSelection*>(names.GetObject(i)))
            sourceChoices_.Entries.push_back({names.Get(i), source->Id});
    SortChoices(sourceChoices_, 1);

    TStrings& materials = MaterialCombo->GetItems();
    materials.Clear();
    for (const char* key : kMaterialKeys) materials.Add(GetNewMessage(key));
    materials.Add("-------");
    MaterialCombo->SetItemIndex(7);
    return true;
}

void TAcqzPO_DtlForm::SetUpOrderTypePages()
{
    const int32_t type = order_->OrderType;
    EnumerationSheet->SetTabVisible(type != 0 && type != 5);
    EnumerationMemo->SetText(line_->Enumeration);
    const bool serial = type == 1;
    for (TControl* control : std::initializer_list<TControl*>{StartPicker, EndPicker, CancelPicker, StartDateLabel,
                                                              EndDateLabel, CancelDateLabel})
        if (!serial) control->SetVisible(false);
    if (serial) {
        const bool open = IsEditMode() || limitedUpdate_;
        const auto show = [open](TDateTimePicker* picker, TLabel* label, TDateTime date, bool pickerShown) {
            picker->SetVisible(pickerShown);
            label->SetVisible(!pickerShown);
            if (pickerShown) {
                picker->SetChecked(date != 0);
                if (date != 0) picker->SetDate(date);
            }
            label->SetCaption(date != 0 ? FormatDateTime("ddddd", date) : std::string());
            (void)open;
        };
        show(StartPicker, StartDateLabel, line_->SubscriptionStart, open);
        show(EndPicker, EndDateLabel, line_->SubscriptionEnd, open);
        show(CancelPicker, CancelDateLabel, line_->SubscriptionCancelDate, open || mode_ == kCancel);
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    const IListPtr types = enriched ? enriched->GetTypes(institution_) : nullptr;
    EnrichedSheet->SetTabVisible(types && types->Count() > 0);
    VolumeSheet->SetTabVisible(false);
    LocationsSheet->SetTabVisible(false);
    volumes_.reset();
    places_.reset();
    if (type == 5 && !renewal_)
        SetUpVolumePage();
    else if (type != 5 && TAcqAllowMultipleLocationsFlag::IsSet(GetConnection()))
        SetUpLocationsPage();
}

void TAcqzPO_DtlForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SearchBibRecord();
    OuterPages->SetActivePage(OrderInfoSheet);
    loading_ = true;
    UnitPriceEdit->SetCurrencyCode(currency_);
    loading_ = false;
    if (renewal_) {
        LineItemPageControl->SetActivePage(RenewalSheet);
        HeaderSheet->SetTabVisible(false);
        if (IsEditMode()) SetActiveControl(RenewalPriceEdit);
    } else if (volumes_) {
        // A multi-volume line opens on its volumes, "Set" first.
        LineItemPageControl->SetActivePage(VolumeSheet);
        VolumeUnitPriceEdit->SetCurrencyCode(currency_);
        if (IsEditMode()) SetActiveControl(SetCheckBox);
    } else {
        LineItemPageControl->SetActivePage(HeaderSheet);
        if (IsEditMode()) SetActiveControl(UnitPriceEdit);
    }
}

// --- the bibliographic record ------------------------------------------------------------

void TAcqzPO_DtlForm::SearchBibRecord()
{
    const int32_t id = bibRelinked_ ? bibId_ : line_->BibId;
    if (id <= 0 || !GetConnection()) return;
    bibSearch_ = po_line_editor::SearchLineRecord(*GetConnection(), id,
                                                  [this](const TMARCRec& record) { ShowBibRecord(record); }, this);
}

void TAcqzPO_DtlForm::ShowBibRecord(const TMARCRec& record)
{
    ShowRecordInView(GetConnection(), kLineRecordView, record, *BibInfoListBox);
}

bool TAcqzPO_DtlForm::BibInfoListBoxDragDrop(TDragObject& object)
{
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    const TMARCRec* record = carried ? carried->GetRecord() : nullptr;
    if (!record) return false;
    if (!(mode_ == kAdd || mode_ == kUpdate || (mode_ == kView && limitedUpdate_))) {
        MessageDlg(GetFormMessage(this, CannotReLinkBib), TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    const std::optional<po_line_editor::TRelinkedTitle> relinked = po_line_editor::RelinkedTitle(
        *record, !line_->StandardNumber.empty(),
        {GetFormMessage(this, NoTitleInfo), GetFormMessage(this, NoAuthorInfo), GetFormMessage(this, NoIsbn)});
    if (!relinked) return false;
    bibId_ = relinked->BibId;
    title_ = relinked->Title;
    author_ = relinked->Author;
    standardNumber_ = relinked->StandardNumber;
    ShowBibRecord(*record);
    BringToFront();
    lineChanged_ = true;
    bibRelinked_ = true;
    DoneBtn->SetEnabled(true);
    CancelBtn->SetCaption("&Cancel");
    return true;
}

// --- tracking changes --------------------------------------------------------------------

void TAcqzPO_DtlForm::MarkChanged()
{
    lineChanged_ = true;
    DoneBtn->SetEnabled(true);
}

void TAcqzPO_DtlForm::DetailWinControlChange(TObject* control)
{
    if (!wired_ || loading_ || !line_) return;
    lineChanged_ = true;
    const bool quantityMode = mode_ == kView || (mode_ == kUpdate && IsContinuation());
    if (control == StatusCombo && StatusCombo->GetItemIndex() >= 0 && (mode_ == kAdd || mode_ == kUpdate)) {
        const int32_t type = statuses_->FindStatus(statusIds_[StatusCombo->GetItemIndex()]).StatusType;
        if (type == 5 || type == 6 || type == 7 || type == 10) {
            MessageDlg(UnitText("InvalidStatus"), TMsgDlgType::mtError, mbOK);
            SelectStatus();
        }
    }
    if (control == DueDateTimePicker && mode_ == kView) {
        dueDateChanged_ = true;
        MarkChanged();
    }
    if (control == BarcodeEdit && BarcodeEdit->GetText() != line_->RequestorBarcode) {
        barcodeChanged_ = true;
        if (mode_ == kView) MarkChanged();
    }
    if (control == CopiesEdit && quantityMode) {
        copiesChanged_ = true;
        MarkChanged();
    }
    if (control == UnitPriceEdit && quantityMode) {
        priceChanged_ = true;
        MarkChanged();
    }
    if ((control == DiscountEdit || control == SurchargeEdit) && quantityMode) {
        if (control == DiscountEdit) {
            previousDiscount_ = DiscountValue();
            discountChanged_ = true;
        } else {
            previousSurcharge_ = SurchargeValue();
            surchargeChanged_ = true;
        }
        MarkChanged();
    }
    if (control == EnumerationMemo && mode_ == kView) {
        enumerationChanged_ = true;
        MarkChanged();
    }
    if (mode_ == kView) {
        if (control == StartPicker) startChanged_ = true;
        if (control == EndPicker) endChanged_ = true;
        if (control == CancelPicker) cancelChanged_ = true;
        if (control == StartPicker || control == EndPicker || control == CancelPicker) MarkChanged();
    }
    if (control == RenewalCopiesEdit && mode_ == kRenew && WholeNumber(RenewalCopiesEdit->GetText())) {
        CopiesEdit->SetText(RenewalCopiesEdit->GetText());
        copiesChanged_ = true;
        MarkChanged();
        RenewalTotals();
    }
    if (control == RenewalPriceEdit && mode_ == kRenew) {
        SetEditAmount(UnitPriceEdit, EditAmount(RenewalPriceEdit));
        priceChanged_ = true;
        MarkChanged();
        RenewalTotals();
    }
}

// --- money -------------------------------------------------------------------------------

TVendorCustomerAccount* TAcqzPO_DtlForm::FindOrderCustomerAccount() const
{
    if (!order_ || order_->CustomerAccountId == -1) return nullptr;
    return po_header::FindCustomerAccount(order_->GetVendorRecord(), order_->CustomerAccountId);
}

pm::TChargeRule TAcqzPO_DtlForm::DiscountRule(bool& found) const
{
    TVendorCustomerAccount* account = FindOrderCustomerAccount();
    found = account != nullptr;
    if (account) {
        const std::unique_ptr<TCurrencyUnit> fixed = account->GetDiscountAmount();
        pm::TChargeRule rule =
            pm::RuleOf(account->GetDiscountPercent(), fixed.get(), currency_, GetSharedCurrencyController());
        if (rule.Applies()) return rule;
    }
    TVendorRecord* vendor = order_ ? order_->GetVendorRecord() : nullptr;
    return {vendor ? vendor->GetPODiscount() : TDecimalAmount{}, std::nullopt};
}

pm::TChargeRule TAcqzPO_DtlForm::SurchargeRule() const
{
    TVendorCustomerAccount* account = FindOrderCustomerAccount();
    if (!account) return {};
    const std::unique_ptr<TCurrencyUnit> fixed = account->GetSurchargeAmount();
    return pm::RuleOf(account->GetSurchargePercent(), fixed.get(), currency_, GetSharedCurrencyController());
}

void TAcqzPO_DtlForm::ComputeDiscount()
{
    bool found = false;
    const pm::TChargeRule rule = DiscountRule(found);
    if (rule.Applies()) {
        const TDecimalAmount previousBase = pd::Multiply(previousPrice_, previousCopies_);
        const bool wasLoading = loading_;
        loading_ = true;
        DiscountEdit->SetCurrencyCode(currency_);
        SetEditAmount(DiscountEdit, pm::RecomputeCharge(rule, previousBase, Base(), DiscountValue(), digits_));
        loading_ = wasLoading;
    }
    previousDiscount_ = DiscountValue();
}

void TAcqzPO_DtlForm::ComputeSurcharge()
{
    const pm::TChargeRule rule = SurchargeRule();
    if (rule.Applies()) {
        const TDecimalAmount previousBase = pd::Multiply(previousPrice_, previousCopies_);
        const bool wasLoading = loading_;
        loading_ = true;
        SetEditAmount(SurchargeEdit, pm::RecomputeCharge(rule, previousBase, Base(), SurchargeValue(), digits_));
        loading_ = wasLoading;
    }
    previousSurcharge_ = SurchargeValue();
}

void TAcqzPO_DtlForm::InitialDiscountAndSurcharge()
{
    TXarAcqzPODetail& line = *line_;
    DiscountEdit->SetCurrencyCode(currency_);
    SurchargeEdit->SetCurrencyCode(currency_);
    const bool fresh = mode_ == kAdd || (mode_ == kUpdate && UnitValue(line.GetUnitPrice()) == TDecimalAmount{} &&
                                         order_->OrderType != 5);
    if (fresh && !(line.WindowMark != 0 && mode_ == kAdd)) {
        bool found = false;
        const pm::TChargeRule discount = DiscountRule(found);
        SetEditAmount(DiscountEdit, discount.Applies() ? pm::InitialCharge(discount, Base()) : TDecimalAmount{});
        SetEditAmount(SurchargeEdit, pm::InitialCharge(SurchargeRule(), Base()));
    } else {
        SetEditAmount(DiscountEdit, UnitValue(line.GetDiscount()));
        SetEditAmount(SurchargeEdit, UnitValue(line.GetSurcharge()));
    }
    previousDiscount_ = DiscountValue();
    previousSurcharge_ = SurchargeValue();
    // A line new to the window with a single account takes the account of
    // the vendor's customer account.
    if (line.WindowMark == 0 && accounts_->Count() == 1) {
        TVendorCustomerAccount* account = FindOrderCustomerAccount();
        if (!account && order_->GetVendorRecord()) {
            auto all = order_->GetVendorRecord()->GetCustomerAccounts();
            all->First();
            if (!all->IsDone()) account = all->GetCurrentAccount();
        }
        if (account) {
            const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
            const int32_t accountId = manager->GetFirstAccountId(account->GetAccountNumber(), GetConnection());
            const int32_t year = manager->GetFiscalYearOfAccount(accounts_->GetAccount(0).GetAccountId(), GetConnection());
            if (accountId != -1 && year != -1) {
                accounts_->GetAccount(0).SetAccountId(accountId);
                accounts_->GetAccount(0).SetFiscalYearId(year);
            }
        }
    }
}

void TAcqzPO_DtlForm::ShowLineTotal()
{
    TotalPriceLabel->SetValue(pm::LineTotal(CopiesValue(), PriceValue(), SurchargeValue(), DiscountValue()));
}

void TAcqzPO_DtlForm::PriceEditExit(TObject* control)
{
    if (!line_ || loading_) return;
    if (control == UnitPriceEdit || control == CopiesEdit) {
        const bool priceMoved = !(PriceValue() == previousPrice_);
        const bool copiesMoved = CopiesValue() != previousCopies_;
        if (!priceMoved && !copiesMoved) return;
        if (!loading_) {
            priceChanged_ = priceChanged_ || priceMoved;
            copiesChanged_ = copiesChanged_ || copiesMoved;
        }
        if (order_->OrderType != 5 && (mode_ == kAdd || mode_ == kUpdate || limitedUpdate_)) {
            ComputeDiscount();
            ComputeSurcharge();
        }
        ShowLineTotal();
        UpdateTotals(TotalValue());
        previousPrice_ = PriceValue();
        previousCopies_ = CopiesValue();
        if (IsEditMode()) MarkChanged();
    } else if (control == DiscountEdit || control == SurchargeEdit) {
        if (DiscountValue() == previousDiscount_ && SurchargeValue() == previousSurcharge_) return;
        discountChanged_ = discountChanged_ || !(DiscountValue() == previousDiscount_);
        surchargeChanged_ = surchargeChanged_ || !(SurchargeValue() == previousSurcharge_);
        previousDiscount_ = DiscountValue();
        previousSurcharge_ = SurchargeValue();
        ShowLineTotal();
        UpdateTotals(TotalValue());
        if (IsEditMode()) MarkChanged();
    }
}

void TAcqzPO_DtlForm::RenewalTotals()
{
    // The window's own fills are no edits.
    const bool wasLoading = loading_;
    struct TRestore {
        bool& flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{loading_, wasLoading};
    loading_ = true;
    // The copies typed wait for Save; only the load shows the line's.
    if (wasLoading) RenewalCopiesEdit->SetText(std::to_string(line_->Quantity));
    if (wasLoading) {
        RenewalPriceEdit->SetCurrencyCode(currency_);
        SetEditAmount(RenewalPriceEdit, UnitValue(line_->GetUnitPrice()));
        SetEditAmount(UnitPriceEdit, UnitValue(line_->GetUnitPrice()));
        CopiesEdit->SetText(std::to_string(line_->Quantity));
        previousPrice_ = UnitValue(line_->GetUnitPrice());
        previousCopies_ = line_->Quantity;
        DiscountEdit->SetCurrencyCode(currency_);
        SurchargeEdit->SetCurrencyCode(currency_);
        SetEditAmount(DiscountEdit, UnitValue(line_->GetDiscount()));
        SetEditAmount(SurchargeEdit, UnitValue(line_->GetSurcharge()));
        previousDiscount_ = DiscountValue();
        previousSurcharge_ = SurchargeValue();
    }
    RenewalTotalLabel->SetCurrencyCode(currency_);
    ComputeDiscount();
    ComputeSurcharge();
    const int64_t copies = WholeNumber(RenewalCopiesEdit->GetText()).value_or(0);
    TDecimalAmount total = pd::Multiply(EditAmount(RenewalPriceEdit), copies);
    if (line_->GetSurcharge()) total = pd::Add(total, previousSurcharge_);
    if (line_->GetDiscount()) total = pd::Subtract(total, previousDiscount_);
    RenewalTotalLabel->SetValue(pm::ToTotal(total));
    TotalPriceLabel->SetValue(pm::ToTotal(total));
}

void TAcqzPO_DtlForm::CancelQuantityChange()
{
    const int position = CancelQtyUpDown->GetPosition();
    if (position < CancelQtyUpDown->GetMin() || position > CancelQtyUpDown->GetMax()) return;
    CancelQtyEdit->SetText(std::to_string(position));
    TotalPriceLabel->SetValue(pm::ToTotal(pd::Multiply(PriceValue(), line_->Quantity - position)));
}

void TAcqzPO_DtlForm::UpdateTotals(pm::TTotal total)
{
    if (accounts_->Count() == 0) {
        AmountEdit->SetCurrencyCode(currency_);
        AmountEdit->SetValue(total);
        return;
    }
    pm::UpdateAmounts(*accounts_, total, digits_, currency_);
    ShowAccountRows();
    SelectEntry(0);
}

void TAcqzPO_DtlForm::ShowAccountRows()
{
    const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
    TStrings& rows = AccountMCListBox->GetItems();
    rows.Clear();
    for (int i = 0; i < accounts_->Count(); ++i) {
        const TXarAcqzPOAccount& entry = accounts_->GetAccount(i);
        const IAccountPtr account =
            manager->FindAccount(entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection());
        if (!account) {
            rows.Add("");
            continue;
        }
        const TDecimalAmount amount = entry.GetAmount() ? entry.GetAmount()->GetValue() : TDecimalAmount{};
        rows.Add(fiscalYears_->GetFiscalYearName(entry.GetFiscalYearId()) + "\t" + account->GetNumber() + "\t" +
                 entry.GetPercent().Normalized().ToString() + "\t" + Money(pm::ToTotal(amount)));
    }
}

void TAcqzPO_DtlForm::RefreshAccountList()
{
    const TXarAcqzPOGroupDistList* groups = pendingGroups_ ? pendingGroups_.get() : line_->GetGroupDistribution();
    if (DistributionMode() == 1 && groups && groups->Count() > 0 && distributionChanged_) {
        SplitByDistributionGroups();
        return;
    }
    for (int i = 0; i < accounts_->Count(); ++i) {
        TXarAcqzPOAccount& entry = accounts_->GetAccount(i);
        const TDecimalAmount whole = pm::FromTotal(TotalValue());
        entry.EnsureAmount().SetCurrencyCode(currency_);
        if (entry.GetAmount()->GetValue() == TDecimalAmount{})
            entry.GetAmount()->SetValue(pm::RoundTo(pd::MulDiv(pd::Multiply(whole, entry.GetPercent()), 1, 100), digits_));
    }
    NormalizeAccountSplit();
}

void TAcqzPO_DtlForm::NormalizeAccountSplit()
{
    pm::NormalizeAccountSplit(*accounts_, TotalValue(), digits_);
    ShowAccountRows();
    SelectEntry(0);
}

bool TAcqzPO_DtlForm::LoadFiscalYears()
{
    TConnection* connection = GetConnection();
    includeDisabled_ = mode_ == kView;
    if ((IsEditMode() && (mode_ == kUpdate || mode_ == kRenew)) || copiedOrder_) {
        for (int i = 0; i < accounts_->Count(); ++i) {
            const TAcqzFiscalYear* year = fiscalYears_->FindFiscalYear(accounts_->GetAccount(i).GetFiscalYearId());
            if (year && year->Disabled) {
                if (!line_->FiscalYearExemption)
                    MessageDlg(GetFormMessage(this, DisabledFYInUse), TMsgDlgType::mtInformation, mbOK);
                includeDisabled_ = true;
                break;
            }
        }
    }
    bool matches = true;
    TVendorRecord* vendor = order_->GetVendorRecord();
    if (vendor && vendor->IsContract()) {
        customerAccountFilter_ = order_->CustomerAccountId;
        TVendorCustomerAccount* account = FindOrderCustomerAccount();
        if (mode_ != kAdd && account && accounts_->Count() >= 2 &&
            accounts_->GetAccount(0).GetAccountId() != account->GetAccountNumber()) {
            MessageDlg(GetFormMessage(this, AccountNotValid), TMsgDlgType::mtError, mbOK);
            matches = false;
        }
    } else {
        customerAccountFilter_ = -1;
    }
    const IAcqConsortiumFiscalYearManagerPtr manager = TAcqConsortiumFiscalYearManager::Create(
        connection, location_, institution_, includeDisabled_, customerAccountFilter_);
    TStrings& items = FiscalCombo->GetItems();
    TGeneralParameters general(connection);
    if (TAcqSuperUserFlag::IsSet(connection) && general.IsConsortium())
        manager->FillFiscalYearsWithInstitution(items);
    else
        manager->FillFiscalYears(items);
    fiscalYearIds_.clear();
    for (int i = 0; i < items.GetCount(); ++i) fiscalYearIds_.push_back(ObjectId(items.GetObject(i)));
    if (items.GetCount() == 0) {
        if (matches) MessageDlg(GetFormMessage(this, NoValidFYs), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return matches;
}

bool TAcqzPO_DtlForm::FillAccountChoices(int32_t fiscalYear, bool loading)
{
    TStrings& items = AccountCombo->GetItems();
    items.Clear();
    accountIds_.clear();
    TVendorRecord* vendor = order_->GetVendorRecord();
    if (vendor && vendor->IsContract()) {
        if (FiscalCombo->GetItems().GetCount() > 0) {
            const int index = std::max(0, FiscalCombo->GetItemIndex());
            TAcqConsortiumAccountManager::Create(GetConnection(), fiscalYearIds_[static_cast<size_t>(index)], location_)
                ->FillCustomerAccountAccounts(items, order_->CustomerAccountId);
        }
    } else {
        TAcqConsortiumAccountManager::Create(GetConnection(), fiscalYear, location_)->FillAccounts(items);
    }
    for (int i = 0; i < items.GetCount(); ++i) accountIds_.push_back(ObjectId(items.GetObject(i)));
    if (items.GetCount() == 0) {
        MessageDlg(GetFormMessage(this, NoValidAccounts), TMsgDlgType::mtError, mbOK);
        if (loading) Close();
        return false;
    }
    AccountCombo->SetItemIndex(0);
    if (selectedEntry_ >= 0 && selectedEntry_ < accounts_->Count()) {
        const auto found = std::find(accountIds_.begin(), accountIds_.end(),
                                     accounts_->GetAccount(selectedEntry_).GetAccountId());
        if (found != accountIds_.end()) AccountCombo->SetItemIndex(static_cast<int>(found - accountIds_.begin()));
    }
    return true;
}

void TAcqzPO_DtlForm::SelectEntry(int index)
{
    if (index < 0 || index >= accounts_->Count()) return;
    selectedEntry_ = index;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(index);
    const auto yearIndex = [this](int32_t year) {
        const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), year);
        return found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin());
    };
    int year = yearIndex(entry.GetFiscalYearId());
    if (year < 0 && GetConnection()) {
        try {
            entry.InitializeDefault(*GetConnection());
        } catch (const Exception&) {
        }
        year = yearIndex(entry.GetFiscalYearId());
        if (year < 0 && !fiscalYearIds_.empty()) {
            year = 0;
            entry.SetFiscalYearId(fiscalYearIds_[0]);
            entry.EnsureAmount().SetValue({});
        }
    }
    FiscalCombo->SetItemIndex(year);
    if (year >= 0 && FillAccountChoices(fiscalYearIds_[static_cast<size_t>(year)], loading_) &&
        std::find(accountIds_.begin(), accountIds_.end(), entry.GetAccountId()) == accountIds_.end())
        ApplyAccountChoice();
    PercentEdit->SetText(entry.GetPercent().Normalized().ToString());
    AmountEdit->SetCurrencyCode(currency_);
    AmountEdit->SetValue(pm::ToTotal(entry.GetAmount() ? entry.GetAmount()->GetValue() : TDecimalAmount{}));
    const IAccountPtr account = TAcqzAccountFiscalYearFactory::GetManager()->FindAccount(
        entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection());
    FundCodeLabel->SetCaption(account ? account->GetFundCode() : std::string());
    AccountMCListBox->SetItemIndex(index);
}

void TAcqzPO_DtlForm::ApplyAccountChoice()
{
    if (selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count()) return;
    const int choice = AccountCombo->GetItemIndex();
    const int year = FiscalCombo->GetItemIndex();
    if (choice < 0 || year < 0) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    entry.SetAccountId(accountIds_[static_cast<size_t>(choice)]);
    entry.SetFiscalYearId(fiscalYearIds_[static_cast<size_t>(year)]);
    const IAccountPtr account =
        TAcqzAccountFiscalYearFactory::GetManager()->FindAccount(entry.GetFiscalYearId(), entry.GetAccountId(), GetConnection());
    if (account) entry.SetAccountName(account->GetName());
    FundCodeLabel->SetCaption(account ? account->GetFundCode() : std::string());
    const int keep = selectedEntry_;
    ShowAccountRows();
    AccountMCListBox->SetItemIndex(keep);
}

void TAcqzPO_DtlForm::AccountMCListBoxClick() { SelectEntry(AccountMCListBox->GetItemIndex()); }

void TAcqzPO_DtlForm::AccountComboChange()
{
    splitChanged_ = true;
    ApplyAccountChoice();
    MarkChanged();
}

void TAcqzPO_DtlForm::FiscalComboChange()
{
    if (selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count()) return;
    const int year = FiscalCombo->GetItemIndex();
    if (year < 0) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    const int32_t previous = entry.GetFiscalYearId();
    const int32_t chosen = fiscalYearIds_[static_cast<size_t>(year)];
    if (chosen == previous) return;
    // A year without accounts is refused and the previous one put back;
    // only a load closes the window for it.
    if (!FillAccountChoices(chosen, false)) {
        const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), previous);
        FiscalCombo->SetItemIndex(found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin()));
        if (found != fiscalYearIds_.end()) FillAccountChoices(previous, false);
        return;
    }
    entry.SetFiscalYearId(chosen);
    splitChanged_ = true;
    ApplyAccountChoice();
    LineItemPageControl->SetActivePage(AccountSheet);
    if (AccountCombo->CanFocus()) AccountCombo->SetFocus();
    MarkChanged();
}

void TAcqzPO_DtlForm::PercentEditExit()
{
    if (selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count() || PercentEdit->GetReadOnly()) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    percentTyped_ = true;
    TDecimalAmount value;
    try {
        value = TDecimalAmount::Parse(PercentEdit->GetText());
    } catch (const Exception&) {
        PercentEdit->SetText(entry.GetPercent().Normalized().ToString());
        return;
    }
    if (pd::Whole() < value) {
        PercentEdit->SetText(entry.GetPercent().Normalized().ToString());
        return;
    }
    if (value == entry.GetPercent()) return;
    splitChanged_ = true;
    entry.SetPercent(value);
    entry.EnsureAmount().SetCurrencyCode(currency_);
    entry.GetAmount()->SetValue(
        pm::RoundTo(pd::MulDiv(pd::Multiply(pm::FromTotal(TotalValue()), value), 1, 100), digits_));
    const int keep = selectedEntry_;
    ShowAccountRows();
    SelectEntry(keep);
    MarkChanged();
}

void TAcqzPO_DtlForm::ApplyAmount()
{
    if (!amountTyped_ || selectedEntry_ < 0 || selectedEntry_ >= accounts_->Count()) return;
    TXarAcqzPOAccount& entry = accounts_->GetAccount(selectedEntry_);
    splitChanged_ = true;
    entry.EnsureAmount().SetCurrencyCode(currency_);
    entry.GetAmount()->SetValue(EditAmount(AmountEdit));
    if (!percentTyped_)
        if (const std::optional<TDecimalAmount> percent = pm::PercentOfAmount(EditAmount(AmountEdit), Base())) {
            entry.SetPercent(pm::RoundTo(*percent, digits_));
            // What is shown is what the server charges: the percent of the total.
            entry.GetAmount()->SetValue(
                pm::RoundTo(pd::MulDiv(pd::Multiply(pm::FromTotal(TotalValue()), *percent), 1, 100), digits_));
        }
    percentTyped_ = false;
    const int keep = selectedEntry_;
    ShowAccountRows();
    SelectEntry(keep);
    MarkChanged();
}

void TAcqzPO_DtlForm::AmountEditExit() { ApplyAmount(); }

void TAcqzPO_DtlForm::AddAccountBtnClick()
{
    splitChanged_ = true;
    const bool hadRows = accounts_->Count() > 0;
    TXarAcqzPOAccount& entry = accounts_->Add(GetConnection());
    if (hadRows) entry.SetPercent({});
    entry.EnsureAmount().SetCurrencyCode(currency_);
    entry.GetAmount()->SetValue({});
    ShowAccountRows();
    SelectEntry(accounts_->Count() - 1);
    LineItemPageControl->SetActivePage(AccountSheet);
    if (AccountCombo->CanFocus()) AccountCombo->SetFocus();
    MarkChanged();
}

void TAcqzPO_DtlForm::DeleteAccountBtnClick()
{
    if (accounts_->Count() < 2) {
        MessageDlg(GetFormMessage(this, NoAccounts), TMsgDlgType::mtError, mbOK);
        return;
    }
    const int index = AccountMCListBox->GetItemIndex() >= 0 ? AccountMCListBox->GetItemIndex() : selectedEntry_;
    if (index < 0 || index >= accounts_->Count()) return;
    accounts_->Remove(&accounts_->GetAccount(index));
    splitChanged_ = true;
    ShowAccountRows();
    SelectEntry(std::min(index, accounts_->Count() - 1));
    MarkChanged();
}

bool TAcqzPO_DtlForm::CheckAccounts()
{
    const pm::TAccountCheckResult result =
        pm::CheckAccounts(*accounts_, digits_, line_->FiscalYearExemption, [this](int32_t year) {
            const TAcqzFiscalYear* found = fiscalYears_->FindFiscalYear(year);
            return found && found->Disabled;
        });
    using C = pm::TAccountCheck;
    switch (result.Check) {
        case C::acOk:
            return true;
        case C::acInvalidAccount:
            MessageDlg(UnitText("InvalidAccount"), TMsgDlgType::mtError, mbOK);
            break;
        case C::acInvalidFiscalYear:
            MessageDlg(UnitText("InvalidFiscalYear"), TMsgDlgType::mtError, mbOK);
            OuterPages->SetActivePage(OrderInfoSheet);
            LineItemPageControl->SetActivePage(AccountSheet);
            if (FiscalCombo->CanFocus()) FiscalCombo->SetFocus();
            break;
        case C::acInvalidPercent:
            MessageDlg(GetFormMessage(this, InvalidPercent), TMsgDlgType::mtError, mbOK);
            break;
        case C::acInvalidAmount:
            MessageDlg(GetFormMessage(this, InvalidAmount), TMsgDlgType::mtError, mbOK);
            break;
        case C::acPercentNot100:
            MessageDlg(UnitText("PercentNot100"), TMsgDlgType::mtError, mbOK);
            break;
        case C::acDuplicate:
            MessageDlg(UnitText("DupAccnt"), TMsgDlgType::mtError, mbOK);
            break;
    }
    return false;
}

// --- saving ------------------------------------------------------------------------------

bool TAcqzPO_DtlForm::ValidateLine()
{
    const auto fail = [this](TTabSheet* page, TControl* control, const std::string& text) {
        if (!text.empty()) MessageDlg(text, TMsgDlgType::mtError, mbOK);
        OuterPages->SetActivePage(OrderInfoSheet);
        LineItemPageControl->SetActivePage(page);
        // Set from here the page is not changed by the user: it is filled as if it were.
        if (page == EnrichedSheet && !enrichedShown_) LineItemPageControlChange();
        if (control && control->CanFocus()) control->SetFocus();
        return false;
    };
    const bool multipleLocations = TAcqAllowMultipleLocationsFlag::IsSet(GetConnection());
    if (HeaderSheet->GetTabVisible()) {
        if (PriceValue() < TDecimalAmount{}) return fail(HeaderSheet, UnitPriceEdit, UnitText("NegativeValue"));
        if (StatusCombo->GetItemIndex() < 0) return fail(HeaderSheet, StatusCombo, "");
        if (SubjectCombo->GetItemIndex() < 0) return fail(HeaderSheet, SubjectCombo, "");
        if (ShipToCombo->GetItemIndex() < 0 && DistributionMode() == 0 && !multipleLocations)
            return fail(HeaderSheet, ShipToCombo, "");
        if (order_->OrderType == 1 && DistributionMode() == 0 && !multipleLocations &&
            (LocationCombo->GetItemIndex() < 0 || locations_.Entries[LocationCombo->GetItemIndex()].Id == -1))
            return fail(HeaderSheet, LocationCombo, UnitText("SpecifySubLocation"));
        // Text that is no whole number counts as no copies.
        if (CopiesValue() <= 0) {
            if (DistributionMode() == 0) return fail(HeaderSheet, CopiesEdit->GetEnabled() ? CopiesEdit : nullptr, UnitText("NoCopies"));
            MessageDlg(UnitText("NoCopies"), TMsgDlgType::mtError, mbOK);
        }
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    if (enriched && enriched->HasRequiredTypes(institution_)) {
        const bool passed = enrichedShown_ ? AcqEnrichedValuesFrame->CheckRequiredValues()
                                           : AcqEnrichedValuesFrame->LoadAndCheckRequiredValues(
                                                 line_->GetFirstEnrichedValues(), line_->GetSecondEnrichedValues(),
                                                 institution_, EnrichedEditable(true), EnrichedEditable(false));
        if (!passed) return fail(EnrichedSheet, nullptr, GetFormMessage(this, EnrichedData));
    }
    // The volumes of the page: a list of only the empty entry counts as none.
    const TXarAcqzVolumePartList* parts = volumes_ ? volumes_.get() : line_->GetVolumeParts();
    const bool noVolumes = !parts || (parts->Count() == 1 && parts->GetVolumePart(0).Quantity == -1);
    if (order_->OrderType == 5 && noVolumes)
        return fail(volumes_ ? VolumeSheet : HeaderSheet, nullptr, GetFormMessage(this, MultiVolume));
    if (multipleLocations && order_->OrderType != 5)
        if (const TXarAcqzMultipleLocationList* places = line_->GetMultipleLocations())
            for (int i = 0; i < places->Count(); ++i) {
                const TXarAcqzMultipleLocationRecord& place = places->GetLocation(i);
                if (place.ShipToId == -1 || (order_->OrderType == 1 && place.LocationId == -1))
                    return fail(HeaderSheet, nullptr, GetFormMessage(this, MultiLocation));
            }
    // The split is checked when the money or the split itself changed.
    if ((priceChanged_ || copiesChanged_ || discountChanged_ || surchargeChanged_ || splitChanged_) && !CheckAccounts())
        return false;
    return true;
}

void TAcqzPO_DtlForm::DoneBtnClick()
{
    if (!line_) return;
    if (order_->OrderType != 5) {
        ComputeDiscount();
        ComputeSurcharge();
        ShowLineTotal();
    }
    if (mode_ == kCancel) {
        if (CancelQtyUpDown->GetPosition() == 0)
            MessageDlg(UnitText("NoCopiesCancelled"), TMsgDlgType::mtInformation, mbOK);
        ApplyAndClose();
        return;
    }
    if (!lineChanged_) return;
    UpdateTotals(TotalValue());
    NormalizeAccountSplit();
    if ((IsEditMode() || AcqEnrichedValuesFrame->Modified) && HeaderSheet->GetTabVisible() &&
        DueDateTimePicker->GetDate() == 0) {
        MessageDlg(UnitText("InvalidDate"), TMsgDlgType::mtError, mbOK);
        LineItemPageControl->SetActivePage(HeaderSheet);
        if (DueDateTimePicker->CanFocus()) DueDateTimePicker->SetFocus();
        return;
    }
    if (ValidateLine()) ApplyAndClose();
}

void TAcqzPO_DtlForm::Finish(int32_t quantity, TDateTime date)
{
    if (OnLineSaved) OnLineSaved(quantity, date);
    Close();
}

bool TAcqzPO_DtlForm::ApplyAndClose()
{
    TXarAcqzPODetail& line = *line_;
    const int32_t type = order_->OrderType;
    const bool writes = IsEditMode() || limitedUpdate_ || mode_ == kCancel;
    // The subscription questions come before anything is written.
    if (type == 1 && mode_ != kCancel && writes) {
        const TDateTime start = StartPicker->GetDate();
        const auto confirmed = [this](TDateTimePicker* picker, TDateTime from, TMessageString* question) {
            if (!(picker->GetDate() < from)) return true;
            return MessageDlg(GetFormMessage(this, question), TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
        };
        if (!confirmed(EndPicker, start, SubscriptionEndDateWarning) ||
            !confirmed(CancelPicker, start, SubscriptionCancelDateWarning)) {
            OuterPages->SetActivePage(OrderInfoSheet);
            LineItemPageControl->SetActivePage(EnumerationSheet);
            return false;
        }
    }
    int32_t cancelQuantity = -1;
    TDateTime cancelDate = 0;
    if (mode_ == kCancel) {
        cancelQuantity = volumes_ ? CancelQuantityOfVolumes() : CancelQtyUpDown->GetPosition();
        cancelDate = type == 1 && CancelPicker->GetChecked() ? static_cast<TDateTime>(static_cast<int64_t>(CancelPicker->GetDate())) : 0;
    }
    if (!writes) {
        Finish(cancelQuantity, cancelDate);
        return true;
    }
    if (type != 0) line.Enumeration = EnumerationMemo->GetText();
    if (type == 1 && mode_ != kCancel) {
        const auto day = [](TDateTimePicker* picker) {
            return picker->GetChecked() ? static_cast<TDateTime>(static_cast<int64_t>(picker->GetDate())) : 0;
        };
        line.SubscriptionStart = day(StartPicker);
        line.SubscriptionEnd = day(EndPicker);
        line.SubscriptionCancelDate = day(CancelPicker);
    }
    line.SetAccounts(std::move(accounts_));
    accounts_ = TXarAcqzPOAccountList::CreateCopy(line.GetAccounts());
    if (volumes_) {
        line.SetVolumeParts(TXarAcqzVolumePartList::CreateCopy(volumes_.get()));
        line.SetPriceFlag = setPriceFlag_;
    }
    if (places_ && places_->Count() > 0) line.SetMultipleLocations(TXarAcqzMultipleLocationList::CreateCopy(places_.get()));
    if (pendingGroups_) {
        line.SetGroupDistribution(std::move(pendingGroups_));
        line.DistributionGroupCount = pendingGroupCount_;
    }
    if (bibRelinked_) {
        line.StandardNumber = standardNumber_;
        line.Author = author_;
        line.Title = title_;
        line.BibId = bibId_;
    }
    if (line.ActionCode == kPOActionUnchanged) line.ActionCode = mode_ == kView ? kPOActionLimitedUpdate : kPOActionModified;
    if (mode_ == kView && (dueDateChanged_ || barcodeChanged_ || copiesChanged_ || priceChanged_ ||
                           enumerationChanged_ || startChanged_ || endChanged_ || cancelChanged_))
        line.ActionCode = kPOActionLimitedUpdate;
    if (HeaderSheet->GetTabVisible()) {
        if (mode_ != kCancel && StatusCombo->GetItemIndex() >= 0) {
            line.StatusId = statusIds_[static_cast<size_t>(StatusCombo->GetItemIndex())];
            line.StatusType = statuses_->FindStatus(line.StatusId).StatusType;
        }
        if (SubjectCombo->GetItemIndex() >= 0) {
            line.SubjectCodeId = subjects_.Entries[static_cast<size_t>(SubjectCombo->GetItemIndex())].Id;
            line.LineValue4 = -1;
        }
        if (ShipToCombo->GetItemIndex() >= 0)
            line.ShipToId = shipTo_.Entries[static_cast<size_t>(ShipToCombo->GetItemIndex())].Id;
        const int place = LocationCombo->GetItemIndex();
        line.LocationId = place >= 0 && (locations_.Entries[static_cast<size_t>(place)].Id != -1 || type == 1)
                              ? locations_.Entries[static_cast<size_t>(place)].Id
                              : -1;
        line.Quantity = static_cast<int32_t>(CopiesValue());
        line.MusicPublisherNumber = MusicNumberEdit->GetText();
        line.VendorTitleId = VendorTitleEdit->GetText();
        line.RequestorBarcode = BarcodeEdit->GetText();
        const std::string code = UnitPriceEdit->GetCurrencyCode();
        if (type != 5) {
            if (!line.GetUnitPrice()) line.SetUnitPrice(std::make_unique<TCurrencyUnit>());
            line.GetUnitPrice()->SetValue(PriceValue());
            line.GetUnitPrice()->SetCurrencyCode(code);
        }
        if (!line.GetDiscount()) line.SetDiscount(std::make_unique<TCurrencyUnit>());
        line.GetDiscount()->SetValue(pm::RoundTo(DiscountValue(), digits_));
        line.GetDiscount()->SetCurrencyCode(code);
        if (!line.GetSurcharge()) line.SetSurcharge(std::make_unique<TCurrencyUnit>());
        line.GetSurcharge()->SetValue(pm::RoundTo(SurchargeValue(), digits_));
        line.GetSurcharge()->SetCurrencyCode(code);
        line.DueDate = DueDateTimePicker->GetDate();
        if (CollectionCombo->GetItemIndex() >= 0)
            line.CollectionCodeId = collections_.Entries[static_cast<size_t>(CollectionCombo->GetItemIndex())].Id;
        if (SourceCombo->GetItemIndex() >= 0)
            line.SourceOfSelectionId = sourceChoices_.Entries[static_cast<size_t>(SourceCombo->GetItemIndex())].Id;
        const int material = MaterialCombo->GetItemIndex();
        line.MaterialType = material < 0 || material >= 7 ? -1 : material + 1;
    } else if (renewal_) {
        line.Quantity = static_cast<int32_t>(WholeNumber(RenewalCopiesEdit->GetText()).value_or(line.Quantity));
        if (!line.GetUnitPrice()) line.SetUnitPrice(std::make_unique<TCurrencyUnit>());
        line.GetUnitPrice()->SetValue(EditAmount(RenewalPriceEdit));
        line.GetUnitPrice()->SetCurrencyCode(RenewalPriceEdit->GetCurrencyCode());
    }
    if (AcqEnrichedValuesFrame->OrderValues)
        line.SetFirstEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->OrderValues.get()));
    if (AcqEnrichedValuesFrame->InvoiceValues)
        line.SetSecondEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->InvoiceValues.get()));
    line.WindowMark = 1;
    if (bibRelinked_ || dueDateChanged_ || notesChanged_ || AcqEnrichedValuesFrame->Modified || barcodeChanged_ ||
        priceChanged_ || copiesChanged_ || enumerationChanged_ || startChanged_ || endChanged_ || cancelChanged_ ||
        discountChanged_ || surchargeChanged_ || lineChanged_)
        line.Changed = true;
    Finish(cancelQuantity, cancelDate);
    return true;
}

void TAcqzPO_DtlForm::CancelBtnClick()
{
    // Notes the notes window handed over stay on the line.
    if (notesChanged_ && line_) {
        line_->Changed = true;
        if (line_->ActionCode == kPOActionUnchanged)
            line_->ActionCode = mode_ == kView ? kPOActionLimitedUpdate : kPOActionModified;
        Finish(-1, 0);
        return;
    }
    Close();
}

// --- notes, claims, credits, enriched data -----------------------------------------------

void TAcqzPO_DtlForm::ShowNotesCaption()
{
    const TXarAcqzAttachedNotes* notes = line_ ? line_->GetNotes() : nullptr;
    const bool attached = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetCaption(GetFormMessage(this, attached ? NotesAttached : NoNotesAttached));
}

void TAcqzPO_DtlForm::NotesBtnClick()
{
    const int before = mode_;
    if (limitedUpdate_) mode_ = kUpdate;
    if (mode_ == kView || mode_ == kDelete || mode_ == kClosing) {
        mode_ = before;
        if (!line_->GetNotes()) {
            MessageDlg(UnitText("NoNotes"), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), false, true);
        return;
    }
    if (auto edited = TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), true, true)) {
        line_->SetNotes(std::move(edited));
        notesChanged_ = true;
    }
    mode_ = before;
    ShowNotesCaption();
}

void TAcqzPO_DtlForm::ClaimsBtnClick()
{
    const int32_t statusType = statuses_->FindStatus(order_->StatusId).StatusType;
    // A refused update may still claim what has not come, if the order is sent.
    const bool editable = updateRefused_ && HasOpenCopies() ? statusType == 5 : mode_ > kView && mode_ != kCancel;
    // A line the claims window cancelled comes back in the cancel mode.
    GetOrderWindowLinks().ShowClaims(GetConnection(), std::to_string(order_->OrderId), editable, [this] {
        if (!line_ || !order_ || closed_) return;
        OpenLine(*line_, *order_, renewal_, kCancel);
        if (OnLineCancelRequested) OnLineCancelRequested();
        if (line_) line_->ActionCode = kPOActionModified;
    });
}

void TAcqzPO_DtlForm::SetUpDistributionButton()
{
    const bool groups = DistributionMode() == 1;
    DistributionButton->SetVisible(groups);
    DistributionButton->SetEnabled(groups);
    if (!groups) return;
    const int32_t type = statuses_ ? statuses_->FindStatus(line_->StatusId).StatusType : line_->StatusType;
    if (type == 6 || type == 7 || mode_ == kView) {
        const TXarAcqzPOGroupDistList* list = line_->GetGroupDistribution();
        // A line with groups keeps the button to show them.
        if (!list || list->Count() == 0) {
            DistributionButton->SetEnabled(false);
            distributionOff_ = true;
        }
    }
}

void TAcqzPO_DtlForm::DistributionButtonClick()
{
    if (!line_ || !DistributionButton->GetEnabled()) return;
    // The window works on a copy: the line takes the groups on Save.
    std::unique_ptr<TXarAcqzPODetail> working = TXarAcqzPODetail::CreateCopy(line_);
    if (pendingGroups_) working->SetGroupDistribution(TXarAcqzPOGroupDistList::CreateCopy(pendingGroups_.get()));
    auto* window = ui::Create<TDistributionForm>(&ui::Application());
    window->SetConnection(GetConnection());
    window->Setup(working.get(), mode_);
    const bool saved = window->ShowModal() == mrOk;
    const bool changed = window->GetChanged();
    window->Release();
    if (!saved) return;
    pendingGroups_ = working->GetGroupDistribution()
                         ? TXarAcqzPOGroupDistList::CreateCopy(working->GetGroupDistribution())
                         : nullptr;
    pendingGroupCount_ = working->DistributionGroupCount;
    CopiesEdit->SetText(std::to_string(working->Quantity));
    PriceEditExit(CopiesEdit);
    MarkChanged();
    if (changed) distributionChanged_ = true;
    if (!pendingGroups_ || pendingGroups_->Count() == 0) return;
    if (distributionChanged_) {
        splitChanged_ = true;
        while (accounts_->Count() > 1) accounts_->Remove(&accounts_->GetAccount(0));
    }
    AccountSheet->SetTabVisible(true);
    OuterPages->SetActivePage(OrderInfoSheet);
    LineItemPageControl->SetActivePage(AccountSheet);
    RefreshAccountList();
    distributionChanged_ = false;
}

void TAcqzPO_DtlForm::SplitByDistributionGroups()
{
    const TXarAcqzPOGroupDistList* groups = pendingGroups_ ? pendingGroups_.get() : line_->GetGroupDistribution();
    TAcquisitionsParameters parameters(GetConnection());
    std::vector<std::pair<int32_t, int64_t>> entries;
    for (int i = 0; i < groups->Count(); ++i)
        entries.emplace_back(groups->GetGroup(i).GroupCode, groups->GetGroup(i).Quantity);
    const std::vector<pm::TGroupRun> runs = pm::GroupRuns(entries);
    std::vector<std::vector<pm::TListAccount>> lists;
    for (const pm::TGroupRun& run : runs) {
        std::vector<pm::TListAccount>& list = lists.emplace_back();
        const int row = parameters.IndexOfListCode(run.ListCode);
        for (int i = 0; row >= 0 && i < parameters.GetSub6Count(row); ++i)
            list.push_back({parameters.GetSub6Cell(row, i, 0), TDecimalAmount{parameters.GetSub6Cell(row, i, 2), 4},
                            parameters.GetSub6Cell(row, i, 3)});
    }
    pm::SplitByGroups(*accounts_, runs, lists, CopiesValue(), TotalValue(), digits_, currency_);
    pm::MergeDuplicateAccounts(*accounts_);
    NormalizeAccountSplit();
}

void TAcqzPO_DtlForm::ShowCredits() { CreditTree->SetRootNodeCount(credits_ ? credits_->Count() : 0); }

bool TAcqzPO_DtlForm::EnrichedEditable(bool invoiceSide) const
{
    const bool received = line_->ReceivedQuantity > 0;
    if (invoiceSide) return (mode_ == kUpdate || limitedUpdate_) && received && !line_->FiscalYearExemption;
    if (mode_ == kAdd || mode_ == kRenew) return true;
    return (mode_ == kUpdate || limitedUpdate_) && !received;
}

void TAcqzPO_DtlForm::LineItemPageControlChange()
{
    if (LineItemPageControl->GetActivePage() == LocationsSheet && places_) {
        locationsEditable_ = mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew;
        LocationTotals(TLocationTotal::ltOrder);
        if (CanceledTotalCaption->GetVisible()) LocationTotals(TLocationTotal::ltCancelled);
        if (ReceivedTotalCaption->GetVisible()) LocationTotals(TLocationTotal::ltReceived);
        return;
    }
    if (LineItemPageControl->GetActivePage() != EnrichedSheet || !line_) return;
    enrichedShown_ = true;
    AcqEnrichedValuesFrame->Initialize(GetConnection(), line_->GetFirstEnrichedValues(),
                                       line_->GetSecondEnrichedValues(), institution_, bibId_, EnrichedEditable(true),
                                       EnrichedEditable(false), false);
}

void TAcqzPO_DtlForm::LanguageChanged()
{
    CancelBtn->SetCaption(IsEditMode() ? std::string("&Cancel") : UnitText("OK"));
}

}  // namespace halvex
