/*
 * Keeps one process-wide slot each for the dialogs, the check-in sender and the slip printer, and
 * runs the steps around an item save through whatever they hold. An empty dialogs or sender slot
 * falls back to a built-in object, so those two getters can return a reference; an empty printer
 * slot means no slip. The two confirming handlers mark the update request only after a Yes, so a
 * No leaves it as it was. The check-in handler sends the barcode and hands a circulation reply to
 * the slip step, which decides whether to print.
 */
#include "client/cat/items/item_update_services.h"

#include "client/protocol/cat/es_update.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/xar_message.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// Without the shell nobody can answer: a question is a No.
class TNoItemUpdateDialogs : public IItemUpdateDialogs {
public:
    bool Confirm(const std::string&) override { return false; }
    bool Warn(const std::string&) override { return false; }
    void ShowError(const std::string& text) override { ShowErrorBox(text); }
    std::shared_ptr<IMessageReporter> NewMessageWindow() override { return nullptr; }
};

class TPlainCheckInSender : public ICheckInSender {
public:
    std::unique_ptr<TXarMessage> CheckIn(const std::string& barcode, const ISearchConnectionPtr& connection) override
    {
        TXarCkInRequest request(connection->GetConnectionObject());
        request.SetText(1, barcode);
        return connection->SendRequest(request);
    }
};

// The slot is a function-local static, built at the first call, so installing dialogs works even
// during another file's static initialisation. It is returned by reference because the setter
// assigns through it.
std::shared_ptr<IItemUpdateDialogs>& Dialogs()
{
    static std::shared_ptr<IItemUpdateDialogs> dialogs;
    return dialogs;
}

std::shared_ptr<ICheckInSender>& Sender()
{
    static std::shared_ptr<ICheckInSender> sender;
    return sender;
}

std::shared_ptr<IRequestSlipPrinter>& Printer()
{
    static std::shared_ptr<IRequestSlipPrinter> printer;
    return printer;
}

}  // namespace

void SetItemUpdateDialogs(std::shared_ptr<IItemUpdateDialogs> dialogs) { Dialogs() = std::move(dialogs); }

// The reference holds only until the next SetItemUpdateDialogs, since the slot may be the last
// owner. Fetch it per use, as the handlers here do.
IItemUpdateDialogs& GetItemUpdateDialogs()
{
    static TNoItemUpdateDialogs none;
    return Dialogs() ? *Dialogs() : none;
}

void SetCheckInSender(std::shared_ptr<ICheckInSender> sender) { Sender() = std::move(sender); }

ICheckInSender& GetCheckInSender()
{
    static TPlainCheckInSender plain;
    return Sender() ? *Sender() : plain;
}

void SetRequestSlipPrinter(std::shared_ptr<IRequestSlipPrinter> printer) { Printer() = std::move(printer); }

std::string ItemUpdateText(const char* section, const char* key, const char* fallback)
{
    // An empty translation counts as none, so a question never appears without text.
    const std::string text = TranslateMessage(section, key);
    return text.empty() ? fallback : text;
}

bool TLastServiceableHandler::Confirm(TXarESUpdateRequest& request, bool addQualifier)
{
    // Only uaDelete gets the delete wording; every other action is asked about as a change.
    const std::string text =
        request.GetAction() == TXarESUpdateRequest::uaDelete
            ? ItemUpdateText("GeneralDataModule", "ConfirmLastServiceableItemDelete",
                             "This is the last serviceable item record associated with the corresponding parent "
                             "record. Are you sure you want to delete this item record from the database?")
            : ItemUpdateText("GeneralDataModule", "ConfirmLastServiceableItemModify",
                             "Your changes will make the last serviceable item record associated with the "
                             "corresponding parent record unserviceable. Are you sure you want to save this item "
                             "record to the database?");
    if (!GetItemUpdateDialogs().Confirm(text)) return false;
    // With addQualifier false the answer is returned and the request stays unmarked, leaving the
    // flag to the caller.
    if (addQualifier) request.SetLastItemConfirmed();
    return true;
}

bool TRequestCancelHandler::Confirm(TXarESUpdateRequest& request)
{
    const std::string text = ItemUpdateText(
        "CatModule", "ConfirmItemStatusAdd",
        "Warning: Adding this status will qualify some or all requests in the request queue to be cleared by the use "
        "of the Unsatisfied Request Cancellation report.  Do you want to proceed?");
    if (!GetItemUpdateDialogs().Warn(text)) return false;
    AddQualifier(request);
    return true;
}

// Flag 31 joins the request's one qualifier record, beside 30 or 26.
void TRequestCancelHandler::AddQualifier(TXarESUpdateRequest& request) { request.SetRequestCancelConfirmed(); }

// Exceptions from the sending and from the slip both end here as an error box, so the caller
// carries on.
void TCheckInHandler::CheckIn(const std::string& barcode, const ISearchConnectionPtr& connection)
{
    if (barcode.empty()) return;
    try {
        std::unique_ptr<TXarMessage> reply = GetCheckInSender().CheckIn(barcode, connection);
        // The cast gives null for a missing reply and for one of another class alike, so neither
        // reaches the slip step and its "NoRequestSlip" error.
        if (dynamic_cast<const TXarCkInResponse*>(reply.get())) PrintRequestSlip(reply.get(), connection);
    } catch (const std::exception& e) {
        GetItemUpdateDialogs().ShowError(std::string("CkIn: ") + e.what());
    }
}

void TCheckInHandler::PrintRequestSlip(const TXarMessage* response, const ISearchConnectionPtr& connection)
{
    // Tested first, so with the setting off even a reply without data raises no error.
    if (!TCatalogingRegistryInterface().GetPrintRequestSlipForNewItem()) return;
    const auto* checkIn = dynamic_cast<const TXarCkInResponse*>(response);
    if (!checkIn || !checkIn->BibInfo() || !checkIn->RequestInfo()) {
        GetItemUpdateDialogs().ShowError(
            ItemUpdateText("CircModule", "NoRequestSlip", "Sorry, the Request slip could not be printed."));
        return;
    }
    const int status = checkIn->GetStatus();
    // Any other status ends quietly, with no slip and no error.
    if (status != kCkInHeldForRequest && status != kCkInInTransit) return;
    if (Printer()) Printer()->PrintSatisfiedRequestSlip(*checkIn, connection);
}

}  // namespace halvex
