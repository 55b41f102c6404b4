#include "client/protocol/add_response.h"

#include <utility>

#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/int_unit.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kAddResponse = 1;

// AddResponse slots.
enum : size_t { kStatus = 0, kNewId = 1, kDiagnostic = 2, kEncumberExpendList = 3, kText = 4, kReceiptPrintList = 5 };
// EncumberExpendRec slots.
enum : size_t { kOrderLines = 0, kNumber = 1, kDescription = 2, kAcctId = 3, kFailReason = 4, kAmountNeeded = 5 };
// QelReceiptPrintRec slots: texts [1] to [8], then these.
enum : size_t { kFlag = 8, kTemplateName = 9, kLastText = 10 };

const char kDefaultReceiptTemplate[] = "receiptQel.utf";

// The items of a decoded SEQUENCE OF; none for nullptr or an absent value.
template <class T>
std::unique_ptr<std::vector<std::unique_ptr<T>>> ItemsOf(const TBERValue* firstNode)
{
    auto items = std::make_unique<std::vector<std::unique_ptr<T>>>();
    if (firstNode && firstNode->IsPresent()) {
        items->reserve(firstNode->GetCount());
        for (const TBERValue& node : firstNode->Items()) items->push_back(std::make_unique<T>(&node));
    }
    return items;
}

template <class T>
int CountOf(const std::unique_ptr<std::vector<std::unique_ptr<T>>>& items, const char* notInitialized)
{
    if (!items) throw EInvalidOperation(notInitialized);
    return static_cast<int>(items->size());
}

template <class T>
T* ItemOf(const std::unique_ptr<std::vector<std::unique_ptr<T>>>& items, int index, const char* notInitialized,
          const char* outOfRange)
{
    const int count = CountOf(items, notInitialized);
    if (index < 0 || index >= count) throw ERangeError(outOfRange);
    return (*items)[static_cast<size_t>(index)].get();
}

// IntUnit { [1] value, [2] Unit { [1] { system }, [2] type, [3] unit, [4] scale } }.
TStringOrNumeric StringOrNumericOf(const TBERValue& choice)
{
    TStringOrNumeric result;
    if (choice.GetChoice() == TStringOrNumeric::skString) {
        result.Kind = TStringOrNumeric::skString;
        result.Text = choice.GetAlternative().GetText();
    } else {
        result.Kind = TStringOrNumeric::skNumeric;
        result.Number = static_cast<std::int32_t>(choice.GetAlternative().GetInt());
    }
    return result;
}

TIntUnitRecord IntUnitOf(const TBERValue& value)
{
    TIntUnitRecord record;
    if (SlotOf(value, 0).IsPresent()) record.Value = SlotOf(value, 0).GetText();
    const TBERValue& unit = SlotOf(value, 1);
    if (SlotOf(unit, 0).IsPresent()) record.Unit.UnitSystem = SlotOf(SlotOf(unit, 0), 0).GetText();
    if (SlotOf(unit, 1).IsPresent()) record.Unit.UnitType = StringOrNumericOf(SlotOf(unit, 1));
    if (SlotOf(unit, 2).IsPresent()) record.Unit.Unit = StringOrNumericOf(SlotOf(unit, 2));
    if (SlotOf(unit, 3).IsPresent()) record.Unit.ScaleFactor = static_cast<std::int32_t>(SlotOf(unit, 3).GetInt());
    return record;
}

}  // namespace

// ---------------------------------------------------------------------------

TXarAcqzOrderLineInfo::TXarAcqzOrderLineInfo(const TBERValue* node)
{
    if (!node) throw EInvalidPointer("TXarAcqzOrderLineInfo: nil constructor data");
    poid_ = static_cast<std::int32_t>(SlotOf(*node, 0).GetInt());
    poLineNo_ = static_cast<std::int32_t>(SlotOf(*node, 1).GetInt());
}

TXarAcqzOrderLineInfoList::TXarAcqzOrderLineInfoList(const TBERValue* firstNode)
    : items_(ItemsOf<TXarAcqzOrderLineInfo>(firstNode))
{
}

TXarAcqzOrderLineInfoList::~TXarAcqzOrderLineInfoList() = default;

int TXarAcqzOrderLineInfoList::Count() const
{
    return CountOf(items_, "TXarEncumberExpendRec: OrderLineInfo list is not initialized.");
}

TXarAcqzOrderLineInfo* TXarAcqzOrderLineInfoList::Get(int index) const
{
    return ItemOf(items_, index, "TXarEncumberExpendRec: OrderLineInfo list is not initialized.",
                  "TTXarAcqzOrderLineInfoList: Data out of range");
}

// ---------------------------------------------------------------------------

TXarEncumberExpendRec::TXarEncumberExpendRec(const TBERValue* node)
{
    if (!node) throw EInvalidPointer("TXarEncumberExpendRec: nil constructor data");
    const TBERValue& orderLines = SlotOf(*node, kOrderLines);
    if (orderLines.IsPresent()) orderLines_ = std::make_unique<TXarAcqzOrderLineInfoList>(&orderLines);
    number_ = static_cast<std::int32_t>(SlotOf(*node, kNumber).GetInt());
    description_ = SlotOf(*node, kDescription).GetText();
    acctId_ = SlotOf(*node, kAcctId).GetText();
    failReason_ = static_cast<std::int32_t>(SlotOf(*node, kFailReason).GetInt());
    const TBERValue& amount = SlotOf(*node, kAmountNeeded);
    if (amount.IsPresent()) {
        const TIntUnitRecord record = IntUnitOf(amount);
        amountNeeded_ = TCurrencyUnit::CreateFrom(&record);
    }
}

TXarEncumberExpendRec::~TXarEncumberExpendRec() = default;

std::string TXarEncumberExpendRec::GetFailReasonText() const
{
    switch (failReason_) {
    case 0:
        return GetUnitMessage("TXarEncumberExpendRec", "AccountDisabled");
    case 1:
        return GetUnitMessage("TXarEncumberExpendRec", "InsufficientFunds");
    case 2:
        return GetNewMessage("LowFunds");
    case 3:
        return GetDiagnosticMessage("Diagnostic18001") + "\r\n\r\n" + GetNewMessage("DoYouWantToContinue");
    default:
        return std::string();
    }
}

TXarEncumberExpendRecList::TXarEncumberExpendRecList(const TBERValue* firstNode)
    : items_(ItemsOf<TXarEncumberExpendRec>(firstNode))
{
}

TXarEncumberExpendRecList::~TXarEncumberExpendRecList() = default;

int TXarEncumberExpendRecList::Count() const
{
    return CountOf(items_, "TXarEncumberExpendRec: EncumberExpendRec list is not initialized.");
}

TXarEncumberExpendRec* TXarEncumberExpendRecList::Get(int index) const
{
    return ItemOf(items_, index, "TXarEncumberExpendRec: EncumberExpendRec list is not initialized.",
                  "TXarEncumberExpendRec: Data out of range");
}

// ---------------------------------------------------------------------------

TXarQelReceiptPrintRec::TXarQelReceiptPrintRec(const TBERValue* node)
{
    if (!node) throw EInvalidPointer("TXarQelReceiptPrintRec: nil constructor data");
    for (size_t i = 0; i < 8; ++i) texts_[i] = SlotOf(*node, i).GetText();
    flag_ = SlotOf(*node, kFlag).GetBool();
    const TBERValue& templateName = SlotOf(*node, kTemplateName);
    templateName_ = templateName.IsPresent() ? templateName.GetText() : kDefaultReceiptTemplate;
    lastText_ = SlotOf(*node, kLastText).GetText();
}

std::unique_ptr<TXarQelReceiptPrintRec> TXarQelReceiptPrintRec::CreateCopy(const TXarQelReceiptPrintRec& other)
{
    return std::make_unique<TXarQelReceiptPrintRec>(other);
}

const std::string& TXarQelReceiptPrintRec::GetString(int index) const
{
    if (index >= 1 && index <= 8) return texts_[index - 1];
    if (index == 11) return lastText_;
    throw ERangeError(InvalidRangeText("TXarQelReceiptPrintRec", "string", index));
}

TXarQelReceiptPrintList::TXarQelReceiptPrintList(const TBERValue* firstNode)
    : items_(ItemsOf<TXarQelReceiptPrintRec>(firstNode))
{
}

TXarQelReceiptPrintList::~TXarQelReceiptPrintList() = default;

std::unique_ptr<TXarQelReceiptPrintList> TXarQelReceiptPrintList::CreateCopy(const TXarQelReceiptPrintList& other)
{
    auto copy = std::make_unique<TXarQelReceiptPrintList>(nullptr);
    const int count = other.Count();
    copy->items_->reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) copy->items_->push_back(TXarQelReceiptPrintRec::CreateCopy(*other.Get(i)));
    return copy;
}

int TXarQelReceiptPrintList::Count() const
{
    return CountOf(items_, "TXarQelReceiptPrintList: QelReceiptPrintRec list is not initialized.");
}

TXarQelReceiptPrintRec* TXarQelReceiptPrintList::Get(int index) const
{
    return ItemOf(items_, index, "TXarQelReceiptPrintList: QelReceiptPrintRec list is not initialized.",
                  "TXarQelReceiptPrintList: Data out of range");
}

// ---------------------------------------------------------------------------

TXarAddResponse::TXarAddResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    if (GetSubsystem() != psAcquisitions || GetOperation() != kAddResponse)
        throw EXarInvalidData("TXarAddResponse: A PDU that is not an AddResponse was supplied to the constructor.");
    TBERValue& add = GetOperationRecord();
    if (!add.IsPresent())
        throw EXarInvalidData("TXarAddResponse: a nil AddResponse  was supplied to the constructor.");
    // The objects take their parts over; the record keeps only the rest.
    if (add.GetCount() > kDiagnostic && add[kDiagnostic].IsPresent()) diagnostic_ = TXarDiagRec::Create(&add[kDiagnostic]);
    if (add.GetCount() > kEncumberExpendList && add[kEncumberExpendList].IsPresent()) {
        encumberExpendList_ = std::make_unique<TXarEncumberExpendRecList>(&add[kEncumberExpendList]);
        add[kEncumberExpendList].Clear();
    }
    if (add.GetCount() > kReceiptPrintList && add[kReceiptPrintList].IsPresent()) {
        receiptPrintList_ = std::make_unique<TXarQelReceiptPrintList>(&add[kReceiptPrintList]);
        add[kReceiptPrintList].Clear();
    }
}

TXarAddResponse::~TXarAddResponse() = default;

bool TXarAddResponse::Succeeded() const
{
    return SlotOf(GetOperationRecord(), kStatus).GetInt() == 0;
}

std::int32_t TXarAddResponse::GetNewId() const
{
    const TBERValue& id = SlotOf(GetOperationRecord(), kNewId);
    return id.IsPresent() ? static_cast<std::int32_t>(id.GetInt()) : -1;
}

std::string TXarAddResponse::GetText() const
{
    return SlotOf(GetOperationRecord(), kText).GetText();
}

std::string TXarAddResponse::GetDiagnosticText() const
{
    if (!diagnostic_) return "No diagnostic exists for this Add Response.";
    return diagnostic_->GetMessage();
}

int TXarAddResponse::GetDiagnosticCondition() const
{
    return diagnostic_ ? diagnostic_->GetCondition() : -1;
}

void RegisterAcquisitionsAddResponse()
{
    RegisterServerMessageClass(psAcquisitions, kAddResponse,
                               [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
                                   return std::make_unique<TXarAddResponse>(connection, std::move(record));
                               });
}

}  // namespace halvex
