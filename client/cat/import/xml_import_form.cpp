/*
 * Imports the records of an XML file into the connection's default database, one request per
 * record. RunImport checks the input, opens the error log and hands over to TXMLRecordImportUtils,
 * which walks the file and sends each record; the answers come back to the form, where
 * HandleServerMessage sorts them into lists for the final report. The running counts live in the
 * cataloging registry, and the number of the record under way is read back from there when its
 * answer arrives. Window events are handled between records, so running_ guards against a second
 * run and Cancelled asks the current one to stop.
 */
#include "client/cat/import/xml_import_form.h"

#include <filesystem>

#include "client/cat/import/import_diagnostics.h"
#include "client/cat/import/import_error_log.h"
#include "client/cat/import/xml_record_file.h"
#include "client/cat/load_options.h"
#include "client/cat/record_updates.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/xar_message.h"
#include "client/shell/connection_configuration.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// Text looks these up by name. The last one ends in a colon and a space because the parser's own
// error is appended to it.
const TMessageEntry kXMLImportMessages[] = {
    {"SelectRecordElement", "Please select a record element name."},
    {"FileDNE", "The specified file does not exist."},
    {"ImportComplete", "Import is complete. Please check log files for details."},
    {"FileNotWellFormed", "The file is not well-formed XML: "},
};

constexpr const char* kXMLOperation = "Cataloging system XML operation";
// Sent with every record, MODS ones too: SendRecord is not told which entry was chosen.
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";
constexpr char kOptionDelimiter = '\x1f';

// The folder of a path with its separator ("/data/x.xml" -> "/data/").
std::string FolderOf(const std::string& path)
{
    // A bare name such as "x.xml" has no separator and gives an empty folder.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

void ShowError(const std::exception& e) { MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK); }

}  // namespace

TXMLImportForm::TXMLImportForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("XMLImportForm");
    SetCaption("XML Record Import");
    SetPosition(TPosition::poDefaultPosOnly);
    // Each message becomes a component owned by the form, which is why the pointer is not kept and
    // why Text can find it through the form.
    for (const TMessageEntry& message : kXMLImportMessages) new TMessageString(this, message.Name, message.Caption);

    FileNameEdit = new TEdit(this);
    FileNameEdit->SetName("FileNameEdit");
    FileNameLabel = new TLabel(this);
    FileNameLabel->SetName("FileNameLabel");
    FileNameLabel->SetCaption("File Name");
    FileNameLabel->SetFocusControl(FileNameEdit);
    BrowseBtn = new TButton(this);
    BrowseBtn->SetName("BrowseBtn");
    BrowseBtn->SetCaption("...");
    RecordElementComboBox = new TComboBox(this);
    RecordElementComboBox->SetName("RecordElementComboBox");
    RecordElementComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // Sorting decides the positions, so the code finds and stores an entry by its text and never
    // by a fixed index.
    RecordElementComboBox->SetSorted(true);
    RecordElementComboBox->GetItems().Add("MARCXML");
    RecordElementComboBox->GetItems().Add("MODS");
    RecordElementLabel = new TLabel(this);
    RecordElementLabel->SetName("RecordElementLabel");
    RecordElementLabel->SetCaption("Record Element Name");
    RecordElementLabel->SetFocusControl(RecordElementComboBox);
    RecordCountCaptionLabel = new TLabel(this);
    RecordCountCaptionLabel->SetName("RecordCountCaptionLabel");
    RecordCountCaptionLabel->SetCaption("Record Count: ");
    RecordCountLabel = new TLabel(this);
    RecordCountLabel->SetName("RecordCountLabel");
    RecordCountLabel->SetCaption("0");
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->Title = "Select an XML file to import";
    OpenDialog->Filter = "(*.xml)|*.xml";

    auto& column = SetColumnLayout();
    column.Add(FileNameLabel);
    auto& file = column.AddRow();
    file.Add(FileNameEdit, 1);
    file.Add(BrowseBtn);
    column.Add(RecordElementLabel);
    auto& element = column.AddRow();
    element.Add(RecordElementComboBox);
    element.AddStretch();
    auto& count = column.AddRow();
    count.Add(RecordCountCaptionLabel);
    count.Add(RecordCountLabel);
    count.AddStretch();
    column.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetMinSize(358, 180);
    // From the file name the keys go to the element list, then the buttons.
    SetTabOrder({FileNameEdit, RecordElementComboBox, OKButton, CancelButton, BrowseBtn});
    SetActiveControl(FileNameEdit);

    OnShow = [this](TObject*) { FormShow(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
    // The form frees itself on closing, so whoever made it must not free it again or use it
    // afterwards.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton->OnClick = [this](TObject*) { CancelButtonClick(); };
    BrowseBtn->OnClick = [this](TObject*) { BrowseBtnClick(); };
    RecordElementComboBox->OnChange = [this](TObject*) { RecordElementComboBoxChange(); };
}

// Defined here because destroying errorLog_ needs the complete TImportErrorLog, which this file
// includes.
TXMLImportForm::~TXMLImportForm() = default;

std::string TXMLImportForm::Text(const char* message) const { return GetComponentMessage(this, message); }

void TXMLImportForm::FormShow()
{
    const TCatalogingRegistryInterface settings;
    // Only the folder is filled in, "/data/" for a stored "/data/x.xml". Pressing OK without
    // adding a name is refused, since a folder is not a regular file.
    FileNameEdit->SetText(FolderOf(settings.GetXMLImportFile()));
    // A stored name that is not in the list leaves no entry chosen, and RunImport then asks for
    // one.
    RecordElementComboBox->SetItemIndex(RecordElementComboBox->GetItems().IndexOf(settings.GetXMLImportRecordElement()));
}

void TXMLImportForm::FormCloseQuery(bool& canClose)
{
    // With no run under way canClose keeps the value it came with.
    if (!running_) return;
    // The run ends first: its report is written, then the window closes.
    Cancelled = true;
    closeAfterRun_ = true;
    canClose = false;
}

void TXMLImportForm::BrowseBtnClick()
{
    OpenDialog->InitialDir = FolderOf(TCatalogingRegistryInterface().GetXMLImportFile());
    if (!OpenDialog->Execute()) return;
    FileNameEdit->SetText(OpenDialog->FileName);
    // Kept as soon as it is chosen, even if no import follows, so the next Browse starts in the
    // same folder.
    TCatalogingRegistryInterface().SetXMLImportFile(OpenDialog->FileName);
}

void TXMLImportForm::RecordElementComboBoxChange()
{
    TCatalogingRegistryInterface().SetXMLImportRecordElement(RecordElementComboBox->GetText());
}

void TXMLImportForm::SetRecordCount(const std::string& text) { RecordCountLabel->SetCaption(text); }

void TXMLImportForm::OKButtonClick()
{
    // The button can be clicked during a run, because events are processed between records;
    // without this test a second run would start inside the first.
    if (!running_) RunImport();
}

void TXMLImportForm::CancelButtonClick()
{
    // During a run the button only asks it to stop and the window stays. Once the run is over, the
    // same button closes the window.
    if (running_)
        Cancelled = true;
    else
        Close();
}

void TXMLImportForm::RunImport()
{
    const std::string fileName = FileNameEdit->GetText();
    // The overload taking an error code does not throw: a path that cannot be examined counts as
    // no file and gets the same message.
    std::error_code error;
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error)) {
        MessageDlg(Text("FileDNE"), TMsgDlgType::mtError, mbOK);
        return;
    }
    TBusyCursor busy;
    TImportDiagnostics::Clear();
    SetRecordCount("0");
    if (RecordElementComboBox->GetItemIndex() < 0) {
        MessageDlg(Text("SelectRecordElement"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The report and the log are named after the file imported, typed or chosen.
    TCatalogingRegistryInterface().SetXMLImportFile(fileName);
    // Must be cleared here, because every run leaves it true at its end and the walk over the file
    // would stop at the first record.
    Cancelled = false;
    running_ = true;
    errorLog_ = std::make_unique<TImportErrorLog>(true);
    try {
        TXMLRecordImportUtils::ImportFile(*this, fileName, RecordElementComboBox->GetText());
        Cancelled = true;
        // Without a connection the record format is not asked for and the report is written as for
        // any other database.
        const bool issnRegister =
            Connection && TMARCFlag(MakeMARCFlagConnection(Connection)).GetRecordFormat() == kMARCFlagFormatMARC21ISSN;
        // A cancelled run gets here too, so its report covers the records answered up to then. An
        // exception from the import skips the report.
        TImportStatistics::WriteReport(issnRegister, successes_, true, duplicates_, errorStates_);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(e);
    }
    Cancelled = true;
    running_ = false;
    // The log is closed before the message below sends the user to the log files. With errorLog_
    // empty, HandleServerMessage logs nothing more there.
    errorLog_->CloseLog();
    errorLog_.reset();
    // The file just imported stays named, so the next run or a look at its
    // report starts from it rather than from its folder.
    FileNameEdit->SetText(fileName);
    MessageDlg(Text("ImportComplete"), TMsgDlgType::mtInformation, mbOK);
    // Emptied only after the report has used them, so that another run in the same window starts
    // with none of these entries.
    successes_.clear();
    errorStates_.clear();
    duplicates_.clear();
    // Comes last because closing frees the form. running_ is already false, so FormCloseQuery lets
    // it through.
    if (closeAfterRun_) Close();
}

void TXMLImportForm::HandleServerMessage(TXarPDU& pdu)
{
    try {
        const TExtendedServicesValidator validator(&pdu);
        std::string key;
        const int result = GetUpdateResultKey(validator, key);
        TCatalogingRegistryInterface settings;
        // ImportRecords raises this count before it sends, so during the third record's answer it
        // is 3 and the messages are filed under that number.
        const int number = settings.GetXMLImportRecordCount();
        const bool hasMessages = !validator.GetMessages().empty();
        bool errorState = false;
        if (hasMessages) {
            TImportDiagnostics::AppendResponse(validator, nullptr, number);
            try {
                // The log has its own handler: if writing fails, the error is shown and the answer
                // is still sorted and counted below.
                if (errorLog_) errorLog_->LogResponse(validator, nullptr, number);
            } catch (const EAssertionFailed&) {
                throw;
            } catch (const std::exception& e) {
                ShowError(e);
            }
            // An answer with this diagnostic stays off the list of successes even when its result
            // is 0. The two diagnostics are tested separately, so one answer can go on both lists.
            if (validator.HasDiagnostic(5711)) {
                const std::string id = validator.GetRecordId();
                errorStates_.push_back(TImportDiagnostics::FormatNotices(validator, number, &id, true));
                errorState = true;
            }
            if (validator.HasDiagnostic(5710))
                duplicates_.push_back(TImportDiagnostics::FormatNotices(validator, number, nullptr, false));
        }
        // Only what the server saved or validated counts as imported.
        if (!errorState && result == 0) successes_.push_back(validator.GetRecordId());
        if (result != 0) {
            Application().BringToFront();
            settings.SetXMLImportDatabaseErrorsCount(settings.GetXMLImportDatabaseErrorsCount() + 1);
            // With the connection gone the remaining records could not be sent, so the walk ends
            // after this one.
            if (!Connection) Cancelled = true;
        } else {
            // The success count is the sum of the two counts below it: of 10 records with result
            // 0, 3 with messages give 10, 3 and 7.
            settings.SetXMLImportSuccessCount(settings.GetXMLImportSuccessCount() + 1);
            if (hasMessages)
                settings.SetXMLImportSuccessWarningCount(settings.GetXMLImportSuccessWarningCount() + 1);
            else
                settings.SetXMLImportSaveWithoutDiagnosticsCount(settings.GetXMLImportSaveWithoutDiagnosticsCount() + 1);
        }
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// ---------------------------------------------------------------------------
// TXMLRecordImportUtils

std::string TXMLRecordImportUtils::ElementNameOf(const std::string& entry)
{
    // The list shows the format's name, while the file is searched for the element holding one
    // record. Any other text is taken as the element name itself.
    if (entry == "MARCXML") return "record";
    if (entry == "MODS") return "mods";
    return entry;
}

void TXMLRecordImportUtils::ImportFile(TXMLImportForm& form, const std::string& fileName, const std::string& entry)
{
    ImportRecords(form, fileName, ElementNameOf(entry));
}

void TXMLRecordImportUtils::ImportRecords(TXMLImportForm& form, const std::string& fileName,
                                          const std::string& elementName)
{
    TCatalogingRegistryInterface settings;
    // The counts are cleared before the file is loaded, so a file that cannot be parsed leaves
    // zeros and not the figures of the previous import.
    settings.SetXMLImportRecordCount(0);
    settings.SetXMLImportFailedValidationCount(0);
    settings.SetXMLImportDatabaseErrorsCount(0);
    settings.SetXMLImportSuccessCount(0);
    settings.SetXMLImportSuccessWarningCount(0);
    settings.SetXMLImportSaveWithoutDiagnosticsCount(0);
    settings.SetXMLImportDateTime(TStringWizard::FormatDateTimeUTF8("ddddd tt", Now()));
    TXMLRecordFile file;
    // Loading comes before the first request, so a file that fails here sends nothing.
    if (!file.Load(fileName)) {
        MessageDlg(form.Text("FileNotWellFormed") + file.GetError(), TMsgDlgType::mtError, mbOK);
        return;
    }
    file.ForEachRecord(elementName, [&](const std::string& document) {
        // Cancel and the window's other events are heard between records.
        Application().ProcessMessages();
        // Tested right after the events, where a click on Cancel may just have set it: the record
        // in hand is then neither counted nor sent.
        if (form.Cancelled) return false;
        const int number = settings.GetXMLImportRecordCount() + 1;
        settings.SetXMLImportRecordCount(number);
        form.SetRecordCount(std::to_string(number));
        SendRecord(form, document);
        // Looks again, because the answer to this record can also have ended the run.
        return !form.Cancelled;
    });
}

void TXMLRecordImportUtils::SendRecord(TXMLImportForm& form, const std::string& document)
{
    TConnection* connection = form.GetConnection();
    if (!connection) return;
    TBusyCursor busy;
    try {
        TXarESUpdateRequest request(connection, connection->GetDefaultDatabase());
        request.SetString(2, connection->GetUserID());
        request.SetString(3, kXMLOperation);
        request.SetInteger(2, 1);
        request.SetAction(TXarESUpdateRequest::uaInsert);
        // The whole record goes as text under the id for new records, matching the insert action
        // above.
        request.AddSuppliedText(kNewRecordId, kMARC21Syntax, document);
        TLoadOptionsBuilder options;
        // Both option strings are built with the same delimiter and have to stay that way if it
        // changes.
        request.SetLoadOptions(true, options.BuildCommonLoadOptions(kOptionDelimiter, kRecordKindBib, false),
                               options.BuildBibLoadOptions(kOptionDelimiter, false));
        // The answer comes before the next record goes.
        connection->SendAsync(request, [&form](TObject* from, std::unique_ptr<TXarMessage> response) {
            if (response) form.DispatchAPIMessage(from, *response);
        });
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        // The error is shown and not thrown on, so the walk goes on to the next record.
        ShowError(e);
    }
}

}  // namespace halvex
