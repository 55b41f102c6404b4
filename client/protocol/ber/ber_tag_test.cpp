/*
 * Pins the BER codec and TBigInt to exact octets, largely by round trip: a value is encoded,
 * compared as hex text, then read back and compared with the start value. Bytes builds the input
 * octets and Hex makes the output readable. The reading functions advance a position owned by the
 * caller, so it goes back to zero before another buffer is read. The cases also fix how trouble is
 * reported: an identifier, length or element that merely stops early gives false, while malformed
 * or oversized input throws. Building a tree is stricter and throws on truncated input too.
 */
#include "client/protocol/ber/ber_tag.h"

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/big_int.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace halvex {
namespace {

// The loop variable is unsigned char because a signed char of 0x80 or more would turn negative,
// and c >> 4 would then index outside the digit table. 0x9E gives index 9 and index 14, hence
// "9E".
std::string Hex(std::string_view s)
{
    static const char d[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// Appends octet by octet so that zero octets survive; a string made from a plain C literal would
// end at the first one.
std::string Bytes(std::initializer_list<int> octets)
{
    std::string s;
    for (int o : octets) s.push_back(static_cast<char>(o));
    return s;
}

TEST(BERTag, IdentifierOctets)
{
    // Tag numbers up to 30 fit the low five bits of the first octet; from 31 on those bits are all
    // ones and base 128 groups follow. 200 is 1 * 128 + 72, so it becomes 81 48 after BF, which is
    // 80 (context) + 20 (constructed) + 1F.
    struct Case {
        uint32_t tag;
        uint8_t cls;
        bool constructed;
        const char* hex;
    } cases[] = {
        {2, BER_UNIVERSAL, false, "02"},
        {16, BER_UNIVERSAL, true, "30"},
        {30, BER_CONTEXT, false, "9E"},
        {31, BER_CONTEXT, false, "9F 1F"},
        {200, BER_CONTEXT, true, "BF 81 48"},
        {20, BER_CONTEXT, true, "B4"},
        {16383, BER_APPLICATION, false, "5F FF 7F"},
    };
    for (const auto& c : cases) {
        const std::string octets = EncodeIdentifier(c.tag, c.cls, c.constructed);
        EXPECT_EQ(Hex(octets), c.hex) << c.tag;
        size_t pos = 0;
        uint32_t tag;
        bool constructed;
        uint8_t cls;
        ASSERT_TRUE(ReadIdentifier(octets, pos, tag, constructed, cls));
        EXPECT_EQ(pos, octets.size());
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(cls, c.cls);
        EXPECT_EQ(constructed, c.constructed);
        // One octet short is incomplete, not an error.
        pos = 0;
        // One-octet identifiers are left out here, since cutting them would leave an empty input
        // rather than a partial identifier.
        if (octets.size() > 1) {
            EXPECT_FALSE(ReadIdentifier(octets.substr(0, octets.size() - 1), pos, tag, constructed, cls));
        }
    }
}

TEST(BERTag, HostileIdentifierAndLengthAreRefused)
{
    size_t pos = 0;
    uint32_t tag;
    bool constructed;
    uint8_t cls;
    int32_t length;
    // The groups add up to 8 * 128^4 = 2^31. That would still fit the uint32_t result, yet the
    // reader must refuse it.
    EXPECT_THROW(ReadIdentifier(Bytes({0x1F, 0x88, 0x80, 0x80, 0x80, 0x00}), pos, tag, constructed, cls), EBERError);
    pos = 0;
    // Five length octets are refused by their count, even before their value matters; the next
    // case has an accepted count of four but the value 2^31, one more than int32_t holds.
    EXPECT_THROW(ReadLength(Bytes({0x85, 1, 2, 3, 4, 5}), pos, length), EBERError);
    pos = 0;
    EXPECT_THROW(ReadLength(Bytes({0x84, 0x80, 0, 0, 0}), pos, length), EBERError);
    pos = 0;
    // Two length octets are announced and one is present, so this is a wait for more input, not an
    // error.
    EXPECT_FALSE(ReadLength(Bytes({0x82, 0x01}), pos, length));
}

TEST(BERTag, LengthOctets)
{
    // 127 is the last length with the single-octet form. From 128 on the first octet is 80 plus
    // the number of length octets, so 256 becomes 82 01 00.
    struct Case {
        int32_t length;
        const char* hex;
    } cases[] = {{0, "00"}, {127, "7F"}, {128, "81 80"}, {255, "81 FF"}, {256, "82 01 00"}, {65536, "83 01 00 00"},
                 {0x7FFFFFFF, "84 7F FF FF FF"}};
    for (const auto& c : cases) {
        const std::string octets = EncodeLength(c.length);
        EXPECT_EQ(Hex(octets), c.hex);
        size_t pos = 0;
        int32_t length;
        ASSERT_TRUE(ReadLength(octets, pos, length));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(pos, octets.size());
    }
    size_t pos = 0;
    int32_t length;
    // A lone 80 announces an indefinite length, which ReadLength reports as true with -1; callers
    // must test for -1 before using the length as a size.
    ASSERT_TRUE(ReadLength(Bytes({0x80}), pos, length));
    EXPECT_EQ(length, -1);
}

TEST(BERTag, IntegerContent)
{
    // Content is the shortest two's complement form. 128 needs a leading 00 because 80 alone reads
    // as -128, and -129 needs FF 7F because 7F alone reads as 127.
    struct Case {
        int64_t value;
        const char* hex;
    } cases[] = {{0, "00"}, {127, "7F"}, {128, "00 80"}, {-1, "FF"}, {-128, "80"}, {-129, "FF 7F"},
                 {256, "01 00"}, {2147483647, "7F FF FF FF"}, {-2147483648LL, "80 00 00 00"}};
    for (const auto& c : cases) {
        auto tag = TBERTag::CreateInteger(2, static_cast<int32_t>(c.value));
        EXPECT_EQ(Hex(tag->GetData()), c.hex);
        EXPECT_EQ(tag->GetInteger(), c.value);
    }
    // Redundant sign octets are read; a value beyond 32 bits is refused.
    EXPECT_EQ(DecodeInt32Content(Bytes({0, 0, 0, 0, 5})), 5);
    EXPECT_EQ(DecodeInt32Content(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF})), -1);
    // The value is 2^32. Together with the five-octet cases above it shows that the range decides,
    // not the octet count.
    EXPECT_THROW(DecodeInt32Content(Bytes({1, 0, 0, 0, 0})), EBERError);
    EXPECT_THROW(DecodeInt32Content(""), EBERError);
    EXPECT_THROW(DecodeInt64Content(Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0})), EBERError);
    auto big = TBERTag::CreateInt64(2, -2);
    // CreateInt64 writes all eight octets, unlike CreateInteger, which would shorten -2 to FE.
    EXPECT_EQ(Hex(big->GetData()), "FF FF FF FF FF FF FF FE");
    EXPECT_EQ(big->GetInt64(), -2);
}

TEST(BERTag, ObjectIdentifiers)
{
    auto oid = TBERTag::CreateOID(6, "1.2.840.10003.3.1");
    // The first two arcs share one number, 1 * 40 + 2 = 42 = 2A. 840 is 6 * 128 + 72, giving 86
    // 48, and 10003 is 78 * 128 + 19, giving CE 13.
    EXPECT_EQ(Hex(oid->GetData()), "2A 86 48 CE 13 03 01");
    EXPECT_EQ(oid->GetOID(), "1.2.840.10003.3.1");
    // Under root 2 the second arc may exceed 39: the shared number is 2 * 40 + 999 = 1079, which
    // takes two octets, so a decoder must not assume a single first octet.
    EXPECT_EQ(TBERTag::CreateOID(6, "2.999.3")->GetOID(), "2.999.3");
    // Covers empty text, empty arcs, a non-digit, a second arc above 39 under root 1, a root above
    // 2 and a minus sign.
    for (const char* bad : {"", "1.", "1..2", "x.2", "1.40", "3.1", "1.2.-3"})
        EXPECT_THROW(TBERTag::CreateOID(6, bad), EBERError) << bad;
    // A last octet with the continuation bit, an arc beyond 64 bits.
    EXPECT_THROW(DecodeOIDContent(Bytes({0x2A, 0x86})), EBERError);
    EXPECT_THROW(DecodeOIDContent(Bytes({0x2A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})), EBERError);
    EXPECT_THROW(DecodeOIDContent(""), EBERError);
}

TEST(BERTag, LongObjectIdentifiersKeepEveryArc)
{
    // Sub-identifiers written base 128, most significant group first.
    const auto encode = [](const std::vector<uint64_t>& values) {
        std::string out;
        for (uint64_t v : values) {
            // The final group carries no continuation bit; the loop puts higher groups in front
            // with 80 set. Starting with one group also makes the value 0 come out as a single 00.
            std::string groups(1, static_cast<char>(v & 0x7F));
            for (v >>= 7; v; v >>= 7) groups.insert(groups.begin(), static_cast<char>(0x80 | (v & 0x7F)));
            out += groups;
        }
        return out;
    };
    // Up to 60 arcs of up to 20 digits: texts far past any buffer the
    // decoder writes through.
    std::mt19937_64 random(7);
    for (size_t arcs : {1, 2, 3, 7, 8, 9, 20, 60}) {
        for (int round = 0; round < 20; ++round) {
            // Values below 80 decode to root 0 or 1, values from 80 to root 2: 42 is "1.2" and 85
            // is "2.5". Every third round forces the second kind.
            const uint64_t first = round % 3 == 0 ? 80 + random() % 100000 : random() % 80;
            std::vector<uint64_t> values{first};
            std::string text = first < 80 ? std::to_string(first / 40) + "." + std::to_string(first % 40)
                                          : "2." + std::to_string(first - 80);
            for (size_t i = 1; i < arcs; ++i) {
                // Odd rounds use full 64-bit values; even rounds shift by a random amount so that
                // arcs of many different octet lengths occur.
                const uint64_t v = round % 2 ? random() : random() >> (random() % 64);
                values.push_back(v);
                text += "." + std::to_string(v);
            }
            EXPECT_EQ(DecodeOIDContent(encode(values)), text);
            std::string appended = "prefix:";
            AppendOIDText(appended, encode(values));
            EXPECT_EQ(appended, "prefix:" + text);
        }
    }
    // A fault after many arcs is still a fault.
    EXPECT_THROW(DecodeOIDContent(encode(std::vector<uint64_t>(40, ~0ull)) + Bytes({0x81})), EBERError);
}

TEST(BERTag, BitStrings)
{
    auto bits = TBERTag::CreateBitString(3, "yynnnnyynnnnnnn");
    // Fifteen bits leave one unused bit, hence the leading 01. The first eight, yynnnnyy, are 1100
    // 0011 = C3.
    EXPECT_EQ(Hex(bits->GetData()), "01 C3 00");
    EXPECT_EQ(bits->GetBitString(), "yynnnnyynnnnnnn");
    EXPECT_EQ(Hex(TBERTag::CreateBitString(3, "")->GetData()), "00");
    EXPECT_EQ(TBERTag::CreateBitString(3, "")->GetBitString(), "");
    EXPECT_EQ(Hex(TBERTag::CreateBitString(3, "YnY")->GetData()), "05 A0");
    // The first octet counts unused bits of the last octet, so 9 is out of range.
    EXPECT_THROW(DecodeBitStringContent(Bytes({0x09, 0xFF})), EBERError);
}

TEST(BERTag, WholeElementTest)
{
    const std::string definite = Bytes({0x30, 0x03, 0x02, 0x01, 0x05});
    int64_t total;
    EXPECT_TRUE(BERElementComplete(definite + "xyz", total));
    EXPECT_EQ(total, 5);
    // The header is already readable, so the total of 2 + 3 octets is reported although the
    // element is incomplete; with only the identifier it is -1.
    EXPECT_FALSE(BERElementComplete(definite.substr(0, 4), total));
    EXPECT_EQ(total, 5);
    EXPECT_FALSE(BERElementComplete(definite.substr(0, 1), total));
    EXPECT_EQ(total, -1);

    // Nested indefinite lengths, complete only with the last end-of-contents.
    const std::string nested = Bytes({0x30, 0x80, 0xA1, 0x80, 0x02, 0x01, 0x07, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00});
    for (size_t n = 0; n < nested.size(); ++n) EXPECT_FALSE(BERElementComplete(nested.substr(0, n), total)) << n;
    EXPECT_TRUE(BERElementComplete(nested + "\x02", total));
    EXPECT_EQ(total, static_cast<int64_t>(nested.size()));

    // An indefinite length is allowed for constructed elements only, and 04 is primitive.
    EXPECT_THROW(BERElementComplete(Bytes({0x04, 0x80, 0x00, 0x00}), total), EBERError);
    size_t pos = 0;
    size_t length;
    EXPECT_TRUE(SkipElement(nested, pos, length));
    EXPECT_EQ(pos, nested.size());
}

TEST(BERTag, ScannerResumesAcrossChunksAndKeepsLimits)
{
    // Octet by octet, the scanner reaches the same verdict as a fresh test.
    std::string pdu = Bytes({0xBF, 0x81, 0x48, 0x80});
    for (int i = 0; i < 50; ++i) pdu += Bytes({0xA1, 0x80, 0x04, 0x02, 'a', 'b', 0x00, 0x00});
    pdu += Bytes({0x00, 0x00});
    TBERScanner scanner;
    // Each call passes the whole buffer received so far, not just the new octet, to the same
    // scanner.
    for (size_t n = 1; n < pdu.size(); ++n) ASSERT_FALSE(scanner.Scan(std::string_view(pdu).substr(0, n))) << n;
    EXPECT_TRUE(scanner.Scan(pdu));
    EXPECT_EQ(scanner.GetTotalLength(), static_cast<int64_t>(pdu.size()));

    TBERLimits small;
    small.MaxPDUSize = 100;
    TBERScanner limited(small);
    // The header declares 256 content octets, so the limit of 100 is enforced before any content
    // arrives.
    EXPECT_THROW(limited.Scan(Bytes({0x30, 0x82, 0x01, 0x00})), EBERError);
    TBERScanner endless(small);
    // No length is declared here, so the limit has to act on the octets scanned: 4 + 50 * 8 + 2 =
    // 406.
    EXPECT_THROW(endless.Scan(pdu), EBERError);
    TBERLimits shallow;
    shallow.MaxDepth = 3;
    TBERScanner deep(shallow);
    EXPECT_THROW(deep.Scan(Bytes({0x30, 0x80, 0x30, 0x80, 0x30, 0x80, 0x30, 0x80})), EBERError);
}

TEST(BERTag, TreeFromBufferIsAViewAndBounded)
{
    const std::string buffer = Bytes({0x30, 0x80, 0x1A, 0x02, 'h', 'i', 0x81, 0x00, 0x02, 0x01, 0x2A, 0x00, 0x00});
    size_t pos = 0;
    auto tree = TBERTag::CreateBERTree(buffer, pos);
    EXPECT_EQ(pos, buffer.size());
    ASSERT_EQ(tree->ChildCount(), 3u);
    EXPECT_EQ(tree->Children(0)->GetTagNumber(), BER_GENERALSTRING);  // VisibleString read as GeneralString
    EXPECT_EQ(tree->Children(0)->GetString(), "hi");
    // Offset 4 is the outer header plus the child's header, two octets each. The data points into
    // buffer, which must therefore outlive the tree.
    EXPECT_EQ(tree->Children(0)->GetData().data(), buffer.data() + 4);
    EXPECT_EQ(tree->Children(0)->GetNextSibling(), tree->Children(1));
    EXPECT_EQ(tree->Children(2)->GetInteger(), 42);
    // An index past the last child gives null, whereas asking a primitive for children throws.
    EXPECT_EQ(tree->Children(3), nullptr);
    EXPECT_THROW(tree->Children(0)->Children(0), EBERError);
    EXPECT_THROW(tree->AddChild(TBERTag::CreateNull(5)), EAssertionFailed);

    // A child running past its parent, a primitive past the buffer, a
    // missing end-of-contents: refused, never read beyond.
    for (const std::string& bad : {Bytes({0x30, 0x03, 0x04, 0x05, 'a', 'b', 'c', 'd', 'e'}), Bytes({0x04, 0x05, 'a'}),
                                   Bytes({0x30, 0x80, 0x02, 0x01, 0x01}), Bytes({0x24, 0x80, 0x00, 0x00}).substr(0, 2)}) {
        pos = 0;
        EXPECT_THROW(TBERTag::CreateBERTree(bad, pos), EBERError) << Hex(bad);
    }
}

TEST(BERTag, BuiltTreeEncodes)
{
    auto seq = TBERTag::CreateConstructed(200, BER_CONTEXT);
    seq->AddChild(TBERTag::CreateInteger(1, 5, BER_CONTEXT));
    seq->AddChild(TBERTag::CreateString(2, "ab", BER_CONTEXT));
    seq->AddChild(TBERTag::CreateNull(3, BER_CONTEXT));
    seq->AddChild(TBERTag::CreateBoolean(4, true, BER_CONTEXT));
    // The children take 3 + 4 + 2 + 3 = 12 octets, hence the length 0C after the three-octet
    // identifier.
    EXPECT_EQ(Hex(seq->EncodedData()), "BF 81 48 0C 81 01 05 82 02 61 62 83 00 84 01 01");
    EXPECT_EQ(seq->Children(0)->GetNextSibling(), seq->Children(1));
    // A built element reports -1 even though its encoding carries a definite length.
    EXPECT_EQ(seq->GetLength(), -1);
    EXPECT_THROW(seq->AddChild(nullptr), EAssertionFailed);
    EXPECT_THROW(seq->Children(0)->AddChild(TBERTag::CreateNull(5)), EAssertionFailed);
    EXPECT_THROW(seq->GetString(), EBERError);
}

TEST(BigInt, DecimalAndRawForms)
{
    // The last two rows are 2^64 and -2^64, which need a ninth octet and so go beyond int64_t.
    struct Case {
        const char* decimal;
        const char* raw;
    } cases[] = {{"0", "00"}, {"127", "7F"}, {"128", "00 80"}, {"-1", "FF"}, {"-128", "80"}, {"-129", "FF 7F"},
                 {"18446744073709551616", "01 00 00 00 00 00 00 00 00"},
                 {"-18446744073709551616", "FF 00 00 00 00 00 00 00 00"}};
    for (const auto& c : cases) {
        TBigInt v;
        v.AssignDecimal(c.decimal);
        EXPECT_EQ(Hex(v.GetRaw()), c.raw) << c.decimal;
        TBigInt back;
        back.AssignRaw(v.GetRaw());
        EXPECT_EQ(back.GetDecimal(), c.decimal);
        auto tag = TBERTag::CreateBigInt(2, c.decimal);
        EXPECT_EQ(tag->GetBigInt(), c.decimal);
    }
    TBigInt zero;
    zero.AssignDecimal("-0");
    EXPECT_FALSE(zero.IsNegative());
    EXPECT_EQ(zero.GetDecimal(), "0");
    TBigInt empty;
    // Empty decimal text counts as zero, whereas empty raw octets are refused in the next test.
    empty.AssignDecimal("");
    EXPECT_EQ(empty.GetDecimal(), "0");
}

TEST(BigInt, RefusesBadArguments)
{
    TBigInt v;
    EXPECT_THROW(v.Add(256), EIntOverflow);
    EXPECT_THROW(v.Multiply(-1), EIntOverflow);
    EXPECT_THROW(v.Divide(0), EIntOverflow);
    EXPECT_THROW(v.AssignDecimal("12a"), EInvalidArgument);
    EXPECT_THROW(v.AssignRaw(""), EInvalidArgument);
    v.AssignDecimal("1000");
    // Divide changes v and returns the remainder: 1000 = 142 * 7 + 6, so v holds 142 afterwards.
    EXPECT_EQ(v.Divide(7), 1000 % 7);
    EXPECT_EQ(v.GetDecimal(), "142");
}

}  // namespace
}  // namespace halvex
