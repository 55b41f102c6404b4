/*
 * Turns one page of a browse list into two columns of text, hits and terms. The data set carries a
 * borrowed response, and GenerateBody writes its entries into whatever formatter the generator has
 * been given. Data set and formatter must both be set first; Lines does this itself and returns
 * the finished lines. Wording comes from the message lookup handed to each object, and the display
 * settings are read anew for each page.
 */
#include "client/output/export/browse_generator.h"

#include <algorithm>
#include <stdexcept>

#include "client/output/formatters/text_formatter.h"
#include "client/protocol/scan_messages.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

// The two columns: hits right-aligned in 0-7 %, terms from 9 %.
constexpr int kHitsFrom = 0, kHitsTo = 7, kTermsFrom = 9, kTermsTo = 100;

}  // namespace

TBrowseExportDataSet::TBrowseExportDataSet(const std::string& caption, TConnection* connection,
                                           const TXarScanResponse* response, TOutputMessageLookup messages)
    : connection_(connection), response_(response), messages_(std::move(messages))
{
    // Uses the member, because the parameter has already been moved from. The caption "Author:
    // smith" gives "Search: Author: smith".
    title_ = messages_("SearchMessageStringForBrowseWindowPSE") + " " + caption;
}

std::string TBrowseExportDataSet::GetFormatName() const
{
    return messages_("BrowseListMessageStringForBrowseWindowPSE");
}

TBrowseGenerator::TBrowseGenerator(TOutputMessageLookup messages) : messages_(std::move(messages)) {}

std::string TBrowseGenerator::GetFormatName() const { return messages_("BrowseListMessageStringForBrowseWindowPSE"); }

// The cast on a pointer gives null for another type instead of throwing.
bool TBrowseGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TBrowseExportDataSet*>(&dataSet) != nullptr;
}

std::string TBrowseGenerator::HeadingTypeText(char code) const
{
    // Holds message names, not texts, so the lookup runs at each call. Several codes share one
    // message, such as f, g and t, and a code not listed, such as d, gives no text.
    static const std::pair<char, const char*> kTypes[] = {
        {'a', "HeadingTypeKeyTitleMessageStringOnBrowseWindow"},
        {'b', "HeadingTypeVariantTitleMessageStringOnBrowseWindow"},
        {'c', "HeadingTypeAbbreviatedTitleMessageStringOnBrowseWindow"},
        {'f', "HeadingTypeSeriesMessageStringOnBrowseWindow"},
        {'g', "HeadingTypeSeriesMessageStringOnBrowseWindow"},
        {'h', "HeadingTypeAAPMessageStringOnBrowseWindow"},
        {'i', "HeadingTypeAAPMessageStringOnBrowseWindow"},
        {'k', "HeadingTypeAAPMessageStringOnBrowseWindow"},
        {'l', "HeadingTypeAAPMessageStringOnBrowseWindow"},
        {'m', "HeadingTypeAAPMessageStringOnBrowseWindow"},
        {'t', "HeadingTypeSeriesMessageStringOnBrowseWindow"},
        {'u', "HeadingTypeUniformTitleMessageStringOnBrowseWindow"},
    };
    for (const auto& [typeCode, message] : kTypes)
        if (typeCode == code) return messages_(message);
    return "";
}

void TBrowseGenerator::GenerateBody()
{
    // The result is also null when no data set was set, so that case raises the same exception.
    const auto* browse = dynamic_cast<const TBrowseExportDataSet*>(GetDataSet());
    if (!browse)
        throw std::runtime_error("TBrowseGenerator: Invalid dataset type selected.  Please report this error.");
    IPSEFormatter& formatter = *GetFormatter();
    if (formatter.IsActive()) {
        formatter.NewLine();
        formatter.SetBold(true);
        formatter.OutputLine(messages_("HitsMessageStringForBrowseWindowPSE"), oaRight, kHitsFrom, kHitsTo);
        formatter.OutputLine(messages_("TermsMessageStringForBrowseWindowPSE"), oaLeft, kTermsFrom, kTermsTo);
        formatter.SetBold(false);
        formatter.NewLine();
    }
    const TXarScanResponse* response = browse->GetResponse();
    // Without a response the page consists of the column headings alone.
    if (!response) return;
    TOPACRegistryInterface registry;
    const bool blind = registry.GetShowBlindReferences();
    const bool types = registry.GetShowHeadingTypes();
    const bool source = registry.GetShowAuthoritySource();
    for (int i = 0; i < response->GetEntryCount(); ++i) {
        const TXarEntry& entry = *response->GetEntry(i);
        // Asked for each entry, so a formatter may switch its output off and on within the page.
        if (!formatter.IsActive() || (entry.GetSuppressed() && !blind)) continue;
        // See-only is tested first and hides the number. After that, 7 hits without references
        // give "7", and 12 hits with 3 references give "+ 12".
        const std::string count = entry.IsSeeOnly()                ? "-"
                                  : entry.GetReferenceCount() < 1 ? std::to_string(entry.GetGlobalOccurrences())
                                                                  : "+ " + std::to_string(entry.GetGlobalOccurrences());
        formatter.OutputLine(count, oaRight, kHitsFrom, kHitsTo);
        std::string heading = entry.GetText();
        // An empty text, from the setting or an unknown code, leaves out the brackets as well.
        const std::string type = types ? HeadingTypeText(entry.GetHeadingType()) : "";
        if (!type.empty()) heading += " [" + type + "]";
        if (source && !entry.GetSource().empty()) heading += "  [SRC=" + entry.GetSource() + "] ";
        formatter.OutputStringWithWrap(heading, oaLeft, kTermsFrom, kTermsTo);
        formatter.NewLine();
    }
}

// Replaces the data set and formatter set earlier, and both stay in the generator afterwards, so
// set them again before other output.
std::vector<std::string> TBrowseGenerator::Lines(TExportDataSet& dataSet)
{
    auto formatter = std::make_shared<TTextLinesFormatter>();
    SetDataSet(&dataSet);
    SetFormatter(formatter);
    formatter->BeginDoc();
    GenerateBody();
    formatter->EndDoc();
    return formatter->GetLines();
}

}  // namespace halvex
