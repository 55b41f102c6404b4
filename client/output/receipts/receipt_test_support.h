#pragma once
// What the receipt printouts' tests share: print records of received copies
// built in memory, templates written into the user's data folder, and an
// enriched-field handler that names each value by its type and value ids.
// Header only: for *_test.cpp files.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/output/letters/acqz_file_parser.h"
#include "utilities/date_time.h"

namespace halvex::receipt_output_test {

inline void WriteTemplate(const std::string& dataFolder, const std::string& name, const std::string& text)
{
    std::filesystem::create_directories(dataFolder);
    std::ofstream(dataFolder + "/" + name, std::ios::binary) << text;
}

inline std::unique_ptr<TXarPrintReceipt> Slip(const std::string& printFile, const std::string& title = "Dune")
{
    auto r = std::make_unique<TXarPrintReceipt>();
    r->OrderIdText = "5001";
    r->OrderNumber = "AB/100";
    r->LineNumber = "1";
    r->Title = title;
    r->BibId = "101";
    r->StdNumber = "0441013597";
    r->VendorName = "Book House";
    r->ReceiptDate = EncodeDate(2026, 5, 4);
    r->Location = "Receiving Dock";
    r->Condition = "Good";
    r->Status = "Received";
    r->OnNBL = "True";
    r->VendorNotes = "Ship by air";
    r->Author = "Herbert, Frank";
    r->VolumeStatement = "v. 1";
    r->InvoiceNumber = "INV-7001";
    r->PrintFile = printFile;
    r->ReceivedQuantity = "1";
    r->OrderQuantity = "2";
    r->RequestCount = "3";
    return r;
}

// Values "<type>:<value>" counted through list 2, then list 1.
class TNamingEnrichedHandler : public IReceiptEnrichedFieldsHandler {
public:
    void AddEnrichedFieldItems(const IXarPrintReceipt*, TParseItemList&, const std::string&) override {}
    std::string GetEnrichedFieldValue(const IXarPrintReceipt* receipt, int number) override
    {
        if (!receipt || number < 1) return {};
        for (int list : {2, 1}) {
            const int count = std::max(receipt->GetEnrichedValueCount(list), 0);
            if (number <= count)
                return std::to_string(receipt->GetEnrichedTypeId(list, number - 1)) + ":" +
                       std::to_string(receipt->GetEnrichedValueId(list, number - 1));
            number -= count;
        }
        return {};
    }
};

// The handler installed while the object lives.
class TNamingEnrichedScope {
public:
    TNamingEnrichedScope()
    {
        SetReceiptEnrichedFieldsHandlerFactory([] { return std::make_shared<TNamingEnrichedHandler>(); });
    }
    ~TNamingEnrichedScope() { SetReceiptEnrichedFieldsHandlerFactory(nullptr); }
};

// An enriched-value list of count values: type base + i, value base * 10 + i
// (a new list's placeholder entry is the first).
inline std::unique_ptr<TXarAcqzEnrichedValueList> Values(int count, int base)
{
    auto list = std::make_unique<TXarAcqzEnrichedValueList>();
    for (int i = 0; i < count; ++i) {
        TXarAcqzEnrichedValue& value = i < list->Count() ? list->GetValue(i) : list->Add();
        value.TypeId = base + i;
        value.ValueId = base * 10 + i;
    }
    return list;
}

}  // namespace halvex::receipt_output_test
