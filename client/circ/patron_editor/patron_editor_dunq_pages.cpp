// "Dunq Patron Editor": the header above the pages and the controls of each
// page (names, addresses, guarantors, phones, dates, identification, blocks,
// notes, the reading programme, the counts).

#include "client/circ/patron_editor/patron_editor_dunq.h"

#include "client/circ/patron_editor/hkid_utils.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_editor_dunq_internal.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_notes.h"
#include "components/multi_column_list_box.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/string_tree.h"

namespace halvex {

using namespace ui;
using namespace patron_editor_dunq_internal;

namespace {

using patron_editor_controls::AddListButtons;
using patron_editor_controls::ItemAt;
using patron_editor_controls::Named;
using patron_editor_controls::NewBlockTree;
using patron_editor_controls::NewDisplayNotePopup;
using patron_editor_controls::NewHistoryList;
using patron_editor_controls::NewNoteTree;
using patron_editor_controls::SetNoteColumnText;
using patron_editor_controls::Trimmed;

// The '&' in a caption marks its accelerator key, and focus names the control which that key
// reaches. Labels that only show text, such as the header values, pass no focus control. The owner
// is handed to the label's constructor, so the form and not the caller manages its lifetime.
TLabel* Caption(TComponent* owner, const std::string& name, const std::string& text, TControl* focus = nullptr)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(text);
    if (focus) label->SetFocusControl(focus);
    return label;
}

// csDropDownList allows picking from the list but no free typing, so the selection is either an
// item's index or -1 for none. Handlers on these pages copy indexes from one combo to another,
// which makes the order of the items matter. A combo made without items starts empty.
TComboBox* ListCombo(TComponent* owner, const std::string& name, const std::vector<std::string>& items = {})
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const auto& item : items) combo->GetItems().Add(item);
    return combo;
}

}  // namespace

// Fills the header from one table: each row gives the two label members to set, a name stem and
// the caption text. The stem yields both component names, for example "BirthdateCaption" and
// "BirthdateValue". The values start blank.
void TPatronEditorDunq::BuildHeader()
{
    HeaderGroupBox = Named<TGroupBox>(this, "HeaderGroupBox");
    auto& grid = HeaderGroupBox->SetGridLayout();
    // Holds the addresses of the label members, not the labels themselves, because the labels do
    // not exist yet. The loop below creates them and writes them back through these pointers.
    struct TPair {
        TLabel** caption;
        TLabel** value;
        const char* name;
        const char* text;
    };
    const TPair pairs[] = {
        {&NameCaption, &NameValue, "Name", "Name: "},
        {&AddressCaption, &AddressValue, "Address", "Address:"},
        {&HomePhoneCaption, &HomePhoneValue, "HomePhone", "Home Phone:"},
        {&AltPhoneCaption, &AltPhoneValue, "AltPhone", "Alternate Phone:"},
        {&BirthdateCaption, &BirthdateValue, "Birthdate", "Birthdate:"},
        {&BarcodeCaption, &BarcodeValue, "Barcode", "Barcode:"},
        {&PatronTypeCaption, &PatronTypeValue, "PatronType", "Patron Type:"},
        {&CellPhoneCaption, &CellPhoneValue, "CellPhone", "Cell Phone:"},
        {&EmailCaption, &EmailValue, "Email", "Email:"},
        {&PINCaption, &PINValue, "PIN", "PIN:"},
        {&RegLibraryCaption, &RegLibraryValue, "RegLibrary", "Registering Library:"},
    };
    int i = 0;
    for (const auto& pair : pairs) {
        *pair.caption = Caption(this, std::string(pair.name) + "Caption", pair.text);
        *pair.value = Caption(this, std::string(pair.name) + "Value", "");
        (*pair.value)->SetMinSize(150, 0);
        // Three pairs go on a row and each pair takes two columns. Birthdate has i = 4, so it
        // lands in row 4 / 3 = 1 with its caption in column (4 % 3) * 2 = 2 and its value in
        // column 3. A pair inserted in the middle of the table shifts those after it.
        grid.Add(*pair.caption, i / 3, (i % 3) * 2);
        grid.Add(*pair.value, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    // Columns 1, 3 and 5 hold the values; they share the spare width while the caption columns
    // keep their natural size.
    for (int c = 1; c < 6; c += 2) grid.SetColumnStretch(c, 1);
}

// Creates the empty tab sheets first and then fills them, since the builders reach their sheet
// through Pages[pg...]. Pages is appended to without being cleared, so this must run just once per
// form: on a second run the indexes would still lead to the first set of sheets.
void TPatronEditorDunq::BuildPages()
{
    PageControl = Named<TPageControl>(this, "PageControl");
    // The order here has to match the pg... constants, because a sheet's position in Pages is its
    // only link to them. Moving a caption without moving its constant would put controls under the
    // wrong tab. dunq::StartPage also works with page positions as plain numbers.
    const char* captions[] = {"&Name", "&Main Address", "&Secondary Address", "&Guarantor", "Second Guarantor",
                              "&Email/Phone", "&Dates", "&Identification/Password", "B&locks", "N&otes",
                              "&Reading Program", "Dispute/Lost Counts"};
    int index = 0;
    for (const char* caption : captions) {
        auto* page = new TTabSheet(this);
        // Names the sheets by position, "Page0" up to "Page11", so inserting a page renames those
        // behind it.
        page->SetName("Page" + std::to_string(index++));
        page->SetCaption(caption);
        page->SetPageControl(PageControl);
        Pages.push_back(page);
    }
    BuildNamePage(Pages[pgName]);
    {
        auto& form = Pages[pgMainAddress]->SetFormLayout();
        PrimaryAddressMemo = Named<TMemo>(this, "PrimaryAddressMemo");
        DistrictCombo = ListCombo(this, "DistrictCombo");
        form.AddRow(Caption(this, "PrimaryAddressLabel", "&Address:", PrimaryAddressMemo), PrimaryAddressMemo);
        form.AddRow(Caption(this, "DistrictLabel", "D&istrict:", DistrictCombo), DistrictCombo);
        // The header is refreshed when the memo loses the focus, not at each keystroke, so it
        // shows the finished address.
        PrimaryAddressMemo->OnExit = [this](TObject*) { RefreshHeader(); };
    }
    {
        auto& form = Pages[pgSecondaryAddress]->SetFormLayout();
        SecondaryAddressMemo = Named<TMemo>(this, "SecondaryAddressMemo");
        form.AddRow(Caption(this, "SecondaryAddressLabel", "&Address:", SecondaryAddressMemo), SecondaryAddressMemo);
    }
    // One builder serves both guarantor pages. The second argument selects the entry of Guarantor
    // that receives the controls, and the name prefix that goes with it.
    BuildGuarantorPage(Pages[pgGuarantor], 0);
    BuildGuarantorPage(Pages[pgSecondGuarantor], 1);
    {
        auto& form = Pages[pgEmailPhone]->SetFormLayout();
        HomePhoneEdit = Named<TMaskEdit>(this, "HomePhoneEdit");
        CellPhoneEdit = Named<TMaskEdit>(this, "CellPhoneEdit");
        AltPhoneEdit = Named<TMaskEdit>(this, "AltPhoneEdit");
        EmailEdit = Named<TEdit>(this, "EmailEdit");
        EmailDisabledLabel = Caption(this, "EmailDisabledLabel", "Disabled");
        EmailDisabledLabel->SetVisible(false);
        CommunicationPreferenceCombo =
            ListCombo(this, "CommunicationPreferenceCombo", {"Paper", "E-mail", "Text", "Text and E-mail"});
        PhoneCallOptInCheckBox = Named<TCheckBox>(this, "PhoneCallOptInCheckBox");
        PhoneCallOptInCheckBox->SetCaption("Opt In For &Phone Contact");
        form.AddRow(Caption(this, "HomePhoneLabel", "&Home Phone:", HomePhoneEdit), HomePhoneEdit);
        form.AddRow(Caption(this, "CellPhoneLabel", "&Cell Phone:", CellPhoneEdit), CellPhoneEdit);
        // The box row lets the "Disabled" label sit beside the edit. Only the edit is given a
        // stretch factor, so it takes the remaining width whether or not the label is visible.
        auto& mail = form.AddBoxRow(Caption(this, "EmailLabel", "E&mail:", EmailEdit));
        mail.Add(EmailEdit, 1);
        mail.Add(EmailDisabledLabel);
        form.AddRow(Caption(this, "AltPhoneLabel", "&Alternate Phone:", AltPhoneEdit), AltPhoneEdit);
        form.AddRow(Caption(this, "CommunicationPreferenceLabel", "Communication P&reference:",
                            CommunicationPreferenceCombo),
                    CommunicationPreferenceCombo);
        form.AddRow(PhoneCallOptInCheckBox);
        // The three phone numbers and the e-mail address each have a value label in the header,
        // hence a refresh on leaving any of them.
        for (TMaskEdit* edit : {HomePhoneEdit, CellPhoneEdit, AltPhoneEdit})
            edit->OnExit = [this](TObject*) { RefreshHeader(); };
        EmailEdit->OnExit = [this](TObject*) { RefreshHeader(); };
    }
    {
        auto& form = Pages[pgDates]->SetFormLayout();
        BirthdatePicker = Named<TDateTimePicker>(this, "BirthdatePicker");
        BirthdateEdit = Named<TEdit>(this, "BirthdateEdit");
        ExpirationDatePicker = Named<TDateTimePicker>(this, "ExpirationDatePicker");
        // The birthdate has two controls in one row, a picker and a text edit, with equal stretch.
        // The label's accelerator leads to the text edit. Leaving either control refreshes the
        // header.
        auto& row = form.AddBoxRow(Caption(this, "BirthdateLabel", "&Birthdate:", BirthdateEdit));
        row.Add(BirthdatePicker, 1);
        row.Add(BirthdateEdit, 1);
        form.AddRow(Caption(this, "ExpirationDateLabel", "E&xpiration Date:", ExpirationDatePicker),
                    ExpirationDatePicker);
        BirthdatePicker->OnExit = [this](TObject*) { RefreshHeader(); };
        BirthdateEdit->OnExit = [this](TObject*) { RefreshHeader(); };
    }
    BuildIdentificationPage(Pages[pgIdentification]);
    BuildListsPages();
    {
        auto& column = Pages[pgReadingProgram]->SetColumnLayout();
        JoinedCheckBox = Named<TCheckBox>(this, "JoinedCheckBox");
        JoinedCheckBox->SetCaption("&Joined");
        ReadingGroup = Named<TGroupBox>(this, "ReadingGroup");
        ReadingGroup->SetCaption("Reading Program");
        column.Add(JoinedCheckBox);
        column.Add(ReadingGroup);
        column.AddStretch();
        auto& form = ReadingGroup->SetFormLayout();
        CategoryCombo = ListCombo(this, "CategoryCombo", {"Individual", "Family"});
        NominatorCombo = ListCombo(this, "NominatorCombo");
        ProgramIdEdit = Named<TEdit>(this, "ProgramIdEdit");
        DateJoinedPicker = Named<TDateTimePicker>(this, "DateJoinedPicker");
        form.AddRow(Caption(this, "CategoryLabel", "&Category:", CategoryCombo), CategoryCombo);
        form.AddRow(Caption(this, "NominatorLabel", "&Nominator:", NominatorCombo), NominatorCombo);
        form.AddRow(Caption(this, "ProgramIdLabel", "&ID:", ProgramIdEdit), ProgramIdEdit);
        form.AddRow(Caption(this, "DateJoinedLabel", "&Date Joined:", DateJoinedPicker), DateJoinedPicker);
        // Unticking hides the group but leaves its controls as they are, so a category or ID
        // entered earlier reappears when the box is ticked again. The in-care-of and company boxes
        // on the name page behave differently and clear their fields.
        JoinedCheckBox->OnClick = [this](TObject*) { ReadingGroup->SetVisible(JoinedCheckBox->GetChecked()); };
        // The check runs on leaving the field. When CheckProgramIdEdit returns false the focus
        // goes straight back, which keeps the user at the ID until it is accepted.
        ProgramIdEdit->OnExit = [this](TObject*) {
            if (!CheckProgramIdEdit()) ProgramIdEdit->SetFocus();
        };
    }
    {
        auto& form = Pages[pgCounts]->SetFormLayout();
        DisputeCountEdit = Named<TEdit>(this, "DisputeCountEdit");
        LostCountEdit = Named<TEdit>(this, "LostCountEdit");
        form.AddRow(Caption(this, "DisputeCountLabel", "Total Dispute Count:", DisputeCountEdit), DisputeCountEdit);
        form.AddRow(Caption(this, "LostCountLabel", "Total Lost Count:", LostCountEdit), LostCountEdit);
        // Digits only (and backspace).
        for (TEdit* edit : {DisputeCountEdit, LostCountEdit})
            edit->OnKeyPress = [](TObject*, char32_t& key) {
                // The key arrives by reference, and setting it to 0 discards it before the edit
                // sees it. Backspace is character 8 and needs its own exception, as it lies
                // outside '0' to '9'.
                if (key != 8 && (key < U'0' || key > U'9')) key = 0;
            };
    }
}

// Creates the controls in the order of the rows on the page and attaches the handlers at the end,
// when every control they touch exists. The handlers capture this and read the members at the time
// of the event.
void TPatronEditorDunq::BuildNamePage(TTabSheet* page)
{
    auto& form = page->SetFormLayout();
    // The English and the Chinese title lists must be parallel: item n of one has to be the same
    // title as item n of the other, because the handlers below carry over the index and never
    // compare texts.
    TitleCombo = ListCombo(this, "TitleCombo", TDunqTitleTranslator::EnglishTitles());
    EnglishNameEdit = Named<TEdit>(this, "EnglishNameEdit");
    ChineseTitleCombo = ListCombo(this, "ChineseTitleCombo", TDunqTitleTranslator::ChineseTitles());
    ChineseNameEdit = Named<TEdit>(this, "ChineseNameEdit");
    OccupationCombo = ListCombo(this, "OccupationCombo", kOccupations);
    form.AddRow(Caption(this, "TitleLabel", "&Title:", TitleCombo), TitleCombo);
    form.AddRow(Caption(this, "EnglishNameLabel", "&English Name:", EnglishNameEdit), EnglishNameEdit);
    form.AddRow(Caption(this, "ChineseTitleLabel", "C&hinese Title:", ChineseTitleCombo), ChineseTitleCombo);
    form.AddRow(Caption(this, "ChineseNameLabel", "Chinese Na&me:", ChineseNameEdit), ChineseNameEdit);
    form.AddRow(Caption(this, "OccupationLabel", "&Occupation:", OccupationCombo), OccupationCombo);

    InCareOfOption = Named<TCheckBox>(this, "InCareOfOption");
    InCareOfOption->SetCaption("In-&Care-Of");
    CompanyOption = Named<TCheckBox>(this, "CompanyOption");
    CompanyOption->SetCaption("Com&pany");
    // An empty caption still occupies the label column, which keeps the check boxes aligned with
    // the controls of the rows above. The two flag rows further down use the same device.
    auto& options = form.AddBoxRow(Caption(this, "OptionsLabel", ""));
    options.Add(InCareOfOption);
    options.Add(CompanyOption);
    options.AddStretch();
    InCareOfGroup = Named<TGroupBox>(this, "InCareOfGroup");
    InCareOfGroup->SetCaption("In Care Of");
    InCareOfTitleCombo = ListCombo(this, "InCareOfTitleCombo", TDunqTitleTranslator::EnglishTitles());
    InCareOfFirstNameEdit = Named<TEdit>(this, "InCareOfFirstNameEdit");
    InCareOfLastNameEdit = Named<TEdit>(this, "InCareOfLastNameEdit");
    auto& careOf = InCareOfGroup->SetRowLayout();
    careOf.Add(InCareOfTitleCombo);
    careOf.Add(InCareOfFirstNameEdit, 1);
    careOf.Add(InCareOfLastNameEdit, 1);
    form.AddRow(InCareOfGroup);
    CompanyGroup = Named<TGroupBox>(this, "CompanyGroup");
    CompanyGroup->SetCaption("Company");
    CompanyEdit = Named<TEdit>(this, "CompanyEdit");
    CompanyGroup->SetRowLayout().Add(CompanyEdit, 1);
    form.AddRow(CompanyGroup);

    PatronTypeFrame = new TPatronTypeSelection(this);
    PatronTypeFrame->SetName("PatronTypeFrame");
    PatronTypeFrame->SetMinSize(260, 24);
    // The combo is placed inside its frame by fixed bounds, not by a layout. The frame's minimum
    // size of 260 by 24 leaves room for the 260 by 23 combo; widening one calls for widening the
    // other.
    PatronTypeFrame->PatronTypeCombo->SetBounds(0, 0, 260, 23);
    // The row receives the frame, but the label's accelerator is aimed at the combo inside it, the
    // control the user actually works with.
    form.AddRow(Caption(this, "PatronTypeLabel", "Patron T&ype:", PatronTypeFrame->PatronTypeCombo), PatronTypeFrame);
    RegisteringLibraryCombo = ListCombo(this, "RegisteringLibraryCombo");
    HomeLibraryCombo = ListCombo(this, "HomeLibraryCombo");
    LanguageCombo = ListCombo(this, "LanguageCombo");
    form.AddRow(Caption(this, "RegisteringLibraryLabel", "&Registering Library:", RegisteringLibraryCombo),
                RegisteringLibraryCombo);
    form.AddRow(Caption(this, "HomeLibraryLabel", "Home &Library:", HomeLibraryCombo), HomeLibraryCombo);
    form.AddRow(Caption(this, "LanguageLabel", "L&anguage:", LanguageCombo), LanguageCombo);
    DisplayNameCheckBox = Named<TCheckBox>(this, "DisplayNameCheckBox");
    DisplayNameCheckBox->SetCaption("Display Name");
    ValidNameCheckBox = Named<TCheckBox>(this, "ValidNameCheckBox");
    ValidNameCheckBox->SetCaption("Valid Name");
    RecallProtectionCheckBox = Named<TCheckBox>(this, "RecallProtectionCheckBox");
    RecallProtectionCheckBox->SetCaption("Recall Protection");
    BlockEResourcesCheckBox = Named<TCheckBox>(this, "BlockEResourcesCheckBox");
    BlockEResourcesCheckBox->SetCaption("Block from E-Resource Access");
    AllowDupCheckoutsCheckBox = Named<TCheckBox>(this, "AllowDupCheckoutsCheckBox");
    AllowDupCheckoutsCheckBox->SetCaption("Allow Duplicate Checkouts");
    auto& flags = form.AddBoxRow(Caption(this, "FlagsLabel", ""));
    for (TCheckBox* box : {DisplayNameCheckBox, ValidNameCheckBox, RecallProtectionCheckBox}) flags.Add(box);
    auto& more = form.AddBoxRow(Caption(this, "MoreFlagsLabel", ""));
    more.Add(BlockEResourcesCheckBox);
    more.Add(AllowDupCheckoutsCheckBox);

    // English and Chinese titles follow each other.
    TitleCombo->OnChange = [this](TObject*) { ChineseTitleCombo->SetItemIndex(TitleCombo->GetItemIndex()); };
    ChineseTitleCombo->OnChange = [this](TObject*) { TitleCombo->SetItemIndex(ChineseTitleCombo->GetItemIndex()); };
    // The flag tells RefreshNameHeader which field was left: false for the title, true for the
    // English name.
    TitleCombo->OnExit = [this](TObject*) { RefreshNameHeader(false); };
    EnglishNameEdit->OnExit = [this](TObject*) { RefreshNameHeader(true); };
    PatronTypeFrame->PatronTypeCombo->OnChange = [this](TObject*) { RefreshHeader(); };
    // Unticking also empties the three fields. Otherwise a name typed before the group was hidden
    // would stay in controls that the user can no longer see. An item index of -1 means that no
    // title is selected.
    InCareOfOption->OnClick = [this](TObject*) {
        InCareOfGroup->SetVisible(InCareOfOption->GetChecked());
        if (!InCareOfOption->GetChecked()) {
            InCareOfTitleCombo->SetItemIndex(-1);
            InCareOfFirstNameEdit->Clear();
            InCareOfLastNameEdit->Clear();
        }
    };
    // Follows the same rule as in-care-of: once the box is unticked, the hidden edit keeps no
    // company name.
    CompanyOption->OnClick = [this](TObject*) {
        CompanyGroup->SetVisible(CompanyOption->GetChecked());
        if (!CompanyOption->GetChecked()) CompanyEdit->Clear();
    };
    // Choosing a registering library also selects the entry at the same position as home library,
    // so both combos need the same libraries in the same order. The link runs one way: the home
    // library can be changed alone afterwards, but the next change of the registering library
    // overwrites that choice.
    RegisteringLibraryCombo->OnChange = [this](TObject*) {
        HomeLibraryCombo->SetItemIndex(RegisteringLibraryCombo->GetItemIndex());
        RefreshHeader();
    };
}

// Expects which to be 0 or 1. It selects the entry of Guarantor to fill and the prefix for the
// component names. Without the prefix both pages would create components of the same name under
// one owner, for example two called "NameEdit".
void TPatronEditorDunq::BuildGuarantorPage(TTabSheet* page, int which)
{
    TGuarantorControls& g = Guarantor[which];
    const std::string prefix = which == 0 ? "Guarantor" : "SecondGuarantor";
    auto& form = page->SetFormLayout();
    g.Title = ListCombo(this, prefix + "TitleCombo", TDunqTitleTranslator::EnglishTitles());
    g.ChineseTitle = ListCombo(this, prefix + "ChineseTitleCombo", TDunqTitleTranslator::ChineseTitles());
    g.Name = Named<TEdit>(this, (prefix + "NameEdit").c_str());
    g.ChineseName = Named<TEdit>(this, (prefix + "ChineseNameEdit").c_str());
    g.HKID = Named<TEdit>(this, (prefix + "HKIDEdit").c_str());
    g.Address = Named<TMemo>(this, (prefix + "AddressMemo").c_str());
    g.Phone = Named<TEdit>(this, (prefix + "PhoneEdit").c_str());
    g.AltPhone = Named<TEdit>(this, (prefix + "AltPhoneEdit").c_str());
    form.AddRow(Caption(this, prefix + "TitleLabel", "&Title:", g.Title), g.Title);
    form.AddRow(Caption(this, prefix + "ChineseTitleLabel", "C&hinese Title:", g.ChineseTitle), g.ChineseTitle);
    form.AddRow(Caption(this, prefix + "NameLabel", "&English Name:", g.Name), g.Name);
    form.AddRow(Caption(this, prefix + "ChineseNameLabel", "Chinese Na&me:", g.ChineseName), g.ChineseName);
    form.AddRow(Caption(this, prefix + "HKIDLabel", "HK&ID:", g.HKID), g.HKID);
    form.AddRow(Caption(this, prefix + "AddressLabel", "&Address:", g.Address), g.Address);
    form.AddRow(Caption(this, prefix + "PhoneLabel", "&Phone:", g.Phone), g.Phone);
    form.AddRow(Caption(this, prefix + "AltPhoneLabel", "Alternate Pho&ne:", g.AltPhone), g.AltPhone);
    // The two pointers are copied into locals so that the handlers can capture them by value. The
    // handlers run long after this method has returned, when a captured reference to one of its
    // locals would no longer be valid.
    TComboBox* title = g.Title;
    TComboBox* chinese = g.ChineseTitle;
    title->OnChange = [title, chinese](TObject*) { chinese->SetItemIndex(title->GetItemIndex()); };
    chinese->OnChange = [title, chinese](TObject*) { title->SetItemIndex(chinese->GetItemIndex()); };
}

// Builds the card list with its buttons, then the grid of identity fields, then the handlers. The
// card tree keeps no card data of its own: OnGetText reads from the objects in barcodes_, and
// OnNewText and OnChecked write to them.
void TPatronEditorDunq::BuildIdentificationPage(TTabSheet* page)
{
    auto& column = page->SetColumnLayout();
    CardTree = Named<TStringTree>(this, "CardTree");
    // The tree handlers below address the columns by number: 0 card number, 1 disabled reason, 2
    // disabled date, 3 expire date. Reordering the columns means changing the case labels and
    // comparisons in each of those handlers.
    CardTree->AddColumn("Library Card Number", 160);
    CardTree->AddColumn("Disabled Reason", 120);
    CardTree->AddColumn("Disabled Date", 110);
    CardTree->AddColumn("Expire Date", 110);
    // A row's check box stands for "this card has an expire date". Ticking it sets a date if there
    // is none, and unticking sets the date to 0.
    CardTree->SetCheckboxes(true);
    CardTree->SetMultiSelect(true);
    CardTree->SetMinSize(200, 110);
    column.Add(CardTree, 1);
    auto& cardButtons = column.AddRow();
    AddCardButton = Named<TButton>(this, "AddCardButton");
    AddCardButton->SetCaption("A&dd");
    DeleteCardButton = Named<TButton>(this, "DeleteCardButton");
    DeleteCardButton->SetCaption("De&lete");
    cardButtons.Add(AddCardButton);
    cardButtons.Add(DeleteCardButton);
    cardButtons.AddStretch();

    auto& grid = column.AddGrid();
    auto edit = [this](const char* name) { return Named<TEdit>(this, name); };
    PINEdit = edit("PINEdit");
    PINEdit->SetPasswordChar(U'*');
    PasswordEdit = edit("PasswordEdit");
    PasswordEdit->SetPasswordChar(U'*');
    HKIDEdit = edit("HKIDEdit");
    OptInCheckBox = Named<TCheckBox>(this, "OptInCheckBox");
    OptInCheckBox->SetCaption("&Opt In");
    OptInStatusLabel = Caption(this, "OptInStatusLabel", dunq::OptInStatusText(0));
    DisabledDateCheckBox = Named<TCheckBox>(this, "DisabledDateCheckBox");
    DisabledDateCheckBox->SetCaption("Disabled Date:");
    DisabledDatePicker = Named<TDateTimePicker>(this, "DisabledDatePicker");
    ExpireDateCheckBox = Named<TCheckBox>(this, "ExpireDateCheckBox");
    ExpireDateCheckBox->SetCaption("Expire Date:");
    ExpireDatePicker = Named<TDateTimePicker>(this, "ExpireDatePicker");
    OptInDatePicker = Named<TDateTimePicker>(this, "OptInDatePicker");
    PassportNumberEdit = edit("PassportNumberEdit");
    PassportPlaceEdit = edit("PassportPlaceEdit");
    BirthCertificateEdit = edit("BirthCertificateEdit");
    BirthCertificatePlaceEdit = edit("BirthCertificatePlaceEdit");
    OtherIDEdit = edit("OtherIDEdit");
    OtherIDPlaceEdit = edit("OtherIDPlaceEdit");
    // Counts the grid rows for the whole block. The lambda captures it by reference and advances
    // it, and the rows placed by hand must do the same, or the next pair would land on top of
    // them.
    int row = 0;
    // Places one labelled field, or two side by side in columns 0 to 3. Whoever passes b must also
    // pass secondText, because it is turned into a std::string and a null pointer is not allowed
    // there. The second label gets the first one's name plus "2", for example "PassportLabel2".
    auto pair = [&](const char* labelName, const char* text, TControl* a, TControl* b = nullptr,
                    const char* secondText = nullptr) {
        grid.Add(Caption(this, labelName, text, a), row, 0);
        grid.Add(a, row, 1);
        if (b) {
            grid.Add(Caption(this, std::string(labelName) + "2", secondText, b), row, 2);
            grid.Add(b, row, 3);
        }
        ++row;
    };
    pair("PINLabel", "&PIN:", PINEdit, PasswordEdit, "Pass&word:");
    pair("HKIDLabel", "&HKID:", HKIDEdit);
    grid.Add(OptInCheckBox, row, 0);
    grid.Add(OptInStatusLabel, row, 1);
    // Column 2 stays empty in this row, so the date picker lines up with the second fields of the
    // other rows.
    grid.Add(OptInDatePicker, row, 3);
    ++row;
    grid.Add(DisabledDateCheckBox, row, 0);
    grid.Add(DisabledDatePicker, row, 1);
    grid.Add(ExpireDateCheckBox, row, 2);
    grid.Add(ExpireDatePicker, row, 3);
    ++row;
    pair("PassportLabel", "Passport N&umber:", PassportNumberEdit, PassportPlaceEdit, "Place of Issue:");
    pair("BirthCertificateLabel", "&Birth Certificate:", BirthCertificateEdit, BirthCertificatePlaceEdit,
         "Place of Issue:");
    pair("OtherIDLabel", "O&ther ID:", OtherIDEdit, OtherIDPlaceEdit, "Place of Issue:");
    grid.SetColumnStretch(1, 1);
    grid.SetColumnStretch(3, 1);

    // Looks the card up again at each call, so the tree shows what barcodes_ holds at that moment.
    // When the node has no card, the text is left untouched.
    CardTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const auto card = ItemAt<IPatronBarcode>(barcodes_, node);
        if (!card) return;
        switch (column) {
            case 0: text = card->GetValue(); break;
            case 1: {
                const std::string reason = card->GetDisabledReason();
                // The stored reason is the fallback: if it equals none of kCardReasons, it is
                // shown as it is. A known reason is replaced by its display text, which relies on
                // the order lost, delinquent, surrendered in kCardReasons.
                text = reason;
                for (size_t i = 0; i < kCardReasons.size(); ++i)
                    if (reason == kCardReasons[i])
                        text = Text(i == 0 ? "LostDisabledReason" : i == 1 ? "DelinquentDisabledReason"
                                                                           : "SurrenderedDisabledReason");
                break;
            }
            case 2: text = ShortDate(card->GetDisabledDate()); break;
            default: text = ShortDate(card->GetExpireDate()); break;
        }
    };
    // The disabled date is not typed in. It is set together with the disabled reason in OnNewText,
    // so column 2 stays closed for editing.
    CardTree->OnEditing = [](TObject*, TVirtualNode*, int column, bool& allowed) { allowed = column != 2; };
    // Column 1 gets a combo and column 3 a date editor. The card number in column 0 has no special
    // link and falls through to nullptr.
    CardTree->OnCreateEditLink = [](TObject*, TVirtualNode*, int column) -> std::shared_ptr<IStringTreeEditLink> {
        if (column == 1) {
            TStringList reasons;
            // The blank entry is the way to enable a card again. Its text is not among the three
            // that OnNewText looks for, so the reason becomes empty and the disabled date is reset
            // to 0.
            reasons.Add(Text("BlankDisabledReason"));
            reasons.Add(Text("LostDisabledReason"));
            reasons.Add(Text("DelinquentDisabledReason"));
            reasons.Add(Text("SurrenderedDisabledReason"));
            return std::make_shared<TComboEditLink>(reasons, false, false);
        }
        if (column == 3) return std::make_shared<TDateTimeEditLink>(TDateTimeKind::dtkDate);
        return nullptr;
    };
    CardTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        const auto card = ItemAt<IPatronBarcode>(barcodes_, node);
        if (!card) return;
        if (column == 0) {
            // Trimming turns an entry of spaces into an empty number, and HeaderBarcode passes
            // over cards whose number is empty.
            card->SetValue(Trimmed(text));
        } else if (column == 1) {
            // Reverses the translation made in OnGetText: the combo returns display text, while
            // the card stores the entry of kCardReasons at the same index. This list and
            // kCardReasons must therefore keep the same order.
            const std::vector<std::string> shown{Text("LostDisabledReason"), Text("DelinquentDisabledReason"),
                                                 Text("SurrenderedDisabledReason")};
            std::string reason;
            for (size_t i = 0; i < shown.size(); ++i)
                if (text == shown[i]) reason = kCardReasons[i];
            card->SetDisabledReason(reason);
            // Reason and date change together: any reason stamps the current time, no reason sets
            // the date to 0.
            card->SetDisabledDate(reason.empty() ? 0 : Now());
        } else if (column == 3) {
            // Zero means no expire date. It remains the result when the row is unticked or the
            // text is empty, and it is restored after a failed parse, so whatever TryTextToDate
            // left in date is not stored.
            TDateTime date = 0;
            if (CardTree->GetCheckState(node) == 1 && !text.empty()) {
                if (!TryTextToDate(text, date)) date = 0;
            }
            card->SetExpireDate(date);
        }
        // Both the number and the disabled reason of a card affect which barcode
        // dunq::HeaderBarcode chooses, so the header is brought up to date after an edit.
        RefreshBarcodeHeader();
    };
    CardTree->OnChecked = [this](TObject*, TVirtualNode* node) {
        const auto card = ItemAt<IPatronBarcode>(barcodes_, node);
        // While loading_ is set, a change of check state comes from filling the tree and not from
        // the user. Going on would overwrite expire dates with the current time or with 0 and open
        // an editor.
        if (!card || loading_) return;
        if (CardTree->GetCheckState(node) == 1) {
            // A date that is already there is kept. Only a card without one receives the current
            // time as a starting value, and the editor then opens in column 3 so that the user can
            // change it at once.
            if (card->GetExpireDate() == 0) {
                card->SetExpireDate(Now());
                CardTree->InvalidateNode(node);
                CardTree->EditNode(node, 3);
            }
        } else {
            card->SetExpireDate(0);
            CardTree->InvalidateNode(node);
        }
    };
    // Leaving the list commits an open editor: the edit links end their
    // edit when their editor loses the focus.
    AddCardButton->OnClick = [this](TObject* s) { AddCardClick(s); };
    DeleteCardButton->OnClick = [this](TObject* s) { DeleteCardClick(s); };
    // Works like the programme ID: a rejected HKID takes the focus back to its edit.
    HKIDEdit->OnExit = [this](TObject*) {
        if (!CheckHKIDEdit()) HKIDEdit->SetFocus();
    };
    DisabledDatePicker->OnChange = [this](TObject*) { DisabledDateChanged(); };
    DisabledDateCheckBox->OnClick = [this](TObject*) { DisabledDateChanged(); };
    ExpireDatePicker->OnChange = [this](TObject*) { DisabledDateChanged(); };
    PINEdit->OnExit = [this](TObject*) { RefreshHeader(); };
}

// Builds the two list pages on the same pattern: tree, add and delete buttons, popup menu. The
// shared helpers create the controls, and what remains here is the link to this form's lists and
// click methods.
void TPatronEditorDunq::BuildListsPages()
{
    {
        auto& column = Pages[pgBlocks]->SetColumnLayout();
        BlockTree = NewBlockTree(this, column, blocks_, blockCodes_);
        // Hands back the two new buttons through its last arguments, so it has to run before their
        // OnClick handlers are assigned. NewDisplayNotePopup does the same with the menu item.
        AddListButtons(this, column, "AddBlockButton", "DeleteBlockButton", AddBlockButton, DeleteBlockButton);
        BlockTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
            const auto block = ItemAt<IPatronBlock>(blocks_, node);
            // Only column 1, the block's text, is written back; a new text for another column is
            // ignored.
            if (block && column == 1) block->SetText(text);
        };
        AddBlockButton->OnClick = [this](TObject* s) { AddBlockClick(s); };
        DeleteBlockButton->OnClick = [this](TObject* s) { DeleteBlockClick(s); };
        BlockPopup = NewDisplayNotePopup(this, *BlockTree, "BlockPopup", "BlocksDisplayNote", BlocksDisplayNoteItem);
        BlocksDisplayNoteItem->OnClick = [this](TObject* s) { BlocksDisplayNoteClick(s); };
    }
    {
        auto& column = Pages[pgNotes]->SetColumnLayout();
        NoteTree = NewNoteTree(this, column, notes_);
        AddListButtons(this, column, "AddNoteButton", "DeleteNoteButton", AddNoteButton, DeleteNoteButton);
        HistoryList = NewHistoryList(this);
        // Added last, so the history list appears below the notes and their buttons.
        column.Add(HistoryList);
        NoteTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
            // The column number is passed on, and SetNoteColumnText decides what the text changes
            // in the note.
            if (const auto note = ItemAt<IPatronNote>(notes_, node)) SetNoteColumnText(*note, column, text);
        };
        AddNoteButton->OnClick = [this](TObject* s) { AddNoteClick(s); };
        DeleteNoteButton->OnClick = [this](TObject* s) { DeleteNoteClick(s); };
        NotePopup = NewDisplayNotePopup(this, *NoteTree, "NotePopup", "DisplayNote", DisplayNoteItem);
        DisplayNoteItem->OnClick = [this](TObject* s) { DisplayNoteClick(s); };
    }
}

}  // namespace halvex
