// Access-control challenges met in the middle of an exchange: a scripted
// server challenges a search, the session answers from the shell's windows
// (or the challenge record's own answer) and the exchange goes on.

#include <gtest/gtest.h>

#include "client/protocol/access_control.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/access_control_mediator.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/connection/socket_session.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/search_messages.h"

namespace halvex {
namespace {

using namespace connection_test;

const char* const kQuestionOid = "1.2.840.10003.8.1000.24.3";

// Puts the condition in slot 1 of the format, inside alternative 1 of a one-entry list. With 1010,
// the password window is handed a reason whose GetCondition gives 1010.
TBERValue DiagnosticExternal(int condition)
{
    TBERValue format = TBERValue::Sequence(3);
    format[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    format[1] = TBERValue::Integer(condition);
    TBERValue entry = TBERValue::Sequence(2);
    entry[0] = TBERValue::Choice(1, format);
    return TBERValue::ExternalValue("1.2.840.10003.4.2", TBERValue::SequenceOf({entry}));
}

// The type goes in through slot 0 of a nine-slot item, the diagnostic in slot 8. Left out, the
// diagnostic is a default value, as in the cancelled password case.
TBERValue Prompt(int type, TBERValue diagnostic = TBERValue())
{
    TBERValue prompt = TBERValue::Sequence(2);
    prompt[0] = TBERValue::Integer(type);
    TBERValue item = TBERValue::Sequence(9);
    item[0] = TBERValue::Choice(1, prompt);
    item[8] = std::move(diagnostic);
    return item;
}

// Encodes a whole request as the server writes it: APDU choice 28, with the external under
// alternative 0 of slot 1. The client's answer is expected back as choice 29.
std::string Challenge(TBERValue external)
{
    TBERValue wrapper = TBERValue::Sequence(1);
    wrapper[0] = std::move(external);
    TBERValue request = TBERValue::Sequence(3);
    request[1] = TBERValue::Choice(0, std::move(wrapper));
    return EncodePDU(TBERValue::Choice(28, std::move(request)));
}

std::string Prompt1(std::vector<TBERValue> prompts)
{
    return Challenge(TBERValue::ExternalValue("1.2.840.10003.8.1", TBERValue::Choice(1, TBERValue::SequenceOf(prompts))));
}

// The question record's stand-in: answers "yes" through the connection.
class TQuestionStandIn : public TXarGeneralRecord, public IChallengeAnswerer {
public:
    TQuestionStandIn(std::string syntax, TBERValue data) : TXarGeneralRecord(std::move(syntax), std::move(data)) {}
    // Does its own exchange: the returned message is the server's reply to "yes", so the mediator
    // passes back a finished exchange and no window opens.
    std::unique_ptr<TXarMessage> AnswerChallenge(ISessionConnection& connection) override
    {
        TXarSimpleAccessControlResponse answer(connection.GetConnectionObject());
        answer.SetSimpleForm("yes");
        return connection.SendRequest(answer);
    }
};

// Plays the user at both windows. A call counts itself, runs During as if the window were open,
// and fills in its texts even when Accept is false, so in a cancelled case only the return value
// tells the mediator.
class TDialogUI : public TSilentConnectionUI {
public:
    bool AskCredentials(const TXarAccessControlRequest&, std::string& first, std::string& second) override
    {
        ++Credentials;
        During();
        first = "bob";
        second = "pin";
        return Accept;
    }
    bool ChangePassword(const TXarDiagRec* reason, std::string& oldPassword, std::string& newPassword) override
    {
        ++Passwords;
        // Only the number is kept, so nothing here refers to the diagnostic after the call; -1
        // stands for no reason given.
        Reason = reason != nullptr ? reason->GetCondition() : -1;
        During();
        oldPassword = "old";
        newPassword = "new";
        return Accept;
    }
    bool Accept = true;
    int Credentials = 0;
    int Passwords = 0;
    int Reason = 0;
    // Starts as a lambda that does nothing, since calling an unset std::function would throw.
    std::function<void()> During = [] {};
};

struct TChallengeCase {
    const char* Name;
    std::string Challenge;
    bool Accept;
    // What the server receives as the answer: nullptr for none.
    std::function<void(const TBERValue& answer)> CheckAnswer;
    // How often each window must open; both are 0 when the record answers itself or nothing is
    // answered.
    int Credentials, Passwords;
};

TEST(AccessControlMediator, ChallengesAreAnsweredAndTheExchangeGoesOn)
{
    RegisterRecordClassOf<TQuestionStandIn>(kQuestionOid);
    // Returns (type, text) pairs in the order sent, so comparing with {1, "bob"}, {2, "pin"}
    // checks the order of the answers as well as their content.
    auto promptAnswers = [](const TBERValue& answer) {
        std::vector<std::pair<int64_t, std::string>> out;
        const TBERValue& external = answer[1].GetAlternative()[0];
        for (const TBERValue& item : external.GetContent().GetAlternative().Items())
            out.emplace_back(item[0].GetAlternative()[0].GetInt(), item[1].GetAlternative().GetText());
        return out;
    };
    auto cancelled = [](const TBERValue& answer) {
        auto diagnostic = TXarDiagRec::CreateFromRecord(answer[2]);
        EXPECT_EQ(diagnostic->GetCondition(), 101);
    };
    const TChallengeCase cases[] = {
        {"credentials", Prompt1({Prompt(1), Prompt(2)}), true,
         [&](const TBERValue& a) {
             EXPECT_EQ(promptAnswers(a), (std::vector<std::pair<int64_t, std::string>>{{1, "bob"}, {2, "pin"}}));
         },
         1, 0},
        {"credentials cancelled", Prompt1({Prompt(1), Prompt(2)}), false, cancelled, 1, 0},
        {"change password", Prompt1({Prompt(2, DiagnosticExternal(1010)), Prompt(3)}), true,
         [&](const TBERValue& a) {
             EXPECT_EQ(promptAnswers(a), (std::vector<std::pair<int64_t, std::string>>{{2, "old"}, {3, "new"}}));
         },
         0, 1},
        {"change password cancelled", Prompt1({Prompt(2), Prompt(3)}), false, cancelled, 0, 1},
        {"question", Challenge(TBERValue::ExternalValue(kQuestionOid, TBERValue::SequenceOf())), true,
         [](const TBERValue& a) { EXPECT_EQ(a[1].GetAlternative().GetText(), "yes"); }, 0, 0},
        {"one prompt", Prompt1({Prompt(1)}), true, nullptr, 0, 0},
    };
    const std::string searchReply = Capture("06-searchResponse-23hits-no-records.ber");
    for (const TChallengeCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // The server script stores the answer before it writes the search reply, so it is already
        // set when the client has that reply.
        TBERValue answer;
        TScriptedServer server([&](TTcpServerConnection& c) {
            std::string buffer;
            if (ReceiveElement(c, buffer).empty()) return;
            c.Write(test.Challenge);
            // With no answer expected the script ends here, and the client must hand the challenge
            // itself to the caller as the reply.
            if (!test.CheckAnswer) return;
            std::string octets = ReceiveElement(c, buffer);
            if (octets.empty()) return;
            answer = DecodePDU(octets);
            c.Write(searchReply);
            // One more read keeps the script from ending right after the reply is written.
            ReceiveElement(c, buffer);
        });
        TFakeSessionConnection owner;
        auto session = std::make_shared<TZ3950SocketSession>(&owner, false, server.GetPort(), "127.0.0.1");
        // The session takes the owner in its constructor, so the link back can only be set
        // afterwards.
        owner.Session = session.get();
        auto ui = std::make_shared<TDialogUI>();
        ui->Accept = test.Accept;
        TXarSearchRequest search(&owner);
        int refused = 0;
        // Runs inside the dialog and so in the middle of the outer SendAndReceive. The inner call
        // has to throw instead of starting a second exchange on the same connection.
        ui->During = [&] {
            // Another window's exchange while the dialog is open is refused.
            EXPECT_EQ(session->GetState(), ssBusy);
            try {
                session->SendAndReceive(search);
            } catch (const EClientIsBusy&) {
                ++refused;
            }
        };
        SetConnectionUI(ui);
        ASSERT_NE(dynamic_cast<TXarConnect*>(session->Open().get()), nullptr);
        auto reply = session->SendAndReceive(search);
        // Taken out as soon as the exchange is over, because During refers to locals of this
        // iteration. The local ui pointer keeps the counters readable.
        SetConnectionUI(nullptr);
        EXPECT_EQ(ui->Credentials, test.Credentials);
        EXPECT_EQ(ui->Passwords, test.Passwords);
        // One refusal per opened window: 1 in the four dialog cases, 0 for "question" and "one
        // prompt".
        EXPECT_EQ(refused, test.Credentials + test.Passwords);
        if (test.CheckAnswer) {
            EXPECT_NE(dynamic_cast<TXarSearchResponse*>(reply.get()), nullptr) << reply->ClassName();
            ASSERT_EQ(answer.GetChoice(), 29);
            test.CheckAnswer(answer.GetAlternative());
        } else {
            EXPECT_NE(dynamic_cast<TXarAccessControlRequest*>(reply.get()), nullptr) << reply->ClassName();
        }
        // Only the accepted password case puts a diagnostic on its first prompt; the cancelled one
        // has none to compare.
        if (test.Passwords > 0 && test.Accept) {
            EXPECT_EQ(ui->Reason, 1010);
        }
        // The session must be free again however the challenge ended, unanswered included.
        EXPECT_EQ(session->GetState(), ssIdle);
    }
}

}  // namespace
}  // namespace halvex
