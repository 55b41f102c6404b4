/*
 * Builds the note, block and history lists of the patron editors and turns edited cells back into
 * note changes. The two trees keep no text of their own: their handlers look up the note or block
 * at a node's index each time a cell is asked for. A note edit runs from NoteColumnEditLink, which
 * offers the captions, to SetNoteColumnText, which finds the chosen caption again and stores it.
 * Since the handlers capture the caller's variables by reference, those variables must live as
 * long as the tree.
 */
#include "client/circ/patron_editor/patron_editor_controls.h"

#include <algorithm>
#include <vector>

#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patrons/patron_builders.h"
#include "client/circ/patrons/patron_fields.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"
#include "components/multi_column_list_box.h"
#include "components/tree_edit_links.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex::patron_editor_controls {

// The argument must be a lasting variable such as a window's member: a temporary would leave the
// text handler with a dangling reference. The list itself may still be null here, because ItemAt
// answers null for it.
ui::TStringTree* NewNoteTree(ui::TComponent* owner, ui::TBoxLayout& column, const IListPtr& notes)
{
    auto* tree = Named<ui::TStringTree>(owner, "NoteTree");
    tree->AddColumn("Note Type", 150);
    tree->AddColumn("Print Notices", 150);
    tree->AddColumn("Display/Alert", 200);
    tree->AddColumn("Note Content", 300);
    tree->SetMultiSelect(true);
    column.Add(tree, 1);
    tree->OnGetText = [&notes](ui::TObject*, ui::TVirtualNode* node, int col, std::string& text) {
        // A node whose index lies past the list, as after a removal before the tree is refilled,
        // leaves the text as it came in.
        const auto note = ItemAt<IPatronNote>(notes, node);
        if (!note) return;
        switch (col) {
            case 0: text = note->GetTypeName(); break;
            case 1: text = note->GetFirstIndicatorCaption(); break;
            case 2: text = note->GetSecondIndicatorCaption(); break;
            default: text = note->GetContent(); break;
        }
    };
    tree->OnCreateEditLink = [](ui::TObject*, ui::TVirtualNode*, int col) { return NoteColumnEditLink(col); };
    return tree;
}

// Both references are read at paint time, so the tree can be built before the block list and the
// code list exist.
ui::TStringTree* NewBlockTree(ui::TComponent* owner, ui::TBoxLayout& column, const IListPtr& blocks,
                              const std::unique_ptr<TBlockCodeList>& codes)
{
    auto* tree = Named<ui::TStringTree>(owner, "BlockTree");
    tree->AddColumn("Block", 250);
    tree->AddColumn("Note", 400);
    tree->SetMultiSelect(true);
    column.Add(tree, 1);
    tree->OnGetText = [&blocks, &codes](ui::TObject*, ui::TVirtualNode* node, int col, std::string& text) {
        const auto block = ItemAt<IPatronBlock>(blocks, node);
        if (!block) return;
        // Until the code list has been created the first column shows the bare block code instead
        // of its description.
        text = col == 0 ? (codes ? codes->GetDescription(block->GetCode()) : block->GetCode()) : block->GetText();
    };
    tree->OnGetCellStyle = [&blocks](ui::TObject*, ui::TVirtualNode* node, int col, ui::TStringTreeCellStyle& style) {
        BlockNoteCellStyle(blocks, node, col, style);
    };
    // Flag blocks are stored without text.
    tree->OnEditing = [&blocks](ui::TObject*, ui::TVirtualNode* node, int col, bool& allowed) {
        // The answer is set on every call: the description column, a node without a block and a
        // flag block all refuse editing.
        const auto block = ItemAt<IPatronBlock>(blocks, node);
        allowed = col == 1 && block && !TPatronBlockUtils::IsFlagCode(block->GetCode());
    };
    return tree;
}

// Hands the two buttons back through the references without click handlers; the caller has to
// connect them.
void AddListButtons(ui::TComponent* owner, ui::TBoxLayout& column, const char* addName, const char* deleteName,
                    ui::TButton*& add, ui::TButton*& remove)
{
    auto& buttons = column.AddRow();
    add = Named<ui::TButton>(owner, addName);
    add->SetCaption("&Add");
    remove = Named<ui::TButton>(owner, deleteName);
    remove->SetCaption("&Delete");
    buttons.Add(add);
    buttons.Add(remove);
    buttons.AddStretch();
}

// The entry comes back through item without a handler, so the caller decides which tree's note it
// shows.
ui::TPopupMenu* NewDisplayNotePopup(ui::TComponent* owner, ui::TStringTree& tree, const char* popupName,
                                    const char* itemName, ui::TMenuItem*& item)
{
    auto* popup = Named<ui::TPopupMenu>(owner, popupName);
    item = Named<ui::TMenuItem>(owner, itemName);
    item->SetCaption("Display Note");
    popup->GetItems()->Add(item);
    tree.SetPopupMenu(popup);
    return popup;
}

TMultiColumnListBox* NewHistoryList(ui::TComponent* owner)
{
    auto* list = Named<TMultiColumnListBox>(owner, "HistoryList");
    list->AddSection("", 90);
    list->AddSection("", 79);
    list->SetVisibleHeader(false);
    list->SetVisibleLines(false);
    // As wide as its two columns: the list gives its sections the width it has.
    list->SetMinSize(169, 110);
    // Minimum and maximum width are both 169, that is 90 + 79, so only the height can follow the
    // window.
    list->SetMaxSize(169, 100000);
    return list;
}

// Rebuilds the list from nothing, so it can be called again for another record. A tab separates
// the date from the operator in each line. A null history still yields the creation headings with
// one blank pair below them.
void FillHistoryList(TMultiColumnListBox& list, const IPatronHistoryPtr& history)
{
    const auto text = [](const char* key) { return GetDataModuleMessage(PatronEditorCatTexts(), key); };
    list.SetVisible(true);
    ui::TStrings& lines = list.GetItems();
    lines.Clear();
    const std::string heading = text("PatronEditorNotesDate") + "\t" + text("PatronEditorNotesOperator");
    const auto pair = [](const std::string& a, const std::string& b) { return a + "\t" + b; };
    if (history && !history->GetLastChangeDate().empty()) {
        lines.Add(text("PatronEditorNotesMostRecentChange"));
        lines.Add(heading);
        lines.Add(pair(history->GetLastChangeDate(), history->GetLastChangeOperator()));
        lines.Add("");
    }
    // The first previous date decides for the whole group: when it is set, all three rows are
    // added, and a missing second or third change appears as an empty row.
    if (history && !history->GetPreviousChangeDate1().empty()) {
        lines.Add(text("PatronEditorNotesPreviousChanges"));
        lines.Add(heading);
        lines.Add(pair(history->GetPreviousChangeDate1(), history->GetPreviousChangeOperator1()));
        lines.Add(pair(history->GetPreviousChangeDate2(), history->GetPreviousChangeOperator2()));
        lines.Add(pair(history->GetPreviousChangeDate3(), history->GetPreviousChangeOperator3()));
        lines.Add("");
    }
    lines.Add(text("PatronEditorNotesRecordCreated"));
    lines.Add(heading);
    lines.Add(history ? pair(history->GetCreatedDate(), history->GetCreatedOperator()) : "\t");
}

ui::TVirtualNode* ChosenNode(ui::TStringTree& tree)
{
    // A selection wins over the focus, so with several rows selected the first of them is used
    // even if another has the focus.
    const auto selected = tree.GetSelectedNodes();
    return selected.empty() ? tree.GetFocusedNode() : selected.front();
}

void DisplayNoteText(const std::string& text)
{
    if (!text.empty()) ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
}

void BlockNoteCellStyle(const IListPtr& blocks, ui::TVirtualNode* node, int column, ui::TStringTreeCellStyle& style)
{
    const auto block = ItemAt<IPatronBlock>(blocks, node);
    // Only the background is changed; other cells keep the style they arrived with.
    if (column == 1 && block && TPatronBlockUtils::IsFlagCode(block->GetCode())) style.Background = ui::clSilver;
}

std::shared_ptr<ui::IStringTreeEditLink> NoteColumnEditLink(int column)
{
    if (column < 0 || column > 2) return nullptr;
    std::vector<std::string> captions;
    // The order of these captions matters: SetNoteColumnText takes a caption's position in the
    // same list as the type index.
    if (column == 0) TPatronNoteTypeManager().FillCaptions(captions);
    if (column == 1) TPatronNoteIndicatorManager().FillFirstCaptions(captions);
    if (column == 2) TPatronNoteIndicatorManager().FillSecondCaptions(captions);
    ui::TStringList strings;
    for (const auto& caption : captions) strings.Add(caption);
    return std::make_shared<TComboEditLink>(strings, false, false);
}

// Column 0 is matched by exact caption, columns 1 and 2 leave the check to the note's setters, and
// any other column is stored as content.
bool SetNoteColumnText(IPatronNote& note, int column, const std::string& text)
{
    try {
        if (column == 0) {
            std::vector<std::string> captions;
            TPatronNoteTypeManager().FillCaptions(captions);
            const auto it = std::find(captions.begin(), captions.end(), text);
            if (it == captions.end()) return false;
            // The distance from the start is the type index: the third caption offered gives 2.
            note.SetTypeIndex(static_cast<int>(it - captions.begin()));
        } else if (column == 1) {
            note.SetFirstIndicatorCaption(text);
        } else if (column == 2) {
            note.SetSecondIndicatorCaption(text);
        } else {
            note.SetContent(text);
        }
    } catch (const EAssertionFailed&) {
        // Passed on ahead of the general handler, so that a failed assertion is not reported as a
        // mere refused caption.
        throw;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace halvex::patron_editor_controls
