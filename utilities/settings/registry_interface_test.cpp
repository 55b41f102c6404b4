/*
 * Checks the typed settings against the raw bytes in the store, in both directions: values written
 * raw are read through TRegistryInterface, and values written through it are inspected raw.
 * Further tests cover two objects on one section, a second process, a store that cannot be created
 * and the language settings built on the same class. The fixture gives each test a store directory
 * of its own, so value names can be reused freely between tests.
 */
#include "utilities/settings/registry_interface.h"

#include <sys/wait.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <functional>

#include "utilities/settings/language_registry.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

using testing_support::Dword;
using testing_support::SettingsTest;

// Computes the expected bytes apart from the code under test, so a byte-order mistake there cannot
// cancel itself out: byte i holds bits 8*i to 8*i+7.
std::string DoubleBytes(double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    std::string d(8, '\0');
    for (int i = 0; i < 8; ++i) d[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return d;
}

class RegistryInterfaceTest : public SettingsTest {};

// What a stored value of some type and size reads as, per kind of read.
TEST_F(RegistryInterfaceTest, ReadsTakeOnlyTheRightTypeAndSize) {
    enum Kind { Bool, Integer, String, Char, DateTime };
    struct Case {
        const char* what;
        TRegDataType type;
        std::string data;
        Kind kind;
        std::string expected;  // the read's result as text
    };
    // Data with a zero byte is built with an explicit length, because a std::string made from a
    // plain literal stops at the first zero. The expand string counts 9: six for %HOME%, then the
    // backslash, the x and the terminator. In the 8-byte DWORD case the low four bytes alone would
    // read as 1, so only the size check turns it down.
    const Case cases[] = {
        {"DWORD 2 is true", TRegDataType::rdInteger, Dword(2), Bool, "1"},
        {"DWORD 0 is false", TRegDataType::rdInteger, Dword(0), Bool, "0"},
        {"high byte set is true", TRegDataType::rdInteger, Dword(0x01000000), Bool, "1"},
        {"text 1 is no Boolean", TRegDataType::rdString, std::string("1\0", 2), Bool, "default"},
        {"3-byte DWORD is no Boolean", TRegDataType::rdInteger, std::string(3, '\1'), Bool, "default"},
        {"binary 4 bytes is no Boolean", TRegDataType::rdBinary, Dword(1), Bool, "default"},
        {"negative DWORD", TRegDataType::rdInteger, Dword(0xFFFFFFFB), Integer, "-5"},
        {"text number is no Integer", TRegDataType::rdString, std::string("12\0", 3), Integer, "default"},
        {"8-byte DWORD is no Integer", TRegDataType::rdInteger, Dword(1) + Dword(0), Integer, "default"},
        {"text up to its zero", TRegDataType::rdString, std::string("ab\0cd", 5), String, "ab"},
        {"text without zero", TRegDataType::rdString, "abc", String, "abc"},
        {"empty data", TRegDataType::rdString, "", String, ""},
        {"expand string unexpanded", TRegDataType::rdExpandString, std::string("%HOME%\\x\0", 9), String,
         "%HOME%\\x"},
        {"DWORD is no String", TRegDataType::rdInteger, Dword(1), String, "default"},
        {"binary is no String", TRegDataType::rdBinary, "abc", String, "default"},
        {"first character", TRegDataType::rdString, std::string("$x\0", 3), Char, "$"},
        {"empty text gives default char", TRegDataType::rdString, std::string("\0", 1), Char, "default"},
        {"8-byte binary", TRegDataType::rdBinary, DoubleBytes(45292.75), DateTime, "45292.750000"},
        {"4-byte binary is no DateTime", TRegDataType::rdBinary, Dword(1), DateTime, "default"},
        {"DWORD is no DateTime", TRegDataType::rdInteger, Dword(1), DateTime, "default"},
    };
    TRegistryInterface settings("Test");
    // A second store object on the same section; what it writes must reach settings without
    // reopening anything.
    auto raw = Raw("Test");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same value, so the type changes from row to row as well as the
        // data.
        raw->WriteValue("V", c.type, c.data);
        std::string got;
        switch (c.kind) {
            case Bool: {
                // A Boolean has no spare value to mark the default, so it is read with both
                // defaults. DWORD 2 gives true twice and counts as "1"; the 3-byte value gives
                // false and true, which differ, so the default was used.
                bool a = settings.ReadBool("V", false), b = settings.ReadBool("V", true);
                got = a != b ? "default" : (a ? "1" : "0");
                break;
            }
            case Integer: {
                // 77 marks the default, so no Integer case may store 77; '#' and -1.0 play the
                // same part for the character and the date below.
                auto a = settings.ReadInteger("V", 77);
                got = a == 77 ? "default" : std::to_string(a);
                break;
            }
            case String: got = settings.ReadString("V", "default"); break;
            case Char: {
                char a = settings.ReadChar("V", '#');
                got = a == '#' ? "default" : std::string(1, a);
                break;
            }
            case DateTime: {
                double a = settings.ReadDateTime("V", -1.0);
                // std::to_string prints a double with six decimals, hence "45292.750000" in the
                // table.
                got = a == -1.0 ? "default" : std::to_string(a);
                break;
            }
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(RegistryInterfaceTest, WritesStoreTheRegistryForms) {
    TRegistryInterface settings("Test");
    settings.WriteBool("B", true);
    settings.WriteInteger("I", -2);
    settings.WriteString("S", "Größe");
    settings.WriteChar("C", '$');
    settings.WriteDateTime("D", 45292.75);
    auto raw = Raw("Test");
    // ASSERT_TRUE returns from the lambda alone, so a missing value ends its own check before v is
    // dereferenced and the remaining values are still compared.
    auto expect = [&](const char* name, TRegDataType type, const std::string& data) {
        auto v = raw->ReadValue(name);
        ASSERT_TRUE(v) << name;
        EXPECT_EQ(v->Type, type) << name;
        EXPECT_EQ(v->Data, data) << name;
    };
    expect("B", TRegDataType::rdInteger, Dword(1));
    // -2 as an unsigned 32-bit number, stored as FE FF FF FF.
    expect("I", TRegDataType::rdInteger, Dword(0xFFFFFFFE));
    expect("S", TRegDataType::rdString, std::string("Größe") + '\0');
    expect("C", TRegDataType::rdString, std::string("$\0", 2));
    expect("D", TRegDataType::rdBinary, DoubleBytes(45292.75));

    // A write replaces the value whatever its old type.
    settings.WriteString("B", "text");
    EXPECT_EQ(settings.ReadString("B", ""), "text");
    // Both defaults come back unchanged, which shows that the old DWORD is gone and that text does
    // not pass as a Boolean.
    EXPECT_TRUE(settings.ReadBool("B", true));
    EXPECT_FALSE(settings.ReadBool("B", false));
}

TEST_F(RegistryInterfaceTest, ReadNeverWritesAndTheSectionExists) {
    {
        TRegistryInterface settings("Fresh");
        EXPECT_EQ(settings.ReadInteger("Missing", 5), 5);
        // The current path is reported without the leading backslash that ProductKey carries.
        EXPECT_EQ(settings.GetRegistry().GetCurrentPath(), "SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Fresh");
    }
    TRegistry raw;
    EXPECT_TRUE(raw.KeyExists("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Fresh"));
    ASSERT_TRUE(raw.OpenKey("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Fresh", false));
    // Asking for "Missing" handed back 5 but must not have stored it: the constructor creates the
    // key, and reading leaves it empty.
    EXPECT_TRUE(raw.GetValueNames().empty());
}

TEST_F(RegistryInterfaceTest, ValuesOutliveTheObjectAndAreSeenAtOnce) {
    TRegistryInterface first("Test");
    // The section differs only in case, as do the value names below: both objects must reach the
    // same key and the same values.
    TRegistryInterface second("test");
    first.WriteInteger("Shared", 1);
    EXPECT_EQ(second.ReadInteger("shared", 0), 1);
    second.WriteInteger("SHARED", 2);  // the last write wins
    EXPECT_EQ(first.ReadInteger("Shared", 0), 2);

    // What one run writes the next reads.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int status = 0;
        // No exception may leave this block, or the child would unwind into the test runner and
        // carry on as a second copy of it.
        try {
            TLanguageRegistryInterface language;
            language.SetLanguageName("Finnish");
            language.SetWelshEnabled(false);
        } catch (...) {
            status = 1;
        }
        // _exit skips the static destructors and exit handlers copied from the parent, and no
        // fixture teardown runs in the child, so the directory the parent still needs is not
        // removed.
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The parent reads only after the child has ended normally with status 0; a failure in the
    // child shows up here rather than as a wrong language below.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    TLanguageRegistryInterface language;
    EXPECT_EQ(language.GetLanguageName(), "Finnish");
    EXPECT_FALSE(language.GetWelshEnabled());
}

TEST_F(RegistryInterfaceTest, UnusableStoreGivesDefaultsAndRefusesWrites) {
    // A regular file stands where a directory would be needed, so nothing can be created beneath
    // it.
    std::string blocker = dir_ + "/blocker";
    { std::ofstream(blocker) << "x"; }
    // Replaces the path set by SetUp; TearDown still restores the value from before the test,
    // since that was saved earlier.
    setenv("HALVEX_CONFIG_DIR", (blocker + "/halvex").c_str(), 1);
    // Construction must succeed even though the key cannot be opened; the trouble surfaces at the
    // first write.
    TRegistryInterface settings("Test");
    EXPECT_EQ(settings.ReadString("Name", "dflt"), "dflt");
    EXPECT_TRUE(settings.ReadBool("Flag", true));
    try {
        settings.WriteBool("Flag", false);
        // Reached only when the write did not throw.
        FAIL() << "write accepted";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(DescribeException(e), "Exception ERegistryException has been raised: Failed to set data for 'Flag'");
    }
}

TEST_F(RegistryInterfaceTest, LanguagesAreAllOfferedToANewUser) {
    TLanguageRegistryInterface language;
    EXPECT_EQ(language.GetLanguageName(), "English");
    ASSERT_EQ(language.GetLanguages().size(), 42u);
    for (const char* word : language.GetLanguages()) EXPECT_TRUE(language.GetLanguageEnabled(word)) << word;
    // The two setters are checked against the raw value names, which are part of the stored
    // format: changing their spelling would lose what users have saved.
    language.SetUkranianEnabled(false);
    language.SetChineseTradEnabled(false);
    auto raw = Raw("Language");
    EXPECT_EQ(raw->ReadValue("UkranianEnabled")->Data, Dword(0));
    EXPECT_EQ(raw->ReadValue("ChineseTradEnabled")->Data, Dword(0));
    EXPECT_FALSE(language.GetLanguageEnabled("Ukranian"));
    // Turning off ChineseTrad must leave Chinese on, as the two are separate values.
    EXPECT_TRUE(language.GetChineseEnabled());
}

}  // namespace
}  // namespace halvex
