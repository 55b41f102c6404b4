#pragma once
// The serials requests of the private family (PDU 200, subsystem 7) and the
// serial records that searches deliver in their own syntaxes. So far: the
// reminder requests (operations 8 add, 9 ignore until, 10 delete), which
// the server answers with the acquisitions add response, and the reminder
// record (1.2.840.10003.5.1000.24.18).

#include <cstdint>
#include <string>

#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"

namespace halvex {

inline constexpr const char* kSerialsReminderSyntax = "1.2.840.10003.5.1000.24.18";
enum : int { kSerialsAddReminders = 8, kSerialsIgnoreReminders = 9, kSerialsDeleteReminders = 10 };

// A date-time as the serials requests write it: "yyyymmddhhnnss".
std::string SerialsDateText(TDateTime value);
// "yyyymmdd" with optional hour, minute and second digits; 0 for a text
// shorter than 8 characters or one that is no date.
TDateTime ParseSerialsDateText(const std::string& text);

class TXarSerialsAddRemindersRequest : public TXarOvelRequest {
public:
    // Holdings id and kind -1, no date, an empty remark, no issue.
    explicit TXarSerialsAddRemindersRequest(TObject* connection);
    void SetHoldingsId(int32_t id);
    // 1 for bibliographic levels 'a' and 'm', 0 for another, -1 without a record.
    void SetKind(int32_t kind);
    // 0 leaves the date out.
    void SetIgnoreUntilDate(TDateTime value);
    void SetRemark(const std::string& remark);
    // -1 leaves the issue out.
    void SetIssueId(int32_t id);
};

class TXarSerialsIgnoreRemindersRequest : public TXarOvelRequest {
public:
    // Reminder -1 until set; the date is always sent.
    TXarSerialsIgnoreRemindersRequest(TObject* connection, int32_t reminderId, TDateTime newDate);
};

class TXarSerialsDeleteRemindersRequest : public TXarOvelRequest {
public:
    TXarSerialsDeleteRemindersRequest(TObject* connection, int32_t reminderId);
};

// One serial reminder as the reminder search delivers it.
class TXarRecSerialsReminders : public TXarGeneralRecord {
public:
    TXarRecSerialsReminders(std::string recordSyntax, TBERValue data);

    int32_t GetHoldingsId() const { return Int(1, -1); }
    int32_t GetIssueId() const { return Int(2, -1); }
    std::string GetTitle() const { return Text(3); }
    std::string GetAdditionalInfo() const { return Text(4); }
    // 2: the reminder is not offered for claims.
    int32_t GetStatus() const { return Int(5, -1); }
    // 0 expected, 1 claims, 2 user, 3 past due, 4 bindery, 5 all.
    int32_t GetReminderType() const { return Int(6, -1); }
    std::string GetReminderDateText() const { return Text(7); }
    TDateTime GetReminderDate() const { return ParseSerialsDateText(Text(7)); }
    int32_t GetLocationId() const { return Int(8, -1); }
    std::string GetCopyNumber() const { return Text(9); }
    int32_t GetReminderId() const { return Int(10, -1); }
    std::string GetRemarks() const { return Text(13); }
    int32_t GetClaimCount() const { return Int(14, 0); }

private:
    int32_t Int(int tag, int32_t absent) const;
    std::string Text(int tag) const;
};

// Joins the reminder record to the record factory (once).
void RegisterSerialsRecordClasses();

}  // namespace halvex
