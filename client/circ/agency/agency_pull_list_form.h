#pragma once
// "Agency Request Pull List": for one location, the agency requests it can
// help to satisfy and how many copies it is to pull for each. Staff print or
// copy the list, look at the title or its requests, and deny a request the
// location cannot serve. Everything goes over the window's connection.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/agency/agency_list_support.h"
#include "client/circ/agency/agency_services.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TListItem;
class TListView;
class TMenuItem;
class TPopupMenu;
}  // namespace ui
class TLocationList;

inline constexpr const char* kAgencyNoItemsMessage = "No items at the selected location can satisfy any Agency Request.";

class TCircAgencyRequestPullListForm : public THalvexForm {
public:
    explicit TCircAgencyRequestPullListForm(ui::TComponent* owner);
    ~TCircAgencyRequestPullListForm() override;

    // The locations, the current circulation location chosen.
    void FormShow();
    // Loads the selected location's list again.
    void LoadList();
    void RefreshButtonClick(ui::TObject* sender);
    void DenyButtonClick(ui::TObject* sender);
    void BibRecordMenuItemClick(ui::TObject* sender);
    void BibRequestMenuItemClick(ui::TObject* sender);
    void CopyMenyItemClick(ui::TObject* sender);
    void PrintActionExecute(ui::TObject* sender);
    void PullListViewColumnClick(int column);
    int PullListViewCompare(const ui::TListItem* a, const ui::TListItem* b) const;

    int GetLoadedLocation() const { return location_; }
    const TAgencyRequestPullListRecordType* RowOf(const ui::TListItem* item) const;
    const agency_lists::TSortState& GetSort() const { return sort_; }

    ui::TLabel* LocationLabel = nullptr;
    ui::TComboBox* LocationCombo = nullptr;
    ui::TListView* PullListView = nullptr;
    ui::TButton* DenyButton = nullptr;
    ui::TButton* RefreshButton = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TPopupMenu* AgencyRequestPullListPopupMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* BibRecordMenuItem = nullptr;
    ui::TMenuItem* BibRequestMenuItem = nullptr;
    ui::TMenuItem* CopyMenyItem = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;

private:
    void FreeRows();

    std::unique_ptr<TLocationList> locations_;
    int location_ = -1;
    TAgencyPullListEntries entries_;
    std::vector<std::unique_ptr<TAgencyRequestPullListRecordType>> rows_;
    agency_lists::TSortState sort_;
};

// Made (owned by the application), on connection, shown and loaded.
TCircAgencyRequestPullListForm* ShowAgencyRequestPullList(TConnection* connection);

}  // namespace halvex
