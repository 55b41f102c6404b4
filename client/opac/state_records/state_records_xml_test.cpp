// "Records by State" with the program's own XML edit routines (no stand-in
// editor): the temporary file is the private one of the XML edit folder, a
// MARC edit of a record with XML asks the "Warning" question, the file goes
// with the window, an XML edit without a configured editor is refused, and a
// state record of a stored title makes the round trip through a scripted
// outside editor.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "client/cat/editor/archive_test_support.h"
#include "client/cat/editor/xml_edit_utils.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/state_records/search_state_records_form.h"
#include "client/opac/state_records/view_state_records_form.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/catalogue/cat_updates.h"
#include "server/iso_record.h"
#include "server/record_locks.h"
#include "server/catalogue/record_states.h"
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
    TOPACViewStateRecordsForm* AlicesNewRecords() { return NewRecordsOf("alice"); }
    TOPACViewStateRecordsForm* NewRecordsOf(const std::string& user)
    {
        auto* window = ui::Create<TOPACSearchStateRecordsForm>(&ui::Application(), connection_);
        window->Show();
        window->UserCheckbox->SetChecked(true);
        window->UserEdit->SetText(user);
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

TEST_F(StateRecordsXmlDefault, WithoutAConfiguredEditorTheXMLEditIsRefused)
{
    TCatalogingRegistryInterface().SetXMLEditor("");
    TOPACViewStateRecordsForm* results = AlicesNewRecords();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->XMLTabSheet->GetTabVisible());
    ASSERT_TRUE(results->EditButton->GetEnabled());
    results->BibPageControl->SetActivePage(results->XMLTabSheet);
    ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                           "Please configure an XML editor in Cataloging Options.");
    results->EditButton->Click();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_FALSE(results->XMLEditTimer->GetEnabled());
    // The file stays for the next try.
    EXPECT_TRUE(std::filesystem::exists(results->GetXMLFileName()));
}

// A state record whose record is a stored title: the XML edited in the
// outside editor replaces the title's on the server, once, and the lock goes.
TEST_F(StateRecordsXmlDefault, AStoredTitlesStateRecordMakesTheXMLRoundTrip)
{
    server::TCatalogue& catalogue = server_->Catalogue();
    const int64_t id = catalogue.StoreRecord(-1, archive_test::ArchiveTitleIso(-1, "Before"));
    server::KeepRecordXml(catalogue, id, archive_test::ArchiveMarcXml(id, "Before"));
    server::TRecordState state;
    state.RecordId = id;
    state.User = "dora";
    state.Iso = catalogue.GetRecord(id);
    state.Xml = archive_test::ArchiveMarcXml(id, "Before");
    server::KeepRecordState(catalogue, state);

    const std::string folder = config_->Path().string();
    const std::string editor = folder + "/editor.sh";
    std::ofstream(editor) << "#!/bin/sh\nexec >/dev/null 2>&1\nprintf '%s' '" << archive_test::ArchiveMarcXml(id, "After")
                          << "' > \"$1\"\ntouch '" << folder << "/saved'\nwhile [ -d '" << folder << "' ] && [ ! -e '"
                          << folder << "/quit' ]; do sleep 0.05; done\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    TCatalogingRegistryInterface().SetXMLEditor(editor);

    TOPACViewStateRecordsForm* results = NewRecordsOf("dora");
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->XMLTabSheet->GetTabVisible());
    ASSERT_TRUE(results->EditButton->GetEnabled());
    const std::string file = results->GetXMLFileName();
    const auto locked = [&] { return catalogue.GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id); };
    results->BibPageControl->SetActivePage(results->XMLTabSheet);
    results->EditButton->Click();
    ASSERT_TRUE(results->XMLEditTimer->GetEnabled());
    EXPECT_TRUE(locked());
    ASSERT_TRUE(archive_test::FileAppearsWithin(folder + "/saved", 60));
    // The first tick sees the file changed, the next one that it held still.
    for (int tick = 0; tick < 10 && results->XMLEditTimer->GetEnabled(); ++tick) ui::testing::AdvanceTime(1000);
    EXPECT_FALSE(results->XMLEditTimer->GetEnabled());
    EXPECT_EQ(server::ParseIso(catalogue.GetRecord(id))->Subfield("245", 'a'), "After");
    EXPECT_NE(server::FindRecordXml(catalogue, id).value_or("").find("After"), std::string::npos);
    EXPECT_FALSE(locked());
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ofstream(folder + "/quit") << "\n";
}

}  // namespace
}  // namespace halvex
