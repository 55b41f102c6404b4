/*
 * Keeps a map from window class name to factory and runs a request against it. OpenModuleWindow
 * looks up the factory, lets the pattern letter reuse or close a window already open, then makes,
 * captions and shows a new one. A modal window is freed before the call returns, so its caller
 * gets nullptr. The map is shared by the whole process and takes no lock.
 */
#include "client/shell/window_registry.h"

#include <algorithm>
#include <map>

#include "client/shell/halvex_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

std::map<std::string, TWindowFactory>& Factories()
{
    // Built on first use, so a factory registered during static initialisation finds the map ready
    // whatever order the files start in.
    static std::map<std::string, TWindowFactory> factories;
    return factories;
}

}  // namespace

bool TWindowRequest::HasMark(const std::string& mark) const
{
    return std::find(Marks.begin(), Marks.end(), mark) != Marks.end();
}

void RegisterWindowFactory(const std::string& className, TWindowFactory factory)
{
    if (factory) Factories()[className] = std::move(factory);
    else Factories().erase(className);
}

bool IsWindowRegistered(const std::string& className) { return Factories().count(className) > 0; }

ui::TForm* FindOpenWindow(const std::string& className)
{
    // A window closed, kept hidden or released but not yet freed counts as
    // gone.
    for (ui::TForm* form : ui::Application().OpenForms())
        if (form->ClassName() == className) return form;
    return nullptr;
}

ui::TForm* OpenModuleWindow(const TWindowRequest& request)
{
    auto found = Factories().find(request.ClassName);
    if (found == Factories().end()) {
        ui::MessageDlg(kWindowNotAvailable, ui::TMsgDlgType::mtInformation, ui::mbOK);
        return nullptr;
    }
    if (ui::TForm* open = FindOpenWindow(request.ClassName)) {
        switch (request.Pattern) {
        case 'F':
            open->Show();
            return open;
        case 'S':
            return open;
        case 'R':
            // Whatever becomes of the close, a new window is made below.
            open->Close();
            break;
        default:
            break;
        }
    }
    ui::TComponent* owner = &ui::Application();
    // Without a main form, M falls back to the application as owner.
    if (request.Pattern == 'M' && ui::Application().GetMainForm()) owner = ui::Application().GetMainForm();
    // The factory is copied: a window may register factories while it is made.
    const TWindowFactory factory = found->second;
    ui::TForm* form = factory(owner, request);
    if (!form) return nullptr;
    if (!request.Caption.empty()) {
        form->SetCaption(request.Caption);
        if (auto* window = dynamic_cast<THalvexForm*>(form)) window->UpdateCaption();
    }
    if (request.Modal) {
        form->ShowModal();
        ui::TComponent::Free(form);
        return nullptr;
    }
    form->Show();
    return form;
}

}  // namespace halvex
