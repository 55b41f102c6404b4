// The captured traffic of real servers (yaz-ztest, Zebra) read into message
// objects, checked against what YAZ printed of the same exchanges.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "client/protocol/access_control.h"
#include "client/protocol/close_message.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/protocol_test_util.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/sort_messages.h"

namespace halvex {
namespace {

using testing::DecodeCapture;
using testing::ReadCapture;

// The condition and added text expected of one diagnostic; the diagnostic set is fixed in
// ExpectDiag because the captures checked here share it.
struct TExpectedDiag {
    int Condition;
    const char* AddInfo;
};

// Expects the same OID, that of the bib-1 diagnostic set, as set id and as record syntax. The
// ASSERT leaves only this helper when the pointer is null; the calling test goes on to its next
// check.
void ExpectDiag(const TXarDiagRec* diag, const TExpectedDiag& expected)
{
    ASSERT_NE(diag, nullptr);
    EXPECT_EQ(diag->GetDiagnosticSetId(), "1.2.840.10003.4.1");
    EXPECT_EQ(diag->GetRecordSyntax(), "1.2.840.10003.4.1");
    EXPECT_EQ(diag->GetCondition(), expected.Condition);
    EXPECT_EQ(diag->GetAddInfo(), expected.AddInfo);
}

// One row of the response table: the capture, the class name the factory must produce, and the
// checks on the object. Check gets the base type and casts it by reference, so an object of the
// wrong class throws std::bad_cast instead of giving a null pointer.
struct TResponseCase {
    const char* File;
    const char* ClassName;
    std::function<void(TXarPDU&)> Check;
};

// The arguments follow the getter's numbering: 1 is the hit count, 2 the records returned, 3 the
// next position. The values 23, 0, 1 mean 23 hits, no record sent along, and position 1 to fetch
// next.
void CheckSearch(TXarPDU& pdu, int count, int returned, int next, bool status, int diagCount)
{
    auto& search = dynamic_cast<TXarSearchResponse&>(pdu);
    EXPECT_EQ(search.GetInteger(1), count);
    EXPECT_EQ(search.GetInteger(2), returned);
    EXPECT_EQ(search.GetInteger(3), next);
    EXPECT_EQ(search.GetSearchStatus(), status);
    EXPECT_EQ(search.GetDiagnosticCount(), diagCount);
}

// For a present request the server refused: no records, the given status and a single diagnostic.
// The count is asserted first because GetDiagnostic(0) throws on an empty list.
void CheckPresentDiag(TXarPDU& pdu, int status, const TExpectedDiag& diag)
{
    auto& present = dynamic_cast<TXarPresentResponse&>(pdu);
    EXPECT_EQ(present.GetInteger(1), 0);
    EXPECT_EQ(present.GetInteger(3), status);
    ASSERT_EQ(present.GetInteger(4), 1);
    ExpectDiag(present.GetDiagnostic(0), diag);
    // The records slot is filled here, but with a diagnostic, which must not come out as a record.
    EXPECT_EQ(present.GetRecord(0), nullptr);
}

// Rows are independent: each check works on an object decoded for that row alone, so rows can be
// added or reordered freely.
const TResponseCase kResponses[] = {
    {"02-initResponse-accept-v3.ber", "TXarInitializeResponse",
     [](TXarPDU& pdu) {
         auto& init = dynamic_cast<TXarInitializeResponse&>(pdu);
         EXPECT_TRUE(init.GetResult());
         EXPECT_EQ(init.GetString(1), "81");
         EXPECT_EQ(init.GetString(2), "GFS/YAZ");
         // Only the first six characters are compared; what follows them in the server's version
         // text is not checked.
         EXPECT_EQ(init.GetString(3).substr(0, 6), "5.34.0");
         // options 11101001-1010001
         const bool options[] = {true, true, true, false, true, false, false, true, true, false, true, false, false, false};
         // The second argument selects the bit string: 2 reads the options, where bit 0 is the
         // leftmost digit above, so bit 3 is the first zero.
         for (int i = 0; i < 14; ++i) EXPECT_EQ(init.TestBit(i, 2), options[i]) << i;
         // With 1 the protocol versions are read; bits 0 to 2 stand for versions 1 to 3.
         for (int i = 0; i < 3; ++i) EXPECT_TRUE(init.TestBit(i, 1));
         EXPECT_EQ(init.GetDiagnosticCount(), 0);
         EXPECT_EQ(init.Parameters(), nullptr);
     }},
    {"z01-initResponse-rejected-diag1011-otherInfo.ber", "TXarInitializeResponse",
     [](TXarPDU& pdu) {
         auto& init = dynamic_cast<TXarInitializeResponse&>(pdu);
         // A refused session is still a complete message object: the result is false and the
         // reason is found in the diagnostic.
         EXPECT_FALSE(init.GetResult());
         EXPECT_EQ(init.GetString(2), "Zebra Information Server/GFS/YAZ");
         ASSERT_EQ(init.GetDiagnosticCount(), 1);
         ExpectDiag(init.GetDiagnostic(0), {1011, "staff"});
     }},
    {"06-searchResponse-23hits-no-records.ber", "TXarSearchResponse",
     [](TXarPDU& pdu) {
         CheckSearch(pdu, 23, 0, 1, true, 0);
         // The server sent neither field, so 3 and 5 are what the getter itself gives for a
         // missing value.
         EXPECT_EQ(dynamic_cast<TXarSearchResponse&>(pdu).GetInteger(4), 3);  // absent
         EXPECT_EQ(dynamic_cast<TXarSearchResponse&>(pdu).GetInteger(5), 5);  // absent
     }},
    {"11-searchResponse-diag-109-database-unavailable.ber", "TXarSearchResponse",
     [](TXarPDU& pdu) {
         // A failed search has zero in all three counts and a false status, unlike the search
         // above that found records but returned none, whose status is true.
         CheckSearch(pdu, 0, 0, 0, false, 1);
         auto& search = dynamic_cast<TXarSearchResponse&>(pdu);
         EXPECT_EQ(search.GetInteger(4), 3);
         ExpectDiag(search.GetDiagnostic(0), {109, "Nonexistent"});
         EXPECT_EQ(search.GetRecord(0), nullptr);
     }},
    {"z05-searchResponse-diag-114-unsupported-use.ber", "TXarSearchResponse",
     [](TXarPDU& pdu) {
         CheckSearch(pdu, 0, 0, 0, false, 1);
         ExpectDiag(dynamic_cast<TXarSearchResponse&>(pdu).GetDiagnostic(0), {114, "9999"});
     }},
    {"09-searchResponse-piggyback-3-usmarc-indefinite.ber", "TXarSearchResponse",
     [](TXarPDU& pdu) {
         auto& search = dynamic_cast<TXarSearchResponse&>(pdu);
         EXPECT_EQ(search.GetInteger(2), 3);
         EXPECT_EQ(search.GetDiagnosticCount(), 0);
         for (int i = 0; i < 3; ++i) {
             auto record = search.GetRecord(i);
             ASSERT_NE(record, nullptr);
             // No MARC factory has joined: the octets stay octets.
             auto* octets = dynamic_cast<TXarOctetRecord*>(record.get());
             ASSERT_NE(octets, nullptr);
             EXPECT_EQ(octets->GetRecordSyntax(), "1.2.840.10003.5.10");
             // The octet 1D hex ends an ISO 2709 record. Finding it last, together with the
             // matching length below, shows that the octets are complete and carry nothing extra.
             EXPECT_EQ(octets->GetOctets().back(), '\x1D');
             // The leader states the record length.
             EXPECT_EQ(static_cast<uint32_t>(std::stoi(octets->GetOctets().substr(0, 5))), octets->GetLength());
         }
         // Three records came back, so index 3 is one past the last; that gives null and does not
         // throw.
         EXPECT_EQ(search.GetRecord(3), nullptr);
     }},
    {"13-presentResponse-2-usmarc-indefinite.ber", "TXarPresentResponse",
     [](TXarPDU& pdu) {
         auto& present = dynamic_cast<TXarPresentResponse&>(pdu);
         // The numbering differs from that of the search response: here 1 is the records returned
         // and 2 the next position, with no hit count. After two records the next position is 3.
         EXPECT_EQ(present.GetInteger(1), 2);
         EXPECT_EQ(present.GetInteger(2), 3);
         EXPECT_EQ(present.GetInteger(3), 0);
         EXPECT_EQ(present.GetInteger(4), 0);
         auto record = present.GetRecord(1);
         // Asserting on the pointer cast first keeps the reference casts below from throwing.
         ASSERT_NE(dynamic_cast<TXarOctetRecord*>(record.get()), nullptr);
         EXPECT_EQ(dynamic_cast<TXarOctetRecord&>(*record).GetLength(), 366u);
         EXPECT_NE(dynamic_cast<TXarOctetRecord&>(*record).GetOctets().find("   11224467 "), std::string::npos);
     }},
    {"16-presentResponse-sutrs.ber", "TXarPresentResponse",
     [](TXarPDU& pdu) {
         auto record = dynamic_cast<TXarPresentResponse&>(pdu).GetRecord(0);
         ASSERT_NE(record, nullptr);
         EXPECT_EQ(record->GetRecordSyntax(), "1.2.840.10003.5.101");
         // A SUTRS record is plain text, so it becomes a record object that has no MARC record to
         // offer.
         EXPECT_EQ(record->GetMARCRecord(), nullptr);
     }},
    {"17-presentResponse-opac-with-holdings.ber", "TXarPresentResponse",
     [](TXarPDU& pdu) {
         auto record = dynamic_cast<TXarPresentResponse&>(pdu).GetRecord(0);
         auto* opac = dynamic_cast<TXarOPACRecord*>(record.get());
         ASSERT_NE(opac, nullptr);
         EXPECT_EQ(opac->GetRecordSyntax(), "1.2.840.10003.5.102");
         // Without a MARC factory nothing becomes a MARC record.
         EXPECT_EQ(opac->GetBibliographicRecord(), nullptr);
         EXPECT_EQ(opac->GetMARCRecord(), nullptr);
     }},
    {"20-presentResponse-diag-13-out-of-range.ber", "TXarPresentResponse",
     [](TXarPDU& pdu) { CheckPresentDiag(pdu, 5, {13, "40"}); }},
    {"21-presentResponse-diag-239-syntax-unsupported.ber", "TXarPresentResponse",
     [](TXarPDU& pdu) { CheckPresentDiag(pdu, 5, {239, "1.2.840.10003.5.9999"}); }},
    {"22-presentResponse-diag-30-no-such-set.ber", "TXarPresentResponse",
     [](TXarPDU& pdu) { CheckPresentDiag(pdu, 5, {30, "5"}); }},
    {"24-scanResponse-5-entries.ber", "TXarScanResponse",
     [](TXarPDU& pdu) {
         auto& scan = dynamic_cast<TXarScanResponse&>(pdu);
         EXPECT_EQ(scan.GetScanStatus(), 0);
         EXPECT_EQ(scan.GetStepSize(), 0);
         // Asserted, since the loop below reads five entries by index.
         ASSERT_EQ(scan.GetNumberOfEntriesReturned(), 5);
         const char* terms[] = {"COMMUTING", "COMPUTER", "COMPUTERS", "COMPUTING", "CONGRESSES"};
         const int occurrences[] = {1, 15, 1, 1, 4};
         for (int i = 0; i < 5; ++i) {
             EXPECT_EQ(scan.GetEntry(i)->GetText(), terms[i]);
             EXPECT_EQ(scan.GetEntry(i)->GetGlobalOccurrences(), occurrences[i]);
             EXPECT_FALSE(scan.GetEntry(i)->IsReferenceOnly());
         }
         EXPECT_EQ(scan.GetDiagnosticCount(), 0);
     }},
    {"25-scanResponse-entry-with-diag-233.ber", "TXarScanResponse",
     [](TXarPDU& pdu) {
         auto& scan = dynamic_cast<TXarScanResponse&>(pdu);
         ASSERT_EQ(scan.GetEntryCount(), 5);
         EXPECT_EQ(scan.GetEntry(1)->GetText(), "SCIENCE");
         // A term the server could not give is replaced by a diagnostic that keeps its place in
         // the list, so entry 3 is still the term after it. Its occurrence count is -1, which sets
         // it apart from a term with no hits.
         EXPECT_TRUE(scan.GetEntry(2)->IsDiagnostic());
         EXPECT_EQ(scan.GetEntry(2)->GetGlobalOccurrences(), -1);
         ExpectDiag(scan.GetEntry(2)->GetDiagnostic(), {233, "SD for Scan Term"});
         EXPECT_EQ(scan.GetEntry(3)->GetText(), "SEAGER");
         EXPECT_EQ(scan.GetEntry(3)->GetGlobalOccurrences(), 2);
     }},
    {"z12-scanResponse-title-8-terms.ber", "TXarScanResponse",
     [](TXarPDU& pdu) {
         auto& scan = dynamic_cast<TXarScanResponse&>(pdu);
         EXPECT_EQ(scan.GetNumberOfEntriesReturned(), 8);
         EXPECT_EQ(scan.GetEntryCount(), 8);
     }},
    {"27-sortResponse-success.ber", "TXarSortResponse",
     [](TXarPDU& pdu) {
         auto& sort = dynamic_cast<TXarSortResponse&>(pdu);
         EXPECT_EQ(sort.GetSortStatus(), 0);
         EXPECT_EQ(sort.GetResultSetStatus(), 4);
         EXPECT_EQ(sort.GetDiagnosticCount(), 0);
     }},
    {"38-close-response.ber", "TXarClose",
     [](TXarPDU& pdu) {
         auto& close = dynamic_cast<TXarClose&>(pdu);
         EXPECT_EQ(close.GetCloseReason(), 0);
         EXPECT_EQ(close.GetDiagnosticInformation(), "Association terminated by client");
     }},
    {"37-close-request-finished.ber", "TXarClose",
     [](TXarPDU& pdu) {
         // Either side may send a close, so this capture of the client's own is accepted, unlike
         // the requests in the next test but one. The missing diagnostic text reads as empty.
         EXPECT_EQ(dynamic_cast<TXarClose&>(pdu).GetCloseReason(), 0);
         EXPECT_EQ(dynamic_cast<TXarClose&>(pdu).GetDiagnosticInformation(), "");
     }},
};

// Takes each capture from decoded tree to message object and back. The round trip compares decoded
// trees and not octets, because BER allows several encodings of the same value, such as definite
// and indefinite lengths.
TEST(ProtocolCaptures, ResponsesBecomeTheirMessageObjects)
{
    for (const TResponseCase& c : kResponses) {
        SCOPED_TRACE(c.File);
        std::unique_ptr<TXarPDU> pdu = TXarPDU::CreateFromData(nullptr, DecodeCapture(c.File));
        ASSERT_NE(pdu, nullptr);
        EXPECT_EQ(pdu->ClassName(), c.ClassName);
        // Runs before the round trip, so a getter that altered the record would show up there as a
        // difference.
        c.Check(*pdu);
        // What was decoded encodes back to the same tree.
        EXPECT_EQ(DecodePDU(pdu->Encode()), DecodeCapture(c.File));
    }
}

// The factory makes objects for what a client receives. The kinds listed are sent by the client,
// and must be refused with an exception rather than a null result.
TEST(ProtocolCaptures, ClientRequestsAreRefusedByTheFactory)
{
    const char* files[] = {"01-initRequest-idPass-alice-secret.ber", "05-searchRequest-title-computer.ber",
                           "12-presentRequest-1+2-usmarc.ber", "23-scanRequest-title-computer-pos2-size5.ber",
                           "26-sortRequest-1=4-ascending.ber"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        try {
            TXarPDU::CreateFromData(nullptr, DecodeCapture(file));
            // Reached only if nothing was thrown; without it, a request that was let through would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const EXarInvalidData& e) {
            EXPECT_STREQ(e.what(), "Cannot create a client-to-server message from existing Xar record.");
        }
    }
}

// Every capture becomes an object (or is refused as the client's own kind),
// and every record of the responses becomes a record object.
TEST(ProtocolCaptures, EveryCaptureIsReadSafely)
{
    int files = 0;
    int records = 0;
    // The iteration order is unspecified, so nothing below depends on it, and the trace names the
    // capture at fault.
    for (const auto& item : std::filesystem::directory_iterator(std::string(HALVEX_SHARED_DATA) + "/z3950")) {
        if (item.path().extension() != ".ber") continue;
        const std::string name = item.path().filename().string();
        SCOPED_TRACE(name);
        ++files;
        if (name.find("deleteResultSetResponse") != std::string::npos) {
            // No class of the client reads it: a plain PDU (the request is refused below).
            const auto plain = TXarPDU::CreateFromData(nullptr, DecodeCapture(name));
            EXPECT_EQ(plain->GetDiscriminant(), 27);
            EXPECT_EQ(plain->ClassName(), "TXarPDU");
            continue;
        }
        std::unique_ptr<TXarPDU> pdu;
        try {
            pdu = TXarPDU::CreateFromData(nullptr, DecodeCapture(item.path().filename().string()));
        } catch (const EXarInvalidData& e) {
            // Refusal with exactly this text is the one accepted error. Another standard exception
            // is recorded as a failure by the next handler, and the loop still goes on to the
            // remaining captures.
            EXPECT_STREQ(e.what(), "Cannot create a client-to-server message from existing Xar record.");
            continue;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_NE(pdu, nullptr);
        int count = 0;
        // Stays empty for messages that are neither search nor present responses. Their count
        // stays 0, so the empty function, which would throw if called, is not called. The lambdas
        // hold plain pointers into pdu, which lives until the end of the iteration.
        std::function<TPartialPtr<TXarRecord>(int)> get;
        if (auto* search = dynamic_cast<TXarSearchResponse*>(pdu.get())) {
            count = search->GetInteger(2);
            get = [search](int i) { return search->GetRecord(i); };
        } else if (auto* present = dynamic_cast<TXarPresentResponse*>(pdu.get())) {
            count = present->GetInteger(1);
            get = [present](int i) { return present->GetRecord(i); };
        }
        // The loop header also advances records, which thus adds up over all captures while i
        // starts again at 0.
        for (int i = 0; i < count; ++i, ++records) EXPECT_NE(get(i), nullptr) << i;
    }
    // The exact number makes a lost or misplaced capture fail the test, so adding a capture means
    // raising it. Files count before they are sorted into refused, plain or read. The lower bound
    // on records shows that the record loop really ran.
    EXPECT_EQ(files, 53);
    EXPECT_GT(records, 15);
}

// Shows when the MARC factory is called, what it is given and who owns the result, for a record
// sent with a search response and for the one inside an OPAC record.
TEST(ProtocolCaptures, MARCRecordsGoToTheMARCFactory)
{
    // Keeps the octets it was made from, so the test can see what reached the factory.
    class TFakeMARC : public TXarRecord {
    public:
        TFakeMARC(std::string syntax, std::string octets) : TXarRecord(std::move(syntax)), Octets(std::move(octets)) {}
        std::string Octets;
    };
    std::vector<std::string> syntaxes;
    SetMARCRecordFactory([&syntaxes](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        syntaxes.push_back(syntax);
        // The factory receives octets before syntax, but the constructor takes syntax first. Both
        // are strings, so swapping them would still compile.
        return MakePartial<TFakeMARC>(syntax, octets);
    });
    // Declared before the messages and records, so it is destroyed after them.
    TObject connection;
    auto piggyback = TXarPDU::CreateFromData(&connection, DecodeCapture("09-searchResponse-piggyback-3-usmarc-indefinite.ber"));
    auto record = dynamic_cast<TXarSearchResponse&>(*piggyback).GetRecord(2);
    auto* marc = dynamic_cast<TFakeMARC*>(record.get());
    ASSERT_NE(marc, nullptr);
    // The record belongs to the connection the response was created with, not to the response.
    EXPECT_EQ(marc->GetOwner(), &connection);
    // Starts right behind the five-digit record length of the leader.
    EXPECT_EQ(marc->Octets.substr(5, 7), "cam  22");

    auto opacPDU = TXarPDU::CreateFromData(nullptr, DecodeCapture("17-presentResponse-opac-with-holdings.ber"));
    auto opacRecord = dynamic_cast<TXarPresentResponse&>(*opacPDU).GetRecord(0);
    auto& opac = dynamic_cast<TXarOPACRecord&>(*opacRecord);
    ASSERT_NE(dynamic_cast<TFakeMARC*>(opac.GetBibliographicRecord()), nullptr);
    // The inner record is owned by the OPAC record, so it must not be used once that record is
    // gone.
    EXPECT_EQ(opac.GetBibliographicRecord()->GetOwner(), &opac);
    // Its holdings are holdings-and-circulation data, which stays in the data.
    EXPECT_EQ(opac.GetHoldingsCount(), 0u);
    // The data still lists one holding although the count above is 0. Its CHOICE number 2 marks
    // holdings and circulation, where 1 would be a MARC holdings record.
    ASSERT_EQ(opac.GetData()[1].GetCount(), 1u);
    EXPECT_EQ(opac.GetData()[1][0].GetChoice(), 2);
    // The factory is shared state. The response checks above expect plain octet records, which
    // they get only while no factory is set, whatever order the tests run in.
    SetMARCRecordFactory(nullptr);
    // Two calls, although the search response carried three records: the factory runs only for a
    // record that is asked for, here record 2, and once for the bibliographic part of the OPAC
    // record.
    EXPECT_EQ(syntaxes, (std::vector<std::string>{"1.2.840.10003.5.10", "1.2.840.10003.5.10"}));
}

// Our requests built like yaz-client's decode to the trees of its captures.
TBERValue UseAttribute(int value)
{
    // Slot 0, the attribute set, is left absent. Slot 1 is the attribute type, 1 for Use in bib-1,
    // and slot 2 the value as the numeric CHOICE 121. UseAttribute(4) therefore means a title
    // search.
    TBERValue attribute = TBERValue::Sequence(3);
    attribute[1] = TBERValue::Integer(1);
    attribute[2] = TBERValue::Choice(121, TBERValue::Integer(value));
    return attribute;
}

// Overwrites both slots of the operand: slot 0 with a list of one attribute, slot 1 with the term
// as CHOICE 45, the general form held as octets.
void SetTerm(TBERValue& apt, const std::string& term, int use)
{
    apt[0] = TBERValue::SequenceOf({UseAttribute(use)});
    apt[1] = TBERValue::Choice(45, TBERValue::Text(term, TTagKind::TTbOctets));
}

// Compares what our encoder puts out, decoded again, with the decoded capture, so both trees have
// passed through the same decoder and a value lost in encoding is noticed.
TEST(ProtocolCaptures, RequestsMatchTheCapturedRequests)
{
    struct TRequestCase {
        const char* File;
        // A function and not a finished object, so that a request is built inside the loop, where
        // the trace already names its capture.
        std::function<std::unique_ptr<TXarPDU>()> Build;
    };
    const TRequestCase cases[] = {
        {"05-searchRequest-title-computer.ber",
         [] {
             auto search = std::make_unique<TXarSearchRequest>(nullptr);
             search->SetString(1, "1");
             SetTerm(search->GetSimpleTermRecord(), "computer", 4);
             return std::unique_ptr<TXarPDU>(std::move(search));
         }},
        {"08-searchRequest-ssub5-lslb10-mspn2-usmarc.ber",
         [] {
             auto search = std::make_unique<TXarSearchRequest>(nullptr);
             search->SetString(1, "1");
             // The numbers are those in the capture's name: ssub 5 is integer 1, lslb 10 integer 2
             // and mspn 2 integer 3.
             search->SetInteger(2, 10);
             search->SetInteger(1, 5);
             search->SetInteger(3, 2);
             search->SetString(5, "1.2.840.10003.5.10");
             // a term without attributes
             search->GetSimpleTermRecord()[1] = TBERValue::Choice(45, TBERValue::Text("3", TTagKind::TTbOctets));
             return std::unique_ptr<TXarPDU>(std::move(search));
         }},
        {"12-presentRequest-1+2-usmarc.ber",
         [] {
             auto present = std::make_unique<TXarPresentRequest>(nullptr);
             present->SetResultSetId("1");
             // The 1+2 in the capture's name is a start point and a count, so it asks for records
             // 1 and 2. The next case starts at 3 and asks for one.
             present->SetInteger(1, 1);
             present->SetInteger(2, 2);
             present->SetPreferredRecordSyntax("1.2.840.10003.5.10");
             return std::unique_ptr<TXarPDU>(std::move(present));
         }},
        {"14-presentRequest-xml-esn-marcxml.ber",
         [] {
             auto present = std::make_unique<TXarPresentRequest>(nullptr);
             present->SetResultSetId("1");
             present->SetInteger(1, 3);
             present->SetInteger(2, 1);
             // Goes into the composition slot and the syntax into its own, so the order of these
             // two calls does not matter.
             present->SetElementSetName("marcxml");
             present->SetPreferredRecordSyntax("1.2.840.10003.5.109.10");
             return std::unique_ptr<TXarPDU>(std::move(present));
         }},
        {"23-scanRequest-title-computer-pos2-size5.ber",
         [] {
             auto scan = std::make_unique<TXarScanRequest>(nullptr);
             scan->SetString(1, "Default");
             SetTerm(scan->GetTermRecord(), "computer", 4);
             scan->SetInteger(1, 0);
             // In the terms of the capture's name, integer 2 is the size, 5, and integer 3 the
             // position, 2.
             scan->SetInteger(2, 5);
             scan->SetInteger(3, 2);
             return std::unique_ptr<TXarPDU>(std::move(scan));
         }},
    };
    for (const TRequestCase& c : cases) {
        SCOPED_TRACE(c.File);
        TBERValue captured = DecodeCapture(c.File);
        std::unique_ptr<TXarPDU> ours = c.Build();
        EXPECT_EQ(DecodePDU(ours->Encode()), captured);
    }
}

TEST(ProtocolCaptures, SortRequestCarriesTheCapturedKey)
{
    // yaz-client adds a missing-value action, which the client never sends.
    TBERValue captured = DecodeCapture("26-sortRequest-1=4-ascending.ber");
    // Slot 3 of the body is the list of sort keys, and slot 3 of its first key is the
    // missing-value action. It is cleared in the captured tree so that the rest can be compared
    // whole.
    captured.GetAlternative()[3][0][3].Clear();
    TXarSortRequest sort(nullptr);
    // Input and output are both set 1, so the set is sorted in place. The key is Use attribute 4
    // of the bib-1 set, and true asks for ascending order.
    sort.AddInputResultSet("1");
    sort.SetSortedResultSetName("1");
    sort.AddSortKey("1.2.840.10003.3.1", 4, true);
    EXPECT_EQ(DecodePDU(sort.Encode()), captured);

    captured = DecodeCapture("28-sortRequest-sortplus-1=1003-desc-newset.ber");
    captured.GetAlternative()[3][0][3].Clear();
    TXarSortRequest descending(nullptr);
    // This time set 1 is sorted into a new set 2, by attribute 1003 in descending order.
    descending.AddInputResultSet("1");
    descending.SetSortedResultSetName("2");
    descending.AddSortKey("1.2.840.10003.3.1", 1003, false);
    EXPECT_EQ(DecodePDU(descending.Encode()), captured);
}

TEST(ProtocolCaptures, InitializeIdentificationMatchesTheCapture)
{
    TBERValue captured = DecodeCapture("01-initRequest-idPass-alice-secret.ber");
    TXarInitializeRequest init(nullptr);
    init.SetString(4, "alice");
    init.SetString(5, "secret");
    TBERValue ours = DecodePDU(init.Encode());
    // Only slot 5, the identification, is compared. The rest of an initialize request describes
    // the client that sent it, so it need not agree with the capture.
    EXPECT_EQ(ours.GetAlternative()[5], captured.GetAlternative()[5]);
}

}  // namespace
}  // namespace halvex
