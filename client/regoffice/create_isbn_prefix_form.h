#pragma once
// "Create ISBN Prefix" and "Generate Letters": the next free publisher
// prefixes of an industry, a country and a range from the server, added to
// the publisher's authority record through the window it was opened from,
// and the ISBN letters of the prefixes chosen (the record's own 920
// prefixes in the letters mode).

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/records/marc_rec.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class IISBNPrefixAdder;

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TListBox;
class TRadioGroup;
}  // namespace ui

class TCreateISBNPrefixForm : public THalvexForm {
public:
    explicit TCreateISBNPrefixForm(ui::TComponent* owner);
    ~TCreateISBNPrefixForm() override;

    // 0 "Create ISBN Prefix" (the industries and countries listed), 1
    // "Generate Letters" (the record's prefixes listed).
    void SetMode(int mode);
    int GetMode() const { return mode_; }
    // A copy of the publisher's record; the adder of the window it came
    // from, or none.
    void SetRecord(const TMARCRec& record);
    void SetAdder(IISBNPrefixAdder* adder) { adder_ = adder; }

    // A range's text, each value padded to two digits ("05 - 09").
    static std::string RangeText(int start, int end);
    // By the number before the first "-" (-1 for no number).
    static void SortRanges(std::vector<std::pair<std::string, int>>& ranges);
    // The prefix as listed: its publisher element (the last field) padded
    // to two digits.
    static std::string ShownPrefix(const std::string& prefix);

    void GetPrefixBtnClick(ui::TObject* sender);
    void AddToAuthorityBtnClick(ui::TObject* sender);
    void OutputLetterBtnClick(ui::TObject* sender);
    void ClearBtnClick(ui::TObject* sender);
    std::vector<std::string> SelectedPrefixes() const;

    ui::TLabel* IndustryLabel = nullptr;
    ui::TComboBox* IndustryCombo = nullptr;
    ui::TLabel* CountryLabel = nullptr;
    ui::TComboBox* CountryCombo = nullptr;
    ui::TLabel* RangeLabel = nullptr;
    ui::TComboBox* RangeCombo = nullptr;
    ui::TListBox* PrefixListBox = nullptr;
    ui::TRadioGroup* LanguageRadioGroup = nullptr;
    ui::TRadioGroup* OutputRadioGroup = nullptr;
    ui::TRadioGroup* LetterTypeRadioGroup = nullptr;
    ui::TButton* GetPrefixBtn = nullptr;
    ui::TButton* AddToAuthorityBtn = nullptr;
    ui::TButton* OutputLetterBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
    ui::TButton* ClearBtn = nullptr;

protected:
    void BeforeShow() override;

private:
    void FillRanges();

    int mode_ = 0;
    TPartialPtr<TMARCRec> record_;
    IISBNPrefixAdder* adder_ = nullptr;
    std::vector<int> industries_, countries_, ranges_;  // codes by the lists' rows
    std::set<std::string> elements_;                    // publisher elements listed
};

// The registration office's prefix windows for the record view and the
// MARC editor.
void InstallISBNPrefixWindows();

}  // namespace halvex
