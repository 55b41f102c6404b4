#pragma once
// Circulation and account task packages: the session's location, patron
// updates, password change, lost or damaged items, offline transactions,
// server e-mail and deposit-account transactions.

#include <string>

#include "client/protocol/cat/extended_services.h"

namespace halvex {

// 1.2.840.10003.9.1000.24.2: the request part is the location number.
class TXarESChangeLocationRequest : public TXarESPackageRequest {
public:
    explicit TXarESChangeLocationRequest(TObject* connection);
    // 1 the location number.
    void SetInteger(int index, int value);
};

// 1.2.840.10003.9.1000.24.3.
class TXarESPatronUpdateRequest : public TXarESPackageRequest {
public:
    explicit TXarESPatronUpdateRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(3), TPackageShape::Flat,
                               "ESPatronUpdateRequest: missing Update request")
    {
        SetPatronId("");
        SetUpdateKind(0);
    }
    void SetPatronId(const std::string& id) { SetTextField(0, id, false); }
    void SetUpdateKind(int kind) { SetIntField(1, kind); }
};

class TXarPatronUpdateResponse : public TXarESResult {
public:
    explicit TXarPatronUpdateResponse(const TBERValue* data) : TXarESResult(data, "TXarPatronUpdateResponse", 1) {}
};

// 1.2.840.10003.9.1000.24.11: nothing to set.
class TXarESPasswordChangeRequest : public TXarESPackageRequest {
public:
    explicit TXarESPasswordChangeRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(11), TPackageShape::Bare,
                               "ESPasswordChangeRequest: missing request")
    {
    }
};

class TXarPasswordChangeResponse : public TXarESResult {
public:
    explicit TXarPasswordChangeResponse(const TBERValue* data) : TXarESResult(data, "TXarPasswordChangeResponse", 1)
    {
    }
};

// 1.2.840.10003.9.1000.24.20 (the request belongs to the items module).
class TXarLostDamagedItemResponse : public TXarESResult {
public:
    explicit TXarLostDamagedItemResponse(const TBERValue* data)
        : TXarESResult(data, "TXarLostDamagedItemResponse", 1), success_(TXarESResult::GetSuccess())
    {
    }
    bool GetSuccess() const { return success_; }

private:
    bool success_;
};

// 1.2.840.10003.9.1000.24.21: either the content of a station's offline
// transaction file, or the processing of what was received.
class TXarESOfflineTransactionsServicesRequest : public TXarESPackageRequest {
public:
    explicit TXarESOfflineTransactionsServicesRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(21), TPackageShape::Wrapped,
                               "ESOfflineTransactionsReceiveRequest: missing Offline Transactions Service request")
    {
    }
    void Receive(const std::string& text);
    // location -1: all locations.
    void Process(int location, uint8_t option1, int option2, int option3, uint8_t option4);
};

// The upload names its text by its SHA-256 (the request's package name) and
// its station (the description). The server refuses a text it holds
// already with this condition, a warning: nothing of it goes in twice. An
// accepted upload tells of its lines received before with the same
// condition, and of each line it could not read (kept as a failed
// transaction, the rest applied) with the next.
inline constexpr int kOfflineUploadReceivedBefore = 4310;
inline constexpr int kOfflineUploadLineNotRead = 4311;

class TXarOfflineTransactionsServicesResponse : public TXarESResult {
public:
    explicit TXarOfflineTransactionsServicesResponse(const TBERValue* data)
        : TXarESResult(data, "TXarOfflineTransactionsServicesResponse", 1)
    {
    }
};

// 1.2.840.10003.9.1000.24.22.
class TXarESEmailRequest : public TXarESPackageRequest {
public:
    explicit TXarESEmailRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(22), TPackageShape::Wrapped,
                               "ESEmailRequest: missing Send Email request")
    {
    }
    void SetMessage(const std::string& sendTo, const std::string& replyTo, const std::string& attachment,
                    const std::string& fromAddress, const std::string& attachmentName, const std::string& body,
                    const std::string& subject);
};

// Only Success: the package has no diagnostics.
class TXarSendEmailResponse : public TXarESResult {
public:
    explicit TXarSendEmailResponse(const TBERValue* data) : TXarESResult(data, "TXarSendEmailResponse", -1) {}
};

// 1.2.840.10003.9.1000.24.30.
class TXarESDepositAccountRequest : public TXarESPackageRequest {
public:
    explicit TXarESDepositAccountRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(30), TPackageShape::Wrapped,
                               "ESDepositAccountRequest: missing Deposit Account Service request")
    {
        SetIntField(0, -1);
    }
    void SetTransaction1(int accountId, int a, int b);
    // The text alternative when text is given, else the number unless -1.
    void SetTransaction2(int accountId, int a, const std::string& text, int number);
};

class TXarDepositAccountServicesResponse : public TXarESResult {
public:
    explicit TXarDepositAccountServicesResponse(const TBERValue* data)
        : TXarESResult(data, "TXarDepositAccountServicesResponse", 4)
    {
    }
    TDateTime GetTransactionDateTime() const { return TextDateTimeOf(1); }
    int GetField3() const { return static_cast<int>(IntOr(2, -1)); }
    int GetField4() const { return static_cast<int>(IntOr(3, -1)); }
};

}  // namespace halvex
