// Record base classes, the retrieval-record factory and diagnostic records.

#include <gtest/gtest.h>

#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/xar_record.h"

namespace halvex {
namespace {

// Stands in for the MARC record classes, which join through the factory hook.
class TFakeMARCRecord : public TXarRecord {
public:
    TFakeMARCRecord(std::string syntax, std::string octets) : TXarRecord(std::move(syntax)), Octets(std::move(octets)) {}
    std::string Octets;
};

// The MARC factory hook is global, so the fixture installs it for each test and takes it out
// again. The lambda captures this; left in place, it would point to a destroyed fixture when a
// later test made a record.
class RecordFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMARCRecordFactory([this](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            ++calls;
            if (octets == "not marc") return nullptr;
            // The hook receives octets before syntax, the constructor wants syntax before octets.
            // Both are strings, so the compiler would accept a swap.
            return MakePartial<TFakeMARCRecord>(syntax, octets);
        });
    }
    void TearDown() override { SetMARCRecordFactory(nullptr); }

    int calls = 0;
};

// The record CHOICE of a name-plus-record holding a retrieval record.
TBERValue Retrieval(TBERValue external)
{
    // Alternative 1 marks a retrieval record, and the external sits in a sequence of one element.
    // CreateFromData expects both layers.
    TBERValue wrapper = TBERValue::Sequence(1);
    wrapper[0] = std::move(external);
    return TBERValue::Choice(1, std::move(wrapper));
}

// The class depends on the syntax and on the encoding. Octets of a MARC syntax go to the hook,
// other octets become TXarOctetRecord, and an ASN.1 value becomes TXarGeneralRecord even under the
// MARC 21 syntax.
TEST_F(RecordFactory, RetrievalRecordsByEncodingAndSyntax)
{
    struct TCase {
        const char* Syntax;
        bool Octets;
        const char* Class;
    };
    const TCase cases[] = {
        {"1.2.840.10003.5.10", true, "TFakeMARCRecord"},
        {"1.2.840.10003.5.22", true, "TFakeMARCRecord"},
        {"1.2.840.10003.5.25", true, "TFakeMARCRecord"},
        {"1.2.840.10003.5.1", true, "TFakeMARCRecord"},
        {"1.2.840.10003.5.1000.24.40", true, "TFakeMARCRecord"},
        {"1.2.840.10003.5.101", true, "TXarOctetRecord"},
        {"1.2.840.10003.5.109.10", true, "TXarOctetRecord"},
        {"1.2.840.10003.5.101", false, "TXarGeneralRecord"},
        // MARC 21 as an ASN.1 type: the raw content stays as it came.
        {"1.2.840.10003.5.10", false, "TXarGeneralRecord"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Syntax) + (c.Octets ? " octets" : " asn1"));
        // Through the codec, as a session hands it on.
        TBERValue external = c.Octets ? TBERValue::ExternalOctets(c.Syntax, "00024nam  2200025   4500\x1D")
                                      : TBERValue::ExternalValue(c.Syntax, TBERValue::Text("text", TTagKind::TTbPChar));
        TTagEntry entry{8, 0, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};
        if (std::string(c.Syntax) == "1.2.840.10003.5.10" && !c.Octets) {
            // No table row: an ASN.1 value cannot be built, so decode one.
            const std::string octets = std::string("\x28\x0E\x06\x07\x2A\x86\x48\xCE\x13\x05\x0A\xA0\x03\x04\x01x", 16);
            external = DecodeValue(octets, entry);
        } else {
            // Encoding and decoding again gives the factory the value in the form the codec
            // produces, not the hand-built one.
            external = DecodeValue(EncodeValue(external, entry), entry);
        }
        TBERValue record = Retrieval(std::move(external));
        auto made = TXarRecord::CreateFromData(&record);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassName(), c.Class);
        EXPECT_EQ(made->GetRecordSyntax(), c.Syntax);
    }
}

// A null from the hook is a refusal, not an error: the octets are kept unchanged in a plain octet
// record. The call count proves that the hook was asked and not passed over.
TEST_F(RecordFactory, OctetsTheMARCFactoryRefusesStayOctets)
{
    TBERValue record = Retrieval(TBERValue::ExternalOctets("1.2.840.10003.5.10", "not marc"));
    auto made = TXarRecord::CreateFromData(&record);
    EXPECT_EQ(calls, 1);
    // This must be an ASSERT, since the reference casts below throw if the record is of another
    // class.
    ASSERT_NE(dynamic_cast<TXarOctetRecord*>(made.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarOctetRecord&>(*made).GetOctets(), "not marc");
    EXPECT_EQ(dynamic_cast<TXarOctetRecord&>(*made).GetLength(), 8u);
}

// The number of the outer choice selects the record kind: 1 retrieval, 2 diagnostic, 3 to 5
// fragments, while 6 is refused. The third element of the diagnostic is left absent and must read
// as an empty additional text.
TEST(RecordKinds, DiagnosticsFragmentsAndRefusals)
{
    TBERValue diag = TBERValue::Sequence(3);
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(14);
    TBERValue surrogate = TBERValue::Choice(2, TBERValue::Choice(-16, diag));
    auto made = TXarRecord::CreateFromData(&surrogate);
    ASSERT_NE(dynamic_cast<TXarDiagRec*>(made.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarDiagRec&>(*made).GetCondition(), 14);
    EXPECT_EQ(dynamic_cast<TXarDiagRec&>(*made).GetAddInfo(), "");

    for (int fragment : {3, 4, 5}) {
        TBERValue record = TBERValue::Choice(fragment, TBERValue::Text("part", TTagKind::TTbOctets));
        auto part = TXarRecord::CreateFromData(&record);
        EXPECT_EQ(part->ClassName(), "TXarRecord");
        EXPECT_EQ(part->GetRecordSyntax(), "FRAGMENT");
    }

    struct TCase {
        TBERValue* Record;
        const char* Text;
    };
    TBERValue unknown = TBERValue::Choice(6, TBERValue::Sequence(1));
    TBERValue badEncoding = Retrieval(TBERValue::ExternalOctets("1.2.3", "x"));
    // Spoils the integer of an otherwise valid external, so that this row gets past the kind and
    // null checks and fails on the encoding.
    badEncoding.GetAlternative()[0].SetInt(3);
    // The sequence is there but its element is absent, which has to give the same error as a null
    // pointer.
    TBERValue emptyRetrieval = TBERValue::Choice(1, TBERValue::Sequence(1));
    const TCase cases[] = {
        {nullptr, "TXarRecord: Nil record in constructor"},
        {&unknown, "TXarRecord: invalid record kind"},
        {&badEncoding, "TXarRecord: invalid encoding"},
        {&emptyRetrieval, "TXarRecord: Nil record in constructor"},
    };
    for (const TCase& c : cases) {
        try {
            TXarRecord::CreateFromData(c.Record);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.Text;
        } catch (const EInvalidPointer& e) {
            EXPECT_STREQ(e.what(), c.Text);
        }
    }
}

// The octets contain a zero byte, so the string is built with its explicit length of 54; without
// it the text would end at that byte.
TEST(RecordKinds, FragmentsDecodeThroughTheCodec)
{
    // A present response whose records are a starting and an intermediate
    // fragment (notExternallyTagged octets) and a final one (an EXTERNAL).
    const std::string octets("\xB9\x34"
                             "\x98\x01\x03\x99\x01\x04\x9B\x01\x00"
                             "\xBC\x29"
                             "\x30\x08\xA1\x06\xA3\x04\x04\x02pa"
                             "\x30\x08\xA1\x06\xA4\x04\x04\x02rt"
                             "\x30\x13\xA1\x11\xA5\x0F\x28\x0D\x06\x07\x2A\x86\x48\xCE\x13\x05\x0A\x81\x02xy",
                             54);
    TBERValue pdu = DecodePDU(octets);
    EXPECT_EQ(EncodePDU(pdu), octets);
    // The response takes the PDU over, so the comparison of the encoded octets has to come before
    // this line.
    TXarPresentResponse present(nullptr, std::move(pdu));
    EXPECT_EQ(present.GetInteger(1), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto part = present.GetRecord(i);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->ClassName(), "TXarRecord");
        EXPECT_EQ(part->GetRecordSyntax(), "FRAGMENT");
    }
}

// The test class inherits the constructors of TXarGeneralRecord, so it can be built from the same
// arguments. One class may serve several syntaxes, here two.
TEST(RecordClassTable, RegisteredClassesBuildTheirRecords)
{
    class TSerialsCheckin : public TXarGeneralRecord {
    public:
        using TXarGeneralRecord::TXarGeneralRecord;
    };
    for (const char* oid : {"1.2.840.10003.5.1000.24.15", "1.2.840.10003.5.1000.24.16"})
        RegisterRecordClassOf<TSerialsCheckin>(oid);
    for (const char* oid : {"1.2.840.10003.5.1000.24.15", "1.2.840.10003.5.1000.24.16"}) {
        TBERValue record = Retrieval(TBERValue::ExternalValue(oid, TBERValue::Sequence(5)));
        auto made = TXarRecord::CreateFromData(&record);
        auto* checkin = dynamic_cast<TSerialsCheckin*>(made.get());
        ASSERT_NE(checkin, nullptr) << oid;
        EXPECT_EQ(checkin->GetData().GetCount(), 5u);
        // The external gave its content up.
        EXPECT_FALSE(record.GetAlternative()[0].GetContent().IsPresent());
    }
    EXPECT_NE(FindRecordClass("1.2.840.10003.5.102"), nullptr);  // the OPAC record of this layer
    // Lookup is by the whole OID: 24.17 finds nothing although its neighbours 24.15 and 24.16 are
    // registered.
    EXPECT_EQ(FindRecordClass("1.2.840.10003.5.1000.24.17"), nullptr);
    // Registering null removes an entry. The table outlives the test, and the check after this
    // also shows that a removed syntax falls back to TXarGeneralRecord.
    for (const char* oid : {"1.2.840.10003.5.1000.24.15", "1.2.840.10003.5.1000.24.16"}) RegisterRecordClass(oid, nullptr);
    TBERValue record = Retrieval(TBERValue::ExternalValue("1.2.840.10003.5.1000.24.15", TBERValue::Sequence(5)));
    EXPECT_EQ(TXarRecord::CreateFromData(&record)->ClassName(), "TXarGeneralRecord");
}

TBERValue OPACData(TBERValue bibliographic, std::vector<TBERValue> holdings)
{
    TBERValue opac = TBERValue::Sequence(2);
    opac[0] = std::move(bibliographic);
    // Without holdings the second element stays absent instead of becoming an empty list.
    if (!holdings.empty()) opac[1] = TBERValue::SequenceOf(std::move(holdings));
    return opac;
}

// Holdings are counted over the MARC entries alone. The list has h1, circulation data and h2, so
// GetHoldings(1) is h2 although it stands at index 2 in the data, and GetHoldings(2) is past the
// end and gives null.
TEST_F(RecordFactory, OPACRecordTakesMARCBibliographicAndHoldings)
{
    TBERValue circulation = TBERValue::Choice(2, TBERValue::Sequence(19));
    TBERValue data = OPACData(TBERValue::ExternalOctets("1.2.840.10003.5.10", "bib"),
                              {TBERValue::Choice(1, TBERValue::ExternalOctets("1.2.840.10003.5.10", "h1")), circulation,
                               TBERValue::Choice(1, TBERValue::ExternalOctets("1.2.840.10003.5.1000.24.40", "h2"))});
    auto opac = MakePartial<TXarOPACRecord>("1.2.840.10003.5.102", std::move(data));
    auto* bib = dynamic_cast<TFakeMARCRecord*>(opac->GetBibliographicRecord());
    ASSERT_NE(bib, nullptr);
    EXPECT_EQ(bib->Octets, "bib");
    EXPECT_EQ(bib->GetOwner(), opac.get());
    ASSERT_EQ(opac->GetHoldingsCount(), 2u);
    // Holdings are MARC 21 whatever their OID says.
    EXPECT_EQ(opac->GetHoldings(1)->GetRecordSyntax(), "1.2.840.10003.5.10");
    EXPECT_EQ(dynamic_cast<TFakeMARCRecord*>(opac->GetHoldings(1))->Octets, "h2");
    EXPECT_EQ(opac->GetHoldings(2), nullptr);
    // The circulation data stays in the record's data.
    EXPECT_EQ(opac->GetData()[1][1].GetChoice(), 2);
}

// Stricter than the retrieval factory: UNIMARC octets, which become a MARC record there, give none
// here. An absent record and an ASN.1 external give null too, without an error.
TEST_F(RecordFactory, OPACRecordWithoutMARC21OctetsHasNoMARCRecord)
{
    const TBERValue bibs[] = {TBERValue(), TBERValue::ExternalOctets("1.2.840.10003.5.1", "unimarc"),
                              TBERValue::ExternalValue("1.2.840.10003.5.101", TBERValue::Text("x", TTagKind::TTbPChar))};
    for (const TBERValue& bib : bibs) {
        auto opac = MakePartial<TXarOPACRecord>("1.2.840.10003.5.102", OPACData(bib, {}));
        EXPECT_EQ(opac->GetBibliographicRecord(), nullptr);
        EXPECT_EQ(opac->GetMARCRecord(), nullptr);
        EXPECT_EQ(opac->GetHoldingsCount(), 0u);
    }
}

// The position belongs to one owner: setting the same owner again keeps 7, a new one resets it to
// 0. The full-record flag is not tied to the owner and survives. Both owners are declared before
// the record and so outlive it.
TEST(RecordOwner, ChangingTheOwnerClearsThePosition)
{
    TObject search;
    TObject connection;
    auto record = MakePartial<TXarRecord>("1.2.840.10003.5.10");
    record->SetOwner(&search);
    record->SetResultSetPosition(7);
    record->SetFullRecord(true);
    record->SetOwner(&search);
    EXPECT_EQ(record->GetResultSetPosition(), 7u);
    record->SetOwner(&connection);
    EXPECT_EQ(record->GetResultSetPosition(), 0u);
    EXPECT_EQ(record->GetOwner(), &connection);
    EXPECT_TRUE(record->GetFullRecord());
}

// Create empties the value it is given, while CreateFromRecord leaves its constant argument whole.
// The format is copied into both choices and can therefore be used twice.
TEST(DiagRec, ConstructorsAndInterface)
{
    TBERValue format = TBERValue::Sequence(3);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(109);
    format[2] = TBERValue::Text("Nonexistent", TTagKind::TTbPChar);
    TBERValue owned = TBERValue::Choice(-16, format);
    auto diag = TXarDiagRec::Create(&owned);
    EXPECT_FALSE(owned.IsPresent());  // released
    EXPECT_EQ(diag->GetCondition(), 109);
    EXPECT_EQ(diag->GetRecordSyntax(), "1.2.840.10003.4.1");

    const TBERValue kept = TBERValue::Choice(-16, format);
    EXPECT_EQ(TXarDiagRec::CreateFromRecord(kept)->GetAddInfo(), "Nonexistent");
    EXPECT_TRUE(kept.IsPresent());

    // A diagnostic given as an external keeps its OID as the record syntax, but has no condition
    // to read: the condition is -1 and the set id empty.
    auto external = TXarDiagRec::CreateFromRecord(
        TBERValue::Choice(-8, TBERValue::ExternalOctets("1.2.840.10003.4.3", "?")));
    EXPECT_EQ(external->GetCondition(), -1);
    EXPECT_EQ(external->GetDiagnosticSetId(), "");
    EXPECT_EQ(external->GetRecordSyntax(), "1.2.840.10003.4.3");

    auto copy = TXarDiagRec::CreateCopy(*diag);
    EXPECT_EQ(copy->GetAddInfo(), "Nonexistent");
    EXPECT_EQ(copy->GetCondition(), 109);

    // The interface outlives the owner's free, as partial interfacing promises.
    std::shared_ptr<IDiagnostic> reference = diag->GetInterface<IDiagnostic>();
    ASSERT_NE(reference, nullptr);
    diag.reset();
    EXPECT_EQ(reference->GetCondition(), 109);
    EXPECT_THROW(TXarDiagRec::Create(nullptr), EInvalidPointer);
}

// Only the first entry of the list is looked at. With the message entry in front, the result is -1
// although the second entry holds condition 1011.
TEST(DiagRec, FromTheDiagnosticFormatExternal)
{
    TBERValue format = TBERValue::Sequence(3);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(1011);
    format[2] = TBERValue::Text("staff", TTagKind::TTbPChar);
    TBERValue entry = TBERValue::Sequence(2);
    entry[0] = TBERValue::Choice(1, format);
    TBERValue message = TBERValue::Sequence(2);
    message[1] = TBERValue::Text("message only");
    EXPECT_EQ(TXarDiagRec::CreateFromExternal(TBERValue::ExternalValue("1.2.840.10003.4.2", TBERValue::SequenceOf({entry})))
                  ->GetCondition(),
              1011);
    // None of these throws or returns null: a leading entry without a diagnostic, an empty list,
    // octets instead of a value and a foreign syntax all give a record with condition -1.
    const TBERValue empties[] = {
        TBERValue::ExternalValue("1.2.840.10003.4.2", TBERValue::SequenceOf({message, entry})),
        TBERValue::ExternalValue("1.2.840.10003.4.2", TBERValue::SequenceOf()),
        TBERValue::ExternalOctets("1.2.840.10003.4.2", "x"),
        TBERValue::ExternalValue("1.2.840.10003.5.101", TBERValue::Text("x")),
    };
    for (const TBERValue& external : empties) EXPECT_EQ(TXarDiagRec::CreateFromExternal(external)->GetCondition(), -1);
}

// Without a formatter the message is the additional text. The record is made before the formatter
// is set and still uses it, so the message is formed at the call. The formatter is global and is
// removed for the sake of other tests.
TEST(DiagRec, MessageComesFromTheRegisteredFormatter)
{
    auto diag = MakePartial<TXarDiagRec>("1.2.840.10003.4.1", 233, "SD for Scan Term");
    EXPECT_EQ(diag->GetMessage(), "SD for Scan Term");
    SetDiagnosticMessageFormatter([](const IDiagnostic& d) { return "condition " + std::to_string(d.GetCondition()); });
    EXPECT_EQ(diag->GetMessage(), "condition 233");
    SetDiagnosticMessageFormatter(nullptr);
}

}  // namespace
}  // namespace halvex
