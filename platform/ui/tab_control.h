#pragma once
// A tab control: a row of tabs (at the bottom) each with an object of the
// caller's, and a hint window of the tool tips' colours that the program
// places itself.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/tab_set.h"
#include "platform/ui/types.h"

namespace halvex::ui {

class TTabControl : public TTabSet {
public:
    explicit TTabControl(TComponent* owner);

    // Appends a tab with its object (not owned); its index.
    int AddTabObject(const std::string& caption, void* object);
    void DeleteTabObject(int index);
    void* GetTabObject(int index) const;
    // The tab whose object is this; -1 when none.
    int IndexOfObject(const void* object) const;
    // The user chose another tab (after the index changed).
    TNotifyEvent& OnChange() { return OnClick; }

private:
    std::vector<void*> objects_;
};

class THintWindow {
public:
    THintWindow();
    ~THintWindow();
    THintWindow(const THintWindow&) = delete;
    THintWindow& operator=(const THintWindow&) = delete;

    // Shows the text in the screen rectangle.
    void ActivateHint(const TRect& screenRect, const std::string& text);
    // Hides it.
    void ReleaseHandle();
    bool IsShowing() const;
    std::string GetText() const;
    TRect GetBounds() const;
    // The width the text needs in the hint's font.
    int TextWidth(const std::string& text) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace halvex::ui
