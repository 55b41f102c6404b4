// The connect road against the stand-in server: choosing the entry, the
// login dialog (right and wrong password, guest), the version check, the
// change-password challenge, a server question and the location change.

#include <gtest/gtest.h>

#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/connect/access_control_forms.h"
#include "client/connect/version_info.h"
#include "client/protocol/connection/connection.h"
#include <unistd.h>

#include <cctype>
#include <map>

#include "client/connect/location_change.h"
#include "client/connect/questions.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search_messages.h"
#include "client/parameters/circulation_parameters.h"
#include "platform/ui/std_ctrls.h"
#include "server/password.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using connect_test::TStandInServer;

// Plays the user against a running test server. ConnectToServer returns only when its windows are
// done, so a test queues the answers first, in the order the windows will open.
class ConnectServerTest : public connect_test::TConnectTest {
protected:
    // The demo entry is second on purpose: the list starts on its first row, so a test reaches the
    // demo server only by really selecting it.
    void PutDemoIni(int port)
    {
        PutIni("[Servers]\nServer0=Other\nServer1=Halvex Demo\n" + ServerEntry(0, "Other", "Another server", 1) +
               ServerEntry(1, "Halvex Demo", "Halvex demo server", port));
    }
    // "Connect to Server": the demo entry.
    void ChooseDemo()
    {
        Responder().ExpectForm("TServerChoiceForm", [](TForm& form) {
            auto& choice = static_cast<TServerChoiceForm&>(form);
            // The row is found by its shown text, the Info of the entry, and not by its name or a
            // fixed index.
            choice.ServerListBox->SetItemIndex(choice.ServerListBox->GetItems().IndexOf("Halvex demo server"));
            Click(choice.ConnectBtn);
        });
    }
    // "Halvex Access" with a system login.
    void Login(const std::string& user, const std::string& password)
    {
        // User and password are captured by value because the handler runs after Login has
        // returned, when references to its parameters would dangle.
        Responder().ExpectForm("TLoginDlg", [user, password](TForm& form) {
            auto& login = static_cast<TLoginDlg&>(form);
            EXPECT_TRUE(login.SystemRadio->GetChecked());
            login.UserIDEdit->SetText(user);
            login.PasswordEdit->SetText(password);
            Click(login.OKBtn);
        });
    }
};

TEST_F(ConnectServerTest, TheDemoEntryLogsInWithTheRightPassword)
{
    TStandInServer server;
    // The server starts first, as its port is known only then and has to be written into the
    // entry.
    PutDemoIni(server.Start());
    // The caption begins with "none" as its location; the login must replace that part with "Main
    // Library" and leave the rest.
    TForm* main = MakeMainForm("Halvex 16.1 - none - Halvex demo server");
    ChooseDemo();
    Login("alice", "secret");
    TConnection* connection = ConnectToServer();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(Handler().GetCurrentConnection(), connection);
    EXPECT_EQ(connection->GetName(), "Halvex Demo");
    EXPECT_EQ(connection->GetUserID(), "alice");
    EXPECT_FALSE(connection->GetGuest());
    EXPECT_EQ(connection->GetServerKind(), skHalvex);
    EXPECT_EQ(main->GetCaption(), "Halvex 16.1 - Main Library - Halvex demo server");
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(ConnectServerTest, ASecondConnectionLeavesTheDefaultAsItWas)
{
    test_support::TYazZtest outside;
    // The outside service is a separate program. Where it cannot be started the test is skipped,
    // not failed.
    if (!outside.Start()) GTEST_SKIP() << "yaz-ztest is not available";
    TStandInServer server;
    PutIni("[Servers]\nServer0=Halvex Demo\nServer1=Outside\n" +
           ServerEntry(0, "Halvex Demo", "Halvex demo server", server.Start()) +
           ServerEntry(1, "Outside", "Outside service", outside.GetPort(), "GenericZ3950=1\n"));
    std::vector<bool> modules;
    std::vector<TConnection*> searched;
    TConnectSettings settings;
    settings.EnableModules = [&modules](bool enabled) { modules.push_back(enabled); };
    settings.SearchOnConnection = [&searched](TConnection& connection) { searched.push_back(&connection); };
    // Installed before the first connection, since the hooks are copied into the connection UI at
    // this point.
    Install(settings);
    MakeMainForm("Halvex 16.1 - none - Halvex demo server");
    ChooseDemo();
    Login("alice", "secret");
    TConnection* own = ConnectToServer();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(modules, std::vector<bool>{true});
    // The first connection becomes the current one, so ConnectToServer returns before it reaches
    // the search hook.
    EXPECT_TRUE(searched.empty());

    Responder().ExpectForm("TServerChoiceForm", [](TForm& form) {
        auto& choice = static_cast<TServerChoiceForm&>(form);
        choice.ServerListBox->SetItemIndex(choice.ServerListBox->GetItems().IndexOf("Outside service"));
        Click(choice.ConnectBtn);
    });
    Login("anyone", "anything");
    TConnection* second = ConnectToServer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetServerKind(), skHalvex);
    EXPECT_EQ(Handler().GetCurrentConnection(), own) << "the default stays";
    EXPECT_EQ(modules, std::vector<bool>{true}) << "the menus stay as the default sets them";
    // Exactly one call, for the outside service: it is in the handler but not current, which is
    // the condition for offering the search.
    EXPECT_EQ(searched, std::vector<TConnection*>{second});
}

TEST_F(ConnectServerTest, AWrongPasswordShowsTheServersDiagnosticAndTheDialogAgain)
{
    TStandInServer server;
    PutDemoIni(server.Start());
    ChooseDemo();
    Login("alice", "wrong");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Bad user name or password");
    // After the error the login opens again; cancelling it ends the attempt.
    Responder().ExpectForm("TLoginDlg", mrCancel);
    EXPECT_EQ(ConnectToServer(), nullptr);
    // The connection of the failed attempt must not stay behind in the handler.
    EXPECT_EQ(Handler().GetConnectionCount(), 0);
}

TEST_F(ConnectServerTest, TheRetryAfterAWrongPasswordLogsIn)
{
    TStandInServer server;
    server.KeepLoginOpen = true;
    PutDemoIni(server.StartScripted(nullptr));
    ChooseDemo();
    Login("bob", "wrong");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Bad user name or password");
    // The dialog comes back with the name typed before; only the password is typed again.
    Responder().ExpectForm("TLoginDlg", [](TForm& form) {
        auto& login = static_cast<TLoginDlg&>(form);
        EXPECT_EQ(login.UserIDEdit->GetText(), "bob");
        login.PasswordEdit->SetText("builder");
        Click(login.OKBtn);
    });
    TConnection* connection = ConnectToServer();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetUserID(), "bob");
    // The connection keeps the password of the successful try, not the "wrong" one typed first.
    EXPECT_EQ(connection->GetPassword(), "builder");
}

TEST_F(ConnectServerTest, AGuestIsAskedForCredentialsByTheServer)
{
    TStandInServer server;
    PutDemoIni(server.Start());
    ChooseDemo();
    Responder().ExpectForm("TLoginDlg", [](TForm& form) {
        auto& login = static_cast<TLoginDlg&>(form);
        Click(login.GuestRadio);
        Click(login.OKBtn);
    });
    // The guest login itself sends no credentials, so the server answers with a challenge and the
    // second window opens within the same ConnectToServer call.
    Responder().ExpectForm("TAccessControlForm", [](TForm& form) {
        auto& access = static_cast<TAccessControlForm&>(form);
        EXPECT_TRUE(access.Prompt1Edit->GetVisible());
        EXPECT_EQ(access.Prompt2Edit->GetPasswordChar(), U'*');
        access.Prompt1Edit->SetText("alice");
        access.Prompt2Edit->SetText("secret");
        Click(access.OKBtn);
    });
    TConnection* connection = ConnectToServer();
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->GetGuest());
    // What was typed for the challenge does not turn the guest into a system user: the connection
    // stays a guest without a user ID.
    EXPECT_EQ(connection->GetUserID(), "");
}

TEST_F(ConnectServerTest, AnotherCompatibilityNumberIsRefusedUnlessCompatible)
{
    TStandInServer server;
    server::TServerIdentity identity;
    // The client's version string ends in 188 and this server's in 187, which is the mismatch the
    // warning reports.
    identity.ImplementationVersion = "16.1-187";
    PutDemoIni(server.Start(identity));
    ChooseDemo();
    Login("alice", "secret");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning,
                              "You are using client version 16.1 SP4(16.1.SP3-43-g007aa6b)-188 and server version "
                              "16.1-187.  A version mismatch can possibly damage the database.");
    // The credentials are right, so the refusal comes from the version check alone, and the
    // connection is given up again.
    EXPECT_EQ(ConnectToServer(), nullptr);
    EXPECT_EQ(Handler().GetConnectionCount(), 0);

    TConnectSettings settings;
    settings.Compatible = true;
    // Replaces the installed connection UI. The server still reports 187, so the compatible
    // setting is what lets the second attempt through.
    Install(settings);
    ChooseDemo();
    Login("alice", "secret");
    EXPECT_NE(ConnectToServer(), nullptr);
    // The count includes the warning of the first attempt; it stays at 1, so the second one showed
    // none.
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

// The units of a Prompt-1 challenge or answer.
TBERValue::TItems* PromptUnits(TBERValue& apdu)
{
    if (!apdu.GetAlternative()[1].IsPresent() || apdu.GetAlternative()[1].GetChoice() != 0) return nullptr;
    TBERValue& external = apdu.GetAlternative()[1].GetAlternative()[0];
    if (!external.IsPresent() || external.GetDirectReference() != "1.2.840.10003.8.1") return nullptr;
    return &external.GetContent().GetAlternative().Items();
}

TEST_F(ConnectServerTest, ANewPasswordIsAskedWithTheOldOne)
{
    TStandInServer server;
    std::map<int, std::string> answers;
    // The stand-in asks for the new password alone; the client's window
    // answers an old and a new one.
    auto rewrite = [](TBERValue& reply) {
        // 28 is the number of a challenge and 29 that of its answer, here and in the tests below;
        // other replies pass unchanged.
        if (reply.GetChoice() != 28) return;
        TBERValue::TItems* units = PromptUnits(reply);
        if (units == nullptr || units->size() != 1) return;
        // A copy, so that the original prompt keeps its own type. The copy becomes type 2 and goes
        // in front, which turns a challenge for type 3 alone into one for 2 and then 3.
        TBERValue old = units->front();
        old[0].GetAlternative()[0] = TBERValue::Integer(2);
        units->insert(units->begin(), old);
    };
    // Only listens: it returns false on every path, so the server still handles the answer itself
    // and really changes the password.
    auto intercept = [&answers](const TBERValue& pdu, server::TServerSession&, std::vector<TBERValue>&) {
        if (pdu.GetChoice() != 29) return false;
        // PromptUnits needs a value it may change, and the message passed in is const.
        TBERValue copy = pdu;
        if (TBERValue::TItems* units = PromptUnits(copy))
            for (TBERValue& unit : *units)
                answers[static_cast<int>(unit[0].GetAlternative()[0].GetInt())] = unit[1].GetAlternative().GetText();
        return false;
    };
    PutDemoIni(server.StartScripted(intercept, rewrite));
    ChooseDemo();
    Login("carol", "changeme");
    Responder().ExpectForm("TChangePasswordForm", [](TForm& form) {
        auto& change = static_cast<TChangePasswordForm&>(form);
        change.OldPasswordEdit->SetText("changeme");
        change.NewPasswordEdit->SetText("n3w pass");
        change.ConfirmPasswordEdit->SetText("n3w pass");
        Click(change.OKButton);
    });
    ASSERT_NE(ConnectToServer(), nullptr);
    EXPECT_EQ(answers[2], "changeme");
    EXPECT_EQ(answers[3], "n3w pass");
    const auto carol = server.Catalogue().FindUser("carol");
    ASSERT_TRUE(carol.has_value());
    // Compared through the stored hash, which shows that the blank inside "n3w pass" reached the
    // server unchanged.
    EXPECT_TRUE(server::VerifyPassword("n3w pass", carol->PasswordHash));
    EXPECT_FALSE(carol->MustChangePassword);
}

// Builds a challenge that carries a question number as text in place of prompts, encoded and
// decoded once so that it looks as if it came from the wire.
TBERValue QuestionChallenge(const std::string& number)
{
    TBERValue element = TBERValue::Sequence(ber_tables::TaggedElement);
    element[0] = TBERValue::Integer(4);
    element[1] = TBERValue::Choice(2, TBERValue::Integer(1));
    element[3] = TBERValue::Choice(ckString, TBERValue::Text(number));
    TBERValue wrapper = TBERValue::Sequence(1);
    wrapper[0] = TBERValue::ExternalValue(kQuestionChallengeOid, TBERValue::SequenceOf({element}));
    TBERValue request = TBERValue::Sequence(3);
    request[1] = TBERValue::Choice(0, std::move(wrapper));
    return DecodePDU(EncodePDU(TBERValue::Choice(28, std::move(request))));
}

TEST_F(ConnectServerTest, AQuestionInTheMiddleOfASearchIsAnsweredAndTheSearchGoesOn)
{
    struct TCase {
        const char* Number;
        TModalResult Button;  // mrNone: no dialog
        std::string Text;     // what the server receives
        bool Refused;
    };
    char host[256] = {};
    // One byte less than the buffer: gethostname need not terminate a name it cuts off, and the
    // zero-filled last byte does so here.
    gethostname(host, sizeof host - 1);
    std::string lowerHost(host);
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 may have.
    for (char& c : lowerHost) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Question 3 sends the text of the pressed button. Question 9000 is answered with the
    // machine's name in lower case, without asking the user. Question 42 shows a window with OK,
    // but its answer is a single blank marked as refused.
    const TCase cases[] = {
        {"3", mrNo, "No", false},
        {"9000", mrNone, lowerHost, false},
        {"42", mrOk, " ", true},  // no buttons of its own: OK, refused
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Number);
        TStandInServer server;
        TBERValue search;
        std::string received;
        bool refused = false;
        auto intercept = [&](const TBERValue& pdu, server::TServerSession& session, std::vector<TBERValue>& replies) {
            // The first search is kept back and the question sent in its place. Once search is
            // present this branch is closed, so a later search would be handled normally.
            if (pdu.GetChoice() == 22 && !search.IsPresent()) {
                search = pdu;
                replies.push_back(QuestionChallenge(c.Number));
                return true;
            }
            // Answers are taken over only while a search is held; one that belongs to the login
            // goes on to the server.
            if (pdu.GetChoice() == 29 && search.IsPresent()) {
                received = pdu.GetAlternative()[1].GetAlternative().GetText();
                refused = pdu.GetAlternative()[2].IsPresent();
                // The kept search is handled now, and its result goes out as the reply to the
                // answer, so the client gets the response it has been waiting for.
                replies = session.Handle(search).Pdus;
                return true;
            }
            return false;
        };
        PutDemoIni(server.StartScripted(intercept));
        ChooseDemo();
        Login("alice", "secret");
        TConnection* connection = ConnectToServer();
        ASSERT_NE(connection, nullptr);
        // Case 9000 must open no window, so no message is queued for it.
        if (c.Button != mrNone) Responder().ExpectMessage(c.Button, TMsgDlgType::mtCustom, "");
        TXarSearchRequest request(connection);
        request.SetString(2, "Default");
        request.GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
        request.GetSimpleTerm().GetTerm().SetText("computer");
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // The question is dealt with inside SendRequest: the caller receives the search response
        // and never sees the challenge.
        EXPECT_NE(dynamic_cast<TXarSearchResponse*>(reply.get()), nullptr);
        EXPECT_EQ(received, c.Text);
        EXPECT_EQ(refused, c.Refused);
        // Checks this case's expectations and empties the responder, so that nothing is carried
        // over into the next case.
        Responder().VerifyAndClear();
        // The server ends with this round of the loop, so the connection to it is closed first.
        TSingleton<TConnectionManager>::Instance().Disconnect(connection);
    }
}

// An extended-services reply with that status and diagnostics.
TBERValue ChangeLocationReply(int status, const std::vector<int>& diagnostics)
{
    TBERValue pdu = TBERValue::Choice(47, TBERValue::Sequence(ber_tables::ExtendedServicesResponse));
    pdu.GetAlternative()[1] = TBERValue::Integer(status);
    // Without diagnostics the element stays absent, as opposed to an empty list.
    if (!diagnostics.empty()) pdu.GetAlternative()[2] = halvex::testing::DiagList(diagnostics);
    return pdu;
}

TEST_F(ConnectServerTest, TheLocationChangesOnlyWhenTheServerConfirms)
{
    struct TCase {
        int Status;
        std::vector<int> Diagnostics;
        std::int32_t Location;
        const char* Caption;
    };
    // Status 1 moves the connection from 10000 to 20000 and changes the caption. Status 3 with a
    // diagnostic leaves both as they were, although the user made the same choice.
    const TCase cases[] = {
        {1, {}, 20000, "Halvex 16.1 - County Library - Halvex demo server"},
        {3, {1010}, 10000, "Halvex 16.1 - Main Library - Halvex demo server"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Status);
        TStandInServer server;
        int requests = 0;
        auto intercept = [&](const TBERValue& pdu, server::TServerSession&, std::vector<TBERValue>& replies) {
            // Only the location request, number 46, is answered here with a made-up reply; login
            // and everything else reach the server as usual.
            if (pdu.GetChoice() != 46) return false;
            ++requests;
            replies.push_back(ChangeLocationReply(c.Status, c.Diagnostics));
            return true;
        };
        PutDemoIni(server.StartScripted(intercept));
        TForm* main = MakeMainForm("Halvex 16.1 - none - Halvex demo server");
        int changed = 0;
        // The hook is global and refers to the local counter, so it is cleared at the end of the
        // round, before the counter disappears.
        GetLocationChangeHooks().LocationChanged = [&](TConnection&) { ++changed; };
        ChooseDemo();
        Login("alice", "secret");
        TConnection* connection = ConnectToServer();
        ASSERT_NE(connection, nullptr);
        Responder().ExpectForm("TLocationChangeForm", [](TForm& form) {
            auto& choose = static_cast<TLocationChangeForm&>(form);
            // The window opens on the connection's present location, and the handler then picks
            // another one.
            EXPECT_EQ(choose.LocationComboBox->GetText(), "Main Library");
            choose.LocationComboBox->SetItemIndex(choose.LocationComboBox->GetItems().IndexOf("County Library"));
            Click(choose.OKBtn);
        });
        if (!c.Diagnostics.empty()) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
        ChangeLocation();
        // One request in both cases: the refusal comes from the server and not from a check made
        // before sending.
        EXPECT_EQ(requests, 1);
        EXPECT_EQ(connection->GetCirculationParameters().GetLocation(), c.Location);
        EXPECT_EQ(main->GetCaption(), c.Caption);
        EXPECT_EQ(changed, c.Status == 1 ? 1 : 0);
        Responder().VerifyAndClear();
        GetLocationChangeHooks().LocationChanged = nullptr;
        TSingleton<TConnectionManager>::Instance().Disconnect(connection);
        // Detached before it is freed, because later dialogs take their owner from the
        // application's main form and would otherwise get a dangling pointer.
        Application().SetMainForm(nullptr);
        TComponent::Free(main);
    }
}

TEST_F(ConnectServerTest, TheWorkstationsNameChoosesTheLocationAtLogin)
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The first three characters of this machine's name go into the County Library row, while the
    // Main Library row has none, so only County Library can match by name on whatever machine the
    // test runs.
    const std::string prefix = std::string(host).substr(0, 3);
    TStandInServer server("0 2 tree [10000 \"Main Library\" \"MAIN\" 1 1 1 0 0 0 \"\"] \\\n"
                          "         [20000 \"County Library\" \"COUNTY\" 1 0 2 0 0 0 \"" + prefix + "\"]\n"
                          "0 4 tree 10000\n0 109 tree 1\n",
                          false);
    int requests = 0;
    auto intercept = [&](const TBERValue& pdu, server::TServerSession&, std::vector<TBERValue>& replies) {
        // Accepts the change with status 1 and no diagnostics, and counts it; other messages go on
        // to the server.
        if (pdu.GetChoice() != 46) return false;
        ++requests;
        replies.push_back(ChangeLocationReply(1, {}));
        return true;
    };
    PutDemoIni(server.StartScripted(intercept));
    TForm* main = MakeMainForm("Halvex 16.1 - none - Halvex demo server");
    ChooseDemo();
    Login("alice", "secret");
    TConnection* connection = ConnectToServer();
    ASSERT_NE(connection, nullptr);
    // No location window is queued and ChangeLocation is not called, so this one request was sent
    // by the login itself.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(connection->GetCirculationParameters().GetLocation(), 20000);
    // The caption goes straight to the matched location, which shows that the location was applied
    // before ConnectToServer returned.
    EXPECT_EQ(main->GetCaption(), "Halvex 16.1 - County Library - Halvex demo server");
}

}  // namespace
}  // namespace halvex
