/*
 * Runs the single window that gathers periodical titles with missing issues and turns them into a
 * letter to the publisher. The rows live in titles_, not in the tree: node n shows titles_[n],
 * OnGetText fetches its text and SetCell writes edits back, so code that changes the vector's
 * length must also reset the root node count. The static openers go through Open, which finds or
 * creates the window, and then add a row or look up a publisher in authManager_. GenerateLetter
 * ends an open cell edit, checks the titles, copies boxes and rows into a fields object and clears
 * the connection's pending list once the letter manager reports success.
 */
#include "client/regoffice/undelivered_periodicals_form.h"

#include <algorithm>
#include <cctype>

#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/regoffice/auth_search_manager.h"
#include "client/regoffice/reminder_letter_manager.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// FindFormByClass looks the open window up by this text, so it has to stay equal to the name the
// form is registered under; the tests search for the same one.
constexpr const char* kFormClass = "TUndeliveredPeriodicalsForm";
// The catalogue search window's title search.
constexpr int kTitleSearch = 102;

// The owner keeps the label, so callers don't delete it. The edit passed as focus has to exist
// already, which is why the frame creates its edits before their labels.
TLabel* FrameLabel(TComponent* owner, const char* name, const char* caption, TControl* focus)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetFocusControl(focus);
    return label;
}

// A maxLength of 0 sets no limit, as for the publisher's address; the other boxes of the frame
// pass 50.
TEdit* FrameEdit(TComponent* owner, const char* name, int maxLength)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    edit->SetMinSize(220, 0);
    return edit;
}

// A count typed into the tree: a whole number of issues, -1 when the text is none.
int32_t CountOf(const std::string& typed)
{
    const std::string text = TStringWizard::TrimSpaces(typed);
    // Nine digits give at most 999999999, which fits int32_t, so std::stoi below can't throw
    // out_of_range. Ten digits could pass 2147483647.
    if (text.empty() || text.size() > 9) return -1;
    // Digits alone are accepted: " 12 " is trimmed to 12, while "-2" and "4 issues" give -1. The
    // cast is there because isdigit is undefined for negative char values, which bytes of
    // non-ASCII text may have.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(text);
}

}  // namespace

// Controls are created first and placed afterwards. The frame owns them all; the group a control
// appears in is settled by the layout calls at the end.
TZunRemindersFrame::TZunRemindersFrame(TComponent* owner) : TFrame(owner)
{
    SetName("ZunRemindersFrame");
    ReferenceInfo = new TGroupBox(this);
    ReferenceInfo->SetName("ReferenceInfo");
    ReferenceInfo->SetCaption("Reference Information");
    LetterRefNoEdit = FrameEdit(this, "LetterRefNoEdit", 50);
    ZunRefNoEdit = FrameEdit(this, "ZunRefNoEdit", 50);
    auto* letterRefNoLabel = FrameLabel(this, "LetterRefNoLabel", "Letter Ref. No.", LetterRefNoEdit);
    auto* zunRefNoLabel = FrameLabel(this, "ZunRefNoLabel", "Zun Ref. No.", ZunRefNoEdit);
    LanguageRadioGroup = new TRadioGroup(this);
    LanguageRadioGroup->SetName("LanguageRadioGroup");
    LanguageRadioGroup->SetCaption("Select a language:");
    LanguageRadioGroup->SetColumns(2);
    // The order of the items is part of the data: LanguageClick and GenerateLetter pass the index
    // on as the language, 0 for English and 1 for Chinese.
    LanguageRadioGroup->GetItems().Add("English");
    LanguageRadioGroup->GetItems().Add("Chinese");
    LanguageRadioGroup->SetItemIndex(0);
    PSERadioGroup = new TRadioGroup(this);
    PSERadioGroup->SetName("PSERadioGroup");
    PSERadioGroup->SetCaption("Select output format:");
    PSERadioGroup->SetColumns(3);
    // Here too the index is what leaves the window, as the output kind: 0 Print, 1 Save, 2 Email.
    // A new item belongs at the end, or the existing numbers shift.
    PSERadioGroup->GetItems().Add("Print");
    PSERadioGroup->GetItems().Add("Save");
    PSERadioGroup->GetItems().Add("Email");
    PSERadioGroup->SetItemIndex(0);
    PublisherInfo = new TGroupBox(this);
    PublisherInfo->SetName("PublisherInfo");
    PublisherInfo->SetCaption("Publisher Information");
    PublisherNameEdit = FrameEdit(this, "PublisherNameEdit", 50);
    PublisherAddressEdit = FrameEdit(this, "PublisherAddressEdit", 0);
    PublisherContactEdit = FrameEdit(this, "PublisherContactEdit", 50);
    auto* nameLabel = FrameLabel(this, "PublisherNameLabel", "Name", PublisherNameEdit);
    auto* addressLabel = FrameLabel(this, "PublisherAddressLabel", "Address", PublisherAddressEdit);
    auto* contactLabel = FrameLabel(this, "PublisherContactLabel", "Contact", PublisherContactEdit);

    auto& column = SetColumnLayout();
    column.Add(ReferenceInfo);
    auto& references = ReferenceInfo->SetGridLayout();
    references.Add(letterRefNoLabel, 0, 0);
    references.Add(LetterRefNoEdit, 0, 1);
    references.Add(zunRefNoLabel, 1, 0);
    references.Add(ZunRefNoEdit, 1, 1);
    references.Add(LanguageRadioGroup, 2, 0, 1, 2);
    references.Add(PSERadioGroup, 3, 0, 1, 2);
    column.Add(PublisherInfo);
    auto& publisher = PublisherInfo->SetGridLayout();
    publisher.Add(nameLabel, 0, 0);
    publisher.Add(PublisherNameEdit, 0, 1);
    publisher.Add(addressLabel, 1, 0);
    publisher.Add(PublisherAddressEdit, 1, 1);
    publisher.Add(contactLabel, 2, 0);
    publisher.Add(PublisherContactEdit, 2, 1);
}

// The handlers reach controls through this when they run, not when they are assigned, so the Tab
// handler may name ZunRemindersFrame although the frame is created further down.
TUndeliveredPeriodicalsForm::TUndeliveredPeriodicalsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("UndeliveredPeriodicalsForm");
    SetCaption("Generate Letter For Undelivered Periodical");
    SetPosition(TPosition::poScreenCenter);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    TitleInformation = new TGroupBox(this);
    TitleInformation->SetName("TitleInformation");
    TitleInformation->SetCaption("Title Information");
    TitlesTree = new TStringTree(this);
    TitlesTree->SetName("TitlesTree");
    TitlesTree->SetRowSelect(true);
    TitlesTree->SetMultiSelect(true);
    TitlesTree->AddColumn("Title", 260);
    TitlesTree->AddColumn("Volume #", 90);
    TitlesTree->AddColumn("Miss. Issue Ct", 100);
    TitlesTree->SetMinSize(480, 150);
    TitlesTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const int row = node->Index();
        // Rows and nodes can differ for a moment, as when DeleteSelectedTitles has erased titles
        // but not yet reset the tree. A node without a title leaves the text as it was.
        if (row < 0 || row >= int(titles_.size())) return;
        const IUndeliveredPeriodicalTitlePtr& title = titles_[size_t(row)];
        text = column == colTitle    ? title->GetTitle()
               : column == colVolume ? title->GetVolume()
                                     : std::to_string(title->GetMissingIssueCount());
    };
    TitlesTree->OnEditing = [](TObject*, TVirtualNode*, int column, bool& allowed) {
        allowed = column >= colTitle && column <= colCount;
    };
    // One edit serves all cells: it is made at the first use and afterwards only refilled with the
    // text of the cell being opened.
    TitlesTree->OnCreateEditor = [this](TObject*, TVirtualNode* node, int column) -> TControl* {
        if (!cellEditor_) {
            // The tree owns it: an edit still open when the window goes ends
            // before the editor does.
            cellEditor_ = new TEdit(TitlesTree);
            cellEditor_->SetName("TitleCellEdit");
            // Tab takes the text and moves to the next cell; from the count
            // on to the letter's references.
            cellEditor_->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
                // Other keys, and Tab with a modifier held, keep their usual handling.
                if (key != vk::Tab || shift) return;
                // A key set to 0 counts as handled, so the Tab doesn't move the focus a second
                // time.
                key = 0;
                // Node and next column are read while the edit is still open, because ending it
                // runs SetCell, which may show a box and disturb the focus.
                TVirtualNode* editing = TitlesTree->GetFocusedNode();
                const int next = editingColumn_ + 1;
                TitlesTree->EndEditNode();
                // From the volume (1) next is 2 and the count cell opens; from the count (2) next
                // is 3, past colCount, and the focus leaves the tree.
                if (editing && next <= colCount) TitlesTree->EditNode(editing, next);
                else ZunRemindersFrame->LetterRefNoEdit->SetFocus();
            };
        }
        // The key handler is not told its column, so it is remembered here for the Tab step.
        editingColumn_ = column;
        cellEditor_->SetText(TitlesTree->GetText(node, column));
        return cellEditor_;
    };
    // Only an accepted edit reaches the title. The text is read from the shared edit, hence the
    // check that this is the editor that ended.
    TitlesTree->OnEndEdit = [this](TObject*, TVirtualNode* node, int column, TControl* editor, bool accepted) {
        if (accepted && editor == cellEditor_) SetCell(node->Index(), column, cellEditor_->GetText());
    };
    // Text reported by the tree itself takes the same way as the editor's, so the check on the
    // count holds for both.
    TitlesTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        SetCell(node->Index(), column, text);
    };
    // Adapts a handler without arguments to OnClick, which passes the sender, and gives the button
    // to the form.
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* made = new TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->OnClick = [click = std::move(click)](TObject*) { click(); };
        return made;
    };
    TitleAddBtn = button("TitleAddBtn", "&Add", [this] { AddTitle("", "", true, 0); });
    TitleSearchBtn = button("TitleSearchBtn", "&Search", [] { OpenOPACSearchPage(kTitleSearch); });
    TitleDeleteBtn = button("TitleDeleteBtn", "&Delete", [this] { DeleteSelectedTitles(); });
    ZunRemindersFrame = new TZunRemindersFrame(this);
    ZunRemindersFrame->LanguageRadioGroup->OnClick = [this](TObject*) { LanguageClick(); };
    // The result is not used here: the window stays open with its rows whether or not a letter was
    // made.
    OKBtn = button("OKBtn", "Ok", [this] { GenerateLetter(); });
    OKBtn->SetDefault(true);
    CancelBtn = button("CancelBtn", "Cancel", [this] { Close(); });
    CancelBtn->SetCancel(true);
    // Ends in a colon and a space because SetCell appends the refused text to it.
    InvalidCount = new TMessageString(this, "InvalidCount",
                                      "The missing-issue count must be a whole number of issues, not: ");
    NoTitles = new TMessageString(this, "NoTitles", "Please add at least one title to the letter.");
    OnClose = [this](TObject*, TCloseAction& action) {
        // A cell still open goes untaken: its edit would end after the window
        // is released, and a box it showed would free the window under it.
        if (TitlesTree->IsEditing()) TitlesTree->CancelEditNode();
        // The window is released, not hidden. SetCell asks IsReleased for edits that still arrive
        // in between.
        action = TCloseAction::caFree;
    };

    auto& column = SetColumnLayout();
    column.Add(TitleInformation, 1);
    auto& titles = TitleInformation->SetColumnLayout();
    titles.Add(TitlesTree, 1);
    auto& titleButtons = titles.AddRow();
    titleButtons.Add(TitleAddBtn);
    titleButtons.Add(TitleSearchBtn);
    titleButtons.Add(TitleDeleteBtn);
    titleButtons.AddStretch();
    column.Add(ZunRemindersFrame);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
}

TUndeliveredPeriodicalsForm::~TUndeliveredPeriodicalsForm() = default;

// The focus is set after the base class has run, so this choice is the last one. Starting in the
// tree lets the rows be filled from the keyboard at once.
void TUndeliveredPeriodicalsForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(TitlesTree);
}

// The connection argument and the pending list matter only when the window is created. A window
// already open is just raised, with its rows and connection unchanged, so repeated calls don't
// load the pending titles twice.
TUndeliveredPeriodicalsForm* TUndeliveredPeriodicalsForm::Open(TConnection* connection)
{
    auto* form = dynamic_cast<TUndeliveredPeriodicalsForm*>(FindFormByClass(kFormClass));
    if (!form) {
        form = Create<TUndeliveredPeriodicalsForm>(&Application());
        // Has to come before the loading, which reads the titles through GetConnection and adds no
        // rows without a connection.
        if (connection) form->SetConnection(connection);
        form->LoadPendingTitles();
    }
    form->Show();
    form->BringToFront();
    return form;
}

// The publisher is looked up after the window is shown, and in a window already open the result
// replaces what the publisher boxes held.
TUndeliveredPeriodicalsForm* TUndeliveredPeriodicalsForm::OpenForEntry(TConnection* connection, const std::string& term,
                                                                       const std::string& displayText)
{
    TUndeliveredPeriodicalsForm* form = Open(connection);
    form->ShowPublisherFromEntry(term, displayText);
    return form;
}

TUndeliveredPeriodicalsForm* TUndeliveredPeriodicalsForm::OpenForPublisher(TConnection* connection, int64_t number)
{
    TUndeliveredPeriodicalsForm* form = Open(connection);
    form->ShowPublisherFromNumber(number);
    return form;
}

// The row goes into the window only, not into the pending list: with three pending titles, one
// call gives four rows and still three pending.
TUndeliveredPeriodicalsForm* TUndeliveredPeriodicalsForm::AddPeriodicalTitle(TConnection* connection,
                                                                             const std::string& title,
                                                                             const std::string& volume,
                                                                             int32_t missingIssueCount)
{
    TUndeliveredPeriodicalsForm* form = Open(connection);
    form->AddTitle(title, volume, false, missingIssueCount);
    return form;
}

// Builds rows from the pending titles and leaves the list itself alone until a letter succeeds.
// Nothing is compared with the rows already there, so a second call would add the same titles
// again.
void TUndeliveredPeriodicalsForm::LoadPendingTitles()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    for (const IUndeliveredPeriodicalTitlePtr& title : connection->GetPendingPeriodicalTitles().Items())
        AddTitle(title->GetTitle(), title->GetVolume(), false, title->GetMissingIssueCount());
}

void TUndeliveredPeriodicalsForm::AddTitle(const std::string& title, const std::string& volume, bool edit,
                                           int32_t count)
{
    titles_.push_back(TDunqZunUndeliveredPeriodicalTitleFactory::CreateTitle(title, volume, count));
    // Raising the count is what creates the new node, so GetRoot below must come after it.
    TitlesTree->SetRootNodeCount(int(titles_.size()));
    TitlesTree->Refresh();
    if (!edit) return;
    TVirtualNode* last = TitlesTree->GetRoot(int(titles_.size()) - 1);
    // Leaves the new row as the only selected one, so that Delete right after Add doesn't take
    // rows chosen earlier.
    TitlesTree->ClearSelection();
    TitlesTree->SetFocusedNode(last);
    TitlesTree->SetSelected(last, true);
    TitlesTree->SetFocus();
    TitlesTree->EditNode(last, colTitle);
}

void TUndeliveredPeriodicalsForm::DeleteSelectedTitles()
{
    std::vector<int> rows;
    // The indexes are copied out first because the nodes don't survive the Clear below.
    for (TVirtualNode* node : TitlesTree->GetSelectedNodes()) rows.push_back(node->Index());
    // Sorted from high to low, so an erase doesn't move the rows still to be erased. With Rivers,
    // B, C and rows 0 and 2 chosen, C goes first, then Rivers, and B stays; the other way round C
    // would have moved to 1 and been missed.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows)
        if (row >= 0 && row < int(titles_.size())) titles_.erase(titles_.begin() + row);
    TitlesTree->ClearSelection();
    // All nodes are dropped and made anew, so no state of a deleted row passes to the title that
    // moves up into its index.
    TitlesTree->Clear();
    TitlesTree->SetRootNodeCount(int(titles_.size()));
    TitlesTree->Refresh();
}

void TUndeliveredPeriodicalsForm::SetCell(int row, int column, const std::string& text)
{
    // A closed window takes no more edits (nor shows a box for one).
    if (IsReleased()) return;
    if (row < 0 || row >= int(titles_.size())) return;
    const IUndeliveredPeriodicalTitlePtr& title = titles_[size_t(row)];
    // Title and volume are stored as typed, spaces included; GenerateLetter trims only for its
    // check.
    if (column == colTitle) title->SetTitle(text);
    else if (column == colVolume) title->SetVolume(text);
    else if (column == colCount) {
        // A count that is no number keeps the one before, as the letter would print 0.
        const int32_t count = CountOf(text);
        // Only negative results are refused, so 0 is a valid count.
        if (count < 0)
            ui::MessageDlg(GetFormMessage(this, InvalidCount) + text, ui::TMsgDlgType::mtError, ui::mbOK);
        else
            title->SetMissingIssueCount(count);
    }
    // Runs after a refusal too, so the cell shows the kept count again.
    TitlesTree->InvalidateNode(TitlesTree->GetRoot(row));
}

// Without a publisher looked up this returns early, and text typed into the boxes survives a
// change of language. With one, all three boxes are overwritten. The address depends on
// addressLanguage_ as well as on the language passed in.
void TUndeliveredPeriodicalsForm::FillPublisher(std::uint8_t language)
{
    if (!authManager_) return;
    ZunRemindersFrame->PublisherNameEdit->SetText(authManager_->GetPublisherName(language));
    ZunRemindersFrame->PublisherContactEdit->SetText(authManager_->GetPeriodicalContact(language));
    ZunRemindersFrame->PublisherAddressEdit->SetText(authManager_->GetPeriodicalAddress(language, addressLanguage_));
}

void TUndeliveredPeriodicalsForm::ShowPublisherFromEntry(const std::string& term, const std::string& displayText)
{
    // The manager is kept beyond this call: LanguageClick refills the boxes from it and
    // GenerateLetter asks it for the email address. It replaces the one of an earlier publisher.
    authManager_ = TDunqZunAuthSearchManager::CreateFromEntry(GetConnection(), term, displayText);
    FillPublisher(rlEnglish);
}

void TUndeliveredPeriodicalsForm::ShowPublisherFromNumber(int64_t number)
{
    authManager_ = TDunqZunAuthSearchManager::CreateFromNumber(GetConnection(), number);
    FillPublisher(rlEnglish);
}

void TUndeliveredPeriodicalsForm::LanguageClick()
{
    const int index = ZunRemindersFrame->LanguageRadioGroup->GetItemIndex();
    // With nothing chosen the index is -1, which the cast below would turn into 255.
    if (index < 0) return;
    // Stored before FillPublisher, which reads it for the address.
    addressLanguage_ = std::uint8_t(index);
    FillPublisher(std::uint8_t(index));
}

bool TUndeliveredPeriodicalsForm::GenerateLetter()
{
    // Text still in an open cell is not in titles_ yet; ending the edit first brings it into the
    // check and the letter.
    if (TitlesTree->IsEditing()) TitlesTree->EndEditNode();
    // One title with more than spaces in it is enough; the check doesn't ask it of each row.
    const bool anyTitle = std::any_of(titles_.begin(), titles_.end(), [](const IUndeliveredPeriodicalTitlePtr& title) {
        return !TStringWizard::TrimSpaces(title->GetTitle()).empty();
    });
    if (!anyTitle) {
        ui::MessageDlg(GetFormMessage(this, NoTitles), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    TDunqZunUndeliveredPeriodicalFields fields;
    TZunRemindersFrame& frame = *ZunRemindersFrame;
    fields.SetLetterRefNo(frame.LetterRefNoEdit->GetText());
    fields.SetZunRefNo(frame.ZunRefNoEdit->GetText());
    fields.SetPublisherName(frame.PublisherNameEdit->GetText());
    fields.SetPublisherAddress(frame.PublisherAddressEdit->GetText());
    fields.SetPublisherContact(frame.PublisherContactEdit->GetText());
    fields.SetAddressLanguage(addressLanguage_);
    const int language = frame.LanguageRadioGroup->GetItemIndex();
    // No choice (-1) falls back to 0, the first item, instead of being cast to 255. The output
    // kind below does the same.
    fields.SetLanguage(std::uint8_t(language < 0 ? 0 : language));
    const int output = frame.PSERadioGroup->GetItemIndex();
    fields.SetOutputKind(std::uint8_t(output < 0 ? 0 : output));
    // Comes after SetLanguage because the address is asked for in the letter's language. Without a
    // publisher looked up no address is set.
    if (authManager_) fields.SetEmailAddress(authManager_->GetPeriodicalEmail(fields.GetLanguage()));
    for (const IUndeliveredPeriodicalTitlePtr& title : titles_)
        fields.AddTitle(title->GetTitle(), title->GetVolume(), title->GetMissingIssueCount());
    TDunqZunReminderLetterManager manager;
    // A failed or cancelled letter leaves before the clearing, so the pending titles remain for
    // another try.
    if (!manager.UndeliveredPeriodicalLetter(fields)) return false;
    // Only the connection's list is emptied; titles_ keeps the rows on screen, and a window opened
    // later starts without them.
    if (TConnection* connection = GetConnection()) connection->GetPendingPeriodicalTitles().Clear();
    return true;
}

}  // namespace halvex
