// The MARC editor's side of saving to the server and to local files: its
// Masked box, ISSN range panel and reply flags as the cataloguing commands
// read them, its file saves, the broadcasts about changed record files, and
// the handlers of the server's save, validation and delete replies.

#include "client/cat/catalogue_services.h"
#include "client/cat/editor/editor_export.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/record_updates.h"
#include "client/circ/patrons/patron_builders.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/export_copies.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/record_file.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/xar_pdu.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

void TEditorWindow::FocusEditor() {
    if (EditBox && EditBox->GetVisible()) EditBox->SetFocus();
}

bool TEditorWindow::IsMaskedChecked() { return MaskedCheckBox->GetChecked(); }

bool TEditorWindow::IsCreateMultipleChecked() {
    return CreateMultipleCheckBox->GetEnabled() && CreateMultipleCheckBox->GetChecked();
}

std::string TEditorWindow::GetStartISSN() { return StartISSNEdit->GetText(); }
std::string TEditorWindow::GetNumberToCreate() { return NumberToCreateEdit->GetText(); }

void TEditorWindow::SetEditorConnection(TConnection* connection) { SetConnection(connection); }

namespace {
// What goes into a local file is a converted copy: the file's character set,
// LC control numbers without hyphens, and either the ISSN register's record
// as plain MARC 21 or, unless the settings keep them, no system 999 fields.
TPartialPtr<TMARCRec> LocalFileCopy(const TMARCRec& record) {
    TPartialPtr<TMARCRec> copy = record.Clone();
    TCatalogingRegistryInterface settings;
    ConvertForLocalFile(*copy, settings.GetDestinationCharacterSetByIndex(), false);
    if (!settings.GetHyphensIn010TagDesiredInLocalFiles()) Normalize010(*copy);
    if (settings.GetISSNMARCConvert() && copy->GetRecordFormat() == kFormatMARC21ISSN) {
        ConvertISSNToMARC21(*copy);
    } else if (!copy->GetIsWorkform()) {
        if (!settings.GetHalvexTagDesiredInLocalFiles()) RemoveSystem999Fields(*copy);
        if (!settings.GetSortTagDesiredInLocalFiles()) RemoveSortFields(*copy);
    }
    return copy;
}

// Before every save to a file the record itself is tidied: no empty fields
// (rows included), the holdings' sort fields gone or the display's field
// order kept in the record, the patron's academic codes rebuilt.
void PrepareForLocalFile(TEditorWindow& window) {
    TMARCDisplay* display = window.GetCurrentMARCDisplay();
    TMARCRec* record = display ? display->GetRecord() : nullptr;
    if (!record) return;
    if (!record->GetIsWorkform()) display->RemoveEmptyFields();
    if (record->GetRecordKind() == kRecordKindHoldings) {
        for (int i = 0; i < record->GetTagCount(); ++i) {
            const TMARCTag* tag = record->GetTag(i);
            if (tag->GetTagNumber() == 999 && tag->GetData().find("OVELSORT") != std::string::npos)
                display->RemoveRowsOfField(tag);
        }
        RemoveSortFields(*record);
    } else {
        display->SaveTagOrder();
    }
    // Without descriptions there is nothing to rebuild (and no empty 302 to add).
    if (record->GetRecordKind() == kRecordKindPatron && record->FindTag(301, 0))
        TAcademicCodesTagBuilder(GetObjectConnection(record)).BuildCodes(*record);
    window.RefreshDisplay();
}

// The record takes over where its copy was written.
void TakeFileBinding(TMARCRec& record, const TMARCRec& copy) {
    record.SetFileName(copy.GetFileName());
    record.SetInFile(copy.GetInFile());
    record.SetFileOffset(copy.GetFileOffset());
    record.SetFileLength(copy.GetFileLength());
    record.SetSavedToFile(copy.GetSavedToFile());
}

bool WriteFile(TEditorWindow& window, const std::function<void(TMARCRec&, TMARCRec&)>& write) {
    TMARCRec* record = window.GetCurrentRecord();
    if (!record) return false;
    try {
        PrepareForLocalFile(window);
        TPartialPtr<TMARCRec> copy = LocalFileCopy(*record);
        write(*record, *copy);
        TakeFileBinding(*record, *copy);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    for (ICatEditor* editor : GetOpenEditors()) editor->RefreshTabCaptions();
    window.RefreshStatusLine();
    return true;
}
}  // namespace

bool TEditorWindow::SaveRecordToFile() {
    return WriteFile(*this, [](TMARCRec& record, TMARCRec& copy) {
        if (!record.GetInFile()) return SaveToFile(copy, record.GetFileName(), false);
        const std::int32_t offset = record.GetFileOffset();
        const std::int32_t oldLength = record.GetFileLength();
        UpdateInFile(copy, false);
        // The records after this one in the file moved with its new length.
        const std::int32_t change = copy.GetFileLength() - oldLength;
        if (change != 0)
            for (ICatEditor* editor : GetOpenEditors()) editor->MoveFileOffsets(record.GetFileName(), offset, -change);
    });
}

bool TEditorWindow::SaveRecordToFileAs(const std::string& fileName) {
    return WriteFile(*this, [&](TMARCRec&, TMARCRec& copy) {
        // Records that came from the file it overwrites are no longer in it.
        for (ICatEditor* editor : GetOpenEditors()) editor->ForgetFile(fileName);
        SaveToFile(copy, fileName, false);
    });
}

bool TEditorWindow::AppendRecordToFile(const std::string& fileName) {
    return WriteFile(*this, [&](TMARCRec&, TMARCRec& copy) { AppendToFile(copy, fileName); });
}

void TEditorWindow::RebuildDisplays() {
    for (int i = 0; i < GetDisplayCount(); ++i) GetDisplay(i)->Refresh();
    RedrawRows();
}

namespace {
void Forget(TMARCRec& record) {
    record.SetFileName("");
    record.SetInFile(false);
    record.SetFileOffset(0);
    record.SetFileLength(0);
    record.SetSavedToFile(false);
}
}  // namespace

void TEditorWindow::ForgetFileRecord(const std::string& fileName, std::int32_t offset) {
    for (int i = 0; i < GetDisplayCount(); ++i) {
        TMARCRec* record = GetDisplay(i)->GetRecord();
        if (record->GetInFile() && record->GetFileName() == fileName && record->GetFileOffset() == offset)
            Forget(*record);
    }
    RefreshTabCaptions();
}

void TEditorWindow::MoveFileOffsets(const std::string& fileName, std::int32_t offset, std::int32_t length) {
    for (int i = 0; i < GetDisplayCount(); ++i) {
        TMARCRec* record = GetDisplay(i)->GetRecord();
        if (record->GetInFile() && record->GetFileName() == fileName && record->GetFileOffset() > offset)
            record->SetFileOffset(record->GetFileOffset() - length);
    }
}

void TEditorWindow::ForgetFile(const std::string& fileName) {
    for (int i = 0; i < GetDisplayCount(); ++i) {
        TMARCRec* record = GetDisplay(i)->GetRecord();
        if (record->GetFileName() == fileName) Forget(*record);
    }
    RefreshTabCaptions();
}

namespace {
// The open display whose record waits for the reply, and that record's action.
TMARCDisplay* SentDisplay(TEditorWindow& window) {
    for (int i = 0; i < window.GetDisplayCount(); ++i)
        if (window.GetDisplay(i)->GetRecord()->GetUpdateAction() != 0) return window.GetDisplay(i);
    return nullptr;
}
}  // namespace

void TEditorWindow::InstallRecordUpdateReplies() {
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    if (!handlers.Save)
        handlers.Save = [](TEditorWindow& window, TXarPDU& pdu) {
            TMARCDisplay* display = SentDisplay(window);
            if (display) display->GetRecord()->SetUpdateAction(0);
            TExtendedServicesValidator validator(&pdu);
            std::string key;
            // The saved record comes back under its id: the sent copy goes.
            if (display && GetUpdateResultKey(validator, key) == 0) {
                display->GetRecord()->SetSavedToDatabase(true);
                display->GetRecord()->SetInDatabase(false);
                window.CloseDisplay(display, false);
            }
            ShowUpdateResult(pdu);
        };
    // A copy saved to a database is a record of its own: it opens, and the
    // editor's record stays as it was.
    if (!handlers.SaveCopy)
        handlers.SaveCopy = [](TEditorWindow&, TXarPDU& pdu) { ShowUpdateResult(pdu); };
    if (!handlers.DatabaseValidation)
        handlers.DatabaseValidation = [](TEditorWindow& window, TXarPDU& pdu) {
            if (TMARCDisplay* display = SentDisplay(window)) display->GetRecord()->SetUpdateAction(0);
            TExtendedServicesValidator validator(&pdu);
            std::vector<std::string> lines = validator.GetMessages();
            if (validator.GetSuccess() && lines.empty()) lines.push_back("The record is valid.");
            CatalogueServices().ShowMessages(lines);
        };
    if (!handlers.Delete)
        handlers.Delete = [](TEditorWindow& window, TXarPDU& pdu) {
            SetLastDeleteSucceeded(false);
            TMARCDisplay* display = SentDisplay(window);
            if (display) display->GetRecord()->SetUpdateAction(0);
            TExtendedServicesValidator validator(&pdu);
            if (validator.GetSuccess()) {
                SetLastDeleteSucceeded(true);
                if (display) {
                    display->GetRecord()->SetInDatabase(false);
                    display->GetRecord()->SetSavedToDatabase(true);
                    window.CloseDisplay(display, false);
                }
            }
            CatalogueServices().ShowMessages(validator.GetMessages());
        };
}

}  // namespace halvex
