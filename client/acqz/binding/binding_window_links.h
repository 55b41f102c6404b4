#pragma once
// What the binding list window opens that lives elsewhere: the title
// insertion, note-sheet and copy-editing windows, the binding invoice
// request and the list's document. The program installs its links at
// start; without them the commands do nothing.

#include <cstdint>
#include <memory>
#include <string>

namespace halvex {

class IBindingListOutput;
class TBindingListForm;
class TQelBindingListRecord;
class TQelBindingTitleRecord;
class TQelBoundCopyRecord;

class IBindingWindowLinks {
public:
    virtual ~IBindingWindowLinks() = default;
    // "Insert": the titles found go back through TBindingListForm::ShowUpdated.
    virtual void OpenTitleSearch(TBindingListForm& window, int32_t listType, TQelBindingListRecord& record,
                                 const std::string& listId, int32_t binderId, int32_t scope) = 0;
    // "Add/Edit Note" on a serial copy.
    virtual void OpenNoteSheet(TBindingListForm& window, TQelBoundCopyRecord& copy) = 0;
    // "Edit Copies" of the current title.
    virtual void OpenEditCopies(TBindingListForm& window, int32_t listType, TQelBindingTitleRecord& title,
                                int32_t scope) = 0;
    // "Invoice": the invoice request in add mode for the binder and list.
    virtual void OpenInvoiceRequest(int32_t binderId, const std::string& listId) = 0;
    // The list's document; nullptr prints nothing.
    virtual std::shared_ptr<IBindingListOutput> ListOutput() = 0;
};

void SetBindingWindowLinks(std::shared_ptr<IBindingWindowLinks> links);
IBindingWindowLinks* GetBindingWindowLinks();

}  // namespace halvex
