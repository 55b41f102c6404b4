#pragma once
// A main window for the menu-merge tests: a form with a main menu of the
// given entries (caption, group index) and an edit to hold the focus, the
// application's main form while it lives.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::opac_test {

class TMergeMainWindow {
public:
    explicit TMergeMainWindow(std::initializer_list<std::pair<const char*, int>> entries)
        : previous_(ui::Application().GetMainForm())
    {
        Form = ui::Create<ui::TForm>(&ui::Application());
        Form->SetCaption("Halvex");
        Menu = new ui::TMainMenu(Form);
        for (const auto& [caption, group] : entries) Menu->GetItems()->AddItem(caption)->SetGroupIndex(group);
        Edit = new ui::TEdit(Form);
        Edit->SetName("MainEdit");
        Form->SetGridLayout().Add(Edit, 0, 0);
        Form->SetMenu(Menu);
        ui::Application().SetMainForm(Form);
    }
    ~TMergeMainWindow()
    {
        ui::Application().SetMainForm(previous_);
        ui::TComponent::Free(Form);
    }
    TMergeMainWindow(const TMergeMainWindow&) = delete;
    TMergeMainWindow& operator=(const TMergeMainWindow&) = delete;

    // The menu bar's entries as shown.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> out;
        for (const ui::TMenuItem* item : Menu->GetShownItems()) out.push_back(item->GetCaption());
        return out;
    }

    ui::TForm* Form;
    ui::TMainMenu* Menu;
    ui::TEdit* Edit;

private:
    ui::TForm* previous_;
};

}  // namespace halvex::opac_test
