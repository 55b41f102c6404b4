#pragma once
// Sorting a result set on the server: a sort request that sorts the named
// set into itself, then the window that shows the set re-reads it. The
// "Sort Selection" dialog chooses key and order for the list of titles.

#include <string>

#include "client/shell/halvex_form.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

namespace ui {
class TButton;
class TRadioGroup;
}  // namespace ui
class IResultSetInterface;
class TXarSortResponse;

class TSortRequestManager {
public:
    // Neither is owned.
    TSortRequestManager(IResultSetInterface* window, TConnection* connection);
    TSortRequestManager(IResultSetInterface* window, ISearchConnectionPtr connection);

    // secondaryUse -1: one key only. Every failure is shown; nothing raises.
    void Sort(int primaryUse, int secondaryUse, const std::string& resultSetName, bool ascending);

private:
    void HandleResponse(const TXarSortResponse& response);

    IResultSetInterface* window_;
    ISearchConnectionPtr connection_;
};

class TOPACSortResultSetForm : public THalvexForm {
public:
    // The owner must be the list of titles.
    explicit TOPACSortResultSetForm(ui::TComponent* owner);

    void SetResultSetName(const std::string& name) { resultSetName_ = name; }
    const std::string& GetResultSetName() const { return resultSetName_; }
    int GetPrimaryUse() const { return primaryUse_; }
    int GetSecondaryUse() const { return secondaryUse_; }
    bool GetAscending() const { return ascending_; }

    void RadioGroupClick(ui::TObject* sender);
    void OKBtnClick(ui::TObject* sender);

    ui::TRadioGroup* SortKeysRadioGroup;
    ui::TRadioGroup* SortOrderRadioGroup;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    int primaryUse_ = 31;
    int secondaryUse_ = 4;
    bool ascending_ = true;
    std::string resultSetName_;
};

}  // namespace halvex
