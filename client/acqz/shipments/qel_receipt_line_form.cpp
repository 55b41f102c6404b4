/*
 * Lets the user record how the copies of one order line were received: how many, where, in what
 * status, with what notes, barcodes and enriched values. OpenLine puts a copy of the line into
 * line_, loads the choice lists and fills the tree; the tree's callbacks then read and write
 * line_'s received copies directly. A node's index is its row's position in that list, so code
 * that adds or deletes a copy rebuilds the tree with FillTree. The buttons act on the selected
 * rows, and SaveBtnClick checks the line and closes with mrOk without storing it anywhere itself.
 */
#include "client/acqz/shipments/qel_receipt_line_form.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/orders/po_codes.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/receipts/receipt_form_parts.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_window_links.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/acqz/shipments/qel_receipt_distribution.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr const char* kQrlUnit = "TAcqzExpandReceiptQelForm";
constexpr int kQrlReceiptStatuses = 10004;
constexpr int kQrlPaymentStatuses = 10016;
// This and the next value are compared with a status's StatusType, not with the StatusId kept on a
// row.
constexpr int32_t kQrlReturned = 7;
constexpr int32_t kQrlReplaced = 9;

// A whole number; -1 for anything else.
int QrlQuantity(const std::string& text)
{
    // At most nine digits keep std::stoi in range: 999999999 fits a 32-bit int, while a ten-digit
    // number may not and would throw. A sign, a space or a decimal point gives -1 as well.
    if (text.empty() || text.size() > 9) return -1;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(text);
}

// An id that is not among the choices gives an empty name, so its cell is blank. The row keeps the
// id until an edit replaces it.
std::string QrlNameOf(const std::vector<TQelReceiptChoice>& choices, int32_t id)
{
    for (const TQelReceiptChoice& choice : choices)
        if (choice.Id == id) return choice.Name;
    return "";
}

// The way back from a picked name to its id. The first match wins, and an unknown name gives -1,
// the value the rows use for nothing chosen.
int32_t QrlIdOf(const std::vector<TQelReceiptChoice>& choices, const std::string& name)
{
    for (const TQelReceiptChoice& choice : choices)
        if (choice.Name == name) return choice.Id;
    return -1;
}

std::string QrlPrice(const TCurrencyUnit* price)
{
    if (!price) return "";
    return price->GetValue().Rescaled(0).ToString() + " " + receipt_parts::Trimmed(price->GetCurrencyCode());
}

}  // namespace

// Builds the controls, the layout and the event handlers while line_ is still null; the tree's
// handlers reach rows through Row(), which then returns nullptr. Save starts disabled until
// OpenLine enables it for an editable receipt.
TAcqzExpandReceiptQelForm::TAcqzExpandReceiptQelForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzExpandReceiptQelForm");
    SetCaption("Line Item Receipt Information - Qel");
    SetHelpContext(2757);
    SetPosition(ui::TPosition::poScreenCenter);
    const auto label = [this](const char* name, const char* caption) { return receipt_parts::Label(this, name, caption); };
    const auto button = [this](const char* name, const char* caption, std::function<void()> click, int help) {
        ui::TButton* made = receipt_parts::Button(this, name, caption, std::move(click));
        if (help) made->SetHelpContext(help);
        return made;
    };
    SaveBtn = button("SaveBtn", "Save", [this] { SaveBtnClick(); }, 2765);
    SaveBtn->SetDefault(true);
    SaveBtn->SetEnabled(false);
    CancelBtn = button("CancelBtn", "Cancel", [this] { SetModalResult(ui::mrCancel); }, 0);
    CancelBtn->SetCancel(true);
    ReceiptLinePageControl = new ui::TPageControl(this);
    ReceiptLinePageControl->SetName("ReceiptLinePageControl");
    const auto page = [this](const char* name, const char* caption, int help) {
        auto* sheet = new ui::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetCaption(caption);
        sheet->SetHelpContext(help);
        sheet->SetPageControl(ReceiptLinePageControl);
        return sheet;
    };
    LineInformationPage = page("LineInformationPage", "Line Information", 3193);
    EnrichedDataPage = page("EnrichedDataPage", "Enriched Data", 3195);
    BarcodesPage = page("BarcodesPage", "Barcodes", 3424);
    ReceiptLinePageControl->OnChange = [this](ui::TObject*) { ReceiptLinePageControlChange(); };

    POIdLabel = label("POIdLabel", "");
    LineLabel = label("LineLabel", "");
    OrderedLabel = label("OrderedLabel", "");
    ReceivedLabel = label("ReceivedLabel", "");
    ReturnedLabel = label("ReturnedLabel", "");
    ExpectedLabel = label("ExpectedLabel", "");
    TitleMemo = new ui::TMemo(this);
    TitleMemo->SetName("TitleMemo");
    TitleMemo->SetReadOnly(true);
    TitleMemo->SetTabStop(false);
    TitleMemo->SetHelpContext(2758);
    TitleMemo->SetMinSize(200, 36);
    OrderPriceCurrencyLabel = label("OrderPriceCurrencyLabel", "0");
    DiscountPriceCurrencyLabel = label("DiscountPriceCurrencyLabel", "0");
    PaginationDataLabel = label("PaginationDataLabel", "");
    EditionDataLabel = label("EditionDataLabel", "");
    PublisherBoundLabel = label("PublisherBoundLabel", "");

    ReceivedGroupBox = new ui::TGroupBox(this);
    ReceivedGroupBox->SetName("ReceivedGroupBox");
    ReceivedGroupBox->SetCaption("Received Copies:");
    ReceivedTree = new ui::TStringTree(this);
    ReceivedTree->SetName("ReceivedTree");
    ReceivedTree->SetHelpContext(842);
    ReceivedTree->SetRowSelect(true);
    ReceivedTree->SetMultiSelect(true);
    ReceivedTree->SetCheckboxes(true);
    // The order has to match colLocation to colVolume, which address these columns in CellText,
    // AcceptText and GetColumn.
    for (const auto& [text, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Location", 200}, {"Shipping Method", 200}, {"Status", 136}, {"Order Qty", 80}, {"Received Qty", 80},
             {"Volume", 64}})
        ReceivedTree->AddColumn(text, width);
    ReceivedTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = CellText(node->Index(), column);
    };
    ReceivedTree->OnEditing = [this](ui::TObject*, ui::TVirtualNode* node, int column, bool& allowed) {
        allowed = IsCellEditable(node->Index(), column);
    };
    ReceivedTree->OnCreateEditor = [this](ui::TObject*, ui::TVirtualNode* node, int column) -> ui::TControl* {
        const std::vector<TQelReceiptChoice>* choices = column == colLocation         ? &LocationChoices
                                                        : column == colShippingMethod ? &ShippingChoices
                                                        : column == colStatus         ? &StatusChoices
                                                                                      : nullptr;
        if (!choices) return nullptr;  // the plain edit of "Received Qty"
        // One combo box serves the three choice columns. It is made at the first edit and refilled
        // for each later one, so its items belong to the cell being edited and no other.
        if (!editor_) {
            editor_ = new ui::TComboBox(this);
            editor_->SetStyle(ui::TComboBoxStyle::csDropDownList);
        }
        ui::TStrings& items = editor_->GetItems();
        items.Clear();
        // The blank entry lets the user take a shipping method away again; AcceptText stores it as
        // -1. Locations have their own placeholder in LocationChoices, and a status gets no blank.
        if (column == colShippingMethod) items.Add("");
        for (const TQelReceiptChoice& choice : *choices) items.Add(choice.Name);
        editor_->SetItemIndex(items.IndexOf(CellText(node->Index(), column)));
        return editor_;
    };
    ReceivedTree->OnEndEdit = [this](ui::TObject*, ui::TVirtualNode* node, int column, ui::TControl* editor,
                                     bool accepted) {
        // The test against editor_ keeps the plain quantity edit out of this path; its text
        // arrives through OnNewText below.
        if (accepted && editor && editor == editor_) AcceptText(node->Index(), column, editor_->GetText());
    };
    ReceivedTree->OnNewText = [this](ui::TObject*, ui::TVirtualNode* node, int column, const std::string& text) {
        AcceptText(node->Index(), column, text);
    };
    ReceivedTree->OnChecked = [this](ui::TObject*, ui::TVirtualNode* node) {
        if (TXarReceivedCopyRec* copy = Row(node->Index())) {
            // The tick has already changed when this runs, so for a read-only receipt it is set
            // back from the record.
            if (Editable) copy->NewBookList = ReceivedTree->GetCheckState(node) == 1;
            else ReceivedTree->SetCheckState(node, copy->NewBookList ? 1 : 0);
        }
    };
    ReceivedTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode* node) {
        if (node) ReceivedTreeClick();
    };
    // F2 edits the focused cell; a digit starts the received quantity.
    ReceivedTree->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
        ui::TVirtualNode* node = ReceivedTree->GetFocusedNode();
        if (ReceivedTree->IsEditing() || shift || !node) return;
        if (key == ui::vk::F2) {
            ReceivedTree->EditNode(node, ReceivedTree->GetFocusedColumn());
            key = 0;
        }
    };
    // Moving to a button with a cell still open ends the edit first, so the button's handler does
    // not work on a row that is being edited.
    ReceivedTree->OnExit = [this](ui::TObject*) {
        if (ReceivedTree->IsEditing()) ReceivedTree->EndEditNode();
    };
    AddBtn = button("AddBtn", "Add", [this] { AddBtnClick(); }, 2762);
    DeleteBtn = button("DeleteBtn", "Delete", [this] { DeleteBtnClick(); }, 2764);
    NotesBtn = button("NotesBtn", "Notes", [this] { NotesBtnClick(); }, 2761);
    DistributeBtn = button("DistributeBtn", "Distribute", [this] { DistributeBtnClick(); }, 3423);

    DetailGroupBox = new ui::TGroupBox(this);
    DetailGroupBox->SetName("DetailGroupBox");
    DetailGroupBox->SetCaption("");
    NBLCheckBox = new ui::TCheckBox(this);
    NBLCheckBox->SetName("NBLCheckBox");
    NBLCheckBox->SetCaption("New Book List");
    NBLCheckBox->SetHelpContext(3419);
    const auto combo = [this](const char* name, int help) {
        auto* made = new ui::TComboBox(this);
        made->SetName(name);
        made->SetStyle(ui::TComboBoxStyle::csDropDownList);
        if (help) made->SetHelpContext(help);
        return made;
    };
    ConditionCombo = combo("ConditionCombo", 3422);
    TreatmentCombo = combo("TreatmentCombo", 3421);
    ReceiptDateTimePicker = new ui::TDateTimePicker(this);
    ReceiptDateTimePicker->SetName("ReceiptDateTimePicker");
    PrintCheckBox = new ui::TCheckBox(this);
    PrintCheckBox->SetName("PrintCheckBox");
    PrintCheckBox->SetCaption("Print Receipt");
    PrintCheckBox->SetHelpContext(3420);
    PrintFileCombo = combo("PrintFileCombo", 0);
    DirectShipmentLabel = label("DirectShipmentLabel", "Direct Shipment");
    DirectShipmentLabel->SetVisible(false);
    ApplyBtn = button("ApplyBtn", "Apply", [this] { ApplyBtnClick(); }, 0);

    AcqEnrichedValuesFrame = new TEnrichedValuesFrame(this);
    AcqEnrichedValuesFrame->SetName("AcqEnrichedValuesFrame");
    AcqEnrichedValuesFrame->SetHelpContext(3196);
    AcqBarcodesFrame = new TAcqBarcodesFrame(this);
    AcqBarcodesFrame->SetName("AcqBarcodesFrame");
    AcqBarcodesFrame->OnExit = [this](ui::TObject*) { AcqBarcodesFrameExit(); };

    EnrichedData = new TMessageString(this, "EnrichedData", "Required Enriched Data type is not set.");
    NotesAttached = new TMessageString(this, "NotesAttached", "Notes*");
    NoNotesAttached = new TMessageString(this, "NoNotesAttached", "Notes");
    QtyOrderedQtyReceivedMismatchMessage =
        new TMessageString(this, "QtyOrderedQtyReceivedMismatchMessage",
                           "The quantity received differs from the quantity ordered. Do you wish to continue?");
    SelectPrintFile = new TMessageString(this, "SelectPrintFile", "Please select print file.");
    CannotDistribute = new TMessageString(this, "CannotDistribute",
                                          "A receipt quantity must be entered in order to automatically distribute.");
    ReceiptPrint = new TMessageString(this, "ReceiptPrint", "Print Receipt");
    PaperBack = new TMessageString(this, "PaperBack", "Paperback Edition");
    PublisherBound = new TMessageString(this, "PublisherBound", "Publisher Bound");
    SelectCopy = new TMessageString(this, "SelectCopy", "Please select exactly one copy.");

    auto& lineColumn = LineInformationPage->SetColumnLayout();
    auto& grid = lineColumn.AddGrid();
    const std::pair<const char*, ui::TControl*> figures[] = {
        {"PO Number:", POIdLabel},          {"PO Line Number:", LineLabel},
        {"Quantity Ordered:", OrderedLabel}, {"Quantity Received:", ReceivedLabel},
        {"Quantity Returned:", ReturnedLabel}, {"Quantity Expected:", ExpectedLabel},
        {"Order Price", OrderPriceCurrencyLabel}, {"Discount Price", DiscountPriceCurrencyLabel},
        {"Pagination:", PaginationDataLabel}, {"Edition:", EditionDataLabel}};
    // Two figures share a grid row, each as caption and value. Figure 5, the expected quantity,
    // goes to row 5 / 2 = 2, with its caption in column (5 % 2) * 2 = 2 and its value in column 3.
    // The ten figures fill rows 0 to 4, so the fixed rows 5 and 6 below must move if more are
    // added.
    int at = 0;
    for (const auto& [caption, value] : figures) {
        grid.Add(label((std::string(value->GetName()) + "Caption").c_str(), caption), at / 2, (at % 2) * 2);
        grid.Add(value, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    grid.Add(PublisherBoundLabel, 5, 0);
    grid.Add(label("TitleLabelCaption", "Title:"), 6, 0);
    grid.Add(TitleMemo, 6, 1, 1, 3);
    lineColumn.Add(ReceivedGroupBox, 1);
    auto& received = ReceivedGroupBox->SetColumnLayout();
    received.Add(ReceivedTree, 1);
    auto& rowButtons = received.AddRow();
    rowButtons.Add(AddBtn);
    rowButtons.Add(DeleteBtn);
    rowButtons.Add(NotesBtn);
    rowButtons.Add(DistributeBtn);
    rowButtons.AddStretch();
    auto& details = DetailGroupBox->SetColumnLayout();
    auto& detailRow = details.AddRow();
    detailRow.Add(NBLCheckBox);
    detailRow.Add(label("ConditionLabel", "Condition"));
    detailRow.Add(ConditionCombo);
    detailRow.Add(label("TreatmentLabel", "Treatment:"));
    detailRow.Add(TreatmentCombo);
    detailRow.Add(label("ReceiptDateLabel", "Receipt Date:"));
    detailRow.Add(ReceiptDateTimePicker);
    auto& printRow = details.AddRow();
    printRow.Add(PrintCheckBox);
    printRow.Add(PrintFileCombo);
    printRow.Add(DirectShipmentLabel);
    printRow.AddStretch();
    printRow.Add(ApplyBtn);
    lineColumn.Add(DetailGroupBox);
    EnrichedDataPage->SetColumnLayout().Add(AcqEnrichedValuesFrame, 1);
    BarcodesPage->SetColumnLayout().Add(AcqBarcodesFrame, 1);
    auto& column = SetColumnLayout();
    column.Add(ReceiptLinePageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    SetMinSize(647, 358);
    // Wide enough for the copies' columns side by side.
    SetWidth(900);
    SetHeight(600);
    TitleMemo->SetMaxSize(4000, 60);
    ReceiptLinePageControl->SetActivePage(LineInformationPage);
}

TAcqzExpandReceiptQelForm::~TAcqzExpandReceiptQelForm() = default;

void TAcqzExpandReceiptQelForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(ReceivedTree);
}

// Collects templates by file name: those ending in receiptQel.utf, sorted, then at most one
// barcode template. A name found in two folders is listed once, since a row stores the bare name
// and not a path.
std::vector<std::string> TAcqzExpandReceiptQelForm::ListPrintFiles()
{
    // The data folders, not the program's: the templates are the site's.
    std::vector<std::string> receipts;
    std::string barcode;
    const std::string tail = "receiptQel.utf";
    for (const std::string& folder : GetDataFolders()) {
        std::error_code error;
        // With the error code argument, a folder that is missing or cannot be opened gives an
        // empty range instead of an exception.
        for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
            if (!item.is_regular_file(error)) continue;
            const std::string name = item.path().filename().string();
            // The length test comes first because the subtraction is unsigned and would wrap for a
            // shorter name. MainreceiptQel.utf matches, while receipt.utf is shorter than the tail
            // and is passed over.
            if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
                std::find(receipts.begin(), receipts.end(), name) == receipts.end())
                receipts.push_back(name);
            if (barcode.empty() && (name == "receiptQelBarcode.dot" || name == "receiptQelBarcode.odt")) barcode = name;
        }
    }
    // The standard leaves the order of directory entries open, so sorting gives the combo a stable
    // order. The barcode template is appended afterwards to stay last whatever its name.
    std::sort(receipts.begin(), receipts.end());
    if (!barcode.empty()) receipts.push_back(barcode);
    return receipts;
}

// Bounds-checked access to the line's received copies; -1 and indices past the end give nullptr.
// The pointer refers to the record inside line_, so writing through it changes the line, and it
// must not be used once DeleteReceivedCopy has removed that row.
TXarReceivedCopyRec* TAcqzExpandReceiptQelForm::Row(int row) const
{
    if (!line_ || !line_->GetReceivedCopies() || row < 0 || row >= line_->GetReceivedCopies()->GetCount())
        return nullptr;
    return &line_->GetReceivedCopies()->GetCopy(row);
}

int TAcqzExpandReceiptQelForm::RowCount() const
{
    return line_ && line_->GetReceivedCopies() ? line_->GetReceivedCopies()->GetCount() : 0;
}

// Quantity is set to 0 over whatever the shared helper chose, so a new row counts nothing as
// received until its caller or the user gives a number. DistributeBtnClick also takes 0 as the
// sign that a row may be replaced.
std::unique_ptr<TXarReceivedCopyRec> TAcqzExpandReceiptQelForm::NewRow() const
{
    std::unique_ptr<TXarReceivedCopyRec> copy =
        receipt_parts::NewReceivedCopy(GetConnection(), statuses_.get(), InstitutionId, Date());
    copy->Quantity = 0;
    copy->PrintReceipt = false;
    return copy;
}

// Carries one location entry's order data into a new row. The entry's ReceivedCopies are not
// carried over: at opening the quantity stays 0 for the user to fill, while DistributeBtnClick
// sets it from the server's answer.
std::unique_ptr<TXarReceivedCopyRec> TAcqzExpandReceiptQelForm::EntryRow(const TXarAcqzMultipleLocationRecord& entry) const
{
    std::unique_ptr<TXarReceivedCopyRec> copy = NewRow();
    copy->ShipToAddressId = entry.ShipToId;
    copy->LocationId = entry.LocationId;
    copy->OrderQuantity = entry.Copies;
    copy->ShippingMethodId = entry.ShipMethodId;
    copy->TreatmentCode = entry.Treatment;
    copy->DirectShipment = entry.DirectShipment;
    return copy;
}

// Must run before the window is used, as it fills line_, statuses_ and the choice lists. Without a
// line it reports that, closes and returns false. The order of steps matters: InstitutionId comes
// before the statuses, which are looked up by it, and Editable and ReceiptStatusId have to be set
// before FillTree, which reads them through ReceivedTreeClick.
bool TAcqzExpandReceiptQelForm::OpenLine(const TCustomerLineOpening& opening)
{
    if (!opening.Line) {
        ui::MessageDlg("Invaild or Empty Receipt Information", ui::TMsgDlgType::mtError, ui::mbOK);
        Close();
        return false;
    }
    VolumeMode = opening.VolumeMode;
    ReceiptLocationId = opening.LocationId;
    VendorRecord = opening.Vendor;
    EnrichedDefaults = opening.EnrichedDefaults;
    ReceiptStatusId = opening.ReceiptStatusId;
    // Later edits go to this copy, so closing with Cancel leaves the opening's line as it was.
    line_ = TXarReceiptLineItemRec::CreateCopy(opening.Line);
    InstitutionId = VendorRecord ? VendorRecord->GetInstitutionId() : -1;
    statuses_ = std::make_unique<TAcqzStatuses>(GetConnection(), InstitutionId, kQrlReceiptStatuses);
    shippingMethods_ = std::make_unique<TShippingMethodManager>(GetConnection());
    // Reads the vendor record, the receipt's location, statuses_ and shippingMethods_, so these
    // have to be assigned first.
    LoadChoices();
    POIdLabel->SetCaption(opening.POText);
    LineLabel->SetCaption(std::to_string(line_->LineNumber));
    TitleMemo->SetText(line_->Title);
    // A position in this combo is used as the treatment code itself, in ReceivedTreeClick and back
    // in ApplyBtnClick. The names therefore have to come in code order, from 0 to 5.
    TreatmentCombo->GetItems().Clear();
    TPOLineTreatmentManager().ListNames(TreatmentCombo->GetItems());
    Editable = opening.Editable;
    if (!VolumeMode) {
        // Without volumes the column is hidden by width 0 and its space is shared out, so the
        // total stays the same. From a width of 64, shipping method and location gain 32 each;
        // giving location the remainder keeps the pixel of an odd width. volume is a reference, so
        // it may be zeroed only after both have read it.
        ui::TStringTreeColumn& volume = ReceivedTree->GetColumn(colVolume);
        ReceivedTree->GetColumn(colShippingMethod).Width += volume.Width / 2;
        ReceivedTree->GetColumn(colLocation).Width += volume.Width - volume.Width / 2;
        volume.Width = 0;
        ReceivedTree->UpdateColumns();
    }
    // Copies already recorded are shown as they are; starting rows are made just for a line that
    // has none.
    if (RowCount() > 0) {
        FillTree(0);
        if (!Editable) SaveBtn->SetVisible(false);
    } else {
        NotesBtn->SetEnabled(false);
        DeleteBtn->SetEnabled(false);
        const TXarAcqzMultipleLocationList* entries = line_->GetLocations();
        if (entries && entries->Count() > 0) {
            // An order of 2 for one location and 1 for another opens with two rows, Order Qty 2
            // and 1, both with Received Qty 0. They are not put in provisional_, as their 0
            // already lets Distribute replace them.
            for (int i = 0; i < entries->Count(); ++i) {
                line_->AddReceivedCopy(EntryRow(entries->GetLocation(i)), false);
            }
        } else {
            std::unique_ptr<TXarReceivedCopyRec> copy = NewRow();
            // Without location entries everything ordered is taken as received: 4 ordered gives
            // one row with 4 of 4. That number is an assumption and not an entry, so the row is
            // remembered as provisional.
            copy->Quantity = line_->QuantityOrdered;
            copy->OrderQuantity = line_->QuantityOrdered;
            // Has to come before the move, which empties copy. The address serves as the row's
            // identity from here on, so it must leave the set before the row is deleted.
            provisional_.insert(copy.get());
            line_->AddReceivedCopy(std::move(copy), false);
        }
        FillTree(0);
    }
    AddBtn->SetEnabled(Editable && !VolumeMode);
    DeleteBtn->SetEnabled(Editable && DeleteBtn->GetEnabled() && !PaidInFull());
    SaveBtn->SetEnabled(Editable);
    IListPtr types = TAcqEnrichedManagerFactory::GetManager(GetConnection())->GetTypes(InstitutionId);
    // The flag hides the tab and also switches off the enriched part of SaveBtnClick, so an
    // institution without types is not asked for required values on a page it cannot open.
    HasEnrichedTypes = types && types->Count() > 0;
    EnrichedDataPage->SetTabVisible(HasEnrichedTypes);
    UpdateFigures();
    return true;
}

// The location and shipping lists do double duty: they offer what the user may pick and give
// CellText the names it shows. Narrowing one of them therefore also blanks the cells whose value
// falls outside it.
void TAcqzExpandReceiptQelForm::LoadChoices()
{
    IParameterSource* connection = GetConnection();
    // The placeholder has id -1, so a row without a location finds a name here like any other, and
    // picking it stores -1.
    LocationChoices = {{kNoLocation, -1}};
    TLocationList locations(connection, -1);
    const auto accessible = [&] {
        for (int i = 0; i < locations.GetCount(); ++i)
            if (locations.GetEntry(i).IsSelectable)
                LocationChoices.push_back({locations.GetEntry(i).Name, locations.GetEntry(i).Id});
    };
    if (TAcqSuperUserFlag::IsSet(connection)) {
        accessible();
    } else if (connection && TAcquisitionsParameters(connection).GetParameter10062() == 1) {
        // The receipt's location alone, or every location of its library.
        const bool library = ReceiptLocationId % 10000 == 0;
        // Ids run in blocks of 10000, with the library at the multiple itself. A receipt at 20000
        // offers the ids 20000 to 29999, which all give 2 when divided, while a receipt at 20003
        // offers 20003 alone.
        for (int i = 0; i < locations.GetCount(); ++i) {
            const TLocationItem& item = locations.GetEntry(i);
            if (library ? item.Id / 10000 == ReceiptLocationId / 10000 : item.Id == ReceiptLocationId)
                LocationChoices.push_back({item.Name, item.Id});
        }
    } else {
        accessible();
    }
    ShippingChoices.clear();
    // An id the method manager does not know is skipped. Without a vendor the list stays empty,
    // and the cell's editor then offers just its blank entry.
    if (VendorRecord)
        for (auto methods = VendorRecord->GetShippingMethods(); !methods->IsDone(); methods->Next())
            if (const TShippingMethod* method = shippingMethods_->FindShippingMethod(methods->GetCurrentMethodId()))
                ShippingChoices.push_back({method->Name, method->Id});
    StatusChoices.clear();
    ui::TStringList statuses;
    statuses_->ListStatuses(statuses);
    for (int i = 0; i < statuses.GetCount(); ++i)
        if (const auto* status = dynamic_cast<const TAcqzStatus*>(statuses.GetObject(i)))
            StatusChoices.push_back({status->Name, status->Id});
    // ConditionChoices and the combo are cleared and filled together, because ApplyBtnClick turns
    // the combo's text back into an id through ConditionChoices.
    ConditionChoices.clear();
    ConditionCombo->GetItems().Clear();
    if (IListPtr codes =
            TAcqConditionCodeManagerFactory::GetManager(GetConnection())->GetInstitutionConditionCodes(InstitutionId))
        for (int i = 0; i < codes->Count(); ++i)
            if (const auto code = Supports<IAcqConditionCode>(codes->GetItem(i))) {
                ConditionChoices.push_back({code->GetName(), code->GetId()});
                ConditionCombo->GetItems().Add(code->GetName());
            }
}

// The counts come from line_ and not from the controls, so this has to run after a quantity
// changes or a row comes or goes. A price the line lacks leaves its label at the "0" set in the
// constructor.
void TAcqzExpandReceiptQelForm::UpdateFigures()
{
    OrderedLabel->SetCaption(std::to_string(line_->QuantityOrdered));
    ReceivedLabel->SetCaption(std::to_string(line_->GetQuantityReceived()));
    ReturnedLabel->SetCaption(std::to_string(line_->GetQuantityReturned()));
    ExpectedLabel->SetCaption(std::to_string(line_->GetQuantityExpected()));
    PaginationDataLabel->SetCaption(line_->Pagination);
    EditionDataLabel->SetCaption(line_->Edition);
    PublisherBoundLabel->SetCaption(GetFormMessage(this, line_->PublisherBound ? PublisherBound : PaperBack));
    if (line_->GetOrderPrice()) OrderPriceCurrencyLabel->SetCaption(QrlPrice(line_->GetOrderPrice()));
    if (line_->GetDiscountPrice()) DiscountPriceCurrencyLabel->SetCaption(QrlPrice(line_->GetDiscountPrice()));
}

// Rebuilds the nodes from line_, since a node knows its row by index alone. The ticks are not part
// of CellText and have to be set again from NewBookList. selectRow may lie past the end: after
// deleting row 2 of rows 0 to 2, the clamp selects row 1.
void TAcqzExpandReceiptQelForm::FillTree(int selectRow)
{
    ReceivedTree->Clear();
    ReceivedTree->SetRootNodeCount(RowCount());
    for (int row = 0; row < RowCount(); ++row)
        ReceivedTree->SetCheckState(ReceivedTree->GetRoot(row), Row(row)->NewBookList ? 1 : 0);
    // Has to return before the clamp: with no rows the upper bound would be -1, below the lower
    // bound 0, and std::clamp is undefined for that.
    if (RowCount() == 0) return;
    SelectRows({std::clamp(selectRow, 0, RowCount() - 1)});
    ReceivedTree->SetFocusedColumn(colReceivedQty);
    // Called directly because the focus event is not certain to come: SelectRows leaves the focus
    // alone when the node already has it.
    ReceivedTreeClick();
}

std::vector<int> TAcqzExpandReceiptQelForm::SelectedRows() const
{
    std::vector<int> rows;
    for (ui::TVirtualNode* node : ReceivedTree->GetSelectedNodes()) rows.push_back(node->Index());
    // Sorted so that front() is the topmost selected row, which FirstSelected relies on whatever
    // order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection instead of extending it. The first row given also gets the focus, as
// FirstSelected and the F2 key fall back on or use the focused node.
void TAcqzExpandReceiptQelForm::SelectRows(const std::vector<int>& rows)
{
    ReceivedTree->ClearSelection();
    for (const int row : rows)
        if (ui::TVirtualNode* node = ReceivedTree->GetRoot(row)) ReceivedTree->SetSelected(node, true);
    if (!rows.empty())
        if (ui::TVirtualNode* node = ReceivedTree->GetRoot(rows.front())) {
            if (ReceivedTree->GetFocusedNode() != node) ReceivedTree->SetFocusedNode(node);
            ReceivedTree->ScrollIntoView(node);
        }
}

// Falls back to the focused row when nothing is selected, and to -1 when there is none either.
// Row(-1) is nullptr, so a caller may test the row instead of the index.
int TAcqzExpandReceiptQelForm::FirstSelected() const
{
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) return rows.front();
    ui::TVirtualNode* node = ReceivedTree->GetFocusedNode();
    return node ? node->Index() : -1;
}

// Recognized by the exact name "Paid in Full" among the payment statuses, not by an id. A receipt
// without a status, -1, is not paid and skips the lookup. The status list is built anew on each
// call.
bool TAcqzExpandReceiptQelForm::PaidInFull() const
{
    if (ReceiptStatusId == -1) return false;
    TAcqzStatuses payments(GetConnection(), InstitutionId, kQrlPaymentStatuses);
    return payments.FindStatus(ReceiptStatusId).Name == "Paid in Full";
}

// Guards the button handlers against a window for which OpenLine got no line. It closes the window
// itself, so a handler has nothing left to do but return.
bool TAcqzExpandReceiptQelForm::HaveLine()
{
    if (line_) return true;
    ui::MessageDlg("Error: The receipt line item is empty.", ui::TMsgDlgType::mtError, ui::mbOK);
    Close();
    return false;
}

// Loads the first selected row into the detail box and sets the buttons for it. It runs when a row
// gets the focus and after FillTree has selected one, and it overwrites the box from the record.
// Values changed there but not yet stored with Apply are therefore lost once another row gets the
// focus.
void TAcqzExpandReceiptQelForm::ReceivedTreeClick()
{
    if (const TXarReceivedCopyRec* copy = Row(FirstSelected())) {
        if (Editable)
            NotesBtn->SetCaption(
                GetFormMessage(this, receipt_parts::HasNotes(copy->Notes.get()) ? NotesAttached : NoNotesAttached));
        NotesBtn->SetEnabled(Editable);
        NBLCheckBox->SetChecked(copy->NewBookList);
        ConditionCombo->SetItemIndex(ConditionCombo->GetItems().IndexOf(QrlNameOf(ConditionChoices, copy->ConditionId)));
        // The code is the combo index. Outside 0 to 5, such as -1 for no treatment, nothing is
        // picked.
        TreatmentCombo->SetItemIndex(copy->TreatmentCode >= 0 && copy->TreatmentCode <= 5 ? copy->TreatmentCode : -1);
        ReceiptDateTimePicker->SetDate(copy->ReceiptDate);
        PrintCheckBox->SetChecked(copy->PrintRequested);
        PrintCheckBox->SetCaption(GetFormMessage(this, ReceiptPrint));
        // The folders are read again for each row shown, so a template added meanwhile appears
        // without reopening the window. A stored file that is no longer there leaves nothing
        // picked, though the record still holds its name.
        PrintFileCombo->GetItems().Clear();
        for (const std::string& file : ListPrintFiles()) PrintFileCombo->GetItems().Add(file);
        PrintFileCombo->SetItemIndex(PrintFileCombo->GetItems().IndexOf(copy->PrintFile));
        DirectShipmentLabel->SetVisible(copy->DirectShipment);
        // The same two controls serve every row, so both branches are needed: without the second,
        // one direct shipment would leave them hidden for the rows shown after it.
        if (copy->DirectShipment) {
            HideControl(PrintCheckBox);
            HideControl(PrintFileCombo);
        } else {
            ShowControlIfPermitted(PrintCheckBox);
            ShowControlIfPermitted(PrintFileCombo);
        }
    }
    DeleteBtn->SetEnabled(Editable && !PaidInFull());
    AddBtn->SetEnabled(Editable && !VolumeMode);
}

// Supplies both the tree's display and the item the cell's combo starts on, so the names have to
// be spelled exactly as in the choice lists. A row that is gone gives an empty text.
std::string TAcqzExpandReceiptQelForm::CellText(int row, int column) const
{
    const TXarReceivedCopyRec* copy = Row(row);
    if (!copy) return "";
    switch (column) {
    case colLocation: return QrlNameOf(LocationChoices, copy->LocationId);
    case colShippingMethod: return copy->ShippingMethodId == -1 ? "" : QrlNameOf(ShippingChoices, copy->ShippingMethodId);
    case colStatus: return statuses_ ? statuses_->FindStatus(copy->StatusId).Name : "";
    case colOrderQty: return std::to_string(copy->OrderQuantity);
    case colReceivedQty: return std::to_string(copy->Quantity);
    case colVolume: return copy->Volume;
    default: return "";
    }
}

// Order Qty and Volume are there to compare with and cannot be typed over. AcceptText applies this
// same test again before it stores anything.
bool TAcqzExpandReceiptQelForm::IsCellEditable(int row, int column) const
{
    return Editable && Row(row) && column != colOrderQty && column != colVolume;
}

// Stores one edited cell; the combo and the plain edit both end here. Input that cannot be used
// returns before the closing steps, so a refused quantity leaves the row provisional and the
// figures as they were.
void TAcqzExpandReceiptQelForm::AcceptText(int row, int column, const std::string& text)
{
    TXarReceivedCopyRec* copy = Row(row);
    if (!copy || !IsCellEditable(row, column)) return;
    switch (column) {
    case colLocation: {
        // Order Qty is what was ordered for the row's location, so it no longer holds once the row
        // moves: a row with 2 ordered for location 10000 shows 0 after a change to 10001. Picking
        // the same location again keeps the 2.
        const int32_t id = QrlIdOf(LocationChoices, text);
        // The placeholder leaves what was ordered for the row as it was.
        if (id != -1 && id != copy->LocationId) copy->OrderQuantity = 0;
        copy->LocationId = id;
        break;
    }
    case colShippingMethod: copy->ShippingMethodId = text.empty() ? -1 : QrlIdOf(ShippingChoices, text); break;
    case colStatus: copy->StatusId = statuses_->FindStatusByName(text).Id; break;
    case colReceivedQty: {
        const int quantity = QrlQuantity(text);
        if (quantity < 0) return;  // kept: a -1 would be counted and saved
        copy->Quantity = quantity;
        // In volume mode the save check reads the volume parts and not the rows, so the quantity
        // has to be written there too. A part matches on volume, ship-to address and location
        // together, and the search stops at the first match.
        if (VolumeMode && line_->GetVolumeParts())
            for (int i = 0; i < line_->GetVolumeParts()->GetCount(); ++i) {
                TXarAcqzReceiptVolumeRecord& part = line_->GetVolumeParts()->GetPart(i);
                if (part.Designation == copy->Volume && part.ShipToAddressId == copy->ShipToAddressId &&
                    part.LocationId == copy->LocationId) {
                    part.QuantityReceived = quantity;
                    break;
                }
            }
        break;
    }
    default: return;
    }
    // An accepted edit makes the row the user's own, so Distribute no longer removes it as a
    // placeholder. A received quantity of 0 still lets it go.
    provisional_.erase(copy);
    ReceivedTree->InvalidateNode(ReceivedTree->GetRoot(row));
    UpdateFigures();
    SaveBtn->SetEnabled(Editable);
}

// Notes that are not alerts are left out, and nothing opens without a vendor or when the alert
// texts are blank after trimming. The message window is owned by the application and not by this
// form, so it is not destroyed along with it.
void TAcqzExpandReceiptQelForm::ShowReturnsNote()
{
    if (!VendorRecord) return;
    std::string text;
    for (auto notes = VendorRecord->GetNotes(); !notes->IsDone(); notes->Next())
        if (TVendorNotes* note = notes->GetCurrentNote(); note->IsAlert()) text += note->GetText() + "\r\n";
    text = receipt_parts::Trimmed(text);
    if (text.empty()) return;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->AddMessages({receipt_parts::UnitText(kQrlUnit, "ReturnsNote", "Returns Note: "), text});
    messages->ShowIfNotEmpty();
}

// Appends a row modelled on the selected one, or on the first row when there is no selection or
// focus. Order Qty is taken over from the model, while Received Qty starts at the 0 from NewRow.
void TAcqzExpandReceiptQelForm::AddBtnClick()
{
    if (!HaveLine() || !Editable || VolumeMode) return;
    NotesBtn->SetCaption(GetFormMessage(this, NoNotesAttached));
    std::unique_ptr<TXarReceivedCopyRec> copy = NewRow();
    const int selected = FirstSelected();
    if (const TXarReceivedCopyRec* from = Row(selected >= 0 ? selected : 0)) {
        if (VolumeMode) copy->Volume = from->Volume;
        // With location entries on the line, the new row is for the same location and delivery as
        // its model. Otherwise these fields keep what NewRow gave them and the user picks a
        // location.
        if (VolumeMode || (line_->GetLocations() && line_->GetLocations()->Count() > 0)) {
            copy->ShipToAddressId = from->ShipToAddressId;
            copy->LocationId = from->LocationId;
            copy->ShippingMethodId = from->ShippingMethodId;
            copy->TreatmentCode = from->TreatmentCode;
            copy->DirectShipment = from->DirectShipment;
        }
        copy->OrderQuantity = from->OrderQuantity;
    }
    line_->AddReceivedCopy(std::move(copy), false);
    // The copy was appended, so the last index is the new row. Selecting it also loads it into the
    // detail box, ready for Apply.
    FillTree(RowCount() - 1);
    ShowReturnsNote();
    UpdateFigures();
    SaveBtn->SetEnabled(true);
    NotesBtn->SetEnabled(true);
    DeleteBtn->SetEnabled(!PaidInFull());
}

void TAcqzExpandReceiptQelForm::DeleteBtnClick()
{
    if (!HaveLine() || !Editable || PaidInFull()) return;
    const int row = FirstSelected();
    const TXarReceivedCopyRec* copy = Row(row);
    if (!copy) return;
    if (VolumeMode && line_->GetVolumeParts())
        for (int i = 0; i < line_->GetVolumeParts()->GetCount(); ++i)
            if (TXarAcqzReceiptVolumeRecord& part = line_->GetVolumeParts()->GetPart(i);
                part.Designation == copy->Volume) {
                part.QuantityReceived -= copy->Quantity;
                break;
            }
    // Has to happen while copy still points to a live row. An address left in the set could later
    // match a newly allocated row, and Distribute would then delete that one.
    provisional_.erase(copy);
    line_->DeleteReceivedCopy(row);
    // The old index now belongs to the row that moved up into the gap; if the bottom row went, the
    // clamp picks the new last one.
    FillTree(row);
    // Decided after FillTree, which enables both buttons itself when it selects a row. Once the
    // last row is gone, both are switched off.
    const bool any = RowCount() > 0 && !SelectedRows().empty();
    DeleteBtn->SetEnabled(any);
    NotesBtn->SetEnabled(any);
    UpdateFigures();
    SaveBtn->SetEnabled(true);
}

void TAcqzExpandReceiptQelForm::NotesBtnClick()
{
    if (!HaveLine()) return;
    TXarReceivedCopyRec* copy = Row(FirstSelected());
    if (!copy) return;
    if (!Editable) {
        TAcqzNotesForm::EditNotes(GetConnection(), copy->Notes.get(), false, false);
        return;
    }
    // The type comes from the row's status, so different statuses of the same type open the notes
    // form in the same way. The last argument is true for returned and replaced copies.
    const int32_t type = statuses_->FindStatus(copy->StatusId).StatusType;
    std::unique_ptr<TXarAcqzAttachedNotes> notes = TAcqzNotesForm::EditNotes(
        GetConnection(), copy->Notes.get(), true, type == kQrlReturned || type == kQrlReplaced);
    // No result means there is nothing to store: the row keeps the notes it had, and Save is not
    // enabled on this account.
    if (!notes) return;
    copy->Notes = std::shared_ptr<TXarAcqzAttachedNotes>(std::move(notes));
    NotesBtn->SetCaption(
        GetFormMessage(this, receipt_parts::HasNotes(copy->Notes.get()) ? NotesAttached : NoNotesAttached));
    SaveBtn->SetEnabled(true);
}

// Writes the detail box to a row. Exactly one must be selected, since the box shows the values of
// a single row; unlike FirstSelected, this does not fall back to the focused row.
void TAcqzExpandReceiptQelForm::ApplyBtnClick()
{
    if (!HaveLine()) return;
    const std::vector<int> rows = SelectedRows();
    TXarReceivedCopyRec* copy = rows.size() == 1 ? Row(rows.front()) : nullptr;
    if (!copy) {
        ui::MessageDlg(GetFormMessage(this, SelectCopy), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    copy->NewBookList = NBLCheckBox->GetChecked();
    if (PrintCheckBox->GetChecked()) {
        // Asking for a receipt print clears the return and replacement prints of the same copy. An
        // empty file name is accepted here and caught later by SaveBtnClick.
        copy->PrintReceipt = true;
        copy->ReturnPrint = false;
        copy->ReplacePrint = false;
        copy->PrintFile = PrintFileCombo->GetText();
    }
    const int treatment = TreatmentCombo->GetItemIndex();
    copy->TreatmentCode = treatment >= 0 && treatment <= 5 ? treatment : -1;
    copy->ConditionId = QrlIdOf(ConditionChoices, ConditionCombo->GetText());
    copy->ReceiptDate = ReceiptDateTimePicker->GetDate();
    copy->PrintRequested = PrintCheckBox->GetChecked();
    // The flag is also the row's tick in the tree, which does not follow the record by itself.
    ReceivedTree->SetCheckState(ReceivedTree->GetRoot(rows.front()), copy->NewBookList ? 1 : 0);
    SaveBtn->SetEnabled(Editable);
}

// Adds the rows the server proposes for a quantity and drops the placeholders they replace. It
// runs once per window: distributed_ is set at the end even when no rows came, while a cancelled
// dialog or a quantity of 0 returns earlier and can be tried again.
void TAcqzExpandReceiptQelForm::DistributeBtnClick()
{
    if (!HaveLine() || distributed_) return;
    auto* dialog = ui::Create<TAcqLineQuantityForm>(this);
    dialog->SetQuantity(1);
    // This and the quantity are read before Free destroys the dialog.
    const bool entered = dialog->ShowModal() == ui::mrOk && dialog->GetQuantity() > 0;
    const int32_t quantity = dialog->GetQuantity();
    ui::TComponent::Free(dialog);
    if (!entered) {
        ui::MessageDlg(GetFormMessage(this, CannotDistribute), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // Two selected rows of the same volume must ask once, or its quantity would be added twice.
    // Each different volume is asked for with the full quantity: 3 entered with two volumes
    // selected requests 3 of each.
    std::vector<std::string> volumes;
    for (const int row : SelectedRows())
        if (std::find(volumes.begin(), volumes.end(), Row(row)->Volume) == volumes.end())
            volumes.push_back(Row(row)->Volume);
    bool added = false;
    for (const std::string& volume : volumes) {
        TQelReceiptDistribution distribution(GetConnection(), line_->OrderLineId, volume, quantity);
        // The entries belong to distribution and end with this pass of the loop, so what is needed
        // from them has to be in the new rows by then.
        const TXarAcqzMultipleLocationList* entries = distribution.GetLocations();
        // Skips a failed request as well as the single entry without a location that stands for an
        // empty answer. If no volume gives rows, added stays false and the placeholders are kept.
        if (!entries || entries->Count() == 0 || entries->GetLocation(0).LocationId == -1) continue;
        for (int e = 0; e < entries->Count(); ++e) {
            std::unique_ptr<TXarReceivedCopyRec> copy = EntryRow(entries->GetLocation(e));
            // EntryRow left this at 0; in the server's answer ReceivedCopies is the share given to
            // the location.
            copy->Quantity = entries->GetLocation(e).ReceivedCopies;
            copy->Volume = volume;
            line_->AddReceivedCopy(std::move(copy), false);
            added = true;
        }
    }
    // Placeholders go only once the server's rows took their place.
    if (added)
        for (int row = RowCount() - 1; row >= 0; --row)
            if (provisional_.count(Row(row)) || Row(row)->Quantity == 0) {
                // The loop runs from the last row up, because a deletion shifts the rows behind
                // it. The new rows are tested too: with shares of 2 and 0, the row with 0 goes
                // again together with opening rows still at 0, and the one with 2 stays. The
                // address leaves the set before its row is deleted.
                provisional_.erase(Row(row));
                line_->DeleteReceivedCopy(row);
            }
    FillTree(0);
    UpdateFigures();
    distributed_ = true;
    DistributeBtn->SetEnabled(false);
    SaveBtn->SetEnabled(Editable);
}

void TAcqzExpandReceiptQelForm::ReceiptLinePageControlChange()
{
    ui::TTabSheet* active = ReceiptLinePageControl->GetActivePage();
    if (active == EnrichedDataPage) {
        // Tells SaveBtnClick that the frame has been given the line's values and may be read back.
        EnrichedVisited = true;
        // Taken before the defaults are copied in, as that copy makes GetReceiveValues() non-null.
        // The last argument of Initialize is thus false just when the line had no values of its
        // own and defaults are on.
        const bool fromLine = line_->GetReceiveValues() != nullptr;
        if (!fromLine && EnrichedDefaults && line_->GetOrderValues())
            line_->SetReceiveValues(TXarAcqzEnrichedValueList::CreateCopy(line_->GetOrderValues()));
        AcqEnrichedValuesFrame->Initialize(GetConnection(), line_->GetOrderValues(), line_->GetReceiveValues(),
                                           InstitutionId, line_->BibId, !line_->ReceiveValuesLocked, false,
                                           fromLine || !EnrichedDefaults);
        if (RowCount() > 0) SaveBtn->SetEnabled(Editable);
    } else if (active == BarcodesPage) {
        AcqBarcodesFrame->SetBarcodes(line_->Barcodes);
        if (RowCount() > 0) {
            // Enter adds a barcode there, not saves.
            SaveBtn->SetDefault(false);
            SaveBtn->SetEnabled(Editable);
        }
    }
}

// Brings the frame's list back into the line and makes Save the default button again. SaveBtnClick
// calls it too, so saving from the Barcodes page does not depend on the focus having left the
// frame first.
void TAcqzExpandReceiptQelForm::AcqBarcodesFrameExit()
{
    if (line_) line_->Barcodes = AcqBarcodesFrame->Barcodes();
    SaveBtn->SetDefault(true);
}

// Runs its checks in order: enriched values, quantities, print files. One that fails, or a No to
// the question, returns with the window still open and the edits in line_ kept. mrOk is set after
// the last check, so it stands for a line that got through them.
void TAcqzExpandReceiptQelForm::SaveBtnClick()
{
    if (!HaveLine()) return;
    if (ReceiptLinePageControl->GetActivePage() == BarcodesPage) AcqBarcodesFrameExit();
    if (HasEnrichedTypes) {
        if (EnrichedVisited) {
            // Checked before the frame's values are copied, so an incomplete set does not reach
            // the line. The frame is read just when its page was opened, since until then it was
            // not initialized from this line.
            if (!AcqEnrichedValuesFrame->CheckRequiredValues()) {
                ui::MessageDlg(GetFormMessage(this, EnrichedData), ui::TMsgDlgType::mtError, ui::mbOK);
                ReceiptLinePageControl->SetActivePage(EnrichedDataPage);
                return;
            }
            line_->SetOrderValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->OrderValues.get()));
            line_->SetReceiveValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->InvoiceValues.get()));
        } else if (line_->GetOrderValues() && !line_->GetReceiveValues()) {
            // For a page that was not opened, the order's values stand in where the line has no
            // received ones. Received values already there are kept.
            line_->SetReceiveValues(TXarAcqzEnrichedValueList::CreateCopy(line_->GetOrderValues()));
        }
    }
    if (TAcqAlertsParameter::IsSet(GetConnection())) {
        // Compares the line's totals, so both 3 and 5 received of 4 ordered raise the question,
        // while a shortage in one row made up by another does not.
        bool differs = !VolumeMode && line_->GetQuantityReceived() != line_->QuantityOrdered;
        if (VolumeMode && line_->GetVolumeParts())
            for (int i = 0; i < line_->GetVolumeParts()->GetCount(); ++i) {
                const TXarAcqzReceiptVolumeRecord& part = line_->GetVolumeParts()->GetPart(i);
                // A part with nothing received is not counted as a difference: 0 of 2 passes,
                // while 1 of 2 raises the question. One such part is enough.
                if (part.QuantityReceived != 0 && part.QuantityReceived != part.QuantityOrdered) differs = true;
            }
        if (differs) {
            int answer = ui::mrNone;
            // Closing the question without an answer asks again.
            while (answer != ui::mrYes && answer != ui::mrNo)
                answer = ui::MessageDlg(GetFormMessage(this, QtyOrderedQtyReceivedMismatchMessage),
                                        ui::TMsgDlgType::mtConfirmation, ui::mbYesNo);
            if (answer == ui::mrNo) return;
        }
    }
    for (int row = 0; row < RowCount(); ++row)
        if (Row(row)->PrintReceipt && Row(row)->PrintFile.empty()) {
            ui::MessageDlg(GetFormMessage(this, SelectPrintFile), ui::TMsgDlgType::mtError, ui::mbOK);
            // The page is switched first, as a control on a hidden page cannot take the focus. The
            // row is then selected, which shows it in the detail box where a file can be picked
            // and stored with Apply. Rows are reported one at a time, from the top.
            ReceiptLinePageControl->SetActivePage(LineInformationPage);
            SelectRows({row});
            ReceivedTree->SetFocus();
            return;
        }
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
