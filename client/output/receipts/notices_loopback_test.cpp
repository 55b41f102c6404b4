// Return notices over the real connection to the stand-in: the notices'
// data set fetches the copy's catalogue record, its order with the vendor
// and the order's library, and the location block writes the ship-to
// address in each of the template's formats.

#include <gtest/gtest.h>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/library_bill_ship.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/receipts/receipt_data_sets.h"
#include "client/output/receipts/receipt_generators.h"
#include "client/output/receipts/receipt_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;
using letter_test::Contains;
using letter_test::Count;

// Builds a whole notice template in which only the location format varies. The location block
// comes first and has LinesDown=0, so the address starts on the very first line of the output; the
// blocks after it each move down one line.
std::string NoticeTemplate(const std::string& format)
{
    return "BeginLocation\nLinesDown=0\nLocationFormat=" + format +
           "\nEndLocation\nBeginVendor\nLinesDown=1\nVendorFormat=CityStateZip\nEndVendor\n"
           "BeginDate\nLinesDown=1\nDateFormat=yyyy\nEndDate\nBeginEntityID\nLinesDown=1\nEntityID=Order:\n"
           "EndEntityID\nBeginSalutation\nLinesDown=1\nSalutation=Returned:\nEndSalutation\n"
           "BeginPostTable\nLinesDown=1\nTitle=Title:,0,20\nPublicationStatement=Published:,0,20\nEndPostTable\n";
}

// Runs against the test server through the base class, whose Connection() the notices' data set
// uses to fetch its records.
class NoticesLoopbackTest : public letter_test::TStandInLetterTest {
protected:
    void SetUp() override
    {
        // The record classes are registered ahead of the base SetUp, so they are in place before
        // anything is fetched.
        RegisterPurchaseOrderRecordClass();
        RegisterLibraryBillShipClass();
        RegisterVendorRecordClasses();
        TStandInLetterTest::SetUp();
    }
    // Makes a data set of one slip. The slip moves into the list and the list into the data set,
    // which also gets a pointer to the connection, so it must not be used after TearDown.
    std::unique_ptr<TExportNotices> Notices()
    {
        auto slip = receipt_output_test::Slip("");
        // The catalogue id is text on the slip, while FindBibRecord takes it as the number 1.
        slip->BibId = "1";
        std::vector<std::unique_ptr<TObject>> records;
        records.push_back(std::move(slip));
        return std::make_unique<TExportNotices>(std::move(records), &Connection());
    }

    // Gives the tests a data folder of their own, into which the address test writes its template.
    testing_support::TTemporaryUserFolders folders_{"noticesloopback"};
};

// Checks the fetched records one by one and then the notice made from them, so a failure shows
// whether the fetching or the writing went wrong.
TEST_F(NoticesLoopbackTest, TheOrderItsVendorAndItsLibraryAreFetched)
{
    const auto data = Notices();
    TXarRecAcqzPO* order = data->FindOrder("5001");
    ASSERT_NE(order, nullptr);
    // The order is found by its id and by its order number, and both ways must lead to the same
    // object, not to two copies. An order that is not there gives null.
    EXPECT_EQ(data->FindOrder("AB/100"), order);
    ASSERT_NE(order->GetPrintVendor(), nullptr);
    EXPECT_EQ(order->GetPrintVendor()->GetVendorId(), 101);
    EXPECT_NE(data->FindLibraryRecord(5001), nullptr);
    EXPECT_NE(data->FindBibRecord(1), nullptr);
    EXPECT_EQ(data->FindOrder("5002"), nullptr);

    TAcqzReturnNoticeGenerator generator;
    const Lines lines = letter_test::Generate(generator, *data);
    EXPECT_TRUE(Contains(lines, order->GetPrintVendor()->GetName())) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "AB/100, Monograph"));
    EXPECT_TRUE(Contains(lines, "100 Library Square"));
    EXPECT_FALSE(generator.GetFieldText("PublicationStatement").empty());
}

// Writes the same notice in four formats. The city line shows the order of its parts, and the
// count of "USA" shows whether the country is added: once or not at all.
TEST_F(NoticesLoopbackTest, TheLibraryAddressInEachFormat)
{
    struct TCase {
        const char* Format;
        const char* CityLine;
        bool Country;
    };
    const TCase cases[] = {
        {"CityStateZip", "Springfield IL 62701", false},
        {"CityStateZipCountry", "Springfield IL 62701", true},
        {"ZipCityState", "62701 Springfield IL", false},
        {"WordWrapZipCityStateCountry", "62701 Springfield IL", true},
    };
    // One data set serves all four cases, so generating a notice must leave it fit for the next.
    const auto data = Notices();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format);
        // Each case replaces the same template file. The generator is made afterwards, so it
        // cannot hold the template of the case before.
        receipt_output_test::WriteTemplate(folders_.DataFolder(), "returnnotice.utf", NoticeTemplate(c.Format));
        TAcqzReturnNoticeGenerator generator;
        const Lines lines = letter_test::Generate(generator, *data);
        EXPECT_EQ(lines.at(0), "Receiving Dock") << ::testing::PrintToString(lines);
        EXPECT_TRUE(Contains(lines, c.CityLine)) << ::testing::PrintToString(lines);
        EXPECT_EQ(Count(lines, "USA"), c.Country ? 1 : 0);
    }
}

}  // namespace
}  // namespace halvex
