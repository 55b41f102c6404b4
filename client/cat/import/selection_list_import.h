#pragma once
// "Import To Purchase Requests": a vendor's selection list (ISO 2709) loaded
// record by record into the bibliographic database, each record with a
// qualifier asking the server for a purchase request when what became of
// the record (new, overwriting an existing one, discarded as a duplicate,
// put into the error state) is one of the chosen cases. The choices are
// kept in the registry for the next import.
//
// Modal, on the handler's current connection (the acquisitions "Import
// Records To Purchase Request..."). Keys: the window opens in the vendor
// list; Tab goes on to the category, the four cases, "Mask Records", the
// character set, the file name and its "...", Import and Cancel. Enter is
// Import, Esc Cancel.

#include <cstdint>
#include <memory>
#include <string>

#include "client/cat/import/import_counters.h"
#include "client/protocol/records/generic_record.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"
#include "utilities/settings/registry_interface.h"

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
}  // namespace ui

// The qualifier (1.2.840.10003.10.1000.24.2) of a selection list's record:
// (4, 3) holding (4, 4) the vendor, (4, 5) the category, an empty (4, 6)
// to (4, 9) for each chosen case and (4, 10) whether to mask the record.
class TSelectionListQualifier {
public:
    TSelectionListQualifier() = delete;
    static TPartialPtr<TXarGenericRecord> Create(int32_t vendor, int32_t category, bool isNew, bool overwrites,
                                                 bool discarded, bool inErrorState, bool mask);
};

// The window's choices, section "SELECTION_LIST_IMPORT".
class TPurchaseRequestImportRegistry {
public:
    TPurchaseRequestImportRegistry();

    std::string ReadFileName() const;
    void WriteFileName(const std::string& value);
    // A set's name, or its number as text; "UTF-8" when none was kept.
    std::string ReadCharacterSetByIndex() const;
    void WriteCharacterSetByIndex(const std::string& value);
    bool ReadIsNew() const;
    void WriteIsNew(bool value);
    bool ReadOverwrites() const;
    void WriteOverwrites(bool value);
    bool ReadIsDiscarded() const;
    void WriteIsDiscarded(bool value);
    bool ReadInErrorState() const;
    void WriteInErrorState(bool value);
    std::string ReadVendor() const;
    void WriteVendor(const std::string& value);
    std::string ReadCategory() const;
    void WriteCategory(const std::string& value);

private:
    TRegistryInterface registry_;
};

class TPurchaseRequestImportForm : public THalvexForm {
public:
    TPurchaseRequestImportForm(ui::TComponent* owner, TConnection* connection);
    ~TPurchaseRequestImportForm() override;

    // Made on the connection, shown modally, freed.
    static void Execute(TConnection* connection);
    // The acquisitions action's window.
    static void RegisterWindow();

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void BrowseBtnClick();
    void ImportButtonClick();

    // Tells the user what is missing; false then.
    bool CheckInput();
    // The checks, the file, the choices kept, then the question about another file.
    void RunImport();
    // Every record of the file sent as the window's choices say; "Import"
    // stays disabled afterwards (RunImport's question enables it).
    void ImportFile(const std::string& file);
    // -1 with no entry chosen, 0 for the empty first one, else the vendor.
    int32_t GetVendorId() const;
    // The code of the chosen category (acquisitions parameter 10066); -1 for none.
    int32_t GetCategoryCode() const;
    // The chosen set's number; -1 for none.
    int GetCharacterSet() const;
    bool IsRunning() const;
    void ResetCounters();
    int GetTotal() const { return total_; }
    int GetFailed() const { return failed_; }
    int GetErrors() const { return errors_; }
    int GetSuccesses() const { return successes_; }
    std::string Text(const char* message) const;

    ui::TLabel* VendorLabel;
    TOvelComboBox* VendorComboBox;
    ui::TLabel* CategoryLabel;
    ui::TComboBox* CategoryComboBox;
    ui::TLabel* CasesLabel;
    ui::TCheckBox* IsNewCheckBox;
    ui::TCheckBox* OverwritesCheckBox;
    ui::TCheckBox* IsDiscardedCheckBox;
    ui::TCheckBox* InErrorStateCheckBox;
    ui::TCheckBox* MaskCheckBox;
    ui::TLabel* CharacterSetLabel;
    ui::TComboBox* CharacterSetComboBox;
    ui::TLabel* FileNameLabel;
    ui::TEdit* FileNameEdit;
    ui::TButton* BrowseBtn;
    ui::TGroupBox* StatusGroupBox;
    TImportCounters Counters;
    ui::TButton* ImportButton;
    ui::TButton* CancelButton;
    ui::TOpenDialog* OpenDialog;

private:
    void LoadLists();
    void ApplyRegistry();
    void SaveRegistry();
    void ProcessRecord(TMARCRec& record, int characterSet);
    void ShowCounters();

    int total_ = 0;
    int failed_ = 0;
    int errors_ = 0;
    int successes_ = 0;
    bool closeAccepted_ = false;
    std::unique_ptr<TExportFileReader> reader_;
    TMsgDispForm* messages_ = nullptr;
};

}  // namespace halvex
