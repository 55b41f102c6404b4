#pragma once
// "Serial Reminders": the reminders of "DEFAULT-SERREMINDER" a filter
// selects (one holdings record's, or by type, location, dates and vendor),
// with the remarks, copy and additional information of the selected one.
// Staff push reminders on, delete them, open the claims of a title, open
// check-in on the reminder's issue, and sort the list on the server. The
// changes go as serials requests 9 and 10, one a reminder.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/reminders/reminders_manager.h"
#include "client/opac/search/result_set_form.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TPanel;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TMessageString;
class TXarRecSerialsReminders;

// The serials check-in window on a reminder's title and issue.
class IReminderWindowLinks : public virtual IInterface {
public:
    virtual void OpenCheckIn(TConnection* connection, const std::string& holdingsId, int32_t issueId) = 0;
};
class TNoReminderWindowLinks : public IReminderWindowLinks {
public:
    void OpenCheckIn(TConnection*, const std::string&, int32_t) override {}
};
// nullptr restores TNoReminderWindowLinks.
void SetReminderWindowLinks(std::shared_ptr<IReminderWindowLinks> links);
IReminderWindowLinks& GetReminderWindowLinks();

class TSerialsRemindersForm : public THalvexForm, public IResultSetInterface {
public:
    enum : int { kColumnTitle, kColumnType, kColumnClaimCount, kColumnDate, kColumnLocation };
    static constexpr const char* kResultSetName = "SREMINDS";

    explicit TSerialsRemindersForm(ui::TComponent* owner);
    ~TSerialsRemindersForm() override;

    // The window owns the filter from now on.
    void ShowReminders(std::unique_ptr<TRemindersManager> filter);
    const TRemindersManager* GetFilter() const { return filter_.get(); }
    TAPISearch* GetSearch() const { return search_.get(); }

    void Refresh() override;
    void ResultSetStatusChanged(int status) override;
    void HandleServerMessage(TXarPDU& pdu) override;
    void LanguageChanged() override;

    void DeleteBtnClick();
    void IgnoreUntilBtnClick();
    void ClaimsBtnClick();
    void RefreshBtnClick();
    void HeaderClick(int column);
    // Enter, or a double click outside the customer database mode.
    void OpenCheckIn();
    void SelectionChanged();

    int GetRowCount() const;
    TXarRecSerialsReminders* GetReminder(int row);
    std::vector<std::string> RowTexts(int row);
    std::vector<std::pair<std::string, std::string>> DetailTexts() const { return details_; }
    bool GetAscending() const { return headerAscending_; }
    bool GetLastReplyOk() const { return lastReplyOk_; }

    ui::TStringTree* ReminderTree;
    ui::TPanel* InfoScroll;
    ui::TButton* CloseBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* IgnoreUntilBtn;
    ui::TButton* ClaimsBtn;
    ui::TButton* RefreshBtn;
    TMessageString* Remarks;
    TMessageString* AdditionalInfo;
    TMessageString* CopyNumber;
    TMessageString* SelectAbbreviation;
    TMessageString* MissingRecord;
    TMessageString* NoResultSet;

private:
    std::string Message(const TMessageString* message) const;
    void Search();
    void Display();
    void Reload();
    void FetchRow(int row);
    void FillNode(ui::TVirtualNode* node, int column, std::string& text);
    std::vector<int> SelectedRows() const;
    void MoveSelection(int step, bool extend);
    void ShowError(const std::exception& e);
    void Send(TXarPDU& request);

    std::unique_ptr<TRemindersManager> filter_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    int sortColumn_ = kColumnDate;
    int headerColumn_ = -1;
    bool headerAscending_ = true;
    bool resortPending_ = false;
    bool lastReplyOk_ = false;
    bool qelDatabase_ = false;
    std::vector<std::pair<std::string, std::string>> details_;
};

}  // namespace halvex
