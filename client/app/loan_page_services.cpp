/*
 * Denies a loan request by adding a special status to its item. The item record is opened, locked,
 * changed through a modal dialog and saved, and each step runs only if the manager's state shows
 * that the one before it worked. Messages gathered on the way are shown in a window at the end.
 */
#include "client/app/loan_page_services.h"

#include <memory>

#include "client/cat/items/item_information/edit_item_status_form.h"
#include "client/cat/items/item_record.h"
#include "client/circ/loans/loan_form.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

// Bits of the line's switches: which of the two loan columns of the status
// table narrows "Edit Item Status".
constexpr int kLoanFilterA = 1;
// The values are bits, so a line with 3 sets both filters and one with 2 only this one.
constexpr int kLoanFilterB = 2;

class TItemEditorLoanServices : public ILoanPageServices {
public:
    // True only when the status was saved. The text in why comes back empty, as the reasons go to
    // the "Messages" window.
    bool DenyByStatus(TConnection* connection, const TXarLoanData& line, int location, std::string& why) override
    {
        why.clear();
        if (!connection) return false;
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        const std::shared_ptr<IMessageReporter> reporter = messages->GetReporter();
        auto item = MakePartial<TItemRecord>();
        item->SetRecordId(std::to_string(line.GetField(12)));
        TBatchItemRecordManager manager(SearchConnectionOf(*connection), std::move(item), reporter);
        bool saved = false;
        try {
            manager.OpenRecord();
            if (manager.GetState() == rsOpen) manager.LockRecord();
            // A record that could not be locked takes no status: the
            // "Messages" window says why.
            if (manager.GetState() == rsLocked) saved = AddStatus(connection, manager, line, location);
        } catch (const std::exception& e) {
            reporter->AddMessage(e.what());
        }
        // Outside the try, so the lock is given back after a cancel, a refused save or an
        // exception alike. After a successful save the state is rsOpen and there is nothing to
        // unlock.
        if (manager.GetState() == rsLocked) manager.UnlockRecord();
        if (messages->GetMessageCount() > 0) messages->ShowIfNotEmpty();
        else messages->Release();
        return saved;
    }

private:
    static bool AddStatus(TConnection* connection, TBatchItemRecordManager& manager, const TXarLoanData& line,
                          int location)
    {
        auto* record = dynamic_cast<TItemRecord*>(manager.GetRecord());
        if (!record) return false;
        auto status = std::make_unique<TItemSpecialStatus>();
        status->SetLocation(location);
        auto* dialog = ui::Create<TEditItemStatusForm>(&ui::Application());
        dialog->SetConnection(connection);
        dialog->SetAddMode(true);
        dialog->ItemLocation = line.GetField(7);
        const int switches = line.GetField(11);
        // The sign is tested first because a negative number such as -1 has its low bits set and
        // would switch on both filters.
        dialog->LoanFilterA = switches > 0 && (switches & kLoanFilterA) != 0;
        dialog->LoanFilterB = switches > 0 && (switches & kLoanFilterB) != 0;
        dialog->LoansHelp = true;
        dialog->SetStatus(status.get());
        const ui::TModalResult result = dialog->ShowModal();
        // The dialog works on the status through a plain pointer, so it is freed before the status
        // moves to the record or, after a cancel, is destroyed.
        ui::TComponent::Free(dialog);
        if (result != ui::mrOk) return false;
        record->AddStatus(std::move(status));
        manager.SaveRecord();
        // A save that went through leaves the record open; a refused one
        // keeps the lock (given back by the caller) and its reasons.
        return manager.GetState() == rsOpen;
    }
};

}  // namespace

void InstallLoanPageServices() { SetLoanPageServices(std::make_shared<TItemEditorLoanServices>()); }

void RemoveLoanPageServices()
{
    // Leaves a service of another type in place.
    if (std::dynamic_pointer_cast<TItemEditorLoanServices>(GetLoanPageServices())) SetLoanPageServices(nullptr);
}

}  // namespace halvex
