#pragma once
// The customer's shipments and shipment invoices.
//
// A shipment (schema .24.64, database "DEFAULT-QEL_SHIPPING", the box
// schema too) holds its values under (4,29): the record number (20, 0 when
// absent; a shipment not stored yet carries -1), the shipment id (21), the
// status (22), the date (23), the shippers (24, repeating), the tracking
// number (25), the boxes still available (26) and the boxes assigned to it
// (27), each box a subtree as in qel_box_records.h.
//
// A shipment invoice (schema .24.67) holds its values on the root: number
// (1, -1 when absent), invoice id (2), shipper (3), status (4), total (5, an
// amount), date (6), auto payment allowed (7) and auto payment (8, present
// only when true), two written-only values (9, 10) and its lines (11), one
// per shipment: the shipment id (14), tracking number (15), date (16),
// pieces (17) and the line amount (18).
//
// Line amounts are exact: pieces x unit price + adjustment in decimals.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/customer/qel_box_records.h"
#include "client/protocol/records/tag_iterator.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

inline constexpr int kQelShipmentInvoiceSchema = 67;
inline constexpr const char* kQelAddShipmentInvoiceDatabase = "DEFAULT-QEL_ADD_SHIPMENT_INVOICE";
inline constexpr const char* kQelShipmentInvoiceDatabase = "DEFAULT-QEL_SHIPMENT_INVOICE";

class IQelBoxRecordIterator : public virtual IInterface {
public:
    // A done iterator fails its assertion.
    virtual TQelBoxRecord& GetCurrent() = 0;
};

class TQelBoxRecordIterator : public TTagIterator<TQelBoxRecord>, public IQelBoxRecordIterator {
public:
    using TTagIterator::TTagIterator;
    TQelBoxRecord& GetCurrent() override { return Item("client\\protocol\\records\\QelShipmentRecord"); }
};

// A shipper element of a shipment; freed with its entry.
class TQelShipperElement : public TQelElementView {
public:
    explicit TQelShipperElement(TXarTaggedElement* element) : TQelElementView(element, "ShipperTag") {}
};

class IShipperIterator : public virtual IInterface {
public:
    // 0 when the content is no integer.
    virtual int32_t GetShipperId() = 0;
    virtual void SetShipperId(int32_t id) = 0;
    // From the current position on: true, staying there, at the first
    // shipper with the id; false and done when none is.
    virtual bool FindShipper(int32_t id) = 0;
};

class TShipperIterator : public TTagIterator<TQelShipperElement>, public IShipperIterator {
public:
    using TTagIterator::TTagIterator;
    int32_t GetShipperId() override;
    void SetShipperId(int32_t id) override;
    bool FindShipper(int32_t id) override;
};

class TQelShipmentRecord : public TXarGenericRecord {
public:
    // The schema identifier (1,1), then an empty shipment (4,29).
    TQelShipmentRecord();
    // The shipment is the root's first (4,29).
    TQelShipmentRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TQelShipmentRecord() override;

    TXarTaggedElement* GetShipmentElement() const { return shipment_; }

    int32_t GetRecordNumber() const;
    void SetRecordNumber(int32_t value);
    std::string GetShipmentId() const;
    void SetShipmentId(const std::string& value);
    int32_t GetStatus() const;
    void SetStatus(int32_t value);
    TDateTime GetShipmentDate() const;
    void SetShipmentDate(TDateTime value);
    std::string GetTrackingNumber() const;
    void SetTrackingNumber(const std::string& value);

    // Fresh iterators at the first entry over lists built once; new entries
    // take their element at the list position, so the element order stays
    // the list order.
    std::unique_ptr<TQelBoxRecordIterator> GetAssignedBoxes();
    std::unique_ptr<TQelBoxRecordIterator> GetAvailableBoxes();
    std::unique_ptr<TShipperIterator> GetShippers();

private:
    std::unique_ptr<TQelBoxRecordIterator> Boxes(std::unique_ptr<TQelBoxRecordIterator::TList>& list, int32_t tag);

    TXarTaggedElement* shipment_ = nullptr;
    std::unique_ptr<TQelBoxRecordIterator::TList> assigned_;
    std::unique_ptr<TQelBoxRecordIterator::TList> available_;
    std::unique_ptr<TShipperIterator::TList> shippers_;
};

// The record of a .24.64 root: a box for (4,28), else a shipment for
// (4,29), else a box for (4,26); nothing otherwise.
class TQelShippingRecordFactory {
public:
    static TPartialPtr<TXarGenericRecord> CreateRecord(const std::string& recordSyntax, TBERValue elementList,
                                                       std::unique_ptr<TXarTaggedElement> root);
    // 28 a new box, 29 a new shipment, nothing for another tag.
    static TPartialPtr<TXarGenericRecord> CreateEmpty(int32_t tag);
};

class IQelShipmentInvoiceLine : public virtual IInterface {
public:
    virtual int32_t GetTag12Value() = 0;
    virtual int32_t GetTag13Value() = 0;
    virtual std::string GetShipmentId() = 0;
    virtual std::string GetTrackingNumber() = 0;
    virtual TDateTime GetShipmentDate() = 0;
    virtual int32_t GetPieces() = 0;
    // Recalculated first; owned by the line.
    virtual TCurrencyUnit& GetAmount() = 0;
    virtual void Recalculate() = 0;
    virtual void SetUnitPrice(const TDecimalAmount& price) = 0;
    virtual void SetCurrencyCode(const std::string& code) = 0;
    virtual void SetAmount(const TCurrencyUnit& unit) = 0;
    virtual void SetAdjustment(const TDecimalAmount& amount) = 0;
    virtual TXarTaggedElement* GetElement() = 0;
    virtual TDecimalAmount GetUnitPrice() = 0;
};

class TQelShipmentInvoiceLine : public IQelShipmentInvoiceLine {
public:
    TQelShipmentInvoiceLine(TXarTaggedElement* element, std::string currencyCode);

    int32_t GetTag12Value() override;
    int32_t GetTag13Value() override;
    std::string GetShipmentId() override;
    std::string GetTrackingNumber() override;
    TDateTime GetShipmentDate() override;
    int32_t GetPieces() override;
    TCurrencyUnit& GetAmount() override;
    // Pieces x unit price + adjustment, written as the line's one (4,18).
    void Recalculate() override;
    void SetUnitPrice(const TDecimalAmount& price) override { unitPrice_ = price; }
    void SetCurrencyCode(const std::string& code) override { currencyCode_ = code; }
    void SetAmount(const TCurrencyUnit& unit) override;
    void SetAdjustment(const TDecimalAmount& amount) override { adjustment_ = amount; }
    TXarTaggedElement* GetElement() override { return element_; }
    TDecimalAmount GetUnitPrice() override { return unitPrice_; }

private:
    friend class TQelShipmentInvoiceRecord;
    TXarTaggedElement* element_;  // the record's
    std::unique_ptr<TCurrencyUnit> amount_;
    std::string currencyCode_;
    TDecimalAmount unitPrice_;
    TDecimalAmount adjustment_;
};

using TQelShipmentInvoiceLines = std::vector<std::shared_ptr<IQelShipmentInvoiceLine>>;

class IQelShipmentInvoice : public virtual IInterface {
public:
    virtual int32_t GetRecordNumber() = 0;
    virtual std::string GetInvoiceId() = 0;
    virtual int32_t GetShipperId() = 0;
    virtual int32_t GetStatus() = 0;
    virtual TCurrencyUnit& GetTotal() = 0;
    virtual TDateTime GetInvoiceDate() = 0;
    virtual bool GetAutoPaymentAllowed() = 0;
    virtual bool GetAutoPayment() = 0;
    virtual TQelShipmentInvoiceLines& GetLines() = 0;
    virtual void SetRecordNumber(int32_t value) = 0;
    virtual void SetInvoiceId(const std::string& value) = 0;
    virtual void SetShipperId(int32_t value) = 0;
    virtual void SetAutoPayment(bool value) = 0;
    virtual void SetStatus(int32_t value) = 0;
    virtual void SetTotal(const TCurrencyUnit& unit) = 0;
    virtual void SetInvoiceDate(TDateTime value) = 0;
    virtual void SetAutoPaymentAllowed(bool value) = 0;
    virtual void SetTag9Text(const std::string& value) = 0;
    virtual void SetTag10Value(int32_t value) = 0;
    // Takes the line out of the list and its element out of the record;
    // the element is the caller's now.
    virtual std::unique_ptr<TXarTaggedElement> DeleteLine(IQelShipmentInvoiceLine& line) = 0;
    // Moves the line's element to the end of this record (out of the record
    // that held it); the caller lists the line.
    virtual void AddLine(IQelShipmentInvoiceLine& line) = 0;
};

class TQelShipmentInvoiceRecord : public TXarGenericRecord, public IRecordId, public IQelShipmentInvoice {
public:
    // Only the schema identifier (1,1).
    TQelShipmentInvoiceRecord();
    TQelShipmentInvoiceRecord(std::string recordSyntax, TBERValue elementList,
                              std::unique_ptr<TXarTaggedElement> root);
    ~TQelShipmentInvoiceRecord() override;

    // The number (4,1) as decimal text.
    std::string GetRecordId() override;
    void SetRecordId(const std::string& text) override;

    int32_t GetRecordNumber() override;
    std::string GetInvoiceId() override;
    int32_t GetShipperId() override;
    int32_t GetStatus() override;
    // A new unit each call, kept by the record: the (4,5) amount, else 0.
    TCurrencyUnit& GetTotal() override;
    TDateTime GetInvoiceDate() override;
    bool GetAutoPaymentAllowed() override;
    bool GetAutoPayment() override;
    // Built once from the (4,11) children, in their order.
    TQelShipmentInvoiceLines& GetLines() override;
    void SetRecordNumber(int32_t value) override;
    void SetInvoiceId(const std::string& value) override;
    void SetShipperId(int32_t value) override;
    // False removes (4,8).
    void SetAutoPayment(bool value) override;
    void SetStatus(int32_t value) override;
    void SetTotal(const TCurrencyUnit& unit) override;
    void SetInvoiceDate(TDateTime value) override;
    void SetAutoPaymentAllowed(bool value) override;
    void SetTag9Text(const std::string& value) override;
    void SetTag10Value(int32_t value) override;
    std::unique_ptr<TXarTaggedElement> DeleteLine(IQelShipmentInvoiceLine& line) override;
    void AddLine(IQelShipmentInvoiceLine& line) override;

private:
    std::unique_ptr<TCurrencyUnit> total_;
    std::unique_ptr<TQelShipmentInvoiceLines> lines_;
};

}  // namespace halvex
