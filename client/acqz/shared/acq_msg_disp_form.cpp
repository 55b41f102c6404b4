/*
 * Adds a Yes button to the shell's message window and can turn its Close button into a No. The
 * constructor builds both forms and hides Yes in the plain one. The output commands depend on the
 * output service, which is looked up afresh whenever the pop-up menu opens or CanOutput is asked,
 * not remembered.
 */
#include "client/acqz/shared/acq_msg_disp_form.h"

#include "client/shell/output_service.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

TAcqMsgDispForm::TAcqMsgDispForm(ui::TComponent* owner, bool withYesNo) : TMsgDispForm(owner)
{
    using namespace ui;
    SetUniqueName("AcqMsgDispForm");
    SetMinSize(366, 200);
    TFont font = GetFont();
    font.Name = "Arial";
    SetFont(font);

    YesBtn = new TButton(this);
    YesBtn->SetName("YesBtn");
    YesBtn->SetCaption("Yes");
    YesBtn->SetModalResult(mrYes);
    YesBtn->SetPopupMenu(MsgDispPopupMenu);
    YesBtn->OnClick = [this](TObject* sender) { YesBtnClick(sender); };
    CloseBtn->SetPopupMenu(MsgDispPopupMenu);
    NoCaption = new TMessageString(this, "NoCaption", "No");

    // The service may be installed or removed while the window exists, so the items are refreshed
    // at each opening; the direct call below sets their first state.
    MsgDispPopupMenu->OnPopup = [this](TObject*) { UpdateOutputItems(); };
    UpdateOutputItems();

    // Yes stands left of Close; from Close, Tab reaches Yes.
    auto& column = SetColumnLayout();
    column.Add(MessageMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(YesBtn);
    buttons.Add(CloseBtn);
    SetTabOrder({MessageMemo, CloseBtn, YesBtn});

    if (withYesNo) {
        // The caption is looked up under the component's name, so the message texts decide it.
        CloseBtn->SetCaption(GetComponentMessage(this, NoCaption->GetName()));
        CloseBtn->SetModalResult(mrCancel);
    } else {
        YesBtn->Hide();
    }
}

void TAcqMsgDispForm::UpdateOutputItems()
{
    const bool available = GetOutputService() != nullptr;
    PrintMenuItem->SetEnabled(available);
    SaveMenuItem->SetEnabled(available);
    EmailMenuItem->SetEnabled(available);
}

bool TAcqMsgDispForm::CanOutput() { return TMsgDispForm::CanOutput() && GetOutputService() != nullptr; }

void TAcqMsgDispForm::YesBtnClick(ui::TObject* /*sender*/)
{
    Close();
    // Set after Close, so that mrYes is what stands at the end, whatever result Close leaves.
    SetModalResult(ui::mrYes);
}

}  // namespace halvex
