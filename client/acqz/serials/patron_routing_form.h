#pragma once
// "Patron Routing": every routing list one patron stands on, seen from the
// patron's side. The patron is replaced in one list by the patron of a
// barcode ("Replace Patron"), or removed from one list or from all; each
// change is one request, after which the lists are read again. A patron id
// that is no number refuses the changes rather than naming patron -1.

#include <cstdint>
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
class TMenuItem;
class TPopupMenu;
}  // namespace ui
class TConnection;
class THalvexGrid;
class TMARCRec;
class TXarMessage;
class TXarRecSerialsPatronRoutingList;
class TXarSerialsPatronRoutingListItem;

class TPatronRoutingForm : public THalvexForm {
public:
    enum TFormMode : int {
        doNone = 0,
        doSearch = 1,
        doReplace = 2,
        doDelete = 3,
        doDeleteAll = 4,
        doHoldingsSearch = 5,
        doHoldingsRoutingListSearch = 6,
        doBibSearch = 7,
    };
    enum : int { kNumber = 0, kTitle = 1, kLocation = 2, kCopy = 3 };

    explicit TPatronRoutingForm(ui::TComponent* owner);
    ~TPatronRoutingForm() override;

    // The open window (or a new one) bound to the connection, loading the
    // lists of a copy of the patron record.
    static TPatronRoutingForm* ShowForPatron(TConnection* connection, const TMARCRec& patron);
    // Keeps the patron record and loads the patron's routing lists.
    void RequestRoutingLists(TPartialPtr<TMARCRec> patron);
    void ReplaceBtnClick();
    void DeleteBtnClick();
    void DeleteAllBtnClick();
    void PatronRoutingListsGridCellClick(int row);
    void ViewBibRecordPopupItemClick();
    void ViewHoldingsRecordPopupItemClick();
    void ViewHoldingsRoutingListPopupItemClick();
    std::string CellText(int col, int row) const;

    TFormMode GetFormMode() const { return formMode_; }
    const std::string& GetPatronIdText() const { return patronId_; }
    TXarRecSerialsPatronRoutingList* GetRoutingLists() const { return lists_.get(); }
    TXarSerialsPatronRoutingListItem* GetSelectedEntry() const { return selected_; }

    ui::TGroupBox* PatronGroupBox;
    ui::TLabel* PatronNameLabel;
    ui::TLabel* PatronBarcodeLabel;
    ui::TLabel* PatronTypeLabel;
    THalvexGrid* PatronRoutingListsGrid;
    ui::TButton* ReplaceBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* DeleteAllBtn;
    ui::TButton* CloseBtn;
    ui::TPopupMenu* PatronRoutingPopupMenu;
    ui::TMenuItem* ViewBibRecordPopupItem;
    ui::TMenuItem* ViewHoldingsRecordPopupItem;
    ui::TMenuItem* ViewHoldingsRoutingListPopupItem;

private:
    void HandleSearchResponse(TAPISearch* search);
    void HandleChangeResponse(std::unique_ptr<TXarMessage> reply);
    void ResetForm();
    void EnableButtonsForRow();
    void Send(class TXarPDU& request, TFormMode mode, const char* what);
    // The patron id as a number; shows the refusal and answers false when
    // it is none.
    bool PatronNumber(int32_t& id);
    // A selected entry and a patron id that is a number.
    bool SelectedChangeAllowed(int32_t& id);
    std::string UnitMessage(const std::string& key, const char* english) const;
    void Trace(const char* step) const;

    TPartialPtr<TMARCRec> patron_;
    std::string patronId_;
    std::unique_ptr<TXarRecSerialsPatronRoutingList> lists_;
    TXarSerialsPatronRoutingListItem* selected_ = nullptr;
    TFormMode formMode_ = doNone;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "Replace Patron": the barcode of the replacing patron (modal).
class TSerialsReplacePatronForm : public THalvexForm {
public:
    explicit TSerialsReplacePatronForm(ui::TComponent* owner);
    std::string GetReplacementBarcode() const;
    void OKBtnClick();

    ui::TLabel* PatronDataLabel;
    ui::TEdit* PatronDataEdit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
};

}  // namespace halvex
