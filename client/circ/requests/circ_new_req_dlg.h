#pragma once
// "New Request": the wizard that places a hold, recall, loan, page or
// automatic request on a title, holdings record, item or volume, or modifies
// a request. Each step (patron, request type, qualifying items) is checked
// by the server before the operator may go on; the path is Patron, Request
// Type, Request Options, Summary. The dialog owns the request it is given;
// with a callback (the View Requests window) the finished request goes
// there, otherwise the dialog places it itself.

#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TRadioButton;
class TScrollBox;
class TTabSheet;
class TUpDown;
}  // namespace ui

class TMultiColumnListBox;
class TRequestGroups;
class TXarHRLPRequest;
class TXarHRLPResponse;
class TXarMessage;
class IRequestCallback;
class TAPISearch;

class TCircNewReqDlg : public THalvexForm {
public:
    explicit TCircNewReqDlg(ui::TComponent* owner);
    ~TCircNewReqDlg() override;

    // Takes the request over; call before showing.
    void SetRequest(std::unique_ptr<TXarHRLPRequest> request);
    TXarHRLPRequest* GetRequest() const { return request_.get(); }
    void SetVolumeChoice(bool choice) { volumeChoice_ = choice; }
    void SetRequestCallback(IRequestCallback* callback) { callback_ = callback; }
    // A window that goes away while its wizards are open: they place their
    // requests themselves from then on.
    static void ForgetCallback(IRequestCallback* callback);

    void FormShow(ui::TObject* sender);
    void NextBtnClick(ui::TObject* sender);
    void BackBtnClick(ui::TObject* sender);
    void CancelBtnClick(ui::TObject* sender);
    void CalculateBtnClick(ui::TObject* sender);
    void HandleSearchResult(TAPISearch& search) override;
    void HandleServerMessage(TXarPDU& pdu) override;

    // The page the operator is on.
    ui::TTabSheet* GetCurrentPage() const;
    // A step is under way: Next, Back and Calculate wait for its answer.
    bool IsStepUnderWay() const { return stepUnderWay_; }
    int GetDatabaseItems() const { return databaseItems_; }

    ui::TPageControl* WizardBook = nullptr;
    ui::TTabSheet* PatronTab = nullptr;
    ui::TTabSheet* ReqProcessTab = nullptr;
    ui::TTabSheet* ReqTypeTab = nullptr;
    ui::TTabSheet* DDSInfoTab = nullptr;
    ui::TTabSheet* ReqOptionsTab = nullptr;
    ui::TTabSheet* QuestionsTab = nullptr;
    ui::TTabSheet* ReqSummaryTab = nullptr;
    ui::TLabel* PatronNumLabel = nullptr;
    ui::TEdit* PatronNumEdit = nullptr;
    ui::TGroupBox* ReqProcessGroup = nullptr;
    ui::TRadioButton* RegularReqRadio = nullptr;
    ui::TRadioButton* DDSReqRadio = nullptr;
    ui::TGroupBox* ReqTypeGroup = nullptr;
    ui::TRadioButton* AutoRadio = nullptr;
    ui::TRadioButton* PageRadio = nullptr;
    ui::TRadioButton* LoanRadio = nullptr;
    ui::TRadioButton* HoldRadio = nullptr;
    ui::TRadioButton* RecallRadio = nullptr;
    ui::TCheckBox* ImmediateRecallCheck = nullptr;
    ui::TGroupBox* ReqOptionsGroup = nullptr;
    ui::TLabel* PickupLabel = nullptr;
    ui::TComboBox* PickupCombo = nullptr;
    ui::TCheckBox* LastNeedCheck = nullptr;
    ui::TDateTimePicker* LastNeedEdit = nullptr;
    ui::TLabel* MinPeriodLabel = nullptr;
    ui::TEdit* MinPeriodEdit = nullptr;
    ui::TUpDown* MinPeriodUpDown = nullptr;
    ui::TLabel* RequestGroupLabel = nullptr;
    ui::TComboBox* RequestGroupCombo = nullptr;
    ui::TRadioButton* OnlyThisItemRadio = nullptr;
    ui::TRadioButton* AnyItemVolumeRadio = nullptr;
    ui::TCheckBox* FeeExemptCheck = nullptr;
    ui::TEdit* DatabaseItemsEdit = nullptr;
    ui::TEdit* QualifiedItemsEdit = nullptr;
    ui::TButton* CalculateBtn = nullptr;
    ui::TLabel* SummaryLabel = nullptr;
    ui::TScrollBox* InfoScroll = nullptr;
    ui::TPanel* InfoLines = nullptr;
    TMultiColumnListBox* HeaderGrid = nullptr;
    ui::TButton* CancelBtn = nullptr;
    ui::TButton* BackBtn = nullptr;
    ui::TButton* NextBtn = nullptr;

private:
    bool CollectStep(int step);
    void SendStep();
    void HandleReply(std::unique_ptr<TXarMessage> reply);
    void HandlePlaceReply(TXarHRLPResponse& reply);
    void Place();
    void GoOn();
    void MovePage(bool forward);
    bool IsSkipped(ui::TTabSheet* page) const;
    void EnterOptionsPage();
    void BuildSummary();
    void PickupComboChange();
    void UpdateTypeRadios();
    void SetStepUnderWay(bool underWay);
    void CloseWizard();
    std::string Text(const std::string& key) const;

    std::unique_ptr<TXarHRLPRequest> request_;
    std::unique_ptr<TRequestGroups> groups_;
    std::shared_ptr<bool> alive_;
    IRequestCallback* callback_ = nullptr;
    bool volumeChoice_ = false;
    bool patronConfirmed_ = false;
    bool groupsAllowed_ = false;
    bool stepUnderWay_ = false;
    bool closing_ = false;
    int databaseItems_ = -1;
    int transactionReference_ = -1;
    int designOptionsHeight_ = 0;
};

// Opens the wizard (owned by the application) on the connection with the
// prepared request (target, identifier, level, action 3 or 5) and shows it
// without waiting.
TCircNewReqDlg* ShowNewRequestDialog(TConnection* connection, std::unique_ptr<TXarHRLPRequest> request,
                                     bool volumeChoice, IRequestCallback* callback);

}  // namespace halvex
