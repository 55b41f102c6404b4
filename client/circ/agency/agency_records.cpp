/*
 * Turns tagged elements from the server into typed agency request data. The getters look up a
 * numbered tag in the record's tree on every call, through a few shared helpers that give 0,
 * false, empty text or no date when there is no tree. Pull list and detail records also split
 * their tree into entries, which only point into it and so must not outlive the record. The
 * RecordType classes and the manage factory copy the values out for use after the records are
 * gone. RegisterAgencyRequestRecordClasses ties each schema to its record class, which the cast in
 * TAgencyRequestManageRecordManager relies on.
 */
#include "client/circ/agency/agency_records.h"

#include "client/parameters/parameter_flags.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/api_search.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// Every lookup in the helpers below uses this tag type, so a getter needs to name only its tag
// number.
constexpr int kAgencyTagType = 4;
constexpr int32_t kAgencyRecAgencyRequestsParameter = 137;
// These numbers are turned into object identifiers by SchemaOid when the record classes are
// registered.
enum : int { kAgencyRecPrerequisiteSchema = 39, kAgencyRecManageSchema = 40, kAgencyRecDetailSchema = 41, kAgencyRecPullListSchema = 42 };
// Tags of the repeating elements: each occurrence under the root becomes one entry. They are
// separate from the tags inside an entry, so a pull list entry's own tag 7 is the number to pull.
constexpr int kAgencyRecPullListEntryTag = 9, kAgencyRecDetailEntryTag = 7;

// A null parent gives 0 without a lookup. Callers cannot tell that from a real 0 sent by the
// server.
int32_t AgencyIntOf(const TXarTaggedElement* parent, int tag)
{
    return parent ? TGRS1TagAdapter::GetInteger(0, kAgencyTagType, tag, -1, false, parent) : 0;
}

std::string AgencyTextOf(const TXarTaggedElement* parent, int tag)
{
    return parent ? TGRS1TagAdapter::GetString("", kAgencyTagType, tag, -1, false, parent) : std::string();
}

bool AgencyBoolOf(const TXarTaggedElement* parent, int tag)
{
    // The null check comes first, so GetBoolean is not called without a parent.
    return parent && TGRS1TagAdapter::GetBoolean(false, kAgencyTagType, tag, -1, false, parent);
}

// A date-time element, or the "yyyymmdd[hhnnss]" text a server may send;
// anything else reads as no date.
TDateTime AgencyDateOf(const TXarTaggedElement* parent, int tag)
{
    // FindElement is used here, and not a typed getter as in the other helpers, because the type
    // of the content decides how the date is read.
    const TXarTaggedElement* element =
        parent ? TGRS1TagAdapter::FindElement(kAgencyTagType, tag, -1, false, parent) : nullptr;
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    // The type is tested before AsString is called, so only string content is read as text. Empty
    // text counts as no date and never reaches the parser.
    if (value.GetType() != ElementValue::TType::String || value.AsString().empty()) return 0;
    // Text that cannot be parsed becomes 0, so one bad date does not make the whole record
    // unreadable. Exceptions not derived from Exception still pass through.
    try {
        return DateTimeStringToDateTime(value.AsString(), 0);
    } catch (const Exception&) {
        return 0;
    }
}

// Collects the occurrences of tag directly from root and lets make turn each into an entry, in the
// order found. A null root gives an empty list. The entries receive pointers into the tree and do
// not own them.
template <class List, class Make>
List AgencyEntriesOf(const TXarTaggedElement* root, int tag, Make make)
{
    List entries;
    if (!root) return entries;
    // Occurrences are numbered from 1, so with three elements n runs through 1, 2 and 3, and with
    // none the loop body is skipped. The count is taken once, before the first entry is made.
    for (int n = 1, count = TGRS1TagAdapter::CountElements(kAgencyTagType, tag, root); n <= count; ++n)
        entries.push_back(make(TGRS1TagAdapter::FindElement(kAgencyTagType, tag, n, false, root)));
    return entries;
}

}  // namespace

bool TAgencyRequestParameters::AgencyRequestsEnabled(IParameterSource* connection)
{
    return parameter_flags::ReadFlag(connection, kAgencyRecAgencyRequestsParameter);
}

// --- prerequisites ----------------------------------------------------------------

int32_t TAgencyRequestPrerequisiteRecord::GetItemCount() const { return AgencyIntOf(GetRoot(), 1); }
bool TAgencyRequestPrerequisiteRecord::IsAlreadyRequested() const { return AgencyBoolOf(GetRoot(), 2); }
std::string TAgencyRequestPrerequisiteRecord::GetISBN() const { return AgencyTextOf(GetRoot(), 3); }

// --- management ---------------------------------------------------------------------

int32_t TAgencyRequestManageRecord::GetRequestId() const { return AgencyIntOf(GetRoot(), 1); }
// The tag numbers in these getters are particular to the manage schema. The request ID is tag 1
// and the bib ID tag 10 here, while a pull list entry has them at 8 and 1, so numbers must not be
// carried over from one record class to another.
int32_t TAgencyRequestManageRecord::GetRequestingLocation() const { return AgencyIntOf(GetRoot(), 2); }
std::string TAgencyRequestManageRecord::GetCallNumber() const { return AgencyTextOf(GetRoot(), 3); }
std::string TAgencyRequestManageRecord::GetAuthor() const { return AgencyTextOf(GetRoot(), 4); }
std::string TAgencyRequestManageRecord::GetTitle() const { return AgencyTextOf(GetRoot(), 5); }
int32_t TAgencyRequestManageRecord::GetNumberRequested() const { return AgencyIntOf(GetRoot(), 6); }
int32_t TAgencyRequestManageRecord::GetNumberSent() const { return AgencyIntOf(GetRoot(), 7); }
TDateTime TAgencyRequestManageRecord::GetRequestDate() const { return AgencyDateOf(GetRoot(), 8); }
TDateTime TAgencyRequestManageRecord::GetExpirationDate() const { return AgencyDateOf(GetRoot(), 9); }
int32_t TAgencyRequestManageRecord::GetBibId() const { return AgencyIntOf(GetRoot(), 10); }

// Holds plain copies, so it stays usable after the record and its search are gone. The strings are
// taken by value and moved into the members, which spares a second copy.
TAgencyRequestManageRecordType::TAgencyRequestManageRecordType(int requestId, int bibId, int requestingLocation,
                                                               std::string callNumber, std::string author,
                                                               std::string title, int numberRequested,
                                                               int numberSent, TDateTime requestDate,
                                                               TDateTime expirationDate)
    : requestId_(requestId), bibId_(bibId), requestingLocation_(requestingLocation),
      callNumber_(std::move(callNumber)), author_(std::move(author)), title_(std::move(title)),
      numberRequested_(numberRequested), numberSent_(numberSent), requestDate_(requestDate),
      expirationDate_(expirationDate)
{
}

// Makes the object under shared ownership, so a row can be held by a list and a window at the same
// time.
std::shared_ptr<IAgencyRequestManageRecordType> TAgencyRequestManageRecordFactory::Create(
    int requestId, int bibId, int requestingLocation, const std::string& callNumber, const std::string& author,
    const std::string& title, int numberRequested, int numberSent, TDateTime requestDate, TDateTime expirationDate)
{
    return std::make_shared<TAgencyRequestManageRecordType>(requestId, bibId, requestingLocation, callNumber, author,
                                                            title, numberRequested, numberSent, requestDate,
                                                            expirationDate);
}

std::shared_ptr<IAgencyRequestManageRecordType> TAgencyRequestManageRecordFactory::Create(
    const TAgencyRequestManageRecord& r)
{
    // The argument order is not the tag order: the bib ID, tag 10, comes second. The first three
    // arguments are all integers, so swapping two of them would still compile and would silently
    // mix up the IDs.
    return Create(r.GetRequestId(), r.GetBibId(), r.GetRequestingLocation(), r.GetCallNumber(), r.GetAuthor(),
                  r.GetTitle(), r.GetNumberRequested(), r.GetNumberSent(), r.GetRequestDate(),
                  r.GetExpirationDate());
}

// Copies every record found into rows_. An exception leaves the constructor, so a manager with
// only part of the rows never comes into being.
TAgencyRequestManageRecordManager::TAgencyRequestManageRecordManager(const TAPISearch& search)
{
    // Result positions start at 1, not 0.
    for (int position = 1, count = search.GetResultCount(); position <= count; ++position) {
        TXarRecord* found = search.FindRecord(static_cast<uint32_t>(position));
        // A position without a record is skipped. With three results and none at position 2, rows_
        // has two elements and the record from position 3 is at index 1, so an index cannot be
        // turned back into a position.
        if (!found) continue;
        const auto* record = dynamic_cast<const TAgencyRequestManageRecord*>(found);
        // A record of another class is an error and is not skipped, unlike an absent one, and the
        // message names its position.
        if (!record)
            throw EXarInvalidData("AgencyRequestManageRecordManager: the record at position " +
                                  std::to_string(position) + " is no agency request");
        rows_.push_back(TAgencyRequestManageRecordFactory::Create(*record));
    }
}

// --- pull list -------------------------------------------------------------------------

TAgencyRequestPullListRecord::TAgencyRequestPullListRecord(std::string recordSyntax, TBERValue elementList,
                                                           std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // Reads the tree through GetRoot() because the root parameter has already been handed to the
    // base class. The entries point into that tree, which the record owns.
    entries_ = AgencyEntriesOf<TAgencyPullListEntries>(GetRoot(), kAgencyRecPullListEntryTag, &TAgencyRequestPullListFactory::CreateEntry);
}

// This constructor makes a single entry, not a whole record. It keeps a bare pointer to an element
// inside the parent record's tree, so the entry may be read only while that record lives; LoadList
// in the pull list window copies the values for this reason.
TAgencyRequestPullListRecord::TAgencyRequestPullListRecord(TXarTaggedElement* element) : element_(element) {}

// These getters go through Source() and not GetRoot(), since an entry is built from an element and
// passes no tree to its base.
int32_t TAgencyRequestPullListRecord::GetBibId() const { return AgencyIntOf(Source(), 1); }
std::string TAgencyRequestPullListRecord::GetCallNumber() const { return AgencyTextOf(Source(), 2); }
std::string TAgencyRequestPullListRecord::GetAuthor() const { return AgencyTextOf(Source(), 3); }
std::string TAgencyRequestPullListRecord::GetTitle() const { return AgencyTextOf(Source(), 4); }
TDateTime TAgencyRequestPullListRecord::GetRequestDate() const { return AgencyDateOf(Source(), 5); }
TDateTime TAgencyRequestPullListRecord::GetExpirationDate() const { return AgencyDateOf(Source(), 6); }
int32_t TAgencyRequestPullListRecord::GetNumberToPull() const { return AgencyIntOf(Source(), 7); }
int32_t TAgencyRequestPullListRecord::GetRequestId() const { return AgencyIntOf(Source(), 8); }

std::shared_ptr<IAgencyRequestPullListRecord> TAgencyRequestPullListFactory::CreateEntry(TXarTaggedElement* element)
{
    // Refusing a null element here matters because the helpers accept a null parent: the entry
    // would otherwise read as a request with ID 0 and empty texts, and not as an error.
    if (!element) throw EXarInvalidData("AgencyRequestPullList: Constructor was given NIL tag pointer");
    return std::make_shared<TAgencyRequestPullListRecord>(element);
}

// --- detail ------------------------------------------------------------------------------

TAgencyRequestDetailRecord::TAgencyRequestDetailRecord(std::string recordSyntax, TBERValue elementList,
                                                       std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // Works as for the pull list, with the detail schema's own entry tag: the tree is in the base
    // by now and is split into one entry per item element.
    entries_ = AgencyEntriesOf<TAgencyDetailEntries>(GetRoot(), kAgencyRecDetailEntryTag, &TAgencyRequestDetailFactory::CreateEntry);
}

// As with a pull list entry, only the pointer is stored, so the parent record has to outlive this
// object.
TAgencyRequestDetailRecord::TAgencyRequestDetailRecord(TXarTaggedElement* element) : element_(element) {}

std::string TAgencyRequestDetailRecord::GetCallNumber() const { return AgencyTextOf(Source(), 1); }
std::string TAgencyRequestDetailRecord::GetBarcode() const { return AgencyTextOf(Source(), 2); }
int32_t TAgencyRequestDetailRecord::GetOwningLocation() const { return AgencyIntOf(Source(), 3); }
TDateTime TAgencyRequestDetailRecord::GetDateSent() const { return AgencyDateOf(Source(), 4); }
// The state is passed on as the bare number from the server. No range check is made here, so code
// that turns it into text has to cope with unknown values.
int32_t TAgencyRequestDetailRecord::GetState() const { return AgencyIntOf(Source(), 5); }
int32_t TAgencyRequestDetailRecord::GetPendingLocation() const { return AgencyIntOf(Source(), 6); }

std::shared_ptr<IAgencyRequestDetailRecord> TAgencyRequestDetailFactory::CreateEntry(TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("AgencyRequestDetail: Constructor was given NIL tag pointer");
    return std::make_shared<TAgencyRequestDetailRecord>(element);
}

// Reads each getter once and keeps the results, so later access needs neither the entry nor the
// tree behind it.
TAgencyRequestDetailRecordType::TAgencyRequestDetailRecordType(const IAgencyRequestDetailRecord& entry)
    : callNumber_(entry.GetCallNumber()), barcode_(entry.GetBarcode()), owningLocation_(entry.GetOwningLocation()),
      dateSent_(entry.GetDateSent()), state_(entry.GetState()), pendingLocation_(entry.GetPendingLocation())
{
}

// May be called any number of times. The initialiser of the static runs once, even when several
// threads arrive together, and later calls do nothing. If a registration throws, the static stays
// uninitialised and the next call runs all of them again.
void RegisterAgencyRequestRecordClasses()
{
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TAgencyRequestPrerequisiteRecord>(SchemaOid(kAgencyRecPrerequisiteSchema));
        RegisterSchemaRecordClassOf<TAgencyRequestManageRecord>(SchemaOid(kAgencyRecManageSchema));
        RegisterSchemaRecordClassOf<TAgencyRequestDetailRecord>(SchemaOid(kAgencyRecDetailSchema));
        RegisterSchemaRecordClassOf<TAgencyRequestPullListRecord>(SchemaOid(kAgencyRecPullListSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
