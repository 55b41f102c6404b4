/*
 * Shows a list of messages in a modal window whose buttons depend on flags set beforehand.
 * ShowASRMessages makes the form, fills it and sets the flags. FormShow turns those flags into the
 * list placed_, which PlaceButtons lays out from the right edge and Resize lays out again whenever
 * the size changes. The memo's lines are the only store of the messages, and printing, saving and
 * e-mailing read them back from there. FormClose sets the result and clears the flags for the next
 * showing.
 */
#include "client/circ/asr/asr_message_display.h"

#include <algorithm>

#include "client/protocol/diag_rec.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/output_service.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

TASRMessageDisplayForm::TASRMessageDisplayForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRMessageDisplayForm");
    SetCaption("Messages");
    SetPosition(TPosition::poScreenCenter);
    SetBounds(0, 0, 406, 145);
    // The frame's minimum of 388 by 172 less the caption bar.
    SetMinSize(388, 145);

    MessageMemo = new TMemo(this);
    MessageMemo->SetName("MessageMemo");
    MessageMemo->SetParent(this);
    MessageMemo->SetReadOnly(true);
    MessageMemo->SetScrollBars(TScrollStyle::ssVertical);
    // Keeps Tab moving among the buttons only.
    MessageMemo->SetTabStop(false);

    CloseButton = NewButton("CloseButton", "Close", 0);
    CloseButton->SetModalResult(mrOk);
    CloseButton->SetDefault(true);
    // The non-zero help context is what enables What's This on this button; the other two have 0.
    ViewDetailButton = NewButton("ViewDetailButton", "View Detail", 2113);
    ViewDetailButton->SetCancel(true);
    OverrideButton = NewButton("OverrideButton", "Override", 0);
    CloseButton->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };
    ViewDetailButton->OnClick = [this](TObject* sender) { ViewDetailButtonClick(sender); };
    OverrideButton->OnClick = [this](TObject* sender) { OverrideButtonClick(sender); };

    ASRMessageDisplayPopupMenu = new TPopupMenu(this);
    ASRMessageDisplayPopupMenu->SetName("ASRMessageDisplayPopupMenu");
    const TMessagePopupItems items = AddMessagePopupItems(this, ASRMessageDisplayPopupMenu);
    WhatsThisMenuItem = items.WhatsThis;
    PrintMenuItem = items.Print;
    SaveMenuItem = items.Save;
    EmailMenuItem = items.Email;
    WhatsThisMenuItem->OnClick = [this](TObject* sender) { WhatsThisPopupClick(sender); };
    PrintMenuItem->OnClick = [this](TObject* sender) { PrintMenuItemClick(sender); };
    SaveMenuItem->OnClick = [this](TObject* sender) { SaveMenuItemClick(sender); };
    EmailMenuItem->OnClick = [this](TObject* sender) { EmailMenuItemClick(sender); };
    ASRMessageDisplayPopupMenu->OnPopup = [this](TObject* sender) { ASRMessageDisplayPopupMenuPopup(sender); };
    SetPopupMenu(ASRMessageDisplayPopupMenu);
    MessageMemo->SetPopupMenu(ASRMessageDisplayPopupMenu);

    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    // placed_ is still empty here, so this sizes the memo only. The buttons get their places in
    // FormShow.
    Resize();
}

// Buttons start hidden, and FormShow decides which of them appear.
TButton* TASRMessageDisplayForm::NewButton(const char* name, const char* caption, int help)
{
    auto* button = new TButton(this);
    button->SetName(name);
    button->SetParent(this);
    button->SetCaption(caption);
    button->SetHelpContext(help);
    button->SetBounds(0, 0, kButtonWidth, kButtonHeight);
    button->Hide();
    return button;
}

void TASRMessageDisplayForm::AddMessage(const std::string& text) { MessageMemo->GetLines().Add(text); }

int TASRMessageDisplayForm::GetMessageCount() const { return MessageMemo->GetLines().GetCount(); }

std::vector<std::string> TASRMessageDisplayForm::GetMessages() const { return MessageMemo->GetLines().ToVector(); }

void TASRMessageDisplayForm::Resize()
{
    THalvexForm::Resize();
    // Falls back to the outer size while the client area has no size yet.
    const int width = GetClientWidth() > 0 ? GetClientWidth() : GetWidth();
    const int height = GetClientHeight() > 0 ? GetClientHeight() : GetHeight();
    // The form is sized before the memo is made, hence the null test. The memo gets what the
    // button row leaves: a height of 145 gives 145 - 25 - 16 = 104, and a very low window gives 0
    // instead of a negative height.
    if (MessageMemo) MessageMemo->SetBounds(0, 0, width, std::max(0, height - kButtonHeight - 2 * kGap));
    PlaceButtons();
}

void TASRMessageDisplayForm::PlaceButtons()
{
    const int width = GetClientWidth() > 0 ? GetClientWidth() : GetWidth();
    const int height = GetClientHeight() > 0 ? GetClientHeight() : GetHeight();
    // One width for all, wide enough for the widest caption in this font.
    int buttonWidth = kButtonWidth;
    for (TButton* button : placed_) {
        // Back to the standard width first, so that a width set by an earlier pass is not the
        // starting point for measuring.
        button->SetWidth(kButtonWidth);
        buttonWidth = std::max(buttonWidth, TextFitWidth(*button));
    }
    int k = 1;
    // With a width of 406 and buttons of 92, the left edges are 306, 206 and 106, each step being
    // 92 plus the gap of 8. The first entry in placed_ is thus the rightmost.
    for (TButton* button : placed_)
        button->SetBounds(width - k++ * (buttonWidth + kGap), height - kGap - kButtonHeight, buttonWidth,
                          kButtonHeight);
}

void TASRMessageDisplayForm::FormShow(TObject*)
{
    // Starts from nothing visible, since the same form can be shown again with other flags.
    for (TButton* button : {CloseButton, ViewDetailButton, OverrideButton}) button->Hide();
    placed_ = {CloseButton};
    // View Detail is offered only where a window can show the request.
    if (ShowViewDetail && GetASRMessageDisplayHooks().ViewDetail) placed_.push_back(ViewDetailButton);
    if (ShowOverride) placed_.push_back(OverrideButton);
    PlaceButtons();
    // A button can have its place and still stay hidden, so the lines below ask for visibility and
    // do not rely on placed_.
    for (TButton* button : placed_) ShowControlIfPermitted(button);
    // Placed from the right; Tab runs left to right.
    SetTabOrder(std::vector<TControl*>(placed_.rbegin(), placed_.rend()));
    // Escape reaches View Detail only when it is offered.
    ViewDetailButton->SetCancel(ViewDetailButton->GetVisible());
    if (CloseButton->GetVisible()) SetActiveControl(CloseButton);
}

void TASRMessageDisplayForm::FormClose(TObject*, TCloseAction& action)
{
    // Set here so that the result is OK by whichever way the window closes. OverrideChosen is not
    // reset, because the caller reads it afterwards.
    SetModalResult(mrOk);
    ShowViewDetail = false;
    ShowOverride = false;
    // Hiding keeps the form alive for that reading; whoever made it frees it.
    action = TCloseAction::caHide;
}

void TASRMessageDisplayForm::CloseButtonClick(TObject*) { Close(); }

void TASRMessageDisplayForm::OverrideButtonClick(TObject*)
{
    // The choice travels in this flag, as the modal result is the same as for Close.
    OverrideChosen = true;
    Close();
}

void TASRMessageDisplayForm::ViewDetailButtonClick(TObject*)
{
    // The window does not close itself here; the hook receives the form and may close it.
    if (const auto& viewDetail = GetASRMessageDisplayHooks().ViewDetail) viewDetail(*this);
}

void TASRMessageDisplayForm::ASRMessageDisplayPopupMenuPopup(TObject*)
{
    // The cast gives null when the menu was opened on no windowed control, and What's This is then
    // disabled.
    auto* control = dynamic_cast<TWinControl*>(ASRMessageDisplayPopupMenu->GetPopupComponent());
    WhatsThisMenuItem->SetEnabled(control && control->GetHelpContext() != 0);
    // The output entries wait for the program's printer, saver and e-mailer.
    const bool output = GetOutputService() != nullptr;
    for (TMenuItem* entry : {PrintMenuItem, SaveMenuItem, EmailMenuItem}) entry->SetEnabled(output);
}

void TASRMessageDisplayForm::WhatsThisPopupClick(TObject*)
{
    auto* control = dynamic_cast<TControl*>(ASRMessageDisplayPopupMenu->GetPopupComponent());
    if (control && control->GetHelpContext() != 0) Application().HelpContext(control->GetHelpContext());
}

void TASRMessageDisplayForm::DoOutput(int command) { OutputLines(command, GetMessages(), OutputTitle); }

void TASRMessageDisplayForm::PrintMenuItemClick(TObject*) { OutputLines(cmPrint, GetMessages(), OutputTitle); }

void TASRMessageDisplayForm::SaveMenuItemClick(TObject*) { OutputLines(cmSave, GetMessages(), OutputTitle); }

void TASRMessageDisplayForm::EmailMenuItemClick(TObject*) { OutputLines(cmEmail, GetMessages(), OutputTitle); }

// One set of hooks for the whole program, made at the first call. A hook assigned through the
// reference stays until it is replaced, so tests clear it afterwards.
TASRMessageDisplayHooks& GetASRMessageDisplayHooks()
{
    static TASRMessageDisplayHooks hooks;
    return hooks;
}

// ShowOverride keeps its default of false, so this route never offers Override. A caller that
// wants it has to make the form itself.
TModalResult ShowASRMessages(TConnection* connection, const std::vector<const TXarDiagRec*>& diagnostics,
                             const std::string& itemBarcode, bool playSound, int requestId)
{
    auto* form = Create<TASRMessageDisplayForm>(&Application());
    // Frees the form on every way out, including an exception, after the modal result has been
    // taken.
    struct TFree {
        TASRMessageDisplayForm* form;
        ~TFree() { TComponent::Free(form); }
    } freeForm{form};
    if (connection) form->SetConnection(connection);
    form->RequestId = requestId;
    form->ItemBarcode = itemBarcode;
    for (const TXarDiagRec* diagnostic : diagnostics)
        if (diagnostic) form->AddMessage(diagnostic->GetMessage());
    if (playSound) PlayAsteriskSound();
    // Must be set before ShowModal, because FormShow reads it. An id of 5005 offers View Detail if
    // a hook is installed, -1 never does.
    form->ShowViewDetail = requestId != -1;
    return form->ShowModal();
}

}  // namespace halvex
