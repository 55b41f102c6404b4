/*
 * Carries one record through saving, closing and deleting. A click on Save goes through SendRecord
 * to the editor manager, and the answer comes back through HandleServerMessage, which closes the
 * window or leaves it ready for another try. saveOut_ spans the time between the two, while
 * fromServer_ and released_ decide whether closing still has a lock to give up. Closing runs
 * through FormClose and may happen more than once before the window is freed, so ReleaseRecord has
 * to bear repeated calls.
 */
#include "client/cat/kamsy/kamsy_level_form.h"

#include <vector>

#include "client/cat/editor/editor_manager.h"
#include "client/cat/record_deleter.h"
#include "client/cat/record_updates.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/xar_pdu.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr const char* kNoRecordIdText = "The server did not provide a record ID.  Cannot show the record.";

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

// The text before the key's first blank, and the trimmed rest.
void SplitRecordKey(const std::string& key, std::string& id, std::string& type)
{
    // "123  101 " gives id "123" and type "101". Without a blank the whole key is the id and the
    // type is empty; a key that starts with a blank gives an empty id, which HandleServerMessage
    // reports.
    const size_t blank = key.find(' ');
    id = key.substr(0, blank);
    type = blank == std::string::npos ? std::string() : key.substr(blank + 1);
    const size_t first = type.find_first_not_of(' ');
    type = first == std::string::npos ? std::string() : type.substr(first, type.find_last_not_of(' ') - first + 1);
}

// The server's messages in a window of their own, bound to the answer's
// connection.
void ShowServerMessages(TConnection* connection, const std::vector<std::string>& lines)
{
    if (lines.empty()) return;
    // The application is the owner, not the level window, because that window closes and is freed
    // right after a successful save while the messages stay up.
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    if (connection) messages->SetConnection(connection);
    messages->AddMessages(lines);
    messages->ShowIfNotEmpty();
}

}  // namespace

TKamsyLevelForm::TKamsyLevelForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    MaskedCheckBox = new TCheckBox(this);
    MaskedCheckBox->SetName("MaskedCheckBox");
    MaskedCheckBox->SetCaption("Masked");
    MaskedCheckBox->SetChecked(true);
    auto button = [this](const char* name, const char* caption) {
        auto* made = new TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        return made;
    };
    DeleteButton = button("DeleteButton", "Delete");
    SaveButton = button("SaveButton", "Save");
    CloseButton = button("CloseButton", "Close");
    DeleteButton->OnClick = [this](TObject* sender) { DeleteButtonClick(sender); };
    SaveButton->OnClick = [this](TObject* sender) { SaveButtonClick(sender); };
    CloseButton->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TKamsyLevelForm::~TKamsyLevelForm() = default;

void TKamsyLevelForm::AddButtonRow(ui::TBoxLayout& column)
{
    auto& row = column.AddRow();
    row.Add(MaskedCheckBox);
    row.AddStretch();
    row.Add(DeleteButton);
    row.Add(SaveButton);
    row.Add(CloseButton);
}

void TKamsyLevelForm::TakeStoredRecord(TPartialPtr<TMARCRec> record)
{
    record_ = std::move(record);
    fromServer_ = record_ != nullptr;
    // A newly taken record has its own lock to give up, so an earlier release must not count for
    // it.
    released_ = false;
    if (TConnection* connection = record_ ? GetObjectConnection(record_.get()) : nullptr) SetConnection(connection);
}

// ---- saving

void TKamsyLevelForm::SaveButtonClick(ui::TObject* /*sender*/)
{
    if (saveOut_) return;
    // Set before sending, because HandleServerMessage ignores an answer while this flag is off,
    // and the answer may arrive before SendRecord returns.
    saveOut_ = true;
    SaveButton->SetEnabled(false);
    bool sent = false;
    try {
        sent = SendRecord();
    } catch (const EAssertionFailed&) {
        // Assertion failures pass on to the caller instead of ending in an error box. This clause
        // stands first because handlers are tried in order.
        throw;
    } catch (const std::exception& e) {
        ErrorBox(DescribeException(e));
    }
    // Nothing went out, so no answer will come to switch Save back on.
    if (!sent) SaveAnswered();
}

bool TKamsyLevelForm::SendRecord()
{
    if (record_) {
        UpdateRecord(*record_);
    } else {
        TPartialPtr<TMARCRec> made = CreateRecord();
        if (!made) return false;
        // The new record is kept even if the server refuses it, so the next Save updates this one
        // instead of making another.
        record_ = std::move(made);
        fromServer_ = false;
    }
    record_->SetOwner(GetConnection());
    if (!GetDumpFile().empty()) WriteMARCDump(*record_, GetDumpFile());
    return TEditorManager().SaveRecord(*record_, this, GetDepositorId(), MaskedCheckBox->GetChecked());
}

void TKamsyLevelForm::SaveAnswered()
{
    saveOut_ = false;
    SaveButton->SetEnabled(true);
}

void TKamsyLevelForm::HandleServerMessage(TXarPDU& pdu)
{
    if (!saveOut_) return;
    // Save comes back on before the answer is read, so a refusal or an exception below leaves the
    // window usable.
    SaveAnswered();
    try {
        TExtendedServicesValidator validator(&pdu);
        std::string key;
        const int result = GetUpdateResultKey(validator, key);
        TConnection* connection = GetObjectConnection(&pdu);
        if (result == 0) {
            std::string id, type;
            SplitRecordKey(key, id, type);
            if (id.empty()) {
                ErrorBox(kNoRecordIdText);
            } else {
                RecordSaved(connection, id, type);
                // The key is put together again from its trimmed parts, with a single blank
                // between them.
                OpenRecordByKey(connection, id + " " + type, true);
            }
        }
        // A refusal, or an answer without a task result, says why here.
        ShowServerMessages(connection, validator.GetMessages());
        if (result != 0) return;
        // With the record gone, the ReleaseRecord that Close leads to finds nothing to release.
        if (!KeepsRecordAfterSave()) record_.reset();
        Close();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ErrorBox(DescribeException(e));
    }
}

// ---- closing and deleting

void TKamsyLevelForm::CloseButtonClick(ui::TObject* /*sender*/) { Close(); }

void TKamsyLevelForm::FormClose(ui::TObject* /*sender*/, ui::TCloseAction& action)
{
    ReleaseRecord();
    action = ui::TCloseAction::caFree;
}

void TKamsyLevelForm::ReleaseRecord()
{
    if (released_ || !record_ || !fromServer_) return;
    // Marked before the call, so a second close cannot send a second release.
    released_ = true;
    record_->SetRecordId(TMARCGeneralAdapter::GetControlNumber(record_.get()));
    TEditorManager().CancelModLock(*record_);
}

void TKamsyLevelForm::DeleteButtonClick(ui::TObject* /*sender*/)
{
    if (!record_) return;
    // The server gave the lock up with the record.
    const bool wasReleased = released_;
    // Set before the delete, since a successful one closes the window and FormClose would
    // otherwise release a lock that is gone. A failed delete puts the earlier value back, so a
    // later close still gives up a lock that is held.
    released_ = true;
    if (!TRecordDeleter::DeleteRecord(*record_, this)) released_ = wasReleased;
}

}  // namespace halvex
