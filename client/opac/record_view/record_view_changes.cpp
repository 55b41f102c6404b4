// "View Record": changing the shown record on the server without the MARC
// editor (masking, the XML version, ISBN prefixes, copies), and opening it in
// the MARC editor or the outside XML editor.
//
// Every reply the window waits for comes back synchronously through
// HandleServerMessage; each awaiting flag is set only for the request that
// goes out and is cleared again when nothing was sent, so that no later reply
// is taken for another's.

#include "client/cat/derive/save_copies.h"
#include "client/cat/digital_content.h"
#include "client/cat/library_symbols.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/xml_edit_utils.h"
#include "client/cat/editor/xml_warning_form.h"
#include "client/cat/record_files.h"
#include "client/cat/record_updates.h"
#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/holdings/masking_request.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

constexpr unsigned kXMLEditInterval = 1000;
constexpr const char* kEditMARCWhenXMLPresent = "recordAccess.bibliographic.editMARCWhenXMLPresent";

void ShowFamilyException(const std::exception& e)
{
    ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
}

// A copy of the shown record bound to the window's connection: locks and
// updates go there whichever connection is current (the shown record is its
// search's).
TPartialPtr<TMARCRec> BoundCopy(TMARCRec& record, TConnection* connection)
{
    TPartialPtr<TMARCRec> copy = record.Clone();
    copy->SetOwner(connection);
    copy->SetInDatabase(true);
    return copy;
}

// Clears a flag when the scope ends, whether or not the reply took it.
struct TFlagReset {
    bool& Flag;
    // Runs on an early return and on an exception too, so a request that throws leaves no flag
    // behind. The flag is held by reference and must outlive this object.
    ~TFlagReset() { Flag = false; }
};

}  // namespace

// Creates the timer and the actions and ties them to the form's methods. The check box, the edit
// button, the delete item and the action list are used here at once, so they have to exist before
// this is called.
void TOPACRecordViewForm::BuildChangeControls()
{
    XMLEditTimer = new ui::TTimer(this);
    // Stays off until EditXML has an editor running; EndXMLEdit turns it off again.
    XMLEditTimer->SetEnabled(false);
    XMLEditTimer->SetInterval(kXMLEditInterval);
    XMLEditTimer->OnTimer = [this](TObject*) { XMLEditTimerTimer(); };
    // The handler passes the state the box has after the click, so SetMasking is asked for what
    // the user already sees.
    MaskedCheckBox->OnClick = [this](TObject*) { SetMasking(MaskedCheckBox->GetChecked()); };
    EditButton->OnClick = [this](TObject*) { EditRecord(); };
    DeleteXMLItem->OnClick = [this](TObject*) { DeleteXMLFromDatabase(); };

    SaveCopyAction = new ui::TAction(this);
    SaveCopyAction->SetName("SaveCopyAction");
    SaveCopyAction->SetCaption("Save C&opy to Database");
    SaveCopyAction->SetActionList(ActionList);
    SaveCopyAction->OnExecute = [this](TObject*) { SaveCopyToDatabase(); };
    // The update handlers only steer what can be clicked; the methods behind the actions check the
    // record and the connection again themselves.
    SaveCopyAction->OnUpdate = [this](TObject*) { SaveCopyAction->SetEnabled(currentMARC_ && GetConnection()); };
    ReplaceRecordAction = new ui::TAction(this);
    ReplaceRecordAction->SetName("ReplaceRecordAction");
    ReplaceRecordAction->SetCaption("Replace Record in Editor");
    ReplaceRecordAction->SetActionList(ActionList);
    ReplaceRecordAction->OnExecute = [this](TObject*) { ReplaceRecordInEditor(); };
    ReplaceRecordAction->OnUpdate = [this](TObject*) {
        TMARCRec* edited = GetActiveEditorRecord();
        // Both sides must be bibliographic: the record in the active editor and the one shown
        // here.
        ReplaceRecordAction->SetEnabled(edited && edited->GetRecordKind() == kRecordKindBib && currentMARC_ &&
                                        currentMARC_->GetRecordKind() == kRecordKindBib);
    };

    // Makes the two symbol actions, which differ in name, caption and mode only. The lambdas copy
    // action and mode, because these locals are gone by the time the handlers run.
    const auto symbolAction = [this](const char* name, const char* caption, int mode) {
        auto* action = new ui::TAction(this);
        action->SetName(name);
        action->SetCaption(caption);
        action->SetActionList(ActionList);
        action->OnExecute = [this, mode](TObject*) { ModifySymbol(mode); };
        action->OnUpdate = [this, action](TObject*) {
            TConnection* connection = GetConnection();
            action->SetEnabled(currentMARC_ && !currentMARC_->IsAuthority() && connection &&
                               connection->GetGeneralParameters().IsSymbolEditingEnabled());
        };
        return action;
    };
    AddSymbolAction = symbolAction("AddSymbolAction", "A&dd Symbol...", lsmAdd);
    DeleteSymbolAction = symbolAction("DeleteSymbolAction", "&Delete Symbol...", lsmDelete);

    FenraObjectManagementAction = new ui::TAction(this);
    FenraObjectManagementAction->SetName("FenraObjectManagementAction");
    FenraObjectManagementAction->SetCaption("Add Digital Content");
    FenraObjectManagementAction->SetActionList(ActionList);
    FenraObjectManagementAction->OnExecute = [this](TObject*) { AddDigitalContent(); };
    FenraObjectManagementAction->OnUpdate = [this](TObject*) {
        // Also guards the calls below against a missing record: without one this is false, and the
        // adapter is not asked.
        const bool bibliographic = currentMARC_ && currentMARC_->GetRecordKind() == kRecordKindBib;
        FenraObjectManagementAction->SetCaption(bibliographic && TMARCGeneralAdapter::HasFenraObject(currentMARC_)
                                                    ? "Modify Digital Content"
                                                    : "Add Digital Content");
        const bool shown = bibliographic && TFenraParams::IsConfigured();
        FenraObjectManagementAction->SetVisible(shown);
        // The separator is created further down, so this handler may first run only after this
        // method has finished. It follows the action's visibility, which keeps a lone line out of
        // the menu.
        FenraSeparatorPopUpMenuItem->SetVisible(shown);
    };
    FenraSeparatorPopUpMenuItem = new ui::TMenuItem(this);
    FenraSeparatorPopUpMenuItem->SetName("FenraSeparatorPopUpMenuItem");
    FenraSeparatorPopUpMenuItem->SetCaption("-");
    FenraSeparatorPopUpMenuItem->SetVisible(false);
}

// ---------------------------------------------------------------------------
// Masking

void TOPACRecordViewForm::SetMasking(bool masked)
{
    // Called from the check box, which already shows the wanted state. Each failure therefore has
    // to turn the box back, while success leaves it as it is.
    TConnection* connection = GetConnection();
    if (!currentMARC_ || !connection) return;
    // The window takes no input while the request runs; the guard's destructor enables it again on
    // each way out, a rethrown assertion included.
    SetEnabled(false);
    struct TEnable {
        TOPACRecordViewForm* Form;
        ~TEnable() { Form->SetEnabled(true); }
    } enable{this};
    // Sets the box back to its state before the click. The handler is taken off meanwhile, so that
    // the correction cannot start a second masking request in the other direction.
    const auto putBack = [this, masked] {
        auto click = std::move(MaskedCheckBox->OnClick);
        MaskedCheckBox->OnClick = nullptr;
        MaskedCheckBox->SetChecked(!masked);
        MaskedCheckBox->OnClick = std::move(click);
    };
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    try {
        std::unique_ptr<TXarMessage> reply = SendMaskingRequest(*connection, *currentMARC_, masked);
        if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
            messages->AddMessage(error->GetText());
            putBack();
        } else if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) {
            const TExtendedServicesValidator validator(pdu);
            messages->AddMessages(validator.GetMessages());
            // The validator's messages were added above in either case, so the user also reads
            // what the server says about a request that succeeded.
            if (!validator.GetSuccess()) putBack();
        } else {
            // Reached for a reply of another class and for no reply at all, which is named as nil.
            messages->AddMessage(ClassName() + " received message from unexpected class " +
                                 (reply ? reply->ClassName() : std::string("nil")));
            putBack();
        }
    } catch (const EAssertionFailed&) {
        // Assertion failures go on to the caller instead of ending in a dialog here; the other
        // methods below do the same.
        throw;
    } catch (const Exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        putBack();
    }
    messages->ShowIfNotEmpty();
    // Only an empty form is freed here; one with messages is left to the application it was
    // created under.
    if (messages->GetMessageCount() == 0) ui::TComponent::Free(messages);
    // Takes the box's final state, after a possible put-back: ticking the box and being refused
    // leaves it clear, and the record is set to unmasked.
    if (IOPACRecord* opac = OPAC()) opac->SetMasked(MaskedCheckBox->GetChecked());
}

// ---------------------------------------------------------------------------
// The MARC editor and the XML editor

void TOPACRecordViewForm::EditRecord()
{
    if (!currentMARC_) return;
    // The XML editor opens only from the XML tab itself. From another tab the MARC editor is
    // meant, and if the record has an XML version the checks below come first.
    if (RecordViewPage->GetActivePage() == XMLTabSheet && PageVisible(rvpXML)) {
        EditXML();
        return;
    }
    if (PageVisible(rvpXML)) {
        TCatalogingRegistryInterface settings;
        // Without a connection there is nothing to ask for the permission, and the check is passed
        // over.
        if (GetConnection() && GetConnection()->PermissionDenied(kEditMARCWhenXMLPresent)) {
            ui::MessageDlg(GetNewMessage("MARCEditForbidden"), ui::TMsgDlgType::mtError, ui::mbOK);
            // A refusal also drops the stored wish to skip the warning, so the question comes up
            // again once MARC editing is permitted.
            settings.SetSkipMARCEditWithXMLWarning(false);
            return;
        }
        // The question is asked only when the setting does not skip it; answering no ends the edit
        // before anything is opened.
        if (!settings.GetSkipMARCEditWithXMLWarning() && !TMARCEditWithXMLWarningForm::Ask()) return;
    }
    // Bound to the window's connection: the editor manager then fetches the
    // record again with its modification lock.
    TPartialPtr<TMARCRec> record = BoundCopy(*currentMARC_, GetConnection());
    OpenRecordInEditor(record.get());
}

void TOPACRecordViewForm::EditXML()
{
    // An existing watch means that an XML edit is under way; the window runs one at a time.
    if (!currentMARC_ || !GetConnection() || xmlWatch_) return;
    TPartialPtr<TMARCRec> record = BoundCopy(*currentMARC_, GetConnection());
    TXMLFileStamp age;
    std::unique_ptr<TChildProcess> editor;
    // Nothing of the form's state has changed up to here, so a failed start leaves the file with
    // the tab and the timer off.
    if (xmlFileName_.empty() || !TXMLEditUtils::StartXMLEditor(xmlFileName_, record.get(), "", age, editor)) return;
    // The file is the edit's now; the tab keeps the text it had.
    xmlWatch_ = std::make_unique<TXMLEditWatch>(xmlFileName_, age, std::move(editor));
    // Cleared only after the watch has been given the path. From here on EndXMLEdit deletes the
    // file through the watch.
    xmlFileName_.clear();
    // Kept for the whole edit: the update is sent from this copy, and its lock is given up through
    // it.
    xmlRecord_ = std::move(record);
    XMLEditTimer->SetEnabled(true);
}

void TOPACRecordViewForm::EndXMLEdit(bool unlock)
{
    // The common end of an edit, which also copes with none running, as each step checks its
    // object. The order matters: the path is read before the watch goes, and the lock is given up
    // before the record goes. Pass false for unlock when the server has already released the lock.
    if (XMLEditTimer) XMLEditTimer->SetEnabled(false);
    if (xmlWatch_) TXMLEditUtils::DeleteTempFile(xmlWatch_->GetPath());
    xmlWatch_.reset();
    if (unlock && xmlRecord_) TXMLEditUtils::UnlockRecord(*xmlRecord_);
    xmlRecord_.reset();
}

void TOPACRecordViewForm::XMLEditTimerTimer()
{
    // The running flag keeps out a tick that comes in while the update waits for its reply; at
    // that time xmlRecord_ is empty as well.
    if (xmlUpdateRunning_ || !xmlWatch_ || !xmlRecord_) return;
    const TXMLEditWatch::TTick tick = xmlWatch_->Tick();
    if (tick == TXMLEditWatch::xwSaved) {
        xmlUpdateRunning_ = true;
        XMLEditTimer->SetEnabled(false);
        // The text has to be read before the file is deleted in the next step.
        const std::string text = xmlWatch_->GetText();
        TXMLEditUtils::DeleteTempFile(xmlWatch_->GetPath());
        TXMLEditUtils::CloseEditorWindow(xmlWatch_->GetEditor(), nullptr);
        // The replace gives the lock up on the server; a send that did not
        // go or was refused leaves it to be given up here.
        bool stored = false;
        // These two results are kept apart because a request can go out and still be refused; only
        // both together mean that the lock is gone.
        bool sent = false;
        {
            awaitingUpdate_ = true;
            TFlagReset reset{awaitingUpdate_};
            // Moved out for the time of the send, so the record stays alive in this scope whatever
            // the reply handling does with the member.
            TPartialPtr<TMARCRec> record = std::move(xmlRecord_);
            sent = SendXMLRecord(*record, text, [this, &stored](TObject*, TObject& reply) {
                auto* pdu = dynamic_cast<TXarPDU*>(&reply);
                // A reply of another class leaves stored false, so it counts as a failure and the
                // lock is given up below.
                if (!pdu) return;
                // Noted before the reply is handed on, so the outcome is fixed whatever the
                // handling does.
                stored = TExtendedServicesValidator(pdu).GetSuccess();
                HandleServerMessage(*pdu);
            });
            // Put back so that EndXMLEdit can still unlock it.
            xmlRecord_ = std::move(record);
        }
        // Sent and stored gives false and no unlock; sent but refused, or not sent, gives true.
        EndXMLEdit(!sent || !stored);
        xmlUpdateRunning_ = false;
    } else if (tick == TXMLEditWatch::xwClosed) {
        // The editor was closed with nothing to store, so no replace has released the lock and it
        // must be given up here.
        EndXMLEdit(true);
    }
}

void TOPACRecordViewForm::DeleteXMLFromDatabase()
{
    if (!currentMARC_ || !GetConnection()) return;
    TPartialPtr<TMARCRec> record = BoundCopy(*currentMARC_, GetConnection());
    // Set before the call, because the reply callback runs inside it.
    awaitingUpdate_ = true;
    TFlagReset reset{awaitingUpdate_};
    DeleteXMLRecord(*record, [this](TObject*, TObject& reply) {
        if (auto* pdu = dynamic_cast<TXarPDU*>(&reply)) HandleServerMessage(*pdu);
    });
}

void TOPACRecordViewForm::ShowUpdateResult(TXarPDU& reply)
{
    try {
        const TExtendedServicesValidator validator(&reply);
        std::string key;
        TConnection* connection = GetObjectConnection(&reply);
        // A reply that carries no connection of its own is treated as coming from the window's.
        if (!connection) connection = GetConnection();
        // The call on the left fills key, so the test for an empty key has to stand on its right.
        if (GetUpdateResultKey(validator, key) != 2 && !key.empty()) {
            // Titles and authorities are shown again through the OPAC's own
            // road (this window); other records as the cataloguing routines
            // open them.
            const size_t blank = key.find(' ');
            // The key is an id, a blank and a type: "123 101" gives id 123 and type 101. Without a
            // blank the whole key is the id and the type is empty.
            const std::string id = key.substr(0, blank);
            const int use = UseAttributeOfType(blank == std::string::npos ? "" : key.substr(blank + 1));
            // With no connection at all the other branch is taken, since this one needs it for the
            // search and the default database.
            if (connection && (use == 12101 || use == 12102))
                TTitlesSearchManager::Create(TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                                          connection->GetDefaultDatabase(), 1, use, id),
                                             false, -1)
                    ->ShowResults(true);
            else
                OpenRecordByKey(connection, key, true);
            // Done only when there is a key to tell the other forms about.
            BroadcastToForms(connection, key, true);
        }
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        // Shown whether or not a record was opened above, so a refused update still gives its
        // reasons.
        messages->AddMessages(validator.GetMessages());
        messages->ShowIfNotEmpty();
        if (messages->GetMessageCount() == 0) ui::TComponent::Free(messages);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        ShowFamilyException(e);
    }
}

// ---------------------------------------------------------------------------
// Re-fetch for update, copies, the editor and ISBN prefixes

void TOPACRecordViewForm::RefetchRecordForUpdate()
{
    TConnection* connection = GetConnection();
    if (!currentMARC_ || !connection) return;
    try {
        // Looks the shown record up again by its control number on the window's connection, not on
        // that of the search it came from.
        TAPISearchPtr search = TEditorManager::CreateRecordSearch(
            *currentMARC_, TMARCGeneralAdapter::GetControlNumber(currentMARC_), connection);
        awaitingRefetch_ = true;
        TFlagReset reset{awaitingRefetch_};
        search->ExecuteAndNotify(
            [this](TObject*, TObject*, TAPISearch* done) {
                // The first notification takes the flag. A second one, or one that comes after
                // this method has ended, finds it cleared and is ignored.
                if (!awaitingRefetch_ || !done) return;
                awaitingRefetch_ = false;
                CheckEditorSearchResult(*done);
            },
            this);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        ShowFamilyException(e);
    }
}

void TOPACRecordViewForm::HandleRefetchResult(TXarPDU&)
{
    // The lock search's result is read where it is notified (RefetchRecordForUpdate).
}

void TOPACRecordViewForm::SaveCopyToDatabase()
{
    // The routine reads the state and the record through ICatRecordView and
    // sets the awaiting flag itself; whatever it did not send leaves no flag.
    TFlagReset reset{awaitingSaveCopy_};
    // The qualifier is needed: the member of the same name hides the free function, and a plain
    // call would call this method again without end.
    halvex::SaveCopyToDatabase();
}

void TOPACRecordViewForm::ReplaceRecordInEditor()
{
    if (!currentMARC_) return;
    // Hands over the shown record itself, not a bound copy, as nothing is sent to the server here.
    // Without an editor manager nothing happens.
    if (IEditorManager* editors = GetEditorManager()) editors->ReplaceRecordInEditor(*currentMARC_);
}

void TOPACRecordViewForm::SendUpdate(int action)
{
    if (!currentMARC_ || !GetConnection()) return;
    // The copy is taken at this moment, so changes meant for the server must be in currentMARC_
    // before this is called, as AddPrefixes and AddDigitalContent do.
    TPartialPtr<TMARCRec> record = BoundCopy(*currentMARC_, GetConnection());
    awaitingUpdate_ = true;
    TFlagReset reset{awaitingUpdate_};
    UpdateRecordOnServer(action, *record, false, false, [this](TObject*, TObject& reply) {
        if (auto* pdu = dynamic_cast<TXarPDU*>(&reply)) HandleServerMessage(*pdu);
    });
}

void TOPACRecordViewForm::AddPrefixes(const std::vector<std::string>& lines)
{
    if (!currentMARC_) return;
    // Read once, so that all fields of one call carry the same date, even around midnight.
    const std::string today = TodayText();
    for (const std::string& line : lines)
        currentMARC_->InsertTag("920", "  ", ISBNPrefixFieldData(currentMARC_->GetSubfieldDelimiter(), line, today));
    // The order counts: the fields are in the record already, the lock search precedes the update,
    // and the refresh comes last because the update is copied from the shown record.
    RefetchRecordForUpdate();
    SendUpdate(2);
    RefreshRecord();
}

// ---------------------------------------------------------------------------
// Library symbols and the repository's digital content

void TOPACRecordViewForm::AddSymbol() { ModifySymbol(lsmAdd); }

void TOPACRecordViewForm::DeleteSymbol() { ModifySymbol(lsmDelete); }

void TOPACRecordViewForm::ModifySymbol(int mode)
{
    // A record in a state keeps its symbols until it leaves the state.
    const int state = GetSpecialState();
    // 0 and -1 are the two values that let the change go on; with any other the user gets the
    // message and no dialog is made.
    if (state != 0 && state != -1) {
        ui::MessageDlg("Sorry, a library symbol cannot be added to/deleted from records in a state.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (!currentMARC_ || !GetConnection()) return;
    auto* form = ui::Create<TModifyLibrarySymbolForm>(&ui::Application(), GetConnection());
    struct TFree {
        ui::TComponent* Form;
        // Frees the dialog on each way out, also when Execute throws.
        ~TFree() { ui::TComponent::Free(Form); }
    } freeing{form};
    // Builds the same id, blank and type form that ShowUpdateResult takes apart, for example "123
    // 101".
    form->SetRecordKey(TMARCGeneralAdapter::GetControlNumber(currentMARC_) + " 101");
    form->SetMode(mode);
    // A cancelled dialog leaves the shown record as it is.
    if (form->Execute()) RefreshRecord();
}

void TOPACRecordViewForm::AddDigitalContent()
{
    if (!currentMARC_ || !GetConnection()) return;
    // As in SetMasking, the window is shut to input until the guard below goes out of scope, so no
    // second click can start another object meanwhile.
    SetEnabled(false);
    struct TEnable {
        TOPACRecordViewForm* Form;
        ~TEnable() { Form->SetEnabled(true); }
    } enable{this};
    // Read before the link is added, so the test below tells whether the record was tied to an
    // object when the user clicked.
    const std::string pid = TMARCGeneralAdapter::Get856w(currentMARC_);
    TFenraObjectManager manager = MakeFenraObjectManager(pid);
    // A record tied to an object already only opens its page.
    if (pid.empty()) {
        if (manager.IsValidPID()) {
            // Written into the shown record first, because SendUpdate sends a copy of it.
            AddRepositoryLink(*currentMARC_, manager.GetPID());
            RefetchRecordForUpdate();
            SendUpdate(2);
            RefreshRecord();
        } else {
            ui::MessageDlg(kDigitalContentFailedText, ui::TMsgDlgType::mtError, ui::mbOK);
        }
    }
    manager.ShowObject();
}

}  // namespace halvex
