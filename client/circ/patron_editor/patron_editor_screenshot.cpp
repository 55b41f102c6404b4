// The Patron Editor on a real X server, one PNG per page group beside the
// build output: Name, Card Number/Password, Notes (with the history) and
// Blocks of a loaded patron. Runs under xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patron_editor/patron_editor_test_support.h"
#include "client/circ/patrons/patron_history.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

class PatronEditorScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    // The connection must exist before the test body opens an editor. The block codes are stored
    // in it here, ahead of any window that shows blocks by name.
    void SetUp() override
    {
        TScreenshotTest::SetUp();
        // The base class may have skipped the test. Then no connection is made, connection_ stays
        // null, and the reset in TearDown does nothing.
        if (IsSkipped()) return;
        connection_ = std::make_unique<windows_test::TCurrentDemoConnection>(
            patron_editor_test::EditorGeneralParameters({}));
        patron_editor_test::StoreEditorBlockCodes(*connection_->Get());
    }
    void TearDown() override
    {
        // Runs in the opposite order to SetUp: the base class is torn down first, and the
        // connection goes last.
        TScreenshotTest::TearDown();
        connection_.reset();
    }
    std::unique_ptr<windows_test::TCurrentDemoConnection> connection_;
};

TEST_F(PatronEditorScreenshot, PageGroups)
{
    auto f = std::make_shared<TPatronFields>();
    f->SetTitle("Ms.");
    f->SetFirstName("Ada");
    f->SetLastName("Reader");
    f->SetGender("F");
    f->SetPatronType("A");
    f->SetHomeLibraryName("Main Library");
    f->GetPrimaryStreetLines() = {"1 Library Lane"};
    f->SetPrimaryCity("Halvex City");
    f->SetPrimaryState("HX");
    f->SetPrimaryPostalCode("10001");
    f->SetPrimaryPhone("5551234");
    f->SetPrimaryEmail("ada@example.org");
    f->SetBirthdateText("1980-04-01");
    f->GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode("P0001"));
    f->SetEncryptedPassword("enc2:0123");
    // Both dates count from today, so the patron is 400 days registered with 330 days left on
    // whatever day the test runs.
    f->SetRegistrationDate(Date() - 400);
    f->SetExpirationDate(Date() + 330);
    patron_editor_test::AddShownNotesBlocksAndHistory(*f);
    f->AddNote("503", "Do not print on notices", "0", "Notice of 3 May came back", "");
    // The record holds only a number and a last name. LoadFields then puts the full set of fields
    // built above into the open window.
    TPatronEditor* window = TPatronEditor::EditPatron(
        patron_test::PatronRecord({{"001", "1"}, {"100", server::DataField("1 ", {{'a', "Reader"}})}}), true);
    window->LoadFields(f, false);
    window->SetBounds(40, 40, 820, 620);
    // Each entry pairs a tab index of PatronPageControl with the name passed to Shoot. The tabs in
    // between, 1 to 4, are left out.
    const std::pair<int, const char*> pages[] = {
        {0, "patron_editor_name"}, {5, "patron_editor_card"}, {6, "patron_editor_notes"}, {7, "patron_editor_blocks"}};
    for (const auto& [page, name] : pages) {
        window->PatronPageControl->SetActivePageIndex(page);
        Shoot(*window, name, 300, 200, false);
    }
}

}  // namespace
}  // namespace halvex
