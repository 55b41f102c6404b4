/*
 * Collects undelivered books in an editable tree and turns them into one letter to their
 * publisher. The data lives in titles_, and a tree node's index is its index there: the tree's
 * callbacks read and write by it, so a change in the vector's length must be followed by a new
 * node count. Openers go through Open, which reuses a window already there, and then add a title
 * or load a publisher into authManager_. OK ends an open edit, checks the rows, copies titles and
 * frame texts into a fields object and hands that to a letter manager made for the one call.
 */
#include "client/regoffice/undelivered_books_form.h"

#include <algorithm>
#include <cmath>

#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/regoffice/auth_search_manager.h"
#include "client/regoffice/reminder_letter_manager.h"
#include "client/regoffice/undelivered_periodicals_form.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/isbn.h"
#include "utilities/string_wizard.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Open looks for a living window by this name. If it no longer matched the form's class, each
// opener would get a window of its own and the titles would be spread over several letters.
constexpr const char* kBooksFormClass = "TUndeliveredBooksForm";
// The catalogue search window's title search.
constexpr int kBookTitleSearch = 102;

}  // namespace

// Cuts the trimmed text at its first blank: the left part must be a date, the right part, if there
// is one, a time. The value is written only when both parts are good, so the caller's variable is
// untouched on failure.
bool TryTextToDateAndTime(const std::string& text, double& value)
{
    const std::string trimmed = TStringWizard::TrimSpaces(text);
    const size_t blank = trimmed.find(' ');
    TDateTime date = 0;
    if (!TryTextToDate(trimmed.substr(0, blank), date)) return false;
    if (blank != std::string::npos) {
        TDateTime time = 0;
        if (!TryTextToTime(TStringWizard::TrimSpaces(trimmed.substr(blank + 1)), time)) return false;
        // Dates count whole days and times are fractions of a day: 46086 with 12:00 gives 46086.5.
        date += time;
    }
    value = date;
    return true;
}

TUndeliveredBooksForm::TUndeliveredBooksForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("UndeliveredBooksForm");
    SetCaption("Generate Letter For Undelivered Books");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    TitleInformation = new ui::TGroupBox(this);
    TitleInformation->SetName("TitleInformation");
    TitleInformation->SetCaption("Title Information");
    TitlesTree = new ui::TStringTree(this);
    TitlesTree->SetName("TitlesTree");
    TitlesTree->SetRowSelect(true);
    TitlesTree->SetMultiSelect(true);
    TitlesTree->AddColumn("Title", 240);
    TitlesTree->AddColumn("ISBN", 130);
    TitlesTree->AddColumn("Publish Date", 100);
    TitlesTree->AddColumn("Ignore Date", 90);
    TitlesTree->SetCheckboxes(true);
    TitlesTree->SetCheckColumn(colIgnoreDate);
    TitlesTree->SetMinSize(580, 150);
    // The row is checked because nodes and titles_ can differ for a moment: DeleteSelectedTitles
    // shortens the vector before it rebuilds the nodes. "Ignore Date" gets no text, as its column
    // holds just the check box.
    TitlesTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        const int row = node->Index();
        if (row < 0 || row >= int(titles_.size())) return;
        const IUndeliveredBookTitlePtr& title = titles_[size_t(row)];
        if (column == colTitle) text = title->GetTitle();
        else if (column == colISBN) text = title->GetISBN();
        else if (column == colPublishDate) text = FormatDateTime("ddddd", title->GetPublishDate());
    };
    // The "Ignore Date" cell has nothing to type; it changes through its check box or the Space
    // key.
    TitlesTree->OnEditing = [](ui::TObject*, ui::TVirtualNode*, int column, bool& allowed) {
        allowed = column != colIgnoreDate;
    };
    // Only the publish date is edited with a date picker. The null for the other columns leaves
    // them to OnCreateEditor below, which in turn refuses the date column.
    TitlesTree->OnCreateEditLink = [](ui::TObject*, ui::TVirtualNode*,
                                      int column) -> std::shared_ptr<ui::IStringTreeEditLink> {
        if (column != colPublishDate) return nullptr;
        auto link = std::make_shared<TDateTimeEditLink>(ui::TDateTimeKind::dtkDate);
        link->Picker()->SetName("PublishDateEdit");
        return link;
    };
    TitlesTree->OnCreateEditor = [this](ui::TObject*, ui::TVirtualNode* node, int column) -> ui::TControl* {
        if (column != colTitle && column != colISBN) return nullptr;
        // One edit box is made on first use and then shared by the title and ISBN cells.
        if (!cellEditor_) {
            // The tree owns it: an edit still open when the window goes ends
            // before the editor does.
            cellEditor_ = new ui::TEdit(TitlesTree);
            cellEditor_->SetName("TitleCellEdit");
            // Tab takes the text and opens the next cell, up to the date.
            cellEditor_->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
                // Tab with a modifier key keeps its usual meaning.
                if (key != ui::vk::Tab || shift) return;
                key = 0;
                // Node and next column are read before the edit ends, because opening the next
                // cell sets editingColumn_ anew. Tab in the title (0) opens the ISBN (1), and Tab
                // there opens the date (2); that cell uses the picker, so this handler is not
                // called again.
                ui::TVirtualNode* editing = TitlesTree->GetFocusedNode();
                const int next = editingColumn_ + 1;
                TitlesTree->EndEditNode();
                if (editing) TitlesTree->EditNode(editing, next);
            };
        }
        editingColumn_ = column;
        cellEditor_->SetText(TitlesTree->GetText(node, column));
        return cellEditor_;
    };
    // Takes the text of the shared edit box only, and only if the edit was accepted. The date
    // picker is another control, so its result does not pass here; it reaches SetCell through
    // OnNewText.
    TitlesTree->OnEndEdit = [this](ui::TObject*, ui::TVirtualNode* node, int column, ui::TControl* editor,
                                   bool accepted) {
        if (accepted && editor && editor == cellEditor_) SetCell(node->Index(), column, cellEditor_->GetText());
    };
    TitlesTree->OnNewText = [this](ui::TObject*, ui::TVirtualNode* node, int column, const std::string& text) {
        SetCell(node->Index(), column, text);
    };
    // The tick means "leave the date out", the stored flag means "print it", so the one is the
    // reverse of the other: state 1 stores false.
    TitlesTree->OnChecked = [this](ui::TObject*, ui::TVirtualNode* node) {
        const int row = node->Index();
        if (row >= 0 && row < int(titles_.size()))
            titles_[size_t(row)]->SetPrintDate(TitlesTree->GetCheckState(node) != 1);
    };
    // Space ticks the focused row's "Ignore Date" whichever cell has the focus.
    TitlesTree->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
        // During an edit the Space belongs to the text being typed.
        if (key != ui::vk::Space || shift || TitlesTree->IsEditing()) return;
        key = 0;
        ToggleIgnoreDate(TitlesTree->GetFocusedNode());
    };
    const auto button = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* made = new ui::TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->OnClick = [click = std::move(click)](ui::TObject*) { click(); };
        return made;
    };
    // Empty texts and date 0 make a blank row dated now, with its title cell open.
    TitleAddBtn = button("TitleAddBtn", "&Add", [this] { AddTitle("", "", "", 0); });
    TitleSearchBtn = button("TitleSearchBtn", "&Search", [] { OpenOPACSearchPage(kBookTitleSearch); });
    TitleDeleteBtn = button("TitleDeleteBtn", "&Delete", [this] { DeleteSelectedTitles(); });
    ZunRemindersFrame = new TZunRemindersFrame(this);
    ZunRemindersFrame->LanguageRadioGroup->OnClick = [this](ui::TObject*) { LanguageClick(); };
    OKBtn = button("OKBtn", "Ok", [this] { GenerateLetter(); });
    OKBtn->SetDefault(true);
    CancelBtn = button("CancelBtn", "Cancel", [this] { Close(); });
    CancelBtn->SetCancel(true);
    // This text and the next end in a colon and a blank because a detail is put after them: the
    // record's date text here, the refused ISBN there.
    PublishDateWarning = new TMessageString(
        this, "PublishDateWarning", "Please correct the Publish Date. The publication date from the bib record is: ");
    InvalidISBN = new TMessageString(this, "InvalidISBN",
                                     "This is not a valid ISBN; please check its digits and its check digit: ");
    FuturePublishDate = new TMessageString(this, "FuturePublishDate", "A publish date cannot be later than today.");
    NoTitles = new TMessageString(this, "NoTitles", "Please add at least one title to the letter.");
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        // A cell still open goes untaken: its edit would end after the window
        // is released, and a box it showed would free the window under it.
        if (TitlesTree->IsEditing()) TitlesTree->CancelEditNode();
        // Closing frees the window and its titles with it; the next opener starts with an empty
        // list.
        action = ui::TCloseAction::caFree;
    };
    // The handler set before this one is captured first and called first; assigning without that
    // would silence it.
    OnActivate = [this, activate = OnActivate](ui::TObject* sender) {
        if (activate) activate(sender);
        ReopenPendingEdit();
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

TUndeliveredBooksForm::~TUndeliveredBooksForm() = default;

void TUndeliveredBooksForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(TitlesTree);
}

// The connection is given only to a new window; one that is already open keeps the connection it
// has.
TUndeliveredBooksForm* TUndeliveredBooksForm::Open(TConnection* connection)
{
    auto* form = dynamic_cast<TUndeliveredBooksForm*>(FindFormByClass(kBooksFormClass));
    if (!form) {
        form = Create<TUndeliveredBooksForm>(&ui::Application());
        if (connection) form->SetConnection(connection);
    }
    form->Show();
    form->BringToFront();
    return form;
}

TUndeliveredBooksForm* TUndeliveredBooksForm::OpenForEntry(TConnection* connection, const std::string& term,
                                                           const std::string& displayText)
{
    TUndeliveredBooksForm* form = Open(connection);
    form->ShowPublisherFromEntry(term, displayText);
    return form;
}

TUndeliveredBooksForm* TUndeliveredBooksForm::OpenForPublisher(TConnection* connection, int64_t number)
{
    TUndeliveredBooksForm* form = Open(connection);
    form->ShowPublisherFromNumber(number);
    return form;
}

TUndeliveredBooksForm* TUndeliveredBooksForm::AddBookTitle(TConnection* connection, const std::string& title,
                                                           const std::string& isbn, const std::string& dateText,
                                                           double date)
{
    TUndeliveredBooksForm* form = Open(connection);
    form->AddTitle(title, isbn, dateText, date);
    return form;
}

// Appends a row, makes it the only selected one and opens a cell in it. The values are stored as
// they come, without SetCell's checks, because a record may bring a bad ISBN or date; CheckTitles
// looks at them before a letter.
void TUndeliveredBooksForm::AddTitle(const std::string& title, const std::string& isbn, const std::string& dateText,
                                     double date)
{
    if (date == 0) date = Now();
    titles_.push_back(TDunqZunUndeliveredBookTitleFactory::CreateTitle(title, isbn, date));
    // The node count must grow before GetRoot is asked for the new last row.
    TitlesTree->SetRootNodeCount(int(titles_.size()));
    TitlesTree->Refresh();
    ui::TVirtualNode* last = TitlesTree->GetRoot(int(titles_.size()) - 1);
    TitlesTree->ScrollIntoView(last);
    TitlesTree->ClearSelection();
    TitlesTree->SetFocusedNode(last);
    TitlesTree->SetSelected(last, true);
    TitlesTree->SetFocus();
    if (!dateText.empty())
        ui::MessageDlg(GetFormMessage(this, PublishDateWarning) + dateText, ui::TMsgDlgType::mtWarning, ui::mbOK);
    const int column = dateText.empty() ? colTitle : colPublishDate;
    // In an active window the editor can take the focus at once, so nothing is left pending (-1);
    // otherwise the column is kept for OnActivate.
    pendingColumn_ = IsActive() ? -1 : column;
    TitlesTree->EditNode(last, column);
}

void TUndeliveredBooksForm::ReopenPendingEdit()
{
    // A title sent from another window opens its cell before this window
    // is active, when the editor cannot take the focus: it takes it now
    // (the cell opens again if the edit ended meanwhile).
    const int column = pendingColumn_;
    // Cleared before anything else, so the cell reopens on one activation only and not each time
    // the user comes back to the window.
    pendingColumn_ = -1;
    if (column < 0 || titles_.empty()) return;
    // New titles go to the end, so the last row is the one that was waiting.
    if (!TitlesTree->IsEditing()) TitlesTree->EditNode(TitlesTree->GetRoot(int(titles_.size()) - 1), column);
    else if (ui::TControl* editor = TitlesTree->GetEditor()) editor->SetFocus();
}

void TUndeliveredBooksForm::DeleteSelectedTitles()
{
    // Row numbers are copied out first, since the nodes themselves are thrown away below.
    std::vector<int> rows;
    for (ui::TVirtualNode* node : TitlesTree->GetSelectedNodes()) rows.push_back(node->Index());
    // Sorting through reverse iterators puts the highest row first, so an erase never shifts a row
    // still to be erased. With rows 1 and 3 of four chosen, 3 goes and then 1; the other way
    // round, row 3 would already lie past the end and stay.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows)
        if (row >= 0 && row < int(titles_.size())) titles_.erase(titles_.begin() + row);
    TitlesTree->ClearSelection();
    TitlesTree->Clear();
    TitlesTree->SetRootNodeCount(int(titles_.size()));
    // The new nodes start unchecked: give them their rows' flags back.
    for (int row = 0; row < int(titles_.size()); ++row)
        TitlesTree->SetCheckState(TitlesTree->GetRoot(row), titles_[size_t(row)]->GetPrintDate() ? 0 : 1);
    TitlesTree->Refresh();
}

// Any state but 1 becomes ticked, and 1 becomes unticked. Without a focused row there is nothing
// to do.
void TUndeliveredBooksForm::ToggleIgnoreDate(ui::TVirtualNode* node)
{
    if (!node) return;
    TitlesTree->SetCheckState(node, TitlesTree->GetCheckState(node) == 1 ? 0 : 1);
    // OnChecked is what carries the tick into titles_, where the letter reads it.
    if (TitlesTree->OnChecked) TitlesTree->OnChecked(TitlesTree, node);
}

// Every cell edit ends here, from the edit box as well as the date picker. A refused text shows a
// box and leaves the stored value alone; the repaint at the end then brings the old value back
// into the cell.
void TUndeliveredBooksForm::SetCell(int row, int column, const std::string& text)
{
    // A closed window takes no more edits (nor shows a box for one).
    if (IsReleased()) return;
    if (row < 0 || row >= int(titles_.size())) return;
    const IUndeliveredBookTitlePtr& title = titles_[size_t(row)];
    if (column == colTitle) {
        title->SetTitle(text);
    } else if (column == colISBN) {
        // The ISBN is trimmed before the check and stored trimmed. An empty one is accepted, so a
        // wrong number can be cleared.
        const std::string isbn = TStringWizard::TrimSpaces(text);
        if (isbn.empty() || TISBNUtils::IsValidISBN(isbn)) title->SetISBN(isbn);
        else ui::MessageDlg(GetFormMessage(this, InvalidISBN) + text, ui::TMsgDlgType::mtError, ui::mbOK);
    } else if (column == colPublishDate) {
        double date = 0;
        if (!TryTextToDateAndTime(text, date))
            ui::MessageDlg("'" + text + "' is not a valid date and time", ui::TMsgDlgType::mtError, ui::mbOK);
        else if (std::floor(date) > Date())
            ui::MessageDlg(GetFormMessage(this, FuturePublishDate), ui::TMsgDlgType::mtError, ui::mbOK);
        else
            title->SetPublishDate(date);
    }
    TitlesTree->InvalidateNode(TitlesTree->GetRoot(row));
}

// Without a looked-up publisher this does nothing, so names and addresses typed by hand survive a
// change of language. With one, all three texts are overwritten.
void TUndeliveredBooksForm::FillPublisher(std::uint8_t language)
{
    if (!authManager_) return;
    ZunRemindersFrame->PublisherNameEdit->SetText(authManager_->GetPublisherName(language));
    ZunRemindersFrame->PublisherContactEdit->SetText(authManager_->GetBookContact(language));
    ZunRemindersFrame->PublisherAddressEdit->SetText(authManager_->GetBookAddress(language, addressLanguage_));
}

// Replaces the publisher but not the titles: books already in the window stay and will go to the
// new publisher's letter.
void TUndeliveredBooksForm::ShowPublisherFromEntry(const std::string& term, const std::string& displayText)
{
    authManager_ = TDunqZunAuthSearchManager::CreateFromEntry(GetConnection(), term, displayText);
    FillPublisher(rlEnglish);
}

void TUndeliveredBooksForm::ShowPublisherFromNumber(int64_t number)
{
    authManager_ = TDunqZunAuthSearchManager::CreateFromNumber(GetConnection(), number);
    FillPublisher(rlEnglish);
}

void TUndeliveredBooksForm::LanguageClick()
{
    // The position of the radio item is used directly as the language code, so the items must
    // stand in the order of those codes.
    const int index = ZunRemindersFrame->LanguageRadioGroup->GetItemIndex();
    if (index < 0) return;
    // Set here because FillPublisher returns early without a publisher, while GenerateLetter
    // passes addressLanguage_ on in either case.
    addressLanguage_ = std::uint8_t(index);
    FillPublisher(std::uint8_t(index));
}

// SetCell has checked what was typed, but not what AddTitle stored, so all rows are checked again
// here. It stops at the first bad row, and a list without any title is reported last.
bool TUndeliveredBooksForm::CheckTitles()
{
    // Returns false in every case, so a check can show its message and leave in one statement. Row
    // -1 means the message concerns no single row.
    const auto refuse = [this](TMessageString* message, const std::string& detail, int row) {
        ui::MessageDlg(GetFormMessage(this, message) + detail, ui::TMsgDlgType::mtError, ui::mbOK);
        // The row to mend comes into view.
        if (row >= 0) {
            TitlesTree->SetFocusedNode(TitlesTree->GetRoot(row));
            TitlesTree->ScrollIntoView(TitlesTree->GetRoot(row));
        }
        return false;
    };
    bool anyTitle = false;
    for (size_t row = 0; row < titles_.size(); ++row) {
        const IUndeliveredBookTitlePtr& title = titles_[row];
        // One row with a title that is not blank is enough; an empty list fails as well, because
        // the loop never sets the flag.
        anyTitle = anyTitle || !TStringWizard::TrimSpaces(title->GetTitle()).empty();
        if (!title->GetISBN().empty() && !TISBNUtils::IsValidISBN(title->GetISBN()))
            return refuse(InvalidISBN, title->GetISBN(), int(row));
        // A date the letter leaves out may lie in the future. Only whole days are compared: with
        // today at 46086, 46086.9 passes and 46087.0 is refused.
        if (title->GetPrintDate() && std::floor(title->GetPublishDate()) > Date())
            return refuse(FuturePublishDate, "", int(row));
    }
    if (!anyTitle) return refuse(NoTitles, "", -1);
    return true;
}

void TUndeliveredBooksForm::GenerateLetter()
{
    // Text still in an open cell has not reached titles_; ending the edit sends it through SetCell
    // before the rows are checked.
    if (TitlesTree->IsEditing()) TitlesTree->EndEditNode();
    if (!CheckTitles()) return;
    TDunqZunUndeliveredBookFields fields;
    // A reference into fields, so the calls below fill the object that is later handed to the
    // manager.
    IDunqZunReminderFields& reminder = *fields.GetReminderFields();
    TZunRemindersFrame& frame = *ZunRemindersFrame;
    reminder.SetLetterRefNo(frame.LetterRefNoEdit->GetText());
    reminder.SetZunRefNo(frame.ZunRefNoEdit->GetText());
    reminder.SetPublisherName(frame.PublisherNameEdit->GetText());
    reminder.SetPublisherAddress(frame.PublisherAddressEdit->GetText());
    reminder.SetPublisherContact(frame.PublisherContactEdit->GetText());
    reminder.SetAddressLanguage(addressLanguage_);
    const int language = frame.LanguageRadioGroup->GetItemIndex();
    // With no item chosen the index is -1, which would turn into 255 as a byte; 0 is used instead.
    // The output kind below is treated the same way.
    reminder.SetLanguage(std::uint8_t(language < 0 ? 0 : language));
    const int output = frame.PSERadioGroup->GetItemIndex();
    reminder.SetOutputKind(std::uint8_t(output < 0 ? 0 : output));
    // Must come after SetLanguage, because the address is looked up for the language read back
    // from the fields. Without a looked-up publisher no e-mail address is set.
    if (authManager_) reminder.SetEmailAddress(authManager_->GetBookEmail(reminder.GetLanguage()));
    // The date is passed even when it is ignored; the flag beside it decides whether it is
    // printed.
    for (const IUndeliveredBookTitlePtr& title : titles_)
        fields.AddTitle(title->GetTitle(), title->GetISBN(), title->GetPrintDate(), title->GetPublishDate());
    // The manager lives for this one letter, so its count of saved letters starts anew with each
    // click. The window stays open with its titles afterwards.
    TDunqZunReminderLetterManager manager;
    manager.UndeliveredBookLetter(fields);
}

}  // namespace halvex
