#include "client/cat/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "client/cat/catalogue_services.h"
#include "client/cat/editor_list.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/record_file.h"
#include "client/views/display_row.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

std::unique_ptr<TCatSysState>& StatePtr() {
    static std::unique_ptr<TCatSysState> state;
    return state;
}

std::string CatSysText(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage("CatSys", key);
    return text.empty() || text == GetUnitMessageKey("CatSys", key) ? english : text;
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// A file of the program's folder named the Windows way ("Catalog\acq.wfm").
std::string ProgramFile(const std::string& relative) {
    if (auto found = ResolveDataPath(relative)) return *found;
    return "";
}

void Remember(std::vector<std::string>& history, const std::string& fileName) {
    std::erase(history, fileName);
    history.insert(history.begin(), fileName);
}

bool ValidateForFile(TMARCRec& record) {
    return !TCatalogingRegistryInterface().GetValidateAtSaveToFileTime() || CatalogueServices().ValidateRecord(record);
}

struct TFd {
    int fd = -1;
    ~TFd() {
        if (fd >= 0) close(fd);
    }
};

void ReadExactly(int fd, char* buffer, std::size_t size, std::int64_t at) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, buffer + done, size - done, at + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EFileError("Read error");
        done += static_cast<std::size_t>(n);
    }
}

void WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EFileError(std::string("Write error: ") + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
}

// Copies [from, to) of the source to the end of the target.
void CopyRange(int source, int target, std::int64_t from, std::int64_t to, std::vector<char>& buffer) {
    while (from < to) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(to - from, buffer.size()));
        ReadExactly(source, buffer.data(), n, from);
        WriteAll(target, buffer.data(), n);
        from += static_cast<std::int64_t>(n);
    }
}

}  // namespace

void InitializeCatSys() {
    auto& state = StatePtr();
    if (!state) state = std::make_unique<TCatSysState>();
    if (state->FormatNames.empty())
        state->FormatNames = {"MARC 21", "MARC 21 (ISSN Version)", "CATMARC", "UNIMARC (w/MARC21 Auth)",
                              "UNIMARC (w/UNIMARC Auth)"};
    if (state->CurrentFolder.empty()) {
        state->CurrentFolder = UserCatalogFolder();
        state->StartFolder = state->CurrentFolder;
    }
    const TCatalogingRegistryInterface settings;
    state->NonSortingMarkers = settings.GetNonSortingMarkers();
    state->LabelWidth = settings.GetMaxLabelExtent();
}

void FinalizeCatSys() { StatePtr().reset(); }

std::string UserCatalogFolder() {
    namespace fs = std::filesystem;
    const std::string user = GetUserDataFolder();
    const std::string shipped = GetShippedDataFolder();
    const std::optional<std::string> shippedCatalog =
        shipped.empty() ? std::nullopt : ResolveCaseInsensitive(shipped, "Catalog");
    if (user.empty()) return shippedCatalog.value_or("");
    std::error_code error;
    std::string own = ResolveCaseInsensitive(user, "Catalog").value_or(user + "/Catalog");
    fs::create_directories(own, error);
    if (error) return shippedCatalog.value_or(own);
    // The shipped folder is not the user's to write (an installed copy's
    // share/halvex, a checkout's sources): the workforms it ships are copied
    // here once, where they can be opened, edited and saved beside the
    // user's own records. A workform the user already has is kept.
    if (shippedCatalog && fs::path(*shippedCatalog) != fs::path(own)) {
        for (fs::directory_iterator it(*shippedCatalog, error), end; !error && it != end; it.increment(error)) {
            const fs::directory_entry& entry = *it;
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::error_code kind;
            if (extension != ".wfm" || !entry.is_regular_file(kind)) continue;
            const std::string name = entry.path().filename().string();
            if (ResolveCaseInsensitive(own, name)) continue;
            std::error_code copyError;
            fs::copy_file(entry.path(), fs::path(own) / name, copyError);
            // A copy that fails leaves the dialog the user's own files.
        }
    }
    return own;
}

std::string OwnFilesFolder() {
    const std::string& remembered = CatSys().CurrentFolder;
    if (remembered != CatSys().StartFolder) return remembered;
    const std::string own = UserCatalogFolder();
    return own.empty() ? remembered : own;
}

TCatSysState& CatSys() {
    if (!StatePtr()) InitializeCatSys();
    return *StatePtr();
}

int GetMemoTopMargin() { return GetEditTextMargin(); }

namespace {
// A new record made from the workform: the workform file itself stays as it
// is (a save would otherwise overwrite the shipped template).
bool LoadWorkform(const std::string& fileName) {
    ICatEditor* editor = EnsureEditorWindow();
    return editor && editor->OpenRecordFile(fileName);
}

void WorkformMissing() {
    ui::MessageDlg(CatSysText("WorkformDoesNotExist", "The workform does not exist."), ui::TMsgDlgType::mtError,
                   ui::mbOK);
}

std::string WorkformFilter() {
    return CatSysText("UserWorkforms", "User Workforms") + " (*.wfm)|*.WFM|" + CatSysText("AllFiles", "All Files") +
           " (*.*)|*.*|";
}
}  // namespace

void CreateRecordFromWorkform(int kind) {
    const TCatalogingRegistryInterface settings;
    const std::string workform =
        kind == 362 ? settings.GetMARCEditorDefaultOtherWorkform() : settings.GetMARCEditorDefaultWorkform();
    std::error_code error;
    if (!workform.empty() && std::filesystem::is_regular_file(workform, error)) {
        LoadWorkform(workform);
        return;
    }
    ui::TOpenDialog dialog(nullptr);
    dialog.DefaultExt = "*.wfm";
    dialog.Filter = WorkformFilter();
    dialog.Title = CatSysText("CreateRecord", "Create Record");
    dialog.InitialDir = CatSys().CurrentFolder;
    if (!dialog.Execute()) return;
    if (LoadWorkform(dialog.FileName)) {
        CatSys().CurrentFolder = FolderOf(dialog.FileName);
        Remember(CatSys().WorkformHistory, dialog.FileName);
    }
}

void NewCircFlyRecord() {
    const std::string file = ProgramFile("Catalog\\CircFly.wfm");
    if (file.empty()) return WorkformMissing();
    InitializeCatSys();
    LoadWorkform(file);
}

void NewAcquisitionsRecord(int kind) {
    const std::string file = ProgramFile(kind == 1 ? "Catalog\\seril.wfm" : "Catalog\\acq.wfm");
    if (file.empty()) return WorkformMissing();
    InitializeCatSys();
    ICatEditor* editor = EnsureEditorWindow();
    if (!editor || !editor->OpenRecordFile(file)) return;
    if (TMARCRec* record = editor->GetCurrentRecord()) {
        record->AppendTag("369", "  ", std::string(1, record->GetSubfieldDelimiter()) + "b" + TodayText());
        editor->RefreshDisplay();
    }
}

TMARCRec* GetActiveEditorRecord() {
    ICatEditor* editor = GetActiveEditor();
    return editor ? editor->GetCurrentRecord() : nullptr;
}

void OpenRecordInEditor(TMARCRec* record) {
    if (!record) return;
    // A consortium keeps patron records in the MARC editor: the switch is
    // written off, not only skipped this once.
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* current = handler ? handler->GetCurrentConnection() : nullptr;
    if (current && current->GetGeneralParameters().IsConsortium()) TCatalogingRegistryInterface().SetUsePatronEditor(false);
    CatalogueServices().OpenRecordWithEditorManager(*record);
}

void SaveRecord() {
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    if (!record) return;
    if (record->GetFileName().empty()) return SaveRecordAs();
    editor->FocusEditor();
    if (!ValidateForFile(*record)) return;
    editor->SaveRecordToFile();
}

namespace {
// The save dialog of Save As and Append To; empty when cancelled.
std::string AskFileName(TMARCRec& record, const std::string& titleKey, const std::string& title, bool append) {
    ui::TSaveDialog dialog(nullptr);
    const bool workform = record.GetIsWorkform() && !append;
    if (workform) {
        dialog.Title = CatSysText("SaveWorkformAs", "Save Workform As") + "...";
        dialog.DefaultExt = "*.wfm";
        dialog.Filter = WorkformFilter();
    } else {
        dialog.Title = CatSysText(titleKey, title) + "...";
        dialog.DefaultExt = "*.rec";
        dialog.Filter = CatSysText("Records", "Records") + " (*.rec)|*.REC|" + CatSysText("AllFiles", "All Files") +
                        " (*.*)|*.*|";
    }
    dialog.InitialDir = CatSys().CurrentFolder;
    if (!dialog.Execute() || dialog.FileName.empty()) return "";
    Remember(workform ? CatSys().WorkformHistory : CatSys().RecordFileHistory, dialog.FileName);
    return dialog.FileName;
}
}  // namespace

void SaveRecordAs() {
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    if (!record) return;
    editor->FocusEditor();
    if (!ValidateForFile(*record)) return;
    const std::string fileName = AskFileName(*record, "SaveRecordAs", "Save Record As", false);
    if (fileName.empty()) return;
    if (editor->SaveRecordToFileAs(fileName)) CatSys().CurrentFolder = FolderOf(fileName);
}

void AppendRecordTo() {
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    if (!record) return;
    editor->FocusEditor();
    if (!ValidateForFile(*record)) return;
    const std::string fileName = AskFileName(*record, "AppendRecordTo", "Append Record To", true);
    if (fileName.empty()) return;
    if (editor->AppendRecordToFile(fileName)) CatSys().CurrentFolder = FolderOf(fileName);
}

bool DeleteRecordFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::remove(path, error)) return false;
    for (ICatEditor* editor : GetOpenEditors()) editor->ForgetFile(path);
    return true;
}

void DeleteLocalFiles(bool records) {
    ui::TOpenDialog dialog(nullptr);
    dialog.Options |= ui::ofAllowMultiSelect;
    const std::string all = CatSysText("AllFiles", "All Files") + " (*.*)|*.*";
    if (records) {
        dialog.DefaultExt = "*.rec";
        const std::string files = CatSysText("RecordFiles", "Record Files");
        dialog.Filter = files + " (*.rec)|*.REC|" + files + " (*.dat)|*.DAT|" + all;
        dialog.Title = CatSysText("DeleteLocalRecord", "Delete Local Record");
    } else {
        dialog.DefaultExt = "*.wfm";
        dialog.Filter = CatSysText("UserWorkforms", "User Workforms") + " (*.wfm)|*.WFM|" + all;
        dialog.Title = CatSysText("DeleteWorkform", "Delete Workform");
    }
    dialog.InitialDir = CatSys().CurrentFolder;
    if (!dialog.Execute() || dialog.Files.empty()) return;
    const bool warn = TCatalogingRegistryInterface().GetShowDeleteWarnings();
    const std::string question =
        records ? CatSysText("ConfirmDeleteFile", "Are you sure you want to delete this file?")
                : CatSysText("ConfirmDeleteWorkform", "Are you sure you want to delete this workform?");
    for (const std::string& file : dialog.Files) {
        if (CountRecordsInFile(file) > 1) {
            CatalogueServices().SelectRecordsToDelete(file);
            continue;
        }
        if (warn) {
            const ui::TModalResult answer =
                ui::MessageDlg(question + "\n\r" + file, ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel);
            if (answer == ui::mrCancel) break;
            if (answer != ui::mrYes) continue;
        }
        DeleteRecordFile(file);
    }
    CatSys().CurrentFolder = FolderOf(dialog.Files.front());
}

std::int64_t CountRecordsInFile(const std::string& path) { return TMARCRecFactory::CountRecords(path); }

void RemoveRecordFromFile(const std::string& path, std::int64_t offset) {
    TFd source;
    source.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source.fd < 0) throw EFileError("Cannot open " + path);
    struct stat info {};
    if (fstat(source.fd, &info) != 0) throw EFileError("Cannot read " + path);
    const std::int64_t size = info.st_size;
    // Only a whole record may go: its leader's length, ending in 0x1D.
    if (offset < 0 || offset + 5 > size) throw EFileError("No record starts at offset " + std::to_string(offset));
    char head[5];
    ReadExactly(source.fd, head, sizeof head, offset);
    std::int64_t length = 0;
    try {
        length = LeaderRecordLength(std::string_view(head, sizeof head));
    } catch (const std::exception&) {
        throw EFileError("No record starts at offset " + std::to_string(offset));
    }
    char last = 0;
    if (length < 24 || offset + length > size ||
        (ReadExactly(source.fd, &last, 1, offset + length - 1), last != '\x1d'))
        throw EFileError("No record starts at offset " + std::to_string(offset));

    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::string temp = (folder / ("." + std::filesystem::path(path).filename().string() + ".XXXXXX")).string();
    TFd target;
    target.fd = mkstemp(temp.data());
    if (target.fd < 0) throw EFileError("Cannot create a temporary file in " + folder.string());
    try {
        fchmod(target.fd, info.st_mode & 07777);
        std::vector<char> buffer(1 << 20);
        CopyRange(source.fd, target.fd, 0, offset, buffer);
        CopyRange(source.fd, target.fd, offset + length, size, buffer);
        if (fsync(target.fd) != 0) throw EFileError("Cannot write " + temp);
        const int fd = target.fd;
        target.fd = -1;
        if (close(fd) != 0) throw EFileError("Cannot write " + temp);
        if (std::rename(temp.c_str(), path.c_str()) != 0) throw EFileError("Cannot replace " + path);
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
    for (ICatEditor* editor : GetOpenEditors()) editor->ForgetFileRecord(path, static_cast<std::int32_t>(offset));
    for (ICatEditor* editor : GetOpenEditors())
        editor->MoveFileOffsets(path, static_cast<std::int32_t>(offset), static_cast<std::int32_t>(length));
}

std::string ChangeFileExtension(const std::string& path, const std::string& extension) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) return folder + name.substr(0, dot + 1) + extension;
    if (name.size() <= extension.size()) return folder + name + extension;
    return folder + name.substr(0, name.size() - extension.size()) + extension;
}

void BackupRecordFile(const std::string& path, const std::string& extension) {
    const std::string backup = ChangeFileExtension(path, extension);
    std::error_code error;
    if (backup == path || std::filesystem::equivalent(path, backup, error))
        throw EFileError("A backup cannot replace its own file " + path);
    std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, error);
    if (error) throw EFileError("Cannot copy " + path + " to " + backup);
}

namespace {
bool FromFile(const TMARCRec* record) { return record->GetInFile() && !record->GetFileName().empty(); }

template <class Pred>
int CountBefore(const TMARCRec* record, Pred pred) {
    int count = 0;
    for (const TMARCRec* other : GetOpenRecords()) {
        if (pred(other)) ++count;
        if (other == record) break;
    }
    return count;
}
}  // namespace

int CountSameFileBefore(const TMARCRec* record) {
    return CountBefore(record, [record](const TMARCRec* r) { return r->GetFileName() == record->GetFileName(); });
}

int CountServerRecordsBefore(const TMARCRec* record) {
    return CountBefore(record, [](const TMARCRec* r) { return r->GetInDatabase() && !FromFile(r); });
}

int CountNewRecordsBefore(const TMARCRec* record) {
    return CountBefore(record, [](const TMARCRec* r) { return !r->GetInDatabase() && !FromFile(r); });
}

int CountEditorsWithFile(const std::string& path) {
    int count = 0;
    for (ICatEditor* editor : GetOpenEditors()) count += editor->CountOpenRecordsOfFile(path);
    return count;
}

std::string TodayText() {
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

void AddLocalNoteFields(TMARCRec& record, const std::vector<std::string>& values) {
    const std::string d(1, record.GetSubfieldDelimiter());
    for (const std::string& value : values) record.AppendTag("920", "  ", d + "a" + value + " " + d + "y" + TodayText());
}

}  // namespace halvex
