/*
 * Builds the searches for a patron's check-out limits and reads the records they return. Create
 * registers the record class, then starts a query from the limit kind and the patron's barcode; a
 * caller narrows it with AddLocation or AddItemClassGroup between Create and Execute. The records
 * found are then read through TCheckOutLimitRecord, whose getters share Read.
 */
#include "client/circ/desk/checkout_limits.h"

#include "client/protocol/query.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search_messages.h"

namespace halvex {

namespace {

constexpr int kUseLimitKind = 12133;
constexpr int kUsePatronBarcode = 12126;
constexpr int kUseLocation = 8999;
constexpr int kUseItemClassGroup = 12132;
constexpr std::uint32_t kLimitRecordsFetched = 100;

// Appends one leaf joined with AND, so a further criterion can only narrow the result. Numbers
// travel as decimal text: kind 4 becomes the term "4" under use 12133.
void AddCriterion(TAPISearch& search, int use, const std::string& term)
{
    TXarAttributesPlusTerm& leaf = search.GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorAnd);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf.GetTerm().SetText(term);
}

}  // namespace

void RegisterCheckOutLimitRecordClass()
{
    // The static's initialiser runs once, even with concurrent first calls. If a registration
    // throws, the next call tries again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TCheckOutLimitRecord>(SchemaOid(36));
        return true;
    }();
    (void)registered;
}

TAPISearchPtr TCheckOutLimitsSearch::Create(ISearchConnectionPtr connection, int kind, const std::string& patronBarcode)
{
    RegisterCheckOutLimitRecordClass();
    TAPISearchPtr search = TAPISearch::CreateForDatabase(std::move(connection), kCheckOutLimitsDatabase);
    // Every record at once: the page shows them all.
    search->SetWindowCount(kLimitRecordsFetched);
    AddCriterion(*search, kUseLimitKind, std::to_string(kind));
    AddCriterion(*search, kUsePatronBarcode, patronBarcode);
    return search;
}

void TCheckOutLimitsSearch::AddLocation(TAPISearch& search, int32_t locationId)
{
    AddCriterion(search, kUseLocation, std::to_string(locationId));
}

void TCheckOutLimitsSearch::AddItemClassGroup(TAPISearch& search, int32_t group)
{
    AddCriterion(search, kUseItemClassGroup, std::to_string(group));
}

int32_t TCheckOutLimitRecord::Read(int tag, int32_t absent) const
{
    return TGRS1TagAdapter::GetInteger(absent, 4, tag, 1, false, GetRoot());
}

int32_t TCheckOutLimitRecord::GetCategory() const { return Read(1, -1); }
int32_t TCheckOutLimitRecord::GetCurrentCount() const { return Read(2, -1); }
// An absent maximum reads as 0 and shows as "0", unlike an absent count, whose -1 shows as an
// empty cell.
int32_t TCheckOutLimitRecord::GetMaxCount() const { return Read(3, 0); }
int32_t TCheckOutLimitRecord::GetReservesCount() const { return Read(4, -1); }
int32_t TCheckOutLimitRecord::GetReservesMax() const { return Read(5, 0); }

}  // namespace halvex
