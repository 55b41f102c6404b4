/*
 * Checks the server at four levels: direct calls into the password, term, parameter and catalogue
 * code; printed output of the yaz-client program; hand-built BER trees exchanged over a socket;
 * and the built server run as a child process. The tree builders at the top nest: terms and set
 * names become operands, operands join into operations, and these go into a search request whose
 * response HitCount and DiagnosticOf take apart. The two fixture classes keep one server for all
 * their tests, so a record stored by one test is still there for the next. Tests that inject
 * faults, change a password or use TLS start their own server.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <regex>

#include "client/protocol/access_control.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/param_messages.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "platform/net/ssl_io_handler.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/password.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;
using testing::RunYazClient;
using testing::TTestClient;
using testing::TTestServer;

// ---------------------------------------------------------------- trees

TBERValue InitRequest(const std::string& user, const std::string& password)
{
    // Fields 4 and 5 carry the user and the password. Bit 2 of field 8 is requested here, and the
    // init test expects the same bit to be set in the grant. Passing two empty strings is how the
    // access-control tests make the server ask for the login instead of answering at once.
    TXarInitializeRequest request(nullptr);
    request.SetString(4, user);
    request.SetString(5, password);
    request.SetBit(8, 2, true);
    return request.GetPDURecord();
}

// Slot 0, the element's own attribute set, stays absent, so the set named by the enclosing query
// applies. Attribute(1, 4) says the same as yaz-client's "@attr 1=4", a title search.
TBERValue Attribute(int type, int value)
{
    TBERValue element = TBERValue::Sequence(bt::T81);
    element[1] = TBERValue::Integer(type);
    element[2] = TBERValue::Choice(121, TBERValue::Integer(value));
    return element;
}

TBERValue TermOperand(const std::vector<std::pair<int, int>>& attributes, const std::string& term)
{
    // The choices nest from the inside out: 45 marks the term as octets, 102 marks attributes plus
    // term, and 0 marks the node as an operand. TermOperand({{1, 4}}, "computer") is "@attr 1=4
    // computer". An empty term is allowed and is used below to find all titles.
    TBERValue apt = TBERValue::Sequence(bt::T82);
    apt[0] = TBERValue::SequenceOf();
    for (const auto& [type, value] : attributes) apt[0].Items().push_back(Attribute(type, value));
    apt[1] = TBERValue::Choice(45, TBERValue::Text(term, TTagKind::TTbOctets));
    return TBERValue::Choice(0, TBERValue::Choice(102, std::move(apt)));
}

TBERValue SetOperand(const std::string& name)
{
    // The outer choice 0 is the same as for a term, so a set can stand wherever a term can. Choice
    // 31 holds the name of a result set made by an earlier search; a name with no set is answered
    // with diagnostic 30.
    return TBERValue::Choice(0, TBERValue::Choice(31, TBERValue::Text(name, TTagKind::TTbPChar)));
}

TBERValue Operation(int op, TBERValue left, TBERValue right)
{
    // The outer choice 1 tells an operation from an operand, which lets operations nest. The
    // operator is carried by the choice number alone, hence the null value: 0 is and, 1 is or, 2
    // is and-not. The order of the operands matters for 2, which keeps what is in the left one but
    // not in the right one.
    TBERValue operation = TBERValue::Sequence(bt::T112);
    operation[0] = std::move(left);
    operation[1] = std::move(right);
    operation[2] = TBERValue::Choice(op, TBERValue::Null());
    return TBERValue::Choice(1, std::move(operation));
}

// The three bounds decide how many records come with the response. Up to small hits, all of them
// come; from large hits on, none; in between, at most medium of them. With the defaults 0, 1 and
// 0, a single hit already counts as a large set, so only the count comes back.
TBERValue SearchRequest(const std::string& set, TBERValue structure, int small = 0, int large = 1, int medium = 0,
                        bool replace = true)
{
    TBERValue pdu = TBERValue::Choice(22, TBERValue::Sequence(bt::T118));
    // A reference into pdu, not a copy: filling request fills the tree that is returned.
    TBERValue& request = pdu.GetAlternative();
    request[1] = TBERValue::Integer(small);
    request[2] = TBERValue::Integer(large);
    request[3] = TBERValue::Integer(medium);
    // With 0 here, a search that names an existing set is refused with diagnostic 21 instead of
    // overwriting that set.
    request[4] = TBERValue::Integer(replace ? 1 : 0);
    request[5] = TBERValue::Text(set, TTagKind::TTbPChar);
    request[6] = TBERValue::StrList({"Default"});
    // Slots 7 and 8, the element set names for small and medium sets, are left absent. Slot 9 asks
    // for MARC 21 records by the object identifier of that syntax.
    request[9] = TBERValue::Text("1.2.840.10003.5.10", TTagKind::TTbPOID);
    TBERValue query = TBERValue::Sequence(bt::T116);
    // Names Bib-1 as the attribute set of the whole query, which Attribute relies on. Choice 1 on
    // slot 10 marks a type-1 (RPN) query.
    query[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbPOID);
    query[1] = std::move(structure);
    request[10] = TBERValue::Choice(1, std::move(query));
    return pdu;
}

TBERValue PresentRequest(const std::string& set, int start, int count)
{
    // Positions start at 1, and start must lie within the set. A count that runs past the end is
    // cut short: starting at the last record and asking for 10 gives 1. Starting one past the end
    // gives diagnostic 13.
    TBERValue pdu = TBERValue::Choice(24, TBERValue::Sequence(bt::T120));
    TBERValue& request = pdu.GetAlternative();
    request[1] = TBERValue::Text(set);
    request[2] = TBERValue::Integer(start);
    request[3] = TBERValue::Integer(count);
    request[5] = TBERValue::Text("1.2.840.10003.5.10", TTagKind::TTbOID);
    return pdu;
}

// Slot 1 is read without looking at the choice, so the caller must hold a search response (choice
// 23). On another kind of reply the same slot means something else.
int64_t HitCount(const TBERValue& searchResponse) { return searchResponse.GetAlternative()[1].GetInt(); }

int DiagnosticOf(const TBERValue& records)
{
    // Presence is tested before the choice, as a response without records has nothing to choose
    // from. Only choice 130, one diagnostic for the whole request, gives its condition code.
    // Returned records give 0, even when one of them is a diagnostic for its own position.
    return records.IsPresent() && records.GetChoice() == 130 ? static_cast<int>(records.GetAlternative()[1].GetInt())
                                                             : 0;
}

// A client logged in as alice.
std::unique_ptr<TTestClient> LoggedIn(int port)
{
    // EXPECT is used because gtest's ASSERT macros return without a value and so fit only void
    // functions. A refused login is therefore reported here and the client is still handed back.
    // Choice 21 is the init response, and 1 in its slot 5 means granted.
    auto client = std::make_unique<TTestClient>(port);
    const TBERValue response = client->Exchange(InitRequest("alice", "secret"));
    EXPECT_EQ(response.GetChoice(), 21);
    EXPECT_EQ(response.GetAlternative()[5].GetInt(), 1);
    return client;
}

// ---------------------------------------------------------------- units

TEST(PasswordTest, HashesAreSaltedAndVerified)
{
    // The same password hashed twice must differ, so a fresh salt goes into each hash, and the
    // salt has to be stored with it for both to verify later.
    const std::string first = HashPassword("secret");
    const std::string second = HashPassword("secret");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find("secret"), std::string::npos);
    EXPECT_TRUE(VerifyPassword("secret", first));
    EXPECT_TRUE(VerifyPassword("secret", second));
    EXPECT_FALSE(VerifyPassword("Secret", first));
    EXPECT_FALSE(VerifyPassword("", first));
    // Malformed stored values must give false and not throw. They cover empty text, a bare
    // password, an iteration count of 0, a salt that is not hexadecimal, another algorithm's name,
    // and a value whose last field is far shorter than a SHA-256 result.
    for (const char* broken : {"", "secret", "pbkdf2-sha256$0$00$00", "pbkdf2-sha256$100000$zz$00",
                               "md5$100000$00$00", "pbkdf2-sha256$100000$0011$0011"})
        EXPECT_FALSE(VerifyPassword("secret", broken)) << broken;
}

// The test users' stored passwords are checked as any stored password.
TEST(PasswordTest, TheTestUsersStoredPasswordsVerify)
{
    const struct {
        const char* stored;
        const char* password;
    } users[] = {{test_passwords::kAlice, "secret"},
                 {test_passwords::kBob, "builder"},
                 {test_passwords::kCarol, "changeme"},
                 {test_passwords::kDora, "reasons"},
                 {test_passwords::kIris, "register"}};
    for (const auto& user : users) {
        EXPECT_TRUE(VerifyPassword(user.password, user.stored)) << user.password;
        // One added character must already fail, so a match on the leading part is not enough.
        EXPECT_FALSE(VerifyPassword(std::string(user.password) + "x", user.stored)) << user.password;
    }
}

TEST(DisplayFormsTest, TheDesksTitleAndHeadingWithoutClosingPunctuation)
{
    // Separators at the end (" /", " :", a comma) and one closing full stop are dropped. A full
    // stop stays after a single initial, as in "R. R.", and an ellipsis stays whole. A " /" at the
    // end of $a ends the title, so the $b after it is left out; after " :" the $b is joined on.
    struct {
        const char* Title;  // 245 $a, then $b
        const char* TitleB;
        const char* Heading;  // 100 $a
        const char* ShownTitle;
        const char* ShownHeading;
    } cases[] = {
        // A statement of responsibility coded as $b, a heading's full stop.
        {"Rising tides /", "Nora Roberts.", "Roberts, Nora.", "Rising tides", "Roberts, Nora"},
        {"Emma :", "a novel /", "Austen, Jane,", "Emma : a novel", "Austen, Jane"},
        {"The Hobbit.", "", "Tolkien, J. R. R.", "The Hobbit", "Tolkien, J. R. R."},
        {"Wait...", "", "Smith, J.", "Wait...", "Smith, J."},
    };
    for (const auto& c : cases) {
        TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"100", DataField("1 ", {{'a', c.Heading}})});
        std::vector<std::pair<char, std::string>> title = {{'a', c.Title}};
        // A case without $b gets no such subfield at all, which is not the same record as one with
        // an empty $b.
        if (*c.TitleB) title.push_back({'b', c.TitleB});
        record.Fields.push_back({"245", DataField("10", title)});
        const TDisplayForms forms = DisplayForms(BuildIso(record));
        EXPECT_EQ(forms.Title, c.ShownTitle) << c.Title;
        EXPECT_EQ(forms.Author, c.ShownHeading) << c.Heading;
    }
}

TEST(NormalizeTermTest, Cases)
{
    // The use attribute picks the rule. Words are lower-cased, punctuation becomes a space, and
    // runs of spaces shrink to one with none at the ends. An ISBN instead loses its hyphens and
    // whatever follows the number: "0-8044-2957-X (pbk.)" becomes "080442957x". A text of
    // punctuation alone becomes empty, and an accented letter keeps its accent.
    struct TCase {
        const char* Text;
        int Use;
        const char* Expected;
    } cases[] = {
        {"  The  Computer, Programming! ", kUseTitle, "the computer programming"},
        {"Aïda", kUseTitle, "aïda"},
        {"0-8044-2957-X (pbk.)", kUseIsbn, "080442957x"},
        {"...", kUseAny, ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(NormalizeTerm(c.Text, c.Use), c.Expected) << c.Text;
}

TEST(ParameterTableTest, ReadsEveryForm)
{
    // A line holds a kind, a number, a form and the value. A semicolon separates the two lists of
    // the codes form, a backslash before the line end joins the next line on, and a backslash
    // before a quote keeps the quote in the text.
    TParameterTable table;
    table.LoadText("# comment\n"
                   "0 1 text Halvex Demo Library\n"
                   "0 2 codes 1 2 3 ; \"one\" \"two\"\n"
                   "2 10 pairs \"EUR\" \"Euro\" \"USD\" \"US dollar\"\n"
                   "0 13 tree [1 \"Main \\\"Library\\\"\" [2 3]] \\\n"
                   "          [4 \"Branch\"]\n"
                   "0 1 text replaced\n",
                   "test");
    // Five entries are written but "0 1" occurs twice, which leaves four: numbers 2, 13 and 1 of
    // kind 0, and number 10 of kind 2.
    ASSERT_EQ(table.GetEntries().size(), 4u);
    // An empty list of numbers asks for all entries of the kind.
    const TBERValue general = table.Payload(0, {});
    // The entries sit in slot 2 in the order 2, 13, 1. The repeated number 1 takes the place of
    // its later line, at the end, which is why the replaced text is looked for at index 2. In an
    // entry, slot 0 is the number and slot 1 the value.
    ASSERT_EQ(general[2].GetCount(), 3u);
    // A number given twice keeps the later line.
    EXPECT_EQ(general[2][2][0].GetInt(), 1);
    EXPECT_EQ(general[2][2][1].GetAlternative().GetText(), "replaced");
    const TBERValue& codes = general[2][0][1];
    // The form shows as the choice of the value: 4 for codes, whose two lists become alternatives
    // 0 and 1, and 7 for a tree.
    EXPECT_EQ(codes.GetChoice(), 4);
    EXPECT_EQ(codes.GetAlternative()[0].GetCount(), 3u);
    EXPECT_EQ(codes.GetAlternative()[1][1].GetText(), "two");
    const TBERValue& tree = general[2][1][1];
    ASSERT_EQ(tree.GetChoice(), 7);
    ASSERT_EQ(tree.GetAlternative().GetCount(), 2u);
    // The first row is the list 1, "Main \"Library\"", [2 3]. Index 1 is thus the text and index 2
    // the nested list, which has choice 3.
    const TBERValue& row = tree.GetAlternative()[0].GetAlternative();
    EXPECT_EQ(row[1].GetAlternative().GetText(), "Main \"Library\"");
    EXPECT_EQ(row[2].GetChoice(), 3);
    // Only the numbers asked for, and the payload encodes through the tables.
    const TBERValue circulation = table.Payload(2, {10, 99});
    // Number 99 has no line in kind 2. It is left out of the answer without an error, so only
    // number 10 remains.
    ASSERT_EQ(circulation[2].GetCount(), 1u);
    EXPECT_NO_THROW(EncodeValue(TBERValue::ExternalValue("1.2.840.10003.10.1000.24.1", general),
                                ber_tables::T68[0]));
}

TEST(ParameterTableTest, AProfilesLineReplacesThePlainOne)
{
    // A number may be followed by a slash and a profile name. A profile with a line of its own
    // gets that line; others, such as "librarian" here, fall back to the plain one.
    TParameterTable table;
    table.LoadText("0 9 tree [\"recordAccess.delete\" 1]\n"
                   "0 9/clerk tree [\"recordAccess.delete\" 0]\n"
                   "0 5 text Library\n",
                   "test");
    // Walks from the payload to one cell: entry 0, its value, row 0 of the tree, then column 1,
    // the setting beside "recordAccess.delete". The count of 1 shows that a profile's line takes
    // the place of the plain line and is not sent in addition to it.
    auto deleteValue = [&](const std::string& profile) {
        const TBERValue payload = table.Payload(0, {9}, profile);
        EXPECT_EQ(payload[2].GetCount(), 1u);
        return payload[2][0][1].GetAlternative()[0].GetAlternative()[1].GetAlternative().GetInt();
    };
    EXPECT_EQ(deleteValue(""), 1);
    EXPECT_EQ(deleteValue("librarian"), 1);
    EXPECT_EQ(deleteValue("clerk"), 0);
    // For the clerk, number 9 counts once although two lines exist, and number 5 is taken from its
    // plain line: two entries, not three.
    EXPECT_EQ(table.Payload(0, {}, "clerk")[2].GetCount(), 2u);
}

TEST(ParameterTableTest, ErrorsNameTheLine)
{
    // A message starts with the source name given to LoadText and the line number counted from 1,
    // so an error on the second line reads "test:2:". Record paths that climb out of the directory
    // or are absolute get another message than a missing file, so the two causes can be told
    // apart.
    struct TCase {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"0 1 text ok\nx 2 text no\n", "test:2: number expected"},
        {"7 1 text no\n", "test:1: kind 0 to 3"},
        {"0 1 blob no\n", "test:1: form text"},
        {"0 1 tree [1 2\n", "test:1: ']' expected"},
        {"0 1 pairs \"a\"\n", "test:1: '\"' expected"},
        {"0 1 codes 1 ; \"open\n", "test:1: unterminated text"},
        {"0 1 record ../views/20001.mrc\n", "test:1: record file \"../views/20001.mrc\" must lie below"},
        {"0 1 record /etc/passwd\n", "test:1: record file \"/etc/passwd\" must lie below"},
        {"0 1 record no-such-file.mrc\n", "test:1: cannot read the record file"},
    };
    for (const TCase& c : cases) {
        TParameterTable table;
        try {
            table.LoadText(c.Text, "test");
            // Reached only if the broken text loaded without an exception.
            ADD_FAILURE() << c.Text;
        } catch (const EParameterFileError& e) {
            // Only a part of the message is compared, so the wording after the expected text may
            // change.
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
    }
}

TEST(ParameterTableTest, ARecordIsTheFilesOctetsBesideTheParameterFile)
{
    testing::TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "views");
    // The length is given because the text holds a zero octet, at which a plain C string would
    // end. The literal is split after \x1F because the following "a" would otherwise be read as a
    // further hexadecimal digit.
    const std::string octets("00026nzx\x1E\x1F" "a\r\n\0end\x1D", 17);
    // Binary mode keeps the \r\n as it is. The stream is a temporary, closed at the end of the
    // statement, so the octets are in the file before LoadFile reads it.
    std::ofstream(dir.Path() / "views" / "v.mrc", std::ios::binary) << octets;
    // The path in the line is resolved from the directory of the parameter file, not from the
    // working directory of the test.
    std::ofstream(dir.Path() / "p.txt") << "0 20001 record views/v.mrc\n";
    TParameterTable table;
    table.LoadFile((dir.Path() / "p.txt").string());
    const TBERValue* value = table.Find(0, 20001);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetChoice(), 5);
    EXPECT_EQ(value->GetAlternative().GetText(), octets);
}

TEST(CatalogueTest, LoadsAllOrNothingAndIgnoresATruncatedTail)
{
    testing::TTempDir dir;
    TCatalogue catalogue((dir.Path() / "c.db").string());
    std::ifstream in(testing::SharedMarc("microlif.001"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cutting 10 octets damages only the last of the 18 records, so 17 load.
    const std::string cut = text.substr(0, text.size() - 10);
    EXPECT_EQ(catalogue.LoadRecords(cut), 17);
    EXPECT_EQ(catalogue.GetRecordCount(), 17);
    // Loading adds and does not look for duplicates: the 17 records from before stay and 18 more
    // come in, 35 in all.
    EXPECT_EQ(catalogue.LoadRecords(text), 18);
    EXPECT_EQ(catalogue.GetRecordCount(), 35);
}

// Two words of one field within a distance, in either order unless ordered.
TEST(CatalogueTest, ProximityCountsTheWordsBetweenInOneField)
{
    testing::TTempDir dir;
    TCatalogue catalogue((dir.Path() / "c.db").string());
    catalogue.LoadFile(testing::SharedMarc("zebra-sample-marc.mrc"));
    // Leaves all other fields of the query at their defaults, so a case differs only in the index
    // and the word.
    auto term = [](int use, const char* text) {
        TTermQuery query;
        query.Use = use;
        query.Term = text;
        return query;
    };
    const TTermQuery program = term(kUseTitle, "program"), computer = term(kUseTitle, "computer");
    // Proximity looks only within the records it is handed, here those that have both words in the
    // title.
    const TRecordIds both = catalogue.Search(term(kUseTitle, "program computer"));
    ASSERT_FALSE(both.empty());  // "How to program a computer"
    // One word, "a", lies between "program" and "computer", so the distance is 1. Relation 1 means
    // less than, 2 at most and 3 exactly: 0 with relation 2 fails, 1 with relation 3 holds, 1 with
    // relation 1 fails and 2 with relation 1 holds. Swapping the words matters only when Ordered
    // is set.
    const struct {
        int Distance, Relation;
        bool Ordered, Reversed, Found;
    } cases[] = {
        {0, 2, false, false, false}, {1, 2, false, false, true}, {5, 2, false, true, true},
        {1, 3, false, false, true},  {2, 3, false, false, false}, {1, 1, false, false, false},
        {2, 1, false, false, true},  {1, 2, true, false, true},  {1, 2, true, true, false},
    };
    for (const auto& c : cases) {
        const TRecordIds found = catalogue.Proximity(c.Reversed ? computer : program, c.Reversed ? program : computer,
                                                     c.Distance, c.Relation, c.Ordered, both);
        EXPECT_EQ(!found.empty(), c.Found) << c.Distance << " " << c.Relation << " " << c.Ordered << " " << c.Reversed;
    }
    TTermQuery truncated = term(kUseTitle, "comp");
    // "comp" stands for any word that begins so, and "computer" is still one word away.
    truncated.RightTruncation = true;
    EXPECT_FALSE(catalogue.Proximity(program, truncated, 1, 2, false, both).empty());
    // The two words must be sought in the same index, and relation 4 is not among the known ones.
    // Both are errors, not empty results.
    EXPECT_THROW(catalogue.Proximity(program, term(kUseAuthor, "x"), 1, 2, false, both), ESearchError);
    EXPECT_THROW(catalogue.Proximity(program, computer, 1, 4, false, both), ESearchError);
}

// A loaded title keeps the 001 it came with: its control number finds it, and
// not the record whose number happens to be the digits of that 001.
TEST(CatalogueTest, AControlNumberFindsTheRecordWhoseOwn001ReadsSo)
{
    testing::TTempDir dir;
    TCatalogue catalogue((dir.Path() / "c.db").string());
    // The third argument adds a 035 number. The fourth record uses it to carry the same text that
    // the third has as its 001, so a lookup that also took 035 into account would find two
    // records.
    auto title = [](const char* control, const char* text, const char* local = nullptr) {
        TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Set("001", control);
        if (local) record.Set("035", DataField("  ", {{'a', local}}));
        record.Set("245", DataField("10", {{'a', text}}));
        return BuildIso(record);
    };
    ASSERT_EQ(catalogue.LoadRecords(title("first", "First") + title("   97051141", "Second") +
                                    title("hxgen00001", "Third") + title("x", "Fourth", "hxgen00001")),
              4);
    const TRecordIds all = catalogue.AllRecords();
    ASSERT_EQ(all.size(), 4u);
    // Leading blanks and letter case do not count: "97051141" finds the 001 stored with three
    // blanks before it, and "HXGEN00001" the lower-case one. The expected values index the list of
    // all record ids, so that list must be in loading order.
    const struct {
        const char* Term;
        int64_t Found;  // index into all, -1 none
    } cases[] = {
        {"   97051141", 1}, {"97051141", 1}, {"hxgen00001", 2}, {"HXGEN00001", 2},
        {"ocm0000", -1},    {"nothing", -1},
    };
    for (const auto& c : cases) {
        TTermQuery query;
        query.Use = kUseBibId;
        query.Term = c.Term;
        // The search index and the direct lookup must agree on each term; no match is an empty
        // list for the one and -1 for the other.
        EXPECT_EQ(catalogue.Search(query), c.Found < 0 ? TRecordIds() : TRecordIds{all[c.Found]}) << c.Term;
        EXPECT_EQ(catalogue.RecordOfControlNumber(c.Term), c.Found < 0 ? -1 : all[c.Found]) << c.Term;
    }
    // A number no 001 reads is the record's own number, as before.
    EXPECT_EQ(catalogue.RecordOfControlNumber("ocm" + std::to_string(all[3])), all[3]);
}

// A database whose indexes an older server made is indexed again on opening:
// the notes index and the filters' codes are there afterwards.
TEST(CatalogueTest, AnOlderDatabaseIsIndexedAgain)
{
    testing::TTempDir dir;
    const std::string path = (dir.Path() / "c.db").string();
    int64_t notes = 0;
    {
        // The inner scope closes the catalogue before the raw connection below alters the same
        // file, and keeps the count of hits for the comparison after reopening.
        TCatalogue catalogue(path);
        catalogue.LoadFile(testing::SharedMarc("sample-utf8-142.mrc"));
        TTermQuery query;
        query.Use = kUseNote;
        query.Term = "bibliographical";
        notes = static_cast<int64_t>(catalogue.Search(query).size());
        ASSERT_GT(notes, 0);
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Puts the file into an earlier state: a words table that lacks the notes column, no
        // terms, and a lower user_version. Opening the file again has to notice this and build the
        // indexes from the stored records.
        for (const char* sql : {"DROP TABLE words", "CREATE VIRTUAL TABLE words USING fts5(u4, content='')",
                                "DELETE FROM terms", "PRAGMA user_version = 1"})
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    TCatalogue catalogue(path);
    TTermQuery query;
    query.Use = kUseNote;
    query.Term = "bibliographical";
    EXPECT_EQ(static_cast<int64_t>(catalogue.Search(query).size()), notes);
    query.Use = kUseLanguage;
    query.Term = "fre";
    const size_t french = catalogue.Search(query).size();
    EXPECT_GT(french, 0u);
    // More than none and fewer than all shows that the language code really selects records.
    EXPECT_LT(french, catalogue.AllRecords().size());
}

// ---------------------------------------------------------------- yaz-client

class YazClientTest : public ::testing::Test {
protected:
    // The server starts before the first test of the suite and is deleted after the last, so
    // stored records outlive the test that stored them. Such records use words beginning with
    // "Qqz", which keeps them out of the other tests' searches.
    static void SetUpTestSuite() { server_ = new TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    // The auth line must stand before the open command, because yaz-client sends the init request
    // with the login as it opens the connection. Each call is a new process and a new session, so
    // a result set has to be made and used within the same commands.
    static std::string Run(const std::string& commands, const std::string& auth = "auth alice secret")
    {
        return RunYazClient(auth + "\n" + server_->OpenCommand() + "\n" + commands).Output;
    }
    static TTestServer* server_;
};
TTestServer* YazClientTest::server_ = nullptr;

TEST_F(YazClientTest, InitGrantsTheSystemsOwnServerOrRefusesABadPassword)
{
    // No command follows the open, so the output is the init exchange alone.
    const std::string good = Run("");
    EXPECT_NE(good.find("Connection accepted by v3 target"), std::string::npos) << good;
    EXPECT_NE(good.find("ID     : Halvex "), std::string::npos) << good;
    EXPECT_TRUE(std::regex_search(good, std::regex("Version: \\S*-188\\n"))) << good;
    // A wrong password, an unknown user and no login at all are refused alike. The find that
    // follows must not report any hits, as a refused session may not search.
    for (const char* auth : {"auth alice wrong", "auth nobody secret", ""}) {
        const std::string bad = Run("find @attr 1=4 computer", auth);
        EXPECT_NE(bad.find("Connection rejected by v3 target"), std::string::npos) << auth << "\n" << bad;
        EXPECT_EQ(bad.find("Number of hits"), std::string::npos) << bad;
    }
}

TEST_F(YazClientTest, SearchesPresentRecords)
{
    // The queries cover truncation (5=1), a phrase that fills the field from its start (3=1, 4=1,
    // 6=3), an ISBN typed with hyphens against one stored without, and a Boolean operator. For
    // 1=12101 only the digits at the end count, so "ocm1" is record 1.
    struct TCase {
        const char* Query;
        const char* InRecord;  // a text the first record shows
        int MinHits;
    } cases[] = {
        {"@attr 1=4 computer", "245 10 $a How to program a computer", 1},
        {"@attr 1=1003 @attr 5=1 collins", "100 10 $a Jack Collins", 1},
        {"@attr 1=21 \"underwater exploration\"", "650  1 $a Underwater exploration", 1},
        {"@attr 1=7 0-684-83454-5", "020    $a 0684834545", 1},
        {"@attr 1=1016 penguin", "Penguin", 1},
        {"@attr 1=4 @attr 3=1 @attr 4=1 @attr 6=3 \"how to program a computer\"", "How to program", 1},
        {"@and @attr 1=4 computer @attr 1=1003 collins", "Collins", 1},
        {"@attr 1=9 11224466", "How to program a computer", 1},
        // The system's own attributes: the record number (digits at the end), ISSN-L as ISSN.
        {"@attr 1=12101 ocm1", "Record type: USmarc", 1},
        {"@attr 1=12163 \"bethany house\"", "Bethany House Publishers", 1},
    };
    for (const TCase& c : cases) {
        const std::string out = Run(std::string("find ") + c.Query + "\nshow 1");
        std::smatch hits;
        // ASSERT stops here when no count was printed, since the next line converts the matched
        // text to a number.
        ASSERT_TRUE(std::regex_search(out, hits, std::regex("Number of hits: (\\d+)"))) << c.Query << "\n" << out;
        EXPECT_GE(std::stoi(hits[1]), c.MinHits) << c.Query;
        EXPECT_NE(out.find("Record type: USmarc"), std::string::npos) << c.Query << "\n" << out;
        EXPECT_NE(out.find(c.InRecord), std::string::npos) << c.Query << "\n" << out;
    }
}

TEST_F(YazClientTest, PresentsSutrsAndRefusesAnotherSyntaxPerRecord)
{
    const std::string sutrs = Run("format sutrs\nfind @attr 1=4 computer\nshow 1");
    EXPECT_NE(sutrs.find("Record type: SUTRS"), std::string::npos) << sutrs;
    EXPECT_NE(sutrs.find("245 10 $a How to program a computer"), std::string::npos) << sutrs;
    // GRS-1 is served (OPAC records); XML is not.
    const std::string xml = Run("format xml\nfind @attr 1=4 computer\nshow 1");
    // Diagnostic 239 is Bib-1's "record syntax not supported".
    EXPECT_NE(xml.find("[239]"), std::string::npos) << xml;
}

// A person's heading in the author index shows the dates that go with
// the name; the name alone is its index form.
TEST_F(YazClientTest, APersonsHeadingKeepsTheDates)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Set("100", DataField("1 ", {{'a', "Qqzverdi, Giuseppe,"}, {'d', "1813-1901."}}));
    record.Set("245", DataField("10", {{'a', "Qqzrequiem /"}}));
    // An id of -1 adds a new record; a positive result is the id it was given.
    ASSERT_GT(server_->Catalogue().StoreRecord(-1, BuildIso(record)), 0);
    const std::string scan = Run("scan @attr 1=1003 qqzverdi");
    EXPECT_NE(scan.find("Qqzverdi, Giuseppe, 1813-1901"), std::string::npos) << scan;
    // The search leaves the dates out and still finds the record, so they belong to the shown form
    // and not to the index form of the name.
    const std::string found = Run("find @attr 1=1003 \"qqzverdi giuseppe\"");
    EXPECT_NE(found.find("Number of hits: 1"), std::string::npos) << found;
}

// A scan from a heading as a view shows it, fuller name and dates in
// parentheses, lands on that heading, not on the next name.
TEST_F(YazClientTest, AScanFromAShownHeadingLandsOnIt)
{
    TIsoRecord record;
    record.Leader = "00000ncm a2200000 a 4500";
    record.Set("245", DataField("00", {{'a', "Qqzhumanism in sound /"}}));
    record.Set("700", DataField("1 ", {{'a', "Qqzwestrup, J. A."}, {'q', "(Jack Allan),"}, {'d', "1904-1975."}}));
    ASSERT_GT(server_->Catalogue().StoreRecord(-1, BuildIso(record)), 0);
    // This name sorts directly after the first one. It gives a scan that misses the full heading
    // something to land on, so the wrong result would show.
    TIsoRecord later;
    later.Leader = "00000nam a2200000 a 4500";
    later.Set("100", DataField("1 ", {{'a', "Qqzzindel, Paul."}}));
    later.Set("245", DataField("10", {{'a', "Qqzpigman /"}}));
    ASSERT_GT(server_->Catalogue().StoreRecord(-1, BuildIso(later)), 0);
    // The term repeats the punctuation, the parentheses and the dates of the display. yaz-client
    // marks the entry at the scan position with a star, and that star has to be on this very
    // heading.
    const std::string scan = Run("scan @attr 1=1003 \"Qqzwestrup, J. A. (Jack Allan), 1904-1975.\"");
    EXPECT_TRUE(std::regex_search(scan, std::regex("\\n\\* Qqzwestrup, J\\. A\\. \\(Jack Allan\\), 1904-1975")))
        << scan;
}

TEST_F(YazClientTest, ScanSortAndClose)
{
    const std::string scan = Run("scan @attr 1=4 computer");
    std::smatch entries;
    ASSERT_TRUE(std::regex_search(scan, entries, std::regex("(\\d+) entries, position=1"))) << scan;
    // 20 is the number of terms that yaz-client asks for when none is set.
    EXPECT_EQ(std::stoi(entries[1]), 20);
    // The terms as the titles write them (the index form is "computer ...").
    EXPECT_TRUE(std::regex_search(scan, std::regex("\\* Computer\\S* .*\\(\\d+\\)"))) << scan;
    EXPECT_FALSE(std::regex_search(scan, std::regex("\\n[ *] [a-z][^\\n]*\\(\\d+\\)"))) << scan;

    // Takes the title from the first 245 line of the output, whatever its two indicators are, and
    // returns an empty text when there is none.
    auto firstTitle = [](const std::string& out) {
        std::smatch m;
        return std::regex_search(out, m, std::regex("\\n245 [0-9 ]{2} \\$a ([^\\n]*)")) ? m[1].str() : "";
    };
    // Sorting replaces the order of the default set, so "show 1" gives the first record of that
    // order: the lowest title for "<", the highest for ">".
    const std::string up = Run("find @attr 1=4 @attr 5=1 mus\nsort 1=4 <\nshow 1");
    const std::string down = Run("find @attr 1=4 @attr 5=1 mus\nsort 1=4 >\nshow 1");
    EXPECT_NE(up.find("SortResponse: status=success"), std::string::npos) << up;
    ASSERT_FALSE(firstTitle(up).empty()) << up;
    // Titles are compared in their normalized form, because the order of the raw text would depend
    // on capitals and punctuation.
    EXPECT_LT(NormalizeTerm(firstTitle(up), kUseTitle), NormalizeTerm(firstTitle(down), kUseTitle));

    const std::string close = Run("close");
    EXPECT_NE(close.find("Reason: finished"), std::string::npos) << close;
    // A deleted set is gone; an extended service this server does not serve
    // is refused with diagnostic 221, not dropped.
    const std::string deleted = Run("find @attr 1=4 computer\ndelete default\nshow 1");
    // Diagnostic 30 says that the result set does not exist.
    EXPECT_NE(deleted.find("[30]"), std::string::npos) << deleted;
    const std::string unserved = Run("find @attr 1=4 computer\nitemorder ill 1");
    EXPECT_NE(unserved.find("221"), std::string::npos) << unserved;
}

// ---------------------------------------------------------------- our own client

class OwnClientTest : public ::testing::Test {
protected:
    // One server for the suite, as above. These tests neither store records nor change passwords;
    // what they alter, result sets and the user's location, belongs to a login.
    static void SetUpTestSuite() { server_ = new TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static TTestServer* server_;
};
TTestServer* OwnClientTest::server_ = nullptr;

TEST_F(OwnClientTest, InitCarriesParametersOrTheRefusal)
{
    TTestClient good(server_->Port());
    TXarInitializeResponse granted(nullptr, good.Exchange(InitRequest("alice", "secret")));
    EXPECT_TRUE(granted.GetResult());
    EXPECT_EQ(granted.GetString(1).substr(0, 7), "Halvex ");
    EXPECT_TRUE(granted.TestBit(2, 1));
    EXPECT_TRUE(granted.TestBit(8, 2));
    ASSERT_NE(granted.Parameters(), nullptr);
    // Kind 0 holds the general parameters. They come inside the init response, so a client has
    // them without a further request.
    EXPECT_EQ(granted.Parameters()->GetParameterKind(), 0);
    EXPECT_GT(granted.Parameters()->GetEntryCount(), 0);

    TTestClient bad(server_->Port());
    TXarInitializeResponse refused(nullptr, bad.Exchange(InitRequest("alice", "wrong")));
    EXPECT_FALSE(refused.GetResult());
    // The refusal carries its reason, and the connection stays open for another attempt.
    ASSERT_EQ(refused.GetDiagnosticCount(), 1);
    // The login dialog retries on the same connection.
    TXarInitializeResponse retried(nullptr, bad.Exchange(InitRequest("alice", "secret")));
    EXPECT_TRUE(retried.GetResult());
}

TEST(LoginTest, RefusedLoginsCloseTheConnectionAtTheLimit)
{
    TTestServer server;
    // The first loop stops one refusal short of the limit. After the grant, the full number of
    // refusals is again answered one by one, so what counts is refusals in a row and not their
    // total on the connection.
    TTestClient client(server.Port());
    // A grant in between starts the count again.
    for (int i = 1; i < TServerSession::kMaxRefusedLogins; ++i)
        EXPECT_EQ(client.Exchange(InitRequest("alice", "wrong")).GetAlternative()[5].GetInt(), 0) << i;
    EXPECT_EQ(client.Exchange(InitRequest("alice", "secret")).GetAlternative()[5].GetInt(), 1);
    for (int i = 1; i <= TServerSession::kMaxRefusedLogins; ++i) {
        // Odd rounds use a known user and even rounds an unknown one. Both get the same answer and
        // both count towards the limit.
        const TBERValue reply = client.Exchange(InitRequest(i % 2 ? "alice" : "nobody", "wrong"));
        ASSERT_EQ(reply.GetChoice(), 21) << i;
        EXPECT_EQ(reply.GetAlternative()[5].GetInt(), 0) << i;
    }
    // The last refusal is still sent as a normal reply; only then does the server close.
    EXPECT_TRUE(client.WaitForClose());
}

TEST_F(OwnClientTest, SearchRulesResultSetsAndDiagnostics)
{
    auto client = LoggedIn(server_->Port());
    // Small set: every record comes with the response; medium set: the present number.
    TBERValue small = client->Exchange(SearchRequest("a", TermOperand({{1, 4}}, "computer"), 100, 1000, 5));
    const int64_t hits = HitCount(small);
    // More than 5 hits are needed for the medium set below: its present number of 5 must be
    // smaller than the whole set.
    ASSERT_GT(hits, 5);
    EXPECT_EQ(small.GetAlternative()[2].GetInt(), hits);
    TBERValue medium = client->Exchange(SearchRequest("b", TermOperand({{1, 4}}, "computer"), 1, 1000, 5));
    EXPECT_EQ(medium.GetAlternative()[2].GetInt(), 5);
    // With large at 1 the hits reach the upper bound, so no records come along in spite of the
    // present number of 5.
    TBERValue large = client->Exchange(SearchRequest("c", TermOperand({{1, 4}}, "computer"), 0, 1, 5));
    EXPECT_EQ(large.GetAlternative()[2].GetInt(), 0);

    // Result-set operands and the Boolean operators.
    const int64_t programs = HitCount(client->Exchange(SearchRequest("d", TermOperand({{1, 4}}, "program"))));
    const int64_t both = HitCount(client->Exchange(SearchRequest("e", Operation(0, SetOperand("a"), SetOperand("d")))));
    const int64_t either = HitCount(client->Exchange(SearchRequest("f", Operation(1, SetOperand("a"), SetOperand("d")))));
    const int64_t without = HitCount(client->Exchange(SearchRequest("g", Operation(2, SetOperand("a"), SetOperand("d")))));
    EXPECT_GT(both, 0);
    // The records in both sets would be counted twice in the sum. With 12 and 7 hits of which 3
    // are shared, "or" gives 16 and "and not" gives 9.
    EXPECT_EQ(either, hits + programs - both);
    EXPECT_EQ(without, hits - both);
    // The empty term finds every title (the authorities are no titles).
    EXPECT_EQ(HitCount(client->Exchange(SearchRequest("all", TermOperand({{1, 1016}}, "")))),
              static_cast<int64_t>(server_->Catalogue().AllRecords().size()));
    EXPECT_LT(static_cast<int64_t>(server_->Catalogue().AllRecords().size()), server_->Catalogue().GetRecordCount());

    // 30 is a set that does not exist, 21 a set that exists while replacing is off, 114 an unknown
    // use attribute, 117 an unknown relation and 120 an unknown truncation.
    struct TCase {
        TBERValue Request;
        int Condition;
    } cases[] = {
        {SearchRequest("h", SetOperand("missing")), 30},
        {SearchRequest("a", TermOperand({{1, 4}}, "x"), 0, 1, 0, false), 21},
        {SearchRequest("i", TermOperand({{1, 9999}}, "x")), 114},
        {SearchRequest("j", TermOperand({{1, 4}, {2, 7}}, "x")), 117},
        {SearchRequest("k", TermOperand({{1, 4}, {5, 9}}, "x")), 120},
    };
    for (TCase& c : cases) {
        const TBERValue response = client->Exchange(c.Request);
        // A failed search is still answered by a search response: the status in slot 4 is 0, and
        // the reason stands in slot 7 where records would be.
        EXPECT_EQ(response.GetAlternative()[4].GetInt(), 0);
        EXPECT_EQ(DiagnosticOf(response.GetAlternative()[7]), c.Condition);
    }
    // The refused search without replace left set "a" as it was.
    const TBERValue present = client->Exchange(PresentRequest("a", static_cast<int>(hits), 10));
    // Ten records are asked for from the last position on, and one is left to return.
    EXPECT_EQ(present.GetAlternative()[1].GetInt(), 1);
    EXPECT_EQ(DiagnosticOf(client->Exchange(PresentRequest("a", static_cast<int>(hits) + 1, 1)).GetAlternative()[4]), 13);
    EXPECT_EQ(DiagnosticOf(client->Exchange(PresentRequest("nope", 1, 1)).GetAlternative()[4]), 30);
}

TEST_F(OwnClientTest, SortsIntoANewSetAndKeepsTheInput)
{
    auto client = LoggedIn(server_->Port());
    const int64_t hits = HitCount(client->Exchange(SearchRequest("in", TermOperand({{1, 1016}}, "music"))));
    ASSERT_GT(hits, 3);
    // Builds a sort request with a single key, a Bib-1 use attribute, from set "in" into the named
    // output set. Relation 0 is ascending and 1 descending; the 1 in key slot 2 ignores letter
    // case. Returns the sort status, where 0 is success and 2 failure.
    auto sort = [&](const std::string& output, int use, int relation) {
        TBERValue attributes = TBERValue::Sequence(bt::T98);
        attributes[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbOID);
        attributes[1] = TBERValue::SequenceOf({Attribute(1, use)});
        TBERValue key = TBERValue::Sequence(bt::T103);
        key[0] = TBERValue::Choice(1, TBERValue::Choice(2, std::move(attributes)));
        key[1] = TBERValue::Integer(relation);
        key[2] = TBERValue::Integer(1);
        TBERValue pdu = TBERValue::Choice(43, TBERValue::Sequence(bt::T104));
        pdu.GetAlternative()[1] = TBERValue::SequenceOf({TBERValue::Text("in")});
        pdu.GetAlternative()[2] = TBERValue::Text(output);
        pdu.GetAlternative()[3] = TBERValue::SequenceOf({std::move(key)});
        return client->Exchange(pdu).GetAlternative()[1].GetInt();
    };
    // Counts the records actually sent. Both the new set and the input set must still hold as many
    // as the search found.
    auto presented = [&](const std::string& set) {
        const TBERValue present = client->Exchange(PresentRequest(set, 1, static_cast<int>(hits)));
        return present.GetAlternative()[4].GetAlternative().GetCount();
    };
    EXPECT_EQ(sort("up", kUseDate, 0), 0);
    EXPECT_EQ(sort("down", kUseDate, 1), 0);
    EXPECT_EQ(presented("up"), static_cast<size_t>(hits));
    EXPECT_EQ(presented("in"), static_cast<size_t>(hits));
    // Descending is ascending reversed, up to records of equal date.
    EXPECT_NE(client->Exchange(PresentRequest("up", 1, 1)).GetAlternative()[4].GetAlternative()[0][1].GetAlternative()[0]
                  .GetContent().GetText(),
              client->Exchange(PresentRequest("down", 1, 1)).GetAlternative()[4].GetAlternative()[0][1].GetAlternative()[0]
                  .GetContent().GetText());
    // A use attribute or a relation the server does not know fails the whole sort with status 2.
    EXPECT_EQ(sort("bad", 9999, 0), 2);
    EXPECT_EQ(sort("bad", kUseTitle, 7), 2);
}

TEST_F(OwnClientTest, ParameterRequestAnswersTheKindAskedFor)
{
    auto client = LoggedIn(server_->Port());
    TXarParameterRequest request(nullptr);
    // The action is the kind of parameters wanted, and the response repeats it.
    request.SetAction(2);
    request.AddParameterNumber(10);
    TXarParameterResponse response(nullptr, client->Exchange(request.GetPDURecord()));
    EXPECT_EQ(response.GetParameterKind(), 2);
    // Only number 10 was requested, so nothing else of kind 2 may come along.
    for (int i = 0; i < response.GetEntryCount(); ++i) EXPECT_EQ(response.GetEntryNumber(i), 10);
}

// The client's parameter sets over a live session: the demo fixture reads as
// the client reads it.
class TSessionParameterSource : public IParameterSource {
public:
    // Keeps a reference, so the client must outlive this object.
    explicit TSessionParameterSource(TTestClient& client) : client_(client) {}
    // Reads only what is already cached and never asks the server. Numbers that are needed must be
    // fetched through RequestParameters or Store first.
    std::unique_ptr<TConfigurationParameter> GetConfigurationParameter(int kind, int32_t number) override
    {
        return cache_.GetParameter(kind, number);
    }
    // The exchange is synchronous: once this returns, the answer is in the cache.
    void RequestParameters(int kind, const std::vector<int32_t>& numbers) override
    {
        TXarParameterRequest request(nullptr);
        request.SetAction(kind);
        for (int32_t number : numbers) request.AddParameterNumber(number);
        Store(client_.Exchange(request.GetPDURecord()));
    }
    // A private parameter response (the init's payload comes in the same wrapping).
    void Store(const TBERValue& pdu) { cache_.StoreParameters(pdu.GetAlternative()[1].GetAlternative().GetAlternative()); }

private:
    TTestClient& client_;
    TXarParamManager cache_;
};

TEST_F(OwnClientTest, TheClientsParameterSetsReadTheDemoFixture)
{
    TTestClient client(server_->Port());
    TXarInitializeResponse init(nullptr, client.Exchange(InitRequest("alice", "secret")));
    ASSERT_NE(init.Parameters(), nullptr);
    auto source = std::make_shared<TSessionParameterSource>(client);
    // The general parameters are read from the init response alone; no request has been sent at
    // this point.
    source->Store(init.Parameters()->GetPDURecord());
    TGeneralParameters general(source.get());
    EXPECT_EQ(general.GetPatronTypeName("C"), "Child");
    EXPECT_EQ(general.GetRecordStateName(2), "Suppressed");
    EXPECT_EQ(general.GetRecordStateClass(2), 1);
    EXPECT_TRUE(general.IsConsortium());
    EXPECT_TRUE(general.IsStackRequestEnabled());
    // FRBR and record hierarchies are on for librarians.
    EXPECT_TRUE(general.IsFRBREnabled());
    EXPECT_TRUE(general.IsRecordHierarchyEnabled());

    // The circulation parameters are of kind 2 and do not come with the init, so the numbers read
    // below have to be fetched first.
    source->RequestParameters(2, {10, 11, 12, 13, 18, 22, 35, 2000, 2001, 2999});
    TCirculationParameters circulation(source.get());
    EXPECT_EQ(circulation.GetLocation(), 10000);
    EXPECT_EQ(circulation.GetInstitution(), 1);
    EXPECT_EQ(circulation.GetLocationName(20000), "County Library");
    EXPECT_EQ(circulation.GetInstitutionOfLocation(20000), 2);
    EXPECT_EQ(circulation.GetCodeDescription(2), "Periodical");
    EXPECT_EQ(circulation.GetReserveDefaultLocation(), 10000);
}

TEST_F(OwnClientTest, TheLocationChangesToAKnownLocationOnly)
{
    // The cases build on each other in one session. After 20000 and then 10001 are accepted, the
    // three refused ones must leave 10001 in force.
    struct TCase {
        int Location;
        int Status;      // operation status
        int Diagnostic;  // 0: none
        int Then;        // the user's location the client reads afterwards
    } cases[] = {
        {20000, 1, 0, 20000}, {10001, 1, 0, 10001}, {12345, 3, 224, 10001}, {0, 3, 224, 10001}, {-1, 3, 224, 10001},
    };
    TTestClient client(server_->Port());
    TXarInitializeResponse init(nullptr, client.Exchange(InitRequest("alice", "secret")));
    ASSERT_NE(init.Parameters(), nullptr);
    TSessionParameterSource source(client);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Location);
        TXarESChangeLocationRequest request(nullptr);
        request.SetInteger(1, c.Location);
        TXarExtendedServicesResponse response(nullptr, client.Exchange(request.GetPDURecord()));
        EXPECT_EQ(response.GetOperationStatus(), c.Status);
        const TBERValue& diagnostics = response.GetPDURecord().GetAlternative()[2];
        if (c.Diagnostic) {
            // A refusal brings one diagnostic, and its added text names the location that was
            // asked for. An accepted change leaves the slot absent.
            ASSERT_EQ(diagnostics.GetCount(), 1u);
            EXPECT_EQ(diagnostics[0].GetAlternative()[1].GetInt(), c.Diagnostic);
            EXPECT_NE(diagnostics[0].GetAlternative()[2].GetText().find(std::to_string(c.Location)), std::string::npos);
        } else {
            EXPECT_FALSE(diagnostics.IsPresent());
        }
        // The server keeps the location: the client's parameters follow it.
        source.Store(init.Parameters()->GetPDURecord());
        // The stored init payload dates from the login and would bring back the first location.
        // Number 4 of kind 0 is therefore fetched anew after it, so the value the server holds now
        // is the one read.
        source.RequestParameters(0, {4});
        source.RequestParameters(2, {10, 11, 12, 13, 18, 22, 35, 2000, 2001, 2999});
        TCirculationParameters circulation(&source);
        EXPECT_EQ(circulation.GetLocation(), c.Then);
    }
    // A new login starts at the parameters' location again.
    TXarInitializeResponse again(nullptr, client.Exchange(InitRequest("alice", "secret")));
    // The second login gave a fresh payload, and the changes made before it no longer count.
    source.Store(again.Parameters()->GetPDURecord());
    source.RequestParameters(0, {4});
    TCirculationParameters circulation(&source);
    EXPECT_EQ(circulation.GetLocation(), 10000);
}

TEST_F(OwnClientTest, BrokenPdusCloseOnlyTheirConnection)
{
    auto bystander = LoggedIn(server_->Port());
    // The lengths are explicit because octets may be zero. The first header announces 4294967295
    // octets. The second has tag 20, an init request, whose content is only the integer 5. The
    // third spreads its tag number over six octets of seven bits, 42 bits in all.
    const std::string garbage[] = {
        std::string("\x30\x84\xff\xff\xff\xff", 6),              // far over the size limit
        std::string("\xbf\x14\x03\x02\x01\x05", 6),              // an init request that does not fit its table
        std::string("\x1f\xff\xff\xff\xff\xff\x7f\x00", 8),      // tag number too large
    };
    // The server is shared with other tests, so only the increase in this counter can be checked.
    // Waiting for each close makes sure that the refusals have been handled before it is read
    // again.
    const int refusedBefore = server_->Server().GetRefusedPduCount();
    for (const std::string& octets : garbage) {
        TTestClient broken(server_->Port());
        broken.SendOctets(octets);
        EXPECT_TRUE(broken.WaitForClose());
    }
    EXPECT_EQ(server_->Server().GetRefusedPduCount(), refusedBefore + 3);
    // A client that vanishes in the middle of a PDU leaves nothing behind.
    {
        TTestClient vanishing(server_->Port());
        // Sends the first 10 octets of a valid request; the end of the scope then drops the
        // connection.
        vanishing.SendOctets(EncodePDU(InitRequest("alice", "secret")).substr(0, 10));
    }
    // The session opened before the broken input still gets its answers.
    EXPECT_GT(HitCount(bystander->Exchange(SearchRequest("s", TermOperand({{1, 4}}, "computer")))), 0);
}

TEST(AccessControlTest, PromptsForTheLoginAndANewPassword)
{
    TTestServer server;
    // Builds the client's reply to a challenge: one unit for each prompt with its type and the
    // text entered, wrapped as the response (choice 2) of the prompt format and sent as PDU 29. An
    // empty list gives a reply that answers no prompt.
    auto answer = [](const std::vector<std::pair<int, std::string>>& answers) {
        TBERValue units = TBERValue::SequenceOf();
        for (const auto& [type, text] : answers) {
            TBERValue id = TBERValue::Sequence(bt::T130);
            id[0] = TBERValue::Integer(type);
            TBERValue unit = TBERValue::Sequence(bt::T135);
            unit[0] = TBERValue::Choice(1, std::move(id));
            unit[1] = TBERValue::Choice(1, TBERValue::Text(text));
            units.Items().push_back(std::move(unit));
        }
        TBERValue external = TBERValue::Sequence(bt::T68);
        external[0] = TBERValue::ExternalValue("1.2.840.10003.8.1", TBERValue::Choice(2, std::move(units)));
        TBERValue pdu = TBERValue::Choice(29, TBERValue::Sequence(bt::T140));
        pdu.GetAlternative()[1] = TBERValue::Choice(0, std::move(external));
        return pdu;
    };
    using TPrompts = std::vector<std::pair<int, std::string>>;
    // The prompts as the client's access-control window reads them.
    auto prompts = [](const TBERValue& challenge) {
        TPrompts read;
        EXPECT_EQ(challenge.GetChoice(), 28);
        TXarAccessControlRequest request(nullptr, challenge);
        EXPECT_FALSE(request.IsQuestionFormat());
        for (int i = 0; i < request.GetPromptCount(); ++i)
            read.emplace_back(request.GetPromptType(i), request.GetPromptText(i));
        return read;
    };

    // No identification: the login is asked for, and the init goes on with it.
    TTestClient client(server.Port());
    // An init without a login is answered by a challenge, choice 28. The init response comes only
    // as the reply to the answer, so the client does not send its init again.
    TBERValue challenge = client.Exchange(InitRequest("", ""));
    EXPECT_EQ(prompts(challenge), (TPrompts{{1, "User ID"}, {2, "Password"}}));
    TBERValue init = client.Exchange(answer({{1, "alice"}, {2, "secret"}}));
    ASSERT_EQ(init.GetChoice(), 21);
    EXPECT_EQ(init.GetAlternative()[5].GetInt(), 1);

    TTestClient wrong(server.Port());
    wrong.Exchange(InitRequest("", ""));
    EXPECT_EQ(wrong.Exchange(answer({{1, "alice"}, {2, "nope"}})).GetAlternative()[5].GetInt(), 0);
    // Both prompts left blank: the guest is let in; a blank password alone
    // is no guest.
    TTestClient guestLogin(server.Port());
    guestLogin.Exchange(InitRequest("", ""));
    EXPECT_EQ(guestLogin.Exchange(answer({{1, ""}, {2, ""}})).GetAlternative()[5].GetInt(), 1);
    TTestClient blankPassword(server.Port());
    blankPassword.Exchange(InitRequest("", ""));
    EXPECT_EQ(blankPassword.Exchange(answer({{1, "alice"}, {2, ""}})).GetAlternative()[5].GetInt(), 0);

    // A user flagged to change the password is asked for the old and the new
    // one; a wrong or missing old one refuses the login and changes nothing.
    // The new password works from then on and the old one no longer does.
    const TPrompts change{{2, "Old Password"}, {3, "New Password"}};
    // All refused answers go over one connection, each after a new init, and the successful change
    // comes over it too. This works only while the number of refusals stays below the limit at
    // which the server closes.
    TTestClient carol(server.Port());
    const std::vector<std::pair<int, std::string>> refusedAnswers[] = {
        {{2, "wrong"}, {3, "n3w-secret"}}, {{3, "n3w-secret"}}, {{2, "changeme"}}, {}};
    for (const auto& refusedAnswer : refusedAnswers) {
        // The current password is right, yet the reply is a challenge and not a grant: the change
        // has to be made before the login counts.
        EXPECT_EQ(prompts(carol.Exchange(InitRequest("carol", "changeme"))), change);
        EXPECT_EQ(carol.Exchange(answer(refusedAnswer)).GetAlternative()[5].GetInt(), 0) << refusedAnswer.size();
        // Looks at the stored hash directly, as the refused reply alone does not show whether the
        // password was changed.
        EXPECT_TRUE(VerifyPassword("changeme", server.Catalogue().FindUser("carol")->PasswordHash));
    }
    // The guest road reaches the same challenge after the login prompts.
    TTestClient guest(server.Port());
    guest.Exchange(InitRequest("", ""));
    EXPECT_EQ(prompts(guest.Exchange(answer({{1, "carol"}, {2, "changeme"}}))), change);
    EXPECT_EQ(prompts(carol.Exchange(InitRequest("carol", "changeme"))), change);
    EXPECT_EQ(carol.Exchange(answer({{2, "changeme"}, {3, "n3w-secret"}})).GetAlternative()[5].GetInt(), 1);
    TTestClient again(server.Port());
    EXPECT_EQ(again.Exchange(InitRequest("carol", "n3w-secret")).GetAlternative()[5].GetInt(), 1);
    TTestClient old(server.Port());
    EXPECT_EQ(old.Exchange(InitRequest("carol", "changeme")).GetAlternative()[5].GetInt(), 0);
}

TEST(QuestionTest, AQuestionHoldsTheFirstSearchUntilItIsAnswered)
{
    struct TCase {
        const char* Answer;
        bool Refused;  // the client's "no answer": a blank with diagnostic 101
    } cases[] = {{"No", false}, {" ", true}};
    TServerOptions options;
    // Makes the server put question 3 to the client. It is asked once a session, so each case logs
    // in on a new connection.
    options.Faults.QuestionNumber = 3;
    TTestServer server(options);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Answer);
        auto client = LoggedIn(server.Port());
        const TBERValue challenge = client->Exchange(SearchRequest("a", TermOperand({{1, 4}}, "computer")));
        // The search is held back, and the challenge comes in place of its response.
        ASSERT_EQ(challenge.GetChoice(), 28);
        TXarAccessControlRequest request(nullptr, challenge);
        ASSERT_TRUE(request.IsQuestionFormat());
        // The question record: (4, 1) the number as text.
        const TBERValue& elements = challenge.GetAlternative()[1].GetAlternative()[0].GetContent();
        ASSERT_EQ(elements.GetCount(), 1u);
        // Slot 1 is the element's tag and slot 3 its content, the question number as text.
        EXPECT_EQ(elements[0][1].GetAlternative().GetInt(), 1);
        EXPECT_EQ(elements[0][3].GetAlternative().GetText(), "3");
        TXarSimpleAccessControlResponse answer(nullptr);
        answer.SetSimpleForm(c.Answer);
        if (c.Refused) answer.SetDiagnostic(101, "");
        const TBERValue search = client->Exchange(answer.GetPDURecord());
        // The reply to the answer is the response to the held search. The client must not send the
        // search a second time, and a refused answer lets it go on just the same.
        ASSERT_EQ(search.GetChoice(), 23);
        EXPECT_GT(HitCount(search), 0);
        // Asked once a session: the next search is answered at once.
        EXPECT_EQ(client->Exchange(SearchRequest("b", TermOperand({{1, 4}}, "computer"))).GetChoice(), 23);
    }
}

TEST(FaultInjectionTest, Diagnostic16AtItsPositionInSmallSegments)
{
    TServerOptions options;
    // Position 2 of the set yields diagnostic 16 in place of its record, while its neighbours come
    // as usual. The segment size of 7 makes the client put each reply together from small pieces.
    options.Faults.Diag16Position = 2;
    options.Faults.SegmentSize = 7;
    TTestServer server(options);
    auto client = LoggedIn(server.Port());
    client->Exchange(SearchRequest("a", TermOperand({{1, 4}}, "computer")));
    const TBERValue present = client->Exchange(PresentRequest("a", 1, 3));
    const TBERValue& records = present.GetAlternative()[4].GetAlternative();
    ASSERT_EQ(records.GetCount(), 3u);
    // Choice 1 is a record and choice 2 a diagnostic standing in for one, so the count stays at
    // three.
    EXPECT_EQ(records[0][1].GetChoice(), 1);
    EXPECT_EQ(records[1][1].GetChoice(), 2);
    EXPECT_EQ(records[1][1].GetAlternative().GetAlternative()[1].GetInt(), 16);
    EXPECT_EQ(records[2][1].GetChoice(), 1);
}

TEST(FaultInjectionTest, SendsCloseInsteadOfAReply)
{
    TServerOptions options;
    // Replies are counted from 1: the init response is the first and passes, and the search gets a
    // close PDU (48) as the second.
    options.Faults.SendCloseAt = 2;
    TTestServer server(options);
    auto client = LoggedIn(server.Port());
    const TBERValue close = client->Exchange(SearchRequest("a", TermOperand({{1, 4}}, "computer")));
    EXPECT_EQ(close.GetChoice(), 48);
}

TEST(FaultInjectionTest, ClosesInTheMiddleOfAReply)
{
    TServerOptions options;
    options.Faults.CloseMidPduAt = 1;
    TTestServer server(options);
    TTestClient client(server.Port());
    // LoggedIn would not do here, as it needs a whole init response. Sending apart from receiving
    // makes sure that the expected exception comes from the broken reply.
    client.Send(InitRequest("alice", "secret"));
    EXPECT_THROW(client.Receive(), Exception);
}

// ---------------------------------------------------------------- load and TLS

TEST(LoadTest, FiftyClientsAtOnceAllAnsweredRight)
{
    TTestServer server;
    const std::vector<std::string> terms = {"computer", "music", "program", "history", "opera"};
    std::map<std::string, int64_t> expected;
    {
        // One client alone finds the right counts first. All terms must be in the map before the
        // threads start, because looking up a missing key with [] would insert it while others
        // read.
        auto client = LoggedIn(server.Port());
        for (const std::string& term : terms)
            expected[term] = HitCount(client->Exchange(SearchRequest("x", TermOperand({{1, 1016}}, term))));
    }
    constexpr int kClients = 50;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value, as the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            // An exception that leaves a thread's function ends the whole process. It is caught
            // here and shows only as a client missing from the count.
            try {
                TTestClient client(server.Port());
                if (client.Exchange(InitRequest("alice", "secret")).GetAlternative()[5].GetInt() != 1) return;
                for (int round = 0; round < 4; ++round) {
                    // Shifts the terms so that neighbouring clients ask for different ones at a
                    // time: client 3 asks for "history", "opera", "computer" and "music".
                    const std::string& term = terms[static_cast<size_t>(i + round) % terms.size()];
                    const TBERValue response =
                        client.Exchange(SearchRequest("s", TermOperand({{1, 1016}}, term), 0, 1000, 3));
                    if (HitCount(response) != expected[term]) return;
                    const int64_t records = response.GetAlternative()[2].GetInt();
                    // Between 1 and 999 hits the set is a medium one, so three records come, or
                    // fewer if the search found fewer.
                    if (records != std::min<int64_t>(3, expected[term])) return;
                }
                // Counts a client only after all four rounds were right.
                good++;
            } catch (const Exception&) {
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(good.load(), kClients);
}

TEST(LoadTest, FiftyYazClientsAtOnce)
{
    TTestServer server;
    const std::string commands = "auth alice secret\n" + server.OpenCommand() +
                                 "\nfind @attr 1=4 computer\nshow 1\nscan @attr 1=4 computer\nclose";
    TTermQuery query;
    query.Use = kUseTitle;
    query.Term = "computer";
    // The line break at the end belongs to the comparison: without it, 1 would also match an
    // output of 12.
    const std::string expected = "Number of hits: " + std::to_string(server.Catalogue().Search(query).size()) + "\n";
    constexpr int kClients = 50;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&] {
            // gtest's macros are left out of the threads; a client counts only if its search,
            // record, scan and close all show in its output.
            const std::string out = RunYazClient(commands, 120000).Output;
            if (out.find(expected) != std::string::npos && out.find("Record type: USmarc") != std::string::npos &&
                out.find("20 entries") != std::string::npos && out.find("Reason: finished") != std::string::npos)
                good++;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(good.load(), kClients);
}

TEST(TlsTest, YazClientOverTls)
{
    testing::TTempDir dir;
    const std::string d = dir.Path().string();
    auto openssl = [](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"openssl"};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing::RunProcess(argv, 60000).ExitCode;
    };
    // Without the openssl command no certificates can be made, so the test is skipped, not failed.
    if (openssl({"version"}) != 0) GTEST_SKIP() << "no openssl command for the throw-away CA";
    ASSERT_EQ(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out",
                       d + "/ca.pem", "-days", "1", "-subj", "/CN=Halvex Test CA"}), 0);
    ASSERT_EQ(openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/server.key", "-out", d + "/server.csr",
                       "-subj", "/CN=127.0.0.1"}), 0);
    std::ofstream(d + "/san.ext") << "subjectAltName=IP:127.0.0.1\n";
    ASSERT_EQ(openssl({"x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
                       "-CAcreateserial", "-out", d + "/server.pem", "-days", "1", "-extfile", d + "/san.ext"}),
              0);
    TServerOptions options;
    options.CertificateFile = d + "/server.pem";
    options.KeyFile = d + "/server.key";
    TTestServer server(options);

    // Our own client: TLS 1.3 with the throw-away CA.
    auto tls = std::make_shared<TIOHandlerSSL>();
    // The CA has to be set before the client is created with this handler, so that the server's
    // certificate can be checked during the handshake.
    tls->SetCAFile(d + "/ca.pem");
    TTestClient own(server.Port(), testing::kHangGuardMs, tls);
    EXPECT_EQ(own.Exchange(InitRequest("alice", "secret")).GetAlternative()[5].GetInt(), 1);
    EXPECT_GT(HitCount(own.Exchange(SearchRequest("a", TermOperand({{1, 4}}, "computer")))), 0);

    // yaz-client over TLS 1.3 as it comes (the server sends no session
    // tickets, which its GnuTLS would read as the start of a reply).
    const std::string out = RunYazClient("auth alice secret\n" + server.OpenCommand("ssl") +
                                             "\nfind @attr 1=4 computer\nshow 1\nclose",
                                         testing::kHangGuardMs)
                                .Output;
    // A yaz-client built without TLS, or one that does not know the address form, says nothing
    // about the server, hence the skip.
    if (out.find("not supported") != std::string::npos || out.find("Bad host") != std::string::npos)
        GTEST_SKIP() << "yaz-client without TLS: " << out;
    EXPECT_NE(out.find("Connection accepted by v3 target"), std::string::npos) << out;
    EXPECT_NE(out.find("How to program a computer"), std::string::npos) << out;
    // Plain TCP on the TLS port gets nowhere, and does not stop the server.
    const std::string plain = RunYazClient("auth alice secret\n" + server.OpenCommand("tcp")).Output;
    EXPECT_EQ(plain.find("Connection accepted"), std::string::npos) << plain;
    // Uses the session and set "a" opened before the plain connection was tried, so both must have
    // survived it.
    EXPECT_EQ(own.Exchange(PresentRequest("a", 1, 1)).GetAlternative()[1].GetInt(), 1);
}

// ---------------------------------------------------------------- the program

TEST(ProgramTest, LoadsADatabaseAndServesIt)
{
    testing::TTempDir dir;
    const std::string db = (dir.Path() / "data" / "catalogue.db").string();
    // The directory is made here, before the program opens the database in it.
    std::filesystem::create_directories(dir.Path() / "data");
    const auto load = testing::RunProcess({HALVEX_SERVER_EXE, "load", "--db", db, testing::SharedMarc("microlif.001")},
                                          60000);
    ASSERT_EQ(load.ExitCode, 0) << load.Output;
    EXPECT_NE(load.Output.find("18 records"), std::string::npos) << load.Output;

    // The demo start of scripts/run.sh, on a free port: serves, then stops on SIGTERM.
    const std::string log = (dir.Path() / "server.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: standard output is first pointed at the log, and standard error is then
    // made a copy of it, so both end up in one file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const std::string data = (dir.Path() / "demo").string();
    const std::string marc = std::string(HALVEX_SHARED_DATA) + "/marc";
    // Port 0 lets the system pick a free port, which is read from the log below.
    std::vector<std::string> argv = {HALVEX_SERVER_EXE, "--data", data, "--demo", marc, "--port", "0"};
    std::vector<char*> args;
    // The pointers lead into the strings of argv, so argv must not change until the process has
    // been started. The list ends with a null pointer, as posix_spawn requires.
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The match holds positions inside text and not copies. The text must therefore stay unchanged
    // for as long as port is used, which is why the loop ends right after a match.
    std::smatch port;
    std::string text;
    // Until it says it listens, or ends (loading the demo can take long on a busy machine).
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing::kHangGuardMs);
    while (std::chrono::steady_clock::now() < guard) {
        std::ifstream in(log);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (std::regex_search(text, port, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"))) break;
        // A server that ended early is noticed at once and not only when the time is up; this call
        // also collects the child.
        if (waitpid(pid, nullptr, WNOHANG) == pid) FAIL() << "the server ended: " << text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Still empty only when the time ran out. The child is killed and collected before the test
    // gives up, so that no process is left behind.
    if (port.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << text;
    }
    const std::string out = RunYazClient("auth bob builder\nopen tcp:127.0.0.1:" + port[1].str() +
                                         "\nfind @attr 1=4 computer")
                                .Output;
    EXPECT_NE(out.find("Connection accepted by v3 target"), std::string::npos) << out;
    EXPECT_NE(out.find("Number of hits: "), std::string::npos) << out;
    // The saved-list service its parameters name runs too, without its option.
    EXPECT_TRUE(std::regex_search(text, std::regex("saved lists on 127\\.0\\.0\\.1:\\d+"))) << text;
    kill(pid, SIGTERM);
    int status = 0;
    bool reaped = false;
    // Asks every 50 ms whether the child has ended, until the time limit. The assignment inside
    // the condition both ends the loop and records that the child was collected.
    for (int i = 0; i < testing::kHangGuardMs / 50 && !(reaped = waitpid(pid, &status, WNOHANG) == pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!reaped) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the server did not stop on SIGTERM";
    }
    // The server must end by itself with code 0. A child killed by the signal would not count as
    // exited.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The start loaded the desk's demo too, beside the catalogue's own patrons.
    {
        // The database is opened directly only now that the server has ended.
        TCatalogue stored((std::filesystem::path(data) / "catalogue.db").string());
        EXPECT_EQ(stored.Circulation().OpenLoans("P0002"), 2);
        EXPECT_EQ(stored.Circulation().Borrower("39500001001"), "P0002");
        EXPECT_EQ(stored.Circulation().FinesOwed("P0006"), 1250);
        EXPECT_EQ(stored.Circulation().OpenLoans("P0200"), 0);
    }

    const auto usage = testing::RunProcess({HALVEX_SERVER_EXE, "--port", "x"}, 10000);
    // A port that is not a number is a usage error: exit code 2 and the usage text, with no server
    // started.
    EXPECT_EQ(usage.ExitCode, 2) << usage.Output;
    EXPECT_NE(usage.Output.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace halvex::server
