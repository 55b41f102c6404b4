#pragma once
// "Stack Request Details": everything about one stack request (the item,
// the requester, both routes, the notes, a secondary consultation, the
// cancel reason and the event log), and the actions on it: cancel, renew,
// re-route, change item, re-print the slip and save the staff notes.
//
// The window owns the request it shows and replaces it only when a refresh
// finds it again; closing the window frees it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/circ/asr/asr_record.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TScrollBox;
class TStringTree;
class TTabSheet;
struct TVirtualNode;
}  // namespace ui
class TMessageString;

class TASRRequestDetailsForm : public THalvexForm {
public:
    explicit TASRRequestDetailsForm(ui::TComponent* owner);
    ~TASRRequestDetailsForm() override;

    // Takes the request over and fills the window from it.
    void SetRequest(TPartialPtr<TASRRecord> request);
    TASRRecord* GetRequest() const { return request_.get(); }
    void FillForm();
    // Searches the request again; a hit replaces the shown one, none leaves
    // the window as it was after "No Request To View". True on a hit.
    bool RefreshRequest();
    // With the Event Log tab active: sorted again, the first row focused and
    // its details listed.
    void PrepareEventLog();

    void CloseBtnClick(ui::TObject* sender);
    void CancelRequestBtnClick(ui::TObject* sender);
    void RenewRequestBtnClick(ui::TObject* sender);
    void RePrintSlipBtnClick(ui::TObject* sender);
    void ReRouteBtnClick(ui::TObject* sender);
    void ChangeItemBtnClick(ui::TObject* sender);
    void UpdateButtonClick(ui::TObject* sender);
    void RequestPageControlChange(ui::TObject* sender);
    void EventLogTreeHeaderClick(int column);
    // Lists the focused event's details.
    void ShowEventDetails();

    ui::TButton* CloseBtn = nullptr;
    ui::TButton* CancelRequestBtn = nullptr;
    ui::TButton* RenewRequestBtn = nullptr;
    ui::TButton* RePrintSlipBtn = nullptr;
    ui::TButton* ReRouteBtn = nullptr;
    ui::TButton* ChangeItemBtn = nullptr;
    ui::TPageControl* RequestPageControl = nullptr;
    ui::TTabSheet* DetailsTabSheet = nullptr;
    ui::TTabSheet* NotesTabSheet = nullptr;
    ui::TTabSheet* SecondaryConsultationTabSheet = nullptr;
    ui::TTabSheet* CancelReasonTabSheet = nullptr;
    ui::TTabSheet* EventLogTabSheet = nullptr;
    ui::TGroupBox* ItemInformationGroupBox = nullptr;
    ui::TMemo* TitleMemo = nullptr;
    ui::TEdit* AuthorEdit = nullptr;
    ui::TEdit* PublicationEdit = nullptr;
    ui::TEdit* VolumeEdit = nullptr;
    ui::TEdit* BarcodeEdit = nullptr;
    ui::TEdit* CircCodeEdit = nullptr;
    ui::TEdit* CallNumberEdit = nullptr;
    ui::TGroupBox* PatronInfoGroupBox = nullptr;
    ui::TEdit* PatronEdit = nullptr;
    ui::TEdit* PatronMemberEdit = nullptr;
    ui::TEdit* PatronBarcodeEdit = nullptr;
    ui::TGroupBox* RouteGroupBox = nullptr;
    ui::TEdit* SatisfiedEdit = nullptr;
    ui::TEdit* ItemStatusEdit = nullptr;
    ui::TEdit* RequestStatusEdit = nullptr;
    ui::TEdit* LapseDateEdit = nullptr;
    ui::TEdit* LastNeededDateEdit = nullptr;
    ui::TEdit* ViaEdit = nullptr;
    ui::TEdit* LastStopEdit = nullptr;
    ui::TEdit* LastStopDateEdit = nullptr;
    ui::TMemo* DetailsSeatMemo = nullptr;
    ui::TPageControl* RoutePageControl = nullptr;
    ui::TTabSheet* StackToReadingRoomTabSheet = nullptr;
    ui::TTabSheet* ReadingRoomToStackTabSheet = nullptr;
    ui::TStringTree* RouteTree = nullptr;
    ui::TStringTree* ReturnRouteTree = nullptr;
    ui::TMemo* NotesMemo = nullptr;
    ui::TButton* UpdateButton = nullptr;
    ui::TMemo* SecondaryConsultNoteMemo = nullptr;
    ui::TEdit* NameEdit = nullptr;
    ui::TEdit* ConsultedByBarcodeEdit = nullptr;
    ui::TEdit* DueDateEdit = nullptr;
    ui::TEdit* SeatEdit = nullptr;
    ui::TLabel* CancelReasonDataLabel = nullptr;
    ui::TMemo* CancelNotesMemo = nullptr;
    ui::TStringTree* EventLogTree = nullptr;
    ui::TScrollBox* InfoScroll = nullptr;
    ui::TPanel* InfoLines = nullptr;

    static constexpr const char* NoRequestToView = "No Request To View";

private:
    ui::TEdit* ReadOnlyEdit(const char* name);
    std::string Message(const char* key) const;
    std::string LocationName(int32_t number) const;
    void FillRouteTree(ui::TStringTree* tree, const IListPtr& route);
    void FillButtons();
    std::string RouteText(ui::TVirtualNode* node, int column) const;
    std::string EventText(ui::TVirtualNode* node, int column) const;
    int CompareEvents(ui::TVirtualNode* a, ui::TVirtualNode* b, int column) const;

    TPartialPtr<TASRRecord> request_;
    int eventSortColumn_ = 2;
    bool eventSortDescending_ = false;
};

// Opens the window (the application's) on the connection (nullptr: the
// current one) for the request, which it takes over, and shows it without
// blocking.
TASRRequestDetailsForm* ShowStackRequestDetails(TPartialPtr<TASRRecord> request, TConnection* connection = nullptr);

// The label and value lines that spell out an event, by its type; labels
// are the messages of the keys ("BoundHoldingsID", "NewReadingRoom", ...).
TItemDataList ASREventDetailLines(const IASREventRecord* event, const std::function<std::string(const char*)>& message,
                                  const std::function<std::string(int32_t)>& locationName);
// The event types' names ("EventType0" ...), made as the form's translatable
// strings; both event lists show them.
void AddASREventTypeMessages(ui::TComponent* form);

// The request "Default-ASR" answers for its id (use 12); nullptr when the
// search finds no stack request.
TPartialPtr<TASRRecord> FetchStackRequest(TConnection* connection, int32_t requestId);

}  // namespace halvex
