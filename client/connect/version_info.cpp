#include "client/connect/version_info.h"

#include "client/connect/legacy_messages.h"

#include <algorithm>

#include "platform/ui/dialogs.h"
#include "utilities/message_lookup.h"
#include "utilities/tokenizer.h"

namespace halvex {

namespace {

constexpr const char* kIncompatibleDefault =
    "You are using client version %0s and server version %1s.  A version mismatch can possibly damage the database.";

// "%0s" and "%1s" take the two arguments.
std::string FormatTwo(std::string text, const std::string& first, const std::string& second)
{
    const std::string args[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const std::string marker = "%" + std::to_string(i) + "s";
        const size_t at = text.find(marker);
        if (at != std::string::npos) text.replace(at, marker.size(), args[i]);
    }
    return text;
}

}  // namespace

std::string TVersionInfo::GetVersionString()
{
    return std::string(ProductVersion) + "(" + BuildIdentifier + ")-" + CompatibilityNumber;
}

std::string TVersionInfo::ExtractCompatibilityNumber(const std::string& version)
{
    TTokenizer tokenizer(version, {"-"});
    if (tokenizer.GetCount() < 3) return {};
    const std::string& last = tokenizer.GetTokens().back();
    const bool digits = !last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? last : std::string();
}

bool TVersionInfo::IsCompatible(const std::string& serverVersion)
{
    return ExtractCompatibilityNumber(serverVersion) == CompatibilityNumber;
}

bool TVersionInfo::CheckServerVersion(const std::string& serverVersion, bool foreignServer)
{
    if (foreignServer) return true;
    if (IsCompatible(serverVersion)) return true;
    if (serverVersion.find("(none)") != std::string::npos) {
        if (!TVersionPromptRegistryInterface().GetVersionPrompt()) return true;
    }
    return ShowIncompatible(serverVersion);
}

bool TVersionInfo::ShowIncompatible(const std::string& serverVersion)
{
    const std::string text = LegacyMessage("TVersionInfo", "ClientServerIncompatible", kIncompatibleDefault);
    ui::MessageDlg(FormatTwo(text, GetVersionString(), serverVersion), ui::TMsgDlgType::mtWarning, ui::mbOK);
    return false;
}

}  // namespace halvex
