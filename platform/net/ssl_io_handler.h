#pragma once
// TLS through OpenSSL for the TCP client (TIOHandlerSSL) and the TCP server
// (TSSLServerContext).
//
// Rules, the same for every connection:
// - TLS 1.2 is the lowest version ever offered or accepted; 1.3 is preferred.
// - A server's certificate chain must verify against the system's trust
//   store plus, when set, the caller's CA file (PEM); the certificate must be
//   issued for the host name connected to (an IP literal is checked as an IP
//   address). The host name also goes out as SNI.
// - A failed handshake raises ETlsHandshakeError with OpenSSL's reason text.

#include <memory>
#include <mutex>
#include <string>

#include "platform/net/io_handler.h"

namespace halvex {

class TIOHandlerSSL : public IIOHandler {
public:
    TIOHandlerSSL();
    ~TIOHandlerSSL() override;
    TIOHandlerSSL(const TIOHandlerSSL&) = delete;
    TIOHandlerSSL& operator=(const TIOHandlerSSL&) = delete;

    // A PEM file of further trusted CA certificates; "" for the system store alone.
    std::string GetCAFile() const;
    void SetCAFile(std::string path);

    // The old client fell back to TLS 1.0 after a failed handshake. That
    // fall-back is not built: UseTLSv1 only records the request (so a caller
    // retries once, as before) and the next handshake still asks for TLS 1.2
    // or newer. IsSSLv23 is true until UseTLSv1 has been called.
    bool IsSSLv23() const;
    void UseTLSv1();

    // Runs the client handshake on socket (taken over) within timeoutMs.
    std::unique_ptr<IIOStream> Open(int socket, const std::string& host, int timeoutMs) override;
    // Loads the trust store (once per setting) ahead of the connect.
    void Prepare() override;

private:
    void MakeContext();  // with mutex_ held

    struct TImpl;
    mutable std::mutex mutex_;
    std::unique_ptr<TImpl> impl_;
};

// The server side: one certificate (chain) and key, shared by every
// connection; safe to use from several threads once made.
class TSSLServerContext {
public:
    // Raises ETlsError when the files cannot be read or do not match.
    TSSLServerContext(const std::string& certificateFile, const std::string& keyFile);
    ~TSSLServerContext();
    TSSLServerContext(const TSSLServerContext&) = delete;
    TSSLServerContext& operator=(const TSSLServerContext&) = delete;

    // Runs the server handshake on socket (taken over) within timeoutMs.
    std::unique_ptr<IIOStream> Accept(int socket, int timeoutMs);

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace halvex
