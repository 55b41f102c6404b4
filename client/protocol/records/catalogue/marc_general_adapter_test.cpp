/*
 * Checks the adapter's readers in two ways: against small records built in memory, and against
 * real record files whose MARCXML comes from the external program yaz-marcdump. In the first part
 * MakeRecord turns a list of fields into a record, and the readers get it as a raw pointer while
 * the test keeps ownership. Two settings reach beyond a single call: the installed services, which
 * the AdapterTest fixture resets, and the record format, which a scope object switches for the
 * CATMARC and UNIMARC cases. In the second part the binary file and the parsed XML are walked in
 * step, so record n of one must be record n of the other.
 */
#include "client/protocol/records/catalogue/marc_general_adapter.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <cstring>
#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/records_test_support.h"
#include "client/protocol/records/typed_tags.h"
#include "utilities/string_wizard.h"
#include "utilities/testing/process.h"

namespace halvex {
namespace {

using A = TMARCGeneralAdapter;

// One field as MakeRecord hands it to AppendTag. Control fields such as 001 and 008 have empty
// indicators and plain data; data fields have two indicator characters and mark each subfield with
// a backslash.
struct Field {
    std::string code;
    std::string indicators;
    std::string data;
};

// A record of the given leader/06 with fields in display text ("\" delimiter).
TPartialPtr<TMARCRec> MakeRecord(const std::vector<Field>& fields, char type = 'a') {
    // Runs for each record built, so many times in one process; registration has to tolerate being
    // repeated.
    RegisterTypedTagClasses();
    auto record = MakePartial<TMARCRec>();
    // Must come before the AppendTag calls, because the field texts mark their subfields with this
    // character.
    record->SetSubfieldDelimiter('\\');
    // Positions count from 1 here, so 7 is leader/06; GetLeader()[6] reads the same character.
    record->SetLeaderChar(7, type);
    for (const Field& f : fields) record->AppendTag(f.code, f.indicators, f.data);
    return record;
}

class AdapterTest : public ::testing::Test {
protected:
    // The services outlive a test, so one that installs its own, such as customer mode, would
    // otherwise change the results of those that follow.
    void TearDown() override { SetMARCGeneralAdapterServices(nullptr); }
};

TEST_F(AdapterTest, MissingRecordTagAndSubfieldGiveEmptyResults) {
    EXPECT_EQ(A::GetTitle(nullptr, true), "");
    EXPECT_EQ(A::GetISBN(nullptr), "");
    const auto record = MakeRecord({{"245", "10", "\\b only b"}});
    EXPECT_EQ(A::GetAuthor(record.get()), "");
    // Title parts $a, $b, $c and $h are joined by one blank each even when absent: empty $a,
    // blank, "only b", blank, empty $c, blank, empty $h. That leaves one blank in front and two
    // behind.
    EXPECT_EQ(A::GetTitle(record.get(), false), " only b  ");
    EXPECT_EQ(A::GetControlNumber(record.get()), "");
    // Control-field subfields do not exist; they read as empty.
    EXPECT_EQ(A::GetISBN(record.get()), "");
}

// The trailing blanks are part of the result: "Main" alone is followed by the three joining
// blanks. Asking for the part adds $n after $h. Without a 245 the uniform title is taken, 130
// before 240, and then no joining blanks appear.
TEST_F(AdapterTest, MARC21TitleKeepsItsBlanksAndFallsBack) {
    struct Case {
        std::vector<Field> fields;
        bool withPart;
        std::string title;
    } cases[] = {
        {{{"245", "10", "\\a Main"}}, false, "Main   "},
        {{{"245", "10", "\\a Main \\b sub \\c resp \\h [sound] \\n Volume 2"}}, true, "Main sub resp [sound] Volume 2"},
        {{{"130", "0 ", "\\a Uniform"}, {"240", "10", "\\a Other"}}, false, "Uniform"},
        {{{"240", "10", "\\a Other"}}, false, "Other"},
    };
    for (const Case& c : cases) {
        const auto record = MakeRecord(c.fields);
        EXPECT_EQ(A::GetTitle(record.get(), c.withPart), c.title) << c.fields[0].data;
    }
    // The same kind of 245 under leader/06 'z' is an authority record, for which bibliographic
    // readers return an empty text.
    const auto authority = MakeRecord({{"245", "10", "\\a Main"}}, 'z');
    EXPECT_EQ(A::GetTitle(authority.get(), false), "");
}

TEST_F(AdapterTest, LinkedAlternateGraphicIsPreferred) {
    // The two fields name each other: $6 of the 100 gives tag 880 and occurrence 02, and $6 of the
    // 880 gives tag 100 and the same 02. The "/$1" after the occurrence number does not stop the
    // match.
    const auto record = MakeRecord({{"100", "1 ", "\\6 880-02 \\a Latin name"},
                                    {"880", "1 ", "\\6 100-02/$1 \\a Vernacular name"}});
    EXPECT_EQ(A::GetAuthor(record.get()), "Vernacular name");
    // A valid link is "880-" and a two-digit occurrence number other than 00, which in MARC 21
    // marks a field with no partner.
    struct Case {
        std::string link;
        bool valid;
    } cases[] = {{"880-02", true}, {"880-00", false}, {"880-2", false}, {"88a-02", false}, {"880+02", false}};
    for (const Case& c : cases) {
        const auto r = MakeRecord({{"100", "1 ", "\\6 " + c.link + " \\a N"}});
        EXPECT_EQ(A::HasValidLinkage(r->FindTag(100, 0)), c.valid) << c.link;
    }
    EXPECT_FALSE(A::HasValidLinkage(nullptr));
}

// A 264 is preferred to a 260, and among several 264s second indicator 1 wins even when it comes
// later in the record. The subfields are joined by single blanks and keep their own punctuation,
// as in "Paris :" and "Gallimard,".
TEST_F(AdapterTest, PublicationStatementField) {
    struct Case {
        std::vector<Field> fields;
        std::string publication;
    } cases[] = {
        {{{"260", "  ", "\\a Paris : \\b Gallimard, \\c 1990."}}, "Paris : Gallimard, 1990."},
        {{{"264", " 3", "\\a Made \\b Maker \\c 2001"}}, "Made Maker 2001"},
        {{{"264", " 3", "\\a Made \\b Maker \\c 2001"}, {"264", " 1", "\\a Pub \\b Publisher \\c 2002"}},
         "Pub Publisher 2002"},
        {{{"260", "  ", "\\a Old"}, {"264", " 0", "\\a New \\b P \\c 3"}}, "New P 3"},
    };
    for (const Case& c : cases) {
        const auto record = MakeRecord(c.fields);
        EXPECT_EQ(A::GetPublication(record.get()), c.publication);
    }
}

TEST_F(AdapterTest, SeriesByFormat) {
    {
        // The format holds until the enclosing brace closes. The 490 record further down has to
        // stay outside this block, or it would be read by the CATMARC rules.
        test::TSettingsScope catmarc('\\', kFormatCATMARC);
        // A colon comes before whichever part follows $a first, and a comma before a volume that
        // follows $b: "Series:Sub,3", but "Series:3" when there is no $b.
        struct Case {
            std::string data;
            std::string series;
        } cases[] = {{"\\a Series \\b Sub \\v 3", "Series:Sub,3"},
                     {"\\a Series \\v 3", "Series:3"},
                     {"\\a Series \\b Sub", "Series:Sub"},
                     {"\\a Series", "Series"}};
        for (const Case& c : cases) {
            const auto record = MakeRecord({{"440", " 0", c.data}});
            EXPECT_EQ(A::GetSeries(record.get()), c.series) << c.data;
        }
    }
    // The series comes from the 490 although an 830 is present, with $a and $v joined by a blank.
    const auto record = MakeRecord({{"490", "1 ", "\\a Series \\v 12"}, {"830", " 0", "\\a Uniform"}});
    EXPECT_EQ(A::GetSeries(record.get()), "Series 12");
    EXPECT_EQ(A::GetSeriesVolume(record.get()), "12");
}

TEST_F(AdapterTest, UNIMARCPublicationAndTitle) {
    test::TSettingsScope unimarc('\\', kFormatUNIMARCWithMARC21Auth);
    const auto record = MakeRecord({{"200", "1 ", "\\a Titre \\e complement \\b texte"},
                                    {"210", "  ", "\\a Paris \\c Seuil \\d 1999"},
                                    {"010", "  ", "\\a 2-02-012345-6"}});
    EXPECT_EQ(A::GetPublisher(record.get()), "Seuil");
    EXPECT_EQ(A::GetPublicationDate(record.get()), "1999");
    EXPECT_EQ(A::GetPublication(record.get()), "Paris Seuil 1999");
    EXPECT_EQ(A::GetTitle(record.get(), false), "Titre complement texte");
    // Under UNIMARC the number comes from 010 $a with its hyphens kept, whereas the MARC 21 reader
    // of 020 strips them.
    EXPECT_EQ(A::GetISBN(record.get()), "2-02-012345-6");
}

// Reading stops at the first character that is neither hyphen, digit nor X, so "(pbk.)" is dropped
// and "lccn 6520721" gives nothing although digits follow. Seventeen digits are cut to the first
// 13.
TEST_F(AdapterTest, NormalizeISBNSkipsHyphens) {
    struct Case {
        std::string text;
        std::string isbn;
    } cases[] = {
        {"0-596-52068-9", "0596520689"},
        {"978-0-596-52068-7 (pbk.)", "9780596520687"},
        {"051512317X (pbk.) :", "051512317X"},
        {"12345678901234567", "1234567890123"},
        {"lccn 6520721", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(A::NormalizeISBN(c.text), c.isbn) << c.text;
    const auto record = MakeRecord({{"020", "  ", "\\a 978-0-596-52068-7 (pbk.) \\c $10.99"}});
    EXPECT_EQ(A::GetISBN(record.get()), "9780596520687");
    // GetISBNText keeps the hyphens and drops the qualifier, so it suits display, while GetISBN
    // gives the bare digits.
    EXPECT_EQ(A::GetISBNText(record.get()), "978-0-596-52068-7");
}

TEST_F(AdapterTest, ControlNumbersAndCodes) {
    // The number is what follows "ovel", wherever that stands: "abcovel9" gives "9". Without it
    // the whole 001 is the number.
    struct Case {
        std::string data001;
        std::string number;
    } cases[] = {{"ovel00012345", "00012345"}, {"12345", "12345"}, {"abcovel9", "9"}};
    for (const Case& c : cases) {
        const auto record = MakeRecord({{"001", "", c.data001}});
        EXPECT_EQ(A::GetControlNumber(record.get()), c.number);
    }
    // In the 008, positions 7 to 10 hold "1990" and the second date is blank, so one year is
    // returned. The ISSN is cut to its nine characters, dropping "xx", and the repeated $m is
    // listed once.
    const auto record = MakeRecord({{"008", "", "900101s1990    fr            000 0 fre d"},
                                    {"022", "  ", "\\a 1234-5679xx \\l 1234-5679 \\m 1111-1111 \\m 2222-2222 \\m 1111-1111"},
                                    {"245", "10", "\\a First \\5 X"},
                                    {"245", "10", "\\a Second \\5 Y"},
                                    {"245", "10", "\\a Third"}});
    EXPECT_EQ(A::GetFixedFieldDates(record.get()), "1990");
    EXPECT_EQ(A::GetISSN(record.get()), "1234-5679");
    std::vector<std::string> cancelled;
    A::GetCancelledISSNLs(record.get(), cancelled);
    EXPECT_EQ(cancelled, (std::vector<std::string>{"1111-1111", "2222-2222"}));
    EXPECT_EQ(A::GetTitleForInstitution(record.get(), "Y"), "Second");
    // When no $5 matches the institution, the 245 without a $5 is used, not the first 245 of the
    // record.
    EXPECT_EQ(A::GetTitleForInstitution(record.get(), "none"), "Third");
    EXPECT_EQ(A::GetRecordTypeCode(record.get()), "101");
    EXPECT_EQ(A::GetRecordType(*record), 'a');
    // Set beforehand so that the last check shows SetRecordType clearing the flag; a changed
    // record no longer counts as saved.
    record->SetSavedToFile(true);
    A::SetRecordType(*record, 'j');
    EXPECT_EQ(record->GetLeader()[6], 'j');
    EXPECT_FALSE(record->GetSavedToFile());
}

TEST_F(AdapterTest, AuthorNameAndInversion) {
    const auto record = MakeRecord({{"100", "1 ", "\\a Smith, John \\h Jr. \\m trans."}});
    // $h is attached with a comma and a blank, $m with a blank alone.
    EXPECT_EQ(A::GetAuthorName(record.get(), false), "Smith, John, Jr. trans.");
    // The part before the comma moves to the end; a name without a comma is returned unchanged.
    EXPECT_EQ(A::InvertName("Smith, John"), "John Smith");
    EXPECT_EQ(A::InvertName("Plato"), "Plato");
    const auto corporate = MakeRecord({{"110", "2 ", "\\a Body, Inc. \\b Branch"}});
    // A 110 is not inverted even when inversion is requested, since its comma belongs to the name.
    // $b is left out here, while GetAuthor appends it after a comma.
    EXPECT_EQ(A::GetAuthorName(corporate.get(), true), "Body, Inc.");
    EXPECT_EQ(A::GetAuthor(corporate.get()), "Body, Inc., Branch");
}

TEST_F(AdapterTest, AuthoritySubjectCodes) {
    // The system code is the twelfth character of the 008. Code 'z' takes its source from 040 $f
    // and 's' gives "sears", both with indicator 7; 'a' ignores the $f. The last 008 has 11
    // characters, so position 11 does not exist and both codes read as blank.
    struct Case {
        std::string data008;
        char system;
        char indicator2;
        std::string source;
    } cases[] = {
        {"860211n| aaannaab |a aaa      ", 'a', '0', ""},
        {"860211n| aazannaab |a aaa     ", 'z', '7', "local"},
        {"860211n| aasnnaab |a aaa      ", 's', '7', "sears"},
        {"860211n| aa", ' ', ' ', ""},
    };
    for (const Case& c : cases) {
        const auto record = MakeRecord({{"008", "", c.data008}, {"040", "  ", "\\a X \\f local"}}, 'z');
        EXPECT_EQ(A::GetAuthoritySubjectSystem(record.get()), c.system) << c.data008;
        EXPECT_EQ(A::GetSubjectIndicator2(record.get()), c.indicator2) << c.data008;
        EXPECT_EQ(A::GetSubjectSource(record.get()), c.source) << c.data008;
    }
}

class FakeServices : public IMARCGeneralAdapterServices {
public:
    // Changed by the test after installation; the adapter shares this object, so its next call
    // sees the new value.
    bool customer = false;
    bool IsCustomerDatabase() override { return customer; }
    std::string GetDefaultCurrencySymbol() override { return "$"; }
    TDecimalAmount ParseCurrency(const std::string& text) override { return TDecimalAmount::Parse(text); }
};

TEST_F(AdapterTest, PricesAndBIStatus) {
    auto services = std::make_shared<FakeServices>();
    SetMARCGeneralAdapterServices(services);
    const auto record = MakeRecord({{"020", "  ", "\\a 0 \\c $10.99"},
                                    {"876", "  ", "\\c $ 12.50 USD"},
                                    {"998", "  ", "\\a EUR 7,5x \\f BI Saved"}});
    // The amount is a whole number and a count of decimals: 1099 with 2 is 10.99.
    EXPECT_EQ(A::GetPrice020(record.get()), (TDecimalAmount{1099, 2}));
    EXPECT_EQ(A::GetPrice876(record.get()), (TDecimalAmount{1250, 2}));
    const auto bad = MakeRecord({{"020", "  ", "\\c free"}});
    // A text without an amount gives zero; an exception from ParseCurrency must not reach the
    // caller.
    EXPECT_EQ(A::GetPrice020(bad.get()), TDecimalAmount{});
    EXPECT_TRUE(A::HasOpenBIStatus(record.get()));
    // In customer mode "BI Saved" no longer counts as open, while "BI Selected" still does. The
    // blank after "Selected" does not prevent the match.
    services->customer = true;
    EXPECT_FALSE(A::HasOpenBIStatus(record.get()));
    EXPECT_FALSE(A::HasOpenBIStatus(bad.get()));
    const auto selected = MakeRecord({{"998", "  ", "\\f BI Selected "}});
    EXPECT_TRUE(A::IsBISelected(selected.get()));
    EXPECT_TRUE(A::HasOpenBIStatus(selected.get()));
}

TEST_F(AdapterTest, FenraLinkRoundTrip) {
    auto record = MakeRecord({});
    // The link is stored in an 856, and its id must come back unchanged both from the record and
    // from the field itself.
    A::AddFenraLink(*record, "obj-42");
    EXPECT_TRUE(A::HasFenraObject(record.get()));
    EXPECT_EQ(A::Get856w(record.get()), "obj-42");
    EXPECT_EQ(A::GetFenraObjectId(record->FindTag(856, 0)), "obj-42");
}

TEST_F(AdapterTest, RegistrationOfficeFieldsReadAuthoritiesOnly) {
    const std::vector<Field> fields = {{"040", "  ", "\\b eng"},
                                       {"160", "  ", "\\a Publisher House [old] ."},
                                       {"560", "  ", "\\a Chinese name"},
                                       {"940", "  ", "\\b address in b"},
                                       {"920", "  ", "\\a one"},
                                       {"920", "  ", "\\a two"}};
    const auto authority = MakeRecord(fields, 'z');
    bool fromB = false;
    EXPECT_EQ(A::GetEnglishISBNAddress(authority.get(), fromB), "address in b");
    EXPECT_TRUE(fromB);
    EXPECT_EQ(A::GetChineseISBNAddress(authority.get(), fromB), "address in b");
    EXPECT_TRUE(fromB);
    // The bracketed part and the closing full stop are removed, together with the blanks around
    // them.
    EXPECT_EQ(A::GetEnglishPublisherName(authority.get()), "Publisher House");
    EXPECT_EQ(A::GetChinesePublisherName(authority.get()), "Chinese name");
    EXPECT_EQ(A::GetTag920List(authority.get()), (std::vector<std::string>{"one", "two"}));
    // The same fields under the default leader/06 'a' form a bibliographic record, for which these
    // readers find nothing.
    const auto bib = MakeRecord(fields);
    EXPECT_EQ(A::GetEnglishISBNAddress(bib.get(), fromB), "");
    EXPECT_TRUE(A::GetTag920List(bib.get()).empty());
    EXPECT_FALSE(A::HasTag160(bib.get()));
}

// The real records against yaz-marcdump's MARCXML of the same files.

using test_support::FindProgram;
using test_support::RunProgram;

std::string XmlText(const std::string& text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string out = text;
    // "&amp;" stands last in the table so that "&amp;lt;" ends as the text "&lt;" and not as "<".
    // Each replacement shortens the text, so the inner loop ends.
    for (const auto& [entity, plain] : entities)
        for (std::size_t p; (p = out.find(entity)) != std::string::npos;) out.replace(p, std::strlen(entity), plain);
    return out;
}

// Per record: the first subfield of each code in the first field with each tag.
using TFirstSubfields = std::map<std::string, std::map<char, std::string>>;

std::vector<TFirstSubfields> ParseMarcXml(const std::string& xml) {
    std::vector<TFirstSubfields> records;
    // The "re" delimiter is needed because the pattern contains a parenthesis followed by a quote,
    // which would end a plain raw string. [\s\S] also matches line breaks, and the lazy repeat
    // stops at the first closing tag.
    static const std::regex field(R"re(<datafield tag="(\d{3})"[^>]*>([\s\S]*?)</datafield>)re");
    static const std::regex subfield(R"re(<subfield code="(.)">([^<]*)</subfield>)re");
    std::size_t pos = 0;
    while ((pos = xml.find("<record>", pos)) != std::string::npos) {
        // If the closing tag is missing, end is npos: the body runs to the end of the text, and
        // the next search from npos ends the loop.
        const std::size_t end = xml.find("</record>", pos);
        const std::string body = xml.substr(pos, end - pos);
        TFirstSubfields record;
        for (std::sregex_iterator f(body.begin(), body.end(), field), fe; f != fe; ++f) {
            const std::string tag = (*f)[1];
            // Later fields with the same tag are skipped, because the readers compared below take
            // the first one.
            if (record.count(tag)) continue;
            auto& subfields = record[tag];
            // A named copy, because the iterators of the inner loop point into this string and it
            // must outlive them.
            const std::string content = (*f)[2];
            for (std::sregex_iterator s(content.begin(), content.end(), subfield), se; s != se; ++s) {
                const char code = std::string((*s)[1])[0];
                if (!subfields.count(code)) subfields[code] = XmlText((*s)[2]);
            }
        }
        records.push_back(std::move(record));
        pos = end;
    }
    return records;
}

// A missing field or subfield reads as empty, as it does in the adapter. Using find leaves the map
// untouched, so the count calls on it stay reliable.
std::string Expected(const TFirstSubfields& r, const std::string& tag, char code) {
    const auto f = r.find(tag);
    if (f == r.end()) return "";
    const auto s = f->second.find(code);
    return s == f->second.end() ? "" : s->second;
}

class SharedRecordsAdapter : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedRecordsAdapter, TitleAuthorAndISBNAgreeWithYaz) {
    const std::string path = std::string(HALVEX_SHARED_DATA) + "/marc/" + GetParam();
    const std::string yaz = FindProgram("yaz-marcdump");
    if (yaz.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << path << " is missing";
    std::string xml;
    ASSERT_TRUE(RunProgram(yaz, {"-o", "marcxml", path}, xml));
    const auto expected = ParseMarcXml(xml);

    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RegisterTypedTagClasses();
    std::size_t pos = 0;
    int index = 0;
    int withISBN = 0;
    // Ends when too few bytes remain for a length, or when the XML has no more records to compare.
    while (pos + 5 <= bytes.size() && index < static_cast<int>(expected.size())) {
        // An ISO 2709 record begins with its total length in five digits; adding it to pos leads
        // to the next record. Text that is not a number makes stoul throw.
        const std::size_t length = std::stoul(bytes.substr(pos, 5));
        auto record = MakePartial<TMARCRec>();
        ParseRecord(*record, std::string_view(bytes).substr(pos, length));
        const TFirstSubfields& r = expected[static_cast<std::size_t>(index)];
        const std::string at = std::string(GetParam()) + " record " + std::to_string(index + 1);
        // Title and author are bibliographic readers, so other kinds are left out here; the ISBN
        // below is compared for records of any kind.
        if (record->GetRecordKind() == kRecordKindBib) {
            std::string title;
            if (r.count("245"))
                title = Expected(r, "245", 'a') + " " + Expected(r, "245", 'b') + " " + Expected(r, "245", 'c') + " " +
                        Expected(r, "245", 'h');
            else
                title = r.count("130") ? Expected(r, "130", 'a') : Expected(r, "240", 'a');
            EXPECT_EQ(A::GetTitle(record.get(), false), title) << at;
            // The first of 100, 110 and 111 that exists wins. For the last two the comma and blank
            // are added even when $b is empty, so the expected text may end in ", ".
            std::string author = Expected(r, "100", 'a');
            if (!r.count("100") && r.count("110")) author = Expected(r, "110", 'a') + ", " + Expected(r, "110", 'b');
            else if (!r.count("100") && r.count("111")) author = Expected(r, "111", 'a') + ", " + Expected(r, "111", 'b');
            EXPECT_EQ(A::GetAuthor(record.get()), author) << at;
        }
        std::string isbn;
        // Works out the ISBN independently of NormalizeISBN, so that an error there is not
        // repeated in the expected value.
        for (char c : Expected(r, "020", 'a')) {
            if (c == '-') continue;
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'X' && c != 'x') break;
            if (isbn.size() < 13) isbn += c;
            else break;
        }
        if (!isbn.empty()) ++withISBN;
        EXPECT_EQ(A::GetISBN(record.get()), isbn) << at;
        pos += length;
        ++index;
    }
    // Fails if the binary walk stopped before the XML records ran out; the next check keeps an
    // empty XML result from passing unnoticed.
    EXPECT_EQ(index, static_cast<int>(expected.size()));
    EXPECT_GT(index, 0);
    // Reported, not checked: it shows how many records gave the ISBN comparison a number to work
    // on.
    RecordProperty("records_with_isbn", withISBN);
}

INSTANTIATE_TEST_SUITE_P(Files, SharedRecordsAdapter,
                         ::testing::Values("sample-utf8-142.mrc", "microlif.001", "specials.001",
                                           "zebra-sample-marc.mrc"));

}  // namespace
}  // namespace halvex
