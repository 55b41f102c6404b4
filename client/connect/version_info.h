#pragma once
// The client's version text (sent as the implementation version of every
// initialize request, shown in the About window) and the check after each
// login that the server's version fits this client: both versions end in a
// compatibility number after a "-", and the client's is "188".

#include <string>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TVersionInfo {
public:
    static constexpr const char* CompatibilityNumber = "188";
    static constexpr const char* BuildIdentifier = "16.1.SP3-43-g007aa6b";
    static constexpr const char* ProductVersion = "16.1 SP4";

    // "16.1 SP4(16.1.SP3-43-g007aa6b)-188".
    static std::string GetVersionString();
    // The last of at least three tokens ("-" is a token of its own, blanks and
    // control characters separate) when it is all decimal digits; else empty.
    static std::string ExtractCompatibilityNumber(const std::string& version);
    static bool IsCompatible(const std::string& serverVersion);
    // True when the connection may be used; shows the mismatch warning when not.
    static bool CheckServerVersion(const std::string& serverVersion, bool foreignServer);
    // The mismatch warning (OK only); false.
    static bool ShowIncompatible(const std::string& serverVersion);
};

// Section "VersionPrompt": whether a server without a compatibility number
// ("(none)") is refused with the warning.
class TVersionPromptRegistryInterface : public TRegistryInterface {
public:
    TVersionPromptRegistryInterface() : TRegistryInterface("VersionPrompt") {}
    // True when the value is missing or unreadable.
    bool GetVersionPrompt() const { return ReadBool("VersionPrompt", true); }
    void SetVersionPrompt(bool prompt) { WriteBool("VersionPrompt", prompt); }
};

}  // namespace halvex
