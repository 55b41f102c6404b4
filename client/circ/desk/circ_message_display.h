#pragma once
// The circulation "Messages" window: the server messages of a desk
// transaction and the answers the operator may give (accept all, accept and
// waive, cancel, pay, pay the session, view the patron or the item, show
// the item's group). Always shown modally; the transaction windows decide
// from the modal result and the answer flags what to send next.
//
// The window lays its buttons out from right to left along the bottom
// edge, by what the opener set; closing resets what a kept instance needs
// reset before its next showing.

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/protocol/circ/circ_response.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TMemo;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

// Keeps a question of the desk from being answered by a scan: while Keep is
// set, what is typed without Alt or Ctrl (a barcode and its Return) answers
// nothing; each barcode so scanned is kept there, for its window to send once
// the question is answered. Space on a button, a click or Esc answers.
class TScanKeeper {
public:
    // The form's key preview and handlers.
    void Attach(ui::TForm& form);
    std::vector<std::string>* Keep = nullptr;

private:
    std::string typed_;
};

// A button whose Return a scan keeper takes while it keeps scans.
class TScanProofButton : public ui::TButton {
public:
    TScanProofButton(ui::TComponent* owner, const TScanKeeper& keeper);
    bool WantsKey(ui::TKey key) const override;

private:
    const TScanKeeper& keeper_;
};

class TCircMessageDisplayForm : public THalvexForm {
public:
    explicit TCircMessageDisplayForm(ui::TComponent* owner);

    void AddMessage(const std::string& text);
    void ClearMessages();
    std::vector<std::string> GetMessages() const;

    bool CanOutput() override { return true; }
    void DoOutput(int command) override;
    void Resize() override;

    void FormShow(ui::TObject* sender);
    void FormClose(ui::TObject* sender, ui::TCloseAction& action);
    void ShowGroupButtonClick(ui::TObject* sender);
    void CircMessageDisplayPopupMenuPopup(ui::TObject* sender);
    void WhatsThisPopupClick(ui::TObject* sender);
    void PrintMenuItemClick(ui::TObject* sender);
    void SaveMenuItemClick(ui::TObject* sender);
    void EmailMenuItemClick(ui::TObject* sender);

    ui::TMemo* MessageMemo = nullptr;
    ui::TEdit* MessageEdit = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TButton* CancelButton = nullptr;
    ui::TButton* AcceptButton = nullptr;
    ui::TButton* AcceptWaiveButton = nullptr;
    ui::TButton* ViewPatronButton = nullptr;
    ui::TButton* ViewItemButton = nullptr;
    ui::TButton* PayButton = nullptr;
    ui::TButton* SessionButton = nullptr;
    ui::TButton* ShowGroupButton = nullptr;
    ui::TPopupMenu* CircMessageDisplayPopupMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;

    // Set by the opener before showing; Pay and Session record the choice
    // after closing, GroupFlag reads false then.
    bool CloseOnly = true;
    bool ShowViewPatron = false;
    bool ShowViewItem = false;
    bool ShowAcceptWaive = false;
    bool PaymentMessages = false;
    bool PayFlag = false;
    bool SessionFlag = false;
    bool GroupFlag = false;
    bool KeepFocusOnEdit = false;
    // A question's scans are kept here (see TScanKeeper); none when null.
    std::vector<std::string>* KeptScans = nullptr;
    bool ViewPatronChosen = false;
    bool ViewItemChosen = false;
    bool AcceptWaiveChosen = false;
    std::string GroupItemBarcode;

    static constexpr const char* OutputTitle = "the Message Display Window";
    // Button geometry and the window's width per shown button.
    static constexpr int kButtonWidth = 92;
    static constexpr int kButtonHeight = 25;
    static constexpr int kGap = 8;
    static constexpr int kWidthPerButton = 100;

    // The 14045 prompt's captions on Accept All and Cancel, help 0.
    void SetGroupCheckOutPrompt();

private:
    ui::TButton* NewButton(const char* name, const char* caption, ui::TModalResult result, int help, bool isDefault,
                           bool isCancel);
    void PlaceButtons();
    void ResetButtonTexts();

    TScanKeeper scanKeeper_;
    std::vector<ui::TButton*> all_;
    std::vector<ui::TButton*> placed_;
    std::vector<bool> cancelDesign_;
};

// Codes the window reacts to.
enum : int {
    kCircMsgAcceptWaive = 14002,
    kCircMsgViewPatron = 14029,
    kCircMsgInformational = 14034,
    kCircMsgGroupCheckOut = 14045,
    kCircMsgFirstNote = 24000,
    kCircMsgPayment1 = 24028,
    kCircMsgPayment2 = 24029,
    kCircMsgShowGroup1 = 24060,
    kCircMsgShowGroup2 = 24061,
};

// The messages a window shows, in order; they stay the caller's.
using TCircMessageRefs = std::vector<const TXarMessageData*>;
TCircMessageRefs MessageRefsOf(const TXarMessageDataList& messages);
TCircMessageRefs MessageRefsOf(const TXarCircResponse& response);

// The modal result; the answer flags discarded.
ui::TModalResult ShowCirculationMessages(TConnection* connection, const TCircMessageRefs& messages, bool playSound,
                                         bool keepFocusOnEdit = false);
// Pay, Session and Group go in as what may be offered and come back as what
// was chosen (Group always false).
ui::TModalResult ShowCirculationMessagesEx(TConnection* connection, const std::string& heading,
                                           const TCircMessageRefs& messages, bool playSound,
                                           bool& viewPatronChosen, bool& viewItemChosen, bool& acceptWaiveChosen,
                                           bool& pay, bool& session, bool& group,
                                           const std::string& groupItemBarcode, bool keepFocusOnEdit = false,
                                           std::vector<std::string>* keptScans = nullptr);

}  // namespace halvex
