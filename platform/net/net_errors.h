#pragma once
// The errors of the network layer and the mapping of the system's socket
// errors to the Winsock codes and texts that the client's messages show.
//
// A socket failure reads "Socket Error # <code>\r\n<text>", the form callers
// (and users) know from the original platform. Linux errors are mapped to
// the Winsock code of the same meaning:
//
//   Linux                                   code   text
//   EINTR                                  10004   "Interrupted system call."
//   EBADF                                  10009   "Bad file number."
//   EACCES, EPERM                          10013   "Access denied."
//   EFAULT                                 10014   "Buffer fault."
//   EINVAL                                 10022   "Invalid argument."
//   EMFILE, ENFILE                         10024   "Too many open files."
//   EAGAIN / EWOULDBLOCK                   10035   "Operation would block."
//   EINPROGRESS                            10036   "Operation now in progress."
//   EALREADY                               10037   "Operation already in progress."
//   ENOTSOCK                               10038   "Socket operation on non-socket."
//   EDESTADDRREQ                           10039   "Destination address required."
//   EMSGSIZE                               10040   "Message too long."
//   EPROTOTYPE                             10041   "Protocol wrong type for socket."
//   ENOPROTOOPT                            10042   "Bad protocol option."
//   EPROTONOSUPPORT                        10043   "Protocol not supported."
//   ESOCKTNOSUPPORT                        10044   "Socket type not supported."
//   EOPNOTSUPP                             10045   "Operation not supported on socket."
//   EPFNOSUPPORT                           10046   "Protocol family not supported."
//   EAFNOSUPPORT                           10047   "Address family not supported by protocol family."
//   EADDRINUSE                             10048   "Address already in use."
//   EADDRNOTAVAIL                          10049   "Cannot assign requested address."
//   ENETDOWN                               10050   "Network is down."
//   ENETUNREACH                            10051   "Network is unreachable."
//   ENETRESET                              10052   "Net dropped connection or reset."
//   ECONNABORTED, EPIPE                    10053   "Software caused connection abort."
//   ECONNRESET                             10054   "Connection reset by peer."
//   ENOBUFS, ENOMEM                        10055   "No buffer space available."
//   EISCONN                                10056   "Socket is already connected."
//   ENOTCONN                               10057   "Socket is not connected."
//   ESHUTDOWN                              10058   "Cannot send or receive after socket is closed."
//   ETOOMANYREFS                           10059   "Too many references, cannot splice."
//   ETIMEDOUT, our own connect time-out    10060   "Connection timed out."
//   ECONNREFUSED                           10061   "Connection refused."
//   ELOOP                                  10062   "Too many levels of symbolic links."
//   ENAMETOOLONG                           10063   "File name too long."
//   EHOSTDOWN                              10064   "Host is down."
//   EHOSTUNREACH                           10065   "No route to host."
//   ENOTEMPTY                              10066   "Directory not empty"
//   empty host name                        11001   "Host not found."
//   resolver EAI_AGAIN                     11002   "Non-authoritative host not found."
//   resolver EAI_FAIL                      11003   "This is a non-recoverable error."
//   resolver EAI_NONAME, EAI_NODATA,       11004   "" (empty: the session adds its own
//     EAI_ADDRFAMILY                                  hint to exactly "Socket Error # 11004\r\n")
//   resolver EAI_SYSTEM                    the errno's code
//   any other errno                        the errno itself, with strerror's text
//
// The table lives in net_errors.cpp (one row per source error).

#include <string>

#include "utilities/exceptions.h"

namespace halvex {

// Every error the network layer raises.
HALVEX_EXCEPTION(ETcpError, Exception);
// The peer closed the connection in order: "Connection Closed Gracefully."
HALVEX_EXCEPTION(EConnClosedGracefully, ETcpError);
// An operation that needs a connection on a client that has none: "Not Connected".
HALVEX_EXCEPTION(ENotConnected, ETcpError);
// Waiting for a counted read ran out of time: "Read timed out."
HALVEX_EXCEPTION(EReadTimeout, ETcpError);
// The TLS handshake failed: "Error connecting with SSL.\r\n<OpenSSL's reason>".
HALVEX_EXCEPTION(ETlsHandshakeError, ETcpError);
// Any other TLS failure after the handshake.
HALVEX_EXCEPTION(ETlsError, ETcpError);

// A socket or resolver failure with its Winsock code.
class ESocketError : public ETcpError {
public:
    explicit ESocketError(int code);
    const char* ClassName() const noexcept override { return "ESocketError"; }
    int GetLastError() const noexcept { return code_; }

private:
    int code_;
};

// Winsock codes the callers test for.
inline constexpr int kWsaTimedOut = 10060;
inline constexpr int kWsaConnRefused = 10061;
inline constexpr int kWsaHostNotFound = 11001;
inline constexpr int kWsaNoData = 11004;

// The Winsock code for a Linux errno / a getaddrinfo result.
int WinsockCodeFromErrno(int error);
int WinsockCodeFromAddrInfo(int result, int savedErrno);
// The text of a code ("" for 11004; strerror's for codes outside the table).
std::string WinsockErrorText(int code);
// "Socket Error # <code>\r\n<text>".
std::string SocketErrorMessage(int code);

[[noreturn]] void RaiseSocketErrno(int error);

}  // namespace halvex
