/*
 * Shows one title record on four tabbed pages and turns what the user enters back into a record.
 * The constructor builds the pages and menus and loads the value lists; EditRecord then reads a
 * record into a model, which ShowFields copies into the controls, and on saving BuildFields
 * collects a new model for the converter. Places, subjects and people live in three lists of the
 * window, and the trees are views of them. An authority search notes in pending_ or browseKind_
 * where its answer belongs. A window opened for a reel also adds a link to the saved title to that
 * reel's record.
 */
#include "client/cat/kamsy/kamsy_form_controls.h"
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/title_bib_form.h"

#include <algorithm>
#include <any>
#include <utility>

#include "client/cat/derive/authority_records.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/kamsy/title_bib_converter.h"
#include "client/cat/kamsy/title_bib_relationship_field_builder.h"
#include "client/opac/search/search_link.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/module_actions.h"
#include "client/shell/msg_disp_form.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace title_form {

// The file of the value lists and, below, its sections. The forms' section name is used twice: to
// fill the list box and later to translate between code and description through lists_, so both
// have to name the same section.
constexpr const char* kValueListFile = "TITLEBIB.TXT";
constexpr const char* kDubbedSection = "TITLEBIB_DS";
constexpr const char* kFormatSection = "TITLEBIB_OF";
constexpr const char* kFormsSection = "TITLEBIB_FOT";
constexpr int kLinkedTitlesView = 20027;
// The Search window's commands of the authority searches.
constexpr int kPeopleSearch = 101;
constexpr int kTitleAuthoritySearch = 102;
// Serves places as well as subjects: SearchAuthorities uses it for everything but people.
constexpr int kSubjectSearch = 103;
constexpr int kTitleKeywordSearch = 152;

using namespace ui;
using kamsy_controls::Caption;
using kamsy_controls::Group;
using kamsy_controls::LeaderChar;
using kamsy_controls::Named;

// The shared scrolling memo, kept low.
TMemo* Memo(TComponent* owner, const char* name, int height = 70)
{
    // The width is as good as unlimited, the height is capped: the memos are added to their pages
    // with a stretch of 1 and would otherwise grow with the window.
    auto* memo = kamsy_controls::Memo(owner, name);
    memo->SetMaxSize(10000, height);
    return memo;
}

// The entries are added in the order of the type numbers, so the item index is the translation
// type, and ShowFields and BuildFields pass it through unconverted. Index 0, "Official", is chosen
// at the start, which agrees with the type of a new model.
TRadioGroup* TranslationTypes(TComponent* owner, const char* name)
{
    auto* group = Named<TRadioGroup>(owner, name);
    group->SetCaption("Translation Type:");
    for (int type = 0; type < 3; ++type) group->GetItems().Add(TranslationTypeText(type));
    group->SetColumns(3);
    group->SetItemIndex(0);
    return group;
}

// This style lets the user choose but not type, so the text read back on saving is an entry of the
// list or empty.
TComboBox* DropDownList(TComponent* owner, const char* name)
{
    auto* combo = Named<TComboBox>(owner, name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

void ErrorBox(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

// The first entry of that whole text, case ignored; none when absent.
void SelectText(TComboBox& combo, const std::string& text) { combo.SetItemIndex(combo.GetItems().IndexOf(text)); }

// The pointer form of any_cast gives null instead of throwing when the node has no data or data of
// another type. The type has to match exactly: a node's Data must be stored as a pointer to
// IInterface, not to one of the item interfaces, or the row reads as empty.
std::shared_ptr<IInterface> ItemOf(TVirtualNode* node)
{
    const auto* item = node ? std::any_cast<std::shared_ptr<IInterface>>(&node->Data) : nullptr;
    return item ? *item : nullptr;
}

// A heading record's field (indicators, then 0x1F-coded subfields) as a
// field's data.
std::string FieldDataOf(const std::string& fieldText)
{
    // What stands before the first 0x1F, the indicators, is dropped. "1 ", 0x1F, "aName", 0x1F,
    // "d1900" becomes the subfields a and d, each behind the delimiter from Globals(). A text
    // without a subfield gives empty data, and the item then counts as typed by hand.
    const size_t first = fieldText.find('\x1f');
    if (first == std::string::npos) return "";
    std::string data = fieldText.substr(first);
    std::replace(data.begin(), data.end(), '\x1f', Globals().GetSubfieldDelimiter());
    return data;
}

// The data with one subfield set (the others as they were).
std::string WithSubfield(const std::string& data, char code, const std::string& text)
{
    // A throwaway record, made so that its tag can do the parsing and writing of the subfields. It
    // is gone when the function returns, and the tag with it, so the result is a string of its own
    // and not a reference into the tag.
    auto scratch = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    TMARCTag* tag = scratch->InsertTag("700", "1 ", data);
    tag->SetSubfield(code, 0, text);
    return tag->GetRawData();
}

}  // namespace title_form

namespace tf = title_form;

// The order of the calls matters. The pages make the controls, BuildMenus hangs its menus on some
// of them, LoadValueLists fills the combos and the list box, and the layout needs the page
// control. The three lists are made in the initialiser, so they exist before any tree can ask for
// a row. The window comes out empty, ready for a new title; EditRecord fills it afterwards.
TTitleBibForm::TTitleBibForm(ui::TComponent* owner, TConnection* connection)
    : TKamsyLevelForm(owner), lists_(std::make_shared<TTemplateFieldManager>()),
      places_(TStdTypedListFactory::CreateList<ITitleBibIndexedValue>()),
      subjects_(TStdTypedListFactory::CreateList<ITitleBibSubjectHeading>()),
      people_(TStdTypedListFactory::CreateList<ITitleBibPersonalNameEntry>())
{
    using namespace ui;
    SetUniqueName("TitleBibForm");
    SetCaption("Edit Title Bib");
    SetPosition(TPosition::poScreenCenter);
    // Without a connection from the caller the window works on the one of the current module.
    SetConnection(connection ? connection : CurrentModuleConnection());

    PageControl = tf::Named<TPageControl>(this, "PageControl");
    BuildScreen1();
    BuildScreen2();
    BuildScreen3();
    BuildScreen4();
    BuildMenus();
    auto& column = SetColumnLayout();
    column.Add(PageControl, 1);
    AddButtonRow(column);
    SetMinSize(631, 600);

    LoadValueLists();
    PageControl->SetActivePageIndex(0);
    SetActiveControl(OriginalTitleEdit);

    // With key preview the form sees a key before the focused control does. Without it FormKeyDown
    // would not get the Ctrl+Tab pressed inside an edit or a memo.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnShow = [this](TObject*) { BringToFront(); };
}

TTitleBibForm::~TTitleBibForm() = default;

// ---- the pages

void TTitleBibForm::BuildScreen1()
{
    using namespace ui;
    Screen1Sheet = tf::Named<TTabSheet>(this, "Screen1Sheet");
    Screen1Sheet->SetCaption("Screen 1 of 4");
    Screen1Sheet->SetPageControl(PageControl);
    auto& page = Screen1Sheet->SetColumnLayout();

    // All controls of the page are made first and laid out afterwards, because Caption and the
    // layout calls take the finished control: a pointer used before its line here would not be set
    // yet.
    ArchiveTitleCheckBox = tf::Named<TCheckBox>(this, "ArchiveTitleCheckBox");
    ArchiveTitleCheckBox->SetCaption("Archive Title");
    OriginalTitleEdit = tf::Named<TEdit>(this, "OriginalTitleEdit");
    WelshTitleEdit = tf::Named<TEdit>(this, "WelshTitleEdit");
    WelshTranslationRadioGroup = tf::TranslationTypes(this, "WelshTranslationRadioGroup");
    EnglishTranslationEdit = tf::Named<TEdit>(this, "EnglishTranslationEdit");
    EnglishTranslationRadioGroup = tf::TranslationTypes(this, "EnglishTranslationRadioGroup");
    SeriesTitleEdit = tf::Named<TEdit>(this, "SeriesTitleEdit");
    VersionEdit = tf::Named<TEdit>(this, "VersionEdit");
    DubbedSubtitledCombo = tf::DropDownList(this, "DubbedSubtitledCombo");
    OriginalFormatCombo = tf::DropDownList(this, "OriginalFormatCombo");
    OriginalLanguageEdit = tf::Named<TEdit>(this, "OriginalLanguageEdit");
    MinutesEdit = tf::Named<TEdit>(this, "MinutesEdit");
    MinutesEdit->SetHint("Min:Sec");
    SecondsEdit = tf::Named<TEdit>(this, "SecondsEdit");
    SecondsEdit->SetHint("Min:Sec");
    NewLanguageEdit = tf::Named<TEdit>(this, "NewLanguageEdit");
    DateEdit = tf::Named<TEdit>(this, "DateEdit");
    SoundCheckBox = tf::Named<TCheckBox>(this, "SoundCheckBox");
    SoundCheckBox->SetCaption("Sound");
    DescriptionMemo = tf::Memo(this, "DescriptionMemo", 90);

    page.Add(ArchiveTitleCheckBox);
    auto& titles = page.AddForm();
    titles.AddRow(tf::Caption(this, "Original Title:", OriginalTitleEdit), OriginalTitleEdit);
    // A box row puts several controls behind one caption. The edit has the stretch 1 and takes the
    // spare width; the radio group keeps its own.
    auto& welsh = titles.AddBoxRow(tf::Caption(this, "Welsh Title:", WelshTitleEdit));
    welsh.Add(WelshTitleEdit, 1);
    welsh.Add(WelshTranslationRadioGroup);
    auto& english = titles.AddBoxRow(tf::Caption(this, "English Translation:", EnglishTranslationEdit));
    english.Add(EnglishTranslationEdit, 1);
    english.Add(EnglishTranslationRadioGroup);
    titles.AddRow(tf::Caption(this, "Series Title:", SeriesTitleEdit), SeriesTitleEdit);
    titles.AddRow(tf::Caption(this, "Version:", VersionEdit), VersionEdit);
    titles.AddRow(tf::Caption(this, "Dubbed/Subtitles:", DubbedSubtitledCombo), DubbedSubtitledCombo);
    titles.AddRow(tf::Caption(this, "Original Format:", OriginalFormatCombo), OriginalFormatCombo);
    titles.AddRow(tf::Caption(this, "Original Language:", OriginalLanguageEdit), OriginalLanguageEdit);
    auto& time = titles.AddBoxRow(tf::Caption(this, "Running Time:", MinutesEdit));
    time.Add(MinutesEdit);
    // Needs no name and no member, as nothing refers to it later; the form is its owner.
    auto* between = new TLabel(this);
    between->SetCaption(" : ");
    time.Add(between);
    time.Add(SecondsEdit);
    time.AddStretch();
    titles.AddRow(tf::Caption(this, "New Language:", NewLanguageEdit), NewLanguageEdit);
    auto& date = titles.AddBoxRow(tf::Caption(this, "Date:", DateEdit));
    date.Add(DateEdit, 1);
    date.Add(SoundCheckBox);
    page.Add(tf::Caption(this, "Description:", DescriptionMemo));
    page.Add(DescriptionMemo, 1);
}

void TTitleBibForm::BuildScreen2()
{
    using namespace ui;
    Screen2Sheet = tf::Named<TTabSheet>(this, "Screen2Sheet");
    Screen2Sheet->SetCaption("Screen 2 of 4");
    Screen2Sheet->SetPageControl(PageControl);
    auto& page = Screen2Sheet->SetColumnLayout();
    SynopsisMemo = tf::Memo(this, "SynopsisMemo");
    ProductionCompanyMemo = tf::Memo(this, "ProductionCompanyMemo", 50);
    CastMemo = tf::Memo(this, "CastMemo", 50);
    // The first pair spells out its type, which fixes the element type for the braces after it.
    // The pairs copy the pointers, so the memos have to be made above the loop.
    for (const auto& [text, memo] : {std::pair<const char*, TMemo*>{"Synopsis:", SynopsisMemo},
                                     {"Production Company:", ProductionCompanyMemo}, {"Cast:", CastMemo}}) {
        page.Add(tf::Caption(this, text, memo));
        page.Add(memo, 1);
    }
    auto* notes = tf::Group(this, "NotesGroupBox", "Notes");
    TitleSourceMemo = tf::Memo(this, "TitleSourceMemo", 50);
    DateSourceMemo = tf::Memo(this, "DateSourceMemo", 50);
    OtherNotesMemo = tf::Memo(this, "OtherNotesMemo", 50);
    auto& noteRows = notes->SetFormLayout();
    noteRows.AddRow(tf::Caption(this, "Title Source:", TitleSourceMemo), TitleSourceMemo);
    noteRows.AddRow(tf::Caption(this, "Date Source:", DateSourceMemo), DateSourceMemo);
    noteRows.AddRow(tf::Caption(this, "Other:", OtherNotesMemo), OtherNotesMemo);
    page.Add(notes, 1);
    auto* shotlist = tf::Group(this, "ShotlistGroupBox", "Shotlist Info");
    ShotlistURLEdit = tf::Named<TEdit>(this, "ShotlistURLEdit");
    CreateShotlistButton = tf::Named<TButton>(this, "CreateShotlistButton");
    CreateShotlistButton->SetCaption("Create Shotlist");
    auto& url = shotlist->SetFormLayout().AddBoxRow(tf::Caption(this, "URL:", ShotlistURLEdit));
    url.Add(ShotlistURLEdit, 1);
    url.Add(CreateShotlistButton);
    page.Add(shotlist);
}

void TTitleBibForm::BuildScreen3()
{
    using namespace ui;
    Screen3Sheet = tf::Named<TTabSheet>(this, "Screen3Sheet");
    Screen3Sheet->SetCaption("Screen 3 of 4");
    Screen3Sheet->SetPageControl(PageControl);
    auto& page = Screen3Sheet->SetRowLayout();

    auto* credits = tf::Group(this, "CreditsGroupBox", "Credits List");
    auto& rows = credits->SetFormLayout();
    // The table holds the addresses of the members, not their values, because the edits do not
    // exist yet: the loop makes each one and stores it in its member. The order here is the order
    // of the rows on the page.
    const std::pair<const char*, TEdit**> edits[] = {
        {"Director:", &DirectorEdit},   {"Producer:", &ProducerEdit}, {"Design:", &DesignEdit},
        {"Photography:", &PhotographyEdit}, {"Lighting:", &LightingEdit}, {"Music:", &MusicEdit},
        {"Sound:", &SoundCreditEdit},   {"Editor:", &EditorEdit},     {"Narrator:", &NarratorEdit},
        {"Script:", &ScriptEdit},       {"Screenplay:", &ScreenplayEdit}, {"BasedOn:", &BasedOnEdit}};
    for (const auto& [text, edit] : edits) {
        // The control's name comes from its caption: "Director:" loses the colon and becomes
        // "DirectorEdit". A blank inside a caption would therefore end up in the name, and
        // changing a caption changes the name too.
        std::string name = std::string(text);
        name = name.substr(0, name.size() - 1) + "Edit";
        // From "Sound:" the rule above would make "SoundEdit", but the member is SoundCreditEdit,
        // so its name is set by hand.
        if (edit == &SoundCreditEdit) name = "SoundCreditEdit";
        *edit = tf::Named<TEdit>(this, name.c_str());
        rows.AddRow(tf::Caption(this, text, *edit), *edit);
    }
    page.Add(credits, 1);

    auto& right = page.AddColumn();
    OtherCreditsMemo = tf::Memo(this, "OtherCreditsMemo", 60);
    RelatedMaterialMemo = tf::Memo(this, "RelatedMaterialMemo", 60);
    FormOfTitleListBox = tf::Named<TListBox>(this, "FormOfTitleListBox");
    // A title can have several forms. The selected rows are the only place where the choice is
    // kept: ShowFields selects them and BuildFields reads them back.
    FormOfTitleListBox->SetMultiSelect(true);
    FormOfTitleListBox->SetMaxSize(10000, 110);
    for (const auto& [text, control] : {std::pair<const char*, TControl*>{"Other Credits:", OtherCreditsMemo},
                                        {"Related Material:", RelatedMaterialMemo},
                                        {"Form of Title:", FormOfTitleListBox}}) {
        right.Add(tf::Caption(this, text, control));
        right.Add(control, 1);
    }
    auto* placeInfo = tf::Group(this, "PlaceInfoGroupBox", "Place Info");
    PlaceInfoListBox = tf::Named<TMultiColumnListBox>(this, "PlaceInfoListBox");
    // Welsh comes first. ShowFields joins its rows with a tab in the same order, so the sections
    // and that line have to change together.
    PlaceInfoListBox->AddSection("Welsh", 130);
    PlaceInfoListBox->AddSection("English", 130);
    PlaceInfoListBox->SetMultiSelect(true);
    PlaceInfoDeleteButton = tf::Named<TButton>(this, "PlaceInfoDeleteButton");
    PlaceInfoDeleteButton->SetCaption("Delete");
    PlaceInfoDeleteButton->OnClick = [this](TObject* sender) { PlaceInfoDeleteButtonClick(sender); };
    auto& info = placeInfo->SetColumnLayout();
    info.Add(PlaceInfoListBox, 1);
    info.AddRow().Add(PlaceInfoDeleteButton);
    right.Add(placeInfo, 1);
}

// The tree keeps no texts of its own: a node fetches its item from the window's list by its index
// and is drawn from that item. The handlers tell the trees apart by comparing them with PlaceTree
// and SubjectTree, which are set only after this method returns. A tree must not get nodes before
// that, or ListOf would take it for the people's.
ui::TStringTree* TTitleBibForm::MakeList(const char* name)
{
    using namespace ui;
    auto* tree = tf::Named<TStringTree>(this, name);
    tree->SetMultiSelect(true);
    tree->SetRowSelect(true);
    tree->OnInitNode = [this, tree](TObject*, TVirtualNode*, TVirtualNode* node, bool& hasChildren) {
        hasChildren = false;
        const IList& list = ListOf(*tree);
        // A node beyond the end of the list stays without data; ItemOf then gives null and the row
        // shows an empty text.
        if (node->Index() < list.Count()) node->Data = list.GetItem(node->Index());
    };
    tree->OnGetText = [this, tree](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = NodeText(*tree, node, column);
    };
    tree->OnEditing = [this, tree](TObject*, TVirtualNode* node, int, bool& allowed) {
        // For places and people the tree's own answer stands. A subject can be edited only if its
        // item allows it, and a row without an item cannot.
        if (tree != SubjectTree) return;
        const auto subject = Supports<ITitleBibSubjectHeading>(tf::ItemOf(node));
        allowed = subject && subject->IsEditable();
    };
    tree->OnNewText = [this, tree](TObject*, TVirtualNode* node, int column, const std::string& text) {
        EditNodeText(*tree, node, column, text);
    };
    // Gives up the node's share of the item. An item that is still in the list lives on.
    tree->OnFreeNode = [](TObject*, TVirtualNode* node) { node->Data.reset(); };
    return tree;
}

void TTitleBibForm::BuildScreen4()
{
    using namespace ui;
    Screen4Sheet = tf::Named<TTabSheet>(this, "Screen4Sheet");
    Screen4Sheet->SetCaption("Screen 4 of 4");
    Screen4Sheet->SetPageControl(PageControl);
    auto& page = Screen4Sheet->SetColumnLayout();

    // The trees come before the table, which copies their pointers. The buttons are made in the
    // loop, so the table holds the addresses of their members.
    PlaceTree = MakeList("PlaceTree");
    PlaceTree->AddColumn("Place", 560);
    PlaceTree->SetHeaderVisible(false);
    SubjectTree = MakeList("SubjectTree");
    SubjectTree->AddColumn("Subjects", 560);
    SubjectTree->SetHeaderVisible(false);
    PeopleTree = MakeList("PeopleTree");
    PeopleTree->AddColumn("Name", 300);
    PeopleTree->AddColumn("Title", 100);
    PeopleTree->AddColumn("Dates", 165);
    PeopleTree->SetHeaderVisible(true);
    const struct {
        const char* Group;
        const char* Caption;
        TStringTree* Tree;
        TButton** Add;
        TButton** Delete;
    } lists[] = {{"PlaceGroupBox", "Place", PlaceTree, &PlaceAddButton, &PlaceDeleteButton},
                 {"SubjectsGroupBox", "Subjects", SubjectTree, &SubjectAddButton, &SubjectDeleteButton},
                 {"PeopleGroupBox", "People", PeopleTree, &PeopleAddButton, &PeopleDeleteButton}};
    for (const auto& list : lists) {
        auto* group = tf::Group(this, list.Group, list.Caption);
        // Cuts the four letters of "Tree" off the control's name: "SubjectTree" gives "Subject",
        // and from it "SubjectAddButton" and "SubjectDeleteButton". A tree whose name ends
        // otherwise would give its buttons a maimed name.
        const std::string base = std::string(list.Tree->GetName()).substr(0, list.Tree->GetName().size() - 4);
        *list.Add = tf::Named<TButton>(this, (base + "AddButton").c_str());
        (*list.Add)->SetCaption("Add");
        *list.Delete = tf::Named<TButton>(this, (base + "DeleteButton").c_str());
        (*list.Delete)->SetCaption("Delete");
        // A copy for the click handlers to capture. The table is a local and gone when the buttons
        // are clicked; the tree itself is not.
        TStringTree* tree = list.Tree;
        (*list.Add)->OnClick = [this, tree](TObject*) { AddButtonClick(*tree); };
        (*list.Delete)->OnClick = [this, tree](TObject*) { DeleteButtonClick(*tree); };
        auto& rows = group->SetRowLayout();
        rows.Add(tree, 1);
        auto& buttons = rows.AddColumn();
        buttons.Add(*list.Add);
        buttons.Add(*list.Delete);
        buttons.AddStretch();
        page.Add(group, 1);
    }

    auto* linked = tf::Group(this, "LinkedTitlesGroupBox", "Linked Titles");
    LinkedTitlesGrid = tf::Named<TPersistentGrid>(this, "LinkedTitlesGrid");
    PrepareLabelValueGrid(*LinkedTitlesGrid, this, "LinkedTitles", 0, 560);
    LinkedTitlesGrid->SetScrollBars(TScrollStyle::ssVertical);
    LinkedTitlesGrid->OnCellClick = [this](TObject*, int column, int row) { LinkedTitlesGridCellClick(column, row); };
    linked->SetColumnLayout().Add(LinkedTitlesGrid, 1);
    page.Add(linked, 1);
}

// Runs after the pages are built, since it attaches the menus to the three trees and the series
// title edit.
void TTitleBibForm::BuildMenus()
{
    using namespace ui;
    ListsMenu = tf::Named<TPopupMenu>(this, "ListsMenu");
    // Makes an item, adds it to the menu and returns it, so that it can be kept in a member: the
    // OnPopup handlers need the members to switch the items on and off. The action is captured by
    // value, because the parameter ends with the call.
    const auto item = [this](TPopupMenu* menu, const char* name, const char* caption, std::function<void()> run) {
        auto* made = tf::Named<TMenuItem>(this, name);
        made->SetCaption(caption);
        made->OnClick = [run](TObject*) { run(); };
        menu->GetItems()->Add(made);
        return made;
    };
    CreateNewAuthorityItem = item(ListsMenu, "CreateNewAuthorityItem", "Create New Authority", [this] { CreateNewAuthority(); });
    SearchPeopleItem = item(ListsMenu, "SearchPeopleItem", "Search People Authorities",
                            [this] { SearchAuthorities(TTitleAuthoritySearch::People); });
    SearchPlaceItem = item(ListsMenu, "SearchPlaceItem", "Search Place Authorities",
                           [this] { SearchAuthorities(TTitleAuthoritySearch::Place); });
    SearchSubjectItem = item(ListsMenu, "SearchSubjectItem", "Search Subject Authorities",
                             [this] { SearchAuthorities(TTitleAuthoritySearch::Subject); });
    // Worked out anew each time the menu opens. Creating is offered as soon as any of the lists
    // has a row, because CreateNewAuthority goes through all three. A search is tied to the tree
    // the menu was opened on, so at most one of the three is enabled.
    ListsMenu->OnPopup = [this](TObject*) {
        const TComponent* on = ListsMenu->GetPopupComponent();
        CreateNewAuthorityItem->SetEnabled(places_->Count() + subjects_->Count() + people_->Count() > 0);
        SearchPeopleItem->SetEnabled(on == PeopleTree);
        SearchPlaceItem->SetEnabled(on == PlaceTree);
        SearchSubjectItem->SetEnabled(on == SubjectTree);
    };
    for (TStringTree* tree : {PlaceTree, SubjectTree, PeopleTree}) tree->SetPopupMenu(ListsMenu);

    SeriesTitleMenu = tf::Named<TPopupMenu>(this, "SeriesTitleMenu");
    SearchTitleAuthoritiesItem = item(SeriesTitleMenu, "SearchTitleAuthoritiesItem", "Search Title Authorities",
                                      [this] { SearchSeriesAuthorities(TTitleAuthoritySearch::SeriesByBrowse); });
    SearchTitleKeywordItem = item(SeriesTitleMenu, "SearchTitleKeywordItem", "Search Title Headings by Keyword",
                                  [this] { SearchSeriesAuthorities(TTitleAuthoritySearch::SeriesByKeyword); });
    CreateSeriesAuthorityItem = item(SeriesTitleMenu, "CreateSeriesAuthorityItem", "Create New Authority",
                                     [this] { CreateNewSeriesAuthority(); });
    // Without a series title there is no heading to make. CreateNewSeriesAuthority tests this
    // again for itself.
    SeriesTitleMenu->OnPopup = [this](TObject*) {
        CreateSeriesAuthorityItem->SetEnabled(!SeriesTitleEdit->GetText().empty());
    };
    SeriesTitleEdit->SetPopupMenu(SeriesTitleMenu);
}

// ---- filling

void TTitleBibForm::LoadValueLists()
{
    // The file object is needed for loading only. What lists_ takes in here outlives it and serves
    // ShowFields and BuildFields for their translations.
    TTemplateManager file(tf::kValueListFile);
    file.LoadItems(tf::kDubbedSection, DubbedSubtitledCombo->GetItems(), *lists_);
    file.LoadItems(tf::kFormatSection, OriginalFormatCombo->GetItems(), *lists_);
    file.LoadItems(tf::kFormsSection, FormOfTitleListBox->GetItems(), *lists_);
    // A new title starts with the first entry chosen; an empty section leaves the combo without a
    // choice. For a stored record ShowFields chooses again.
    for (ui::TComboBox* combo : {DubbedSubtitledCombo, OriginalFormatCombo})
        if (combo->GetItems().GetCount() > 0) combo->SetItemIndex(0);
}

// Meant for a fresh window and to be called once: the lists, the place pairs and the selected
// forms of title are added to and not cleared, so a second call would show rows twice. A stored
// record has to be in the window before the call, because LoadLinkedTitles asks GetRecord for it.
void TTitleBibForm::ShowFields(const ITitleBibFields& fields)
{
    ArchiveTitleCheckBox->SetChecked(fields.GetArchiveTitle());
    OriginalTitleEdit->SetText(fields.GetOriginalTitle());
    WelshTitleEdit->SetText(fields.GetWelshTitle());
    WelshTranslationRadioGroup->SetItemIndex(fields.GetWelshTranslationType());
    EnglishTranslationEdit->SetText(fields.GetEnglishTranslation());
    EnglishTranslationRadioGroup->SetItemIndex(fields.GetEnglishTranslationType());
    SeriesTitleEdit->SetText(fields.GetSeriesTitle());
    VersionEdit->SetText(fields.GetVersion());
    tf::SelectText(*DubbedSubtitledCombo, fields.GetDubbedSubtitled());
    tf::SelectText(*OriginalFormatCombo, fields.GetOriginalFormat());
    OriginalLanguageEdit->SetText(fields.GetOriginalLanguage());
    MinutesEdit->SetText(fields.GetMinutes());
    SecondsEdit->SetText(fields.GetSeconds());
    NewLanguageEdit->SetText(fields.GetNewLanguage());
    DateEdit->SetText(fields.GetDate());
    SoundCheckBox->SetChecked(fields.GetSound());
    DescriptionMemo->SetText(fields.GetDescription());
    SynopsisMemo->SetText(fields.GetSynopsis());
    ProductionCompanyMemo->SetText(fields.GetProductionCompany());
    CastMemo->SetText(fields.GetCast());
    TitleSourceMemo->SetText(fields.GetTitleSourceNote());
    DateSourceMemo->SetText(fields.GetDateSourceNote());
    OtherNotesMemo->SetText(fields.GetOtherNotes());
    ShotlistURLEdit->SetText(fields.GetShotlistURL());
    for (const auto& [edit, text] : {std::pair{DirectorEdit, fields.GetDirector()},
                                     {ProducerEdit, fields.GetProducer()},
                                     {DesignEdit, fields.GetDesign()},
                                     {PhotographyEdit, fields.GetPhotography()},
                                     {LightingEdit, fields.GetLighting()},
                                     {MusicEdit, fields.GetMusic()},
                                     {SoundCreditEdit, fields.GetSoundCredit()},
                                     {EditorEdit, fields.GetEditor()},
                                     {NarratorEdit, fields.GetNarrator()},
                                     {ScriptEdit, fields.GetScript()},
                                     {ScreenplayEdit, fields.GetScreenplay()},
                                     {BasedOnEdit, fields.GetBasedOn()}})
        edit->SetText(text);
    OtherCreditsMemo->SetText(fields.GetOtherCredits());
    RelatedMaterialMemo->SetText(fields.GetRelatedMaterial());
    distributor_ = fields.GetDistributor();

    // The model holds codes while the list box shows descriptions. Each code is trimmed and
    // translated through lists_; an empty description, or one that the box does not contain,
    // selects nothing.
    const IList& forms = *fields.GetFormsOfTitle();
    for (int i = 0; i < forms.Count(); ++i) {
        const auto form = Supports<ITitleBibListValue>(forms.GetItem(i));
        const std::string description =
            form ? lists_->GetDescription(tf::kFormsSection, kamsy_text::Trim(form->GetValue())) : std::string();
        if (description.empty()) continue;
        const int index = FormOfTitleListBox->GetItems().IndexOf(description);
        if (index >= 0) FormOfTitleListBox->SetSelected(index, true);
    }
    LoadLinkedTitles();

    // The window's own copies: what is edited here never touches the model.
    const IList& places = *fields.GetPlaces();
    for (int i = 0; i < places.Count(); ++i)
        if (const auto place = Supports<ITitleBibIndexedValue>(places.GetItem(i)))
            places_->Append(TTitleBibIndexedValueFactory::CreateIndexedValue(place->GetText(), place->GetData()));
    const IList& subjects = *fields.GetSubjectHeadings();
    for (int i = 0; i < subjects.Count(); ++i)
        if (const auto subject = Supports<ITitleBibSubjectHeading>(subjects.GetItem(i)))
            subjects_->Append(TTitleBibSubjectHeadingFactory::CreateSubjectHeading(
                subject->GetHeading(), subject->GetSubheading(), subject->IsEditable(), subject->GetHeadingData()));
    const IList& people = *fields.GetPersonalNames();
    for (int i = 0; i < people.Count(); ++i)
        if (const auto person = Supports<ITitleBibPersonalNameEntry>(people.GetItem(i)))
            people_->Append(TTitleBibPersonalNameEntryFactory::CreatePersonalNameEntry(
                person->GetName(), person->GetTitle(), person->GetDates(), person->GetData()));
    // Comes after all three lists are filled, because the number of nodes is taken from them.
    for (ui::TStringTree* tree : {PlaceTree, SubjectTree, PeopleTree}) RebuildTree(*tree);

    const IList& pairs = *fields.GetPlaceInfo();
    for (int i = 0; i < pairs.Count(); ++i)
        if (const auto pair = Supports<ITitleBibPlaceInfo>(pairs.GetItem(i))) {
            // The tab parts the two columns. Row n of the box and placeCodes_[n] belong to the
            // same pair, so whatever adds or deletes a row has to do the same to the codes, or the
            // wrong pair would be deleted on saving.
            PlaceInfoListBox->GetItems().Add(pair->GetWelshName() + "\t" + pair->GetEnglishName());
            placeCodes_.push_back(PlacePairCode(pair->GetCode()));
        }
}

void TTitleBibForm::LoadLinkedTitles()
{
    LinkedTitlesGrid->Clear();
    if (const TMARCRec* record = GetRecord()) {
        // In a MARC 21 leader, position 06 is the type of record and 07 the bibliographic level;
        // the view is asked for with these two characters.
        const std::shared_ptr<IView> view = TViewFactory::CreateView(
            GetConnection(), tf::kLinkedTitlesView, tf::LeaderChar(*record, 6), tf::LeaderChar(*record, 7));
        const auto presentation = TViewPresentationFactory::CreatePresentation(LinkedTitlesGrid, 0);
        // Either can be null; the grid is then left unwritten.
        if (view && presentation)
            TListViewMARCCombiner(view->GetFields(record->GetRecordSyntax()), presentation, *record).Write(0);
    }
    TVariant first;
    LinkedTitlesGrid->GetValue(0, 0, first);
    // An empty first cell is taken to mean that row 0 holds nothing. The row is removed, so a
    // title without links, or a window without a record, does not show a blank line.
    if (first.IsEmpty() || first.IsNull() || first.AsString().empty()) LinkedTitlesGrid->DeleteRow(0);
}

// ---- the three lists

IList& TTitleBibForm::ListOf(const ui::TStringTree& tree) const
{
    // The trees are told apart by their address, and whatever is neither the place tree nor the
    // subject tree counts as the people's. The result is the window's own list, so changes made
    // through it stay.
    return &tree == PlaceTree ? *places_ : &tree == SubjectTree ? *subjects_ : *people_;
}

// Clear drops all nodes, so a node pointer held by the caller is dead afterwards and has to be
// fetched again with GetRoot. The new nodes are still without items; OnInitNode gives them theirs.
void TTitleBibForm::RebuildTree(ui::TStringTree& tree)
{
    tree.Clear();
    tree.SetRootNodeCount(ListOf(tree).Count());
}

std::string TTitleBibForm::NodeText(const ui::TStringTree& tree, ui::TVirtualNode* node, int column) const
{
    const std::shared_ptr<IInterface> item = tf::ItemOf(node);
    if (&tree == PlaceTree) {
        const auto place = Supports<ITitleBibIndexedValue>(item);
        return place ? place->GetText() : "";
    }
    if (&tree == SubjectTree) {
        const auto subject = Supports<ITitleBibSubjectHeading>(item);
        if (!subject) return "";
        // A heading "Mining" with the subheading "Wales" reads "Mining SUBHEADING: Wales"; without
        // a subheading the heading stands alone.
        return subject->GetHeading() +
               (subject->GetSubheading().empty() ? "" : " SUBHEADING: " + subject->GetSubheading());
    }
    const auto person = Supports<ITitleBibPersonalNameEntry>(item);
    if (!person) return "";
    // Column 0 is the name, 1 the title, and any other number the dates.
    return column == 0 ? person->GetName() : column == 1 ? person->GetTitle() : person->GetDates();
}

// Takes the text typed into a row. Unchanged text returns early, so that opening and closing an
// edit does not cost the row its field data. A changed place or subject without data is altered in
// place; in the other cases a new item takes the old one's position in the list.
void TTitleBibForm::EditNodeText(ui::TStringTree& tree, ui::TVirtualNode* node, int column, const std::string& text)
{
    const std::shared_ptr<IInterface> item = tf::ItemOf(node);
    IList& list = ListOf(tree);
    // Typed as a pointer to IInterface on purpose: it is assigned to the node's Data below, and
    // ItemOf finds it there only under exactly this type.
    std::shared_ptr<IInterface> edited;
    if (&tree == PlaceTree) {
        const auto place = Supports<ITitleBibIndexedValue>(item);
        if (!place || place->GetText() == text) return;
        // The field it came with no longer says what the row says: the row
        // is saved from its text, as one typed.
        if (place->GetData().empty())
            place->SetText(text);
        else
            edited = TTitleBibIndexedValueFactory::CreateIndexedValue(text, "");
    } else if (&tree == SubjectTree) {
        const auto subject = Supports<ITitleBibSubjectHeading>(item);
        if (!subject || !subject->IsEditable() || subject->GetHeading() == text) return;
        // The same rule as for places: a heading that came with a field gets a new item without
        // data. The subheading is carried over and the row stays editable.
        if (subject->GetHeadingData().empty())
            subject->SetHeading(text);
        else
            edited = TTitleBibSubjectHeadingFactory::CreateSubjectHeading(text, subject->GetSubheading(), true, "");
    } else {
        const auto person = Supports<ITitleBibPersonalNameEntry>(item);
        if (!person) return;
        // The three columns are the subfields $a, $c and $d of the person's field.
        const char code = column == 0 ? 'a' : column == 1 ? 'c' : 'd';
        std::string name = person->GetName(), title = person->GetTitle(), dates = person->GetDates();
        // Refers to one of the three copies, so the assignment below changes that part alone and
        // all three can be passed on to the new entry.
        std::string& part = column == 0 ? name : column == 1 ? title : dates;
        if (part == text) return;
        part = text;
        // The edited part replaces its subfield; the others stay.
        const std::string data = person->GetData().empty() ? "" : tf::WithSubfield(person->GetData(), code, text);
        edited = TTitleBibPersonalNameEntryFactory::CreatePersonalNameEntry(name, title, dates, data);
    }
    if (!edited) return;
    // The new item goes in first and pushes the old one down by one; removing the old one closes
    // the gap. Row 2 of 5 stays row 2, so the nodes keep their indexes and the tree needs no
    // rebuild. The node has to be given the new item as well, since it would go on showing the old
    // one.
    const int index = node->Index();
    list.Insert(list.IteratorAt(index), edited);
    list.Remove(item);
    node->Data = edited;
}

void TTitleBibForm::AddButtonClick(ui::TStringTree& tree)
{
    // An open edit is ended while its node still exists: RebuildTree further down drops all nodes.
    if (tree.IsEditing()) tree.EndEditNode();
    IList& list = ListOf(tree);
    // The empty data marks the row as typed by hand. A subject is made editable, because OnEditing
    // would otherwise refuse the edit that is opened at the end.
    if (&tree == PlaceTree)
        list.Append(TTitleBibIndexedValueFactory::CreateIndexedValue("", ""));
    else if (&tree == SubjectTree)
        list.Append(TTitleBibSubjectHeadingFactory::CreateSubjectHeading("", "", true, ""));
    else
        list.Append(TTitleBibPersonalNameEntryFactory::CreatePersonalNameEntry("", "", "", ""));
    RebuildTree(tree);
    // Append puts the item at the end, so the last root node is its row. It is looked up after the
    // rebuild and becomes the only selected row before it opens for typing in the first column.
    ui::TVirtualNode* last = tree.GetRoot(tree.GetRootNodeCount() - 1);
    tree.ScrollIntoView(last);
    tree.SetFocusedNode(last);
    tree.ClearSelection();
    tree.SetSelected(last, true);
    if (tree.CanFocus()) tree.SetFocus();
    tree.EditNode(last, 0);
}

void TTitleBibForm::DeleteButtonClick(ui::TStringTree& tree)
{
    if (tree.IsEditing()) tree.EndEditNode();
    IList& list = ListOf(tree);
    // Removes by item and not by row number, so that taking out one row does not shift the next.
    // The tree is left alone until the loop is done, which keeps the selected nodes valid. A node
    // without an item is passed over.
    for (ui::TVirtualNode* node : tree.GetSelectedNodes())
        if (const std::shared_ptr<IInterface> item = tf::ItemOf(node)) list.Remove(item);
    RebuildTree(tree);
}

// Puts a found heading at the end of the list and scrolls to it. Rows already there are not
// replaced; that is done by TakeHeadingRecord.
void TTitleBibForm::AppendFound(ui::TStringTree& tree, std::shared_ptr<IInterface> item)
{
    ListOf(tree).Append(std::move(item));
    RebuildTree(tree);
    tree.ScrollIntoView(tree.GetRoot(tree.GetRootNodeCount() - 1));
}

void TTitleBibForm::PlaceInfoDeleteButtonClick(ui::TObject* /*sender*/)
{
    // Goes from the last row up: deleting row 4 leaves rows 0 to 3 where they were, so neither the
    // box nor placeCodes_ needs its index corrected.
    for (int row = PlaceInfoListBox->GetItems().GetCount() - 1; row >= 0; --row) {
        if (!PlaceInfoListBox->GetSelected(row)) continue;
        PlaceInfoListBox->GetItems().Delete(row);
        if (row < int(placeCodes_.size())) {
            // The record is not touched yet. The code waits in deletedPlaceCodes_ until
            // UpdateRecord takes the pair out.
            deletedPlaceCodes_.push_back(placeCodes_[row]);
            placeCodes_.erase(placeCodes_.begin() + row);
        }
    }
}

void TTitleBibForm::LinkedTitlesGridCellClick(int column, int row)
{
    FollowGridCellLink(*LinkedTitlesGrid, column, row, *this, GetConnection());
}

// ---- the authority file

void TTitleBibForm::SearchAuthorities(TTitleAuthoritySearch kind)
{
    ui::TStringTree& tree =
        kind == TTitleAuthoritySearch::People ? *PeopleTree : kind == TTitleAuthoritySearch::Place ? *PlaceTree
                                                                                                 : *SubjectTree;
    if (tree.IsEditing()) tree.EndEditNode();
    // Set before the search starts, because the answer comes by another method, which learns from
    // it which list is meant.
    pending_ = kind;
    const std::vector<ui::TVirtualNode*> selected = tree.GetSelectedNodes();
    // The first selected row gives the search term; with nothing selected the search starts with
    // an empty one.
    const std::shared_ptr<IInterface> item = selected.empty() ? nullptr : tf::ItemOf(selected.front());
    std::string term;
    if (const auto subject = Supports<ITitleBibSubjectHeading>(item)) {
        term = subject->GetHeading() + " " + subject->GetSubheading();
        // Takes off the blank that an empty subheading leaves: "Mining " becomes "Mining". If both
        // parts are empty, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole term is
        // erased.
        term.erase(term.find_last_not_of(' ') + 1);
    } else if (const auto place = Supports<ITitleBibIndexedValue>(item)) {
        term = place->GetText();
    } else if (const auto person = Supports<ITitleBibPersonalNameEntry>(item)) {
        term = person->GetName();
        // Each part brings its own blank, so a person without a title gives the name and the dates
        // with a single blank between them.
        if (!person->GetTitle().empty()) term += " " + person->GetTitle();
        if (!person->GetDates().empty()) term += " " + person->GetDates();
    }
    TAuthoritySearchHandler::SearchHeading(kind == TTitleAuthoritySearch::People ? tf::kPeopleSearch
                                                                                 : tf::kSubjectSearch,
                                           term);
}

void TTitleBibForm::SearchSeriesAuthorities(TTitleAuthoritySearch kind)
{
    // The two series kinds differ in the search they start. The heading that comes back goes into
    // the series title edit in both cases.
    pending_ = kind;
    TAuthoritySearchHandler::SearchHeading(
        kind == TTitleAuthoritySearch::SeriesByKeyword ? tf::kTitleKeywordSearch : tf::kTitleAuthoritySearch,
        SeriesTitleEdit->GetText());
}

void TTitleBibForm::CreateNewAuthority()
{
    // All rows of the three lists go in, not just the selected ones or those of the tree the menu
    // was opened on. One builder collects them and is run once at the end.
    TKamsyAuthorityBuilder builder;
    for (int i = 0; i < places_->Count(); ++i)
        if (const auto place = Supports<ITitleBibIndexedValue>(places_->GetItem(i)))
            builder.AddGeographicSubject(place->GetText());
    for (int i = 0; i < subjects_->Count(); ++i)
        if (const auto subject = Supports<ITitleBibSubjectHeading>(subjects_->GetItem(i)))
            builder.AddTopicalSubject(subject->GetHeading());
    for (int i = 0; i < people_->Count(); ++i)
        if (const auto person = Supports<ITitleBibPersonalNameEntry>(people_->GetItem(i)))
            builder.AddPersonalName(person->GetName(), person->GetTitle(), person->GetDates());
    builder.CreateAuthorities();
}

void TTitleBibForm::CreateNewSeriesAuthority()
{
    if (SeriesTitleEdit->GetText().empty()) return;
    TKamsyAuthorityBuilder builder;
    builder.AddSeries(SeriesTitleEdit->GetText());
    builder.CreateAuthorities();
}

// Switching browse mode on moves a waiting place, subject or people search from pending_ to
// browseKind_. TakeHeadingRecord then knows the list, and TakeAuthorityRecord, finding pending_
// empty, does not take an answer for the same request. Switching it off changes the flag alone.
void TTitleBibForm::SetHeadingBrowseMode(bool browse)
{
    browseMode_ = browse;
    if (!browse) return;
    if (pending_ == TTitleAuthoritySearch::Subject || pending_ == TTitleAuthoritySearch::Place ||
        pending_ == TTitleAuthoritySearch::People) {
        browseKind_ = pending_;
        pending_ = TTitleAuthoritySearch::None;
    }
}

// Takes the search over. After release() no smart pointer looks after it, so the callback has to
// call Release, whether or not the window is still there. The answer can come after the window has
// closed, which is why IsFormOpen is asked before the window is used.
void TTitleBibForm::TakeHeadingSearch(TConnection* /*connection*/, TAPISearchPtr search)
{
    if (!search) return;
    // A search that fails still answers, in its error state.
    search.release()->ExecuteAndNotify(
        [this](TObject*, TObject*, TAPISearch* done) {
            if (IsFormOpen(this)) DispatchAPIMessage(nullptr, *done);
            done->Release();
        },
        this);
}

// In browse mode the answer is read as a heading record, otherwise as a MARC authority record.
// TakeHeadingRecord switches the mode off again, so it holds for one answer.
void TTitleBibForm::HandleSearchResult(TAPISearch& search)
{
    if (browseMode_)
        TakeHeadingRecord(search);
    else
        TakeAuthorityRecord(search);
}

void TTitleBibForm::TakeAuthorityRecord(TAPISearch& search)
{
    try {
        // With no search waiting, the answer is ignored. A result that does not pass the check
        // leaves pending_ as it was, so a later one can still be taken; it is cleared only after
        // the heading has reached its list or the series edit.
        if (pending_ == TTitleAuthoritySearch::None || !CheckEditorSearchResult(search)) return;
        const TMARCRec& authority = *search.FindRecord(1)->GetMARCRecord();
        if (pending_ == TTitleAuthoritySearch::People) {
            const TNameParts name = TKamsyHeadingManager::GetNameParts(authority);
            AppendFound(*PeopleTree, TTitleBibPersonalNameEntryFactory::CreatePersonalNameEntry(
                                         name.Name, name.Titles, name.Dates, name.FieldData));
        } else {
            // Subjects, places and series titles are shown as one text, so they share this
            // reading, while a person is needed in parts. The last branch is the series, whose
            // heading replaces the text of the edit.
            const THeadingParts heading = TKamsyHeadingManager::GetHeading(authority);
            if (pending_ == TTitleAuthoritySearch::Subject)
                AppendFound(*SubjectTree, TTitleBibSubjectHeadingFactory::CreateSubjectHeading(
                                              heading.DisplayText, "", true, heading.FieldData));
            else if (pending_ == TTitleAuthoritySearch::Place)
                AppendFound(*PlaceTree,
                            TTitleBibIndexedValueFactory::CreateIndexedValue(heading.DisplayText, heading.FieldData));
            else
                SeriesTitleEdit->SetText(heading.DisplayText);
        }
        pending_ = TTitleAuthoritySearch::None;
        // To the front with the keyboard: the user goes on here.
        Show();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        tf::ErrorBox(DescribeException(e));
    }
}

void TTitleBibForm::TakeHeadingRecord(TAPISearch& search)
{
    // The kind is copied and the state reset before anything can return or throw, so a failed or
    // empty answer does not leave the window in browse mode for the next one.
    const TTitleAuthoritySearch kind = browseKind_;
    browseMode_ = false;
    browseKind_ = TTitleAuthoritySearch::None;
    try {
        if (search.ShowErrors()) return;
        // The cast gives null for a missing record as well as for one of another type, so one test
        // covers both.
        const auto* heading = dynamic_cast<const TXarHeadingRecord*>(search.FindRecord(1));
        if (!heading || kind == TTitleAuthoritySearch::None) return;
        ui::TStringTree& tree = kind == TTitleAuthoritySearch::People ? *PeopleTree
                                : kind == TTitleAuthoritySearch::Place ? *PlaceTree
                                                                       : *SubjectTree;
        std::shared_ptr<IInterface> item;
        if (kind == TTitleAuthoritySearch::People) {
            // A heading record carries its field as text with indicators and 0x1F codes, so the
            // field goes through FieldDataOf here; the authority records above give data that is
            // used as it is.
            const TNameParts name = TKamsyHeadingManager::GetNamePartsFromHeadingRecord(heading);
            item = TTitleBibPersonalNameEntryFactory::CreatePersonalNameEntry(name.Name, name.Titles, name.Dates,
                                                                              tf::FieldDataOf(name.FieldData));
        } else {
            const THeadingParts parts = TKamsyHeadingManager::GetHeadingFromHeadingRecord(heading);
            const std::string data = tf::FieldDataOf(parts.FieldData);
            if (kind == TTitleAuthoritySearch::Subject)
                item = TTitleBibSubjectHeadingFactory::CreateSubjectHeading(parts.DisplayText, "", true, data);
            else
                item = TTitleBibIndexedValueFactory::CreateIndexedValue(parts.DisplayText, data);
        }
        // The found heading takes the place of the first selected row. Its row number is noted
        // first because RebuildTree drops the node; afterwards the number leads to the new node at
        // the same place, which is selected again.
        const std::vector<ui::TVirtualNode*> selected = tree.GetSelectedNodes();
        if (!selected.empty()) {
            const int row = selected.front()->Index();
            IList& list = ListOf(tree);
            const std::shared_ptr<IInterface> old = list.GetItem(row);
            list.Insert(list.IteratorAt(row), item);
            list.Remove(old);
            RebuildTree(tree);
            ui::TVirtualNode* node = tree.GetRoot(row);
            tree.SetSelected(node, true);
            tree.SetFocusedNode(node);
            tree.ScrollIntoView(node);
        }
        // To the front with the keyboard: the user goes on here.
        Show();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        tf::ErrorBox(DescribeException(e));
    }
}

// ---- keys

void TTitleBibForm::FormKeyDown(ui::TKey& key, ui::TShiftState shift)
{
    // Only Ctrl+Tab and Ctrl+Shift+Tab are handled, forwards and backwards. Other keys go on to
    // the focused control unchanged.
    if (key != ui::vk::Tab || !(shift & ui::ssCtrl)) return;
    PageControl->SelectNextPage(!(shift & ui::ssShift));
    // The page's first control takes the focus.
    ui::TControl* const first[] = {OriginalTitleEdit, SynopsisMemo, DirectorEdit, PlaceTree};
    const int page = PageControl->GetActivePageIndex();
    if (page >= 0 && page < 4 && first[page]->CanFocus()) first[page]->SetFocus();
    // A key set to zero counts as used, so the focused control does not act on the Tab as well.
    key = 0;
}

// ---- saving

ITitleBibFieldsPtr TTitleBibForm::BuildFields() const
{
    // Starts from an empty model: a property that is not set below goes to the converter with its
    // default value. A field added to ShowFields has to be added here too, or saving would lose
    // it. The place pairs are left out, since the window can only delete them and UpdateRecord
    // does that.
    auto fields = std::make_shared<TTitleBibFields>();
    fields->SetArchiveTitle(ArchiveTitleCheckBox->GetChecked());
    fields->SetOriginalTitle(OriginalTitleEdit->GetText());
    fields->SetWelshTitle(WelshTitleEdit->GetText());
    fields->SetWelshTranslationType(WelshTranslationRadioGroup->GetItemIndex());
    fields->SetEnglishTranslation(EnglishTranslationEdit->GetText());
    fields->SetEnglishTranslationType(EnglishTranslationRadioGroup->GetItemIndex());
    fields->SetSeriesTitle(SeriesTitleEdit->GetText());
    fields->SetVersion(VersionEdit->GetText());
    fields->SetDubbedSubtitled(DubbedSubtitledCombo->GetText());
    fields->SetOriginalFormat(OriginalFormatCombo->GetText());
    fields->SetOriginalLanguage(OriginalLanguageEdit->GetText());
    fields->SetMinutes(MinutesEdit->GetText());
    fields->SetSeconds(SecondsEdit->GetText());
    fields->SetNewLanguage(NewLanguageEdit->GetText());
    fields->SetDate(DateEdit->GetText());
    fields->SetSound(SoundCheckBox->GetChecked());
    fields->SetDescription(DescriptionMemo->GetText());
    fields->SetSynopsis(SynopsisMemo->GetText());
    fields->SetProductionCompany(ProductionCompanyMemo->GetText());
    fields->SetCast(CastMemo->GetText());
    fields->SetTitleSourceNote(TitleSourceMemo->GetText());
    fields->SetDateSourceNote(DateSourceMemo->GetText());
    fields->SetOtherNotes(OtherNotesMemo->GetText());
    fields->SetShotlistURL(ShotlistURLEdit->GetText());
    fields->SetDirector(DirectorEdit->GetText());
    fields->SetProducer(ProducerEdit->GetText());
    fields->SetDesign(DesignEdit->GetText());
    fields->SetPhotography(PhotographyEdit->GetText());
    fields->SetLighting(LightingEdit->GetText());
    fields->SetMusic(MusicEdit->GetText());
    fields->SetSoundCredit(SoundCreditEdit->GetText());
    fields->SetEditor(EditorEdit->GetText());
    fields->SetNarrator(NarratorEdit->GetText());
    fields->SetScript(ScriptEdit->GetText());
    fields->SetScreenplay(ScreenplayEdit->GetText());
    fields->SetBasedOn(BasedOnEdit->GetText());
    fields->SetOtherCredits(OtherCreditsMemo->GetText());
    fields->SetRelatedMaterial(RelatedMaterialMemo->GetText());
    // No control shows it: the distributor goes back as it was read.
    fields->SetDistributor(distributor_);
    // The way back from ShowFields: the selected descriptions become codes again, and one for
    // which lists_ has no code is left out.
    for (int i = 0; i < FormOfTitleListBox->GetItems().GetCount(); ++i) {
        if (!FormOfTitleListBox->GetSelected(i)) continue;
        const std::string code = lists_->GetCode(tf::kFormsSection, FormOfTitleListBox->GetItems().Get(i));
        if (!code.empty()) fields->AddFormOfTitle(code);
    }
    // The items are copied with their data, which is empty for a row that was typed or edited by
    // hand, so the converter gets the text and the field side by side.
    for (int i = 0; i < subjects_->Count(); ++i)
        if (const auto subject = Supports<ITitleBibSubjectHeading>(subjects_->GetItem(i)))
            fields->AddSubjectHeading(subject->GetHeading(), subject->GetSubheading(), subject->IsEditable(),
                                      subject->GetHeadingData());
    for (int i = 0; i < places_->Count(); ++i)
        if (const auto place = Supports<ITitleBibIndexedValue>(places_->GetItem(i)))
            fields->AddPlace(place->GetText(), place->GetData());
    for (int i = 0; i < people_->Count(); ++i)
        if (const auto person = Supports<ITitleBibPersonalNameEntry>(people_->GetItem(i)))
            fields->AddPersonalName(person->GetName(), person->GetTitle(), person->GetDates(), person->GetData());
    return fields;
}

TPartialPtr<TMARCRec> TTitleBibForm::CreateRecord()
{
    // Text still being typed is not in the lists yet, and BuildFields reads the lists. The edits
    // therefore have to be ended before it runs.
    for (ui::TStringTree* tree : {PlaceTree, SubjectTree, PeopleTree})
        if (tree->IsEditing()) tree->EndEditNode();
    // The reel is there only if NewForReel opened the window; otherwise the converter is given
    // null.
    return TTitleBibConverter().CreateRecord(*BuildFields(), reelRecord_.get());
}

void TTitleBibForm::UpdateRecord(TMARCRec& record)
{
    for (ui::TStringTree* tree : {PlaceTree, SubjectTree, PeopleTree})
        if (tree->IsEditing()) tree->EndEditNode();
    const ITitleBibFieldsPtr fields = BuildFields();
    TTitleBibConverter().UpdateRecord(record, *fields);
    // The model knows nothing of the deleted place pairs, so they are taken out of the record by
    // their codes, after the converter has updated it.
    TTitleBibIndexTermLocalFieldBuilder::DeletePairs(record, deletedPlaceCodes_);
}

void TTitleBibForm::RecordSaved(TConnection* answeredOn, const std::string& id, const std::string& /*type*/)
{
    // Only a window opened by NewForReel has a reel to link to; for an edited title there is
    // nothing more to do.
    if (!reelRecord_) return;
    // The connection that answered the save is preferred and the window's own is the fallback.
    // Without either the fetch is left out and the kept copy of the reel is used.
    TConnection* connection = answeredOn ? answeredOn : GetConnection();
    const TMARCTag* heading = GetRecord() ? GetRecord()->FindTag(245, 0) : nullptr;
    // The link's text is the first $a of the window's record's 245. Without a record or a 245 it
    // is empty.
    const std::string title = heading ? heading->GetSubfield('a', 0) : std::string();
    // The reel as it is now: the copy taken when the window opened would
    // undo what was changed on the reel since.
    TPartialPtr<TMARCRec> reel;
    if (connection) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        messages->SetConnection(connection);
        TCommandRecord fetched;
        TRecordSearch search(TMARCGeneralAdapter::GetControlNumber(reelRecord_.get()), false, "DEFAULT", 12101);
        // The reel is looked up by the control number of the kept copy. What is found is cloned,
        // because the answer it came in is a local of this block.
        if (search.Execute(SearchConnectionOf(*connection), *messages->GetReporter(), fetched))
            if (TXarRecord* found = fetched.XarRecord(); found && found->GetMARCRecord())
                reel = found->GetMARCRecord()->Clone();
        // Comes after the search whether it succeeded or not, so that the messages gathered by the
        // reporter reach the user in both cases.
        messages->ShowIfNotEmpty();
    }
    // No connection, a failed search or an answer without a MARC record all end here: the link is
    // then added to the copy from the opening.
    if (!reel) reel = reelRecord_->Clone();
    reel->SetOwner(connection);
    TTitleBibRelationshipFieldBuilder::AddTitleLink(*reel, title, id, true);
}

// ---- openers

TTitleBibForm* TTitleBibForm::NewForReel(const TMARCRec& reelRecord, TConnection* connection)
{
    // The reel is copied, so the window does not depend on the caller's record. A set reelRecord_
    // is also what makes RecordSaved add the link. ShowFields is not called: the new window keeps
    // the defaults the constructor gave it.
    auto* form = ui::Create<TTitleBibForm>(&ui::Application(), connection);
    form->reelRecord_ = reelRecord.Clone();
    form->Show();
    return form;
}

TTitleBibForm* TTitleBibForm::EditRecord(TPartialPtr<TMARCRec> record)
{
    if (!record) return nullptr;
    // The model and the connection are both taken from the record before it is moved into the
    // window; after the move the pointer is empty.
    const ITitleBibFieldsPtr fields = TTitleBibConverter().ReadRecord(*record);
    TConnection* connection = GetObjectConnection(record.get());
    auto* form = ui::Create<TTitleBibForm>(&ui::Application(), connection);
    // Has to come before ShowFields, which lists the linked titles from the window's record and
    // would find none yet.
    form->TakeStoredRecord(std::move(record));
    form->ShowFields(*fields);
    form->Show();
    return form;
}

TTitleBibForm* TTitleBibForm::FindTitleBibForm()
{
    // The screen lists windows of all kinds, and one that is no longer open may still be among
    // them, so both the type and IsOpen are tested. The first match is returned; with no match the
    // result is null.
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TTitleBibForm*>(form); window && window->IsOpen())
            return window;
    return nullptr;
}

}  // namespace halvex
