/*
 * Collects text lines in a read-only memo, shows them on demand and hands them to the output
 * service. Callers use either the form itself or the link from GetReporter, which forwards to the
 * form through a raw pointer that the destructor clears. The popup items and DoOutput lead to the
 * same print, save and e-mail handlers. FormClose hides or frees the form, depending on an earlier
 * KeepOnClose.
 */
#include "client/shell/msg_disp_form.h"

#include "client/shell/output_service.h"
#include "platform/ui/form_placement.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

// Outlives the window when a caller keeps the reporter; the window cuts it
// loose when it goes.
class TMsgDispForm::TReporterLink : public IMessageReporter {
public:
    // Keeps a plain pointer and owns nothing: holding the link does not keep the window alive.
    explicit TReporterLink(TMsgDispForm* form) : form_(form) {}
    void Detach() { form_ = nullptr; }
    void AddMessage(const std::string& text) override {
        // After Detach the pointer is null and the call does nothing; the other methods make the
        // same test.
        if (form_) form_->AddMessage(text);
    }
    void AddMessages(const std::vector<std::string>& lines) override {
        if (form_) form_->AddMessages(lines);
    }
    void ClearMessages() override {
        if (form_) form_->ClearMessages();
    }
    void ShowIfNotEmpty() override {
        if (form_) form_->ShowIfNotEmpty();
    }
    void KeepOnClose() override {
        if (form_) form_->KeepOnClose();
    }

private:
    TMsgDispForm* form_;
};

// Each call of the lambda appends, so the items appear in the order of the calls. They get no
// click handlers here; the caller sets them on the returned pointers, as the TMsgDispForm
// constructor does.
TMessagePopupItems AddMessagePopupItems(ui::TComponent* owner, ui::TPopupMenu* menu) {
    auto item = [owner, menu](const char* name, const char* caption) {
        auto* menuItem = new ui::TMenuItem(owner);
        menuItem->SetName(name);
        menuItem->SetCaption(caption);
        menu->GetItems()->Add(menuItem);
        return menuItem;
    };
    TMessagePopupItems items{};
    items.WhatsThis = item("WhatsThisMenuItem", "What's This?");
    items.Separator = item("SeparatorMenuItem", "-");
    items.Print = item("PrintMenuItem", "Print...");
    items.Save = item("SaveMenuItem", "Save...");
    items.Email = item("EmailMenuItem", "Email...");
    return items;
}

TMsgDispForm::TMsgDispForm(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("MsgDispForm");
    SetCaption("Messages");
    SetFormStyle(TFormStyle::fsStayOnTop);
    SetPosition(TPosition::poScreenCenter);
    // Two messages at once (a summary and a printer's refusal) both show.
    AvoidStacking(*this);
    SetMinSize(360, 200);

    MessageMemo = new TMemo(this);
    MessageMemo->SetName("MessageMemo");
    MessageMemo->SetReadOnly(true);
    MessageMemo->SetScrollBars(TScrollStyle::ssVertical);
    // A long line wraps at the window's edge instead of going on out of sight.
    MessageMemo->SetWordWrap(true);

    CloseBtn = new TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetCaption("Close");
    CloseBtn->SetDefault(true);
    CloseBtn->SetModalResult(mrOk);
    CloseBtn->OnClick = [this](TObject* sender) { CloseBtnClick(sender); };

    MsgDispPopupMenu = new TPopupMenu(this);
    MsgDispPopupMenu->SetName("MsgDispPopupMenu");
    const TMessagePopupItems items = AddMessagePopupItems(this, MsgDispPopupMenu);
    WhatsThisMenuItem = items.WhatsThis;
    SeparatorMenuItem = items.Separator;
    PrintMenuItem = items.Print;
    SaveMenuItem = items.Save;
    EmailMenuItem = items.Email;
    WhatsThisMenuItem->OnClick = [this](TObject* sender) { WhatsThisPopupClick(sender); };
    PrintMenuItem->OnClick = [this](TObject* sender) { PrintMenuItemClick(sender); };
    SaveMenuItem->OnClick = [this](TObject* sender) { SaveMenuItemClick(sender); };
    EmailMenuItem->OnClick = [this](TObject* sender) { EmailMenuItemClick(sender); };
    SetPopupMenu(MsgDispPopupMenu);
    // Form and memo share one menu; WhatsThisPopupClick asks it which component it was opened on.
    MessageMemo->SetPopupMenu(MsgDispPopupMenu);

    auto& column = SetColumnLayout();
    column.Add(MessageMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseBtn);

    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    // One link per window: GetReporter hands out this same object, and the form and its callers
    // share ownership of it.
    link_ = std::make_shared<TReporterLink>(this);
}

// Cuts the link before the members go, so a reporter still held by a caller drops its calls
// instead of reaching a destroyed form.
TMsgDispForm::~TMsgDispForm() { link_->Detach(); }

std::shared_ptr<IMessageReporter> TMsgDispForm::GetReporter() { return link_; }

void TMsgDispForm::FocusClose() {
    // Enter then closes the window. Lines are mostly added before the window
    // shows: the button counts as able to take the focus when it is visible
    // and enabled in its window, shown or not.
    if (CloseBtn->GetVisible() && CloseBtn->GetEnabled()) SetActiveControl(CloseBtn);
}

void TMsgDispForm::AddMessage(const std::string& text) {
    MessageMemo->GetLines().Add(text);
    FocusClose();
}

void TMsgDispForm::AddMessages(const std::vector<std::string>& lines) {
    ui::TStrings& memoLines = MessageMemo->GetLines();
    // Groups the additions into one update, so a long list does not redraw the memo line by line.
    memoLines.BeginUpdate();
    for (const std::string& line : lines) memoLines.Add(line);
    memoLines.EndUpdate();
    FocusClose();
}

void TMsgDispForm::ClearMessages() { MessageMemo->GetLines().Clear(); }

void TMsgDispForm::ShowIfNotEmpty() {
    // With no lines nothing happens, so a window already on screen is not hidden either.
    if (GetMessageCount() > 0) Show();
}

void TMsgDispForm::KeepOnClose() {
    // FormClose reads this flag. Nothing here resets it, so the choice holds for the life of the
    // window.
    KeepOnCloseFlag = true;
    SetKeptHidden(true);
}

int TMsgDispForm::GetMessageCount() { return MessageMemo->GetLines().GetCount(); }

void TMsgDispForm::SetMessage(int index, const std::string& text) {
    // With three lines, indexes 0 to 2 are replaced; -1 and 3 are ignored, and no line is added.
    if (index >= 0 && index < GetMessageCount()) MessageMemo->GetLines().Put(index, text);
}

std::vector<std::string> TMsgDispForm::GetMessages() const { return MessageMemo->GetLines().ToVector(); }

void TMsgDispForm::ShowMessageList(const std::vector<std::string>& lines) {
    ui::TStrings& memoLines = MessageMemo->GetLines();
    memoLines.BeginUpdate();
    memoLines.Clear();
    for (const std::string& line : lines) memoLines.Add(line);
    memoLines.EndUpdate();
    SetActiveControl(CloseBtn);
    Show();
}

bool TMsgDispForm::CanOutput() { return GetMessageCount() > 0; }

void TMsgDispForm::DoOutput(int command) {
    switch (command) {
        // The handlers ignore their sender, so the form can pass itself.
        case cmPrint: PrintMenuItemClick(this); break;
        case cmSave: SaveMenuItemClick(this); break;
        case cmEmail: EmailMenuItemClick(this); break;
        default: break;
    }
}

void TMsgDispForm::CloseBtnClick(ui::TObject* /*sender*/) {
    Close();
    SetModalResult(CloseBtn->GetModalResult());
}

void TMsgDispForm::FormClose(ui::TObject* /*sender*/, ui::TCloseAction& action) {
    // Freeing runs the destructor, which detaches the link; after a hide the link still works and
    // later messages reach the same window.
    action = KeepOnCloseFlag ? ui::TCloseAction::caHide : ui::TCloseAction::caFree;
}

void TMsgDispForm::PrintMenuItemClick(ui::TObject* /*sender*/) {
    // Without an output service the command does nothing. The service gets all the lines, whatever
    // is selected in the memo.
    if (auto service = GetOutputService()) service->PrintText(GetMessages(), OutputTitle);
}

void TMsgDispForm::SaveMenuItemClick(ui::TObject* /*sender*/) {
    if (auto service = GetOutputService()) service->SaveText(GetMessages(), OutputTitle);
}

void TMsgDispForm::EmailMenuItemClick(ui::TObject* /*sender*/) {
    if (auto service = GetOutputService()) service->EmailText(GetMessages(), OutputTitle);
}

void TMsgDispForm::WhatsThisPopupClick(ui::TObject* /*sender*/) {
    // The help page of the control the menu was opened on.
    ui::TComponent* component = MsgDispPopupMenu->GetPopupComponent();
    auto* control = dynamic_cast<ui::TControl*>(component);
    // The cast gives null both for no component and for one that is not a control; the form's own
    // context then applies. A control whose context is 0 does not fall back to the form, and no
    // help opens.
    int context = control ? control->GetHelpContext() : GetHelpContext();
    if (context != 0) ui::Application().HelpContext(context);
}

}  // namespace halvex
