#pragma once
// "Tarvik Log Files": the warnings or the failed transactions the server's
// processing left, one row each, the selected row's messages below; the
// login location's library only, or all locations; printed, saved and
// e-mailed through the record output.

#include <cstdint>
#include <memory>
#include <string>

#include "client/circ/offline/tarvik_errors_warnings.h"
#include "client/parameters/user_list.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TListView;
class TPanel;
class TRadioButton;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class TExportDataSet;
class TMessageString;

class TTarvikErrorsWarningsDisplay : public THalvexForm {
public:
    explicit TTarvikErrorsWarningsDisplay(ui::TComponent* owner);

    // The lists to show and the mode (errors or warnings).
    void SetLists(TTarvikEntries all, TTarvikEntries library, bool errors);
    bool IsErrorsMode() const { return errors_; }

    // The entry of a row; nullptr for none.
    static TTarvikEntryPtr EntryOf(const ui::TVirtualNode* node);
    // The rows' entries in the tree's order.
    TTarvikEntries EntriesInOrder() const;
    // The print title: the login library's name and "and sublocations", or
    // "all locations".
    std::string PrintTitle() const;
    std::shared_ptr<TExportDataSet> MakeDataSet() const;

    bool CanOutput() override;
    void DoOutput(int command) override;

    void ToggleRadioButtonClick();
    void PrintActionExecute();

    ui::TStringTree* PrintTree = nullptr;
    ui::TListView* DiagnosticsView = nullptr;
    ui::TRadioButton* ViewLoginLocationOnlyRadioButton = nullptr;
    ui::TRadioButton* ViewAllEntriesRadioButton = nullptr;
    ui::TButton* PrintButton = nullptr;
    ui::TAction* PrintAction = nullptr;
    TMessageString* AllLocationsString = nullptr;
    TMessageString* AndSubLocationsString = nullptr;

    static constexpr int kMinWidth = 640;

private:
    void Fill();
    void ShowDetails();
    std::string CellText(const TTarvikErrorsWarningsEntry& entry, int column) const;
    std::int32_t LoginLocation() const;
    const TUserParamList& Users() const;

    TTarvikEntries all_, library_;
    bool errors_ = false;
    bool haveMode_ = false;
    std::int32_t location_ = 0;
    int sortColumn_ = -1;
    bool descending_ = false;
    // Read once per fill: cells and sort comparisons ask for user names often.
    mutable std::unique_ptr<TUserParamList> users_;
};

}  // namespace halvex
