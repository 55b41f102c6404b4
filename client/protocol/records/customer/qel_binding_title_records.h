#pragma once
// What feeds a binding list, read only: a title that may be bound (schema
// .24.62, "DEFAULT-QEL_INSERT_BINDING_TITLE") with one copy group (4,8) per
// location holding it, and one copy or issue of a listed title that may be
// bound (schema .24.68, "DEFAULT-QEL_BINDING_TITLE_ELIGIBLE_COPY").
//
// Values are the first tag-type-4 child of their tag at any occurrence;
// absent ones give 0 or empty, the order part -1 and "selected" true. For a
// serial copy group the n-th issue id and the n-th holdings id are one piece.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/tag_iterator.h"
#include "client/protocol/xar_record.h"
#include "utilities/object.h"

namespace halvex {

inline constexpr int kInsertBindingTitleSchema = 62;
inline constexpr int kBindingTitleEligibleCopySchema = 68;
inline constexpr const char* kInsertBindingTitleDatabase = "DEFAULT-QEL_INSERT_BINDING_TITLE";
inline constexpr const char* kBindingTitleEligibleCopyDatabase = "DEFAULT-QEL_BINDING_TITLE_ELIGIBLE_COPY";

// A record id's text as a number; -1 when it is no number.
int32_t BindingRecordIdNumber(const std::string& text);

// One repeated integer element (an issue id, a holdings id); the record's
// tree keeps the element.
class TQelInsertBindingValue : public TObject {
public:
    explicit TQelInsertBindingValue(TXarTaggedElement* element) : element_(element) {}
    TXarTaggedElement* GetElement() const { return element_; }

private:
    TXarTaggedElement* element_;
};

// Over issue or holdings ids: the current content (0 when it is no number),
// replacing it, and moving forward to a value. Past the end is a
// programming error.
class TQelInsertBindingValueIterator : public TTagIterator<TQelInsertBindingValue> {
public:
    using TTagIterator::TTagIterator;
    int32_t GetValue();
    void SetValue(int32_t value);
    // From the position on; true with the position on it, false done.
    bool Find(int32_t value);
};
class TQelInsertBindingCopyIssueIterator : public TQelInsertBindingValueIterator {
public:
    using TQelInsertBindingValueIterator::TQelInsertBindingValueIterator;
};
class TQelInsertBindingCopyHoldingsIterator : public TQelInsertBindingValueIterator {
public:
    using TQelInsertBindingValueIterator::TQelInsertBindingValueIterator;
};

// One copy group: the part of the title held at one location.
class TQelInsertBindingCopyRecord : public TObject {
public:
    explicit TQelInsertBindingCopyRecord(TXarTaggedElement* element) : element_(element) {}

    int32_t GetLocationId() const;
    // Copies to bind (monographs) or issues to bind (serials).
    int32_t GetPieceCount() const;
    int32_t GetCopyKey() const;
    // 0 when the copy has none.
    int32_t GetVolumeCopyKey() const;
    std::unique_ptr<TQelInsertBindingCopyIssueIterator> GetIssues();
    std::unique_ptr<TQelInsertBindingCopyHoldingsIterator> GetHoldings();
    TXarTaggedElement* GetElement() const { return element_; }

private:
    TXarTaggedElement* element_;
    std::unique_ptr<TQelInsertBindingValueIterator::TList> issues_;
    std::unique_ptr<TQelInsertBindingValueIterator::TList> holdings_;
};

class TQelInsertBindingCopyIterator : public TTagIterator<TQelInsertBindingCopyRecord> {
public:
    using TTagIterator::TTagIterator;
    TQelInsertBindingCopyRecord* Current() { return &Item("client\\protocol\\records\\QelInsertBindingTitleSearch"); }
};

class TQelInsertBindingTitleRecord : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;
    ~TQelInsertBindingTitleRecord() override;

    int32_t GetBibId() const;
    // Every (4,1) goes first.
    void SetBibId(int32_t value);
    std::string GetTitle() const;
    std::string GetOrderId() const;
    int32_t GetLineNumber() const;
    std::string GetVolume() const;
    std::string GetIssueText() const;
    std::string GetCallNumber() const;
    // Issues one bound volume takes (serials).
    int32_t GetIssueCapacity() const;
    // Written after "#" in a serial's order-line text; -1 when absent.
    int32_t GetOrderPart() const;
    std::string GetLCCN() const;
    // A fresh iterator at the first copy group; the groups are built once,
    // in document order.
    std::unique_ptr<TQelInsertBindingCopyIterator> GetCopies();

    // The bibliographic id as text; a text that is no number stores -1.
    std::string GetRecordId() override { return std::to_string(GetBibId()); }
    void SetRecordId(const std::string& text) override;

private:
    std::unique_ptr<TQelInsertBindingCopyIterator::TList> copies_;
};

class TQelBindingTitleEligibleCopyRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;

    // Already chosen for binding; true when absent.
    bool IsSelected() const;
    int32_t GetLocationId() const;
    int32_t GetIssueId() const;
    std::string GetIssueText() const;
    int32_t GetCopyNumber() const;
    std::string GetOrderLine() const;
    int32_t GetIssueCapacity() const;
};

}  // namespace halvex
