/*
 * Checks the converter at two levels: the first two tests call the parser and the conversion
 * directly, and the last two run the built program as a separate process. The program tests keep
 * their files in a TFolder, which removes them at the end, and judge a run by its exit code, its
 * error text and the output file.
 */
#include "converter/conversion_rules.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "utilities/testing/process.h"

namespace halvex::converter {
namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Owns a temporary directory for one test. The destructor removes it with its contents, so paths
// from Write and Path are good only while the object lives.
class TFolder {
public:
    TFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvex-convert-test-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so the pattern holds the
        // real name afterwards. On failure path_ stays empty.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TFolder()
    {
        // The overload with an error code reports a failed removal without throwing, as a
        // destructor must not let an exception out.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = path_ + "/" + name;
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the path is handed to another process.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const std::string kUnimarcRules =
    std::string(HALVEX_SOURCE_DIR) + "/data/USEMARCON/UnimarcToMARC21/UnimarcToMARC21.ini";

TEST(ConversionRules, RulesThatCannotBeReadNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"leader 24 a", "line 1"},
        {"# fine\nleader 5 ab", "line 2"},
        {"field 200 245 10", "line 1"},
        {"field 001 245 ## a=a", "line 1"},
        {"field 001 001 ## *", "line 1"},
        {"field 200 245 1 a=a", "line 1"},
        {"\n\nfield 200 245 10 a=", "line 3"},
        {"field 200 245 10 a+=b", "line 1"},
        {"copy", "line 1"},
        {"copy 2450", "line 1"},
        {"rename 200 245", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        try {
            ParseConversionRules(text);
            // Reached only when the parser accepted the text. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix.
            EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << text << ": " << e.what();
        }
    }
}

TEST(ConversionRules, FieldsMapTheirSubfieldsInTheInputsOrderAndJoinNames)
{
    // "leader 08 #" blanks the "0" after "nam". In "1=" the first indicator is set and the second
    // kept, while "1#" sets both, turning the input's " 1" into "1 ".
    const TConversionRules rules = ParseConversionRules(
        "leader 08 #\n"
        "field 001 001\n"
        "field 200 245 1= a=a e=b f=c\n"
        "field 700 100 1# a+b=a f=d\n"
        "copy 856\n");
    TRecord unimarc;
    unimarc.Leader = "00000nam0 2200000   450 ";
    // The literals are split after \x1f because a hex escape takes in as many hex digits as
    // follow: "\x1fa" would be read as one number. Before "u", which is no hex digit, no split is
    // needed.
    unimarc.Fields = {
        {"001", "FR123"},
        {"100", "  \x1f" "a20240101d2024    m  y0frey50      ba"},
        {"200", "1 \x1f" "aLe petit prince\x1f" "eroman\x1f" "fAntoine de Saint-Exup\xc3\xa9ry\x1f" "aSecond title"},
        {"700", " 1\x1f" "aSaint-Exup\xc3\xa9ry\x1f" "bAntoine de\x1f" "f1900-1944"},
        {"856", "4 \x1fuhttp://example.org/"},
        {"700", " 1\x1f" "cwithout entry element"},
    };
    const TRecord marc = ConvertRecord(rules, unimarc);
    EXPECT_EQ(marc.Leader, "00000nam  2200000   450 ");
    // The 700 field, now 100, sorts ahead of 245. Within 245 the second title stays last, since
    // subfields keep the input's order even when a code repeats.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"001", "FR123"},
        {"100", "1 \x1f" "aSaint-Exup\xc3\xa9ry, Antoine de\x1f" "d1900-1944"},
        {"245", "1 \x1f" "aLe petit prince\x1f" "broman\x1f" "cAntoine de Saint-Exup\xc3\xa9ry\x1f" "aSecond title"},
        {"856", "4 \x1fuhttp://example.org/"},
    };
    std::vector<std::pair<std::string, std::string>> fields;
    for (const TField& field : marc.Fields) fields.emplace_back(field.Tag, field.Data);
    // UNIMARC's 100 has no rule; the second 700 is left without subfields.
    EXPECT_EQ(fields, expected);
}

// The program on a UNIMARC record that yaz-marcdump wrote, its output read
// back by yaz-marcdump.
TEST(ConvertProgram, AUnimarcRecordBecomesMARC21AsYazReadsIt)
{
    const std::string yaz = test_support::FindProgram("yaz-marcdump");
    if (yaz.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    TFolder folder;
    const std::string line = folder.Write(
        "unimarc.line",
        "00000nam0 2200000   450 \n"
        "001 FRBNF123\n"
        "010    $a 2-07-040850-4 $d 7 EUR\n"
        "011    $a 0395-2037\n"
        "100    $a 20240101d1946    m  y0frey50      ba\n"
        "200 1  $a Le petit prince $e avec des aquarelles de l'auteur $f Antoine de Saint-Exupery\n"
        "210    $a Paris $c Gallimard $d 1946\n"
        "215    $a 93 p. $c ill. $d 24 cm\n"
        "700  1 $a Saint-Exupery $b Antoine de $f 1900-1944\n"
        "801  0 $a FR $b BnF\n");
    std::string iso;
    ASSERT_TRUE(test_support::RunProgram(yaz, {"-i", "line", "-o", "marc", line}, iso));
    const std::string input = folder.Write("Input.rec", iso);
    const std::string output = folder.Path() + "/Output.rec";
    const auto run = test_support::RunProcess(HALVEX_CONVERTER_EXE, {kUnimarcRules, input, output});
    // Fatal on purpose: without a successful run there is no output file for yaz-marcdump to read.
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    std::string dump;
    ASSERT_TRUE(test_support::RunProgram(yaz, {"-i", "marc", "-o", "line", output}, dump));
    // The leader's numbers follow from the seven fields: the base address is 24 + 7 * 12 + 1 =
    // 109, and the 218 bytes of field data and the record terminator bring the length to 328.
    // Input fields 100 and 801 leave no field behind; the 100 shown here comes from 700.
    EXPECT_EQ(dump,
              "00328nam  2200109 i 4500\n"
              "001 FRBNF123\n"
              "020    $a 2-07-040850-4 $c 7 EUR\n"
              "022    $a 0395-2037\n"
              "100 1  $a Saint-Exupery, Antoine de $d 1900-1944\n"
              "245 10 $a Le petit prince $b avec des aquarelles de l'auteur $c Antoine de Saint-Exupery\n"
              "260    $a Paris $b Gallimard $c 1946\n"
              "300    $a 93 p. $b ill. $c 24 cm\n"
              "\n");
}

TEST(ConvertProgram, RefusalsLeaveTheOutputAlone)
{
    TFolder folder;
    const std::string rules = folder.Write("rules.ini", "copy *\n");
    const std::string badRules = folder.Write("bad.ini", "rename 200 245\n");
    const std::string broken = folder.Write("broken.rec", "0012xnam  \x1d");
    const std::string output = folder.Write("Output.rec", "earlier");
    // The rule-file cases also pass the broken record and still expect the rule message, which
    // fixes the order of the checks: rules first, then the record. Status 2 stands for a wrong
    // call or bad rules, 1 for the record.
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
        const char* Says;
    } cases[] = {
        {{rules, broken}, 2, "usage: halvex-convert RULES INPUT OUTPUT"},
        {{folder.Path() + "/none.ini", broken, output}, 2, "The rule file cannot be read"},
        {{badRules, broken, output}, 2, "The rule file is not valid: line 1"},
        {{rules, folder.Path() + "/none.rec", output}, 1, "The record file cannot be read"},
        {{rules, broken, output}, 1, "The record cannot be read: record 1"},
    };
    for (const auto& c : cases) {
        const auto run = test_support::RunProcess(HALVEX_CONVERTER_EXE, c.Arguments);
        EXPECT_EQ(run.ExitCode, c.Exit) << c.Says;
        EXPECT_NE(run.Errors.find(c.Says), std::string::npos) << run.Errors;
        // The output file is shared by the cases and not written again between them, so a run that
        // touched it would also fail those after it.
        EXPECT_EQ(ReadText(output), "earlier") << c.Says;
    }
}

}  // namespace
}  // namespace halvex::converter
