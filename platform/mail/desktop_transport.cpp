/*
 * Sends a message by running xdg-email as a child process and turning the way it ends into a
 * TMailResult. Send checks the message and looks for the program first, so a refusal leaves no
 * files behind. Content that exists only in memory, such as a very long body, then goes into
 * private cache files whose paths join the arguments. Finally it polls the child, calling the
 * owner's Pump between polls, until the child ends or the time limit passes.
 */
#include "platform/mail/desktop_transport.h"

#include <time.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <vector>

#include "platform/mail/mail_files.h"
#include "utilities/child_process.h"
#include "utilities/process_runner.h"

namespace halvex {

namespace {

constexpr int kToolMissingExitCode = 3;  // xdg-utils: "a required tool could not be found"
// One day. Kept files older than this go when the next one is made.
constexpr long kKeptFileSeconds = 24 * 60 * 60;

// A file in the cache that the mail program reads later.
std::string KeptFile(const std::string& name, const std::string& content)
{
    const std::string folder = MailCacheFolder();
    // Send does not delete its files, because the mail program may open them after xdg-email has
    // ended. Old ones are cleared here instead.
    PruneMailFiles(folder, kKeptFileSeconds);
    const std::string path = MakePrivateMailFile(folder, name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing writes out what is still buffered, so a full disk may show only now; the test has to
    // come after it.
    out.close();
    if (!out) throw EFileError("Cannot write the file \"" + path + "\"");
    return path;
}

// Waits 20 ms between two polls. A signal may cut it short, which just makes the next poll
// earlier.
void ShortPause()
{
    timespec pause{0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
}

}  // namespace

TDesktopMailTransport::TDesktopMailTransport(TDesktopMailOptions options) : options_(std::move(options)) {}

std::string TDesktopMailTransport::PercentEncodeAddress(const std::string& address)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so "+" becomes %2B. The unsigned type keeps bytes above 127 from being
    // negative, which isalnum and the table index could not take.
    for (unsigned char c : address) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

TMailResult TDesktopMailTransport::Send(const TMailMessage& message)
{
    if (std::string why = CheckMailMessage(message, false); !why.empty())
        return TMailResult::Failure(TMailError::meRefused, why);
    const std::string program = FindExecutable(options_.Program);
    if (program.empty()) return TMailResult::Failure(TMailError::meSoftwareMissing, "xdg-email was not found.");

    std::string body = BodyAsUTF8(message);
    std::vector<std::string> files;
    try {
        // Measured after the conversion: 40,000 Latin-1 letters of two UTF-8 bytes each make
        // 80,000 bytes and go as a file. Exactly 65,536 bytes still go as the body.
        if (body.size() > kMaxBodyBytes) {
            files.push_back(KeptFile("RecordData.txt", body));
            body = kAttachedBodyText;
        }
        for (const TMailAttachment& attachment : message.Attachments)
            files.push_back(attachment.Path.empty() ? KeptFile(attachment.Name, attachment.Data) : attachment.Path);
    } catch (const std::exception& e) {
        return TMailResult::Failure(TMailError::meFailed, e.what());
    }
    std::vector<std::string> argv = {program, "--utf8", "--subject", message.Subject, "--body", body};
    for (const std::string& file : files) {
        argv.push_back("--attach");
        argv.push_back(file);
    }
    argv.push_back("mailto:" + PercentEncodeAddress(message.To));

    std::unique_ptr<TChildProcess> child;
    try {
        // Without a mail program xdg-email may ask on the terminal: nobody
        // answers there, so it reads the end and says it could not send.
        child = TChildProcess::Start(argv, true);
    } catch (const std::exception& e) {
        return TMailResult::Failure(TMailError::meSoftwareMissing, std::string("xdg-email could not start: ") + e.what());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.TimeoutMs);
    while (child->Poll()) {
        // Reached only while the child still runs, so one that has ended is judged by its exit
        // code even after the deadline.
        if (std::chrono::steady_clock::now() >= deadline) {
            child->Terminate();
            return TMailResult::Failure(TMailError::meFailed, "The desktop mail program did not answer in time.");
        }
        if (options_.Pump) options_.Pump();
        ShortPause();
    }
    if (child->EndedWell()) return TMailResult::Done();
    if (child->GetExitCode() == kToolMissingExitCode)
        return TMailResult::Failure(TMailError::meSoftwareMissing, "xdg-email lacks a program it needs.");
    return TMailResult::Failure(TMailError::meFailed, "The desktop mail program did not take the e-mail (exit code " +
                                                          std::to_string(child->GetExitCode()) + ").");
}

}  // namespace halvex
