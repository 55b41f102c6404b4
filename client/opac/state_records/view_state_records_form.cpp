#include "client/opac/state_records/view_state_records_form.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "client/cat/connection_permissions.h"
#include "client/organisation/consortium_locations.h"
#include "client/cat/editor/xml_edit_utils.h"
#include "client/cat/editor/xml_warning_form.h"
#include "client/cat/record_files.h"
#include "client/cat/record_updates.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/xar_pdu.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/record_permissions.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "components/halvex_grid.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/xml_view.h"
#include "utilities/date_formatter.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

constexpr int kStatesParameter = 14;
constexpr const char* kConfirmDelete = "Are you sure you want to delete the selected record?";
constexpr const char* kNoRecord = "There is no MARC record in this state record.";
constexpr const char* kDeleteFailed = "Error deleting state record.";
constexpr const char* kMARCEditForbidden =
    "Sorry, you do not have permission to edit a MARC bibliographic record when XML is present.";
constexpr const char* kEditMARCWhenXMLPresent = "recordAccess.bibliographic.editMARCWhenXMLPresent";
constexpr const char* kUnsupported = "TOPACViewStateRecordsForm: unsupported PDU class ";

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

// The diagnostics of a reply in a new message window.
void ShowDiagnostics(const TXarExtendedServicesResponse& response)
{
    std::vector<std::string> lines;
    for (int i = 0; i < response.GetDiagnosticCount(); ++i)
        if (TXarDiagRec* diagnostic = response.GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
    if (lines.empty()) return;
    auto* window = ui::Create<TMsgDispForm>(&ui::Application());
    window->AddMessages(lines);
    window->Show();
}

bool IsUpdatePackage(const TXarTaskPackageRecord& package)
{
    return package.GetPackageType() == kUpdate0PackageOid || package.GetPackageType() == kUpdatePackageOid;
}

// A whole positive number; -1 for anything else.
int StateNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int value = std::stoi(text);
    return value > 0 ? value : -1;
}

// The XML edit routines of the cataloguing editor: a private temporary file,
// the editor started as a watched child on it, the file read once it changed,
// held still and parses, and sent before the record's lock goes.
class TUtilsXmlEditor : public IStateRecordXmlEditor {
public:
    std::string WriteTempXMLFile(const std::string& xml) override
    {
        std::string path;
        return TXMLEditUtils::WriteTempXMLFile(xml, path) ? path : std::string();
    }
    // While an edit is watched, the age moves only once the watch has a
    // settled, well-formed file; each call is one tick of the watch.
    int64_t FileAge(const std::string& file) override
    {
        if (!watch_ || watch_->GetPath() != file) {
            const TXMLFileStamp stamp = StampOfXMLFile(file);
            return stamp.Exists ? stamp.Modified : -1;
        }
        closed_ = false;
        switch (watch_->Tick()) {
        case TXMLEditWatch::xwSaved:
            text_ = watch_->GetText();
            return original_.Modified + 1;
        case TXMLEditWatch::xwClosed:
            closed_ = true;
            return original_.Modified;
        case TXMLEditWatch::xwWaiting:
            break;
        }
        return original_.Modified;
    }
    bool OpenInXMLEditor(const std::string& file, TMARCRec& record, TConnection* window, int64_t& fileAge) override
    {
        // A task package's record names no connection of its own: the
        // window's then, which found it.
        TConnection* connection = GetObjectConnection(&record);
        if (!connection) connection = window;
        if (!connection) return false;
        // The lock and the update go on the record's connection, on a copy
        // bound to it.
        TPartialPtr<TMARCRec> copy = record.Clone();
        copy->SetOwner(connection);
        copy->SetInDatabase(true);
        TXMLFileStamp age;
        std::unique_ptr<TChildProcess> editor;
        if (!TXMLEditUtils::StartXMLEditor(file, copy.get(), "", age, editor)) return false;
        watch_ = std::make_unique<TXMLEditWatch>(file, age, std::move(editor));
        original_ = age;
        record_ = std::move(copy);
        text_.clear();
        closed_ = false;
        fileAge = age.Modified;
        return true;
    }
    std::string ReadXMLFile(const std::string& file) override
    {
        if (watch_ && watch_->GetPath() == file && !text_.empty()) return text_;
        return TXMLEditUtils::ReadXMLFile(file);
    }
    // Only the editor is asked to end: the lock goes with the update.
    void CloseEditorWindow(TMARCRec&) override
    {
        if (watch_) TXMLEditUtils::CloseEditorWindow(watch_->GetEditor(), nullptr);
    }
    bool IsEditorClosed() override { return !watch_ || closed_; }
    void UnlockRecord(TMARCRec& record) override
    {
        TXMLEditUtils::UnlockRecord(record_ ? *record_ : record);
        End();
    }
    void SendXMLUpdate(TMARCRec& record, const std::string& xml, THalvexForm& receiver) override
    {
        TMARCRec& sent = record_ ? *record_ : record;
        bool stored = false;
        const bool went = SendXMLRecord(sent, xml, [&receiver, &stored](TObject*, TObject& reply) {
            auto* pdu = dynamic_cast<TXarPDU*>(&reply);
            if (!pdu) return;
            stored = TExtendedServicesValidator(pdu).GetSuccess();
            receiver.HandleServerMessage(*pdu);
        });
        // The replace gave the lock up on the server; otherwise it goes here.
        if (!went || !stored) TXMLEditUtils::UnlockRecord(sent);
        End();
    }
    bool ConfirmMARCEditWithXML() override { return TMARCEditWithXMLWarningForm::Ask(); }
    void OpenRecordInEditor(TMARCRec& record) override { halvex::OpenRecordInEditor(&record); }

private:
    void End()
    {
        watch_.reset();
        record_.reset();
        text_.clear();
        closed_ = false;
    }

    std::unique_ptr<TXMLEditWatch> watch_;
    TXMLFileStamp original_;
    TPartialPtr<TMARCRec> record_;
    std::string text_;
    bool closed_ = false;
};

std::shared_ptr<IStateRecordXmlEditor>& InstalledXmlEditor()
{
    static std::shared_ptr<IStateRecordXmlEditor> editor = std::make_shared<TUtilsXmlEditor>();
    return editor;
}

}  // namespace

void SetStateRecordXmlEditor(std::shared_ptr<IStateRecordXmlEditor> editor)
{
    InstalledXmlEditor() = editor ? std::move(editor) : std::make_shared<TUtilsXmlEditor>();
}

IStateRecordXmlEditor& GetStateRecordXmlEditor() { return *InstalledXmlEditor(); }

TOPACViewStateRecordsForm::TOPACViewStateRecordsForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("OPACViewStateRecordsForm");
    SetCaption("Records by State");
    SetPosition(TPosition::poScreenCenter);
    SetWidth(560);
    SetHeight(520);
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };

    CountCaptionLabel = new TLabel(this);
    CountCaptionLabel->SetName("CountCaptionLabel");
    CountCaptionLabel->SetCaption("Number of state records found:");
    RecordCountLabel = new TLabel(this);
    RecordCountLabel->SetName("RecordCountLabel");
    RecordCountLabel->SetCaption("0");

    auto* listCell = new TWordWrapCell(this);
    listCell->SetName("RecordListCell");
    listCell->SetCanModify(false);
    listCell->SetColor(ui::clWindow);
    RecordListGrid = new THalvexGrid(this);
    RecordListGrid->SetName("RecordListGrid");
    listCell->SetGrid(RecordListGrid);
    RecordListGrid->GetColumns().Clear();
    const std::pair<const char*, int> columns[] = {{"", 20}, {"Record ID", 62}, {"Date", 63}, {"User", 66}, {"State", 73}};
    for (const auto& [title, width] : columns) {
        THalvexColumn* column = RecordListGrid->GetColumns().Add();
        column->SetCaption(title);
        column->SetWidth(width);
        column->SetDefaultCell(listCell);
    }
    RecordListGrid->SetFixedCols(0);
    RecordListGrid->SetFixedRows(1);
    RecordListGrid->SetRowCount(1);
    RecordListGrid->SetOptions(DefaultGridOptions | goRowSelect);
    RecordListGrid->SetScrollBars(TScrollStyle::ssVertical);
    RecordListGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) { data = CellText(col, row); };
    RecordListGrid->OnSelectedCell = [this](TObject*, int, int row) {
        if (row >= 1) SelectRow(row);
    };

    EditButton = new TButton(this);
    EditButton->SetName("EditButton");
    EditButton->SetCaption("Edit");
    EditButton->SetEnabled(false);
    DeleteButton = new TButton(this);
    DeleteButton->SetName("DeleteButton");
    DeleteButton->SetCaption("Delete");
    DeleteButton->SetEnabled(false);
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetDefault(true);
    CloseButton->SetCancel(true);

    DiagnosticsMemo = new TMemo(this);
    DiagnosticsMemo->SetName("DiagnosticsMemo");
    DiagnosticsMemo->SetReadOnly(true);
    DiagnosticsMemo->SetTabStop(false);
    DiagnosticsMemo->SetMaxSize(10000, 56);

    BibPageControl = new TPageControl(this);
    BibPageControl->SetName("BibPageControl");
    MARCTabSheet = new TTabSheet(this);
    MARCTabSheet->SetName("MARCTabSheet");
    MARCTabSheet->SetCaption("MARC");
    MARCTabSheet->SetPageControl(BibPageControl);
    XMLTabSheet = new TTabSheet(this);
    XMLTabSheet->SetName("XMLTabSheet");
    XMLTabSheet->SetCaption("XML");
    XMLTabSheet->SetPageControl(BibPageControl);

    auto* tagCell = new TWordWrapCell(this);
    tagCell->SetName("MARCTagCell");
    tagCell->SetCanModify(false);
    tagCell->SetColor(ui::clWindow);
    auto* dataCell = new TWordWrapCell(this);
    dataCell->SetName("MARCDataCell");
    dataCell->SetWordWrap(true);
    dataCell->SetCanModify(false);
    dataCell->SetColor(ui::clWindow);
    MARCGrid = new TPersistentGrid(this);
    MARCGrid->SetName("MARCGrid");
    tagCell->SetGrid(MARCGrid);
    dataCell->SetGrid(MARCGrid);
    MARCGrid->SetFixedRows(0);
    MARCGrid->SetFixedCols(0);
    MARCGrid->GetColumns().Clear();
    for (int width : {37, 15, 25, 300}) {
        THalvexColumn* column = MARCGrid->GetColumns().Add();
        column->SetWidth(width);
        column->SetDefaultCell(tagCell);
    }
    MARCGrid->GetColumns()[3]->SetDefaultCell(dataCell);
    MARCGrid->Clear();
    MARCTabSheet->SetColumnLayout().Add(MARCGrid, 1);
    XMLView = new TXmlView(this);
    XMLView->SetName("XMLView");
    XMLTabSheet->SetColumnLayout().Add(XMLView, 1);

    XMLEditTimer = new TTimer(this);
    XMLEditTimer->SetName("XMLEditTimer");
    XMLEditTimer->SetEnabled(false);
    XMLEditTimer->SetInterval(1000);
    XMLEditTimer->OnTimer = [this](TObject*) { XMLEditTimerTimer(); };

    auto& column = SetColumnLayout();
    auto& count = column.AddRow();
    count.Add(CountCaptionLabel);
    count.Add(RecordCountLabel);
    count.AddStretch();
    auto& list = column.AddRow();
    list.Add(RecordListGrid, 1);
    auto& buttons = list.AddColumn();
    buttons.Add(EditButton);
    buttons.Add(DeleteButton);
    buttons.Add(CloseButton);
    buttons.AddStretch();
    column.Add(DiagnosticsMemo);
    column.Add(BibPageControl, 2);

    EditButton->OnClick = [this](TObject*) { EditButtonClick(); };
    DeleteButton->OnClick = [this](TObject*) { DeleteButtonClick(); };
    CloseButton->OnClick = [this](TObject*) { Close(); };
    OnResize = [this](TObject*) { FormResize(); };

    XMLTabSheet->SetTabVisible(false);
    BibPageControl->SetActivePage(MARCTabSheet);
    SetActiveControl(RecordListGrid);
}

TOPACViewStateRecordsForm::~TOPACViewStateRecordsForm()
{
    // The controls (and the timer) are gone already.
    *alive_ = false;
    search_.reset();
    DeleteXMLFile();
}

TOPACViewStateRecordsForm* TOPACViewStateRecordsForm::ShowResults(const TSearchByState& parameters,
                                                                  TAPISearchPtr search)
{
    TConnection* connection = search ? dynamic_cast<TConnection*>(search->GetConnection().GetConnectionObject()) : nullptr;
    auto* window = ui::Create<TOPACViewStateRecordsForm>(&ui::Application());
    window->SetConnection(connection);
    if (connection) window->states_ = connection->GetConfigurationParameter(pkGeneral, kStatesParameter);
    window->parameters_ = std::make_unique<TSearchByState>(parameters);
    window->Show();
    window->ReceiveSearch(search.release());
    return window;
}

void TOPACViewStateRecordsForm::ReceiveSearch(TAPISearch* search)
{
    if (!search) return;
    fetching_ = false;
    if (search != search_.get()) search_ = TAPISearchPtr(search, ReleaseSearch);
    if (search_->ShowErrors()) {
        Close();
        return;
    }
    const int count = search_->GetResultCount();
    RecordCountLabel->SetCaption(std::to_string(count));
    RecordListGrid->SetRowCount(count + 1);
    // After a delete the remembered row may lie past the new end.
    if (rememberedRow_ > count) rememberedRow_ = count;
    if (rememberedRow_ < 1) rememberedRow_ = 1;
    if (count > 0) {
        if (RecordListGrid->GetRow() != rememberedRow_)
            RecordListGrid->SetRow(rememberedRow_);  // selects it
        else
            SelectRow(rememberedRow_);
    } else {
        SelectRow(0);
    }
    RecordListGrid->Invalidate();
    if (GetWindowState() == ui::TWindowState::wsMinimized) SetWindowState(ui::TWindowState::wsNormal);
}

TXarTaskPackageRecord* TOPACViewStateRecordsForm::PackageAt(int row) const
{
    if (!search_ || row < 1 || row > search_->GetResultCount()) return nullptr;
    return dynamic_cast<TXarTaskPackageRecord*>(search_->FindRecord(static_cast<std::uint32_t>(row)));
}

std::string TOPACViewStateRecordsForm::CellText(int col, int row)
{
    if (row == 0) {
        static const char* titles[] = {"", "Record ID", "Date", "User", "State"};
        return col >= 0 && col < 5 ? titles[col] : "";
    }
    if (!search_ || row > search_->GetResultCount()) return std::string();
    TXarRecord* record = search_->FindRecord(static_cast<std::uint32_t>(row));
    if (!record) {
        // Not fetched yet: fetch from this row on; the reply repaints.
        if (!fetching_ && search_->HasMissingRecords() && !search_->InErrorState()) {
            fetching_ = true;
            search_->SetWindowStart(static_cast<std::uint32_t>(row));
            const std::weak_ptr<bool> alive = alive_;
            search_->UpdateAndNotify(
                [alive](TObject* target, TObject*, TAPISearch* done) {
                    if (!alive.expired() && *alive.lock())
                        static_cast<TOPACViewStateRecordsForm*>(target)->ReceiveSearch(done);
                },
                this);
        }
        return std::string();
    }
    auto* package = dynamic_cast<TXarTaskPackageRecord*>(record);
    if (!package) return "---------";
    switch (col) {
    case 0:
        return std::to_string(row);
    case 1: {
        std::string id;
        if (IsUpdatePackage(*package) && package->GetResult()) {
            TXarUpdateTaskPackage& update = package->AsUpdate();
            if (update.GetRecordCount() > 0) id = update.GetRecord(0).GetCorrelationNote();
        }
        return id.substr(0, id.find(' '));
    }
    case 2:
        return TDateFormatter::FormatDate("yyyy-mm-dd hh:nn", package->GetCreationDateTime());
    case 3:
        return package->GetUserId();
    case 4: {
        const int row = StateRowOf(*package);
        return row < 0 ? package->GetDescription() : states_->GetValue({row, 2}).AsString();
    }
    }
    return std::string();
}

int TOPACViewStateRecordsForm::StateRowOf(const TXarTaskPackageRecord& package) const
{
    const int number = StateNumber(package.GetDescription());
    if (number < 0 || !states_) return -1;
    for (int row = 0; row < states_->GetCount(); ++row) {
        const TParameterValue value = states_->GetValue({row, 0});
        if (value.IsInteger() && value.AsInteger() == number) return row;
    }
    return -1;
}

TMARCRec* TOPACViewStateRecordsForm::RecordOf(TXarTaskPackageRecord& package, std::string* xml,
                                              std::string* diagnostics) const
{
    if (!IsUpdatePackage(package) || !package.GetResult()) return nullptr;
    TXarUpdateTaskPackage& update = package.AsUpdate();
    if (update.GetRecordCount() == 0) return nullptr;
    TXarUpdateRecordStructure& structure = update.GetRecord(0);
    if (diagnostics) {
        std::string text;
        auto add = [&text](TXarDiagRec* diagnostic) {
            if (!diagnostic) return;
            if (!text.empty()) text += "\n";
            text += diagnostic->GetMessage();
        };
        add(structure.GetDiagnostic());
        for (int i = 0; i < structure.GetDiagnosticCount(); ++i) add(structure.GetDiagnostic(i));
        *diagnostics = text;
    }
    if (xml) *xml = structure.GetExtraText();
    return structure.GetRecord() ? structure.GetRecord()->GetMARCRecord() : nullptr;
}

void TOPACViewStateRecordsForm::AddMARCRow(const std::vector<TVariant>& values)
{
    // A cleared grid keeps one blank row: the first row goes there.
    if (marcRows_++ > 0) {
        MARCGrid->AddRow(values);
        return;
    }
    for (size_t col = 0; col < values.size(); ++col) MARCGrid->SetValue(static_cast<int>(col), 0, values[col]);
}

void TOPACViewStateRecordsForm::ClearMARCTable()
{
    MARCGrid->Clear();
    marcRows_ = 0;
    XMLTabSheet->SetTabVisible(false);
    BibPageControl->SetActivePage(MARCTabSheet);
}

void TOPACViewStateRecordsForm::DeleteXMLFile()
{
    if (xmlFile_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(xmlFile_, ignored);
    xmlFile_.clear();
}

void TOPACViewStateRecordsForm::SelectRow(int row)
{
    ClearMARCTable();
    DiagnosticsMemo->Clear();
    selectedRecord_ = nullptr;
    selectedXml_.clear();
    EditButton->SetEnabled(false);
    DeleteButton->SetEnabled(false);
    if (row >= 1) rememberedRow_ = row;
    TXarTaskPackageRecord* package = PackageAt(row);
    std::string diagnostics;
    TMARCRec* record = package ? RecordOf(*package, &selectedXml_, &diagnostics) : nullptr;
    DiagnosticsMemo->SetText(diagnostics);
    if (!record) {
        if (row >= 1) AddMARCRow({TVariant(""), TVariant(""), TVariant(""), TVariant(kNoRecord)});
        return;
    }
    selectedRecord_ = record;
    TConnection* connection = GetConnection();
    const int stateRow = StateRowOf(*package);
    const bool changeable = connection && CanEditRecord(TConnectionPermissions(connection), record) && stateRow >= 0 &&
                            states_->GetValue({stateRow, 1}).AsInteger() == 2;
    EditButton->SetEnabled(changeable);
    bool deletable = changeable;
    // A consortium's holdings record at a location the user cannot reach can
    // be edited, not deleted.
    if (deletable && record->GetRecordKind() == kRecordKindHoldings && connection->GetGeneralParameters().IsConsortium())
        deletable = TConsortiumLocationManager(connection).IsRecordAccessible(*record);
    DeleteButton->SetEnabled(deletable);

    AddMARCRow({TVariant(TMARCRec::GetLeaderAbbreviation()), TVariant(""), TVariant(""),
                      TVariant(record->GetLeader())});
    std::vector<TMARCTag*> tags;
    TOvelSortAdapter::GetTagsInSortOrder(*record, tags);
    for (const TMARCTag* tag : tags)
        AddMARCRow({TVariant(tag->GetTagCode()), TVariant(tag->GetIndicator1()), TVariant(tag->GetIndicator2()),
                          TVariant(tag->GetData())});
    if (!selectedXml_.empty()) {
        DeleteXMLFile();
        xmlFile_ = GetStateRecordXmlEditor().WriteTempXMLFile(selectedXml_);
        if (!xmlFile_.empty()) {
            XMLView->SetXml(selectedXml_);
            XMLTabSheet->SetTabVisible(true);
        }
    }
    if (RecordListGrid->CanFocus()) RecordListGrid->SetFocus();
}

void TOPACViewStateRecordsForm::EditButtonClick()
{
    if (!selectedRecord_ || RecordListGrid->GetRow() < 1) return;
    IStateRecordXmlEditor& editor = GetStateRecordXmlEditor();
    if (BibPageControl->GetActivePage() == XMLTabSheet && !xmlFile_.empty()) {
        int64_t age = -1;
        const bool started = editor.OpenInXMLEditor(xmlFile_, *selectedRecord_, GetConnection(), age);
        xmlFileAge_ = age;
        XMLEditTimer->SetEnabled(started);
        return;
    }
    if (!selectedXml_.empty()) {
        TCatalogingRegistryInterface settings;
        if (GetConnection() && GetConnection()->PermissionDenied(kEditMARCWhenXMLPresent)) {
            ErrorBox(kMARCEditForbidden);
            settings.SetSkipMARCEditWithXMLWarning(false);
            return;
        }
        if (!settings.GetSkipMARCEditWithXMLWarning() && !editor.ConfirmMARCEditWithXML()) return;
    }
    editor.OpenRecordInEditor(*selectedRecord_);
}

void TOPACViewStateRecordsForm::XMLEditTimerTimer()
{
    IStateRecordXmlEditor& editor = GetStateRecordXmlEditor();
    const int64_t age = xmlFile_.empty() ? -1 : editor.FileAge(xmlFile_);
    if (age != -1 && age != xmlFileAge_) {
        updateRunning_ = true;
        TMARCRec* record = selectedRecord_;
        xmlFileAge_ = age;
        const std::string xml = editor.ReadXMLFile(xmlFile_);
        DeleteXMLFile();
        if (record) {
            editor.CloseEditorWindow(*record);
            editor.SendXMLUpdate(*record, xml, *this);
        }
        XMLEditTimer->SetEnabled(false);
        updateRunning_ = false;
        return;
    }
    if (!updateRunning_ && editor.IsEditorClosed()) {
        if (selectedRecord_) editor.UnlockRecord(*selectedRecord_);
        XMLEditTimer->SetEnabled(false);
    }
}

void TOPACViewStateRecordsForm::DeleteButtonClick()
{
    const int row = RecordListGrid->GetRow();
    if (row < 1) return;
    rememberedRow_ = row;
    if (ui::MessageDlg(kConfirmDelete, ui::TMsgDlgType::mtWarning, ui::mbOK | ui::mbCancel) != ui::mrOk) return;
    TXarTaskPackageRecord* package = PackageAt(row);
    TConnection* connection = GetConnection();
    if (!package || !connection) return;
    try {
        TXarESDeleteTaskPackageRequest request(connection);
        request.SetString(1, package->GetPackageName());
        const std::weak_ptr<bool> alive = alive_;
        // The list is searched again once the reply is here, not before.
        connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            if (!alive.expired() && *alive.lock()) ReceiveReply(std::move(reply));
        });
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
        ErrorBox(kDeleteFailed);
    }
}

void TOPACViewStateRecordsForm::ReceiveReply(std::unique_ptr<TXarMessage> reply)
{
    if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) {
        HandleServerMessage(*pdu);
        return;
    }
    ErrorBox(kDeleteFailed);
}

void TOPACViewStateRecordsForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* response = dynamic_cast<TXarExtendedServicesResponse*>(&pdu)) {
        ShowDiagnostics(*response);
        Refresh();
        return;
    }
    ErrorBox(kUnsupported + pdu.ClassName());
    Close();
}

void TOPACViewStateRecordsForm::Refresh()
{
    ClearMARCTable();
    if (!parameters_ || !GetConnection()) return;
    const std::weak_ptr<bool> alive = alive_;
    parameters_->Execute(
        *GetConnection(),
        [alive](TObject* target, TObject*, TAPISearch* done) {
            if (!alive.expired() && *alive.lock()) {
                static_cast<TOPACViewStateRecordsForm*>(target)->ReceiveSearch(done);
                return;
            }
            TAPISearchPtr released(done, ReleaseSearch);
        },
        this);
}

void TOPACViewStateRecordsForm::FormResize()
{
    int others = 0;
    for (int col = 0; col < 3; ++col) others += MARCGrid->GetColumns()[col]->GetWidth();
    const int width = MARCGrid->GetClientWidth() - others - ui::Screen().GetVerticalScrollBarWidth() - 4;
    MARCGrid->GetColumns()[3]->SetWidth(std::max(width, 1));
}

}  // namespace halvex
