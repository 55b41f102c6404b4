#include "client/circ/patron_editor/patron_editor_dunq.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/hkid_utils.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/circ/patron_editor/patron_record_handler.h"
#include "client/circ/patrons/patron_barcode_checks.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_builders.h"
#include "client/circ/patrons/patron_converter.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/circ/patron_editor/zirp_info.h"
#include "client/circ/patron_editor/zirp_input_form.h"
#include "client/connect/location_change.h"
#include "client/output/email_address.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "components/multi_column_list_box.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/string_tree.h"
#include "utilities/data_path.h"
#include "utilities/date_formatter.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

using patron_editor_controls::AddListButtons;
using patron_editor_controls::ChosenNode;
using patron_editor_controls::DisplayNoteText;
using patron_editor_controls::ExactIndex;
using patron_editor_controls::FillHistoryList;
using patron_editor_controls::IsBlank;
using patron_editor_controls::ItemAt;
using patron_editor_controls::Named;
using patron_editor_controls::NewBlockTree;
using patron_editor_controls::NewDisplayNotePopup;
using patron_editor_controls::NewHistoryList;
using patron_editor_controls::NewNoteTree;
using patron_editor_controls::SetNoteColumnText;
using patron_editor_controls::Trimmed;

constexpr const char* kFiveAsterisks = "*****";
constexpr const char* kEncryptedMarker = "GPQKWEHYE_NDYQKSPP";
const std::vector<std::string> kOccupations{"Employed", "Housewife", "Other", "Retired", "Student"};
// The disabled reasons a card may carry, after the empty one.
const std::vector<std::string> kCardReasons{"Lost", "Delinquent", "Surrendered"};

const TMessageTable& DunqTexts()
{
    static const TMessageTable table(
        "PatronEditorDunq",
        {
            {"DefaultLibrary", "None"},
            {"BlankDisabledReason", ""},
            {"LostDisabledReason", "Lost"},
            {"DelinquentDisabledReason", "Delinquent"},
            {"SurrenderedDisabledReason", "Surrendered"},
            {"HomeLibraryMissing", "Please select a Home Library."},
            {"RegisteringLibraryMissing", "Please select a Registering Library."},
            {"ReadingProgramIncomplete", "Reading program information is incomplete."},
            {"SameGuarantorHKID", "The guarantor and patron cannot have the same HKID value."},
            {"NoteTooLong", "A note exceeds the 2000 length limit, please correct."},
            {"ExpirationBeforeRegistration",
             "The patron expiration date cannot be before or equal to their registration date, please correct."},
            {"PreferenceRequiresEmail",
             "The communication preference selected requires an email address, please correct."},
            {"PreferenceRequiresCell",
             "The communication preference selected requires a cell phone number, please correct."},
            {"InvalidProgramID", "Invalid program ID"},
            {"AllBlocksSet", "All possible blocks are currently set on this patron."},
            {"HKIDLostWarning",
             "This patron's HKID status is Lost or Lost and Discontinued. Please be aware that removing the "
             "disabled date will prevent the system from updating the HKID status to a value valid for circulation "
             "transactions."},
        });
    return table;
}

std::string Text(const char* name) { return GetFormMessage(DunqTexts(), DunqTexts().Find(name)); }

// The diagnostic texts the checks give.
std::string DiagnosticText(int condition)
{
    static const std::pair<int, const char*> texts[] = {
        {5394, "Patron guarantor information is missing or incomplete"},
        {5309, "Patron HKID, required for this patron type, is missing"},
        {5310, "Patron passport number, required for this patron type, is missing"},
        {5361, "Patron birth certificate number, required for this patron type, is missing"},
        {5362, "Patron other document number, required for this patron type, is missing"},
    };
    const std::string key = "Diagnostic" + std::to_string(condition);
    const std::string translated = TranslateMessage("DiagnosticMessagesModule", key);
    if (!translated.empty()) return translated;
    for (const auto& [number, text] : texts)
        if (number == condition) return text;
    return key;
}

TLabel* Caption(TComponent* owner, const std::string& name, const std::string& text, TControl* focus = nullptr)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(text);
    if (focus) label->SetFocusControl(focus);
    return label;
}

TComboBox* ListCombo(TComponent* owner, const std::string& name, const std::vector<std::string>& items = {})
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const auto& item : items) combo->GetItems().Add(item);
    return combo;
}

// At most five lines of a memo, joined by line breaks.
std::string FirstFiveLines(TMemo* memo)
{
    std::string text;
    const TStrings& lines = memo->GetLines();
    for (int i = 0; i < lines.GetCount() && i < 5; ++i) {
        if (i > 0) text += "\r\n";
        text += lines.Get(i);
    }
    return text;
}

std::string ToBeEntered()
{
    const std::string text = TranslateMessage("CatalogingDataModule", "AddressToBeEnteredString");
    return text.empty() ? "To Be Entered" : text;
}

std::string ShortDate(TDateTime date) { return date == 0 ? std::string() : TDateFormatter::FormatDate("ddddd", date); }

// A language of the language file: its code.
struct TDunqLanguage : public TObject {
    explicit TDunqLanguage(std::string code) : Code(std::move(code)) {}
    std::string Code;
};

struct TDunqLibrary : public TObject {
    explicit TDunqLibrary(int number) : Number(number) {}
    int Number;
};

void Error(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

}  // namespace

// ---- creation

TPatronEditorDunq::TPatronEditorDunq(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PatronEditorDunq");
    SetCaption("Dunq Patron Editor");
    SetHelpContext(2213);
    SetMinSize(760, 600);
    loading_ = 1;
    BuildHeader();
    BuildPages();
    SubmitButton = Named<TButton>(this, "SubmitButton");
    SubmitButton->SetCaption("&Submit");
    NextButton = Named<TButton>(this, "NextButton");
    NextButton->SetCaption("Ne&xt");
    CloseButton = Named<TButton>(this, "CloseButton");
    CloseButton->SetCaption("Close");
    DeleteButton = Named<TButton>(this, "DeleteButton");
    DeleteButton->SetCaption("Delete");
    GetZirpDataButton = Named<TButton>(this, "GetZirpDataButton");
    GetZirpDataButton->SetCaption("&Get Zirp Data");
    SubmitButton->OnClick = [this](TObject* s) { SubmitActionExecute(s); };
    NextButton->OnClick = [this](TObject* s) { NextActionExecute(s); };
    CloseButton->OnClick = [this](TObject*) { Close(); };
    DeleteButton->OnClick = [this](TObject*) {
        TPatronEditorMARCHandler::ConfirmDelete(record_.get(), [this](TObject* from, TObject& reply) {
            DispatchAPIMessage(from, reply);
        });
    };
    GetZirpDataButton->OnClick = [this](TObject* s) { GetZirpDataClick(s); };

    auto& column = SetColumnLayout();
    column.Add(HeaderGroupBox);
    column.Add(PageControl, 1);
    auto& buttons = column.AddRow();
    buttons.Add(DeleteButton);
    buttons.Add(GetZirpDataButton);
    buttons.AddStretch();
    buttons.Add(NextButton);
    buttons.Add(SubmitButton);
    buttons.Add(CloseButton);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCreate = [this](TObject*) {
        ++loading_;
        FormCreate();
        --loading_;
    };
    loading_ = 0;
}

TPatronEditorDunq::~TPatronEditorDunq() = default;

void TPatronEditorDunq::BuildHeader()
{
    HeaderGroupBox = Named<TGroupBox>(this, "HeaderGroupBox");
    auto& grid = HeaderGroupBox->SetGridLayout();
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
        grid.Add(*pair.caption, i / 3, (i % 3) * 2);
        grid.Add(*pair.value, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    for (int c = 1; c < 6; c += 2) grid.SetColumnStretch(c, 1);
}

void TPatronEditorDunq::BuildPages()
{
    PageControl = Named<TPageControl>(this, "PageControl");
    const char* captions[] = {"&Name", "&Main Address", "&Secondary Address", "&Guarantor", "Second Guarantor",
                              "&Email/Phone", "&Dates", "&Identification/Password", "B&locks", "N&otes",
                              "&Reading Program", "Dispute/Lost Counts"};
    int index = 0;
    for (const char* caption : captions) {
        auto* page = new TTabSheet(this);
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
        PrimaryAddressMemo->OnExit = [this](TObject*) { RefreshHeader(); };
    }
    {
        auto& form = Pages[pgSecondaryAddress]->SetFormLayout();
        SecondaryAddressMemo = Named<TMemo>(this, "SecondaryAddressMemo");
        form.AddRow(Caption(this, "SecondaryAddressLabel", "&Address:", SecondaryAddressMemo), SecondaryAddressMemo);
    }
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
        auto& mail = form.AddBoxRow(Caption(this, "EmailLabel", "E&mail:", EmailEdit));
        mail.Add(EmailEdit, 1);
        mail.Add(EmailDisabledLabel);
        form.AddRow(Caption(this, "AltPhoneLabel", "&Alternate Phone:", AltPhoneEdit), AltPhoneEdit);
        form.AddRow(Caption(this, "CommunicationPreferenceLabel", "Communication P&reference:",
                            CommunicationPreferenceCombo),
                    CommunicationPreferenceCombo);
        form.AddRow(PhoneCallOptInCheckBox);
        for (TMaskEdit* edit : {HomePhoneEdit, CellPhoneEdit, AltPhoneEdit})
            edit->OnExit = [this](TObject*) { RefreshHeader(); };
        EmailEdit->OnExit = [this](TObject*) { RefreshHeader(); };
    }
    {
        auto& form = Pages[pgDates]->SetFormLayout();
        BirthdatePicker = Named<TDateTimePicker>(this, "BirthdatePicker");
        BirthdateEdit = Named<TEdit>(this, "BirthdateEdit");
        ExpirationDatePicker = Named<TDateTimePicker>(this, "ExpirationDatePicker");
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
        JoinedCheckBox->OnClick = [this](TObject*) { ReadingGroup->SetVisible(JoinedCheckBox->GetChecked()); };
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
                if (key != 8 && (key < U'0' || key > U'9')) key = 0;
            };
    }
}

void TPatronEditorDunq::BuildNamePage(TTabSheet* page)
{
    auto& form = page->SetFormLayout();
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
    PatronTypeFrame->PatronTypeCombo->SetBounds(0, 0, 260, 23);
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
    TitleCombo->OnExit = [this](TObject*) { RefreshNameHeader(false); };
    EnglishNameEdit->OnExit = [this](TObject*) { RefreshNameHeader(true); };
    PatronTypeFrame->PatronTypeCombo->OnChange = [this](TObject*) { RefreshHeader(); };
    InCareOfOption->OnClick = [this](TObject*) {
        InCareOfGroup->SetVisible(InCareOfOption->GetChecked());
        if (!InCareOfOption->GetChecked()) {
            InCareOfTitleCombo->SetItemIndex(-1);
            InCareOfFirstNameEdit->Clear();
            InCareOfLastNameEdit->Clear();
        }
    };
    CompanyOption->OnClick = [this](TObject*) {
        CompanyGroup->SetVisible(CompanyOption->GetChecked());
        if (!CompanyOption->GetChecked()) CompanyEdit->Clear();
    };
    RegisteringLibraryCombo->OnChange = [this](TObject*) {
        HomeLibraryCombo->SetItemIndex(RegisteringLibraryCombo->GetItemIndex());
        RefreshHeader();
    };
}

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
    TComboBox* title = g.Title;
    TComboBox* chinese = g.ChineseTitle;
    title->OnChange = [title, chinese](TObject*) { chinese->SetItemIndex(title->GetItemIndex()); };
    chinese->OnChange = [title, chinese](TObject*) { title->SetItemIndex(chinese->GetItemIndex()); };
}

void TPatronEditorDunq::BuildIdentificationPage(TTabSheet* page)
{
    auto& column = page->SetColumnLayout();
    CardTree = Named<TStringTree>(this, "CardTree");
    CardTree->AddColumn("Library Card Number", 160);
    CardTree->AddColumn("Disabled Reason", 120);
    CardTree->AddColumn("Disabled Date", 110);
    CardTree->AddColumn("Expire Date", 110);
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
    int row = 0;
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

    CardTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const auto card = ItemAt<IPatronBarcode>(barcodes_, node);
        if (!card) return;
        switch (column) {
            case 0: text = card->GetValue(); break;
            case 1: {
                const std::string reason = card->GetDisabledReason();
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
    CardTree->OnEditing = [](TObject*, TVirtualNode*, int column, bool& allowed) { allowed = column != 2; };
    CardTree->OnCreateEditLink = [](TObject*, TVirtualNode*, int column) -> std::shared_ptr<IStringTreeEditLink> {
        if (column == 1) {
            TStringList reasons;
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
            card->SetValue(Trimmed(text));
        } else if (column == 1) {
            const std::vector<std::string> shown{Text("LostDisabledReason"), Text("DelinquentDisabledReason"),
                                                 Text("SurrenderedDisabledReason")};
            std::string reason;
            for (size_t i = 0; i < shown.size(); ++i)
                if (text == shown[i]) reason = kCardReasons[i];
            card->SetDisabledReason(reason);
            card->SetDisabledDate(reason.empty() ? 0 : Now());
        } else if (column == 3) {
            TDateTime date = 0;
            if (CardTree->GetCheckState(node) == 1 && !text.empty()) {
                if (!TryTextToDate(text, date)) date = 0;
            }
            card->SetExpireDate(date);
        }
        RefreshBarcodeHeader();
    };
    CardTree->OnChecked = [this](TObject*, TVirtualNode* node) {
        const auto card = ItemAt<IPatronBarcode>(barcodes_, node);
        if (!card || loading_) return;
        if (CardTree->GetCheckState(node) == 1) {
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
    HKIDEdit->OnExit = [this](TObject*) {
        if (!CheckHKIDEdit()) HKIDEdit->SetFocus();
    };
    DisabledDatePicker->OnChange = [this](TObject*) { DisabledDateChanged(); };
    DisabledDateCheckBox->OnClick = [this](TObject*) { DisabledDateChanged(); };
    ExpireDatePicker->OnChange = [this](TObject*) { DisabledDateChanged(); };
    PINEdit->OnExit = [this](TObject*) { RefreshHeader(); };
}

void TPatronEditorDunq::BuildListsPages()
{
    {
        auto& column = Pages[pgBlocks]->SetColumnLayout();
        BlockTree = NewBlockTree(this, column, blocks_, blockCodes_);
        AddListButtons(this, column, "AddBlockButton", "DeleteBlockButton", AddBlockButton, DeleteBlockButton);
        BlockTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
            const auto block = ItemAt<IPatronBlock>(blocks_, node);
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
        column.Add(HistoryList);
        NoteTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
            if (const auto note = ItemAt<IPatronNote>(notes_, node)) SetNoteColumnText(*note, column, text);
        };
        AddNoteButton->OnClick = [this](TObject* s) { AddNoteClick(s); };
        DeleteNoteButton->OnClick = [this](TObject* s) { DeleteNoteClick(s); };
        NotePopup = NewDisplayNotePopup(this, *NoteTree, "NotePopup", "DisplayNote", DisplayNoteItem);
        DisplayNoteItem->OnClick = [this](TObject* s) { DisplayNoteClick(s); };
    }
}

int TPatronEditorDunq::WorkstationInstitution()
{
    if (!Connection || !Connection->IsInitialized()) return 0;
    try {
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        const int institution = parameters.GetInstitution();
        return institution != 0 ? institution : parameters.GetInstitutionOfLocation(parameters.GetLocation());
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
        return 0;
    }
}

void TPatronEditorDunq::FormCreate()
{
    InCareOfGroup->SetVisible(false);
    CompanyGroup->SetVisible(false);
    HistoryList->SetVisible(false);
    ReadingGroup->SetVisible(false);
    OptInDatePicker->SetVisible(false);
    barcodes_ = TStdTypedListFactory::CreateList<IPatronBarcode>();
    blocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    removedBlocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    notes_ = TStdTypedListFactory::CreateList<IPatronNote>();
    for (TDateTimePicker* picker :
         {BirthdatePicker, ExpirationDatePicker, DisabledDatePicker, ExpireDatePicker, OptInDatePicker, DateJoinedPicker})
        picker->SetDate(Date());
    registrationDate_ = Now();

    FillLibraries();
    RegisteringLibraryCombo->SetEnabled(TEditRegisterLibraryFlag::IsSet(Connection));

    birthdateRequired_ = TPatronBirthdateRequiredFlag::IsSet(Connection);
    BirthdatePicker->SetVisible(birthdateRequired_);
    BirthdateEdit->SetVisible(!birthdateRequired_);
    LoadLanguages();
    nominators_ = std::make_unique<TNominatorList>(Connection);
    nominators_->FillStrings(NominatorCombo->GetItems());
    districts_ = std::make_unique<TDistrictList>(Connection);
    districts_->FillStrings(DistrictCombo->GetItems());

    DeleteButton->SetEnabled(!IsPermissionDenied("recordAccess.patron.delete"));
    blockCodes_ = std::make_unique<TBlockCodeList>(Connection);
    const std::string mask = TMARCPhoneNumberAdapter::GetEditMask(Connection);
    for (TMaskEdit* phone : {HomePhoneEdit, CellPhoneEdit, AltPhoneEdit}) phone->SetEditMask(mask);
    DisputeCountEdit->SetEnabled(!IsPermissionDenied("circulation.patronDisputeLost.modifyTotalDisputeCount"));
    LostCountEdit->SetEnabled(!IsPermissionDenied("circulation.patronDisputeLost.modifyTotalLostCount"));
}

void TPatronEditorDunq::FillLibraries()
{
    int institution = -1;
    if (Connection && parameter_flags::ReadFlag(Connection, 22)) institution = WorkstationInstitution();
    for (TComboBox* combo : {RegisteringLibraryCombo, HomeLibraryCombo}) {
        combo->GetItems().Clear();
        combo->GetItems().Add(Text("DefaultLibrary"));
    }
    if (Connection) {
        locations_ = std::make_unique<TLocationList>(*Connection, institution);
        for (int i = 0; i < locations_->GetCount(); ++i) {
            const TLocationEntry& entry = locations_->GetEntry(i);
            if (entry.Id % 10000 != 0) continue;
            auto* object = const_cast<TLocationEntry*>(&entry);
            RegisteringLibraryCombo->GetItems().AddObject(entry.Name, object);
            HomeLibraryCombo->GetItems().AddObject(entry.Name, object);
        }
    }
    RegisteringLibraryCombo->SetItemIndex(0);
    HomeLibraryCombo->SetItemIndex(0);
}

void TPatronEditorDunq::LoadLanguages()
{
    TStrings& items = LanguageCombo->GetItems();
    items.Clear();
    languageCodes_.clear();
    languageCodes_.push_back(std::make_unique<TDunqLanguage>(""));
    items.AddObject("", languageCodes_.back().get());
    const std::optional<std::string> path = ResolveDataPath("Catalog\\LanguageCodes.tem");
    if (!path) return;
    std::ifstream file(*path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t semicolon = line.find(';');
        if (semicolon == std::string::npos) continue;
        const std::string name = Trimmed(line.substr(0, semicolon));
        const std::string code = Trimmed(line.substr(semicolon + 1));
        languageCodes_.push_back(std::make_unique<TDunqLanguage>(code));
        items.AddObject(name + " (" + code + ")", languageCodes_.back().get());
    }
}

void TPatronEditorDunq::SelectLanguage(const std::string& code)
{
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    TStrings& items = LanguageCombo->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (const auto* entry = dynamic_cast<const TDunqLanguage*>(items.GetObject(i));
            entry && upper(entry->Code) == upper(code)) {
            LanguageCombo->SetItemIndex(i);
            return;
        }
    languageCodes_.push_back(std::make_unique<TDunqLanguage>(code));
    items.Insert(1, code + " (" + code + ")", languageCodes_.back().get());
    LanguageCombo->SetItemIndex(1);
}

void TPatronEditorDunq::LoadTypes()
{
    typeManager_ = patrons::TPatronTypeManagerFactory::GetManager(Connection);
    PatronTypeFrame->LoadTypes(WorkstationInstitution(), *typeManager_);
}

// ---- opening

void TPatronEditorDunq::ConvertAndKeep(TPartialPtr<TMARCRec> record)
{
    record_ = std::move(record);
    TPatronConverter converter(Connection);
    if (record_) {
        fields_ = converter.FromMARC(*record_, WorkstationInstitution());
        return;
    }
    // A new patron without a template: the fields of an empty patron record.
    TPatronFields empty;
    TPartialPtr<TMARCRec> blank = converter.ToMARC(empty, false, false, false);
    fields_ = blank ? converter.FromMARC(*blank, WorkstationInstitution()) : nullptr;
    if (!fields_) fields_ = std::make_shared<TPatronFields>();
}

TPatronEditorDunq* TPatronEditorDunq::NewPatron(TPartialPtr<TMARCRec> templateRecord)
{
    auto* window = Create<TPatronEditorDunq>(&Application());
    window->loading_ = 1;
    window->LoadTypes();
    window->IsNew = true;
    window->ConvertAndKeep(std::move(templateRecord));
    window->LoadFields(window->fields_);
    window->loading_ = 1;
    for (TLabel* value : {window->NameValue, window->AddressValue, window->HomePhoneValue, window->BirthdateValue,
                          window->BarcodeValue, window->PatronTypeValue, window->PINValue, window->RegLibraryValue})
        if (value->GetCaption().empty()) window->SetHeaderField(nullptr, value, "", true, true);
    window->DeleteButton->SetEnabled(false);
    window->snapshot_ = window->TakeSnapshot();
    TConnection* connection = window->Connection;
    const int location =
        connection && connection->IsInitialized() ? connection->GetCirculationParameters().GetLocation() : 0;
    if (location > 0 && window->locations_)
        if (const TLocationEntry* library = window->locations_->FindLocation(location - location % 10000)) {
            const int index = ExactIndex(window->RegisteringLibraryCombo->GetItems(), library->Name);
            window->RegisteringLibraryCombo->SetItemIndex(index);
            window->HomeLibraryCombo->SetItemIndex(index);
        }
    window->AllowDupCheckoutsCheckBox->SetChecked(true);
    window->fields_->SetRecordPermission("r");
    window->fields_->SetNonLibraryUse("a");
    window->fields_->SetKeepHistory(false);
    window->loading_ = 0;
    window->RefreshHeader();
    window->Show();
    return window;
}

TPatronEditorDunq* TPatronEditorDunq::EditPatron(TPartialPtr<TMARCRec> record, bool keepLock)
{
    auto* window = Create<TPatronEditorDunq>(&Application());
    window->loading_ = 1;
    window->ConvertAndKeep(std::move(record));
    window->LoadTypes();
    window->LoadFields(window->fields_);
    window->snapshot_ = window->TakeSnapshot();
    window->KeepLockOnClose = keepLock;
    window->GetZirpDataButton->SetVisible(false);
    window->loading_ = 0;
    window->UpdateSubmitButton();
    window->Show();
    return window;
}

// ---- loading

void TPatronEditorDunq::LoadFields(IPatronFieldsPtr fields)
{
    if (!fields) return;
    ++loading_;
    fields_ = fields;
    IPatronFields& f = *fields_;
    TitleCombo->SetItemIndex(TDunqTitleTranslator::GetEnglishTitleIndex(f.GetTitle()));
    ChineseTitleCombo->SetItemIndex(TDunqTitleTranslator::GetChineseTitleIndex(f.GetChineseTitle()));
    EnglishNameEdit->SetText(f.GetLastName());
    ChineseNameEdit->SetText(f.GetChineseName());
    RefreshNameHeader(true);
    if (f.GetInCareOf()) {
        InCareOfOption->SetChecked(true);
        InCareOfGroup->SetVisible(true);
        InCareOfTitleCombo->SetItemIndex(ExactIndex(InCareOfTitleCombo->GetItems(), f.GetInCareOfTitle()));
        InCareOfFirstNameEdit->SetText(f.GetInCareOfFirstName());
        InCareOfLastNameEdit->SetText(f.GetInCareOfLastName());
    }
    if (f.GetHasCompanyName()) {
        CompanyOption->SetChecked(true);
        CompanyGroup->SetVisible(true);
        CompanyEdit->SetText(f.GetCompanyName());
    }
    PatronTypeFrame->PatronTypeCombo->SetItemIndex(-1);
    PatronTypeFrame->SelectByCode(f.GetPatronType());
    if (!f.GetRegisteringLibraryName().empty()) {
        int index = ExactIndex(RegisteringLibraryCombo->GetItems(), f.GetRegisteringLibraryName());
        if (index < 0) index = TEditRegisterLibraryFlag::IsSet(Connection) ? -1 : 0;
        RegisteringLibraryCombo->SetItemIndex(index);
    }
    if (!f.GetHomeLibraryName().empty()) {
        const int index = ExactIndex(HomeLibraryCombo->GetItems(), f.GetHomeLibraryName());
        HomeLibraryCombo->SetItemIndex(index < 0 ? 0 : index);
    }
    SelectLanguage(f.GetLanguagePreference());
    ValidNameCheckBox->SetChecked(!f.GetValidName());
    DisplayNameCheckBox->SetChecked(f.GetNameDisplay());
    RecallProtectionCheckBox->SetChecked(f.GetRecallProtection());
    BlockEResourcesCheckBox->SetChecked(f.GetBlockEResources());
    AllowDupCheckoutsCheckBox->SetChecked(f.GetAllowDuplicateCheckouts());
    OccupationCombo->SetItemIndex(ExactIndex(OccupationCombo->GetItems(), f.GetOccupation()));

    std::string lines;
    for (const auto& line : f.GetPrimaryStreetLines()) lines += (lines.empty() ? "" : "\r\n") + line;
    PrimaryAddressMemo->SetText(lines);
    DistrictCombo->SetItemIndex(districts_ ? districts_->IndexOfCode(f.GetDistrict()) : -1);
    lines.clear();
    for (const auto& line : f.GetSecondaryStreetLines()) lines += (lines.empty() ? "" : "\r\n") + line;
    SecondaryAddressMemo->SetText(lines);

    HomePhoneEdit->SetText(f.GetPrimaryPhone());
    CellPhoneEdit->SetText(f.GetCellPhone());
    AltPhoneEdit->SetText(f.GetSecondaryPhone());
    EmailEdit->SetText(f.GetPrimaryEmail());
    EmailDisabledLabel->SetVisible(f.GetPrimaryEmailDisabled());
    const int preference =
        IsNew ? TPatronEditorParameters::GetDefaultCommunicationPreference() : f.GetCommunicationPreference();
    CommunicationPreferenceCombo->SetItemIndex(preference >= 0 && preference < 4 ? preference : -1);
    PhoneCallOptInCheckBox->SetChecked(f.GetPhoneCallOptIn());

    if (birthdateRequired_) {
        if (f.GetBirthdate() != 0) BirthdatePicker->SetDate(f.GetBirthdate());
    } else {
        BirthdateEdit->SetText(f.GetBirthdateText());
    }
    if (f.GetExpirationDate() != 0) ExpirationDatePicker->SetDate(f.GetExpirationDate());
    registrationDate_ = f.GetRegistrationDate() != 0 ? f.GetRegistrationDate() : Now();

    barcodes_ = TStdTypedListFactory::CreateList<IPatronBarcode>();
    if (IListPtr cards = f.GetBarcodes())
        for (int i = 0; i < cards->Count(); ++i) barcodes_->Append(cards->GetItem(i));
    RefreshCardTree();

    encryptedPassword_ = f.GetEncryptedPassword();
    encryptedPIN_ = f.GetEncryptedPIN();
    loadedPassword_ = !f.GetLoadedPassword().empty() ? f.GetLoadedPassword()
                      : !encryptedPassword_.empty()  ? std::string(kEncryptedMarker)
                                                     : std::string();
    loadedPIN_ = !f.GetLoadedPIN().empty() ? f.GetLoadedPIN()
                 : !encryptedPIN_.empty()  ? std::string(kEncryptedMarker)
                                           : std::string();
    PasswordEdit->SetText(f.GetPassword().empty() && !encryptedPassword_.empty() ? kFiveAsterisks : f.GetPassword());
    PINEdit->SetText(f.GetPIN().empty() && !encryptedPIN_.empty() ? kFiveAsterisks : f.GetPIN());

    HKIDEdit->SetText(f.GetHKID());
    loadedOptInStatus_ = f.GetHKIDOptInStatus();
    const int status = loadedOptInStatus_;
    OptInCheckBox->SetChecked(status == 1 || status == 2 || status == 3 || status == 5);
    OptInStatusLabel->SetCaption(dunq::OptInStatusText(status));
    DisabledDateCheckBox->SetChecked(f.GetHKIDDisabledDate() != 0);
    DisabledDatePicker->SetDate(f.GetHKIDDisabledDate() != 0 ? f.GetHKIDDisabledDate() : Date());
    loadedOptInDate_ = f.GetHKIDOptInDate();
    loadedStatusDate_ = status > 2 ? f.GetHKIDDisabledDate() : f.GetHKIDOptInDate();
    loadedDisabledReason_ = f.GetHKIDDisabledReason();
    if (loadedOptInDate_ != 0) OptInDatePicker->SetDate(loadedOptInDate_);
    ExpireDateCheckBox->SetChecked(f.GetHKIDExpireDate() != 0);
    ExpireDatePicker->SetDate(f.GetHKIDExpireDate() != 0 ? f.GetHKIDExpireDate() : Date());

    PassportNumberEdit->SetText(f.GetPassportNumber());
    PassportPlaceEdit->SetText(f.GetPassportIssuingCountry());
    BirthCertificateEdit->SetText(f.GetBirthCertificateNumber());
    BirthCertificatePlaceEdit->SetText(f.GetBirthCertificatePlaceOfIssue());
    OtherIDEdit->SetText(f.GetOtherIDNumber());
    OtherIDPlaceEdit->SetText(f.GetOtherIDPlaceOfIssue());

    blocks_ = f.GetBlocks() ? f.GetBlocks() : TStdTypedListFactory::CreateList<IPatronBlock>();
    RefreshBlockTree();
    notes_ = TStdTypedListFactory::CreateList<IPatronNote>();
    if (IListPtr notes = f.GetNotes())
        for (int i = 0; i < notes->Count(); ++i)
            if (const auto note = std::dynamic_pointer_cast<IPatronNote>(notes->GetItem(i)))
                notes_->Append(TPatronNoteFactory::Copy(*note));
    RefreshNoteTree();
    ShowHistory(f.GetHistory());

    struct TGuarantorValues {
        std::string Title, ChineseTitle, Name, ChineseName, HKID, Address, Phone, AltPhone;
    };
    const TGuarantorValues values[2] = {
        {f.GetGuarantorTitle(), f.GetGuarantorChineseTitle(), f.GetGuarantorName(), f.GetGuarantorChineseName(),
         f.GetGuarantorHKID(), f.GetGuarantorAddress(), f.GetGuarantorPhone(), f.GetGuarantorAlternatePhone()},
        {f.GetSecondGuarantorTitle(), f.GetSecondGuarantorChineseTitle(), f.GetSecondGuarantorName(),
         f.GetSecondGuarantorChineseName(), f.GetSecondGuarantorHKID(), f.GetSecondGuarantorAddress(),
         f.GetSecondGuarantorPhone(), f.GetSecondGuarantorAlternatePhone()}};
    for (int i = 0; i < 2; ++i) {
        TGuarantorControls& g = Guarantor[i];
        g.Title->SetItemIndex(TDunqTitleTranslator::GetEnglishTitleIndex(values[i].Title));
        g.ChineseTitle->SetItemIndex(TDunqTitleTranslator::GetChineseTitleIndex(values[i].ChineseTitle));
        g.Name->SetText(values[i].Name);
        g.ChineseName->SetText(values[i].ChineseName);
        g.HKID->SetText(values[i].HKID);
        g.Address->SetText(values[i].Address);
        g.Phone->SetText(values[i].Phone);
        g.AltPhone->SetText(values[i].AltPhone);
    }

    const std::string category = f.GetReadingProgramCategory();
    CategoryCombo->SetItemIndex(category == "I" ? 0 : category == "F" ? 1 : -1);
    NominatorCombo->SetItemIndex(nominators_ ? nominators_->IndexOfCode(f.GetReadingProgramNominator()) : -1);
    ProgramIdEdit->SetText(f.GetReadingProgramID());
    if (f.GetReadingProgramDateJoined() != 0) DateJoinedPicker->SetDate(f.GetReadingProgramDateJoined());
    JoinedCheckBox->SetChecked(!f.GetReadingProgramID().empty());
    ReadingGroup->SetVisible(JoinedCheckBox->GetChecked());
    DisputeCountEdit->SetText(f.GetDisputeCount());
    LostCountEdit->SetText(f.GetLostCount());
    --loading_;
    RefreshHeader();
}

void TPatronEditorDunq::ShowHistory(const IPatronHistoryPtr& history) { FillHistoryList(*HistoryList, history); }

void TPatronEditorDunq::RefreshCardTree()
{
    ++loading_;
    CardTree->Clear();
    CardTree->SetRootNodeCount(barcodes_ ? barcodes_->Count() : 0);
    for (TVirtualNode* node = CardTree->GetFirst(); node; node = CardTree->GetNext(node))
        if (const auto card = ItemAt<IPatronBarcode>(barcodes_, node))
            CardTree->SetCheckState(node, card->GetExpireDate() != 0 ? 1 : 0);
    --loading_;
    RefreshBarcodeHeader();
}

void TPatronEditorDunq::RefreshBlockTree()
{
    BlockTree->Clear();
    BlockTree->SetRootNodeCount(blocks_ ? blocks_->Count() : 0);
}

void TPatronEditorDunq::RefreshNoteTree()
{
    NoteTree->Clear();
    NoteTree->SetRootNodeCount(notes_ ? notes_->Count() : 0);
}

// ---- header

void TPatronEditorDunq::SetHeaderField(TLabel* caption, TLabel* value, const std::string& text, bool required,
                                       bool inError)
{
    const std::string shown = Trimmed(text);
    value->SetCaption(shown);
    const bool red = inError || (required && shown.empty());
    for (TLabel* label : {caption, value}) {
        if (!label) continue;
        TFont font = label->GetFont();
        font.Color = red ? clRed : clBlack;
        label->SetFont(font);
    }
    auto it = std::find(redValues_.begin(), redValues_.end(), value);
    if (red && it == redValues_.end()) redValues_.push_back(value);
    if (!red && it != redValues_.end()) redValues_.erase(it);
    UpdateSubmitButton();
}

bool TPatronEditorDunq::IsHeaderRed(const TLabel* value) const
{
    return std::find(redValues_.begin(), redValues_.end(), value) != redValues_.end();
}

void TPatronEditorDunq::RefreshNameHeader(bool englishNameLeft)
{
    const std::string name = Trimmed(TitleCombo->GetText() + " " + EnglishNameEdit->GetText());
    const bool missing = IsBlank(EnglishNameEdit->GetText());
    SetHeaderField(NameCaption, NameValue, name, englishNameLeft, missing && (englishNameLeft || IsHeaderRed(NameValue)));
}

void TPatronEditorDunq::RefreshBarcodeHeader()
{
    if (!BarcodeValue) return;
    SetHeaderField(BarcodeCaption, BarcodeValue, dunq::HeaderBarcode(barcodes_), true);
}

void TPatronEditorDunq::RefreshHeader()
{
    if (loading_ > 0 && !fields_) return;
    RefreshNameHeader(false);
    auto formatted = [this](TMaskEdit* edit) {
        return TMARCPhoneNumberAdapter::FormatPhoneNumber(edit->GetText(), Connection);
    };
    std::string address;
    const TStrings& lines = PrimaryAddressMemo->GetLines();
    for (int i = 0; i < lines.GetCount(); ++i) address += (address.empty() ? "" : " ") + Trimmed(lines.Get(i));
    SetHeaderField(AddressCaption, AddressValue, address, true);
    SetHeaderField(HomePhoneCaption, HomePhoneValue, formatted(HomePhoneEdit),
                   TPatronEditorParameters::IsPhoneRequired());
    SetHeaderField(CellPhoneCaption, CellPhoneValue, formatted(CellPhoneEdit), false);
    SetHeaderField(AltPhoneCaption, AltPhoneValue, formatted(AltPhoneEdit), false);
    SetHeaderField(EmailCaption, EmailValue, EmailEdit->GetText(), false);
    if (birthdateRequired_) {
        const TDateTime date = BirthdatePicker->GetDate();
        SetHeaderField(BirthdateCaption, BirthdateValue, date < Now() - 1 ? ShortDate(date) : std::string(), true);
    } else {
        SetHeaderField(BirthdateCaption, BirthdateValue, BirthdateEdit->GetText(), true);
    }
    const auto type = PatronTypeFrame->GetSelectedType();
    SetHeaderField(PatronTypeCaption, PatronTypeValue, type ? type->GetCode() : std::string(), true);
    const int library = RegisteringLibraryCombo->GetItemIndex();
    SetHeaderField(RegLibraryCaption, RegLibraryValue,
                   library > 0 ? RegisteringLibraryCombo->GetItems().Get(library) : std::string(), true);
    SetHeaderField(PINCaption, PINValue, PINEdit->GetText().empty() ? "" : kFiveAsterisks, true);
    RefreshBarcodeHeader();
}

void TPatronEditorDunq::UpdateSubmitButton()
{
    if (!SubmitButton || !PatronTypeFrame || !BarcodeValue) return;
    const bool enabled = !IsHeaderRed(NameValue) && PatronTypeFrame->GetSelectedType() &&
                         (!IsBlank(HomePhoneEdit->GetText()) || !TPatronEditorParameters::IsPhoneRequired()) &&
                         (!birthdateRequired_ || !BirthdateValue->GetCaption().empty()) &&
                         !BarcodeValue->GetCaption().empty();
    SubmitButton->SetEnabled(enabled);
}

TPatronEditorDunq::TSnapshot TPatronEditorDunq::TakeSnapshot() const
{
    TSnapshot s;
    s.Name = NameValue->GetCaption();
    const auto type = PatronTypeFrame->GetSelectedType();
    s.PatronType = type ? type->GetCode() : "";
    s.Address = PrimaryAddressMemo->GetText();
    s.HomePhone = HomePhoneEdit->GetText();
    s.Birthdate = BirthdateValue->GetCaption();
    s.Barcode = dunq::HeaderBarcode(barcodes_);
    s.PIN = PINEdit->GetText();
    const int district = DistrictCombo->GetItemIndex();
    s.District = district >= 0 && districts_ ? districts_->GetEntry(district).Code : "";
    return s;
}

// ---- controls that check themselves

bool TPatronEditorDunq::CheckHKIDEdit()
{
    const std::string id = Trimmed(HKIDEdit->GetText());
    if (id.empty() || THKIDUtils::IsValid(id)) {
        if (id != HKIDEdit->GetText()) HKIDEdit->SetText(id);
        return true;
    }
    Error(GetNewMessage("InvalidHKID"));
    return false;
}

bool TPatronEditorDunq::CheckProgramIdEdit()
{
    std::string normalized;
    if (!dunq::NormalizeProgramId(ProgramIdEdit->GetText(), normalized)) {
        Error(Text("InvalidProgramID"));
        return false;
    }
    if (normalized != ProgramIdEdit->GetText()) ProgramIdEdit->SetText(normalized);
    return true;
}

void TPatronEditorDunq::DisabledDateChanged()
{
    if (loading_ > 0) return;
    const std::string shown = OptInStatusLabel->GetCaption();
    const bool lost = shown == dunq::OptInStatusText(5) || shown == dunq::OptInStatusText(6);
    if (lost && !DisabledDateCheckBox->GetChecked()) MessageDlg(Text("HKIDLostWarning"), TMsgDlgType::mtWarning, mbOK);
}

void TPatronEditorDunq::ApplyCardData(const std::string& hkid, const std::string& chineseName,
                                      const std::string& englishName, const std::string& dateOfBirth)
{
    if (!hkid.empty()) HKIDEdit->SetText(hkid);
    if (!chineseName.empty()) ChineseNameEdit->SetText(chineseName);
    if (!englishName.empty()) {
        EnglishNameEdit->SetText(englishName);
        RefreshNameHeader(true);
    }
    if (!dateOfBirth.empty()) {
        if (birthdateRequired_) {
            if (const auto date = TDateFormatter::YYYYMMDDToDate(dateOfBirth)) BirthdatePicker->SetDate(*date);
        } else {
            BirthdateEdit->SetText(dateOfBirth);
        }
    }
    RefreshHeader();
}

void TPatronEditorDunq::GetZirpDataClick(TObject*)
{
    TOwnedPtr<TZirpInputForm> dialog(new TZirpInputForm(this));
    if (dialog->ShowModal() != mrOk) return;
    ApplyCardData(dialog->HKID, dialog->ChineseName, dialog->EnglishName, dialog->DateOfBirth);
}

// ---- lists

void TPatronEditorDunq::AddCardClick(TObject*)
{
    if (barcodes_->Count() > 0) {
        const auto last = std::dynamic_pointer_cast<IPatronBarcode>(barcodes_->GetItem(barcodes_->Count() - 1));
        if (last && last->GetValue().empty()) return;
    }
    barcodes_->Append(TPatronBarcodeFactory::CreateBarcode());
    RefreshCardTree();
    TVirtualNode* node = CardTree->GetRoot(CardTree->GetRootNodeCount() - 1);
    CardTree->ScrollIntoView(node);
    CardTree->SetFocusedNode(node);
    CardTree->ClearSelection();
    CardTree->SetSelected(node, true);
    CardTree->SetFocus();
    CardTree->EditNode(node, 0);
}

void TPatronEditorDunq::DeleteCardClick(TObject*)
{
    std::vector<std::shared_ptr<IInterface>> gone;
    for (TVirtualNode* node : CardTree->GetSelectedNodes())
        if (auto card = ItemAt<IPatronBarcode>(barcodes_, node)) gone.push_back(card);
    for (const auto& card : gone) barcodes_->Remove(card);
    RefreshCardTree();
}

void TPatronEditorDunq::AddBlockClick(TObject*)
{
    TStringList all, left;
    if (blockCodes_) blockCodes_->ListAssignable(all);
    for (int i = 0; i < all.GetCount(); ++i)
        if (const auto* code = dynamic_cast<const TBlockCode*>(all.GetObject(i)); code && !fields_->HasBlock(code->Code)) {
            bool present = false;
            for (int b = 0; b < blocks_->Count(); ++b)
                if (const auto block = std::dynamic_pointer_cast<IPatronBlock>(blocks_->GetItem(b));
                    block && block->GetCode() == code->Code)
                    present = true;
            if (!present) left.AddObject(all.Get(i), all.GetObject(i));
        }
    if (left.GetCount() == 0) {
        MessageDlg(Text("AllBlocksSet"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TOwnedPtr<TAddPatronBlockForm> dialog(Create<TAddPatronBlockForm>(this));
    dialog->SetBlockCodes(left);
    if (dialog->ShowModal() != mrOk || dialog->BlockCode.empty()) return;
    blocks_->Append(TPatronBlockFactory::CreateBlock(dialog->BlockCode, dialog->BlockNote));
    RefreshBlockTree();
    TVirtualNode* last = BlockTree->GetRoot(BlockTree->GetRootNodeCount() - 1);
    BlockTree->SetFocusedNode(last);
}

void TPatronEditorDunq::DeleteBlockClick(TObject*)
{
    std::vector<IPatronBlockPtr> gone;
    for (TVirtualNode* node : BlockTree->GetSelectedNodes())
        if (auto block = ItemAt<IPatronBlock>(blocks_, node); block && !TPatronBlockUtils::IsSystemBlock(block->GetCode()))
            gone.push_back(block);
    for (const auto& block : gone) {
        removedBlocks_->Append(block);
        blocks_->Remove(block);
    }
    RefreshBlockTree();
}

void TPatronEditorDunq::BlocksDisplayNoteClick(TObject*)
{
    if (const auto block = ItemAt<IPatronBlock>(blocks_, ChosenNode(*BlockTree))) DisplayNoteText(block->GetText());
}

void TPatronEditorDunq::DisplayNoteClick(TObject*)
{
    if (const auto note = ItemAt<IPatronNote>(notes_, ChosenNode(*NoteTree))) DisplayNoteText(note->GetContent());
}

void TPatronEditorDunq::AddNoteClick(TObject*)
{
    notes_->Append(TPatronNoteFactory::Create("500", "Do not print on notices",
                                              "Do not display to public and no alert to note presence", "New Note",
                                              "", false));
    RefreshNoteTree();
    TVirtualNode* last = NoteTree->GetRoot(NoteTree->GetRootNodeCount() - 1);
    NoteTree->SetFocusedNode(last);
    NoteTree->SetFocus();
    NoteTree->EditNode(last, 3);
}

void TPatronEditorDunq::DeleteNoteClick(TObject*)
{
    std::vector<IPatronNotePtr> gone;
    for (TVirtualNode* node : NoteTree->GetSelectedNodes())
        if (auto note = ItemAt<IPatronNote>(notes_, node)) gone.push_back(note);
    for (const auto& note : gone) notes_->Remove(note);
    RefreshNoteTree();
}

// ---- showing and closing

void TPatronEditorDunq::FormShow(TObject*)
{
    int page = 0;
    if (!IsNew)
        page = dunq::StartPage(TPatronEditorParameters::GetStartPage(), pgCount,
                               Trimmed(Guarantor[0].HKID->GetText()).empty());
    if (page >= 0) {
        PageControl->SetActivePageIndex(-1);
        PageControl->SetActivePageIndex(page);
    }
    if (PageControl->GetActivePageIndex() == pgName) {
        SetActiveControl(TitleCombo);
        TitleCombo->SetFocus();
    }
}

void TPatronEditorDunq::NextActionExecute(TObject*)
{
    PageControl->SelectNextPage(true);
}

std::string TPatronEditorDunq::GetHeldPackageName() const
{
    const TXarTaskPackageRecord* package = GetHeldStateRecord();
    return package ? package->GetPackageName() : std::string();
}

TXarTaskPackageRecord* TPatronEditorDunq::GetHeldStateRecord() const
{
    return dynamic_cast<TXarTaskPackageRecord*>(heldStateRecord_.get());
}

void TPatronEditorDunq::DeleteHeldStateRecord()
{
    if (!heldStateRecord_) return;
    const std::string name = GetHeldPackageName();
    heldStateRecord_.reset();
    if (name.empty() || !Connection) return;
    try {
        TXarESDeleteTaskPackageRequest request(Connection);
        request.SetString(1, name);
        // Answered before anything else goes on.
        Connection->SendRequest(request);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        Error(DescribeException(e));
    }
}

void TPatronEditorDunq::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = true;
    if (TakeSnapshot() != snapshot_ || (heldStateRecord_ && !Saved))
        canClose = MessageDlg(PatronEditorCatTexts().Find("ConfirmClose")
                                  ? GetDataModuleMessage(PatronEditorCatTexts(), "ConfirmClose")
                                  : std::string(),
                              TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    if (canClose) DeleteHeldStateRecord();
}

void TPatronEditorDunq::FormClose(TObject*, TCloseAction& action)
{
    if (!KeepLockOnClose && record_ && !IsNew) TPatronEditorMARCHandler::ReleaseLock(*record_);
    action = TCloseAction::caFree;
}

// ---- submitting

void TPatronEditorDunq::HandleServerMessage(TXarPDU& pdu)
{
    if (!AwaitingResponse) return;
    AwaitingResponse = false;
    ResponseCode = TPatronEditorMARCHandler::HandleSaveResponse(
        pdu, this, [this](TObject*, TObject*, TAPISearch* ran) {
            TAPISearchPtr search(ran, ReleaseSearch);
            // The package of an earlier refusal goes first.
            DeleteHeldStateRecord();
            if (search && search->GetResultCount() > 0) heldStateRecord_ = search->ExtractRecord(1);
        });
    if (ResponseCode > 0) BringToFront();
}

void TPatronEditorDunq::ShowCollectError(int code)
{
    struct TError {
        int Page;
        std::string Text;
    };
    auto error = [&]() -> TError {
        switch (code) {
            case 1: return {pgName, Text("HomeLibraryMissing")};
            case 2: return {pgName, Text("RegisteringLibraryMissing")};
            case 4: return {pgGuarantor, DiagnosticText(5394)};
            case 5: return {pgGuarantor, GetNewMessage("InvalidHKID")};
            case 6: return {pgReadingProgram, Text("ReadingProgramIncomplete")};
            case 7: return {pgIdentification, DiagnosticText(5309)};
            case 8: return {pgIdentification, DiagnosticText(5310)};
            case 9: return {pgIdentification, DiagnosticText(5361)};
            case 10: return {pgIdentification, DiagnosticText(5362)};
            case 11: return {pgIdentification, GetNewMessage("InvalidBarcodeError")};
            case 12: return {pgIdentification, Text("SameGuarantorHKID")};
            case 13: return {pgNotes, Text("NoteTooLong")};
            case 14: return {pgDates, Text("ExpirationBeforeRegistration")};
            case 15: return {pgEmailPhone, Text("PreferenceRequiresEmail")};
            case 16: return {pgEmailPhone, Text("PreferenceRequiresCell")};
            case 17: return {pgSecondGuarantor, DiagnosticText(5394)};
            case 18: return {pgSecondGuarantor, GetNewMessage("InvalidHKID")};
            default: return {-1, ""};
        }
    }();
    if (error.Page < 0) return;
    PageControl->SetActivePageIndex(error.Page);
    Error(error.Text);
}

void TPatronEditorDunq::SubmitActionExecute(TObject*)
{
    SubmitButton->SetEnabled(false);
    struct TEnableAgain {
        TPatronEditorDunq* window;
        ~TEnableAgain() { window->UpdateSubmitButton(); }
    };
    if (!TEmailAddressValidator::IsValid(EmailEdit->GetText())) {
        PageControl->SetActivePageIndex(pgEmailPhone);
        Error(GetNewMessage("InvalidEmail"));
        EmailEdit->SetFocus();
        UpdateSubmitButton();
        return;
    }
    int code = psNotSaved;
    ResponseCode = psNotSaved;
    try {
        code = CollectFields();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        AwaitingResponse = false;
        Application().HandleException(e);
        code = 0;
        ResponseCode = psNotSaved;
    }
    if (code != 0) {
        ShowCollectError(code);
        UpdateSubmitButton();
        return;
    }
    // The window closes only when the server kept the record.
    if (ResponseCode == psSaved) {
        snapshot_ = TakeSnapshot();
        Saved = true;
        ResponseCode = 0;
        DeleteHeldStateRecord();
        Close();
        return;
    }
    if (ResponseCode == psCorrectPatron) PageControl->SetActivePageIndex(pgIdentification);
    if (ResponseCode == psCorrectReading) PageControl->SetActivePageIndex(pgReadingProgram);
    ResponseCode = 0;
    UpdateSubmitButton();
}

bool TPatronEditorDunq::GuarantorRequired(int flag) const
{
    const auto type = PatronTypeFrame->GetSelectedType();
    if (!type) return false;
    switch (flag) {
        case 1: return type->GetFlag1();
        case 2: return type->GetFlag2();
        case 3: return type->GetFlag3();
        case 4: return type->GetFlag4();
        default: return type->GetFlag5();
    }
}

int TPatronEditorDunq::CollectFields()
{
    AwaitingResponse = true;
    IPatronFields& f = *fields_;
    int code = 0;
    // 2. Names.
    std::string title;
    TDunqTitleTranslator::GetEnglishTitle(TitleCombo->GetItemIndex(), title);
    f.SetTitle(title);
    f.SetLastName(EnglishNameEdit->GetText());
    f.SetChineseName(ChineseNameEdit->GetText());
    TDunqTitleTranslator::GetChineseTitle(ChineseTitleCombo->GetItemIndex(), title);
    f.SetChineseTitle(title);
    if (const int occupation = OccupationCombo->GetItemIndex(); occupation >= 0)
        f.SetOccupation(kOccupations[static_cast<size_t>(occupation)]);
    // 3.
    if (InCareOfOption->GetChecked()) {
        f.SetInCareOf(true);
        f.SetInCareOfTitle(InCareOfTitleCombo->GetText());
        f.SetInCareOfFirstName(InCareOfFirstNameEdit->GetText());
        f.SetInCareOfLastName(InCareOfLastNameEdit->GetText());
    }
    if (CompanyOption->GetChecked()) {
        f.SetHasCompanyName(true);
        f.SetCompanyName(CompanyEdit->GetText());
    }
    // 4.
    if (const auto type = PatronTypeFrame->GetSelectedType()) f.SetPatronType(type->GetCode());
    // 5.
    auto library = [&](TComboBox* combo, int missing, bool home) {
        const int index = combo->GetItemIndex();
        if (index < 0) {
            code = missing;
            return;
        }
        if (index == 0) return;
        const auto* entry = dynamic_cast<const TLocationEntry*>(combo->GetItems().GetObject(index));
        const std::string number = entry ? std::to_string(entry->Id) : std::string();
        if (home) {
            f.SetHomeLibraryName(combo->GetItems().Get(index));
            f.SetHomeLibraryNumber(number);
        } else {
            f.SetRegisteringLibraryName(combo->GetItems().Get(index));
            f.SetRegisteringLibraryNumber(number);
        }
    };
    library(HomeLibraryCombo, 1, true);
    library(RegisteringLibraryCombo, 2, false);
    // 6, 7.
    if (const int index = LanguageCombo->GetItemIndex(); index >= 0)
        if (const auto* language = dynamic_cast<const TDunqLanguage*>(LanguageCombo->GetItems().GetObject(index)))
            f.SetLanguagePreference(language->Code);
    f.SetValidName(ValidNameCheckBox->GetChecked());
    f.SetNameDisplay(!DisplayNameCheckBox->GetChecked());
    f.SetRecallProtection(RecallProtectionCheckBox->GetChecked());
    f.SetBlockEResources(BlockEResourcesCheckBox->GetChecked());
    f.SetAllowDuplicateCheckouts(AllowDupCheckoutsCheckBox->GetChecked());
    // 8. At most five lines of each address.
    f.SetPrimaryStreetText(FirstFiveLines(PrimaryAddressMemo));
    if (f.GetPrimaryStreetLines().empty()) f.SetPrimaryStreetText(ToBeEntered());
    if (const int district = DistrictCombo->GetItemIndex(); district >= 0 && districts_)
        f.SetDistrict(districts_->GetEntry(district).Code);
    f.SetSecondaryStreetText(FirstFiveLines(SecondaryAddressMemo));
    if (f.GetSecondaryStreetLines().empty()) f.SetSecondaryStreetText(ToBeEntered());
    // 9-11.
    f.SetPrimaryPhone(HomePhoneEdit->GetText());
    f.SetSecondaryPhone(AltPhoneEdit->GetText());
    const int preference = CommunicationPreferenceCombo->GetItemIndex();
    f.SetCommunicationPreference(preference);
    if ((preference == 1 || preference == 3) && IsBlank(EmailEdit->GetText()))
        code = 15;
    else
        f.SetPrimaryEmail(EmailEdit->GetText());
    if ((preference == 2 || preference == 3) && IsBlank(CellPhoneEdit->GetText()))
        code = 16;
    else
        f.SetCellPhone(CellPhoneEdit->GetText());
    // 12, 13.
    f.SetPhoneCallOptIn(PhoneCallOptInCheckBox->GetChecked());
    if (birthdateRequired_)
        f.SetBirthdate(BirthdatePicker->GetDate());
    else
        f.SetBirthdateText(BirthdateEdit->GetText());
    if (!(std::floor(registrationDate_) < std::floor(ExpirationDatePicker->GetDate())))
        code = 14;
    else
        f.SetExpirationDate(ExpirationDatePicker->GetDate());
    // 14. Cards.
    bool cardsValid = true;
    if (!TCatalogingRegistryInterface().GetIgnoreDunqBarcodeValidation())
        for (int i = 0; i < barcodes_->Count() && cardsValid; ++i)
            if (const auto card = std::dynamic_pointer_cast<IPatronBarcode>(barcodes_->GetItem(i));
                card && !TItemPatronBarcodeValidator::IsValid(card->GetValue()))
                cardsValid = false;
    if (!cardsValid)
        code = 11;
    else
        f.SetBarcodes(barcodes_);
    // 15. Secrets.
    f.SetPassword(PasswordEdit->GetText() == kFiveAsterisks ? std::string() : PasswordEdit->GetText());
    f.SetLoadedPassword(loadedPassword_);
    f.SetPIN(PINEdit->GetText() == kFiveAsterisks ? std::string() : PINEdit->GetText());
    f.SetLoadedPIN(loadedPIN_);
    f.SetEncryptedPassword(encryptedPassword_);
    f.SetEncryptedPIN(encryptedPIN_);
    if (dunq::DefaultSecretsFromPhone()) {
        const std::string fromPhone = dunq::SecretFromPhone(HomePhoneEdit->GetText());
        if (!fromPhone.empty() && PINEdit->GetText().empty()) {
            f.SetPIN(fromPhone);
            f.SetEncryptedPIN("");
        }
        if (!fromPhone.empty() && PasswordEdit->GetText().empty()) {
            f.SetPassword(fromPhone);
            f.SetEncryptedPassword("");
        }
    }
    // 16.
    if (GuarantorRequired(2) && IsBlank(HKIDEdit->GetText()))
        code = 7;
    else
        f.SetHKID(HKIDEdit->GetText());
    // 17. The opt-in status.
    dunq::TOptInInput in;
    in.IsNew = IsNew;
    in.OptInChecked = OptInCheckBox->GetChecked();
    in.LoadedStatus = loadedOptInStatus_;
    in.LoadedOptInDate = loadedOptInDate_;
    in.LoadedDisabledReason = loadedDisabledReason_;
    in.LoadedStatusDate = loadedStatusDate_;
    in.DisabledDateChecked = DisabledDateCheckBox->GetChecked();
    in.DisabledDate = DisabledDatePicker->GetDate();
    in.ExpireDateChecked = ExpireDateCheckBox->GetChecked();
    in.ExpireDate = ExpireDatePicker->GetDate();
    in.Now = Now();
    in.LostReason = kCardReasons[0];
    const dunq::TOptInResult optIn = dunq::CollectOptIn(in);
    f.SetHKIDOptInStatus(optIn.Status);
    f.SetHKIDOptInDate(optIn.OptInDate);
    f.SetHKIDDisabledDate(optIn.DisabledDate);
    f.SetHKIDDisabledReason(optIn.DisabledReason);
    f.SetHKIDExpireDate(optIn.ExpireDate);
    // 18. Identity documents.
    if (GuarantorRequired(3) && IsBlank(PassportNumberEdit->GetText())) {
        code = 8;
    } else {
        f.SetPassportNumber(PassportNumberEdit->GetText());
        f.SetPassportIssuingCountry(PassportPlaceEdit->GetText());
    }
    if (GuarantorRequired(4) && IsBlank(BirthCertificateEdit->GetText())) {
        code = 9;
    } else {
        f.SetBirthCertificateNumber(BirthCertificateEdit->GetText());
        f.SetBirthCertificatePlaceOfIssue(BirthCertificatePlaceEdit->GetText());
    }
    if (GuarantorRequired(5) && IsBlank(OtherIDEdit->GetText())) {
        code = 10;
    } else {
        f.SetOtherIDNumber(OtherIDEdit->GetText());
        f.SetOtherIDPlaceOfIssue(OtherIDPlaceEdit->GetText());
    }
    // 19. Blocks.
    f.SetBlocks(blocks_);
    TRemoveBlock remover(fields_);
    for (int i = 0; i < removedBlocks_->Count(); ++i) remover.Execute(removedBlocks_->GetItem(i));
    removedBlocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    // 20. Notes, counted in bytes.
    bool notesFit = true;
    for (int i = 0; i < notes_->Count(); ++i)
        if (const auto note = std::dynamic_pointer_cast<IPatronNote>(notes_->GetItem(i));
            note && note->GetContent().size() > 2000)
            notesFit = false;
    if (!notesFit)
        code = 13;
    else
        f.SetNotes(notes_);
    // 21. Guarantor.
    const TGuarantorControls& first = Guarantor[0];
    if (GuarantorRequired(1) &&
        (first.Title->GetItemIndex() < 0 || IsBlank(first.Name->GetText()) || IsBlank(first.HKID->GetText()))) {
        code = 4;
    } else if (!IsBlank(first.HKID->GetText()) && !THKIDUtils::IsValid(Trimmed(first.HKID->GetText()))) {
        code = 5;
    } else {
        f.SetGuarantorTitle(first.Title->GetText());
        f.SetGuarantorName(first.Name->GetText());
        f.SetGuarantorChineseName(first.ChineseName->GetText());
        f.SetGuarantorHKID(first.HKID->GetText());
        f.SetGuarantorAddress(FirstFiveLines(first.Address));
        f.SetGuarantorPhone(first.Phone->GetText());
        f.SetGuarantorAlternatePhone(first.AltPhone->GetText());
        f.SetGuarantorChineseTitle(first.ChineseTitle->GetText());
        if (f.GetGuarantorAddress().empty()) f.SetGuarantorAddress(ToBeEntered());
    }
    // 22. Second guarantor, only while nothing failed.
    if (code == 0) {
        const TGuarantorControls& second = Guarantor[1];
        const int filled = (second.Title->GetItemIndex() >= 0 ? 1 : 0) + (IsBlank(second.Name->GetText()) ? 0 : 1) +
                           (IsBlank(second.HKID->GetText()) ? 0 : 1);
        if (filled > 0 && filled < 3)
            code = 17;
        else if (!IsBlank(second.HKID->GetText()) && !THKIDUtils::IsValid(Trimmed(second.HKID->GetText())))
            code = 18;
        if (code == 0 && filled == 3) {
            f.SetSecondGuarantorTitle(second.Title->GetText());
            f.SetSecondGuarantorName(second.Name->GetText());
            f.SetSecondGuarantorChineseName(second.ChineseName->GetText());
            f.SetSecondGuarantorHKID(second.HKID->GetText());
            f.SetSecondGuarantorAddress(FirstFiveLines(second.Address));
            f.SetSecondGuarantorPhone(second.Phone->GetText());
            f.SetSecondGuarantorAlternatePhone(second.AltPhone->GetText());
            f.SetSecondGuarantorChineseTitle(second.ChineseTitle->GetText());
            if (f.GetSecondGuarantorAddress().empty()) f.SetSecondGuarantorAddress(ToBeEntered());
        }
    }
    // 23.
    if (!Trimmed(f.GetGuarantorHKID()).empty() && Trimmed(f.GetGuarantorHKID()) == Trimmed(f.GetHKID())) code = 12;
    // 24. Reading programme.
    if (JoinedCheckBox->GetChecked()) {
        const int category = CategoryCombo->GetItemIndex();
        const int nominator = NominatorCombo->GetItemIndex();
        if (category < 0 || nominator < 0 || IsBlank(ProgramIdEdit->GetText()) || DateJoinedPicker->GetDate() == 0) {
            code = 6;
        } else {
            f.SetReadingProgramCategory(category == 0 ? "I" : "F");
            f.SetReadingProgramNominator(nominators_->GetEntry(nominator).Code);
            f.SetReadingProgramID(ProgramIdEdit->GetText());
            f.SetReadingProgramDateJoined(DateJoinedPicker->GetDate());
        }
    }
    // 25.
    f.SetDisputeCount(DisputeCountEdit->GetText());
    f.SetLostCount(LostCountEdit->GetText());
    // 26.
    if (code != 0) {
        AwaitingResponse = false;
        return code;
    }
    ResponseCode = psNotSaved;
    return TPatronEditorMARCHandler::SubmitRecord(true, Connection, record_.get(), IsNew, f,
                                                  [this](TObject* from, TObject& reply) {
                                                      DispatchAPIMessage(from, reply);
                                                  });
}

void InstallCustomerPatronEditor(bool install)
{
    if (!install) {
        TPatronEditorFactory::SetCustomerEditor(nullptr);
        SetZirpInfoHandlerFactory(nullptr);
        return;
    }
    SetZirpInfoHandlerFactory([] { return std::make_shared<zirp::TZirpInfoHandler>(); });
    TPatronEditorFactory::SetCustomerEditor([](TPartialPtr<TMARCRec> record, bool isNew, bool keepLock) {
        if (isNew)
            TPatronEditorDunq::NewPatron(std::move(record));
        else if (record)
            TPatronEditorDunq::EditPatron(std::move(record), keepLock);
    });
}

}  // namespace halvex
