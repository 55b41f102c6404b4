/*
 * Collects check-out responses in receipt order as they arrive, then turns them into one print
 * job. Two parallel vectors hold the responses and their patrons' barcodes; an index means the
 * same entry in both, so an insertion has to change both at the same place. Printing walks them
 * once, starts a new group of lines where the due day or the patron changes, and hands each
 * finished group to the buffer. The buffer pointer doubles as the not-yet-printed mark: printing
 * moves it out, and HasReceipts is false from then on.
 */
#include "client/circ/receipts/ckout_receipt_sorter.h"

#include <cmath>

#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/checkout_messages.h"

namespace halvex {

namespace {

constexpr int kDueDate = 1;

TDateTime DueOf(const TXarCkOutResponse& response) { return response.GetDate(kDueDate); }
// Drops the time of day: 45000.25 and 45000.75 both give 45000, so they share one heading although
// they are sorted by the full value.
double DayOf(TDateTime value) { return std::floor(value); }

}  // namespace

TCkOutReceiptSorter::TCkOutReceiptSorter(bool groupByPatron, std::shared_ptr<IReceiptPrinter> printer)
    : buffer_(std::make_unique<TReceiptBuffer>(false, std::move(printer))), groupByPatron_(groupByPatron)
{
}

TCkOutReceiptSorter::~TCkOutReceiptSorter() = default;

void TCkOutReceiptSorter::AddResponse(const std::string& patronBarcode, TCkOutResponsePtr response)
{
    // A null response is dropped here because sorting and printing dereference the held pointers
    // without a check.
    if (!response) return;
    size_t place = responses_.size();
    if (groupByPatron_) {
        for (size_t i = 0; i < patronBarcodes_.size(); ++i) {
            if (patronBarcodes_[i] == patronBarcode) {
                place = i + 1;
                break;
            }
        }
    } else {
        const TDateTime due = DueOf(*response);
        for (size_t i = 0; i < responses_.size(); ++i) {
            // The strict comparison keeps arrival order among equal due dates: with 10, 20, 20
            // held, a new 20 goes to index 3 and a new 15 to index 1.
            if (DueOf(*responses_[i]) > due) {
                place = i;
                break;
            }
        }
    }
    responses_.insert(responses_.begin() + static_cast<std::ptrdiff_t>(place), std::move(response));
    patronBarcodes_.insert(patronBarcodes_.begin() + static_cast<std::ptrdiff_t>(place), patronBarcode);
}

void TCkOutReceiptSorter::PrintSortedReceipt(IParameterConnection* connection)
{
    if (!buffer_) return;
    // The buffer goes with this call whatever happens: the sorter prints once.
    const std::unique_ptr<TReceiptBuffer> buffer = std::move(buffer_);
    if (!connection) return;

    const ICircPrintoutConfigPtr config = TCircPrintoutConfigManagerFactory::GetManager(connection)->GetCheckOutReceiptConfig();
    TCirculationParameters* parameters = connection->GetCirculationParameterSet();
    const TPatronPhoneFormatter phone(connection);
    TReceiptLines group;
    bool open = false;
    for (size_t i = 0; i < responses_.size(); ++i) {
        const TXarCkOutResponse& response = *responses_[i];
        const bool opensGroup =
            i == 0 || (groupByPatron_ ? patronBarcodes_[i] != patronBarcodes_[i - 1]
                                      : DayOf(DueOf(response)) != DayOf(DueOf(*responses_[i - 1])));
        if (opensGroup) {
            // A group is handed over when the next one opens, so the last group still has to be
            // added after the loop.
            if (open) buffer->AddLines(group);
            group.clear();
            open = true;
            if (!groupByPatron_) TCkOutReceiptFormatter::AddDueDateHeading(response, group, config.get());
        } else {
            group.push_back("");
            group.push_back("");
        }
        TCkOutReceiptFormatter::AddItemLines(patronBarcodes_[i], parameters, config.get(), group, response, &phone);
    }
    if (open) buffer->AddLines(group);
    if (buffer->GetLineCount() <= 0) return;

    TReceiptLines header;
    TCkOutReceiptFormatter::AddStartingText(header, connection);
    TCkOutReceiptFormatter::AddTextAfterHeading(header, config.get());
    TReceiptLines footer;
    TCkOutReceiptFormatter::AddTextBeforeEnding(footer, config.get());
    TCkOutReceiptFormatter::AddEndingText(footer, config.get());
    const bool headed = !groupByPatron_;
    buffer->Print(header, footer, TCkOutReceiptFormatter::GetCopiesToPrint(), headed, headed);
}

bool TCkOutReceiptSorter::HasReceipts() const
{
    return buffer_ && buffer_->PrinterAvailable() && !responses_.empty();
}

}  // namespace halvex
