#pragma once
// A periodical title whose issues did not arrive, as a reminder letter to
// its publisher lists it. The connection keeps a pending list of them
// (serials check-in adds, the undelivered periodicals window takes them).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IUndeliveredPeriodicalTitle : public virtual IInterface {
public:
    virtual std::string GetTitle() const = 0;
    virtual std::string GetVolume() const = 0;
    virtual int32_t GetMissingIssueCount() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetVolume(const std::string& volume) = 0;
    virtual void SetMissingIssueCount(int32_t count) = 0;
};
using IUndeliveredPeriodicalTitlePtr = std::shared_ptr<IUndeliveredPeriodicalTitle>;

class TUndeliveredPeriodicalTitle : public IUndeliveredPeriodicalTitle {
public:
    TUndeliveredPeriodicalTitle(std::string title, int32_t missingIssueCount, std::string volume)
        : title_(std::move(title)), volume_(std::move(volume)), missingIssueCount_(missingIssueCount)
    {
    }
    std::string GetTitle() const override { return title_; }
    std::string GetVolume() const override { return volume_; }
    int32_t GetMissingIssueCount() const override { return missingIssueCount_; }
    void SetTitle(const std::string& title) override { title_ = title; }
    void SetVolume(const std::string& volume) override { volume_ = volume; }
    void SetMissingIssueCount(int32_t count) override { missingIssueCount_ = count; }

private:
    std::string title_;
    std::string volume_;
    int32_t missingIssueCount_;
};

class TDunqZunUndeliveredPeriodicalTitleFactory {
public:
    static IUndeliveredPeriodicalTitlePtr CreateTitle(const std::string& title, const std::string& volume,
                                                      int32_t missingIssueCount)
    {
        return std::make_shared<TUndeliveredPeriodicalTitle>(title, missingIssueCount, volume);
    }
};

// The connection's pending titles, kept for the connection's life and
// emptied only by a letter that was produced.
class TPendingPeriodicalTitles {
public:
    void Add(IUndeliveredPeriodicalTitlePtr title) { titles_.push_back(std::move(title)); }
    void Clear() { titles_.clear(); }
    const std::vector<IUndeliveredPeriodicalTitlePtr>& Items() const { return titles_; }

private:
    std::vector<IUndeliveredPeriodicalTitlePtr> titles_;
};

}  // namespace halvex
