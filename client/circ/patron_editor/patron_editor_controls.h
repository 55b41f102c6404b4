#pragma once

// Helpers both patron editors use to build their controls and read them back.

#include <memory>
#include <string>

#include "platform/ui/component.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/typed_list.h"

namespace halvex {
class IPatronHistory;
class IPatronNote;
class TBlockCodeList;
class TMultiColumnListBox;
}  // namespace halvex

namespace halvex::ui {
class IStringTreeEditLink;
class TBoxLayout;
class TButton;
class TMenuItem;
class TPopupMenu;
}  // namespace halvex::ui

namespace halvex::patron_editor_controls {

inline std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

inline bool IsBlank(const std::string& text) { return Trimmed(text).empty(); }

template <class T>
T* Named(ui::TComponent* owner, const char* name)
{
    auto* control = new T(owner);
    control->SetName(name);
    return control;
}

// The entry equal to the text; -1 when none.
inline int ExactIndex(const ui::TStrings& items, const std::string& text)
{
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.Get(i) == text) return i;
    return -1;
}

// The list's item shown by a tree node; null for a node past the list.
template <class I>
std::shared_ptr<I> ItemAt(const IListPtr& list, ui::TVirtualNode* node)
{
    if (!list || !node || node->Index() < 0 || node->Index() >= list->Count()) return nullptr;
    return std::dynamic_pointer_cast<I>(list->GetItem(node->Index()));
}

// The notes list of the Notes page in the column: type, the two indicators
// and the content of the window's notes (read through the reference, so the
// window may replace its list), with drop-downs for the first three.
ui::TStringTree* NewNoteTree(ui::TComponent* owner, ui::TBoxLayout& column, const IListPtr& notes);
// The blocks list of the Blocks page in the column: the code's description
// and the note; only a note that is no flag's is edited, flag notes are grey.
ui::TStringTree* NewBlockTree(ui::TComponent* owner, ui::TBoxLayout& column, const IListPtr& blocks,
                              const std::unique_ptr<TBlockCodeList>& codes);
// "&Add" and "&Delete" in a row below a list.
void AddListButtons(ui::TComponent* owner, ui::TBoxLayout& column, const char* addName, const char* deleteName,
                    ui::TButton*& add, ui::TButton*& remove);
// The list's pop-up with its one "Display Note" entry.
ui::TPopupMenu* NewDisplayNotePopup(ui::TComponent* owner, ui::TStringTree& tree, const char* popupName,
                                    const char* itemName, ui::TMenuItem*& item);

// The history list of the Notes page: date and operator columns 90 and 79
// pixels wide, without header or grid lines, hidden until a record is loaded.
TMultiColumnListBox* NewHistoryList(ui::TComponent* owner);
// Shows the history: the most recent change, the previous ones and the
// creation, each under its headings.
void FillHistoryList(TMultiColumnListBox& list, const std::shared_ptr<IPatronHistory>& history);

// The first selected node, else the focused one.
ui::TVirtualNode* ChosenNode(ui::TStringTree& tree);
// "Display Note": the text in an information box; nothing for an empty text.
void DisplayNoteText(const std::string& text);

// A flag block's note cell is grey: the flag holds no text.
void BlockNoteCellStyle(const IListPtr& blocks, ui::TVirtualNode* node, int column, ui::TStringTreeCellStyle& style);

// The drop-down for a note's type (0) or indicator (1, 2) column, made for
// each edit so that a language change shows; nullptr for the content column.
std::shared_ptr<ui::IStringTreeEditLink> NoteColumnEditLink(int column);
// Stores a column's new text in the note; false when the note stayed as it
// was (a type or indicator caption that is not offered).
bool SetNoteColumnText(IPatronNote& note, int column, const std::string& text);

}  // namespace halvex::patron_editor_controls
