/*
 * Encrypts texts into single-line strings and turns them back, using a key file of raw bytes and
 * OpenSSL's cipher and random source. Protect fetches the key, fills one buffer with nonce, cipher
 * text and tag, encodes it as Base64 and puts the marker in front; Unprotect takes the same steps
 * backwards. They treat trouble differently: Protect makes a missing key and throws on failure,
 * while Unprotect leaves a missing key missing and answers nullopt. The object holds just the file
 * name, so the key is read from disk again for each operation and wiped afterwards.
 */
#include "client/protocol/secret_box.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace halvex {

namespace {

constexpr std::size_t KeySize = 32;
// These sizes fix the layout of a stored value, so changing one makes existing values unreadable.
// "pw" takes 12 + 2 + 16 = 30 bytes, which become 40 Base64 characters after the marker.
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

using TKey = std::array<unsigned char, KeySize>;

// Wipes the key when it goes out of scope.
struct TKeyHolder {
    TKey Key{};
    // OPENSSL_cleanse is used because a plain memset on memory about to die may be optimised away.
    // As a destructor it also runs when an exception leaves the scope.
    ~TKeyHolder() { OPENSSL_cleanse(Key.data(), Key.size()); }
};

struct TCipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

constexpr char Base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit indexes; absent bytes count
        // as zero. "pw" gives 0x707700, indexes 28, 7 and 28, hence "cHc=". The zero fill is what
        // Base64Decode insists on for padded groups.
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += Base64Chars[(n >> 18) & 63];
        out += Base64Chars[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? Base64Chars[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? Base64Chars[n & 63] : '=';
    }
    return out;
}

// '=' also gives -1, so padding that the decoder has not accepted beforehand is refused like any
// foreign character.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: whole groups of four, padding only at the end, canonical bits.
std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
    // An empty text passes and decodes to no bytes; Unprotect's length check turns that away.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            int v = Base64Value(c);
            // Once a '=' was seen, just another '=' may follow, so a last group such as "ab=c" is
            // refused.
            if (v < 0 || pad > 0) return std::nullopt;
            n = (n << 6) | std::uint32_t(v);
        }
        // The bits a padded group does not use must be zero, so each value
        // has one encoding only.
        if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
        // The casts keep the low eight bits. For "cHc=" n is 0x707700 and pad is 1, so 0x70 and
        // 0x77 come out and the third byte is dropped.
        out.push_back(static_cast<unsigned char>(n >> 16));
        if (pad < 2) out.push_back(static_cast<unsigned char>(n >> 8));
        if (pad < 1) out.push_back(static_cast<unsigned char>(n));
    }
    return out;
}

std::string ErrnoText() { return std::strerror(errno); }

// "a/b.key" gives "a"; both "b.key" and "/b.key" give an empty text, which MakeFolders takes as a
// folder that needs no making.
std::string FolderOf(const std::string& fileName) {
    std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash);
}

// Makes the folder and any missing parents, each new one mode 0700.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return true;
    struct stat st{};
    // An existing folder keeps the mode it has. stat follows symbolic links, so a link to a folder
    // will do, while any other kind of file ends the attempt.
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!MakeFolders(FolderOf(folder))) return false;
    // EEXIST is accepted because another program may make the folder between the stat and this
    // call.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// One read may deliver fewer bytes than asked, so it loops until size is reached. End of file
// before that returns false, as does a real error; a call interrupted by a signal is repeated.
bool ReadExactly(int fd, unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteExactly(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Missing is kept apart from Unusable because LoadOrCreateKey may make a key just for the former.
// Replacing an unusable file would lose the values encrypted with it.
enum class TKeyRead { Read, Missing, Unusable };

// Only a regular file of the user's own, of exactly the key's size, is taken;
// one that others may read is closed to them first.
TKeyRead ReadKey(const std::string& fileName, TKey& key) {
    // O_NOFOLLOW makes a symbolic link in the last place fail to open, which ends as Unusable.
    int fd = open(fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? TKeyRead::Missing : TKeyRead::Unusable;
    struct stat st{};
    // The checks use the open descriptor, not the name, so they hold for the very file that is
    // read below even if the name is given to another one meanwhile.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
              st.st_size == static_cast<off_t>(KeySize);
    // 077 covers the group and other bits: mode 0644 leaves 044, so the file is set to 0600, and a
    // file that cannot be changed is not used.
    if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0600) == 0;
    ok = ok && ReadExactly(fd, key.data(), key.size());
    close(fd);
    return ok ? TKeyRead::Read : TKeyRead::Unusable;
}

// The key is written to a private temporary file and linked into place, so a
// reader never sees half a key and two programs starting at once agree on one.
void LoadOrCreateKey(const std::string& fileName, TKey& key) {
    switch (ReadKey(fileName, key)) {
        case TKeyRead::Read:
            return;
        case TKeyRead::Unusable:
            throw ESecretBoxError("The key file \"" + fileName + "\" cannot be used");
        case TKeyRead::Missing:
            break;
    }
    if (!MakeFolders(FolderOf(fileName)))
        throw ESecretBoxError("Cannot make the folder of \"" + fileName + "\": " + ErrnoText());
    TKeyHolder fresh;
    if (RAND_bytes(fresh.Key.data(), static_cast<int>(fresh.Key.size())) != 1)
        throw ESecretBoxError("No random bytes for a new key");
    // The temporary file sits beside the key because a hard link cannot cross file systems; the
    // process id keeps two running programs off each other's file.
    std::string temp = fileName + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // left over by a crashed run of this process id
        unlink(temp.c_str());
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0) throw ESecretBoxError("Cannot create the key file \"" + fileName + "\": " + ErrnoText());
    // The umask may have taken bits from the mode given to open, so it is set again. fsync comes
    // before the link so that the final name does not appear ahead of its data.
    bool ok = fchmod(fd, 0600) == 0 && WriteExactly(fd, fresh.Key.data(), fresh.Key.size()) && fsync(fd) == 0;
    // close stands first so that it runs even when ok is already false.
    ok = close(fd) == 0 && ok;
    // link fails when the name exists, where rename would replace the other program's key. The
    // first one to link wins.
    bool linked = ok && link(temp.c_str(), fileName.c_str()) == 0;
    // Kept at once, because the unlink below may overwrite errno.
    int linkError = errno;
    unlink(temp.c_str());
    if (!linked && !(ok && linkError == EEXIST))
        throw ESecretBoxError("Cannot create the key file \"" + fileName + "\": " + std::strerror(linkError));
    // Ours, or the one another program linked first.
    if (ReadKey(fileName, key) != TKeyRead::Read)
        throw ESecretBoxError("The key file \"" + fileName + "\" cannot be used");
}

// The marker is authenticated with the value, so a later format cannot be
// mistaken for this one.
const unsigned char* AssociatedData() { return reinterpret_cast<const unsigned char*>(TSecretBox::Marker); }
// Encryption and decryption must pass the same bytes here, the marker without its terminating
// zero, or the tag does not match.
int AssociatedDataSize() { return static_cast<int>(std::strlen(TSecretBox::Marker)); }

}  // namespace

TSecretBox::TSecretBox(std::string keyFileName) : keyFileName_(std::move(keyFileName)) {}

bool TSecretBox::IsProtected(const std::string& value) { return value.starts_with(Marker); }

std::string TSecretBox::Protect(const std::string& clearText) const {
    // Returns before the key is touched, and without a marker, so IsProtected is false for the
    // result.
    if (clearText.empty()) return {};
    TKeyHolder holder;
    LoadOrCreateKey(keyFileName_, holder.Key);

    std::vector<unsigned char> out(NonceSize + clearText.size() + TagSize);
    unsigned char* nonce = out.data();
    unsigned char* cipher = nonce + NonceSize;
    unsigned char* tag = cipher + clearText.size();
    // GCM loses its secrecy and its authentication if a nonce repeats under one key, so it is
    // drawn anew for each call.
    if (RAND_bytes(nonce, static_cast<int>(NonceSize)) != 1) throw ESecretBoxError("No random bytes for a nonce");

    TCipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters: cipher, nonce length, then key and nonce, since the length must be known
    // before the nonce is taken. The marker goes in with a null output, which means authenticated
    // but not encrypted, and the tag exists only after the final call.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, holder.Key.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, AssociatedData(), AssociatedDataSize()) == 1 &&
              EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(clearText.data()),
                                static_cast<int>(clearText.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), cipher + len, &len) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), tag) == 1;
    if (!ok) throw ESecretBoxError("The secret could not be encrypted");
    return Marker + Base64Encode(out);
}

std::optional<std::string> TSecretBox::Unprotect(const std::string& protectedText) const {
    if (!IsProtected(protectedText)) return std::nullopt;
    auto bytes = Base64Decode(std::string_view(protectedText).substr(std::strlen(Marker)));
    // At least 12 + 16 = 28 bytes are needed; with fewer, the unsigned subtraction for cipherSize
    // would wrap to a huge number.
    if (!bytes || bytes->size() < NonceSize + TagSize) return std::nullopt;
    TKeyHolder holder;
    if (ReadKey(keyFileName_, holder.Key) != TKeyRead::Read) return std::nullopt;

    const std::size_t cipherSize = bytes->size() - NonceSize - TagSize;
    unsigned char* nonce = bytes->data();
    unsigned char* cipher = nonce + NonceSize;
    unsigned char* tag = cipher + cipherSize;
    std::string clear(cipherSize, '\0');
    auto* plain = reinterpret_cast<unsigned char*>(clear.data());

    TCipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // Mirrors Protect, with the tag handed over before the final call, which compares it. Until
    // that call succeeds the bytes in clear are unverified, so they must not be returned earlier.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, holder.Key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, AssociatedData(), AssociatedDataSize()) == 1 &&
              EVP_DecryptUpdate(ctx.get(), plain, &len, cipher, static_cast<int>(cipherSize)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), plain + len, &len) == 1;
    if (!ok) {
        OPENSSL_cleanse(clear.data(), clear.size());
        return std::nullopt;
    }
    return clear;
}

}  // namespace halvex
