#pragma once
// Status changes that the batch item editor queues and applies, in queue
// order, to every item it has opened and locked: add a status with a
// location, delete a status, or give a status a new location. Deletes and
// modifies that do not apply are reported to the window's status report;
// an add that does not apply is skipped silently.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TConnection;
class TItemRecord;
class IItemStatusReportBuilder;

// The status names of the institution that owns a location: what the
// commands and the report ask of the window's connection.
class IItemStatusNames : public virtual IInterface {
public:
    // False when there is no connection to ask.
    virtual bool HasConnection() const = 0;
    // The name of code among the statuses of location's institution (the
    // connection's own institution when the location belongs to none);
    // empty when the code has no name there.
    virtual std::string StatusName(int32_t code, int32_t location) = 0;
};
using IItemStatusNamesPtr = std::shared_ptr<IItemStatusNames>;
// Over the circulation parameters of connection; nullptr: no connection.
IItemStatusNamesPtr ConnectionStatusNames(TConnection* connection);

class IStatusCommand : public virtual IInterface {
public:
    virtual void Execute(TItemRecord& item) = 0;
    // "ADD", "DELETE" or "MODIFY".
    virtual std::string GetName() const = 0;
    virtual int32_t GetStatusCode() const = 0;
    // -1 for a delete.
    virtual int32_t GetLocationCode() const = 0;
};
using IStatusCommandPtr = std::shared_ptr<IStatusCommand>;
using TStatusQueue = std::vector<IStatusCommandPtr>;

class IUpdateStatusCommand : public virtual IInterface {
public:
    virtual bool OnlyIfLatest() const = 0;
};

class TAddStatusCommand : public IStatusCommand {
public:
    // names: the window's connection (the institution of each item's location decides).
    TAddStatusCommand(int32_t statusCode, int32_t locationCode, IItemStatusNamesPtr names);

    void Execute(TItemRecord& item) override;
    std::string GetName() const override { return "ADD"; }
    int32_t GetStatusCode() const override { return statusCode_; }
    int32_t GetLocationCode() const override { return locationCode_; }

    bool IsStatusAbsent(const TItemRecord& item) const;
    bool IsValidForLocation(int32_t itemLocation) const;

private:
    int32_t statusCode_;
    int32_t locationCode_;
    IItemStatusNamesPtr names_;
};

class TUpdateStatusCommand : public IStatusCommand, public IUpdateStatusCommand {
public:
    TUpdateStatusCommand(int32_t statusCode, std::shared_ptr<IItemStatusReportBuilder> report, bool onlyIfLatest);

    int32_t GetStatusCode() const override { return statusCode_; }
    bool OnlyIfLatest() const override { return onlyIfLatest_; }

    // The 1-based position of the first status with the command's code; -1 when none.
    int FindStatus(const TItemRecord& item) const;
    // Found, and with only-if-latest no status dated later than the found one.
    bool CanApply(const TItemRecord& item) const;
    void ReportFailure(const TItemRecord& item);

    static constexpr const char* ProblemRetrievingLastStatus = "Problem retrieving item last status";
    static constexpr const char* NoStatuses = "Item has no statuses";
    // The text of the item's last status, or one of the two texts above.
    static std::string LastStatusText(const TItemRecord& item);

private:
    int32_t statusCode_;
    bool onlyIfLatest_;
    std::shared_ptr<IItemStatusReportBuilder> report_;
};

class TDeleteStatusCommand : public TUpdateStatusCommand {
public:
    TDeleteStatusCommand(int32_t statusCode, std::shared_ptr<IItemStatusReportBuilder> report, bool onlyIfLatest);
    void Execute(TItemRecord& item) override;
    std::string GetName() const override { return "DELETE"; }
    int32_t GetLocationCode() const override { return -1; }
};

class TModifyStatusCommand : public TUpdateStatusCommand {
public:
    TModifyStatusCommand(int32_t statusCode, std::shared_ptr<IItemStatusReportBuilder> report, bool onlyIfLatest,
                         int32_t newLocation);
    void Execute(TItemRecord& item) override;
    std::string GetName() const override { return "MODIFY"; }
    int32_t GetLocationCode() const override { return newLocation_; }

private:
    int32_t newLocation_;
};

class IStatusCommandManager : public virtual IInterface {
public:
    // Whether a command for statusCode (and locationCode; -1 none) may join the queue.
    virtual bool CanQueue(int32_t statusCode, const TStatusQueue& queue, int32_t locationCode) const = 0;
};

// A status already queued is refused; for a command with a location, so is
// a location that a queued command already carries.
class TStatusCommandsManager : public IStatusCommandManager {
public:
    bool CanQueue(int32_t statusCode, const TStatusQueue& queue, int32_t locationCode) const override;
};

}  // namespace halvex
