/*
 * Gives network tests real sockets and certificates without any outside server. A test builds a
 * TTestPeer, hands Serve a script, points its client at GetPort, and calls Join before it looks at
 * what the script recorded. TRefusedPort supplies the opposite case, a port where connecting
 * fails. For TLS, MakePki writes a test authority and two server certificates into a TTempDir,
 * which must outlive every use of those paths.
 */
#pragma once
// Test helpers of the network layer: a temporary folder, a one-client peer
// on raw sockets, and a small certificate authority made with OpenSSL.
// Header only: used by the *_test.cpp files of this folder, never by the library.

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace halvex::net_test {

class TTempDir {
public:
    TTempDir() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "halvex-net-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TTempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Sends everything on a blocking or non-blocking socket; false on failure.
inline bool SendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd entry{fd, POLLOUT, 0};
            // The 5 seconds apply to each stall, not to the whole transfer.
            if (::poll(&entry, 1, 5000) <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads exactly count bytes within timeoutMs; returns what arrived.
inline std::string ReceiveExact(int fd, std::size_t count, int timeoutMs = 5000) {
    std::string result;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[16384];
    while (result.size() < count && std::chrono::steady_clock::now() < end) {
        // Waits in slices of at most 100 ms so that the time limit is checked again between them.
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0) continue;
        // Never asks for more than is still missing, so bytes beyond count stay in the socket for
        // the next reader. With 20000 wanted and 16384 already read, this is 3616.
        std::size_t want = std::min(sizeof buffer, count - result.size());
        ssize_t n = ::recv(fd, buffer, want, 0);
        // A closed connection or an error ends the read early, and the caller sees a result
        // shorter than count.
        if (n <= 0) break;
        result.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

// A listener on a loopback address that serves one client with a script on
// its own thread. The script gets the accepted socket; the peer closes it
// when the script returns (unless the script closed it and returned -1).
class TTestPeer {
public:
    // Does not throw on failure: listener_ stays -1 and port_ stays 0, so a test should check
    // IsListening first. The socket already listens when the constructor returns, so a client may
    // connect before the script's thread reaches accept; the connection waits in the backlog.
    explicit TTestPeer(const std::string& address = "127.0.0.1", int backlog = 8) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
        addrinfo* found = nullptr;
        // Service "0" asks for port 0, which lets the system choose a free port; getsockname below
        // finds out which one. AI_NUMERICHOST keeps name lookup out of it.
        if (::getaddrinfo(address.c_str(), "0", &hints, &found) != 0) return;
        listener_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ >= 0 && (::bind(listener_, found->ai_addr, found->ai_addrlen) != 0 ||
                               ::listen(listener_, backlog) != 0)) {
            ::close(listener_);
            listener_ = -1;
        }
        ::freeaddrinfo(found);
        if (listener_ < 0) return;
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
        // The port sits in a different structure for each address family and is in network byte
        // order: the bytes 0x1F 0x90 mean 8080.
        port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                            : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
    }
    ~TTestPeer() {
        // The thread uses listener_, so it must have ended before the socket is closed.
        Join();
        if (listener_ >= 0) ::close(listener_);
    }
    TTestPeer(const TTestPeer&) = delete;
    TTestPeer& operator=(const TTestPeer&) = delete;

    bool IsListening() const { return listener_ >= 0; }
    int GetPort() const { return port_; }
    int GetListener() const { return listener_; }

    // Accepts one client (waiting at most 5 s) and runs script on it.
    void Serve(std::function<void(int fd)> script) {
        // Call Join before a second Serve: assigning to a thread that is still joinable terminates
        // the program. So does an exception that leaves the script. Whatever the script captures
        // by reference must live until Join.
        thread_ = std::thread([this, script = std::move(script)] {
            pollfd entry{listener_, POLLIN, 0};
            // Without a client the thread ends after 5 seconds and the script never runs, so Join
            // cannot hang on a failed connect.
            if (::poll(&entry, 1, 5000) <= 0) return;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            script(fd);
            ::close(fd);
        });
    }
    void Join() {
        // The check allows repeated calls, so a test may join early and the destructor can join
        // again.
        if (thread_.joinable()) thread_.join();
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A port nothing listens on, for IPv4 and IPv6 loopback alike: bound (never
// listening) while the object lives, so that no other process, and no
// outgoing connection of this one, can take it meanwhile; connecting is refused.
class TRefusedPort {
public:
    TRefusedPort() {
        fd_ = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0) {
            // Switching IPV6_V6ONLY off lets the one IPv6 wildcard bind hold the same port number
            // for IPv4 as well.
            int dualStack = 0;
            ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &dualStack, sizeof dualStack);
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_any;
            socklen_t length = sizeof address;
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
                port_ = ntohs(address.sin6_port);
                // Keeps fd_ open, since the open descriptor is what reserves the port.
                return;
            }
            ::close(fd_);
        }
        // Falls back to IPv4 loopback alone. If this fails too, GetPort returns 0.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);  // no IPv6 here
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~TRefusedPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    TRefusedPort(const TRefusedPort&) = delete;
    TRefusedPort& operator=(const TRefusedPort&) = delete;
    int GetPort() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// ---- a small certificate authority

struct TPki {
    // The members are paths of PEM files, not their contents. The authority's private key is not
    // written out.
    std::string caCert;
    std::string localhostCert, localhostKey;  // issued for DNS name "localhost"
    std::string otherCert, otherKey;          // issued for "other.example"
};

namespace detail {

inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Gives the extension code both certificates: "hash" is computed from the subject's key and
    // "keyid" is taken from the issuer.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) throw std::runtime_error("bad extension");
    X509_add_ext(cert, extension, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// issuer/issuerKey null: self-signed CA.
inline X509* MakeCertificate(EVP_PKEY* key, const char* commonName, const char* altName, X509* issuer,
                             EVP_PKEY* issuerKey, long serial) {
    // The caller owns the returned certificate and frees it with X509_free. The order below
    // matters: the key and subject name must be set before the steps that read them.
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from one hour ago until one day from now; the hour back tolerates small clock
    // differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    // A self-signed certificate is its own signer, so its issuer name is copied from the subject
    // name just set.
    X509* signer = issuer != nullptr ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (issuer == nullptr) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Copies the signer's subject key identifier, which the authority received when it was
        // made by this same function.
        AddExtension(cert, signer, NID_authority_key_identifier, "keyid");
        // Clients match the host name against this entry. altName is read only here, so the
        // authority may pass null.
        AddExtension(cert, signer, NID_subject_alt_name, altName);
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(cert, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) == 0)
        throw std::runtime_error("X509_sign failed");
    return cert;
}

// Writes the certificate if cert is given, otherwise the private key, unencrypted. The file is
// closed before a failure is raised, so it does not stay open.
inline void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    bool ok = cert != nullptr ? PEM_write_X509(file, cert) == 1
                              : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    if (!ok) throw std::runtime_error("PEM write failed");
}

}  // namespace detail

// Both server certificates come from the same authority. A client that trusts caCert therefore
// accepts the chain of otherCert too, and only the name check can refuse it for "localhost".
inline TPki MakePki(const TTempDir& dir) {
    TPki pki{dir.File("ca.pem"), dir.File("localhost.pem"), dir.File("localhost.key"),
             dir.File("other.pem"), dir.File("other.key")};
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    X509* ca = detail::MakeCertificate(caKey, "Halvex Test CA", nullptr, nullptr, nullptr, 1);
    detail::WritePem(pki.caCert, ca, nullptr);
    struct {
        const char* name;
        const char* alt;
        const std::string& cert;
        const std::string& key;
    } servers[] = {{"localhost", "DNS:localhost", pki.localhostCert, pki.localhostKey},
                   {"other.example", "DNS:other.example", pki.otherCert, pki.otherKey}};
    // The authority itself has serial 1; the servers get 2 and 3, since serials must differ within
    // one issuer.
    long serial = 2;
    for (auto& server : servers) {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = detail::MakeCertificate(key, server.name, server.alt, ca, caKey, serial++);
        detail::WritePem(server.cert, cert, nullptr);
        detail::WritePem(server.key, nullptr, key);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    X509_free(ca);
    EVP_PKEY_free(caKey);
    return pki;
}

}  // namespace halvex::net_test
