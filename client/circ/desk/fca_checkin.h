#pragma once
// The check-in window's part of the circulation assistant: a tick of its
// own (1000 ms, owned by the window) that takes the markers of the private
// folder one at a time while the window is the active one and
// "ZavoDavizezidIntegration" is on, and the window's outcome reporter that
// answers each with "<id>.1.1" or "<id>.1.0". A check-in is answered
// asynchronously: the next marker waits until the one in hand has ended,
// so a barcode is never sent twice.

#include <memory>
#include <string>

#include "client/circ/desk/checkin_services.h"
#include "client/circ/desk/fca_utils.h"

namespace halvex {

class TCircCkInForm;

namespace ui {
class TTimer;
}

class TFCACheckInAssistant : public ICheckInOutcomeReporter {
public:
    // Attaches the assistant to the window once; the outcome reporter that
    // was installed before still hears every outcome.
    static std::shared_ptr<TFCACheckInAssistant> Attach(TCircCkInForm& form);

    TFCACheckInAssistant(TCircCkInForm& form, std::shared_ptr<ICheckInOutcomeReporter> next);
    // One tick: the timer is stopped meanwhile and runs again afterwards.
    void Tick();
    void CheckInEnded(const std::string& itemBarcode, TCheckInOutcome outcome) override;

    const TFCAQueue& Queue() const { return queue_; }
    const std::string& InHand() const { return inHand_; }
    ui::TTimer* Timer() const { return timer_; }

private:
    TCircCkInForm& form_;
    std::shared_ptr<ICheckInOutcomeReporter> next_;
    ui::TTimer* timer_ = nullptr;
    TFCAQueue queue_;
    std::string folder_;
    std::string inHand_;
};

}  // namespace halvex
