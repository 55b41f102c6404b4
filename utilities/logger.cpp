#include "utilities/logger.h"

#include <cstdio>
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

TFileLogger::~TFileLogger()
{
    if (file_) std::fclose(file_);
}

void TFileLogger::Write(std::string_view text)
{
    std::lock_guard lock(mutex_);
    if (!file_ && !failed_) {
        file_ = std::fopen(fileName_.c_str(), "ab");
        failed_ = file_ == nullptr;
    }
    if (!file_) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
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
