#pragma once
// "Receipts": the receipt of one order, line by line, where staff receive:
// a line at a time in "Line Item Receipt Information", several at once with
// "Express Receive", or volume by volume in a multi-volume order. Save sends
// every received copy (operation 1); a window opened for update that is not
// saved gives the receipt back with a release (operation 4) and refuses to
// close until one of them was sent.
//
// Express Receive starts each line from a fresh template, so no line takes
// an address, location or volume an earlier line left behind. Until the
// "Volume/Parts" chooser exists, a volume expand takes every part not yet
// fully received. Cancel in the line window leaves the line as it was
// before the expand (copies a volume expand added go again).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/receipts/receipt_record.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TAcqzStatuses;
class TAPISearch;
class TMessageString;
class TVendorRecord;
class TXarAddResponse;
namespace ui {
class TButton;
class TMenuItem;
class TPopupMenu;
class TGroupBox;
class TLabel;
class TRadioButton;
class TStringTree;
class TVirtualNode;
}  // namespace ui

class TAcqzReceiptsForm : public THalvexForm {
public:
    enum : int { kAddUpdate = 0, kView = 1, kDone = 3 };
    enum : int {
        colLine,
        colNotes,
        colVendorTitleId,
        colStdNo,
        colTitle,
        colLocation,
        colOrdered,
        colReceived,
        colLineStatus,
        colCondition
    };

    explicit TAcqzReceiptsForm(ui::TComponent* owner);
    ~TAcqzReceiptsForm() override;

    // The window's legacy texts (section "OldMessagesModule", key
    // "TAcqzReceiptsForm" and the name), the English one without an entry.
    static std::string UnitText(const char* key, const char* english);

    void ShowReceipt(const TXarRecAcqzReceipt& receipt, int mode, int lineFilter);
    void ReleaseReceipt(const TXarRecAcqzReceipt& receipt);
    void HandleServerMessage(TXarPDU& pdu) override;

    // The line the line buttons act on (the selected-line rule); nullptr.
    TXarReceiptLineItemRec* SelectedLine() const;
    // The lines of the selected rows, in tree order.
    std::vector<TXarReceiptLineItemRec*> SelectedLines() const;
    TXarRecAcqzReceipt* GetReceipt() const { return receipt_.get(); }
    TVendorRecord* GetVendorRecord() const { return vendorRecord_.get(); }
    std::string POText() const;

    void ExpandBtnClick();
    void ExpressBtnClick();
    void DistributionButtonClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void PrintAllButtonClick();
    void ItemReminderBtnClick();
    void ReminderBtnClick();
    void ViewNotesBtnClick();
    void ViewPONotesBtnClick();
    // The line buttons for the selected line.
    void UpdateLineButtons();

    int Mode = kDone;
    int LineFilter = -1;
    bool MultiVolume = false;
    int32_t VendorInstitutionId = -1;
    int32_t DistributionMode = 0;
    bool PriorityLineNotes = false;
    int32_t VoucherStatusId = -1;

    ui::TLabel* POLabelsLabel;
    ui::TLabel* POLabel;
    ui::TLabel* VendorLabelsLabel;
    ui::TLabel* VendorLabel;
    ui::TGroupBox* LineItemGroupBox;
    ui::TButton* ExpandBtn;
    ui::TButton* ExpressBtn;
    ui::TButton* ItemReminderBtn;
    ui::TButton* DistributionButton;
    ui::TButton* ViewNotesBtn;
    ui::TStringTree* LineItemTree;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;
    ui::TButton* OKBtn;
    ui::TGroupBox* SavingRadioGroup;
    ui::TRadioButton* ExitRadioButton;
    ui::TRadioButton* RepeatRadioButton;
    ui::TRadioButton* InvoiceRadioButton;
    ui::TButton* ViewPONotesBtn;
    ui::TButton* ReminderBtn;
    ui::TButton* PrintAllButton;
    // "What's This?" and "Search Acquisitions" (the acquisitions search action).
    ui::TPopupMenu* ReceiptsPopupMenu;
    ui::TMenuItem* SearchAcquisitionsMenuItem;
    TMessageString* ItemsAreRequested;
    TMessageString* ItemIsRequested;
    TMessageString* WhenClosing;
    TMessageString* LineNote;
    TMessageString* NoReceipts;
    TMessageString* BibDeleted;
    TMessageString* SelectLineItemToEdit;

protected:
    void BeforeShow() override;

private:
    bool CheckReceipt();
    void FindVendor();
    void VendorAnswer(TAPISearch& search);
    void ShowVendorNotes();
    void FillTree();
    void RefreshTree(TXarReceiptLineItemRec* reselect);
    void RowText(ui::TVirtualNode* node, int column, std::string& text);
    int CompareRows(ui::TVirtualNode* a, ui::TVirtualNode* b, int column);
    TXarReceiptLineItemRec* LineOf(ui::TVirtualNode* node) const;
    std::string StatusName(int32_t id) const;
    std::string ConditionName(int32_t id) const;
    void MarkChanged();
    void OpenLineWindow(TXarReceiptLineItemRec& line, std::unique_ptr<TXarReceivedCopies> before);
    void TakeEditedLine(TXarReceiptLineItemRec& line, TXarReceiptLineItemRec& edited);
    void VolumeExpand(TXarReceiptLineItemRec& line);
    std::unique_ptr<TXarReceivedCopyRec> TemplateCopy() const;
    void SendModify(int32_t operation);
    void Answer(TXarAddResponse& answer);
    void StoreSaveChoice();
    void SearchPOForInvoice();
    void ProceedToInvoices(TAPISearch& search);
    void FollowSaveChoice(bool afterSave);

    TPartialPtr<TXarRecAcqzReceipt> receipt_;
    TPartialPtr<TVendorRecord> vendorRecord_;
    std::unique_ptr<TAcqzStatuses> lineStatuses_;
    std::unique_ptr<TAcqzStatuses> receiptStatuses_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool closing_ = false;
    int32_t lastOperation_ = 0;
    std::vector<std::string> notesShown_;
};

}  // namespace halvex
