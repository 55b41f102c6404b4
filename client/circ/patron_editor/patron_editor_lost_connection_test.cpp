// The patron editor when its connection is lost: no question while the loss
// goes round the windows (a box then let the connection be freed under the
// main window's handling), a patron with changes stays and says afterwards
// that it was not saved, and closing it later reaches no freed connection.
#include "client/circ/patron_editor/patron_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/circ/patron_editor/patron_editor_test_support.h"
#include "client/circ/patrons/patron_fields.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/xar_message.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex::patron_editor_test {
namespace {

using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;
using ui::testing::ProcessEvents;

// As the main window does with a lost connection: frees it. It notes how
// many boxes the other windows had shown by then.
class TFreeingMainWindow : public THalvexForm {
public:
    using THalvexForm::THalvexForm;
    void APIErrorHandler(TXarError& notice) override
    {
        if (dynamic_cast<TXarDestroy*>(&notice)) return;
        auto* connection = dynamic_cast<TConnection*>(notice.GetConnection());
        if (!connection || !GetConnectionHandler()) return;
        BoxesBefore = static_cast<int>(ui::testing::Responder().Messages().size());
        GetConnectionHandler()->FreeConnection(connection);
    }
    int BoxesBefore = -1;
};

class PatronEditorLostConnection : public TPatronEditorTestBase {
protected:
    void SetUp() override
    {
        TPatronEditorTestBase::SetUp();
        Connect();
    }
    static bool IsOpen(TPatronEditor* editor)
    {
        for (TPatronEditor* open : OpenEditors())
            if (open == editor) return !editor->IsReleased();
        return false;
    }
};

TEST_F(PatronEditorLostConnection, AChangedPatronStaysAndSaysItWasNotSavedOnceTheLossHasGoneRound)
{
    auto fields = std::make_shared<TPatronFields>();
    fields->SetFirstName("Ada");
    fields->SetLastName("Reader");
    TPatronEditor* changed = EditFields(fields);
    changed->Show();
    changed->LastNameEdit->SetText("Reader-Lovelace");
    TPatronEditor* untouched = EditFields(fields);
    untouched->Show();
    // Last to be told, as the main window is after the windows above it.
    auto* main = ui::Create<TFreeingMainWindow>(&ui::Application());
    ProcessEvents();
    TConnection* connection = connection_->Get();
    ASSERT_EQ(changed->GetConnection(), connection);

    TXarCloseError lost("The server has closed the connection.", connection);
    RouteAPINotice(connection, std::make_unique<TXarCloseError>(lost.GetText(), connection));
    // Nothing asked while the loss went round.
    EXPECT_EQ(main->BoxesBefore, 0);
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(GetConnectionHandler()->GetConnectionCount(), 0);

    // Afterwards: the changed patron says so and stays with its changes.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The record has not been saved to the database.");
    ProcessEvents();
    Responder().VerifyAndClear();
    ASSERT_TRUE(IsOpen(changed));
    EXPECT_EQ(changed->GetConnection(), nullptr);
    EXPECT_EQ(changed->LastNameEdit->GetText(), "Reader-Lovelace");
    EXPECT_FALSE(IsOpen(untouched));

    // Closed later, it asks as ever and touches no freed connection.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation,
                              "The record has not been saved to the database. Do you really want to close?");
    changed->Close();
    ProcessEvents();
    Responder().VerifyAndClear();
    EXPECT_FALSE(IsOpen(changed));
    main->Release();
    ProcessEvents();
}

}  // namespace
}  // namespace halvex::patron_editor_test
