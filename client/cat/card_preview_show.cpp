// The preview's connection side, apart from its grids.

#include "client/cat/card_preview_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex {

void TCardPreviewForm::ShowPreview(const TMARCRec* record, TConnection* connection) {
    if (!record) return;
    auto* form = new TCardPreviewForm(ui::Application().GetMainForm());
    // The window is bound to exactly what the caller passed, even null; the fallback to the
    // current connection goes to Load only.
    form->SetConnection(connection);
    form->Load(record, connection ? connection : CurrentConnection());
    // The main window owns the form, but it is freed here on both paths, so closed previews do not
    // pile up until exit.
    try {
        form->ShowModal();
    } catch (...) {
        ui::TComponent::Free(form);
        throw;
    }
    ui::TComponent::Free(form);
}

std::string TCardPreviewForm::ConnectionName(TConnection& connection) { return connection.GetName(); }

TConnection* TCardPreviewForm::CurrentConnection() {
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

}  // namespace halvex
