/*
 * Chooses a rule file for a MARC record, runs an external validator on a copy of the record and
 * lists its findings in one shared window that is not modal. The copy is written to record.tmp in
 * a private folder, the program is given the record, rule and result paths, and result.tmp is read
 * back. A run may be started ahead of time; it is used only if program, rule file, folder and text
 * are still the same. Runs share the folder's two files, so an old run has to be ended before a
 * new one starts.
 */
#include "client/cat/editor/record_validation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/forms.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/private_folder.h"
#include "utilities/settings/cataloging_registry.h"

// The program has to declare this itself under POSIX. It is handed to the validator, which so
// inherits the client's environment.
extern char** environ;

namespace halvex {

namespace {

constexpr const char* kUnit = "TMARCValidationInterface";

// A lookup that finds no message can give back an empty text or the key itself. Either way the
// English wording is used, so the user does not see a bare key.
std::string Text(const char* unit, const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage(unit, key);
    return text.empty() || text == GetUnitMessageKey(unit, key) ? english : text;
}
std::string Text(const std::string& key, const std::string& english) { return Text(kUnit, key, english); }

// Gives a reference so that callers can set the pointer as well as read it. It does not own the
// window, which frees itself on closing and clears the pointer in its destructor.
TMARCValidationInterface*& InstancePtr() {
    static TMARCValidationInterface* instance = nullptr;
    return instance;
}

// Empty until a callback is set, so it is tested before it is called. The same goes for the
// progress callback.
TValidationOutput& Output() {
    static TValidationOutput output;
    return output;
}

TValidationProgress& Progress() {
    static TValidationProgress progress;
    return progress;
}

// Writes text as the whole of a new file at path; false with errno set when
// it could not.
bool WriteRecordFile(const std::string& path, const std::string& text) {
    // An old file is emptied and a symbolic link at the path is refused. Only the user may read
    // the file, and the descriptor does not pass to programs started meanwhile.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A write may take less than it was given. Of 5000 octets with 4096 taken, 904 are left
        // for the next round.
        const ssize_t n = ::write(fd, data, left);
        // A signal that arrived before anything was written is no failure; the same octets are
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Closing can change errno, so the reason is kept and put back for the caller's
            // message. A write that takes nothing sets no errno and is reported as an input/output
            // error.
            const int reason = n < 0 ? errno : EIO;
            ::close(fd);
            errno = reason;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Some write errors are reported only on closing, so its result counts too.
    return ::close(fd) == 0;
}

// An empty path, a folder and a path that cannot be examined all count as no file; the error code
// form keeps the check from throwing.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Both kinds of slash end a folder name, so a path written in the Windows way is shortened as
// well.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The specific choice by type of record and bibliographic level; empty for
// the general choice.
std::string ByTypeAndLevel(char type, char level) {
    // A blank type of record is treated as language material.
    if (type == ' ') type = 'a';
    // strchr also finds the zero that ends the set, so a zero character, which stands for a
    // missing level, has to be ruled out first.
    auto in = [](char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; };
    if (in(type, "at")) {
        if (in(level, "acdm")) return "OVELBIMO.VAL";
        if (in(level, "bs")) return "OVELBISE.VAL";
        // Type a with a level outside both sets, such as i, has no file of its own and falls back
        // to the general choice.
        return "";
    }
    if (in(type, "bp")) return "OVELBIMM.VAL";
    if (in(type, "cdij")) return "OVELBIMU.VAL";
    if (in(type, "ef")) return "OVELBIMA.VAL";
    if (in(type, "gkor")) return "OVELBIVM.VAL";
    if (type == 'm') return "OVELBICO.VAL";
    return "";
}

std::string GeneralChoice(const TMARCRec& record, const TRuleFileContext& context) {
    // The FRBR kinds come first: such a record gets its own rules whatever its format or record
    // kind says.
    if (TFRBRMARCAdapter::IsWork(&record)) return "VALIDWORK.VAL";
    if (TFRBRMARCAdapter::IsExpression(&record)) return "VALIDEXPR.VAL";
    if (TFRBRMARCAdapter::IsManifestation(&record)) return "VALIDMANIFES.VAL";
    const int format = record.GetRecordFormat();
    const bool unimarc = format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
    // The top bit is masked off, so a kind with that bit set takes the same branch as the one
    // without it.
    switch (record.GetRecordKind() & 0x7F) {
        case kRecordKindBib: return unimarc ? "OVELUNIMARCBIB.VAL" : "OVELBIB.VAL";
        case kRecordKindAuthority:
            if (unimarc) return "OVELUNIMARCAUT.VAL";
            // At a registration office the 160 is looked at before the 165, so a record with both
            // gets the file for the 160.
            if (context.RegistrationOffice && record.FindTag(160, 0)) return "OVELAUTZUNPUB.VAL";
            if (context.RegistrationOffice && record.FindTag(165, 0)) return "OVELAUTZUNPRINTER.VAL";
            return "OVELAUT.VAL";
        case kRecordKindHoldings: return "OVELHOL.VAL";
        case kRecordKindPatron: return context.Consortium ? "OVELPATCONSORTIUM.VAL" : "OVELPAT.VAL";
        case kRecordKindCommunity: return "OVELCIF.VAL";
        case kRecordKindNote: return "OVELNOTE.VAL";
        default: return "OVELBIB.VAL";
    }
}

}  // namespace

TRuleFileContext TRuleFileContext::FromSettings() { return FromSettings(TCatalogingRegistryInterface()); }

TRuleFileContext TRuleFileContext::FromSettings(const TCatalogingRegistryInterface& settings) {
    TRuleFileContext context;
    context.UseSpecificRuleFiles = settings.GetUseSpecificValidationRuleFiles();
    context.RegistrationOffice = TMARCFlag::IsRegistrationOffice();
    TConnectionHandler* handler = GetConnectionHandler();
    // Whether this is a consortium can be asked only over a connection. Without a handler or a
    // current connection the context keeps its default.
    if (TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr) {
        try {
            context.Consortium = TGeneralParameters(connection).IsConsortium();
        } catch (const EAssertionFailed&) {
            throw;
        } catch (const std::exception&) {
            // A parameter that cannot be read counts as no consortium, so that validation can go
            // on; only a failed assertion is passed on.
            context.Consortium = false;
        }
    }
    return context;
}

std::string TValidationFileSelector::GetRuleFileName(const TMARCRec& record) {
    return GetRuleFileName(record, TRuleFileContext::FromSettings());
}

std::string TValidationFileSelector::GetRuleFileName(const TMARCRec& record, const TRuleFileContext& context) {
    const int format = record.GetRecordFormat();
    const bool unimarc = format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
    // Specific files are for MARC 21 records that are not FRBR ones, and only when the setting
    // asks for them. The others go straight to the general choice.
    if (!TFRBRMARCAdapter::IsFRBRRecord(&record) && !unimarc && context.UseSpecificRuleFiles) {
        const std::string leader = record.GetLeader();
        // A caller may bring its own test for the existence of a rule file; otherwise the data
        // folder is searched.
        auto exists = context.RuleFileExists
                          ? context.RuleFileExists
                          : [](const std::string& name) { return !FindRuleFile(name).empty(); };
        // Leader/17, the encoding level, goes into the name as it is. A file for the level wins
        // over one for the type, but only if it exists. A leader of 17 characters or fewer has no
        // such position.
        if (leader.size() > 17) {
            const std::string byLevel = std::string("OVELENCODELVL") + leader[17] + ".VAL";
            if (exists(byLevel)) return byLevel;
        }
        // Leader "00000nam a2200000 a 4500" has type a and level m, which gives OVELBIMO.VAL. With
        // no leader at all the blank type and zero level match nothing, and the general choice
        // follows.
        const std::string specific =
            ByTypeAndLevel(leader.size() > 6 ? leader[6] : ' ', leader.size() > 7 ? leader[7] : '\0');
        if (!specific.empty()) return specific;
    }
    return GeneralChoice(record, context);
}

std::string GetRuleFolder() { return ResolveDataPath("catalog/validate").value_or(""); }

std::string FindRuleFile(const std::string& name) {
    // Takes a bare file name only. One of the names is built with a character from the leader, and
    // a slash there must not lead into another folder.
    if (name.empty() || !IsSafeRelativePath(name) || name.find_first_of("/\\") != std::string::npos) return "";
    const std::optional<std::string> found = ResolveDataPath("catalog/validate/" + name);
    return found && FileExists(*found) ? *found : "";
}

std::string FindShippedValidator() { return FindShippedProgram("halvex-validate", "validator"); }

std::string FindShippedProgram(const std::string& name, const std::string& buildFolder) {
    std::error_code error;
    // The link names the program now running, so the search does not depend on the current folder.
    // If it cannot be read, nothing is found.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    // Installed beside the program; in a build tree, the program's folder
    // at the top of it.
    for (std::filesystem::path folder = self.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        // For a program in /b/client this tries /b/client, /b/client/validator, /b and
        // /b/validator in turn, when the build folder is "validator". The nearest executable file
        // wins.
        for (const auto& candidate : {folder / name, folder / buildFolder / name})
            if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
        // The parent of the root is the root itself, so without this the loop would not end.
        if (folder == folder.root_path()) break;
    }
    return "";
}

// A program started and not yet waited for.
struct TStartedProgram {
    // A negative number means that there is no program to wait for or to kill.
    pid_t Pid = -1;
    int PidFd = -1;
    // Kept on the steady clock, so that setting the system time neither shortens nor lengthens the
    // limit.
    std::chrono::steady_clock::time_point Deadline;
};

namespace {

// Starts program (no shell), its output thrown away; run.Started and
// run.Error say whether it could.
TValidatorRun StartProgram(const std::string& program, const std::vector<std::string>& arguments, int timeLimitMs,
                           TStartedProgram& started) {
    TValidatorRun run;
    std::vector<std::string> words;
    words.push_back(program);
    // The list is complete before pointers into its strings are taken. Adding a word later could
    // move the strings and leave argv pointing at nothing.
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program finds its input at an end at once, so it cannot sit waiting for a key.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The error comes back as the result and not in errno, so that number is what gets described.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.Error = std::strerror(spawned);
        return run;
    }
    run.Started = true;
    started.Pid = pid;
    // Woken when the child ends; polled only where pidfd is missing.
    started.PidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // The time runs from the start of the program and not from the wait. With a limit of 30000 ms,
    // a run started 20000 ms before it is waited for has 10000 ms left.
    started.Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    return run;
}

// Waits for a started program until its deadline, when it is killed.
void WaitForProgram(TStartedProgram& started, TValidatorRun& run) {
    if (started.Pid < 0) return;
    const pid_t pid = started.Pid;
    int status = 0;
    for (;;) {
        // Asked before the clock is looked at, so a program that has already ended is accepted
        // even when its deadline has passed.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            run.Error = std::strerror(errno);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(started.Deadline -
                                                                                std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            run.TimedOut = true;
            ::kill(pid, SIGKILL);
            // The killed program still has to be collected, or it would stay behind as a zombie.
            // This wait may block, but only until the kill takes effect.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        if (started.PidFd >= 0) {
            // The descriptor becomes readable when the program ends, so the wait stops at that
            // moment or at the deadline. An early wakeup does no harm, since the loop asks again.
            pollfd wait{started.PidFd, POLLIN, 0};
            ::poll(&wait, 1, static_cast<int>(left));
        } else {
            // Without the descriptor the program is looked at every 10 ms, or sooner if less time
            // is left.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 10)));
        }
    }
    if (started.PidFd >= 0) ::close(started.PidFd);
    // Clears the process number once the program has been collected. The number may be given to
    // another process, which the destructor of a run started ahead would otherwise kill.
    started = TStartedProgram();
    // The exit code is only recorded: the validation goes by the result file, while a signal
    // counts as a crash.
    if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.Signalled = true;
}

}  // namespace

TValidatorRun RunValidator(const std::string& program, const std::vector<std::string>& arguments,
                           int timeLimitMs) {
    TStartedProgram started;
    TValidatorRun run = StartProgram(program, arguments, timeLimitMs, started);
    if (run.Started) WaitForProgram(started, run);
    return run;
}

// A run of the validator started ahead of its record's validation, and the
// input it was given.
struct TValidationAhead {
    std::string Exe;
    std::string RuleFile;
    std::string Folder;
    std::string Text;
    TStartedProgram Program;
    TValidatorRun Run;
    // The destructor kills a process and closes a descriptor, so two objects must not hold the
    // same run; copying is ruled out.
    TValidationAhead() = default;
    TValidationAhead(const TValidationAhead&) = delete;
    TValidationAhead& operator=(const TValidationAhead&) = delete;
    // Not taken: it must not write into the folder of the next run.
    ~TValidationAhead() {
        // A run that was waited for has had its process number cleared, so nothing is left to end.
        if (Program.Pid < 0) return;
        ::kill(Program.Pid, SIGKILL);
        // Waits until the process is really gone. A kill alone would leave a moment in which it
        // could still write result.tmp for the next run to find.
        while (::waitpid(Program.Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (Program.PidFd >= 0) ::close(Program.PidFd);
    }
};

void SetValidationOutput(TValidationOutput output) { Output() = std::move(output); }
void SetValidationProgress(TValidationProgress progress) { Progress() = std::move(progress); }

// ---- the window

TMARCValidationInterface::TMARCValidationInterface(ui::TComponent* owner) : THalvexForm(owner) {
    using namespace ui;
    SetUniqueName("MARCValidationInterface");
    SetCaption("Record Validation Errors");
    SetPosition(TPosition::poScreenCenter);
    SetWidth(540);
    SetHeight(340);

    ValidationFileUsedLabel = new TLabel(this);
    ValidationFileUsedLabel->SetName("ValidationFileUsedLabel");
    ValidationFileUsedLabel->SetCaption("Rule File Used:");
    ValidationFileLabel = new TLabel(this);
    ValidationFileLabel->SetName("ValidationFileLabel");
    ValidationFileLabel->SetCaption("None.............");
    ErrorMemo = new TMemo(this);
    ErrorMemo->SetName("ErrorMemo");
    ErrorMemo->SetReadOnly(true);
    // Nothing is typed into the list: Return is OK's, as Esc is.
    ErrorMemo->SetWantReturns(false);
    ErrorMemo->SetScrollBars(TScrollStyle::ssVertical);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    // The button is both the default and the cancel button, so Return and Esc close the window
    // alike.
    OKButton->SetDefault(true);
    OKButton->SetCancel(true);
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };

    ValidationPopupMenu = new TPopupMenu(this);
    ValidationPopupMenu->SetName("ValidationPopupMenu");
    // Makes an item that belongs to the menu, adds it and hands it back, so that shortcuts and
    // handlers can be set afterwards.
    auto item = [&](const char* name, const char* caption) {
        auto* menuItem = new TMenuItem(ValidationPopupMenu);
        menuItem->SetName(name);
        menuItem->SetCaption(caption);
        ValidationPopupMenu->GetItems()->Add(menuItem);
        return menuItem;
    };
    WhatsThisItem = item("WhatsThisItem", "What's This?");
    CopyItem = item("CopyItem", "C&opy");
    CopyItem->SetShortCut(TextToShortCut("Ctrl+C"));
    CopyItem->OnClick = [this](TObject*) { CopyItemClick(); };
    PrintItem = item("PrintItem", "Print...");
    // The numbers 30, 31 and 32 tell the output callback what to do; DoOutput turns down others.
    PrintItem->OnClick = [this](TObject*) { DoOutput(30); };
    SaveItem = item("SaveItem", "Save...");
    SaveItem->OnClick = [this](TObject*) { DoOutput(31); };
    EmailItem = item("EmailItem", "Email...");
    EmailItem->OnClick = [this](TObject*) { DoOutput(32); };
    ErrorMemo->SetPopupMenu(ValidationPopupMenu);

    auto& column = SetColumnLayout();
    auto& file = column.AddRow();
    file.Add(ValidationFileUsedLabel);
    file.Add(ValidationFileLabel, 1);
    // The list takes the height that the two rows leave over, and the stretches keep the button in
    // the middle.
    column.Add(ErrorMemo, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.AddStretch();
    SetActiveControl(ErrorMemo);

    // Closing destroys the window instead of hiding it. The destructor then clears the shared
    // pointer, and the next validation makes a new window.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TMARCValidationInterface::~TMARCValidationInterface() {
    if (InstancePtr() == this) InstancePtr() = nullptr;
    // Ends a waiting run while the folder it writes to still exists; the members, the folder among
    // them, are destroyed only after this body.
    ahead_.reset();
}

// The owner matters only when the window is made; a window that exists already keeps the owner it
// has.
TMARCValidationInterface* TMARCValidationInterface::Instance(ui::TComponent* owner) {
    if (!InstancePtr()) InstancePtr() = new TMARCValidationInterface(owner);
    return InstancePtr();
}

TMARCValidationInterface* TMARCValidationInterface::GetInstance() { return InstancePtr(); }

bool TMARCValidationInterface::Validate(TMARCRec& record) {
    TMARCValidationInterface* window = Instance(nullptr);
    const bool valid = window->ValidateRecord(record);
    // A valid record leaves a hidden window hidden, and it is then released. If the window was
    // open from an earlier validation, it stays and shows the new result.
    if (!window->GetVisible()) window->Release();
    return valid;
}

// Copies only the selected text, not the whole list.
void TMARCValidationInterface::CopyItemClick() { ui::SetClipboardText(ErrorMemo->GetSelText()); }

void TMARCValidationInterface::OKButtonClick() { Close(); }

void TMARCValidationInterface::DoOutput(int command) {
    // Does nothing for another command number or while no output callback is set.
    if (command < 30 || command > 32 || !Output()) return;
    std::vector<std::string> lines;
    for (int i = 0; i < ErrorMemo->GetLines().GetCount(); ++i) lines.push_back(ErrorMemo->GetLines().Get(i));
    Output()(command, "the MARC Record Validation Interface", lines);
}

void TMARCValidationInterface::ShowInFront() {
    if (!GetVisible()) Show();
    BringToFront();
    ErrorMemo->SetFocus();
}

// Replaces the list with a single message. The rule file may come as a bare name or a full path,
// since some failures happen before the path is known; the label shows the name either way.
void TMARCValidationInterface::ShowFailure(const std::string& text, const std::string& ruleFile) {
    ErrorMemo->SetText(text);
    ValidationFileLabel->SetCaption(BaseName(ruleFile));
    ShowInFront();
}

std::string FindValidatorWithoutAsking() { return FindValidatorWithoutAsking(TCatalogingRegistryInterface()); }

std::string FindValidatorWithoutAsking(const TCatalogingRegistryInterface& settings) {
    const std::string path = settings.GetTessumLocation();
    // A setting that names a file which is gone is passed over, not treated as an error. The
    // result is empty when neither the setting nor the program's folders give a validator.
    if (FileExists(path)) return path;
    // The validator that comes with the program stands in for a setting
    // that names none.
    return FindShippedValidator();
}

TCatalogingRegistryInterface& TMARCValidationInterface::Settings() {
    // Made on first use and kept, so that a run ahead and the validation after it read the same
    // settings object.
    if (!settings_) settings_ = std::make_unique<TCatalogingRegistryInterface>();
    return *settings_;
}

std::string TMARCValidationInterface::LocateValidator() {
    TCatalogingRegistryInterface& settings = Settings();
    std::string path = FindValidatorWithoutAsking(settings);
    if (!path.empty()) return path;
    const std::string question = Text(
        "PleaseFindExeFile",
        "The validation executable (Tessum.exe) could not be found.  Would you like to look for it?  (Note: You "
        "may have chosen not to install it when you installed the Halvex client.  If so, you need to run the "
        "client install again and choose to install the validation executable when asked.)");
    // Asked only when no validator was found. Answering No or cancelling the file dialog leaves
    // the path empty, and the caller reports that.
    if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes) {
        ui::TOpenDialog dialog(this);
        dialog.Title = "Find Tessum.exe";
        dialog.Filter = "Tessum.exe|Tessum.exe;tessum;halvex-validate|All Files (*)|*";
        dialog.Options = ui::ofHideReadOnly | ui::ofPathMustExist | ui::ofFileMustExist;
        if (dialog.Execute()) path = dialog.FileName;
    }
    // Only a real choice is stored, so an earlier setting is not wiped out by a cancelled search.
    if (!path.empty()) settings.SetTessumLocation(path);
    return path;
}

bool TMARCValidationInterface::ValidateRecord(TMARCRec& record) {
    const std::string ruleName =
        TValidationFileSelector::GetRuleFileName(record, TRuleFileContext::FromSettings(Settings()));
    // The validator sees dummy data, so a field too long to be written
    // would pass it: the record's own text is built first.
    TPartialPtr<TMARCRec> copy;
    try {
        // Works on a copy, so that dropping empty fields does not change the record in the editor.
        copy = record.Clone();
        copy->RemoveEmptyFields();
        // The text itself is not used; what counts is whether it can be built. The four-digit
        // length in a MARC directory entry, for instance, has no room for a field of 10000 octets.
        BuildRecordText(*copy, false);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        ShowFailure(e.Message(), ruleName);
        return false;
    } catch (const std::exception& e) {
        ShowFailure(e.what(), ruleName);
        return false;
    }
    const std::string exe = LocateValidator();
    // Covers an unanswered question as well as a chosen path that is not a regular file.
    if (!FileExists(exe)) {
        ShowFailure(Text("ExeFileNotFound", "The required validation executable is not found:") + " Tessum.exe",
                    ruleName);
        return false;
    }
    const std::string ruleFile = FindRuleFile(ruleName);
    if (ruleFile.empty()) {
        ShowFailure(Text("RuleFileNotFound", "The required rule file not found:") + " " +
                        DescribeDataPath("catalog/validate/" + ruleName),
                    ruleName);
        return false;
    }
    if (!MakeFolder()) {
        // Taken first, because looking up the message texts may change errno.
        const int reason = errno;
        ShowFailure(Text("InvalidExecuteCommand", "An attempt to run the validation executable as follows:") + " " +
                        exe + " " + Text("SystemError", "The following system error is produced:") + " " +
                        std::strerror(reason),
                    ruleFile);
        return false;
    }
    const std::string recordFile = folder_->Path() + "/record.tmp";
    const std::string resultFile = folder_->Path() + "/result.tmp";
    std::string text;
    try {
        // This is the text the validator gets, and also the one a run started ahead is compared
        // with.
        text = BuildRecordText(*copy, true);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowFailure(DescribeException(e), ruleFile);
        return false;
    }
    // A run started ahead on this very input gives what a new one would.
    std::unique_ptr<TValidationAhead> ahead = std::move(ahead_);
    // All four must agree. If the rule file changed from OVELBIB.VAL to OVELBIMO.VAL, say, the old
    // run is dropped. Resetting it waits for its end, so that it cannot write into the files
    // prepared below.
    if (ahead && !(ahead->Exe == exe && ahead->RuleFile == ruleFile && ahead->Folder == folder_->Path() &&
                   ahead->Text == text))
        ahead.reset();
    if (!ahead) {
        // The last run's result must not pass for this one's.
        std::error_code error;
        // The error is ignored, since there is usually nothing to remove on the first run in a
        // folder.
        std::filesystem::remove(resultFile, error);
        // The file is read by the validator and thrown away: it is not synced.
        if (!WriteRecordFile(recordFile, text)) {
            ShowFailure(DescribeException(EFileError("Cannot write '" + recordFile + "': " + std::strerror(errno))),
                        ruleFile);
            return false;
        }
    }
    // Built only when a message needs it. The quotes are for the reader: the program is started
    // from separate arguments, without a shell.
    const auto attempt = [&] {
        const std::string commandLine =
            "\"" + exe + "\" \"" + recordFile + "\" \"" + ruleFile + "\" \"" + resultFile + "\"";
        return Text("InvalidExecuteCommand", "An attempt to run the validation executable as follows:") + " " +
               commandLine;
    };

    // The wait takes no input: the box shows while the program runs and
    // the event loop is not entered.
    if (Progress()) Progress()(true);
    TValidatorRun run;
    if (ahead) {
        WaitForProgram(ahead->Program, ahead->Run);
        // The result is copied out before the object that holds it is destroyed.
        run = ahead->Run;
        ahead.reset();
    } else {
        run = RunValidator(exe, {recordFile, ruleFile, resultFile}, timeLimitMs_);
    }
    if (Progress()) Progress()(false);

    if (!run.Started) {
        ShowFailure(attempt() + " " + Text("SystemError", "The following system error is produced:") + " " + run.Error,
                    ruleFile);
        return false;
    }
    // A run killed at its deadline has both marks set. The time limit is named first, so the
    // message does not call it a crash.
    if (run.TimedOut || run.Signalled) {
        ShowFailure(attempt() + " " +
                        (run.TimedOut ? Text("ValidatorTimedOut", "The validation executable did not finish in time.")
                                      : Text("ValidatorCrashed", "The validation executable ended abnormally.")),
                    ruleFile);
        return false;
    }
    // The old result was removed before the program started, so a file found here was written by
    // this run.
    if (!FileExists(resultFile)) {
        ShowFailure(attempt() + " " + Text("NoResultFile", "Failed to create the validation result file."), ruleFile);
        return false;
    }
    const bool valid = ReadResults(resultFile);
    ValidationFileLabel->SetCaption(BaseName(ruleFile));
    // Errors open the window. A valid result does not, but if the window is already open it comes
    // to the front with the new text.
    if (!valid) Show();
    if (GetVisible()) ShowInFront();
    return valid;
}

bool TMARCValidationInterface::MakeFolder() {
    // One folder serves the window's runs; made again when it is gone.
    std::error_code error;
    if (!folder_ || folder_->Path().empty() || !std::filesystem::is_directory(folder_->Path(), error)) {
        folder_.reset();
        folder_ = std::make_unique<TPrivateFolder>("halvex-validate");
    }
    if (!folder_->Path().empty()) return true;
    // Giving up the folder object may change errno, and the caller describes the failure from it.
    const int reason = errno;
    folder_.reset();
    errno = reason;
    return false;
}

void TMARCValidationInterface::ValidateAhead(TMARCRec& record) {
    // The earlier run uses the same two files, so it is ended before they are touched.
    ahead_.reset();
    try {
        const std::string ruleName =
            TValidationFileSelector::GetRuleFileName(record, TRuleFileContext::FromSettings(Settings()));
        TPartialPtr<TMARCRec> copy = record.Clone();
        // The copy is prepared exactly as ValidateRecord does it. A difference in the steps would
        // give another text, and the run would be thrown away there.
        copy->RemoveEmptyFields();
        BuildRecordText(*copy, false);
        // Nothing is asked or shown here: whenever something is lacking no run is kept, and
        // ValidateRecord later does the whole work and reports the trouble.
        const std::string exe = FindValidatorWithoutAsking(Settings());
        const std::string ruleFile = FileExists(exe) ? FindRuleFile(ruleName) : "";
        if (ruleFile.empty() || !MakeFolder()) return;
        auto ahead = std::make_unique<TValidationAhead>();
        ahead->Exe = exe;
        ahead->RuleFile = ruleFile;
        ahead->Folder = folder_->Path();
        ahead->Text = BuildRecordText(*copy, true);
        const std::string recordFile = ahead->Folder + "/record.tmp";
        const std::string resultFile = ahead->Folder + "/result.tmp";
        std::error_code error;
        std::filesystem::remove(resultFile, error);
        if (!WriteRecordFile(recordFile, ahead->Text)) return;
        // Returns as soon as the program has started; waiting for it is left to ValidateRecord.
        ahead->Run = StartProgram(exe, {recordFile, ruleFile, resultFile}, timeLimitMs_, ahead->Program);
        // Kept only once it runs. A failed start is forgotten, and the validation tries again for
        // itself.
        if (ahead->Run.Started) ahead_ = std::move(ahead);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
        // What went wrong is for the validation itself to show.
    }
}

// Ends the waiting run and waits until it is gone; without one, nothing happens.
void TMARCValidationInterface::DropAhead() { ahead_.reset(); }

bool TMARCValidationInterface::ReadResults(const std::string& resultFile) {
    ErrorMemo->GetLines().Clear();
    std::ifstream in(resultFile, std::ios::binary);
    std::string line;
    bool first = true;
    bool valid = false;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        // Lines may end in CR LF, and a CR left in place would keep the comparison below from
        // matching.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the exact words on the very first line make the record valid; the same words
        // further down are listed like other text. An empty result file therefore counts as not
        // valid.
        if (first && line == "No errors") {
            line = Text("NoErrors", "No Errors");
            valid = true;
        }
        first = false;
        lines.push_back(line);
    }
    for (const std::string& text : lines) ErrorMemo->GetLines().Add(text);
    // Puts the caret at the start, so that the list opens at its first message and not at its
    // last.
    ErrorMemo->SetSelStart(0);
    return valid;
}

}  // namespace halvex
