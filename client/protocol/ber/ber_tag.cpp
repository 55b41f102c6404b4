/*
 * Reads and writes BER headers, tells when a growing buffer holds a whole element, converts
 * content octets to and from C++ values, and builds element trees from these parts. ReadIdentifier
 * and ReadLength return false while octets are lacking and throw EBERError for octets that more
 * input could not mend; the scanner and the tree reader both rest on them. A tree made by the
 * value constructors owns its octets, while one from CreateBERTree points into the caller's
 * buffer; EncodedData writes either kind. The size, depth and element limits live in one shared
 * object, which a scanner copies when it is made and CreateBERTree consults as it reads.
 */
#include "client/protocol/ber/ber_tag.h"

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/big_int.h"
#include "utilities/exceptions.h"

#include <charconv>
#include <limits>

namespace halvex {

namespace {

// A function-local static exists from its first use, whatever order other translation units are
// initialised in. GetBERLimits hands out a reference to it, so a holder of that reference sees
// later changes.
TBERLimits& Limits()
{
    static TBERLimits limits;
    return limits;
}

// Goes through uint8_t because char may be signed: 0x80 would turn into -128 and pass for a short
// length. There is no bounds check, so callers compare pos with the size first.
inline uint8_t Octet(std::string_view buffer, size_t pos)
{
    return static_cast<uint8_t>(buffer[pos]);
}

// Header at pos: identifier and length; false when incomplete.
bool ReadHeader(std::string_view buffer, size_t& pos, uint32_t& tag, bool& constructed,
                uint8_t& cls, int32_t& length)
{
    // When the identifier is whole but the length is not, pos has already moved past the
    // identifier. Scan therefore passes a copy and keeps its own position.
    return ReadIdentifier(buffer, pos, tag, constructed, cls) && ReadLength(buffer, pos, length);
}

}  // namespace

const TBERLimits& GetBERLimits()
{
    return Limits();
}

void SetBERLimits(const TBERLimits& limits)
{
    HX_ASSERT(limits.MaxDepth > 0 && limits.MaxPDUSize > 0 && limits.MaxElements > 0,
              "SetBERLimits: limits must be positive");
    // Lengths are held in int32_t, with -1 for the indefinite form, so a larger limit could not be
    // represented.
    HX_ASSERT(limits.MaxPDUSize <= 0x7FFFFFFFu, "SetBERLimits: a PDU is at most 2 GiB");
    Limits() = limits;
}

bool ReadIdentifier(std::string_view buffer, size_t& pos, uint32_t& tagNumber, bool& constructed,
                    uint8_t& tagClass)
{
    if (pos >= buffer.size()) return false;
    const uint8_t first = Octet(buffer, pos);
    size_t p = pos + 1;
    uint32_t number = first & 0x1F;
    // Five set bits announce a tag number in base-128 digits that follow, highest first, with the
    // top bit set on all but the last. BF 81 49 is class 2, constructed, number 1 * 128 + 73 =
    // 201.
    if (number == 0x1F) {
        number = 0;
        for (;;) {
            if (p >= buffer.size()) return false;
            const uint8_t o = Octet(buffer, p++);
            // Tested before the shift: a number up to 0xFFFFFF can take seven more bits and reach
            // at most 2^31-1.
            if (number > (0x7FFFFFFFu >> 7)) throw EBERError("ReadIdentifier: tag number too large");
            number = (number << 7) | (o & 0x7F);
            if (!(o & 0x80)) break;
        }
    }
    tagClass = first >> 6;
    constructed = (first & 0x20) != 0;
    tagNumber = number;
    // pos and the outputs are stored last, so a false return leaves them as they were and the
    // caller can retry with more octets.
    pos = p;
    return true;
}

bool ReadLength(std::string_view buffer, size_t& pos, int32_t& length)
{
    if (pos >= buffer.size()) return false;
    const uint8_t first = Octet(buffer, pos);
    if (first < 0x80) {
        length = first;
        pos += 1;
        return true;
    }
    if (first == 0x80) {
        length = -1;
        pos += 1;
        return true;
    }
    const size_t count = first & 0x7F;
    // Refused before checking that the octets are there, so the caller does not wait for more
    // input. This also rejects a small value padded to five octets.
    if (count > 4) throw EBERError("ReadLength: length too large");
    if (pos + 1 + count > buffer.size()) return false;
    uint32_t value = 0;
    // Big-endian: 82 01 2C gives 1 * 256 + 44 = 300 and moves pos by three.
    for (size_t i = 0; i < count; ++i) value = (value << 8) | Octet(buffer, pos + 1 + i);
    if (value > 0x7FFFFFFFu) throw EBERError("ReadLength: length too large");
    length = static_cast<int32_t>(value);
    pos += 1 + count;
    return true;
}

void AppendIdentifier(std::string& out, uint32_t tagNumber, uint8_t tagClass, bool constructed)
{
    const char head = static_cast<char>(((tagClass & 3) << 6) | (constructed ? 0x20 : 0));
    if (tagNumber < 31) {
        out.push_back(static_cast<char>(head | static_cast<char>(tagNumber)));
        return;
    }
    out.push_back(static_cast<char>(head | 0x1F));
    // Five 7-bit digits hold 35 bits, enough for any uint32_t. They are gathered lowest first and
    // written in reverse: 201 gives 49, 01 and goes out as 81 49.
    char digits[5];
    int n = 0;
    do {
        digits[n++] = static_cast<char>(tagNumber & 0x7F);
        tagNumber >>= 7;
    } while (tagNumber);
    while (n > 1) out.push_back(static_cast<char>(digits[--n] | 0x80));
    out.push_back(digits[0]);
}

// Writes the shortest definite form: 127 is 7F, 128 is 81 80, 300 is 82 01 2C. The upper bound
// matches what ReadLength accepts and keeps the count at four octets or fewer.
void AppendLength(std::string& out, size_t length)
{
    if (length < 128) {
        out.push_back(static_cast<char>(length));
        return;
    }
    if (length > 0x7FFFFFFFu) throw EBERError("EncodeLength: length too large");
    int n = 0;
    for (size_t v = length; v; v >>= 8) ++n;
    out.push_back(static_cast<char>(0x80 | n));
    while (n--) out.push_back(static_cast<char>((length >> (8 * n)) & 0xFF));
}

std::string EncodeIdentifier(uint32_t tagNumber, uint8_t tagClass, bool constructed)
{
    std::string out;
    AppendIdentifier(out, tagNumber, tagClass, constructed);
    return out;
}

std::string EncodeLength(int32_t length)
{
    // Stops the -1 that stands for an indefinite length before the cast would turn it into a huge
    // size.
    if (length < 0) throw EBERError("EncodeLength: negative length");
    std::string out;
    AppendLength(out, static_cast<size_t>(length));
    return out;
}

// ---------------------------------------------------------------------------
// Whole-element test

TBERScanner::TBERScanner() : limits_(GetBERLimits()) {}

TBERScanner::TBERScanner(const TBERLimits& limits) : limits_(limits) {}

// Needed before a scanner is used for another element. Otherwise Scan would measure the new buffer
// against the old element's end. The limits are kept.
void TBERScanner::Reset()
{
    started_ = false;
    pos_ = 0;
    depth_ = 0;
    total_ = -1;
}

// pos_ is the next octet to look at and depth_ the number of indefinite-length elements still
// open. State moves on only after a whole header, so a false return can be resumed with a longer
// buffer. For 30 80 02 01 05 00 00, pos_ goes 2, 5, 7 and depth_ 1, 1, 0, giving a total of 7.
bool TBERScanner::Scan(std::string_view buffer)
{
    if (!started_) {
        size_t p = 0;
        uint32_t tag;
        bool constructed;
        uint8_t cls;
        int32_t length;
        if (!ReadHeader(buffer, p, tag, constructed, cls, length)) return false;
        started_ = true;
        if (length >= 0) {
            // A definite outer length settles the total from the header alone: 30 82 01 2C means 4
            // + 300 = 304 octets. An oversized element is refused here, before its content
            // arrives, and the content itself is not examined.
            total_ = static_cast<int64_t>(p) + length;
            if (static_cast<uint64_t>(total_) > limits_.MaxPDUSize) throw EBERError("BER element exceeds the maximum PDU size");
            pos_ = static_cast<size_t>(total_);
            depth_ = 0;
        } else {
            if (!constructed) throw EBERError("Error: indefinite-len ASN.1 primitive");
            pos_ = p;
            depth_ = 1;
        }
    }
    // Also the answer for repeated calls once the end is known: just compare sizes.
    if (depth_ == 0) return buffer.size() >= pos_;
    while (depth_ > 0) {
        if (pos_ > limits_.MaxPDUSize) throw EBERError("BER element exceeds the maximum PDU size");
        if (pos_ >= buffer.size()) return false;
        // A zero octet at an element boundary begins end-of-contents, whose second octet must be
        // zero too. With just the first one present, the scan waits.
        if (Octet(buffer, pos_) == 0) {
            if (pos_ + 1 >= buffer.size()) return false;
            if (Octet(buffer, pos_ + 1) != 0) throw EBERError("BER: malformed end-of-contents");
            pos_ += 2;
            --depth_;
            continue;
        }
        size_t p = pos_;
        uint32_t tag;
        bool constructed;
        uint8_t cls;
        int32_t length;
        if (!ReadHeader(buffer, p, tag, constructed, cls, length)) return false;
        if (length >= 0) {
            // A definite element is stepped over unopened, and pos_ may now lie beyond the buffer;
            // the loop then returns false until enough has arrived. So depth_ counts indefinite
            // nesting alone, while ReadTree counts every constructed level.
            pos_ = p + static_cast<size_t>(length);
        } else {
            if (!constructed) throw EBERError("Error: indefinite-len ASN.1 primitive");
            if (depth_ >= limits_.MaxDepth) throw EBERError("BER: elements nested too deeply");
            ++depth_;
            pos_ = p;
        }
    }
    // The check at the top of the loop does not see the step over the last end-of-contents octets,
    // which may cross the limit.
    if (pos_ > limits_.MaxPDUSize) throw EBERError("BER element exceeds the maximum PDU size");
    total_ = static_cast<int64_t>(pos_);
    return true;
}

bool BERElementComplete(std::string_view buffer, int64_t& totalLength)
{
    TBERScanner scanner;
    const bool complete = scanner.Scan(buffer);
    totalLength = scanner.GetTotalLength();
    return complete;
}

bool SkipElement(std::string_view buffer, size_t& pos, size_t& totalLength)
{
    // substr would throw std::out_of_range for such a position. At exactly the end the view is
    // empty and the scan reports an incomplete element.
    if (pos > buffer.size()) return false;
    TBERScanner scanner;
    if (!scanner.Scan(buffer.substr(pos))) return false;
    totalLength = static_cast<size_t>(scanner.GetTotalLength());
    pos += totalLength;
    return true;
}

bool FindEndOfContents(std::string_view buffer, size_t& pos, size_t& endPos)
{
    // Works on a copy so that pos and endPos change only on success.
    size_t p = pos;
    while (true) {
        // Looked for only at element boundaries, so zeros inside a child do not count: in 04 02 00
        // 00 00 00 the first four octets are one element and endPos becomes 6.
        if (p + 1 < buffer.size() && Octet(buffer, p) == 0 && Octet(buffer, p + 1) == 0) {
            p += 2;
            endPos = p;
            pos = p;
            return true;
        }
        size_t len;
        if (!SkipElement(buffer, p, len)) return false;
    }
}

// ---------------------------------------------------------------------------
// Content forms

std::string EncodeIntegerContent(int64_t value)
{
    char octets[8];
    for (int i = 0; i < 8; ++i) octets[i] = static_cast<char>((static_cast<uint64_t>(value) >> (56 - 8 * i)) & 0xFF);
    int start = 0;
    // Drops leading octets that merely repeat the sign, keeping at least one. 128 stays 00 80,
    // since 80 alone would read as -128; -300 becomes FE D4 and 0 a single 00.
    while (start < 7) {
        const uint8_t o = static_cast<uint8_t>(octets[start]);
        const uint8_t next = static_cast<uint8_t>(octets[start + 1]);
        if ((o == 0x00 && !(next & 0x80)) || (o == 0xFF && (next & 0x80)))
            ++start;
        else
            break;
    }
    return std::string(octets + start, static_cast<size_t>(8 - start));
}

int64_t DecodeInt64Content(std::string_view content)
{
    if (content.empty()) throw EBERError("GetInteger: no data");
    // Redundant sign octets in front are tolerated; the value must fit.
    size_t start = 0;
    while (content.size() - start > 8) {
        const uint8_t o = static_cast<uint8_t>(content[start]);
        const uint8_t next = static_cast<uint8_t>(content[start + 1]);
        if ((o == 0x00 && !(next & 0x80)) || (o == 0xFF && (next & 0x80)))
            ++start;
        else
            throw EBERError("GetInteger: integer too large");
    }
    // Starting from all ones for a negative number extends the sign as octets are shifted in: FE
    // D4 becomes -300. Shifting is done unsigned, and the loop above has left at most eight
    // octets.
    uint64_t value = (static_cast<uint8_t>(content[start]) & 0x80) ? ~uint64_t{0} : 0;
    for (size_t i = start; i < content.size(); ++i) value = (value << 8) | static_cast<uint8_t>(content[i]);
    return static_cast<int64_t>(value);
}

int32_t DecodeInt32Content(std::string_view content)
{
    const int64_t v = DecodeInt64Content(content);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EBERError("GetInteger: integer too large");
    return static_cast<int32_t>(v);
}

std::string EncodeBitStringContent(std::string_view bits)
{
    const size_t n = bits.size();
    std::string out(1 + (n + 7) / 8, '\0');
    // The first octet tells how many low bits of the last one are unused: 6 bits give 2, 8 give 0,
    // 9 give 7. An empty string is a lone 00.
    out[0] = n == 0 ? 0 : static_cast<char>(7 - ((n - 1) % 8));
    for (size_t i = 0; i < n; ++i) {
        const char c = bits[i];
        // Bits run from the high end of each octet. Any character other than y or Y counts as a
        // clear bit.
        if (c == 'y' || c == 'Y') out[1 + i / 8] = static_cast<char>(out[1 + i / 8] | (0x80 >> (i % 8)));
    }
    return out;
}

std::string DecodeBitStringContent(std::string_view content)
{
    if (content.empty()) throw EBERError("TBERTag: invalid bitstring data detected.");
    const uint8_t unused = static_cast<uint8_t>(content[0]);
    if (unused > 7) throw EBERError("TBERTag: invalid bitstring data detected.");
    // Signed on purpose: a lone 07 gives -7, which the test below turns into an empty string
    // instead of a huge count.
    const int64_t count = static_cast<int64_t>(content.size() - 1) * 8 - unused;
    std::string out;
    if (count <= 0) return out;
    out.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t o = static_cast<uint8_t>(content[1 + static_cast<size_t>(i / 8)]);
        out.push_back((o & (0x80 >> (i % 8))) ? 'y' : 'n');
    }
    return out;
}

namespace {

uint64_t ParseArc(std::string_view text, std::string_view remaining)
{
    uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, which refuses "10x"; from_chars itself
    // refuses signs, blanks and values beyond 64 bits.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        throw EBERError("FindOIDArc: invalid OID segment " + std::string(remaining));
    return value;
}

void AppendArc(std::string& out, uint64_t value)
{
    // Ten 7-bit digits cover 64 bits. 840 = 6 * 128 + 72 goes out as 86 48.
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n > 1) out.push_back(static_cast<char>(digits[--n] | 0x80));
    out.push_back(digits[0]);
}

}  // namespace

// The first two arcs share one number, so "1.2.840" becomes 2A (1 * 40 + 2) followed by 86 48.
std::string EncodeOIDContent(std::string_view dotted)
{
    std::string out;
    std::string_view rest = dotted;
    uint64_t first = 0;
    bool haveFirst = false;
    int index = 0;
    // The index test lets an empty string enter the loop once, where ParseArc rejects it.
    while (!rest.empty() || index == 0) {
        const size_t dot = rest.find('.');
        const std::string_view arcText = rest.substr(0, dot);
        const uint64_t arc = ParseArc(arcText, rest);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        // Without this, "1.2." would pass as "1.2", because the empty rest would just end the
        // loop.
        if (dot != std::string_view::npos && rest.empty()) throw EBERError("FindOIDArc: invalid OID segment ");
        if (index == 0) {
            first = arc;
            haveFirst = true;
        } else if (index == 1) {
            // X.690: the second arc is below 40 except under the first arc 2.
            if (first > 2 || (first < 2 && arc > 39) || arc > std::numeric_limits<uint64_t>::max() - 80)
                throw EBERError("CreateOID: invalid second arc in OID " + std::string(dotted));
            // Under arc 2 the second arc may be large: 2.999 gives 1079, written 88 37. The bound
            // checked above keeps the sum within 64 bits.
            AppendArc(out, first * 40 + arc);
        } else {
            AppendArc(out, arc);
        }
        if (out.size() > 50) throw EBERError("WriteOIDArc: encoding too large");
        ++index;
        if (dot == std::string_view::npos) break;
    }
    // A single arc such as "1" has written nothing by now, since the first arc waits for the
    // second.
    if (out.empty() || !haveFirst) throw EBERError("Error: invalid OID (" + std::string(dotted) + ")");
    return out;
}

void AppendOIDText(std::string& out, std::string_view content)
{
    if (content.empty()) throw EBERError("GetOID: no data");
    // The arcs are written to a local buffer and appended a few at a time:
    // one append per arc cost more than the arithmetic.
    char text[128];
    char* at = text;
    char* const flushAt = text + sizeof text - 48;  // room for two 20-digit arcs and their dots
    // Flushes the local buffer first, so out holds the arcs decoded before the bad octet when the
    // exception leaves.
    auto fail = [&] {
        out.append(text, at);
        throw EBERError("GetOID: bad data");
    };
    uint64_t value = 0;
    bool firstValue = true;
    for (size_t i = 0; i < content.size(); ++i) {
        const uint8_t o = static_cast<uint8_t>(content[i]);
        if (value > (std::numeric_limits<uint64_t>::max() >> 7)) fail();
        value = (value << 7) | (o & 0x7F);
        if (o & 0x80) {
            // A set top bit promises another octet, so on the last one the arc is cut short.
            if (i + 1 == content.size()) fail();
            continue;
        }
        if (at >= flushAt) {
            out.append(text, at);
            at = text;
        }
        if (firstValue) {
            // Undoes the packing of the first two arcs: 42 gives 1 and 2, while 80 and above
            // belong to arc 2, so 1079 gives 2 and 999.
            const uint64_t a = value < 80 ? value / 40 : 2;
            const uint64_t b = value - a * 40;
            at = std::to_chars(at, at + 24, a).ptr;
            *at++ = '.';
            at = std::to_chars(at, at + 24, b).ptr;
            firstValue = false;
        } else {
            *at++ = '.';
            at = std::to_chars(at, at + 24, value).ptr;
        }
        value = 0;
    }
    out.append(text, at);
}

std::string DecodeOIDContent(std::string_view content)
{
    std::string out;
    AppendOIDText(out, content);
    return out;
}

// ---------------------------------------------------------------------------
// TBERTag

TBERTag::TBERTag(uint32_t tagNumber, uint8_t tagClass, bool constructed)
    : tagNumber_(tagNumber), tagClass_(tagClass), constructed_(constructed)
{
}

// Children are destroyed with their parent through children_; nextSibling_ is a bare pointer and
// owns nothing.
TBERTag::~TBERTag() = default;

std::unique_ptr<TBERTag> TBERTag::Primitive(uint32_t tagNumber, uint8_t tagClass, std::string content)
{
    std::unique_ptr<TBERTag> tag(new TBERTag(tagNumber, tagClass, false));
    if (content.size() > 0x7FFFFFFFu) throw EBERError("TBERTag: content too large");
    tag->owned_ = std::move(content);
    // data_ views the tag's own string. That holds because the tag stays where it was allocated
    // and cannot be copied; a short string's characters may sit inside the object itself.
    tag->data_ = tag->owned_;
    tag->length_ = static_cast<int32_t>(tag->owned_.size());
    return tag;
}

std::unique_ptr<TBERTag> TBERTag::CreateBoolean(uint32_t tagNumber, bool value, uint8_t tagClass)
{
    return Primitive(tagNumber, tagClass, std::string(1, value ? '\x01' : '\x00'));
}

std::unique_ptr<TBERTag> TBERTag::CreateInteger(uint32_t tagNumber, int32_t value, uint8_t tagClass)
{
    return Primitive(tagNumber, tagClass, EncodeIntegerContent(value));
}

std::unique_ptr<TBERTag> TBERTag::CreateInt64(uint32_t tagNumber, int64_t value, uint8_t tagClass)
{
    // Fixed at eight octets, unlike CreateInteger: 5 is seven zero octets and 05.
    // DecodeInt64Content reads both forms.
    std::string content(8, '\0');
    for (int i = 0; i < 8; ++i) content[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint64_t>(value) >> (56 - 8 * i)) & 0xFF);
    return Primitive(tagNumber, tagClass, std::move(content));
}

std::unique_ptr<TBERTag> TBERTag::CreateBitString(uint32_t tagNumber, std::string_view bits, uint8_t tagClass)
{
    return Primitive(tagNumber, tagClass, EncodeBitStringContent(bits));
}

std::unique_ptr<TBERTag> TBERTag::CreateString(uint32_t tagNumber, std::string_view text, uint8_t tagClass)
{
    return Primitive(tagNumber, tagClass, std::string(text));
}

std::unique_ptr<TBERTag> TBERTag::CreateNull(uint32_t tagNumber, uint8_t tagClass)
{
    return Primitive(tagNumber, tagClass, std::string());
}

std::unique_ptr<TBERTag> TBERTag::CreateOID(uint32_t tagNumber, std::string_view dotted, uint8_t tagClass)
{
    return Primitive(tagNumber, tagClass, EncodeOIDContent(dotted));
}

std::unique_ptr<TBERTag> TBERTag::CreateBigInt(uint32_t tagNumber, std::string_view decimal, uint8_t tagClass)
{
    TBigInt value;
    value.AssignDecimal(decimal);
    return Primitive(tagNumber, tagClass, value.GetRaw());
}

std::unique_ptr<TBERTag> TBERTag::CreateConstructed(uint32_t tagNumber, uint8_t tagClass)
{
    return std::unique_ptr<TBERTag>(new TBERTag(tagNumber, tagClass, true));
}

std::unique_ptr<TBERTag> TBERTag::CreateBERTree(std::string_view buffer, size_t& pos)
{
    // pos is an offset into the buffer, so the size limit is counted from there and not from the
    // buffer's start.
    const size_t end = std::min(buffer.size(), GetBERLimits().MaxPDUSize + pos);
    size_t count = 0;
    return ReadTree(buffer, pos, end, 0, count);
}

// Reads one element and, when constructed, its children by recursion. end is the first offset that
// belongs to someone else, and count is shared by the whole tree, so MaxElements bounds the total
// and not each level.
std::unique_ptr<TBERTag> TBERTag::ReadTree(std::string_view buffer, size_t& pos, size_t end, int depth, size_t& count)
{
    if (++count > GetBERLimits().MaxElements) throw EBERError("CreateBERTree: too many elements");
    // Cutting the view at end keeps a child's header from being read out of octets that follow its
    // parent.
    std::string_view bounded = buffer.substr(0, end);
    uint32_t tagNumber;
    bool constructed;
    uint8_t tagClass;
    int32_t length;
    if (!ReadIdentifier(bounded, pos, tagNumber, constructed, tagClass))
        throw EBERError("CreateBERTree: unable to decode tag data");
    if (!ReadLength(bounded, pos, length)) throw EBERError("CreateBERTree: unable to decode length");
    // Written as a subtraction because pos is at most end here, whereas adding the length to pos
    // might overflow.
    if (length >= 0 && static_cast<size_t>(length) > end - pos)
        throw EBERError("CreateBERTree: element runs past the end of its buffer");
    // Both string types come out as one, so readers of the tree need to test for a single tag. The
    // change also shows in EncodedData, which writes 27 where 26 was read.
    if (tagClass == BER_UNIVERSAL && !constructed && tagNumber == BER_VISIBLESTRING) tagNumber = BER_GENERALSTRING;
    std::unique_ptr<TBERTag> tag(new TBERTag(tagNumber, tagClass, constructed));
    // Marks the tag as a view, which makes AddChild refuse it.
    tag->ownsData_ = false;
    tag->length_ = length;
    if (!constructed) {
        if (length < 0) throw EBERError("CreateBER: indefinite length was found in a primitive type");
        tag->data_ = buffer.substr(pos, static_cast<size_t>(length));
        pos += static_cast<size_t>(length);
        return tag;
    }
    // The outermost element has depth 0, so MaxDepth of 100 admits constructed elements at depths
    // 0 to 99. Primitives have returned already and may sit one level deeper.
    if (depth >= GetBERLimits().MaxDepth) throw EBERError("CreateBERTree: elements nested too deeply");
    const size_t contentEnd = length >= 0 ? pos + static_cast<size_t>(length) : end;
    TBERTag* previous = nullptr;
    for (;;) {
        if (length >= 0) {
            if (pos >= contentEnd) break;
        } else {
            // Must come before reading a child, or the two zeros would be taken for an element
            // with tag 0 and no content.
            if (pos + 1 < contentEnd && buffer[pos] == 0 && buffer[pos + 1] == 0) {
                pos += 2;
                break;
            }
            if (pos >= contentEnd) throw EBERError("CreateBERTree: missing end-of-contents");
        }
        std::unique_ptr<TBERTag> child = ReadTree(buffer, pos, contentEnd, depth + 1, count);
        // The raw pointer stays good as children_ grows, since the vector moves the unique_ptrs
        // and not the tags.
        if (previous) previous->nextSibling_ = child.get();
        previous = child.get();
        tag->children_.push_back(std::move(child));
    }
    return tag;
}

void TBERTag::AddChild(std::unique_ptr<TBERTag> child)
{
    HX_ASSERT(child != nullptr, "AddChild: cannot add nil children");
    HX_ASSERT(constructed_, "AddChild: cannot add children to primitive");
    HX_ASSERT(ownsData_, "AddChild: cannot alter tag structure created from buffer");
    // Linked before the push, while back() is still the former last child.
    if (!children_.empty()) children_.back()->nextSibling_ = child.get();
    children_.push_back(std::move(child));
    // A built constructed tag has no known length; AppendEncoding works it out from the children.
    length_ = -1;
}

TBERTag* TBERTag::Children(size_t index) const
{
    if (!constructed_) throw EBERError("Children: type is not constructed");
    return index < children_.size() ? children_[index].get() : nullptr;
}

void TBERTag::AppendEncoding(std::string& out) const
{
    AppendIdentifier(out, tagNumber_, tagClass_, constructed_);
    if (!constructed_) {
        if (length_ < 0)
            throw EBERError("EncodedData: primitive tag " + std::to_string(tagNumber_) + " has unknown length");
        AppendLength(out, data_.size());
        out.append(data_);
        return;
    }
    // The length goes before the content, so the children are encoded into a string of their own
    // first. An indefinite element that was read thus comes out definite: 30 80 02 01 05 00 00
    // becomes 30 03 02 01 05.
    std::string content;
    for (const auto& child : children_) child->AppendEncoding(content);
    AppendLength(out, content.size());
    out.append(content);
}

std::string TBERTag::EncodedData() const
{
    std::string out;
    AppendEncoding(out);
    return out;
}

// This getter and those below test the primitive flag but not the tag number or class, so an
// implicitly tagged value can be read. The caller has to know which type the content has.
int32_t TBERTag::GetInteger() const
{
    if (constructed_) throw EBERError("GetInteger: constructed data - bailing out");
    return DecodeInt32Content(data_);
}

int64_t TBERTag::GetInt64() const
{
    if (constructed_) throw EBERError("GetInt64: constructed data - bailing out");
    return DecodeInt64Content(data_);
}

std::string TBERTag::GetString() const
{
    if (constructed_) throw EBERError("GetString: constructed string - bailing out");
    // A copy, so the result outlives the buffer that a read tree points into.
    return std::string(data_);
}

std::string TBERTag::GetOID() const
{
    if (constructed_) throw EBERError("GetOID: constructed data - bailing out");
    return DecodeOIDContent(data_);
}

std::string TBERTag::GetBigInt() const
{
    if (constructed_) throw EBERError("GetBigInt: constructed data - bailing out");
    // Content of an INTEGER has at least one octet, so emptiness is reported here, before TBigInt
    // is given the data.
    if (data_.empty()) throw EBERError("GetBigInt: no data");
    TBigInt value;
    value.AssignRaw(data_);
    return value.GetDecimal();
}

std::string TBERTag::GetBitString() const
{
    if (constructed_) throw EBERError("TBERTag: cannot decode a constructed bitstring.");
    return DecodeBitStringContent(data_);
}

}  // namespace halvex
