/*
 * Builds the eight enumeration boxes of one serial issue and moves text between them and lists of
 * strings. Boxes go by index: 0 to 5 are levels 1 to 6, and 6 and 7 are the alternative levels.
 * SetPattern decides which boxes are usable and clears the others, so it comes before the loading
 * calls. ShowValues and the Load methods fill the boxes, and Read gathers their texts for both
 * getters.
 */
#include "client/serials/enumeration_edit.h"

#include "client/serials/level_rows.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_value.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kBoxLength = 64;

// One leading "0" goes when a digit follows it: a stored "0" stays visible,
// so that the next save does not lose it.
std::string ShownEnumerationText(const std::string& text)
{
    // Only one zero goes: "05" gives "5", "007" gives "07", and "0A" stays whole because no digit
    // follows.
    return text.size() > 1 && text[0] == '0' && text[1] >= '0' && text[1] <= '9' ? text.substr(1) : text;
}

}  // namespace

TEnumerationEditFrame::TEnumerationEditFrame(TComponent* owner) : TFrame(owner)
{
    SetName("EnumerationEditFrame");
    auto& grid = AddLevelGroup(*this, EnumerationGroupBox, "EnumerationGroupBox", "Enumeration:");
    // Names and captions run in box index order, so a change to either level count needs both
    // lists changed.
    static const char* const kNames[] = {"FirstLevel",  "SecondLevel", "ThirdLevel",           "FourthLevel",
                                         "FifthLevel",  "SixthLevel",  "AlternativeFirstLevel", "AlternativeSecondLevel"};
    static const char* const kCaptions[] = {"Level 1", "Level 2", "Level 3",       "Level 4",
                                            "Level 5", "Level 6", "Alternative 1", "Alternative 2"};
    for (int i = 0; i < kLevels + kAlternativeLevels; ++i) {
        auto* box = new TEdit(this);
        box->SetName(std::string(kNames[i]) + "EnumerationCombo");
        box->SetMaxLength(kBoxLength);
        TLabel* label = AddLevelRow(*this, grid, i, std::string(kNames[i]) + "Enumeration", kCaptions[i], box);
        labels_.push_back(label);
        boxes_.push_back(box);
    }
    FirstLevelEnumerationCombo = boxes_[0];
    SecondLevelEnumerationCombo = boxes_[1];
    ThirdLevelEnumerationCombo = boxes_[2];
    FourthLevelEnumerationCombo = boxes_[3];
    FifthLevelEnumerationCombo = boxes_[4];
    SixthLevelEnumerationCombo = boxes_[5];
    AlternativeFirstLevelEnumerationCombo = boxes_[6];
    AlternativeSecondLevelEnumerationCombo = boxes_[7];
}

void TEnumerationEditFrame::SetPattern(const TSerialsEnumPattern* pattern)
{
    pattern_ = pattern;
    // Taken once, before the loop below first overwrites a caption, so that a level the next
    // pattern lacks gets its "Level 3" back and not the former pattern's caption.
    if (designCaptions_.empty())
        for (TLabel* label : labels_) designCaptions_.push_back(label->GetCaption());
    for (int i = 0; i < kLevels + kAlternativeLevels; ++i) {
        const TSerialsPatternLevel* level = nullptr;
        // Both lookups count from 1: box 5 asks for level 6, box 6 for alternative 1.
        if (pattern) level = i < kLevels ? pattern->GetEnum(i + 1) : pattern->GetAltEnum(i - kLevels + 1);
        TLabel* label = labels_[static_cast<size_t>(i)];
        TEdit* box = boxes_[static_cast<size_t>(i)];
        label->SetCaption(level ? level->GetCaption(true) : designCaptions_[static_cast<size_t>(i)]);
        label->SetEnabled(level != nullptr);
        if (level) {
            box->SetEnabled(true);
            box->SetColor(clWindow);
        } else {
            // Read looks at the text alone, not at whether a box is enabled, so text left here
            // would come back from the getters.
            box->SetText("");
            box->SetEnabled(false);
            box->SetColor(clBtnFace);
        }
    }
}

void TEnumerationEditFrame::ShowValues(const TSerialsEnumValues* values)
{
    // Null leaves the boxes as they are; it does not clear them.
    if (!values) return;
    for (int i = 0; i < kLevels + kAlternativeLevels; ++i) {
        const TSerialsRangedLevelValue* value = i < kLevels ? values->GetEnum(i + 1) : values->GetAltEnum(i - kLevels + 1);
        boxes_[static_cast<size_t>(i)]->SetText(value ? ShownEnumerationText(value->GetText()) : "");
    }
}

// ShowValues writes all eight boxes, the alternative ones included, so LoadAlternativeValues has
// to be called after this, not before.
void TEnumerationEditFrame::LoadValues(const std::vector<std::string>& values)
{
    TSerialsEnumValues shown;
    for (size_t i = 0; i < values.size(); ++i)
        shown.SetEnum(static_cast<int>(i + 1), std::make_unique<TSerialsRangedLevelValue>(values[i]));
    ShowValues(&shown);
}

// Touches only boxes 6 and 7: a missing text clears its box, and a third or later text is ignored.
void TEnumerationEditFrame::LoadAlternativeValues(const std::vector<std::string>& values)
{
    for (int level = 0; level < kAlternativeLevels; ++level)
        boxes_[static_cast<size_t>(kLevels + level)]->SetText(
            static_cast<size_t>(level) < values.size() ? ShownEnumerationText(values[static_cast<size_t>(level)]) : "");
}

// Empty boxes close up: "12", empty, "4" returns two texts, so an index in the result tells the
// level only while no earlier box is empty.
std::vector<std::string> TEnumerationEditFrame::Read(int from, int count) const
{
    std::vector<std::string> values;
    for (int i = from; i < from + count; ++i)
        if (std::string text = boxes_[static_cast<size_t>(i)]->GetText(); !text.empty()) values.push_back(std::move(text));
    return values;
}

std::vector<std::string> TEnumerationEditFrame::GetValues() const { return Read(0, kLevels); }

std::vector<std::string> TEnumerationEditFrame::GetAlternativeValues() const
{
    return Read(kLevels, kAlternativeLevels);
}

}  // namespace halvex
