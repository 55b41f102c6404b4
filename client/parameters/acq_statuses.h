#pragma once
// An acquisitions status list (acquisitions parameters 10002 orders, 10004
// receipts, 10015 invoices, 10016 payments, 10017 credits): rows of id,
// name, rank, default flag, hidden flag, status type and institution.

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

class IParameterSource;

struct TAcqzStatus {
    int32_t Id = -1;
    std::string Name;
    int32_t Rank = -1;
    bool IsDefault = false;
    bool IsHidden = false;
    int32_t StatusType = -1;
    int32_t InstitutionId = -1;
};

class TAcqzStatuses {
public:
    // Reads the parameter from the connection's cache, asking the server
    // once when it is not there; nullptr or an absent parameter gives only
    // the placeholder.
    TAcqzStatuses(IParameterSource* connection, int32_t institution, int32_t parameterNumber);

    // The first status with that id, of any institution; else the placeholder.
    const TAcqzStatus& FindStatus(int32_t id) const;
    int GetCount() const { return static_cast<int>(statuses_.size()); }
    int32_t GetInstitution() const { return institution_; }

private:
    int32_t institution_;
    std::vector<TAcqzStatus> statuses_;
    TAcqzStatus placeholder_;
};

}  // namespace halvex
