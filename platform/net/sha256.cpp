/*
 * Hashes the bytes in one OpenSSL call and writes each as two digits, high half first: 0x3f
 * becomes "3f", and 32 bytes become 64 digits.
 */
#include "platform/net/sha256.h"

#include <openssl/evp.h>

namespace halvex {

std::string Sha256Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

}  // namespace halvex
