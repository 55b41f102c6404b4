// "Records by State" with the program's own XML edit routines (no stand-in
// editor): the temporary file is the private one of the XML edit folder, a
// MARC edit of a record with XML asks the "Warning" question, and the file
// goes with the window.

#include <filesystem>

#include <gtest/gtest.h>

#include "client/cat/editor/xml_edit_utils.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/search_state_records_form.h"
#include "client/opac/view_state_records_form.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/record_states.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

class StateRecordsXmlDefault : public opac_test::TOPACLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        StartServer(false);
        server::AddDemoStateRecords(server_->Catalogue());
    }
    void SetUp() override
    {
        TOPACLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        SetStateRecordXmlEditor(nullptr);
    }
    void TearDown() override
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<TOPACViewStateRecordsForm*>(form) || dynamic_cast<TOPACSearchStateRecordsForm*>(form))
                ui::TComponent::Free(form);
        TOPACLoopbackTest::TearDown();
    }
    TOPACViewStateRecordsForm* AlicesNewRecords()
    {
        auto* window = ui::Create<TOPACSearchStateRecordsForm>(&ui::Application(), connection_);
        window->Show();
        window->UserCheckbox->SetChecked(true);
        window->UserEdit->SetText("alice");
        window->StateCheckbox->SetChecked(true);
        window->StateCombo->SetItemIndex(0);
        window->SearchButton->Click();
        ui::testing::ProcessEvents();
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* results = dynamic_cast<TOPACViewStateRecordsForm*>(form)) return results;
        return nullptr;
    }
};

TEST_F(StateRecordsXmlDefault, TheXMLFileIsPrivateAndTheMARCEditAsksTheWarning)
{
    TOPACViewStateRecordsForm* results = AlicesNewRecords();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->XMLTabSheet->GetTabVisible());
    const std::filesystem::path file = results->GetXMLFileName();
    EXPECT_EQ(file.parent_path(), std::filesystem::path(TXMLEditUtils::TempXMLFolder()));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A MARC edit of the record with XML: the cataloguing "Warning" window.
    TCatalogingRegistryInterface().SetSkipMARCEditWithXMLWarning(false);
    ui::testing::Responder().ExpectForm("TMARCEditWithXMLWarningForm", ui::mrNo);
    results->EditButton->Click();
    ui::testing::Responder().VerifyAndClear();

    // Closing the window takes the file with it.
    ui::TComponent::Free(results);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace halvex
