/*
 * Builds the window for a new patron, keeps Save enabled only while the required fields are
 * filled, and turns the fields into a record. Edits to those fields run through UpdateSave;
 * GetPatron collects the controls into one TNewPatron, from which the record is made. On Save the
 * patron is checked first, then appended to the station's file, and only after that logged as a
 * transaction in the main form. The order matters: a failed check keeps the window open, and a
 * failed write closes it without a transaction.
 */
#include "offline/patron_editor.h"

#include "offline/dialog_layout.h"
#include "offline/field_guard.h"
#include "offline/main_form.h"
#include "offline/tarvik_globals.h"
#include "offline/transaction_texts.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/station_files.h"
#include "utilities/text_routines.h"

namespace halvex::tarvik {

namespace {

// The position of "Corporate Name" in NameKindCombo. It has to follow the order in which the
// constructor adds the two entries.
constexpr int kCorporateName = 1;

}  // namespace

// Makes a text field owned by the dialog that drops the characters the files use as separators:
// typing "P;101" leaves "P101". Fields whose text goes into the record or the transaction line
// should be made here.
ui::TEdit* TPatEditorDlg::AddEdit(const char* name) {
    auto* edit = new ui::TEdit(this);
    edit->SetName(name);
    // A ";" would end the type-6 line, characters 29-31 a subfield, a
    // field or the record.
    KeepRefusedCharactersOut(*edit);
    return edit;
}

// Keeps a reference to the main form, which therefore has to outlive the dialog. Each field is
// created before its label, because FieldLabel takes the control the label belongs to.
TPatEditorDlg::TPatEditorDlg(ui::TComponent* owner, TMainForm& mainForm) : TForm(owner), mainForm_(mainForm) {
    SetName("PatEditorDlg");
    SetCaption("Patron Editor");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    const TTarvikGlobals& globals = mainForm_.GetGlobals();

    NameKindCombo = new ui::TComboBox(this);
    NameKindCombo->SetName("NameKindCombo");
    NameKindCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    NameKindCombo->GetItems().Add("Personal Name");
    NameKindCombo->GetItems().Add("Corporate Name");
    NameKindCombo->SetItemIndex(0);

    PersonalPage = new ui::TPanel(this);
    PersonalPage->SetName("PersonalPage");
    PersonalPage->SetCaption("");
    PersonalPage->SetBevelOuter(ui::TBevelCut::bvNone);
    LastEdit = AddEdit("LastEdit");
    LastLabel = FieldLabel(*this, "LastLabel", "&Last:", LastEdit);
    FirstEdit = AddEdit("FirstEdit");
    FirstLabel = FieldLabel(*this, "FirstLabel", "&First:", FirstEdit);
    MiddleEdit = AddEdit("MiddleEdit");
    MiddleLabel = FieldLabel(*this, "MiddleLabel", "&Middle:", MiddleEdit);
    auto& personal = PersonalPage->SetFormLayout();
    personal.SetMargins(0, 0, 0, 0);
    personal.AddRow(LastLabel, LastEdit);
    personal.AddRow(FirstLabel, FirstEdit);
    personal.AddRow(MiddleLabel, MiddleEdit);

    CorporatePage = new ui::TPanel(this);
    CorporatePage->SetName("CorporatePage");
    CorporatePage->SetCaption("");
    CorporatePage->SetBevelOuter(ui::TBevelCut::bvNone);
    CorporateEdit = AddEdit("CorporateEdit");
    CorporateLabel = FieldLabel(*this, "CorporateLabel", "&Name:", CorporateEdit);
    auto& corporate = CorporatePage->SetFormLayout();
    corporate.SetMargins(0, 0, 0, 0);
    corporate.AddRow(CorporateLabel, CorporateEdit);

    AdditionalGroup = new ui::TGroupBox(this);
    AdditionalGroup->SetName("AdditionalGroup");
    AdditionalGroup->SetCaption("Additional Information");
    PatronNumberEdit = AddEdit("PatronNumberEdit");
    PatronNumberLabel = FieldLabel(*this, "PatronNumberLabel", "Patron N&umber:", PatronNumberEdit);
    PatronTypeCombo = new ui::TComboBox(this);
    PatronTypeCombo->SetName("PatronTypeCombo");
    PatronTypeCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    // Added in the order of the globals' list, with nothing sorted or left out, because GetPatron
    // uses the chosen position as an index into that same list.
    for (const TCodedName& category : globals.GetPatronCategories()) PatronTypeCombo->GetItems().Add(category.Name);
    PatronTypeCombo->SetItemIndex(0);
    PatronTypeLabel = FieldLabel(*this, "PatronTypeLabel", "Patron T&ype:", PatronTypeCombo);
    AlternateIdEdit = AddEdit("AlternateIdEdit");
    AlternateIdLabel = FieldLabel(*this, "AlternateIdLabel", "&Alternate ID:", AlternateIdEdit);
    HomeLibraryCombo = new ui::TComboBox(this);
    HomeLibraryCombo->SetName("HomeLibraryCombo");
    HomeLibraryCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    for (const std::string& name : globals.GetLocationNames()) HomeLibraryCombo->GetItems().Add(name);
    // Starts on the current location, which is looked up by name and not by position.
    HomeLibraryCombo->SetItemIndex(HomeLibraryCombo->GetItems().IndexOf(globals.GetText(tiLocation)));
    HomeLibraryLabel = FieldLabel(*this, "HomeLibraryLabel", "&Home Library:", HomeLibraryCombo);
    auto& additional = AdditionalGroup->SetFormLayout();
    additional.AddRow(PatronNumberLabel, PatronNumberEdit);
    additional.AddRow(PatronTypeLabel, PatronTypeCombo);
    additional.AddRow(AlternateIdLabel, AlternateIdEdit);
    additional.AddRow(HomeLibraryLabel, HomeLibraryCombo);

    AddressGroup = new ui::TGroupBox(this);
    AddressGroup->SetName("AddressGroup");
    AddressGroup->SetCaption("Primary Address");
    AddressMemo = new ui::TMemo(this);
    AddressMemo->SetName("AddressMemo");
    // Tab moves on to the next field instead of putting a tab into the address.
    AddressMemo->SetWantTabs(false);
    AddressMemo->SetFixedSize(0, 2 * 17 + 8);
    CityEdit = AddEdit("CityEdit");
    CityLabel = FieldLabel(*this, "CityLabel", "&City:", CityEdit);
    StateEdit = AddEdit("StateEdit");
    StateLabel = FieldLabel(*this, "StateLabel", "&State:", StateEdit);
    CountryEdit = AddEdit("CountryEdit");
    CountryLabel = FieldLabel(*this, "CountryLabel", "C&ountry:", CountryEdit);
    ZipEdit = AddEdit("ZipEdit");
    ZipLabel = FieldLabel(*this, "ZipLabel", "&Zipcode:", ZipEdit);
    PhoneEdit = AddEdit("PhoneEdit");
    PhoneLabel = FieldLabel(*this, "PhoneLabel", "P&hone:", PhoneEdit);
    auto& address = AddressGroup->SetFormLayout();
    address.AddRow(AddressMemo);
    address.AddRow(CityLabel, CityEdit);
    address.AddRow(StateLabel, StateEdit);
    address.AddRow(CountryLabel, CountryEdit);
    address.AddRow(ZipLabel, ZipEdit);
    address.AddRow(PhoneLabel, PhoneEdit);

    SaveBtn = new ui::TButton(this);
    SaveBtn->SetName("SaveBtn");
    SaveBtn->SetCaption("Sa&ve");
    // As the default button it also answers Return pressed in one of the edit fields.
    SaveBtn->SetDefault(true);
    SaveBtn->SetEnabled(false);
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    // Closes the window without a handler of its own. Save has no such result, because SaveClick
    // decides whether the window may close.
    CancelBtn->SetModalResult(ui::mrCancel);

    auto& column = SetColumnLayout();
    column.Add(NameKindCombo);
    column.Add(PersonalPage);
    column.Add(CorporatePage);
    auto& groups = column.AddRow();
    groups.Add(AdditionalGroup, 1);
    groups.Add(AddressGroup, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    // Hides the corporate page before the first showing; until this call both pages are visible in
    // the column.
    ShowNamePage();

    // The kind of name decides which fields are required, so a change has to bring both the page
    // and the Save button up to date.
    NameKindCombo->OnChange = [this](ui::TObject*) {
        ShowNamePage();
        UpdateSave();
    };
    // These are the text fields UpdateSave looks at. A field that becomes required there has to be
    // added here too, or typing in it would not switch Save on or off.
    for (ui::TEdit* edit : {PatronNumberEdit, LastEdit, FirstEdit, CorporateEdit})
        edit->OnChange = [this](ui::TObject*) { UpdateSave(); };
    SaveBtn->OnClick = [this](ui::TObject*) { SaveClick(); };
}

void TPatEditorDlg::BeforeShow() {
    NameKindCombo->SetFocus();
    UpdateSave();
}

// Only visibility changes. Text typed on the page being hidden stays, and is there again when the
// user switches back.
void TPatEditorDlg::ShowNamePage() {
    const bool corporate = NameKindCombo->GetItemIndex() == kCorporateName;
    PersonalPage->SetVisible(!corporate);
    CorporatePage->SetVisible(corporate);
}

// A patron number is needed in both cases, with either the corporate name or both last and first
// name. P100 with "Chan" alone leaves Save off; adding "Tai" turns it on. The test is for empty
// text only, so a single space counts as filled.
void TPatEditorDlg::UpdateSave() {
    bool complete = false;
    if (!PatronNumberEdit->GetText().empty()) {
        if (NameKindCombo->GetItemIndex() == kCorporateName)
            complete = !CorporateEdit->GetText().empty();
        else
            complete = !LastEdit->GetText().empty() && !FirstEdit->GetText().empty();
    }
    SaveBtn->SetEnabled(complete);
}

TNewPatron TPatEditorDlg::GetPatron() const {
    TNewPatron p;
    p.Number = PatronNumberEdit->GetText();
    p.AlternateId = AlternateIdEdit->GetText();
    const auto& categories = mainForm_.GetGlobals().GetPatronCategories();
    const int category = PatronTypeCombo->GetItemIndex();
    // The index is negative when nothing is chosen. It is tested before the cast, which would turn
    // -1 into a huge number; without a valid choice the code and name keep their initial values.
    if (category >= 0 && size_t(category) < categories.size()) {
        p.CategoryCode = categories[size_t(category)].Code;
        p.CategoryName = categories[size_t(category)].Name;
    }
    // All names are copied, including those on the hidden page, so this flag is what tells the
    // record which of them applies.
    p.Corporate = NameKindCombo->GetItemIndex() == kCorporateName;
    p.LastName = LastEdit->GetText();
    p.FirstName = FirstEdit->GetText();
    p.MiddleName = MiddleEdit->GetText();
    p.CorporateName = CorporateEdit->GetText();
    p.HomeLibrary = HomeLibraryCombo->GetText();
    p.AddressLines = SplitLines(AddressMemo->GetText());
    p.City = CityEdit->GetText();
    p.State = StateEdit->GetText();
    p.Zip = ZipEdit->GetText();
    p.Country = CountryEdit->GetText();
    p.Phone = PhoneEdit->GetText();
    return p;
}

// Takes the same steps as SaveClick but does not run NewPatronProblem first, so it builds a record
// even from incomplete fields.
std::string TPatEditorDlg::BuildRecord() const { return NewPatronRecord(NewPatronFields(GetPatron(), Date())); }

std::string TPatEditorDlg::GetPatronNumber() const { return PatronNumberEdit->GetText(); }

std::string TPatEditorDlg::GetDisplayText() const { return NewPatronTexts(GetPatronNumber()).Display; }

void TPatEditorDlg::SaveClick() {
    if (!SaveBtn->GetEnabled()) return;
    // Patron and date are read once and used for both the check and the write, so the record
    // written is the one that was checked, even if midnight passes while the dialog is busy.
    const TNewPatron patron = GetPatron();
    const TDateTime today = Date();
    if (const std::string problem = NewPatronProblem(patron, today); !problem.empty()) {
        MessageFromWindow(*SaveBtn, problem, ui::TMsgDlgType::mtError);
        // Sets no modal result, so the editor stays open with the text in place to be corrected.
        return;
    }
    const TTarvikGlobals& globals = mainForm_.GetGlobals();
    const std::string file = globals.NewPatronFilePath();
    // This reason stands when the station is empty, because the && below then skips the append.
    // Otherwise AppendStationRecord is given the string to put its own reason in.
    std::string why = "no station is set up";
    const bool written = !globals.GetText(tiStation).empty() &&
                         AppendStationRecord(file, NewPatronRecord(NewPatronFields(patron, today)), &why);
    if (!written) {
        // The patron is not in the file: no transaction says otherwise.
        ui::MessageDlg("The new patron could not be written to " + file + ": " + why + ".", ui::TMsgDlgType::mtError,
                       ui::mbOK);
        SetModalResult(ui::mrCancel);
        return;
    }
    const TTransactionTexts texts = NewPatronTexts(patron.Number);
    // Reached only when the record is in the file, so a logged "New Patron" has its record behind
    // it.
    mainForm_.LogTransaction(ttNewPatron, texts.Display, texts.Data);
    SetModalResult(ui::mrOk);
}

}  // namespace halvex::tarvik
