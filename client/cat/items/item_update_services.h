#pragma once
// What an item save needs beyond the server: the questions it asks the user
// (the last serviceable copy, requests that become cancellable), the
// "Messages" window of one exchange, the check-in the server asks for after
// a save, and the satisfied-request slip that check-in may print. The
// program installs the shell's dialogs, the circulation desk's check-in and
// the receipts' slip printer; until it does, questions answer No, messages
// go to the caller's reporter, the check-in is sent as a plain circulation
// check-in, and no slip is printed.

#include <memory>
#include <string>

#include "client/protocol/search/api_search.h"
#include "utilities/message_interface.h"

namespace halvex {

class TXarESUpdateRequest;
class TXarMessage;

class IItemUpdateDialogs {
public:
    virtual ~IItemUpdateDialogs() = default;
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // A warning with Yes and No; true for Yes.
    virtual bool Warn(const std::string& text) = 0;
    // An error with an OK button.
    virtual void ShowError(const std::string& text) = 0;
    // A new "Messages" window for one exchange; nullptr: the caller's reporter.
    virtual std::shared_ptr<IMessageReporter> NewMessageWindow() = 0;
};

class ICheckInSender {
public:
    virtual ~ICheckInSender() = default;
    // Checks the item in; the reply (nullptr when none came).
    virtual std::unique_ptr<TXarMessage> CheckIn(const std::string& barcode, const ISearchConnectionPtr& connection) = 0;
};

class IRequestSlipPrinter {
public:
    virtual ~IRequestSlipPrinter() = default;
    // The satisfied-request slip of a check-in reply whose request the item
    // now satisfies (its status 4705 or 5700, with its title and request).
    virtual void PrintSatisfiedRequestSlip(const TXarMessage& checkInReply, const ISearchConnectionPtr& connection) = 0;
};

// nullptr restores the defaults.
void SetItemUpdateDialogs(std::shared_ptr<IItemUpdateDialogs> dialogs);
IItemUpdateDialogs& GetItemUpdateDialogs();
void SetCheckInSender(std::shared_ptr<ICheckInSender> sender);
ICheckInSender& GetCheckInSender();
void SetRequestSlipPrinter(std::shared_ptr<IRequestSlipPrinter> printer);

// The texts of the questions and errors (the language table's, else these).
std::string ItemUpdateText(const char* section, const char* key, const char* fallback);

// Diagnostics an item update acts on.
enum : int {
    kDiagLastServiceableItem = 5020,
    kDiagRequestsCancellable = 5021,
    kDiagCheckInItem = 24047,
};

class TLastServiceableHandler {
public:
    // "ConfirmLastServiceableItemDelete" for a delete, else "...Modify";
    // on Yes adds flag 30 when addQualifier is set.
    static bool Confirm(TXarESUpdateRequest& request, bool addQualifier);
};

class TRequestCancelHandler {
public:
    // "ConfirmItemStatusAdd" as a warning; on Yes adds flag 31.
    static bool Confirm(TXarESUpdateRequest& request);
    static void AddQualifier(TXarESUpdateRequest& request);
};

class TCheckInHandler {
public:
    // Nothing for an empty barcode; failures end in a "CkIn: " error.
    static void CheckIn(const std::string& barcode, const ISearchConnectionPtr& connection);
    // Only while "PrintRequestSlipForNewItem" is on; "NoRequestSlip" when the
    // reply has no check-in data.
    static void PrintRequestSlip(const TXarMessage* response, const ISearchConnectionPtr& connection);
};

}  // namespace halvex
