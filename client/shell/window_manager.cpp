/*
 * Walks a copy of the screen's form list, passing over the main form, and asks forms to close or
 * frees the message forms.
 */
#include "client/shell/window_manager.h"

#include <vector>

#include "platform/ui/forms.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

// A snapshot first: closing one window may close or free others.
void TWindowManager::CloseAllWindows() {
    std::vector<ui::TForm*> forms = ui::Screen().GetForms();
    for (ui::TForm* form : forms) {
        if (!IsFormOpen(form) || form == ui::Application().GetMainForm() || form->IsReleased()) continue;
        form->Close();
    }
}

void TWindowManager::CloseAllMessageWindows() {
    std::vector<ui::TForm*> forms = ui::Screen().GetForms();
    for (ui::TForm* form : forms) {
        // IsFormOpen comes first because freeing one form may have destroyed a later one in the
        // copy.
        if (!IsFormOpen(form) || form == ui::Application().GetMainForm()) continue;
        if (form->ClassName() == "TMsgDispForm") ui::TComponent::Free(form);
    }
}

}  // namespace halvex
