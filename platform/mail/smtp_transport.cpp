/*
 * Sends one e-mail per call through libcurl and turns the outcome into a TMailResult. Send first
 * checks the message, the host, the port and the kind of security, and builds the MIME text; a
 * problem found there returns before a connection is opened. It then sets up an easy handle and
 * drives it through a multi handle, so that the caller's Pump can run between the steps while
 * ReadUpload feeds the text to libcurl. A failed transfer goes through FailureText for a readable
 * sentence and through Scrubbed to take the credentials out.
 */
#include "platform/mail/smtp_transport.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/mail/mime.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// libcurl's global set-up has to come before the handles are made, and call_once keeps it to a
// single run when several threads send their first e-mail together.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The read position in a text that Send owns; Data is only borrowed and must outlive the transfer.
struct TUpload {
    const std::string* Data = nullptr;
    size_t Position = 0;
};

// Called by libcurl whenever it has room for more. With 100 bytes of text and room for 64 it gives
// 64, then 36, then 0, which tells libcurl that the upload is complete.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<TUpload*>(user);
    const size_t room = size * count;
    const size_t left = upload->Data->size() - upload->Position;
    const size_t bytes = std::min(room, left);
    std::memcpy(buffer, upload->Data->data() + upload->Position, bytes);
    upload->Position += bytes;
    return bytes;
}

// Keeps characters out of the address Send builds that would change its meaning, such as "/", "@"
// or a blank. A colon passes only within a numeric IPv6 address, which is given without brackets;
// Send adds those.
bool IsHostName(const std::string& host)
{
    if (host.empty() || host.size() > 253) return false;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return true;
    return std::all_of(host.begin(), host.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; });
}

// The text without the credentials, whatever the library put into it.
std::string Scrubbed(std::string text, const TSmtpSettings& settings)
{
    // The password goes first because it may contain the user name: with "desk" and "desk-123" the
    // other order would leave "***-123" in the text.
    for (const std::string* secret : {&settings.Password, &settings.User}) {
        // A user name of one or two letters would garble the text.
        if (secret->empty() || (secret == &settings.User && secret->size() < 3)) continue;
        // The search goes on behind the three stars, so a secret that itself contains a star does
        // not match its own replacement for ever.
        for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
            text.replace(at, secret->size(), "***");
    }
    return text;
}

// The fixed sentence comes first and the detail follows in brackets, so a caller can tell the
// cases apart by how the text begins.
std::string FailureText(CURLcode code, const char* detail)
{
    std::string text;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        text = "The mail server's name could not be found.";
        break;
    case CURLE_COULDNT_CONNECT:
        text = "The mail server could not be reached.";
        break;
    case CURLE_OPERATION_TIMEDOUT:
        text = "The mail server did not answer in time.";
        break;
    case CURLE_LOGIN_DENIED:
        text = "The mail server refused the user name or password.";
        break;
    case CURLE_USE_SSL_FAILED:
        text = "The mail server does not offer STARTTLS; nothing was sent.";
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        text = "The mail server's certificate could not be verified.";
        break;
    case CURLE_SSL_CONNECT_ERROR:
        text = "No secure connection to the mail server could be made.";
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        text = "The connection to the mail server broke off.";
        break;
    default:
        text = "The mail server did not take the e-mail.";
        break;
    }
    // libcurl does not fill the error buffer for every failure; its general text for the code then
    // stands in.
    const std::string more = detail && *detail ? detail : curl_easy_strerror(code);
    return text + " (" + more + ")";
}

}  // namespace

// Compares the whole text without trimming, so "smtps" is found but " none" with a blank is not. A
// misspelt setting thus ends up encrypted and does not turn encryption off.
TSmtpSecurity SmtpSecurityFromText(const std::string& input)
{
    std::string text = input;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    if (text == "SMTPS") return TSmtpSecurity::ssSmtps;
    if (text == "NONE") return TSmtpSecurity::ssNone;
    return TSmtpSecurity::ssStartTls;
}

std::string SmtpSecurityText(TSmtpSecurity security)
{
    switch (security) {
    case TSmtpSecurity::ssSmtps:
        return "SMTPS";
    case TSmtpSecurity::ssNone:
        return "NONE";
    default:
        return "STARTTLS";
    }
}

TSmtpMailTransport::TSmtpMailTransport(TSmtpSettings settings) : settings_(std::move(settings)) {}

TMailResult TSmtpMailTransport::Send(const TMailMessage& message)
{
    // An empty answer means the message may go. These checks come before all network work, so a
    // refusal with meRefused tells the caller that the server was not contacted.
    if (std::string why = CheckMailMessage(message, true); !why.empty())
        return TMailResult::Failure(TMailError::meRefused, why);
    const std::string& host = settings_.Host;
    if (!IsHostName(host) || settings_.Port <= 0 || settings_.Port > 65535)
        return TMailResult::Failure(TMailError::meRefused, "The mail server's name or port is not valid.");
    if (settings_.Security == TSmtpSecurity::ssNone && !IsLoopbackMailHost(host))
        return TMailResult::Failure(TMailError::meRefused,
                                    "A mail server on another computer is reached only through STARTTLS or SMTPS.");
    std::string data;
    try {
        data = BuildMimeMessage(message);
    } catch (const std::exception& e) {
        return TMailResult::Failure(TMailError::meFailed, e.what());
    }

    GlobalInit();
    // Both handles free themselves on every return. multi is declared second and so is cleaned up
    // first, after the easy handle has been taken out of it below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!easy || !multi) return TMailResult::Failure(TMailError::meFailed, "The mail library could not start.");
    CURL* h = easy.get();
    const bool numeric6 = host.find(':') != std::string::npos;
    const std::string url = std::string(settings_.Security == TSmtpSecurity::ssSmtps ? "smtps://" : "smtp://") +
                            (numeric6 ? "[" + host + "]" : host) + ":" + std::to_string(settings_.Port);
    // At least one second, since libcurl takes a total time of 0 as no limit at all. A setting of
    // 0 gives 1000 ms.
    const long timeout = std::max(1, settings_.TimeoutSeconds) * 1000L;
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    // Keeps libcurl from using signals for its time-outs, which a program with several threads
    // cannot have.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout);
    // CURLUSESSL_ALL makes the transfer fail with CURLE_USE_SSL_FAILED when the server has no
    // STARTTLS; a mere try would go on unencrypted with the login and the message.
    curl_easy_setopt(h, CURLOPT_USE_SSL,
                     static_cast<long>(settings_.Security == TSmtpSecurity::ssNone ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host of the address; the chain check above alone
    // would accept a valid certificate of some other host.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // CAINFO takes the place of libcurl's default bundle, so the system's certificate directory is
    // named as well to keep its CAs valid beside the extra file.
    if (!settings_.CAFile.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, settings_.CAFile.c_str());
        curl_easy_setopt(h, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    if (!settings_.User.empty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, settings_.User.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, settings_.Password.c_str());
    }
    const std::string from = "<" + message.From + ">";
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl keeps the pointer to this list and the one to upload instead of copying what they
    // point to, so both stay in scope until the transfer is over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, ("<" + message.To + ">").c_str()), curl_slist_free_all);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    TUpload upload{&data, 0};
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));

    curl_multi_add_handle(multi.get(), h);
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            // A failure of the multi interface carries no transfer code, so it is reported as a
            // broken connection.
            result = CURLE_SEND_ERROR;
            break;
        }
        if (running == 0) {
            int left = 0;
            // The outcome of the transfer comes as a message of the multi handle and has to be
            // fetched before the easy handle is removed, which drops it.
            while (CURLMsg* done = curl_multi_info_read(multi.get(), &left))
                if (done->msg == CURLMSG_DONE && done->easy_handle == h) result = done->data.result;
            break;
        }
        // Returns as soon as the connection has something to do, after 50 ms at the latest, so
        // Pump also runs while the server is silent. Pump runs on the calling thread, and the
        // transfer stands still until it returns.
        curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
        if (settings_.Pump) settings_.Pump();
    }
    curl_multi_remove_handle(multi.get(), h);
    if (result == CURLE_OK) return TMailResult::Done();
    return TMailResult::Failure(TMailError::meFailed, Scrubbed(FailureText(result, errors), settings_));
}

}  // namespace halvex
