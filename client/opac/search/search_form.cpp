/*
 * Runs the search window: it builds the pages in code, fills their type lists from the
 * connection's parameters and turns the active page's terms into a query. StartSearch picks a
 * method by page; the keyword, holdings and patron pages share BuildRowSearch, which parses each
 * row and joins the trees, while headings build their own tree and browse and number searches pass
 * a term on. A page flag, issnFormat_, decides which of two keyword pages the row accessors
 * return, so it must be current before the lists are filled. A changed connection or language
 * refills the lists and tries to keep what was chosen.
 */
#include "client/opac/search/search_form.h"

#include <algorithm>
#include <optional>

#include "client/shell/connection_configuration.h"
#include "client/opac/search/expert_search_parser.h"
#include "client/opac/search/issn_lists.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/search_lists.h"
#include "client/opac/search/search_start.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/search_messages.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/boxed.h"
#include "utilities/char_mapper.h"
#include "utilities/date_formatter.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/keyword_keep_registry.h"

namespace halvex {
namespace {

// The unit under which messages such as "NoSearchData" and "UseFilters" are looked up.
constexpr const char* kUnit = "OpacSearches";
// The record format that swaps the plain keyword page for the one with the ISSN limits.
constexpr int kISSNFormat = 6;
// Scan in the option bits of the Z39.50 initialisation. A server without it cannot browse, so the
// window then falls back to the keyword page.
constexpr int kScanOption = 7;
// Also the position of "NEAR" in kConjunctions, since a box's index is used as the operator.
constexpr int kOperatorNear = 3;
constexpr const char* kPatronSyntax = "1.2.840.10003.5.10";
// The first heading term when that box is empty and date filters choose the headings. It goes into
// the query but not into the box's history.
constexpr const char* kPlaceholderTerm = "bztzq";

// General parameters read here.
constexpr int32_t kKeywordCategories = 11;
// Each keyword page hands its own category parameter to the expert search parser: 11 for titles,
// this one for holdings and 96 for patrons.
constexpr int32_t kHoldingsCategories = 93;
constexpr int32_t kPatronCategories = 96;
// Enables the diacritics box of the plain keyword page.
constexpr int32_t kNonNormalizedDiacritics = 90;
constexpr int32_t kHoldingsKeywordSearch = 94;
constexpr int32_t kPatronSearch = 95;
constexpr int32_t kPatronPhoneFormat = 98;
constexpr int32_t kMultilingualHeadings = 147;
constexpr int32_t kQelDatabase = 156;
// Read twice: it shows the collection groups button, and a heading search applies the group filter
// only when it is set.
constexpr int32_t kCollectionGroupFilter = 183;
constexpr int32_t kItemClassFilter = 184;
// When this flag is set the patron page stays hidden, even with the patron search flag on.
constexpr int32_t kPatronFormat = 185;

// The order is fixed by the query operators: the selected index is passed on as the operator, so
// moving an entry would change what a search means.
const char* const kConjunctions[] = {"AND", "OR", "AND NOT", "NEAR"};
// The order matches the cases of FillHeadingTerm: 0, 1 and 2.
const char* const kStructures[] = {"all words:", "phrase:", "exact match:"};

// Text, an at sign and the MARC 21 code.
const char* const kFrequencies[] = {
    "Annual@a",          "Biennial@g",          "Bimonthly@b",           "Biweekly@e",
    "Continuously updated@k", "Daily@d",        "Monthly@m",             "No attempt to code@|",
    "Other@z",           "Quarterly@q",         "Semiannual@f",          "Semimonthly@s",
    "Semiweekly@c",      "Three times a month@j", "Three times a week@i", "Three times a year@t",
    "Triennial@h",       "Unknown@u",           "Weekly@w",
};
// The part after the at sign is the term that is searched: choosing the ceased entry adds a leaf
// with "d".
const char* const kPublicationStatuses[] = {
    "Serial item ceased publication@d",
    "Serial item currently published@c",
    "Serial status unknown@u",
};

// A class letter followed by a form letter makes the two-letter code, so a computer file on an
// optical disc is 'c' and 'o', "co". The same form letter means different things under different
// classes.
struct TMediumClass {
    const char* Name;
    char Letter;
    std::vector<std::pair<const char*, char>> Forms;
};

// Category of material and specific material designation, as "class: form".
const std::vector<TMediumClass>& MediumClasses()
{
    static const std::vector<TMediumClass> classes = {
        {"Computer", 'c', {{"Chip cartridge", 'b'}, {"Magnetic disc", 'j'}, {"Magneto-optical disc", 'm'},
                           {"No attempt to code", '|'}, {"Optical disc cartridge", 'c'}, {"Optical disc", 'o'},
                           {"Other", 'z'}, {"Remote", 'r'}, {"Tape cartridge", 'a'}, {"Tape cassette", 'f'},
                           {"Tape reel", 'h'}, {"Unspecified", 'u'}}},
        {"Globe", 'd', {{"Celestial globe", 'a'}, {"Earth moon globe", 'e'}, {"No attempt to code", '|'},
                        {"Other", 'z'}, {"Planetary or lunar globe", 'b'}, {"Terrestrial globe", 'c'},
                        {"Unspecified", 'u'}}},
        {"Kit", 'o', {{"No attempt to code", '|'}, {"Unspecified", 'u'}}},
        {"Map", 'a', {{"Atlas", 'd'}, {"Diagram", 'g'}, {"Map", 'j'}, {"Model", 'q'}, {"No attempt to code", '|'},
                      {"Other", 'z'}, {"Profile", 'k'}, {"Remote-sensing image", 'r'}, {"Section", 's'},
                      {"Unspecified", 'u'}, {"View", 'y'}}},
        {"Microform", 'h', {{"Aperture card", 'a'}, {"Microfiche cassette", 'f'}, {"Microfiche", 'e'},
                            {"Microfilm cartridge", 'b'}, {"Microfilm cassette", 'c'}, {"Microfilm reel", 'd'},
                            {"Microopaque", 'g'}, {"No attempt to code", '|'}, {"Other", 'z'},
                            {"Unspecified", 'u'}}},
        {"Motion Picture", 'm', {{"Film cartridge", 'c'}, {"Film cassette", 'f'}, {"Film reel", 'r'},
                                 {"No attempt to code", '|'}, {"Other", 'z'}, {"Unspecified", 'u'}}},
        {"Non-projected Graphic", 'k', {{"Chart", 'n'}, {"Collage", 'c'}, {"Drawing", 'd'}, {"Flash card", 'o'},
                                        {"No attempt to code", '|'}, {"Other", 'z'}, {"Painting", 'e'},
                                        {"Photomechanical print", 'f'}, {"Photonegative", 'g'},
                                        {"Photoprint", 'h'}, {"Picture", 'i'}, {"Print", 'j'},
                                        {"Technical drawing", 'l'}, {"Unspecified", 'u'}}},
        {"Notated Music", 'q', {{"No attempt to code", '|'}, {"Unspecified", 'u'}}},
        {"Projected Graphic", 'g', {{"Filmslip", 'd'}, {"Filmstrip cartridge", 'c'}, {"Filmstrip roll", 'o'},
                                    {"No attempt to code", '|'}, {"Other filmstrip type", 'f'}, {"Other", 'z'},
                                    {"Slide", 's'}, {"Transparency", 't'}, {"Unspecified", 'u'}}},
        {"Remote Sensing Image", 'r', {{"No attempt to code", '|'}, {"Unspecified", 'u'}}},
        {"SoundRecording", 's', {{"Cylinder", 'e'}, {"No attempt to code", '|'}, {"Other", 'z'}, {"Roll", 'q'},
                                 {"Sound cartridge", 'g'}, {"Sound cassette", 's'}, {"Sound disc", 'd'},
                                 {"Sound-tape reel", 't'}, {"Sound-track film", 'i'}, {"Unspecified", 'u'},
                                 {"Wire recording", 'w'}}},
        {"Tactile Materials", 'f', {{"Braille", 'b'}, {"Combination", 'c'}, {"Moon", 'a'},
                                    {"No attempt to code", '|'}, {"Other", 'z'},
                                    {"Tactile, with no writing system", 'd'}, {"Unspecified", 'u'}}},
        {"Text", 't', {{"Braille", 'c'}, {"Large print", 'b'}, {"No attempt to code", '|'}, {"Other", 'z'},
                       {"Regular print", 'a'}, {"Text in looseleaf binder", 'd'}, {"Unspecified", 'u'}}},
        {"Unspecified", 'z', {{"Multiple physical forms", 'm'}, {"No attempt to code", '|'}, {"Other", 'z'},
                              {"Unspecified", 'u'}}},
        {"Video Recording", 'v', {{"No attempt to code", '|'}, {"Other", 'z'}, {"Unspecified", 'u'},
                                  {"Videocartridge", 'c'}, {"Videocassette", 'f'}, {"Videodisc", 'd'},
                                  {"Videoreel", 'r'}}},
    };
    return classes;
}

std::vector<std::string> MediumItems()
{
    // Entries take the shape SplitAtSign expects, for example "Computer: Optical disc@co"; the
    // class name in front also keeps equal form names such as "Other" apart.
    std::vector<std::string> items;
    for (const TMediumClass& medium : MediumClasses())
        for (const auto& [form, letter] : medium.Forms)
            items.push_back(std::string(medium.Name) + ": " + form + "@" + medium.Letter + letter);
    return items;
}

std::vector<std::pair<std::string, std::string>> SplitAtSign(const std::vector<std::string>& items)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& item : items) {
        // The first at sign divides: "Unknown@u" becomes the name "Unknown" and the code "u". Text
        // without one gets an empty code, and an entry with an empty code adds no limit to a
        // search.
        const size_t at = item.find('@');
        if (at == std::string::npos)
            entries.emplace_back(item, "");
        else
            entries.emplace_back(item.substr(0, at), item.substr(at + 1));
    }
    return entries;
}

template <size_t N>
std::vector<std::string> Items(const char* const (&items)[N])
{
    // The array size comes from the argument's type, so a table can grow without a count to keep
    // in step.
    return std::vector<std::string>(items, items + N);
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text would give npos for both ends; it is answered here before the length is computed.
    // For "  ab " the ends are 2 and 3, so two characters are taken.
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

TOPACSearchForm*& TheForm()
{
    // The pointer is returned by reference so that Open can store the window here and the window
    // can clear it when it goes. It is null while there is no window.
    static TOPACSearchForm* form = nullptr;
    return form;
}

TOPACSearchForm::TDialogOpener& DialogOpener()
{
    // Empty until SetDialogOpener is called; OpenDialog tests for that.
    static TOPACSearchForm::TDialogOpener opener;
    return opener;
}

TOPACSearchForm::TISBNPrefixCompleter& PrefixCompleter()
{
    // Empty until a completer is set; numbers are then searched without completion.
    static TOPACSearchForm::TISBNPrefixCompleter completer;
    return completer;
}

ui::TComboBox* NewCombo(ui::TComponent* owner, const char* name, bool list)
{
    auto* box = new ui::TComboBox(owner);
    box->SetName(name);
    // The style carries meaning later: SelectFirstEntries touches just the boxes with a fixed
    // list, so boxes that can be typed in keep their text.
    box->SetStyle(list ? ui::TComboBoxStyle::csDropDownList : ui::TComboBoxStyle::csDropDown);
    return box;
}

TOvelComboBox* NewOvelCombo(ui::TComponent* owner, const char* name)
{
    auto* box = new TOvelComboBox(owner);
    box->SetName(name);
    box->SetStyle(ui::TComboBoxStyle::csDropDownList);
    return box;
}

ui::TComboBox* NewChoiceCombo(ui::TComponent* owner, const std::string& name, const char* const* texts, int count)
{
    auto* box = NewCombo(owner, name.c_str(), true);
    for (int i = 0; i < count; ++i) box->GetItems().Add(texts[i]);
    // The first text is chosen at once, so a row left alone has a definite meaning: AND for
    // conjunctions, all words for structures.
    box->SetItemIndex(0);
    return box;
}

ui::TComboBox* NewConjunctionCombo(ui::TComponent* owner, const std::string& name)
{
    return NewChoiceCombo(owner, name, kConjunctions, 4);
}

ui::TButton* NewButton(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* button = new ui::TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    return button;
}

ui::TLabel* NewLabel(ui::TComponent* owner, const std::string& name, const char* caption, ui::TControl* focus)
{
    auto* label = new ui::TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    // The label's access key moves the focus to this control.
    if (focus) label->SetFocusControl(focus);
    return label;
}

ui::TTabSheet* NewPage(ui::TComponent* owner, ui::TPageControl* book, const char* name, const char* caption)
{
    auto* page = new ui::TTabSheet(owner);
    page->SetName(name);
    page->SetCaption(caption);
    // The page book must exist by now; the page is owned by the form and is merely shown in the
    // book.
    page->SetPageControl(book);
    return page;
}

int OperatorOf(const ui::TComboBox* box)
{
    // A missing box or one with nothing chosen counts as 0, which is AND for conjunctions and all
    // words for heading structures.
    const int index = box ? box->GetItemIndex() : 0;
    return index < 0 ? 0 : index;
}

// The inner operator of X outer (Y inner Z): two AND NOTs in a row mean
// "neither Y nor Z", which is X AND NOT (Y OR Z).
int InnerOperator(int outer, int inner) { return outer == kOperatorAndNot && inner == kOperatorAndNot ? kOperatorOr : inner; }

// The name a connection shows: its entry's display text, else its name.
std::string ShownName(const TConnection& connection)
{
    return connection.GetInfo().empty() ? connection.GetName() : connection.GetInfo();
}

// The integer of a general parameter at [0]; 0 when absent or no integer.
int64_t GeneralInteger(TConnection* connection, int32_t number)
{
    // The window can exist without a connection, so null is an ordinary case here. The 0 it gives
    // makes both switches below read as off.
    if (!connection) return 0;
    const std::unique_ptr<TConfigurationParameter> parameter = connection->GetConfigurationParameter(0, number);
    if (!parameter) return 0;
    const TParameterValue value = parameter->GetValue({0});
    return value.IsInteger() ? value.GetInteger() : 0;
}

// 73: records form hierarchies (fonds), when it is 1.
bool IsRecordHierarchyEnabled(TConnection* connection) { return GeneralInteger(connection, 73) == 1; }
// 84: call-number browses need a location filter.
bool IsLocationFilterRequired(TConnection* connection) { return GeneralInteger(connection, 84) != 0; }

// The keyword, holdings and patron searches pass 5 and the heading search 10000.
void SetPresentCount(TAPISearch& search, int count)
{
    search.SetWindowCount(static_cast<std::uint32_t>(count));
    // The system's own server sends that many records with the response.
    if (search.GetConnection().GetServerKind() == skHalvex) search.GetSearchRequest().SetInteger(3, count);
}

}  // namespace

// The order of construction matters: the page book comes before the pages, and the handlers are
// set last because some of the buttons they use, such as KeywordOptionsBtn and
// CollectionGroupsBtn, are made while the pages are built. What depends on the connection waits
// for OnCreate.
TOPACSearchForm::TOPACSearchForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetName("OPACSearchForm");
    SetCaption("Search");
    SetHelpContext(161);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);

    // Messages belong to the form and are read through Message() or ShowFormMessage when needed,
    // so the text given here is the wording they start with.
    NoConnection = new TMessageString(this, "NoConnection", "You must open a connection first.");
    NoLocationFilters =
        new TMessageString(this, "NoLocationFilters", "Location filters are required for call number browse");
    BirthdateFormat =
        new TMessageString(this, "BirthdateFormat", "Please enter the birthdate using the format YYYYMMDD");
    FormCaption = new TMessageString(this, "FormCaption", "Search");

    SearchPageBook = new TPageControl(this);
    SearchPageBook->SetName("SearchPageBook");
    BuildBrowsePage();
    // The plain page is built first, then the ISSN page with its limits. Both always exist;
    // ShowPagesForConnection shows one and hides the other.
    BuildKeywordPage(false);
    BuildKeywordPage(true);
    BuildControlNumberPage();
    BuildHeadingPage();
    BuildHoldingsPage();
    BuildPatronPage();

    UseFondsFilter = new TCheckBox(this);
    UseFondsFilter->SetName("UseFondsFilter");
    UseFondsFilter->SetCaption("Fonds Filter");
    BrowseHdngLanguageBtn = NewButton(this, "BrowseHdngLanguageBtn", "L&anguages");
    ItemClassBtn = NewButton(this, "ItemClassBtn", "&Item Class");
    BrowseCollectionGroupsBtn = NewButton(this, "BrowseCollectionGroupsBtn", "C&ollection Groups");
    CircularsButton = NewButton(this, "CircularsButton", "C&irculars");
    LocationButton = NewButton(this, "LocationButton", "&Location");
    SearchBtn = NewButton(this, "SearchBtn", "&Search");
    // Default and Cancel make Enter start the search and Escape close the window.
    SearchBtn->SetDefault(true);
    CancelBtn = NewButton(this, "CancelBtn", "&Cancel");
    CancelBtn->SetCancel(true);

    auto& column = SetColumnLayout();
    // The pages take the extra height; the button row keeps its own.
    column.Add(SearchPageBook, 1);
    // Hidden buttons take no room; the row keeps the order and the gaps.
    auto& bottom = column.AddRow();
    bottom.SetSpacing(4);
    bottom.Add(UseFondsFilter);
    bottom.AddStretch();
    for (TButton* button : {BrowseHdngLanguageBtn, ItemClassBtn, BrowseCollectionGroupsBtn, CircularsButton,
                            LocationButton, SearchBtn, CancelBtn})
        bottom.Add(button);

    SearchBtn->OnClick = [this](TObject*) { StartSearch(); };
    CancelBtn->OnClick = [this](TObject*) { Close(); };
    LocationButton->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::Location); };
    BrowseCollectionGroupsBtn->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::CollectionGroups); };
    CollectionGroupsBtn->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::CollectionGroups); };
    CircularsButton->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::Circulars); };
    BrowseHdngLanguageBtn->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::Languages); };
    ItemClassBtn->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::ItemClass); };
    KeywordOptionsBtn->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::Options); };
    // The heading options dialog also gets the use attribute of the chosen heading type, which is
    // -1 when nothing is chosen.
    HeadingKeywordOptionsBtn->OnClick = [this](TObject*) {
        OpenDialog(TSearchFormDialog::HeadingOptions, SelectedUseAttribute(HeadingTypeCombo));
    };
    KeywordSearchHelpBtn->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::KeywordHelp); };
    ISSNKeywordHelpBtn->OnClick = [this](TObject*) { OpenDialog(TSearchFormDialog::KeywordHelp); };
    // The instructions are read, not edited: the focus goes back to the pages.
    for (TListBox* help : {BrowseHelpListBox, ControlNumberHelpListBox})
        help->OnEnter = [this](TObject*) { FocusControl(SearchPageBook); };
    // Which buttons show depends on the active page, so they are arranged again at every page
    // change.
    SearchPageBook->OnChange = [this](TObject*) { ArrangeButtons(); };
    // Ctrl+Tab and Ctrl+Shift+Tab go through the pages shown, each with its
    // first term box in the focus (a hidden page's box cannot keep it).
    SetKeyPreview(true);
    // With key preview on, the form sees the key before the focused control does. Setting it to 0
    // uses it up; otherwise the control would act on the same Tab.
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key != vk::Tab || !(shift & ssCtrl)) return;
        key = 0;
        // Shift turns the direction: Ctrl+Tab passes true for forward and Ctrl+Shift+Tab false.
        SearchPageBook->SelectNextPage(!(shift & ssShift));
        FocusControl(FirstTermBox(SearchPageBook->GetActivePage()));
    };
    for (TComboBox* box :
         {FirstISSNTypeCombo, FirstISSNConjunctionCombo, SecondISSNTypeCombo, SecondISSNConjunctionCombo,
          ThirdISSNTypeCombo})
        box->OnDropDown = [this, box](TObject*) { WidenDropDown(box); };

    // The type lists need their entries before SelectFirstEntries can choose one, and the limits
    // need theirs before LoadKeptLimits can look up a kept text.
    OnCreate = [this](TObject*) {
        RebuildTypeLists();
        ShowPagesForConnection();
        SelectFirstEntries();
        LoadKeptLimits();
        // The browse page is kept while the answer is not known yet, that is with no connection or
        // one not initialised; it is hidden only when an initialised server lacks scan.
        if (!Connection || !Connection->IsInitialized() || Connection->SupportsOption(kScanOption)) {
            SearchPageBook->SetActivePage(BrowseTab);
            FocusControl(BrowseTermCombo);
        } else {
            BrowseTab->SetTabVisible(false);
            SearchPageBook->SetActivePage(KeywordPage());
            FocusControl(KeywordTermBox(0));
        }
        ArrangeButtons();
        // These three lines follow ArrangeButtons, so the two flags count from its next call on: a
        // page change, a search command or another connection.
        UseFondsFilter->SetVisible(false);
        resourceCollectionGroupsVisible_ = true;
        resourceLanguageVisible_ = true;
    };
    OnClose = [this](TObject*, TCloseAction& action) {
        // The limits are saved while their boxes still exist. caFree then destroys the window, so
        // the next Open builds a new one.
        SaveKeptLimits();
        action = TCloseAction::caFree;
    };
    OnDestroy = [this](TObject*) {
        // The shared pointer is cleared only if it still points at this window.
        if (TheForm() == this) TheForm() = nullptr;
        builders_.clear();
    };
}

TOPACSearchForm::~TOPACSearchForm()
{
    // The same test as in OnDestroy; when that has already run, the pointer is null and nothing
    // happens here.
    if (TheForm() == this) TheForm() = nullptr;
}

// The type box takes entries from its list, while the term box can be typed in and its list serves
// as the history of terms.
void TOPACSearchForm::BuildBrowsePage()
{
    using namespace ui;
    BrowseTab = NewPage(this, SearchPageBook, "BrowseTab", "Browse");
    BrowseTypeCombo = NewCombo(this, "BrowseTypeCombo", true);
    BrowseTermCombo = NewCombo(this, "BrowseTermCombo", false);
    BrowseHelpPanel = new TPanel(this);
    BrowseHelpPanel->SetName("BrowseHelpPanel");
    BrowseHelpListBox = new TListBox(this);
    BrowseHelpListBox->SetName("BrowseHelpListBox");
    for (const char* line : {"Choose a search type and type the first words of a heading.",
                             "Browse shows the index around that place, with the number of titles."})
        BrowseHelpListBox->GetItems().Add(line);
    BrowseHelpPanel->SetColumnLayout().Add(BrowseHelpListBox, 1);
    auto& form = BrowseTab->SetColumnLayout();
    auto& fields = form.AddForm();
    fields.AddRow(NewLabel(this, "BrowseTypeLabel", "Search &type:", BrowseTypeCombo), BrowseTypeCombo);
    fields.AddRow(NewLabel(this, "BrowseTermLabel", "Search &for:", BrowseTermCombo), BrowseTermCombo);
    form.Add(BrowseHelpPanel, 1);
}

void TOPACSearchForm::BuildKeywordPage(bool issn)
{
    using namespace ui;
    // The infix goes into the middle of the component names: "First" + "ISSN" + "TypeCombo" on the
    // ISSN page, "FirstTypeCombo" on the plain one.
    const std::string infix = issn ? "ISSN" : "";
    auto name = [&](const char* row, const char* what) { return std::string(row) + infix + what; };
    TTabSheet* page = NewPage(this, SearchPageBook, issn ? "ISSNKeywordTab" : "KeywordTab", "Keyword");
    TComboBox* types[3];
    TComboBox* terms[3];
    TComboBox* conjunctions[2];
    const char* rows[] = {"First", "Second", "Third"};
    for (int row = 0; row < 3; ++row) {
        types[row] = NewCombo(this, name(rows[row], "TypeCombo").c_str(), true);
        terms[row] = NewCombo(this, name(rows[row], "TermCombo").c_str(), false);
        // There is one conjunction fewer than there are rows: the box in row 0 joins rows 1 and 2
        // as the user counts them, the one in row 1 joins rows 2 and 3.
        if (row < 2) conjunctions[row] = NewConjunctionCombo(this, name(rows[row], "ConjunctionCombo"));
    }
    auto* normalize = new TCheckBox(this);
    normalize->SetName(issn ? "NormalizeCheckBox" : "NormalizeKeywordCheckBox");
    normalize->SetCaption("Non-Normalize Diacritical Characters");
    TButton* help = issn ? NewButton(this, "ISSNKeywordHelpBtn", "Help") : NewButton(this, "KeywordSearchHelpBtn", "&Help");

    auto& layout = page->SetColumnLayout();
    auto& grid = layout.AddGrid();
    for (int row = 0; row < 3; ++row) {
        grid.Add(types[row], row, 0);
        grid.Add(terms[row], row, 1);
        if (row < 2) grid.Add(conjunctions[row], row, 2);
    }
    grid.SetColumnStretch(1, 1);
    auto& options = layout.AddRow();
    options.Add(normalize);
    options.AddStretch();
    // The form has one member for each of these two buttons and the constructor sets their
    // handlers, so they are made for the plain page alone.
    if (!issn) {
        KeywordOptionsBtn = NewButton(this, "KeywordOptionsBtn", "&Options");
        CollectionGroupsBtn = NewButton(this, "CollectionGroupsBtn", "Collection Groups");
        options.Add(KeywordOptionsBtn);
        options.Add(CollectionGroupsBtn);
    }
    options.Add(help);
    if (issn) BuildLimits(layout);
    layout.AddStretch();

    // The loops work on local arrays; the results are stored in the members of the page just
    // built. Later code mostly reaches them through KeywordTypeBox, KeywordTermBox and
    // KeywordConjunctionBox, which pick the set for the record format in use.
    if (issn) {
        ISSNKeywordTab = page;
        FirstISSNTypeCombo = types[0];
        SecondISSNTypeCombo = types[1];
        ThirdISSNTypeCombo = types[2];
        FirstISSNTermCombo = terms[0];
        SecondISSNTermCombo = terms[1];
        ThirdISSNTermCombo = terms[2];
        FirstISSNConjunctionCombo = conjunctions[0];
        SecondISSNConjunctionCombo = conjunctions[1];
        NormalizeCheckBox = normalize;
        ISSNKeywordHelpBtn = help;
    } else {
        KeywordTab = page;
        FirstTypeCombo = types[0];
        SecondTypeCombo = types[1];
        ThirdTypeCombo = types[2];
        FirstTermCombo = terms[0];
        SecondTermCombo = terms[1];
        ThirdTermCombo = terms[2];
        FirstConjunctionCombo = conjunctions[0];
        SecondConjunctionCombo = conjunctions[1];
        NormalizeKeywordCheckBox = normalize;
        KeywordSearchHelpBtn = help;
    }
}

void TOPACSearchForm::BuildLimits(ui::TBoxLayout& layout)
{
    using namespace ui;
    using R = TKeywordKeepRegistry;
    // One row of the table below: where to store the two controls, and the registry methods that
    // read and write what is kept between sessions for this limit.
    struct TDefinition {
        const char* Name;
        const char* Prompt;
        const char* PromptText;
        TOvelComboBox** Box;
        TCheckBox** Keep;
        bool (R::*GetKeep)() const;
        void (R::*SetKeep)(bool);
        std::string (R::*GetText)() const;
        void (R::*SetText)(const std::string&);
        int32_t Use;
    };
    // The number at the end of a row is used twice: as the use attribute of the limit's leaf in
    // AddISSNLimits, and as the case that fills its box in FillLimitLists. A new row therefore
    // needs a new case there, or its box stays empty.
    const TDefinition definitions[] = {
        {"Category", "SelectCategory", "Select Category", &CategoryCombo, &CategoryCheckBox, &R::GetKeepCategory,
         &R::SetKeepCategory, &R::GetCategory, &R::SetCategory, 1021},
        {"Country", "SelectCountry", "Select Country", &CountryCombo, &CountryCheckBox, &R::GetKeepCountry,
         &R::SetKeepCountry, &R::GetCountry, &R::SetCountry, 1053},
        {"Frequency", "SelectFrequency", "Select Frequency", &FrequencyCombo, &FrequencyCheckBox,
         &R::GetKeepFrequency, &R::SetKeepFrequency, &R::GetFrequency, &R::SetFrequency, 8160},
        {"Medium", "SelectMedium", "Select Medium", &MediumCombo, &MediumCheckBox, &R::GetKeepMedium,
         &R::SetKeepMedium, &R::GetMedium, &R::SetMedium, 6050},
        {"Centre", "SelectCentre", "Select Centre", &CentreCombo, &CentreCheckBox, &R::GetKeepCentre,
         &R::SetKeepCentre, &R::GetCentre, &R::SetCentre, 8700},
        {"Language", "SelectLanguage", "Select Language", &LanguageCombo, &LanguageCheckBox, &R::GetKeepLanguage,
         &R::SetKeepLanguage, &R::GetLanguage, &R::SetLanguage, 54},
        {"PublicationStatus", "SelectPublicationStatus", "Select Publication Status", &PublicationStatusCombo,
         &PublicationStatusCheckBox, &R::GetKeepPublicationStatus, &R::SetKeepPublicationStatus,
         &R::GetPublicationStatus, &R::SetPublicationStatus, 8111},
    };
    auto& grid = layout.AddGrid();
    int row = 0;
    for (const TDefinition& d : definitions) {
        auto* box = new TOvelComboBox(this);
        box->SetName(std::string(d.Name) + "Combo");
        // A box that can be typed in can show the prompt as plain text with nothing chosen, and
        // SelectFirstEntries passes it over.
        box->SetStyle(TComboBoxStyle::csDropDown);
        auto* keep = new TCheckBox(this);
        keep->SetName(std::string(d.Name) + "CheckBox");
        keep->SetCaption("Keep");
        *d.Box = box;
        *d.Keep = keep;
        auto* prompt = new TMessageString(this, d.Prompt, d.PromptText);
        // The pointers are borrowed, since the form owns the controls. This list drives filling,
        // loading, saving and searching alike.
        limits_.push_back({box, keep, prompt, d.GetKeep, d.SetKeep, d.GetText, d.SetText, d.Use});
        // Two limits share a grid row, each with its box and its check box: limit 3, Medium, lands
        // in grid row 1 at columns 2 and 3.
        grid.Add(box, row / 2, (row % 2) * 2);
        grid.Add(keep, row / 2, (row % 2) * 2 + 1);
        ++row;
        // Leaving a box with nothing chosen shows its prompt again.
        box->OnExit = [this, box, prompt](TObject*) {
            // Index -1 covers both an empty box and typed text that matches no entry; such text is
            // replaced, as it would add no limit.
            if (box->GetItemIndex() < 0) box->SetText(Message(prompt));
        };
    }
    grid.SetColumnStretch(0, 1);
    grid.SetColumnStretch(2, 1);
}

void TOPACSearchForm::BuildControlNumberPage()
{
    using namespace ui;
    ControlNumberTab = NewPage(this, SearchPageBook, "ControlNumberTab", "Control Number");
    CtlNumTypeCombo = NewCombo(this, "CtlNumTypeCombo", true);
    CtlNumTermCombo = NewCombo(this, "CtlNumTermCombo", false);
    ControlNumberHelpListBox = new TListBox(this);
    ControlNumberHelpListBox->SetName("ControlNumberHelpListBox");
    for (const char* line : {"Choose the kind of number and type it.",
                             "Numbers are searched exactly as typed, without blanks around them."})
        ControlNumberHelpListBox->GetItems().Add(line);
    auto& layout = ControlNumberTab->SetColumnLayout();
    auto& fields = layout.AddForm();
    fields.AddRow(NewLabel(this, "CtlNumTypeLabel", "Search &type:", CtlNumTypeCombo), CtlNumTypeCombo);
    fields.AddRow(NewLabel(this, "CtlNumTermLabel", "Search &for:", CtlNumTermCombo), CtlNumTermCombo);
    layout.Add(ControlNumberHelpListBox, 1);
}

void TOPACSearchForm::BuildHeadingPage()
{
    using namespace ui;
    HeadingSearchTabSheet = NewPage(this, SearchPageBook, "HeadingSearchTabSheet", "Heading");
    // One type serves the whole page; each term has its own structure but no type of its own.
    HeadingTypeCombo = NewCombo(this, "HeadingTypeCombo", true);
    const char* rows[] = {"First", "Second", "Third"};
    TComboBox* structures[3];
    TComboBox* terms[3];
    TComboBox* operators[2];
    for (int row = 0; row < 3; ++row) {
        // The three structure boxes are filled here once and keep the same entries for every
        // connection, unlike the heading types.
        structures[row] = NewChoiceCombo(this, std::string(rows[row]) + "HeadingStructureCombo", kStructures, 3);
        terms[row] = NewCombo(this, (std::string(rows[row]) + "HeadingCombo").c_str(), false);
        if (row < 2) operators[row] = NewConjunctionCombo(this, std::string(rows[row]) + "HeadingOperatorCombo");
    }
    FirstHeadingStructureCombo = structures[0];
    SecondHeadingStructureCombo = structures[1];
    ThirdHeadingStructureCombo = structures[2];
    FirstHeadingCombo = terms[0];
    SecondHeadingCombo = terms[1];
    ThirdHeadingCombo = terms[2];
    FirstHeadingOperatorCombo = operators[0];
    SecondHeadingOperatorCombo = operators[1];
    HeadingKeywordOptionsBtn = NewButton(this, "HeadingKeywordOptionsBtn", "&Options");

    auto& layout = HeadingSearchTabSheet->SetColumnLayout();
    auto& type = layout.AddForm();
    type.AddRow(NewLabel(this, "HeadingTypeLabel", "Search &type:", HeadingTypeCombo), HeadingTypeCombo);
    auto& grid = layout.AddGrid();
    for (int row = 0; row < 3; ++row) {
        grid.Add(structures[row], row, 0);
        grid.Add(terms[row], row, 1);
        if (row < 2) grid.Add(operators[row], row, 2);
    }
    grid.SetColumnStretch(1, 1);
    auto& options = layout.AddRow();
    options.AddStretch();
    options.Add(HeadingKeywordOptionsBtn);
    layout.AddStretch();
}

void TOPACSearchForm::BuildHoldingsPage()
{
    using namespace ui;
    // Four rows and three conjunctions. The arrays are filled in row order, which is the order in
    // which the rows are read for the search.
    HoldingKeywordTab = NewPage(this, SearchPageBook, "HoldingKeywordTab", "Holdings Keyword");
    const char* rows[] = {"First", "Second", "Third", "Fourth"};
    auto& layout = HoldingKeywordTab->SetColumnLayout();
    auto& grid = layout.AddGrid();
    for (int row = 0; row < 4; ++row) {
        const std::string prefix = std::string("Holdings") + rows[row];
        HoldingsTypeCombos[row] = NewOvelCombo(this, (prefix + "TypeCombo").c_str());
        HoldingsTermCombos[row] = NewCombo(this, (prefix + "TermCombo").c_str(), false);
        grid.Add(HoldingsTypeCombos[row], row, 0);
        grid.Add(HoldingsTermCombos[row], row, 1);
        if (row < 3) {
            HoldingsConjunctionCombos[row] = NewConjunctionCombo(this, prefix + "ConjunctionCombo");
            grid.Add(HoldingsConjunctionCombos[row], row, 2);
        }
    }
    grid.SetColumnStretch(1, 1);
    layout.AddStretch();
}

void TOPACSearchForm::BuildPatronPage()
{
    using namespace ui;
    // Three rows and two conjunctions, with names such as "PatronFirstTypeCombo". The type boxes
    // stay empty until RebuildTypeLists fills them.
    PatronTab = NewPage(this, SearchPageBook, "PatronTab", "Patron");
    const char* rows[] = {"First", "Second", "Third"};
    auto& layout = PatronTab->SetColumnLayout();
    auto& grid = layout.AddGrid();
    for (int row = 0; row < 3; ++row) {
        const std::string prefix = std::string("Patron") + rows[row];
        PatronTypeCombos[row] = NewOvelCombo(this, (prefix + "TypeCombo").c_str());
        PatronTermCombos[row] = NewCombo(this, (prefix + "TermCombo").c_str(), false);
        grid.Add(PatronTypeCombos[row], row, 0);
        grid.Add(PatronTermCombos[row], row, 1);
        if (row < 2) {
            PatronConjunctionCombos[row] = NewConjunctionCombo(this, prefix + "ConjunctionCombo");
            grid.Add(PatronConjunctionCombos[row], row, 2);
        }
    }
    grid.SetColumnStretch(1, 1);
    layout.AddStretch();
}

// --- the single window -------------------------------------------------------

TOPACSearchForm* TOPACSearchForm::Instance() { return TheForm(); }

TOPACSearchForm* TOPACSearchForm::Open()
{
    // The window belongs to the application and is made on demand. It clears TheForm() when it is
    // destroyed, so a closed window is built anew here.
    if (!TheForm()) TheForm() = ui::Create<TOPACSearchForm>(&ui::Application());
    TheForm()->Show();
    TheForm()->BringToFront();
    return TheForm();
}

void TOPACSearchForm::OpenSearchPage(int command)
{
    // A search command searches the current connection: the window that
    // last searched another server is bound to this one before it shows
    // (shown first, it would make its old connection the current one).
    if (TheForm()) {
        TConnectionHandler* handler = GetConnectionHandler();
        // With no handler or no current connection the window keeps the one it has. SetConnection
        // is called only for a different connection, which spares the lists a refill.
        TConnection* current = handler ? handler->GetCurrentConnection() : nullptr;
        if (current && TheForm()->Connection != current) TheForm()->SetConnection(current);
    }
    Open()->SelectSearchCommand(command);
}

// A later call replaces the opener, and an empty one turns the dialogs off.
void TOPACSearchForm::SetDialogOpener(TDialogOpener opener) { DialogOpener() = std::move(opener); }
void TOPACSearchForm::SetISBNPrefixCompleter(TISBNPrefixCompleter completer)
{
    PrefixCompleter() = std::move(completer);
}

void TOPACSearchForm::OpenDialog(TSearchFormDialog dialog, int useAttribute)
{
    // Without an opener the buttons do nothing. The opener gets this window, so a dialog can work
    // on its connection.
    if (DialogOpener()) DialogOpener()(*this, dialog, useAttribute);
}

std::string TOPACSearchForm::Message(const TMessageString* message) const { return GetFormMessage(this, message); }

void TOPACSearchForm::FocusControl(ui::TControl* control)
{
    if (!control) return;
    // The active control is set even while the window is hidden, so it has the focus once the
    // window shows; SetFocus is left to the case where window and control are both visible.
    SetActiveControl(control);
    if (GetVisible() && control->GetVisible()) control->SetFocus();
    // A term box comes with its text selected, as a combo box gaining the
    // focus has it: the next search's typing replaces the last term.
    if (auto* box = dynamic_cast<ui::TComboBox*>(control))
        box->SetSelection(0, static_cast<int>(box->GetText().size()));
}

// --- pages and lists ----------------------------------------------------------

ui::TTabSheet* TOPACSearchForm::KeywordPage() const { return issnFormat_ ? ISSNKeywordTab : KeywordTab; }

// The result is nullptr for a page not listed, which FocusControl ignores.
ui::TControl* TOPACSearchForm::FirstTermBox(ui::TTabSheet* page) const
{
    if (page == BrowseTab) return BrowseTermCombo;
    if (page == KeywordTab) return FirstTermCombo;
    if (page == ISSNKeywordTab) return FirstISSNTermCombo;
    if (page == ControlNumberTab) return CtlNumTermCombo;
    if (page == HeadingSearchTabSheet) return FirstHeadingCombo;
    if (page == HoldingKeywordTab) return HoldingsTermCombos[0];
    if (page == PatronTab) return PatronTermCombos[0];
    return nullptr;
}

// The row runs from 0 to 2 and is not checked. The result changes with issnFormat_, so a pointer
// taken before a change of connection may belong to the hidden page.
ui::TComboBox* TOPACSearchForm::KeywordTypeBox(int row) const
{
    ui::TComboBox* plain[] = {FirstTypeCombo, SecondTypeCombo, ThirdTypeCombo};
    ui::TComboBox* issn[] = {FirstISSNTypeCombo, SecondISSNTypeCombo, ThirdISSNTypeCombo};
    return issnFormat_ ? issn[row] : plain[row];
}

ui::TComboBox* TOPACSearchForm::KeywordTermBox(int row) const
{
    ui::TComboBox* plain[] = {FirstTermCombo, SecondTermCombo, ThirdTermCombo};
    ui::TComboBox* issn[] = {FirstISSNTermCombo, SecondISSNTermCombo, ThirdISSNTermCombo};
    return issnFormat_ ? issn[row] : plain[row];
}

// Only rows 0 and 1 have a conjunction.
ui::TComboBox* TOPACSearchForm::KeywordConjunctionBox(int row) const
{
    ui::TComboBox* plain[] = {FirstConjunctionCombo, SecondConjunctionCombo};
    ui::TComboBox* issn[] = {FirstISSNConjunctionCombo, SecondISSNConjunctionCombo};
    return issnFormat_ ? issn[row] : plain[row];
}

void TOPACSearchForm::ShowPagesForConnection()
{
    // Sets the flag that the keyword accessors, the limit lists and the kept limits go by, so it
    // runs before them when the connection changes. Without a connection the plain page is shown.
    issnFormat_ = Connection && TMARCFlag(MakeMARCFlagConnection(Connection)).GetRecordFormat() == kISSNFormat;
    KeywordTab->SetTabVisible(!issnFormat_);
    ISSNKeywordTab->SetTabVisible(issnFormat_);
    NormalizeKeywordCheckBox->SetEnabled(parameter_flags::ReadFlag(Connection, kNonNormalizedDiacritics));
    // Holdings need one flag. Patrons need the search flag on and the patron format flag off.
    HoldingKeywordTab->SetTabVisible(parameter_flags::ReadFlag(Connection, kHoldingsKeywordSearch));
    PatronTab->SetTabVisible(parameter_flags::ReadFlag(Connection, kPatronSearch) &&
                             !parameter_flags::ReadFlag(Connection, kPatronFormat));
}

void TOPACSearchForm::SelectFirstEntries()
{
    // Goes through every component of the form, so boxes added later are covered too. An empty
    // list is left without a selection.
    for (int i = 0; i < GetComponentCount(); ++i) {
        auto* box = dynamic_cast<ui::TComboBox*>(GetComponent(i));
        if (!box || box->GetStyle() != ui::TComboBoxStyle::csDropDownList) continue;
        if (box->GetItems().GetCount() > 0) box->SetItemIndex(0);
    }
}

void TOPACSearchForm::SetCodedItems(ui::TComboBox* box, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The items hold bare pointers to the codes that entryData_ owns, so the items are emptied
    // before the codes are freed. The other way round the box would hold dangling pointers for a
    // while.
    box->GetItems().Clear();
    std::vector<std::unique_ptr<TObject>>& data = entryData_[box];
    data.clear();
    for (const auto& [text, code] : entries) {
        // Each code is its own heap object, so its address stays valid when the vector grows.
        data.push_back(std::make_unique<TCode>(code));
        box->GetItems().AddObject(text, data.back().get());
    }
}

void TOPACSearchForm::ReplaceTypeItems(ui::TComboBox* box, const TCodedNames& list)
{
    // Index and text are read before Clear, which loses both.
    const int oldIndex = box->GetItemIndex();
    const std::string oldText = oldIndex >= 0 ? box->GetItems().Get(oldIndex) : std::string();
    box->GetItems().Clear();
    std::vector<std::unique_ptr<TObject>>& data = entryData_[box];
    data.clear();
    for (const TCodedName& entry : list) {
        data.push_back(std::make_unique<TInteger>(entry.Code));
        box->GetItems().AddObject(entry.Name, data.back().get());
    }
    // The first entry is the fallback when the old text is not found again; an empty list gets -1.
    box->SetItemIndex(box->GetItems().GetCount() > 0 ? 0 : -1);
    if (oldIndex >= 0 && oldIndex < box->GetItems().GetCount()) {
        for (int i = 0; i < box->GetItems().GetCount(); ++i)
            if (box->GetItems().Get(i) == oldText) {
                // The selection is carried over by text, as an entry's place may differ in the new
                // list; the first match is taken.
                box->SetItemIndex(i);
                break;
            }
    }
}

void TOPACSearchForm::RebuildTypeLists()
{
    builders_.clear();
    // The kind is used as the index into this vector, so the six kinds listed below have to lie
    // between 0 and 5.
    builders_.resize(6);
    for (std::uint8_t kind : {skBrowse, skHeading, skKeyword, skControlNumber, skHoldingsKeyword, skPatronKeyword})
        builders_[kind] = std::make_unique<TSearchListBuilder>(Connection, kind);
    // The limits are on the ISSN page alone. That page's limit boxes stay empty while the plain
    // one is in use.
    if (issnFormat_) FillLimitLists();
    const auto items = [this](std::uint8_t kind) -> const TCodedNames& { return builders_[kind]->GetItems(); };
    ReplaceTypeItems(BrowseTypeCombo, items(skBrowse));
    ReplaceTypeItems(HeadingTypeCombo, items(skHeading));
    // Just the three boxes of the keyword page in use are refilled.
    for (int row = 0; row < 3; ++row) ReplaceTypeItems(KeywordTypeBox(row), items(skKeyword));
    ReplaceTypeItems(CtlNumTypeCombo, items(skControlNumber));
    for (TOvelComboBox* box : HoldingsTypeCombos) ReplaceTypeItems(box, items(skHoldingsKeyword));
    for (TOvelComboBox* box : PatronTypeCombos) ReplaceTypeItems(box, items(skPatronKeyword));
    // Sorting moves the entries, so an index taken before it would point at another type. The use
    // attribute is read first and looked up again afterwards; -1 means that nothing was chosen,
    // and the first entry stays.
    auto sort = [](ui::TComboBox* box) {
        const int32_t use = SelectedUseAttribute(box);
        SortComboItems(*box);
        box->SetItemIndex(box->GetItems().GetCount() > 0 ? 0 : -1);
        if (use != -1) SelectUseAttribute(box, use);
    };
    for (TOvelComboBox* box : HoldingsTypeCombos) sort(box);
    for (TOvelComboBox* box : PatronTypeCombos) sort(box);
}

void TOPACSearchForm::FillLimit(TLimit& limit, std::vector<std::pair<std::string, std::string>> entries,
                                bool keepSelection)
{
    ui::TComboBox* box = limit.Box;
    const std::string prompt = Message(limit.Prompt);
    // Index 0 is the prompt, so only a higher index is a real choice.
    const std::string previous = box->GetItemIndex() > 0 ? box->GetText() : std::string();
    SetCodedItems(box, entries);
    // The entries are sorted before the prompt goes in; sorted along with them, the prompt could
    // end up in the middle and no longer be entry 0.
    SortComboItems(*box);
    // The prompt carries no code object, so SelectedCode gives "" for it and no limit is added.
    box->GetItems().Insert(0, prompt, nullptr);
    int index = 0;
    if (keepSelection && !previous.empty()) {
        // The search starts behind the prompt. An entry that is gone leaves index 0, the prompt.
        for (int i = 1; i < box->GetItems().GetCount(); ++i)
            if (box->GetItems().Get(i) == previous) index = i;
    }
    box->SetItemIndex(index);
}

void TOPACSearchForm::FillLimitLists()
{
    // Read at first use and kept for later refills; ConnectionChanged drops both lists so that
    // they are read again from the new server.
    if (!countries_) countries_ = std::make_unique<TISSNCountries>(Connection);
    if (!centers_) centers_ = std::make_unique<TISSNCenters>(Connection);
    for (TLimit& limit : limits_) {
        std::vector<std::pair<std::string, std::string>> entries;
        switch (limit.UseAttribute) {
        case 1021:
            // The categories never change: filled once.
            if (limit.Box->GetItems().GetCount() > 0) continue;
            for (const TISSNCategory& category : TISSNCategoryList::Categories())
                entries.emplace_back(category.Name, category.Abbreviation);
            FillLimit(limit, std::move(entries), false);
            break;
        case 1053:
            // The country list belongs to the connection, so it is filled again at each rebuild,
            // and the choice is kept if the same name is still there.
            for (const auto& country : countries_->GetCountries()) entries.emplace_back(country->Name, country->Code);
            FillLimit(limit, std::move(entries), true);
            break;
        case 8700:
            for (const auto& center : centers_->GetCenters()) entries.emplace_back(center->Name, center->Code);
            FillLimit(limit, std::move(entries), true);
            break;
        case 54: {
            // The names come from the language module and the stored code from each entry's own
            // name, so the visible text may change with the program's language while the code does
            // not.
            std::vector<std::pair<std::string, const TMessageEntry*>> languages;
            TMARCLanguageNamesModule::Default().GetLanguageList(languages);
            for (const auto& [name, entry] : languages)
                entries.emplace_back(name, TMARCLanguageNamesModule::GetCodeFromName(entry->Name));
            FillLimit(limit, std::move(entries), true);
            break;
        }
        case 8160:
            // A fixed table: a box with entries has been filled before. The continue belongs to
            // the loop, so it goes on with the next limit.
            if (limit.Box->GetItems().GetCount() > 0) continue;
            FillLimit(limit, SplitAtSign(Items(kFrequencies)), false);
            break;
        case 6050:
            if (limit.Box->GetItems().GetCount() > 0) continue;
            // Each entry stores its two letters, so choosing "Globe: Other" searches 6050 for
            // "dz".
            FillLimit(limit, SplitAtSign(MediumItems()), false);
            break;
        case 8111:
            if (limit.Box->GetItems().GetCount() > 0) continue;
            FillLimit(limit, SplitAtSign(Items(kPublicationStatuses)), false);
            break;
        }
    }
}

bool TOPACSearchForm::SelectUseAttribute(ui::TComboBox* box, int32_t useAttribute)
{
    // Entries without an integer object are passed over. If several carry the attribute the last
    // one is taken.
    int found = -1;
    for (int i = 0; i < box->GetItems().GetCount(); ++i) {
        const auto* value = dynamic_cast<const TInteger*>(box->GetItems().GetObject(i));
        if (value && value->GetValue() == useAttribute) found = i;
    }
    // Without a match the box keeps its selection, so a caller can try an attribute that the
    // server's list may lack.
    if (found < 0) return false;
    box->SetItemIndex(found);
    return true;
}

int32_t TOPACSearchForm::SelectedUseAttribute(const ui::TComboBox* box)
{
    const int index = box->GetItemIndex();
    // -1 stands for no type chosen. BuildRowSearch then searches 1016, and the sorting step keeps
    // the first entry.
    if (index < 0) return -1;
    const auto* value = dynamic_cast<const TInteger*>(const_cast<ui::TComboBox*>(box)->GetItems().GetObject(index));
    return value ? value->GetValue() : -1;
}

std::string TOPACSearchForm::SelectedCode(const ui::TComboBox* box)
{
    const int index = box->GetItemIndex();
    // "" is the answer for an empty selection as well as for the prompt, and callers treat both as
    // no limit.
    if (index < 0) return "";
    const auto* code = dynamic_cast<const TCode*>(const_cast<ui::TComboBox*>(box)->GetItems().GetObject(index));
    return code ? code->GetCode() : "";
}

void TOPACSearchForm::LoadKeptLimits()
{
    if (!issnFormat_) return;
    if (!keep_) keep_ = std::make_unique<TKeywordKeepRegistry>();
    for (TLimit& limit : limits_) {
        // The kept text is compared with the box's entries, so FillLimitLists must have run for
        // this connection.
        const bool kept = ((*keep_).*limit.GetKeep)();
        const std::string text = ((*keep_).*limit.GetText)();
        int index = -1;
        for (int i = 0; i < limit.Box->GetItems().GetCount(); ++i)
            if (limit.Box->GetItems().Get(i) == text) {
                index = i;
                break;
            }
        // Above 0 the text is a real entry of this list. Index 0 would be the prompt, which is
        // nothing worth keeping and falls to the last branch.
        if (kept && index > 0) {
            limit.Keep->SetChecked(true);
            limit.Box->SetItemIndex(index);
        } else if (kept && index < 0) {
            // The kept entry is gone from this server's list: nothing chosen.
            limit.Keep->SetChecked(true);
            // The check box stays on although nothing is chosen, and SaveKeptLimits then leaves
            // the stored text alone, so the entry can return on a server that has it.
            limit.Box->SetItemIndex(-1);
        } else {
            // The box itself is not touched here; it keeps whatever FillLimitLists left selected.
            limit.Keep->SetChecked(false);
        }
    }
}

void TOPACSearchForm::SaveKeptLimits()
{
    if (!issnFormat_) return;
    if (!keep_) keep_ = std::make_unique<TKeywordKeepRegistry>();
    for (TLimit& limit : limits_) {
        ((*keep_).*limit.SetKeep)(limit.Keep->GetChecked());
        // The text is written for any selected entry, kept or not; the flag written above decides
        // whether it is used next time. With nothing selected the earlier text remains.
        if (limit.Box->GetItemIndex() >= 0) ((*keep_).*limit.SetText)(limit.Box->GetText());
    }
}

void TOPACSearchForm::WidenDropDown(ui::TComboBox* box)
{
    ui::TCanvas canvas;
    // The text has to be measured in the form's font, or the width would not fit what the list
    // draws.
    canvas.SetFont(GetFont());
    int widest = 0;
    for (int i = 0; i < box->GetItems().GetCount(); ++i)
        widest = std::max(widest, canvas.TextWidth(box->GetItems().Get(i)));
    const int scroll = box->GetItems().GetCount() > box->GetDropDownCount() ? ui::GetScrollBarSize() + 8 : 0;
    const int limit = ui::Screen().GetWidth() * 8 / 10;
    // The list is never narrower than the box and takes at most 80 percent of the screen. With a
    // widest entry of 300, a box of 150 and a scroll bar of 17, the width is 300 + 17 + 8 = 325.
    box->SetDropDownWidth(std::min(std::max(widest, box->GetWidth()) + scroll, limit));
}

void TOPACSearchForm::AddToHistory(const std::string& term, ui::TComboBox* box)
{
    // Blank terms are not remembered. The term itself goes in untrimmed, so " cat" and "cat" are
    // two entries.
    if (Trim(term).empty()) return;
    for (int i = 0; i < box->GetItems().GetCount(); ++i)
        if (box->GetItems().Get(i) == term) return;
    // New terms go to the top; one already in the list keeps its place. Selecting entry 0 keeps
    // the new term in the box.
    box->GetItems().Insert(0, term, nullptr);
    box->SetItemIndex(0);
}

// --- commands from outside -----------------------------------------------------

void TOPACSearchForm::SelectSearchCommand(int command)
{
    // What a command leads to: the page, the kind and index of its search type, the type boxes to
    // set and the control that gets the focus.
    struct TTarget {
        ui::TTabSheet* Page;
        int Kind;
        int Index;
        std::vector<ui::TComboBox*> Boxes;
        ui::TControl* Focus;
    };
    std::optional<TTarget> target;
    // In each range the second command is the first type: 101 gives index 0 and 103 index 2, while
    // 100 gives -1.
    if (command >= 100 && command <= 119)
        target = TTarget{BrowseTab, skBrowse, command - 101, {BrowseTypeCombo}, BrowseTermCombo};
    else if (command >= 120 && command <= 129)
        target = TTarget{KeywordPage(), skKeyword, command - 121,
                         {KeywordTypeBox(0), KeywordTypeBox(1), KeywordTypeBox(2)}, KeywordTermBox(0)};
    else if (command >= 130 && command <= 143)
        target = TTarget{ControlNumberTab, skControlNumber, command - 131, {CtlNumTypeCombo}, CtlNumTermCombo};
    else if (command >= 150 && command <= 159)
        target = TTarget{HeadingSearchTabSheet, skHeading, command - 151, {HeadingTypeCombo}, FirstHeadingCombo};
    // A command outside the four ranges changes neither page nor focus; the buttons are still
    // arranged.
    if (target) {
        SearchPageBook->SetActivePage(target->Page);
        // With -1 for an attribute the type boxes keep their selection and the command just opens
        // the page. A keyword command sets the same type in its three rows.
        const int use = GetSearchTypeAttribute(target->Index, target->Kind);
        if (use != -1)
            for (ui::TComboBox* box : target->Boxes) SelectUseAttribute(box, use);
        FocusControl(target->Focus);
    }
    ArrangeButtons();
}

void TOPACSearchForm::SetSearchTerm(const std::string& term)
{
    ui::TTabSheet* page = SearchPageBook->GetActivePage();
    // The holdings and patron pages are not among the cases, so a term sent while one of them is
    // active is dropped.
    ui::TComboBox* box = nullptr;
    if (page == BrowseTab)
        box = BrowseTermCombo;
    else if (page == HeadingSearchTabSheet)
        box = FirstHeadingCombo;
    else if (page == KeywordPage())
        box = KeywordTermBox(0);
    else if (page == ControlNumberTab)
        box = CtlNumTermCombo;
    if (!box) return;
    box->SetText(term);
    FocusControl(box);
}

// --- the window's life ------------------------------------------------------------

void TOPACSearchForm::ConnectionChanged()
{
    // Without a connection there is nothing left to search, so the window goes. Nothing may touch
    // its controls after Release.
    if (!Connection) {
        Release();
        return;
    }
    SetCaption(Message(FormCaption) + " - " + ShownName(*Connection));
    // This comes first because it sets issnFormat_, which decides below which keyword boxes are
    // filled and whether the limits are loaded.
    ShowPagesForConnection();
    // Other servers have other countries and centres.
    countries_.reset();
    // Both are dropped before RebuildTypeLists, since FillLimitLists reads them again only when
    // they are missing.
    centers_.reset();
    RebuildTypeLists();
    LoadKeptLimits();
    // Heading searches go to the headings database of the system's own server, so other servers do
    // not get the page.
    HeadingSearchTabSheet->SetTabVisible(Connection->GetServerKind() == skHalvex);
    ArrangeButtons();
}

void TOPACSearchForm::LanguageChanged()
{
    if (!Connection) return;
    SetCaption(Message(FormCaption) + " - " + ShownName(*Connection));
    // The limits are remembered by index because their texts may change with the language; they
    // are read before the lists are filled again.
    std::vector<int> limitIndexes;
    for (const TLimit& limit : limits_) limitIndexes.push_back(limit.Box->GetItemIndex());
    // Holdings and patron types are sorted by name, and a translated name may sort elsewhere, so
    // these selections are remembered by use attribute.
    std::vector<int32_t> holdings, patron;
    for (TOvelComboBox* box : HoldingsTypeCombos) holdings.push_back(SelectedUseAttribute(box));
    for (TOvelComboBox* box : PatronTypeCombos) patron.push_back(SelectedUseAttribute(box));
    RebuildTypeLists();
    for (size_t i = 0; i < limits_.size(); ++i)
        if (limitIndexes[i] < limits_[i].Box->GetItems().GetCount()) limits_[i].Box->SetItemIndex(limitIndexes[i]);
    // A type that was not selected comes as -1 and matches no entry, which leaves the box as it
    // was rebuilt.
    for (int i = 0; i < 4; ++i) SelectUseAttribute(HoldingsTypeCombos[i], holdings[static_cast<size_t>(i)]);
    for (int i = 0; i < 3; ++i) SelectUseAttribute(PatronTypeCombos[i], patron[static_cast<size_t>(i)]);
}

void TOPACSearchForm::ArrangeButtons()
{
    ui::TTabSheet* page = SearchPageBook->GetActivePage();
    const bool browseOrHeading = page == BrowseTab || page == HeadingSearchTabSheet;
    // The location button is switched off on these two pages but not hidden.
    LocationButton->SetEnabled(page != HoldingKeywordTab && page != PatronTab);
    // With hierarchies on, the fonds box shows on the plain keyword, browse and heading pages, but
    // not on the ISSN page.
    const bool hierarchy = IsRecordHierarchyEnabled(Connection);
    // The fonds filter applies to the ordinary keyword page only.
    UseFondsFilter->SetVisible(hierarchy && (page == KeywordTab || browseOrHeading));
    // Unlike the fonds box, this button also shows on the ISSN page, because KeywordPage() is
    // whichever keyword page is in use.
    const bool circulars = parameter_flags::ReadFlag(Connection, kQelDatabase) &&
                           (page == KeywordPage() || browseOrHeading);
    CircularsButton->SetVisible(circulars);
    if (circulars) CircularsButton->BringToFront();
    if (Connection && Connection->GetServerKind() != skHalvex) CollectionGroupsBtn->SetVisible(false);
    // This button gives way to the circulars button unless parameter 183 asks for it: with 156 on
    // and 183 off it is hidden, with both on the two are shown together.
    BrowseCollectionGroupsBtn->SetVisible(
        browseOrHeading && ((resourceCollectionGroupsVisible_ && !circulars) ||
                            parameter_flags::ReadFlag(Connection, kCollectionGroupFilter)));
    // 147: subject headings in several languages.
    BrowseHdngLanguageBtn->SetVisible(browseOrHeading && resourceLanguageVisible_ &&
                                      parameter_flags::ReadFlag(Connection, kMultilingualHeadings));
    // Page, permission and parameter all have to agree before the button shows.
    ItemClassBtn->SetVisible(browseOrHeading && IsPermitted(ItemClassBtn) &&
                             parameter_flags::ReadFlag(Connection, kItemClassFilter));
}

// --- searching -----------------------------------------------------------------------

std::string TOPACSearchForm::Convert(const std::string& text) const
{
    // Terms are UTF-8 in the window and go out in the connection's character set. The histories
    // keep the unconverted text.
    return Connection ? TCharMapper::ConvertFromUTF8(Connection->GetDefaultCharacterSet(), text) : text;
}

bool TOPACSearchForm::NormalizeChecked() const
{
    // The box is worded in the negative: checked means that diacritics are not normalised.
    return issnFormat_ ? NormalizeCheckBox->GetChecked() : NormalizeKeywordCheckBox->GetChecked();
}

std::vector<std::unique_ptr<TXarAttribute>> TOPACSearchForm::ExtraAttributes(bool normalize) const
{
    // True adds the attribute that switches normalising off, so the parameter is the state of the
    // check box and not a wish to normalise.
    std::vector<std::unique_ptr<TXarAttribute>> extras;
    // 11=2: do not normalise diacritics.
    if (normalize) extras.push_back(TXarAttribute::CreateNumeric(11, 2));
    return extras;
}

void TOPACSearchForm::StartSearch()
{
    // The connection may have gone while the window was open. The search methods below use
    // Connection without testing it, so the test has to stay in front of them.
    if (!Connection) {
        ShowFormMessage(this, NoConnection, ui::TMsgDlgType::mtInformation, ui::mbOK);
        Release();
        return;
    }
    // The search methods report by throwing. A page with no term raises "NoSearchData" and ends in
    // the first handler, so they need no result to say that nothing was started.
    try {
        ui::TTabSheet* page = SearchPageBook->GetActivePage();
        if (page == BrowseTab)
            SearchBrowse();
        else if (page == KeywordTab)
            SearchKeyword();
        else if (page == ISSNKeywordTab)
            SearchISSNKeyword();
        else if (page == ControlNumberTab)
            SearchControlNumber();
        else if (page == HeadingSearchTabSheet)
            SearchHeading();
        else if (page == HoldingKeywordTab)
            SearchHoldingsKeyword();
        else if (page == PatronTab)
            SearchPatron();
    } catch (const ESearchStartErrorMessage& e) {
        // What the exception carries here is the name of a message, which is looked up under the
        // unit.
        ShowUnitMessage(kUnit, e.what(), ui::TMsgDlgType::mtWarning, ui::mbOK);
    } catch (const Exception& e) {
        ui::MessageDlg(std::string("Exception ") + e.ClassName() + " has been raised: " + e.Message(),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TOPACSearchForm::SearchBrowse()
{
    // The search goes on, so that the user hears why there is no browse.
    if (Connection->IsInitialized() && !Connection->SupportsOption(kScanOption))
        SearchPageBook->SetActivePage(KeywordPage());
    // Type and term come from the browse page's boxes even if the page has just been switched.
    const int32_t type = SelectedUseAttribute(BrowseTypeCombo);
    const std::string term = BrowseTermCombo->GetText();
    AddToHistory(term, BrowseTermCombo);
    TAbstractSearchFilter* filters = Connection->GetSearchFilters();
    // The types 20 and 2002 are the call-number browses. A missing filter object counts as no
    // location filter, so the browse is refused then as well.
    if ((type == 20 || type == 2002) && IsLocationFilterRequired(Connection) &&
        !(filters && filters->HasLocationFilter())) {
        ShowFormMessage(this, NoLocationFilters, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // The switch is set on every browse, on or off, so that the state of an earlier search does
    // not linger.
    if (filters) filters->SetFondsFilter(UseFondsFilter->GetChecked());
    StartBrowse(*Connection, Convert(term), type);
}

TAPISearchPtr TOPACSearchForm::BuildRowSearch(const std::vector<std::string>& terms,
                                              const std::vector<int32_t>& uses, const std::vector<int>& conjunctions,
                                              int32_t categoryParameter, bool extras, const std::string& database)
{
    // The first row is required: the others are joined to it, so they cannot stand alone. Empty
    // means no characters at all; blanks pass this test and reach the parser.
    if (terms.empty() || terms[0].empty()) throw ESearchStartErrorMessage("NoSearchData");
    // The parsers get a pointer to this list, so it has to live until the last row is parsed.
    const std::vector<std::unique_ptr<TXarAttribute>> attributes = ExtraAttributes(extras && NormalizeChecked());
    // An empty row keeps a null parser, which is how the joins below see that it is missing.
    std::vector<std::unique_ptr<TExpertSearchParser>> parsers(terms.size());
    for (size_t row = 0; row < terms.size(); ++row) {
        if (terms[row].empty()) continue;
        parsers[row] = std::make_unique<TExpertSearchParser>(Connection, categoryParameter);
        // Without a chosen type the term is searched in 1016, Any in the Bib-1 set.
        const int use = uses[row] == -1 ? 1016 : uses[row];
        // A row that does not parse ends the whole search. The callers test for the null result
        // and stop without a message of their own.
        if (!parsers[row]->ParseQuery(Convert(terms[row]), use, &attributes)) return TAPISearchPtr(nullptr, ReleaseSearch);
    }
    // Row 4 of the holdings page joins row 3 (or stands in for it); the pair
    // then takes row 3's place.
    if (parsers.size() == 4 && parsers[3]) {
        // With both rows filled, row 3 becomes (T3 c3 T4). With row 3 empty, T4 moves into its
        // place, c3 is dropped and c2 joins it.
        if (parsers[2])
            parsers[2]->JoinRight(parsers[3]->ReleaseRoot(), InnerOperator(conjunctions[1], conjunctions[2]), "1");
        else
            parsers[2] = std::move(parsers[3]);
    }
    // T1 c1 T2; T1 c1 (T2 c2 T3); T1 c2 T3 with row 2 empty.
    TExpertSearchParser& first = *parsers[0];
    // The tree is built from the right, so AND NOT needs turning: "a AND NOT b AND NOT c AND NOT
    // d" becomes c OR d, then b OR (c OR d), and last a AND NOT the whole. Joined unchanged, the
    // inner AND NOT would bring records with c back in.
    if (parsers[1] && parsers[2]) {
        parsers[1]->JoinRight(parsers[2]->ReleaseRoot(), InnerOperator(conjunctions[0], conjunctions[1]), "1");
        first.JoinRight(parsers[1]->ReleaseRoot(), conjunctions[0], "1");
    } else if (parsers[1]) {
        first.JoinRight(parsers[1]->ReleaseRoot(), conjunctions[0], "1");
    } else if (parsers[2]) {
        first.JoinRight(parsers[2]->ReleaseRoot(), conjunctions[1], "1");
    }
    // The search is made only after the rows have parsed, so a faulty term leaves nothing behind.
    // An empty database name is passed by the keyword pages.
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*Connection), database);
    SetPresentCount(*search, 5);
    // The query is still empty, so the joined tree becomes its root and the AND has no partner.
    // ReleaseRoot hands the tree over from the parser.
    search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, first.ReleaseRoot());
    return search;
}

TAPISearchPtr TOPACSearchForm::BuildKeywordSearch()
{
    // Terms and uses run in parallel, one element per row including the empty ones, because the
    // conjunctions are matched to rows by position.
    std::vector<std::string> terms;
    std::vector<int32_t> uses;
    for (int row = 0; row < 3; ++row) {
        terms.push_back(KeywordTermBox(row)->GetText());
        uses.push_back(SelectedUseAttribute(KeywordTypeBox(row)));
    }
    return BuildRowSearch(terms, uses, {OperatorOf(KeywordConjunctionBox(0)), OperatorOf(KeywordConjunctionBox(1))},
                          kKeywordCategories, true, "");
}

void TOPACSearchForm::SearchKeyword()
{
    TAPISearchPtr search = BuildKeywordSearch();
    // Null means that a row did not parse; the terms are then not added to the history.
    if (!search) return;
    for (int row = 0; row < 3; ++row) AddToHistory(KeywordTermBox(row)->GetText(), KeywordTermBox(row));
    // The filter object takes the state of the box before the search starts; a connection without
    // filters is searched all the same.
    if (TAbstractSearchFilter* filters = Connection->GetSearchFilters())
        filters->SetFondsFilter(UseFondsFilter->GetChecked());
    StartKeywordSearch(*Connection, std::move(search));
}

void TOPACSearchForm::SearchISSNKeyword()
{
    TAPISearchPtr search = BuildKeywordSearch();
    if (!search) return;
    for (int row = 0; row < 3; ++row) AddToHistory(KeywordTermBox(row)->GetText(), KeywordTermBox(row));
    // The limits are added once the terms form one tree, so they apply to the whole of it and not
    // just to the last row.
    AddISSNLimits(*search);
    StartKeywordSearch(*Connection, std::move(search));
}

void TOPACSearchForm::AddISSNLimits(TAPISearch& search)
{
    TXarQuery& query = search.GetSearchRequest().GetQuery();
    for (const TLimit& limit : limits_) {
        const std::string code = SelectedCode(limit.Box);
        // The prompt and an empty box have no code and narrow nothing.
        if (code.empty()) continue;
        // Each limit is ANDed as a leaf of its own: Monthly adds 8160 = "m", and with the
        // diacritics box checked the leaf also carries 11 = 2.
        TXarAttributesPlusTerm& term = query.AddAttributesPlusTerm(kOperatorAnd);
        term.GetAttributes().Add(TXarAttribute::CreateNumeric(1, limit.UseAttribute));
        if (NormalizeCheckBox->GetChecked()) term.GetAttributes().Add(TXarAttribute::CreateNumeric(11, 2));
        term.GetTerm().SetText(code);
    }
}

void TOPACSearchForm::SearchControlNumber()
{
    const std::string term = Trim(CtlNumTermCombo->GetText());
    if (term.empty()) throw ESearchStartErrorMessage("NoSearchData");
    const int32_t type = SelectedUseAttribute(CtlNumTypeCombo);
    // A copy is changed from here on; the typed term goes into the history.
    std::string prepared = term;
    // For these two types the completer may rewrite the number in place. False means that it was
    // not completed, and nothing is searched or remembered.
    if ((type == 12158 || type == 12159) && PrefixCompleter() && !PrefixCompleter()(Connection, type, prepared))
        return;
    // Zun numbers are written with hyphens and indexed without.
    if (type == 12160) prepared.erase(std::remove(prepared.begin(), prepared.end(), '-'), prepared.end());
    // The history gets the number with its hyphens, "12-345", although "12345" is what is
    // searched.
    AddToHistory(term, CtlNumTermCombo);
    StartIdSearch(*Connection, prepared, type);
}

TAPISearchPtr TOPACSearchForm::BuildHoldingsKeywordSearch()
{
    std::vector<std::string> terms;
    std::vector<int32_t> uses;
    std::vector<int> conjunctions;
    // Four terms but three conjunctions, which is the shape BuildRowSearch needs for its row 4
    // step.
    for (int row = 0; row < 4; ++row) {
        terms.push_back(HoldingsTermCombos[row]->GetText());
        uses.push_back(SelectedUseAttribute(HoldingsTypeCombos[row]));
        if (row < 3) conjunctions.push_back(OperatorOf(HoldingsConjunctionCombos[row]));
    }
    // The false leaves out the diacritics attribute, as this page has no box for it and the
    // keyword page's box must not affect it.
    return BuildRowSearch(terms, uses, conjunctions, kHoldingsCategories, false, "DEFAULT-H");
}

void TOPACSearchForm::SearchHoldingsKeyword()
{
    TAPISearchPtr search = BuildHoldingsKeywordSearch();
    if (!search) return;
    for (ui::TComboBox* box : HoldingsTermCombos) AddToHistory(box->GetText(), box);
    // The kind is set before the search is handed over, because the pointer is moved away in the
    // next line.
    search->SetSearchKind(4);
    StartKeywordSearch(*Connection, std::move(search));
}

TAPISearchPtr TOPACSearchForm::BuildPatronSearch()
{
    std::vector<std::string> terms;
    std::vector<int32_t> uses;
    for (int row = 0; row < 3; ++row) {
        terms.push_back(PatronTermCombos[row]->GetText());
        uses.push_back(SelectedUseAttribute(PatronTypeCombos[row]));
    }
    // Tested before the loop as well as in BuildRowSearch: otherwise a wrong birthdate in row 2
    // would be reported ahead of the missing first term.
    if (terms[0].empty()) throw ESearchStartErrorMessage("NoSearchData");
    const bool digitsOnly = TPatronPhoneNumberFormatFlag::IsSet(Connection);
    for (size_t row = 0; row < terms.size(); ++row) {
        std::string& term = terms[row];
        if (term.empty()) continue;
        // With the flag set a phone number keeps just its digits, so "555-01 23" becomes
        // "5550123". A term without digits becomes empty: in the first row that raises
        // "NoSearchData", in a later row the row is left out.
        if (uses[row] == 3033 && digitsOnly)
            term.erase(std::remove_if(term.begin(), term.end(), [](char c) { return c < '0' || c > '9'; }),
                       term.end());
        // A birthdate has to be a YYYYMMDD date with a year other than 0000, so "00001231" is
        // refused although it has eight digits. The null result stops the search after the
        // message.
        if (uses[row] == 3038 && !(TDateFormatter::IsYYYYMMDD(term) && term.compare(0, 4, "0000") != 0)) {
            ShowFormMessage(this, BirthdateFormat, ui::TMsgDlgType::mtError, ui::mbOK);
            return TAPISearchPtr(nullptr, ReleaseSearch);
        }
    }
    // The diacritics attribute follows the check box of the keyword page in use, as the patron
    // page has none.
    TAPISearchPtr search =
        BuildRowSearch(terms, uses, {OperatorOf(PatronConjunctionCombos[0]), OperatorOf(PatronConjunctionCombos[1])},
                       kPatronCategories, true, "DEFAULT-P");
    if (!search) return search;
    // The search request and the present request name the same record syntax, so records that come
    // with the response and those fetched later have one form.
    search->GetSearchRequest().SetString(5, kPatronSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kPatronSyntax);
    return search;
}

void TOPACSearchForm::SearchPatron()
{
    TAPISearchPtr search = BuildPatronSearch();
    if (!search) return;
    // The boxes still hold the text as typed; the digits-only change was made on a copy.
    for (ui::TComboBox* box : PatronTermCombos) AddToHistory(box->GetText(), box);
    search->SetSearchKind(5);
    StartKeywordSearch(*Connection, std::move(search));
}

void TOPACSearchForm::FillHeadingTerm(int type, const std::string& term, int structure, TXarAttrTermQueryNode& node)
{
    // The asterisk is rewritten as "#", the mark that truncation 101 of Bib-1 works with: "smi*"
    // is sent as "smi#" with 5 = 101. A "?" stays as it is.
    std::string text = term;
    std::replace(text.begin(), text.end(), '*', '#');
    TXarAttributeList& attributes = node.GetTerm().GetAttributes();
    node.GetTerm().GetTerm().SetText(text);
    attributes.Add(TXarAttribute::CreateNumeric(1, type));
    // The test looks at the original term, because the asterisks are already gone from the text.
    if (term.find_first_of("?*") != std::string::npos) attributes.Add(TXarAttribute::CreateNumeric(5, 101));
    // In Bib-1 terms, 4 = 6 is a word list and 4 = 1 a phrase. An exact match is a phrase that
    // also has to stand first in the field, 3 = 1.
    switch (structure) {
    case 0:
        attributes.Add(TXarAttribute::CreateNumeric(4, 6));
        break;
    case 1:
        attributes.Add(TXarAttribute::CreateNumeric(4, 1));
        break;
    case 2:
        attributes.Add(TXarAttribute::CreateNumeric(4, 1));
        attributes.Add(TXarAttribute::CreateNumeric(3, 1));
        break;
    }
}

void TOPACSearchForm::SearchHeading()
{
    // Trimming makes a box of blanks count as empty here.
    const std::string t1 = Trim(FirstHeadingCombo->GetText());
    const std::string t2 = Trim(SecondHeadingCombo->GetText());
    const std::string t3 = Trim(ThirdHeadingCombo->GetText());
    const int32_t type = SelectedUseAttribute(HeadingTypeCombo);
    TAbstractSearchFilter* filters = Connection->GetSearchFilters();
    // The publisher prefix date counts only for type 12163, in step with ApplyHeadingFilters,
    // which adds it for no other type.
    const bool headingFilter =
        filters && (filters->HeadingCreateDate.Use || filters->HeadingModifyDate.Use ||
                    (type == 12163 && filters->PublisherPrefixCreateDate.Use));
    // The date filters alone may choose the headings.
    const bool placeholder = t1.empty() && headingFilter;
    // A term in the second or third box does not help: without the first one, only a date filter
    // lets the search go on.
    if (t1.empty() && !headingFilter) throw ESearchStartErrorMessage("NoSearchData");

    // The type is shared by the leaves and the structure is the one beside each term. Conversion
    // to the connection's character set happens here, so the history keeps the typed text.
    auto leaf = [&](const std::string& term, ui::TComboBox* structure) {
        auto node = TXarAttrTermQueryNode::Create();
        FillHeadingTerm(type, Convert(term), OperatorOf(structure), *node);
        return node;
    };
    // NEAR needs a proximity operator beside the two branches. By the Z39.50 codes this one means
    // a distance of at most 1 word, in either order.
    auto join = [](std::unique_ptr<TXarQueryNode> left, int op, std::unique_ptr<TXarQueryNode> right) {
        if (op != kOperatorNear) return std::unique_ptr<TXarQueryNode>(TXarBooleanQueryNode::Create(std::move(left), nullptr, op, std::move(right)));
        TProximityOperator near;
        near.Distance = 1;
        near.Ordered = false;
        near.RelationType = 2;
        near.UnitKind = 1;
        near.UnitValue = 2;
        return std::unique_ptr<TXarQueryNode>(TXarBooleanQueryNode::Create(std::move(left), &near, op, std::move(right)));
    };
    std::unique_ptr<TXarQueryNode> root = leaf(placeholder ? kPlaceholderTerm : t1, FirstHeadingStructureCombo);
    // The tree grows to the left, (T1 c1 T2) c2 T3, unlike the keyword rows. Two AND NOTs already
    // mean "neither" in that shape, so InnerOperator is not needed.
    if (!t2.empty()) root = join(std::move(root), OperatorOf(FirstHeadingOperatorCombo), leaf(t2, SecondHeadingStructureCombo));
    // With the second box empty, the third term joins the first through the second conjunction.
    if (!t3.empty()) root = join(std::move(root), OperatorOf(SecondHeadingOperatorCombo), leaf(t3, ThirdHeadingStructureCombo));

    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*Connection), "");
    SetPresentCount(*search, 10000);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    query.AddNode(kOperatorAnd, std::move(root));
    // The text is taken before any filter is applied, so it holds the terms without the filter
    // leaves.
    search->SetQueryText(query.GetHeadingText());
    if (!placeholder) AddToHistory(FirstHeadingCombo->GetText(), FirstHeadingCombo);
    AddToHistory(SecondHeadingCombo->GetText(), SecondHeadingCombo);
    AddToHistory(ThirdHeadingCombo->GetText(), ThirdHeadingCombo);

    IOPACWindows::THeadingListFlags flags;
    flags.FondsFilter = UseFondsFilter->GetChecked();
    if (filters) {
        // The no-orders, no-circulars and status filters make sense only for some heading types;
        // for others they are passed over even when set.
        const bool statusType = IsCircularStatusAttribute(type);
        const bool location = filters->HasLocationFilter();
        const bool fonds = UseFondsFilter->GetChecked();
        const bool language = filters->HasHeadingLanguageFilter() && IsHeadingLanguageAttribute(type);
        const bool noOrders = filters->NoOrders && statusType;
        const bool noCirculars = filters->NoCirculars && statusType;
        const bool statuses = filters->HasCircularStatusFilter() && statusType;
        // Groups and classes need both the server's parameter and a selection, so choices left
        // over from before do not count on a server that has these filters off.
        const bool groups =
            parameter_flags::ReadFlag(Connection, kCollectionGroupFilter) && filters->HasCollectionGroupFilter();
        const bool classes = parameter_flags::ReadFlag(Connection, kItemClassFilter) && filters->HasItemClassFilter();
        // Set as soon as the filters are in play; FiltersUsed, set on Yes, tells whether they went
        // into the query.
        flags.CollectionGroupFilter = groups;
        flags.ItemClassFilter = classes;
        // The user is asked only when at least one filter would change this search; otherwise it
        // goes straight on.
        if (location || fonds || language || noOrders || noCirculars || statuses || headingFilter || groups ||
            classes) {
            // The placeholder finds nothing without the date filters.
            const ui::TMsgDlgButtons buttons = placeholder ? ui::TMsgDlgButtons(ui::mbYes | ui::mbCancel) : ui::mbYesNoCancel;
            // Yes applies the filters, No searches without them, and every other answer leaves the
            // method, which frees the search before anything is sent.
            switch (ShowUnitMessage(kUnit, "UseFilters", ui::TMsgDlgType::mtConfirmation, buttons)) {
            case ui::mrYes:
                filters->UseFilters = true;
                flags.FiltersUsed = true;
                // Each call ANDs one more condition to the tree, so the filters narrow the result
                // together.
                if (location) filters->ApplyLocationFilter(query);
                if (language) filters->ApplyHeadingLanguageFilter(query);
                if (fonds) {
                    // The answer given here also settles the fonds question, so it is recorded
                    // along with the switch.
                    filters->FondsFilterAnswered = true;
                    filters->FondsFilterOn = true;
                    filters->ApplyFondsFilter(query);
                }
                if (noOrders) filters->ApplyNoOrdersFilter(query);
                if (noCirculars) filters->ApplyNoCircularsFilter(query);
                if (statuses) filters->ApplyCircularStatusFilter(query);
                // The type goes along because the publisher prefix range is added for 12163 alone.
                if (headingFilter) filters->ApplyHeadingFilters(query, type);
                if (groups) filters->ApplyCollectionGroupFilter(query);
                if (classes) filters->ApplyItemClassFilter(query);
                // These three are set inside the Yes branch, so they stay off when the user
                // searches without filters.
                flags.NoOrdersFilter = noOrders;
                flags.NoCircularsFilter = noCirculars;
                flags.CircularStatusFilter = statuses;
                break;
            case ui::mrNo:
                // The selections themselves remain, and the next heading search asks again.
                filters->UseFilters = false;
                break;
            default:
                return;
            }
        }
    }
    // Both requests ask for the same element set, "B", so records from either one have the same
    // extent.
    search->GetSearchRequest().SetString(4, "B");
    search->GetPresentRequest().SetElementSetName("B");
    search->GetSearchRequest().SetString(2, "DEFAULT-HEADINGS");
    // The heading list takes over the search; the pointer is empty afterwards. The type and the
    // flags tell it what was searched and which filters apply.
    GetOPACWindows().ShowHeadingList(Connection, std::move(search), type, flags);
}

// --- program start ------------------------------------------------------------------

void InstallOPACSearchForm()
{
    // Called once at program start: the opener reaches the window through this function object, so
    // code that sends search commands does not depend on the form class.
    SetOPACSearchPageOpener([](int command) { TOPACSearchForm::OpenSearchPage(command); });
}

}  // namespace halvex
