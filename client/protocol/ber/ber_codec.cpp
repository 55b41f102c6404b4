#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_codec_internal.h"

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/big_int.h"
#include "client/protocol/ber/z3950_tables.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <vector>

namespace halvex {

using namespace ber_codec_detail;

const char* TagKindName(TTagKind kind)
{
    switch (kind) {
    case TTagKind::TTbInt: return "TTbInt";
    case TTagKind::TTbInt64: return "TTbInt64";
    case TTagKind::TTbBits: return "TTbBits";
    case TTagKind::TTbOctets: return "TTbOctets";
    case TTagKind::TTbNull: return "TTbNull";
    case TTagKind::TTbPOID: return "TTbPOID";
    case TTagKind::TTbExt: return "TTbExt";
    case TTagKind::TTbPChar: return "TTbPChar";
    case TTagKind::TTbString: return "TTbString";
    case TTagKind::TTbOctStr: return "TTbOctStr";
    case TTagKind::TTbOID: return "TTbOID";
    case TTagKind::TTbBool: return "TTbBool";
    case TTagKind::TTbSeq: return "TTbSeq";
    case TTagKind::TTBSeqOf: return "TTBSeqOf";
    case TTagKind::TTbChoice: return "TTbChoice";
    case TTagKind::TTbIntList: return "TTbIntList";
    case TTagKind::TTbStrList: return "TTbStrList";
    case TTagKind::TTbEnd: return "TTbEnd";
    case TTagKind::TTbBigInt: return "TTbBigInt";
    }
    return "?";
}

const TExternalType* FindExternalType(std::string_view oid)
{
    static const std::unordered_map<std::string_view, const TExternalType*> index = [] {
        std::unordered_map<std::string_view, const TExternalType*> map;
        for (size_t i = 0; i < ber_tables::ExternalTypeCount; ++i)
            map.emplace(ber_tables::ExternalTypes[i].Oid, &ber_tables::ExternalTypes[i]);
        return map;
    }();
    const auto it = index.find(oid);
    return it == index.end() ? nullptr : it->second;
}

const TTagEntry& PDUEntry()
{
    return ber_tables::T492.Entries[0];
}

// ---------------------------------------------------------------------------
// TBERValue

namespace {

// malloc keeps only a few blocks of each size per thread, and decoding a
// response of many records of many sizes spent a third of its time in
// malloc and free. The long texts of values freed are kept per thread, by size,
// for the next values read; the room kept is bounded.
class TTextCache {
public:
    static constexpr size_t kMin = 16;  // a text of its own room (not the inline buffer)
    static constexpr size_t kMax = 16u << 10;
    static constexpr size_t kWidth = 64;
    static constexpr size_t kBytes = 4u << 20;

    TTextCache() { State() = 1; }
    ~TTextCache() { State() = 2; }
    TTextCache(const TTextCache&) = delete;
    TTextCache& operator=(const TTextCache&) = delete;

    // The thread's cache once a decode has made it, else nullptr (never made
    // anew while the thread's objects are being destroyed).
    static TTextCache* Existing() { return State() == 1 ? &Made() : nullptr; }
    static TTextCache* ForUse() { return State() == 2 ? nullptr : &Made(); }

    void Give(std::string& text)
    {
        const size_t capacity = text.capacity();
        if (capacity < kMin || capacity >= kMax || bytes_ + capacity > kBytes) return;
        buckets_[capacity / kWidth].push_back(std::move(text));
        bytes_ += capacity;
    }

    // Gives text (without a buffer of its own) room for size octets, wasting
    // less than two bucket widths; false when none is kept.
    bool Take(std::string& text, size_t size)
    {
        if (size < kMin || size >= kMax - kWidth) return false;
        for (size_t b = size / kWidth; b <= size / kWidth + 1; ++b) {
            std::vector<std::string>& bucket = buckets_[b];
            if (bucket.empty() || bucket.back().capacity() < size) continue;
            bytes_ -= bucket.back().capacity();
            text.swap(bucket.back());
            bucket.pop_back();
            text.clear();
            return true;
        }
        return false;
    }

private:
    // 0 not made, 1 live, 2 destroyed: a trivial thread_local outlives the cache.
    static int& State()
    {
        static thread_local int state = 0;
        return state;
    }
    static TTextCache& Made()
    {
        static thread_local TTextCache cache;
        return cache;
    }

    std::vector<std::string> buckets_[kMax / kWidth];
    size_t bytes_ = 0;
};

}  // namespace

// Vectors of values move them on growth only when moving cannot throw.
static_assert(std::is_nothrow_move_constructible_v<TBERValue>);

TBERValue::~TBERValue()
{
    if (text_.capacity() >= TTextCache::kMin)
        if (TTextCache* cache = TTextCache::Existing()) cache->Give(text_);
}

TBERValue TBERValue::Integer(int64_t value, TTagKind kind)
{
    TBERValue v;
    v.kind_ = kind;
    v.present_ = true;
    v.number_ = value;
    return v;
}

TBERValue TBERValue::Boolean(bool value)
{
    return Integer(value ? 1 : 0, TTagKind::TTbBool);
}

TBERValue TBERValue::Text(std::string text, TTagKind kind)
{
    TBERValue v;
    v.kind_ = kind;
    v.present_ = true;
    v.text_ = std::move(text);
    return v;
}

TBERValue TBERValue::Null()
{
    TBERValue v;
    v.kind_ = TTagKind::TTbNull;
    v.present_ = true;
    return v;
}

TBERValue TBERValue::Sequence(size_t slotCount)
{
    TBERValue v;
    v.kind_ = TTagKind::TTbSeq;
    v.present_ = true;
    v.children_.resize(slotCount);
    return v;
}

TBERValue TBERValue::Sequence(const TTagTable& table)
{
    return Sequence(table.Count);
}

TBERValue TBERValue::SequenceOf(std::vector<TBERValue> items)
{
    TBERValue v;
    v.kind_ = TTagKind::TTBSeqOf;
    v.present_ = true;
    v.children_.reserve(items.size());
    for (auto& item : items) v.children_.push_back(std::move(item));
    return v;
}

TBERValue TBERValue::Choice(int32_t discriminant, TBERValue alternative)
{
    TBERValue v;
    v.kind_ = TTagKind::TTbChoice;
    v.present_ = true;
    v.number_ = discriminant;
    v.children_.push_back(std::move(alternative));
    return v;
}

TBERValue TBERValue::ExternalOctets(std::string oid, std::string octets)
{
    TBERValue v;
    v.kind_ = TTagKind::TTbExt;
    v.present_ = true;
    v.number_ = 1;
    v.text_ = std::move(oid);
    v.children_.push_back(Text(std::move(octets), TTagKind::TTbOctets));
    return v;
}

TBERValue TBERValue::ExternalValue(std::string oid, TBERValue content)
{
    TBERValue v;
    v.kind_ = TTagKind::TTbExt;
    v.present_ = true;
    v.number_ = 0;
    v.text_ = std::move(oid);
    v.children_.push_back(std::move(content));
    return v;
}

TBERValue TBERValue::IntList(const std::vector<int32_t>& values)
{
    TBERValue v;
    v.kind_ = TTagKind::TTbIntList;
    v.present_ = true;
    v.children_.reserve(values.size());
    for (int32_t i : values) v.children_.push_back(Integer(i));
    return v;
}

TBERValue TBERValue::StrList(const std::vector<std::string>& values)
{
    TBERValue v;
    v.kind_ = TTagKind::TTbStrList;
    v.present_ = true;
    v.children_.reserve(values.size());
    for (const auto& s : values) v.children_.push_back(Text(s, TTagKind::TTbPChar));
    return v;
}

TBERValue& TBERValue::operator[](size_t index)
{
    if (index >= children_.size())
        throw ERangeError("TBERValue: Data out of range (" + std::to_string(index) + ")");
    return children_[index];
}

const TBERValue& TBERValue::operator[](size_t index) const
{
    if (index >= children_.size())
        throw ERangeError("TBERValue: Data out of range (" + std::to_string(index) + ")");
    return children_[index];
}

TBERValue& TBERValue::GetAlternative()
{
    if (children_.empty()) children_.emplace_back();
    return children_[0];
}

const TBERValue& TBERValue::GetAlternative() const
{
    static const TBERValue absent;
    return children_.empty() ? absent : children_[0];
}

TBERValue& TBERValue::GetContent()
{
    return GetAlternative();
}

const TBERValue& TBERValue::GetContent() const
{
    return GetAlternative();
}

bool TBERValue::operator==(const TBERValue& other) const
{
    if (present_ != other.present_) return false;
    if (!present_) return true;
    return number_ == other.number_ && raw_ == other.raw_ && text_ == other.text_ && children_ == other.children_;
}

// ---------------------------------------------------------------------------
// Reading

namespace ber_codec_detail {

TExternalSecretFinder& ExternalSecretFinder()
{
    static TExternalSecretFinder finder;
    return finder;
}

TExternalValueSecretFinder& ExternalValueSecretFinder()
{
    static TExternalValueSecretFinder finder;
    return finder;
}

bool IsHiddenValue(const std::vector<const TBERValue*>& hidden, const TBERValue* value)
{
    for (const TBERValue* h : hidden)
        if (h == value) return true;
    return false;
}

}  // namespace ber_codec_detail

namespace {

struct TNode {
    uint32_t Tag;
    uint32_t Offset;  // content start
    uint32_t Length;  // content length (without end-of-contents)
    int32_t FirstChild;
    int32_t Next;
    uint8_t Class;
    bool Constructed;
};

// A decoded value and the octets it was read from.
struct TValueRange {
    const TBERValue* Value;
    size_t From;
    size_t To;
};
using TValueRanges = std::vector<TValueRange>;

// The element view of a buffer, one flat array; every node lies inside its
// parent and the buffer.
class TNodeBuilder {
public:
    // nodes is kept between calls at its size; the views go from its start.
    TNodeBuilder(std::string_view buffer, std::vector<TNode>& nodes)
        : buffer_(buffer), nodes_(nodes), data_(nodes.data()), capacity_(nodes.size())
    {
    }

    // Reads the element at pos and everything inside it, depth first, with
    // an explicit stack of the open constructed elements (the checks, their
    // order and the node order are those of a recursive descent). The
    // position, the nodes and the stack are kept in locals: the nodes' octet
    // fields could otherwise alias them.
    int32_t Parse(size_t& pos, size_t end, int depth)
    {
        std::vector<TOpen>& stack = OpenStack();
        TOpen* open = stack.data();
        size_t openCount = 0;
        size_t at = pos;
        size_t count = count_;
        TNode* nodes = data_;
        const auto* octets = reinterpret_cast<const uint8_t*>(buffer_.data());
        const int32_t root = static_cast<int32_t>(count);
        // Either check's turn comes when count reaches room.
        size_t room = std::min(capacity_, maxElements_);
        size_t bound = end;  // the content end of the innermost open element
        for (;;) {
            uint32_t tag;
            bool constructed;
            uint8_t cls;
            int32_t length;
            if (!ReadShortHeader(octets, at, bound, tag, constructed, cls, length)) {
                std::string_view bounded = buffer_.substr(0, bound);
                size_t next = at;
                if (!ReadIdentifier(bounded, next, tag, constructed, cls))
                    throw EBERError("CreateBERTree: unable to decode tag data");
                if (!ReadLength(bounded, next, length)) throw EBERError("CreateBERTree: unable to decode length");
                at = next;
            }
            if (length >= 0 && static_cast<size_t>(length) > bound - at)
                throw EBERError("CreateBERTree: element runs past the end of its buffer");
            if (tag == BER_VISIBLESTRING && cls == BER_UNIVERSAL && !constructed) tag = BER_GENERALSTRING;
            // Each element costs memory whatever its size: a PDU of tiny
            // elements is bounded by their count, not only by its octets.
            if (count >= room) [[unlikely]] {
                if (count >= maxElements_) throw EBERError("CreateBERTree: too many elements");
                Grow();
                nodes = data_;
                room = std::min(capacity_, maxElements_);
            }
            const int32_t index = static_cast<int32_t>(count);
            // A definite length is final now; an indefinite one is set when
            // its end-of-contents is met.
            nodes[count++] = TNode{tag, static_cast<uint32_t>(at), length >= 0 ? static_cast<uint32_t>(length) : 0, -1,
                                   -1, cls, constructed};
            if (openCount) {
                TOpen& parent = open[openCount - 1];
                if (parent.Previous < 0)
                    nodes[static_cast<size_t>(parent.Index)].FirstChild = index;
                else
                    nodes[static_cast<size_t>(parent.Previous)].Next = index;
                parent.Previous = index;
            }
            if (!constructed) {
                if (length < 0) throw EBERError("CreateBER: indefinite length was found in a primitive type");
                at += static_cast<size_t>(length);
                // The commonest case: more of the parent follows.
                if (at < bound && openCount && open[openCount - 1].Length >= 0) continue;
            } else {
                if (depth + static_cast<int>(openCount) >= maxDepth_)
                    throw EBERError("CreateBERTree: elements nested too deeply");
                const size_t contentEnd = length >= 0 ? at + static_cast<size_t>(length) : bound;
                if (openCount == stack.size()) {
                    stack.resize(std::max<size_t>(16, stack.size() * 2));
                    open = stack.data();
                }
                open[openCount++] = TOpen{index, -1, length, at, contentEnd};
                bound = contentEnd;
                if (length > 0) continue;  // its content follows
            }
            // Close the elements that end here.
            while (openCount) {
                const TOpen& top = open[openCount - 1];
                if (top.Length >= 0) {
                    if (at < top.ContentEnd) break;
                } else {
                    if (at + 1 < top.ContentEnd && octets[at] == 0 && octets[at + 1] == 0) {
                        nodes[static_cast<size_t>(top.Index)].Length = static_cast<uint32_t>(at - top.ContentStart);
                        at += 2;
                    } else {
                        if (at >= top.ContentEnd) throw EBERError("CreateBERTree: missing end-of-contents");
                        break;
                    }
                }
                --openCount;
                bound = openCount ? open[openCount - 1].ContentEnd : end;
            }
            if (!openCount) {
                pos = at;
                count_ = count;
                return root;
            }
        }
    }

private:
    // Nearly every element has an identifier of one octet (or two, for the
    // context tags past 30 the protocol is full of) and a definite length of
    // at most four octets; those are read here, inline. Anything else (and
    // every fault) is left to the general readers, which report it.
    static bool ReadShortHeader(const uint8_t* buffer, size_t& pos, size_t end, uint32_t& tag, bool& constructed,
                                uint8_t& cls, int32_t& length)
    {
        if (end - pos < 2) return false;
        const uint8_t* octets = buffer + pos;
        const uint8_t first = octets[0];
        if ((first & 0x1F) != 0x1F) [[likely]]
            return ReadShortLength<1>(octets, first & 0x1F, pos, end, tag, constructed, cls, length);
        if (end - pos < 3 || octets[1] >= 0x80) return false;
        return ReadShortLength<2>(octets, octets[1], pos, end, tag, constructed, cls, length);
    }

    // The definite length after an identifier of IdLength octets.
    template <size_t IdLength>
    static bool ReadShortLength(const uint8_t* octets, uint32_t number, size_t& pos, size_t end, uint32_t& tag,
                                bool& constructed, uint8_t& cls, int32_t& length)
    {
        const uint8_t head = octets[IdLength];
        size_t used = IdLength + 1;
        uint32_t value = head;
        if (head >= 0x80) {
            const size_t count = head & 0x7F;
            if (count == 0 || count > 4 || end - pos < IdLength + 1 + count) return false;
            if (count == 1) {
                value = octets[IdLength + 1];
            } else if (count == 2) {
                value = (uint32_t{octets[IdLength + 1]} << 8) | octets[IdLength + 2];
            } else {
                value = 0;
                for (size_t i = 0; i < count; ++i) value = (value << 8) | octets[IdLength + 1 + i];
            }
            if (value > 0x7FFFFFFFu) return false;
            used += count;
        }
        tag = number;
        cls = octets[0] >> 6;
        constructed = (octets[0] & 0x20) != 0;
        length = static_cast<int32_t>(value);
        pos += used;
        return true;
    }

    struct TOpen {
        int32_t Index;
        int32_t Previous;  // its last child so far
        int32_t Length;    // -1: indefinite
        size_t ContentStart;
        size_t ContentEnd;
    };

    static std::vector<TOpen>& OpenStack()
    {
        static thread_local std::vector<TOpen> open;
        return open;
    }

    [[gnu::noinline]] void Grow()
    {
        nodes_.resize(std::max<size_t>(capacity_ * 2, std::min<size_t>(buffer_.size() / 4 + 8, 4096)));
        data_ = nodes_.data();
        capacity_ = nodes_.size();
    }

    std::string_view buffer_;
    std::vector<TNode>& nodes_;
    TNode* data_;
    size_t capacity_;
    size_t count_ = 0;
    const size_t maxElements_ = GetBERLimits().MaxElements;
    const int maxDepth_ = GetBERLimits().MaxDepth;
};

// Received VisibleStrings are held as GeneralStrings, so an entry that
// writes a VisibleString reads either.
inline bool TagMatches(const TNode& n, int32_t tagNumber, uint8_t tagClass)
{
    if (n.Class != tagClass) return false;
    if (static_cast<int64_t>(n.Tag) == tagNumber) return true;
    return tagClass == BER_UNIVERSAL && tagNumber == BER_VISIBLESTRING && n.Tag == BER_GENERALSTRING;
}

inline bool FormMatches(TTagKind kind, bool constructed)
{
    switch (kind) {
    case TTagKind::TTbSeq:
    case TTagKind::TTBSeqOf:
    case TTagKind::TTbChoice:
    case TTagKind::TTbIntList:
    case TTagKind::TTbStrList:
    case TTagKind::TTbExt:
        return constructed;
    default:
        return !constructed;
    }
}

}  // namespace

class TBERReader {
public:
    TBERReader(std::string_view buffer, const TNode* nodes, TRanges* secrets)
        : buffer_(buffer), nodes_(nodes), secrets_(secrets)
    {
    }

    // Reads the fields of table from the element chain starting at cur.
    void ReadFields(const TTagTable& table, int32_t cur, TBERValue& seq)
    {
        seq.kind_ = TTagKind::TTbSeq;
        seq.present_ = true;
        MakeSlots(seq.children_, table.Count);
        for (uint32_t i = 0; i < table.Count; ++i) cur = ReadEntry(table.Entries[i], cur, seq.children_[i]);
    }

    // One field at cur; returns the element after it (cur when absent).
    int32_t ReadEntry(const TTagEntry& e, int32_t cur, TBERValue& out)
    {
        if (e.Kind == TTagKind::TTbChoice) {
            const int32_t next = ReadChoice(e, cur, out);
            if (next == kNoMatch) {
                if (!e.Optional) throw EXarError("ReadChoice: Can't locate a valid CHOICE tag.");
                return cur;
            }
            return next;
        }
        if (cur >= 0) {
            const TNode& n = Node(cur);
            if (TagMatches(n, e.TagNumber, e.TagClass)) {
                if (FormMatches(e.Kind, n.Constructed)) {
                    if (IsPlainText(e.Kind) && !e.Secret && !valueRanges_) {
                        // The commonest fields, read here (ReadKind reads them so).
                        out.kind_ = e.Kind;
                        out.present_ = true;
                        AssignText(out.text_, Content(n));
                    } else if (e.Kind == TTagKind::TTbExt && !e.Secret && !valueRanges_) {
                        out.kind_ = e.Kind;
                        out.present_ = true;
                        ReadExternal(n, out);
                    } else {
                        ReadKind(e, cur, out);
                    }
                    return n.Next;
                }
                if (!e.Optional)
                    throw EXarInvalidData("Readtags: wrong element form for tag, number " + std::to_string(e.TagNumber));
            }
        }
        if (!e.Optional) throw EXarError("Readtags: Missing non-optional tag, number " + std::to_string(e.TagNumber));
        return cur;
    }

private:
    static constexpr int32_t kNoMatch = -2;

    // The children of a value being read (empty until now): a vector made to
    // size costs less than growing an empty one.
    static void MakeSlots(TBERValue::TItems& items, size_t count)
    {
        // A vector without storage owns nothing, so a new one is made in its
        // place: assigning would destroy the moved-from temporary through the
        // tree's recursive destructor, once per value.
        if (items.capacity() == 0)
            ::new (static_cast<void*>(&items)) TBERValue::TItems(count);
        else if (items.empty())
            items = TBERValue::TItems(count);
        else
            items.resize(count);
    }

    static bool IsPlainText(TTagKind kind)
    {
        return kind == TTagKind::TTbOctets || kind == TTagKind::TTbPChar || kind == TTagKind::TTbString ||
               kind == TTagKind::TTbOctStr;
    }

    // A text of a value being read (empty until now), made to size. A short
    // one goes into the string's own buffer: appending there costs less than
    // moving a temporary in.
    static void AssignText(std::string& text, std::string_view octets)
    {
        if (!text.empty())
            text.assign(octets);
        else if (octets.size() <= text.capacity())
            text.append(octets.data(), octets.size());
        else if (TTextCache* cache = TTextCache::ForUse(); cache && cache->Take(text, octets.size()))
            text.append(octets.data(), octets.size());
        else
            text = std::string(octets);
    }

    // An OID of a value being read (empty until now). PDUs of a session
    // carry the same few (attribute sets, syntaxes), so the last one's text
    // is kept per thread.
    static void AssignOIDText(std::string& text, std::string_view octets)
    {
        static thread_local std::string lastOctets;
        static thread_local std::string lastText;
        if (!octets.empty() && octets == lastOctets) {
            if (text.empty())
                AssignText(text, lastText);
            else
                text.append(lastText);
            return;
        }
        const size_t from = text.size();
        AppendOIDText(text, octets);
        lastOctets.assign(octets);
        lastText.assign(text, from);
    }

    const TNode& Node(int32_t index) const { return nodes_[static_cast<size_t>(index)]; }
    // Every node lies inside the buffer.
    std::string_view Content(const TNode& n) const { return std::string_view(buffer_.data() + n.Offset, n.Length); }

    // INTEGER and BOOLEAN content; most are one octet, read here.
    int64_t Integer64(const TNode& n) const
    {
        if (n.Length == 1) return static_cast<int8_t>(buffer_[n.Offset]);
        return DecodeInt64Content(Content(n));
    }
    int32_t Integer32(const TNode& n) const
    {
        if (n.Length == 1) return static_cast<int8_t>(buffer_[n.Offset]);
        return DecodeInt32Content(Content(n));
    }

    void MarkSecret(const TNode& n)
    {
        if (secrets_) secrets_->emplace_back(n.Offset, n.Offset + n.Length);
    }

    // Inside an EXTERNAL whose content the value finder is asked about.
    void NoteRange(const TBERValue& value, const TNode& n)
    {
        if (valueRanges_) valueRanges_->push_back({&value, n.Offset, n.Offset + n.Length});
    }

    // The alternative at cur (through the entry's wrapper when tagged);
    // returns the element after it, or kNoMatch.
    int32_t ReadChoice(const TTagEntry& e, int32_t cur, TBERValue& out)
    {
        if (cur < 0) return kNoMatch;
        const TTagTable* table = e.Table;
        if (!table) throw EXarInvalidData("ReadChoice: nil child detected, tag " + std::to_string(e.TagNumber));
        int32_t alt = cur;
        const TNode& n = Node(cur);
        if (e.TagNumber >= 0) {
            if (!TagMatches(n, e.TagNumber, e.TagClass) || !n.Constructed) return kNoMatch;
            alt = n.FirstChild;
            if (alt < 0) return kNoMatch;
        }
        const TNode& a = Node(alt);
        for (uint32_t i = 0; i < table->Count; ++i) {
            const TTagEntry& ae = table->Entries[i];
            if (ae.TagNumber < 0 || !TagMatches(a, ae.TagNumber, ae.TagClass)) continue;
            if (!FormMatches(ae.Kind, a.Constructed))
                throw EXarInvalidData("ReadChoice: wrong element form for alternative " + std::to_string(ae.TagNumber));
            if (e.Secret) MarkSecret(n);
            NoteRange(out, n);
            out.kind_ = TTagKind::TTbChoice;
            out.present_ = true;
            out.number_ = ae.TagClass == BER_UNIVERSAL ? -static_cast<int64_t>(ae.TagNumber) : ae.TagNumber;
            MakeSlots(out.children_, 1);
            if (ae.Kind == TTagKind::TTbSeq && ae.Table && !ae.Secret && !valueRanges_)
                ReadFields(*ae.Table, a.FirstChild, out.children_[0]);  // as ReadKind reads it
            else
                ReadKind(ae, alt, out.children_[0]);
            return n.Next;
        }
        return kNoMatch;
    }

    void ReadKind(const TTagEntry& e, int32_t index, TBERValue& out)
    {
        const TNode& n = Node(index);
        if (e.Secret) MarkSecret(n);
        NoteRange(out, n);
        out.kind_ = e.Kind;
        out.present_ = true;
        switch (e.Kind) {
        case TTagKind::TTbInt:
            out.number_ = Integer32(n);
            break;
        case TTagKind::TTbBool:
            out.number_ = Integer64(n) != 0 ? 1 : 0;
            break;
        case TTagKind::TTbInt64:
            out.number_ = Integer64(n);
            break;
        case TTagKind::TTbBigInt: {
            if (n.Length == 0) throw EBERError("GetBigInt: no data");
            TBigInt big;
            big.AssignRaw(Content(n));
            out.text_ = big.GetDecimal();
            break;
        }
        case TTagKind::TTbBits:
            out.text_ = DecodeBitStringContent(Content(n));
            break;
        case TTagKind::TTbOctets:
        case TTagKind::TTbPChar:
        case TTagKind::TTbString:
        case TTagKind::TTbOctStr:
            AssignText(out.text_, Content(n));
            break;
        case TTagKind::TTbPOID:
        case TTagKind::TTbOID:
            AssignOIDText(out.text_, Content(n));
            break;
        case TTagKind::TTbNull:
            break;
        case TTagKind::TTbSeq:
            if (!e.Table)
                throw EXarInvalidData("ReadSequence: nil child in tag table.  Tag " + std::to_string(e.TagNumber) + ".");
            ReadFields(*e.Table, n.FirstChild, out);
            break;
        case TTagKind::TTBSeqOf:
            ReadSequenceOf(e, n, out);
            break;
        case TTagKind::TTbChoice:
            // A CHOICE as the element of a SEQUENCE OF or a CHOICE alternative.
            if (ReadChoice(e, index, out) == kNoMatch) throw EXarError("ReadChoice: Can't locate a valid CHOICE tag.");
            break;
        case TTagKind::TTbExt:
            ReadExternal(n, out);
            break;
        case TTagKind::TTbIntList:
        case TTagKind::TTbStrList: {
            size_t count = 0;
            for (int32_t c = n.FirstChild; c >= 0; c = Node(c).Next) ++count;
            MakeSlots(out.children_, count);
            size_t i = 0;
            for (int32_t c = n.FirstChild; c >= 0; c = Node(c).Next, ++i) {
                const TNode& cn = Node(c);
                if (cn.Constructed) throw EXarInvalidData("ReadList: constructed list item");
                TBERValue& item = out.children_[i];
                item.present_ = true;
                if (e.Kind == TTagKind::TTbIntList) {
                    item.kind_ = TTagKind::TTbInt;
                    item.number_ = Integer32(cn);
                } else {
                    item.kind_ = TTagKind::TTbPChar;
                    AssignText(item.text_, Content(cn));
                }
            }
            break;
        }
        case TTagKind::TTbEnd:
            throw EXarInvalidData("ReadTags: Invalid tag type");
        }
    }

    void ReadSequenceOf(const TTagEntry& e, const TNode& n, TBERValue& out)
    {
        const TTagEntry* element = e.Element;
        if (!element) throw EXarInvalidData("ReadSequenceOf: nil child table found, tag " + std::to_string(e.TagNumber));
        size_t count = 0;
        for (int32_t c = n.FirstChild; c >= 0; c = Node(c).Next) ++count;
        MakeSlots(out.children_, count);
        size_t i = 0;
        for (int32_t c = n.FirstChild; c >= 0; c = Node(c).Next, ++i) {
            TBERValue& item = out.children_[i];
            if (element->Kind == TTagKind::TTbSeq) {
                // The items' own tags are not compared.
                const TNode& cn = Node(c);
                if (!cn.Constructed) throw EXarInvalidData("ReadSequenceOf: primitive element for a sequence");
                if (!element->Table)
                    throw EXarInvalidData("ReadSequenceOf: nil child table found, tag " + std::to_string(e.TagNumber));
                if (element->Secret) MarkSecret(cn);
                ReadFields(*element->Table, cn.FirstChild, item);
            } else {
                ReadEntry(*element, c, item);
            }
        }
    }

    void ReadExternal(const TNode& n, TBERValue& out)
    {
        out.number_ = 0;
        int32_t c = n.FirstChild;
        bool haveOid = false;
        while (c >= 0) {
            const TNode& cn = Node(c);
            if (cn.Class != BER_UNIVERSAL) break;
            if (cn.Tag == BER_OID && !cn.Constructed && !haveOid) {
                // Records of one response mostly share their syntax OID.
                const std::string_view oid = Content(cn);
                if (oid.empty() || oid != lastOid_) {
                    lastOidText_.clear();
                    AppendOIDText(lastOidText_, oid);
                    lastOid_ = oid;
                }
                // Made to size: a copy would ask malloc for twice the inline buffer.
                AssignText(out.text_, lastOidText_);
                haveOid = true;
            } else if (cn.Tag != BER_INTEGER && cn.Tag != BER_OBJECTDESCRIPTOR) {
                break;
            }
            c = cn.Next;
        }
        if (c < 0) throw EXarError("Readexternal: missing encoding");
        const TNode& enc = Node(c);
        MakeSlots(out.children_, 1);
        TBERValue& content = out.children_[0];
        if (enc.Tag == 1) {
            if (enc.Constructed) throw EXarInvalidData("ReadExternal: constructed octet-aligned encoding");
            out.number_ = 1;
            content.kind_ = TTagKind::TTbOctets;
            content.present_ = true;
            AssignText(content.text_, Content(enc));
            if (secrets_ && ExternalSecretFinder())
                for (const auto& [from, to] : ExternalSecretFinder()(out.text_, content.text_))
                    secrets_->emplace_back(enc.Offset + from, enc.Offset + to);
        } else if (enc.Tag == 0) {
            if (!haveOid) throw EXarError("ReadExternal: missing direct-reference");
            if (!enc.Constructed) throw EXarInvalidData("ReadExternal: primitive single-ASN1-type encoding");
            if (const TExternalType* row = FindExternalType(out.text_)) {
                ReadValueContent(*row, enc.FirstChild, out.text_, content);
            } else {
                // No row: keep the octets so the value can travel on unchanged.
                content.kind_ = TTagKind::TTbOctets;
                content.present_ = true;
                AssignText(content.text_, Content(enc));
                out.raw_ = true;
            }
        } else {
            throw EXarError("ReadExternal: unknown encoding " + out.text_);
        }
    }

    // A single-ASN1-type content; while tracing, the values the value
    // finder names are hidden with everything below them. The values keep
    // their places once read, so their ranges hold until the read ends.
    void ReadValueContent(const TExternalType& row, int32_t first, const std::string& oid, TBERValue& content)
    {
        if (!secrets_ || !ExternalValueSecretFinder()) {
            ReadEntry(row.Content, first, content);
            return;
        }
        TValueRanges own;
        TValueRanges* outer = valueRanges_;
        if (!outer) valueRanges_ = &own;
        try {
            ReadEntry(row.Content, first, content);
        } catch (...) {
            valueRanges_ = outer;
            throw;
        }
        for (const TBERValue* hidden : ExternalValueSecretFinder()(oid, content))
            for (const TValueRange& range : *valueRanges_)
                if (range.Value == hidden) secrets_->emplace_back(range.From, range.To);
        valueRanges_ = outer;
    }

    std::string_view buffer_;
    const TNode* nodes_;
    TRanges* secrets_;
    TValueRanges* valueRanges_ = nullptr;
    std::string_view lastOid_;
    std::string lastOidText_;
};

// ---------------------------------------------------------------------------
// Dump

namespace {

const char* ClassMark(uint8_t cls)
{
    switch (cls) {
    case BER_UNIVERSAL: return "U ";
    case BER_APPLICATION: return "A ";
    case BER_PRIVATE: return "P  ";
    default: return "";
    }
}

class TDumper {
public:
    std::string Out;

    void Field(const TTagEntry& e, const TBERValue& v, int depth, bool secret)
    {
        secret = secret || e.Secret || (!hidden_.empty() && IsHiddenValue(hidden_, &v));
        Out.append(static_cast<size_t>(depth) * 2, ' ');
        Out += "tag=";
        Out += ClassMark(e.TagClass);
        Out += std::to_string(e.TagNumber);
        Out += ", ";
        Out += TagKindName(e.Kind);
        Out += " = ";
        if (!v.IsPresent()) {
            Out += "NONE\r\n";
            return;
        }
        if (secret) {
            Out += "***\r\n";
            return;
        }
        switch (e.Kind) {
        case TTagKind::TTbInt:
        case TTagKind::TTbBool:
        case TTagKind::TTbInt64:
            Out += std::to_string(v.GetInt());
            break;
        case TTagKind::TTbNull:
            Out += "EXISTS";
            break;
        case TTagKind::TTbOctets:
        case TTagKind::TTbOctStr:
            Out += "(" + std::to_string(v.GetText().size()) + " bytes)";
            break;
        case TTagKind::TTbBits:
        case TTagKind::TTbPOID:
        case TTagKind::TTbOID:
        case TTagKind::TTbPChar:
        case TTagKind::TTbString:
        case TTagKind::TTbBigInt:
            Out += v.GetText().size() > 1024 ? std::string("LONG") : v.GetText();
            break;
        case TTagKind::TTbSeq:
            Out += "\r\n";
            if (e.Table)
                for (uint32_t i = 0; i < e.Table->Count && i < v.GetCount(); ++i)
                    Field(e.Table->Entries[i], v[i], depth + 1, false);
            return;
        case TTagKind::TTBSeqOf:
            Out += "(" + std::to_string(v.GetCount()) + " elements)\r\n";
            if (e.Element)
                for (const auto& item : v.Items()) Field(*e.Element, item, depth + 1, false);
            return;
        case TTagKind::TTbChoice: {
            Out += std::to_string(v.GetChoice()) + "\r\n";
            const int64_t disc = v.GetChoice();
            if (e.Table)
                for (uint32_t i = 0; i < e.Table->Count; ++i) {
                    const TTagEntry& ae = e.Table->Entries[i];
                    if (ae.TagNumber == (disc < 0 ? -disc : disc) && (ae.TagClass == BER_UNIVERSAL) == (disc < 0)) {
                        Field(ae, v.GetAlternative(), depth + 1, false);
                        break;
                    }
                }
            return;
        }
        case TTagKind::TTbExt: {
            Out += v.GetDirectReference();
            if (v.GetEncoding() == 1) {
                Out += " octets (" + std::to_string(v.GetContent().GetText().size()) + " bytes)\r\n";
                return;
            }
            const TExternalType* row = v.IsRawContent() ? nullptr : FindExternalType(v.GetDirectReference());
            if (!row) {
                Out += " ASN.1 (" + std::to_string(v.GetContent().GetText().size()) + " bytes)\r\n";
                return;
            }
            Out += " ASN.1\r\n";
            if (ExternalValueSecretFinder())
                for (const TBERValue* hidden : ExternalValueSecretFinder()(v.GetDirectReference(), v.GetContent()))
                    hidden_.push_back(hidden);
            Field(row->Content, v.GetContent(), depth + 1, false);
            return;
        }
        case TTagKind::TTbIntList:
            for (const auto& item : v.Items()) Out += std::to_string(item.GetInt()) + " ";
            break;
        case TTagKind::TTbStrList:
            for (const auto& item : v.Items()) Out += "'" + item.GetText() + "' ";
            break;
        case TTagKind::TTbEnd:
            break;
        }
        Out += "\r\n";
    }

private:
    std::vector<const TBERValue*> hidden_;  // values the value finder named
};

void LogDecode(std::string_view buffer, const TRanges& secrets, const TBERValue& value, const TTagEntry& entry)
{
    TLogger& log = GetLogger();
    log.Write("Decoding data:");
    log.Write(HexDump(buffer, secrets));
    log.Write(DumpValue(value, entry));
}

}  // namespace

void SetExternalSecretFinder(TExternalSecretFinder finder) { ExternalSecretFinder() = std::move(finder); }

void SetExternalValueSecretFinder(TExternalValueSecretFinder finder)
{
    ExternalValueSecretFinder() = std::move(finder);
}

std::string DumpValue(const TBERValue& value, const TTagEntry& entry)
{
    TDumper dumper;
    dumper.Field(entry, value, 0, false);
    return std::move(dumper.Out);
}

std::string HexDump(std::string_view octets, const TRanges& masked)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(octets.size() * 3 + octets.size() / 8 + 4);
    for (size_t i = 0; i < octets.size(); ++i) {
        if (i % 16 == 0) out += "\r\n";
        bool hide = false;
        for (const auto& [from, to] : masked)
            if (i >= from && i < to) {
                hide = true;
                break;
            }
        if (hide) {
            out += "** ";
        } else {
            const uint8_t o = static_cast<uint8_t>(octets[i]);
            out.push_back(digits[o >> 4]);
            out.push_back(digits[o & 15]);
            out.push_back(' ');
        }
    }
    out += "\r\n";
    return out;
}

// ---------------------------------------------------------------------------
// Entry points

TBERValue DecodeValue(std::string_view buffer, const TTagEntry& entry)
{
    const TBERLimits& limits = GetBERLimits();
    if (buffer.size() > limits.MaxPDUSize) throw EBERError("DecodePDU: PDU exceeds the maximum size");
    if (buffer.empty()) throw EBERError("CreateBERTree: unable to decode tag data");
    // The element views are scratch space, kept per thread between calls up
    // to the writer's bound: the replies of a long present, each a few
    // hundred thousand elements, grew it again from nothing every time.
    static thread_local std::vector<TNode> nodes;
    if (nodes.size() * sizeof(TNode) > (16u << 20)) std::vector<TNode>().swap(nodes);
    size_t pos = 0;
    TNodeBuilder(buffer, nodes).Parse(pos, buffer.size(), 0);
    const bool trace = GetLogger().IsEnabled();
    TRanges secrets;
    TBERReader reader(buffer.substr(0, pos), nodes.data(), trace ? &secrets : nullptr);
    TBERValue value;
    TTagEntry root = entry;
    root.Optional = false;
    try {
        reader.ReadEntry(root, 0, value);
    } catch (...) {
        // The octets are not shown: a secret past the fault could not be masked.
        if (trace) GetLogger().Log("Decoding data: %zu octets that do not decode\r\n", buffer.size());
        throw;
    }
    if (trace) LogDecode(buffer.substr(0, pos), secrets, value, entry);
    return value;
}

TBERValue DecodePDU(std::string_view buffer)
{
    return DecodeValue(buffer, PDUEntry());
}

std::string EncodePDU(const TBERValue& pdu)
{
    return EncodeValue(pdu, PDUEntry());
}

TBERValue DecodePDUTree(const TBERTag& tree)
{
    return DecodePDU(tree.EncodedData());
}

}  // namespace halvex
