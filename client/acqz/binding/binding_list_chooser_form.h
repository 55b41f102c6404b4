#pragma once
// "Choose a Binding List - QEL": the lists a new binding invoice may come
// from, one row each with its status; "Ok" takes the focused row's list.

#include <string>

#include "client/acqz/binding/binding_list_filter.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TButton;
class TStringTree;
}  // namespace ui

class TBindingListChooserForm : public ui::TForm {
public:
    TBindingListChooserForm(ui::TComponent* owner, const TBindingListResults& lists);
    ~TBindingListChooserForm() override;

    // The chosen list id; empty when the user cancelled or focused no row.
    static std::string Choose(const TBindingListResults& lists);

    void OkButtonClick();
    const std::string& GetChosenListId() const { return ChosenListId; }
    std::string RowText(int row, int column) const;

    ui::TStringTree* ListTree;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;

private:
    const TBindingListResults& Lists;
    std::string ChosenListId;
};

}  // namespace halvex
