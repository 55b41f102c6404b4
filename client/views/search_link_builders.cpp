/*
 * Turns a displayed MARC field into a search link by reading the view row's settings together with
 * the record's tag. For a data field, BuildLink trims what BuildTerm collects, and BuildTerm takes
 * its text from one of four sources in a fixed order of preference. For a control field the term
 * is cut out of the data by character positions.
 */
#include "client/views/search_link_builders.h"

#include <algorithm>
#include <cctype>

#include "client/protocol/records/marc_tag.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

const std::string kEndMark = "\xC2\x89";        // U+0089
const std::string kStartBlockMark = "\xC2\x98"; // U+0098
const std::string kEndBlockMark = "\xC2\x9C";   // U+009C

// Changes single bytes and keeps the length, so an offset found in the result also fits the
// original text. The cast to unsigned char is needed because toupper is undefined for other
// negative values.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Compares whole items, so 1 is not found in "10,12".
bool Listed(const std::string& items, int number) {
    const std::vector<std::string> list = view_text::SplitCommas(items);
    return std::find(list.begin(), list.end(), std::to_string(number)) != list.end();
}

// Without its first count characters.
std::string DropCharacters(const std::string& text, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) {
        // The count is in characters, so a two-byte letter is one step. A byte that cannot lead a
        // character still moves one byte on.
        const int length = UTF8LeadByteLength(static_cast<std::uint8_t>(text[i]));
        i += length < 1 ? 1 : static_cast<std::size_t>(length);
    }
    // A character cut off at the end can push i past the size, where substr would throw.
    return i >= text.size() ? std::string() : text.substr(i);
}

// A blank or any other non-digit gives 0, so nothing is dropped.
int DigitOf(const std::string& indicator) {
    return indicator.size() == 1 && std::isdigit(static_cast<unsigned char>(indicator[0])) ? indicator[0] - '0' : 0;
}

std::shared_ptr<IViewMARCFieldFormatInfo> FindFormat(IViewMARCField& field, char code, int occurrence) {
    const std::shared_ptr<IViewMARCCommon> common = field.AsCommon();
    const std::shared_ptr<IViewMARCFieldFormatInfoIterator> formats = common->GetFieldFormatInfo();
    if (!formats) return nullptr;
    return common->FindSubfieldFormat(code, std::to_string(occurrence), *formats);
}

}  // namespace

std::string RemoveMarkedNonFilingPart(const std::string& text) {
    if (const std::size_t end = text.find(kEndMark); end != std::string::npos)
        return text.substr(end + kEndMark.size());
    const std::size_t blockEnd = text.find(kEndBlockMark);
    if (blockEnd == std::string::npos) return text;
    const std::size_t blockStart = text.find(kStartBlockMark);
    // Text before the block is kept: "A ", U+0098, "The ", U+009C, "cat" gives "A cat". A start
    // mark behind the end mark is ignored.
    if (blockStart != std::string::npos && blockStart < blockEnd)
        return text.substr(0, blockStart) + text.substr(blockEnd + kEndBlockMark.size());
    return text.substr(blockEnd + kEndBlockMark.size());
}

bool IsSelectedSubfield(IViewMARCField& field, char code) {
    const std::shared_ptr<IViewMARCFieldFormatInfoIterator> formats = field.AsCommon()->GetFieldFormatInfo();
    if (!formats) return false;
    int position = 0;
    for (formats->First(); !formats->IsDone(); formats->Next(), ++position) {
        const std::shared_ptr<IViewMARCFieldFormatInfo> format = formats->Current();
        // The first format with the code decides; later ones are not tried, even when this one is
        // not listed.
        if (format && format->AsSubfieldSpecifier()->GetCode() == code)
            return Listed(field.GetTermFormats(), position);
    }
    return false;
}

// TSubfieldTagSearchLinkBuilder

std::shared_ptr<TSearchLink> TSubfieldTagSearchLinkBuilder::BuildLink() {
    std::shared_ptr<TSearchLink> link = CreateSearchLink();
    link->SetUseAttribute(field_->GetUseAttribute());
    link->SetLinkType(field_->GetLinkType());
    link->SetTerm(view_text::TrimControls(BuildTerm()));
    return link;
}

// Codes that are not letters do not count: with $6, $a, $b the $a at index 1 is still first, the
// $b at index 2 is not.
bool TSubfieldTagSearchLinkBuilder::IsFirstSubfield(int index) const {
    for (int i = 0; i < index; ++i)
        if (IsLetter(tag_.GetSubfieldCodeAt(i))) return false;
    return true;
}

// The indicator counts only for the first subfield, and indicator 1 wins when the row names both.
// With indicator 2 as "4", "The cat" becomes "cat". The marks are searched only when no indicator
// applies.
std::string TSubfieldTagSearchLinkBuilder::FilingText(int index) {
    const std::string raw = tag_.GetRawSubfieldAt(index);
    if (IsFirstSubfield(index)) {
        if (field_->GetNonFilingIndicator1()) return DropCharacters(raw, DigitOf(tag_.GetIndicator1()));
        if (field_->GetNonFilingIndicator2()) return DropCharacters(raw, DigitOf(tag_.GetIndicator2()));
    }
    return RemoveMarkedNonFilingPart(raw);
}

std::string TSubfieldTagSearchLinkBuilder::BuildTerm() {
    std::string term;
    const int count = tag_.GetSubfieldCount();
    const std::string termFormats = field_->GetTermFormats();
    // index_ stays -1 for a whole-field link; a subfield link also falls through to the
    // whole-field sources unless the row links each subfield.
    if (field_->GetLinkEachSubfield() && index_ >= 0) {
        term = FilingText(index_);
    } else if (!termFormats.empty()) {
        for (int i = 0; i < count; ++i) {
            const auto format = FindFormat(*field_, tag_.GetSubfieldCodeAt(i), tag_.GetSubfieldOccurrence(i));
            if (format && Listed(termFormats, format->GetIndex())) term += FilingText(i) + " ";
        }
    } else if (field_->GetTermFromFormattedSubfields()) {
        for (int i = 0; i < count; ++i) {
            if (!FindFormat(*field_, tag_.GetSubfieldCodeAt(i), tag_.GetSubfieldOccurrence(i))) continue;
            const std::string text = tag_.GetSubfieldAt(i);
            if (!text.empty()) term += " " + text;
        }
    } else {
        term = tag_.GetAllSubfieldsText();
    }
    const int number = tag_.GetTagNumber();
    const std::string code = field_->GetOrganizationCode();
    if (number >= 760 && number <= 789 && !code.empty() && term.find(code) != std::string::npos) {
        // Linking fields lose the parenthesised code: with "XYZ", "(XYZ)123" becomes "123". The 2
        // added to the length covers the parentheses, and just the first match goes.
        const std::size_t at = Upper(term).find(Upper("(" + code + ")"));
        if (at != std::string::npos) term.erase(at, code.size() + 2);
    }
    return term;
}

// TFixedFieldTagSearchLinkBuilder

std::shared_ptr<TSearchLink> TFixedFieldTagSearchLinkBuilder::BuildLink() {
    std::shared_ptr<TSearchLink> link = CreateSearchLink();
    link->SetUseAttribute(field_->GetUseAttribute());
    link->SetLinkType(field_->GetLinkType());
    std::string term;
    const std::string data = tag_.GetData();
    const std::shared_ptr<IViewMARCFieldFormatInfoIterator> formats = field_->AsCommon()->GetFieldFormatInfo();
    // The order of the list sets the order of the pieces, and for each number the first format
    // with that index is used.
    for (const std::string& item : view_text::SplitCommas(field_->GetTermFormats())) {
        int wanted = 0;
        if (!view_text::ParseWholeNumber(item, wanted)) wanted = 0;
        if (!formats) break;
        for (formats->First(); !formats->IsDone(); formats->Next()) {
            const std::shared_ptr<IViewMARCFieldFormatInfo> format = formats->Current();
            if (!format || format->GetIndex() != wanted) continue;
            try {
                const auto spec = format->AsFixedFieldSpecifier();
                term += view_text::Characters(data, spec->GetStartPosition(), spec->GetEndPosition());
            } catch (const std::exception&) {
                // A format that names no positions adds nothing.
            }
            break;
        }
    }
    const std::string code = field_->GetOrganizationCode();
    // Goes the other way from the linking fields: a control number without the code gets it in
    // front, so "123" becomes "(XYZ)123" and "(XYZ)123" stays.
    if (tag_.GetTagNumber() == 1 && !code.empty() && term.find(code) == std::string::npos)
        term = "(" + code + ")" + term;
    link->SetTerm(term);
    return link;
}

// TLinkingFieldManager

bool TLinkingFieldManager::IsOwnRecordLink() {
    const std::string code = field_->GetOrganizationCode();
    if (code.empty()) return true;
    // A plain substring test, so "(xyz)123" matches the code "XYZ", and an empty link text matches
    // no code.
    return Upper(linkText_).find(Upper(code)) != std::string::npos;
}

}  // namespace halvex
