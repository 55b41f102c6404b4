#pragma once
// "ISSN Search Serials Title Word Abbreviations": the register's list of
// title-word abbreviations browsed by word or abbreviation (a scan of 13
// terms, paged by 12), searched by keyword (the two-row frame) or for
// duplicate words and abbreviations, sorted on the server, and kept: add,
// edit, delete and print entries. The cataloguing editor opens it on a word
// of field 222 (OpenForWord).

#include <memory>
#include <string>
#include <vector>

#include "client/opac/search/result_set_form.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TLabel;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
} // namespace ui
class IAbbreviationRow;
class IParameterSource;
class TDBLanguages;
class TLSTWABrowseRecords;
class TMessageString;
class TXarMessage;
class TXarQueryNode;
class TXarScanRequest;
class TXarScanResponse;

// The keyword form: two rows of field type, term (or language, or a date
// range) with a conjunction between them, and whether diacritics count.
class TISSNLSTWAKWSearchFrame : public ui::TFrame {
public:
    explicit TISSNLSTWAKWSearchFrame(ui::TComponent* owner);
    ~TISSNLSTWAKWSearchFrame() override;

    // Both language combos, by name, from the connection's parameter 8120.
    void PopulateLanguageCombos(IParameterSource* connection);
    // The chosen language's id, -1 when none.
    int GetSelectedLanguage(ui::TComboBox* combo) const;
    // 0 AND, 1 OR, 2 AND NOT.
    int GetSelectedConjunction() const;
    // Shows the row's term, language or date controls for its field type.
    void FirstTypeComboChange();
    void SecondTypeComboChange();
    // The use attribute of the combo's field type; 0 for the empty type.
    static int GetUseAttribute(const ui::TComboBox* combo);
    // Conjunction AND, no remembered types, the dates today, the rows plain.
    void Reset();
    // The query of both rows: nullptr when the first row's type is empty;
    // EMissingTerm texts raise for an empty first term or no language.
    std::unique_ptr<TXarQueryNode> BuildQuery(const std::string& missingFirstTerm,
                                              const std::string& invalidLanguage) const;

    ui::TLabel* CaptionLabel;
    ui::TComboBox* FirstTypeCombo;
    ui::TComboBox* FirstTermCombo;
    ui::TComboBox* FirstLanguageCombo;
    ui::TLabel* FirstFromLabel;
    ui::TDateTimePicker* FirstDateBegin;
    ui::TLabel* FirstToLabel;
    ui::TDateTimePicker* FirstDateEnd;
    ui::TComboBox* ConjunctionCombo;
    ui::TComboBox* SecondTypeCombo;
    ui::TComboBox* SecondTermCombo;
    ui::TComboBox* SecondLanguageCombo;
    ui::TLabel* SecondFromLabel;
    ui::TDateTimePicker* SecondDateBegin;
    ui::TLabel* SecondToLabel;
    ui::TDateTimePicker* SecondDateEnd;
    ui::TCheckBox* NormalizeCheckBox;

private:
    struct TRowControls;
    TRowControls Row(bool first) const;
    void ArrangeRow(bool first);
    std::unique_ptr<TXarQueryNode> RowQuery(bool first, const std::string& missingFirstTerm,
                                            const std::string& invalidLanguage) const;

    std::unique_ptr<TDBLanguages> languages_;
    int firstType_ = -1, secondType_ = -1;
};

class TSerialAbbreviationForm : public THalvexForm, public IResultSetInterface {
public:
    TSerialAbbreviationForm(ui::TComponent* owner, TConnection* connection);
    ~TSerialAbbreviationForm() override;

    // The window (owned by the application) browsing by word from text.
    static TSerialAbbreviationForm* OpenForWord(TConnection* connection, const std::string& text);

    // IResultSetInterface: after a server sort; 1 and 4 free the window.
    void Refresh() override;
    void ResultSetStatusChanged(int status) override;

    void SearchBtnClick();
    // Page Down +12, Page Up -12, Skip by the dialog's count.
    void PageBy(int delta);
    // " " at position 1 (top) or "~" at 13 (bottom).
    void ScanFrom(const std::string& term, int position);
    void SkipBtnClick();
    void HeaderClick(int column);
    void SearchPageControlChange();
    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void PrintMenuClick();

    // The list's rows as they show: word, abbreviation, languages, comment.
    int GetRowCount() const;
    std::vector<std::string> RowTexts(int row) const;
    TAPISearch* GetSearch() const { return search_.get(); }
    int GetBrowseAttribute() const { return browseAttribute_; }
    TXarScanRequest* GetScanRequest() const { return scanRequest_.get(); }
    const TXarScanResponse* GetScanResponse() const { return scanResponse_.get(); }
    int GetSortColumn() const { return sortColumn_; }
    bool GetSortAscending() const { return ascending_; }

    ui::TPageControl* SearchPageControl;
    ui::TTabSheet* BrowseTab;
    ui::TTabSheet* KeywordTab;
    ui::TTabSheet* DuplicateTab;
    ui::TLabel* BrowseLabel;
    ui::TComboBox* BrowseTypeCombo;
    ui::TComboBox* BrowseTermCombo;
    ui::TButton* PageUpBtn;
    ui::TButton* PageDownBtn;
    ui::TButton* SkipBtn;
    TISSNLSTWAKWSearchFrame* KeywordFrame;
    ui::TRadioButton* DuplicateWordsRadio;
    ui::TRadioButton* DuplicateAbbreviationsRadio;
    ui::TButton* SearchBtn;
    ui::TButton* CloseBtn;
    ui::TButton* AddBtn;
    ui::TButton* EditBtn;
    ui::TButton* DeleteBtn;
    ui::TStringTree* RecordTree;
    ui::TPopupMenu* ZAZIVPopupMenu;
    ui::TMenuItem* PrintMenu;
    TMessageString* SelectAbbreviation;
    TMessageString* SelectEntry;
    TMessageString* NoResultSet;
    TMessageString* MissingFirstTerm;
    TMessageString* NoRecord;
    TMessageString* NoResults;
    TMessageString* DeleteConfirmation;
    TMessageString* InvalidLanguage;

private:
    enum class TTab { Browse, Keyword, Duplicates };
    TTab ActiveTab() const;
    std::string Message(const TMessageString* message) const;
    void ClearList();
    void ForgetSearch();
    // Sends the scan request and takes its reply; false when the window went.
    bool SendScan();
    void HandleScanReply(std::unique_ptr<TXarMessage> reply);
    void ShowBrowseRows();
    void RunKeywordSearch();
    void RunDuplicatesSearch();
    void ShowSearchRows();
    void RerunActiveSearch();
    IAbbreviationRow* RowAt(int index) const;
    void FillRow(ui::TVirtualNode* node);
    std::vector<ui::TVirtualNode*> SelectedRows() const;
    // Runs body with the window disabled and the focus given back afterwards.
    void Disabled(const std::function<void()>& body);
    void AddHistory(ui::TComboBox* combo) const;

    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    std::unique_ptr<TXarScanRequest> scanRequest_;
    std::unique_ptr<TXarScanResponse> scanResponse_;
    std::unique_ptr<TLSTWABrowseRecords> browseRows_;
    std::unique_ptr<TXarQueryNode> keywordQuery_;
    int browseAttribute_ = 6052;
    int sortColumn_ = -1;
    bool ascending_ = true;
    bool released_ = false;
};

// The editor's look-up of a title word and the OPAC's "Serial Abbreviation"
// action open the window.
void InstallSerialAbbreviationWindows();

} // namespace halvex
