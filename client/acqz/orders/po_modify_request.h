#pragma once
// The modify-order request (private acquisitions operation 2): adds,
// updates, deletes, cancels, renews or unlocks a purchase order. The header
// and the lines are written by the order record's own writers, so what the
// request sends is what the record reads. The server answers with an add
// response.

#include <cstdint>
#include <string>

#include "client/protocol/ovel_request.h"

namespace halvex {

class TXarRecAcqzPO;
class TXarAcqzPODetailList;

enum : int { kModifyOrderRequest = 2 };

// Action codes of the request ([3]).
enum : int32_t {
    kModifyOrderAdd = 0,
    kModifyOrderUpdate = 1,
    kModifyOrderDelete = 2,
    kModifyOrderUnlock = 4,
    kModifyOrderCancel = 5,
    kModifyOrderRenew = 6,
    kModifyOrderViewedUpdate = 7,
};

class TXarAcqzModifyPORequest : public TXarOvelRequest {
public:
    // Order id -1, no header, no lines, action -1, not confirmed, no reason.
    explicit TXarAcqzModifyPORequest(TObject* connection);

    void SetOrderId(int32_t id);
    void SetAction(int32_t code);
    // The user accepted the server's warnings: the request is sent again.
    void SetConfirmed(bool confirmed);
    // Written even when empty.
    void SetDeletionReason(const std::string& reason);

    // SetHeader, then SetLines with the order's lines.
    void SetOrder(const TXarRecAcqzPO* order);
    // The order's header; nullptr drops the one set before.
    void SetHeader(const TXarRecAcqzPO* order);
    // Every line in list order, deleted ones too; nullptr or a list without
    // lines leaves the lines out.
    void SetLines(const TXarAcqzPODetailList* lines);
};

}  // namespace halvex
