#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_encoded.h"

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "utilities/logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>
#include <sstream>

namespace halvex {
namespace {

using namespace ber_tables;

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

std::string Bytes(std::initializer_list<int> octets)
{
    std::string s;
    for (int o : octets) s.push_back(static_cast<char>(o));
    return s;
}

std::string ReadCapture(const char* name)
{
    std::ifstream in(std::filesystem::path(HALVEX_SHARED_DATA) / "z3950" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TTagEntry SeqEntry(const TTagTable& table, int32_t tag = BER_SEQUENCE, uint8_t cls = BER_UNIVERSAL)
{
    return TTagEntry{tag, cls, false, TTagKind::TTbSeq, false, &table, nullptr, 0, 0};
}

// Tags of the children of the outermost element.
std::vector<uint32_t> ChildTags(std::string_view octets)
{
    size_t pos = 0;
    auto tree = TBERTag::CreateBERTree(octets, pos);
    std::vector<uint32_t> tags;
    for (TBERTag* c = tree->FirstChild(); c; c = c->GetNextSibling()) tags.push_back(c->GetTagNumber());
    return tags;
}

// A small table: [1] Int opt; [2] Null opt; [3] PChar; [4] SeqOf of ([U2] Int); [5] SeqOf of ([U2] Int) opt
constexpr TTagEntry kIntElement{BER_INTEGER, BER_UNIVERSAL, false, TTagKind::TTbInt, false, nullptr, nullptr, 0, 0};
constexpr TTagEntry kSmallEntries[] = {
    {1, BER_CONTEXT, true, TTagKind::TTbInt, false, nullptr, nullptr, 0, 0},
    {2, BER_CONTEXT, true, TTagKind::TTbNull, false, nullptr, nullptr, 0, 0},
    {3, BER_CONTEXT, false, TTagKind::TTbPChar, false, nullptr, nullptr, 0, 0},
    {4, BER_CONTEXT, false, TTagKind::TTBSeqOf, false, nullptr, &kIntElement, 0, 0},
    {5, BER_CONTEXT, true, TTagKind::TTBSeqOf, false, nullptr, &kIntElement, 0, 0},
};
const TTagTable kSmall{"Small", kSmallEntries, 5};

TEST(BERCodec, OptionalAndMandatoryFields)
{
    const TTagEntry root = SeqEntry(kSmall);
    // [2] NULL present, [1] absent: both the NULL and the later fields are read.
    const std::string octets = Bytes({0x30, 0x08, 0x82, 0x00, 0x83, 0x02, 'h', 'i', 0xA4, 0x00});
    const TBERValue v = DecodeValue(octets, root);
    EXPECT_FALSE(v[0].IsPresent());
    EXPECT_TRUE(v[1].IsPresent());
    EXPECT_EQ(v[2].GetText(), "hi");
    EXPECT_TRUE(v[3].IsPresent());
    EXPECT_EQ(v[3].GetCount(), 0u);
    EXPECT_FALSE(v[4].IsPresent());
    // An empty mandatory SEQUENCE OF is written; an absent optional one is not.
    EXPECT_EQ(Hex(EncodeValue(v, root)), "30 08 82 00 83 02 68 69 A4 00");

    try {
        DecodeValue(Bytes({0x30, 0x03, 0x81, 0x01, 0x05}), root);
        FAIL() << "no error";
    } catch (const EXarError& e) {
        EXPECT_STREQ(e.what(), "Readtags: Missing non-optional tag, number 3");
    }
}

TEST(BERCodec, TaggedAndUntaggedChoices)
{
    // RPN structure: operand [0] is an explicit wrapper around the untagged
    // operand CHOICE; [1] a pair of structures with an operator.
    TBERValue apt = TBERValue::Sequence(AttributesPlusTerm);
    apt[0] = TBERValue::SequenceOf();
    apt[1] = TBERValue::Choice(45, TBERValue::Text("cat", TTagKind::TTbOctets));
    TBERValue operand = TBERValue::Choice(0, TBERValue::Choice(102, apt));
    const TTagEntry root{-1, 0, false, TTagKind::TTbChoice, false, &RPNStructure, nullptr, 0, 0};
    const std::string octets = EncodeValue(operand, root);
    EXPECT_EQ(Hex(octets), "A0 0C BF 66 09 BF 2C 00 9F 2D 03 63 61 74");
    EXPECT_EQ(DecodeValue(octets, root), operand);

    // A universal alternative is stored negated and written back universal.
    TBERValue open = TBERValue::Choice(-26, TBERValue::Text("alice/pw", TTagKind::TTbPChar));
    const TTagEntry auth{7, BER_CONTEXT, false, TTagKind::TTbChoice, false, &IdAuthentication, nullptr, 0, 0};
    const std::string authOctets = EncodeValue(open, auth);
    EXPECT_EQ(Hex(authOctets.substr(0, 4)), "A7 0A 1A 08");
    EXPECT_EQ(DecodeValue(authOctets, auth).GetChoice(), -26);
    // A GeneralString from a lenient peer reads as the same alternative.
    EXPECT_EQ(DecodeValue(Bytes({0xA7, 0x03, 0x1B, 0x01, 'x'}), auth).GetChoice(), -26);

    TBERValue bad = TBERValue::Choice(99, TBERValue::Null());
    EXPECT_THROW(EncodeValue(bad, auth), EXarInvalidData);
    // A 32-bit field refuses a wider value instead of cutting it.
    TBERValue wide = TBERValue::Sequence(kSmall);
    wide[0] = TBERValue::Integer(int64_t{1} << 40);
    EXPECT_THROW(EncodeValue(wide, SeqEntry(kSmall)), EXarInvalidData);
}

TEST(BERCodec, InitializeRequestKeepsFieldOrder)
{
    TBERValue init = TBERValue::Sequence(InitializeRequest);
    init[0] = TBERValue::Text("ref", TTagKind::TTbOctets);
    init[1] = TBERValue::Text("yyy", TTagKind::TTbBits);
    init[2] = TBERValue::Text("yyynynny", TTagKind::TTbBits);
    init[3] = TBERValue::Integer(8192);
    init[4] = TBERValue::Integer(16384);
    TBERValue idPass = TBERValue::Sequence(IdPass);
    idPass[1] = TBERValue::Text("alice", TTagKind::TTbPChar);
    idPass[2] = TBERValue::Text("pw", TTagKind::TTbPChar);
    init[5] = TBERValue::Choice(-16, idPass);
    init[6] = TBERValue::Text("Halvex-Client", TTagKind::TTbPChar);
    init[7] = TBERValue::Text("Ovel Halvex Z39.50 Client", TTagKind::TTbPChar);
    init[8] = TBERValue::Text("16.1", TTagKind::TTbPChar);
    TBERValue user = TBERValue::Sequence(ExplicitExternal);
    user[0] = TBERValue::ExternalOctets("1.2.840.10003.10.1000.24.99", "x");
    init[9] = user;
    TBERValue unit = TBERValue::Sequence(OtherInformationUnit);
    unit[1] = TBERValue::Choice(2, TBERValue::Text("note", TTagKind::TTbPChar));
    init[10] = TBERValue::SequenceOf({unit});
    const TBERValue pdu = TBERValue::Choice(20, init);
    const std::string octets = EncodePDU(pdu);
    EXPECT_EQ(ChildTags(octets), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 110, 111, 112, 11, 201}));
    EXPECT_EQ(DecodePDU(octets), pdu);
}

TEST(BERCodec, PrivateFamilyNesting)
{
    TBERValue checkout = TBERValue::Sequence(T236);
    checkout[1] = TBERValue::Text("patron", TTagKind::TTbPChar);
    checkout[2] = TBERValue::Integer(5);
    const TBERValue body = [&] {
        TBERValue b = TBERValue::Sequence(PrivatePDU);
        b[1] = TBERValue::Choice(5, TBERValue::Choice(3, checkout));
        return b;
    }();
    const std::string octets = EncodePDU(TBERValue::Choice(200, body));
    EXPECT_EQ(Hex(octets.substr(0, 3)), "BF 81 48");
    size_t pos = 0;
    auto tree = TBERTag::CreateBERTree(octets, pos);
    ASSERT_EQ(tree->ChildCount(), 1u);
    const TBERTag* subsystem = tree->Children(0);
    EXPECT_EQ(subsystem->GetTagNumber(), 5u);
    EXPECT_TRUE(subsystem->IsConstructed());
    ASSERT_EQ(subsystem->ChildCount(), 1u);
    EXPECT_EQ(subsystem->Children(0)->GetTagNumber(), 3u);
    EXPECT_EQ(subsystem->Children(0)->Children(0)->GetString(), "patron");
    EXPECT_EQ(DecodePDU(octets).GetAlternative()[1].GetAlternative().GetAlternative()[1].GetText(), "patron");
    // A tree built elsewhere (the XML replay) decodes the same.
    EXPECT_EQ(DecodePDUTree(*tree), DecodePDU(octets));
}

TEST(BERCodec, SearchRequestCarriesNoExtraFields)
{
    TBERValue search = TBERValue::Sequence(SearchRequest);
    EXPECT_EQ(search.GetCount(), 11u);
    search[5] = TBERValue::Text("default", TTagKind::TTbPChar);
    search[6] = TBERValue::StrList({"Default"});
    TBERValue rpn = TBERValue::Sequence(RPNQuery);
    rpn[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbPOID);
    search[10] = TBERValue::Choice(1, rpn);
    const std::string octets = EncodePDU(TBERValue::Choice(22, search));
    EXPECT_EQ(ChildTags(octets), (std::vector<uint32_t>{13, 14, 15, 16, 17, 18, 21}));
}

TEST(BERCodec, MendedTermAndAttributeForms)
{
    const TTagEntry term{-1, 0, false, TTagKind::TTbChoice, false, &Term, nullptr, 0, 0};
    // The null term is a NULL.
    EXPECT_EQ(Hex(EncodeValue(TBERValue::Choice(221, TBERValue::Null()), term)), "9F 81 5D 00");
    // integerAndUnit [220].
    TBERValue intUnit = TBERValue::Sequence(IntUnit);
    intUnit[0] = TBERValue::Text("123456789012345678901234567890", TTagKind::TTbBigInt);
    intUnit[1] = TBERValue::Sequence(Unit);
    const TBERValue withUnit = TBERValue::Choice(220, intUnit);
    EXPECT_EQ(DecodeValue(EncodeValue(withUnit, term), term), withUnit);
    // A complex attribute value [224] { [1] list, [2] semantic actions }.
    TBERValue complex = TBERValue::Sequence(ComplexAttributeValue);
    complex[0] = TBERValue::SequenceOf({TBERValue::Choice(1, TBERValue::Text("ab", TTagKind::TTbPChar))});
    TBERValue attribute = TBERValue::Sequence(AttributeElement);
    attribute[1] = TBERValue::Integer(1);
    attribute[2] = TBERValue::Choice(224, complex);
    const std::string octets = EncodeValue(attribute, SeqEntry(AttributeElement));
    EXPECT_NE(Hex(octets).find("BF 81 60"), std::string::npos) << Hex(octets);
    EXPECT_EQ(DecodeValue(octets, SeqEntry(AttributeElement)), attribute);
}

TEST(BERCodec, ConformingPeersDoNotAbortThePDU)
{
    // A diagnostic without addinfo.
    const std::string diag = Bytes({0x30, 0x0D, 0x06, 0x07, 0x2A, 0x86, 0x48, 0xCE, 0x13, 0x04, 0x01, 0x02, 0x02, 0x00, 0xDF});
    const TBERValue d = DecodeValue(diag.substr(0, 15), SeqEntry(DefaultDiagFormat));
    EXPECT_EQ(d[1].GetInt(), 223);
    EXPECT_FALSE(d[2].IsPresent());

    // A task package whose permissions are a SEQUENCE OF { userId, SEQUENCE OF INTEGER }.
    TBERValue perm = TBERValue::Sequence(Permission);
    perm[0] = TBERValue::Text("alice", TTagKind::TTbPChar);
    perm[1] = TBERValue::SequenceOf({TBERValue::Integer(1), TBERValue::Integer(3)});
    TBERValue package = TBERValue::Sequence(TaskPackage);
    package[0] = TBERValue::Text("1.2.840.10003.9.5", TTagKind::TTbOID);
    package[4] = TBERValue::SequenceOf({perm});
    package[8] = TBERValue::Integer(1);
    package[10] = TBERValue::ExternalOctets("1.2.840.10003.9.5", "?");
    const std::string octets = EncodeValue(package, SeqEntry(TaskPackage));
    EXPECT_NE(Hex(octets).find("A5 11 30 0F 81 05 61 6C 69 63 65 A2 06 02 01 01 02 01 03"), std::string::npos) << Hex(octets);
    EXPECT_EQ(DecodeValue(octets, SeqEntry(TaskPackage)), package);
}

// Decoded OIDs keep the last one's text between PDUs: each PDU still reads
// its own, after a different one, a prefix, a longer one or a fault.
TEST(BERCodec, SuccessiveOIDsDecodeToTheirOwnText)
{
    auto octetsWith = [](const std::string& oid) {
        TBERValue package = TBERValue::Sequence(TaskPackage);
        package[0] = TBERValue::Text(oid, TTagKind::TTbOID);
        package[4] = TBERValue::SequenceOf({});
        package[8] = TBERValue::Integer(1);
        package[10] = TBERValue::ExternalOctets("1.2.840.10003.9.5", "?");
        return EncodeValue(package, SeqEntry(TaskPackage));
    };
    for (const char* oid : {"1.2.840.10003.9.5", "1.2.840.10003.9.5", "1.2.840.10003.9.6", "1.2.840.10003.9",
                            "1.2.840.10003.9.5.1", "2.999.1", "1.2.840.10003.9.5"}) {
        SCOPED_TRACE(oid);
        EXPECT_EQ(DecodeValue(octetsWith(oid), SeqEntry(TaskPackage))[0].GetText(), oid);
    }
    // The same OID cut inside its last arc is still a fault.
    std::string cut = octetsWith("1.2.840.10003.9.5");
    const size_t at = cut.find(Bytes({0x06, 0x07}));
    ASSERT_NE(at, std::string::npos);
    cut[at + 8] = static_cast<char>(0x85);
    EXPECT_THROW(DecodeValue(cut, SeqEntry(TaskPackage)), EBERError);
    EXPECT_EQ(DecodeValue(octetsWith("1.2.840.10003.9.5"), SeqEntry(TaskPackage))[0].GetText(), "1.2.840.10003.9.5");
}

TEST(BERCodec, ExternalWithoutRowTravelsUnchanged)
{
    // Encoding 0 under an OID the externals table does not know.
    const std::string ext = Bytes({0x28, 0x0B, 0x06, 0x03, 0x2A, 0x03, 0x04, 0xA0, 0x04, 0x30, 0x02, 0x05, 0x00});
    const TTagEntry entry{BER_EXTERNAL, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};
    const TBERValue v = DecodeValue(ext, entry);
    EXPECT_EQ(v.GetDirectReference(), "1.2.3.4");
    EXPECT_EQ(v.GetEncoding(), 0);
    EXPECT_TRUE(v.IsRawContent());
    EXPECT_EQ(EncodeValue(v, entry), ext);
    EXPECT_THROW(EncodeValue(TBERValue::ExternalValue("1.2.3.4", TBERValue::Null()), entry), EXarError);
    EXPECT_THROW(DecodeValue(Bytes({0x28, 0x03, 0x06, 0x01, 0x2A}), entry), EXarError);  // no encoding
    EXPECT_THROW(DecodeValue(Bytes({0x28, 0x04, 0xA0, 0x02, 0x05, 0x00}), entry), EXarError);  // no OID
}

TEST(BERCodec, ExternalsEncodedAtOnceSendTheirTreesOctets)
{
    // SUTRS texts short and long (the writer holds a long text by view): in
    // a record of a present, as the tree would have been sent.
    const std::string sutrs = "1.2.840.10003.5.101";
    for (const size_t size : {size_t{0}, size_t{5}, size_t{255}, size_t{256}, size_t{70000}}) {
        const TBERValue text = TBERValue::Text(std::string(size, 'r'), TTagKind::TTbPChar);
        const auto record = [](TBERValue external) {
            TBERValue npr = TBERValue::Sequence(NamePlusRecord);
            npr[0] = TBERValue::Text("DEFAULT", TTagKind::TTbPChar);
            TBERValue retrieval = TBERValue::Sequence(ExplicitExternal);
            retrieval[0] = std::move(external);
            npr[1] = TBERValue::Choice(1, std::move(retrieval));
            return EncodeValue(npr, SeqEntry(NamePlusRecord));
        };
        const TBERValue encoded = EncodedExternal(sutrs, text);
        EXPECT_TRUE(encoded.IsRawContent());
        EXPECT_EQ(encoded.GetDirectReference(), sutrs);
        const std::string octets = record(encoded);
        EXPECT_TRUE(octets == record(TBERValue::ExternalValue(sutrs, text))) << size;
        const TBERValue read = DecodeValue(octets, SeqEntry(NamePlusRecord));
        EXPECT_EQ(read[1].GetAlternative()[0].GetContent(), text) << size;
    }
    EXPECT_THROW(EncodedExternal("1.2.3.4", TBERValue::Null()), EXarError);

    // With the trace on, the tree, whose fields the trace shows.
    auto logger = std::make_shared<TMemoryLogger>();
    SetLogger(logger);
    struct Restore {
        ~Restore() { SetLogger(nullptr); }
    } restore;
    const TBERValue traced = EncodedExternal(sutrs, TBERValue::Text("seen", TTagKind::TTbPChar));
    EXPECT_FALSE(traced.IsRawContent());
    EXPECT_EQ(traced.GetContent().GetText(), "seen");
}

TEST(BERCodec, RefusedChoicesRaiseTheCodecsErrors)
{
    struct TCase {
        const char* What;
        std::string Octets;
    };
    const TCase cases[] = {
        // NamePlusRecord's record [1] wrapping an unknown alternative [6].
        {"mandatory CHOICE", Bytes({0x30, 0x04, 0xA1, 0x02, 0x86, 0x00})},
        // The surrogate diagnostic [2] wrapping an INTEGER, which DiagRec lacks.
        {"CHOICE alternative", Bytes({0x30, 0x07, 0xA1, 0x05, 0xA2, 0x03, 0x02, 0x01, 0x00})},
    };
    for (const TCase& c : cases) {
        try {
            DecodeValue(c.Octets, SeqEntry(NamePlusRecord));
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EXarError& e) {
            EXPECT_STREQ(e.what(), "ReadChoice: Can't locate a valid CHOICE tag.") << c.What;
        }
    }
    // A SEQUENCE OF DiagRec holding an INTEGER.
    const TTagEntry& diagnostics = Records[2];
    EXPECT_THROW(DecodeValue(Bytes({0xBF, 0x81, 0x4D, 0x03, 0x02, 0x01, 0x00}), diagnostics), EXarError);

    // A big integer that is not decimal text is data that does not fit.
    TBERValue amount = TBERValue::Sequence(IntUnit);
    amount[0] = TBERValue::Text("12x", TTagKind::TTbBigInt);
    amount[1] = TBERValue::Sequence(Unit);
    EXPECT_THROW(EncodeValue(amount, SeqEntry(IntUnit)), EXarInvalidData);
}

TEST(BERCodec, RecordFragments)
{
    // startingFragment [3] explicit around notExternallyTagged OCTET STRING.
    const std::string starting = Bytes({0x30, 0x08, 0xA1, 0x06, 0xA3, 0x04, 0x04, 0x02, 'p', 'a'});
    const TBERValue v = DecodeValue(starting, SeqEntry(NamePlusRecord));
    ASSERT_EQ(v[1].GetChoice(), 3);
    ASSERT_EQ(v[1].GetAlternative().GetChoice(), -4);
    EXPECT_EQ(v[1].GetAlternative().GetAlternative().GetText(), "pa");
    EXPECT_EQ(EncodeValue(v, SeqEntry(NamePlusRecord)), starting);

    // intermediate [4] and final [5] fragments, externally tagged.
    for (int32_t kind : {4, 5}) {
        TBERValue npr = TBERValue::Sequence(NamePlusRecord);
        npr[1] = TBERValue::Choice(kind, TBERValue::Choice(-BER_EXTERNAL, TBERValue::ExternalOctets("1.2.840.10003.5.10", "xy")));
        const std::string octets = EncodeValue(npr, SeqEntry(NamePlusRecord));
        EXPECT_EQ(Hex(octets.substr(0, 8)), "30 13 A1 11 A" + std::to_string(kind) + " 0F 28 0D") << Hex(octets);
        EXPECT_EQ(DecodeValue(octets, SeqEntry(NamePlusRecord)), npr);
    }
}

TEST(BERCodec, TraceMasksSecrets)
{
    auto logger = std::make_shared<TMemoryLogger>();
    SetLogger(logger);
    struct Restore {
        ~Restore() { SetLogger(nullptr); }
    } restore;

    TBERValue init = TBERValue::Sequence(InitializeRequest);
    init[1] = TBERValue::Text("yyy", TTagKind::TTbBits);
    init[2] = TBERValue::Text("yy", TTagKind::TTbBits);
    TBERValue idPass = TBERValue::Sequence(IdPass);
    idPass[1] = TBERValue::Text("alice", TTagKind::TTbPChar);
    idPass[2] = TBERValue::Text("Zq9#pw", TTagKind::TTbPChar);
    init[5] = TBERValue::Choice(-16, idPass);
    const std::string octets = EncodePDU(TBERValue::Choice(20, init));
    DecodePDU(octets);
    std::string secretHex = Hex("Zq9#pw");
    for (char& c : secretHex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string log = logger->GetText();
    EXPECT_NE(log.find("Encoded data:"), std::string::npos);
    EXPECT_NE(log.find("Decoding data:"), std::string::npos);
    EXPECT_NE(log.find("alice"), std::string::npos);
    EXPECT_EQ(log.find("Zq9#pw"), std::string::npos) << log;
    EXPECT_EQ(log.find(secretHex), std::string::npos) << log;

    // The captured open and idPass forms, and an access-control answer.
    logger->Clear();
    DecodePDU(ReadCapture("01-initRequest-idPass-alice-secret.ber"));
    DecodePDU(ReadCapture("03-initRequest-open-alice_secret-k8.ber"));
    TBERValue answer = TBERValue::Sequence(AccessControlResponse);
    answer[1] = TBERValue::Choice(38, TBERValue::Text("Zq9#pw", TTagKind::TTbOctets));
    DecodePDU(EncodePDU(TBERValue::Choice(29, answer)));
    log = logger->GetText();
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    EXPECT_EQ(log.find("73 65 63 72 65 74"), std::string::npos) << log;
    EXPECT_EQ(log.find("Zq9#pw"), std::string::npos) << log;
    EXPECT_EQ(log.find(secretHex), std::string::npos) << log;
}

TEST(BERCodec, TraceMasksASecretAmongLongTexts)
{
    auto logger = std::make_shared<TMemoryLogger>();
    SetLogger(logger);
    struct Restore {
        ~Restore() { SetLogger(nullptr); }
    } restore;

    // Long texts on both sides of the secret, long enough that the writer
    // does not copy them into its buffer.
    TBERValue init = TBERValue::Sequence(InitializeRequest);
    init[0] = TBERValue::Text(std::string(400, 'r'), TTagKind::TTbOctets);
    init[1] = TBERValue::Text("yyy", TTagKind::TTbBits);
    init[2] = TBERValue::Text("yy", TTagKind::TTbBits);
    TBERValue idPass = TBERValue::Sequence(IdPass);
    idPass[1] = TBERValue::Text("alice", TTagKind::TTbPChar);
    idPass[2] = TBERValue::Text("Zq9#pw", TTagKind::TTbPChar);
    init[5] = TBERValue::Choice(-16, idPass);
    init[6] = TBERValue::Text(std::string(300, 'i'), TTagKind::TTbPChar);
    init[7] = TBERValue::Text(std::string(256, 'n'), TTagKind::TTbPChar);
    const std::string octets = EncodePDU(TBERValue::Choice(20, init));
    DecodePDU(octets);
    const size_t at = octets.find("Zq9#pw");
    ASSERT_NE(at, std::string::npos);
    const std::string log = logger->GetText();
    // Sent: the whole field (its two header octets too); received: its content.
    EXPECT_NE(log.find("Encoded data:" + HexDump(octets, {{at - 2, at + 6}})), std::string::npos) << log;
    EXPECT_NE(log.find("Decoding data:" + HexDump(octets, {{at, at + 6}})), std::string::npos) << log;
}

// Identifier, definite length (the shortest form) and content.
std::string Tlv(int identifier, std::string_view content)
{
    std::string s(1, static_cast<char>(identifier));
    if (content.size() < 128) {
        s.push_back(static_cast<char>(content.size()));
    } else {
        std::string digits;
        for (size_t n = content.size(); n; n >>= 8) digits.insert(digits.begin(), static_cast<char>(n & 0xFF));
        s.push_back(static_cast<char>(0x80 | digits.size()));
        s += digits;
    }
    s += content;
    return s;
}

TEST(BERCodec, LongTextsKeepTheirPlaces)
{
    // Octet strings of many sizes, around the size from which the writer
    // holds a text instead of copying it, with enough short ones between
    // the long ones that its buffer grows while it holds them.
    static constexpr TTagEntry kOctets{BER_OCTETSTRING, BER_UNIVERSAL, false, TTagKind::TTbOctets, false, nullptr, nullptr, 0, 0};
    const TTagEntry list{BER_SEQUENCE, BER_UNIVERSAL, false, TTagKind::TTBSeqOf, false, nullptr, &kOctets, 0, 0};
    const size_t sizes[] = {0, 1, 2, 127, 128, 255, 256, 257, 1000, 70000};
    std::mt19937 random(7);
    std::vector<TBERValue> items;
    std::string content;
    for (int i = 0; i < 4000; ++i) {
        const size_t size = sizes[random() % (i % 500 == 0 ? 10 : 9)];
        std::string text(size, static_cast<char>('a' + i % 26));
        if (size) text[0] = static_cast<char>(i & 0xFF);
        content += Tlv(0x04, text);
        items.push_back(TBERValue::Text(std::move(text), TTagKind::TTbOctets));
    }
    const TBERValue value = TBERValue::SequenceOf(std::move(items));
    const std::string octets = EncodeValue(value, list);
    EXPECT_TRUE(octets == Tlv(0x30, content)) << octets.size() << " octets against " << Tlv(0x30, content).size();
    EXPECT_EQ(DecodeValue(octets, list), value);
}

TEST(BERCodec, LongTextsOfFreedValuesServeLaterDecodesUnchanged)
{
    // Long texts of values freed give their room to the next values read;
    // sizes on both sides of the kept range and of its size classes, each
    // round a little longer or shorter than the texts freed before it.
    static constexpr TTagEntry kOctets{BER_OCTETSTRING, BER_UNIVERSAL, false, TTagKind::TTbOctets, false, nullptr, nullptr, 0, 0};
    const TTagEntry list{BER_SEQUENCE, BER_UNIVERSAL, false, TTagKind::TTBSeqOf, false, nullptr, &kOctets, 0, 0};
    const size_t sizes[] = {15, 16, 255, 256, 257, 319, 320, 321, 383, 1023, 1024, 1025, 16319, 16320, 16383, 16384, 20000};
    const auto make = [&](int round) {
        std::vector<TBERValue> items;
        for (size_t i = 0; i < std::size(sizes); ++i) {
            const size_t size = sizes[(i + static_cast<size_t>(round)) % std::size(sizes)] + static_cast<size_t>(round % 3) - 1;
            std::string text(size, static_cast<char>('a' + (round + static_cast<int>(i)) % 26));
            text.back() = static_cast<char>(round);
            items.push_back(TBERValue::Text(std::move(text), TTagKind::TTbOctets));
        }
        return TBERValue::SequenceOf(std::move(items));
    };
    std::vector<TBERValue> expected;
    std::vector<TBERValue> held;
    for (int round = 0; round < 12; ++round) {
        expected.push_back(make(round));
        held.push_back(DecodeValue(EncodeValue(expected.back(), list), list));
        EXPECT_EQ(held.back(), expected.back()) << "round " << round;
        // Every other round the value before is overwritten by a copy of
        // this one, and this one freed.
        if (round % 2 == 1) {
            const size_t before = static_cast<size_t>(round) - 1;
            held[before] = held.back();
            held.back().Clear();
            expected[before] = expected.back();
            expected.back() = TBERValue();
        }
    }
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i], expected[i]) << "value " << i;
}

// The fault a decoding reports ("" when it reads).
std::string FaultOf(std::string_view octets)
{
    try {
        DecodePDU(octets);
    } catch (const Exception& error) {
        return error.what();
    }
    return "";
}

TEST(BERCodec, NestingAndElementLimitsAreExact)
{
    struct Restore {
        ~Restore() { SetBERLimits(TBERLimits()); }
    } restore;
    // depth SEQUENCEs around an INTEGER, of definite or indefinite length.
    const auto nested = [](int depth, bool indefinite) {
        std::string s = Bytes({0x02, 0x01, 0x05});
        for (int i = 0; i < depth; ++i) s = indefinite ? Bytes({0x30, 0x80}) + s + Bytes({0x00, 0x00}) : Tlv(0x30, s);
        return s;
    };
    // Elements the element pass reads reach the tables, which refuse a
    // SEQUENCE as a PDU.
    const std::string refusedByTables = "ReadChoice: Can't locate a valid CHOICE tag.";
    struct Case {
        int Depth;
        bool Indefinite;
        int MaxDepth;
        size_t MaxElements;
        const char* Fault;  // nullptr: the tables'
    };
    const Case cases[] = {
        {6, false, 6, 100, nullptr},
        {6, true, 6, 100, nullptr},
        {7, false, 6, 100, "CreateBERTree: elements nested too deeply"},
        {7, true, 6, 100, "CreateBERTree: elements nested too deeply"},
        {3, false, 100, 4, nullptr},
        {3, true, 100, 4, nullptr},
        {3, false, 100, 3, "CreateBERTree: too many elements"},
        {3, true, 100, 3, "CreateBERTree: too many elements"},
    };
    for (const Case& c : cases) {
        TBERLimits limits;
        limits.MaxDepth = c.MaxDepth;
        limits.MaxElements = c.MaxElements;
        SetBERLimits(limits);
        EXPECT_EQ(FaultOf(nested(c.Depth, c.Indefinite)), c.Fault ? c.Fault : refusedByTables)
            << c.Depth << (c.Indefinite ? " indefinite" : " definite");
    }
    SetBERLimits(TBERLimits());
    // An end-of-contents missing at any level, and a primitive element of
    // indefinite length.
    std::string open = nested(3, true);
    for (size_t cut = 2; cut <= 6; cut += 2)
        EXPECT_EQ(FaultOf(open.substr(0, open.size() - cut)), "CreateBERTree: missing end-of-contents") << cut;
    EXPECT_EQ(FaultOf(Bytes({0x30, 0x80, 0x04, 0x80, 0x00, 0x00, 0x00, 0x00})),
              "CreateBER: indefinite length was found in a primitive type");
}

// Context tags written with two and three identifier octets, as the
// protocol's high field numbers are.
constexpr TTagEntry kHighTagEntries[] = {
    {31, BER_CONTEXT, true, TTagKind::TTbPChar, false, nullptr, nullptr, 0, 0},
    {105, BER_CONTEXT, true, TTagKind::TTbPChar, false, nullptr, nullptr, 0, 0},
    {127, BER_CONTEXT, true, TTagKind::TTbPChar, false, nullptr, nullptr, 0, 0},
    {128, BER_CONTEXT, true, TTagKind::TTbPChar, false, nullptr, nullptr, 0, 0},
    {16383, BER_CONTEXT, true, TTagKind::TTbPChar, false, nullptr, nullptr, 0, 0},
};
const TTagTable kHighTags{"HighTags", kHighTagEntries, 5};

TEST(BERCodec, HighTagNumbersAndLongLengths)
{
    const TTagEntry root = SeqEntry(kHighTags);
    const std::string identifiers[] = {Bytes({0x9F, 0x1F}), Bytes({0x9F, 0x69}), Bytes({0x9F, 0x7F}),
                                       Bytes({0x9F, 0x81, 0x00}), Bytes({0x9F, 0xFF, 0x7F})};
    // Every length form for every identifier: short, and one to four
    // length octets (with leading zeros).
    for (size_t form = 0; form <= 4; ++form) {
        std::string content;
        std::vector<std::string> texts;
        for (size_t i = 0; i < std::size(identifiers); ++i) {
            const std::string text(form == 0 ? 5 + i : 130 + 30 * i, static_cast<char>('a' + i));
            std::string length;
            if (form == 0) {
                length.push_back(static_cast<char>(text.size()));
            } else {
                length.push_back(static_cast<char>(0x80 | form));
                for (size_t k = form; k-- > 0;) length.push_back(k < 4 ? static_cast<char>(text.size() >> (8 * k)) : 0);
            }
            content += identifiers[i] + length + text;
            texts.push_back(text);
        }
        const TBERValue v = DecodeValue(Tlv(0x30, content), root);
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(v[i].GetText(), texts[i]) << form << " " << i;
        // The element tree reads the same tags.
        EXPECT_EQ(ChildTags(Tlv(0x30, content)), (std::vector<uint32_t>{31, 105, 127, 128, 16383})) << form;
    }
    // Cut inside a two-octet identifier, after it, inside its long length,
    // and inside its content: each keeps its own fault.
    const auto fault = [&](std::string octets) {
        try {
            DecodeValue(octets, root);
        } catch (const Exception& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(fault(Bytes({0x30, 0x01, 0x9F, 0x69, 0x01, 'x'})), "CreateBERTree: unable to decode tag data");
    EXPECT_EQ(fault(Bytes({0x30, 0x02, 0x9F, 0x69, 0x01, 'x'})), "CreateBERTree: unable to decode length");
    EXPECT_EQ(fault(Bytes({0x30, 0x04, 0x9F, 0x69, 0x82, 0x00, 0x01, 'x'})), "CreateBERTree: unable to decode length");
    EXPECT_EQ(fault(Bytes({0x30, 0x04, 0x9F, 0x69, 0x02, 'x', 'y'})),
              "CreateBERTree: element runs past the end of its buffer");
    EXPECT_EQ(fault(Bytes({0x30, 0x05, 0x9F, 0x69, 0x80, 0x00, 0x00})),
              "CreateBER: indefinite length was found in a primitive type");
    EXPECT_EQ(fault(Bytes({0x30, 0x06, 0x9F, 0x69, 0x85, 0x00, 0x00, 0x00})), "ReadLength: length too large");
}

TEST(BERCodec, TextsOfEveryShortLength)
{
    // Around the size a string holds without a heap block, each text
    // decodes to its own octets, also after a longer and a shorter one.
    const TTagEntry root = SeqEntry(kSmall);
    for (size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('A' + (i + n) % 26));
        const TBERValue v = DecodeValue(Tlv(0x30, Tlv(0x83, text) + Bytes({0xA4, 0x00})), root);
        EXPECT_EQ(v[2].GetText(), text) << n;
        EXPECT_EQ(v[2].GetKind(), TTagKind::TTbPChar);
    }
}

TEST(BERCodec, IntegersOfEverySizeAndSign)
{
    // [1] INTEGER of one to six octets: the value the content reader gives,
    // or its fault.
    const TTagEntry root = SeqEntry(kSmall);
    const std::string contents[] = {Bytes({0x00}), Bytes({0x01}), Bytes({0x7F}), Bytes({0x80}), Bytes({0xFF}),
                                    Bytes({0x00, 0x80}), Bytes({0xFF, 0x7F}), Bytes({0x80, 0x00, 0x00, 0x00}),
                                    Bytes({0x7F, 0xFF, 0xFF, 0xFF}), Bytes({0x00, 0x80, 0x00, 0x00, 0x00}),
                                    Bytes({0xFF, 0x7F, 0xFF, 0xFF, 0xFF}), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})};
    for (const std::string& content : contents) {
        const std::string octets = Tlv(0x30, Tlv(0x81, content) + Bytes({0x83, 0x00, 0xA4, 0x00}));
        std::string expected;
        try {
            expected = std::to_string(DecodeInt32Content(content));
        } catch (const Exception& error) {
            expected = error.what();
        }
        std::string got;
        try {
            got = std::to_string(DecodeValue(octets, root)[0].GetInt());
        } catch (const Exception& error) {
            got = error.what();
        }
        EXPECT_EQ(got, expected) << Hex(content);
    }
}

TEST(BERCodec, FileLoggerAppends)
{
    const auto path = std::filesystem::temp_directory_path() / ("halvex-log-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    {
        TFileLogger logger(path.string());
        logger.Log("Transmitting %d bytes.", 42);
        logger.Write("\r\n");
    }
    TFileLogger again(path.string());
    again.Log("%s", "x");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A second logger on the file appends; every write reaches the file at once.
    EXPECT_EQ(text.str(), "Transmitting 42 bytes.\r\nx");
    std::filesystem::remove(path);
    // The default logger writes nothing and says so.
    EXPECT_FALSE(GetLogger().IsEnabled());
}

TEST(BERCodec, HexDumpLayout)
{
    std::string sixteen(17, '\x01');
    EXPECT_EQ(HexDump(sixteen, {{1, 2}}), "\r\n01 ** 01 01 01 01 01 01 01 01 01 01 01 01 01 01 \r\n01 \r\n");
}

TEST(BERCodec, HostileInputIsRefusedNotOverRead)
{
    const std::string capture = ReadCapture("09-searchResponse-piggyback-3-usmarc-indefinite.ber");
    ASSERT_FALSE(capture.empty());
    // Every truncation is an error.
    for (size_t n = 0; n < capture.size(); n += 7) EXPECT_THROW(DecodePDU(capture.substr(0, n)), Exception) << n;
    // Random damage decodes or is refused; the sanitizers watch the rest.
    std::mt19937 random(42);
    for (int i = 0; i < 2000; ++i) {
        std::string damaged = capture;
        for (int k = 0; k < 3; ++k)
            damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
        // Only the classes the codec promises; anything else fails the test.
        try {
            DecodePDU(damaged);
        } catch (const EBERError&) {
        } catch (const EXarError&) {
        }
    }
    // Nesting beyond the limit.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += Bytes({0x30, 0x80});
    for (int i = 0; i < 200; ++i) deep += Bytes({0x00, 0x00});
    EXPECT_THROW(DecodePDU(deep), EBERError);
    // A length beyond the buffer, an over-long tag number, an INTEGER too large.
    EXPECT_THROW(DecodePDU(Bytes({0xB6, 0x84, 0x7F, 0xFF, 0xFF, 0xFF, 0x00})), EBERError);
    EXPECT_THROW(DecodePDU(Bytes({0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00})), EBERError);
    EXPECT_THROW(DecodePDU(Bytes({0xB6, 0x07, 0x8D, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00})), EBERError);
    // The maximum PDU size is a setting.
    TBERLimits limits;
    limits.MaxPDUSize = 100;
    SetBERLimits(limits);
    EXPECT_THROW(DecodePDU(capture), EBERError);
    limits = TBERLimits();
    limits.MaxElements = 20;
    SetBERLimits(limits);
    EXPECT_THROW(DecodePDU(capture), EBERError);
    SetBERLimits(TBERLimits());
    EXPECT_NO_THROW(DecodePDU(capture));
}

}  // namespace
}  // namespace halvex
