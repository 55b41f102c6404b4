/*
 * Turns the tagged elements of closed-stack requests and events into typed values, and supplies
 * the status names and the schema registration that go with them. Small helpers read one child by
 * its tag, and the records, stops and events are built on them. A request builds its lists and the
 * texts for list rows once, in its constructor, while most of its other getters read the tree at
 * each call. Stops and event entries keep bare pointers into that tree, so the request must stay
 * alive while they are used. The classes must be registered before a record is created from its
 * schema.
 */
#include "client/circ/asr/asr_record.h"

#include "client/cat/items/item_record.h"
#include "client/cat/items/lost_damaged_record.h"
#include "client/circ/asr/asr_reading_rooms.h"
#include "client/circ/circ_modules.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/views/patron_combiners.h"
#include "platform/ui/strings.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kASRTagType = 4;

// Request elements.
enum : int {
    // The gaps at 21 to 23, 25 to 28 and 34 are tags read inside a form input or a route stop,
    // which give them as plain numbers. Event entries number their children separately: tag 6 is
    // the item here but the new reading room in an event.
    tRequestId = 1, tPatronId = 2, tPatronBarcode = 3, tPatronName = 4, tMembership = 5, tItem = 6, tTitle = 7,
    tAuthor = 8, tPublicationDate = 9, tReadingRoom = 10, tSeat = 11, tTag13 = 13, tLapse = 14, tConsultantId = 15,
    tConsultantName = 16, tConsultationNote = 17, tSatisfied = 18, tStatus = 19, tFormInput = 20, tOutbound = 24,
    tReturn = 29, tItemBarcode = 30, tCallNumber = 31, tCancelReason = 32, tCancelNotes = 33, tNotes = 35,
    tConsultationDue = 36, tConsultedBy = 37, tLastNeeded = 38, tEvent = 39,
};

// The caller chooses what an absent element means. The request's numbers use -1, which keeps a
// missing status apart from asrCurrent, which is 0. Stops and events use 0, so there a missing
// number and a stored 0 look the same.
int32_t ASRIntOf(const TXarTaggedElement* parent, int tag, int32_t absent)
{
    return TGRS1TagAdapter::GetInteger(absent, kASRTagType, tag, -1, false, parent);
}

std::string ASRTextOf(const TXarTaggedElement* parent, int tag)
{
    return TGRS1TagAdapter::GetString("", kASRTagType, tag, -1, false, parent);
}

bool ASRBoolOf(const TXarTaggedElement* parent, int tag, bool absent)
{
    return TGRS1TagAdapter::GetBoolean(absent, kASRTagType, tag, -1, false, parent);
}

// A date-time element: its date-time content, or a "yyyymmdd[hhnnss]" text
// (what the server sends for the lapse and last-needed dates). Anything else
// reads 0; a text that is no such date says so in the log.
TDateTime ASRDateOf(const TXarTaggedElement* parent, int tag)
{
    // The element itself is fetched, not a converted value, because the type of its content
    // decides how the date is read.
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kASRTagType, tag, -1, false, parent);
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    if (value.GetType() != ElementValue::TType::String) return 0;
    const std::string text = value.AsString();
    if (text.empty()) return 0;
    // The value -1 marks failure for both ways a text can be refused, the parser's default and an
    // exception, so both reach the one log line below. A bad date thus costs one field and does
    // not stop the record from being built.
    TDateTime date = -1;
    try {
        date = DateTimeStringToDateTime(text, -1);
    } catch (const Exception&) {
        date = -1;
    }
    // A parsed 0 passes without a log line, although callers cannot tell it from an absent date.
    if (date >= 0) return date;
    GetLogger().Log("TASRRecord: element (4,%d) '%s' is not a date and time; read as none\n", tag, text.c_str());
    return 0;
}

// The user's date-time text; empty for 0.
std::string ASRDisplayDateTime(TDateTime value)
{
    return value == 0 ? std::string() : FormatDateTime("c", value);
}

TXarTaggedElement* ASRNthChild(const TXarTaggedElement* parent, int tag, int n)
{
    return TGRS1TagAdapter::FindElement(kASRTagType, tag, n, false, parent);
}

int ASRCountOf(const TXarTaggedElement* parent, int tag)
{
    return TGRS1TagAdapter::CountElements(kASRTagType, tag, parent);
}

// The list of every (4,tag) child, each made by make, in element order.
template <class I, class F>
IListPtr ASRListOf(const TXarTaggedElement* parent, int tag, F make)
{
    // Without a matching child the list is empty, not null, so callers can use it without a check.
    // Counting starts at 1. The make functions used here throw on a null element, which would end
    // the construction of the whole record.
    IListPtr list = TStdTypedListFactory::CreateList<I>();
    for (int i = 1, count = ASRCountOf(parent, tag); i <= count; ++i) list->Append(make(ASRNthChild(parent, tag, i)));
    return list;
}

}  // namespace

std::string StackLocationName(IParameterConnection* connection, int32_t number)
{
    // Both the connection and its parameter set may be missing; either way the number itself is
    // the answer, so 12 becomes "12". The current connection is looked up at each call, and the
    // result can change when it does.
    IParameterConnection* source = connection ? connection : GetCurrentParameterConnection();
    TCirculationParameters* parameters = source ? source->GetCirculationParameterSet() : nullptr;
    return parameters ? parameters->GetLocationName(number) : std::to_string(number);
}

// --- route stops --------------------------------------------------------------

int32_t TASRRouteStatus::GetLocation() const { return ASRIntOf(element_, 25, 0); }
TDateTime TASRRouteStatus::GetEstimatedTimeOut() const { return ASRDateOf(element_, 26); }
TDateTime TASRRouteStatus::GetActualTimeOut() const { return ASRDateOf(element_, 27); }
int32_t TASRRouteStatus::GetTag28Value() const { return ASRIntOf(element_, 28, 0); }
bool TASRRouteStatus::IsSkipped() const { return ASRBoolOf(element_, 34, false); }

std::shared_ptr<IASRRouteStatus> TASRRouteStatusFactory::CreateFromElement(TXarTaggedElement* element)
{
    // A stop only stores the pointer and reads it when a getter is called, so null is refused
    // here, where the cause is still visible.
    if (!element) throw EXarInvalidData("ASRRouteStatus: Constructor was given NIL tag pointer");
    return std::make_shared<TASRRouteStatus>(element);
}

// --- form inputs ----------------------------------------------------------------

std::shared_ptr<IASRFormInput> TASRFormInputFactory::CreateFromElement(const TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("ASRFormInput: Constructor was given NIL tag pointer");
    // The two texts and the flag are copied out now, so the finished input keeps no pointer into
    // the tree. A missing flag counts as true.
    return CreateFormInput(ASRTextOf(element, 21), ASRTextOf(element, 22), ASRBoolOf(element, 23, true));
}

std::shared_ptr<IASRFormInput> TASRFormInputFactory::CreateFormInput(const std::string& label,
                                                                     const std::string& value, bool flag)
{
    return std::make_shared<TASRFormInput>(label, value, flag);
}

// --- events ---------------------------------------------------------------------

TASREventRecord::TASREventRecord(std::string recordSyntax, TBERValue elementList,
                                 std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // Only a whole record collects events, from the (4,0) children of its root. Each entry made
    // here points into the tree that this record owns.
    events_ = ASRListOf<IASREventRecord>(GetRoot(), 0, &TASREventFactory::CreateFromElement);
}

// Setting element_ makes Source() choose this element over a root, which an entry does not have.
// The list is created empty so that GetEvents never returns null for an entry.
TASREventRecord::TASREventRecord(TXarTaggedElement* element)
    : element_(element), events_(TStdTypedListFactory::CreateList<IASREventRecord>())
{
}

// These getters serve both forms through Source(): an entry reads the children of its own element,
// a record those of its root. Nothing is cached, so each call searches again.
int32_t TASREventRecord::GetTag1Value() const { return ASRIntOf(Source(), 1, 0); }
int32_t TASREventRecord::GetEventType() const { return ASRIntOf(Source(), 3, 0); }
TDateTime TASREventRecord::GetEventDate() const { return ASRDateOf(Source(), 2); }
std::string TASREventRecord::GetUserName() const { return ASRTextOf(Source(), 5); }
int32_t TASREventRecord::GetLogonLocation() const { return ASRIntOf(Source(), 11, 0); }
std::string TASREventRecord::GetPreviousRoute() const { return ASRTextOf(Source(), 7); }
int32_t TASREventRecord::GetNewReadingRoom() const { return ASRIntOf(Source(), 6, 0); }
std::string TASREventRecord::GetPatronBarcode() const { return ASRTextOf(Source(), 8); }
std::string TASREventRecord::GetPatronName() const { return ASRTextOf(Source(), 9); }
std::string TASREventRecord::GetPatronType() const { return ASRTextOf(Source(), 10); }
std::string TASREventRecord::GetLocationName() const { return ASRTextOf(Source(), 12); }
bool TASREventRecord::IsReprint() const { return ASRBoolOf(Source(), 13, false); }
TDateTime TASREventRecord::GetLapseDate() const { return ASRDateOf(Source(), 14); }
std::string TASREventRecord::GetBoundHoldingsID() const { return ASRTextOf(Source(), 15); }
bool TASREventRecord::IsSecondaryConsultation() const { return ASRBoolOf(Source(), 16, false); }
std::string TASREventRecord::GetOldItemBarcode() const { return ASRTextOf(Source(), 17); }
std::string TASREventRecord::GetNewItemBarcode() const { return ASRTextOf(Source(), 18); }
int32_t TASREventRecord::GetEventRequestID() const { return ASRIntOf(Source(), 4, 0); }

std::shared_ptr<IASREventRecord> TASREventFactory::CreateFromElement(TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("ASREvent: Constructor was given NIL tag pointer");
    // The list's references keep the entry; its maker lets go at once.
    TPartialPtr<TASREventRecord> entry = MakePartial<TASREventRecord>(element);
    return entry->GetInterface<IASREventRecord>();
}

// --- the request ------------------------------------------------------------------

TASRRecord::TASRRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    const TXarTaggedElement* r = GetRoot();
    // The lists come first because the origin text below needs the first stop of route_. Outbound
    // and return stops have the same layout and differ only in the tag that holds them.
    formInputs_ = ASRListOf<IASRFormInput>(r, tFormInput, &TASRFormInputFactory::CreateFromElement);
    route_ = ASRListOf<IASRRouteStatus>(r, tOutbound, &TASRRouteStatusFactory::CreateFromElement);
    returnRoute_ = ASRListOf<IASRRouteStatus>(r, tReturn, &TASRRouteStatusFactory::CreateFromElement);
    events_ = ASRListOf<IASREventRecord>(r, tEvent, &TASREventFactory::CreateFromElement);
    if (TXarTaggedElement* item = ASRNthChild(r, tItem, -1)) {
        item_ = TItemRecord::CreateForReader(item);
        item_->SetOwner(this);
    }
    // The id is kept as text and parsed again by GetRequestID. A request without (4,1) gets "-1",
    // which parses back to -1. SetRecordId changes this text alone and leaves the element as it
    // was.
    idText_ = std::to_string(ASRIntOf(r, tRequestId, -1));
    itemBarcode_ = ASRTextOf(r, tItemBarcode);
    // Read once from the element; the locale text exists only for display.
    lapseDate_ = ASRDateOf(r, tLapse);
    lastNeededDate_ = ASRDateOf(r, tLastNeeded);
    // Without a first stop the text stays empty. The name comes from the connection that is
    // current while the record is built and is not looked up again later.
    if (auto first = std::dynamic_pointer_cast<IASRRouteStatus>(route_->First()))
        fromText_ = StackLocationName(nullptr, first->GetLocation());
    // A missing reading room is passed on as -1 like any other number, so without a connection the
    // text is "-1".
    toText_ = StackLocationName(nullptr, ASRIntOf(r, tReadingRoom, -1));
    author_ = ASRTextOf(r, tAuthor);
    // The name is fixed in the language active now, while GetStatus reads the code from the tree
    // at each call.
    statusText_ = ASRStatusName(ASRIntOf(r, tStatus, -1));
    title_ = ASRTextOf(r, tTitle);
    patronName_ = ASRTextOf(r, tPatronName);
    patronBarcode_ = ASRTextOf(r, tPatronBarcode);
}

TASRRecord::~TASRRecord() = default;

std::string TASRRecord::GetDueText() const
{
    // The last stop in element order is used, whether or not it was skipped. Only the outbound
    // route counts, not the return route.
    auto last = std::dynamic_pointer_cast<IASRRouteStatus>(route_->Last());
    return last ? ASRDisplayDateTime(last->GetEstimatedTimeOut()) : std::string();
}

std::string TASRRecord::GetPatronBarcode() const { return patronBarcode_; }
int32_t TASRRecord::GetRequestID() const { return RecordIdNumberOrMinusOne(idText_); }
// From here on most getters search the tree at each call and so see later changes to it; the
// members filled in the constructor do not.
int32_t TASRRecord::GetPatronID() const { return ASRIntOf(GetRoot(), tPatronId, -1); }
std::string TASRRecord::GetPatronMembership() const { return ASRTextOf(GetRoot(), tMembership); }
TItemRecord* TASRRecord::GetItem() const { return item_.get(); }
std::string TASRRecord::GetPublicationDate() const { return ASRTextOf(GetRoot(), tPublicationDate); }
int32_t TASRRecord::GetReadingRoom() const { return ASRIntOf(GetRoot(), tReadingRoom, -1); }
int32_t TASRRecord::GetSeat() const { return ASRIntOf(GetRoot(), tSeat, -1); }
TDateTime TASRRecord::GetTag13Date() const { return ASRDateOf(GetRoot(), tTag13); }
std::string TASRRecord::GetConsultantName() const { return ASRTextOf(GetRoot(), tConsultantName); }
int32_t TASRRecord::GetConsultantID() const { return ASRIntOf(GetRoot(), tConsultantId, -1); }
std::string TASRRecord::GetConsultationNote() const { return ASRTextOf(GetRoot(), tConsultationNote); }
bool TASRRecord::IsSatisfied() const { return ASRBoolOf(GetRoot(), tSatisfied, false); }
int32_t TASRRecord::GetStatus() const { return ASRIntOf(GetRoot(), tStatus, -1); }
std::string TASRRecord::GetCallNumber() const { return ASRTextOf(GetRoot(), tCallNumber); }
int32_t TASRRecord::GetCancelReason() const { return ASRIntOf(GetRoot(), tCancelReason, -1); }
std::string TASRRecord::GetCancelNotes() const { return ASRTextOf(GetRoot(), tCancelNotes); }
std::string TASRRecord::GetNotes() const { return ASRTextOf(GetRoot(), tNotes); }
TDateTime TASRRecord::GetConsultationDueDate() const { return ASRDateOf(GetRoot(), tConsultationDue); }
std::string TASRRecord::GetConsultedByBarcode() const { return ASRTextOf(GetRoot(), tConsultedBy); }

void TASRRecord::SetNotes(const std::string& text)
{
    // Occurrence -1 drops every (4,35) first; an empty text adds none back.
    const ElementValue value = text.empty() ? ElementValue() : ElementValue(text);
    // The change is made in the tree, so GetNotes returns the new text at once. Two notes replaced
    // by "x" leave a single element holding "x".
    TGRS1TagAdapter::SetValue(value, kASRTagType, tNotes, -1, false, GetRoot());
}

// --- statuses -----------------------------------------------------------------------

std::shared_ptr<IASRStatus> TASRStatusFactory::CreateStatus(int32_t code, const std::string& name)
{
    return std::make_shared<TASRStatus>(code, name);
}

std::string ASRStatusName(int32_t code)
{
    // The code is appended to the key as decimal text, so 5 looks up "RequestStatus5". There is no
    // range check here; callers that want an empty text for unknown codes test the range
    // themselves.
    return GetDataModuleMessage(ASRModuleTexts(), "RequestStatus" + std::to_string(code));
}

TASRStatusManager::TASRStatusManager() : statuses_(TStdTypedListFactory::CreateList<IASRStatus>())
{
    // The loop needs the codes to run without gaps from asrCurrent (0) to asrComplete (11), both
    // included. A status added after asrComplete is missed until this bound moves, and so does the
    // range test in InstallStackRequestServices.
    for (int32_t code = asrCurrent; code <= asrComplete; ++code)
        statuses_->Append(TASRStatusFactory::CreateStatus(code, ASRStatusName(code)));
}

void TASRStatusManager::GetStatusName(int32_t code, std::string& name) const
{
    TASRStatusMatch match(code);
    IStdIteratorPtr found = FindIf(statuses_->BeginIterator(), statuses_->EndIterator(), match);
    // The result is not compared with the end iterator. For a code such as 12 the method relies on
    // the end giving a value that is no status, so the cast yields null and the name is emptied.
    auto status = std::dynamic_pointer_cast<IASRStatus>(found->GetValue());
    name = status ? status->GetName() : std::string();
}

void TASRStatusManager::FillStrings(ui::TStrings& strings) const
{
    // Clearing first lets a chooser be filled again without showing each name twice.
    strings.Clear();
    ForEach(statuses_->BeginIterator(), statuses_->EndIterator(), std::make_shared<TAssignStatuses>(strings));
}

bool TASRStatusMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    // The list holds plain interfaces, so each item is cast first; a null or an item of another
    // kind is simply no match.
    auto status = std::dynamic_pointer_cast<IASRStatus>(item);
    return status && status->GetCode() == code_;
}

bool TAssignStatuses::Execute(const std::shared_ptr<IInterface>& item)
{
    if (auto status = std::dynamic_pointer_cast<IASRStatus>(item))
        strings_.AddObject(status->GetName(), IdObject(status->GetCode()));
    return true;
}

// --- the last stop left ---------------------------------------------------------------

bool TASRRouteStatusActualDateCompare::Compare(const std::shared_ptr<IInterface>& a,
                                               const std::shared_ptr<IInterface>& b)
{
    auto first = std::dynamic_pointer_cast<IASRRouteStatus>(a);
    auto second = std::dynamic_pointer_cast<IASRRouteStatus>(b);
    // The comparison needs two stops; if either item is something else, neither ranks above the
    // other.
    if (!first || !second) return false;
    if (second->GetActualTimeOut() > first->GetActualTimeOut()) return true;
    return first->IsSkipped() && !second->IsSkipped();
}

std::shared_ptr<IASRRouteStatus> LastStopLeft(const IListPtr& route)
{
    // A null route and an empty one are both answered here, so the search below has at least one
    // stop to return.
    if (!route || route->Count() == 0) return nullptr;
    TASRRouteStatusActualDateCompare compare;
    // With no stop skipped and times out of 10:00, 11:00 and 0, the walk starts at the third stop,
    // moves to the second because 11:00 is later, and stays there. A route nobody has left still
    // yields a stop, with time 0, so a caller that needs a real departure must check the time.
    IStdIteratorPtr found = MaxElement(route->ReverseBeginIterator(), route->ReverseEndIterator(), compare);
    return std::dynamic_pointer_cast<IASRRouteStatus>(found->GetValue());
}

// --- the schema rows --------------------------------------------------------------------

void RegisterASRRecordClasses()
{
    // The initialiser of a static local runs once, even when several threads arrive together, so
    // later calls register nothing. If it throws, the next call tries again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TASRRecord>(SchemaOid(kASRRequestSchema));
        RegisterSchemaRecordClassOf<TASRStackRequestRecord>(SchemaOid(kASRStackRequestSchema));
        RegisterSchemaRecordClassOf<TASREventRecord>(SchemaOid(kASREventSchema));
        return true;
    }();
    (void)registered;
}

void InstallStackRequestServices()
{
    // The classes are registered here as well, so program start needs only this one call before
    // records arrive.
    RegisterASRRecordClasses();
    SetStackRequestStatusNames([](int status) {
        // The range is tested first because ASRStatusName would return the bare key for an unknown
        // code, such as "RequestStatus12"; the patron activity gets an empty text instead. The
        // name is looked up at each call and so follows the active language.
        return status >= asrCurrent && status <= asrComplete ? ASRStatusName(status) : std::string();
    });
}

// Only the status names are withdrawn. The record classes stay registered, and a later install
// sets the names again without registering the classes twice.
void RemoveStackRequestServices() { SetStackRequestStatusNames(nullptr); }

}  // namespace halvex
