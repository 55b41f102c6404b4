/*
 * Lets a user edit the received copies of one order line and checks them before the form closes
 * with mrOk. ShowLine must come first: it copies the line into line_, loads the choice lists and
 * fills four trees that show the same rows side by side. Cell text is read from the entries on
 * demand, and edits go through AcceptText or SetPrintMark straight into line_, so the caller's own
 * line is not changed. The flag syncing_ keeps changes made by the code from being handled as
 * clicks by the user.
 */
#include "client/acqz/receipts/expand_receipt_form.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/receipts/receipt_enter_tree.h"
#include "client/acqz/receipts/receipt_form_parts.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kExpandUnit = "TAcqzExpandReceiptForm";
// Tells TAcqzStatuses which list of statuses to load; the status column and the print checks both
// work from that object.
constexpr int kReceiptStatusList = 10004;
// The status type an entry must have before SaveBtnClick accepts its return mark.
constexpr int32_t kReturnStatusType = 7;
// The status type that goes with the replacement mark. NotesBtnClick tests it too, together with
// the return type.
constexpr int32_t kReplacementStatusType = 9;
// The values are indexes into the flags array in SetPrintMark, so both must keep the same order.
enum : int { kMarkPrint = 0, kMarkReplace = 1, kMarkReturn = 2 };

// Compares from the last character backwards, so "My_RECEIPT.UTF" matches "receipt.utf".
bool ErfEndsWithNoCase(const std::string& name, const std::string& tail)
{
    // Without this test std::equal would read past the front of a name shorter than the tail.
    if (name.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), name.rbegin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char above 127 can be; hence the
        // casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// A whole number of 0 or more; -1 for anything else.
int ErfQuantity(const std::string& text)
{
    // Nine digits reach 999999999 at most, which fits an int, so stoi below cannot overflow. Signs
    // and blanks fail the digit test.
    if (text.empty() || text.size() > 9) return -1;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(text);
}

using receipt_parts::HasNotes;

// Gives the name of the first choice with the id, or empty text when the id is not on offer, so
// such a value shows as a blank cell.
std::string ErfNameOf(const std::vector<TReceiptChoice>& choices, int32_t id)
{
    for (const TReceiptChoice& choice : choices)
        if (choice.Id == id) return choice.Name;
    return "";
}

}  // namespace

// Builds the controls and wires their events, but loads no data. The handlers read line_ through
// Entry, which gives null until ShowLine has run.
TAcqzExpandReceiptForm::TAcqzExpandReceiptForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzExpandReceiptForm");
    SetCaption("Line Item Receipt Information");
    SetPosition(TPosition::poScreenCenter);
    const auto label = [this](const char* name, const char* caption) { return receipt_parts::Label(this, name, caption); };
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        return receipt_parts::Button(this, name, caption, std::move(click));
    };
    CancelBtn = button("CancelBtn", "Cancel", [this] { SetModalResult(mrCancel); });
    CancelBtn->SetCancel(true);
    SaveBtn = button("SaveBtn", "Save", [this] { SaveBtnClick(); });
    SaveBtn->SetDefault(true);
    // Stays disabled until ShowLine enables it for an editable line.
    SaveBtn->SetEnabled(false);
    ReceiptLinePageControl = new TPageControl(this);
    ReceiptLinePageControl->SetName("ReceiptLinePageControl");
    LineInformationPage = new TTabSheet(this);
    LineInformationPage->SetName("LineInformationPage");
    LineInformationPage->SetCaption("Line Information");
    LineInformationPage->SetPageControl(ReceiptLinePageControl);
    EnrichedDataPage = new TTabSheet(this);
    EnrichedDataPage->SetName("EnrichedDataPage");
    EnrichedDataPage->SetCaption("Enriched Data");
    EnrichedDataPage->SetPageControl(ReceiptLinePageControl);
    ReceiptLinePageControl->OnChange = [this](TObject*) { PageChanged(); };

    auto* poCaption = label("POIdLabelCaption", "PO Number:");
    POIdLabel = label("POIdLabel", "");
    auto* orderedCaption = label("OrderedLabelCaption", "Quantity Ordered:");
    OrderedLabel = label("OrderedLabel", "");
    auto* receivedCaption = label("ReceivedLabelCaption", "Quantity Received:");
    ReceivedLabel = label("ReceivedLabel", "");
    auto* lineCaption = label("LineLabelCaption", "PO Line Number:");
    LineLabel = label("LineLabel", "");
    auto* titleCaption = label("TitleLabelCaption", "Title:");
    auto* returnedCaption = label("ReturnedLabelCaption", "Quantity Returned:");
    ReturnedLabel = label("ReturnedLabel", "");
    auto* expectedCaption = label("ExpectedLabelCaption", "Quantity Expected:");
    ExpectedLabel = label("ExpectedLabel", "");
    auto* isbnCaption = label("ISBNLabel", "STD No.");
    ISBNDataLabel = label("ISBNDataLabel", "");
    PurchaseRequestIdLabel = label("PurchaseRequestIdLabel", "Purchase Request ID:");
    PurchaseRequestIdDataLabel = label("PurchaseRequestIdDataLabel", "");
    BranchLibraryReferenceNumberLabel =
        label("BranchLibraryReferenceNumberLabel", "Branch Library Reference Number:");
    BranchLibraryReferenceNumberDataLabel = label("BranchLibraryReferenceNumberDataLabel", "");
    TitleMemo = new TMemo(this);
    TitleMemo->SetName("TitleMemo");
    TitleMemo->SetReadOnly(true);
    TitleMemo->SetTabStop(false);
    TitleMemo->SetMinSize(200, 40);

    ReceivedGroupBox = new TGroupBox(this);
    ReceivedGroupBox->SetName("ReceivedGroupBox");
    ReceivedGroupBox->SetCaption("Received Copies:");
    AddBtn = button("AddBtn", "Add", [this] { AddBtnClick(); });
    DeleteBtn = button("DeleteBtn", "Delete", [this] { DeleteBtnClick(); });
    NotesBtn = button("NotesBtn", "Notes", [this] { NotesBtnClick(); });

    // The name decides the class: just "ReceivedTree" becomes a TReceiptEnterTree, so renaming it
    // in one place would quietly give a plain tree.
    const auto tree = [this](const char* name) -> TStringTree* {
        auto* made = std::string(name) == "ReceivedTree" ? new TReceiptEnterTree(this) : new TStringTree(this);
        made->SetName(name);
        made->SetRowSelect(true);
        return made;
    };
    ReceivedTree = tree("ReceivedTree");
    // The position in this list is the column number, so the order has to agree with the col
    // constants that CellText, IsCellEditable and AcceptText switch on. SetColumns later changes
    // some of the widths.
    for (const auto& [text, width] : std::initializer_list<std::pair<const char*, int>>{
             {"NBL", 40}, {"Received", 65}, {"Receipt Date", 90}, {"Condition", 90}, {"Status", 90},
             {"Order Qty", 65}, {"Ship to Address", 120}, {"Location", 110}, {"Print File", 120}, {"Volume", 60}})
        ReceivedTree->AddColumn(text, width);
    ReceivedTree->SetCheckboxes(true);
    ReceivedAddlTree = tree("ReceivedAddlTree");
    ReceivedAddlTree->AddColumn("Print", 50);
    ReplacePrintTree = tree("ReplacePrintTree");
    ReplacePrintTree->AddColumn("Replace Print", 90);
    ReturnTree = tree("ReturnTree");
    ReturnTree->AddColumn("Return Print", 85);
    // The tree stores no text. It asks for each cell, so a changed entry shows its new value once
    // its node is redrawn.
    ReceivedTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = CellText(node->Index(), column);
    };
    ReceivedTree->OnEditing = [this](TObject*, TVirtualNode* node, int column, bool& allowed) {
        allowed = IsCellEditable(node->Index(), column);
    };
    // Picks the editor by column: a date picker for the receipt date, a shared drop-down list for
    // the columns with fixed choices, and null for the rest, such as the quantity.
    ReceivedTree->OnCreateEditor = [this](TObject*, TVirtualNode* node, int column) -> TControl* {
        const std::vector<TReceiptChoice>* choices = column == colCondition ? &ConditionChoices
                                                     : column == colStatus  ? &StatusChoices
                                                     : column == colShipTo  ? &AddressChoices
                                                     : column == colLocation ? &LocationChoices
                                                                             : nullptr;
        if (column == colReceiptDate) {
            // Made on first use and then kept, because OnEndEdit recognises the editor by
            // comparing pointers.
            if (!datePicker_) datePicker_ = new TDateTimePicker(this);
            // The picker is shared by all rows, so it must be set to this entry's date each time
            // or it would open with the date of the row edited before.
            if (const TXarReceivedCopyRec* entry = Entry(node->Index())) datePicker_->SetDate(entry->ReceiptDate);
            return datePicker_;
        }
        if (!choices && column != colPrintFile) return nullptr;
        // One combo box serves condition, status, address, location and print file; its items are
        // rebuilt for each edit.
        if (!editor_) {
            editor_ = new TComboBox(this);
            editor_->SetStyle(TComboBoxStyle::csDropDownList);
        }
        TStrings& items = editor_->GetItems();
        items.Clear();
        // The blank item lets the user remove an address; AcceptText turns it into -1.
        if (column == colShipTo) items.Add("");
        if (choices)
            for (const TReceiptChoice& choice : *choices) items.Add(choice.Name);
        else
            for (const std::string& file : PrintFileChoices) items.Add(file);
        editor_->SetItemIndex(items.IndexOf(CellText(node->Index(), column)));
        return editor_;
    };
    // The two shared editors deliver their value here. Text typed into another editor comes
    // through OnNewText instead.
    ReceivedTree->OnEndEdit = [this](TObject*, TVirtualNode* node, int column, TControl* editor, bool accepted) {
        if (accepted && editor == editor_) AcceptText(node->Index(), column, editor_->GetText());
        // The date goes straight into the entry, since AcceptText ignores that column. Editability
        // is tested again here because AcceptText is not there to do it.
        if (accepted && editor == datePicker_ && IsCellEditable(node->Index(), column))
            if (TXarReceivedCopyRec* entry = Entry(node->Index())) {
                entry->ReceiptDate = datePicker_->GetDate();
                SaveBtn->SetEnabled(true);
            }
    };
    ReceivedTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        AcceptText(node->Index(), column, text);
    };
    // On a read-only line the box is put back to the stored value. There is no syncing_ test:
    // FillTrees sets the box from NewBookList, so a call from there writes back the value already
    // held.
    ReceivedTree->OnChecked = [this](TObject*, TVirtualNode* node) {
        if (TXarReceivedCopyRec* entry = Entry(node->Index())) {
            if (Editable) entry->NewBookList = ReceivedTree->GetCheckState(node) == 1;
            else ReceivedTree->SetCheckState(node, entry->NewBookList ? 1 : 0);
        }
    };
    // Gives the three narrow trees their behaviour: no text, just a checkbox per row, which stands
    // for one of the entry's print flags.
    const auto markTree = [this](TStringTree* marks, int mark) {
        marks->SetCheckboxes(true);
        marks->OnGetText = [](TObject*, TVirtualNode*, int, std::string& text) { text.clear(); };
        marks->OnChecked = [this, marks, mark](TObject*, TVirtualNode* node) {
            if (syncing_) return;
            const bool checked = marks->GetCheckState(node) == 1;
            // SetPrintMark refuses a second mark on the same entry. The box has already changed by
            // then, so it is turned back, with syncing_ set to stop that correction from being
            // taken for another click.
            if (!SetPrintMark(node->Index(), mark, checked)) {
                syncing_ = true;
                marks->SetCheckState(node, checked ? 0 : 1);
                syncing_ = false;
            }
        };
    };
    markTree(ReceivedAddlTree, kMarkPrint);
    markTree(ReplacePrintTree, kMarkReplace);
    markTree(ReturnTree, kMarkReturn);
    // The four trees show one row set: a row chosen in one is chosen in all.
    for (TStringTree* each : {ReceivedTree, ReceivedAddlTree, ReplacePrintTree, ReturnTree})
        each->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
            // SelectRow moves the focus in the other trees, which would raise this event again for
            // each of them; syncing_ ends that.
            if (syncing_ || !node) return;
            SelectRow(node->Index());
            RowClicked();
        };
    // ... and scroll together: the rows stay side by side.
    for (TStringTree* each : {ReceivedTree, ReceivedAddlTree, ReplacePrintTree, ReturnTree})
        each->OnScroll = [this, each](TObject*) {
            // Setting the offset of another tree can raise its own scroll event, so without this
            // flag the trees would keep answering each other.
            if (scrolling_) return;
            scrolling_ = true;
            for (TStringTree* other : {ReceivedTree, ReceivedAddlTree, ReplacePrintTree, ReturnTree})
                if (other != each) other->SetTopOffset(each->GetTopOffset());
            scrolling_ = false;
        };
    // A digit typed on a row starts editing its received quantity, F2 the
    // focused cell; Enter saves.
    ReceivedTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        TVirtualNode* node = ReceivedTree->GetFocusedNode();
        // Keys typed into an open editor, or with a modifier held, are left alone.
        if (ReceivedTree->IsEditing() || shift || !node) return;
        if (key == vk::F2) {
            // The column may not be editable; OnEditing decides that.
            ReceivedTree->EditNode(node, ReceivedTree->GetFocusedColumn());
            key = 0;
        } else if (key >= '0' && key <= '9' && IsCellEditable(node->Index(), colReceived)) {
            // The digit that opened the editor would otherwise be lost, so it is written in as the
            // new text. Typing 1 and then 2 on a row showing 5 gives 12, not 512.
            const std::string digit(1, static_cast<char>(key));
            key = 0;
            if (!ReceivedTree->EditNode(node, colReceived)) return;
            if (auto* edit = dynamic_cast<TEdit*>(ReceivedTree->GetEditor())) {
                edit->SetText(digit);
                // Puts the caret behind the digit so that the next one is appended.
                edit->SetSelStart(1);
            }
        } else if (key == vk::Return && SaveBtn->GetVisible() && SaveBtn->GetEnabled()) {
            // Return acts as Save just while the button is visible and enabled, so it does nothing
            // on a read-only line.
            key = 0;
            SaveBtnClick();
        }
    };

    AcqEnrichedValuesFrame = new TEnrichedValuesFrame(this);
    AcqEnrichedValuesFrame->SetName("AcqEnrichedValuesFrame");

    // The texts are held as named message strings and fetched with GetFormMessage when shown; the
    // defaults here are the English wording.
    EnrichedData = new TMessageString(this, "EnrichedData", "Required Enriched Data type is not set.");
    NotesAttached = new TMessageString(this, "NotesAttached", "Notes*");
    NoNotesAttached = new TMessageString(this, "NoNotesAttached", "Notes");
    QtyOrderedQtyReceivedMismatchMessage =
        new TMessageString(this, "QtyOrderedQtyReceivedMismatchMessage",
                           "The quantity received differs from the quantity ordered. Do you wish to continue?");
    PrintStatusMisMatch = new TMessageString(this, "PrintStatusMisMatch", "Print mode selected does not match status.");
    SelectPrintFile = new TMessageString(this, "SelectPrintFile", "Please select print file.");

    auto& page = LineInformationPage->SetColumnLayout();
    auto& grid = page.AddGrid();
    grid.Add(poCaption, 0, 0);
    grid.Add(POIdLabel, 0, 1);
    grid.Add(lineCaption, 0, 2);
    grid.Add(LineLabel, 0, 3);
    grid.Add(orderedCaption, 1, 0);
    grid.Add(OrderedLabel, 1, 1);
    grid.Add(receivedCaption, 1, 2);
    grid.Add(ReceivedLabel, 1, 3);
    grid.Add(returnedCaption, 2, 0);
    grid.Add(ReturnedLabel, 2, 1);
    grid.Add(expectedCaption, 2, 2);
    grid.Add(ExpectedLabel, 2, 3);
    grid.Add(isbnCaption, 3, 0);
    grid.Add(ISBNDataLabel, 3, 1);
    grid.Add(PurchaseRequestIdLabel, 4, 0);
    grid.Add(PurchaseRequestIdDataLabel, 4, 1);
    grid.Add(BranchLibraryReferenceNumberLabel, 4, 2);
    grid.Add(BranchLibraryReferenceNumberDataLabel, 4, 3);
    grid.Add(titleCaption, 5, 0);
    grid.Add(TitleMemo, 5, 1, 1, 3);
    page.Add(ReceivedGroupBox, 1);
    auto& group = ReceivedGroupBox->SetColumnLayout();
    // All four trees share one row of the layout, which is what lets the equal scroll offsets line
    // their rows up.
    auto& trees = group.AddRow();
    trees.Add(ReceivedTree, 6);
    trees.Add(ReceivedAddlTree, 1);
    trees.Add(ReplacePrintTree, 1);
    trees.Add(ReturnTree, 1);
    auto& entryButtons = group.AddRow();
    entryButtons.Add(AddBtn);
    entryButtons.Add(DeleteBtn);
    entryButtons.Add(NotesBtn);
    entryButtons.AddStretch();
    EnrichedDataPage->SetColumnLayout().Add(AcqEnrichedValuesFrame, 1);
    auto& column = SetColumnLayout();
    column.Add(ReceiptLinePageControl, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    SetMinSize(980, 520);
    ReceiptLinePageControl->SetActivePage(LineInformationPage);
}

TAcqzExpandReceiptForm::~TAcqzExpandReceiptForm() = default;

void TAcqzExpandReceiptForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // With the focus in the tree, a digit typed right after opening goes into the received
    // quantity.
    SetActiveControl(ReceivedTree);
}

// Returns file names without folders, grouped as receipts, replacement notices and return notices,
// and sorted by name within each group.
std::vector<std::string> TAcqzExpandReceiptForm::ListPrintFiles()
{
    std::vector<std::string> files;
    for (const char* tail : {"receipt.utf", "replacementnotice.utf", "returnnotice.utf"}) {
        // A set per group sorts the names and lists a file found in two data folders once. Names
        // that differ in case count as two.
        std::set<std::string> names;
        for (const std::string& folder : GetDataFolders()) {
            std::error_code error;
            // With an error code the iterator does not throw on a missing or unreadable folder; it
            // equals the end iterator and the folder is skipped.
            for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
                if (!item.is_regular_file(error)) continue;
                const std::string name = item.path().filename().string();
                if (ErfEndsWithNoCase(name, tail) && !names.count(name)) names.insert(name);
            }
        }
        files.insert(files.end(), names.begin(), names.end());
    }
    return files;
}

// The single way from a row number to its entry: null when there is no line, no list or no such
// row, including the -1 of SelectedRow. The pointer leads into line_, so it must not be used after
// that entry is deleted, and changes made through it are changes to the line.
TXarReceivedCopyRec* TAcqzExpandReceiptForm::Entry(int row) const
{
    if (!line_ || !line_->GetReceivedCopies() || row < 0 || row >= line_->GetReceivedCopies()->GetCount())
        return nullptr;
    return &line_->GetReceivedCopies()->GetCopy(row);
}

int TAcqzExpandReceiptForm::EntryCount() const
{
    return line_ && line_->GetReceivedCopies() ? line_->GetReceivedCopies()->GetCount() : 0;
}

// Loads a line into the form and returns false when there is none. The order of the steps matters:
// the status list needs InstitutionId, LoadChoices needs the status list and OrderLocationId, and
// the trees need the choices to show names.
bool TAcqzExpandReceiptForm::ShowLine(const std::string& poText, const TXarReceiptLineItemRec* line,
                                      TVendorRecord* vendorRecord, int32_t orderLocationId, bool multiVolume,
                                      bool editable)
{
    if (!line) {
        MessageDlg("Invaild or Empty Receipt Information", TMsgDlgType::mtError, mbOK);
        Close();
        return false;
    }
    // The form works on its own copy, so Cancel has nothing to undo in the caller's line.
    line_ = TXarReceiptLineItemRec::CreateCopy(line);
    Editable = editable;
    MultiVolume = multiVolume;
    VendorRecord = vendorRecord;
    OrderLocationId = orderLocationId;
    // Without a vendor the institution is -1, and the statuses, addresses and condition codes are
    // asked for with that value.
    InstitutionId = vendorRecord ? vendorRecord->GetInstitutionId() : -1;
    receiptStatuses_ = std::make_unique<TAcqzStatuses>(GetConnection(), InstitutionId, kReceiptStatusList);
    LoadChoices();
    POIdLabel->SetCaption(poText);
    LineLabel->SetCaption(std::to_string(line_->LineNumber));
    ISBNDataLabel->SetCaption(line_->StdNumber);
    // -1 marks a line without a purchase request; its four labels are then hidden.
    const bool request = line_->PurchaseRequestId != -1;
    for (TControl* control : {static_cast<TControl*>(PurchaseRequestIdLabel),
                              static_cast<TControl*>(PurchaseRequestIdDataLabel),
                              static_cast<TControl*>(BranchLibraryReferenceNumberLabel),
                              static_cast<TControl*>(BranchLibraryReferenceNumberDataLabel)})
        control->SetVisible(request);
    if (request) {
        PurchaseRequestIdDataLabel->SetCaption(std::to_string(line_->PurchaseRequestId));
        BranchLibraryReferenceNumberDataLabel->SetCaption(line_->BranchLibraryRefNumber);
    }
    TitleMemo->SetText(line_->Title);
    SetColumns();
    if (EntryCount() > 0) {
        FillTrees(0);
        if (!Editable) SaveBtn->SetVisible(false);
    } else {
        NotesBtn->SetEnabled(false);
        // Turned on again below, once the proposed entries are in the trees.
        DeleteBtn->SetEnabled(false);
        // A line without history proposes receiving what was ordered.
        if (line_->GetLocations() && line_->GetLocations()->Count() > 0) {
            // One entry for each ordered location, with nothing received yet. A line of 5 copies
            // sent 3 and 2 to two places gives two rows showing 0 of 3 and 0 of 2.
            for (int i = 0; i < line_->GetLocations()->Count(); ++i) {
                const TXarAcqzMultipleLocationRecord& place = line_->GetLocations()->GetLocation(i);
                std::unique_ptr<TXarReceivedCopyRec> entry = NewEntry();
                entry->Quantity = 0;
                entry->ShipToAddressId = place.ShipToId;
                entry->LocationId = place.LocationId;
                entry->OrderQuantity = place.Copies;
                line_->AddReceivedCopy(std::move(entry), false);
            }
        } else {
            std::unique_ptr<TXarReceivedCopyRec> entry = NewEntry();
            // With no locations there is one entry, and it proposes the full quantity: 5 ordered
            // gives one row with 5 received.
            entry->Quantity = line_->QuantityOrdered;
            entry->OrderQuantity = line_->QuantityOrdered;
            line_->AddReceivedCopy(std::move(entry), false);
        }
        FillTrees(0);
        DeleteBtn->SetEnabled(true);
    }
    // Comes after FillTrees, whose call to RowClicked also sets these buttons. Volumes of a
    // multi-volume line are given, so no rows are added there.
    AddBtn->SetEnabled(Editable && !MultiVolume);
    DeleteBtn->SetEnabled(Editable && DeleteBtn->GetEnabled());
    SaveBtn->SetEnabled(Editable);
    IListPtr types = TAcqEnrichedManagerFactory::GetManager(GetConnection())->GetTypes(InstitutionId);
    HasEnrichedTypes = types && types->Count() > 0;
    // Hidden when the institution has no enriched types; SaveBtnClick then skips the enriched
    // values altogether.
    EnrichedDataPage->SetTabVisible(HasEnrichedTypes);
    // Until the tab is opened the frame holds nothing of this line, so SaveBtnClick must not copy
    // from it.
    EnrichedTabVisited = false;
    UpdateLabels();
    return true;
}

// Rebuilds the lists behind the drop-downs. Addresses and locations depend on the user: a super
// user gets those of several institutions, parameter 10062 set to 1 narrows them to the order's
// location, and otherwise the institution's addresses are offered with the selectable locations.
void TAcqzExpandReceiptForm::LoadChoices()
{
    TConnection* connection = GetConnection();
    AddressChoices.clear();
    LocationChoices.clear();
    ConditionChoices.clear();
    StatusChoices.clear();
    IAcqAddressManagerPtr addresses = TAcqAddressManagerFactory::GetManager(connection);
    TLocationList locations(connection, -1);
    const auto addAddresses = [this](const IListPtr& list) {
        if (!list)
            return;
        for (int i = 0; i < list->Count(); ++i)
            if (const auto address = Supports<IAcqAddress>(list->GetItem(i))) {
                const std::string symbol = address->GetInstitutionSymbol();
                // The symbol tells apart equal names from different institutions: "Main" becomes
                // "(ABC) Main". AcceptText finds an address by this whole text, so two equal names
                // would both resolve to the first.
                AddressChoices.push_back(
                    {symbol.empty() ? address->GetName() : "(" + symbol + ") " + address->GetName(), address->GetId()});
            }
    };
    const auto addAccessible = [this, &locations] {
        for (int i = 0; i < locations.GetCount(); ++i)
            if (locations.GetEntry(i).IsSelectable)
                LocationChoices.push_back({locations.GetEntry(i).Name, locations.GetEntry(i).Id});
    };
    // Added before the rest so that the id -1 has a name, which CellText shows and AcceptText can
    // turn back into -1.
    LocationChoices.push_back({kNoLocation, -1});
    if (TAcqSuperUserFlag::IsSet(connection)) {
        // A set, so that an institution with many locations is asked for its addresses once.
        std::set<int32_t> institutions;
        for (int i = 0; i < locations.GetCount(); ++i)
            if (locations.GetEntry(i).IsSelectable) institutions.insert(locations.GetEntry(i).InstitutionId);
        for (const int32_t institution : institutions) {
            IListPtr list = addresses->GetInstitutionAddresses(institution);
            if (list)
                for (int i = 0; i < list->Count(); ++i)
                    if (const auto address = Supports<IAcqAddress>(list->GetItem(i)))
                        address->SetInstitutionSymbol(TInstitutionHandler::GetInstitutionSymbol(institution));
            // The symbols have to be set before this call, since it builds the names from them.
            addAddresses(list);
        }
        addAccessible();
    } else if (connection && TAcquisitionsParameters(connection).GetParameter10062() == 1) {
        addAddresses(addresses->GetLocationAddresses(OrderLocationId));
        for (int i = 0; i < locations.GetCount(); ++i) {
            const TLocationItem& item = locations.GetEntry(i);
            // An id divisible by 10000 stands for a whole library. An order for 120000 offers
            // every location from 120000 to 129999, while an order for 120003 offers that one
            // alone. IsSelectable is not consulted in this case.
            const bool library = OrderLocationId % 10000 == 0;
            if (library ? item.Id / 10000 == OrderLocationId / 10000 : item.Id == OrderLocationId)
                LocationChoices.push_back({item.Name, item.Id});
        }
    } else {
        addAddresses(addresses->GetInstitutionAddresses(InstitutionId));
        addAccessible();
    }
    TStringList statuses;
    receiptStatuses_->ListStatuses(statuses);
    // Reads the loaded status list, so receiptStatuses_ must exist before this method is called.
    for (int i = 0; i < statuses.GetCount(); ++i)
        if (const auto* status = dynamic_cast<const TAcqzStatus*>(statuses.GetObject(i)))
            StatusChoices.push_back({status->Name, status->Id});
    PrintFileChoices = ListPrintFiles();
    IListPtr codes =
        TAcqConditionCodeManagerFactory::GetManager(connection)->GetInstitutionConditionCodes(InstitutionId);
    if (codes)
        for (int i = 0; i < codes->Count(); ++i)
            if (const auto code = Supports<IAcqConditionCode>(codes->GetItem(i)))
                ConditionChoices.push_back({code->GetName(), code->GetId()});
}

// Hides the columns that do not apply to this kind of line and shares their width among three
// others. The volume is shown for multi-volume lines, address and location when several locations
// are allowed.
void TAcqzExpandReceiptForm::SetColumns()
{
    const bool spread = TAcqAllowMultipleLocationsFlag::IsSet(GetConnection());
    const auto hide = [this](std::initializer_list<int> hidden, std::initializer_list<int> widened) {
        int freed = 0;
        for (const int column : hidden) {
            // Adds the width before setting it to 0. A repeated call in the same mode therefore
            // frees nothing and widens nothing.
            freed += ReceivedTree->GetColumn(column).Width;
            ReceivedTree->GetColumn(column).Width = 0;
        }
        // With volume, address and location hidden, 60 + 120 + 110 = 290 is freed and each of the
        // three columns gains 96; the remainder is dropped.
        for (const int column : widened) ReceivedTree->GetColumn(column).Width += freed / 3;
    };
    if (MultiVolume) {
        if (!spread) hide({colShipTo, colLocation}, {colCondition, colStatus, colPrintFile});
    } else if (spread) {
        hide({colVolume}, {colShipTo, colLocation, colPrintFile});
    } else {
        hide({colVolume, colShipTo, colLocation}, {colCondition, colStatus, colPrintFile});
    }
    ReceivedTree->UpdateColumns();
}

// A new entry dated today, with its starting values taken from the status list and institution;
// callers then set the quantities.
std::unique_ptr<TXarReceivedCopyRec> TAcqzExpandReceiptForm::NewEntry() const
{
    return receipt_parts::NewReceivedCopy(GetConnection(), receiptStatuses_.get(), InstitutionId, Date());
}

// Rebuilds all four trees from line_ and selects a row. It is called after entries are added or
// removed, since the row numbers are the indexes of the entries.
void TAcqzExpandReceiptForm::FillTrees(int selectRow)
{
    // Ticking the boxes below would otherwise run the print mark handlers, which enable Save
    // although the user changed nothing.
    syncing_ = true;
    const int count = EntryCount();
    for (TStringTree* tree : {ReceivedTree, ReceivedAddlTree, ReplacePrintTree, ReturnTree}) {
        tree->Clear();
        tree->SetRootNodeCount(count);
    }
    for (int row = 0; row < count; ++row) {
        const TXarReceivedCopyRec& entry = *Entry(row);
        ReceivedTree->SetCheckState(ReceivedTree->GetRoot(row), entry.NewBookList ? 1 : 0);
        ReceivedAddlTree->SetCheckState(ReceivedAddlTree->GetRoot(row), entry.PrintReceipt ? 1 : 0);
        ReplacePrintTree->SetCheckState(ReplacePrintTree->GetRoot(row), entry.ReplacePrint ? 1 : 0);
        ReturnTree->SetCheckState(ReturnTree->GetRoot(row), entry.ReturnPrint ? 1 : 0);
    }
    // Cleared before SelectRow, which sets and clears the flag itself. Calling SelectRow inside
    // the guarded part would end the guard too early.
    syncing_ = false;
    if (count > 0) {
        // Keeps the row within the list: after the last of three rows is deleted, the request for
        // row 2 becomes row 1.
        SelectRow(std::min(std::max(selectRow, 0), count - 1));
        // The received quantity is the cell an edit starts in.
        ReceivedTree->SetFocusedColumn(colReceived);
        // Called directly because the focus event is ignored while SelectRow runs.
        RowClicked();
    }
}

int TAcqzExpandReceiptForm::SelectedRow() const
{
    // One tree is enough to ask, because SelectRow keeps the focus of all four on the same row.
    TVirtualNode* node = ReceivedTree->GetFocusedNode();
    return node ? node->Index() : -1;
}

void TAcqzExpandReceiptForm::SelectRow(int row)
{
    // Focusing a node raises OnFocusChanged, which calls this method; the flag breaks that circle.
    syncing_ = true;
    for (TStringTree* tree : {ReceivedTree, ReceivedAddlTree, ReplacePrintTree, ReturnTree})
        if (TVirtualNode* node = tree->GetRoot(row)) {
            tree->ClearSelection();
            tree->SetSelected(node, true);
            if (tree->GetFocusedNode() != node) tree->SetFocusedNode(node);
            tree->ScrollIntoView(node);
        }
    syncing_ = false;
}

// Brings the buttons in line with the focused entry; the caption of the notes button shows whether
// that entry has notes.
void TAcqzExpandReceiptForm::RowClicked()
{
    const TXarReceivedCopyRec* entry = Entry(SelectedRow());
    if (!entry) return;
    if (Editable)
        NotesBtn->SetCaption(GetFormMessage(this, HasNotes(entry->Notes.get()) ? NotesAttached : NoNotesAttached));
    NotesBtn->SetEnabled(Editable);
    DeleteBtn->SetEnabled(Editable);
    AddBtn->SetEnabled(Editable && !MultiVolume);
}

// The totals come from line_ each time, so this has to be called after every change to a quantity,
// a status or the set of entries. It needs a loaded line.
void TAcqzExpandReceiptForm::UpdateLabels()
{
    OrderedLabel->SetCaption(std::to_string(line_->QuantityOrdered));
    ReceivedLabel->SetCaption(std::to_string(line_->GetQuantityReceived()));
    ReturnedLabel->SetCaption(std::to_string(line_->GetQuantityReturned()));
    ExpectedLabel->SetCaption(std::to_string(line_->GetQuantityExpected()));
}

// Text for one cell, by reading the entry and turning ids into names. The checkbox column falls to
// the default and shows no text.
std::string TAcqzExpandReceiptForm::CellText(int row, int column) const
{
    const TXarReceivedCopyRec* entry = Entry(row);
    if (!entry) return "";
    switch (column) {
    case colReceived:
        return std::to_string(entry->Quantity);
    case colReceiptDate:
        return FormatDateTime(FormatSettings().ShortDateFormat, entry->ReceiptDate);
    case colCondition:
        return ErfNameOf(ConditionChoices, entry->ConditionId);
    case colStatus:
        // Looked up in the full status object rather than in StatusChoices, which AcceptText
        // mirrors when it turns the name back into an id.
        return receiptStatuses_ ? receiptStatuses_->FindStatus(entry->StatusId).Name : "";
    case colOrderQty:
        return std::to_string(entry->OrderQuantity);
    case colShipTo:
        // An entry without an address shows as blank, the same text as the blank item in its
        // drop-down list.
        return entry->ShipToAddressId == -1 ? "" : ErfNameOf(AddressChoices, entry->ShipToAddressId);
    case colLocation:
        return ErfNameOf(LocationChoices, entry->LocationId);
    case colPrintFile:
        return entry->PrintFile;
    case colVolume:
        return entry->Volume;
    default:
        return "";
    }
}

// The rule for both the keyboard and the editors, and AcceptText applies it again. Order quantity
// and volume can be seen but not edited.
bool TAcqzExpandReceiptForm::IsCellEditable(int row, int column) const
{
    const TXarReceivedCopyRec* entry = Entry(row);
    if (!Editable || !entry) return false;
    switch (column) {
    case colReceived:
    case colReceiptDate:
    case colCondition:
    case colStatus:
    case colShipTo:
    case colLocation:
        return true;
    case colPrintFile:
        // A print file has a meaning once one of the three print boxes is ticked, so the cell
        // stays closed until then.
        return entry->PrintReceipt || entry->ReplacePrint || entry->ReturnPrint;
    default:
        return false;
    }
}

// Keeps the received quantity of a volume equal to the sum over its entries. SaveBtnClick compares
// these figures with the ordered ones, so every change of a quantity or removal of an entry must
// end up here.
void TAcqzExpandReceiptForm::SyncVolumeParts(const std::string& volume)
{
    if (!MultiVolume || volume.empty() || !line_->GetVolumeParts()) return;
    TXarAcqzReceiptVolumePartList& parts = *line_->GetVolumeParts();
    for (int i = 0; i < parts.GetCount(); ++i) {
        TXarAcqzReceiptVolumeRecord& part = parts.GetPart(i);
        if (part.Designation != volume) continue;
        // Received now: every entry of the volume, not the edited one alone.
        int sum = 0;
        // Entries of 2 and 1 for the same volume give 3. After the last entry of a volume is
        // deleted the sum is 0, which Save does not question.
        for (int row = 0; row < EntryCount(); ++row)
            if (Entry(row)->Volume == volume) sum += Entry(row)->Quantity;
        part.QuantityReceived = sum;
        // The first part with this designation takes the sum; later ones are not looked at.
        return;
    }
}

// Stores the text of an edited cell in the entry, turning names back into ids. Text that is no
// valid quantity returns early and leaves everything as it was, including the Save button.
void TAcqzExpandReceiptForm::AcceptText(int row, int column, const std::string& text)
{
    TXarReceivedCopyRec* entry = Entry(row);
    if (!entry || !IsCellEditable(row, column)) return;
    // The first choice with the name wins, and -1 means that the name is not in the list.
    const auto idOf = [](const std::vector<TReceiptChoice>& choices, const std::string& name) {
        for (const TReceiptChoice& choice : choices)
            if (choice.Name == name) return choice.Id;
        return int32_t{-1};
    };
    switch (column) {
    case colReceived: {
        const int quantity = ErfQuantity(text);
        if (quantity < 0) return;  // the quantity as it was
        entry->Quantity = quantity;
        // Has to follow the assignment, since it adds up the stored quantities.
        SyncVolumeParts(entry->Volume);
        break;
    }
    case colReceiptDate:
        return;  // the date picker's, at the end of its edit
    case colCondition:
        // Empty text clears the condition to -1, but an unknown name keeps the old one.
        if (const int32_t id = idOf(ConditionChoices, text); id != -1 || text.empty()) entry->ConditionId = id;
        break;
    case colStatus:
        if (receiptStatuses_) entry->StatusId = receiptStatuses_->FindStatusByName(text).Id;
        break;
    case colShipTo: {
        const int32_t id = text.empty() ? -1 : idOf(AddressChoices, text);
        // The ordered quantity belonged to the former address, so a real change resets it to 0;
        // choosing the same address again keeps it. The comparison must come before the
        // assignment.
        if (id != entry->ShipToAddressId) entry->OrderQuantity = 0;
        entry->ShipToAddressId = id;
        break;
    }
    case colLocation: {
        const int32_t id = idOf(LocationChoices, text);
        // Same rule as for the address: moving an entry to another location drops its ordered
        // quantity.
        if (id != entry->LocationId) entry->OrderQuantity = 0;
        entry->LocationId = id;
        break;
    }
    case colPrintFile:
        entry->PrintFile = text;
        break;
    default:
        return;
    }
    // Redraws the whole row, because a new address or location also changes the order quantity
    // cell.
    ReceivedTree->InvalidateNode(ReceivedTree->GetRoot(row));
    UpdateLabels();
    SaveBtn->SetEnabled(Editable);
}

// Sets or clears one print flag and returns whether that was accepted; on false the calling tree
// puts its box back. An entry can carry one mark at a time.
bool TAcqzExpandReceiptForm::SetPrintMark(int row, int mark, bool checked)
{
    TXarReceivedCopyRec* entry = Entry(row);
    if (!entry || !Editable) return false;
    // Indexed by mark, in the order of kMarkPrint, kMarkReplace and kMarkReturn; a mark outside 0
    // to 2 would read past the end.
    bool* flags[] = {&entry->PrintReceipt, &entry->ReplacePrint, &entry->ReturnPrint};
    // With the receipt mark set, ticking the return box is refused until the first is cleared.
    // Clearing a mark has no such condition.
    if (checked)
        for (int other = 0; other < 3; ++other)
            if (other != mark && *flags[other]) return false;
    *flags[mark] = checked;
    SaveBtn->SetEnabled(true);
    return true;
}

// Shows the vendor's alert notes of type 3 in one message, each on its own line. Without a vendor
// or such notes nothing appears.
void TAcqzExpandReceiptForm::ShowReturnsNote()
{
    if (!VendorRecord) return;
    std::string text;
    for (auto notes = VendorRecord->GetNotes(); !notes->IsDone(); notes->Next()) {
        TVendorNotes* note = notes->GetCurrentNote();
        if (note->GetNoteType() == 3 && note->IsAlert()) text += note->GetText() + "\r\n";
    }
    // Removes the line break after the last note, and leaves empty text when the notes hold
    // nothing but blanks.
    text = receipt_parts::Trimmed(text);
    if (text.empty()) return;
    MessageDlg(receipt_parts::UnitText(kExpandUnit, "ReturnsNote", "Returns Note: ") + text, TMsgDlgType::mtInformation,
               mbOK);
}

// Appends an entry modelled on the selected one and moves the selection to it.
void TAcqzExpandReceiptForm::AddBtnClick()
{
    if (!Editable || MultiVolume) return;
    NotesBtn->SetCaption(GetFormMessage(this, NoNotesAttached));
    std::unique_ptr<TXarReceivedCopyRec> entry = NewEntry();
    entry->Quantity = 0;
    // With no row selected the first entry serves as the model; with no entries at all from is
    // null and the values of NewEntry stand.
    const TXarReceivedCopyRec* from = Entry(SelectedRow() >= 0 ? SelectedRow() : 0);
    if (from) {
        if (MultiVolume) {
            entry->Volume = from->Volume;
            entry->ShipToAddressId = from->ShipToAddressId;
            entry->LocationId = from->LocationId;
        }
        // Address and location are carried over when the line has a location list; otherwise they
        // stay as NewEntry set them.
        if (line_->GetLocations()) {
            entry->ShipToAddressId = from->ShipToAddressId;
            entry->LocationId = from->LocationId;
        }
        entry->OrderQuantity = from->OrderQuantity;
    }
    line_->AddReceivedCopy(std::move(entry), false);
    // The new entry is the last one, so its row is the count less one.
    FillTrees(EntryCount() - 1);
    ShowReturnsNote();
    UpdateLabels();
    SaveBtn->SetEnabled(true);
    NotesBtn->SetEnabled(true);
    DeleteBtn->SetEnabled(true);
}

void TAcqzExpandReceiptForm::DeleteBtnClick()
{
    const int row = SelectedRow();
    TXarReceivedCopyRec* entry = Entry(row);
    if (!entry || !Editable) return;
    // Copied now because entry points into the list and must not be read once the row is deleted.
    const std::string volume = entry->Volume;
    line_->DeleteReceivedCopy(row);
    // Runs after the deletion so that the removed quantity no longer counts. For an entry without
    // a volume it does nothing.
    SyncVolumeParts(volume);
    // The same row number now holds the next entry; if the last one was deleted, FillTrees steps
    // back to the one before.
    FillTrees(row);
    const bool any = EntryCount() > 0;
    // With no entries left FillTrees does not call RowClicked, so these two buttons have to be set
    // here.
    DeleteBtn->SetEnabled(any);
    NotesBtn->SetEnabled(any);
    UpdateLabels();
    SaveBtn->SetEnabled(true);
}

void TAcqzExpandReceiptForm::NotesBtnClick()
{
    TXarReceivedCopyRec* entry = Entry(SelectedRow());
    if (!entry) return;
    if (!Editable) {
        // Opens the notes just for viewing; the result is not used.
        TAcqzNotesForm::EditNotes(GetConnection(), entry->Notes.get(), false, false);
        return;
    }
    // Return and replacement entries are told apart for the notes form through the last argument,
    // which is true for those two status types.
    const int32_t type = receiptStatuses_ ? receiptStatuses_->FindStatus(entry->StatusId).StatusType : -1;
    std::unique_ptr<TXarAcqzAttachedNotes> notes = TAcqzNotesForm::EditNotes(
        GetConnection(), entry->Notes.get(), true, type == kReturnStatusType || type == kReplacementStatusType);
    // Null means there is nothing to store, so the entry keeps the notes it had.
    if (!notes) return;
    entry->Notes = std::shared_ptr<TXarAcqzAttachedNotes>(std::move(notes));
    NotesBtn->SetCaption(GetFormMessage(this, HasNotes(entry->Notes.get()) ? NotesAttached : NoNotesAttached));
    SaveBtn->SetEnabled(true);
}

// Runs on each change of page. Opening the enriched page loads the frame from line_ and records
// the visit, which tells SaveBtnClick to check the frame and take its values.
void TAcqzExpandReceiptForm::PageChanged()
{
    if (ReceiptLinePageControl->GetActivePage() == EnrichedDataPage) {
        EnrichedTabVisited = true;
        AcqEnrichedValuesFrame->Initialize(GetConnection(), line_->GetOrderValues(), line_->GetReceiveValues(),
                                           InstitutionId, line_->BibId, !line_->ReceiveValuesLocked, false, true);
    }
    if (line_->GetQuantityReceived() > 0 && Editable) SaveBtn->SetEnabled(true);
}

// Reports a failed check and takes the user to the row at fault. It returns false in every case;
// SaveBtnClick discards that and simply leaves.
bool TAcqzExpandReceiptForm::FailAt(int row, TMessageString* message)
{
    MessageDlg(GetFormMessage(this, message), TMsgDlgType::mtError, mbOK);
    // The page is switched first, because the tree that gets the focus lies on it.
    ReceiptLinePageControl->SetActivePage(LineInformationPage);
    SelectRow(row);
    ReceivedTree->SetFocus();
    // Keeps the form open for correction.
    SetModalResult(mrNone);
    return false;
}

// Runs the checks in turn, enriched values, quantities, then print marks, and closes the form only
// when all pass. A check that fails late leaves the enriched values already copied into line_; the
// next Save copies them again.
void TAcqzExpandReceiptForm::SaveBtnClick()
{
    if (HasEnrichedTypes) {
        if (EnrichedTabVisited) {
            if (!AcqEnrichedValuesFrame->CheckRequiredValues()) {
                MessageDlg(GetFormMessage(this, EnrichedData), TMsgDlgType::mtError, mbOK);
                ReceiptLinePageControl->SetActivePage(EnrichedDataPage);
                return;
            }
            // Copies are stored, so the line and the frame do not share their lists.
            line_->SetOrderValues(TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->OrderValues.get()));
            line_->SetReceiveValues(
                TXarAcqzEnrichedValueList::CreateCopy(AcqEnrichedValuesFrame->InvoiceValues.get()));
        } else if (line_->GetOrderValues() && !line_->GetReceiveValues()) {
            // The user never opened the tab, so the values from the order are taken as the
            // received ones, but just when none are recorded yet.
            line_->SetReceiveValues(TXarAcqzEnrichedValueList::CreateCopy(line_->GetOrderValues()));
        }
    }
    const bool alerts = TAcqAlertsParameter::IsSet(GetConnection());
    const auto confirm = [this] {
        return MessageDlg(GetFormMessage(this, QtyOrderedQtyReceivedMismatchMessage), TMsgDlgType::mtConfirmation,
                          mbYesNo) == mrYes;
    };
    // The total of a single-volume line must equal the ordered quantity, or the user has to agree.
    // Without the alerts parameter the question is not asked.
    if (alerts && !MultiVolume && line_->GetQuantityReceived() != line_->QuantityOrdered && !confirm()) return;
    if (alerts && MultiVolume && line_->GetVolumeParts())
        for (int i = 0; i < line_->GetVolumeParts()->GetCount(); ++i) {
            const TXarAcqzReceiptVolumeRecord& part = line_->GetVolumeParts()->GetPart(i);
            // Volumes with nothing received are passed over. With 3 of 3, 0 of 2 and 1 of 4, the
            // third raises the question.
            if (part.QuantityReceived != 0 && part.QuantityReceived != part.QuantityOrdered) {
                if (!confirm()) return;
                // One yes covers all volumes, so the user is not asked again for the next one that
                // differs.
                break;
            }
        }
    for (int row = 0; row < EntryCount(); ++row) {
        const TXarReceivedCopyRec& entry = *Entry(row);
        // -1 stands for no status list and matches neither print type, so a return or replacement
        // mark would then be refused.
        const int32_t type = receiptStatuses_ ? receiptStatuses_->FindStatus(entry.StatusId).StatusType : -1;
        if (entry.ReturnPrint) {
            // A return mark needs both a status of the return type and a file. The status is
            // tested first, so that message appears when both are wrong.
            if (type != kReturnStatusType) return void(FailAt(row, PrintStatusMisMatch));
            if (entry.PrintFile.empty()) return void(FailAt(row, SelectPrintFile));
        }
        if (entry.ReplacePrint) {
            if (type != kReplacementStatusType) return void(FailAt(row, PrintStatusMisMatch));
            if (entry.PrintFile.empty()) return void(FailAt(row, SelectPrintFile));
        }
        // An ordinary receipt can be printed with any status and needs just the file.
        if (entry.PrintReceipt && entry.PrintFile.empty()) return void(FailAt(row, SelectPrintFile));
    }
    SetModalResult(mrOk);
}

}  // namespace halvex
