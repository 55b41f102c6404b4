/*
 * Makes one HTTP/1.1 request per call over a new connection and reads the whole answer into
 * memory. Send takes the address apart with ParseHttpUrl, writes the request as one string and
 * hands the connection to a TAnswerReader, which serves lines and counted bytes from one buffer.
 * The body is then read by chunks, by length or up to the close, and Decode unpacks it, with
 * maxBody_ as the limit at both steps. Malformed input and network errors come out as EHttpError,
 * while an answer with an error status is returned like any other and redirects are not followed.
 */
#include "platform/net/http_client.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/net/net_errors.h"
#include "platform/net/ssl_io_handler.h"
#include "platform/net/tcp_client.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

// Bounds what is gathered while a line of the answer has no end yet, so a server that sends no
// line end cannot fill the memory.
constexpr std::size_t kMaxLine = 16 * 1024;
// Bounds the header lines of an answer, and the trailer lines after a chunked body.
constexpr std::size_t kMaxHeaders = 100;

std::string Lower(std::string text)
{
    // tolower is defined for values of unsigned char, so a byte above 7F must not reach it as a
    // negative number.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Finds bytes below 20 hex, which include CR, LF and tab, and 7F. What passes can go into the
// request without ending a line early. The cast keeps UTF-8 bytes, negative where char is signed,
// from counting as control characters.
bool HasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Reads the answer from the connection, with the read time-out on every wait.
class TAnswerReader {
public:
    TAnswerReader(TTcpClient& tcp, int timeoutMs) : tcp_(tcp), timeoutMs_(timeoutMs) {}

    // Ends a line at LF and drops one CR before it, so both kinds of line end are taken. An empty
    // result is a real empty line, which ends the headers; a close in the middle of a line throws
    // instead.
    std::string ReadLine()
    {
        for (;;) {
            const size_t end = buffer_.find('\n', at_);
            if (end != std::string::npos) {
                std::string line = buffer_.substr(at_, end - at_);
                at_ = end + 1;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return line;
            }
            if (buffer_.size() - at_ > kMaxLine) throw EHttpError("HTTP: a line of the answer is too long");
            if (!Fill()) throw EHttpError("HTTP: the connection closed in the middle of the answer");
        }
    }
    // Gives exactly count bytes or throws. Bytes beyond them stay in the buffer for the next call,
    // as one read may bring the start of what follows.
    std::string ReadExact(size_t count)
    {
        while (buffer_.size() - at_ < count)
            if (!Fill()) throw EHttpError("HTTP: the connection closed in the middle of the answer");
        std::string data = buffer_.substr(at_, count);
        at_ += count;
        Compact();
        return data;
    }
    // For answers whose end is marked by the close of the connection. Nothing can be read after
    // it.
    std::string ReadToClose(size_t limit)
    {
        while (Fill())
            if (buffer_.size() - at_ > limit) throw EHttpError("HTTP: the answer is too large");
        std::string data = buffer_.substr(at_);
        at_ = buffer_.size();
        // Checked again because the rest may already be in the buffer when the first Fill reports
        // the close, and the loop body then does not run.
        if (data.size() > limit) throw EHttpError("HTTP: the answer is too large");
        return data;
    }

private:
    // More bytes; false once the peer has closed.
    bool Fill()
    {
        // Stays true after the first close, so the connection is not asked again.
        if (closed_) return false;
        std::size_t count = 0;
        try {
            count = tcp_.ReadFromStack(false, timeoutMs_);
        } catch (const ETcpError& e) {
            throw EHttpError(std::string("HTTP: ") + e.what());
        }
        buffer_ += tcp_.ExtractInputBuffer();
        if (count > 0) return true;
        if (!tcp_.Connected()) {
            closed_ = true;
            return false;
        }
        throw EHttpError("HTTP: no answer within " + std::to_string(timeoutMs_) + " ms");
    }
    void Compact()
    {
        // Erasing moves the whole rest of the buffer, so it waits until more than 64 KiB are used
        // up and is not done for each small chunk.
        if (at_ > 64 * 1024) {
            buffer_.erase(0, at_);
            at_ = 0;
        }
    }

    TTcpClient& tcp_;
    int timeoutMs_;
    std::string buffer_;
    // The first byte not yet handed out. It does not pass the buffer's end, which the unsigned
    // differences above count on.
    size_t at_ = 0;
    bool closed_ = false;
};

// Reads size line, data and line end over and over until a size of 0. "1a;name=x" is cut at the
// semicolon and gives "1a", a chunk of 26 bytes.
std::string ReadChunked(TAnswerReader& reader, size_t limit)
{
    std::string body;
    for (;;) {
        const std::string line = reader.ReadLine();
        const std::string digits = TrimBlanks(line.substr(0, line.find(';')));
        // 15 hex digits fit into 60 bits, so stoull cannot overflow and the sum with the body's
        // size below cannot wrap round. The digit check also keeps out signs and "0x", which
        // stoull would accept.
        if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw EHttpError("HTTP: a malformed chunk size");
        const size_t size = std::stoull(digits, nullptr, 16);
        if (size == 0) break;
        // Checked before the chunk is read, so a huge size is refused without waiting for its
        // bytes.
        if (body.size() + size > limit) throw EHttpError("HTTP: the answer is too large");
        body += reader.ReadExact(size);
        if (!reader.ReadLine().empty()) throw EHttpError("HTTP: a chunk without its line end");
    }
    // The trailer, up to its empty line.
    for (size_t n = 0; !reader.ReadLine().empty(); ++n)
        if (n > kMaxHeaders) throw EHttpError("HTTP: too many trailer lines");
    return body;
}

// windowBits: 15 + 16 gzip, 15 zlib, -15 raw deflate.
bool Inflate(const std::string& data, int windowBits, size_t limit, std::string& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    // A first try with another format may have left output behind, so every call starts empty.
    out.clear();
    char chunk[16384];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - stream.avail_out);
        // The limit is checked after each piece of at most 16384 bytes, so a small body that
        // unpacks to a huge one is stopped early. The stream is released before the throw, as
        // nothing else would do it.
        if (out.size() > limit) {
            inflateEnd(&stream);
            throw EHttpError("HTTP: the answer is too large");
        }
    } while (rc != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    // Input that stops before the end of the stream counts as a failure, so a cut-off body is not
    // returned as if it were whole.
    return rc == Z_STREAM_END;
}

// Knows a single coding, in any case. A list such as "gzip, br" matches no name and throws, as
// does a coding that was not expected.
std::string Decode(const std::string& body, const std::string& encoding, size_t limit)
{
    const std::string name = Lower(TrimBlanks(encoding));
    if (name.empty() || name == "identity") return body;
    std::string out;
    if (name == "gzip" || name == "x-gzip") {
        if (Inflate(body, 15 + 16, limit, out)) return out;
    } else if (name == "deflate") {
        // Servers send either the zlib format or raw deflate.
        if (Inflate(body, 15, limit, out) || Inflate(body, -15, limit, out)) return out;
    } else {
        throw EHttpError("HTTP: an unknown content encoding " + name);
    }
    throw EHttpError("HTTP: a body that does not decompress");
}

}  // namespace

// Turns three octets into four characters, and one or two left over into four with "=" as filling.
// "Man" gives "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==".
std::string EncodeBase64(const std::string& octets)
{
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Counts a started group of three as a full one: 4 octets give 6 / 3 * 4 = 8 characters.
    out.reserve((octets.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < octets.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(octets[i]) << 16 | static_cast<unsigned char>(octets[i + 1]) << 8 |
                           static_cast<unsigned char>(octets[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    if (i < octets.size()) {
        // For the single octet "M", 4D hex, v is 4D0000: the top six bits are 19, "T", and the
        // next six are 16, "Q". The missing octets count as zero bits.
        unsigned v = static_cast<unsigned char>(octets[i]) << 16;
        if (i + 1 < octets.size()) v |= static_cast<unsigned char>(octets[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += i + 1 < octets.size() ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

THttpUrl ParseHttpUrl(const std::string& url)
{
    const size_t colon = url.find("://");
    if (colon == std::string::npos) throw EHttpError("HTTP: not an absolute address");
    THttpUrl parsed;
    parsed.Scheme = Lower(url.substr(0, colon));
    if (parsed.Scheme != "http" && parsed.Scheme != "https")
        throw EHttpError("HTTP: only http and https addresses are opened");
    // The target goes into the request line as it stands, where a blank or a line end would split
    // it.
    if (HasControl(url) || url.find(' ') != std::string::npos) throw EHttpError("HTTP: a malformed address");
    const size_t start = colon + 3;
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A user name and password in the address are refused; they are given through
    // SetBasicAuthentication.
    if (authority.empty() || authority.find('@') != std::string::npos) throw EHttpError("HTTP: a malformed address");
    std::string port;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) throw EHttpError("HTTP: a malformed address");
        // The host is kept without its brackets, so "[::1]:8080" gives "::1" and 8080. Send puts
        // them back for the Host header.
        parsed.Host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') throw EHttpError("HTTP: a malformed address");
            port = authority.substr(close + 2);
        }
    } else {
        const size_t portColon = authority.rfind(':');
        parsed.Host = authority.substr(0, portColon);
        if (portColon != std::string::npos) port = authority.substr(portColon + 1);
    }
    if (parsed.Host.empty()) throw EHttpError("HTTP: an address without a host");
    parsed.Port = parsed.Scheme == "https" ? 443 : 80;
    if (!port.empty()) {
        // Five digits at most keep stoi within range, and the check below then sorts out 0 and
        // values such as 99999.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            throw EHttpError("HTTP: a malformed port");
        parsed.Port = std::stoi(port);
        if (parsed.Port < 1 || parsed.Port > 65535) throw EHttpError("HTTP: a malformed port");
    }
    parsed.Target = end == std::string::npos ? "/" : url.substr(end);
    // A query or fragment may follow the host directly, but the request line needs a path.
    if (parsed.Target.front() != '/') parsed.Target.insert(0, "/");
    // A fragment stays with the client.
    if (const size_t hash = parsed.Target.find('#'); hash != std::string::npos) parsed.Target.erase(hash);
    return parsed;
}

// Expects the host without brackets, as ParseHttpUrl gives it. Send uses the answer just to decide
// whether to log that a request goes out unencrypted.
bool IsLoopbackHost(const std::string& host)
{
    const std::string name = Lower(host);
    return name == "localhost" || name == "::1" || name.rfind("127.", 0) == 0;
}

// Ignores case and takes the first of several headers with the name. A missing header and an empty
// one both give an empty text, and Send treats them alike.
std::string THttpResponse::Header(const std::string& name) const
{
    const std::string wanted = Lower(name);
    for (const auto& [key, value] : Headers)
        if (Lower(key) == wanted) return value;
    return {};
}

void THttpClient::SetBasicAuthentication(std::string user, std::string password)
{
    user_ = std::move(user);
    password_ = std::move(password);
    // A flag of its own, so that an empty user name or password is still sent.
    authenticate_ = true;
}

void THttpClient::SetHeader(const std::string& name, const std::string& value)
{
    // A line end in a value would let it add headers of its own to the request, and a colon in the
    // name would move the border between name and value.
    if (name.empty() || HasControl(name) || HasControl(value) || name.find(':') != std::string::npos)
        throw EHttpError("HTTP: a malformed header");
    // A second call for the same name in any case replaces the value and keeps the place and
    // spelling of the first.
    for (auto& [key, old] : headers_)
        if (Lower(key) == Lower(name)) {
            old = value;
            return;
        }
    headers_.emplace_back(name, value);
}

THttpResponse THttpClient::Send(const std::string& method, const std::string& url, const std::string& body)
{
    const THttpUrl target = ParseHttpUrl(url);
    if (method.empty() || HasControl(method) || method.find(' ') != std::string::npos)
        throw EHttpError("HTTP: a malformed method");
    if (target.Scheme == "http" && !IsLoopbackHost(target.Host))
        GetLogger().Log("HTTP: %s is sent unencrypted to %s\n", method.c_str(), target.Host.c_str());

    std::string request = method + " " + target.Target + " HTTP/1.1\r\n";
    const bool defaultPort = target.Port == (target.Scheme == "https" ? 443 : 80);
    const std::string host = target.Host.find(':') != std::string::npos ? "[" + target.Host + "]" : target.Host;
    // The port is named when it is not the usual one of the scheme: https on 8443 gives
    // "host:8443", https on 443 just "host".
    request += "Host: " + host + (defaultPort ? "" : ":" + std::to_string(target.Port)) + "\r\n";
    // Base64 leaves no line end or other control character in this line, so the user name and
    // password need no check of their own.
    if (authenticate_) request += "Authorization: Basic " + EncodeBase64(user_ + ":" + password_) + "\r\n";
    for (const auto& [name, value] : headers_)
        if (Lower(name) != "content-length" && Lower(name) != "host" && Lower(name) != "connection" &&
            Lower(name) != "authorization")
            request += name + ": " + value + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // Asks the server to close after its answer, which also marks the end of a body sent without a
    // length.
    request += "Connection: close\r\n\r\n";
    request += body;

    TTcpClient tcp;
    tcp.SetHost(target.Host);
    tcp.SetPort(target.Port);
    tcp.SetReadTimeout(readTimeoutMs_);
    tcp.SetConnectTimeout(connectTimeoutMs_);
    if (target.Scheme == "https") {
        auto tls = std::make_shared<TIOHandlerSSL>();
        tls->SetCAFile(caFile_);
        tcp.SetIOHandler(std::move(tls));
    }
    THttpResponse response;
    try {
        tcp.Connect();
        tcp.Write(request);
        TAnswerReader reader(tcp, readTimeoutMs_);
        // Interim answers (100 Continue) come before the real one.
        do {
            const std::string status = reader.ReadLine();
            // In "HTTP/1.1 200 OK" the blank is at 8, the status at 9 to 11 and the reason starts
            // at 13. The reason may be missing, so 12 characters are enough.
            if (status.rfind("HTTP/1.", 0) != 0 || status.size() < 12 || status[8] != ' ' ||
                !std::isdigit(static_cast<unsigned char>(status[9])) ||
                !std::isdigit(static_cast<unsigned char>(status[10])) ||
                !std::isdigit(static_cast<unsigned char>(status[11])))
                throw EHttpError("HTTP: a malformed status line");
            response.Status = std::stoi(status.substr(9, 3));
            response.Reason = status.size() > 13 ? status.substr(13) : "";
            // Headers of an interim answer must not mix with those of the real one, above all a
            // length or coding.
            response.Headers.clear();
            for (std::string line = reader.ReadLine(); !line.empty(); line = reader.ReadLine()) {
                const size_t separator = line.find(':');
                if (separator == std::string::npos || response.Headers.size() >= kMaxHeaders)
                    throw EHttpError("HTTP: a malformed header in the answer");
                response.Headers.emplace_back(TrimBlanks(line.substr(0, separator)),
                                              TrimBlanks(line.substr(separator + 1)));
            }
        } while (response.Status >= 100 && response.Status < 200);

        std::string raw;
        // These answers have no body even when they name a length, as the one to HEAD may; waiting
        // for it would end in a time-out.
        const bool noBody = Lower(method) == "head" || response.Status == 204 || response.Status == 304;
        const std::string length = response.Header("Content-Length");
        if (noBody) {
        } else if (Lower(response.Header("Transfer-Encoding")).find("chunked") != std::string::npos) {
            raw = ReadChunked(reader, maxBody_);
        } else if (!length.empty()) {
            // 15 digits fit into 64 bits, so stoull cannot overflow, and signs and blanks are kept
            // out.
            if (length.size() > 15 || length.find_first_not_of("0123456789") != std::string::npos)
                throw EHttpError("HTTP: a malformed Content-Length");
            const size_t size = std::stoull(length);
            // Refused by the announced size alone, before any of the body is waited for.
            if (size > maxBody_) throw EHttpError("HTTP: the answer is too large");
            raw = reader.ReadExact(size);
        } else {
            raw = reader.ReadToClose(maxBody_);
        }
        // The limit applies here to the unpacked size; the reads above checked the size as it was
        // sent.
        response.Body = Decode(raw, response.Header("Content-Encoding"), maxBody_);
    } catch (const ETcpError& e) {
        tcp.Disconnect();
        throw EHttpError(std::string("HTTP: ") + e.what());
    }
    tcp.Disconnect();
    return response;
}

}  // namespace halvex
