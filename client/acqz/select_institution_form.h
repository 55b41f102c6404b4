#pragma once
// "Select Institution To Copy To": where a copy of another institution's
// vendor goes. It lists the institutions of every location the user may
// work with, by name in ascending id order and once each, preselects the
// connection's institution, and answers the chosen id (-1 until chosen).

#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/algorithms.h"

namespace halvex {

class IParameterSource;
class TMessageString;
namespace ui {
class TButton;
class TComboBox;
class TLabel;
}  // namespace ui

// Appends the institution of each location it is given (an IInstitution
// with the location's institution id) to a typed list of institutions.
class TAppendInstitution : public IUnaryFunction {
public:
    explicit TAppendInstitution(IListPtr institutions) : institutions_(std::move(institutions)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    IListPtr institutions_;
};

// The institutions that own one of the connection's accessible locations,
// each once, in ascending number (typed list of IInstitution carrying only
// the number).
IListPtr AccessibleLocationInstitutions(IParameterSource* connection);

class TSelectInstitutionForm : public THalvexForm {
public:
    explicit TSelectInstitutionForm(ui::TComponent* owner);

    // Fills the chooser for a vendor of that name and institution from the
    // connection's accessible locations; connectionInstitution is selected.
    void Setup(IParameterSource* connection, const std::string& vendorName, int32_t vendorInstitution,
               int32_t connectionInstitution);
    // -1 until OK closed the window with an institution.
    int32_t GetInstitutionId() const { return chosen_; }
    // The ids listed, in the combo box's order.
    const std::vector<int32_t>& GetListedIds() const { return ids_; }

    // The modal chooser; -1 when cancelled.
    static int32_t ChooseInstitution(IParameterSource* connection, const std::string& vendorName,
                                     int32_t vendorInstitution, int32_t connectionInstitution);

    ui::TLabel* ToInstitutionLabel;
    ui::TLabel* InstructionLabel;
    ui::TComboBox* InstitutionComboBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* DeplicateInstitution;
    TMessageString* SelectInstitution;
    TMessageString* CopyVendor;

private:
    void OKButtonClick();

    std::vector<int32_t> ids_;
    int32_t vendorInstitution_ = -1;
    int32_t chosen_ = -1;
};

}  // namespace halvex
