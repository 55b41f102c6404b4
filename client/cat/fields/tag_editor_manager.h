#pragma once
// What the fixed-field and BI profile editors share: the template file of a
// field (one program-wide cache of the loaded template files), the grid of
// labelled controls the elements are laid out in, and writing them back.
//
// The grid: up to three columns; an element with the row-end flag, or one in
// column 3, ends its row. Each column is as wide as its widest label and
// control.

#include <functional>
#include <string>
#include <vector>

#include "client/cat/fields/fixed_field_file.h"

namespace halvex {

class TMARCRec;
class TMARCTag;

namespace ui {
class TButton;
class TControl;
class TForm;
class TGroupBox;
}  // namespace ui

class TTagEditorManager {
public:
    // The template file for a field, from the program-wide cache (all twelve
    // keys are loaded on the first call): key "1xx" for tags 1xx, "998PAT"
    // for 998 of a patron record (kind 4), else the tag number. nullptr for
    // a tag number that is not three characters or has no key. A failed load
    // propagates and leaves nothing cached, so the next call tries again.
    static TFixedFieldFile* GetTemplateFile(const std::string& tagNumber, int recordKind);
    // The relative name of the file a key reads, empty for an unknown key.
    static std::string GetTemplateFileName(const std::string& key);
    // The keys in load order.
    static const std::vector<std::string>& GetTemplateKeys();
    // Forgets the cache (tests; after the template files were changed).
    static void ClearTemplateCache();

    // Rows and columns from 1.
    static void AssignGrid(const TFixedFieldList& elements);
    // Sizes the group box for the grid (at least buttonsWidth + 4 wide) and
    // gives it the caption.
    static void LayoutGroup(const TFixedFieldList& elements, const std::string& caption, int buttonsWidth,
                            ui::TGroupBox& group);
    // The form's client area around the group box and the buttons' row.
    static void SizeForm(ui::TForm& form, ui::TGroupBox& group, int buttonHeight);
    static void PlaceButtons(ui::TForm& form, ui::TButton& ok, ui::TButton& cancel);
    // Makes each element's label, control and choice button on the group
    // box, in tab order, and places them in the grid; onChoice becomes every
    // choice button's click.
    static void CreateControls(const TFixedFieldList& elements, ui::TGroupBox& group, ui::TForm& form, TMARCTag* tag,
                               TMARCRec* record, const std::function<void(TObject*)>& onChoice);
    // Every element that is not read-only writes its value, in order.
    static void StoreElements(const TFixedFieldList& elements, TMARCRec* record, TMARCTag* tag);
    static void FreeControls(const TFixedFieldList& elements);
    static TFixedField* FindElementByButton(const ui::TControl* button, const TFixedFieldList& elements);
    // The control of the first subfield element with the code.
    static ui::TControl* FindSubfieldControl(char code, const TFixedFieldList& elements);
    // The group box caption of a field: patronText and the tag code for
    // the patron fields (030, 302, 997, 998; the BI editor: 030 and 302,
    // with "Bibliographic " for 998, 697 and 698), else the material name,
    // the tag code and "Fixed Fields". A UNIMARC authority field other than
    // 123 gets none (the BI editor: "Authority 1XX Fixed Fields").
    static std::string GroupCaption(const TMARCTag& tag, bool biEditor, const std::string& patronText);
    // The control of the first element that is not read-only (nullptr when
    // none).
    static ui::TControl* FirstEditableControl(const TFixedFieldList& elements);
};

}  // namespace halvex
