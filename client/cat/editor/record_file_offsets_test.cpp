// Two records of one file open in the editor: saving the first in place with
// a new length moves the second; Save As over the file unbinds the other.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/cat/editor/editor_test_support.h"
#include "client/cat/editor/editor_export.h"
#include "client/protocol/records/catalogue/record_file.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/process.h"

namespace halvex::editor_test {
namespace {

class FileOffsetsTest : public EditorTest {
protected:
    std::string TwoRecordFile() {
        const std::string path = Dir() + "/two.rec";
        std::ofstream(path, std::ios::binary) << BuildRecordText(*MakeBook("First"), false)
                                              << BuildRecordText(*MakeBook("Second"), false);
        return path;
    }
};

TEST_F(FileOffsetsTest, SavingInPlaceMovesTheLaterRecords) {
    const std::string path = TwoRecordFile();
    TEditorWindow* window = NewWindow();
    TPartialPtr<TMARCRec> first = TMARCRecFactory::LoadRecordFromFile(path, 0);
    const std::int32_t firstLength = first->GetFileLength();
    TPartialPtr<TMARCRec> second = TMARCRecFactory::LoadRecordFromFile(path, firstLength);
    ASSERT_EQ(second->GetFileOffset(), firstLength);
    window->OpenRecord(std::move(second), false);
    window->OpenRecord(std::move(first), false);
    TMARCRec* open = window->GetCurrentRecord();
    ASSERT_EQ(open->GetFileOffset(), 0);
    const std::string d(1, open->GetSubfieldDelimiter());
    open->AppendTag("500", "  ", d + "a Twenty more characters.");
    window->RefreshDisplay();
    ASSERT_TRUE(window->SaveRecordToFile());
    const std::int32_t grown = open->GetFileLength();
    EXPECT_GT(grown, firstLength);
    TMARCRec* other = window->GetDisplay(0)->GetRecord();
    EXPECT_EQ(other->GetFileOffset(), grown);
    // The moved record is still found where it says it is.
    TPartialPtr<TMARCRec> reread = TMARCRecFactory::LoadRecordFromFile(path, other->GetFileOffset());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->FindTag(245, 0)->GetSubfield('a', 0), "Second");

    // Save As over the file: the other record is bound to it no longer.
    window->SelectDisplay(1);
    ASSERT_TRUE(window->SaveRecordToFileAs(path));
    EXPECT_FALSE(other->GetInFile());
    EXPECT_TRUE(other->GetFileName().empty());
    EXPECT_EQ(window->GetCurrentRecord()->GetFileName(), path);
}

TEST_F(FileOffsetsTest, ExportAppendsOrReplacesAndKeepsTheRecordsFile) {
    const std::string path = TwoRecordFile();
    TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(path, 0);
    const std::string target = Dir() + "/export.rec";
    const std::string before = BuildRecordText(*MakeBook("Already there"), false);
    auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    struct TCase {
        ui::TModalResult Answer;
        bool CloseBox;  // closed with its close box instead
        bool Written;
        bool Appended;
    } cases[] = {{ui::mrOk, false, true, true},
                 {ui::mrAbort, false, true, false},
                 {ui::mrCancel, false, false, false},
                 {ui::mrNone, true, false, false}};
    for (const TCase& c : cases) {
        std::ofstream(target, std::ios::binary) << before;
        if (c.CloseBox)
            Responder().ExpectForm("TExportAppendReplaceForm", [](ui::TForm& form) { form.Close(); });
        else
            Responder().ExpectForm("TExportAppendReplaceForm", c.Answer);
        EXPECT_EQ(ExportRecordToOvelFormat(*record, target), c.Written);
        Responder().VerifyAndClear();
        const std::string text = read(target);
        const std::string exported = text.substr(c.Appended ? before.size() : 0);
        if (!c.Written) {
            EXPECT_EQ(text, before);
        } else {
            EXPECT_EQ(text.rfind(before, 0) == 0, c.Appended);
            EXPECT_NE(exported.find("First"), std::string::npos);
        }
        EXPECT_EQ(record->GetFileName(), path);
        EXPECT_EQ(record->GetFileOffset(), 0);
    }
    // A new file without a full stop in its name gets ".rec".
    EXPECT_TRUE(ExportRecordToOvelFormat(*record, Dir() + "/fresh"));
    EXPECT_TRUE(std::filesystem::exists(Dir() + "/fresh.rec"));
}

TEST_F(FileOffsetsTest, TheLocalFileCharacterSetByNameOrNumber) {
    struct TCase {
        const char* Setting;
        bool Export;
        char Coding;  // leader/09 afterwards
    } cases[] = {
        {"No Mapping", false, ' '}, {"28", false, ' '}, {"6", false, 'a'},
        {"UTF-8", false, 'a'},      {"No Mapping", true, '9'},
    };
    for (const TCase& c : cases) {
        auto record = MakeBook("Caf\xC3\xA9");
        record->SetLeader("00000nam  2200000 a 4500");
        ConvertForLocalFile(*record, c.Setting, c.Export);
        EXPECT_EQ(record->GetLeader()[9], c.Coding) << c.Setting << (c.Export ? " export" : "");
        // None of these maps the text: UTF-8 stays.
        EXPECT_EQ(record->FindTag(245, 0)->GetSubfield('a', 0), "Caf\xC3\xA9") << c.Setting;
    }
}

// yaz-marcdump reads what a save to a local file wrote: the file's character
// set, its leader coding, and the system field only when the settings keep it.
TEST_F(FileOffsetsTest, LocalSavesAreWrittenInTheFilesCharacterSet) {
    const std::string yaz = test_support::FindProgram("yaz-marcdump");
    if (yaz.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    struct TCase {
        const char* Setting;
        bool KeepSystemField;
        const char* YazFrom;
        char Coding;  // leader/09 in the file
    } cases[] = {
        {"MARC-8", false, "MARC-8", ' '},
        {"UTF-8", true, "UTF-8", 'a'},
        {"6", false, "UTF-8", 'a'},
    };
    for (const TCase& c : cases) {
        TCatalogingRegistryInterface settings;
        settings.SetDestinationCharacterSetByIndex(c.Setting);
        settings.SetHalvexTagDesiredInLocalFiles(c.KeepSystemField);
        TEditorWindow* window = NewWindow();
        window->OpenRecord(MakeBook("Caf\xC3\xA9 au lait"), false);
        ASSERT_NE(window->GetCurrentRecord()->FindTag(999, 0), nullptr) << "the editor adds its system field";
        const std::string path = Dir() + "/charset-" + std::string(c.Setting) + ".rec";
        ASSERT_TRUE(window->SaveRecordToFileAs(path)) << c.Setting;
        // The record in the editor keeps its UTF-8 text and is bound to the file.
        TMARCRec* open = window->GetCurrentRecord();
        EXPECT_EQ(open->FindTag(245, 0)->GetSubfield('a', 0), "Caf\xC3\xA9 au lait");
        EXPECT_EQ(open->GetFileName(), path);
        EXPECT_TRUE(open->GetInFile());
        EXPECT_TRUE(open->GetSavedToFile());

        std::string dump;
        ASSERT_TRUE(test_support::RunProgram(yaz, {"-f", c.YazFrom, "-t", "UTF-8", path}, dump)) << c.Setting;
        ASSERT_GT(dump.size(), 10u) << dump;
        EXPECT_EQ(dump[9], c.Coding) << c.Setting << ": " << dump;
        // MARC-8 carries the accent as a combining mark before its letter.
        const bool composed = dump.find("Caf\xC3\xA9 au lait") != std::string::npos;
        const bool decomposed = dump.find("Cafe\xCC\x81 au lait") != std::string::npos;
        EXPECT_TRUE(composed || decomposed) << c.Setting << ": " << dump;
        EXPECT_EQ(dump.find("\n999 ") != std::string::npos, c.KeepSystemField) << c.Setting << ": " << dump;
        // Saved in place again: the same conversion, the record still in sync.
        const std::string d(1, open->GetSubfieldDelimiter());
        open->AppendTag("500", "  ", d + "a Second caf\xC3\xA9.");
        ASSERT_TRUE(window->SaveRecordToFile());
        dump.clear();
        ASSERT_TRUE(test_support::RunProgram(yaz, {"-f", c.YazFrom, "-t", "UTF-8", path}, dump));
        EXPECT_TRUE(dump.find("Second caf\xC3\xA9.") != std::string::npos ||
                    dump.find("Second cafe\xCC\x81.") != std::string::npos)
            << c.Setting << ": " << dump;
        EXPECT_EQ(open->GetFileLength(), static_cast<std::int32_t>(std::filesystem::file_size(path)));
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

}  // namespace
}  // namespace halvex::editor_test
