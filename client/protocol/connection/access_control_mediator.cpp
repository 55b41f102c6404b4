/*
 * Turns a challenge into a message, or into nullptr when there is no answer. The two private
 * formats are tried first, and their record does its own asking and sending through the
 * connection. What remains is judged by its first two prompts: types 2 and 3 in that order open
 * the password change, any other pair the credentials window. The result of a window becomes a
 * response that is built here but not sent.
 */
#include "client/protocol/connection/access_control_mediator.h"

#include <string>

#include "client/protocol/access_control.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/xar_record.h"

namespace halvex {

namespace {

constexpr int kPromptUserId = 1;
constexpr int kPromptPassword = 2;
constexpr int kPromptNewPassword = 3;
constexpr int kBib1Cancelled = 101;

// Null also means that the challenge gave no record, or one whose class does not implement
// IChallengeAnswerer.
std::unique_ptr<TXarMessage> AnswerWithRecord(ISessionConnection& connection, TPartialPtr<TXarRecord> record)
{
    if (!record) return nullptr;
    std::shared_ptr<IChallengeAnswerer> answerer = record->GetInterface<IChallengeAnswerer>();
    if (!answerer) return nullptr;
    std::unique_ptr<TXarMessage> answer = answerer->AnswerChallenge(connection);
    answerer.reset();
    return answer;
}

}  // namespace

std::unique_ptr<TXarMessage> TAccessControlMediator::AnswerChallenge(ISessionConnection& connection,
                                                                     TXarMessage& challenge)
{
    auto* request = dynamic_cast<TXarAccessControlRequest*>(&challenge);
    HX_ASSERT(request != nullptr, "TConnection: challenge must be access control request");

    if (request->IsDuplicateBarcodeFormat()) return AnswerWithRecord(connection, request->GetDuplicateBarcodeRecord());
    if (request->IsQuestionFormat()) return AnswerWithRecord(connection, request->GetQuestionRecord());

    // The first two prompts are needed below, so a single prompt gives no answer; a third or later
    // one is ignored.
    if (request->GetPromptCount() < 2) return nullptr;
    TObject* owner = connection.GetConnectionObject();
    IConnectionUI& ui = GetConnectionUI();

    // The order counts: types 2, 3 match, while 3, 2 fall through to the credentials window.
    if (request->GetPromptType(0) == kPromptPassword && request->GetPromptType(1) == kPromptNewPassword) {
        std::string oldPassword, newPassword;
        bool ok = ui.ChangePassword(request->GetPromptDiagnostic(0), oldPassword, newPassword);
        auto response = std::make_unique<TXarAccessControlResponse>(owner);
        if (ok) {
            response->AddPromptResponse(kPromptPassword, oldPassword);
            response->AddPromptResponse(kPromptNewPassword, newPassword);
        } else {
            // A cancelled window still yields a response, with condition 101 in place of the
            // prompt answers.
            response->SetDiagnostic(kBib1Cancelled, "");
        }
        return response;
    }

    std::string first, second;
    bool ok = ui.AskCredentials(*request, first, second);
    auto response = std::make_unique<TXarAccessControlResponse>(owner);
    if (ok) {
        // The answers go as user id and password whatever the prompts' types.
        response->AddPromptResponse(kPromptUserId, first);
        response->AddPromptResponse(kPromptPassword, second);
    } else {
        response->SetDiagnostic(kBib1Cancelled, "");
    }
    return response;
}

}  // namespace halvex
