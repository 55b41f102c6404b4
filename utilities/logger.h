#pragma once
// The program's logger. One global instance; the default writes nothing, so
// callers may log freely. The codec trace and the socket session write here;
// the application shell installs a file logger when asked to (option D).

#include <cstdarg>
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

// Appends to a file, opened on first write; writes nothing when it cannot
// be opened.
class TFileLogger : public TLogger {
public:
    explicit TFileLogger(std::string fileName);
    ~TFileLogger() override;
    bool IsEnabled() const override { return true; }
    void Write(std::string_view text) override;
    const std::string& GetFileName() const { return fileName_; }

private:
    std::mutex mutex_;
    std::string fileName_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// The global instance; never null (a null logger when none was set).
TLogger& GetLogger();
// Replaces the global instance; nullptr restores the null logger.
void SetLogger(std::shared_ptr<TLogger> logger);

}  // namespace halvex
