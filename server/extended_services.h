#pragma once
// The server side of Extended Services (APDU 46) and of the private request
// families 4 to 7 (PDU 200).
//
// Update (1.2.840.10003.9.5.1.1): insert, replace, delete and special update
// of MARC records (bibliographic, and holdings linked by 004) and of GRS-1
// item records, with the private action qualifier (1.2.840.10003.10.1000.24.2;
// (4, 1) sets the title's masking). An insert always gets a new number; the
// task package names it first in each record's correlation note ("<id>
// <note>"). The named permissions recordAccess.insert, .update and .delete of
// the user's profile decide who may; a refusal is diagnostic 223. Every
// other package and the private families are answered from the canned
// replies; what they do not name gets a diagnostic.
//
// A record another session holds open for modification refuses replace and
// delete with diagnostic 2 "record N is locked by USER"; the holder's
// replace, delete and special update release it, unless the special update
// changes the record's masking or only validates it (cat_updates.h).
//
// A patron record (leader/06 'P') follows the patron rules of
// patron_updates.h; a refusal kept in a record state makes the update partial.

#include <cstdint>
#include <functional>
#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;
class TCannedReplies;
class TParameterTable;

struct TServiceUser {
    std::string Name;
    std::string Profile;
    // The session asking, which may hold record locks (TRecordLocks).
    const void* Session = nullptr;
    // The server's log (the load options a record arrived with); may be empty.
    std::function<void(const std::string& line)> Log;
    // The session's circulation location (0: the user's default).
    int64_t Location = 0;
};

// The extended-services response PDU for a request APDU's body.
TBERValue ExtendedServicesResponse(TCatalogue& catalogue, const TParameterTable* parameters,
                                   const TCannedReplies* canned, const TServiceUser& user, const TBERValue& request);

// The change-location package (1.2.840.10003.9.1000.24.2, the request part
// the location number): done when general parameter 2 of the user's profile
// lists that location, which then becomes location; else operation status 3
// with diagnostic 224 and location unchanged.
TBERValue ChangeLocationResponse(const TParameterTable* parameters, const TCannedReplies* canned,
                                 const TServiceUser& user, const TBERValue& request, int& location);

// The reply PDU for a private request of subsystem 4 to 7; an absent value
// when there is no table to answer from.
TBERValue PrivateReply(const TCannedReplies* canned, const TBERValue& request);

// The record number of a record id: its digits; -1 without any, or for 0.
int64_t NumberOf(const std::string& text);

// Now in UTC as "yyyymmddhhnnss": the stamp of task packages and stored rows.
std::string UtcTimestamp();

// An Update the server refused and kept in a record state, as a search
// finds it (patron_updates.h).
struct TKeptUpdate {
    int Action = 0;
    std::string User;
    std::string Description;  // the state number
    std::string CreatedAt;    // yyyymmddhhnnss
    std::string Note;         // "<id> <type> <text>"
    std::string Record;       // ISO 2709
    int Condition = 0;
    std::string AddInfo;
    std::string Xml;  // the record's XML version, empty when none
};
// The record CHOICE of a NamePlusRecord: the kept Update as a task package
// (1.2.840.10003.5.106); diagnostic 14 for a kept update that is gone (nullptr).
TBERValue KeptUpdateRecord(const TKeptUpdate* kept, int64_t id);

}  // namespace halvex::server
