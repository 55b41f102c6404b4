// The record view as the OPAC's searches reach it.

#include "client/opac/opac_windows.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"

namespace halvex {

// Routes record view requests from the searches to one shared form. Showing goes through
// OpenShared, while the other calls look the form up with Shared and do nothing when it is null.
void TNoOPACWindows::ShowRecordView(const std::shared_ptr<ISearchManager>& manager, int position)
{
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    form->SetSearch(manager, position, false);
    form->SetWindowState(ui::TWindowState::wsNormal);
    form->Show();
}

bool TNoOPACWindows::IsRecordViewOpen() { return TOPACRecordViewForm::Shared() != nullptr; }

void TNoOPACWindows::HideRecordView()
{
    if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) {
        // Hiding keeps the form alive, so its record is cleared first.
        form->ShowRecord(nullptr);
        form->Hide();
    }
}

void TNoOPACWindows::CloseRecordView()
{
    if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) form->Close();
}

}  // namespace halvex
