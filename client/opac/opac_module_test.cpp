// The OPAC action module: the guest's lost searches, the patron-format flag
// both ways, and the commands whose windows are not there yet.

#include "client/opac/opac_module.h"

#include <gtest/gtest.h>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/unopened_connections_test_support.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace tp = testing_parameters;

// Each test starts with its own module and its own set of connections. A test calls Connect, then
// OPACActionListUpdate, and reads the actions back by name.
class OPACModuleTest : public TUiTest {
protected:
    // The base set-up runs first and the module is made last; TearDown undoes these steps in
    // reverse, so the module is gone before the connections are.
    void SetUp() override
    {
        TUiTest::SetUp();
        connections_ = std::make_unique<connection_testing::TUnopenedConnections>();
        module_ = Create<TOPACModule>(&Application());
    }
    void TearDown() override
    {
        TComponent::Free(module_);
        connections_.reset();
        TUiTest::TearDown();
    }
    // The tests count on the connection made last being the one the next update judges by, so a
    // second Connect changes the outcome without a new module.
    TConnection* Connect(const std::string& name, bool guest, std::vector<TBERValue> general = {})
    {
        return connections_->Connect(name, guest, std::move(general));
    }
    TAction* Action(const char* name) { return module_->FindAction(name); }

    std::unique_ptr<connection_testing::TUnopenedConnections> connections_;
    TOPACModule* module_ = nullptr;
};

TEST_F(OPACModuleTest, AGuestLosesTheValidatedSearches)
{
    // Shortcuts are checked before any connection exists, so they must come with the module
    // itself.
    EXPECT_EQ(Action("ItemSearchAction")->GetShortCut(), TextToShortCut("F3"));
    EXPECT_EQ(Action("NameSearchAction")->GetShortCut(), TextToShortCut("F8"));
    EXPECT_EQ(Action("ISSNSerialsSearchAction")->GetShortCut(), TextToShortCut("F10"));
    Connect("Guest", true);
    module_->OPACActionListUpdate();
    for (const char* name : {"ItemSearchAction", "NameSearchAction", "ISSNSerialsSearchAction"})
        EXPECT_FALSE(Action(name)->GetEnabled()) << name;
    for (const char* name : {"PatronSearchAction", "ISSNSearchAction", "ISBNSearchAction"})
        EXPECT_TRUE(Action(name)->GetEnabled()) << name;
    // A second update on the same module must enable again what the guest's update disabled, not
    // merely leave actions alone.
    Connect("Staff", false);
    module_->OPACActionListUpdate();
    for (const char* name : {"ItemSearchAction", "NameSearchAction", "ISSNSerialsSearchAction"})
        EXPECT_TRUE(Action(name)->GetEnabled()) << name;
}

TEST_F(OPACModuleTest, ThePatronFormatHidesPatronSearchesUntilAServerWithoutIt)
{
    // The connection is not a guest's, because a guest loses NameSearchAction anyway and the
    // flag's effect on it could not be told apart.
    Connect("Patron format", false, {tp::Flat(185, 1)});
    module_->OPACActionListUpdate();
    for (const char* name : {"PatronSearchAction", "NameSearchAction"}) {
        EXPECT_FALSE(Action(name)->GetEnabled()) << name;
        EXPECT_FALSE(Action(name)->GetVisible()) << name;
    }
    EXPECT_TRUE(Action("ItemSearchAction")->GetVisible());
    // No parameter 185 here. Both actions enter this update disabled and hidden, so it must
    // restore both properties whatever the last one left.
    Connect("Plain", false);
    module_->OPACActionListUpdate();
    for (const char* name : {"PatronSearchAction", "NameSearchAction"}) {
        EXPECT_TRUE(Action(name)->GetEnabled()) << name;
        EXPECT_TRUE(Action(name)->GetVisible()) << name;
    }
}

TEST_F(OPACModuleTest, WindowCommandsNeedAConnectionAndTheirWindow)
{
    // The answer is queued before Execute, which raises the message. Without a connection the
    // error comes first, and the missing window is not mentioned.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must open a connection first");
    Action("SearchByStateAction")->Execute();
    Connect("Staff", false);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    Action("SearchByStateAction")->Execute();
    // The letters of the registration office have no window yet either.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    Action("ZunUndeliveredBookNewAction")->Execute();
    // Generate ISBN Letters has no handler at all.
    EXPECT_FALSE(Action("ZunGenerateISBNLetters")->Execute());
    // One error and two notices; the action without a handler added none.
    EXPECT_EQ(Responder().Messages().size(), 3u);
}

TEST_F(OPACModuleTest, BrowseHeadingTypesNameTheirMessages)
{
    ASSERT_EQ(OPACBrowseBibLvlNameMap.size(), 12u);
    std::string codes;
    for (const auto& [code, name] : OPACBrowseBibLvlNameMap) {
        codes += code;
        // A lookup that gives the name itself back counts as a text that is missing.
        EXPECT_NE(GetDataModuleMessage(module_, name), name) << name;
    }
    // The order is pinned as well as the set: t stands between g and h.
    EXPECT_EQ(codes, "abcfgthiklmu");
}

}  // namespace
}  // namespace halvex
