/*
 * Shows the routing list of one serial issue as text in a read-only memo and prints it; a separate
 * small dialog asks how many copies have already been received. ShowForIssue finds or creates the
 * window and starts a search, and HandleSearch, called when that search reports, keeps the list
 * found and only then shows the window. WriteRoutingList fills the memo, running one more search
 * for each patron on the list. Printing takes its lines from the memo, so paper and screen agree.
 * Since the window can close before its search reports, a shared flag tells the callback whether
 * it may still touch the window.
 */
#include "client/acqz/serials/serials_issue_routing_form.h"

#include <exception>
#include <typeinfo>

#include "client/acqz/serials/routing_window_parts.h"
#include "client/acqz/serials/serials_routing_form.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/marc_generators.h"
#include "client/output/formatters/pse_formatter.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/xar_pdu.h"
#include "client/views/view.h"
#include "client/views/marc_combiners.h"
#include "client/views/view_presentation.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/date_time.h"
#include "utilities/settings/font_manager.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/singleton.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"

namespace halvex {

namespace {

constexpr const char* kIssueRoutingUnit = "TSerialsIssueRoutingForm";
constexpr const char* kIssueRoutingSource = "Holdings Issue Routing List";
// The first two are the use values of the issue search and the patron search; the third selects
// the view in which a patron's record is written.
constexpr int kUseIssueRouting = 5061, kUseRoutedPatron = 12105, kPatronSheetView = 20022;

}  // namespace

TSerialsIssueRoutingForm::TSerialsIssueRoutingForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsIssueRoutingForm");
    SetCaption("Holdings Issue Routing List");
    SetHelpContext(652);
    SetPosition(ui::TPosition::poScreenCenter);
    RoutingListEdit = new ui::TMemo(this);
    RoutingListEdit->SetName("RoutingListEdit");
    RoutingListEdit->SetParent(this);
    RoutingListEdit->SetReadOnly(true);
    RoutingListEdit->SetScrollBars(ui::TScrollStyle::ssVertical);
    RoutingListEdit->SetHelpContext(652);
    PrintBtn = routing_parts::NewButton(this, this, "PrintBtn", "Print", 653, [this] { PrintBtnClick(); });
    CloseBtn = routing_parts::NewButton(this, this, "CloseBtn", "Close", 654, [this] { CloseBtnClick(); });
    auto& column = SetColumnLayout();
    column.Add(RoutingListEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(PrintBtn);
    buttons.Add(CloseBtn);
    SetMinSize(547, 393);
    // Closing frees the window instead of hiding it. The flag is cleared already here, because a
    // search may report between the close and the destructor and must not fill a window that is on
    // its way out.
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        *alive_ = false;
        action = ui::TCloseAction::caFree;
    };
}

// Covers a window that its owner destroys without closing it first, in which case OnClose has not
// cleared the flag.
TSerialsIssueRoutingForm::~TSerialsIssueRoutingForm() { *alive_ = false; }

std::string TSerialsIssueRoutingForm::UnitMessage(const std::string& key, const char* english) const
{
    return routing_parts::UnitText(kIssueRoutingUnit, key, english);
}

// Reuses the open window of this owner, so a second call replaces the issue shown instead of
// opening another window. The window belongs to owner and frees itself on close; the caller only
// borrows the pointer. The result is nullptr without a connection or an owner, and when the window
// has already closed itself.
TSerialsIssueRoutingForm* TSerialsIssueRoutingForm::ShowForIssue(ui::TComponent* owner, TConnection* connection,
                                                                  const TMARCRec* bibliographic,
                                                                  const TMARCRec* holdings, int32_t issueId,
                                                                  const std::string& issueText)
{
    if (!connection || !owner) return nullptr;
    TSerialsIssueRoutingForm* window = nullptr;
    // A released window is still among the owner's components until it is destroyed, so it has to
    // be skipped; the search stops at the first usable one.
    for (int i = 0; i < owner->GetComponentCount() && !window; ++i)
        if (auto* open = dynamic_cast<TSerialsIssueRoutingForm*>(owner->GetComponent(i)); open && !open->IsReleased())
            window = open;
    if (!window) window = new TSerialsIssueRoutingForm(owner);
    // The connection has to be in place before the next call, which reads it back through
    // GetConnection to build its search.
    if (window->GetConnection() != connection) window->SetConnection(connection);
    window->ShowIssueRoutingList(bibliographic, holdings, issueId, issueText);
    // The call may have closed the window, as it does for the issue ID -1. It is then due to be
    // freed, and handing it out would leave the caller with a dangling pointer.
    return window->IsReleased() ? nullptr : window;
}

void TSerialsIssueRoutingForm::ShowIssueRoutingList(const TMARCRec* bibliographic, const TMARCRec* holdings,
                                                    int32_t issueId, const std::string& issueText)
{
    // Checked before anything is stored or sent. A reused window that shows another issue is
    // closed as well.
    if (issueId == -1) {
        ui::MessageDlg(UnitMessage("CorruptIssueId", "The issue ID is corrupt."), ui::TMsgDlgType::mtError, ui::mbOK);
        Close();
        return;
    }
    issueId_ = issueId;
    issueText_ = issueText;
    // The search may report after this method has returned, when the caller's records may be gone,
    // so the window keeps clones. WriteRoutingList reads the public note from the holdings clone.
    bibliographic_ = bibliographic ? bibliographic->Clone() : nullptr;
    holdings_ = holdings ? holdings->Clone() : nullptr;
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        // The term joins ID and text with a colon: issue 57 with the text v.12 is searched as
        // 57:v.12.
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 1,
                                               kUseIssueRouting, std::to_string(issueId) + ":" + issueText);
        // Both requests ask for the routing list syntax, because HandleSearch accepts only a
        // TXarRecSerialsRoutingList and treats a record of another class as no list.
        search_->GetSearchRequest().SetString(5, kSerialsRoutingListSyntax);
        search_->GetPresentRequest().SetPreferredRecordSyntax(kSerialsRoutingListSyntax);
        // The callback captures this, but uses it only after two checks: the lock fails once the
        // window is destroyed, and the flag is false once it is closed but not yet freed.
        std::weak_ptr<bool> alive = alive_;
        search_->ExecuteAndNotify(
            [this, alive](TObject*, TObject*, TAPISearch* search) {
                if (const auto flag = alive.lock(); flag && *flag) HandleSearch(search);
            },
            this);
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Exception ") + typeid(e).name() + " has been raised.", ui::TMsgDlgType::mtError,
                       ui::mbOK);
    }
}

void TSerialsIssueRoutingForm::HandleSearch(TAPISearch* search)
{
    // Dropped first, so that no outcome below leaves the list of an earlier issue behind.
    list_.reset();
    if (!search) {
        Close();
        return;
    }
    // A failed search is no empty list: its errors are shown, nothing is
    // said about a printer queue.
    if (search->InErrorState()) {
        search->ShowErrors();
        Close();
        return;
    }
    // A search without errors and without a routing list record is taken to mean that the list
    // went to the printer queue; the user is told so and the window closes.
    auto* found = search->GetResultCount() >= 1 ? dynamic_cast<TXarRecSerialsRoutingList*>(search->FindRecord(1))
                                                : nullptr;
    if (!found) {
        ui::MessageDlg(UnitMessage("PrinterQueue", "The issue routing list was put on the printer queue."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        Close();
        return;
    }
    // The record found is only borrowed from the search, so the window builds a list object of its
    // own from its syntax and data.
    list_ = std::make_unique<TXarRecSerialsRoutingList>(found->GetRecordSyntax(), found->GetData());
    // A new window first becomes visible here, so the failures above show a message without
    // flashing an empty window.
    Show();
    WriteRoutingList();
}

void TSerialsIssueRoutingForm::WriteRoutingList()
{
    ui::TStrings& lines = RoutingListEdit->GetLines();
    // Cleared before the check for a list, so that without one the memo ends up empty and keeps no
    // old lines.
    lines.Clear();
    if (!list_) return;
    TConnection* connection = GetConnection();
    const TBERValue& data = list_->GetData();
    // An absent slot yields an empty string, so its label is still written, with nothing after it.
    const auto text = [&](size_t slot) { return SlotOf(data, slot).IsPresent() ? SlotOf(data, slot).GetText() : ""; };
    // Writes a label, three blanks and the value, for example "Copy:   2". The label comes from
    // the language table, with the English text as fallback.
    const auto line = [&](const char* key, const char* english, const std::string& value) {
        lines.Add(UnitMessage(key, english) + "   " + value);
    };
    line("Title", "Title:", list_->GetTitle());
    line("Issue", "Issue:", issueText_);
    // An absent location counts as 0 and is looked up like any other; a negative one, or a missing
    // connection, leaves the name blank.
    const int64_t location = SlotOf(data, 2).IsPresent() ? SlotOf(data, 2).GetInt() : 0;
    line("Location", "Location:",
         location < 0 || !connection
             ? std::string()
             : connection->GetCirculationParameters().GetLocationName(static_cast<int32_t>(location)));
    line("Copy", "Copy:", text(3));
    line("PublicNote", "Public Note:", GetHoldingsNote(holdings_.get(), '1'));
    // This is the day on which the list is written, not a date of the issue; ddddd is the short
    // date format.
    line("Date", "Date:", FormatDateTime("ddddd", Date()));
    lines.Add("");
    // n is the position printed on the sheet and starts at 1, while GetItem counts from 0.
    for (int n = 1; n <= list_->GetCount(); ++n) {
        lines.Add("____  " + std::to_string(n));
        // Stays false without a connection, when the patron search finds no ISO 2709 record, or
        // when that record cannot be turned into a MARC record. The entry then gets a placeholder
        // line, so the numbering still matches the list.
        bool written = false;
        if (connection) {
            TAPISearchPtr patron = TCirculationSearch::Create(
                SearchConnectionOf(*connection), kPatronInfoSuffix,
                std::to_string(list_->GetItem(n - 1)->GetPatronId()), kUseRoutedPatron, kCircPatronInfoSyntax);
            // Runs to its end before the record is read, so a list of 10 patrons costs 10 searches
            // one after the other while the window waits.
            patron->Execute();
            if (const auto* iso = dynamic_cast<const TXarRecExt2709*>(patron->FindRecord(1)))
                if (TPartialPtr<TMARCRec> marc = TMARCRecFactory::CreateRecord(iso->RecordData(), kMARC21RecordSyntax)) {
                    std::shared_ptr<IView> view =
                        TViewFactory::CreateView(connection, kPatronSheetView, TMARCGeneralAdapter::GetRecordType(*marc),
                                                 TMARCGeneralAdapter::GetBibLevel(*marc));
                    // The presentation is created on the memo itself, so the patron's fields go to
                    // the same place as the lines added here.
                    auto presentation = TViewPresentationFactory::CreatePresentation(RoutingListEdit, 0);
                    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *marc).Write(0);
                    written = true;
                }
        }
        if (!written) lines.Add("Missing Patron Record.");
        lines.Add(" ");
    }
}

std::vector<std::string> TSerialsIssueRoutingForm::Lines() const
{
    // A copy of the memo's present content, so printing needs neither the list nor another patron
    // search.
    std::vector<std::string> out;
    ui::TStrings& lines = RoutingListEdit->GetLines();
    for (int i = 0; i < lines.GetCount(); ++i) out.push_back(lines.Get(i));
    return out;
}

void TSerialsIssueRoutingForm::PrintBtnClick()
{
    ui::TPrintDialog dialog(this);
    if (!dialog.Execute()) return;
    IPSEFormatterPtr formatter = TFormatterFactory::CreatePrintFormatter(
        dialog.Copies, std::make_shared<TIniFileFontManager>(TSingleton<THalvexIniFile>::Instance().GetIniFile()),
        std::make_shared<TRegistryPrinterConfiguration>(), false, device_);
    formatter->SetPrintHeaders(false);
    // The generator receives only the address of sheet, so sheet has to live until Generate has
    // returned.
    TExportText sheet(Lines(), kIssueRoutingSource);
    TTextGenerator generator;
    generator.SetDataSet(&sheet);
    generator.SetFormatter(formatter);
    try {
        generator.Generate();
    } catch (const std::exception& e) {
        // Generate can fail before the print job has begun; only a job already active is aborted.
        // The user sees the error in either case.
        if (formatter->IsActive()) formatter->Abort();
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

// ---------------------------------------------------------------------------

TAddCopiesForm::TAddCopiesForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddCopiesForm");
    SetCaption("Add Copies");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetPosition(ui::TPosition::poScreenCenter);
    PromptLabel = new ui::TLabel(this);
    PromptLabel->SetName("PromptLabel");
    PromptLabel->SetCaption("Please select the number of copies already received:");
    PromptLabel->SetWordWrap(true);
    PromptLabel->SetParent(this);
    CountCombo = new ui::TComboBox(this);
    CountCombo->SetName("CountCombo");
    // A plain drop-down list takes no typed text, so the value is one of the entries added below.
    CountCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    CountCombo->SetParent(this);
    for (const char* count : {"0", "1", "2", "3", "4", "5"}) CountCombo->GetItems().Add(count);
    // Preselects 0, so OK without a choice means that no copies have been received.
    CountCombo->SetItemIndex(0);
    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetParent(this);
    OKBtn->SetDefault(true);
    // The modal result on the button closes the dialog by itself, so neither button needs a click
    // handler.
    OKBtn->SetModalResult(ui::mrOk);
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetParent(this);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(PromptLabel);
    column.Add(CountCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(CountCombo);
}

int TAddCopiesForm::GetCopyCount() const
{
    // Reads the chosen entry's text and not its index, so 3 is returned for the entry "3" wherever
    // it stands in the list; text that is no number counts as 0.
    return routing_parts::NumberOr(CountCombo->GetText(), 0);
}

}  // namespace halvex
