// "Add/Delete Library Symbol" against the stand-in server: the default symbol
// added without the window, a default no member has (nothing sent), Delete
// with nothing chosen, a refusal that is logged and not shown, a member whose
// name is its own symbol, and a record key that is no number.

#include "client/cat/library_symbols.h"

#include <gtest/gtest.h>

#include "client/protocol/cat/library_symbol_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/library_symbols.h"
#include "server/server_test_support.h"
#include "utilities/logger.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Runs the form against a server in the same process, with a script that answers message boxes.
// The members are destroyed in reverse order, so the connection handler goes before the server and
// the temporary folders go last.
class LibrarySymbolsTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // ShowResponse accepts a TXarModifyLibrarySymbolResponse as the answer, so its class is
        // registered before a request is sent.
        RegisterModifyLibrarySymbolResponse();
        SetConnectionHandler(&handler_);
        connection_ = server::testing::LogIn(handler_, server_.Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        record_ = server_.Catalogue().AllRecords().front();
        // A refusal leaves its trace in the log and not on the screen, so the tests read it from
        // memory.
        log_ = std::make_shared<TMemoryLogger>();
        SetLogger(log_);
    }
    void TearDown() override
    {
        // The logger and the handler are installed globally, and handler_ is a member of this
        // fixture, so both are taken back before the fixture is destroyed.
        SetLogger(nullptr);
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }
    // The caller frees the form. The " 101" after the id makes the form cut the key at the blank
    // before it sends the request.
    TModifyLibrarySymbolForm* Window(int mode)
    {
        auto* form = ui::Create<TModifyLibrarySymbolForm>(&Application(), connection_);
        form->SetMode(mode);
        form->SetRecordKey(std::to_string(record_) + " 101");
        return form;
    }
    // Reads the symbols from the server's catalogue, so the tests check what was stored and not
    // what the form believes.
    std::vector<std::string> Symbols() { return server::LibrarySymbolsOf(server_.Catalogue(), record_); }

    testing_support::TTemporaryUserFolders folders_{"symbols"};
    server::testing::TTestServer server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    int64_t record_ = 0;
    std::shared_ptr<TMemoryLogger> log_;
};

TEST_F(LibrarySymbolsTest, TheWindowListsTheMembersSortedWithNoneChosen)
{
    auto* form = Window(lsmAdd);
    // rfind with position 0 matches at the start alone, so this accepts a caption with more text
    // behind the title.
    EXPECT_EQ(form->GetCaption().rfind("Add/Delete Library Symbol", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->SymbolCombo->GetItems().ToVector(), (std::vector<std::string>{"HBR", "HCL", "HCO"}));
    EXPECT_EQ(form->SymbolCombo->GetItemIndex(), -1);
    EXPECT_TRUE(form->AddButton->GetVisible());
    EXPECT_FALSE(form->DeleteButton->GetVisible());
    // Switching the mode of an existing form swaps the buttons without filling the combo again.
    form->SetMode(lsmDelete);
    EXPECT_FALSE(form->AddButton->GetVisible());
    EXPECT_TRUE(form->DeleteButton->GetVisible());
    TComponent::Free(form);
}

TEST_F(LibrarySymbolsTest, TheDefaultSymbolIsAddedQuietlyAndOnlyOnce)
{
    TCatalogingRegistryInterface().SetDefaultLibrarySymbol("HCL");
    // No window and no success message: the responder would fail on either.
    AddDefaultSymbolQuietly(connection_, std::to_string(record_) + " 101");
    // The key carried " 101", so a stored symbol also shows that the id was cut out of it
    // correctly.
    EXPECT_EQ(Symbols(), std::vector<std::string>{"HCL"});
    // Again: the server refuses the duplicate, which goes to the log only.
    AddDefaultSymbolQuietly(connection_, std::to_string(record_) + " 101");
    EXPECT_EQ(Symbols(), std::vector<std::string>{"HCL"});
    EXPECT_NE(log_->GetText().find("Library symbol not changed"), std::string::npos) << log_->GetText();

    // Shown, the same add reports its success.
    TCatalogingRegistryInterface().SetDefaultLibrarySymbol("HCO");
    // This form keeps its success message on. The default symbol still makes Execute skip the
    // window, so the information box is the one thing to answer.
    auto* form = Window(lsmAdd);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The library symbol list has been successfully modified.");
    EXPECT_TRUE(form->Execute());
    Responder().VerifyAndClear();
    TComponent::Free(form);
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"HCL", "HCO"}));
}

TEST_F(LibrarySymbolsTest, ASymbolNoMemberHasIsNeverSent)
{
    const std::string bad = "The library symbol you've attempted to add is not valid--no symbol added.";
    // Three ways to miss the members: an unknown symbol, a known one in the wrong case, and 300
    // letters. Each ends in AddSymbol's check, before Send is reached.
    for (const std::string& symbol : std::vector<std::string>{"XYZ", "hcl", std::string(300, 'H')}) {
        TCatalogingRegistryInterface().SetDefaultLibrarySymbol(symbol);
        auto* form = Window(lsmAdd);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, bad);
        EXPECT_FALSE(form->Execute());
        Responder().VerifyAndClear();
        TComponent::Free(form);
    }
    // Read from the server after the three attempts, this shows that none of them stored a symbol.
    EXPECT_TRUE(Symbols().empty());
    // A member whose name is its symbol is still a member.
    TCatalogingRegistryInterface().SetDefaultLibrarySymbol("HBR");
    // The key here has no blank, so it is used whole as the record id.
    AddDefaultSymbolQuietly(connection_, std::to_string(record_));
    EXPECT_EQ(Symbols(), std::vector<std::string>{"HBR"});
}

TEST_F(LibrarySymbolsTest, DeleteNeedsAChoiceThenDeletesTheChosenSymbol)
{
    // Puts HCO on the record first, so that there is something to delete.
    TCatalogingRegistryInterface().SetDefaultLibrarySymbol("HCO");
    AddDefaultSymbolQuietly(connection_, std::to_string(record_));
    ASSERT_EQ(Symbols(), std::vector<std::string>{"HCO"});

    auto* form = Window(lsmDelete);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "You must select a library symbol first.");
    // With index -1 the handler warns and returns before Send, so HCO must still be there
    // afterwards.
    form->DeleteButtonClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(Symbols(), std::vector<std::string>{"HCO"});

    // Looked up by text, so the test does not depend on where HCO stands in the list.
    form->SymbolCombo->SetItemIndex(form->SymbolCombo->GetItems().IndexOf("HCO"));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The library symbol list has been successfully modified.");
    form->DeleteButtonClick();
    Responder().VerifyAndClear();
    // The handler is called directly, without ShowModal, so the modal result is read from the
    // form.
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_TRUE(Symbols().empty());

    // Deleting what is not there: false, logged, nothing shown.
    form->DeleteButtonClick();
    // HCO is still chosen in the combo, so the second click sends the request again and the server
    // refuses it. With no message expected, the log is where this shows.
    EXPECT_NE(log_->GetText().find("Library symbol not changed"), std::string::npos);
    TComponent::Free(form);
}

// "new 101" is cut to "new", which cannot become a record id. Building the request raises,
// AddSymbol puts "Add Library Symbol: " before the text, and Execute returns false.
TEST_F(LibrarySymbolsTest, AKeyThatIsNoNumberShowsTheAddError)
{
    TCatalogingRegistryInterface().SetDefaultLibrarySymbol("HCL");
    auto* form = Window(lsmAdd);
    form->SetRecordKey("new 101");
    Responder().ExpectMessage(
        mrOk, TMsgDlgType::mtError,
        "Add Library Symbol: String passed to SetBibIDAsString could not converted to an integer");
    EXPECT_FALSE(form->Execute());
    Responder().VerifyAndClear();
    TComponent::Free(form);
    // The failure came before the request was sent, so the record is unchanged.
    EXPECT_TRUE(Symbols().empty());
}

}  // namespace
}  // namespace halvex
