// Cataloging > "Extract Local Record...": the main window's entry opens its
// class through the window registry, which runs the editor manager's extract
// command; without the registration the entry is not available.

#include "client/cat/extract/extract_local_record.h"

#include <gtest/gtest.h>

#include "client/cat/editor/editor_services.h"
#include "client/shell/window_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// Counts the extract calls, so a test can tell that the command ran, and how often, without a file
// choice.
class TCountingEditorManager : public IEditorManager {
public:
    void CancelModLock(TMARCRec&) override {}
    void ExtractLocalRecords() override { ++Extracts; }
    int Extracts = 0;
};

class ExtractLocalRecordTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetEditorManager(manager_);
    }
    void TearDown() override
    {
        // Registration and manager are set through free functions and not held by the fixture, so
        // they are undone here; otherwise they could reach into the next test.
        RegisterExtractLocalRecord(false);
        SetEditorManager(nullptr);
        TUiTest::TearDown();
    }
    // Opens by class name, so the tests cover the registry lookup as well as the factory.
    static ui::TForm* OpenEntry()
    {
        TWindowRequest request;
        request.ClassName = kExtractLocalRecordClass;
        request.Pattern = 'N';
        return OpenModuleWindow(request);
    }
    std::shared_ptr<TCountingEditorManager> manager_ = std::make_shared<TCountingEditorManager>();
};

TEST_F(ExtractLocalRecordTest, TheEntryRunsTheEditorManagersExtract)
{
    RegisterExtractLocalRecord(true);
    ASSERT_TRUE(IsWindowRegistered(kExtractLocalRecordClass));
    // A null form is the expected success here; the counter, not the return value, shows that the
    // command ran.
    EXPECT_EQ(OpenEntry(), nullptr);
    EXPECT_EQ(manager_->Extracts, 1);
    // The streamed front() is evaluated only when the check fails, and then the list holds a
    // message.
    EXPECT_TRUE(Responder().Messages().empty()) << Responder().Messages().front().text;
    EXPECT_EQ(OpenEntry(), nullptr);
    EXPECT_EQ(manager_->Extracts, 2);
}

TEST_F(ExtractLocalRecordTest, WithoutItTheEntryIsNotAvailable)
{
    RegisterExtractLocalRecord(true);
    // Clearing after registering tests the removal, not just a class that was never registered.
    RegisterExtractLocalRecord(false);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, kWindowNotAvailable);
    EXPECT_EQ(OpenEntry(), nullptr);
    EXPECT_EQ(manager_->Extracts, 0);
}

}  // namespace
}  // namespace halvex
