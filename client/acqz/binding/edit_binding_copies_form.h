#pragma once
// "Edit Copies - QEL": the eligible copies of one title of a binding list,
// ticked when chosen for binding. OK brings the title's bound copies in
// line with the ticks (unticked copies leave them, ticked ones join or get
// one), numbers each location's copies from 1 again and keeps the title's
// order-line references to the lines still chosen. A title without eligible
// copies asks the server for them first; when it has none, no window opens.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/binding/binding_searches.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/forms.h"

namespace halvex {

class TBindingListForm;
class TLocationList;
class TQelBindingTitleRecord;
class TQelBoundCopyRecord;
class TQelEligibleCopyRecord;
namespace ui {
class TButton;
class TStringTree;
class TVirtualNode;
}  // namespace ui

class TEditBindingCopiesForm : public THalvexForm {
public:
    explicit TEditBindingCopiesForm(ui::TComponent* owner);
    ~TEditBindingCopiesForm() override;

    // mrNone when the title has no eligible copies and the server finds none.
    static ui::TModalResult Open(TBindingListForm& window, int32_t listType, TQelBindingTitleRecord& title,
                                 int32_t scope);
    // False when there is nothing to show.
    bool Prepare(TBindingListForm& window, int32_t listType, TQelBindingTitleRecord& title, int32_t scope);

    void OKButtonClick();
    void HeaderClick(int column);
    std::string RowText(const ui::TVirtualNode* node, int column) const;
    // Another eligible-copy search.
    void SetSearchManager(std::shared_ptr<IQelEligibleCopySearchManager> m) { SearchManager = std::move(m); }  // test hook

    ui::TStringTree* CopyTree;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    void Removals();
    void Additions();
    void Renumber();
    void RemoveBoundCopy(TQelBoundCopyRecord* copy);
    TQelBoundCopyRecord* NewBoundCopy(TQelEligibleCopyRecord& eligible);
    bool IsQelLocation(int32_t location) const;

    TBindingListForm* ListWindow = nullptr;
    int32_t ListType = 0;
    TQelBindingTitleRecord* Title = nullptr;
    std::unique_ptr<TLocationList> Locations;
    std::shared_ptr<IQelEligibleCopySearchManager> SearchManager;
    bool descending_ = false;
};

}  // namespace halvex
