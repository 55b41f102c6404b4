#pragma once
// The EDIFACT tracker's deletes: one private package per kind of entry,
// each able to take along what stands behind the entry (the invoice, the
// order or line, the bibliographic record, the vendor's file). Integers go
// out only when set; the flags always, false until set. The reply is a
// TXarEdifactTrackerDeleteResponse (acqz_task_packages.h).

#include <cstdint>

#include "client/protocol/cat/extended_services.h"

namespace halvex {

inline constexpr int kEdifactInvoiceDeletePackage = 13;
inline constexpr int kEdifactOrdersDeletePackage = 14;
inline constexpr int kEdifactOrderRequestDeletePackage = 15;
inline constexpr int kEdifactClaimsDeletePackage = 16;
inline constexpr int kEdifactOrderResponseDeletePackage = 17;

// What the five share: the package and its flags cleared.
class TXarESEdifactDeleteRequest : public TXarESPackageRequest {
public:
    int GetPackage() const { return package_; }

protected:
    TXarESEdifactDeleteRequest(TObject* connection, int package, int flags, const char* missingText)
        : TXarESPackageRequest(connection, PrivatePackageOid(package), TPackageShape::Flat, missingText),
          package_(package)
    {
        for (int slot = 2; slot < 2 + flags; ++slot) SetBoolField(static_cast<size_t>(slot), false);
    }
    void SetInt(size_t slot, int32_t value) { SetIntField(slot, value); }

private:
    int package_;
};

class TXarESEdifactInvoiceDeleteRequest : public TXarESEdifactDeleteRequest {
public:
    explicit TXarESEdifactInvoiceDeleteRequest(TObject* connection)
        : TXarESEdifactDeleteRequest(connection, kEdifactInvoiceDeletePackage, 2,
                                     "ESEdifactInvoiceDeleteRequest: missing request")
    {
    }
    // An entry without a created invoice.
    void SetEntryId(int32_t id) { SetInt(0, id); }
    // An entry whose invoice was created.
    void SetInvoiceEntryId(int32_t id) { SetInt(1, id); }
    void SetDeleteInvoice(bool value) { SetBoolField(2, value); }
    void SetDeleteFile(bool value) { SetBoolField(3, value); }
};

class TXarESEdifactOrdersDeleteRequest : public TXarESEdifactDeleteRequest {
public:
    explicit TXarESEdifactOrdersDeleteRequest(TObject* connection)
        : TXarESEdifactDeleteRequest(connection, kEdifactOrdersDeletePackage, 1,
                                     "ESEdifactOrdersDeleteRequest: missing request")
    {
    }
    void SetEntryId(int32_t id) { SetInt(0, id); }
    void SetOrderId(int32_t id) { SetInt(1, id); }
    void SetDeleteOrder(bool value) { SetBoolField(2, value); }
};

class TXarESEdifactOrderRequestDeleteRequest : public TXarESEdifactDeleteRequest {
public:
    explicit TXarESEdifactOrderRequestDeleteRequest(TObject* connection)
        : TXarESEdifactDeleteRequest(connection, kEdifactOrderRequestDeletePackage, 5,
                                     "ESEdifactOrderRequestDeleteRequest: missing request")
    {
    }
    // A MARC order entry without an order.
    void SetEntryId(int32_t id) { SetInt(0, id); }
    // A MARC order entry with an order.
    void SetOrderEntryId(int32_t id) { SetInt(1, id); }
    void SetDeleteOrderLine(bool value) { SetBoolField(2, value); }
    void SetCancelOrderLine(bool value) { SetBoolField(3, value); }
    void SetDeleteBib(bool value) { SetBoolField(4, value); }
    void SetDeleteFile(bool value) { SetBoolField(5, value); }
    // Even when another order uses the record.
    void SetForceBibDelete(bool value) { SetBoolField(6, value); }
};

class TXarESEdifactClaimsDeleteRequest : public TXarESEdifactDeleteRequest {
public:
    explicit TXarESEdifactClaimsDeleteRequest(TObject* connection)
        : TXarESEdifactDeleteRequest(connection, kEdifactClaimsDeletePackage, 1,
                                     "ESEdifactClaimsDeleteRequest: missing request")
    {
    }
    void SetEntryId(int32_t id) { SetInt(0, id); }
    void SetClaimId(int32_t id) { SetInt(1, id); }
    void SetDeleteClaim(bool value) { SetBoolField(2, value); }
};

class TXarESEdifactOrderResponseDeleteRequest : public TXarESEdifactDeleteRequest {
public:
    explicit TXarESEdifactOrderResponseDeleteRequest(TObject* connection)
        : TXarESEdifactDeleteRequest(connection, kEdifactOrderResponseDeletePackage, 1,
                                     "ESEdifactOrderResponseDeleteRequest: missing request")
    {
    }
    // A response without an order.
    void SetEntryId(int32_t id) { SetInt(0, id); }
    // A response that belongs to an order.
    void SetMatchedEntryId(int32_t id) { SetInt(1, id); }
    void SetDeleteFile(bool value) { SetBoolField(2, value); }
};

}  // namespace halvex
