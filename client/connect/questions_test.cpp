/*
 * Checks how numbered questions become dialog texts, button sets and answer words, and what a
 * question record sends back. The last test ties these together: a helper builds the challenge's
 * element list, a record made from it answers on a recording connection, and a scripted responder
 * presses the button. The connection encodes and decodes the request before keeping it, so the
 * checks read what would travel, not the object the record built.
 */
#include "client/connect/questions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;

std::string LowerHostName()
{
    // The zeroed buffer and the length of one less than its size keep a terminating zero even when
    // the host name fills the buffer.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    std::string text(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

TBERValue Element(int tag, TBERValue content)
{
    // Slot 2 is passed over and stays unset; the content belongs in slot 3.
    TBERValue raw = TBERValue::Sequence(ber_tables::TaggedElement);
    raw[0] = TBERValue::Integer(4);
    raw[1] = TBERValue::Choice(2, TBERValue::Integer(tag));
    raw[3] = std::move(content);
    return raw;
}

// The challenge's element list: number (tag 1), detail (2), group (3).
TBERValue QuestionElements(const std::string& number, const std::string& detail, int group)
{
    TBERValue list = TBERValue::SequenceOf();
    list.Items().push_back(Element(1, TBERValue::Choice(ckString, TBERValue::Text(number))));
    // An empty detail and a group of 0 are left out, not sent as empty values. ("11", "X", 5)
    // gives three elements, ("1", "", 0) only the number.
    if (!detail.empty()) list.Items().push_back(Element(2, TBERValue::Choice(ckString, TBERValue::Text(detail))));
    if (group != 0) list.Items().push_back(Element(3, TBERValue::Choice(ckNumeric, TBERValue::Integer(group))));
    return list;
}

// Keeps what the record sends.
class TRecordingConnection : public TObject, public ISessionConnection {
public:
    TObject* GetConnectionObject() override { return this; }
    void SetInitializeResponse(const TXarInitializeResponse&) override {}
    void HandleParameterResponse(const TXarParameterResponse&) override {}
    void Notice(std::unique_ptr<TXarMessage>) override {}
    std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) override
    {
        // GetAlternative strips the PDU's outer choice, so the indexes in Text and Refused count
        // the fields of the request itself.
        Sent = DecodePDU(request.Encode()).GetAlternative();
        ++Sends;
        // Any reply will do; an error object is easy to recognise when Answer hands it back.
        return std::make_unique<TXarError>("reply", this);
    }
    std::string Text() const { return Sent[1].GetAlternative().GetText(); }
    bool Refused() const { return Sent[2].IsPresent(); }
    TBERValue Sent;
    int Sends = 0;
};

class QuestionTest : public testing::TUiTest {};

TEST_F(QuestionTest, ButtonSetsAndAnswerWords)
{
    struct TCase {
        const char* Number;
        TMsgDlgButtons Buttons;
    };
    // The last two rows expect 0, meaning no button set for that number, which differs from the
    // exception below for text that is not a positive number.
    const TCase cases[] = {{"1", mbYes | mbNo | mbShowGroups}, {"2", mbOK | mbCancel | mbShowGroups},
                           {"4", mbYes | mbCancel},            {"13", mbCancel},
                           {"18", mbYes | mbNo | mbShowGroups}, {"20", mbYesNo},
                           {"21", 0},                          {"8999", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(TQuestionDisplay::GetButtons(c.Number), c.Buttons);
    }
    for (const char* bad : {"0", "-3", "x", ""}) EXPECT_THROW(TQuestionDisplay::GetButtons(bad), ERangeError) << bad;
    EXPECT_EQ(TQuestionDisplay::AnswerWord(mrOk), "Ok");
    EXPECT_EQ(TQuestionDisplay::AnswerWord(mrNoToAll), "NoToAll");
    EXPECT_EQ(TQuestionDisplay::AnswerWord(mrShowGroups), "ShowGroup");
    // A modal result without an answer word gives an empty string, not an exception.
    EXPECT_EQ(TQuestionDisplay::AnswerWord(mrThisItem), "");
}

TEST_F(QuestionTest, TextsWithTheirDetail)
{
    // The detail goes into the sentence here, while question 9 below gets it on a line of its own
    // after the text.
    EXPECT_EQ(TQuestionDisplay::QuestionText("19", "JONES"),
              "This item is currently trapped for a request. Do you want to delete the request for patron JONES?");
    EXPECT_EQ(TQuestionDisplay::QuestionText("3", ""),
              "This item is part of a group. All related items will be renewed. Do you wish to continue?");
    EXPECT_EQ(TQuestionDisplay::QuestionText("13", ""),
              "There is at least one holdings record that does not have the status of \"Currently Received\". "
              "Check-in will be cancelled.");
    EXPECT_EQ(TQuestionDisplay::QuestionText("9", "line 4"),
              "The quantity received differs from the quantity ordered for the following invoice lines.  Do you "
              "wish to continue?\r\nline 4");
    // A number without a text of its own yields "Question" and the number.
    EXPECT_EQ(TQuestionDisplay::QuestionText("77", ""), "Question77");
}

TEST_F(QuestionTest, TheRecordAsksAndSendsItsAnswer)
{
    RegisterQuestionRecordClass();
    struct TCase {
        const char* Number;
        const char* Detail;
        int Group;
        bool Dialog;
        TModalResult Button;
        const char* ShownEnd;  // the end of the dialog's text
        std::string Word;      // empty: refused with 101
    };
    // Question 3 shows that a detail can be left out of the text. 9000 and 9001 are answered
    // without a dialog. Number 0 makes GetButtons throw, yet the record still shows its dialog and
    // sends a refusal.
    const TCase cases[] = {
        {"3", "ignored", 0, true, mrNo, "Do you wish to continue?", "No"},
        {"11", "X", 5, true, mrYes, "continue? \r\n5 - X", "Yes"},
        {"19", "JONES", 0, true, mrYes, "for patron JONES?", "Yes"},
        {"1", "", 0, true, mrShowGroups, "as well?", "ShowGroup"},
        {"9000", "", 0, false, mrNone, "", LowerHostName()},
        {"9001", "", 0, false, mrNone, "", ""},
        // Numbers without a button set of their own: OK, and refused.
        {"42", "", 0, true, mrOk, "Question42", ""},
        {"0", "", 0, true, mrOk, "Question0", ""},
    };
    int groupsShown = 0;
    TQuestionRecord::OnShowGroup = [&](const std::string&, std::int32_t) { ++groupsShown; };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Number);
        // The button press must be queued before Answer, which shows the dialog and waits for its
        // result.
        if (c.Dialog) Responder().ExpectMessage(c.Button, TMsgDlgType::mtCustom, "");
        auto record = MakePartial<TQuestionRecord>(kQuestionChallengeOid, QuestionElements(c.Number, c.Detail, c.Group));
        EXPECT_EQ(record->GetRecordId(), c.Number);
        TRecordingConnection connection;
        std::unique_ptr<TXarMessage> reply = record->Answer(connection);
        // Answer returns the connection's reply, here the TXarError from SendRequest.
        EXPECT_NE(dynamic_cast<TXarError*>(reply.get()), nullptr);
        ASSERT_EQ(connection.Sends, 1);
        // A refusal carries a single space as its text, so the empty Word of a case stands for " "
        // on the wire.
        EXPECT_EQ(connection.Text(), c.Word.empty() ? " " : c.Word);
        EXPECT_EQ(connection.Refused(), c.Word.empty());
        if (c.Dialog) {
            // back() on an empty list is undefined, so the test stops here if no dialog came up.
            ASSERT_FALSE(Responder().Messages().empty());
            const std::string& text = Responder().Messages().back().text;
            EXPECT_TRUE(text.ends_with(c.ShownEnd)) << text;
            if (std::string(c.Number) == "42") {
                EXPECT_EQ(Responder().Messages().back().buttons, mbOK);
            }
        }
        // Without this, a later case could find the message of an earlier one.
        Responder().ClearMessages();
    }
    // "Show Group(s)" without detail or group shows nothing further.
    EXPECT_EQ(groupsShown, 0);
    // The handler is static and refers to the local groupsShown, so it must not outlive this test.
    TQuestionRecord::OnShowGroup = nullptr;
}

}  // namespace
}  // namespace halvex
