#pragma once
// Test helpers of the desktop mail road: a fake xdg-email for PATH that
// records its arguments (NUL-separated, in $HALVEX_FAKE_MAIL_OUT) and the
// modes of an attached file and its folder ($HALVEX_FAKE_MAIL_OUT.modes),
// sleeps $HALVEX_FAKE_MAIL_SLEEP seconds, with $HALVEX_FAKE_MAIL_ASK reads a
// line of its input (exit 4 at its end) and exits with
// $HALVEX_FAKE_MAIL_EXIT (0). Header only: for *_test.cpp files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace halvex::mail_test {

// Sets an environment variable while it lives.
class TEnvironment {
public:
    TEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~TEnvironment()
    {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the fake program into folder (made when missing).
inline void WriteFakeXdgEmail(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string script = folder + "/xdg-email";
    std::ofstream(script) << "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$HALVEX_FAKE_MAIL_OUT\"\n"
                             "while [ $# -gt 0 ]; do\n"
                             "  if [ \"$1\" = --attach ]; then\n"
                             "    stat -c '%a' \"$2\" >> \"$HALVEX_FAKE_MAIL_OUT.modes\"\n"
                             "    stat -c '%a' \"$(dirname \"$2\")\" >> \"$HALVEX_FAKE_MAIL_OUT.modes\"\n"
                             "  fi\n"
                             "  shift\n"
                             "done\n"
                             "[ -n \"$HALVEX_FAKE_MAIL_SLEEP\" ] && sleep \"$HALVEX_FAKE_MAIL_SLEEP\"\n"
                             // Asks, as xdg-email does without a mail program; no answer: exit 4.
                             "[ -n \"$HALVEX_FAKE_MAIL_ASK\" ] && { read -r answer || exit 4; }\n"
                             "exit ${HALVEX_FAKE_MAIL_EXIT:-0}\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// The arguments the fake program recorded in file.
inline std::vector<std::string> FakeXdgArguments(const std::string& file)
{
    const std::string text = ReadWholeFile(file);
    std::vector<std::string> arguments;
    for (size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    return arguments;
}

}  // namespace halvex::mail_test
