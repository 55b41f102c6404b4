/*
 * Searches, lists and edits serial title-word abbreviations in one window with three ways in: a
 * browse of an index, a keyword query of up to two rows, and a search for duplicates. Browsing
 * keeps a scan request and its last reply, and paging changes that request and sends it again. The
 * other two build a search object, and while one exists the list shows its records instead of the
 * browse entries. List rows start empty and are filled when their text is asked for, which may
 * fetch another page from the server. Result rows point into the search's records, so the list
 * must be cleared before a search is dropped. Every path that may close the form sets a flag,
 * which code further up the call stack tests before it touches the form again.
 */
#include "client/acqz/issn/serial_abbreviation_form.h"

#include <algorithm>

#include "client/acqz/issn/edit_abbreviation_form.h"
#include "client/acqz/issn/lstwa_output.h"
#include "client/acqz/issn/serial_abbreviation.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/opac/headings/editor_search_links.h"
#include "client/opac/search/sort_result_set.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/query.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "client/shell/module_actions.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/text_fit.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

// Names, not the namespace: the unity build shares this scope with other files.
using ui::Application;
using ui::Create;
using ui::mbOK;
using ui::mbYesNo;
using ui::MessageDlg;
using ui::mrCancel;
using ui::mrOk;
using ui::mrYes;
using ui::TButton;
using ui::TCheckBox;
using ui::TCloseAction;
using ui::TComboBox;
using ui::TComboBoxStyle;
using ui::TComponent;
using ui::TControl;
using ui::TDateTimePicker;
using ui::TEdit;
using ui::TForm;
using ui::TKey;
using ui::TLabel;
using ui::TListBox;
using ui::TMemo;
using ui::TMsgDlgType;
using ui::TPageControl;
using ui::TPopupMenu;
using ui::TPosition;
using ui::TRadioButton;
using ui::TShiftState;
using ui::TStrings;
using ui::TStringTree;
using ui::TTabSheet;
using ui::TVirtualNode;

namespace {

// One more term than a page step, so neighbouring pages share an entry: paging down from entries 1
// to 13 moves on by 12 and shows 13 to 25. Changing one of the two constants changes that overlap.
constexpr int kAbbreviationBrowseTerms = 13;
constexpr int kAbbreviationBrowsePage = 12;
// Records fetched in one request once a result row is needed that the search does not hold yet;
// see FillRow.
constexpr int kAbbreviationResultsPage = 30;
// The word, text and comment values also stand in kAbbreviationFieldTypes, where the keyword rows
// take them from. The browse and the column sort use these constants, so both places must agree.
constexpr int kUseAbbreviationWord = 6052, kUseAbbreviationText = 6053, kUseAbbreviationComment = 6055,
              kUseDuplicateAbbreviationWords = 6056, kUseDuplicateAbbreviations = 6057;
constexpr const char* kAbbreviationSyntax = "1.2.840.10003.5.105";
// The field types of both keyword rows and their use attributes.
constexpr struct {
    // The entry's position in the table is also its index in the type combos, which are filled in
    // this order and not sorted. IsAbbreviationDateType and kAbbreviationTypeLanguage rely on
    // these positions, so a new or moved entry means adjusting them as well.
    const char* Item;
    int Use;
} kAbbreviationFieldTypes[] = {{"", 0},
                               {"Abbreviation", 6053},
                               {"Comment", 6055},
                               {"Creation Date", 1011},
                               {"Language", 6054},
                               {"Last Modified Date", 1012},
                               {"Word", 6052}};
// The index of "Language" in kAbbreviationFieldTypes, counting the empty entry as 0.
constexpr int kAbbreviationTypeLanguage = 4;

// Indexes of "Creation Date" (3) and "Last Modified Date" (5) in kAbbreviationFieldTypes. With no
// selection the combo gives -1, which is no date type.
bool IsAbbreviationDateType(int type) { return type == 3 || type == 5; }

// The message window of one run: shown when it holds lines, else freed.
void ShowAbbreviationMessages(TMsgDispForm* messages)
{
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        TComponent::Free(messages);
}

// Builds one query term with its use as attribute type 1 and exactly one further attribute. A
// relation above 0 becomes attribute type 2, and exactDiacritics is then ignored; this is the date
// case. With relation 0 the node gets attribute type 11 instead, 2 for exact diacritics and 1
// otherwise.
std::unique_ptr<TXarAttrTermQueryNode> AbbreviationTermNode(int use, const std::string& term, bool exactDiacritics,
                                                            int relation)
{
    auto node = TXarAttrTermQueryNode::Create();
    TXarAttributeList& attributes = node->GetTerm().GetAttributes();
    attributes.Add(TXarAttribute::CreateNumeric(1, use));
    if (relation > 0)
        attributes.Add(TXarAttribute::CreateNumeric(2, relation));
    else
        attributes.Add(TXarAttribute::CreateNumeric(11, exactDiacritics ? 2 : 1));
    node->GetTerm().GetTerm().SetText(term);
    return node;
}

// Carries a text meant for the user from RowQuery up to SearchBtnClick, which shows it and gives
// up the search. The inherited constructor keeps the access it has in the base class, so the using
// line works without a public label.
class EAbbreviationQuery : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

// --- the keyword frame --------------------------------------------------------

struct TISSNLSTWAKWSearchFrame::TRowControls {
    // Row fills this struct by position, so the order of the fields must match both of its
    // initializer lists. Term and Type, for example, have the same type, and swapping them would
    // still compile.
    TComboBox* Type;
    TComboBox* Term;
    TComboBox* Language;
    TLabel* From;
    TDateTimePicker* Begin;
    TLabel* To;
    TDateTimePicker* End;
};

// Builds both rows from the same set of controls, each owned by the frame, and ends in Reset so
// that the right controls are visible from the start. The language combos stay empty until
// PopulateLanguageCombos gets a connection.
TISSNLSTWAKWSearchFrame::TISSNLSTWAKWSearchFrame(TComponent* owner) : TFrame(owner)
{
    SetName("ISSNLSTWAKWSearchFrame");
    CaptionLabel = new TLabel(this);
    CaptionLabel->SetName("CaptionLabel");
    CaptionLabel->SetCaption("Choose one or more search fields and enter search term(s):");
    auto combo = [this](const char* name, TComboBoxStyle style) {
        auto* made = new TComboBox(this);
        made->SetName(name);
        made->SetStyle(style);
        return made;
    };
    auto picker = [this](const char* name) {
        auto* made = new TDateTimePicker(this);
        made->SetName(name);
        return made;
    };
    FirstTypeCombo = combo("FirstTypeCombo", TComboBoxStyle::csDropDownList);
    FirstTermCombo = combo("FirstTermCombo", TComboBoxStyle::csDropDown);
    FirstLanguageCombo = combo("FirstLanguageCombo", TComboBoxStyle::csDropDownList);
    FirstFromLabel = acq_controls::Label(this, "FirstFromLabel", "From:");
    FirstDateBegin = picker("FirstDateBegin");
    FirstToLabel = acq_controls::Label(this, "FirstToLabel", "To:");
    FirstDateEnd = picker("FirstDateEnd");
    ConjunctionCombo = combo("ConjunctionCombo", TComboBoxStyle::csDropDownList);
    // The index of the chosen item goes into the query as its operator, so the order of these
    // three texts is part of the query's meaning and must not change.
    for (const char* item : {"AND", "OR", "AND NOT"})
        ConjunctionCombo->GetItems().Add(item);
    SecondTypeCombo = combo("SecondTypeCombo", TComboBoxStyle::csDropDownList);
    SecondTermCombo = combo("SecondTermCombo", TComboBoxStyle::csDropDown);
    SecondLanguageCombo = combo("SecondLanguageCombo", TComboBoxStyle::csDropDownList);
    SecondFromLabel = acq_controls::Label(this, "SecondFromLabel", "From:");
    SecondDateBegin = picker("SecondDateBegin");
    SecondToLabel = acq_controls::Label(this, "SecondToLabel", "To:");
    SecondDateEnd = picker("SecondDateEnd");
    NormalizeCheckBox = new TCheckBox(this);
    NormalizeCheckBox->SetName("NormalizeCheckBox");
    NormalizeCheckBox->SetCaption("Non-Normalize Diacritical Characters");
    for (TComboBox* types : {FirstTypeCombo, SecondTypeCombo})
        for (const auto& type : kAbbreviationFieldTypes)
            types->GetItems().Add(type.Item);
    // Sorting by name means that an item's index says nothing about its place in the language
    // list. GetSelectedLanguage therefore reads the language object attached to the item.
    for (TComboBox* languages : {FirstLanguageCombo, SecondLanguageCombo})
        languages->SetSorted(true);

    // A layout places the rows: a row that shows its dates pushes the rows
    // below it down by itself.
    auto& column = SetColumnLayout();
    column.Add(CaptionLabel);
    // Both rows are laid out with all their controls, though ArrangeRow shows just one group at a
    // time: the term, the language or the dates. The conjunction goes between them, after the
    // first row.
    for (bool first : {true, false}) {
        const TRowControls row = Row(first);
        auto& line = column.AddRow();
        line.Add(row.Type);
        line.Add(row.Term, 1);
        line.Add(row.Language, 1);
        line.Add(row.From);
        line.Add(row.Begin);
        line.Add(row.To);
        line.Add(row.End);
        if (first) {
            auto& conjunction = column.AddRow();
            conjunction.Add(ConjunctionCombo);
            conjunction.AddStretch();
        }
    }
    column.Add(NormalizeCheckBox);
    ui::SetTabOrder({FirstTypeCombo, FirstTermCombo, FirstLanguageCombo, FirstDateBegin, FirstDateEnd, ConjunctionCombo,
                     SecondTypeCombo, SecondTermCombo, SecondLanguageCombo, SecondDateBegin, SecondDateEnd,
                     NormalizeCheckBox});

    FirstTypeCombo->OnChange = [this](TObject*) { FirstTypeComboChange(); };
    SecondTypeCombo->OnChange = [this](TObject*) { SecondTypeComboChange(); };
    Reset();
}

TISSNLSTWAKWSearchFrame::~TISSNLSTWAKWSearchFrame() = default;

TISSNLSTWAKWSearchFrame::TRowControls TISSNLSTWAKWSearchFrame::Row(bool first) const
{
    if (first)
        return {FirstTypeCombo, FirstTermCombo, FirstLanguageCombo, FirstFromLabel,
                FirstDateBegin, FirstToLabel,   FirstDateEnd};
    return {SecondTypeCombo, SecondTermCombo, SecondLanguageCombo, SecondFromLabel,
            SecondDateBegin, SecondToLabel,   SecondDateEnd};
}

// Puts both rows back to the empty field type, the dates to today and the conjunction to AND.
// ArrangeRow is called directly, so the visible controls are right whether or not setting an index
// raises OnChange. Typed terms are left as they are.
void TISSNLSTWAKWSearchFrame::Reset()
{
    ConjunctionCombo->SetItemIndex(0);
    firstType_ = secondType_ = -1;
    const TDateTime today = Date();
    for (TDateTimePicker* picker : {FirstDateBegin, FirstDateEnd, SecondDateBegin, SecondDateEnd})
        picker->SetDate(today);
    FirstTypeCombo->SetItemIndex(0);
    SecondTypeCombo->SetItemIndex(0);
    ArrangeRow(true);
    ArrangeRow(false);
}

// The combo items hold plain pointers to the languages in languages_, so that list has to live as
// long as the items do. Both combos are refilled in the same call because replacing the list ends
// the old pointers. Without a connection the list is empty and so are the combos.
void TISSNLSTWAKWSearchFrame::PopulateLanguageCombos(IParameterSource* connection)
{
    languages_ = std::make_unique<TDBLanguages>(connection);
    for (TComboBox* combo : {FirstLanguageCombo, SecondLanguageCombo}) {
        combo->Clear();
        languages_->AddDisplayNames(combo->GetItems());
    }
}

// Gives -1 for no selection as well as for an item without a language, and RowQuery turns a
// negative id into the message about an invalid language.
int TISSNLSTWAKWSearchFrame::GetSelectedLanguage(TComboBox* combo) const
{
    const int index = combo->GetItemIndex();
    if (index < 0) return -1;
    const auto* language = static_cast<const TLanguage*>(combo->GetItems().GetObject(index));
    return language ? language->Id : -1;
}

// Without a selection the index is -1, which the maximum turns into 0, the item AND.
int TISSNLSTWAKWSearchFrame::GetSelectedConjunction() const { return std::max(0, ConjunctionCombo->GetItemIndex()); }

// Index 2, for instance, gives 6055, the use of "Comment". No selection and an index past the
// table both give 0, as does the empty first entry.
int TISSNLSTWAKWSearchFrame::GetUseAttribute(const TComboBox* combo)
{
    const int index = combo->GetItemIndex();
    return index >= 0 && index < static_cast<int>(std::size(kAbbreviationFieldTypes))
               ? kAbbreviationFieldTypes[index].Use
               : 0;
}

void TISSNLSTWAKWSearchFrame::FirstTypeComboChange() { ArrangeRow(true); }
void TISSNLSTWAKWSearchFrame::SecondTypeComboChange() { ArrangeRow(false); }

// Shows the one group of controls that fits the chosen field type and hides the rest. The values
// in hidden controls stay, and RowQuery decides by the type which of them it reads.
void TISSNLSTWAKWSearchFrame::ArrangeRow(bool first)
{
    const TRowControls row = Row(first);
    const int type = row.Type->GetItemIndex();
    (first ? firstType_ : secondType_) = type;
    const bool dates = IsAbbreviationDateType(type);
    const bool language = type == kAbbreviationTypeLanguage;
    row.Term->SetVisible(!dates && !language);
    row.Language->SetVisible(language);
    // Preselects the first language on each switch to this type, so an earlier choice in the row
    // is lost. With an empty combo the selection stays unset and a search is then refused as
    // having no valid language.
    if (language && row.Language->GetItems().GetCount() > 0) row.Language->SetItemIndex(0);
    for (TControl* control : std::initializer_list<TControl*>{row.From, row.Begin, row.To, row.End})
        control->SetVisible(dates);
}

// Turns one row into a query node, or nullptr when its field type is empty or unset. A row that
// cannot be searched throws EAbbreviationQuery. Both messages come in as arguments because the
// message strings belong to the form, not to this frame.
std::unique_ptr<TXarQueryNode> TISSNLSTWAKWSearchFrame::RowQuery(bool first, const std::string& missingFirstTerm,
                                                                 const std::string& invalidLanguage) const
{
    const TRowControls row = Row(first);
    const int type = row.Type->GetItemIndex();
    const int use = GetUseAttribute(row.Type);
    if (type <= 0) return nullptr;
    if (IsAbbreviationDateType(type)) {
        // Both days as yyyymmdd: from (4, or 3 without an end) and to (2).
        const std::string begin = FormatDateTime("yyyymmdd", row.Begin->GetDate());
        const std::string end = FormatDateTime("yyyymmdd", row.End->GetDate());
        // Two terms on the same use, joined by AND, make the range: on or after the first day and
        // on or before the last, so both days count. Written as yyyymmdd, the dates sort as text
        // in the same order as in time.
        return TXarBooleanQueryNode::Create(AbbreviationTermNode(use, begin, false, end.empty() ? 3 : 4), nullptr,
                                            kOperatorAnd, AbbreviationTermNode(use, end, false, 2));
    }
    const bool exact = NormalizeCheckBox->GetChecked();
    if (type == kAbbreviationTypeLanguage) {
        const int language = GetSelectedLanguage(row.Language);
        if (language < 0) throw EAbbreviationQuery(invalidLanguage);
        // The query carries the language's id as text, not its code or the displayed name.
        return AbbreviationTermNode(use, std::to_string(language), exact, 0);
    }
    const std::string term = row.Term->GetText();
    // Only the first row insists on a term.
    if (term.empty() && first) throw EAbbreviationQuery(missingFirstTerm);
    return AbbreviationTermNode(use, term, exact, 0);
}

// Without a field type in the first row there is no query at all, even when the second row is
// filled in. With the first alone, its node is returned unwrapped; with both, the first is the
// left operand, which matters for AND NOT.
std::unique_ptr<TXarQueryNode> TISSNLSTWAKWSearchFrame::BuildQuery(const std::string& missingFirstTerm,
                                                                   const std::string& invalidLanguage) const
{
    std::unique_ptr<TXarQueryNode> first = RowQuery(true, missingFirstTerm, invalidLanguage);
    if (!first) return nullptr;
    std::unique_ptr<TXarQueryNode> second = RowQuery(false, missingFirstTerm, invalidLanguage);
    if (!second) return first;
    return TXarBooleanQueryNode::Create(std::move(first), nullptr, GetSelectedConjunction(), std::move(second));
}

// --- the search window -----------------------------------------------------------

TSerialAbbreviationForm::TSerialAbbreviationForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("SerialAbbreviationForm");
    SetCaption("ISSN Search Serials Title Word Abbreviations");
    SetPosition(TPosition::poScreenCenter);

    SearchPageControl = new TPageControl(this);
    SearchPageControl->SetName("SearchPageControl");
    auto tab = [this](const char* name, const char* caption) {
        auto* sheet = new TTabSheet(this);
        sheet->SetName(name);
        sheet->SetCaption(caption);
        sheet->SetPageControl(SearchPageControl);
        return sheet;
    };
    BrowseTab = tab("BrowseTab", "Browse");
    KeywordTab = tab("KeywordTab", "Keyword");
    DuplicateTab = tab("DuplicateTab", "Duplicates");

    BrowseLabel = new TLabel(BrowseTab);
    BrowseLabel->SetName("BrowseLabel");
    BrowseLabel->SetCaption("Choose a search type and then enter a search term:");
    BrowseTypeCombo = new TComboBox(BrowseTab);
    BrowseTypeCombo->SetName("BrowseTypeCombo");
    BrowseTypeCombo->SetStyle(TComboBoxStyle::csDropDownList);
    BrowseTypeCombo->GetItems().Add("Word");
    BrowseTypeCombo->GetItems().Add("Abbreviation");
    BrowseTypeCombo->SetItemIndex(0);
    BrowseTermCombo = new TComboBox(BrowseTab);
    BrowseTermCombo->SetName("BrowseTermCombo");
    BrowseTermCombo->SetStyle(TComboBoxStyle::csDropDown);
    PageUpBtn = new TButton(BrowseTab);
    PageUpBtn->SetName("PageUpBtn");
    PageUpBtn->SetCaption("Page Up");
    PageDownBtn = new TButton(BrowseTab);
    PageDownBtn->SetName("PageDownBtn");
    PageDownBtn->SetCaption("Page Down");
    SkipBtn = new TButton(BrowseTab);
    SkipBtn->SetName("SkipBtn");
    SkipBtn->SetCaption("Skip");
    auto& browse = BrowseTab->SetColumnLayout();
    browse.Add(BrowseLabel);
    auto& browseRow = browse.AddRow();
    browseRow.Add(BrowseTypeCombo);
    browseRow.Add(BrowseTermCombo, 1);
    auto& paging = browse.AddRow();
    paging.AddStretch();
    paging.Add(PageUpBtn);
    paging.Add(PageDownBtn);
    paging.Add(SkipBtn);
    browse.AddStretch();

    KeywordFrame = new TISSNLSTWAKWSearchFrame(KeywordTab);
    KeywordTab->SetColumnLayout().Add(KeywordFrame, 1);

    DuplicateWordsRadio = new TRadioButton(DuplicateTab);
    DuplicateWordsRadio->SetName("DuplicateWordsRadio");
    DuplicateWordsRadio->SetCaption("Find all duplicate words");
    DuplicateAbbreviationsRadio = new TRadioButton(DuplicateTab);
    DuplicateAbbreviationsRadio->SetName("DuplicateAbbreviationsRadio");
    DuplicateAbbreviationsRadio->SetCaption("Find all duplicate abbreviations");
    auto& duplicates = DuplicateTab->SetColumnLayout();
    duplicates.Add(DuplicateWordsRadio);
    duplicates.Add(DuplicateAbbreviationsRadio);
    duplicates.AddStretch();

    RecordTree = new TStringTree(this);
    RecordTree->SetName("RecordTree");
    RecordTree->SetMultiSelect(true);
    RecordTree->SetRowSelect(true);
    RecordTree->AddColumn("Word", 140);
    RecordTree->AddColumn("Abbreviation", 80);
    RecordTree->AddColumn("Language", 90);
    RecordTree->AddColumn("Comments", 119);
    ZAZIVPopupMenu = new TPopupMenu(this);
    ZAZIVPopupMenu->SetName("ZAZIVPopupMenu");
    PrintMenu = ZAZIVPopupMenu->GetItems()->AddItem("&Print");
    RecordTree->SetPopupMenu(ZAZIVPopupMenu);

    SearchBtn = acq_controls::Button(this, "SearchBtn", "Search");
    AddBtn = acq_controls::Button(this, "AddBtn", "Add");
    EditBtn = acq_controls::Button(this, "EditBtn", "Edit");
    DeleteBtn = acq_controls::Button(this, "DeleteBtn", "Delete");
    CloseBtn = acq_controls::Button(this, "CloseBtn", "Close");

    SelectAbbreviation = new TMessageString(this, "SelectAbbreviation", "You must first select an abbreviation.");
    SelectEntry = new TMessageString(this, "SelectEntry", "Please select at least one abbreviation.");
    NoResultSet = new TMessageString(this, "NoResultSet", "There are no results to sort.");
    MissingFirstTerm = new TMessageString(this, "MissingFirstTerm", "You must enter a first search term.");
    NoRecord = new TMessageString(this, "NoRecord", "Record not found.");
    NoResults = new TMessageString(this, "NoResults", "No records found.");
    DeleteConfirmation =
        new TMessageString(this, "DeleteConfirmation", "Do you want to delete the selected abbreviation(s)?");
    InvalidLanguage = new TMessageString(this, "InvalidLanguage", "You must select a valid language.");

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(SearchPageControl, 1);
    auto& side = top.AddColumn();
    side.Add(SearchBtn);
    side.Add(CloseBtn);
    side.AddStretch();
    column.Add(RecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(AddBtn);
    buttons.Add(EditBtn);
    buttons.Add(DeleteBtn);
    SetMinSize(560, 460);
    // From the term the list is one Tab away; the buttons follow it.
    ui::SetTabOrder({SearchPageControl, BrowseTypeCombo, BrowseTermCombo, RecordTree, SearchBtn, AddBtn, EditBtn,
                     DeleteBtn, CloseBtn, PageUpBtn, PageDownBtn, SkipBtn});

    SearchBtn->OnClick = [this](TObject*) { SearchBtnClick(); };
    CloseBtn->OnClick = [this](TObject*) { Close(); };
    AddBtn->OnClick = [this](TObject*) { AddBtnClick(); };
    EditBtn->OnClick = [this](TObject*) { EditBtnClick(); };
    DeleteBtn->OnClick = [this](TObject*) { DeleteBtnClick(); };
    PageUpBtn->OnClick = [this](TObject*) { PageBy(-kAbbreviationBrowsePage); };
    PageDownBtn->OnClick = [this](TObject*) { PageBy(kAbbreviationBrowsePage); };
    SkipBtn->OnClick = [this](TObject*) { SkipBtnClick(); };
    PrintMenu->OnClick = [this](TObject*) { PrintMenuClick(); };
    SearchPageControl->OnChange = [this](TObject*) { SearchPageControlChange(); };
    RecordTree->OnHeaderClick = [this](TObject*, int column) { HeaderClick(column); };
    // Rows are filled here, on demand, so asking for a cell's text can send a request to the
    // server. The check for a null pointer inside the data is needed too: GetRow may give nullptr
    // for a browse entry, and FillRow stores that as it stands.
    RecordTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text.clear();
        FillRow(node);
        if (const auto* row = std::any_cast<std::shared_ptr<IAbbreviationRow>>(&node->Data); row && *row) {
            IAbbreviationRow& abbreviation = **row;
            switch (column) {
            case 0: text = abbreviation.GetWord(); break;
            case 1: text = abbreviation.GetAbbreviation(); break;
            case 2: text = abbreviation.GetLanguages(GetConnection()); break;
            case 3: text = abbreviation.GetComment(); break;
            default: break;
            }
        } else if (column == 0 && search_ && search_->GetResultCount() == 0) {
            // Without hits ShowSearchRows still makes one row. FillRow leaves it without data
            // because index 0 is not below a count of 0, so the notice appears here, in the first
            // column alone.
            text = Message(NoResults);
        }
    };
    // The notice row of an empty result holds no abbreviation and so does not count as selected: a
    // double click on it opens the dialog for a new record.
    RecordTree->OnDblClick = [this](TObject*) {
        if (SelectedRows().empty())
            AddBtnClick();
        else
            EditBtnClick();
    };
    // Setting the key to 0 marks Enter as handled, so the control does not act on it as well.
    const auto enterSearches = [this](TObject*, TKey& key, TShiftState) {
        if (key != ui::vk::Return) return;
        key = 0;
        SearchBtnClick();
    };
    for (TControl* control : std::initializer_list<TControl*>{
             BrowseTermCombo, KeywordFrame->FirstTermCombo, KeywordFrame->SecondTermCombo,
             KeywordFrame->FirstLanguageCombo, KeywordFrame->SecondLanguageCombo, KeywordFrame->FirstDateBegin,
             KeywordFrame->FirstDateEnd, KeywordFrame->SecondDateBegin, KeywordFrame->SecondDateEnd})
        control->OnKeyDown = enterSearches;
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };

    SetConnection(connection);
    KeywordFrame->Reset();
    KeywordFrame->PopulateLanguageCombos(connection);
    DuplicateWordsRadio->SetChecked(true);
    // Paging starts from the first entry of a scan reply, so the buttons stay off until
    // ShowBrowseRows has entries to show.
    for (TButton* paging : {PageUpBtn, PageDownBtn, SkipBtn})
        paging->SetEnabled(false);
    SearchPageControl->SetActivePage(BrowseTab);
    SetActiveControl(BrowseTermCombo);
}

// The tree and its rows go first, with the form's components; then the
// search whose records the result rows show.
TSerialAbbreviationForm::~TSerialAbbreviationForm() = default;

// Opens the window on the Browse tab and searches the text as a word at once, with the form
// disabled meanwhile. An unexpected reply makes the form release itself during the search; the
// flag tells so, and the caller gets nullptr. Otherwise the form belongs to the application and
// frees itself when closed. The focus is set last because a disabled form cannot take it.
TSerialAbbreviationForm* TSerialAbbreviationForm::OpenForWord(TConnection* connection, const std::string& text)
{
    auto* form = new TSerialAbbreviationForm(&Application(), connection);
    form->SetEnabled(false);
    form->BrowseTypeCombo->SetItemIndex(0);
    form->BrowseTermCombo->SetText(text);
    form->Show();
    form->SearchBtnClick();
    if (form->released_) return nullptr;
    form->SetEnabled(true);
    form->BrowseTermCombo->SetFocus();
    return form;
}

std::string TSerialAbbreviationForm::Message(const TMessageString* message) const
{
    return GetFormMessage(this, message);
}

// A page that is neither Keyword nor Duplicates counts as Browse, and so does having no active
// page.
TSerialAbbreviationForm::TTab TSerialAbbreviationForm::ActiveTab() const
{
    const TTabSheet* page = SearchPageControl->GetActivePage();
    return page == KeywordTab ? TTab::Keyword : page == DuplicateTab ? TTab::Duplicates : TTab::Browse;
}

// Runs body with the form locked against input and then gives the focus back. The focused control
// is noted first because disabling a window takes the focus away. If body released the form,
// neither the enabled state nor the focus is touched again. An exception unlocks the form and goes
// on to the caller.
void TSerialAbbreviationForm::Disabled(const std::function<void()>& body)
{
    TControl* focused = GetActiveControl();
    SetEnabled(false);
    try {
        body();
    } catch (...) {
        if (!released_) SetEnabled(true);
        throw;
    }
    if (released_) return;
    SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
}

void TSerialAbbreviationForm::ClearList() { RecordTree->Clear(); }

// The order matters: result rows hold references to the search's records, so the rows go first,
// then the records, then the search. Afterwards FillRow reads from the browse entries again.
void TSerialAbbreviationForm::ForgetSearch()
{
    ClearList();
    if (search_) search_->ClearRecords();
    search_.reset();
}

// Puts new terms at the top of the drop-down list and passes over blank ones. The entry goes in
// trimmed and is then selected, so the box may show a slightly different text than was typed.
void TSerialAbbreviationForm::AddHistory(TComboBox* combo) const
{
    const std::string term = combo->GetText();
    const std::string trimmed = TStringWizard::TrimSpaces(term);
    if (trimmed.empty()) return;
    TStrings& items = combo->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.Get(i) == term) return;
    items.Insert(0, trimmed);
    combo->SetItemIndex(0);
}

// Starts the search of the active tab. The old rows are cleared before the input is checked, so a
// refused or empty keyword query leaves an empty list.
void TSerialAbbreviationForm::SearchBtnClick()
{
    if (!GetConnection()) return;
    ClearList();
    switch (ActiveTab()) {
    case TTab::Browse: {
        browseAttribute_ = BrowseTypeCombo->GetItemIndex() == 1 ? kUseAbbreviationText : kUseAbbreviationWord;
        // Read before AddHistory, which may replace the text in the box by its trimmed form; the
        // scan gets the term as typed.
        const std::string term = BrowseTermCombo->GetText();
        AddHistory(BrowseTermCombo);
        // A new request for each new search. PageBy, ScanFrom and RerunActiveSearch change and
        // send this same object again, so its database and other settings carry over to later
        // pages. The scan names the connection's default database, while the searches name
        // kAbbreviationDatabase.
        scanRequest_ = std::make_unique<TXarScanRequest>(GetConnection());
        scanRequest_->SetString(1, GetConnection()->GetDefaultDatabase());
        scanRequest_->GetTerm().GetTerm().SetText(term);
        scanRequest_->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, browseAttribute_));
        scanRequest_->SetInteger(2, kAbbreviationBrowseTerms);
        scanRequest_->SetInteger(3, 1);
        scanRequest_->SetInteger(1, 0);
        SendScan();
        break;
    }
    case TTab::Keyword: {
        std::unique_ptr<TXarQueryNode> query;
        try {
            query = KeywordFrame->BuildQuery(Message(MissingFirstTerm), Message(InvalidLanguage));
        } catch (const EAbbreviationQuery& e) {
            MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
            return;
        }
        if (!query) return;
        // Kept after the search so that it can run again once a record was added, changed or
        // deleted. A query that could not be built leaves the previous one in place.
        keywordQuery_ = std::move(query);
        AddHistory(KeywordFrame->FirstTermCombo);
        AddHistory(KeywordFrame->SecondTermCombo);
        RunKeywordSearch();
        break;
    }
    case TTab::Duplicates: RunDuplicatesSearch(); break;
    }
}

// True says that the form still stands, not that new rows arrived: a transport error also gives
// true and leaves the list as it was. False means that there was nothing to send or that the form
// has released itself.
bool TSerialAbbreviationForm::SendScan()
{
    if (!scanRequest_ || !GetConnection()) return false;
    std::unique_ptr<TXarMessage> reply = SearchConnectionOf(*GetConnection())->SendRequest(*scanRequest_);
    HandleScanReply(std::move(reply));
    return !released_;
}

// Takes over the reply and sorts it into three cases: a scan response replaces the browse entries,
// a transport error changes nothing, and another message, or none, is reported and closes the
// window. A null reply falls through both casts and is reported as "nil".
void TSerialAbbreviationForm::HandleScanReply(std::unique_ptr<TXarMessage> reply)
{
    if (auto* scan = dynamic_cast<TXarScanResponse*>(reply.get())) {
        reply.release();
        // The browse rows refer to the old response, so they go before it is replaced. The reply
        // was released just above because scanResponse_ now owns the same object.
        browseRows_.reset();
        scanResponse_.reset(scan);
        browseRows_ = std::make_unique<TLSTWABrowseRecords>(*scanResponse_);
    } else if (dynamic_cast<TXarError*>(reply.get())) {
        // The transport failed: the connection has said so; the list stays.
        return;
    } else {
        MessageDlg("ZAZIV: internal error.  A " + std::string(reply ? reply->ClassName() : "nil") +
                       " PDU was received.  Please report this error.",
                   TMsgDlgType::mtError, mbOK);
        // Set before Release so that SendScan, Disabled and OpenForWord, which are still on the
        // call stack, see that they must leave the form alone.
        released_ = true;
        Release();
        return;
    }
    ShowBrowseRows();
}

void TSerialAbbreviationForm::ShowBrowseRows()
{
    const int count = browseRows_ ? browseRows_->GetCount() : 0;
    for (TButton* paging : {PageUpBtn, PageDownBtn, SkipBtn})
        paging->SetEnabled(count > 0);
    ClearList();
    // While a search is held FillRow takes rows from its records, so the number of browse entries
    // must not size the list.
    if (search_) return;
    RecordTree->SetRootNodeCount(count);
    if (count > 0) RecordTree->SetFocusedNode(RecordTree->GetRoot(0));
}

// Moves the list by delta entries, counted from the first entry of the last reply. Position 1
// would put that entry at the top again, so 1 - delta shifts it: paging down by 12 asks for
// position -11, which starts the list 12 entries later, and paging up by 12 asks for 13, which
// makes the old first entry the last of 13. A skip of 50 asks for -49.
void TSerialAbbreviationForm::PageBy(int delta)
{
    if (!scanRequest_ || !scanResponse_ || scanResponse_->GetEntryCount() < 1) return;
    const TXarEntry& first = *scanResponse_->GetEntry(0);
    if (!first.GetTerm()) return;
    scanRequest_->SetInteger(3, 1 - delta);
    scanRequest_->GetTerm().GetTerm().Assign(*first.GetTerm());
    TXarAttributeList& attributes = scanRequest_->GetTerm().GetAttributes();
    attributes.Clear();
    // The entry may suggest attributes of its own for finding it again, and these replace the old
    // ones. If they lack a use (type 1), the index being browsed is added, since the scan would
    // otherwise not name it.
    if (first.GetSuggestedAttributes()) attributes.AssignNodes(*first.GetSuggestedAttributes()->GetData());
    if (!attributes.FindByType(1)) attributes.Add(TXarAttribute::CreateNumeric(1, browseAttribute_));
    scanRequest_->SetInteger(2, kAbbreviationBrowseTerms);
    Disabled([this] { SendScan(); });
}

// Scans again from a plain text in the index browsed last, with the term wanted at the given place
// of the list. Without an earlier scan there is no request to change and nothing happens.
void TSerialAbbreviationForm::ScanFrom(const std::string& term, int position)
{
    if (!scanRequest_) return;
    scanRequest_->GetTerm().GetTerm().SetText(term);
    TXarAttributeList& attributes = scanRequest_->GetTerm().GetAttributes();
    attributes.Clear();
    attributes.Add(TXarAttribute::CreateNumeric(1, browseAttribute_));
    scanRequest_->SetInteger(3, position);
    scanRequest_->SetInteger(2, kAbbreviationBrowseTerms);
    Disabled([this] { SendScan(); });
}

void TSerialAbbreviationForm::SkipBtnClick()
{
    if (!scanRequest_ || !scanResponse_ || scanResponse_->GetEntryCount() < 1) return;
    auto* skip = Create<TOPACScanSkipForm>(this);
    const bool ok = skip->ShowModal() == mrOk;
    // The answers are read before the dialog is freed, as they come from its controls.
    const bool top = skip->IsTopOfList(), bottom = skip->IsBottomOfList();
    const int count = skip->GetSkipCount();
    TComponent::Free(skip);
    if (!ok) return;
    // The ends of the index are reached by terms that sort there: a space comes before letters and
    // digits and is asked for at place 1, a tilde comes after them in ASCII and is asked for at
    // place 13, so that the entries before it fill the list.
    if (top)
        ScanFrom(" ", 1);
    else if (bottom)
        ScanFrom("~", kAbbreviationBrowseTerms);
    else
        PageBy(count);
}

// Also runs when a saved or deleted record calls for a fresh list, so it works from keywordQuery_
// and not from the controls, which may have changed since. Without an earlier query it does
// nothing and keeps the current search.
void TSerialAbbreviationForm::RunKeywordSearch()
{
    if (!keywordQuery_ || !GetConnection()) return;
    ForgetSearch();
    search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(*GetConnection()), kAbbreviationDatabase);
    TXarSearchRequest& request = search_->GetSearchRequest();
    // A copy goes into the request, since the request takes the node over and keywordQuery_ is
    // needed for the next run.
    request.GetQuery().AddNode(kOperatorAnd, keywordQuery_->Copy());
    request.SetString(3, "B");
    request.SetString(4, "B");
    request.SetString(5, kAbbreviationSyntax);
    if (search_->GetConnection().GetServerKind() == skHalvex) request.SetInteger(3, kAbbreviationResultsPage);
    search_->GetPresentRequest().SetElementSetName("B");
    search_->GetPresentRequest().SetPreferredRecordSyntax(kAbbreviationSyntax);
    search_->SetQueryText(keywordQuery_->GetNodeText(1));
    search_->SetWindowCount(kAbbreviationResultsPage);
    // Both steps run with the form locked, so no click can replace search_ between sending the
    // request and setting up the rows.
    Disabled([this] {
        search_->Execute();
        ShowSearchRows();
    });
}

void TSerialAbbreviationForm::RunDuplicatesSearch()
{
    if (!GetConnection()) return;
    ForgetSearch();
    const int use =
        DuplicateAbbreviationsRadio->GetChecked() ? kUseDuplicateAbbreviations : kUseDuplicateAbbreviationWords;
    // The use attribute alone tells the search for duplicate words from the one for duplicate
    // abbreviations.
    search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kAbbreviationDatabase,
                                           kAbbreviationResultsPage, use, "");
    search_->GetSearchRequest().SetString(5, kAbbreviationSyntax);
    search_->GetPresentRequest().SetPreferredRecordSyntax(kAbbreviationSyntax);
    search_->Execute();
    // On failure the list stays empty, without the row that reports no hits, because the errors
    // are shown instead.
    if (search_->Failed()) {
        search_->ShowErrors();
        return;
    }
    ShowSearchRows();
}

void TSerialAbbreviationForm::ShowSearchRows()
{
    ClearList();
    if (!search_) return;
    // No hits still make one row, which says so.
    RecordTree->SetRootNodeCount(std::max(1, search_->GetResultCount()));
    RecordTree->SetFocusedNode(RecordTree->GetRoot(0));
}

// Gives a row its data the first time it is needed and leaves filled rows alone. In a browse the
// entry comes from the last scan reply. In a search the record may have to be fetched first; if
// that fails, the row stays empty and the next call tries again.
void TSerialAbbreviationForm::FillRow(TVirtualNode* node)
{
    if (!node || node->Data.has_value()) return;
    const int index = node->Index();
    if (!search_) {
        if (browseRows_) node->Data = browseRows_->GetRow(index);
        return;
    }
    if (index >= search_->GetResultCount()) return;
    // List rows count from 0, result positions from 1. If row 44 of 100 is shown first and not yet
    // held, position 45 is requested with a window of 30, which covers 45 to 74.
    const uint32_t position = static_cast<uint32_t>(index + 1);
    if (!search_->FindRecord(position)) {
        // The page from this row on.
        search_->SetWindowStart(position);
        search_->SetWindowCount(kAbbreviationResultsPage);
        // A search already in error sends no further request, otherwise each repaint of an empty
        // row would cause another one.
        if (!search_->InErrorState()) search_->Update();
    }
    // The cast also covers a position that is still not held and a record of another class; both
    // leave the row without data.
    if (auto* record = dynamic_cast<TSerialAbbreviationRecord*>(search_->FindRecord(position)))
        node->Data = std::shared_ptr<IAbbreviationRow>(std::make_shared<TSerialAbbreviationResultRecord>(*record));
}

// Does not load anything: a row that FillRow has not filled gives nullptr, just like an index out
// of range or the notice row of an empty result.
IAbbreviationRow* TSerialAbbreviationForm::RowAt(int index) const
{
    if (index < 0 || index >= RecordTree->GetRootNodeCount()) return nullptr;
    TVirtualNode* node = RecordTree->GetRoot(index);
    const auto* row = std::any_cast<std::shared_ptr<IAbbreviationRow>>(&node->Data);
    return row ? row->get() : nullptr;
}

int TSerialAbbreviationForm::GetRowCount() const { return RecordTree->GetRootNodeCount(); }

// Reads the cells through the tree, so the texts are those the user sees. The row must exist;
// GetRowCount gives the limit.
std::vector<std::string> TSerialAbbreviationForm::RowTexts(int row) const
{
    std::vector<std::string> texts;
    for (int column = 0; column < 4; ++column)
        texts.push_back(RecordTree->GetText(RecordTree->GetRoot(row), column));
    return texts;
}

// Leaves out rows without an abbreviation, and the handlers below rely on that when they use a
// row's data without testing it. Sorting by index gives list order whatever the order of
// selection, so the first element is the topmost row.
std::vector<TVirtualNode*> TSerialAbbreviationForm::SelectedRows() const
{
    std::vector<TVirtualNode*> rows;
    for (TVirtualNode* node : RecordTree->GetSelectedNodes())
        if (RowAt(node->Index())) rows.push_back(node);
    std::sort(rows.begin(), rows.end(), [](TVirtualNode* a, TVirtualNode* b) { return a->Index() < b->Index(); });
    return rows;
}

// Has the server sort the result set by the clicked column. The first click on a column sorts
// ascending and each further click on the same one reverses it: ascending, descending, ascending.
// The language column has no use attribute to sort by, so nothing is sent for it.
void TSerialAbbreviationForm::HeaderClick(int column)
{
    // The browse list is the index's order.
    if (ActiveTab() == TTab::Browse) return;
    if (!search_) {
        MessageDlg(Message(NoResultSet), TMsgDlgType::mtError, mbOK);
        return;
    }
    ascending_ = column != sortColumn_ || !ascending_;
    sortColumn_ = column;
    const int use = column == 0   ? kUseAbbreviationWord
                    : column == 1 ? kUseAbbreviationText
                    : column == 3 ? kUseAbbreviationComment
                                  : 0;
    if (use == 0 || !GetConnection()) return;
    Disabled([&] {
        TSortRequestManager(this, GetConnection()).Sort(use, -1, search_->GetSearchRequest().GetString(1), ascending_);
    });
}

void TSerialAbbreviationForm::Refresh()
{
    if (!search_) return;
    search_->ClearRecords();
    // Back to the first page, since scrolling in FillRow may have moved the window further down.
    search_->SetWindowStart(1);
    search_->SetWindowCount(kAbbreviationResultsPage);
    search_->Update();
    ClearList();
    RecordTree->SetRootNodeCount(search_->GetResultCount());
    if (RecordTree->GetRootNodeCount() > 0) RecordTree->SetFocusedNode(RecordTree->GetRoot(0));
}

// Status 1 and 4 end the window, other values are ignored. The flag comes before Release so that a
// call made inside Disabled, such as a sort, does not enable or focus the form afterwards.
void TSerialAbbreviationForm::ResultSetStatusChanged(int status)
{
    if (status != 1 && status != 4) return;
    released_ = true;
    Release();
}

// A change of tab drops the search and empties the list but keeps the last scan reply. Back on the
// Browse tab, paging can therefore go on from that reply without a new search.
void TSerialAbbreviationForm::SearchPageControlChange()
{
    ForgetSearch();
    for (TButton* paging : {PageUpBtn, PageDownBtn, SkipBtn})
        paging->SetEnabled(scanResponse_ && scanResponse_->GetEntryCount() > 0);
}

// Brings the list up to date after a change to the records by repeating the active tab's search.
// The browse is scanned again with the request's own term at the top, not with the text now in the
// box. A tab that has not been searched yet has no request or query to repeat, except Duplicates,
// which needs none.
void TSerialAbbreviationForm::RerunActiveSearch()
{
    switch (ActiveTab()) {
    case TTab::Browse:
        if (scanRequest_) ScanFrom(scanRequest_->GetTerm().GetTerm().GetText(), 1);
        break;
    case TTab::Keyword: RunKeywordSearch(); break;
    case TTab::Duplicates: RunDuplicatesSearch(); break;
    }
}

// The new record is owned here and lives until the dialog has closed.
void TSerialAbbreviationForm::AddBtnClick()
{
    if (!GetConnection()) return;
    TPartialPtr<TSerialAbbreviationRecord> record = TSerialAbbreviationRecord::Create();
    auto* dialog = Create<TEditAbbreviationForm>(this, GetConnection());
    dialog->SetRecord(record.get());
    dialog->SetMode(TEditAbbreviationForm::kAddMode);
    const bool saved = dialog->ShowModal() == mrOk;
    TComponent::Free(dialog);
    // With an empty list there is nothing to bring up to date. The notice row of an empty result
    // counts as a row, so a record added after a search without hits starts that search again.
    if (saved && GetRowCount() > 0) RerunActiveSearch();
}

// Edits the topmost selected row, even when several are selected. For a browse entry GetRecord has
// to look up the full record first, which may find nothing, for instance after it was deleted
// elsewhere.
void TSerialAbbreviationForm::EditBtnClick()
{
    const std::vector<TVirtualNode*> rows = SelectedRows();
    if (rows.empty()) {
        MessageDlg(Message(SelectAbbreviation), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The row keeps the record it found while the dialog works on it.
    const std::shared_ptr<IAbbreviationRow> row =
        *std::any_cast<std::shared_ptr<IAbbreviationRow>>(&rows.front()->Data);
    TSerialAbbreviationRecord* record = row->GetRecord(GetConnection());
    if (!record) {
        MessageDlg(Message(NoRecord), TMsgDlgType::mtError, mbOK);
        return;
    }
    auto* dialog = Create<TEditAbbreviationForm>(this, GetConnection());
    dialog->SetRecord(record);
    dialog->SetMode(TEditAbbreviationForm::kEditMode);
    const bool saved = dialog->ShowModal() == mrOk;
    TComponent::Free(dialog);
    if (saved) RerunActiveSearch();
}

// Deletes the selected records after one confirmation for all of them. A row whose record is not
// found is passed over. The list is searched again after the loop and not within it, because the
// new search clears the tree and with it the nodes in rows.
void TSerialAbbreviationForm::DeleteBtnClick()
{
    const std::vector<TVirtualNode*> rows = SelectedRows();
    if (rows.empty()) {
        MessageDlg(Message(SelectAbbreviation), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (MessageDlg(Message(DeleteConfirmation), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    // Collects the reports of all deletions in one window. It belongs to the application, so it
    // can stay open after this form is closed.
    auto* messages = Create<TMsgDispForm>(&Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kAbbreviationDatabase, messages->GetReporter());
    for (TVirtualNode* node : rows) {
        const auto row = *std::any_cast<std::shared_ptr<IAbbreviationRow>>(&node->Data);
        if (TSerialAbbreviationRecord* record = row->GetRecord(GetConnection())) manager.DeleteRecord(record);
    }
    RerunActiveSearch();
    ShowAbbreviationMessages(messages);
}

// Gathers the full records of the selected rows in list order. Rows whose record is not found are
// left out, and if none remains the user gets the same message as for an empty selection.
void TSerialAbbreviationForm::PrintMenuClick()
{
    std::vector<TSerialAbbreviationRecord*> records;
    for (TVirtualNode* node : SelectedRows()) {
        const auto row = *std::any_cast<std::shared_ptr<IAbbreviationRow>>(&node->Data);
        if (TSerialAbbreviationRecord* record = row->GetRecord(GetConnection())) records.push_back(record);
    }
    if (records.empty()) {
        MessageDlg(Message(SelectEntry), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Without a record output nothing is printed and no message appears.
    if (const std::shared_ptr<IRecordOutput> output = GetRecordOutput())
        output->Output(30, std::make_shared<TLSTWAExporter>(std::move(records), GetConnection()));
}

// Makes the window reachable in two ways: by its class name through the window registry, and as
// the look-up for a title word. It has to run before either is used.
void InstallSerialAbbreviationWindows()
{
    RegisterWindowFactory("TSerialAbbreviationForm", [](TComponent* owner, const TWindowRequest& request) {
        // A connection given in the request goes before that of the current module.
        TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection();
        return static_cast<TForm*>(new TSerialAbbreviationForm(owner, connection));
    });
    // OpenForWord needs a connection for its search, so without one the user is told and no window
    // opens.
    SetTitleWordLookUp([](const std::string& word) {
        if (TConnection* connection = CurrentModuleConnection())
            TSerialAbbreviationForm::OpenForWord(connection, word);
        else
            ShowNoConnection();
    });
}

} // namespace halvex
