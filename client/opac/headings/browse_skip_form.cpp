/*
 * Two modal dialogs are built here in code: their controls, layout and handlers are set up in the
 * constructors. The skip form keeps its answer in its radio buttons and edit field, and the const
 * getters work it out from them on demand, so the form must still exist when they are called. Its
 * click handlers only keep the number field in step with the chosen radio button. The notes form
 * is driven by one static call that creates it, fills the memo, waits for it to close and frees
 * it.
 */
#include "client/opac/headings/browse_skip_form.h"

#include "client/shell/module_actions.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

std::string Trimmed(const std::string& text)
{
    // Text of whitespace only has no first character to keep, so it is answered early; past that
    // check the backward search must find one too. For "\t 12 " the first kept index is 2 and the
    // last 3, so the length is 3 - 2 + 1 = 2.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsBlank(const std::string& text) { return Trimmed(text).empty(); }

}  // namespace

TOPACScanSkipForm::TOPACScanSkipForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("OPACScanSkipForm");
    SetCaption("Skip");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    const auto radio = [this](const char* name, const char* caption) {
        auto* button = new TRadioButton(this);
        button->SetName(name);
        button->SetCaption(caption);
        return button;
    };
    TopRadio = radio("TopRadio", "Top of List");
    BottomRadio = radio("BottomRadio", "Bottom of List");
    ForwardRadio = radio("ForwardRadio", "Forward:");
    BackwardRadio = radio("BackwardRadio", "Backward:");
    SkipEdit = new TEdit(this);
    SkipEdit->SetName("SkipEdit");
    // GetSkipCount relies on this limit to keep its sum within an int, so raise the two together.
    SkipEdit->SetMaxLength(4);
    SkipEdit->SetTabStop(false);
    LinesLabel = new TLabel(this);
    LinesLabel->SetName("LinesLabel");
    LinesLabel->SetCaption("Lines");
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    WhatsThisPopup = new TPopupMenu(this);
    WhatsThisPopup->SetName("WhatsThisPopup");
    auto* whatsThis = new TMenuItem(this);
    whatsThis->SetName("WhatsThisItem");
    whatsThis->SetCaption("What's This?");
    whatsThis->OnClick = [this](TObject* sender) { WhatsThisMenuClick(sender); };
    WhatsThisPopup->GetItems()->Add(whatsThis);
    // One menu serves these controls, and WhatsThisMenuClick asks it which of them was clicked.
    for (TControl* control : std::initializer_list<TControl*>{TopRadio, BottomRadio, ForwardRadio, BackwardRadio,
                                                              SkipEdit, OKBtn, CancelBtn})
        control->SetPopupMenu(WhatsThisPopup);

    auto& grid = SetGridLayout();
    grid.Add(TopRadio, 0, 0, 1, 3);
    grid.Add(BottomRadio, 1, 0, 1, 3);
    grid.Add(ForwardRadio, 2, 0);
    grid.Add(BackwardRadio, 3, 0);
    // The field spans the Forward and Backward rows because one number serves both directions.
    grid.Add(SkipEdit, 2, 1, 2, 1);
    grid.Add(LinesLabel, 2, 2, 2, 1);
    auto& buttons = grid.AddRow(4, 0, 1, 3);
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    ForwardRadio->SetChecked(true);
    TopRadio->OnClick = [this](TObject* sender) { TopRadioClick(sender); };
    BottomRadio->OnClick = [this](TObject* sender) { TopRadioClick(sender); };
    ForwardRadio->OnClick = [this](TObject* sender) { ForwardRadioClick(sender); };
    BackwardRadio->OnClick = [this](TObject* sender) { ForwardRadioClick(sender); };
    SkipEdit->OnClick = [this](TObject* sender) { SkipEditClick(sender); };
    SkipEdit->OnKeyPress = [this](TObject* sender, char32_t& key) { PubDateKeyPress(sender, key); };
    SetActiveControl(ForwardRadio);
}

bool TOPACScanSkipForm::IsTopOfList() const { return TopRadio->GetChecked(); }

bool TOPACScanSkipForm::IsBottomOfList() const { return BottomRadio->GetChecked(); }

// The result stays within -9999 to 9999. Zero is also the answer for the two list ends, so callers
// need IsTopOfList and IsBottomOfList to tell those from a skip of no lines.
int TOPACScanSkipForm::GetSkipCount() const
{
    if (!ForwardRadio->GetChecked() && !BackwardRadio->GetChecked()) return 0;
    const std::string text = Trimmed(SkipEdit->GetText());
    int count = 0;
    // Four digits at most: no overflow.
    for (char c : text) {
        // A sign, an inner space or a letter voids the whole text rather than ending the number
        // early. With Backward checked, "12" runs 0, 1, 12 and returns -12; empty text skips the
        // loop and returns 0.
        if (c < '0' || c > '9') return 0;
        count = count * 10 + (c - '0');
    }
    return BackwardRadio->GetChecked() ? -count : count;
}

void TOPACScanSkipForm::TopRadioClick(ui::TObject*) { SkipEdit->SetTabStop(false); }

// A relative move needs a number, so Tab may now stop at the field; TopRadioClick takes it out of
// the tab order again.
void TOPACScanSkipForm::ForwardRadioClick(ui::TObject*) { SkipEdit->SetTabStop(true); }

void TOPACScanSkipForm::SkipEditClick(ui::TObject*)
{
    // Clicking the number field while a list end is chosen implies a relative move, and Forward is
    // the default. An existing Backward choice is kept.
    if (!ForwardRadio->GetChecked() && !BackwardRadio->GetChecked()) ForwardRadio->SetChecked(true);
}

void TOPACScanSkipForm::PubDateKeyPress(ui::TObject*, char32_t& key)
{
    if ((key >= U'0' && key <= U'9') || key == U'\b') return;
    // Zeroing the key discards the character before the edit field handles it.
    key = 0;
}

void TOPACScanSkipForm::WhatsThisMenuClick(ui::TObject*)
{
    // The cast gives null when the menu has no popup control, and the form's own help context is
    // then used, as it is for a control whose context is 0. If that is 0 as well, no help opens.
    auto* control = dynamic_cast<ui::TControl*>(WhatsThisPopup->GetPopupComponent());
    const int context = control && control->GetHelpContext() ? control->GetHelpContext() : GetHelpContext();
    if (context != 0) ui::Application().HelpContext(context);
}

// ---------------------------------------------------------------------------

THeadingNotesForm::THeadingNotesForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("HeadingNotesForm");
    SetCaption("Heading Notes");
    SetPosition(TPosition::poScreenCenter);
    NotesMemo = new TMemo(this);
    NotesMemo->SetName("NotesMemo");
    NotesMemo->SetReadOnly(true);
    NotesMemo->SetScrollBars(TScrollStyle::ssVertical);
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    auto& column = SetColumnLayout();
    column.Add(NotesMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    SetWidth(420);
    SetHeight(260);
    // The design size is the smallest the dialog gets.
    OnCreate = [this](TObject*) { SetMinSize(420, 260); };
}

// Blank parts are left out, and the "see also" label appears only with text below it. Blank notes
// with see-also notes "X" give two lines, the label and "X"; two blank arguments give an empty
// list. The texts are added untrimmed, since trimming serves only the blank test.
std::vector<std::string> THeadingNotesForm::NotesLines(const std::string& notes, const std::string& seeAlsoNotes)
{
    std::vector<std::string> lines;
    if (!IsBlank(notes)) lines.push_back(notes);
    if (!IsBlank(seeAlsoNotes)) {
        lines.push_back(LegacyText("TOPACCrossReferencesForm", "SeeAlso", "see also") + ":");
        lines.push_back(seeAlsoNotes);
    }
    return lines;
}

void THeadingNotesForm::ShowNotes(const std::string& notes, const std::string& seeAlsoNotes)
{
    auto* form = ui::Create<THeadingNotesForm>(&ui::Application());
    for (const std::string& line : NotesLines(notes, seeAlsoNotes)) form->NotesMemo->GetLines().Add(line);
    // This call returns only once the dialog is closed, so the form can be freed right after it.
    form->ShowModal();
    ui::TComponent::Free(form);
}

}  // namespace halvex
