#pragma once
// The cataloguing unit's shared state and its commands on local files:
// record files (".rec", ".dat": ISO 2709 records one after another, each
// ending in 0x1D) and workforms (".wfm", record files used as templates).

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

class TMARCRec;

// Unit state, made on first need.
struct TCatSysState {
    std::vector<std::string> RecordFileHistory;
    std::vector<std::string> WorkformHistory;
    std::vector<std::string> FormatNames;
    std::string CurrentFolder;
    // The folder CurrentFolder started as, before the user chose one.
    std::string StartFolder;
    std::string NonSortingMarkers;
    int LabelWidth = 0;
};
void InitializeCatSys();
void FinalizeCatSys();
TCatSysState& CatSys();
// The user's own Catalog folder, made on first need (in the case the user
// gave it) and given the shipped workforms the user does not have yet, so
// that every dialog that saves or opens a record file starts where the user
// may write and finds the workforms. The shipped folder when the user's
// cannot be made.
std::string UserCatalogFolder();
// Where Edit Local Record and Edit Workform start: the remembered folder
// once the user has chosen one, before that the user's own Catalog folder
// (made on first use, kept in the case the user gave it), not the
// program's shipped one.
std::string OwnFilesFolder();
// The top margin of a memo in the user's editor font, as the main window
// measured it; 1 without a main window.
int GetMemoTopMargin();

// Tags 301 and 362: a new record from the default workform, or from one the
// user picks.
void CreateRecordFromWorkform(int kind);
// Workforms below the program's folder ("Catalog\CircFly.wfm"; names match
// without regard to case); "WorkformDoesNotExist" when missing.
void NewCircFlyRecord();
void NewAcquisitionsRecord(int kind);

// Tags 303, 316, 350, 313 (records) and 314 (workforms).
void SaveRecord();
void SaveRecordAs();
void AppendRecordTo();
void DeleteLocalFiles(bool records);

// The record of the active editor's current display; nullptr when none.
TMARCRec* GetActiveEditorRecord();
void OpenRecordInEditor(TMARCRec* record);

// The number of 0x1D bytes in the file; 0 when it does not exist.
std::int64_t CountRecordsInFile(const std::string& path);
// Removes the record that starts at offset. EFileError, with the file
// untouched, when no record of its leader's length ending in 0x1D starts
// there or the file cannot be rewritten; the new content goes to a unique
// temporary file in the same folder, synced and renamed over the file. The
// open editors are told (ForgetFileRecord, MoveFileOffsets).
void RemoveRecordFromFile(const std::string& path, std::int64_t offset);
// Copies the file to ChangeFileExtension(path, extension); EFileError when
// that names the file itself.
void BackupRecordFile(const std::string& path, const std::string& extension);
// On the file name only: up to and including its last full stop followed by
// extension; without one, the name less as many final characters as the
// extension has (the whole name when that would leave nothing), followed by
// extension.
std::string ChangeFileExtension(const std::string& path, const std::string& extension);
// Deletes the file and makes the editors forget their records of it.
bool DeleteRecordFile(const std::string& path);

// The open-records list (the editors' captions and numbering).
int CountSameFileBefore(const TMARCRec* record);
int CountServerRecordsBefore(const TMARCRec* record);
int CountNewRecordsBefore(const TMARCRec* record);
int CountEditorsWithFile(const std::string& path);

// A 920 for each value: "<d>a<value> <d>y<yyyymmdd>".
void AddLocalNoteFields(TMARCRec& record, const std::vector<std::string>& values);
// Today as yyyymmdd (tests set the clock).
std::string TodayText();

}  // namespace halvex
