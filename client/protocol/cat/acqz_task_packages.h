/*
 * Maps each task package to a request class with setters and, where needed, a response class with
 * getters. A request hands its package number, shape and error text to TXarESPackageRequest, then
 * its setters write fields by zero-based position. A response wraps a decoded value and reads
 * positions on demand, mostly through helpers that take a fallback. Positions are the whole
 * contract: moving one changes which field is meant without any compile error. Responses built
 * with 1 as the last base argument read their own fields from position 2 on.
 */
#pragma once
// Acquisitions and customer task packages: EDIFACT tracker deletes (their
// requests belong to the EDIFACT module), purchase-order cancel, customer
// distribution, account assignment, participant blocks, ISBN publisher
// prefixes, bound volumes and the next binding, box and shipment ids.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/cat/extended_services.h"

namespace halvex {

// 1.2.840.10003.9.1000.24.13 to .17.
class TXarEdifactTrackerDeleteResponse : public TXarESResult {
public:
    // The base class is initialised first, so its GetSuccess can already be called in the
    // initialiser. The result is kept in success_, and this class's own GetSuccess returns that
    // stored value instead of asking the base again.
    explicit TXarEdifactTrackerDeleteResponse(const TBERValue* data)
        : TXarESResult(data, "TXarEdifactTrackerDeleteResponse", 1), success_(TXarESResult::GetSuccess())
    {
    }
    bool GetSuccess() const { return success_; }

private:
    bool success_;
};

// 1.2.840.10003.9.1000.24.23.
class TXarESPurchaseOrderCancelRequest : public TXarESPackageRequest {
public:
    // PrivatePackageOid takes just the last arc, so 23 here corresponds to the identifier ending
    // in .24.23 above. The number and that comment have to change together.
    explicit TXarESPurchaseOrderCancelRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(23), TPackageShape::Flat,
                               "ESPurchaseOrderCancelRequest: missing request")
    {
        // Position 0 is filled at construction, while position 1 stays unwritten until SetField2
        // is called.
        SetField1("");
    }
    void SetField1(const std::string& text) { SetTextField(0, text, false); }
    void SetField2(int value) { SetIntField(1, value); }
};

// Neither Success nor diagnostics: positional fields only.
class TXarPurchaseOrderCancelResponse : public TXarESResult {
public:
    // The -1 goes with a layout that has no leading status fields, which is why this class reads
    // its own data from position 0 and not from 2.
    explicit TXarPurchaseOrderCancelResponse(const TBERValue* data)
        : TXarESResult(data, "TXarPurchaseOrderCancelResponse", -1)
    {
    }
    // Getter names count from one and positions from zero, so GetField6 reads position 5.
    std::string GetField1() const { return TextOf(0); }
    int GetField2() const { return static_cast<int>(IntOr(1, 0)); }
    int GetField3() const { return static_cast<int>(IntOr(2, 0)); }
    bool GetField4() const { return BoolOf(3); }
    std::string GetField5() const { return TextOf(4); }
    // The fallback is -1 here but 0 for fields 2 and 3. For those two, a returned 0 does not tell
    // the caller whether the field was there.
    int GetField6() const { return static_cast<int>(IntOr(5, -1)); }
    std::string GetField7() const { return TextOf(6); }
    int GetField8() const { return static_cast<int>(IntOr(7, -1)); }
    int GetField9() const { return static_cast<int>(IntOr(8, -1)); }
};

// 1.2.840.10003.9.1000.24.24.
class TXarESQelDistributeRequest : public TXarESPackageRequest {
public:
    // Nothing is preset, so the caller has to supply the object id itself.
    explicit TXarESQelDistributeRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(24), TPackageShape::Flat,
                               "ESQelDistributeRequest: missing request")
    {
    }
    void SetObjectId(int id) { SetIntField(0, id); }
    // Passes -1 to SetOptionalInt as the marker value, as SetSecondId does, so -1 should not be
    // used as a real number in either field.
    void SetNumber(int number) { SetOptionalInt(1, number, -1); }
    void SetFlag(bool flag) { SetBoolField(2, flag); }
    void SetSecondId(int id) { SetOptionalInt(3, id, -1); }
};

// Also the result of 1.2.840.10003.9.1000.24.26.
class TXarQelDistributeResponse : public TXarESResult {
public:
    explicit TXarQelDistributeResponse(const TBERValue* data) : TXarESResult(data, "TXarQelDistributeResponse", 1) {}
    // The decoded rows (owned by the task package record); absent when none.
    const TBERValue& GetDistributionRows() const { return SlotOf(Data(), 2); }
};

// 1.2.840.10003.9.1000.24.25.
class TXarESQelAssignAccountRequest : public TXarESPackageRequest {
public:
    explicit TXarESQelAssignAccountRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(25), TPackageShape::Flat,
                               "ESQelAssignAccountRequest: missing request")
    {
        // Both positions are written at once, with different starting values: a request whose
        // setters are not called again carries object id 0 and account id -1.
        SetObjectId(0);
        SetAccountId(-1);
    }
    void SetObjectId(int id) { SetIntField(0, id); }
    void SetAccountId(int id) { SetIntField(1, id); }
};

class TXarQelAssignAccountResponse : public TXarESResult {
public:
    explicit TXarQelAssignAccountResponse(const TBERValue* data)
        : TXarESResult(data, "TXarQelAssignAccountResponse", 1)
    {
    }
    int GetField3() const { return static_cast<int>(IntOr(2, -1)); }
    // The fallback is 6, unlike the -1 and 0 of the neighbouring getters, so a returned 6 may come
    // from the field or from its absence.
    int GetField4() const { return static_cast<int>(IntOr(3, 6)); }
    int GetField5() const { return static_cast<int>(IntOr(4, 0)); }
};

// 1.2.840.10003.9.1000.24.26.
class TXarESQelReceiptDistributeRequest : public TXarESPackageRequest {
public:
    explicit TXarESQelReceiptDistributeRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(26), TPackageShape::Flat,
                               "ESQelReceiptDistributeRequest: missing request")
    {
    }
    void SetReceiptId(int id) { SetIntField(0, id); }
    // Uses the plain integer setter, so -1 has no special role here, unlike in the number field of
    // TXarESQelDistributeRequest.
    void SetNumber(int number) { SetIntField(1, number); }
    void SetText(const std::string& text) { SetTextField(2, text, false); }
};

// 1.2.840.10003.9.1000.24.27.
class TXarESQelBulkSerialsDistributeRequest : public TXarESPackageRequest {
public:
    explicit TXarESQelBulkSerialsDistributeRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(27), TPackageShape::Flat,
                               "ESQelBulkSerialsDistributeRequest: missing request")
    {
        // Sets up the list at position 1 before any AddId call, so a request without ids still has
        // its list handled. Position 0 is not preset.
        ClearList(1);
    }
    void SetObjectId(int id) { SetIntField(0, id); }
    // Appends to the list, so ids accumulate over calls: AddId(7) and then AddId(9) leave both in
    // it.
    void AddId(int id) { AppendInt(1, id); }
};

class TXarQelBulkSerialsDistributeResponse : public TXarESResult {
public:
    explicit TXarQelBulkSerialsDistributeResponse(const TBERValue* data)
        : TXarESResult(data, "TXarQelBulkSerialsDistributeResponse", 1)
    {
    }
    // Returns the ids as a vector of its own in 64 bits, wider than the int that AddId accepts;
    // narrow them with care before feeding them into another request.
    std::vector<int64_t> GetIdList() const { return IntsOf(2); }
};

// 1.2.840.10003.9.1000.24.28.
class TXarESQelParticipantBlockRequest : public TXarESPackageRequest {
public:
    explicit TXarESQelParticipantBlockRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(28), TPackageShape::Flat,
                               "ESQelQelParticipantBlockRequest: missing request")
    {
    }
    void SetBlockId(int id) { SetIntField(0, id); }
};

// Adds no getters, so what a caller can learn is limited to what TXarESResult offers.
class TXarQelParticipantBlockResponse : public TXarESResult {
public:
    explicit TXarQelParticipantBlockResponse(const TBERValue* data)
        : TXarESResult(data, "TXarQelParticipantBlockResponse", 1)
    {
    }
};

// 1.2.840.10003.9.1000.24.29.
class TXarESISBNPublisherPrefixRequest : public TXarESPackageRequest {
public:
    explicit TXarESISBNPublisherPrefixRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(29), TPackageShape::Flat,
                               "ESISBNPublisherPrefixRequest: missing request")
    {
    }
    // The three integers occupy positions 0 to 2 and none is preset, so set all three before
    // sending.
    void SetField1(int value) { SetIntField(0, value); }
    void SetField2(int value) { SetIntField(1, value); }
    void SetField3(int value) { SetIntField(2, value); }
};

class TXarISBNPublisherPrefixResponse : public TXarESResult {
public:
    explicit TXarISBNPublisherPrefixResponse(const TBERValue* data)
        : TXarESResult(data, "TXarISBNPublisherPrefixResponse", 1)
    {
    }
    // The prefix is handed out as text; converting it to a number would lose leading zeros.
    std::string GetPrefix() const { return TextOf(2); }
};

// 1.2.840.10003.9.1000.24.31.
class TXarQelDetermineBoundVolumeESRequest : public TXarESPackageRequest {
public:
    explicit TXarQelDetermineBoundVolumeESRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(31), TPackageShape::Flat,
                               "QelDetermineBoundVolumeESRequest: missing request")
    {
        // The list is at position 0 and is the only field of this request, unlike the bulk serials
        // request, where an object id comes first.
        ClearList(0);
    }
    void AddId(int id) { AppendInt(0, id); }
};

class TXarQelDetermineBoundVolumeESResponse : public TXarESResult {
public:
    explicit TXarQelDetermineBoundVolumeESResponse(const TBERValue* data)
        : TXarESResult(data, "TXarQelDetermineBoundVolumeESResponse", 1)
    {
    }
    // Hands out a reference, not a copy, so do not keep it beyond the life of the record that owns
    // the decoded data.
    const TBERValue& GetRows() const { return SlotOf(Data(), 2); }
};

// 1.2.840.10003.9.1000.24.32, .33 and .34: the next binding, box and
// shipment identifiers.
class TXarQelBindingNextIdESRequest : public TXarESPackageRequest {
public:
    // The Bare shape goes with a request that has no fields, hence no setters. Adding a field
    // would also mean choosing another shape, as the box request does with Flat.
    explicit TXarQelBindingNextIdESRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(32), TPackageShape::Bare,
                               "QelBindingNextIdESRequest: missing request")
    {
    }
};

class TXarQelNextBoxIdESRequest : public TXarESPackageRequest {
public:
    explicit TXarQelNextBoxIdESRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(33), TPackageShape::Flat,
                               "QelNextBoxIdESRequest: missing request")
    {
    }
    // The participant's location id.
    void SetParticipantId(int id) { SetIntField(0, id); }
};

class TXarQelNextShipmentIdESRequest : public TXarESPackageRequest {
public:
    explicit TXarQelNextShipmentIdESRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(34), TPackageShape::Bare,
                               "QelNextShipmentIdESRequest: missing request")
    {
    }
};

// Shared by the three identifier responses below, which differ in the class name they pass up. The
// protected constructor means that only a derived class can be created.
class TXarQelNextIdResponse : public TXarESResult {
public:
    // The identifier is text, so callers should not assume that it parses as a number.
    std::string GetNextId() const { return TextOf(2); }

protected:
    TXarQelNextIdResponse(const TBERValue* data, std::string className) : TXarESResult(data, std::move(className), 1)
    {
    }
};

class TXarQelBindingNextIdResponse : public TXarQelNextIdResponse {
public:
    explicit TXarQelBindingNextIdResponse(const TBERValue* data)
        : TXarQelNextIdResponse(data, "TXarQelBindingNextIdResponse")
    {
    }
};

class TXarQelNextBoxIdResponse : public TXarQelNextIdResponse {
public:
    explicit TXarQelNextBoxIdResponse(const TBERValue* data) : TXarQelNextIdResponse(data, "TXarQelNextBoxIdResponse")
    {
    }
    // Another name for GetNextId; both read position 2, so a change of layout needs to be made
    // just once, in the base class.
    std::string GetBoxId() const { return GetNextId(); }
};

class TXarQelNextShipmentIdResponse : public TXarQelNextIdResponse {
public:
    explicit TXarQelNextShipmentIdResponse(const TBERValue* data)
        : TXarQelNextIdResponse(data, "TXarQelNextShipmentIdResponse")
    {
    }
};

}  // namespace halvex
