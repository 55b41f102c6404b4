#pragma once
// "Reserves Due": the reserve items lent and due back by a date (and time
// of day), or the loan of one item barcode, with the details of the
// selected entry; the patron or the item behind an entry opens from the
// popup. One window at a time; the search goes over its connection.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class THeaderControl;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TScrollBox;
}  // namespace ui
class TXarMessage;
class TXarRsrvDueData;
class TOvelGrid;

class TCircRsrvDueForm : public THalvexForm {
public:
    explicit TCircRsrvDueForm(ui::TComponent* owner);
    ~TCircRsrvDueForm() override;

    // Back to the search: entries freed, edit cleared, the window shrunk to
    // its search part, Time and Date unticked, the pickers at now.
    void ResetSearch();
    void SearchBtnClick(ui::TObject* sender);
    void SearchTimeClick(ui::TObject* sender);
    void SearchDateClick(ui::TObject* sender);
    // The selected entry's details beside the grid.
    void ShowDetails(int row);
    void RsrvDueMenuPopup(ui::TObject* sender);
    void PatronRecordMenuItemClick(ui::TObject* sender);
    void ItemRecordMenuItemClick(ui::TObject* sender);
    void ItemRequestMenuItemClick(ui::TObject* sender);

    const std::vector<std::unique_ptr<TXarRsrvDueData>>& Entries() const { return entries_; }
    // The label and value texts of the details shown, in order.
    std::vector<std::pair<std::string, std::string>> DetailTexts() const;

    ui::TPanel* TopViewPanel = nullptr;
    ui::TGroupBox* ViewGroup = nullptr;
    ui::TLabel* ItemBarcodeLabel = nullptr;
    ui::TEdit* ItemNumEdit = nullptr;
    ui::TCheckBox* SearchTime = nullptr;
    ui::TDateTimePicker* TimeEdit = nullptr;
    ui::TCheckBox* SearchDate = nullptr;
    ui::TDateTimePicker* DateEdit = nullptr;
    ui::TButton* SearchBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
    ui::TPanel* DataPanel = nullptr;
    ui::THeaderControl* LogHeader = nullptr;
    TOvelGrid* LogGrid = nullptr;
    ui::TScrollBox* DataScroll = nullptr;
    ui::TPopupMenu* RsrvDueMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* PatronMenuSeparator = nullptr;
    ui::TMenuItem* PatronRecordMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;
    ui::TMenuItem* PatronAccountMenuItem = nullptr;
    ui::TMenuItem* ItemMenuSeparator = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* ItemRequestMenuItem = nullptr;

private:
    std::string Text(const std::string& key) const;
    void ShowData(bool show);
    void HandleDueReply(std::unique_ptr<TXarMessage> reply);
    void ShowDueResponse(TXarMessage* reply);
    TXarRsrvDueData* SelectedEntry() const;
    void ClearDetails();

    std::vector<std::unique_ptr<TXarRsrvDueData>> entries_;
    std::vector<ui::TLabel*> details_;
    std::shared_ptr<bool> alive_;
};

// The one "Reserves Due" window (nullptr when none).
TCircRsrvDueForm* CurrentReservesDueForm();
// Made when needed (owned by the main window) on the connection, shown.
TCircRsrvDueForm* ShowReservesDue(TConnection* connection);

}  // namespace halvex
