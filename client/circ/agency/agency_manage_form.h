/*
 * Two windows are declared here, each with a free function that opens it on a given connection.
 * The list window owns its row objects and its location list, and RowOf and LocationName are the
 * const lookups from a list item to its row and from a location number to its name. The detail
 * window owns no list of rows: it shares a single row, handed over through SetRow or
 * ShowAgencyRequestDetail, and LoadDetail works for that one request.
 */
#pragma once
// "Manage Agency Requests": the agency requests that some requesting
// locations placed, to change (through the agency request window), delete,
// follow in "Agency Request Detail", copy, print, save or e-mail. The
// searches go over the window's connection.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/agency/agency_list_support.h"
#include "client/circ/agency/agency_services.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TListBox;
class TListItem;
class TListView;
class TMenuItem;
class TPopupMenu;
}  // namespace ui
class TLocationList;

inline constexpr const char* kAgencyNoLocationSelected = "Please select at least one location.";
inline constexpr const char* kAgencyConfirmDelete = "Are you sure you want to delete the selected agency request(s)?";
inline constexpr const char* kAgencyNoItemsAttached =
    "An agency request cannot be placed because there are no items attached to this bibliographic record.";

class TCircAgencyRequestManageForm : public THalvexForm {
public:
    explicit TCircAgencyRequestManageForm(ui::TComponent* owner);
    // Declared here and defined where TLocationList is a complete type. That class is only forward
    // declared in this header, and the unique_ptr in locations_ cannot delete an incomplete type,
    // so an implicit destructor would not compile in files that include just this header.
    ~TCircAgencyRequestManageForm() override;

    void FormShow();
    void Refresh();
    void RefreshButtonClick(ui::TObject* sender);
    void ModifyButtonClick(ui::TObject* sender);
    void DeleteButtonClick(ui::TObject* sender);
    void DetailsButtonClick(ui::TObject* sender);
    void SelectAllButtonClick(ui::TObject* sender);
    void BibRecordMenuItemClick(ui::TObject* sender);
    void BibRequestMenuItemClick(ui::TObject* sender);
    void CopyMenyItemClick(ui::TObject* sender);
    void OutputActionExecute(int command);
    void ManageListViewColumnClick(int column);
    // Const like RowOf, so a comparison during a sort can read sort_ and the rows but cannot
    // change either.
    int ManageListViewCompare(const ui::TListItem* a, const ui::TListItem* b) const;

    const TAgencyRequestManageRecordType* RowOf(const ui::TListItem* item) const;
    std::string LocationName(int number) const;

    ui::TLabel* LocationLabel = nullptr;
    ui::TListBox* LocationListBox = nullptr;
    ui::TButton* SelectAllButton = nullptr;
    ui::TListView* ManageListView = nullptr;
    ui::TButton* DeleteButton = nullptr;
    ui::TButton* ModifyButton = nullptr;
    ui::TButton* DetailsButton = nullptr;
    ui::TButton* RefreshButton = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TPopupMenu* AgencyRequestManagePopupMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* BibRecordMenuItem = nullptr;
    ui::TMenuItem* BibRequestMenuItem = nullptr;
    ui::TMenuItem* CopyMenyItem = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;

private:
    void FreeRows();

    std::unique_ptr<TLocationList> locations_;
    // Each row is a separate heap object, so its address stays the same while the vector grows. A
    // plain vector of records would move them and leave earlier pointers to rows dangling.
    std::vector<std::unique_ptr<TAgencyRequestManageRecordType>> rows_;
    agency_lists::TSortState sort_;
};

TCircAgencyRequestManageForm* ShowAgencyRequestManage(TConnection* connection);

// "Agency Request Detail": one request with the items chosen to satisfy it
// and their states.
class TCircAgencyRequestDetailForm : public THalvexForm {
public:
    explicit TCircAgencyRequestDetailForm(ui::TComponent* owner);
    // Shares ownership, so the row lives at least as long as this window holds it, whatever the
    // caller does with its own pointer. A second call replaces the row and does not reload
    // anything by itself.
    void SetRow(std::shared_ptr<IAgencyRequestManageRecordType> row) { row_ = std::move(row); }
    void LoadDetail();
    std::string LocationName(int number) const;

    ui::TListView* DetailsView = nullptr;
    ui::TLabel* DetailGridListLabel = nullptr;
    ui::TListView* DetailGridList = nullptr;
    ui::TButton* CloseButton = nullptr;

private:
    std::shared_ptr<IAgencyRequestManageRecordType> row_;
};

// Takes a shared_ptr to the interface, whereas the list window keeps its rows in unique_ptr. A row
// from rows_ therefore cannot be passed as it is: the caller needs a shared object of its own,
// such as one made by TAgencyRequestManageRecordFactory.
TCircAgencyRequestDetailForm* ShowAgencyRequestDetail(TConnection* connection,
                                                      std::shared_ptr<IAgencyRequestManageRecordType> row);

}  // namespace halvex
