/*
 * Reads and edits a box with its items, and fills a box from the copies of a title. Scalar values
 * go through the GRS-1 tree on each call, while amounts and child lists are kept in the record
 * after the first read. Item and copy views own the elements they show: destroying a view also
 * frees its element, so views have to go before the tree or box around them. Iterators share the
 * record's list and add new items by first inserting an element into the tree and then wrapping it
 * in a view. They must not outlive the record they came from.
 */
#include "client/protocol/records/customer/qel_box_records.h"

#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

constexpr int32_t kBoxTagType = 4;
constexpr int32_t kBoxTag = 28;
constexpr int32_t kBoxOtherTag = 26;
constexpr int32_t kBoxItemTag = 9;
constexpr int32_t kTitleCopyTag = 10;

int32_t BoxInteger(const TXarTaggedElement* parent, int32_t tag, int32_t absent)
{
    return TGRS1TagAdapter::GetInteger(absent, kBoxTagType, tag, -1, false, parent);
}

std::string BoxText(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::GetString("", kBoxTagType, tag, -1, false, parent);
}

void WriteBoxValue(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
{
    TGRS1TagAdapter::SetValue(value, kBoxTagType, tag, -1, false, parent);
}

std::unique_ptr<TCurrencyUnit> BoxAmount(const TXarTaggedElement* parent, int32_t tag)
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kBoxTagType, tag, -1, false, parent);
    // A missing element and one holding some other kind of content both count as no amount. The
    // caller owns the unit returned.
    if (!element || element->GetContentKind() != ckIntUnit) return nullptr;
    return element->GetCurrencyUnit();
}

void WriteBoxAmount(TXarTaggedElement* parent, int32_t tag, const TCurrencyUnit* unit)
{
    // Old amounts are removed even when unit is null, which makes a null unit the way to delete an
    // amount. Freeing takes the element out of the parent, otherwise this loop would find the same
    // one forever.
    while (TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kBoxTagType, tag, -1, false, parent))
        TXarTaggedElement::Free(element);
    if (!unit) return;
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kBoxTagType);
    element->SetTagValue(ElementValue(tag));
    element->SetIntUnitContent(unit->GetIntUnitRecord());
    // The parent takes ownership here; until then the unique_ptr frees the half-built element if a
    // step throws.
    parent->AddElement(std::move(element));
}

// A kept amount: read once, 0 in the default currency when none.
const TCurrencyUnit& TitleAmount(std::unique_ptr<TCurrencyUnit>& kept, const TXarTaggedElement* root, int32_t tag)
{
    // Once filled, the kept amount is not read from the tree again. Replacing null with a zero
    // amount lets the callers return a reference, but it also means they cannot tell a missing
    // amount from a real zero.
    if (!kept) {
        kept = BoxAmount(root, tag);
        if (!kept) {
            kept = std::make_unique<TCurrencyUnit>();
            kept->SetValue(TDecimalAmount{});
        }
    }
    return *kept;
}

}  // namespace

// Puts a new, empty element with the given tag into the parent and returns a bare pointer to it
// for a view to wrap. The tree holds the element, while the view's destructor is what frees it
// early. The position passed on is one above the index received, so index 0 becomes 1.
TXarTaggedElement* InsertQelChild(TXarTaggedElement* parent, int32_t tag, int index)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kBoxTagType);
    element->SetTagValue(ElementValue(tag));
    return parent->InsertElement(std::move(element), index + 1);
}

TQelElementView::TQelElementView(TXarTaggedElement* element, const std::string& name) : element_(element)
{
    // The name serves only the message, for example "BoxItemListTag: Constructor was given NIL tag
    // pointer". As the throw leaves the constructor, the destructor does not run and Free is not
    // reached with a null pointer.
    if (!element_) throw EXarInvalidData(name + ": Constructor was given NIL tag pointer");
}

// Dropping a view deletes its data from the record, so a view must not be destroyed just to
// release memory while the record is still in use. It also must not outlive the tree, or this
// would free an element already gone.
TQelElementView::~TQelElementView() { TXarTaggedElement::Free(element_); }

// ---------------------------------------------------------------------------

TQelBoxItemRecord::TQelBoxItemRecord(TXarTaggedElement* element) : TQelElementView(element, "BoxItemListTag") {}

// The tag numbers below are local to an item element. The box uses its own set on its own element,
// and neither may be renumbered without breaking what is read from existing records.
int32_t TQelBoxItemRecord::GetItemId() const { return BoxInteger(GetElement(), 10, 0); }
void TQelBoxItemRecord::SetItemId(int32_t value) { WriteBoxValue(GetElement(), 10, ElementValue(value)); }
std::string TQelBoxItemRecord::GetBarcode() const { return BoxText(GetElement(), 11); }
void TQelBoxItemRecord::SetBarcode(const std::string& value) { WriteBoxValue(GetElement(), 11, ElementValue(value)); }
std::string TQelBoxItemRecord::GetTitle() const { return BoxText(GetElement(), 12); }
void TQelBoxItemRecord::SetTitle(const std::string& value) { WriteBoxValue(GetElement(), 12, ElementValue(value)); }
std::string TQelBoxItemRecord::GetIssueVolume() const { return BoxText(GetElement(), 13); }
void TQelBoxItemRecord::SetIssueVolume(const std::string& value)
{
    WriteBoxValue(GetElement(), 13, ElementValue(value));
}
std::string TQelBoxItemRecord::GetLCCN() const { return BoxText(GetElement(), 14); }
void TQelBoxItemRecord::SetLCCN(const std::string& value) { WriteBoxValue(GetElement(), 14, ElementValue(value)); }
std::string TQelBoxItemRecord::GetCountry() const { return BoxText(GetElement(), 15); }
void TQelBoxItemRecord::SetCountry(const std::string& value) { WriteBoxValue(GetElement(), 15, ElementValue(value)); }
std::string TQelBoxItemRecord::GetPublisher() const { return BoxText(GetElement(), 16); }
void TQelBoxItemRecord::SetPublisher(const std::string& value)
{
    WriteBoxValue(GetElement(), 16, ElementValue(value));
}

TCurrencyUnit* TQelBoxItemRecord::GetPrice()
{
    // A separate flag is needed because null is a valid result: without it, an item with no price
    // would search the tree on each call. The item keeps ownership of the returned unit, which
    // stays valid until the first GetPrice after a SetPrice, or until the item is destroyed.
    if (!priceRead_) {
        price_ = BoxAmount(GetElement(), 17);
        priceRead_ = true;
    }
    return price_.get();
}

void TQelBoxItemRecord::SetPrice(const TCurrencyUnit* unit)
{
    // Passing the item's own GetPrice() result works, since price_ is left alone during the write
    // and only the flag is cleared afterwards. Null removes the price, and the next GetPrice then
    // returns null.
    WriteBoxAmount(GetElement(), 17, unit);
    priceRead_ = false;  // the next read sees the new element
}

std::string TQelBoxItemRecord::GetLanguage() const { return BoxText(GetElement(), 18); }
void TQelBoxItemRecord::SetLanguage(const std::string& value) { WriteBoxValue(GetElement(), 18, ElementValue(value)); }
std::string TQelBoxItemRecord::GetMaterialCode() const { return BoxText(GetElement(), 19); }
void TQelBoxItemRecord::SetMaterialCode(const std::string& value)
{
    WriteBoxValue(GetElement(), 19, ElementValue(value));
}

TCurrencyUnit* TQelBoxItemRecord::GetSecondAmount()
{
    // Kept in the same way as the price but with its own flag, so that changing one amount does
    // not make the other be read again.
    if (!secondAmountRead_) {
        secondAmount_ = BoxAmount(GetElement(), 30);
        secondAmountRead_ = true;
    }
    return secondAmount_.get();
}

void TQelBoxItemRecord::SetSecondAmount(const TCurrencyUnit* unit)
{
    WriteBoxAmount(GetElement(), 30, unit);
    // Without this reset, GetSecondAmount would go on returning the amount read before the write.
    secondAmountRead_ = false;
}

int32_t TQelBoxItemRecord::GetTitleKey() const { return BoxInteger(GetElement(), 31, 0); }
void TQelBoxItemRecord::SetTitleKey(int32_t value) { WriteBoxValue(GetElement(), 31, ElementValue(value)); }
std::string TQelBoxItemRecord::GetDatePublished() const { return BoxText(GetElement(), 32); }
void TQelBoxItemRecord::SetDatePublished(const std::string& value)
{
    WriteBoxValue(GetElement(), 32, ElementValue(value));
}

// ---------------------------------------------------------------------------

TQelBoxRecord::TQelBoxRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    // The schema identifier goes under tag type 1, apart from the type 4 tags that carry the box
    // data.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kQelBoxSchema)), 1, 1, -1, false, GetRoot());
    auto box = std::make_unique<TXarTaggedElement>();
    box->SetTagType(kBoxTagType);
    box->SetTagValue(ElementValue(kBoxTag));
    // The root owns the box element; box_ is just a pointer into that tree, kept so that the
    // accessors need not search for it.
    box_ = GetRoot()->AddElement(std::move(box));
}

TQelBoxRecord::TQelBoxRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // Tag 28 wins when both are present, and 26 is tried only if 28 is missing. With neither, box_
    // stays null and construction still succeeds, so the lack of a box first shows when a member
    // uses it; GetItems asserts on it.
    box_ = TGRS1TagAdapter::FindElement(kBoxTagType, kBoxTag, -1, false, GetRoot());
    if (!box_) box_ = TGRS1TagAdapter::FindElement(kBoxTagType, kBoxOtherTag, -1, false, GetRoot());
}

// Wraps a box element that came from elsewhere and takes over its release: the destructor frees
// it, so the caller must not free it as well.
TQelBoxRecord::TQelBoxRecord(TXarTaggedElement* boxElement) : box_(boxElement), ownsBoxElement_(true)
{
    if (!box_) throw EXarInvalidData("BoxRecordTag: Constructor was given NIL tag pointer");
}

TQelBoxRecord::~TQelBoxRecord()
{
    // The item views free elements that lie inside the box. Freeing the box first would leave them
    // with pointers to destroyed elements.
    items_.reset();
    if (ownsBoxElement_) TXarTaggedElement::Free(box_);
}

int32_t TQelBoxRecord::GetRecordId() const { return BoxInteger(box_, 1, 0); }
void TQelBoxRecord::SetRecordId(int32_t value) { WriteBoxValue(box_, 1, ElementValue(value)); }
std::string TQelBoxRecord::GetBoxId() const { return BoxText(box_, 2); }
void TQelBoxRecord::SetBoxId(const std::string& value) { WriteBoxValue(box_, 2, ElementValue(value)); }
// Absent is -1 here, while the other numbers of the box give 0, so a stored participant 0 can be
// told from none.
int32_t TQelBoxRecord::GetParticipantId() const { return BoxInteger(box_, 3, -1); }
void TQelBoxRecord::SetParticipantId(int32_t value) { WriteBoxValue(box_, 3, ElementValue(value)); }
int32_t TQelBoxRecord::GetAddressId() const { return BoxInteger(box_, 4, 0); }
void TQelBoxRecord::SetAddressId(int32_t value) { WriteBoxValue(box_, 4, ElementValue(value)); }
std::string TQelBoxRecord::GetAddressText() const { return BoxText(box_, 5); }
void TQelBoxRecord::SetAddressText(const std::string& value) { WriteBoxValue(box_, 5, ElementValue(value)); }
int32_t TQelBoxRecord::GetBoxTypeId() const { return BoxInteger(box_, 6, 0); }
void TQelBoxRecord::SetBoxTypeId(int32_t value) { WriteBoxValue(box_, 6, ElementValue(value)); }
int32_t TQelBoxRecord::GetReceiptStatus() const { return BoxInteger(box_, 7, 0); }
void TQelBoxRecord::SetReceiptStatus(int32_t value) { WriteBoxValue(box_, 7, ElementValue(value)); }
int32_t TQelBoxRecord::GetPieceCount() const { return BoxInteger(box_, 8, 0); }
void TQelBoxRecord::SetPieceCount(int32_t value) { WriteBoxValue(box_, 8, ElementValue(value)); }
std::string TQelBoxRecord::GetShipmentId() const { return BoxText(box_, 21); }
void TQelBoxRecord::SetShipmentId(const std::string& value) { WriteBoxValue(box_, 21, ElementValue(value)); }

std::unique_ptr<TQelBoxItemIterator> TQelBoxRecord::GetItems()
{
    HX_ASSERT(box_ != nullptr, "TQelBoxRecord: no box element");
    // Iterators from repeated calls work on this one list, so an item appended through one is in
    // the list the others walk too. Building a second list would give two views owning the same
    // element, and both would free it.
    if (!items_) {
        items_ = std::make_unique<TQelBoxItemIterator::TList>();
        FillQelViews(*items_, box_, kBoxItemTag);
    }
    // The factory captures the element pointer and not the record, but the element still goes away
    // with the record or its tree.
    TXarTaggedElement* box = box_;
    return std::make_unique<TQelBoxItemIterator>(items_.get(), [box](int index) {
        return std::make_unique<TQelBoxItemRecord>(InsertQelChild(box, kBoxItemTag, index));
    });
}

// Overwrites the target's box values and appends a new item for each item of this box. Use a
// target without items: one that already has 2 and receives 3 ends with 5, while its piece count
// is the number copied from this box. Source and target must be different records, as the loop
// would otherwise keep extending the list it is walking.
void TQelBoxRecord::CopyTo(TQelBoxRecord& target)
{
    target.SetRecordId(GetRecordId());
    target.SetBoxId(GetBoxId());
    target.SetParticipantId(GetParticipantId());
    target.SetAddressId(GetAddressId());
    target.SetReceiptStatus(GetReceiptStatus());
    target.SetBoxTypeId(GetBoxTypeId());
    target.SetAddressText(GetAddressText());
    target.SetPieceCount(GetPieceCount());
    target.SetShipmentId(GetShipmentId());
    std::unique_ptr<TQelBoxItemIterator> to = target.GetItems();
    for (std::unique_ptr<TQelBoxItemIterator> from = GetItems(); !from->IsDone(); from->Next()) {
        TQelBoxItemRecord& source = from->CurrentItem();
        // Append creates the target's element and view and moves to it, so CurrentItem on the next
        // line is the new, empty item.
        to->Append();
        TQelBoxItemRecord& item = to->CurrentItem();
        item.SetTitleKey(source.GetTitleKey());
        item.SetItemId(source.GetItemId());
        item.SetBarcode(source.GetBarcode());
        item.SetTitle(source.GetTitle());
        item.SetIssueVolume(source.GetIssueVolume());
        item.SetLCCN(source.GetLCCN());
        item.SetCountry(source.GetCountry());
        item.SetPublisher(source.GetPublisher());
        // An item without a price hands over null, which leaves the copy without a price element
        // too and does not turn it into a zero.
        item.SetPrice(source.GetPrice());
        item.SetLanguage(source.GetLanguage());
        item.SetMaterialCode(source.GetMaterialCode());
        item.SetSecondAmount(source.GetSecondAmount());
    }
}

// ---------------------------------------------------------------------------

TInsertBoxCopyRecord::TInsertBoxCopyRecord(TXarTaggedElement* element) : TQelElementView(element, "BoxCopyTag") {}
// The item id and barcode are tags 9 and 12 here but 10 and 11 in a box item, so values have to
// move through the accessors and not by copying elements.
int32_t TInsertBoxCopyRecord::GetItemId() const { return BoxInteger(GetElement(), 9, 0); }
std::string TInsertBoxCopyRecord::GetBarcode() const { return BoxText(GetElement(), 12); }

// The copy views free elements under the root, so they have to go while the base class still holds
// the tree.
TInsertBoxTitleRecord::~TInsertBoxTitleRecord() { copies_.reset(); }

std::string TInsertBoxTitleRecord::GetTitle() const { return BoxText(GetRoot(), 1); }
std::string TInsertBoxTitleRecord::GetIssueVolume() const { return BoxText(GetRoot(), 2); }
std::string TInsertBoxTitleRecord::GetLCCN() const { return BoxText(GetRoot(), 3); }
std::string TInsertBoxTitleRecord::GetCountry() const { return BoxText(GetRoot(), 4); }
std::string TInsertBoxTitleRecord::GetPublisher() const { return BoxText(GetRoot(), 5); }
// Not const because the first call fills price_. The reference points to that kept unit and is
// good for as long as the record lives.
const TCurrencyUnit& TInsertBoxTitleRecord::GetPrice() { return TitleAmount(price_, GetRoot(), 6); }
std::string TInsertBoxTitleRecord::GetLanguage() const { return BoxText(GetRoot(), 7); }
std::string TInsertBoxTitleRecord::GetMaterialCode() const { return BoxText(GetRoot(), 8); }
const TCurrencyUnit& TInsertBoxTitleRecord::GetSecondAmount() { return TitleAmount(secondAmount_, GetRoot(), 13); }
int32_t TInsertBoxTitleRecord::GetPurchaseOrder() const { return BoxInteger(GetRoot(), 14, 0); }
// Absent gives 0, unlike the box, where it gives -1. AddTitleCopiesToBox writes this value as it
// is, so a title without a participant leaves the box with a stored 0.
int32_t TInsertBoxTitleRecord::GetParticipantId() const { return BoxInteger(GetRoot(), 16, 0); }
int32_t TInsertBoxTitleRecord::GetTitleKey() const { return BoxInteger(GetRoot(), 17, 0); }
std::string TInsertBoxTitleRecord::GetDatePublished() const { return BoxText(GetRoot(), 18); }

std::unique_ptr<TQelBoxCopyIterator> TInsertBoxTitleRecord::GetCopies()
{
    // Kept for the same reason as the box's items: each copy element may have only one owning
    // view.
    if (!copies_) {
        copies_ = std::make_unique<TQelBoxCopyIterator::TList>();
        FillQelViews(*copies_, GetRoot(), kTitleCopyTag);
    }
    TXarTaggedElement* root = GetRoot();
    return std::make_unique<TQelBoxCopyIterator>(copies_.get(), [root](int index) {
        return std::make_unique<TInsertBoxCopyRecord>(InsertQelChild(root, kTitleCopyTag, index));
    });
}

// Adds one box item per copy of the title, repeating the title's values in each. It can be called
// for several titles in turn: items and piece count build up, while participant and box type are
// those of the last call. A title with no copies still sets these two but adds no item.
void AddTitleCopiesToBox(TQelBoxRecord& box, TInsertBoxTitleRecord& title, int32_t boxTypeId)
{
    box.SetParticipantId(title.GetParticipantId());
    box.SetBoxTypeId(boxTypeId);
    std::unique_ptr<TQelBoxItemIterator> items = box.GetItems();
    for (std::unique_ptr<TQelBoxCopyIterator> copies = title.GetCopies(); !copies->IsDone(); copies->Next()) {
        TInsertBoxCopyRecord& copy = copies->CurrentItem();
        // Counts on from the stored number, and an absent count reads as 0. A box at 4 given a
        // title with 3 copies ends at 7.
        box.SetPieceCount(box.GetPieceCount() + 1);
        items->Append();
        TQelBoxItemRecord& item = items->CurrentItem();
        item.SetTitleKey(title.GetTitleKey());
        item.SetItemId(copy.GetItemId());
        item.SetBarcode(copy.GetBarcode());
        item.SetTitle(title.GetTitle());
        item.SetIssueVolume(title.GetIssueVolume());
        item.SetLCCN(title.GetLCCN());
        item.SetCountry(title.GetCountry());
        item.SetPublisher(title.GetPublisher());
        // The address is never null, so a price element is always written: a title without a price
        // gives items with an explicit 0 in the default currency.
        item.SetPrice(&title.GetPrice());
        item.SetLanguage(title.GetLanguage());
        item.SetMaterialCode(title.GetMaterialCode());
        item.SetSecondAmount(&title.GetSecondAmount());
        item.SetDatePublished(title.GetDatePublished());
    }
}

}  // namespace halvex
