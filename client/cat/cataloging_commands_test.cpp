#include "client/cat/cataloging_commands.h"

#include <gtest/gtest.h>

#include "platform/ui/component.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class CatalogingCommandsTest : public ui::testing::TUiTest {};

TEST_F(CatalogingCommandsTest, ARegisteredCommandRunsForItsTagOnly) {
    auto* item = ui::Create<ui::TComponent>(nullptr);
    int runs = 0;
    RegisterCatalogingCommand(cmTranslateRecords, [&](ui::TComponent* sender) {
        EXPECT_EQ(sender, item);
        ++runs;
    });
    item->SetTag(cmTranslateRecords);
    HandleCatalogingCommand(item);
    item->SetTag(399);  // nothing there yet
    HandleCatalogingCommand(item);
    HandleCatalogingCommand(nullptr);
    EXPECT_EQ(runs, 1);

    RegisterCatalogingCommand(cmTranslateRecords, nullptr);
    item->SetTag(cmTranslateRecords);
    HandleCatalogingCommand(item);
    EXPECT_EQ(runs, 1);
    ui::TComponent::Free(item);
}

}  // namespace
}  // namespace halvex
