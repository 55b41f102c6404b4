/*
 * Presents one title, held as a tree of tagged elements, through a set of readers that share the
 * tree's root. A request for an item or a holding first works out the name of the missing run
 * starting at that number, has the owning search fetch it, and then reads the same reader again.
 * The iterators go through these same getters, so a plain walk can also cause fetches. They keep
 * raw pointers to the record and its readers, so the record must outlive them. One process-wide
 * task-package reader, installed from outside, decides which sub-records stand for another record.
 */
#include "client/protocol/records/catalogue/opac_record.h"

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// Returned by reference so that the setter can replace the pointer. It starts out null, which the
// check below treats as "not a task package".
std::shared_ptr<ITaskPackageRecordReader>& TaskPackageReader()
{
    // Being local to the function, it is built on first use, so a call made during static
    // initialisation still finds it constructed.
    static std::shared_ptr<ITaskPackageRecordReader> reader;
    return reader;
}

// Serves two lists with one class: holdings_ 0 walks the title's own items, and a higher value
// walks the items of that holding. Zero is free for this because holdings are numbered from 1.
class TItemRecordIterator : public TIterator, public IItemRecordIterator {
public:
    TItemRecordIterator(TXarOvelOPACRecord* record, TGRS1OPACItemReader* reader, int holdings)
        : record_(record), reader_(reader), holdings_(holdings)
    {
    }
    TXarOvelItemRecord* CurrentItem() override { return dynamic_cast<TXarOvelItemRecord*>(CurrentObject()); }

protected:
    // This is the count the reader reports, which can be higher than the number of items present
    // in the tree.
    int DoGetCount() override { return reader_->GetCount(); }
    TObject* ObjectAt(int index) override
    {
        // The iterator counts from 0 and the record from 1, so index 2 asks for item 3. Going
        // through the record instead of reader_ lets a missing item be fetched on the way.
        return holdings_ == 0 ? record_->GetItem(index + 1) : record_->GetHoldingsItem(holdings_, index + 1);
    }

private:
    TXarOvelOPACRecord* record_;
    TGRS1OPACItemReader* reader_;
    int holdings_;
};

class THoldingsRecord : public IHoldingsRecord {
public:
    // marc may be nullptr, when the holding is absent or its task package has no MARC record.
    // number counts from 1.
    THoldingsRecord(TXarOvelOPACRecord* record, TXarRecord* marc, TGRS1OPACItemReader* reader, int number)
        : record_(record), marc_(marc), reader_(reader), number_(number)
    {
    }
    TXarRecord* GetMARCRecord() override { return marc_; }
    std::shared_ptr<IItemRecordIterator> GetItemIterator() override
    {
        return std::make_shared<TItemRecordIterator>(record_, reader_, number_);
    }
    // The holdings record as it came (the MARC one stands in for a task package).
    int GetRecordState() override
    {
        // Asks the holdings reader directly, because GetHoldingsRecord would already have swapped
        // the task package for its MARC record and the state would be lost.
        return TaskPackageRecordState(record_->GetHoldingsReader().GetHoldings(number_));
    }
    bool IsMasked() override { return Flag(59); }
    bool GetFlag135() override { return Flag(135); }
    bool GetFlag139() override { return Flag(139); }
    int32_t GetRequestKind() override
    {
        // The leading 1 is the fallback value, returned when the holding has no (4, 149).
        return TGRS1TagAdapter::GetInteger(1, 4, 149, -1, false, Element());
    }

private:
    const TXarTaggedElement* Element() const { return record_->GetHoldingsReader().GetHoldingsElement(number_); }
    bool Flag(int32_t tag) const
    {
        // The holding is looked up on each call, not kept. A missing holding and a missing tag
        // both read as false, but content that cannot be read as a boolean throws.
        const TXarTaggedElement* holdings = Element();
        const TXarTaggedElement* element =
            holdings ? TGRS1TagAdapter::FindElement(4, tag, -1, false, holdings) : nullptr;
        return element && element->GetContent().AsBoolean();
    }

    TXarOvelOPACRecord* record_;
    TXarRecord* marc_;
    TGRS1OPACItemReader* reader_;
    int number_;
};

class THoldingsRecordIterator : public TIterator, public IHoldingsRecordIterator {
public:
    explicit THoldingsRecordIterator(TXarOvelOPACRecord* record) : record_(record) {}
    std::shared_ptr<IHoldingsRecord> CurrentHoldings() override
    {
        return std::dynamic_pointer_cast<IHoldingsRecord>(CurrentInterface());
    }

protected:
    int DoGetCount() override { return record_->GetHoldingsReader().GetCount(); }
    std::shared_ptr<IInterface> InterfaceAt(int index) override
    {
        // This call may fetch and merge the holding, so it comes before the item reader for the
        // same number is looked up.
        TXarRecord* marc = record_->GetHoldingsRecord(index + 1);
        return std::make_shared<THoldingsRecord>(record_, marc, &record_->GetHoldingsReader().GetItemReader(index + 1),
                                                 index + 1);
    }

private:
    TXarOvelOPACRecord* record_;
};

// "I3", "I3-7" and the like: the prefix, n and the last number of the run.
std::string RunName(const std::string& prefix, int n, int last)
{
    std::string name = prefix + std::to_string(n);
    if (last > n) name += "-" + std::to_string(last);
    return name;
}

// Names the unbroken run of missing parts that starts at n. With items 1 and 4 present out of 7, n
// = 2 extends to 3, stops at 4 and gives "I2-3"; 5 to 7 are left for a later request.
template <class TMissing>
std::string MissingRun(const std::string& prefix, int n, int count, TMissing missing)
{
    // This first probe also checks the range, since the readers throw ERangeError for a number
    // outside their count.
    if (!missing(n)) return "";
    // The loop compares last with count before probing last + 1, so it never asks the reader for a
    // number past the end.
    int last = n;
    while (last < count && missing(last + 1)) ++last;
    return RunName(prefix, n, last);
}

}  // namespace

void SetTaskPackageRecordReader(std::shared_ptr<ITaskPackageRecordReader> reader)
{
    // Affects records that already exist too, as the answer is not cached in them. Passing nullptr
    // switches recognition off.
    TaskPackageReader() = std::move(reader);
}

bool IsTaskPackageRecord(TXarRecord* record)
{
    const auto& reader = TaskPackageReader();
    return record != nullptr && reader && reader->IsTaskPackageRecord(*record);
}

int TaskPackageRecordState(TXarRecord* record)
{
    // The reader is dereferenced only after IsTaskPackageRecord has confirmed that there is one
    // and that record is not null.
    return IsTaskPackageRecord(record) ? TaskPackageReader()->GetRecordState(*record) : 0;
}

TXarOvelOPACRecord::TXarOvelOPACRecord(std::string recordSyntax, TBERValue elementList)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList))
{
    // Has to run after the base constructor, which provides the root that the readers are given.
    MakeReaders();
}

TXarOvelOPACRecord::TXarOvelOPACRecord(std::string recordSyntax) : TXarGenericRecord(std::move(recordSyntax))
{
    MakeReaders();
}

TXarOvelOPACRecord::TXarOvelOPACRecord(std::string recordSyntax, TBERValue elementList,
                                       std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    MakeReaders();
}

TXarOvelOPACRecord::~TXarOvelOPACRecord()
{
    // Sets the release order by hand; left alone, members would go in reverse order of
    // declaration, with bibliographic_ last. The base class is destroyed after this body.
    bibliographic_.reset();
    holdingsReader_.reset();
    itemReader_.reset();
    acqReader_.reset();
    miscReader_.reset();
    circularReader_.reset();
    shipmentReader_.reset();
}

void TXarOvelOPACRecord::MakeReaders()
{
    // All six readers get this one pointer and are not made again later, so a merge has to change
    // the tree in place and must not replace the root.
    TXarTaggedElement* root = GetRoot();
    holdingsReader_ = std::make_unique<TGRS1OPACHoldingsReader>(root);
    itemReader_ = std::make_unique<TGRS1OPACItemReader>(root);
    acqReader_ = std::make_unique<TGRS1OPACAcqReader>(root);
    miscReader_ = std::make_unique<TGRS1OPACMiscReader>(root);
    circularReader_ = std::make_unique<TGRS1OPACCircularReader>(root);
    shipmentReader_ = std::make_unique<TGRS1OPACShipmentReader>(root);
}

TXarRecord* TXarOvelOPACRecord::GetBibliographicRecord()
{
    // Only a record that was found is kept. While there is none, each call looks again, so a
    // bibliographic record merged in later is picked up.
    if (!bibliographic_) {
        TXarTaggedElement* element = GetRoot()->FindElementByOccurrence({{4, 81, 1}});
        bibliographic_ = RecordOfElement(element);
        if (bibliographic_) bibliographic_->SetOwner(this);
    }
    return bibliographic_.get();
}

TMARCRec* TXarOvelOPACRecord::GetMARCRecord()
{
    // A task-package record answers the MARC record its Update returned.
    TXarRecord* record = GetBibliographicRecord();
    return record ? record->GetMARCRecord() : nullptr;
}

int TXarOvelOPACRecord::GetRecordState()
{
    return TaskPackageRecordState(GetBibliographicRecord());
}

// ---------------------------------------------------------------------------
// Missing parts

std::string TXarOvelOPACRecord::MissingItemsName(int n)
{
    TGRS1OPACItemReader& reader = *itemReader_;
    // The probe uses the reader's GetItem, not the record's own, which would call back here and
    // start a fetch.
    return MissingRun("I", n, reader.GetCount(), [&](int i) { return reader.GetItem(i) == nullptr; });
}

std::string TXarOvelOPACRecord::MissingHoldingsName(int h)
{
    TGRS1OPACHoldingsReader& reader = *holdingsReader_;
    return MissingRun("H", h, reader.GetCount(), [&](int i) { return reader.GetHoldings(i) == nullptr; });
}

std::string TXarOvelOPACRecord::MissingHoldingsItemsName(int h, int n)
{
    TGRS1OPACItemReader& reader = holdingsReader_->GetItemReader(h);
    // The holding's number becomes part of the prefix: holding 1 with items 1 and 2 of 5, asked
    // from 3, gives "H1 HI3-5".
    return MissingRun("H" + std::to_string(h) + " HI", n, reader.GetCount(),
                      [&](int i) { return reader.GetItem(i) == nullptr; });
}

void TXarOvelOPACRecord::FetchMissing(const std::string& elementSetName)
{
    // An empty name means nothing is missing. fetching_ stops a request made while Refresh is
    // still running from starting another one.
    if (elementSetName.empty() || fetching_) return;
    // The owner may be absent or may not be a search. The cast then gives nullptr and the part
    // simply stays missing.
    auto* search = dynamic_cast<IRecordRefresher*>(GetOwner());
    if (!search || search->InErrorState()) return;
    fetching_ = true;
    try {
        search->Refresh(GetResultSetPosition(), elementSetName);
    } catch (...) {
        // Without this reset, one failed refresh would leave the flag set and silently turn off
        // all later fetches for this record.
        fetching_ = false;
        throw;
    }
    fetching_ = false;
}

TXarOvelItemRecord* TXarOvelOPACRecord::GetItem(int n)
{
    // Working out the name throws for a number out of range, so a bad n fails before any request
    // is sent.
    FetchMissing(MissingItemsName(n));
    return itemReader_->GetItem(n);
}

TXarRecord* TXarOvelOPACRecord::GetHoldingsRecord(int h)
{
    FetchMissing(MissingHoldingsName(h));
    TXarRecord* holdings = holdingsReader_->GetHoldings(h);
    // For a task package, the MARC record of its Update's first record (nullptr when none).
    if (IsTaskPackageRecord(holdings)) return holdings->GetMARCRecord();
    // A holding that is still missing also ends up here as nullptr, because a null record does not
    // count as a task package.
    return holdings;
}

TXarOvelItemRecord* TXarOvelOPACRecord::GetHoldingsItem(int h, int n)
{
    // The item reader is looked up again after the fetch; no reference from before the merge is
    // used.
    FetchMissing(MissingHoldingsItemsName(h, n));
    return holdingsReader_->GetItemReader(h).GetItem(n);
}

// ---------------------------------------------------------------------------
// Groups

std::shared_ptr<IItemRecordIterator> TXarOvelOPACRecord::GetItemIterator()
{
    return std::make_shared<TItemRecordIterator>(this, itemReader_.get(), 0);
}

std::shared_ptr<IHoldingsRecordIterator> TXarOvelOPACRecord::GetHoldingsIterator()
{
    return std::make_shared<THoldingsRecordIterator>(this);
}

int TXarOvelOPACRecord::GetHoldingsCount()
{
    return holdingsReader_->GetCount();
}

int TXarOvelOPACRecord::GetItemCount()
{
    return itemReader_->GetCount();
}

int TXarOvelOPACRecord::GetHoldingsItemCount(int h)
{
    return holdingsReader_->GetItemReader(h).GetCount();
}

int TXarOvelOPACRecord::GetAcqStatusCount()
{
    return acqReader_->GetCount();
}

int TXarOvelOPACRecord::GetCircularCount()
{
    return circularReader_->GetCount();
}

int TXarOvelOPACRecord::GetShipmentCount()
{
    return shipmentReader_->GetCount();
}

TXarAcqzBibStatusRecord* TXarOvelOPACRecord::GetAcqStatus(int i)
{
    return acqReader_->GetStatus(i);
}

std::shared_ptr<IQelCircular> TXarOvelOPACRecord::GetCircular(int i)
{
    return circularReader_->GetCircular(i);
}

std::shared_ptr<IQelShipment> TXarOvelOPACRecord::GetShipment(int i)
{
    return shipmentReader_->GetShipment(i);
}

TXarOvelItemRecord* TXarOvelOPACRecord::FindItemWithStatus()
{
    // Each step may fetch the run of items it meets missing. The walk stops at the first match, so
    // gaps after it cause no request.
    auto iterator = GetItemIterator();
    for (iterator->First(); !iterator->IsDone(); iterator->Next()) {
        TXarOvelItemRecord* item = iterator->CurrentItem();
        if (item && item->HasStatus5710()) return item;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Flags and values

bool TXarOvelOPACRecord::Flag(int32_t tag)
{
    // An absent element reads as false, while content that is not a boolean throws EConvertError.
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(4, tag, -1, false, GetRoot());
    return element && element->GetContent().AsBoolean();
}

bool TXarOvelOPACRecord::HasLinkedRecords()
{
    // Presence alone decides; the element's content is not read.
    return TGRS1TagAdapter::FindElement(4, 89, -1, false, GetRoot()) != nullptr;
}

bool TXarOvelOPACRecord::IsMasked()
{
    return Flag(59);
}

bool TXarOvelOPACRecord::HasArchive()
{
    return Flag(60);
}

bool TXarOvelOPACRecord::GetFlag61()
{
    return Flag(61);
}

bool TXarOvelOPACRecord::GetItemFlag138()
{
    return Flag(138);
}

bool TXarOvelOPACRecord::GetItemFlag139()
{
    return Flag(139);
}

void TXarOvelOPACRecord::SetMasked(bool value)
{
    if (TXarTaggedElement* element = TGRS1TagAdapter::FindElement(4, 59, -1, false, GetRoot()))
        element->SetContent(ElementValue(value));
}

std::string TXarOvelOPACRecord::GetXMLText()
{
    return TGRS1TagAdapter::GetString("", 4, 211, -1, false, GetRoot());
}

int32_t TXarOvelOPACRecord::GetTotalRequestCount()
{
    return miscReader_->GetTotalRequestCount();
}

int32_t TXarOvelOPACRecord::GetUnsatisfiedRequestCount()
{
    return miscReader_->GetUnsatisfiedRequestCount();
}

int32_t TXarOvelOPACRecord::GetRequestValue()
{
    return miscReader_->GetRequestValue();
}

void RegisterOPACRecordClass()
{
    // The initialiser of a local static runs once, even with concurrent callers, so repeated calls
    // register nothing more.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TXarOvelOPACRecord>(SchemaOid(1));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
