// The fixed-field editor by keyboard alone on a real display: from the first
// editable control, the arrows change a list's entry and Tab moves on; Enter
// writes, Escape writes nothing. In the value choice Space ticks and Enter
// closes.

#include <gtest/gtest.h>

#include <unistd.h>

#include "client/cat/fields/tag_editor_manager.h"
#include "client/cat/fixedfield/fixed_field_editor.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/real_display.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TItem;
using ui::testing::TKeyScript;

const std::string kBook008 = "850101s1999    xxu           000 0 eng d";
// Position 5 holds n and position 6 holds a; the first test changes these two and compares the
// rest from position 7 on.
const std::string kLeader = "00000nam a2200000 a 4500";

class FixedFieldKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal dialog that never gets its closing key would block for good. After 90 seconds
        // SIGALRM ends the process instead; TearDown cancels the timer so it cannot strike a later
        // test.
        alarm(90);
        RegisterTypedTagClasses();
        RegisterSystemFieldClasses();
        Record = MakePartial<TMARCRec>();
        Record->SetLeader(kLeader);
    }
    void TearDown() override { alarm(0); }
    TPartialPtr<TMARCRec> Record;
};

// The same editor is opened twice: the first run must write both leader positions, the second must
// leave what the first wrote.
TEST_F(FixedFieldKeyboard, ArrowsAndTabChangeTwoPositionsEnterWritesEscapeDoesNot)
{
    TMARCTag* tag = Record->InsertTag("008", "", kBook008);
    TFixedFieldEditor editor(nullptr);
    // Record status (leader/05, "New", the last entry) and type of record
    // (leader/06): the first two lists of the grid.
    TKeyScript script;
    // Up is used on the first list because its current entry is the last one and Down would have
    // nowhere to go.
    script.WaitForWindow("Fixed Field Editor")
        .ExpectFocus("Element1_1")
        .Keys("Up")
        .Keys("Tab")
        .ExpectFocus("Element1_2")
        .Keys("Down")
        .Keys("Return");
    // Edit blocks until the dialog closes, so the script has to be running before it is called.
    script.Start();
    EXPECT_EQ(editor.Edit(*Record, *tag), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    const std::string written = Record->GetLeader();
    // Only the fact of a change is checked, not the new codes, so the test does not depend on the
    // order of the template's entries.
    EXPECT_NE(written.substr(5, 1), kLeader.substr(5, 1));
    EXPECT_NE(written.substr(6, 1), kLeader.substr(6, 1));
    EXPECT_EQ(written.substr(7), kLeader.substr(7));
    EXPECT_EQ(tag->GetData(), kBook008);

    TKeyScript again;
    again.WaitForWindow("Fixed Field Editor").ExpectFocus("Element1_1").Keys("Up Tab Down").Keys("Escape");
    again.Start();
    EXPECT_EQ(editor.Edit(*Record, *tag), ui::mrCancel);
    EXPECT_TRUE(again.Finish());
    // Compared with the leader after the first run, not with kLeader, which was already replaced
    // by then.
    EXPECT_EQ(Record->GetLeader(), written);
}

TEST_F(FixedFieldKeyboard, SpaceTicksAndEnterClosesTheValueChoice)
{
    testing_parameters::TFakeConnection connection;
    connection.General({Nested(164, {TItem{"ABC", "Alpha"}, TItem{"DEF", "Delta"}, TItem{"GHI", "Golf"}})});
    // The provider refers to a local connection, so it is removed at the end of the test.
    SetCurrentConnectionProvider([&]() -> IParameterConnection* { return &connection; });
    TTagEditorManager::ClearTemplateCache();
    Record->SetLeader("00000nP  a2200000 a 4500");
    TMARCTag* tag = Record->InsertTag("997", "  ", "");
    TKeyScript script;
    // Focus starts on the button, so Tab is needed to reach the list. Space ticks entry 0, two
    // Downs lead to entry 2 and Space ticks that, which leaves DEF out.
    script.WaitForWindow("Select value(s)")
        .ExpectFocus("CloseButton")
        .Keys("Tab")
        .ExpectFocus("ValueDescsCheckListBox")
        .Keys("space Down Down space")
        .Keys("Return");
    script.Start();
    TFixedFieldEditor editor(nullptr);
    EXPECT_EQ(editor.Edit(*Record, *tag), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(tag->CountSubfields('a'), 2);
    EXPECT_EQ(tag->GetSubfield('a', 0), "ABC");
    EXPECT_EQ(tag->GetSubfield('a', 1), "GHI");
    SetCurrentConnectionProvider(nullptr);
    TTagEditorManager::ClearTemplateCache();
}

}  // namespace
}  // namespace halvex
