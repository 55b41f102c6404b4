#pragma once
// The load options window's tests: a settings store of the test's own, and
// a connection (not opened) carrying the general parameters a test gives,
// current for the window and for the server's flags.

#include <optional>
#include <vector>

#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/unopened_connections_test_support.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::loadoptions_test {

namespace tp = testing_parameters;

class LoadOptionsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        folders_.emplace("loadoptions");
        TUiTest::SetUp();
    }
    void TearDown() override
    {
        TUiTest::TearDown();
        connections_.reset();
        folders_.reset();
    }
    // The current connection (never opened) with these general parameters,
    // in place of the one before.
    TConnection* Connect(std::vector<TBERValue> general)
    {
        if (!connections_) connections_.emplace();
        connections_->DisconnectAll();
        return connections_->Connect("Demo", false, std::move(general));
    }
    // The server's record states: three to choose, and the two it keeps to itself.
    static TBERValue RecordStates()
    {
        using tp::TItem;
        return tp::Nested(14, {TItem{0, 2, "Active"}, TItem{1, 2, "New"}, TItem{2, 1, "Suppressed"},
                               TItem{3, 0, "Deleted"}, TItem{4, 0, "Error"}});
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<connection_testing::TUnopenedConnections> connections_;
};

}  // namespace halvex::loadoptions_test
