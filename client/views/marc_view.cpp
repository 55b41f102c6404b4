/*
 * Lays a catalogue record out as labelled lines by following rules held in another MARC record,
 * the view. The caller's record first picks a section and the language table a language; both stay
 * in the view and decide which rows a layout, or a column query, reads. A layout then walks the
 * 100 rows, pairs each with its label row, selects matching fields, formats them and hands each
 * line to a callback. The two public calls differ in what their callbacks keep and in whether
 * search links are built. Selection must come before layout, since a layout copies the section's
 * indicators when it is constructed.
 */
#include "client/views/marc_view.h"

#include <cctype>
#include <functional>
#include <unordered_set>

#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/views/view_tag_formats.h"
#include "utilities/language/language_table.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 give where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Control fields are told by their class, not by their tag number. The helpers below test this
// before they touch subfields.
bool IsControl(const TMARCTag& tag) { return dynamic_cast<const TRawTag*>(&tag) != nullptr; }

int CountSub(const TMARCTag& tag, char code) { return IsControl(tag) ? 0 : tag.CountSubfields(code); }

// Accepts a null tag and gives an empty text for it, so callers can pass a lookup result straight
// in.
std::string Sub(const TMARCTag* tag, char code, int occurrence = 0) {
    return tag && !IsControl(*tag) ? tag->GetSubfield(code, occurrence) : std::string();
}

// Keeps the order of occurrence. Callers use the index as a position: an item's place among $f is
// the number that code lists refer to.
std::vector<std::string> AllSubs(const TMARCTag& tag, char code) {
    std::vector<std::string> values;
    for (int i = 0, n = CountSub(tag, code); i < n; ++i) values.push_back(tag.GetSubfield(code, i));
    return values;
}

int NumberOr(const std::string& text, int fallback) {
    int value = 0;
    return view_text::ParseWholeNumber(text, value) ? value : fallback;
}

using view_text::Characters;

// Without the first count characters.
std::string DropCharacters(const std::string& text, int count) {
    // Counts UTF-8 characters, not bytes, so an accented letter in a title counts as one.
    if (count <= 0) return text;
    std::size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) {
        std::size_t length = static_cast<std::size_t>(UTF8LeadByteLength(static_cast<std::uint8_t>(text[i])));
        // A lead length below 1 still moves on by one byte; otherwise malformed text would stop
        // the scan from advancing.
        i += length < 1 ? 1 : length;
    }
    // A sequence cut off at the end can carry i past the size, where substr would throw.
    return i >= text.size() ? std::string() : text.substr(i);
}

// The search resumes behind the inserted text, so a replacement is not itself replaced again. The
// from text must not be empty, or the loop would keep finding matches.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string LineBreaks(std::string text) {
    // The view text spells a line break as a backslash followed by the letter n; the display gets
    // CR LF.
    ReplaceAll(text, "\\n", "\r\n");
    return text;
}

// The parts of a fixed-position format item; false when it has none.
struct TFixedItem {
    std::string Before;
    int Start = 0;
    int End = 0;
    std::string After;
};

// Splits "Date: %7.10;" into Before "Date: ", Start 7, End 10 and After ";". On false the result
// may be half filled, so callers must not use it.
bool ParseFixedItem(const std::string& item, TFixedItem& parsed) {
    const std::size_t p = item.find('%');
    if (p == std::string::npos) return false;
    const std::size_t dot = item.find('.', p);
    if (dot == std::string::npos) return false;
    if (!view_text::ParseWholeNumber(item.substr(p + 1, dot - p - 1), parsed.Start)) return false;
    std::size_t e = dot + 1;
    while (e < item.size() && std::isdigit(static_cast<unsigned char>(item[e]))) ++e;
    if (!view_text::ParseWholeNumber(item.substr(dot + 1, e - dot - 1), parsed.End)) return false;
    parsed.Before = item.substr(0, p);
    parsed.After = item.substr(e);
    return true;
}

const std::string kNoLines = "There are no \"100\" tags in view";

}  // namespace

// One layout of one record: the view's rows for its section and language,
// and the unlinked 880 fields shown so far.
class TMARCView::TLayout {
public:
    using TSink = std::function<void(const std::string& label, const TMARCTag* tag, std::string text,
                                     std::shared_ptr<TSearchLink> link)>;

    // Holds references to the view and the record and pointers to their tags, so both must outlive
    // the layout and stay unchanged while it runs.
    TLayout(TMARCView& view, const TMARCRec& record, bool withLinks)
        : view_(view), record_(record), withLinks_(withLinks), indicators_(view.SectionIndicators()) {}

    void Run(const TSink& sink) {
        // Label rows sit under 100 plus the language number, the rules under 100. With language 2
        // the k-th 102 supplies texts for the k-th 100 of the same section; with language 0 both
        // are the same tag.
        const int count = view_.CountTagsWithIndicators(100 + view_.language_, indicators_);
        if (count == 0) throw EInvalidArgument(kNoLines);
        for (int k = 0; k < count; ++k) {
            label_ = view_.FindTagByIndicators(100 + view_.language_, indicators_, k);
            base_ = view_.FindTagByIndicators(100, indicators_, k);
            if (!label_ || !base_) continue;
            Line(sink);
        }
    }

private:
    void Line(const TSink& sink) {
        const std::string label = Sub(label_, 'a');
        const std::string firstSpec = Sub(base_, 'b');
        // The first $b alone decides how the whole row is formatted, even when further $b name
        // other tags.
        const int tagNumber = TViewMARCTagInformation(firstSpec).GetTagNumber();
        // Tags 10 to 998 are formatted subfield by subfield; lower numbers and 999 go through the
        // fixed-position items.
        const bool dataLine = tagNumber > 9 && tagNumber != 999;
        formats_ = AllSubs(*label_, 'f');
        // A link needs exactly one $j in the rule row; none or several give plain lines.
        const bool linked = withLinks_ && CountSub(*base_, 'j') == 1;
        if (!dataLine && firstSpec == "Leader") {
            if (formats_.empty()) return;
            std::string text = FormatFixed(record_.GetLeader(), nullptr);
            // The leader has no tag object, so the callback receives null and must cope with it.
            if (!text.empty()) sink(label, nullptr, std::move(text), nullptr);
            return;
        }
        for (const TMARCTag* tag : SelectFields()) {
            std::string text = dataLine ? FormatData(*tag) : FormatFixed(FirstValue(*tag), tag);
            if (text.empty()) continue;
            std::shared_ptr<TSearchLink> link;
            // Among fixed-position rows, just fields numbered 4 get a link; data rows get one for
            // each line shown.
            if (linked && (dataLine || tag->GetTagNumber() == 4)) {
                link = CreateSearchLink();
                link->SetUseAttribute(Sub(base_, 'm'));
                link->SetLinkType(Sub(base_, 'r'));
                link->SetTerm(dataLine ? DataTerm(*tag, text) : FixedTerm(FirstValue(*tag), tag));
            }
            sink(label, tag, std::move(text), std::move(link));
        }
    }

    // Field selection by $c, $b, $n and $o.
    std::vector<const TMARCTag*> SelectFields() {
        // The result points into the record and owns nothing. mode_ and unlinked_ are set here
        // because Expand reads them, so they must be assigned before the first field is expanded.
        std::vector<const TMARCTag*> selected;
        const std::string occurrences = Sub(base_, 'c');
        const std::vector<std::string> specs = AllSubs(*base_, 'b');
        mode_ = NumberOr(Sub(base_, 'n'), 0);
        unlinked_ = CountSub(*base_, 'o') > 0;
        // rfind with position 0 tests for a prefix, so "First3" and "Last12" both match with their
        // numbers attached.
        const bool first = occurrences.rfind("First", 0) == 0;
        const bool last = !first && occurrences.rfind("Last", 0) == 0;
        if (!first && !last) {
            for (const std::string& spec : specs) {
                TViewMARCTagInformation info(spec);
                const int tag = info.GetTagNumber();
                if (tag < 0) continue;
                const int n = record_.CountTags(tag);
                for (int i = 0; i < n; ++i)
                    if (const TMARCTag* field = Passing(info, i)) Expand(*field, selected);
                // Expand adds unlinked 880 fields beside a field of the record. When the record
                // lacks the tag there is none to expand, so they are fetched here directly.
                if (n == 0 && unlinked_) AddUnlinked(spec.substr(0, 3), selected);
            }
            return selected;
        }
        int count = 0;
        // At most two digits are read: "Last12" gives 12. A count that is unreadable or not
        // positive selects nothing.
        if (!view_text::ParseWholeNumber(first ? occurrences.substr(5, 2) : occurrences.substr(4, 2), count) ||
            count <= 0)
            return selected;
        // The limit counts output lines, not source fields. With "First3" in mode 3 and two linked
        // fields, the result is field, its 880, second field; the second 880 is cut. Returns true
        // once the limit is reached.
        auto take = [&](const TMARCTag& field) {
            std::vector<const TMARCTag*> expansion;
            Expand(field, expansion);
            for (const TMARCTag* tag : expansion) {
                if (static_cast<int>(selected.size()) >= count) break;
                selected.push_back(tag);
            }
            return static_cast<int>(selected.size()) >= count;
        };
        if (first) {
            for (const std::string& spec : specs) {
                TViewMARCTagInformation info(spec);
                if (info.GetTagNumber() < 0) continue;
                for (int i = 0, n = record_.CountTags(info.GetTagNumber()); i < n; ++i)
                    if (const TMARCTag* field = Passing(info, i))
                        if (take(*field)) return selected;
            }
        } else {
            // Walks rows and fields backwards and keeps that order: "Last2" over three fields
            // gives the third, then the second.
            for (auto spec = specs.rbegin(); spec != specs.rend(); ++spec) {
                TViewMARCTagInformation info(*spec);
                if (info.GetTagNumber() < 0) continue;
                for (int i = record_.CountTags(info.GetTagNumber()) - 1; i >= 0; --i)
                    if (const TMARCTag* field = Passing(info, i))
                        if (take(*field)) return selected;
            }
        }
        return selected;
    }

    // The i-th field of the row's tag when it passes its filters.
    const TMARCTag* Passing(TViewMARCTagInformation& info, int i) {
        const TMARCTag* field = record_.FindTag(info.GetTagNumber(), i);
        if (!field || !info.MatchesIndicators(*field)) return nullptr;
        const std::string occurrence = info.GetOccurrence();
        int wanted = 0;
        // An empty, "**" or non-numeric occurrence lets each field through. A number is compared
        // with the zero-based position among all fields of that tag, before indicator filtering,
        // so 1 means the record's second such field.
        if (occurrence.empty() || occurrence == "**" || !view_text::ParseWholeNumber(occurrence, wanted)) return field;
        return wanted == i ? field : nullptr;
    }

    void Expand(const TMARCTag& field, std::vector<const TMARCTag*>& out) {
        // A field without $6 has no linked 880, so the mode does not matter and it is shown as it
        // is.
        if (CountSub(field, '6') == 0) {
            out.push_back(&field);
            if (unlinked_) AddUnlinked(field.GetTagCode(), out);
            return;
        }
        const TMARCTag* linked = TMARCGeneralAdapter::FindLinked880(&record_, &field);
        // Modes 1 and 2 replace the field by its 880 and fall back to the field itself; 3 and 4
        // show both, differing in which comes first. A mode outside 0 to 4 shows nothing for a
        // field that has $6.
        switch (mode_) {
            case 0: out.push_back(&field); break;
            case 1:
            case 2: out.push_back(linked ? linked : &field); break;
            case 3:
                out.push_back(&field);
                if (linked) out.push_back(linked);
                break;
            case 4:
                if (linked) out.push_back(linked);
                out.push_back(&field);
                break;
            default: break;
        }
    }

    // The 880 fields not linked to a field ($6 occurrence "00") that point at
    // the tag and have not been shown in this layout yet.
    void AddUnlinked(const std::string& tagCode, std::vector<const TMARCTag*>& out) {
        for (int i = 0; const TMARCTag* field = record_.FindTag(880, i); ++i) {
            const std::string link = Sub(field, '6');
            // In a $6 starting "245-00", characters 0 to 2 are the tag and 4 to 5 the occurrence.
            // The length test must come first, as compare throws when its start lies beyond the
            // text.
            if (link.size() < 6 || link.compare(4, 2, "00") != 0 || link.compare(0, 3, tagCode) != 0) continue;
            // The set spans all rows of the layout, so an 880 already taken by an earlier row is
            // not repeated by a later one.
            if (!used_.insert(field).second) continue;
            out.push_back(field);
        }
    }

    // A value through the code list of format item p: the first pair wins.
    std::string Translate(int p, const std::string& value) const {
        // Each $g starts with a zero-based item number, then codes; the $h of the same occurrence
        // holds labels in the same places. With $g "0,a,b" and $h "0,Book,Map", value "b" of item
        // 0 becomes "Map".
        const std::vector<std::string> codeLists = AllSubs(*base_, 'g');
        for (std::size_t g = 0; g < codeLists.size(); ++g) {
            const std::vector<std::string> codes = view_text::SplitCommas(codeLists[g]);
            int number = 0;
            if (codes.empty() || !view_text::ParseWholeNumber(view_text::TrimControls(codes[0]), number) || number != p)
                continue;
            const std::vector<std::string> labels = view_text::SplitCommas(Sub(label_, 'h', static_cast<int>(g)));
            // Starts at 1 because place 0 holds the item number. A known code with too short a
            // label list gives an empty text, while an unknown code is shown unchanged.
            for (std::size_t i = 1; i < codes.size(); ++i)
                if (codes[i] == value) return i < labels.size() ? labels[i] : std::string();
            return value;
        }
        return value;
    }

    std::string FormatData(const TMARCTag& tag) const {
        const std::string prefix = Sub(label_, 'd');
        const std::string suffix = Sub(label_, 'e');
        const int n = IsControl(tag) ? 0 : tag.GetSubfieldCount();
        std::string result;
        if (formats_.empty()) {
            // An empty result makes Line drop the row, so a field without subfields does not show
            // a bare prefix and suffix.
            if (n == 0) return {};
            result = prefix;
            for (int i = 0; i < n; ++i) {
                if (i > 0) result += ' ';
                result += tag.GetSubfieldAt(i);
            }
            result += suffix;
        } else {
            result = prefix;
            for (int i = 0; i < n; ++i) {
                const char code = tag.GetSubfieldCodeAt(i);
                // Only the direct neighbour counts: codes a, a, a, b, a give 0, 1, 1, 0, 0. The
                // number is therefore 0 or 1, not a running total.
                const int repeat = i > 0 && tag.GetSubfieldCodeAt(i - 1) == code ? 1 : 0;
                const std::string mark = std::string("%") + code;
                int item = -1;
                // Translation uses the first item that mentions the code, even if FormatFor picks
                // a later one for a repeat. Code lists must therefore carry the number of that
                // first item.
                for (std::size_t f = 0; f < formats_.size() && item < 0; ++f)
                    if (formats_[f].find(mark) != std::string::npos) item = static_cast<int>(f);
                if (item < 0) continue;
                std::string format;
                if (!FormatFor(code, repeat, format)) continue;
                const std::string value = Translate(item, tag.GetSubfieldAt(i));
                const std::size_t at = format.find("%s");
                if (at != std::string::npos) format.replace(at, 2, value);
                // Looks at i as well as the text, so the field's first subfield follows the prefix
                // without an added space.
                if (i > 0 && !result.empty()) result += ' ';
                result += format;
            }
            result += suffix;
        }
        // Joining by spaces leaves gaps before punctuation: "Paris , 1999 ." becomes "Paris,
        // 1999."
        ReplaceAll(result, " ,", ",");
        ReplaceAll(result, " .", ".");
        return result;
    }

    // The format text of a subfield: the first item for its code with "*" or
    // with the repeat number.
    bool FormatFor(char code, int repeat, std::string& format) const {
        for (const std::string& item : formats_) {
            // Only the first percent sign of an item is examined. Items are tried in order, so a
            // "*" item placed before a numbered one for the same code hides it.
            const std::size_t p = item.find('%');
            if (p == std::string::npos || p + 1 >= item.size() || item[p + 1] != code) continue;
            const std::size_t next = p + 2;
            if (next < item.size() && item[next] == '*') {
                format = LineBreaks(item.substr(0, p) + "%s" + item.substr(next + 1));
                return true;
            }
            std::size_t end = next;
            while (end < item.size() && std::isdigit(static_cast<unsigned char>(item[end]))) ++end;
            int number = 0;
            if (end > next && view_text::ParseWholeNumber(item.substr(next, end - next), number) && number == repeat) {
                // One character after the number is a separator and is dropped: "[%a1|]" becomes
                // "[%s]" for a repeated $a.
                format = LineBreaks(item.substr(0, p) + "%s" + (end + 1 < item.size() ? item.substr(end + 1) : ""));
                return true;
            }
        }
        return false;
    }

    // A control field's data, a data field's first subfield with its code;
    // a displayed-type field's type in front.
    static std::string FirstValue(const TMARCTag& tag) {
        // The added type character moves the data along by one place, so item positions for these
        // fields count from the type.
        if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag))
            return std::string(1, typed->GetDisplayType()) + typed->GetData();
        if (IsControl(tag)) return tag.GetData();
        return tag.GetSubfieldCount() > 0 ? std::string(1, tag.GetSubfieldCodeAt(0)) + tag.GetSubfieldAt(0) : "";
    }

    static std::string AllValues(const TMARCTag& tag) {
        if (IsControl(tag)) return FirstValue(tag);
        std::string text;
        for (int i = 0, n = tag.GetSubfieldCount(); i < n; ++i)
            text += std::string(1, tag.GetSubfieldCodeAt(i)) + tag.GetSubfieldAt(i);
        return text;
    }

    // The items of a fixed-position line applied to a value; tag nullptr
    // for the leader. selectOnly: the selected characters alone (a link's term).
    std::string FormatFixed(const std::string& value, const TMARCTag* tag, bool selectOnly = false) const {
        if (formats_.empty()) return tag ? AllValues(*tag) : std::string();
        const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(tag);
        std::string out;
        for (std::size_t p = 0; p < formats_.size(); ++p) {
            std::string item = formats_[p];
            // For typed fields an item begins with the display type it serves. Other types are
            // skipped, and the character is removed so it does not show up in the text.
            if (typed) {
                if (item.empty() || item[0] != typed->GetDisplayType()) continue;
                item.erase(0, 1);
            }
            TFixedItem parsed;
            // A skipped item still uses up its number p, which keeps the code lists aligned with
            // the $f positions.
            if (!ParseFixedItem(item, parsed)) continue;
            const std::string selected = Characters(value, parsed.Start, parsed.End);
            if (selectOnly)
                out += selected;
            else
                out += LineBreaks(parsed.Before) + Translate(static_cast<int>(p), selected) + LineBreaks(parsed.After);
        }
        return out;
    }

    std::string FixedTerm(const std::string& value, const TMARCTag* tag) const {
        // Without items the term is just the first value, although the displayed line then shows
        // all subfields.
        return formats_.empty() ? value : FormatFixed(value, tag, true);
    }

    std::string DataTerm(const TMARCTag& tag, const std::string& displayed) const {
        std::string term;
        // Exactly one $k makes the term the formatted text; otherwise it is built from the raw
        // subfields, free of labels and prefixes.
        if (CountSub(*base_, 'k') == 1) {
            term = displayed;
        } else {
            for (int i = 0, n = tag.GetSubfieldCount(); i < n; ++i) {
                if (i > 0) term += ' ';
                term += tag.GetRawSubfieldAt(i);
            }
        }
        const std::string nonFiling = Sub(base_, 'l');
        if (nonFiling == "First" || nonFiling == "Second") {
            // $l names the indicator that holds the number of leading characters to skip: 4 turns
            // "The Hobbit" into "Hobbit". Marks are removed first so they are not counted; an
            // indicator that is no number skips nothing.
            const int count = NumberOr(nonFiling == "First" ? tag.GetIndicator1() : tag.GetIndicator2(), 0);
            return DropCharacters(RemoveNonFilingMarks(term), count);
        }
        return RemoveNonFilingPart(term);
    }

    TMARCView& view_;
    const TMARCRec& record_;
    bool withLinks_;
    std::string indicators_;
    // Run sets both for the current row before calling Line; the formatting methods read them
    // without a null check of base_.
    const TMARCTag* label_ = nullptr;
    const TMARCTag* base_ = nullptr;
    std::vector<std::string> formats_;
    int mode_ = 0;
    bool unlinked_ = false;
    std::unordered_set<const TMARCTag*> used_;
};

std::string TMARCView::SectionIndicators() const {
    if (section_ <= 0) return {};
    // Indicators are two characters wide, so section 3 gives " 3" and section 12 gives "12".
    // Section 0 gives an empty text.
    return section_ < 10 ? " " + std::to_string(section_) : std::to_string(section_);
}

void TMARCView::SelectFormatSection(const TMARCRec& record) {
    const std::string type(1, TMARCGeneralAdapter::GetRecordType(record));
    const std::string level(1, TMARCGeneralAdapter::GetBibLevel(record));
    auto accepts = [](const std::string& list, const std::string& value) {
        // A missing list places no restriction on the record.
        if (list.empty()) return true;
        for (const std::string& item : view_text::SplitCommas(list))
            if (item == value) return true;
        return false;
    };
    int both = -1, levels = -1, types = -1;
    for (int i = 0; const TMARCTag* format = FindTag(25, i); ++i) {
        const std::string b = Sub(format, 'b');
        const std::string c = Sub(format, 'c');
        if (!accepts(b, type) || !accepts(c, level)) continue;
        // Remembers the first match of each kind. A 025 with neither list passes the test above
        // but is not a candidate.
        if (both < 0 && !b.empty() && !c.empty()) both = i;
        if (levels < 0 && !c.empty()) levels = i;
        if (types < 0 && !b.empty()) types = i;
    }
    // A rule naming both type and level beats one naming a level, which beats one naming a type,
    // whatever their order. If the first 025 matches by type and the second by level, the section
    // is 2; with no match -1 becomes section 0.
    const int pick = both >= 0 ? both : levels >= 0 ? levels : types;
    section_ = pick + 1;
}

void TMARCView::SelectLanguage() {
    language_ = 0;
    const TMARCTag* languages = FindTag(50, 0);
    if (!languages) return;
    const std::string name = Upper(LanguageTable().LanguageName);
    for (int i = 0, n = CountSub(*languages, 'a'); i < n; ++i)
        if (Upper(languages->GetSubfield('a', i)) == name) {
            // Languages count from 1, since 0 is kept for no match and leads back to the base
            // rows. The third name in 050 gives 3, hence label rows 103 and 303.
            language_ = i + 1;
            return;
        }
}

std::vector<TLabelAndDataPair> TMARCView::GetLabelsAndData(const TMARCRec& record) {
    // Both selections must precede the TLayout below. They also overwrite the view's state, so
    // later column queries follow this record's section.
    SelectFormatSection(record);
    SelectLanguage();
    std::vector<TLabelAndDataPair> pairs;
    TLayout(*this, record, false).Run([&](const std::string& label, const TMARCTag*, std::string text,
                                          std::shared_ptr<TSearchLink>) {
        pairs.push_back({label, std::move(text)});
    });
    return pairs;
}

std::vector<TTagDataAndDisplayInfo> TMARCView::GetTagDataAndDisplayInfo(const TMARCRec& record) {
    SelectFormatSection(record);
    SelectLanguage();
    std::vector<TTagDataAndDisplayInfo> lines;
    TLayout(*this, record, true).Run([&](const std::string& label, const TMARCTag* tag, std::string text,
                                         std::shared_ptr<TSearchLink> link) {
        // Each line gets a TString of its own built from the tag, so lines do not hold pointers
        // into the record.
        lines.push_back({tag ? std::make_unique<TString>(*tag) : nullptr, label, std::move(text), std::move(link)});
    });
    return lines;
}

// Uses the section and language chosen last; before any selection both are 0, which means the 300
// tags with empty indicators.
int TMARCView::GetColumnCount() { return CountTagsWithIndicators(300 + language_, SectionIndicators()); }

std::string TMARCView::GetColumnLabel(int index) {
    return Sub(FindTagByIndicators(300 + language_, SectionIndicators(), index), 'a');
}

std::string TMARCView::GetColumnWidth(int index) {
    // Width and element come from the base 300 row, since they do not vary by language; only the
    // label is read from the language's row.
    return Sub(FindTagByIndicators(300, SectionIndicators(), index), 'i');
}

std::string TMARCView::GetColumnElement(int index) {
    return Sub(FindTagByIndicators(300, SectionIndicators(), index), 'b');
}

std::shared_ptr<IMARCView> TMARCViewFactory::CreateView(int viewNumber, std::string_view isoData) {
    TPartialPtr<TMARCView> view = MakePartial<TMARCView>(viewNumber);
    // The view is itself a MARC record, so its rules are parsed straight into it and must be there
    // before the interface is handed out.
    ParseRecord(*view, isoData);
    EnsureHalvexTag(*view);
    // The references decide its lifetime from here on.
    std::shared_ptr<IMARCView> result = view->GetInterface<IMARCView>();
    // The interface reference is taken before this one is dropped, so the view does not lose its
    // last owner in between.
    view.reset();
    return result;
}

}  // namespace halvex
