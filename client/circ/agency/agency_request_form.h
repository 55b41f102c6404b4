#pragma once
// "New Agency Request For Bib ID:" / "Modify Agency Request For Bib ID:":
// the small modal window in which staff place an agency request for a title
// or change the copies and the expiry of one. It checks the input and hands
// it to TNewAgencyRequest or IModifyAgencyRequestManager on its connection.

#include <memory>
#include <string>

#include "client/circ/agency/agency_services.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TDateTimePicker;
class TGroupBox;
class TLabel;
}  // namespace ui
class TOvelNumericEdit;

class TCircAgencyRequestForm : public THalvexForm {
public:
    enum TMode { amNew = 0, amChange = 1 };
    explicit TCircAgencyRequestForm(ui::TComponent* owner);

    void Initialize(int mode, const std::string& bibId, const std::string& requestingLocationName,
                    int requestingLocation, int totalItems, const std::string& author, const std::string& title,
                    const std::string& isbn, int initialCopies, TDateTime initialExpiration, int requestId);

    // The checks in order; the first failure shows its box (change mode
    // with nothing changed shows none).
    bool Validate();
    void SaveButtonClick(ui::TObject* sender);
    void CancelButtonClick(ui::TObject* sender);

    int GetMode() const { return mode_; }
    int GetNumberOfCopies() const { return copies_; }
    TDateTime GetExpirationDate() const { return expiration_; }
    // Whether a placement or change is under way (Save is off meanwhile).
    bool IsBusy() const { return busy_; }
    std::shared_ptr<INewAgencyRequest> GetPlacement() const { return placement_; }

    ui::TLabel* RequestingLocationLabel = nullptr;
    ui::TLabel* RequestingLocationData = nullptr;
    ui::TLabel* NumberOfCopiesLabel = nullptr;
    TOvelNumericEdit* NumberOfCopiesOvelNumericEdit = nullptr;
    ui::TLabel* TotalNumberOfCopiesLabel = nullptr;
    ui::TLabel* ExpirationDateLabel = nullptr;
    ui::TDateTimePicker* ExpirationDateTimePicker = nullptr;
    ui::TGroupBox* GroupBox1 = nullptr;
    ui::TLabel* AuthorLabel = nullptr;
    ui::TLabel* TitleLabel = nullptr;
    ui::TLabel* ISBNLabel = nullptr;
    ui::TLabel* BibIdLabel = nullptr;
    ui::TLabel* AuthorDataLabel = nullptr;
    ui::TLabel* TitleDataLabel = nullptr;
    ui::TLabel* ISBNDataLabel = nullptr;
    ui::TLabel* BibIdDataLabel = nullptr;
    ui::TButton* SaveButton = nullptr;
    ui::TButton* CancelButton = nullptr;

private:
    void Place();
    void Change();

    int mode_ = amNew;
    std::string bibId_;
    int location_ = -1, total_ = 0, requestId_ = 0;
    int copies_ = 0, initialCopies_ = 0;
    TDateTime expiration_ = 0, initialExpiration_ = 0;
    bool busy_ = false;
    std::shared_ptr<INewAgencyRequest> placement_;
};

// The window, modal, owned by owner, on connection; freed when it closes.
// Modal: Save's success and Cancel end it.
void ShowAgencyRequestWindow(ui::TComponent* owner, TConnection* connection, int mode, const std::string& bibId,
                             const std::string& locationName, int location, int total, const std::string& author,
                             const std::string& title, const std::string& isbn, int initialCopies = 0,
                             TDateTime initialExpiration = 0, int requestId = 0);

}  // namespace halvex
