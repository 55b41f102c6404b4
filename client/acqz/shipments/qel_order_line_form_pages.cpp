/*
 * Builds the order line editor in a single constructor: it creates the controls sheet by sheet,
 * lays each sheet out, and then connects events to the form's own methods or to short lambdas. The
 * volume, location and account tables hold no text of their own; their handlers fetch it on demand
 * from volumes_, places_ and accounts_ by row index. User edits raise modified_, while loading_
 * keeps programmatic filling from counting as an edit. mode_, renewal_ and limitedUpdate_ decide
 * what may be changed, and the handlers read them when they fire, not while the form is being
 * built.
 */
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
#include "client/acqz/shipments/qel_order_line_form_internal.h"

namespace halvex {

namespace qm = qel_line_money;

using namespace qel_order_line_detail;

// Handlers capture this and look up the member pointers when they run, so a handler may name a
// control that is created further down, as long as it does not fire before construction gets
// there. The controls take this form as their owner and are not deleted by hand. bibSearch_ starts
// out empty with ReleaseSearch as its deleter, so a search stored there later is released through
// that function instead of a plain delete.
TAcqzPO_Dtl_QelForm::TAcqzPO_Dtl_QelForm(ui::TComponent* owner)
    : THalvexForm(owner), bibSearch_(nullptr, &ReleaseSearch)
{
    SetUniqueName("AcqzPO_Dtl_QelForm");
    SetCaption("Order Line Editor - Qel");
    SetMinSize(780, 600);
    // A modal run only hides the form, so the caller can still read its state after the dialog
    // returns; a modeless form frees itself. Since a hidden form can be closed again, closed_
    // limits OnClosed to a single call. The flag is set before the callback, so a close triggered
    // from inside the callback does not notify twice.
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
    // The drop coordinates are discarded, so the result of a drop depends on what was dragged and
    // not on the row it landed on.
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
        // The weight of 1 gives the spare height to the pages, while the title above them keeps
        // just the room its wrapped text needs. The other sheets use the same weight on their main
        // table or frame.
        column.Add(LineItemPageControl, 1);
    }

    VolumeSheet = QelSheet(this, LineItemPageControl, "VolumeSheet", "Volume/Part Distribution");
    VolQuantityEdit = QelEdit(this, "VolQuantityEdit", 5);
    // A new entry starts with a quantity of 1 over the range 1 to 1. These texts are set before
    // any change handler is attached, so FromEditChange does not run for them.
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
    // Characters below the space pass through, which keeps Backspace and similar control keys
    // working. Anything else outside 0 to 9 is swallowed by setting the key to 0: a 7 gets
    // through, a minus sign or a decimal point does not.
    VolCancelQtyEdit->OnKeyPress = [](ui::TObject*, char32_t& key) {
        if (key >= U' ' && (key < U'0' || key > U'9')) key = 0;  // digits only
    };
    // Label and edit are hidden as a pair but still get their row in the form below, so showing
    // them later needs no change to the layout. Toggle both together, or a caption is left without
    // its field.
    VolCancelQtyLabel->SetVisible(false);
    VolCancelQtyEdit->SetVisible(false);
    ApplyBtn = acq_controls::Button(this, "ApplyBtn", "Apply");
    // The order of these columns is a contract with the OnGetText handler further down, which
    // picks the text by column number: 0 is the order quantity and 7 the cancelled quantity.
    // Inserting or moving a column means renumbering the cases there too.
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
    // Handlers are attached once the sheet is complete, so the default texts set above cannot call
    // into methods that expect finished controls.
    FromEdit->OnChange = [this](ui::TObject*) { FromEditChange(); };
    SetCheckBox->OnClick = [this](ui::TObject*) { SetCheckBoxClick(); };
    ApplyBtn->OnClick = [this](ui::TObject*) { ApplyBtnClick(); };
    VolDeleteBtn->OnClick = [this](ui::TObject*) { DeleteBtnClick(); };
    ModifyBtn->OnClick = [this](ui::TObject*) { ModifyBtnClick(); };
    ViewBtn->OnClick = [this](ui::TObject*) { ViewBtnClick(); };
    VolLocationCombo->OnChange = [this](ui::TObject*) { VolLocationComboChange(); };
    MVFiscalYearCombo->OnChange = [this](ui::TObject*) { MVFiscalYearComboChange(); };
    // The Locations sheet's Distribute button calls this same method. No sender is passed on, so
    // DistributeButtonClick cannot tell from its arguments which of the two was pressed.
    VolDistributeButton->OnClick = [this](ui::TObject*) { DistributeButtonClick(); };
    // The node's index is used directly as the index into volumes_, so rows and records must stay
    // in the same order. The text is cleared first, so an unknown column or a missing value shows
    // as blank.
    VolumeTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        // The table can be painted before volumes_ is set, or while it still has more rows than
        // the list has records, for instance just after a deletion. Such rows show blank instead
        // of reading past the end.
        if (!volumes_ || node->Index() >= volumes_->Count()) return;
        const TXarAcqzVolumeRecord& part = volumes_->GetVolumePart(node->Index());
        switch (column) {
        case 0: text = std::to_string(part.Quantity); break;
        case 1: text = part.VolumeDesignation; break;
        case 2:
            // The controller receives the amount as bare digits, so the price is first brought to
            // CurrencyAmountScale; passing the digits at another scale would shift the decimal
            // point. The record's own currency code goes along with it, and without a shared
            // controller the cell stays blank.
            if (TCurrencyController* controller = GetSharedCurrencyController())
                text = controller->FormatAmount(part.GetUnitPrice().GetCurrencyCode(),
                                                part.GetUnitPrice().GetValue().Rescaled(CurrencyAmountScale).Digits);
            break;
        // Here -1 means that no treatment was chosen and the cell stays blank. The location table
        // handles the same value differently and shows the name of treatment 6.
        case 3: text = part.Treatment == -1 ? "" : TPOLineTreatmentManager().FindName(part.Treatment); break;
        case 4: text = LocationName(part.LocationId); break;
        // shipMethods_ is used without a null check as soon as a record carries a shipping method,
        // so it has to be loaded before such rows are painted. A record with -1 does not touch it.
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
    // A total of zero is shown as an amount, so a free line can be told from one whose total has
    // not been filled in.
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
    // The columns must stay in the order of the lc constants, because painting, editing and the
    // choice of cell editor all switch on them.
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
    // DoneBtn does not exist yet at this point. The lambda reads the member when the frame reports
    // an edit, so nothing may trigger OnEdited before the button is created near the end of the
    // constructor.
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
    // An unticked box stands for no date, and today's date is preset so that ticking the box
    // starts from a sensible day. The tick is cleared last, so the picker ends up unticked
    // whatever setting the date does to it.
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
        // Each picker is paired with a text label that takes the rest of its row, so the three
        // date rows are built alike. A further date needs only another entry here, plus its own
        // picker and label.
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
    // The caption is the header sheet's caption plus a trailing space, so the two tabs look alike
    // on screen but their strings are not equal. Tell the sheets apart by name or pointer.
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
    // The tab starts hidden, and the change handlers of its price and copies ignore input until
    // renewal_ is set. Showing the tab without that flag would give fields whose edits do not
    // reach the header.
    RenewalSheet->SetTabVisible(false);
    BarcodesSheet = QelSheet(this, LineItemPageControl, "BarcodesSheet", "Barcodes");
    AcqBarcodesFrame = new TAcqBarcodesFrame(this);
    BarcodesSheet->SetColumnLayout().Add(AcqBarcodesFrame, 1);

    DoneBtn = acq_controls::Button(this, "DoneBtn", "&Save");
    // As the default button, Save answers Enter. The location table takes this role away while it
    // has the focus, and its exit handler gives it back.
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
        // Three cases are ignored: fields being filled from the record, a line that is not in
        // renewal, and a form that is not in an edit mode. Without the first test, loading a
        // renewal would already mark it as modified and write back into the header fields.
        if (loading_ || !renewal_ || !IsEditMode()) return;
        modified_ = true;
        // The currency goes across before the amount, so UnitPriceEdit already carries the right
        // code when QelSetEditAmount writes to it. RenewalTotals comes last because it has to work
        // with the updated values.
        UnitPriceEdit->SetCurrencyCode(RenewalPriceEdit->GetCurrencyCode());
        QelSetEditAmount(UnitPriceEdit, QelEditAmount(RenewalPriceEdit));
        RenewalTotals();
    };
    RenewalCopiesEdit->OnChange = [this](ui::TObject*) {
        // Text that QelNumber does not accept is left alone, so while an entry is unfinished
        // CopiesEdit keeps its last accepted value and the total does not change.
        if (loading_ || !renewal_ || !IsEditMode() || !QelNumber(RenewalCopiesEdit->GetText())) return;
        modified_ = true;
        CopiesEdit->SetText(RenewalCopiesEdit->GetText());
        RenewalTotals();
    };
    // Leaving the renewal price runs the same follow-up as leaving the header's price fields,
    // whose unit price has by then been brought into line by the change handler above.
    RenewalPriceEdit->OnExit = [this](ui::TObject*) { PriceEditExit(); };
    for (ui::TDateTimePicker* picker : {StartDateTimePicker, EndDateTimePicker, CancelDateTimePicker})
        picker->OnChange = [this](ui::TObject*) {
            // Filling a control from code can raise the same event as typing. The loading_ test
            // keeps that from marking an untouched line as modified; the other change handlers
            // below that set modified_ directly rely on it too, so loading code must hold the flag
            // until the last field is set.
            if (!loading_) modified_ = true;
        };
    EnumerationMemo->OnChange = [this](ui::TObject*) {
        if (!loading_) modified_ = true;
    };
    for (ui::TEdit* edit : {IssuesToBindEdit, ExpectedIssuesEdit})
        edit->OnChange = [this](ui::TObject*) {
            if (!loading_) modified_ = true;
        };
    // The element type is spelled out because the list mixes money edits with plain edits, and a
    // bare braced list cannot deduce one type from different pointer types. PriceEditExit runs on
    // leaving a field and not at each keystroke, so it sees a finished entry.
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
    // A key press enables Save at once, even before the picker reports a changed date. The
    // modified flag is left to OnChange, since a key press alone need not alter the date.
    DueDateTimePicker->OnKeyPress = [this](ui::TObject*, char32_t&) { DoneBtn->SetEnabled(true); };
    AddButton->OnClick = [this](ui::TObject*) { AddButtonClick(); };
    DeleteButton->OnClick = [this](ui::TObject*) { DeleteButtonClick(); };
    DistributeButton->OnClick = [this](ui::TObject*) { DistributeButtonClick(); };
    ApplyDistributionBtn->OnClick = [this](ui::TObject*) { ApplyDistributionBtnClick(); };
    FiscalYearCombo->OnChange = [this](ui::TObject*) { FiscalYearComboChange(); };
    PublisherBoundCheckBox->OnClick = [this](ui::TObject*) { PublisherBoundCheckBoxClick(); };
    // The entered barcodes are copied into barcodes_ as the focus leaves the frame, so until then
    // this handler has not passed on what was typed. Save becomes the default button again at the
    // same moment.
    AcqBarcodesFrame->OnExit = [this](ui::TObject*) {
        barcodes_ = AcqBarcodesFrame->Barcodes();
        DoneBtn->SetDefault(true);
    };

    LineLocationTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        // Same guard as in the volume table: the row index is checked against places_, so a table
        // that is painted before loading, or with surplus rows, shows blanks.
        if (!places_ || node->Index() >= places_->Count()) return;
        const TXarAcqzMultipleLocationRecord& entry = places_->GetLocation(node->Index());
        switch (column) {
        case lcLocation: text = LocationName(entry.LocationId); break;
        case lcShipMethod: text = entry.ShipMethodId == -1 ? "" : shipMethods_->GetShippingMethodName(entry.ShipMethodId); break;
        // A record without a treatment, stored as -1, is shown under the name of treatment 6. Only
        // the display changes; the record keeps its -1, so code that reads places_ must still
        // expect that value.
        case lcTreatment: text = TPOLineTreatmentManager().FindName(entry.Treatment == -1 ? 6 : entry.Treatment); break;
        case lcOrdered: text = std::to_string(entry.Copies); break;
        case lcReceived: text = std::to_string(entry.ReceivedCopies); break;
        case lcCancelled: text = std::to_string(entry.CancelledCopies); break;
        default: break;
        }
    };
    LineLocationTree->OnEditing = [this](ui::TObject*, ui::TVirtualNode*, int column, bool& allowed) {
        // Decides whether the line's structure may still change. A continuation is always open;
        // any other line needs add, update or renew mode and an order whose status type is not 5,
        // 6 or 7. A line without an order counts as open in those modes. For example, updating a
        // line on an order of status type 6 gives false, while the same order on a continuation
        // gives true. The status is looked up only when the mode allows editing and an order is
        // set.
        const bool open = IsContinuation() || ((mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew) &&
                                               !(order_ && [this] {
                                                   const int32_t type = statuses_->FindStatus(order_->StatusId).StatusType;
                                                   return type >= 5 && type <= 7;
                                               }()));
        // Needed beside open because a continuation is open even in view or cancel mode; requiring
        // both keeps its location and shipping method locked there.
        const bool editing = mode_ == kAdd || mode_ == kUpdate || mode_ == kRenew;
        switch (column) {
        case lcLocation: allowed = open && editing; break;
        // limitedUpdate_ permits the shipping method, treatment and ordered quantity even when the
        // line is not open, but not the location.
        case lcShipMethod: allowed = (open && editing) || limitedUpdate_; break;
        // Renewal is left out on purpose of the condition: in kRenew the treatment is fixed unless
        // limitedUpdate_ is set. The order's status plays no part here.
        case lcTreatment: allowed = mode_ == kAdd || mode_ == kUpdate || limitedUpdate_; break;
        case lcOrdered: allowed = editing || limitedUpdate_; break;
        case lcCancelled: allowed = mode_ == kCancel; break;
        // The received quantity ends up here, so it is display only in this table in every mode.
        default: allowed = false; break;
        }
        // The Add button is refreshed as a side effect of asking whether a cell may be edited, so
        // it follows the state found at that moment and not later changes to mode_ or the order.
        AddButton->SetEnabled(open && mode_ != kCancel && mode_ != kView);
    };
    LineLocationTree->OnCreateEditLink = [this](ui::TObject*, ui::TVirtualNode*,
                                                int column) -> std::shared_ptr<ui::IStringTreeEditLink> {
        // The choices are copied when the edit starts, so a reloaded name list shows up from the
        // next edit on. The result comes back through OnNewText as text, which means
        // LineLocationTreeNewText has to turn a chosen name back into its id.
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
        // A cell still open for editing is closed before the focus moves on, so its text is dealt
        // with before Save becomes the default button again.
        if (LineLocationTree->IsEditing()) LineLocationTree->EndEditNode();
        DoneBtn->SetDefault(true);
    };
    LineLocationTree->OnKeyPress = [this](ui::TObject*, char32_t& key) {
        // Enter on a cell starts its edit, as F2 does.
        if (key != U'\r' || LineLocationTree->IsEditing() || !LineLocationTree->GetFocusedNode()) return;
        // The key is consumed so that Enter does nothing beyond opening the cell. OnEditing still
        // has its say, so a locked column stays locked.
        key = 0;
        LineLocationTree->EditNode(LineLocationTree->GetFocusedNode(), LineLocationTree->GetFocusedColumn());
    };
    AccountSummaryTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        // Rows map to accounts_ by index as in the other tables, and a row without a matching
        // account is shown blank.
        if (!accounts_ || node->Index() >= accounts_->Count()) return;
        TXarAcqzPOAccount& account = accounts_->GetAccount(node->Index());
        const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
        switch (column) {
        case 0: text = TFiscalYearManager(GetConnection()).GetFiscalYearName(account.GetFiscalYearId()); break;
        case 1:
            // Number and fund code stay blank in two cases: no account has been chosen, stored as
            // -1, or the manager finds none for this fiscal year. The lookup needs both ids, so
            // the same account id under another year may give a different result.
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
            // A full share is written as a plain 100, without decimals. Other shares use digits_
            // places, so with digits_ at 2 a share of 33.3 appears as 33.30. The comparison uses
            // the stored value before rescaling.
            text = account.GetPercent() == po_decimal::Whole()
                       ? "100"
                       : account.GetPercent().Rescaled(digits_).ToString();
            break;
        case 4:
            // An account can be without an amount, in which case the cell stays blank. The figure
            // appears without a currency, unlike the volume prices, which go through the currency
            // controller.
            if (const TCurrencyUnit* amount = account.GetAmount())
                text = amount->GetValue().Rescaled(digits_).ToString();
            break;
        default: break;
        }
    };
}

}  // namespace halvex
