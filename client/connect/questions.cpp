/*
 * Turns a numbered question from the server into a dialog, and the user's choice into a one-word
 * reply within the same exchange. TQuestionRecord reads the number, detail and group from its
 * GRS-1 tree and passes number and text to TQuestionDisplay, which picks wording and buttons and
 * maps the dialog result to a word. Answer sends that word, or a diagnostic when there is none,
 * and opens the item group only after the server has replied. A separate registration step ties
 * the record class to the challenge format and to its schema.
 */
#include "client/connect/questions.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "client/protocol/access_control.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_message.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

using namespace ui;

constexpr int kQuestionTagType = 4;
constexpr int kComputerNameQuestion = 9000;
constexpr int kBib1AccessControlFailure = 101;
// Shared by AnswerWord, which produces it, and Answer, which compares against it to decide whether
// to open the group.
constexpr const char* kShowGroupWord = "ShowGroup";

const char* const kHoldingsStatus =
    "There is at least one holdings record that does not have the status of \"Currently Received\"";

// The decimal number of a text; fallback when it is none.
int NumberOf(const std::string& text, int fallback)
{
    // The whole text has to be a number: "+12" gives 12, but "12a", " 12" and a lone sign give the
    // fallback.
    if (text.empty()) return fallback;
    size_t pos = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size()) return fallback;
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        // The cast is needed because isdigit is undefined for negative char values, which bytes
        // above 127 can be.
        if (!std::isdigit(static_cast<unsigned char>(text[pos]))) return fallback;
        value = value * 10 + (text[pos] - '0');
        // Testing after each digit keeps the long long from overflowing on long input. The limit
        // applies before the sign, so "2147483648" and "-2147483648" both give the fallback.
        if (value > INT_MAX) return fallback;
    }
    return static_cast<int>(negative ? -value : value);
}

// Indexed by question number minus one, so the order is fixed and a new question goes at the end,
// along with the limit of 20 in GetButtons and Ask. Question 13 only informs, hence its single
// Cancel button.
constexpr TMsgDlgButtons kButtons[20] = {
    mbYes | mbNo | mbShowGroups,     // 1
    mbOK | mbCancel | mbShowGroups,  // 2
    mbYesNo,                         // 3
    mbYes | mbCancel,                // 4
    mbYes | mbCancel,                // 5
    mbYesNo, mbYesNo, mbYesNo, mbYesNo, mbYesNo, mbYesNo, mbYesNo,  // 6-12
    mbCancel,                        // 13
    mbYesNo, mbYesNo, mbYesNo, mbYesNo,  // 14-17
    mbYes | mbNo | mbShowGroups,     // 18
    mbYesNo, mbYesNo,                // 19, 20
};

}  // namespace

// Built on the first call and shared from then on. The keys must keep the form "Question" plus
// number, because QuestionText composes them that way.
const TMessageTable& GetQuestionsModule()
{
    static const TMessageTable module(
        "Questions",
        {
            {"Question1", "This title includes secondary items. Do you wish to place a request for all secondary "
                          "items as well?"},
            {"Question2", "Secondary items may not be available. Do you wish to request the primary item alone?"},
            {"Question3", "This item is part of a group. All related items will be renewed. Do you wish to continue?"},
            {"Question4", "The total price threshold for this purchase order has been exceeded. Do you wish to "
                          "modify the purchase order?"},
            {"Question5", "The total quantity threshold for this purchase order has been exceeded. Do you wish to "
                          "modify the purchase order?"},
            {"Question6", "Alert: The total purchase order price exceeds the acceptable threshold. Changes will not "
                          "be saved. Do you wish to override?"},
            {"Question7", "Alert: The total purchase order quantity exceeds the acceptable threshold. Changes will "
                          "not be saved. Do you wish to override?"},
            {"Question8", "The order has been assigned more than one fund account. Do you wish to continue?"},
            {"Question9", "The quantity received differs from the quantity ordered for the following invoice "
                          "lines.  Do you wish to continue?"},
            {"Question10", "The following order lines are for duplicate subscriptions. Do you wish to continue?"},
            {"Question11", "A bib record on this order has been ordered before for the following order lines and "
                           "locations. Do you wish to continue? "},
            {"Question12", std::string(kHoldingsStatus) + ". Would you like to update this status and proceed?"},
            {"Question13", std::string(kHoldingsStatus) + ". Check-in will be cancelled."},
            {"Question14", "Patron has disputed too many check-outs. Do you wish to override?"},
            {"Question15", "Patron has claimed too many items as lost. Do you wish to override?"},
            {"Question16", "Purchase Request status has changed. Do you wish to send an email?"},
            {"Question17", "The following order lines contain an ISBN/ISSN that exists on another purchase order. "
                           "Do you wish to continue?"},
            {"Question18", "This item is part of a group. Do you wish to check-out the secondary items as well?"},
            {"Question19", "This item is currently trapped for a request. Do you want to delete the request for "
                           "patron?"},
            {"Question20", "Do you wish to delete all fees associated with this request?"},
        });
    return module;
}

TMsgDlgButtons TQuestionDisplay::GetButtons(const std::string& numberText)
{
    // Text that is not a number becomes -1 and so ends in the range error below, not in the empty
    // set for large numbers.
    const int number = NumberOf(numberText, -1);
    if (number > 20) return 0;
    if (number < 1) throw ERangeError("TQuestionDisplay: Data out of range (" + std::to_string(number) + ")");
    return kButtons[number - 1];
}

std::string TQuestionDisplay::AnswerWord(TModalResult result)
{
    switch (result) {
    case mrNone: return "None";
    case mrOk: return "Ok";
    case mrCancel: return "Cancel";
    case mrAbort: return "Abort";
    case mrRetry: return "Retry";
    case mrIgnore: return "Ignore";
    case mrYes: return "Yes";
    case mrNo: return "No";
    case mrAll: return "All";
    case mrNoToAll: return "NoToAll";
    case mrYesToAll: return "YesToAll";
    case mrShowGroups: return kShowGroupWord;
    // A result without a word gives an empty answer, which Answer reports to the server as a
    // failure.
    default: return {};
    }
}

std::string TQuestionDisplay::QuestionText(const std::string& numberText, const std::string& detail)
{
    const std::string question = GetDataModuleMessage(GetQuestionsModule(), "Question" + numberText);
    // Question 19 ends in "request for patron?", so the detail goes before the question mark: with
    // detail "1234" it reads "request for patron 1234?". Other questions get the detail on a line
    // of its own.
    if (NumberOf(numberText, -1) == 19 && !detail.empty() && !question.empty() && question.back() == '?')
        return question.substr(0, question.size() - 1) + " " + detail + "?";
    return detail.empty() ? question : question + "\r\n" + detail;
}

void TQuestionDisplay::Ask(const std::string& numberText, const std::string& detail, std::string& answer)
{
    // Clears any word left by the caller, since several paths below return without setting one.
    answer.clear();
    const int number = NumberOf(numberText, -1);
    if (number == kComputerNameQuestion) {
        answer = GetComputerName();
        // The lambda takes unsigned char because tolower is undefined for negative values.
        std::transform(answer.begin(), answer.end(), answer.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return;
    }
    // Returns with the answer still empty and shows nothing, so the server gets the refusal that
    // Answer builds.
    if (number > kComputerNameQuestion) return;
    const std::string text = QuestionText(numberText, detail);
    // A question without buttons of its own could not be closed: it is shown
    // with OK and answered with no word, which the server takes as refused.
    const bool covered = number >= 1 && number <= 20;
    // GetButtons is called only for covered numbers, which keeps its range error from being raised
    // in the middle of an exchange.
    const TModalResult result = MessageDlg(text, TMsgDlgType::mtCustom, covered ? GetButtons(numberText) : mbOK);
    if (covered) answer = AnswerWord(result);
}

// ---------------------------------------------------------------------------

std::function<void(const std::string& detail, std::int32_t groupNumber)> TQuestionRecord::OnShowGroup;

// The three getters read tags 1, 2 and 3 of the same tag type. A missing number or detail is meant
// to read as empty text and a missing group as 0, the defaults passed in.
std::string TQuestionRecord::GetQuestionNumber() const
{
    return TGRS1TagAdapter::GetString("", kQuestionTagType, 1, 1, false, GetRoot());
}

std::string TQuestionRecord::GetDetail() const
{
    return TGRS1TagAdapter::GetString("", kQuestionTagType, 2, 1, false, GetRoot());
}

std::int32_t TQuestionRecord::GetGroupNumber() const
{
    return TGRS1TagAdapter::GetInteger(0, kQuestionTagType, 3, 1, false, GetRoot());
}

std::unique_ptr<TXarMessage> TQuestionRecord::Answer(ISessionConnection& connection)
{
    const std::string detail = GetDetail();
    const std::int32_t group = GetGroupNumber();
    const std::string numberText = GetQuestionNumber();
    const int number = NumberOf(numberText, 0);

    std::string shown;
    // Only these questions display the detail. For the others it is held back from the dialog but
    // still serves the group window below.
    if (number == 9 || number == 10 || number == 11 || number == 17 || number == 19) shown = detail;
    // Question 11 puts the group number first: group 5 with detail "ABC" shows "5 - ABC".
    if (number == 11) shown = std::to_string(group) + " - " + detail;

    std::string answer;
    TQuestionDisplay::Ask(numberText, shown, answer);

    TXarSimpleAccessControlResponse response(connection.GetConnectionObject());
    // Covers every way to have no word: an uncovered question, a dialog result without one, or a
    // host name that could not be read. The form then carries a single blank, and the diagnostic
    // marks the refusal.
    if (answer.empty()) {
        response.SetSimpleForm(" ");
        response.SetDiagnostic(kBib1AccessControlFailure, "");
    } else {
        response.SetSimpleForm(answer);
    }
    // Sent before the group window opens, so the server is not kept waiting while the user looks
    // at the items.
    std::unique_ptr<TXarMessage> reply = connection.SendRequest(response);

    if (answer == kShowGroupWord && OnShowGroup) {
        // The detail takes precedence and is passed with group 0. The group number is used only
        // when the detail is empty and the number is above 0; otherwise nothing opens.
        if (!detail.empty())
            OnShowGroup(detail, 0);
        else if (group > 0)
            OnShowGroup("", group);
    }
    return reply;
}

void RegisterQuestionRecordClass()
{
    // Two ways lead to the same class: this one by the challenge format's OID, the next by the
    // record's schema.
    RegisterRecordClass(kQuestionChallengeOid,
                        [](const std::string& syntax, TBERValue data) -> TPartialPtr<TXarGeneralRecord> {
                            return MakePartial<TQuestionRecord>(syntax, std::move(data));
                        });
    RegisterSchemaRecordClassOf<TQuestionRecord>(SchemaOid(47));
}

std::string GetComputerName(size_t maxLength)
{
    // The zeroed buffer is one byte longer than the size passed on, so the name stays terminated
    // even if it is cut off.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    std::string text(name);
    // Cuts by bytes, so a limit of 8 turns "circulation" into "circulat".
    if (text.size() > maxLength) text.resize(maxLength);
    return text;
}

}  // namespace halvex
