#include "utilities/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace halvex {

void TLogger::Log(const char* format, ...)
{
    if (!IsEnabled()) return;
    va_list args;
    va_start(args, format);
    LogV(format, args);
    va_end(args);
}

void TLogger::LogV(const char* format, va_list args)
{
    if (!IsEnabled()) return;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        Write(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    Write(std::string_view(big.data(), static_cast<size_t>(n)));
}

void TMemoryLogger::Write(std::string_view text)
{
    std::lock_guard lock(mutex_);
    text_.append(text);
}

std::string TMemoryLogger::GetText() const
{
    std::lock_guard lock(mutex_);
    return text_;
}

void TMemoryLogger::Clear()
{
    std::lock_guard lock(mutex_);
    text_.clear();
}

TFileLogger::TFileLogger(std::string fileName) : fileName_(std::move(fileName)) {}

TFileLogger::TFileLogger(std::string fileName, TOpenMode mode) : fileName_(std::move(fileName))
{
    if (mode == TOpenMode::omCreateNow && !OpenFile(O_TRUNC)) failed_ = true;
}

TFileLogger::~TFileLogger()
{
    if (fd_ < 0) return;
    if (::close(fd_) != 0 && OnError) OnError("Closing Logfile :" + std::string(std::strerror(errno)));
}

bool TFileLogger::OpenFile(int flags)
{
    fd_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    // An existing file may have been readable by others.
    ::fchmod(fd_, 0600);
    return true;
}

bool TFileLogger::IsDisabled() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

std::string TFileLogger::GetError() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

void TFileLogger::Write(std::string_view text)
{
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (failed_) return;
        if (fd_ < 0 && !OpenFile(O_APPEND)) {
            failed_ = true;
            return;
        }
        while (!text.empty()) {
            const ssize_t n = ::write(fd_, text.data(), text.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = std::strerror(n < 0 ? errno : EIO);
                failure = "Logfile:" + error_;
                failed_ = true;
                ::close(fd_);
                fd_ = -1;
                break;
            }
            text.remove_prefix(static_cast<size_t>(n));
        }
    }
    if (!failure.empty() && OnError) OnError(failure);
}

namespace {

std::shared_ptr<TLogger>& Slot()
{
    static std::shared_ptr<TLogger> logger = std::make_shared<TLogger>();
    return logger;
}

}  // namespace

TLogger& GetLogger()
{
    return *Slot();
}

void SetLogger(std::shared_ptr<TLogger> logger)
{
    Slot() = logger ? std::move(logger) : std::make_shared<TLogger>();
}

}  // namespace halvex
