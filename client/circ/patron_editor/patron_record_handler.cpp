/*
 * Turns what the patron editor holds into an update sent to the server, and turns the server's
 * answer into a result the editor can act on. SubmitRecord builds or updates the MARC record,
 * passes it through the duplicate check, the institution stamp and the optional validation, and
 * sends it. The reply goes to the caller's callback, and HandleSaveResponse is what reads such a
 * reply: it opens the record, or looks for the kept copy when the user can correct the entry.
 * Deleting and unlocking go through the same update call under other action numbers. The handler
 * keeps no state between calls, so the record, connection and fields are passed in each time.
 */
#include "client/circ/patron_editor/patron_record_handler.h"

#include "client/cat/catalogue_services.h"
#include "client/cat/record_updates.h"
#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/circ/patrons/patron_converter.h"
#include "client/circ/patrons/patron_fields.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/organisation/institutions.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "utilities/date_formatter.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

bool TPatronTransformer::IsEnabled(TConnection* connection)
{
    return connection && connection->GetGeneralParameters().IsConsortium();
}

bool TPatronTransformer::IsInstitutionTag(int tag)
{
    switch (tag) {
    case 15: case 16: case 24: case 42: case 245: case 247: case 248:
    case 500: case 501: case 502: case 506: case 515: case 541: case 551:
        return true;
    }
    return false;
}

void TPatronTransformer::AddInstitutionName(TMARCRec& record, const std::string& institution)
{
    for (int i = 0; i < record.GetTagCount(); ++i) {
        TMARCTag* tag = record.GetTag(i);
        // A field that already names an institution keeps it, so stamping the same record twice
        // adds no second $5.
        if (!IsInstitutionTag(tag->GetTagNumber()) || tag->CountSubfields('5') > 0) continue;
        // The position equals the current subfield count, so $5 goes after the last existing
        // subfield.
        tag->InsertSubfieldAt(tag->GetSubfieldCount(), "5", institution);
    }
}

void TPatronTransformer::AddInstitution(TMARCRec& record, TConnection* connection)
{
    if (!IsEnabled(connection)) return;
    const int32_t institution = connection->GetCirculationParameters().GetInstitution();
    AddInstitutionName(record, TInstitutions(connection).FindInstitution(institution).Name);
}

bool TRemoveBlock::Execute(const std::shared_ptr<IInterface>& item)
{
    // An item that is not a block is passed over, and the result is true either way.
    if (const auto block = Supports<IPatronBlock>(item)) fields_->AddRemovedBlockCode(block->GetCode());
    return true;
}

bool TPatronEditorMARCHandler::IsPatronCorrection(int condition)
{
    switch (condition) {
    case 5395: case 5396: case 5397: case 5100: case 5311: case 5307:
    case 5372: case 5373: case 5374: case 5369: case 5295: case 5298:
        return true;
    }
    return false;
}

bool TPatronEditorMARCHandler::IsReadingCorrection(int condition)
{
    return condition == 5358 || condition == 5398 || condition == 5400;
}

int TPatronEditorMARCHandler::HandleSaveResponse(TXarPDU& response, TObject* window,
                                                 const TSearchHandler& onStateRecords)
{
    // Starts as not saved, so an outcome of 2 or a missing record id needs no assignment of its
    // own.
    int result = psNotSaved;
    try {
        TExtendedServicesValidator validator(&response);
        std::string key;
        const int outcome = GetUpdateResultKey(validator, key);
        TConnection* connection = GetObjectConnection(&response);
        if (outcome != 2) {
            // The id is the part of the key before the first blank: "4711 105" gives "4711".
            // Without a blank find returns npos and the whole key is the id.
            const std::string id = key.substr(0, key.find(' '));
            if (id.empty()) {
                ui::MessageDlg("The server did not provide a record ID.  Cannot show the record.",
                               ui::TMsgDlgType::mtError, ui::mbOK);
            } else {
                // Asks whether at least one diagnostic of the answer is in the given list. Empty
                // diagnostic slots are skipped.
                auto holds = [&](bool (*inList)(int)) {
                    for (int i = 0; i < validator.GetDiagnosticCount(); ++i) {
                        const TXarDiagRec* diagnostic = validator.GetDiagnostic(i);
                        if (diagnostic && inList(diagnostic->GetCondition())) return true;
                    }
                    return false;
                };
                // The patron list is tried first, so an answer with both 5311 and 5398 gives
                // psCorrectPatron. Both lists need an editor window; without one the same
                // diagnostics fall through to the last branch.
                if (window && holds(&IsPatronCorrection))
                    result = psCorrectPatron;
                else if (window && holds(&IsReadingCorrection))
                    result = psCorrectReading;
                else {
                    // Saved or kept by the server: the record as it stands there.
                    OpenRecordByKey(connection, key, true);
                    // The record was opened whatever the outcome, but only outcome 0 counts as
                    // saved.
                    result = outcome == 0 ? psSaved : psNotSaved;
                }
                // Searches for the kept copy by the full key, not by the shortened id. Without a
                // connection the result still stands and only the search is left out.
                if ((result == psCorrectPatron || result == psCorrectReading) && connection) {
                    TSearchByState state;
                    state.RecordKey = key;
                    state.RecordTypes = "Patron";
                    state.State = 2;
                    state.Execute(*connection, onStateRecords, window);
                }
            }
        }
        CatalogueServices().ShowMessages(validator.GetMessages());
    } catch (const EAssertionFailed&) {
        // This handler must stay ahead of the general one, since handlers are tried in order: a
        // failed assertion goes on to the caller, while other exceptions end in a message and
        // psNotSaved.
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
        result = psNotSaved;
    }
    return result;
}

int TPatronEditorMARCHandler::SubmitRecord(bool customer, TConnection* connection, TMARCRec* record, bool isNew,
                                            IPatronFields& fields,
                                            const std::function<void(TObject*, TObject&)>& onReply)
{
    // For a new patron the record argument is not used: built owns the new record until this
    // method returns, and target only points at it. For an existing patron target is the caller's
    // own record, which is changed in place.
    TPatronConverter converter(connection);
    TPartialPtr<TMARCRec> built;
    TMARCRec* target = record;
    if (isNew) {
        // The server sets a new patron's expiry.
        built = converter.ToMARC(fields, true, customer, false);
        target = built.get();
        if (!target) return psRefusedBeforeSending;
        target->SetOwner(connection);
        // The check comes before the dump, the stamp and the sending, so a declined duplicate
        // leaves none of them behind.
        if (!TNewPatronManager::Create(target, connection, true)->Execute()) return psDuplicateDeclined;
    } else {
        if (!target) return psRefusedBeforeSending;
        const int institution = connection ? connection->GetCirculationParameters().GetInstitution() : 0;
        converter.UpdateMARC(*target, fields, institution, false);
    }
    target->SetOwner(connection);
    target->RemoveEmptyFields();
    // Written before the institution is added, so the dump does not contain the $5 subfields added
    // below.
    WriteMARCDump(*target, "Catalog/NewPatronRecord.rec");
    TPatronTransformer::AddInstitution(*target, connection);
    if (TCatalogingRegistryInterface().GetValidateAtSaveToDatabaseTime() &&
        !CatalogueServices().ValidateRecord(*target))
        return psRefusedBeforeSending;
    // The stamp and the removal of empty fields have to come before this point, because validation
    // and the server should both see the final record.
    const bool sent = UpdateRecordOnServer(isNew ? 1 : 2, *target, false, false,
                                           [&](TObject* from, TObject& reply) {
                                               if (onReply) onReply(from, reply);
                                           });
    // psSaved here means only that the update was sent. Whether the server accepted it is learned
    // from the reply.
    return sent ? psSaved : psRefusedBeforeSending;
}

void TPatronEditorMARCHandler::ConfirmDelete(TMARCRec* record, const std::function<void(TObject*, TObject&)>& onReply)
{
    std::string question = GetUnitMessage("CatSys", "CatSysConfirmDeleteRecord");
    // An empty text, or one equal to its own lookup key, counts as no message found, and the
    // built-in question is used.
    if (question.empty() || question == GetUnitMessageKey("CatSys", "CatSysConfirmDeleteRecord"))
        question = "Are you sure you want to delete this record from the database?";
    // The question is asked even for a null record, but then nothing is sent. No and Cancel have
    // the same effect.
    if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel) != ui::mrYes || !record) return;
    UpdateRecordOnServer(3, *record, false, false, [&](TObject* from, TObject& reply) {
        if (onReply) onReply(from, reply);
    });
}

void TPatronEditorMARCHandler::ReleaseLock(TMARCRec& record)
{
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    // Without a control number there is nothing to name the lock by, so the method returns
    // silently.
    if (number.empty()) return;
    record.SetRecordId(number);
    // Checked before sending, so a lost connection gives the user an explanation and no update is
    // tried.
    if (!GetObjectConnection(&record)) {
        std::string text = GetUnitMessage("CatSys", "CannotCancelModLockRecord");
        if (text.empty() || text == GetUnitMessageKey("CatSys", "CannotCancelModLockRecord"))
            text = "Cannot release mod lock on this record\r\nbecause the connection it is associated with is down.";
        ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    UpdateRecordOnServer(5, record, false, false, [](TObject*, TObject& reply) {
        if (auto* pdu = dynamic_cast<TXarPDU*>(&reply))
            CatalogueServices().ShowMessages(TExtendedServicesValidator(pdu).GetMessages());
    });
}

}  // namespace halvex
