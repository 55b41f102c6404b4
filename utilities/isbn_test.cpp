/*
 * Tests TISBNUtils against a table of real ISBNs, against malformed input and, where installed,
 * against Python's stdnum library. Table entries are split into body and last part, so the
 * expected check digit comes from the data and not from the code under test. The last test writes
 * the listed ISBNs to a file, has RunProgram start a Python script on it and compares the counts
 * the script prints. It is skipped when the interpreter or the library is absent.
 */
#include "utilities/isbn.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

// Declared outside the namespaces so that it names the C library's global variable; RunProgram
// passes it on as the child's environment.
extern char** environ;

namespace halvex {
namespace {

// Real ISBNs, hyphenated and checked by python-stdnum (isbn.is_valid and
// isbn.format): registration groups of 1 to 5 digits, and 979 prefixes.
const char* const RealISBNs[] = {
    "0-306-40615-2",      "978-0-306-40615-7",   // group 0
    "0-8044-2957-X",      "978-0-8044-2957-3",   // check X
    "0-9752298-0-X",      "978-0-9752298-0-4",
    "0-13-110362-8",      "978-0-13-110362-7",
    "1-84356-028-3",      "978-1-84356-028-9",
    "3-16-148410-X",      "978-3-16-148410-0",
    "2-07-036822-X",      "978-2-07-036822-8",
    "80-902734-1-6",      "978-80-902734-1-2",   // two-digit groups
    "85-359-0277-5",      "978-85-359-0277-8",
    "84-376-0494-X",      "978-84-376-0494-7",
    "93-86954-21-4",      "978-93-86954-21-3",
    "960-425-059-0",      "978-960-425-059-2",   // three-digit groups
    "951-0-11369-7",      "978-951-0-11369-1",
    "978-602-8519-93-9",
    "9971-5-0210-0",      "978-9971-5-0210-2",   // four-digit group
    "99921-58-10-7",      "978-99921-58-10-4",   // five-digit group
    "979-10-90636-07-1",  "979-8-6024-0545-3",   "979-12-200-0852-5",
};

TEST(ISBN, CheckDigitsAgreeWithRealISBNs) {
    for (const char* isbn : RealISBNs) {
        const std::string s = isbn;
        const std::string last = TISBNUtils::GetLastPart(s);
        // The extra 1 drops the hyphen before the check digit: "0-306-40615-2" becomes
        // "0-306-40615".
        const std::string body = s.substr(0, s.size() - last.size() - 1);
        EXPECT_EQ(TISBNUtils::CheckDigit(body), last) << isbn;
        // A hyphenated ISBN-13 has 13 digits and 4 hyphens, 17 characters; an ISBN-10 has 10 and
        // 3, which is the 13 tested below.
        EXPECT_EQ(TISBNUtils::HasFourParts(body), s.size() == 17) << isbn;
        if (s.size() == 13) {
            std::string digits = TStringWizard::RemoveChar(body, '-');
            EXPECT_EQ(TISBNUtils::ISBN10CheckDigit(digits), last) << isbn;
        }
    }
}

TEST(ISBN, WholeISBNsAreCheckedForFormAndCheckDigit) {
    for (const char* isbn : RealISBNs) {
        EXPECT_TRUE(TISBNUtils::IsValidISBN(isbn)) << isbn;
        EXPECT_TRUE(TISBNUtils::IsValidISBN(TStringWizard::RemoveChar(isbn, '-'))) << isbn;
    }
    // Some rows fail for one reason only. 123-4-5678-9012-8 has the right check digit (26 + 3 * 22
    // = 92, so 8) and is refused for its prefix alone; "-0306406152" is refused just for the
    // leading hyphen.
    const struct {
        const char* ISBN;
        bool Valid;
    } cases[] = {
        {"978962abc", false},       {"97870ABC", false},       {"", false},
        {"0-306-40615-3", false},   {"9780306406158", false},  // wrong check digits
        {"030640615", false},       {"97803064061570", false}, // too short, too long
        {"123-4-5678-9012-8", false},                          // no EAN prefix 978 or 979
        {"0-306-40615--2", false},  {"-0306406152", false},    {"0 306 40615 2", false},
        {"080442957x", true},       {"080442957X", true},      {"9780306406157", true},
    };
    for (const auto& c : cases) EXPECT_EQ(TISBNUtils::IsValidISBN(c.ISBN), c.Valid) << c.ISBN;
}

TEST(ISBN, ISBN10CheckDigitRejectsBadPrefixes) {
    try {
        TISBNUtils::ISBN10CheckDigit("12345678");
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "Invalid ISBN prefix supplied, cannot determine the check digit.");
    }
    EXPECT_THROW(TISBNUtils::ISBN10CheckDigit("12345678a"), EConvertError);
    // Data of the wrong size is a data error, not an assertion.
    EXPECT_THROW(TISBNUtils::CheckDigit("0-306-4061"), EConvertError);
    // Four parts select the ISBN-13 rule, which wants 12 digits; these are 11.
    EXPECT_THROW(TISBNUtils::CheckDigit("978-0-306-4061"), EConvertError);
}

TEST(ISBN, TitleDigitsComeFromTheWholePrefix) {
    struct {
        const char* prefix;
        int digits;
    } const cases[] = {
        {"962-04", 4},     {"962-04567", 1}, {"0-306", 5},      {"99921-58", 2},
        {"9971-5", 4},     {"80-902734", 1}, {"978-0-306", 5},  {"979-10-90636", 2},
        {"978-99921-58", 2}, {"962-045678", 0}, {"99921-5811", 0}, {"962", 0},
        {"962-", 0},       {"9a2-04", 0},    {"1-2-3-4", 0},   {"", 0},
        {"0-306-4", 0},
    };
    // A zero has several causes: "962-045678" uses up all nine digits, "962" has a single part,
    // and "0-306-4" has three parts but no EAN prefix. The count must then be 0, not 10 to the
    // power 0.
    for (const auto& c : cases) {
        EXPECT_EQ(TISBNUtils::GetTitleDigits(c.prefix), c.digits) << c.prefix;
        std::int64_t count = c.digits ? 1 : 0;
        for (int i = 0; i < c.digits; ++i) count *= 10;
        EXPECT_EQ(TISBNUtils::GetTitleCount(c.prefix), count) << c.prefix;
    }
}

TEST(ISBN, FirstAndListedISBNs) {
    const std::string first = TISBNUtils::GetFirstISBN("962-04");
    EXPECT_EQ(first.substr(0, 12), "962-04-0000-");
    EXPECT_EQ(first, "962-04-0000-" + TISBNUtils::ISBN10CheckDigit("962040000"));
    EXPECT_EQ(TISBNUtils::GetFirstISBN("978-0-306"), "978-0-306-00000-3");

    const std::string list = TISBNUtils::GetAllISBNs("962-04567");
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (std::size_t end; (end = list.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(list.substr(pos, end - pos));
    // Holds only if the list ends with CR LF, since pos stops behind the last one found.
    EXPECT_EQ(pos, list.size());
    // ASSERT, because the loop below indexes ten lines.
    ASSERT_EQ(lines.size(), 10u);
    for (int n = 0; n < 10; ++n) {
        const std::string body = "962-04567-" + std::to_string(n);
        EXPECT_EQ(lines[n], body + "-" + TISBNUtils::CheckDigit(body));
    }
}

TEST(ISBN, PrefixWithoutTitleDigitsIsAnError) {
    for (const char* prefix : {"962-045678", "978-99921-5811", "962", "x-y"}) {
        EXPECT_THROW(TISBNUtils::GetFirstISBN(prefix), EInvalidArgument) << prefix;
        EXPECT_THROW(TISBNUtils::GetAllISBNs(prefix), EInvalidArgument) << prefix;
    }
}

// Runs argv with stdout to a file; the exit status, or -1 when it cannot start.
int RunProgram(const std::vector<std::string>& args, const std::string& out) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which stay alive until the child has ended.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every ISBN listed for a prefix of each group length must satisfy stdnum.
TEST(ISBN, ListedISBNsPassStdnum) {
    const std::string python = "/usr/bin/python3";
    if (access(python.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << python;
    // Names of this process's own: two runs of this test at once shared one
    // list file and read each other's half-written lines.
    const std::string dir = ::testing::TempDir() + "/halvex_isbn-" + std::to_string(::getpid());
    const std::string in = dir + "_list.txt", out = dir + "_out.txt";
    std::int64_t listed = 0;
    {
        // The inner block closes the stream, so the whole list is written out before Python reads
        // it. Binary mode keeps each CR LF as it is.
        std::ofstream f(in, std::ios::binary);
        for (const char* prefix : {"0-306", "80-902734", "960-425", "9971-5", "99921-58",
                                   "978-0-306", "979-10-90636", "979-8-6024"}) {
            f << TISBNUtils::GetAllISBNs(prefix);
            listed += TISBNUtils::GetTitleCount(prefix);
        }
    }
    // The text after the last CR LF is empty, and [:-1] removes it. Exit code 77 tells a missing
    // library from a failing script. Up to five rejected ISBNs are printed, to show in the failure
    // message.
    const char* script =
        "import sys\n"
        "try:\n"
        "    from stdnum import isbn\n"
        "except ImportError:\n"
        "    sys.exit(77)\n"
        "lines = open(sys.argv[1], newline='').read().split('\\r\\n')[:-1]\n"
        "bad = [l for l in lines if not isbn.is_valid(l)]\n"
        "print(len(lines), len(bad), ' '.join(bad[:5]))\n";
    const int rc = RunProgram({python, "-c", script, in}, out);
    if (rc == 77) GTEST_SKIP() << "python3-stdnum not installed";
    ASSERT_EQ(rc, 0);
    std::ifstream f(out);
    std::stringstream ss;
    ss << f.rdbuf();
    // The ISBN-10 prefixes give 100000 + 10 + 1000 + 10000 + 100, the ISBN-13 ones 100000 + 100 +
    // 10000.
    EXPECT_EQ(listed, 221210);
    // With no rejected ISBN the joined list is empty, but print still puts a space before it.
    EXPECT_EQ(ss.str(), std::to_string(listed) + " 0 \n");
    std::remove(in.c_str());
    std::remove(out.c_str());
}

}  // namespace
}  // namespace halvex
