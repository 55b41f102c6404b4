/*
 * Builds the acquisitions filter query and its readable description in one pass over a table. Each
 * table row names a slot of stored values, the flag that switches the filter on, and the kind that
 * decides how the values are read. The setters store values; BuildFilterQuery turns them into
 * nodes, asks NameOf for readable names and leaves the text in filterDescription_. DescribeText
 * later joins that stored text to the keyword rows, so the filters must be built before they are
 * described.
 */
#include "client/acqz/search/acq_searches_manager.h"

#include <algorithm>
#include <optional>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/shared/acq_kw_search.h"
#include "client/acqz/shared/acq_search_terms.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_types_module.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

// Decides which fields of TFilterValues the build reads. The three list kinds all read Texts and
// share the default branch of its switch, so a new kind without its own case would be treated as a
// list.
enum class TFilterKind { Text, TextList, IdList, NamedList, Amount, Date };

// Row is the index into values_. The setters in the header and the cases in NameOf spell out the
// same numbers, so renumbering a row means changing all three. Caption is a message key, not the
// text itself.
struct TFilterRow {
    int Row;
    TAcqSearchFlag Flag;
    TFilterKind Kind;
    int Use;
    const char* Caption;
};

// The filters in the order the query and the description take them.
const TFilterRow kFilterTable[] = {
    {1, TAcqSearchFlag::FilterLineNumber, TFilterKind::Text, 5056, "LineNumber"},
    {2, TAcqSearchFlag::FilterEnumerationChronology, TFilterKind::Text, 5211, "EnumerationChronology"},
    {3, TAcqSearchFlag::FilterFrequency, TFilterKind::Text, 8160, "Frequency"},
    {4, TAcqSearchFlag::FilterFundCode, TFilterKind::Text, 5218, "FundCode"},
    {5, TAcqSearchFlag::FilterOrderType, TFilterKind::TextList, 5062, "OrderType"},
    {6, TAcqSearchFlag::FilterPOCurrency, TFilterKind::TextList, 5201, "POCurrency"},
    {7, TAcqSearchFlag::FilterPaymentType, TFilterKind::TextList, 5202, "PaymentType"},
    {8, TAcqSearchFlag::FilterPOFiscalYear, TFilterKind::IdList, 5203, "POFiscalYear"},
    {9, TAcqSearchFlag::FilterSubjectCode, TFilterKind::IdList, 5204, "SubjectCode"},
    {10, TAcqSearchFlag::FilterOrderState, TFilterKind::IdList, 5205, "OrderState"},
    {11, TAcqSearchFlag::FilterOrderStatus, TFilterKind::IdList, 5206, "POStatus"},
    {12, TAcqSearchFlag::FilterShipToLocation, TFilterKind::IdList, 5207, "ShipToLocation"},
    {13, TAcqSearchFlag::FilterMaterialType, TFilterKind::IdList, 5208, "MaterialType"},
    {14, TAcqSearchFlag::FilterCollectionCode, TFilterKind::IdList, 5209, "CollectionCode"},
    {15, TAcqSearchFlag::FilterOrderPrefix, TFilterKind::IdList, 5210, "OrderPrefix"},
    {16, TAcqSearchFlag::FilterPOPrice, TFilterKind::Amount, 5212, "POPrice"},
    {17, TAcqSearchFlag::FilterPOQuantity, TFilterKind::Amount, 5213, "POQuantity"},
    {18, TAcqSearchFlag::FilterLastModifiedDate, TFilterKind::Date, 5214, "LastModifiedDate"},
    {19, TAcqSearchFlag::FilterDueDate, TFilterKind::Date, 5215, "DueDate"},
    {20, TAcqSearchFlag::FilterOrderDate, TFilterKind::Date, 5216, "OrderDate"},
    {21, TAcqSearchFlag::FilterSubscriptionDate, TFilterKind::Date, 5217, "SubscriptionDate"},
    {22, TAcqSearchFlag::FilterCancellationDate, TFilterKind::Date, 5060, "CancellationDate"},
    {23, TAcqSearchFlag::FilterAccountFiscalYear, TFilterKind::IdList, 5076, "AcctFY"},
    {24, TAcqSearchFlag::FilterPRGroup, TFilterKind::NamedList, 5070, "PRGroup"},
    {25, TAcqSearchFlag::FilterPRStatus, TFilterKind::NamedList, 5065, "PRStatus"},
    {26, TAcqSearchFlag::FilterPRCategory, TFilterKind::IdList, 5067, "PRCategories"},
    {27, TAcqSearchFlag::FilterConditionCode, TFilterKind::IdList, 5219, "Condition"},
    {28, TAcqSearchFlag::FilterReceiptStatus, TFilterKind::IdList, 5220, "ReceiptStatus"},
    {29, TAcqSearchFlag::FilterReceiptQuantity, TFilterKind::Amount, 5221, "ReceiptQuantity"},
    {30, TAcqSearchFlag::FilterInvoiceState, TFilterKind::IdList, 5223, "InvoiceState"},
    {31, TAcqSearchFlag::FilterInvoiceStatus, TFilterKind::IdList, 5224, "InvoiceStatus"},
    {32, TAcqSearchFlag::FilterInvoiceCurrency, TFilterKind::TextList, 5225, "InvoiceCurrency"},
    {33, TAcqSearchFlag::FilterInvoicePrice, TFilterKind::Amount, 5226, "InvoicePrice"},
    {34, TAcqSearchFlag::FilterInvoiceQuantity, TFilterKind::Amount, 5227, "InvoiceQuantity"},
    {35, TAcqSearchFlag::FilterInvoiceCreateDate, TFilterKind::Date, 5228, "InvoiceCreateDate"},
    {36, TAcqSearchFlag::FilterInvoiceFromVendorDate, TFilterKind::Date, 5229, "InvoiceFromVendorDate"},
    {37, TAcqSearchFlag::FilterInvoiceApprovalDate, TFilterKind::Date, 5230, "InvoiceApprovalDate"},
};

// By comparison index 0-4; ">=" has no blank after it.
const char* const kComparisonSymbols[] = {"< ", "<= ", "= ", ">=", "> "};
// An index into kComparisonSymbols, not a relation. The relation in the query is one higher, so
// equal is index 2 but relation 3.
constexpr int kComparisonEqual = 2;
// These are relations, on the scale of comparison index plus one: 2 goes with "<= " at index 1,
// and 4 with ">=" at index 3.
constexpr int kRelationAtMost = 2;
constexpr int kRelationAtLeast = 4;

// Message keys in the order of the material type ids, which start at 1, so id 3 reads entry 2,
// Maps. NameOf holds the upper bound 7, which must grow with this list.
const char* const kMaterialMessages[] = {"Books", "ComputerFiles", "Maps", "Music", "Serials", "VisualMaterials",
                                         "MixedMaterials"};

std::string SearchText(const std::string& key) { return GetDataModuleMessage(AcqSearchStringsMessages(), key); }

std::string NewMessageText(const std::string& key)
{
    return GetDataModuleMessage(TSingleton<TNewMessages>::Instance(), key);
}

// Accepts the text only when std::stol uses all of it: "12" gives 12, while "12a" stops after two
// characters and gives nullopt. Empty text makes stol throw, which ends as nullopt too.
std::optional<int32_t> AsId(const std::string& text)
{
    try {
        size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size()) return static_cast<int32_t>(value);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Zero stands for no date, so an open end of a range is written as empty text. This form is for
// the reader; query terms use yyyymmdd.
std::string Day(TDateTime date) { return date > 0 ? FormatDateTime("ddddd", date) : std::string(); }

}  // namespace

const TMessageTable& AcqSearchStringsMessages()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The blanks belong to the texts: "Due Date: " followed by " From " gives the two
    // blanks the tests expect.
    static const TMessageTable table("AcqSearchStrings",
                                     {{"AndString", " and "},
                                      {"OrString", " or "},
                                      {"FromString", " From "},
                                      {"ToString", " To "},
                                      {"LineNumber", "PO Line Number: "},
                                      {"EnumerationChronology", "Enumeration Chronology: "},
                                      {"Frequency", "Frequency: "},
                                      {"FundCode", "Fund Code: "},
                                      {"OrderType", "Order Type: "},
                                      {"POCurrency", "PO Currency: "},
                                      {"PaymentType", "Payment Type: "},
                                      {"POFiscalYear", "PO Fiscal Year: "},
                                      {"SubjectCode", "Subject Code: "},
                                      {"OrderState", "Order State: "},
                                      {"POStatus", "PO Status: "},
                                      {"ShipToLocation", "Ship To Location: "},
                                      {"MaterialType", "Material Type: "},
                                      {"CollectionCode", "Collection Code: "},
                                      {"OrderPrefix", "Order Prefix: "},
                                      {"POPrice", "PO Price: "},
                                      {"POQuantity", "PO Quantity: "},
                                      {"LastModifiedDate", "Last Modified Date: "},
                                      {"DueDate", "Due Date: "},
                                      {"OrderDate", "Order Date: "},
                                      {"SubscriptionDate", "Subscription Date: "},
                                      {"CancellationDate", "Cancellation Date: "},
                                      {"AcctFY", "Account Fiscal Year: "},
                                      {"PRGroup", "PR Group: "},
                                      {"PRStatus", "PR Status: "},
                                      {"PRCategories", "PR Categories: "},
                                      {"Condition", "Condition: "},
                                      {"ReceiptStatus", "Receipt Status: "},
                                      {"ReceiptQuantity", "Receipt Quantity: "},
                                      {"InvoiceState", "Invoice State: "},
                                      {"InvoiceStatus", "Invoice Status: "},
                                      {"InvoiceCurrency", "Invoice Currency: "},
                                      {"InvoicePrice", "Invoice Price: "},
                                      {"InvoiceQuantity", "Invoice Quantity: "},
                                      {"InvoiceCreateDate", "Invoice Create Date: "},
                                      {"InvoiceFromVendorDate", "Invoice From Vendor Date: "},
                                      {"InvoiceApprovalDate", "Invoice Approval Date: "},
                                      {"LessThan", " < "},
                                      {"GreaterThan", " > "},
                                      {"EqualTo", " = "},
                                      {"FiscalYear", "Fiscal Year"},
                                      {"AccountNumber", "Account Number"},
                                      {"AccountName", "Account Name"},
                                      {"Location", "Location"},
                                      {"Group", "Group"},
                                      {"Title", "Title"},
                                      {"Quantity", "Quantity"},
                                      {"Date", "Date"},
                                      {"Status", "Status"},
                                      {"RequestingStaff", "Requesting Staff"},
                                      {"Vendor", "Vendor"},
                                      {"POID", "PO ID"},
                                      {"Price", "Price"},
                                      {"POLineNumber", "PO Line Number"},
                                      {"Currency", "Currency"},
                                      {"InvoiceID", "Invoice ID"},
                                      {"VoucherID", "Voucher ID"},
                                      {"ReceiptCondition", "Condition"}});
    return table;
}

// The reference lists the description names values from, read once per
// manager from its connection.
struct TAcqSearchFiltersManager::TNameCache {
    // Reads the institution at once; the lists wait until a value asks for them. If the read
    // throws, the exception stops here and Institution keeps its -1, so the build goes on.
    explicit TNameCache(TConnection* connection) : Connection(connection)
    {
        try {
            Institution = TCirculationParameters(connection).GetInstitution();
        } catch (const std::exception&) {
        }
    }
    TConnection* Connection;
    int32_t Institution = -1;
    std::unique_ptr<TFiscalYearManager> FiscalYears;
    std::unique_ptr<TAcqzStatuses> Statuses[3];
    std::unique_ptr<TCollectionCodeList> CollectionCodes;
    std::unique_ptr<TPOPrefixList> Prefixes;
    std::unique_ptr<TAcquisitionsParameters> Acquisitions;
    std::unique_ptr<ui::TStringList> SubjectCodes;
    std::unique_ptr<ui::TStringList> ConditionCodes;

    TAcquisitionsParameters& Acq()
    {
        if (!Acquisitions) Acquisitions = std::make_unique<TAcquisitionsParameters>(Connection);
        return *Acquisitions;
    }
    // The parameter counts only on the first call for a slot, when the list is created. A slot
    // must keep to one parameter, or later calls would be answered from the wrong list.
    std::string Status(int slot, int32_t parameter, int32_t id)
    {
        if (!Statuses[slot]) Statuses[slot] = std::make_unique<TAcqzStatuses>(Connection, Institution, parameter);
        return Statuses[slot]->FindStatus(id).Name;
    }
    // Matches by the id of each entry's object, not by its position. An id that is not listed
    // gives an empty name.
    static std::string Listed(const ui::TStringList& list, int32_t id)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (ObjectId(list.GetObject(i)) == id) return list.Get(i);
        return {};
    }
};

TAcqSearchFiltersManager::TAcqSearchFiltersManager() { Clear(); }

// Returns flags, values, keywords and description to their starting state. The connection stays
// for the next search. names_ stays as well, but the next BuildFilterQuery drops it before it
// reads a name.
void TAcqSearchFiltersManager::Clear()
{
    flags_.fill(false);
    for (TFilterValues& values : values_) values = TFilterValues{};
    keywords_ = TAcqKWSearchEntryFactory::CreateList();
    filterDescription_.clear();
}

// Empty codes are dropped, so {"0", "", "2"} is stored as "0" and "2". ListSet turns true even
// when nothing is left, which tells an empty list from one never given.
void TAcqSearchFiltersManager::SetTexts(int row, const std::vector<std::string>& codes)
{
    TFilterValues& values = values_[static_cast<size_t>(row)];
    values.ListSet = true;
    values.Texts.clear();
    for (const std::string& code : codes)
        if (!code.empty()) values.Texts.push_back(code);
}

// Ids become decimal text so that the build handles them like text lists. A -1 is stored as "-1"
// and left out only when the query is built.
void TAcqSearchFiltersManager::SetIds(int row, const std::vector<int32_t>& ids)
{
    TFilterValues& values = values_[static_cast<size_t>(row)];
    values.ListSet = true;
    values.Texts.clear();
    for (const int32_t id : ids) values.Texts.push_back(std::to_string(id));
}

// Keeps the ids as text for the query and the id and name pairs for NameOf, which can then name
// them without a connection. Both are replaced together so that each id finds its name.
void TAcqSearchFiltersManager::SetNamed(int row, const std::vector<TAcqSearchNamedId>& entries)
{
    TFilterValues& values = values_[static_cast<size_t>(row)];
    values.ListSet = true;
    values.Named = entries;
    values.Texts.clear();
    for (const TAcqSearchNamedId& entry : entries) values.Texts.push_back(std::to_string(entry.Id));
}

// Stores the comparison unchecked; BuildFilterQuery settles an index outside 0 to 4. The flag is
// not touched, so the amount has no effect until its filter is switched on.
void TAcqSearchFiltersManager::SetAmount(int row, const std::string& text, int comparison)
{
    values_[static_cast<size_t>(row)].Text = text;
    values_[static_cast<size_t>(row)].Comparison = comparison;
}

// Gives the description's wording for one value; the query uses the raw value. Rows handled before
// the connection check are named from messages or stored entries. The others fall back to the raw
// value when there is no connection or the text is not a number.
std::string TAcqSearchFiltersManager::NameOf(int row, const std::string& value)
{
    const std::optional<int32_t> id = AsId(value);
    if (row == 6 || row == 32) return value;
    // Here an id from 1 to 7 finds its message. Another number passes on through the code below
    // and comes out unchanged.
    if (row == 13 && id && *id >= 1 && *id <= 7) return NewMessageText(kMaterialMessages[*id - 1]);
    if (row == 10) return NewMessageText("POState" + value);
    if (row == 30) return NewMessageText("InvoiceState" + value);
    if (row == 24 || row == 25) {
        for (const TAcqSearchNamedId& entry : values_[static_cast<size_t>(row)].Named)
            if (id && entry.Id == *id) return entry.Name;
        return {};
    }
    if (!connection_ || !id) return value;
    // Created for the first value that needs it and kept for the rest of the build, so values can
    // share the lists already read.
    if (!names_) names_ = std::make_shared<TNameCache>(connection_);
    TNameCache& names = *names_;
    switch (row) {
    case 5: return names.Acq().GetOrderTypeName(*id);
    case 7: return names.Acq().GetPaymentTypeName(*id);
    case 8:
    case 23:
        if (!names.FiscalYears) names.FiscalYears = std::make_unique<TFiscalYearManager>(connection_);
        return names.FiscalYears->FindFiscalYear(*id) ? names.FiscalYears->FindFiscalYear(*id)->Name : std::string();
    case 9:
        if (!names.SubjectCodes) {
            // The list is put in place before it is filled. If the manager returns no codes, it
            // stays empty and is not asked for again during this build.
            names.SubjectCodes = std::make_unique<ui::TStringList>();
            if (const IListPtr codes =
                    TAcqSubjectCodeManagerFactory::GetManager(connection_)->GetInstitutionSubjectCodes(names.Institution))
                ForEach(codes->BeginIterator(), codes->EndIterator(),
                        std::make_shared<TAcqSubjectCodeLoader>(*names.SubjectCodes));
        }
        return TNameCache::Listed(*names.SubjectCodes, *id);
    case 27:
        if (!names.ConditionCodes) {
            names.ConditionCodes = std::make_unique<ui::TStringList>();
            if (const IListPtr codes = TAcqConditionCodeManagerFactory::GetManager(connection_)
                                           ->GetInstitutionConditionCodes(names.Institution))
                ForEach(codes->BeginIterator(), codes->EndIterator(),
                        std::make_shared<TAcqConditionCodeLoader>(*names.ConditionCodes));
        }
        return TNameCache::Listed(*names.ConditionCodes, *id);
    case 11: return names.Status(0, 10002, *id);
    case 28: return names.Status(1, 10004, *id);
    case 31: return names.Status(2, 10015, *id);
    case 12: {
        // Addresses are not held in the cache: each value asks the address manager, and one it
        // does not find gives an empty name.
        const IAcqAddressPtr address = TAcqAddressManagerFactory::GetManager(connection_)->FindAddress(*id);
        return address ? address->GetName() : std::string();
    }
    case 14:
        if (!names.CollectionCodes) names.CollectionCodes = std::make_unique<TCollectionCodeList>(connection_);
        return names.CollectionCodes->FindByCode(*id).Text2;
    case 15: {
        if (!names.Prefixes) names.Prefixes = std::make_unique<TPOPrefixList>(connection_);
        const TPOPrefixesManager* prefix = names.Prefixes->FindPrefix(*id);
        return prefix ? prefix->Prefix : std::string();
    }
    case 26: return names.Acq().GetCategoryName(*id);
    default: return value;
    }
}

// Puts each filter's node in front of what the query already holds, so the last table row taking
// part ends up outermost. The query is not emptied first, so a second call on the same query adds
// the filters again. The description starts anew on each call and reads in table order.
void TAcqSearchFiltersManager::BuildFilterQuery(TXarQuery& query)
{
    filterDescription_.clear();
    // Dropping the cache makes each build read names afresh, through the connection that is set at
    // that time.
    names_.reset();
    const auto start = [this](const char* caption) {
        if (!filterDescription_.empty()) filterDescription_ += SearchText("AndString");
        filterDescription_ += SearchText(caption);
    };
    for (const TFilterRow& filter : kFilterTable) {
        TFilterValues& values = values_[static_cast<size_t>(filter.Row)];
        const bool flag = GetFlag(filter.Flag);
        std::unique_ptr<TXarQueryNode> node;
        switch (filter.Kind) {
        case TFilterKind::Text:
            if (!flag) continue;
            start(filter.Caption);
            filterDescription_ += values.Text;
            node = AcqTermLeaf(filter.Use, values.Text);
            break;
        case TFilterKind::Amount: {
            if (!flag) continue;
            // A comparison the box did not match is taken as equal.
            const int comparison =
                values.Comparison >= 0 && values.Comparison <= 4 ? values.Comparison : kComparisonEqual;
            start(filter.Caption);
            filterDescription_ += kComparisonSymbols[comparison] + values.Text;
            // The index plus one is the relation: comparison 1 with "25.00" gives 5212/2:25.00,
            // described as "<= 25.00".
            node = AcqTermLeaf(filter.Use, values.Text, comparison + 1);
            break;
        }
        case TFilterKind::Date:
            // The flag is not consulted for dates: a date above zero is enough to take part. The
            // caption and both days are written together, under the start date.
            if (values.From > 0) {
                start(filter.Caption);
                filterDescription_ += SearchText("FromString") + Day(values.From) + SearchText("ToString") + Day(values.To);
                node = AcqTermLeaf(filter.Use, FormatDateTime("yyyymmdd", values.From), kRelationAtLeast);
            }
            // Without a start date, node is still null and the end term stands alone, as in
            // 5060/2:20260331. With both, the terms are joined by AND, and the same day twice
            // selects that one day.
            if (values.To > 0)
                node = AcqJoinTerms(std::move(node), kOperatorAnd,
                                    AcqTermLeaf(filter.Use, FormatDateTime("yyyymmdd", values.To), kRelationAtMost));
            break;
        default: {
            // A filter that is switched on but was never given a list is skipped whole. An empty
            // list that was given passes and still writes its caption.
            if (!flag || !values.ListSet) continue;
            start(filter.Caption);
            // Dropping -1 before the loop lets " or " be placed by what remains: {1, -1, 3, 5}
            // reads "Books or Maps or Serials". If only -1 was given, the caption stands alone and
            // node stays null.
            std::vector<std::string> kept;
            for (const std::string& value : values.Texts)
                if (value != "-1") kept.push_back(value);
            for (size_t i = 0; i < kept.size(); ++i) {
                filterDescription_ += NameOf(filter.Row, kept[i]);
                if (i + 1 < kept.size()) filterDescription_ += SearchText("OrString");
                // The chain grows to the left: 1 and 3 give (1 OR 3), then 5 gives ((1 OR 3) OR
                // 5). On the first pass node is null and the leaf becomes the whole node.
                node = AcqJoinTerms(std::move(node), kOperatorOr, AcqTermLeaf(filter.Use, kept[i]));
            }
            break;
        }
        }
        // Added only when complete, so that a date range or an OR chain stays a single operand of
        // the AND.
        if (node) query.AddNodeFirst(kOperatorAnd, std::move(node));
    }
}

void TAcqSearchFiltersManager::AddKeywordTerm(int32_t useAttribute, const std::string& term, int conjunction)
{
    keywords_->Add(TAcqKWSearchEntryFactory::CreateEntry(useAttribute, term, conjunction));
}

// Call this before BuildFilterQuery, as the tests do. The filters go in front of what the query
// holds, which gives AND(filter, keywords).
void TAcqSearchFiltersManager::BuildKeywordQuery(TXarQuery& query)
{
    std::make_shared<TAcqKWSearchManager>()->BuildQuery(query, keywords_);
}

void TAcqSearchFiltersManager::DescribeQuery(TAPISearch& search) { search.SetQueryText(DescribeText()); }

// The keyword part is made from the rows as they are now, while the filter part is the text of the
// last build. Filters changed since then do not show until BuildFilterQuery runs again.
std::string TAcqSearchFiltersManager::DescribeText() const
{
    std::string text;
    TAcqKWSearchLoader::CreateAcquisitionsIndexes()->DescribeEntries(keywords_, text);
    // The joining word appears only between two non-empty parts. Unlike "AndString", this message
    // needs its blanks added here.
    if (!text.empty() && !filterDescription_.empty())
        text += " " + GetDataModuleMessage(TSingleton<TSearchTypesMessages>::Instance(), "SearchOperatorAnd") + " ";
    return text + filterDescription_;
}

// Answers from the flags and keyword rows, not from the stored values. A date range without its
// flag gives false although it builds nodes; a list flag without a list gives true although it
// builds none.
bool TAcqSearchFiltersManager::HasSearchCriteria() const
{
    // Starting at FilterOrderType keeps the flags ahead of it in the enum from counting as
    // criteria, so the position of a new enum entry decides whether it counts.
    for (size_t i = static_cast<size_t>(TAcqSearchFlag::FilterOrderType); i < flags_.size(); ++i)
        if (flags_[i]) return true;
    return keywords_ && keywords_->Count() > 0;
}

}  // namespace halvex
