/*
 * Turns keyword rows into a query and into a readable line of text, and supplies the captioned
 * indexes that rows choose from. The factory makes rows, translating a conjunction box's item
 * index into an operator; the manager adds rows to a query one by one; the loader resolves its
 * captions at construction and uses them both to fill a string list and to describe rows. The
 * query stops after five rows, while the description covers them all.
 */
#include "client/acqz/shared/acq_kw_search.h"

#include "client/organisation/reference_rows.h"
#include "client/protocol/query.h"
#include "client/protocol/search_types_module.h"
#include "platform/ui/strings.h"
#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

constexpr size_t kMaxKeywordLeaves = 5;

// FillStrings keeps this order, so moving a number moves its caption in the filled list. Each
// number needs a message named SearchAttributesAcqKW plus the number.
const std::vector<int32_t> kAcquisitionsIndexes = {5231, 5232, 1003, 12101, 6307, 5235, 5236, 5237, 5002,
                                                   7,    8,    8999, 5071,  5239, 5238, 5001, 1018, 5234,
                                                   5233, 12126, 2004, 5072, 4,   5057, 5240};
const std::vector<int32_t> kPurchaseRequestIndexes = {5086, 1003, 5085, 31, 7, 8, 5071, 59, 1018, 5222, 12126, 4};

std::string SearchTypesText(const std::string& name)
{
    return GetDataModuleMessage(TSingleton<TSearchTypesMessages>::Instance(), name);
}

std::string OperatorWord(uint8_t op)
{
    switch (op) {
    case kOperatorAnd: return SearchTypesText("SearchOperatorAnd");
    case kOperatorOr: return SearchTypesText("SearchOperatorOr");
    case kOperatorAndNot: return SearchTypesText("SearchOperatorAndNot");
    default: return std::string();
    }
}

}  // namespace

IAcqKWSearchEntryPtr TAcqKWSearchEntryFactory::CreateEntry(int32_t useAttribute, const std::string& term,
                                                          int conjunction)
{
    // These are item indexes, not operator codes; they are translated here once, and the rest of
    // the code sees only the operator.
    const uint8_t op = conjunction == 0 ? kOperatorAnd : conjunction == 2 ? kOperatorAndNot : kOperatorOr;
    return std::make_shared<TAcqKWSearchEntry>(useAttribute, term, op);
}

IListPtr TAcqKWSearchEntryFactory::CreateList() { return TStdTypedListFactory::CreateList<IAcqKWSearchEntry>(); }

void TAcqKWSearchManager::BuildQuery(TXarQuery& query, const IListPtr& entries)
{
    // The shared pointer keeps the list alive after the call, until the next call replaces it; a
    // null list clears it.
    entries_ = entries;
    if (!entries_) return;
    const int count = std::min(entries_->Count(), static_cast<int>(kMaxKeywordLeaves));
    for (int i = 0; i < count; ++i) {
        const IAcqKWSearchEntryPtr entry = Supports<IAcqKWSearchEntry>(entries_->GetItem(i));
        // An item that is not a keyword row adds no leaf but still counts towards the five.
        if (!entry) continue;
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, entry->GetUseAttribute()));
        leaf->GetTerm().GetTerm().SetText(entry->GetTerm());
        // Each leaf goes to the right of all that is there already, so the order of calls sets the
        // grouping: a, then b with AND, then c with AND NOT give ((a AND b) NOT c).
        query.AddNode(i == 0 ? kOperatorAnd : entry->GetOperator(), std::move(leaf));
    }
}

TAcqKWSearchLoader::TAcqKWSearchLoader(const std::vector<int32_t>& uses)
{
    for (const int32_t use : uses) indexes_.emplace_back(CaptionOf(use), use);
}

std::shared_ptr<TAcqKWSearchLoader> TAcqKWSearchLoader::CreateAcquisitionsIndexes()
{
    return std::shared_ptr<TAcqKWSearchLoader>(new TAcqKWSearchLoader(kAcquisitionsIndexes));
}

std::shared_ptr<TAcqKWSearchLoader> TAcqKWSearchLoader::CreatePurchaseRequestIndexes()
{
    return std::shared_ptr<TAcqKWSearchLoader>(new TAcqKWSearchLoader(kPurchaseRequestIndexes));
}

std::string TAcqKWSearchLoader::CaptionOf(int32_t useAttribute)
{
    return SearchTypesText("SearchAttributesAcqKW" + std::to_string(useAttribute));
}

void TAcqKWSearchLoader::FillStrings(ui::TStrings& target)
{
    target.Clear();
    // The use attribute travels as the string's object, so a selected caption can be turned back
    // into its number with ObjectId.
    for (const auto& [caption, use] : indexes_) target.AddObject(caption, IdObject(use));
}

void TAcqKWSearchLoader::DescribeEntries(const IListPtr& entries, std::string& text)
{
    text.clear();
    if (!entries) return;
    const auto caption = [this](int32_t use) {
        // The lists are short, so a linear search will do; the first match wins.
        for (const auto& [name, listed] : indexes_)
            if (listed == use) return name;
        return std::string();
    };
    for (int i = 0; i < entries->Count(); ++i) {
        const IAcqKWSearchEntryPtr entry = Supports<IAcqKWSearchEntry>(entries->GetItem(i));
        if (!entry) continue;
        // The first row's operator is left out here just as in the query, so text and query agree
        // on it.
        if (i > 0) {
            const std::string word = OperatorWord(entry->GetOperator());
            text += " " + word + " ";
        }
        text += caption(entry->GetUseAttribute()) + ": " + entry->GetTerm();
    }
}

}  // namespace halvex
