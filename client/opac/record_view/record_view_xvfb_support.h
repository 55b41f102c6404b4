/*
 * Gives the record view tests their common ground on top of TRealOPACTest: the registrations
 * around each test, a manager over the generated titles, and saved screenshots. SetUp registers
 * after the base class is ready, and TearDown works in the opposite order.
 */
#pragma once
// View Record on a real X server over the stand-in server, alice logged in:
// the fixture of the window's screenshot and keyboard programs.

#include <memory>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/opac/opac_windows.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/ui_testing.h"
#include "server/demo_data.h"

namespace halvex::opac_test {

class TRealRecordViewTest : public TRealOPACTest {
protected:
    // generated: the synthetic titles too.
    explicit TRealRecordViewTest(bool generated = true) : TRealOPACTest(generated) {}
    void SetUp() override
    {
        TRealOPACTest::SetUp();
        if (!Ready()) return;
        SetOPACWindows(nullptr);
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
    }
    // The forms go first, because they may still hold managers whose search runs over the session
    // that the base class looks after.
    void TearDown() override
    {
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        if (TOPACResultSetForm* list = TOPACResultSetForm::Instance()) ui::TComponent::Free(list);
        UninstallItemRecordClass();
        TRealOPACTest::TearDown();
    }
    std::shared_ptr<ISearchManager> Titles()
    {
        auto manager = TTitlesSearchManager::Create(session_->Keyword(server::kGeneratedKeyword), false, -1);
        // Fetches the first record for its effect on the manager; the result itself is dropped.
        manager->GetMARCRecord(1);
        return manager;
    }
    void Save(ui::TForm& form, const char* name)
    {
        const ui::TBitmap shot = form.Snapshot();
        // A failed ASSERT leaves only this function, so the calling test carries on.
        ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
    }
};

}  // namespace halvex::opac_test
