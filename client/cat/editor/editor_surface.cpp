// The editing surface of the MARC editor window: painting and scrolling the
// rows, the edit box laid over the part being edited, moving between parts
// and rows, typing and the value menus.

#include <algorithm>
#include <functional>

#include "client/cat/editor/editor_commands.h"
#include "client/cat/editor/editor_record_area.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/fields/fixed_field_descriptors.h"
#include "client/cat/fixedfield/patron_types.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "utilities/language/language_table.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

// A part taller than this edits with a scroll bar in a box of kMaxElementHeight.
constexpr int kTallestPlainBox = 101;

bool IsTextPart(TElementKind part) { return part >= ekTagCode && part <= ekSubfieldData; }

int CharCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// The byte offset of a caret counted in characters.
std::size_t ByteOffset(const std::string& text, int chars) {
    std::size_t i = 0;
    for (int n = 0; i < text.size() && n < chars; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::string PadTagCode(const std::string& code) {
    return code.size() >= 3 ? code : std::string(3 - code.size(), '0') + code;
}

}  // namespace

// ---- the record area control

TEditorRecordArea::TEditorRecordArea(TComponent* owner, TEditorWindow& window)
    : TCustomControl(owner), window_(window) {
    SetColor(clBtnFace);
    SetTabStop(false);
    OnContextPopup = [this](TObject*, TPoint pos, bool& handled) {
        // A right click on a value part opens the edit box's own menu.
        TMemo* box = window_.EditBox;
        if (!box || !box->GetVisible()) return;
        const TRect r = box->GetBoundsRect();
        if (pos.X < r.Left || pos.X > r.Right || pos.Y < r.Top || pos.Y > r.Bottom) return;
        if (TPopupMenu* menu = box->GetPopupMenu()) {
            const TPoint screen = ClientToScreen(pos);
            menu->SetPopupComponent(box);
            menu->Popup(screen.X, screen.Y);
            handled = true;
        }
    };
}

void TEditorRecordArea::Paint(TCanvas& canvas) { window_.PaintRecordArea(canvas); }

void TEditorRecordArea::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    window_.EditorMouseDown(button, x, y);
}

void TEditorRecordArea::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    window_.UpdateEditorMenus();
}

void TEditorRecordArea::KeyDown(TKey& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key) window_.WindowKeyDown(key, shift);
}

void TEditorRecordArea::Resize() {
    TCustomControl::Resize();
    window_.FormResize();
}

// ---- geometry and painting

TRect TEditorWindow::GetRecordArea() const {
    return {4, 4, std::max(5, RecordArea->GetClientWidth() - 4), std::max(5, RecordArea->GetClientHeight() - 4)};
}

int TEditorWindow::GetScrollPosition() const { return VertScrollBar->GetVisible() ? VertScrollBar->GetPosition() : 0; }

TCanvas& TEditorWindow::LayoutCanvas() {
    const int width = std::max(8, RecordArea->GetClientWidth());
    const int height = std::max(8, RecordArea->GetClientHeight());
    if (layoutBitmap_.GetWidth() != width || layoutBitmap_.GetHeight() != height) layoutBitmap_.SetSize(width, height);
    TCanvas& canvas = layoutBitmap_.GetCanvas();
    canvas.SetFont(RecordArea->GetFont());
    return canvas;
}

void TEditorWindow::LayoutRows() {
    if (!current_) return;
    current_->Paint(LayoutCanvas(), GetRecordArea(), GetScrollPosition());
    RecordArea->Invalidate();
}

void TEditorWindow::PaintRecordArea(TCanvas& canvas) {
    canvas.SetBrushColor(clBtnFace);
    canvas.FillRect(RecordArea->GetClientRect());
    if (paintingSuspended_ || !current_) return;
    if (!placementPosted_ && PlacementNeeded()) {
        placementPosted_ = true;
        PostMessage(kAdjustPlacementMessage);
    }
    canvas.SetFont(RecordArea->GetFont());
    current_->Paint(canvas, GetRecordArea(), GetScrollPosition());
    // The rows' heights change only where the window recomputes the total
    // itself (text, rows, size); a paint takes the display's cached total.
    SetUpScrollBar(false);
    if (EditBox && EditBox->GetVisible()) FitEditBox();
}

void TEditorWindow::FormResize() {
    if (paintingSuspended_ || !current_) return;
    LayoutRows();
    SetUpScrollBar();
    FitEditBox();
}

void TEditorWindow::RedrawRows() {
    if (!current_) return;
    LayoutRows();
    SetUpScrollBar();
    ShowCurrentPart();
}

void TEditorWindow::SetUpScrollBar(bool recompute) {
    if (!current_) return;
    TCanvas& canvas = LayoutCanvas();
    const TRect area = GetRecordArea();
    const int areaHeight = area.Bottom - area.Top;
    const int total = current_->GetTotalHeight(canvas, area, recompute);
    if (areaHeight >= total) {
        VertScrollBar->SetPosition(0);
        VertScrollBar->Hide();
        return;
    }
    VertScrollBar->SetRange(0, total - areaHeight);
    int position = VertScrollBar->GetPosition();
    // The row the position lies in; its top, the one the rows were last
    // painted from, is where the position snaps.
    const int count = current_->GetRowCount();
    TMARCDisplayRow* within = nullptr;
    for (int i = 0; i < count; ++i) {
        TMARCDisplayRow* row = current_->RowAt(i);
        if (row->Top > position) break;
        within = row;
    }
    if (within && current_->NextRow(within)) {
        position = within->Top;
    } else if (!within) {
        position = 0;
    }
    // A last row taller than the area is never wholly shown: it keeps the
    // clamped position so that it can still be scrolled through.
    VertScrollBar->SetPosition(position);
    const int smallest = current_->GetMinRowHeight(canvas, area);
    VertScrollBar->SetSmallChange(smallest < areaHeight ? smallest : 1);
    VertScrollBar->SetLargeChange(areaHeight - smallest > 0 ? areaHeight - smallest : 1);
    VertScrollBar->Show();
}

void TEditorWindow::VertScrollBarScroll(int& position) {
    if (!current_) return;
    LayoutRows();
    TMARCDisplayRow* row = current_->CurrentRow;
    if (!row || !EditBox) return;
    if (!row->Visible) {
        EditBox->Hide();
        return;
    }
    if (IsTextPart(row->CurrentElement)) {
        FitEditBox();
        if (!EditBox->GetVisible()) {
            EditBox->Show();
            EditBox->SetFocus();
        }
    }
    (void)position;
}

void TEditorWindow::FitEditBox() {
    if (!EditBox || !current_) return;
    TMARCDisplayRow* row = current_->CurrentRow;
    if (!row || !row->Visible || !IsTextPart(row->CurrentElement) || !row->CanFocusElement(row->CurrentElement))
        return;
    const TRect r = row->GetElementRect(row->CurrentElement);
    int height = r.Bottom - r.Top;
    if (height > kTallestPlainBox) {
        height = kMaxElementHeight;
        EditBox->SetScrollBars(TScrollStyle::ssVertical);
    } else {
        EditBox->SetScrollBars(TScrollStyle::ssNone);
    }
    EditBox->SetBounds(r.Left, r.Top, r.Right - r.Left, height);
}

void TEditorWindow::ScrollToRow(TMARCDisplayRow* row) {
    if (!current_ || !row) return;
    LayoutRows();
    if (row->Visible) return;
    SetUpScrollBar();
    VertScrollBar->SetPosition(row->Top);
    LayoutRows();
}

// ---- current row and part

TMARCDisplayRow* TEditorWindow::GetCurrentRow() const { return current_ ? current_->CurrentRow : nullptr; }

void TEditorWindow::SetCurrentRow(TMARCDisplayRow* row) {
    if (current_) current_->CurrentRow = row;
}

TElementKind TEditorWindow::GetCurrentPart() const {
    TMARCDisplayRow* row = GetCurrentRow();
    return row ? row->CurrentElement : TElementKind(ekNone);
}

void TEditorWindow::SetCurrentPart(TElementKind part) {
    if (TMARCDisplayRow* row = GetCurrentRow()) row->CurrentElement = part;
}

bool TEditorWindow::RowHasPart(const TMARCDisplayRow* row, TElementKind part) const {
    return row && row->PositionOfElement(part) > 0;
}

void TEditorWindow::SetEditText(const std::string& text) {
    settingEditText_ = true;
    EditBox->SetText(text);
    settingEditText_ = false;
}

void TEditorWindow::EditPart(TElementKind part, TMARCDisplayRow* row) {
    if (!current_ || !row || !EditBox) return;
    if (paintingSuspended_) {
        paintingSuspended_ = false;
        LayoutRows();
    }
    if (!GetVisible()) Show();
    {
        TRedrawLock lockBox(EditBox);
        TRedrawLock lockWindow(this);
        current_->CurrentRow = row;
        row->CurrentElement = part;
        ScrollToRow(row);
        SetEditText("");
        LayoutRows();
        FitEditBox();

        TCatalogingRegistryInterface settings;
        const bool wraps = TMARCDisplayRow::IsMultiLine(part);
        EditBox->SetMaxLength(wraps ? 0 : TMARCDisplayRow::MaxLength(part));
        EditBox->SetWordWrap(wraps);
        TMARCTag* tag = row->GetTag();
        overtype_ = part == ekTagCode || part == ekIndicator1 || part == ekIndicator2 ||
                    (part == ekFieldData && tag && tag->GetTagNumber() > 9 && settings.GetOverwriteVariableFields());
        EditBox->SetReadOnly(row->IsReadOnly(part));
        tagAtEditStart_ = part == ekTagCode ? row->GetText(ekTagCode) : std::string();

        std::string hint;
        if (part == ekDisplayType) {
            EditBox->SetPopupMenu(tag && tag->GetTagNumber() == 6 ? FF006PopupMenu : FF007PopupMenu);
        } else if ((part == ekIndicator1 || part == ekIndicator2) && tag) {
            TMenuItem* root = IndicatorPopupMenu->GetItems();
            while (root->GetCount() > 0) {
                TMenuItem* item = root->GetItem(0);
                root->Remove(item);
                TComponent::Free(item);
            }
            const std::string code = tag->GetTagCode();
            std::vector<std::string> values;
            if (TMARCLabels* labels = GetLabels()) {
                values = part == ekIndicator1 ? labels->GetIndicator1Values(code) : labels->GetIndicator2Values(code);
                hint = part == ekIndicator1 ? labels->GetIndicator1Name(code) : labels->GetIndicator2Name(code);
            }
            for (const std::string& value : values) {
                auto* item = new TMenuItem(this);
                item->SetCaption(value);
                item->OnClick = [this, item](TObject*) { IndicatorPopUpMenuClick(item); };
                root->Add(item);
            }
            EditBox->SetPopupMenu(IndicatorPopupMenu);
        } else {
            EditBox->SetPopupMenu(EditorPopUpMenu);
        }
        EditBox->SetHint(hint);
        EditBox->SetShowHint(!hint.empty());

        SetEditText(row->GetText(part));
        EditBox->SetSelStart(0);
        EditBox->SetSelLength(0);
        lineCount_ = EditBoxLineCount();
        EditBox->Show();
    }
    EditBox->Repaint();
    EditBox->SetFocus();
    RecordArea->Invalidate();
    UpdateEditorMenus();
    DirectEditPanel->SetCaption("");
}

void TEditorWindow::ShowCurrentPart() {
    if (!current_ || current_->GetRowCount() == 0) {
        if (EditBox) EditBox->Hide();
        RecordArea->Invalidate();
        return;
    }
    TMARCDisplayRow* row = current_->CurrentRow ? current_->CurrentRow : current_->RowAt(0);
    TElementKind part = row->CurrentElement != ekNone && RowHasPart(row, row->CurrentElement) ? row->CurrentElement
                                                                                               : row->FirstElement();
    if (part == ekNone) {
        current_->CurrentRow = row;
        ScrollToRow(row);
        if (EditBox) EditBox->Hide();
        return;
    }
    EditPart(part, row);
}

void TEditorWindow::MoveToColumn(TMARCDisplayRow* row, int x) {
    if (!row) return;
    ScrollToRow(row);
    for (int position = 1; position <= row->ElementCount(); ++position) {
        const TElementKind part = row->ElementAtPosition(position);
        if (row->GetElementRect(part).Left >= x) {
            EditPart(part, row);
            return;
        }
    }
    EditPart(row->LastElement(), row);
}

void TEditorWindow::NextPart() {
    TMARCDisplayRow* row = GetCurrentRow();
    if (!row) return;
    const int position = row->PositionOfElement(row->CurrentElement);
    if (position > 0 && position < row->ElementCount()) {
        EditPart(row->ElementAtPosition(position + 1), row);
        return;
    }
    for (TMARCDisplayRow* next = current_->NextRow(row); next; next = current_->NextRow(next)) {
        if (next->ElementCount() > 0) {
            EditPart(next->FirstElement(), next);
            return;
        }
    }
    TypeComboBox->SetFocus();
}

void TEditorWindow::PreviousPart() {
    TMARCDisplayRow* row = GetCurrentRow();
    if (!row) return;
    const int position = row->PositionOfElement(row->CurrentElement);
    if (position > 1) {
        EditPart(row->ElementAtPosition(position - 1), row);
        return;
    }
    for (TMARCDisplayRow* previous = current_->PreviousRow(row); previous; previous = current_->PreviousRow(previous)) {
        if (previous->ElementCount() > 0) {
            EditPart(previous->LastElement(), previous);
            return;
        }
    }
    BibLevelComboBox->SetFocus();
}

void TEditorWindow::PageBy(int direction) {
    TMARCDisplayRow* row = GetCurrentRow();
    if (!row || !VertScrollBar->GetVisible()) return;
    LayoutRows();
    const int ordinal = std::max(1, current_->VisibleOrdinal(row));
    const int x = row->GetElementRect(row->CurrentElement).Left;
    const int position = std::clamp(VertScrollBar->GetPosition() + direction * VertScrollBar->GetLargeChange(),
                                    VertScrollBar->GetMin(), VertScrollBar->GetMax());
    VertScrollBar->SetPosition(position);
    LayoutRows();
    TMARCDisplayRow* target = current_->VisibleRow(ordinal);
    for (int n = ordinal - 1; !target && n >= 1; --n) target = current_->VisibleRow(n);
    if (target) MoveToColumn(target, x);
}

// ---- keys

int TEditorWindow::EditBoxLineCount() const {
    if (!EditBox) return 1;
    const std::string text = EditBox->GetText();
    return text.empty() ? 1 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool TEditorWindow::CaretOnFirstLine() const {
    const std::string text = EditBox->GetText();
    return text.find('\n') >= ByteOffset(text, EditBox->GetSelStart());
}

bool TEditorWindow::CaretOnLastLine() const {
    const std::string text = EditBox->GetText();
    const std::size_t last = text.rfind('\n');
    return last == std::string::npos || last < ByteOffset(text, EditBox->GetSelStart());
}

bool TEditorWindow::TagNumberAllowed(const std::string& code, const TMARCDisplayRow* row) {
    // A field keeps the number it had: only a number typed since the part's
    // editing began is a new tag. A field left at 000 is refused still.
    const bool edited = row == GetCurrentRow() && GetCurrentPart() == ekTagCode;
    if (!edited) return code != "000" || CanAddTag(code, false);
    return code == tagAtEditStart_ || CanAddTag(code, false);
}

void TEditorWindow::ComponentMemoKeyDown(TKey& key, TShiftState shift) {
    keyHandled_ = false;
    TMARCDisplayRow* row = GetCurrentRow();
    const TElementKind part = GetCurrentPart();
    const TShiftState modifiers = shift & (ssShift | ssAlt | ssCtrl);
    // The box's own undo, cut and paste keys would change it behind the
    // command stack: they run the editor's commands instead.
    std::function<void()> command;
    if (modifiers == ssCtrl && key == 'Z') command = [this] { UndoMenuItemClick(); };
    else if ((modifiers == ssCtrl && key == 'X') || (modifiers == ssShift && key == vk::Delete))
        command = [this] { CutClick(); };
    else if ((modifiers == ssCtrl && key == 'V') || (modifiers == ssShift && key == vk::Insert))
        command = [this] { PasteClick(); };
    else if ((modifiers == ssCtrl && key == 'C') || (modifiers == ssCtrl && key == vk::Insert))
        command = [this] { CopyClick(); };
    if (command) {
        key = 0;
        keyHandled_ = true;
        command();
        return;
    }
    const bool inData = part == ekFieldData || part == ekSubfieldData;
    if (modifiers == (ssCtrl | ssShift) && key == 'S' && inData && row && row->GetTag()) {
        key = 0;
        keyHandled_ = true;
        SuggestHeadings();
        return;
    }
    if (modifiers != 0 && inData && HandleShortCutKey(key, modifiers)) {
        key = 0;
        keyHandled_ = true;
        return;
    }
    switch (key) {
        case vk::Back:
            if (EditBox->GetSelLength() > 0) keyHandled_ = true;
            if (RunTextCommand(static_cast<int>(TTextCommandKind::tcBackspace))) key = 0;
            break;
        case vk::Delete:
            if (RunTextCommand(static_cast<int>(TTextCommandKind::tcDelete))) key = 0;
            break;
        case vk::Tab:
            key = 0;
            keyHandled_ = true;
            if (modifiers == ssShift) PreviousPart();
            else if (part == ekTagCode) {
                if (TagNumberAllowed(PadTagCode(EditBox->GetText()), row)) NextPart();
            } else NextPart();
            break;
        case vk::Return:
            key = 0;
            keyHandled_ = true;
            if ((part == ekFieldData || part == ekSubfieldData) && row && row->UsesFixedFieldEditor) {
                if (row->GetTag()) EditFixedField(row->GetTag());
            } else {
                NextPart();
            }
            break;
        case vk::Prior:
        case vk::Next:
            if (VertScrollBar->GetVisible()) {
                const int direction = key == vk::Prior ? -1 : 1;
                key = 0;
                PageBy(direction);
            }
            break;
        case vk::Left:
            if (EditBox->GetSelStart() == 0 && EditBox->GetSelLength() == 0) {
                key = 0;
                PreviousPart();
            }
            break;
        case vk::Right:
            if (EditBox->GetSelStart() >= CharCount(EditBox->GetText()) && EditBox->GetSelLength() == 0) {
                key = 0;
                NextPart();
            }
            break;
        case vk::Up:
            if (row && (EditBoxLineCount() == 1 || CaretOnFirstLine())) {
                key = 0;
                if (TMARCDisplayRow* above = current_->PreviousRow(row))
                    MoveToColumn(above, row->GetElementRect(part).Left);
            }
            break;
        case vk::Down:
            if (row && (EditBoxLineCount() == 1 || CaretOnLastLine())) {
                key = 0;
                if (TMARCDisplayRow* below = current_->NextRow(row))
                    MoveToColumn(below, row->GetElementRect(part).Left);
            }
            break;
        case vk::F1:
            if (row) {
                key = 0;
                if (shift & ssAlt) current_->ShowCataloguingRules(row);
                else current_->ShowTagHelp(row);
            }
            break;
        default:
            break;
    }
}

void TEditorWindow::ComponentMemoKeyUp(TKey& key, TShiftState) {
    if (key == vk::Left || key == vk::Right) UpdateEditorMenus();
    if (key == vk::Left || key == vk::Right || key == vk::Up || key == vk::Down) ComponentMemoUpdate008Position();
}

void TEditorWindow::WindowKeyDown(TKey& key, TShiftState) {
    if (!current_) return;
    if (key == vk::Prior || key == vk::Next) {
        PageBy(key == vk::Prior ? -1 : 1);
        key = 0;
        return;
    }
    TMARCDisplayRow* row = GetCurrentRow();
    if (!row) return;
    VertScrollBar->SetPosition(row->Top);
    ShowCurrentPart();
}

void TEditorWindow::ComponentMemoKeyPress(char32_t& key) {
    if (EditBox->GetReadOnly()) keyHandled_ = true;
    if (keyHandled_) {
        key = 0;
        return;
    }
    if (key == 8 || key == 27) return;
    TMARCDisplayRow* row = GetCurrentRow();
    if (!row) return;
    const int rowIndex = current_->IndexOfRow(row);
    if (typingRunDisplay_ != current_ || typingRunRow_ != rowIndex) {
        CloseTypingRun();
        typingRunDisplay_ = current_;
        typingRunRow_ = rowIndex;
        typingRunCaret_ = EditBox->GetSelStart();
        if (const auto& factory = GetTextCommandFactory())
            if (ICommandPtr command = factory(*this, TTextCommandKind::tcUpdate)) {
                command->Execute();
                PushCommand(std::move(command));
            }
    }
    const std::string text = EditBox->GetText();
    if (key != 9 && key != 13 && key != '.' && overtype_ && !text.empty() && EditBox->GetSelLength() == 0) {
        const int caret = EditBox->GetSelStart();
        if (caret < CharCount(text) || caret == 0) {
            EditBox->SetSelLength(1);
            EditBox->SetSelText("");
        }
    }
    if (key == 9 || key == 13) {
        key = 0;
        return;
    }
    const TElementKind part = row->CurrentElement;
    if (part == ekDisplayType && key != '.' && !TCatalogingRegistryInterface().GetEdit008InMARCEditor()) {
        TMARCTag* tag = row->GetTag();
        bool valid = false;
        if (key < 128) {
            if (auto* t6 = dynamic_cast<TSpecialTyped006Tag*>(tag)) valid = t6->IsValidDisplayType(char(key));
            else if (auto* t7 = dynamic_cast<TSpecialTyped007Tag*>(tag)) valid = t7->IsValidDisplayType(char(key));
        }
        if (!valid) {
            key = 0;
            MessageDlg(EditorMessage("BadSpecialType",
                                     "Invalid special type. Click a right mouse button and choose from valid special "
                                     "types."),
                       TMsgDlgType::mtError, mbOK);
            return;
        }
    }
    if (part == ekTagCode && key != '.') {
        const std::string now = EditBox->GetText();
        const int start = EditBox->GetSelStart();
        const std::size_t before = ByteOffset(now, start);
        const std::size_t after = ByteOffset(now, start + EditBox->GetSelLength());
        std::string typed;
        if (key < 128) typed = std::string(1, char(key));
        const std::string candidate = now.substr(0, before) + typed + now.substr(after);
        if (candidate != tagAtEditStart_ && !CanAddTag(candidate, false)) key = 0;
    }
}

void TEditorWindow::ComponentMemoChange() {
    if (settingEditText_ || !current_ || !EditBox) return;
    TMARCDisplayRow* row = current_->CurrentRow;
    if (!row || !IsTextPart(row->CurrentElement)) return;
    TCanvas& canvas = LayoutCanvas();
    const TRect area = GetRecordArea();
    const int oldHeight = row->MeasureHeight(canvas, area);
    const std::string text = EditBox->GetText();
    if (text != row->GetText(row->CurrentElement)) {
        try {
            row->SetText(row->CurrentElement, text);
        } catch (const std::exception&) {
            // A tag number not made of digits yet: the field keeps its number.
        }
    }
    const int lines = EditBoxLineCount();
    const int newHeight = row->MeasureHeight(canvas, area);
    if (lines != lineCount_ || newHeight != oldHeight) {
        const int areaHeight = area.Bottom - area.Top;
        const int newBottom = row->Top + newHeight;
        TMARCDisplayRow* next = current_->NextRow(row);
        if (!next || (next->Visible && GetScrollPosition() + areaHeight >= newBottom)) {
            if (!next) {
                SetUpScrollBar();
                if (VertScrollBar->GetVisible()) VertScrollBar->SetPosition(VertScrollBar->GetMax());
            }
        } else {
            SetUpScrollBar();
            if (VertScrollBar->GetVisible()) {
                const int moved = VertScrollBar->GetPosition() + (newHeight - oldHeight);
                VertScrollBar->SetPosition(current_->NextRowTop(moved));
            }
        }
        LayoutRows();
        FitEditBox();
        lineCount_ = lines;
    }
    RefreshModifiedPanel();
    UpdateEditorMenus();
}

void TEditorWindow::ComponentMemoMouseClick() {
    TMARCDisplayRow* row = GetCurrentRow();
    TMARCTag* tag = row ? row->GetTag() : nullptr;
    if (tag && ClickOpensFixedFieldEditor(*row)) {
        const int number = tag->GetTagNumber();
        EditFixedField(tag);
        if (current_ && (number == 697 || number == 698 || current_->GetMode() == TMARCDisplay::dmLabels))
            RefreshDisplay();
    }
    ComponentMemoUpdate008Position();
}

bool TEditorWindow::ClickOpensFixedFieldEditor(const TMARCDisplayRow& row) const {
    const TMARCTag* tag = row.GetTag();
    if (!tag || !current_) return false;
    const int number = tag->GetTagNumber();
    const TMARCRec& record = *current_->GetRecord();
    const bool direct = TCatalogingRegistryInterface().GetEdit008InMARCEditor();
    if (number == 8 || ((number == 6 || number == 7) && !direct)) return true;
    if (record.GetRecordKind() == kRecordKindPatron && Connection) {
        if (number == 30) {
            const std::string institution = std::to_string(Connection->GetCirculationParameters().GetInstitution());
            const std::string code = tag->GetSubfield('a', 0);
            for (const TPatronType& type : TPatronTypeManagerFactory::GetManager().GetPatronTypes(institution))
                if (type.Code == code) return type.Institution.empty() || type.Institution == institution;
            return true;
        }
        if (number == 302 && TPatronControlledValueValueParameter::IsSet()) return true;
        if (number == 248 && TQelDatabaseFlag::IsSet()) {
            const auto* labelled = dynamic_cast<const TFieldDisplayRow*>(&row);
            const auto* attached = dynamic_cast<const TAttachedFieldDisplayRow*>(&row);
            if ((labelled && labelled->SubfieldCode == 'a') || (attached && attached->SubfieldCode == 'a')) return true;
        }
        if ((number == 997 || number == 998) && TQelDatabaseFlag::IsSet()) return true;
    }
    if (record.GetRecordKind() == kRecordKindBib && record.GetRecordFormat() == kFormatMARC21) {
        const std::string second = tag->GetIndicator2();
        if ((number == 998 && second == "9") || (number == 697 && second == "8") || (number == 698 && second == "9"))
            return true;
    }
    return false;
}

void TEditorWindow::ComponentMemoDblClick() {
    TMARCDisplayRow* row = GetCurrentRow();
    const TElementKind part = GetCurrentPart();
    TMARCTag* tag = row ? row->GetTag() : nullptr;
    bool opens = false;
    if (tag && current_ && (part == ekFieldData || part == ekSubfieldData)) {
        const int number = tag->GetTagNumber();
        const int kind = current_->GetRecord()->GetRecordKind();
        if (number < 10) {
            if (kind == kRecordKindBib) opens = number == 6 || number == 7 || number == 8;
            else if (kind == kRecordKindHoldings || kind == kRecordKindPatron || kind == kRecordKindCommunity)
                opens = number == 7 || number == 8;
            else if (kind == kRecordKindAuthority) opens = number == 8;
        }
        if (dynamic_cast<const TUNIMARC1xxTag*>(tag)) opens = true;
    }
    if (opens) EditFixedField(tag);
    else UpdateEditorMenus();
}

void TEditorWindow::ComponentMemoUpdate008Position() {
    TMARCDisplayRow* row = GetCurrentRow();
    const TElementKind part = GetCurrentPart();
    if (!row || !row->GetTag() || (part != ekFieldData && part != ekSubfieldData)) {
        DirectEditPanel->Hide();
        return;
    }
    if (!TCatalogingRegistryInterface().GetEdit008InMARCEditor()) return;
    const TMARCTag& tag = *row->GetTag();
    const int number = tag.GetTagNumber();
    if (number != 6 && number != 7 && number != 8) {
        DirectEditPanel->Hide();
        return;
    }
    const int kind = current_->GetRecord()->GetRecordKind();
    const int caret = EditBox->GetSelStart();
    // The fixed-field descriptors tell the position, unless a test put
    // services of its own in.
    const auto describe = [&](TFixedFieldDescriptor descriptor) -> std::string {
        if (FixedFieldServicesInstalled()) return FixedFieldServices().Describe(descriptor, tag, caret);
        switch (descriptor) {
            case TFixedFieldDescriptor::ffd006: return T006BibDescriptor::Describe(caret, tag);
            case TFixedFieldDescriptor::ffd007: return T007BibDescriptor::Describe(caret, tag);
            case TFixedFieldDescriptor::ffd008Authority: return T008AuthDescriptor::Describe(caret);
            case TFixedFieldDescriptor::ffd008Holdings: return T008HoldDescriptor::Describe(caret);
            case TFixedFieldDescriptor::ffd008Bibliographic: return T008BibDescriptor::Describe(caret, tag);
        }
        return {};
    };
    std::string text;
    if (number == 6) text = describe(TFixedFieldDescriptor::ffd006);
    else if (number == 7) text = describe(TFixedFieldDescriptor::ffd007);
    else if (kind == kRecordKindAuthority) text = describe(TFixedFieldDescriptor::ffd008Authority);
    else if (kind == kRecordKindHoldings) text = describe(TFixedFieldDescriptor::ffd008Holdings);
    else if (kind == kRecordKindBib) text = describe(TFixedFieldDescriptor::ffd008Bibliographic);
    else
        text = DirectEditPanel->GetCaption();
    DirectEditPanel->SetCaption(text);
    DirectEditPanel->Show();
}

// ---- mouse

void TEditorWindow::EditorMouseDown(TMouseButton button, int x, int y) {
    if (!current_) return;
    LayoutRows();
    TMARCDisplayRow* row = nullptr;
    TElementKind part = ekNone;
    for (const auto& candidate : current_->GetRows()) {
        if (!candidate->Visible) continue;
        const TElementKind at = candidate->ElementAt(x, y);
        if (at >= ekTagCode && at <= ekSelectionMark) {
            row = candidate.get();
            part = at;
            break;
        }
    }
    if (!row) return;
    if (part == ekTagCode && !TagNumberAllowed(PadTagCode(row->GetText(ekTagCode)), row)) return;
    if (part == ekSelectionMark) {
        row->SetSelected(!row->IsSelected());
        RecordArea->Invalidate();
        EditPart(row->FirstElement(), row);
        return;
    }
    const bool left = button == TMouseButton::mbLeft;
    const bool valuePart = part == ekDisplayType || part == ekIndicator1 || part == ekIndicator2;
    if ((left && row->CanFocusElement(part)) || (button == TMouseButton::mbRight && valuePart)) {
        if (!(row == GetCurrentRow() && GetCurrentPart() == part && EditBox->GetVisible())) EditPart(part, row);
        if (left) SetCaretAtPoint(*EditBox, x - EditBox->GetLeft(), y - EditBox->GetTop());
        else if (EditBox->GetSelStart() != 0) EditBox->SetSelStart(0);
    }
}

// ---- value menus, clipboard and undo

void TEditorWindow::SpecialTypePopUpMenuClick(TMenuItem* item) {
    const std::string caption = item->GetCaption();
    if (caption.size() < 3 || !EditBox) return;
    EditBox->SetText(caption.substr(2, 1));
    RefreshModifiedPanel();
}

void TEditorWindow::IndicatorPopUpMenuClick(TMenuItem* item) {
    const std::string caption = item->GetCaption();
    if (caption.size() < 2 || !EditBox) return;
    EditBox->SetText(caption.substr(1, 1));
    RefreshModifiedPanel();
}

void TEditorWindow::BuildFF007PopupMenu() {
    TMenuItem* root = FF007PopupMenu->GetItems();
    while (root->GetCount() > 0) {
        TMenuItem* item = root->GetItem(0);
        root->Remove(item);
        TComponent::Free(item);
    }
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    std::vector<std::pair<const char*, const char*>> items;
    switch (record->GetRecordKind()) {
        case kRecordKindBib:
        case kRecordKindHoldings:
            items = {{"MapMenuItem", "(&a) Map"},
                     {"FF007ComputerFileMenuItem", "(&c) Computer File"},
                     {"GlobeMenuItem", "(&d) Globe"},
                     {"TactileMaterialsMenuItem", "(&f) Tactile Materials"},
                     {"ProjectedGraphicMenuItem", "(&g) Projected Graphic"},
                     {"MicroformMenuItem", "(&h) Microform"},
                     {"NonProjectableGraphicMenuItem", "(&k) Non-Projected Graphic"},
                     {"MotionPictureMenuItem", "(&m) Motion Picture"},
                     {"Kit007MenuItem", "(&o) Kit"},
                     {"NotatedMusicMenuItem", "(&q) Notated Music"},
                     {"RemoteSensingImageMenuItem", "(&r) Remote Sensing Image"},
                     {"MenuItemSoundRecordingMenuItem", "(&s) Sound Recording"},
                     {"TextMenuItem", "(&t) Text"},
                     {"VideoMenuItem", "(&v) Video"},
                     {"UnspecifiedMenuItem", "(&z) Unspecified"}};
            break;
        case kRecordKindPatron: items = {{"PatronBlockRestrictionMenuItem", "(&p) Patron Block/Restriction"}}; break;
        case kRecordKindCommunity: items = {{"DisabledCommunityInfoMenuItem", "(&e) Disabled Community Info"}}; break;
        default: break;
    }
    for (const auto& [name, english] : items) {
        auto* item = new TMenuItem(this);
        const std::string translated = GetText("", name, "Caption");
        item->SetCaption(translated.empty() ? english : translated);
        item->OnClick = [this, item](TObject*) { SpecialTypePopUpMenuClick(item); };
        root->Add(item);
    }
}

bool TEditorWindow::RunTextCommand(int kind) {
    const auto& factory = GetTextCommandFactory();
    if (!factory) return false;
    ICommandPtr command = factory(*this, static_cast<TTextCommandKind>(kind));
    if (!command) return false;
    CloseTypingRun();
    command->Execute();
    const bool swallows = command->SwallowsKey();
    PushCommand(std::move(command));
    RefreshModifiedPanel();
    return swallows;
}

void TEditorWindow::CloseTypingRun() {
    typingRunDisplay_ = nullptr;
    typingRunRow_ = -1;
    typingRunCaret_ = -1;
}

void TEditorWindow::CutClick() {
    if (!EditBox) return;
    if (RunTextCommand(static_cast<int>(TTextCommandKind::tcCut))) return;
    if (GetTextCommandFactory()) return;
    if (EditBox->GetSelLength() == 0 || EditBox->GetReadOnly()) return;
    SetClipboardText(EditBox->GetSelText());
    EditBox->SetSelText("");
}

void TEditorWindow::CopyClick() {
    if (EditBox && EditBox->GetSelLength() > 0) SetClipboardText(EditBox->GetSelText());
}

void TEditorWindow::PasteClick() {
    if (!EditBox) return;
    if (RunTextCommand(static_cast<int>(TTextCommandKind::tcPaste))) return;
    if (GetTextCommandFactory() || EditBox->GetReadOnly()) return;
    EditBox->SetSelText(GetClipboardText());
}

void TEditorWindow::PushCommand(ICommandPtr command) {
    if (command) commands_->Push(std::move(command));
}

void TEditorWindow::DropCommandsOf(const TMARCDisplay* display) {
    if (typingRunDisplay_ == display) CloseTypingRun();
    commands_->DropCommandsOf(display);
}

void TEditorWindow::UndoMenuItemClick() {
    CloseTypingRun();
    auto command = std::dynamic_pointer_cast<ICommand>(commands_->Pop());
    if (!command) return;
    // A command changes only the record it was made on: that record comes
    // to the front first.
    if (const TMARCDisplay* display = command->GetDisplay()) {
        const int index = IndexOfDisplay(display);
        if (index < 0) return;
        if (display != current_) SelectDisplay(index);
    }
    command->Undo();
    CloseTypingRun();
    RefreshModifiedPanel();
    RecordArea->Invalidate();
}

TMARCLabels* TEditorWindow::GetLabels() {
    if (!labels_) {
        try {
            labels_ = std::make_unique<TMARCLabels>();
            labels_->SelectLanguage(halvex::LanguageTable().LanguageName);
            if (TMARCRec* record = GetCurrentRecord()) labels_->SetCurrentFormat(record->GetRecordKind());
        } catch (const std::exception&) {
            labels_.reset();
        }
    }
    return labels_.get();
}

}  // namespace halvex
