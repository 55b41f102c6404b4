#pragma once
// "Import Records": while a run goes on, the window watches the export file
// that an outside cataloguing service's client appends each copied record
// to, and takes every record it has not taken yet: converted to MARC 21 and
// to UTF-8, then opened in a MARC editor, or validated and sent to the
// server as an Update (saved, or validated only) whose answer comes before
// the next record goes. The counters and the read position are kept in the
// cataloguing settings ("OCLCImport..."), so a later run, after a restart
// too, goes on with the next unread record until Reset. The server's
// messages go to the import diagnostics file, the run's error log and the
// run's message window; Stop writes the statistics report.
//
// The watch looks at the file once a second on a timer of the window loop
// (first at Start) and reads only when the file has grown past the size
// stored when all its records had been taken. A record that cannot be read
// or converted (a damaged one too) is reported once with its number and the
// reason, counted as read and passed over; a missing converter or rule file
// stops the run. The read position is stored as each record is handled, so
// the report that Stop writes counts what the window shows; choosing another
// file in Configure starts at that file's first record.
//
// One window exists at most (ShowOCLCImport). Keys: the window opens on
// "Start" (Space starts, and as "Stop" stops); Configure, Reset and Close
// follow by Tab.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/import/import_counters.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TCatalogingRegistryInterface;
class TExportFileReader;
class TImportErrorLog;
class TMARCRec;
class TMsgDispForm;
namespace ui {
class TBusyIndicator;
class TButton;
class TGroupBox;
class TTimer;
}  // namespace ui

class TOCLCImportForm : public THalvexForm {
public:
    explicit TOCLCImportForm(ui::TComponent* owner);
    ~TOCLCImportForm() override;

    // The one window (made owned by the main window when there is none),
    // shown.
    static TOCLCImportForm* ShowOCLCImport();
    static TOCLCImportForm* GetInstance();

    void FormCloseQuery(bool& canClose);
    // Start while stopped, Stop while a run goes on.
    void StartBtnClick();
    void StopBtnClick();
    void ConfigureBtnClick();
    void ResetBtnClick();
    void CloseBtnClick();

    // The answer to the pending record's Update.
    void HandleServerMessage(TXarPDU& pdu) override;
    // A failure of the run's connection stops the run.
    void APIErrorHandler(TXarError& notice) override;

    // One look at the export file (the timer's): the new records when it
    // has grown.
    void WatchExportFile();
    // Records first to end - 1 of the file; the number handled.
    int ImportRecords(const std::string& path, int first, int end);
    // beforeSend runs just before a record that passed goes to the server.
    void ValidateAndSend(TPartialPtr<TMARCRec> record, const std::string& fileName, int index,
                         const std::function<void()>& beforeSend);
    // A record read from the file made ready to check and send.
    void PrepareRecord(TMARCRec& record, bool issnRegister);
    // Record next of the file read and its validator started (shows nothing).
    void ValidateAhead(const std::string& path, int next, int end, bool issnRegister);
    void SendRecord(TPartialPtr<TMARCRec> record, const std::string& fileName, int index);
    // Bibliographic records when the destination is validating only.
    bool IsValidateOnly(const TMARCRec& record);
    void WaitWhilePending();
    void ResetImport();

    bool IsStopped() const { return Stopped; }
    bool HasPendingRecord() const { return static_cast<bool>(PendingRecord); }
    int GetRecordNumber() const { return RecordNumber; }
    TExportFileReader& GetReader() { return *reader_; }
    // The run's message window while it is open; nullptr otherwise.
    TMsgDispForm* GetRunMessages() const;
    const std::vector<std::string>& GetSuccesses() const { return successes_; }
    const std::vector<std::string>& GetErrorStates() const { return errorStates_; }
    const std::vector<std::string>& GetDuplicates() const { return duplicates_; }
    std::string Text(const char* message) const;

    ui::TGroupBox* StatusGroupBox;
    ui::TBusyIndicator* WatchIndicator;
    TImportCounters Counters;
    ui::TButton* ResetBtn;
    ui::TButton* ConfigureBtn;
    ui::TButton* StartBtn;
    ui::TButton* CloseBtn;
    ui::TTimer* WatchTimer;

private:
    void StartImport();
    // The end of a run once stopped: the statistics report, the error log.
    void FinishRun();
    // The counts of the records handled since the last store, and the read
    // position when recordCount is not -1, written in one commit; shown.
    void StoreCounts(int recordCount);
    void ShowCounters();
    // One settings store open for the window's reads and writes: opening
    // one for each read cost more than the read.
    TCatalogingRegistryInterface& Settings();
    // The run's message window: the open one when it is the first message
    // window, else a new one.
    TMsgDispForm& RunMessages();
    // A record that cannot be taken, in the message window and the log.
    void ReportSkippedRecord(const std::string& reason);
    // The pending record got no answer: counted as a database error.
    void DropPendingRecord(const TMARCRec* pending);
    int CharacterSetCode();
    bool IsISSNRegister() const;

    struct TUnsavedCounts {
        int Failed = 0;
        int Errors = 0;
        int Successes = 0;
        int Warnings = 0;
        int WithoutDiagnostics = 0;
        int Suppressed = 0;
    };
    TUnsavedCounts unsaved_;
    std::unique_ptr<TCatalogingRegistryInterface> settings_;
    bool Stopped = true;
    bool looking_ = false;
    // Stopped during a look: the run ends when the look comes back.
    bool finishPending_ = false;
    int run_ = 0;
    int RecordNumber = 0;
    TPartialPtr<TMARCRec> PendingRecord;
    std::unique_ptr<TExportFileReader> reader_;
    std::unique_ptr<TImportErrorLog> errorLog_;
    TMsgDispForm* messages_ = nullptr;
    std::vector<std::string> successes_;
    std::vector<std::string> errorStates_;
    std::vector<std::string> duplicates_;
};

}  // namespace halvex
