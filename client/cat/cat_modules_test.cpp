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
    module_->ImportXMLRecordsActionUpdate();
    EXPECT_FALSE(module_->ImportXMLRecordsAction->GetEnabled());
    TConnectionSettings settings;
    settings.Name = "Demo";
    settings.Address = "127.0.0.1";
    settings.Port = 1;
    handler.SetCurrentConnection(handler.AddConnection(settings, true));
    module_->ImportXMLRecordsActionUpdate();
    EXPECT_TRUE(module_->ImportXMLRecordsAction->GetEnabled());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    module_->ImportXMLRecordsAction->Execute();
    SetConnectionHandler(nullptr);
}

}  // namespace
}  // namespace halvex
