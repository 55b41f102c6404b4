/*
 * Opens the acquisition and serial reminder windows and links the claims window to them. Each
 * opener builds a filter, gives the new window its connection and then hands the filter over.
 * Installing registers the record classes, the claim links and the request window; removing takes
 * back the links and the window, but not the record classes.
 */
#include "client/app/reminder_window_services.h"

#include <memory>
#include <typeinfo>
#include <vector>

#include "client/acqz/claims/claims_form.h"
#include "client/acqz/reminders/acquisition_reminder_record.h"
#include "client/acqz/reminders/acqz_remind_form.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/serials/serials_checkin_form.h"
#include "client/protocol/serials/ser_obj.h"
#include "client/shell/window_registry.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

// Claims reach the acquisition reminders of their order and refresh the
// open serials check-in windows after a serial claim changed.
class TProgramClaimWindowLinks : public TNoClaimWindowLinks {
public:
    void RefreshSerialsCheckIn() override
    {
        // The windows are collected first and refreshed afterwards, so a refresh that opens or
        // closes a form cannot disturb the walk over the screen's list.
        std::vector<TSerialsCheckInForm*> open;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* checkIn = dynamic_cast<TSerialsCheckInForm*>(form); checkIn && checkIn->IsOpen())
                open.push_back(checkIn);
        for (TSerialsCheckInForm* checkIn : open) checkIn->RefreshAll();
    }
    void ShowAcqReminders(TConnection* connection, int32_t orderId, int32_t lineId,
                          const std::string& captionSuffix) override
    {
        OpenAcqReminders(&ui::Application(), connection, orderId, lineId, 1, captionSuffix);
    }
};

}  // namespace

void OpenAcqReminders(ui::TComponent* owner, TConnection* connection, int32_t orderId, int32_t lineId,
                      int32_t reminderType, const std::string& captionSuffix)
{
    // Without a connection no window is created.
    if (!connection) return;
    auto filter = std::make_unique<TRemindersManager>();
    filter->Module = 1;
    filter->ReminderType = reminderType;
    filter->PurchaseOrderId = orderId;
    filter->OrderLineId = lineId;
    // The window belongs to its owner, or to the application when none is given, which is why the
    // plain pointer is not freed here.
    auto* window = new TAcqzRemindForm(owner ? owner : &ui::Application());
    window->SetConnection(connection);
    window->ShowReminders(std::move(filter), captionSuffix);
}

void OpenSerialReminders(ui::TComponent* owner, TConnection* connection, int32_t holdingsId)
{
    if (!connection) return;
    auto filter = std::make_unique<TRemindersManager>();
    // Only the holdings record is set; the other filter fields keep their defaults.
    filter->HoldingsId = holdingsId;
    auto* window = new TSerialsRemindersForm(owner ? owner : &ui::Application());
    window->SetConnection(connection);
    window->ShowReminders(std::move(filter));
}

void InstallReminderWindowServices()
{
    RegisterSerialsRecordClasses();
    RegisterAcquisitionReminderRecordClass();
    SetClaimWindowLinks(std::make_shared<TProgramClaimWindowLinks>());
    TSerialsGeneralRemindersRequestForm::RegisterWindow();
}

void RemoveReminderWindowServices()
{
    // typeid on the reference compares the exact class, so links set by others stay.
    if (typeid(GetClaimWindowLinks()) == typeid(TProgramClaimWindowLinks)) SetClaimWindowLinks(nullptr);
    RegisterWindowFactory("TSerialsGeneralRemindersRequestForm", nullptr);
}

}  // namespace halvex
