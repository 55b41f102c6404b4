// Two records of one file open in the editor: saving the first in place with
// a new length moves the second; Save As over the file unbinds the other.

#include <fstream>
#include <sstream>

#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/records/record_file.h"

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

}  // namespace
}  // namespace halvex::editor_test
