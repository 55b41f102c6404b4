// The records of an XML file as the documents the import sends: prefixes
// and their declarations, self-closing and nested elements, blanks, the
// file's encoding, long records, and files that are refused.

#include "client/cat/import/xml_record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvex {
namespace {

// The table cases below spell out just the element; the loops and the long-record test put this
// declaration before it and CR LF after it to get the full expected document.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Loads the text and collects the documents of the named element. A failed load is reported with
// EXPECT, not ASSERT, because ASSERT needs a function that returns void; the load error is printed
// and the caller's own comparison then runs on whatever was collected.
std::vector<std::string> Records(const std::string& text, const std::string& element)
{
    TXMLRecordFile file;
    EXPECT_TRUE(file.LoadText(text)) << file.GetError();
    std::vector<std::string> documents;
    file.ForEachRecord(element, [&](const std::string& document) {
        documents.push_back(document);
        // Answering true keeps the visit going, so the vector holds the documents up to the end of
        // the file.
        return true;
    });
    return documents;
}

TEST(XMLRecordFileTest, EachRecordBecomesADocumentOfItsOwn)
{
    const struct {
        const char* Name;
        // Some cases are written as bytes. In the ISO-8859-1 case the single byte F8 has to come
        // out as the two bytes C3 B8. The literal is split after the escape because "b" and "e"
        // are hex digits and would otherwise be read as part of it.
        std::string Text;
        const char* Element;
        // The order of the namespace declarations counts, since whole strings are compared: in the
        // n:record case the element's own prefix n comes first, then m from the element around it.
        std::vector<std::string> Documents;
    } cases[] = {
        {"a prefix declared on the collection",
         "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\">"
         "<marc:record><marc:leader>00000nam  2200000 a 4500</marc:leader></marc:record></marc:collection>",
         "record",
         {"<marc:record xmlns:marc=\"http://www.loc.gov/MARC21/slim\">"
          "<marc:leader>00000nam  2200000 a 4500</marc:leader></marc:record>"}},
        {"the default namespace, blanks kept, a self-closing record passed over",
         "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n<record/>\n"
         "<record>\n  <controlfield tag=\"008\">      s1974    nyu   </controlfield>\n</record></collection>",
         "record",
         {"<record xmlns=\"http://www.loc.gov/MARC21/slim\">\n  <controlfield tag=\"008\">      s1974    nyu   "
          "</controlfield>\n</record>"}},
        {"an element of the same name inside a record belongs to it",
         "<modsCollection xmlns=\"http://www.loc.gov/mods/v3\"><mods><relatedItem><mods><title>In</title></mods>"
         "</relatedItem></mods><mods><titleInfo><title>Two</title></titleInfo></mods></modsCollection>",
         "mods",
         {"<mods xmlns=\"http://www.loc.gov/mods/v3\"><relatedItem><mods><title>In</title></mods></relatedItem></mods>",
          "<mods xmlns=\"http://www.loc.gov/mods/v3\"><titleInfo><title>Two</title></titleInfo></mods>"}},
        {"a name with its prefix matches that prefix only",
         "<c xmlns:m=\"urn:m\" xmlns:n=\"urn:n\"><m:record>1</m:record><n:record>2</n:record></c>", "n:record",
         {"<n:record xmlns:n=\"urn:n\" xmlns:m=\"urn:m\">2</n:record>"}},
        {"a file of another encoding is sent in UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><collection><record>K\xf8" "benhavn</record></collection>",
         "record", {"<record>K\xc3\xb8" "benhavn</record>"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& element : c.Documents) expected.push_back(kDeclaration + element + "\r\n");
        EXPECT_EQ(Records(c.Text, c.Element), expected) << c.Name;
    }
}

TEST(XMLRecordFileTest, ALongRecordIsSentWhole)
{
    // A distinct filler lets the test find the note together with the closing tags after it, so a
    // record cut at some length would fail even if its start were right.
    const std::string note(12000, 'n');
    const std::string text = "<collection><record><datafield tag=\"520\"><subfield code=\"a\">" + note +
                             "</subfield></datafield></record><record>2</record></collection>";
    const std::vector<std::string> documents = Records(text, "record");
    // ASSERT stops the test here, because the next lines index both documents.
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_NE(documents[0].find(note + "</subfield></datafield></record>\r\n"), std::string::npos);
    EXPECT_EQ(documents[1], std::string(kDeclaration) + "<record>2</record>\r\n");
}

TEST(XMLRecordFileTest, TheVisitStopsWhenAsked)
{
    TXMLRecordFile file;
    ASSERT_TRUE(file.LoadText("<c><record>1</record><record>2</record><record>3</record></c>"));
    int seen = 0;
    // The first call makes seen 1 and 1 < 2 goes on; the second makes it 2 and stops. The refusing
    // visit counts too, so the answer is 2 and the third record is not reached.
    EXPECT_EQ(file.ForEachRecord("record", [&](const std::string&) { return ++seen < 2; }), 2);
    EXPECT_EQ(seen, 2);
}

TEST(XMLRecordFileTest, AFileThatDoesNotParseIsRefusedWithTheReason)
{
    const struct {
        const char* Name;
        const char* Text;
        const char* Error;
    } cases[] = {
        {"a tag left open", "<collection>\n<record>\n<leader>x</record>\n</collection>",
         "line 3: Opening and ending tag mismatch: leader line 3 and record"},
        {"no document", "", "line 1: "},
        {"an entity of its own", "<!DOCTYPE c [<!ENTITY big \"many\">]>\n<c><record>&big;</record></c>",
         "line 2: the entity &big; is not expanded"},
        {"an entity in an attribute", "<!DOCTYPE c [<!ENTITY big \"many\">]>\n<c><record n=\"&big;\">1</record></c>",
         "line 2: the entity &big; is not expanded"},
        {"an entity from outside", "<!DOCTYPE c [<!ENTITY out SYSTEM \"file:///etc/hostname\">]>\n<c><record>&out;</record></c>",
         "line 2: the entity &out; is not expanded"},
    };
    for (const auto& c : cases) {
        TXMLRecordFile file;
        EXPECT_FALSE(file.LoadText(c.Text)) << c.Name;
        // rfind with position 0 tests for a prefix without searching further into the message.
        EXPECT_EQ(file.GetError().rfind(c.Error, 0), 0u) << c.Name << ": " << file.GetError();
        // After a refused load no record may be handed out, not even those before the error.
        EXPECT_EQ(file.ForEachRecord("record", [](const std::string&) { return true; }), 0) << c.Name;
    }
    TXMLRecordFile missing;
    // A file that cannot be opened has no line to name, so its message carries the path instead.
    EXPECT_FALSE(missing.Load("/nonexistent/records.xml"));
    EXPECT_EQ(missing.GetError(), "Cannot open /nonexistent/records.xml");
}

}  // namespace
}  // namespace halvex
