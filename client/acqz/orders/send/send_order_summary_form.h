#pragma once
// "Send Orders Summary": the orders a send-orders request answered for, one
// row each. Their printable orders are fetched with their vendors and go out
// as letters (one print job; one e-mail per run of one vendor's orders);
// the user unchecks what failed to print and OK tells the server which of
// them are now ordered (or their cancellations sent).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TStringTree;
}  // namespace ui
class TMessageString;
class TMsgDispForm;
class TXarOrdersSentData;
class TXarRecAcqzPO;
class TXarSendOrdersResponse;

class TAcqzSendOrderSummaryForm : public THalvexForm {
public:
    enum : int { kImageSuccess = 1, kImageFailure = 2 };

    explicit TAcqzSendOrderSummaryForm(ui::TComponent* owner);
    ~TAcqzSendOrderSummaryForm() override;

    // Called after a completed set-ordered exchange, and when the window
    // closes; either may stay empty.
    std::function<void()> OnSucceeded;
    std::function<void()> OnClosedCallback;

    // The window owns the reply from here. kind 0: orders sent; 1:
    // cancellations sent. sendBy is kept only. exportText: the language
    // folder of the cancellation letters ("" for none).
    void ShowResults(std::unique_ptr<TXarSendOrdersResponse> reply, bool preselect, int kind, int sendBy,
                     const std::string& exportText);

    void OkBtnClick();
    void ClearBtnClick();
    // A header click toggles the focused row's check.
    void RecordTreeColumnClick();

    int GetEntryCount() const;
    TXarOrdersSentData* GetEntry(int index) const;
    int GetKind() const { return kind_; }
    // The image of a row's "Success" cell (-1 none).
    int RowImage(const TXarOrdersSentData& entry) const;

    ui::TLabel* InfoLabel;
    ui::TStringTree* RecordTree;
    ui::TButton* ClearBtn;
    ui::TButton* OkBtn;
    TMessageString* NotifyOrdersCanceled;
    TMessageString* NotifyOrdersNotSet;
    TMessageString* NotifyOrdersSent;
    TMessageString* WaitForOrders;
    TMessageString* NoRecordsFound;

private:
    std::string Message(const TMessageString* message) const;
    void FetchAndOutput();
    TPartialPtr<TXarRecAcqzPO> FetchOrder(const TXarOrdersSentData& entry);
    void OpenVendor(TXarRecAcqzPO& order, TMsgDispForm& messages);
    void Output();
    // Prints or e-mails the orders; true when the user cancelled the window.
    bool Send(std::vector<TPartialPtr<TXarRecAcqzPO>> group, bool email, const std::string& address);
    void Uncheck(const std::vector<int32_t>& orderIds);
    std::string CellText(const TXarOrdersSentData& entry, int column);

    std::unique_ptr<TXarSendOrdersResponse> reply_;
    std::vector<TPartialPtr<TXarRecAcqzPO>> orders_;
    int kind_ = 0;
    int sendBy_ = 0;
    bool preselect_ = true;
    std::string exportText_;
    std::string emailAddress_;
};

}  // namespace halvex
