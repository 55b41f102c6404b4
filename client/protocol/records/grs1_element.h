#pragma once
// GRS-1 tagged elements: the object tree over a record's decoded element
// list. Each element wraps its decoded TaggedElement (a TBERValue of the
// codec's TaggedElement table) and every change to the tree is written
// through to the decoded values at once, so a record built or changed here
// can be encoded and sent back as it stands.
//
// Storage: an attached element's decoded value lives in its parent's subtree
// list (for a top-level element, in the record's element list); a detached
// element owns its own. Values are moved, never copied, between the two, and
// moving a TBERValue keeps the addresses of everything inside it, so only
// the direct children of a rebuilt list are re-pointed.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TBERValue;
class TCurrencyUnit;
class TXarRecord;
struct TIntUnitRecord;

// The dynamically typed value in which element contents and tag values are
// read and written. Conversions that fail raise EConvertError (the value
// layer's conversion error).
class ElementValue {
public:
    enum class TType { Unassigned, Null, Integer, Float, DateTime, Boolean, String };

    ElementValue() = default;
    ElementValue(int32_t value) : value_(value) {}
    ElementValue(double value) : value_(value) {}
    ElementValue(bool value) : value_(value) {}
    ElementValue(std::string value) : value_(std::move(value)) {}
    ElementValue(const char* value) : value_(std::string(value ? value : "")) {}
    static ElementValue Null();
    static ElementValue FromDateTime(TDateTime value);

    TType GetType() const;
    bool IsUnassigned() const { return GetType() == TType::Unassigned; }
    bool IsNull() const { return GetType() == TType::Null; }

    // Unassigned reads as 0, false or "". A text converts when it is a
    // decimal number (blanks around it allowed); a Boolean also reads
    // "True" and "False" in any case. True is -1 as a number. A float
    // rounds half to even for an integer; beyond 32 bits fails. A date-time
    // reads as its day count, and as text in the short date and long time
    // format. Null converts to nothing.
    int32_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    std::string AsString() const;
    // The stored date-time (0 for other types).
    TDateTime GetDateTime() const;

    bool operator==(const ElementValue& other) const = default;

private:
    struct TNullTag {
        bool operator==(const TNullTag&) const = default;
    };
    struct TDateTag {
        TDateTime Value = 0;
        bool operator==(const TDateTag&) const = default;
    };
    std::variant<std::monostate, TNullTag, int32_t, double, TDateTag, bool, std::string> value_;
};

// One step of a search path. Occurrence -1 means any.
struct TPathStep {
    int32_t TagType = 0;
    int32_t TagNumber = 0;
    int32_t Occurrence = -1;
};
using TElementPath = std::vector<TPathStep>;

// The content kinds: the ElementData alternative's context tag, or the
// negated universal type of the untagged ones.
enum : int32_t {
    ckBoolean = -1,
    ckNumeric = -2,
    ckOctets = -4,
    ckOid = -6,
    ckExternal = -8,
    ckDate = -24,
    ckString = -27,
    ckIntUnit = 1,
    ckElementNotThere = 2,
    ckElementEmpty = 3,
    ckNoDataRequested = 4,
    ckDiagnostic = 5,
    ckSubtree = 6,
};

// The GRS-1 syntax, also the record freer's syntax for subtrees.
inline constexpr const char* GRS1RecordSyntax = "1.2.840.10003.5.105";

class TXarTaggedElement : public TObject {
public:
    using TChildren = std::vector<std::unique_ptr<TXarTaggedElement>>;

    // Create: a detached element over the decoded TaggedElement (taken
    // over); absent: tag type 0, numeric tag 0, empty content. Children are
    // built for a subtree; a missing occurrence becomes 1.
    explicit TXarTaggedElement(TBERValue decoded);
    TXarTaggedElement();
    // A root over a decoded top-level element list (a SEQUENCE OF
    // TaggedElement), which the caller keeps alive as long as the root;
    // nullptr: the root keeps an empty list of its own.
    static std::unique_ptr<TXarTaggedElement> CreateRoot(TBERValue* elementList, TXarRecord* ownerRecord);
    // A detached deep copy with new decoded elements. Asserts a source.
    static std::unique_ptr<TXarTaggedElement> CreateCopy(const TXarTaggedElement* source);
    ~TXarTaggedElement() override;
    TXarTaggedElement(const TXarTaggedElement&) = delete;
    TXarTaggedElement& operator=(const TXarTaggedElement&) = delete;

    // Frees an attached element, which leaves its parent's list and decoded
    // list first. Nothing for nullptr or a detached element (its holder's).
    static void Free(TXarTaggedElement* element);

    TXarRecord* GetRecord() const { return record_; }
    TXarTaggedElement* GetParent() const { return parent_; }
    bool IsRoot() const { return raw_ == nullptr; }
    bool HasChildList() const { return children_ != nullptr; }
    int GetChildCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
    // ERangeError "TXarTaggedElement: Data out of range" outside 0..count-1.
    TXarTaggedElement* GetChild(int index) const;
    // The decoded TaggedElement; nullptr for a root.
    const TBERValue* GetDecodedElement() const { return raw_; }
    // The decoded list of a root (the record's element list).
    const TBERValue* GetElementList() const { return list_; }

    // -1 when absent. A negative value removes the tag type.
    int32_t GetTagType() const;
    void SetTagType(int32_t value);
    // A string for a text tag, an integer for a numeric one; -1 for a root.
    ElementValue GetTagValue() const;
    // A string makes a text tag; any other value a numeric tag (converted).
    void SetTagValue(const ElementValue& value);
    // -1 when absent.
    int32_t GetTagOccurrence() const;
    // -1 for a root.
    int32_t GetContentKind() const;

    ElementValue GetContent() const;
    // Null: empty; integer, date-time, Boolean, string: numeric, date, Boolean,
    // string content. Any other type raises "TXarTaggedElement.SetContent:
    // unsupported variant type" with the content left empty. Nothing for a root.
    void SetContent(const ElementValue& value);
    // A protocol DateTime (1.2.840.10003.10.6 as a single ASN.1 type) as a
    // date-time; any other EXTERNAL reads the integer 1.
    ElementValue GetExternalDate() const;
    // Amount content as a new currency unit (the caller owns it); nullptr
    // for other content.
    std::unique_ptr<TCurrencyUnit> GetCurrencyUnit() const;
    // Amount content holding a copy of the IntUnit; nothing for nullptr.
    void SetIntUnitContent(const TIntUnitRecord* intUnit);
    // The record in EXTERNAL content, which gives up its data to it; for
    // other content a plain record with the syntax "ERROR: NON-EXTERNAL RECORD".
    TPartialPtr<TXarRecord> GetExternalRecord();
    // The content as text, "Undisplayable content" when it does not convert;
    // then the owner record's display rules for tag type 4.
    std::string GetDisplayText() const;

    // Appends a detached element (primitive content becomes an empty subtree
    // first); returns it.
    TXarTaggedElement* AddElement(std::unique_ptr<TXarTaggedElement> child);
    // Before the child found by FindElement for (child's tag type, tag value,
    // occurrence); appended when there is none.
    TXarTaggedElement* InsertElement(std::unique_ptr<TXarTaggedElement> child, int32_t occurrence);
    // Takes a child out (detached, with its decoded element); nullptr when
    // it is not a child of this element.
    std::unique_ptr<TXarTaggedElement> RemoveElement(TXarTaggedElement* child);
    // The owner record of this element and its whole subtree.
    void SetRecord(TXarRecord* record);
    // Moves every child of mergeElement into this element: an equal child
    // (same tag and own occurrence) is merged into when both are subtrees,
    // else replaced. Both must be subtrees.
    void MergeTag(TXarTaggedElement* mergeElement);

    // Searches from this element's children, one step per level. A text tag
    // value that is no number matches no step.
    int CountElements(const TElementPath& path) const;
    // Occurrences compared with the elements' own occurrence numbers.
    TXarTaggedElement* FindElementByOccurrence(const TElementPath& path) const;
    // Occurrence n: the n-th match in list order.
    TXarTaggedElement* FindElement(const TElementPath& path) const;
    // The same three for a path of one step, without making the path (the
    // record classes' getters look up one child each).
    int CountChildren(const TPathStep& step) const;
    TXarTaggedElement* FindChildByOccurrence(const TPathStep& step) const;
    TXarTaggedElement* FindChild(const TPathStep& step) const;

private:
    friend class TXarGenericRecord;

    // A child over a value inside its parent's decoded list.
    TXarTaggedElement(TBERValue* decoded, TXarTaggedElement* parent);

    void BuildChildren();
    void EnsureOccurrence();
    void ClearContent();
    TBERValue& Content() const;
    // The decoded list this element's children live in; nullptr when none.
    TBERValue* ChildList() const;
    void RebuildRawList();
    // The last child's value appended to the decoded list, the others left
    // where they are (RebuildRawList when they are not in their places).
    void AppendLastToRawList();
    // Re-points the children at the values of the current list.
    void RepointChildren();
    // A root takes another list (the record's) holding the same values.
    void AdoptList(TBERValue* list);
    void DetachRaw();
    bool Matches(const TPathStep& step) const;
    TXarTaggedElement* FindByOccurrence(std::span<const TPathStep> path, size_t level) const;
    TXarTaggedElement* FindByCount(std::span<const TPathStep> path, size_t level) const;
    int Count(std::span<const TPathStep> path, size_t level) const;
    void CopyPrimitive(const TXarTaggedElement& source);
    void ApplyDisplayRules(std::string& text) const;

    TXarRecord* record_ = nullptr;
    TXarTaggedElement* parent_ = nullptr;
    TBERValue* raw_ = nullptr;            // the decoded element; nullptr for a root
    std::unique_ptr<TBERValue> own_;      // a detached element's decoded element, a root's own list
    TBERValue* list_ = nullptr;           // a root's element list
    std::unique_ptr<TChildren> children_;
};

// Which display-text rules an owner record's elements of tag type 4 follow.
enum class TGRS1DisplayRules { None, OPAC, PatronActivity, PatronAccount };

// The services of the layers above that the display rules need. Without
// them (the default) the rules that need a connection are skipped.
class IGRS1DisplayServices {
public:
    virtual ~IGRS1DisplayServices() = default;
    // The connection the record belongs to; nullptr when none.
    virtual TObject* GetRecordConnection(const TXarRecord& record) = 0;
    virtual std::string GetLocationName(TObject* connection, int32_t number) = 0;
    virtual std::string GetCodeDescription(TObject* connection, int32_t code) = 0;
    // The code's name; false when the list gives its default entry.
    virtual bool FindPACCodeName(TObject* connection, int32_t code, std::string& name) = 0;
    virtual bool FindCollectionCodeName(TObject* connection, int32_t code, std::string& name) = 0;
    virtual std::string GetLetterTypeName(int32_t type) = 0;
    virtual std::string FormatCurrencyUnit(const TCurrencyUnit& unit) = 0;
};

void SetGRS1DisplayServices(std::shared_ptr<IGRS1DisplayServices> services);

}  // namespace halvex
