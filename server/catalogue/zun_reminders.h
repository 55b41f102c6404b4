#pragma once
// The registration office's batch reminders, database "DEFAULT-ZUNREMINDER":
// the periodical issues that publishers owe, one row each in zun_reminders
// (publisher authority number, periodical's bibliographic number, issue
// data as 863 subfields, the 853 pattern, MARC language code, raw flag,
// received count, expected date "yyyymmddhhnnss", government flag and the
// language filter's position 0-6).
//
// Terms: Use 30 the expected date with relation 4 (>=) or 2 (<=); 12167 "1"
// every row, "0" the rows that are no government publication; 12168 the
// rows of a language position. The session joins the terms as the query
// says, so a language ORed to the dates brings its rows in whatever their
// date. The answer is one GRS-1 record of schema
// 1.2.840.10003.13.1000.24.59 over the rows found: per publisher (4,1) its
// authority (4,2), per periodical (4,3) its number (4,4) and per issue
// (4,5) the data (4,6), pattern (4,7), language (4,8), raw flag (4,9) and
// received count (4,10, left out when unknown). Its id is the set of rows
// as bits, so rows are numbered 1 to 62.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kZunReminderDatabase = "DEFAULT-ZUNREMINDER";
inline constexpr const char* kZunReminderSchemaOid = "1.2.840.10003.13.1000.24.59";

// The demo periodicals, of the demo publishers (regoffice_demo.h).
inline constexpr const char* kLateLotusQuarterly = "881001";
inline constexpr const char* kLateLotusScience = "881002";
inline constexpr const char* kLateHarbourReview = "881003";
inline constexpr const char* kMissingBambooJournal = "881004";

struct TZunReminderRow {
    int64_t Authority = 0;
    int64_t Periodical = 0;
    std::string Issue;
    std::string Pattern;
    std::string Language;
    bool Raw = false;
    int Received = -1;  // -1: unknown
    std::string Expected;
    bool Government = false;
    int LanguagePosition = 0;
};

// A row; its number (1 to 62).
int64_t AddZunReminder(TCatalogue& catalogue, const TZunReminderRow& row);
// The periodicals' bibliographic records and rows owed days before today,
// and two books ("MISSING Lanterns of Spring", "MISSING Rivers of Gold").
void AddDemoZunReminders(TCatalogue& catalogue);
// Every term searched, "use relation term", oldest first.
std::vector<std::string> ZunReminderSearchTerms(TCatalogue& catalogue);

TRecordIds SearchZunReminders(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds FinishZunReminders(const TRecordIds& ids);
TBERValue PresentZunReminders(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                              const std::string& elementSetName);

}  // namespace halvex::server
