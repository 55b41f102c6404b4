/*
 * Builds two lists of location entries from one general parameter, one of all rows read and one of
 * the accessible rows, and answers access questions from them. The constructor fills both lists in
 * a single pass and the methods only read them, so a changed parameter shows only in a newly made
 * manager. The checks of pairs, records and items come down to IsAccessibleLocation, which
 * searches the accessible list by id.
 */
#include "client/organisation/consortium_locations.h"

#include <charconv>

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "platform/ui/strings.h"
#include "utilities/iterators.h"

namespace halvex {

namespace {

constexpr int32_t kConsortiumLocationsParameter = 2;
constexpr int32_t kItemLocationTag = 2;
constexpr int32_t kItemShelfLocationTag = 4;

int32_t ItemLocation(const TXarOvelItemRecord& item, int32_t tag)
{
    // An item without an element still goes to IntegerOf, as nullptr with -1 beside it, so the
    // caller has a number to test and needs no special case.
    const TXarTaggedElement* element = item.GetElement();
    return grs1::IntegerOf(element ? element->FindElementByOccurrence({{4, tag, -1}}) : nullptr, -1);
}

}  // namespace

TConsortiumLocationManager::TConsortiumLocationManager(IParameterSource* connection)
    : accessible_(TStdTypedListFactory::CreateList<ILocation>()), all_(TStdTypedListFactory::CreateList<ILocation>())
{
    const auto parameter = ReadParameter(connection, pkGeneral, kConsortiumLocationsParameter);
    ForEachRow(parameter.get(), "TConsortiumLocationManager", pkGeneral, kConsortiumLocationsParameter, [&](int row) {
        // The columns are read before the first Append, so a row that fails while being read ends
        // up in neither list.
        const int32_t id = parameter->GetValue({row, 0}).AsInteger();
        const std::string name = parameter->GetValue({row, 1}).AsString();
        // A row that ends before column 3 is not accessible.
        const bool accessible = parameter->GetCountAt({row}) > 3 && EqualsOne(parameter->GetValue({row, 3}));
        const int32_t institution = parameter->GetValue({row, 5}).AsInteger();
        const ILocationPtr location = TLocationFactory::CreateLocation(id, name, institution);
        // Both lists take the same shared entry, not two copies.
        all_->Append(location);
        if (accessible) accessible_->Append(location);
    });
}

IConsortiumLocationManagerPtr TConsortiumLocationManager::Create(IParameterSource* connection)
{
    return std::make_shared<TConsortiumLocationManager>(connection);
}

void TConsortiumLocationManager::ListAccessibleLocations(ui::TStrings& strings) const
{
    strings.Clear();
    for (const ILocationPtr& location : ListItems<ILocation>(accessible_))
        strings.AddObject(location->GetName(), IdObject(location->GetId()));
}

bool TConsortiumLocationManager::IsAccessibleLocation(int32_t id) const
{
    TLocationMatch match(id);
    // FindIf reports a miss by an iterator equal to the end, hence the negation.
    return !FindIf(accessible_->BeginIterator(), accessible_->EndIterator(), match)->IsEqual(accessible_->EndIterator());
}

bool TConsortiumLocationManager::AreLocationsAccessible(int32_t first, int32_t second) const
{
    if (!IsAccessibleLocation(first)) return false;
    return first == second || IsAccessibleLocation(second);
}

bool TConsortiumLocationManager::IsRecordAccessible(const TMARCRec& record) const
{
    const TMARCTag* field = record.FindTag(852, 0);
    if (!field) return true;
    const std::string text = field->GetSubfield('b', 0);
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The end check refuses trailing text: "12a" stops at the "a" and counts as unusable, as does
    // a number too large for 32 bits, while "30001" is looked up.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id == -1) return true;
    return IsAccessibleLocation(id);
}

bool TConsortiumLocationManager::AreItemsAccessible(IIterator& items) const
{
    // The loop moves the caller's iterator and leaves it at the first refused item, or at the end
    // when all pass.
    for (items.First(); !items.IsDone(); items.Next()) {
        const auto* item = dynamic_cast<const TXarOvelItemRecord*>(items.CurrentObject());
        // An object of another type, or none, refuses the whole set.
        if (!item) return false;
        if (!AreLocationsAccessible(ItemLocation(*item, kItemLocationTag), ItemLocation(*item, kItemShelfLocationTag)))
            return false;
    }
    return true;
}

void TConsortiumLocationManager::ListInstitutionLocations(int32_t institution, ui::TStrings& strings) const
{
    strings.Clear();
    for (const ILocationPtr& location : ListItems<ILocation>(accessible_))
        if (location->GetInstitutionId() == institution)
            strings.AddObject(location->GetName(), IdObject(location->GetId()));
}

IListPtr TConsortiumLocationManager::GetInstitutionLocations(int32_t institution) const
{
    // Built from all_, where ListInstitutionLocations uses accessible_; callers may change this
    // list without touching the manager's own.
    IListPtr list = TStdTypedListFactory::CreateList<ILocation>();
    for (const ILocationPtr& location : ListItems<ILocation>(all_))
        if (location->GetInstitutionId() == institution)
            list->Append(TLocationFactory::CreateLocation(location->GetId(), location->GetName(), institution));
    return list;
}

}  // namespace halvex
