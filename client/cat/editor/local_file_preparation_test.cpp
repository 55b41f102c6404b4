// What a save to a local file does to the record and to the copy it writes,
// read back by yaz-marcdump: LC control numbers without hyphens, the ISSN
// register's records as plain MARC 21, empty fields gone from the record
// and its rows, the holdings' sort fields dropped, the display's field order
// kept, a patron's academic codes rebuilt.

#include <string>
#include <vector>

#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/system_fields.h"
#include "utilities/data_path.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/process.h"

namespace halvex::editor_test {
namespace {

class LocalFilePreparationTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        yaz_ = test_support::FindProgram("yaz-marcdump");
    }
    // Saves the record as a new file; the dump of that file.
    std::string SaveAndDump(TEditorWindow* window, const std::string& name) {
        const std::string path = Dir() + "/" + name + ".rec";
        EXPECT_TRUE(window->SaveRecordToFileAs(path)) << name;
        std::string dump;
        EXPECT_TRUE(test_support::RunProgram(yaz_, {"-f", "UTF-8", "-t", "UTF-8", path}, dump)) << name;
        return dump;
    }
    static bool Has(const std::string& dump, const std::string& text) { return dump.find(text) != std::string::npos; }
    static std::string D(const TMARCRec& record) { return std::string(1, record.GetSubfieldDelimiter()); }
    static TPartialPtr<TMARCRec> IssnRecord() {
        auto book = MakeBook("Serial");
        const std::string d = D(*book);
        // The register keeps the bibliographic level in leader/08.
        book->SetLeader("00000na sa2200000 a 4500");
        book->AppendTag("039", "  ", d + "a Centre");
        book->AppendTag("699", "  ", d + "a Register note");
        return TMARCRecFactory::CreateRecord(BuildRecordText(*book, false),
                                             Globals().GetRecordSyntaxOid(kFormatMARC21ISSN));
    }
    std::string yaz_;
};

TEST_F(LocalFilePreparationTest, TheCopyInTheFileFollowsTheConversionSettings) {
    if (yaz_.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    struct TCase {
        const char* Name;
        bool Issn;
        bool KeepHyphens;
        bool ConvertIssn;
        std::vector<std::string> Present, Absent;
    } cases[] = {
        {"hyphens-dropped", false, false, false, {"85012345"}, {"85-12345", "\n999 "}},
        {"hyphens-kept", false, true, false, {"85-12345"}, {"85012345"}},
        // Plain MARC 21: no register fields; the system field goes with them.
        {"issn-converted", true, false, true, {"85012345"}, {"\n039 ", "\n699 "}},
        {"issn-kept", true, false, false, {"\n039 ", "\n699 "}, {"\n999 "}},
    };
    for (const TCase& c : cases) {
        TCatalogingRegistryInterface settings;
        settings.SetHyphensIn010TagDesiredInLocalFiles(c.KeepHyphens);
        settings.SetISSNMARCConvert(c.ConvertIssn);
        TPartialPtr<TMARCRec> record = c.Issn ? IssnRecord() : MakeBook("Numbers");
        ASSERT_EQ(record->GetRecordFormat(), c.Issn ? kFormatMARC21ISSN : kFormatMARC21) << c.Name;
        record->InsertTag("010", "  ", D(*record) + "a85-12345");
        TEditorWindow* window = NewWindow();
        window->OpenRecord(std::move(record), false);
        const std::string dump = SaveAndDump(window, c.Name);
        for (const std::string& text : c.Present) EXPECT_TRUE(Has(dump, text)) << c.Name << " lacks " << text << "\n" << dump;
        for (const std::string& text : c.Absent) EXPECT_FALSE(Has(dump, text)) << c.Name << " has " << text << "\n" << dump;
        // The editor's record is not converted.
        TMARCRec* open = window->GetCurrentRecord();
        EXPECT_EQ(open->FindTag(10, 0)->GetSubfield('a', 0), "85-12345") << c.Name;
        if (c.Issn) {
            EXPECT_NE(open->FindTag(699, 0), nullptr) << c.Name;
            // Plain MARC 21 has the level in leader/07.
            ASSERT_GT(dump.size(), 24u);
            EXPECT_EQ(dump.substr(7, 2), c.ConvertIssn ? "s " : " s") << c.Name << "\n" << dump;
        }
    }
}

TEST_F(LocalFilePreparationTest, EmptyFieldsGoFromTheRecordItsRowsAndTheFile) {
    if (yaz_.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    auto record = MakeBook("Tidy");
    const std::string d = D(*record);
    record->AppendTag("520", "  ", d + "a");
    record->FindTag(650, 0)->SetSubfield('x', 0, "");
    TEditorWindow* window = NewWindow();
    window->OpenRecord(std::move(record), false);
    TMARCDisplay* display = window->GetCurrentMARCDisplay();
    auto rowsOf = [display](int tag) {
        int count = 0;
        for (int i = 0; i < display->GetRowCount(); ++i)
            if (display->RowAt(i)->GetTag() && display->RowAt(i)->GetTag()->GetTagNumber() == tag) ++count;
        return count;
    };
    ASSERT_GT(rowsOf(520), 0);

    const std::string dump = SaveAndDump(window, "tidy");
    EXPECT_FALSE(Has(dump, "\n520 ")) << dump;
    EXPECT_TRUE(Has(dump, "$a Libraries\n")) << dump;
    EXPECT_FALSE(Has(dump, "$x")) << dump;
    EXPECT_TRUE(Has(dump, "\n008 ")) << dump;
    TMARCRec* open = window->GetCurrentRecord();
    EXPECT_EQ(open->FindTag(520, 0), nullptr);
    EXPECT_EQ(open->FindTag(650, 0)->GetSubfieldCount(), 1);
    EXPECT_EQ(rowsOf(520), 0);
    EXPECT_GT(rowsOf(650), 0);

    // A workform keeps its empty fields: they are the form.
    auto form = MakeBook("Form");
    form->AppendTag("520", "  ", d + "a");
    form->SetIsWorkform(true);
    window->OpenRecord(std::move(form), false);
    const std::string path = Dir() + "/form.wfm";
    ASSERT_TRUE(window->SaveRecordToFileAs(path));
    EXPECT_NE(window->GetCurrentRecord()->FindTag(520, 0), nullptr);
}

TEST_F(LocalFilePreparationTest, SortFieldsAndAcademicCodesByTheKindOfRecord) {
    if (yaz_.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    // The sort fields are kept in files here, so that what the record holds shows.
    TCatalogingRegistryInterface().SetSortTagDesiredInLocalFiles(true);

    // A title gets the display's field order.
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook("Ordered"), false);
    std::string dump = SaveAndDump(window, "title");
    EXPECT_TRUE(Has(dump, "OVELSORT")) << dump;

    // Holdings lose theirs.
    auto holdings = MakePartial<TMARCRec>();
    holdings->SetLeader("00000nx  a2200000un 4500");
    holdings->AppendTag("004", "", "42");
    holdings->AppendTag("852", "  ", D(*holdings) + "b10000" + D(*holdings) + "hQA76");
    AddSortTag(*holdings)->SetSortOrder("0041*8521");
    ASSERT_EQ(holdings->GetRecordKind(), kRecordKindHoldings);
    window->OpenRecord(std::move(holdings), false);
    dump = SaveAndDump(window, "holdings");
    EXPECT_FALSE(Has(dump, "OVELSORT")) << dump;
    EXPECT_TRUE(Has(dump, "QA76")) << dump;
    // The editor's own system field stays; the sort field is gone.
    const TMARCRec* held = window->GetCurrentRecord();
    for (int i = 0; i < held->GetTagCount(); ++i)
        EXPECT_EQ(held->GetTag(i)->GetData().find("OVELSORT"), std::string::npos) << held->GetTag(i)->GetData();

    // A patron's descriptions give its codes (without a list the text itself).
    const std::optional<std::string> workform = ResolveDataPath("Catalog\\Patron.wfm");
    ASSERT_TRUE(workform);
    TPartialPtr<TMARCRec> patron = TMARCRecFactory::LoadRecordFromFile(*workform, 0);
    ASSERT_NE(patron, nullptr);
    patron->SetIsWorkform(false);
    patron->FindTag(100, 0)->SetSubfield('a', 0, "Reader, Ann");
    patron->AppendTag("301", "  ", D(*patron) + "cPhysics");
    window->OpenRecord(std::move(patron), false);
    dump = SaveAndDump(window, "patron");
    const std::size_t codes = dump.find("\n302 ");
    ASSERT_NE(codes, std::string::npos) << dump;
    EXPECT_EQ(dump.substr(codes, dump.find('\n', codes + 1) - codes).find("$c Physics") != std::string::npos, true) << dump;
    EXPECT_NE(window->GetCurrentRecord()->FindTag(302, 0), nullptr);
}

}  // namespace
}  // namespace halvex::editor_test
