// The stack-request filters as the server reads them (the query nodes of a
// search and the wrapped start term of a scan, both through the codec), the
// filter panel's check, and the browse rows and answers built by hand.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_search_filters_frame.h"
#include "client/circ/asr/asr_searches.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/query.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/scan_test_support.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace asr_searches_test {

using namespace ui;
using namespace ui::testing;

// Encodes the message and decodes the bytes again, then strips the outer choice, so the tests
// index fields by number as the receiving side finds them: Sent(search)[10] is the query and
// Sent(scan)[3][1] the start term.
TBERValue Sent(const TXarPDU& pdu) { return DecodePDU(pdu.Encode()).GetAlternative(); }

// "use[rel]=term" leaves, "(a AND b)" and "(a OR b)" nodes.
std::string Describe(const TXarQueryNode* node)
{
    if (!node) return "";
    if (const auto* boolean = dynamic_cast<const TXarBooleanQueryNode*>(node)) {
        // Only operators 0 and 1 have a word of their own. Another one prints " ? ", so it can
        // never match an expected text by chance.
        const char* op = boolean->GetOperator() == 0 ? " AND " : boolean->GetOperator() == 1 ? " OR " : " ? ";
        return "(" + Describe(&boolean->GetLeft()) + op + Describe(&boolean->GetRight()) + ")";
    }
    // A node that is neither boolean nor a term leaf prints as "?", which keeps it distinct from a
    // null root.
    const auto* leaf = dynamic_cast<const TXarAttrTermQueryNode*>(node);
    if (!leaf) return "?";
    // Attribute type 1 names the field and type 2 the relation; either may be absent. A leaf with
    // 1=6301, 2=4 and the term 20240302 reads "6301>=20240302". Without a relation it reads "=",
    // while a relation other than 4 or 2 reads "~", so even an explicit equality would differ from
    // a missing one.
    const TXarAttribute* use = leaf->GetTerm().GetAttributes().FindByType(1);
    const TXarAttribute* relation = leaf->GetTerm().GetAttributes().FindByType(2);
    std::string text = use ? std::to_string(use->GetNumericValue()) : "-";
    if (relation) text += relation->GetNumericValue() == 4 ? ">=" : relation->GetNumericValue() == 2 ? "<=" : "~";
    else text += "=";
    return text + leaf->GetTerm().GetTerm().GetText();
}

IListPtr Locations(std::initializer_list<int32_t> ids)
{
    // The room name is only filler: {10, 20} makes "Room 10" and "Room 20", but the expected
    // queries and wrapped lists show just the ids.
    IListPtr list = TStdTypedListFactory::CreateList<ILocation>();
    for (int32_t id : ids) list->Append(TLocationFactory::CreateLocation(id, "Room " + std::to_string(id), 1));
    return list;
}

IListPtr Statuses(std::initializer_list<int32_t> codes)
{
    // Every status gets the same name, since only the codes reach the query and the wrapped term.
    IListPtr list = TStdTypedListFactory::CreateList<IASRStatus>();
    for (int32_t code : codes) list->Append(TASRStatusFactory::CreateStatus(code, "s"));
    return list;
}

std::vector<int64_t> Integers(const TBERValue& list)
{
    // Keeps the order of the encoded list, so comparing the result with a vector checks the order
    // of the values as well as their presence.
    std::vector<int64_t> values;
    for (const TBERValue& item : list.Items()) values.push_back(item.GetInt());
    return values;
}

// One setting of the filter manager with both of its outcomes: the query tree of a search and the
// start term of a scan.
struct TFilterCase {
    const char* Name;
    std::function<void(IASRSearchFiltersManager&)> Set;
    std::string Query;         // what AND joins to a term leaf, as Describe writes it
    // False means the start term goes out as plain text. CheckWrapped is then never called and may
    // be nullptr; a case with true must supply it.
    bool Wrapped;
    std::function<void(const TBERValue& filters)> CheckWrapped;
};

// Each case gets a fresh manager, so no filter carries over from the case before. The same manager
// then serves a search and a scan, which shows that both take their filters from one state.
TEST(ASRSearchFilters, QueryNodesAndTheWrappedScanTermThroughTheCodec)
{
    const TDateTime march2 = EncodeDate(2024, 3, 2);
    const TFilterCase cases[] = {
        {"two reading rooms",
         [](IASRSearchFiltersManager& m) {
             // A list filter has two parts, the switch and the values; the cases that expect a
             // list to be sent set both.
             m.SetReadingRoomFilter(true);
             m.SetReadingRooms(Locations({10, 20}));
         },
         "(4=Vellamo AND (6304=10 OR 6304=20))", true,
         [](const TBERValue& f) {
             EXPECT_EQ(Integers(f[1]), (std::vector<int64_t>{10, 20}));
             EXPECT_FALSE(f[2].IsPresent());
             EXPECT_FALSE(f[11].IsPresent());
         }},
        {"a request date from 2 March 2024 alone",
         [&](IASRSearchFiltersManager& m) { m.SetRequestDateFrom(march2 + 0.5); },
         "(4=Vellamo AND 6301>=20240302)", true,
         [](const TBERValue& f) {
             // Each end of a range has its own slot, so a missing end stays absent instead of
             // being filled with a default date.
             EXPECT_TRUE(f[5].IsPresent());
             EXPECT_FALSE(f[6].IsPresent());
             EXPECT_FALSE(f[1].IsPresent());
         }},
        {"no filter and scope all", [](IASRSearchFiltersManager&) {}, "4=Vellamo", false, nullptr},
        {"history alone", [](IASRSearchFiltersManager& m) { m.SetScope(1); }, "(4=Vellamo AND 6308=1)", true,
         [](const TBERValue& f) {
             EXPECT_EQ(f[11].GetInt(), 1);
             for (size_t slot = 1; slot <= 4; ++slot) EXPECT_FALSE(f[slot].IsPresent()) << slot;
         }},
        {"statuses, closed stacks and a due range, in the order of the filters",
         [&](IASRSearchFiltersManager& m) {
             // The setters run statuses first, yet the expected tree has closed stacks before
             // statuses: the manager fixes the order, not the caller. Each filter is joined to the
             // whole tree so far, hence the nesting to the left. The due range is one AND node of
             // its own, and 2 March plus 30 days gives 20240401.
             m.SetStatusFilter(true);
             m.SetStatuses(Statuses({0, 3}));
             m.SetClosedStackFilter(true);
             m.SetClosedStacks(Locations({10005}));
             m.SetDueDateFrom(march2);
             m.SetDueDateTo(march2 + 30);
         },
         "(((4=Vellamo AND 6305=10005) AND (6300=0 OR 6300=3)) AND (6303>=20240302 AND 6303<=20240401))", true,
         [](const TBERValue& f) {
             EXPECT_EQ(Integers(f[2]), (std::vector<int64_t>{10005}));
             EXPECT_EQ(Integers(f[4]), (std::vector<int64_t>{0, 3}));
             EXPECT_TRUE(f[9].IsPresent());
             EXPECT_TRUE(f[10].IsPresent());
         }},
    };
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TASRSearchFiltersManager manager;
        c.Set(manager);

        TXarSearchRequest search(nullptr);
        // The term leaf goes in before the filters, as in a real search, so that the filters have
        // something to be joined to.
        TXarAttributesPlusTerm& leaf = search.GetQuery().AddAttributesPlusTerm(0);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
        leaf.GetTerm().SetText("Vellamo");
        manager.AddFiltersToQuery(search.GetQuery());
        // The query is built from an address inside this value, so it needs a named local that
        // lives until Describe has walked the tree.
        TBERValue sent = Sent(search);
        TXarQuery query(&sent[10]);
        EXPECT_EQ(Describe(query.GetRoot()), c.Query);

        TXarScanRequest scan(nullptr);
        scan.GetTerm().GetTerm().SetText("Ostrander");
        manager.WrapTerm(scan.GetTerm().GetTerm());
        // Wrapped again before the next page: still one wrapping.
        manager.WrapTerm(scan.GetTerm().GetTerm());
        // Kept in a local because term and filters below are references into it.
        const TBERValue sentScan = Sent(scan);
        const TBERValue& term = sentScan[3][1];
        // Choice 45 holds plain text and choice 219 an external with the filter OID. With nothing
        // to filter, even two calls of WrapTerm must leave the term as it was.
        if (!c.Wrapped) {
            EXPECT_EQ(term.GetChoice(), 45);
            EXPECT_EQ(term.GetAlternative().GetText(), "Ostrander");
            continue;
        }
        // These are assertions because the lines after them read the content as filter slots. A
        // failure ends the whole test, so the remaining cases do not run.
        ASSERT_EQ(term.GetChoice(), 219);
        ASSERT_EQ(term.GetAlternative().GetDirectReference(), kASRFilterTermOid);
        const TBERValue& filters = term.GetAlternative().GetContent();
        // Slot 0 carries the operator's own term. Had the second WrapTerm wrapped the wrapping,
        // this slot would hold choice 219 instead of 45.
        ASSERT_EQ(filters[0].GetChoice(), 45);
        EXPECT_EQ(filters[0].GetAlternative().GetText(), "Ostrander");
        c.CheckWrapped(filters);
    }
}

TEST(ASRSearchFilters, ClearLeavesNothingToAddOrWrap)
{
    TASRSearchFiltersManager manager;
    manager.SetWayStationFilter(true);
    manager.SetWayStations(Locations({10006}));
    manager.SetScope(0);
    manager.Clear();
    EXPECT_FALSE(manager.GetWayStationFilter());
    // No term leaf is added here, so a filter that outlived Clear would itself become the root. A
    // null root therefore shows that no filter node was added.
    TXarSearchRequest search(nullptr);
    manager.AddFiltersToQuery(search.GetQuery());
    EXPECT_EQ(search.GetQuery().GetRoot(), nullptr);
}

class ASRSearchFiltersFrame : public TUiTest {};

TEST_F(ASRSearchFiltersFrame, AFilterWithoutAValueStopsTheSearch)
{
    // Shared with the frame: the panel's controls are worked through the frame, and what
    // ApplyFilters stored is read from the manager.
    auto manager = std::make_shared<TASRSearchFiltersManager>();
    auto* frame = new TSearchFiltersFrame(&Application());
    frame->Initialize(manager);
    ASSERT_EQ(frame->RequestStatusList->GetItems().GetCount(), 12);
    EXPECT_FALSE(frame->RequestStatusList->GetEnabled());
    frame->RequestStatusCheckBox->SetChecked(true);
    // The handler is called directly, as nothing here clicks the box. It is what lets the list
    // follow the check mark.
    frame->RequestStatusCheckBoxClick(nullptr);
    EXPECT_TRUE(frame->RequestStatusList->GetEnabled());

    // Queued before ApplyFilters, because the box is opened and answered inside that call.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Please select at least one value for each selected filter.");
    EXPECT_FALSE(frame->ApplyFilters());
    Responder().VerifyAndClear();
    // The box is checked but the manager still has no status filter: a panel that fails its check
    // hands nothing over.
    EXPECT_FALSE(manager->GetStatusFilter());

    // Sorted by name: "Pending" and "Lapsed" chosen send codes 2 and 7 in code order.
    TStrings& items = frame->RequestStatusList->GetItems();
    frame->RequestStatusList->SetSelected(items.IndexOf("Pending"), true);
    frame->RequestStatusList->SetSelected(items.IndexOf("Lapsed"), true);
    frame->HistoryRadioBtn->SetChecked(true);
    frame->DueStopDateTime->SetDate(EncodeDate(2026, 12, 31) + 0.75);
    frame->DueStopDateTime->SetChecked(true);
    ASSERT_TRUE(frame->ApplyFilters());
    EXPECT_TRUE(manager->GetStatusFilter());
    TXarSearchRequest search(nullptr);
    manager->AddFiltersToQuery(search.GetQuery());
    TBERValue sent = Sent(search);
    TXarQuery query(&sent[10]);
    // Without a term leaf the first filter becomes the root, and the due end and the scope are
    // joined to it in turn. The history button arrives as scope 1.
    EXPECT_EQ(Describe(query.GetRoot()), "(((6300=2 OR 6300=7) AND 6303<=20261231) AND 6308=1)");
    // The picker was given 18:00 (0.75 of a day); the manager holds the bare day, so the time is
    // dropped before it is stored.
    EXPECT_DOUBLE_EQ(manager->GetDueDateTo(), EncodeDate(2026, 12, 31));
    TComponent::Free(frame);
}

// ---------------------------------------------------------------- browse rows

TBERValue Entry(const std::string& term, std::vector<std::pair<std::string, std::string>> items)
{
    // A suffix is appended to the stack-request OID, so {"13", "3"} becomes ...24.13 with the text
    // "3". An item without one gets an OID from another branch, which the rows must ignore. The
    // items are a vector of pairs rather than a map so that a suffix can occur twice.
    std::vector<TBERValue> units;
    for (const auto& [suffix, text] : items)
        units.push_back(suffix.empty() ? ScanEntryInfo("1.2.840.10003.1.1000.99.1", 0, text)
                                       : ScanEntryInfo("1.2.840.10003.1.1000.24." + suffix, 0, text));
    return scan_test::TermEntry(term, 1, std::move(units));
}

std::unique_ptr<TXarScanResponse> Response(std::vector<TBERValue> entries, int status = 0,
                                           std::vector<TBERValue> diagnostics = {})
{
    // Patches the status into field 2 of a ready-made answer, and the diagnostics into field 5
    // only when there are some. The result is encoded and decoded once more, so the response
    // object is read from real bytes.
    TBERValue pdu = scan_test::Response(std::move(entries));
    pdu.GetAlternative()[2] = TBERValue::Integer(status);
    if (!diagnostics.empty()) pdu.GetAlternative()[5][1] = TBERValue::SequenceOf(std::move(diagnostics));
    return std::make_unique<TXarScanResponse>(nullptr, DecodePDU(EncodePDU(pdu)));
}

class ASRBrowseRows : public TUiTest {};

TEST_F(ASRBrowseRows, OtherTermItemsBecomeTheRowTexts)
{
    // The terms are split after \x01 because a hex escape takes every hex digit that follows;
    // joined to 5004 it would no longer be the single character 1.
    const auto response = Response({
        Entry("ostrander\x01" "5004", {{"2", "5004"}, {"9", "39800000000003"}, {"10", "20261215103000"},
                                       {"11", "10005"}, {"12", "Reading Room North"}, {"13", "3"},
                                       {"14", "Ostrander, Ilse."}, {"15", "Charts"}, {"16", "Stackwell, Sigrid"},
                                       {"17", "P0101"}, {"", "not ours"}}),
        // The request id twice: the last counts; no item barcode; a date that is no date.
        Entry("ostrander\x01" "5005", {{"2", "1"}, {"2", "5005"}, {"10", "soon"}, {"13", "4"}}),
    });
    TASRBrowseRecordManager manager(*response, nullptr);
    const auto rows = ListItems<IASRBrowseRecord>(manager.GetRecords());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->GetRequestIDText(), "5004");
    EXPECT_EQ(rows[0]->GetItemBarcode(), "39800000000003");
    // The expected text is formatted with the same "c" format, so the test holds under whatever
    // date settings the machine has. The fourteen digits 20261215103000 are read as 15 December
    // 2026, 10:30:00.
    EXPECT_EQ(rows[0]->GetDueText(), FormatDateTime("c", EncodeDateTime(2026, 12, 15, 10, 30, 0, 0)));
    // Without a connection a location number stands for itself; a value that
    // is no number is empty.
    EXPECT_EQ(rows[0]->GetFromText(), "10005");
    EXPECT_EQ(rows[0]->GetToText(), "");
    EXPECT_EQ(rows[0]->GetStatusText(), "Out (Requester)");
    EXPECT_EQ(rows[0]->GetAuthor(), "Ostrander, Ilse.");
    EXPECT_EQ(rows[0]->GetTitle(), "Charts");
    EXPECT_EQ(rows[0]->GetPatronName(), "Stackwell, Sigrid");
    EXPECT_EQ(rows[0]->GetPatronBarcode(), "P0101");
    EXPECT_EQ(rows[1]->GetRequestIDText(), "5005");
    EXPECT_EQ(rows[1]->GetItemBarcode(), "");
    // A due value that cannot be read as a date is shown as it came, not dropped.
    EXPECT_EQ(rows[1]->GetDueText(), "soon");
    EXPECT_EQ(rows[1]->GetStatusText(), "Out (Other)");
    // Eight digits are accepted too, as a day without a time.
    EXPECT_EQ(ASRBrowseDueText("20261215"), FormatDateTime("c", EncodeDate(2026, 12, 15)));
    EXPECT_EQ(ASRBrowseDueText(""), "");
}

TEST_F(ASRBrowseRows, AFailedOrPartialAnswerKeepsTheLastRows)
{
    TASRBrowseSearch browse(nullptr);
    // The answer is handed in directly, so the search needs neither a connection nor a call of
    // Start.
    browse.HandleAnswer(Response({Entry("a", {{"2", "5001"}}), Entry("b", {{"2", "5002"}})}));
    ASSERT_TRUE(browse.Succeeded());
    // Held on to so that the end of the test can compare the manager itself, not just its row
    // count.
    const auto rows = browse.GetRecordManager();
    ASSERT_EQ(rows->GetRecords()->Count(), 2);

    // Status 6 with a diagnostic shows it; without one, "Browse failed".
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    browse.HandleAnswer(Response({}, 6, {TBERValue::Choice(-16, search_test::DiagFormat(114, "12"))}));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Browse failed");
    browse.HandleAnswer(Response({}, 6));
    Responder().VerifyAndClear();
    // VerifyAndClear leaves the record of shown messages in place. That is why the same count of 2
    // further down shows that the partial answer opened no box.
    ASSERT_EQ(Responder().Messages().size(), 2u);
    EXPECT_NE(Responder().Messages()[0].text, "Browse failed");
    EXPECT_FALSE(Responder().Messages()[0].text.empty());
    EXPECT_FALSE(browse.Succeeded());

    // A partial answer shows nothing.
    browse.HandleAnswer(Response({Entry("c", {{"2", "5003"}})}, 1));
    EXPECT_EQ(Responder().Messages().size(), 2u);
    EXPECT_FALSE(browse.Succeeded());
    EXPECT_EQ(browse.GetRecordManager(), rows);
    EXPECT_EQ(browse.GetRecordManager()->GetRecords()->Count(), 2);
}

TEST(ASRSearchErrors, KeyAsMessage)
{
    TASRBrowseSearch browse(nullptr);
    try {
        // The exception carries the bare key, not a sentence for the operator, so whoever catches
        // it has to supply the wording. FAIL covers a Start that returns normally; an exception of
        // another type escapes the catch and fails the test as well.
        browse.Start("", 4, nullptr);
        FAIL();
    } catch (const EASRSearchErrorMessage& e) {
        EXPECT_EQ(e.Message(), "NoSearchTerm");
        EXPECT_STREQ(e.ClassName(), "EASRSearchErrorMessage");
    }
}

}  // namespace asr_searches_test
}  // namespace halvex
