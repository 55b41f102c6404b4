/*
 * Runs a modal form that reads MARC records one at a time from a file and either inserts them into
 * the database or opens them in the MARC editor. The run is a loop inside the Import click that
 * pumps messages between records, so the user can cancel while it works. The Import button doubles
 * as the state flag: disabled means a run is in progress, and enabling it ends the loop. Vendor,
 * destination, masking and workflow travel with each inserted record in a qualifier. The loop
 * shares the counters, the message window and the close flag with the handlers that run inside it.
 */
#include "client/cat/import/edi_marc_import_form.h"

#include <filesystem>

#include "client/acqz/vendors.h"
#include "client/cat/edi_import_qualifier.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/import/export_file_reader.h"
#include "client/cat/import/import_controls.h"
#include "client/charset/source_charset_loader.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

using namespace ui;
using namespace import_controls;

namespace {

// The texts are looked up by name through Text, so an entry renamed here must also be renamed in
// CheckInput, CanStop, RunImport and AskForAnotherFile.
const TMessageEntry kEDIMARCImportMessages[] = {
    {"EnterAFileMessageString", "You must first enter a file to import records from."},
    {"FileDoesNotExistMessageString", "The file you have entered does not exist."},
    {"SelectCharacterSet", "You must select a character set."},
    {"AnotherFileMessageString", "Would you like to import from another file?"},
    {"StopImportingMessageString", "Importing is in progress.  Do you wish to stop?"},
    {"RecordMissingMessageString", "The file no longer holds record"},
};

constexpr const char* kMaskingPermission = "recordAccess.bibliographicMasking.alter";

}  // namespace

TEDIMARCImportForm::TEDIMARCImportForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("EDIMARCImportForm");
    SetCaption("Import MARC Orders/Requests");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    for (const TMessageEntry& message : kEDIMARCImportMessages) new TMessageString(this, message.Name, message.Caption);
    // The reader uses the form's own texts. The lambda holds this, which is valid as long as
    // reader_ is a member of the form.
    reader_ = std::make_unique<TExportFileReader>([this](const char* name) { return Text(name); });

    FileNameEdit = new TEdit(this);
    FileNameEdit->SetName("FileNameEdit");
    FileNameLabel = NewLabel(this, "FileNameLabel", "File Name", FileNameEdit);
    BrowseBtn = NewButton(this, "BrowseBtn", "...");
    CharacterSetComboBox = new TComboBox(this);
    CharacterSetComboBox->SetName("CharacterSetComboBox");
    CharacterSetComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    CharacterSetComboBox->SetSorted(true);
    TSourceCharSetLoader::FillCharacterSetList(CharacterSetComboBox->GetItems());
    CharacterSetLabel = NewLabel(this, "CharacterSetLabel", "Character Set", CharacterSetComboBox);
    VendorComboBox = new TOvelComboBox(this);
    VendorComboBox->SetName("VendorComboBox");
    VendorComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    VendorLabel = NewLabel(this, "VendorLabel", "Vendor:", VendorComboBox);
    WorkflowGroupBox = NewGroup(this, "WorkflowGroupBox", "Workflow");
    MARCOrdersRadio = NewRadio(this, "MARCOrdersRadio", "MARC Orders");
    MARCRequestsRadio = NewRadio(this, "MARCRequestsRadio", "MARC Requests");
    DestinationGroupBox = NewGroup(this, "DestinationGroupBox", "Destination Options");
    SaveToDBRadio = NewRadio(this, "SaveToDBRadio", "Save Records to Database");
    OpenRecordRadio = NewRadio(this, "OpenRecordRadio", "Open Records in MARC Editor");
    MaskCheckBox = new TCheckBox(this);
    MaskCheckBox->SetName("MaskCheckBox");
    MaskCheckBox->SetCaption("Mask Records");
    StatusGroupBox = NewGroup(this, "StatusGroupBox", "Status");
    ImportButton = NewButton(this, "ImportButton", "Import");
    ImportButton->SetDefault(true);
    CancelButton = NewButton(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->Filter = "All Files (*.*) |*.*";

    auto& workflow = WorkflowGroupBox->SetColumnLayout();
    workflow.Add(MARCOrdersRadio);
    workflow.Add(MARCRequestsRadio);
    auto& destination = DestinationGroupBox->SetColumnLayout();
    destination.Add(SaveToDBRadio);
    destination.Add(OpenRecordRadio);
    Counters.Build(this, StatusGroupBox->SetGridLayout());
    auto& column = SetColumnLayout();
    column.Add(FileNameLabel);
    auto& file = column.AddRow();
    file.Add(FileNameEdit, 1);
    file.Add(BrowseBtn);
    auto& lists = column.AddRow();
    auto& charset = lists.AddColumn();
    charset.Add(CharacterSetLabel);
    charset.Add(CharacterSetComboBox);
    auto& vendor = lists.AddColumn();
    vendor.Add(VendorLabel);
    vendor.Add(VendorComboBox);
    auto& groups = column.AddRow();
    groups.Add(WorkflowGroupBox, 1);
    groups.Add(DestinationGroupBox, 1);
    column.Add(MaskCheckBox);
    column.Add(StatusGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(ImportButton);
    buttons.Add(CancelButton);
    // BrowseBtn comes last although it sits beside the file name, so Tab leads from the name
    // straight to the character set.
    SetTabOrder({FileNameEdit, CharacterSetComboBox, VendorComboBox, MARCOrdersRadio, MARCRequestsRadio,
                 SaveToDBRadio, OpenRecordRadio, MaskCheckBox, ImportButton, CancelButton, BrowseBtn});
    SetActiveControl(FileNameEdit);

    SetConnection(connection);
    // Read once for the life of the form. The result governs both the check box and, in
    // SaveRecord, the value that is sent.
    maskPermitted_ = !IsPermissionDenied(kMaskingPermission);
    MaskCheckBox->SetEnabled(maskPermitted_);

    // The handlers are attached last, so nothing done while building the form can call them.
    OnShow = [this](TObject*) { FormShow(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
    BrowseBtn->OnClick = [this](TObject*) { BrowseBtnClick(); };
    ImportButton->OnClick = [this](TObject*) { ImportButtonClick(); };
    CancelButton->OnClick = [this](TObject*) { CancelButtonClick(); };
    MARCOrdersRadio->OnClick = [this](TObject*) { MARCOrdersRadioClick(); };
    MARCRequestsRadio->OnClick = [this](TObject*) { MARCRequestsRadioClick(); };
    SaveToDBRadio->OnClick = [this](TObject*) { SaveToDBRadioClick(); };
    OpenRecordRadio->OnClick = [this](TObject*) { OpenRecordRadioClick(); };
}

// Defined here because reader_ is a unique_ptr, and destroying it needs the complete
// TExportFileReader.
TEDIMARCImportForm::~TEDIMARCImportForm() = default;

void TEDIMARCImportForm::ShowEDIMARCImport(TConnection* connection)
{
    // The owning pointer frees the form once ShowModal returns, so each call starts with a new
    // form and counters.
    TOwnedPtr<TEDIMARCImportForm> form(Create<TEDIMARCImportForm>(&Application(), connection));
    form->ShowModal();
}

std::string TEDIMARCImportForm::Text(const char* message) const { return GetComponentMessage(this, message); }

void TEDIMARCImportForm::FormShow()
{
    LoadVendors();
    MaskCheckBox->SetChecked(TCatalogingRegistryInterface().GetMaskNewRecords());
    MARCOrdersRadio->SetChecked(true);
    SaveToDBRadio->SetChecked(true);
    // Set directly as well, so both numbers match the checked radios whether or not SetChecked
    // calls the click handlers.
    Workflow = 1;
    Destination = 1;
}

void TEDIMARCImportForm::LoadVendors()
{
    TStrings& items = VendorComboBox->GetItems();
    items.Clear();
    // A blank first entry with id 0 lets the user go back to no vendor after choosing one.
    items.AddObject("", IdObject(0));
    if (Connection) {
        try {
            const int32_t institution = Connection->GetCirculationParameters().GetInstitution();
            const IListPtr vendors = TVendorManagerFactory::GetManager(Connection)->GetActiveInstitutionVendors(institution);
            ForEach(vendors->BeginIterator(), vendors->EndIterator(), std::make_shared<TVendorLoader>(items));
        } catch (const EAssertionFailed&) {
            // Assertions pass through; any other failure is shown and leaves the form usable with
            // the vendors loaded so far.
            throw;
        } catch (const std::exception& e) {
            MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
        }
    }
    SortComboItems(*VendorComboBox);
}

// The id is read back from the object stored with the item. No selection gives -1, while the blank
// entry gives 0, so the two are different values for the qualifier.
int TEDIMARCImportForm::GetVendorId() const
{
    const int index = VendorComboBox->GetItemIndex();
    return index < 0 ? -1 : ObjectId(VendorComboBox->GetItems().GetObject(index));
}

void TEDIMARCImportForm::MARCOrdersRadioClick() { Workflow = 1; }

void TEDIMARCImportForm::MARCRequestsRadioClick() { Workflow = 2; }

void TEDIMARCImportForm::SaveToDBRadioClick()
{
    Destination = 1;
    // Never for a user who may not mask.
    MaskCheckBox->SetEnabled(maskPermitted_);
}

void TEDIMARCImportForm::OpenRecordRadioClick()
{
    // Masking is passed on only when a record is inserted, so the box has no effect in this mode.
    Destination = 2;
    MaskCheckBox->SetEnabled(false);
}

void TEDIMARCImportForm::BrowseBtnClick()
{
    if (OpenDialog->Execute()) FileNameEdit->SetText(OpenDialog->FileName);
}

void TEDIMARCImportForm::CancelButtonClick() { Close(); }

void TEDIMARCImportForm::FormCloseQuery(bool& canClose) { canClose = CanStop(); }

// The button's state is the only record of a run. Code that enables it for any reason also stops
// the loop in RunImport.
bool TEDIMARCImportForm::IsRunning() const { return !ImportButton->GetEnabled(); }

// Asks only during a run. On Yes it notes the accepted close and enables the button through
// ResetCounters, which makes the loop stop before its next record.
bool TEDIMARCImportForm::CanStop()
{
    if (!IsRunning()) return true;
    if (MessageDlg(Text("StopImportingMessageString"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return false;
    closeAccepted_ = true;
    ResetCounters();
    return true;
}

void TEDIMARCImportForm::ShowCounters() { Counters.Show(total_, failed_, errors_, successes_); }

// Besides zeroing the counts this ends a run, because it enables the Import button. It must not be
// called just to refresh the display.
void TEDIMARCImportForm::ResetCounters()
{
    total_ = failed_ = errors_ = successes_ = 0;
    ShowCounters();
    ImportButton->SetEnabled(true);
    BringToFront();
}

bool TEDIMARCImportForm::CheckInput()
{
    const std::string file = FileNameEdit->GetText();
    // Only the first problem is reported, in the order file name, file, character set. The error
    // code argument keeps a bad path from throwing.
    const char* problem = nullptr;
    std::error_code error;
    if (file.empty())
        problem = "EnterAFileMessageString";
    else if (!std::filesystem::is_regular_file(file, error))
        problem = "FileDoesNotExistMessageString";
    else if (CharacterSetComboBox->GetItemIndex() < 0)
        problem = "SelectCharacterSet";
    if (!problem) return true;
    MessageDlg(Text(problem), TMsgDlgType::mtInformation, mbOK);
    return false;
}

void TEDIMARCImportForm::ImportButtonClick()
{
    if (!IsRunning()) RunImport();
}

// Walks the file by record index and looks up each position anew. The count is taken once at the
// start, so records added to the file later are not read.
void TEDIMARCImportForm::RunImport()
{
    if (!CheckInput()) return;
    const std::string file = FileNameEdit->GetText();
    // The list is sorted, so a row number says nothing about the character set; the entry number
    // is worked out from the items. CheckInput has already ensured that a row is selected.
    const int code = TSourceCharSetLoader::GetEntryNumber(CharacterSetComboBox->GetItems(), CharacterSetComboBox->GetItemIndex());
    closeAccepted_ = false;
    // From here on IsRunning is true. Every way out below has to enable the button again, or the
    // form would go on treating the run as active.
    ImportButton->SetEnabled(false);
    // One window gathers the server's messages of the whole run.
    messages_ = Create<TMsgDispForm>(&Application());
    messages_->SetFormStyle(TFormStyle::fsNormal);
    const std::int64_t count = reader_->CountRecords(file);
    // The index is advanced inside the body, once the record has been read. The button is checked
    // before each record, which is how a cancel or an error ends the run.
    for (std::int64_t i = 0; IsRunning() && i < count;) {
        try {
            const std::int64_t position = reader_->FindRecordPosition(file, i);
            // The index starts at 0 and the message counts from 1: if the third record is missing,
            // i is 2 and the text names record 3.
            if (position < 0) {
                // The file shrank under the run: nothing more to read.
                MessageDlg(Text("RecordMissingMessageString") + " " + std::to_string(i + 1) + ".",
                           TMsgDlgType::mtError, mbOK);
                ImportButton->SetEnabled(true);
                break;
            }
            TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(file, position);
            // Counts each record read, even one that comes back null or goes to the editor. After
            // ten records opened in the editor the total is 10 and the other three counters are
            // still 0.
            ++total_;
            ShowCounters();
            ++i;
            if (record) {
                if (OpenRecordRadio->GetChecked()) {
                    // Shown as it will be saved, in UTF-8.
                    ConvertCharacterSet(*record, code);
                    if (IEditorManager* editors = GetEditorManager()) editors->EditRecord(std::move(record), nullptr, false);
                } else {
                    ConvertCharacterSet(*record, code);
                    SaveRecord(*record);
                }
            }
            // Lets clicks and repaints through. Cancel is handled inside this call, so the button,
            // the counters and the message window may have changed when it returns.
            Application().ProcessMessages();
        } catch (const EAssertionFailed&) {
            // The button is enabled before the exception leaves, since nothing after the loop will
            // run.
            ImportButton->SetEnabled(true);
            throw;
        } catch (const std::exception& e) {
            MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
            // Ends the run through the button, so one exception stops the whole import. The counts
            // are zeroed before the question about another file appears.
            ResetCounters();
        }
    }
    // The user may have closed the window while messages were pumped, so the pointer is checked
    // before it is used.
    if (IsFormOpen(messages_)) {
        if (messages_->GetMessageCount() > 0) {
            messages_->KeepOnClose();
            messages_->ShowIfNotEmpty();
        } else {
            // A window that gathered nothing is freed unseen, and the pointer is cleared so that
            // GetRunMessages finds no window.
            TComponent::Free(messages_);
            messages_ = nullptr;
        }
    }
    // A close the user allowed during the run takes effect now.
    if (closeAccepted_) {
        ImportButton->SetEnabled(true);
        return;
    }
    AskForAnotherFile();
}

// Gives null once the window has been closed, so callers must ask again for each record and not
// keep the result.
TMsgDispForm* TEDIMARCImportForm::GetRunMessages() const { return IsFormOpen(messages_) ? messages_ : nullptr; }

void TEDIMARCImportForm::ConvertCharacterSet(TMARCRec& record, int code) { reader_->ConvertCharacterSet(record, code); }

// Adds one to exactly one counter on each normal return: failed_ when validation refuses the
// record, errors_ when it is not inserted, successes_ otherwise. Without a connection nothing is
// sent and the record counts as an error.
bool TEDIMARCImportForm::SaveRecord(TMARCRec& record)
{
    // The setting is read for every record, so a change made during a run applies from the next
    // one.
    if (TCatalogingRegistryInterface().GetValidateAtSaveToDatabaseTime() && SaveToDBRadio->GetChecked()) {
        TMARCValidationInterface* validator = TMARCValidationInterface::Instance(Application().GetMainForm());
        if (!validator->ValidateRecord(record)) {
            ++failed_;
            ShowCounters();
            return false;
        }
        validator->Release();
    }
    bool saved = false;
    if (Connection) {
        std::shared_ptr<IMessageReporter> reporter =
            GetRunMessages() ? GetRunMessages()->GetReporter() : std::shared_ptr<IMessageReporter>();
        // What the box shows does not matter for a user who may not mask.
        const bool masked = maskPermitted_ && MaskCheckBox->GetChecked();
        // For example, no vendor chosen, saving to the database, no masking and MARC Requests
        // gives Create(-1, 1, false, 2).
        const TPartialPtr<TXarGenericRecord> qualifier =
            TEDIMARCImportQualifier::Create(GetVendorId(), Destination, masked, Workflow);
        TSimpleRecordManager manager(SearchConnectionOf(*Connection), "DEFAULT", reporter);
        saved = manager.InsertRecord(&record, kUpdateQualifierSyntax, qualifier.get());
    }
    if (saved)
        ++successes_;
    else
        ++errors_;
    ShowCounters();
    return saved;
}

void TEDIMARCImportForm::AskForAnotherFile()
{
    if (MessageDlg(Text("AnotherFileMessageString"), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
        ResetCounters();
        return;
    }
    // Must come before Close: the close query asks CanStop, which would otherwise take the
    // finished run for an active one and ask whether to stop it.
    ImportButton->SetEnabled(true);
    Close();
}

}  // namespace halvex
