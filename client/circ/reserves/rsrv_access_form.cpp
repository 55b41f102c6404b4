/*
 * Asks for a number, what kind of number it is and whether current or archived lists are wanted,
 * then passes the answer to ShowReserves and closes. The ticked kind drives two things that have
 * to agree: the label beside the edit and the use attribute sent with the search. A file-level
 * pointer, set in the constructor and cleared in the destructor, keeps it to one window, which
 * ShowReservesAccess creates or brings back. The connection is given after construction and is
 * first used when OK is pressed.
 */
#include "client/circ/reserves/rsrv_access_form.h"

#include <map>

#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/reserves/reserves_form.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"

namespace halvex {

using namespace ui;

namespace {

TCircRsrvAccessForm* gReservesAccess = nullptr;

// Label texts by key, handed to RequestWindowText together with the form's class name. A key used
// in RadioClick needs an entry here.
const std::map<std::string, std::string>& AccessTexts()
{
    static const std::map<std::string, std::string> texts{
        {"CourseNumber", "Course Number:"}, {"ItemBarcode", "Item Barcode:"}, {"InstructorBarcode", "Instructor Barcode:"}};
    return texts;
}

std::string AccessText(const std::string& key) { return RequestWindowText("TCircRsrvAccessForm", key, AccessTexts()); }

}  // namespace

TCircRsrvAccessForm::TCircRsrvAccessForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircRsrvAccessForm");
    SetCaption("Reserves Access");
    SetPosition(TPosition::poScreenCenter);
    SetBorderStyle(TFormBorderStyle::bsSingle);

    NumberGroup = NewRequestControl<TGroupBox>(this, "NumberGroup", "");
    NumberLabel = NewRequestControl<TLabel>(this, "NumberLabel", "Course Number:");
    NumberEdit = new TEdit(this);
    NumberEdit->SetName("NumberEdit");
    NumberEdit->SetHelpContext(432);
    NumberLabel->SetFocusControl(NumberEdit);
    SelectGroup = NewRequestControl<TGroupBox>(this, "SelectGroup", "Select");
    SelectGroup->SetHelpContext(431);
    CurrentRadio = NewRequestControl<TRadioButton>(this, "CurrentRadio", "C&urrent");
    ArchivedRadio = NewRequestControl<TRadioButton>(this, "ArchivedRadio", "&Archived");
    SearchGroup = NewRequestControl<TGroupBox>(this, "SearchGroup", "Access by");
    SearchGroup->SetHelpContext(430);
    ItemRadio = NewRequestControl<TRadioButton>(this, "ItemRadio", "&Item Barcode");
    InstructorRadio = NewRequestControl<TRadioButton>(this, "InstructorRadio", "I&nstructor Barcode");
    CourseRadio = NewRequestControl<TRadioButton>(this, "CourseRadio", "&Course Number");
    OKBtn = NewRequestControl<TButton>(this, "OKBtn", "OK");
    OKBtn->SetHelpContext(545);
    OKBtn->SetDefault(true);
    // Disabled until the edit has text; the OnChange handler below switches it both ways.
    OKBtn->SetEnabled(false);
    CancelBtn = NewRequestControl<TButton>(this, "CancelBtn", "Cancel");
    CancelBtn->SetHelpContext(546);
    CancelBtn->SetCancel(true);

    auto* popup = new TPopupMenu(this);
    popup->SetName("RsrvAccPopup");
    AddWhatsThisItem(*popup, this, "WhatsThisMenu");
    SetPopupMenu(popup);

    // Only these three change the label. Current and Archived need no handler because OK reads
    // them when it is pressed.
    for (TRadioButton* radio : {ItemRadio, InstructorRadio, CourseRadio})
        radio->OnClick = [this](TObject*) { RadioClick(); };
    NumberEdit->OnChange = [this](TObject*) { OKBtn->SetEnabled(!NumberEdit->GetText().empty()); };
    OKBtn->OnClick = [this](TObject* s) { OKBtnClick(s); };
    CancelBtn->OnClick = [this](TObject*) { Close(); };

    {
        auto& number = NumberGroup->SetRowLayout();
        number.Add(NumberLabel);
        number.Add(NumberEdit, 1);
    }
    {
        auto& select = SelectGroup->SetColumnLayout();
        select.Add(CurrentRadio);
        select.Add(ArchivedRadio);
    }
    {
        auto& search = SearchGroup->SetColumnLayout();
        search.Add(ItemRadio);
        search.Add(InstructorRadio);
        search.Add(CourseRadio);
    }
    auto& layout = SetColumnLayout();
    layout.Add(NumberGroup);
    auto& middle = layout.AddRow();
    middle.Add(SelectGroup, 1);
    middle.Add(SearchGroup, 1);
    auto& buttons = layout.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    OnShow = [this](TObject*) { FormShow(); };
    // Closing frees the window, so a pointer to it must not be kept past Close; use
    // CurrentReservesAccessForm instead.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    gReservesAccess = this;
}

TCircRsrvAccessForm::~TCircRsrvAccessForm()
{
    // The test keeps a window that is going away from clearing the pointer to a newer one.
    if (gReservesAccess == this) gReservesAccess = nullptr;
}

void TCircRsrvAccessForm::FormShow()
{
    NumberEdit->SetText("");
    CourseRadio->SetChecked(true);
    CurrentRadio->SetChecked(true);
    // Called directly so that the label is right even when setting an already ticked radio raises
    // no click.
    RadioClick();
    SetActiveControl(NumberEdit);
    if (NumberEdit->CanFocus()) NumberEdit->SetFocus();
}

void TCircRsrvAccessForm::RadioClick()
{
    // Item barcode is the fallback when neither of the other two is ticked. UseAttribute tests in
    // the same order, so label and attribute cannot disagree.
    NumberLabel->SetCaption(CourseRadio->GetChecked()       ? AccessText("CourseNumber")
                            : InstructorRadio->GetChecked() ? AccessText("InstructorBarcode")
                                                            : AccessText("ItemBarcode"));
}

int TCircRsrvAccessForm::UseAttribute() const
{
    return CourseRadio->GetChecked() ? 210 : InstructorRadio->GetChecked() ? 126 : 127;
}

void TCircRsrvAccessForm::OKBtnClick(TObject*)
{
    // The disabled button does not cover a direct call of this handler, so an empty number is
    // stopped here too.
    if (NumberEdit->GetText().empty()) return;
    // Disabled while the lists are fetched, so that a second Enter or click cannot start the same
    // search again.
    SetEnabled(false);
    const std::string term = NumberEdit->GetText();
    ShowReserves(Connection, UseAttribute(), term, ArchivedRadio->GetChecked());
    SetEnabled(true);
    Close();
}

TCircRsrvAccessForm* CurrentReservesAccessForm() { return gReservesAccess; }

// An open window is reused and keeps the connection it was made with; the argument counts only for
// a new one. The caller does not own the result.
TCircRsrvAccessForm* ShowReservesAccess(TConnection* connection)
{
    TCircRsrvAccessForm* form = gReservesAccess;
    if (!form) {
        TForm* main = Application().GetMainForm();
        // The cast gives both branches of the conditional one pointer type. Without a main form
        // the application becomes the owner.
        form = Create<TCircRsrvAccessForm>(main ? static_cast<TComponent*>(main) : &Application());
        form->SetConnection(connection);
    }
    form->Show();
    form->BringToFront();
    return form;
}

}  // namespace halvex
