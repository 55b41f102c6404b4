#pragma once
// The slips that travel with serial titles to the binder: one per title,
// with its binding instructions, notes, the libraries whose copies are in
// the parcel and a spine-label text; all printed in one job through the
// binding-slip template.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/output/formatters/print_device.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "utilities/algorithms.h"
#include "utilities/object.h"

namespace halvex {

class IParameterSource;
class TConnection;
class TQelBindingTitleRecord;

class IParticipantSummary : public virtual IInterface {
public:
    virtual int32_t GetLocationId() const = 0;
    virtual std::string GetName() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual void IncrementCount() = 0;
};
using IParticipantSummaryPtr = std::shared_ptr<IParticipantSummary>;

class TParticipantSummary : public IParticipantSummary {
public:
    TParticipantSummary(int32_t locationId, std::string name, int32_t count)
        : locationId_(locationId), name_(std::move(name)), count_(count)
    {
    }
    int32_t GetLocationId() const override { return locationId_; }
    std::string GetName() const override { return name_; }
    int32_t GetCount() const override { return count_; }
    void IncrementCount() override { ++count_; }

private:
    int32_t locationId_;
    std::string name_;
    int32_t count_;
};

class TParticipantMatch : public IUnaryFunction {
public:
    explicit TParticipantMatch(int32_t locationId) : locationId_(locationId) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t locationId_;
};

class TQelBindingSlip : public TObject, public IQelBindingSlip {
public:
    // Names and locations are read on connection (nullptr: the current one).
    TQelBindingSlip(TQelBindingTitleRecord& title, int lineNumber, IParameterSource* connection = nullptr);
    std::string GetLineNumberText() const override { return lineNumber_; }
    std::string GetControlNumber() const override { return lccn_; }
    std::string GetCallNumber() const override { return callNumber_; }
    std::string GetQelBindingType() const override { return qelBindingType_; }
    std::string GetQelAttributes() const override { return qelAttributes_; }
    std::string GetParticipantBindingType() const override { return participantBindingType_; }
    std::string GetParticipantAttributes() const override { return participantAttributes_; }
    // Each participant as name, " (", count, "); ", the last one too.
    std::string GetParticipantSummaryText() const override;
    std::string GetNotes() const override { return notes_; }
    std::string GetSpineLabel() const override { return spineLabel_; }
    const std::vector<IParticipantSummaryPtr>& GetParticipants() const { return participants_; }

private:
    std::string lineNumber_, lccn_, callNumber_, qelBindingType_, qelAttributes_, participantBindingType_,
        participantAttributes_, notes_, spineLabel_;
    std::vector<IParticipantSummaryPtr> participants_;
};

class IQelBindingSlipManager : public virtual IInterface {
public:
    virtual int AddSlip(TQelBindingTitleRecord& title, int lineNumber) = 0;
    virtual void PrintSlips() = 0;
};

class TQelBindingSlipManager : public IQelBindingSlipManager {
public:
    // connection: where names are read and the slips print from (nullptr:
    // the current one); device: where they are drawn (nullptr: the
    // program's printer).
    explicit TQelBindingSlipManager(TConnection* connection = nullptr, IPrintDevicePtr device = nullptr);
    int AddSlip(TQelBindingTitleRecord& title, int lineNumber) override;
    // One job without the Print window; nothing at all without slips.
    void PrintSlips() override;
    int GetSlipCount() const { return static_cast<int>(slips_.size()); }

private:
    TConnection* connection_;
    IPrintDevicePtr device_;
    std::vector<std::unique_ptr<TObject>> slips_;
};

}  // namespace halvex
