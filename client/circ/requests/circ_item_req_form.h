#pragma once
// "View Requests": the patron requests queued on one title, holdings record
// or item, the details of the selected one, Add/Modify/Delete through the
// "New Request" wizard, and moves within a queue (Up/Down, Ctrl+arrows,
// dragging, "Reorder Request"). Every change goes to the server as a
// place-request and is followed by a fresh search of the list.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/receipts/request_groups.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TLabel;
class TListItem;
class TListView;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TScrollBox;
}  // namespace ui

class TXarHRLPRequest;
class TXarHRLPResponse;
class TXarMessage;
class TXarViewReqData;

// The priority that puts a request between its new neighbours of the same
// queue: prev is the one above (0 when none), next the one below (prev +
// 20000 when none); the half is truncated toward zero. 64-bit, so queues
// near the 32-bit limit do not wrap.
int64_t RequestMidpointPriority(bool hasPrev, int64_t prev, bool hasNext, int64_t next);

class TCircItemReqForm : public THalvexForm, public IRequestCallback {
public:
    explicit TCircItemReqForm(ui::TComponent* owner);
    ~TCircItemReqForm() override;

    // Searches the requests of target (101, 127, 104) and identifier, and
    // shows the window. False when the search failed (the window closed).
    bool Search(int target, const std::string& identifier);
    void SetVolumeChoice(bool choice) { volumeChoice_ = choice; }

    int GetTarget() const { return target_; }
    const std::string& GetIdentifier() const { return identifier_; }
    const std::vector<std::unique_ptr<TXarViewReqData>>& GetRequests() const { return requests_; }
    // The request of a row; nullptr for none.
    TXarViewReqData* RequestOf(const ui::TListItem* item) const;
    bool IsRequestUnderWay() const { return underWay_; }

    // IRequestCallback: sends the wizard's finished request.
    void SubmitRequest(TXarHRLPRequest& request) override;

    void AddBtnClick(ui::TObject* sender);
    void ModifyBtnClick(ui::TObject* sender);
    void DeleteBtnClick(ui::TObject* sender);
    void UpButtonClick(ui::TObject* sender);
    void DownButtonClick(ui::TObject* sender);
    void ReorderRequestActionExecute(ui::TObject* sender);
    // Whether a drop of dragged over over is taken.
    bool CanDrop(const ui::TListItem* dragged, const ui::TListItem* over) const;
    void DropRow(ui::TListItem* dragged, ui::TListItem* over);

    bool CanOutput() override { return true; }
    void DoOutput(int command) override;

    ui::TLabel* AuthorLabel = nullptr;
    ui::TLabel* AuthorData = nullptr;
    ui::TLabel* TitleLabel = nullptr;
    ui::TLabel* TitleData = nullptr;
    ui::TListView* RequestsView = nullptr;
    ui::TButton* UpButton = nullptr;
    ui::TButton* DownButton = nullptr;
    ui::TLabel* SelectionLabel = nullptr;
    ui::TScrollBox* InfoScroll = nullptr;
    ui::TPanel* InfoLines = nullptr;
    ui::TButton* AddBtn = nullptr;
    ui::TButton* ModifyBtn = nullptr;
    ui::TButton* DeleteBtn = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TPopupMenu* ViewReqMenu = nullptr;
    ui::TMenuItem* PatronRecordItemMenu = nullptr;
    ui::TMenuItem* PatronActivityItemMenu = nullptr;
    ui::TMenuItem* PatronAccountItemMenu = nullptr;
    ui::TMenuItem* ItemRecordItemMenu = nullptr;
    ui::TMenuItem* BibliographicRecordMenuItem = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;
    ui::TMenuItem* ReorderMenuItem = nullptr;
    ui::TAction* ReorderRequestAction = nullptr;

private:
    void FillList();
    void SelectRequest(int requestNumber);
    void RowSelected(ui::TListItem* item, bool selected);
    void UpdateButtons();
    void SetControlsEnabled(bool enabled);
    bool Movable(const TXarViewReqData& request) const;
    // Moves the row from one position to another and sends the new priority.
    void MoveRow(int from, int to);
    std::unique_ptr<TXarHRLPRequest> RequestFor(const TXarViewReqData& request, int action);
    void Send(std::unique_ptr<TXarHRLPRequest> request);
    void HandleReply(std::unique_ptr<TXarMessage> reply);
    void ShowDetails(ui::TListItem* item);
    std::string Text(const std::string& key) const;

    int target_ = -1;
    std::string identifier_;
    std::vector<std::unique_ptr<TXarViewReqData>> requests_;
    int selectedRequestNumber_ = -1;
    bool volumeChoice_ = false;
    bool underWay_ = false;
    std::unique_ptr<TXarHRLPRequest> pending_;
    std::shared_ptr<bool> alive_;
};

// Each opens a new window owned by the main window on the connection and
// searches the requests; the item's window lets the wizard turn a request
// into a volume request.
TCircItemReqForm* ShowItemRequests(TConnection* connection, const std::string& itemBarcode);
TCircItemReqForm* ShowBibRequests(TConnection* connection, int32_t bibId);
TCircItemReqForm* ShowHoldingsRequests(TConnection* connection, int32_t holdingsId);

// Installs the windows behind the openers other windows call (check-out,
// check-in, patron information, item information, the catalogue's record
// and holdings views).
void InstallRequestWindows();
void RemoveRequestWindows();

}  // namespace halvex
