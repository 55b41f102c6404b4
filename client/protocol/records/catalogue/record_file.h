#pragma once
// Record files: plain concatenations of ISO 2709 records (".rec" record
// files, ".wfm" workforms); a record in a file is found by its byte offset.
// The functions keep the record's file state (FileName, FileOffset,
// FileLength, InFile, SavedToFile) in step with what they did.

#include <cstdint>
#include <string>
#include <string_view>

namespace halvex {

class TMARCRec;

// The file's size in bytes; 0 when it does not exist.
std::int64_t GetFileSize(const std::string& fileName);

// Reads the record at offset (it must start there). Raises Exception for a
// missing file, ReadError for a length that is not five digits.
// The record length of a leader's first five bytes; ReadError when they are
// not five digits.
std::int64_t LeaderRecordLength(std::string_view head);
void ReadFromFile(TMARCRec& record, const std::string& fileName, std::int64_t offset);

// Writes the record as the whole content of the file. A name without "."
// gets ".wfm" for a workform, ".rec" otherwise.
void SaveToFile(TMARCRec& record, const std::string& fileName, bool dummyData);

// Writes the record back over its own bytes in FileName. The new file is
// written beside the old one and renamed over it, so a failure leaves the
// old file whole. Raises EFileError when the record's bytes are no longer
// where FileOffset and FileLength say (the file changed underneath).
void UpdateInFile(TMARCRec& record, bool dummyData);

// Adds the record at the end of the file (SaveToFile for a new one).
void AppendToFile(TMARCRec& record, const std::string& fileName);

}  // namespace halvex
