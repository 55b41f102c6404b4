// The place-request operation on the wire: the request's named flags and
// summary lines, the reply's four payloads and their refusals, and the
// requests record read back from encoded PDUs.

#include <gtest/gtest.h>

#include <functional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Encodes the request and decodes it again, so that the tests look at what survives the wire and
// not at the request's own memory. The static holds the decoded PDU and is overwritten by the next
// call.
TBERValue PlaceSentBody(TXarPDU& request)
{
    static TBERValue decoded;
    decoded = DecodePDU(request.Encode());
    return PrivateOperationRecordOf(decoded);
}

// Sends the body through the encoder and decoder inside a circulation PDU. The operation number is
// a parameter so that a test can also build a reply of the wrong operation.
TBERValue PlaceReplyPdu(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

TBERValue& PlaceField(TBERValue& seq, const TTagTable& table, int tag)
{
    return CircFieldForWrite(seq, table, tag);
}

// Fills in what the payload tests share: the answer kind in tag 7, success in tag 9 and the
// reference 77 in tag 13. A payloadKind of 0 would leave tag 8 absent; otherwise it selects the
// alternative.
TBERValue ReplyBody(int kind, int payloadKind, TBERValue payload)
{
    TBERValue body = TBERValue::Sequence(bt::T194);
    PlaceField(body, bt::T194, 7) = TBERValue::Integer(kind);
    PlaceField(body, bt::T194, 9) = TBERValue::Integer(1);
    PlaceField(body, bt::T194, 13) = TBERValue::Integer(77);
    if (payloadKind > 0) PlaceField(body, bt::T194, 8) = TBERValue::Choice(payloadKind, std::move(payload));
    return body;
}

TBERValue RequestEntry(int number, const std::string& patron, int queue, int64_t priority)
{
    TBERValue entry = TBERValue::Sequence(bt::T190);
    // Most texts of an entry use the default kind; the two date texts below pass TTbString
    // instead.
    const auto text = [&](int tag, const std::string& v, TTagKind kind = TTagKind::TTbPChar) {
        PlaceField(entry, bt::T190, tag) = TBERValue::Text(v, kind);
    };
    const auto integer = [&](int tag, int64_t v) { PlaceField(entry, bt::T190, tag) = TBERValue::Integer(v); };
    text(1, patron);
    integer(4, number);
    integer(5, 1);
    integer(6, 1);
    integer(7, 2);
    integer(8, 10000);
    integer(9, 10001);
    // Year to second without separators: this one reads back as 1 December 2026, 09:30:00.
    text(11, "20261201093000", TTagKind::TTbString);
    text(15, "20261231235900", TTagKind::TTbString);
    integer(20, queue);
    integer(21, priority);
    text(23, "A");
    integer(25, 42);
    PlaceField(entry, bt::T190, 54) = TBERValue::Boolean(true);
    return entry;
}

// Checks first what must stay off the wire, then what must appear on it, using the same request
// for both so that the second part also shows fields being filled after they were cleared.
TEST(PlaceRequest, NamedFlagsAndDatesOnTheWire)
{
    TXarHRLPRequest request(nullptr);
    EXPECT_FALSE(request.GetConfirmed());
    EXPECT_FALSE(request.GetFeeExempt());
    EXPECT_EQ(request.GetExpireDate(), 0);
    // Index 7 is tag 12, where -1 means absent; the loop below expects that tag to be missing.
    request.SetField(7, -1);
    request.SetImmediateRecall(false);
    request.SetConfirmed(false);
    request.SetExpireDate(0);
    {
        const TBERValue body = PlaceSentBody(request);
        // Tags 18 and 19 belong in this list because their setters have not been called yet; a
        // call with false would already make them present.
        for (int tag : {7, 8, 12, 17, 18, 19}) EXPECT_FALSE(CircField(body, bt::T195, tag).IsPresent()) << tag;
        // These two come from the constructor alone, as nothing has set index 2 or 6.
        EXPECT_EQ(CircInteger(CircField(body, bt::T195, 3)), -1);
        EXPECT_EQ(CircInteger(CircField(body, bt::T195, 11)), -1);
    }
    request.SetConfirmed(true);
    // With false, presence and value need separate checks, since an absent flag would read as
    // false too.
    request.SetDeleteFees(false);
    request.SetFeeExempt(false);
    request.SetExpireDate(EncodeDateTime(2027, 1, 31, 0, 0, 0, 0));
    // Close below the 32-bit limit of 2147483647, so the value must come through unchanged.
    request.SetField(8, int64_t{2147480000});
    const TBERValue body = PlaceSentBody(request);
    EXPECT_TRUE(CircBoolean(CircField(body, bt::T195, 17)));
    ASSERT_TRUE(CircField(body, bt::T195, 18).IsPresent());
    EXPECT_FALSE(CircBoolean(CircField(body, bt::T195, 18)));
    EXPECT_TRUE(CircField(body, bt::T195, 19).IsPresent());
    EXPECT_EQ(CircDateAndTime(CircField(body, bt::T195, 8)), EncodeDateTime(2027, 1, 31, 0, 0, 0, 0));
    EXPECT_EQ(CircInteger(CircField(body, bt::T195, 14)), int64_t{2147480000});
}

TEST(PlaceRequest, SummaryLinesFollowTheFieldsThatAreSet)
{
    struct Case {
        const char* Name;
        std::function<void(TXarHRLPRequest&)> Set;
        std::vector<std::string> Captions;
    };
    // Each case names the captions it expects in order. "Fee Exempt:" ends every one, as that line
    // does not depend on a field being set.
    const std::vector<Case> cases = {
        {"nothing set", [](TXarHRLPRequest&) {}, {"Fee Exempt:"}},
        {"auto type", [](TXarHRLPRequest& r) { r.SetField(3, 0); }, {"Request Type:", "Fee Exempt:"}},
        {"every line",
         [](TXarHRLPRequest& r) {
             r.SetText(1, "P0001");
             r.SetField(3, 1);
             r.SetText(3, "31000000001");
             r.SetField(5, 10000);
             r.SetField(9, 4);
             r.SetExpireDate(EncodeDateTime(2027, 1, 31, 0, 0, 0, 0));
             r.SetField(4, 7);
             r.SetFeeExempt(true);
         },
         {"Patron Barcode:", "Request Type:", "Item Barcode:", "Pickup Location:", "Request Group:", "Expire Date:",
          "Minimum Period Needed:", "Fee Exempt:"}},
        {"zero period left out", [](TXarHRLPRequest& r) { r.SetField(4, 0); }, {"Fee Exempt:"}},
    };
    for (const Case& c : cases) {
        TXarHRLPRequest request(nullptr);
        c.Set(request);
        // The namer turns key 4 into "Group 4", which shows that the name and not the bare key
        // reaches the line.
        const TItemDataList lines = request.GetInfoLines([](int key) { return "Group " + std::to_string(key); });
        std::vector<std::string> captions;
        for (const auto& line : lines) captions.push_back(line->Caption);
        EXPECT_EQ(captions, c.Captions) << c.Name;
        // These positions hold only when every line is present: group fifth, period seventh, fee
        // exemption eighth. The other cases have too few lines for them.
        if (std::string(c.Name) == "every line") {
            EXPECT_EQ(lines[4]->Value, "Group 4");
            EXPECT_EQ(lines[6]->Value, "7 days");
            EXPECT_EQ(lines[7]->Value, "Yes");
        }
    }
}

// Goes through the four payload kinds in turn, comparing the objects the reply keeps with the ones
// it builds on request, and ends with a reply that must be refused.
TEST(PlaceRequest, RepliesCarryTheirPayloads)
{
    // Patron check.
    TBERValue flags = TBERValue::Sequence(bt::T191);
    // Only flag 3 is true, so reading a neighbouring slot by mistake would fail the check.
    for (int tag = 1; tag <= 3; ++tag) PlaceField(flags, bt::T191, tag) = TBERValue::Boolean(tag == 3);
    TXarHRLPResponse first(nullptr, PlaceReplyPdu(12, ReplyBody(1, 1, flags)));
    EXPECT_TRUE(first.IsSuccess());
    EXPECT_EQ(first.TransactionRefNumber(), 77);
    EXPECT_EQ(first.GetField(5), 1);
    EXPECT_EQ(first.GetField(6), 1);
    EXPECT_TRUE(static_cast<TXarHRLPFirstInfo*>(first.GetItem(0))->GetFlag(3));
    EXPECT_NE(first.GetPayloadItem(0), nullptr);
    EXPECT_THROW(
        {
            try {
                first.GetPayloadItem(1);
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "Wrong format");
                // The inner catch checks the message and the outer macro the type. Without this
                // rethrow EXPECT_THROW would see no exception and fail.
                throw;
            }
        },
        Exception);
    // The count can be asked for only with payload 4, and this reply carries payload 1.
    EXPECT_THROW(first.GetField(7), Exception);
    EXPECT_THROW(first.GetItem(1), ERangeError);

    // Title check of three entries.
    std::vector<TBERValue> entries;
    for (int i = 0; i < 3; ++i) {
        TBERValue entry = TBERValue::Sequence(bt::T192);
        PlaceField(entry, bt::T192, 5) = TBERValue::Integer(0);
        // The three entries get 4, 5 and 6 items, so the value 4 below proves that the first one
        // was read.
        PlaceField(entry, bt::T192, 6) = TBERValue::Integer(4 + i);
        PlaceField(entry, bt::T192, 7) = TBERValue::Boolean(true);
        entries.push_back(std::move(entry));
    }
    TXarHRLPResponse second(nullptr, PlaceReplyPdu(12, ReplyBody(2, 2, TBERValue::SequenceOf(std::move(entries)))));
    EXPECT_EQ(second.GetField(6), 3);
    EXPECT_EQ(static_cast<TXarHRLPSecondData*>(second.GetItem(0))->DatabaseItems, 4);
    EXPECT_TRUE(static_cast<TXarHRLPSecondData*>(second.GetItem(0))->GroupsAllowed);
    EXPECT_NE(second.GetPayloadItem(2), nullptr);
    // One past the last entry of a list gives nullptr, whereas the single payload above throws for
    // index 1.
    EXPECT_EQ(second.GetPayloadItem(3), nullptr);

    // Placed request and count.
    TXarHRLPResponse placed(nullptr, PlaceReplyPdu(12, ReplyBody(3, 3, RequestEntry(9, "P0001", 5, 20000))));
    const auto* data = static_cast<TXarViewReqData*>(placed.GetItem(0));
    EXPECT_EQ(data->RequestNumber, 9);
    EXPECT_EQ(data->Priority, 20000);
    EXPECT_EQ(data->PlacedDateTime, EncodeDateTime(2026, 12, 1, 9, 30, 0, 0));
    TXarHRLPResponse count(nullptr, PlaceReplyPdu(12, ReplyBody(4, 4, TBERValue::Integer(2))));
    EXPECT_EQ(count.GetField(7), 2);
    // The count is reachable through index 7 alone: it adds no item, and GetPayloadItem has
    // nothing to build.
    EXPECT_EQ(count.GetField(6), 0);
    EXPECT_EQ(count.GetPayloadItem(0), nullptr);

    // Another operation is refused.
    EXPECT_THROW(
        {
            try {
                // Operation 6 with a body of another table; the constructor must throw before it
                // reads a field from it.
                TXarHRLPResponse wrong(nullptr, PlaceReplyPdu(6, TBERValue::Sequence(bt::T231)));
            } catch (const EXarInvalidData& e) {
                EXPECT_STREQ(e.what(), "Create: PDU is not a circ HRLP Response");
                throw;
            }
        },
        EXarInvalidData);
}

TEST(PlaceRequest, RequestsRecordKeepsEntriesInServerOrder)
{
    TBERValue record = TBERValue::Sequence(bt::T196);
    PlaceField(record, bt::T196, 1) = TBERValue::Text("Author, An", TTagKind::TTbPChar);
    PlaceField(record, bt::T196, 2) = TBERValue::Text("A & B", TTagKind::TTbPChar);
    PlaceField(record, bt::T196, 3) = TBERValue::Integer(127);
    PlaceField(record, bt::T196, 4) = TBERValue::Text("31000000001", TTagKind::TTbPChar);
    // Request 3 comes before request 1 on purpose, so that sorting by number or priority would be
    // noticed.
    PlaceField(record, bt::T196, 5) =
        TBERValue::SequenceOf({RequestEntry(3, "P0003", 8, 10000), RequestEntry(1, "P0001", 8, 20000)});
    TXarRecCircViewReq requests(kCircViewReqSyntax, record);
    EXPECT_EQ(requests.GetField(1), 127);
    EXPECT_EQ(requests.GetField(3), 2);
    EXPECT_EQ(requests.GetText(2), "A & B");
    EXPECT_EQ(requests.GetEntry(0)->PatronBarcode, "P0003");
    EXPECT_EQ(requests.GetEntry(1)->RequestNumber, 1);
    // Two entries, so index 2 is the first one beyond the end.
    EXPECT_EQ(requests.GetEntry(2), nullptr);
    const auto taken = requests.TakeEntries(nullptr);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1]->PatronBarcode, "P0001");
    // The taken entries have left the record, but GetEntry decodes from the data again and still
    // finds request 1.
    EXPECT_EQ(requests.GetEntry(1)->RequestNumber, 1);
    // An entry without units text or record shows no "Units" line.
    TItemDataList lines;
    // The entry is a temporary that is gone after this statement; the lines hold their own strings
    // and can still be read in the loop.
    requests.GetEntry(0)->GetInfoLines(lines);
    for (const auto& line : lines) EXPECT_NE(line->Caption, "Units:");
}

}  // namespace
}  // namespace halvex
