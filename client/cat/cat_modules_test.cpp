// The cataloguing action module: bibliographic level names, the XML import's
// connection rule and the publisher labels' setting.

#include "client/cat/cat_modules.h"

#include <gtest/gtest.h>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/actions.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// A fresh module is made for each test, with the application as its owner. SetUp runs the base
// class first, and TearDown frees the module before the base class takes its turn, so the module
// lives only inside the base fixture's lifetime.
class CatModuleTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        module_ = Create<TCatModule>(&Application());
    }
    void TearDown() override
    {
        TComponent::Free(module_);
        TUiTest::TearDown();
    }
    TCatModule* module_ = nullptr;
};

TEST_F(CatModuleTest, BibLevelNamesAndUnknownCodes)
{
    // Seven known codes, then two that have no name: 'x' and a space must come back as
    // one-character strings, not as an empty text.
    const std::pair<char, const char*> cases[] = {
        {'a', "Monographic Component Part"}, {'b', "Serial Component Part"}, {'c', "Collection"},
        {'d', "Subunit"}, {'i', "Integrating Resource"}, {'m', "Monograph/Item"}, {'s', "Serial"},
        {'x', "x"}, {' ', " "}};
    for (const auto& [code, name] : cases) EXPECT_EQ(module_->GetBibLevelName(code), name) << code;
}

TEST_F(CatModuleTest, XMLImportNeedsAConnectionAndItsWindow)
{
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    // The handler is installed but has no current connection yet, so the action must end up
    // disabled.
    module_->ImportXMLRecordsActionUpdate();
    EXPECT_FALSE(module_->ImportXMLRecordsAction->GetEnabled());
    TConnectionSettings settings;
    settings.Name = "Demo";
    settings.Address = "127.0.0.1";
    settings.Port = 1;
    // Adding a connection is followed by making it current, because the update rule asks for the
    // current one. The action is enabled on that alone.
    handler.SetCurrentConnection(handler.AddConnection(settings, true));
    module_->ImportXMLRecordsActionUpdate();
    EXPECT_TRUE(module_->ImportXMLRecordsAction->GetEnabled());
    // The expected message is registered before Execute, since the dialog is answered while the
    // action runs.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    module_->ImportXMLRecordsAction->Execute();
    // The handler is a local of this test; clearing the global pointer keeps it from dangling once
    // the test returns.
    SetConnectionHandler(nullptr);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST(DuplicateTestsModule, ActionTextsCodesAndMergeNames)
{
    const std::pair<const char*, const char*> texts[] = {
        {"0", "Ignore new record"},
        {"1", "Replace old record"},
        {"2", "Put new record in error state"},
        {"3", "Remove old and ignore new record"},
        {"4", "Merge duplicate record in database with incoming record"},
        {"5", "Keep the record with the weaker cataloging level"},
        {"6", "Keep the record with the stronger cataloging level"},
    };
    for (const auto& [code, text] : texts) {
        // Both directions are checked on each row, so code and text must round-trip, code 4
        // included.
        EXPECT_EQ(TDuplicateTestsModule::GetActionText(code), text) << code;
        EXPECT_EQ(TDuplicateTestsModule::GetActionCode(text), code) << code;
    }
    // Anything else is a merge name and stays as it is.
    for (const char* other : {"12", "7", "", "BOOKS", "replace old record"}) {
        // "12" has two digits, "7" is one digit past the range, and "replace old record" differs
        // from the text of code 1 in case alone, so the match is case-sensitive.
        EXPECT_EQ(TDuplicateTestsModule::GetActionText(other), other);
        EXPECT_EQ(TDuplicateTestsModule::GetActionCode(other), other);
    }
    EXPECT_EQ(TDuplicateTestsModule::GetReplaceOldRecordText(), "Replace old record");
    EXPECT_EQ(TDuplicateTestsModule::GetKeepStrongerRecordText(), "Keep the record with the stronger cataloging level");
    // The merge action's own text names a merge of that name; repeats stay.
    EXPECT_EQ(TDuplicateTestsModule::GetUsedMergeNames(
                  {"020 - Replace old record", "035 - BOOKS", "001 and 010 - books",
                   "022 - Keep the record with the weaker cataloging level", "010 - BOOKS",
                   "024 - Merge duplicate record in database with incoming record"}),
              (std::vector<std::string>{"BOOKS", "books", "BOOKS",
                                        "Merge duplicate record in database with incoming record"}));
}

}  // namespace
}  // namespace halvex
