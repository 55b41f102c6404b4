/*
 * Fills a list box with the holdings of a record in three groups: basic holdings, supplements and
 * indexes. For each group the builder copies the enumeration and the textual fields, sorts both by
 * the link and sequence in subfield 8, and merges them so that a textual statement can stand in
 * for the enumeration it covers. Each chosen field becomes text through the tag formatter, is cut
 * into pieces and added to the list box. Enumeration texts come from an installable display
 * object, shared by all formatters.
 */
#include "client/opac/holdings/holdings_formatter.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "client/parameters/general_parameters.h"
#include "client/organisation/institutions.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/multi_column_list_box.h"
#include "utilities/message_lookup.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

// Counted in characters, not bytes, so a line in a non-Latin script can be several times as long
// in bytes.
constexpr size_t kLineLength = 1024;

// Made on first use with the plain display; the setter never stores null, so the getter may
// dereference it.
std::shared_ptr<ISerialsTagDisplays>& InstalledDisplays()
{
    static std::shared_ptr<ISerialsTagDisplays> displays = std::make_shared<TPlainSerialsTagDisplays>();
    return displays;
}

// Subfield 8 holds link data and isn't for display. Empty subfields are passed over too, so no
// double blanks arise.
std::string JoinedSubfields(const TMARCTag& field)
{
    std::string text;
    for (int i = 0; i < field.GetSubfieldCount(); ++i) {
        if (field.GetSubfieldCodeAt(i) == '8') continue;
        const std::string value = field.GetSubfieldAt(i);
        if (value.empty()) continue;
        if (!text.empty()) text += ' ';
        text += value;
    }
    return text;
}

// The two headings are the OPAC module's texts.
std::string HeadingText(const char* name)
{
    static const TMessageTable table("OPACModule", {{"HoldingsFormatterSupplementsLabel", "Supplements"},
                                                    {"HoldingsFormatterIndexesLabel", "Indexes"}});
    return GetDataModuleMessage(table, name);
}

bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An optional sign and digits, as an integer; nullopt otherwise.
std::optional<int64_t> IntegerOf(const std::string& text)
{
    // A sign moves the start of the digits to 1. A lone "-" leaves no digits and so gives nullopt.
    size_t start = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::string digits = text.substr(start);
    // Any 18 digits fit into 64 bits, so stoll can't go out of range below; longer numbers count
    // as no integer.
    if (!AllDigits(digits) || digits.size() > 18) return std::nullopt;
    const int64_t value = std::stoll(digits);
    return start == 1 && text[0] == '-' ? -value : value;
}

// A link that is no integer sorts as 0, together with a real 0.
int64_t LinkValue(const std::string& link) { return IntegerOf(link).value_or(0); }

// A leading zero makes the sequence a fraction: "01" becomes 0.01 and sorts before "1", while "12"
// is 12. An empty sequence, or one with other characters, is 0. Cutting to 18 digits keeps stoll
// in range.
double SequenceValue(const std::string& sequence)
{
    if (!AllDigits(sequence)) return 0;
    if (sequence[0] == '0') return std::stod("0." + sequence);
    return static_cast<double>(std::stoll(sequence.substr(0, 18)));
}

bool HasLink(const TMARCTag& field) { return field.CountSubfields('8') > 0; }

// Link numbers in the order of the sort: as numbers when both are numbers,
// otherwise as texts.
int CompareLinks(const std::string& a, const std::string& b)
{
    // "9" comes before "10" as numbers; "9" against "10a" is compared as text and comes after it.
    // An empty link is no number and comes before every other text.
    const std::optional<int64_t> x = IntegerOf(a);
    const std::optional<int64_t> y = IntegerOf(b);
    if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

// A link and sequence that the sort can order: "1", "1.2".
bool IsNumericLink(const std::string& subfield8)
{
    // Stricter than IntegerOf: signs are refused, and with a dot both sides need digits, so "1."
    // and "1.2a" don't pass.
    const size_t dot = subfield8.find('.');
    if (dot == std::string::npos) return AllDigits(subfield8);
    return AllDigits(subfield8.substr(0, dot)) && AllDigits(subfield8.substr(dot + 1));
}

// Insertion sort: fields without a link equal every field, which no
// library sort accepts as an order.
void SortFields(std::vector<std::unique_ptr<TMARCTag>>& fields)
{
    // Swaps only when strictly greater, so equal fields keep their record order. A field without a
    // link stops the movement: links 3, none, 1 stay as they are, because 1 equals its neighbour
    // and never gets to meet 3.
    for (size_t i = 1; i < fields.size(); ++i)
        for (size_t j = i; j > 0 && CompareByLinkAndSequence(*fields[j - 1], *fields[j]) > 0; --j)
            std::swap(fields[j - 1], fields[j]);
}

}  // namespace

// The plain display has no use for the pattern, so captions and language play no part in its text.
std::string TPlainSerialsTagDisplays::PatternDisplay(const TMARCTag& field, int, const TMARCTag&, bool,
                                                     const std::string&)
{
    return JoinedSubfields(field);
}

std::string TPlainSerialsTagDisplays::PatternlessDisplay(const TMARCTag& field, bool) { return JoinedSubfields(field); }

// Null restores the plain display. The setting is shared, so it affects every formatter from its
// next line on.
void SetSerialsTagDisplays(std::shared_ptr<ISerialsTagDisplays> displays)
{
    InstalledDisplays() = displays ? std::move(displays) : std::make_shared<TPlainSerialsTagDisplays>();
}

ISerialsTagDisplays& GetSerialsTagDisplays() { return *InstalledDisplays(); }

// Reads the first subfield 8 only: "1.2" gives "1", and "5" without a dot gives "5". No field or
// no link gives an empty text.
std::string THoldingsTagControlSubfieldInfo::GetLinkNumber() const
{
    if (!field_ || !HasLink(*field_)) return "";
    const std::string text = field_->GetSubfield('8', 0);
    return text.substr(0, text.find('.'));
}

// Everything after the first dot, so "1.2" gives "2" and "5" gives an empty text, which sorts as
// 0.
std::string THoldingsTagControlSubfieldInfo::GetSequenceNumber() const
{
    if (!field_ || !HasLink(*field_)) return "";
    const std::string text = field_->GetSubfield('8', 0);
    const size_t dot = text.find('.');
    return dot == std::string::npos ? "" : text.substr(dot + 1);
}

// Link first, then sequence: "1.2" comes before "1.10", as 2 is less than 10. A field without a
// link equals every other, so this is not a strict ordering and must not be handed to std::sort.
int CompareByLinkAndSequence(const TMARCTag& a, const TMARCTag& b)
{
    if (!HasLink(a) || !HasLink(b)) return 0;
    const THoldingsTagControlSubfieldInfo x(&a), y(&b);
    const int64_t linkA = LinkValue(x.GetLinkNumber()), linkB = LinkValue(y.GetLinkNumber());
    if (linkA != linkB) return linkA < linkB ? -1 : 1;
    const double seqA = SequenceValue(x.GetSequenceNumber()), seqB = SequenceValue(y.GetSequenceNumber());
    return seqA < seqB ? -1 : seqA > seqB ? 1 : 0;
}

THoldingsTagFormatter::THoldingsTagFormatter(const TMARCRec& record, int patternTag, std::string linkNumber,
                                             const TMARCTag& field)
    : record_(record), patternTag_(patternTag), linkNumber_(std::move(linkNumber)), field_(field)
{
}

std::string THoldingsTagFormatter::Format() const
{
    const int tag = field_.GetTagNumber();
    // 863 to 865 hold coded enumeration that needs a pattern; other tags are shown as written
    // text.
    return tag >= 863 && tag <= 865 ? FormatEnumeration() : FormatTextual();
}

std::string THoldingsTagFormatter::FormatTextual() const
{
    // With $a "v.1-5" and $z "bound" the result is "v.1-5 -- bound". Without $a it begins with the
    // dashes.
    std::string text = field_.GetSubfield('a', 0);
    for (int z = 0; z < field_.CountSubfields('z'); ++z) {
        if (!text.empty()) text += ' ';
        text += "-- " + field_.GetSubfield('z', z);
    }
    return text;
}

std::string THoldingsTagFormatter::FormatEnumeration() const
{
    const TMARCTag* pattern = nullptr;
    // FindTag gives null past the last field, which ends the search. The link is compared as text,
    // so a pattern with "01" doesn't serve link "1". The first match wins.
    for (int n = 0; const TMARCTag* candidate = record_.FindTag(patternTag_, n); ++n)
        if (candidate->GetSubfield('8', 0) == linkNumber_) {
            pattern = candidate;
            break;
        }
    const bool supplement = field_.GetTagNumber() != 863;
    if (!pattern) return GetSerialsTagDisplays().PatternlessDisplay(field_, supplement);
    std::string language;
    if (const TMARCTag* fixed = record_.FindTag(8, 0)) {
        const std::string data = fixed->GetData();
        // Positions 22 to 24 of the holdings 008 are the language code, so the field needs at
        // least 25 characters; with a shorter one the language stays empty.
        if (data.size() >= 25) language = TMARCLanguageNamesModule::Default().GetLanguageName(data.substr(22, 3));
    }
    return GetSerialsTagDisplays().PatternDisplay(field_, 0, *pattern, supplement, language);
}

// Only the first word is looked up. When a name is found, it takes the word's place and the rest
// goes to an indented second line, keeping its own leading blank. Without a connection or a name
// the text comes back unchanged.
std::string ExpandInstitutionCode(const std::string& text, TConnection* connection)
{
    const size_t blank = text.find(' ');
    const std::string word = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : text.substr(blank);
    const std::string name = connection ? TInstitutions(connection).FindNameOfIdText(word) : "";
    return name.empty() ? word + rest : name + "\r\n     " + rest;
}

// Cuts between characters, never inside one, and the pieces joined again give the whole text. An
// empty text gives no pieces and so no line.
std::vector<std::string> CutHoldingsLine(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        for (size_t characters = 0; end < text.size() && characters < kLineLength; ++characters) {
            // A byte that can't begin a character counts as one of length 1; otherwise the loop
            // might not move on.
            const int length = UTF8LeadByteLength(static_cast<std::uint8_t>(text[end]));
            end += length < 1 ? 1 : static_cast<size_t>(length);
        }
        // A last character that is cut short can carry the end past the text.
        end = std::min(end, text.size());
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

THoldingsDisplayBuilder::THoldingsDisplayBuilder(const TMARCRec& record, TConnection* connection,
                                                 TMultiColumnListBox& target)
    : record_(record), connection_(connection), target_(target)
{
}

THoldingsDisplayBuilder::~THoldingsDisplayBuilder() = default;

// Builds one group. The two sorted lists are used up from the front, and the order of the steps
// matters: sort, expand the institution codes, look for a replacing field, then merge.
void THoldingsDisplayBuilder::Build(int enumerationTag, int textualTag, int patternTag)
{
    enumeration_.clear();
    textual_.clear();
    // Links are numbered within a group, so a link remembered for 863 must not hide an 864 with
    // the same number.
    usedLinks_.clear();
    // Clones are taken because the lists hand their fields out one by one and the textual ones may
    // be altered. Basic holdings with 4 in the second indicator are left out.
    for (int n = 0; const TMARCTag* field = record_.FindTag(enumerationTag, n); ++n)
        if (enumerationTag != 863 || field->GetIndicator2().find('4') == std::string::npos)
            enumeration_.push_back(field->Clone());
    SortFields(enumeration_);
    for (int n = 0; const TMARCTag* field = record_.FindTag(textualTag, n); ++n) textual_.push_back(field->Clone());
    SortFields(textual_);

    // Changes the clones only, so the record keeps the code as stored. It applies to the textual
    // fields of the basic holdings alone.
    if (textualTag == 866 && connection_ && connection_->GetGeneralParameters().IsSymbolEditingEnabled())
        for (auto& field : textual_)
            if (field->CountSubfields('a') > 0)
                field->SetSubfield('a', 0, ExpandInstitutionCode(field->GetSubfield('a', 0), connection_));

    // A textual field with link 0 is the whole group from its place on.
    const auto replacing = std::find_if(textual_.begin(), textual_.end(), [](const std::unique_ptr<TMARCTag>& t) {
        // The first character catches "0", "01" and "0.1"; the integer test adds a signed zero.
        if (!HasLink(*t)) return false;
        const std::string link = t->GetSubfield('8', 0);
        return !link.empty() && (link[0] == '0' || IntegerOf(link) == 0);
    });
    // Enumeration isn't shown at all in this case, nor are textual fields that stand before the
    // replacing one.
    if (replacing != textual_.end()) {
        for (auto it = replacing; it != textual_.end(); ++it) EmitLine(**it, "", -1);
        return;
    }

    // Merges the two lists while both have fields. EmitEnumeration may take textual fields as
    // well, so emptiness is tested anew on each round.
    while (!enumeration_.empty() && !textual_.empty()) {
        if (EnumerationGoesFirst(*enumeration_.front())) {
            EmitEnumeration(patternTag);
        } else {
            // The field is moved out before the erase, which would otherwise destroy it before it
            // is shown.
            std::unique_ptr<TMARCTag> t = std::move(textual_.front());
            textual_.erase(textual_.begin());
            EmitLine(*t, "", -1);
            // Later enumeration fields with the same link number can then be left out as already
            // covered.
            RememberLinks(*t);
        }
    }
    while (!enumeration_.empty()) EmitEnumeration(patternTag);
    // What remains belongs to no enumeration and is shown in sorted order.
    for (const auto& t : textual_) EmitLine(*t, "", -1);
    textual_.clear();
}

// On a tie the enumeration goes first, and EmitCompressible can then find the textual field with
// its link. With textual "1" and enumeration "1.1" the links tie but sequence 0 is less than 1, so
// the textual field goes first and its link is remembered.
bool THoldingsDisplayBuilder::EnumerationGoesFirst(const TMARCTag& e) const
{
    if (!HasLink(e) || textual_.empty()) return true;
    // Only the first textual field is compared, which is enough because the list is sorted.
    const TMARCTag& t = *textual_.front();
    // A link that is no number puts the textual field first.
    if (!IsNumericLink(t.GetSubfield('8', 0)) || !IsNumericLink(e.GetSubfield('8', 0))) return false;
    return CompareByLinkAndSequence(t, e) >= 0;
}

void THoldingsDisplayBuilder::EmitEnumeration(int patternTag)
{
    std::unique_ptr<TMARCTag> e = std::move(enumeration_.front());
    enumeration_.erase(enumeration_.begin());
    const std::string link = THoldingsTagControlSubfieldInfo(e.get()).GetLinkNumber();
    std::string indicator = e->GetIndicator2();
    // A blank second indicator becomes empty and is treated like 0 and 1.
    std::erase(indicator, ' ');
    // These are shown as they stand, even when a textual statement has the same link. 2 and 3 give
    // way to such a statement. Any other value with a link shows nothing, though the field is used
    // up.
    if (indicator == "0" || indicator == "1" || indicator.empty() || link.empty())
        EmitLine(*e, link, patternTag);
    else if (indicator == "2" || indicator == "3")
        EmitCompressible(*e, link, patternTag);
}

// Shows either the enumeration or the textual statement for its link, never both. The link is not
// empty here, as the caller has dealt with that case.
void THoldingsDisplayBuilder::EmitCompressible(const TMARCTag& e, const std::string& link, int patternTag)
{
    if (IsLinkUsed(link, THoldingsTagControlSubfieldInfo(&e).GetSequenceNumber())) return;
    for (size_t i = 0; i < textual_.size();) {
        const std::string other = THoldingsTagControlSubfieldInfo(textual_[i].get()).GetLinkNumber();
        const int order = CompareLinks(link, other);
        // The textual statement is shown in place of this enumeration, and remembering its links
        // hides the others it covers. With textual "1" and enumeration fields "1.1" and "1.2", one
        // line results.
        if (order == 0) {
            std::unique_ptr<TMARCTag> t = std::move(textual_[i]);
            textual_.erase(textual_.begin() + static_cast<std::ptrdiff_t>(i));
            EmitLine(*t, "", -1);
            RememberLinks(*t);
            return;
        }
        // Textual fields with a lower link, or with none, go out first to keep the order. The
        // index stays put, because the erase has moved the next field into this place.
        if (order > 0) {
            std::unique_ptr<TMARCTag> t = std::move(textual_[i]);
            textual_.erase(textual_.begin() + static_cast<std::ptrdiff_t>(i));
            EmitLine(*t, "", -1);
        } else {
            ++i;
        }
    }
    // No textual statement has this link, so the enumeration speaks for itself.
    EmitLine(e, link, patternTag);
}

// Compares only the part before the dot: a remembered "1.2" covers the whole of link 1, whatever
// the sequence asked for.
bool THoldingsDisplayBuilder::IsLinkUsed(const std::string& link, const std::string&) const
{
    return std::any_of(usedLinks_.begin(), usedLinks_.end(),
                       [&](const std::string& used) { return used.substr(0, used.find('.')) == link; });
}

// Takes every subfield 8, since one statement can cover several links: with "1" and "2" it hides
// the enumeration of both.
void THoldingsDisplayBuilder::RememberLinks(const TMARCTag& t)
{
    for (int n = 0; n < t.CountSubfields('8'); ++n) usedLinks_.push_back(t.GetSubfield('8', n));
}

// The link and the pattern tag matter for enumeration fields only; textual ones pass an empty link
// and -1. A field without text adds no line.
void THoldingsDisplayBuilder::EmitLine(const TMARCTag& field, const std::string& link, int patternTag)
{
    const std::string text = THoldingsTagFormatter(record_, patternTag, link, field).Format();
    for (const std::string& piece : CutHoldingsLine(text)) target_.GetItems().Add(piece);
}

THoldingsFormatter::THoldingsFormatter(const TMARCRec& record, TConnection* connection, TMultiColumnListBox& target)
    : record_(record), target_(target), builder_(std::make_unique<THoldingsDisplayBuilder>(record, connection, target))
{
}

THoldingsFormatter::~THoldingsFormatter() = default;

// Basic holdings come first and have no heading. Each later group gets a blank line and a heading
// when the record has an enumeration or textual field for it.
void THoldingsFormatter::Display()
{
    builder_->Build(863, 866, 853);
    if (record_.CountTags(864) > 0 || record_.CountTags(867) > 0) {
        target_.GetItems().Add(" ");
        target_.GetItems().Add(HeadingText("HoldingsFormatterSupplementsLabel"));
        // The same builder serves all groups, which works because Build clears its lists and
        // remembered links at the start.
        builder_->Build(864, 867, 854);
    }
    if (record_.CountTags(865) > 0 || record_.CountTags(868) > 0) {
        target_.GetItems().Add(" ");
        target_.GetItems().Add(HeadingText("HoldingsFormatterIndexesLabel"));
        builder_->Build(865, 868, 855);
    }
}

}  // namespace halvex
