#include "client/app/archive_services.h"

#include "client/cat/editor/editor_manager.h"
#include "client/cat/kamsy/accession_bib_edit_form.h"
#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/title_bib_form.h"
#include "client/opac/headings/heading_manager.h"
#include "client/opac/record_view/record_view_seams.h"

namespace halvex {

void InstallArchiveServices()
{
    TKamsyLevelRegistryPtr levels = MakeKamsyLevelRegistry();
    SetArchiveRecordService(levels);
    SetRecordEditors(JoinArchiveRecordEditors(GetRecordEditors(), levels));
    // The main window's "Create Line Item/Accession Bib".
    RegisterAccessionBibWindow(true);
    // The heading windows' "Add Authority" reaches an open title window.
    TKamsyHeadingManager::SetTitleEditorFinder(
        []() -> ITitleHeadingEditor* { return TTitleBibForm::FindTitleBibForm(); });
}

void RemoveArchiveServices()
{
    RegisterAccessionBibWindow(false);
    TKamsyHeadingManager::SetTitleEditorFinder(nullptr);
    SetArchiveRecordService(nullptr);
}

}  // namespace halvex
