// Program start installs the archive's level registry as the record view's
// archive service and joins it to the patron editors as the editor
// manager's record editors; program end takes it back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/app/program_services.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_test_support.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/shell/window_registry.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class ArchiveProgramServices : public ui::testing::TUiTest {};

TEST_F(ArchiveProgramServices, ProgramStartRoutesArchiveRecordsThroughTheLevelRegistry)
{
    ASSERT_EQ(std::dynamic_pointer_cast<TKamsyLevelRegistry>(GetArchiveRecordService()), nullptr);
    InstallProgramServices();
    const auto levels = std::dynamic_pointer_cast<TKamsyLevelRegistry>(GetArchiveRecordService());
    ASSERT_NE(levels, nullptr);
    // The main window's "Create Line Item/Accession Bib" finds its window.
    EXPECT_TRUE(IsWindowRegistered("TAccessionBibEditForm"));

    // A level whose window registers reaches it through the editor manager's editors.
    std::string opened;
    levels->SetEditOpener(TKamsyLevel::Reel, [&](TPartialPtr<TMARCRec> record) {
        opened = record->FindTag(245, 0)->GetSubfield('a', 0);
    });
    auto reel = kamsy_test::MakeRecord("00000ngm  22000005a 4500", {"245 00 $aKestrel Bay regatta", "351    $cReel level."});
    EXPECT_TRUE(RecordEditors().EditArchiveRecord(reel));
    EXPECT_EQ(opened, "Kestrel Bay regatta");
    EXPECT_EQ(reel, nullptr);
    // A level without a window leaves the record to the MARC editor.
    levels->SetEditOpener(TKamsyLevel::Title, nullptr);
    auto title = kamsy_test::MakeRecord("00000ngm  22000005a 4500", {"245 00 $aKestrel Bay", "351    $cTitle level."});
    EXPECT_FALSE(RecordEditors().EditArchiveRecord(title));
    EXPECT_NE(title, nullptr);

    RemoveProgramServices();
    EXPECT_EQ(std::dynamic_pointer_cast<TKamsyLevelRegistry>(GetArchiveRecordService()), nullptr);
    EXPECT_FALSE(IsWindowRegistered("TAccessionBibEditForm"));
    EXPECT_EQ(GetRecordEditors(), nullptr);
}

}  // namespace
}  // namespace halvex
