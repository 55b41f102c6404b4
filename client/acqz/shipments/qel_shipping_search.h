#pragma once
// The shipping searches: the boxes available for a shipment, one shipment
// by its id and one box by its id ("DEFAULT-QEL_SHIPPING"); the shipments a
// shipper has not invoiced yet ("DEFAULT-QEL_ADD_SHIPMENT_INVOICE") and a
// stored shipment invoice ("DEFAULT-QEL_SHIPMENT_INVOICE"); and the next
// shipment id (extended service .24.34). All run on the connection they are
// given (a window's own) and report what went wrong themselves.
//
// Records taken through GetShipment, GetBox and GetRecord are the caller's;
// one not taken, and the surplus of a search, go with the next search of
// the kind or with the manager.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/records/customer/qel_box_records.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/protocol/search/api_search.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TXarQuery;

inline constexpr int kUseShipInvoiceId = 5002;
inline constexpr int kUseShipBoxId = 13009;
inline constexpr int kUseShipShipmentId = 13010;
inline constexpr int kUseShipShipper = 13011;
inline constexpr int kUseShipAvailableBoxes = 13014;
inline constexpr int kUseShipInsertFlag = 13015;
inline constexpr const char* kAvailableBoxesResultSet = "Available_Boxes_Search";
inline constexpr const char* kShipmentResultSet = "Shipment_Record_Search";
inline constexpr const char* kBoxIdResultSet = "Box_ID_Search";

using TQelBoxRecords = std::vector<TPartialPtr<TQelBoxRecord>>;

class IQelShippingSearchManager : public virtual IInterface {
public:
    virtual void AddTerm(TXarQuery& query, const std::string& term, int use) = 0;
    virtual bool SearchAvailableBoxes() = 0;
    virtual bool SearchShipment() = 0;
    virtual const TQelBoxRecords& GetAvailableBoxes() const = 0;
    virtual TPartialPtr<TQelShipmentRecord> GetShipment() = 0;
    virtual void ClearIds() = 0;
    virtual void CopyAvailableBoxesTo(TQelBoxRecordIterator& boxes) = 0;
    virtual bool SearchBox() = 0;
    virtual void SetShipmentId(const std::string& id) = 0;
    virtual TPartialPtr<TQelBoxRecord> GetBox() = 0;
    virtual void SetBoxId(const std::string& id) = 0;
    virtual void SetUpdateFlag(bool value) = 0;
};

class TQelShippingSearchManager : public IQelShippingSearchManager {
public:
    explicit TQelShippingSearchManager(TConnection* connection);
    ~TQelShippingSearchManager() override;

    // A use-and-term leaf ANDed to the query; a box or shipment id carries
    // attribute 7 = 1 as well while the update flag is set (the server
    // locks the record for this session).
    void AddTerm(TXarQuery& query, const std::string& term, int use) override;
    // The earlier boxes go first; no hits give false without a word.
    bool SearchAvailableBoxes() override;
    // No hits show the acquisitions message; with several records the last
    // is the result.
    bool SearchShipment() override;
    const TQelBoxRecords& GetAvailableBoxes() const override { return availableBoxes_; }
    TPartialPtr<TQelShipmentRecord> GetShipment() override;
    void ClearIds() override;
    // Each available box appended to the iterator as a copy.
    void CopyAvailableBoxesTo(TQelBoxRecordIterator& boxes) override;
    bool SearchBox() override;
    void SetShipmentId(const std::string& id) override { shipmentId_ = id; }
    TPartialPtr<TQelBoxRecord> GetBox() override;
    void SetBoxId(const std::string& id) override { boxId_ = id; }
    void SetUpdateFlag(bool value) override { updateFlag_ = value; }

    // test hook: searches go to this connection instead.
    void SetSearchConnection(ISearchConnectionPtr connection) { searchConnection_ = std::move(connection); }

private:
    // nullptr when there is no connection or no query.
    TAPISearchPtr RunSearch(const std::string& term, int use, const char* resultSet);
    ISearchConnectionPtr SearchConnection();

    TConnection* connection_;
    ISearchConnectionPtr searchConnection_;
    TPartialPtr<TQelBoxRecord> box_;
    TPartialPtr<TQelShipmentRecord> shipment_;
    std::string shipmentId_;
    std::string boxId_;
    bool updateFlag_ = false;
    TQelBoxRecords availableBoxes_;
};

class IQelShipmentInvoiceSearchManager : public virtual IInterface {
public:
    virtual void SearchUninvoiced(const std::string& invoiceId, int32_t shipperId, int32_t insertFlag) = 0;
    virtual void SearchUninvoicedShipment(const std::string& invoiceId, int32_t shipperId,
                                          const std::string& shipmentId) = 0;
    virtual void SearchInvoice(const std::string& invoiceId, int32_t shipperId) = 0;
    virtual TPartialPtr<TQelShipmentInvoiceRecord> GetRecord() = 0;
};

class TQelShipmentInvoiceSearchManager : public IQelShipmentInvoiceSearchManager {
public:
    explicit TQelShipmentInvoiceSearchManager(TConnection* connection);
    ~TQelShipmentInvoiceSearchManager() override;

    // The shipper's uninvoiced shipments for a new invoice (flag 0) or for
    // one that exists (1), as one invoice record.
    void SearchUninvoiced(const std::string& invoiceId, int32_t shipperId, int32_t insertFlag) override;
    void SearchUninvoicedShipment(const std::string& invoiceId, int32_t shipperId,
                                  const std::string& shipmentId) override;
    void SearchInvoice(const std::string& invoiceId, int32_t shipperId) override;
    // nullptr when the last search found none (or it was taken).
    TPartialPtr<TQelShipmentInvoiceRecord> GetRecord() override;

    // test hook: searches go to this connection instead.
    void SetSearchConnection(ISearchConnectionPtr connection) { searchConnection_ = std::move(connection); }

private:
    struct TInvoiceTerm {
        int Use;
        std::string Term;
    };
    TAPISearchPtr RunSearch(const char* database, const std::vector<TInvoiceTerm>& terms);
    void KeepFirstInvoice(TAPISearch& search);
    void SearchUninvoicedWith(const std::vector<TInvoiceTerm>& terms);

    TConnection* connection_;
    ISearchConnectionPtr searchConnection_;
    TPartialPtr<TQelShipmentInvoiceRecord> record_;
};

class TQelNextShipmentId {
public:
    // The id for a new shipment, empty when none came back. Diagnostics go
    // to a Messages window, failures to an error box.
    static void GetNextShipmentId(TConnection* connection, std::string& shipmentId);
};

class TMsgDispForm;
class TXarRecord;

// One record sent in an Update of "DEFAULT-QEL_SHIPPING" (action 1 insert,
// 2 replace, 5 special update) under the record number; the server's
// messages, or the sender's name with an unexpected reply's class, go to
// messages. RecordId is the id an insert was given, 0 when none.
struct TShippingUpdateResult {
    bool Success = false;
    int32_t RecordId = 0;
};
TShippingUpdateResult SendShippingUpdate(TConnection* connection, const std::string& description, int action,
                                         int32_t recordNumber, TXarRecord* record, const std::string& sender,
                                         TMsgDispForm& messages);

}  // namespace halvex
