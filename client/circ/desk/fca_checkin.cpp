/*
 * Feeds collected marker ids to the check-in window as barcodes and answers each when its check-in
 * ends. Tick fills the queue, puts the front id into the barcode field and runs the button's
 * handler. CheckInEnded has the result marker written, which drops the id from the queue, and
 * clears the id in hand so that a later tick can go on.
 */
#include "client/circ/desk/fca_checkin.h"

#include <algorithm>

#include "client/circ/desk/checkin_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/circ_registry.h"

namespace halvex {

std::shared_ptr<TFCACheckInAssistant> TFCACheckInAssistant::Attach(TCircCkInForm& form)
{
    auto current = GetCheckInOutcomeReporter();
    // Only the reporter installed last is compared; an assistant of another window stays in the
    // chain as the next one.
    if (auto attached = std::dynamic_pointer_cast<TFCACheckInAssistant>(current); attached && &attached->form_ == &form)
        return attached;
    auto assistant = std::make_shared<TFCACheckInAssistant>(form, current);
    // The window owns the timer; a tick after the assistant went does nothing.
    std::weak_ptr<TFCACheckInAssistant> weak = assistant;
    assistant->timer_->OnTimer = [weak](TObject*) {
        if (auto live = weak.lock()) live->Tick();
    };
    SetCheckInOutcomeReporter(assistant);
    return assistant;
}

TFCACheckInAssistant::TFCACheckInAssistant(TCircCkInForm& form, std::shared_ptr<ICheckInOutcomeReporter> next)
    : form_(form), next_(std::move(next))
{
    timer_ = new ui::TTimer(&form);
    timer_->SetInterval(1000);
}

void TFCACheckInAssistant::Tick()
{
    if (!TCIRCRegistryInterface().GetZavoDavizezidIntegration()) return;
    if (ui::Screen().GetActiveForm() != &form_ || !inHand_.empty()) return;
    timer_->SetEnabled(false);
    folder_ = TFCAUtils::ConfiguredFolder();
    TFCAUtils::CollectQueued(queue_, folder_);
    if (!queue_.empty()) {
        // Set before the click, so an outcome reported during the click already finds its id in
        // hand.
        inHand_ = queue_.front();
        form_.ItemNumEdit->SetText(inHand_);
        form_.CkInBtnClick(nullptr);
    }
    timer_->SetEnabled(true);
}

void TFCACheckInAssistant::CheckInEnded(const std::string& itemBarcode, TCheckInOutcome outcome)
{
    if (next_) next_->CheckInEnded(itemBarcode, outcome);
    // A barcode outside the queue, such as one typed by hand, gets no marker.
    if (std::find(queue_.begin(), queue_.end(), itemBarcode) == queue_.end()) return;
    const bool success = outcome == TCheckInOutcome::CheckedIn || outcome == TCheckInOutcome::MovedToSession;
    TFCAUtils::WriteResult(TFCAUtils::CheckIn, itemBarcode, false, queue_, success, folder_);
    if (itemBarcode == inHand_) inHand_.clear();
}

}  // namespace halvex
