#pragma once
// An acquisitions status list (acquisitions parameters 10002 order lines,
// 10004 receipts, 10015 invoices, 10016 payments, 10017 credits): rows of
// 0 id, 1 name, 2 rank, 3 default, 4 hidden, 5 status type, 6 institution.
// Read once when made; a row that cannot be read is left out (one log line).
// Finds never fail: a status that is not there is the placeholder (id -1,
// empty name, rank and type -1, institution -1).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

class TAcqzStatus : public TObject {
public:
    int32_t Id = -1;
    std::string Name;
    int32_t Rank = -1;
    bool IsDefault = false;
    bool IsHidden = false;
    int32_t StatusType = -1;
    int32_t InstitutionId = -1;
};

class TAcqzStatuses : public TObject {
public:
    // Reads the parameter from the connection's cache, asking the server
    // once when it is not there; nullptr or an absent parameter gives only
    // the placeholder. Institution: the list's own, which the operations
    // marked "of the list's institution" compare with plainly (-1 matches
    // only the statuses of institution -1).
    TAcqzStatuses(IParameterSource* connection, int32_t institution, int32_t parameterNumber);

    int GetCount() const { return static_cast<int>(statuses_.size()); }
    int32_t GetInstitution() const { return institution_; }

    // The first status with that id, of any institution.
    const TAcqzStatus& FindStatus(int32_t id) const;
    // The first of the list's institution with that id.
    const TAcqzStatus& FindInstitutionStatus(int32_t id) const;
    // The first of the list's institution that is the default.
    const TAcqzStatus& GetDefaultStatus() const;
    // The first of the list's institution of that type.
    const TAcqzStatus& FindStatusByType(int32_t statusType) const;
    // The first whose name is the text exactly, of any institution.
    const TAcqzStatus& FindStatusByName(const std::string& name) const;
    // Its position among what ListStatuses lists without its flag; -1 when
    // it is not among them.
    int IndexOfStatus(int32_t id) const;
    // Append (without clearing) the names with the status as object: the
    // list's institution's statuses that are not hidden, in row order; with
    // onlyStatusFive only the first of them whose id is 5.
    void ListStatuses(ui::TStrings& strings, bool onlyStatusFive = false) const;
    // Every status of the list's institution, hidden ones too.
    void ListAllStatuses(ui::TStrings& strings) const;
    // The status an order's lines combine to: a rank of 2 wins over any
    // other, else the higher rank; equal ranks give the lower id.
    static const TAcqzStatus& PreferStatus(const TAcqzStatus& a, const TAcqzStatus& b);

private:
    bool IsListed(const TAcqzStatus& status) const;

    int32_t institution_;
    std::vector<std::unique_ptr<TAcqzStatus>> statuses_;
    TAcqzStatus placeholder_;
};

}  // namespace halvex
