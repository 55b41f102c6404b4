// The tracker's records as the factory makes them from GRS-1 element lists:
// the class by schema, the getters and their absent values, the notes, and
// the error descriptions a librarian reads.

#include "client/acqz/edifact/edifact_tracker_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/protocol/records/schema_factory.h"
#include "server/opac_records.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using server::GrsDate;
using server::GrsElement;
using server::GrsNumber;
using server::GrsText;

// Builds a record the way the factory would from a server's answer. Registration is repeated on
// every call, at no cost after the first, so each test also works when run alone. The elements are
// taken by value, so the insertion below leaves the caller's list alone.
TPartialPtr<TXarGenericRecord> Entry(int schema, std::vector<TBERValue> elements)
{
    RegisterEdifactTrackerRecordClasses();
    // The schema's OID uses tag 1, as the vendor id does. The last argument, 1, sets it apart from
    // the elements made by E, which leave that argument at its default.
    elements.insert(elements.begin(), GrsElement(1, 1, GrsText(SchemaOid(schema)), 1));
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, TBERValue::SequenceOf(std::move(elements)));
}

// Occurrence matters only for an element that repeats, here the notes under tag 21.
TBERValue E(int tag, TBERValue content, int occurrence = 1) { return GrsElement(tag, occurrence, std::move(content)); }

TEST(EdifactTrackerRecords, TheFactoryMakesTheClassOfEachSchema)
{
    // The schema numbers are written out rather than taken from the header's constants, so a
    // changed constant makes this test fail. The type is held by reference because std::type_info
    // cannot be copied.
    const struct {
        int schema;
        const std::type_info& type;
    } cases[] = {
        {19, typeid(TEdifactInvoiceRecord)},       {20, typeid(TEdifactOrderRecord)},
        {22, typeid(TEdifactPrintOrderRecord)},    {27, typeid(TEdifactMARCOrderRecord)},
        {28, typeid(TEdifactClaimRecord)},         {29, typeid(TEdifactPrintClaimRecord)},
        {38, typeid(TEdifactOrderResponseRecord)},
    };
    for (const auto& c : cases) {
        const auto record = Entry(c.schema, {E(1, GrsNumber(235))});
        // Stops the test before a null record is dereferenced by the typeid below.
        ASSERT_NE(record, nullptr) << c.schema;
        // typeid of the dereferenced record gives its actual class and must match exactly, where a
        // dynamic_cast would also accept a derived class.
        EXPECT_EQ(typeid(*record), c.type) << c.schema;
        EXPECT_EQ(dynamic_cast<TEdifactTrackerRecord&>(*record).GetVendorId(), 235) << c.schema;
    }
}

// Ids and quantities for which 0 could be a real value read -1 when absent; vendor, order, line
// and status read 0.
TEST(EdifactTrackerRecords, AbsentElementsReadTheirDefaults)
{
    const auto invoice = Entry(19, {});
    const auto& i = dynamic_cast<TEdifactInvoiceRecord&>(*invoice);
    EXPECT_EQ(i.GetVendorId(), 0);
    EXPECT_EQ(i.GetErrorCode(), -1);
    EXPECT_EQ(i.GetTrackerId(), -1);
    EXPECT_EQ(i.GetStatus(), 0);
    EXPECT_EQ(i.GetInvoiceNumber(), "");
    // The absent code reads -1, and that makes the description empty.
    EXPECT_EQ(i.GetErrorDescription(), "");

    const auto marc = Entry(27, {});
    const auto& m = dynamic_cast<TEdifactMARCOrderRecord&>(*marc);
    EXPECT_EQ(m.GetBibId(), -1);  // shown as a deleted bibliographic record
    EXPECT_EQ(m.GetOrderId(), 0);
    EXPECT_EQ(m.GetLineNumber(), 0);
    EXPECT_EQ(m.GetTrackerId(), -1);
    EXPECT_EQ(m.GetDate(), 0.0);

    // Only element 17 is present, with the value 0, to tell a reported zero from a quantity that
    // was not reported.
    const auto response = Entry(38, {E(17, GrsNumber(0))});
    auto& r = dynamic_cast<TEdifactOrderResponseRecord&>(*response);
    EXPECT_EQ(r.GetQuantityDispatched(), 0);  // a reported zero
    // Wrapping the getters in functions lets one loop check the eight that share -1 as their
    // absent value.
    for (const auto& quantity : std::vector<std::function<int32_t()>>{
             [&] { return r.GetTotalQuantityDispatched(); }, [&] { return r.GetQuantityBackordered(); },
             [&] { return r.GetQuantityOnHand(); }, [&] { return r.GetQuantityOrdered(); },
             [&] { return r.GetQuantityCanceled(); }, [&] { return r.GetBibId(); },
             [&] { return r.GetTrackerId(); }, [&] { return r.GetErrorCode(); }})
        EXPECT_EQ(quantity(), -1);
    EXPECT_EQ(r.GetMatchedEntryId(), 0);
    EXPECT_EQ(r.GetDispatchDate(), 0.0);
    EXPECT_TRUE(r.GetNotes().empty());
}

TEST(EdifactTrackerRecords, AnOrderResponseLineReadsEveryElement)
{
    // The values differ from one quantity to the next (1, 2, 3, 4, 5 and 0), so a getter that
    // reads a neighbour's tag is caught. The second of the three notes is empty on purpose.
    const auto response =
        Entry(38, {E(1, GrsNumber(236)), E(3, GrsNumber(5501)), E(4, GrsNumber(2)), E(5, GrsNumber(17)),
                   E(6, GrsText("ORD-99/1")), E(9, GrsText("The sea")), E(10, GrsNumber(3)), E(14, GrsNumber(880)),
                   E(15, GrsDate("20261219103000")), E(16, GrsDate("20270301000000")), E(17, GrsNumber(1)),
                   E(18, GrsNumber(2)), E(19, GrsNumber(3)), E(20, GrsNumber(4)), E(21, GrsText("Due in March")),
                   E(21, GrsText(""), 2), E(21, GrsText("Reprinting"), 3), E(22, GrsNumber(71)),
                   E(23, GrsNumber(72)), E(24, GrsText("ORDRSP-236.edi")), E(25, GrsDate("20261219120000")),
                   E(26, GrsNumber(5)), E(27, GrsNumber(0)), E(30, GrsText("5501"))});
    // A non-const reference, since GetNotes changes the record's list.
    auto& r = dynamic_cast<TEdifactOrderResponseRecord&>(*response);
    EXPECT_EQ(r.GetVendorId(), 236);
    EXPECT_EQ(r.GetOrderId(), 5501);
    EXPECT_EQ(r.GetLineNumber(), 2);
    EXPECT_EQ(r.GetTitle(), "The sea");
    EXPECT_EQ(r.GetStatus(), 3);
    EXPECT_EQ(r.GetBibId(), 880);
    EXPECT_EQ(r.GetDispatchDate(), EncodeDateTime(2026, 12, 19, 10, 30, 0, 0));
    // The element's time part is all zeros, so it equals the plain date 1 March 2027.
    EXPECT_EQ(r.GetExpectedAvailabilityDate(), EncodeDate(2027, 3, 1));
    EXPECT_EQ(r.GetQuantityDispatched(), 1);
    EXPECT_EQ(r.GetTotalQuantityDispatched(), 2);
    EXPECT_EQ(r.GetQuantityBackordered(), 3);
    EXPECT_EQ(r.GetQuantityOnHand(), 4);
    EXPECT_EQ(r.GetMatchedEntryId(), 71);
    EXPECT_EQ(r.GetTrackerId(), 72);
    EXPECT_EQ(r.GetFileName(), "ORDRSP-236.edi");
    EXPECT_EQ(r.GetDate(), EncodeDateTime(2026, 12, 19, 12, 0, 0, 0));
    EXPECT_EQ(r.GetQuantityOrdered(), 5);
    // The element is there and holds 0, so the result is 0 and not the -1 of an absent quantity.
    EXPECT_EQ(r.GetQuantityCanceled(), 0);
    EXPECT_EQ(r.GetOrderNumber(), "5501");
    const std::vector<std::string> notes{"Due in March", "Reprinting"};
    // The empty second note is left out, and the third is still found after it.
    EXPECT_EQ(r.GetNotes(), notes);
    EXPECT_EQ(r.GetNotes(), notes);  // rebuilt, not appended to
    // Code 17 selects the text and element 6 supplies "ORD-99/1".
    EXPECT_EQ(r.GetErrorDescription(), "Unable to match order response with a po: ORD-99/1");
}

// For each of the five prefixes the last code with a text is checked along with the one after it,
// which shows its key: 29 and 30 for "Invoice", 17 and 18 for "OrderResponse". The rows with a
// detail also pin the blanks kept before the colon.
TEST(EdifactTrackerRecords, ErrorDescriptions)
{
    const struct {
        const char* kind;
        int code;
        const char* detail;
        const char* description;
    } cases[] = {
        {"Invoice", -1, "ignored", ""},
        {"Invoice", 0, "", "Unknown error"},
        {"Invoice", 14, "fund 12", "Account has insufficient funds and cannot be encumbered: fund 12"},
        {"Invoice", 14, "", "Account has insufficient funds and cannot be encumbered"},
        {"Invoice", 21, "", "\"List directory\" error"},
        {"Invoice", 29, "", "Invoice contains no line items"},
        {"Invoice", 30, "", "Invoice30"},
        {"Order", 1, "", "Order is missing required Blackwell customer account id"},
        {"Order", 5, "", "Bad month number for Blackwell file name"},
        {"Order", 23, "x", "Order contains line item(s) with a quantity of zero. : x"},
        {"Order", 24, "", "Order24"},
        {"MARC", 24, "bib 17", "Error loading Bib record: bib 17"},
        {"MARC", 9, "F1", "Could not find internal fund account id for fund code  : F1"},
        {"MARC", 32, "", "Customer account is missing the default ship to address."},
        {"MARC", 33, "", "MARC33"},
        {"Claim", 13, "", "Holdings record is missing the vendor title id"},
        {"Claim", 20, "detail", "Claim20: detail"},
        {"Claim", 14, "", "Claim14"},
        {"OrderResponse", 14, "", "\"List directory\" error"},
        {"OrderResponse", 17, "", "Unable to match order response with a po"},
        {"OrderResponse", 18, "", "OrderResponse18"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdifactErrorDescription(c.kind, c.code, c.detail), c.description) << c.kind << c.code;
    // 30 invoice, 24 order, 33 MARC, 14 claim and 18 order response texts make 119. Adding a text
    // means raising this number.
    EXPECT_EQ(EDIStringMessages().GetCount(), 119);
    EXPECT_EQ(EDIStringMessages().GetName(), "EDIStringModule");
}

TEST(EdifactTrackerRecords, TheLanguageTableTextComesFirst)
{
    // The translator answers for one key and returns an empty string for the rest, which stands
    // for no translation.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string& property) {
        return section == "EDIStringModule" && key == "Claim7" && property == "Caption" ? "Lieferant ohne SAN"
                                                                                         : "";
    });
    const auto claim = Entry(28, {E(5, GrsNumber(7)), E(6, GrsText("V235"))});
    // Only the code's text is translated; the detail "V235" follows it unchanged.
    EXPECT_EQ(dynamic_cast<TEdifactClaimRecord&>(*claim).GetErrorDescription(), "Lieferant ohne SAN: V235");
    // The empty answer for "Claim8" falls back to the table's English text.
    EXPECT_EQ(EdifactErrorDescription("Claim", 8, ""), "Claim missing customer account");
    // The translator is shared by the whole program, so it is removed here; left in place, it
    // would change "Claim7" for tests that run later. The checks above are EXPECTs, so a mismatch
    // there still reaches this line.
    SetMessageTranslator(nullptr);
}

}  // namespace
}  // namespace halvex
