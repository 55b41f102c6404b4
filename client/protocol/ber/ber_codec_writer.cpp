/*
 * Encodes a TBERValue tree into BER octets, guided by a tag table entry for each value.
 * EncodeValue creates a writer and passes it the root; WriteEntry sends each value to
 * WriteEntryBody, which picks a form by the entry's kind and comes back to WriteEntry for sequence
 * fields, list elements, choice alternatives and EXTERNAL content. Since output grows towards the
 * front, siblings go last to first, and each element puts down content, then length, then
 * identifier. Take joins the result, and the positions of secret fields are tracked alongside for
 * the hex dump in the trace.
 */
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_codec_internal.h"
#include "client/protocol/ber/ber_encoded.h"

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

// ---------------------------------------------------------------------------
// Writing: back to front, so every length is known before its header.

class TBERWriter {
public:
    // The scratch buffer stays with the thread, so that large PDUs do not
    // regrow it on every call.
    TBERWriter() : buf_(Scratch())
    {
        if (buf_.size() < 4096) buf_.resize(4096);
        // An empty writer starts at the very end of the buffer. Octets left below start_ by an
        // earlier writer are never read, so nothing is cleared.
        start_ = buf_.size();
    }

    ~TBERWriter()
    {
        // Above 16 MiB the memory is given back, so one huge PDU does not stay pinned to the
        // thread; the next constructor grows the empty string to 4096 again.
        if (buf_.size() > (16u << 20)) std::string().swap(buf_);
    }

    // Counts the held texts too, although they are not in the scratch buffer. Marks and lengths
    // must come from here; buf_.size() - start_ alone would make enclosing lengths too short.
    size_t Size() const { return buf_.size() - start_ + heldBytes_; }

    // The PDU front to back: the scratch octets with the held texts put back
    // where they were written, each copied once, into the PDU itself.
    std::string Take() const
    {
        if (held_.empty()) return buf_.substr(start_);
        std::string octets;
        octets.reserve(Size());
        size_t from = start_;
        // The text held last lies nearest the front, hence the backward walk. With 3 octets
        // written, then a held text, then 4 header octets, After is 3: the 4 header octets are
        // copied, then the text, then the final 3.
        for (size_t i = held_.size(); i-- > 0;) {
            const size_t at = buf_.size() - held_[i].After;
            octets.append(buf_, from, at - from);
            octets.append(held_[i].Text);
            from = at;
        }
        octets.append(buf_, from, std::string::npos);
        return octets;
    }

    TRanges TakeSecrets() const
    {
        TRanges ranges;
        const size_t total = Size();
        // Sizes count from the back of the PDU, ranges from its front, so the pair swaps. In a PDU
        // of 100 octets, a field that took the size from 10 to 30 becomes the range 70 to 90.
        for (auto [before, after] : secrets_) ranges.emplace_back(total - after, total - before);
        return ranges;
    }

    // Writes one field; absent optional fields write nothing.
    void WriteEntry(const TTagEntry& e, const TBERValue& v)
    {
        const size_t mark = Size();
        WriteEntryBody(e, v);
        // The test follows the write because WriteExternal fills hidden_ during it. The lookup
        // uses the address of v, so callers must pass the node of the tree, not a copy. An
        // unchanged size means the field was left out and has no range.
        if ((e.Secret || (!hidden_.empty() && IsHiddenValue(hidden_, &v))) && Size() != mark)
            secrets_.emplace_back(mark, Size());
    }

    // EncodedExternal's value: the content written now, by the OID's row, as
    // WriteExternal would write it, and kept as raw content.
    static TBERValue Encoded(std::string oid, const TBERValue& content)
    {
        const TExternalType* row = FindExternalType(oid);
        if (!row) throw EXarError("WriteExternal: unknown OID " + oid);
        std::string octets;
        {
            // The writer must be gone before another starts on this thread: both would use the
            // same scratch buffer from its end and overwrite each other.
            TBERWriter writer;
            writer.WriteEntry(row->Content, content);
            octets = writer.Take();
        }
        TBERValue v = TBERValue::ExternalValue(std::move(oid), TBERValue::Text(std::move(octets), TTagKind::TTbOctets));
        // Tells WriteExternal to copy these octets as they are under the [0] header, with no table
        // lookup.
        v.raw_ = true;
        return v;
    }

private:
    // Guarantees n free octets in front of start_. It may swap the buffer, so pointers into buf_
    // must be taken after this call.
    void Reserve(size_t n)
    {
        if (start_ < n) [[unlikely]] Grow(n);
    }

    [[gnu::noinline]] void Grow(size_t n)
    {
        const size_t used = buf_.size() - start_;
        size_t capacity = buf_.size() * 2;
        while (capacity < used + n) capacity *= 2;
        // The used octets move to the end of the new buffer, since free room is needed in front.
        // With 4096 octets of which 4000 are used, asking for 200 gives 8192 and start_ becomes
        // 4192. Sizes measured from the end, such as THeldText::After, stay valid.
        std::string bigger(capacity, '\0');
        if (used) std::memcpy(bigger.data() + capacity - used, buf_.data() + start_, used);
        buf_.swap(bigger);
        start_ = capacity - used;
    }

    void PutBytes(std::string_view bytes)
    {
        // An empty view may have a null data pointer, as for TTbNull, which must not reach memcpy.
        if (bytes.empty()) return;
        Reserve(bytes.size());
        start_ -= bytes.size();
        std::memcpy(buf_.data() + start_, bytes.data(), bytes.size());
    }

    // Long texts of the value being written (records) are not copied into the
    // scratch buffer: Take copies them once, into the PDU. The value outlives
    // the writer, so they are held by view.
    void PutText(const std::string& text)
    {
        if (text.size() < kHeldText) {
            PutBytes(text);
            return;
        }
        // Records the place as a distance from the end, which neither later writes nor Grow can
        // change.
        held_.push_back({buf_.size() - start_, text});
        heldBytes_ += text.size();
    }

    void PutByte(uint8_t b)
    {
        Reserve(1);
        buf_[--start_] = static_cast<char>(b);
    }

    // Headers are written with one room check each: a check per octet was
    // a fifth of encoding a response.
    [[gnu::always_inline]] void PutLength(size_t length)
    {
        if (length > 0x7FFFFFFFu) throw EBERError("EncodeLength: length too large");
        // Five octets is the most a length can take: one count octet and four for values up to
        // 0x7FFFFFFF.
        Reserve(5);
        char* at = buf_.data() + start_;
        if (length < 128) {
            *--at = static_cast<char>(length);
        } else {
            // Long form, lowest octet first because writing runs backwards. 300 is 0x12C: 2C, 01,
            // then 0x80 | 2 are written, which reads as 82 01 2C.
            int n = 0;
            for (size_t l = length; l; l >>= 8, ++n) *--at = static_cast<char>(l & 0xFF);
            *--at = static_cast<char>(0x80 | n);
        }
        start_ = static_cast<size_t>(at - buf_.data());
    }

    [[gnu::always_inline]] void PutIdentifier(int32_t tagNumber, uint8_t tagClass, bool constructed)
    {
        // A negative number marks an entry without a tag of its own. Only a choice can be written
        // that way, as it then skips CloseConstructed.
        if (tagNumber < 0) throw EXarInvalidData("WriteTags: untagged field " + std::to_string(tagNumber));
        const uint8_t head = static_cast<uint8_t>(((tagClass & 3) << 6) | (constructed ? 0x20 : 0));
        uint32_t number = static_cast<uint32_t>(tagNumber);
        // One leading octet plus at most five groups of 7 bits for a 31-bit tag number.
        Reserve(6);
        char* at = buf_.data() + start_;
        if (number < 31) {
            *--at = static_cast<char>(head | number);
        } else {
            *--at = static_cast<char>(number & 0x7F);
            // The last group, already written, has its top bit clear; those in front of it have it
            // set to say that more follow. Tag 201 in class 2, constructed, reads as BF 81 49.
            for (number >>= 7; number; number >>= 7) *--at = static_cast<char>(0x80 | (number & 0x7F));
            *--at = static_cast<char>(head | 0x1F);
        }
        start_ = static_cast<size_t>(at - buf_.data());
    }

    void PutPrimitive(const TTagEntry& e, std::string_view content)
    {
        PutBytes(content);
        PutLength(content.size());
        PutIdentifier(e.TagNumber, e.TagClass, false);
    }

    void PutPrimitive(int32_t tag, uint8_t cls, std::string_view content)
    {
        PutBytes(content);
        PutLength(content.size());
        PutIdentifier(tag, cls, false);
    }

    void PutPrimitiveText(const TTagEntry& e, const std::string& text)
    {
        PutText(text);
        PutLength(text.size());
        PutIdentifier(e.TagNumber, e.TagClass, false);
    }

    // The mark is Size() from before the content was written, so the difference is the content
    // length, nested headers and held texts included.
    void CloseConstructed(int32_t tag, uint8_t cls, size_t mark)
    {
        PutLength(Size() - mark);
        PutIdentifier(tag, cls, true);
    }

    void PutInteger(const TTagEntry& e, int64_t value)
    {
        char octets[8];
        int n = 0;
        // Minimal two's complement, last octet first.
        for (;;) {
            octets[n++] = static_cast<char>(value & 0xFF);
            const int64_t rest = value >> 8;
            // Stops once the remaining bits merely repeat the sign of the last octet. 128 gives 80
            // and needs a further 00 to stay positive, while -128 ends after the single octet 80.
            if ((rest == 0 && !(octets[n - 1] & 0x80)) || (rest == -1 && (octets[n - 1] & 0x80)) || n == 8) break;
            value = rest;
        }
        for (int i = 0; i < n; ++i) PutByte(static_cast<uint8_t>(octets[i]));
        PutLength(static_cast<size_t>(n));
        PutIdentifier(e.TagNumber, e.TagClass, false);
    }

    void WriteEntryBody(const TTagEntry& e, const TBERValue& v)
    {
        const bool present = v.present_;
        switch (e.Kind) {
        case TTagKind::TTbInt:
            if (v.number_ < INT32_MIN || v.number_ > INT32_MAX)
                throw EXarInvalidData("WriteTags: integer out of range, tag " + std::to_string(e.TagNumber));
            if (present || !e.Optional) PutInteger(e, v.number_);
            return;
        case TTagKind::TTbBool:
            // Shares the integer path, so true goes out as the single octet 01.
            if (present || !e.Optional) PutInteger(e, v.number_ != 0 ? 1 : 0);
            return;
        case TTagKind::TTbInt64:
            if (present || !e.Optional) {
                char content[8];
                // Unlike TTbInt, this kind has a fixed width: eight octets, highest first, even
                // for small values. 1 is seven octets of 00 and then 01.
                for (int i = 0; i < 8; ++i)
                    content[i] = static_cast<char>((static_cast<uint64_t>(v.number_) >> (56 - 8 * i)) & 0xFF);
                PutPrimitive(e, std::string_view(content, 8));
            }
            return;
        case TTagKind::TTbBigInt:
            if (present) {
                TBigInt big;
                try {
                    big.AssignDecimal(v.text_);
                } catch (const EInvalidArgument& error) {
                    // Data that does not fit the table: the codec's own class.
                    throw EXarInvalidData(std::string(error.what()) + ", tag " + std::to_string(e.TagNumber));
                }
                PutPrimitive(e, big.GetRaw());
            }
            return;
        case TTagKind::TTbBits:
            if (present || !e.Optional) PutPrimitive(e, EncodeBitStringContent(v.text_));
            return;
        case TTagKind::TTbOctets:
            // An optional octet field that is present but empty is left out, whereas TTbPChar
            // below writes it with length zero. A mandatory one is written in either case.
            if (present ? (!e.Optional || !v.text_.empty()) : !e.Optional) PutPrimitiveText(e, v.text_);
            return;
        case TTagKind::TTbPChar:
            if (present || !e.Optional) PutPrimitiveText(e, v.text_);
            return;
        case TTagKind::TTbString:
        case TTagKind::TTbOctStr:
            if (!present && !e.Optional)
                throw EXarError("WriteString: a non-optional PString is nil, tag " + std::to_string(e.TagNumber));
            if (present) PutPrimitiveText(e, v.text_);
            return;
        case TTagKind::TTbOID:
            if (!present && !e.Optional)
                throw EXarError("WriteOID: a non-optional PString is nil, tag " + std::to_string(e.TagNumber));
            if (present) PutPrimitive(e, EncodeOIDContent(v.text_));
            return;
        case TTagKind::TTbPOID:
            if (present || !e.Optional) PutPrimitive(e, EncodeOIDContent(v.text_));
            return;
        case TTagKind::TTbNull:
            if (present || !e.Optional) PutPrimitive(e, std::string_view());
            return;
        case TTagKind::TTbSeq:
            // An absent but mandatory sequence is still written: it has no children, so
            // WriteFields treats its fields as absent, and mandatory ones get their default or
            // throw.
            if (!present && e.Optional) return;
            if (!e.Table)
                throw EXarInvalidData("WriteSequence: child is nil on table tag " + std::to_string(e.TagNumber));
            {
                const size_t mark = Size();
                WriteFields(*e.Table, v);
                CloseConstructed(e.TagNumber, e.TagClass, mark);
            }
            return;
        case TTagKind::TTBSeqOf:
            if (!present && e.Optional) return;
            {
                const size_t mark = Size();
                WriteItems(e, v);
                CloseConstructed(e.TagNumber, e.TagClass, mark);
            }
            return;
        case TTagKind::TTbChoice:
            if (!present && e.Optional) return;
            {
                const size_t mark = Size();
                WriteChoice(e, v);
                // Without its own tag the choice adds no header; the tag of the chosen alternative
                // identifies it.
                if (e.TagNumber >= 0) CloseConstructed(e.TagNumber, e.TagClass, mark);
            }
            return;
        case TTagKind::TTbExt:
            if (!present && e.Optional) return;
            {
                const size_t mark = Size();
                WriteExternal(v);
                CloseConstructed(e.TagNumber, e.TagClass, mark);
            }
            return;
        case TTagKind::TTbIntList:
        case TTagKind::TTbStrList:
            if (!present && e.Optional) return;
            // An absent mandatory string list is an error, while an absent mandatory integer list
            // becomes an empty constructed element.
            if (!present && e.Kind == TTagKind::TTbStrList)
                throw EXarInvalidData("WriteStringList: List is nil, but not optional: tag " + std::to_string(e.TagNumber));
            {
                const size_t mark = Size();
                for (size_t i = v.children_.size(); i-- > 0;) {
                    const TBERValue& item = v.children_[i];
                    if (e.Kind == TTagKind::TTbIntList) {
                        if (item.number_ < INT32_MIN || item.number_ > INT32_MAX)
                            throw EXarInvalidData("WriteTags: integer out of range, tag " + std::to_string(e.TagNumber));
                        // List items have no table entry, so a temporary one carries the item tag
                        // and class into PutInteger.
                        const TTagEntry itemEntry{e.ListTag, e.ListClass, false, TTagKind::TTbInt, false, nullptr, nullptr, 0, 0};
                        PutInteger(itemEntry, item.number_);
                    } else {
                        PutPrimitive(e.ListTag, e.ListClass, item.text_);
                    }
                }
                CloseConstructed(e.TagNumber, e.TagClass, mark);
            }
            return;
        case TTagKind::TTbEnd:
            break;
        }
        throw EXarInvalidData("WriteTags: Invalid tag type");
    }

    // Children match table entries by position. A sequence with fewer children than the table has
    // entries counts the missing ones as absent, so fields added at the end of a table need no
    // change to shorter values.
    void WriteFields(const TTagTable& table, const TBERValue& seq)
    {
        static const TBERValue absent;
        for (uint32_t i = table.Count; i-- > 0;)
            WriteEntry(table.Entries[i], i < seq.children_.size() ? seq.children_[i] : absent);
    }

    void WriteItems(const TTagEntry& e, const TBERValue& v)
    {
        const TTagEntry* element = e.Element;
        if (!element) throw EXarInvalidData("WriteSequenceOf: child of sequence is nil for tag " + std::to_string(e.TagNumber));
        for (size_t i = v.children_.size(); i-- > 0;) {
            const TBERValue& item = v.children_[i];
            if (element->Kind == TTagKind::TTbSeq) {
                if (!item.present_ && element->Optional)
                    throw EXarInvalidData("WriteSequenceOf: element data pointer is nil, tag " + std::to_string(e.TagNumber));
                if (!element->Table)
                    throw EXarInvalidData("WriteSequenceOf: child of sequence is nil for tag " + std::to_string(e.TagNumber));
            }
            WriteEntry(*element, item);
        }
    }

    // The discriminator is the tag number, negated for universal tags: -2 selects the entry with
    // universal tag 2, and 2 the one with tag 2 in another class. The first match in the table
    // wins, and other classes are not told apart.
    void WriteChoice(const TTagEntry& e, const TBERValue& v)
    {
        if (!e.Table) throw EXarInvalidData("WriteChoice: nil alternatives table, tag " + std::to_string(e.TagNumber));
        const int64_t disc = v.number_;
        const int64_t tag = disc < 0 ? -disc : disc;
        const bool universal = disc < 0;
        for (uint32_t i = 0; i < e.Table->Count; ++i) {
            const TTagEntry& ae = e.Table->Entries[i];
            if (ae.TagNumber != tag || (ae.TagClass == BER_UNIVERSAL) != universal) continue;
            // A present alternative is written even when its entry is marked optional.
            static const TBERValue absent;
            const TBERValue& alt = v.children_.empty() ? absent : v.children_[0];
            // The table is shared, so the flag is cleared on a copy.
            TTagEntry mandatory = ae;
            mandatory.Optional = false;
            WriteEntry(mandatory, alt);
            return;
        }
        throw EXarInvalidData("WriteChoice: - unknown Kind value of " + std::to_string(disc));
    }

    // number_ selects the encoding: 1 puts the text as octets under a primitive [1], 0 puts a
    // typed value under a constructed [0] and needs an OID. The OID comes first in the PDU and is
    // therefore written last.
    void WriteExternal(const TBERValue& v)
    {
        static const TBERValue absent;
        const TBERValue& content = v.children_.empty() ? absent : v.children_[0];
        if (v.number_ == 1) {
            const size_t mark = Size();
            PutText(content.text_);
            PutLength(content.text_.size());
            PutIdentifier(1, BER_CONTEXT, false);
            // Written back to front: the content ends where the mark was.
            if (findSecrets_)
                for (const auto& [from, to] : ExternalSecretFinder()(v.text_, content.text_))
                    secrets_.emplace_back(mark + content.text_.size() - to, mark + content.text_.size() - from);
        } else if (v.number_ == 0) {
            if (v.text_.empty()) throw EXarError("WriteExternal: no OID provided for ASN.1 encoding");
            const size_t mark = Size();
            if (v.raw_) {
                PutText(content.text_);
            } else {
                const TExternalType* row = FindExternalType(v.text_);
                if (!row) throw EXarError("WriteExternal: unknown OID " + v.text_);
                // Must run before the content is written, because WriteEntry checks hidden_ as
                // each field is finished.
                if (findValueSecrets_)
                    for (const TBERValue* hidden : ExternalValueSecretFinder()(v.text_, content)) hidden_.push_back(hidden);
                WriteEntry(row->Content, content);
            }
            CloseConstructed(0, BER_CONTEXT, mark);
        } else {
            throw EXarError("WriteExternal: unsupported/unknown encoding");
        }
        if (!v.text_.empty()) {
            // Records of one response mostly share their syntax OID.
            if (v.text_ != lastOidText_) {
                // The text is stored after the encoding succeeds, so the two always belong
                // together even if EncodeOIDContent throws.
                lastOid_ = EncodeOIDContent(v.text_);
                lastOidText_ = v.text_;
            }
            PutPrimitive(BER_OID, BER_UNIVERSAL, lastOid_);
        }
    }

    struct THeldText {
        size_t After;  // the scratch octets written before it (they follow it in the PDU)
        std::string_view Text;
    };
    // Texts of this many octets or more are held by view; shorter ones are copied into the scratch
    // buffer.
    static constexpr size_t kHeldText = 256;
    std::vector<THeldText> held_;
    size_t heldBytes_ = 0;

    std::string lastOidText_;
    std::string lastOid_;
    // Secret positions serve only the trace's hex dump, so the finders are skipped when logging is
    // off or none is set.
    bool findSecrets_ = GetLogger().IsEnabled() && ExternalSecretFinder() != nullptr;
    bool findValueSecrets_ = GetLogger().IsEnabled() && ExternalValueSecretFinder() != nullptr;
    std::vector<const TBERValue*> hidden_;  // values the value finder named

    static std::string& Scratch()
    {
        static thread_local std::string scratch;
        return scratch;
    }

    std::string& buf_;
    // Index of the first used octet in buf_; everything from here to the end is output.
    size_t start_;
    TRanges secrets_;  // (size before, size after) of secret fields
};

TBERValue EncodedExternal(std::string oid, TBERValue content)
{
    // The trace dumps the content's fields and hides its secrets: it gets the tree.
    if (GetLogger().IsEnabled()) return TBERValue::ExternalValue(std::move(oid), std::move(content));
    // Encoding here means an unknown OID or bad content throws from this call; with the trace on,
    // the same error appears only when the whole PDU is encoded.
    return TBERWriter::Encoded(std::move(oid), content);
}

std::string EncodeValue(const TBERValue& value, const TTagEntry& entry)
{
    const bool trace = GetLogger().IsEnabled();
    if (trace) {
        GetLogger().Write("\r\nEncoding PDU:\r\n");
        // Dumped before encoding starts, so a value that makes the writer throw is already in the
        // log.
        GetLogger().Write(DumpValue(value, entry));
    }
    TBERWriter writer;
    TTagEntry root = entry;
    // The root is asked for explicitly, so an absent optional root is treated as mandatory instead
    // of being skipped.
    root.Optional = false;
    writer.WriteEntry(root, value);
    // Some kinds, such as an absent TTbBigInt, write nothing even when mandatory; an empty PDU is
    // reported here.
    if (writer.Size() == 0) throw EXarInvalidData("EncodePDU: nothing to encode");
    std::string octets = writer.Take();
    if (trace) {
        GetLogger().Write("Encoded data:");
        GetLogger().Write(HexDump(octets, writer.TakeSecrets()));
    }
    return octets;
}

}  // namespace halvex
