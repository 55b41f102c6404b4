/*
 * Searches past deposit-account transactions and turns the hits into plain records. Search builds
 * one query from the conditions given, runs it, shows the server's messages and copies each
 * fetched record of the expected class into results_. The server's record class reads its values
 * from tagged elements on demand, while the copies hold theirs in fields and so outlive the search
 * object. Its record class has to be registered before the search runs, which Search does itself.
 */
#include "client/circ/accounts/deposit_account_search.h"

#include <algorithm>

#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

constexpr int kTagType = 4;
constexpr int kDepositSchema = 60;
constexpr int kUsePatronBarcode = 12126, kUseReference = 12171, kUseDate = 30, kUseLocation = 8999;
constexpr int kRelationAtLeast = 4, kRelationAtMost = 2;

// "yyyymmdd[hh[nn[ss]]]" as a moment; 0 when it does not read.
TDateTime StampValue(const std::string& text)
{
    // Only digits are let through, so the std::stoi calls below never see a sign, a blank or a
    // letter.
    if (text.size() < 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    // Gives the two digits at a position, or 0 when the text ends before them. "202403151430" has
    // 12 digits: part(8) is 14, part(10) is 30 and part(12) is 0, which makes 14:30:00. A single
    // digit left over at the end is ignored.
    const auto part = [&](size_t at) { return at + 2 <= text.size() ? std::stoi(text.substr(at, 2)) : 0; };
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(std::stoi(text.substr(0, 4)), part(4), part(6), date)) return 0;
    // An impossible time such as hour 25 costs only the time; the date already read is kept.
    if (!TryEncodeTime(part(8), part(10), part(12), 0, time)) return date;
    return date + time;
}

// One search condition: attribute type 1 carries the field searched, type 2 the relation. Relation
// 0 means none is sent, which leaves the comparison to the server.
std::unique_ptr<TXarQueryNode> Leaf(int use, const std::string& term, int relation = 0)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (relation != 0) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

// Holds its own values, so it depends on neither the search nor the server's record it was made
// from.
class TDepositAccountSearchRecord : public IDepositAccountSearchRecord {
public:
    explicit TDepositAccountSearchRecord(TDepositAccountSearchValues values) : v_(std::move(values)) {}
    std::string GetPatronBarcode() const override { return v_.PatronBarcode; }
    TDateTime GetTransactionDate() const override { return v_.TransactionDate; }
    std::optional<int64_t> GetAmount() const override { return v_.Amount; }
    std::optional<int64_t> GetNewBalance() const override { return v_.NewBalance; }
    int GetPaymentMethod() const override { return v_.PaymentMethod; }
    int GetOperator() const override { return v_.Operator; }
    int GetLocation() const override { return v_.Location; }
    int GetTransactionRefNum() const override { return v_.TransactionRefNum; }
    int GetReasonNumber() const override { return v_.ReasonNumber; }
    std::string GetReasonText() const override { return v_.ReasonText; }
    std::string GetCreditType() const override { return v_.CreditType; }
    std::string GetMachineName() const override { return v_.MachineName; }
    std::string GetReferenceNumber() const override { return v_.ReferenceNumber; }
    bool HasAuditTrail() const override { return v_.AuditTrail; }

private:
    TDepositAccountSearchValues v_;
};

}  // namespace

// A missing element gives -1, the same value the plain copy starts its numbers with.
int TGRS1DepositAccountSearchRecord::Number(int tag) const
{
    return TGRS1TagAdapter::GetInteger(-1, kTagType, tag, 1, true, GetRoot());
}

std::string TGRS1DepositAccountSearchRecord::Text(int tag) const
{
    return TGRS1TagAdapter::GetString("", kTagType, tag, 1, true, GetRoot());
}

std::string TGRS1DepositAccountSearchRecord::GetPatronBarcode() const { return Text(1); }

TDateTime TGRS1DepositAccountSearchRecord::GetTransactionDate() const
{
    const TXarTaggedElement* e = TGRS1TagAdapter::FindElement(kTagType, 2, 1, true, GetRoot());
    if (!e) return 0;
    const ElementValue content = e->GetContent();
    // A real date-time element is taken as it is; only when it yields 0 is the content read as a
    // string of digits. A missing or unreadable element ends as 0.
    if (const TDateTime value = content.GetDateTime(); value != 0) return value;
    return StampValue(content.AsString());
}

// Tells "no amount" from an amount of zero: a missing element, content of another kind or one
// without a currency unit gives nullopt, while a balance of 0 comes back as 0.
std::optional<int64_t> TGRS1DepositAccountSearchRecord::Money(int tag) const
{
    const TXarTaggedElement* e = TGRS1TagAdapter::FindElement(kTagType, tag, 1, true, GetRoot());
    if (!e || e->GetContentKind() != ckIntUnit) return std::nullopt;
    const std::unique_ptr<TCurrencyUnit> unit = e->GetCurrencyUnit();
    if (!unit) return std::nullopt;
    return AmountCents(unit.get());
}

bool TGRS1DepositAccountSearchRecord::HasAuditTrail() const
{
    return TGRS1TagAdapter::GetBoolean(false, kTagType, 14, 1, true, GetRoot());
}

IDepositAccountSearchRecordPtr TDepositAccountSearchRecordFactory::CreateRecord(TDepositAccountSearchValues values)
{
    return std::make_shared<TDepositAccountSearchRecord>(std::move(values));
}

// Reads through the interface, so it copies any implementation. A value added to the interface
// must be added here as well, or the copy silently keeps the default of its field.
IDepositAccountSearchRecordPtr TDepositAccountSearchRecordFactory::CopyOf(const IDepositAccountSearchRecord& r)
{
    TDepositAccountSearchValues v;
    v.PatronBarcode = r.GetPatronBarcode();
    v.TransactionDate = r.GetTransactionDate();
    v.Amount = r.GetAmount();
    v.NewBalance = r.GetNewBalance();
    v.PaymentMethod = r.GetPaymentMethod();
    v.Operator = r.GetOperator();
    v.Location = r.GetLocation();
    v.TransactionRefNum = r.GetTransactionRefNum();
    v.ReasonNumber = r.GetReasonNumber();
    v.ReasonText = r.GetReasonText();
    v.CreditType = r.GetCreditType();
    v.MachineName = r.GetMachineName();
    v.ReferenceNumber = r.GetReferenceNumber();
    v.AuditTrail = r.HasAuditTrail();
    return CreateRecord(std::move(v));
}

void RegisterDepositAccountSearchRecordClass()
{
    // The initialiser of a local static runs once, on the first call, so later calls register
    // nothing again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TGRS1DepositAccountSearchRecord>(SchemaOid(kDepositSchema));
        return true;
    }();
    (void)registered;
}

bool TDepositAccountSearchManager::Search(const std::string& patronBarcode, const std::string& transactionRefNum,
                                          const IListPtr& locations, TDateTime fromDate, TDateTime toDate)
{
    // Cleared before anything can fail, so that a search without a connection or without hits does
    // not leave the previous results standing.
    results_.clear();
    leftOut_ = 0;
    RegisterDepositAccountSearchRecordClass();
    TConnection* connection = connection_;
    if (!connection) {
        TConnectionHandler* handler = GetConnectionHandler();
        connection = handler ? handler->GetCurrentConnection() : nullptr;
    }
    if (!connection) return false;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), kDepositAccountDatabase);
    TXarSearchRequest& request = search->GetSearchRequest();
    // The record syntax is set both for the search and for the later fetching of records, as the
    // loop at the end only accepts GRS-1 records of the registered class.
    request.SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->SetWindowStart(1);
    search->SetWindowCount(kDepositSearchLimit);
    TXarQuery& query = request.GetQuery();
    // Every condition given is joined with AND, so each one narrows the search; with none given
    // the query stays without nodes.
    if (!patronBarcode.empty()) query.AddNode(kOperatorAnd, Leaf(kUsePatronBarcode, patronBarcode));
    if (!transactionRefNum.empty()) query.AddNode(kOperatorAnd, Leaf(kUseReference, transactionRefNum));
    // Both bounds are sent to the second and include the moment itself. A date without a time goes
    // out with 000000, the start of that day.
    if (fromDate > 0)
        query.AddNode(kOperatorAnd, Leaf(kUseDate, FormatDateTime("yyyymmddhhnnss", fromDate), kRelationAtLeast));
    if (toDate > 0)
        query.AddNode(kOperatorAnd, Leaf(kUseDate, FormatDateTime("yyyymmddhhnnss", toDate), kRelationAtMost));
    // The locations are joined with OR among themselves first and then added as one AND condition.
    // Ids 3, 5 and 7 give ((3 or 5) or 7), so a transaction at any one of them matches while the
    // other conditions still hold.
    if (locations && locations->Count() > 0) {
        std::unique_ptr<TXarQueryNode> any;
        for (int i = 0; i < locations->Count(); ++i) {
            const auto location = std::dynamic_pointer_cast<ILocation>(locations->GetItem(i));
            if (!location) continue;
            auto leaf = Leaf(kUseLocation, std::to_string(location->GetId()));
            any = any ? TXarBooleanQueryNode::Create(std::move(any), nullptr, kOperatorOr, std::move(leaf))
                      : std::move(leaf);
        }
        // Stays empty when no item of the list is an ILocation; the search then runs without a
        // location condition.
        if (any) query.AddNode(kOperatorAnd, std::move(any));
    }
    search->Execute();
    const TSearchValidator validator(search.get());
    // Messages are shown whether or not the search is valid, so a warning that comes with usable
    // results is seen too.
    if (!validator.GetMessages().empty()) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        messages->ShowMessageList(validator.GetMessages());
    }
    if (!validator.GetValid() || search->GetResultCount() < 1) return false;
    const int count = search->GetResultCount();
    const int fetched = std::min(count, kDepositSearchLimit);
    // With 12500 hits, 10000 positions are fetched and 2500 are reported as left out.
    leftOut_ = count - fetched;
    // Positions count from 1. A position whose record is absent or of another class is skipped, so
    // results_ can hold fewer entries than were fetched, and GetLeftOut does not count those.
    for (int position = 1; position <= fetched; ++position)
        if (const auto* record =
                dynamic_cast<const TGRS1DepositAccountSearchRecord*>(search->FindRecord(static_cast<uint32_t>(position))))
            results_.push_back(TDepositAccountSearchRecordFactory::CopyOf(*record));
    return true;
}

}  // namespace halvex
