#pragma once
// What the editable cell kinds (currency, mask, check, numeric, combo,
// date-time) share: the link base that drives one editor control for its
// cell, and the key rules of their editors.
//
// A link and its editor are made only with CreateWithGrid: the link is owned
// by its cell, the editor by its link, and the editor's parent is the grid.
// Their ordinary component constructors raise, so that no editor exists
// without the grid it forwards its keys to.

#include <string>

#include "components/currency_controller.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

inline constexpr const char* kCreateWithGridMessage =
    "You must use CreateWithGrid to make an instance of this class";

// Raises the refusal of the ordinary constructors; never returns.
ui::TComponent* RefuseOrdinaryConstruction(ui::TComponent* owner);

// The value as a Boolean, as the check cell reads it: Booleans, numbers (not
// 0 is true), "True"/"False" in any case and number texts; an empty value is
// false. Anything else raises EVariantError.
bool VariantToBoolean(const TVariant& value);

// An amount of ten-thousandths from a value: a currency amount unchanged, a
// number times 10000 rounded half away from zero. EVariantError otherwise.
TCurrencyAmount VariantToAmount(const TVariant& value);

class TCellEditLink : public TInplaceEditLink {
public:
    void Deselect() override;
    // The owning cell's CanModify.
    bool CanModify() override;
    ui::TControl* GetControl() override { return editor_; }
    TAbstractHalvexGrid* GetGrid() override { return grid_; }
    void Hide() override;
    void Move(const ui::TRect& rect) override;
    void SelectAll() override;
    void SetGrid(TAbstractHalvexGrid* grid) override;

    THalvexCell* Cell() const;
    // Set while the grid loads a value into the editor: no change to report.
    bool Loading() const { return loading_; }

protected:
    // The cell owns the link.
    TCellEditLink(THalvexCell* cell, TAbstractHalvexGrid* grid);
    // The editor the derived link made (owned by the link).
    void Attach(ui::TControl* editor);
    // The editor changed its value: the grid takes it.
    void EditorChanged();
    // Check editors sit centred in the row and are not repainted on showing.
    bool centred_ = false;
    bool loading_ = false;

private:
    TAbstractHalvexGrid* grid_;
    ui::TControl* editor_ = nullptr;
};

// Keeps loading_ set for a scope.
struct TLoadingValue {
    explicit TLoadingValue(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~TLoadingValue() { flag_ = was_; }
    bool& flag_;
    bool was_;
};

// The key rules of the editors; each editor calls them from its key hooks.
enum class TCellEditorKind { ckText, ckMask, ckCheck, ckCombo, ckDateTime };

struct TEditorCaret {
    int SelStart = 0;
    int SelEnd = 0;
    int Length = 0;
};

namespace cell_editor {
// Key down. On return a key that is still set goes on to the editor's own
// handling. The caret is read only for text editors.
void KeyDown(TCellEditorKind kind, TInplaceEditLink* link, ui::TKey& key, ui::TShiftState shift,
             const TEditorCaret& caret);
// Key press. Returns with 0 when the character was consumed.
void KeyPress(TCellEditorKind kind, TInplaceEditLink* link, char32_t& key, const TEditorCaret& caret,
              ui::TCustomEdit* edit);
// Key up: text editors give it to the grid only (it is consumed); the others
// to the grid and then, when it was not consumed, to themselves.
void KeyUp(TCellEditorKind kind, TInplaceEditLink* link, ui::TKey& key, ui::TShiftState shift);
// Whether the editor takes a dialog key itself (Tab only under goTabs).
bool WantsKey(TInplaceEditLink* link, ui::TKey key);
// The caret of an edit, counted in characters of what it shows.
TEditorCaret CaretOf(const ui::TCustomEdit& edit, const std::string& shownText);
}  // namespace cell_editor

}  // namespace halvex
