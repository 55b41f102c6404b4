// The standard messages: built, encoded and decoded back; their field
// indexes and refusals.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/protocol/close_message.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/param_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/protocol_test_util.h"
#include "client/protocol/query.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"

namespace halvex {
namespace {

// The APDU of the PDU as the server would read it.
TBERValue Sent(const TXarPDU& pdu)
{
    // Encoding and decoding first means a test sees what survives the codec, not the request's own
    // record. GetAlternative strips the outer choice that tells the kind of PDU, so the indexes
    // used on the result are field positions within that message, with the reference id at 0.
    return DecodePDU(pdu.Encode()).GetAlternative();
}

// A response record through the codec, as a session hands it on.
TBERValue Received(TBERValue record)
{
    // Keeps the outer choice, unlike Sent, because the response constructors take the whole PDU.
    return DecodePDU(EncodePDU(record));
}

// A diagnostic in the default format of Z39.50: the diagnostic set (here Bib-1), the condition and
// the additional information. The result is the bare sequence; callers wrap it in the choice their
// place needs.
TBERValue DefaultDiag(int condition, const std::string& addInfo)
{
    TBERValue format = TBERValue::Sequence(3);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(condition);
    format[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return format;
}

// One unit of a message's other information. The category in field 0 stays absent, and alternative
// 4 carries an externally defined value.
TBERValue OtherInfoExternal(TBERValue external)
{
    TBERValue unit = TBERValue::Sequence(2);
    unit[1] = TBERValue::Choice(4, std::move(external));
    return unit;
}

TEST(RangeErrors, UnknownIndexesNameMessageKindAndNumber)
{
    TXarInitializeRequest init(nullptr);
    // The responses are sequences with no field set, so they hold no diagnostics or entries and
    // index 0 is already out of range.
    TXarInitializeResponse initResponse(nullptr, Received(TBERValue::Choice(21, TBERValue::Sequence(11))));
    TXarSearchRequest search(nullptr);
    TXarSearchResponse searchResponse(nullptr, TBERValue::Choice(23, TBERValue::Sequence(10)));
    TXarPresentRequest present(nullptr);
    TXarPresentResponse presentResponse(nullptr, TBERValue::Choice(25, TBERValue::Sequence(6)));
    TXarScanRequest scan(nullptr);
    TXarScanResponse scanResponse(nullptr, TBERValue::Choice(36, TBERValue::Sequence(8)));
    struct TCase {
        std::function<void()> Call;
        const char* Text;
    };
    // InitRequest refuses string 0 and 6, just outside the 2 to 5 that later tests use. SetBit
    // takes the bit first and then the bit string, so (1, 3) fails for its string and (19, 2) for
    // its bit; 18 is still accepted further down. The two bound refusals follow from the defaults
    // 0 and 1: a small bound of 5 is not below 1, and a large bound of 0 is not above 0.
    const TCase cases[] = {
        {[&] { init.SetString(6, "x"); }, "InitRequest: Invalid string range (6)"},
        {[&] { init.SetString(0, "x"); }, "InitRequest: Invalid string range (0)"},
        {[&] { init.SetBit(1, 3, true); }, "InitializeRequest: Invalid bitstring range (3)"},
        {[&] { init.SetBit(19, 2, true); }, "InitializeRequest: Bit 2 out of range"},
        {[&] { initResponse.GetString(4); }, "InitResponse: Invalid string range (4)"},
        {[&] { initResponse.TestBit(0, 0); }, "InitializeResponse: Invalid bitstring range (0)"},
        {[&] { initResponse.TestBit(3, 1); }, "InitializeResponse: Bit 1 out of range"},
        {[&] { initResponse.TestBit(14, 2); }, "InitializeResponse: Bit 2 out of range"},
        {[&] { initResponse.GetDiagnostic(0); }, "TXarInitializeResponse: Diagnostic index 0 is out of range."},
        {[&] { search.GetInteger(4); }, "SearchRequest: Invalid integer range (4)"},
        {[&] { search.SetInteger(0, 1); }, "SearchRequest: Invalid integer range (0)"},
        {[&] { search.GetString(6); }, "SearchRequest: Invalid string range (6)"},
        {[&] { search.SetString(6, ""); }, "SearchRequest: Invalid string range (6)"},
        {[&] { search.SetInteger(1, 5); }, "SearchRequest: SmallSetUpperBound must be less than LargeSetLowerBound"},
        {[&] { search.SetInteger(2, 0); }, "SearchRequest: LargeSetLowerBound must be greater than SmallSetUpperBound"},
        {[&] { searchResponse.GetInteger(6); }, "SearchResponse: Invalid int range (6)"},
        {[&] { searchResponse.GetDiagnostic(0); }, "TXarSearchResponse: Diagnostic out of range"},
        {[&] { present.GetInteger(3); }, "PresentRequest: Invalid integer range (3)"},
        {[&] { present.SetInteger(-1, 3); }, "PresentRequest: Invalid integer range (-1)"},
        {[&] { presentResponse.GetInteger(5); }, "PresentResponse: Invalid int range (5)"},
        {[&] { presentResponse.GetDiagnostic(0); }, "PresentResponse: Diagnostic out of range"},
        {[&] { scan.SetInteger(4, 1); }, "ScanRequest: Invalid integer range (4)"},
        {[&] { scan.SetString(3, "x"); }, "ScanRequest: Invalid string range (3)"},
        {[&] { scanResponse.GetEntry(0); }, "ScanResponse: entry 0 is out of range"},
        {[&] { scanResponse.GetDiagnostic(-1); }, "ScanResponse: diagnostic -1 is out of range"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            c.Call();
            ADD_FAILURE() << "accepted";
        } catch (const ERangeError& e) {
            // Only ERangeError is caught, so an exception of another type fails the test as well.
            EXPECT_STREQ(e.what(), c.Text);
        }
    }
}

TEST(InitializeRequest, SendsTheClientsIdentity)
{
    TXarInitializeRequest init(nullptr);
    TBERValue sent = Sent(init);
    EXPECT_EQ(sent[1].GetText(), "yyy");
    // Bit strings read as text, y for a set bit and n for a clear one, bit 0 first. Set here are
    // 0, 1, 6 and 7, in the Z39.50 option list search, present, access control and scan.
    EXPECT_EQ(sent[2].GetText(), "yynnnnyynnnnnnn");
    EXPECT_EQ(sent[3].GetInt(), 8192);
    EXPECT_EQ(sent[4].GetInt(), 16384);
    // No login was given, so the identification is left out altogether rather than sent empty.
    EXPECT_FALSE(sent[5].IsPresent());
    EXPECT_EQ(sent[6].GetText(), "Halvex-Client");
    EXPECT_EQ(sent[7].GetText(), "Ovel Halvex Z39.50 Client");
    EXPECT_EQ(sent[8].GetText(), "0.1");
    EXPECT_FALSE(sent[9].IsPresent());
    EXPECT_FALSE(sent[10].IsPresent());
}

TEST(InitializeRequest, LoginAdditionsSetSortAndExtendedServices)
{
    TXarInitializeRequest init(nullptr);
    // Strings 4 and 5 are user and password and together form field 5; string 3 is the version in
    // field 8.
    init.SetString(4, "alice");
    init.SetString(5, "secret");
    init.SetBit(8, 2, true);
    init.SetBit(10, 2, true);
    init.SetString(3, "16.1");
    TBERValue sent = Sent(init);
    // The default options with bits 8 and 10 turned from n to y; bit 9 between them stays clear.
    EXPECT_EQ(sent[2].GetText(), "yynnnnyyynynnnn");
    ASSERT_EQ(sent[5].GetChoice(), -16);
    // The identification as a sequence of group, user and password. The group is absent because
    // nothing sets it.
    const TBERValue& idPass = sent[5].GetAlternative();
    EXPECT_FALSE(idPass[0].IsPresent());
    EXPECT_EQ(idPass[1].GetText(), "alice");
    EXPECT_EQ(idPass[2].GetText(), "secret");
    EXPECT_EQ(sent[8].GetText(), "16.1");
}

TEST(InitializeRequest, EmptyTexts)
{
    TXarInitializeRequest init(nullptr);
    init.SetString(4, "");
    init.SetString(5, "");
    // An empty text removes the implementation name that the constructor had filled in.
    init.SetString(2, "");
    TBERValue sent = Sent(init);
    EXPECT_FALSE(sent[5].IsPresent());  // no identification for an empty login
    EXPECT_FALSE(sent[7].IsPresent());

    init.SetString(5, "secret");  // a password alone makes the pair
    sent = Sent(init);
    ASSERT_TRUE(sent[5].IsPresent());
    // The user was set to an empty text and is sent as absent, not as an empty string.
    EXPECT_FALSE(sent[5].GetAlternative()[1].IsPresent());
    EXPECT_EQ(sent[5].GetAlternative()[2].GetText(), "secret");
}

TEST(InitializeRequest, BitBeyondTheTextExtendsIt)
{
    TXarInitializeRequest init(nullptr);
    // The default text has 15 characters, bits 0 to 14. Setting bit 18 fills 15 to 17 with n and
    // appends y, which makes 19.
    init.SetBit(18, 2, true);
    // The version bits start as "yyy": setting bit 5 gives "yyynny", and clearing bit 0 then gives
    // "nyynny".
    init.SetBit(5, 1, true);
    init.SetBit(0, 1, false);
    TBERValue sent = Sent(init);
    EXPECT_EQ(sent[2].GetText(), "yynnnnyynnnnnnnnnny");
    EXPECT_EQ(sent[1].GetText(), "nyynny");
}

// The other information carries two externals, one with parameters and one with diagnostics. The
// response has to tell them apart by their object identifiers and offer each through its own
// accessors.
TEST(InitializeResponse, OtherInformationGivesParametersAndDiagnostics)
{
    TBERValue init = TBERValue::Sequence(11);
    init[1] = TBERValue::Text("yyy", TTagKind::TTbBits);
    init[2] = TBERValue::Text("yynnnnyyynynnnn", TTagKind::TTbBits);
    init[3] = TBERValue::Integer(8192);
    init[4] = TBERValue::Integer(16384);
    init[5] = TBERValue::Integer(1);
    TBERValue configure = TBERValue::Sequence(3);
    configure[0] = TBERValue::Integer(1);
    TBERValue entry = TBERValue::Sequence(2);
    entry[0] = TBERValue::Integer(12);
    // An entry is a number and a value; the value is itself a choice, so reading the text takes
    // one more GetAlternative.
    entry[1] = TBERValue::Choice(5, TBERValue::Text("abc", TTagKind::TTbOctets));
    configure[2] = TBERValue::SequenceOf({entry});
    TBERValue diagEntry = TBERValue::Sequence(2);
    diagEntry[0] = TBERValue::Choice(1, DefaultDiag(1011, "staff"));
    // Has only a text and no diagnostic in the default format, so the response does not count it:
    // two list items, one diagnostic.
    TBERValue otherDiag = TBERValue::Sequence(2);
    otherDiag[1] = TBERValue::Text("no default format");
    init[10] = TBERValue::SequenceOf({
        OtherInfoExternal(TBERValue::ExternalValue("1.2.840.10003.10.1000.24.1", configure)),
        OtherInfoExternal(TBERValue::ExternalValue("1.2.840.10003.4.2", TBERValue::SequenceOf({diagEntry, otherDiag}))),
    });
    TXarInitializeResponse response(nullptr, Received(TBERValue::Choice(21, init)));
    EXPECT_TRUE(response.GetResult());
    // Asks the second bit string, where bit 8 is y and bit 9 is n.
    EXPECT_TRUE(response.TestBit(8, 2));
    EXPECT_FALSE(response.TestBit(9, 2));
    ASSERT_EQ(response.GetDiagnosticCount(), 1);
    EXPECT_EQ(response.GetDiagnostic(0)->GetCondition(), 1011);
    ASSERT_NE(response.Parameters(), nullptr);
    EXPECT_EQ(response.Parameters()->GetParameterKind(), 1);
    ASSERT_EQ(response.Parameters()->GetEntryCount(), 1);
    EXPECT_EQ(response.Parameters()->GetEntryNumber(0), 12);
    EXPECT_EQ(response.Parameters()->GetEntryValue(0).GetAlternative().GetText(), "abc");
    // An index past the last entry answers -1 here, whereas an index past the last diagnostic
    // raises ERangeError.
    EXPECT_EQ(response.Parameters()->GetEntryNumber(1), -1);
}

TEST(SearchRequest, Defaults)
{
    TXarSearchRequest search(nullptr);
    TBERValue sent = Sent(search);
    // Fields 1 to 3 are the small set bound, the large set bound and the medium set number; 4 is
    // the replace indicator, sent as 1 for true.
    EXPECT_EQ(sent[1].GetInt(), 0);
    EXPECT_EQ(sent[2].GetInt(), 1);
    EXPECT_EQ(sent[3].GetInt(), 0);
    EXPECT_EQ(sent[4].GetInt(), 1);
    EXPECT_EQ(sent[5].GetText(), "default");
    ASSERT_EQ(sent[6].GetCount(), 1u);
    EXPECT_EQ(sent[6][0].GetText(), "Default");
    EXPECT_FALSE(sent[7].IsPresent());
    EXPECT_FALSE(sent[9].IsPresent());
    // A type 1 query with the Bib-1 attribute set. Its second field, the query tree, stays absent
    // until a term or a query is asked for.
    ASSERT_EQ(sent[10].GetChoice(), 1);
    EXPECT_EQ(sent[10].GetAlternative()[0].GetText(), "1.2.840.10003.3.1");
    EXPECT_FALSE(sent[10].GetAlternative()[1].IsPresent());
}

TEST(SearchRequest, ConnectionsDefaultDatabase)
{
    TObject connection;
    SetDefaultDatabaseProvider([](TObject*) { return std::string("bib"); });
    TXarSearchRequest search(&connection);
    // The provider is global, so it is removed before the check and cannot reach other tests. The
    // request took the name while it was being built, and still has it afterwards.
    SetDefaultDatabaseProvider(nullptr);
    EXPECT_EQ(search.GetString(2), "bib");
}

TEST(SearchRequest, BoundsAndStrings)
{
    TXarSearchRequest search(nullptr);
    // Against the default large bound of 1 a small bound of 5 is refused, so the large bound has
    // to be raised first.
    EXPECT_THROW(search.SetInteger(1, 5), ERangeError);
    search.SetInteger(2, 10000);
    search.SetInteger(1, 5);
    search.SetInteger(3, 20);
    search.SetReplaceIndicator(false);
    // Emptiness means different things by field: an empty result set name is still sent, as field
    // 5 below, while an empty record syntax removes field 9.
    search.SetString(1, "");
    search.SetString(2, "Nonexistent");
    EXPECT_EQ(search.GetString(3), "");
    search.SetString(3, "F");
    search.SetString(4, "B");
    search.SetString(5, "1.2.840.10003.5.10");
    TBERValue sent = Sent(search);
    EXPECT_EQ(sent[1].GetInt(), 5);
    EXPECT_EQ(sent[2].GetInt(), 10000);
    EXPECT_EQ(sent[3].GetInt(), 20);
    EXPECT_EQ(sent[4].GetInt(), 0);
    EXPECT_TRUE(sent[5].IsPresent());
    EXPECT_EQ(sent[5].GetText(), "");
    EXPECT_EQ(sent[6][0].GetText(), "Nonexistent");
    // Strings 3 and 4 are the element set names for small and medium sets. Each sits inside a
    // choice, hence the extra step to its text.
    EXPECT_EQ(sent[7].GetAlternative().GetText(), "F");
    EXPECT_EQ(sent[8].GetAlternative().GetText(), "B");
    EXPECT_EQ(sent[9].GetText(), "1.2.840.10003.5.10");
    EXPECT_EQ(search.GetInteger(1), 5);
    EXPECT_EQ(search.GetInteger(2), 10000);
    EXPECT_EQ(search.GetInteger(3), 20);
    EXPECT_EQ(search.GetString(3), "F");
    EXPECT_EQ(search.GetString(4), "B");
    search.SetString(5, "");
    EXPECT_FALSE(Sent(search)[9].IsPresent());
}

TEST(SearchRequest, SimpleTermIsRefusedAfterTheComplexQuery)
{
    TXarSearchRequest search(nullptr);
    // Refers into the request's own record, so the assignment below changes what will be sent.
    TBERValue& term = search.GetSimpleTermRecord();
    term[1] = TBERValue::Choice(45, TBERValue::Text("dinosaurs", TTagKind::TTbOctets));
    // A second call must return the same node; building a new one would lose the term just set.
    EXPECT_EQ(&search.GetSimpleTermRecord(), &term);  // made once
    TBERValue sent = Sent(search);
    const TBERValue& rpn = sent[10].GetAlternative()[1];
    // Choice 0 at the root is a single operand, 102 in it means attributes plus term, and the term
    // is the second field of that.
    ASSERT_EQ(rpn.GetChoice(), 0);
    ASSERT_EQ(rpn.GetAlternative().GetChoice(), 102);
    EXPECT_EQ(rpn.GetAlternative().GetAlternative()[1].GetAlternative().GetText(), "dinosaurs");
    // Merely asking for the query record counts as using the complex query; nothing has to be
    // added to it.
    search.GetQueryRecord();
    try {
        search.GetSimpleTermRecord();
        ADD_FAILURE() << "accepted";
    } catch (const EXarError& e) {
        EXPECT_STREQ(e.what(), "TXarSearchRequest: cannot access simple term after complex query has been used!");
    }
}

TEST(SearchRequest, ComplexQueryThroughTheQueryModel)
{
    TXarSearchRequest search(nullptr);
    TXarQuery& query = search.GetQuery();
    EXPECT_EQ(&search.GetQuery(), &query);
    // One term alone would make an operand. The second one puts an operator above both, so the
    // root choice becomes 1 instead of 0.
    query.AddAttributesPlusTerm(0).GetTerm().SetText("dinosaurs");
    query.AddAttributesPlusTerm(0).GetTerm().SetText("eggs");
    TBERValue sent = Sent(search);
    const TBERValue& rpn = sent[10].GetAlternative()[1];
    EXPECT_EQ(rpn.GetChoice(), 1);  // an operator node
    // GetQuery blocks the simple term just as GetQueryRecord does.
    EXPECT_THROW(search.GetSimpleTerm(), EXarError);
}

TBERValue SearchResponseWith(TBERValue records)
{
    TBERValue search = TBERValue::Sequence(10);
    // The result count, the number returned, the next position and the search status, which Z39.50
    // makes mandatory. The two status fields after them are left absent.
    for (size_t i = 1; i <= 4; ++i) search[i] = TBERValue::Integer(0);
    search[7] = std::move(records);
    return Received(TBERValue::Choice(23, std::move(search)));
}

TEST(SearchResponse, DiagnosticsOfBothForms)
{
    // Choice 130 holds one diagnostic directly, and 205 further down a list of them.
    TXarSearchResponse single(nullptr, SearchResponseWith(TBERValue::Choice(130, DefaultDiag(109, "Nonexistent"))));
    ASSERT_EQ(single.GetDiagnosticCount(), 1);
    EXPECT_EQ(single.GetDiagnostic(0)->GetCondition(), 109);
    // A response with diagnostics in place of records has no record 0 and says so with null, not
    // with an exception.
    EXPECT_EQ(single.GetRecord(0), nullptr);
    EXPECT_THROW(single.GetDiagnostic(1), ERangeError);

    // A diagnostic in some other format, given as raw octets. It still takes its place in the
    // list, with condition -1, and its identifier can be read as the record syntax, so the
    // positions of its neighbours do not shift.
    TBERValue external = TBERValue::Choice(-8, TBERValue::ExternalOctets("1.2.840.10003.4.3", "x"));
    TXarSearchResponse several(nullptr, SearchResponseWith(TBERValue::Choice(
                                            205, TBERValue::SequenceOf({TBERValue::Choice(-16, DefaultDiag(1, "a")),
                                                                        external, TBERValue::Choice(-16, DefaultDiag(2, "b"))}))));
    ASSERT_EQ(several.GetDiagnosticCount(), 3);
    EXPECT_EQ(several.GetDiagnostic(0)->GetAddInfo(), "a");
    EXPECT_EQ(several.GetDiagnostic(1)->GetCondition(), -1);
    EXPECT_EQ(several.GetDiagnostic(1)->GetRecordSyntax(), "1.2.840.10003.4.3");
    EXPECT_EQ(several.GetDiagnostic(2)->GetCondition(), 2);
    // Both fields are absent from the built response, so these are the values for absence; in
    // Z39.50 they are "none" for the result set and "failure" for the present status.
    EXPECT_EQ(several.GetInteger(4), 3);
    EXPECT_EQ(several.GetInteger(5), 5);
}

TEST(SearchResponse, RecordsAreIndependentOfTheResponse)
{
    // The retrieved record is an external wrapped in a sequence of one field. In the entry around
    // it, choice 1 marks a record and choice 2 a diagnostic standing in for one.
    TBERValue wrapper = TBERValue::Sequence(1);
    wrapper[0] = TBERValue::ExternalOctets("1.2.840.10003.5.101", "plain text");
    TBERValue namePlusRecord = TBERValue::Sequence(2);
    namePlusRecord[0] = TBERValue::Text("Default", TTagKind::TTbPChar);
    namePlusRecord[1] = TBERValue::Choice(1, wrapper);
    // The database name in field 0 is left out, so the response must cope with an entry without
    // it.
    TBERValue diagnostic = TBERValue::Sequence(2);
    diagnostic[1] = TBERValue::Choice(2, TBERValue::Choice(-16, DefaultDiag(14, "x")));
    TObject connection;
    auto response = std::make_unique<TXarSearchResponse>(
        &connection, SearchResponseWith(TBERValue::Choice(28, TBERValue::SequenceOf({namePlusRecord, diagnostic}))));
    auto first = response->GetRecord(0);
    auto again = response->GetRecord(0);
    auto surrogate = response->GetRecord(1);
    // Records outside the range give null on either side, unlike diagnostics, which raise
    // ERangeError.
    EXPECT_EQ(response->GetRecord(2), nullptr);
    EXPECT_EQ(response->GetRecord(-1), nullptr);
    // Destroyed before the records are read, so any data they still borrowed from it would be
    // gone.
    response.reset();
    ASSERT_NE(dynamic_cast<TXarOctetRecord*>(first.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarOctetRecord&>(*first).GetOctets(), "plain text");
    // The owner is the connection given to the response, not the response, which no longer exists
    // here.
    EXPECT_EQ(first->GetOwner(), &connection);
    EXPECT_NE(again, nullptr);
    ASSERT_NE(dynamic_cast<TXarDiagRec*>(surrogate.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarDiagRec&>(*surrogate).GetCondition(), 14);
}

TEST(PresentRequest, ElementSetNames)
{
    TXarPresentRequest present(nullptr);
    TBERValue sent = Sent(present);
    EXPECT_EQ(sent[1].GetText(), "default");
    // Start point 0 and one record requested.
    EXPECT_EQ(sent[2].GetInt(), 0);
    EXPECT_EQ(sent[3].GetInt(), 1);
    EXPECT_FALSE(sent[4].IsPresent());
    EXPECT_FALSE(sent[5].IsPresent());

    present.SetElementSetName("F");
    sent = Sent(present);
    // Choice 19 is the simple composition; within it choice 0 is a generic element set name, valid
    // for all databases.
    ASSERT_EQ(sent[4].GetChoice(), 19);
    EXPECT_EQ(sent[4].GetAlternative().GetChoice(), 0);
    EXPECT_EQ(sent[4].GetAlternative().GetAlternative().GetText(), "F");
    EXPECT_EQ(present.GetElementSetName(), "F");

    // A complex composition is replaced as well.
    present.GetPDURecord().GetAlternative()[4] = TBERValue::Choice(209, TBERValue::Sequence(4));
    // The complex composition has no single element set name, so the getter answers with an empty
    // text. Setting an empty name then drops the whole field, whichever form it had.
    EXPECT_EQ(present.GetElementSetName(), "");
    present.SetElementSetName("");
    EXPECT_FALSE(Sent(present)[4].IsPresent());
    present.SetResultSetId("");
    present.SetPreferredRecordSyntax("1.2.840.10003.5.109.10");
    sent = Sent(present);
    // The result set id is sent even when empty, while the empty element set name and record
    // syntax leave their fields out.
    EXPECT_TRUE(sent[1].IsPresent());
    EXPECT_EQ(sent[1].GetText(), "");
    EXPECT_EQ(sent[5].GetText(), "1.2.840.10003.5.109.10");
    present.SetPreferredRecordSyntax("");
    EXPECT_FALSE(Sent(present)[5].IsPresent());
}

TEST(ScanRequest, DefaultsAndFields)
{
    TXarScanRequest scan(nullptr);
    TBERValue sent = Sent(scan);
    EXPECT_EQ(sent[1][0].GetText(), "default");
    EXPECT_EQ(sent[2].GetText(), "1.2.840.10003.3.1");
    // The start point has an empty attribute list and a term of the general kind, choice 45.
    EXPECT_EQ(sent[3][0].GetCount(), 0u);
    EXPECT_EQ(sent[3][1].GetChoice(), 45);
    EXPECT_FALSE(sent[4].IsPresent());
    EXPECT_EQ(sent[5].GetInt(), 1);
    EXPECT_FALSE(sent[6].IsPresent());

    // Integers 1 to 3 are the step size, the number of terms and the preferred position, fields 4
    // to 6. A step size of 0 is a value and must be sent, not treated as unset.
    scan.SetInteger(1, 0);
    scan.SetInteger(2, 20);
    scan.SetInteger(3, 10);
    scan.SetString(1, "bib");
    // An empty attribute set removes field 2, whose default is Bib-1.
    scan.SetString(2, "");
    sent = Sent(scan);
    EXPECT_TRUE(sent[4].IsPresent());
    EXPECT_EQ(sent[4].GetInt(), 0);
    EXPECT_EQ(sent[5].GetInt(), 20);
    EXPECT_EQ(sent[6].GetInt(), 10);
    EXPECT_EQ(sent[1][0].GetText(), "bib");
    EXPECT_FALSE(sent[2].IsPresent());
}

// A scan entry of the term kind. A negative count leaves the field absent, which lets tests tell
// "no count sent" from a count of 0.
TBERValue TermInfoEntry(const std::string& term, int occurrences, TBERValue otherInfo = TBERValue())
{
    TBERValue info = TBERValue::Sequence(7);
    info[0] = TBERValue::Choice(45, TBERValue::Text(term, TTagKind::TTbOctets));
    if (occurrences >= 0) info[4] = TBERValue::Integer(occurrences);
    info[6] = std::move(otherInfo);
    return TBERValue::Choice(1, std::move(info));
}

// The stated number and the entries are passed separately so that a test can make them disagree.
TBERValue ScanResponseWith(int stated, std::vector<TBERValue> entries)
{
    TBERValue scan = TBERValue::Sequence(8);
    scan[2] = TBERValue::Integer(0);
    scan[3] = TBERValue::Integer(stated);
    TBERValue lists = TBERValue::Sequence(2);
    lists[0] = TBERValue::SequenceOf(std::move(entries));
    scan[5] = std::move(lists);
    return Received(TBERValue::Choice(36, std::move(scan)));
}

TEST(ScanResponse, EntryCountMustMatchWhatItStates)
{
    std::vector<TBERValue> entries;
    for (int i = 0; i < 9; ++i) entries.push_back(TermInfoEntry("T" + std::to_string(i), 1));
    try {
        // Stated 10, delivered 9: the constructor itself refuses, so no half-loaded response comes
        // into being.
        TXarScanResponse scan(nullptr, ScanResponseWith(10, entries));
        ADD_FAILURE() << "accepted";
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(),
                     "TXarScanResponse: The server reports 10 entries, but has returned 9 instead.  \r"
                     "Cannot load non-conformant data.  Operation aborted.");
    }
    TXarScanResponse scan(nullptr, ScanResponseWith(9, entries));
    EXPECT_EQ(scan.GetEntryCount(), 9);
    // Nine entries have the indexes 0 to 8, so 9 is the first one refused.
    EXPECT_THROW(scan.GetEntry(9), ERangeError);
}

// One unit of a term's other information: the category is an identifier plus a number. Without a
// text the value is a mere filler identifier, for the categories where the number itself is the
// information.
TBERValue Info(const std::string& typeOid, int value, const char* text = nullptr)
{
    TBERValue category = TBERValue::Sequence(2);
    category[0] = TBERValue::Text(typeOid, TTagKind::TTbPOID);
    category[1] = TBERValue::Integer(value);
    TBERValue unit = TBERValue::Sequence(2);
    unit[0] = std::move(category);
    unit[1] = text ? TBERValue::Choice(2, TBERValue::Text(text, TTagKind::TTbPChar))
                   : TBERValue::Choice(5, TBERValue::Text("1.2.3", TTagKind::TTbPOID));
    return unit;
}

TEST(ScanResponse, EntryValuesFromTheTermsOtherInformation)
{
    const std::string heading = "1.2.840.10003.1.1000.24.3";
    // The first three units carry their value as the category number: 3 references, entry number
    // 42, suppressed. In the heading category the number picks the item instead and the text is
    // its value, so 4 is the source and 5 the heading type number.
    TBERValue info = TBERValue::SequenceOf({
        Info("1.2.840.10003.1.1000.24.1", 3), Info("1.2.840.10003.1.1000.24.2", 42),
        Info("1.2.840.10003.1.1000.24.4", 1), Info(heading, 3, "sx"), Info(heading, 4, "LCSH"),
        Info(heading, 5, "650"), Info(heading, 6, "x7"), Info(heading, 7, "1"), Info(heading, 9, "<"),
        Info(heading, 11, ">"),
    });
    TXarScanResponse scan(nullptr, ScanResponseWith(2, {TermInfoEntry("  Dinosaurs  ", -1, info), TermInfoEntry("plain", 4)}));
    const TXarEntry& full = *scan.GetEntry(0);
    // The entry's text is trimmed; the term object below keeps the blanks as sent.
    EXPECT_EQ(full.GetText(), "Dinosaurs");
    EXPECT_EQ(full.GetReferenceCount(), 3);
    EXPECT_EQ(full.GetEntryNumber(), 42);
    EXPECT_TRUE(full.GetSuppressed());
    // Only the first character of "sx" counts.
    EXPECT_EQ(full.GetHeadingType(), 's');
    EXPECT_EQ(full.GetSource(), "LCSH");
    EXPECT_EQ(full.GetHeadingTypeNumber(), 650);
    // The text "x7" is no number and gives -1. An entry without this item gives 0 instead, as the
    // plain one below shows.
    EXPECT_EQ(full.GetHeadingTypeNumber2(), -1);
    EXPECT_TRUE(full.GetMarked());
    EXPECT_EQ(full.GetDisplayPrefix(), "<");
    EXPECT_EQ(full.GetDisplaySuffix(), ">");
    // The count was left absent and reads as 0, which together with the references makes the entry
    // a mere reference.
    EXPECT_EQ(full.GetGlobalOccurrences(), 0);
    EXPECT_TRUE(full.IsReferenceOnly());

    ASSERT_NE(full.GetTerm(), nullptr);
    EXPECT_EQ(full.GetTerm()->GetText(), "  Dinosaurs  ");
    EXPECT_EQ(full.GetSuggestedAttributes(), nullptr);

    const TXarEntry& plain = *scan.GetEntry(1);
    EXPECT_EQ(plain.GetHeadingType(), ' ');
    EXPECT_EQ(plain.GetHeadingTypeNumber(), -1);
    EXPECT_EQ(plain.GetHeadingTypeNumber2(), 0);
    EXPECT_FALSE(plain.GetMarked());
    EXPECT_FALSE(plain.IsReferenceOnly());
}

TEST(ScanEntry, AnAbsentCountIsToldFromZeroAndAnAbsentTitleKindIsMinusOne)
{
    const std::string heading = "1.2.840.10003.1.1000.24.3";
    const TBERValue refs = TBERValue::SequenceOf({Info("1.2.840.10003.1.1000.24.1", 2)});
    // The first two entries both have two references and differ only in the count, absent in one
    // and 0 in the other. Only the absent count makes a see-only entry.
    TXarScanResponse scan(nullptr, ScanResponseWith(3, {TermInfoEntry("see only", -1, refs),
                                                        TermInfoEntry("none yet", 0, refs),
                                                        TermInfoEntry("set", 5, TBERValue::SequenceOf({Info(heading, 6, "4")}))}));
    EXPECT_FALSE(scan.GetEntry(0)->HasOccurrences());
    EXPECT_TRUE(scan.GetEntry(0)->IsSeeOnly());
    EXPECT_TRUE(scan.GetEntry(1)->HasOccurrences());
    EXPECT_FALSE(scan.GetEntry(1)->IsSeeOnly());
    // The title kind comes from heading item 6, the one GetHeadingTypeNumber2 reads too, but here
    // absence gives -1 and not 0.
    EXPECT_EQ(scan.GetEntry(1)->GetTitleKind(), -1);
    EXPECT_EQ(scan.GetEntry(2)->GetTitleKind(), 4);
    EXPECT_FALSE(scan.GetEntry(2)->IsSeeOnly());
}

// A null pointer is a caller's error and raises. Bad data from the server does not: the entry then
// shows an error text in place of the term, so the rest of a list can still be displayed.
TEST(ScanEntry, BrokenEntries)
{
    EXPECT_THROW(TXarEntry(nullptr), EInvalidPointer);
    const TBERValue absent;
    EXPECT_EQ(TXarEntry(&absent).GetText(), "Internal error: missing scan Entry");
    const TBERValue noTerm = TBERValue::Choice(1, TBERValue::Sequence(7));
    EXPECT_EQ(TXarEntry(&noTerm).GetText(), "Internal error: missing Term");
    const TBERValue unknown = TBERValue::Choice(3, TBERValue::Sequence(1));
    EXPECT_EQ(TXarEntry(&unknown).GetText(), "Internal error: unknown Entry type");
    TBERValue display = TermInfoEntry("term", 2);
    // A display term takes precedence over the term itself and is trimmed in the same way.
    display.GetAlternative()[1] = TBERValue::Text(" Shown ", TTagKind::TTbPChar);
    EXPECT_EQ(TXarEntry(&display).GetText(), "Shown");
    TBERValue attribute = TBERValue::Sequence(3);
    attribute[1] = TBERValue::Integer(1);
    // An attribute of type 1 with the numeric value 21; choice 121 is the numeric form.
    attribute[2] = TBERValue::Choice(121, TBERValue::Integer(21));
    display.GetAlternative()[2] = TBERValue::SequenceOf({attribute});
    TXarEntry suggested(&display);
    ASSERT_NE(suggested.GetSuggestedAttributes(), nullptr);
    EXPECT_EQ(suggested.GetSuggestedAttributes()->GetCount(), 1);
    TBERValue diagnostic = TBERValue::Choice(2, TBERValue::Choice(-8, TBERValue::ExternalOctets("1.2.3", "x")));
    // Choice 2 is a diagnostic in place of an entry, so there is no term to return.
    EXPECT_EQ(TXarEntry(&diagnostic).GetTerm(), nullptr);
}

TEST(CloseMessage, ClientCloseSendsReasonNineOnly)
{
    auto close = TXarClose::CreateRequest(nullptr);
    TBERValue sent = Sent(*close);
    // Reason 9 is "unspecified" in Z39.50; the optional fields are all left out.
    EXPECT_EQ(sent[1].GetInt(), 9);
    for (size_t i : {0u, 2u, 3u, 4u, 5u}) EXPECT_FALSE(sent[i].IsPresent()) << i;
    EXPECT_EQ(close->GetDiagnosticInformation(), "");
}

TEST(ParameterMessages, RequestRoundTrip)
{
    TXarParameterRequest request(nullptr);
    request.AddParameterNumber(12);
    // The repeated number is dropped and the order of first mention kept, so 12, 12, 3 becomes 12,
    // 3.
    request.AddParameterNumber(12);
    request.AddParameterNumber(3);
    request.SetAction(2);
    request.SetFlag(1);
    EXPECT_EQ(request.GetParameterNumbers(), (std::vector<int>{12, 3}));
    // Decoded without Sent, since the helpers below expect the whole PDU with its outer choice.
    TBERValue decoded = DecodePDU(request.Encode());
    EXPECT_EQ(PrivateSubsystemOf(decoded), 3);
    EXPECT_EQ(PrivateOperationOf(decoded), 1);
    const TBERValue& operation = PrivateOperationRecordOf(decoded);
    // The operation's fields are the action, the flag and the list of parameter numbers.
    EXPECT_EQ(operation[0].GetInt(), 2);
    EXPECT_EQ(operation[1].GetInt(), 1);
    ASSERT_EQ(operation[2].GetCount(), 2u);
    EXPECT_EQ(operation[2][0].GetInt(), 12);

    TXarParameterRequest bare(nullptr);
    // Kept in a variable of its own so that it lives as long as the reference taken from it on the
    // following line.
    const TBERValue bareDecoded = DecodePDU(bare.Encode());
    const TBERValue& sent = PrivateOperationRecordOf(bareDecoded);
    // The action is sent as 0 even when nobody set it, while an empty list of numbers is left out.
    EXPECT_EQ(sent[0].GetInt(), 0);
    EXPECT_FALSE(sent[2].IsPresent());
}

}  // namespace
}  // namespace halvex
