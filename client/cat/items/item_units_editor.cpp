/*
 * Lets the user pick one of a holdings record's 853 fields and enter an item's enumeration and
 * chronology under its captions. SetHoldingsRecord fills the combo with the fields' text and
 * preselects one; that, SelectPatternByLink and the user's own choice all end in ApplyPattern,
 * which hands the chosen pattern to both frames. The link and the pattern are parsed again from
 * the chosen combo text, while the record is read only to fill the list and to search it by link.
 * SetHoldingsRecord has to come before SelectPatternByLink, which does nothing without a record.
 */
#include "client/cat/items/item_units_editor.h"

#include <charconv>

#include "client/cat/items/item_units_formatter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/serials/serials_pattern.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kPatternTag = 853;

// The whole text as a number; fallback otherwise.
int32_t NumberOr(const std::string& text, int32_t fallback)
{
    int32_t value = 0;
    // from_chars stops at the first character that does not fit a number, so comparing end with
    // the text's end rejects "2.1"; error catches a number too large for int32_t.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return text.empty() || error != std::errc() || end != text.data() + text.size() ? fallback : value;
}

// $8, else $6, the part before the first ".".
std::string LinkOf(const TMARCTag& field)
{
    // "2.1" gives "2"; without a dot find returns npos and substr keeps the whole text.
    std::string link = field.GetSubfield('8', 0);
    if (link.empty()) link = field.GetSubfield('6', 0);
    return link.substr(0, link.find('.'));
}

// The field rebuilt from an entry's text under blank indicators.
std::unique_ptr<TMARCTag> PatternOf(const std::string& entry)
{
    return TMARCTagFactory::CreateTag(nullptr, kPatternTag, entry, "  ");
}

}  // namespace

TItemUnitsEditor::TItemUnitsEditor(TComponent* owner) : THalvexForm(owner)
{
    SetCaption("Item Units Editor");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);

    PatternCombo = new TComboBox(this);
    PatternCombo->SetName("PatternCombo");
    PatternCombo->SetStyle(TComboBoxStyle::csDropDownList);
    PatternCombo->SetMinSize(360, 0);
    PatternCombo->OnChange = [this](TObject*) { ApplyPattern(); };
    auto* patternLabel = new TLabel(this);
    patternLabel->SetCaption("Select Pattern:");
    patternLabel->SetFocusControl(PatternCombo);
    EnumerationFrame = new TEnumerationEditFrame(this);
    ChronologyFrame = new TChronologyEditFrame(this);
    Add863CheckBox = new TCheckBox(this);
    Add863CheckBox->SetName("Add863CheckBox");
    Add863CheckBox->SetCaption("Add 863 tag to holdings record.");
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetDefault(true);
    // Save checks and stores nothing: it sets mrOk, and the values stay in the frames for the
    // getters to read.
    SaveButton->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(patternLabel);
    top.Add(PatternCombo, 1);
    auto& frames = column.AddRow();
    frames.Add(EnumerationFrame, 1);
    frames.Add(ChronologyFrame, 1);
    column.Add(Add863CheckBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetActiveControl(PatternCombo);
}

// Defined where TSerialsPattern is complete: the header only declares it, and unique_ptr has to
// delete it.
TItemUnitsEditor::~TItemUnitsEditor() = default;

void TItemUnitsEditor::SetHoldingsRecord(const TMARCRec* record)
{
    record_ = record;
    PatternCombo->GetItems().Clear();
    PatternCombo->SetItemIndex(-1);
    // nullptr still runs ApplyPattern, so the frames do not keep the previous record's pattern.
    if (!record) {
        ApplyPattern();
        return;
    }
    ChronologyFrame->SetRecordLanguage(HoldingsRecordLanguage(record));
    int best = -1;
    // Starting at -1 lets a link of 0 win, but not a $8 that is no number, which NumberOr also
    // turns into -1: such a field is offered but not preselected. Links 1, 3, 2 give index 1.
    int32_t highest = -1;
    for (int n = 0; const TMARCTag* field = record->FindTag(kPatternTag, n); ++n) {
        if (field->CountSubfields('8') == 0) continue;
        PatternCombo->GetItems().Add(field->GetData());
        const int32_t link = NumberOr(field->GetSubfield('8', 0), -1);
        // The first of the highest.
        if (link > highest) {
            highest = link;
            // Counts combo entries rather than n, because fields without $8 were skipped.
            best = PatternCombo->GetItems().GetCount() - 1;
        }
    }
    PatternCombo->SetItemIndex(best);
    ApplyPattern();
}

int32_t TItemUnitsEditor::GetPatternLink() const
{
    const int index = PatternCombo->GetItemIndex();
    if (index < 0) return 0;
    const std::string entry = PatternCombo->GetItems()[index];
    if (entry.empty()) return 0;
    return NumberOr(PatternOf(entry)->GetSubfield('8', 0), 0);
}

void TItemUnitsEditor::SelectPatternByLink(int32_t link)
{
    if (!record_) return;
    const std::string wanted = std::to_string(link);
    for (int n = 0; const TMARCTag* field = record_->FindTag(kPatternTag, n); ++n) {
        if (LinkOf(*field) != wanted) continue;
        const int index = PatternCombo->GetItems().IndexOf(field->GetData());
        // A field matched through its $6 alone was never put in the combo; the current choice then
        // stays.
        if (index >= 0) {
            PatternCombo->SetItemIndex(index);
            ApplyPattern();
        }
        return;
    }
}

void TItemUnitsEditor::SetAdd863(bool flag) { Add863CheckBox->SetChecked(flag); }

bool TItemUnitsEditor::GetAdd863() const { return Add863CheckBox->GetChecked(); }

void TItemUnitsEditor::ApplyPattern()
{
    const int index = PatternCombo->GetItemIndex();
    const std::string entry = index >= 0 ? PatternCombo->GetItems()[index] : "";
    const std::unique_ptr<TMARCTag> field = PatternOf(entry);
    auto pattern = std::make_unique<TSerialsPattern>(field.get());
    // The frame goes on using the pattern at this address, so it must get the new one before the
    // assignment to pattern_ destroys the old one.
    EnumerationFrame->SetPattern(&pattern->GetEnumPattern());
    pattern_ = std::move(pattern);
    // The chronology frame takes ownership of its pattern, so no member has to keep it.
    ChronologyFrame->SetPattern(std::make_unique<TSerialsChronoPattern>(field.get()));
}

}  // namespace halvex
