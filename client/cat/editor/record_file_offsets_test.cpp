// Two records of one file open in the editor: saving the first in place with
// a new length moves the second; Save As over the file unbinds the other.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/cat/editor/editor_test_support.h"
#include "client/cat/editor/editor_export.h"
#include "client/protocol/records/record_file.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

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
        bool Written;
        bool Appended;
    } cases[] = {{ui::mrOk, true, true}, {ui::mrAbort, true, false}, {ui::mrCancel, false, false}};
    for (const TCase& c : cases) {
        std::ofstream(target, std::ios::binary) << before;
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

}  // namespace
}  // namespace halvex::editor_test
