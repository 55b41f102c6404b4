#pragma once
// "Holdings Routing List": the patrons to whom the copies of one serial
// holdings record are passed, in order. Patrons are added by barcode
// ("New Patron"), removed and dragged into place locally; Save sends the
// whole list in one request. A save the server refuses, or one that does
// not reach it, keeps the list and its changes, also when it was started
// by closing: the window stays open so nothing is lost.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
}  // namespace ui
class TConnection;
class THalvexGrid;
class TMARCRec;
class TXarMessage;
class TXarRecSerialsRoutingList;

// The holdings note (subfield a of the first 950-959 in tag order) whose
// second indicator is indicator; empty when none.
std::string GetHoldingsNote(const TMARCRec* holdings, char indicator);

// A patron record's id as the routing lists know it: the 001 when it is a
// number, else the 001 without its first "ovel"; empty otherwise.
std::string RoutingPatronIdText(const TMARCRec* patron);

class TSerialsRoutingForm : public THalvexForm {
public:
    static constexpr int kMenuGroup = 23;
    enum : int { kPriority = 1, kName = 2, kAddress = 3, kPhone = 4, kType = 5 };

    explicit TSerialsRoutingForm(ui::TComponent* owner);
    ~TSerialsRoutingForm() override;

    // A new window on the connection showing the list of a copy of the
    // holdings record (what the holdings view and the check-in window call).
    static TSerialsRoutingForm* ShowForHoldings(TConnection* connection, const TMARCRec& holdings,
                                                const std::string& bibIdText);
    // Takes over the holdings record and loads its routing list.
    void OpenRoutingList(TPartialPtr<TMARCRec> holdings, const std::string& bibIdText);
    // Appends a patron (the New Patron dialog's call).
    void AddPatron(const std::string& patronIdText, const std::string& name, const std::string& address,
                   const std::string& phone, const std::string& patronType);

    void SaveBtnClick();
    void AddPatronBtnClick();
    void DeletePatronBtnClick();
    void DeleteListBtnClick();
    void RefreshBtnClick();
    void CloseBtnClick() { Close(); }
    void ViewPatronPopUpMenuItemClick();
    void HoldingsRecordPopUpMenuItemClick();
    void RoutingHalvexGridRowMoved(int from, int to);
    std::string CellText(int col, int row) const;

    bool IsModified() const { return modified_; }
    TXarRecSerialsRoutingList* GetRoutingList() const { return list_.get(); }
    TMARCRec* GetHoldingsRecord() const { return holdings_.get(); }
    int32_t GetBibId() const { return bibId_; }

    std::function<void(TSerialsRoutingForm*)> OnRoutingListClosed;

    ui::TLabel* TitleInfoLabel;
    ui::TLabel* LocationInfoLabel;
    ui::TLabel* CopyNumberInfoLabel;
    ui::TLabel* NonPublicNoteInfoLabel;
    ui::TLabel* PublicNoteInfoLabel;
    ui::TGroupBox* RoutingGroupBox;
    THalvexGrid* RoutingHalvexGrid;
    ui::TButton* SaveBtn;
    ui::TButton* AddPatronBtn;
    ui::TButton* DeletePatronBtn;
    ui::TButton* RefreshBtn;
    ui::TButton* DeleteListBtn;
    ui::TButton* CloseBtn;
    ui::TMainMenu* RoutingMainMenu;
    ui::TMenuItem* RoutingListsMenuItem;
    ui::TMenuItem* AddPatronMenuItem;
    ui::TMenuItem* DeletePatronMenuItem;
    ui::TMenuItem* DeleteListMenuItem;
    ui::TMenuItem* ViewPatronMenuItem;
    ui::TMenuItem* HoldingsRecordMenuItem;
    ui::TMenuItem* RefreshMenuItem;
    ui::TMenuItem* SaveMenuItem;
    ui::TMenuItem* CloseMenuItem;
    ui::TPopupMenu* RoutingPopupMenu;
    ui::TMenuItem* ViewPatronPopUpMenuItem;
    ui::TMenuItem* HoldingsRecordPopUpMenuItem;

private:
    void ShowRoutingList(TAPISearch* search);
    void ShowHeader();
    void CreateEmptyRoutingList();
    void SetModified(bool value);
    void SetDeleteButtons(bool enabled);
    void ShowRows();
    void SaveRoutingList();
    void HandleSaveResponse(std::unique_ptr<TXarMessage> reply);
    // The holdings control number as a number; -1 when it is none.
    int32_t HoldingsId() const;
    bool FormCloseQuery();
    std::string UnitMessage(const std::string& key, const char* english) const;

    TPartialPtr<TMARCRec> holdings_;
    std::unique_ptr<TXarRecSerialsRoutingList> list_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    int32_t bibId_ = -1;
    bool modified_ = false;
    bool closeAfterSave_ = false;
    bool saving_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "New Patron": the barcode of a patron to add to the owning routing list.
class TSerialsAddPatronForm : public THalvexForm {
public:
    explicit TSerialsAddPatronForm(ui::TComponent* owner);

    void SetHoldingsId(int32_t id) { holdingsId_ = id; }
    int32_t GetHoldingsId() const { return holdingsId_; }
    void OKBtnClick();
    void CancelBtnClick();

    ui::TLabel* BarcodeLabel;
    ui::TEdit* BarcodeEdit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    void HandleReply(TAPISearch* search);
    void AddPatronFromRecord(const std::string& isoData);
    std::string UnitMessage(const std::string& key, const char* english) const;

    int32_t holdingsId_ = -1;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
};

}  // namespace halvex
