#pragma once
// The acquisitions statuses of a title on the View Record window's
// Statuses tab: one row per status the OPAC record carries. The order and
// invoice columns come with the acquisitions windows.

#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TListView;
}
class IOPACRecord;
class TConnection;

class TOPACAcqStatusFrame : public ui::TFrame {
public:
    explicit TOPACAcqStatusFrame(ui::TComponent* owner);
    // The record's statuses; the record must outlive the rows.
    void LoadAcqStatus(TConnection* connection, IOPACRecord& record);
    void ClearAcqStatus();
    int GetStatusCount();

    ui::TListView* StatusListView;
};

}  // namespace halvex
