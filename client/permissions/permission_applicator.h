#pragma once
// Hides the controls and menu items of a window that the server's
// window-control permissions (general parameter 1: window name, component
// name, value) switch off. The window name is the class name without its
// leading "T"; a frame or form inside a window is looked up under its own
// class name.
//
// Only components with a row are touched: a row with any value but 1 hides
// a visible component; a component the applicator hid is shown again once
// its row is gone or says 1. A component that its window hid itself stays
// hidden whatever the rows say.

#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class IParameterSource;
class TPermissionParameter;

namespace ui {
class TComponent;
class TPageControl;
}  // namespace ui

class TPermissionMarks;

class TPermissionApplicator : public TObject {
public:
    // The top applicator of a window: reads the connection's parameter 1
    // (none without a connection: nothing is touched). A nil window is an
    // assertion "TPermissionApplicator: nil window".
    TPermissionApplicator(IParameterSource* connection, ui::TComponent* window);
    // A nested applicator for a frame or form found inside a window; borrows
    // the view and the window's marks.
    TPermissionApplicator(const TPermissionParameter* parameter, ui::TComponent* component, TPermissionMarks* marks);
    ~TPermissionApplicator() override;
    TPermissionApplicator(const TPermissionApplicator&) = delete;
    TPermissionApplicator& operator=(const TPermissionApplicator&) = delete;

    // Every component owned by the component, in ownership order.
    void Apply();
    // One component: a controlled one gets its permission; a frame or form
    // that owns components gets a nested pass under its own name.
    void ApplyComponent(ui::TComponent* component);

    // Labels, edits, memos, combo boxes, check boxes, date-time pickers,
    // buttons, radio buttons, group boxes, radio groups, string trees,
    // spin and currency edits, tool buttons other than separators and
    // dividers, and menu items whose action does not choose the language.
    static bool IsControlled(const ui::TComponent* component);
    // Forms and frames.
    static bool IsContainer(const ui::TComponent* component);
    // False only for a controlled component whose permission is not 1.
    bool IsVisible(const ui::TComponent* component) const;
    void ApplyTo(ui::TComponent* component);

    const std::string& GetWindowName() const { return windowName_; }

private:
    ui::TComponent* component_;
    std::string windowName_;
    const TPermissionParameter* parameter_ = nullptr;
    std::unique_ptr<TPermissionParameter> ownParameter_;
    TPermissionMarks* marks_ = nullptr;
};

class TVisualPermissionUtil {
public:
    // A sheet's tab is shown when one of its child controls is visible and
    // hidden otherwise; a sheet whose tab is hidden gets Tag 1.
    static void HideEmptyTabSheets(ui::TPageControl* pageControl);
};

// Shows malformed permission rows in an error box with an OK button.
void InstallPermissionErrorBox();

}  // namespace halvex
