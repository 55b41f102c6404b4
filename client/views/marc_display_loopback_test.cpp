// A title and a holdings record of the demo catalogue, fetched from the
// stand-in server on loopback, laid out by the display in both modes.

#include <gtest/gtest.h>

#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/views/marc_display.h"
#include "client/views/marc_display_test_support.h"
#include "platform/ui/forms.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::views_test {
namespace {

// Runs the whole client path once: a session on the loopback server, a term search, a full record
// from the result, then the title and holdings records taken out of it and laid out by the
// display. Both records go through label mode and tag mode, where the rows are checked against the
// fields, painted, and used to open the cataloguing rules. The record text is compared before and
// after, so building, painting and looking up rules must not alter a record. Process-wide hooks
// are set at the start and cleared in the reverse direction of use at the end.
class MarcDisplayLoopbackTest : public DisplayTest {};

TEST_F(MarcDisplayLoopbackTest, TitleAndHoldingsOfTheDemoCatalogue) {
    server::testing::TTestServer server({}, true, false);
    RegisterOPACRecordClass();
    RegisterExtendedServicesClasses();
    // Fetched records are turned into MARC records through this hook, which hands the octets and
    // syntax on unchanged. It is global, so it is cleared at the end.
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    auto ui = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(ui);
    {
        TConnectionHandler handler;
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Address = "127.0.0.1";
        entry.Port = server.Port();
        entry.DefaultDatabase = "Default";
        TConnection* connection = handler.AddConnection(entry, true);
        connection->OpenSession();
        TXarInitializeRequest init(connection);
        init.SetString(4, "alice");
        init.SetString(5, "secret");
        init.SetBit(10, 2, true);
        connection->SendRequest(init);
        ASSERT_TRUE(connection->IsInitialized());

        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 5, 1016, "scintillation");
        search->Execute();
        ASSERT_EQ(search->GetState(), ssReady) << (ui->Errors.empty() ? "" : ui->Errors[0]);
        ASSERT_GE(search->GetResultCount(), 1);
        search->Refresh(1, "F");
        // The cast gives null for a record of another class, so the next assertion also catches a
        // result that came back without holdings support.
        auto* opac = dynamic_cast<TXarOvelOPACRecord*>(search->FindRecord(1));
        ASSERT_NE(opac, nullptr);
        TMARCRec* title = opac->GetMARCRecord();
        ASSERT_NE(title, nullptr);
        ASSERT_GE(opac->GetHoldingsCount(), 1);
        TXarRecord* holdingsRecord = opac->GetHoldingsRecord(1);
        ASSERT_NE(holdingsRecord, nullptr);
        TMARCRec* holdings = holdingsRecord->GetMARCRecord();
        ASSERT_NE(holdings, nullptr);
        ASSERT_EQ(holdings->GetRecordKind(), kRecordKindHoldings);

        std::vector<std::string> opened;
        ui::SetShellOpenHandler([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Without an address the rules lookup opens nothing, and the check on the opened addresses
        // would fail.
        TCatalogingRegistryInterface().SetCatalogingRulesAddress("https://rules.example/lookup");
        for (TMARCRec* record : {title, holdings}) {
            // Taken once before both modes, so the comparison after the inner loop covers the two
            // displays together.
            const std::string before = BuildRecordText(*record, false);
            for (std::uint8_t mode : {TMARCDisplay::dmLabels, TMARCDisplay::dmTags}) {
                TMARCDisplay display(record, nullptr, mode);
                ASSERT_GT(display.GetRowCount(), 0);
                // Every field that shows has rows; the hidden ones keep their place in the record.
                for (int i = 0; i < record->GetTagCount(); ++i) {
                    const TMARCTag* tag = record->GetTag(i);
                    // These five tags must have no rows in either mode, while the loop still finds
                    // them in the record.
                    const bool hidden = tag->GetTagNumber() == 1 || tag->GetTagNumber() == 3 ||
                                        tag->GetTagNumber() == 5 || tag->GetTagNumber() == 39 ||
                                        tag->GetTagNumber() == 999;
                    const bool noSubfields = !IsRawField(tag) && tag->GetSubfieldCount() == 0;
                    // A field lacks rows exactly when it is hidden or is a subfield field with no
                    // subfields. For 001 the right side is true, so its row list must be empty; a
                    // 245 with a title must have rows.
                    EXPECT_EQ(display.GetRowsOfField(tag).empty(), hidden || noSubfields) << tag->GetTagCode();
                }
                display.Paint(Canvas(), TRect{0, 0, 500, 1200}, 0);
                EXPECT_TRUE(display.RowAt(0)->Visible);
                // The lookup is tried from each row, including several rows of one field, so one
                // field may add the same address more than once.
                for (const auto& row : display.GetRows()) display.ShowCataloguingRules(row.get());
            }
            EXPECT_EQ(BuildRecordText(*record, false), before);
        }
        // The title's fields open the reference; the holdings record's none.
        ASSERT_FALSE(opened.empty());
        for (const std::string& url : opened) EXPECT_NE(url.find("rec=Bib"), std::string::npos) << url;
        // The handler captures the local list by reference and must be gone before this block
        // ends.
        ui::SetShellOpenHandler(nullptr);
        // Lets go of the search while the connection it was created on still exists; the handler
        // owning the session is destroyed at the closing brace. The title and holdings pointers
        // are not used after this.
        search.reset();
    }
    SetSearchUI(nullptr);
    SetMARCRecordFactory(nullptr);
}

}  // namespace
}  // namespace halvex::views_test
