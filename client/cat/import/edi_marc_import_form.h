#pragma once
// "Import MARC Orders/Requests": a vendor's ISO 2709 file read record by
// record, each converted to UTF-8 from the chosen character set and either
// saved to the server as a new record with the order qualifier (vendor,
// workflow, masked, destination), from which the server makes an order or a
// purchase request, or opened in a MARC editor. The counters live in the
// window only.
//
// A user who may not mask records sees "Mask Records" disabled and sends
// unmasked records whatever it shows. The server's messages of a run go to
// one message window, shown at the end when it holds any. The run ends
// with a message when the file no longer holds a record it counted.
//
// Modal (ShowEDIMARCImport, or the acquisitions action through the window
// registry). Keys: the window opens in the file name; Tab goes on to the
// character set and vendor lists (letter keys choose in them), the workflow
// and destination buttons, "Mask Records", Import and Cancel. Enter is
// Import, Esc Cancel.

#include <memory>
#include <string>

#include "client/cat/import/import_counters.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TExportFileReader;
class TMARCRec;
class TMsgDispForm;
class TOvelComboBox;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TOpenDialog;
class TRadioButton;
}  // namespace ui

class TEDIMARCImportForm : public THalvexForm {
public:
    TEDIMARCImportForm(ui::TComponent* owner, TConnection* connection);
    ~TEDIMARCImportForm() override;

    // Made owned by the application on the connection, shown modally, freed.
    static void ShowEDIMARCImport(TConnection* connection);

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void BrowseBtnClick();
    void ImportButtonClick();
    void CancelButtonClick();
    void MARCOrdersRadioClick();
    void MARCRequestsRadioClick();
    void SaveToDBRadioClick();
    void OpenRecordRadioClick();

    void LoadVendors();
    // Tells the user what is missing; false then.
    bool CheckInput();
    void RunImport();
    // True when the server saved it.
    bool SaveRecord(TMARCRec& record);
    // -1 with no entry chosen, 0 for the empty first one, else the vendor.
    int GetVendorId() const;
    void ConvertCharacterSet(TMARCRec& record, int code);
    void AskForAnotherFile();
    // Whether the window may close: at once when no run goes on, else when
    // the user stops the run.
    bool CanStop();
    void ResetCounters();

    bool IsRunning() const;
    int GetWorkflow() const { return Workflow; }
    int GetDestination() const { return Destination; }
    // The last run's message window while it is open; nullptr otherwise.
    TMsgDispForm* GetRunMessages() const;
    std::string Text(const char* message) const;

    ui::TLabel* FileNameLabel;
    ui::TEdit* FileNameEdit;
    ui::TButton* BrowseBtn;
    ui::TLabel* CharacterSetLabel;
    ui::TComboBox* CharacterSetComboBox;
    ui::TLabel* VendorLabel;
    TOvelComboBox* VendorComboBox;
    ui::TGroupBox* WorkflowGroupBox;
    ui::TRadioButton* MARCOrdersRadio;
    ui::TRadioButton* MARCRequestsRadio;
    ui::TGroupBox* DestinationGroupBox;
    ui::TRadioButton* SaveToDBRadio;
    ui::TRadioButton* OpenRecordRadio;
    ui::TCheckBox* MaskCheckBox;
    ui::TGroupBox* StatusGroupBox;
    TImportCounters Counters;
    ui::TButton* ImportButton;
    ui::TButton* CancelButton;
    ui::TOpenDialog* OpenDialog;

private:
    void ShowCounters();

    int Workflow = 1;
    int Destination = 1;
    bool maskPermitted_ = true;
    bool closeAccepted_ = false;
    int total_ = 0;
    int failed_ = 0;
    int errors_ = 0;
    int successes_ = 0;
    std::unique_ptr<TExportFileReader> reader_;
    TMsgDispForm* messages_ = nullptr;
};

}  // namespace halvex
