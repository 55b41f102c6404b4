/*
 * Moves values between edit controls and the slices of a MARC record they stand for: leader
 * positions, control-field positions, positions inside a coded subfield or the system field, and
 * BI subfields, some of which store a description while the control holds its code.
 * CreateEditControl builds the control through TFixedField and fills it from the record or tag;
 * StoreValue later writes the value back. The positional kinds read with Piece and write with
 * Fitted and Splice, while the description kinds translate through the element's value list. The
 * rejection reason depends on subfield f of the same tag, so a changed status has to be stored
 * before the reason.
 */
#include "client/cat/fields/fixed_field_elements.h"

#include <algorithm>
#include <utility>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "platform/ui/controls.h"

namespace halvex {

namespace {

// Compared with the record's format in TGenericTagWithSubFixedField::StoreValue, where it makes
// the origin rather than the edited field name the target.
constexpr int kFormatUNIMARCWithUNIMARCAuthorities = 5;

// Characters start .. start+length-1 (to the end for a negative length);
// what the text holds of them.
std::string Piece(const std::string& text, int start, int length)
{
    const size_t from = static_cast<size_t>(start);
    // substr throws when the start lies past the end, so a field too short for the element reads
    // as empty: "850101" has nothing at position 22.
    if (from >= text.size()) return {};
    return length < 0 ? text.substr(from) : text.substr(from, static_cast<size_t>(length));
}

// Padded with pad to width and cut to it (a negative width: unchanged).
std::string Fitted(std::string text, int width, char pad = ' ')
{
    // resize both pads and cuts: "123" at width 2 becomes "12", "x" at width 3 becomes "x" and two
    // pads.
    if (width >= 0) text.resize(static_cast<size_t>(width), pad);
    return text;
}

// The first start characters, the value, then what follows start+length.
std::string Splice(const std::string& text, int start, int length, const std::string& value)
{
    // The clamp avoids a throw but adds no filler: on a text shorter than start the value lands
    // directly at its end. Callers that need exact positions pad the text first.
    const size_t from = std::min(static_cast<size_t>(start), text.size());
    std::string result = text.substr(0, from) + value;
    // A negative length has no tail, so the value replaces everything from start on: "abcdef" with
    // start 2 and value "ZZ" gives "abZZ".
    if (length >= 0 && static_cast<size_t>(start + length) < text.size())
        result += text.substr(static_cast<size_t>(start + length));
    return result;
}

std::string TrimRight(std::string text)
{
    // On an all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool IsBlank(const std::string& text)
{
    // An empty text counts as blank too.
    return text.find_first_not_of(' ') == std::string::npos;
}

bool SameText(const std::string& a, const std::string& b)
{
    // The four-iterator form of equal also compares lengths, so a description that is merely the
    // beginning of the other does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Folds ASCII letters alone and ignores the locale; other bytes, such as those of accented
        // letters, must be identical.
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

int IndexOfDescription(const TFixedField& element, const std::string& text)
{
    const auto& descriptions = element.GetDescriptions();
    // With duplicate descriptions the first entry wins, so its code is the one shown.
    for (size_t i = 0; i < descriptions.size(); ++i)
        if (SameText(descriptions[i], text)) return static_cast<int>(i);
    return -1;
}

char SecondIndicator(const TMARCTag& tag)
{
    const std::string indicators = tag.GetIndicators();
    // Indicators shorter than two characters read as a blank second indicator.
    return indicators.size() > 1 ? indicators[1] : ' ';
}

bool IsRejected(const TMARCTag* tag)
{
    // An exact comparison, letter case included, unlike the lookups through SameText. A null tag
    // is not rejected.
    return tag && tag->GetSubfield('f', 0) == kBIRejectedStatus;
}

}  // namespace

// --- TLeaderFixedField ------------------------------------------------------

ui::TControl* TLeaderFixedField::CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                                   TMARCRec* record)
{
    // An open control is returned as it is, so a second call cannot overwrite what the user has
    // typed. To read the record again, the controls must be freed first; the other kinds follow
    // the same rule.
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    // The text is set after the base class has made the control, and the hint is refreshed after
    // the text.
    SetText(record ? Piece(record->GetLeader(), GetStartPosition(), GetLength()) : std::string());
    UpdateHint();
    return control;
}

void TLeaderFixedField::StoreValue(TMARCRec* record, TMARCTag* /*tag*/)
{
    if (!record) return;
    // With start 6, length 1 and value "e", "00000nam" becomes "00000nem"; the characters around
    // the slice stay as they were.
    record->SetLeader(Splice(record->GetLeader(), GetStartPosition(), GetLength(), Fitted(GetValue(), GetLength())));
}

// --- T00XFixedField ---------------------------------------------------------

std::string T00XFixedField::FieldText(const TMARCTag& tag)
{
    // A typed field keeps its first position outside the data. Type 'a' with data "bcd" reads as
    // "abcd", so position 1 is the "b".
    if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag))
        return std::string(1, typed->GetDisplayType()) + tag.GetData();
    return tag.GetData();
}

void T00XFixedField::SetFieldText(TMARCTag& tag, const std::string& text)
{
    if (auto* typed = dynamic_cast<TRawTypeDisplayedTag*>(&tag)) {
        // The inverse of FieldText: "eZcd" is split into type 'e' and data "Zcd". An empty text
        // leaves a blank type and empty data.
        typed->SetDisplayType(text.empty() ? ' ' : text[0]);
        tag.SetData(text.empty() ? std::string() : text.substr(1));
        return;
    }
    tag.SetData(text);
}

ui::TControl* T00XFixedField::CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                                TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    SetText(tag ? Piece(FieldText(*tag), GetStartPosition(), GetLength()) : std::string());
    UpdateHint();
    return control;
}

void T00XFixedField::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    std::string text = FieldText(*tag);
    // An open-ended element has a negative length, counted as 0 here, so the text is padded just
    // up to the element's start.
    const int end = GetStartPosition() + std::max(GetLength(), 0);
    // Without the padding the value would slide left. A 20-character 008 edited at start 35,
    // length 3, is first widened to 38.
    if (static_cast<int>(text.size()) < end) text.resize(static_cast<size_t>(end), ' ');
    // Text obtained from FieldText has to go back through SetFieldText, or a typed field would get
    // its type character into the data.
    SetFieldText(*tag, Splice(text, GetStartPosition(), GetLength(), Fitted(GetValue(), GetLength())));
}

// --- TGenericTagWithSubFixedField -------------------------------------------

TGenericTagWithSubFixedField::TGenericTagWithSubFixedField(std::string caption, int startPosition, int length,
                                                           std::string origin, bool readOnly)
    : TFixedField(std::move(caption), startPosition, length, readOnly),
      subfieldCode_(origin.empty() ? 'a' : origin.back()),
      origin_(std::move(origin))
{
}

namespace {

int OriginFieldNumber(const std::string& origin)
{
    // Needs three leading digits: "100Ta" gives 100, while "39Ta" gives -1 because its third
    // character is a letter. That is why callers treat 39 separately.
    if (origin.size() < 3) return -1;
    int number = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (origin[i] < '0' || origin[i] > '9') return -1;
        // For "106Ta" the number grows 1, 10, 106.
        number = number * 10 + (origin[i] - '0');
    }
    return number;
}

}  // namespace

ui::TControl* TGenericTagWithSubFixedField::CreateEditControl(ui::TWinControl* parent, ui::TForm* form,
                                                              TMARCTag* tag, TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    TMARCTag* target = nullptr;
    if (record) {
        // rfind with position 0 is a prefix test. Apart from "39...", an origin must have five
        // characters and begin with three digits, the first a 1; others find no target.
        if (origin_.rfind("39", 0) == 0)
            target = record->FindTagByIndicator2(39, "9", 0);
        else if (origin_.size() == 5 && origin_[0] == '1' && OriginFieldNumber(origin_) >= 0)
            target = record->FindTag(OriginFieldNumber(origin_), 0);
    }
    if (target) {
        SetText(Piece(target->GetRawSubfield(subfieldCode_, 0), GetStartPosition(), GetLength()));
    } else {
        SetText("");
        // With no field to read from, the user gets an empty box that cannot be edited.
        control->SetEnabled(false);
    }
    UpdateHint();
    return control;
}

void TGenericTagWithSubFixedField::StoreValue(TMARCRec* record, TMARCTag* tag)
{
    if (!record || !tag) return;
    const int edited = tag->GetTagNumber();
    TMARCTag* target = nullptr;
    // The edited field's number steers the choice: 39 means the 039 with second indicator 9,
    // format 5 uses the number in the origin, and otherwise the first field with the edited number
    // is taken.
    if (edited == 39)
        target = record->FindTagByIndicator2(39, "9", 0);
    else if (record->GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuthorities && OriginFieldNumber(origin_) >= 0)
        target = record->FindTag(OriginFieldNumber(origin_), 0);
    else
        target = record->FindTag(edited, 0);
    if (!target) return;
    // The pad follows the edited field, not the target. At start 5, "2001" in a 100 becomes "2001
    // x", while "ab" in a 106 becomes "ab000x".
    const char pad = edited == 100 || edited == 150 || edited == 154 ? ' ' : '0';
    std::string subfield = target->GetRawSubfield(subfieldCode_, 0);
    const int end = GetStartPosition() + std::max(GetLength(), 0);
    if (static_cast<int>(subfield.size()) < end) subfield.resize(static_cast<size_t>(end), pad);
    // The same pad also fills a value shorter than the element.
    target->SetRawSubfield(subfieldCode_, 0,
                           Splice(subfield, GetStartPosition(), GetLength(), Fitted(GetValue(), GetLength(), pad)));
}

// --- THalvexFixedField ------------------------------------------------------

ui::TControl* THalvexFixedField::CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                                   TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    const THalvexTag* system = record ? FindHalvexTag(*record) : nullptr;
    // The marker text is cut by position like a control field; without a record or a system field
    // the box is empty.
    SetText(system ? Piece(system->GetMarkerText(), GetStartPosition(), GetLength()) : std::string());
    UpdateHint();
    return control;
}

void THalvexFixedField::StoreValue(TMARCRec* record, TMARCTag* /*tag*/)
{
    THalvexTag* system = record ? FindHalvexTag(*record) : nullptr;
    // Storing never creates the system field; a record without one stays unchanged.
    if (!system) return;
    std::string text = system->GetMarkerText();
    const int end = GetStartPosition() + std::max(GetLength(), 0);
    if (static_cast<int>(text.size()) < end) text.resize(static_cast<size_t>(end), ' ');
    system->SetMarkerText(Splice(text, GetStartPosition(), GetLength(), Fitted(GetValue(), GetLength())));
}

// --- TMultipleSourceTagSubfield ---------------------------------------------

ui::TControl* TMultipleSourceTagSubfield::CreateEditControl(ui::TWinControl* parent, ui::TForm* form,
                                                            TMARCTag* tag, TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    std::string value;
    if (tag && record) {
        const int number = tag->GetTagNumber();
        const std::string ind2(1, SecondIndicator(*tag));
        const int count = record->CountTagsWithIndicators(number, " " + ind2);
        for (int i = 0; i < count; ++i) {
            const TMARCTag* field = record->FindTagByIndicator2(number, ind2, i);
            if (!field) break;
            const std::string text = field->GetSubfield(GetSubfieldCode(), 0);
            // Empty fields add nothing to the box, and neither do descriptions missing from the
            // value list.
            if (text.empty()) continue;
            const int index = IndexOfDescription(*this, text);
            // The blank after a code gives the spacing that StoreValue steps over: codes of width
            // 2 start at 0, 3 and 6.
            if (index >= 0) value += GetCode(index) + " ";
        }
    }
    SetText(value);
    UpdateHint();
    return control;
}

void TMultipleSourceTagSubfield::StoreValue(TMARCRec* record, TMARCTag* tag)
{
    if (!record || !tag) return;
    const int number = tag->GetTagNumber();
    // Number, code and indicators are taken before anything is changed, because the deletions
    // below may remove the edited field; tag is not touched after these reads.
    const std::string tagCode = tag->GetTagCode();
    const std::string indicators = tag->GetIndicators();
    const char code = GetSubfieldCode();
    // Has to be determined before the loop, which may write into this very field.
    const bool loneEmptySubfield = tag->GetSubfieldCount() == 1 && tag->SubfieldIsEmpty(code, 0);
    // At least 1, so a piece is never empty and the lookup has a character to work with.
    const size_t width = static_cast<size_t>(std::max(GetCodeWidth(), 1));
    const std::string value = GetValue();
    int written = 0;
    // For "PH MA BI" and width 2 the pieces start at 0, 3 and 6, skipping the separating blanks.
    for (size_t at = 0; at < value.size(); at += width + 1) {
        // Padding restores trailing blanks lost from the last code, so that it has the full code
        // width again.
        const int index = IndexOfCode(Fitted(value.substr(at, width), static_cast<int>(width)));
        // Skipped codes do not advance written, so the fields receive the remaining descriptions
        // without gaps.
        if (index < 0 || IsBlank(GetDescriptions()[static_cast<size_t>(index)])) continue;
        // Existing fields are overwritten in order before new ones are inserted: with one field
        // and three codes, the first is reused and two are added.
        TMARCTag* field = record->FindTagByIndicators(number, indicators, written);
        if (!field) field = record->InsertTag(tagCode, indicators, "");
        field->SetSubfield(code, 0, GetDescriptions()[static_cast<size_t>(index)]);
        ++written;
    }
    // A field left with one empty subfield keeps its place when nothing is chosen.
    if (loneEmptySubfield && written == 0) return;
    // Deleting from the end keeps the lower occurrence numbers valid. With three fields and one
    // written, occurrences 2 and 1 go, and 0 stays.
    for (int n = record->CountTagsWithIndicators(number, indicators); n > written; --n)
        record->DeleteTagWithIndicators(number, indicators, n - 1);
}

// --- TSpecialValueSourceTagSubfield -----------------------------------------

ui::TControl* TSpecialValueSourceTagSubfield::CreateEditControl(ui::TWinControl* parent, ui::TForm* form,
                                                                TMARCTag* tag, TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    const std::string text = tag ? tag->GetSubfield(GetSubfieldCode(), 0) : std::string();
    const int index = text.empty() ? -1 : IndexOfDescription(*this, text);
    // A stored text that matches a description shows that entry's code; anything else is left to
    // ReadSubfield.
    SetText(index >= 0 ? GetCode(index) : ReadSubfield(tag));
    return control;
}

void TSpecialValueSourceTagSubfield::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    const std::string value = GetValue();
    const int index = IndexOfCode(value);
    // An entry added for an unlisted stored value has no real description, so nothing is written
    // and the stored text survives opening and storing.
    if (index < 0 || IsAddedEntry(index)) return;
    // The blank code clears the subfield instead of writing its own description, such as "None".
    tag->SetSubfield(GetSubfieldCode(), 0, IsBlank(value) ? std::string() : GetDescriptions()[static_cast<size_t>(index)]);
}

// --- TBISubscriptionStatusSourceTagSubfield ---------------------------------

ui::TControl* TBISubscriptionStatusSourceTagSubfield::CreateEditControl(ui::TWinControl* parent, ui::TForm* form,
                                                                        TMARCTag* tag, TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    std::string status = tag ? tag->GetSubfield(GetSubfieldCode(), 0) : std::string();
    // A missing status counts as "0", so a new field opens on that entry.
    if (status.empty() || !HasValues()) status = "0";
    // Without a value list the box stays empty.
    SetText(HasValues() ? status : std::string());
    if (status == "1" || status == "2") control->SetEnabled(false);
    return control;
}

void TBISubscriptionStatusSourceTagSubfield::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    // Trailing blanks are dropped first, so that "1 " is still recognised as "1" below.
    const std::string value = TrimRight(GetValue());
    // Returning leaves the stored status alone: with "3" stored, a value of "1" changes nothing.
    if (value.empty() || value == "1" || value == "2") return;
    tag->SetSubfield(GetSubfieldCode(), 0, value);
}

// --- TBIRejectionReasonSourceTagSubfield ------------------------------------

TBIRejectionReasonSourceTagSubfield::TBIRejectionReasonSourceTagSubfield(std::string caption, int startPosition,
                                                                         int length, char subfieldCode,
                                                                         bool readOnly)
    : TBISubfield(std::move(caption), startPosition, length, subfieldCode, readOnly)
{
    SetWideChoices(true);
}

ui::TControl* TBIRejectionReasonSourceTagSubfield::CreateEditControl(ui::TWinControl* parent, ui::TForm* form,
                                                                     TMARCTag* tag, TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    // The subfield holds the reason's description: show its entry.
    const std::string text = tag ? tag->GetSubfield(GetSubfieldCode(), 0) : std::string();
    const int index = text.empty() ? -1 : IndexOfDescription(*this, text);
    SetText(index >= 0 ? GetCode(index) : ReadSubfield(tag));
    // Decided when the control is made; a status stored later shows here after the controls are
    // freed and made again.
    control->SetEnabled(IsRejected(tag));
    return control;
}

void TBIRejectionReasonSourceTagSubfield::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    // Deleted before the checks, so the early return below also removes an old reason from a field
    // that is no longer rejected.
    tag->DeleteSubfield(GetSubfieldCode(), 0);
    const std::string value = GetValue();
    // Reads subfield f as it stands in the tag now, not what the status control shows.
    if (!IsRejected(tag) || IsBlank(value)) return;
    const int index = IndexOfCode(value);
    if (index >= 0) tag->SetSubfield(GetSubfieldCode(), 0, GetDescriptions()[static_cast<size_t>(index)]);
}

}  // namespace halvex
