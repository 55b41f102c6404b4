#pragma once
// The customer's shipment boxes: a box (GRS-1 schema .24.64, database
// "DEFAULT-QEL_SHIPPING") with its items (4,9) under the box element (4,28),
// and the titles waiting to be boxed (schema .24.66, database
// "DEFAULT-QEL_INSERT_BOX_TITLE"), each with its copies (4,10).
//
// Every element has tag type 4 and is read at any occurrence: integers give
// 0 when absent (the box's participant -1), texts empty, and only an amount
// content gives an amount. A write replaces every element of its tag by
// one, an empty text too; writing no amount removes the tag.
//
// A view of an item or copy frees its element when it goes, so deleting a
// view through its iterator takes the item out of the tree.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/tag_iterator.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

inline constexpr int kQelBoxSchema = 64;
inline constexpr int kInsertBoxTitleSchema = 66;
inline constexpr const char* kQelShippingDatabase = "DEFAULT-QEL_SHIPPING";
inline constexpr const char* kInsertBoxTitleDatabase = "DEFAULT-QEL_INSERT_BOX_TITLE";

// One element of a record that a view stands for; freed with the view.
class TQelElementView : public TObject {
public:
    // EXarInvalidData "<name>: Constructor was given NIL tag pointer".
    TQelElementView(TXarTaggedElement* element, const std::string& name);
    ~TQelElementView() override;
    TQelElementView(const TQelElementView&) = delete;
    TQelElementView& operator=(const TQelElementView&) = delete;

    TXarTaggedElement* GetElement() const { return element_; }

private:
    TXarTaggedElement* element_;
};

class TQelBoxItemRecord : public TQelElementView {
public:
    explicit TQelBoxItemRecord(TXarTaggedElement* element);

    int32_t GetItemId() const;
    void SetItemId(int32_t value);
    std::string GetBarcode() const;
    void SetBarcode(const std::string& value);
    std::string GetTitle() const;
    void SetTitle(const std::string& value);
    std::string GetIssueVolume() const;
    void SetIssueVolume(const std::string& value);
    std::string GetLCCN() const;
    void SetLCCN(const std::string& value);
    std::string GetCountry() const;
    void SetCountry(const std::string& value);
    std::string GetPublisher() const;
    void SetPublisher(const std::string& value);
    // Owned by the view; nullptr when the item has no amount.
    TCurrencyUnit* GetPrice();
    // nullptr removes the price.
    void SetPrice(const TCurrencyUnit* unit);
    std::string GetLanguage() const;
    void SetLanguage(const std::string& value);
    std::string GetMaterialCode() const;
    void SetMaterialCode(const std::string& value);
    TCurrencyUnit* GetSecondAmount();
    void SetSecondAmount(const TCurrencyUnit* unit);
    int32_t GetTitleKey() const;
    void SetTitleKey(int32_t value);
    std::string GetDatePublished() const;
    void SetDatePublished(const std::string& value);

private:
    std::unique_ptr<TCurrencyUnit> price_;
    std::unique_ptr<TCurrencyUnit> secondAmount_;
    bool priceRead_ = false;
    bool secondAmountRead_ = false;
};

class IQelBoxItemIterator : public virtual IInterface {
public:
    // A done iterator fails its assertion.
    virtual TQelBoxItemRecord& CurrentItem() = 0;
};

class TQelBoxItemIterator : public TTagIterator<TQelBoxItemRecord>, public IQelBoxItemIterator {
public:
    using TTagIterator::TTagIterator;
    TQelBoxItemRecord& CurrentItem() override { return Item("QelBoxRecord"); }
};

class TQelBoxRecord : public TXarGenericRecord {
public:
    // CreateNew: the schema identifier (1,1), then an empty box (4,28).
    TQelBoxRecord();
    // CreateWithRoot: the box is the root's (4,28), else its (4,26).
    TQelBoxRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    // CreateOverElement: a box of another record (a shipment's), whose box
    // element it frees when it goes. EXarInvalidData for nullptr.
    explicit TQelBoxRecord(TXarTaggedElement* boxElement);
    ~TQelBoxRecord() override;

    // nullptr for a server record without a box element.
    TXarTaggedElement* GetBoxElement() const { return box_; }

    int32_t GetRecordId() const;
    void SetRecordId(int32_t value);
    std::string GetBoxId() const;
    void SetBoxId(const std::string& value);
    int32_t GetParticipantId() const;
    void SetParticipantId(int32_t value);
    int32_t GetAddressId() const;
    void SetAddressId(int32_t value);
    std::string GetAddressText() const;
    void SetAddressText(const std::string& value);
    int32_t GetBoxTypeId() const;
    void SetBoxTypeId(int32_t value);
    int32_t GetReceiptStatus() const;
    void SetReceiptStatus(int32_t value);
    int32_t GetPieceCount() const;
    void SetPieceCount(int32_t value);
    std::string GetShipmentId() const;
    void SetShipmentId(const std::string& value);

    // A fresh iterator at the first item; every iterator shares one list.
    std::unique_ptr<TQelBoxItemIterator> GetItems();
    // Writes this box into target (the date published of the items stays out).
    void CopyTo(TQelBoxRecord& target);

private:
    TXarTaggedElement* box_ = nullptr;
    bool ownsBoxElement_ = false;
    std::unique_ptr<TQelBoxItemIterator::TList> items_;
};

class TInsertBoxCopyRecord : public TQelElementView {
public:
    explicit TInsertBoxCopyRecord(TXarTaggedElement* element);
    int32_t GetItemId() const;
    std::string GetBarcode() const;
};

class IQelBoxCopyIterator : public virtual IInterface {
public:
    virtual TInsertBoxCopyRecord& CurrentItem() = 0;
};

class TQelBoxCopyIterator : public TTagIterator<TInsertBoxCopyRecord>, public IQelBoxCopyIterator {
public:
    using TTagIterator::TTagIterator;
    TInsertBoxCopyRecord& CurrentItem() override { return Item("QelInsertBoxTitleRecord"); }
};

// A title waiting to be boxed, read only. Its amounts are never none: a
// missing one is 0 in the default currency.
class TInsertBoxTitleRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    ~TInsertBoxTitleRecord() override;

    std::string GetTitle() const;
    std::string GetIssueVolume() const;
    std::string GetLCCN() const;
    std::string GetCountry() const;
    std::string GetPublisher() const;
    const TCurrencyUnit& GetPrice();
    std::string GetLanguage() const;
    std::string GetMaterialCode() const;
    const TCurrencyUnit& GetSecondAmount();
    int32_t GetPurchaseOrder() const;
    int32_t GetParticipantId() const;
    int32_t GetTitleKey() const;
    std::string GetDatePublished() const;

    std::unique_ptr<TQelBoxCopyIterator> GetCopies();

private:
    std::unique_ptr<TQelBoxCopyIterator::TList> copies_;
    std::unique_ptr<TCurrencyUnit> price_;
    std::unique_ptr<TCurrencyUnit> secondAmount_;
};

// A new (4,tag) child of parent at list position index: before the tag's
// child of ordinal index + 1, appended when there is none.
TXarTaggedElement* InsertQelChild(TXarTaggedElement* parent, int32_t tag, int index);

// One view per (4,tag) child of parent, in child order.
template <class TView>
void FillQelViews(std::vector<std::unique_ptr<TView>>& list, TXarTaggedElement* parent, int32_t tag)
{
    const int count = TGRS1TagAdapter::CountElements(4, tag, parent);
    for (int n = 1; n <= count; ++n)
        if (TXarTaggedElement* element = TGRS1TagAdapter::FindElement(4, tag, n, false, parent))
            list.push_back(std::make_unique<TView>(element));
}

// Puts a title's copies into a box: the title's participant and the box type
// into the box, then per copy the piece count up by one and a new item at
// the end with the title's values and the copy's item id and barcode.
void AddTitleCopiesToBox(TQelBoxRecord& box, TInsertBoxTitleRecord& title, int32_t boxTypeId);

}  // namespace halvex
