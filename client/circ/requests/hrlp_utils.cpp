/*
 * Settles a placement reply by showing its messages, collecting the operator's answer and, where
 * one is needed, sending a second placement built from the reply's own fields. HandleResponse
 * enters Handle with resent false; Handle calls itself with resent true for the answer to what it
 * sent. A second pass that meets a confirmation question again therefore ends in an error.
 * Failures are shown here, so callers need only the returned bool.
 */
#include "client/circ/requests/hrlp_utils.h"

#include <memory>

#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/requests/message_utils.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/dialogs.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

std::string RequestWindowText(const std::string& section, const std::string& key,
                              const std::map<std::string, std::string>& defaults)
{
    std::string text = DeskUnitText(section, key);
    // A lookup that hands back the message key counts as not found, like an empty text. A key
    // missing from defaults too leaves the looked-up text as it is.
    if (text.empty() || text == GetUnitMessageKey(section, key)) {
        const auto found = defaults.find(key);
        if (found != defaults.end()) text = found->second;
    }
    return text;
}

bool THRLPUtils::AsksConfirmation(const TXarHRLPResponse& reply)
{
    return TMessageUtils::ContainsMessageCode(reply, kHRLPConfirmRecall) ||
           TMessageUtils::ContainsMessageCode(reply, kHRLPConfirmRequest);
}

bool THRLPUtils::HandleResponse(TXarHRLPResponse& reply, const std::string& title, bool resend, bool showMessages)
{
    return Handle(reply, title, resend, showMessages, false);
}

bool THRLPUtils::Handle(TXarHRLPResponse& reply, const std::string& title, bool resend, bool showMessages,
                        bool resent)
{
    if (reply.ReportFailure(GetNewMessage("CircRequestFailure"))) return false;
    auto* connection = dynamic_cast<TConnection*>(reply.GetConnection());
    // A re-sent placement that meets the same question again is not sent a
    // third time: the server did not take the confirmation.
    if (resent && AsksConfirmation(reply)) {
        MessageDlg(GetNewMessage("CircRequestFailure"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // Starting from mrOk makes a reply without messages, or one whose messages the caller shows,
    // count as acknowledged.
    int answer = mrOk;
    bool feesAsked = false;
    if (showMessages) {
        const int count = reply.GetCount(2);
        for (int i = 0; i < count; ++i) {
            if (reply.GetMessage(i)->GetCode() != kHRLPDeleteFees) continue;
            answer = MessageDlg(GetNewMessage("DeleteRequestFees"), TMsgDlgType::mtConfirmation, mbYesNoCancel);
            feesAsked = true;
        }
        // The fees question replaces this display: a reply with 14043 shows none of its other
        // messages.
        if (!feesAsked && count > 0) answer = ShowCirculationMessages(connection, MessageRefsOf(reply), false);
    }
    // Any answer but OK has to reach the server, even Cancel. With 14043 answered No, the
    // placement goes again with SetDeleteFees(false).
    if (!resend && answer == mrOk) return true;

    TXarHRLPRequest again(reply.GetConnection());
    // Reply and request number their fields differently: 1 and 2 change places, for fields and
    // texts alike.
    again.SetField(2, reply.GetField(1));
    again.SetText(2, reply.GetText(1));
    again.SetText(1, reply.GetText(2));
    again.SetField(1, reply.GetField(2));
    again.SetField(3, reply.GetField(3));
    const int kind = reply.GetField(5);
    again.SetField(6, kind);
    again.SetField(10, reply.TransactionRefNumber());
    // Overwrites the kind set in field 6 above, so it must come after it.
    if (answer == mrCancel) again.SetField(6, haCancel);
    if (feesAsked) again.SetDeleteFees(answer == mrYes);
    if (AsksConfirmation(reply)) again.SetConfirmed(true);
    else again.SetField(7, reply.GetField(4));
    // The payload kind is tested as well because the static_cast below has no check of its own.
    if (kind == 3 && reply.GetPayloadKind() == 3) {
        const auto* placed = static_cast<const TXarViewReqData*>(reply.GetItem(0));
        again.SetField(4, placed->MinPeriod);
        again.SetImmediateRecall(placed->ImmediateRecall);
        again.SetExpireDate(placed->ExpireDateTime);
        again.SetText(3, placed->ItemBarcode);
        again.SetField(5, placed->PickupLocation);
        again.SetField(9, placed->RequestGroup);
        again.SetFeeExempt(placed->FeeExempt != 0);
    }
    try {
        if (!connection) throw Exception("no connection");
        std::unique_ptr<TXarMessage> second = connection->SendRequest(again);
        // Messages are shown whatever the first caller asked, since this second reply is destroyed
        // here and the caller cannot see it.
        if (auto* placed = dynamic_cast<TXarHRLPResponse*>(second.get()))
            return Handle(*placed, title, false, true, true);
        const std::string name = second ? second->ClassName() : std::string("nil");
        MessageDlg(title + ": protocol error: received unknown PDU " + name, TMsgDlgType::mtError, mbOK);
        return false;
    } catch (const std::exception& e) {
        MessageDlg(title + ": " + e.what(), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

}  // namespace halvex
