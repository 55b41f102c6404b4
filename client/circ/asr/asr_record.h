#pragma once
// The closed-stack request as the server keeps it: a GRS-1 record (schema
// 1.2.840.10003.13.1000.24.33) with its form inputs, its two routes of stops,
// its events and the requested item; the event record (schema .37), whose
// class is also the class of each event entry; the twelve request statuses;
// and the comparison that finds the last stop an item has left.
//
// Every element named here has tag type 4 and is read as the first child
// with its tag, whatever its occurrence; an absent one reads as the default
// given beside it. Stops, inputs and events read elements of their request's
// tree: they must not outlive the request.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterConnection;
class TItemRecord;

inline constexpr int kASRRequestSchema = 33;
inline constexpr int kASRStackRequestSchema = 34;
inline constexpr int kASREventSchema = 37;

// The request statuses (element (4,19)).
enum : int {
    asrCurrent = 0, asrDeferred = 1, asrPending = 2, asrOutRequester = 3, asrOutOther = 4,
    asrAwaitingCollection = 5, asrAvailable = 6, asrLapsed = 7, asrExpired = 8, asrCanceled = 9,
    asrBackToStacks = 10, asrComplete = 11,
};

// The location name of a number in the circulation parameters of the
// connection (nullptr: the current one); the number as text when no
// location has it or there is no connection.
std::string StackLocationName(IParameterConnection* connection, int32_t number);

// A labelled value that qualifies a request for an item the catalogue does
// not list piece by piece: (4,21) label, (4,22) value, (4,23) flag (true
// when absent).
class IASRFormInput : public virtual IInterface {
public:
    virtual std::string GetLabel() const = 0;
    virtual std::string GetValue() const = 0;
    virtual bool GetFlag() const = 0;
};

class TASRFormInput : public IASRFormInput {
public:
    TASRFormInput(std::string label, std::string value, bool flag)
        : label_(std::move(label)), value_(std::move(value)), flag_(flag)
    {
    }
    std::string GetLabel() const override { return label_; }
    std::string GetValue() const override { return value_; }
    bool GetFlag() const override { return flag_; }

private:
    std::string label_;
    std::string value_;
    bool flag_;
};

// One stop of a route: (4,25) location (0), (4,26) estimated and (4,27)
// actual time out (0 while it has not left), (4,28) an integer no window
// reads, (4,34) skipped.
class IASRRouteStatus : public virtual IInterface {
public:
    virtual int32_t GetLocation() const = 0;
    virtual TDateTime GetEstimatedTimeOut() const = 0;
    virtual TDateTime GetActualTimeOut() const = 0;
    virtual int32_t GetTag28Value() const = 0;
    virtual bool IsSkipped() const = 0;
};

class TASRRouteStatus : public IASRRouteStatus {
public:
    explicit TASRRouteStatus(TXarTaggedElement* element) : element_(element) {}
    int32_t GetLocation() const override;
    TDateTime GetEstimatedTimeOut() const override;
    TDateTime GetActualTimeOut() const override;
    int32_t GetTag28Value() const override;
    bool IsSkipped() const override;

private:
    TXarTaggedElement* element_;
};

// One step of a request's life, and the event record's events.
class IASREventRecord : public virtual IInterface {
public:
    virtual int32_t GetTag1Value() const = 0;             // (4,1), 0
    virtual int32_t GetEventType() const = 0;             // (4,3), 0
    virtual TDateTime GetEventDate() const = 0;           // (4,2), 0
    virtual std::string GetUserName() const = 0;          // (4,5)
    virtual int32_t GetLogonLocation() const = 0;         // (4,11), 0
    virtual std::string GetPreviousRoute() const = 0;     // (4,7)
    virtual int32_t GetNewReadingRoom() const = 0;        // (4,6), 0
    virtual std::string GetPatronBarcode() const = 0;     // (4,8)
    virtual std::string GetPatronName() const = 0;        // (4,9)
    virtual std::string GetPatronType() const = 0;        // (4,10)
    virtual std::string GetLocationName() const = 0;      // (4,12)
    virtual bool IsReprint() const = 0;                   // (4,13)
    virtual TDateTime GetLapseDate() const = 0;           // (4,14), 0
    virtual std::string GetBoundHoldingsID() const = 0;   // (4,15)
    virtual bool IsSecondaryConsultation() const = 0;     // (4,16)
    virtual std::string GetOldItemBarcode() const = 0;    // (4,17)
    virtual std::string GetNewItemBarcode() const = 0;    // (4,18)
    virtual int32_t GetEventRequestID() const = 0;        // (4,4), 0
};

// As a record (schema .37) it holds the events of its root's (4,0)
// elements; as an event entry (TASREventFactory) it reads one event element.
class TASREventRecord : public TXarGenericRecord, public IASREventRecord {
public:
    TASREventRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    // The entry over an event element, which it never frees.
    explicit TASREventRecord(TXarTaggedElement* element);

    int32_t GetTag1Value() const override;
    int32_t GetEventType() const override;
    TDateTime GetEventDate() const override;
    std::string GetUserName() const override;
    int32_t GetLogonLocation() const override;
    std::string GetPreviousRoute() const override;
    int32_t GetNewReadingRoom() const override;
    std::string GetPatronBarcode() const override;
    std::string GetPatronName() const override;
    std::string GetPatronType() const override;
    std::string GetLocationName() const override;
    bool IsReprint() const override;
    TDateTime GetLapseDate() const override;
    std::string GetBoundHoldingsID() const override;
    bool IsSecondaryConsultation() const override;
    std::string GetOldItemBarcode() const override;
    std::string GetNewItemBarcode() const override;
    int32_t GetEventRequestID() const override;

    // The record's events (empty for an entry).
    IListPtr GetEvents() const { return events_; }

private:
    const TXarTaggedElement* Source() const { return element_ ? element_ : GetRoot(); }

    TXarTaggedElement* element_ = nullptr;
    IListPtr events_;
};

// One stack request as a row of the request lists.
class IASRBrowseRecord : public virtual IInterface {
public:
    virtual std::string GetRequestIDText() const = 0;
    virtual std::string GetItemBarcode() const = 0;
    virtual std::string GetDueText() const = 0;
    virtual std::string GetFromText() const = 0;
    virtual std::string GetToText() const = 0;
    virtual std::string GetStatusText() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetPatronName() const = 0;
    virtual std::string GetPatronBarcode() const = 0;
};

// The whole request. The lists are the request's own.
class IASRRequest : public virtual IInterface {
public:
    virtual int32_t GetRequestID() const = 0;
    virtual int32_t GetPatronID() const = 0;
    virtual std::string GetPatronBarcode() const = 0;
    virtual std::string GetPatronMembership() const = 0;
    virtual std::string GetPatronName() const = 0;
    // Stays the request's; nullptr without (4,6).
    virtual TItemRecord* GetItem() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetPublicationDate() const = 0;
    virtual int32_t GetReadingRoom() const = 0;
    virtual int32_t GetSeat() const = 0;
    virtual TDateTime GetTag13Date() const = 0;
    virtual TDateTime GetLapseDate() const = 0;
    virtual TDateTime GetLastNeededDate() const = 0;
    virtual std::string GetConsultantName() const = 0;
    virtual int32_t GetConsultantID() const = 0;
    virtual std::string GetConsultationNote() const = 0;
    virtual bool IsSatisfied() const = 0;
    virtual int32_t GetStatus() const = 0;
    virtual IListPtr GetFormInputs() const = 0;
    virtual IListPtr GetRoute() const = 0;
    virtual IListPtr GetReturnRoute() const = 0;
    virtual std::string GetItemBarcode() const = 0;
    virtual std::string GetCallNumber() const = 0;
    virtual int32_t GetCancelReason() const = 0;
    virtual std::string GetCancelNotes() const = 0;
    virtual std::string GetNotes() const = 0;
    virtual TDateTime GetConsultationDueDate() const = 0;
    virtual std::string GetConsultedByBarcode() const = 0;
    virtual IListPtr GetEvents() const = 0;
};

class TASRRecord : public TXarGenericRecord, public IRecordId, public IASRBrowseRecord, public IASRRequest {
public:
    TASRRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TASRRecord() override;

    // The id text; a new text is what GetRequestID parses from then on.
    std::string GetRecordId() override { return idText_; }
    void SetRecordId(const std::string& text) override { idText_ = text; }

    std::string GetRequestIDText() const override { return idText_; }
    std::string GetItemBarcode() const override { return itemBarcode_; }
    // The last outbound stop's estimated time out in the user's format;
    // empty without stops or without a time.
    std::string GetDueText() const override;
    std::string GetFromText() const override { return fromText_; }
    std::string GetToText() const override { return toText_; }
    std::string GetStatusText() const override { return statusText_; }
    std::string GetAuthor() const override { return author_; }
    std::string GetTitle() const override { return title_; }
    std::string GetPatronName() const override { return patronName_; }
    std::string GetPatronBarcode() const override;

    // -1 when the id text is no number.
    int32_t GetRequestID() const override;
    int32_t GetPatronID() const override;
    std::string GetPatronMembership() const override;
    TItemRecord* GetItem() const override;
    std::string GetPublicationDate() const override;
    int32_t GetReadingRoom() const override;
    int32_t GetSeat() const override;
    TDateTime GetTag13Date() const override;
    TDateTime GetLapseDate() const override { return lapseDate_; }
    TDateTime GetLastNeededDate() const override { return lastNeededDate_; }
    std::string GetConsultantName() const override;
    int32_t GetConsultantID() const override;
    std::string GetConsultationNote() const override;
    bool IsSatisfied() const override;
    int32_t GetStatus() const override;
    IListPtr GetFormInputs() const override { return formInputs_; }
    IListPtr GetRoute() const override { return route_; }
    IListPtr GetReturnRoute() const override { return returnRoute_; }
    std::string GetCallNumber() const override;
    int32_t GetCancelReason() const override;
    std::string GetCancelNotes() const override;
    std::string GetNotes() const override;
    TDateTime GetConsultationDueDate() const override;
    std::string GetConsultedByBarcode() const override;
    IListPtr GetEvents() const override { return events_; }

    // Replaces every (4,35) with one holding text; an empty text leaves none.
    void SetNotes(const std::string& text);

private:
    IListPtr formInputs_;
    IListPtr route_;
    IListPtr returnRoute_;
    IListPtr events_;
    TPartialPtr<TItemRecord> item_;
    std::string idText_;
    std::string itemBarcode_;
    std::string fromText_;
    std::string toText_;
    std::string statusText_;
    std::string title_;
    std::string author_;
    std::string patronName_;
    std::string patronBarcode_;
    TDateTime lapseDate_ = 0;
    TDateTime lastNeededDate_ = 0;
};

// Made only through their class functions.
class TASRRouteStatusFactory {
public:
    // EXarInvalidData "ASRRouteStatus: Constructor was given NIL tag pointer" for nullptr.
    static std::shared_ptr<IASRRouteStatus> CreateFromElement(TXarTaggedElement* element);
};
class TASREventFactory {
public:
    // EXarInvalidData for nullptr.
    static std::shared_ptr<IASREventRecord> CreateFromElement(TXarTaggedElement* element);
};
class TASRFormInputFactory {
public:
    // Read once; EXarInvalidData "ASRFormInput: Constructor was given NIL tag pointer" for nullptr.
    static std::shared_ptr<IASRFormInput> CreateFromElement(const TXarTaggedElement* element);
    static std::shared_ptr<IASRFormInput> CreateFormInput(const std::string& label, const std::string& value,
                                                          bool flag);
};

// A status code and its name.
class IASRStatus : public virtual IInterface {
public:
    virtual int32_t GetCode() const = 0;
    virtual std::string GetName() const = 0;
};

class TASRStatus : public IASRStatus {
public:
    TASRStatus(int32_t code, std::string name) : code_(code), name_(std::move(name)) {}
    int32_t GetCode() const override { return code_; }
    std::string GetName() const override { return name_; }

private:
    int32_t code_;
    std::string name_;
};

class TASRStatusFactory {
public:
    static std::shared_ptr<IASRStatus> CreateStatus(int32_t code, const std::string& name);
};

// "RequestStatus" + code of the closed-stack module: the language table's
// text, else the module's, else the key itself ("RequestStatus-1").
std::string ASRStatusName(int32_t code);

class IASRStatusManager : public virtual IInterface {
public:
    // Empty for a code without a status (outside 0 to 11).
    virtual void GetStatusName(int32_t code, std::string& name) const = 0;
    // Clears the strings, then each name with its code as object, codes 0 to 11.
    virtual void FillStrings(ui::TStrings& strings) const = 0;
    virtual IListPtr GetStatuses() const = 0;
};

// The twelve statuses, named once in the language active when it is made.
class TASRStatusManager : public IASRStatusManager {
public:
    TASRStatusManager();
    void GetStatusName(int32_t code, std::string& name) const override;
    void FillStrings(ui::TStrings& strings) const override;
    IListPtr GetStatuses() const override { return statuses_; }

private:
    IListPtr statuses_;
};

// True for the status with the code.
class TASRStatusMatch : public IUnaryFunction {
public:
    explicit TASRStatusMatch(int32_t code) : code_(code) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t code_;
};

// Adds each status's name with its code as object; always true.
class TAssignStatuses : public IUnaryFunction {
public:
    explicit TAssignStatuses(ui::TStrings& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& strings_;
};

// Over two stops: true when b left later than a, else when a was skipped
// and b was not.
class TASRRouteStatusActualDateCompare : public IBinaryPredicate {
public:
    bool Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b) override;
};

// The last stop of a route the item has left: walking from the last stop to
// the first, the later actual time out wins, and on equal times a stop not
// skipped. nullptr for an empty route.
std::shared_ptr<IASRRouteStatus> LastStopLeft(const IListPtr& route);

// The record classes of schemas .33, .34 and .37. Idempotent.
void RegisterASRRecordClasses();

// Program start: the record classes, and the status names the patron
// activity's stack requests show. Remove takes the names back.
void InstallStackRequestServices();
void RemoveStackRequestServices();

}  // namespace halvex
