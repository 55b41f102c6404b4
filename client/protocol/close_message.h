#pragma once
// The close exchange, in both directions.

#include <string>

#include "client/protocol/xar_pdu.h"

namespace halvex {

// APDU 48.
class TXarClose : public TXarPDU {
public:
    // Over a received close; anything else raises EXarInvalidData
    // "Create: PDU is not a Close message".
    TXarClose(TObject* connection, TBERValue record);
    // The client's own close: reason 9 and nothing else.
    static std::unique_ptr<TXarClose> CreateRequest(TObject* connection);

    int GetCloseReason() const;
    // Empty when absent.
    std::string GetDiagnosticInformation() const;
};

}  // namespace halvex
