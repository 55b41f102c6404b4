/*
 * Turns a password into a salted, self-describing text and checks a password against such a text.
 * HashPassword draws a salt, and VerifyPassword takes the salt and iteration count back out of the
 * stored text, so entries made with different counts can be checked side by side. Both run the
 * same Derive, whose results match only for equal password, salt and count.
 */
#include "server/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "utilities/exceptions.h"

namespace halvex::server {
namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr size_t kSaltBytes = 16;
// Also the length VerifyPassword demands, so changing it makes existing stored texts fail. The
// salt length can change freely, as it is read from the text.
constexpr size_t kHashBytes = 32;

std::string ToHex(const unsigned char* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// Accepts lower-case digits only, as ToHex writes them: "a3" becomes 10 * 16 + 3 = 163. After a
// false return, out may hold part of the bytes.
bool FromHex(const std::string& text, std::vector<unsigned char>& out)
{
    if (text.size() % 2 != 0) return false;
    out.clear();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return true;
}

bool Derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations,
            unsigned char* out, size_t size)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(),
                             static_cast<int>(size), out) == 1;
}

}  // namespace

// The fresh salt gives a different text on each call, so compare through VerifyPassword, not by
// text equality.
std::string HashPassword(const std::string& password, int iterations)
{
    HX_ASSERT(iterations >= kPasswordIterations, "too few password hash iterations");
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw Exception("No random bytes for the password salt");
    unsigned char hash[kHashBytes];
    if (!Derive(password, salt, iterations, hash, sizeof hash)) throw Exception("Password hashing failed");
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + ToHex(salt.data(), salt.size()) +
           "$" + ToHex(hash, sizeof hash);
}

bool VerifyPassword(const std::string& password, const std::string& stored)
{
    const size_t a = stored.find('$');
    // A missing '$' passes npos along the chain, so the one test of c covers all three separators.
    const size_t b = a == std::string::npos ? a : stored.find('$', a + 1);
    const size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
    if (c == std::string::npos || stored.compare(0, a, kScheme) != 0) return false;
    int iterations = 0;
    try {
        iterations = std::stoi(stored.substr(a + 1, b - a - 1));
    } catch (const std::exception&) {
        return false;
    }
    // The count comes from the stored text; the upper bound limits how long one check can run.
    if (iterations < 1 || iterations > 10000000) return false;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    if (!FromHex(stored.substr(b + 1, c - b - 1), salt) || !FromHex(stored.substr(c + 1), expected) ||
        expected.size() != kHashBytes)
        return false;
    unsigned char hash[kHashBytes];
    if (!Derive(password, salt, iterations, hash, sizeof hash)) return false;
    // CRYPTO_memcmp takes the same time wherever the bytes differ, unlike memcmp.
    return CRYPTO_memcmp(hash, expected.data(), kHashBytes) == 0;
}

}  // namespace halvex::server
