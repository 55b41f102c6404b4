#pragma once
// "ISSN List of Titles": the result list of a title search on an ISSN-variant
// connection. One row per title with the register's key data and, in
// italics below it, its cancelled ISSN-Ls and further titles; the server
// sorts by a column; checked titles form the subset (copies of their full
// records) that View Record pages and the output items print.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/opac/search/result_set_form.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class ISearchManager;
class TDynamicRecordSet;
class TEllipsisLabel;
class TMessageString;
class TMARCRec;
class TXarRecord;

class TISSNListOfTitlesForm : public THalvexForm, public IResultSetInterface {
public:
    explicit TISSNListOfTitlesForm(ui::TComponent* owner);
    ~TISSNListOfTitlesForm() override;

    // The single list of an ordinary title search (made, owned by the
    // application, when absent).
    static TISSNListOfTitlesForm* Open();
    static TISSNListOfTitlesForm*& Instance();

    // familyAllowed: false for a family window.
    void Load(const std::shared_ptr<ISearchManager>& manager, bool familyAllowed);

    // IResultSetInterface: after a server sort; 1 and 4 close the window.
    void Refresh() override;
    void ResultSetStatusChanged(int status) override;

    void HeaderClick(int column);
    void Checked(ui::TVirtualNode* node);
    void ViewButtonClick();
    void RefineBtnClick();
    void UncheckAllButtonClick();
    // The family of the first selected title (use 6100 on its control
    // number) in a list window of its own; fewer than two titles: View.
    void ISSNFamilyMenuClick();
    // command 30 print, 31 save, 32 e-mail; subset: the checked titles.
    void OutputList(int command, bool subset);

    bool CanOutput() override { return manager_ != nullptr; }
    void DoOutput(int command) override { OutputList(command, false); }

    const std::shared_ptr<TDynamicRecordSet>& GetSubset() const { return subset_; }
    const std::shared_ptr<ISearchManager>& GetManager() const { return manager_; }
    int GetSortColumn() const { return sortColumn_; }
    bool GetSortAscending() const { return ascending_; }
    std::string PositionText() const;
    TISSNListOfTitlesForm* GetFamilyWindow() const { return familyWindow_; }
    const std::shared_ptr<ISearchManager>& GetFamilyManager() const { return familyManager_; }

    // Called with the window as it goes (the parent forgets its family window).
    std::function<void(TISSNListOfTitlesForm*)> OnWindowDestroyed;

    TEllipsisLabel* TermLabel;
    ui::TLabel* PositionLabel;
    ui::TStringTree* RecordTree;
    ui::TButton* UncheckAllButton;
    ui::TButton* ViewButton;
    ui::TButton* RefineBtn;
    ui::TPopupMenu* ISSNLOTPopup;
    ui::TMenuItem* WhatsThisMenuItem;
    ui::TMenuItem* PrintMenu;
    ui::TMenuItem* PrintSubsetMenuItem;
    ui::TMenuItem* SaveMenu;
    ui::TMenuItem* SaveSubsetMenuItem;
    ui::TMenuItem* EmailMenu;
    ui::TMenuItem* EmailSubsetMenuItem;
    ui::TMenuItem* ISSNFamilyMenu;
    TMessageString* AddRecordsToSubset;

private:
    struct TRow;
    TRow* RowOf(ui::TVirtualNode* node) const;
    void InitNode(ui::TVirtualNode* parent, ui::TVirtualNode* node, bool& hasChildren);
    void FillRow(TRow& row, int position);
    // The page of 30 from the node's title on, when its record is missing.
    void FillPageOf(ui::TVirtualNode* node);
    void GetText(ui::TVirtualNode* node, int column, std::string& text);
    void ShowPosition();
    void KeyDown(ui::TKey& key, ui::TShiftState shift);
    void OpenPosition(int position);
    void OpenSubset();
    void ClearSubset(bool release);
    void UpdateFamilyMenu();

    std::shared_ptr<ISearchManager> manager_;
    std::shared_ptr<TDynamicRecordSet> subset_;
    std::shared_ptr<ISearchManager> familyManager_;
    TISSNListOfTitlesForm* familyWindow_ = nullptr;
    bool familyAllowed_ = true;
    int sortColumn_ = 4;
    bool ascending_ = true;
    bool abbreviatedTitles_ = false;
    bool subsetShown_ = false;
};

// The list behind the OPAC's titles search on an ISSN-variant connection.
void InstallISSNListOfTitles();

}  // namespace halvex
