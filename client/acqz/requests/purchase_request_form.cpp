/*
 * Shows one purchase request in a window, writes the controls back to the record, sends it to the
 * server and acts on the reply. The static openers create the form, set its connection, call
 * FillLists and then SetMode, which loads the record; the order matters because SetMode reads
 * lists that FillLists makes. A save runs Validate, SaveToRecord and SendRecord, and
 * HandleServerMessage settles the outcome. Two flags read at construction, customerMode_ and
 * supplierMode_, decide which fields are shown, filled and stored. A small modal dialog collects
 * the reason for a status change.
 */
#include "client/acqz/requests/purchase_request_form.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <functional>
#include <typeinfo>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/vendors.h"
#include "client/cat/editor/bib_level_generator.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_pdu.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drag.h"
#include "platform/ui/menus.h"
#include "platform/ui/whats_this.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// Holds the one callback that the forms share, set by SetPatronWindowOpener and read by
// PatronInformationClick. As a function-local static it is built on first use, so it can be set
// during start-up whatever the order of static initialisation. Until it is set it is empty and
// must be tested before a call.
std::function<void(TConnection*, const std::string&)>& RequestorPatronOpener()
{
    static std::function<void(TConnection*, const std::string&)> opener;
    return opener;
}

}  // namespace

namespace {

constexpr const char* kSelectionDatabase = "DEFAULT-SELECTION";
constexpr int kOverrideTag = 28;
// Index of "None" in kTreatmentNames, so the two must change together. The record holds no
// treatment as -1: SaveToRecord turns index 6 into -1, and LoadFromRecord selects an entry for
// stored values 0 to 5 and clears the choice otherwise.
constexpr int kTreatmentNone = 6;

// The order carries meaning, because the record's material type is the index here plus 1: "Book"
// is stored as 1 and "Mixed" as 7. Sorting or inserting names would change what stored requests
// mean and what the numbers from MaterialOfLeader select.
const char* const kMaterialNames[] = {"Book", "Audio-Visual", "Computer File", "Music", "Serial", "Video", "Mixed"};
// Treatments are stored by their index, so "Firm Order" is kept as 2. Reordering the names would
// change the meaning of stored values.
const char* const kTreatmentNames[] = {"Standing Order", "Approval", "Firm Order", "Gift", "Exchange", "Deposit",
                                       "None"};

std::string TrimText(const std::string& text) { return TStringWizard::TrimSpaces(text); }

// Looks a message up under "Diagnostics" and falls back to the English text in two cases: the
// lookup gives nothing, or it gives back the message key itself, which would otherwise be shown to
// the user.
std::string RequestDiagnosticText(const std::string& key, const std::string& english)
{
    const std::string text = GetUnitMessage("Diagnostics", key);
    return text.empty() || text == GetUnitMessageKey("Diagnostics", key) ? english : text;
}

// A whole number, else the fallback.
int32_t WholeNumber(const std::string& text, int32_t fallback)
{
    // Trimming comes first because from_chars does not skip leading blanks. The trimmed copy must
    // stay alive until the comparison below, since both end pointers point into it.
    const std::string trimmed = TrimText(text);
    int32_t value = 0;
    const char* last = trimmed.data() + trimmed.size();
    const auto [end, error] = std::from_chars(trimmed.data(), last, value);
    // Three tests are needed: the text is not empty, the number fits in 32 bits, and parsing
    // reached the end. So " 12 " gives 12, while "12a", "+5" and 99999999999 give the fallback.
    return !trimmed.empty() && error == std::errc() && end == last ? value : fallback;
}

// A maxLength of 0 sets no limit here. The component name is set apart from the caption because
// code can look a component up by it.
TEdit* RequestEdit(TComponent* owner, const char* name, int maxLength = 0)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    if (maxLength > 0) edit->SetMaxLength(maxLength);
    return edit;
}

TMemo* RequestMemo(TComponent* owner, const char* name, int maxLength = 0)
{
    auto* memo = new TMemo(owner);
    memo->SetName(name);
    if (maxLength > 0) memo->SetMaxLength(maxLength);
    return memo;
}

TComboBox* RequestCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    // The user can pick from the list but not type into it. The form depends on this, since it
    // reads the choice by index and takes ids and codes from the matching entry.
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

TCheckBox* RequestCheck(TComponent* owner, const char* name, const char* caption)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

// Only digits and backspace reach the edit.
void DigitsOnly(TEdit* edit)
{
    // Setting the key to 0 discards it before the edit sees it. This filters key presses and not
    // the text itself, so WholeNumber still checks the content when it is read.
    edit->OnKeyPress = [](TObject*, char32_t& key) {
        if (!((key >= U'0' && key <= U'9') || key == U'\b')) key = 0;
    };
}

}  // namespace

// --- TStatusReasonForm ------------------------------------------------------

TStatusReasonForm::TStatusReasonForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("StatusReasonForm");
    SetCaption("Status Reason");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    ReasonRequired = new TMessageString(this, "ReasonRequired", "Please provide a reason.");
    ReasonMemo = RequestMemo(this, "ReasonMemo");
    PromptLabel = acq_controls::Label(this, "", "Please provide a reason for the status change:", ReasonMemo);
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel", [this] { SetModalResult(mrCancel); });
    CancelButton->SetCancel(true);
    SaveButton = acq_controls::Button(this, "SaveButton", "Save", [this] { SaveButtonClick(); });
    SaveButton->SetDefault(true);
    auto& column = SetColumnLayout();
    column.Add(PromptLabel);
    column.Add(ReasonMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CancelButton);
    buttons.Add(SaveButton);
    SetWidth(380);
    SetHeight(200);
}

// Closes the dialog with mrOk once a reason is present. Blanks count as no reason: the message
// appears and the dialog stays open, so a caller that sees mrOk can rely on a reason with visible
// text.
void TStatusReasonForm::SaveButtonClick()
{
    const std::string text = TrimText(ReasonMemo->GetText());
    if (text.empty()) {
        MessageDlg(GetFormMessage(this, ReasonRequired), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The trimmed copy serves the test above; the reason is kept as typed, including outer blanks
    // and line breaks.
    reason_ = ReasonMemo->GetText();
    SetModalResult(mrOk);
}

// --- TPurchaseRequestForm ---------------------------------------------------

TPurchaseRequestForm::TPurchaseRequestForm(TComponent* owner) : THalvexForm(owner)
{
    // The messages are components of the form with their English wording given here. Text reads
    // them through GetFormMessage, so code that shows one should go through Text and not repeat
    // the wording.
    UpdateCaption = new TMessageString(this, "UpdateCaption", "Update Purchase Request");
    AddCaption = new TMessageString(this, "AddCaption", "Add Purchase Request");
    ViewCaption = new TMessageString(this, "ViewCaption", "View Purchase Request");
    TitleRequired = new TMessageString(this, "TitleRequired", "A Title is required");
    NoCategories = new TMessageString(this, "NoCategories", "Current user is not assigned to any categories");
    DuplicateRefused =
        new TMessageString(this, "DuplicateRefused", "Sorry, a purchase request already exists for this item.");
    QuantityRequired = new TMessageString(this, "QuantityRequired", "Quantity must be greater than 0.");
    ISBNAndISSN = new TMessageString(this, "ISBNAndISSN", "ISBN and ISSN cannot both be specified.");
    MaterialRequired = new TMessageString(this, "MaterialRequired", "A material type is required");
    BibInError = new TMessageString(this, "BibInError", "Bib is in Error State");
    ChangeToVendorCurrency = new TMessageString(
        this, "ChangeToVendorCurrency", "Vendor currency is different from the price currency. Change to Vendor currency?");
    NoCountry = new TMessageString(this, "NoCountry", "No country");
    NoFrequency = new TMessageString(this, "NoFrequency", "No frequency");
    NoLanguage = new TMessageString(this, "NoLanguage", "No language");
    SuggestionStatusRefused = new TMessageString(
        this, "SuggestionStatusRefused", "Sorry, you do not have permission to change to this Reader Suggestion Status.");
    CategoryRefused =
        new TMessageString(this, "CategoryRefused", "Sorry, you do not have permission to change to this Category.");
    // No member keeps this message. StatusComboChange finds it through FindComponent by this name,
    // so a change of the name must be made in both places.
    new TMessageString(this, "CannotChangePurchaseRequestStatus",
                       "Sorry, you do not have permission to change to this Status.");

    BibInErrorLabel = acq_controls::Label(this, "", "");
    BibInErrorLabel->SetName("BibInErrorLabel");
    AnonPatronInfoLabel = acq_controls::Label(this, "", "View Anonymous Patron Information");
    AnonPatronInfoLabel->SetName("AnonPatronInfoLabel");
    AnonPatronInfoLabel->OnClick = [this](TObject*) { AnonPatronInfoLabelClick(); };
    RequestPopupMenu = new TPopupMenu(this);
    RequestPopupMenu->SetName("RequestPopupMenu");
    AddWhatsThisItem(*RequestPopupMenu, this, "WhatsThisMenuItem");
    SearchAcqMenuItem = new TMenuItem(this);
    SearchAcqMenuItem->SetName("SearchAcqMenuItem");
    SearchAcqMenuItem->SetCaption("Search Acquisitions");
    SearchAcqMenuItem->OnClick = [this](TObject*) { SearchAcquisitionsClick(); };
    RequestPopupMenu->GetItems()->Add(SearchAcqMenuItem);
    PatronInformationMenuItem = new TMenuItem(this);
    PatronInformationMenuItem->SetName("PatronInformationMenuItem");
    PatronInformationMenuItem->SetCaption("Patron Information ");
    PatronInformationMenuItem->OnClick = [this](TObject*) { PatronInformationClick(); };
    RequestPopupMenu->GetItems()->Add(PatronInformationMenuItem);
    SetPopupMenu(RequestPopupMenu);
    // A title dragged from a result list fills the request.
    SetDropTarget(this, [this](TControl*, TDragObject& object, int, int) {
        // The cast filters out other kinds of dragged objects, and a drag without a record is
        // ignored, so ApplyMARCRecord can take its argument by reference.
        if (const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object); carried && carried->GetRecord())
            ApplyMARCRecord(*carried->GetRecord());
    });
    EmailCheckBox = RequestCheck(this, "EmailCheckBox", "E-mail");
    HoldCheckBox = RequestCheck(this, "HoldCheckBox", "Hold");
    MaskedCheckBox = RequestCheck(this, "MaskedCheckBox", "Masked");

    Pages = new TPageControl(this);
    Pages->SetName("Pages");
    DefaultPage = new TTabSheet(this);
    DefaultPage->SetName("DefaultPage");
    DefaultPage->SetCaption("Default");
    DefaultPage->SetPageControl(Pages);
    AdditionalPage = new TTabSheet(this);
    AdditionalPage->SetName("AdditionalPage");
    AdditionalPage->SetCaption("Additional Information");
    AdditionalPage->SetPageControl(Pages);
    QelPage = new TTabSheet(this);
    QelPage->SetName("QelPage");
    QelPage->SetCaption("Qel");
    QelPage->SetPageControl(Pages);

    // The Default page, placed in its tab order.
    RequestorBarcodeEdit = RequestEdit(this, "RequestorBarcodeEdit");
    CategoryCombo = RequestCombo(this, "CategoryCombo");
    CategoryCombo->OnChange = [this](TObject*) { CategoryComboChange(); };
    TitleEdit = RequestEdit(this, "TitleEdit");
    AuthorEdit = RequestEdit(this, "AuthorEdit");
    PublisherNameEdit = RequestEdit(this, "PublisherNameEdit");
    PublicationDateEdit = RequestEdit(this, "PublicationDateEdit");
    PublicationPlaceEdit = RequestEdit(this, "PublicationPlaceEdit");
    ISBNEdit = RequestEdit(this, "ISBNEdit", 13);
    ISSNEdit = RequestEdit(this, "ISSNEdit", 10);
    QuantityEdit = RequestEdit(this, "QuantityEdit");
    DigitsOnly(QuantityEdit);
    MaterialCombo = RequestCombo(this, "MaterialCombo");
    VendorCombo = RequestCombo(this, "VendorCombo");
    VendorCombo->OnExit = [this](TObject*) { VendorComboExit(); };
    SourceOfSelectionCombo = RequestCombo(this, "SourceOfSelectionCombo");
    MusicPubNumEdit = RequestEdit(this, "MusicPubNumEdit", 100);
    PriceEdit = new TOvelCurrencyEdit(this);
    PriceEdit->SetName("PriceEdit");
    PriceCheckBox = RequestCheck(this, "PriceCheckBox", "");
    PriceCheckBox->OnClick = [this](TObject*) { PriceCheckboxClick(); };
    PriceNotSetLabel = acq_controls::Label(this, "", "Not set");
    PriceCurrencyCombo = new TOvelCurrencyComboBox(this);
    PriceCurrencyCombo->SetName("PriceCurrencyCombo");
    // SaveToRecord takes the currency from PriceEdit and not from this combo, so a choice made
    // here must be passed on or the request would be stored in the old currency.
    PriceCurrencyCombo->OnChange = [this](TObject*) { PriceEdit->SetCurrencyCode(PriceCurrencyCombo->GetCurrencyCode()); };
    GroupCombo = RequestCombo(this, "GroupCombo");
    LocationCombo = RequestCombo(this, "LocationCombo");
    FiscalYearCombo = RequestCombo(this, "FiscalYearCombo");
    FiscalYearCombo->OnChange = [this](TObject*) { FiscalYearComboChange(); };
    FundAccountCombo = RequestCombo(this, "FundAccountCombo");
    StatusCombo = RequestCombo(this, "StatusCombo");
    StatusCombo->OnChange = [this](TObject*) { StatusComboChange(); };
    RejectionReasonMemo = RequestMemo(this, "RejectionReasonMemo", 250);
    RushOrderCheckBox = RequestCheck(this, "RushOrderCheckBox", "Rush Order");
    RushOrderCheckBox->OnClick = [this](TObject*) { RushOrderCheckBoxClick(); };
    RushReasonMemo = RequestMemo(this, "RushReasonMemo", 250);
    NotesMemo = RequestMemo(this, "NotesMemo");

    DateCreatedLabel = acq_controls::Label(this, "", "Date Created:");
    DateCreatedValue = acq_controls::Label(this, "", "");
    DateModifiedLabel = acq_controls::Label(this, "", "Date Modified:");
    DateModifiedValue = acq_controls::Label(this, "", "");
    RequestorLabel = acq_controls::Label(this, "", "Requestor:");
    RequestorValue = acq_controls::Label(this, "", "");
    StaffCreatorLabel = acq_controls::Label(this, "", "Staff Creator:");
    StaffCreatorValue = acq_controls::Label(this, "", "");
    RequestIdValue = acq_controls::Label(this, "", "");
    StatusLabel = acq_controls::Label(this, "", "Status:", StatusCombo);

    {
        auto& page = DefaultPage->SetColumnLayout();
        auto& info = page.AddRow();
        for (TControl* control : {static_cast<TControl*>(DateCreatedLabel), static_cast<TControl*>(DateCreatedValue),
                                  static_cast<TControl*>(DateModifiedLabel), static_cast<TControl*>(DateModifiedValue),
                                  static_cast<TControl*>(RequestorLabel), static_cast<TControl*>(RequestorValue),
                                  static_cast<TControl*>(StaffCreatorLabel), static_cast<TControl*>(StaffCreatorValue)})
            info.Add(control);
        info.Add(acq_controls::Label(this, "", "Request ID:"));
        info.Add(RequestIdValue);
        info.AddStretch();
        auto& columns = page.AddRow();
        auto* left = new TPanel(this);
        auto* right = new TPanel(this);
        columns.Add(left, 1);
        columns.Add(right, 1);
        auto& l = left->SetFormLayout();
        l.AddRow(acq_controls::Label(this, "", "Requestor Barcode:", RequestorBarcodeEdit), RequestorBarcodeEdit);
        l.AddRow(acq_controls::Label(this, "", "* Category:", CategoryCombo), CategoryCombo);
        l.AddRow(acq_controls::Label(this, "", "* Title:", TitleEdit), TitleEdit);
        l.AddRow(acq_controls::Label(this, "", "Author:", AuthorEdit), AuthorEdit);
        l.AddRow(acq_controls::Label(this, "", "Publisher Name:", PublisherNameEdit), PublisherNameEdit);
        l.AddRow(acq_controls::Label(this, "", "Publication Date:", PublicationDateEdit), PublicationDateEdit);
        l.AddRow(acq_controls::Label(this, "", "Publication Place:", PublicationPlaceEdit), PublicationPlaceEdit);
        l.AddRow(acq_controls::Label(this, "", "ISBN:", ISBNEdit), ISBNEdit);
        l.AddRow(acq_controls::Label(this, "", "ISSN:", ISSNEdit), ISSNEdit);
        l.AddRow(acq_controls::Label(this, "", "Quantity:", QuantityEdit), QuantityEdit);
        l.AddRow(acq_controls::Label(this, "", "* Material:", MaterialCombo), MaterialCombo);
        l.AddRow(acq_controls::Label(this, "", "Notes:", NotesMemo), NotesMemo);
        auto& r = right->SetFormLayout();
        r.AddRow(acq_controls::Label(this, "", "Vendor:", VendorCombo), VendorCombo);
        r.AddRow(acq_controls::Label(this, "", "Source of Selection:", SourceOfSelectionCombo), SourceOfSelectionCombo);
        r.AddRow(acq_controls::Label(this, "", "Music Pub. Num.:", MusicPubNumEdit), MusicPubNumEdit);
        // The check box, the edit and the "Not set" label share one row. PriceCheckboxClick shows
        // either the edit or the label, which is how a missing price is told apart from a price of
        // 0.
        auto& price = r.AddBoxRow(acq_controls::Label(this, "", "Price:", PriceEdit));
        price.Add(PriceCheckBox);
        price.Add(PriceEdit, 1);
        price.Add(PriceNotSetLabel);
        r.AddRow(acq_controls::Label(this, "", "Price Currency", PriceCurrencyCombo), PriceCurrencyCombo);
        r.AddRow(acq_controls::Label(this, "", "Group Name:", GroupCombo), GroupCombo);
        r.AddRow(acq_controls::Label(this, "", "Location:", LocationCombo), LocationCombo);
        r.AddRow(acq_controls::Label(this, "", "Fund Account:", FundAccountCombo), FundAccountCombo);
        r.AddRow(acq_controls::Label(this, "", "Fiscal Year:", FiscalYearCombo), FiscalYearCombo);
        r.AddRow(StatusLabel, StatusCombo);
        r.AddRow(acq_controls::Label(this, "", "Rejection Reason:", RejectionReasonMemo), RejectionReasonMemo);
        r.AddRow(RushOrderCheckBox);
        r.AddRow(acq_controls::Label(this, "", "Reason:", RushReasonMemo), RushReasonMemo);
    }

    AdditionalRemarksMemo = RequestMemo(this, "AdditionalRemarksMemo", 2000);
    BranchReferenceEdit = RequestEdit(this, "BranchReferenceEdit", 80);
    ReaderSuggestionStatusCombo = RequestCombo(this, "ReaderSuggestionStatusCombo");
    ReaderSuggestionStatusCombo->OnChange = [this](TObject*) { ReaderSuggestionStatusComboChange(); };
    NeedByDatePicker = new TDateTimePicker(this);
    NeedByDatePicker->SetName("NeedByDatePicker");
    NeedByDatePicker->SetShowCheckbox(true);
    // An unchecked picker means that there is no need-by date. SaveToRecord then stores 0,
    // whatever date the picker holds.
    NeedByDatePicker->SetChecked(false);
    {
        auto& a = AdditionalPage->SetFormLayout();
        a.AddRow(acq_controls::Label(this, "", "Additional Remarks:", AdditionalRemarksMemo), AdditionalRemarksMemo);
        a.AddRow(acq_controls::Label(this, "", "Branch Library Reference Number:",
                                     BranchReferenceEdit), BranchReferenceEdit);
        a.AddRow(acq_controls::Label(this, "", "Reader Suggestion Status:", ReaderSuggestionStatusCombo),
                 ReaderSuggestionStatusCombo);
        a.AddRow(acq_controls::Label(this, "", "Need By Date:", NeedByDatePicker), NeedByDatePicker);
    }

    TreatmentCombo = RequestCombo(this, "TreatmentCombo");
    ShipMethodCombo = RequestCombo(this, "ShipMethodCombo");
    LanguageCombo = RequestCombo(this, "LanguageCombo");
    QelMaterialTypeCombo = RequestCombo(this, "QelMaterialTypeCombo");
    CountryCombo = RequestCombo(this, "CountryCombo");
    CountryCombo->OnExit = [this](TObject*) { VendorComboExit(); };
    FrequencyCombo = RequestCombo(this, "FrequencyCombo");
    FrequencyCombo->OnExit = [this](TObject*) { VendorComboExit(); };
    SeriesEdit = RequestEdit(this, "SeriesEdit", 100);
    YearOfPublicationEdit = RequestEdit(this, "YearOfPublicationEdit", 4);
    // With four characters and digits alone, a typed year lies between 0 and 9999. An empty field
    // is stored as -1 by SaveToRecord and shown as empty again by LoadFromRecord.
    DigitsOnly(YearOfPublicationEdit);
    NumberOfPagesEdit = RequestEdit(this, "NumberOfPagesEdit", 100);
    SupplierNumberEdit = RequestEdit(this, "SupplierNumberEdit", 20);
    IssuesVolumesMemo = RequestMemo(this, "IssuesVolumesMemo", 2000);
    BriefSummaryMemo = RequestMemo(this, "BriefSummaryMemo", 2000);
    SpecialBillCheckBox = RequestCheck(this, "SpecialBillCheckBox", "Special Bill");
    {
        auto& q = QelPage->SetFormLayout();
        q.AddRow(acq_controls::Label(this, "", "Treatment:", TreatmentCombo), TreatmentCombo);
        q.AddRow(acq_controls::Label(this, "", "Ship Method:", ShipMethodCombo), ShipMethodCombo);
        q.AddRow(acq_controls::Label(this, "", "Language:", LanguageCombo), LanguageCombo);
        q.AddRow(acq_controls::Label(this, "", "Series:", SeriesEdit), SeriesEdit);
        q.AddRow(acq_controls::Label(this, "", "Year Of Publication:", YearOfPublicationEdit), YearOfPublicationEdit);
        q.AddRow(acq_controls::Label(this, "", "Qel Material Type:", QelMaterialTypeCombo), QelMaterialTypeCombo);
        q.AddRow(acq_controls::Label(this, "", "Country:", CountryCombo), CountryCombo);
        q.AddRow(acq_controls::Label(this, "", "Issues Volumes Available:", IssuesVolumesMemo), IssuesVolumesMemo);
        q.AddRow(acq_controls::Label(this, "", "Frequency:", FrequencyCombo), FrequencyCombo);
        q.AddRow(acq_controls::Label(this, "", "Brief Summary:", BriefSummaryMemo), BriefSummaryMemo);
        q.AddRow(acq_controls::Label(this, "", "Number of Pages:", NumberOfPagesEdit), NumberOfPagesEdit);
        q.AddRow(acq_controls::Label(this, "", "Supplier Number:", SupplierNumberEdit), SupplierNumberEdit);
        q.AddRow(SpecialBillCheckBox);
    }

    SubmitButton = acq_controls::Button(this, "SubmitButton", "Submit", [this] { SubmitButtonClick(); });
    SaveButton = acq_controls::Button(this, "SaveButton", "&Save", [this] { SaveButtonClick(); });
    RepeatButton = acq_controls::Button(this, "RepeatButton", "&Repeat", [this] { RepeatButtonClick(); });
    CopyButton = acq_controls::Button(this, "CopyButton", "Copy", [this] { CopyButtonClick(); });
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel", [this] { CancelButtonClick(); });
    CloseButton = acq_controls::Button(this, "CloseButton", "Close", [this] { Close(); });

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(BibInErrorLabel);
    top.Add(AnonPatronInfoLabel);
    top.AddStretch();
    top.Add(EmailCheckBox);
    top.Add(HoldCheckBox);
    top.Add(MaskedCheckBox);
    column.Add(Pages, 1);
    auto& bottom = column.AddRow();
    bottom.AddStretch();
    for (TButton* button : {SubmitButton, SaveButton, RepeatButton, CopyButton, CancelButton, CloseButton})
        bottom.Add(button);
    Pages->SetActivePage(DefaultPage);
    // Closing frees the form instead of hiding it, so a caller must not use the pointer it got
    // from an opener after the window has closed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetWidth(820);
    SetHeight(620);

    // A blank record is made at once so that a new request has something to load from. The openers
    // replace it when they are given a record.
    record_ = TPurchaseRequestRecord::Create();
    customerMode_ = TQelDatabaseFlag::IsSet();
    // Sets supplierMode_ and fills supplierId_ in the same call. supplierId_ is used for a new
    // request in supplier mode, where ApplySupplierLayout selects that vendor.
    supplierMode_ = TQelSupplier::TryGetSupplierId(supplierId_);
}

// The drop handler captures this form, so it has to be removed before the form goes; otherwise a
// later drop could call into a destroyed object.
TPurchaseRequestForm::~TPurchaseRequestForm() { SetDropTarget(this, nullptr); }

std::string TPurchaseRequestForm::Text(TMessageString* message) const { return GetFormMessage(this, message); }

// Bundles what the record and the copier need to read a price: whether this is customer mode, and
// the default currency, which is "USD" when no shared currency controller exists.
TPurchaseRequestPriceRule TPurchaseRequestForm::PriceRule() const
{
    const TCurrencyController* controller = GetSharedCurrencyController();
    return {customerMode_, controller ? controller->GetDefaultCurrency() : std::string("USD")};
}

// Fills the lists that hang on the connection and sets the starting choices. Each list is cleared
// before it is filled, so a second call does not double the entries. It must run before SetMode,
// which uses sources_, statuses_, groups_ and fiscalYears_ without testing them for null.
void TPurchaseRequestForm::FillLists()
{
    TConnection* connection = GetConnection();
    IParameterSource* source = connection;
    // The institution stays -1 when there is no connection or the lookup throws. The window still
    // opens in that case, and the lists are asked for with -1.
    int32_t institution = -1;
    try {
        if (connection) institution = TCirculationParameters(source).GetInstitution();
    } catch (const std::exception&) {
    }
    VendorCombo->GetItems().Clear();
    if (const IListPtr vendors = TVendorManagerFactory::GetManager(source)->GetInstitutionVendors(institution))
        ForEach(vendors->BeginIterator(), vendors->EndIterator(), std::make_shared<TVendorLoader>(VendorCombo->GetItems()));

    CategoryCombo->GetItems().Clear();
    if (connection) {
        TAcquisitionsParameters acquisitions(source);
        if (const TParameterStrings* names = acquisitions.GetCategoryNames())
            for (int i = 0; i < names->GetCount(); ++i) CategoryCombo->GetItems().Add(names->Get(i));
    }
    // The first category is the starting choice and counts as accepted, so categoryIndex_ gives
    // CategoryComboChange an entry to return to when it refuses a change.
    if (CategoryCombo->GetItems().GetCount() > 0) CategoryCombo->SetItemIndex(0);
    categoryIndex_ = CategoryCombo->GetItemIndex();

    MaterialCombo->GetItems().Clear();
    for (const char* name : kMaterialNames) MaterialCombo->GetItems().Add(name);
    MaterialCombo->SetItemIndex(0);
    QuantityEdit->SetText("1");
    NotesMemo->SetText("");

    TLocationList(source, institution).ListAll(LocationCombo->GetItems());
    // The combo must keep the order of statuses_, because its index is used directly with
    // GetStatus. Sorting the combo, or adding a blank entry, would make the form store the wrong
    // status.
    statuses_ = std::make_unique<TPurchaseRequestStatuses>(source);
    StatusCombo->GetItems().Clear();
    statuses_->FillStrings(StatusCombo->GetItems());
    fiscalYears_ = std::make_unique<TFiscalYearManager>(source);
    FiscalYearCombo->GetItems().Clear();
    for (int i = 0; i < fiscalYears_->GetCount(); ++i) {
        const TAcqzFiscalYear& year = fiscalYears_->GetItem(i);
        // An unknown institution (-1) lists the years of all institutions. The entry carries the
        // year's id as its object, which SelectById and SelectedId read back.
        if (institution == -1 || year.Institution == institution)
            FiscalYearCombo->GetItems().AddObject(year.Name, IdObject(year.Id));
    }
    // Kept as a member because the combo entries carry pointers to the group objects, which
    // SaveToRecord reads much later. Replacing the list without refilling GroupCombo would leave
    // those pointers behind.
    groups_ = std::make_unique<TPurchaseRequestGroups>(source);
    GroupCombo->GetItems().Clear();
    groups_->FillStrings(GroupCombo->GetItems());
    sources_ = std::make_unique<TSourceOfSelectionList>(source);

    TCurrencyController* controller = GetSharedCurrencyController();
    // Without a controller the price controls get none, and the currency below is "USD", the same
    // fallback as in PriceRule.
    if (controller) {
        PriceEdit->SetController(controller);
        PriceCurrencyCombo->SetController(controller);
    }
    const std::string currency = controller ? controller->GetDefaultCurrency() : std::string("USD");
    PriceCurrencyCombo->SetCurrencyCode(currency);
    PriceEdit->SetCurrencyCode(currency);

    TreatmentCombo->GetItems().Clear();
    for (const char* name : kTreatmentNames) TreatmentCombo->GetItems().Add(name);
    // Outside customer mode shippingMethods_ and frequencies_ stay null, which is why other
    // methods test them before use.
    if (customerMode_) FillQelLists(source);

    ReaderSuggestionStatusCombo->GetItems().Clear();
    if (const IListPtr statuses = TReaderSuggestionStatusManagerFactory::GetManager(source)->GetStatuses(institution))
        ForEach(statuses->BeginIterator(), statuses->EndIterator(),
                std::make_shared<TReaderSuggestionStatusLoader>(ReaderSuggestionStatusCombo->GetItems()));
    QelPage->SetTabVisible(customerMode_);
}

// Opens a window for a new request and returns it, or returns null when there are no categories to
// choose from. The record is optional: a caller such as CopyButtonClick passes one to start from,
// and with null the blank record from the constructor is used.
TPurchaseRequestForm* TPurchaseRequestForm::OpenForAdd(TConnection* connection,
                                                       TPartialPtr<TPurchaseRequestRecord> record, bool showRepeat)
{
    auto* form = Create<TPurchaseRequestForm>(&Application());
    // The window takes its connection once made; the lists come from it.
    if (connection && connection != form->GetConnection()) form->SetConnection(connection);
    form->FillLists();
    // FillLists reads category names from the connection, so a form without a connection ends here
    // too. The form has not been shown yet and is freed directly, as its close handler will not
    // run.
    if (form->CategoryCombo->GetItems().GetCount() == 0) {
        MessageDlg(form->Text(form->NoCategories), TMsgDlgType::mtInformation, mbOK);
        TComponent::Free(form);
        return nullptr;
    }
    if (record) form->record_ = std::move(record);
    // Combined with the current visibility, so showRepeat can hide the button but cannot bring
    // back one that is already hidden.
    form->RepeatButton->SetVisible(form->RepeatButton->GetVisible() && showRepeat);
    // The record has to be in place by now, because SetMode loads the controls from it.
    form->SetMode(pmAdd);
    form->Show();
    if (form->RequestorBarcodeEdit->CanFocus()) form->RequestorBarcodeEdit->SetFocus();
    return form;
}

// Opens an existing request on a copy, so edits that are abandoned or refused by the server do not
// touch the caller's record. The original is remembered in listed_ and written after a successful
// save, so it must outlive the form. A record without update rights ends up in view mode.
TPurchaseRequestForm* TPurchaseRequestForm::OpenForUpdate(TPurchaseRequestRecord& record, THalvexForm* management,
                                                          TConnection* connection)
{
    auto* form = Create<TPurchaseRequestForm>(&Application());
    // The window takes its connection once made; the lists come from it.
    if (connection && connection != form->GetConnection()) form->SetConnection(connection);
    form->FillLists();
    form->record_ = TPurchaseRequestCopier::Copy(record, form->PriceRule());
    form->listed_ = &record;
    form->management_ = management;
    // The right to update is carried over from the original explicitly, since the choice between
    // update and view below depends on it.
    form->record_->SetMayUpdate(record.GetMayUpdate());
    form->SetMode(pmUpdate);
    // View mode comes as a second pass over update mode: the first pass loads the record, and this
    // one loads it again and disables the pages and buttons.
    if (!form->record_->GetMayUpdate()) form->SetMode(pmView);
    form->Show();
    return form;
}

// Serves a caller with no list behind the record. OpenForUpdate keeps a plain pointer to the
// record in listed_, so ownership moves into fetched_ to keep that pointer valid while the form
// lives. A null record opens nothing.
TPurchaseRequestForm* TPurchaseRequestForm::OpenFetchedForUpdate(TPartialPtr<TPurchaseRequestRecord> record,
                                                                 TConnection* connection)
{
    if (!record) return nullptr;
    TPurchaseRequestForm* form = OpenForUpdate(*record, nullptr, connection);
    // Moving the owner does not move the record, so the address that listed_ took a line earlier
    // still holds.
    form->fetched_ = std::move(record);
    return form;
}

// Lets the window be opened by its class name. A window opened this way is an empty new request
// with the Repeat button, and the factory gives null when OpenForAdd does.
void TPurchaseRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TPurchaseRequestForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return OpenForAdd(request.Connection, nullptr, true);
    });
}

// Sets captions, enabled states and visibility for adding, updating or viewing, and loads the
// record on the way. The steps overrule one another, so their order counts: general settings, then
// those of the mode, then the supplier layout.
void TPurchaseRequestForm::SetMode(int mode)
{
    mode_ = mode;
    SourceOfSelectionCombo->GetItems().Clear();
    {
        TStringList names;
        int32_t institution = -1;
        try {
            if (GetConnection()) institution = TCirculationParameters(GetConnection()).GetInstitution();
        } catch (const std::exception&) {
        }
        // Updating asks for the institution's sources without the active filter, so that a source
        // already stored in a request can still be found and shown after it has gone out of use.
        if (mode == pmUpdate) sources_->ListForInstitution(names, institution);
        else sources_->ListActiveForInstitution(names, institution);
        std::vector<std::pair<std::string, TObject*>> sorted;
        for (int i = 0; i < names.GetCount(); ++i) sorted.emplace_back(names.Get(i), names.GetObject(i));
        auto folded = [](std::string text) {
            // The cast to unsigned char is required: tolower is undefined for negative values, and
            // a plain char above 127 may be negative.
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        // Sorting ignores case, and the stable sort keeps names that differ in case alone in the
        // order they came. The object travels with its name, so the link to the source survives
        // the sort.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&folded](const auto& a, const auto& b) { return folded(a.first) < folded(b.first); });
        // The blank entry stands for no source and must stay at index 0: LoadFromRecord searches
        // from index 1, and SaveToRecord reads a source from indexes above 0.
        SourceOfSelectionCombo->GetItems().Add("");
        for (const auto& [name, object] : sorted) SourceOfSelectionCombo->GetItems().AddObject(name, object);
    }
    TControl* bibFields[] = {ISBNEdit, TitleEdit, AuthorEdit, MaterialCombo, PublisherNameEdit, PublicationDateEdit,
                             PublicationPlaceEdit, ISSNEdit, MusicPubNumEdit};
    // A request linked to a bibliographic record (a bib id other than 0) takes these fields from
    // that record, so they are locked. In update mode SaveToRecord leaves them alone on the same
    // condition.
    for (TControl* control : bibFields) control->SetEnabled(record_->GetBibId() == 0);
    if (mode == pmView || mode == pmUpdate) {
        RepeatButton->SetEnabled(false);
        SetCaption(Text(UpdateCaption));
        LoadFromRecord();
        // This has to follow LoadFromRecord, which selects the status. A missing status counts as
        // not rejected and keeps the rejection reason locked.
        const TPurchaseRequestStatus* status = statuses_->GetStatus(StatusCombo->GetItemIndex());
        RejectionReasonMemo->SetEnabled(status && status->IsRejected());
        RushReasonMemo->SetEnabled(RushOrderCheckBox->GetChecked());
        const TPurchaseRequestRecord& r = *record_;
        // One filled field out of the five is enough to offer the link to the anonymous patron's
        // details.
        const bool anonymous = !r.GetAnonymousNamePart1().empty() || !r.GetAnonymousNamePart2().empty() ||
                               !r.GetAnonymousInfoLine1().empty() || !r.GetAnonymousInfoLine2().empty() ||
                               !r.GetAnonymousInfoLine3().empty();
        AnonPatronInfoLabel->SetVisible(anonymous);
        CopyButton->SetVisible(true);
    }
    if (mode == pmView) {
        SetCaption(Text(ViewCaption));
        CopyButton->SetEnabled(false);
        RepeatButton->SetEnabled(false);
        SaveButton->SetEnabled(false);
        DefaultPage->SetEnabled(false);
        AdditionalPage->SetEnabled(false);
        QelPage->SetEnabled(false);
    }
    if (mode == pmAdd) {
        // The casts give the list one element type; without them the mix of labels, combos, check
        // boxes and buttons could not form a list to loop over.
        for (TControl* control : {static_cast<TControl*>(RequestorLabel), static_cast<TControl*>(RequestorValue),
                                  static_cast<TControl*>(StaffCreatorLabel), static_cast<TControl*>(StaffCreatorValue),
                                  static_cast<TControl*>(DateCreatedLabel), static_cast<TControl*>(DateCreatedValue),
                                  static_cast<TControl*>(DateModifiedLabel), static_cast<TControl*>(DateModifiedValue),
                                  static_cast<TControl*>(StatusCombo), static_cast<TControl*>(StatusLabel),
                                  static_cast<TControl*>(EmailCheckBox), static_cast<TControl*>(HoldCheckBox),
                                  static_cast<TControl*>(AnonPatronInfoLabel), static_cast<TControl*>(CopyButton)})
            control->SetVisible(false);
        SetCaption(Text(AddCaption));
        LoadFromRecord();
        // Must come after LoadFromRecord, which sets this box from the record. A new request takes
        // the user's cataloguing setting instead.
        MaskedCheckBox->SetChecked(TCatalogingRegistryInterface().GetMaskNewRecords());
    }
    // Runs last because the steps above make some controls visible again, such as the Copy button,
    // and a supplier must not see those.
    ApplySupplierLayout();
}

// Cuts the form down for a supplier and fixes the vendor to the supplier itself. For other users
// it just hides Submit and Cancel, so their buttons are Save, Repeat, Copy and Close, as far as
// the mode leaves them visible.
void TPurchaseRequestForm::ApplySupplierLayout()
{
    if (!supplierMode_) {
        SubmitButton->SetVisible(false);
        CancelButton->SetVisible(false);
        return;
    }
    for (TControl* control :
         {static_cast<TControl*>(RequestorBarcodeEdit), static_cast<TControl*>(RequestorValue),
          static_cast<TControl*>(RequestorLabel), static_cast<TControl*>(StaffCreatorLabel),
          static_cast<TControl*>(StaffCreatorValue), static_cast<TControl*>(PublicationDateEdit),
          static_cast<TControl*>(EmailCheckBox), static_cast<TControl*>(MaskedCheckBox),
          static_cast<TControl*>(HoldCheckBox), static_cast<TControl*>(AnonPatronInfoLabel),
          static_cast<TControl*>(SourceOfSelectionCombo), static_cast<TControl*>(MaterialCombo),
          static_cast<TControl*>(GroupCombo), static_cast<TControl*>(LocationCombo),
          static_cast<TControl*>(MusicPubNumEdit), static_cast<TControl*>(TreatmentCombo),
          static_cast<TControl*>(SpecialBillCheckBox), static_cast<TControl*>(CopyButton),
          static_cast<TControl*>(RepeatButton), static_cast<TControl*>(CloseButton)})
        control->SetVisible(false);
    // A hidden field's caption goes with it.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(GetComponent(i));
            label && label->GetFocusControl() && !label->GetFocusControl()->GetVisible())
            label->SetVisible(false);
    AdditionalPage->SetTabVisible(false);
    if (mode_ == pmAdd) {
        // SelectById leaves the combo as it was when the id is not listed, so the index is tested
        // before the vendor is written to the record. VendorComboExit then brings in the vendor's
        // currency, as it would after a choice by hand.
        SelectById(VendorCombo, supplierId_);
        if (VendorCombo->GetItemIndex() >= 0) {
            record_->SetVendorId(supplierId_);
            VendorComboExit();
        }
    }
    // The vendor and the quantity stay visible but locked. A new request keeps the quantity it was
    // loaded with.
    VendorCombo->SetEnabled(false);
    QuantityEdit->SetEnabled(false);
}

// Selects the first entry whose object carries the id. When there is none the present choice
// stays, so a caller that needs to show "nothing found" must clear the combo first.
void TPurchaseRequestForm::SelectById(TComboBox* combo, int32_t id)
{
    for (int i = 0; i < combo->GetItems().GetCount(); ++i)
        if (ObjectId(combo->GetItems().GetObject(i)) == id) {
            combo->SetItemIndex(i);
            return;
        }
}

// Gives the id carried by the chosen entry, or -1 when nothing is chosen, which is also how the
// record marks an unset id.
int32_t TPurchaseRequestForm::SelectedId(TComboBox* combo) const
{
    const int index = combo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(combo->GetItems().GetObject(index));
}

// Status entries are found through statuses_ and not through objects in the combo, relying on both
// having the same order. An unknown id leaves the choice unchanged.
void TPurchaseRequestForm::SelectStatusById(int32_t id)
{
    for (int i = 0; i < statuses_->Count(); ++i)
        if (statuses_->GetStatus(i)->Id == id) StatusCombo->SetItemIndex(i);
}

// Copies the record into the controls. Where an id is unset or not listed, many fields keep the
// choice they had, so the starting values from FillLists show through. It also resets the accepted
// indexes that the change handlers return to after a refusal.
void TPurchaseRequestForm::LoadFromRecord()
{
    TPurchaseRequestRecord& r = *record_;
    TConnection* connection = GetConnection();
    if (CategoryCombo->GetItems().GetCount() > 0 && connection) {
        // The record keeps a category code while the combo works by position. A code that is not
        // found gives a negative index, and the current category stays.
        const int index = TAcquisitionsParameters(connection).IndexOfCategory(r.GetCategoryCode());
        if (index >= 0) CategoryCombo->SetItemIndex(index);
        categoryIndex_ = CategoryCombo->GetItemIndex();
    }
    // Types are counted from 1, so a record with type 5 selects index 4, "Serial". A type outside
    // the list leaves the choice as it was.
    if (r.GetMaterialType() >= 1 && r.GetMaterialType() <= MaterialCombo->GetItems().GetCount())
        MaterialCombo->SetItemIndex(r.GetMaterialType() - 1);
    if (r.GetVendorId() != -1) SelectById(VendorCombo, r.GetVendorId());
    if (!r.GetRequestorName().empty()) {
        RequestorValue->SetCaption(r.GetRequestorName());
        RequestorBarcodeEdit->SetText(r.GetRequestorBarcode());
    }
    if (!r.GetStaffCreator().empty()) StaffCreatorValue->SetCaption(r.GetStaffCreator());
    if (r.GetDateCreated() > 0) DateCreatedValue->SetCaption(FormatDateTime("ddddd tt", r.GetDateCreated()));
    DateModifiedValue->SetCaption(r.GetDateModified());
    ISBNEdit->SetText(r.GetISBN());
    ISSNEdit->SetText(r.GetISSN());
    TitleEdit->SetText(r.GetTitle());
    AuthorEdit->SetText(r.GetAuthor());
    PublisherNameEdit->SetText(r.GetPublisherName());
    PublicationDateEdit->SetText(r.GetPublicationDate());
    PublicationPlaceEdit->SetText(r.GetPublicationPlace());
    if (r.GetStatusId() != -1 && statuses_->Count() > 0) {
        // Both indexes start at the stored status. loadedStatusIndex_ keeps it for comparison,
        // while acceptedStatusIndex_ moves on with each change the user is allowed to make.
        SelectStatusById(r.GetStatusId());
        loadedStatusIndex_ = acceptedStatusIndex_ = StatusCombo->GetItemIndex();
    }
    if (r.GetSourceOfSelectionId() == -1) {
        SourceOfSelectionCombo->SetItemIndex(0);
    } else {
        SourceOfSelectionCombo->SetItemIndex(0);
        for (int i = 1; i < SourceOfSelectionCombo->GetItems().GetCount(); ++i)
            if (const auto* source = dynamic_cast<const TSourceOfSelection*>(SourceOfSelectionCombo->GetItems().GetObject(i));
                source && source->Id == r.GetSourceOfSelectionId())
                SourceOfSelectionCombo->SetItemIndex(i);
    }
    RejectionReasonMemo->SetText(r.GetRejectionReason());
    NotesMemo->SetText(TrimText(r.GetNotes()));
    QuantityEdit->SetText(std::to_string(r.GetQuantity()));

    // Price: the record's own when it is not 0, else 0 in the listed currency.
    const std::unique_ptr<TCurrencyUnit> price = r.GetPrice(PriceRule());
    // In customer mode a request may have no price, and the box tells which case applies.
    // Otherwise the edit is shown and a missing price appears as 0.
    PriceCheckBox->SetVisible(customerMode_);
    PriceCheckBox->SetChecked(price != nullptr);
    PriceEdit->SetVisible(!customerMode_ || price != nullptr);
    PriceNotSetLabel->SetVisible(customerMode_ && price == nullptr);
    if (price && price->GetValue() != TDecimalAmount{}) {
        PriceCurrencyCombo->SetCurrencyCode(price->GetCurrencyCode());
        PriceEdit->SetCurrencyCode(price->GetCurrencyCode());
        // The edit holds a whole number of units at CurrencyAmountScale, so the amount is rescaled
        // before its digits are taken. SaveToRecord rebuilds the amount with the same scale;
        // changing one side alone would shift the decimal point.
        PriceEdit->SetValue(price->GetValue().Rescaled(CurrencyAmountScale).Digits);
    } else if (VendorCombo->GetItemIndex() >= 0 || !price) {
        // With a vendor chosen, or no price at all, the currency already shown is kept. A price of
        // 0 without a vendor shows the record's currency instead, in the branch below.
        PriceEdit->SetCurrencyCode(PriceCurrencyCombo->GetCurrencyCode());
        PriceEdit->SetValue(0);
    } else {
        PriceCurrencyCombo->SetCurrencyCode(price->GetCurrencyCode());
        PriceEdit->SetCurrencyCode(price->GetCurrencyCode());
        PriceEdit->SetValue(0);
    }

    // An unset group and a group that no longer exists are treated alike: the default group is
    // shown, and a later save stores it.
    const TPurchaseRequestGroup* group = r.GetGroupId() != -1 ? groups_->FindGroup(r.GetGroupId()) : nullptr;
    if (!group) group = groups_->GetDefaultGroup();
    if (group) GroupCombo->SetItemIndex(GroupCombo->GetItems().IndexOf(group->Name));

    if (r.GetFiscalYearId() == -1) {
        FundAccountCombo->SetEnabled(false);
    } else if (fiscalYears_->FindFiscalYear(r.GetFiscalYearId())) {
        // The order is essential. FiscalYearComboChange refills the fund accounts for the selected
        // year and picks the first one, so the stored account can be selected after that and not
        // before.
        SelectById(FiscalYearCombo, r.GetFiscalYearId());
        FiscalYearComboChange();
        if (r.GetFundAccountId() != -1) SelectById(FundAccountCombo, r.GetFundAccountId());
    }
    if (r.GetLocationId() != -1) {
        SelectById(LocationCombo, r.GetLocationId());
    } else if (mode_ == pmAdd && connection) {
        try {
            // A new request without a location starts at the user's own. If that lookup throws,
            // the location keeps its present choice and loading goes on.
            SelectById(LocationCombo, TCirculationParameters(connection).GetLocation());
        } catch (const std::exception&) {
        }
    }
    RushOrderCheckBox->SetChecked(r.GetRushOrder());
    RushReasonMemo->SetText(r.GetRushReason());
    MusicPubNumEdit->SetText(r.GetMusicPublisherNumber());
    EmailCheckBox->SetChecked(r.GetEmail());
    HoldCheckBox->SetChecked(r.GetHold());
    MaskedCheckBox->SetChecked(r.GetMasked());
    BibInErrorLabel->SetCaption(r.GetBibInError() ? Text(BibInError) : std::string());
    if (customerMode_) {
        const int treatment = r.GetTreatment();
        // Treatments outside 0 to 5 clear the choice, so -1 is shown as no selection. SaveToRecord
        // stores that again as -1.
        TreatmentCombo->SetItemIndex(treatment >= 0 && treatment < kTreatmentNone ? treatment : -1);
        YearOfPublicationEdit->SetText(r.GetPublicationYear() != -1 ? std::to_string(r.GetPublicationYear()) : "");
        SeriesEdit->SetText(r.GetSeries());
        SpecialBillCheckBox->SetChecked(r.GetSpecialBill());
        NumberOfPagesEdit->SetText(r.GetNumberOfPages());
        SupplierNumberEdit->SetText(r.GetSupplierNumber());
        IssuesVolumesMemo->SetText(r.GetIssuesVolumesAvailable());
        BriefSummaryMemo->SetText(r.GetBriefSummary());
        const auto show = [](TComboBox* combo, const std::string& text) {
            const int index = combo->GetItems().IndexOf(text);
            if (index >= 0) combo->SetItemIndex(index);
        };
        ShipMethodCombo->SetItemIndex(-1);
        // The list holds the chosen vendor's methods, so the stored one may be missing from it.
        // Its name is then added, because the combo could not show it otherwise and saving would
        // lose it.
        if (r.GetShipMethodId() != -1 && shippingMethods_) {
            const std::string name = shippingMethods_->GetShippingMethodName(r.GetShipMethodId());
            if (ShipMethodCombo->GetItems().IndexOf(name) < 0) ShipMethodCombo->GetItems().Add(name);
            show(ShipMethodCombo, name);
        }
        // qelMaterialCodes_ runs parallel to the combo, so the position of the code is the
        // position of the entry. The first match wins.
        for (size_t i = 0; i < qelMaterialCodes_.size(); ++i)
            if (qelMaterialCodes_[i] == r.GetTypeBibLevel()) {
                QelMaterialTypeCombo->SetItemIndex(static_cast<int>(i));
                break;
            }
        const auto showCode = [&show](TComboBox* combo, const std::string& name) {
            // The choice is cleared first, so a code whose name is not listed shows nothing
            // instead of the previous entry. SaveToRecord relies on that: an empty choice leaves
            // the stored code alone.
            combo->SetItemIndex(-1);
            show(combo, name);
        };
        if (!r.GetCountryCode().empty())
            showCode(CountryCombo, TMARC21CountriesModule::Default().GetCountryName(r.GetCountryCode()));
        if (frequencies_ && !r.GetFrequencyCode().empty()) {
            std::string name;
            frequencies_->GetFrequencyName(r.GetFrequencyCode(), name);
            showCode(FrequencyCombo, name);
        }
        if (!r.GetLanguageCode().empty())
            showCode(LanguageCombo, TMARCLanguageNamesModule::Default().GetLanguageName(r.GetLanguageCode()));
    }
    BranchReferenceEdit->SetText(r.GetBranchReferenceNumber());
    AdditionalRemarksMemo->SetText(r.GetAdditionalRemarks());
    // The picker is reset before the stored date is applied, so a date from an earlier load cannot
    // remain checked. Today is a mere starting point and is not stored while the box is unchecked.
    NeedByDatePicker->SetDate(Date());
    NeedByDatePicker->SetChecked(false);
    if (r.GetNeedByDate() > 0) {
        NeedByDatePicker->SetDate(r.GetNeedByDate());
        NeedByDatePicker->SetChecked(true);
    }
    // A request without a suggestion status is shown with the institution's default one, if there
    // is one. Since the entry is then selected, the next save stores it.
    if (r.GetReaderSuggestionStatusId() == -1) {
        if (GetConnection()) {
            int32_t institution = -1;
            try {
                institution = TCirculationParameters(GetConnection()).GetInstitution();
            } catch (const std::exception&) {
            }
            TReaderSuggestionStatusDefaultMatch match(true);
            if (const IListPtr statuses =
                    TReaderSuggestionStatusManagerFactory::GetManager(GetConnection())->GetStatuses(institution))
                if (const auto found = FirstMatch<IReaderSuggestionStatus>(statuses, match))
                    SelectById(ReaderSuggestionStatusCombo, found->GetId());
        }
    } else {
        SelectById(ReaderSuggestionStatusCombo, r.GetReaderSuggestionStatusId());
    }
    // The status just loaded counts as accepted, so choosing it again needs no permission.
    acceptedSuggestionIndex_ = ReaderSuggestionStatusCombo->GetItemIndex();
    // A new request has no number yet (the record reads 0 for it).
    if (r.GetRequestId() > 0) RequestIdValue->SetCaption(std::to_string(r.GetRequestId()));
}

// Checks the required fields and reports each failed check in turn instead of stopping at the
// first. With an empty title and a quantity of 0, two messages appear and the focus ends in the
// quantity. Nothing is changed in the record.
bool TPurchaseRequestForm::Validate()
{
    bool valid = true;
    // The page is brought to the front before the focus is set, as a control on a hidden page
    // cannot take it. Checks without a control pass null and just report.
    auto fail = [&valid](const std::string& text, TControl* focus, TTabSheet* page) {
        MessageDlg(text, TMsgDlgType::mtInformation, mbOK);
        valid = false;
        if (page) page->GetPageControl()->SetActivePage(page);
        if (focus && focus->CanFocus()) focus->SetFocus();
    };
    if (TitleEdit->GetText().empty()) fail(Text(TitleRequired), TitleEdit, DefaultPage);
    if (CategoryCombo->GetItemIndex() < 0) fail(Text(NoCategories), nullptr, nullptr);
    // A locked ISBN means that the fields came from a bibliographic record, which may carry both
    // numbers; the rule applies to numbers the user can edit.
    if (ISBNEdit->GetEnabled() && !ISBNEdit->GetText().empty() && !ISSNEdit->GetText().empty())
        fail(Text(ISBNAndISSN), ISSNEdit, DefaultPage);
    if (MaterialCombo->GetItemIndex() < 0 && !supplierMode_) fail(Text(MaterialRequired), nullptr, nullptr);
    // The fallback 0 makes an empty or unreadable quantity fail in the same way as 0.
    if (WholeNumber(QuantityEdit->GetText(), 0) <= 0) fail(Text(QuantityRequired), QuantityEdit, DefaultPage);
    return valid;
}

// Copies the controls into the given record, which is record_ before sending and the caller's own
// record after success. Fields behind an index test keep the record's value when nothing is
// chosen. It does not validate, and CopyButtonClick and ApplyMARCRecord call it on half-filled
// forms.
void TPurchaseRequestForm::SaveToRecord(TPurchaseRequestRecord& r)
{
    if (VendorCombo->GetItemIndex() >= 0) r.SetVendorId(SelectedId(VendorCombo));
    r.SetRequestorBarcode(RequestorBarcodeEdit->GetText());
    // Validate refuses an empty quantity before a save, but the callers that skip it get 1 here.
    r.SetQuantity(WholeNumber(QuantityEdit->GetText(), 1));
    r.SetNotes(TrimText(NotesMemo->GetText()));
    r.SetEmail(EmailCheckBox->GetChecked());
    r.SetHold(HoldCheckBox->GetChecked());
    r.SetMasked(MaskedCheckBox->GetChecked());
    r.SetRushOrder(RushOrderCheckBox->GetChecked());
    r.SetRushReason(RushReasonMemo->GetText());
    r.SetRejectionReason(RejectionReasonMemo->GetText());
    if (LocationCombo->GetItemIndex() >= 0) r.SetLocationId(SelectedId(LocationCombo));
    // An unticked box stores no price at all, even if the hidden edit still holds a number.
    if (customerMode_ && !PriceCheckBox->GetChecked()) {
        r.SetPrice(nullptr);
    } else {
        auto unit = TCurrencyUnit::CreateFrom(nullptr);
        unit->SetCurrencyCode(PriceEdit->GetCurrencyCode());
        unit->SetValue(TDecimalAmount{PriceEdit->GetValue(), CurrencyAmountScale}.Normalized());
        r.SetPrice(unit.get());
    }
    if (FiscalYearCombo->GetItemIndex() >= 0) r.SetFiscalYearId(SelectedId(FiscalYearCombo));
    if (FundAccountCombo->GetItemIndex() >= 0) r.SetFundAccountId(SelectedId(FundAccountCombo));
    // The group and source entries carry their list entries as objects.
    if (GroupCombo->GetItemIndex() >= 0)
        if (const auto* group =
                dynamic_cast<const TPurchaseRequestGroup*>(GroupCombo->GetItems().GetObject(GroupCombo->GetItemIndex())))
            r.SetGroupId(group->Id);
    // The index goes straight into statuses_, which has the same order as the combo. The supplier
    // branch gives a request a defined status when none has been selected.
    if (StatusCombo->GetItemIndex() >= 0) {
        r.SetStatusId(statuses_->GetStatus(StatusCombo->GetItemIndex())->Id);
    } else if (supplierMode_) {
        r.SetStatusId(kPurchaseRequestSupplierStatus);
    }
    if (SourceOfSelectionCombo->GetItemIndex() > 0)
        if (const auto* source = dynamic_cast<const TSourceOfSelection*>(
                SourceOfSelectionCombo->GetItems().GetObject(SourceOfSelectionCombo->GetItemIndex())))
            r.SetSourceOfSelectionId(source->Id);
    // The record gets the category's code, so the stored value does not depend on the order of the
    // list.
    if (CategoryCombo->GetItemIndex() >= 0 && GetConnection())
        r.SetCategoryCode(TAcquisitionsParameters(GetConnection()).GetCategoryCode(CategoryCombo->GetItemIndex()));
    // For an existing request linked to a bibliographic record these fields are locked and stay
    // untouched. A new request needs them stored even when a dragged title has already set its bib
    // id.
    if (mode_ == pmAdd || r.GetBibId() == 0) {
        // Index 0 is stored as 1 and index 6 as 7. Without a choice the request becomes type 1,
        // "Book"; suppliers can get here that way, because Validate does not demand a material
        // from them.
        r.SetMaterialType(MaterialCombo->GetItemIndex() >= 0 ? MaterialCombo->GetItemIndex() + 1 : 1);
        r.SetISBN(ISBNEdit->GetText());
        r.SetTitle(TitleEdit->GetText());
        r.SetAuthor(AuthorEdit->GetText());
        r.SetPublisherName(PublisherNameEdit->GetText());
        r.SetPublicationDate(PublicationDateEdit->GetText());
        r.SetPublicationPlace(PublicationPlaceEdit->GetText());
        r.SetISSN(ISSNEdit->GetText());
        r.SetMusicPublisherNumber(MusicPubNumEdit->GetText());
    }
    if (customerMode_) {
        const int treatment = TreatmentCombo->GetItemIndex();
        r.SetTreatment(treatment == kTreatmentNone ? -1 : treatment);
        r.SetPublicationYear(WholeNumber(YearOfPublicationEdit->GetText(), -1));
        r.SetSeries(TrimText(SeriesEdit->GetText()));
        r.SetSpecialBill(SpecialBillCheckBox->GetChecked());
        r.SetNumberOfPages(NumberOfPagesEdit->GetText());
        r.SetSupplierNumber(SupplierNumberEdit->GetText());
        r.SetIssuesVolumesAvailable(IssuesVolumesMemo->GetText());
        r.SetBriefSummary(BriefSummaryMemo->GetText());
        const auto text = [](TComboBox* combo) {
            const int index = combo->GetItemIndex();
            return index < 0 ? std::string() : combo->GetItems().Get(index);
        };
        // The id is looked up from the shown name and not from the entry's object, because
        // LoadFromRecord may add a name without an object.
        r.SetShipMethodId(shippingMethods_ ? shippingMethods_->GetShippingMethodId(text(ShipMethodCombo)) : -1);
        const int material = QelMaterialTypeCombo->GetItemIndex();
        if (material >= 0 && material < static_cast<int>(qelMaterialCodes_.size()))
            r.SetTypeBibLevel(qelMaterialCodes_[static_cast<size_t>(material)]);
        // A code whose name the list lacks (nothing shown) stays as it was.
        if (const std::string country = text(CountryCombo); !country.empty())
            r.SetCountryCode(country == Text(NoCountry) ? std::string()
                                                        : TMARC21CountriesModule::Default().GetCountryCode(country));
        // Three cases are told apart: an empty choice keeps the stored code, the "No frequency"
        // entry clears it, and a name is translated to its code.
        if (const std::string frequency = text(FrequencyCombo); !frequency.empty() && frequencies_) {
            std::string frequencyCode;
            if (frequency != Text(NoFrequency)) frequencies_->GetFrequencyCode(frequency, frequencyCode);
            r.SetFrequencyCode(frequencyCode);
        }
        if (const std::string language = text(LanguageCombo); !language.empty()) {
            // "No language" has no entry in languageCodes_, so it is not found and clears the code
            // without a test of its own.
            const auto code = languageCodes_.find(language);
            r.SetLanguageCode(code == languageCodes_.end() ? std::string() : code->second);
        }
    }
    r.SetBranchReferenceNumber(BranchReferenceEdit->GetText());
    r.SetAdditionalRemarks(AdditionalRemarksMemo->GetText());
    // Cleared first, so unticking the picker removes a date stored earlier.
    r.SetNeedByDate(0);
    if (NeedByDatePicker->GetChecked()) r.SetNeedByDate(NeedByDatePicker->GetDate());
    if (ReaderSuggestionStatusCombo->GetItemIndex() >= 0)
        r.SetReaderSuggestionStatusId(SelectedId(ReaderSuggestionStatusCombo));
}

// The common path of Save, Repeat, Submit and Cancel. The caller sets repeat_ beforehand. When
// validation fails, neither the record nor the server is touched and the form keeps its contents.
void TPurchaseRequestForm::Save()
{
    if (!Validate()) return;
    SaveToRecord(*record_);
    SendRecord(false);
    if (repeat_ && !closed_) ClearForRepeat();
}

// Sends record_ as an insert or an update, depending on the mode. The outcome is not known on
// return: the reply goes to the handler given here. HandleServerMessage calls this again with
// withOverride set once the user has agreed to a duplicate.
void TPurchaseRequestForm::SendRecord(bool withOverride)
{
    if (mode_ == pmView || !GetConnection()) return;
    // Created on the first send and reused. Clearing it keeps reports of an earlier attempt from
    // being shown with this one.
    if (!messages_) messages_ = Create<TMsgDispForm>(this);
    messages_->ClearMessages();
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kSelectionDatabase, messages_->GetReporter());
    TPartialPtr<TXarGenericRecord> qualifier;
    // The qualifier is an extra record with a single element tagged kOverrideTag. An ordinary send
    // has none and passes an empty syntax and a null pointer.
    if (withOverride) {
        qualifier = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(kOverrideTag));
        element->SetContent(ElementValue(std::string()));
        qualifier->GetRoot()->AddElement(std::move(element));
    }
    const TSaveHandler handler = [this](TObject*, TObject* from, std::unique_ptr<TXarMessage> response) {
        // A null response carries nothing to dispatch and is dropped.
        if (response) DispatchAPIMessage(from, *response);
    };
    const std::string oid = qualifier ? kUpdateQualifierSyntax : "";
    if (mode_ == pmAdd) manager.InsertRecordAsync(record_.get(), oid, qualifier.get(), handler, this);
    else manager.UpdateRecordAsync(record_.get(), oid, qualifier.get(), handler, this);
    // If a reply has already led to closing the form, no message window is raised on top of it.
    if (messages_ && !closed_) messages_->ShowIfNotEmpty();
}

// Decides what follows a save. A duplicate leads to a refusal or a question, another failure shows
// the server's messages and keeps the form open with its contents, and success updates the
// caller's record, refreshes the list and closes the form unless it is being repeated.
void TPurchaseRequestForm::HandleServerMessage(TXarPDU& pdu)
{
    try {
        TExtendedServicesValidator validator(&pdu);
        const std::vector<std::string>& codes = validator.GetMessageCodes();
        const bool success = validator.GetSuccess();
        // The duplicate code is expected as the second message code, so the size is tested before
        // codes[1] is read. "018000" counts in both modes and "018003" in customer mode alone.
        if (!success && codes.size() >= 2 &&
            (codes[1] == "018000" || (customerMode_ && codes[1] == "018003"))) {
            // A user without the override permission is told that a request exists and gets no
            // question, so the duplicate cannot be pushed through from here.
            if (GetConnection() && GetConnection()->PermissionDenied("acquisitions.addDuplicatePurchaseRequestOverride")) {
                MessageDlg(Text(DuplicateRefused), TMsgDlgType::mtError, mbOK);
                return;
            }
            const std::string question =
                customerMode_ ? RequestDiagnosticText("Diagnostic18003", "A purchase request or purchase order already exists "
                                                                  "for this item. Do you want to continue?")
                              : RequestDiagnosticText("Diagnostic18000",
                                               "A purchase request already exists for this item. Do you want to continue? ");
            // Yes sends the same request again with the override qualifier. No and Cancel both
            // leave the form open and nothing stored.
            if (MessageDlg(question, TMsgDlgType::mtWarning, mbYesNoCancel) == mrYes) SendRecord(true);
            return;
        }
        if (!success) {
            auto* failures = Create<TMsgDispForm>(this);
            failures->ShowMessageList(validator.GetMessages());
            return;
        }
        // A successful save can still bring messages, so they are shown before the form goes away.
        if (!validator.GetMessages().empty()) {
            auto* notes = Create<TMsgDispForm>(this);
            notes->ShowMessageList(validator.GetMessages());
        }
        // The caller's record is written after the server has accepted the change, so a list never
        // shows values that were refused. It must precede the refresh below.
        if (listed_) SaveToRecord(*listed_);
        if (management_) {
            // The opener may be some other kind of form; one that does not implement
            // IPurchaseRequestList is simply not refreshed.
            if (auto* list = dynamic_cast<IPurchaseRequestList*>(management_)) list->Refresh();
        }
        if (!repeat_) {
            // The flag is set before Close so that code still running in SendRecord can see that
            // the form is on its way out.
            closed_ = true;
            // Closing hands the keyboard to the window below.
            Close();
        }
    } catch (const std::exception& e) {
        // Exceptions end here as a message box and do not travel on to the code that delivered the
        // reply.
        MessageDlg("Exception " + std::string(typeid(e).name()) + " has been raised: " + e.what(),
                   TMsgDlgType::mtError, mbOK);
    }
}

// Prepares the form for the next request by clearing the fields that belong to a single title,
// while the vendor, category, price, location and fund stay for reuse. A fresh record replaces the
// old one, so the bib id and request id do not carry over.
void TPurchaseRequestForm::ClearForRepeat()
{
    for (TEdit* edit : {ISBNEdit, TitleEdit, AuthorEdit, PublisherNameEdit, PublicationDateEdit}) edit->SetText("");
    NotesMemo->SetText("");
    QuantityEdit->SetText("1");
    EmailCheckBox->SetChecked(false);
    HoldCheckBox->SetChecked(false);
    MaskedCheckBox->SetChecked(TCatalogingRegistryInterface().GetMaskNewRecords());
    // The next request is a new one.
    record_ = TPurchaseRequestRecord::Create();
}

void TPurchaseRequestForm::SaveButtonClick()
{
    // The flag keeps its value between clicks, so it is reset here; after an earlier Repeat, this
    // save would otherwise clear the form instead of closing it.
    repeat_ = false;
    Save();
}

void TPurchaseRequestForm::RepeatButtonClick()
{
    repeat_ = true;
    Save();
}

// Sends a supplier's request for review by selecting the review status and then saving as usual.
// SaveToRecord reads the status from the combo, so it must be selected first.
void TPurchaseRequestForm::SubmitButtonClick()
{
    SelectStatusById(kPurchaseRequestReviewStatus);
    repeat_ = false;
    Save();
}

// While adding, nothing has been stored yet and closing is enough. For an existing request,
// cancelling is a change of status, saved and validated like other edits.
void TPurchaseRequestForm::CancelButtonClick()
{
    if (mode_ == pmAdd) {
        Close();
        return;
    }
    // The status is found by its displayed name, so this line depends on that exact text in the
    // status list.
    const int index = StatusCombo->GetItems().IndexOf("Canceled");
    if (index >= 0) StatusCombo->SetItemIndex(index);
    repeat_ = false;
    Save();
}

// Takes the current contents of the controls, including edits not yet saved, into record_ and
// opens a copy of it as a new request. This form stays open. The new one has no Repeat button, and
// nothing is sent to the server until it is saved.
void TPurchaseRequestForm::CopyButtonClick()
{
    SaveToRecord(*record_);
    OpenForAdd(GetConnection(), TPurchaseRequestCopier::Copy(*record_, PriceRule()), false);
}

// Refuses a category for which the user's flag is not set and puts the last accepted one back.
// Choosing the current category again passes without a check, so a request may keep a category
// that its editor could not have chosen.
void TPurchaseRequestForm::CategoryComboChange()
{
    const int index = CategoryCombo->GetItemIndex();
    if (index >= 0 && index != categoryIndex_ && GetConnection() &&
        !TAcquisitionsParameters(GetConnection()).GetCategoryFlag(index)) {
        MessageDlg(Text(CategoryRefused), TMsgDlgType::mtInformation, mbOK);
        CategoryCombo->SetItemIndex(categoryIndex_);
        return;
    }
    categoryIndex_ = index;
}

// Handles a new status in three steps: the rejection reason is opened or closed, permission is
// checked, and a reason is asked for where the system requires one. acceptedStatusIndex_ moves on
// when the steps have passed.
void TPurchaseRequestForm::StatusComboChange()
{
    const int index = StatusCombo->GetItemIndex();
    const TPurchaseRequestStatus* status = statuses_->GetStatus(index);
    RejectionReasonMemo->SetEnabled(status && status->IsRejected());
    // A status other than a rejection carries no rejection reason, so the text is emptied with the
    // lock and cannot be stored out of sight.
    if (!RejectionReasonMemo->GetEnabled()) RejectionReasonMemo->SetText("");
    if (!status) return;
    if (!status->Permitted) {
        MessageDlg(GetFormMessage(this, dynamic_cast<TMessageString*>(FindComponent("CannotChangePurchaseRequestStatus"))),
                   TMsgDlgType::mtInformation, mbOK);
        StatusCombo->SetItemIndex(acceptedStatusIndex_);
        return;
    }
    // Returning to the status the request was loaded with is no change and needs no reason.
    if (index != loadedStatusIndex_ && TPRRequireStatusReasonFlag::IsSet(GetConnection())) {
        auto* reason = Create<TStatusReasonForm>(this);
        if (reason->ShowModal() == mrOk) {
            record_->SetStatusReason(reason->GetReason());
        } else {
            // Cancelling the dialog goes back to the loaded status and not to the last accepted
            // one. Loaded with index 2 and changed to 4 with a reason, a cancelled change to 5
            // ends at 2.
            StatusCombo->SetItemIndex(loadedStatusIndex_);
            acceptedStatusIndex_ = loadedStatusIndex_;
            TComponent::Free(reason);
            return;
        }
        TComponent::Free(reason);
    }
    acceptedStatusIndex_ = StatusCombo->GetItemIndex();
}

// Looks the chosen status up among the institution's and puts the previous one back when it is not
// permitted. A status that cannot be found is let through, as is a change made without a
// connection.
void TPurchaseRequestForm::ReaderSuggestionStatusComboChange()
{
    const int index = ReaderSuggestionStatusCombo->GetItemIndex();
    if (index >= 0 && index != acceptedSuggestionIndex_ && GetConnection()) {
        const int32_t id = SelectedId(ReaderSuggestionStatusCombo);
        TReaderSuggestionStatusMatch match(id);
        int32_t institution = -1;
        try {
            institution = TCirculationParameters(GetConnection()).GetInstitution();
        } catch (const std::exception&) {
        }
        const IListPtr statuses = TReaderSuggestionStatusManagerFactory::GetManager(GetConnection())->GetStatuses(institution);
        const auto found = statuses ? FirstMatch<IReaderSuggestionStatus>(statuses, match) : nullptr;
        if (found && !found->IsPermitted()) {
            MessageDlg(Text(SuggestionStatusRefused), TMsgDlgType::mtInformation, mbOK);
            ReaderSuggestionStatusCombo->SetItemIndex(acceptedSuggestionIndex_);
            return;
        }
    }
    acceptedSuggestionIndex_ = index;
}

// Rebuilds the fund accounts for the chosen year, because accounts belong to a fiscal year. The
// first account becomes the choice, so a caller that wants another must select it afterwards, as
// LoadFromRecord does. Without a chosen year the accounts stay as they are.
void TPurchaseRequestForm::FiscalYearComboChange()
{
    if (FiscalYearCombo->GetItemIndex() < 0) return;
    FundAccountCombo->GetItems().Clear();
    AddFiscalYearAccounts(FundAccountCombo->GetItems(), SelectedId(FiscalYearCombo), GetConnection());
    FundAccountCombo->SetEnabled(true);
    if (FundAccountCombo->GetItems().GetCount() > 0) FundAccountCombo->SetItemIndex(0);
}

// A reason makes sense for a rush order alone, so unticking the box locks the memo and empties it.
// Ticking it again does not bring the text back.
void TPurchaseRequestForm::RushOrderCheckBoxClick()
{
    RushReasonMemo->SetEnabled(RushOrderCheckBox->GetChecked());
    if (!RushReasonMemo->GetEnabled()) RushReasonMemo->SetText("");
}

// Swaps the edit and the "Not set" label. The amount stays in the hidden edit and returns when the
// box is ticked again; SaveToRecord looks at the box to decide whether to store it.
void TPurchaseRequestForm::PriceCheckboxClick()
{
    PriceEdit->SetVisible(PriceCheckBox->GetChecked());
    PriceNotSetLabel->SetVisible(!PriceCheckBox->GetChecked());
}

void TPurchaseRequestForm::AnonPatronInfoLabelClick()
{
    const TPurchaseRequestRecord& r = *record_;
    MessageDlg(r.GetAnonymousNamePart1() + " " + r.GetAnonymousNamePart2() + "\n" + r.GetAnonymousInfoLine1() + "\n" +
                   r.GetAnonymousInfoLine2() + "\n" + r.GetAnonymousInfoLine3(),
               TMsgDlgType::mtInformation, mbOK);
}

// Follows a change of the user's location while a request is being added. Existing requests keep
// their own location, and a failed lookup changes nothing.
void TPurchaseRequestForm::LocationChanged()
{
    if (mode_ != pmAdd || !GetConnection()) return;
    try {
        SelectById(LocationCombo, TCirculationParameters(GetConnection()).GetLocation());
    } catch (const std::exception&) {
    }
}

// The opener is shared by the forms in the program, so a later call replaces it for open windows
// too. An empty function switches the patron window off, and PatronInformationClick then shows a
// message.
void TPurchaseRequestForm::SetPatronWindowOpener(std::function<void(TConnection*, const std::string&)> opener)
{
    RequestorPatronOpener() = std::move(opener);
}

void TPurchaseRequestForm::PatronInformationClick()
{
    if (!RequestorPatronOpener()) {
        MessageDlg(kWindowNotAvailable, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The barcode comes from the record, so text typed into the barcode field counts after it has
    // been written back by SaveToRecord.
    if (GetConnection()) RequestorPatronOpener()(GetConnection(), record_->GetRequestorBarcode());
}

void TPurchaseRequestForm::SearchAcquisitionsClick() { TAcqModule::RunAction("AcqSearchAction", GetConnection()); }

// Maps the record type and level from a MARC leader to a material type counted from 1, as in
// kMaterialNames. Type 'a' with level 'm' gives 1, "Book", and with another level 5, "Serial"; 'g'
// gives 6, "Video". Two types also depend on the record format.
int32_t TPurchaseRequestForm::MaterialOfLeader(char recordType, char bibLevel, int recordFormat, int32_t current)
{
    switch (recordType) {
    case 'a': return bibLevel == 'm' ? 1 : 5;
    case 'e': return 3;
    case 'g': return 6;
    case 'j': return 4;
    case 'l': return recordFormat == kFormatCATMARC ? 2 : 1;
    case 'm': return recordFormat == kFormatCATMARC ? 1 : 2;
    case 'p': return 7;
    case ' ':
    // A blank or absent record type says nothing about the material, so the request keeps what it
    // had; unknown letters fall to 1 instead.
    case '\0': return current;
    default: return 1;
    }
}

// Fills the request from a dropped catalogue title. Data goes from the form to the record, then
// from the title to the record, then back to the form, so fields the title does not supply keep
// what the user typed.
void TPurchaseRequestForm::ApplyMARCRecord(const TMARCRec& marc)
{
    TPurchaseRequestRecord& r = *record_;
    // Needed because LoadFromRecord below overwrites the controls; without this step unsaved input
    // would be lost.
    SaveToRecord(r);
    const TMARCRec* m = &marc;
    const std::string control = TMARCGeneralAdapter::GetControlNumber(m);
    int32_t bib = 0;
    const auto [end, error] = std::from_chars(control.data(), control.data() + control.size(), bib);
    // The control number becomes the bib id if it is a whole number to its last character. An
    // empty one, or one like "12ab", leaves the bib id unchanged.
    if (error == std::errc() && end == control.data() + control.size()) r.SetBibId(bib);
    const std::pair<std::string, void (TPurchaseRequestRecord::*)(const std::string&)> texts[] = {
        {TMARCGeneralAdapter::GetISBN(m), &TPurchaseRequestRecord::SetISBN},
        {TMARCGeneralAdapter::GetISSN(m), &TPurchaseRequestRecord::SetISSN},
        {TMARCGeneralAdapter::GetTitle(m, false), &TPurchaseRequestRecord::SetTitle},
        {TMARCGeneralAdapter::GetAuthor(m), &TPurchaseRequestRecord::SetAuthor},
        {TMARCGeneralAdapter::GetPublisher(m), &TPurchaseRequestRecord::SetPublisherName},
        {TMARCGeneralAdapter::GetPublicationDate(m), &TPurchaseRequestRecord::SetPublicationDate},
        {TMARCGeneralAdapter::GetPlaceOfPublication(m), &TPurchaseRequestRecord::SetPublicationPlace},
    };
    // Empty values are skipped, so a title without, say, a publisher does not wipe the one already
    // entered.
    for (const auto& [text, set] : texts)
        if (!text.empty()) (r.*set)(text);
    std::string number;
    // Two system flags decide where the number may come from. The other standard identifier is a
    // second choice, tried when the first gave nothing.
    if (TIndexPublisherNumberFlag::IsSet(GetConnection())) number = TMARCGeneralAdapter::GetPublisherNumber(m);
    if (number.empty() && TIndexOtherStandardIdentifierFlag::IsSet(GetConnection()))
        number = TMARCGeneralAdapter::GetOtherStandardIdentifier(m);
    r.SetMusicPublisherNumber(number);
    r.SetMaterialType(MaterialOfLeader(TMARCGeneralAdapter::GetRecordType(marc), TMARCGeneralAdapter::GetBibLevel(marc),
                                       marc.GetRecordFormat(), r.GetMaterialType()));
    LoadFromRecord();
    MusicPubNumEdit->SetText(r.GetMusicPublisherNumber());
    BringToFront();
    // The fields now mirror the catalogue title and are locked, even if no bib id could be read.
    // The list type is spelled out because the controls are of different classes.
    for (TControl* control : std::initializer_list<TControl*>{ISBNEdit, TitleEdit, AuthorEdit, MaterialCombo,
                                                             PublisherNameEdit, PublicationDateEdit,
                                                             PublicationPlaceEdit, ISSNEdit, MusicPubNumEdit})
        control->SetEnabled(false);
}

// Fetches the chosen vendor from the server and fits the form to it: shipping methods and country
// in customer mode, and the currency in both. It also runs from ApplySupplierLayout. With no
// vendor chosen, no connection or no vendor record found, the lists and the currency stay as they
// are.
void TPurchaseRequestForm::VendorComboExit()
{
    if (VendorCombo->GetItemIndex() < 0 || !GetConnection()) return;
    const int32_t vendorId = SelectedId(VendorCombo);
    // The vendor goes into record_ at once, before a save and before the lookup, so it is kept
    // even when the vendor's details cannot be fetched.
    record_->SetVendorId(vendorId);
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kVendorDatabase, 1,
                                                        kUseLocalNumber, std::to_string(vendorId));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    TVendorRecord* vendor = GetVendorRecordFromSearch(search, true);
    if (!vendor) return;
    if (customerMode_ && shippingMethods_) {
        // The vendor's own shipping methods, the one shown kept when the vendor has it.
        const int shown = ShipMethodCombo->GetItemIndex();
        const std::string kept = shown < 0 ? std::string() : ShipMethodCombo->GetItems().Get(shown);
        ShipMethodCombo->GetItems().Clear();
        for (auto methods = vendor->GetShippingMethods(); !methods->IsDone(); methods->Next())
            if (const std::string name = shippingMethods_->GetShippingMethodName(methods->GetCurrentMethodId());
                !name.empty())
                ShipMethodCombo->GetItems().AddObject(name, IdObject(methods->GetCurrentMethodId()));
        // The list was rebuilt, so the old index means nothing and the method is found again by
        // name. If this vendor does not offer it, IndexOf gives -1 and no method is chosen.
        ShipMethodCombo->SetItemIndex(ShipMethodCombo->GetItems().IndexOf(kept));
        // The country of the vendor's first order address; a country the list
        // does not name leaves the choice as it was.
        auto addresses = vendor->GetAddresses();
        if (addresses->FindAddressType(vaOrder))
            if (const int country = CountryCombo->GetItems().IndexOf(addresses->GetCurrentAddress()->GetCountry());
                country >= 0 && !addresses->GetCurrentAddress()->GetCountry().empty())
                CountryCombo->SetItemIndex(country);
    }
    const std::string currency = vendor->GetOrderCurrency();
    // A vendor without an order currency leaves the currency as it is.
    if (currency.empty()) return;
    // With a price of 0 the currency switches without a question, as no amount is at stake. With
    // 12.50 USD and a vendor in EUR the user is asked first; Yes changes the currency code on both
    // controls, and no conversion is done here.
    if (PriceEdit->GetValue() == 0) {
        PriceCurrencyCombo->SetCurrencyCode(currency);
        PriceEdit->SetCurrencyCode(currency);
    } else if (PriceEdit->GetCurrencyCode() != currency &&
               MessageDlg(Text(ChangeToVendorCurrency), TMsgDlgType::mtInformation, mbYesNo) == mrYes) {
        PriceCurrencyCombo->SetCurrencyCode(currency);
        PriceEdit->SetCurrencyCode(currency);
    }
}

// Fills the lists of the Qel page and chooses the "No ..." entries. FillLists calls it in customer
// mode alone, so the members created here are null elsewhere.
void TPurchaseRequestForm::FillQelLists(IParameterSource* source)
{
    shippingMethods_ = std::make_unique<TShippingMethodManager>(source);
    ShipMethodCombo->GetItems().Clear();
    if (shippingMethods_->FindShippingMethod(0))
        ShipMethodCombo->GetItems().AddObject(shippingMethods_->GetShippingMethodName(0), IdObject(0));
    TLevelItems levels;
    TRecordTypeBibLevelGenerator().Generate(levels);
    QelMaterialTypeCombo->GetItems().Clear();
    qelMaterialCodes_.clear();
    // The text goes to the combo and the code to the vector at the same position. The combo must
    // therefore not be sorted, unlike the three lists below.
    for (const TLevelItem& level : levels) {
        QelMaterialTypeCombo->GetItems().Add(level.Text);
        qelMaterialCodes_.push_back(level.Code);
    }
    // Country, frequency and language: sorted, "No ..." chosen.
    std::vector<std::string> countries;
    TMARC21CountriesModule::Default().GetCountryNames(countries);
    CountryCombo->GetItems().Clear();
    for (const std::string& name : countries) CountryCombo->GetItems().Add(name);
    CountryCombo->GetItems().Add(Text(NoCountry));
    // The shared translator is used when there is one; otherwise the form makes its own. The null
    // test keeps a repeated fill from making another.
    if (!frequencies_) frequencies_ = FrequencyTranslatorModule ? FrequencyTranslatorModule : Create<TFrequencyTranslatorModule>(this);
    FrequencyCombo->GetItems().Clear();
    frequencies_->ListFrequencyNames(FrequencyCombo->GetItems());
    FrequencyCombo->GetItems().Add(Text(NoFrequency));
    std::vector<std::pair<std::string, const TMessageEntry*>> languages;
    TMARCLanguageNamesModule::Default().GetLanguageList(languages);
    LanguageCombo->GetItems().Clear();
    languageCodes_.clear();
    for (const auto& [name, entry] : languages) {
        // Names can repeat in the language list. The first one counts, so the combo shows a name
        // once and languageCodes_ has a single code for it.
        if (languageCodes_.count(name)) continue;
        LanguageCombo->GetItems().Add(name);
        languageCodes_[name] = TMARCLanguageNamesModule::GetCodeFromName(entry->Name);
    }
    LanguageCombo->GetItems().Add(Text(NoLanguage));
    // The "No ..." entries are sorted in with the rest and have no fixed position, so they can be
    // looked up by text after the sort and not before.
    for (TComboBox* combo : {CountryCombo, FrequencyCombo, LanguageCombo}) SortComboItems(*combo);
    CountryCombo->SetItemIndex(CountryCombo->GetItems().IndexOf(Text(NoCountry)));
    FrequencyCombo->SetItemIndex(FrequencyCombo->GetItems().IndexOf(Text(NoFrequency)));
    LanguageCombo->SetItemIndex(LanguageCombo->GetItems().IndexOf(Text(NoLanguage)));
}

}  // namespace halvex
