/*
 * Turns a record id and up to four range texts into one query whose conditions must all hold, runs
 * it and keeps the item rows it returns. Search clears the rows and the diagnostic count first, so
 * one manager can run several searches. It returns true only when rows were kept; on a refusal it
 * shows the server's diagnostics itself and leaves their number for the caller.
 */
#include "client/cat/items/item_search_manager.h"

#include "client/shell/msg_disp_form.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/query.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

constexpr int kUseRecordId = 12101;
constexpr int kUseEnumeration = 12150;
constexpr int kUseChronology = 12151;
constexpr int kRelationLessOrEqual = 2;
constexpr int kRelationEqual = 3;
constexpr int kRelationGreaterOrEqual = 4;
constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";
// The server's own limit of one present is 1000; the search fetches in
// blocks of that size up to the hits or this many.
constexpr std::uint32_t kMaxRows = 10000;

// A minimum alone means exactly that value, while a maximum alone stays open below. "2" and ""
// give = 2; "2" and "5" give >= 2 and <= 5; "" and "5" give <= 5; two empty texts add nothing.
void AddRange(std::vector<TItemUnitsQueryLeaf>& leaves, int use, const std::string& minimum,
              const std::string& maximum)
{
    if (!minimum.empty())
        leaves.push_back({minimum, use, maximum.empty() ? kRelationEqual : kRelationGreaterOrEqual});
    if (!maximum.empty()) leaves.push_back({maximum, use, kRelationLessOrEqual});
}

}  // namespace

std::vector<TItemUnitsQueryLeaf> ItemUnitsQueryLeaves(const std::string& recordId, const std::string& minEnumeration,
                                                      const std::string& maxEnumeration,
                                                      const std::string& minChronology,
                                                      const std::string& maxChronology)
{
    // The record id is always the first condition. Its relation 0 means that no relation attribute
    // is sent with it.
    std::vector<TItemUnitsQueryLeaf> leaves{{recordId, kUseRecordId, 0}};
    AddRange(leaves, kUseEnumeration, minEnumeration, maxEnumeration);
    AddRange(leaves, kUseChronology, minChronology, maxChronology);
    return leaves;
}

TItemSearchManager::TItemSearchManager(ISearchConnectionPtr connection) : connection_(std::move(connection))
{
    // Search recognises rows by casting to this record class, so the class is registered before
    // any response can arrive.
    RegisterItemUnitsSearchRecordClass();
}

bool TItemSearchManager::Search(const std::string& recordId, const std::string& minEnumeration,
                                const std::string& maxEnumeration, const std::string& minChronology,
                                const std::string& maxChronology)
{
    diagnosticCount_ = 0;
    results_.clear();
    if (!connection_) return false;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(connection_, kItemUnitsSearchDatabase);
    TXarSearchRequest& request = search->GetSearchRequest();
    request.SetString(5, kGRS1Syntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kGRS1Syntax);
    search->SetWindowStart(1);
    search->SetWindowCount(kMaxRows);
    TXarQuery& query = request.GetQuery();
    for (const TItemUnitsQueryLeaf& leaf :
         ItemUnitsQueryLeaves(recordId, minEnumeration, maxEnumeration, minChronology, maxChronology)) {
        TXarAttributesPlusTerm& node = query.AddAttributesPlusTerm(kOperatorAnd);
        node.GetAttributes().Add(TXarAttribute::CreateNumeric(1, leaf.Use));
        if (leaf.Relation != 0) node.GetAttributes().Add(TXarAttribute::CreateNumeric(2, leaf.Relation));
        node.GetTerm().SetText(leaf.Term);
    }
    search->Execute();

    // No hits and a refusal both return false; only the refusal opens the message window and sets
    // the count.
    if (search->GetResultCount() <= 0) {
        const int count = search->GetDiagnosticCount();
        if (count > 0) {
            auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
            for (int i = 0; i < count; ++i) {
                const TXarDiagRec* diagnostic = search->GetDiagnostic(i);
                // A missing diagnostic entry still gets a line, looked up as "Diagnostic-1".
                const int condition = diagnostic ? diagnostic->GetCondition() : -1;
                messages->AddMessage(GetDiagnosticMessage("Diagnostic" + std::to_string(condition)));
            }
            diagnosticCount_ = count;
            messages->ShowIfNotEmpty();
        }
        return false;
    }
    // Positions start at 1. If the first record is not an item units row, the whole result is
    // dropped without a diagnostic.
    if (!dynamic_cast<TItemUnitsSearchRecord*>(search->FindRecord(1))) return false;
    const auto count = static_cast<std::uint32_t>(search->GetResultCount());
    // Later records of another class are skipped one by one, so there can be fewer rows than hits.
    for (std::uint32_t position = 1; position <= count; ++position)
        if (const auto* record = dynamic_cast<TItemUnitsSearchRecord*>(search->FindRecord(position)))
            results_.push_back(TItemUnitsSearchRecordFactory::CreateRow(*record));
    return !results_.empty();
}

}  // namespace halvex
