/*
 * Opens the check-in window in two ways: from records handed over by an OPAC window, or from a
 * holdings id given by a reminder. Both set the connection before loading, and both go on only if
 * the window was not released during the load. Install and Remove deal with the reminder link
 * alone.
 */
#include "client/app/serials_checkin_services.h"

#include <memory>
#include <typeinfo>

#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/serials/serials_checkin_form.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

class TProgramReminderWindowLinks : public IReminderWindowLinks {
public:
    void OpenCheckIn(TConnection* connection, const std::string& holdingsId, int32_t issueId) override
    {
        if (!connection) return;
        auto* window = new TSerialsCheckInForm(&ui::Application());
        window->SetConnection(connection);
        window->OpenByHoldingsId(holdingsId);
        // A negative id means that no issue is to be selected; 0 still counts as an issue.
        if (!window->IsReleased() && issueId >= 0) window->SelectIssue(issueId);
    }
};

}  // namespace

void TProgramOPACWindows::ShowSerialsCheckIn(TConnection* connection, TPartialPtr<TMARCRec> bibliographic,
                                             TPartialPtr<TMARCRec> holdings)
{
    if (!connection) return;
    auto* window = new TSerialsCheckInForm(&ui::Application());
    window->SetConnection(connection);
    // Both records are moved into the window, so the parameters must not be used after this call.
    window->ShowHoldings(std::move(bibliographic), std::move(holdings));
    if (!window->IsReleased()) window->Display();
}

void InstallSerialsCheckInServices()
{
    RegisterSerialsMessageClasses();
    SetReminderWindowLinks(std::make_shared<TProgramReminderWindowLinks>());
}

void RemoveSerialsCheckInServices()
{
    // Takes out only this program's own links and leaves another implementation set.
    if (typeid(GetReminderWindowLinks()) == typeid(TProgramReminderWindowLinks)) SetReminderWindowLinks(nullptr);
}

}  // namespace halvex
