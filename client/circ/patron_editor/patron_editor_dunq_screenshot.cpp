// The customer patron editor and the card reader's dialog on a real X
// server, one PNG each beside the build output: the Name, Identification/
// Password and Guarantor pages of a loaded patron, and "Insert Zirp Card".

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/patron_editor/patron_editor_dunq.h"
#include "client/circ/patron_editor/patron_editor_test_support.h"
#include "client/circ/patron_editor/zirp_input_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;

// Opens the editor and the card dialog on a real display and takes a picture of each. SetUp makes
// a demo connection with one patron type, one school and one district; the test fills a patron
// with matching type and district codes, loads it into the window and shoots five pages one by
// one. The connection has to be there before the window opens and is given up last, after the base
// class has cleaned up.
class DunqScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        TScreenshotTest::SetUp();
        // A skip in the base class's SetUp does not leave this one, so it is asked for before a
        // connection is made. TearDown then resets an empty pointer, which does nothing.
        if (IsSkipped()) return;
        connection_ = std::make_unique<windows_test::TCurrentDemoConnection>(patron_editor_test::EditorGeneralParameters(
            {{13, tp::Nested(13, {tp::TItem{"H", "HKID holder", "0", 0, 1, 1, 0, 0, 0, 14}})},
             {24, tp::Nested(24, {tp::TItem{"SCH", "School"}})},
             {25, tp::Nested(25, {tp::TItem{"CW", "Central and Western"}})}}));
        patron_editor_test::StoreEditorBlockCodes(*connection_->Get());
    }
    void TearDown() override
    {
        TScreenshotTest::TearDown();
        connection_.reset();
    }
    std::unique_ptr<windows_test::TCurrentDemoConnection> connection_;
};

TEST_F(DunqScreenshot, EditorPagesAndTheCardDialog)
{
    auto f = std::make_shared<TPatronFields>();
    f->SetTitle("Mr.");
    f->SetLastName("Chan Tai Man");
    f->SetChineseTitle("先生");
    f->SetChineseName("陳大文");
    f->SetOccupation("Employed");
    f->SetPatronType("H");
    f->SetHomeLibraryName("Main Library");
    f->SetRegisteringLibraryName("Main Library");
    f->GetPrimaryStreetLines() = {"1 Harbour Road", "Flat 8"};
    f->SetDistrict("CW");
    f->SetPrimaryPhone("2345-6701");
    // Dates are counted from today, so the patron stays unexpired whenever the pictures are taken.
    f->SetRegistrationDate(Date() - 400);
    f->SetExpirationDate(Date() + 330);
    // The first card is lost and the second is not, so the header shows 29001000000039.
    f->GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode("29001000000021", "Lost", Date() - 30, 0));
    f->GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode("29001000000039", "", 0, Date() + 300));
    f->SetHKID("A1234563");
    f->SetHKIDOptInStatus(2);
    f->SetHKIDOptInDate(Date() - 200);
    f->SetEncryptedPIN("enc2:0123");
    f->SetPassportNumber("K1234567");
    f->SetPassportIssuingCountry("Hong Kong");
    f->SetGuarantorTitle("Mr.");
    f->SetGuarantorChineseTitle("先生");
    f->SetGuarantorName("Chan Siu Ming");
    f->SetGuarantorChineseName("陳小明");
    f->SetGuarantorHKID("C6688991");
    f->SetGuarantorAddress("1 Harbour Road\r\nFlat 8");
    f->SetGuarantorPhone("2345-6700");
    patron_editor_test::AddShownNotesBlocksAndHistory(*f);
    TPatronEditorDunq* window = TPatronEditorDunq::EditPatron(
        patron_test::PatronRecord({{"001", "1"}, {"100", server::DataField("1 ", {{'a', "Chan"}})}}), true);
    // The record given to EditPatron holds just its number and a name; the fields loaded here
    // supply the rest.
    window->LoadFields(f);
    window->SetBounds(40, 40, 860, 660);
    const std::pair<int, const char*> pages[] = {{TPatronEditorDunq::pgName, "dunq_editor_name"},
                                                 {TPatronEditorDunq::pgIdentification, "dunq_editor_identification"},
                                                 {TPatronEditorDunq::pgGuarantor, "dunq_editor_guarantor"},
                                                 {TPatronEditorDunq::pgBlocks, "dunq_editor_blocks"},
                                                 {TPatronEditorDunq::pgNotes, "dunq_editor_notes"}};
    for (const auto& [page, name] : pages) {
        // The page is switched before the shot, so one window serves for the whole list.
        window->PageControl->SetActivePageIndex(page);
        Shoot(*window, name, 300, 200, false);
    }

    // The application owns the dialog, so the test does not delete it.
    auto* dialog = new TZirpInputForm(&ui::Application());
    Shoot(*dialog, "dunq_insert_zirp_card", 150, 50);
}

}  // namespace
}  // namespace halvex
