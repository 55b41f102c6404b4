#pragma once
// "EDIFACT Request": the vendor whose EDI traffic the tracker shows, from the
// active vendors of the location's institution by sort name.

#include <cstdint>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TOvelComboBox;
namespace ui {
class TButton;
class TLabel;
}  // namespace ui

class TEDIFACTRequestForm : public THalvexForm {
public:
    explicit TEDIFACTRequestForm(ui::TComponent* owner);

    // Acquisitions' "EDIFACT Tracker".
    static void RegisterWindow();
    // A new chooser on the connection, shown, the chooser focused.
    static TEDIFACTRequestForm* OpenRequest(TConnection* connection);

    void FormCreate();
    void RequestButtonClick();
    int32_t GetVendorId() const { return vendorId_; }
    const std::vector<int32_t>& GetVendorIds() const { return vendorIds_; }

    ui::TLabel* VendorLabel;
    TOvelComboBox* VendorCombo;
    ui::TButton* RequestButton;
    ui::TButton* CancelButton;

private:
    std::vector<int32_t> vendorIds_;
    int32_t vendorId_ = -1;
};

}  // namespace halvex
