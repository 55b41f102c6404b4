/*
 * Lists the orders a search found, by number and vendor name, and turns the focused row into the
 * text and use for the next search. Both the row text and the choice go through ReceiptOfRow, so a
 * record is read when its row is first needed. SearchText, Search and InstitutionId have to be set
 * before the form is shown, because showing it reads them to fill the caption, the vendors and the
 * row count.
 */
#include "client/acqz/receipts/receipt_by_id_form.h"

#include <sstream>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/algorithms.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// "AB / 1200" has a word "/" of its own; "AB/1200" does not.
bool RcbHasSlashWord(const std::string& number)
{
    // Extraction splits at white space and skips runs of it, so "A/B 1200" gives "A/B" and "1200"
    // and no match, while "100 /" matches on its second word. An empty number gives no words and
    // so false.
    std::istringstream words(number);
    std::string word;
    while (words >> word)
        if (word == "/") return true;
    return false;
}

}  // namespace

TReceiptByIdForm::TReceiptByIdForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ReceiptByIdForm");
    designCaption_ = "Receipt/PO By Id -";
    SetCaption(designCaption_);
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(430, 304);
    ReceiptSearchRecordTree = new TStringTree(this);
    ReceiptSearchRecordTree->SetName("ReceiptSearchRecordTree");
    ReceiptSearchRecordTree->SetRowSelect(true);
    ReceiptSearchRecordTree->AddColumn("PO Id", 200);
    ReceiptSearchRecordTree->AddColumn("Vendor", 200);
    ReceiptSearchRecordTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        RowText(node, column, text);
    };
    const TChooserButtons buttons = LayOutChooser(*this, *ReceiptSearchRecordTree, [this] { Choose(); });
    OKButton = buttons.OK;
    CancelButton = buttons.Cancel;
    NonSelected = new TMessageString(this, "NonSelected", "A PO must be selected.");
}

void TReceiptByIdForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    LoadReceipts();
    SetActiveControl(ReceiptSearchRecordTree);
}

void TReceiptByIdForm::LoadReceipts()
{
    SetCaption(designCaption_ + " - " + SearchText);
    // The old vendors and rows go first, so without a connection the form shows an empty tree
    // rather than the previous result.
    vendors_ = nullptr;
    ReceiptSearchRecordTree->Clear();
    if (IParameterSource* connection = GetConnection()) {
        vendors_ = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(InstitutionId);
        // This sets the number of rows only; it reads no receipt itself.
        ReceiptSearchRecordTree->SetRootNodeCount(Search ? Search->GetResultCount() : 0);
    }
}

TXarRecAcqzReceipt* TReceiptByIdForm::ReceiptOfRow(int row)
{
    // The cast also passes on a null record as nullptr, so callers test the result before using
    // it.
    return dynamic_cast<TXarRecAcqzReceipt*>(
        FetchChooserRow(Search, row, kFetchCount, *this, *ReceiptSearchRecordTree, fetching_));
}

void TReceiptByIdForm::RowText(TVirtualNode* node, int column, std::string& text)
{
    // Cleared first, so a row without a receipt, or one whose vendor id has no match, shows blank.
    text.clear();
    TXarRecAcqzReceipt* receipt = node ? ReceiptOfRow(node->Index()) : nullptr;
    if (!receipt) return;
    if (column == 0) {
        text = receipt->PONumber;
    } else if (column == 1 && vendors_) {
        TVendorMatch match(receipt->VendorId);
        if (const IVendorPtr vendor = FirstMatch<IVendor>(vendors_, match)) text = vendor->GetName();
    }
}

void TReceiptByIdForm::Choose()
{
    TVirtualNode* node = ReceiptSearchRecordTree->GetFocusedNode();
    TXarRecAcqzReceipt* receipt = node ? ReceiptOfRow(node->Index()) : nullptr;
    // No focused row and a focused row without a receipt end the same way: the message appears and
    // the form stays open.
    if (!receipt) {
        MessageDlg(GetFormMessage(this, NonSelected), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (RcbHasSlashWord(receipt->PONumber)) {
        ChosenText = receipt->PONumber;
        ChosenUse = kUseOrderNumber;
    } else {
        ChosenText = std::to_string(receipt->POId);
        ChosenUse = kUseOrderId;
    }
    // Set last, once ChosenText and ChosenUse hold a matching pair for the caller to read.
    SetModalResult(mrOk);
}

}  // namespace halvex
