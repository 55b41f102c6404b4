// The record being edited printed, saved and e-mailed through the record
// output, and the purchase-order command of the selection lists.

#include "client/cat/editor/editor_test_support.h"
#include "client/output/export/export_records.h"
#include "client/output/record_output_test_support.h"
#include "client/parameters/current_connection_test_util.h"
#include "platform/ui/ui_testing.h"

namespace halvex::editor_test {
namespace {

namespace tp = testing_parameters;

// Both tests run with a fake connection as the current one, so the parameter that decides on the
// purchase-order command can be set per case.
class EditorOutputTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The provider hands out the address of a fixture member, so it must be withdrawn in
        // TearDown, before the fixture is destroyed.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &connection_; });
    }
    void TearDown() override {
        SetCurrentConnectionProvider(nullptr);
        EditorTest::TearDown();
    }
    tp::TFakeConnection connection_;
};

TEST_F(EditorOutputTest, PrintSaveAndEmailHandTheRecordBeingEditedToTheRecordOutput) {
    TEditorWindow* window = NewWindow();
    // Without a record output the commands do nothing.
    window->OpenRecord(MakeBook("Printed title"), false);
    // DoOutput returns early when GetRecordOutput gives null, so this call only has to come back
    // without harm. It must stay above the scope below, which installs an output.
    window->DoOutput(cmPrint);

    output_test::TRecordOutputScope output;
    const struct {
        const char* Item;
        const char* Kind;
    } cases[] = {{"PrintMenuItem", "print"}, {"SaveMenuItem", "save"}, {"EmailMenuItem", "email"}};
    for (const auto& c : cases) {
        // Emptied for each item, so that Calls[0] below is this click's call and not an earlier
        // one's.
        output->Calls.clear();
        ui::TMenuItem* item = window->EditorPopUpMenu->FindItemByName(c.Item);
        ASSERT_NE(item, nullptr) << c.Item;
        item->Click();
        // Asserted rather than expected, because the lines below index the first call.
        ASSERT_EQ(output->Kinds(), std::vector<std::string>{c.Kind}) << c.Item;
        EXPECT_EQ(output->Calls[0].Class, "TExportSingleBibRecords") << c.Item;
        EXPECT_EQ(output->Calls[0].FormatName, "Bibliographic Records") << c.Item;
        // The record as it stands in the editor, not a copy read back.
        auto& data = static_cast<TExportRecords&>(*output->Calls[0].Data);
        ASSERT_EQ(data.GetRecordCount(), 1);
        // Compares pointers, not contents: an equal copy would fail.
        EXPECT_EQ(data.GetRecord(0), window->GetCurrentRecord()) << c.Item;
    }
}

TEST_F(EditorOutputTest, PurchaseOrderIsOfferedForBISelectedRecordsOfTheQelDatabase) {
    // Both conditions must hold: the database flag and a 998 $f that reads "BI Selected" once
    // outer spaces are trimmed. For "  BI Selected " the text runs from index 2 to 12, so 11
    // characters are kept and it matches.
    const struct {
        bool Qel;
        const char* Selection;  // 998 $f; nullptr: no 998
        bool Offered;
    } cases[] = {
        {true, "BI Selected", true}, {true, "  BI Selected ", true}, {true, "BI Rejected", false},
        {true, nullptr, false},      {false, "BI Selected", false},
    };
    for (const auto& c : cases) {
        // Set before the record is opened, since the menu item's state is read below before the
        // test itself calls CreatePOActionUpdate.
        connection_.General({tp::Flat(156, c.Qel ? 1 : 0)});
        TEditorWindow* window = NewWindow();
        auto record = MakeBook();
        if (c.Selection)
            record->AppendTag("998", "  ", std::string(1, record->GetSubfieldDelimiter()) + "f" + c.Selection);
        window->OpenRecord(std::move(record), false);
        ui::TMenuItem* item = window->EditorPopUpMenu->FindItemByName("CreatePOMenuItem");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetVisible(), c.Offered) << (c.Selection ? c.Selection : "-") << " qel " << c.Qel;
        // The separator above it goes with it.
        ui::TMenuItem* separator = window->EditorPopUpMenu->FindItemByName("CreatePOSeparator");
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(separator->GetVisible(), c.Offered);
        // The separator sits directly above the item: at index 3, say, the item must be at 4.
        EXPECT_EQ(separator->GetParent()->IndexOf(separator) + 1, item->GetParent()->IndexOf(item));
        EXPECT_EQ(window->CreatePOActionUpdate(), c.Offered);
        // The window leaves the list of open editors before it is freed, so the next case does not
        // meet a dangling entry there.
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

}  // namespace
}  // namespace halvex::editor_test
