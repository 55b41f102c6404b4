#pragma once
// The registrations and hooks program start installs before the first
// window (docs/startup.md): the record classes the libraries cannot register
// themselves, and the services of the window layer that the lower layers
// reach through hooks.

#include "client/cat/editor/editor_manager.h"

namespace halvex {

// The cataloguing services of the whole program: the editor's (validation,
// records opened through the editor manager with their modification lock),
// the desk's patron checks of a new patron saved from the MARC editor, and a
// saved or reopened record shown through the OPAC's own windows.
class TProgramCatalogueServices : public TEditorCatalogueServices {
public:
    bool CheckPatronBarcodes(TMARCRec& record) override;
    bool CheckNewPatron(ICatEditor& editor, TMARCRec& record) override;
    void ShowTitlesSearch(TAPISearchPtr search, bool showFlag, bool purchaseOrder) override;
    void ShowHoldingsSearch(TAPISearchPtr search) override;
    bool RefreshShownRecord(TConnection* connection, const std::string& id, const std::string& type,
                            const std::string& sentAs) override;
    void SearchHeading(int command, const std::string& term) override;
};

// Idempotent: a second call installs the same services again.
void InstallProgramServices();
// Takes back the hooks that reach windows or the connection handler (the
// registrations stay); run after the message loop has ended.
void RemoveProgramServices();

}  // namespace halvex
