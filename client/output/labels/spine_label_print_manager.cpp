/*
 * Prints a batch of spine labels entry by entry, keeping a progress window and a message window up
 * to date. PrintLabels owns the loop and both windows; for each entry PrintEntry opens the item by
 * its barcode, gets the title through FetchTitle when the item hangs directly under one, and
 * appends the copies. The running count passes by reference through all entries, so it covers the
 * whole batch. Messages are pumped during the run, so the progress window may be cancelled or
 * released at that time and is checked before it is used again.
 */
#include "client/output/labels/spine_label_print_manager.h"

#include <algorithm>
#include <exception>

#include "client/cat/items/item_record.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_printing_progress_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

// The parent record type for which the parent's number is looked up as a title; items with another
// parent get no title data.
constexpr int kTitleParent = 101;
constexpr int kUseTitleRecord = 12101;

}  // namespace

// The connection is kept but not owned; with a null one PrintLabels returns at once.
TSpineLabelPrintManager::TSpineLabelPrintManager(TConnection* connection) : connection_(connection) {}

TSpineLabelPrintManager::~TSpineLabelPrintManager() = default;

TPartialPtr<TMARCRec> TSpineLabelPrintManager::FetchTitle(TConnection& connection, int32_t titleId)
{
    try {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "", 1, kUseTitleRecord, std::to_string(titleId));
        // Must be set before Execute, which sends the request.
        search->GetSearchRequest().SetString(3, "B I1");
        search->Execute();
        const TSearchValidator validator(search.get());
        if (!validator.GetValid() || search->GetResultCount() == 0) return {};
        TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
        // The extracted record dies with this function, so the caller gets a copy of its own.
        if (auto* marc = dynamic_cast<TMARCRec*>(found.get())) return marc->Clone();
        // The server may answer with an OPAC record instead; the title is then the MARC record
        // inside it.
        if (auto* opac = dynamic_cast<IOPACRecord*>(found.get()))
            if (TMARCRec* marc = opac->GetMARCRecord()) return marc->Clone();
    } catch (const std::exception&) {
        // No title: the label goes without its data.
    }
    // Also reached when the record found is of neither kind.
    return {};
}

void TSpineLabelPrintManager::PrintEntry(const std::pair<std::string, int>& entry, const std::string& templateFile,
                                         const std::shared_ptr<IMessageReporter>& reporter,
                                         TLabelPrintingProgressForm* progress, int& running)
{
    // An item holding nothing but the barcode tells the manager which record to open.
    auto blank = MakePartial<TItemRecord>();
    blank->SetBarcode(entry.first);
    TRecordManager manager(SearchConnectionOf(*connection_), std::move(blank), reporter);
    try {
        manager.OpenRecord();
    } catch (const std::exception& error) {
        // The error is reported and not passed on, so the batch can continue with the next entry.
        reporter->AddMessage(error.what());
    }
    // The manager has told the reporter why the item did not open.
    auto* item = manager.GetState() == rsOpen ? dynamic_cast<TItemRecord*>(manager.GetRecord()) : nullptr;
    // The running count is untouched here, so an item that did not open leaves the final count
    // below the total.
    if (!item) return;
    TPartialPtr<TMARCRec> bib;
    if (item->GetParentRecordType() == kTitleParent) bib = FetchTitle(*connection_, item->GetParentRecordID());
    // A count of zero or less prints nothing. The item belongs to the manager, which therefore has
    // to live until the last copy is appended.
    for (int copy = 0; copy < entry.second; ++copy) {
        ++running;
        TAppendLabelForm::AppendItemSpineLabel(connection_, *item, templateFile, bib.get());
        // The window may have been released while messages were pumped for an earlier copy.
        if (!progress->IsReleased()) progress->SetCurrent(running);
        // Cancel and the other windows answer between labels, not only
        // while a server exchange waits.
        ui::pumpMessages();
    }
}

void TSpineLabelPrintManager::PrintLabels(const TEntries& barcodes, const std::string& templateFile)
{
    if (!connection_) return;
    // Windows closed during the run are freed after it.
    const ui::TExchangeScope scope;
    auto* progress = ui::Create<TLabelPrintingProgressForm>(&ui::Application());
    int total = 0;
    // A negative count adds nothing, in step with PrintEntry, which prints no label for it.
    for (const auto& entry : barcodes) total += std::max(0, entry.second);
    progress->SetTotal(total);
    progress->Show();
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    const std::shared_ptr<IMessageReporter> reporter = messages->GetReporter();
    const auto stopped = [progress] { return progress->IsReleased() || progress->IsCancelled(); };
    int running = 0;
    // With an empty list the loop below never runs, so completion is set here.
    if (barcodes.empty()) progress->SetCompleted(true);
    for (size_t i = 0; i < barcodes.size() && !stopped(); ++i) {
        // Close stays disabled while an entry is being printed and is enabled again between
        // entries.
        progress->SetCloseEnabled(false);
        try {
            PrintEntry(barcodes[i], templateFile, reporter, progress, running);
        } catch (...) {
            // The exception goes on to the caller, but the window left behind must still be
            // closable.
            if (!progress->IsReleased()) progress->SetCloseEnabled(true);
            reporter->ShowIfNotEmpty();
            throw;
        }
        reporter->ShowIfNotEmpty();
        if (progress->IsReleased()) break;
        // Set only after the last entry, so a batch cancelled earlier is not marked as completed.
        if (i + 1 == barcodes.size()) progress->SetCompleted(true);
        progress->SetCloseEnabled(true);
    }
    // An unused message window is released; one with messages stays open for the user.
    if (messages->GetMessageCount() == 0) messages->Release();
}

}  // namespace halvex
