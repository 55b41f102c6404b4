/*
 * Writes the check-out request and reads its response and the lending records, finding fields by
 * wire tag through one table per message or record. Requests keep their body in the base class:
 * Field returns a place to write to, or nullptr without a body, and the setters test for that. The
 * response constructor checks the operation before it passes success, messages, diagnostics and
 * blocks to its base, while the numbered getters map their own index to a tag and decode when
 * called. The record classes build their message lists, limits and MARC record in the constructor
 * and read the remaining values from the kept data on demand.
 */
#include "client/protocol/circ/checkout_messages.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/system_fields.h"
#include "utilities/exceptions.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

constexpr const char* kMarc21Syntax = "1.2.840.10003.5.10";

}  // namespace

// ---------------------------------------------------------------------------

TXarCircRequest::TXarCircRequest(TObject* connection, int operation, const TTagTable& table)
    : TXarOvelRequest(connection, psCirculation), table_(table)
{
    // The body starts as an empty sequence laid out by the table, so a field stays absent until
    // something writes it.
    SetOperation(operation, TBERValue::Sequence(table));
}

bool TXarCircRequest::HasBody()
{
    return GetOperationRecord().IsPresent();
}

// The pointer leads into the request's own body, so use it at once and do not keep it across a
// SetOperation call, which replaces that body.
TBERValue* TXarCircRequest::Field(int tag)
{
    TBERValue& body = GetOperationRecord();
    if (!body.IsPresent()) return nullptr;
    return &CircFieldForWrite(body, table_, tag);
}

bool TXarCircRequest::IsFieldPresent(int tag)
{
    // Reading needs no test for a missing body: a lookup in an absent record gives an absent
    // value, which the typed readers turn into their defaults.
    return CircField(GetOperationRecord(), table_, tag).IsPresent();
}

std::string TXarCircRequest::GetFieldText(int tag)
{
    return CircText(CircField(GetOperationRecord(), table_, tag));
}

int64_t TXarCircRequest::GetFieldInteger(int tag)
{
    return CircInteger(CircField(GetOperationRecord(), table_, tag));
}

TDateTime TXarCircRequest::GetFieldDate(int tag)
{
    return CircDateTimeText(CircField(GetOperationRecord(), table_, tag));
}

// ---------------------------------------------------------------------------

TXarCkOutRequest::TXarCkOutRequest(TObject* connection) : TXarCircRequest(connection, coCkOutRequest, bt::T236)
{
    // The base constructor has just made the body, so Field cannot return nullptr here. These four
    // fields are sent even if no setter is called.
    SetCircText(*Field(2), std::string());
    SetCircInteger(*Field(4), -1);
    SetCircInteger(*Field(6), 0);
    SetCircInteger(*Field(13), 0);
}

void TXarCkOutRequest::SetPatronBarcode(const std::string& text)
{
    if (TBERValue* f = Field(1)) SetCircText(*f, text, TTagKind::TTbString);
}

void TXarCkOutRequest::SetItem(const std::string& text)
{
    if (TBERValue* f = Field(2)) SetCircText(*f, text);
}

void TXarCkOutRequest::SetTransactionType(int value)
{
    if (TBERValue* f = Field(4)) SetCircInteger(*f, value);
}

void TXarCkOutRequest::SetDueDate(TDateTime value)
{
    // A set date is sent as fourteen digits: 15 December 2026, 14:30:05 becomes "20261215143005".
    if (TBERValue* f = Field(5)) SetCircDateTimeText(*f, value);
}

void TXarCkOutRequest::SetConfirmation(int value)
{
    if (TBERValue* f = Field(6)) SetCircInteger(*f, value);
}

void TXarCkOutRequest::SetPieces(int value)
{
    // 0 is a real value that is sent, so -1 has to serve as the mark that removes the field.
    if (TBERValue* f = Field(8)) SetCircOptionalInteger(*f, value, -1);
}

void TXarCkOutRequest::SetPiecesText(const std::string& text)
{
    if (TBERValue* f = Field(9)) SetCircText(*f, text, TTagKind::TTbString);
}

void TXarCkOutRequest::SetAcceptWaive(int flag)
{
    TBERValue* f = Field(10);
    if (!f) return;
    // The field carries no value; its presence alone is the signal. Any flag other than 1
    // therefore has to clear it, which also takes back an earlier call with 1.
    if (flag == 1) *f = TBERValue::Null();
    else f->Clear();
}

void TXarCkOutRequest::SetTransactionRef(int value)
{
    if (TBERValue* f = Field(11)) SetCircOptionalInteger(*f, value, -1);
}

void TXarCkOutRequest::SetGroupCheckOut(int flag)
{
    // Here 0 removes the field, unlike the pieces and the transaction reference, where 0 is sent
    // and -1 removes.
    if (TBERValue* f = Field(12)) SetCircOptionalInteger(*f, flag, 0);
}

void TXarCkOutRequest::SetPatronAccessMode(int value)
{
    if (TBERValue* f = Field(13)) SetCircInteger(*f, value);
}

void TXarCkOutRequest::SetFromItemList(int flag)
{
    if (TBERValue* f = Field(14)) SetCircOptionalInteger(*f, flag, 0);
}

void TXarCkOutRequest::SetFromPatronInformation(int flag)
{
    if (TBERValue* f = Field(15)) SetCircOptionalInteger(*f, flag, 0);
}

// ---------------------------------------------------------------------------

TXarCkOutResponse::TXarCkOutResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    // Check the operation before any field is read, since T235 describes the body of this
    // operation alone.
    RequireCircOperation(coCkOutResponse, "Create: PDU is not a circ CkOut Response");
    const TBERValue& body = GetOperationBody();
    // The explicit default 0 matters: the usual default for an absent integer is -1, which is not
    // 0 and would make a reply without [7] count as a success.
    SetSuccess(CircInteger(CircField(body, bt::T235, 7), 0) != 0);
    SetMessages(CircField(body, bt::T235, 12));
    SetDiagnostics(CircField(body, bt::T235, 6));
    SetBlocks(CircField(body, bt::T235, 24));
    SetTransactionRef(static_cast<int>(CircInteger(CircField(body, bt::T235, 31))));
}

std::string TXarCkOutResponse::GetText(int index) const
{
    // Slot 0 is a filler. Index and tag differ, as index 1 reads [8] and index 2 reads [1]; index
    // 14 lies outside the run and is handled by itself.
    static constexpr int kTags[] = {0, 8, 1, 2, 3, 25, 26};
    int tag = 0;
    if (index >= 1 && index <= 6) tag = kTags[index];
    else if (index == 14) tag = 28;
    else return std::string();
    return CircText(CircField(GetOperationBody(), bt::T235, tag));
}

int TXarCkOutResponse::GetField(int index) const
{
    // The position is the caller's index, so new entries belong at the end, together with the
    // bound below. Index 7 reads [18]. A field that is present with -1 looks the same to the
    // caller as an absent one.
    static constexpr int kTags[] = {0, 11, 13, 14, 15, 16, 17, 18, 19, 22, 23, 9, 10, 27, 30};
    if (index < 1 || index > 14) return -1;
    return static_cast<int>(CircInteger(CircField(GetOperationBody(), bt::T235, kTags[index])));
}

TDateTime TXarCkOutResponse::GetDate(int index) const
{
    const TBERValue& body = GetOperationBody();
    switch (index) {
    case 1:
        return CircDateTimeText(CircField(body, bt::T235, 5));
    case 2:
        return CircDateTimeText(CircField(body, bt::T235, 20));
    case 3:
        // [21] and [29] are structured date and time values, not digit texts like [5] and [20],
        // and need the other reader.
        return CircDateAndTime(CircField(body, bt::T235, 21));
    case 4:
        return CircDateAndTime(CircField(body, bt::T235, 29));
    default:
        return 0;
    }
}

bool TXarCkOutResponse::IsFlagSet(int index) const
{
    return index == 1 && CircInteger(CircField(GetOperationBody(), bt::T235, 4), 0) != 0;
}

std::vector<std::string>& TXarCkOutResponse::GetItemList(int index)
{
    // The caller gets the member itself, so a refill also changes what an earlier returned
    // reference shows. Clearing first makes a reply without [32] give an empty list instead of the
    // previous lines.
    if (index == 15) {
        itemList_.clear();
        const TBERValue& lines = CircField(GetOperationBody(), bt::T235, 32);
        if (lines.IsPresent()) itemList_ = SplitLines(lines.GetText());
    }
    return itemList_;
}

// ---------------------------------------------------------------------------

TXarRecCircCkOutPat::TXarRecCircCkOutPat(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    const TBERValue& record = GetData();
    const TBERValue& marc = CircField(record, bt::T237, 1);
    if (marc.IsPresent() && !marc.GetText().empty()) {
        // A patron record that cannot be read must not cost the caller the rest: the exception
        // ends here, PatronRecord gives nullptr, and the counts, fines and messages stay readable.
        try {
            patron_ = TMARCRecFactory::CreateRecord(marc.GetText(), kMarc21Syntax);
        } catch (const Exception&) {
            patron_ = nullptr;
        }
        if (patron_) EnsureHalvexTag(*patron_);
    }
    messages_ = MessagesOf(CircField(record, bt::T237, 7));
}

TXarRecCircCkOutPat::~TXarRecCircCkOutPat() = default;

std::string TXarRecCircCkOutPat::GetText(int index) const
{
    return index == 1 ? CircText(CircField(GetData(), bt::T237, 9)) : std::string();
}

int TXarRecCircCkOutPat::GetField(int index) const
{
    const TBERValue& record = GetData();
    switch (index) {
    case 1:
        return static_cast<int>(CircInteger(CircField(record, bt::T237, 5)));
    case 2:
        return static_cast<int>(CircInteger(CircField(record, bt::T237, 8)));
    case 3:
        // An absent amount reads as 0, while the absent counts beside it read as -1.
        return static_cast<int>(CircAmount(CircField(record, bt::T237, 2), 0));
    case 4:
        // Counted from the list built in the constructor, not read from a field of the record.
        return static_cast<int>(messages_.size());
    case 5:
        return static_cast<int>(CircInteger(CircField(record, bt::T237, 10)));
    default:
        return -1;
    }
}

TMARCRec* TXarRecCircCkOutPat::PatronRecord() const
{
    return patron_.get();
}

// ---------------------------------------------------------------------------

TXarRecExt2709::TXarRecExt2709(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    messages_ = MessagesOf(CircField(GetData(), bt::T224, 3));
}

TXarRecExt2709::~TXarRecExt2709() = default;

const TBERValue& TXarRecExt2709::Data() const
{
    // The getters that read fields come through this check; the constructor reads GetData
    // directly, so it is not applied while the record is being made.
    HX_ASSERT(GetData().IsPresent(), "TXarRecExt2709 has nil record data");
    return GetData();
}

std::string TXarRecExt2709::PatronBarcode() const
{
    return CircText(CircField(Data(), bt::T224, 1));
}

const std::string& TXarRecExt2709::RecordData() const
{
    // The reference leads into this record's data and is valid no longer than the record.
    return CircField(Data(), bt::T224, 2).GetText();
}

int TXarRecExt2709::GetState() const
{
    return static_cast<int>(CircInteger(CircField(Data(), bt::T224, 4), 0));
}

// ---------------------------------------------------------------------------

TXarCkOutLimitData::TXarCkOutLimitData(const TBERValue* entry)
{
    // Without an entry the three values keep their initial -1.
    if (!entry) return;
    for (int i = 0; i < 3; ++i) values_[i] = static_cast<int>(CircInteger(CircField(*entry, bt::T233, i + 1)));
}

int TXarCkOutLimitData::GetField(int index) const
{
    return index >= 1 && index <= 3 ? values_[index - 1] : -1;
}

TXarRecCircCkOutLimit::TXarRecCircCkOutLimit(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // Each entry's integers are copied into its own object, so the limits do not refer back to the
    // record's body. Without [5] the list stays empty.
    const TBERValue& limits = CircField(GetData(), bt::T234, 5);
    if (limits.IsPresent())
        for (const TBERValue& entry : limits.Items()) limits_.push_back(std::make_unique<TXarCkOutLimitData>(&entry));
    messages_ = MessagesOf(CircField(GetData(), bt::T234, 6));
}

TXarRecCircCkOutLimit::~TXarRecCircCkOutLimit() = default;

const TXarCkOutLimitData& TXarRecCircCkOutLimit::GetLimit(int index) const
{
    // This index counts from 0, while GetField of the limit itself counts from 1. Negative values
    // are refused before the cast to size_t could turn them into huge ones.
    if (index < 0 || index >= static_cast<int>(limits_.size()))
        throw ERangeError("TXarRecCircCkOutLimit: Data out of range");
    return *limits_[static_cast<size_t>(index)];
}

}  // namespace halvex
