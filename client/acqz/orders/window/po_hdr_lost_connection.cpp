// The order window when its connection is lost: an order with changes stays
// in sight, unbound, and says it was not saved; after a new connection its
// save goes once, whether the lost one reached the server or not.
#include "client/acqz/orders/window/po_hdr_form.h"

#include <string>

#include "client/acqz/orders/po_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace halvex {

using namespace ui;

namespace {

// Posted by a loss to the window: its box comes once the loss has gone round
// every window; a box shown in the middle would let the connection be freed
// under the windows still to be told.
constexpr unsigned kLostNoticeMessage = WM_USER + 219;

constexpr const char* kStoredOrdersDatabase = "DEFAULT-ORDERS";
constexpr int kStoredOrderNumberUse = 5001;

std::string OrderNotSavedText() { return "The order was not saved."; }

}  // namespace

bool TAcqzPO_HdrForm::SaveFailed(TXarMessage* reply, const std::string& prefix)
{
    auto* error = dynamic_cast<TXarError*>(reply);
    if (!error) return false;
    // A failed exchange closed the session: what the server made of the
    // request is not known until a save on a new connection asks.
    TConnection* connection = GetConnection();
    if (connection && connection->GetSessionState() == ssClosed && !unlocking_) saveLost_ = true;
    const std::string text = prefix + error->GetText();
    if (unlocking_) {
        MessageDlg(text, TMsgDlgType::mtError, mbOK);
        return true;
    }
    // The window and its order stay; the box may outlive the connection.
    MessageDlg(text + "\n\n" + OrderNotSavedText(), TMsgDlgType::mtError, mbOK);
    return true;
}

void TAcqzPO_HdrForm::APIErrorHandler(TXarError& notice)
{
    if (!Connection || notice.GetConnection() != static_cast<halvex::TObject*>(Connection)) return;
    const bool destroyed = dynamic_cast<TXarDestroy*>(&notice) != nullptr;
    // A connection closed on purpose, with its session still open, closes
    // the window as ever.
    if (destroyed && Connection->GetSessionState() != ssClosed) {
        THalvexForm::APIErrorHandler(notice);
        return;
    }
    SetConnection(nullptr);
    const bool changed = saveLost_ || (mode_ != pmClosing && mode_ != pmViewOrder && HasOrderChanged()) ||
                         (mode_ == pmViewOrder && limitedUpdate_ && (notesChanged_ || lineChanged_));
    if (!changed) {
        // Nothing to keep: no question in the middle of the loss.
        mode_ = pmClosing;
        Hide();
        Release();
        return;
    }
    // A save that met the loss has said so already.
    if (!saveLost_) PostMessage(kLostNoticeMessage);
    saveLost_ = true;
}

bool TAcqzPO_HdrForm::HandleLostConnectionMessage(TMessage& message)
{
    if (message.Msg != kLostNoticeMessage) return false;
    if (!IsReleased()) MessageDlg(OrderNotSavedText(), TMsgDlgType::mtError, mbOK);
    return true;
}

bool TAcqzPO_HdrForm::RebindAfterLoss()
{
    if (!saveLost_) return true;
    TConnection* connection = GetConnection();
    if (!connection || connection->GetSessionState() == ssClosed) {
        TConnectionHandler* handler = GetConnectionHandler();
        connection = handler ? handler->GetCurrentConnection() : nullptr;
        if (!connection || connection->GetSessionState() == ssClosed) {
            MessageDlg(OrderNotSavedText(), TMsgDlgType::mtError, mbOK);
            return false;
        }
        SetConnection(connection);
    }
    return true;
}

bool TAcqzPO_HdrForm::StoredBeforeLoss()
{
    TConnection* connection = GetConnection();
    if (!saveLost_ || !connection || !order_ || mode_ != pmAddOrder) return false;
    const std::string number = GetOrderNumber();
    if (number.empty()) return false;
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kStoredOrdersDatabase, 1, kStoredOrderNumberUse, number);
    search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
    search->Execute();
    return !search->Failed() && search->GetResultCount() > 0;
}

}  // namespace halvex
