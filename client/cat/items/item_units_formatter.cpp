/*
 * Builds the units line for an item, or for loose value lists when there is no item. GetUnitsText
 * chooses by units type; for enumerated units EnumerationAndChronology finds the record, fetching
 * the holdings record if need be, picks the 853 field and passes it with the values to the
 * installed display, or to a plain one when none is installed. The installed display is shared by
 * all formatters, while a fetched record stays with its own formatter for later calls. The item
 * and a given record are borrowed and must outlive the formatter.
 */
#include "client/cat/items/item_units_formatter.h"

#include <charconv>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"

namespace halvex {

namespace {

// The one parent type that leads to a fetch; list mode counts as this type.
constexpr int kHoldingsRecordType = 104;
constexpr int kUseHoldingsId = 12104;
constexpr int kHoldingsFetchCount = 5;

// Each value after the caption of its level; a level without a caption
// shows the value alone.
std::string CaptionedValues(const TMARCTag& pattern, const std::vector<std::string>& values, const char* codes)
{
    std::string text;
    // codes limits the levels: values beyond its last letter are dropped, and the loop stops at
    // its terminator.
    for (size_t level = 0; level < values.size() && codes[level]; ++level) {
        // An empty value is skipped but still uses up its level, so "12", "", "3" take the
        // captions of $a and $c.
        if (values[level].empty()) continue;
        const std::string caption = pattern.GetSubfield(codes[level], 0);
        if (!text.empty()) text += " ";
        text += caption.empty() ? values[level] : caption + " " + values[level];
    }
    return text;
}

std::string Joined(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values) {
        if (value.empty()) continue;
        if (!text.empty()) text += " ";
        text += value;
    }
    return text;
}

class TPlainUnitsDisplay : public ISerialsUnitsDisplay {
public:
    std::string EnumerationText(const TMARCTag& pattern, const std::vector<std::string>& enumeration,
                                const std::vector<std::string>& enumeration2, const std::string&) override
    {
        std::string text = CaptionedValues(pattern, enumeration, "abcdef");
        const std::string second = CaptionedValues(pattern, enumeration2, "gh");
        // The sign stays when the first part is empty: a lone "9" gives "= 9", while "Bd. 3" and
        // "9" give "Bd. 3 = 9".
        if (!second.empty()) text += (text.empty() ? "= " : " = ") + second;
        return text;
    }
    std::string ChronologyText(const TMARCTag&, const std::vector<std::string>& chronology,
                               const std::vector<std::string>& chronology2, const std::string&) override
    {
        std::string text = Joined(chronology);
        const std::string second = Joined(chronology2);
        if (!second.empty()) text += (text.empty() ? "= " : " = ") + second;
        return text;
    }
};

std::shared_ptr<ISerialsUnitsDisplay>& InstalledDisplay()
{
    // One slot for the whole program, created on first use; an empty pointer means the plain
    // display.
    static std::shared_ptr<ISerialsUnitsDisplay> display;
    return display;
}

int32_t PatternLinkOf(const TMARCTag& field)
{
    const std::string text = field.GetSubfield('8', 0);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // -1 stands for a missing $8 or one that is not wholly a number, such as "x" or "2.1".
    return text.empty() || error != std::errc() || end != text.data() + text.size() ? -1 : value;
}

}  // namespace

std::string HoldingsRecordLanguage(const TMARCRec* record)
{
    const TMARCTag* field = record ? record->FindTag(8, 0) : nullptr;
    if (!field) return "English";
    const std::string data = field->GetData();
    // substr counts from 0, so 22 is position 23. A shorter 008 passes an empty code, as substr
    // would throw on a start beyond the end.
    return TMARCLanguageNamesModule::Default().GetLanguageName(data.size() >= 25 ? data.substr(22, 3) : "");
}

void SetSerialsUnitsDisplay(std::shared_ptr<ISerialsUnitsDisplay> display) { InstalledDisplay() = std::move(display); }

ISerialsUnitsDisplay& GetSerialsUnitsDisplay()
{
    static TPlainUnitsDisplay plain;
    // Installing another display can destroy this one, so callers should take the reference afresh
    // for each use rather than keep it.
    return InstalledDisplay() ? *InstalledDisplay() : plain;
}

TItemUnitsFormatter::TItemUnitsFormatter(TItemRecord* item, ISearchConnectionPtr connection, const TMARCRec* record)
    : record_(record), item_(item), connection_(std::move(connection))
{
}

std::unique_ptr<TItemUnitsFormatter> TItemUnitsFormatter::CreateForList(
    std::vector<std::string> enumeration, std::vector<std::string> enumeration2, std::vector<std::string> chronology,
    std::vector<std::string> chronology2, const TMARCRec* record, ISearchConnectionPtr connection, int32_t holdingsId,
    int32_t patternLink)
{
    // item_ stays nullptr, which is how the other methods recognise list mode. The default
    // constructor is private, so make_unique could not call it.
    std::unique_ptr<TItemUnitsFormatter> formatter(new TItemUnitsFormatter());
    formatter->enumeration_ = std::move(enumeration);
    formatter->enumeration2_ = std::move(enumeration2);
    formatter->chronology_ = std::move(chronology);
    formatter->chronology2_ = std::move(chronology2);
    formatter->record_ = record;
    formatter->connection_ = std::move(connection);
    formatter->holdingsId_ = holdingsId;
    formatter->patternLink_ = patternLink;
    return formatter;
}

TItemUnitsFormatter::~TItemUnitsFormatter() = default;

void TItemUnitsFormatter::GetUnitsText(std::string& text)
{
    if (!item_) {
        text = EnumerationAndChronology();
        return;
    }
    switch (item_->GetUnitsType()) {
    case 0: text.clear(); break;
    case 1: text = EnumerationAndChronology(); break;
    case 2: text = item_->GetUnits(); break;
    default: break;
    }
}

void TItemUnitsFormatter::FetchHoldings(int32_t holdingsId)
{
    // Without a connection record_ stays nullptr and the units text comes out empty.
    if (!connection_) return;
    // No holdings record: no pattern, no text.
    fetched_ = TAPIHoldingsSearch::FetchRecord(connection_, std::to_string(holdingsId), kHoldingsFetchCount,
                                               kUseHoldingsId);
    // record_ now points into fetched_, so later calls skip the fetch. After a failed one both
    // stay null and the next call tries again.
    if (fetched_) record_ = fetched_.get();
}

std::string TItemUnitsFormatter::EnumerationAndChronology()
{
    const int32_t parentType = item_ ? item_->GetParentRecordType() : kHoldingsRecordType;
    const int32_t link = item_ ? item_->GetPatternLink() : patternLink_;
    // A record given by the caller wins, whatever the parent type.
    if (!record_ && !fetched_ && parentType == kHoldingsRecordType)
        FetchHoldings(item_ ? item_->GetParentRecordID() : holdingsId_);
    if (!record_) return "";
    const TMARCTag* field = nullptr;
    for (int n = 0; const TMARCTag* candidate = record_->FindTag(853, n); ++n) {
        // field follows the loop, so without a match it ends on the last 853: with links x, 2, 1,
        // 3, link 1 gives the third field and link 9 the fourth.
        field = candidate;
        if (PatternLinkOf(*candidate) == link) break;
    }
    if (!field) return "";
    ISerialsUnitsDisplay& display = GetSerialsUnitsDisplay();
    const std::string chronology =
        item_ ? display.ChronologyText(*field, item_->GetChronologyValues(), item_->GetChronologyValues2(), language_)
              : display.ChronologyText(*field, chronology_, chronology2_, language_);
    const std::string enumeration =
        item_ ? display.EnumerationText(*field, item_->GetEnumerationValues(), item_->GetEnumerationValues2(), language_)
              : display.EnumerationText(*field, enumeration_, enumeration2_, language_);
    // Chronology is returned alone so that the three blanks do not lead the line.
    if (enumeration.empty()) return chronology;
    return enumeration + "   " + chronology;
}

}  // namespace halvex
