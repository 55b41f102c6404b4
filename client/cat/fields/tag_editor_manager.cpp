/*
 * Finds the template file for a tag in a cache kept for the whole program, and turns the elements
 * of a template section into a grid of controls in a group box. AssignGrid comes first, because
 * the layout functions read the rows and columns it sets. LayoutGroup then sizes the box, SizeForm
 * sizes the form from the box, and PlaceButtons works from the form's size. LayoutGroup and
 * CreateControls measure the columns with the same helper and the box's font, so the font must not
 * change between them. The elements belong to the cached files and outlive a form, so FreeControls
 * ends each use.
 */
#include "client/cat/fields/tag_editor_manager.h"

#include <algorithm>
#include <map>
#include <memory>

#include "client/cat/fields/fixed_field_elements.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/data_path.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kRecordKindPatron = 4;

struct TTemplateEntry {
    const char* Key;
    const char* File;
};

// Twelve keys lead to nine files, as some rows name the same one. Two keys are not plain tag
// numbers, "1xx" and "998PAT"; GetTemplateFile forms them from the tag and the record kind.
constexpr TTemplateEntry kTemplates[] = {
    {"006", "Catalog\\ff006.tem"},
    {"007", "Catalog\\ff007.tem"},
    {"008", "Catalog\\ff008.tem"},
    {"1xx", "Catalog\\ff1xx.tem"},
    {"030", "Catalog\\pat030.tem"},
    {"248", "Catalog\\participantQel.tem"},
    {"302", "Catalog\\pat302.tem"},
    {"697", "Catalog\\bib69X.tem"},
    {"698", "Catalog\\bib69X.tem"},
    {"997", "Catalog\\participantQel.tem"},
    {"998", "Catalog\\bib998.tem"},
    {"998PAT", "Catalog\\participantQel.tem"},
};

// The program's template files: one copy of each file, by file name, and
// the key table onto them. Loaded together on first use and kept until the
// program ends, so the shared value lists always find their providers.
struct TTemplateCache {
    std::map<std::string, std::unique_ptr<TFixedFieldFile>> Files;
    // Borrowed pointers into Files. The file objects sit on the heap, so moving the maps does not
    // invalidate them.
    std::map<std::string, TFixedFieldFile*> ByKey;
};

TTemplateCache& Cache()
{
    static TTemplateCache cache;
    return cache;
}

// Changes ASCII letters alone, whatever the locale. Keys are stored and looked up in this form, so
// "1xx" and "998pat" match in either case.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string FixedFieldsText()
{
    const std::string text = TranslateMessage("FxdEdit", "FixedFields");
    return text.empty() ? "Fixed Fields" : text;
}

bool IsUNIMARCAuthority(const TMARCTag& tag)
{
    // An exact comparison: a code such as "UNIAUTH123" does not match.
    return tag.GetMaterialTypeCode() == "UNIAUTH";
}

int ColumnCount(const TFixedFieldList& elements)
{
    int columns = 0;
    for (const TFixedField* e : elements) columns = std::max(columns, e->GetColumn());
    // The cap keeps the count within the width arrays. An empty list gives 0, and LayoutGroup then
    // adds no column.
    return std::min(columns, 3);
}

int RowCount(const TFixedFieldList& elements)
{
    int rows = 0;
    for (const TFixedField* e : elements) rows = std::max(rows, e->GetRow());
    return rows;
}

// Indexed by column number from 1 to 3; slot 0 stays unused.
struct TColumnWidths {
    int Label[4] = {0, 0, 0, 0};
    int Control[4] = {0, 0, 0, 0};
};

TColumnWidths MeasureColumns(const TFixedFieldList& elements, const ui::TFont& font)
{
    TColumnWidths widths;
    for (TFixedField* e : elements) {
        const int c = e->GetColumn();
        if (c < 1 || c > 3) continue;
        widths.Label[c] = std::max(widths.Label[c], e->GetLabelWidth(font));
        int width = e->GetControlWidth(font);
        // The choice button stands 2 pixels to the right of the control. Counting it here keeps
        // the next column clear of it.
        if (e->IsMultiValued()) width += TFixedField::GetButtonSide(font) + 2;
        widths.Control[c] = std::max(widths.Control[c], width);
    }
    return widths;
}

}  // namespace

const std::vector<std::string>& TTagEditorManager::GetTemplateKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const TTemplateEntry& entry : kTemplates) list.push_back(entry.Key);
        return list;
    }();
    return keys;
}

std::string TTagEditorManager::GetTemplateFileName(const std::string& key)
{
    for (const TTemplateEntry& entry : kTemplates)
        if (Upper(entry.Key) == Upper(key)) return entry.File;
    return {};
}

TFixedFieldFile* TTagEditorManager::GetTemplateFile(const std::string& tagNumber, int recordKind)
{
    // Also guards the read of the first character below, which needs a text that is not empty.
    if (tagNumber.size() != 3) return nullptr;
    std::string key = tagNumber;
    if (tagNumber[0] == '1')
        key = "1xx";
    else if (tagNumber == "998" && recordKind == kRecordKindPatron)
        key = "998PAT";
    TTemplateCache& cache = Cache();
    if (cache.ByKey.empty()) {
        // Filled aside and moved in at the end: if a file throws while loading, the cache is still
        // empty and not half filled.
        TTemplateCache loaded;
        for (const TTemplateEntry& entry : kTemplates) {
            // The first key naming a file creates it, and later keys find it here, so 697 and 698
            // share one object and its elements.
            auto& file = loaded.Files[Upper(entry.File)];
            if (!file) {
                const auto path = ResolveDataPath(entry.File);
                file = std::make_unique<TFixedFieldFile>(path ? *path : DescribeDataPath(entry.File));
            }
            loaded.ByKey[Upper(entry.Key)] = file.get();
        }
        cache = std::move(loaded);
    }
    const auto found = cache.ByKey.find(Upper(key));
    return found == cache.ByKey.end() ? nullptr : found->second;
}

// File pointers handed out earlier, and the elements reached through them, are dead after this.
// The empty key table makes the next lookup load everything again.
void TTagEditorManager::ClearTemplateCache()
{
    TTemplateCache& cache = Cache();
    cache.ByKey.clear();
    cache.Files.clear();
}

void TTagEditorManager::AssignGrid(const TFixedFieldList& elements)
{
    int row = 1;
    int column = 1;
    for (TFixedField* element : elements) {
        element->SetGridPlace(row, column);
        // A row-end flag on an element in column 3 makes one break, not two. Flags no, yes, no
        // give places (1,1), (1,2), (2,1).
        if (column == 3 || element->GetEndsRow()) {
            ++row;
            column = 1;
        } else {
            ++column;
        }
    }
}

void TTagEditorManager::LayoutGroup(const TFixedFieldList& elements, const std::string& caption, int buttonsWidth,
                                    ui::TGroupBox& group)
{
    const ui::TFont font = group.GetFont();
    const TColumnWidths widths = MeasureColumns(elements, font);
    const int columns = ColumnCount(elements);
    // 16 is a margin of 8 on both sides, 4 the gap between label and control, 8 the gap between
    // columns. Labels of 50 and 40 with controls of 60 and 30 give 16 + 114 + 74 + 8 = 212;
    // CreateControls starts column 2 at 130 and ends it at 204, 8 short of the edge.
    int width = 16;
    for (int c = 1; c <= columns; ++c) width += widths.Label[c] + widths.Control[c] + 4;
    if (columns > 1) width += 8 * (columns - 1);
    width = std::max(width, buttonsWidth + 4);
    // An empty list counts as one row, so the gap term below cannot turn negative.
    const int rows = std::max(RowCount(elements), 1);
    const int rowHeight = TFixedField::GetRowHeight(font);
    const int height = rows * rowHeight + (rows - 1) * 4 + rowHeight / 2 + 28;
    group.SetBounds(8, 8, width, height);
    group.SetCaption(caption);
}

void TTagEditorManager::SizeForm(ui::TForm& form, ui::TGroupBox& group, int buttonHeight)
{
    const int width = group.GetWidth() + 16;
    // 26 is 8 above the box, 8 between box and buttons, and the 10 that PlaceButtons leaves under
    // them.
    const int height = group.GetHeight() + buttonHeight + 26;
    form.SetWidth(width);
    form.SetHeight(height);
    form.SetFixedSize(width, height);
    form.SetPosition(ui::TPosition::poScreenCenter);
}

void TTagEditorManager::PlaceButtons(ui::TForm& form, ui::TButton& ok, ui::TButton& cancel)
{
    const ui::TSize size = form.GetShowSize();
    const int top = size.cy - cancel.GetHeight() - 10;
    cancel.SetLeft(size.cx - cancel.GetWidth() - 10);
    cancel.SetTop(top);
    // OK is placed from Cancel's left edge, so Cancel has to be positioned first.
    ok.SetLeft(cancel.GetLeft() - ok.GetWidth() - 6);
    ok.SetTop(top);
}

void TTagEditorManager::CreateControls(const TFixedFieldList& elements, ui::TGroupBox& group, ui::TForm& form,
                                       TMARCTag* tag, TMARCRec* record, const std::function<void(TObject*)>& onChoice)
{
    const ui::TFont font = group.GetFont();
    const TColumnWidths widths = MeasureColumns(elements, font);
    const int rowHeight = TFixedField::GetRowHeight(font);
    for (TFixedField* element : elements) {
        // MeasureColumns leaves out an element whose column is outside 1 to 3; here it is drawn in
        // the nearest column, which also keeps the array index valid.
        const int column = std::clamp(element->GetColumn(), 1, 3);
        ui::TLabel* label = element->CreateLabel(&group);
        int left = 8;
        for (int c = 1; c < column; ++c) left += widths.Label[c] + 4 + widths.Control[c] + 8;
        // The label exists by now because its height goes into the position. The row step of
        // rowHeight + 4 matches the height LayoutGroup reserves.
        const int top = (element->GetRow() - 1) * (rowHeight + 4) + label->GetHeight() / 2 + 23;
        label->SetLeft(left);
        label->SetTop(top);
        ui::TControl* control = element->CreateEditControl(&group, &form, tag, record);
        control->SetLeft(left + widths.Label[column] + 4);
        control->SetTop(top - 3);
        if (ui::TButton* button = element->CreateChoiceButton(&group)) {
            button->SetLeft(control->GetLeft() + control->GetWidth() + 2);
            button->SetTop(control->GetTop());
            button->OnClick = onChoice;
        }
    }
}

void TTagEditorManager::StoreElements(const TFixedFieldList& elements, TMARCRec* record, TMARCTag* tag)
{
    for (TFixedField* element : elements)
        if (!element->GetReadOnly()) element->StoreValue(record, tag);
}

void TTagEditorManager::FreeControls(const TFixedFieldList& elements)
{
    for (TFixedField* element : elements) element->FreeControls();
}

TFixedField* TTagEditorManager::FindElementByButton(const ui::TControl* button, const TFixedFieldList& elements)
{
    // An element whose button was not made holds a null one, which a null argument would otherwise
    // match.
    if (!button) return nullptr;
    for (TFixedField* element : elements)
        if (element->IsMultiValued() && element->GetChoiceButton() == button) return element;
    return nullptr;
}

ui::TControl* TTagEditorManager::FindSubfieldControl(char code, const TFixedFieldList& elements)
{
    for (TFixedField* element : elements)
        if (auto* subfield = dynamic_cast<TSourceTagSubfield*>(element))
            if (subfield->GetSubfieldCode() == code) return subfield->GetEditControl();
    return nullptr;
}

ui::TControl* TTagEditorManager::FirstEditableControl(const TFixedFieldList& elements)
{
    // The controls must exist already; before CreateControls the element found has none to return.
    for (TFixedField* element : elements)
        if (!element->GetReadOnly()) return element->GetEditControl();
    return nullptr;
}

std::string TTagEditorManager::GroupCaption(const TMARCTag& tag, bool biEditor, const std::string& patronText)
{
    const int number = tag.GetTagNumber();
    const std::string code = tag.GetTagCode();
    if (biEditor) {
        if (number == 30 || number == 302) return patronText + " " + code;
        if (number == 998 || number == 697 || number == 698) return "Bibliographic " + code;
        if (IsUNIMARCAuthority(tag) && number != 123) return "Authority 1XX Fixed Fields";
    } else {
        if (number == 30 || number == 302 || number == 997 || number == 998) return patronText + " " + code;
        if (IsUNIMARCAuthority(tag) && number != 123) return {};
    }
    // Whatever the branches above let through ends here, for example 997 in the BI editor or 697
    // outside it.
    return tag.GetMaterialTypeName() + " " + code + " " + FixedFieldsText();
}

}  // namespace halvex
