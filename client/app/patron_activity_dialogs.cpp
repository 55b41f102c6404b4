/*
 * Routes what the patron activity page asks for to the circulation windows and the cancel manager,
 * through one stateless object that Install registers and Remove replaces with null.
 */
#include "client/app/patron_activity_dialogs.h"

#include <memory>

#include "client/circ/accounts/add_activity_note_form.h"
#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_services.h"
#include "client/circ/circ_record_extraction_dialog.h"
#include "client/circ/patron_info/circ_pat_info_form.h"

namespace halvex {
namespace {

class TProgramActivityDialogs : public IPatronActivityDialogs {
public:
    // The halvex:: prefix is needed: inside the class the member's name hides the free function,
    // and the one-argument call would not compile. The first argument is ignored.
    bool AskActivityNote(int, std::string& note) override { return halvex::AskActivityNote(note); }
    void RenewStackRequest(TConnection* connection, int stackRequestId) override
    {
        ShowRenewForm(stackRequestId, connection);
    }
    void CancelStackRequest(TConnection* connection, int stackRequestId, const std::string& title) override
    {
        ShowCancelForm(stackRequestId, title, false, connection);
    }
    // A reservation goes without a reason.
    void CancelReservation(TConnection* connection, int stackRequestId) override
    {
        // The manager is a temporary that lives only for this call; no window is shown here first,
        // unlike for a stack request.
        TCancelStackRequestManager(connection).Cancel(-1, "", false, stackRequestId);
    }
    void ExtractToFile(TConnection* connection, const std::vector<TXarPatActivItem*>& items,
                       const std::string& patronBarcode) override
    {
        ShowCircRecordExtraction(connection, items, patronBarcode);
    }
};

}  // namespace

void InstallPatronActivityDialogs() { SetPatronActivityDialogs(std::make_shared<TProgramActivityDialogs>()); }
void RemovePatronActivityDialogs() { SetPatronActivityDialogs(nullptr); }

}  // namespace halvex
