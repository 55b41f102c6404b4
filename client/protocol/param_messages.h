#pragma once
// The private parameter request and response (PDU 200, subsystem 3), by
// which the client loads the server's configuration parameters. The same
// record arrives as user information of the initialize response.

#include <vector>

#include "client/protocol/ovel_request.h"

namespace halvex {

// Operation [1]: action, flag and the parameter numbers asked for.
class TXarParameterRequest : public TXarPDU {
public:
    explicit TXarParameterRequest(TObject* connection);

    void SetAction(int value);
    void SetFlag(int value);
    // Appends the number unless the list holds it already.
    void AddParameterNumber(int number);
    std::vector<int> GetParameterNumbers() const;
};

// Operation [0]: the parameter kind (0 general, 1 acquisitions,
// 2 circulation) and the parameter entries.
class TXarParameterResponse : public TXarOvelResponse {
public:
    // Anything but PDU 200, subsystem 3, operation 0 raises EXarInvalidData
    // "Create: PDU is not ConfigureOperation".
    TXarParameterResponse(TObject* connection, TBERValue record);

    int GetParameterKind() const;
    // The entries: each a parameter number and its value CHOICE.
    int GetEntryCount() const;
    // -1 outside 0 to count-1.
    int GetEntryNumber(int index) const;
    // The value CHOICE of entry index (absent outside 0 to count-1).
    const TBERValue& GetEntryValue(int index) const;

private:
    const TBERValue& Operation() const;
};

}  // namespace halvex
