/*
 * Lets tests run cataloguing commands without an editor window or a server, and look afterwards at
 * what the commands asked for. The editor puts itself in the open-editor list and becomes the
 * active one, so commands that look up the active editor reach it. Its open methods all hand their
 * record to Hold, which keeps record and display in step. Requests are logged in public vectors,
 * and the sent flags decide how the next server reply is taken. The connection helper and the
 * thank-you recorder supply the surroundings some commands need.
 */
#pragma once
// A stand-in MARC editor for the cataloguing commands' tests: one record in
// a real record display, the Masked box, ISSN panel and reply flags as plain
// values, and the replies handled as the editor does (a save reply opens the
// record under its id; a delete reply reports whether it succeeded). Also a
// catalogue-services stand-in that counts validations and keeps the
// messages.

#include <memory>
#include <string>
#include <vector>

#include "client/cat/catalogue_services.h"
#include "client/cat/editor_list.h"
#include "client/cat/record_updates.h"
#include "client/cat/thank_you.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/xar_pdu.h"
#include "client/views/marc_display.h"

namespace halvex::cat_test {

class TFakeCatEditor : public ICatEditor {
public:
    // The editor constructed last is the active one, so a test with two of them must call
    // SetActiveEditor to go back to the first.
    TFakeCatEditor() {
        AddOpenEditor(this);
        SetActiveEditor(this);
    }
    ~TFakeCatEditor() override {
        // The display was built on the raw record pointer, so it goes while the record is still
        // alive; the record member is destroyed after this body.
        display.reset();
        RemoveOpenEditor(this);
    }
    void Hold(TPartialPtr<TMARCRec> held) {
        // The old display is dropped before the assignment below releases the record it points to.
        // A null record leaves both members empty, which is how CloseCurrentRecord works.
        display.reset();
        record = std::move(held);
        if (record) display = std::make_unique<TMARCDisplay>(record.get(), nullptr, TMARCDisplay::dmTags);
    }

    ui::TForm* GetEditorForm() override { return nullptr; }
    TMARCRec* GetCurrentRecord() override { return record.get(); }
    bool OpenRecordFile(const std::string& fileName) override {
        recordFiles.push_back(fileName);
        Hold(TMARCRecFactory::LoadRecordFromFile(fileName, 0));
        // Without its file name the record no longer matches in CountOpenRecordsOfFile.
        // OpenWorkformFile leaves the name as loaded.
        if (record) record->SetFileName("");
        return record != nullptr;
    }
    bool OpenWorkformFile(const std::string& fileName) override {
        workforms.push_back(fileName);
        Hold(TMARCRecFactory::LoadRecordFromFile(fileName, 0));
        return record != nullptr;
    }
    void OpenDatabaseRecord(TPartialPtr<TMARCRec> opened) override {
        // The control number is read before the record is moved away, and the logged copy then
        // serves as the record id: control number "123" gives id "123" and a "123" entry in
        // reopened.
        reopened.push_back(TMARCGeneralAdapter::GetControlNumber(opened.get()));
        opened->SetInDatabase(true);
        opened->SetRecordId(reopened.back());
        Hold(std::move(opened));
    }
    void OpenRecord(TPartialPtr<TMARCRec> opened, bool) override { Hold(std::move(opened)); }
    void RefreshDisplay() override { ++refreshes; }
    void RefreshTabCaptions() override {}
    bool IsRecordOpen(const std::string&, TConnection*) override { return false; }
    int CountOpenRecordsOfFile(const std::string& fileName) override {
        // One record is held at a time, so the count is 1 or 0.
        return record && record->GetFileName() == fileName ? 1 : 0;
    }
    void CloseCurrentRecord() override { Hold(nullptr); }

    TMARCDisplay* GetCurrentMARCDisplay() override { return display.get(); }
    bool IsMaskedChecked() override { return masked; }
    bool IsCreateMultipleChecked() override { return createMultiple; }
    std::string GetStartISSN() override { return startISSN; }
    std::string GetNumberToCreate() override { return numberToCreate; }
    bool GetSentToDatabase() override { return sentToDatabase; }
    void SetSentToDatabase(bool value) override { sentToDatabase = value; }
    bool GetValidateOnlySent() override { return validateOnlySent; }
    void SetValidateOnlySent(bool value) override { validateOnlySent = value; }
    bool GetDeleteSent() override { return deleteSent; }
    void SetDeleteSent(bool value) override { deleteSent = value; }
    void SetEditorConnection(TConnection* value) override { connection = value; }
    void HandleServerReply(TObject*, TObject& reply) override {
        // A reply of another class is still logged and still resets the record's update action,
        // but it leaves success and the sent flags as they were.
        auto* pdu = dynamic_cast<TXarPDU*>(&reply);
        replies.push_back(reply.ClassName());
        if (record) record->SetUpdateAction(0);
        if (!pdu) return;
        TExtendedServicesValidator validator(pdu);
        success = validator.GetSuccess();
        // The delete flag is tested first. A reply taken as a delete reply returns here and leaves
        // sentToDatabase and validateOnlySent untouched. A failed delete shows only in success,
        // because SetLastDeleteSucceeded is called just for the good case.
        if (deleteSent) {
            deleteSent = false;
            if (success) SetLastDeleteSucceeded(true);
            return;
        }
        sentToDatabase = false;
        // The reply to a validation stops here, so the record in the editor is not replaced. Other
        // save replies go on to ShowUpdateResult, whether they succeeded or not.
        if (validateOnlySent) {
            validateOnlySent = false;
            return;
        }
        ShowUpdateResult(*pdu);
    }
    void ForgetFileRecord(const std::string& fileName, std::int32_t offset) override {
        // Logged as name@offset, for example "a.mrc@120"; MoveFileOffsets adds the length, as in
        // "a.mrc@120-35".
        forgotten.push_back(fileName + "@" + std::to_string(offset));
    }
    void MoveFileOffsets(const std::string& fileName, std::int32_t offset, std::int32_t length) override {
        moved.push_back(fileName + "@" + std::to_string(offset) + "-" + std::to_string(length));
    }
    void ForgetFile(const std::string& fileName) override { forgottenFiles.push_back(fileName); }

    TPartialPtr<TMARCRec> record;
    std::unique_ptr<TMARCDisplay> display;
    bool masked = false;
    bool createMultiple = false;
    std::string startISSN;
    std::string numberToCreate;
    bool sentToDatabase = false;
    bool validateOnlySent = false;
    bool deleteSent = false;
    bool success = false;
    TConnection* connection = nullptr;
    int refreshes = 0;
    std::vector<std::string> replies, reopened, workforms, recordFiles, forgotten, moved, forgottenFiles;
};

class TFakeCatalogueServices : public ICatalogueServices {
public:
    // The answer is the valid flag whatever the record holds; a test sets it to false to play a
    // failed validation.
    bool ValidateRecord(TMARCRec&) override {
        ++validations;
        return valid;
    }
    void ShowMessages(const std::vector<std::string>& lines) override {
        // Lines of successive calls pile up in order, so a test sees the messages of the whole
        // run.
        messages.insert(messages.end(), lines.begin(), lines.end());
    }
    void SelectRecordsToDelete(const std::string& fileName) override { selected.push_back(fileName); }

    bool valid = true;
    int validations = 0;
    std::vector<std::string> messages, selected;
};

// A connection of the handler that never opens a session, made current:
// enough for what only asks whether there is one.
inline TConnection* AddCurrentConnection(TConnectionHandler& handler) {
    TConnectionSettings entry;
    entry.Name = "Demo";
    entry.Address = "127.0.0.1";
    entry.Port = 1;
    TConnection* connection = handler.AddConnection(entry, true);
    // The handler is not installed globally here. Code that goes through GetConnectionHandler also
    // needs SetConnectionHandler from the test.
    handler.SetCurrentConnection(connection);
    return connection;
}

// A thank-you secretary maker that records, for each secretary it makes,
// its connection and what was asked of it ("add <245 $a>", "print",
// "clear"). Installed while it lives.
class TRecordingThankYou {
public:
    TRecordingThankYou() {
        // The maker captures this object, so it must be taken out again before the object dies,
        // which the destructor does. All secretaries write to the one calls list: the order across
        // them is kept, but not which of them was asked.
        TThankYouFactory::SetSecretaryMaker([this](TConnection& connection) -> std::unique_ptr<IThankYouSecretary> {
            connections.push_back(&connection);
            return std::make_unique<TSecretary>(calls);
        });
    }
    ~TRecordingThankYou() { TThankYouFactory::SetSecretaryMaker(nullptr); }
    std::vector<TConnection*> connections;
    std::vector<std::string> calls;

private:
    class TSecretary : public IThankYouSecretary {
    public:
        // Holds a reference to the recorder's list, so a secretary must not be used after the
        // recorder is gone.
        explicit TSecretary(std::vector<std::string>& calls) : calls_(calls) {}
        void AddRecord(TMARCRec& record) override {
            // A record without a 245 is logged as "add " with nothing after it.
            const TMARCTag* title = record.FindTag(245, 0);
            calls_.push_back("add " + (title ? title->GetSubfield('a', 0) : std::string()));
        }
        void PrintLetters() override { calls_.push_back("print"); }
        void ClearData() override { calls_.push_back("clear"); }

    private:
        std::vector<std::string>& calls_;
    };
};

}  // namespace halvex::cat_test
