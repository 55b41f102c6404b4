// The stack-request record over built element trees: what an absent element
// reads, the cached texts and their location names, the lapse and
// last-needed dates read once from text or date-time content, the form
// inputs, routes and events, the notes it writes, the statuses and the last
// stop an item has left.

#include "client/circ/asr/asr_record.h"

#include <gtest/gtest.h>

#include "client/app/windows/windows_support.h"
#include "client/cat/items/item_record.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/strings.h"
#include "server/catalogue.h"
#include "server/opac_records.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;
using server::GrsElement;
using server::GrsNumber;
using server::GrsSubtree;
using server::GrsText;

// Date-time content as against the plain text GrsText gives. The lapse test sends the same stamp
// both ways, because the date getters must read either form to the same value.
TBERValue Date(const std::string& stamp) { return TBERValue::Choice(-24, TBERValue::Text(stamp)); }
TBERValue Flag(bool value) { return TBERValue::Choice(-1, TBERValue::Boolean(value)); }
// The occurrence is fixed at 1, so this suits tags that appear once under their parent. Repeated
// tags, such as the form inputs under 20 or the events under 39, go through GrsElement with their
// own occurrence number.
TBERValue Element(int tag, TBERValue content) { return GrsElement(tag, 1, std::move(content)); }

// A stop: location, the actual time out ("" none) and whether it was skipped.
TBERValue Stop(int tag, int occurrence, int location, const std::string& estimated, const std::string& actual,
               bool skipped)
{
    // The location is written whatever the arguments. An empty estimated or actual time, or a
    // false skipped, leaves its element out altogether, so the stop reads as having no such value
    // instead of an empty one.
    std::vector<TBERValue> data{Element(25, GrsNumber(location))};
    if (!estimated.empty()) data.push_back(Element(26, Date(estimated)));
    if (!actual.empty()) data.push_back(Element(27, Date(actual)));
    if (skipped) data.push_back(Element(34, Flag(true)));
    return GrsElement(tag, occurrence, GrsSubtree(std::move(data)));
}

// Builds the record through the same factory call as any GRS-1 record, so the class is chosen from
// the schema element and not by the test. Null comes back when the record made is not a
// TASRRecord, which is why callers assert on it first.
TPartialPtr<TASRRecord> Request(std::vector<TBERValue> elements)
{
    RegisterASRRecordClasses();
    // The last argument puts the schema under tag type 1. The request id also has tag number 1 but
    // keeps the default type, so the two do not collide. The schema goes in front of whatever
    // elements the caller passed.
    elements.insert(elements.begin(), GrsElement(1, 1, GrsText(SchemaOid(kASRRequestSchema)), 1));
    TPartialPtr<TXarGenericRecord> record =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, TBERValue::SequenceOf(std::move(elements)));
    // Ownership passes in two steps: until the cast has succeeded, record still owns the object
    // and frees it on the early return. Only then is it released and wrapped again under the
    // narrower type.
    auto* request = dynamic_cast<TASRRecord*>(record.get());
    if (!request) return nullptr;
    record.release();
    return TPartialPtr<TASRRecord>(request);
}

// The desk's locations: the closed stacks and the branch's reading room.
std::vector<TBERValue> DeskLocations()
{
    return {tp::Nested(2, {{10005, "Main Closed Stacks", "ST", 1, 0, 1, 1},
                           {10001, "Branch Library", "BR", 1, 1, 1, 2}})};
}

// Gives each test a current connection that lists the desk's locations and a fresh memory log.
// TearDown takes the logger away again, so later code does not write into the log of a finished
// test.
class ASRRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_ = std::make_shared<TMemoryLogger>();
        SetLogger(log_);
    }
    void TearDown() override { SetLogger(nullptr); }
    std::string Log() const { return log_->GetText(); }

    windows_test::TCurrentDemoConnection connection_{DeskLocations()};
    std::shared_ptr<TMemoryLogger> log_;
};

TEST_F(ASRRecordTest, AnEmptyRequestReadsItsDefaults)
{
    const auto request = Request({});
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetRequestIDText(), "-1");
    EXPECT_EQ(request->GetRecordId(), "-1");
    EXPECT_EQ(request->GetRequestID(), -1);
    EXPECT_EQ(request->GetStatus(), -1);
    EXPECT_EQ(request->GetStatusText(), "RequestStatus-1");
    // With no reading room the location reads -1, and an id that matches no listed location is
    // shown as its number. The From and Due texts have no such number to fall back on and read
    // empty.
    EXPECT_EQ(request->GetToText(), "-1");
    EXPECT_EQ(request->GetFromText(), "");
    EXPECT_EQ(request->GetDueText(), "");
    EXPECT_EQ(request->GetItem(), nullptr);
    EXPECT_EQ(request->GetLapseDate(), 0);
    EXPECT_EQ(request->GetLastNeededDate(), 0);
    EXPECT_EQ(request->GetCancelReason(), -1);
    EXPECT_EQ(request->GetConsultantID(), -1);
    EXPECT_FALSE(request->IsSatisfied());
    EXPECT_EQ(request->GetEvents()->Count(), 0);
    EXPECT_EQ(request->GetFormInputs()->Count(), 0);
    EXPECT_EQ(Log(), "");
    // A new id text is what the number is read from.
    request->SetRecordId("5001");
    // The earlier GetRequestID call returned -1, so this also shows that the number is not held on
    // to once the id text changes.
    EXPECT_EQ(request->GetRequestID(), 5001);
}

TEST_F(ASRRecordTest, ARequestCachesItsTextsAndKeepsItsLists)
{
    server::TItemCopy item;
    item.Id = 77;
    item.Barcode = "39800000000001";
    item.Location = 10005;
    item.CallNumber = "G 1050 .O8";
    // The tree mixes present and missing children on purpose: the first form input has no flag
    // element, the second event has no type, and the second stop has no actual time. The checks
    // below rely on how those gaps read.
    std::vector<TBERValue> elements{
        Element(1, GrsNumber(5001)),
        Element(3, GrsText("P0101")),
        Element(4, GrsText("Sigrid Stackwell")),
        Element(6, server::GrsItemContent(item)),
        Element(7, GrsText("Charts of the Vellamo shoals")),
        Element(8, GrsText("Ostrander, Ilse")),
        // A reading room the connection does not list.
        Element(10, GrsNumber(10099)),
        Element(19, GrsNumber(asrOutRequester)),
        GrsElement(20, 1, GrsSubtree({Element(21, GrsText("Sheet")), Element(22, GrsText("14"))})),
        GrsElement(20, 2, GrsSubtree({Element(21, GrsText("Scale")), Element(22, GrsText("1:50000")),
                                      Element(23, Flag(false))})),
        Stop(24, 1, 10005, "20261215103000", "20261215104000", false),
        Stop(24, 2, 10001, "20261215123000", "", false),
        Stop(29, 1, 10001, "20261222180000", "", false),
        Element(30, GrsText("39800000000001")),
        GrsElement(39, 1, GrsSubtree({Element(3, GrsNumber(0)), Element(5, GrsText("sam"))})),
        GrsElement(39, 2, GrsSubtree({Element(5, GrsText("sam"))})),
        GrsElement(39, 3, GrsSubtree({Element(3, GrsNumber(2)), Element(6, GrsNumber(10001)),
                                      Element(7, GrsText("Main Closed Stacks - Reading Room North"))})),
    };
    const auto request = Request(std::move(elements));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetRequestIDText(), "5001");
    EXPECT_EQ(request->GetStatusText(), "Out (Requester)");
    EXPECT_EQ(request->GetFromText(), "Main Closed Stacks");
    EXPECT_EQ(request->GetToText(), "10099");
    // The first stop was due at 10:30 but has been left at 10:40, so the due time comes from the
    // second, at 12:30, and not from the return stop. The expected text goes through the same "c"
    // format because that follows the locale's date and time settings.
    EXPECT_EQ(request->GetDueText(), FormatDateTime("c", EncodeDateTime(2026, 12, 15, 12, 30, 0, 0)));
    EXPECT_EQ(request->GetTitle(), "Charts of the Vellamo shoals");
    EXPECT_EQ(request->GetPatronBarcode(), "P0101");
    ASSERT_NE(request->GetItem(), nullptr);
    EXPECT_EQ(request->GetItem()->GetBarcode(), "39800000000001");

    const auto inputs = ListItems<IASRFormInput>(request->GetFormInputs());
    ASSERT_EQ(inputs.size(), 2u);
    // A form input without a flag element reads true; an explicit false is needed to turn it off,
    // as in the second one.
    EXPECT_TRUE(inputs[0]->GetFlag());
    EXPECT_FALSE(inputs[1]->GetFlag());
    EXPECT_EQ(inputs[1]->GetValue(), "1:50000");
    EXPECT_EQ(request->GetRoute()->Count(), 2);
    EXPECT_EQ(request->GetReturnRoute()->Count(), 1);

    const auto events = ListItems<IASREventRecord>(request->GetEvents());
    ASSERT_EQ(events.size(), 3u);
    // The second event carries a user name but no type element, and a missing type reads as 0
    // here, not as the -1 that the request's own numbers default to.
    EXPECT_EQ(events[1]->GetEventType(), 0);
    EXPECT_EQ(events[2]->GetEventType(), 2);
    EXPECT_EQ(events[2]->GetNewReadingRoom(), 10001);
    EXPECT_EQ(events[2]->GetPreviousRoute(), "Main Closed Stacks - Reading Room North");
    EXPECT_EQ(events[0]->GetUserName(), "sam");
}

TEST_F(ASRRecordTest, LapseAndLastNeededDatesAreReadOnceFromTheElement)
{
    // A date of 0 stands for none. Text of eight digits is taken as midnight of that day, so
    // "20261222" gives 22 December at 00:00, while fourteen digits also carry the time.
    struct TCase {
        const char* Label;
        TBERValue Content;
        TDateTime Expected;
        bool Logged;
    } cases[] = {
        {"the server's text", GrsText("20261222170000"), EncodeDateTime(2026, 12, 22, 17, 0, 0, 0), false},
        {"a date alone", GrsText("20261222"), EncodeDateTime(2026, 12, 22, 0, 0, 0, 0), false},
        {"date-time content", Date("20261222170000"), EncodeDateTime(2026, 12, 22, 17, 0, 0, 0), false},
        {"empty", GrsText(""), 0, false},
        {"no date", GrsText("next Tuesday"), 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // The log belongs to the fixture and lasts through the whole loop. Without clearing it, a
        // message from one case would count for the next and tie the result to the order of the
        // table.
        log_->Clear();
        const auto request = Request({Element(14, c.Content), Element(38, c.Content)});
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetLapseDate(), c.Expected);
        EXPECT_EQ(request->GetLastNeededDate(), c.Expected);
        // Asked again, the same date: nothing is parsed anew.
        EXPECT_EQ(request->GetLapseDate(), c.Expected);
        // Compares the presence of the message with the expected flag, so unreadable text must be
        // logged as well as read as 0. The message names tag 14, which makes this a check on the
        // lapse date.
        EXPECT_EQ(Log().find("(4,14) 'next Tuesday' is not a date and time") != std::string::npos, c.Logged);
    }
}

TEST_F(ASRRecordTest, NotesAreOneElementOrNone)
{
    const auto request = Request({Element(35, GrsText("old")), GrsElement(35, 2, GrsText("older"))});
    ASSERT_NE(request, nullptr);
    request->SetNotes("Use the cradle.");
    // Counts the elements in the tree itself, since the getter returns one text and would not show
    // that a second note was left behind. Two notes go in and one must remain; setting an empty
    // text then removes that one too.
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 35, request->GetRoot()), 1);
    EXPECT_EQ(request->GetNotes(), "Use the cradle.");
    request->SetNotes("");
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 35, request->GetRoot()), 0);
    EXPECT_EQ(request->GetNotes(), "");
}

// In the second case stops 2 and 3 were both left at 11:00, but 3 was skipped, so 2 is the answer.
// With no actual times at all the last stop is taken, and between equal unskipped times the later
// position wins.
TEST_F(ASRRecordTest, TheLastStopLeftIsTheLatestNotSkippedFromTheEnd)
{
    struct TStopCase {
        std::string Actual;
        bool Skipped;
    };
    struct TCase {
        const char* Label;
        std::vector<TStopCase> Stops;
        int Expected;  // position from 1; 0 none
    } cases[] = {
        {"no stops", {}, 0},
        {"a later skipped stop loses to an equal one",
         {{"20261215100000", true}, {"20261215110000", false}, {"20261215110000", true}}, 2},
        {"none left, none skipped: the last stop", {{"", false}, {"", false}, {"", false}}, 3},
        {"the latest time wins", {{"20261215120000", false}, {"20261215110000", false}, {"", false}}, 1},
        {"equal times: the one nearer the end", {{"20261215110000", false}, {"20261215110000", false}}, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<TBERValue> elements;
        int occurrence = 0;
        for (const TStopCase& stop : c.Stops) {
            ++occurrence;
            // The location encodes the position, so the result can be recognised by it: stop 1 is
            // at 10001, stop 3 at 10003. The estimated time stays empty, leaving the actual time
            // and the skipped flag to decide.
            elements.push_back(Stop(24, occurrence, 10000 + occurrence, "", stop.Actual, stop.Skipped));
        }
        const auto request = Request(std::move(elements));
        ASSERT_NE(request, nullptr);
        const auto last = LastStopLeft(request->GetRoute());
        if (c.Expected == 0) {
            EXPECT_EQ(last, nullptr);
            continue;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetLocation(), 10000 + c.Expected);
    }
}

TEST_F(ASRRecordTest, StatusesAreTwelveWithTheirNames)
{
    const TASRStatusManager manager;
    ui::TStringList strings;
    // This string must be gone afterwards: a count of 12 shows that FillStrings replaces the
    // contents of the list and does not append to them.
    strings.Add("kept from before");
    manager.FillStrings(strings);
    ASSERT_EQ(strings.GetCount(), 12);
    EXPECT_EQ(strings[0], "Current");
    EXPECT_EQ(strings[11], "Complete");
    EXPECT_EQ(ObjectId(strings.GetObject(7)), 7);
    std::string name = "before";
    manager.GetStatusName(2, name);
    EXPECT_EQ(name, "Pending");
    // A number past the last status must clear the name. It still holds "Pending" from the call
    // before, so an output left untouched would fail here.
    manager.GetStatusName(12, name);
    EXPECT_EQ(name, "");
}

// Uses no fixture, since each factory must refuse a null element with EXarInvalidData without
// needing a connection or a logger.
TEST(ASRFactories, AMissingElementIsRefused)
{
    EXPECT_THROW(TASRRouteStatusFactory::CreateFromElement(nullptr), EXarInvalidData);
    EXPECT_THROW(TASRFormInputFactory::CreateFromElement(nullptr), EXarInvalidData);
    EXPECT_THROW(TASREventFactory::CreateFromElement(nullptr), EXarInvalidData);
}

}  // namespace
}  // namespace halvex
