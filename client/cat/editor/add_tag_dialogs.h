#pragma once
// The two small dialogs that ask what to add to the record in the MARC
// editor: "Add Tag" (tags mode: a tag number, indicators, sorted or after
// the cursor) and "Add Field" (labels mode: a label, above or below the
// current row, joined to the current field or not). The caller reads the
// answers and makes the addition.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/parameters/tag_permissions.h"

namespace halvex {

class TMARCDisplayRow;
class TMARCLabels;
class TMARCTag;

namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioGroup;
}  // namespace ui

class TAddTagDlg : public THalvexForm {
public:
    explicit TAddTagDlg(ui::TComponent* owner);

    void SetTagNumber(const std::string& text);
    std::string GetTagNumber() const;
    void SetIndicators(const std::string& text);
    std::string GetIndicators() const;
    // true: "Place after current cursor".
    void SetTagPosition(bool afterCursor);
    bool GetTagPosition() const;
    void EnablePosition();
    void FixSorted();
    // Holdings records: a new field may go after the cursor only while its
    // number lies between the given tag's and upperTagNumber.
    void SetHoldingsMode(int upperTagNumber);
    // The record the tag is for: the server's tag permissions are asked
    // for its kind. Without an applier no permission is asked.
    void SetRecordKind(int recordKind, ITagPermissionApplierPtr applier);

    void TagNumberEditChange();
    void OKBtnClick();
    // The checks of OK in order; empty when the entry is acceptable.
    std::string CheckEntry();

    int InitialTagNumber = -1;
    bool HoldingsMode = false;
    int UpperTagNumber = -1;
    bool IgnoreSortTag = false;

    ui::TGroupBox* TagGroup;
    ui::TLabel* TagNumberLabel;
    ui::TEdit* TagNumberEdit;
    ui::TLabel* TagIndicatorsLabel;
    ui::TEdit* TagIndicatorsEdit;
    ui::TRadioGroup* TagPositionRadioGroup;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

private:
    int recordKind_ = -1;
    ITagPermissionApplierPtr applier_;
};

class TAddFieldDlg : public THalvexForm {
public:
    explicit TAddFieldDlg(ui::TComponent* owner);
    ~TAddFieldDlg() override;

    // The chosen label.
    struct TAnswer {
        std::string Label;
        std::string TagCode;
        char SubfieldCode = ' ';
        bool Repeatable = false;
    };
    // One per subfield of a heading's field.
    struct THeadingLabel {
        std::string Label;
        bool Repeatable = false;
    };

    ui::TModalResult ShowForNewField(const TMARCDisplayRow* currentRow, const std::string& languageName);
    ui::TModalResult ShowForPaste(const TMARCDisplayRow* currentRow, const TMARCDisplayRow& storedRow);
    ui::TModalResult ShowForHeading(const TMARCDisplayRow* currentRow, const std::string& languageName,
                                    const TMARCTag& field);
    // 1: "Insert new field ABOVE current field"; else 0.
    int GetFieldPlacement() const;
    // 1: "Associate new field with current field"; else 0.
    int GetFieldAssociation() const;
    const TAnswer& GetAnswer() const { return answer_; }
    const std::vector<THeadingLabel>& GetHeadingLabels() const { return headingLabels_; }

    // The label set used instead of the label file (tests); taken.
    void SetLabels(std::unique_ptr<TMARCLabels> labels);

    void FieldLabelListBoxClick();
    void UpdateAssociation();

    ui::TGroupBox* FieldLabelGroupBox;
    ui::TListBox* FieldLabelListBox;
    ui::TRadioGroup* FieldPlacementGroupBox;
    ui::TRadioGroup* FieldAssociationGroupBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    struct TListed {
        std::string Text;
        std::string Tag;
        char Subfield = ' ';
        bool Repeatable = false;
    };
    void LoadLabels(const std::string& languageName);
    void ListLabels(const std::vector<TListed>& labels);
    void Place();
    void TakeSelectedAnswer();

    std::unique_ptr<TMARCLabels> labels_;
    const TMARCDisplayRow* currentRow_ = nullptr;
    std::vector<TListed> listed_;
    TAnswer answer_;
    std::vector<THeadingLabel> headingLabels_;
};

}  // namespace halvex
