#include "client/cat/items/item_reference_lists.h"

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_value.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/search_messages.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// Every row of general parameter number that read converts; a row that
// does not is left out.
template <class T, class Read>
std::vector<T> LoadRows(TConnection* connection, int32_t number, Read read)
{
    std::vector<T> rows;
    if (!connection) return rows;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, number);
    if (!parameter) return rows;
    for (int row = 0; row < parameter->GetCount(); ++row) try {
            rows.push_back(read(*parameter, row));
        } catch (const std::exception&) {
            // A malformed row names nothing.
        }
    return rows;
}

template <class T>
const T& FindCode(const std::vector<T>& entries, int32_t code, const T& fallback)
{
    for (const T& entry : entries)
        if (entry.Code == code) return entry;
    return fallback;
}

const TXarTaggedElement* Child(const TXarTaggedElement* parent, int32_t tag)
{
    return parent->FindElementByOccurrence({{4, tag, -1}});
}

bool IsTag(const TXarTaggedElement* element, int32_t tag)
{
    if (element->GetTagType() != 4) return false;
    try {
        return element->GetTagValue().AsInteger() == tag;
    } catch (const std::exception&) {
        return false;
    }
}

std::string WrongTag(const char* prefix, const TXarTaggedElement* element)
{
    return std::string(prefix) + std::to_string(element->GetTagType()) + ", Value = " + element->GetTagValue().AsString();
}

TDateTime DateContent(const TXarTaggedElement* element)
{
    const ElementValue content = element->GetContent();
    if (content.GetType() == ElementValue::TType::DateTime) return content.GetDateTime();
    return element->GetExternalDate().GetDateTime();
}

}  // namespace

TPACCodeList::TPACCodeList(TConnection* connection)
{
    entries_ = LoadRows<TPACCode>(connection, 21, [](const TConfigurationParameter& p, int row) {
        return TPACCode{p.GetValue({row, 0}).AsInteger(), p.GetValue({row, 1}).AsString()};
    });
}

void TPACCodeList::GetNames(TNamedEntries<const TPACCode*>& strings) const
{
    for (const TPACCode& entry : entries_) strings.emplace_back(entry.Name, &entry);
}

const TPACCode& TPACCodeList::FindByCode(int32_t code) const { return FindCode(entries_, code, default_); }

TItemClasses::TItemClasses(TConnection* connection) : connection_(connection)
{
    entries_ = LoadRows<TItemClass>(connection, 18, [](const TConfigurationParameter& p, int row) {
        return TItemClass{p.GetValue({row, 0}).AsInteger(), p.GetValue({row, 1}).AsString(),
                          p.GetValue({row, 2}).AsInteger(), p.GetValue({row, 3}).AsInteger()};
    });
}

void TItemClasses::GetAllNames(TNamedEntries<const TItemClass*>& strings) const
{
    for (const TItemClass& entry : entries_) strings.emplace_back(entry.Name, &entry);
}

void TItemClasses::GetNames(TNamedEntries<const TItemClass*>& strings, int32_t institution) const
{
    if (institution == -1) {
        if (!connection_) return;
        institution = connection_->GetCirculationParameters().GetInstitution();
    }
    for (const TItemClass& entry : entries_)
        if (entry.Institution == institution) strings.emplace_back(entry.Name, &entry);
}

const TItemClass& TItemClasses::FindByCode(int32_t code) const { return FindCode(entries_, code, default_); }

TCollectionCodeList::TCollectionCodeList(TConnection* connection)
{
    entries_ = LoadRows<TCollectionCode>(connection, 23, [](const TConfigurationParameter& p, int row) {
        return TCollectionCode{p.GetValue({row, 0}).AsInteger(), p.GetValue({row, 1}).AsString(),
                               p.GetValue({row, 2}).AsString(), p.GetValue({row, 3}).AsString()};
    });
}

void TCollectionCodeList::GetNames(TNamedEntries<const TCollectionCode*>& strings) const
{
    for (const TCollectionCode& entry : entries_) strings.emplace_back(entry.Text2, &entry);
}

const TCollectionCode& TCollectionCodeList::FindByCode(int32_t code) const
{
    return FindCode(entries_, code, default_);
}

namespace {

class TNonParamShelfLocation : public INonParamShelfLocation {
public:
    TNonParamShelfLocation(std::string name, int32_t number) : name_(std::move(name)), number_(number) {}
    std::string GetName() override { return name_; }
    int32_t GetNumber() override { return number_; }

private:
    std::string name_;
    int32_t number_;
};

}  // namespace

TNonParamShelfLocationManager::TNonParamShelfLocationManager(TConnection* connection)
{
    locations_ = LoadRows<std::shared_ptr<INonParamShelfLocation>>(
        connection, 101, [](const TConfigurationParameter& p, int row) -> std::shared_ptr<INonParamShelfLocation> {
            return std::make_shared<TNonParamShelfLocation>(p.GetValue({row, 1}).AsString(),
                                                            p.GetValue({row, 0}).AsInteger());
        });
}

void TNonParamShelfLocationManager::AddNames(TNamedEntries<int32_t>& strings)
{
    for (const auto& location : locations_) strings.emplace_back(location->GetName(), location->GetNumber());
}

std::string TNonParamShelfLocationManager::GetName(int32_t number)
{
    for (const auto& location : locations_)
        if (location->GetNumber() == number) return location->GetName();
    return std::to_string(number);
}

TOldItemBarcode::TOldItemBarcode(const TXarTaggedElement* element)
{
    if (!element) throw EInvalidPointer("TOldItemBarcode constructor: received a nil OldItemBarcodeTag value.");
    if (!IsTag(element, 162))
        throw Exception(WrongTag("TOldItemBarcode constructor: received non-OldItemBarcode tag.  Type= ", element));
    const TXarTaggedElement* barcode = Child(element, 163);
    if (!barcode)
        throw Exception("TOldItemBarcode constructor: received an OldItemBarcode list tag with no OldItemBarcode subtag.");
    barcode_ = barcode->GetContent().AsString();
    const TXarTaggedElement* last = Child(element, 164);
    if (!last)
        throw Exception("TOldItemBarcode constructor: received an OldItemBarcode list tag with no Last Used Date subtag.");
    lastUsed_ = DateContent(last);
    const TXarTaggedElement* first = Child(element, 165);
    if (!first)
        throw Exception("TOldItemBarcode constructor: received an OldItemBarcode list tag with no First Used Date subtag.");
    firstUsed_ = DateContent(first);
}

TItemInvoiceFee::TItemInvoiceFee(const TXarTaggedElement* element)
{
    if (!element) throw EInvalidPointer("TItemInvoiceFee constructor: received a nil ItemInvoiceFeeTag value.");
    if (!IsTag(element, 176))
        throw Exception(WrongTag("TItemInvoiceFee constructor: received non-ItemInvoiceFee tag.  Type= ", element));
    const TXarTaggedElement* type = Child(element, 177);
    if (!type)
        throw Exception("TItemInvoiceFee constructor: received an ItemInvoiceFee list tag with no ItemInvoiceFee subtag.");
    feeType_ = type->GetContent().AsInteger();
    const TXarTaggedElement* amount = Child(element, 178);
    amount_ = amount ? amount->GetCurrencyUnit() : nullptr;
    if (!amount_) throw Exception("TItemInvoiceFee constructor: received an ItemInvoiceFee list tag with no amount.");
}

namespace {

template <class I, class T>
std::vector<std::shared_ptr<I>> ReadEach(const TXarTaggedElement* element, int32_t tag)
{
    std::vector<std::shared_ptr<I>> list;
    if (!element) return list;
    for (int occurrence = 1;; ++occurrence) {
        const TXarTaggedElement* child = element->FindElement({{4, tag, occurrence}});
        if (!child) break;
        list.push_back(std::make_shared<T>(child));
    }
    return list;
}

}  // namespace

std::vector<std::shared_ptr<IOldItemBarcode>> TOldItemBarcodeFactory::CreateList(const TXarTaggedElement* element)
{
    return ReadEach<IOldItemBarcode, TOldItemBarcode>(element, 162);
}

std::vector<std::shared_ptr<IItemInvoiceFee>> TItemInvoiceFeeFactory::CreateList(const TXarTaggedElement* element)
{
    return ReadEach<IItemInvoiceFee, TItemInvoiceFee>(element, 176);
}

TAPISearchPtr TAPIHoldingsSearch::CreateSearch(ISearchConnectionPtr connection, const std::string& term, int count,
                                               int useAttribute)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(std::move(connection), "DEFAULT-H", count, useAttribute, term);
    search->GetSearchRequest().SetString(3, "HI");
    search->GetSearchRequest().SetString(4, "HI");
    return search;
}

TPartialPtr<TMARCRec> TAPIHoldingsSearch::FetchRecord(ISearchConnectionPtr connection, const std::string& term,
                                                     int count, int useAttribute)
{
    if (!connection) return {};
    try {
        TAPISearchPtr search = CreateSearch(std::move(connection), term, count, useAttribute);
        search->Execute();
        TXarRecord* found = search->GetResultCount() > 0 ? search->FindRecord(1) : nullptr;
        const TMARCRec* marc = dynamic_cast<const TMARCRec*>(found);
        if (!marc)
            if (auto* opac = dynamic_cast<IOPACRecord*>(found); opac && opac->GetHoldingsCount() > 0)
                if (TXarRecord* holdings = opac->GetHoldingsRecord(1)) marc = holdings->GetMARCRecord();
        if (marc) return marc->Clone();
    } catch (const std::exception&) {
        // no holdings record
    }
    return {};
}

}  // namespace halvex
