#include "client/cat/import/oclc_import_form.h"

#include "client/cat/cataloging_commands.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/import/export_file_reader.h"
#include "client/cat/import/import_controls.h"
#include "client/cat/import/import_diagnostics.h"
#include "client/cat/import/import_error_log.h"
#include "client/cat/import/oclc_import_configuration_form.h"
#include "client/cat/record_updates.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/xar_message.h"
#include "client/shell/connection_configuration.h"
#include "client/shell/msg_disp_form.h"
#include "platform/registry/registry.h"
#include "platform/ui/busy_indicator.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/show_without_activating.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/charset_table.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;
using namespace import_controls;

namespace {

const TMessageEntry kOCLCImportMessages[] = {
    {"ConfirmResetImport",
     "Resetting the import process will cause it to start at the beginning of the export file.  This is desirable "
     "if the export file has been cleared or deleted.  If the export file contains records that have already been "
     "imported, resetting the import process will cause these records to be imported again.  Do you really wish to "
     "reset?"},
    {"FirstStopImport", "You must stop the import before closing."},
    {"ImportFailure", "Failure in the import process: The connection to the database may have gone down."},
    {"NoOpenConnection",
     "The import configuration is set to save records to the database, but no database connection is open.  You "
     "must either open a connection or configure the import to open records in a MARC Editor."},
    {"Stop", "Stop"},
    {"FileMissingMessageString", "Could not find"},
    {"OpenRecordsInMultipleEditorsWarning",
     "Opening a large number of records into multiple editors is not recommended. Are you sure you want to "
     "continue?"},
    {"CannotImportPatronRecords",
     "Sorry, patron records cannot be imported in the Halvex Client. The database supports a different patron "
     "format."},
    {"ConverterFailedMessageString", "The record converter failed for this record with the exit status"},
    {"ConverterTimedOutMessageString", "The record converter did not finish this record in time and was stopped."},
    {"ConverterNoOutputMessageString", "The record converter wrote no record for this record."},
    {"DamagedRecordMessageString", "The record is damaged:"},
};

constexpr const char* kBibOperation = "Cataloging system bib operation";
constexpr int kStartHelpContext = 737;
constexpr int kStopHelpContext = 740;
constexpr unsigned kWatchInterval = 1000;

TOCLCImportForm* gInstance = nullptr;

void ShowRunError(const std::exception& e) { MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK); }

// The file's name without its folder.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TOCLCImportForm::TOCLCImportForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("OCLCImportForm");
    SetCaption("Import Records");
    for (const TMessageEntry& message : kOCLCImportMessages) new TMessageString(this, message.Name, message.Caption);
    reader_ = std::make_unique<TExportFileReader>([this](const char* name) { return Text(name); });

    StatusGroupBox = NewGroup(this, "StatusGroupBox", "Status");
    WatchIndicator = new TBusyIndicator(this);
    WatchIndicator->SetName("WatchIndicator");
    ResetBtn = NewButton(this, "ResetBtn", "Reset");
    ConfigureBtn = NewButton(this, "ConfigureBtn", "Configure");
    StartBtn = NewButton(this, "StartBtn", "Start");
    StartBtn->SetHelpContext(kStartHelpContext);
    CloseBtn = NewButton(this, "CloseBtn", "Close");
    WatchTimer = new TTimer(this);
    WatchTimer->SetName("WatchTimer");
    WatchTimer->SetEnabled(false);
    WatchTimer->SetInterval(kWatchInterval);

    auto& status = StatusGroupBox->SetColumnLayout();
    status.Add(WatchIndicator);
    Counters.Build(this, status.AddGrid());
    auto& reset = status.AddRow();
    reset.AddStretch();
    reset.Add(ResetBtn);
    auto& column = SetColumnLayout();
    column.Add(StatusGroupBox, 1);
    auto& buttons = column.AddRow();
    buttons.Add(ConfigureBtn);
    buttons.AddStretch();
    buttons.Add(StartBtn);
    buttons.Add(CloseBtn);
    SetMinSize(296, 220);
    SetTabOrder({StartBtn, CloseBtn, ConfigureBtn, ResetBtn});
    SetActiveControl(StartBtn);
    ShowCounters();
    // Low on the left, out of the way of the service's client.
    SetPosition(TPosition::poDesigned);
    MoveTo(5, Screen().GetHeight() - 30 - GetShowSize().cy);

    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    StartBtn->OnClick = [this](TObject*) { StartBtnClick(); };
    ConfigureBtn->OnClick = [this](TObject*) { ConfigureBtnClick(); };
    ResetBtn->OnClick = [this](TObject*) { ResetBtnClick(); };
    CloseBtn->OnClick = [this](TObject*) { CloseBtnClick(); };
    WatchTimer->OnTimer = [this](TObject*) { WatchExportFile(); };
}

TOCLCImportForm::~TOCLCImportForm()
{
    if (gInstance == this) gInstance = nullptr;
}

TOCLCImportForm* TOCLCImportForm::ShowOCLCImport()
{
    const bool first = !gInstance;
    if (first) {
        TComponent* owner = Application().GetMainForm();
        gInstance = Create<TOCLCImportForm>(owner ? owner : &Application());
    }
    gInstance->Show();
    // Placed once shown, when its height is final.
    if (first) gInstance->MoveTo(5, Screen().GetHeight() - 30 - gInstance->GetHeight());
    gInstance->BringToFront();
    return gInstance;
}

TOCLCImportForm* TOCLCImportForm::GetInstance() { return gInstance; }

std::string TOCLCImportForm::Text(const char* message) const { return GetComponentMessage(this, message); }

TCatalogingRegistryInterface& TOCLCImportForm::Settings()
{
    if (!settings_) settings_ = std::make_unique<TCatalogingRegistryInterface>();
    return *settings_;
}

void TOCLCImportForm::StoreCounts(int recordCount)
{
    // One commit for all of a record's counts: each commit waits for the
    // disk, and a record's counts written one by one took most of its time.
    TCatalogingRegistryInterface& settings = Settings();
    TRegistryTransaction transaction(settings.GetRegistry());
    if (recordCount >= 0) settings.SetOCLCImportRecordCount(recordCount);
    const auto add = [](int& delta, auto get, auto set) {
        if (delta != 0) set(get() + delta);
        delta = 0;
    };
    add(unsaved_.Failed, [&] { return settings.GetOCLCImportFailedValidationCount(); },
        [&](int v) { settings.SetOCLCImportFailedValidationCount(v); });
    add(unsaved_.Errors, [&] { return settings.GetOCLCImportDatabaseErrorsCount(); },
        [&](int v) { settings.SetOCLCImportDatabaseErrorsCount(v); });
    add(unsaved_.Successes, [&] { return settings.GetOCLCImportSuccessCount(); },
        [&](int v) { settings.SetOCLCImportSuccessCount(v); });
    add(unsaved_.Warnings, [&] { return settings.GetOCLCImportSuccessWarningCount(); },
        [&](int v) { settings.SetOCLCImportSuccessWarningCount(v); });
    add(unsaved_.WithoutDiagnostics, [&] { return settings.GetImportSaveWithoutDiagnosticsCount(); },
        [&](int v) { settings.SetImportSaveWithoutDiagnosticsCount(v); });
    add(unsaved_.Suppressed, [&] { return settings.GetISSNImportDBErrorsSuppressed(); },
        [&](int v) { settings.SetISSNImportDBErrorsSuppressed(v); });
    transaction.Commit();
    ShowCounters();
}

void TOCLCImportForm::ShowCounters()
{
    const TCatalogingRegistryInterface& settings = Settings();
    Counters.Show(settings.GetOCLCImportRecordCount(), settings.GetOCLCImportFailedValidationCount(),
                  settings.GetOCLCImportDatabaseErrorsCount(), settings.GetOCLCImportSuccessCount());
}

void TOCLCImportForm::FormCloseQuery(bool& canClose)
{
    if (Stopped) return;
    MessageDlg(Text("FirstStopImport"), TMsgDlgType::mtInformation, mbOK);
    canClose = false;
}

void TOCLCImportForm::CloseBtnClick() { Close(); }

void TOCLCImportForm::StartBtnClick()
{
    if (!Stopped) {
        StopBtnClick();
        return;
    }
    // Started again before the stopped look has come back: the stopped run
    // ends here.
    if (finishPending_) FinishRun();
    const TCatalogingRegistryInterface settings;
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* current = handler ? handler->GetCurrentConnection() : nullptr;
    if (settings.GetOCLCImportSaveRecordsToDatabase() && !current) {
        MessageDlg(Text("NoOpenConnection"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (settings.GetOCLCImportOpenRecordsInMARCEditor() && settings.GetMultipleEditors() &&
        MessageDlg(Text("OpenRecordsInMultipleEditorsWarning"), TMsgDlgType::mtWarning, mbYesNo) != mrYes)
        return;
    Stopped = false;
    ++run_;
    StartBtn->SetCaption(Text("Stop"));
    StartBtn->SetHelpContext(kStopHelpContext);
    ConfigureBtn->SetEnabled(false);
    ResetBtn->SetEnabled(false);
    SetConnection(current);
    StartImport();
}

void TOCLCImportForm::StartImport()
{
    TCatalogingRegistryInterface settings;
    RecordNumber = settings.GetOCLCImportRecordCount();
    if (RecordNumber == 0) settings.SetImportDateTime(TStringWizard::FormatDateTimeUTF8("yyyy/mm/dd hh:nn", Now()));
    errorLog_ = std::make_unique<TImportErrorLog>(false);
    WatchIndicator->SetActive(true);
    WatchTimer->SetEnabled(true);
    WatchExportFile();
}

void TOCLCImportForm::StopBtnClick()
{
    Stopped = true;
    WatchTimer->SetEnabled(false);
    WatchIndicator->SetActive(false);
    const std::string designed = GetText("", "StartBtn", "Caption");
    StartBtn->SetCaption(designed.empty() ? "Start" : designed);
    StartBtn->SetHelpContext(kStartHelpContext);
    ConfigureBtn->SetEnabled(true);
    ResetBtn->SetEnabled(true);
    // Stopped in the middle of a look: the record in hand is counted first,
    // so that the report gives the counts the window shows.
    if (looking_) {
        finishPending_ = true;
        return;
    }
    FinishRun();
}

void TOCLCImportForm::FinishRun()
{
    finishPending_ = false;
    StoreCounts(-1);
    // The validator's window goes with the run unless it shows a refusal.
    if (TMARCValidationInterface* validator = TMARCValidationInterface::GetInstance()) {
        validator->DropAhead();
        if (!validator->GetVisible()) validator->Release();
    }
    try {
        TImportStatistics::WriteReport(IsISSNRegister(), successes_, false, duplicates_, errorStates_);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowRunError(e);
    }
    if (errorLog_) errorLog_->CloseLog();
    errorLog_.reset();
    reader_->EndRun();
}

bool TOCLCImportForm::IsISSNRegister() const
{
    // The records went on the run's connection: its format decides.
    return Connection && TMARCFlag(MakeMARCFlagConnection(Connection)).GetRecordFormat() == kMARCFlagFormatMARC21ISSN;
}

void TOCLCImportForm::WatchExportFile()
{
    if (Stopped || looking_) return;
    looking_ = true;
    const int run = run_;
    try {
        TCatalogingRegistryInterface settings;
        const std::string path = settings.GetOCLCImportExportFile();
        const std::int64_t size = TExportFileReader::GetFileSize(path);
        if (settings.GetOCLCImportSourceFileSize() < size) {
            const std::int64_t count = reader_->CountRecords(path);
            // Each record handled is counted as it is (ImportRecords).
            if (settings.GetOCLCImportRecordCount() < count)
                ImportRecords(path, settings.GetOCLCImportRecordCount(), static_cast<int>(count));
            if (!Stopped && run == run_) {
                if (settings.GetOCLCImportRecordCount() == count) {
                    settings.SetOCLCImportSourceFileSize(static_cast<std::int32_t>(size));
                } else {
                    MessageDlg(Text("ImportFailure"), TMsgDlgType::mtError, mbOK);
                    StopBtnClick();
                }
            }
        }
    } catch (const EAssertionFailed&) {
        looking_ = false;
        throw;
    } catch (const std::exception& e) {
        ShowRunError(e);
        if (!Stopped) StopBtnClick();
    }
    looking_ = false;
    if (finishPending_) FinishRun();
}

int TOCLCImportForm::CharacterSetCode()
{
    const std::string charset = Settings().GetOCLCImportCharacterSetByIndex();
    if (!charset.empty() && TStringWizard::IsNumeric(charset)) return std::stoi(charset);
    return TCharSetConverter::GetCharacterSetNumber(charset);
}

int TOCLCImportForm::ImportRecords(const std::string& path, int first, int end)
{
    const int run = run_;
    int index = first;
    std::int64_t position = reader_->FindRecordPosition(path, index);
    int handled = 0;
    TCatalogingRegistryInterface settings;
    const std::string fileName = BaseName(path);
    const bool issnRegister = IsISSNRegister();
    // The stored count is the read position: it follows each record handled,
    // so a Stop at any moment reports what the window shows.
    const auto counted = [&] {
        ++handled;
        StoreCounts(first + handled);
    };
    while (position != -1 && !Stopped && run == run_) {
        TExportRecord read = reader_->ReadRecord(path, position, settings.GetImportRecordFormat());
        if (read.Outcome == TReadOutcome::roStopped) {
            if (!read.Reason.empty()) MessageDlg(read.Reason, TMsgDlgType::mtError, mbOK);
            StopBtnClick();
            PendingRecord.reset();
            return handled;
        }
        ++RecordNumber;
        if (read.Outcome == TReadOutcome::roSkipped) {
            // Passed over for good: the next look starts after it.
            ReportSkippedRecord(read.Reason);
            counted();
        } else {
            TPartialPtr<TMARCRec> record = std::move(read.Record);
            PrepareRecord(*record, issnRegister);
            if (settings.GetOCLCImportOpenRecordsInMARCEditor()) {
                if (Connection) record->SetOwner(Connection);
                if (IEditorManager* editors = GetEditorManager()) {
                    const TShowWithoutActivating behind;
                    editors->EditRecord(std::move(record), Connection, true);
                }
                Application().BringToFront();
                ++unsaved_.Successes;
                counted();
                Application().ProcessMessages();
            } else if (Connection) {
                // While the record is out at the server the next one's
                // validator runs; its findings count when its turn comes.
                ValidateAndSend(std::move(record), fileName, index,
                                [&] { ValidateAhead(path, index + 1, end, issnRegister); });
                WaitWhilePending();
                if ((Stopped || run != run_) && PendingRecord) PendingRecord.reset();
                counted();
            }
        }
        // Stop and the window's other events are heard between records.
        Application().ProcessMessages();
        ++index;
        position = index < end ? reader_->FindRecordPosition(path, index) : -1;
    }
    return handled;
}

void TOCLCImportForm::PrepareRecord(TMARCRec& record, bool issnRegister)
{
    reader_->ConvertCharacterSet(record, CharacterSetCode());
    EnsureHalvexTag(record);
    if (issnRegister)
        if (THalvexTag* tag = FindHalvexTag(record)) tag->SetMarkerText(" i");
}

void TOCLCImportForm::ValidateAhead(const std::string& path, int next, int end, bool issnRegister)
{
    TCatalogingRegistryInterface& settings = Settings();
    // Only records read straight from the file: one read through the
    // record converter would be converted twice.
    if (next >= end || settings.GetImportRecordFormat() != kImportFormatMARC21 ||
        settings.GetOCLCImportOpenRecordsInMARCEditor() || !settings.GetValidateAtSaveToDatabaseTime())
        return;
    TMARCValidationInterface* validator = TMARCValidationInterface::GetInstance();
    if (!validator) return;
    const std::int64_t position = reader_->FindRecordPosition(path, next);
    if (position == -1) return;
    TExportRecord read = reader_->ReadRecord(path, position, kImportFormatMARC21);
    if (read.Outcome != TReadOutcome::roRead || !read.Record) return;
    PrepareRecord(*read.Record, issnRegister);
    validator->ValidateAhead(*read.Record);
}

void TOCLCImportForm::ReportSkippedRecord(const std::string& reason)
{
    const TShowWithoutActivating behind;
    TMsgDispForm& messages = RunMessages();
    messages.AddMessage("Record Number: " + std::to_string(RecordNumber) + ": " + reason);
    messages.KeepOnClose();
    messages.ShowIfNotEmpty();
    try {
        if (errorLog_) errorLog_->LogRecordProblem(reason, nullptr, RecordNumber);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowRunError(e);
    }
}

void TOCLCImportForm::ValidateAndSend(TPartialPtr<TMARCRec> record, const std::string& fileName, int index,
                                      const std::function<void()>& beforeSend)
{
    TCatalogingRegistryInterface& settings = Settings();
    bool ok = true;
    // The validator's window and the editors come up behind the window the
    // user is typing in, and are not tiled in front of it: the run opens
    // them between the user's keys.
    if (settings.GetValidateAtSaveToDatabaseTime()) {
        const TShowWithoutActivating behind;
        // The validator's window serves the whole run: made anew for each
        // record it cost as much as the validation.
        TMARCValidationInterface* validator = TMARCValidationInterface::Instance(Application().GetMainForm());
        ok = validator->ValidateRecord(*record);
    }
    if (!ok) {
        if (IEditorManager* editors = GetEditorManager()) {
            const TShowWithoutActivating behind;
            editors->EditRecord(std::move(record), nullptr, false);
        }
        ++unsaved_.Failed;
        return;
    }
    if (!Connection) {
        MessageDlg(CatSysMessage("CannotSendRecord", "The record cannot be sent to the database \r\n"
                                                     "because the connection to the database is down."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    record->SetOwner(Connection);
    record->RemoveEmptyFields();
    SetLoadOptions(*record, false, -1);
    beforeSend();
    SendRecord(std::move(record), fileName, index);
}

bool TOCLCImportForm::IsValidateOnly(const TMARCRec& record)
{
    return record.GetRecordKind() == kRecordKindBib && Settings().GetImportValidateWithDatabaseOnly();
}

void TOCLCImportForm::WaitWhilePending()
{
    while (PendingRecord && !Stopped) Application().ProcessMessages();
}

void TOCLCImportForm::SendRecord(TPartialPtr<TMARCRec> record, const std::string& fileName, int index)
{
    WaitWhilePending();
    TConnection* connection = GetObjectConnection(record.get());
    if (!connection) return;
    const TCatalogingRegistryInterface& settings = Settings();
    PendingRecord = std::move(record);
    TMARCRec* pending = PendingRecord.get();
    try {
        TXarESUpdateRequest request(connection, connection->GetDefaultDatabase());
        request.SetString(2, "");
        request.SetString(3, kBibOperation);
        request.SetInteger(2, 1);
        request.SetAction(TXarESUpdateRequest::uaInsert);
        request.AddSuppliedRecord(kNewRecordId, pending);
        const bool validateOnly = IsValidateOnly(*pending);
        if (validateOnly) {
            request.SetAction(TXarESUpdateRequest::uaSpecialUpdate);
            request.SetSpecialUpdateQualifier(pending);
        }
        if (settings.GetAddImportFilenameToRecord() && !validateOnly) request.SetImportQualifier(fileName, index, pending);
        if (settings.GetMaskImportedRecords())
            request.SetMasking(true, pending->GetRecordKind(),
                               [connection](const std::string& key) { return connection->PermissionDenied(key); });
        // The answer comes to HandleServerMessage.
        connection->SendAsync(request, [this](TObject* from, std::unique_ptr<TXarMessage> response) {
            if (response) DispatchAPIMessage(from, *response);
        });
        // The exchange is over and the record still pending: the transport
        // failed (the connection showed why) and no answer follows, so the
        // run goes on rather than waiting for ever.
        if (connection->GetSessionState() != ssBusy) DropPendingRecord(pending);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowRunError(e);
        // No answer will come: the run goes on with the next record.
        DropPendingRecord(pending);
    }
}

void TOCLCImportForm::DropPendingRecord(const TMARCRec* pending)
{
    if (!PendingRecord || PendingRecord.get() != pending) return;
    PendingRecord.reset();
    ++unsaved_.Errors;
    StoreCounts(-1);
}

TMsgDispForm* TOCLCImportForm::GetRunMessages() const { return IsFormOpen(messages_) ? messages_ : nullptr; }

// The run's own window serves all of the run, hidden or shown: another
// message window found first (one kept hidden elsewhere, or one the user
// has open) is not the run's, and one window for each server error grew
// to thousands.
TMsgDispForm& TOCLCImportForm::RunMessages()
{
    if (!GetRunMessages() || messages_->IsReleased()) {
        messages_ = Create<TMsgDispForm>(&Application());
        messages_->SetFormStyle(TFormStyle::fsNormal);
    }
    return *messages_;
}

void TOCLCImportForm::HandleServerMessage(TXarPDU& pdu)
{
    if (Stopped) return;
    if (!PendingRecord) return;
    const TShowWithoutActivating behind;
    try {
        const TMARCRec* record = PendingRecord.get();
        const TExtendedServicesValidator validator(&pdu);
        std::string key;
        const int result = GetUpdateResultKey(validator, key);
        const bool hasMessages = !validator.GetMessages().empty();
        bool errorState = false;
        if (hasMessages) {
            TImportDiagnostics::AppendResponse(validator, record, RecordNumber);
            try {
                if (errorLog_) errorLog_->LogResponse(validator, record, RecordNumber);
            } catch (const EAssertionFailed&) {
                throw;
            } catch (const std::exception& e) {
                ShowRunError(e);
            }
            if (validator.HasDiagnostic(5711)) {
                const std::string id = validator.GetRecordId();
                errorStates_.push_back(TImportDiagnostics::FormatNotices(validator, RecordNumber, &id, true));
                errorState = true;
            }
            if (validator.HasDiagnostic(5710))
                duplicates_.push_back(TImportDiagnostics::FormatNotices(validator, RecordNumber, nullptr, false));
        }
        // Only a stored record is a success, not one the server refused.
        if (!errorState && result == 0) successes_.push_back(validator.GetRecordId());
        const std::string leader = record->GetLeader();
        if (result != 0 && leader.size() > 5 && leader[5] == 'd')
            ++unsaved_.Suppressed;
        if (result == 2) {
            // The editor takes the record for correction.
            if (IEditorManager* editors = GetEditorManager()) editors->EditRecord(std::move(PendingRecord), nullptr, false);
        }
        PendingRecord.reset();
        if (result != 0) {
            Application().BringToFront();
            ++unsaved_.Errors;
            if (!Connection) Stopped = true;
        } else {
            ++unsaved_.Successes;
            ++(hasMessages ? unsaved_.Warnings : unsaved_.WithoutDiagnostics);
        }
        // Within a look the record's counts are stored with its read position.
        if (!looking_) StoreCounts(-1);
        TMsgDispForm& messages = RunMessages();
        messages.AddMessages(validator.GetMessages());
        messages.KeepOnClose();
        messages.ShowIfNotEmpty();
    } catch (const EAssertionFailed&) {
        PendingRecord.reset();
        throw;
    } catch (const std::exception& e) {
        PendingRecord.reset();
        ShowRunError(e);
    }
}

void TOCLCImportForm::APIErrorHandler(TXarError& notice)
{
    if (!Connection || notice.GetConnection() != static_cast<TObject*>(Connection)) return;
    // The run's connection failed: the record out gets no answer and no
    // later one could go, so the run stops (the window stays, unlike
    // windows that only show what the connection gave).
    MessageDlg(notice.GetText(), TMsgDlgType::mtError, mbOK);
    DropPendingRecord(PendingRecord.get());
    if (!Stopped) StopBtnClick();
    SetConnection(nullptr);
}

void TOCLCImportForm::ConfigureBtnClick()
{
    if (!Stopped) return;
    const std::string before = TCatalogingRegistryInterface().GetOCLCImportExportFile();
    auto* dialog = Create<TOCLCImportConfigurationForm>(this);
    dialog->ShowModal();
    TComponent::Free(dialog);
    // The read position belongs to the file it was read in: another file is
    // read from its first record (the counts of the runs stay until Reset).
    TCatalogingRegistryInterface settings;
    if (settings.GetOCLCImportExportFile() == before) return;
    settings.SetOCLCImportRecordCount(0);
    settings.SetOCLCImportSourceFileSize(0);
    ShowCounters();
}

void TOCLCImportForm::ResetBtnClick()
{
    if (!Stopped) return;
    if (MessageDlg(Text("ConfirmResetImport"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    ResetImport();
}

void TOCLCImportForm::ResetImport()
{
    TCatalogingRegistryInterface settings;
    settings.SetOCLCImportSourceFileSize(0);
    settings.SetOCLCImportRecordCount(0);
    settings.SetOCLCImportFailedValidationCount(0);
    settings.SetOCLCImportDatabaseErrorsCount(0);
    settings.SetOCLCImportSuccessCount(0);
    settings.SetOCLCImportSuccessWarningCount(0);
    settings.SetISSNImportDBErrorsSuppressed(0);
    settings.SetImportSaveWithoutDiagnosticsCount(0);
    ShowCounters();
    TImportDiagnostics::Clear();
    successes_.clear();
    errorStates_.clear();
    duplicates_.clear();
    if (TMsgDispForm* messages = GetRunMessages()) {
        messages->ClearMessages();
        messages->Close();
    }
}

}  // namespace halvex
