// The Masked box of bibliographic and holdings records: whether the user may
// change the masking (for holdings, also of their location), and the record's masking as the server has it (or the
// masking settings for new and imported records). The save command reads it.

#include "client/cat/editor/editor_window.h"
#include "client/cat/catalog_menu_state.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr int kUseBibliographicNumber = 12101;
constexpr int kUseHoldingsNumber = 12104;

// The masking of a database record on its server: the first hit of its
// control number in the OPAC form; false when it cannot be found.
bool ServerMasking(TMARCRec& record, TConnection& connection) {
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    if (number.empty()) return false;
    const bool holdings = record.GetRecordKind() == kRecordKindHoldings;
    try {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(connection),
                                         holdings ? "DEFAULT-H" : connection.GetDefaultDatabase(), 1,
                                         holdings ? kUseHoldingsNumber : kUseBibliographicNumber, number);
        search->GetSearchRequest().SetString(3, "B");
        search->GetSearchRequest().SetString(4, "B");
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        if (search->GetState() != ssReady || search->GetResultCount() < 1) return false;
        auto* opac = dynamic_cast<TXarOvelOPACRecord*>(search->FindRecord(1));
        if (!opac) return false;
        if (!holdings) return opac->IsMasked();
        // A holdings search answers with the holdings' title: the part of
        // this holdings record says.
        auto parts = opac->GetHoldingsIterator();
        if (!parts) return false;
        std::shared_ptr<IHoldingsRecord> first;
        for (parts->First(); !parts->IsDone(); parts->Next()) {
            std::shared_ptr<IHoldingsRecord> part = parts->CurrentHoldings();
            if (!part) continue;
            if (!first) first = part;
            TXarRecord* marc = part->GetMARCRecord();
            if (marc && TMARCGeneralAdapter::GetControlNumber(marc->GetMARCRecord()) == number) return part->IsMasked();
        }
        return first && first->IsMasked();
    } catch (const std::exception&) {
        // Not found on the server: unmasked.
    }
    return false;
}

}  // namespace

void TEditorWindow::UpdateMaskedCheckBox() {
    TMARCRec* record = GetCurrentRecord();
    const int kind = record ? record->GetRecordKind() : -1;
    if (kind != kRecordKindBib && kind != kRecordKindHoldings) {
        MaskedCheckBox->Hide();
        MaskedCheckBox->SetChecked(false);
        return;
    }
    MaskedCheckBox->Show();
    TConnection* connection = GetObjectConnection(record);
    if (!connection) {
        TConnectionHandler* handler = GetConnectionHandler();
        connection = handler ? handler->GetCurrentConnection() : nullptr;
        if (connection) record->SetOwner(connection);
    }
    const char* right = kind == kRecordKindBib ? "recordAccess.bibliographicMasking.alter"
                                               : "recordAccess.holdingsMasking.alter";
    // Holdings of a location the user may not work with keep their masking.
    MaskedCheckBox->SetEnabled(connection && !connection->PermissionDenied(right) &&
                               (kind != kRecordKindHoldings || HoldingsLocationConsents(connection, *record)));
    bool masked = false;
    if (record->GetInDatabase() && connection) {
        masked = ServerMasking(*record, *connection);
    } else if (!record->GetInDatabase()) {
        const TCatalogingRegistryInterface settings;
        masked = settings.GetMaskNewRecords() || (Imported && settings.GetMaskImportedRecords());
    }
    MaskedCheckBox->SetChecked(masked);
}

}  // namespace halvex
