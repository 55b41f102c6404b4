// The serial issue, routing and bulk requests as they go on the wire, the
// check-in and predict responses through the private family's factory, and
// the issue and routing records as searches deliver them.
#include "client/protocol/serials/ser_issues.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"

namespace halvex {
namespace {

// Sends the request through the encoder and back through the decoder, so the tests look at what a
// receiver would read and not at the record in memory. Subsystem and operation are checked with
// EXPECT: a mismatch is reported, yet the operation's own record is still returned. Elements in
// that record are indexed from zero, one below the protocol tag.
TBERValue OnWire(const TXarOvelRequest& request, int operation)
{
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psSerials);
    EXPECT_EQ(PrivateOperationOf(wire), operation);
    return PrivateOperationRecordOf(wire);
}

// Collects the elements in wire order, so a comparison with the result tests the order as well as
// the values.
std::vector<int64_t> Ints(const TBERValue& list)
{
    std::vector<int64_t> out;
    for (size_t i = 0; i < list.GetCount(); ++i) out.push_back(list[i].GetInt());
    return out;
}

// A date of 0 is not the same as a missing field: the DateTime element is present, and so are its
// date and time parts, but the first field inside each part is absent.
TEST(SerialsIssueRequestsTest, AddIssueWithAZeroDateSendsAnEmptyDateAndTime)
{
    TXarSerialsAddIssueRequest request(nullptr);
    request.SetHoldingsId(9001);
    request.SetIssueText("$a12 $b3 ");
    const TBERValue sent = OnWire(request, kSerialsAddIssue);
    EXPECT_EQ(sent[0].GetInt(), 9001);
    EXPECT_EQ(sent[1].GetText(), "$a12 $b3 ");
    ASSERT_TRUE(sent[2].IsPresent());
    ASSERT_TRUE(sent[2][0].IsPresent());
    ASSERT_TRUE(sent[2][1].IsPresent());
    EXPECT_FALSE(sent[2][0][0].IsPresent());
    EXPECT_FALSE(sent[2][1][0].IsPresent());
    EXPECT_FALSE(sent[3].GetBool());
    // The empty date and time convert back to 0, so an unset date survives the round trip.
    EXPECT_EQ(SerialsDateTimeOf(sent[2]), 0);

    // The same request is filled further and encoded again, which relies on encoding leaving the
    // request's record intact and on the setters replacing the earlier values.
    request.SetExpectedDate(EncodeDateTime(2027, 2, 15, 9, 30, 0, 0));
    request.SetSpecial(true);
    const TBERValue dated = OnWire(request, kSerialsAddIssue);
    EXPECT_EQ(SerialsDateTimeOf(dated[2]), EncodeDateTime(2027, 2, 15, 9, 30, 0, 0));
    EXPECT_TRUE(dated[3].GetBool());
}

// An empty text leaves the field unset, so the setter itself raises nothing and the failure only
// comes at encoding. The message names tag 2, which is index 1, the issue text; no holdings id is
// set here, and the encoder still gets past tag 1.
TEST(SerialsIssueRequestsTest, AnUnsetIssueTextStopsTheEncoder)
{
    TXarSerialsAddIssueRequest request(nullptr);
    request.SetIssueText("");
    try {
        EncodePDU(request.GetPDURecord());
        FAIL() << "encoded without an issue text";
    } catch (const EXarError& e) {
        EXPECT_STREQ(e.what(), "WriteString: a non-optional PString is nil, tag 2");
    }
}

// Covers both ways of building a list. Adding 1, 2, 3 at the head gives 1, then 2 1, then 3 2 1,
// which is what delete and uncheck send. Check-in, the bulk requests and the binding status
// append, so they send 1 2 3. Code that pairs replies with issues by position must allow for this.
TEST(SerialsIssueRequestsTest, ListsBuiltAtTheHeadGoInReverseAndTheOthersInOrder)
{
    TXarSerialsDeleteIssuesRequest deletion(nullptr);
    TXarSerialsUncheckinIssuesRequest uncheck(nullptr);
    TXarSerialsCheckinIssuesRequest checkin(nullptr);
    TXarBulkSerialsPredictAndAddIssueRequest bulkPredict(nullptr);
    TXarBulkSerialsAddIssueRequest bulkAdd(nullptr);
    TXarBulkSerialsIssueBindingStatusRequest binding(nullptr);
    bulkAdd.SetIssueText("$a1 ");
    for (int32_t id : {1, 2, 3}) {
        deletion.AddIssueId(id);
        uncheck.AddIssueId(id);
        checkin.AddIssueId(id);
        bulkPredict.AddId(id);
        bulkAdd.AddId(id);
        binding.AddCopyId(id);
    }
    const std::vector<int64_t> reversed{3, 2, 1}, kept{1, 2, 3};
    EXPECT_EQ(Ints(OnWire(deletion, kSerialsDeleteIssues)[0]), reversed);
    EXPECT_EQ(Ints(OnWire(uncheck, kSerialsUncheckinIssues)[0]), reversed);
    EXPECT_EQ(Ints(OnWire(checkin, kSerialsCheckinIssues)[0]), kept);
    EXPECT_EQ(Ints(OnWire(bulkPredict, kBulkSerialsPredictAndAddIssue)[0]), kept);
    EXPECT_EQ(Ints(OnWire(bulkAdd, kBulkSerialsAddIssue)[0]), kept);
    const TBERValue bound = OnWire(binding, kBulkSerialsIssueBindingStatus);
    EXPECT_EQ(Ints(bound[0]), kept);
    // SetStatus was not called, so the preset 0 goes out, the value that undoes the mark. A caller
    // who wants the copies marked ready has to set 1.
    EXPECT_EQ(bound[1].GetInt(), 0);
}

// Checks both the order of the list and the sentinels: a received date of 0, an item id or copy
// count of -1, an empty note and a false reminder flag each leave their field out of the record.
TEST(SerialsIssueRequestsTest, ModifyIssuesLeaveOutTheUnsetFieldsAndGoInReverse)
{
    TXarSerialsModifyIssuesRequest request(nullptr);
    EXPECT_TRUE(request.IsEmpty());
    TXarSerialsIssueToModify bare;
    bare.SetHoldingsId(9001);
    bare.SetIssueId(11);
    bare.SetIssueText("$a12 $b1 ");
    bare.SetExpectedDate(EncodeDate(2027, 1, 15));
    request.AddIssue(bare);
    // The copy keeps the holdings id, issue text and expected date of the bare issue, so only the
    // optional values and the issue id differ.
    TXarSerialsIssueToModify full = bare;
    full.SetIssueId(12);
    full.SetReceivedDate(EncodeDate(2027, 1, 20));
    // Item id 0 counts as a real value and must reach the wire; only -1 stands for none.
    full.SetItemId(0);
    full.SetBindingStatus(kReadyForBinding);
    full.SetNote("Torn cover");
    full.SetCopies(2);
    full.SetPreventReminders(true);
    request.AddIssue(full);
    EXPECT_FALSE(request.IsEmpty());

    // The list is held by value because OnWire returns a temporary; the references to its elements
    // below stay valid only as long as this variable lives.
    const TBERValue list = OnWire(request, kSerialsModifyIssues)[0];
    ASSERT_EQ(list.GetCount(), 2u);
    // Issue 12 was added last and was put at the head, so it comes first; issue 11 follows at
    // index 1.
    const TBERValue& first = list[0];
    EXPECT_EQ(first[1].GetInt(), 12);
    EXPECT_EQ(SerialsDateTimeOf(first[4]), EncodeDate(2027, 1, 20));
    EXPECT_EQ(first[5].GetInt(), 0);
    EXPECT_EQ(first[6].GetInt(), kReadyForBinding);
    EXPECT_EQ(first[7].GetText(), "Torn cover");
    EXPECT_EQ(first[8].GetInt(), 2);
    EXPECT_TRUE(first[9].GetBool());
    const TBERValue& second = list[1];
    EXPECT_EQ(second[1].GetInt(), 11);
    EXPECT_EQ(SerialsDateTimeOf(second[3]), EncodeDate(2027, 1, 15));
    // The indexes are the received date, item id, note, copies and reminder flag. Index 6, the
    // binding status, is not in the list, so the test makes no statement about how an unbound
    // issue is sent.
    for (size_t absent : {4, 5, 7, 8, 9}) EXPECT_FALSE(second[absent].IsPresent()) << absent;
}

// Also built at the head: issue 6, added second, is element 0 and issue 5 is element 1. Each issue
// leaves out what the other sends, the note at index 2 for issue 6 and the expected count at index
// 4 for issue 5.
TEST(SerialsIssueRequestsTest, BulkModifyLeavesOutANegativeCount)
{
    TXarBulkSerialsModifyIssuesRequest request(nullptr);
    TXarBulkSerialsIssueToModify note;
    note.SetIssueId(5);
    note.SetIssueText("$a1 ");
    note.SetNote("Late");
    note.SetNoteChange(true);
    request.AddIssue(note);
    TXarBulkSerialsIssueToModify edit;
    edit.SetIssueId(6);
    edit.SetIssueText("$a2 ");
    edit.SetExpectedCount(3);
    request.AddIssue(edit);
    const TBERValue list = OnWire(request, kBulkSerialsModifyIssues)[0];
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list[0][0].GetInt(), 6);
    EXPECT_FALSE(list[0][2].IsPresent());
    EXPECT_FALSE(list[0][3].GetBool());
    EXPECT_EQ(list[0][4].GetInt(), 3);
    EXPECT_EQ(list[1][2].GetText(), "Late");
    EXPECT_TRUE(list[1][3].GetBool());
    EXPECT_FALSE(list[1][4].IsPresent());
}

TEST(SerialsIssueRequestsTest, Barcodes)
{
    // Each row gives the successive AddBarcodes calls, the barcodes expected on the wire and
    // whether the list is present. A wholly empty string adds nothing and creates no list, unlike
    // an empty piece between commas. Blanks around a barcode are kept, and a second call appends
    // to the first: " B1 ,B2" then "B3" gives three entries.
    const struct {
        std::vector<std::string> Calls;
        std::vector<std::string> Sent;
        bool Present;
    } cases[] = {
        {{}, {}, false},
        {{""}, {}, false},
        {{"B1"}, {"B1"}, true},
        {{"B1,B2"}, {"B1", "B2"}, true},
        {{" B1 ,B2", "B3"}, {" B1 ", "B2", "B3"}, true},
    };
    for (const auto& c : cases) {
        TXarSerialsCheckinIssuesRequest request(nullptr);
        request.AddIssueId(7);
        for (const auto& call : c.Calls) request.AddBarcodes(call);
        const TBERValue sent = OnWire(request, kSerialsCheckinIssues);
        ASSERT_EQ(sent[1].IsPresent(), c.Present) << testing::PrintToString(c.Calls);
        std::vector<std::string> texts;
        // For the rows without a list this loop must not run, so an absent element has to report a
        // count of 0.
        for (size_t i = 0; i < sent[1].GetCount(); ++i) texts.push_back(sent[1][i].GetText());
        EXPECT_EQ(texts, c.Sent);
    }
    // One request takes all three bad strings, with the empty piece in the middle, at the start
    // and at the end.
    TXarSerialsCheckinIssuesRequest request(nullptr);
    for (const char* text : {"A,,B", ",A", "A,"}) {
        try {
            request.AddBarcodes(text);
            ADD_FAILURE() << text;
        } catch (const EXarError& e) {
            EXPECT_NE(std::string(e.what()).find("is empty"), std::string::npos) << e.what();
        }
    }
    // "A,,B" and "A," both begin with a good piece, yet no list exists afterwards. A refused
    // string therefore adds none of its pieces, and the request can still be used.
    EXPECT_FALSE(OnWire(request, kSerialsCheckinIssues)[1].IsPresent());
}

TEST(SerialsIssueRequestsTest, PresetsAndOptionalFields)
{
    TXarSerialsPredictRequest predict(nullptr);
    predict.SetIssueText("$a12 $b3 ");
    const TBERValue predicted = OnWire(predict, kSerialsPredict);
    EXPECT_EQ(predicted[0].GetText(), "$a12 $b3 ");
    // The pattern text was not set but goes out as an empty string, so present and empty must be
    // told apart from absent here.
    ASSERT_TRUE(predicted[1].IsPresent());
    EXPECT_EQ(predicted[1].GetText(), "");
    EXPECT_FALSE(predicted[2].IsPresent());

    // Here, in contrast to the predict request, an unset pattern text is left out altogether,
    // while the target id is sent as -1.
    TXarBulkSerialsAddPatternRequest pattern(nullptr);
    const TBERValue noPattern = OnWire(pattern, kBulkSerialsAddPattern);
    EXPECT_EQ(noPattern[0].GetInt(), -1);
    EXPECT_FALSE(noPattern[1].IsPresent());

    TXarSerialsModifyRoutingListRequest routing(nullptr);
    EXPECT_EQ(OnWire(routing, kSerialsModifyRoutingList)[0].GetInt(), -1);
    EXPECT_FALSE(OnWire(routing, kSerialsModifyRoutingList)[1].IsPresent());
    // Adding the first patron creates the list. Each entry is a record of its own with the patron
    // id at index 0, and the entries keep the order of adding.
    routing.SetHoldingsId(9001);
    for (int32_t patron : {40, 41}) routing.AddPatronId(patron);
    const TBERValue routed = OnWire(routing, kSerialsModifyRoutingList);
    ASSERT_EQ(routed[1].GetCount(), 2u);
    EXPECT_EQ(routed[1][0][0].GetInt(), 40);
    EXPECT_EQ(routed[1][1][0].GetInt(), 41);

    // Routing list -1 is expressed by leaving the field out, which asks for removal from every
    // list; the number -1 itself is not sent. A later call with 3 puts the field in.
    TXarSerialsDeleteRoutingListPatronRequest leave(nullptr);
    leave.SetPatronId(40);
    leave.SetRoutingListId(-1);
    EXPECT_FALSE(OnWire(leave, kSerialsDeleteRoutingListPatron)[1].IsPresent());
    leave.SetRoutingListId(3);
    EXPECT_EQ(OnWire(leave, kSerialsDeleteRoutingListPatron)[1].GetInt(), 3);

    // The new patron is a choice: alternative 3 holds a number, alternative 2 a barcode. Setting
    // the barcode replaces the preset number 0, so only one of them is sent.
    TXarSerialsReplaceRoutingListPatronRequest replace(nullptr);
    const TBERValue byNumber = OnWire(replace, kSerialsReplaceRoutingListPatron);
    EXPECT_EQ(byNumber[1].GetChoice(), 3);
    EXPECT_EQ(byNumber[1].GetAlternative().GetInt(), 0);
    replace.SetNewPatronBarcode("P100");
    replace.SetEntryId(8);
    const TBERValue byBarcode = OnWire(replace, kSerialsReplaceRoutingListPatron);
    EXPECT_EQ(byBarcode[1].GetChoice(), 2);
    EXPECT_EQ(byBarcode[1].GetAlternative().GetText(), "P100");
    EXPECT_EQ(byBarcode[2].GetInt(), 8);
    EXPECT_FALSE(byBarcode[3].GetBool());

    // The holdings id is preset to 0 here, not to -1 as in the routing-list request above.
    TXarSerialsPredictAndAddIssueRequest add(nullptr);
    EXPECT_EQ(OnWire(add, kSerialsPredictAndAddIssue)[0].GetInt(), 0);
}

// Wraps a body as a serials reply and passes it through encoder and decoder, so the response
// classes receive a decoded PDU.
TBERValue SerialsReply(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psSerials, operation, std::move(body))));
}

// The dynamic casts prove that the factory picks the class by operation number. The check-in
// result is an integer in which 0 means success and 1 does not, whereas the predict result is a
// boolean in which true means success.
TEST(SerialsResponsesTest, TheFactoryBuildsBothResponsesAndRefusesOtherAlternatives)
{
    // The factory can build these classes only after they are registered. The records test makes
    // the same call, so repeating it in one process must do no harm.
    RegisterSerialsMessageClasses();
    TBERValue checkin = TBERValue::Sequence(ber_tables::T387);
    checkin[0] = TBERValue::Integer(0);
    checkin[1] = TBERValue::Boolean(true);
    checkin[2] = TBERValue::Integer(6);
    auto made = CreateServerMessageFromXar(nullptr, SerialsReply(kSerialsCheckinResponse, std::move(checkin)));
    auto* response = dynamic_cast<TXarSerialsCheckinResponse*>(made.get());
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->Succeeded());
    EXPECT_TRUE(response->PullCountReached());
    EXPECT_EQ(response->NotBoundCount(), 6);
    EXPECT_FALSE(response->HasDiagnostic());
    EXPECT_EQ(response->GetDiagnosticText(), "No diagnostic exists for this Add Response.");
    EXPECT_EQ(response->GetDiagnosticCondition(), -1);

    // The count at index 2 is left out and reads as -1, which keeps "not told" apart from a count
    // of 0.
    TBERValue bare = TBERValue::Sequence(ber_tables::T387);
    bare[0] = TBERValue::Integer(1);
    bare[1] = TBERValue::Boolean(false);
    TXarSerialsCheckinResponse refused(nullptr, SerialsReply(kSerialsCheckinResponse, std::move(bare)));
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_EQ(refused.NotBoundCount(), -1);

    TBERValue predict = TBERValue::Sequence(ber_tables::T388);
    predict[0] = TBERValue::Boolean(true);
    auto predicted = CreateServerMessageFromXar(nullptr, SerialsReply(kSerialsPredictResponse, std::move(predict)));
    auto* next = dynamic_cast<TXarSerialsPredictResponse*>(predicted.get());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Succeeded());
    EXPECT_EQ(next->GetNextIssueText(), "");

    // Numbers 6 and 13 are request operations and 10 has no constant; arriving as replies, all
    // three must raise an error and not yield a generic message.
    for (int other : {6, 10, 13}) {
        TBERValue body = TBERValue::Sequence(1);
        body[0] = TBERValue::Integer(1);
        EXPECT_THROW(CreateServerMessageFromXar(nullptr, DecodePDU(EncodePDU(NewPrivatePDU(psSerials, other,
                                                                                           std::move(body))))),
                     EXarInvalidData)
            << other;
    }
}

// Two separate refusals: a valid reply of another operation, and the right operation without a
// body. The texts are compared exactly, including the double blank after "CheckinResponse" in the
// second one.
TEST(SerialsResponsesTest, WrongOrEmptyPDUsAreRefusedWithTheirTexts)
{
    TBERValue predict = TBERValue::Sequence(ber_tables::T388);
    predict[0] = TBERValue::Boolean(false);
    const TBERValue predictPdu = SerialsReply(kSerialsPredictResponse, std::move(predict));
    try {
        TXarSerialsCheckinResponse response(nullptr, predictPdu);
        FAIL();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "TXarSerialsCheckinResponse: A PDU that is not an SerialsCheckinResponse was "
                               "supplied to the constructor.");
    }
    // This PDU goes to the constructor directly, without the encoder, because it has no body.
    try {
        TXarSerialsCheckinResponse response(nullptr, NewPrivatePDU(psSerials, kSerialsCheckinResponse));
        FAIL();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "TXarSerialsCheckinResponse: a nil CheckinResponse  was supplied to the constructor.");
    }
    try {
        TXarSerialsPredictResponse response(nullptr, NewPrivatePDU(psSerials, kSerialsPredictResponse));
        FAIL();
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "TXarSerialsPredictResponse: a nil PredictResponse was supplied to the constructor.");
    }
}

// The getters take protocol tags and the body is filled by index, one lower: body[2] is what
// Text(3) reads. Index 5 is the expected date; the received date before it stays absent and reads
// as 0.
TEST(SerialsRecordsTest, IssueRecordGettersReadTheirDefaults)
{
    RegisterSerialsMessageClasses();
    TBERValue body = TBERValue::Sequence(ber_tables::T355);
    body[2] = TBERValue::Text("$a12 $b3 ");
    body[3] = TBERValue::Text("v.12:no.3");
    body[5] = SerialsDateTimeValue(EncodeDate(2027, 3, 1));
    // Expected and received issues share one record class, so both syntaxes must lead to it and
    // give the same values.
    for (const char* syntax : {kSerialsExpectedSyntax, kSerialsReceivedSyntax}) {
        const TRecordClassCreator* create = FindRecordClass(syntax);
        ASSERT_NE(create, nullptr);
        auto record = (*create)(syntax, body);
        auto* issue = dynamic_cast<TXarRecSerialsCheckin*>(record.get());
        ASSERT_NE(issue, nullptr);
        EXPECT_EQ(issue->GetIssueText(), "$a12 $b3 ");
        EXPECT_EQ(issue->GetDisplayText(), "v.12:no.3");
        EXPECT_EQ(issue->GetExpectedDate(), EncodeDate(2027, 3, 1));
        EXPECT_EQ(issue->GetReceivedDate(), 0);
        for (int32_t value : {issue->GetHoldingsId(), issue->GetIssueId(), issue->GetStatus(), issue->GetLink(),
                              issue->GetItemId(), issue->GetItemKind(), issue->GetBindingStatus(),
                              issue->GetCopies()})
            EXPECT_EQ(value, -1);
        EXPECT_EQ(issue->GetNote(), "");
        EXPECT_FALSE(issue->GetSpecial());
        EXPECT_FALSE(issue->GetPreventReminders());
    }
    EXPECT_THROW(TXarRecSerialsCheckin(kSerialsExpectedSyntax, TBERValue()), EInvalidPointer);
}

TEST(SerialsRecordsTest, RoutingListsOwnAndMoveTheirEntries)
{
    // In an entry, index 0 is the patron id and indexes 1 to 4 are the text columns, so GetText(3)
    // reads index 4, "c4".
    TBERValue entry = TBERValue::Sequence(ber_tables::T374);
    entry[0] = TBERValue::Integer(40);
    for (size_t i = 1; i <= 4; ++i) entry[i] = TBERValue::Text("c" + std::to_string(i));
    TBERValue body = TBERValue::Sequence(ber_tables::T375);
    body[0] = TBERValue::Integer(9001);
    body[4] = TBERValue::Text("Nature");
    body[6] = TBERValue::SequenceOf({entry});
    TXarRecSerialsRoutingList list(kSerialsRoutingListSyntax, std::move(body));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->GetPatronId(), 40);
    EXPECT_EQ(list.GetItem(0)->GetText(3), "c4");
    list.AddItem(41, "a", "b", "c", "d");
    list.AddItem(42, "e", "f", "g", "h");
    // The entries stand as 40, 41, 42; moving position 2 to 0 shifts the others down and gives 42,
    // 40, 41. Deleting position 1 then removes 40 and leaves 42, 41.
    list.MoveItem(2, 0);
    std::vector<int32_t> order;
    for (int i = 0; i < list.GetCount(); ++i) order.push_back(list.GetItem(i)->GetPatronId());
    EXPECT_EQ(order, (std::vector<int32_t>{42, 40, 41}));
    list.DeleteItem(1);
    EXPECT_EQ(list.GetItem(1)->GetPatronId(), 41);
    // Two entries remain, so index 2 is the first one out of range; it raises an error and does
    // not return nullptr.
    try {
        list.GetItem(2);
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TXarSerialsRoutingList: Data out of range");
    }

    TXarRecSerialsRoutingList built(9002, 77, "Science");
    EXPECT_EQ(built.GetHoldingsId(), 9002);
    EXPECT_EQ(built.GetBibId(), 77);
    EXPECT_EQ(built.GetTitle(), "Science");
    EXPECT_EQ(built.GetCount(), 0);

    // The patron's own record is laid out differently: its entries sit at index 4, not 6, and an
    // entry has its id at 0, the location at 2 and the title at 4.
    TBERValue patronEntry = TBERValue::Sequence(ber_tables::T379);
    patronEntry[0] = TBERValue::Integer(8);
    patronEntry[2] = TBERValue::Integer(3);
    patronEntry[4] = TBERValue::Text("Nature");
    TBERValue patron = TBERValue::Sequence(ber_tables::T380);
    patron[0] = TBERValue::Integer(40);
    patron[4] = TBERValue::SequenceOf({patronEntry});
    TXarRecSerialsPatronRoutingList lists(kSerialsPatronRoutingListSyntax, std::move(patron));
    ASSERT_EQ(lists.GetCount(), 1);
    EXPECT_EQ(lists.GetItem(0)->GetEntryId(), 8);
    EXPECT_EQ(lists.GetItem(0)->GetLocationId(), 3);
    EXPECT_EQ(lists.GetItem(0)->GetTitle(), "Nature");
    EXPECT_THROW(lists.GetItem(1), ERangeError);
}

TEST(SerialsRecordsTest, BoundVolumeResult)
{
    const TXarQelDetermineBoundVolume none(nullptr);
    EXPECT_EQ(none.GetNumber(), -1);
    EXPECT_EQ(none.GetText(), "");
    EXPECT_EQ(none.GetIds().GetCount(), 0);
    // Index 0 is left unset, so the number stays -1 as it does for nullptr, while the text and ids
    // are still read. The ids 5 and 3 show that the list keeps wire order and is not sorted.
    TBERValue element = TBERValue::Sequence(ber_tables::T392);
    element[1] = TBERValue::Text("v.12 (2027)");
    element[2] = TBERValue::SequenceOf({TBERValue::Integer(5), TBERValue::Integer(3)});
    const TXarQelDetermineBoundVolume volume(&element);
    EXPECT_EQ(volume.GetNumber(), -1);
    EXPECT_EQ(volume.GetText(), "v.12 (2027)");
    ASSERT_EQ(volume.GetIds().GetCount(), 2);
    EXPECT_EQ(volume.GetIds().GetItem(0), 5);
    EXPECT_EQ(volume.GetIds().GetItem(1), 3);
}

}  // namespace
}  // namespace halvex
