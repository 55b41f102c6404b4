/*
 * Connects the binding list window to the windows and the printed output it leads to, through one
 * shared links object without fields. Installing registers the list windows and the invoice
 * request window, then publishes the links. The title search, note sheet and copies windows are
 * given the calling window and its records, while the invoice request gets only the binder and
 * list ids and a connection looked up at that moment.
 */
#include "client/app/binding_window_services.h"

#include <memory>

#include "client/acqz/binding/binding_invoice_request_form.h"
#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_list_output.h"
#include "client/acqz/binding/binding_list_request_form.h"
#include "client/acqz/binding/binding_window_links.h"
#include "client/acqz/binding/binding_title_search_form.h"
#include "client/acqz/binding/edit_binding_copies_form.h"
#include "client/acqz/binding/note_sheet_form.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"

namespace halvex {

namespace {

// The windows that take the list's titles, note sheets and copies open over
// the list window; the invoice request is opened by its class, and until it
// is registered its command does nothing.
class TProgramBindingWindowLinks : public IBindingWindowLinks {
public:
    void OpenTitleSearch(TBindingListForm& window, int32_t listType, TQelBindingListRecord& record,
                         const std::string& listId, int32_t binderId, int32_t scope) override
    {
        // The record goes on by reference and is not copied here, so it has to live for as long as
        // the search window uses it. The same holds for the copy and the title in the two methods
        // below.
        TBindingListTitleSearchForm::Open(window, listType, record, listId, binderId, scope);
    }
    void OpenNoteSheet(TBindingListForm& window, TQelBoundCopyRecord& copy) override
    {
        TNoteSheetForm::Open(window, copy);
    }
    void OpenEditCopies(TBindingListForm& window, int32_t listType, TQelBindingTitleRecord& title,
                        int32_t scope) override
    {
        TEditBindingCopiesForm::Open(window, listType, title, scope);
    }
    void OpenInvoiceRequest(int32_t binderId, const std::string& listId) override
    {
        // The caller passes no connection, so the current one is used. Without a handler or a
        // current connection, the command ends and no window opens.
        TConnectionHandler* handler = GetConnectionHandler();
        if (TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr)
            TBindingInvoiceRequestForm::OpenAdd(connection, binderId, listId);
    }
    // "Print List": the binder's document from the data folder's templates.
    std::shared_ptr<IBindingListOutput> ListOutput() override
    {
        // Each call makes a new manager that belongs to the caller; nothing is kept here between
        // two printings.
        return std::make_shared<TQelBindingListOutputManager>();
    }

private:
    static void Open(const char* className, TConnection* connection, int mode)
    {
        if (!connection) return;
        TWindowRequest request;
        request.ClassName = className;
        request.Pattern = 'N';
        request.Mode = mode;
        request.Connection = connection;
        OpenModuleWindow(request);
    }
};

}  // namespace

void InstallBindingWindowServices()
{
    RegisterBindingListWindows();
    TBindingInvoiceRequestForm::RegisterWindow();
    SetBindingWindowLinks(std::make_shared<TProgramBindingWindowLinks>());
}

}  // namespace halvex
