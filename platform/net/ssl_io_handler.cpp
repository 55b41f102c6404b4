/*
 * Runs TLS over connected TCP sockets with OpenSSL, for the client and the server side. Both build
 * a context with NewContext, make one SSL per connection from it and keep SSL and socket in a
 * TPendingSSL while RunHandshake alternates between OpenSSL and WaitForSocket. After a successful
 * handshake Release hands both to a TSSLStream, which reads, writes and closes. The client's
 * context is cached under mutex_ and dropped when the CA file changes, while the server's is built
 * once in the constructor. Failure texts come from OpenSSL's per-thread error queue, so the I/O
 * loops clear it before each call.
 */
#include "platform/net/ssl_io_handler.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <cerrno>

#include "platform/net/net_errors.h"
#include "platform/net/socket_wait.h"

namespace halvex {

// Outside the anonymous namespace: the classes' Impls hold a context.
namespace net_detail {
// An SSL_CTX is reference counted and SSL_new takes a reference, so dropping the context here does
// not disturb connections already made from it.
struct TContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
}  // namespace net_detail

namespace {

using TContextPtr = std::unique_ptr<SSL_CTX, net_detail::TContextFree>;

using net_detail::TDeadline;
using net_detail::WaitForSocket;

const char* const kHandshakePrefix = "Error connecting with SSL.\r\n";

// The reason of the newest queued OpenSSL error, "" when there is none.
std::string OpenSSLReason() {
    // Peeking leaves the entry queued, so IsUnexpectedEof and this function can examine the same
    // failure one after the other.
    unsigned long code = ERR_peek_last_error();
    if (code == 0) return {};
    const char* reason = ERR_reason_error_string(code);
    if (reason != nullptr) return reason;
    // A code without a registered reason text is shown in OpenSSL's generic form, cut to fit the
    // buffer.
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

// Tells a stream that ended without a close notice from a real protocol error. Both end up in the
// default branch of Receive, so library and reason of the queued code must match, and the queue
// must not be cleared before this is asked.
bool IsUnexpectedEof() {
    unsigned long code = ERR_peek_last_error();
    return code != 0 && ERR_GET_LIB(code) == ERR_LIB_SSL && ERR_GET_REASON(code) == SSL_R_UNEXPECTED_EOF_WHILE_READING;
}

// Joins the queued reason with the certificate check's result, as in "certificate verify failed:
// certificate has expired". errno must have been saved right after the failed call and is used
// only when both of those gave nothing.
std::string HandshakeFailureText(SSL* ssl, int sslError, int savedErrno) {
    std::string reason = OpenSSLReason();
    long verify = SSL_get_verify_result(ssl);
    if (verify != X509_V_OK) {
        std::string detail = X509_verify_cert_error_string(verify);
        reason = reason.empty() ? detail : reason + ": " + detail;
    }
    if (reason.empty()) {
        if (sslError == SSL_ERROR_SYSCALL && savedErrno != 0)
            reason = WinsockErrorText(WinsockCodeFromErrno(savedErrno));
        else
            reason = "The connection was closed during the handshake.";
    }
    return kHandshakePrefix + reason;
}

// Drives the handshake to its end or throws. The one deadline covers every round, so with 5000 ms
// a peer that answers in slow steps still gets 5000 ms in total. This holds only for a
// non-blocking socket: on a blocking one SSL_connect or SSL_accept would itself wait, past the
// deadline.
void RunHandshake(SSL* ssl, int socket, int timeoutMs, bool server) {
    TDeadline deadline(timeoutMs);
    for (;;) {
        ERR_clear_error();
        // SSL_ERROR_SYSCALL can come with errno untouched; zeroing it first lets
        // HandshakeFailureText tell a plain close from a socket error.
        errno = 0;
        int rc = server ? SSL_accept(ssl) : SSL_connect(ssl);
        if (rc == 1) return;
        int savedErrno = errno;
        int error = SSL_get_error(ssl, rc);
        // The direction comes from OpenSSL, not from the role: either side may have to read or
        // write next. Any other result leaves 0 and ends the handshake.
        short events = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
        if (events == 0) throw ETlsHandshakeError(HandshakeFailureText(ssl, error, savedErrno));
        if (!WaitForSocket(socket, events, deadline))
            throw ETlsHandshakeError(kHandshakePrefix + WinsockErrorText(kWsaTimedOut));
    }
}

bool IsIpLiteral(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Owns the SSL and the socket from construction on. ssl_ turns null in Close, after which Receive
// and Send raise ENotConnected and a second Close skips the TLS part.
class TSSLStream : public IIOStream {
public:
    TSSLStream(SSL* ssl, int socket) : ssl_(ssl), socket_(socket) {
        // With partial writes SSL_write_ex may succeed after sending only a part, which is why
        // Send advances by the written count instead of assuming the whole view went out.
        SSL_set_mode(ssl_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    }
    ~TSSLStream() override { Close(); }

    int GetHandle() const noexcept override { return socket_; }

    // Returns 0 on a time-out, which is no error and leaves the stream usable. OpenSSL is asked
    // before the socket is polled, because decrypted bytes may already sit inside the SSL while
    // the socket itself has nothing to read; this also makes a timeoutMs of 0 useful.
    std::size_t Receive(char* buffer, std::size_t size, int timeoutMs) override {
        if (ssl_ == nullptr) throw ENotConnected("Not Connected");
        if (size == 0) return 0;
        TDeadline deadline(timeoutMs);
        for (;;) {
            ERR_clear_error();
            errno = 0;
            std::size_t count = 0;
            int rc = SSL_read_ex(ssl_, buffer, size, &count);
            if (rc == 1) return count;
            int savedErrno = errno;
            switch (SSL_get_error(ssl_, rc)) {
                case SSL_ERROR_WANT_READ:
                    if (!WaitForSocket(socket_, POLLIN, deadline)) return 0;
                    break;
                // Reading can require a write first, for instance to answer a TLS 1.3 key update.
                case SSL_ERROR_WANT_WRITE:
                    if (!WaitForSocket(socket_, POLLOUT, deadline)) return 0;
                    break;
                case SSL_ERROR_ZERO_RETURN:
                    throw EConnClosedGracefully("Connection Closed Gracefully.");
                case SSL_ERROR_SYSCALL:
                    // After SSL_ERROR_SYSCALL or SSL_ERROR_SSL OpenSSL forbids SSL_shutdown on the
                    // connection; broken_ makes Close skip it.
                    broken_ = true;
                    if (savedErrno == 0) throw EConnClosedGracefully("Connection Closed Gracefully.");
                    RaiseSocketErrno(savedErrno);
                default:
                    broken_ = true;
                    // A peer that drops the socket without a close notice has still closed.
                    if (IsUnexpectedEof()) throw EConnClosedGracefully("Connection Closed Gracefully.");
                    throw ETlsError(OpenSSLReason());
            }
        }
    }

    // Returns only when all bytes have been accepted. Unlike Receive, a time-out raises here,
    // since part of the data may already be out and the caller cannot tell how much. The deadline
    // spans the whole view, not each record.
    void Send(std::string_view bytes, int timeoutMs) override {
        if (ssl_ == nullptr) throw ENotConnected("Not Connected");
        TDeadline deadline(timeoutMs);
        while (!bytes.empty()) {
            ERR_clear_error();
            errno = 0;
            std::size_t written = 0;
            int rc = SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written);
            if (rc == 1) {
                bytes.remove_prefix(written);
                continue;
            }
            int savedErrno = errno;
            switch (SSL_get_error(ssl_, rc)) {
                case SSL_ERROR_WANT_READ:
                    if (!WaitForSocket(socket_, POLLIN, deadline)) throw ESocketError(kWsaTimedOut);
                    break;
                case SSL_ERROR_WANT_WRITE:
                    if (!WaitForSocket(socket_, POLLOUT, deadline)) throw ESocketError(kWsaTimedOut);
                    break;
                case SSL_ERROR_SYSCALL:
                    broken_ = true;
                    // An errno of 0 means the connection ended without a system error; EPIPE
                    // stands in for it so that the caller still gets a socket error.
                    RaiseSocketErrno(savedErrno != 0 ? savedErrno : EPIPE);
                default:
                    broken_ = true;
                    throw ETlsError(OpenSSLReason());
            }
        }
    }

    void Close() noexcept override {
        if (ssl_ != nullptr) {
            // One attempt only: the close notice goes out when the socket takes it at once.
            if (!broken_) {
                ERR_clear_error();
                SSL_shutdown(ssl_);
            }
            // Leftovers of the shutdown attempt must not show up as the reason of a later failure
            // on this thread.
            ERR_clear_error();
            // SSL_set_fd does not pass the descriptor's ownership to the SSL, so the socket has to
            // be closed separately, after the close notice.
            SSL_free(ssl_);
            ssl_ = nullptr;
        }
        net_detail::CloseSocket(socket_);
        socket_ = -1;
    }

private:
    SSL* ssl_;
    int socket_;
    bool broken_ = false;
};

// Frees an SSL and closes its socket unless released.
struct TPendingSSL {
    SSL* ssl = nullptr;
    int socket = -1;
    ~TPendingSSL() {
        if (ssl != nullptr) SSL_free(ssl);
        net_detail::CloseSocket(socket);
    }
    std::unique_ptr<IIOStream> Release() {
        // The members are reset only after the stream exists: if the allocation throws, the
        // destructor still frees both.
        auto stream = std::make_unique<TSSLStream>(ssl, socket);
        ssl = nullptr;
        socket = -1;
        return stream;
    }
};


// Common ground of both sides. SIGPIPE is dealt with here because no SSL, and so no TLS write, can
// exist before a context does.
TContextPtr NewContext(const SSL_METHOD* method) {
    net_detail::IgnoreSigPipe();
    TContextPtr context(SSL_CTX_new(method));
    if (!context) throw ETlsError("Could not create the TLS context: " + OpenSSLReason());
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    SSL_CTX_set_options(context.get(), SSL_OP_NO_RENEGOTIATION);
    return context;
}

}  // namespace

struct TIOHandlerSSL::TImpl {
    std::string caFile;
    bool fallbackRequested = false;
    TContextPtr context;  // made on first use, again after a setting changed
};

TIOHandlerSSL::TIOHandlerSSL() : impl_(std::make_unique<TImpl>()) {}
TIOHandlerSSL::~TIOHandlerSSL() = default;

std::string TIOHandlerSSL::GetCAFile() const {
    std::lock_guard lock(mutex_);
    return impl_->caFile;
}

void TIOHandlerSSL::SetCAFile(std::string path) {
    std::lock_guard lock(mutex_);
    impl_->caFile = std::move(path);
    impl_->context.reset();
}

bool TIOHandlerSSL::IsSSLv23() const {
    std::lock_guard lock(mutex_);
    return !impl_->fallbackRequested;
}

void TIOHandlerSSL::UseTLSv1() {
    std::lock_guard lock(mutex_);
    impl_->fallbackRequested = true;  // no downgrade below TLS 1.2: see the header
}

// Builds into a local and stores it last, so a throw leaves no half-configured context behind and
// the next call starts afresh. It must not lock by itself, as std::mutex is not recursive.
void TIOHandlerSSL::MakeContext() {
    if (impl_->context) return;
    TContextPtr context = NewContext(TLS_client_method());
    if (SSL_CTX_set_default_verify_paths(context.get()) != 1)
        throw ETlsError("Could not load the system's trusted certificates: " + OpenSSLReason());
    if (!impl_->caFile.empty() && SSL_CTX_load_verify_locations(context.get(), impl_->caFile.c_str(), nullptr) != 1)
        throw ETlsError(kHandshakePrefix + std::string("Could not load the CA file \"") + impl_->caFile +
                        "\": " + OpenSSLReason());
    // Without this a client handshake would succeed even when the certificate check failed.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    impl_->context = std::move(context);
}

void TIOHandlerSSL::Prepare() {
    std::lock_guard lock(mutex_);
    MakeContext();
}

std::unique_ptr<IIOStream> TIOHandlerSSL::Open(int socket, const std::string& host, int timeoutMs) {
    // Takes the socket before anything can throw, so every failure below closes it.
    TPendingSSL pending;
    pending.socket = socket;
    {
        // The lock covers only the context and SSL_new. Handshakes run outside it, so a slow
        // server does not block other connections or the setters.
        std::lock_guard lock(mutex_);
        MakeContext();  // a setting changed since Prepare
        pending.ssl = SSL_new(impl_->context.get());
    }
    if (pending.ssl == nullptr || SSL_set_fd(pending.ssl, socket) != 1)
        throw ETlsError("Could not set up TLS: " + OpenSSLReason());
    bool checked;
    if (IsIpLiteral(host)) {
        checked = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(pending.ssl), host.c_str()) == 1;
    } else {
        // "*.example.com" still matches, while a pattern such as "w*.example.com" does not.
        SSL_set_hostflags(pending.ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        // The first call sends the name as SNI, the second makes the certificate check compare it.
        // SNI carries DNS names only, hence the separate branch for addresses.
        checked = SSL_set_tlsext_host_name(pending.ssl, host.c_str()) == 1 && SSL_set1_host(pending.ssl, host.c_str()) == 1;
    }
    if (!checked) throw ETlsHandshakeError(kHandshakePrefix + std::string("Invalid host name for TLS."));
    RunHandshake(pending.ssl, socket, timeoutMs, false);
    return pending.Release();
}

struct TSSLServerContext::TImpl {
    TContextPtr context;
};

TSSLServerContext::TSSLServerContext(const std::string& certificateFile, const std::string& keyFile)
    : impl_(std::make_unique<TImpl>()) {
    TContextPtr context = NewContext(TLS_server_method());
    // No TLS 1.3 session tickets: our clients never resume, and GnuTLS-based
    // clients (yaz-client) mistake a ticket for the start of a reply.
    SSL_CTX_set_num_tickets(context.get(), 0);
    // Starts the file checks with an empty queue, so the reason in their messages belongs to them.
    ERR_clear_error();
    if (SSL_CTX_use_certificate_chain_file(context.get(), certificateFile.c_str()) != 1)
        throw ETlsError("Could not load the certificate file \"" + certificateFile + "\": " + OpenSSLReason());
    if (SSL_CTX_use_PrivateKey_file(context.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw ETlsError("Could not load the key file \"" + keyFile + "\": " + OpenSSLReason());
    if (SSL_CTX_check_private_key(context.get()) != 1)
        throw ETlsError("The key does not match the certificate: " + OpenSSLReason());
    // Stored only after certificate, key and their match have passed; Accept later just reads it.
    impl_->context = std::move(context);
}

TSSLServerContext::~TSSLServerContext() = default;

std::unique_ptr<IIOStream> TSSLServerContext::Accept(int socket, int timeoutMs) {
    TPendingSSL pending;
    pending.socket = socket;
    pending.ssl = SSL_new(impl_->context.get());
    if (pending.ssl == nullptr || SSL_set_fd(pending.ssl, socket) != 1)
        throw ETlsError("Could not set up TLS: " + OpenSSLReason());
    RunHandshake(pending.ssl, socket, timeoutMs, true);
    return pending.Release();
}

}  // namespace halvex
