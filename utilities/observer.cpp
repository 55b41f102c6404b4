#include "utilities/observer.h"

#include <algorithm>

namespace halvex {

void TSubject::Attach(const std::shared_ptr<IObserver>& observer) {
    observers_.push_back(observer);
}

void TSubject::Detach(const std::shared_ptr<IObserver>& observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end()) observers_.erase(it);
}

void TSubject::Notify() {
    // A copy: observers may detach during the round, and each must stay
    // alive until its Update returns.
    const auto observers = observers_;
    for (const auto& observer : observers)
        if (observer) observer->Update(source_);
}

void TNonCyclicObserver::Update(IInterface* source) {
    if (target_) target_->Update(source);
}

}  // namespace halvex
