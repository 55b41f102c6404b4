/*
 * Supplies the list, the texts and the letter sending that the windows about sent orders share.
 * The text helpers fall back step by step, from a translated message to English or from an order
 * number to its id, and give an empty string when a vendor or e-mail can't be found.
 * SendOrderLetters wraps the orders, passes them as one data set to the current record output and
 * reports whether the user cancelled. Nothing is kept between calls.
 */
#include "client/acqz/orders/send/summary_order_letters.h"

#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/vendors.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/data_modules.h"
#include "platform/ui/string_tree.h"
#include "utilities/algorithms.h"
#include "utilities/message_lookup.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/record_output.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"

namespace halvex {

namespace {

// Forwards each call to the order it owns, so the order must not be null. The vendor, notes and
// lines it returns as pointers come from that order and should not be used after the holder is
// gone.
class TLetterOrderHolder : public TObject, public IXarRecAcqzPO {
public:
    explicit TLetterOrderHolder(TPartialPtr<TXarRecAcqzPO> order) : order_(std::move(order)) {}
    IVendorRecord* GetPrintVendor() const override { return order_->GetPrintVendor(); }
    int32_t GetOrderId() const override { return order_->GetOrderId(); }
    std::string GetOrderNumber() const override { return order_->GetOrderNumber(); }
    int32_t GetOrderType() const override { return order_->GetOrderType(); }
    std::string GetLanguageCode() const override { return order_->GetLanguageCode(); }
    bool IsRush() const override { return order_->IsRush(); }
    int32_t GetDescriptionBibId() const override { return order_->GetDescriptionBibId(); }
    std::string GetDescription() const override { return order_->GetDescription(); }
    int32_t GetTransmissionMethod() const override { return order_->GetTransmissionMethod(); }
    bool IsApprovalCopy() const override { return order_->IsApprovalCopy(); }
    const IXarAcqzAttachedNotes* GetPrintNotes() const override { return order_->GetPrintNotes(); }
    int GetPrintLineCount() const override { return order_->GetPrintLineCount(); }
    const IXarAcqzPODetail* GetPrintLine(int index) const override { return order_->GetPrintLine(index); }

private:
    TPartialPtr<TXarRecAcqzPO> order_;
};

}  // namespace

ui::TStringTree* MakeSentOrdersTree(ui::TComponent* owner,
                                    std::initializer_list<std::pair<const char*, int>> columns,
                                    std::function<void()> toggle)
{
    // The owner component frees the tree. Both handlers keep a copy of toggle, so whatever toggle
    // captures has to live as long as the tree.
    auto* tree = new ui::TStringTree(owner);
    tree->SetName("RecordTree");
    tree->SetRowSelect(true);
    for (const auto& [text, width] : columns) tree->AddColumn(text, width);
    if (AcqzImageModule) tree->SetImages(AcqzImageModule->AcqzImageList);
    tree->OnHeaderClick = [toggle](ui::TObject*, int) { toggle(); };
    tree->OnKeyDown = [toggle](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key != ' ') return;
        toggle();
        // Clearing the key marks Space as handled, so the tree does not act on it as well.
        key = 0;
    };
    return tree;
}

std::string SendOrdersUnitText(std::string_view unit, const char* key,
                               std::initializer_list<std::pair<const char*, const char*>> english)
{
    const std::string text = GetUnitMessage(unit, key);
    // A missing message shows itself by coming back as the bare key or as the full unit message
    // key. Either one sends the search on to the English table.
    if (text != key && text != GetUnitMessageKey(unit, key)) return text;
    for (const auto& [name, value] : english)
        if (std::string_view(name) == key) return value;
    return text;
}

std::string SentOrderNumberText(const TXarOrdersSentData& entry)
{
    const std::string number = entry.GetOrderNumber();
    // An order with id 5406 and no number shows as "5406".
    return number.empty() ? std::to_string(entry.GetOrderId()) : number;
}

std::string SentOrderVendorName(TConnection* connection, int32_t vendorId)
{
    if (!connection) return {};
    // Only the institution's own vendors are searched, so an id from elsewhere gives an empty
    // name, as does a missing list.
    const IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(
        TCirculationParameters(connection).GetInstitution());
    TVendorMatch match(vendorId);
    const IVendorPtr vendor = vendors ? FirstMatch<IVendor>(vendors, match) : nullptr;
    return vendor ? vendor->GetName() : std::string();
}

std::string SummaryVendorEmail(TVendorRecord& vendor)
{
    // The order address is tried first. If it exists but has no e-mail, the loop still goes on to
    // the default address.
    for (const int32_t type : {int32_t{vaOrder}, int32_t{vaDefault}})
        if (auto* address = dynamic_cast<const TVendorAddress*>(vendor.FindAddressOfType(type)))
            if (!address->GetEmail().empty()) return address->GetEmail();
    return {};
}

bool SendOrderLetters(std::vector<TPartialPtr<TXarRecAcqzPO>> orders, TConnection* connection, int printKind,
                      const std::string& languageFolder, bool email, const std::string& address)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    // False also comes back when there is no output or no order, so it does not prove that letters
    // went out.
    if (!output || orders.empty()) return false;
    std::vector<std::unique_ptr<TObject>> held;
    // The orders move into the holders, and the data set then owns them all.
    for (auto& order : orders) held.push_back(std::make_unique<TLetterOrderHolder>(std::move(order)));
    auto data = std::make_shared<TExportOrderRecord>(std::move(held), connection);
    data->PrintKind = printKind;
    data->LanguageFolder = languageFolder;
    if (email) {
        output->EmailTo(data, address);
        return output->IsEmailCancelled();
    }
    output->Print(data, false);
    return output->IsPrintCancelled();
}

}  // namespace halvex
