#pragma once
// Fixed-field elements of the cataloguing editor: one named run of character
// positions, or one subfield, that the cataloguer edits through a label and a
// control. An element builds its controls once per opening of an editor,
// fills them from the record and writes the edited value back.
//
// An element with a value list (codes, each with a description) edits through
// a drop-down list of the descriptions; one whose code width differs from its
// length holds several codes side by side and edits through a read-only box
// filled by the value-choice dialog.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TMARCRec;
class TMARCTag;

namespace ui {
class TButton;
class TComponent;
class TControl;
class TForm;
class TLabel;
class TWinControl;
struct TFont;
}  // namespace ui

class TFixedField : public TObject {
public:
    // A negative length runs from start to the end of the source text.
    TFixedField(std::string caption, int startPosition, int length, bool readOnly = false);
    ~TFixedField() override;
    TFixedField(const TFixedField&) = delete;
    TFixedField& operator=(const TFixedField&) = delete;

    const std::string& GetCaption() const { return caption_; }
    int GetStartPosition() const { return startPosition_; }
    int GetLength() const { return length_; }
    bool GetReadOnly() const { return readOnly_; }
    bool GetEndsRow() const { return endsRow_; }
    void SetEndsRow(bool ends) { endsRow_ = ends; }
    int GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    // The width of one code: the length unless set.
    int GetCodeWidth() const { return codeWidth_ > 0 ? codeWidth_ : length_; }
    void SetCodeWidth(int width) { codeWidth_ = width; }
    bool GetWideChoices() const { return wideChoices_; }
    void SetWideChoices(bool wide) { wideChoices_ = wide; }
    const std::string& GetSharedListName() const { return sharedListName_; }
    void SetSharedListName(const std::string& name) { sharedListName_ = name; }
    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    void SetGridPlace(int row, int column)
    {
        row_ = row;
        column_ = column;
    }

    // The template's value building. The first value makes the lists with
    // one blank entry; a code is cut and padded to the code width; a "#" code
    // describes the blank entry; any other is inserted before the first
    // description not less than its own (byte order).
    void AddValue(const std::string& code, const std::string& description);
    // Makes both lists empty (a parameter reference).
    void ClearValues();
    // Appends a pair as it stands.
    void AppendValue(const std::string& code, const std::string& description);
    // Removes the first entry whose description is blank.
    void FinishValues();
    // Replaces both lists by copies of another element's.
    void CopyValueLists(const TFixedField& other);

    const std::vector<std::string>& GetCodes() const { return codes_; }
    const std::vector<std::string>& GetDescriptions() const { return descriptions_; }
    bool HasValues() const { return !codes_.empty(); }
    bool IsMultiValued() const { return HasValues() && GetCodeWidth() != length_; }
    // How many codes the element holds side by side.
    int GetMaxCodes() const;
    // Without regard to case, the first match; -1 when absent.
    int IndexOfCode(const std::string& code) const;
    // Empty out of range.
    std::string GetCode(int index) const;

    // The field width: one code's width (5 for an open-ended element).
    int GetWidth() const;

    // Measures in pixels for a font.
    int GetLabelWidth(const ui::TFont& font) const;
    static int GetControlHeight(const ui::TFont& font);
    static int GetButtonSide(const ui::TFont& font) { return GetControlHeight(font) - 4; }
    static int GetRowHeight(const ui::TFont& font);
    // Resolves a shared list first.
    int GetControlWidth(const ui::TFont& font);

    // Makes the control on the first call (later calls return it), fills it
    // from the record and returns it. tag is the field being edited (nullptr:
    // nothing to read), record the record that holds it. parent may be
    // nullptr (the control then takes the default font).
    virtual ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                            TMARCRec* record);
    // Writes the value into the record. The base writes nothing.
    virtual void StoreValue(TMARCRec* record, TMARCTag* tag);
    // Shows a value: an edit box without trailing blanks; in a drop-down list
    // the entry of that code, an unlisted value being added at the top as
    // its own description.
    virtual void SetText(const std::string& value);

    // The text of the edit box, or the code of the chosen entry (empty when
    // none); without a control the value last set.
    std::string GetValue() const;
    void SetValue(const std::string& value) { SetText(value); }
    // Shows the value again.
    void Refresh();

    ui::TLabel* CreateLabel(ui::TWinControl* parent);
    // For a multi-valued element with a control.
    ui::TButton* CreateChoiceButton(ui::TWinControl* parent);
    // The descriptions of the codes the box holds, one a line.
    void UpdateHint();

    ui::TControl* GetEditControl() const { return control_.get(); }
    ui::TLabel* GetLabelControl() const { return label_.get(); }
    ui::TButton* GetChoiceButton() const { return button_.get(); }
    void FreeControls();

protected:
    // The value list for a drop-down list, also in the control.
    void InsertValueAtTop(const std::string& code);
    bool IsDropDownList() const;
    // Whether the entry at index is one that SetText added for an unlisted
    // value (those stay at the top).
    bool IsAddedEntry(int index) const { return index >= 0 && index < addedAtTop_; }
    // Selects a drop-down list's entry; -1 for none.
    void SelectIndex(int index);
    int SelectedIndex() const;

    std::vector<std::string> codes_;
    std::vector<std::string> descriptions_;

private:
    struct TControlDeleter {
        void operator()(ui::TComponent* control) const;
    };

    std::string caption_;
    int startPosition_;
    int length_;
    bool readOnly_;
    bool endsRow_ = false;
    int helpContext_ = 0;
    int codeWidth_ = 0;
    bool wideChoices_ = false;
    std::string sharedListName_;
    int row_ = 0;
    int column_ = 0;
    std::string value_;
    int addedAtTop_ = 0;
    std::unique_ptr<ui::TControl, TControlDeleter> control_;
    std::unique_ptr<ui::TLabel, TControlDeleter> label_;
    std::unique_ptr<ui::TButton, TControlDeleter> button_;
};

// A subfield of the field being edited, read from its start position.
class TSourceTagSubfield : public TFixedField {
public:
    TSourceTagSubfield(std::string caption, int startPosition, int length, char subfieldCode, bool readOnly = false);

    char GetSubfieldCode() const { return subfieldCode_; }

    // Reads the first such subfield from the start position, padded to the
    // length when not empty.
    ui::TControl* CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                    TMARCRec* record) override;
    // Splices the value, padded and cut to the length, into the subfield at
    // the start position (an open-ended element: the whole value after the
    // first start-position characters).
    void StoreValue(TMARCRec* record, TMARCTag* tag) override;

protected:
    // The value the element reads from the field: its first subfield with
    // the code from the start position, padded to the length when not empty.
    std::string ReadSubfield(const TMARCTag* tag) const;

private:
    char subfieldCode_;
};

// As its parent; in the customer database mode a drop-down list with nothing
// chosen chooses its first entry.
class TBISubfield : public TSourceTagSubfield {
public:
    using TSourceTagSubfield::TSourceTagSubfield;
    void SetText(const std::string& value) override;
};

}  // namespace halvex
