// The record being edited printed, saved and e-mailed through the output
// service, and the purchase-order command of the selection lists.

#include "client/cat/editor/editor_test_support.h"
#include "client/shell/output_service.h"
#include "client/parameters/current_connection_test_util.h"
#include "platform/ui/ui_testing.h"

namespace halvex::editor_test {
namespace {

namespace tp = testing_parameters;

class TRecordingOutput : public IOutputService {
public:
    void PrintText(const std::vector<std::string>& lines, const std::string& title) override {
        Calls.push_back("print " + title);
        Lines = lines;
    }
    void SaveText(const std::vector<std::string>& lines, const std::string& title) override {
        Calls.push_back("save " + title);
        Lines = lines;
    }
    void EmailText(const std::vector<std::string>& lines, const std::string& title) override {
        Calls.push_back("email " + title);
        Lines = lines;
    }
    std::vector<std::string> Calls;
    std::vector<std::string> Lines;
};

class EditorOutputTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &connection_; });
    }
    void TearDown() override {
        SetOutputService(nullptr);
        SetCurrentConnectionProvider(nullptr);
        EditorTest::TearDown();
    }
    tp::TFakeConnection connection_;
};

TEST_F(EditorOutputTest, PrintSaveAndEmailHandTheRecordsLinesToTheService) {
    TEditorWindow* window = NewWindow();
    // Without a service the commands do nothing.
    window->OpenRecord(MakeBook("Printed title"), false);
    window->DoOutput(cmPrint);

    auto output = std::make_shared<TRecordingOutput>();
    SetOutputService(output);
    const struct {
        const char* Item;
        const char* Call;
    } cases[] = {{"PrintMenuItem", "print"}, {"SaveMenuItem", "save"}, {"EmailMenuItem", "email"}};
    for (const auto& c : cases) {
        output->Calls.clear();
        ui::TMenuItem* item = window->EditorPopUpMenu->FindItemByName(c.Item);
        ASSERT_NE(item, nullptr) << c.Item;
        item->Click();
        ASSERT_EQ(output->Calls.size(), 1u) << c.Item;
        EXPECT_EQ(output->Calls[0], std::string(c.Call) + " " + window->TabSet->GetTabCaption(0));
    }
    ASSERT_FALSE(output->Lines.empty());
    EXPECT_EQ(output->Lines[0].rfind("LDR ", 0), 0u);
    const std::string d(1, window->GetCurrentRecord()->GetSubfieldDelimiter());
    bool title = false;
    bool control = false;
    for (const std::string& line : output->Lines) {
        title = title || (line.rfind("245 10 ", 0) == 0 && line.find("Printed title") != std::string::npos);
        control = control || line == "001 ocm0001";
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(control);
}

TEST_F(EditorOutputTest, PurchaseOrderIsOfferedForBISelectedRecordsOfTheQelDatabase) {
    const struct {
        bool Qel;
        const char* Selection;  // 998 $f; nullptr: no 998
        bool Offered;
    } cases[] = {
        {true, "BI Selected", true}, {true, "  BI Selected ", true}, {true, "BI Rejected", false},
        {true, nullptr, false},      {false, "BI Selected", false},
    };
    for (const auto& c : cases) {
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
        EXPECT_EQ(separator->GetParent()->IndexOf(separator) + 1, item->GetParent()->IndexOf(item));
        EXPECT_EQ(window->CreatePOActionUpdate(), c.Offered);
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

}  // namespace
}  // namespace halvex::editor_test
