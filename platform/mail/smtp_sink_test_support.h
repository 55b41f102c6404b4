/*
 * Holds one SMTP conversation per connection in Serve, which takes command lines from TLines,
 * answers them by their verb and fills a local TSinkMessage until the lone dot that ends DATA.
 * Kept messages and the log of command lines are shared between the connection handlers and the
 * test, so both are read and written under mutex_, and arrived_ wakes a test that waits. A test
 * builds the sink, calls Start for the port to connect to, sends, and calls WaitForMessages before
 * it looks at Messages. The free functions turn header values and encoded parts of the kept Data
 * back into the bytes a test compares.
 */
#pragma once
// Test helpers of the mail layer: a small SMTP server that takes messages
// and keeps them (plain, with STARTTLS, or TLS from the first byte), on the
// network layer's TTcpServer, and the decoders the tests read messages with.
// Header only: for *_test.cpp files, never for a library.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tcp_server.h"

namespace halvex::mail_test {

// Gathers six bits per character and gives out a byte as soon as eight are there. "TWE=" gives 19,
// 22 and 4: after the second character 12 bits are held, "M" goes out and 4 stay; the third makes
// 10, "a" goes out, and the last 2 bits are dropped.
inline std::string DecodeBase64(const std::string& text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = value(c);
        // Line ends and the "=" padding have no value and are passed over, so a body wrapped over
        // several lines decodes without joining it first.
        if (v < 0) continue;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// Undoes "=XX" and soft line breaks: "=E5ngstr" becomes the byte E5 and "ngstr", and "=" before CR
// LF vanishes together with the line end. Two characters after "=" that are not hex make std::stoi
// throw, which fails the test.
inline std::string DecodeQuotedPrintable(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;
        } else if (i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

// The header's value (unfolded), empty when the message has none.
inline std::string HeaderOf(const std::string& message, const std::string& name)
{
    const std::string head = message.substr(0, message.find("\r\n\r\n"));
    // The CR LF put in front lets the first header line match like the others. It also shifts the
    // found position by two, so at is where the name starts in head itself, and the value starts
    // after the name, the colon and the blank. The name is matched with its case.
    size_t at = ("\r\n" + head).find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    size_t start = at + name.size() + 2;
    std::string value;
    while (start < head.size()) {
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        value += head.substr(start, end - start);
        // A next line that starts with a blank or tab continues the value. Its leading blank is
        // kept, so "a" CR LF " b" gives "a b".
        if (end + 2 < head.size() && (head[end + 2] == ' ' || head[end + 2] == '\t')) start = end + 2;
        else
            break;
    }
    return value;
}

// One mail transaction. Serve fills it command by command and puts a copy into the list once DATA
// is complete.
struct TSinkMessage {
    std::string MailFrom;
    std::vector<std::string> Recipients;
    // As it arrived, dot-stuffing undone.
    std::string Data;
    bool OverTls = false;
    // The user and password of AUTH PLAIN, when it came.
    std::string User;
    std::string Password;
};

class TSmtpSink {
public:
    enum class TMode { Plain, StartTls, ImplicitTls };

    // cert and key for the TLS modes; offerStartTls false leaves STARTTLS out
    // of the EHLO answer.
    explicit TSmtpSink(TMode mode, const std::string& cert = "", const std::string& key = "", bool offerStartTls = true)
        : mode_(mode), offerStartTls_(offerStartTls)
    {
        // The plain mode needs no certificate, so the empty defaults are not handed to the server.
        if (mode != TMode::Plain) {
            server_.SetCertificateFile(cert);
            server_.SetKeyFile(key);
        }
        server_.SetStartTls(mode == TMode::StartTls);
        server_.OnExecute = [this](TTcpServerConnection& connection) { Serve(connection); };
    }
    // The handler set in the constructor holds this, and the members declared after server_ are
    // destroyed before it, so the server is stopped while they still exist.
    ~TSmtpSink() { server_.Stop(); }

    // The port is asked for after the server has started; the tests put it straight into the
    // client's settings.
    int Start()
    {
        server_.Start();
        return server_.GetPort();
    }
    void Stop() { server_.Stop(); }
    // After the greeting the sink reads but answers nothing more.
    void GoSilentAfterGreeting() { silent_ = true; }

    // Gives a copy taken under the lock, so the caller can go through it while other connections
    // still add messages.
    std::vector<TSinkMessage> Messages()
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // Waits until count messages arrived.
    bool WaitForMessages(size_t count, int timeoutMs = 10000)
    {
        std::unique_lock lock(mutex_);
        // The condition is checked before the first wait, so messages that came earlier count and
        // the call returns at once. False means the time ran out first.
        return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return messages_.size() >= count; });
    }
    // Every command line the clients sent (the AUTH lines too).
    std::string Commands()
    {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    // Cuts the byte stream into lines. What follows a line end stays in Buffer for the next call,
    // since one Receive may bring several lines or half of one.
    struct TLines {
        TTcpServerConnection& Connection;
        std::string Buffer;
        // A line without its CR LF; false when the client went or the server stops.
        bool Next(std::string& line)
        {
            // The limit counts anew for every line, so a client that stops talking holds its
            // handler for about 30 seconds at the longest before the loop gives up.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (;;) {
                const size_t end = Buffer.find("\r\n");
                if (end != std::string::npos) {
                    line = Buffer.substr(0, end);
                    Buffer.erase(0, end + 2);
                    return true;
                }
                // Looked at after the buffer, so lines that have already arrived are still handed
                // out while the server stops.
                if (Connection.IsStopping() || std::chrono::steady_clock::now() > deadline) return false;
                try {
                    Buffer += Connection.Receive(65536, 200);
                } catch (const std::exception&) {
                    return false;
                }
            }
        }
    };

    void Note(const std::string& line)
    {
        std::lock_guard lock(mutex_);
        commands_ += line + "\n";
    }

    void Serve(TTcpServerConnection& connection)
    {
        bool tls = mode_ == TMode::ImplicitTls;
        connection.Write("220 sink.example ESMTP\r\n");
        TLines lines{connection, {}};
        TSinkMessage message;
        std::string line;
        while (lines.Next(line)) {
            Note(line);
            if (silent_) continue;
            std::string verb = line.substr(0, line.find(' '));
            for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (verb == "EHLO" || verb == "HELO") {
                std::string answer = "250-sink.example\r\n";
                // Once the connection is encrypted the offer is left out, so the EHLO that follows
                // the handshake gets an answer without STARTTLS.
                if (mode_ == TMode::StartTls && !tls && offerStartTls_) answer += "250-STARTTLS\r\n";
                answer += "250-AUTH PLAIN\r\n250 8BITMIME\r\n";
                connection.Write(answer);
            } else if (verb == "STARTTLS" && mode_ == TMode::StartTls && !tls) {
                connection.Write("220 Go ahead\r\n");
                connection.StartTls();
                // Anything read before the handshake came unencrypted and must not count as a
                // command of the encrypted session.
                lines.Buffer.clear();
                tls = true;
            } else if (verb == "AUTH") {
                // "AUTH PLAIN " is 11 characters long. A longer line carries the credentials
                // itself; otherwise the empty 334 challenge asks for them and they come as a line
                // of their own.
                std::string credentials = line.size() > 11 ? line.substr(11) : "";
                if (credentials.empty()) {
                    connection.Write("334 \r\n");
                    if (!lines.Next(credentials)) return;
                    Note(credentials);
                }
                const std::string plain = DecodeBase64(credentials);
                const size_t first = plain.find('\0');
                // The decoded text is an optional identity, a zero byte, the user, a zero byte and
                // the password. With an empty identity and the user "desk" the zero bytes are at 0
                // and 5, so the user is the 4 characters from 1. The answer is 235 whatever was
                // sent; the test compares the values.
                const size_t second = first == std::string::npos ? first : plain.find('\0', first + 1);
                if (second != std::string::npos) {
                    message.User = plain.substr(first + 1, second - first - 1);
                    message.Password = plain.substr(second + 1);
                }
                connection.Write("235 Authenticated\r\n");
            } else if (verb == "MAIL") {
                message.MailFrom = line.substr(line.find(':') + 1);
                connection.Write("250 OK\r\n");
            } else if (verb == "RCPT") {
                message.Recipients.push_back(line.substr(line.find(':') + 1));
                connection.Write("250 OK\r\n");
            } else if (verb == "DATA") {
                connection.Write("354 Go on\r\n");
                std::string data;
                bool ended = false;
                while (!ended && lines.Next(line)) {
                    // A sender doubles a dot at the start of a line so that it cannot be taken for
                    // the end, so "..hidden line" goes back to ".hidden line". The check for the
                    // lone dot has to come first.
                    if (line == ".") ended = true;
                    else data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
                }
                // A message cut off before its final dot is not kept.
                if (!ended) return;
                message.Data = data;
                message.OverTls = tls;
                {
                    std::lock_guard lock(mutex_);
                    // Kept before the 250 goes out, so a client that has seen the success can
                    // count on the message being in the list.
                    messages_.push_back(message);
                }
                arrived_.notify_all();
                // The next message on the same connection starts empty, without the recipients of
                // this one.
                message = TSinkMessage{};
                connection.Write("250 Kept\r\n");
            } else if (verb == "QUIT") {
                connection.Write("221 Bye\r\n");
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                connection.Write("250 OK\r\n");
            } else {
                connection.Write("502 Not here\r\n");
            }
        }
    }

    TMode mode_;
    bool offerStartTls_;
    bool silent_ = false;
    TTcpServer server_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<TSinkMessage> messages_;
    std::string commands_;
};

}  // namespace halvex::mail_test
