/*
 * Builds rows of captioned edits for the levels of a serial's numbering, and takes captions and
 * language from MARC fields. TSerialsPattern::Create splits a field into four lists, which the
 * derived frames pass to SetCaptions; Fill and Read move values between lists and edits. Labels
 * and edits share one index, the first group standing before the second.
 */
#include "client/cat/items/serial_frames.h"

#include "client/protocol/records/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

std::string HoldingsRecordLanguage(const TMARCRec* record)
{
    const TMARCTag* field = record ? record->FindTag(8, 0) : nullptr;
    if (!field) return "English";
    const std::string data = field->GetData();
    // substr(22, 3) needs 25 characters. Shorter data looks up an empty code, so the "English"
    // above covers only a missing field.
    return TMARCLanguageNamesModule::Default().GetLanguageName(data.size() >= 25 ? data.substr(22, 3) : "");
}

TSerialsPattern TSerialsPattern::Create(const TMARCTag* field)
{
    TSerialsPattern pattern;
    const auto captions = [field](const char* codes) {
        std::vector<std::string> texts;
        // A missing subfield still adds an empty text, which keeps each caption's index equal to
        // its level.
        for (const char* code = codes; *code; ++code) texts.push_back(field ? field->GetSubfield(*code, 0) : "");
        return texts;
    };
    pattern.Enumeration = captions("abcdef");
    pattern.Enumeration2 = captions("gh");
    pattern.Chronology = captions("ijkl");
    pattern.Chronology2 = captions("m");
    return pattern;
}

TSerialsLevelFrame::TSerialsLevelFrame(TComponent* owner, const std::string& name, int firstCount, int secondCount)
    : TFrame(owner), firstCount_(firstCount), secondCount_(secondCount)
{
    SetName(name);
    auto& grid = SetGridLayout();
    for (int i = 0; i < firstCount + secondCount; ++i) {
        auto* label = new TLabel(this);
        label->SetName(name + "Label" + std::to_string(i + 1));
        auto* edit = new TEdit(this);
        edit->SetName(name + "Edit" + std::to_string(i + 1));
        label->SetFocusControl(edit);
        labels_.push_back(label);
        edits_.push_back(edit);
        grid.Add(label, i, 0);
        grid.Add(edit, i, 1);
    }
    // Without captions the labels show bare level numbers until a pattern is set.
    SetCaptions({}, {});
}

void TSerialsLevelFrame::SetCaptions(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    for (int i = 0; i < LevelCount(); ++i) {
        const bool alternative = i >= firstCount_;
        const std::vector<std::string>& captions = alternative ? second : first;
        // The second group counts from zero again: with six first levels, i = 6 gives index 0 and
        // the label "Alt. 1:".
        const auto index = static_cast<std::size_t>(alternative ? i - firstCount_ : i);
        const std::string caption = index < captions.size() ? captions[index] : "";
        const std::string level = (alternative ? "Alt. " : "") + std::to_string(index + 1) + ":";
        labels_[static_cast<std::size_t>(i)]->SetCaption(caption.empty() ? level : level + " " + caption);
    }
}

// Edits beyond the end of values are blanked, and values beyond count are ignored.
void TSerialsLevelFrame::Fill(int from, int count, const std::vector<std::string>& values)
{
    for (int i = 0; i < count; ++i)
        edits_[static_cast<std::size_t>(from + i)]->SetText(
            static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : "");
}

// Only trailing blanks are dropped, so gaps keep their level: "1", "", "3", "" reads back as "1",
// "", "3".
std::vector<std::string> TSerialsLevelFrame::Read(int from, int count) const
{
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) values.push_back(edits_[static_cast<std::size_t>(from + i)]->GetText());
    while (!values.empty() && values.back().empty()) values.pop_back();
    return values;
}

// Six and two match the subfields $a-$f and $g-$h that the pattern collects.
TEnumerationEditFrame::TEnumerationEditFrame(TComponent* owner) : TSerialsLevelFrame(owner, "Enumeration", 6, 2) {}

TChronologyEditFrame::TChronologyEditFrame(TComponent* owner) : TSerialsLevelFrame(owner, "Chronology", 4, 1) {}

}  // namespace halvex
