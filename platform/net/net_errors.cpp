/*
 * Translates Linux errno values and getaddrinfo results into Winsock codes, and codes into message
 * texts, all from one table. A failure passes from errno to code in WinsockCodeFromErrno, then the
 * ESocketError constructor builds the message from that code. The table is constant and searched
 * from the top, so the order of rows with the same code or errno matters.
 */
#include "platform/net/net_errors.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace halvex {

namespace {

// One row per source error; the first row of a code gives its text.
// posixErrno / addrInfo are 0 where the row has no such source.
struct TErrorRow {
    int code;
    int posixErrno;
    int addrInfo;
    const char* text;
};

// On Linux EAGAIN and EWOULDBLOCK are the same number, so the first of their two rows answers for
// both. The 11001 row has no source error and is reached only by its code, for its text.
constexpr TErrorRow kErrorTable[] = {
    {10004, EINTR, 0, "Interrupted system call."},
    {10009, EBADF, 0, "Bad file number."},
    {10013, EACCES, 0, "Access denied."},
    {10013, EPERM, 0, "Access denied."},
    {10014, EFAULT, 0, "Buffer fault."},
    {10022, EINVAL, 0, "Invalid argument."},
    {10024, EMFILE, 0, "Too many open files."},
    {10024, ENFILE, 0, "Too many open files."},
    {10035, EAGAIN, 0, "Operation would block."},
    {10035, EWOULDBLOCK, 0, "Operation would block."},
    {10036, EINPROGRESS, 0, "Operation now in progress."},
    {10037, EALREADY, 0, "Operation already in progress."},
    {10038, ENOTSOCK, 0, "Socket operation on non-socket."},
    {10039, EDESTADDRREQ, 0, "Destination address required."},
    {10040, EMSGSIZE, 0, "Message too long."},
    {10041, EPROTOTYPE, 0, "Protocol wrong type for socket."},
    {10042, ENOPROTOOPT, 0, "Bad protocol option."},
    {10043, EPROTONOSUPPORT, 0, "Protocol not supported."},
    {10044, ESOCKTNOSUPPORT, 0, "Socket type not supported."},
    {10045, EOPNOTSUPP, 0, "Operation not supported on socket."},
    {10046, EPFNOSUPPORT, 0, "Protocol family not supported."},
    {10047, EAFNOSUPPORT, 0, "Address family not supported by protocol family."},
    {10048, EADDRINUSE, 0, "Address already in use."},
    {10049, EADDRNOTAVAIL, 0, "Cannot assign requested address."},
    {10050, ENETDOWN, 0, "Network is down."},
    {10051, ENETUNREACH, 0, "Network is unreachable."},
    {10052, ENETRESET, 0, "Net dropped connection or reset."},
    {10053, ECONNABORTED, 0, "Software caused connection abort."},
    {10053, EPIPE, 0, "Software caused connection abort."},
    {10054, ECONNRESET, 0, "Connection reset by peer."},
    {10055, ENOBUFS, 0, "No buffer space available."},
    {10055, ENOMEM, 0, "No buffer space available."},
    {10056, EISCONN, 0, "Socket is already connected."},
    {10057, ENOTCONN, 0, "Socket is not connected."},
    {10058, ESHUTDOWN, 0, "Cannot send or receive after socket is closed."},
    {10059, ETOOMANYREFS, 0, "Too many references, cannot splice."},
    {10060, ETIMEDOUT, 0, "Connection timed out."},
    {10061, ECONNREFUSED, 0, "Connection refused."},
    {10062, ELOOP, 0, "Too many levels of symbolic links."},
    {10063, ENAMETOOLONG, 0, "File name too long."},
    {10064, EHOSTDOWN, 0, "Host is down."},
    {10065, EHOSTUNREACH, 0, "No route to host."},
    {10066, ENOTEMPTY, 0, "Directory not empty"},
    {11001, 0, 0, "Host not found."},
    {11002, 0, EAI_AGAIN, "Non-authoritative host not found."},
    {11003, 0, EAI_FAIL, "This is a non-recoverable error."},
    // Empty on purpose: the session recognises exactly "Socket Error # 11004\r\n".
    {11004, 0, EAI_NONAME, ""},
    {11004, 0, EAI_NODATA, ""},
    {11004, 0, EAI_ADDRFAMILY, ""},
};

}  // namespace

// The message is built from the parameter because the base class is constructed before code_ is
// set.
ESocketError::ESocketError(int code) : ETcpError(SocketErrorMessage(code)), code_(code) {}

// ECONNREFUSED becomes 10061. An errno without a row is returned unchanged, and WinsockErrorText
// later finds its text through strerror_r: ENOENT (2) stays 2 and reads "No such file or
// directory".
int WinsockCodeFromErrno(int error) {
    for (const TErrorRow& row : kErrorTable)
        if (row.posixErrno != 0 && row.posixErrno == error) return row.code;
    return error;
}

// The caller must save errno right after getaddrinfo fails, since any later call may overwrite it;
// it is used only for EAI_SYSTEM.
int WinsockCodeFromAddrInfo(int result, int savedErrno) {
    if (result == EAI_SYSTEM) return WinsockCodeFromErrno(savedErrno);
    for (const TErrorRow& row : kErrorTable)
        if (row.addrInfo != 0 && row.addrInfo == result) return row.code;
    // Unknown resolver failures (bad flags, service, memory) still mean "no address".
    return kWsaNoData;
}

// A row with an empty text still counts as found, so 11004 gives "" and does not fall through to
// strerror_r.
std::string WinsockErrorText(int code) {
    for (const TErrorRow& row : kErrorTable)
        if (row.code == code) return row.text;
    // The returned std::string copies the text before this buffer goes out of scope.
    char buffer[256];
    // GNU strerror_r returns the text (maybe not in buffer).
    return ::strerror_r(code, buffer, sizeof buffer);
}

std::string SocketErrorMessage(int code) {
    return "Socket Error # " + std::to_string(code) + "\r\n" + WinsockErrorText(code);
}

// Takes a raw errno. A value that is already a Winsock code belongs in ESocketError directly.
void RaiseSocketErrno(int error) { throw ESocketError(WinsockCodeFromErrno(error)); }

}  // namespace halvex
