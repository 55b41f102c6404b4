#pragma once
// The customer account assignment of a bibliographic record at a location:
// the assign-account task package (1.2.840.10003.9.1000.24.25) sent for the
// record and the location, and the account, treatment and shipping method
// the server answers with. The order request window puts them into the one
// location or volume part of a blocked participant's line.

#include <cstdint>

namespace halvex {

class TConnection;

class TQelAssignAccount {
public:
    // Sends the request over the caller's connection and waits for the
    // answer. Without a connection or a task package nothing is assigned; a
    // reply of another kind, an aborted package or a package of another
    // service show an error box and assign nothing. A refusal keeps the
    // answer's treatment and shipping method and lists its diagnostics in a
    // Messages window.
    TQelAssignAccount(TConnection* connection, int32_t recordId, int32_t locationId);

    // The server answered with an assignment.
    bool Answered() const { return answered_; }
    // -1 when the answer names none.
    int32_t GetAccountId() const { return accountId_; }
    int32_t GetTreatment() const { return treatment_; }
    int32_t GetShipMethodId() const { return shipMethodId_; }

private:
    bool answered_ = false;
    int32_t accountId_ = -1;
    int32_t treatment_ = 6;
    int32_t shipMethodId_ = 0;
};

}  // namespace halvex
