// The stand-in's record loader: the rules a title is validated by, the load
// options it honours (v, b, x, s) from a record's 999 and from an XML
// operation, MODS records and the refusal of XML that does not parse.

#include <gtest/gtest.h>

#include <ctime>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "server/catalogue/cat_updates.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "server/catalogue/title_states.h"

namespace halvex::server {
namespace {

using testing::TClient;
using testing::TTestServer;

// The MARC leader of a book: n for new, a for language material, m for a monograph. The length and
// base address digits are zeros here.
constexpr const char* kBook = "00000nam a2200000 a 4500";

std::string Iso(const std::vector<TIsoField>& fields, const std::string& leader = kBook)
{
    TIsoRecord record;
    record.Leader = leader;
    record.Fields = fields;
    return BuildIso(record);
}

// A 245 with indicators 1 and 0 and the text in $a, which is enough for a record to pass the title
// rules.
TIsoField Title(const std::string& text) { return {"245", DataField("10", {{'a', text}})}; }
TIsoField Field(const std::string& tag, char code, const std::string& text)
{
    // Both indicators are blank, and the field holds a single subfield.
    return {tag, DataField("  ", {{code, text}})};
}

// Writes the findings on one line, in the order they are reported, as rule, E or W, tag and a
// blank. Two 245 fields give "290011E245 "; a record without findings gives an empty string. The
// trailing blank is part of the expected texts.
std::string Findings(const std::string& iso)
{
    std::string out;
    for (const TValidationFinding& f : ValidationFindings(iso))
        out += std::to_string(f.Rule) + (f.Error ? "E" : "W") + f.Tag + " ";
    return out;
}

// Each case breaks one thing, so that its rule number can be told from its neighbours. The ISSN
// cases go from wrong length or a missing hyphen (220000) through a misplaced hyphen (220033) and
// a letter among the digits (220066) to a wrong check digit (220099). For ISBNs 100012 is the form
// and 100013 the check digit. One blank subfield beside a filled one is 100485, a field with no
// content at all 100486.
TEST(RecordLoader, ValidationRules)
{
    // The check digits can be worked by hand. For 0317-847 the weights 8 to 2 give 21 + 6 + 35 +
    // 32 + 12 + 14 = 120, which leaves 10 over a multiple of 11, so the check digit is 1 and
    // 0317-8472 fails. For 0000-006 the sum is 12, which leaves 1, so the check value is 10,
    // written X, and 0000-0060 fails.
    const struct {
        std::vector<TIsoField> Fields;
        const char* Expected;
    } cases[] = {
        {{Title("Fine")}, ""},
        {{Field("500", 'a', "No title")}, "290000E245 "},
        {{Title("One"), Title("Two")}, "290011E245 "},
        {{{"245", DataField("10", {{'b', "subtitle only"}})}}, "290018W245 "},
        {{Field("022", 'a', "0317-847"), Title("T")}, "220000E022 "},
        {{Field("022", 'a', "03178471"), Title("T")}, "220000E022 "},
        {{Field("022", 'a', "03178-471"), Title("T")}, "220033E022 "},
        {{Field("022", 'a', "03A7-8471"), Title("T")}, "220066E022 "},
        {{Field("022", 'a', "0317-8472"), Title("T")}, "220099E022 "},
        {{Field("022", 'a', "0317-8471"), Field("022", 'a', "2049-3630"), Title("T")}, ""},
        {{Field("022", 'a', "0000-006X"), Title("T")}, ""},
        {{Field("022", 'a', "0000-0060"), Title("T")}, "220099E022 "},
        {{Field("020", 'a', "0-306-40615-2 (pbk.)"), Title("T")}, ""},
        {{Field("020", 'a', "9780306406157"), Title("T")}, ""},
        {{Field("020", 'a', "0306406153"), Title("T")}, "100013E020 "},
        {{Field("020", 'a', "97803064061"), Title("T")}, "100012E020 "},
        {{Field("020", 'a', "03064X6152"), Title("T")}, "100012E020 "},
        {{Title("T"), {"500", DataField("  ", {{'a', "note"}, {'b', " "}})}}, "100485W500 "},
        {{Title("T"), {"650", DataField(" 0", {{'a', ""}})}, {"700", "1 "}}, "100486W650 100486W700 "},
        // Control fields are not data fields.
        {{{"008", ""}, Title("T")}, ""},
    };
    // The expected text is printed on failure to show which case it was.
    for (const auto& c : cases) EXPECT_EQ(Findings(Iso(c.Fields)), c.Expected) << c.Expected;
}

TEST(RecordLoader, OptionsFromTheLoadOptionFieldAndFromAnXmlOperation)
{
    // In the record a blank follows the letter; in the XML text it does not.
    const std::string field =
        DataField("  ", {{'a', " LOADOPT "}, {'d', " 10 "}, {'v', " 1 "}, {'x', " 020&022{1} "}, {'x', " 035{0} "},
                         {'s', " 2 "}, {'b', " 1 "}});
    // The blanks around each value are trimmed. The d subfield is present as in a real field, but
    // nothing is asserted about it.
    TRecordLoadOptions options = ReadRecordLoadOptions({field});
    EXPECT_EQ(options.Validation, 1);
    EXPECT_EQ(options.RecordState, 1);
    // The x subfields add up and keep their order, which matters because the loader takes the
    // first test that finds a record.
    EXPECT_EQ(options.DuplicateTests, (std::vector<std::string>{"020&022{1}", "035{0}"}));
    EXPECT_EQ(options.NonDuplicateAction, 2);

    // The literals are split after \x1f because a hex escape takes in as many hex digits as
    // follow: unsplit, the a of aLOADOPT and the d of d10 would become part of the escape.
    options = ReadRecordLoadOptions({"  \x1f" "aLOADOPT \x1f" "d10 \x1f" "v2 \x1f" "x001{3} "});
    EXPECT_EQ(options.Validation, 2);
    EXPECT_FALSE(options.RecordState);
    EXPECT_EQ(options.DuplicateTests, std::vector<std::string>{"001{3}"});
    EXPECT_FALSE(options.NonDuplicateAction);

    // Values that are no option are left alone.
    options = ReadRecordLoadOptions({"\x1fv9 \x1fs-1 \x1f" "bx \x1f \x1f"});
    // The 9 is outside the options, so validation is 0 here, not the 2 of the call before: each
    // call returns a fresh set. The input also ends in a blank subfield and an empty one, which
    // must do no harm.
    EXPECT_EQ(options.Validation, 0);
    EXPECT_FALSE(options.RecordState);
    EXPECT_FALSE(options.NonDuplicateAction);
    // The 999 comes back as raw field data, indicators and delimiters included, which is the form
    // ReadRecordLoadOptions takes.
    EXPECT_EQ(LoadOptionFieldData(Iso({Title("T"), {"999", field}})), std::vector<std::string>{field});
}

TEST(RecordLoader, ModsRecordsBecomeMarc)
{
    // Holds one example of each mapping and a few things to be dropped: a subtitle, an identifier
    // of type uri, and blanks around the title. It has two names, one in two parts, to show which
    // becomes the main entry.
    const std::string mods =
        "<modsCollection xmlns=\"http://www.loc.gov/mods/v3\"><mods>"
        "<titleInfo><title> Harbour lights </title><subTitle>ignored</subTitle></titleInfo>"
        "<name><namePart>Berg</namePart><namePart>Anna</namePart></name><name><namePart>Holm, Nils</namePart></name>"
        "<originInfo><place><placeTerm type=\"text\">Oslo</placeTerm></place><publisher>Fjord</publisher>"
        "<dateIssued>1999</dateIssued></originInfo>"
        "<identifier type=\"isbn\">9780306406157</identifier><identifier type=\"issn\">0317-8471</identifier>"
        "<identifier type=\"uri\">http://example.org</identifier>"
        "<subject><topic>Harbours</topic><topic>Lights</topic></subject></mods></modsCollection>";
    std::string error;
    const std::optional<std::string> iso = MarcXmlToIso(mods, error);
    ASSERT_TRUE(iso) << error;
    const std::optional<TIsoRecord> record = ParseIso(*iso);
    ASSERT_TRUE(record);
    std::vector<std::string> fields;
    for (const TIsoField& f : record->Fields) {
        std::string data = f.Data;
        // The subfield delimiter is unprintable, so it is shown as $ to keep the expected fields
        // and any failure message readable.
        std::replace(data.begin(), data.end(), '\x1f', '$');
        fields.push_back(f.Tag + " " + data);
    }
    // Fields come out in tag order, not in the order of the XML. The first name becomes 100 with
    // its parts joined by a comma, the second becomes 700, and each topic gets a 650 of its own.
    EXPECT_EQ(fields, (std::vector<std::string>{"020   $a9780306406157", "022   $a0317-8471", "100 1 $aBerg, Anna",
                                                "245 10$aHarbour lights", "260   $aOslo$bFjord$c1999",
                                                "650  4$aHarbours", "650  4$aLights", "700 1 $aHolm, Nils"}));
    // A title is required: without one there is no record, and the reason is left in error.
    EXPECT_FALSE(MarcXmlToIso("<mods><name><namePart>X</namePart></name></mods>", error));
    EXPECT_EQ(error, "the MODS record has no titleInfo/title");
    // A prefixed MARCXML record.
    ASSERT_TRUE(MarcXmlToIso("<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\"><marc:record>"
                             "<marc:leader>00000nam a2200000 a 4500</marc:leader><marc:datafield tag=\"245\" "
                             "ind1=\"0\" ind2=\"0\"><marc:subfield code=\"a\">P</marc:subfield></marc:datafield>"
                             "</marc:record></marc:collection>",
                             error))
        << error;
    // Text that does not parse: libxml2's line and reason.
    EXPECT_FALSE(MarcXmlToIso("<record>\n<leader>x</record>", error));
    // rfind with position 0 can match at the start alone, so this is a prefix test. The line is 2
    // because the mismatched end tag stands after the line break.
    EXPECT_EQ(error.rfind("the XML record is not well-formed: line 2: ", 0), 0u) << error;
    EXPECT_NE(error.find("leader"), std::string::npos) << error;
}

// ------------------------------------------------ through Update on loopback

class RecordLoaderUpdates : public ::testing::Test {
protected:
    // The server comes first because the client connects to its port.
    void SetUp() override
    {
        server_.emplace();
        client_.emplace(server_->Port(), "alice", "secret");
    }
    void TearDown() override
    {
        // The client goes before the server it is connected to.
        client_.reset();
        server_.reset();
    }
    // An XML operation with the load options text as the client sends it.
    TExtendedServicesValidator& SendXml(const std::string& xml, const std::string& options = "")
    {
        TXarESUpdateRequest request(&client_->Connection(), "Default");
        request.SetString(3, "Cataloging system XML operation");
        request.SetAction(1);
        // The same nine zeros serve as the record id in SendIso: both helpers send new records
        // with action 1, and the server gives the id.
        request.AddSuppliedText("000000000", "1.2.840.10003.5.10", xml);
        request.SetLoadOptions(true, options, "");
        reply_ = client_->Connection().SendRequest(request);
        validator_.emplace(dynamic_cast<const TXarPDU*>(reply_.get()));
        // The reference is to the one validator_ of the fixture, which the next send replaces.
        // Read a result, or copy its id, before sending again.
        return *validator_;
    }
    TExtendedServicesValidator& SendIso(const std::string& iso)
    {
        reply_ = client_->Update(1, "000000000", iso);
        validator_.emplace(dynamic_cast<const TXarPDU*>(reply_.get()));
        return *validator_;
    }
    // The extra fields are placed before the 245, and both texts go in unescaped, so they must be
    // valid XML content already. A 245 in them makes a record with two titles.
    static std::string MarcXml(const std::string& title, const std::string& more = "")
    {
        return "<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>00000nam a2200000 a 4500</leader>" + more +
               "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">" + title +
               "</subfield></datafield></record>";
    }
    // Set, condition and additional information of each diagnostic.
    static std::vector<std::string> Diagnostics(const TExtendedServicesValidator& v)
    {
        std::vector<std::string> out;
        for (int i = 0; i < v.GetDiagnosticCount(); ++i)
            if (const TXarDiagRec* d = v.GetDiagnostic(i))
                out.push_back(d->GetDiagnosticSetId().substr(d->GetDiagnosticSetId().rfind('.') + 1) + " " +
                              std::to_string(d->GetCondition()) + " " + d->GetAddInfo());
        return out;
    }
    int64_t Count() { return server_->Catalogue().GetRecordCount(); }
    // Throws when the reply has no numeric record id, which ends the test as a failure.
    int64_t IdOf(const TExtendedServicesValidator& v) { return std::stoll(v.GetRecordId()); }

    // Members are destroyed in reverse order, so validator_, which is built from the message in
    // reply_, goes before it.
    std::optional<TTestServer> server_;
    std::optional<TClient> client_;
    std::unique_ptr<TXarMessage> reply_;
    std::optional<TExtendedServicesValidator> validator_;
};

TEST_F(RecordLoaderUpdates, ErrorsRefuseWarningsGoWithTheSavedRecord)
{
    // Counts are compared with this starting value because the server already holds its demo
    // titles.
    const int64_t before = Count();
    // Errors: nothing stored, each finding named with its tag.
    TExtendedServicesValidator& refused = SendXml(MarcXml("A", "<datafield tag=\"245\" ind1=\"0\" ind2=\"0\">"
                                                              "<subfield code=\"a\">B</subfield></datafield>"
                                                              "<datafield tag=\"022\" ind1=\" \" ind2=\" \">"
                                                              "<subfield code=\"a\">1234</subfield></datafield>"));
    EXPECT_FALSE(refused.GetSuccess());
    // Both errors are reported in one reply, so a cataloguer sees them together: the second 245,
    // which MarcXml itself adds, and the ISSN that is too short.
    EXPECT_EQ(Diagnostics(refused), (std::vector<std::string>{"1 290011 245", "1 220000 022"}));
    EXPECT_EQ(Count(), before);

    TExtendedServicesValidator& warned = SendXml(MarcXml("Qqwarned", "<datafield tag=\"500\" ind1=\" \" ind2=\" \">"
                                                                     "<subfield code=\"a\"> </subfield></datafield>"));
    EXPECT_TRUE(warned.GetSuccess());
    // A warning arrives under set 2 where errors come under set 1, and the record is stored all
    // the same.
    EXPECT_EQ(Diagnostics(warned), std::vector<std::string>{"2 100486 500"});
    EXPECT_EQ(Count(), before + 1);

    // v 1 validates without storing; v 2 stores without validating.
    EXPECT_TRUE(SendXml(MarcXml("Qqvalidated"), "\x1fv1 ").GetSuccess());
    // Success alone would not tell a validated record from a saved one; the record note does, and
    // the count below stays as it was.
    EXPECT_NE(validator_->GetRecordNote().find("validated"), std::string::npos) << validator_->GetRecordNote();
    EXPECT_EQ(Count(), before + 1);
    EXPECT_FALSE(SendXml(MarcXml("Q", "<datafield tag=\"245\" ind1=\"0\" ind2=\"0\"><subfield code=\"a\">R"
                                      "</subfield></datafield>"),
                         "\x1fv1 ")
                     .GetSuccess());
    // The same record that validation has just refused is accepted here, which shows that v 2
    // skips the rules.
    EXPECT_TRUE(SendXml(MarcXml("Q", "<datafield tag=\"245\" ind1=\"0\" ind2=\"0\"><subfield code=\"a\">R"
                                     "</subfield></datafield>"),
                        "\x1fv2 ")
                    .GetSuccess());
    EXPECT_TRUE(Diagnostics(*validator_).empty());
    // The two are the record saved with a warning and this unvalidated one; the sends with v 1
    // added nothing.
    EXPECT_EQ(Count(), before + 2);

    // XML that does not parse is refused with 224 and the reason.
    EXPECT_FALSE(SendXml("<record><leader>").GetSuccess());
    ASSERT_EQ(Diagnostics(*validator_).size(), 1u);
    EXPECT_EQ(Diagnostics(*validator_)[0].rfind("1 224 the XML record is not well-formed: line 1: ", 0), 0u)
        << Diagnostics(*validator_)[0];
}

// A save stamps 005 with the time of the change, an insert and a replace
// alike; the record's other fields stay as sent.
TEST_F(RecordLoaderUpdates, ASavedRecordCarriesTheTimeOfItsChange)
{
    // The local date as yyyymmdd, the first eight characters of an 005.
    const auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        char text[16];
        std::strftime(text, sizeof text, "%Y%m%d", &parts);
        return std::string(text);
    };
    const auto changed = [this](int64_t id) {
        const std::optional<TIsoRecord> stored = ParseIso(server_->Catalogue().GetRecord(id));
        const TIsoField* field = stored ? stored->Find("005") : nullptr;
        return field ? field->Data : std::string("<none>");
    };
    // A date far in the past, so a stamp that was merely kept cannot pass for today's.
    const std::string old = "19841213000000.0";
    const std::string sent = Iso({{"003", "DLC"}, {"005", old}, Title("Qqstamped")});
    // Taken before the save: if midnight passes during the test, the stamp may bear either this
    // date or the one read afterwards, and both are accepted.
    const std::string before = today();
    ASSERT_TRUE(SendIso(sent).GetSuccess());
    const int64_t id = IdOf(*validator_);
    // The first round checks the insert made above; the second replaces the record with the same
    // text, old 005 included, and checks again.
    for (int action : {1, 2}) {
        if (action == 2) {
            reply_ = client_->Update(2, std::to_string(id), sent);
            validator_.emplace(dynamic_cast<const TXarPDU*>(reply_.get()));
            ASSERT_TRUE(validator_->GetSuccess()) << action;
        }
        const std::string stamp = changed(id);
        // Fourteen digits of date and time followed by ".0" make 16 characters.
        ASSERT_EQ(stamp.size(), 16u) << stamp;
        EXPECT_TRUE(stamp.rfind(before, 0) == 0 || stamp.rfind(today(), 0) == 0) << stamp;
        EXPECT_EQ(stamp.substr(14), ".0") << stamp;
        const std::optional<TIsoRecord> stored = ParseIso(server_->Catalogue().GetRecord(id));
        ASSERT_TRUE(stored);
        ASSERT_NE(stored->Find("003"), nullptr);
        EXPECT_EQ(stored->Find("003")->Data, "DLC");
    }
}

// The steps build on each other, since each action changes which stored records carry the ISBN.
// The digit in braces is the action taken when a test finds a record.
TEST_F(RecordLoaderUpdates, DuplicateTestsAndTheirActions)
{
    const std::string isbn = "<datafield tag=\"020\" ind1=\" \" ind2=\" \"><subfield code=\"a\">9780306406157"
                             "</subfield></datafield>";
    ASSERT_TRUE(SendXml(MarcXml("Qqfirst", isbn)).GetSuccess());
    const int64_t first = IdOf(*validator_);
    // Counted after the first record is stored, so the later figures are relative to a catalogue
    // that holds it.
    const int64_t before = Count();
    const std::string match = std::to_string(first);

    // 0 ignores the new record.
    EXPECT_FALSE(SendXml(MarcXml("Qqsecond", isbn), "\x1fx020{0} ").GetSuccess());
    // 5710 names the record that was matched in its additional information.
    EXPECT_EQ(Diagnostics(*validator_), std::vector<std::string>{"1 5710 " + match});
    EXPECT_EQ(Count(), before);
    // A test on two tags needs both to match.
    EXPECT_TRUE(SendXml(MarcXml("Qqthird", isbn), "\x1fx020&035{0} ").GetSuccess());
    EXPECT_EQ(Count(), before + 1);
    // The new record has no 035, so the test on both tags finds nothing and it is saved. From here
    // on two records share the ISBN.
    const int64_t third = IdOf(*validator_);
    // The first test that finds one decides.
    // 1 replaces the old record.
    EXPECT_TRUE(SendXml(MarcXml("Qqreplacement", isbn), "\x1fx010{0} \x1fx020{1} ").GetSuccess());
    // The diagnostic comes with a successful reply too, and it names the first record although the
    // third has the same ISBN.
    EXPECT_EQ(Diagnostics(*validator_), std::vector<std::string>{"1 5710 " + match});
    // The replacement takes over the old record's id, so the count does not change.
    EXPECT_EQ(IdOf(*validator_), first);
    EXPECT_NE(server_->Catalogue().GetRecord(first).find("Qqreplacement"), std::string::npos);
    EXPECT_EQ(Count(), before + 1);
    // 2 keeps the new record in the error state.
    EXPECT_FALSE(SendXml(MarcXml("Qqerror", isbn), "\x1fx020{2} ").GetSuccess());
    // Two diagnostics: 5711 for the error state, without additional information, then 5710 with
    // the match.
    EXPECT_EQ(Diagnostics(*validator_), (std::vector<std::string>{"1 5711 ", "1 5710 " + match}));
    const int64_t kept = IdOf(*validator_);
    EXPECT_EQ(TitleRecordState(server_->Catalogue(), kept), kErrorRecordState);
    // The first, now replaced, was counted in before; the two added are the third and this kept
    // one.
    EXPECT_EQ(Count(), before + 2);
    // 3 removes the old record and ignores the new one.
    EXPECT_FALSE(SendXml(MarcXml("Qqremover", isbn), "\x1fx020{3} ").GetSuccess());
    EXPECT_EQ(Diagnostics(*validator_), std::vector<std::string>{"1 5710 " + match});
    EXPECT_FALSE(server_->Catalogue().HasRecord(first));
    // Action 3 removes just the record that was matched; the third stays despite its equal ISBN.
    EXPECT_TRUE(server_->Catalogue().HasRecord(third));

    // The same tests from the record's own load-option field.
    const std::string iso = Iso({Field("020", 'a', "9780306406157"), Title("Qqfromiso"),
                                 {"999", DataField("  ", {{'a', " LOADOPT "}, {'x', " 020{0} "}})}});
    EXPECT_FALSE(SendIso(iso).GetSuccess());
    // The ISBN is now on the third record and on the one kept in the error state, and the match
    // reported is the third.
    EXPECT_EQ(Diagnostics(*validator_), std::vector<std::string>{"1 5710 " + std::to_string(third)});
}

// The s option decides what becomes of a record that no duplicate test has caught; these sends
// give no tests at all.
TEST_F(RecordLoaderUpdates, NonDuplicatesAndTheRecordState)
{
    const int64_t before = Count();
    EXPECT_FALSE(SendXml(MarcXml("Qqnotsaved"), "\x1fs0 ").GetSuccess());
    EXPECT_EQ(Count(), before);
    EXPECT_FALSE(SendXml(MarcXml("Qqerrorstate"), "\x1fs2 ").GetSuccess());
    // The reply is a failure although the record was stored, and there is no 5710 because nothing
    // was matched.
    EXPECT_EQ(Diagnostics(*validator_), std::vector<std::string>{"1 5711 "});
    EXPECT_EQ(TitleRecordState(server_->Catalogue(), IdOf(*validator_)), kErrorRecordState);
    // The literal is split before b1 because b is a hex digit and would be read as part of the
    // escape.
    EXPECT_TRUE(SendXml(MarcXml("Qqnew"), "\x1fs1 \x1f" "b1 ").GetSuccess());
    EXPECT_EQ(TitleRecordState(server_->Catalogue(), IdOf(*validator_)), 1);
    // The record sent with s 0 left no trace; the two are the one in the error state and the one
    // saved with state 1.
    EXPECT_EQ(Count(), before + 2);
    // A MODS record is loaded as a title.
    EXPECT_TRUE(SendXml("<mods xmlns=\"http://www.loc.gov/mods/v3\"><titleInfo><title>Qqmodstitle</title>"
                        "</titleInfo></mods>")
                    .GetSuccess());
    EXPECT_NE(server_->Catalogue().GetRecord(IdOf(*validator_)).find("Qqmodstitle"), std::string::npos);
}

// Runs the rules over the server's own titles. Warnings are allowed; an error is accepted just for
// rule 100012 on a record whose 020 begins with "lccn ".
TEST(RecordLoaderDemo, TheDemoTitlesPassTheRulesButAnLccnIn020)
{
    TTestServer server;
    int checked = 0;
    for (const int64_t id : server.Catalogue().AllRecords()) {
        const std::string iso = server.Catalogue().GetRecord(id);
        // Records of other types are left out of the check.
        if (RecordTypeCodeOf(iso) != "101") continue;
        ++checked;
        // Some real records carry an LCCN in 020: their save is refused until it is mended.
        const bool lccnIn020 = ParseIso(iso)->Subfield("020", 'a').rfind("lccn ", 0) == 0;
        for (const TValidationFinding& f : ValidationFindings(iso))
            EXPECT_TRUE(!f.Error || (lccnIn020 && f.Rule == 100012)) << id << ": " << f.Rule << " " << f.Tag;
    }
    // Without this the test would pass when the loop had found no title to check.
    EXPECT_GT(checked, 0);
}
}  // namespace
}  // namespace halvex::server
