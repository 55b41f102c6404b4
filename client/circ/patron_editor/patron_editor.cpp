/*
 * Shows a patron's record in a window of tabbed pages, with a header that repeats the main values
 * and turns them red while something needed is missing. The factory decides from a parameter and
 * the workstation's settings whether this window or an installed customer editor opens. The
 * constructor builds the controls, FormCreate fills the lists once a connection is bound, and
 * NewPatron or EditPatron then converts the record to fields_ and has LoadFields put them into the
 * controls. Leaving a control refreshes its header label, and each refresh decides anew whether
 * Submit is enabled. loading_ counts nested programmatic changes, and edits count as the user's
 * only while it is zero.
 */
#include "client/circ/patron_editor/patron_editor.h"

#include <algorithm>

#include "client/cat/editor/editor_manager.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_record_handler.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_builders.h"
#include "client/circ/patrons/patron_converter.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_languages.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/circ/patrons/postal_codes.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_retriever.h"
#include "client/parameters/user_list.h"
#include "client/permissions/permission_applicator.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/protocol/records/catalogue/record_copier.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "components/multi_column_list_box.h"
#include "utilities/date_formatter.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {

using namespace ui;

namespace {

using patron_editor_controls::ExactIndex;
using patron_editor_controls::IsBlank;
using patron_editor_controls::Named;
using patron_editor_controls::Trimmed;

constexpr const char* kFiveAsterisks = "*****";

// The function-local static is created on first use, so an editor can be installed at any point of
// the start-up. It is empty until then, and callers test it before calling.
TPatronEditorFactory::TCustomerEditor& CustomerEditor()
{
    static TPatronEditorFactory::TCustomerEditor editor;
    return editor;
}

// Built-in English texts that FormText uses when the language table has no translation. A name
// that is not listed here falls through to the caller's own fallback.
const TMessageTable& PatronEditorFormTexts()
{
    static const TMessageTable table(
        "PatronEditor",
        {
            {"DefaultLibrary", "None"},
            {"HomeLibraryMissingMsg", "Please select a Home Library."},
            {"RegisteringLibraryMissingMsg", "Please select a Registering Library."},
            {"ExpirationBeforeCreate",
             "The patron expiration date cannot be before or equal to their registration date, please correct."},
            {"CommunicationPrefRequiresEmail",
             "The communication preference selected requires an email address, please correct."},
            {"CommunicationPrefRequiresText",
             "The communication preference selected requires a cell phone number, please correct."},
        });
    return table;
}

TLabel* Caption(TComponent* owner, const char* name, const std::string& text, TControl* focus = nullptr)
{
    auto* label = Named<TLabel>(owner, name);
    label->SetCaption(text);
    // Ties the label's & shortcut to the control. A label without a target keeps its text only.
    if (focus) label->SetFocusControl(focus);
    return label;
}

// The style lets the user pick entries but not type. SelectText depends on this: it puts unknown
// text only into combos that allow typing.
TComboBox* ListCombo(TComponent* owner, const char* name)
{
    auto* combo = Named<TComboBox>(owner, name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

void SetItems(TComboBox* combo, const std::vector<std::string>& items)
{
    combo->GetItems().Clear();
    for (const auto& item : items) combo->GetItems().Add(item);
}

// A value missing from the list clears the selection. In an editable combo it is then shown as
// typed text, so a title such as "Prof." from a record is not lost merely because the list offers
// only "Dr.", "Miss" and the like. In a pick-only combo the value is simply not shown.
void SelectText(TComboBox* combo, const std::string& text)
{
    const int index = ExactIndex(combo->GetItems(), text);
    combo->SetItemIndex(index);
    if (index < 0 && combo->GetStyle() == TComboBoxStyle::csDropDown) combo->SetText(text);
}

// Gives 0 when the institution cannot be determined: without a connection, before it is
// initialized, or when reading the parameters fails.
int Institution(TConnection* connection)
{
    if (!connection || !connection->IsInitialized()) return 0;
    try {
        TCirculationParameters& parameters = connection->GetCirculationParameters();
        // The workstation's institution, else that of its location.
        const int institution = parameters.GetInstitution();
        return institution != 0 ? institution : parameters.GetInstitutionOfLocation(parameters.GetLocation());
    } catch (const EAssertionFailed&) {
        // Assertion failures are caught first and passed on, because the general handler below
        // would otherwise turn them into an ordinary 0.
        throw;
    } catch (const std::exception&) {
        return 0;
    }
}

// Like Institution, gives 0 when there is no usable connection or the parameters cannot be read.
// NewPatron takes 0 as a sign to leave the library combos alone.
int Location(TConnection* connection)
{
    if (!connection || !connection->IsInitialized()) return 0;
    try {
        return connection->GetCirculationParameters().GetLocation();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
        return 0;
    }
}

// The patron editor as the cataloguing editor's record editors see it.
class TPatronRecordEditors : public IRecordEditors {
public:
    void ShowPatronEditor(TPartialPtr<TMARCRec> record, int mode) override
    {
        // Mode 1 opens a new patron even without a record. In the other modes there must be a
        // record to edit, and a null one opens nothing.
        if (mode == 1)
            TPatronEditorFactory::NewPatron(std::move(record));
        else if (record)
            TPatronEditorFactory::ShowEditor(std::move(record), false);
    }
};

}  // namespace

const TMessageTable& PatronEditorItemStrings()
{
    // The two digits at the end of each key are the entry's index in its combo. FillCodeLists
    // builds the keys from that index, and LoadFields uses stored numbers as the selection, so
    // reordering texts here would change what a stored value shows.
    static const TMessageTable table("ItemStringsModule",
                                     {
                                         {"PatronEditorCommPref00", "Paper"},
                                         {"PatronEditorCommPref01", "E-mail"},
                                         {"PatronEditorCommPref02", "Text"},
                                         {"PatronEditorCommPref03", "Text and E-mail"},
                                         {"PatronEditorProxyNoti00", "Responsible person notified first"},
                                         {"PatronEditorProxyNoti01", "Subordinate notified first"},
                                         {"PatronEditorRecordPerm00", "Restricted to a single library"},
                                         {"PatronEditorRecordPerm01", "Read by another library"},
                                         {"PatronEditorRecordPerm02", "Copy to another library"},
                                     });
    return table;
}

const TMessageTable& PatronEditorCatTexts()
{
    static const TMessageTable table(
        "CatModule",
        {
            {"PatronEditorNotesMostRecentChange", "Most Recent Change"},
            {"PatronEditorNotesPreviousChanges", "Previous Changes"},
            {"PatronEditorNotesRecordCreated", "Record Created"},
            {"PatronEditorNotesDate", "Date"},
            {"PatronEditorNotesOperator", "Operator"},
            {"ConfirmClose", "The record has not been saved to the database. Do you really want to close?"},
        });
    return table;
}

// ---- the factory

TPatronEditorFactory::TVariant TPatronEditorFactory::ChooseVariant()
{
    // With the parameter at 0 the customer editor is the rule and the GetHalvexInternal2 setting
    // switches to the standard one. With 1 it is the other way round: the standard editor is the
    // rule and GetHalvexInternal3 switches to the customer one. With a different value no editor
    // opens.
    const TOPACRegistryInterface registry;
    switch (TPatronEditorParameters::GetValue()) {
        case 0:
            return registry.GetHalvexInternal2() ? TVariant::Standard : TVariant::Customer;
        case 1:
            return registry.GetHalvexInternal3() ? TVariant::Customer : TVariant::Standard;
        default:
            return TVariant::None;
    }
}

void TPatronEditorFactory::NewPatron(TPartialPtr<TMARCRec> record)
{
    switch (ChooseVariant()) {
        case TVariant::Standard:
            // A patron opened from outside gets window number 1 and the configured defaults.
            // Duplicates made in the window itself bypass the factory and pass their own number.
            TPatronEditor::NewPatron(std::move(record), 1, true);
            break;
        case TVariant::Customer:
            // The two flags say "new patron" and "keep the lock". When the customer variant is
            // chosen but no editor is installed, the record is dropped and nothing opens.
            if (CustomerEditor()) CustomerEditor()(std::move(record), true, false);
            break;
        case TVariant::None:
            break;
    }
}

void TPatronEditorFactory::ShowEditor(TPartialPtr<TMARCRec> record, bool keepLock)
{
    switch (ChooseVariant()) {
        case TVariant::Standard:
            TPatronEditor::EditPatron(std::move(record), keepLock);
            break;
        case TVariant::Customer:
            if (CustomerEditor()) CustomerEditor()(std::move(record), false, keepLock);
            break;
        case TVariant::None:
            break;
    }
}

void TPatronEditorFactory::SetCustomerEditor(TCustomerEditor editor) { CustomerEditor() = std::move(editor); }

void InstallPatronEditors() { SetRecordEditors(std::make_shared<TPatronRecordEditors>()); }

// ---- the window

TPatronEditor::TPatronEditor(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PatronEditor");
    SetCaption("Patron Editor");
    SetHelpContext(2213);
    SetMinSize(720, 560);
    // Keeps handlers that fire while the controls are being built from marking the window edited.
    loading_ = 1;

    ActionList = Named<TActionList>(this, "ActionList");
    // Creates an action that belongs to the window and to its action list. Buttons and menu items
    // are attached to these actions later, so enabling or disabling an action reaches them too.
    auto action = [this](const char* name, const char* caption) {
        auto* a = Named<TAction>(this, name);
        a->SetCaption(caption);
        a->SetActionList(ActionList);
        return a;
    };
    SaveRecordAction = action("SaveRecordAction", "Submit");
    // F11 saves to the database here as it does in the MARC editor.
    SaveRecordAction->SetShortCut(vk::F11);
    NextTabAction = action("NextTabAction", "Next");
    DuplicateRecordAction = action("DuplicateRecordAction", "Duplicate Record in New Editor");
    BlockDeleteAction = action("BlockDeleteAction", "Delete");
    SaveRecordAction->OnExecute = [this](TObject* s) { SaveRecordActionExecute(s); };
    NextTabAction->OnExecute = [this](TObject* s) { NextTabActionExecute(s); };
    DuplicateRecordAction->OnExecute = [this](TObject* s) { DuplicateRecordActionExecute(s); };
    BlockDeleteAction->OnExecute = [this](TObject* s) { BlockDeleteActionExecute(s); };
    BlockDeleteAction->OnUpdate = [this](TObject* s) { BlockDeleteActionUpdate(s); };

    BuildHeader();
    PatronPageControl = Named<TPageControl>(this, "PatronPageControl");
    // The order of these calls fixes the page numbers. InitialPage compares the configured start
    // page with fixed numbers from 7 to 10, and AssignHelpContexts numbers the help topics by page
    // index, so a page added or moved here means changing both.
    BuildNamePage();
    BuildAddressPages();
    BuildPhonePage();
    BuildBirthdatePage();
    BuildCardPage();
    BuildNotesPage();
    BuildBlocksPage();
    BuildOtherPages();

    SubmitButton = Named<TButton>(this, "SubmitButton");
    SubmitButton->SetAction(SaveRecordAction);
    NextButton = Named<TButton>(this, "NextButton");
    NextButton->SetAction(NextTabAction);
    CloseButton = Named<TButton>(this, "CloseButton");
    CloseButton->SetCaption("Close");
    DeleteButton = Named<TButton>(this, "DeleteButton");
    DeleteButton->SetCaption("Delete");
    CloseButton->OnClick = [this](TObject*) { Close(); };
    DeleteButton->OnClick = [this](TObject* s) { DeleteButtonClick(s); };

    FormPopup = Named<TPopupMenu>(this, "FormPopup");
    auto* duplicate = Named<TMenuItem>(this, "DuplicateRecordItem");
    duplicate->SetAction(DuplicateRecordAction);
    FormPopup->GetItems()->Add(duplicate);
    FormWhatsThisItem = AddWhatsThisItem(*FormPopup, this, "FormWhatsThisItem");
    SetPopupMenu(FormPopup);
    AssignHelpContexts();

    auto& column = SetColumnLayout();
    column.Add(HeaderGroupBox);
    column.Add(PatronPageControl, 1);
    auto& buttons = column.AddRow();
    buttons.Add(DeleteButton);
    buttons.AddStretch();
    buttons.Add(NextButton);
    buttons.Add(SubmitButton);
    buttons.Add(CloseButton);

    PatronPageControl->OnChange = [this](TObject*) { UpdateSubmitButton(); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    // Has to come after all edit handlers are set, because it wraps the ones it finds. A handler
    // assigned to one of these controls later would replace the wrapper, and its changes would no
    // longer mark the window edited.
    WatchEdits();
    // After the base window has bound the connection.
    OnCreate = [this](TObject*) {
        // Raised as a counter and not set to 1, so a surrounding load that has already raised it
        // stays in force when FormCreate ends.
        ++loading_;
        FormCreate();
        --loading_;
    };
    loading_ = 0;
}

TPatronEditor::~TPatronEditor() = default;

void TPatronEditor::BuildHeader()
{
    HeaderGroupBox = Named<TGroupBox>(this, "HeaderGroupBox");
    auto& grid = HeaderGroupBox->SetGridLayout();
    // Holds the addresses of the window's label members, so that one loop can create each pair and
    // store it in its member.
    struct TPair {
        TLabel** caption;
        TLabel** value;
        const char* captionName;
        const char* valueName;
        const char* text;
    };
    const TPair pairs[] = {
        {&NameCaption, &NameValue, "NameCaption", "NameValue", "Name:"},
        {&AddressCaption, &AddressValue, "AddressCaption", "AddressValue", "Address:"},
        {&CityCaption, &CityValue, "CityCaption", "CityValue", "City:"},
        {&StateCaption, &StateValue, "StateCaption", "StateValue", "State:"},
        {&ZipCaption, &ZipValue, "ZipCaption", "ZipValue", "Zip:"},
        {&PrimaryPhoneCaption, &PrimaryPhoneValue, "PrimaryPhoneCaption", "PrimaryPhoneValue", "Primary Phone:"},
        {&AltPhoneCaption, &AltPhoneValue, "AltPhoneCaption", "AltPhoneValue", "Alternate Phone:"},
        {&CellPhoneCaption, &CellPhoneValue, "CellPhoneCaption", "CellPhoneValue", "Cell Phone:"},
        {&EmailCaption, &EmailValue, "EmailCaption", "EmailValue", "Email:"},
        {&BirthdateCaption, &BirthdateValue, "BirthdateCaption", "BirthdateValue", "Birthdate:"},
        {&BarcodeCaption, &BarcodeValue, "BarcodeCaption", "BarcodeValue", "Barcode:"},
        {&PatronTypeCaption, &PatronTypeValue, "PatronTypeCaption", "PatronTypeValue", "Patron Type:"},
        {&PasswordCaption, &PasswordValue, "PasswordCaption", "PasswordValue", "Password:"},
    };
    int i = 0;
    for (const auto& pair : pairs) {
        *pair.caption = Caption(this, pair.captionName, pair.text);
        *pair.value = Named<TLabel>(this, pair.valueName);
        (*pair.value)->SetMinSize(150, 0);
        // Three caption and value pairs share a row. Zip is pair 4, so it lands in row 4 / 3 = 1,
        // with its caption in column (4 % 3) * 2 = 2 and its value in column 3.
        grid.Add(*pair.caption, i / 3, (i % 3) * 2);
        grid.Add(*pair.value, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    // Only columns 1, 3 and 5, which hold the values, take up extra width. The captions keep their
    // size.
    for (int c = 1; c < 6; c += 2) grid.SetColumnStretch(c, 1);
}

void TPatronEditor::BuildNamePage()
{
    NameTabSheet = Named<TTabSheet>(this, "NameTabSheet");
    NameTabSheet->SetCaption("&Name");
    NameTabSheet->SetPageControl(PatronPageControl);
    auto& form = NameTabSheet->SetFormLayout();

    TitleCombo = Named<TComboBox>(this, "TitleCombo");
    // The empty last entry lets the user go back to no title after choosing one.
    SetItems(TitleCombo, {"Dr.", "Miss", "Mr.", "Mrs.", "Ms.", ""});
    TitleLabel = Caption(this, "TitleLabel", "&Title:", TitleCombo);
    FirstNameEdit = Named<TEdit>(this, "FirstNameEdit");
    MiddleNameEdit = Named<TEdit>(this, "MiddleNameEdit");
    LastNameEdit = Named<TEdit>(this, "LastNameEdit");
    SuffixComboBox = Named<TComboBox>(this, "SuffixComboBox");
    SetItems(SuffixComboBox, {"Jr.", "Sr.", "II", "III", "IV", ""});
    GenderCombo = ListCombo(this, "GenderCombo");
    SetItems(GenderCombo, {"F", "M"});
    PatronTypeSelectionFrame = new TPatronTypeSelection(this);
    // The frame is named here again, and its combo is widened to the frame's own 260, since the
    // frame creates the combo narrower.
    PatronTypeSelectionFrame->SetName("PatronTypeSelectionFrame");
    PatronTypeSelectionFrame->SetMinSize(260, 24);
    PatronTypeSelectionFrame->PatronTypeCombo->SetBounds(0, 0, 260, 23);
    form.AddRow(TitleLabel, TitleCombo);
    form.AddRow(Caption(this, "FirstNameLabel", "&First Name:", FirstNameEdit), FirstNameEdit);
    form.AddRow(Caption(this, "MiddleNameLabel", "&Middle Name:", MiddleNameEdit), MiddleNameEdit);
    form.AddRow(Caption(this, "LastNameLabel", "&Last Name:", LastNameEdit), LastNameEdit);
    form.AddRow(Caption(this, "SuffixLabel", "S&uffix:", SuffixComboBox), SuffixComboBox);
    form.AddRow(Caption(this, "GenderLabel", "&Gender:", GenderCombo), GenderCombo);
    form.AddRow(Caption(this, "PatronTypeLabel", "Patron T&ype:", PatronTypeSelectionFrame->PatronTypeCombo),
                PatronTypeSelectionFrame);

    InCareOfOption = Named<TCheckBox>(this, "InCareOfOption");
    InCareOfOption->SetCaption("In &care of");
    CompanyNameOption = Named<TCheckBox>(this, "CompanyNameOption");
    CompanyNameOption->SetCaption("Co&mpany name");
    auto& options = form.AddBoxRow(Caption(this, "OptionsLabel", ""));
    options.Add(InCareOfOption);
    options.Add(CompanyNameOption);
    options.AddStretch();

    AlternateNamesGroupBox = Named<TGroupBox>(this, "AlternateNamesGroupBox");
    AlternateNamesGroupBox->SetCaption("In Care Of");
    InCareOfTitleCombo = Named<TComboBox>(this, "InCareOfTitleCombo");
    SetItems(InCareOfTitleCombo, {"Dr.", "Miss", "Mr.", "Mrs.", "Ms.", ""});
    InCareOfFirstNameEdit = Named<TEdit>(this, "InCareOfFirstNameEdit");
    InCareOfLastNameEdit = Named<TEdit>(this, "InCareOfLastNameEdit");
    auto& careOf = AlternateNamesGroupBox->SetRowLayout();
    careOf.Add(InCareOfTitleCombo);
    careOf.Add(InCareOfFirstNameEdit, 1);
    careOf.Add(InCareOfLastNameEdit, 1);
    form.AddRow(AlternateNamesGroupBox);
    CompanyGroupBox = Named<TGroupBox>(this, "CompanyGroupBox");
    CompanyGroupBox->SetCaption("Company");
    CompanyEdit = Named<TEdit>(this, "CompanyEdit");
    CompanyGroupBox->SetRowLayout().Add(CompanyEdit, 1);
    form.AddRow(CompanyGroupBox);

    LanguagePreferenceComboBox = ListCombo(this, "LanguagePreferenceComboBox");
    form.AddRow(Caption(this, "LanguagePreferenceLabel", "L&anguage:", LanguagePreferenceComboBox),
                LanguagePreferenceComboBox);
    NameDisplayCheckBox = Named<TCheckBox>(this, "NameDisplayCheckBox");
    NameDisplayCheckBox->SetCaption("Display name");
    ValidNameCheckBox = Named<TCheckBox>(this, "ValidNameCheckBox");
    ValidNameCheckBox->SetCaption("Valid name");
    auto& flags = form.AddBoxRow(Caption(this, "NameFlagsLabel", ""));
    flags.Add(NameDisplayCheckBox);
    flags.Add(ValidNameCheckBox);
    flags.AddStretch();
    RegisteringLibraryCombo = ListCombo(this, "RegisteringLibraryCombo");
    HomeLibraryCombo = ListCombo(this, "HomeLibraryCombo");
    form.AddRow(Caption(this, "RegisteringLibraryLabel", "&Registering Library:", RegisteringLibraryCombo),
                RegisteringLibraryCombo);
    form.AddRow(Caption(this, "HomeLibraryLabel", "&Home Library:", HomeLibraryCombo), HomeLibraryCombo);

    TitleCombo->OnExit = [this](TObject*) { RefreshNameHeader(false); };
    FirstNameEdit->OnExit = [this](TObject*) { RefreshNameHeader(false); };
    MiddleNameEdit->OnExit = [this](TObject*) { RefreshNameHeader(false); };
    // Only leaving the last name passes true. RefreshNameHeader hands this on as "required", which
    // matters when the whole name is empty.
    LastNameEdit->OnExit = [this](TObject*) { RefreshNameHeader(true); };
    SuffixComboBox->OnExit = [this](TObject*) { RefreshNameHeader(false); };
    PatronTypeSelectionFrame->PatronTypeCombo->OnExit = [this](TObject*) { RefreshPatronTypeHeader(); };
    // The type refreshes its header on change as well as on exit, so that Submit follows the
    // choice at once and does not wait until the user leaves the combo.
    PatronTypeSelectionFrame->PatronTypeCombo->OnChange = [this](TObject*) { RefreshPatronTypeHeader(); };
    InCareOfOption->OnClick = [this](TObject*) {
        AlternateNamesGroupBox->SetVisible(InCareOfOption->GetChecked());
        // Unticking empties the fields as well as hiding them, so that no name stays behind in
        // controls the user can no longer see. Ticking only shows the box.
        if (!InCareOfOption->GetChecked()) {
            InCareOfTitleCombo->SetText("");
            InCareOfTitleCombo->SetItemIndex(-1);
            InCareOfFirstNameEdit->Clear();
            InCareOfLastNameEdit->Clear();
        }
    };
    CompanyNameOption->OnClick = [this](TObject*) {
        CompanyGroupBox->SetVisible(CompanyNameOption->GetChecked());
        // As with the care-of name, a company that is switched off is also cleared.
        if (!CompanyNameOption->GetChecked()) CompanyEdit->Clear();
    };
    RegisteringLibraryCombo->OnChange = [this](TObject* s) { RegisteringLibraryComboChange(s); };
    LanguagePreferenceComboBox->OnChange = [this](TObject* s) { LanguagePreferenceComboBoxChange(s); };
}

void TPatronEditor::BuildAddressPages()
{
    // Main address.
    PrimaryAddressTabSheet = Named<TTabSheet>(this, "PrimaryAddressTabSheet");
    PrimaryAddressTabSheet->SetCaption("&Main Address");
    PrimaryAddressTabSheet->SetPageControl(PatronPageControl);
    PrimaryZipGroupBox = Named<TGroupBox>(this, "PrimaryZipGroupBox");
    PrimaryAddressTabSheet->SetColumnLayout().Add(PrimaryZipGroupBox, 1);
    {
        // The braces give each address page its own form and zip variables, so both blocks can use
        // the same names.
        auto& form = PrimaryZipGroupBox->SetFormLayout();
        StreetAddressEdit = Named<TEdit>(this, "StreetAddressEdit");
        PrimaryAddressAptEdit = Named<TEdit>(this, "PrimaryAddressAptEdit");
        ZipEdit = Named<TEdit>(this, "ZipEdit");
        PrimaryZipButton = Named<TButton>(this, "PrimaryZipButton");
        PrimaryZipButton->SetCaption("Check &Zip");
        PrimaryCityCombo = Named<TComboBox>(this, "PrimaryCityCombo");
        StateCombo = Named<TComboBox>(this, "StateCombo");
        PrimaryCountyCombo = Named<TComboBox>(this, "PrimaryCountyCombo");
        PrimaryCountryCombo = Named<TComboBox>(this, "PrimaryCountryCombo");
        MiscInfoEdit = Named<TEdit>(this, "MiscInfoEdit");
        form.AddRow(Caption(this, "StreetAddressLabel", "&Street:", StreetAddressEdit), StreetAddressEdit);
        form.AddRow(Caption(this, "PrimaryAddressAptLabel", "&Apartment:", PrimaryAddressAptEdit),
                    PrimaryAddressAptEdit);
        auto& zip = form.AddBoxRow(Caption(this, "ZipLabel", "&Postal Code:", ZipEdit));
        zip.Add(ZipEdit, 1);
        zip.Add(PrimaryZipButton);
        form.AddRow(Caption(this, "PrimaryCityLabel", "C&ity:", PrimaryCityCombo), PrimaryCityCombo);
        form.AddRow(Caption(this, "StateLabel", "S&tate:", StateCombo), StateCombo);
        PrimaryCountyLabel = Caption(this, "PrimaryCountyLabel", "Co&unty:", PrimaryCountyCombo);
        form.AddRow(PrimaryCountyLabel, PrimaryCountyCombo);
        PrimaryCountryLabel = Caption(this, "PrimaryCountryLabel", "Cou&ntry:", PrimaryCountryCombo);
        form.AddRow(PrimaryCountryLabel, PrimaryCountryCombo);
        form.AddRow(Caption(this, "MiscInfoLabel", "Mis&cellaneous:", MiscInfoEdit), MiscInfoEdit);
    }
    // Secondary address.
    SceondaryAddressTabSheet = Named<TTabSheet>(this, "SceondaryAddressTabSheet");
    SceondaryAddressTabSheet->SetCaption("&Secondary Address");
    SceondaryAddressTabSheet->SetPageControl(PatronPageControl);
    {
        auto& form = SceondaryAddressTabSheet->SetFormLayout();
        SecondaryAddressEdit = Named<TEdit>(this, "SecondaryAddressEdit");
        SecondaryAddressAptEdit = Named<TEdit>(this, "SecondaryAddressAptEdit");
        SecondaryZipEdit = Named<TEdit>(this, "SecondaryZipEdit");
        SecondaryZipButton = Named<TButton>(this, "SecondaryZipButton");
        SecondaryZipButton->SetCaption("Check &Zip");
        SecondaryCityCombo = Named<TComboBox>(this, "SecondaryCityCombo");
        SecondaryAddressStateCombo = Named<TComboBox>(this, "SecondaryAddressStateCombo");
        SecondaryCountyCombo = Named<TComboBox>(this, "SecondaryCountyCombo");
        SecondaryCountryCombo = Named<TComboBox>(this, "SecondaryCountryCombo");
        form.AddRow(Caption(this, "SecondaryAddressLabel", "&Street:", SecondaryAddressEdit), SecondaryAddressEdit);
        form.AddRow(Caption(this, "SecondaryAddressAptLabel", "&Apartment:", SecondaryAddressAptEdit),
                    SecondaryAddressAptEdit);
        auto& zip = form.AddBoxRow(Caption(this, "SecondaryZipLabel", "&Postal Code:", SecondaryZipEdit));
        zip.Add(SecondaryZipEdit, 1);
        zip.Add(SecondaryZipButton);
        form.AddRow(Caption(this, "SecondaryCityLabel", "C&ity:", SecondaryCityCombo), SecondaryCityCombo);
        form.AddRow(Caption(this, "SecondaryStateLabel", "S&tate:", SecondaryAddressStateCombo),
                    SecondaryAddressStateCombo);
        SecondaryCountyLabel = Caption(this, "SecondaryCountyLabel", "Co&unty:", SecondaryCountyCombo);
        form.AddRow(SecondaryCountyLabel, SecondaryCountyCombo);
        SecondaryCountryLabel = Caption(this, "SecondaryCountryLabel", "Cou&ntry:", SecondaryCountryCombo);
        form.AddRow(SecondaryCountryLabel, SecondaryCountryCombo);
    }
    // Only the main address gets exit handlers, because the header shows nothing of the secondary
    // one.
    StreetAddressEdit->OnExit = [this](TObject*) { RefreshAddressHeaders(); };
    PrimaryAddressAptEdit->OnExit = [this](TObject*) { RefreshAddressHeaders(); };
    // The list's type is spelled out because edits and combos are mixed, and the compiler cannot
    // deduce a common pointer type for them.
    for (TControl* control : std::initializer_list<TControl*>{ZipEdit, PrimaryCityCombo, StateCombo,
                                                               PrimaryCountyCombo, PrimaryCountryCombo, MiscInfoEdit})
        control->OnExit = [this](TObject*) { RefreshAddressHeaders(); };
    PrimaryZipButton->OnClick = [this](TObject* s) { PrimaryZipButtonClick(s); };
    SecondaryZipButton->OnClick = [this](TObject* s) { SecondaryZipButtonClick(s); };
}

void TPatronEditor::BuildPhonePage()
{
    PhoneEmailTabSheet = Named<TTabSheet>(this, "PhoneEmailTabSheet");
    PhoneEmailTabSheet->SetCaption("&Email/Phone");
    PhoneEmailTabSheet->SetPageControl(PatronPageControl);
    auto& form = PhoneEmailTabSheet->SetFormLayout();
    PrimaryPhoneEdit = Named<TMaskEdit>(this, "PrimaryPhoneEdit");
    CellPhoneEdit = Named<TMaskEdit>(this, "CellPhoneEdit");
    SecondaryPhoneEdit = Named<TMaskEdit>(this, "SecondaryPhoneEdit");
    EmailEdit = Named<TEdit>(this, "EmailEdit");
    SecondaryEmailAddressEdit = Named<TEdit>(this, "SecondaryEmailAddressEdit");
    PrimaryEmailDisabledLabel = Caption(this, "PrimaryEmailDisabledLabel", "Disabled");
    SecondaryEmailDisabledLabel = Caption(this, "SecondaryEmailDisabledLabel", "Disabled");
    // Both notes start hidden. LoadFields shows them when the record marks the address as
    // disabled.
    PrimaryEmailDisabledLabel->SetVisible(false);
    SecondaryEmailDisabledLabel->SetVisible(false);
    CommunicationPreferenceCombo = ListCombo(this, "CommunicationPreferenceCombo");
    ProxyNotifyComboBox = ListCombo(this, "ProxyNotifyComboBox");
    PhoneCallOptInFlag = Named<TCheckBox>(this, "PhoneCallOptInFlag");
    PhoneCallOptInFlag->SetCaption("Opt In For Phone Contact");
    form.AddRow(Caption(this, "PrimaryPhoneLabel", "&Primary Phone:", PrimaryPhoneEdit), PrimaryPhoneEdit);
    form.AddRow(Caption(this, "CellPhoneLabel", "&Cell Phone:", CellPhoneEdit), CellPhoneEdit);
    form.AddRow(Caption(this, "SecondaryPhoneLabel", "&Alternate Phone:", SecondaryPhoneEdit), SecondaryPhoneEdit);
    auto& primary = form.AddBoxRow(Caption(this, "EmailLabel", "E&mail:", EmailEdit));
    primary.Add(EmailEdit, 1);
    primary.Add(PrimaryEmailDisabledLabel);
    auto& secondary = form.AddBoxRow(Caption(this, "SecondaryEmailLabel", "Sec&ondary Email:", SecondaryEmailAddressEdit));
    secondary.Add(SecondaryEmailAddressEdit, 1);
    secondary.Add(SecondaryEmailDisabledLabel);
    form.AddRow(Caption(this, "CommunicationPreferenceLabel", "Communication P&reference:",
                        CommunicationPreferenceCombo),
                CommunicationPreferenceCombo);
    form.AddRow(Caption(this, "ProxyNotifyLabel", "Pro&xy Notification:", ProxyNotifyComboBox), ProxyNotifyComboBox);
    form.AddRow(PhoneCallOptInFlag);

    for (TMaskEdit* phone : {PrimaryPhoneEdit, SecondaryPhoneEdit, CellPhoneEdit}) {
        phone->OnExit = [this](TObject*) { RefreshPhoneHeaders(); };
        // An emptied edit starts over with its mask.
        phone->OnKeyUp = [phone](TObject*, TKey&, TShiftState) {
            // Runs after each key and does something only when no text is left. Taking the mask
            // away and putting it back gives the edit a fresh empty pattern, and selecting all
            // lets the next key start from the beginning. The pointer is captured by value because
            // the loop variable is gone when the handler runs.
            if (!IsBlank(phone->GetText())) return;
            const std::string mask = phone->GetEditMask();
            phone->SetEditMask("");
            phone->SetEditMask(mask);
            phone->SelectAll();
        };
    }
    EmailEdit->OnExit = [this](TObject*) { RefreshEmailHeader(); };
    SecondaryEmailAddressEdit->OnExit = [this](TObject*) { RefreshEmailHeader(); };
}

void TPatronEditor::BuildBirthdatePage()
{
    BirthdateTabSheet = Named<TTabSheet>(this, "BirthdateTabSheet");
    BirthdateTabSheet->SetCaption("&Birthdate");
    BirthdateTabSheet->SetPageControl(PatronPageControl);
    auto& form = BirthdateTabSheet->SetFormLayout();
    // Both birthdate controls are built side by side, and FormCreate shows just one: the picker
    // when a birthdate is required, the free text edit otherwise.
    BirthdatePicker = Named<TDateTimePicker>(this, "BirthdatePicker");
    BirthdateEdit = Named<TEdit>(this, "BirthdateEdit");
    MinorCheckBox = Named<TCheckBox>(this, "MinorCheckBox");
    MinorCheckBox->SetCaption("Minor");
    auto& row = form.AddBoxRow(Caption(this, "BirthdateLabel", "&Birth Date:", BirthdateEdit));
    row.Add(BirthdatePicker, 1);
    row.Add(BirthdateEdit, 1);
    form.AddRow(MinorCheckBox);
    BirthdatePicker->OnExit = [this](TObject*) { RefreshBirthdateHeader(); };
    BirthdateEdit->OnExit = [this](TObject*) { RefreshBirthdateHeader(); };
}

void TPatronEditor::BuildCardPage()
{
    CardNumberTabSheet = Named<TTabSheet>(this, "CardNumberTabSheet");
    CardNumberTabSheet->SetCaption("&Card Number/Password");
    CardNumberTabSheet->SetPageControl(PatronPageControl);
    auto& column = CardNumberTabSheet->SetColumnLayout();
    IdVerifiedCheckBox = Named<TCheckBox>(this, "IdVerifiedCheckBox");
    IdVerifiedCheckBox->SetCaption("&Verified ID");
    column.Add(IdVerifiedCheckBox);
    BarcodeGroupBox = Named<TGroupBox>(this, "BarcodeGroupBox");
    BarcodeGroupBox->SetCaption("Card");
    column.Add(BarcodeGroupBox);
    {
        auto& form = BarcodeGroupBox->SetFormLayout();
        BarcodeEdit = Named<TEdit>(this, "BarcodeEdit");
        PasswordEdit = Named<TEdit>(this, "PasswordEdit");
        // The characters are masked on screen only. The edit still holds the text as entered, and
        // TakeHeader compares that text.
        PasswordEdit->SetPasswordChar(U'*');
        AltBarcodeEdit = Named<TEdit>(this, "AltBarcodeEdit");
        AltPasswordEdit = Named<TEdit>(this, "AltPasswordEdit");
        AltPasswordEdit->SetPasswordChar(U'*');
        form.AddRow(Caption(this, "BarcodeLabel", "&Barcode:", BarcodeEdit), BarcodeEdit);
        form.AddRow(Caption(this, "PasswordLabel", "&Password:", PasswordEdit), PasswordEdit);
        form.AddRow(Caption(this, "AltBarcodeLabel", "&Alternate Barcode:", AltBarcodeEdit), AltBarcodeEdit);
        AltPasswordLabel = Caption(this, "AltPasswordLabel", "Alternate Pass&word:", AltPasswordEdit);
        form.AddRow(AltPasswordLabel, AltPasswordEdit);
    }
    // A second form for the controls below the card box. The form inside the braces above belongs
    // to the box, which is disabled as a whole until the ID is verified, while the dates and the
    // permission here stay usable.
    auto& form = column.AddForm();
    ExpirationDate = Named<TDateTimePicker>(this, "ExpirationDate");
    ExpirationDateLabel = Caption(this, "ExpirationDateLabel", "E&xpiration Date:", ExpirationDate);
    RegistrationDate = Named<TDateTimePicker>(this, "RegistrationDate");
    PermissionComboBox = ListCombo(this, "PermissionComboBox");
    form.AddRow(ExpirationDateLabel, ExpirationDate);
    form.AddRow(Caption(this, "RegistrationDateLabel", "&Registration Date:", RegistrationDate), RegistrationDate);
    form.AddRow(Caption(this, "PermissionLabel", "Record Per&mission:", PermissionComboBox), PermissionComboBox);
    NonLibraryUseCheckBox = Named<TCheckBox>(this, "NonLibraryUseCheckBox");
    NonLibraryUseCheckBox->SetCaption("Non-library use acceptable");
    RecallProtectionCheckBox = Named<TCheckBox>(this, "RecallProtectionCheckBox");
    RecallProtectionCheckBox->SetCaption("Recall protection");
    KeepHistoryCheckBox = Named<TCheckBox>(this, "KeepHistoryCheckBox");
    KeepHistoryCheckBox->SetCaption("Keep checkout history");
    AllowDupCheckoutsCheckBox = Named<TCheckBox>(this, "AllowDupCheckoutsCheckBox");
    AllowDupCheckoutsCheckBox->SetCaption("Allow duplicate checkouts");
    for (TCheckBox* box :
         {NonLibraryUseCheckBox, RecallProtectionCheckBox, KeepHistoryCheckBox, AllowDupCheckoutsCheckBox})
        column.Add(box);
    column.AddStretch();

    BarcodeEdit->OnExit = [this](TObject*) { RefreshBarcodeHeader(); };
    PasswordEdit->OnExit = [this](TObject*) { RefreshPasswordHeader(); };
    IdVerifiedCheckBox->OnClick = [this](TObject* s) { IdVerifiedCheckBoxClick(s); };
}

void TPatronEditor::BuildOtherPages()
{
    PassportTabSheet = Named<TTabSheet>(this, "PassportTabSheet");
    PassportTabSheet->SetCaption("&Passport");
    PassportTabSheet->SetPageControl(PatronPageControl);
    PassportGroupBox = Named<TGroupBox>(this, "PassportGroupBox");
    PassportTabSheet->SetColumnLayout().Add(PassportGroupBox, 1);
    // Adds a row with a tick box and a date picker. The picker holds some date at all times, so
    // the tick is what says whether the record has one. The two members come in by reference and
    // are set here.
    auto dateRow = [this](TFormLayout& form, const char* labelName, const char* label, const char* checkName,
                          const char* pickerName, TCheckBox*& check, TDateTimePicker*& picker) {
        check = Named<TCheckBox>(this, checkName);
        picker = Named<TDateTimePicker>(this, pickerName);
        auto& row = form.AddBoxRow(Caption(this, labelName, label, check));
        row.Add(check);
        row.Add(picker, 1);
    };
    {
        auto& form = PassportGroupBox->SetFormLayout();
        PassportNumberEdit = Named<TEdit>(this, "PassportNumberEdit");
        IssuingCountryEdit = Named<TEdit>(this, "IssuingCountryEdit");
        VisaNumberEdit = Named<TEdit>(this, "VisaNumberEdit");
        form.AddRow(Caption(this, "PassportNumberLabel", "Passport &Number:", PassportNumberEdit), PassportNumberEdit);
        dateRow(form, "PassportExpirationLabel", "Passport &Expiration:", "PassportExpirationDateCheck",
                "PassportExpirationDatePicker", PassportExpirationDateCheck, PassportExpirationDatePicker);
        form.AddRow(Caption(this, "IssuingCountryLabel", "&Issuing Country:", IssuingCountryEdit), IssuingCountryEdit);
        form.AddRow(Caption(this, "VisaNumberLabel", "&Visa Number:", VisaNumberEdit), VisaNumberEdit);
        dateRow(form, "VisaExpirationLabel", "Visa E&xpiration:", "VisaExpirationDateCheck",
                "VisaExpirationDatePicker", VisaExpirationDateCheck, VisaExpirationDatePicker);
    }
    AcademicInfoTabSheet = Named<TTabSheet>(this, "AcademicInfoTabSheet");
    AcademicInfoTabSheet->SetCaption("&Academic Info");
    AcademicInfoTabSheet->SetPageControl(PatronPageControl);
    AcademicGroupBox = Named<TGroupBox>(this, "AcademicGroupBox");
    AcademicInfoTabSheet->SetColumnLayout().Add(AcademicGroupBox, 1);
    {
        auto& form = AcademicGroupBox->SetFormLayout();
        // Creates a pick-only combo together with its labelled row. The result goes into the
        // member, so each list of the page takes one line.
        auto combo = [&](const char* name, const char* labelName, const char* label) {
            auto* box = ListCombo(this, name);
            form.AddRow(Caption(this, labelName, label, box), box);
            return box;
        };
        AffiliationComboBox = combo("AffiliationComboBox", "AffiliationLabel", "Institution &Affiliation:");
        InstitutionComboBox = combo("InstitutionComboBox", "InstitutionLabel", "&Institution Name:");
        CollegeComboBox = combo("CollegeComboBox", "CollegeLabel", "&College or School:");
        DepartmentComboBox = combo("DepartmentComboBox", "DepartmentLabel", "&Department:");
        ClassComboBox = combo("ClassComboBox", "ClassLabel", "C&lass:");
        MajorComboBox = combo("MajorComboBox", "MajorLabel", "Ma&jor:");
        MinorComboBox = combo("MinorComboBox", "MinorLabel", "Mi&nor:");
        DegreeComboBox = combo("DegreeComboBox", "DegreeLabel", "Degree to be A&warded:");
        dateRow(form, "DegreeDateLabel", "Expected Degree Da&te:", "DegreeDateCheck", "DegreeDatePicker",
                DegreeDateCheck, DegreeDatePicker);
        CourseComboBox = combo("CourseComboBox", "CourseLabel", "C&ourse:");
        MiscellaneousEdit = Named<TEdit>(this, "MiscellaneousEdit");
        form.AddRow(Caption(this, "MiscellaneousLabel", "&Miscellaneous:", MiscellaneousEdit), MiscellaneousEdit);
    }
    CorporateNameTabSheet = Named<TTabSheet>(this, "CorporateNameTabSheet");
    CorporateNameTabSheet->SetCaption("Co&rporate Name");
    CorporateNameTabSheet->SetPageControl(PatronPageControl);
    CorporateNameGroupBox = Named<TGroupBox>(this, "CorporateNameGroupBox");
    CorporateNameTabSheet->SetColumnLayout().Add(CorporateNameGroupBox);
    CorporateNameEdit = Named<TEdit>(this, "CorporateNameEdit");
    CorporateNameGroupBox->SetFormLayout().AddRow(
        Caption(this, "CorporateNameLabel", "Corporate &Name:", CorporateNameEdit), CorporateNameEdit);
    // The corporate name appears in the name header when there is no personal name, so leaving it
    // has to refresh that header.
    CorporateNameEdit->OnExit = [this](TObject*) { RefreshNameHeader(false); };
}

// Every user edit marks the window edited; programmatic loads do not.
void TPatronEditor::WatchEdits()
{
    // Goes through the components owned by the window and wraps the handler each one already has.
    // The earlier handler runs first, so the existing reactions, such as the home library
    // following the registering one, are kept.
    for (int i = 0; i < GetComponentCount(); ++i) {
        TComponent* component = GetComponent(i);
        if (auto* edit = dynamic_cast<TCustomEdit*>(component)) {
            auto previous = edit->OnChange;
            edit->OnChange = [this, previous](TObject* s) {
                if (previous) previous(s);
                MarkEdited();
            };
        } else if (auto* combo = dynamic_cast<TComboBox*>(component)) {
            auto previous = combo->OnChange;
            combo->OnChange = [this, previous](TObject* s) {
                if (previous) previous(s);
                MarkEdited();
            };
        } else if (auto* box = dynamic_cast<TCheckBox*>(component)) {
            auto previous = box->OnClick;
            box->OnClick = [this, previous](TObject* s) {
                if (previous) previous(s);
                MarkEdited();
            };
        } else if (auto* picker = dynamic_cast<TDateTimePicker*>(component)) {
            auto previous = picker->OnChange;
            picker->OnChange = [this, previous](TObject* s) {
                if (previous) previous(s);
                MarkEdited();
            };
        }
    }
    // The type combo is owned by its frame and not by the window, so the loop above does not come
    // across it. It is wrapped here separately.
    auto* typeCombo = PatronTypeSelectionFrame->PatronTypeCombo;
    auto previous = typeCombo->OnChange;
    typeCombo->OnChange = [this, previous](TObject* s) {
        if (previous) previous(s);
        MarkEdited();
    };
}

void TPatronEditor::MarkEdited()
{
    // A change made while loading_ is raised is a load and not the user's edit.
    if (loading_ == 0) edited_ = true;
}

// Looks for a translated caption first, then for the built-in text, and last takes the caller's
// fallback. "FormCaption" is not in the built-in table, so without a translation NewPatron's
// "Patron Editor" is used.
std::string TPatronEditor::FormText(const std::string& name, const std::string& fallback)
{
    std::string text = GetText("PatronEditor", name, "Caption");
    if (!text.empty()) return text;
    if (const TMessageEntry* entry = PatronEditorFormTexts().Find(name)) return GetFormMessage(PatronEditorFormTexts(), entry);
    return fallback;
}

int TPatronEditor::WorkstationInstitution() { return Institution(Connection); }

void TPatronEditor::FormCreate()
{
    // The note list is created here, so the window has one even if no record is ever loaded into
    // it.
    notes_ = TStdTypedListFactory::CreateList<IPatronNote>();
    AlternateNamesGroupBox->SetVisible(false);
    CompanyGroupBox->SetVisible(false);
    HistoryList->SetVisible(false);
    ExpirationDateLabel->SetVisible(false);
    ExpirationDate->SetVisible(false);
    // The card fields stay locked until "Verified ID" is ticked, either by the user or by
    // LoadFields for a known patron.
    BarcodeGroupBox->SetEnabled(false);
    // The hidden expiry starts at today; a new patron sends none anyway.
    ExpirationDate->SetDate(Date());
    RegistrationDate->SetDate(Date());
    // These pickers start at today and keep that date when the record has none. Their tick boxes
    // stay clear in that case.
    for (TDateTimePicker* picker : {PassportExpirationDatePicker, VisaExpirationDatePicker, DegreeDatePicker})
        picker->SetDate(Date());
    BirthdatePicker->SetDate(Date());

    FillLibraries();
    // Without the flag the registering library can be seen but not changed.
    RegisteringLibraryCombo->SetEnabled(TEditRegisterLibraryFlag::IsSet(Connection));

    // Read once and kept, so the choice of control here, the header refresh and the Submit check
    // agree for the whole life of the window.
    birthdateRequired_ = TPatronBirthdateRequiredFlag::IsSet(Connection);
    BirthdatePicker->SetVisible(birthdateRequired_);
    BirthdateEdit->SetVisible(!birthdateRequired_);

    languages_ = TPatronEditorLanguageLoader::Create(Connection);
    languages_->FillList(LanguagePreferenceComboBox->GetItems());
    // ApplyLanguage takes the language from the selected entry, so the default must be selected
    // before it is called.
    LanguagePreferenceComboBox->SetItemIndex(languages_->GetDefaultIndex());
    ApplyLanguage();

    blockCodes_ = std::make_unique<TBlockCodeList>(Connection);
    IsNew = false;
    DeleteButton->SetEnabled(!IsPermissionDenied("recordAccess.patron.delete"));
    // A page whose group box has been hidden is taken off the tab row as a whole, so the user does
    // not reach an empty page.
    PassportTabSheet->SetTabVisible(PassportGroupBox->GetVisible());
    AcademicInfoTabSheet->SetTabVisible(AcademicGroupBox->GetVisible());
    FillAcademicLists();

    blocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    removedBlocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    postalCodes_ = TStdTypedListFactory::CreateList<IPostalCode>();
    // The mask comes from the connection's settings and is the same for all three phone edits.
    const std::string mask = TMARCPhoneNumberAdapter::GetEditMask(Connection);
    for (TMaskEdit* phone : {PrimaryPhoneEdit, SecondaryPhoneEdit, CellPhoneEdit}) phone->SetEditMask(mask);
    if (TPatronEditorParameters::HideAlternatePassword()) {
        AltPasswordEdit->SetVisible(false);
        AltPasswordLabel->SetVisible(false);
    }
    // Read once here and used when a registering library is chosen, where it makes the library
    // number fill the barcode.
    customerDatabase_ = TQelDatabaseFlag::IsSet();
    ResponseCode = 0;
    // Every header label starts red until its value is set once.
    for (TLabel* label : {NameCaption, NameValue, AddressCaption, AddressValue, CityCaption, CityValue, StateCaption,
                          StateValue, ZipCaption, ZipValue, PrimaryPhoneCaption, PrimaryPhoneValue,
                          AltPhoneCaption, AltPhoneValue, CellPhoneCaption, CellPhoneValue, EmailCaption,
                          EmailValue, BirthdateCaption, BirthdateValue, BarcodeCaption, BarcodeValue,
                          PatronTypeCaption, PatronTypeValue, PasswordCaption, PasswordValue}) {
        TFont font = label->GetFont();
        font.Color = clBlack;
        label->SetFont(font);
    }
    redValues_.clear();
}

void TPatronEditor::FillLibraries()
{
    int institution = -1;
    // Only with flag 22 set is the list built for the workstation's own institution. Otherwise -1
    // is passed on.
    if (Connection && parameter_flags::ReadFlag(Connection, 22)) institution = WorkstationInstitution();
    RegisteringLibraryCombo->GetItems().Clear();
    HomeLibraryCombo->GetItems().Clear();
    if (Connection) {
        locations_ = std::make_unique<TLocationList>(*Connection, institution);
        for (int i = 0; i < locations_->GetCount(); ++i) {
            const TLocationItem& entry = locations_->GetEntry(i);
            // Only entries with a number divisible by 10000 are offered as libraries: 20000 is
            // taken and 20013 is passed over. NewPatron reduces a workstation's location to its
            // library with the same rule.
            if (entry.Id % 10000 != 0) continue;
            // The combo entries point into locations_, so that list has to live as long as they
            // do. Both combos are emptied above before the list is replaced. The const is removed
            // only because AddObject wants a plain pointer.
            auto* object = const_cast<TLocationItem*>(&entry);
            RegisteringLibraryCombo->GetItems().AddObject(entry.Name, object);
            HomeLibraryCombo->GetItems().AddObject(entry.Name, object);
        }
    }
    const std::string none = FormText("DefaultLibrary", "None");
    // The "None" entry goes in last but at index 0, and it has no location object. Both combos get
    // the same entries in the same order, so an index of one is valid in the other, and an index
    // above 0 means a real library.
    RegisteringLibraryCombo->GetItems().Insert(0, none);
    HomeLibraryCombo->GetItems().Insert(0, none);
    RegisteringLibraryCombo->SetItemIndex(0);
    HomeLibraryCombo->SetItemIndex(0);
}

void TPatronEditor::FillAcademicLists()
{
    auto descriptions = [](int number) {
        TParameterRetriever retriever(number, true);
        std::vector<std::string> rows;
        for (const auto& entry : retriever.GetEntries()) {
            const std::string text = entry ? entry->GetDescription() : std::string();
            if (!text.empty() || entry->GetCode() != "") rows.push_back(text);
        }
        return rows;
    };
    SetItems(CollegeComboBox, descriptions(77));
    SetItems(DepartmentComboBox, descriptions(76));
    SetItems(CourseComboBox, descriptions(78));
    // College, department and course show their lists in either case. This setting decides only
    // whether the user may choose from them.
    const bool editable = TPatronControlledValueValueParameter::IsEditable();
    for (TComboBox* box : {CollegeComboBox, DepartmentComboBox, CourseComboBox}) box->SetEnabled(editable);
    controlledValues_ = TPatronControlledValueValueParameter::IsSet();
    for (TComboBox* box :
         {AffiliationComboBox, InstitutionComboBox, ClassComboBox, MajorComboBox, MinorComboBox, DegreeComboBox}) {
        box->GetItems().Clear();
        box->SetEnabled(controlledValues_);
    }
    // Without controlled values the six remaining lists stay empty and disabled. LoadAcademic then
    // shows the record's own value as the single entry.
    if (!controlledValues_) return;
    TParameterRetriever values(81, true);
    // One parameter table holds the entries of four lists, told apart by the start of the code. An
    // entry coded "AFF01" goes to the affiliation list, and one that starts with none of the four
    // prefixes appears nowhere.
    auto prefixed = [&](TComboBox* box, const std::string& prefix) {
        for (const auto& entry : values.GetEntries()) {
            if (!entry) continue;
            const std::string code = entry->GetCode();
            if (code.size() >= prefix.size() && code.compare(0, prefix.size(), prefix) == 0)
                box->GetItems().Add(Trimmed(entry->GetDescription()));
        }
    };
    prefixed(AffiliationComboBox, "AFF");
    prefixed(InstitutionComboBox, "INS");
    prefixed(ClassComboBox, "CLA");
    prefixed(MajorComboBox, "MAJ");
    // Minors and degrees have tables of their own, so their descriptions are taken without looking
    // at the code.
    SetItems(MinorComboBox, descriptions(82));
    SetItems(DegreeComboBox, descriptions(80));
}

void TPatronEditor::FillCodeLists()
{
    auto fill = [](TComboBox* box, const char* prefix, int count) {
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i) {
            // Builds the two-digit key of a text: for index 2 of the communication preference it
            // is "PatronEditorCommPref02", the entry "Text". The padding covers the single-digit
            // numbers that the three lists use.
            const std::string key = std::string(prefix) + (i < 10 ? "0" : "") + std::to_string(i);
            items.push_back(GetDataModuleMessage(PatronEditorItemStrings(), key));
        }
        SetItems(box, items);
        // Refilling leaves nothing selected, so a caller that wants to keep the choice has to save
        // and restore it, as LanguageChanged does.
        box->SetItemIndex(-1);
    };
    fill(CommunicationPreferenceCombo, "PatronEditorCommPref", 4);
    fill(ProxyNotifyComboBox, "PatronEditorProxyNoti", 2);
    fill(PermissionComboBox, "PatronEditorRecordPerm", 3);
}

void TPatronEditor::LanguageChanged()
{
    // A call that arrives before the name page is built finds no controls to translate and does
    // nothing.
    if (!TitleCombo) return;
    const std::string title = TitleCombo->GetText();
    const std::string suffix = SuffixComboBox->GetText();
    // A language change keeps the chosen code list entries.
    const int preference = CommunicationPreferenceCombo->GetItemIndex();
    const int proxy = ProxyNotifyComboBox->GetItemIndex();
    const int permission = PermissionComboBox->GetItemIndex();
    // Replacing items and restoring selections must not look like an edit by the user.
    ++loading_;
    ApplyLanguage();
    SelectText(TitleCombo, title);
    SelectText(SuffixComboBox, suffix);
    FillCodeLists();
    CommunicationPreferenceCombo->SetItemIndex(preference);
    ProxyNotifyComboBox->SetItemIndex(proxy);
    PermissionComboBox->SetItemIndex(permission);
    --loading_;
}

void TPatronEditor::ApplyLanguage()
{
    // Offers titles and suffixes in the patron's preferred language, not in the program's. Without
    // a selection, or with an entry that carries no language, the lists stay as they are.
    const int index = LanguagePreferenceComboBox->GetItemIndex();
    if (index < 0) return;
    const auto* code = dynamic_cast<const TLanguageCode*>(LanguagePreferenceComboBox->GetItems().GetObject(index));
    if (!code) return;
    // Replacing the items can disturb what the two combos show, so the current texts are saved and
    // put back at the end, even when the new list does not contain them.
    const std::string title = TitleCombo->GetText();
    const std::string suffix = SuffixComboBox->GetText();
    // The lookup works on the one global language table, so its language is switched for two calls
    // only. It is put back on each way out, including the assertion path, because otherwise the
    // rest of the program would go on in the patron's language.
    const std::string kept = LanguageTable.LanguageName;
    std::string titles, suffixes;
    try {
        LanguageTable.LanguageName = code->Name;
        titles = LanguageTable.GetTranslation("PatronEditor", "TitleCombo", "Items.Strings", "");
        suffixes = LanguageTable.GetTranslation("PatronEditor", "SuffixComboBox", "Items.Strings", "");
    } catch (const EAssertionFailed&) {
        LanguageTable.LanguageName = kept;
        // Passed on only after the language has been restored. Other exceptions are dropped, and
        // the lists found so far are used.
        throw;
    } catch (const std::exception&) {
    }
    LanguageTable.LanguageName = kept;
    // An empty result means there is no translation, and the existing list is kept instead of
    // being emptied.
    if (!titles.empty()) TitleCombo->GetItems().SetText(titles);
    if (!suffixes.empty()) SuffixComboBox->GetItems().SetText(suffixes);
    TitleCombo->SetText(title);
    SuffixComboBox->SetText(suffix);
}

void TPatronEditor::LanguagePreferenceComboBoxChange(TObject*)
{
    // Only a real selection changes the title and suffix lists. Clearing the language leaves them
    // alone.
    if (LanguagePreferenceComboBox->GetItemIndex() >= 0) ApplyLanguage();
}

void TPatronEditor::RegisteringLibraryComboChange(TObject*)
{
    const int index = RegisteringLibraryCombo->GetItemIndex();
    // Copying the index works because FillLibraries gives both combos identical entries. A home
    // library chosen earlier is replaced, and the user can change it again afterwards.
    HomeLibraryCombo->SetItemIndex(index);
    // Index 0 is "None" and has no location, so it does not touch the barcode. For library 20000
    // the barcode text becomes "20000".
    if (customerDatabase_ && index > 0) {
        if (const auto* entry = dynamic_cast<const TLocationItem*>(RegisteringLibraryCombo->GetItems().GetObject(index))) {
            BarcodeEdit->SetText(std::to_string(entry->Id));
            // The header is otherwise refreshed when the user leaves the barcode edit. Text set
            // from code needs this call to show up and to update Submit.
            RefreshBarcodeHeader();
        }
    }
}

void TPatronEditor::IdVerifiedCheckBoxClick(TObject*)
{
    // Enables or disables the card box as a whole, and with it the barcodes and passwords inside.
    BarcodeGroupBox->SetEnabled(IdVerifiedCheckBox->GetChecked());
}

// ---- opening

void TPatronEditor::ConvertAndKeep(TPartialPtr<TMARCRec> record)
{
    record_ = std::move(record);
    // With a null record fields_ is left untouched and may still be null. EditPatron checks for
    // this, and NewPatron makes empty fields itself.
    if (!record_) return;
    TPatronConverter converter(Connection);
    fields_ = converter.FromMARC(*record_, WorkstationInstitution());
}

TPatronEditor* TPatronEditor::NewPatron(TPartialPtr<TMARCRec> record, int number, bool applyDefaults)
{
    auto* window = Create<TPatronEditor>(&Application());
    window->loading_ = 1;
    window->typeManager_ = patrons::TPatronTypeManagerFactory::GetManager(window->Connection);
    // The types have to be in the combo before LoadFields runs, because it selects the record's
    // type by code and finds nothing in an empty list.
    window->PatronTypeSelectionFrame->LoadTypes(window->WorkstationInstitution(), *window->typeManager_);
    // A new patron starts with the whole header in red. The refreshes in LoadFields, and later the
    // user's entries, turn the labels black one by one.
    for (TLabel* label : {window->NameCaption, window->NameValue, window->AddressCaption, window->AddressValue,
                          window->CityCaption, window->CityValue, window->StateCaption, window->StateValue,
                          window->ZipCaption, window->ZipValue, window->PrimaryPhoneCaption,
                          window->PrimaryPhoneValue, window->AltPhoneCaption, window->AltPhoneValue,
                          window->CellPhoneCaption, window->CellPhoneValue, window->EmailCaption, window->EmailValue,
                          window->BirthdateCaption, window->BirthdateValue, window->BarcodeCaption,
                          window->BarcodeValue, window->PatronTypeCaption, window->PatronTypeValue,
                          window->PasswordCaption, window->PasswordValue}) {
        TFont font = label->GetFont();
        font.Color = clRed;
        label->SetFont(font);
    }
    // Must name the same value labels that were just painted. IsHeaderRed reads this list and not
    // the font colour, so a label missing here would look red but not hold back Submit.
    window->redValues_ = {window->NameValue,      window->AddressValue,   window->CityValue,
                          window->StateValue,     window->ZipValue,       window->PrimaryPhoneValue,
                          window->AltPhoneValue,  window->CellPhoneValue, window->EmailValue,
                          window->BirthdateValue, window->BarcodeValue,   window->PatronTypeValue,
                          window->PasswordValue};
    // Set before the fields are loaded, because LoadFields treats a new patron differently: it
    // keeps the default language, may take the default communication preference and does not tick
    // the verified ID.
    window->IsNew = true;
    if (record) {
        window->ConvertAndKeep(std::move(record));
        window->LoadFields(window->fields_, applyDefaults);
    } else {
        // Without a record the window still gets an empty set of fields, so code that reads
        // fields_ finds an object.
        window->fields_ = std::make_shared<TPatronFields>();
    }
    window->DeleteButton->SetEnabled(false);
    // LoadFields takes a snapshot as well, but it did not run if there was no record.
    window->snapshot_ = window->TakeHeader();
    const int location = Location(window->Connection);
    if (location > 0 && window->locations_) {
        // Cuts the workstation's location down to its library: 20013 - 20013 % 10000 gives 20000.
        // If the list lacks that library, both combos end with no selection at all and not with
        // "None".
        const TLocationItem* library = window->locations_->FindLocation(location - location % 10000);
        window->RegisteringLibraryCombo->SetItemIndex(
            library ? ExactIndex(window->RegisteringLibraryCombo->GetItems(), library->Name) : -1);
        window->HomeLibraryCombo->SetItemIndex(window->RegisteringLibraryCombo->GetItemIndex());
    }
    window->WindowNumber = number;
    // Later windows of a series carry their number in the title, for example "Patron Editor:2", so
    // that several open copies can be told apart.
    if (number > 1) {
        window->SetCaption(window->FormText("FormCaption", "Patron Editor") + ":" + std::to_string(number));
        window->UpdateCaption();
    }
    // Set after loading, so it overrides what a copied record says about duplicate checkouts. The
    // registration date below likewise becomes now instead of the date copied along.
    window->AllowDupCheckoutsCheckBox->SetChecked(true);
    window->RegistrationDate->SetDateTime(Now());
    window->loading_ = 0;
    // Cleared after all defaults are in place, so an untouched new window does not count as
    // edited.
    window->edited_ = false;
    window->UpdateSubmitButton();
    window->Show();
    return window;
}

TPatronEditor* TPatronEditor::EditPatron(TPartialPtr<TMARCRec> record, bool keepLock)
{
    auto* window = Create<TPatronEditor>(&Application());
    window->loading_ = 1;
    // The converter works with the workstation's institution, and its result waits in fields_
    // until the type list has been loaded.
    window->ConvertAndKeep(std::move(record));
    window->typeManager_ = patrons::TPatronTypeManagerFactory::GetManager(window->Connection);
    window->PatronTypeSelectionFrame->LoadTypes(window->WorkstationInstitution(), *window->typeManager_);
    // FormCreate hides the expiry, and only the editor of an existing patron shows it.
    window->ExpirationDateLabel->SetVisible(true);
    window->ExpirationDate->SetVisible(true);
    // A null record leaves no fields, and LoadFields would return at once without clearing or
    // loading anything.
    if (!window->fields_) window->fields_ = std::make_shared<TPatronFields>();
    window->LoadFields(window->fields_, false);
    window->snapshot_ = window->TakeHeader();
    window->KeepLockOnClose = keepLock;
    window->WindowNumber = 1;
    window->loading_ = 0;
    window->edited_ = false;
    window->UpdateSubmitButton();
    window->Show();
    return window;
}

void TPatronEditor::DuplicateRecordActionExecute(TObject*)
{
    // A window opened without a record has nothing to copy.
    if (!record_) return;
    TRecordCopier copier;
    // The copy is made from the record the window keeps and not from what the controls show.
    TPartialPtr<TMARCRec> copy = copier.CopyRecord(record_.get());
    if (!copy) return;
    // A copy for another patron carries none of this patron's secrets.
    TPatronSecrets::Strip(*copy);
    copy->SetOwner(nullptr);
    // The copy has to pass for a record the database has not seen. Without clearing both marks it
    // would still claim to be stored.
    copy->SetInDatabase(false);
    copy->SetSavedToDatabase(false);
    // Field 001 identifies the record in the database. Left in the copy, it would make the new
    // patron answer to the number of the old one.
    if (copy->FindTag(1, 0)) copy->DeleteTag(1, 0);
    // The number goes up by one for the title. Passing false keeps the communication preference of
    // the copied patron instead of the configured default.
    NewPatron(std::move(copy), WindowNumber + 1, false);
}

// ---- loading

void TPatronEditor::LoadFields(IPatronFieldsPtr fields, bool applyDefaults)
{
    if (!fields) return;
    // Raised for the whole method, since nearly every line below sets a control whose handler
    // would otherwise mark the window edited.
    ++loading_;
    fields_ = fields;
    IPatronFields& f = *fields_;
    // Title and suffix go through SelectText, so values outside the offered lists still show in an
    // editable combo.
    SelectText(TitleCombo, f.GetTitle());
    FirstNameEdit->SetText(f.GetFirstName());
    MiddleNameEdit->SetText(f.GetMiddleName());
    LastNameEdit->SetText(f.GetLastName());
    SelectText(SuffixComboBox, f.GetSuffix());
    RefreshNameHeader(false);
    if (f.GetInCareOf()) {
        InCareOfOption->SetChecked(true);
        // Shown explicitly and not left to the tick box's click handler, so the box appears
        // whether or not setting the tick from code fires that handler.
        AlternateNamesGroupBox->SetVisible(true);
        SelectText(InCareOfTitleCombo, f.GetInCareOfTitle());
        InCareOfFirstNameEdit->SetText(f.GetInCareOfFirstName());
        InCareOfLastNameEdit->SetText(f.GetInCareOfLastName());
    }
    if (f.GetHasCompanyName()) {
        CompanyNameOption->SetChecked(true);
        CompanyGroupBox->SetVisible(true);
        CompanyEdit->SetText(f.GetCompanyName());
    }
    // SelectByCode leaves the selection alone when it does not find the code. Clearing it first
    // makes an unknown type show as none and not as the type shown before.
    PatronTypeSelectionFrame->PatronTypeCombo->SetItemIndex(-1);
    PatronTypeSelectionFrame->SelectByCode(f.GetPatronType());
    RefreshPatronTypeHeader();
    if (!f.GetRegisteringLibraryName().empty()) {
        int index = ExactIndex(RegisteringLibraryCombo->GetItems(), f.GetRegisteringLibraryName());
        // A registering library that is not on offer leaves the combo unselected when the user may
        // pick another. When the combo is locked it falls back to "None" at index 0.
        if (index < 0) index = TEditRegisterLibraryFlag::IsSet(Connection) ? -1 : 0;
        RegisteringLibraryCombo->SetItemIndex(index);
    }
    if (!f.GetHomeLibraryName().empty()) {
        const int index = ExactIndex(HomeLibraryCombo->GetItems(), f.GetHomeLibraryName());
        HomeLibraryCombo->SetItemIndex(index < 0 ? 0 : index);
    }
    // A new patron keeps the default language that FormCreate selected. For an existing one the
    // title lists are switched to the patron's own language.
    if (!IsNew) {
        languages_->SelectLanguage(f.GetLanguagePreference(), *LanguagePreferenceComboBox);
        ApplyLanguage();
    }
    GenderCombo->SetItemIndex(ExactIndex(GenderCombo->GetItems(), f.GetGender()));
    ValidNameCheckBox->SetChecked(!f.GetValidName());
    NameDisplayCheckBox->SetChecked(f.GetNameDisplay());
    RecallProtectionCheckBox->SetChecked(f.GetRecallProtection());
    KeepHistoryCheckBox->SetChecked(f.GetKeepHistory());
    AllowDupCheckoutsCheckBox->SetChecked(f.GetAllowDuplicateCheckouts());
    MinorCheckBox->SetChecked(f.GetIsMinor());
    PhoneCallOptInFlag->SetChecked(f.GetPhoneCallOptIn());
    NonLibraryUseCheckBox->SetChecked(f.GetNonLibraryUse() == "a");
    const std::string permission = f.GetRecordPermission();
    // The order matches the texts in PatronEditorItemStrings: "r" is index 1, "c" is index 2, and
    // anything else, including an empty value, counts as restricted to a single library.
    PermissionComboBox->SetItemIndex(permission == "r" ? 1 : permission == "c" ? 2 : 0);

    const auto& primary = f.GetPrimaryStreetLines();
    // The record may have no street line or just one. Further lines beyond the second have no
    // control here.
    StreetAddressEdit->SetText(primary.empty() ? "" : primary[0]);
    PrimaryAddressAptEdit->SetText(primary.size() > 1 ? primary[1] : "");
    ZipEdit->SetText(f.GetPrimaryPostalCode());
    PrimaryCityCombo->SetText(f.GetPrimaryCity());
    StateCombo->SetText(f.GetPrimaryState());
    PrimaryCountyCombo->SetText(f.GetPrimaryCounty());
    PrimaryCountryCombo->SetText(f.GetPrimaryCountry());
    MiscInfoEdit->SetText(f.GetPrimaryAddressMiscellaneous());
    RefreshAddressHeaders();
    const auto& secondary = f.GetSecondaryStreetLines();
    SecondaryAddressEdit->SetText(secondary.empty() ? "" : secondary[0]);
    SecondaryAddressAptEdit->SetText(secondary.size() > 1 ? secondary[1] : "");
    SecondaryZipEdit->SetText(f.GetSecondaryPostalCode());
    SecondaryCityCombo->SetText(f.GetSecondaryCity());
    SecondaryAddressStateCombo->SetText(f.GetSecondaryState());
    SecondaryCountyCombo->SetText(f.GetSecondaryCounty());
    SecondaryCountryCombo->SetText(f.GetSecondaryCountry());

    PrimaryPhoneEdit->SetText(f.GetPrimaryPhone());
    SecondaryPhoneEdit->SetText(f.GetSecondaryPhone());
    CellPhoneEdit->SetText(f.GetCellPhone());
    RefreshPhoneHeaders();
    EmailEdit->SetText(f.GetPrimaryEmail());
    SecondaryEmailAddressEdit->SetText(f.GetSecondaryEmail());
    RefreshEmailHeader();
    PrimaryEmailDisabledLabel->SetVisible(f.GetPrimaryEmailDisabled());
    SecondaryEmailDisabledLabel->SetVisible(f.GetSecondaryEmailDisabled());
    // The configured default applies only to a new patron opened with defaults. A duplicate is new
    // as well but passes false and keeps the copied preference.
    const int preference = IsNew && applyDefaults ? TPatronEditorParameters::GetDefaultCommunicationPreference()
                                                  : f.GetCommunicationPreference();
    // The stored number serves directly as the index. One outside the list shows no selection, as
    // does the proxy setting below.
    CommunicationPreferenceCombo->SetItemIndex(
        preference >= 0 && preference < CommunicationPreferenceCombo->GetItems().GetCount() ? preference : -1);
    const int proxy = f.GetProxyNotification();
    ProxyNotifyComboBox->SetItemIndex(proxy >= 0 && proxy < ProxyNotifyComboBox->GetItems().GetCount() ? proxy : -1);

    if (birthdateRequired_)
        BirthdatePicker->SetDate(f.GetBirthdate());
    else
        BirthdateEdit->SetText(f.GetBirthdateText());
    RefreshBirthdateHeader();

    if (IListPtr barcodes = f.GetBarcodes(); barcodes && barcodes->Count() > 0) {
        // Only the first barcode of the list is shown here.
        auto first = std::dynamic_pointer_cast<IPatronBarcode>(barcodes->First());
        BarcodeEdit->SetText(first ? first->GetValue() : "");
        // A known patron with a card counts as verified, unless the parameter asks for the check
        // each time. A new patron starts unverified even if the record brings a barcode.
        IdVerifiedCheckBox->SetChecked(!IsNew && !TPatronEditorParameters::IsIdVerifiedCleared());
    }
    // Done explicitly after loading, so the card box matches the tick also when no barcode was
    // found and the tick was not set above.
    BarcodeGroupBox->SetEnabled(IdVerifiedCheckBox->GetChecked());
    RefreshBarcodeHeader();
    AltBarcodeEdit->SetText(f.GetAlternateBarcode());

    // Passwords: the encrypted form is never shown.
    encryptedPassword_ = f.GetEncryptedPassword();
    // Remembers what the password was when loaded: the plain text if the record had one, the
    // marker if only an encrypted form exists, and empty if there is none.
    loadedPassword_ = !f.GetLoadedPassword().empty() ? f.GetLoadedPassword()
                      : !encryptedPassword_.empty()  ? std::string(kEncryptedValueMarker)
                                                     : std::string();
    encryptedAltPassword_ = f.GetEncryptedAlternatePassword();
    loadedAltPassword_ = !f.GetLoadedAlternatePassword().empty() ? f.GetLoadedAlternatePassword()
                         : !encryptedAltPassword_.empty()        ? std::string(kEncryptedValueMarker)
                                                                 : std::string();
    // The asterisks tell the desk that a password exists when only its encrypted form is known.
    // They are a placeholder and not the password, so code that reads this edit must tell the two
    // apart.
    PasswordEdit->SetText(f.GetPassword().empty() && !encryptedPassword_.empty() ? kFiveAsterisks : f.GetPassword());
    AltPasswordEdit->SetText(f.GetAlternatePassword().empty() && !encryptedAltPassword_.empty() ? kFiveAsterisks
                                                                                              : f.GetAlternatePassword());
    RefreshPasswordHeader();

    // A record without blocks gets an empty list, so blocks_ is not null when the tree is drawn
    // from it.
    blocks_ = f.GetBlocks() ? f.GetBlocks() : TStdTypedListFactory::CreateList<IPatronBlock>();
    RefreshBlockTree();
    // Zero stands for no date. The picker then keeps today's date from FormCreate.
    if (f.GetExpirationDate() != 0) ExpirationDate->SetDate(f.GetExpirationDate());
    if (f.GetRegistrationDate() != 0) RegistrationDate->SetDate(f.GetRegistrationDate());
    LoadNotes(f.GetNotes());
    ShowHistory(f.GetHistory());

    PassportNumberEdit->SetText(f.GetPassportNumber());
    IssuingCountryEdit->SetText(f.GetPassportIssuingCountry());
    VisaNumberEdit->SetText(f.GetVisaNumber());
    // The tick follows from the date, since zero means none. The picker is left alone in that case
    // and keeps its earlier date beside the cleared tick.
    auto loadDate = [](TCheckBox* check, TDateTimePicker* picker, TDateTime date) {
        check->SetChecked(date != 0);
        if (date != 0) picker->SetDate(date);
    };
    loadDate(PassportExpirationDateCheck, PassportExpirationDatePicker, f.GetPassportExpirationDate());
    loadDate(VisaExpirationDateCheck, VisaExpirationDatePicker, f.GetVisaExpirationDate());
    loadDate(DegreeDateCheck, DegreeDatePicker, f.GetDegreeDate());
    LoadAcademic(AffiliationComboBox, f.GetAffiliation(), controlledValues_);
    LoadAcademic(InstitutionComboBox, f.GetInstitutionName(), controlledValues_);
    LoadAcademic(ClassComboBox, f.GetAcademicClass(), controlledValues_);
    LoadAcademic(MajorComboBox, f.GetMajor(), controlledValues_);
    LoadAcademic(MinorComboBox, f.GetAcademicMinor(), controlledValues_);
    LoadAcademic(DegreeComboBox, f.GetDegree(), controlledValues_);
    // These three lists are filled in either mode, so their values are looked up directly. A value
    // that is no longer in the table shows as no selection.
    CollegeComboBox->SetItemIndex(ExactIndex(CollegeComboBox->GetItems(), f.GetCollege()));
    DepartmentComboBox->SetItemIndex(ExactIndex(DepartmentComboBox->GetItems(), f.GetDepartment()));
    CourseComboBox->SetItemIndex(ExactIndex(CourseComboBox->GetItems(), f.GetCourse()));
    MiscellaneousEdit->SetText(f.GetAcademicMiscellaneous());
    CorporateNameEdit->SetText(f.GetCorporateName());
    // The corporate name was set only just above, so the name refresh further up could not take it
    // into account. A patron with nothing but a corporate name gets the right header here.
    RefreshNameHeader(false);
    --loading_;
    edited_ = false;
    // Taken after the last refresh, since the snapshot reads the header labels. HeaderUnchanged
    // compares against it.
    snapshot_ = TakeHeader();
}

void TPatronEditor::LoadAcademic(TComboBox* combo, const std::string& value, bool controlled)
{
    // With controlled values only an entry of the list can be selected, and other values show as
    // none. Without them the value itself becomes the only entry, so the disabled combo still
    // displays what the record says.
    if (controlled) {
        combo->SetItemIndex(ExactIndex(combo->GetItems(), value));
        return;
    }
    combo->GetItems().Clear();
    if (!value.empty()) {
        combo->GetItems().Add(value);
        combo->SetItemIndex(0);
    }
}

// ---- header values

void TPatronEditor::SetHeaderField(TLabel* caption, TLabel* value, const std::string& text, bool required,
                                   bool inError)
{
    // Trimming comes first, so a text of blanks counts as empty in the checks below.
    const std::string shown = Trimmed(text);
    value->SetCaption(shown);
    auto paint = [&](bool red) {
        for (TLabel* label : {caption, value}) {
            TFont font = label->GetFont();
            font.Color = red ? clRed : clBlack;
            label->SetFont(font);
        }
        // The list of red labels is kept in step with the colour and free of duplicates. Other
        // methods ask this list whether a value is still missing.
        auto it = std::find(redValues_.begin(), redValues_.end(), value);
        if (red && it == redValues_.end()) redValues_.push_back(value);
        if (!red && it != redValues_.end()) redValues_.erase(it);
    };
    // A filled or optional value is red only when the caller reports an error. An empty required
    // value turns red. If it is empty, required and reported as an error at once, the colour stays
    // as it is.
    if (!shown.empty() || !required)
        paint(inError);
    else if (!inError)
        paint(true);
    UpdateSubmitButton();
}

bool TPatronEditor::IsHeaderRed(const TLabel* valueLabel) const
{
    return std::find(redValues_.begin(), redValues_.end(), valueLabel) != redValues_.end();
}

void TPatronEditor::RefreshNameHeader(bool lastNameLeft)
{
    std::string name;
    // Blank parts are left out together with their separator: "Ms.", "Ada", an empty middle name
    // and "Reader" give "Ms. Ada Reader" with single blanks.
    for (const std::string& part : {TitleCombo->GetText(), FirstNameEdit->GetText(), MiddleNameEdit->GetText(),
                                    LastNameEdit->GetText(), SuffixComboBox->GetText()}) {
        const std::string trimmed = Trimmed(part);
        if (trimmed.empty()) continue;
        if (!name.empty()) name += ' ';
        name += trimmed;
    }
    // A missing last name is an error even when other parts are filled, so "Ada" alone is shown in
    // red and holds back Submit.
    const bool inError = IsBlank(LastNameEdit->GetText());
    // A corporate name replaces the personal one only when all five parts are blank, and it is
    // then complete without a last name.
    if (name.empty() && !IsBlank(CorporateNameEdit->GetText())) {
        SetHeaderField(NameCaption, NameValue, CorporateNameEdit->GetText(), true, false);
        return;
    }
    SetHeaderField(NameCaption, NameValue, name, lastNameLeft, inError);
}

void TPatronEditor::RefreshAddressHeaders()
{
    // The blank between street and apartment may be left over when one part is empty, and
    // SetHeaderField trims it. With both empty the label is empty and turns red.
    SetHeaderField(AddressCaption, AddressValue, StreetAddressEdit->GetText() + " " + PrimaryAddressAptEdit->GetText(),
                   true, false);
    SetHeaderField(CityCaption, CityValue, PrimaryCityCombo->GetText(), true, false);
    // Whether state and postal code may stay empty is a matter of the parameters, so the same
    // empty field is red in one library and black in another.
    SetHeaderField(StateCaption, StateValue, StateCombo->GetText(), TPatronEditorParameters::IsStateRequired(), false);
    SetHeaderField(ZipCaption, ZipValue, ZipEdit->GetText(), TPatronEditorParameters::IsZipRequired(), false);
}

void TPatronEditor::RefreshPhoneHeaders()
{
    // The header shows the number in its display form and not as the masked edit holds it.
    auto formatted = [this](TMaskEdit* edit) { return TMARCPhoneNumberAdapter::FormatPhoneNumber(edit->GetText(), Connection); };
    SetHeaderField(PrimaryPhoneCaption, PrimaryPhoneValue, formatted(PrimaryPhoneEdit),
                   TPatronEditorParameters::IsPhoneRequired(), false);
    SetHeaderField(CellPhoneCaption, CellPhoneValue, formatted(CellPhoneEdit), false, false);
    SetHeaderField(AltPhoneCaption, AltPhoneValue, formatted(SecondaryPhoneEdit), false, false);
}

void TPatronEditor::RefreshEmailHeader()
{
    SetHeaderField(EmailCaption, EmailValue, EmailEdit->GetText(), false, false);
}

void TPatronEditor::RefreshBirthdateHeader()
{
    if (birthdateRequired_) {
        const TDateTime date = BirthdatePicker->GetDate();
        // The picker cannot be empty and starts at today, so a date less than a day before now
        // counts as not entered. It gives an empty text and, being required, a red label, until
        // the user picks an earlier day.
        const std::string text = date < Now() - 1 ? TDateFormatter::FormatDate("ddddd", date) : std::string();
        SetHeaderField(BirthdateCaption, BirthdateValue, text, true, false);
    } else {
        SetHeaderField(BirthdateCaption, BirthdateValue, BirthdateEdit->GetText(), false, false);
    }
}

void TPatronEditor::RefreshPatronTypeHeader()
{
    const auto type = PatronTypeSelectionFrame->GetSelectedType();
    SetHeaderField(PatronTypeCaption, PatronTypeValue, type ? type->GetCode() : std::string(), true, false);
}

void TPatronEditor::RefreshBarcodeHeader()
{
    SetHeaderField(BarcodeCaption, BarcodeValue, BarcodeEdit->GetText(), true, false);
}

void TPatronEditor::RefreshPasswordHeader()
{
    // Five asterisks stand for any password, so the header does not give away its length.
    SetHeaderField(PasswordCaption, PasswordValue, PasswordEdit->GetText().empty() ? "" : kFiveAsterisks,
                   TPatronEditorParameters::IsPasswordRequired(), false);
}

void TPatronEditor::UpdateSubmitButton()
{
    // Header refreshes can call this while the window is still being built, before the action or
    // the type frame exists.
    if (!SaveRecordAction || !PatronTypeSelectionFrame) return;
    // The name is judged by its header colour, which already covers the last name and the
    // corporate name. Birthdate and postal code are judged by the header text, because the
    // birthdate picker holds a date even when none was entered. The other values are read from
    // their controls. The barcode is not trimmed, so blanks count as filled.
    const bool enabled =
        !IsHeaderRed(NameValue) && !IsHeaderRed(PasswordValue) && PatronTypeSelectionFrame->GetSelectedType() &&
        !IsBlank(StreetAddressEdit->GetText()) && !IsBlank(PrimaryCityCombo->GetText()) &&
        (!IsBlank(StateCombo->GetText()) || !TPatronEditorParameters::IsStateRequired()) &&
        (!IsBlank(PrimaryPhoneEdit->GetText()) || !TPatronEditorParameters::IsPhoneRequired()) &&
        (!birthdateRequired_ || !BirthdateValue->GetCaption().empty()) && !BarcodeEdit->GetText().empty() &&
        (!PasswordEdit->GetText().empty() || !TPatronEditorParameters::IsPasswordRequired() || !IsNew) &&
        (!ZipValue->GetCaption().empty() || !TPatronEditorParameters::IsZipRequired());
    // Submit is attached to this action, so the F11 shortcut and the button are switched together.
    SaveRecordAction->SetEnabled(enabled);
}

TPatronEditor::THeaderRecord TPatronEditor::TakeHeader() const
{
    THeaderRecord header;
    header.Name = NameValue->GetCaption();
    // Keeps the type object itself and not its code. HeaderUnchanged compares the objects, which
    // works because the frame returns the same object for the same entry.
    header.PatronType = PatronTypeSelectionFrame->GetSelectedType();
    header.Street = AddressValue->GetCaption();
    header.City = CityValue->GetCaption();
    header.State = StateValue->GetCaption();
    header.PrimaryPhone = PrimaryPhoneValue->GetCaption();
    header.Birthdate = BirthdateValue->GetCaption();
    header.Barcode = BarcodeEdit->GetText();
    // Taken from the edit and not from the label, whose asterisks would look the same after any
    // change of the password.
    header.Password = PasswordEdit->GetText();
    header.PostalCode = ZipEdit->GetText();
    return header;
}

bool TPatronEditor::HeaderUnchanged() const
{
    const THeaderRecord now = TakeHeader();
    const THeaderRecord& was = snapshot_;
    return now.Name == was.Name && now.PatronType == was.PatronType && now.Street == was.Street &&
           now.City == was.City && now.State == was.State && now.PrimaryPhone == was.PrimaryPhone &&
           now.Birthdate == was.Birthdate && now.Barcode == was.Barcode && now.Password == was.Password &&
           (!TPatronEditorParameters::IsZipRequired() || now.PostalCode == was.PostalCode);
}

// ---- showing

int TPatronEditor::InitialPage()
{
    // A new patron starts at the name page, whatever start page is configured.
    if (IsNew) return 0;
    const int page = TPatronEditorParameters::GetStartPage();
    // These pages can be hidden through their group boxes. A configured start page that is hidden
    // falls back to the name page, so the window does not open on something the user may not see.
    const std::pair<int, TGroupBox*> guarded[] = {
        {7, BlocksGroupBox}, {8, PassportGroupBox}, {9, AcademicGroupBox}, {10, CorporateNameGroupBox}};
    for (const auto& [number, box] : guarded)
        if (page == number && !box->GetVisible()) return 0;
    return page;
}

void TPatronEditor::SelectPage(int index)
{
    // Deselecting first means that an index outside the range leaves no page active, instead of
    // the one shown before.
    PatronPageControl->SetActivePageIndex(-1);
    if (index >= 0 && index < PatronPageControl->GetPageCount()) PatronPageControl->SetActivePageIndex(index);
}

void TPatronEditor::FormShow(TObject*)
{
    SelectPage(InitialPage());
    TVisualPermissionUtil::HideEmptyTabSheets(PatronPageControl);
    // Has to run before the focus is set below, because it may hide the title combo, and the focus
    // must go to a visible control.
    ApplyFieldPermissions();
    if (PatronPageControl->GetActivePageIndex() == 0) {
        if (TitleCombo->GetVisible())
            TitleCombo->SetFocus();
        else
            FirstNameEdit->SetFocus();
    }
}

void TPatronEditor::AssignHelpContexts()
{
    // The numbering follows the page order: page 0 gets 2214 and page 10 gets 2224, right below
    // the fixed numbers that start at 2225 in the next call. A further page would collide with the
    // note tree's topic.
    for (int i = 0; i < PatronPageControl->GetPageCount(); ++i) PatronPageControl->GetPage(i)->SetHelpContext(2214 + i);
    SetHelpContexts({{NoteTree, 2225}, {HistoryList, 2226}, {BlockTree, 2227}, {HeaderGroupBox, 2228},
                     {SubmitButton, 2229}, {NextButton, 2230}, {CloseButton, 2231}, {DeleteButton, 2232}});
}

void TPatronEditor::ApplyFieldPermissions()
{
    // Label and combo are hidden together, and on both address pages, so no caption is left
    // without its field.
    if (IsPermissionDenied("patronEditor.showCountry"))
        for (TControl* c : std::initializer_list<TControl*>{PrimaryCountryCombo, PrimaryCountryLabel,
                                                            SecondaryCountryCombo, SecondaryCountryLabel})
            c->SetVisible(false);
    if (IsPermissionDenied("patronEditor.showCounty"))
        for (TControl* c : std::initializer_list<TControl*>{PrimaryCountyCombo, PrimaryCountyLabel,
                                                            SecondaryCountyCombo, SecondaryCountyLabel})
            c->SetVisible(false);
    if (IsPermissionDenied("patronEditor.showTitle")) {
        TitleCombo->SetVisible(false);
        TitleLabel->SetVisible(false);
    }
    // This permission works the other way round: it takes a right away. Only users who do not have
    // it may change the history setting, so the box is enabled when the permission is denied.
    KeepHistoryCheckBox->SetEnabled(IsPermissionDenied("patronEditor.disableKeepCheckoutHistory"));
}

void TPatronEditor::NextTabActionExecute(TObject*)
{
    PatronPageControl->SelectNextPage(true);
    // Submit is checked again here, so that the new page shows its right state.
    UpdateSubmitButton();
}

// ---- check zip

void TPatronEditor::CheckZip(TEdit* zip, TComboBox* city, TComboBox* state, TComboBox* county, TComboBox* country)
{
    // The refill below changes four combos and must not count as many edits. The one edit is
    // marked at the end, after the counter is lowered.
    ++loading_;
    postalCodes_ = TPostalCodeManagerFactory::GetManager(Connection)->FindByCode(zip->GetText());
    city->GetItems().Clear();
    TPostalCodeCityLoader cities(city->GetItems());
    // A postal code can belong to several places, so each match adds its city for the user to
    // choose from.
    for (int i = 0; i < postalCodes_->Count(); ++i) cities.Execute(postalCodes_->GetItem(i));
    for (TComboBox* box : {state, county, country}) box->GetItems().Clear();
    // State, county and country come from the first match only. Without a match nothing is added
    // and the lists stay empty.
    if (postalCodes_->Count() > 0) {
        const auto first = postalCodes_->GetItem(0);
        TPostalCodeStateLoader(state->GetItems()).Execute(first);
        TPostalCodeCountyLoader(county->GetItems()).Execute(first);
        TPostalCodeCountryLoader(country->GetItems()).Execute(first);
    }
    city->SetText("");
    state->SetText("");
    for (TComboBox* box : {city, state, county, country}) {
        // The first entry is selected at once, so a code with a single city needs no further
        // choice. Without a match the texts are emptied as well, which means that values typed
        // before the check are replaced in either case.
        box->SetItemIndex(box->GetItems().GetCount() > 0 ? 0 : -1);
        if (box->GetItems().GetCount() == 0) box->SetText("");
    }
    --loading_;
    // Marks the window edited even if the lookup found nothing, because the old values are gone by
    // then. If an outer load is still running, this call has no effect.
    MarkEdited();
}

void TPatronEditor::PrimaryZipButtonClick(TObject*)
{
    CheckZip(ZipEdit, PrimaryCityCombo, StateCombo, PrimaryCountyCombo, PrimaryCountryCombo);
}

void TPatronEditor::SecondaryZipButtonClick(TObject*)
{
    CheckZip(SecondaryZipEdit, SecondaryCityCombo, SecondaryAddressStateCombo, SecondaryCountyCombo,
             SecondaryCountryCombo);
}

}  // namespace halvex
