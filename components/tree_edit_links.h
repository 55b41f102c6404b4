#pragma once
// Editors for the cells of string trees, in the tree's edit-link protocol
// (platform/ui/string_tree.h): a choice from a fixed list, a date (or time)
// and an amount of money. A window answers one from the tree's
// OnCreateEditLink for the node and column being edited; the tree prepares,
// begins and ends it, and the link writes a changed text back through the
// tree, which raises OnNewText. A window may keep the link to read its
// choice or amount in OnNewText or OnEndEdit.
//
// Enter, Up and Down (no shift key) end a combo or date edit and move the
// tree's focus: Up to the previous visible node, Enter and Down to the next
// one, which is also selected. With the combo's list dropped down they move
// in the list. The combo and currency editors end the edit when they lose
// the focus; Escape cancels without writing.

#include <memory>
#include <string>

#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

// What the three links share: the editor (no owner; the tree shows it), the
// tree, the node and the column.
class TTreeEditLink : public ui::IStringTreeEditLink {
public:
    ~TTreeEditLink() override;
    ui::TRect GetBounds() override;
    // The rectangle with its left and right edges set to the column's.
    void SetBounds(const ui::TRect& rect) override;

    ui::TStringTree* GetTree() const { return tree_; }
    ui::TVirtualNode* GetNode() const { return node_; }
    int GetColumn() const { return column_; }

protected:
    explicit TTreeEditLink(ui::TControl* editor);
    void Keep(ui::TStringTree* tree, ui::TVirtualNode* node, int column);
    // While hooked, the editor losing the focus ends the edit.
    void Hook();
    void Unhook() { hooked_ = false; }
    // Ends the edit and moves the tree's focus for Enter, Up and Down.
    void EndAndMove(ui::TKey key);
    void ShowEditor(bool visible);
    // The node's text again (after the edit wrote it).
    void Repaint();

    std::unique_ptr<ui::TControl> editor_;
    ui::TStringTree* tree_ = nullptr;
    ui::TVirtualNode* node_ = nullptr;
    int column_ = -1;
    bool hooked_ = false;
};

class TComboEditLink : public TTreeEditLink {
public:
    // UseSearchBox: the search combo box with its drop-down sized to the
    // entries, else a drop-down list. The entries are copied; SortEntries
    // sorts them in the search box.
    TComboEditLink(const ui::TStrings& strings, bool useSearchBox, bool sortEntries);

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(ui::TStringTree* tree, ui::TVirtualNode* node, int column) override;

    // The chosen entry (-1 none) and the box's text.
    int GetItemIndex() const;
    std::string GetText() const;
    ui::TComboBox* Box() const { return box_; }

private:
    void KeyDown(ui::TKey& key, ui::TShiftState shift);
    ui::TComboBox* box_;
    ui::TStringList entries_;
    int itemIndex_ = -1;   // nothing is preselected
    bool sortEntries_;
    bool searchBox_;
};

class TDateTimeEditLink : public TTreeEditLink {
public:
    explicit TDateTimeEditLink(ui::TDateTimeKind kind);

    bool BeginEdit() override;
    bool CancelEdit() override;
    // Writes nothing for an empty cell; else the picker's value when it
    // differs from the cell's (short date, or the long time format).
    bool EndEdit() override;
    // A text that is no date (time) starts from the current date and time.
    bool PrepareEdit(ui::TStringTree* tree, ui::TVirtualNode* node, int column) override;
    ui::TDateTimePicker* Picker() const { return picker_; }

private:
    void KeyDown(ui::TKey& key, ui::TShiftState shift);
    ui::TDateTimePicker* picker_;
};

class TCurrencyEditLink : public TTreeEditLink {
public:
    // No controller: the window sets the edit's controller and currency code
    // before handing the link to the tree.
    TCurrencyEditLink();

    bool BeginEdit() override;
    bool CancelEdit() override;
    // Writes the amount, as its exact decimal text with the locale's decimal
    // separator, only when it differs from the one loaded.
    bool EndEdit() override;
    // An empty cell loads 0.
    bool PrepareEdit(ui::TStringTree* tree, ui::TVirtualNode* node, int column) override;

    TOvelCurrencyEdit* Edit() const { return edit_; }
    TCurrencyAmount GetValue() const { return edit_->GetValue(); }
    void SetValue(TCurrencyAmount value) { edit_->SetValue(value); }
    void SetCurrencyCode(const std::string& code) { edit_->SetCurrencyCode(code); }

private:
    TOvelCurrencyEdit* edit_;
    TCurrencyAmount loaded_ = 0;
};

// Dates and times as the cells of trees hold them: the user's short date and
// long time formats. False for a text that is none.
bool TryTextToDate(const std::string& text, TDateTime& value);
bool TryTextToTime(const std::string& text, TDateTime& value);
// The amount's exact shortest decimal text ("12.5", "-0.05", "3").
std::string AmountText(TCurrencyAmount amount, char decimalSeparator);

}  // namespace halvex
