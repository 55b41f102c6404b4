#pragma once
// The "Messages" window: lists server diagnostics, results of batch
// operations and errors of extended services, one per line. Modules create
// one (owner: the application), fill it and show it when it holds something;
// lower layers reach it as an IMessageReporter. Its lines can be printed,
// saved and e-mailed. Closing frees it unless KeepOnClose was called.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/message_interface.h"

namespace halvex {

namespace ui {
class TMemo;
class TButton;
class TPopupMenu;
class TMenuItem;
}  // namespace ui

// The messages windows' popup: "What's This?", a line, then "Print...",
// "Save..." and "Email...", owned by owner and added to menu.
struct TMessagePopupItems {
    ui::TMenuItem* WhatsThis;
    ui::TMenuItem* Separator;
    ui::TMenuItem* Print;
    ui::TMenuItem* Save;
    ui::TMenuItem* Email;
};
TMessagePopupItems AddMessagePopupItems(ui::TComponent* owner, ui::TPopupMenu* menu);

// Rewriting lines of a message display.
class IMessageLines : public virtual IInterface {
public:
    virtual int GetMessageCount() = 0;
    // Nothing when index is not below the count.
    virtual void SetMessage(int index, const std::string& text) = 0;
};

class TMsgDispForm : public THalvexForm, public IMessageReporter, public IMessageLines {
public:
    explicit TMsgDispForm(ui::TComponent* owner);
    ~TMsgDispForm() override;

    // IMessageReporter.
    void AddMessage(const std::string& text) override;
    void AddMessages(const std::vector<std::string>& lines) override;
    void ClearMessages() override;
    void ShowIfNotEmpty() override;
    void KeepOnClose() override;
    // IMessageLines.
    int GetMessageCount() override;
    void SetMessage(int index, const std::string& text) override;

    // Replaces every line, puts the focus on Close and shows the window.
    void ShowMessageList(const std::vector<std::string>& lines);
    std::vector<std::string> GetMessages() const;
    bool GetKeepOnClose() const { return KeepOnCloseFlag; }

    // A reporter for callers that keep it as a shared reference: it passes on
    // to this window while the window exists and drops messages after.
    std::shared_ptr<IMessageReporter> GetReporter();
    // A reporter for one run: its window (owner: the application) is made
    // when the first message comes, and one not shown when the last
    // reference goes is freed, so a run with nothing to say leaves no
    // window behind.
    static std::shared_ptr<IMessageReporter> NewRunReporter();
    // Frees the window behind a reporter of GetReporter when it is still
    // there and was never shown (nor kept): the end of a run with nothing
    // to say.
    static void FreeIfNotShown(const std::shared_ptr<IMessageReporter>& reporter);

    bool CanOutput() override;
    void DoOutput(int command) override;
    // Showing restores nothing and runs no show handler.
    void BeforeShow() override {}

    void CloseBtnClick(ui::TObject* sender);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    void PrintMenuItemClick(ui::TObject* sender);
    void SaveMenuItemClick(ui::TObject* sender);
    void EmailMenuItemClick(ui::TObject* sender);
    void WhatsThisPopupClick(ui::TObject* sender);

    ui::TMemo* MessageMemo;
    ui::TButton* CloseBtn;
    ui::TPopupMenu* MsgDispPopupMenu;
    ui::TMenuItem* WhatsThisMenuItem;
    ui::TMenuItem* SeparatorMenuItem;
    ui::TMenuItem* PrintMenuItem;
    ui::TMenuItem* SaveMenuItem;
    ui::TMenuItem* EmailMenuItem;

    // The title of its output data sets.
    static constexpr const char* OutputTitle = "the Message Display Window";

private:
    class TReporterLink;
    class TRunReporter;
    void FocusClose();

    bool KeepOnCloseFlag = false;
    std::shared_ptr<TReporterLink> link_;
};

}  // namespace halvex
