#pragma once
// The server's answer to a batch-reminder search: one GRS-1 record holding
// every reminder to send. Per reminder (4,1) the publisher's authority
// record (4,2) and its periodicals (4,3); per periodical its bibliographic
// record (4,4) and missing issues (4,5); per issue its data (4,6), pattern
// (4,7), language code (4,8), raw flag (4,9) and received count (4,10).
// The views do not own their elements: the record owns the whole tree and
// outlives them.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class IHoldingsIssue : public virtual IInterface {
public:
    virtual std::string GetIssueText() const = 0;
    virtual std::string GetPatternText() const = 0;
    virtual std::string GetLanguageName() const = 0;
    virtual bool GetRawFlag() const = 0;
    virtual int32_t GetReceivedCount() const = 0;
};

class IBibIDHoldingsIssue : public virtual IInterface {
public:
    virtual int32_t GetBibID() const = 0;
    // Of IHoldingsIssue; built on first use and kept.
    virtual IListPtr GetIssues() = 0;
};

class IZunReminder : public virtual IInterface {
public:
    virtual int32_t GetAuthorityNumber() const = 0;
    // Of IBibIDHoldingsIssue; built on first use and kept.
    virtual IListPtr GetPeriodicals() = 0;
};

class IZunReminderResponse : public virtual IInterface {
public:
    // Of IZunReminder; the same list each time.
    virtual IListPtr GetReminders() const = 0;
};

class THoldingsIssue : public IHoldingsIssue {
public:
    explicit THoldingsIssue(const TXarTaggedElement* element) : element_(element) {}
    std::string GetIssueText() const override;
    std::string GetPatternText() const override;
    std::string GetLanguageName() const override;
    bool GetRawFlag() const override;
    int32_t GetReceivedCount() const override;

private:
    const TXarTaggedElement* element_;
};

class TBibIDHoldingsIssue : public IBibIDHoldingsIssue {
public:
    explicit TBibIDHoldingsIssue(const TXarTaggedElement* element) : element_(element) {}
    int32_t GetBibID() const override;
    IListPtr GetIssues() override;

private:
    const TXarTaggedElement* element_;
    IListPtr issues_;
};

class TZunReminder : public IZunReminder {
public:
    explicit TZunReminder(const TXarTaggedElement* element) : element_(element) {}
    int32_t GetAuthorityNumber() const override;
    IListPtr GetPeriodicals() override;

private:
    const TXarTaggedElement* element_;
    IListPtr periodicals_;
};

// Each raises EXarInvalidData for a missing element.
class TZunReminderFactory {
public:
    static std::shared_ptr<IZunReminder> CreateReminder(const TXarTaggedElement* element);
};
class TBibIDHoldingsIssueFactory {
public:
    static std::shared_ptr<IBibIDHoldingsIssue> CreateIssue(const TXarTaggedElement* element);
};
class THoldingsIssueFactory {
public:
    static std::shared_ptr<IHoldingsIssue> CreateIssue(const TXarTaggedElement* element);
};

// Schema 1.2.840.10003.13.1000.24.59.
class TZunReminderResponse : public TXarGenericRecord, public IZunReminderResponse {
public:
    TZunReminderResponse(std::string recordSyntax, TBERValue elementList);
    TZunReminderResponse(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    IListPtr GetReminders() const override { return reminders_; }

private:
    void BuildReminders();
    IListPtr reminders_;
};

// The record class joins the schema table (once).
void RegisterZunReminderResponseClass();

}  // namespace halvex
