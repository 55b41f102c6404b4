// "Check Out/Renew" when its connection is lost: the window keeps its run
// (what was lent, what was not) instead of closing with it.

#include <algorithm>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_form_internal.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/xar_message.h"

namespace halvex {

using namespace ui;
using namespace checkout_form_internal;

namespace {

std::string JoinedBarcodes(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

void TCircCkOutForm::KeepUnlent(const std::string& itemBarcode)
{
    if (itemBarcode.empty()) return;
    if (std::find(unlentItems_.begin(), unlentItems_.end(), itemBarcode) == unlentItems_.end())
        unlentItems_.push_back(itemBarcode);
}

std::string TCircCkOutForm::LostConnectionReport() const
{
    std::string text = lostText_;
    if (!lentItems_.empty())
        text += "\n\n" + FormText("LostCheckedOut", "Checked out:") + " " + JoinedBarcodes(lentItems_);
    if (!unlentItems_.empty())
        text += "\n\n" + FormText("LostNotCheckedOut", "Not checked out:") + " " + JoinedBarcodes(unlentItems_);
    return text;
}

void TCircCkOutForm::KeepLostRun(const std::string& text)
{
    if (lostText_.empty()) lostText_ = text;
    // Receipts for what was lent print while the connection's settings are still here.
    const bool sorted = sorter_ && sorter_->HasReceipts() && !receipts_->IsMarkedPrinted();
    if (Connection && (receipts_->GetLineCount() > 0 || sorted)) PrintReceipts();
    UpdateFormCaption();
}

void TCircCkOutForm::APIErrorHandler(TXarError& notice)
{
    TConnection* connection = Connection;
    if (!connection || notice.GetConnection() != static_cast<halvex::TObject*>(connection)) return;
    const bool destroyed = dynamic_cast<TXarDestroy*>(&notice) != nullptr;
    // A connection closed on purpose (its session still open) closes the
    // window as ever, and so does a window without a run.
    const bool lost = !lostText_.empty() || !destroyed || connection->GetSessionState() == ssClosed;
    const bool run = !lentItems_.empty() || !unlentItems_.empty();
    if (!lost || !run || renewSession_ || groupWindow_) {
        THalvexForm::APIErrorHandler(notice);
        return;
    }
    KeepLostRun(destroyed ? GetNewMessage("ConnectionClosedByServer") : notice.GetText());
    SetConnection(nullptr);
    UpdateFormCaption();
    // This window tells the librarian, in its caption now and in a box when
    // it closes; a box from the main window in the middle of a scanner's run
    // would swallow the next barcode.
    notice.SetText("");
}

}  // namespace halvex
