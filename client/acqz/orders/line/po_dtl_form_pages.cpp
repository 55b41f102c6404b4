/*
 * Builds the order line editor window in one constructor: it creates the controls, places them in
 * layouts and attaches the handlers that pass user actions to the form's methods. Pages are
 * nested, with an outer pair for order and bibliographic data and an inner set of tabs for the
 * line itself. Nothing is loaded here, so controls start empty, hidden or unchecked until other
 * methods fill them. Handlers capture the form and read its members when they run, which lets some
 * refer to controls created further down. The loops near the end copy control pointers out of the
 * members, so they must stay after the code that creates those controls.
 */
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
#include "client/protocol/records/catalogue/marc_general_adapter.h"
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
#include "client/acqz/orders/line/po_dtl_form_internal.h"

namespace halvex {

using namespace ui;
namespace pm = po_line_money;
namespace pd = po_decimal;

using namespace po_dtl_form_detail;

// bibSearch_ starts empty and is paired with ReleaseSearch from the start, so a search stored
// there later is given up through that function and not by a plain delete.
TAcqzPO_DtlForm::TAcqzPO_DtlForm(TComponent* owner) : THalvexForm(owner), bibSearch_(nullptr, ReleaseSearch)
{
    SetUniqueName("AcqzPO_DtlForm");
    SetCaption("Order Line Editor");
    SetMinSize(760, 600);
    // A modal form is only hidden on close, because the code that opened it still holds the object
    // and may read results from it; a modeless one has no such caller and frees itself. closed_ is
    // set before OnClosed runs, so even if the callback closes the form again, or close is
    // requested twice, OnClosed fires once.
    OnClose = [this](TObject*, TCloseAction& action) {
        action = IsModal() ? TCloseAction::caHide : TCloseAction::caFree;
        if (!closed_) {
            closed_ = true;
            if (OnClosed) OnClosed();
        }
    };

    // The member is taken as a reference to a pointer, so the call itself assigns it. Each message
    // is owned by the form and has to exist before a handler shows it, which is why they are all
    // created ahead of the controls. Every name repeats its member's name; keep the two in step
    // when adding one.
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
    // These two texts differ only by the asterisk, which tells a line with notes from one without.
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
    // The handler drops the target control and the coordinates and passes on just the dragged
    // object, so it makes no difference which row of the list something is dropped on.
    SetDropTarget(BibInfoListBox, [this](TControl*, TDragObject& object, int, int) { BibInfoListBoxDragDrop(object); });
    BibInfoSheet->SetColumnLayout().Add(BibInfoListBox, 1);

    TitleLabel = acq_controls::Label(this, "TitleLabel", "");
    // A long title wraps instead of widening the window.
    TitleLabel->SetWordWrap(true);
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
    // This total, the renewal total and the credit amounts all take their formatting from the same
    // shared currency controller. Display of zero is switched on so that a line costing nothing
    // shows an amount and not an empty label.
    TotalPriceLabel->SetController(GetSharedCurrencyController());
    TotalPriceLabel->SetDisplayZero(true);
    StatusCombo = DtlCombo(this, "StatusCombo");
    SubjectCombo = DtlCombo(this, "SubjectCombo");
    DueDateTimePicker = DtlPicker(this, "DueDateTimePicker", false);
    ShipToCombo = DtlCombo(this, "ShipToCombo");
    LocationCombo = DtlCombo(this, "LocationCombo");
    CancelQtyLabel = acq_controls::Label(this, "CancelQtyLabel", "Copies To Cancel:");
    CancelQtyEdit = DtlEdit(this, "CancelQtyEdit");
    // The cancel quantity cannot be typed. The user changes it with the arrows of CancelQtyUpDown,
    // whose click handler further down calls CancelQuantityChange.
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
    // The field starts disabled and nothing in this constructor enables it, so code that wants a
    // music number entered must enable it first.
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
        // The edit and its arrows share one row, and the stretch after them takes up the spare
        // width so that they stay side by side at the left.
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
    // The cancel and received rows are laid out like the others but start hidden, so showing them
    // later takes no new layout work. The cancel row consists of three controls and the received
    // row of two; code that shows a row has to switch all of its controls together, or a label is
    // left without its field.
    CancelQtyLabel->SetVisible(false);
    CancelQtyEdit->SetVisible(false);
    CancelQtyUpDown->SetVisible(false);
    ReceivedLabel->SetVisible(false);
    ReceivedEdit->SetVisible(false);

    // The renewal page (a trailing blank tells its tab apart).
    RenewalSheet = DtlSheet(this, LineItemPageControl, "RenewalSheet", "Line Item Header Information ");
    // Renewal has its own price, copies and total controls and does not reuse those of the header
    // page. Code that reads or writes the line's price must therefore pick the set that belongs to
    // the page in use. Both sets share the exit and change handlers attached at the end.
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
    // Hides the tab, so the header page is the one offered at first; code that needs the renewal
    // page must make its tab visible.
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
    // Enter takes the same path as leaving the field, and the key is cleared so that nothing else
    // acts on it. Focus stays in the field, so PercentEditExit runs again when the user moves on.
    // It must therefore give the same result when called twice for one typed value.
    PercentEdit->OnKeyPress = [this](TObject*, char32_t& key) {
        if (key == U'\r') {
            key = 0;
            PercentEditExit();
        }
    };
    PercentEdit->OnExit = [this](TObject*) { PercentEditExit(); };
    AmountEdit = DtlMoneyEdit(this, "AmountEdit");
    // Enter and Tab apply the amount at once; any other key just records that typing has begun.
    // Typing 2, 5 and then Tab sets amountTyped_ twice, runs ApplyAmount and then clears the flag.
    // percentTyped_ is cleared before the call, so ApplyAmount sees the amount as the latest
    // entry, while amountTyped_ is cleared after it and still holds its value during the call. The
    // key is not zeroed, so Tab keeps its normal effect and AmountEditExit then finds the flag
    // already cleared.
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
        // The ampersand marks the access key, and since a label cannot take focus, SetFocusControl
        // hands it to the field beside it. The letters used in this constructor for this page and
        // the bottom buttons are Y, O, P, M, A, D, S and C, with no clash; a new control here
        // needs a different one.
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

    // VolumeSheet, LocationsSheet, SetCheckBox and LineLocationTree are not assigned in this
    // constructor's own body, yet the Ctrl+Tab handler below reads them. This call has to stay
    // before the window can receive keys.
    BuildPartPages();

    EnrichedSheet = DtlSheet(this, LineItemPageControl, "EnrichedSheet", "Enriched Data");
    AcqEnrichedValuesFrame = new TEnrichedValuesFrame(this);
    AcqEnrichedValuesFrame->SetName("AcqEnrichedValuesFrame");
    // DoneBtn is created further down. The lambda looks the member up only when it runs, so this
    // is sound as long as the frame reports no edit before the constructor has finished.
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
    // The pickers are given today's date as a sensible starting point if the user ticks one, but
    // they begin unchecked, which stands for no date. Unchecking comes last so that the box ends
    // up clear whatever setting the date does to it. DueDateTimePicker is left out because it is
    // created without this option.
    for (TDateTimePicker* picker : {StartPicker, EndPicker, CancelPicker}) {
        picker->SetDate(Date());
        picker->SetChecked(false);
    }
    {
        auto& form = EnumerationSheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "EnumerationCaption", "Enumeration Information:"), EnumerationMemo);
        // Puts a picker and its label in one row, with the label taking the remaining width. It
        // captures the local form by reference, so it may be used only within this block.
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
    // The tree stores no text and asks for each cell when it needs it. A node's index is used
    // directly as the index into credits_, so the tree must hold one node per credit in the same
    // order. The text is cleared first, so a missing list, an index past its end or an unknown
    // column gives a blank cell. Column numbers follow the AddColumn calls above.
    CreditTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!credits_ || node->Index() >= credits_->Count()) return;
        const TXarCreditRecord& credit = credits_->GetCredit(node->Index());
        if (column == 0) text = credit.GetCreditId();
        if (column == 1) {
            // The message key is built from the type number: type 2 gives "CreditType2", which is
            // looked up in AcqModule. Without that module the built-in table answers, here with
            // "Prepaid", and a type outside 0 to 3 gives an empty string. A new credit type needs
            // both a message and a table entry.
            const std::string key = "CreditType" + std::to_string(credit.GetCreditType());
            static const std::map<int32_t, std::string> fallback{
                {0, "Internal"}, {1, "Specific"}, {2, "Prepaid"}, {3, "Internal Order"}};
            const auto found = fallback.find(credit.GetCreditType());
            text = AcqModule ? GetDataModuleMessage(AcqModule, key)
                             : found != fallback.end() ? found->second : std::string();
        }
        if (column == 2 && credit.GetAmount()) {
            // The controller receives the amount as bare digits, so the value must first be
            // brought to CurrencyAmountScale; digits at another scale would shift the decimal
            // point. The currency code is trimmed before it is used. With no controller the amount
            // is shown with two decimals and no currency. A credit without an amount never gets
            // here and keeps a blank cell.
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
    // The button is both hidden and disabled, so code that offers distribution has to undo both.
    DistributionButton->SetVisible(false);
    DistributionButton->SetEnabled(false);
    DistributionButton->OnClick = [this](TObject*) { DistributionButtonClick(); };

    // The button row is placed below OuterPages and not inside a page, so Save and Cancel stay in
    // reach whichever tab is open. The stretch pushes those two to the right edge.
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
            // Setting the key to 0 discards it. A 7 passes, while a minus sign or a decimal point
            // is dropped, so neither a negative nor a fractional count can be typed. Backspace
            // arrives as a character as well and has to be let through, or typing mistakes could
            // not be erased.
            if (!(key >= U'0' && key <= U'9') && key != U'\b') key = 0;
        };
    // The element type is spelled out so that money fields and plain edits can share one list as
    // TControl pointers. Each handler captures its own control by value, which tells PriceEditExit
    // which field was left; a reference to the loop variable would dangle once the loop ends.
    for (TControl* control : std::initializer_list<TControl*>{UnitPriceEdit, CopiesEdit, DiscountEdit, SurchargeEdit,
                                                              RenewalPriceEdit, RenewalCopiesEdit})
        control->OnExit = [this, control](TObject*) { PriceEditExit(control); };
    // Leaving a list picks the item whose text was typed, ignoring case.
    for (TComboBox* combo : {ShipToCombo, LocationCombo, StatusCombo, SubjectCombo, CollectionCombo, SourceCombo,
                             MaterialCombo, AccountCombo})
        combo->OnExit = [combo](TObject*) {
            // If the selected item already equals the text exactly, nothing is done. Otherwise the
            // first item that matches without regard to case is selected: with "MAIN" and "Annex"
            // in the list, typing "annex" selects index 1. Text that matches no item leaves the
            // selection as it was, so code that reads these lists must cope with that.
            const std::string typed = combo->GetText();
            const TStrings& items = combo->GetItems();
            if (combo->GetItemIndex() >= 0 && items.Get(combo->GetItemIndex()) == typed) return;
            for (int i = 0; i < items.GetCount(); ++i)
                if (DtlSameText(items.Get(i), typed)) {
                    combo->SetItemIndex(i);
                    return;
                }
        };
    // The arrow direction is ignored, so CancelQuantityChange has to work from the control's
    // current position.
    CancelQtyUpDown->OnClick = [this](TObject*, TUDBtnType) { CancelQuantityChange(); };

    // The pop-up of every control.
    auto* popup = new TPopupMenu(this);
    popup->SetName("LinePopupMenu");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");
    auto* accounts = new TMenuItem(this);
    accounts->SetName("AccountManagementMenuItem");
    accounts->SetCaption("Account Management");
    // The connection is fetched when the item is clicked and not when the menu is built, so the
    // form may get its connection after construction.
    accounts->OnClick = [this](TObject*) { GetOrderWindowLinks().ShowAccountManagement(GetConnection()); };
    popup->GetItems()->Add(accounts);
    SetPopupMenu(popup);

    // With key preview the form sees keys before the focused control does, so Ctrl+Tab works from
    // inside any field.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        // Ctrl+Tab and Ctrl+Shift+Tab page through the line's pages.
        if (key != vk::Tab || !(shift & ssCtrl)) return;
        // The key is consumed before paging, so the focused control does not act on the same Tab.
        key = 0;
        // Away from the order page, the keys move between the outer pages. Once that page is
        // active they cycle its inner tabs only. Shift reverses the direction in both cases.
        if (OuterPages->GetActivePage() != OrderInfoSheet) {
            OuterPages->SelectNextPage(!(shift & ssShift));
            return;
        }
        LineItemPageControl->SelectNextPage(!(shift & ssShift));
        TTabSheet* page = LineItemPageControl->GetActivePage();
        // Picks the control that receives focus on the newly opened page. The last branch is a
        // catch-all for the enriched data page, so a page added later without its own case would
        // send focus to the enriched values tree.
        TControl* first = page == HeaderSheet        ? static_cast<TControl*>(UnitPriceEdit)
                          : page == RenewalSheet     ? static_cast<TControl*>(RenewalPriceEdit)
                          : page == AccountSheet     ? static_cast<TControl*>(&AccountMCListBox->GetList())
                          : page == EnumerationSheet ? static_cast<TControl*>(EnumerationMemo)
                          : page == CreditsSheet     ? static_cast<TControl*>(CreditTree)
                          : page == VolumeSheet      ? static_cast<TControl*>(SetCheckBox)
                          : page == LocationsSheet   ? static_cast<TControl*>(LineLocationTree)
                                                     : static_cast<TControl*>(AcqEnrichedValuesFrame->EnrichedValuesTree);
        // The chosen control may be disabled or hidden at this moment, in which case focus stays
        // where it is.
        if (first->CanFocus()) first->SetFocus();
    };

    // Every edit of the line's values is tracked (DetailWinControlChange).
    for (TComboBox* combo : {StatusCombo, SubjectCombo, ShipToCombo, LocationCombo, CollectionCombo, SourceCombo,
                             MaterialCombo})
        combo->OnChange = [this, combo](TObject*) { DetailWinControlChange(combo); };
    // The edit itself is passed along, so one method can tell the fields apart. wired_ is not
    // tested at this point, unlike in the account handlers below, so DetailWinControlChange is
    // also reached when code fills a field and that raises a change.
    for (TEdit* edit : std::initializer_list<TEdit*>{UnitPriceEdit, CopiesEdit, DiscountEdit, SurchargeEdit, BarcodeEdit,
                                                     VendorTitleEdit, RenewalPriceEdit, RenewalCopiesEdit})
        edit->OnChange = [this, edit](TObject*) { DetailWinControlChange(edit); };
    for (TDateTimePicker* picker : {DueDateTimePicker, StartPicker, EndPicker, CancelPicker})
        picker->OnChange = [this, picker](TObject*) { DetailWinControlChange(picker); };
    // Typing in the date field enables Save at the first key, without waiting for the picker to
    // report a changed date.
    DueDateTimePicker->OnKeyPress = [this](TObject*, char32_t&) {
        if (wired_) DoneBtn->SetEnabled(true);
    };
    EnumerationMemo->OnChange = [this](TObject*) { DetailWinControlChange(EnumerationMemo); };
    // While wired_ is false, changes to the two account lists are ignored, so code can fill them
    // without setting off the account logic. It must be true before the user can edit, or a choice
    // made here would have no effect.
    AccountCombo->OnChange = [this](TObject*) {
        if (wired_) AccountComboChange();
    };
    FiscalCombo->OnChange = [this](TObject*) {
        if (wired_) FiscalComboChange();
    };
}

}  // namespace halvex
