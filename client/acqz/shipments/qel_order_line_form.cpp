#include "client/acqz/shipments/qel_order_line_form.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/protocol/new_messages.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/organisation/institutions.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_codes.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/qel_assign_account.h"
#include "client/acqz/orders/qel_distribution.h"
#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/orders/line/line_editor_shared.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/shell/data_modules.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/drag.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace qm = qel_line_money;

// Named, not anonymous: unity builds put this file beside others.
namespace qel_order_line_detail {

constexpr int32_t kQelLineStatuses = 10002;
constexpr const char* kPlaceholderLocation = "-------";

const std::map<std::string, std::string>& QelLineTexts()
{
    static const std::map<std::string, std::string> texts{
        {"NoValidFYs", "There are no valid fiscal year(s) available for this customer account."},
        {"NoValidAccounts", "There are no valid accounts available for selected fiscal year."},
        {"NoMultiLocs", "Cannot delete last Location"},
        {"MultiLocation", "Orders must have a location, order quantity and account."},
        {"CancelExceedsOrdered", "Cancel quantity entered exceeds quantity eligible for canceling"},
        {"CannotDistribute", "An order quantity must be entered in order to automatically distribute."},
        {"InvalidStatus", "This status cannot be applied here."},
        {"NoCopiesCancelled", "No copies are selected for cancellation."},
        {"NegativeValue", "The price of the item is a negative value."},
        {"NoCopies", "The line item has zero quantity."},
        {"InvalidAccount", "Invalid account entry."},
        {"InvalidFiscalYear", "Invalid fiscal year entry."},
        {"InvalidPercent", "Percents must be greater than zero."},
        {"InvalidAmount", "Amounts must be greater than zero."},
        {"PercentNot100", "Percent must sum to 100%."},
        {"DuplicateRecord", "Order contains duplicate records /updated records would create duplicate record to "
                            "previously saved values. "},
        {"SelectFYAccount", "Please select a fiscal year and account."},
        {"InvalidLineItemQuantity", "Please enter a valid, non-zero quantity."},
        {"InvalidDiscount", "Discount amount is greater than the average unit price. Please correct."},
        {"NotesAttached", "Notes*"},
        {"NoNotesAttached", "Notes"},
        {"OK", "OK"},
        {"EnrichedData", "Required Enriched Data type is not set."},
        {"Cancel", "Cancel"},
        {"EnterValidVolume", "Enter Valid Volume Name."},
        {"EnterQuantity", "Enter Quantity"},
        {"EnterFY", "Select Fiscal Year"},
        {"EnterAccount", "Select Account"},
        {"EnterValidLocation", "Select Location"},
        {"InvalidCancelQty", "Enter a valid cancel quantity"},
        {"NoVolumes", "Cannot delete last volume."},
        {"SetPrice", "Set Price:"},
        {"UnitPrice", "Unit Price:"},
        {"NoNotes", "There are no notes for this line item."},
        {"CannotReLinkBib", "Sorry, the line item cannot be relinked. Please open the record for updating."},
        {"NoTitleInfo", "No title is available"},
        {"NoAuthorInfo", "No author info is available"},
        {"NoIsbn", "No Isbn/Issn"},
        {"DisabledFYInUse", "An account being used for this line item is associated with a disabled fiscal year. "
                            "Please select a different account."},
        {"SubscriptionEndDateWarning",
         "Are you sure you want the End Subscription date to be before the Start Subscription date?"},
        {"SubscriptionCancelDateWarning",
         "Are you sure you want the Cancel Subscription date to be before the Start Subscription date?"},
        {"ExpectedIssue", "Serial orders must have an expected issue value greater than 0."},
        {"InvalidDate", "Invalid date was entered."},
    };
    return texts;
}

constexpr auto QelNumber = &po_line_editor::WholeNumber;
constexpr auto QelEditAmount = &po_line_editor::EditAmount;
constexpr auto QelSetEditAmount = &po_line_editor::SetEditAmount;

ui::TComboBox* QelCombo(ui::TComponent* owner, const char* name)
{
    auto* combo = new ui::TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    return combo;
}

ui::TEdit* QelEdit(ui::TComponent* owner, const char* name, int maxLength = 0)
{
    auto* edit = new ui::TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

TOvelCurrencyEdit* QelMoneyEdit(ui::TComponent* owner, const char* name)
{
    auto* edit = new TOvelCurrencyEdit(owner);
    edit->SetName(name);
    edit->SetController(GetSharedCurrencyController());
    return edit;
}

ui::TTabSheet* QelSheet(ui::TComponent* owner, ui::TPageControl* pages, const char* name, const std::string& caption)
{
    auto* sheet = new ui::TTabSheet(owner);
    sheet->SetName(name);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    return sheet;
}

ui::TStringTree* QelTree(ui::TComponent* owner, const char* name,
                         const std::vector<std::pair<const char*, int>>& columns)
{
    auto* tree = new ui::TStringTree(owner);
    tree->SetName(name);
    for (const auto& [caption, width] : columns) tree->AddColumn(caption, width);
    tree->SetMinSize(560, 140);
    return tree;
}

TDecimalAmount QelUnitValue(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

}  // namespace qel_order_line_detail

using namespace qel_order_line_detail;

std::string TAcqzPO_Dtl_QelForm::Text(const char* key) const
{
    const std::string text = GetUnitMessage("TAcqzPO_Dtl_QelForm", key);
    if (!text.empty() && text != key && text != GetUnitMessageKey("TAcqzPO_Dtl_QelForm", key)) return text;
    const auto found = QelLineTexts().find(key);
    return found != QelLineTexts().end() ? found->second : key;
}

TAcqzPO_Dtl_QelForm::TAcqzPO_Dtl_QelForm(ui::TComponent* owner)
    : THalvexForm(owner), bibSearch_(nullptr, &ReleaseSearch)
{
    SetUniqueName("AcqzPO_Dtl_QelForm");
    SetCaption("Order Line Editor - Qel");
    SetMinSize(780, 600);
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        action = IsModal() ? ui::TCloseAction::caHide : ui::TCloseAction::caFree;
        if (!closed_) {
            closed_ = true;
            if (OnClosed) OnClosed();
        }
    };

    OuterPages = new ui::TPageControl(this);
    OuterPages->SetName("OuterPages");
    OrderInfoSheet = QelSheet(this, OuterPages, "OrderInfoSheet", "Order Info/Distribution");
    BibInfoSheet = QelSheet(this, OuterPages, "BibInfoSheet", "Bibliographic Information");
    BibInfoListBox = new TMultiColumnListBox(this);
    BibInfoListBox->SetName("BibInfoListBox");
    BibInfoListBox->AddSection("Label", 140);
    BibInfoListBox->AddSection("Data", 480);
    BibInfoListBox->SetVisibleHeader(false);
    BibInfoSheet->SetColumnLayout().Add(BibInfoListBox, 1);
    ui::SetDropTarget(BibInfoListBox,
                      [this](ui::TControl*, ui::TDragObject& object, int, int) { BibInfoListBoxDragDrop(object); });
    TitleLabel = acq_controls::Label(this, "TitleLabel", "");
    TitleLabel->SetWordWrap(true);
    LineItemPageControl = new ui::TPageControl(this);
    LineItemPageControl->SetName("LineItemPageControl");
    LineItemPageControl->OnChange = [this](ui::TObject*) { LineItemPageControlChange(); };
    {
        auto& column = OrderInfoSheet->SetColumnLayout();
        column.Add(TitleLabel);
        column.Add(LineItemPageControl, 1);
    }

    VolumeSheet = QelSheet(this, LineItemPageControl, "VolumeSheet", "Volume/Part Distribution");
    VolQuantityEdit = QelEdit(this, "VolQuantityEdit", 5);
    VolQuantityEdit->SetText("1");
    FromEdit = QelEdit(this, "FromEdit");
    FromEdit->SetText("1");
    ToLabel = acq_controls::Label(this, "ToLabel", "To:");
    ToEdit = QelEdit(this, "ToEdit");
    ToEdit->SetText("1");
    ToLabel->SetFocusControl(ToEdit);
    VolPriceLabel = acq_controls::Label(this, "VolPriceLabel", "Unit Price:");
    SetCheckBox = new ui::TCheckBox(this);
    SetCheckBox->SetName("SetCheckBox");
    SetCheckBox->SetCaption("Set");
    VolPriceEdit = QelMoneyEdit(this, "VolPriceEdit");
    VolPriceLabel->SetFocusControl(VolPriceEdit);
    VolShipMethodCombo = QelCombo(this, "VolShipMethodCombo");
    VolLocationCombo = QelCombo(this, "VolLocationCombo");
    VolTreatmentCombo = QelCombo(this, "VolTreatmentCombo");
    VolNotesMemo = new ui::TMemo(this);
    VolNotesMemo->SetName("VolNotesMemo");
    VolNotesMemo->SetMaxLength(2000);
    VolNotesMemo->SetMaxSize(100000, 60);  // the volume table keeps the room
    MVFiscalYearCombo = QelCombo(this, "MVFiscalYearCombo");
    MVAccountCombo = QelCombo(this, "MVAccountCombo");
    VolDistributeButton = acq_controls::Button(this, "VolDistributeButton", "Distribute");
    VolDirectShipmentCheckBox = new ui::TCheckBox(this);
    VolDirectShipmentCheckBox->SetName("VolDirectShipmentCheckBox");
    VolDirectShipmentCheckBox->SetCaption("Direct Shipment");
    VolCancelQtyLabel = acq_controls::Label(this, "VolCancelQtyLabel", "Cancel Qty:");
    VolCancelQtyEdit = QelEdit(this, "VolCancelQtyEdit", 5);
    VolCancelQtyEdit->OnKeyPress = [](ui::TObject*, char32_t& key) {
        if (key >= U' ' && (key < U'0' || key > U'9')) key = 0;  // digits only
    };
    VolCancelQtyLabel->SetVisible(false);
    VolCancelQtyEdit->SetVisible(false);
    ApplyBtn = acq_controls::Button(this, "ApplyBtn", "Apply");
    VolumeTree = QelTree(this, "VolumeTree",
                         {{"Order Qty", 70}, {"Volume", 80}, {"Unit Price", 80}, {"T", 40}, {"Location", 140},
                          {"Shipping Method", 130}, {"Received Qty", 80}, {"Cancel Qty", 70}});
    VolumeTree->SetMinSize(560, 100);
    VolDeleteBtn = acq_controls::Button(this, "VolDeleteBtn", "Delete");
    ModifyBtn = acq_controls::Button(this, "ModifyBtn", "Modify");
    ViewBtn = acq_controls::Button(this, "ViewBtn", "View");
    {
        auto& column = VolumeSheet->SetColumnLayout();
        auto& range = column.AddRow();
        auto* quantityLabel = acq_controls::Label(this, "VolQuantityLabel", "Quantity:");
        quantityLabel->SetFocusControl(VolQuantityEdit);
        range.Add(quantityLabel);
        range.Add(VolQuantityEdit);
        range.Add(acq_controls::Label(this, "VolumeLabel", "Volume:"));
        auto* fromLabel = acq_controls::Label(this, "FromLabel", "From:");
        fromLabel->SetFocusControl(FromEdit);
        range.Add(fromLabel);
        range.Add(FromEdit);
        range.Add(ToLabel);
        range.Add(ToEdit);
        range.AddStretch();
        auto& price = column.AddRow();
        price.Add(SetCheckBox);
        price.Add(VolPriceLabel);
        price.Add(VolPriceEdit);
        price.AddStretch();
        auto& group = column.AddForm();
        group.AddRow(acq_controls::Label(this, "VolShipMethodLabel", "Shipping Method:"), VolShipMethodCombo);
        group.AddRow(acq_controls::Label(this, "VolLocationLabel", "Location:"), VolLocationCombo);
        group.AddRow(acq_controls::Label(this, "VolTreatmentLabel", "Treatment:"), VolTreatmentCombo);
        group.AddRow(acq_controls::Label(this, "VolNotesLabel", "Notes:"), VolNotesMemo);
        group.AddRow(acq_controls::Label(this, "MVFiscalYearLabel", "Fiscal Year:"), MVFiscalYearCombo);
        group.AddRow(acq_controls::Label(this, "MVAccountLabel", "Account:"), MVAccountCombo);
        group.AddRow(VolCancelQtyLabel, VolCancelQtyEdit);
        auto& actions = column.AddRow();
        actions.Add(VolDistributeButton);
        actions.Add(VolDirectShipmentCheckBox);
        actions.AddStretch();
        actions.Add(ApplyBtn);
        column.Add(VolumeTree, 1);
        auto& buttons = column.AddRow();
        buttons.AddStretch();
        for (ui::TButton* button : {VolDeleteBtn, ModifyBtn, ViewBtn}) buttons.Add(button);
    }
    // The range's main path first: the set price, the volumes, the participant, Apply.
    ui::SetTabOrder({SetCheckBox, VolPriceEdit, FromEdit, ToEdit, VolLocationCombo, ApplyBtn, VolQuantityEdit,
                     VolShipMethodCombo, VolTreatmentCombo, VolNotesMemo, MVFiscalYearCombo, MVAccountCombo,
                     VolDistributeButton, VolDirectShipmentCheckBox, VolumeTree, VolDeleteBtn, ModifyBtn, ViewBtn});
    FromEdit->OnChange = [this](ui::TObject*) { FromEditChange(); };
    SetCheckBox->OnClick = [this](ui::TObject*) { SetCheckBoxClick(); };
    ApplyBtn->OnClick = [this](ui::TObject*) { ApplyBtnClick(); };
    VolDeleteBtn->OnClick = [this](ui::TObject*) { DeleteBtnClick(); };
    ModifyBtn->OnClick = [this](ui::TObject*) { ModifyBtnClick(); };
    ViewBtn->OnClick = [this](ui::TObject*) { ViewBtnClick(); };
    VolLocationCombo->OnChange = [this](ui::TObject*) { VolLocationComboChange(); };
    MVFiscalYearCombo->OnChange = [this](ui::TObject*) { MVFiscalYearComboChange(); };
    VolDistributeButton->OnClick = [this](ui::TObject*) { DistributeButtonClick(); };
    VolumeTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!volumes_ || node->Index() >= volumes_->Count()) return;
        const TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(node->Index());
        switch (column) {
        case 0: text = std::to_string(part.Quantity); break;
        case 1: text = part.VolumeDesignation; break;
        case 2:
            if (TCurrencyController* controller = GetSharedCurrencyController())
                text = controller->FormatAmount(part.GetUnitPrice().GetCurrencyCode(),
                                                part.GetUnitPrice().GetValue().Rescaled(CurrencyAmountScale).Digits);
            break;
        case 3: text = part.Treatment == -1 ? "" : TPOLineTreatmentManager().FindName(part.Treatment); break;
        case 4: text = LocationName(part.LocationId); break;
        case 5: text = part.ShipMethodId == -1 ? "" : shipMethods_->GetShippingMethodName(part.ShipMethodId); break;
        case 6: text = std::to_string(part.ReceivedQuantity); break;
        case 7: text = std::to_string(part.CancelledQuantity); break;
        default: break;
        }
    };

    HeaderSheet = QelSheet(this, LineItemPageControl, "HeaderSheet", "Line Item Header Information");
    auto* priceLabel = acq_controls::Label(this, "UnitPriceLabel", "Unit Price:");
    UnitPriceEdit = QelMoneyEdit(this, "UnitPriceEdit");
    priceLabel->SetFocusControl(UnitPriceEdit);
    SubjectCombo = QelCombo(this, "SubjectCombo");
    CollectionCombo = QelCombo(this, "CollectionCombo");
    SourceCombo = QelCombo(this, "SourceCombo");
    MaterialCombo = QelCombo(this, "MaterialCombo");
    StatusCombo = QelCombo(this, "StatusCombo");
    DueDateTimePicker = new ui::TDateTimePicker(this);
    DueDateTimePicker->SetName("DueDateTimePicker");
    TotalPriceLabel = new TOvelCurrencyLabel(this);
    TotalPriceLabel->SetName("TotalPriceLabel");
    TotalPriceLabel->SetController(GetSharedCurrencyController());
    TotalPriceLabel->SetDisplayZero(true);
    CopiesEdit = QelEdit(this, "CopiesEdit", 5);
    VendorTitleEdit = QelEdit(this, "VendorTitleEdit", 20);
    RequestorBarcodeEdit = QelEdit(this, "RequestorBarcodeEdit");
    auto* discountLabel = acq_controls::Label(this, "DiscountLabel", "Discount Amount:");
    DiscountEdit = QelMoneyEdit(this, "DiscountEdit");
    discountLabel->SetFocusControl(DiscountEdit);
    SurchargeEdit = QelMoneyEdit(this, "SurchargeEdit");
    MusicNumberEdit = QelEdit(this, "MusicNumberEdit", 100);
    MusicNumberEdit->SetEnabled(false);
    PublisherBoundCheckBox = new ui::TCheckBox(this);
    PublisherBoundCheckBox->SetName("PublisherBoundCheckBox");
    PublisherBoundCheckBox->SetCaption("Publisher Bound");
    CreditTree = QelTree(this, "CreditTree", {{"Credit ID", 160}, {"Credit Type", 160}, {"Amount", 120}});
    CreditTree->SetMinSize(440, 80);
    {
        auto& form = HeaderSheet->SetFormLayout();
        form.AddRow(priceLabel, UnitPriceEdit);
        form.AddRow(discountLabel, DiscountEdit);
        form.AddRow(acq_controls::Label(this, "SurchargeLabel", "Surcharge Amount:"), SurchargeEdit);
        form.AddRow(acq_controls::Label(this, "CopiesLabel", "Copies:"), CopiesEdit);
        form.AddRow(acq_controls::Label(this, "TotalPriceCaption", "Total Price:"), TotalPriceLabel);
        form.AddRow(acq_controls::Label(this, "StatusLabel", "Status:"), StatusCombo);
        form.AddRow(acq_controls::Label(this, "SubjectLabel", "Subject Code:"), SubjectCombo);
        form.AddRow(acq_controls::Label(this, "CollectionLabel", "Collection Code:"), CollectionCombo);
        form.AddRow(acq_controls::Label(this, "SourceLabel", "Source of Selection:"), SourceCombo);
        form.AddRow(acq_controls::Label(this, "MaterialLabel", "Material:"), MaterialCombo);
        form.AddRow(acq_controls::Label(this, "DueDateLabel", "Due Date:"), DueDateTimePicker);
        form.AddRow(acq_controls::Label(this, "VendorTitleLabel", "Vendor Title ID:"), VendorTitleEdit);
        form.AddRow(acq_controls::Label(this, "RequestorBarcodeLabel", "Requestor Barcode:"), RequestorBarcodeEdit);
        form.AddRow(acq_controls::Label(this, "MusicNumberLabel", "Music Number:"), MusicNumberEdit);
        form.AddRow(acq_controls::Label(this, "PublisherBoundRow", ""), PublisherBoundCheckBox);
        form.AddRow(acq_controls::Label(this, "CreditsLabel", ""), CreditTree);
    }

    LocationsSheet = QelSheet(this, LineItemPageControl, "LocationsSheet", "Locations");
    OrderTotalLabel = acq_controls::Label(this, "OrderTotalLabel", "0");
    ReceivedTotalLabel = acq_controls::Label(this, "ReceivedTotalLabel", "0");
    CanceledTotalLabel = acq_controls::Label(this, "CanceledTotalLabel", "0");
    LineLocationTree = QelTree(this, "LineLocationTree",
                               {{"Location", 180}, {"Shipping Method", 150}, {"T", 50}, {"Order Quantity", 90},
                                {"Received Quantity", 100}, {"Cancel Quantity", 90}});
    // Cell by cell, so Right reaches the quantities.
    LineLocationTree->SetRowSelect(false);
    AddButton = acq_controls::Button(this, "AddButton", "Add");
    DeleteButton = acq_controls::Button(this, "DeleteButton", "Delete");
    DistributeButton = acq_controls::Button(this, "DistributeButton", "Distribute");
    LocationNotesMemo = new ui::TMemo(this);
    LocationNotesMemo->SetName("LocationNotesMemo");
    LocationNotesMemo->SetMaxLength(2000);
    FiscalYearCombo = QelCombo(this, "FiscalYearCombo");
    QelAccountCombo = QelCombo(this, "QelAccountCombo");
    ApplyDistributionBtn = acq_controls::Button(this, "ApplyDistributionBtn", "Apply");
    DirectShipmentCheckBox = new ui::TCheckBox(this);
    DirectShipmentCheckBox->SetName("DirectShipmentCheckBox");
    DirectShipmentCheckBox->SetCaption("Direct Shipment");
    {
        auto& column = LocationsSheet->SetColumnLayout();
        auto& totals = column.AddForm();
        totals.AddRow(acq_controls::Label(this, "OrderTotalCaption", "Order Total:"), OrderTotalLabel);
        totals.AddRow(acq_controls::Label(this, "ReceivedTotalCaption", "Received Total:"), ReceivedTotalLabel);
        totals.AddRow(acq_controls::Label(this, "CanceledTotalCaption", "Canceled Total:"), CanceledTotalLabel);
        column.Add(LineLocationTree, 1);
        auto& buttons = column.AddRow();
        buttons.Add(AddButton);
        buttons.Add(DeleteButton);
        buttons.Add(DistributeButton);
        buttons.AddStretch();
        auto& group = column.AddForm();
        group.AddRow(acq_controls::Label(this, "NotesLabel", "Notes:"), LocationNotesMemo);
        group.AddRow(acq_controls::Label(this, "FiscalYearLabel", "Fiscal Year:"), FiscalYearCombo);
        group.AddRow(acq_controls::Label(this, "AccountLabel", "Account:"), QelAccountCombo);
        group.AddRow(ApplyDistributionBtn, DirectShipmentCheckBox);
    }

    EnrichedSheet = QelSheet(this, LineItemPageControl, "EnrichedSheet", "Enriched Data");
    AcqEnrichedValuesFrame = new TEnrichedValuesFrame(this);
    AcqEnrichedValuesFrame->SetName("AcqEnrichedValuesFrame");
    AcqEnrichedValuesFrame->OnEdited = [this] {
        DoneBtn->SetEnabled(true);
        modified_ = AcqEnrichedValuesFrame->Modified;
    };
    EnrichedSheet->SetColumnLayout().Add(AcqEnrichedValuesFrame, 1);
    AccountSheet = QelSheet(this, LineItemPageControl, "AccountSheet", "Account Information");
    AccountSummaryTree = QelTree(this, "AccountSummaryTree",
                                 {{"Fiscal Year", 120}, {"Account ID", 160}, {"Fund Code", 90}, {"Percent", 80},
                                  {"Amount", 110}});
    AccountSheet->SetColumnLayout().Add(AccountSummaryTree, 1);
    EnumerationSheet = QelSheet(this, LineItemPageControl, "EnumerationSheet", "Enumeration Information");
    EnumerationMemo = new ui::TMemo(this);
    EnumerationMemo->SetName("EnumerationMemo");
    IssuesToBindEdit = QelEdit(this, "IssuesToBindEdit");
    ExpectedIssuesEdit = QelEdit(this, "ExpectedIssuesEdit");
    const auto datePicker = [this](const char* name) {
        auto* picker = new ui::TDateTimePicker(this);
        picker->SetName(name);
        picker->SetShowCheckbox(true);
        picker->SetDate(Date());
        picker->SetChecked(false);
        return picker;
    };
    StartDateTimePicker = datePicker("StartDateTimePicker");
    EndDateTimePicker = datePicker("EndDateTimePicker");
    CancelDateTimePicker = datePicker("CancelDateTimePicker");
    StartDateText = acq_controls::Label(this, "StartDateText", "");
    EndDateText = acq_controls::Label(this, "EndDateText", "");
    CancelDateText = acq_controls::Label(this, "CancelDateText", "");
    {
        auto& form = EnumerationSheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "EnumerationLabel", "Enumeration Information:"), EnumerationMemo);
        const std::pair<const char*, std::pair<ui::TDateTimePicker*, ui::TLabel*>> dates[] = {
            {"Start Subscription:", {StartDateTimePicker, StartDateText}},
            {"End Subscription:", {EndDateTimePicker, EndDateText}},
            {"Cancel Date:", {CancelDateTimePicker, CancelDateText}}};
        for (const auto& [caption, controls] : dates) {
            auto& row = form.AddBoxRow(acq_controls::Label(this, "", caption));
            row.Add(controls.first);
            row.Add(controls.second, 1);
        }
        form.AddRow(acq_controls::Label(this, "IssuesToBindLabel", "Issues To Bind:"), IssuesToBindEdit);
        form.AddRow(acq_controls::Label(this, "ExpectedIssuesLabel", "Expected Issues:"), ExpectedIssuesEdit);
    }
    RenewalSheet = QelSheet(this, LineItemPageControl, "RenewalSheet", "Line Item Header Information ");
    RenewalPriceEdit = QelMoneyEdit(this, "RenewalPriceEdit");
    RenewalCopiesEdit = QelEdit(this, "RenewalCopiesEdit", 5);
    {
        auto& form = RenewalSheet->SetFormLayout();
        form.AddRow(acq_controls::Label(this, "RenewalPriceLabel", "Unit Price:"), RenewalPriceEdit);
        form.AddRow(acq_controls::Label(this, "RenewalCopiesLabel", "Copies:"), RenewalCopiesEdit);
        RenewalTotalLabel = new TOvelCurrencyLabel(this);
        RenewalTotalLabel->SetName("RenewalTotalLabel");
        RenewalTotalLabel->SetController(GetSharedCurrencyController());
        form.AddRow(acq_controls::Label(this, "RenewalTotalCaption", "Total Price:"), RenewalTotalLabel);
    }
    RenewalSheet->SetTabVisible(false);
    BarcodesSheet = QelSheet(this, LineItemPageControl, "BarcodesSheet", "Barcodes");
    AcqBarcodesFrame = new TAcqBarcodesFrame(this);
    BarcodesSheet->SetColumnLayout().Add(AcqBarcodesFrame, 1);

    DoneBtn = acq_controls::Button(this, "DoneBtn", "&Save");
    DoneBtn->SetDefault(true);
    CancelBtn = acq_controls::Button(this, "CancelBtn", "&Cancel");
    ClaimsBtn = acq_controls::Button(this, "ClaimsBtn", "Claims");
    NotesBtn = acq_controls::Button(this, "NotesBtn", "Notes");
    {
        auto& column = SetColumnLayout();
        column.Add(OuterPages, 1);
        auto& buttons = column.AddRow();
        buttons.AddStretch();
        for (ui::TButton* button : {DoneBtn, CancelBtn, ClaimsBtn, NotesBtn}) buttons.Add(button);
    }

    DoneBtn->OnClick = [this](ui::TObject*) { DoneBtnClick(); };
    CancelBtn->OnClick = [this](ui::TObject*) { CancelBtnClick(); };
    ClaimsBtn->OnClick = [this](ui::TObject*) { ClaimsBtnClick(); };
    NotesBtn->OnClick = [this](ui::TObject*) { NotesBtnClick(); };
    // The renewal tab edits the header's price and copies, which Save writes.
    RenewalPriceEdit->OnChange = [this](ui::TObject*) {
        if (loading_ || !renewal_ || !IsEditMode()) return;
        modified_ = true;
        UnitPriceEdit->SetCurrencyCode(RenewalPriceEdit->GetCurrencyCode());
        QelSetEditAmount(UnitPriceEdit, QelEditAmount(RenewalPriceEdit));
        RenewalTotals();
    };
    RenewalCopiesEdit->OnChange = [this](ui::TObject*) {
        if (loading_ || !renewal_ || !IsEditMode() || !QelNumber(RenewalCopiesEdit->GetText())) return;
        modified_ = true;
        CopiesEdit->SetText(RenewalCopiesEdit->GetText());
        RenewalTotals();
    };
    RenewalPriceEdit->OnExit = [this](ui::TObject*) { PriceEditExit(); };
    for (ui::TDateTimePicker* picker : {StartDateTimePicker, EndDateTimePicker, CancelDateTimePicker})
        picker->OnChange = [this](ui::TObject*) {
            if (!loading_) modified_ = true;
        };
    EnumerationMemo->OnChange = [this](ui::TObject*) {
        if (!loading_) modified_ = true;
    };
    for (ui::TEdit* edit : {IssuesToBindEdit, ExpectedIssuesEdit})
        edit->OnChange = [this](ui::TObject*) {
            if (!loading_) modified_ = true;
        };
    for (ui::TEdit* edit : std::initializer_list<ui::TEdit*>{UnitPriceEdit, DiscountEdit, SurchargeEdit,
                                                                          CopiesEdit})
        edit->OnExit = [this](ui::TObject*) { PriceEditExit(); };
    for (ui::TEdit* edit : std::initializer_list<ui::TEdit*>{UnitPriceEdit, DiscountEdit, SurchargeEdit,
                                                                          CopiesEdit, VendorTitleEdit,
                                                                          RequestorBarcodeEdit})
        edit->OnChange = [this](ui::TObject*) {
            if (!loading_) modified_ = true;
        };
    StatusCombo->OnChange = [this](ui::TObject*) { StatusComboChange(); };
    DueDateTimePicker->OnChange = [this](ui::TObject*) {
        if (!loading_) modified_ = true;
    };
    DueDateTimePicker->OnKeyPress = [this](ui::TObject*, char32_t&) { DoneBtn->SetEnabled(true); };
    AddButton->OnClick = [this](ui::TObject*) { AddButtonClick(); };
    DeleteButton->OnClick = [this](ui::TObject*) { DeleteButtonClick(); };
    DistributeButton->OnClick = [this](ui::TObject*) { DistributeButtonClick(); };
    ApplyDistributionBtn->OnClick = [this](ui::TObject*) { ApplyDistributionBtnClick(); };
    FiscalYearCombo->OnChange = [this](ui::TObject*) { FiscalYearComboChange(); };
    PublisherBoundCheckBox->OnClick = [this](ui::TObject*) { PublisherBoundCheckBoxClick(); };
    AcqBarcodesFrame->OnExit = [this](ui::TObject*) {
        barcodes_ = AcqBarcodesFrame->Barcodes();
        DoneBtn->SetDefault(true);
    };

    LineLocationTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!places_ || node->Index() >= places_->Count()) return;
        const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(node->Index());
        switch (column) {
        case lcLocation: text = LocationName(entry.LocationId); break;
        case lcShipMethod: text = entry.ShipMethodId == -1 ? "" : shipMethods_->GetShippingMethodName(entry.ShipMethodId); break;
        case lcTreatment: text = TPOLineTreatmentManager().FindName(entry.Treatment == -1 ? 6 : entry.Treatment); break;
        case lcOrdered: text = std::to_string(entry.Copies); break;
        case lcReceived: text = std::to_string(entry.ReceivedCopies); break;
        case lcCancelled: text = std::to_string(entry.CancelledCopies); break;
        default: break;
        }
    };
    LineLocationTree->OnEditing = [this](ui::TObject*, ui::TVirtualNode*, int column, bool& allowed) {
        const bool open = IsContinuation() || ((mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew) &&
                                               !(order_ && [this] {
                                                   const int32_t type = statuses_->FindStatus(order_->StatusId).StatusType;
                                                   return type >= 5 && type <= 7;
                                               }()));
        const bool editing = mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew;
        switch (column) {
        case lcLocation: allowed = open && editing; break;
        case lcShipMethod: allowed = (open && editing) || limitedUpdate_; break;
        case lcTreatment: allowed = mode_ == kAdd || mode_ == kUpdate || limitedUpdate_; break;
        case lcOrdered: allowed = editing || limitedUpdate_; break;
        case lcCancelled: allowed = mode_ == kCancel; break;
        default: allowed = false; break;
        }
        AddButton->SetEnabled(open && mode_ != kCancel && mode_ != kView);
    };
    LineLocationTree->OnCreateEditLink = [this](ui::TObject*, ui::TVirtualNode*,
                                                int column) -> std::shared_ptr<ui::IStringTreeEditLink> {
        ui::TStringList names;
        const std::vector<std::string>* source = column == lcLocation     ? &locationNames_
                                                 : column == lcShipMethod ? &shipMethodNames_
                                                 : column == lcTreatment  ? &treatmentNames_
                                                                          : nullptr;
        if (!source) return nullptr;  // the plain edit for the quantities
        for (const std::string& name : *source) names.Add(name);
        return std::make_shared<TComboEditLink>(names, false, false);
    };
    LineLocationTree->OnNewText = [this](ui::TObject*, ui::TVirtualNode* node, int column, const std::string& text) {
        LineLocationTreeNewText(node, column, text);
    };
    LineLocationTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { LineLocationTreeClick(); };
    // Enter in the table edits its cells, not Save.
    LineLocationTree->OnEnter = [this](ui::TObject*) { DoneBtn->SetDefault(false); };
    LineLocationTree->OnExit = [this](ui::TObject*) {
        if (LineLocationTree->IsEditing()) LineLocationTree->EndEditNode();
        DoneBtn->SetDefault(true);
    };
    LineLocationTree->OnKeyPress = [this](ui::TObject*, char32_t& key) {
        // Enter on a cell starts its edit, as F2 does.
        if (key != U'\r' || LineLocationTree->IsEditing() || !LineLocationTree->GetFocusedNode()) return;
        key = 0;
        LineLocationTree->EditNode(LineLocationTree->GetFocusedNode(), LineLocationTree->GetFocusedColumn());
    };
    AccountSummaryTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!accounts_ || node->Index() >= accounts_->Count()) return;
        TXarAcqzPOAccount& account = accounts_->GetAccount(node->Index());
        const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
        switch (column) {
        case 0: text = TFiscalYearManager(GetConnection()).GetFiscalYearName(account.GetFiscalYearId()); break;
        case 1:
            if (account.GetAccountId() != -1)
                if (IAccountPtr found = manager->FindAccount(account.GetFiscalYearId(), account.GetAccountId(), GetConnection()))
                    text = found->GetNumber();
            break;
        case 2:
            if (account.GetAccountId() != -1)
                if (IAccountPtr found = manager->FindAccount(account.GetFiscalYearId(), account.GetAccountId(), GetConnection()))
                    text = found->GetFundCode();
            break;
        case 3:
            text = account.GetPercent() == po_decimal::Whole()
                       ? "100"
                       : account.GetPercent().Rescaled(digits_).ToString();
            break;
        case 4:
            if (const TCurrencyUnit* amount = account.GetAmount())
                text = amount->GetValue().Rescaled(digits_).ToString();
            break;
        default: break;
        }
    };
}

TAcqzPO_Dtl_QelForm::~TAcqzPO_Dtl_QelForm() = default;

bool TAcqzPO_Dtl_QelForm::OpenForOrderWindow(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                                             const TOrderLineWindowContext& context)
{
    if (!connection) return false;
    auto* window = ui::Create<TAcqzPO_Dtl_QelForm>(&ui::Application());
    window->SetConnection(connection);
    window->SetLimitedUpdate(context.LimitedUpdate);
    window->SetFiscalYearCheck(context.CopiedOrder);
    window->OnLineSaved = context.LineSaved;
    window->OnClosed = context.Closed;
    window->OnLineCancelRequested = context.LineCancelRequested;
    window->OnSerialCancelMarked = context.SerialCancelMarked;
    return window->ShowOrderLine(line, order, context.Renewal, context.Mode);
}

bool TAcqzPO_Dtl_QelForm::IsEditMode() const
{
    return mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew || mode_ == kClosing;
}

bool TAcqzPO_Dtl_QelForm::IsContinuation() const
{
    return order_ && order_->OrderType >= 2 && order_->OrderType <= 4;
}

bool TAcqzPO_Dtl_QelForm::ShowOrderLine(TXarAcqzPODetail& line, TXarRecAcqzPO& order, bool renewal, int mode)
{
    TConnection* connection = GetConnection();
    line_ = &line;
    order_ = &order;
    mode_ = mode;
    renewal_ = renewal;
    location_ = order.Location == -1 ? 10000 : order.Location;
    institution_ = order.GetOrderInstitution(connection);
    if (institution_ == -1) institution_ = TCirculationParameters(connection).GetInstitutionOfLocation(location_);
    currency_ = order.CurrencyCode;
    while (!currency_.empty() && currency_.back() == ' ') currency_.pop_back();
    digits_ = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(currency_)) digits_ = format->GetDecimalDigits();
    statuses_ = std::make_unique<TAcqzStatuses>(connection, institution_, kQelLineStatuses);
    shipMethods_ = std::make_unique<TShippingMethodManager>(connection);
    {
        ui::TStringList names;
        statuses_->ListStatuses(names);
        StatusCombo->GetItems().Clear();
        statusIds_.clear();
        for (int n = 0; n < names.GetCount(); ++n)
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(names.GetObject(n))) {
                StatusCombo->GetItems().Add(status->Name);
                statusIds_.push_back(status->Id);
            }
    }
    // Claims while viewing or updating a line that is not blocked from them.
    ClaimsBtn->SetEnabled((mode_ == kView || mode_ == kUpdate) && !TQelSupplier::IsSupplierConfigured());
    accounts_ = line.GetAccounts() ? TXarAcqzPOAccountList::CreateCopy(line.GetAccounts())
                                   : std::make_unique<TXarAcqzPOAccountList>();
    loadedAccounts_ = TXarAcqzPOAccountList::CreateCopy(accounts_.get());
    if (renewal_) RenewalSheet->SetTabVisible(true);
    ApplyModeRules();
    loading_ = true;
    const bool loaded = LoadLine();
    loading_ = false;
    if (!loaded) {
        Close();
        return false;
    }
    Show();
    return true;
}

void TAcqzPO_Dtl_QelForm::ApplyModeRules()
{
    const bool editable = IsEditMode();
    if (!editable) {
        UnitPriceEdit->SetReadOnly(!limitedUpdate_);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{DueDateTimePicker, RequestorBarcodeEdit,
                                                                           DiscountEdit, SurchargeEdit})
            control->SetEnabled(limitedUpdate_);
        CopiesEdit->SetReadOnly(!limitedUpdate_);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{CollectionCombo, SourceCombo, MaterialCombo})
            control->SetEnabled(false);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{StatusCombo, SubjectCombo, VendorTitleEdit,
                                                                           PublisherBoundCheckBox, DistributeButton})
            control->SetEnabled(false);
    }
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{EnumerationMemo, IssuesToBindEdit,
                                                                       ExpectedIssuesEdit})
        control->SetEnabled(editable || limitedUpdate_);
    if (!editable && !limitedUpdate_) {
        StartDateTimePicker->SetVisible(false);
        EndDateTimePicker->SetVisible(false);
        CancelDateTimePicker->SetVisible(mode_ == kCancel);
    } else {
        for (ui::TLabel* text : {StartDateText, EndDateText, CancelDateText}) text->SetVisible(false);
    }
    const bool spent = line_->ReceivedQuantity >= line_->Quantity && IsContinuation();
    if (spent) {
        DoneBtn->SetEnabled(false);
        AccountSheet->SetEnabled(false);
        CancelBtn->SetCaption(Text("OK"));
    } else if (editable || (mode_ == kCancel && !IsContinuation())) {
        // The standard line window's translated caption.
        const std::string caption = GetText("AcqzPO_DtlForm", "CancelBtn", "Caption");
        CancelBtn->SetCaption(caption.empty() ? "&Cancel" : caption);
        DoneBtn->SetEnabled(true);
    } else {
        DoneBtn->SetEnabled(false);
        if (!limitedUpdate_) CancelBtn->SetCaption(Text("OK"));
    }
    const bool hasNotes = line_->GetNotes() != nullptr;
    if (!editable && mode_ != kCancel) NotesBtn->SetEnabled(hasNotes);
    if (mode_ == kCancel && IsContinuation()) NotesBtn->SetEnabled(hasNotes);
    if (limitedUpdate_) NotesBtn->SetEnabled(true);
    if (NotesBtn->GetEnabled() && hasNotes) NotesBtn->SetCaption(Text("NotesAttached"));
}

void TAcqzPO_Dtl_QelForm::FillLocationNames()
{
    locationIds_.clear();
    locationNames_.clear();
    TConnection* connection = GetConnection();
    TLocationList all(connection, -1);
    ui::TStringList names;
    const bool libraryOnly = !TAcqSuperUserFlag::IsSet(connection) && TAcquisitionsParameters(connection).GetParameter10062() == 1;
    if (libraryOnly && location_ % 10000 != 0) {
        if (const TLocationItem* item = all.FindLocation(location_))
            names.AddObject(item->Name, const_cast<TLocationItem*>(item));
    } else if (libraryOnly) {
        all.ListLocationsOfLibrary(location_, names);  // in the parameter's order
    } else {
        all.ListAccessibleLocations(names);
    }
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* item = dynamic_cast<const TLocationItem*>(names.GetObject(i)))
            entries.emplace_back(item->Name, item->Id);
    if (!libraryOnly)
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Serial copies always go to a real location.
    if (order_->OrderType != kSerial) entries.insert(entries.begin(), {kPlaceholderLocation, -1});
    for (const auto& [name, id] : entries) {
        locationNames_.push_back(name);
        locationIds_.push_back(id);
    }
    shipMethodNames_.clear();
    ui::TStringList methods;
    shipMethods_->ListShippingMethods(methods);
    for (int i = 0; i < methods.GetCount(); ++i) shipMethodNames_.push_back(methods.Get(i));
    treatmentNames_.clear();
    ui::TStringList treatments;
    TPOLineTreatmentManager().ListNames(treatments);
    for (int i = 0; i < treatments.GetCount(); ++i) treatmentNames_.push_back(treatments.Get(i));
}

namespace qel_order_line_detail {

bool QelLessNoCase(const std::pair<std::string, int32_t>& a, const std::pair<std::string, int32_t>& b)
{
    return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void QelFillCombo(ui::TComboBox* combo, std::vector<int32_t>& ids, const std::vector<std::pair<std::string, int32_t>>& entries)
{
    combo->GetItems().Clear();
    ids.clear();
    for (const auto& [name, id] : entries) {
        combo->GetItems().Add(name);
        ids.push_back(id);
    }
}

int QelIndexOf(const std::vector<int32_t>& ids, int32_t id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

// The material kinds in the combo's order; a line's material code is its position + 1.
const char* const kQelMaterialKeys[] = {"Books", "ComputerFiles", "Maps", "Music", "Serials", "VisualMaterials",
                                        "MixedMaterials"};

}  // namespace qel_order_line_detail

void TAcqzPO_Dtl_QelForm::FillCodeCombos()
{
    TConnection* connection = GetConnection();
    std::vector<std::pair<std::string, int32_t>> entries;
    if (const IAcqSubjectCodeManagerPtr manager = TAcqSubjectCodeManagerFactory::GetManager(connection))
        if (const IListPtr codes = manager->GetInstitutionSubjectCodes(institution_))
            for (const auto& code : ListItems<IAcqSubjectCode>(codes)) entries.emplace_back(code->GetName(), code->GetId());
    std::stable_sort(entries.begin(), entries.end(), QelLessNoCase);
    QelFillCombo(SubjectCombo, subjectIds_, entries);

    entries.clear();
    {
        TCollectionCodeList codes(connection);
        TNamedEntries<const TCollectionCode*> named;
        codes.GetNames(named);
        for (const auto& [name, code] : named)
            if (code) entries.emplace_back(name, code->Code);
    }
    std::stable_sort(entries.begin(), entries.end(), QelLessNoCase);
    entries.insert(entries.begin(), {kPlaceholderLocation, -1});
    QelFillCombo(CollectionCombo, collectionIds_, entries);

    // The super user's sources are those of every institution owning an
    // accessible location, each once, its symbol in front.
    const TSourceOfSelectionList sources(connection);
    const bool withDeleted = mode_ == kView || mode_ == kUpdate;
    ui::TStringList names;
    if (TAcqSuperUserFlag::IsSet(connection)) {
        TLocationList all(connection, -1);
        ui::TStringList accessible;
        all.ListAccessibleLocations(accessible);
        std::vector<int32_t> institutions;
        for (int i = 0; i < accessible.GetCount(); ++i)
            if (const auto* item = dynamic_cast<const TLocationItem*>(accessible.GetObject(i)))
                institutions.push_back(item->InstitutionId);
        std::sort(institutions.begin(), institutions.end());
        institutions.erase(std::unique(institutions.begin(), institutions.end()), institutions.end());
        const TInstitutions known(connection);
        for (const int32_t id : institutions) {
            const std::string prefix = "(" + known.FindInstitution(id).Symbol + ") ";
            if (withDeleted) sources.AddWithPrefix(names, id, prefix);
            else sources.AddActiveWithPrefix(names, id, prefix);
        }
    } else {
        const int32_t institution = TCirculationParameters(connection).GetInstitutionOfLocation(location_);
        if (withDeleted) sources.ListForInstitution(names, institution);
        else sources.ListActiveForInstitution(names, institution);
    }
    entries.clear();
    for (int i = 0; i < names.GetCount(); ++i)
        if (const auto* source = dynamic_cast<const TSourceOfSelection*>(names.GetObject(i)))
            entries.emplace_back(names.Get(i), source->Id);
    std::stable_sort(entries.begin(), entries.end(), QelLessNoCase);
    entries.insert(entries.begin(), {kPlaceholderLocation, -1});
    QelFillCombo(SourceCombo, sourceIds_, entries);

    MaterialCombo->GetItems().Clear();
    for (const char* key : kQelMaterialKeys) MaterialCombo->GetItems().Add(GetNewMessage(key));
    MaterialCombo->GetItems().Add(kPlaceholderLocation);
    MaterialCombo->SetItemIndex(MaterialCombo->GetItems().GetCount() - 1);
}

void TAcqzPO_Dtl_QelForm::SelectCodeCombos()
{
    const int subject = QelIndexOf(subjectIds_, line_->SubjectCodeId);
    SubjectCombo->SetItemIndex(subject < 0 && !subjectIds_.empty() ? 0 : subject);
    SourceCombo->SetItemIndex(line_->SourceOfSelectionId == -1 ? 0 : QelIndexOf(sourceIds_, line_->SourceOfSelectionId));
    CollectionCombo->SetItemIndex(line_->CollectionCodeId == -1 ? 0 : QelIndexOf(collectionIds_, line_->CollectionCodeId));
    const int materials = MaterialCombo->GetItems().GetCount();
    MaterialCombo->SetItemIndex(line_->MaterialType >= 1 && line_->MaterialType < materials ? line_->MaterialType - 1
                                                                                            : materials - 1);
}

std::string TAcqzPO_Dtl_QelForm::LocationName(int32_t id) const
{
    if (id == -1) return {};
    const auto found = std::find(locationIds_.begin(), locationIds_.end(), id);
    return found == locationIds_.end() ? std::string() : locationNames_[static_cast<size_t>(found - locationIds_.begin())];
}

bool TAcqzPO_Dtl_QelForm::LoadLine()
{
    if (order_->AutoProcessCode == 0 || order_->AutoProcessCode == 4) BarcodesSheet->SetTabVisible(false);
    const TXarAcqzMultipleLocationList* lineLocations = line_->GetMultipleLocations();
    if (lineLocations && lineLocations->Count() > 0) {
        places_ = TXarAcqzMultipleLocationList::CreateCopy(lineLocations);
    } else {
        // One empty entry: location -1, one copy.
        places_ = std::make_unique<TXarAcqzMultipleLocationList>();
    }
    const TXarCreditList* credits = line_->GetCredits();
    CreditTree->SetVisible(credits && credits->Count() > 0);
    if (credits) CreditTree->SetRootNodeCount(credits->Count());
    FillLocationNames();
    FillCodeCombos();
    if (!ListFiscalYears()) return false;
    if (IsContinuation()) StatusCombo->SetEnabled(false);
    DueDateTimePicker->SetDate(line_->DueDate);
    UnitPriceEdit->SetCurrencyCode(currency_);
    QelSetEditAmount(UnitPriceEdit, QelUnitValue(line_->GetUnitPrice()));
    previousPrice_ = QelUnitValue(line_->GetUnitPrice());
    int64_t copies = line_->Quantity;
    if (mode_ == kAdd && order_->OrderType != kMultiVolume) {
        copies = 0;
        for (int i = 0; i < places_->Count(); ++i) copies += places_->GetLocation(i).Copies;
    }
    CopiesEdit->SetText(std::to_string(copies));
    discountTotal_ = QelUnitValue(line_->GetDiscount());
    surchargeTotal_ = QelUnitValue(line_->GetSurcharge());
    const bool serial = order_->OrderType == kSerial;
    DiscountEdit->SetCurrencyCode(currency_);
    SurchargeEdit->SetCurrencyCode(currency_);
    QelSetEditAmount(DiscountEdit, qm::PerUnit(discountTotal_, copies, line_->ExpectedIssues, serial, digits_));
    QelSetEditAmount(SurchargeEdit, qm::PerUnit(surchargeTotal_, copies, line_->ExpectedIssues, serial, digits_));
    if (renewal_) {
        RenewalPriceEdit->SetCurrencyCode(currency_);
        QelSetEditAmount(RenewalPriceEdit, QelUnitValue(line_->GetUnitPrice()));
    }
    MusicNumberEdit->SetText(line_->MusicPublisherNumber);
    TitleLabel->SetCaption(line_->Title);
    VendorTitleEdit->SetText(line_->VendorTitleId);
    RequestorBarcodeEdit->SetText(line_->RequestorBarcode);
    PublisherBoundCheckBox->SetChecked(line_->PublisherBound);
    auto status = std::find(statusIds_.begin(), statusIds_.end(), line_->StatusId);
    // A status the institution does not list: its default one.
    if (status == statusIds_.end()) status = std::find(statusIds_.begin(), statusIds_.end(), statuses_->GetDefaultStatus().Id);
    StatusCombo->SetItemIndex(status == statusIds_.end() ? -1 : static_cast<int>(status - statusIds_.begin()));
    if (mode_ == kCancel) {
        // The first status of the cancel type.
        const TAcqzStatus& cancelled = statuses_->FindStatusByType(6);
        const auto found = std::find(statusIds_.begin(), statusIds_.end(), cancelled.Id);
        if (found != statusIds_.end()) StatusCombo->SetItemIndex(static_cast<int>(found - statusIds_.begin()));
    }
    EnumerationMemo->SetText(line_->Enumeration);
    if (line_->IssuesToBind != -1) IssuesToBindEdit->SetText(std::to_string(line_->IssuesToBind));
    if (line_->ExpectedIssues != -1) ExpectedIssuesEdit->SetText(std::to_string(line_->ExpectedIssues));
    barcodes_ = line_->ItemBarcodes;
    setPrice_ = line_->SetPriceFlag;
    if (order_->OrderType == kMonograph || order_->OrderType == kMultiVolume) EnumerationSheet->SetTabVisible(false);
    else LoadEnumeration();
    if (order_->OrderType == kMultiVolume) {
        LocationsSheet->SetTabVisible(false);
        const TXarAcqzVolumePartList* parts = line_->GetVolumeParts();
        volumes_ = parts && parts->Count() > 0 ? TXarAcqzVolumePartList::CreateCopy(parts)
                                               : std::make_unique<TXarAcqzVolumePartList>();
        if (volumes_->Count() == 0) volumes_->Add();  // one unfilled part
        // A line read without parts carries one nameless placeholder: it is the unfilled part.
        if (volumes_->Count() == 1 && volumes_->GetVolumePart(0).VolumeDesignation.empty() &&
            volumes_->GetVolumePart(0).LocationId == -1)
            volumes_->GetVolumePart(0).Reset();
        for (int i = 0; i < static_cast<int>(locationIds_.size()); ++i)
            VolLocationCombo->GetItems().Add(locationNames_[static_cast<size_t>(i)]);
        for (const std::string& name : shipMethodNames_) VolShipMethodCombo->GetItems().Add(name);
        for (const std::string& name : treatmentNames_) VolTreatmentCombo->GetItems().Add(name);
        VolPriceEdit->SetCurrencyCode(currency_);
        volumeSubtotal_ = qm::VolumeTotals(Volumes(), false, digits_).Subtotal;
        ApplyVolumeModeRules();
        ShowVolumeRows();
        ResetVolumeEntry();
    } else {
        VolumeSheet->SetTabVisible(false);
        const bool totalsShown = !(mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew);
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{ReceivedTotalLabel, CanceledTotalLabel})
            control->SetVisible(totalsShown);
        if (mode_ == kView || mode_ == kCancel) {
            AddButton->SetEnabled(false);
            DeleteButton->SetEnabled(false);
        }
        if (mode_ == kCancel && !line_->Changed) ProposeCancel();
        loadedCancels_.clear();
        if (mode_ == kCancel && order_->OrderType == kSerial)
            for (int i = 0; i < places_->Count(); ++i) loadedCancels_.push_back(places_->GetLocation(i).CancelledCopies);
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    const IListPtr types = enriched ? enriched->GetTypes(institution_) : nullptr;
    EnrichedSheet->SetTabVisible(types && types->Count() > 0);
    ShowLocationRows();
    OrderTotal();
    ShowTotalPrice();
    if (renewal_) RenewalTotals();
    ShowAccountRows();
    SelectCodeCombos();
    return true;
}

void TAcqzPO_Dtl_QelForm::RenewalTotals()
{
    const bool was = loading_;
    loading_ = true;
    RenewalCopiesEdit->SetText(CopiesEdit->GetText());
    loading_ = was;
    RunChargeRules();
    TDecimalAmount total = qm::Times(QelEditAmount(RenewalPriceEdit), Copies());
    total = qm::Minus(qm::Plus(total, surchargeTotal_), discountTotal_);
    RenewalTotalLabel->SetCurrencyCode(currency_);
    RenewalTotalLabel->SetValue(total.Rescaled(CurrencyAmountScale).Digits);
    TotalPriceLabel->SetCurrencyCode(currency_);
    TotalPriceLabel->SetValue(total.Rescaled(CurrencyAmountScale).Digits);
}

bool TAcqzPO_Dtl_QelForm::ListFiscalYears()
{
    const bool checked = (IsEditMode() && (mode_ == kUpdate || mode_ == kRenew)) || fiscalYearCheck_;
    bool includeDisabled = mode_ == kView && !checked;
    if (checked && accounts_->Count() > 0 &&
        accounts_->GetAccount(0).GetFiscalYearId() != -1 && !line_->FiscalYearExemption) {
        // Told once; the line's disabled year stays listed so it can be seen and replaced.
        TFiscalYearManager years(GetConnection());
        for (int i = 0; i < accounts_->Count(); ++i) {
            const TAcqzFiscalYear* year = years.FindFiscalYear(accounts_->GetAccount(i).GetFiscalYearId());
            if (!year || !year->Disabled) continue;
            ui::MessageDlg(Text("DisabledFYInUse"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            includeDisabled = true;
            break;
        }
    }
    TVendorRecord* vendor = order_->GetVendorRecord();
    const int32_t customerAccount = vendor && vendor->IsContract() ? order_->CustomerAccountId : -1;
    const IAcqConsortiumFiscalYearManagerPtr manager = TAcqConsortiumFiscalYearManager::Create(
        GetConnection(), location_, institution_, includeDisabled, customerAccount);
    ui::TStrings& items = FiscalYearCombo->GetItems();
    manager->FillFiscalYears(items);
    fiscalYearIds_.clear();
    for (int i = 0; i < items.GetCount(); ++i) fiscalYearIds_.push_back(ObjectId(items.GetObject(i)));
    MVFiscalYearCombo->GetItems().Clear();
    if (order_->OrderType == kMultiVolume)
        for (int i = 0; i < items.GetCount(); ++i) MVFiscalYearCombo->GetItems().Add(items.Get(i));
    if (items.GetCount() == 0) {
        ui::MessageDlg(Text("NoValidFYs"), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    return true;
}

void TAcqzPO_Dtl_QelForm::FiscalYearComboChange() { ListAccounts(); }

void TAcqzPO_Dtl_QelForm::ListAccounts() { ListAccountsOf(FiscalYearCombo, QelAccountCombo, accountIds_); }

void TAcqzPO_Dtl_QelForm::ListAccountsOf(ui::TComboBox* years, ui::TComboBox* accounts, std::vector<int32_t>& ids)
{
    ui::TStrings& items = accounts->GetItems();
    items.Clear();
    ids.clear();
    const int year = years->GetItemIndex();
    if (year < 0) return;
    const IAcqConsortiumAccountManagerPtr manager = TAcqConsortiumAccountManager::Create(
        GetConnection(), fiscalYearIds_[static_cast<size_t>(year)], currentLocation_ == -1 ? location_ : currentLocation_);
    TVendorRecord* vendor = order_->GetVendorRecord();
    if (vendor && vendor->IsContract()) manager->FillCustomerAccountAccounts(items, order_->CustomerAccountId);
    else manager->FillAccounts(items);
    for (int i = 0; i < items.GetCount(); ++i) ids.push_back(ObjectId(items.GetObject(i)));
    if (items.GetCount() == 0) {
        ui::MessageDlg(Text("NoValidAccounts"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    accounts->SetItemIndex(0);
}

void TAcqzPO_Dtl_QelForm::LoadEnumeration()
{
    const bool serial = order_->OrderType == kSerial;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{StartDateTimePicker, EndDateTimePicker,
                                                                       CancelDateTimePicker, StartDateText,
                                                                       EndDateText, CancelDateText})
        if (!serial) control->SetVisible(false);
    if (!serial) return;
    const bool open = IsEditMode() || limitedUpdate_;
    const struct {
        TDateTime value;
        ui::TDateTimePicker* picker;
        ui::TLabel* text;
        bool open;
    } dates[] = {{line_->SubscriptionStart, StartDateTimePicker, StartDateText, open},
                 {line_->SubscriptionEnd, EndDateTimePicker, EndDateText, open},
                 {line_->SubscriptionCancelDate, CancelDateTimePicker, CancelDateText, open || mode_ == kCancel}};
    for (const auto& date : dates) {
        if (date.value != 0) {
            if (date.open) {
                date.picker->SetDate(date.value);
                date.picker->SetChecked(true);
            } else {
                date.text->SetCaption(FormatDateTime(FormatSettings().ShortDateFormat, date.value));
            }
        } else if (date.open) {
            date.picker->SetChecked(false);
        } else {
            date.text->SetCaption("");
        }
    }
}

void TAcqzPO_Dtl_QelForm::SearchBibRecord()
{
    const int32_t id = relinked_ ? relink_.BibId : line_->BibId;
    if (id <= 0 || !GetConnection()) return;
    bibSearch_ = po_line_editor::SearchLineRecord(*GetConnection(), id,
                                                  [this](const TMARCRec& record) { ShowBibRecord(record); }, this);
}

void TAcqzPO_Dtl_QelForm::ShowBibRecord(const TMARCRec& record)
{
    BibInfoListBox->GetItems().Clear();
    ShowRecordInView(GetConnection(), 20007, record, *BibInfoListBox);
}

bool TAcqzPO_Dtl_QelForm::BibInfoListBoxDragDrop(ui::TDragObject& object)
{
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    const TMARCRec* record = carried ? carried->GetRecord() : nullptr;
    if (!record || !line_) return false;
    if (!(mode_ == kAdd || mode_ == kUpdate || (mode_ == kView && limitedUpdate_))) {
        ui::MessageDlg(Text("CannotReLinkBib"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return false;
    }
    const std::optional<po_line_editor::TRelinkedTitle> title = po_line_editor::RelinkedTitle(
        *record, !line_->StandardNumber.empty(), {Text("NoTitleInfo"), Text("NoAuthorInfo"), Text("NoIsbn")});
    if (!title) return false;
    relink_ = *title;
    ShowBibRecord(*record);
    BringToFront();
    modified_ = true;
    relinked_ = true;
    DoneBtn->SetEnabled(true);
    const std::string caption = GetText("AcqzPO_DtlForm", "CancelBtn", "Caption");
    CancelBtn->SetCaption(caption.empty() ? "&Cancel" : caption);
    return true;
}

void TAcqzPO_Dtl_QelForm::ShowNotesCaption()
{
    const TXarAcqzAttachedNotes* notes = line_ ? line_->GetNotes() : nullptr;
    const bool attached = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetCaption(Text(attached ? "NotesAttached" : "NoNotesAttached"));
}

void TAcqzPO_Dtl_QelForm::NotesBtnClick()
{
    if (!line_ || !NotesBtn->GetEnabled()) return;
    // With limited update the notes open for change, the line stays viewed.
    const int mode = limitedUpdate_ ? kUpdate : mode_;
    if (mode == kView || mode == kDelete || mode == kClosing) {
        if (!line_->GetNotes()) {
            ui::MessageDlg(Text("NoNotes"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            return;
        }
        TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), false, true);
        return;
    }
    if (auto edited = TAcqzNotesForm::EditNotes(GetConnection(), line_->GetNotes(), true, true)) {
        line_->SetNotes(std::move(edited));
        notesChanged_ = true;
        ShowNotesCaption();
    }
}

void TAcqzPO_Dtl_QelForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    if (places_) shownPlaces_ = TXarAcqzMultipleLocationList::CreateCopy(places_.get());
    if (volumes_) shownVolumes_ = TXarAcqzVolumePartList::CreateCopy(volumes_.get());
    if (!bibSearch_) SearchBibRecord();
    OuterPages->SetActivePage(OrderInfoSheet);
    if (order_ && order_->OrderType == kMultiVolume && !renewal_) {
        LineItemPageControl->SetActivePage(VolumeSheet);
    } else if (renewal_) {
        LineItemPageControl->SetActivePage(RenewalSheet);
        HeaderSheet->SetTabVisible(false);
        VolumeSheet->SetTabVisible(false);
        LocationsSheet->SetTabVisible(true);
        RenewalCopiesEdit->SetEnabled(false);
    } else {
        LineItemPageControl->SetActivePage(HeaderSheet);
    }
    if (TQelSupplier::IsSupplierConfigured()) {
        for (ui::TTabSheet* sheet : {VolumeSheet, LocationsSheet, AccountSheet, EnumerationSheet, BarcodesSheet})
            sheet->SetTabVisible(false);
        ClaimsBtn->SetEnabled(false);
    }
    if (renewal_ && IsEditMode())
        SetActiveControl(RenewalPriceEdit);
    else if (order_ && order_->OrderType == kMultiVolume && ModifyBtn->GetVisible() && !TQelSupplier::IsSupplierConfigured())
        SetActiveControl(SetCheckBox);
    else if (IsEditMode())
        SetActiveControl(UnitPriceEdit);
}

// --- values ---------------------------------------------------------------------------

int64_t TAcqzPO_Dtl_QelForm::Copies() const { return QelNumber(CopiesEdit->GetText()).value_or(0); }

int64_t TAcqzPO_Dtl_QelForm::ExpectedIssues() const { return QelNumber(ExpectedIssuesEdit->GetText()).value_or(-1); }

TDecimalAmount TAcqzPO_Dtl_QelForm::Price() const { return QelEditAmount(UnitPriceEdit); }
TDecimalAmount TAcqzPO_Dtl_QelForm::DiscountPerUnit() const { return QelEditAmount(DiscountEdit); }
TDecimalAmount TAcqzPO_Dtl_QelForm::SurchargePerUnit() const { return QelEditAmount(SurchargeEdit); }

TDecimalAmount TAcqzPO_Dtl_QelForm::UnitCost() const
{
    return qm::UnitCost(Price(), SurchargePerUnit(), DiscountPerUnit());
}

std::vector<qm::TPlace> TAcqzPO_Dtl_QelForm::Places() const
{
    std::vector<qm::TPlace> places;
    for (int i = 0; places_ && i < places_->Count(); ++i) {
        const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
        places.push_back({entry.AccountId, entry.Copies, entry.ReceivedCopies, entry.CancelledCopies});
    }
    return places;
}

void TAcqzPO_Dtl_QelForm::TakeShares(const std::vector<qm::TShare>& shares, TXarAcqzPOAccountList& into) const
{
    // The list keeps one entry when it is emptied, as a new list does.
    while (into.Count() > 1) into.Remove(&into.GetAccount(into.Count() - 1));
    const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
    for (size_t i = 0; i < shares.size(); ++i) {
        TXarAcqzPOAccount& account = i == 0 ? into.GetAccount(0) : into.Add(nullptr);
        account.SetAccountId(shares[i].Account);
        account.SetPercent(shares[i].Percent);
        const int32_t year = manager->GetFiscalYearOfAccount(shares[i].Account, GetConnection());
        account.SetFiscalYearId(year);
        if (IAccountPtr found = manager->FindAccount(year, shares[i].Account, GetConnection()))
            account.SetAccountName(found->GetName());
        account.SetNewAmount();
        account.GetAmount()->SetCurrencyCode(currency_);
        account.GetAmount()->SetValue(shares[i].Amount);
    }
    if (shares.empty()) {
        TXarAcqzPOAccount& first = into.GetAccount(0);
        first.SetAccountId(-1);
        first.SetPercent(po_decimal::Whole());
    }
}

int TAcqzPO_Dtl_QelForm::FocusedRow() const
{
    ui::TVirtualNode* node = LineLocationTree->GetFocusedNode();
    return node ? node->Index() : -1;
}

// --- amounts ---------------------------------------------------------------------------

void TAcqzPO_Dtl_QelForm::RunChargeRules()
{
    const bool serial = order_->OrderType == kSerial;
    TVendorRecord* vendor = order_->GetVendorRecord();
    const TDecimalAmount percent = vendor ? vendor->GetPODiscount() : TDecimalAmount{};
    if (percent.Digits != 0 && !(previousPrice_ == Price()))
        QelSetEditAmount(DiscountEdit, qm::VendorDiscount(DiscountPerUnit(), percent, previousPrice_, Price(), digits_));
    discountTotal_ = qm::ChargeTotal(DiscountPerUnit(), Copies(), ExpectedIssues(), serial);
    surchargeTotal_ = qm::ChargeTotal(SurchargePerUnit(), Copies(), ExpectedIssues(), serial);
}

bool TAcqzPO_Dtl_QelForm::DiscountCheck()
{
    if (!(TDecimalAmount{} < DiscountPerUnit())) return true;
    RunChargeRules();
    if (!qm::DiscountTooLarge(discountTotal_, Copies(), Price())) return true;
    ui::MessageDlg(Text("InvalidDiscount"), ui::TMsgDlgType::mtError, ui::mbOK);
    QelSetEditAmount(DiscountEdit, {});
    discountTotal_ = {};
    if (DiscountEdit->CanFocus()) DiscountEdit->SetFocus();
    return false;
}

void TAcqzPO_Dtl_QelForm::ShowTotalPrice()
{
    TotalPriceLabel->SetCurrencyCode(currency_);
    TDecimalAmount total = qm::Times(Price(), Copies());
    if (order_->OrderType == kMultiVolume) total = volumeSubtotal_;
    else if (mode_ == kCancel && !IsContinuation())
        total = qm::Times(Price(), std::min<int64_t>(line_->ReceivedQuantity, line_->Quantity));
    total = qm::Minus(qm::Plus(total, surchargeTotal_), discountTotal_);
    TotalPriceLabel->SetValue(total.Rescaled(CurrencyAmountScale).Digits);
}

void TAcqzPO_Dtl_QelForm::PriceEditExit()
{
    if (loading_ || !order_) return;
    const bool checked = DiscountCheck();
    if (mode_ == kAdd || mode_ == kUpdate || limitedUpdate_) {
        // The rule runs once per change of the price: the check above ran it already.
        if (!checked || !(TDecimalAmount{} < DiscountPerUnit())) RunChargeRules();
        ShowTotalPrice();
    }
    previousPrice_ = Price();
    RecomputeAmounts();
}

void TAcqzPO_Dtl_QelForm::RecomputeAmounts()
{
    if (!line_ || line_->StatusId == 6 || line_->StatusId == 7) return;
    if (order_->OrderType == kMultiVolume) {
        if (mode_ == kCancel) VolumeCancelSplit();
        else RebuildVolumeAccounts();
        return;
    }
    if (mode_ == kCancel && cancelledTotal_ > 0) {
        ProposeCancel();
        return;
    }
    TakeShares(qm::SharesOfPlaces(Places(), Copies(), UnitCost(), digits_), *accounts_);
    ShowAccountRows();
}

void TAcqzPO_Dtl_QelForm::ShowAccountRows()
{
    AccountSummaryTree->SetRootNodeCount(0);
    AccountSummaryTree->SetRootNodeCount(accounts_ ? accounts_->Count() : 0);
}

void TAcqzPO_Dtl_QelForm::StatusComboChange()
{
    if (loading_) return;
    modified_ = true;
    const int index = StatusCombo->GetItemIndex();
    if (index < 0 || (mode_ != kAdd && mode_ != kUpdate)) return;
    const int32_t type = statuses_->FindStatus(statusIds_[static_cast<size_t>(index)]).StatusType;
    if (type <= 4 || (type >= 8 && type != 10)) return;
    ui::MessageDlg(Text("InvalidStatus"), ui::TMsgDlgType::mtError, ui::mbOK);
    const auto found = std::find(statusIds_.begin(), statusIds_.end(), line_->StatusId);
    StatusCombo->SetItemIndex(found == statusIds_.end() ? -1 : static_cast<int>(found - statusIds_.begin()));
}

// --- locations ---------------------------------------------------------------------------

void TAcqzPO_Dtl_QelForm::ShowLocationRows()
{
    LineLocationTree->SetRootNodeCount(0);
    LineLocationTree->SetRootNodeCount(places_ ? places_->Count() : 0);
    if (ui::TVirtualNode* first = LineLocationTree->GetFirst()) LineLocationTree->SetFocusedNode(first);
}

void TAcqzPO_Dtl_QelForm::OrderTotal()
{
    if (!places_ || places_->Count() == 0) return;
    int64_t ordered = 0, received = 0, cancelled = 0;
    for (int i = 0; i < places_->Count(); ++i) {
        ordered += places_->GetLocation(i).Copies;
        received += places_->GetLocation(i).ReceivedCopies;
        cancelled += places_->GetLocation(i).CancelledCopies;
    }
    OrderTotalLabel->SetCaption(std::to_string(ordered));
    ReceivedTotalLabel->SetCaption(std::to_string(received));
    CanceledTotalLabel->SetCaption(std::to_string(cancelled));
    const bool was = loading_;
    loading_ = true;
    CopiesEdit->SetText(std::to_string(ordered - (mode_ == kCancel ? cancelled : 0)));
    if (renewal_) RenewalCopiesEdit->SetText(CopiesEdit->GetText());
    loading_ = was;
}

void TAcqzPO_Dtl_QelForm::CancelledTotalRefresh()
{
    cancelledTotal_ = 0;
    for (int i = 0; places_ && i < places_->Count(); ++i) cancelledTotal_ += places_->GetLocation(i).CancelledCopies;
    CanceledTotalLabel->SetCaption(std::to_string(cancelledTotal_));
    RunChargeRules();
    ShowTotalPrice();
    if (mode_ == kCancel && cancelledTotal_ > 0) {
        // Only entries whose account the line had when it was opened.
        std::vector<qm::TPlace> places = Places();
        std::erase_if(places, [this](const qm::TPlace& place) {
            for (int i = 0; loadedAccounts_ && i < loadedAccounts_->Count(); ++i)
                if (loadedAccounts_->GetAccount(i).GetAccountId() == place.Account) return false;
            return true;
        });
        const qm::TCancelSplit split =
            qm::SplitCancel(places, line_->Quantity, UnitCost(), order_->OrderType == kSerial, digits_);
        TakeShares(split.Remaining, *accounts_);
        if (!cancelledAccounts_) cancelledAccounts_ = std::make_unique<TXarAcqzPOAccountList>();
        TakeShares(split.Cancelled, *cancelledAccounts_);
        ShowAccountRows();
    }
}

void TAcqzPO_Dtl_QelForm::ProposeCancel()
{
    std::vector<qm::TPlace> places = Places();
    qm::ProposeCancel(places);
    for (int i = 0; i < places_->Count(); ++i) places_->GetLocation(i).CancelledCopies = places[static_cast<size_t>(i)].Cancelled;
    CancelledTotalRefresh();
    OrderTotal();
}

void TAcqzPO_Dtl_QelForm::LineLocationTreeClick()
{
    const int row = FocusedRow();
    if (row < 0 || !places_ || row >= places_->Count()) return;
    const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(row);
    currentLocation_ = entry.LocationId;
    if (entry.AccountId == -1) {
        QelAccountCombo->GetItems().Clear();
        return;
    }
    const int32_t year = TAcqzAccountFiscalYearFactory::GetManager()->GetFiscalYearOfAccount(entry.AccountId, GetConnection());
    const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), year);
    FiscalYearCombo->SetItemIndex(found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin()));
    ListAccounts();
    const auto account = std::find(accountIds_.begin(), accountIds_.end(), entry.AccountId);
    if (account != accountIds_.end()) QelAccountCombo->SetItemIndex(static_cast<int>(account - accountIds_.begin()));
    LocationNotesMemo->SetText(entry.Notes);
    DirectShipmentCheckBox->SetChecked(entry.DirectShipment);
}

void TAcqzPO_Dtl_QelForm::LineLocationTreeNewText(ui::TVirtualNode* node, int column, const std::string& text)
{
    if (!node || !places_ || node->Index() >= places_->Count()) return;
    TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(node->Index());
    modified_ = true;
    bool locationChanged = false;
    switch (column) {
    case lcLocation: {
        const auto found = std::find(locationNames_.begin(), locationNames_.end(), text);
        const int32_t id = text.empty() || found == locationNames_.end()
                               ? -1
                               : locationIds_[static_cast<size_t>(found - locationNames_.begin())];
        locationChanged = id != entry.LocationId && id != -1;
        entry.LocationId = id;
        if (id != -1) currentLocation_ = id;
        OrderTotal();
        break;
    }
    case lcShipMethod:
        entry.ShipMethodId = text.empty() ? -1 : shipMethods_->GetShippingMethodId(text);
        break;
    case lcTreatment:
        if (!text.empty()) {
            const int32_t code = TPOLineTreatmentManager().FindCode(text);
            entry.Treatment = code == 6 ? -1 : code;
        }
        break;
    case lcOrdered: {
        const std::optional<int64_t> copies = QelNumber(text);
        if (!copies || *copies < 1) {
            ui::MessageDlg(Text("InvalidLineItemQuantity"), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        entry.Copies = static_cast<int32_t>(*copies);
        OrderTotal();
        Redistribute(false);
        break;
    }
    case lcCancelled: {
        const std::optional<int64_t> cancel = QelNumber(text);
        if (!cancel) return;
        if (!qm::CancelAllowed({entry.AccountId, entry.Copies, entry.ReceivedCopies, 0}, static_cast<int32_t>(*cancel),
                               order_->OrderType == kSerial)) {
            ui::MessageDlg(Text("CancelExceedsOrdered"), ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        entry.CancelledCopies = static_cast<int32_t>(*cancel);
        CancelledTotalRefresh();
        OrderTotal();
        break;
    }
    default: break;
    }
    if ((entry.LocationId != -1 && entry.AccountId == -1) || locationChanged) AssignAccountOfRow(node->Index());
    LineLocationTree->Invalidate();
}

void TAcqzPO_Dtl_QelForm::AssignAccountOfRow(int index)
{
    TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(index);
    QelAccountCombo->GetItems().Clear();
    const TQelAssignAccount assigned(GetConnection(), line_->BibId, entry.LocationId);
    entry.AccountId = assigned.GetAccountId();
    entry.ShipMethodId = assigned.GetShipMethodId();
    entry.Treatment = assigned.GetTreatment();
    if (entry.AccountId != -1) {
        LineLocationTreeClick();
        Redistribute(false);
    }
}

void TAcqzPO_Dtl_QelForm::Redistribute(bool forced)
{
    const int row = FocusedRow();
    if (row >= 0 && row < places_->Count() && QelAccountCombo->GetItemIndex() >= 0) {
        TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(row);
        if (forced || entry.AccountId == -1)
            entry.AccountId = accountIds_[static_cast<size_t>(QelAccountCombo->GetItemIndex())];
        entry.Notes = LocationNotesMemo->GetText();
        entry.DirectShipment = DirectShipmentCheckBox->GetChecked();
    }
    RecomputeAmounts();
}

void TAcqzPO_Dtl_QelForm::ApplyDistributionBtnClick()
{
    if (FiscalYearCombo->GetItemIndex() < 0 || QelAccountCombo->GetItemIndex() < 0) {
        ui::MessageDlg(Text("SelectFYAccount"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    modified_ = true;
    Redistribute(true);
}

void TAcqzPO_Dtl_QelForm::AddButtonClick()
{
    if (!places_) return;
    TXarAcqzMultipleLocationRecord& entry = places_->Add();
    if (!PublisherBoundCheckBox->GetChecked()) entry.Treatment = 0;
    modified_ = true;
    LineLocationTree->SetRootNodeCount(places_->Count());
    ui::TVirtualNode* last = LineLocationTree->GetRoot(places_->Count() - 1);
    LineLocationTree->SetFocusedNode(last);
    LineLocationTree->SetFocusedColumn(lcLocation);
    QelAccountCombo->GetItems().Clear();
    LocationNotesMemo->SetText("");
    DirectShipmentCheckBox->SetChecked(false);
    if (LineLocationTree->CanFocus()) LineLocationTree->SetFocus();
    LineLocationTree->EditNode(last, lcLocation);
}

void TAcqzPO_Dtl_QelForm::DeleteButtonClick()
{
    const int row = FocusedRow();
    if (!places_ || places_->Count() < 2 || row < 0) {
        ui::MessageDlg(Text("NoMultiLocs"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // The accounts are made again from the entries that stay.
    places_->Remove(&places_->GetLocation(row));
    modified_ = true;
    ShowLocationRows();
    OrderTotal();
    RecomputeAmounts();
    LocationNotesMemo->SetText("");
    QelAccountCombo->GetItems().Clear();
}

void TAcqzPO_Dtl_QelForm::DistributeButtonClick()
{
    auto* dialog = ui::Create<TAcqLineQuantityForm>(this);
    dialog->SetQuantity(static_cast<int32_t>(Copies()));
    const bool accepted = dialog->ShowModal() == ui::mrOk;
    const int32_t quantity = dialog->GetQuantity();
    ui::TComponent::Free(dialog);
    if (!accepted) {
        ui::MessageDlg(Text("CannotDistribute"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (quantity > 0) {
        CopiesEdit->SetText(std::to_string(quantity));
        line_->Quantity = quantity;
    }
    if (order_->OrderType == kMultiVolume) {
        DistributeVolumes();
        return;
    }
    const TQelDistribution distribution(GetConnection(), line_->BibId, mode_ == kUpdate ? line_->LineNumber : -1,
                                        false, static_cast<int32_t>(Copies()));
    if (std::unique_ptr<TXarAcqzMultipleLocationList> list = distribution.CopyMultipleLocationList()) {
        places_ = std::move(list);
        ShowLocationRows();
        if (places_->Count() > 0) {
            if (LineLocationTree->CanFocus()) LineLocationTree->SetFocus();
            LineLocationTreeClick();
        }
    }
    modified_ = true;
    OrderTotal();
    RecomputeAmounts();
}

void TAcqzPO_Dtl_QelForm::PublisherBoundCheckBoxClick()
{
    if (loading_ || !places_) return;
    modified_ = true;
    if (PublisherBoundCheckBox->GetChecked()) {
        for (int i = 0; i < places_->Count(); ++i) {
            TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
            if (entry.Treatment == 0 || entry.LocationId == -1) entry.Treatment = 6;
        }
    } else {
        const TQelDistribution distribution(GetConnection(), line_->BibId, -1, true, -1);
        const TXarAcqzMultipleLocationList* list = distribution.GetMultipleLocationList();
        if (list && list->Count() > 0 && list->GetLocation(0).LocationId == -1)
            for (int i = 0; i < places_->Count(); ++i) {
                TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
                if (entry.Treatment == 6 || entry.LocationId == -1) entry.Treatment = 0;
            }
    }
    LineLocationTree->Invalidate();
}

void TAcqzPO_Dtl_QelForm::LineItemPageControlChange()
{
    ui::TTabSheet* page = LineItemPageControl->GetActivePage();
    // Ctrl+Tab may land on a tab this line does not show: on to the next one.
    if (page && !page->GetTabVisible()) {
        LineItemPageControl->SelectNextPage(true);
        return;
    }
    if (page == BarcodesSheet) {
        DoneBtn->SetDefault(false);
        AcqBarcodesFrame->SetBarcodes(barcodes_);
    } else if (page == LocationsSheet) {
        OrderTotal();
        const bool rows = places_ && places_->Count() > 0;
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{LocationNotesMemo, FiscalYearCombo,
                                                                           QelAccountCombo, ApplyDistributionBtn,
                                                                           DirectShipmentCheckBox})
            control->SetEnabled(rows && IsEditMode());
    } else if (page == AccountSheet) {
        RecomputeAmounts();
    } else if (page == EnrichedSheet && line_) {
        enrichedShown_ = true;
        AcqEnrichedValuesFrame->Initialize(GetConnection(), line_->GetFirstEnrichedValues(),
                                           line_->GetSecondEnrichedValues(), institution_, line_->BibId,
                                           EnrichedEditable(true), EnrichedEditable(false), false);
    }
}

// --- save --------------------------------------------------------------------------------

void TAcqzPO_Dtl_QelForm::Refuse(const char* key, ui::TTabSheet* sheet, ui::TControl* focus)
{
    if (key) ui::MessageDlg(Text(key), ui::TMsgDlgType::mtError, ui::mbOK);
    if (sheet) {
        OuterPages->SetActivePage(OrderInfoSheet);
        LineItemPageControl->SetActivePage(sheet);
    }
    if (focus && focus->CanFocus()) focus->SetFocus();
}

bool TAcqzPO_Dtl_QelForm::Validate()
{
    const bool header = HeaderSheet->GetTabVisible();
    if (header && Price() < TDecimalAmount{}) {
        Refuse("NegativeValue", HeaderSheet, UnitPriceEdit);
        return false;
    }
    if (header && StatusCombo->GetItemIndex() < 0) {
        Refuse(nullptr, HeaderSheet, StatusCombo);
        return false;
    }
    if (Copies() <= 0) {
        if (order_->OrderType == kMultiVolume) Refuse("NoCopies", VolumeSheet, VolQuantityEdit);
        else Refuse("NoCopies", LocationsSheet, LineLocationTree);
        return false;
    }
    const IAcqEnrichedManagerPtr enriched = TAcqEnrichedManagerFactory::GetManager(GetConnection());
    if (enriched && enriched->HasRequiredTypes(institution_)) {
        const bool passed = enrichedShown_ ? AcqEnrichedValuesFrame->CheckRequiredValues()
                                           : AcqEnrichedValuesFrame->LoadAndCheckRequiredValues(
                                                 line_->GetFirstEnrichedValues(), line_->GetSecondEnrichedValues(),
                                                 institution_, EnrichedEditable(true), EnrichedEditable(false));
        if (!passed) {
            Refuse("EnrichedData", EnrichedSheet, nullptr);
            return false;
        }
    }
    if (order_->OrderType != kMultiVolume)
        for (int i = 0; i < places_->Count(); ++i) {
            const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(i);
            if (entry.LocationId == -1 || entry.Copies < 1 || entry.AccountId == -1) {
                Refuse("MultiLocation", LocationsSheet, LineLocationTree);
                return false;
            }
        }
    if (!DiscountCheck()) return false;
    TFiscalYearManager years(GetConnection());
    TDecimalAmount sum;
    for (int i = 0; i < accounts_->Count(); ++i) {
        TXarAcqzPOAccount& account = accounts_->GetAccount(i);
        const TAcqzFiscalYear* year = years.FindFiscalYear(account.GetFiscalYearId());
        if (account.GetAccountId() == -1) {
            Refuse("InvalidAccount", LocationsSheet, nullptr);
            return false;
        }
        if (!year || (year->Disabled && !line_->FiscalYearExemption)) {
            Refuse("InvalidFiscalYear", LocationsSheet, FiscalYearCombo);
            return false;
        }
        if (account.GetPercent() < TDecimalAmount{}) {
            Refuse("InvalidPercent", nullptr, nullptr);
            return false;
        }
        if (account.GetAmount() && account.GetAmount()->GetValue() < TDecimalAmount{}) {
            Refuse("InvalidAmount", nullptr, nullptr);
            return false;
        }
        sum = qm::Plus(sum, account.GetPercent());
    }
    if (!(qm::Round(sum, digits_) == po_decimal::Whole())) {
        Refuse("PercentNot100", AccountSheet, nullptr);
        return false;
    }
    return DuplicateCheck();
}

bool TAcqzPO_Dtl_QelForm::DuplicateCheck()
{
    if (mode_ != kUpdate && mode_ != kView) return true;
    // Slot 1 of an entry (slot 5 of a part) is the server's reference id,
    // the last slot the stored entry's id.
    const auto entries = [](const TXarAcqzMultipleLocationList* list) {
        std::vector<qm::TStoredEntry> out;
        for (int i = 0; list && i < list->Count(); ++i) {
            const TXarAcqzMultipleLocationRecord& e = list->GetLocation(i);
            out.push_back({e.ShipToId, e.LocationId, e.Treatment, e.ShipMethodId, std::string(), e.Value11});
        }
        return out;
    };
    const auto parts = [](const TXarAcqzVolumePartList* list) {
        std::vector<qm::TStoredEntry> out;
        for (int i = 0; list && i < list->Count(); ++i) {
            const TXarAcqzVolumeRecord& p = list->GetVolumePart(i);
            out.push_back({p.ShipToId, p.LocationId, p.Treatment, p.ShipMethodId, p.VolumeDesignation, p.Value13});
        }
        return out;
    };
    if (qm::DuplicatesStored(entries(places_.get()), entries(shownPlaces_.get()))) {
        Refuse("DuplicateRecord", LocationsSheet, nullptr);
        return false;
    }
    if (qm::DuplicatesStored(parts(volumes_.get()), parts(shownVolumes_.get()))) {
        Refuse("DuplicateRecord", VolumeSheet, nullptr);
        return false;
    }
    return true;
}

void TAcqzPO_Dtl_QelForm::DoneBtnClick()
{
    if (!DoneBtn->GetEnabled()) return;
    if (order_->OrderType != kMultiVolume) RunChargeRules();
    if (mode_ == kCancel) {
        if (cancelledTotal_ == 0) {
            Refuse("NoCopiesCancelled", nullptr, nullptr);
            return;
        }
        Commit();
        return;
    }
    if (!modified_) return;
    RecomputeAmounts();
    if (!Validate() || !SerialChecks()) return;
    Commit();
}

bool TAcqzPO_Dtl_QelForm::SerialChecks()
{
    if (order_->OrderType != kSerial || mode_ == kCancel) return true;
    const auto dateOf = [](const ui::TDateTimePicker* picker) -> TDateTime {
        return picker->GetVisible() && picker->GetChecked() ? static_cast<int64_t>(picker->GetDate()) : 0;
    };
    const TDateTime start = dateOf(StartDateTimePicker);
    const std::pair<const ui::TDateTimePicker*, const char*> warned[] = {
        {EndDateTimePicker, "SubscriptionEndDateWarning"}, {CancelDateTimePicker, "SubscriptionCancelDateWarning"}};
    for (const auto& [picker, key] : warned) {
        const TDateTime date = dateOf(picker);
        if (start == 0 || date == 0 || !(date < start)) continue;
        if (ui::MessageDlg(Text(key), ui::TMsgDlgType::mtWarning, ui::mbYesNo) != ui::mrYes) {
            Refuse(nullptr, EnumerationSheet, nullptr);
            return false;
        }
    }
    std::string typed = ExpectedIssuesEdit->GetText();
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    while (!typed.empty() && typed.front() == ' ') typed.erase(typed.begin());
    const std::optional<int64_t> issues = QelNumber(typed);
    if (!issues || *issues <= 0) {
        Refuse("ExpectedIssue", EnumerationSheet, ExpectedIssuesEdit);
        return false;
    }
    // An ordered serial cannot expect fewer issues than it has added already.
    if ((mode_ == kView || mode_ == kUpdate) && statuses_->FindStatus(order_->StatusId).StatusType == 5 &&
        *issues != line_->ExpectedIssues) {
        const int64_t added = static_cast<int64_t>(line_->ExpectedIssues) - line_->IssuesNotYetAdded;
        if (*issues < added) {
            const std::string text =
                AcqModule ? GetDataModuleMessage(AcqModule->GetMessageTable(), "InvalidExpectedIssues")
                          : "The number of expected issues cannot be less than the number of issues already added:";
            ui::MessageDlg(text + " " + std::to_string(added), ui::TMsgDlgType::mtError, ui::mbOK);
            Refuse(nullptr, EnumerationSheet, ExpectedIssuesEdit);
            return false;
        }
    }
    return true;
}

void TAcqzPO_Dtl_QelForm::Commit()
{
    // Every check has passed: from here on only writes.
    const bool serial = order_->OrderType == kSerial;
    if (order_->OrderType != kMonograph) line_->Enumeration = EnumerationMemo->GetText();
    if (serial && mode_ != kCancel) {
        const auto dateOf = [](const ui::TDateTimePicker* picker) -> TDateTime {
            return picker->GetChecked() ? static_cast<int64_t>(picker->GetDate()) : 0;
        };
        if (StartDateTimePicker->GetVisible()) line_->SubscriptionStart = dateOf(StartDateTimePicker);
        if (EndDateTimePicker->GetVisible()) line_->SubscriptionEnd = dateOf(EndDateTimePicker);
        if (CancelDateTimePicker->GetVisible()) line_->SubscriptionCancelDate = dateOf(CancelDateTimePicker);
        line_->IssuesToBind = static_cast<int32_t>(QelNumber(IssuesToBindEdit->GetText()).value_or(-1));
        if (const std::optional<int64_t> issues = QelNumber(ExpectedIssuesEdit->GetText()); issues && *issues > 0)
            line_->ExpectedIssues = static_cast<int32_t>(*issues);
    }
    const int32_t cancelQuantity = mode_ == kCancel ? cancelledTotal_ : -1;
    const TDateTime cancelDate = mode_ == kCancel && serial ? static_cast<int64_t>(CancelDateTimePicker->GetDate()) : 0;
    // A Serial line whose cancel quantities stay as loaded keeps its copies.
    bool serialUnchanged = serial && mode_ == kCancel;
    if (serialUnchanged)
        for (int i = 0; i < places_->Count(); ++i)
            if (i >= static_cast<int>(loadedCancels_.size()) || places_->GetLocation(i).CancelledCopies != loadedCancels_[static_cast<size_t>(i)])
                serialUnchanged = false;
    if (mode_ == kCancel) {
        if (Copies() > 0) line_->SetSecondAccountList(TXarAcqzPOAccountList::CreateCopy(cancelledAccounts_.get()));
        else accounts_ = TXarAcqzPOAccountList::CreateCopy(cancelledAccounts_.get());
    }
    if (enrichedShown_ && AcqEnrichedValuesFrame->OrderValues)
        line_->SetFirstEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->OrderValues.get()));
    if (enrichedShown_ && AcqEnrichedValuesFrame->InvoiceValues)
        line_->SetSecondEnrichedValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->InvoiceValues.get()));
    line_->SetAccounts(std::move(accounts_));
    line_->SetMultipleLocations(TXarAcqzMultipleLocationList::CreateCopy(places_.get()));
    if (volumes_) line_->SetVolumeParts(TXarAcqzVolumePartList::CreateCopy(volumes_.get()));
    if (line_->ActionCode == 3) line_->ActionCode = mode_ == kView ? 7 : 1;
    if (relinked_) {
        line_->StandardNumber = relink_.StandardNumber;
        line_->Author = relink_.Author;
        line_->Title = relink_.Title;
        line_->BibId = relink_.BibId;
    }
    line_->ItemBarcodes = barcodes_;
    line_->SetPriceFlag = setPrice_;
    // A hidden header (a renewal's) leaves the line's header values alone;
    // the renewal tab prices the line and charges it.
    const bool header = HeaderSheet->GetTabVisible();
    if (header) CommitHeader(serialUnchanged);
    else if (renewal_) CommitCharges(serialUnchanged);
    line_->Changed = true;
    if (serialUnchanged && line_->ReceivedQuantity > 0 && OnSerialCancelMarked) OnSerialCancelMarked();
    Finish(cancelQuantity, cancelDate);
}

void TAcqzPO_Dtl_QelForm::CommitHeader(bool serialUnchanged)
{
    if (mode_ != kCancel && StatusCombo->GetItemIndex() >= 0)
        line_->StatusId = statusIds_[static_cast<size_t>(StatusCombo->GetItemIndex())];
    line_->PublisherBound = PublisherBoundCheckBox->GetChecked();
    if (SubjectCombo->GetItemIndex() >= 0)
        line_->SubjectCodeId = subjectIds_[static_cast<size_t>(SubjectCombo->GetItemIndex())];
    if (CollectionCombo->GetItemIndex() >= 0)
        line_->CollectionCodeId = collectionIds_[static_cast<size_t>(CollectionCombo->GetItemIndex())];
    if (SourceCombo->GetItemIndex() >= 0)
        line_->SourceOfSelectionId = sourceIds_[static_cast<size_t>(SourceCombo->GetItemIndex())];
    if (const int material = MaterialCombo->GetItemIndex(); material >= 0)
        line_->MaterialType = material == MaterialCombo->GetItems().GetCount() - 1 ? -1 : material + 1;
    line_->VendorTitleId = VendorTitleEdit->GetText();
    line_->RequestorBarcode = RequestorBarcodeEdit->GetText();
    line_->DueDate = DueDateTimePicker->GetDate();
    CommitCharges(serialUnchanged);
}

void TAcqzPO_Dtl_QelForm::CommitCharges(bool serialUnchanged)
{
    if (!serialUnchanged) line_->Quantity = static_cast<int32_t>(Copies());
    if (serialUnchanged) {
        // Its charges by issues of the copies it keeps, not of the copies left after the cancel.
        discountTotal_ = qm::ChargeTotal(DiscountPerUnit(), line_->Quantity, ExpectedIssues(), true);
        surchargeTotal_ = qm::ChargeTotal(SurchargePerUnit(), line_->Quantity, ExpectedIssues(), true);
    }
    if (order_->OrderType != kMultiVolume) {
        if (!line_->GetUnitPrice()) line_->SetUnitPrice(std::make_unique<TCurrencyUnit>());
        line_->GetUnitPrice()->SetCurrencyCode(currency_);
        line_->GetUnitPrice()->SetValue(Price());
    }
    if (!line_->GetDiscount()) line_->SetDiscount(std::make_unique<TCurrencyUnit>());
    line_->GetDiscount()->SetCurrencyCode(currency_);
    line_->GetDiscount()->SetValue(discountTotal_);
    if (!line_->GetSurcharge()) line_->SetSurcharge(std::make_unique<TCurrencyUnit>());
    line_->GetSurcharge()->SetCurrencyCode(currency_);
    line_->GetSurcharge()->SetValue(surchargeTotal_);
}

void TAcqzPO_Dtl_QelForm::Finish(int32_t quantity, TDateTime date)
{
    // The order window's callback may free this window's opener state.
    const auto saved = OnLineSaved;
    Close();
    if (saved) saved(quantity, date);
}

void TAcqzPO_Dtl_QelForm::ClaimsBtnClick()
{
    if (!order_ || !ClaimsBtn->GetEnabled()) return;
    const bool editable = mode_ == kUpdate || mode_ == kDelete || mode_ == kRenew || mode_ == kClosing;
    // A claim that cancels opens the line again for its cancellation.
    GetOrderWindowLinks().ShowClaims(GetConnection(), std::to_string(order_->OrderId), editable, [this] {
        if (!line_ || !order_) return;
        ShowOrderLine(*line_, *order_, false, kCancel);
        if (OnLineCancelRequested) OnLineCancelRequested();
    });
}

bool TAcqzPO_Dtl_QelForm::EnrichedEditable(bool invoiceSide) const
{
    const bool used = line_->ReceivedQuantity > 0;
    if (invoiceSide) return (mode_ == kUpdate || limitedUpdate_) && used && !line_->FiscalYearExemption;
    if (mode_ == kAdd || mode_ == kRenew) return true;
    return (mode_ == kUpdate || limitedUpdate_) && !used;
}

void TAcqzPO_Dtl_QelForm::CancelBtnClick()
{
    if (notesChanged_) {
        // Only the notes stay; the order window is told the line changed.
        line_->Changed = true;
        Finish(-1, 0);
        return;
    }
    Close();
}

// --- volumes ---------------------------------------------------------------------------

std::vector<qm::TVolume> TAcqzPO_Dtl_QelForm::Volumes() const
{
    std::vector<qm::TVolume> parts;
    for (int i = 0; volumes_ && i < volumes_->Count(); ++i) {
        const TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(i);
        parts.push_back({part.AccountId, part.Quantity, part.GetUnitPrice().GetValue(), part.ReceivedQuantity,
                         part.CancelledQuantity});
    }
    return parts;
}

int TAcqzPO_Dtl_QelForm::FocusedVolume() const
{
    ui::TVirtualNode* node = VolumeTree->GetFocusedNode();
    return node && volumes_ && node->Index() < volumes_->Count() ? node->Index() : -1;
}

void TAcqzPO_Dtl_QelForm::ApplyVolumeModeRules()
{
    bool modify = true;
    bool view = false;
    if (mode_ == kView) {
        view = !limitedUpdate_;
        modify = limitedUpdate_;
    }
    ViewBtn->SetVisible(view && mode_ != kAdd);
    ModifyBtn->SetVisible(modify);
    if (order_ && statuses_->FindStatus(order_->StatusId).StatusType == 5) VolDeleteBtn->SetEnabled(false);
    EnableVolumeEntry(modify);
}

void TAcqzPO_Dtl_QelForm::EnableVolumeEntry(bool enabled)
{
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             ApplyBtn, FromEdit, ToEdit, VolShipMethodCombo, VolLocationCombo, VolTreatmentCombo, VolPriceEdit,
             VolNotesMemo, MVAccountCombo, MVFiscalYearCombo, VolDirectShipmentCheckBox})
        control->SetEnabled(enabled);
}

void TAcqzPO_Dtl_QelForm::ShowVolumeRows()
{
    VolumeTree->SetRootNodeCount(0);
    VolumeTree->SetRootNodeCount(volumes_ ? volumes_->Count() : 0);
    if (ui::TVirtualNode* first = VolumeTree->GetFirst()) VolumeTree->SetFocusedNode(first);
}

void TAcqzPO_Dtl_QelForm::FromEditChange() { ToEdit->SetText(FromEdit->GetText()); }

void TAcqzPO_Dtl_QelForm::SetCheckBoxClick()
{
    VolPriceLabel->SetCaption(Text(SetCheckBox->GetChecked() ? "SetPrice" : "UnitPrice"));
}

void TAcqzPO_Dtl_QelForm::ModifyBtnClick()
{
    EnableVolumeEntry(true);
    LoadFocusedVolume(true);
}

void TAcqzPO_Dtl_QelForm::ViewBtnClick()
{
    EnableVolumeEntry(false);
    LoadFocusedVolume(false);
}

void TAcqzPO_Dtl_QelForm::SelectVolumeAccount(int32_t account)
{
    if (account == -1) return;
    const int32_t year = TAcqzAccountFiscalYearFactory::GetManager()->GetFiscalYearOfAccount(account, GetConnection());
    const auto found = std::find(fiscalYearIds_.begin(), fiscalYearIds_.end(), year);
    MVFiscalYearCombo->SetItemIndex(found == fiscalYearIds_.end() ? -1 : static_cast<int>(found - fiscalYearIds_.begin()));
    ListAccountsOf(MVFiscalYearCombo, MVAccountCombo, volAccountIds_);
    const auto chosen = std::find(volAccountIds_.begin(), volAccountIds_.end(), account);
    MVAccountCombo->SetItemIndex(chosen == volAccountIds_.end() ? -1 : static_cast<int>(chosen - volAccountIds_.begin()));
}

void TAcqzPO_Dtl_QelForm::LoadFocusedVolume(bool editing)
{
    const int row = FocusedVolume();
    if (row < 0) return;
    const TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(row);
    ApplyBtn->SetEnabled(editing);
    VolQuantityEdit->SetText(std::to_string(part.Quantity));
    FromEdit->SetText(part.VolumeDesignation);
    VolPriceEdit->SetCurrencyCode(part.GetUnitPrice().GetCurrencyCode().empty() ? currency_
                                                                                 : part.GetUnitPrice().GetCurrencyCode());
    QelSetEditAmount(VolPriceEdit, part.GetUnitPrice().GetValue());
    ToEdit->SetEnabled(false);
    ToLabel->SetEnabled(false);
    modifying_ = true;
    const auto location = std::find(locationIds_.begin(), locationIds_.end(), part.LocationId);
    VolLocationCombo->SetItemIndex(location == locationIds_.end() ? 0 : static_cast<int>(location - locationIds_.begin()));
    const int32_t statusType = statuses_->FindStatus(order_->StatusId).StatusType;
    if ((!IsContinuation() && mode_ != kAdd && mode_ != kUpdate && mode_ != kRenew) ||
        (statusType >= 5 && statusType <= 7))
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{VolLocationCombo, MVFiscalYearCombo,
                                                                           MVAccountCombo})
            control->SetEnabled(false);
    const std::string method = part.ShipMethodId == -1 ? "" : shipMethods_->GetShippingMethodName(part.ShipMethodId);
    const auto shipped = std::find(shipMethodNames_.begin(), shipMethodNames_.end(), method);
    VolShipMethodCombo->SetItemIndex(shipped == shipMethodNames_.end() ? 0
                                                                        : static_cast<int>(shipped - shipMethodNames_.begin()));
    VolTreatmentCombo->SetItemIndex(part.Treatment);
    VolNotesMemo->SetText(part.Notes);
    VolDirectShipmentCheckBox->SetChecked(part.DirectShipment);
    if (mode_ == kCancel && part.ReceivedQuantity < part.Quantity) {
        VolCancelQtyLabel->SetVisible(true);
        VolCancelQtyEdit->SetVisible(true);
        VolCancelQtyEdit->SetText(std::to_string(part.CancelledQuantity));
    }
    currentLocation_ = part.LocationId;
    SelectVolumeAccount(part.AccountId);
    SetCheckBox->SetEnabled(false);
}

void TAcqzPO_Dtl_QelForm::VolLocationComboChange()
{
    const int index = VolLocationCombo->GetItemIndex();
    MVFiscalYearCombo->SetItemIndex(-1);
    MVAccountCombo->GetItems().Clear();
    volAccountIds_.clear();
    if (index < 0 || index >= static_cast<int>(locationIds_.size())) return;
    const int32_t location = locationIds_[static_cast<size_t>(index)];
    currentLocation_ = location;
    if (location == -1) return;
    const TQelAssignAccount assigned(GetConnection(), line_->BibId, location);
    VolTreatmentCombo->SetItemIndex(assigned.GetTreatment());
    const std::string method =
        assigned.GetShipMethodId() == -1 ? "" : shipMethods_->GetShippingMethodName(assigned.GetShipMethodId());
    const auto shipped = std::find(shipMethodNames_.begin(), shipMethodNames_.end(), method);
    if (shipped != shipMethodNames_.end())
        VolShipMethodCombo->SetItemIndex(static_cast<int>(shipped - shipMethodNames_.begin()));
    SelectVolumeAccount(assigned.GetAccountId());
    VolLocationCombo->SetItemIndex(index);
}

void TAcqzPO_Dtl_QelForm::MVFiscalYearComboChange() { ListAccountsOf(MVFiscalYearCombo, MVAccountCombo, volAccountIds_); }

bool TAcqzPO_Dtl_QelForm::VolumeChecks()
{
    const auto refuse = [this](const char* key, ui::TControl* focus) {
        ui::MessageDlg(Text(key), ui::TMsgDlgType::mtInformation, ui::mbOK);
        if (focus->CanFocus()) focus->SetFocus();
        return false;
    };
    if (ToEdit->GetText().empty()) return refuse("EnterValidVolume", ToEdit);
    if (FromEdit->GetText().empty()) return refuse("EnterValidVolume", FromEdit);
    if (QelNumber(VolQuantityEdit->GetText()).value_or(0) < 1) return refuse("EnterQuantity", VolQuantityEdit);
    if (MVFiscalYearCombo->GetItemIndex() < 0) return refuse("EnterFY", MVFiscalYearCombo);
    if (MVAccountCombo->GetItemIndex() < 0) return refuse("EnterAccount", MVAccountCombo);
    if (VolLocationCombo->GetItemIndex() <= 0) return refuse("EnterValidLocation", VolLocationCombo);
    return true;
}

void TAcqzPO_Dtl_QelForm::FillVolume(TXarAcqzVolumeRecord& part)
{
    part.Quantity = static_cast<int32_t>(QelNumber(VolQuantityEdit->GetText()).value_or(1));
    part.Notes = VolNotesMemo->GetText();
    const int method = VolShipMethodCombo->GetItemIndex();
    part.ShipMethodId = method < 0 ? -1 : shipMethods_->GetShippingMethodId(shipMethodNames_[static_cast<size_t>(method)]);
    part.LocationId = locationIds_[static_cast<size_t>(VolLocationCombo->GetItemIndex())];
    const int treatment = VolTreatmentCombo->GetItemIndex();
    part.Treatment = treatment < 0 ? -1 : TPOLineTreatmentManager().FindCode(treatmentNames_[static_cast<size_t>(treatment)]);
    part.AccountId = volAccountIds_[static_cast<size_t>(MVAccountCombo->GetItemIndex())];
    part.DirectShipment = VolDirectShipmentCheckBox->GetChecked();
}

bool TAcqzPO_Dtl_QelForm::AddVolumeRange()
{
    const std::optional<int64_t> from = QelNumber(FromEdit->GetText());
    const std::optional<int64_t> to = QelNumber(ToEdit->GetText());
    if (!from || !to) return false;
    const int64_t count = qm::VolumesInRange(*from, *to);
    if (count < 0) {
        // A range that long would only freeze the window.
        ui::MessageDlg(Text("EnterValidVolume"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        if (ToEdit->CanFocus()) ToEdit->SetFocus();
        return false;
    }
    setPrice_ = SetCheckBox->GetChecked();
    const int64_t quantity = QelNumber(VolQuantityEdit->GetText()).value_or(1);
    const TDecimalAmount price = qm::VolumePrice(QelEditAmount(VolPriceEdit), setPrice_, count, quantity, digits_);
    for (int64_t number = *from; number <= *to; ++number) {
        const bool unfilled = volumes_->Count() == 1 && volumes_->GetVolumePart(0).Quantity == -1;
        TXarAcqzVolumeRecord& part = unfilled ? volumes_->GetVolumePart(0) : volumes_->Add();
        FillVolume(part);
        part.VolumeDesignation = std::to_string(number);
        if (mode_ == kCancel)
            part.CancelledQuantity = static_cast<int32_t>(QelNumber(VolCancelQtyEdit->GetText()).value_or(0));
        part.GetUnitPrice().SetValue(price);
        part.GetUnitPrice().SetCurrencyCode(VolPriceEdit->GetCurrencyCode());
    }
    if (mode_ == kCancel) VolumeCancelledTotal();
    return true;
}

bool TAcqzPO_Dtl_QelForm::ModifyFocusedVolume()
{
    const int row = FocusedVolume();
    if (row < 0) return false;
    TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(row);
    if (mode_ == kCancel) {
        const int64_t cancel = QelNumber(VolCancelQtyEdit->GetText()).value_or(0);
        if (part.Quantity - part.ReceivedQuantity < cancel) {
            ui::MessageDlg(Text("InvalidCancelQty"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            if (VolCancelQtyEdit->CanFocus()) VolCancelQtyEdit->SetFocus();
            return false;
        }
        part.CancelledQuantity = static_cast<int32_t>(cancel);
    }
    FillVolume(part);
    part.VolumeDesignation = FromEdit->GetText();
    part.GetUnitPrice().SetValue(QelEditAmount(VolPriceEdit));
    part.GetUnitPrice().SetCurrencyCode(VolPriceEdit->GetCurrencyCode());
    if (mode_ == kCancel) VolumeCancelledTotal();
    return true;
}

void TAcqzPO_Dtl_QelForm::ApplyBtnClick()
{
    if (!volumes_ || !ApplyBtn->GetEnabled() || !VolumeChecks()) return;
    if (modifying_) {
        const bool applied = ModifyFocusedVolume();
        ToEdit->SetEnabled(true);
        ToLabel->SetEnabled(true);
        modifying_ = !applied;
        if (!applied) return;
    } else if (!AddVolumeRange()) {
        return;
    }
    modified_ = true;
    VolumeTotals(true);
    ShowVolumeRows();
    RecomputeAmounts();
    ResetVolumeEntry();
}

void TAcqzPO_Dtl_QelForm::DeleteBtnClick()
{
    const int row = FocusedVolume();
    if (!volumes_ || volumes_->Count() < 2 || row < 0) {
        ui::MessageDlg(Text("NoVolumes"), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    volumes_->Remove(&volumes_->GetVolumePart(row));
    modified_ = true;
    VolumeTotals(true);
    ShowVolumeRows();
    ResetVolumeEntry();
    RecomputeAmounts();
}

void TAcqzPO_Dtl_QelForm::ResetVolumeEntry()
{
    const bool was = loading_;
    loading_ = true;
    QelSetEditAmount(VolPriceEdit, {});
    VolQuantityEdit->SetText("1");
    FromEdit->SetText("1");
    ToEdit->SetText("1");
    VolShipMethodCombo->SetItemIndex(VolShipMethodCombo->GetItems().GetCount() > 0 ? 0 : -1);
    VolLocationCombo->SetItemIndex(VolLocationCombo->GetItems().GetCount() > 0 ? 0 : -1);
    MVFiscalYearCombo->SetItemIndex(-1);
    MVAccountCombo->GetItems().Clear();
    volAccountIds_.clear();
    VolTreatmentCombo->SetItemIndex(-1);
    VolNotesMemo->SetText("");
    VolDirectShipmentCheckBox->SetChecked(false);
    if (VolCancelQtyEdit->GetVisible()) VolCancelQtyEdit->SetText("0");
    SetCheckBox->SetEnabled(true);
    modifying_ = false;
    loading_ = was;
}

void TAcqzPO_Dtl_QelForm::VolumeTotals(bool discountRule)
{
    const qm::TVolumeTotals previous{volumeSubtotal_, Copies()};
    const qm::TVolumeTotals now = qm::VolumeTotals(Volumes(), false, digits_);
    volumeSubtotal_ = now.Subtotal;
    const bool was = loading_;
    loading_ = true;
    CopiesEdit->SetText(std::to_string(now.Copies));
    loading_ = was;
    if (discountRule) {
        TVendorRecord* vendor = order_->GetVendorRecord();
        const TDecimalAmount percent = vendor ? vendor->GetPODiscount() : TDecimalAmount{};
        QelSetEditAmount(DiscountEdit, qm::VolumeDiscount(DiscountPerUnit(), percent, previous, now, digits_));
        discountTotal_ = qm::Times(DiscountPerUnit(), now.Copies);
        surchargeTotal_ = qm::Times(SurchargePerUnit(), now.Copies);
    }
    ShowTotalPrice();
}

void TAcqzPO_Dtl_QelForm::RebuildVolumeAccounts()
{
    TakeShares(qm::SharesOfVolumes(Volumes(), SurchargePerUnit(), DiscountPerUnit(), digits_), *accounts_);
    ShowAccountRows();
}

void TAcqzPO_Dtl_QelForm::VolumeCancelledTotal()
{
    cancelledTotal_ = 0;
    for (int i = 0; volumes_ && i < volumes_->Count(); ++i) cancelledTotal_ += volumes_->GetVolumePart(i).CancelledQuantity;
    CanceledTotalLabel->SetCaption(std::to_string(cancelledTotal_));
}

void TAcqzPO_Dtl_QelForm::VolumeCancelSplit()
{
    // Only parts whose account the line had when it was opened.
    std::vector<qm::TVolume> parts = Volumes();
    std::erase_if(parts, [this](const qm::TVolume& part) {
        for (int i = 0; loadedAccounts_ && i < loadedAccounts_->Count(); ++i)
            if (loadedAccounts_->GetAccount(i).GetAccountId() == part.Account) return false;
        return true;
    });
    const qm::TCancelSplit split =
        qm::SplitVolumeCancel(parts, line_->Quantity, SurchargePerUnit(), DiscountPerUnit(), digits_);
    TakeShares(split.Remaining, *accounts_);
    if (!cancelledAccounts_) cancelledAccounts_ = std::make_unique<TXarAcqzPOAccountList>();
    TakeShares(split.Cancelled, *cancelledAccounts_);
    ShowAccountRows();
}

void TAcqzPO_Dtl_QelForm::DistributeVolumes()
{
    const TQelDistribution distribution(GetConnection(), line_->BibId, mode_ == kUpdate ? line_->LineNumber : -1,
                                        false, static_cast<int32_t>(Copies() > 0 ? Copies() : -1));
    if (const TXarAcqzMultipleLocationList* list = distribution.GetMultipleLocationList())
        for (int i = 0; i < list->Count(); ++i) {
            const TXarAcqzMultipleLocationRecord& entry = list->GetLocation(i);
            VolQuantityEdit->SetText(std::to_string(entry.Copies));
            const auto location = std::find(locationIds_.begin(), locationIds_.end(), entry.LocationId);
            VolLocationCombo->SetItemIndex(location == locationIds_.end() ? 0
                                                                          : static_cast<int>(location - locationIds_.begin()));
            currentLocation_ = entry.LocationId;
            const std::string method =
                entry.ShipMethodId == -1 ? "" : shipMethods_->GetShippingMethodName(entry.ShipMethodId);
            const auto shipped = std::find(shipMethodNames_.begin(), shipMethodNames_.end(), method);
            VolShipMethodCombo->SetItemIndex(shipped == shipMethodNames_.end()
                                                 ? 0
                                                 : static_cast<int>(shipped - shipMethodNames_.begin()));
            VolTreatmentCombo->SetItemIndex(entry.Treatment);
            VolDirectShipmentCheckBox->SetChecked(entry.DirectShipment);
            SelectVolumeAccount(entry.AccountId);
            if (!VolumeChecks() || !AddVolumeRange()) break;
        }
    modified_ = true;
    VolumeTotals(true);
    ShowVolumeRows();
    RecomputeAmounts();
    ResetVolumeEntry();
}

}  // namespace halvex
