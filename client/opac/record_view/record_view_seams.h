#pragma once
// The windows of later modules that the View Record window and its Statuses
// tab open, one small interface per module (as item_services.h does).
// Until a module installs its own, the calls do nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

namespace ui {
class TComponent;
}
class TConnection;
class TMARCRec;
class TXarHRLPResponse;

// Acquisitions: the order, receipt, invoice, voucher and credit windows.
class IAcqStatusWindowService : public virtual IInterface {
public:
    // mode 2 update, 1 view; callerContext names who opens the order.
    virtual void OpenPurchaseOrder(ui::TComponent* owner, TConnection* connection, const std::string& orderId,
                                   int mode, int callerContext) = 0;
    virtual void RequestReceiptsByPOId(TConnection* connection, const std::string& orderId, bool forViewing,
                                       int lineNumber) = 0;
    virtual void OpenInvoice(TConnection* connection, int mode, int vendorId, const std::string& invoiceId,
                             int reference, bool update) = 0;
    // The open voucher window when there is one, else a new one.
    virtual void OpenVoucher(ui::TComponent* owner, TConnection* connection, const std::string& voucherId,
                             int mode) = 0;
    // The open credit window when there is one, else a new one.
    virtual void OpenCredit(TConnection* connection, const std::string& creditId, int mode, int last) = 0;
    // A new order in the order request window with a copy of the record
    // as its first line.
    virtual void OpenPurchaseRequest(TConnection* connection, const TMARCRec& record) = 0;
};
void SetAcqStatusWindowService(std::shared_ptr<IAcqStatusWindowService> service);
std::shared_ptr<IAcqStatusWindowService> GetAcqStatusWindowService();

// What the agency request of a title starts from.
struct TAgencyPrerequisites {
    bool Loaded = false;
    bool AgencyRequestExists = false;
    std::string ISBN;
};
struct TAgencyRequestStart {
    std::string ControlNumber, ISBN, Title, Author, LocationName;
    int ItemCount = 0;
    int Location = 10000;
};

// Circulation, closed-stack and agency requests of a title or an item.
class IRecordRequestService : public virtual IInterface {
public:
    // Whether the placement stands; section names the asking window in texts.
    virtual bool CheckPlaceResponse(TXarHRLPResponse& reply, const std::string& section) = 0;
    virtual void ShowItemRequests(TConnection* connection, const std::string& itemBarcode) = 0;
    virtual void ShowBibRequests(TConnection* connection, int32_t bibId) = 0;
    virtual TAgencyPrerequisites LoadAgencyPrerequisites(TConnection* connection, const std::string& controlNumber) = 0;
    // Modal.
    virtual void ShowAgencyRequest(ui::TComponent* owner, TConnection* connection,
                                   const TAgencyRequestStart& start) = 0;
    virtual void ShowStackRequestSearch(TConnection* connection, const std::string& controlNumber) = 0;
    virtual void ShowItemBookings(TConnection* connection, const std::string& itemBarcode) = 0;
};
void SetRecordRequestService(std::shared_ptr<IRecordRequestService> service);
std::shared_ptr<IRecordRequestService> GetRecordRequestService();

// Serials check-in in bulk, and the open purchase orders a record can be
// added to as a new order line.
class IRecordViewModuleService : public virtual IInterface {
public:
    virtual void StartBulkCheckIn(TConnection* connection, const std::string& controlNumber) = 0;
    // The captions of the open "Order" windows, in window order.
    virtual std::vector<std::string> OpenPurchaseOrders() = 0;
    // "Select PO" over the open orders: the chosen one, -1 when cancelled.
    virtual int SelectPurchaseOrder(const std::vector<std::string>& orders) = 0;
    virtual void AddToPurchaseOrder(int order, TConnection* connection, const TMARCRec& record) = 0;
};
void SetRecordViewModuleService(std::shared_ptr<IRecordViewModuleService> service);
std::shared_ptr<IRecordViewModuleService> GetRecordViewModuleService();

// The archive's editors, started from a record at its level.
enum class TArchiveCreation {
    ReelBib,              // "Edit Reel Bib" on a copy marked new (accession level)
    ReelHoldings,         // "Edit Reel Holdings" for a holdings record built from a reel
    TitleBib,             // "Edit Title Bib" with a reel
    ViewingReelHoldings,  // "Edit Viewing Reel Holdings" with a title
};
class IArchiveRecordService : public virtual IInterface {
public:
    virtual void Create(TArchiveCreation kind, TConnection* connection, const TMARCRec& record) = 0;
};
void SetArchiveRecordService(std::shared_ptr<IArchiveRecordService> service);
std::shared_ptr<IArchiveRecordService> GetArchiveRecordService();

// The registration office's letters and publisher labels.
enum class TRegistrationLetter {
    MissingBook,            // "Generate Letter For Missing/Incorrect Book"
    UndeliveredBooks,       // "Generate Letter For Undelivered Books"
    UndeliveredPeriodicals  // "Generate Letter For Undelivered Periodical"
};
class IRegistrationOfficeService : public virtual IInterface {
public:
    // "Append Label" with a publisher label for the record.
    virtual void HoldPublisherForLabels(const TMARCRec& record) = 0;
    // Empties the publisher label file.
    virtual void ClearPublisherLabels() = 0;
    // The letter's window for a title; controlNumber -1 when it is no number.
    virtual void OpenLetter(TRegistrationLetter letter, TConnection* connection, int64_t controlNumber) = 0;
    // A line for the open letter window of the kind, or a new one: the
    // undelivered books' title, ISBN, date of publication and now; the
    // periodicals' title and series volume.
    virtual void AddToLetter(TRegistrationLetter letter, TConnection* connection,
                             const std::vector<std::string>& line) = 0;
    // The letter's window for a heading of the browse window, with its
    // numbers (0 undelivered periodicals, 1 undelivered books, 2 missing
    // book): the publisher looked up by the heading's term.
    virtual void OpenLetterForEntry(int /*letter*/, TConnection* /*connection*/, const std::string& /*term*/,
                                    const std::string& /*displayText*/)
    {
    }
};
void SetRegistrationOfficeService(std::shared_ptr<IRegistrationOfficeService> service);
std::shared_ptr<IRegistrationOfficeService> GetRegistrationOfficeService();


}  // namespace halvex
