#pragma once
// Checking a record with the outside validator before it is saved: the rule
// file that fits the record, the run of the validator on a copy of the
// record whose data subfields all read "DUMMY DATA", and the "Record
// Validation Errors" window that lists what it found.
//
// The validator is any program called as VALIDATOR RECORD RULES RESULT that
// writes its findings to RESULT, one a line; a first line "No errors" means
// the record passed. The record and result files live in a private folder
// that the window makes at its first run and removes when it goes (mode 0700
// in the user's runtime folder), so that no other user can read the record or
// plant a result; each run's result is removed before the next one starts.
// The program runs from an
// argument vector under a time limit, and a run that is killed, crashes or
// writes no result fails the validation.
//
// Keys: the window opens with the focus on ErrorMemo; Tab reaches OK, Enter
// or Esc closes it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TCatalogingRegistryInterface;
class TMARCRec;
class TPrivateFolder;
struct TValidationAhead;

namespace ui {
class TButton;
class TLabel;
class TMemo;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
}  // namespace ui

// What the rule file choice reads beside the record; the defaults read the
// settings, the current connection and the record's FRBR entity.
struct TRuleFileContext {
    bool UseSpecificRuleFiles = false;
    bool RegistrationOffice = false;
    bool Consortium = false;
    // Whether a specific rule file of that name exists (default: in the
    // rule folder).
    std::function<bool(const std::string& name)> RuleFileExists;
    static TRuleFileContext FromSettings();
    static TRuleFileContext FromSettings(const TCatalogingRegistryInterface& settings);
};

class TValidationFileSelector {
public:
    // The rule file's name (no folder).
    static std::string GetRuleFileName(const TMARCRec& record);
    static std::string GetRuleFileName(const TMARCRec& record, const TRuleFileContext& context);
};

// The folder of the shipped rule files ("catalog/validate" of the data
// folders); empty when there is none.
std::string GetRuleFolder();
// The rule file of that name in the rule folder, matched without regard to
// case; empty when there is none.
std::string FindRuleFile(const std::string& name);

// How one run of the validator ended.
struct TValidatorRun {
    bool Started = false;
    bool TimedOut = false;
    // Ended by a signal (a crash, or killed at the time limit).
    bool Signalled = false;
    int ExitCode = -1;
    std::string Error;  // why it could not start
};
// Runs program with the arguments (no shell), its output thrown away, and
// waits at most timeLimitMs for it; a program still running then is killed.
TValidatorRun RunValidator(const std::string& program, const std::vector<std::string>& arguments, int timeLimitMs);

// Where a validator shipped with the program lies: beside the running
// program, or in the build tree's validator folder; empty when none.
std::string FindShippedValidator();
// The same for any program shipped beside the client, named name, found in
// buildFolder of a build tree ("halvex-convert", "converter").
std::string FindShippedProgram(const std::string& name, const std::string& buildFolder);
// The validator a save runs without asking: the one the "TessumLocation"
// setting names when it exists, else the shipped one; empty when neither.
std::string FindValidatorWithoutAsking();
std::string FindValidatorWithoutAsking(const TCatalogingRegistryInterface& settings);

class TMARCValidationInterface : public THalvexForm {
public:
    explicit TMARCValidationInterface(ui::TComponent* owner);
    ~TMARCValidationInterface() override;

    // The one window, made with owner on first use.
    static TMARCValidationInterface* Instance(ui::TComponent* owner);
    static TMARCValidationInterface* GetInstance();
    // The callers' rule: get the window, validate, free the window when it
    // is not shown. True when the record may be saved.
    static bool Validate(TMARCRec& record);

    // True only when the validator ran and its first line was "No errors".
    bool ValidateRecord(TMARCRec& record);
    // Starts the validator on record and shows nothing, so that it runs
    // while the caller waits for something else (an import, for the server's
    // answer to the record before). The next ValidateRecord of a record that
    // gives the validator the same input takes that run's findings instead
    // of starting one; any other validation ends it unused. Nothing starts
    // where the run would need the user or could not be made: ValidateRecord
    // then does all, and says what went wrong.
    void ValidateAhead(TMARCRec& record);
    // Ends a run started ahead and not taken.
    void DropAhead();

    // The validator found by the "TessumLocation" setting, or the user's
    // pick; empty when none.
    std::string LocateValidator();

    // The limit of one run, in milliseconds (default 60 seconds).
    void SetTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    int GetTimeLimit() const { return timeLimitMs_; }

    bool CanOutput() override { return true; }
    void DoOutput(int command) override;

    void CopyItemClick();
    void OKButtonClick();

    ui::TLabel* ValidationFileUsedLabel;
    ui::TLabel* ValidationFileLabel;
    ui::TMemo* ErrorMemo;
    ui::TButton* OKButton;
    ui::TPopupMenu* ValidationPopupMenu;
    ui::TMenuItem* WhatsThisItem;
    ui::TMenuItem* CopyItem;
    ui::TMenuItem* PrintItem;
    ui::TMenuItem* SaveItem;
    ui::TMenuItem* EmailItem;

private:
    void ShowFailure(const std::string& text, const std::string& ruleFile);
    bool ReadResults(const std::string& resultFile);
    void ShowInFront();
    // Opened at the first use and kept for the window's life: a run of an
    // import validates thousands of records, and opening them for each cost
    // as much as the validator's own run. Reads stay live.
    TCatalogingRegistryInterface& Settings();
    std::unique_ptr<TCatalogingRegistryInterface> settings_;
    std::unique_ptr<TPrivateFolder> folder_;
    // Made at the window's first run, and again when it is gone; false with
    // errno set when it could not be.
    bool MakeFolder();
    std::unique_ptr<TValidationAhead> ahead_;
    int timeLimitMs_ = 60000;
};

// Print (30), save (31) and e-mail (32) of the window's lines, titled "the
// MARC Record Validation Interface"; without one installed nothing happens.
using TValidationOutput =
    std::function<void(int command, const std::string& title, const std::vector<std::string>& lines)>;
void SetValidationOutput(TValidationOutput output);

// The progress box shown while the validator runs; tests replace it to see
// it (nullptr puts the window's own back).
using TValidationProgress = std::function<void(bool running)>;
void SetValidationProgress(TValidationProgress progress);

}  // namespace halvex
