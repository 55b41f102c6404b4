/*
 * Shows a modal window that sends the records of a MARC file to the server one at a time, each
 * with a qualifier naming the vendor, the category and the cases in which a purchase request is
 * wanted. On show, the lists are loaded first and the stored choices applied to them after. An
 * import checks the input, then loads, converts, optionally validates and inserts each record, and
 * stores the choices at the end. The Import button doubles as the state of the run: disabled means
 * running, and enabling it ends the loop. Events are handled between records, so a close or a stop
 * can arrive in the middle of a run.
 */
#include "client/cat/import/selection_list_import.h"

#include <algorithm>
#include <filesystem>

#include "client/acqz/vendors.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/import/export_file_reader.h"
#include "client/cat/import/import_controls.h"
#include "client/charset/source_charset_loader.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/algorithms.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/typed_list.h"

namespace halvex {

using namespace ui;
using namespace import_controls;

namespace {

// The constructor turns each entry into a message component of the window, and Text finds it again
// by the name on the left. CheckInput passes these names around as plain strings, so a renamed
// entry has to be renamed there too.
const TMessageEntry kSelectionImportMessages[] = {
    {"EnterAFileMessageString", "You must first enter a file to import records from."},
    {"FileDoesNotExistMessageString", "The file you have entered does not exist."},
    {"SelectImportCaseMessageString", "You must check at least one import case."},
    {"AnotherFileMessageString", "Would you like to import from another file?"},
    {"StopImportingMessageString", "Importing is in progress.  Do you wish to stop?"},
    {"NoCategoriesMessageString", "There are no purchase request categories defined."},
};

constexpr const char* kSelectionMaskingPermission = "recordAccess.bibliographicMasking.alter";
// Section under which the choices of this window are stored. With another name, the choices users
// have already saved would no longer be found.
constexpr const char* kSelectionSection = "SELECTION_LIST_IMPORT";

// Starts an element that has a tag but no content yet. It serves directly for the outer element,
// which takes children, and through QualifierValue for those that hold a value.
std::unique_ptr<TXarTaggedElement> QualifierElement(int32_t tag)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(tag));
    return element;
}

std::unique_ptr<TXarTaggedElement> QualifierValue(int32_t tag, const ElementValue& value)
{
    auto element = QualifierElement(tag);
    element->SetContent(value);
    return element;
}

TCheckBox* NewCheck(TComponent* owner, const char* name, const char* caption)
{
    auto* box = new TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

// Accepts one to nine digits and nothing else, so a following std::stoi can neither throw nor
// overflow: the largest text accepted, "999999999", fits a 32-bit int. "UTF-8", "-5" and a
// ten-digit number are all refused.
bool IsWholeNumber(const std::string& text)
{
    return !text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c >= '0' && c <= '9';
    });
}

}  // namespace

// --- the qualifier ------------------------------------------------------------

TPartialPtr<TXarGenericRecord> TSelectionListQualifier::Create(int32_t vendor, int32_t category, bool isNew,
                                                               bool overwrites, bool discarded, bool inErrorState,
                                                               bool mask)
{
    auto record = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
    // Everything hangs below one element with tag 3. With vendor 7, category 2, only isNew chosen
    // and no masking, it holds 4 = 7, 5 = 2, a 6, and 10 = false. Vendor and category are written
    // as given, including the -1 that GetVendorId and GetCategoryCode return when there is no
    // choice.
    auto import = QualifierElement(3);
    import->AddElement(QualifierValue(4, ElementValue(vendor)));
    import->AddElement(QualifierValue(5, ElementValue(category)));
    // A case is expressed by the presence of its tag: a case that isn't chosen is left out rather
    // than sent as false. The mask in tag 10 differs, being sent with its value either way.
    const std::pair<int32_t, bool> cases[] = {{6, isNew}, {7, overwrites}, {8, discarded}, {9, inErrorState}};
    for (const auto& [tag, chosen] : cases)
        if (chosen) import->AddElement(QualifierValue(tag, ElementValue(std::string())));
    import->AddElement(QualifierValue(10, ElementValue(mask)));
    // Hands the finished element over; import is null afterwards, so children have to be added
    // before this line.
    record->GetRoot()->AddElement(std::move(import));
    return record;
}

// --- the registry -------------------------------------------------------------

TPurchaseRequestImportRegistry::TPurchaseRequestImportRegistry() : registry_(kSelectionSection) {}

std::string TPurchaseRequestImportRegistry::ReadFileName() const { return registry_.ReadString("FileName", ""); }
void TPurchaseRequestImportRegistry::WriteFileName(const std::string& value) { registry_.WriteString("FileName", value); }
std::string TPurchaseRequestImportRegistry::ReadCharacterSetByIndex() const
{
    // The key speaks of an index, but the default is a name, and SaveRegistry writes names too.
    // ApplyRegistry accepts both a name and a number.
    return registry_.ReadString("CharacterSetByIndex", "UTF-8");
}
void TPurchaseRequestImportRegistry::WriteCharacterSetByIndex(const std::string& value)
{
    registry_.WriteString("CharacterSetByIndex", value);
}
// The four cases default to false, so with nothing stored no case is ticked and CheckInput refuses
// to import until the user ticks one.
bool TPurchaseRequestImportRegistry::ReadIsNew() const { return registry_.ReadBool("IsNew", false); }
void TPurchaseRequestImportRegistry::WriteIsNew(bool value) { registry_.WriteBool("IsNew", value); }
bool TPurchaseRequestImportRegistry::ReadOverwrites() const { return registry_.ReadBool("Overwrites", false); }
void TPurchaseRequestImportRegistry::WriteOverwrites(bool value) { registry_.WriteBool("Overwrites", value); }
bool TPurchaseRequestImportRegistry::ReadIsDiscarded() const { return registry_.ReadBool("IsDiscarded", false); }
void TPurchaseRequestImportRegistry::WriteIsDiscarded(bool value) { registry_.WriteBool("IsDiscarded", value); }
bool TPurchaseRequestImportRegistry::ReadInErrorState() const { return registry_.ReadBool("InErrorState", false); }
void TPurchaseRequestImportRegistry::WriteInErrorState(bool value) { registry_.WriteBool("InErrorState", value); }
std::string TPurchaseRequestImportRegistry::ReadVendor() const { return registry_.ReadString("Vendor", ""); }
void TPurchaseRequestImportRegistry::WriteVendor(const std::string& value) { registry_.WriteString("Vendor", value); }
std::string TPurchaseRequestImportRegistry::ReadCategory() const { return registry_.ReadString("Category", ""); }
void TPurchaseRequestImportRegistry::WriteCategory(const std::string& value) { registry_.WriteString("Category", value); }

// --- the window ---------------------------------------------------------------

TPurchaseRequestImportForm::TPurchaseRequestImportForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("PurchaseRequestImportForm");
    SetCaption("Import To Purchase Requests");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    // Created with the window as owner, which is how Text can find them by name through the
    // window.
    for (const TMessageEntry& message : kSelectionImportMessages) new TMessageString(this, message.Name, message.Caption);
    // The reader takes its message texts from this window. The lambda holds this, which works
    // because the reader is a member and goes away with the window.
    reader_ = std::make_unique<TExportFileReader>([this](const char* name) { return Text(name); });

    VendorComboBox = new TOvelComboBox(this);
    VendorComboBox->SetName("VendorComboBox");
    VendorComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    VendorLabel = NewLabel(this, "VendorLabel", "Vendor:", VendorComboBox);
    CategoryComboBox = new TComboBox(this);
    CategoryComboBox->SetName("CategoryComboBox");
    CategoryComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    CategoryLabel = NewLabel(this, "CategoryLabel", "Category:", CategoryComboBox);
    IsNewCheckBox = NewCheck(this, "IsNewCheckBox", "Is New.");
    CasesLabel = NewLabel(this, "CasesLabel", "Add To Purchase Requests if Record:", IsNewCheckBox);
    OverwritesCheckBox = NewCheck(this, "OverwritesCheckBox", "Overwrites Existing Record.");
    IsDiscardedCheckBox = NewCheck(this, "IsDiscardedCheckBox", "Is Discarded.");
    InErrorStateCheckBox = NewCheck(this, "InErrorStateCheckBox", "Is Placed in Error State.");
    MaskCheckBox = NewCheck(this, "MaskCheckBox", "Mask Records");
    CharacterSetComboBox = new TComboBox(this);
    CharacterSetComboBox->SetName("CharacterSetComboBox");
    CharacterSetComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // The list is sorted for display, so the position of an item says nothing about which
    // character set it is. GetCharacterSet therefore asks the loader for the entry number behind
    // the position.
    CharacterSetComboBox->SetSorted(true);
    TSourceCharSetLoader::FillCharacterSetList(CharacterSetComboBox->GetItems());
    CharacterSetLabel = NewLabel(this, "CharacterSetLabel", "Character Set", CharacterSetComboBox);
    FileNameEdit = new TEdit(this);
    FileNameEdit->SetName("FileNameEdit");
    FileNameLabel = NewLabel(this, "FileNameLabel", "File Name", FileNameEdit);
    BrowseBtn = NewButton(this, "BrowseBtn", "...");
    StatusGroupBox = NewGroup(this, "StatusGroupBox", "Status");
    ImportButton = NewButton(this, "ImportButton", "Import");
    // Makes Enter start the import from the other fields, for instance straight after typing the
    // file name.
    ImportButton->SetDefault(true);
    CancelButton = NewButton(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->Filter = "All Files (*.*) |*.*";

    Counters.Build(this, StatusGroupBox->SetGridLayout());
    auto& column = SetColumnLayout();
    auto& lists = column.AddRow();
    auto& vendor = lists.AddColumn();
    vendor.Add(VendorLabel);
    vendor.Add(VendorComboBox);
    auto& category = lists.AddColumn();
    category.Add(CategoryLabel);
    category.Add(CategoryComboBox);
    column.Add(CasesLabel);
    for (TCheckBox* box : {IsNewCheckBox, OverwritesCheckBox, IsDiscardedCheckBox, InErrorStateCheckBox})
        column.Add(box);
    column.Add(MaskCheckBox);
    column.Add(CharacterSetLabel);
    column.Add(CharacterSetComboBox);
    column.Add(FileNameLabel);
    auto& file = column.AddRow();
    file.Add(FileNameEdit, 1);
    file.Add(BrowseBtn);
    column.Add(StatusGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(ImportButton);
    buttons.Add(CancelButton);
    // The keyboard test steps through this order with a fixed number of Tabs, so inserting or
    // moving a control here means adjusting that test.
    SetTabOrder({VendorComboBox, CategoryComboBox, IsNewCheckBox, OverwritesCheckBox, IsDiscardedCheckBox,
                 InErrorStateCheckBox, MaskCheckBox, CharacterSetComboBox, FileNameEdit, BrowseBtn, ImportButton,
                 CancelButton});
    SetActiveControl(VendorComboBox);

    SetConnection(connection);
    // Without the permission the box is greyed out, yet FormShow may still tick it from the
    // settings. ProcessRecord therefore looks at the enabled state as well as the tick before it
    // asks for masking.
    MaskCheckBox->SetEnabled(!IsPermissionDenied(kSelectionMaskingPermission));

    OnShow = [this](TObject*) { FormShow(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
    BrowseBtn->OnClick = [this](TObject*) { BrowseBtnClick(); };
    ImportButton->OnClick = [this](TObject*) { ImportButtonClick(); };
    // Cancel goes through Close, so during a run it leads to the same question as closing the
    // window by other means.
    CancelButton->OnClick = [this](TObject*) { Close(); };
}

TPurchaseRequestImportForm::~TPurchaseRequestImportForm() = default;

void TPurchaseRequestImportForm::Execute(TConnection* connection)
{
    // The owning pointer frees the window once the modal loop has ended, also when an exception
    // leaves ShowModal.
    TOwnedPtr<TPurchaseRequestImportForm> form(Create<TPurchaseRequestImportForm>(&Application(), connection));
    form->ShowModal();
}

void TPurchaseRequestImportForm::RegisterWindow()
{
    RegisterWindowFactory("TPurchaseRequestImportForm", [](TComponent* owner, const TWindowRequest& request) -> TForm* {
        // The window can't be opened without a connection through the registry; the factory
        // answers with null instead.
        if (!request.Connection) return nullptr;
        return Create<TPurchaseRequestImportForm>(owner, request.Connection);
    });
}

std::string TPurchaseRequestImportForm::Text(const char* message) const { return GetComponentMessage(this, message); }

void TPurchaseRequestImportForm::FormShow()
{
    // The lists must be filled before the stored choices are applied, because those are looked up
    // among the list entries. The mask setting comes from the general cataloging settings and is
    // not among the choices this window stores.
    LoadLists();
    ApplyRegistry();
    MaskCheckBox->SetChecked(TCatalogingRegistryInterface().GetMaskNewRecords());
}

// Fills both lists afresh on each show. A failure while loading is reported in a dialog and the
// window still opens with whatever had been added by then.
void TPurchaseRequestImportForm::LoadLists()
{
    TStrings& vendors = VendorComboBox->GetItems();
    vendors.Clear();
    CategoryComboBox->GetItems().Clear();
    if (Connection) {
        try {
            const int32_t institution = Connection->GetCirculationParameters().GetInstitution();
            const IListPtr list = TVendorManagerFactory::GetManager(Connection)->GetInstitutionVendors(institution);
            ForEach(list->BeginIterator(), list->EndIterator(), std::make_shared<TVendorLoader>(vendors));
            TAcquisitionsParameters parameters(Connection);
            if (const TParameterStrings* names = parameters.GetCategoryNames())
                for (int i = 0; i < names->GetCount(); ++i) CategoryComboBox->GetItems().Add(names->Get(i));
        } catch (const EAssertionFailed&) {
            // Caught ahead of std::exception so that a failed assertion goes on to the caller
            // instead of ending up as an ordinary error message.
            throw;
        } catch (const std::exception& e) {
            MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
        }
    }
    // Sorting comes before the blank entry is inserted, so the blank stays on top whatever the
    // vendors are called. It is also added when loading failed or there is no connection, so the
    // vendor list is never empty after this method.
    SortComboItems(*VendorComboBox);
    // The empty entry first: it carries no vendor.
    vendors.Insert(0, "", IdObject(0));
}

void TPurchaseRequestImportForm::ApplyRegistry()
{
    const TPurchaseRequestImportRegistry registry;
    FileNameEdit->SetText(registry.ReadFileName());
    const std::string set = registry.ReadCharacterSetByIndex();
    TStrings& sets = CharacterSetComboBox->GetItems();
    // Takes the first match and stops. A stored "12" is compared with the entry numbers, a stored
    // "UTF-8" with the item texts. With no match the index stays -1, nothing is selected, and
    // GetCharacterSet returns -1.
    int chosen = -1;
    for (int i = 0; i < sets.GetCount() && chosen < 0; ++i)
        if (IsWholeNumber(set) ? TSourceCharSetLoader::GetEntryNumber(sets, i) == std::stoi(set) : sets.Get(i) == set)
            chosen = i;
    CharacterSetComboBox->SetItemIndex(chosen);
    IsNewCheckBox->SetChecked(registry.ReadIsNew());
    OverwritesCheckBox->SetChecked(registry.ReadOverwrites());
    IsDiscardedCheckBox->SetChecked(registry.ReadIsDiscarded());
    InErrorStateCheckBox->SetChecked(registry.ReadInErrorState());
    if (VendorComboBox->GetItems().GetCount() > 0)
        VendorComboBox->SetItemIndex(VendorComboBox->GetItems().IndexOf(registry.ReadVendor()));
    if (CategoryComboBox->GetItems().GetCount() > 0) {
        const std::string category = registry.ReadCategory();
        // An empty stored category selects the first entry. A name that is no longer in the list
        // leaves no selection, and CheckInput then stops the import.
        CategoryComboBox->SetItemIndex(category.empty() ? 0 : CategoryComboBox->GetItems().IndexOf(category));
    }
}

// Stores the texts of the selected entries rather than their positions, so a choice survives a
// list that is reordered or extended. Only RunImport calls this, so closing the window without
// importing keeps the earlier choices.
void TPurchaseRequestImportForm::SaveRegistry()
{
    TPurchaseRequestImportRegistry registry;
    const auto selected = [](TComboBox* box) {
        const int index = box->GetItemIndex();
        return index < 0 ? std::string() : box->GetItems().Get(index);
    };
    registry.WriteFileName(FileNameEdit->GetText());
    registry.WriteCharacterSetByIndex(selected(CharacterSetComboBox));
    registry.WriteIsNew(IsNewCheckBox->GetChecked());
    registry.WriteOverwrites(OverwritesCheckBox->GetChecked());
    registry.WriteIsDiscarded(IsDiscardedCheckBox->GetChecked());
    registry.WriteInErrorState(InErrorStateCheckBox->GetChecked());
    registry.WriteVendor(selected(VendorComboBox));
    registry.WriteCategory(selected(CategoryComboBox));
}

// Returns the id attached to the selected entry, or -1 when nothing is selected. That differs from
// the blank entry, which is a selection and carries the id 0.
int32_t TPurchaseRequestImportForm::GetVendorId() const
{
    const int index = VendorComboBox->GetItemIndex();
    return index < 0 ? -1 : ObjectId(VendorComboBox->GetItems().GetObject(index));
}

int32_t TPurchaseRequestImportForm::GetCategoryCode() const
{
    const int index = CategoryComboBox->GetItemIndex();
    // Goes from the selected name to its row in the acquisitions parameters and from there to the
    // code. If two rows share a name, the first one decides. No selection, no connection or a name
    // missing from the parameters gives -1.
    if (index < 0 || !Connection) return -1;
    TAcquisitionsParameters parameters(Connection);
    const TParameterStrings* names = parameters.GetCategoryNames();
    const std::string name = CategoryComboBox->GetItems().Get(index);
    for (int row = 0; names && row < names->GetCount(); ++row)
        if (names->Get(row) == name) return parameters.GetCategoryCode(row);
    return -1;
}

int TPurchaseRequestImportForm::GetCharacterSet() const
{
    const int index = CharacterSetComboBox->GetItemIndex();
    return index < 0 ? -1 : TSourceCharSetLoader::GetEntryNumber(CharacterSetComboBox->GetItems(), index);
}

void TPurchaseRequestImportForm::BrowseBtnClick()
{
    // A cancelled dialog leaves the typed file name as it was.
    if (OpenDialog->Execute()) FileNameEdit->SetText(OpenDialog->FileName);
}

// The run has no flag of its own. Whatever enables the Import button also ends the loop in
// ImportFile, and FormCloseQuery depends on the same state.
bool TPurchaseRequestImportForm::IsRunning() const { return !ImportButton->GetEnabled(); }

void TPurchaseRequestImportForm::FormCloseQuery(bool& canClose)
{
    if (!IsRunning()) {
        canClose = true;
        return;
    }
    // During a run a close arrives through the event handling inside the loop, so no further
    // record is sent until this question is answered. With any answer but Yes, the run goes on
    // where it was.
    canClose = MessageDlg(Text("StopImportingMessageString"), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    if (!canClose) return;
    // Tells RunImport that the window is already closing, so it won't ask about another file.
    // ResetCounters then enables the button, and that stops the loop at its next check.
    closeAccepted_ = true;
    ResetCounters();
}

void TPurchaseRequestImportForm::ShowCounters() { Counters.Show(total_, failed_, errors_, successes_); }

void TPurchaseRequestImportForm::ResetCounters()
{
    total_ = failed_ = errors_ = successes_ = 0;
    ShowCounters();
    // More than a reset of the display: called during a run, this line ends it.
    ImportButton->SetEnabled(true);
}

// Reports the first problem found and returns false, or returns true without a message. The order
// matters to the user: file name, file, import cases, category.
bool TPurchaseRequestImportForm::CheckInput()
{
    const std::string file = FileNameEdit->GetText();
    // With an error code, is_regular_file returns false instead of throwing, so a path that can't
    // be examined is reported like a missing file. A directory is refused in the same way.
    std::error_code error;
    const char* problem = nullptr;
    if (file.empty())
        problem = "EnterAFileMessageString";
    else if (!std::filesystem::is_regular_file(file, error))
        problem = "FileDoesNotExistMessageString";
    else if (!IsNewCheckBox->GetChecked() && !OverwritesCheckBox->GetChecked() && !IsDiscardedCheckBox->GetChecked() &&
             !InErrorStateCheckBox->GetChecked())
        problem = "SelectImportCaseMessageString";
    else if (CategoryComboBox->GetItemIndex() < 0)
        problem = "NoCategoriesMessageString";
    if (!problem) return true;
    MessageDlg(Text(problem), TMsgDlgType::mtInformation, mbOK);
    return false;
}

void TPurchaseRequestImportForm::ImportButtonClick()
{
    if (!IsRunning()) RunImport();
}

void TPurchaseRequestImportForm::RunImport()
{
    if (!CheckInput()) return;
    ImportFile(FileNameEdit->GetText());
    // Reached after a stopped run as well as a complete one, so the choices are kept in both
    // cases.
    SaveRegistry();
    // A close the user allowed during the run takes effect now.
    if (closeAccepted_) return;
    if (MessageDlg(Text("AnotherFileMessageString"), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
        // Yes keeps the window open with its fields as they are, the counts at zero and the button
        // ready for the next file.
        ResetCounters();
        return;
    }
    // Has to come before Close: with the button still disabled, FormCloseQuery would take the run
    // as unfinished and ask whether to stop it.
    ImportButton->SetEnabled(true);
    Close();
}

void TPurchaseRequestImportForm::ImportFile(const std::string& file)
{
    // Read once for the whole file, while ProcessRecord reads the vendor, the category and the
    // cases again for each record.
    const int characterSet = GetCharacterSet();
    // Clears an answer left from an earlier run; the line after it marks the new run as started.
    closeAccepted_ = false;
    ImportButton->SetEnabled(false);
    // The record manager's own window gathers the server's messages of the run.
    messages_ = Create<TMsgDispForm>(this);
    // The file is read once: each record starts after the terminator before it.
    const std::int64_t count = reader_->CountRecords(file);
    // The state is checked before each record, so a stop takes effect between records and never in
    // the middle of one.
    for (std::int64_t k = 0; IsRunning() && k < count; ++k) {
        try {
            const std::int64_t position = reader_->FindRecordPosition(file, k);
            // A record without a position is passed over and doesn't count in the total. One that
            // has a position is counted even if loading it then yields nothing.
            if (position >= 0) {
                TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(file, position);
                ++total_;
                ShowCounters();
                if (record) ProcessRecord(*record, characterSet);
            }
            // Lets the window repaint its counters and react to Cancel. Without it the run would
            // block the window until the last record.
            Application().ProcessMessages();
        } catch (const EAssertionFailed&) {
            // The exception leaves the method, so the button is enabled here; otherwise the window
            // would look as if it were still importing.
            ImportButton->SetEnabled(true);
            throw;
        } catch (const std::exception& e) {
            MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
            // An error ends the whole run, not just this record: the counts go back to zero and
            // the enabled button stops the loop. RunImport then continues as after any other run.
            ResetCounters();
        }
    }
    messages_->ShowIfNotEmpty();
}

// Takes one loaded record through conversion, validation and saving, and adds it to exactly one of
// failed, errors or successes unless an exception cuts it short. For example, of 10 records with 1
// failing validation and 2 not saved, the counters show 10, 1, 2 and 7.
void TPurchaseRequestImportForm::ProcessRecord(TMARCRec& record, int characterSet)
{
    // Comes first, so that both the validation and the server see the converted text.
    reader_->ConvertCharacterSet(record, characterSet);
    if (TCatalogingRegistryInterface().GetValidateAtSaveToDatabaseTime()) {
        TMARCValidationInterface* validator = TMARCValidationInterface::Instance(Application().GetMainForm());
        if (!validator->ValidateRecord(record)) {
            // A record that fails validation is never sent, and it is counted apart from those
            // whose saving failed.
            ++failed_;
            ShowCounters();
            return;
        }
        validator->Release();
    }
    // Stays false when there is no connection, so such a record counts as an error.
    bool saved = false;
    if (Connection) {
        const bool mask = MaskCheckBox->GetEnabled() && MaskCheckBox->GetChecked();
        const TPartialPtr<TXarGenericRecord> qualifier = TSelectionListQualifier::Create(
            GetVendorId(), GetCategoryCode(), IsNewCheckBox->GetChecked(), OverwritesCheckBox->GetChecked(),
            IsDiscardedCheckBox->GetChecked(), InErrorStateCheckBox->GetChecked(), mask);
        // Messages about the insert go to the reporter of the run's message window, which
        // ImportFile shows at the end if anything was gathered.
        TSimpleRecordManager manager(SearchConnectionOf(*Connection), "DEFAULT", messages_->GetReporter());
        saved = manager.InsertRecord(&record, kUpdateQualifierSyntax, qualifier.get());
    }
    if (saved) ++successes_;
    else ++errors_;
    ShowCounters();
}

}  // namespace halvex
