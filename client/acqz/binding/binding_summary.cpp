/*
 * Holds a binding list in the form its printed document needs: the titles, a summary per country
 * of copies by type and size and by attribute, and totals over all countries. Records keep ids and
 * counts and look names up through one shared TBindingListNames when asked. Titles and country
 * summaries are filled separately by the caller, and adding to a summary merges counts under an
 * equal key. Sort orders the countries and their records by name, while the totals are rebuilt
 * from the countries on each call.
 */
#include "client/acqz/binding/binding_summary.h"

#include <algorithm>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/vendors.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace {

// Turns the table's output parameter into a return value, so the name getters below can be single
// expressions.
std::string TableName(const TQelBindingTable& table, int32_t id)
{
    std::string name;
    table.GetName(id, name);
    return name;
}

// Gives nullptr when the item is null or of another type, which the match objects use as their
// "no".
template <typename T>
std::shared_ptr<T> As(const std::shared_ptr<IInterface>& item)
{
    return std::dynamic_pointer_cast<T>(item);
}

// The match and compare objects over the model's own typed vectors.
template <typename List>
typename List::value_type FindInSummary(const List& list, IUnaryFunction& match)
{
    // The first match wins and the scan is linear; no order is needed, so it works before and
    // after Sort.
    for (const auto& item : list)
        if (match.Execute(item)) return item;
    return nullptr;
}

// The sort is stable, so records with equal names stay in the order in which they were added.
template <typename List>
void SortSummary(List& list, IBinaryPredicate& compare)
{
    std::stable_sort(list.begin(), list.end(),
                     [&compare](const auto& a, const auto& b) { return compare.Compare(a, b); });
}

// Keeps one record for each pair of type and size. If type 1 in size 2 is already there with 3 Qel
// copies, adding 2 more makes it 5; type 1 in size 3 starts a record of its own. Both the
// countries and the overall totals are built through this function, so they merge by the same
// rule.
void AddTypeSizeTo(TBindingTypeSizeList& list, int32_t typeId, int32_t sizeId, int32_t qelCopies,
                   int32_t participantCopies, int32_t qelIssues, int32_t participantIssues,
                   const TBindingListNamesPtr& names)
{
    TBindingTypeSizeMatch match(typeId, sizeId);
    // The counts are added to the record already in the list, so whoever holds a pointer to it
    // sees the new figures.
    if (const auto found = FindInSummary(list, match)) {
        found->AddQelCopies(qelCopies);
        found->AddParticipantCopies(participantCopies);
        found->AddQelIssues(qelIssues);
        found->AddParticipantIssues(participantIssues);
        return;
    }
    list.push_back(std::make_shared<TBindingTypeSizeRecord>(typeId, sizeId, qelCopies, participantCopies, qelIssues,
                                                            participantIssues, names));
}

// The same merging with the attribute id alone as the key, and with note sheets counted as well.
void AddAttributeTo(TBindingAttributeList& list, int32_t attributeId, int32_t qelCopies, int32_t participantCopies,
                    int32_t qelIssues, int32_t participantIssues, int32_t noteSheets,
                    const TBindingListNamesPtr& names)
{
    TBindingAttributeMatch match(attributeId);
    if (const auto found = FindInSummary(list, match)) {
        found->AddQelCopies(qelCopies);
        found->AddParticipantCopies(participantCopies);
        found->AddQelIssues(qelIssues);
        found->AddParticipantIssues(participantIssues);
        found->AddNoteSheets(noteSheets);
        return;
    }
    list.push_back(std::make_shared<TBindingAttributeRecord>(attributeId, qelCopies, participantCopies, qelIssues,
                                                             participantIssues, noteSheets, names));
}

}  // namespace

// Sets up the four name tables on one connection and copies the binders' ids and names, so
// BinderName needs no vendor manager later on.
TBindingListNames::TBindingListNames(IParameterSource* connection)
    : types_(std::make_unique<TQelBindingTypeManager>(connection)),
      sizes_(std::make_unique<TQelBindingSizeManager>(connection)),
      colors_(std::make_unique<TQelBindingColorManager>(connection)),
      attributes_(std::make_unique<TQelBindingAttributeManager>(connection))
{
    const IListPtr binders = TVendorManagerFactory::GetManager(connection)->GetBinderVendors();
    // The vendor list may be null, in which case no binder has a name; items that are not vendors
    // are passed over.
    for (int i = 0; binders && i < binders->Count(); ++i)
        if (const auto vendor = As<IVendor>(binders->GetItem(i)))
            binders_.emplace_back(vendor->GetId(), vendor->GetName());
}

// Defaulted here, where the table managers are complete types, as unique_ptr needs for deleting
// them.
TBindingListNames::~TBindingListNames() = default;

std::string TBindingListNames::TypeName(int32_t id) const { return TableName(*types_, id); }
std::string TBindingListNames::SizeName(int32_t id) const { return TableName(*sizes_, id); }
std::string TBindingListNames::ColorName(int32_t id) const { return TableName(*colors_, id); }
std::string TBindingListNames::AttributeName(int32_t id) const { return TableName(*attributes_, id); }

// An id that is not among the binder vendors gives an empty name, not the number.
std::string TBindingListNames::BinderName(int32_t vendorId) const
{
    for (const auto& [id, name] : binders_)
        if (id == vendorId) return name;
    return {};
}

// The texts are taken by value and moved in. The names object is shared with the list's other
// records and must not be null, as the name getters use it unchecked.
TBindingListTitle::TBindingListTitle(std::string country, std::string orderLineNumber, std::string title,
                                     std::string volume, std::string lccn, int32_t sizeId, int32_t colorId,
                                     int32_t qelCopies, int32_t qelTypeId, int32_t participantCopies,
                                     int32_t participantTypeId, std::string remarks, TBindingListNamesPtr names)
    : country_(std::move(country)), orderLineNumber_(std::move(orderLineNumber)), title_(std::move(title)),
      volume_(std::move(volume)), lccn_(std::move(lccn)), sizeId_(sizeId), colorId_(colorId),
      qelCopies_(qelCopies), qelTypeId_(qelTypeId), participantCopies_(participantCopies),
      participantTypeId_(participantTypeId), remarks_(std::move(remarks)), names_(std::move(names))
{
}

std::string TBindingListTitle::GetSizeName() const { return names_->SizeName(sizeId_); }
std::string TBindingListTitle::GetColorName() const { return names_->ColorName(colorId_); }
std::string TBindingListTitle::GetTotalCopies() const
{
    // Widened to 64 bits before adding, so two large 32-bit counts cannot overflow: 2000000000 +
    // 2000000000 prints as 4000000000.
    return std::to_string(int64_t{qelCopies_} + participantCopies_);
}
std::string TBindingListTitle::GetQelCopies() const { return std::to_string(qelCopies_); }
std::string TBindingListTitle::GetQelTypeName() const { return names_->TypeName(qelTypeId_); }
std::string TBindingListTitle::GetQelAttributeNames() const { return AttributeNames(qelAttributeIds_); }
std::string TBindingListTitle::GetParticipantCopies() const { return std::to_string(participantCopies_); }
std::string TBindingListTitle::GetParticipantTypeName() const { return names_->TypeName(participantTypeId_); }
std::string TBindingListTitle::GetParticipantAttributeNames() const
{
    return AttributeNames(participantAttributeIds_);
}
std::string TBindingListTitle::GetQelIssueCount() const { return std::to_string(qelIssueCount_); }
std::string TBindingListTitle::GetParticipantIssueCount() const { return std::to_string(participantIssueCount_); }
std::string TBindingListTitle::GetNoteSheetCount() const { return std::to_string(noteSheetCount_); }

// Returns the position of the new id. Repeats are kept, so an id added twice is printed twice.
int TBindingListTitle::AddQelAttribute(int32_t id)
{
    qelAttributeIds_.push_back(id);
    return static_cast<int>(qelAttributeIds_.size()) - 1;
}

int TBindingListTitle::AddParticipantAttribute(int32_t id)
{
    participantAttributeIds_.push_back(id);
    return static_cast<int>(participantAttributeIds_.size()) - 1;
}

// Replaces the earlier values and does not add to them, so the caller passes the finished totals
// of the title.
void TBindingListTitle::SetSerialTotals(const std::string& issues, int32_t qelIssueCount,
                                        int32_t participantIssueCount, int32_t noteSheetCount)
{
    issues_ = issues;
    qelIssueCount_ = qelIssueCount;
    participantIssueCount_ = participantIssueCount;
    noteSheetCount_ = noteSheetCount;
}

// Each name ends in "; ", the last too: the document prints them as they stand.
std::string TBindingListTitle::AttributeNames(const std::vector<int32_t>& ids) const
{
    // Two attributes named Note Sheet and Map Pocket give "Note Sheet; Map Pocket; ", and no
    // attributes give an empty text.
    std::string text;
    for (const int32_t id : ids) text += names_->AttributeName(id) + "; ";
    return text;
}

// Starts with the counts of the first addition; later ones for the same type and size are added by
// AddTypeSizeTo.
TBindingTypeSizeRecord::TBindingTypeSizeRecord(int32_t typeId, int32_t sizeId, int32_t qelCopies,
                                               int32_t participantCopies, int32_t qelIssues,
                                               int32_t participantIssues, TBindingListNamesPtr names)
    : typeId_(typeId), sizeId_(sizeId), qelCopies_(qelCopies), participantCopies_(participantCopies),
      qelIssues_(qelIssues), participantIssues_(participantIssues), names_(std::move(names))
{
}

// Adds in 64 bits for the same reason as the total of a title.
std::string TBindingTypeSizeRecord::GetTotalCopies() const
{
    return std::to_string(int64_t{qelCopies_} + participantCopies_);
}
std::string TBindingTypeSizeRecord::GetTypeName() const { return names_->TypeName(typeId_); }
std::string TBindingTypeSizeRecord::GetSizeName() const { return names_->SizeName(sizeId_); }

// Carries the note sheets beside the copies and issues, since these are summed by attribute and
// not by type and size.
TBindingAttributeRecord::TBindingAttributeRecord(int32_t attributeId, int32_t qelCopies, int32_t participantCopies,
                                                 int32_t qelIssues, int32_t participantIssues, int32_t noteSheets,
                                                 TBindingListNamesPtr names)
    : attributeId_(attributeId), qelCopies_(qelCopies), participantCopies_(participantCopies),
      qelIssues_(qelIssues), participantIssues_(participantIssues), noteSheets_(noteSheets),
      names_(std::move(names))
{
}

std::string TBindingAttributeRecord::GetTotalCopies() const
{
    return std::to_string(int64_t{qelCopies_} + participantCopies_);
}
std::string TBindingAttributeRecord::GetAttributeName() const { return names_->AttributeName(attributeId_); }

// The names object is kept to be passed on to the records this country creates; the country's own
// name is plain text.
TCountrySummaryRecord::TCountrySummaryRecord(std::string name, TBindingListNamesPtr names)
    : name_(std::move(name)), names_(std::move(names))
{
}

// May be called once per title: calls with the same type and size end up in one record.
void TCountrySummaryRecord::AddTypeSize(int32_t typeId, int32_t sizeId, int32_t qelCopies, int32_t participantCopies,
                                        int32_t qelIssues, int32_t participantIssues)
{
    AddTypeSizeTo(typeSizes_, typeId, sizeId, qelCopies, participantCopies, qelIssues, participantIssues, names_);
}

// A title with several attributes calls for one addition per attribute, so the copies summed over
// all attributes can exceed the copies there are.
void TCountrySummaryRecord::AddAttribute(int32_t attributeId, int32_t qelCopies, int32_t participantCopies,
                                         int32_t qelIssues, int32_t participantIssues, int32_t noteSheets)
{
    AddAttributeTo(attributes_, attributeId, qelCopies, participantCopies, qelIssues, participantIssues, noteSheets,
                   names_);
}

// Starts without titles or countries; AddTitle and FindOrAddCountry fill them in afterwards.
TBindingListFields::TBindingListFields(std::string listId, int32_t binderId, TDateTime sentDate, TDateTime dueDate,
                                       TBindingListNamesPtr names)
    : listId_(std::move(listId)), binderId_(binderId), sentDate_(sentDate), dueDate_(dueDate),
      names_(std::move(names))
{
}

std::string TBindingListFields::GetBinderName() const { return names_->BinderName(binderId_); }
std::string TBindingListFields::GetTitleCount() const { return std::to_string(titles_.size()); }
// This is the running sum kept by AddTitle, independent of what has been added to the country
// summaries.
std::string TBindingListFields::GetTotalCopies() const { return std::to_string(totalCopies_); }
// Day 0 is a date the list never got, printed as nothing rather than 1899.
std::string TBindingListFields::GetSentDate() const
{
    // The date follows the short format in the current settings, so the text varies with them.
    return sentDate_ == 0 ? std::string() : FormatDateTime(FormatSettings().ShortDateFormat, sentDate_);
}
std::string TBindingListFields::GetDueDate() const
{
    return dueDate_ == 0 ? std::string() : FormatDateTime(FormatSettings().ShortDateFormat, dueDate_);
}

// Copies, never the countries' own records, so the totals leave them as they are.
const TBindingTypeSizeList& TBindingListFields::GetTypeSizeTotals()
{
    // Built from nothing on every call, so calling twice does not count twice. Records appear in
    // the order in which the countries first mention them, which means that calling Sort
    // beforehand changes the order here too.
    TBindingTypeSizeList totals;
    for (const auto& country : countries_)
        for (const auto& r : country->GetTypeSizes())
            AddTypeSizeTo(totals, r->GetTypeId(), r->GetSizeId(), r->GetQelCopies(), r->GetParticipantCopies(),
                          r->GetQelIssues(), r->GetParticipantIssues(), names_);
    // The member keeps the result alive for the returned reference; the next call replaces its
    // content, so a caller should not hold on to entries by position.
    typeSizeTotals_ = std::move(totals);
    return typeSizeTotals_;
}

// Works like the type and size totals: an attribute with 4 note sheets in one country and 3 in
// another comes out once with 7.
const TBindingAttributeList& TBindingListFields::GetAttributeTotals()
{
    TBindingAttributeList totals;
    for (const auto& country : countries_)
        for (const auto& r : country->GetAttributes())
            AddAttributeTo(totals, r->GetAttributeId(), r->GetQelCopies(), r->GetParticipantCopies(),
                           r->GetQelIssues(), r->GetParticipantIssues(), r->GetNoteSheets(), names_);
    attributeTotals_ = std::move(totals);
    return attributeTotals_;
}

// Names are compared exactly, so a difference in letter case makes a second country. The record
// returned is the one in the list, and what the caller adds to it counts in the totals.
ICountrySummaryRecordPtr TBindingListFields::FindOrAddCountry(const std::string& name)
{
    TCountryMatch match(name);
    if (auto found = FindInSummary(countries_, match)) return found;
    countries_.push_back(std::make_shared<TCountrySummaryRecord>(name, names_));
    return countries_.back();
}

// Adds the title and its copies to the list's own figures only. The country is stored as text on
// the title; its summary has to be filled through FindOrAddCountry. The title is returned so that
// attributes and serial totals can be added to it.
IBindingListTitlePtr TBindingListFields::AddTitle(const std::string& country, const std::string& orderLineNumber,
                                                  const std::string& title, const std::string& volume,
                                                  const std::string& lccn, int32_t sizeId, int32_t colorId,
                                                  int32_t qelCopies, int32_t qelTypeId, int32_t participantCopies,
                                                  int32_t participantTypeId, const std::string& remarks)
{
    titles_.push_back(std::make_shared<TBindingListTitle>(country, orderLineNumber, title, volume, lccn, sizeId,
                                                          colorId, qelCopies, qelTypeId, participantCopies,
                                                          participantTypeId, remarks, names_));
    totalCopies_ += qelCopies + participantCopies;
    return titles_.back();
}

// Orders by the names the reader sees, not by id. It is meant to follow the filling, since records
// added later go to the end of their lists.
void TBindingListFields::Sort()
{
    TCountryCompare countries;
    SortSummary(countries_, countries);
    TBindingTypeSizeCompare typeSizes;
    TBindingAttributeCompare attributes;
    for (const auto& country : countries_) {
        // Sorts the country's own list in place, through the reference the getter returns.
        SortSummary(country->GetTypeSizes(), typeSizes);
        SortSummary(country->GetAttributes(), attributes);
    }
}

bool TCountryMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto country = As<ICountrySummaryRecord>(item);
    return country && country->GetName() == name_;
}

// Both ids have to agree; the same type in another size is a different record.
bool TBindingTypeSizeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto record = As<IBindingTypeSizeRecord>(item);
    return record && record->GetTypeId() == typeId_ && record->GetSizeId() == sizeId_;
}

bool TBindingAttributeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto record = As<IBindingAttributeRecord>(item);
    return record && record->GetAttributeId() == attributeId_;
}

// Both items must be country records, as the casts are used unchecked; Sort passes it nothing
// else. The comparison goes by character code, so capitals come before small letters.
bool TCountryCompare::Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b)
{
    return As<ICountrySummaryRecord>(a)->GetName() < As<ICountrySummaryRecord>(b)->GetName();
}

// Names are looked up for each comparison, so two ids with the same name count as equal and keep
// their order.
bool TBindingAttributeCompare::Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b)
{
    return As<IBindingAttributeRecord>(a)->GetAttributeName() < As<IBindingAttributeRecord>(b)->GetAttributeName();
}

bool TBindingTypeSizeCompare::Compare(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b)
{
    const auto first = As<IBindingTypeSizeRecord>(a);
    const auto second = As<IBindingTypeSizeRecord>(b);
    const std::string firstType = first->GetTypeName(), secondType = second->GetTypeName();
    // The type decides first and the size only between equal types: Buckram in Small comes before
    // Leather in Large, and Buckram in Large before Buckram in Small.
    if (firstType != secondType) return firstType < secondType;
    return first->GetSizeName() < second->GetSizeName();
}

}  // namespace halvex
