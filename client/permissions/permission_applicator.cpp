/*
 * Hides and shows a window's components according to the server's rows, and remembers on the
 * window itself which ones it hid. An applicator takes the rows and the window's marks when it is
 * built; Apply then walks the owned components and starts a nested applicator for each frame or
 * form that owns some, sharing the same rows and marks. The marks outlive the applicator, so a
 * later pass with new rows can undo exactly what an earlier one did. HideEmptyTabSheets judges by
 * the visibility it finds, so it belongs after Apply.
 */
#include "client/permissions/permission_applicator.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "client/parameters/current_connection.h"
#include "client/parameters/permissions.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/component.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"

namespace halvex {

// The components the applicator hid on one window, so that a later pass can
// show them again without showing what the window hid itself. Owned by the
// window; a marked component that is freed leaves the list.
class TPermissionMarks : public ui::TComponent {
public:
    using TComponent::TComponent;

    bool IsMarked(ui::TComponent* component) const {
        return std::find(marked_.begin(), marked_.end(), component) != marked_.end();
    }
    void Mark(ui::TComponent* component) {
        // Keeps each component in the list once and avoids a second request for notification.
        if (IsMarked(component)) return;
        marked_.push_back(component);
        // Asks the component to report its destruction, which reaches Notification below. Without
        // it the list could keep a dangling pointer, and a new component at the same address would
        // pass for marked.
        FreeNotification(component);
    }
    void Unmark(ui::TComponent* component) {
        marked_.erase(std::remove(marked_.begin(), marked_.end(), component), marked_.end());
        RemoveFreeNotification(component);
    }

    // There is one marks object per window, found by its type among the window's components. It
    // must be found again and not made anew, or a second applicator would not know what the first
    // one hid. The window is its owner and frees it.
    static TPermissionMarks* Of(ui::TComponent* window) {
        for (int i = 0; i < window->GetComponentCount(); ++i)
            if (auto* marks = dynamic_cast<TPermissionMarks*>(window->GetComponent(i))) return marks;
        return new TPermissionMarks(window);
    }

protected:
    // A component that goes away is removed by address alone and is not called. For one that was
    // never marked, the erase does nothing.
    void Notification(ui::TComponent* component, ui::TOperation operation) override {
        if (operation == ui::TOperation::opRemove)
            marked_.erase(std::remove(marked_.begin(), marked_.end(), component), marked_.end());
        TComponent::Notification(component, operation);
    }

private:
    // Borrowed pointers without duplicates, each to a component that was visible when a permission
    // hid it.
    std::vector<ui::TComponent*> marked_;
};

namespace {

// Controls of the visual components whose classes the UI layer does not know.
constexpr std::array<std::string_view, 5> ControlledClassNames{
    "TSpinEdit", "TOvelComboBox", "TOvelCurrencyEdit", "TOvelCurrencyComboBox", "TOvelCurrencyLabel"};

// TItemBookingForm becomes ItemBookingForm. The first character goes whatever it is, and the empty
// case is kept apart because substr(1) would throw on it.
std::string WithoutFirstCharacter(const std::string& name) { return name.empty() ? name : name.substr(1); }

// A component that is neither a control nor a menu item has no visibility to ask for and counts as
// visible; setting it below does nothing.
bool GetComponentVisible(const ui::TComponent* component) {
    if (auto* control = dynamic_cast<const ui::TControl*>(component)) return control->GetVisible();
    if (auto* item = dynamic_cast<const ui::TMenuItem*>(component)) return item->GetVisible();
    return true;
}

void SetComponentVisible(ui::TComponent* component, bool visible) {
    if (auto* control = dynamic_cast<ui::TControl*>(component))
        control->SetVisible(visible);
    else if (auto* item = dynamic_cast<ui::TMenuItem*>(component))
        item->SetVisible(visible);
}

}  // namespace

TPermissionApplicator::TPermissionApplicator(IParameterSource* connection, ui::TComponent* window)
    : component_(window) {
    HX_ASSERT(window, "TPermissionApplicator: nil window");
    windowName_ = WithoutFirstCharacter(window->ClassName());
    // The top applicator owns the view and also reaches it through parameter_, the pointer that
    // nested applicators borrow.
    ownParameter_ = GetWindowPermissions(connection);
    parameter_ = ownParameter_.get();
    // Marks are created only when there are rows to apply, so otherwise the window gains no extra
    // component.
    if (parameter_) marks_ = TPermissionMarks::Of(window);
}

// Nothing is owned here, so the view and the marks must outlive this object. The marks remain
// those of the outermost window, while the name for the lookup comes from the nested component.
TPermissionApplicator::TPermissionApplicator(const TPermissionParameter* parameter, ui::TComponent* component,
                                             TPermissionMarks* marks)
    : component_(component), parameter_(parameter), marks_(marks) {
    HX_ASSERT(component, "TPermissionApplicator: nil window");
    windowName_ = WithoutFirstCharacter(component->ClassName());
}

// Defined here because the header only declares TPermissionParameter, and unique_ptr needs the
// complete type to delete it.
TPermissionApplicator::~TPermissionApplicator() = default;

void TPermissionApplicator::Apply() {
    if (!parameter_) return;
    // A pass may not add or remove components, but take a copy all the same.
    std::vector<ui::TComponent*> owned;
    // The walk follows ownership, not parents: an edit placed on a tab sheet but owned by the form
    // is reached directly. The marks object is in the list too, but is neither controlled nor a
    // container.
    for (int i = 0; i < component_->GetComponentCount(); ++i) owned.push_back(component_->GetComponent(i));
    for (ui::TComponent* component : owned) ApplyComponent(component);
}

void TPermissionApplicator::ApplyComponent(ui::TComponent* component) {
    if (!component || !parameter_) return;
    // The component's own permission is looked up under this applicator's window name; what a
    // container owns is looked up under the container's name.
    if (IsControlled(component)) ApplyTo(component);
    if (IsContainer(component) && component->GetComponentCount() > 0) {
        TPermissionApplicator nested(parameter_, component, marks_);
        nested.Apply();
    }
}

bool TPermissionApplicator::IsControlled(const ui::TComponent* component) {
    if (!component) return false;
    // Tool buttons and menu items are decided here for good, so a separator cannot be accepted by
    // a later test.
    if (auto* button = dynamic_cast<const ui::TToolButton*>(component))
        return button->GetStyle() != ui::TToolButtonStyle::tbsSeparator &&
               button->GetStyle() != ui::TToolButtonStyle::tbsDivider;
    if (auto* item = dynamic_cast<const ui::TMenuItem*>(component))
        return !item->GetAction() || item->GetAction()->ClassName() != "TLanguageAction";
    // These casts accept derived classes too, whereas the names compared at the end must be equal,
    // so a class derived from one of those is not recognised by them.
    if (dynamic_cast<const ui::TLabel*>(component) || dynamic_cast<const ui::TCustomEdit*>(component) ||
        dynamic_cast<const ui::TComboBox*>(component) || dynamic_cast<const ui::TCheckBox*>(component) ||
        dynamic_cast<const ui::TDateTimePicker*>(component) || dynamic_cast<const ui::TButton*>(component) ||
        dynamic_cast<const ui::TRadioButton*>(component) || dynamic_cast<const ui::TGroupBox*>(component) ||
        dynamic_cast<const ui::TRadioGroup*>(component) || dynamic_cast<const ui::TStringTree*>(component))
        return true;
    const std::string name = component->ClassName();
    return std::find(ControlledClassNames.begin(), ControlledClassNames.end(), name) != ControlledClassNames.end();
}

bool TPermissionApplicator::IsContainer(const ui::TComponent* component) {
    return dynamic_cast<const ui::TForm*>(component) || dynamic_cast<const ui::TFrame*>(component);
}

bool TPermissionApplicator::IsVisible(const ui::TComponent* component) const {
    if (!parameter_ || !IsControlled(component)) return true;
    // Only 1 means visible. A controlled component without a row also gets that answer, so a
    // missing row hides nothing.
    return parameter_->GetPermission(windowName_, component->GetName()) == 1;
}

// The outcome depends on the permission, the mark and the present visibility. An edit with a row
// of 0 is hidden and marked in the first pass, left as it is in the second, and shown and unmarked
// once its row says 1. One that was hidden before any row came is never marked, so no later row
// shows it.
void TPermissionApplicator::ApplyTo(ui::TComponent* component) {
    if (!component || !parameter_ || !marks_) return;
    const bool marked = marks_->IsMarked(component);
    if (IsVisible(component)) {
        // Show only what a permission hid before.
        if (marked) {
            marks_->Unmark(component);
            SetComponentVisible(component, true);
        }
        return;
    }
    if (marked) {
        // Ours: keep it hidden even if the window showed it meanwhile.
        if (GetComponentVisible(component)) SetComponentVisible(component, false);
        return;
    }
    if (!GetComponentVisible(component)) return;  // hidden by the window's design
    SetComponentVisible(component, false);
    // Without the mark the next pass would take the component for one that its window hid, and
    // would not show it again.
    marks_->Mark(component);
}

// Only the sheet's direct child controls are asked, by their own visible flag. A visible panel
// keeps the tab even if everything on it is hidden, and a sheet without controls loses its tab.
void TVisualPermissionUtil::HideEmptyTabSheets(ui::TPageControl* pageControl) {
    if (!pageControl) return;
    for (int i = 0; i < pageControl->GetPageCount(); ++i) {
        ui::TTabSheet* sheet = pageControl->GetPage(i);
        bool anyVisible = false;
        for (int c = 0; c < sheet->GetControlCount() && !anyVisible; ++c)
            anyVisible = sheet->GetControl(c)->GetVisible();
        sheet->SetTabVisible(anyVisible);
        if (!anyVisible) sheet->SetTag(1);
    }
}

// The handler captures nothing, so it depends on no window and can stay installed after the caller
// returns.
void InstallPermissionErrorBox() {
    SetParameterErrorHandler(
        [](const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); });
}

}  // namespace halvex
