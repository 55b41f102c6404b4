/*
 * Registers, under the extract entry's class name, a factory that starts the editor manager's
 * extract command and returns no form, or clears that factory with nullptr when switched off.
 */
#include "client/cat/extract/extract_local_record.h"

#include "client/cat/editor/editor_services.h"
#include "client/shell/window_registry.h"

namespace halvex {

void RegisterExtractLocalRecord(bool on)
{
    if (!on) {
        RegisterWindowFactory(kExtractLocalRecordClass, nullptr);
        return;
    }
    RegisterWindowFactory(kExtractLocalRecordClass, [](ui::TComponent*, const TWindowRequest&) -> ui::TForm* {
        if (IEditorManager* manager = GetEditorManager()) manager->ExtractLocalRecords();
        // The records went to editor windows of their own.
        return nullptr;
    });
}

}  // namespace halvex
