/*
 * Connects the label windows and print managers with the modules that ask for labels, by
 * installing implementations of the interfaces those modules call. Installing sets the progress
 * factory, the registration office service, the saved list actions and the saved list search
 * window; removing takes them back. The services look up the current connection when a label job
 * starts instead of storing one, so they can be installed before anyone logs in. The registration
 * office service wraps the one that was there before it and hands that one back on removal.
 */
#include "client/app/label_services.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/cat/items/batch_item_editor.h"
#include "client/circ/patron_editor/patron_address_labels.h"
#include "client/opac/narrowing/saved_list_search_form.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_file_handler.h"
#include "client/output/labels/label_printing_progress_form.h"
#include "client/output/labels/spine_label_print_manager.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

// Null when no connection handler exists.
TConnection* CurrentLabelConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// The patron labels' progress in the output module's window. The user may
// close the window while the run goes on: from then on it shows nothing.
class TLabelWindowProgress : public ILabelProgress {
public:
    TLabelWindowProgress() : form_(ui::Create<TLabelPrintingProgressForm>(&ui::Application()))
    {
        // The callback holds its own share of the flag instead of this object, because the window
        // can outlive the progress object and its destruction must still have a valid flag to
        // write to.
        const std::shared_ptr<bool> open = open_;
        form_->OnDestroy = [open](ui::TObject*) { *open = false; };
        form_->Show();
    }
    void SetTotal(int total) override
    {
        if (Open()) form_->SetTotal(total);
    }
    void SetCurrent(int current) override
    {
        if (Open()) form_->SetCurrent(current);
    }
    void SetCloseEnabled(bool enabled) override
    {
        if (Open()) form_->SetCloseEnabled(enabled);
    }
    void SetCompleted() override
    {
        if (Open()) form_->SetCompleted(true);
    }
    // A closed window counts as a cancel, so a run that asks is told to stop once the user has
    // closed it.
    bool IsCancelled() override { return !Open() || form_->IsCancelled(); }

private:
    // The flag has to be tested first: once the window is destroyed, form_ dangles and must not be
    // touched. The second test covers a window that is released but not yet destroyed.
    bool Open() const { return *open_ && !form_->IsReleased(); }

    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
    // Belongs to the application, not to this object, so the window stays on screen after the run
    // has dropped its progress.
    TLabelPrintingProgressForm* form_;
};

// Publisher labels here; the letters stay with the service installed before.
class TLabelRegistrationOffice : public IRegistrationOfficeService {
public:
    explicit TLabelRegistrationOffice(std::shared_ptr<IRegistrationOfficeService> letters)
        : letters_(std::move(letters))
    {
    }
    void HoldPublisherForLabels(const TMARCRec& record) override
    {
        TAppendLabelForm::ShowPublisherLabel(CurrentLabelConnection(), record);
    }
    void ClearPublisherLabels() override { TLabelFileHandler::ClearPublisherLabelFile(); }
    void OpenLetter(TRegistrationLetter letter, TConnection* connection, int64_t controlNumber) override
    {
        letters_->OpenLetter(letter, connection, controlNumber);
    }
    void AddToLetter(TRegistrationLetter letter, TConnection* connection,
                     const std::vector<std::string>& line) override
    {
        letters_->AddToLetter(letter, connection, line);
    }
    void OpenLetterForEntry(int letter, TConnection* connection, const std::string& term,
                            const std::string& displayText) override
    {
        letters_->OpenLetterForEntry(letter, connection, term, displayText);
    }
    // Lets removal put the wrapped service back.
    const std::shared_ptr<IRegistrationOfficeService>& Letters() const { return letters_; }

private:
    std::shared_ptr<IRegistrationOfficeService> letters_;
};

// An item pairs a barcode with a count. Spine labels get the pairs whole, while patron labels and
// withdrawals take just the barcodes.
class TProgramSavedListActions : public ISavedListActions {
public:
    void PrintItemLabels(const std::string& templateFile, const TItems& items) override
    {
        TSpineLabelPrintManager(CurrentLabelConnection()).PrintLabels(items, templateFile);
    }
    // A patron's label once, whatever the list's count.
    void PrintPatronLabels(const std::string& templateFile, const TItems& items) override
    {
        // The count is dropped here: {"P1", 3} becomes the single entry "P1".
        std::vector<std::string> barcodes;
        for (const auto& item : items) barcodes.push_back(item.first);
        TPatronLabelManager(CurrentLabelConnection()).GenerateLabels(barcodes, templateFile);
    }
    bool IsBatchItemEditorOpen() override { return TBatchItemEditorForm::FindOpen() != nullptr; }
    void StartWithdrawal(const TItems& items, const std::string& listName, const std::string& withdrawalType) override
    {
        std::vector<std::string> barcodes;
        for (const auto& item : items) barcodes.push_back(item.first);
        TBatchItemEditorForm::StartWithdrawal(barcodes, listName, withdrawalType);
    }
};

}  // namespace

void InstallLabelServices()
{
    // A factory, so that each request for a progress creates a window of its own.
    SetLabelProgressFactory([] { return std::make_shared<TLabelWindowProgress>(); });
    std::shared_ptr<IRegistrationOfficeService> office = GetRegistrationOfficeService();
    // Wraps only when the wrapper is not in place yet. A second install would otherwise wrap the
    // wrapper, and one removal would then uncover the inner one instead of the original service.
    if (!std::dynamic_pointer_cast<TLabelRegistrationOffice>(office))
        SetRegistrationOfficeService(std::make_shared<TLabelRegistrationOffice>(std::move(office)));
    SetSavedListActions(std::make_shared<TProgramSavedListActions>());
    RegisterSavedListSearchWindow(true);
}

void RemoveLabelServices()
{
    SetLabelProgressFactory(nullptr);
    // A service that someone else has set in the meantime fails this cast and stays installed; the
    // saved list actions below are treated alike.
    if (auto office = std::dynamic_pointer_cast<TLabelRegistrationOffice>(GetRegistrationOfficeService()))
        SetRegistrationOfficeService(office->Letters());
    if (dynamic_cast<TProgramSavedListActions*>(GetSavedListActions())) SetSavedListActions(nullptr);
    RegisterSavedListSearchWindow(false);
}

}  // namespace halvex
