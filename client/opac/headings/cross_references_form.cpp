/*
 * Runs a cross-references search for a heading and shows the answer in a window: the first record
 * is the heading searched on, the later ones fill the list of related terms. StartCrossReferences
 * builds the search and an unshown window, and the answer comes back through ReceiveObject, which
 * keeps the search and fills the list. The buttons then work on the record behind the selected
 * row, so rows and result positions must stay in step. Title searches started here carry the same
 * filters as the first search. A second page, shown in place of the list, holds a heading's notes.
 */
#include "client/opac/headings/cross_references_form.h"

#include "client/opac/headings/heading_menus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "client/shell/module_actions.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/search_messages.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

constexpr const char* kUnit = "TOPACCrossReferencesForm";
// Set on the search request and on the present request wherever this window runs a search of its
// own, so that both ask for the same record syntax.
constexpr const char* kMARCSyntax = "1.2.840.10003.5.10";
// Compared with the record format to choose the subfield that holds the relationship code.
constexpr int kUnimarcAuthorities = 5;

std::string Text(const char* key, const char* english) { return LegacyText(kUnit, key, english); }
void Error(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

// One query term with a single attribute, of type 1 and the given value. The caller joins it to a
// query.
std::unique_ptr<TXarQueryNode> CrossReferenceLeaf(int use, const std::string& term)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

// The first field whose tag begins with the digit.
const TMARCTag* FirstTagOfHundred(const TMARCRec& record, int hundred)
{
    // Integer division drops the last two digits: 150 / 100 is 1, so 100 to 199 count as hundred
    // 1. Null tags are passed over.
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (const TMARCTag* tag = record.GetTag(i); tag && tag->GetTagNumber() / 100 == hundred) return tag;
    return nullptr;
}

// For comparing headings: lower case, without trailing punctuation and blanks.
std::string ComparableHeading(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == ',')) text.pop_back();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 would give where char is signed. "Computers. " ends up as "computers".
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Positions count from 1. The result is null without a search, when no record is found or when the
// record is not a MARC one, so callers must check it.
TMARCRec* MARCRecordAt(TAPISearch* search, int position)
{
    return search ? dynamic_cast<TMARCRec*>(search->FindRecord(static_cast<std::uint32_t>(position))) : nullptr;
}

// A white 12 by 12 square with a black frame and three short lines inside it, at heights 4, 6 and
// 8.
ui::TBitmap DrawOutleaf()
{
    ui::TBitmap picture(12, 12);
    ui::TCanvas& canvas = picture.GetCanvas();
    canvas.SetBrushColor(ui::clWhite);
    canvas.FillRect({0, 0, 12, 12});
    canvas.SetPenColor(ui::clBlack);
    canvas.FrameRect({2, 1, 10, 11});
    for (int y : {4, 6, 8}) {
        canvas.MoveTo(4, y);
        canvas.LineTo(8, y);
    }
    return picture;
}

}  // namespace

// Reads the number that follows the word BIBCOUNT in the system field: "BIBCOUNT42" at the end of
// the text gives 42. A null record, a missing field, a missing word or anything but digits in the
// characters taken gives 0.
int BibCount(const TMARCRec* record)
{
    const THalvexTag* system = record ? FindHalvexTag(*record) : nullptr;
    if (!system) return 0;
    const std::string text = system->GetMarkerText();
    const size_t at = text.find("BIBCOUNT");
    if (at == std::string::npos) return 0;
    // At most nine characters are taken, so the largest value is 999999999, which fits an int and
    // keeps stoi from throwing. When the word ends the text, substr gives an empty string, which
    // the next test turns into 0.
    const std::string digits = text.substr(at + 8, 9);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return 0;
    return std::stoi(digits);
}

// Subfield a of the first 1XX field, or empty without such a field. HeadingOf puts a message in
// place of the empty text.
std::string FirstHeadingOf(const TMARCRec& record)
{
    const TMARCTag* tag = FirstTagOfHundred(record, 1);
    return tag ? tag->GetSubfield('a', 0) : "";
}

// Gives the bracketed relation for the list's third column, or an empty text. A record may have
// several 5XX fields, so the one whose heading matches the searched heading is preferred.
std::string RelationshipText(const TMARCRec& record, const std::string& searchedHeading)
{
    const TMARCTag* chosen = nullptr;
    const std::string searched = ComparableHeading(searchedHeading);
    for (int i = 0; i < record.GetTagCount() && !chosen; ++i) {
        const TMARCTag* tag = record.GetTag(i);
        // An empty searched heading must not match, or a 5XX field without a subfield a would be
        // chosen as if it were the one searched for.
        if (tag && tag->GetTagNumber() / 100 == 5 && !searched.empty() &&
            ComparableHeading(tag->GetSubfield('a', 0)) == searched)
            chosen = tag;
    }
    // No field matched, so the first 5XX field stands for the relation.
    if (!chosen) chosen = FirstTagOfHundred(record, 5);
    if (!chosen) return "";
    const std::string code = chosen->GetSubfield(record.GetRecordFormat() == kUnimarcAuthorities ? '5' : 'w', 0);
    if (code.empty()) return "";
    static const std::tuple<char, const char*, const char*> kRelations[] = {
        {'a', "Later", "later"},         {'b', "Earlier", "earlier"},   {'d', "FullForm", "full form"},
        {'f', "Music", "Music"},         {'g', "Narrower", "narrower"}, {'h', "Broader", "broader"},
    };
    // Just the first character of the code counts: "g" and "gnnn" both give the Narrower text,
    // while "nnna" is not in the table and gives an empty one.
    for (const auto& [c, key, english] : kRelations)
        if (code[0] == c) return "[" + Text(key, english) + "]";
    return "";
}

// Maps a bib level to the use attribute for browsing: 'd' gives 21, 'e' 1003, 'h' 4 and 'z' 2009.
// A level in none of the groups, such as 'q', gives 0, which BrowseBtnClick reports as an error.
int UseAttributeOfBibLevel(char level)
{
    if (std::string("dpwy").find(level) != std::string::npos) return 21;
    if (std::string("efgilox").find(level) != std::string::npos) return 1003;
    if (std::string("hkmntu").find(level) != std::string::npos) return 4;
    if (level == 'z') return 2009;
    return 0;
}

// Drawn once, on first use, and kept for the life of the program. Its address matters as well as
// its look: a row has notes when its bitmap pointer equals this one, so it must stay a single
// object.
const ui::TBitmap& TOPACCrossReferencesForm::NotesPicture()
{
    static const ui::TBitmap picture = DrawOutleaf();
    return picture;
}

// Builds the controls, the layout and the menus, then connects the events. The window is not shown
// here; HandleSearchResult does that when the answer has come.
TOPACCrossReferencesForm::TOPACCrossReferencesForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetName("OPACCrossReferencesForm");
    SetCaption("Cross References");
    SetPosition(TPosition::poScreenCenter);

    SearchedGroup = new TGroupBox(this);
    SearchedGroup->SetName("SearchedGroup");
    SearchedGroup->SetCaption("You searched on:");
    HeadingLabel = new TLabel(this);
    HeadingLabel->SetName("HeadingLabel");
    // Headings are data and may contain "&", which a label would otherwise take as the mark of a
    // shortcut key.
    HeadingLabel->SetShowAccelChar(false);
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        return b;
    };
    ViewHeadingBtn = button("ViewHeadingBtn", "View");
    HeadingNotesBtn = button("HeadingNotesBtn", "Notes");
    auto& searched = SearchedGroup->SetRowLayout();
    searched.Add(HeadingLabel, 1);
    searched.Add(ViewHeadingBtn);
    searched.Add(HeadingNotesBtn);

    // Two pages without tabs: one of them shows at a time.
    const auto page = [this](const char* name) {
        auto* panel = new TPanel(this);
        panel->SetName(name);
        panel->SetBevelOuter(TBevelCut::bvNone);
        return panel;
    };
    CrossReferencesPageControl = page("CrossReferencesPageControl");
    CrossReferencesTabSheet = page("CrossReferencesTabSheet");
    NotesTabSheet = page("NotesTabSheet");
    auto& pages = CrossReferencesPageControl->SetColumnLayout();
    pages.Add(CrossReferencesTabSheet, 1);
    pages.Add(NotesTabSheet, 1);

    RefTypeLabel = new TLabel(this);
    RefTypeLabel->SetName("RefTypeLabel");
    RefTypeLabel->SetCaption("Related terms:");
    XRefList = new TMultiColumnListBox(this);
    XRefList->SetName("XRefList");
    XRefList->AddSection("Count", 70).Alignment = TAlignment::taRightJustify;
    XRefList->AddSection("Term", 360);
    XRefList->AddSection("Type", 100);
    XRefList->SetVisibleHeader(false);
    XRefList->SetVisibleLines(false);
    XRefList->SetWordWrap(false);
    auto& list = CrossReferencesTabSheet->SetColumnLayout();
    list.Add(RefTypeLabel);
    list.Add(XRefList, 1);

    NotesHeadingLabel = new TLabel(this);
    NotesHeadingLabel->SetName("NotesHeadingLabel");
    NotesHeadingLabel->SetCaption("Notes for heading:");
    NotesHeadingLabel->SetShowAccelChar(false);
    NotesMemo = new TMemo(this);
    NotesMemo->SetName("NotesMemo");
    NotesMemo->SetReadOnly(true);
    NotesMemo->SetScrollBars(TScrollStyle::ssVertical);
    auto& notes = NotesTabSheet->SetColumnLayout();
    notes.Add(NotesHeadingLabel);
    notes.Add(NotesMemo, 1);
    // The window starts with the list page. The two pages share one place, so one is always hidden
    // when the other is shown.
    NotesTabSheet->SetVisible(false);

    ViewBtn = button("ViewBtn", "View");
    // As the default button it answers Return, which lets the user open the titles straight from
    // the list.
    ViewBtn->SetDefault(true);
    ViewBtn->SetEnabled(false);
    BrowseBtn = button("BrowseBtn", "Browse");
    ViewNotesBtn = button("ViewNotesBtn", "Notes");
    ViewNotesBtn->SetEnabled(false);

    // The three authority commands are actions, so that the pop-up and the
    // "Cross References" entry merged into the main window's menu agree.
    menus_ = std::make_unique<THeadingMenus>(*this, "XRef", [this] { UpdateButtons(); });
    XRefPopup = menus_->Popup;
    menus_->AddWhatsThis();
    menus_->AddPopupItem("", nullptr);
    ViewAuthorityAction = menus_->AddAction("ViewAuthorityAction", "View Authority...", [this] { ViewAuthorityClick(this); });
    AddAuthorityAction =
        menus_->AddAction("AddAuthorityAction", "Add Authority to Editor", [this] { AddAuthorityActionExecute(this); });
    ReplaceHeadingAction = menus_->AddAction("ReplaceHeadingAction", "Replace Heading in Editor",
                                             [this] { ReplaceHeadingActionExecute(this); });
    ViewAuthorityItem = menus_->AddPopupItem("ViewAuthorityItem", ViewAuthorityAction);
    AddAuthorityItem = menus_->AddPopupItem("AddAuthorityItem", AddAuthorityAction);
    ReplaceHeadingItem = menus_->AddPopupItem("ReplaceHeadingItem", ReplaceHeadingAction);
    menus_->AddMenu("CrossReferencesMenu", "Cross References", 21,
                    {ViewAuthorityAction, AddAuthorityAction, ReplaceHeadingAction});
    XRefList->SetPopupMenu(XRefPopup);

    auto& grid = SetGridLayout();
    grid.Add(SearchedGroup, 0, 0, 1, 2);
    grid.Add(CrossReferencesPageControl, 1, 0);
    auto& buttons = grid.AddRow(1, 1).AddColumn();
    for (TButton* b : {ViewBtn, BrowseBtn, ViewNotesBtn}) buttons.Add(b);
    buttons.AddStretch();
    grid.SetRowStretch(1, 1);
    grid.SetColumnStretch(0, 1);
    SetWidth(620);
    SetHeight(380);
    // The opening size, 620 by 380, is also the smallest one. It is read back from the window, so
    // the size must be set before this line.
    SetMinSize(GetWidth(), GetHeight());

    ViewHeadingBtn->OnClick = [this](TObject* sender) { ViewHeadingBtnClick(sender); };
    HeadingNotesBtn->OnClick = [this](TObject* sender) { HeadingNotesBtnClick(sender); };
    ViewBtn->OnClick = [this](TObject* sender) { ViewBtnClick(sender); };
    BrowseBtn->OnClick = [this](TObject* sender) { BrowseBtnClick(sender); };
    ViewNotesBtn->OnClick = [this](TObject* sender) { ViewNotesBtnClick(sender); };
    XRefList->GetList().OnClick = [this](TObject* sender) { XRefListClick(sender); };
    // A double click takes the same way as the View button, which is why ViewBtnClick tests for
    // itself whether the button is enabled.
    XRefList->GetList().OnDblClick = [this](TObject* sender) { ViewBtnClick(sender); };
    // Closing frees the window. StartCrossReferences keeps no pointer to it, so this is how it
    // goes away.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    // Needs the list, the buttons and the actions to exist, so it comes after they are made. With
    // the list still empty, the commands that need a selected row start disabled.
    UpdateButtons();
    menus_->MergeIntoMainWindow();
}

// Defined here, where THeadingMenus is a complete type, as the unique_ptr in menus_ needs in order
// to delete it.
TOPACCrossReferencesForm::~TOPACCrossReferencesForm() = default;

ui::TMainMenu* TOPACCrossReferencesForm::GetMergedMenu() const { return menus_->Menu; }

// Starts the search and returns; the answer arrives later through the callback. A null connection
// does nothing, and an exception on the way is shown as a message.
void TOPACCrossReferencesForm::StartCrossReferences(TConnection* connection, const std::string& term,
                                                    bool itemClassFilter, bool collectionGroupFilter, bool fondsFilter,
                                                    const std::vector<int>& locationValues,
                                                    const std::string& headingText)
{
    if (!connection) return;
    try {
        TAPISearchPtr search =
            TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), connection->GetDefaultDatabase());
        TXarSearchRequest& request = search->GetSearchRequest();
        if (connection->GetServerKind() == skHalvex) request.SetInteger(3, 1000);
        search->SetWindowCount(1000);
        request.SetString(1, "XREF");
        request.SetString(5, kMARCSyntax);
        // The same result set name as in the search request, so that records are fetched from the
        // set this search makes.
        search->GetPresentRequest().SetResultSetId("XREF");
        search->GetPresentRequest().SetPreferredRecordSyntax(kMARCSyntax);
        TXarAttributesPlusTerm& leaf = request.GetQuery().AddAttributesPlusTermFirst(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 2001));
        leaf.GetTerm().SetText(term);
        search->SetQueryText(headingText);

        auto* form = ui::Create<TOPACCrossReferencesForm>(&ui::Application());
        // The form's fields and its connection must be set before AddCarriedFilters, which reads
        // them to extend the query.
        form->headingText_ = headingText;
        form->locationValues_ = locationValues;
        form->locationUsed_ = !locationValues.empty();
        form->fondsFilter_ = fondsFilter;
        form->collectionGroupFilter_ = collectionGroupFilter;
        form->itemClassFilter_ = itemClassFilter;
        form->SetConnection(connection);
        form->AddCarriedFilters(request.GetQuery());
        // The smart pointer gives up the search here, since it has to outlive this call.
        // HandleSearchResult takes ownership again when the search comes back.
        TAPISearch* running = search.release();
        running->ExecuteAndNotify(
            [](TObject* target, TObject*, TAPISearch* done) {
                // The cast gives null when the target is missing or is some other window, and
                // nothing is then called.
                if (auto* window = dynamic_cast<TOPACCrossReferencesForm*>(target)) window->ReceiveObject(done);
            },
            form);
    } catch (const std::exception& e) {
        Error("Failed to start a cross-references search.  " + DescribeException(e));
    }
}

// Joins the locations with OR and adds the whole as one AND condition. Values 3, 7 and 9 become
// ((3 or 7) or 9). Adding them one by one with AND would ask for titles in all the locations at
// once. An empty list leaves the query alone.
void TOPACCrossReferencesForm::AddLocationFilter(TXarQuery& query) const
{
    std::unique_ptr<TXarQueryNode> locations;
    for (int value : locationValues_) {
        auto leaf = CrossReferenceLeaf(8999, std::to_string(value));
        locations = locations
                        ? TXarBooleanQueryNode::Create(std::move(locations), nullptr, kOperatorOr, std::move(leaf))
                        : std::move(leaf);
    }
    if (locations) query.AddNode(kOperatorAnd, std::move(locations));
}

// Applied to the cross-references search and again in SearchTitlesOf, so the titles shown are
// limited in the same way as the related terms. Without a connection or its filters, the
// collection group and item class conditions are left out.
void TOPACCrossReferencesForm::AddCarriedFilters(TXarQuery& query) const
{
    if (locationUsed_) AddLocationFilter(query);
    if (fondsFilter_) query.AddNode(kOperatorAnd, CrossReferenceLeaf(12134, "1"));
    TAbstractSearchFilter* filters = GetConnection() ? GetConnection()->GetSearchFilters() : nullptr;
    if (filters && collectionGroupFilter_) filters->ApplyCollectionGroupFilter(query);
    if (filters && itemClassFilter_) filters->ApplyItemClassFilter(query);
}

void TOPACCrossReferencesForm::ReceiveObject(TObject* object)
{
    if (auto* search = dynamic_cast<TAPISearch*>(object)) {
        HandleSearchResult(*search);
        return;
    }
    // Anything but a search, null included, is reported by its class name or as "nil", and the
    // window closes.
    Error("ResultSetForm received a " + (object ? object->ClassName() : std::string("nil")));
    Close();
}

void TOPACCrossReferencesForm::HandleSearchResult(TAPISearch& search)
{
    // Takes ownership of the search. The comparison matters when the same search is delivered
    // twice: wrapping it again would release the old pointer, and with it the search about to be
    // used.
    if (search_.get() != &search) search_ = TAPISearchPtr(&search, ReleaseSearch);
    if (search.ShowErrors()) {
        Close();
        return;
    }
    // FillList asks for every position up to the result count, so the window is widened when there
    // are more results than it holds. With 1500 results and a window of 1000, it becomes 1500 and
    // the search is updated.
    if (!search.InErrorState() && static_cast<int>(search.GetWindowCount()) < search.GetResultCount()) {
        search.SetWindowCount(static_cast<std::uint32_t>(search.GetResultCount()));
        search.Update();
    }
    FillList();
    SetWindowState(ui::TWindowState::wsNormal);
    Show();
    // The user goes on from the related headings.
    if (XRefList->GetItems().GetCount() > 0 && XRefList->GetList().CanFocus()) XRefList->GetList().SetFocus();
}

TMARCRec* TOPACCrossReferencesForm::SearchedRecord() const { return MARCRecordAt(search_.get(), 1); }

TMARCRec* TOPACCrossReferencesForm::SelectedRecord() const
{
    const int row = XRefList->GetItemIndex();
    if (row < 0 || row >= XRefList->GetItems().GetCount()) return nullptr;
    // Row 0 is result position 2, because position 1 is the searched heading and is not in the
    // list. Row 4 is therefore position 6.
    return MARCRecordAt(search_.get(), row + 2);
}

// Rebuilds the heading and the list from the kept search. It runs when the answer arrives and
// again on a change of language, and leaves the first row selected.
void TOPACCrossReferencesForm::FillList()
{
    XRefList->Clear();
    const int count = search_ ? search_->GetResultCount() : 0;
    for (int position = 1; position <= count; ++position) {
        TMARCRec* record = MARCRecordAt(search_.get(), position);
        if (position == 1)
            ShowSearchedHeading(record);
        else
            AddReferenceLine(record);
    }
    if (XRefList->GetItems().GetCount() > 0) {
        XRefList->SetItemIndex(0);
        if (GetVisible() && XRefList->GetList().CanFocus()) XRefList->GetList().SetFocus();
        // Makes the list the active control also while the window is not yet visible and cannot
        // take the focus.
        SetActiveControl(&XRefList->GetList());
    }
    UpdateButtons();
}

std::string TOPACCrossReferencesForm::HeadingOf(const TMARCRec* record) const
{
    const std::string heading = record ? FirstHeadingOf(*record) : "";
    return heading.empty() ? Text("Missing1XXString", "***No 1XX for this heading***") : heading;
}

void TOPACCrossReferencesForm::ShowSearchedHeading(TMARCRec* record)
{
    // Without a record the captions and buttons stay as they are.
    if (!record) return;
    const int count = BibCount(record);
    if (count <= 0) {
        HeadingLabel->SetCaption(HeadingOf(record));
        RefTypeLabel->SetCaption(Text("NoAvailableTitles", "No titles are available for this term.") + "  " +
                                 Text("RelatedTerms", "Related terms are:"));
        ViewHeadingBtn->SetEnabled(false);
    } else {
        char number[16];
        // The count is left-aligned in nine places, so 42 is followed by seven blanks before the
        // heading. Sixteen bytes hold any positive int and the closing zero.
        std::snprintf(number, sizeof number, "%-9d", count);
        HeadingLabel->SetCaption(number + HeadingOf(record));
        RefTypeLabel->SetCaption(Text("RelatedTerms", "Related terms are:"));
        ViewHeadingBtn->SetEnabled(true);
    }
    HeadingNotesBtn->SetEnabled(GetAuthorityMARCAdapter().HasNotes(*record));
}

void TOPACCrossReferencesForm::AddReferenceLine(TMARCRec* record)
{
    if (!record) {
        // A line is added even without a record. Leaving it out would shift the later rows, and
        // SelectedRecord would then return the wrong record for them. The empty first cell stands
        // for no count.
        XRefList->GetItems().Add("\t***WARNING: NIL RECORD DATA***");
        return;
    }
    TMARCRec* searched = SearchedRecord();
    // The tabs part the line into the three columns Count, Term and Type.
    const std::string line = std::to_string(BibCount(record)) + "\t" + HeadingOf(record) + "\t" +
                             RelationshipText(*record, searched ? FirstHeadingOf(*searched) : "");
    const int row = XRefList->GetItems().Add(line);
    if (GetAuthorityMARCAdapter().HasNotes(*record)) XRefList->SetBitmap(row, &NotesPicture());
}

// Sets the commands from the selected row. It must run after each change of the selection or of
// the page shown.
void TOPACCrossReferencesForm::UpdateButtons()
{
    const int row = XRefList->GetItemIndex();
    const bool selected = row >= 0 && row < XRefList->GetItems().GetCount() && SelectedRecord();
    int count = 0;
    if (selected) {
        const std::string cell = XRefList->GetCell(row, 0);
        // stoi throws on text that does not start with a number, so an empty or non-numeric cell
        // is taken as 0 first.
        count = cell.empty() || !std::isdigit(static_cast<unsigned char>(cell[0])) ? 0 : std::stoi(cell);
    }
    // A term without titles, count 0, can still be browsed but not viewed.
    ViewBtn->SetEnabled(selected && count > 0);
    BrowseBtn->SetEnabled(selected);
    ViewAuthorityAction->SetEnabled(selected);
    // On the notes page this button is the way back to the list, so it stays enabled whatever row
    // is selected.
    ViewNotesBtn->SetEnabled(IsNotesPageShown() || (selected && XRefList->GetBitmap(row) == &NotesPicture()));
    AddAuthorityAction->SetEnabled(selected && GetOPACWindows().HasHeadingTarget());
    ReplaceHeadingAction->SetEnabled(GetOPACWindows().CanReplaceHeading());
}

void TOPACCrossReferencesForm::XRefListClick(ui::TObject*) { UpdateButtons(); }

// Builds a title search from one term and hands it to the search windows. The term is what the
// server looks for, the text what the user reads: the callers pass an authority's control number
// as the term and mostly its heading as the text.
void TOPACCrossReferencesForm::SearchTitlesOf(const std::string& term, const std::string& text, int useAttribute)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        ISearchConnectionPtr searchConnection = SearchConnectionOf(*connection);
        auto request = TAPISearch::BuildSearchRequest(*searchConnection, 5, useAttribute, "");
        request->SetInteger(2, 10000);
        request->SetInteger(1, 1);
        request->SetString(3, "F");
        request->SetInteger(3, 5);
        request->SetString(4, "B");
        request->SetReplaceIndicator(true);
        TXarAttributesPlusTerm& leaf = request->GetQuery().AddAttributesPlusTermFirst(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, useAttribute));
        leaf.GetTerm().SetText(term);
        TAPISearchPtr search = MakeSearch(std::move(searchConnection), std::move(request));
        // The request has been moved into the search by now, so the filters are added through the
        // search and no longer through the local pointer.
        AddCarriedFilters(search->GetSearchRequest().GetQuery());
        search->SetWindowCount(5);
        search->SetQueryText(GetSearchAttributeCaption(std::to_string(useAttribute), 2) + ": " + text);
        search->SetSearchKind(3);
        HandOverHeadingSearch(std::move(search));
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

// The authority's control number; empty (and said so) when it has none.
static std::string AuthorityIdOrError(const TMARCRec* record)
{
    const std::string id = record ? TMARCGeneralAdapter::GetControlNumber(record) : "";
    // A null record gives the empty result without a message; just a record that lacks its number
    // is reported. Callers stop on an empty id.
    if (record && id.empty()) Error(Text("MissingID", "You cannot view this record.  The Auth-ID is missing."));
    return id;
}

void TOPACCrossReferencesForm::ViewHeadingBtnClick(ui::TObject*)
{
    const std::string id = AuthorityIdOrError(SearchedRecord());
    if (!id.empty()) SearchTitlesOf(id, headingText_, 2008);
}

void TOPACCrossReferencesForm::ViewBtnClick(ui::TObject*)
{
    // A double click in the list also arrives here, and it can hit a row with count 0, for which
    // the button is disabled.
    if (!ViewBtn->GetEnabled()) return;
    const std::string id = AuthorityIdOrError(SelectedRecord());
    if (!id.empty()) SearchTitlesOf(id, XRefList->GetCell(XRefList->GetItemIndex(), 1), 2008);
}

void TOPACCrossReferencesForm::ViewAuthorityClick(ui::TObject*)
{
    const std::string id = AuthorityIdOrError(SelectedRecord());
    // The id serves as the term and as the text shown, with use attribute 12102 instead of the
    // 2008 used for titles.
    if (!id.empty()) SearchTitlesOf(id, id, 12102);
}

void TOPACCrossReferencesForm::BrowseBtnClick(ui::TObject*)
{
    const int row = XRefList->GetItemIndex();
    if (row < 0 || row >= XRefList->GetItems().GetCount()) return;
    TMARCRec* record = SelectedRecord();
    if (!record) {
        Error(Text("UnknownRecordType", "Unknown cross-reference record type"));
        return;
    }
    try {
        int use = 0;
        const char level = TMARCGeneralAdapter::GetBibLevel(*record);
        // The tests for tags 160 and 165 come before the bib level and apply to authority records
        // alone. Other records, and authorities with neither tag, go by the level.
        if (record->GetRecordKind() == kRecordKindAuthority && TMARCGeneralAdapter::HasTag160(record))
            use = 12163;
        else if (record->GetRecordKind() == kRecordKindAuthority && TMARCGeneralAdapter::HasTag165(record))
            use = 12164;
        else
            use = UseAttributeOfBibLevel(level);
        if (use == 0) {
            Error(Text("UnknownAuthBibLvl", "Unknown bib level for authority:") + " " + std::string(1, level));
            return;
        }
        GetOPACWindows().OpenBrowse(GetConnection(),
                                    std::string(1, '\x01') + TMARCGeneralAdapter::GetControlNumber(record),
                                    HeadingOf(record), use);
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

bool TOPACCrossReferencesForm::IsNotesPageShown() const
{
    return notesShown_;
}

// Both notes buttons become "View List", as a click on either one now leads back. The flag is set
// first because UpdateButtons reads it.
void TOPACCrossReferencesForm::ShowNotesPage(const std::string& text)
{
    notesShown_ = true;
    CrossReferencesTabSheet->SetVisible(false);
    NotesTabSheet->SetVisible(true);
    for (ui::TButton* b : {ViewNotesBtn, HeadingNotesBtn}) b->SetCaption(Text("ViewList", "View List"));
    NotesHeadingLabel->SetCaption(Text("NotesForHeading", "Notes for heading") + ": " + text);
    UpdateButtons();
}

void TOPACCrossReferencesForm::ShowListPage()
{
    notesShown_ = false;
    NotesTabSheet->SetVisible(false);
    CrossReferencesTabSheet->SetVisible(true);
    // The translated captions of the two buttons, "Notes" without a translation.
    for (ui::TButton* b : {ViewNotesBtn, HeadingNotesBtn}) {
        const std::string caption = GetText("OPACCrossReferencesForm", b->GetName(), "Caption");
        b->SetCaption(caption.empty() ? "Notes" : caption);
    }
    UpdateButtons();
}

void TOPACCrossReferencesForm::FillNotes(const TMARCRec& record)
{
    // AddNote appends, so without this the notes of the heading shown before would stay above the
    // new ones.
    NotesMemo->GetLines().Clear();
    GetAuthorityMARCAdapter().AddNotes(record, *this);
}

void TOPACCrossReferencesForm::AddNote(int tag, const std::string& text)
{
    ui::TStrings& lines = NotesMemo->GetLines();
    // A note from tag 360 is marked as a reference: "Physics" becomes "(see also) Physics". Other
    // tags keep their text unchanged.
    const std::string note = tag == 360 ? "(" + Text("SeeAlso", "see also") + ") " + text : text;
    // The empty line goes in with the note: a memo drops an empty last line.
    lines.Add(lines.GetCount() > 0 ? "\r\n" + note : note);
}

void TOPACCrossReferencesForm::ViewNotesBtnClick(ui::TObject*)
{
    if (IsNotesPageShown()) {
        ShowListPage();
        return;
    }
    const int row = XRefList->GetItemIndex();
    // The picture on the row says whether it has notes, so a row without it is ignored before the
    // record is looked up.
    if (row < 0 || row >= XRefList->GetItems().GetCount() || XRefList->GetBitmap(row) != &NotesPicture()) return;
    TMARCRec* record = SelectedRecord();
    if (!record) {
        Error(Text("NotMarc", "Cannot view notes: this is not a MARC record."));
        return;
    }
    ShowNotesPage(XRefList->GetCell(row, 1));
    FillNotes(*record);
}

void TOPACCrossReferencesForm::HeadingNotesBtnClick(ui::TObject*)
{
    if (IsNotesPageShown()) {
        ShowListPage();
        return;
    }
    TMARCRec* record = SearchedRecord();
    if (!record) {
        Error(Text("NotMarc", "Cannot view notes: this is not a MARC record."));
        return;
    }
    // The heading shown here is the text the search was started with, not the one read from the
    // record.
    ShowNotesPage(headingText_);
    FillNotes(*record);
}

// Fetches the selected authority again by its control number and passes it to the heading manager.
// Without a row, a connection, a number or a record found it returns quietly; Replace can be
// enabled with no row selected, so the null test is needed.
void TOPACCrossReferencesForm::SendAuthorityToEditor(bool replace)
{
    TMARCRec* record = SelectedRecord();
    TConnection* connection = GetConnection();
    if (!record || !connection) return;
    const std::string id = TMARCGeneralAdapter::GetControlNumber(record);
    if (id.empty()) return;
    try {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12102, id);
        search->GetSearchRequest().SetString(5, kMARCSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kMARCSyntax);
        search->Execute();
        TMARCRec* authority = MARCRecordAt(search.get(), 1);
        if (!authority) return;
        // The record is reached through the local search, which ends with this block, so the
        // manager is given a copy instead.
        TPartialPtr<TMARCRec> copy = authority->Clone();
        if (replace)
            GetBibHeadingManager().ReplaceHeading(*copy);
        else
            GetBibHeadingManager().AddAuthority(*copy, false);
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

void TOPACCrossReferencesForm::AddAuthorityActionExecute(ui::TObject*) { SendAuthorityToEditor(false); }

void TOPACCrossReferencesForm::ReplaceHeadingActionExecute(ui::TObject*) { SendAuthorityToEditor(true); }

void TOPACCrossReferencesForm::LanguageChanged()
{
    // Relation texts and captions are made while the list is filled, so filling it again brings
    // them into the new language. Before the answer has come there is nothing to fill.
    if (search_) FillList();
}

}  // namespace halvex
