/*
 * Fills value lists from parameter tables or the currency controller and writes the chosen code
 * into subfields of the edited field. The constructor loads the lists, so they already decide the
 * kind of control when CreateEditControl runs. The derived classes change how a value is stored:
 * one also updates a location name and a related field, the other spreads several codes over
 * repeated subfields. A separate function at the end turns a configuration parameter into the rows
 * that the currency controller loads.
 */
#include "client/cat/fields/parameter_fields.h"

#include <utility>
#include <vector>

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_retriever.h"
#include "client/parameters/parameter_value.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/currency_controller.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

constexpr int kCurrencyParameter = 5;
constexpr int kLocationTag = 248;

// The constructor calls this for its base class, before the tag string is moved into sourceTag_.
// An empty tag gives a blank code.
char CodeOf(const std::string& sourceTag)
{
    return sourceTag.empty() ? ' ' : sourceTag.back();
}

// A decimal number of at most nine digits (a location number), or nothing.
bool ReadNumber(const std::string& text, int32_t& number)
{
    // Nine digits reach at most 999999999, which fits in int32_t, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    number = 0;
    for (char c : text) {
        // On this exit number may hold the digits read so far (12 for "12a"), so callers must use
        // it only after true.
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        // Skips a whole run of blanks, so " ab  c" gives "ab" and "c" with no empty words;
        // trailing blanks end the loop.
        const size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        const size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        pos = end == std::string::npos ? text.size() : end;
    }
    return words;
}

TCurrencyCell CellOf(const TParameterValue& value)
{
    if (value.IsInteger()) return value.GetInteger();
    if (value.IsText()) return value.GetText();
    return {};
}

}  // namespace

// --- TParameterField --------------------------------------------------------

TParameterField::TParameterField(std::string caption, int startPosition, int length, std::string sourceTag,
                                 bool readOnly)
    : TBISubfield(std::move(caption), startPosition, length, CodeOf(sourceTag), readOnly),
      sourceTag_(std::move(sourceTag))
{
    SetWideChoices(true);
    // For "998b" this needs a current connection at construction time. Without one the lists stay
    // empty, and the element gets an edit box instead of a drop-down list unless LoadChoices is
    // called again before the control is made.
    LoadChoices();
}

void TParameterField::LoadChoices()
{
    if (sourceTag_ == "998b") {
        if (GetCurrentParameterConnection() == nullptr) return;
        // Comes before the controller is asked for its lists, which would otherwise be read before
        // the formats are loaded.
        EnsureCurrencyFormatsLoaded();
        TCurrencyController* controller = GetSharedCurrencyController();
        if (controller == nullptr) return;
        std::vector<std::string> codes;
        std::vector<std::string> descriptions;
        controller->GetCurrencyCodes(codes);
        controller->GetCurrencyDescriptions(descriptions);
        // Added at the end, so a second call would list the currencies twice.
        codes_.insert(codes_.end(), codes.begin(), codes.end());
        descriptions_.insert(descriptions_.end(), descriptions.begin(), descriptions.end());
        return;
    }
    std::unique_ptr<TParameterRetriever> retriever;
    if (IsAltControlledValueTag(sourceTag_))
        retriever = std::make_unique<TAltControlledValueParameterRetriever>(sourceTag_);
    else
        retriever = std::make_unique<TParameterRetriever>(sourceTag_);
    // Codes and descriptions are paired by index, so both lists come from the same retriever.
    retriever->GetCodes(codes_);
    retriever->GetDescriptions(descriptions_);
}

ui::TControl* TParameterField::CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                            TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    // Calls TFixedField directly, passing over the parent's reading from the start position: the
    // value here is the whole subfield, without padding.
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    SetValue(tag && !sourceTag_.empty() ? tag->GetSubfield(GetSubfieldCode(), 0) : std::string());
    Refresh();
    return control;
}

void TParameterField::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    const std::string value = GetValue();
    // An empty value leaves the subfield as it was; it neither clears nor removes it.
    if (!value.empty()) tag->SetSubfield(GetSubfieldCode(), 0, value);
}

// --- TUpdateRelatedFieldParameterField --------------------------------------

TUpdateRelatedFieldParameterField::TUpdateRelatedFieldParameterField(std::string caption, int startPosition,
                                                                     int length, std::string sourceTag,
                                                                     std::string relatedTag, bool readOnly)
    : TParameterField(std::move(caption), startPosition, length, std::move(sourceTag), readOnly),
      relatedTag_(std::move(relatedTag))
{
}

void TUpdateRelatedFieldParameterField::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    const std::string value = GetValue();
    // Unlike the parent, this also writes an empty value.
    tag->SetSubfield(GetSubfieldCode(), 0, value);

    if (tag->GetTagNumber() == kLocationTag) {
        // The value itself serves as the name whenever the lookup gives none: not a number, no
        // connection, no circulation parameters or a malformed table.
        std::string name = value;
        int32_t number = 0;
        if (ReadNumber(value, number)) {
            IParameterConnection* connection = GetCurrentParameterConnection();
            TCirculationParameters* circulation = connection ? connection->GetCirculationParameterSet() : nullptr;
            if (circulation) {
                try {
                    name = circulation->GetLocationName(number);
                } catch (const EVariantError&) {
                    // A malformed locations table names nothing.
                }
            }
        }
        // Value "12" puts the name of location 12 in subfield a and "12" in b. For an element on
        // subfield a, this replaces the value written above, so it must come after it.
        tag->SetSubfield('a', 0, name);
        tag->SetSubfield('b', 0, value);
    }

    int32_t relatedNumber = 0;
    // The related tag must be three digits and a subfield code: "015a" gives field 15 and subfield
    // a. Any other form ends the work here, with the edited field already written.
    if (relatedTag_.size() != 4 || !ReadNumber(relatedTag_.substr(0, 3), relatedNumber)) return;
    // The record comes from the field itself, since the record argument is not used. A related
    // field that the record lacks is not created.
    TMARCRec* record = tag->GetOwner();
    TMARCTag* related = record ? record->FindTag(relatedNumber, 0) : nullptr;
    if (related) related->SetSubfield(relatedTag_[3], 0, value);
}

// --- TParameterFieldMultipleSubfields ---------------------------------------

ui::TControl* TParameterFieldMultipleSubfields::CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                            TMARCRec* record)
{
    if (GetEditControl()) return GetEditControl();
    // The parent shows just the first occurrence; SetValue below replaces that with all the listed
    // codes.
    ui::TControl* control = TParameterField::CreateEditControl(parent, form, tag, record);
    std::string value;
    if (tag) {
        const char code = GetSubfieldCode();
        for (int i = 0, n = tag->CountSubfields(code); i < n; ++i) {
            const std::string text = tag->GetSubfield(code, i);
            bool listed = false;
            // An exact comparison: case and trailing blanks count here, unlike when SetText looks
            // up a code.
            for (const std::string& c : GetCodes()) listed = listed || c == text;
            // With field width 2, "ab" and "cd" give "ab cd ". The blank between them is what
            // StoreValue splits on.
            if (listed) value += PadString(text, ' ', GetWidth() + 1, true);
        }
    }
    SetValue(value);
    return control;
}

void TParameterFieldMultipleSubfields::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    const char code = GetSubfieldCode();
    const std::string value = GetValue();
    const std::vector<std::string> words = Words(value);
    // Occurrences are overwritten from the first, so the order of the words becomes the order in
    // the field.
    for (size_t i = 0; i < words.size(); ++i) tag->SetSubfield(code, static_cast<int>(i), words[i]);
    // A lone empty subfield stays when nothing was chosen: the field keeps its place.
    if (tag->CountSubfields(code) == 1 && value.empty() && tag->SubfieldIsEmpty(code, 0)) return;
    // Deletes from the end so that the remaining indexes stay valid: with four occurrences and two
    // words, 3 goes and then 2.
    for (int n = tag->CountSubfields(code); n > static_cast<int>(words.size()); --n) tag->DeleteSubfield(code, n - 1);
}

// --- Currency loading -------------------------------------------------------

TCurrencyCell CurrencyCellOf(const TParameterValue& value) { return CellOf(value); }

bool LoadServerCurrencyFormats(TCurrencyController& controller, IParameterSource& connection)
{
    const auto parameter = connection.GetConfigurationParameter(pkGeneral, kCurrencyParameter);
    // Returning here leaves the formats already in the controller unchanged.
    if (!parameter || parameter->GetCount() == 0) return false;
    std::vector<TCurrencyRow> rows;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        TCurrencyRow cells;
        // The cells are counted for each row, so rows may differ in length.
        for (int column = 0, n = parameter->GetCountAt({row}); column < n; ++column)
            cells.push_back(CellOf(parameter->GetValue({row, column})));
        rows.push_back(std::move(cells));
    }
    // Handed over in one call after all rows are read, so an exception while reading does not
    // leave the controller with part of them.
    controller.LoadFormats(rows);
    return true;
}

}  // namespace halvex
