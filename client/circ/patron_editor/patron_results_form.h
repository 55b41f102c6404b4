#pragma once
// "Patron Search Results": a list of patron records, one row per hit, read
// through the search's ISearchManager thirty records at a time. In search
// mode (a patron search with several hits) it is a window of its own whose
// View opens the selected patron; in duplicate mode it lists the possible
// duplicates of a new patron modally, and Save or Cancel decide the save.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/opac/search/titles_search_manager.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class INewPatronManager;
class TEllipsisLabel;
class TMessageString;

class TPatronResultsForm : public THalvexForm {
public:
    explicit TPatronResultsForm(ui::TComponent* owner);
    ~TPatronResultsForm() override;

    // Search mode: shown non-modally on the search's connection.
    static TPatronResultsForm* ShowResults(const std::shared_ptr<ISearchManager>& results);
    // Duplicate mode: shown modally; the window is gone when this returns.
    static void ShowDuplicates(const std::shared_ptr<ISearchManager>& results,
                               std::shared_ptr<INewPatronManager> manager, bool fromEditor);

    // The rows of the result (search mode and duplicate mode alike).
    void SetResults(const std::shared_ptr<ISearchManager>& results);
    void SetDuplicateMode(std::shared_ptr<INewPatronManager> manager, bool fromEditor);
    bool IsDuplicateMode() const { return manager_ != nullptr; }

    // "Titles first - last / count" of the rows in view.
    void ShowPosition();
    // The four column texts of a record.
    static std::string PatronName(const TMARCRec& record);
    static std::string PatronAddress(const TMARCRec& record);

    void ViewBtnClick(ui::TObject* sender);
    void SaveBtnClick(ui::TObject* sender);
    void CancelBtnClick(ui::TObject* sender);

    TEllipsisLabel* TermLabel = nullptr;
    ui::TLabel* PositionLabel = nullptr;
    ui::TLabel* DuplicateMessageLabel = nullptr;
    ui::TStringTree* RecordTree = nullptr;
    ui::TButton* ViewBtn = nullptr;
    ui::TButton* SaveBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
    ui::TPopupMenu* ResultsPopup = nullptr;
    ui::TMenuItem* WhatsThisItem = nullptr;
    TMessageString* DuplicateMessage = nullptr;

    static constexpr int kMinWidth = 627;
    static constexpr int kMinHeight = 458;
    static constexpr int kFetchCount = 30;

private:
    void InitNode(ui::TVirtualNode* node);
    TMARCRec* NodeRecord(ui::TVirtualNode* node) const;

    std::shared_ptr<ISearchManager> results_;
    std::shared_ptr<INewPatronManager> manager_;
    bool fromEditor_ = false;
};

}  // namespace halvex
