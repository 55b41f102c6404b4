/*
 * Lets a user change, re-status or delete a list of items in one run, from a window with pages for
 * item fields, status commands and notes. The combos are filled from the connection, with code
 * vectors that follow their rows; the queue buttons turn the choices on the Statuses page into
 * command objects. Saving checks the input, reads the controls once into a value struct, then
 * opens, locks, changes and saves the items one after another, with a single item manager alive at
 * a time. Problems are gathered in a message window and a report file instead of stopping the run,
 * and FinishRun closes both kinds of run. A withdrawal is a delete run whose barcodes come from
 * another part of the program, with the editing controls disabled meanwhile. A file-wide pointer
 * to the open window lets other code find it and keeps Open from making a second one.
 */
#include "client/cat/items/batch_item_editor.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "client/cat/items/item_record.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "client/cat/items/item_status_report.h"
#include "client/shell/module_actions.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_table.h"
#include "utilities/language/utility_routines.h"
#include "utilities/logger.h"

namespace halvex {

using namespace ui;

namespace {

// The section under which Message looks up its texts in the language table; the names in the table
// below are the keys within it.
constexpr const char* kBatchSection = "BatchItemEditorForm";

// One user-visible text: the key that code passes to Message, and the English text handed to the
// language table along with it.
struct TBatchMessage {
    const char* Name;
    const char* Text;
};
constexpr TBatchMessage kBatchMessages[] = {
    {"SelectPACCode", "If the Preservation and Conservation box is checked, you must select a code. "},
    {"SpecifyItemRecords", "You must first specify at least one item record for updating."},
    {"ConfirmDelete", "Are you sure you want to delete the specified item records from the database?"},
    {"SelectStatusAndLocation", "You must select a status and location first!"},
    {"SelectStatus", "You must select a status!"},
    {"StatusAlreadyInQueue", "Sorry, the selected status has already been added to the queue for updating!"},
    {"ItemURLNotAvailable", "No item URL has been specified."},
    {"ItemNotAccessiblePart1", "There is a problem with item barcode:"},
    {"ItemNotAccessiblePart2", "Please verify that the item record exists in the database."},
    {"UnserviceableAddNotification",
     "One or more item records were the last serviceable and were not updated. Please see ItemStatuses.txt for "
     "details."},
    {"UnserviceableDeleteNotification",
     "One or more item records were the last serviceable and were not deleted. Please see ItemStatuses.txt for "
     "details."},
    {"ItemBarcode", "Item barcode: "},
    {"ItemCountLabel", " items"},
    {"ProgressMsgStr1", "of"},
    {"ProgressMsgStr2", "records processed"},
    {"InvalidPieces", "Please enter a number of pieces from 1 to 9999."},
    {"InvalidPrice", "Please enter a price from 0 to 21474836.47."},
};

// Compares byte by byte after lowering case, so "annex" and "Annex" count as equal and their order
// is left to the caller's sort. The casts matter: tolower is undefined for negative values, which
// plain char gives for bytes above 127 where char is signed.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Fills a combo with names sorted without regard to case; codes follow the rows.
void FillSorted(TComboBox* combo, std::vector<std::pair<std::string, int32_t>> entries, std::vector<int32_t>* codes,
                bool sorted = true)
{
    // The entries arrive by value, so sorting them leaves the caller's vector as it was. The sort
    // is stable: names that differ in case alone keep the order they came in. Callers pass false
    // to keep a list in the order its source gives.
    if (sorted)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
    combo->GetItems().Clear();
    // The old codes go together with the old rows. Left in place, they would shift the new codes
    // away from the rows they belong to, and CodeAt would answer with a code from the previous
    // list.
    if (codes) codes->clear();
    for (const auto& [name, code] : entries) {
        combo->GetItems().Add(name);
        if (codes) codes->push_back(code);
    }
    // No row is chosen after filling. CollectFieldValues reads a row of -1 as "no value picked",
    // so a preselected row would send a value the user did not choose.
    combo->SetItemIndex(-1);
}

// Translates the chosen row to its code through the vector FillSorted built. -1 stands for no row,
// or for a row beyond the vector.
int32_t CodeAt(const TComboBox* combo, const std::vector<int32_t>& codes)
{
    const int index = combo->GetItemIndex();
    return index >= 0 && index < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(index)] : -1;
}

// Reads a whole number strictly: stoi stops at the first character it cannot use, so the count of
// used characters is compared with the length. "14" gives 14, "14 days" gives 0. Empty text and a
// number too large for int make stoi throw, and they give 0 as well.
int32_t IntegerOf(const std::string& text)
{
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Only these open through the shell: an item URL is data from the server.
bool IsOpenableURL(const std::string& url)
{
    std::string lower;
    for (char c : url) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (lower.rfind(scheme, 0) == 0) return true;
    return false;
}

// Set by the constructor and cleared by the destructor of the window it points to; it does not own
// the window. Null means that no editor is open.
TBatchItemEditorForm* gOpenEditor = nullptr;

}  // namespace

// Shared by all editors and set from outside this class. The Load From List button calls it if it
// is set and does nothing otherwise.
std::function<void()> TBatchItemEditorForm::OnLoadFromList;

// Finds the English text by name and passes it to the language table together with the key. An
// unknown name comes back unchanged, so a mistyped key shows up in the dialog as itself instead of
// as an empty text.
std::string TBatchItemEditorForm::Message(const std::string& name)
{
    for (const TBatchMessage& message : kBatchMessages)
        if (name == message.Name) return halvex::LanguageTable().GetTranslation(kBatchSection, name, "Caption", message.Text);
    return name;
}

TBatchItemEditorForm* TBatchItemEditorForm::FindOpen() { return gOpenEditor; }

// Hands a list of barcodes to the editor that is already open; it opens none itself and answers
// false when there is none, so the caller has to call Open first. The three fields are set before
// the click handler runs because it copies the barcodes and the list name from them.
// WithdrawalType is read later, when DeleteItems runs.
bool TBatchItemEditorForm::StartWithdrawal(const std::vector<std::string>& barcodes, const std::string& listName,
                                           const std::string& withdrawalType)
{
    if (!gOpenEditor) return false;
    gOpenEditor->WithdrawalBarcodes = barcodes;
    gOpenEditor->SavedListName = listName;
    gOpenEditor->WithdrawalType = withdrawalType;
    gOpenEditor->ProcessWithdrawalsButtonClick();
    return true;
}

// Brings the existing window to the front if there is one, in which case the connection passed in
// is not used. Without a connection the user is told so and the answer is null, so callers must
// check it. A new window is owned by the application and frees itself when closed.
TBatchItemEditorForm* TBatchItemEditorForm::Open(TConnection* connection)
{
    if (gOpenEditor) {
        gOpenEditor->Show();
        gOpenEditor->BringToFront();
        return gOpenEditor;
    }
    if (!connection) {
        ShowNoConnection();
        return nullptr;
    }
    auto* form = Create<TBatchItemEditorForm>(&Application(), connection);
    form->Show();
    return form;
}

// The order counts. BuildControls comes first, as the later steps work on the controls; names_
// comes before report_, which is built from it; SetConnection comes before FormCreate, which reads
// its presets from Connection.
TBatchItemEditorForm::TBatchItemEditorForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetName("BatchItemEditorForm");
    SetCaption("Batch Item Editor");
    SetPosition(TPosition::poScreenCenter);
    // With key preview the form sees Ctrl+Tab before the focused control does, which lets it
    // switch pages from within any field.
    SetKeyPreview(true);
    BuildControls();
    // Closing frees the window instead of hiding it, so the destructor runs and gOpenEditor
    // becomes null again.
    OnClose = [this](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key == vk::Tab && (shift & ssCtrl)) {
            // Ctrl+Tab goes forward and Ctrl+Shift+Tab back.
            PageControl->SelectNextPage(!(shift & ssShift));
            // The focus goes with the page: to its first field.
            TTabSheet* page = PageControl->GetActivePage();
            TControl* first = page == StatusesSheet ? static_cast<TControl*>(AddStatusCombo)
                              : page == NotesSheet  ? static_cast<TControl*>(NoteMemos[0])
                                                    : static_cast<TControl*>(ItemIdEdit);
            if (first->CanFocus()) first->SetFocus();
            // A key set to 0 counts as handled, so the focused control does not act on the Tab as
            // well.
            key = 0;
        }
    };
    gOpenEditor = this;
    names_ = ConnectionStatusNames(connection);
    report_ = std::make_shared<TItemStatusReportBuilder>(names_);
    // Open has already turned a null connection away; this covers a form created directly. It
    // releases itself and returns before anything that needs the connection, so FormCreate does
    // not run for it.
    if (!connection) {
        ShowNoConnection();
        closing_ = true;
        Release();
        return;
    }
    SetConnection(connection);
    FormCreate();
}

// The item manager goes first, while the controls and the other members still exist. The pointer
// is cleared just when it names this window, so that destroying one editor cannot hide another.
TBatchItemEditorForm::~TBatchItemEditorForm()
{
    current_.reset();
    if (gOpenEditor == this) gOpenEditor = nullptr;
}

// Creates the controls, wires their events and lays them out; the values and enabled states come
// later, from FormCreate and LoadLists. The lambdas at the top are small factories that make the
// form the owner of what they create. A label takes the control it focuses, so that control has to
// be created before its label.
void TBatchItemEditorForm::BuildControls()
{
    const auto label = [this](const std::string& caption, TControl* focus) {
        auto* l = new TLabel(this);
        l->SetCaption(caption);
        if (focus) l->SetFocusControl(focus);
        return l;
    };
    const auto combo = [this](const char* name, bool list = true) {
        auto* c = new TComboBox(this);
        c->SetName(name);
        if (list) c->SetStyle(TComboBoxStyle::csDropDownList);
        c->SetMinSize(180, 0);
        return c;
    };
    const auto edit = [this](const char* name) {
        auto* e = new TEdit(this);
        e->SetName(name);
        return e;
    };
    const auto check = [this](const char* name, const std::string& caption) {
        auto* c = new TCheckBox(this);
        c->SetName(name);
        c->SetCaption(caption);
        return c;
    };
    const auto button = [this](const char* name, const std::string& caption, std::function<void()> click) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->OnClick = [click = std::move(click)](TObject*) { click(); };
        return b;
    };
    const auto group = [this](const char* name, const std::string& caption) {
        auto* g = new TGroupBox(this);
        g->SetName(name);
        g->SetCaption(caption);
        return g;
    };

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    ItemElementsSheet = new TTabSheet(this);
    ItemElementsSheet->SetName("ItemElementsSheet");
    ItemElementsSheet->SetCaption("Item Elements");
    ItemElementsSheet->SetPageControl(PageControl);
    StatusesSheet = new TTabSheet(this);
    StatusesSheet->SetName("StatusesSheet");
    StatusesSheet->SetCaption("Statuses");
    StatusesSheet->SetPageControl(PageControl);
    NotesSheet = new TTabSheet(this);
    NotesSheet->SetName("NotesSheet");
    NotesSheet->SetCaption("Notes");
    NotesSheet->SetPageControl(PageControl);

    // Item Elements.
    ItemInfoGroup = group("ItemInfoGroup", "Item Information");
    ItemClassCombo = combo("ItemClassCombo");
    ReservesItemClassCombo = combo("ReservesItemClassCombo");
    LocationCombo = combo("LocationCombo");
    // Choosing a location also moves the shelving location, while choosing a shelving location
    // leaves the location alone. The two can therefore differ just by a later choice in
    // ShelfLocationCombo.
    LocationCombo->OnChange = [this](TObject*) { LocationChosen(); };
    ShelfLocationCombo = combo("ShelfLocationCombo");
    ShelfLocationCombo->OnChange = [this](TObject*) { UpdateShelvingUntilControls(); };
    PiecesEdit = edit("PiecesEdit");
    // Money is typed in a currency edit: it takes no letters.
    PriceEdit = new TOvelCurrencyEdit(this);
    PriceEdit->SetName("PriceEdit");
    PriceEdit->SetController(GetSharedCurrencyController());
    ItemURLEdit = edit("ItemURLEdit");
    ItemURLEdit->OnDblClick = [this](TObject*) { OpenItemURL(); };
    ItemURLEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        // Return opens the address from the keyboard, as a double click does with the mouse, and
        // the key is then marked as handled.
        if (key == vk::Return) {
            OpenItemURL();
            key = 0;
        }
    };
    CollectionCodeCombo = combo("CollectionCodeCombo");
    UntilCheckBox = check("UntilCheckBox", "At Shelving Location Until");
    UntilCheckBox->OnClick = [this](TObject*) { UpdateShelvingUntilControls(); };
    UntilPicker = new TDateTimePicker(this);
    UntilPicker->SetName("UntilPicker");
    RemoveUntilCheckBox = check("RemoveUntilCheckBox", "Remove At Shelving Location Until date");
    auto& info = ItemInfoGroup->SetFormLayout();
    info.AddRow(label("Item Class:", ItemClassCombo), ItemClassCombo);
    info.AddRow(label("Reserves Item Class:", ReservesItemClassCombo), ReservesItemClassCombo);
    info.AddRow(label("Location:", LocationCombo), LocationCombo);
    info.AddRow(label("Shelving Location:", ShelfLocationCombo), ShelfLocationCombo);
    info.AddRow(label("Number of Pieces:", PiecesEdit), PiecesEdit);
    info.AddRow(label("Price:", PriceEdit), PriceEdit);
    info.AddRow(label("Item URL:", ItemURLEdit), ItemURLEdit);
    info.AddRow(label("Collection Code:", CollectionCodeCombo), CollectionCodeCombo);
    info.AddRow(UntilCheckBox, UntilPicker);
    info.AddRow(RemoveUntilCheckBox);

    CallNumberGroup = group("CallNumberGroup", "Call Number");
    CopyEdit = edit("CopyEdit");
    CallNumberEdit = edit("CallNumberEdit");
    UnitsEdit = edit("UnitsEdit");
    SecondCallNumberEdit = edit("SecondCallNumberEdit");
    auto& call = CallNumberGroup->SetFormLayout();
    call.AddRow(label("Copy:", CopyEdit), CopyEdit);
    call.AddRow(label("Call #:", CallNumberEdit), CallNumberEdit);
    call.AddRow(label("Units:", UnitsEdit), UnitsEdit);
    call.AddRow(label("2nd Call #:", SecondCallNumberEdit), SecondCallNumberEdit);

    CircRulesGroup = group("CircRulesGroup", "Circulation Rules");
    UseMatrixRadio = new TRadioButton(this);
    UseMatrixRadio->SetName("UseMatrixRadio");
    UseMatrixRadio->SetCaption(" Use Matrix");
    UseLoanPeriodRadio = new TRadioButton(this);
    UseLoanPeriodRadio->SetName("UseLoanPeriodRadio");
    UseLoanPeriodRadio->SetCaption(" Use Loan Period:");
    LoanPeriodEdit = edit("LoanPeriodEdit");
    // The loan period can be typed just while its own radio button is the chosen one. FormCreate
    // starts with neither chosen and the field disabled.
    UseMatrixRadio->OnClick = [this](TObject*) { LoanPeriodEdit->SetEnabled(false); };
    UseLoanPeriodRadio->OnClick = [this](TObject*) { LoanPeriodEdit->SetEnabled(true); };
    AllowRequestCheckBox = check("AllowRequestCheckBox", " Allow Request:");
    // A third, grayed state is needed here: checked allows requests, unchecked forbids them, and
    // grayed leaves the item's setting alone. With two states a run could not avoid changing it.
    AllowRequestCheckBox->SetAllowGrayed(true);
    auto& rules = CircRulesGroup->SetColumnLayout();
    rules.Add(UseMatrixRadio);
    auto& loan = rules.AddRow();
    loan.Add(UseLoanPeriodRadio);
    loan.Add(LoanPeriodEdit);
    rules.Add(AllowRequestCheckBox);

    PACGroup = group("PACGroup", "");
    PACCodeCheckBox = check("PACCodeCheckBox", "Preservation and Conservation");
    PACCodeCombo = combo("PACCodeCombo");
    // The code can be picked just while the box is checked. CollectFieldValues looks at the box as
    // well, so a code picked earlier is not sent once the box has been cleared.
    PACCodeCheckBox->OnClick = [this](TObject*) { PACCodeCombo->SetEnabled(PACCodeCheckBox->GetChecked()); };
    auto& pac = PACGroup->SetFormLayout();
    pac.AddRow(PACCodeCheckBox);
    pac.AddRow(label("Code:", PACCodeCombo), PACCodeCombo);

    MaskGroup = group("MaskGroup", "");
    ApplyMaskCheckBox = check("ApplyMaskCheckBox", "Apply Masking Value:");
    MaskCheckBox = check("MaskCheckBox", "Mask");
    // Two boxes make three outcomes: no change, mask on and mask off. MaskCheckBox alone could not
    // tell "off" from "do not touch".
    ApplyMaskCheckBox->OnClick = [this](TObject*) { MaskCheckBox->SetEnabled(ApplyMaskCheckBox->GetChecked()); };
    auto& mask = MaskGroup->SetRowLayout();
    mask.Add(ApplyMaskCheckBox);
    mask.Add(MaskCheckBox);

    BarcodesGroup = group("BarcodesGroup", "Specify Item  Barcodes");
    SavedListNameLabel = label("Saved List Name:", nullptr);
    SavedListNameLabel->SetName("SavedListNameLabel");
    SavedListNameValue = label("", nullptr);
    SavedListNameValue->SetName("SavedListNameValue");
    ItemIdEdit = edit("ItemIdEdit");
    ItemIdEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return) {
            AddBarcodeFromEdit();
            key = 0;
        }
    };
    ItemBarcodeLabel = label("Item Barcode:", ItemIdEdit);
    ItemIdsListBox = new TListBox(this);
    ItemIdsListBox->SetName("ItemIdsListBox");
    ItemIdsListBox->SetMultiSelect(true);
    ItemIdsListBox->SetMinSize(160, 160);
    ItemIdsListBox->SetMouseTracking(true);
    // The hint is made anew at each mouse move, so it shows the current count, such as "25 items",
    // without the places that change the list having to update it. Mouse tracking is on so that
    // moves arrive without a button held down.
    ItemIdsListBox->OnMouseMove = [this](TObject*, TShiftState, int, int) {
        ItemIdsListBox->SetHint(std::to_string(ItemIdsListBox->GetItems().GetCount()) + Message("ItemCountLabel"));
    };
    ItemIdsLabel = label("Item Barcodes For Modification:", ItemIdsListBox);
    LoadFromFileButton = button("LoadFromFileButton", "Load From File", [this] { LoadIdsFromFileButtonClick(); });
    ClearButton = button("ClearButton", "Clear", [this] { ClearButtonClick(); });
    LoadFromListButton = button("LoadFromListButton", "Load From List", [] {
        if (OnLoadFromList) OnLoadFromList();
    });
    // ResetControls hides this button. Its handler is the one StartWithdrawal calls directly, so a
    // withdrawal does not depend on the button being shown.
    NeverVisibleButton = button("NeverVisibleButton", "NeverVisible", [this] { ProcessWithdrawalsButtonClick(); });
    auto& barcodes = BarcodesGroup->SetColumnLayout();
    auto& saved = barcodes.AddRow();
    saved.Add(SavedListNameLabel);
    saved.Add(SavedListNameValue, 1);
    barcodes.Add(ItemBarcodeLabel);
    barcodes.Add(ItemIdEdit);
    barcodes.Add(ItemIdsLabel);
    barcodes.Add(ItemIdsListBox, 1);
    auto& barcodeButtons = barcodes.AddRow();
    barcodeButtons.Add(LoadFromFileButton);
    barcodeButtons.Add(ClearButton);
    barcodeButtons.Add(LoadFromListButton);
    barcodeButtons.Add(NeverVisibleButton);

    auto& elements = ItemElementsSheet->SetGridLayout();
    elements.Add(ItemInfoGroup, 0, 0, 2, 1);
    elements.Add(CallNumberGroup, 0, 1);
    elements.Add(CircRulesGroup, 1, 1);
    elements.Add(PACGroup, 2, 0);
    elements.Add(MaskGroup, 2, 1);
    elements.Add(BarcodesGroup, 0, 2, 3, 1);

    // Statuses.
    auto* addGroup = group("AddGroup", "Add");
    AddStatusCombo = combo("AddStatusCombo");
    AddLocationCombo = combo("AddLocationCombo");
    AddStatusButton = button("AddStatusButton", "Add to Queue", [this] { QueueAddStatus(); });
    auto& add = addGroup->SetFormLayout();
    add.AddRow(label("New Status:", AddStatusCombo), AddStatusCombo);
    add.AddRow(label("New Location:", AddLocationCombo), AddLocationCombo);
    add.AddRow(AddStatusButton);
    auto* modifyGroup = group("ModifyGroup", "Modify");
    ModifyStatusCombo = combo("ModifyStatusCombo");
    ModifyLocationCombo = combo("ModifyLocationCombo");
    ModifyStatusButton = button("ModifyStatusButton", "Add To Queue", [this] { QueueModifyStatus(); });
    ModifyLatestCheckBox = check("ModifyLatestCheckBox", "Only if latest status");
    auto& modify = modifyGroup->SetFormLayout();
    modify.AddRow(label("Existing Status:", ModifyStatusCombo), ModifyStatusCombo);
    modify.AddRow(label("New Location:", ModifyLocationCombo), ModifyLocationCombo);
    modify.AddRow(ModifyLatestCheckBox);
    modify.AddRow(ModifyStatusButton);
    auto* deleteGroup = group("DeleteGroup", "Delete");
    DeleteStatusCombo = combo("DeleteStatusCombo");
    DeleteStatusButton = button("DeleteStatusButton", "Add To Queue", [this] { QueueDeleteStatus(); });
    DeleteLatestCheckBox = check("DeleteLatestCheckBox", "Only if latest status");
    auto& del = deleteGroup->SetFormLayout();
    del.AddRow(label("Existing Status:", DeleteStatusCombo), DeleteStatusCombo);
    del.AddRow(DeleteLatestCheckBox);
    del.AddRow(DeleteStatusButton);
    auto* queueGroup = group("QueueGroup", "Status Update Queue");
    QueueListBox = new TListBox(this);
    QueueListBox->SetName("QueueListBox");
    QueueListBox->SetMultiSelect(true);
    QueueListBox->SetMinSize(240, 200);
    DeleteCommandButton = button("DeleteCommandButton", "Delete", [this] { RemoveSelectedCommands(); });
    auto& queue = queueGroup->SetColumnLayout();
    queue.Add(QueueListBox, 1);
    queue.Add(DeleteCommandButton);
    auto& statuses = StatusesSheet->SetGridLayout();
    statuses.Add(addGroup, 0, 0);
    statuses.Add(modifyGroup, 1, 0);
    statuses.Add(deleteGroup, 2, 0);
    statuses.Add(queueGroup, 0, 1, 3, 1);

    // Notes.
    NotesGroup = group("NotesGroup", "");
    // The four arrays below go by the same index: 0 public, 1 staff, 2 checkout, 3 checkin.
    // CollectFieldValues copies memos and deletion boxes under that index into Notes and
    // DeleteNotes, so a change of order here changes which note of the item is written.
    static const char* const kNoteNames[4] = {"PublicNotesMemo", "StaffNotesMemo", "CheckoutAlertMemo",
                                              "CheckinAlertMemo"};
    static const char* const kNoteCaptions[4] = {"Public Notes:", "Staff Notes:", "Checkout Alert:", "Checkin Alert:"};
    static const char* const kDeleteNames[4] = {"PublicNotesDeletion", "StaffNotesDeletion", "CheckoutAlertDeletion",
                                                "CheckinAlertDeletion"};
    static const char* const kDeleteCaptions[4] = {"Public Notes", "Staff Notes", "Checkout Alert", "Checkin Alert"};
    auto& notes = NotesGroup->SetGridLayout();
    auto* deletion = group("DeletionGroup", "Deletion");
    auto& deletionBoxes = deletion->SetColumnLayout();
    for (int i = 0; i < 4; ++i) {
        NoteMemos[i] = new TMemo(this);
        NoteMemos[i]->SetName(kNoteNames[i]);
        NoteMemos[i]->SetMinSize(320, 50);
        // The index is captured by value; each memo keeps its own number after the loop has ended.
        NoteMemos[i]->OnExit = [this, i](TObject*) { NotesMemoExit(i); };
        notes.Add(label(kNoteCaptions[i], NoteMemos[i]), i, 0);
        notes.Add(NoteMemos[i], i, 1);
        NoteDeleteBoxes[i] = check(kDeleteNames[i], kDeleteCaptions[i]);
        deletionBoxes.Add(NoteDeleteBoxes[i]);
    }
    notes.Add(deletion, 0, 2, 4, 1);
    NotesSheet->SetColumnLayout().Add(NotesGroup, 1);

    // Below.
    NotifyCheckBox = check("NotifyCheckBox", "Notify (and do not update)");
    NotifyLabel = label("when last item is Unserviceable", nullptr);
    SaveButton = button("SaveButton", "&Save", [this] { SaveButtonClick(); });
    DeleteButton = button("DeleteButton", "&Delete", [this] { DeleteButtonClick(); });
    CloseButton = button("CloseButton", "&Close", [this] { Close(); });
    // As the cancel button it also answers the Escape key.
    CloseButton->SetCancel(true);
    ProgressLabel = label("", nullptr);
    ProgressLabel->SetName("ProgressLabel");

    auto& column = SetColumnLayout();
    column.Add(PageControl, 1);
    auto& bottom = column.AddRow();
    auto& notify = bottom.AddColumn();
    notify.Add(NotifyCheckBox);
    notify.Add(NotifyLabel);
    bottom.Add(ProgressLabel, 1);
    bottom.Add(SaveButton);
    bottom.Add(DeleteButton);
    bottom.Add(CloseButton);
    PageControl->SetActivePage(ItemElementsSheet);
    SetActiveControl(ItemIdEdit);
}

// Brings a new window to its starting state. ResetControls runs early because it enables a whole
// set of controls, among them the loan period and Delete; the lines after it switch some of those
// off again. Moved to the end, it would undo them.
void TBatchItemEditorForm::FormCreate()
{
    sink_ = Create<TMsgDispForm>(this);
    sink_->KeepOnClose();
    callNumberMode_ = ReadBatchCallNumberMode(Connection);
    lastServiceable_ = false;
    report_->SetConnection(Connection);
    ResetControls();
    withdrawalMode_ = false;
    NotifyCheckBox->SetChecked(ReadBatchNotifyPreset(Connection));
    SavedListNameLabel->Hide();
    SavedListNameValue->SetCaption("");
    SavedListNameValue->Hide();
    UntilPicker->SetDate(Date());
    // Comes after ResetControls, which enables the button regardless of the database.
    DeleteButton->SetEnabled(!ReadBatchCustomerDatabase(Connection));
    // The tab follows the group on it: with the notes group hidden there is nothing to show on the
    // page, so its tab is hidden too.
    NotesSheet->SetTabVisible(NotesGroup->GetVisible());
    ProgressLabel->SetCaption("");
    // Every circulation rule starts unchanged: neither loan rule chosen,
    // "Allow Request" undetermined.
    UseMatrixRadio->SetChecked(false);
    UseLoanPeriodRadio->SetChecked(false);
    LoanPeriodEdit->SetEnabled(false);
    AllowRequestCheckBox->SetState(TCheckBoxState::cbGrayed);
    PACCodeCombo->SetEnabled(false);
    MaskCheckBox->SetEnabled(false);
}

// Status names, report and combo lists belong to one connection and are renewed together. The
// check on report_ covers a call that comes before the constructor has made it.
void TBatchItemEditorForm::ConnectionChanged()
{
    names_ = ConnectionStatusNames(Connection);
    if (report_) report_->SetConnection(Connection);
    LoadLists();
}

// Reads the lists of the connection and fills the combos from them. Where a code vector is passed,
// CodeAt later turns the row into a code; where null is passed, the choice is looked up by its
// name instead, by ChosenStatus or ChosenLocation. Refilling clears what the user had chosen in
// these combos.
void TBatchItemEditorForm::LoadLists()
{
    if (!Connection) return;
    itemClasses_ = std::make_unique<TItemClasses>(Connection);
    pacCodes_ = std::make_unique<TPACCodeList>(Connection);
    collectionCodes_ = std::make_unique<TCollectionCodeList>(Connection);
    TCirculationParameters& circulation = Connection->GetCirculationParameters();

    TNamedEntries<const TItemClass*> classes;
    itemClasses_->GetAllNames(classes);
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const auto& [name, entry] : classes) entries.emplace_back(name, entry->Code);
    FillSorted(ItemClassCombo, entries, &itemClassCodes_);

    // The four location combos are filled from the same entries with the same sort, so a given row
    // means the same location in each. UpdateShelvingUntilControls and LocationChosen rely on this
    // when they compare or copy row numbers.
    std::vector<std::pair<std::string, int32_t>> locations;
    for (const TCodedName& location : circulation.GetLocationNames()) locations.emplace_back(location.Name, location.Code);
    FillSorted(LocationCombo, locations, &locationNumbers_);
    FillSorted(ShelfLocationCombo, locations, nullptr);
    FillSorted(AddLocationCombo, locations, nullptr);
    FillSorted(ModifyLocationCombo, locations, nullptr);

    entries.clear();
    // The reserve class's code is its position in the parameter list, so the entries are left
    // unsorted. The list may be null, in which case the combo stays empty.
    if (const TParameterStrings* reserve = circulation.GetItemClassNames())
        for (int i = 0; i < reserve->GetCount(); ++i) entries.emplace_back(reserve->Get(i), i);
    FillSorted(ReservesItemClassCombo, entries, &reserveClassCodes_, false);

    TNamedEntries<const TPACCode*> pac;
    pacCodes_->GetNames(pac);
    entries.clear();
    for (const auto& [name, entry] : pac) entries.emplace_back(name, entry->Code);
    FillSorted(PACCodeCombo, entries, &pacCodeNumbers_, false);

    TNamedEntries<const TCollectionCode*> collections;
    collectionCodes_->GetNames(collections);
    entries.clear();
    for (const auto& [name, entry] : collections) entries.emplace_back(name, entry->Code);
    FillSorted(CollectionCodeCombo, entries, &collectionCodeNumbers_);
    // A blank row is put on top, and a 0 at the front of the vector, so that rows and codes still
    // match. With rows "", "Art", "Law" the choice of "Law" is row 2 and reads the third code.
    // Doing one insert without the other would shift the codes by one.
    CollectionCodeCombo->GetItems().Insert(0, "");
    collectionCodeNumbers_.insert(collectionCodeNumbers_.begin(), 0);
    // The blank row is the starting choice here, where the other combos start at -1;
    // CollectFieldValues therefore asks for a row above 0.
    CollectionCodeCombo->SetItemIndex(0);

    // statuses_ keeps name and code in the order the parameters give them. The combos show sorted
    // copies, so a combo row must not be used as an index into statuses_.
    statuses_.clear();
    const std::vector<std::string> names = circulation.GetStatusNames(circulation.GetInstitution());
    for (const std::string& name : names) statuses_.emplace_back(name, circulation.GetStatusListCode(name));
    std::vector<std::pair<std::string, int32_t>> sortedStatuses = statuses_;
    FillSorted(AddStatusCombo, sortedStatuses, nullptr);
    FillSorted(ModifyStatusCombo, sortedStatuses, nullptr);
    FillSorted(DeleteStatusCombo, sortedStatuses, nullptr);
}

// Enables the controls a fresh window works with and sets those that depend on others. The
// reserves class stays disabled, and the shelving location is open as long as no reserves class is
// chosen. The enabled state of the shelving combo has to be set before
// UpdateShelvingUntilControls, which reads it.
void TBatchItemEditorForm::ResetControls()
{
    for (TControl* control : std::initializer_list<TControl*>{
             ItemClassCombo, ItemURLEdit, LocationCombo, PiecesEdit, PriceEdit, CopyEdit, CallNumberEdit,
             SecondCallNumberEdit, UnitsEdit, PACCodeCheckBox, PACGroup, CircRulesGroup, UseMatrixRadio,
             UseLoanPeriodRadio, LoanPeriodEdit, AllowRequestCheckBox, SaveButton, DeleteButton})
        control->SetEnabled(true);
    ReservesItemClassCombo->SetEnabled(false);
    ShelfLocationCombo->SetEnabled(ReservesItemClassCombo->GetItemIndex() < 0);
    UpdateShelvingUntilControls();
    NeverVisibleButton->Hide();
}

// An "until" date makes sense just when the item stands somewhere other than its location, so its
// controls show when the two rows differ. Rows can stand in for locations because both combos hold
// the same sorted list. Both at -1 count as equal and hide the controls. The picker needs the box
// checked as well.
void TBatchItemEditorForm::UpdateShelvingUntilControls()
{
    const bool differ = ShelfLocationCombo->GetItemIndex() != LocationCombo->GetItemIndex();
    UntilPicker->SetVisible(differ);
    UntilCheckBox->SetVisible(differ);
    RemoveUntilCheckBox->SetVisible(differ);
    UntilPicker->SetEnabled(differ && ShelfLocationCombo->GetEnabled() && UntilCheckBox->GetChecked());
}

void TBatchItemEditorForm::LocationChosen()
{
    // A disabled shelving combo keeps its value; the location then changes alone.
    if (!ShelfLocationCombo->GetEnabled()) return;
    ShelfLocationCombo->SetItemIndex(LocationCombo->GetItemIndex());
    // After the copy the two rows are equal, so the "until" controls are hidden here directly.
    // Their values are not cleared; CollectFieldValues passes LocationsDiffer along with them.
    UntilPicker->Hide();
    UntilCheckBox->Hide();
    RemoveUntilCheckBox->Hide();
}

void TBatchItemEditorForm::AddBarcodeFromEdit()
{
    ItemIdsListBox->GetItems().Add(ItemIdEdit->GetText());
    ItemIdEdit->SetText("");
}

void TBatchItemEditorForm::LoadIdsFromFile(const std::string& path)
{
    // The file is read before the list is cleared: if reading throws, the barcodes already in the
    // window stay. A file that is read replaces the list, it does not add to it.
    const std::vector<std::string> barcodes = ReadBatchBarcodeFile(path);
    TStrings& items = ItemIdsListBox->GetItems();
    items.Clear();
    for (const std::string& barcode : barcodes) items.Add(barcode);
}

void TBatchItemEditorForm::LoadIdsFromFileButtonClick()
{
    auto* dialog = new TOpenDialog(this);
    dialog->Filter = "Item Id Files (*.mie)|*.mie";
    dialog->DefaultExt = "mie";
    if (dialog->Execute()) {
        try {
            LoadIdsFromFile(dialog->FileName);
        } catch (const std::exception& e) {
            MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        }
    }
    delete dialog;
}

// Removes the selected barcodes and leaves the others. It goes from the last row up because a
// deletion moves the later rows: with rows 1 and 2 selected, deleting row 1 first would put the
// other one at row 1, where an upward count would miss it.
void TBatchItemEditorForm::ClearButtonClick()
{
    TStrings& items = ItemIdsListBox->GetItems();
    for (int i = items.GetCount() - 1; i >= 0; --i)
        if (ItemIdsListBox->GetSelected(i)) items.Delete(i);
}

std::vector<std::string> TBatchItemEditorForm::GetBarcodes() const { return ItemIdsListBox->GetItems().ToVector(); }

// Tells the user when the field is empty, while an address with another scheme is just logged.
// What passes both checks is handed to the shell, which picks the program for it.
void TBatchItemEditorForm::OpenItemURL()
{
    const std::string url = ItemURLEdit->GetText();
    if (url.empty()) {
        MessageDlg(Message("ItemURLNotAvailable"), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (!IsOpenableURL(url)) {
        GetLogger().Log("Item URL not opened: only http, https, ftp and mailto addresses open.\n");
        return;
    }
    ui::ShellOpen(url);
}

// Runs when the focus leaves a memo. Writing a note and deleting it exclude each other: text in
// the memo disables the deletion box and clears its check, and an emptied memo makes the box
// available again, unchecked.
void TBatchItemEditorForm::NotesMemoExit(int note)
{
    const bool empty = NoteMemos[note]->GetText().empty();
    NoteDeleteBoxes[note]->SetEnabled(empty);
    if (!empty) NoteDeleteBoxes[note]->SetChecked(false);
}

// --- Queue -----------------------------------------------------------------

int32_t TBatchItemEditorForm::ChosenStatus(const TComboBox* combo) const
{
    if (combo->GetItemIndex() < 0) return -1;
    const std::string name = combo->GetText();
    for (const auto& [statusName, code] : statuses_)
        if (statusName == name) return code;
    return -1;
}

// Asks the circulation parameters for the number of the shown name. -1 when no row is chosen or
// there is no connection.
int32_t TBatchItemEditorForm::ChosenLocation(const TComboBox* combo) const
{
    if (combo->GetItemIndex() < 0 || !Connection) return -1;
    return Connection->GetCirculationParameters().GetLocationNumber(combo->GetText());
}

// The reverse of ChosenStatus, used for the queue display; an unknown code gives an empty name.
std::string TBatchItemEditorForm::StatusNameOf(int32_t code) const
{
    for (const auto& [name, statusCode] : statuses_)
        if (statusCode == code) return name;
    return {};
}

std::string TBatchItemEditorForm::LocationNameOf(int32_t number) const
{
    // Delete commands are queued without a place, so a negative number is turned away here before
    // the parameters are asked for it.
    return Connection && number >= 0 ? Connection->GetCirculationParameters().GetLocationName(number) : std::string();
}

// The checks of the queue buttons; false when the user was told why not.
bool TBatchItemEditorForm::CanQueueCommand(int32_t status, int32_t location, const TComboBox* locationCombo)
{
    // A null locationCombo marks a command that has no location, the delete one. It skips the
    // location test and picks the shorter message.
    if (status < 0 || (locationCombo && locationCombo->GetItemIndex() < 0)) {
        MessageDlg(Message(locationCombo ? "SelectStatusAndLocation" : "SelectStatus"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // The queue is checked after the selection because admission_ needs a real status to compare
    // with the commands already waiting.
    if (!admission_.CanQueue(status, queue_, location)) {
        MessageDlg(Message("StatusAlreadyInQueue"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

// The three queue methods work alike: read the choice, check it, append a command, redraw the
// list. Nothing is done to an item here; the commands run in ApplyStatusCommands, in the order
// they were queued.
void TBatchItemEditorForm::QueueAddStatus()
{
    const int32_t status = ChosenStatus(AddStatusCombo);
    const int32_t location = ChosenLocation(AddLocationCombo);
    if (!CanQueueCommand(status, location, AddLocationCombo)) return;
    queue_.push_back(std::make_shared<TAddStatusCommand>(status, location, names_));
    RefreshQueueDisplay();
}

void TBatchItemEditorForm::QueueModifyStatus()
{
    const int32_t status = ChosenStatus(ModifyStatusCombo);
    const int32_t location = ChosenLocation(ModifyLocationCombo);
    if (!CanQueueCommand(status, location, ModifyLocationCombo)) return;
    // The command shares report_ with the form, so lines it adds go to the same report that
    // FinishRun writes.
    queue_.push_back(
        std::make_shared<TModifyStatusCommand>(status, report_, ModifyLatestCheckBox->GetChecked(), location));
    RefreshQueueDisplay();
}

void TBatchItemEditorForm::QueueDeleteStatus()
{
    const int32_t status = ChosenStatus(DeleteStatusCombo);
    if (!CanQueueCommand(status, -1, nullptr)) return;
    queue_.push_back(std::make_shared<TDeleteStatusCommand>(status, report_, DeleteLatestCheckBox->GetChecked()));
    RefreshQueueDisplay();
}

// Rebuilds the display from queue_ so that row i shows queue_[i]. RemoveSelectedCommands depends
// on this match when it erases by row number.
void TBatchItemEditorForm::RefreshQueueDisplay()
{
    TStrings& items = QueueListBox->GetItems();
    items.Clear();
    for (const IStatusCommandPtr& command : queue_)
        items.Add(BatchQueueEntryText(*command, StatusNameOf(command->GetStatusCode()),
                                      LocationNameOf(command->GetLocationCode())));
}

// Takes the selected rows out of the display and of queue_ together. Going from the bottom up
// keeps the lower row numbers valid while entries vanish.
void TBatchItemEditorForm::RemoveSelectedCommands()
{
    TStrings& items = QueueListBox->GetItems();
    int next = -1;
    for (int i = items.GetCount() - 1; i >= 0; --i) {
        if (!QueueListBox->GetSelected(i)) continue;
        // next starts at the lowest removed row on screen and drops by one for each removal. With
        // rows 2 and 4 of 0 to 5 removed it goes 4, 3, 2; next + 1 is 3, where the old row 5 now
        // sits. If the last row was removed, the min picks the new last row.
        if (next < 0) next = i;
        items.Delete(i);
        queue_.erase(queue_.begin() + i);
        --next;
    }
    if (next >= -1 && items.GetCount() > 0) {
        // The entry after the last removed one (it now sits at that row).
        const int row = std::min(next + 1, items.GetCount() - 1);
        QueueListBox->ClearSelection();
        QueueListBox->SetItemIndex(row);
        QueueListBox->SetSelected(row, true);
    }
}

// --- Runs ------------------------------------------------------------------

TBatchItemFieldValues TBatchItemEditorForm::CollectFieldValues() const
{
    TBatchItemFieldValues v;
    if (ItemClassCombo->GetItemIndex() >= 0) v.ItemClass = CodeAt(ItemClassCombo, itemClassCodes_);
    // Row 0 is the blank entry put in by LoadLists, so it counts as no choice.
    if (CollectionCodeCombo->GetItemIndex() > 0) v.CollectionCode = CodeAt(CollectionCodeCombo, collectionCodeNumbers_);
    v.URL = ItemURLEdit->GetText();
    if (LocationCombo->GetItemIndex() >= 0) v.Location = ChosenLocation(LocationCombo);
    if (ShelfLocationCombo->GetItemIndex() >= 0) v.ShelfLocation = ChosenLocation(ShelfLocationCombo);
    v.LocationsDiffer = LocationCombo->GetItemIndex() != ShelfLocationCombo->GetItemIndex();
    v.UntilChecked = UntilCheckBox->GetChecked();
    v.UntilDate = UntilPicker->GetDate();
    v.RemoveUntil = RemoveUntilCheckBox->GetChecked();
    bool piecesOk = true;
    // The flag is not looked at here, because CheckPiecesAndPrice has refused a bad number
    // already.
    v.Pieces = ReadBatchPieces(PiecesEdit->GetText(), piecesOk);
    // The edit has to take in its text before its value is read; otherwise GetValue could answer
    // with an older amount.
    PriceEdit->ReadText();
    v.Price = TDecimalAmount{PriceEdit->GetValue(), CurrencyAmountScale};
    v.Copy = CopyEdit->GetText();
    v.CallNumberMode = callNumberMode_;
    v.CallNumber = CallNumberEdit->GetText();
    v.SecondCallNumber = SecondCallNumberEdit->GetText();
    v.Units = UnitsEdit->GetText();
    if (PACCodeCheckBox->GetChecked() && PACCodeCombo->GetItemIndex() >= 0)
        v.PACCode = CodeAt(PACCodeCombo, pacCodeNumbers_);
    // Set just when one of the two radio buttons is chosen. With neither, as the window starts,
    // the field keeps its default instead of becoming false, which would mean "use the matrix".
    if (UseLoanPeriodRadio->GetChecked() || UseMatrixRadio->GetChecked())
        v.UseLoanPeriod = UseLoanPeriodRadio->GetChecked();
    v.LoanPeriod = IntegerOf(LoanPeriodEdit->GetText());
    switch (AllowRequestCheckBox->GetState()) {
    case TCheckBoxState::cbChecked: v.AllowRequest = true; break;
    case TCheckBoxState::cbUnchecked: v.AllowRequest = false; break;
    case TCheckBoxState::cbGrayed: break;
    }
    v.ApplyMask = ApplyMaskCheckBox->GetChecked();
    v.Mask = MaskCheckBox->GetChecked();
    for (size_t i = 0; i < 4; ++i) {
        v.Notes[i] = NoteMemos[i]->GetText();
        v.DeleteNotes[i] = NoteDeleteBoxes[i]->GetChecked();
    }
    return v;
}

// A checked box without a code is refused, since the run could not tell which code was wanted. The
// page is switched before the focus is set because a control on a hidden page cannot take it.
bool TBatchItemEditorForm::CheckPACCode()
{
    if (PACCodeCheckBox->GetChecked() && PACCodeCombo->GetItemIndex() < 0) {
        MessageDlg(Message("SelectPACCode"), TMsgDlgType::mtError, mbOK);
        PageControl->SetActivePage(ItemElementsSheet);
        if (PACCodeCombo->CanFocus()) PACCodeCombo->SetFocus();
        return false;
    }
    return true;
}

// Answers false after telling the user and putting the focus on the field at fault. The price is
// tested twice: first its text, so that something other than an amount is not read as one, then
// the amount itself against the range.
bool TBatchItemEditorForm::CheckPiecesAndPrice()
{
    // Values no item can hold are refused before any item is touched.
    const auto refuse = [this](const std::string& text, TEdit* edit) {
        MessageDlg(text, TMsgDlgType::mtError, mbOK);
        PageControl->SetActivePage(ItemElementsSheet);
        if (edit->CanFocus()) edit->SetFocus();
        return false;
    };
    bool piecesOk = true;
    ReadBatchPieces(PiecesEdit->GetText(), piecesOk);
    if (!piecesOk) return refuse(Message("InvalidPieces"), PiecesEdit);
    const TCurrencyFormat* format = PriceEdit->GetFormat();
    const std::string priceText = PriceEdit->GetText();
    // The currency symbol is passed along so that it may stand in the text. Without a format an
    // empty string takes its place.
    if (!IsBatchPriceText(priceText, format ? format->GetCurrencySymbol() : std::string()))
        return refuse(Message("InvalidPrice"), PriceEdit);
    PriceEdit->ReadText();
    if (!IsBatchPriceInRange(TDecimalAmount{PriceEdit->GetValue(), CurrencyAmountScale}))
        return refuse(Message("InvalidPrice"), PriceEdit);
    // The price saved shows in the layout it had before it was typed, as
    // Item Information shows it.
    if (format) PriceEdit->Redisplay();
    return true;
}

TMsgDispForm* TBatchItemEditorForm::GetMessageSink() const { return IsFormOpen(sink_) ? sink_ : nullptr; }

// The user may have closed the window of the run in the meantime, so the stored pointer is tested
// before use. A window that is released but not yet destroyed counts as gone too.
TMsgDispForm* TBatchItemEditorForm::GetRunMessages() const
{
    return IsFormOpen(runMessages_) && !runMessages_->IsReleased() ? runMessages_ : nullptr;
}

// Each run gets its own window, owned by the application and not by this form, so its messages can
// stay on screen after the editor is closed.
TMsgDispForm* TBatchItemEditorForm::NewRunMessages()
{
    runMessages_ = Create<TMsgDispForm>(&Application());
    return runMessages_;
}

void TBatchItemEditorForm::SetProgress(int done, int count)
{
    ProgressLabel->SetCaption(std::to_string(done) + " " + Message("ProgressMsgStr1") + " " + std::to_string(count) +
                              " " + Message("ProgressMsgStr2"));
    // The run keeps the user interface thread busy; handling the waiting messages lets the label
    // repaint between items. Input can come in at this point as well, which is why SaveItems
    // disables the form first.
    Application().ProcessMessages();
}

// Runs the queued commands on the item and finds out which statuses they appended, by comparing
// the pointers before and after. Statuses count from 1. With A and B before and A, B and C after,
// appended_ holds C, which ReportUnserviceable can take back.
void TBatchItemEditorForm::ApplyStatusCommands(TItemRecord& item)
{
    std::set<const void*> before;
    for (int i = 1; i <= item.GetStatusCount(); ++i) before.insert(item.GetStatus(i));
    for (const IStatusCommandPtr& command : queue_) command->Execute(item);
    appended_.clear();
    for (int i = 1; i <= item.GetStatusCount(); ++i)
        if (!before.count(item.GetStatus(i))) appended_.push_back(item.GetStatus(i));
}

void TBatchItemEditorForm::ReportUnserviceable(const std::string& action, TItemRecord& item)
{
    // A line for "DELETE" keeps code 0; for "ADD" the status chosen in the Add box is used, with
    // -1 raised to 0.
    int32_t code = 0;
    if (action == "ADD") {
        // Only what this run appended: the item's own statuses stay.
        for (const void* status : appended_)
            for (int i = item.GetStatusCount(); i >= 1; --i)
                if (item.GetStatus(i) == status) {
                    item.DeleteStatus(i);
                    break;
                }
        appended_.clear();
        code = std::max<int32_t>(0, ChosenStatus(AddStatusCombo));
    }
    // Written after the appended statuses are gone, so the last status named in the report is that
    // of the item without them.
    report_->AddLine(action, code, TUpdateStatusCommand::LastStatusText(item), item.GetBarcode(), item.GetLocation());
}

// Shown once after the run, however many items were held back; the flag is then cleared so that
// the next run starts anew.
void TBatchItemEditorForm::ShowLastServiceableNotice(const std::string& action)
{
    if (!lastServiceable_) return;
    const std::string text =
        Message(action == "DELETE" ? "UnserviceableDeleteNotification" : "UnserviceableAddNotification");
    // The report is in the user's data folder, not beside the program.
    MessageDlg(text + "\n" + report_->GetReportPath(), TMsgDlgType::mtWarning, mbOK);
    lastServiceable_ = false;
}

// Prepares the manager for one barcode. The old one is destroyed before the new one is built: a
// plain assignment would build the new manager first and have two alive for a moment. The record
// starts with its barcode alone, and the manager fetches the rest.
void TBatchItemEditorForm::NewItemManager(const std::string& barcode, const std::shared_ptr<IMessageReporter>& reporter,
                                          bool notify)
{
    auto item = MakePartial<TItemRecord>();
    item->SetBarcode(barcode);
    current_.reset();
    current_ = std::make_unique<TBatchItemRecordManager>(SearchConnectionOf(*Connection), std::move(item), reporter);
    current_->NotifyLastServiceable = notify;
}

// Ends a save or delete run. A report that cannot be written becomes one more message, so this has
// to happen before the message window is shown.
void TBatchItemEditorForm::FinishRun(IMessageReporter& reporter)
{
    current_.reset();
    // Once per run: the report holds every line since the window opened.
    try {
        report_->WriteReport();
    } catch (const std::exception& e) {
        reporter.AddMessage(e.what());
    }
    reporter.ShowIfNotEmpty();
    // A run with nothing to show leaves no hidden window behind.
    if (TMsgDispForm* messages = GetRunMessages(); messages && !messages->GetVisible()) messages->Release();
}

void TBatchItemEditorForm::SaveItems()
{
    // Enables the form again however the function is left, also when an exception passes through;
    // without it the window would stay locked.
    struct TEnableAgain {
        TBatchItemEditorForm* Form;
        ~TEnableAgain()
        {
            Form->SetEnabled(true);
            Form->QueueListBox->GetItems().Clear();
        }
    };
    // The input is checked before the form is disabled and before a message window exists, so a
    // refusal leaves nothing to tidy up.
    if (!CheckPACCode() || !CheckPiecesAndPrice()) return;
    const std::vector<std::string> barcodes = GetBarcodes();
    if (barcodes.empty()) {
        MessageDlg(Message("SpecifyItemRecords"), TMsgDlgType::mtError, mbOK);
        return;
    }
    SetEnabled(false);
    TEnableAgain enableAgain{this};
    TMsgDispForm* messages = NewRunMessages();
    const std::shared_ptr<IMessageReporter> reporter = messages->GetReporter();
    const TBatchItemFieldValues values = CollectFieldValues();
    const bool notify = NotifyCheckBox->GetEnabled() && NotifyCheckBox->GetChecked();
    int done = 0;
    // An item that fails does not stop the others: its error goes to the messages with the barcode
    // in front, and the loop goes on.
    for (const std::string& barcode : barcodes) {
        NewItemManager(barcode, reporter, notify);
        try {
            current_->OpenRecord();
            // A state other than rsOpen after OpenRecord means the item could not be reached,
            // which gets its own message. The fields are changed just when the lock was obtained
            // as well.
            if (current_->GetState() == rsOpen) {
                current_->LockRecord();
                if (current_->GetState() == rsLocked) {
                    auto* record = dynamic_cast<TItemRecord*>(current_->GetRecord());
                    // The fields are applied before the status commands, so the commands see the
                    // item with its new location and other values.
                    ApplyBatchItemFields(values, *record);
                    ApplyStatusCommands(*record);
                    current_->BatchSave();
                    // Set when the save met the last serviceable copy. The record is fetched from
                    // the manager again, since the save may have changed which object it holds.
                    if (current_->LastServiceableNotified) {
                        if (auto* kept = dynamic_cast<TItemRecord*>(current_->GetRecord()))
                            ReportUnserviceable("ADD", *kept);
                        lastServiceable_ = true;
                    }
                }
            } else {
                reporter->AddMessage(Message("ItemNotAccessiblePart1") + " " + barcode + ". " +
                                     Message("ItemNotAccessiblePart2"));
            }
        } catch (const std::exception& e) {
            reporter->AddMessage(barcode + ": " + e.what());
        }
        // A refused save or a last-copy notice leaves the lock: give it back now.
        if (current_->GetState() == rsLocked) current_->UnlockRecord();
        SetProgress(++done, static_cast<int>(barcodes.size()));
    }
    FinishRun(*reporter);
    ShowLastServiceableNotice("ADD");
}

// Answers true once the run has been made, even if single items failed; false means there were no
// barcodes or the user said no. DeleteButtonClick uses the answer to decide whether a withdrawal
// is over.
bool TBatchItemEditorForm::DeleteItems()
{
    const std::vector<std::string> barcodes = GetBarcodes();
    if (barcodes.empty()) {
        MessageDlg(Message("SpecifyItemRecords"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (MessageDlg(Message("ConfirmDelete"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return false;
    TMsgDispForm* messages = NewRunMessages();
    const std::shared_ptr<IMessageReporter> reporter = messages->GetReporter();
    const bool notify = NotifyCheckBox->GetEnabled() && NotifyCheckBox->GetChecked();
    int mark = 0;
    for (const std::string& barcode : barcodes) {
        NewItemManager(barcode, reporter, notify);
        // Set on the manager before BatchDelete so that the deletion can take it into account.
        current_->LongOverdue = WithdrawalType == "longOverdue";
        try {
            current_->BatchDelete();
            if (current_->LastServiceableNotified) {
                if (auto* kept = dynamic_cast<TItemRecord*>(current_->GetRecord())) ReportUnserviceable("DELETE", *kept);
                lastServiceable_ = true;
            }
        } catch (const std::exception& e) {
            reporter->AddMessage(e.what());
        }
        // mark is the number of messages before this item. If the count has grown, the item left
        // messages, and the barcode is put at that position to show which item they belong to.
        // With 3 messages before and 5 after, the position is 3.
        if (messages->GetMessageCount() > mark) {
            messages->SetMessage(mark, " - " + Message("ItemBarcode") + barcode);
            mark = messages->GetMessageCount();
        }
    }
    FinishRun(*reporter);
    ShowLastServiceableNotice("DELETE");
    return true;
}

void TBatchItemEditorForm::SaveButtonClick() { SaveItems(); }

void TBatchItemEditorForm::DeleteButtonClick()
{
    // The withdrawal ends just when the run took place. After a "No" in the confirmation the mode
    // and its disabled controls stay, and Delete can be pressed again.
    if (DeleteItems() && withdrawalMode_) {
        withdrawalMode_ = false;
        UpdateWithdrawalControls();
    }
}

// Enters withdrawal mode: shows the name of the saved list, replaces the barcode list and disables
// the editing controls. An empty list changes nothing. The items are not deleted here; the user
// still has to press Delete and confirm.
void TBatchItemEditorForm::ProcessWithdrawalsButtonClick()
{
    if (WithdrawalBarcodes.empty()) return;
    SavedListNameLabel->Show();
    SavedListNameValue->Show();
    SavedListNameValue->SetCaption(SavedListName);
    TStrings& items = ItemIdsListBox->GetItems();
    items.Clear();
    for (const std::string& barcode : WithdrawalBarcodes) items.Add(barcode);
    withdrawalMode_ = true;
    UpdateWithdrawalControls();
}

// Delete, Close and the barcode list are left out, so that in a withdrawal the user can look
// through the list and delete or leave, but not edit.
void TBatchItemEditorForm::SetEditingEnabled(bool enabled)
{
    for (TControl* control : std::initializer_list<TControl*>{
             ItemInfoGroup, CallNumberGroup, CircRulesGroup, PACGroup, ApplyMaskCheckBox, MaskGroup, NotifyCheckBox,
             NotifyLabel, SaveButton, StatusesSheet, ItemIdEdit, LoadFromFileButton, LoadFromListButton, ClearButton,
             NotesGroup})
        control->SetEnabled(enabled);
}

void TBatchItemEditorForm::UpdateWithdrawalControls()
{
    // The flag has to be set before the call, as the controls follow it. A disabled notify box
    // also counts as off in a run, because DeleteItems asks for both enabled and checked.
    SetEditingEnabled(!withdrawalMode_);
    NotifyCheckBox->SetChecked(false);
}

}  // namespace halvex
