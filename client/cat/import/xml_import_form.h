#pragma once
// "XML Record Import": every record of a MARCXML or MODS file goes to the
// server as an Update of its own ("Cataloging system XML operation", the
// record as an XML document, the user's general and bibliographic load
// options), the next only after the answer to the one before. The answers
// are counted in the cataloguing settings ("XMLImport..." counters), kept
// in the import diagnostics file and the run's error log, and summed up in
// the statistics report beside the file when the run ends. Cancel during a
// run stops the sending (the run then ends with its report); closing the
// window during a run does the same, and the window closes when the run has
// ended. Each use of "Import XML Records..." opens a new window on the
// current connection.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TImportErrorLog;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TOpenDialog;
}  // namespace ui

class TXMLImportForm : public THalvexForm {
public:
    explicit TXMLImportForm(ui::TComponent* owner);
    ~TXMLImportForm() override;

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void OKButtonClick();
    void CancelButtonClick();
    void BrowseBtnClick();
    void RecordElementComboBoxChange();

    // The OK button's run.
    void RunImport();
    void SetRecordCount(const std::string& text);
    // The answer to each record's Update.
    void HandleServerMessage(TXarPDU& pdu) override;

    // True while no run goes on, or when the user asked a run to stop.
    bool IsCancelled() const { return Cancelled; }
    bool IsRunning() const { return running_; }
    std::string Text(const char* message) const;

    ui::TLabel* FileNameLabel;
    ui::TEdit* FileNameEdit;
    ui::TButton* BrowseBtn;
    ui::TLabel* RecordElementLabel;
    ui::TComboBox* RecordElementComboBox;
    ui::TLabel* RecordCountCaptionLabel;
    ui::TLabel* RecordCountLabel;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    ui::TOpenDialog* OpenDialog;

private:
    friend class TXMLRecordImportUtils;

    bool Cancelled = true;
    bool running_ = false;
    bool closeAfterRun_ = false;
    std::vector<std::string> successes_;
    std::vector<std::string> errorStates_;
    std::vector<std::string> duplicates_;
    std::unique_ptr<TImportErrorLog> errorLog_;
};

// The scanning and sending of a run.
class TXMLRecordImportUtils {
public:
    // "MARCXML" is the element "record", "MODS" "mods"; any other text is
    // the element's name itself.
    static std::string ElementNameOf(const std::string& entry);
    static void ImportFile(TXMLImportForm& form, const std::string& fileName, const std::string& entry);
    // Resets the run's counters, reads the file (one that is not well formed
    // is reported and nothing is sent) and sends its records one by one.
    static void ImportRecords(TXMLImportForm& form, const std::string& fileName, const std::string& elementName);
    // Nothing without a connection.
    static void SendRecord(TXMLImportForm& form, const std::string& document);
};

}  // namespace halvex
