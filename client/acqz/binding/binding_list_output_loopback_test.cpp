// A serial binding list printed as "Print List" prints it, over the stand-in
// server as the customer's user: the names of the demo binder and binding
// tables read on the list's connection, through the builder into the serial
// template, and on through a stand-in soffice to the user's PDF printer.

#include "client/acqz/binding/binding_list_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_list_output_test_support.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/date_time.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Row = std::vector<std::string>;

// Gives a test its own server, a session logged on to it and that session as the current
// connection, so names are looked up through real requests.
class BindingListPrintLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterBindingRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The user is entered before the session below logs on under that name.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        // A failed logon ends SetUp here and the test body is skipped; TearDown still runs, and
        // its resets do no harm on what was not created.
        ASSERT_TRUE(session_->IsInitialized());
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    void TearDown() override
    {
        // Taken down in reverse: the provider goes first because it dereferences session_, then
        // the session, while the server it talks to still exists.
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    testing_support::TTemporaryUserFolders folders_{"binding-list-print"};
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// One serial title bound at Riverside Bindery: two copies at the Main
// Library, twelve issues, a note sheet.
TEST_F(BindingListPrintLoopbackTest, ASerialListPrintsWithTheServersNames)
{
    // Must live through the print and the checks, which read the files it leaves in its log
    // folder.
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    const std::string pdf = folders_.Root() + "/list.pdf";
    TRegistryPrinterConfiguration().SetMainPrinter(pdf);

    TQelBindingListRecord list;
    list.SetListId("BL-90");
    list.SetListType(1);
    list.SetBinderId(120);
    list.SetSentDate(EncodeDate(2026, 3, 4));
    list.SetDueDate(EncodeDate(2026, 4, 1));
    auto titles = list.GetTitles();
    titles->Append();
    // The reference stays on the one title of this list, as no further title is appended.
    TQelBindingTitleRecord& title = *titles->Current();
    title.SetTitle("Harbour Quarterly");
    title.SetOrderLines("PO-90/1");
    acq_grs1::WriteText(title.GetElement(), 43, "xxu");
    title.SetQelCopies(2);
    // The codes set here come back as names in the printed row: binding type 1 as "Library
    // Buckram", size 2 as "25 to 35 cm" and, below, attribute 1 as "Note Sheet".
    title.SetQelBindingType(1);
    title.SetParticipantBindingType(2);
    title.SetSize(2);
    auto attributes = title.GetQelAttributes();
    attributes->Append();
    attributes->SetAttribute(1);
    auto copies = title.GetBoundCopies();
    for (int c = 0; c < 2; ++c) {
        copies->Append();
        TQelBoundCopyRecord& copy = *copies->Current();
        copy.SetLocation(10000);
        copy.SetIssues("v.12 no.1-6");
        copy.SetCopyStatus(4);
        auto ids = copy.GetIssueIds();
        for (int i = 0; i < 6; ++i) {
            ids->Append();
            // The first copy gets the ids 500 to 505 and the second 506 to 511, twelve different
            // issues in total.
            ids->SetIssueId(500 + 6 * c + i);
        }
        // Just the first of the two copies has a note sheet, so a count of 1 shows that notes are
        // counted and not copies.
        if (c == 0) {
            auto notes = copy.GetNoteSheets();
            notes->Append();
            notes->SetNote("index bound in");
        }
    }

    PrintQelBindingList(list, &session_->Connection());
    // PrintQelBindingList returns nothing; a failed build, save or print would show up as a
    // message box.
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(wordproc_testing::Slurp(pdf), "PDF of binding-list");
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes.Log() + "/converted.odt")) << printed.Error();
    const std::string xml = printed.ContentXml();
    EXPECT_EQ(binding_test::RangeBookmarkText(xml, "Vendor"), "Riverside Bindery");
    // The two copies of the one title; the participant side was given no copies.
    EXPECT_EQ(binding_test::RangeBookmarkText(xml, "TOTAL_PIECES"), "2");
    const std::vector<binding_test::TDocumentTable> tables = binding_test::DocumentTables(xml);
    // The title table comes first, followed by the type subtotals and totals and the attribute
    // subtotals and totals. Row 0 of a table holds its captions, so the single title stands in row
    // 1.
    ASSERT_EQ(tables.size(), 5u);
    ASSERT_EQ(tables[0].size(), 2u);
    const Row& row = tables[0][1];
    // The 18 cells of a serial title: index 5 is the size, 10 and 11 the binding type and
    // attributes, 16 the note sheet count.
    ASSERT_EQ(row.size(), 18u);
    EXPECT_EQ(row[2], "Harbour Quarterly");
    EXPECT_EQ(row[5], "25 to 35 cm");
    EXPECT_EQ(row[10], "Library Buckram");
    EXPECT_EQ(row[11], "Note Sheet; ");
    EXPECT_EQ(row[16], "1");
    // The attribute totals: the note sheet counted in its row.
    ASSERT_EQ(tables[4].size(), 2u);
    // The last cell is filled only if the name read from the server is exactly "Note Sheet", so
    // these two checks belong together.
    EXPECT_EQ(tables[4][1].front(), "Note Sheet");
    EXPECT_EQ(tables[4][1].back(), "1");
}

}  // namespace
}  // namespace halvex
