#pragma once
// " Automated Stack Request Scan": staff scan the barcodes of requested
// closed-stack items at a stacks location, a way station or a reading room.
// The pages follow the kind of the window's circulation location (stacks and
// way stations: towards the room and towards the stacks; reading rooms also
// to and from the reader); each page lists the items processed on it. The
// server's diagnostics of a scan open one of the follow-up dialogs, which may
// scan the item again before its own line is added.

#include <cstdint>
#include <string>
#include <vector>

#include "client/circ/asr/asr_scan.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TEdit;
class TLabel;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStringTree;
class TTabSheet;
class TVirtualNode;
}  // namespace ui

class TXarASRScanResponse;

// The items processed on one page, one row each.
class TItemProcessedFrame : public ui::TFrame {
public:
    explicit TItemProcessedFrame(ui::TComponent* owner);

    void ResetScanRecords();
    // Numbers the record (the list's count plus one), appends it and shows it.
    void AddScanRecord(IASRScanRecordPtr record);
    void ClearScanRecords();
    int ScanRecordCount() const { return static_cast<int>(records_.size()); }
    // The record of the focused row; nullptr when none.
    IASRScanRecordPtr FocusedRecord() const;

    std::string ItemProcessedTreeGetText(ui::TVirtualNode* node, int column) const;
    int ItemProcessedTreeCompareNodes(ui::TVirtualNode* a, ui::TVirtualNode* b, int column) const;
    void ItemProcessedTreeHeaderClick(int column);

    ui::TStringTree* ItemProcessedTree = nullptr;

private:
    std::vector<IASRScanRecordPtr> records_;
    bool descending_ = false;
};

class TASRScanForm : public THalvexForm, public IASRScanWindow {
public:
    explicit TASRScanForm(ui::TComponent* owner);
    ~TASRScanForm() override;

    void RefreshLocation();
    void ConfigureForLocation();
    void Scan(bool override1, bool override2);
    void ProcessScanResponse(TXarExtendedServicesResponse& response) override;
    TConnection* ScanConnection() const override;
    void LookUpPatron();

    int32_t GetScanLocation() const { return location_; }
    int32_t GetLocationKind() const { return kind_; }
    // The page's list: 0 towards the room, 1 towards the stacks, 2 to the
    // reader, 3 from the reader.
    TItemProcessedFrame* FrameOf(int page) const;
    bool ScanInProgress() const { return scanning_ > 0; }

    void FormShow(ui::TObject* sender);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    void ScanButtonClick(ui::TObject* sender);
    void CancelButtonClick(ui::TObject* sender);
    void ClearButtonClick(ui::TObject* sender);
    void BarcodeEditKeyPress(ui::TObject* sender, char32_t& key);
    void PatronBarcodeEditKeyPress(ui::TObject* sender, char32_t& key);
    void PatronBarcodeEditExit(ui::TObject* sender);
    void ASRScanPageControlChanging(ui::TObject* sender, bool& allow);
    void ASRScanPageControlChange(ui::TObject* sender);
    void ViewDetailActionExecute(ui::TObject* sender);
    void ViewDetailActionUpdate(ui::TObject* sender);
    void ScanAllActionExecute(ui::TObject* sender);
    void ScanAllActionUpdate(ui::TObject* sender);
    void WhatsThisMenuItemClick(ui::TObject* sender);

    ui::TLabel* BarcodeLabel = nullptr;
    ui::TEdit* BarcodeEdit = nullptr;
    ui::TLabel* ScanTypeLabel = nullptr;
    ui::TLabel* ScanTypeDataLabel = nullptr;
    ui::TButton* ScanButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    ui::TButton* ClearButton = nullptr;
    ui::TButton* ViewDetailButton = nullptr;
    ui::TPageControl* ASRScanPageControl = nullptr;
    ui::TTabSheet* ToReadingRoomTabSheet = nullptr;
    ui::TTabSheet* ToStacksTabSheet = nullptr;
    ui::TTabSheet* ToReaderTabSheet = nullptr;
    ui::TTabSheet* FromReaderTabSheet = nullptr;
    TItemProcessedFrame* ItemProcessedFrameToReadingRoom = nullptr;
    TItemProcessedFrame* ItemProcessedFrameToStacks = nullptr;
    TItemProcessedFrame* ItemProcessedFrameToReader = nullptr;
    TItemProcessedFrame* ItemProcessedFrameFromReader = nullptr;
    ui::TLabel* PatronBarcodeLabel = nullptr;
    ui::TEdit* PatronBarcodeEdit = nullptr;
    ui::TLabel* NameLabel = nullptr;
    ui::TLabel* NameData = nullptr;
    ui::TLabel* BlocksLabel = nullptr;
    ui::TLabel* BlocksData = nullptr;
    ui::TLabel* RequestsLabel = nullptr;
    ui::TLabel* RequestsData = nullptr;
    ui::TLabel* HoldsLabel = nullptr;
    ui::TLabel* HoldsData = nullptr;
    ui::TButton* ScanAllButton = nullptr;
    ui::TAction* ViewDetailAction = nullptr;
    ui::TAction* ScanAllAction = nullptr;
    ui::TPopupMenu* ViewDetailMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* ViewDetailMenuSeparator = nullptr;
    ui::TMenuItem* ViewDetailMenuItem = nullptr;

private:
    std::string Message(const char* key) const;
    void FollowUp(const TXarASRScanResponse& part);
    // The barcode again on the active page, with the overrides.
    void ScanAgain(const std::string& barcode, bool override1, bool override2);
    void ShowRequest(int32_t requestNumber, bool sayWhenNone);
    void EmptyPatronLabels();
    void UpdateActions();

    std::string designCaption_;
    int32_t location_ = -1;
    int32_t kind_ = 1;
    std::string note_;
    std::string lookedUp_;
    bool pageChanging_ = false;
    int scanning_ = 0;
};

// Opens a new scan window, owned by the main window, on the connection
// (nullptr: the current one).
TASRScanForm* ShowStackRequestScanWindow(TConnection* connection);
// Circulation parameters arrived on the connection: the first open scan
// window on it configures its location again.
void ASRScanParametersChanged(TConnection& connection);

}  // namespace halvex
