#pragma once
// The OPAC "Search" window: seven pages (Browse, Keyword or the ISSN
// register's Keyword, Control Number, Heading, Holdings Keyword, Patron)
// whose controls the Search button turns into a search. The search-type
// lists come from the connection's parameters (kinds 0-5), the term boxes
// keep the terms searched while the window lives, and the ISSN page's limits
// marked Keep survive in section "KeywordKeep". One instance, opened by the
// OPAC's search commands (100-159) on a page and a search type.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/parameters/coded_names.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace ui {
class TBoxLayout;
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TTabSheet;
}  // namespace ui
class TISSNCenters;
class TISSNCountries;
class TKeywordKeepRegistry;
class TMessageString;
class TOvelComboBox;
class TSearchListBuilder;
class TXarAttribute;
class TXarAttrTermQueryNode;
class TXarQueryNode;

// The filter and help dialogs the window's buttons open.
enum class TSearchFormDialog {
    Options,           // "Search Filters"
    HeadingOptions,    // the heading keyword "Search Filters", with the heading type
    Location,          // "Location Filter"
    CollectionGroups,  // "Collection Groups Filter"
    Languages,         // "Language Filters"
    Circulars,         // "Circular Filters - QEL"
    ItemClass,         // the item class filter
    KeywordHelp,       // "Keyword Search Help"
};

class TOPACSearchForm : public THalvexForm {
public:
    explicit TOPACSearchForm(ui::TComponent* owner);
    ~TOPACSearchForm() override;

    // The single window; Open makes it on the current connection when absent
    // and brings it forward.
    static TOPACSearchForm* Instance();
    static TOPACSearchForm* Open();
    // The OPAC command's page and type on the open (or a new) window.
    static void OpenSearchPage(int command);

    // The page and search type of an OPAC command, the focus, the buttons.
    void SelectSearchCommand(int command);
    // The term into the active page's term box, which takes the focus.
    void SetSearchTerm(const std::string& term);

    void StartSearch();
    void SearchBrowse();
    void SearchKeyword();
    void SearchISSNKeyword();
    void SearchControlNumber();
    void SearchHeading();
    void SearchHoldingsKeyword();
    void SearchPatron();

    // The searches the pages build, nullptr when a term did not parse; input
    // errors raise ESearchStartErrorMessage.
    TAPISearchPtr BuildKeywordSearch();
    TAPISearchPtr BuildHoldingsKeywordSearch();
    // nullptr also after the birthdate message.
    TAPISearchPtr BuildPatronSearch();
    // The seven limits of the ISSN page joined by AND.
    void AddISSNLimits(TAPISearch& search);
    static void FillHeadingTerm(int type, const std::string& term, int structure, TXarAttrTermQueryNode& node);

    void RebuildTypeLists();
    void LoadKeptLimits();
    void SaveKeptLimits();
    void ArrangeButtons();
    void AddToHistory(const std::string& term, ui::TComboBox* box);
    // The entry carrying the use attribute (the last of several); false and
    // no change when none does.
    static bool SelectUseAttribute(ui::TComboBox* box, int32_t useAttribute);
    // The use attribute of the selected entry; -1 when none.
    static int32_t SelectedUseAttribute(const ui::TComboBox* box);
    // The code stored with the selected limit entry; empty for the prompt.
    static std::string SelectedCode(const ui::TComboBox* box);

    // The format's keyword page and its boxes.
    bool IsISSNFormat() const { return issnFormat_; }
    ui::TTabSheet* KeywordPage() const;
    ui::TComboBox* KeywordTypeBox(int row) const;
    ui::TComboBox* KeywordTermBox(int row) const;
    ui::TComboBox* KeywordConjunctionBox(int row) const;

    void ConnectionChanged() override;
    void LanguageChanged() override;

    ui::TPageControl* SearchPageBook;
    ui::TTabSheet* BrowseTab;
    ui::TComboBox* BrowseTypeCombo;
    ui::TComboBox* BrowseTermCombo;
    ui::TPanel* BrowseHelpPanel;
    ui::TListBox* BrowseHelpListBox;

    ui::TTabSheet* KeywordTab;
    ui::TComboBox* FirstTypeCombo;
    ui::TComboBox* FirstTermCombo;
    ui::TComboBox* FirstConjunctionCombo;
    ui::TComboBox* SecondTypeCombo;
    ui::TComboBox* SecondTermCombo;
    ui::TComboBox* SecondConjunctionCombo;
    ui::TComboBox* ThirdTypeCombo;
    ui::TComboBox* ThirdTermCombo;
    ui::TCheckBox* NormalizeKeywordCheckBox;
    ui::TButton* KeywordOptionsBtn;
    ui::TButton* CollectionGroupsBtn;
    ui::TButton* KeywordSearchHelpBtn;

    ui::TTabSheet* ISSNKeywordTab;
    ui::TComboBox* FirstISSNTypeCombo;
    ui::TComboBox* FirstISSNTermCombo;
    ui::TComboBox* FirstISSNConjunctionCombo;
    ui::TComboBox* SecondISSNTypeCombo;
    ui::TComboBox* SecondISSNTermCombo;
    ui::TComboBox* SecondISSNConjunctionCombo;
    ui::TComboBox* ThirdISSNTypeCombo;
    ui::TComboBox* ThirdISSNTermCombo;
    ui::TCheckBox* NormalizeCheckBox;
    ui::TButton* ISSNKeywordHelpBtn;
    TOvelComboBox* CategoryCombo;
    TOvelComboBox* CountryCombo;
    TOvelComboBox* FrequencyCombo;
    TOvelComboBox* MediumCombo;
    TOvelComboBox* CentreCombo;
    TOvelComboBox* LanguageCombo;
    TOvelComboBox* PublicationStatusCombo;
    ui::TCheckBox* CategoryCheckBox;
    ui::TCheckBox* CountryCheckBox;
    ui::TCheckBox* FrequencyCheckBox;
    ui::TCheckBox* MediumCheckBox;
    ui::TCheckBox* CentreCheckBox;
    ui::TCheckBox* LanguageCheckBox;
    ui::TCheckBox* PublicationStatusCheckBox;

    ui::TTabSheet* ControlNumberTab;
    ui::TComboBox* CtlNumTypeCombo;
    ui::TComboBox* CtlNumTermCombo;
    ui::TListBox* ControlNumberHelpListBox;

    ui::TTabSheet* HeadingSearchTabSheet;
    ui::TComboBox* HeadingTypeCombo;
    ui::TComboBox* FirstHeadingCombo;
    ui::TComboBox* SecondHeadingCombo;
    ui::TComboBox* ThirdHeadingCombo;
    ui::TComboBox* FirstHeadingStructureCombo;
    ui::TComboBox* SecondHeadingStructureCombo;
    ui::TComboBox* ThirdHeadingStructureCombo;
    ui::TComboBox* FirstHeadingOperatorCombo;
    ui::TComboBox* SecondHeadingOperatorCombo;
    ui::TButton* HeadingKeywordOptionsBtn;

    ui::TTabSheet* HoldingKeywordTab;
    TOvelComboBox* HoldingsTypeCombos[4];
    ui::TComboBox* HoldingsTermCombos[4];
    ui::TComboBox* HoldingsConjunctionCombos[3];

    ui::TTabSheet* PatronTab;
    TOvelComboBox* PatronTypeCombos[3];
    ui::TComboBox* PatronTermCombos[3];
    ui::TComboBox* PatronConjunctionCombos[2];

    ui::TCheckBox* UseFondsFilter;
    ui::TButton* BrowseHdngLanguageBtn;
    ui::TButton* ItemClassBtn;
    ui::TButton* BrowseCollectionGroupsBtn;
    ui::TButton* CircularsButton;
    ui::TButton* LocationButton;
    ui::TButton* SearchBtn;
    ui::TButton* CancelBtn;

    TMessageString* NoConnection;
    TMessageString* NoLocationFilters;
    TMessageString* BirthdateFormat;
    TMessageString* FormCaption;

    // Where the buttons' dialogs open (the filter dialogs live in their own
    // module); nullptr: the buttons open nothing.
    using TDialogOpener = std::function<void(TOPACSearchForm& form, TSearchFormDialog dialog, int useAttribute)>;
    static void SetDialogOpener(TDialogOpener opener);
    // The industry-code question of the ISBN publisher-prefix searches (types
    // 12158 and 12159): it may put a code in front of the term or reformat
    // it; false when it was cancelled. nullptr: the term goes as typed.
    using TISBNPrefixCompleter = std::function<bool(TConnection* connection, int useAttribute, std::string& term)>;
    static void SetISBNPrefixCompleter(TISBNPrefixCompleter completer);

private:
    struct TLimit {
        TOvelComboBox* Box;
        ui::TCheckBox* Keep;
        TMessageString* Prompt;
        bool (TKeywordKeepRegistry::*GetKeep)() const;
        void (TKeywordKeepRegistry::*SetKeep)(bool);
        std::string (TKeywordKeepRegistry::*GetText)() const;
        void (TKeywordKeepRegistry::*SetText)(const std::string&);
        int32_t UseAttribute;
    };

    void BuildBrowsePage();
    void BuildKeywordPage(bool issn);
    void BuildControlNumberPage();
    void BuildHeadingPage();
    void BuildHoldingsPage();
    void BuildPatronPage();
    void BuildLimits(ui::TBoxLayout& layout);
    void ShowPagesForConnection();
    void FillLimitLists();
    void FillLimit(TLimit& limit, std::vector<std::pair<std::string, std::string>> entries, bool keepSelection);
    void ReplaceTypeItems(ui::TComboBox* box, const TCodedNames& list);
    void SetCodedItems(ui::TComboBox* box, const std::vector<std::pair<std::string, std::string>>& entries);
    void WidenDropDown(ui::TComboBox* box);
    void SelectFirstEntries();
    void FocusControl(ui::TControl* control);
    // The term box a page starts with; nullptr for none.
    ui::TControl* FirstTermBox(ui::TTabSheet* page) const;
    void OpenDialog(TSearchFormDialog dialog, int useAttribute = -1);
    std::string Message(const TMessageString* message) const;
    std::string Convert(const std::string& text) const;
    std::vector<std::unique_ptr<TXarAttribute>> ExtraAttributes(bool normalize) const;
    bool NormalizeChecked() const;
    // Rows of term boxes joined as the keyword pages join them.
    TAPISearchPtr BuildRowSearch(const std::vector<std::string>& terms, const std::vector<int32_t>& uses,
                                 const std::vector<int>& conjunctions, int32_t categoryParameter, bool extras,
                                 const std::string& database);

    bool issnFormat_ = false;
    std::vector<std::unique_ptr<TSearchListBuilder>> builders_;
    std::unique_ptr<TISSNCountries> countries_;
    std::unique_ptr<TISSNCenters> centers_;
    std::unique_ptr<TKeywordKeepRegistry> keep_;
    std::vector<TLimit> limits_;
    // The objects the entries of each box carry.
    std::map<ui::TComboBox*, std::vector<std::unique_ptr<TObject>>> entryData_;
    bool resourceCollectionGroupsVisible_ = true;
    bool resourceLanguageVisible_ = true;
};

// Makes the OPAC's search commands open this window.
void InstallOPACSearchForm();

}  // namespace halvex
