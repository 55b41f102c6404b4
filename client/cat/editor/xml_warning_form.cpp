/*
 * Builds a modal warning window in code and turns its result into a bool. Ask covers the whole
 * life of the window: it creates it, shows it and lets it go on return, whatever the stored
 * setting says. The constructor makes the controls first and then hands the finished pointers to
 * the layout. The check box works apart from the answer, as its state is stored on the click and
 * not when the window closes.
 */
#include "client/cat/editor/xml_warning_form.h"

#include "platform/ui/std_ctrls.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

TMARCEditWithXMLWarningForm::TMARCEditWithXMLWarningForm(ui::TComponent* owner) : ui::TForm(owner)
{
    using namespace ui;
    SetName("MARCEditWithXMLWarningForm");
    SetCaption("Warning");
    SetPosition(TPosition::poScreenCenter);

    WarningMemo = new TMemo(this);
    WarningMemo->SetName("WarningMemo");
    WarningMemo->SetReadOnly(true);
    WarningMemo->SetTabStop(false);
    WarningMemo->SetMinSize(460, 150);
    for (const char* line : {"Warning! ", "", "Changes made to this MARC record will not be applied to the XML ",
                             "encoded version of this record.  However, deleting the MARC record will ",
                             "remove the associated XML version.", "", "Do you wish to continue?"})
        WarningMemo->GetLines().Add(line);

    DontShowCheckBox = new TCheckBox(this);
    DontShowCheckBox->SetName("DontShowCheckBox");
    DontShowCheckBox->SetCaption("Don't show this message again");
    // The lambda holds this, so the handler must not run after the form is gone.
    DontShowCheckBox->OnClick = [this](TObject*) {
        TCatalogingRegistryInterface().SetSkipMARCEditWithXMLWarning(DontShowCheckBox->GetChecked());
    };

    YesButton = new TButton(this);
    YesButton->SetName("YesButton");
    YesButton->SetCaption("&Yes");
    YesButton->SetModalResult(mrYes);
    NoButton = new TButton(this);
    NoButton->SetName("NoButton");
    NoButton->SetCaption("&No");
    NoButton->SetModalResult(mrNo);
    NoButton->SetCancel(true);

    auto& column = SetColumnLayout();
    column.Add(WarningMemo, 1);
    auto& row = column.AddRow();
    row.Add(DontShowCheckBox);
    row.AddStretch();
    row.Add(YesButton);
    row.Add(NoButton);
    SetActiveControl(NoButton);
}

TMARCEditWithXMLWarningForm::~TMARCEditWithXMLWarningForm() = default;

bool TMARCEditWithXMLWarningForm::Ask()
{
    ui::TOwnedPtr<TMARCEditWithXMLWarningForm> form(
        ui::Create<TMARCEditWithXMLWarningForm>(ui::Application().GetMainForm()));
    // A result other than mrYes counts as No, so closing the window some other way also gives
    // false.
    return form->ShowModal() == ui::mrYes;
}

}  // namespace halvex
