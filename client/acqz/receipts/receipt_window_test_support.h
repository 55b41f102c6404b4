/*
 * Notes the print and link calls of the receipt windows in public vectors that a test can read,
 * without printing or opening anything. TReceiptWindowPeers shares each recorder with the
 * program's slot and keeps its own pointer to it, so a test reads the records through that
 * pointer. The two links that are not overridden keep their base answer of nullopt.
 */
#pragma once
// Recording stand-ins for what the receipt windows reach outside their
// room: the receipt printers and the voucher and reminders links.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/receipts/receipt_window_links.h"

namespace halvex::receipt_window_test {

class TRecordingPrintHandler : public IReceiptPrintHandler {
public:
    struct TPrint {
        int32_t POId = -1;
        bool PrintAll = false;
        int PrintRequests = 0;  // copies asking for a print
    };
    void HandleAddResponse(TXarRecAcqzReceipt& receipt, bool printAll) override
    {
        // The copies are counted at the moment of the call. A copy with two of the three flags set
        // counts once, and lines without received copies add nothing.
        TPrint print{receipt.POId, printAll, 0};
        for (int i = 0; i < receipt.GetLineItems().GetCount(); ++i)
            if (const TXarReceivedCopies* copies = receipt.GetLineItems().GetItem(i).GetReceivedCopies())
                for (int c = 0; c < copies->GetCount(); ++c)
                    if (copies->GetCopy(c).PrintReceipt || copies->GetCopy(c).ReturnPrint ||
                        copies->GetCopy(c).ReplacePrint)
                        ++print.PrintRequests;
        Prints.push_back(print);
    }
    void PrintDistribution(TXarReceiptLineItemRec& line, TConnection*, const std::string&, int32_t,
                           const std::string& poText) override
    {
        // Only the pointer is kept, so it may be read just as long as the line still holds that
        // list.
        Distributions.push_back({poText, line.GetDistribution()});
    }
    std::vector<TPrint> Prints;
    // What the line held when it was printed.
    std::vector<std::pair<std::string, const TXarReceiptGroupDistList*>> Distributions;
};

class TRecordingReceiptLinks : public IReceiptWindowLinks {
public:
    std::optional<int32_t> VoucherStatusOf(TConnection*, int32_t vendorId, const std::string& invoiceNumber) override
    {
        // Vendor 12 with invoice A7 is noted as "12 A7".
        VoucherLookups.push_back(std::to_string(vendorId) + " " + invoiceNumber);
        return VoucherStatus;
    }
    void ShowReminders(ui::TComponent*, TConnection*, int32_t poId, int32_t lineNumber) override
    {
        Reminders.push_back({poId, lineNumber});
    }
    // The answer to every lookup; until a test sets it, no voucher is found.
    std::optional<int32_t> VoucherStatus;
    std::vector<std::string> VoucherLookups;
    std::vector<std::pair<int32_t, int32_t>> Reminders;
};

// Installs both for a test and puts the program's defaults back after.
class TReceiptWindowPeers {
public:
    TReceiptWindowPeers()
        : Printer(std::make_shared<TRecordingPrintHandler>()), Links(std::make_shared<TRecordingReceiptLinks>())
    {
        SetReceiptPrintHandler(Printer);
        SetReceiptWindowLinks(Links);
    }
    // This clears the slots whoever filled them, so two of these objects must not be alive at the
    // same time.
    ~TReceiptWindowPeers()
    {
        SetReceiptPrintHandler(nullptr);
        SetReceiptWindowLinks(nullptr);
    }
    std::shared_ptr<TRecordingPrintHandler> Printer;
    std::shared_ptr<TRecordingReceiptLinks> Links;
};

}  // namespace halvex::receipt_window_test
