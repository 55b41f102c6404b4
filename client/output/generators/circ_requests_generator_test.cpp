// The requests list of View Requests through the real connection to the
// stand-in desk and the program's Print and Save commands: the demo title's
// queue printed to a PDF and saved to a file against golden text, an item
// without requests, the template's unknown field names and the refused data
// set.

#include "client/output/generators/circ_requests_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/circ/requests/circ_item_req_test_support.h"
#include "client/circ/requests/requests_export_data_set.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/generators/install_generators.h"
#include "client/output/print_form.h"
#include "client/output/record_commands.h"
#include "client/output/formatters/text_formatter.h"
#include "client/protocol/circ/place_request.h"
#include "platform/ui/menus.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using output_test::FileLines;
using request_testing::RequestLogIn;
using request_testing::TRequestDesk;

// The queue of the demo title: its four item requests in priority order,
// then the title-level one, each block as the shipped template lays it out.
std::vector<std::string> TitleQueue(const std::string& bib, const std::string& item);
std::string Captioned(const std::string& caption, const std::string& value);

class CircRequestsGeneratorTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("requestsprint");
        desk_ = std::make_unique<TRequestDesk>();
        link_ = RequestLogIn(desk_->Port());
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        InstallOutputGenerators();
        InstallRecordCommands();
    }
    void TearDown() override
    {
        request_testing::ReleaseRequestWindows();
        RemoveRecordCommands();
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        link_.reset();
        desk_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &link_->Connection(); }
    std::string File(const std::string& name) const { return folders_->Root() + "/" + name; }

    // The demo title's View Requests.
    TCircItemReqForm* OpenTitle(std::string& bib, std::string& item)
    {
        item = desk_->QueueItem();
        bib = std::to_string(desk_->Number("SELECT record FROM items WHERE barcode = ?", item));
        TCircItemReqForm* form = ShowBibRequests(Connection(), std::stoi(bib));
        ui::testing::ProcessEvents();
        return form;
    }

    // The file the Save command writes through "View Requests".
    std::vector<std::string> Saved(TCircItemReqForm& form, const std::string& name)
    {
        const std::string path = File(name);
        Responder().ExpectSaveFile(path, [](ui::TOpenDialog& dialog) {
            EXPECT_EQ(dialog.Title, "Save Records");
            EXPECT_EQ(dialog.Filter, "View Requests|*.*|");
        });
        form.SaveMenuItem->Click();
        ui::testing::ProcessEvents();
        return FileLines(path);
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    std::unique_ptr<TRequestDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

// Blanks at the end of a line do not show on paper.
std::vector<std::string> Trimmed(std::vector<std::string> lines)
{
    for (std::string& line : lines) line = TFormatter::WithoutTrailingBlanks(line);
    return lines;
}

TEST_F(CircRequestsGeneratorTest, ATitlesQueueSavedToAFileAndPrintedToAPdf)
{
    std::string bib, item;
    TCircItemReqForm* form = OpenTitle(bib, item);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetRequests().size(), 5u);
    const std::vector<std::string> golden = TitleQueue(bib, item);
    EXPECT_EQ(Trimmed(Saved(*form, "requests.txt")), golden);

    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    RecordPrinter()->SetPrintDevice(nullptr);
    const std::string pdf = File("requests.pdf");
    TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    Responder().ExpectForm("TPrintForm", [](ui::TForm& window) {
        auto& print = dynamic_cast<TPrintForm&>(window);
        ASSERT_EQ(print.FormatCombo->GetItems().GetCount(), 1);
        EXPECT_EQ(print.FormatCombo->GetItems().Get(0), "View Requests");
        print.OKBtn->Click();
    });
    form->PrintMenuItem->Click();
    ui::testing::ProcessEvents();
    ui::Printer().SetOutputFile("");
    std::vector<std::string> printed;
    std::string text;
    ASSERT_TRUE(test_support::PdfTextLines(pdftotext, pdf, printed, text));
    // No page head on a templated list: the first line is the template's.
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front().substr(0, 13), "Requests for:") << text;
    // Paper puts caption and value in columns of its own width: compare the words.
    const auto words = [](const std::vector<std::string>& lines) {
        std::vector<std::string> all;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            for (std::string word; in >> word;) all.push_back(word);
        }
        return all;
    };
    std::vector<std::string> expected = golden;
    expected.erase(std::remove(expected.begin(), expected.end(), std::string()), expected.end());
    EXPECT_EQ(words(printed), words(expected)) << text;
}

TEST_F(CircRequestsGeneratorTest, AnItemWithoutRequestsGivesTheThreeHeadSectionsOnly)
{
    std::string barcode;
    desk_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement find(db,
                                "SELECT i.barcode FROM items i WHERE NOT EXISTS (SELECT 1 FROM requests q"
                                " WHERE q.item = i.id OR q.record = i.record) ORDER BY i.id LIMIT 1");
        if (find.Step()) barcode = find.Text(0);
    });
    ASSERT_FALSE(barcode.empty());
    TCircItemReqForm* form = ShowItemRequests(Connection(), barcode);
    ui::testing::ProcessEvents();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->GetRequests().empty());
    const std::vector<std::string> lines = Trimmed(Saved(*form, "none.txt"));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], Captioned("Requests for:", "Item: " + barcode));
    EXPECT_EQ(lines[3].substr(0, 6), "Title:");
    EXPECT_EQ(lines[4].substr(0, 7), "Author:");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], Captioned("Requests:", "0"));
}

TEST_F(CircRequestsGeneratorTest, UnknownNamesAreLeftOutAndOnlyTheRequestsDataSetIsTaken)
{
    // A library's own template with a field name the list does not know.
    std::filesystem::create_directories(folders_->DataFolder());
    std::ofstream(folders_->DataFolder() + "/RequestsPrint.UTF")
        << "BeginView\nViewRequests=For:,0,20\nShelf=Shelf:,0,20\nEndView\nBeginAuthorTitle\nEndAuthorTitle\n"
           "BeginRequestCount\nEndRequestCount\nBeginPostTable\nOrder=#,0,10\nPatron=Patron:,10,30\nEndPostTable\n";
    std::vector<std::unique_ptr<TXarViewReqData>> none;
    TCircRequestsExportDataSet data(127, Connection(), &none, "Title", "Author", "31234000000017");
    TCircRequestsGenerator generator;
    EXPECT_TRUE(generator.SupportsDataSet(data));
    EXPECT_EQ(generator.GetKeywordValue("ViewRequests"), "");  // not while nothing is written
    auto formatter = std::make_shared<TTextLinesFormatter>();
    generator.SetDataSet(&data);
    generator.SetFormatter(formatter);
    generator.Generate();
    // The sections without a known name write nothing, not even their empty line.
    EXPECT_EQ(Trimmed(formatter->GetLines()),
              (std::vector<std::string>{"", Captioned("For:", "Item: 31234000000017")}));

    TExportText text({"a line"}, "Messages");
    EXPECT_FALSE(generator.SupportsDataSet(text));
    EXPECT_THROW(generator.SetDataSet(&text), Exception);
    TCircRequestsGenerator bare;
    try {
        bare.GenerateBody();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TCircRequestsGenerator: Invalid dataset type selected.  Please report this error.");
    }
}

// A captioned line of the shipped template: the caption's column is 0 to
// 20 % (26 characters of the text layout), the value starts after it.
std::string Captioned(const std::string& caption, const std::string& value)
{
    return caption + std::string(26 - caption.size(), ' ') + value;
}

std::vector<std::string> TitleQueue(const std::string& bib, const std::string& item)
{
    std::vector<std::string> lines = {
        "",
        Captioned("Requests for:", "Bib: " + bib),
        "",
        Captioned("Title:", "The use of passwords for controlled access to computer resources"),
        Captioned("Author:", "Wood, Helen M."),
        "",
        Captioned("Requests:", "5"),
    };
    struct TRequest {
        const char *Type, *Level, *Name, *Patron, *Placed, *Expires, *Pickup;
        bool OnTheItem;
    } queue[] = {
        {"Hold", "Item", "Quinn Queue", "P0031", "12/5/2026 10:00:00 AM", "1/14/2027", "Main Library", true},
        {"Recall", "Item", "Rhea Queue", "P0032", "12/6/2026 10:00:00 AM", "1/15/2027", "Branch Library", true},
        {"Hold", "Item", "Sami Queue", "P0033", "12/7/2026 10:00:00 AM", "1/16/2027", "Main Library", true},
        {"Hold", "Item", "Tove Queue", "P0034", "12/8/2026 10:00:00 AM", "1/17/2027", "Branch Library", true},
        // The title-level request names no item: its line is left out.
        {"Hold", "Bib", "Quinn Queue", "P0031", "12/12/2026 10:00:00 AM", "1/24/2027", "Main Library", false},
    };
    int order = 0;
    for (const TRequest& r : queue) {
        lines.insert(lines.end(), {"", Captioned("Request:", std::to_string(++order)), Captioned("Type:", r.Type),
                                   Captioned("Status:", "Pending"), Captioned("Level:", r.Level),
                                   Captioned("Patron Name:", r.Name), Captioned("Patron:", r.Patron)});
        if (r.OnTheItem) lines.push_back(Captioned("Item Barcode:", item));
        lines.insert(lines.end(), {Captioned("Placed:", r.Placed), Captioned("Expires:", r.Expires),
                                   Captioned("Placed At:", "Main Library"), Captioned("Pickup At:", r.Pickup)});
    }
    return lines;
}

}  // namespace
}  // namespace halvex
