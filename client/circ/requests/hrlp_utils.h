#pragma once
// The shared handling of the reply to a request placement: the server's
// messages are shown, request fees are asked about (14043), the placement is
// sent again with the operator's answer or confirmation, and the outcome is
// reported. The wizard, the View Requests window and the record view use it.

#include <map>
#include <string>

namespace halvex {

class TXarHRLPResponse;

// The server's questions of the placement protocol.
inline constexpr int kHRLPConfirmRecall = 14039;
inline constexpr int kHRLPConfirmRequest = 14041;
inline constexpr int kHRLPDeleteFees = 14043;

class THRLPUtils {
public:
    // True when the placement stands. title: the caller's class name, in
    // error texts. resend: send the placement again even when the operator
    // only acknowledged; showMessages: show the reply's messages here (the
    // wizard shows them itself).
    static bool HandleResponse(TXarHRLPResponse& reply, const std::string& title, bool resend, bool showMessages);
    // True when the reply asks for a confirmation (14039 or 14041).
    static bool AsksConfirmation(const TXarHRLPResponse& reply);

private:
    static bool Handle(TXarHRLPResponse& reply, const std::string& title, bool resend, bool showMessages, bool resent);
};

// A text of the request windows: the old messages module's entry for the
// window's section and key, else the English default of the key.
std::string RequestWindowText(const std::string& section, const std::string& key,
                              const std::map<std::string, std::string>& defaults);

// A control of the request windows, named and captioned.
template <class T, class Owner>
T* NewRequestControl(Owner* owner, const char* name, const char* caption)
{
    auto* control = new T(owner);
    control->SetName(name);
    control->SetCaption(caption);
    return control;
}

}  // namespace halvex
