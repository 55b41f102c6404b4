// The binder's list from the shipped templates: the header, the title table
// and the four summary tables of a monograph and a serial list built from
// one model, an empty list, values that look like separators or markup, the
// template faults, and the road to the printer through a stand-in soffice.

#include "client/acqz/binding/binding_list_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/acqz/binding/binding_list_output_test_support.h"
#include "client/acqz/binding/binding_summary.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/date_time.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using binding_test::DocumentTables;
using binding_test::RangeBookmarkText;
using binding_test::TDocumentTable;
using Row = std::vector<std::string>;

// The first two repeat the built-in texts of the output code, which apply while AcqModule is null.
// A change of wording there has to be made here as well.
constexpr const char* kNoTemplate = "Sorry, the binding list cannot be printed because the template file is missing.";
constexpr const char* kProblem = "Sorry, there was a problem printing the binding list.";
constexpr const char* kNoSoftware =
    "Your workstation does not have software required to support this functionality. Please contact your system "
    "administrator.";

// Runs the lists against a fake connection with known binding names and a temporary user folder,
// so neither a server nor the user's own files are involved.
class BindingListOutputTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &connection_; });
        // The names are put on the connection before the object that supplies them to the lists is
        // made.
        binding_test::ArriveBindingNames(connection_);
        names_ = std::make_shared<TBindingListNames>();
    }
    void TearDown() override
    {
        // The provider captures this fixture, so it is cleared before the fixture and its
        // connection_ go away.
        SetCurrentConnectionProvider(nullptr);
        TUiTest::TearDown();
    }

    // A new object on each call, which matters because a monograph build sorts its fields in
    // place.
    std::shared_ptr<TBindingListFields> EmptyList() const
    {
        return std::make_shared<TBindingListFields>("BL-7", 120, EncodeDate(2026, 3, 4), EncodeDate(2026, 4, 1),
                                                    names_);
    }
    // Sweden's titles come first, Canada sorts first.
    std::shared_ptr<TBindingListFields> TwoCountries() const
    {
        auto fields = EmptyList();
        // Sweden has 2 + 1 copies and Canada 1 + 0, which makes the 4 pieces expected in the
        // header. The bar, the angle brackets and the ampersand check that cell text is neither
        // split into columns nor taken for markup.
        const auto nordic =
            fields->AddTitle("Sweden", "PO-1/1", "Nordic Maps | <Atlas>", "v.1", "lc1", 2, 5, 2, 1, 1, 2, "fragile & old");
        nordic->AddQelAttribute(7);
        // The issue text, 12 and 6 issues for the two sides, and 2 note sheets. Canada gets no
        // such call, so its serial row is expected with an empty issue cell and zeros.
        nordic->SetSerialTotals("1-12, 13-24", 12, 6, 2);
        fields->AddTitle("Canada", "PO-2/1", "Prairie Birds", "v.2", "lc2", 1, 5, 1, 1, 0, 2, "");
        // The summaries are entered by hand and not derived from the titles above, so a change to
        // a title's copies has to be repeated here.
        const auto sweden = fields->FindOrAddCountry("Sweden");
        sweden->AddTypeSize(1, 2, 2, 0, 12, 0);
        sweden->AddTypeSize(2, 2, 0, 1, 0, 6);
        sweden->AddAttribute(7, 2, 0, 12, 0, 2);
        // Attribute 8 occurs in both countries, once on either side, so that its grand total has
        // something to add up: 1 and 1 copies make 2.
        sweden->AddAttribute(8, 0, 1, 0, 6, 0);
        const auto canada = fields->FindOrAddCountry("Canada");
        canada->AddTypeSize(1, 1, 1, 0, 0, 0);
        canada->AddAttribute(8, 1, 0, 0, 0, 0);
        return fields;
    }
    std::unique_ptr<TOdfTextDocument> Build(int32_t listType, const IBindingListFieldsPtr& fields,
                                            const std::string& folder = {})
    {
        // Only builds, without saving or printing. An empty folder leaves the manager on its usual
        // data path.
        TQelBindingListOutputManager manager;
        manager.TemplateFolder = folder;
        manager.SetFields(fields);
        return listType == 0 ? manager.BuildMonographDocument() : manager.BuildSerialDocument();
    }
    // The caption rows of the shipped template, one per table.
    static std::vector<Row> Captions(int32_t listType)
    {
        // The expected captions are read from the shipped template itself, so rewording a caption
        // does not break the tests, while a changed number of captions does. The template is a
        // folder of parts, hence OpenParts.
        const std::string name = listType == 0 ? "Qel_Binding_List_Monograph.odt" : "Qel_Binding_List_Serials.odt";
        TOdfTextDocument shipped;
        EXPECT_TRUE(shipped.OpenParts(std::string(HALVEX_SOURCE_DIR) + "/data/" + name));
        std::vector<Row> captions;
        // The order is that of the tables in the finished document, because callers pair
        // captions[t] with tables[t].
        for (const char* bookmark : {listType == 0 ? "TITLE_TABLE_START_MONO_ONE" : "TITLE_TABLE_START",
                                     "TYPE_SUBTOTAL_TABLE", "TYPE_GRANDTOTAL_TABLE", "ATTRIBUTE_SUBTOTAL_TABLE",
                                     "ATTRIBUTE_GRANDTOTAL_TABLE"}) {
            Row row;
            // A bookmark that is not found yields one row with a single empty cell, and the
            // comparison then fails instead of the helper crashing.
            const std::string text = shipped.GetBookmarkParagraphText(bookmark).value_or("");
            // Cuts the line at its bars. For "Country|Binding" the bar is at 7, giving "Country";
            // the search goes on from 8, finds none and takes the rest, "Binding". The last piece
            // is stored before the break, so a trailing bar yields an empty cell.
            for (size_t from = 0;;) {
                const size_t bar = text.find('|', from);
                row.push_back(text.substr(from, bar == std::string::npos ? bar : bar - from));
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            captions.push_back(row);
        }
        return captions;
    }
    // A copy of the shipped template with one text of its content replaced.
    std::string BrokenTemplate(const std::string& name, const std::string& from, const std::string& to)
    {
        // The name gives a broken copy its own folder, so the cases of one test do not overwrite
        // one another.
        const std::string folder = File(name);
        // The copy below creates the template's folder but not the folder above it.
        std::filesystem::create_directories(folder);
        const std::string copy = folder + "/Qel_Binding_List_Monograph.odt";
        std::filesystem::copy(std::string(HALVEX_SOURCE_DIR) + "/data/Qel_Binding_List_Monograph.odt", copy,
                              std::filesystem::copy_options::recursive);
        std::string content = wordproc_testing::Slurp(copy + "/content.xml");
        const size_t at = content.find(from);
        // Reports a search text that the shipped template no longer contains; otherwise the copy
        // would be intact and the case would test nothing. It is an EXPECT because the fatal form
        // cannot be used in a function that returns a value.
        EXPECT_NE(at, std::string::npos) << from;
        // Replaces the first occurrence and leaves later ones alone.
        if (at != std::string::npos) content.replace(at, from.size(), to);
        // The temporary stream is closed at the end of this statement, so the new content is on
        // disk before a manager opens it.
        std::ofstream(copy + "/content.xml", std::ios::trunc) << content;
        return folder;
    }
    // Only forms a path; nothing is created.
    std::string File(const std::string& name) const { return folders_.Root() + "/" + name; }

    testing_support::TTemporaryUserFolders folders_{"binding-list-output"};
    testing_parameters::TFakeConnection connection_;
    TBindingListNamesPtr names_;
};

// One model, both lists: the header at its bookmarks; every table headed by
// the template's captions, then the model's rows. The monograph list reads
// by country name with each country's pairs and attributes sorted; the
// serial list keeps the order the titles came in, with issues, and a
// note-sheet count only in the "Note Sheet" rows.
TEST_F(BindingListOutputTest, BothListsFromOneModel)
{
    // Rows lists the five tables in the order of Captions: titles, type subtotals, type totals,
    // attribute subtotals, attribute totals. The totals follow the order of the countries:
    // Canada's "Small" leads the monograph's type totals, Sweden's "Large" the serial's. The
    // monograph's titles still start with Sweden, so the sorting shows in the summaries and not in
    // the title table.
    const struct {
        const char* Name;
        int32_t ListType;
        std::vector<std::vector<Row>> Rows;
    } cases[] = {
        {"monograph",
         0,
         {{{"Sweden", "PO-1/1", "Nordic Maps | <Atlas>", "v.1", "lc1", "Large", "Red", "3", "2", "Buckram",
            "Note Sheet; ", "1", "Leather", "", "fragile & old"},
           {"Canada", "PO-2/1", "Prairie Birds", "v.2", "lc2", "Small", "Red", "1", "1", "Buckram", "", "0", "Leather",
            "", ""}},
          {{"Canada", "Buckram", "Small", "1", "1", "0"},
           {"Sweden", "Buckram", "Large", "2", "2", "0"},
           {"Sweden", "Leather", "Large", "1", "0", "1"}},
          {{"Buckram", "Small", "1", "1", "0"}, {"Buckram", "Large", "2", "2", "0"}, {"Leather", "Large", "1", "0", "1"}},
          {{"Canada", "Map Pocket", "1", "1", "0"},
           {"Sweden", "Map Pocket", "1", "0", "1"},
           {"Sweden", "Note Sheet", "2", "2", "0"}},
          {{"Map Pocket", "2", "1", "1"}, {"Note Sheet", "2", "2", "0"}}}},
        {"serial",
         1,
         {{{"Sweden", "PO-1/1", "Nordic Maps | <Atlas>", "1-12, 13-24", "lc1", "Large", "Red", "3", "2", "12", "Buckram",
            "Note Sheet; ", "1", "6", "Leather", "", "2", "fragile & old"},
           {"Canada", "PO-2/1", "Prairie Birds", "", "lc2", "Small", "Red", "1", "1", "0", "Buckram", "", "0", "0",
            "Leather", "", "0", ""}},
          {{"Sweden", "Buckram", "Large", "2", "2", "12", "0", "0"},
           {"Sweden", "Leather", "Large", "1", "0", "0", "1", "6"},
           {"Canada", "Buckram", "Small", "1", "1", "0", "0", "0"}},
          {{"Buckram", "Large", "2", "2", "12", "0", "0"},
           {"Leather", "Large", "1", "0", "0", "1", "6"},
           {"Buckram", "Small", "1", "1", "0", "0", "0"}},
          {{"Sweden", "Note Sheet", "2", "2", "12", "0", "0", "2"},
           {"Sweden", "Map Pocket", "1", "0", "0", "1", "6", ""},
           {"Canada", "Map Pocket", "1", "1", "0", "0", "0", ""}},
          {{"Note Sheet", "2", "2", "12", "0", "0", "2"}, {"Map Pocket", "2", "1", "0", "1", "6", ""}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh model for each case; with a shared one, the monograph case would hand the serial
        // case sorted countries.
        const std::unique_ptr<TOdfTextDocument> document = Build(c.ListType, TwoCountries());
        ASSERT_TRUE(document);
        const std::string xml = document->ContentXml();
        // The dates are taken from the model's own getters, so the test does not depend on how a
        // date is written out.
        for (const auto& [bookmark, value] :
             std::vector<std::pair<const char*, std::string>>{{"List_Number", "BL-7"},
                                                              {"Vendor", "Riverside Bindery"},
                                                              {"DATE_SENT", EmptyList()->GetSentDate()},
                                                              {"DATE_DUE", EmptyList()->GetDueDate()},
                                                              {"TOTAL_TITLES", "2"},
                                                              {"TOTAL_PIECES", "4"}})
            EXPECT_EQ(RangeBookmarkText(xml, bookmark), value) << bookmark;
        const std::vector<TDocumentTable> tables = DocumentTables(xml);
        const std::vector<Row> captions = Captions(c.ListType);
        // Fatal, because the loop below indexes captions and Rows by the same t.
        ASSERT_EQ(tables.size(), 5u);
        for (size_t t = 0; t < tables.size(); ++t) {
            SCOPED_TRACE(t);
            // Comparing whole tables also catches surplus rows and cells, not just wrong values.
            TDocumentTable want = {captions[t]};
            want.insert(want.end(), c.Rows[t].begin(), c.Rows[t].end());
            EXPECT_EQ(tables[t], want);
        }
        // The caption paragraphs became the tables' first rows.
        EXPECT_EQ(xml.find("Participant Copies|"), std::string::npos);
    }
}

// A list without titles: the caption rows alone, and no titles or pieces.
TEST_F(BindingListOutputTest, AnEmptyListKeepsOnlyTheCaptionRows)
{
    // Both types are tried because they use different templates and column counts.
    for (int32_t listType : {0, 1}) {
        SCOPED_TRACE(listType);
        const std::unique_ptr<TOdfTextDocument> document = Build(listType, EmptyList());
        ASSERT_TRUE(document);
        const std::string xml = document->ContentXml();
        EXPECT_EQ(RangeBookmarkText(xml, "TOTAL_TITLES"), "0");
        EXPECT_EQ(RangeBookmarkText(xml, "TOTAL_PIECES"), "0");
        const std::vector<TDocumentTable> tables = DocumentTables(xml);
        const std::vector<Row> captions = Captions(listType);
        ASSERT_EQ(tables.size(), 5u);
        // A table without rows is still inserted and counts as success, so an empty list yields a
        // complete document.
        for (size_t t = 0; t < tables.size(); ++t) EXPECT_EQ(tables[t], TDocumentTable{captions[t]}) << t;
    }
}

// A template that lacks its file, a bookmark, or gives a table the wrong
// number of captions: its message, and nothing reaches the printer.
TEST_F(BindingListOutputTest, TemplateFaultsPrintNothing)
{
    // The fake office suite and the printer are fully set up, so that a list printed by mistake
    // would leave the files looked for at the end of the loop.
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    TRegistryPrinterConfiguration().SetMainPrinter(File("printed.pdf"));
    // The faults strike at different stages: no file at all, a header bookmark, the last table
    // after the others are in place, and caption lines one cell too short or too long. In the last
    // case the type subtotals get seven captions for six columns.
    const struct {
        const char* Name;
        std::string Folder;
        ui::TMsgDlgType Type;
        const char* Text;
    } cases[] = {
        {"no template", File("empty"), ui::TMsgDlgType::mtInformation, kNoTemplate},
        {"no due date", BrokenTemplate("due", "text:name=\"DATE_DUE\"", "text:name=\"DUE\""), ui::TMsgDlgType::mtError,
         kProblem},
        {"no attribute table", BrokenTemplate("attributes", "\"ATTRIBUTE_GRANDTOTAL_TABLE\"", "\"ATTRIBUTES\""),
         ui::TMsgDlgType::mtError, kProblem},
        {"a caption short", BrokenTemplate("short", "Attribute|Total Copies|Qel Copies|Participant Copies<",
                                           "Attribute|Total Copies|Qel Copies<"),
         ui::TMsgDlgType::mtError, kProblem},
        {"a caption more", BrokenTemplate("more", "Country|Binding|Size|", "Country|Binding|Size|Size|"),
         ui::TMsgDlgType::mtError, kProblem},
    };
    // An existing folder without a template, so the lookup fails on the file and not on the
    // folder. It can be made after the table above, as File gave just the path.
    std::filesystem::create_directories(File("empty"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQelBindingListOutputManager manager;
        manager.TemplateFolder = c.Folder;
        // Set before the call, because the box is answered while OutputBindingList is still
        // running.
        Responder().ExpectMessage(ui::mrOk, c.Type, c.Text);
        manager.OutputBindingList(0, TwoCountries());
        Responder().VerifyAndClear();
        // Two separate proofs: the office suite was not started, and nothing arrived at the
        // printer.
        EXPECT_FALSE(std::filesystem::exists(fakes.Log() + "/soffice.args"));
        EXPECT_FALSE(std::filesystem::exists(File("printed.pdf")));
    }
}

// The list goes to the office suite as one document and on to the printer;
// without the office suite, its message.
TEST_F(BindingListOutputTest, PrintsThroughTheOfficeSuite)
{
    {
        // Office() is not called on this one, so no soffice is found. The inner block ends its
        // life before the second set of programs is put in place.
        wordproc_testing::TFakePrograms none(folders_.Root() + "/none");
        // The filled list is kept for the user.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  std::string(kNoSoftware) +
                                      "\n\nsoffice (LibreOffice) is not installed. It is kept as \"" +
                                      folders_.DataFolder() + "/Unprinted/binding-list.odt\".");
        TQelBindingListOutputManager().OutputBindingList(1, TwoCountries());
        Responder().VerifyAndClear();
        // The box of the first half must be gone from the record, or the check for no messages
        // after the second print would fail.
        Responder().ClearMessages();
    }
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    TRegistryPrinterConfiguration().SetMainPrinter(File("printed.pdf"));
    TQelBindingListOutputManager().OutputBindingList(1, TwoCountries());
    EXPECT_TRUE(Responder().Messages().empty());
    // The fake printer output names the document it was made from, which ties the PDF to the saved
    // binding-list.odt.
    EXPECT_EQ(wordproc_testing::Slurp(File("printed.pdf")), "PDF of binding-list");
    const std::vector<std::string> args = wordproc_testing::Lines(wordproc_testing::Slurp(fakes.Log() + "/soffice.args"));
    // Fatal, since without recorded arguments the office suite did not run and the checks below
    // would have nothing to read.
    ASSERT_FALSE(args.empty());
    // Without this switch the office suite would open a window on the user's screen.
    EXPECT_NE(std::find(args.begin(), args.end(), "--headless"), args.end());
    TOdfTextDocument printed;
    // Reads back the document as the fake soffice received it, which covers saving and handing
    // over as well as building.
    ASSERT_TRUE(printed.Open(fakes.Log() + "/converted.odt")) << printed.Error();
    const std::vector<TDocumentTable> tables = DocumentTables(printed.ContentXml());
    ASSERT_EQ(tables.size(), 5u);
    // The serial title table, with its issues.
    ASSERT_EQ(tables[0].size(), 3u);
    // Three rows are the captions and the two titles. 18 cells and the issues at index 3, where a
    // monograph has the volume, show that list type 1 took the serial template.
    EXPECT_EQ(tables[0][1].size(), 18u);
    EXPECT_EQ(tables[0][1][3], "1-12, 13-24");
}

}  // namespace
}  // namespace halvex
