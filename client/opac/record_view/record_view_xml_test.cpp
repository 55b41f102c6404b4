// The XML tab's view: the server's XML is shown indented, and nothing
// outside the text is read: no external entity, no DTD from a file or the
// network.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/xml_view.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Checks ui::FormatXmlForView by searching the text it returns. A table of documents with entities
// and DTDs must come back without outside or expanded content, and a second test compares
// well-formed input, which is indented, with broken and empty input, which comes back unchanged.
TEST(RecordViewXml, NothingOutsideTheTextIsReadOrExpanded)
{
    server::testing::TTempDir dir;
    const std::string secretPath = (dir.Path() / "secret.txt").string();
    const std::string dtdPath = (dir.Path() / "local.dtd").string();
    // Both files exist before the formatter runs, so content that fails to show was left unread or
    // unused, and was not just missing from the disk.
    std::ofstream(secretPath) << "TOP-SECRET-CONTENT";
    std::ofstream(dtdPath) << "<!ENTITY fromdtd \"DTD-ENTITY-TEXT\">\n<!ATTLIST r added CDATA \"DTD-DEFAULT\">\n";
    const struct {
        const char* Name;
        std::string Xml;
        const char* MustNotShow;
        const char* MustShow;
    } cases[] = {
        {"external file entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secretPath + "\">]><r>&x;</r>",
         "TOP-SECRET-CONTENT", "&x;"},
        {"internal entity stays a reference", "<!DOCTYPE r [<!ENTITY i \"EXPANDED\">]><r>&i;</r>", "<r>EXPANDED",
         "&i;"},
        {"local DTD", "<!DOCTYPE r SYSTEM \"file://" + dtdPath + "\"><r>&fromdtd;</r>", "DTD-DEFAULT", "<r"},
        {"network DTD", "<!DOCTYPE r SYSTEM \"http://192.0.2.1/never.dtd\"><r><a>1</a></r>", "never-loaded",
         "<a>1</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool wellFormed = false;
        const std::string shown = ui::FormatXmlForView(c.Xml, &wellFormed);
        EXPECT_EQ(shown.find(c.MustNotShow), std::string::npos) << shown;
        // Asked in all four cases, though just the local DTD defines this text.
        EXPECT_EQ(shown.find("DTD-ENTITY-TEXT"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.MustShow), std::string::npos) << shown;
    }
}

TEST(RecordViewXml, AWellFormedTextIsIndentedAndABrokenOneShownAsItStands)
{
    bool wellFormed = false;
    const std::string shown = ui::FormatXmlForView("<record><title>T</title><id>4</id></record>", &wellFormed);
    EXPECT_TRUE(wellFormed);
    EXPECT_NE(shown.find("\n  <title>T</title>\n"), std::string::npos) << shown;
    const std::string broken = "<record><title>T</record>";
    // The flag is still true from the call above, so finding it false afterwards proves that this
    // call wrote it.
    EXPECT_EQ(ui::FormatXmlForView(broken, &wellFormed), broken);
    EXPECT_FALSE(wellFormed);
    EXPECT_EQ(ui::FormatXmlForView("", &wellFormed), "");
}

}  // namespace
}  // namespace halvex
