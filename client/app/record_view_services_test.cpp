// Program start gives the View Record window the desk's request windows and
// bookings; program end takes them back.

#include <gtest/gtest.h>

#include "client/app/program_services.h"
#include "client/app/record_view_services.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class RecordViewProgramServices : public ui::testing::TUiTest {};

TEST_F(RecordViewProgramServices, ProgramStartGivesTheRecordViewTheDesksRequestWindowsAndEndTakesThemBack)
{
    ASSERT_EQ(std::dynamic_pointer_cast<TDeskRecordRequests>(GetRecordRequestService()), nullptr);
    InstallProgramServices();
    EXPECT_NE(std::dynamic_pointer_cast<TDeskRecordRequests>(GetRecordRequestService()), nullptr);
    RemoveProgramServices();
    EXPECT_EQ(std::dynamic_pointer_cast<TDeskRecordRequests>(GetRecordRequestService()), nullptr);
}

}  // namespace
}  // namespace halvex
