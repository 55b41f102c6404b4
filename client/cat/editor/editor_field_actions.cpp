// What the MARC editor starts from the current field: browse and keyword
// searches on its heading (the field remembered, so that a heading chosen
// in the OPAC's windows can replace it), heading suggestions, the
// authority database action, linked 880 fields and title-word
// abbreviations.

#include <cctype>

#include "client/cat/derive/authority_records.h"
#include "client/cat/editor/alt_graphic_tag_builder.h"
#include "client/cat/editor/auth_heading_finder.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/load_options_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// One row of the browse or keyword menus. FillFieldSearchMenu turns it into a menu item, and a
// click passes Command and SubfieldB to StartFieldSearch.
struct TFieldSearch {
    const char* Name;
    const char* Caption;
    int Command;
    // Search for the field's first subfield b when it has text, instead of the whole heading.
    bool SubfieldB;
    // The item is left out of the main menu and built for the popup menu alone.
    bool PopupOnly;
    // A condition on visibility: kPublisher needs the publisher index flag, kPrinter a
    // registration office, and kAny has none.
    enum { kAny, kPublisher, kPrinter } Shown;
};

// Name is only a stem: the menu builder adds "MenuItem" or "MainMenuItem", so the same row can
// serve both menus under different names. PublisherBrowse is the one row that asks for subfield b.
const TFieldSearch kBrowses[] = {
    {"AuthorBrowse", "Author", 101, false, false, TFieldSearch::kAny},
    {"TitleBrowse", "Title", 102, false, false, TFieldSearch::kAny},
    {"SubjectBrowse", "Subject", 103, false, false, TFieldSearch::kAny},
    {"UserBrowse", "User Defined", 111, false, false, TFieldSearch::kAny},
    {"PublisherBrowse", "Publisher", 115, true, true, TFieldSearch::kPublisher},
    {"PrinterBrowse", "Printer", 116, false, true, TFieldSearch::kPrinter},
};
const TFieldSearch kKeywords[] = {
    {"AuthorKeyword", "Author", 151, false, false, TFieldSearch::kAny},
    {"TitleKeyword", "Title", 152, false, false, TFieldSearch::kAny},
    {"SubjectKeyword", "Subject", 153, false, false, TFieldSearch::kAny},
    {"UserKeyword", "User Defined", 154, false, false, TFieldSearch::kAny},
    {"PublisherKeyword", "Publisher", 155, false, true, TFieldSearch::kPublisher},
    {"PrinterKeyword", "Printer", 156, false, true, TFieldSearch::kPrinter},
};

// Null both when there is no handler and when the handler has no current connection, so callers
// need a single test.
TConnection* CurrentConnection() {
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

bool IsUNIMARC(int format) {
    return format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
}

// Characters of UTF-8 text, and the byte offset of a character count.
int Utf8Chars(const std::string& text) { return TStringWizard::UTF8CharCount(text); }
// Steps over one lead byte and then its continuation bytes (10xxxxxx) for each character. In "éa",
// one character gives offset 2, as "é" takes two bytes. A count beyond the end gives the text's
// size.
std::size_t Utf8Offset(const std::string& text, int chars) {
    std::size_t at = 0;
    for (int n = 0; at < text.size() && n < chars; ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// The field's data text as typed, without the marker of its first subfield.
std::string TypedFieldText(const TMARCTag& field, char delimiter) {
    std::string text = field.GetData();
    // The marker is two bytes, delimiter and code, and one blank after it goes too: with delimiter
    // '$', "$a Title" becomes "Title". Markers of later subfields stay in the text.
    if (text.size() >= 2 && text[0] == delimiter) {
        text.erase(0, 2);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    }
    return text;
}

// The letter subfields' values joined by blanks.
std::string HeadingTextOf(const TMARCTag& field) {
    std::string text;
    for (int i = 0; i < field.GetSubfieldCount(); ++i) {
        // Subfields with digit codes, which hold control data rather than heading words, are
        // passed over: a "Smith", 0 "123", d "1950" gives "Smith 1950".
        if (!std::isalpha(static_cast<unsigned char>(field.GetSubfieldCodeAt(i)))) continue;
        const std::string value = field.GetSubfieldAt(i);
        if (value.empty()) continue;
        if (!text.empty()) text += ' ';
        text += value;
    }
    return text;
}

TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const std::string& name, const std::string& caption,
                   std::function<void()> click) {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    // An empty function leaves OnClick unset, which is what the items that only open a submenu
    // need.
    if (click) item->OnClick = [click](TObject*) { click(); };
    parent->Add(item);
    return item;
}

}  // namespace

// ---- the seam to the OPAC

namespace {
// The static is created at first use and starts with a plain IEditorSearches. SetEditorSearches
// swaps null for another such object, so EditorSearches can dereference the pointer without a
// test.
std::shared_ptr<IEditorSearches>& Searches() {
    static std::shared_ptr<IEditorSearches> searches = std::make_shared<IEditorSearches>();
    return searches;
}
}  // namespace

void SetEditorSearches(std::shared_ptr<IEditorSearches> searches) {
    Searches() = searches ? std::move(searches) : std::make_shared<IEditorSearches>();
}
// Don't keep this reference: the next SetEditorSearches call may destroy the object behind it.
IEditorSearches& EditorSearches() { return *Searches(); }

// ---- menus

void TEditorWindow::FillFieldSearchMenu(TMenuItem* parent, bool keyword, bool popup) {
    // Callers pass the result of FindItemByName directly, so a menu without the item arrives here
    // as null and is skipped.
    if (!parent) return;
    parent->SetEnabled(true);
    parent->OnClick = nullptr;
    for (const TFieldSearch& search : keyword ? kKeywords : kBrowses) {
        if (search.PopupOnly && !popup) continue;
        const std::string name = std::string(search.Name) + (popup ? "MenuItem" : "MainMenuItem");
        const int command = search.Command;
        const bool subfieldB = search.SubfieldB;
        TMenuItem* item = AddItem(this, parent, name, search.Caption, [this, command, subfieldB] {
            StartFieldSearch(command, subfieldB);
        });
        // Visibility is decided once, when the menu is built. Whether the item is enabled depends
        // on the current field and is worked out again in UpdateFieldActions.
        if ((search.Shown == TFieldSearch::kPublisher && !TIndexPublisherForBrowseFlag::IsSet()) ||
            (search.Shown == TFieldSearch::kPrinter && !TMARCFlag::IsRegistrationOffice()))
            item->SetVisible(false);
        // Items of all four menus gather in this list, so UpdateFieldActions can switch them
        // together.
        fieldSearchItems_.push_back(item);
    }
}

// Popup entries are looked up by name and must already exist, while their main menu counterparts
// are created here. Call it once per window: a second call would add the main menu items and all
// search items again.
void TEditorWindow::BuildFieldActionMenus() {
    FillFieldSearchMenu(EditorPopUpMenu->FindItemByName("AuthorityBrowseMenuItem"), false, true);
    FillFieldSearchMenu(EditorPopUpMenu->FindItemByName("AuthorityKeywordMenuItem"), true, true);
    FillFieldSearchMenu(AddItem(this, MARCEditorMenu, "AuthorityBrowseMainMenuItem", "Authority Browse", nullptr),
                        false, false);
    FillFieldSearchMenu(AddItem(this, MARCEditorMenu, "AuthorityKeywordMainMenuItem", "Authority Keyword", nullptr),
                        true, false);

    // "Database Action" and "Create Authority Record(s)..." on both menus;
    // the two marks of either menu stay in step.
    TMenuItem* popupAction = EditorPopUpMenu->FindItemByName("DatabaseActionMenuItem");
    TMenuItem* mainAction = AddItem(this, MARCEditorMenu, "DatabaseActionMainMenuItem", "Database Action", nullptr);
    for (TMenuItem* action : {popupAction, mainAction}) {
        if (!action) continue;
        const std::string suffix = action == mainAction ? "MainMenuItem" : "MenuItem";
        TMenuItem* merge = AddItem(this, action, "AuthorityDBActionMerge" + suffix, "Merge",
                                   [this] { AuthorityDBActionMergeActionExecute(); });
        TMenuItem* override_ = AddItem(this, action, "AuthorityDBActionOverride" + suffix, "Override",
                                       [this] { AuthorityDBActionOverrideActionExecute(); });
        if (action == popupAction) {
            // These pointers are how the marks are read and set later. Merge and Override of one
            // menu are stored together, so a test of the Merge pointer covers both.
            AuthorityDBActionMergeMenuItem = merge;
            AuthorityDBActionOverrideMenuItem = override_;
        } else {
            AuthorityDBActionMergeMainMenuItem = merge;
            AuthorityDBActionOverrideMainMenuItem = override_;
        }
    }
    AddItem(this, MARCEditorMenu, "CreateAuthRecordsMainMenuItem", "Create Authority Record(s)...",
            [this] { CreateAuthRecordsMenuItemClick(); });
    Generate880TagMenuItem = EditorPopUpMenu->FindItemByName("Generate880TagMenuItem");
    if (Generate880TagMenuItem) Generate880TagMenuItem->OnClick = [this](TObject*) { Generate880ActionExecute(); };
    if (TMenuItem* zaziv = EditorPopUpMenu->FindItemByName("ZAZIVMenuItem"))
        zaziv->OnClick = [this](TObject*) { ZAZIVMenuItemClick(); };
    BuildSerialPatternMenus();
    // The states are refreshed as the popup opens, since they depend on the field and record
    // current at that moment.
    EditorPopUpMenu->OnPopup = [this](TObject*) { UpdateFieldActions(); };
}

void TEditorWindow::UpdateFieldActions() {
    // The field must be of a searchable kind and also have heading text. The one result drives the
    // search items and the submenus that hold them, in both menus.
    const bool searchable = CanSearchCurrentTag() && !GetFieldHeadingText(false).empty();
    for (TMenuItem* item : fieldSearchItems_) item->SetEnabled(searchable);
    for (const char* name : {"AuthorityBrowseMenuItem", "AuthorityKeywordMenuItem"})
        if (TMenuItem* item = EditorPopUpMenu->FindItemByName(name)) item->SetEnabled(searchable);
    for (const char* name : {"AuthorityBrowseMainMenuItem", "AuthorityKeywordMainMenuItem"})
        if (TMenuItem* item = MARCEditorMainMenu->FindItemByName(name)) item->SetEnabled(searchable);
    if (TMenuItem* action = EditorPopUpMenu->FindItemByName("DatabaseActionMenuItem"))
        action->SetEnabled(IsAuthorityRecord());
    if (TMenuItem* action = MARCEditorMainMenu->FindItemByName("DatabaseActionMainMenuItem"))
        action->SetEnabled(IsAuthorityRecord());
    const bool createAuthorities = CreateAuthRecordsActionUpdate();
    if (TMenuItem* item = EditorPopUpMenu->FindItemByName("CreateAuthRecordsMenuItem"))
        item->SetEnabled(createAuthorities);
    if (TMenuItem* item = MARCEditorMainMenu->FindItemByName("CreateAuthRecordsMainMenuItem"))
        item->SetEnabled(createAuthorities);
    if (Generate880TagMenuItem) Generate880TagMenuItem->SetEnabled(Generate880ActionUpdate());
    UpdateSerialPatternItems();
}

// ---- searches from the field

bool TEditorWindow::CanSearchCurrentTag() {
    if (!Connection || !Connection->IsInitialized() || !Connection->SupportsOption(7)) return false;
    TMARCDisplayRow* row = GetCurrentRow();
    const TMARCTag* field = row ? row->GetTag() : nullptr;
    if (!field) return false;
    const int number = field->GetTagNumber();
    // Fields below 10 are control fields without subfields, and 999 is left out as well: 008 and
    // 999 fail, 245 passes.
    if (number < 10 || number > 998) return false;
    const TMARCRec* record = GetCurrentRecord();
    // Field 100 is a personal name heading in MARC 21 but coded processing data in UNIMARC, where
    // there is nothing to search for.
    return !(number == 100 && record && IsUNIMARC(record->GetRecordFormat()));
}

std::string TEditorWindow::GetFieldHeadingText(bool subfieldB) {
    TMARCDisplayRow* row = GetCurrentRow();
    const TMARCTag* field = row ? row->GetTag() : nullptr;
    if (!field) return "";
    // An absent or empty subfield b falls through to the whole heading, so the search still gets a
    // term.
    if (subfieldB) {
        const std::string b = field->GetSubfield('b', 0);
        if (!b.empty()) return b;
    }
    // A 240 is searched by the heading of the record's first 130, if it has one; otherwise by its
    // own text.
    if (field->GetTagNumber() == 240)
        if (const TMARCRec* record = GetCurrentRecord())
            if (const TMARCTag* uniform = record->FindTag(130, 0)) return HeadingTextOf(*uniform);
    return HeadingTextOf(*field);
}

void TEditorWindow::StartFieldSearch(int command, bool subfieldB) {
    // Tested at the click as well, because the enabled state comes from an earlier update. The
    // message falls back to English when no translation is found.
    if (!CurrentConnection()) {
        std::string text = GetUnitMessage("OPACCmd", "NoConnection");
        if (text.empty() || text == GetUnitMessageKey("OPACCmd", "NoConnection"))
            text = "There is no connection to a server.";
        MessageDlg(text, TMsgDlgType::mtError, mbOK);
        return;
    }
    const std::string term = GetFieldHeadingText(subfieldB);
    EditorSearches().OpenSearch(command, term);
    TMARCDisplayRow* row = GetCurrentRow();
    const TMARCTag* field = row ? row->GetTag() : nullptr;
    const TMARCRec* record = GetCurrentRecord();
    if (field && record) {
        // The field is remembered by number and occurrence rather than by pointer, so it can be
        // looked up in the record again when a heading comes back. Without a current field or
        // record, the previous values stay.
        SearchedTagNumber = field->GetTagNumber();
        SearchedTagOccurrence = record->GetTagOccurrence(field);
    }
}

void TEditorWindow::SuggestHeadings() {
    TMARCDisplayRow* row = GetCurrentRow();
    TMARCTag* field = row ? row->GetTag() : nullptr;
    TMARCRec* record = GetCurrentRecord();
    // Suggestions are given for bibliographic records only.
    if (!field || !record || record->GetRecordKind() != kRecordKindBib) return;
    const bool labels = current_->GetMode() == TMARCDisplay::dmLabels;
    // In label mode the edit box supplies the text; in the other modes it is taken from the field,
    // without its first subfield marker.
    const std::string text = labels ? EditBox->GetText() : TypedFieldText(*field, record->GetSubfieldDelimiter());
    CloseTypingRun();
    TAuthHeadingFinder finder(Connection);
    if (finder.Suggest(*field, text)) {
        // A change no command records.
        DropCommandsOf(current_);
        // The field now differs from what was last stored, so the record must count as unsaved in
        // both places.
        record->SetSavedToFile(false);
        record->SetSavedToDatabase(false);
    }
    SetFocus();
    RefreshDisplay();
    if (EditBox) {
        // The caret goes to the end, counted in characters and not bytes: after "é" it is 1, not
        // 2.
        EditBox->SetSelStart(Utf8Chars(EditBox->GetText()));
        EditBox->SetSelLength(0);
    }
    RefreshModifiedPanel();
}

// ---- heading searches for the record

void TEditorWindow::RunHeadingSearch(TAPISearchPtr search, bool bySearch, bool option1, bool option2) {
    // The pending mark and both options are set before the search starts, so they are in place
    // whenever the answer arrives through DispatchAPIMessage.
    if (!search) return;
    (bySearch ? Pending.HeadingInsertionBySearch : Pending.HeadingForInsertion) = true;
    HeadingInsertionOption1 = option1;
    HeadingInsertionOption2 = option2;
    // A search that fails still answers, in its error state.
    search.release()->ExecuteAndNotify(
        [this](TObject*, TObject*, TAPISearch* done) {
            // The window may have closed while the search ran.
            if (IsFormOpen(this)) DispatchAPIMessage(nullptr, *done);
            // The smart pointer gave up the search before it ran, so the callback must release it,
            // even when the window has closed and the answer is dropped.
            done->Release();
        },
        this);
}

// ---- the authority database action

bool TEditorWindow::IsAuthorityRecord() {
    const TMARCRec* record = GetCurrentRecord();
    return record && record->GetRecordKind() == kRecordKindAuthority;
}

// Returns 5 for Merge, 6 for Override and -1 when neither is marked or the record is not an
// authority record. Reading the popup's marks is enough, because SetDatabaseActionMarks keeps the
// main menu's the same.
int TEditorWindow::GetAuthorityDatabaseAction() {
    if (!IsAuthorityRecord() || !AuthorityDBActionMergeMenuItem) return -1;
    if (AuthorityDBActionMergeMenuItem->GetChecked()) return 5;
    if (AuthorityDBActionOverrideMenuItem->GetChecked()) return 6;
    return -1;
}

void TEditorWindow::SetDatabaseActionMarks(bool merge, bool override_) {
    for (TMenuItem* item : {AuthorityDBActionMergeMenuItem, AuthorityDBActionMergeMainMenuItem})
        if (item) item->SetChecked(merge);
    for (TMenuItem* item : {AuthorityDBActionOverrideMenuItem, AuthorityDBActionOverrideMainMenuItem})
        if (item) item->SetChecked(override_);
}

// Works as a switch: choosing Merge marks it and clears Override, and choosing it again leaves
// neither marked, so GetAuthorityDatabaseAction goes back to -1.
void TEditorWindow::AuthorityDBActionMergeActionExecute() {
    if (!AuthorityDBActionMergeMenuItem) return;
    SetDatabaseActionMarks(!AuthorityDBActionMergeMenuItem->GetChecked(), false);
}

void TEditorWindow::AuthorityDBActionOverrideActionExecute() {
    if (!AuthorityDBActionOverrideMenuItem) return;
    SetDatabaseActionMarks(false, !AuthorityDBActionOverrideMenuItem->GetChecked());
}

void TEditorWindow::ResetDatabaseActions() {
    if (!AuthorityDBActionMergeMenuItem) return;
    // Marks are cleared before the record is examined, so a choice made for one record does not
    // carry over to the next.
    SetDatabaseActionMarks(false, false);
    if (!IsAuthorityRecord()) return;
    const TLoadOptionsRegistryInterface options;
    if (!options.GetAuthorityDbActionOverride()) return;
    const int action = options.GetAuthorityDbAction();
    // The stored action takes effect only when the override option is on. 5 marks Merge, 6 marks
    // Override, and another value leaves both clear.
    SetDatabaseActionMarks(action == 5, action == 6);
}

// ---- authority records from the headings

bool TEditorWindow::CreateAuthRecordsActionUpdate() {
    const TMARCRec* record = GetCurrentRecord();
    if (!record || record->GetRecordKind() != kRecordKindBib) return false;
    const int format = record->GetRecordFormat();
    // UNIMARC qualifies only when its authorities are UNIMARC too; the mix with MARC 21
    // authorities is refused.
    return format == kFormatMARC21 || format == kFormatMARC21ISSN || format == kFormatUNIMARCWithUNIMARCAuth;
}

void TEditorWindow::CreateAuthRecordsMenuItemClick() {
    // The menu item may still show an older state, so the condition is tested again at the click.
    if (!CreateAuthRecordsActionUpdate()) return;
    CloseTypingRun();
    TAuthorityBuilder::CreateAuthoritiesFromEditor(GetCurrentRecord());
}

// ---- 880 fields

bool TEditorWindow::Generate880ActionUpdate() {
    // Offered only while the record is shown by tags, for bibliographic records and fields 010 to
    // 998.
    if (!current_ || current_->GetMode() != TMARCDisplay::dmTags) return false;
    const TMARCRec* record = GetCurrentRecord();
    if (!record || record->GetRecordKind() != kRecordKindBib) return false;
    TMARCDisplayRow* row = GetCurrentRow();
    const TMARCTag* field = row ? row->GetTag() : nullptr;
    return field && field->GetTagNumber() >= 10 && field->GetTagNumber() <= 998;
}

void TEditorWindow::Generate880ActionExecute() {
    // Beyond repeating the menu's condition, this establishes that there is a current row with a
    // field, which the code below dereferences without a test.
    if (!Generate880ActionUpdate()) return;
    CloseTypingRun();
    TMARCTag* field = GetCurrentRow()->GetTag();
    const IAltGraphicTagBuilderPtr builder = TAltGraphicTagBuilder::Create();
    builder->Edit880(*field, *this);
}

// ---- title-word abbreviations

std::string TEditorWindow::WordAround(const std::string& text, int caret) {
    const std::size_t at = Utf8Offset(text, caret);
    // At offset 0 there is nothing to the left, and at - 1 would wrap round to the largest value
    // and make rfind search the whole text.
    const std::size_t before = at == 0 ? std::string::npos : text.rfind(' ', at - 1);
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    const std::size_t after = text.find(' ', at);
    // In "Journal of physics" with the caret at 9, the blanks at 7 and 10 bound the word, giving
    // "of". At 7, just behind "Journal", the result is "Journal". A caret between two blanks gives
    // an empty string.
    return text.substr(start, (after == std::string::npos ? text.size() : after) - start);
}

// Stores the word at the caret, which ZAZIVMenuItemClick uses when no text is selected.
void TEditorWindow::ComponentMemoMouseMove() {
    if (EditBox) wordUnderMouse_ = WordAround(EditBox->GetText(), EditBox->GetSelStart());
}

void TEditorWindow::ZAZIVMenuItemClick() {
    TMARCDisplayRow* row = GetCurrentRow();
    const TMARCTag* field = row ? row->GetTag() : nullptr;
    // Only field 222, the key title of a serial, is looked up, and the caret must be in its data
    // and not in the tag or indicators.
    if (!field || field->GetTagNumber() != 222 || !EditBox) return;
    const TElementKind part = GetCurrentPart();
    if (part != ekFieldData && part != ekSubfieldData) return;
    // Selected text wins over the remembered word, so the user can look up a part of a word or
    // several words.
    const std::string word = EditBox->GetSelLength() > 0 ? EditBox->GetSelText() : wordUnderMouse_;
    if (!word.empty()) EditorSearches().LookUpTitleWord(word);
    // The position display and the menus are refreshed even when there was no word to look up.
    ComponentMemoUpdate008Position();
    UpdateEditorMenus();
}

}  // namespace halvex
