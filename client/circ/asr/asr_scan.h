#pragma once
// Scanning requested closed-stack items along their route. Each scan is the
// extended service 1.2.840.10003.9.1000.24.7 (item, location, reader, note,
// scan type, two overrides); the server moves the request on and answers
// with the item, where it goes next and what staff must decide. The scan
// window keeps one scan record per processed item; the two managers scan
// several items in one go (every item a reader may collect, every item a
// reader hands back) and give each reply to the window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class IParameterConnection;
class TConnection;
class TXarASRScanResponse;
class TXarExtendedServicesResponse;

// Scan types: the window's pages in this order.
enum : int32_t {
    kScanToReadingRoom = 1,
    kScanToStacks = 2,
    kScanToReader = 3,
    kScanFromReader = 4,
};

class IASRScanRecord : public virtual IInterface {
public:
    virtual int32_t GetLineNumber() const = 0;
    virtual std::string GetBarcode() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetDestination() const = 0;
    virtual std::string GetVia() const = 0;
    virtual std::string GetCallNumber() const = 0;
    virtual int32_t GetLocationNumber() const = 0;
    virtual int32_t GetPageIndex() const = 0;
    virtual TDateTime GetEnd() const = 0;
    virtual int32_t GetRequestNumber() const = 0;
    virtual void SetLineNumber(int32_t value) = 0;
    virtual void SetBarcode(const std::string& value) = 0;
    virtual void SetTitle(const std::string& value) = 0;
    virtual void SetAuthor(const std::string& value) = 0;
    virtual void SetDestination(const std::string& value) = 0;
    virtual void SetVia(const std::string& value) = 0;
    virtual void SetCallNumber(const std::string& value) = 0;
    virtual void SetLocationNumber(int32_t value) = 0;
    virtual void SetPageIndex(int32_t value) = 0;
    virtual void SetEnd(TDateTime value) = 0;
    virtual void SetRequestNumber(int32_t value) = 0;
};
using IASRScanRecordPtr = std::shared_ptr<IASRScanRecord>;

class TASRScanRecord : public IASRScanRecord {
public:
    struct TFields {
        int32_t LineNumber = 0;
        std::string Barcode, Title, Author, Destination, Via, CallNumber;
        int32_t LocationNumber = -1, PageIndex = 0;
        TDateTime End = 0;
        int32_t RequestNumber = -1;
    };
    explicit TASRScanRecord(TFields fields) : f_(std::move(fields)) {}
    int32_t GetLineNumber() const override { return f_.LineNumber; }
    std::string GetBarcode() const override { return f_.Barcode; }
    std::string GetTitle() const override { return f_.Title; }
    std::string GetAuthor() const override { return f_.Author; }
    std::string GetDestination() const override { return f_.Destination; }
    std::string GetVia() const override { return f_.Via; }
    std::string GetCallNumber() const override { return f_.CallNumber; }
    int32_t GetLocationNumber() const override { return f_.LocationNumber; }
    int32_t GetPageIndex() const override { return f_.PageIndex; }
    TDateTime GetEnd() const override { return f_.End; }
    int32_t GetRequestNumber() const override { return f_.RequestNumber; }
    void SetLineNumber(int32_t value) override { f_.LineNumber = value; }
    void SetBarcode(const std::string& value) override { f_.Barcode = value; }
    void SetTitle(const std::string& value) override { f_.Title = value; }
    void SetAuthor(const std::string& value) override { f_.Author = value; }
    void SetDestination(const std::string& value) override { f_.Destination = value; }
    void SetVia(const std::string& value) override { f_.Via = value; }
    void SetCallNumber(const std::string& value) override { f_.CallNumber = value; }
    void SetLocationNumber(int32_t value) override { f_.LocationNumber = value; }
    void SetPageIndex(int32_t value) override { f_.PageIndex = value; }
    void SetEnd(TDateTime value) override { f_.End = value; }
    void SetRequestNumber(int32_t value) override { f_.RequestNumber = value; }

private:
    TFields f_;
};

class TASRScanRecordFactory {
public:
    // destination and via are location names.
    static IASRScanRecordPtr CreateScanRecord(int32_t lineNumber, const std::string& barcode, const std::string& title,
                                              const std::string& author, const std::string& destination,
                                              const std::string& via, const std::string& callNumber,
                                              int32_t locationNumber, int32_t pageIndex, TDateTime end,
                                              int32_t requestNumber);
};

// The record of a scan reply, locations named through the connection
// (nullptr: the current one); line number 0.
IASRScanRecordPtr ScanRecordOf(const TXarASRScanResponse& part, int32_t location, int32_t pageIndex,
                               IParameterConnection* connection);

// The scan part of a reply; nullptr without a task package of the scan.
const TXarASRScanResponse* ScanPartOf(const TXarExtendedServicesResponse& response);

// What a scan reply asks of staff: the first code present in the order of
// precedence decides.
enum class TScanFollowUp {
    None,
    SecondaryConsultation,   // 8002, else 8017
    ReceiveFromRequestor,    // 8019
    KeepReservation,         // 8021
    WrongReadingRoom,        // 8033
    ScanDiagnostics,         // 8034, else 8037
    MembershipOverride,      // 8039
    ReservationActivated,    // 8027 or 8028
    Messages,                // any other
};
TScanFollowUp ChooseScanFollowUp(const std::vector<int>& conditions);
std::vector<int> ScanConditions(const TXarASRScanResponse& part);
// The reservation 8021 names in its additional information; -1 when that is
// no number, so that nothing is cancelled.
int32_t ReservationToCancel(const std::string& additionalInformation);

// Who receives the replies of the managers' scans.
class IASRScanWindow {
public:
    virtual ~IASRScanWindow() = default;
    virtual void ProcessScanResponse(TXarExtendedServicesResponse& response) = 0;
    // The connection the window scans on (nullptr: the current one).
    virtual TConnection* ScanConnection() const = 0;
};

struct TASRScan {
    std::string ItemBarcode;
    int32_t Location = -1;
    std::string PatronBarcode;
    std::string ConsultationNote;
    int32_t ScanType = -1;
    bool Override1 = false, Override2 = false;
};

// Sends the scan and gives an extended-services reply to the window; any
// other reply is the error "Receieved <class> instead of a scan request
// response" and false.
bool SendASRScan(const TASRScan& scan, IASRScanWindow& window);

class IASRScanManager : public virtual IInterface {
public:
    virtual void ScanAll() = 0;
};

// Issue to Reader of every item the reader may collect at the location.
class TASRScanManager : public IASRScanManager {
public:
    TASRScanManager(std::string patronBarcode, IASRScanWindow& window, int32_t location)
        : patronBarcode_(std::move(patronBarcode)), window_(window), location_(location)
    {
    }
    void ScanAll() override;

private:
    std::string patronBarcode_;
    IASRScanWindow& window_;
    int32_t location_;
};

class IASRScanFromReaderManager : public virtual IInterface {
public:
    virtual void Run() = 0;
};

// Receive from Reader: the item alone, or on the reader's word every item
// the reader has out.
class TASRScanFromReaderManager : public IASRScanFromReaderManager {
public:
    TASRScanFromReaderManager(std::string itemBarcode, IASRScanWindow& window, int32_t location)
        : itemBarcode_(std::move(itemBarcode)), window_(window), location_(location)
    {
    }
    void Run() override;

private:
    std::string itemBarcode_;
    IASRScanWindow& window_;
    int32_t location_;
};

}  // namespace halvex
