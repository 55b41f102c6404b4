#pragma once
// Fixed-field elements of the cataloguing editor: one named run of character
// positions, or one subfield, that the cataloguer edits through a control.
// An element builds its control once per opening of an editor, fills it from
// the field being edited and writes the edited value back.
//
// An element with a value list (codes, each with a description) edits through
// a drop-down list of the descriptions; one whose code width differs from its
// length holds several codes side by side and edits through a read-only box.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TMARCTag;

namespace ui {
class TComponent;
class TControl;
class TWinControl;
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
    // The width of one code: the length unless set.
    int GetCodeWidth() const { return codeWidth_ > 0 ? codeWidth_ : length_; }
    void SetCodeWidth(int width) { codeWidth_ = width; }
    bool GetWideChoices() const { return wideChoices_; }
    void SetWideChoices(bool wide) { wideChoices_ = wide; }

    // The value list: entry n of the codes is described by entry n of the
    // descriptions.
    void AddValue(const std::string& code, const std::string& description);
    const std::vector<std::string>& GetCodes() const { return codes_; }
    const std::vector<std::string>& GetDescriptions() const { return descriptions_; }
    bool HasValues() const { return !codes_.empty(); }
    bool IsMultiValued() const { return HasValues() && GetCodeWidth() != length_; }
    // Without regard to case, the first match; -1 when absent.
    int IndexOfCode(const std::string& code) const;
    // Empty out of range.
    std::string GetCode(int index) const;

    // The field width: one code's width (5 for an open-ended element).
    int GetWidth() const;

    // Makes the control on the first call (later calls return it), fills it
    // from tag (nullptr: nothing to read) and returns it. The base makes the
    // control only: an edit box, or a drop-down list of the descriptions for
    // a single-valued element with values.
    virtual ui::TControl* CreateEditor(ui::TWinControl* parent, TMARCTag* tag);
    // Writes the value into tag; nothing for nullptr. The base writes nothing.
    virtual void WriteValue(TMARCTag* tag);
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

    ui::TControl* GetEditControl() const { return control_.get(); }
    void FreeControls();

protected:
    // The value list for a drop-down list, also in the control.
    void InsertValueAtTop(const std::string& code);
    bool IsDropDownList() const;
    // Selects a drop-down list's entry; -1 for none.
    void SelectIndex(int index);
    int SelectedIndex() const;

    std::vector<std::string> codes_;
    std::vector<std::string> descriptions_;

private:
    struct TControlDeleter {
        void operator()(ui::TControl* control) const;
    };

    std::string caption_;
    int startPosition_;
    int length_;
    bool readOnly_;
    int codeWidth_ = 0;
    bool wideChoices_ = false;
    std::string value_;
    std::unique_ptr<ui::TControl, TControlDeleter> control_;
};

// A subfield of the field being edited, read from its start position.
class TSourceTagSubfield : public TFixedField {
public:
    TSourceTagSubfield(std::string caption, int startPosition, int length, char subfieldCode, bool readOnly = false);

    char GetSubfieldCode() const { return subfieldCode_; }

    // Reads the first such subfield from the start position, padded to the
    // length when not empty.
    ui::TControl* CreateEditor(ui::TWinControl* parent, TMARCTag* tag) override;
    // Splices the value, padded and cut to the length, into the subfield at
    // the start position (an open-ended element: the whole value after the
    // first start-position characters).
    void WriteValue(TMARCTag* tag) override;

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
