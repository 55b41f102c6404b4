// The customer patron editor by keyboard alone on a real display (real key
// events), against the stand-in: the card reader's line typed into the open
// "Insert Zirp Card" dialog fills the identity, and a new patron is made
// from the first page's focus to Enter on Submit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patron_editor/patron_editor_dunq.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/demo_patrons.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class DunqKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().Circulation().LoadDemo();
        server::testing::TClient::Register();
        SetMessagePump(ui::pumpMessages);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        InstallEditorManager();
        InstallPatronEditors();
        InstallCustomerPatronEditor();
        SetConnectionHandler(&handler_);
        connection_ = editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret");
        ASSERT_TRUE(connection_->IsInitialized());
        connection_->RequestParameters(pkGeneral, {});
        connection_->RequestParameters(pkCirculation, {});
        handler_.SetCurrentConnection(connection_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
        TOPACRegistryInterface().SetHalvexInternal2(false);
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        InstallCustomerPatronEditor(false);
        SetRecordEditors(nullptr);
        RemoveEditorManager();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        SetMessagePump(nullptr);
        server_.reset();
    }
    static std::vector<TPatronEditorDunq*> Editors()
    {
        std::vector<TPatronEditorDunq*> editors;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* editor = dynamic_cast<TPatronEditorDunq*>(form); editor && !editor->IsReleased())
                editors.push_back(editor);
        return editors;
    }
    testing_support::TLanguageFixture language_;
    std::unique_ptr<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

// Tab from the Next button reaches the page's first control past Close and
// the page control's two stops.
constexpr const char* kToFirstControl = "Tab Tab Tab Tab";

TEST_F(DunqKeyboard, CardLineFillsTheIdentity)
{
    TPatronEditorFactory::NewPatron(nullptr);
    ASSERT_EQ(Editors().size(), 1u);
    TPatronEditorDunq* w = Editors().front();
    TKeyScript script;
    // The window opens with the title in the focus; the display's focus
    // report follows the first key, so the walk starts with Tab and back.
    script.WaitForWindow("Dunq Patron Editor")
        .Keys("Tab")
        .ExpectFocus("EnglishNameEdit")
        .Keys("shift+Tab")
        .ExpectFocus("TitleCombo")
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("GetZirpDataButton")
        .Keys("space")
        .WaitForWindow("Insert Zirp Card")
        .ExpectFocus("ZirpInfoEdit")
        // What the reader types: the HKID field first, closed by END.
        .Type("HKID-A1234563+ENG-LAM KA YAN+DOB-19800415+END")
        .WaitForWindow("Dunq Patron Editor")
        .WaitFor("the identity filled", [w] { return w->HKIDEdit->GetText() == "A1234563"; });
    script.Start();
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(w->EnglishNameEdit->GetText(), "LAM KA YAN");
    EXPECT_EQ(w->NameValue->GetCaption(), "LAM KA YAN");
    // The stand-in requires the birth date: it goes into the picker.
    int year = 0, month = 0, day = 0;
    DecodeDate(w->BirthdatePicker->GetDate(), year, month, day);
    EXPECT_EQ(year * 10000 + month * 100 + day, 19800415);
}

TEST_F(DunqKeyboard, NewPatronByKeyboardAlone)
{
    TPatronEditorFactory::NewPatron(nullptr);
    ASSERT_EQ(Editors().size(), 1u);
    TPatronEditorDunq* w = Editors().front();
    auto onPage = [w](int page) { return [w, page] { return w->PageControl->GetActivePageIndex() == page; }; };
    TKeyScript script;
    // The window opens with the title in the focus; the display's focus
    // report follows the first key, so the walk starts with Tab and back.
    script.WaitForWindow("Dunq Patron Editor")
        .Keys("Tab")
        .ExpectFocus("EnglishNameEdit")
        .Keys("shift+Tab")
        .ExpectFocus("TitleCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("EnglishNameEdit")
        .Type("Lam Ka Yan")
        .Keys("Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("PatronTypeCombo")
        .Keys("Down")
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("NextButton")
        .Keys("space")
        .WaitFor("the main address", onPage(TPatronEditorDunq::pgMainAddress))
        .Keys(kToFirstControl)
        .ExpectFocus("PrimaryAddressMemo")
        .Type("8 Keyboard Lane")
        .Keys("Tab Tab Tab")
        .ExpectFocus("NextButton")
        .Keys("space space space space")
        .WaitFor("the phones", onPage(TPatronEditorDunq::pgEmailPhone))
        .Keys(kToFirstControl)
        .ExpectFocus("HomePhoneEdit")
        .Type("8522345699")
        .Keys("Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("NextButton")
        .Keys("space")
        .WaitFor("the dates", onPage(TPatronEditorDunq::pgDates))
        .Keys(kToFirstControl)
        .ExpectFocus("BirthdatePicker")
        // A month back for the birth date; the expiry a year on, in the
        // expiration picker's year (its third part).
        .Keys("Down")
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("ExpirationDatePicker")
        .Keys("Up")
        .Keys("Tab Tab")
        .ExpectFocus("NextButton")
        .Keys("space")
        .WaitFor("the card page", onPage(TPatronEditorDunq::pgIdentification))
        // Past Submit, Close and the page control's two stops.
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("CardTree")
        .Keys("Tab")
        .ExpectFocus("AddCardButton")
        .Keys("space")
        .WaitFor("a new card", [w] { return w->GetCards()->Count() == 1; })
        .WaitFor("the card number editor", [w] { return w->CardTree->IsEditing(); })
        .Type("29001000000070")
        .Keys("Return")
        .WaitFor("the card in the header", [w] { return w->BarcodeValue->GetCaption() == "29001000000070"; })
        .Keys("Tab Tab Tab")
        .ExpectFocus("PINEdit")
        .Type("2468")
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("SubmitButton")
        .Keys("Return")
        .WaitFor("the window closed", [] { return Editors().empty(); }, 30000);
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
    const server::TRecordIds found = server::FindDemoPatrons(server_->Catalogue(), [](const server::TIsoRecord& r) {
        return r.Subfield("015", 'a') == "29001000000070";
    });
    ASSERT_EQ(found.size(), 1u);
    const auto stored = server::ParseIso(server::DemoPatronRecord(server_->Catalogue(), found.front()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Subfield("100", 'a'), "Lam Ka Yan");
    EXPECT_EQ(stored->Subfield("100", 'e'), "Mr.");
    EXPECT_EQ(stored->Subfield("270", 'a'), "8 Keyboard Lane");
    EXPECT_EQ(stored->Subfield("030", 'a'), "A");
}

}  // namespace
}  // namespace halvex
