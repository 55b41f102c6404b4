#pragma once
// The small order requests: the order-number request (private acquisitions
// operation 13) that asks for, or checks, a new order number; the renewal
// order-number request of a serial order (operation 18); the fund-transfer
// request (operation 15) that moves money between accounts or allocates it
// to one; and the account search that fetches one account record. The
// server answers the private ones with an add response.

#include <cstdint>
#include <string>

#include "client/protocol/ovel_request.h"
#include "client/protocol/search_messages.h"
#include "utilities/int_unit.h"

namespace halvex {

enum : int { kOrderNumberRequest = 13, kFundTransferRequest = 15, kRenewalOrderNumberRequest = 18 };

inline constexpr const char* kAccountResultSet = "ACQ-TMP-ACCOUNT";
inline constexpr const char* kAccountRecordSyntax = "1.2.840.10003.5.1000.24.8";
inline constexpr int kAccountUseAttribute = 5009;

class TXarAcqzPOIdRequest : public TXarOvelRequest {
public:
    // [1] always 1; [2] the typed number, left out when empty; [3] the
    // number's prefix id, left out when -1.
    TXarAcqzPOIdRequest(TObject* connection, int32_t prefixId, const std::string& number);
};

class TXarAcqzSerialPOIdRequest : public TXarOvelRequest {
public:
    explicit TXarAcqzSerialPOIdRequest(TObject* connection);
    // The renewed serial order's number; written only when not empty. The
    // number is not optional: the codec refuses to send a request without one.
    void SetOrderNumber(const std::string& number);
};

class TXarAcqzFundTransferRequest : public TXarOvelRequest {
public:
    // An allocation of nothing to no account until SetTransfer.
    explicit TXarAcqzFundTransferRequest(TObject* connection);
    // Source -1 allocates the amount to the target without a source ([1] 0,
    // no [2].[1]); otherwise the money moves from the source ([1] 1).
    void SetTransfer(int32_t sourceAccountId, int32_t targetAccountId, const std::string& currencyCode,
                     const TDecimalAmount& amount);
};

class TXarAcqzAccountRequest : public TXarSearchRequest {
public:
    // A search of the connection's default database for the account record
    // named by term (use 5009), bounds 1 and 2, replace on; forUpdate adds
    // the type-7 attribute 1 that asks the server to lock the account.
    TXarAcqzAccountRequest(TObject* connection, const std::string& term, bool forUpdate);
};

}  // namespace halvex
