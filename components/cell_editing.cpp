/*
 * Converts variants for cell editors and connects an editor control with its cell and grid. The
 * link is given its control by Attach(); from then on Move() and Hide() place, show and hide it,
 * and its events are passed to whichever grid the link holds at that moment. The functions in
 * cell_editor decide whether a key stays in the editor or goes to the grid. They take the key by
 * reference, and a key set to zero means it has been dealt with and the editor must not act on it.
 */
#include "components/cell_editing.h"

#include <cmath>
#include <limits>

#include "platform/ui/std_ctrls.h"
#include "utilities/utf8.h"

namespace halvex {

using namespace ui;

TComponent* RefuseOrdinaryConstruction(TComponent*) { throw Exception(kCreateWithGridMessage); }

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

[[noreturn]] void NotConvertible() { throw EVariantError("Invalid variant type conversion"); }

}  // namespace

// An empty variant is false and any number but zero is true. Text is "true" or "false" in any
// ASCII case, or else must parse as a decimal number; a parse failure is turned into the same
// EVariantError as an unsupported type.
bool VariantToBoolean(const TVariant& value) {
    switch (value.Type()) {
        case TVarType::vtEmpty: return false;
        case TVarType::vtBoolean: return value.AsBoolean();
        case TVarType::vtInteger: return value.AsInteger() != 0;
        case TVarType::vtDouble:
        case TVarType::vtCurrency: return value.AsDouble() != 0;
        case TVarType::vtString: {
            std::string text = Lower(value.AsString());
            if (text == "true") return true;
            if (text == "false") return false;
            try {
                return TDecimalAmount::Parse(text).Digits != 0;
            } catch (const std::exception&) {
                NotConvertible();
            }
        }
        default: NotConvertible();
    }
}

// Amounts are whole ten-thousandths, so the integer 12 becomes 120000. Empty, boolean and text
// variants are refused.
TCurrencyAmount VariantToAmount(const TVariant& value) {
    switch (value.Type()) {
        case TVarType::vtCurrency: return value.AsCurrency();
        case TVarType::vtInteger: {
            std::int64_t v = value.AsInteger();
            // Tested by division before multiplying, because overflow of a signed integer is
            // undefined.
            if (v > std::numeric_limits<std::int64_t>::max() / 10000 ||
                v < std::numeric_limits<std::int64_t>::min() / 10000)
                NotConvertible();
            return v * 10000;
        }
        case TVarType::vtDouble: {
            double scaled = std::round(value.AsDouble() * 10000.0);
            // The limit lies a little below the largest 64-bit integer, about 9.22e18, so the cast
            // cannot leave its range. NaN and infinity are caught by the first test.
            if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) NotConvertible();
            return TCurrencyAmount(scaled);
        }
        default: NotConvertible();
    }
}

// ---- TCellEditLink

TCellEditLink::TCellEditLink(THalvexCell* cell, TAbstractHalvexGrid* grid) : TInplaceEditLink(cell), grid_(grid) {}

THalvexCell* TCellEditLink::Cell() const { return dynamic_cast<THalvexCell*>(GetOwner()); }

// The handlers read grid_ when they run, so a later SetGrid() needs no new Attach(). They also
// hold this, so the link must outlive the control's events.
void TCellEditLink::Attach(TControl* editor) {
    editor_ = editor;
    editor_->SetWantDialogKeys(true);
    editor_->SetHeight(centred_ ? 16 : grid_ ? grid_->GetDefaultRowHeight() : 24);
    if (grid_) editor_->SetParent(grid_);
    editor_->SetTabStop(false);
    editor_->SetVisible(false);
    editor_->OnExit = [this](TObject*) {
        if (grid_ && editor_->GetVisible()) grid_->EditorExited();
    };
    editor_->OnDblClick = [this](TObject*) {
        if (grid_) grid_->DblClick();
    };
}

// Changes made while loading_ is set or the editor is hidden are not reported to the grid.
void TCellEditLink::EditorChanged() {
    if (grid_ && !loading_ && editor_ && editor_->GetVisible()) grid_->EditorChanged();
}

bool TCellEditLink::CanModify() {
    THalvexCell* cell = Cell();
    return !cell || cell->GetCanModify();
}

void TCellEditLink::Deselect() {
    // Caret positions count characters, not bytes: "é" takes two bytes in UTF-8 but one position.
    if (auto* edit = dynamic_cast<TCustomEdit*>(editor_)) {
        // Start past the end, no selection: the caret stands at the end.
        edit->SetSelStart(int(UTF8ToUTF32(edit->GetText()).size()) + 1);
        edit->SetSelLength(0);
    }
}

void TCellEditLink::SelectAll() {
    if (auto* edit = dynamic_cast<TCustomEdit*>(editor_)) edit->SelectAll();
}

void TCellEditLink::Hide() {
    if (!editor_ || !editor_->GetVisible()) return;
    // The focus goes back to the grid before the editor hides, so that it
    // never wanders to the next control.
    if (grid_ && grid_->CanFocus()) grid_->SetFocus();
    editor_->SetVisible(false);
}

void TCellEditLink::Move(const TRect& rect) {
    if (!editor_) return;
    if (rect.IsEmpty()) {
        Hide();
        return;
    }
    int height = editor_->GetHeight();
    // A centred editor of height 16 in a row from 100 to 124 gets top 104.
    int top = centred_ ? rect.Top + (rect.Height() - height) / 2 : rect.Top;
    if (editor_->GetVisible()) {
        editor_->SetBounds(rect.Left, top, rect.Width(), height);
    } else {
        if (!centred_) editor_->Invalidate();
        // Placed before it is shown, so it does not appear at its former cell first.
        editor_->SetBounds(rect.Left, top, rect.Width(), height);
        editor_->SetVisible(true);
    }
    editor_->SetEnabled(CanModify());
    // The editor takes the focus only from the grid, so moving it does not pull the user out of
    // another control.
    if (grid_ && grid_->Focused()) editor_->SetFocus();
}

void TCellEditLink::SetGrid(TAbstractHalvexGrid* grid) {
    grid_ = grid;
    if (!editor_) return;
    bool visible = editor_->GetVisible();
    editor_->SetParent(grid);
    editor_->SetTabStop(false);
    // Without a grid the editor is hidden, even if it was visible before.
    editor_->SetVisible(visible && grid);
}

// ---- key rules

namespace cell_editor {

namespace {

TAbstractHalvexGrid* GridOf(TInplaceEditLink* link) { return link ? link->GetGrid() : nullptr; }

void ToGrid(TAbstractHalvexGrid* grid, TKey& key, TShiftState shift) {
    // The grid works on a copy; the caller sees only that the key is used up.
    TKey k = key;
    grid->KeyDown(k, shift);
    key = 0;
}

void GridEvent(TAbstractHalvexGrid* grid, TKey& key, TShiftState shift) {
    if (grid->OnKeyDown) grid->OnKeyDown(grid, key, shift);
}

bool TextKind(TCellEditorKind kind) { return kind == TCellEditorKind::ckText || kind == TCellEditorKind::ckMask; }

}  // namespace

void KeyDown(TCellEditorKind kind, TInplaceEditLink* link, TKey& key, TShiftState shift, const TEditorCaret& caret) {
    TAbstractHalvexGrid* grid = GridOf(link);
    if (!grid || !key) return;
    const TGridOptions options = grid->GetOptions();
    const bool text = TextKind(kind);
    const bool listKeys = kind == TCellEditorKind::ckCombo || kind == TCellEditorKind::ckDateTime;
    const bool onlyShift = (shift & (ssShift | ssCtrl | ssAlt)) == ssShift;
    switch (key) {
        case vk::Up:
        case vk::Down:
            if (listKeys) break;   // they move in the list or change the field
            ToGrid(grid, key, shift);
            return;
        case vk::Prior:
        case vk::Next:
        case vk::Escape:
            ToGrid(grid, key, shift);
            return;
        case vk::Tab:
            // Without goTabs the window moves the focus; Alt+Tab is the desktop's.
            if ((shift & ssAlt) || !(options & goTabs)) return;
            ToGrid(grid, key, shift);
            return;
        case vk::Left:
        case vk::Home:
            if (!(options & goAlwaysShowEditor)) break;
            // Leaves the cell when the caret is at the start or the whole text is selected. With
            // five characters, 0 to 0 and 0 to 5 go to the grid, while 2 to 2 moves within the
            // text.
            if (!text || (shift & ssCtrl) ||
                (caret.SelStart == 0 && (caret.SelEnd == 0 || caret.SelEnd == caret.Length))) {
                ToGrid(grid, key, shift);
                return;
            }
            break;
        case vk::Right:
        case vk::End:
            if (!(options & goAlwaysShowEditor)) break;
            // The mirror image: of five characters, 5 to 5 and 0 to 5 leave the cell, but 2 to 5
            // stays, so that the key can first drop the selection.
            if (!text || (shift & ssCtrl) ||
                ((caret.SelStart == 0 || caret.SelStart == caret.SelEnd) && caret.SelEnd == caret.Length)) {
                ToGrid(grid, key, shift);
                return;
            }
            break;
        case vk::Insert:
            if (!(shift & (ssShift | ssCtrl | ssAlt))) {
                ToGrid(grid, key, shift);
                return;
            }
            // Shift+Insert pastes, so it is swallowed when the cell may not be changed.
            // Ctrl+Insert goes on to the grid's event.
            if (onlyShift && !(text ? link->CanModify() : grid->CanEditModify())) {
                key = 0;
                return;
            }
            break;
        case vk::F2:
            GridEvent(grid, key, shift);
            // The grid's handler runs first and can prevent this by changing the key.
            if (key == vk::F2 && text) link->Deselect();
            key = 0;
            return;
        default:
            break;
    }
    // Comes before the grid's event, so OnKeyDown does not see a Delete that is refused.
    if (key == vk::Delete && !link->CanModify()) {
        key = 0;
        return;
    }
    GridEvent(grid, key, shift);
}

void KeyPress(TCellEditorKind kind, TInplaceEditLink* link, char32_t& key, const TEditorCaret& caret,
              TCustomEdit* edit) {
    TAbstractHalvexGrid* grid = GridOf(link);
    if (!grid || !key) return;
    if (key == U'\r') {
        grid->EditorKeyPress(key);   // opens and closes the editor
    } else if (grid->OnKeyPress) {
        grid->OnKeyPress(grid, key);
    }
    if (key == U'\t' || key == 27) {
        key = 0;
        return;
    }
    // Return switches between everything selected and the caret at the end. With four characters,
    // 0 to 4 deselects, and 4 to 4 or 0 to 0 selects all. If the grid has already cleared the key,
    // nothing happens here.
    if (key == U'\r' && kind != TCellEditorKind::ckText && kind != TCellEditorKind::ckCheck) {
        if (edit) {
            if (caret.SelStart != 0) edit->SelectAll();
            else if (caret.SelEnd == caret.Length) link->Deselect();
            else edit->SelectAll();
        }
        key = 0;
    }
}

void KeyUp(TCellEditorKind kind, TInplaceEditLink* link, TKey& key, TShiftState shift) {
    TAbstractHalvexGrid* grid = GridOf(link);
    if (!grid || !key) return;
    grid->KeyUp(key, shift);
    if (TextKind(kind)) key = 0;
}

// Tab is claimed only under goTabs, matching KeyDown(), which otherwise leaves it to the window.
bool WantsKey(TInplaceEditLink* link, TKey key) {
    if (key == vk::Return || key == vk::Escape) return true;
    TAbstractHalvexGrid* grid = GridOf(link);
    return key == vk::Tab && grid && (grid->GetOptions() & goTabs);
}

TEditorCaret CaretOf(const TCustomEdit& edit, const std::string& shownText) {
    TEditorCaret caret;
    caret.SelStart = edit.GetSelStart();
    caret.SelEnd = caret.SelStart + edit.GetSelLength();
    // Measured on the text passed in, which need not equal the control's own, and in characters so
    // that it compares with SelStart and SelEnd.
    caret.Length = int(UTF8ToUTF32(shownText).size());
    return caret;
}

}  // namespace cell_editor

}  // namespace halvex
