/*
 * Presents a vendor kept as a GRS-1 element tree through typed views, and builds the commands that
 * open, lock, save and delete it. Iterators, wrappers and rate records point into that tree, so a
 * setter changes the vendor itself. Their lists are read from the tree on first use and then kept
 * by the record. A save stores the vendor, then its held schedules, then the vendor again so that
 * it carries the schedules' ids. RegisterVendorRecordClasses ties the schema ids to the record
 * classes that the casts here expect, so it belongs before the first reply is read.
 */
#include "client/acqz/shared/vendor_record.h"

#include <functional>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/grs1_secrets.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search_messages.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int32_t kNamesTag = 30;
constexpr int32_t kShippingMethodsTag = 31;
constexpr int32_t kAddressesTag = 32;
constexpr int32_t kCustomerAccountsTag = 46;
constexpr int32_t kNotesTag = 49;
constexpr int32_t kAdditionalFieldsTag = 55;
constexpr int32_t kEnrichedConfigsTag = 110;
constexpr int32_t kBindingRateTag = 125;
constexpr int32_t kBindingAttributeRateTag = 126;
// Unlike the tags above, this one sits inside a rate element and not directly below the root. Both
// kinds of rate use it for their amount.
constexpr int32_t kRateTag = 130;

// The save chooses between insert and replace by the vendor's id. Masking and unlocking both send
// kSpecialUpdate.
enum : int { kInsert = 1, kReplace = 2, kDelete = 3, kSpecialUpdate = 5 };

// The vendor's updates go to its database, where the server keeps vendors.
class TVendorUpdate : public TRecordESUpdate {
public:
    // The record id is read here, when the command is made, and not when it runs. The vendor is
    // held by a bare pointer and must outlive the command.
    TVendorUpdate(int action, TVendorRecord* vendor)
        : TRecordESUpdate(action, vendor, vendor->GetRecordId()), vendor_(vendor)
    {
    }

protected:
    void PrepareRequest(TXarESUpdateRequest& request, TObject* /*connection*/) override
    {
        request.SetDatabaseName(kVendorDatabase);
    }
    // The numbers the server gave new customer accounts, so that a save
    // after this one does not number them again.
    void TakeReply(const TExtendedServicesValidator& validator) override
    {
        const TVendorRecord* stored = StoredVendor(validator);
        if (!stored) return;
        const int count = acq_grs1::CountChildren(stored->GetRoot(), kCustomerAccountsTag);
        auto accounts = vendor_->GetCustomerAccounts();
        // Accounts are paired by position alone, so with differing counts a number could land on
        // the wrong account. In that case nothing is copied.
        if (accounts->GetCount() != count) return;
        // Child counts from 1 while the fresh iterator starts at the first account, so both
        // advance together: n = 1 goes with the first account, n = 2 with the second.
        for (int n = 1; n <= count; ++n, accounts->Next()) {
            const TXarTaggedElement* account = acq_grs1::Child(stored->GetRoot(), kCustomerAccountsTag, n);
            TXarTaggedElement* own = accounts->GetCurrentAccount()->GetElement();
            // A number missing from the reply is written as -1, and a missing flag 114 as true, so
            // the vendor's own values are overwritten either way.
            acq_grs1::WriteInteger(own, 112, acq_grs1::Integer(account, 112, -1));
            acq_grs1::WriteBoolean(own, 114, acq_grs1::Boolean(account, 114, true));
        }
    }

private:
    // The pointer returned lies inside the server's response, so it may be used only while the
    // validator's response lives. It is null for a failed or empty reply and for a record of
    // another class.
    static const TVendorRecord* StoredVendor(const TExtendedServicesValidator& validator)
    {
        const TXarExtendedServicesResponse* response = validator.GetResponse();
        TXarTaskPackageRecord* package = response ? response->GetTaskPackage() : nullptr;
        try {
            // The order of the tests matters: AsUpdate is reached only once there is a package
            // with a result.
            if (!package || !package->GetResult() || package->AsUpdate().GetRecordCount() == 0) return nullptr;
            return dynamic_cast<const TVendorRecord*>(package->AsUpdate().GetRecord(0).GetRecord());
        } catch (const std::exception&) {
            return nullptr;  // a reply of another kind: nothing to take
        }
    }

    TVendorRecord* vendor_;
};

// A one-record search of "DEFAULT-VENDOR" by id in GRS-1.
class TVendorRecordSearch : public TRecordSearch {
public:
    // The lock flag is the sole difference between BuildLock, which passes true, and BuildOpen,
    // which passes false.
    TVendorRecordSearch(const std::string& id, bool lock) : TRecordSearch(id, lock, kVendorDatabase, kUseLocalNumber)
    {
        SetRecordSyntax(GRS1RecordSyntax);
    }
};

// Being noreturn lets the batch builders, which have a return type, end with this call and no
// return statement.
[[noreturn]] void UnsupportedBuild(const char* operation)
{
    throw Exception(std::string("Unsupported call to TVendorRecord.") + operation);
}

// An amount of 0 in the default currency.
std::unique_ptr<TCurrencyUnit> ZeroRate()
{
    auto rate = TCurrencyUnit::CreateFrom(nullptr);
    rate->SetValue(TDecimalAmount{0, 0});
    return rate;
}

// The exact value of a rate element's amount, 0 without one.
TDecimalAmount RateValue(const TXarTaggedElement* element)
{
    // A missing amount and an amount of zero look the same to the caller here. GetRate tells them
    // apart, as it hands on the null.
    const std::unique_ptr<TCurrencyUnit> rate = acq_grs1::Amount(element, kRateTag);
    return rate ? rate->GetValue() : TDecimalAmount{0, 0};
}

// Writes the value into the element's own amount, keeping its currency.
void WriteRateValue(TXarTaggedElement* element, const TDecimalAmount& value)
{
    const std::unique_ptr<TCurrencyUnit> rate = acq_grs1::Amount(element, kRateTag);
    // Without an amount there is no currency to keep, so the value is dropped silently. SetRate
    // has to supply an amount first.
    if (!rate) return;
    rate->SetValue(value);
    acq_grs1::WriteAmount(element, kRateTag, rate.get());
}

// A view of one rate for a pair of binding type and size. Nothing is copied: getters read the
// element at each call, and setters write straight into the vendor's tree. An id that is absent
// reads as -1.
class TVendorBindingRate : public IVendorBindingRateRecord {
public:
    explicit TVendorBindingRate(TXarTaggedElement* element) : element_(element) {}
    int32_t GetBindingTypeId() const override { return acq_grs1::Integer(element_, 128, -1); }
    void SetBindingTypeId(int32_t id) override { acq_grs1::WriteInteger(element_, 128, id); }
    int32_t GetSizeId() const override { return acq_grs1::Integer(element_, 127, -1); }
    void SetSizeId(int32_t id) override { acq_grs1::WriteInteger(element_, 127, id); }
    std::unique_ptr<TCurrencyUnit> GetRate() const override { return acq_grs1::Amount(element_, kRateTag); }
    void SetRate(const TCurrencyUnit& rate) override { acq_grs1::WriteAmount(element_, kRateTag, &rate); }
    TDecimalAmount GetRateValue() const override { return RateValue(element_); }
    void SetRateValue(const TDecimalAmount& value) override { WriteRateValue(element_, value); }

private:
    // Not owned: the element belongs to the tree, and this view must not be used after the element
    // is removed.
    TXarTaggedElement* element_;
};

// The counterpart for rates that depend on a single attribute id instead of a type and size pair.
// It reads and writes through the element in the same way, and does not own it.
class TVendorBindingAttributeRate : public IVendorBindingAttributeRateRecord {
public:
    explicit TVendorBindingAttributeRate(TXarTaggedElement* element) : element_(element) {}
    int32_t GetAttributeId() const override { return acq_grs1::Integer(element_, 129, -1); }
    void SetAttributeId(int32_t id) override { acq_grs1::WriteInteger(element_, 129, id); }
    std::unique_ptr<TCurrencyUnit> GetRate() const override { return acq_grs1::Amount(element_, kRateTag); }
    void SetRate(const TCurrencyUnit& rate) override { acq_grs1::WriteAmount(element_, kRateTag, &rate); }
    TDecimalAmount GetRateValue() const override { return RateValue(element_); }
    void SetRateValue(const TDecimalAmount& value) override { WriteRateValue(element_, value); }

private:
    TXarTaggedElement* element_;
};

// Appends a rate element made by fill; one whose making fails is freed
// with the log's line and left out.
void AppendRate(TVendorRecord& vendor, int32_t tag, const std::function<void(TXarTaggedElement*)>& fill)
{
    try {
        // The element is filled while still detached and joins the root only when complete, so a
        // failure in fill cannot leave a half-written rate in the vendor. Exceptions not derived
        // from Exception pass on to the caller.
        std::unique_ptr<TXarTaggedElement> rate = acq_grs1::NewSubtree(tag);
        fill(rate.get());
        vendor.GetRoot()->AddElement(std::move(rate));
    } catch (const Exception& e) {
        GetLogger().Log("TVendorRecord: a binding rate %d left out: %s\n", static_cast<int>(tag), e.Message().c_str());
    }
}

// The name of a job in the save's messages.
std::string ScheduleName(TVendorSchedule job)
{
    // The keys stand in the order of TVendorSchedule, which also indexes kVendorScheduleTags, the
    // vendor's schedules_ and the save command's schedules_. A new or moved job must be changed in
    // all of them together.
    static const char* const keys[] = {"InvoiceSchedule",    "OrderSchedule",   "MARCOrderSchedule",
                                       "MARCRequestSchedule", "ClaimSchedule", "OrderResponseSchedule"};
    return GetUnitMessage("TVendorSaveCommand", keys[job]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Wrappers

TVendorAddress::TVendorAddress(TXarTaggedElement* element) : TAcqElementHolder(element, "VendorAddress") {}
TVendorNotes::TVendorNotes(TXarTaggedElement* element) : TAcqElementHolder(element, "VendorNotes") {}
TVendorCustomerAccount::TVendorCustomerAccount(TXarTaggedElement* element)
    : TAcqElementHolder(element, "VendorCustomerAccount")
{
}
TVendorAdditionalFields::TVendorAdditionalFields(TXarTaggedElement* element)
    : TAcqElementHolder(element, "VendorAdditionalFields")
{
}
TVendorGroupElement::TVendorGroupElement(TXarTaggedElement* element) : TAcqElementHolder(element, "VendorGroupElement")
{
}

// ---------------------------------------------------------------------------
// Iterators

namespace vendor_groups {

// Makes an empty element for a group and puts it into the tree, which takes ownership; the caller
// gets a bare pointer to it. A shipping method is a plain element because its id is its own
// content, while the other groups start as subtrees.
TXarTaggedElement* InsertGroupElement(TVendorRecord& vendor, int32_t tag, int index)
{
    std::unique_ptr<TXarTaggedElement> element =
        tag == kShippingMethodsTag ? acq_grs1::NewElement(tag) : acq_grs1::NewSubtree(tag);
    // A name is a text from the start.
    if (tag == kNamesTag) element->SetContent(ElementValue(std::string()));
    // The caller's index counts from 0 and the insert position from 1, so index 0 is passed on as
    // 1.
    return vendor.GetRoot()->InsertElement(std::move(element), index + 1);
}

}  // namespace vendor_groups

std::string TVendorNameIterator::GetCurrentName()
{
    const ElementValue content = Item().GetElement()->GetContent();
    return TGRS1TagAdapter::VariantToString("", content);
}

void TVendorNameIterator::SetCurrentName(const std::string& name) { Item().GetElement()->SetContent(ElementValue(name)); }

int32_t TShippingMethodIterator::GetCurrentMethodId()
{
    // The id is the content of the element itself, not of a child below it, which is why no tag is
    // named here.
    return TGRS1TagAdapter::VariantToInteger(-1, Item().GetElement()->GetContent());
}

void TShippingMethodIterator::SetCurrentMethodId(int32_t id) { Item().GetElement()->SetContent(ElementValue(id)); }

bool TShippingMethodIterator::FindMethodId(int32_t id)
{
    return FindFrom([id](const TVendorGroupElement& method) {
        return TGRS1TagAdapter::VariantToInteger(-1, method.GetElement()->GetContent()) == id;
    });
}

// On true the iterator stands on the address found, which FindAddressOfType relies on when it
// reads the current one straight afterwards.
bool TVendorAddressIterator::FindAddressType(int32_t type)
{
    return FindFrom([type](const TVendorAddress& address) { return address.GetAddressType() == type; });
}

bool TVendorNoteIterator::FindNoteType(int32_t type)
{
    return FindFrom([type](const TVendorNotes& note) { return note.GetNoteType() == type; });
}

bool TCustomerAccountIterator::FindAccountNumber(int32_t number)
{
    return FindFrom([number](const TVendorCustomerAccount& account) { return account.GetAccountNumber() == number; });
}

bool TCustomerAccountIterator::FindAccountId(const std::string& id)
{
    // The id is captured by reference, so the test must not be kept beyond this call.
    return FindFrom([&id](const TVendorCustomerAccount& account) { return account.GetAccountId() == id; });
}

// ---------------------------------------------------------------------------
// Binding rates

std::shared_ptr<IVendorBindingRateRecord> TVendorBindingRateRecordFactory::CreateRate(TXarTaggedElement* element)
{
    return std::make_shared<TVendorBindingRate>(element);
}

std::shared_ptr<IVendorBindingAttributeRateRecord> TVendorBindingAttributeRateRecordFactory::CreateRate(
    TXarTaggedElement* element)
{
    return std::make_shared<TVendorBindingAttributeRate>(element);
}

// Appends one zero rate for each pair of type and size, type by type: 3 types and 4 sizes give 12
// elements, and an empty list on either side gives none. Existing rates are not looked for here;
// GetBindingRates makes sure there are none before calling.
void TVendorBindingRateBuilder::Build(TVendorRecord& vendor, const IVendorBindingCodes& codes)
{
    // One zero amount serves all the rates. It is passed as a bare pointer, so it has to live
    // until the loops are done.
    const std::unique_ptr<TCurrencyUnit> zero = ZeroRate();
    const std::vector<int32_t> sizes = codes.GetBindingSizeIds();
    for (const int32_t type : codes.GetBindingTypeIds())
        for (const int32_t size : sizes)
            AppendRate(vendor, kBindingRateTag, [&](TXarTaggedElement* rate) {
                acq_grs1::WriteInteger(rate, 128, type);
                acq_grs1::WriteInteger(rate, 127, size);
                acq_grs1::WriteAmount(rate, kRateTag, zero.get());
            });
}

// Appends one zero rate per attribute, so 5 attributes give 5 elements. As with the other builder,
// the caller checks first that the vendor has none.
void TVendorBindingAttributeRateBuilder::Build(TVendorRecord& vendor, const IVendorBindingCodes& codes)
{
    const std::unique_ptr<TCurrencyUnit> zero = ZeroRate();
    for (const int32_t attribute : codes.GetBindingAttributeIds())
        AppendRate(vendor, kBindingAttributeRateTag, [&](TXarTaggedElement* rate) {
            acq_grs1::WriteInteger(rate, 129, attribute);
            acq_grs1::WriteAmount(rate, kRateTag, zero.get());
        });
}

// ---------------------------------------------------------------------------
// The record

TVendorRecord::TVendorRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    // A new vendor states its schema in its own tree. The id must stay the one that
    // RegisterVendorRecordClasses registers for this class.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(8)), 1, 1, -1, false, GetRoot());
}

// Takes over a given tree as it stands and, unlike the default constructor, adds no schema
// element.
TVendorRecord::TVendorRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

TVendorRecord::~TVendorRecord() = default;

// Wraps the root's children of one tag on the first call and returns the same list afterwards. The
// optional tells a group not yet read from one read and found empty, so an empty group is not
// counted again. Elements later added to the root directly would not appear in a list already
// read. The pointer returned is to the record's own member and lasts no longer than the record.
template <class T>
TVendorRecord::TGroupList<T>* TVendorRecord::Group(std::optional<TGroupList<T>>& list, int32_t tag)
{
    if (!list) {
        list.emplace();
        const int count = acq_grs1::CountChildren(GetRoot(), tag);
        for (int n = 1; n <= count; ++n) list->push_back(std::make_unique<T>(acq_grs1::Child(GetRoot(), tag, n)));
    }
    return &*list;
}

// Each call makes a new iterator with its own position, but all of them share the one cached list.
// The other group getters work alike.
std::shared_ptr<TVendorNameIterator> TVendorRecord::GetNames()
{
    return std::make_shared<TVendorNameIterator>(*this, kNamesTag, Group(names_, kNamesTag));
}

std::shared_ptr<TShippingMethodIterator> TVendorRecord::GetShippingMethods()
{
    return std::make_shared<TShippingMethodIterator>(*this, kShippingMethodsTag,
                                                     Group(shippingMethods_, kShippingMethodsTag));
}

std::shared_ptr<TVendorAddressIterator> TVendorRecord::GetAddresses()
{
    return std::make_shared<TVendorAddressIterator>(*this, kAddressesTag, Group(addresses_, kAddressesTag));
}

// The address returned belongs to the record's cached list, so it stays valid after the local
// iterator is gone. Null means that the vendor has no address of this type.
const IVendorAddress* TVendorRecord::FindAddressOfType(int32_t type)
{
    auto addresses = GetAddresses();
    return addresses->FindAddressType(type) ? addresses->GetCurrentAddress() : nullptr;
}

std::vector<std::string> TVendorRecord::GetPrintNoteTexts(int32_t noteType)
{
    std::vector<std::string> texts;
    for (auto notes = GetNotes(); !notes->IsDone(); notes->Next()) {
        const TVendorNotes* note = notes->GetCurrentNote();
        // Both conditions must hold: a note of the right type that is not marked for print is
        // skipped. With no match the result is an empty vector.
        if (note->GetNoteType() == noteType && note->IsPrintNote()) texts.push_back(note->GetText());
    }
    return texts;
}

std::shared_ptr<TVendorNoteIterator> TVendorRecord::GetNotes()
{
    return std::make_shared<TVendorNoteIterator>(*this, kNotesTag, Group(notes_, kNotesTag));
}

std::shared_ptr<TCustomerAccountIterator> TVendorRecord::GetCustomerAccounts()
{
    return std::make_shared<TCustomerAccountIterator>(*this, kCustomerAccountsTag,
                                                      Group(accounts_, kCustomerAccountsTag));
}

std::shared_ptr<TVendorAdditionalFieldsIterator> TVendorRecord::GetAdditionalFields()
{
    return std::make_shared<TVendorAdditionalFieldsIterator>(*this, kAdditionalFieldsTag,
                                                             Group(fields_, kAdditionalFieldsTag));
}

std::shared_ptr<TVendorEnrichedConfigIterator> TVendorRecord::GetEnrichedConfigs()
{
    return std::make_shared<TVendorEnrichedConfigIterator>(*this, kEnrichedConfigsTag,
                                                           Group(enriched_, kEnrichedConfigsTag));
}

// Unlike the groups, absence is not remembered: while there is no such element the result is null,
// and the next call looks in the tree again.
TVendorMARCOrder* TVendorRecord::GetMARCOrderConfig()
{
    if (!marcOrder_)
        if (TXarTaggedElement* element = acq_grs1::Child(GetRoot(), kVendorMARCOrderTag, 1))
            marcOrder_ = std::make_unique<TVendorMARCOrder>(element);
    return marcOrder_.get();
}

void TVendorRecord::SetMARCOrderConfig(std::unique_ptr<TVendorMARCOrder> config)
{
    HX_ASSERT(config != nullptr, "TVendorRecord.SetMARCOrderConfig: no configuration");
    // Called for its effect: it loads the present configuration into marcOrder_, so that
    // ReplaceSubElement is given the old one even if nobody has read it yet.
    GetMARCOrderConfig();
    ReplaceSubElement(GetRoot(), kVendorMARCOrderTag, marcOrder_, std::move(config));
}

TVendorMARCRequest* TVendorRecord::GetMARCRequestConfig()
{
    if (!marcRequest_)
        if (TXarTaggedElement* element = acq_grs1::Child(GetRoot(), kVendorMARCRequestTag, 1))
            marcRequest_ = std::make_unique<TVendorMARCRequest>(element);
    return marcRequest_.get();
}

void TVendorRecord::SetMARCRequestConfig(std::unique_ptr<TVendorMARCRequest> config)
{
    HX_ASSERT(config != nullptr, "TVendorRecord.SetMARCRequestConfig: no configuration");
    // Loads marcRequest_ before the replacement, for the same reason as in SetMARCOrderConfig.
    GetMARCRequestConfig();
    ReplaceSubElement(GetRoot(), kVendorMARCRequestTag, marcRequest_, std::move(config));
}

// Reads the rates of one tag into a list once and hands out that same list from then on. Default
// rates must therefore be in the tree before the first call, or the list will lack them.
template <class I, class T>
IListPtr TVendorRecord::RateList(IListPtr& cached, int32_t tag)
{
    if (!cached) {
        cached = TStdTypedListFactory::CreateList<I>();
        const int count = acq_grs1::CountChildren(GetRoot(), tag);
        for (int n = 1; n <= count; ++n) cached->Add(std::make_shared<T>(acq_grs1::Child(GetRoot(), tag, n)));
    }
    return cached;
}

IListPtr TVendorRecord::GetBindingRates(const IVendorBindingCodes* codes)
{
    // Reading can change the vendor: one without rates gets the zero defaults in its tree, and a
    // later save sends them. This happens only before the list is cached, so the codes have to
    // come with the first call; after a call with null codes an empty list stays empty.
    if (!bindingRates_ && codes && acq_grs1::CountChildren(GetRoot(), kBindingRateTag) == 0)
        TVendorBindingRateBuilder::Build(*this, *codes);
    return RateList<IVendorBindingRateRecord, TVendorBindingRate>(bindingRates_, kBindingRateTag);
}

IListPtr TVendorRecord::GetBindingAttributeRates(const IVendorBindingCodes* codes)
{
    // The same conditions as for the binding rates, checked separately, so a vendor may have one
    // kind of rate filled in and the other already stored.
    if (!bindingAttributeRates_ && codes && acq_grs1::CountChildren(GetRoot(), kBindingAttributeRateTag) == 0)
        TVendorBindingAttributeRateBuilder::Build(*this, *codes);
    return RateList<IVendorBindingAttributeRateRecord, TVendorBindingAttributeRate>(bindingAttributeRates_,
                                                                                    kBindingAttributeRateTag);
}

TSchedulerRecord* TVendorRecord::GetSchedule(TVendorSchedule job, const ISearchConnectionPtr& connection)
{
    TPartialPtr<TSchedulerRecord>& held = schedules_[job];
    // A schedule already held is returned without asking the server. Without a connection the
    // answer is whatever is held, possibly null.
    if (held || !connection) return held.get();
    const int32_t id = GetScheduleId(job);
    if (id == -1) return nullptr;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(connection, kSchedulerDatabase, 1, kUseLocalNumber,
                                                        std::to_string(id));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    // The syntax is set in both requests because a server may send a record with the search
    // response or in answer to a later present.
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    // An error and an empty result both give null, and nothing is remembered, so the next call
    // searches again.
    if (search->InErrorState() || search->GetResultCount() <= 0) return nullptr;
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    if (auto* scheduler = dynamic_cast<TSchedulerRecord*>(found.get())) {
        // Ownership moves only after the cast has succeeded. A record of another class stays with
        // found, and the job remains without a schedule.
        found.release();
        held.reset(scheduler);
    }
    return held.get();
}

void TVendorRecord::SetSchedule(TVendorSchedule job, TPartialPtr<TSchedulerRecord> record)
{
    TPartialPtr<TSchedulerRecord>& held = schedules_[job];
    // Moving the handle in would make held drop the very record it is taking over, so the extra
    // handle is let go instead. A null record clears the job.
    if (record && record.get() == held.get())
        (void)record.release();  // a second handle on the one held
    else
        held = std::move(record);
    RelinkSchedule(job);
}

// Makes the link in the tree agree with the schedule held. Old links go first, so there is at most
// one. A schedule with id -1 is not stored yet and gets no link; the save calls this again once
// the server has given an id. With nothing held, the link is simply removed.
void TVendorRecord::RelinkSchedule(TVendorSchedule job)
{
    const int32_t tag = kVendorScheduleTags[job];
    acq_grs1::RemoveChildren(GetRoot(), tag);
    const TSchedulerRecord* held = schedules_[job].get();
    if (held && held->GetId() != -1) WriteInteger(tag, held->GetId());
}

void TVendorRecord::SetRecordId(const std::string& text) { SetVendorId(AcqRecordIdNumber(text)); }

IRecordCommandPtr TVendorRecord::BuildDelete() { return std::make_shared<TVendorUpdate>(kDelete, this); }
// The flag means nothing to a vendor.
IRecordCommandPtr TVendorRecord::BuildMask(bool /*flag*/)
{
    return std::make_shared<TVendorUpdate>(kSpecialUpdate, this);
}
IRecordCommandPtr TVendorRecord::BuildLock() { return std::make_shared<TVendorRecordSearch>(GetRecordId(), true); }
// The new vendor is a fresh record; nothing of this one is copied into it.
IRecordCommandPtr TVendorRecord::BuildNew() { return std::make_shared<TRecordNew>(MakePartial<TVendorRecord>()); }
IRecordCommandPtr TVendorRecord::BuildOpen() { return std::make_shared<TVendorRecordSearch>(GetRecordId(), false); }
IRecordCommandPtr TVendorRecord::BuildSave()
{
    // Takes the schedules already held and fetches none, so a schedule that was never opened is
    // not saved and its link stays as it is. The order of the arguments must match the
    // constructor's. The command keeps bare pointers, so build it after the last SetSchedule and
    // run it while this vendor lives.
    return std::make_shared<TVendorSaveCommand>(GetHeldSchedule(vsInvoice), GetHeldSchedule(vsOrder),
                                                GetHeldSchedule(vsMARCOrder), GetHeldSchedule(vsMARCRequest),
                                                GetHeldSchedule(vsClaim), GetHeldSchedule(vsOrderResponse), this);
}
IRecordCommandPtr TVendorRecord::BuildUnlock() { return std::make_shared<TVendorUpdate>(kSpecialUpdate, this); }
IRecordCommandPtr TVendorRecord::BuildBatchSave() { UnsupportedBuild("BuildBatchSave"); }
IRecordCommandPtr TVendorRecord::BuildBatchDelete() { UnsupportedBuild("BuildBatchDelete"); }

// ---------------------------------------------------------------------------
// Save

TVendorSaveCommand::TVendorSaveCommand(TSchedulerRecord* invoiceSchedule, TSchedulerRecord* orderSchedule,
                                       TSchedulerRecord* marcOrderSchedule, TSchedulerRecord* marcRequestSchedule,
                                       TSchedulerRecord* claimSchedule, TSchedulerRecord* orderResponseSchedule,
                                       TVendorRecord* vendor)
    : schedules_{invoiceSchedule, orderSchedule, marcOrderSchedule, marcRequestSchedule, claimSchedule,
                 orderResponseSchedule},
      vendor_(vendor)
{
    HX_ASSERT(vendor_ != nullptr, "TVendorSaveCommand: no vendor");
}

// Builds the argument text that a schedule is stored with. For vendor 42 a claim job gets "-v 42",
// the MARC order job "-v 42 -p 0" and the MARC request job "-v 42 -p 1".
std::string TVendorSaveCommand::ScheduleArguments(TVendorSchedule job, int32_t vendorId)
{
    std::string arguments = "-v " + std::to_string(vendorId);
    if (job == vsMARCOrder) arguments += " -p 0";
    if (job == vsMARCRequest) arguments += " -p 1";
    return arguments;
}

bool TVendorSaveCommand::Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                 TCommandRecord& record)
{
    // An id of -1 marks a vendor not stored yet, which is inserted; any other id replaces the
    // stored one.
    TVendorUpdate vendorUpdate(vendor_->GetVendorId() == -1 ? kInsert : kReplace, vendor_);
    bool result = vendorUpdate.Execute(connection, reporter, record);
    // The schedules name the vendor's id in their arguments, so none is sent unless the vendor
    // itself was stored.
    if (!result) return false;

    // The manager reports to the caller's reporter, which outlives it.
    const std::shared_ptr<IMessageReporter> sink(&reporter, [](IMessageReporter*) {});
    TSimpleRecordManager manager(connection, kSchedulerDatabase, sink);
    bool present = false;
    for (int job = vsInvoice; job <= vsOrderResponse && result; ++job) {
        TSchedulerRecord* schedule = schedules_[static_cast<size_t>(job)];
        if (!schedule) continue;
        present = true;
        const auto kind = static_cast<TVendorSchedule>(job);
        schedule->SetArguments(ScheduleArguments(kind, vendor_->GetVendorId()));
        // The same rule as for the vendor: -1 means insert, anything else update.
        result = schedule->GetId() == -1 ? manager.InsertRecord(schedule) : manager.UpdateRecord(schedule);
        if (!result) {
            // The vendor is stored (with its id now): the next save replaces it.
            std::string text = GetUnitMessage("TVendorSaveCommand", "ScheduleNotSaved");
            // Replaces the first occurrence of a mark and leaves the text alone if the mark is
            // absent, so a translated message may put the name and the number in either order.
            const auto place = [&](const std::string& mark, const std::string& value) {
                if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
            };
            place("%s", ScheduleName(kind));
            place("%d", std::to_string(vendor_->GetVendorId()));
            reporter.AddMessage(text);
            reporter.ShowIfNotEmpty();
            // Schedules stored earlier in the loop remain stored, as nothing is rolled back. Their
            // ids are already linked in the vendor's tree, and the next save sends those links.
            break;
        }
        // Only a stored schedule takes the id the server reported.
        schedule->SetId(static_cast<int32_t>(manager.GetLastRecordId()));
        // Must follow SetId, because RelinkSchedule writes the id it finds in the schedule and
        // would write no link for -1. The test leaves the links alone if the vendor now holds
        // another schedule for this job.
        if (vendor_->GetHeldSchedule(kind) == schedule) vendor_->RelinkSchedule(kind);
    }
    // The first update went out before new schedules had ids, so the vendor is sent again with its
    // links. A new vendor with a new invoice schedule is inserted and gets, say, 42; the schedule
    // is inserted with "-v 42" and gets 7; then the vendor is replaced, now linking to 7. Without
    // schedules the second update is skipped.
    if (result && present) {
        TVendorUpdate links(kReplace, vendor_);
        result = links.Execute(connection, reporter, record);
    }
    return result;
}

bool TVendorSaveCommand::BatchExecute(const ISearchConnectionPtr&, IMessageReporter&, TCommandRecord&, bool, bool)
{
    throw Exception("Unsupported call to TVendorSaveCommand.BatchExecute");
}

void RegisterVendorRecordClasses()
{
    // The initializer of a local static runs once, even with several threads calling, so repeated
    // calls register nothing twice. If it throws, the next call tries again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TVendorRecord>(SchemaOid(8));
        // GetSchedule casts the record it finds to this class, and a record built as any other
        // class would count as no schedule.
        RegisterSchemaRecordClassOf<TSchedulerRecord>(SchemaOid(18));
        TGRS1Secrets::InstallTraceMask();
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
