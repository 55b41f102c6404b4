#pragma once
// Secrets the program must keep on disk (the stored login password of a server
// entry) are encrypted with a key of the user's own: AES-256-GCM with a fresh
// random nonce for every value, the 32-byte key in a file of mode 0600 that is
// made on first use. Another user, or a copied file without its key, cannot read
// the values; a changed value fails its authentication and reads as nothing.

#include <optional>
#include <string>

#include "utilities/exceptions.h"

namespace halvex {

// The key file cannot be made or read, or the cipher failed.
HALVEX_EXCEPTION(ESecretBoxError, Exception);

class TSecretBox {
public:
    // What every protected value starts with; the rest is Base64 of nonce,
    // cipher text and tag.
    static constexpr const char* Marker = "HXENC1:";

    explicit TSecretBox(std::string keyFileName);

    const std::string& GetKeyFileName() const { return keyFileName_; }

    // Whether a stored value is in the protected form (else it is clear text
    // written by an older program).
    static bool IsProtected(const std::string& value);

    // The protected form of clearText; an empty text stays empty. Makes the
    // key file (and its folder, mode 0700) when there is none yet. Raises
    // ESecretBoxError when the key cannot be made or read.
    std::string Protect(const std::string& clearText) const;

    // The clear text of a protected value; nullopt when it is not in the
    // protected form, was changed, or was made with another key (or there is no
    // key file). Never makes a key file.
    std::optional<std::string> Unprotect(const std::string& protectedText) const;

private:
    std::string keyFileName_;
};

}  // namespace halvex
