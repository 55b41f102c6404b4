#pragma once
// The stack-request desk's "Messages" window: the server's diagnostics of a
// stack-request action, with View Detail to the request concerned and
// Override to force an action the server refused. Always shown modally; the
// result is OK however it closes, and callers read OverrideChosen.

#include <functional>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TMemo;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

class TConnection;
class TXarDiagRec;

class TASRMessageDisplayForm : public THalvexForm {
public:
    explicit TASRMessageDisplayForm(ui::TComponent* owner);

    void AddMessage(const std::string& text);
    int GetMessageCount() const;
    std::vector<std::string> GetMessages() const;

    bool CanOutput() override { return true; }
    void DoOutput(int command) override;
    void Resize() override;

    void FormShow(ui::TObject* sender);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    void CloseButtonClick(ui::TObject* sender);
    void OverrideButtonClick(ui::TObject* sender);
    void ViewDetailButtonClick(ui::TObject* sender);
    void ASRMessageDisplayPopupMenuPopup(ui::TObject* sender);
    void WhatsThisPopupClick(ui::TObject* sender);
    void PrintMenuItemClick(ui::TObject* sender);
    void SaveMenuItemClick(ui::TObject* sender);
    void EmailMenuItemClick(ui::TObject* sender);

    ui::TMemo* MessageMemo = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TButton* ViewDetailButton = nullptr;
    ui::TButton* OverrideButton = nullptr;
    ui::TPopupMenu* ASRMessageDisplayPopupMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;

    // Set by the caller before showing; OverrideChosen is read after closing.
    int RequestId = -1;
    std::string ItemBarcode;
    bool ShowViewDetail = false;
    bool ShowOverride = false;
    bool OverrideChosen = false;

    static constexpr const char* NoRequestsToView = "No Requests To View";
    static constexpr const char* OutputTitle = "ASR Message Display Window";
    static constexpr int kButtonWidth = 92;
    static constexpr int kButtonHeight = 25;
    static constexpr int kGap = 8;

private:
    ui::TButton* NewButton(const char* name, const char* caption, int help);
    void PlaceButtons();

    std::vector<ui::TButton*> placed_;
};

// What View Detail does: the request search or details window that opens
// from the message window. Until those windows are installed the button is
// not offered.
struct TASRMessageDisplayHooks {
    std::function<void(TASRMessageDisplayForm&)> ViewDetail;
};
TASRMessageDisplayHooks& GetASRMessageDisplayHooks();

// Makes the window on the connection, lists the diagnostics, offers View
// Detail when requestId is not -1, shows it modally and frees it.
ui::TModalResult ShowASRMessages(TConnection* connection, const std::vector<const TXarDiagRec*>& diagnostics,
                                 const std::string& itemBarcode, bool playSound, int requestId);

}  // namespace halvex
