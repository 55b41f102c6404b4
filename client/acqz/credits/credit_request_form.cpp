#include "client/acqz/credits/credit_request_form.h"

#include <initializer_list>

#include "client/acqz/credits/credit_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kCreditRequestUnit = "TCreditRequestForm";

std::string CreditRequestText(const char* key, const char* english)
{
    const std::string text = GetUnitMessage(kCreditRequestUnit, key);
    if (text.empty() || text == key || text == GetUnitMessageKey(kCreditRequestUnit, key)) return english;
    return text;
}

}  // namespace

TCreditRequestForm::TCreditRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CreditRequestForm");
    SetCaption("Credit Request");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    TypeGroup = new TRadioGroup(this);
    TypeGroup->SetName("TypeGroup");
    TypeGroup->SetCaption("Credit Type:");
    for (const char* item : {"Internal", "Specific", "Prepaid", "Internal Order"}) TypeGroup->GetItems().Add(item);
    TypeGroup->SetItemIndex(0);
    NumberLabel = new TLabel(this);
    NumberLabel->SetName("NumberLabel");
    NumberLabel->SetCaption("Credit Number:");
    CreditIDEdit = new TEdit(this);
    CreditIDEdit->SetName("CreditIDEdit");
    CreditIDEdit->SetMaxLength(30);
    NumberLabel->SetFocusControl(CreditIDEdit);
    RequestBtn = new TButton(this);
    RequestBtn->SetName("RequestBtn");
    RequestBtn->SetCaption("Request");
    RequestBtn->SetDefault(true);
    RequestBtn->OnClick = [this](TObject*) { RequestBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(); };

    // Tab or Shift+Tab into the types lands on the chosen one, so that the
    // arrows go on from it (moving among the types leaves the focus be).
    for (TControl* outside : std::initializer_list<TControl*>{CreditIDEdit, RequestBtn, CancelBtn})
        outside->OnExit = [this](TObject*) { enteringTypes_ = true; };
    for (int i = 0; i < TypeGroup->GetItems().GetCount(); ++i)
        if (TControl* button = TypeGroup->GetButton(i))
            button->OnEnter = [this, i](TObject*) {
                const bool entering = enteringTypes_;
                enteringTypes_ = false;
                const int chosen = TypeGroup->GetItemIndex();
                if (entering && chosen >= 0 && chosen != i)
                    if (TControl* checked = TypeGroup->GetButton(chosen)) checked->SetFocus();
            };

    // Hidden, the type group takes no room: the rows below move up.
    auto& column = SetColumnLayout();
    column.Add(TypeGroup);
    auto& number = column.AddRow();
    number.Add(NumberLabel);
    number.Add(CreditIDEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestBtn);
    buttons.Add(CancelBtn);
    SetMinSize(320, 60);
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TCreditRequestForm::~TCreditRequestForm() = default;

void TCreditRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TCreditRequestForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        if (request.Mode < wmAdd || request.Mode > wmDelete) return nullptr;
        return OpenRequest(request.Connection, request.Mode);
    });
}

TCreditRequestForm* TCreditRequestForm::OpenRequest(TConnection* connection, int mode)
{
    // Made, a window takes the current connection; an opener may name another.
    auto* form = Create<TCreditRequestForm>(&Application());
    if (connection) form->SetConnection(connection);
    form->SetMode(mode);
    return form;
}

void TCreditRequestForm::SetMode(int mode)
{
    Mode = mode;
    static const char* const keys[] = {"AddCreditRequest", "ViewCreditRequest", "UpdateCreditRequest",
                                       "DeleteCreditRequest"};
    static const char* const captions[] = {"Add Credit Request", "View Credit Request", "Update Credit Request",
                                           "Delete Credit Request"};
    if (mode >= 0 && mode <= 3) {
        const std::string translated = GetText("", keys[mode], "Caption");
        SetCaption(translated.empty() ? captions[mode] : translated);
        UpdateCaption();
    }
    if (mode == 0) {
        TypeGroup->SetVisible(true);
        TypeGroup->SetEnabled(true);
        TypeGroup->SetItemIndex(0);
    } else {
        TypeGroup->SetVisible(false);
    }
    Show();
    CreditIDEdit->SetFocus();
}

void TCreditRequestForm::RequestBtnClick()
{
    if (Mode == 0 && TypeGroup->GetItemIndex() < 0) {
        MessageDlg(CreditRequestText("InvalidCreditType", "Invalid credit type was entered."),
                   TMsgDlgType::mtInformation, mbOK);
        TypeGroup->SetFocus();
        return;
    }
    // Blanks count as a number; only an empty edit is refused.
    const std::string number = CreditIDEdit->GetText();
    if (number.empty()) {
        MessageDlg(CreditRequestText("InvalidCreditID", "A credit ID must be entered."), TMsgDlgType::mtInformation,
                   mbOK);
        CreditIDEdit->SetFocus();
        return;
    }
    TAcqzCreditForm* credit = TAcqzCreditForm::FindOrCreate(GetConnection());
    const int type = Mode == 0 ? TypeGroup->GetItemIndex() : -1;
    const int mode = Mode;
    Close();
    credit->OpenCredit(number, mode, type);
}

}  // namespace halvex
