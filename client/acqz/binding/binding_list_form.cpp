/*
 * Builds and runs the window for a single binding list: header labels, a tree of titles, tabs with
 * the copies of the focused title, and the commands that receive, invoice, print or save.
 * OpenBindingList finds or creates the list record, hands it to the form and calls
 * InitialiseWindow, which loads the binder and fills the trees. The trees store pointers to the
 * record's titles and copies and ask TitleText and CopyText for their cells, so the rows must be
 * reloaded when the record is replaced. Moving the focus in the title tree runs TitleClick, which
 * sets CurrentTitle, loads its copies and updates the buttons. List status drives which commands
 * are enabled, and it is worked out from the title statuses.
 */
#include "client/acqz/binding/binding_list_form.h"


#include <algorithm>
#include <any>
#include <charconv>
#include <utility>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/binding/bind_confirmation_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_list_print.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_slip.h"
#include "client/acqz/binding/binding_window_links.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/receipt_barcode_builder.h"
#include "client/organisation/locations.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kLeadDays = 1;  // a lead time counts in days





// Returns the three-way result (-1, 0, 1) that the tree's compare handler needs. Text is compared
// byte by byte, so upper and lower case sort apart.
int BlCompareText(const std::string& a, const std::string& b) { return a < b ? -1 : (b < a ? 1 : 0); }
// Compares rather than subtracts, so two far-apart 64-bit values can't overflow or lose their sign
// when narrowed to int.
int BlCompareNumber(int64_t a, int64_t b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Enter on a tree goes to the tree, not to the window's default button.
class TBindingTree : public ui::TStringTree {
public:
    using ui::TStringTree::TStringTree;
    bool WantsKey(ui::TKey key) const override { return key == ui::vk::Return || ui::TStringTree::WantsKey(key); }
};

void FillStatusChoice(ui::TComboBox& combo)
{
    // With the drop-down-list style the user can pick one of the four texts but not type another.
    combo.SetStyle(ui::TComboBoxStyle::csDropDownList);
    for (const char* text : {"Bound", "Correction Needed", "Damaged", "Missing"}) combo.GetItems().Add(text);
}

}  // namespace

// The message key is built from the number, so status 3 looks up "BindingStatus3". Anything
// outside 0 to 6 gives an empty text without a lookup.
std::string BindingStatusText(int32_t status)
{
    if (status < 0 || status > 6) return "";
    return GetNewMessage("BindingStatus" + std::to_string(status));
}

// Copies have their own set of messages: the same number can read differently for a copy than for
// a list or title, so the two functions aren't interchangeable.
std::string BindingCopyStatusText(int32_t status)
{
    if (status < 0 || status > 6) return "";
    return GetNewMessage("BindingCopyStatus" + std::to_string(status));
}

// These scope numbers are also the ones UpdateButtons tests: 0 and 2 allow participant copies to
// be received, 1 and 2 Qel copies.
std::string BindingScopeText(int32_t scope)
{
    switch (scope) {
    case 0: return "Non-Qel Participant Items Only";
    case 1: return "Qel Items Only";
    case 2: return "All Items";
    default: return "";
    }
}

// Creates the controls, wires their handlers and lays them out, but reads no list data:
// ListRecord, Mode and ListType are still unset here. Whatever depends on them belongs in
// InitialiseWindow.
TBindingListForm::TBindingListForm(ui::TComponent* owner)
    : THalvexForm(owner), BoundCopies(std::make_shared<TBoundCopyListBuilder>())
{
    SetUniqueName("BindingListForm");
    SetCaption("Binding List - QEL");
    auto* binderCaption = binding_list_ui::Label(this, "BinderCaptionLabel", "Binder:");
    BinderLabel = binding_list_ui::Label(this, "BinderLabel", "");
    auto* listIdCaption = binding_list_ui::Label(this, "ListIdCaptionLabel", "List ID:");
    ListIdLabel = binding_list_ui::Label(this, "ListIdLabel", "");
    auto* statusCaption = binding_list_ui::Label(this, "StatusCaptionLabel", "Status:");
    StatusLabel = binding_list_ui::Label(this, "StatusLabel", "");
    auto* scopeCaption = binding_list_ui::Label(this, "ScopeCaptionLabel", "Scope:");
    ScopeLabel = binding_list_ui::Label(this, "ScopeLabel", "");
    auto* currencyCaption = binding_list_ui::Label(this, "CurrencyCaptionLabel", "Currency:");
    CurrencyLabel = binding_list_ui::Label(this, "CurrencyLabel", "");
    auto* sendCaption = binding_list_ui::Label(this, "SendDateLabel", "Send Date:");
    SendDatePicker = new ui::TDateTimePicker(this);
    SendDatePicker->SetName("SendDatePicker");
    SendDatePicker->SetKind(ui::TDateTimeKind::dtkDate);
    // The send date is for display; the code sets it from the list record or from the current
    // time, while the due date stays open to the user.
    SendDatePicker->SetEnabled(false);
    auto* dueCaption = binding_list_ui::Label(this, "DueDateLabel", "Due Date:");
    DueDatePicker = new ui::TDateTimePicker(this);
    DueDatePicker->SetName("DueDatePicker");
    DueDatePicker->SetKind(ui::TDateTimeKind::dtkDate);
    dueCaption->SetFocusControl(DueDatePicker);

    auto* titleGroup = new ui::TGroupBox(this);
    titleGroup->SetName("TitleGroupBox");
    titleGroup->SetCaption("Titles");
    TitleTree = new TBindingTree(this);
    TitleTree->SetName("TitleTree");
    // The order of these columns is a contract: TitleText, the compare handler and the header
    // click address them by index, from 0 for the line number to 8 for the remarks. Inserting a
    // column means renumbering there too.
    const std::pair<const char*, int> titleColumns[] = {
        {"Line", 40},      {"Order - Line No.", 120},   {"Title", 190},           {"Qel Copies", 80}, {"Qel Type", 100},
        {"Participant Copies", 100}, {"Participant Type", 100}, {"Binding Status", 120}, {"Remarks", 120}};
    for (const auto& [caption, width] : titleColumns) TitleTree->AddColumn(caption, width);
    TitleTree->SetMultiSelect(true);
    TitleTree->SetRowSelect(true);
    TitleTree->SetMinSize(700, 160);
    // Cells are fetched on demand, so a changed title shows up after a repaint without touching
    // the row. The node's index supplies the line number, which therefore follows the present sort
    // order.
    TitleTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = TitleText(binding_list_ui::TitleOfNode(node), column, node ? node->Index() : 0);
    };
    TitleTree->OnCompareNodes = [this](ui::TObject*, ui::TVirtualNode* a, ui::TVirtualNode* b, int column) {
        TQelBindingTitleRecord* ta = binding_list_ui::TitleOfNode(a);
        TQelBindingTitleRecord* tb = binding_list_ui::TitleOfNode(b);
        if (!ta || !tb) return 0;
        // The two copy counts compare as numbers, because as text "10" would sort before "9".
        // Column 0 is a row position and not title data, so it leaves the order alone; the other
        // columns compare by the text shown.
        switch (column) {
        case 3: return BlCompareNumber(ta->GetQelCopies(), tb->GetQelCopies());
        case 5: return BlCompareNumber(ta->GetParticipantCopies(), tb->GetParticipantCopies());
        case 0: return 0;
        default: return BlCompareText(TitleText(ta, column, 0), TitleText(tb, column, 0));
        }
    };
    TitleTree->OnHeaderClick = [this](ui::TObject*, int column) {
        if (column == 0) return;
        // A click on another column starts ascending; repeated clicks on the same one alternate.
        // Clicking column 2 three times gives ascending, descending, ascending. The sort column
        // must be read before SortTree is called for the new one.
        descending_ = column == TitleTree->GetSortColumn() && !descending_;
        TitleTree->SortTree(column, descending_ ? ui::TSortDirection::sdDescending : ui::TSortDirection::sdAscending);
    };
    TitleTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { TitleClick(); };
    RemoveButton = acq_controls::Button(this, "RemoveButton", "Remove", [this] { RemoveButtonClick(); });
    InsertButton = acq_controls::Button(this, "InsertButton", "Insert", [this] { InsertButtonClick(); });
    // The argument uses the scope numbers: 2 receives both kinds of copies, 1 the Qel copies and 0
    // the participant copies, as the two buttons below show.
    ReceiveAllButton = acq_controls::Button(this, "ReceiveAllButton", "Receive All", [this] { ReceiveCopies(2); });
    EditCopiesButton = acq_controls::Button(this, "EditCopiesButton", "Edit Copies",
                                            [this] { EditCopiesButtonClick(); });
    ReceiveQelButton = acq_controls::Button(this, "ReceiveQelButton", "Receive Qel", [this] { ReceiveCopies(1); });
    ReceiveParticipantButton =
        acq_controls::Button(this, "ReceiveParticipantButton", "Receive Participant", [this] { ReceiveCopies(0); });
    PrintReceiptsCheckBox = new ui::TCheckBox(this);
    PrintReceiptsCheckBox->SetName("PrintReceiptsCheckBox");
    PrintReceiptsCheckBox->SetCaption("Print receipts on save");
    PrintReceiptsCheckBox->OnClick = [this](ui::TObject*) { ReceiptsCheckClick(); };

    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel", [this] { Close(); });
    CancelButton->SetCancel(true);
    PrintListButton = acq_controls::Button(this, "PrintListButton", "Print List", [this] { PrintListButtonClick(); });
    InvoiceButton = acq_controls::Button(this, "InvoiceButton", "Invoice", [this] { InvoiceButtonClick(); });
    PrintSlipButton = acq_controls::Button(this, "PrintSlipButton", "Print Slip", [this] { PrintSlipButtonClick(); });
    PrintReceiptsButton = acq_controls::Button(this, "PrintReceiptsButton", "Print Receipts",
                                               [this] { PrintReceiptsButtonClick(); });
    auto* saveGroup = new ui::TGroupBox(this);
    saveGroup->SetName("SaveGroupBox");
    saveGroup->SetCaption("");
    RepeatCheckBox = new ui::TCheckBox(this);
    RepeatCheckBox->SetName("RepeatCheckBox");
    RepeatCheckBox->SetCaption("Repeat");
    RepeatCheckBox->OnClick = [this](ui::TObject*) { ReceiptsCheckClick(); };
    HoldButton = acq_controls::Button(this, "HoldButton", "Hold For Pickup", [this] { HoldButtonClick(); });
    BindButton = acq_controls::Button(this, "BindButton", "Bind", [this] { BindButtonClick(); });
    SaveButton = acq_controls::Button(this, "SaveButton", "Save", [this] { SaveButtonClick(); });

    Tabs = new ui::TPageControl(this);
    Tabs->SetName("Tabs");
    // A tab change updates the buttons and loads the copies again, so the page coming into view
    // shows the copies of the current title.
    Tabs->OnChange = [this](ui::TObject*) {
        UpdateButtons();
        LoadCopies();
    };
    const auto sheet = [this](const char* name, const char* caption) {
        auto* made = new ui::TTabSheet(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetPageControl(Tabs);
        return made;
    };
    LineInfoTab = sheet("LineInfoTab", "Line Information");
    BuildLineInfoTab();
    SerialCopyTab = sheet("SerialCopyTab", "Copy Information");
    MonographCopyTab = sheet("MonographCopyTab", "Copy Information");
    BarcodesTab = sheet("BarcodesTab", "Barcodes");

    // Makes a copy tree with the settings both list types share. What differs, namely the columns
    // and the text lookup, is given per tree, and moving the focus in either one goes to
    // CopyClick.
    const auto copyTree = [this](const char* name, std::vector<std::pair<const char*, int>> columns) {
        auto* tree = new TBindingTree(this);
        tree->SetName(name);
        for (const auto& [caption, width] : columns) tree->AddColumn(caption, width);
        tree->SetMultiSelect(true);
        tree->SetRowSelect(true);
        tree->SetMinSize(600, 120);
        tree->OnGetText = [this, tree](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
            // The serial tab has no volume column.
            const int shown = tree == SerialCopyTree ? (column == 0 ? 0 : column + 1) : column;
            text = CopyText(binding_list_ui::CopyOfNode(node), shown);
        };
        tree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { CopyClick(); };
        return tree;
    };
    // Shown columns: 0 participant, 1 volume, 2 copy, 3 issues, 4 note
    // sheets, 5 their cost, 6 status, 7 correction charge.
    MonographCopyTree = copyTree("MonographCopyTree", {{"Participant", 220}, {"Volume", 70}, {"Copy", 70},
                                                       {"Status", 200}, {"Correction Charge", 120}});
    SerialCopyTree = copyTree("SerialCopyTree", {{"Participant", 120}, {"Copy", 60}, {"Issues", 150},
                                                 {"No. Note Sheets", 100}, {"Cost Note Sheets", 100},
                                                 {"Status", 100}, {"Correction Charge", 100}});
    // Monograph rows show 0, 1, 2, 6, 7.
    MonographCopyTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        // Translates a tree column to the CopyText column: the fourth one here, index 3, maps to
        // 6, the copy status. The bound of 5 must match the array's length.
        static constexpr int kShown[] = {0, 1, 2, 6, 7};
        text = column >= 0 && column < 5 ? CopyText(binding_list_ui::CopyOfNode(node), kShown[column]) : std::string();
    };
    SerialCopyTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        // Leaves out 1, the volume, so tree column 2 becomes CopyText column 3, the issues. The
        // edit handlers below use the tree's own index, hence their column 2.
        static constexpr int kShown[] = {0, 2, 3, 4, 5, 6, 7};
        text = column >= 0 && column < 7 ? CopyText(binding_list_ui::CopyOfNode(node), kShown[column]) : std::string();
    };
    // Only the issues of a copy still at status 1 can be edited.
    SerialCopyTree->OnEditing = [](ui::TObject*, ui::TVirtualNode* node, int column, bool& allowed) {
        const TQelBoundCopyRecord* copy = binding_list_ui::CopyOfNode(node);
        allowed = column == 2 && copy && copy->GetCopyStatus() == 1;
    };
    // Tests column and status again before storing, so the rule of the editing handler also holds
    // at the moment of the change. An empty text is dropped and the copy keeps its previous
    // issues.
    SerialCopyTree->OnNewText = [](ui::TObject*, ui::TVirtualNode* node, int column, const std::string& text) {
        TQelBoundCopyRecord* copy = binding_list_ui::CopyOfNode(node);
        if (column == 2 && copy && copy->GetCopyStatus() == 1 && !text.empty()) copy->SetIssues(text);
    };
    // The amount starts at zero; the currency code follows in InitialiseWindow, once the list
    // record is known.
    const auto chargeEdit = [this](const char* name) {
        auto* edit = new TOvelCurrencyEdit(this);
        edit->SetName(name);
        edit->SetController(&AccountCurrencyController(ownCurrencies_));
        edit->SetPrecision(10);
        edit->SetValue(0);
        return edit;
    };
    const auto statusCombo = [this](const char* name) {
        auto* combo = new ui::TComboBox(this);
        combo->SetName(name);
        FillStatusChoice(*combo);
        return combo;
    };
    SerialChargeEdit = chargeEdit("SerialChargeEdit");
    MonographChargeEdit = chargeEdit("MonographChargeEdit");
    SerialStatusCombo = statusCombo("SerialStatusCombo");
    MonographStatusCombo = statusCombo("MonographStatusCombo");
    SerialApplyButton = acq_controls::Button(this, "SerialApplyButton", "Apply to Selected",
                                             [this] { ApplyCopyStatus(); });
    MonographApplyButton = acq_controls::Button(this, "MonographApplyButton", "Apply to Selected",
                                                [this] { ApplyCopyStatus(); });
    AddNoteButton = acq_controls::Button(this, "AddNoteButton", "Add/Edit Note", [this] { AddNoteButtonClick(); });
    // Lays out one copy page, with the tree taking the spare height above a row of inputs. A null
    // note button is left out, as on the monograph page. The prefix keeps the label names of the
    // two pages distinct.
    const auto copyPage = [this](ui::TTabSheet* page, ui::TStringTree* tree, TOvelCurrencyEdit* charge,
                                 ui::TComboBox* status,
                                 ui::TButton* apply, ui::TButton* note, const char* prefix) {
        auto& column = page->SetColumnLayout();
        column.Add(tree, 1);
        auto& row = column.AddRow();
        auto* chargeLabel = binding_list_ui::Label(this, (std::string(prefix) + "ChargeLabel").c_str(), "Correction Charge:");
        chargeLabel->SetFocusControl(charge);
        row.Add(chargeLabel);
        row.Add(charge);
        auto* statusLabel = binding_list_ui::Label(this, (std::string(prefix) + "StatusLabel").c_str(), "Status");
        statusLabel->SetFocusControl(status);
        row.Add(statusLabel);
        row.Add(status);
        if (note) row.Add(note);
        row.Add(apply);
    };
    copyPage(SerialCopyTab, SerialCopyTree, SerialChargeEdit, SerialStatusCombo, SerialApplyButton, AddNoteButton,
             "Serial");
    copyPage(MonographCopyTab, MonographCopyTree, MonographChargeEdit, MonographStatusCombo, MonographApplyButton,
             nullptr, "Monograph");

    const auto barcodeEdit = [this](const char* name) {
        auto* edit = new ui::TEdit(this);
        edit->SetName(name);
        edit->SetMaxLength(50);
        return edit;
    };
    auto* rangeGroup = new ui::TGroupBox(this);
    rangeGroup->SetName("BarcodeRangeGroupBox");
    rangeGroup->SetCaption("Specify Barcode Range");
    BeginBarcodeEdit = barcodeEdit("BeginBarcodeEdit");
    EndBarcodeEdit = barcodeEdit("EndBarcodeEdit");
    AddRangeButton = acq_controls::Button(this, "AddRangeButton", "Add", [this] { AddBarcodeRangeClick(); });
    auto* listGroup = new ui::TGroupBox(this);
    listGroup->SetName("BarcodeListGroupBox");
    listGroup->SetCaption("Barcode List");
    BarcodeListBox = new ui::TListBox(this);
    BarcodeListBox->SetName("BarcodeListBox");
    BarcodeListBox->SetMinSize(200, 90);
    RemoveBarcodeButton = acq_controls::Button(this, "RemoveBarcodeButton", "Remove", [this] { RemoveBarcodeClick(); });
    BarcodeEdit = barcodeEdit("BarcodeEdit");
    AddBarcodeButton = acq_controls::Button(this, "AddBarcodeButton", "Add", [this] { AddBarcodeClick(); });
    {
        auto& range = rangeGroup->SetColumnLayout();
        auto* beginLabel = binding_list_ui::Label(this, "BeginBarcodeLabel", "Beginning Barcode:");
        beginLabel->SetFocusControl(BeginBarcodeEdit);
        auto* endLabel = binding_list_ui::Label(this, "EndBarcodeLabel", "Ending Barcode:");
        endLabel->SetFocusControl(EndBarcodeEdit);
        auto& first = range.AddRow();
        first.Add(beginLabel);
        first.Add(BeginBarcodeEdit, 1);
        auto& second = range.AddRow();
        second.Add(endLabel);
        second.Add(EndBarcodeEdit, 1);
        range.Add(AddRangeButton);
        auto& list = listGroup->SetColumnLayout();
        list.Add(BarcodeListBox, 1);
        list.Add(RemoveBarcodeButton);
        auto* barcodeLabel = binding_list_ui::Label(this, "BarcodeLabel", "Barcode:");
        barcodeLabel->SetFocusControl(BarcodeEdit);
        auto& single = list.AddRow();
        single.Add(barcodeLabel);
        single.Add(BarcodeEdit, 1);
        single.Add(AddBarcodeButton);
        auto& page = BarcodesTab->SetRowLayout();
        page.Add(rangeGroup, 1);
        page.Add(listGroup, 1);
    }

    auto& column = SetColumnLayout();
    auto& header = column.AddRow();
    for (auto [caption, value] : {std::pair<ui::TControl*, ui::TControl*>{binderCaption, BinderLabel},
                                  {listIdCaption, ListIdLabel},
                                  {statusCaption, StatusLabel},
                                  {scopeCaption, ScopeLabel},
                                  {currencyCaption, CurrencyLabel}}) {
        header.Add(caption);
        header.Add(value, 1);
    }
    auto& dates = column.AddRow();
    dates.Add(sendCaption);
    dates.Add(SendDatePicker);
    dates.Add(dueCaption);
    dates.Add(DueDatePicker);
    dates.AddStretch();
    {
        auto& group = titleGroup->SetColumnLayout();
        group.Add(TitleTree, 1);
        auto& buttons = group.AddRow();
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{
                 RemoveButton, InsertButton, ReceiveAllButton, EditCopiesButton, ReceiveQelButton,
                 ReceiveParticipantButton, PrintReceiptsCheckBox})
            buttons.Add(control);
    }
    column.Add(titleGroup, 1);
    column.Add(Tabs, 1);
    auto& commands = column.AddRow();
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{CancelButton, PrintListButton, InvoiceButton,
                                                                      PrintSlipButton, PrintReceiptsButton})
        commands.Add(control);
    commands.AddStretch();
    {
        auto& save = saveGroup->SetRowLayout();
        save.Add(RepeatCheckBox);
        save.Add(HoldButton);
        save.Add(BindButton);
        save.Add(SaveButton);
    }
    commands.Add(saveGroup);
    SetMinSize(900, 640);
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        // An opened list left without a saving command gives its lock back.
        if (Mode == kBindingListUpdateMode && !Saved && ListRecord) {
            // Closing is set before SaveList is called, so the flag already stands while the save
            // runs. A list opened in another mode, or one already saved, skips this step.
            Closing = true;
            SaveList();
        }
        // With caFree the form is destroyed after it closes, so the pointer returned by
        // OpenBindingList must not be used past that point.
        action = ui::TCloseAction::caFree;
    };
}

TBindingListForm::~TBindingListForm() = default;

// Opens the window on an existing list in update mode, or on a fresh record otherwise. Returns
// nullptr, without creating a form, when there is no connection or the list to update isn't found.
// In update mode the scope comes from the record found, but list type and binder are still taken
// from the arguments, so the caller must pass the ones that belong to the list.
TBindingListForm* TBindingListForm::OpenBindingList(TConnection* connection, int32_t listType, int32_t scope,
                                                    const std::string& listId, int mode, int32_t binderId)
{
    if (!connection) return nullptr;
    TPartialPtr<TQelBindingListRecord> record;
    if (mode == kBindingListUpdateMode) {
        TBindingListFilterManager filter(connection);
        filter.SetSortListId(true);
        filter.SetListId(listId);
        if (!filter.Search()) return nullptr;
        // The search may bring back several lists; this picks the one whose id matches exactly.
        // For a search on "B12" a hit with the id "b12" is passed over.
        TQelBindingListRecord* found = filter.FindByListId(listId);
        if (!found) return nullptr;
        // The filter is local to this block and its results end with it, so the record has to be
        // taken out before the block closes.
        record = filter.TakeResult(found);
        scope = record->GetScope();
    } else {
        record = MakePartial<TQelBindingListRecord>();
        record->SetListId(listId);
        record->SetListType(listType);
        record->SetBinderId(binderId);
        record->SetScope(scope);
        // A new list starts at status 0, the state in which UpdateButtons and UpdateActions allow
        // titles to be edited and the list to be held.
        record->SetStatus(0);
    }
    record->SetConnection(connection);
    auto* form = new TBindingListForm(&ui::Application());
    form->SetConnection(connection);
    form->ListType = listType;
    form->Mode = mode;
    form->ListId = listId;
    form->BinderId = binderId;
    form->Scope = scope;
    form->ListRecord = std::move(record);
    // Must come last: it reads the connection, list type, mode, id, binder, scope and record set
    // above, and shows the window.
    form->InitialiseWindow();
    return form;
}

// Puts a replacement record into the window that is already open and brings it to the front. When
// no such window is open, or the record is null, nothing changes; the record was passed by value,
// so it isn't handed back.
void TBindingListForm::ShowUpdated(TPartialPtr<TQelBindingListRecord> record)
{
    auto* form = dynamic_cast<TBindingListForm*>(FindOpenWindow("TBindingListForm"));
    if (!form || !record) return;
    form->Show();
    form->BringToFront();
    // CurrentTitle points at a title of the record about to be replaced, so it is cleared first.
    // The tree rows hold such pointers too, until RefreshAfterUpdate reloads them.
    form->CurrentTitle = nullptr;
    form->ListRecord = std::move(record);
    form->RefreshAfterUpdate();
}

// Fills the window once OpenBindingList has set the form's fields. It first does what both modes
// share, then either shows the stored list or prepares a new one, and finally sets status, buttons
// and currency from the resulting record.
void TBindingListForm::InitialiseWindow()
{
    const bool serial = ListType == 1;
    SerialCopyTab->SetTabVisible(serial);
    MonographCopyTab->SetTabVisible(!serial);
    SetCaption(std::string("Binding List - QEL") + " - " + (serial ? "Serial" : "Monograph / Multi-Volume"));
    ScopeLabel->SetCaption(BindingScopeText(Scope));
    ListIdLabel->SetCaption(ListId);
    // The calculator has to exist before LoadBinder runs, since that method passes it the vendor.
    CostCalculator = TQelBindingCostCalculatorFactory::GetCalculator();
    // The choices must be filled before any title is shown, because TitleClick selects entries in
    // them by id.
    FillLineInfoControls();
    // The result isn't checked: if the binder can't be loaded, LoadBinder has already told the
    // user and the window opens with the defaults below.
    LoadBinder();
    Locations = std::make_unique<TLocationList>(GetConnection(), -1);
    // Without the binder's record: no name, due today, the list's currency.
    const TDateTime now = Now();
    const int32_t lead = Binder ? Binder->GetOrderLeadTime() : 0;
    BinderLabel->SetCaption(Binder ? Binder->GetName() : std::string());
    // Dates count in days, so a lead time of 14 puts the due date two weeks from now, at the
    // present time of day.
    DueDatePicker->SetDateTime(now + lead * kLeadDays);
    std::string currency = Binder ? Binder->GetInvoiceCurrency() : std::string();
    // The binder's invoice currency goes first; the list's own is used when the binder is missing
    // or names none.
    if (currency.empty()) currency = ListRecord->GetCurrency();
    CurrencyLabel->SetCaption(currency);
    Tabs->SetActivePage(serial ? SerialCopyTab : MonographCopyTab);
    Show();
    if (Mode == kBindingListUpdateMode) {
        EnableListControls(true);
        ReloadTitles();
        // Needs the rows just loaded, because the status is derived by walking the title tree.
        // Done before ShowStatus and UpdateButtons, which read it from the record.
        ListRecord->SetStatus(ListStatusFromTitles(ListRecord->GetStatus()));
        // A date of 0 means not set. The picker then shows the current time, but the record's sent
        // date isn't touched.
        SendDatePicker->SetDateTime(ListRecord->GetSentDate() != 0 ? ListRecord->GetSentDate() : now);
        // With no due date on the record, the picker keeps the date worked out from the lead time
        // above.
        if (ListRecord->GetDueDate() != 0) DueDatePicker->SetDateTime(ListRecord->GetDueDate());
        if (TitleTree->GetFirst()) {
            TitleTree->SetFocusedNode(TitleTree->GetFirst());
            TitleTree->SetSelected(TitleTree->GetFirst(), true);
        }
        TitleTree->SetFocus();
    } else {
        // Turns the list commands off and Insert on, as a new list has no titles to work with.
        EnableListControls(false);
        if (!currency.empty()) ListRecord->SetCurrency(currency);
        ListRecord->SetSentDate(now);
        // Uses the same sum as the due date picker above, so record and window start out with the
        // same date.
        ListRecord->SetDueDate(now + lead * kLeadDays);
        SendDatePicker->SetDateTime(now);
        InsertButton->SetFocus();
    }
    ShowStatus();
    UpdateButtons();
    // Runs last because a new list may have received its currency just above; taken earlier, the
    // charge fields could miss it.
    for (TOvelCurrencyEdit* edit : {SerialChargeEdit, MonographChargeEdit}) edit->SetCurrencyCode(ListRecord->GetCurrency());
}

// Looks up the vendor record by its local number, BinderId. Each failure shows a message and
// returns false with Binder left null, which the callers' null tests rely on.
bool TBindingListForm::LoadBinder()
{
    // Cleared first, so a failed lookup can't leave an earlier binder in place.
    Binder.reset();
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kVendorDatabase, 1,
                                                            kUseLocalNumber, std::to_string(BinderId));
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        if (search->GetResultCount() < 1) {
            binding_list_ui::Error(GetUnitMessage("AcqParam", "vendorRecord"));
            return false;
        }
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // The cast is made while the record pointer still owns the object, so a record of another
        // type is freed on the early return.
        auto* vendor = dynamic_cast<TVendorRecord*>(record.get());
        if (!vendor) {
            binding_list_ui::Error(GetNewMessage("IncorrectVendorFormat"));
            return false;
        }
        // Ownership moves from the general record pointer to Binder. Nothing that could throw
        // stands between the release and the reset, so the vendor can't leak.
        record.release();
        Binder.reset(vendor);
    } catch (const std::exception&) {
        binding_list_ui::Error(GetUnitMessage("AcqParam", "vendorRecord"));
        return false;
    }
    // Binder keeps ownership and the calculator gets a plain pointer. The step is reached only
    // when a vendor was loaded.
    if (CostCalculator) CostCalculator->SetVendor(Binder.get());
    return true;
}

// The coarse switch between a list with titles (on) and a new, empty one (off). Status isn't
// considered here, so callers narrow the result afterwards through UpdateButtons or, in
// RefreshAfterUpdate, button by button.
void TBindingListForm::EnableListControls(bool on)
{
    // Remembered for UpdateActions, which keeps Hold off while the list controls are off, even
    // though a new list has status 0.
    listControls_ = on;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             Tabs, PrintReceiptsButton, PrintListButton, HoldButton, SaveButton, PrintReceiptsCheckBox,
             ReceiveAllButton, ReceiveQelButton, ReceiveParticipantButton, EditCopiesButton, TitleTree, RemoveButton})
        control->SetEnabled(on);
    PrintSlipButton->SetEnabled(on && ListType == 1);
    // Insert runs opposite to the rest: it is how a new list gets its first titles. For an
    // existing list the status decides later.
    InsertButton->SetEnabled(!on);
    AddNoteButton->SetEnabled(!on);
    UpdateActions();
}

// Sets the commands from list status, scope and current title. The list commands are handled only
// in update mode; otherwise they stay as EnableListControls or RefreshAfterUpdate left them.
// UpdateActions comes last and has the final say on Hold, Invoice and Bind.
void TBindingListForm::UpdateButtons()
{
    const int32_t status = ListRecord ? ListRecord->GetStatus() : 0;
    if (Mode == kBindingListUpdateMode) {
        PrintSlipButton->SetEnabled(ListType == 1);
        PrintReceiptsButton->SetEnabled(status > 2);
        PrintListButton->SetEnabled(true);
        HoldButton->SetEnabled(status == 0);
        // Copies can be received at status 2, and at 3 when some are already in. At status 3 with
        // scope 0, Receive Participant and Receive All are enabled and Receive Qel is not.
        const bool receiving = status == 2 || status == 3;
        ReceiveParticipantButton->SetEnabled((Scope == 0 || Scope == 2) && receiving);
        ReceiveQelButton->SetEnabled((Scope == 1 || Scope == 2) && receiving);
        ReceiveAllButton->SetEnabled(receiving);
        EditCopiesButton->SetEnabled(status == 0);
        InsertButton->SetEnabled(status == 0);
        RemoveButton->SetEnabled(status == 0);
        PrintReceiptsCheckBox->SetEnabled(true);
        SerialApplyButton->SetEnabled(false);
        MonographApplyButton->SetEnabled(false);
    }
    AddNoteButton->SetEnabled(false);
    if (CurrentTitle) {
        const int32_t titleStatus = CurrentTitle->GetStatus();
        // Barcodes are offered once a title has bound copies: TitleStatusFromCopies gives 3 when
        // some are bound and 4 when all are.
        if (titleStatus == 3 || titleStatus == 4) ShowControlIfPermitted(BarcodesTab);
        else HideControl(BarcodesTab);
        BarcodesTab->SetTabVisible(titleStatus == 3 || titleStatus == 4);
    }
    UpdateActions();
}

// Sets the three commands that follow the list status alone or with listControls_: Hold up to
// status 0, Bind at 1, Invoice at 3 or 4. Without a record the status counts as -1, and the record
// test in each line then disables all three.
void TBindingListForm::UpdateActions()
{
    const int32_t status = ListRecord ? ListRecord->GetStatus() : -1;
    InvoiceButton->SetEnabled(ListRecord && (status == 3 || status == 4));
    // A new list holds nothing to hold yet: Insert is its only command.
    HoldButton->SetEnabled(ListRecord && listControls_ && status <= 0);
    BindButton->SetEnabled(ListRecord && status == 1);
}

void TBindingListForm::ShowStatus()
{
    StatusLabel->SetCaption(ListRecord ? BindingStatusText(ListRecord->GetStatus()) : std::string());
    UpdateActions();
}

// Derives the list status from the rows of the title tree, taking the furthest title but counting
// a bound one (4) as 3 until all are bound. Titles at 4 and 2 give 3; titles at 4 and 4 give 4; an
// empty tree gives 0. A status above 4 is returned unchanged, so later stages aren't pulled back.
int32_t TBindingListForm::ListStatusFromTitles(int32_t status)
{
    if (status > 4) return status;
    int32_t result = 0;
    int count = 0;
    bool allBound = true;
    for (ui::TVirtualNode* node = TitleTree->GetFirst(); node; node = TitleTree->GetNext(node)) {
        TQelBindingTitleRecord* title = binding_list_ui::TitleOfNode(node);
        if (!title) continue;
        ++count;
        const int32_t titleStatus = title->GetStatus();
        if (titleStatus != 4) allBound = false;
        result = std::max(result, titleStatus == 4 ? 3 : titleStatus);
    }
    // The count test matters for an empty tree: allBound is still true there, and without the test
    // a list with no titles would read as fully bound.
    if (count > 0 && allBound) result = 4;
    // The status column is fetched on demand, so a repaint is enough to show title statuses that
    // changed.
    TitleTree->Refresh();
    return result;
}

// Works on the rows in the copy tree, so the copies of the title in question must be loaded there.
// Copies at 4, 4 and 1 give 3, partly bound; all at 4 give 4.
int32_t TBindingListForm::TitleStatusFromCopies()
{
    ui::TStringTree* tree = CopyTree();
    int count = 0, bound = 0;
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
        if (TQelBoundCopyRecord* copy = binding_list_ui::CopyOfNode(node)) {
            ++count;
            if (copy->GetCopyStatus() == 4) ++bound;
        }
    if (bound == 0) return 2;
    return bound == count ? 4 : 3;
}

// List type 1 is the serial one; any other value uses the monograph tree, matching the tab choice
// in InitialiseWindow.
ui::TStringTree* TBindingListForm::CopyTree() const { return ListType == 1 ? SerialCopyTree : MonographCopyTree; }

// Gives the text of a title cell, and also the sort key for the text columns. The row matters only
// to column 0, which shows it counted from 1; a null title or unknown column gives an empty text.
std::string TBindingListForm::TitleText(TQelBindingTitleRecord* title, int column, int row) const
{
    if (!title) return "";
    std::string name;
    switch (column) {
    case 0: return std::to_string(row + 1);
    case 1: return title->GetOrderLines();
    case 2: return title->GetTitle();
    case 3: return std::to_string(title->GetQelCopies());
    case 4: TQelBindingTypeManager(GetConnection()).GetName(title->GetQelBindingType(), name); return name;
    case 5: return std::to_string(title->GetParticipantCopies());
    case 6:
        TQelBindingTypeManager(GetConnection()).GetName(title->GetParticipantBindingType(), name);
        return name;
    case 7: return BindingStatusText(title->GetStatus());
    case 8: return title->GetRemarks();
    default: return "";
    }
}

// Takes the shared column numbers 0 to 7, not a tree's own; the two copy trees translate theirs
// first. A null copy or unknown column gives an empty text.
std::string TBindingListForm::CopyText(TQelBoundCopyRecord* copy, int column) const
{
    if (!copy) return "";
    // Formats an amount with two decimals and its currency code, such as "12.50 USD". The fallback
    // code serves when there is no amount view; if the code is empty, the trailing space is left
    // out as well.
    const auto money = [](TQelAmountView* view, const TDecimalAmount& value, const std::string& fallback) {
        const std::string code = view ? view->GetCurrencyCode() : fallback;
        return value.Rescaled(2).ToString() + (code.empty() ? "" : " " + code);
    };
    switch (column) {
    case 0: {
        // Both a location list that isn't there yet and an id it doesn't know give an empty name.
        const TLocationItem* location = Locations ? Locations->FindLocation(copy->GetLocation()) : nullptr;
        return location ? location->Name : std::string();
    }
    case 1: return copy->GetVolume();
    case 2: return std::to_string(copy->GetCopyNumber());
    case 3: return copy->GetIssues();
    case 4: {
        int sheets = 0;
        // Counting walks the iterator to its end, so the cost column asks for a fresh one and
        // counts again.
        for (auto notes = copy->GetNoteSheets(); !notes->IsDone(); notes->Next()) ++sheets;
        return std::to_string(sheets);
    }
    case 5: {
        int sheets = 0;
        for (auto notes = copy->GetNoteSheets(); !notes->IsDone(); notes->Next()) ++sheets;
        TQelAmountView* rate = copy->GetNoteSheetCost();
        if (!rate) return "0";
        // Multiplies the digits and keeps the scale, so no rounding happens before the display: a
        // rate of 125 at scale 2 for 3 sheets becomes 375 at scale 2, shown as 3.75.
        const TDecimalAmount each = rate->GetValue();
        return money(rate, TDecimalAmount{each.Digits * sheets, each.Scale}, "");
    }
    case 6: return BindingCopyStatusText(copy->GetCopyStatus());
    case 7: {
        TQelAmountView* charge = copy->GetCorrectionCharge();
        // A copy without a correction charge shows 0.00 in the list's currency, so this column
        // reads ListRecord and needs one to be set.
        return money(charge, charge ? charge->GetValue() : TDecimalAmount{0, 0}, ListRecord->GetCurrency());
    }
    default: return "";
    }
}

TQelBindingTitleRecord* TBindingListForm::TitleOf(ui::TVirtualNode* node) const { return binding_list_ui::TitleOfNode(node); }
TQelBoundCopyRecord* TBindingListForm::CopyOf(ui::TVirtualNode* node) const { return binding_list_ui::CopyOfNode(node); }

// The pointers belong to the list record, not to the caller, and are good only while the record
// keeps those titles. Rows without a title are skipped.
std::vector<TQelBindingTitleRecord*> TBindingListForm::SelectedTitles() const
{
    std::vector<TQelBindingTitleRecord*> titles;
    for (ui::TVirtualNode* node : TitleTree->GetSelectedNodes())
        if (TQelBindingTitleRecord* title = binding_list_ui::TitleOfNode(node)) titles.push_back(title);
    return titles;
}

void TBindingListForm::ReloadTitles()
{
    // Compared only: the record may be gone.
    const TQelBindingTitleRecord* stayOn = CurrentTitle;
    // Groups the clearing and refilling into one update, so the tree isn't redrawn for each row.
    TitleTree->BeginUpdate();
    TitleTree->Clear();
    if (ListRecord)
        for (auto titles = ListRecord->GetTitles(); !titles->IsDone(); titles->Next())
            TitleTree->AddChild(nullptr, std::any(titles->Current()));
    TitleTree->EndUpdate();
    // The rows are new: focus the title the window stood on (else the
    // first) and show it, or the keyboard would have no title until a row
    // is moved to, which a list of one title never allows.
    ui::TVirtualNode* focus = TitleTree->GetFirst();
    for (ui::TVirtualNode* node = focus; node; node = TitleTree->GetNext(node))
        if (stayOn && binding_list_ui::TitleOfNode(node) == stayOn) focus = node;
    if (!focus) return;
    TitleTree->SetFocusedNode(focus);
    TitleTree->SetSelected(focus, true);
    // If setting the focus has already run TitleClick through the focus handler, CurrentTitle
    // matches and the copies aren't loaded twice; otherwise the call is made here.
    if (CurrentTitle != binding_list_ui::TitleOfNode(focus)) TitleClick();
}

// Redraws the window from a record that ShowUpdated has just put in place. The order matters:
// EnableListControls turns everything on first, and the lines after it take back what the status
// doesn't allow.
void TBindingListForm::RefreshAfterUpdate()
{
    EnableListControls(true);
    ReloadTitles();
    ShowStatus();
    SendDatePicker->SetDateTime(ListRecord->GetSentDate());
    if (ListRecord->GetDueDate() != 0) DueDatePicker->SetDateTime(ListRecord->GetDueDate());
    const int32_t status = ListRecord->GetStatus();
    // Set here as well as in UpdateButtons because Mode isn't changed: for a window opened on a
    // new list, UpdateButtons passes over these buttons.
    InsertButton->SetEnabled(status <= 0);
    EditCopiesButton->SetEnabled(status <= 0);
    RemoveButton->SetEnabled(status <= 0);
    for (ui::TButton* receive : {ReceiveAllButton, ReceiveQelButton, ReceiveParticipantButton})
        receive->SetEnabled(status == 2 || status == 3);
    PrintReceiptsButton->SetEnabled(status > 2);
    if (ui::TVirtualNode* first = TitleTree->GetFirst()) {
        TitleTree->SetFocusedNode(first);
        // Called directly, so the details and copies are loaded even if the first row already had
        // the focus and no change is reported.
        TitleClick();
    }
}

// Makes the focused row the current title, then shows its line details and copies. Runs from the
// tree's focus handler and is also called by ReloadTitles and RefreshAfterUpdate, so it must stand
// being run again for the same row.
void TBindingListForm::TitleClick()
{
    // Off to begin with; in update mode UpdateButtons turns it on again at the end if the list is
    // still at status 0.
    EditCopiesButton->SetEnabled(false);
    if (ui::TVirtualNode* node = TitleTree->GetFocusedNode()) {
        CurrentTitle = binding_list_ui::TitleOfNode(node);
        if (CurrentTitle) {
            binding_list_ui::SelectById(*QelTypeCombo, CurrentTitle->GetQelBindingType());
            binding_list_ui::SelectById(*ParticipantTypeCombo, CurrentTitle->GetParticipantBindingType());
            binding_list_ui::SelectById(*SizeCombo, CurrentTitle->GetSize());
            binding_list_ui::SelectById(*ColorCombo, CurrentTitle->GetColor());
            QelCopiesLabel->SetCaption(std::to_string(CurrentTitle->GetQelCopies()));
            ParticipantCopiesLabel->SetCaption(std::to_string(CurrentTitle->GetParticipantCopies()));
            RemarksMemo->SetText(CurrentTitle->GetRemarks());
            ShowLineInfoState(CurrentTitle);
        }
        LoadCopies();
    }
    // Comes after CurrentTitle is set, because the Barcodes tab is shown or hidden by that title's
    // status.
    UpdateButtons();
}

}  // namespace halvex
