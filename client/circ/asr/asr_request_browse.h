#pragma once
// "Search Stack Requests": a search type, a term and the filters give a list
// of stack requests, from which staff open a request's details. Author,
// title, call-number and patron-name searches browse an index; the other
// types run a keyword search over a result set, whose rows are fetched ten
// at a time as they are reached.

#include <memory>
#include <string>

#include "client/circ/asr/asr_searches.h"
#include "client/opac/search/result_set_form.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TMessageString;
class TSearchFiltersFrame;

class TASRRequestBrowseForm : public THalvexForm, public IResultSetInterface {
public:
    explicit TASRRequestBrowseForm(ui::TComponent* owner);
    ~TASRRequestBrowseForm() override;

    void FormShow(ui::TObject* sender);
    void SearchButtonClick(ui::TObject* sender);
    void ViewDetailsButtonClick(ui::TObject* sender);
    void PageUpButtonClick(ui::TObject* sender);
    void PageDownButtonClick(ui::TObject* sender);
    void SkipButtonClick(ui::TObject* sender);
    void RequestTreeHeaderClick(int column);

    // IResultSetInterface: after the server sorted the result set.
    void Refresh() override;
    void ResultSetStatusChanged(int status) override;

    // The opener's start values (texts); showing starts the search.
    std::string BibId;
    std::string ItemId;
    std::string ItemBarcode;

    bool IsKeywordMode() const { return keyword_; }
    TAPISearch* GetKeywordSearch() const { return search_.get(); }
    IASRBrowseSearch* GetBrowseSearch() const { return browse_.get(); }
    IASRSearchFiltersManager& GetFiltersManager() const { return *filters_; }
    // The use attribute of the chosen search type; -1 when none is chosen.
    int GetSearchUse() const;
    // Chooses the search type by its entry text.
    void ChooseSearchType(const std::string& name);

    ui::TLabel* SearchTypeLabel = nullptr;
    ui::TComboBox* BrowseTypeCombo = nullptr;
    ui::TComboBox* BrowseTermCombo = nullptr;
    ui::TButton* SearchButton = nullptr;
    TSearchFiltersFrame* SearchFiltersFrame = nullptr;
    ui::TStringTree* RequestTree = nullptr;
    ui::TButton* ViewDetailsButton = nullptr;
    ui::TButton* PageUpButton = nullptr;
    ui::TButton* PageDownButton = nullptr;
    ui::TButton* SkipButton = nullptr;
    ui::TButton* CloseButton = nullptr;

private:
    void RunBrowse(const std::string& term, int use);
    void RunKeyword(const std::string& term, int use);
    void ShowBrowseRows();
    void ShowKeywordRows();
    void SetButtons();
    void OpenFocused();
    void FetchFrom(int index);
    std::shared_ptr<IASRBrowseRecord> RowOf(ui::TVirtualNode* node);
    std::string Message(const char* key) const;

    bool keyword_ = false;
    TAPISearchPtr search_{nullptr, ReleaseSearch};
    std::shared_ptr<IASRBrowseSearch> browse_;
    IASRSearchFiltersManagerPtr filters_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    bool fetching_ = false;
};

// Each opens the window (the main window's) on the connection with its start
// value and shows it; showing runs the search.
TASRRequestBrowseForm* ShowStackRequestSearch(TConnection* connection, const std::string& bibId);
TASRRequestBrowseForm* ShowStackRequestSearchForItem(TConnection* connection, const std::string& itemId);
TASRRequestBrowseForm* ShowStackRequestSearchForBarcode(TConnection* connection, const std::string& barcode);

// What the stack-request message window's View Detail opens: the search for
// the item barcode when one is set, else the request's details.
void InstallStackRequestViewDetail();

}  // namespace halvex
