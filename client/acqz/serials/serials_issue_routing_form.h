#pragma once
// "Holdings Issue Routing List": the sheet passed along with one arriving
// issue: the holdings data and every patron of the routing list, read from
// the patron records, ready to print. And "Add Copies", the check-in
// window's question for the copies already received.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/output/formatters/print_device.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TMemo;
}  // namespace ui
class TConnection;
class TMARCRec;
class TXarRecSerialsRoutingList;

class TSerialsIssueRoutingForm : public THalvexForm {
public:
    explicit TSerialsIssueRoutingForm(ui::TComponent* owner);
    ~TSerialsIssueRoutingForm() override;

    // The open sheet of owner (or a new one) bound to the connection,
    // rebuilt for the issue (what the check-in window calls).
    static TSerialsIssueRoutingForm* ShowForIssue(ui::TComponent* owner, TConnection* connection,
                                                  const TMARCRec* bibliographic, const TMARCRec* holdings,
                                                  int32_t issueId, const std::string& issueText);
    void ShowIssueRoutingList(const TMARCRec* bibliographic, const TMARCRec* holdings, int32_t issueId,
                              const std::string& issueText);
    void WriteRoutingList();
    void PrintBtnClick();
    void CloseBtnClick() { Close(); }

    std::vector<std::string> Lines() const;
    // test hook: the printer the sheet goes to (the program's when unset).
    void SetPrintDevice(IPrintDevicePtr device) { device_ = std::move(device); }

    ui::TMemo* RoutingListEdit;
    ui::TButton* PrintBtn;
    ui::TButton* CloseBtn;

private:
    void HandleSearch(TAPISearch* search);
    std::string UnitMessage(const std::string& key, const char* english) const;

    int32_t issueId_ = -1;
    std::string issueText_;
    std::unique_ptr<TXarRecSerialsRoutingList> list_;
    TPartialPtr<TMARCRec> bibliographic_;
    TPartialPtr<TMARCRec> holdings_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    IPrintDevicePtr device_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TAddCopiesForm : public THalvexForm {
public:
    explicit TAddCopiesForm(ui::TComponent* owner);
    // The chosen entry as a number; 0 when it is none.
    int GetCopyCount() const;

    ui::TLabel* PromptLabel;
    ui::TComboBox* CountCombo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
};

}  // namespace halvex
