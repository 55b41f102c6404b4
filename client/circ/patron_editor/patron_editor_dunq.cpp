// "Dunq Patron Editor": the window's construction and set-up (libraries,
// languages, patron types), its opening for a new or an existing patron, its
// showing and closing, and its installing as the customer's editor.

#include "client/circ/patron_editor/patron_editor_dunq.h"

#include <fstream>

#include "client/circ/patron_editor/hkid_utils.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_editor_dunq_internal.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/circ/patron_editor/patron_record_handler.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_converter.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/circ/patron_editor/zirp_info.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/data_path.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;
using namespace patron_editor_dunq_internal;

namespace {

using patron_editor_controls::ExactIndex;
using patron_editor_controls::Named;
using patron_editor_controls::Trimmed;

struct TDunqLibrary : public TObject {
    explicit TDunqLibrary(int number) : Number(number) {}
    int Number;
};

}  // namespace

// ---- creation

TPatronEditorDunq::TPatronEditorDunq(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PatronEditorDunq");
    SetCaption("Dunq Patron Editor");
    SetHelpContext(2213);
    SetMinSize(760, 600);
    // A nonzero loading_ marks the time in which the window fills its own controls; it goes back
    // to zero at the end of the constructor.
    loading_ = 1;
    // The header and the pages are built first because the layout below and FormCreate use their
    // controls.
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
        // The record is looked up when the button is clicked, not when the handler is made, so it
        // is the one the window holds at that moment. The reply is fed into the window's own
        // message dispatch.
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
    // Counts loading_ up and down instead of setting it, so an outer load that is already running
    // stays marked after FormCreate returns.
    OnCreate = [this](TObject*) {
        ++loading_;
        FormCreate();
        --loading_;
    };
    loading_ = 0;
}

// Defined here and not inline because unique_ptr members such as locations_ and blockCodes_ need
// the complete types when they are destroyed.
TPatronEditorDunq::~TPatronEditorDunq() = default;

// Answers 0 when there is no initialized connection or the parameters cannot be read. An
// institution set for the workstation comes first; only when it is 0 is the institution derived
// from the workstation's location.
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
    // The lists exist from here on, empty, before NewPatron or EditPatron loads any fields.
    barcodes_ = TStdTypedListFactory::CreateList<IPatronBarcode>();
    blocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    removedBlocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    notes_ = TStdTypedListFactory::CreateList<IPatronNote>();
    for (TDateTimePicker* picker :
         {BirthdatePicker, ExpirationDatePicker, DisabledDatePicker, ExpireDatePicker, OptInDatePicker, DateJoinedPicker})
        picker->SetDate(Date());
    // Unlike the pickers above, which get today's date, this keeps the time of day as well.
    registrationDate_ = Now();

    FillLibraries();
    RegisteringLibraryCombo->SetEnabled(TEditRegisterLibraryFlag::IsSet(Connection));

    birthdateRequired_ = TPatronBirthdateRequiredFlag::IsSet(Connection);
    // Exactly one of the two birth date controls is visible: the picker when a date is required,
    // otherwise the edit, which can also be left empty.
    BirthdatePicker->SetVisible(birthdateRequired_);
    BirthdateEdit->SetVisible(!birthdateRequired_);
    LoadLanguages();
    nominators_ = std::make_unique<TNominatorList>(Connection);
    nominators_->FillStrings(NominatorCombo->GetItems());
    districts_ = std::make_unique<TDistrictList>(Connection);
    districts_->FillStrings(DistrictCombo->GetItems());

    DeleteButton->SetEnabled(!IsPermissionDenied("recordAccess.patron.delete"));
    // Kept as a member because block descriptions are looked up in it for as long as the window is
    // open.
    blockCodes_ = std::make_unique<TBlockCodeList>(Connection);
    const std::string mask = TMARCPhoneNumberAdapter::GetEditMask(Connection);
    for (TMaskEdit* phone : {HomePhoneEdit, CellPhoneEdit, AltPhoneEdit}) phone->SetEditMask(mask);
    DisputeCountEdit->SetEnabled(!IsPermissionDenied("circulation.patronDisputeLost.modifyTotalDisputeCount"));
    LostCountEdit->SetEnabled(!IsPermissionDenied("circulation.patronDisputeLost.modifyTotalLostCount"));
}

void TPatronEditorDunq::FillLibraries()
{
    // With -1 the location list is not narrowed to the workstation's institution; parameter 22
    // switches to that institution's number.
    int institution = -1;
    if (Connection && parameter_flags::ReadFlag(Connection, 22)) institution = WorkstationInstitution();
    // Both combos are emptied before locations_ is replaced, since their entries point into the
    // old list. They are then filled in step, so one index means the same library in both;
    // NewPatron relies on this.
    for (TComboBox* combo : {RegisteringLibraryCombo, HomeLibraryCombo}) {
        combo->GetItems().Clear();
        combo->GetItems().Add(Text("DefaultLibrary"));
    }
    if (Connection) {
        locations_ = std::make_unique<TLocationList>(*Connection, institution);
        for (int i = 0; i < locations_->GetCount(); ++i) {
            const TLocationItem& entry = locations_->GetEntry(i);
            // Only numbers divisible by 10000 stand for libraries here: 30000 is offered, 30012 is
            // passed over.
            if (entry.Id % 10000 != 0) continue;
            // The combo stores a plain pointer into locations_ and does not own it, so the list
            // must stay alive and unchanged while the entries are in use. The cast is there only
            // because AddObject takes a non-const object.
            auto* object = const_cast<TLocationItem*>(&entry);
            RegisteringLibraryCombo->GetItems().AddObject(entry.Name, object);
            HomeLibraryCombo->GetItems().AddObject(entry.Name, object);
        }
    }
    RegisteringLibraryCombo->SetItemIndex(0);
    HomeLibraryCombo->SetItemIndex(0);
}

// Entry 0 is an empty language, present even when the data file is not found. SelectLanguage
// depends on it.
void TPatronEditorDunq::LoadLanguages()
{
    TStrings& items = LanguageCombo->GetItems();
    // The entries go before the objects they point to, so the combo never holds a pointer to a
    // destroyed language.
    items.Clear();
    languageCodes_.clear();
    languageCodes_.push_back(std::make_unique<TDunqLanguage>(""));
    items.AddObject("", languageCodes_.back().get());
    const std::optional<std::string> path = ResolveDataPath("Catalog\\LanguageCodes.tem");
    if (!path) return;
    std::ifstream file(*path);
    std::string line;
    while (std::getline(file, line)) {
        // The first semicolon splits the line, and lines without one are skipped: "English; eng"
        // becomes the entry "English (eng)" with the code "eng".
        const size_t semicolon = line.find(';');
        if (semicolon == std::string::npos) continue;
        const std::string name = Trimmed(line.substr(0, semicolon));
        const std::string code = Trimmed(line.substr(semicolon + 1));
        // Each object is allocated on its own, so the pointers held by the combo stay valid when
        // the vector grows.
        languageCodes_.push_back(std::make_unique<TDunqLanguage>(code));
        items.AddObject(name + " (" + code + ")", languageCodes_.back().get());
    }
}

// Compares codes without regard to case, so "ENG" finds an entry with "eng", and an empty code
// finds the empty entry at 0. A code that is not in the list is added, so that a patron's stored
// language is not lost.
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
    // Placed right after the empty entry, with the code serving as its name too: "xyz" shows as
    // "xyz (xyz)". Objects in languageCodes_ therefore need not be in the combo's order.
    items.Insert(1, code + " (" + code + ")", languageCodes_.back().get());
    LanguageCombo->SetItemIndex(1);
}

// Both ways of opening the window call this before LoadFields, so the type frame is already filled
// when the patron's values arrive.
void TPatronEditorDunq::LoadTypes()
{
    typeManager_ = patrons::TPatronTypeManagerFactory::GetManager(Connection);
    PatronTypeFrame->LoadTypes(WorkstationInstitution(), *typeManager_);
}

// ---- opening

void TPatronEditorDunq::ConvertAndKeep(TPartialPtr<TMARCRec> record)
{
    // The window owns the record from here on; it is null for a new patron without a template, and
    // the other methods test for that.
    record_ = std::move(record);
    TPatronConverter converter(Connection);
    if (record_) {
        fields_ = converter.FromMARC(*record_, WorkstationInstitution());
        return;
    }
    // A new patron without a template: the fields of an empty patron record.
    TPatronFields empty;
    // The blank record serves only to run the normal conversion, so that a new patron starts with
    // the same fields as a loaded one. It is dropped afterwards and record_ stays null.
    TPartialPtr<TMARCRec> blank = converter.ToMARC(empty, false, false, false);
    fields_ = blank ? converter.FromMARC(*blank, WorkstationInstitution()) : nullptr;
    // If the conversion gives nothing, plain empty fields take its place, because NewPatron writes
    // through fields_ without a test.
    if (!fields_) fields_ = std::make_shared<TPatronFields>();
}

// The order counts: types, then conversion, then LoadFields, and only after that the values that a
// new patron gets regardless of the template. The returned window frees itself when it closes.
TPatronEditorDunq* TPatronEditorDunq::NewPatron(TPartialPtr<TMARCRec> templateRecord)
{
    auto* window = Create<TPatronEditorDunq>(&Application());
    window->loading_ = 1;
    window->LoadTypes();
    window->IsNew = true;
    window->ConvertAndKeep(std::move(templateRecord));
    window->LoadFields(window->fields_);
    // Set again so that the steps below run as part of the load, whatever LoadFields left in the
    // counter.
    window->loading_ = 1;
    for (TLabel* value : {window->NameValue, window->AddressValue, window->HomePhoneValue, window->BirthdateValue,
                          window->BarcodeValue, window->PatronTypeValue, window->PINValue, window->RegLibraryValue})
        if (value->GetCaption().empty()) window->SetHeaderField(nullptr, value, "", true, true);
    window->DeleteButton->SetEnabled(false);
    // FormCloseQuery compares the window with this state to decide whether to ask.
    window->snapshot_ = window->TakeSnapshot();
    TConnection* connection = window->Connection;
    const int location =
        connection && connection->IsInitialized() ? connection->GetCirculationParameters().GetLocation() : 0;
    if (location > 0 && window->locations_)
        if (const TLocationItem* library = window->locations_->FindLocation(location - location % 10000)) {
            const int index = ExactIndex(window->RegisteringLibraryCombo->GetItems(), library->Name);
            window->RegisteringLibraryCombo->SetItemIndex(index);
            window->HomeLibraryCombo->SetItemIndex(index);
        }
    window->AllowDupCheckoutsCheckBox->SetChecked(true);
    // Set after LoadFields, so these replace whatever the template brought along in fields_.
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
    // Read by FormClose, which then leaves the record locked for the caller.
    window->KeepLockOnClose = keepLock;
    window->GetZirpDataButton->SetVisible(false);
    window->loading_ = 0;
    window->UpdateSubmitButton();
    window->Show();
    return window;
}

// ---- showing and closing

void TPatronEditorDunq::FormShow(TObject*)
{
    // A new patron opens on the first page; for an existing one the start page parameter is
    // weighed together with whether the first guarantor's HKID is blank.
    int page = 0;
    if (!IsNew)
        page = dunq::StartPage(TPatronEditorParameters::GetStartPage(), pgCount,
                               Trimmed(Guarantor[0].HKID->GetText()).empty());
    // A negative page means that the current page is kept.
    if (page >= 0) {
        // Going through -1 makes the next line a real page change even if that page is already the
        // active one.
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

// Empty when nothing is held or when the held record is not a task package.
std::string TPatronEditorDunq::GetHeldPackageName() const
{
    const TXarTaskPackageRecord* package = GetHeldStateRecord();
    return package ? package->GetPackageName() : std::string();
}

TXarTaskPackageRecord* TPatronEditorDunq::GetHeldStateRecord() const
{
    return dynamic_cast<TXarTaskPackageRecord*>(heldStateRecord_.get());
}

// Drops the held record and asks the server to delete its package. Calling it again does nothing,
// since the record is gone after the first call.
void TPatronEditorDunq::DeleteHeldStateRecord()
{
    if (!heldStateRecord_) return;
    // The name is copied first because it is read from the record that the next line destroys.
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
        // A failed request is shown but not passed on, so it does not stop the window from
        // closing.
        Error(DescribeException(e));
    }
}

// Asks when the controls differ from the snapshot or when a held state record has not been saved;
// otherwise the window closes without a question.
void TPatronEditorDunq::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = true;
    if (TakeSnapshot() != snapshot_ || (heldStateRecord_ && !Saved))
        canClose = MessageDlg(PatronEditorCatTexts().Find("ConfirmClose")
                                  ? GetDataModuleMessage(PatronEditorCatTexts(), "ConfirmClose")
                                  : std::string(),
                              TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    // Only once closing is settled: after a "No" the held record is still there for the user to go
    // on with. A saved one is removed here too, without a question.
    if (canClose) DeleteHeldStateRecord();
}

void TPatronEditorDunq::FormClose(TObject*, TCloseAction& action)
{
    // A new patron has no lock to give back, even if it was started from a template record.
    if (!KeepLockOnClose && record_ && !IsNew) TPatronEditorMARCHandler::ReleaseLock(*record_);
    // The window is destroyed after closing, so pointers returned by NewPatron or EditPatron must
    // not be used any more.
    action = TCloseAction::caFree;
}

void InstallCustomerPatronEditor(bool install)
{
    // Taking the editor out clears both hooks together, so neither the window nor the Zirp handler
    // stays behind alone.
    if (!install) {
        TPatronEditorFactory::SetCustomerEditor(nullptr);
        SetZirpInfoHandlerFactory(nullptr);
        return;
    }
    SetZirpInfoHandlerFactory([] { return std::make_shared<zirp::TZirpInfoHandler>(); });
    // A new patron may come without a record, while an existing one without a record opens
    // nothing. keepLock matters only for an existing record.
    TPatronEditorFactory::SetCustomerEditor([](TPartialPtr<TMARCRec> record, bool isNew, bool keepLock) {
        if (isNew)
            TPatronEditorDunq::NewPatron(std::move(record));
        else if (record)
            TPatronEditorDunq::EditPatron(std::move(record), keepLock);
    });
}

}  // namespace halvex
