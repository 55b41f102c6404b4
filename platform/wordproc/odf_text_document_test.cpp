// The OpenDocument text of a template: its bookmarks listed and filled, a
// value kept as literal text, no entity of a DOCTYPE expanded, and the saved
// document with its mimetype first and stored; the ".dot" names mapped.

#include "platform/wordproc/odf_text_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/wordproc/odf_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace wordproc_testing;

// The test framework builds a new fixture object for each test, so folders_ is set up anew each
// time and tests can reuse short names such as t.odt.
class OdfTextDocumentTest : public ::testing::Test {
protected:
    // Only builds the path and creates nothing, so a test can also name a file that must not
    // exist, such as missing.odt.
    std::string File(const std::string& name) const { return folders_.Root() + "/" + name; }
    testing_support::TTemporaryUserFolders folders_{"odf"};
};

// Goes through the whole cycle on one template: list the bookmarks, fill them, look at the XML,
// save, look at the raw zip entries, then open the saved file again. Later tests rely on this
// cycle and check only what is special to them.
TEST_F(OdfTextDocumentTest, BookmarksAreFilledWithLiteralText)
{
    // Both kinds of bookmark are needed here, because they are filled differently: NAME and TITLE
    // enclose sample text that must go, while CARD is a single point with nothing to replace, so
    // its value is put in after it.
    const std::string content =
        ContentXml(RangeBookmark("NAME", "Sample <b>name</b>") + "<text:p>Card <text:bookmark text:name=\"CARD\"/></text:p>" +
                   RangeBookmark("TITLE", "Sample"));
    ASSERT_TRUE(WriteOdtText(File("template.odt"), content));
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(File("template.odt"))) << document.Error();
    EXPECT_EQ(document.GetBookmarkNames(), (std::vector<std::string>{"CARD", "NAME", "TITLE"}));
    EXPECT_TRUE(document.SetBookmarkText("NAME", "A"));
    EXPECT_TRUE(document.SetBookmarkText("CARD", "0042"));
    EXPECT_TRUE(document.SetBookmarkText("TITLE", "Cats <&> \"dogs\""));
    // An unknown name is reported by the return value alone; the XML is read after this call, so
    // the checks below also cover the document as the failed call left it.
    EXPECT_FALSE(document.SetBookmarkText("NONE", "x"));
    const std::string xml = document.ContentXml();
    // The start and end marks must survive around the new value. They are what makes the bookmark
    // findable again, so a second SetBookmarkText on NAME would still have a range to replace.
    EXPECT_NE(xml.find("NAME: <text:bookmark-start text:name=\"NAME\"/>A<text:bookmark-end text:name=\"NAME\"/>."),
              std::string::npos)
        << xml;
    // The word stood in both ranges, so one search proves that the old text of NAME and of TITLE
    // is gone and was not merely pushed along by the new value.
    EXPECT_EQ(xml.find("Sample"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<text:bookmark text:name=\"CARD\"/>0042</text:p>"), std::string::npos) << xml;
    // In a text node "&" and "<" have to be escaped, and ">" is written escaped as well, while
    // double quotes need no escape outside attributes. The expected string therefore mixes
    // entities with plain quotes.
    EXPECT_NE(xml.find("Cats &lt;&amp;&gt; \"dogs\""), std::string::npos) << xml;

    ASSERT_TRUE(document.SaveAs(File("filled.odt"))) << document.Error();
    // The saved file is read as a bare zip, not through TOdfTextDocument, because Open would not
    // show the order of the entries or whether one was compressed. A reader that identifies the
    // format from the first bytes of the file needs mimetype first and uncompressed.
    const std::vector<TZipEntry> entries = ReadZip(File("filled.odt"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "mimetype");
    EXPECT_TRUE(entries[0].Stored);
    EXPECT_EQ(entries[0].Data, "application/vnd.oasis.opendocument.text");
    TOdfTextDocument again;
    ASSERT_TRUE(again.Open(File("filled.odt"))) << again.Error();
    // Comparing the full XML shows that saving and reading back loses nothing, escapes included:
    // "&lt;" must come back as "&lt;" and not be escaped twice.
    EXPECT_EQ(again.ContentXml(), xml);
}

// A range across two paragraphs keeps the second one's text after its end.
TEST_F(OdfTextDocumentTest, ARangeAcrossParagraphs)
{
    // The range covers "b" in the first paragraph and "c" in the second; "a" and "d" lie outside
    // it.
    ASSERT_TRUE(WriteOdtText(File("t.odt"), ContentXml("<text:p>a<text:bookmark-start text:name=\"R\"/>b</text:p>"
                                                       "<text:p>c<text:bookmark-end text:name=\"R\"/>d</text:p>")));
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(File("t.odt")));
    EXPECT_TRUE(document.SetBookmarkText("R", "X"));
    const std::string xml = document.ContentXml();
    // The value goes in at the start mark, "b" and "c" are dropped, and the end mark stays in its
    // own paragraph before "d". The two paragraphs are not merged, so the paragraph count of the
    // template is kept.
    EXPECT_NE(xml.find("<text:p>a<text:bookmark-start text:name=\"R\"/>X</text:p><text:p><text:bookmark-end text:name=\"R\"/>d"),
              std::string::npos)
        << xml;
}

// An entity declared in a DOCTYPE, inner or outside, is never read in.
TEST_F(OdfTextDocumentTest, EntitiesOfADoctypeAreNotExpanded)
{
    // The external entity points at a file that really exists with known content. With a missing
    // file the test would pass even if the parser did follow the reference.
    const std::string secret = File("secret.txt");
    {
        // The inner block closes the file before the document is opened, so the text is on disk by
        // the time a parser could read it.
        std::FILE* f = std::fopen(secret.c_str(), "w");
        std::fputs("TOPSECRET", f);
        std::fclose(f);
    }
    const std::string prolog = "<!DOCTYPE office:document-content [<!ENTITY leak SYSTEM \"file://" + secret +
                               "\"><!ENTITY big \"BIGBIGBIG\">]>";
    ASSERT_TRUE(WriteOdtText(File("t.odt"), ContentXml("<text:p>&leak;&big;<text:bookmark text:name=\"B\"/></text:p>",
                                                       prolog)));
    TOdfTextDocument document;
    // A DOCTYPE does not make the document unreadable: Open has to succeed, and the bookmark
    // behind the entity references can still be filled.
    ASSERT_TRUE(document.Open(File("t.odt"))) << document.Error();
    EXPECT_TRUE(document.SetBookmarkText("B", "x"));
    const std::string xml = document.ContentXml();
    EXPECT_EQ(xml.find("TOPSECRET"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("BIGBIGBIG</text:p>"), std::string::npos) << xml;
}

TEST_F(OdfTextDocumentTest, WhatIsNoTextDocumentIsRefused)
{
    // One object is used for all the failing opens, so each Open also has to cope with what the
    // failed one before it left behind.
    TOdfTextDocument document;
    EXPECT_FALSE(document.Open(File("missing.odt")));
    // A proper zip with the right mimetype still fails when content.xml is not in it; the type
    // alone does not make a document.
    ASSERT_TRUE(WriteOdt(File("nocontent.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text"}}));
    EXPECT_FALSE(document.Open(File("nocontent.odt")));
    // The root element is never closed, so the part is there but is not well-formed XML.
    ASSERT_TRUE(WriteOdtText(File("broken.odt"), "<office:document-content>"));
    EXPECT_FALSE(document.Open(File("broken.odt")));
    EXPECT_FALSE(document.Error().empty());
}

// An empty value's paragraph goes whole, a range's end in a later
// paragraph with it; the other paragraphs stay.
TEST_F(OdfTextDocumentTest, ABookmarksParagraphIsRemoved)
{
    // BStart and B share one paragraph, with B nested inside a span, and R runs over two
    // paragraphs. This covers finding the paragraph from a nested mark as well as cleaning up a
    // mark that lies outside the removed paragraph.
    ASSERT_TRUE(WriteOdtText(File("t.odt"),
                             ContentXml("<text:p>keep</text:p><text:p>Barcode: <text:bookmark text:name=\"BStart\"/>"
                                        "<text:span>*<text:bookmark text:name=\"B\"/>*</text:span></text:p>"
                                        "<text:p>a<text:bookmark-start text:name=\"R\"/>b</text:p>"
                                        "<text:p>c<text:bookmark-end text:name=\"R\"/>d</text:p>")));
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(File("t.odt")));
    EXPECT_TRUE(document.RemoveBookmarkParagraph("BStart"));
    EXPECT_TRUE(document.RemoveBookmarkParagraph("R"));
    // B went with the paragraph when BStart was removed, so it no longer exists and the call
    // reports false.
    EXPECT_FALSE(document.RemoveBookmarkParagraph("B"));
    const std::string xml = document.ContentXml();
    // Only the paragraph with the start of R is removed. The next one loses its end mark but keeps
    // both "c" and "d", even though "c" was inside the range; SetBookmarkText would have deleted
    // it.
    EXPECT_NE(xml.find("<text:p>keep</text:p><text:p>cd</text:p>"), std::string::npos) << xml;
    // A leftover end mark of R must not count as a bookmark, so the list is empty.
    EXPECT_EQ(document.GetBookmarkNames(), std::vector<std::string>{});
}

// Three filled slips in one document: the first slip's text, then each
// other after a page break, their bookmarks left out.
TEST_F(OdfTextDocumentTest, DocumentsAreJoinedWithPageBreaks)
{
    const std::string styles = "<office:automatic-styles><style:style "
                               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" style:name=\"P1\" "
                               "style:family=\"paragraph\"/></office:automatic-styles>";
    std::string content = ContentXml(RangeBookmark("Title", "Sample"));
    // Replacing zero characters is an insertion: the styles go in just before the body, and
    // nothing is overwritten. If the body tag were not found, replace would throw and the test
    // would fail at once.
    content.replace(content.find("<office:body>"), 0, styles);
    ASSERT_TRUE(WriteOdtText(File("slip.odt"), content));
    TOdfTextDocument joined;
    ASSERT_TRUE(joined.Open(File("slip.odt")));
    joined.SetBookmarkText("Title", "First");
    // Each slip is opened afresh from the template and filled before it is appended, so joined
    // receives the text as it stands at that moment.
    for (const char* title : {"Second", "Third"}) {
        TOdfTextDocument slip;
        ASSERT_TRUE(slip.Open(File("slip.odt")));
        slip.SetBookmarkText("Title", title);
        EXPECT_TRUE(joined.AppendDocument(slip));
    }
    const std::string xml = joined.ContentXml();
    // Counts occurrences by searching again one character after each hit, since the checks below
    // need exact numbers and not mere presence.
    auto count = [&xml](const std::string& what) {
        int n = 0;
        for (size_t at = xml.find(what); at != std::string::npos; at = xml.find(what, at + 1)) ++n;
        return n;
    };
    // Three slips need two breaks, one before each appended slip and none before the first.
    EXPECT_EQ(count("<text:p text:style-name=\"HalvexPageBreak\"/>"), 2) << xml;
    // The page break style is defined once however many paragraphs use it, and P1, which every
    // slip brings along, is not added again because joined already has that name.
    EXPECT_EQ(count("fo:break-before=\"page\""), 1) << xml;
    EXPECT_EQ(count("style:name=\"P1\""), 1) << xml;
    const size_t first = xml.find("First"), second = xml.find("Second"), third = xml.find("Third");
    // Only third needs this guard. A missing text gives npos, the largest value, so a missing
    // "First" or "Second" makes a comparison below fail by itself, while a missing "Third" would
    // let second < third pass.
    ASSERT_NE(third, std::string::npos) << xml;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // Each slip had its own Title; only the one of the first slip remains, so names stay unique in
    // the joined document.
    EXPECT_EQ(joined.GetBookmarkNames(), std::vector<std::string>{"Title"});
    ASSERT_TRUE(joined.SaveAs(File("joined.odt"))) << joined.Error();
    TOdfTextDocument again;
    EXPECT_TRUE(again.Open(File("joined.odt"))) << again.Error();
    TOdfTextDocument closed;
    // An object that was never opened has no text to give, so appending it returns false.
    EXPECT_FALSE(joined.AppendDocument(closed));
}

// A template kept as its parts in a folder opens as the zipped one does and
// saves as a document with its mimetype first.
TEST_F(OdfTextDocumentTest, ATemplateFromItsParts)
{
    namespace fs = std::filesystem;
    // The folder itself bears a document's name ending in .odt; OpenParts goes by what is inside.
    const std::string folder = File("slip.odt");
    fs::create_directories(folder + "/META-INF");
    // Each temporary stream is closed at the end of its statement, which flushes the part to disk
    // before OpenParts reads the folder.
    std::ofstream(folder + "/META-INF/manifest.xml") << "<manifest/>";
    std::ofstream(folder + "/styles.xml") << "<styles/>";
    std::ofstream(folder + "/mimetype") << "application/vnd.oasis.opendocument.text";
    TOdfTextDocument document;
    // The other three parts are present, so the missing content.xml alone causes the refusal. The
    // same object then opens the folder once that part has been added.
    EXPECT_FALSE(document.OpenParts(folder));
    std::ofstream(folder + "/content.xml") << ContentXml(RangeBookmark("Title", "Sample"));
    ASSERT_TRUE(document.OpenParts(folder)) << document.Error();
    EXPECT_EQ(document.GetBookmarkNames(), std::vector<std::string>{"Title"});
    ASSERT_TRUE(document.SaveAs(File("saved.odt"))) << document.Error();
    const std::vector<TZipEntry> entries = ReadZip(File("saved.odt"));
    // Four parts went in and four entries come out, so parts that are not edited, such as
    // styles.xml, are carried along. mimetype leads although it was written to the folder after
    // two other parts.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Name, "mimetype");
    EXPECT_TRUE(entries[0].Stored);
    EXPECT_EQ(entries[1].Name, "META-INF/manifest.xml");
    EXPECT_FALSE(document.OpenParts(File("missing")));
}

TEST(MapWordTemplateName, DotBecomesOdtInAnyCase)
{
    // Only the ending counts and the rest of the name keeps its case: "Letter.DOT" gives
    // "Letter.odt". "dot" has no period and "x.dotx" does not end in ".dot", so both stay as they
    // are.
    const std::pair<const char*, const char*> cases[] = {
        {"requestwrapper.dot", "requestwrapper.odt"}, {"Letter.DOT", "Letter.odt"}, {"a.Dot", "a.odt"},
        {"letter.odt", "letter.odt"},                 {"dot", "dot"},               {"x.dotx", "x.dotx"},
    };
    for (const auto& [name, mapped] : cases) EXPECT_EQ(MapWordTemplateName(name), mapped) << name;
}

// The table takes the header paragraph's place with its captions as the
// first row; values are cells as they stand, so a "|" in one stays there.
TEST_F(OdfTextDocumentTest, ATableAtABookmark)
{
    // The header paragraph has its own style, Body, to show that the new cells take the style
    // over; the paragraph after it shows where the table ends up.
    const std::string content = ContentXml(
        "<text:p text:style-name=\"Body\"><text:bookmark text:name=\"TABLE_START\"/>Title|Volume #|Issues</text:p>"
        "<text:p>After</text:p><text:p><text:bookmark text:name=\"REASONS\"/>Reasons:</text:p>");
    ASSERT_TRUE(WriteOdtText(File("table.odt"), content));
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(File("table.odt"))) << document.Error();
    // The second row has one value for three columns, so it must be filled up with two empty
    // cells. "v.1|2" has to stay one cell, since "|" separates captions in the header paragraph
    // only.
    EXPECT_TRUE(document.InsertTableAtBookmark("TABLE_START", {{"Cats", "v.1|2", "3"}, {"Dogs"}}, 3, true));
    EXPECT_TRUE(document.InsertTableAtBookmark("REASONS", {{"Torn"}, {"Wrong <b>"}}, 1, false));
    // An unknown bookmark gives false, even with no rows to insert.
    EXPECT_FALSE(document.InsertTableAtBookmark("NONE", {}, 1, false));
    const std::string xml = document.ContentXml();
    // Builds the expected XML of one cell. An empty cell still holds a paragraph, which is written
    // as a self-closed element, hence the two forms.
    const auto cell = [](const std::string& text) {
        return "<table:table-cell table:style-name=\"HalvexTableCell\" office:value-type=\"string\">" +
               (text.empty() ? std::string("<text:p text:style-name=\"Body\"/>")
                             : "<text:p text:style-name=\"Body\">" + text + "</text:p>") +
               "</table:table-cell>";
    };
    // One unbroken string checks it all at once: the captions as first row, the rows in order, the
    // padding of the short row, and the table standing directly before "After", where the header
    // paragraph was.
    EXPECT_NE(xml.find("<table:table-column table:number-columns-repeated=\"3\"/><table:table-row>" + cell("Title") +
                       cell("Volume #") + cell("Issues") + "</table:table-row><table:table-row>" + cell("Cats") +
                       cell("v.1|2") + cell("3") + "</table:table-row><table:table-row>" + cell("Dogs") + cell("") +
                       cell("") + "</table:table-row></table:table><text:p>After</text:p>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("TABLE_START"), std::string::npos) << "the header paragraph stays";
    // Without headerFromParagraph the paragraph is kept and the table follows it directly.
    EXPECT_NE(xml.find("Reasons:</text:p><table:table"), std::string::npos) << xml;
    EXPECT_NE(xml.find("Wrong &lt;b&gt;"), std::string::npos) << xml;
    EXPECT_NE(xml.find("fo:border=\"0.5pt solid #000000\""), std::string::npos) << xml;
    ASSERT_TRUE(document.SaveAs(File("filled.odt"))) << document.Error();
    TOdfTextDocument again;
    EXPECT_TRUE(again.Open(File("filled.odt"))) << again.Error();
}

// A template's own table, as a word processor saves it: empty cells and
// rows written once with a repeat count. A cell written in the middle of a
// repeat splits it, so the others stay where they were.
TEST_F(OdfTextDocumentTest, ACellOfATemplatesTable)
{
    // One header row of 1 + 4 cells, then one row element standing for three rows of five cells.
    // By position that makes rows 1 to 4 and columns 1 to 5, with the row inside table-header-rows
    // counted as row 1.
    const std::string table =
        "<table:table xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" table:name=\"Sheet\">"
        "<table:table-column table:number-columns-repeated=\"5\"/>"
        "<table:table-header-rows><table:table-row><table:table-cell><text:p text:style-name=\"Head\">H</text:p>"
        "</table:table-cell><table:table-cell table:number-columns-repeated=\"4\"><text:p/></table:table-cell>"
        "</table:table-row></table:table-header-rows>"
        "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell table:number-columns-repeated=\"5\">"
        "<text:p text:style-name=\"Small\"/></table:table-cell></table:table-row></table:table>";
    ASSERT_TRUE(WriteOdtText(File("sheet.odt"), ContentXml("<text:p>Before</text:p>" + table)));
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(File("sheet.odt"))) << document.Error();
    EXPECT_TRUE(document.SetTableCellText(1, 1, 1, "Digits"));
    // Row 3 is the middle one of the repeated rows 2 to 4, so both repeats must split: rows into 1
    // + 1 + 1, and the cells of row 3 into three before, the written one and one after.
    EXPECT_TRUE(document.SetTableCellText(1, 3, 4, "+7 <x>"));
    EXPECT_TRUE(document.SetTableCellText(1, 4, 5, "+X"));
    // Each pair is just outside the table: row 5 of 4, column 6 of 5, and row 0, since positions
    // start at 1.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{5, 1}, {1, 6}, {0, 1}})
        EXPECT_FALSE(document.SetTableCellText(1, row, column, "-")) << row << "," << column;
    EXPECT_FALSE(document.SetTableCellText(2, 1, 1, "-"));
    const std::string xml = document.ContentXml();
    // The text is replaced inside the existing paragraph, so its style Head is kept.
    EXPECT_NE(xml.find("<text:p text:style-name=\"Head\">Digits</text:p>"), std::string::npos) << xml;
    // A repeat that has shrunk to a single cell is written without the repeat attribute, while
    // three cells left together keep it with the new count.
    const std::string empty = "<table:table-cell><text:p text:style-name=\"Small\"/></table:table-cell>";
    const std::string repeated = [](int n) {
        return "<table:table-cell table:number-columns-repeated=\"" + std::to_string(n) +
               "\"><text:p text:style-name=\"Small\"/></table:table-cell>";
    }(3);
    // Row 3 reads as a repeat of three, the value, one empty cell. In row 4 the value is in the
    // last column, so a repeat of four comes before it and nothing after it.
    EXPECT_NE(xml.find("<table:table-row>" + repeated +
                       "<table:table-cell><text:p text:style-name=\"Small\">+7 &lt;x&gt;</text:p></table:table-cell>" +
                       empty + "</table:table-row><table:table-row>"
                       "<table:table-cell table:number-columns-repeated=\"4\"><text:p text:style-name=\"Small\"/>"
                       "</table:table-cell><table:table-cell><text:p text:style-name=\"Small\">+X</text:p>"
                       "</table:table-cell></table:table-row>"),
              std::string::npos)
        << xml;
    // Row 2 stays one empty row of its own.
    EXPECT_NE(xml.find("</table:table-header-rows><table:table-row><table:table-cell table:number-columns-repeated=\"5\">"),
              std::string::npos)
        << xml;
    ASSERT_TRUE(document.SaveAs(File("sheet-filled.odt"))) << document.Error();
    TOdfTextDocument again;
    EXPECT_TRUE(again.Open(File("sheet-filled.odt"))) << again.Error();
}

// The letter look reaches every paragraph: the default style and the
// template's own styles take the font, single spacing and the space after,
// and every page layout the side margins.
TEST_F(OdfTextDocumentTest, TheLetterFormat)
{
    // The template sets the opposite of each thing the letter look asks for: another font, 150%
    // spacing and a left margin of 3cm. It has no default paragraph style and no right margin, so
    // those must be added and not just changed.
    const std::string styles =
        "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"><office:styles>"
        "<style:style style:name=\"Heading\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:line-height=\"150%\"/><style:text-properties style:font-name=\"Arial\"/></style:style></office:styles>"
        "<office:automatic-styles><style:page-layout style:name=\"P\"><style:page-layout-properties "
        "fo:margin-left=\"3cm\"/></style:page-layout></office:automatic-styles></office:document-styles>";
    ASSERT_TRUE(WriteOdt(File("styled.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text"},
                                              {"content.xml", ContentXml("<text:p>Hello</text:p>")},
                                              {"styles.xml", styles}}));
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(File("styled.odt"))) << document.Error();
    ASSERT_TRUE(document.ApplyLetterFormat("Times New Roman", "0.2cm", "2.5cm"));
    const std::string xml = document.StylesXml();
    EXPECT_EQ(xml.find("Arial"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("150%"), std::string::npos) << xml;
    // The font is referred to by name from the styles, so it also has to be declared as a font
    // face in the same part.
    EXPECT_NE(xml.find("style:font-face style:name=\"Times New Roman\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("fo:margin-left=\"2.5cm\" fo:margin-right=\"2.5cm\""), std::string::npos) << xml;
    // This default style was not in the template. It reaches the paragraphs that have no style of
    // their own, which changing the named style Heading alone would miss.
    EXPECT_NE(xml.find("<style:default-style style:family=\"paragraph\"><style:paragraph-properties "
                       "fo:line-height=\"100%\" fo:margin-bottom=\"0.2cm\"/><style:text-properties "
                       "style:font-name=\"Times New Roman\"/></style:default-style>"),
              std::string::npos)
        << xml;
    // This document has content but no styles.xml, so there is nowhere to put the format and the
    // call returns false.
    TOdfTextDocument bare;
    ASSERT_TRUE(WriteOdtText(File("bare.odt"), ContentXml("<text:p>Hello</text:p>")));
    ASSERT_TRUE(bare.Open(File("bare.odt")));
    EXPECT_FALSE(bare.ApplyLetterFormat("Times New Roman", "0.2cm", "2.5cm"));
}

}  // namespace
}  // namespace halvex
