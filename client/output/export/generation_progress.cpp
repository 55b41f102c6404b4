#include "client/output/export/generation_progress.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

TGenerationProgressForm::TGenerationProgressForm(TComponent* owner) : TForm(owner)
{
    SetName("GenerationProgress");
    SetCaption(DialogTypeName(TMsgDlgType::mtInformation));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetFormStyle(TFormStyle::fsStayOnTop);

    Message = new TLabel(this);
    Message->SetName("Message");
    Message->SetCaption("Receiving remaining information");
    Message->SetMinSize(260, 0);
    Abort = new TButton(this);
    Abort->SetName("Abort");
    Abort->SetCaption("Abort");
    Abort->OnClick = [this](TObject*) {
        if (OnAbort) OnAbort();
    };

    auto& column = SetColumnLayout();
    column.Add(Message);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(Abort);
    buttons.AddStretch();
    SetActiveControl(Abort);
}

}  // namespace halvex
