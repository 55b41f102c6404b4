#include "client/app/acq_search_services.h"

#include "client/acqz/search/acq_search_runs.h"
#include "client/acqz/search/search_acqz_form.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/dialogs.h"

namespace halvex {

std::string AcqSearchHitCounts(TConnection& connection, IAcqSearchesManager& manager)
{
    std::string text;
    for (const TAcqSearchKind& kind : AcqSearchKinds()) {
        if (!manager.GetFlag(kind.Flag)) continue;
        TAPISearchPtr search = RunAcqSearch(connection, manager, kind.Database);
        if (!text.empty()) text += "\n";
        text += std::string(kind.Caption) + ": " +
                (search->GetDiagnosticCount() > 0 ? std::string("failed") : std::to_string(search->GetResultCount()));
    }
    return text;
}

void InstallAcqSearchServices()
{
    TSearchAcqzForm::RegisterWindow();
    SetAcqSearchResultsOpener([](TConnection* connection, const IAcqSearchesManagerPtr& manager) {
        if (!connection || !manager) return;
        ui::MessageDlg(AcqSearchHitCounts(*connection, *manager), ui::TMsgDlgType::mtInformation, ui::mbOK);
    });
}

}  // namespace halvex
