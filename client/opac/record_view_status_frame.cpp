/*
 * Fills a read-only list with the acquisitions statuses of an OPAC record. Loading clears the old
 * rows first, so a second title replaces those of the first. A null status gets no row but keeps
 * its number: with the second of three missing, the rows read 1 and 3, and the count is 2.
 */
#include "client/opac/record_view_status_frame.h"

#include <string>

#include "client/protocol/records/opac_record.h"
#include "platform/ui/com_ctrls.h"

namespace halvex {

TOPACAcqStatusFrame::TOPACAcqStatusFrame(ui::TComponent* owner) : ui::TFrame(owner)
{
    SetName("StatusFrame");
    StatusListView = new ui::TListView(this);
    StatusListView->SetName("StatusListView");
    StatusListView->SetReadOnly(true);
    StatusListView->SetRowSelect(true);
    StatusListView->AddColumn("Status", 400);
    SetColumnLayout().Add(StatusListView, 1);
}

void TOPACAcqStatusFrame::LoadAcqStatus(TConnection*, IOPACRecord& record)
{
    ClearAcqStatus();
    for (int i = 0; i < record.GetAcqStatusCount(); ++i)
        if (record.GetAcqStatus(i)) StatusListView->GetItems().Add()->SetCaption("Acquisitions status " + std::to_string(i + 1));
}

void TOPACAcqStatusFrame::ClearAcqStatus() { StatusListView->GetItems().Clear(); }

int TOPACAcqStatusFrame::GetStatusCount() { return StatusListView->GetItems().GetCount(); }

}  // namespace halvex
