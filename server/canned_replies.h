#pragma once
// Canned replies for the server tasks that have no behaviour of their own
// yet: the private extended-service packages and the private request
// families 4 to 7 (PDU 200). One reply a line, read from a text file:
//
//   es <package OID> <operation status> [<tag>=<value> ...]
//   pdu <subsystem> <request operation> <reply operation> [<tag>=<value> ...]
//   pdu <subsystem> * <reply operation> diag=<tag> [<tag>=<value> ...]
//
// Fields are those of the reply's result part by context tag (the wrapper
// SEQUENCEs of a wrapped package are filled in); a value is true, false, an
// integer, a "quoted text" (\" and \\ escape), [1,2,3] for a list of
// integers or diag:<condition> for a list of one Bib-1 diagnostic. Fields
// not given take empty values. The "*" line of a subsystem answers its
// operations without a line of their own, with a diagnostic at the field
// diag names. '#' starts a comment.

#include <map>
#include <string>
#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/exceptions.h"

namespace halvex::server {

HALVEX_EXCEPTION(ECannedReplyError, Exception);

class TCannedReplies {
public:
    struct TPackageReply {
        int OperationStatus = 1;
        TBERValue Result;  // the package CHOICE with its taskPackage alternative
    };
    struct TPduReply {
        int ReplyOperation = 0;
        TBERValue Record;            // the reply operation's SEQUENCE
        size_t DiagnosticSlot = 0;   // fallbacks: where the diagnostic goes
        bool DiagnosticList = false;  // that field is a SEQUENCE OF DiagRec
    };

    // Raises ECannedReplyError "<file>:<line>: <what>".
    void LoadFile(const std::string& path);
    void LoadText(const std::string& text, const std::string& sourceName);

    // nullptr when the table has no reply.
    const TPackageReply* FindPackage(const std::string& oid) const;
    // The operation's own reply, else the subsystem's fallback (fallback
    // then true); nullptr when neither exists.
    const TPduReply* FindPdu(int subsystem, int operation, bool& fallback) const;

    size_t GetPackageCount() const { return packages_.size(); }
    size_t GetPduCount() const { return pdus_.size(); }

private:
    std::map<std::string, TPackageReply> packages_;
    std::map<std::pair<int, int>, TPduReply> pdus_;  // operation -1: the fallback
};

// A value of a table with every mandatory field filled in (0, false, empty
// texts, empty lists, the first alternative of a CHOICE).
TBERValue DefaultValue(const TTagEntry& entry, int depth = 0);
// The innermost SEQUENCE of a package reply made by DefaultValue: wrapper
// SEQUENCEs of one SEQUENCE field are filled in on the way; table becomes
// that sequence's table.
TBERValue* InnermostSequence(TBERValue& value, const TTagTable*& table);

}  // namespace halvex::server
