/*
 * Prints address labels for the publishers whose record numbers stand in a text file, one number
 * to a line. PrintLabels looks up the lines in turn, passes a found record to the label form and
 * keeps a progress window current. The cataloguing module reaches it through a static hook that is
 * installed and removed here.
 */
#include "client/regoffice/publisher_label_print_manager.h"

#include <fstream>
#include <string>
#include <vector>

#include "client/cat/cat_modules.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_printing_progress_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

constexpr int kUseRecordNumber = 12102;

// The file's lines without their line ends and surrounding blanks.
std::vector<std::string> RecordNumberLines(const std::string& fileName)
{
    std::vector<std::string> lines;
    std::ifstream file(fileName, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        // For "  42\t\r" first is 2 and last is 3, which leaves "42". A blank line stays as an
        // empty string, so it counts in the total and later lines keep their position.
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
    }
    return lines;
}

}  // namespace

TPublisherAddressLabelPrintManager::TPublisherAddressLabelPrintManager(TConnection* connection)
    : connection_(connection)
{
}

TPublisherAddressLabelPrintManager::~TPublisherAddressLabelPrintManager() = default;

TMARCRec* TPublisherAddressLabelPrintManager::FetchPublisher(const std::string& recordNumber)
{
    // The record handed out comes from search_, so use it before the next call drops that search.
    search_.reset();
    if (!connection_ || recordNumber.empty()) return nullptr;
    search_ = TTitlesSearchManager::Create(
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 1, kUseRecordNumber, recordNumber), false, 0);
    // Search problems go to the message window; no results window opens.
    search_->ShowResults(false);
    return search_->GetCount() > 0 ? search_->GetMARCRecord(1) : nullptr;
}

void TPublisherAddressLabelPrintManager::PrintLabels(const std::string& fileName)
{
    const std::vector<std::string> lines = RecordNumberLines(fileName);
    // A file that cannot be opened gives no lines either and ends here, before a window appears.
    if (lines.empty() || !connection_) return;
    // Windows closed during the run are freed after it.
    const ui::TExchangeScope scope;
    auto* progress = ui::Create<TLabelPrintingProgressForm>(&ui::Application());
    progress->SetTotal(static_cast<int>(lines.size()));
    progress->Show();
    // Asked before a lookup, not after it: a cancel during a lookup still lets that label be made,
    // and the remaining lines pass without one.
    const auto stopped = [progress] { return progress->IsReleased() || progress->IsCancelled(); };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (progress->IsReleased()) break;
        progress->SetCloseEnabled(false);
        try {
            if (!stopped())
                if (TMARCRec* publisher = FetchPublisher(lines[i])) {
                    TAppendLabelForm::ShowPublisherLabel(connection_, *publisher);
                    // Shows the line's position, not the number of labels: with the second of
                    // three numbers unknown it goes from 1 to 3.
                    if (!progress->IsReleased()) progress->SetCurrent(static_cast<int>(i + 1));
                }
        } catch (...) {
            // Closing was disabled for this line; without this the window could not be closed
            // after an error.
            if (!progress->IsReleased()) progress->SetCloseEnabled(true);
            throw;
        }
        if (progress->IsReleased()) break;
        if (i + 1 == lines.size() && !progress->IsCancelled()) progress->SetCompleted(true);
        progress->SetCloseEnabled(true);
        // Cancel answers between the lines too, not only while the server is asked.
        ui::pumpMessages();
    }
    search_.reset();
}

void InstallPublisherAddressLabels()
{
    TCatModule::OnPrintPublisherLabels = [](const std::string& fileName) {
        // Asked at each run, so the labels use the connection current at that moment. With no
        // handler, PrintLabels gets null and does nothing.
        TConnectionHandler* handler = GetConnectionHandler();
        TPublisherAddressLabelPrintManager(handler ? handler->GetCurrentConnection() : nullptr).PrintLabels(fileName);
    };
}

void RemovePublisherAddressLabels() { TCatModule::OnPrintPublisherLabels = nullptr; }

}  // namespace halvex
