// The XML editing helpers: private temporary files, the text read back as
// written, what counts as a finished XML file, and the Cataloging Options
// editor test on the virtual clock with scripted editors.

#include "client/cat/editor/xml_edit_utils.h"

#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>

#include "client/cat/editor/archive_test_support.h"
#include "client/cat/editor/editor_test_support.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

class XMLEditUtilsTest : public EditorTest {
protected:
    // Writes an executable shell script whose $D is the test's folder, so that a body can leave
    // files there. The stream is a temporary, closed at the end of its statement and therefore
    // before anything runs the script.
    std::string Script(const std::string& name, const std::string& body)
    {
        const std::string path = Dir() + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nD='" << Dir() << "'\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    // Asking for the folder also creates it, so the count is 0 rather than an error before the
    // first file is written.
    size_t TempFiles()
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(TXMLEditUtils::TempXMLFolder()))
            ++count;
        return count;
    }
};

TEST_F(XMLEditUtilsTest, TemporaryFilesArePrivateAndReadBackAsWritten)
{
    // Starts non-empty to show that a refused write clears the path.
    std::string path = "stale";
    EXPECT_FALSE(TXMLEditUtils::WriteTempXMLFile(" \r\n\t", path));
    EXPECT_EQ(path, "");
    // Blanks and line ends at both ends should go, while the break inside "two\nlines" should
    // stay.
    const std::string text = "\n  <record>\n  <a>two\nlines</a>\n</record>  \r\n";
    std::string first, second;
    ASSERT_TRUE(TXMLEditUtils::WriteTempXMLFile(text, first));
    ASSERT_TRUE(TXMLEditUtils::WriteTempXMLFile(text, second));
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(first.size() - 4), ".xml");
    struct stat st{};
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Inner line breaks and indentation are the user's.
    EXPECT_EQ(TXMLEditUtils::ReadXMLFile(first), "<record>\n  <a>two\nlines</a>\n</record>");
    TXMLEditUtils::DeleteTempFile(first);
    TXMLEditUtils::DeleteTempFile(second);
    // The second delete of the same file must pass quietly.
    TXMLEditUtils::DeleteTempFile(second);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(TXMLEditUtils::ReadXMLFile(first), "");
}

// The refused cases cover an unclosed element, empty input, plain text, and document types both
// with an inline entity and with an external reference.
TEST_F(XMLEditUtilsTest, OnlyAFinishedDocumentWithoutADocumentTypeIsXML)
{
    const struct {
        const char* Text;
        bool Xml;
    } cases[] = {
        {"<record><a>x</a></record>", true},
        {"<?xml version=\"1.0\"?>\n<record/>", true},
        {"<record><a>x</a>", false},
        {"", false},
        {"This is a test", false},
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false},
        {"<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/r.dtd\"><r/>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TXMLEditUtils::IsWellFormedXML(c.Text), c.Xml) << c.Text;
}

TEST_F(XMLEditUtilsTest, TheEditorTestPassesARunningEditorAndEndsIt)
{
    // The script copies the file it was given and then loops without end, so the process is still
    // running when the timer fires.
    const std::string editor = Script("editor.sh", "cp \"$1\" \"$D/seen\"\nwhile :; do sleep 0.05; done");
    bool done = false, passed = false;
    {
        TXMLEditorTest test(editor, [&](bool result) {
            done = true;
            passed = result;
        });
        // The script runs in real time while the timer follows the virtual clock, so the test
        // waits for the copy before it moves the clock.
        ASSERT_TRUE(archive_test::FileAppearsWithin(Dir() + "/seen", 60));
        EXPECT_EQ(TempFiles(), 1u);
        // 1999 ms is one short of the 2000 ms interval and must not finish the test; the one added
        // below makes it fire.
        ui::testing::AdvanceTime(1999);
        EXPECT_FALSE(done);
        ui::testing::AdvanceTime(1);
        EXPECT_TRUE(done);
        EXPECT_TRUE(passed);
        EXPECT_TRUE(test.IsDone());
    }
    std::ifstream seen(Dir() + "/seen");
    // The copy proves that the editor got the path of the test file as its first argument.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(seen), {}), "This is a test");
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(XMLEditUtilsTest, TheEditorTestFailsWithoutAnEditor)
{
    // passed starts as true, so finding it false shows that the callback set it.
    bool done = false, passed = true;
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please configure an XML editor in Cataloging Options.");
    TXMLEditorTest test(Dir() + "/no-such-editor", [&](bool result) {
        done = true;
        passed = result;
    });
    // Checked before any time passes: the message and the result must come from the constructor
    // itself.
    Responder().VerifyAndClear();
    EXPECT_TRUE(done);
    EXPECT_FALSE(passed);
    EXPECT_EQ(TempFiles(), 0u);
    // Without a record nothing is locked or asked: a configured editor starts.
    TCatalogingRegistryInterface().SetXMLEditor(Script("quiet.sh", "exit 0"));
    std::string file;
    ASSERT_TRUE(TXMLEditUtils::WriteTempXMLFile("<r/>", file));
    TXMLFileStamp age;
    std::unique_ptr<TChildProcess> child;
    // The empty editor path makes the call fall back to the setting stored just above.
    EXPECT_TRUE(TXMLEditUtils::StartXMLEditor(file, nullptr, "", age, child));
    ASSERT_NE(child, nullptr);
    // The script exits without touching the file, so a stamp taken now still equals the one from
    // before the start.
    EXPECT_EQ(age, StampOfXMLFile(file));
    // The missing file is turned down before the editor is looked up, so no message is expected
    // here.
    EXPECT_FALSE(TXMLEditUtils::StartXMLEditor(Dir() + "/missing.xml", nullptr, "", age, child));
    TXMLEditUtils::DeleteTempFile(file);
}

}  // namespace
}  // namespace halvex::editor_test
