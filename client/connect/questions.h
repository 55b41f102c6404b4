#pragma once
// The server's numbered questions: in the middle of an exchange the server
// may challenge with a question record (access-control format
// 1.2.840.10003.8.1000.24.3, a GRS-1 record of schema .13.1000.24.47); the
// client shows the question and answers with one word. Question 9000 asks
// for the workstation's computer name and is answered without a dialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/protocol/connection/access_control_mediator.h"
#include "client/protocol/records/generic_record.h"
#include "platform/ui/dialogs.h"

namespace halvex {

class ISessionConnection;
class TMessageTable;

inline constexpr const char* kQuestionChallengeOid = "1.2.840.10003.8.1000.24.3";

// The texts Question1 to Question20 (section "Questions" of the language table).
const TMessageTable& GetQuestionsModule();

class TQuestionDisplay {
public:
    // The buttons of a question: those of the table for 1 to 20, none above
    // 20. A number below 1, or no number, raises ERangeError.
    static ui::TMsgDlgButtons GetButtons(const std::string& numberText);
    // Shows question numberText (with detail) and gives the answer word;
    // 9000 gives the computer name in lower case without a dialog, and
    // numbers above it no answer. A number the table does not cover shows
    // its text with an OK button and gives no answer.
    static void Ask(const std::string& numberText, const std::string& detail, std::string& answer);
    // The word sent back for a dialog result; empty for one without a word.
    static std::string AnswerWord(ui::TModalResult result);
    // The question's text as the dialog shows it.
    static std::string QuestionText(const std::string& numberText, const std::string& detail);
};

class TQuestionRecord : public TXarGenericRecord, public IRecordId, public IChallengeAnswerer {
public:
    using TXarGenericRecord::TXarGenericRecord;

    std::string GetQuestionNumber() const;
    std::string GetDetail() const;
    std::int32_t GetGroupNumber() const;

    // Shows the question, sends the answer through the connection and
    // returns the server's reply to it.
    std::unique_ptr<TXarMessage> Answer(ISessionConnection& connection);

    // IRecordId: the question number; it cannot be set.
    std::string GetRecordId() override { return GetQuestionNumber(); }
    void SetRecordId(const std::string&) override {}
    // IChallengeAnswerer.
    std::unique_ptr<TXarMessage> AnswerChallenge(ISessionConnection& connection) override { return Answer(connection); }

    // What "Show Group(s)" opens: the item group of the detail text, or of
    // the group number when there is no detail (the items module sets it).
    static std::function<void(const std::string& detail, std::int32_t groupNumber)> OnShowGroup;
};

// Joins the question record to the challenge formats and the GRS-1 schema
// table. Idempotent.
void RegisterQuestionRecordClass();

// The workstation's name (the host name), at most maxLength characters.
std::string GetComputerName(size_t maxLength = 255);

}  // namespace halvex
