// The order and cancellation letters from orders of the acquisitions module
// built in memory, through the shipped templates (and a user's template
// where a case needs one): the table by order type and letter kind, the
// template by language with its English fallback, the totals, the notes,
// and what one letter must not take from the one before.

#include "client/output/letters/order_letters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/acqz/orders/po_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/library_bill_ship.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "server/server_test_support.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/generators/install_generators.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/record_commands.h"
#include "client/output/record_output.h"
#include "client/output/letters/marc_language_date.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using letter_test::Money;
using Lines = std::vector<std::string>;
using letter_test::Contains;
using letter_test::Count;

// Tests fill this by position, as in {"One more", 2, "10.00", 1, {}, {}, {"Gift wrap"}}, so the
// order of the fields is fixed: a new one belongs at the end.
struct TLineSpec {
    std::string Title;
    int32_t Quantity = 1;
    // An empty price and "0.00" differ: the first leaves the line without a unit price, the second
    // sets a price of zero.
    std::string Price = "10.00";
    // The letter kind picks lines by this value. The tests use 1 for a line still on order and 6
    // and 7 for the two sorts of cancelled line.
    int32_t Status = 1;
    std::vector<std::pair<std::string, int32_t>> Parts = {};
    std::vector<int32_t> Locations = {};
    std::vector<std::string> Notes = {};
};

std::unique_ptr<TXarAcqzPODetail> MakeLine(const TLineSpec& spec, int number)
{
    auto line = TXarAcqzPODetail::CreateEmpty();
    line->LineNumber = number;
    line->Title = spec.Title;
    line->Author = "Author " + std::to_string(number);
    line->Quantity = spec.Quantity;
    line->StatusId = spec.Status;
    if (!spec.Price.empty()) line->SetUnitPrice(Money(spec.Price));
    if (!spec.Parts.empty()) {
        auto parts = std::make_unique<TXarAcqzVolumePartList>();
        for (size_t i = 0; i < spec.Parts.size(); ++i) {
            // A new list already holds one part. The first entry fills that one and Add() serves
            // the rest; calling Add() for all of them would leave a blank part in front.
            TXarAcqzVolumeRecord& part = i == 0 ? parts->GetVolumePart(0) : parts->Add();
            part.VolumeDesignation = spec.Parts[i].first;
            part.Quantity = spec.Parts[i].second;
            part.GetUnitPrice().SetCurrencyCode("USD");
            // Every part costs 25.00 whatever the line's own price, so a part's total is 25.00
            // times its quantity: 50.00 for two.
            part.GetUnitPrice().SetValue(TDecimalAmount::Parse("25.00"));
        }
        line->SetVolumeParts(std::move(parts));
    }
    if (!spec.Locations.empty()) {
        auto locations = std::make_unique<TXarAcqzMultipleLocationList>();
        for (size_t i = 0; i < spec.Locations.size(); ++i) {
            // The same rule as for the parts: the first location is already in the new list.
            TXarAcqzMultipleLocationRecord& entry = i == 0 ? locations->GetLocation(0) : locations->Add();
            entry.LocationId = spec.Locations[i];
            // The ship-to id is derived from the location, so location 1 gets 10 and location 2
            // gets 11.
            entry.ShipToId = 9 + spec.Locations[i];
            entry.Copies = 2;
            entry.CancelledCopies = 1;
        }
        line->SetMultipleLocations(std::move(locations));
    }
    // The last argument is the flag that lets a note go to the vendor. MakeOrder() passes it from
    // the spec, while line notes have it set throughout.
    for (const std::string& note : spec.Notes) line->EnsureNotes().GetNotes().AddNote(note, false, true);
    return line;
}

// Also filled by position. The types used here are 0 for a monograph, 2 for a standing and 5 for a
// multi-volume order.
struct TOrderSpec {
    int32_t Type = 0;
    std::string Number = "AB/5280";
    std::vector<TLineSpec> Lines = {};
    std::string Language = "ENG";
    bool Rush = false;
    // With 1 the letter goes out by e-mail, where order notes keep their line breaks; 0 is the
    // printed form.
    int32_t Transmission = 0;
    std::vector<std::pair<std::string, bool>> Notes = {};
    std::string Description = {};
};

std::unique_ptr<TObject> MakeOrder(const TOrderSpec& spec)
{
    // The record is built from an empty value, so it holds only what is set below. The result is
    // handed out as TObject because TExportOrderRecord takes a vector of those.
    auto order = std::make_unique<TXarRecAcqzPO>(kPurchaseOrderSyntax, TBERValue());
    order->OrderId = 5280;
    order->OrderNumber = spec.Number;
    order->OrderType = spec.Type;
    order->LanguageCode = spec.Language;
    order->RushOrder = spec.Rush;
    order->TransmissionMethod = spec.Transmission;
    order->Description = spec.Description;
    // Four notes, of which an order letter may print two: the third is not marked for printing,
    // and the fourth has another kind, 2, the one for claims.
    order->SetVendorRecord(letter_test::Vendor(230, "Acme Books", {{1, true, "Ship by air."}, {1, true, "Quote our account."},
                                                                   {1, false, "Internal only."}, {2, true, "Claims note."}}));
    for (const auto& [text, transmit] : spec.Notes) order->EnsureNotes().GetNotes().AddNote(text, false, transmit);
    for (size_t i = 0; i < spec.Lines.size(); ++i) {
        auto line = MakeLine(spec.Lines[i], static_cast<int>(i) + 1);
        // An order has no line list until the first line creates it; later lines are appended. A
        // spec without lines therefore leaves GetLines() null.
        if (!order->GetLines())
            order->SetLines(TXarAcqzPODetailList::CreateWith(std::move(line)));
        else
            order->GetLines()->Append(std::move(line));
    }
    return order;
}

// Letters() turns specs into orders in memory and runs them through the generator with no
// connection. A test that needs another template calls UserTemplate() before Letters(), and one
// that needs other settings changes installed_.Services first.
class OrderLettersTest : public ui::testing::TUiTest {
protected:
    Lines Letters(std::vector<TOrderSpec> specs, int printKind = TExportOrderRecord::pkOrder,
                  const std::string& languageFolder = "")
    {
        std::vector<std::unique_ptr<TObject>> orders;
        for (const TOrderSpec& spec : specs) orders.push_back(MakeOrder(spec));
        // The data set takes over the orders. Its connection is null, so no catalogue or library
        // record can be fetched for these letters.
        TExportOrderRecord data(std::move(orders), nullptr);
        data.PrintKind = printKind;
        data.LanguageFolder = languageFolder;
        TAcqzOrderGenerator generator;
        return letter_test::Generate(generator, data);
    }
    // A template of the user's, found before the shipped ones.
    void UserTemplate(const std::string& name, const std::string& shippedName,
                      const std::function<std::string(std::string)>& change)
    {
        // The shipped template is read from the source tree, changed and written under the user's
        // folder. Both files are opened as binary so that the "\r\n" some changes search for stays
        // intact on any platform.
        std::ifstream in(std::string(HALVEX_SOURCE_DIR) + "/data/" + shippedName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::create_directories(folders_.Root() + "/data");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the next Letters() call reads it.
        std::ofstream(folders_.Root() + "/data/" + name, std::ios::binary) << change(text.str());
    }
    static std::string Without(std::string text, const std::string& begin, const std::string& end)
    {
        // Both markers go along with what is between them: "aXbYc" without "X" to "Y" has from = 1
        // and to = 3, erases 3 characters and leaves "ac". Both have to occur in the text, begin
        // before end.
        const size_t from = text.find(begin), to = text.find(end);
        return text.erase(from, to + end.size() - from);
    }

    // Declared before the services, so the temporary user folders are in place when those are
    // installed and outlive them.
    testing_support::TTemporaryUserFolders folders_{"orderletters"};
    letter_test::TInstalledServices installed_;
};

TEST_F(OrderLettersTest, AMonographLetterListsItsLinesAndTotals)
{
    const Lines lines =
        Letters({{0, "AB/5280", {{"Three cheap copies", 3, "0.10"}, {"One more", 2, "10.00", 1, {}, {}, {"Gift wrap"}}}}});
    EXPECT_TRUE(Contains(lines, "Purchase Order")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "Acme Books"));
    EXPECT_TRUE(Contains(lines, "1 Order Street"));
    EXPECT_TRUE(Contains(lines, "AB/5280"));
    EXPECT_TRUE(Contains(lines, "Order Type Monograph"));
    EXPECT_TRUE(Contains(lines, "Three cheap copies"));
    // 3 x 0.10 exactly, then the order's total.
    EXPECT_TRUE(Contains(lines, "0.30"));
    // The second line adds 2 x 10.00 = 20.00 to the 0.30 above.
    EXPECT_TRUE(Contains(lines, "20.30"));
    EXPECT_TRUE(Contains(lines, "Line Note:"));
    EXPECT_TRUE(Contains(lines, "Gift wrap"));
    // The vendor's printed order notes, after the caption.
    EXPECT_TRUE(Contains(lines, "Orders Note:  Ship by air.  Quote our account."));
    EXPECT_FALSE(Contains(lines, "Internal only."));
    EXPECT_FALSE(Contains(lines, "Claims note."));
    EXPECT_TRUE(Contains(lines, "Sincerely,"));
    // Page breaks stand between letters, so a single order has none.
    EXPECT_EQ(Count(lines, letter_test::kPageBreak), 0);
}

TEST_F(OrderLettersTest, AStandingOrderPrintsNoTable)
{
    const Lines lines = Letters({{2, "AB/5281", {{"Annual report", 1, "40.00"}}, "ENG", false, 0, {}, "Every volume\r\nas issued"}});
    EXPECT_TRUE(Contains(lines, "Order Type Standing"));
    // The carriage return and the line feed each become a blank, hence two blanks between the
    // words.
    EXPECT_TRUE(Contains(lines, "Every volume  as issued")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(Contains(lines, "Annual report"));
    // The order does have a priced line, so the missing title and total show that the type
    // decides, not the lack of lines.
    EXPECT_FALSE(Contains(lines, "Order Total:"));
}

TEST_F(OrderLettersTest, LocationsAreReadAndWrittenOnlyWithTheMultipleLocationsFlag)
{
    const TOrderSpec order{0, "AB/5282", {{"Shared title", 4, "12.00", 1, {}, {1, 2}}}};
    Lines lines = Letters({order});
    EXPECT_TRUE(Contains(lines, "Main Library"));
    EXPECT_TRUE(Contains(lines, "Science Mail Room"));

    // The flag and the template are changed together: the setting is off, and the user's copy,
    // under the shipped name, has lost its location columns. The same order, still holding its two
    // locations, must then print without them.
    installed_.Services->MultipleLocations = false;
    UserTemplate("ENGMONPrintPO.utf", "ENGMONPrintPO.utf", [](std::string text) {
        return Without(text, "BeginLocationsTableColumns", "EndLocationsTableColumns");
    });
    lines = Letters({order});
    EXPECT_TRUE(Contains(lines, "Shared title"));
    EXPECT_FALSE(Contains(lines, "Main Library"));
}

TEST_F(OrderLettersTest, AnOrderPricedZeroStillPrintsItsTotal)
{
    const Lines lines = Letters({{0, "AB/5291", {{"Free copy", 2, "0.00"}}}});
    ASSERT_TRUE(Contains(lines, "Free copy"));
    // Starts false, so a letter with no total line at all fails just like one whose total is left
    // blank.
    bool total = false;
    for (const std::string& line : lines)
        if (line.find("Order Total:") != std::string::npos) total = line.find("0.00") != std::string::npos;
    EXPECT_TRUE(total) << ::testing::PrintToString(lines);
}

TEST_F(OrderLettersTest, TheLinesAddedAuthorAndBindingAndTheApprovalCopyArePrinted)
{
    struct TCase {
        bool Customer;
        bool ApprovalCopy;
        std::string Quantity;
        bool Received;
    };
    // Only the third case has both the customer setting and the approval copy, and only there is
    // the received copy taken off: 3 - 1 = 2. Either condition alone keeps the quantity at 3.
    for (const TCase& c : std::vector<TCase>{{false, true, "3", false}, {true, false, "3", false}, {true, true, "2", true}}) {
        SCOPED_TRACE(::testing::Message() << c.Customer << c.ApprovalCopy);
        installed_.Services->CustomerDatabase = c.Customer;
        std::unique_ptr<TObject> made = MakeOrder({0, "AB/5292", {{"Bound title", 3, "1.00"}}});
        // The spec has no fields for these values, so they are set on the finished order. The
        // pointer is borrowed from made, which is moved away once the changes are done.
        auto* order = dynamic_cast<TXarRecAcqzPO*>(made.get());
        ASSERT_NE(order, nullptr);
        order->ExchangeOrder = c.ApprovalCopy;
        order->GetLines()->GetDetail(0).AddedAuthor = "Second, Author";
        order->GetLines()->GetDetail(0).Binding = "Library buckram";
        std::vector<std::unique_ptr<TObject>> orders;
        orders.push_back(std::move(made));
        TExportOrderRecord data(std::move(orders), nullptr);
        TAcqzOrderGenerator generator;
        const Lines lines = letter_test::Generate(generator, data);
        EXPECT_TRUE(Contains(lines, "Added Author:")) << ::testing::PrintToString(lines);
        EXPECT_TRUE(Contains(lines, "Second, Author"));
        EXPECT_TRUE(Contains(lines, "Library buckram"));
        EXPECT_EQ(Contains(lines, "Approval Copy Received"), c.Received);
        bool quantity = false;
        // The quantity is looked for in the title's own row and with a blank on both sides, so a
        // digit inside a price or a line number does not match.
        for (const std::string& line : lines)
            if (line.find("Bound title") != std::string::npos)
                quantity = line.find(" " + c.Quantity + " ") != std::string::npos;
        EXPECT_TRUE(quantity) << c.Quantity;
    }
}

TEST_F(OrderLettersTest, AMultiVolumeOrderListsItsPartsAndTotalsTheLine)
{
    // The line has no price of its own, so its total can only come from the parts: 1 x 25.00 for
    // "v. 1" and 2 x 25.00 = 50.00 for "v. 2".
    const Lines lines = Letters({{5, "AB/5283", {{"Collected works", 3, "", 1, {{"v. 1", 1}, {"v. 2", 2}}}}}});
    EXPECT_TRUE(Contains(lines, "v. 1"));
    EXPECT_TRUE(Contains(lines, "v. 2"));
    EXPECT_TRUE(Contains(lines, "50.00"));
    // 25.00 + 2 x 25.00 for the line and the order alike.
    EXPECT_EQ(Count(lines, "75.00"), 2) << ::testing::PrintToString(lines);
}

TEST_F(OrderLettersTest, EachLetterKindListsItsOwnLines)
{
    const TOrderSpec order{0, "AB/5284",
                           {{"Still ordered", 1, "5.00", 1}, {"Cancelled here", 1, "5.00", 6},
                            {"Cancelled at vendor", 1, "5.00", 7}}};
    struct TCase {
        int Kind;
        std::vector<std::string> Listed, Left;
        std::string Heading;
    };
    // The order letter leaves out only the line of status 7 and still lists the one of status 6.
    // Each cancellation letter lists just the line of its own status.
    for (const TCase& c : std::vector<TCase>{
             {TExportOrderRecord::pkOrder, {"Still ordered", "Cancelled here"}, {"Cancelled at vendor"}, "Purchase Order"},
             {TExportOrderRecord::pkCancelType6, {"Cancelled here"}, {"Still ordered", "Cancelled at vendor"},
              "Order Cancellation"},
             {TExportOrderRecord::pkCancelType7, {"Cancelled at vendor"}, {"Still ordered", "Cancelled here"},
              "Order Cancellation"}}) {
        const Lines lines = Letters({order}, c.Kind);
        EXPECT_TRUE(Contains(lines, c.Heading)) << c.Kind;
        for (const std::string& title : c.Listed) EXPECT_TRUE(Contains(lines, title)) << c.Kind << " " << title;
        for (const std::string& title : c.Left) EXPECT_FALSE(Contains(lines, title)) << c.Kind << " " << title;
    }
}

TEST_F(OrderLettersTest, TheTemplateFollowsRushAndLanguageWithTheEnglishOneForAMissingFile)
{
    EXPECT_TRUE(Contains(Letters({{0, "AB/5285", {{"Fast", 1, "1.00"}}, "ENG", true}}), "RUSH Purchase Order"));

    // No French monograph template ships: the English one, and an English date.
    const Lines french = Letters({{0, "AB/5286", {{"Livre", 1, "1.00"}}, "FRE"}});
    EXPECT_TRUE(Contains(french, "Purchase Order"));
    // The date follows the language of the template that was found, not the order's own: a French
    // order on the English template gets an English date.
    const std::string today = TMARCLanguageDateInterpreter("eng", 0, "MMMM d, yyyy").DateText;
    EXPECT_TRUE(Contains(french, today)) << today;

    // A French one of the user's, found whatever the case of its name.
    UserTemplate("freMONprintpo.utf", "ENGMONPrintPO.utf", [](std::string text) {
        const std::string from = "HeaderStrings1=Purchase Order";
        // If the shipped template no longer had this heading, find() would give npos and replace()
        // would throw, so the test cannot pass on an unchanged copy.
        return text.replace(text.find(from), from.size(), "HeaderStrings1=Bon de commande");
    });
    const Lines own = Letters({{0, "AB/5286", {{"Livre", 1, "1.00"}}, "FRE"}});
    EXPECT_TRUE(Contains(own, "Bon de commande"));
    EXPECT_TRUE(Contains(own, TMARCLanguageDateInterpreter("fre", 0, "MMMM d, yyyy").DateText));
}

TEST_F(OrderLettersTest, TwoLettersInOneOutputShareNothing)
{
    // The user's template names the line's title before the table.
    UserTemplate("ENGMONPrintPO.utf", "ENGMONPrintPO.utf", [](std::string text) {
        // The title is asked for ahead of the table, where no line of the current letter has been
        // read yet. A value kept from the first letter would show up there in the second.
        const std::string from = "BeginPreTable\r\n";
        return text.replace(text.find(from), from.size(), from + "Title=Before table:,0,20\r\n");
    });
    const Lines lines = Letters({{0, "AB/5287", {{"First letter's title", 1, "2.00"}}},
                                 {0, "AB/5288", {{"Second letter's title", 1, "3.00"}}}});
    EXPECT_EQ(Count(lines, letter_test::kPageBreak), 1);
    EXPECT_EQ(Count(lines, "Sincerely,"), 2);
    // A leftover value would make this 2: once in the first letter's table and once before the
    // second's.
    EXPECT_EQ(Count(lines, "First letter's title"), 1) << ::testing::PrintToString(lines);
    // With no value to print, the caption is left out as well, in both letters.
    EXPECT_FALSE(Contains(lines, "Before table:"));
}

TEST_F(OrderLettersTest, OrderNotesKeepTheirLineBreaksOnlyForEmail)
{
    const std::vector<std::pair<std::string, bool>> notes = {{"Deliver to\nthe back door", true}, {"Not for the vendor", false}};
    const Lines printed = Letters({{0, "AB/5289", {{"Noted", 1, "1.00"}}, "ENG", false, 0, notes}});
    EXPECT_TRUE(Contains(printed, "Deliver to the back door"));
    EXPECT_FALSE(Contains(printed, "Not for the vendor"));

    const Lines mailed = Letters({{0, "AB/5289", {{"Noted", 1, "1.00"}}, "ENG", false, 1, notes}});
    // The same notes with transmission 1: the text is now split over two lines, so the joined
    // sentence is gone while its second half is still found.
    EXPECT_FALSE(Contains(mailed, "Deliver to the back door"));
    EXPECT_TRUE(Contains(mailed, "the back door"));
}

TEST_F(OrderLettersTest, TheProgramsSaveCommandWritesTheLetterIntoAFile)
{
    // The factory's registrations are shared by the whole test program. They are cleared before
    // this test installs its own and again at the end, so no other test sees them.
    TPSEGeneratorFactory::ClearRegisteredGenerators();
    InstallOutputGenerators();
    InstallRecordCommands();
    std::vector<std::unique_ptr<TObject>> orders;
    orders.push_back(MakeOrder({0, "AB/5290", {{"Saved title", 2, "4.00"}}}));
    const std::string path = folders_.Root() + "/letter.txt";
    // The dialog's answer has to be waiting before Save() opens it. The filter checked here is the
    // order generator's.
    Responder().ExpectSaveFile(path, [](ui::TOpenDialog& dialog) { EXPECT_EQ(dialog.Filter, "Order|*.*|"); });
    GetRecordOutput()->Save(std::make_shared<TExportOrderRecord>(std::move(orders), nullptr), false);
    // Events still pending from the command are run before the commands and generators are taken
    // away.
    ui::testing::ProcessEvents();
    RemoveRecordCommands();
    TPSEGeneratorFactory::ClearRegisteredGenerators();
    Responder().VerifyAndClear();
    // Through the file formatter, line for line; blanks at the ends do not count.
    Lines saved = output_test::FileLines(path);
    // Only trailing blanks are removed. Leading ones and those between columns stay, so the
    // comparison still covers the layout.
    for (std::string& line : saved)
        while (!line.empty() && line.back() == ' ') line.pop_back();
    const std::string today = TMARCLanguageDateInterpreter("eng", 0, "MMMM d, yyyy").DateText;
    // The full width is 131 characters, and the shorter rules are indented to end at the same
    // edge: 9 + 122 and 79 + 52. The amounts are 2 x 4.00 = 8.00.
    const Lines golden = {
        "",
        "Purchase Order",
        "Acquisitions Department",
        "",
        "",
        "Acme Books",
        "1 Order Street",
        "Springfield IL 62701",
        "",
        "",
        "",
        today,
        "",
        "Order:   AB/5290, Order Type Monograph",
        "",
        "Dear Sir or Madam:",
        "",
        std::string(131, '-'),
        "Line     Title                                              Author                      Qty      Price            Total",
        std::string(131, '-'),
        "1        Saved title                                        Author 1                    2        4.00             8.00",
        "",
        std::string(9, ' ') + std::string(122, '-'),
        "",
        "                                                                               Order Total:              8.00",
        std::string(79, ' ') + std::string(52, '-'),
        "",
        "Notes:                    Orders Note:  Ship by air.  Quote our account.",
        std::string(131, '-'),
        "",
        "",
        "Sincerely,",
        "Acquisitions Department",
    };
    EXPECT_EQ(saved, golden);
}

// The order's catalogue records and library addresses fetched over the
// real connection to the stand-in's order desk.
class OrderLettersLoopbackTest : public letter_test::TStandInLetterTest {
protected:
    void SetUp() override
    {
        // The record classes are registered before the base class sets up its session, so they are
        // known by the time a search brings such records.
        RegisterPurchaseOrderRecordClass();
        RegisterLibraryBillShipClass();
        TStandInLetterTest::SetUp();
    }
    // A copy of the desk's order of that number, as a sending window keeps it.
    std::unique_ptr<TXarRecAcqzPO> DeskOrder(const std::string& number)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()),
                                                            "DEFAULT-ORDERS", 1, 5001, number);
        // The syntax is named in the search request and in the present request alike, and both are
        // set before Execute().
        search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
        search->Execute();
        auto* order = dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1));
        if (!order) return nullptr;
        // The found record belongs to the search, which ends with this function, so the order is
        // written out and read into a copy the caller owns. The vendor is added from memory.
        auto copy = std::make_unique<TXarRecAcqzPO>(kPurchaseOrderSyntax, order->WriteRecord());
        copy->SetVendorRecord(letter_test::Vendor(101, "Demo Books Ltd"));
        return copy;
    }

};

TEST_F(OrderLettersLoopbackTest, TheLettersFetchTheLinesRecordsAndTheOrdersLibraries)
{
    std::unique_ptr<TXarRecAcqzPO> desk = DeskOrder("AB/100");
    ASSERT_NE(desk, nullptr);
    ASSERT_GT(desk->LineCount(), 0);
    // Bib numbers and the order id are noted now, because the order is moved into the data set
    // below and desk is null from then on.
    std::vector<int32_t> bibs;
    for (int i = 0; i < desk->LineCount(); ++i) bibs.push_back(desk->GetLines()->GetDetail(i).BibId);
    const int32_t orderId = desk->OrderId;
    // An order the desk does not keep has no library record.
    auto unknown = std::make_unique<TXarRecAcqzPO>(kPurchaseOrderSyntax, TBERValue());
    unknown->OrderId = 5299;
    std::vector<std::unique_ptr<TObject>> orders;
    orders.push_back(std::move(desk));
    orders.push_back(std::move(unknown));
    TExportOrderRecord data(std::move(orders), &session_->Connection());
    // The order unknown to the desk does not keep the data set from being complete; it merely has
    // no library record to find.
    ASSERT_TRUE(data.IsComplete());

    for (int32_t bib : bibs) {
        SCOPED_TRACE(bib);
        // These records were fetched over the connection; the test itself only had their numbers.
        EXPECT_NE(data.FindBibRecord(bib), nullptr);
    }
    const IXarRecLibraryBillShip* library = data.FindLibraryRecord(orderId);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetShipToElement(3), "Main Library");
    EXPECT_EQ(data.FindLibraryRecord(5299), nullptr);

    TAcqzOrderGenerator generator;
    const Lines lines = letter_test::Generate(generator, data);
    EXPECT_TRUE(Contains(lines, "Main Library, Acquisitions, 100 Library Square, Springfield, IL 62701, USA"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "Dune"));
}

// A line made from a catalogue search result finds its record again for the
// letter: "Loch" keeps the control number it was loaded with ("95008884 /AC"),
// which is no number of the catalogue's own.
TEST_F(OrderLettersLoopbackTest, ALineFromASearchResultPrintsItsRecordsStandardNumberAndEdition)
{
    TConnection& connection = session_->Connection();
    TAPISearchPtr found = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), connection.GetDefaultDatabase(),
                                                       1, 7, "0786810998");
    found->Execute();
    ASSERT_GE(found->GetResultCount(), 1);
    // The record is borrowed from the search, so found has to live until the order line has been
    // made from it.
    TXarRecord* first = found->FindRecord(1);
    ASSERT_NE(first, nullptr);
    const TMARCRec* loch = first->GetMARCRecord();
    ASSERT_NE(loch, nullptr);
    ASSERT_EQ(TMARCGeneralAdapter::GetControlNumber(loch), "   95008884 /AC");

    auto order = std::make_unique<TXarRecAcqzPO>(kPurchaseOrderSyntax, TBERValue());
    order->OrderId = 5299;
    order->OrderNumber = "AB/5299";
    order->OrderType = 0;
    order->LanguageCode = "ENG";
    order->SetVendorRecord(letter_test::Vendor(101, "Demo Books Ltd"));
    order->SetLines(TXarAcqzPODetailList::CreateFromMARC(loch, 1, 10000, nullptr));
    // Read before the order is moved away. It is the number under which the data set must find the
    // record again.
    const int32_t bib = order->GetLines()->GetDetail(0).BibId;
    std::vector<std::unique_ptr<TObject>> orders;
    orders.push_back(std::move(order));
    TExportOrderRecord data(std::move(orders), &connection);
    ASSERT_TRUE(data.IsComplete());
    ASSERT_NE(data.FindBibRecord(bib), nullptr) << bib;
    TAcqzOrderGenerator generator;
    const Lines lines = letter_test::Generate(generator, data);
    // The test sets neither this number nor the edition on the order, so both come from the
    // catalogue record.
    EXPECT_TRUE(Contains(lines, "0786810998")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "1st Hyperion Paperback ed."));
}

TEST_F(OrderLettersLoopbackTest, TheDesksOrdersBringTheirLineTextsTheApprovalCopyAndAZeroTotal)
{
    std::unique_ptr<TXarRecAcqzPO> paper = DeskOrder("AB/SO-5403");
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->LineCount(), 1);
    EXPECT_EQ(paper->GetLines()->GetDetail(0).AddedAuthor, "Quill, Ben");
    EXPECT_EQ(paper->GetLines()->GetDetail(0).Binding, "Library buckram");
    std::vector<std::unique_ptr<TObject>> orders;
    orders.push_back(std::move(paper));
    TExportOrderRecord data(std::move(orders), &session_->Connection());
    ASSERT_TRUE(data.IsComplete());
    TAcqzOrderGenerator generator;
    Lines lines = letter_test::Generate(generator, data);
    // The texts came through the desk's record and the copy made by DeskOrder(), so this also
    // covers reading and writing them.
    EXPECT_TRUE(Contains(lines, "Quill, Ben")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "Library buckram"));
    // Priced 0: the total is printed all the same.
    bool total = false;
    for (const std::string& line : lines)
        if (line.find("Order Total:") != std::string::npos) total = line.find("0.00") != std::string::npos;
    EXPECT_TRUE(total) << ::testing::PrintToString(lines);
    EXPECT_FALSE(Contains(lines, "Approval Copy Received"));

    // The customer's order of four with its approval copy received asks for three.
    installed_.Services->CustomerDatabase = true;
    std::unique_ptr<TXarRecAcqzPO> approval = DeskOrder("AB/QL-5680");
    ASSERT_NE(approval, nullptr);
    EXPECT_TRUE(approval->IsApprovalCopy());
    // The vector was moved from above; clear() puts it into a known empty state before it is used
    // again.
    orders.clear();
    orders.push_back(std::move(approval));
    TExportOrderRecord customer(std::move(orders), &session_->Connection());
    ASSERT_TRUE(customer.IsComplete());
    TAcqzOrderGenerator customerGenerator;
    lines = letter_test::Generate(customerGenerator, customer);
    EXPECT_TRUE(Contains(lines, "Approval Copy Received")) << ::testing::PrintToString(lines);
    // Four ordered less the one received leaves " 3 " in the title's row.
    bool three = false;
    for (const std::string& line : lines)
        if (line.find("Participants' Atlas") != std::string::npos) three = line.find(" 3 ") != std::string::npos;
    EXPECT_TRUE(three);
}

}  // namespace
}  // namespace halvex
