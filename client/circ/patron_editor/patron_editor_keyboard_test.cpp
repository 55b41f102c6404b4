// The Patron Editor by keyboard alone on a real display (real key events),
// against the stand-in: from the focus a new window gets on its first page,
// the names are typed, Next goes through the pages, Space ticks "Verified
// ID", barcode and password are typed, and Enter on Submit saves the new
// patron; Escape on the close question keeps a changed window open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/demo_patrons.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class PatronEditorKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().Circulation().LoadDemo();
        server::testing::TClient::Register();
        // As the program does: the windows keep answering while an exchange waits.
        SetMessagePump(ui::pumpMessages);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        InstallEditorManager();
        SetConnectionHandler(&handler_);
        connection_ = editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret");
        ASSERT_TRUE(connection_->IsInitialized());
        connection_->RequestParameters(pkGeneral, {});
        connection_->RequestParameters(pkCirculation, {});
        handler_.SetCurrentConnection(connection_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
        TOPACRegistryInterface().SetHalvexInternal2(true);
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        RemoveEditorManager();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        SetMessagePump(nullptr);
        server_.reset();
    }
    static std::vector<TPatronEditor*> Editors()
    {
        std::vector<TPatronEditor*> editors;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* editor = dynamic_cast<TPatronEditor*>(form); editor && !editor->IsReleased())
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

TEST_F(PatronEditorKeyboard, NewPatronByKeyboardAlone)
{
    TPatronEditorFactory::NewPatron(nullptr);
    ASSERT_EQ(Editors().size(), 1u);
    TPatronEditor* w = Editors().front();
    TKeyScript script;
    script.WaitForWindow("Patron Editor")
        .ExpectFocus("TitleCombo")
        .Keys("Tab")
        .ExpectFocus("FirstNameEdit")
        .Type("Zebedee")
        .Keys("Tab Tab")
        .ExpectFocus("LastNameEdit")
        .Type("Quillfeather")
        .Keys("Tab Tab Tab")
        .ExpectFocus("PatronTypeCombo")
        .Keys("Down")
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("NextButton")
        .Keys("space")
        .WaitFor("the main address", [w] { return w->PatronPageControl->GetActivePageIndex() == 1; })
        .Keys(kToFirstControl)
        .ExpectFocus("StreetAddressEdit")
        .Type("3 Nowhere Close")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("PrimaryCityCombo")
        .Type("Halvex City")
        .Keys("Tab")
        .ExpectFocus("StateCombo")
        .Type("HX")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("NextButton")
        .Keys("space space space")
        .WaitFor("the birth date", [w] { return w->PatronPageControl->GetActivePageIndex() == 4; })
        .Keys(kToFirstControl)
        .ExpectFocus("BirthdatePicker")
        .Keys("Down")
        // Tab goes through the picker's month, day and year first.
        .Keys("Tab Tab Tab")
        .ExpectFocus("MinorCheckBox")
        .Keys("Tab")
        .ExpectFocus("NextButton")
        .Keys("space")
        .WaitFor("the card page", [w] { return w->PatronPageControl->GetActivePageIndex() == 5; })
        .Keys(kToFirstControl)
        .ExpectFocus("IdVerifiedCheckBox")
        .Keys("space")
        .Keys("Tab")
        .ExpectFocus("BarcodeEdit")
        .Type("PQ8842")
        .Keys("Tab")
        .ExpectFocus("PasswordEdit")
        .Type("5678")
        // Past the alternate barcode and password, the registration date,
        // the permission, the four boxes and Next.
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("SubmitButton")
        .Keys("Return")
        .WaitFor("the window closed", [] { return Editors().empty(); });
    script.Start();
    ASSERT_TRUE(script.Finish(120000));
    const server::TRecordIds found = server::FindDemoPatrons(server_->Catalogue(), [](const server::TIsoRecord& r) {
        return r.Subfield("015", 'a') == "PQ8842";
    });
    ASSERT_EQ(found.size(), 1u);
    const auto stored = server::ParseIso(server::DemoPatronRecord(server_->Catalogue(), found.front()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Subfield("100", 'a'), "Quillfeather");
    EXPECT_EQ(stored->Subfield("270", 'a'), "3 Nowhere Close");
}

TEST_F(PatronEditorKeyboard, CloseQuestionEscapeKeepsTheWindow)
{
    TPatronEditorFactory::NewPatron(nullptr);
    ASSERT_EQ(Editors().size(), 1u);
    TPatronEditor* w = Editors().front();
    TKeyScript script;
    script.WaitForWindow("Patron Editor")
        .ExpectFocus("TitleCombo")
        .Keys("Tab")
        .Type("Ada")
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("CloseButton")
        .Keys("space")
        .WaitForWindow("Confirm")
        .Keys("Escape")
        .WaitFor("the question answered", [] {
            for (ui::TForm* form : ui::Screen().GetForms())
                if (form->ClassName() == "TMessageForm" && form->GetVisible()) return false;
            return true;
        });
    script.Start();
    ASSERT_TRUE(script.Finish());
    ASSERT_EQ(Editors().size(), 1u);
    EXPECT_EQ(w->FirstNameEdit->GetText(), "Ada");
}

}  // namespace
}  // namespace halvex
