#pragma once
// ISO 2709 exchange form of a MARC record (24-byte leader, 12-byte directory
// entries, 0x1E after each field, 0x1F before each subfield code, 0x1D at the
// end), read and written from whole in-memory texts.
//
// The reader is lenient: every problem it finds goes to the parse messenger as
// a warning or an error, the record keeps what could be read, and nothing is
// thrown at the caller. It never reads outside the text it is given.

#include <memory>
#include <string>
#include <string_view>

#include "utilities/exceptions.h"
#include "utilities/object.h"

namespace halvex {

class TMARCRec;

// A record that cannot be read.
HALVEX_EXCEPTION(ReadError, Exception);
// A record too long to write.
HALVEX_EXCEPTION(RecFileExceedsMaxSizeException, Exception);

inline constexpr int kMaxFieldLength = 9999;
inline constexpr int kMaxRecordLength = 99999;

// Where reading issues go: the issue window of the user interface, a log, or
// a test's collector. The issue is the full text ("Warning: ..."), data the
// record text it refers to.
class IParseIssueReporter : public virtual IInterface {
public:
    virtual void Report(const std::string& issue, const std::string& data) = 0;
};

// The reader's messenger. Without a reporter the issues are dropped.
class TParseMessenger {
public:
    // "Warning: <message>" / "Error: <message>" (texts of section "TParseMessenger").
    static void Warning(const std::string& message, const std::string& data);
    static void Error(const std::string& message, const std::string& data);
    static void Report(const std::string& issue, const std::string& data);
    // The record text of an issue as the issue window shows it: the leader,
    // the complete directory entries (tag, length, start) and the fields,
    // one per line.
    static std::string FormatRecordText(const std::string& data);

    static void SetReporter(std::shared_ptr<IParseIssueReporter> reporter);
    static const std::shared_ptr<IParseIssueReporter>& GetReporter();
};

// A text of the reader and writer by key: looked up in the section of the
// record's class; the built-in default texts belong to section "TMARCRec", and
// elsewhere a missing text shows the key.
std::string GetIso2709Message(const std::string& section, const std::string& key);

// Replaces the record's leader and tags by those read from ISO 2709 text and
// resets its file and database state. Structural errors end the reading with
// an error report; the tags read before them stay.
void ParseRecord(TMARCRec& record, std::string_view data);

// The record as ISO 2709 text; with dummyData every subfield's data is
// "DUMMY DATA". Raises Exception for a field over 9999 bytes and
// RecFileExceedsMaxSizeException for a record over 99999 bytes.
std::string BuildRecordText(const TMARCRec& record, bool dummyData);

}  // namespace halvex
