#pragma once
// The enumeration of one serial issue typed against its publication
// pattern: one box per level the pattern defines, labelled with the
// pattern's captions, the others disabled. The values come back in level
// order, empty boxes left out.

#include <string>
#include <vector>

#include "platform/ui/forms.h"

namespace halvex {

class TSerialsEnumPattern;
class TSerialsEnumValues;

namespace ui {
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui

class TEnumerationEditFrame : public ui::TFrame {
public:
    static constexpr int kLevels = 6;
    static constexpr int kAlternativeLevels = 2;

    explicit TEnumerationEditFrame(ui::TComponent* owner);

    // The pattern is not owned; the owner keeps it while the frame shows it.
    // nullptr: no levels.
    void SetPattern(const TSerialsEnumPattern* pattern);
    // Box n shows level n's value; one leading "0" before a digit is dropped
    // ("05" shows 5, "0" stays 0). Nothing for nullptr.
    void ShowValues(const TSerialsEnumValues* values);
    // The texts as levels 1, 2, ...; a seventh raises ERangeError before
    // anything is shown.
    void LoadValues(const std::vector<std::string>& values);
    // The first text as Alternative 1, the second as Alternative 2.
    void LoadAlternativeValues(const std::vector<std::string>& values);
    // The texts of the filled boxes, in box order.
    std::vector<std::string> GetValues() const;
    std::vector<std::string> GetAlternativeValues() const;

    // The item units editor's names of the same operations.
    void SetValues(const std::vector<std::string>& values) { LoadValues(values); }
    void SetValues2(const std::vector<std::string>& values) { LoadAlternativeValues(values); }
    std::vector<std::string> GetValues2() const { return GetAlternativeValues(); }

    // Boxes 0-5 are the levels, 6 and 7 the alternative levels.
    ui::TEdit* LevelBox(int index) const { return boxes_.at(static_cast<size_t>(index)); }
    ui::TLabel* LevelLabel(int index) const { return labels_.at(static_cast<size_t>(index)); }

    ui::TGroupBox* EnumerationGroupBox;
    ui::TEdit* FirstLevelEnumerationCombo;
    ui::TEdit* SecondLevelEnumerationCombo;
    ui::TEdit* ThirdLevelEnumerationCombo;
    ui::TEdit* FourthLevelEnumerationCombo;
    ui::TEdit* FifthLevelEnumerationCombo;
    ui::TEdit* SixthLevelEnumerationCombo;
    ui::TEdit* AlternativeFirstLevelEnumerationCombo;
    ui::TEdit* AlternativeSecondLevelEnumerationCombo;

private:
    std::vector<std::string> Read(int from, int count) const;

    const TSerialsEnumPattern* pattern_ = nullptr;
    std::vector<ui::TEdit*> boxes_;
    std::vector<ui::TLabel*> labels_;
    std::vector<std::string> designCaptions_;
};

}  // namespace halvex
