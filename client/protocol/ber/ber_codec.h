#pragma once
// The table-driven BER codec. Every protocol type is a static tag table
// (generated from z3950.tables); one reader, one writer and one dumper walk
// the tables. Decoded values are a typed tree of TBERValue addressed by table
// position: a SEQUENCE holds one slot per table entry, a CHOICE its
// discriminant and alternative, a SEQUENCE OF its items.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "utilities/block_pool.h"

namespace halvex {

enum class TTagKind : uint8_t {
    TTbInt = 0,
    TTbInt64 = 1,
    TTbBits = 2,
    TTbOctets = 3,
    TTbNull = 4,
    TTbPOID = 5,
    TTbExt = 6,
    TTbPChar = 7,
    TTbString = 8,
    TTbOctStr = 9,
    TTbOID = 10,
    TTbBool = 11,
    TTbSeq = 12,
    TTBSeqOf = 13,
    TTbChoice = 14,
    TTbIntList = 15,
    TTbStrList = 16,
    TTbEnd = 17,
    TTbBigInt = 18,
};

const char* TagKindName(TTagKind kind);

struct TTagTable;
class TBERTag;

// One field of a table (or the element of a SEQUENCE OF, or a CHOICE
// alternative). TagNumber -1: an untagged CHOICE.
struct TTagEntry {
    int32_t TagNumber;
    uint8_t TagClass;
    bool Optional;
    TTagKind Kind;
    bool Secret;               // masked in the trace and its hex dumps
    const TTagTable* Table;    // TTbSeq, TTbChoice
    const TTagEntry* Element;  // TTBSeqOf
    int32_t ListTag;           // TTbIntList, TTbStrList element tag
    uint8_t ListClass;
};

struct TTagTable {
    const char* Name;
    const TTagEntry* Entries;
    uint32_t Count;
    const TTagEntry& operator[](size_t index) const { return Entries[index]; }
};

// A row of the external types table: the content of an EXTERNAL with this
// direct reference, encoded as single-ASN1-type.
struct TExternalType {
    const char* Oid;
    TTagEntry Content;
};

const TExternalType* FindExternalType(std::string_view oid);

namespace detail {
// The small child arrays of decoded values come from the per-thread free
// lists: a decoded PDU holds many of them and malloc dominated decoding.
template <class T>
using TPoolAllocator = TBlockAllocator<T>;
}  // namespace detail

// One decoded (or to-be-encoded) value. A default value is absent.
class TBERValue {
public:
    // Qualified: in a unity build a file that uses namespace ui (with a detail
    // of its own) may come first.
    using TItems = std::vector<TBERValue, halvex::detail::TPoolAllocator<TBERValue>>;

    TBERValue() = default;
    TBERValue(const TBERValue&) = default;
    TBERValue(TBERValue&&) = default;
    TBERValue& operator=(const TBERValue&) = default;
    TBERValue& operator=(TBERValue&&) = default;
    // Gives a long text's buffer to the thread's next decode.
    ~TBERValue();

    static TBERValue Integer(int64_t value, TTagKind kind = TTagKind::TTbInt);
    static TBERValue Boolean(bool value);
    static TBERValue Text(std::string text, TTagKind kind = TTagKind::TTbString);
    static TBERValue Null();
    static TBERValue Sequence(const TTagTable& table);
    static TBERValue Sequence(size_t slotCount);
    static TBERValue SequenceOf(std::vector<TBERValue> items = {});
    static TBERValue Choice(int32_t discriminant, TBERValue alternative);
    // encoding 1 (octet-aligned): content is the octets.
    static TBERValue ExternalOctets(std::string oid, std::string octets);
    // encoding 0 (single ASN.1 type): content as the OID's row describes it.
    static TBERValue ExternalValue(std::string oid, TBERValue content);
    static TBERValue IntList(const std::vector<int32_t>& values);
    static TBERValue StrList(const std::vector<std::string>& values);

    bool IsPresent() const { return present_; }
    explicit operator bool() const { return present_; }
    TTagKind GetKind() const { return kind_; }

    // Scalars: Int, Int64, Bool; the CHOICE discriminant; the EXTERNAL encoding.
    int64_t GetInt() const { return number_; }
    bool GetBool() const { return number_ != 0; }
    // Texts, octets, dotted OIDs, "y"/"n" bits, decimal big integers; the
    // EXTERNAL's direct reference.
    const std::string& GetText() const { return text_; }

    // SEQUENCE slots, SEQUENCE OF items and list items.
    size_t GetCount() const { return children_.size(); }
    TBERValue& operator[](size_t index);
    const TBERValue& operator[](size_t index) const;
    TItems& Items() { return children_; }
    const TItems& Items() const { return children_; }

    // CHOICE: the alternative's tag (negated for a universal one).
    int32_t GetChoice() const { return static_cast<int32_t>(number_); }
    TBERValue& GetAlternative();
    const TBERValue& GetAlternative() const;

    // EXTERNAL.
    const std::string& GetDirectReference() const { return text_; }
    int GetEncoding() const { return static_cast<int>(number_); }
    TBERValue& GetContent();
    const TBERValue& GetContent() const;
    // An ASN.1 external whose OID has no row keeps its content octets as
    // they came, so that it can be sent on unchanged.
    bool IsRawContent() const { return raw_; }

    void SetInt(int64_t value) { number_ = value; }
    void SetText(std::string text) { text_ = std::move(text); }
    void Clear() { *this = TBERValue(); }

    bool operator==(const TBERValue& other) const;

private:
    friend class TBERReader;
    friend class TBERWriter;

    TTagKind kind_ = TTagKind::TTbEnd;
    bool present_ = false;
    bool raw_ = false;
    int64_t number_ = 0;
    std::string text_;
    TItems children_;
};

// The root of every PDU: the untagged CHOICE of the APDUs (discriminant 20
// initialize request ... 48 close, 200 the private family).
const TTagEntry& PDUEntry();

// One element read through an entry. Malformed octets, octets beyond the
// limits and data that does not fit the table raise an exception derived
// from halvex::Exception (EBERError, EXarError, EXarInvalidData); nothing is
// ever read outside the buffer.
TBERValue DecodeValue(std::string_view buffer, const TTagEntry& entry);
std::string EncodeValue(const TBERValue& value, const TTagEntry& entry);

TBERValue DecodePDU(std::string_view buffer);
std::string EncodePDU(const TBERValue& pdu);
// The same from an element tree built elsewhere (the XML replay session).
TBERValue DecodePDUTree(const TBERTag& tree);

// The trace text of a value: one "tag=..., kind = value" line per field;
// secret fields show as "***".
std::string DumpValue(const TBERValue& value, const TTagEntry& entry);
// "%.2x " per octet, 16 to a line; octets inside the ranges show as "**".
std::string HexDump(std::string_view octets,
                    const std::vector<std::pair<size_t, size_t>>& masked = {});

// The ranges of an octet-aligned EXTERNAL's octets that the trace must hide
// (secrets inside records), given its direct reference. Asked only while the
// trace is on; nullptr removes it.
using TExternalSecretFinder =
    std::function<std::vector<std::pair<size_t, size_t>>(std::string_view oid, std::string_view octets)>;
void SetExternalSecretFinder(TExternalSecretFinder finder);

// The values inside a single-ASN1-type EXTERNAL's content that the trace
// must hide, each with everything below it (secrets inside GRS-1 records),
// given its direct reference. Asked only while the trace is on; nullptr
// removes it.
using TExternalValueSecretFinder =
    std::function<std::vector<const TBERValue*>(std::string_view oid, const TBERValue& content)>;
void SetExternalValueSecretFinder(TExternalValueSecretFinder finder);

}  // namespace halvex
