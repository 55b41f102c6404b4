#pragma once
// The program's logger. One global instance; the default writes nothing, so
// callers may log freely. The codec trace and the socket session write here;
// the application shell installs a file logger when asked to (option D).

#include <cstdarg>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace halvex {

class TLogger {
public:
    virtual ~TLogger() = default;

    // False for the null logger: callers skip building trace text at all.
    virtual bool IsEnabled() const { return false; }
    // Appends text as it stands (no line end is added).
    virtual void Write(std::string_view /*text*/) {}

    // printf-style formatting, then Write.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogV(const char* format, va_list args);
};

// Keeps everything written in memory (tests, the trace window).
class TMemoryLogger : public TLogger {
public:
    bool IsEnabled() const override { return true; }
    void Write(std::string_view text) override;
    std::string GetText() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// A log file: readable by the user only (mode 0600) and never opened through
// a symbolic link, since it may hold what the user sends to a server.
class TFileLogger : public TLogger {
public:
    enum class TOpenMode {
        omAppendOnFirstWrite,  // appends, opened on the first write
        omCreateNow,           // made anew at once: an existing file is emptied
    };
    // Appends to the file, opened on first write; writes nothing when it
    // cannot be opened.
    explicit TFileLogger(std::string fileName);
    // With omCreateNow a file that cannot be made leaves the logger disabled
    // and GetError tells why.
    TFileLogger(std::string fileName, TOpenMode mode);
    ~TFileLogger() override;
    bool IsEnabled() const override { return !IsDisabled(); }
    void Write(std::string_view text) override;
    const std::string& GetFileName() const { return fileName_; }
    // After a failure nothing is ever written again.
    bool IsDisabled() const;
    // The system's text for the last failure (empty when none).
    std::string GetError() const;
    // Told of a failed write ("Logfile:" + the system's text) and a failed
    // close ("Closing Logfile :" + the system's text).
    std::function<void(const std::string& text)> OnError;

private:
    bool OpenFile(int flags);
    mutable std::mutex mutex_;
    std::string fileName_;
    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
};

// The global instance; never null (a null logger when none was set).
TLogger& GetLogger();
// Replaces the global instance; nullptr restores the null logger.
void SetLogger(std::shared_ptr<TLogger> logger);

}  // namespace halvex
