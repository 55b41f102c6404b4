/*
 * Lists the archived versions of one catalogue record, shows the chosen one as MARC and XML, and
 * lets the user restore it. ShowArchive creates the window and LoadArchive runs the search whose
 * results, kept in search_, feed the version tree. A change of focus makes DisplayVersion fetch
 * that version's MARC form with a second search. RestoreClick opens the MARC form in the editor,
 * or on the XML page starts an external editor that a timer watches until the file is saved or the
 * editor closed. EndXMLEdit clears up after such an edit and, when told to, gives up the record
 * lock.
 */
#include "client/cat/editor/archive_records_form.h"

#include "client/cat/catalogue_services.h"
#include "client/cat/connection_permissions.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/xml_warning_form.h"
#include "client/cat/editor_list.h"
#include "client/cat/record_updates.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_pdu.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/xml_view.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/child_process.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr const char* kArchiveDatabase = "DEFAULT-ARCHIVE";
constexpr const char* kArchiveSearchSyntax = "1.2.840.10003.5.105";
// Two ways into the same database: by record ID for the list of versions, and by archive number
// for the MARC form of one version.
constexpr int kUseRecordId = 12;
constexpr int kUseArchiveNumber = 6051;
constexpr int kMaxVersions = 10000;
constexpr unsigned kXMLEditIntervalMs = 1000;

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The subfield markers and non-sorting marks are not shown.
std::string ShownText(std::string text)
{
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Drops U+0088 and U+0089, which in UTF-8 are the byte pairs C2 88 and C2 89; both bytes
        // have to go or the rest would be broken UTF-8. Other characters that start with C2 stay,
        // as does a C2 at the end of the text.
        if (c == 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) == 0x88 || static_cast<unsigned char>(text[i + 1]) == 0x89)) {
            ++i;
            continue;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// The tree holds no text of its own: the caller sets OnGetText and later the number of root rows.
ui::TStringTree* NewTree(ui::TComponent* owner, const char* name,
                         std::initializer_list<std::pair<const char*, int>> columns)
{
    auto* tree = new ui::TStringTree(owner);
    tree->SetName(name);
    for (const auto& [caption, width] : columns) tree->AddColumn(caption, width);
    tree->SetHeaderVisible(true);
    tree->SetRowSelect(true);
    return tree;
}

}  // namespace

// ---- the version record

int32_t TArchiveRecord::GetArchiveNumber() const { return TGRS1TagAdapter::GetInteger(0, 4, 1, 1, false, GetRoot()); }

void TArchiveRecord::SetArchiveNumber(int32_t number)
{
    TGRS1TagAdapter::SetValue(ElementValue(number), 4, 1, -1, false, GetRoot());
}

// The version's data sits under tag type 4: element 1 is the archive number, 2 the record ID, 3
// the user, 4 the date and 5 the XML.
std::string TArchiveRecord::GetUser() const { return TGRS1TagAdapter::GetString("", 4, 3, 1, false, GetRoot()); }
std::string TArchiveRecord::GetDate() const { return TGRS1TagAdapter::GetString("", 4, 4, 1, false, GetRoot()); }
std::string TArchiveRecord::GetXML() const { return TGRS1TagAdapter::GetString("", 4, 5, 1, false, GetRoot()); }

std::string TArchiveRecord::GetRecordId()
{
    return std::to_string(TGRS1TagAdapter::GetInteger(-1, 4, 2, 1, false, GetRoot()));
}

// Stored as a number, so leading zeros are lost: "00123" reads back as "123". At most nine digits
// are taken, which keeps the value within 32 bits and stol from throwing; empty, longer or
// non-numeric text is stored as -1.
void TArchiveRecord::SetRecordId(const std::string& text)
{
    int32_t id = -1;
    if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos)
        id = static_cast<int32_t>(std::stol(text));
    TGRS1TagAdapter::SetValue(ElementValue(id), 4, 2, -1, false, GetRoot());
}

// The static makes repeated calls harmless. LoadArchive calls this before its search, because
// GetVersion expects the results to be TArchiveRecord objects.
void RegisterArchiveRecordClass()
{
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TArchiveRecord>(SchemaOid(14));
        return true;
    }();
    (void)registered;
}

// Takes the digits at the end of the control number: "ocm00123" gives "00123". A number that does
// not end in a digit, such as "123abc", is returned whole.
std::string ArchiveRecordIdOf(const TMARCRec& record)
{
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    size_t start = number.size();
    while (start > 0 && number[start - 1] >= '0' && number[start - 1] <= '9') --start;
    return start == number.size() ? number : number.substr(start);
}

// Used for fetching a version's MARC form and again for locking it in RestoreClick. Any format not
// named here gets the last syntax.
std::string ArchiveMARCSyntax()
{
    const int format = TCatalogingRegistryInterface().GetBibliographicMARCFormat();
    if (format == 1) return "1.2.840.10003.5.1000.24.40";
    if (format == 4 || format == 5) return "1.2.840.10003.5.1";
    return "1.2.840.10003.5.10";
}

// ---- the window

TOPACViewArchiveRecordsForm::TOPACViewArchiveRecordsForm(ui::TComponent* owner)
    : THalvexForm(owner), search_(nullptr, ReleaseSearch)
{
    using namespace ui;
    // Each call of ShowArchive creates another window, so several can be open at once and a fixed
    // name could clash.
    SetUniqueName("OPACViewArchiveRecordsForm");
    SetCaption("View Archive Records");
    SetPosition(TPosition::poScreenCenter);

    RecordIdCaptionLabel = new TLabel(this);
    RecordIdCaptionLabel->SetName("RecordIdCaptionLabel");
    RecordIdCaptionLabel->SetCaption("Record ID:");
    RecordIdLabel = new TLabel(this);
    RecordIdLabel->SetName("RecordIdLabel");

    ViewArchiveRecordTree = NewTree(this, "ViewArchiveRecordTree", {{" ", 40}, {"Date", 140}, {"User", 90}});
    ViewArchiveRecordTree->SetMinSize(280, 320);
    ViewArchiveRecordTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        if (!node->Parent) text = VersionText(node->Index(), column);
    };
    ViewArchiveRecordTree->OnFocusChanged = [this](TObject*, TVirtualNode*) { DisplayVersion(); };

    RestoreButton = new TButton(this);
    RestoreButton->SetName("RestoreButton");
    RestoreButton->SetCaption("&Restore");
    RestoreButton->SetEnabled(false);
    RestoreButton->OnClick = [this](TObject*) { RestoreClick(); };
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("&Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    MARCSheet = new TTabSheet(this);
    MARCSheet->SetName("MARCSheet");
    MARCSheet->SetCaption("MARC");
    MARCSheet->SetPageControl(PageControl);
    XMLSheet = new TTabSheet(this);
    XMLSheet->SetName("XMLSheet");
    XMLSheet->SetCaption("XML");
    XMLSheet->SetPageControl(PageControl);
    // Stays hidden until DisplayVersion has a temporary file with the version's XML.
    XMLSheet->SetTabVisible(false);
    MARCGrid = NewTree(this, "MARCGrid", {{"Tag", 70}, {"Ind 1", 45}, {"Ind 2", 45}, {"Data", 420}});
    MARCGrid->SetMinSize(560, 320);
    MARCGrid->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        if (!node->Parent) text = MARCText(node->Index(), column);
    };
    MARCSheet->SetColumnLayout().Add(MARCGrid, 1);
    XMLView = new TXmlView(this);
    XMLView->SetName("XMLView");
    XMLSheet->SetColumnLayout().Add(XMLView, 1);

    NoRecord = new TMessageString(this, "NoRecord", "No Records Found.");

    XMLEditTimer = new TTimer(this);
    XMLEditTimer->SetName("XMLEditTimer");
    XMLEditTimer->SetEnabled(false);
    XMLEditTimer->SetInterval(kXMLEditIntervalMs);
    XMLEditTimer->OnTimer = [this](TObject*) { XMLEditTimerTick(); };

    auto& column = SetColumnLayout();
    auto& header = column.AddRow();
    header.Add(RecordIdCaptionLabel);
    header.Add(RecordIdLabel);
    header.AddStretch();
    auto& body = column.AddRow();
    body.Add(ViewArchiveRecordTree);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RestoreButton);
    buttons.Add(CloseButton);
    // Placed after the buttons so that Tab goes from the versions to Restore.
    body.Add(PageControl, 1);
    PageControl->SetActivePage(MARCSheet);
    SetActiveControl(ViewArchiveRecordTree);

    // While the timer is still there: an edit under way gives its lock up.
    OnDestroy = [this](TObject*) {
        EndXMLEdit(true);
        ForgetTempFile();
    };
    // OnDestroy does the same clearing up, which does no harm: after the first pass there is no
    // watch, record or file name left to act on.
    OnClose = [this](TObject*, TCloseAction& action) {
        EndXMLEdit(true);
        ForgetTempFile();
        search_.reset();
        action = TCloseAction::caFree;
    };
}

TOPACViewArchiveRecordsForm::~TOPACViewArchiveRecordsForm() = default;

// Falls back on the current connection when none is given. Returns null when there is no
// connection or the search fails; a record without versions still gets its window. The window
// frees itself on closing, so the caller must neither free the pointer nor use it after that.
TOPACViewArchiveRecordsForm* TOPACViewArchiveRecordsForm::ShowArchive(const std::string& recordId,
                                                                      TConnection* connection)
{
    if (!connection) connection = CurrentConnection();
    if (!connection) return nullptr;
    auto* form = ui::Create<TOPACViewArchiveRecordsForm>(ui::Application().GetMainForm());
    // Has to come before LoadArchive, which searches on the form's own connection.
    form->SetConnection(connection);
    if (!form->LoadArchive(recordId)) {
        ui::TComponent::Free(form);
        return nullptr;
    }
    form->Show();
    form->DisplayVersion();
    return form;
}

bool TOPACViewArchiveRecordsForm::LoadArchive(const std::string& recordId)
{
    TConnection* connection = GetConnection();
    if (!connection) return false;
    RegisterArchiveRecordClass();
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kArchiveDatabase, kMaxVersions, kUseRecordId, recordId);
    search->GetSearchRequest().SetString(5, kArchiveSearchSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kArchiveSearchSyntax);
    // Failed assertions are passed on; other standard exceptions are shown to the user and end the
    // load.
    try {
        search->Execute();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ui::Application().ShowException(e);
        return false;
    }
    // No versions is an empty list, not a failure.
    if (search->Failed() && search->GetState() != ssNoHits) {
        search->ShowErrors();
        return false;
    }
    // Kept only once the search has succeeded, and before the rows are counted, since
    // GetVersionCount and the tree's text both read search_.
    search_ = std::move(search);
    RecordIdLabel->SetCaption(recordId);
    ViewArchiveRecordTree->SetRootNodeCount(GetVersionCount());
    if (ui::TVirtualNode* first = ViewArchiveRecordTree->GetFirst()) {
        ViewArchiveRecordTree->SetFocusedNode(first);
        ViewArchiveRecordTree->SetSelected(first, true);
    }
    return true;
}

int TOPACViewArchiveRecordsForm::GetVersionCount() const { return search_ ? search_->GetResultCount() : 0; }

// Rows count from 0 and search results from 1, so row 0 is result 1. An index out of range gives
// null, so callers can pass the -1 of FocusedIndex straight in.
TArchiveRecord* TOPACViewArchiveRecordsForm::GetVersion(int index) const
{
    if (!search_ || index < 0 || index >= GetVersionCount()) return nullptr;
    return dynamic_cast<TArchiveRecord*>(search_->FindRecord(static_cast<std::uint32_t>(index + 1)));
}

std::string TOPACViewArchiveRecordsForm::VersionText(int index, int column) const
{
    if (column == 0) return std::to_string(index + 1);
    TArchiveRecord* version = GetVersion(index);
    if (!version) return {};
    return column == 1 ? version->GetDate() : version->GetUser();
}

int TOPACViewArchiveRecordsForm::FocusedIndex() const
{
    ui::TVirtualNode* node = ViewArchiveRecordTree->GetFocusedNode();
    return node && !node->Parent ? node->Index() : -1;
}

// Searches by archive number for a single record in the MARC syntax. No hit, a failed search and a
// standard exception other than a failed assertion all give null without a message; DisplayVersion
// then shows the "no records" row.
TPartialPtr<TMARCRec> TOPACViewArchiveRecordsForm::FetchMARCForm(const TArchiveRecord& version)
{
    TConnection* connection = GetConnection();
    if (!connection) return nullptr;
    const std::string syntax = ArchiveMARCSyntax();
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kArchiveDatabase, 1,
                                                        kUseArchiveNumber, std::to_string(version.GetArchiveNumber()));
    search->GetSearchRequest().SetString(5, syntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
    try {
        search->Execute();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
    TXarRecord* found = search->Failed() || search->GetResultCount() < 1 ? nullptr : search->FindRecord(1);
    TMARCRec* marc = found ? found->GetMARCRecord() : nullptr;
    if (!marc) return nullptr;
    // The search ends with this method, so the caller gets a copy. Its owner is set to the
    // window's connection, which the later lock depends on.
    TPartialPtr<TMARCRec> clone = marc->Clone();
    clone->SetOwner(connection);
    return clone;
}

// One row for the leader plus one per field, so 20 fields make 21 rows. The "no records" message
// takes a single row, and with no version focused there are none.
int TOPACViewArchiveRecordsForm::MARCRowCount() const
{
    if (noRecord_) return 1;
    return marcForm_ ? static_cast<int>(marcTags_.size()) + 1 : 0;
}

std::string TOPACViewArchiveRecordsForm::MARCText(int row, int column) const
{
    if (noRecord_) return row == 0 && column == 3 ? GetFormMessage(this, NoRecord) : "";
    if (!marcForm_) return {};
    if (row == 0) {
        if (column == 0) return Globals().GetFormatName(marcForm_->GetRecordFormat());
        return column == 3 ? marcForm_->GetLeader() : std::string();
    }
    // Row 0 is the leader, so row 1 shows the first field.
    const size_t index = static_cast<size_t>(row - 1);
    if (index >= marcTags_.size()) return {};
    const TMARCTag* tag = marcTags_[index];
    switch (column) {
    case 0:
        return tag->GetTagCode();
    case 1:
        return Trimmed(tag->GetIndicator1());
    case 2:
        return Trimmed(tag->GetIndicator2());
    default:
        return ShownText(tag->GetData());
    }
}

// Clearing the name keeps a later call from deleting the file again. A file handed to an XML edit
// is no longer named here; EndXMLEdit deletes that one.
void TOPACViewArchiveRecordsForm::ForgetTempFile()
{
    if (tempXMLFile_.empty()) return;
    TXMLEditUtils::DeleteTempFile(tempXMLFile_);
    tempXMLFile_.clear();
}

void TOPACViewArchiveRecordsForm::DisplayVersion()
{
    // Read before the tab is hidden below, so that a user who was on the XML page stays there if
    // the new version has one too.
    const bool xmlWasActive = PageControl->GetActivePage() == XMLSheet;
    XMLSheet->SetTabVisible(false);
    marcForm_.reset();
    marcTags_.clear();
    noRecord_ = false;
    RestoreButton->SetEnabled(false);
    ForgetTempFile();
    TArchiveRecord* version = GetVersion(FocusedIndex());
    if (version) marcForm_ = FetchMARCForm(*version);
    if (marcForm_) {
        RestoreButton->SetEnabled(ConnectionMayEdit(GetConnection(), marcForm_.get()));
        std::vector<TMARCTag*> tags;
        TOvelSortAdapter::GetTagsInSortOrder(*marcForm_, tags);
        marcTags_.assign(tags.begin(), tags.end());
        // The page appears only if the file could be written, because RestoreClick hands that file
        // to the external editor.
        if (TXMLEditUtils::WriteTempXMLFile(version->GetXML(), tempXMLFile_)) {
            XMLView->SetXml(version->GetXML());
            XMLSheet->SetTabVisible(true);
        }
    } else if (version) {
        noRecord_ = true;
    }
    // Counted after marcForm_, marcTags_ and noRecord_ are set, since the count depends on them.
    // The refresh is for a version with as many rows as the last, where the count alone shows no
    // change.
    MARCGrid->SetRootNodeCount(MARCRowCount());
    MARCGrid->Refresh();
    if (ui::TVirtualNode* first = MARCGrid->GetFirst()) MARCGrid->SetFocusedNode(first);
    PageControl->SetActivePage(xmlWasActive && XMLSheet->GetTabVisible() ? XMLSheet : MARCSheet);
}

void TOPACViewArchiveRecordsForm::OpenInEditor(TMARCRec& record)
{
    ICatEditor* editor = EnsureEditorWindow();
    if (!editor) return;
    // The editor takes over the record it is given, so it gets a copy and this window keeps its
    // own.
    TPartialPtr<TMARCRec> copy = record.Clone();
    copy->SetOwner(GetConnection());
    editor->OpenDatabaseRecord(std::move(copy));
}

void TOPACViewArchiveRecordsForm::RestoreClick()
{
    TArchiveRecord* version = GetVersion(FocusedIndex());
    TConnection* connection = GetConnection();
    if (!version || !connection) return;
    // The version as it is on the server now.
    marcForm_ = FetchMARCForm(*version);
    if (!marcForm_) return;
    if (PageControl->GetActivePage() == XMLSheet && XMLSheet->GetTabVisible()) {
        // There is room for one XML edit per window, so an earlier one is ended and its lock given
        // up before the next starts.
        EndXMLEdit(true);
        // The edit needs a record of its own, because DisplayVersion drops marcForm_ as soon as
        // another version is focused.
        TPartialPtr<TMARCRec> record = marcForm_->Clone();
        record->SetOwner(connection);
        TXMLFileStamp age;
        std::unique_ptr<TChildProcess> editor;
        if (!TXMLEditUtils::StartXMLEditor(tempXMLFile_, record.get(), "", age, editor)) return;
        // The file is the edit's now; the page shows the text it had.
        watch_ = std::make_unique<TXMLEditWatch>(tempXMLFile_, age, std::move(editor));
        tempXMLFile_.clear();
        editedRecord_ = std::move(record);
        // Started last: a tick does nothing until both the watch and the edited record are in
        // place.
        XMLEditTimer->SetEnabled(true);
        return;
    }
    TCatalogingRegistryInterface settings;
    // A version that also has XML may be barred from MARC editing. If it is not, the user is
    // warned first, unless that warning was switched off.
    if (!IsBlank(version->GetXML())) {
        if (connection->PermissionDenied("recordAccess.bibliographic.editMARCWhenXMLPresent")) {
            ui::MessageDlg(GetNewMessage("MARCEditForbidden"), ui::TMsgDlgType::mtError, ui::mbOK);
            // Switches the warning back on, so a user who is later given the permission sees it
            // again.
            settings.SetSkipMARCEditWithXMLWarning(false);
            return;
        }
        if (!settings.GetSkipMARCEditWithXMLWarning() && !TMARCEditWithXMLWarningForm::Ask()) return;
    }
    // The version's MARC form is bound to this window's connection.
    if (TXMLEditUtils::LockRecord(*marcForm_, ArchiveMARCSyntax())) OpenInEditor(*marcForm_);
}

// Can be called with no edit under way. The timer stops first, and the lock is given up while
// editedRecord_ still exists, since the unlock needs that record. Pass false when the server has
// already released the lock.
void TOPACViewArchiveRecordsForm::EndXMLEdit(bool unlock)
{
    XMLEditTimer->SetEnabled(false);
    if (watch_) TXMLEditUtils::DeleteTempFile(watch_->GetPath());
    watch_.reset();
    if (unlock && editedRecord_) TXMLEditUtils::UnlockRecord(*editedRecord_);
    editedRecord_.reset();
}

void TOPACViewArchiveRecordsForm::XMLEditTimerTick()
{
    // Sending the record and showing its messages may let the timer fire again; busy_ keeps such a
    // tick from handling the same save twice.
    if (busy_ || !watch_ || !editedRecord_) return;
    busy_ = true;
    const TXMLEditWatch::TTick tick = watch_->Tick();
    if (tick == TXMLEditWatch::xwSaved) {
        // Copied out first, because the file is deleted next and EndXMLEdit drops the watch.
        const std::string text = watch_->GetText();
        TXMLEditUtils::DeleteTempFile(watch_->GetPath());
        TXMLEditUtils::CloseEditorWindow(watch_->GetEditor(), nullptr);
        // The replace gives the lock up on the server; only a send that
        // failed leaves it to be given up here.
        bool stored = false;
        // The handler writes to a local variable, so it has to run before SendXMLRecord returns. A
        // reply of another type leaves stored false.
        const bool sent = SendXMLRecord(*editedRecord_, text, [&stored](TObject*, TObject& reply) {
            auto* pdu = dynamic_cast<TXarPDU*>(&reply);
            if (!pdu) return;
            TExtendedServicesValidator validator(pdu);
            stored = validator.GetSuccess();
            CatalogueServices().ShowMessages(validator.GetMessages());
        });
        // Sent and stored passes false, as the replace has released the lock; sent but refused, or
        // not sent at all, passes true and unlocks here.
        EndXMLEdit(!sent || !stored);
    } else if (tick == TXMLEditWatch::xwClosed) {
        // The editor was closed without a save to send, so just the file and the lock are left to
        // clear up.
        EndXMLEdit(true);
    }
    busy_ = false;
}

}  // namespace halvex
