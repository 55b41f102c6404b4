#pragma once
// The observer pair. A subject notifies its observers with a source: the
// object on whose behalf it notifies (a list notifies with itself). The
// source is borrowed for the length of the call.

#include <memory>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IObserver : public virtual IInterface {
public:
    virtual void Update(IInterface* source) = 0;
};

class ISubject : public virtual IInterface {
public:
    // Adds the observer at the end; attaching twice means two notifications.
    virtual void Attach(const std::shared_ptr<IObserver>& observer) = 0;
    // Removes the first occurrence of the observer.
    virtual void Detach(const std::shared_ptr<IObserver>& observer) = 0;
    virtual void Notify() = 0;
};

class TSubject : public ISubject {
public:
    // source is not owned: it is the object that owns this subject.
    explicit TSubject(IInterface* source) : source_(source) {}

    void Attach(const std::shared_ptr<IObserver>& observer) override;
    void Detach(const std::shared_ptr<IObserver>& observer) override;
    // Notifies the observers attached when it starts, in order; an observer
    // that detaches (itself or another) during the round is still safe.
    void Notify() override;

    int GetObserverCount() const { return static_cast<int>(observers_.size()); }

private:
    IInterface* source_;
    std::vector<std::shared_ptr<IObserver>> observers_;
};

// Forwards updates to a target it does not hold, so that an object can
// observe something that it owns without a reference cycle.
class TNonCyclicObserver : public IObserver {
public:
    explicit TNonCyclicObserver(IObserver* target) : target_(target) {}
    void Update(IInterface* source) override;

private:
    IObserver* target_;
};

}  // namespace halvex
