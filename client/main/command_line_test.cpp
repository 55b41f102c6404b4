/*
 * Checks the option scan and then the effects of applying its result. A table of argument lists
 * goes through the scanner, and the letters, values and consumed count are compared. The fixture
 * tests pass a scanned line on to ApplyCommandLine and look at the process-wide state it leaves:
 * registry settings, the language table and the logger. That state outlives a call, so the fixture
 * works in a temporary folder and takes the logger away at the end. Expected error boxes must be
 * announced to the responder before the call that raises them.
 */
#include "client/main/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/protocol/access_control.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"
#include "utilities/logger.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using Options = std::vector<std::pair<char, std::string>>;

// A row pairs an argument list with the options it yields, in scan order. An error appears as the
// letter '?' with an empty value.
struct TParseCase {
    const char* name;
    std::vector<std::string> arguments;
    Options expected;
    // Counts whole arguments. An unknown letter leaves its argument uncounted, so "-M:" gives 0,
    // while a value letter at the very end still counts, so "-M", "-D" gives 2.
    size_t consumed;
};

// Letters may share one argument: in "-MDrun.log" M takes no value, so the scan goes on to D,
// which takes the rest, "run.log", and one argument is consumed. With "-MD", "run.log" nothing is
// left after D, so the next argument is its value and two are consumed.
const TParseCase kParseCases[] = {
    {"memory checker", {"-M"}, {{'M', ""}}, 1},
    {"slash and next argument", {"/D", "file.log"}, {{'D', "file.log"}}, 2},
    {"dash and attached value", {"-Dfile.log"}, {{'D', "file.log"}}, 1},
    {"slash and attached value", {"/Dfile.log"}, {{'D', "file.log"}}, 1},
    {"dash and next argument", {"-D", "file.log"}, {{'D', "file.log"}}, 2},
    {"value beginning with a dash", {"-D", "-x"}, {{'D', "-x"}}, 2},
    {"letter before a value letter", {"-MDrun.log"}, {{'M', ""}, {'D', "run.log"}}, 1},
    {"letter before a value letter, value next", {"-MD", "run.log"}, {{'M', ""}, {'D', "run.log"}}, 2},
    {"options in order", {"-Lsv", "/Xreplay.xml", "-Coff"}, {{'L', "sv"}, {'X', "replay.xml"}, {'C', "off"}}, 3},
    {"double introducer ends and is consumed", {"--", "-M"}, {}, 1},
    {"dash slash ends and is consumed", {"-/", "-M"}, {}, 1},
    {"lone dash ends and is consumed", {"-", "-M"}, {}, 1},
    {"first non-option ends the scan", {"-M", "file", "-Dx"}, {{'M', ""}}, 1},
    {"empty argument ends the scan", {"", "-M"}, {}, 0},
    {"no arguments", {}, {}, 0},
    {"lower-case letter is an error", {"-m", "-M"}, {{'?', ""}}, 0},
    {"error stops the scan", {"-M", "-q", "-Dx"}, {{'M', ""}, {'?', ""}}, 1},
    {"colon is no letter", {"-M:"}, {{'M', ""}, {'?', ""}}, 0},
    {"missing value at the end", {"-M", "-D"}, {{'M', ""}, {'?', ""}}, 2},
};

TEST(CommandLineTest, ScansOptionsAsTheOptionLetterScanner)
{
    for (const TParseCase& c : kParseCases) {
        // The rows share the same expectations, so the name tells which one failed.
        SCOPED_TRACE(c.name);
        TCommandLine line(kHalvexOptionLetters, c.arguments);
        Options got;
        for (int i = 0; i < line.Count(); ++i) {
            std::string value;
            const char letter = line.GetOption(i, value);
            got.emplace_back(letter, value);
            EXPECT_EQ(line.OptionLetter(i), letter);
            EXPECT_EQ(line.OptionValue(i), value);
        }
        EXPECT_EQ(got, c.expected);
        // Checked apart from the options, because an empty result can hide a difference: "--" is
        // consumed and gives 1, an empty argument gives 0.
        EXPECT_EQ(line.GetConsumed(), c.consumed);
    }
}

TEST(CommandLineTest, OptionIndexOutOfRangeRaises)
{
    // One option makes 1 the first index past the end. The index is signed, so -1 has to be
    // refused as well.
    TCommandLine line(kHalvexOptionLetters, {"-M"});
    EXPECT_THROW(line.OptionLetter(1), ERangeError);
    EXPECT_THROW(line.OptionValue(-1), ERangeError);
}

class ApplyCommandLineTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        char pattern[] = "/tmp/halvex-cmdline-XXXXXX";
        // mkdtemp writes the final name over the X characters, hence the writable array. A failure
        // here also keeps the test body from running.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // Taken away before the folder goes, so that no later test logs through a logger made
        // here.
        SetLogger(nullptr);
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }
    TCommandLineResult Apply(std::vector<std::string> arguments)
    {
        return ApplyCommandLine(TCommandLine(kHalvexOptionLetters, std::move(arguments)));
    }
    // Binary mode keeps "\r\n" as written. A file that cannot be opened reads as an empty string,
    // just like an empty file.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TLanguageFixture language;
    std::string dir_;
};

struct TSwitchCase {
    std::vector<std::string> arguments;
    bool ignoreBarcodeValidation;
    // The defaults after a reset are false, true, true. Each of the C and P values tested below
    // moves exactly one of them.
    bool internal1, internal2, internal3;
};

TEST_F(ApplyCommandLineTest, PerRunSwitchesAreResetThenSet)
{
    // Values match in any letter case. An unknown value such as "-Vx" leaves its switch at the
    // default.
    const TSwitchCase cases[] = {
        {{}, false, false, true, true},
        {{"-Voff"}, true, false, true, true},
        {{"-VOFF"}, true, false, true, true},
        {{"-Von"}, false, false, true, true},
        {{"-Ccompatible"}, false, true, true, true},
        {{"-CCompatible", "-Vx"}, false, true, true, true},
        {{"-Pdunq"}, false, false, false, true},
        {{"-PDUNQ"}, false, false, false, true},
        {{"-Pstandard"}, false, false, true, false},
        {{"-Voff", "-q", "-Ccompatible"}, true, false, true, true},  // nothing after the error
    };
    TCatalogingRegistryInterface cataloging;
    TOPACRegistryInterface opac;
    for (const TSwitchCase& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? std::string("none") : c.arguments[0]);
        // Left over from an earlier run.
        cataloging.SetIgnoreDunqBarcodeValidation(true);
        // Every setting starts at the opposite of its default, so a switch that is not reset shows
        // up even in the row without arguments.
        opac.SetHalvexInternal1(true);
        opac.SetHalvexInternal2(false);
        opac.SetHalvexInternal3(false);
        Apply(c.arguments);
        EXPECT_EQ(cataloging.GetIgnoreDunqBarcodeValidation(), c.ignoreBarcodeValidation);
        EXPECT_EQ(opac.GetHalvexInternal1(), c.internal1);
        EXPECT_EQ(opac.GetHalvexInternal2(), c.internal2);
        EXPECT_EQ(opac.GetHalvexInternal3(), c.internal3);
    }
}

TEST_F(ApplyCommandLineTest, LanguageInContextAndReplayFile)
{
    TLanguageTable& table = LanguageTable();
    Apply({"-Lswedish"});
    EXPECT_EQ(table.LanguageName, "SWEDISH");
    EXPECT_FALSE(table.InContext);

    // As a value of L, "incontext" selects the native language and also turns the flag on.
    Apply({"-L", "incontext"});
    EXPECT_EQ(table.LanguageName, "NATIVE");
    EXPECT_TRUE(table.InContext);

    Apply({"-Ixyz"});
    EXPECT_FALSE(table.InContext);
    Apply({"-INCONTEXT"});
    EXPECT_TRUE(table.InContext);
    Apply({"-Incontext"});  // exact case
    EXPECT_FALSE(table.InContext);

    EXPECT_EQ(Apply({"-X", "/tmp/replay.xml"}).ReplayFileName, "/tmp/replay.xml");
    EXPECT_EQ(Apply({"-M"}).ReplayFileName, "");
}

TEST_F(ApplyCommandLineTest, LogFileIsMadeAnewForTheUserOnly)
{
    const std::string path = dir_ + "/trace.log";
    // An existing, more widely readable file shows that neither old text nor old permissions
    // survive.
    std::ofstream(path) << "old run";
    ::chmod(path.c_str(), 0644);
    // With an empty mask, mode 0600 can only come from the way the log file is made, not from the
    // environment of the test run.
    const mode_t old = ::umask(0);
    Apply({"/D", path});
    ::umask(old);
    ASSERT_TRUE(GetLogger().IsEnabled());
    GetLogger().Log("Transmitting %d bytes.\r\n", 12);

    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(path), "Transmitting 12 bytes.\r\n");

    // A second D option replaces the first.
    const std::string second = dir_ + "/second.log";
    // Both options take effect in order: the first clears the text logged above, the second takes
    // over the logger, so "x" lands in the second file alone.
    Apply({"-D" + path, "-D" + second});
    GetLogger().Log("x");
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(ReadFile(second), "x");
}

TEST_F(ApplyCommandLineTest, LogFileNeverFollowsASymbolicLink)
{
    const std::string target = dir_ + "/target";
    std::ofstream(target) << "keep me";
    const std::string link = dir_ + "/link.log";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    // ELOOP is what the system reports when an open that refuses links meets one as the last part
    // of the path.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Logfile \"" + link + "\":" + std::strerror(ELOOP));
    Apply({"-D", link});
    EXPECT_FALSE(GetLogger().IsEnabled());
    // Logging without a log file must be harmless, and the link's target must be neither emptied
    // nor added to.
    GetLogger().Log("secret");
    EXPECT_EQ(ReadFile(target), "keep me");
}

TEST_F(ApplyCommandLineTest, LogFileInAMissingFolderGivesOneErrorBox)
{
    const std::string path = dir_ + "/missing/trace.log";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Logfile \"" + path + "\":" + std::strerror(ENOENT));
    Apply({"-D" + path});
    EXPECT_FALSE(GetLogger().IsEnabled());
}

// A capture that cannot be opened comes back as an empty string, with no failure reported here.
std::string ReadCapture(const std::string& name)
{
    std::ifstream in(std::string(HALVEX_SHARED_DATA) + "/z3950/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives the bytes as spaced pairs, the form searched for in the log's data dump: "secret" becomes
// "73 65 63 72 65 74".
std::string LowerHex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would index outside the digits.
    for (unsigned char c : text) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST_F(ApplyCommandLineTest, LogMasksPasswordsAndAccessControlAnswers)
{
    const std::string path = dir_ + "/trace.log";
    Apply({"-D" + path});
    ASSERT_TRUE(GetLogger().IsEnabled());

    TConnectionHandler handler;
    TConnectionSettings server;
    server.Name = "main";
    server.Address = "127.0.0.1";
    TConnection* connection = handler.AddConnection(server, true);

    TXarInitializeRequest init(connection);
    init.SetString(4, "alice");
    init.SetString(5, "Zq9#pw");
    DecodePDU(init.Encode());
    TXarAccessControlResponse prompt(connection);
    prompt.AddPromptResponse(1, "Kt7%an");
    DecodePDU(prompt.Encode());
    TXarSimpleAccessControlResponse simple(connection);
    simple.SetSimpleForm("Wm3&ok");
    DecodePDU(simple.Encode());
    // Captured logins: idPass and the open form, both with "secret".
    DecodePDU(ReadCapture("01-initRequest-idPass-alice-secret.ber"));
    DecodePDU(ReadCapture("03-initRequest-open-alice_secret-k8.ber"));
    // Taken down before the file is read back, so the log is complete.
    SetLogger(nullptr);

    const std::string log = ReadFile(path);
    // These two finds prove that the log holds the dump and the user name. Without them an empty
    // log would pass the checks below.
    EXPECT_NE(log.find("Encoded data:"), std::string::npos);
    EXPECT_NE(log.find("alice"), std::string::npos);
    for (const std::string secret : {"Zq9#pw", "Kt7%an", "Wm3&ok", "secret"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(log.find(secret), std::string::npos);
        EXPECT_EQ(log.find(LowerHex(secret)), std::string::npos);
    }
}

}  // namespace
}  // namespace halvex
