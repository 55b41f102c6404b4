// Program start installs the patron duplicate check (the cataloguing save of
// a new patron) and the patron results list (a patron search with several
// hits); program end takes them back.

#include <gtest/gtest.h>

#include "client/app/program_services.h"
#include "client/cat/catalogue_services.h"
#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/opac/opac_windows.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class PatronProgramServices : public ui::testing::TUiTest {};

TEST_F(PatronProgramServices, ProgramStartInstallsThePatronChecksAndResultsAndEndTakesThemBack)
{
    ASSERT_EQ(dynamic_cast<TProgramCatalogueServices*>(&CatalogueServices()), nullptr);
    InstallProgramServices();
    // The patron checks join the editor's services, never replace them.
    EXPECT_NE(dynamic_cast<TProgramCatalogueServices*>(&CatalogueServices()), nullptr);
    EXPECT_NE(dynamic_cast<TPatronOPACWindows*>(&GetOPACWindows()), nullptr);
    RemoveProgramServices();
    EXPECT_EQ(dynamic_cast<TProgramCatalogueServices*>(&CatalogueServices()), nullptr);
    EXPECT_EQ(dynamic_cast<TPatronOPACWindows*>(&GetOPACWindows()), nullptr);
}

}  // namespace
}  // namespace halvex
