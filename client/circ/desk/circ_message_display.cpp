/*
 * Shows circulation messages in a modal window whose buttons follow from the messages' codes, and
 * reports which one was pressed. ShowCirculationMessagesEx makes a form for each call, turns codes
 * and arguments into the form's public fields, runs ShowModal and reads the answers back before
 * the form is freed. FormShow uses those fields to choose, place and focus the buttons, and
 * FormClose settles the modal result and puts the fields back to a plain note. While a question is
 * open and the caller gave a list, TScanKeeper collects scanned text there, so that a scanner's
 * Return cannot answer the question.
 */
#include "client/circ/desk/circ_message_display.h"

#include <algorithm>

#include "client/circ/desk/circ_desk_services.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/output_service.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/utility_routines.h"
#include "utilities/utf8.h"

namespace halvex {

using namespace ui;

namespace {

// Design texts and help contexts, given back on every close: a 14045 prompt
// must not leave "Yes" and "No" on a kept instance.
struct TButtonDesign {
    const char* Caption;
    int Help;
};
constexpr TButtonDesign kAcceptDesign{"Accept All", 2111};
constexpr TButtonDesign kCancelDesign{"Cancel", 2112};

}  // namespace

// Takes over the form's OnKeyDown and OnKeyPress, so the form must not set them for itself
// afterwards. The handlers hold this, so the keeper must live as long as the form can receive
// keys.
void TScanKeeper::Attach(TForm& form)
{
    // Key preview lets the form see each key before the focused control does; without it a focused
    // button or field would get the scan.
    form.SetKeyPreview(true);
    form.OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        // While Keep is null both handlers let every key through, and the window behaves as usual.
        // Return with Ctrl or Alt is passed on too.
        if (!Keep || (shift & (ssCtrl | ssAlt)) || key != vk::Return) return;
        // Return ends one scan: "123" and Return add "123" to the list. A Return with nothing
        // before it adds no entry but is still swallowed below.
        if (!typed_.empty()) Keep->push_back(typed_);
        typed_.clear();
        // A key set to 0 counts as handled and goes no further.
        key = 0;
    };
    form.OnKeyPress = [this](TObject*, char32_t& key) {
        // Blanks, control characters and 127 (delete) go on to the focused control and never
        // become part of a scan.
        if (!Keep || key <= U' ' || key == 127) return;
        AppendUTF8(typed_, key);
        key = 0;
    };
}

// The button keeps a reference and looks at Keep on each key, so it follows the keeper as scanning
// is switched on and off. The keeper must outlive the button.
TScanProofButton::TScanProofButton(TComponent* owner, const TScanKeeper& keeper) : TButton(owner), keeper_(keeper) {}

bool TScanProofButton::WantsKey(TKey key) const
{
    // Taken here, Return presses no button: the keeper sees it.
    return (key == vk::Return && keeper_.Keep) || TButton::WantsKey(key);
}

TCircMessageDisplayForm::TCircMessageDisplayForm(TComponent* owner) : THalvexForm(owner)
{
    scanKeeper_.Attach(*this);
    SetUniqueName("CircMessageDisplayForm");
    SetCaption("Messages");
    SetPosition(TPosition::poScreenCenter);
    SetBounds(0, 0, 406, 145);
    // The frame's minimum of 388 by 172 less the caption bar.
    SetMinSize(388, 145);

    // Behind the memo: it takes the scanner's Enter when the focus must
    // stay off Close.
    MessageEdit = new TEdit(this);
    MessageEdit->SetName("MessageEdit");
    MessageEdit->SetParent(this);
    MessageEdit->SetBounds(8, 8, 40, 21);

    MessageMemo = new TMemo(this);
    MessageMemo->SetName("MessageMemo");
    MessageMemo->SetParent(this);
    MessageMemo->SetReadOnly(true);
    MessageMemo->SetScrollBars(TScrollStyle::ssVertical);
    MessageMemo->SetTabStop(false);

    // A modal result other than mrNone closes the window when the button is pressed. Show Group
    // has mrNone, so the messages stay open while the group is shown.
    CloseButton = NewButton("CloseButton", "Close", mrOk, 2112, true, false);
    CancelButton = NewButton("CancelButton", kCancelDesign.Caption, mrCancel, kCancelDesign.Help, false, true);
    AcceptButton = NewButton("AcceptButton", kAcceptDesign.Caption, mrYes, kAcceptDesign.Help, true, false);
    AcceptWaiveButton = NewButton("AcceptWaiveButton", "Accept All / Waive", mrYes, 2207, false, false);
    ViewPatronButton = NewButton("ViewPatronButton", "View Patron", mrCancel, 2110, false, true);
    ViewItemButton = NewButton("ViewItemButton", "View Item", mrCancel, 2113, false, true);
    PayButton = NewButton("PayButton", "Pay", mrYes, 2382, false, true);
    SessionButton = NewButton("SessionButton", "Session", mrYes, 2380, false, true);
    ShowGroupButton = NewButton("ShowGroupButton", "Show Group", mrNone, 0, false, true);

    // Buttons share modal results: Accept All / Waive, Pay and Session give mrYes like Accept All,
    // and View Patron and View Item give mrCancel like Cancel. The flags set here are what tells
    // them apart.
    AcceptWaiveButton->OnClick = [this](TObject*) { AcceptWaiveChosen = true; };
    ViewPatronButton->OnClick = [this](TObject*) { ViewPatronChosen = true; };
    ViewItemButton->OnClick = [this](TObject*) { ViewItemChosen = true; };
    PayButton->OnClick = [this](TObject*) { PayFlag = true; };
    SessionButton->OnClick = [this](TObject*) { SessionFlag = true; };
    ShowGroupButton->OnClick = [this](TObject* sender) { ShowGroupButtonClick(sender); };

    CircMessageDisplayPopupMenu = new TPopupMenu(this);
    CircMessageDisplayPopupMenu->SetName("CircMessageDisplayPopupMenu");
    const TMessagePopupItems items = AddMessagePopupItems(this, CircMessageDisplayPopupMenu);
    WhatsThisMenuItem = items.WhatsThis;
    PrintMenuItem = items.Print;
    SaveMenuItem = items.Save;
    EmailMenuItem = items.Email;
    WhatsThisMenuItem->OnClick = [this](TObject* sender) { WhatsThisPopupClick(sender); };
    PrintMenuItem->OnClick = [this](TObject* sender) { PrintMenuItemClick(sender); };
    SaveMenuItem->OnClick = [this](TObject* sender) { SaveMenuItemClick(sender); };
    EmailMenuItem->OnClick = [this](TObject* sender) { EmailMenuItemClick(sender); };
    CircMessageDisplayPopupMenu->OnPopup = [this](TObject* sender) { CircMessageDisplayPopupMenuPopup(sender); };
    SetPopupMenu(CircMessageDisplayPopupMenu);
    MessageMemo->SetPopupMenu(CircMessageDisplayPopupMenu);
    for (TButton* button : all_) button->SetPopupMenu(CircMessageDisplayPopupMenu);

    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    // Gives the memo its place before the first showing; the buttons follow in FormShow, once
    // placed_ is filled.
    Resize();
}

TButton* TCircMessageDisplayForm::NewButton(const char* name, const char* caption, TModalResult result, int help,
                                            bool isDefault, bool isCancel)
{
    auto* button = new TScanProofButton(this, scanKeeper_);
    button->SetName(name);
    button->SetParent(this);
    button->SetCaption(caption);
    button->SetModalResult(result);
    button->SetHelpContext(help);
    button->SetDefault(isDefault);
    button->SetCancel(isCancel);
    button->SetBounds(0, 0, kButtonWidth, kButtonHeight);
    button->Hide();
    all_.push_back(button);
    // all_ and cancelDesign_ grow together, so an index means the same button in both; FormShow
    // relies on that. Buttons must therefore be made through this method only.
    cancelDesign_.push_back(isCancel);
    return button;
}

void TCircMessageDisplayForm::AddMessage(const std::string& text) { MessageMemo->GetLines().Add(text); }

void TCircMessageDisplayForm::ClearMessages() { MessageMemo->GetLines().Clear(); }

std::vector<std::string> TCircMessageDisplayForm::GetMessages() const { return MessageMemo->GetLines().ToVector(); }

void TCircMessageDisplayForm::SetGroupCheckOutPrompt()
{
    AcceptButton->SetCaption(GetNewMessage("GroupCheckoutPromptYes"));
    CancelButton->SetCaption(GetNewMessage("GroupCheckoutPromptNo"));
    // With help context 0 the What's This item is disabled for these two buttons while they carry
    // the question's texts.
    AcceptButton->SetHelpContext(0);
    CancelButton->SetHelpContext(0);
}

void TCircMessageDisplayForm::ResetButtonTexts()
{
    AcceptButton->SetCaption(kAcceptDesign.Caption);
    AcceptButton->SetHelpContext(kAcceptDesign.Help);
    CancelButton->SetCaption(kCancelDesign.Caption);
    CancelButton->SetHelpContext(kCancelDesign.Help);
}

void TCircMessageDisplayForm::Resize()
{
    THalvexForm::Resize();
    // Until the window has a client area its size reads 0, and the outer size stands in.
    const int width = GetClientWidth() > 0 ? GetClientWidth() : GetWidth();
    const int height = GetClientHeight() > 0 ? GetClientHeight() : GetHeight();
    // The constructor sizes the form before the memo exists, hence the null check. placed_ is
    // still empty at that point, so PlaceButtons then moves nothing.
    if (MessageMemo) MessageMemo->SetBounds(0, 0, width, std::max(0, height - kButtonHeight - 2 * kGap));
    PlaceButtons();
}

void TCircMessageDisplayForm::PlaceButtons()
{
    const int width = GetClientWidth() > 0 ? GetClientWidth() : GetWidth();
    const int height = GetClientHeight() > 0 ? GetClientHeight() : GetHeight();
    // The first collected is the rightmost; a caption wider than the button
    // in this font widens it, and the buttons on its left move over.
    int right = width;
    for (TButton* button : placed_) {
        button->SetWidth(kButtonWidth);
        const int buttonWidth = std::max(kButtonWidth, TextFitWidth(*button));
        // right ends up as the button's left edge, which leaves kGap between neighbours and
        // between the first button and the window's edge.
        right -= buttonWidth + kGap;
        button->SetBounds(right, height - kButtonHeight - kGap, buttonWidth, kButtonHeight);
    }
}

// Works in a fixed order: choose the buttons, clear the flags that chose them, size and place,
// show, and only then set defaults and focus, which depend on what became visible.
void TCircMessageDisplayForm::FormShow(TObject*)
{
    for (TButton* button : all_) button->Hide();
    placed_.clear();
    if (CloseOnly) {
        placed_.push_back(CloseButton);
    } else {
        // Cancel goes in first and so lands at the far right, with Accept All on its left.
        placed_.push_back(CancelButton);
        placed_.push_back(AcceptButton);
    }
    if (ShowAcceptWaive) placed_.push_back(AcceptWaiveButton);
    if (ShowViewPatron) placed_.push_back(ViewPatronButton);
    if (ShowViewItem) placed_.push_back(ViewItemButton);
    // Pay and Session appear only as a pair, and only when a payment message is present and the
    // caller passed both flags as true.
    if (PaymentMessages && PayFlag && SessionFlag) {
        placed_.push_back(PayButton);
        placed_.push_back(SessionButton);
    }
    if (GroupFlag) placed_.push_back(ShowGroupButton);
    // Only a question keeps scans: a note's Close lets nothing through.
    scanKeeper_.Keep = CloseOnly ? nullptr : KeptScans;
    // From here on Pay and Session record the choice.
    PayFlag = false;
    // Left as passed in, the flags would report Pay and Session as chosen even after Cancel.
    SessionFlag = false;
    GroupFlag = false;

    SetWidth(std::max(388, kWidthPerButton * static_cast<int>(placed_.size())));
    // Called even though a new width may already have placed the buttons: when the width stays the
    // same, no resize need follow, yet placed_ has changed.
    PlaceButtons();
    // This call may leave a placed button hidden, so the code below asks GetVisible() and does not
    // trust placed_.
    for (TButton* button : placed_) ShowControlIfPermitted(button);
    // Placed from the right; Tab runs left to right.
    SetTabOrder(std::vector<TControl*>(placed_.rbegin(), placed_.rend()));
    // Enter and Esc go to the buttons that are shown.
    for (std::size_t i = 0; i < all_.size(); ++i) all_[i]->SetCancel(cancelDesign_[i] && all_[i]->GetVisible());
    CloseButton->SetDefault(CloseButton->GetVisible());
    AcceptButton->SetDefault(AcceptButton->GetVisible());
    // No default either: a scan's Return in any field presses nothing.
    if (scanKeeper_.Keep) AcceptButton->SetDefault(false);

    if (CloseButton->GetVisible()) {
        // Both the caller's flag and the setting are needed. The focus then rests on the field
        // behind the memo and Close is no default, so the Return of a scan does not close the note
        // unread.
        if (KeepFocusOnEdit && TRemoveFocusForCkInCkOut::IsSet()) {
            SetActiveControl(MessageEdit);
            CloseButton->SetDefault(false);
        } else {
            SetActiveControl(CloseButton);
        }
    } else if (AcceptButton->GetVisible()) {
        // Accept All gets the focus even while scans are kept: WantsKey then claims Return, and
        // the keeper takes it before the button can be pressed.
        SetActiveControl(AcceptButton);
    }
}

void TCircMessageDisplayForm::FormClose(TObject*, TCloseAction& action)
{
    // The frame of an informational window reports Close, of any other Cancel.
    if (CloseOnly)
        SetModalResult(CloseButton->GetModalResult());
    else if (GetModalResult() == mrNone)
        SetModalResult(mrCancel);
    // Reset only after the result is settled, as that step still reads CloseOnly.
    // ViewPatronChosen, PayFlag and the other answers are left alone, because the caller reads
    // them after ShowModal returns.
    CloseOnly = true;
    // The list belongs to the caller, so no pointer to it may remain once the window is closed.
    KeptScans = scanKeeper_.Keep = nullptr;
    ShowViewPatron = false;
    ShowViewItem = false;
    ShowAcceptWaive = false;
    PaymentMessages = false;
    ResetButtonTexts();
    // Hiding instead of freeing keeps the form alive for the caller, who still has to read the
    // answers.
    action = TCloseAction::caHide;
}

void TCircMessageDisplayForm::ShowGroupButtonClick(TObject*)
{
    // Without a barcode, or when there is no manager, the click does nothing and the window stays
    // as it is.
    if (GroupItemBarcode.empty()) return;
    if (auto manager = GetShowGroupManager()) manager->ShowItemGroup(GroupItemBarcode);
}

void TCircMessageDisplayForm::CircMessageDisplayPopupMenuPopup(TObject*)
{
    auto* control = dynamic_cast<TWinControl*>(CircMessageDisplayPopupMenu->GetPopupComponent());
    // Disabled when the menu was opened on no window control, or on one without a help context.
    WhatsThisMenuItem->SetEnabled(control && control->GetHelpContext() != 0);
}

void TCircMessageDisplayForm::WhatsThisPopupClick(TObject*)
{
    auto* control = dynamic_cast<TControl*>(CircMessageDisplayPopupMenu->GetPopupComponent());
    if (control && control->GetHelpContext() != 0) Application().HelpContext(control->GetHelpContext());
}

void TCircMessageDisplayForm::DoOutput(int command) { OutputLines(command, GetMessages(), OutputTitle); }

// GetMessages returns the memo's lines, so a heading is put out together with the messages.
void TCircMessageDisplayForm::PrintMenuItemClick(TObject*) { OutputLines(cmPrint, GetMessages(), OutputTitle); }

void TCircMessageDisplayForm::SaveMenuItemClick(TObject*) { OutputLines(cmSave, GetMessages(), OutputTitle); }

void TCircMessageDisplayForm::EmailMenuItemClick(TObject*) { OutputLines(cmEmail, GetMessages(), OutputTitle); }

// The result holds borrowed pointers, so messages must outlive it. Null entries are carried over,
// and ShowCirculationMessagesEx skips them.
TCircMessageRefs MessageRefsOf(const TXarMessageDataList& messages)
{
    TCircMessageRefs refs;
    for (const auto& message : messages) refs.push_back(message.get());
    return refs;
}

// The pointers belong to the response, which must outlive the list.
TCircMessageRefs MessageRefsOf(const TXarCircResponse& response)
{
    TCircMessageRefs refs;
    for (int i = 0; i < response.GetCount(2); ++i) refs.push_back(response.GetMessage(i));
    return refs;
}

TModalResult ShowCirculationMessages(TConnection* connection, const TCircMessageRefs& messages, bool playSound,
                                     bool keepFocusOnEdit)
{
    // All flags start false, so Pay and Session cannot appear here. The answers are dropped and
    // only the modal result is returned: a caller who must know whether View Patron or Accept All
    // / Waive was pressed needs ShowCirculationMessagesEx.
    bool viewPatron = false, viewItem = false, acceptWaive = false, pay = false, session = false, group = false;
    return ShowCirculationMessagesEx(connection, std::string(), messages, playSound, viewPatron, viewItem, acceptWaive,
                                     pay, session, group, std::string(), keepFocusOnEdit);
}

// pay, session and group go both ways: on entry they ask for their buttons, on return they hold
// the form's flags. The three Chosen arguments are only written. keptScans may be null, which
// keeps no scans; otherwise the list must live until the call returns, and scans are added after
// what it already holds.
TModalResult ShowCirculationMessagesEx(TConnection* connection, const std::string& heading,
                                       const TCircMessageRefs& messages, bool playSound, bool& viewPatronChosen,
                                       bool& viewItemChosen, bool& acceptWaiveChosen, bool& pay, bool& session,
                                       bool& group, const std::string& groupItemBarcode, bool keepFocusOnEdit,
                                       std::vector<std::string>* keptScans)
{
    auto* form = Create<TCircMessageDisplayForm>(&Application());
    // Frees the form on every way out, also when ShowModal or a step before it throws.
    struct TFree {
        TCircMessageDisplayForm* form;
        ~TFree() { TComponent::Free(form); }
    } freeForm{form};
    if (connection) form->SetConnection(connection);
    form->PaymentMessages = false;
    form->GroupItemBarcode = groupItemBarcode;

    bool informational = true, viewPatron = false, acceptWaive = false;
    for (const auto& message : messages) {
        if (!message) continue;
        const int code = message->GetCode();
        // One message is enough to turn the window into a question: a code below kCircMsgFirstNote
        // other than kCircMsgInformational. An empty list, or one of notes alone, stays
        // informational and gets Close instead of Cancel and Accept All.
        if (code < kCircMsgFirstNote && code != kCircMsgInformational) informational = false;
        if (code == kCircMsgViewPatron)
            viewPatron = true;
        else if (code == kCircMsgAcceptWaive)
            acceptWaive = true;
        if (code == kCircMsgPayment1 || code == kCircMsgPayment2) form->PaymentMessages = true;
        // Codes can only switch group on, so a true passed in by the caller survives this loop.
        if (code == kCircMsgGroupCheckOut) {
            group = true;
            form->SetGroupCheckOutPrompt();
        }
        if (code == kCircMsgShowGroup1 || code == kCircMsgShowGroup2) group = true;
    }

    form->ClearMessages();
    if (!heading.empty()) form->AddMessage(heading);
    for (const auto& message : messages)
        if (message) form->AddMessage(message->GetMessage());
    if (playSound) PlayAsteriskSound();

    // These fields must be set before ShowModal, because FormShow reads them while the window
    // opens.
    form->ShowViewPatron = viewPatron;
    form->ViewPatronChosen = false;
    form->ShowAcceptWaive = acceptWaive;
    form->PayFlag = pay;
    form->SessionFlag = session;
    form->GroupFlag = group;
    form->CloseOnly = informational;
    form->KeepFocusOnEdit = keepFocusOnEdit;
    form->KeptScans = keptScans;

    const TModalResult result = form->ShowModal();
    // The answers have to be copied out here, as the guard above frees the form on return.
    viewPatronChosen = form->ViewPatronChosen;
    viewItemChosen = form->ViewItemChosen;
    acceptWaiveChosen = form->AcceptWaiveChosen;
    pay = form->PayFlag;
    session = form->SessionFlag;
    group = form->GroupFlag;
    return result;
}

}  // namespace halvex
