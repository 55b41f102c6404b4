/*
 * Turns a scan response into a two-column browse list of hits and terms, and lays out such columns
 * as plain text lines. GenerateBody writes a header, then one hits cell and one heading cell per
 * entry, and ends each entry with NewLine. In the text formatter WriteColumn only places cells on
 * pending rows, which may be several when a heading wraps. NewLine trims those rows and moves them
 * to the finished lines, so the columns of one entry must be written before it is called.
 */
#include "client/output/browse_generator.h"

#include <algorithm>
#include <stdexcept>

#include "client/protocol/scan_messages.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

// The two columns: hits right-aligned in 0-7 %, terms from 9 %.
constexpr int kHitsFrom = 0, kHitsTo = 7, kTermsFrom = 9, kTermsTo = 100;

// Fills rows greedily and cuts a word only when it is longer than a whole row. With width 5, "ab
// cdefghi j" gives "ab", "cdefg" and "hi j": the rest of a cut word shares its row with the next
// word.
std::vector<std::string> Wrap(const std::string& text, size_t width)
{
    std::vector<std::string> rows;
    // With width 0 the cutting loop below would never shorten a word and so never end.
    if (width == 0) return {text};
    std::string row;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        while (word.size() > width) {
            if (!row.empty()) rows.push_back(row), row.clear();
            rows.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // The 1 is the blank that joins the word to the row.
        if (!row.empty() && row.size() + 1 + word.size() > width) rows.push_back(row), row.clear();
        row += (row.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // An empty text still gives one empty row, so the result is never empty.
    if (!row.empty() || rows.empty()) rows.push_back(row);
    return rows;
}

}  // namespace

void TTextPSEFormatter::Put(std::vector<std::string>& rows, size_t row, int from, const std::string& text)
{
    if (rows.size() <= row) rows.resize(row + 1);
    std::string& line = rows[row];
    // Blanks fill the gap up to the column, because replace needs a start inside the line or at
    // its end.
    if (line.size() < static_cast<size_t>(from)) line.resize(static_cast<size_t>(from), ' ');
    // Overwrites what already stands there and lengthens the line when the text reaches past its
    // end; the minimum keeps the replaced part within the line.
    line.replace(static_cast<size_t>(from), std::min(text.size(), line.size() - static_cast<size_t>(from)), text);
}

void TTextPSEFormatter::WriteColumn(const std::string& text, int fromPercent, int toPercent,
                                    TColumnAlignment alignment, bool wordWrap)
{
    // Percentages become cells by whole division. At a width of 80 the hits take cells 0 to 4 (80
    // * 7 / 100 = 5) and the terms start at cell 7.
    const int from = width_ * fromPercent / 100;
    // A column gets at least one cell, even on a line so narrow that both ends round to the same
    // number.
    const int to = std::max(from + 1, width_ * toPercent / 100);
    const size_t width = static_cast<size_t>(to - from);
    // Without word wrap a long text is not cut: it runs past its column until a later column
    // overwrites it.
    const std::vector<std::string> rows = wordWrap ? Wrap(text, width) : std::vector<std::string>{text};
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string cell = rows[i];
        if (alignment == TColumnAlignment::Right && cell.size() < width) cell.insert(0, width - cell.size(), ' ');
        Put(current_, i, from, cell);
    }
}

void TTextPSEFormatter::NewLine()
{
    // At the start of a line there is no line to end.
    if (current_.empty()) return;
    for (std::string& line : current_) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // A row of nothing but blanks is kept as an empty line.
        lines_.push_back(line);
    }
    current_.clear();
}

std::vector<std::string> TTextPSEFormatter::GetLines() const
{
    // Rows not yet ended by NewLine are appended as they are, untrimmed, and remain pending.
    std::vector<std::string> lines = lines_;
    for (const std::string& line : current_)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// ---------------------------------------------------------------------------

TBrowseExportDataSet::TBrowseExportDataSet(const std::string& caption, TConnection* connection,
                                           const TXarScanResponse* response, TOutputMessageLookup messages)
    : connection_(connection), response_(response), messages_(std::move(messages))
{
    // The member is used because the parameter has already been moved from.
    description_ = messages_("SearchMessageStringForBrowseWindowPSE") + " " + caption;
}

std::string TBrowseExportDataSet::GetTitle() const { return messages_("BrowseListMessageStringForBrowseWindowPSE"); }

TBrowseGenerator::TBrowseGenerator(TOutputMessageLookup messages) : messages_(std::move(messages)) {}

std::string TBrowseGenerator::GetFormatName() const { return messages_("BrowseListMessageStringForBrowseWindowPSE"); }

bool TBrowseGenerator::Supports(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TBrowseExportDataSet*>(&dataSet) != nullptr;
}

std::string TBrowseGenerator::HeadingTypeText(char code) const
{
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
    // An unknown code gives an empty text, and GenerateBody then leaves out the brackets.
    return "";
}

void TBrowseGenerator::GenerateBody(const TExportDataSet& dataSet, IPSEFormatter& formatter)
{
    const auto* browse = dynamic_cast<const TBrowseExportDataSet*>(&dataSet);
    if (!browse)
        throw std::runtime_error("TBrowseGenerator: Invalid dataset type selected.  Please report this error.");
    if (formatter.IsOutputOpen()) {
        // Ends a line that may still be pending, so the header does not land on top of it.
        formatter.NewLine();
        formatter.SetBold(true);
        formatter.WriteColumn(messages_("HitsMessageStringForBrowseWindowPSE"), kHitsFrom, kHitsTo,
                              TColumnAlignment::Right, false);
        formatter.WriteColumn(messages_("TermsMessageStringForBrowseWindowPSE"), kTermsFrom, kTermsTo,
                              TColumnAlignment::Left, false);
        formatter.SetBold(false);
        formatter.NewLine();
    }
    const TXarScanResponse* response = browse->GetResponse();
    // Without a response the header stands alone.
    if (!response) return;
    TOPACRegistryInterface registry;
    const bool blind = registry.GetShowBlindReferences();
    const bool types = registry.GetShowHeadingTypes();
    const bool source = registry.GetShowAuthoritySource();
    for (int i = 0; i < response->GetEntryCount(); ++i) {
        const TXarEntry& entry = *response->GetEntry(i);
        // The output is tested for each entry, so nothing more is written once it closes.
        // Suppressed entries appear only when blind references are switched on.
        if (!formatter.IsOutputOpen() || (entry.GetSuppressed() && !blind)) continue;
        // With 12 occurrences the cell reads "12", or "+ 12" when the entry has at least one
        // reference. A see-only entry shows "-" whatever its count.
        const std::string count = entry.IsSeeOnly()                ? "-"
                                  : entry.GetReferenceCount() < 1 ? std::to_string(entry.GetGlobalOccurrences())
                                                                  : "+ " + std::to_string(entry.GetGlobalOccurrences());
        formatter.WriteColumn(count, kHitsFrom, kHitsTo, TColumnAlignment::Right, false);
        std::string heading = entry.GetText();
        const std::string type = types ? HeadingTypeText(entry.GetHeadingType()) : "";
        if (!type.empty()) heading += " [" + type + "]";
        if (source && !entry.GetSource().empty()) heading += "  [SRC=" + entry.GetSource() + "] ";
        // The heading may wrap over several rows; the count was written once and stays beside the
        // first.
        formatter.WriteColumn(heading, kTermsFrom, kTermsTo, TColumnAlignment::Left, true);
        formatter.NewLine();
    }
}

}  // namespace halvex
