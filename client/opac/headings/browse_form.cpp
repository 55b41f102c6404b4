/*
 * Shows the headings of one or more browses, one tab each, and turns a chosen heading into a
 * search, another window or an editor action. OpenBrowse builds the request and StartScan wraps it
 * in a ScanData; the reply then runs through ReceiveMessage, HandleScanResponse and
 * ShowScanResponse to ShowList. newScan_ owns a browse until its first good reply, after which
 * scans_ owns it and the tab holds a plain pointer. pending_ marks the single request under way
 * and must be set before SendScan and cleared on every way out. Paging reuses the tab's request
 * with a new start term.
 */
#include "client/opac/headings/browse_form.h"

#include <algorithm>
#include <cctype>

#include "client/shell/browse_filter.h"
#include "client/shell/module_actions.h"
#include "client/opac/headings/browse_heading_types.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/opac/headings/heading_manager.h"
#include "client/opac/headings/heading_menus.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_module.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/output/export/browse_generator.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

constexpr const char* kUnit = "TOPACBrowseForm";
// Also the basis of the paging step: Page Up and Page Down move by one less, so that one line of
// the old page stays in sight.
constexpr int kTermsPerPage = 10;
constexpr int kAuthorUse = 1003;
constexpr int kPublisherUse = 12163;
constexpr int kDiagnosticUnknownTerm = 228;

// The window exists at most once at a time. The constructor stores it here and the destructor
// takes it out, so Instance gives null when no window is open.
TOPACBrowseForm*& TheForm()
{
    static TOPACBrowseForm* form = nullptr;
    return form;
}

// While this is empty, searches go to the titles manager; once set, it receives them instead.
TSearchHandOver& TitlesHandOver()
{
    static TSearchHandOver handOver;
    return handOver;
}

// The window's texts, with their English forms where the language table
// has none.
std::string Text(const char* key)
{
    static const std::pair<const char*, const char*> kTexts[] = {
        {"NoTerm", "You must select a term to view."},
        {"NoRecords", "This term has no records.  Please select a term with records to view"},
        {"NoTermCopy", "You must select a term to copy"},
        {"NoEditor", "No editor window available!"},
        {"InvalidID", "Cannot retrieve ID for this header"},
        {"NoTermsDisplayed",
         "This page contains no displayable headings. Please move to another page using Page Up or Page Down."},
        {"ScanFailed", "The scan has failed."},
        {"BrowseTerminatedByAccessControl",
         "Browse was terminated by access control.\r\nNot all results are available."},
        {"SomeHeadingsNotFit", "Some headings would not fit in this page of the browse."},
        {"BrowseTerminatedAtUserRequest",
         "Browse was terminated at the user's request.\r\nNot all results are available."},
        {"BrowseTerminatedByServerControl",
         "Browse was terminated by server resource control.\r\nNot all results are available."},
        {"StepSize", "Step size is "},
        {"ReportThisError", "Please report this error."},
    };
    // A key missing from the table is passed on as its own English text, so a mistyped key shows
    // up in the message instead of failing.
    for (const auto& [name, english] : kTexts)
        if (std::string(name) == key) return LegacyText(kUnit, key, english);
    return LegacyText(kUnit, key, key);
}

void Warn(const char* key) { ui::MessageDlg(Text(key), ui::TMsgDlgType::mtWarning, ui::mbOK); }
void Error(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
std::string ExceptionText(const std::exception& e) { return DescribeException(e); }

// The minus is a framed box with a horizontal stroke, and the plus is the same box with a vertical
// stroke added.
ui::TBitmap DrawPicture(bool plus)
{
    ui::TBitmap picture(11, 11);
    ui::TCanvas& canvas = picture.GetCanvas();
    canvas.SetBrushColor(ui::clWhite);
    canvas.FillRect({0, 0, 11, 11});
    canvas.SetPenColor(ui::clBlack);
    canvas.FrameRect({0, 0, 11, 11});
    canvas.MoveTo(2, 5);
    canvas.LineTo(9, 5);
    if (plus) {
        canvas.MoveTo(5, 2);
        canvas.LineTo(5, 9);
    }
    return picture;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes from 0x80 up would be where char is signed.
std::string Lowered(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TermTextOf(const TXarEntry& entry) { return entry.GetTerm() ? entry.GetTerm()->GetText() : ""; }

// One condition of a title query: the term with its use attribute, which is attribute type 1.
std::unique_ptr<TXarQueryNode> Leaf(int use, const std::string& term)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

// mode reaches only the titles manager; a hand-over function gets the search without it.
void HandOverSearch(TAPISearchPtr search, int mode)
{
    if (TitlesHandOver()) {
        TitlesHandOver()(std::move(search), true);
        return;
    }
    TTitlesSearchManager::Create(std::move(search), false, mode)->ShowResults(true);
}

// A request without a use attribute gives 0, a value that matches none of the special cases in
// this window.
int UseAttributeOf(TXarScanRequest& request)
{
    const TXarAttribute* use = request.GetTerm().GetAttributes().FindByType(1);
    return use ? use->GetNumericValue() : 0;
}

}  // namespace

void SetBrowseSearchHandOver(TSearchHandOver handOver) { TitlesHandOver() = std::move(handOver); }

// The picture is static so that its address stays the same for the whole run. List rows keep that
// address, and UpdateLineHint tells plus from minus by comparing addresses.
const ui::TBitmap& TOPACBrowseForm::PlusPicture()
{
    static const ui::TBitmap picture = DrawPicture(true);
    return picture;
}

const ui::TBitmap& TOPACBrowseForm::MinusPicture()
{
    static const ui::TBitmap picture = DrawPicture(false);
    return picture;
}

// The order of the parts matters: the menus and actions must exist before the popup is given to
// the list and the buttons, and every action, hint_ and registrationOffice_ must be set before the
// first UpdateCommands and before events arrive. The menus join the main window last, when they
// are complete.
TOPACBrowseForm::TOPACBrowseForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetName("OPACBrowseForm");
    SetCaption("Browse");
    // Lets the form see keys before the focused control does; FormKeyDown depends on it to catch
    // the page keys while the list has the focus.
    SetKeyPreview(true);
    SetPosition(TPosition::poScreenCenter);
    TheForm() = this;

    TermLabel = new TLabel(this);
    TermLabel->SetName("TermLabel");
    // Headings may contain an ampersand, which this label shows as it is. The tab control gets the
    // caption with ampersands doubled instead.
    TermLabel->SetShowAccelChar(false);
    QuestionLabel = new TLabel(this);
    QuestionLabel->SetName("QuestionLabel");
    QuestionLabel->SetCaption("Would you like to search for:");
    QuestionLabel->SetVisible(false);
    NormalizedLabel = new TLabel(this);
    NormalizedLabel->SetName("NormalizedLabel");
    NormalizedLabel->SetShowAccelChar(false);
    TFont link = NormalizedLabel->GetFont();
    link.Color = clBlue;
    link.Style.Underline = true;
    NormalizedLabel->SetFont(link);
    NormalizedLabel->SetCursor(TCursor::crHandPoint);
    BrowseListBox = new TMultiColumnListBox(this);
    BrowseListBox->SetName("BrowseListBox");
    // The two sections match the tab in each line text: the part before it is the hits column, the
    // rest the heading.
    BrowseListBox->AddSection("Hits", 60).Alignment = TAlignment::taRightJustify;
    BrowseListBox->AddSection("Terms", 400);
    BrowseListBox->SetMultiSelect(true);
    BrowseListBox->SetExtendedSelect(true);
    BrowseListBox->SetWordWrap(false);
    BrowseListBox->SetShowHint(true);
    BrowseTabControl = new TTabControl(this);
    BrowseTabControl->SetName("BrowseTabControl");
    BrowseTabControl->SetTabStop(false);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        return b;
    };
    ViewBtn = button("ViewBtn", "View");
    ViewBtn->SetDefault(true);
    PreviousBtn = button("PreviousBtn", "Page Up");
    NextBtn = button("NextBtn", "Page Down");
    SkipBtn = button("SkipBtn", "Skip");
    DeleteBtn = button("DeleteBtn", "Delete");

    menus_ = std::make_unique<THeadingMenus>(*this, "Browse", [this] { UpdateCommands(); });
    BrowsePopup = menus_->Popup;
    const auto action = [this](const char* name, const char* caption, std::function<void()> run,
                               const char* shortCut = nullptr) {
        return menus_->AddAction(name, caption, std::move(run), shortCut);
    };
    // The callbacks are matched by position. The last two share one method, with false to add the
    // heading to the editor and true to replace one there.
    HeadingActions = menus_->AddHeadingActions({[this] { NextSearchExecute(this); },
                                                [this] { PreviousSearchExecute(this); },
                                                [this] { NewSearchExecute(this); },
                                                [this] { CopyHeadingExecute(this); },
                                                [this] { MergeHeadingExecute(this); },
                                                [this] { ViewAuthorityExecute(this); },
                                                [this] { AddHeadingToEditor(false); },
                                                [this] { AddHeadingToEditor(true); }});
    CopyAction = action("CopyAction", "Copy", [this] { CopyActionExecute(this); });
    ZunMissingIncorrectReminderAction = action("ZunMissingIncorrectReminderAction", "Generate Reminder Letter",
                                               [this] { RegistrationLetterExecute(2); });
    ZunUndeliveredBookExistingAction = action("ZunUndeliveredBookExistingAction",
                                              "Generate Undelivered Book Reminder", [this] { RegistrationLetterExecute(1); });
    ZunUndeliveredPeriodicalExistingAction =
        action("ZunUndeliveredPeriodicalExistingAction", "Generate Undelivered Periodical Reminder",
               [this] { RegistrationLetterExecute(0); });

    menus_->AddWhatsThis();
    menus_->AddPopupItem("", nullptr);
    NextSearchItem = menus_->AddPopupItem("NextSearchItem", HeadingActions.NextSearch);
    PreviousSearchItem = menus_->AddPopupItem("PreviousSearchItem", HeadingActions.PreviousSearch);
    NewSearchItem = menus_->AddPopupItem("NewSearchItem", HeadingActions.NewSearch);
    menus_->AddPopupItem("", nullptr);
    menus_->AddHeadingItems(HeadingActions, CopyHeadingItem, MergeHeadingItem, ViewAuthorityItem, AddAuthorityItem,
                            ReplaceHeadingItem);
    menus_->AddPopupItem("", nullptr);
    CopyItem = menus_->AddPopupItem("CopyItem", CopyAction);
    menus_->AddPopupItem("", nullptr);
    PrintItem = menus_->AddPopupCommand("PrintItem", "Print...", [this] { DoOutput(cmPrint); });
    SaveItem = menus_->AddPopupCommand("SaveItem", "Save...", [this] { DoOutput(cmSave); });
    EmailItem = menus_->AddPopupCommand("EmailItem", "E-mail...", [this] { DoOutput(cmEmail); });
    menus_->AddPopupItem("", nullptr);
    ReminderLetterItem = menus_->AddPopupItem("ReminderLetterItem", ZunMissingIncorrectReminderAction);
    UndeliveredBookItem = menus_->AddPopupItem("UndeliveredBookItem", ZunUndeliveredBookExistingAction);
    UndeliveredPeriodicalItem =
        menus_->AddPopupItem("UndeliveredPeriodicalItem", ZunUndeliveredPeriodicalExistingAction);
    const THeadingActions& a = HeadingActions;
    menus_->AddMenu("EditMenu", "Edit", 2, {a.CopyHeading, a.MergeHeading, nullptr, CopyAction});
    menus_->AddMenu("BrowseMenu", "Browse", 21,
                    {a.NextSearch, a.PreviousSearch, a.NewSearch, nullptr, a.ViewAuthority, a.AddAuthority,
                     a.ReplaceHeading});
    BrowseListBox->SetPopupMenu(BrowsePopup);
    for (TButton* b : {ViewBtn, PreviousBtn, NextBtn, SkipBtn, DeleteBtn}) b->SetPopupMenu(BrowsePopup);

    auto& grid = SetGridLayout();
    grid.Add(TermLabel, 0, 0, 1, 2);
    auto& question = grid.AddRow(1, 0, 1, 2);
    question.Add(QuestionLabel);
    question.Add(NormalizedLabel, 1);
    grid.Add(BrowseListBox, 2, 0);
    grid.Add(BrowseTabControl, 3, 0);
    auto& buttons = grid.AddRow(2, 1, 2, 1).AddColumn();
    for (TButton* b : {ViewBtn, PreviousBtn, NextBtn, SkipBtn, DeleteBtn}) buttons.Add(b);
    buttons.AddStretch();
    grid.SetRowStretch(2, 1);
    grid.SetColumnStretch(0, 1);
    SetWidth(560);
    SetHeight(380);

    BrowseTabControl->OnChange() = [this](TObject* sender) { BrowseTabControlChange(sender); };
    ViewBtn->OnClick = [this](TObject* sender) { ViewBtnClick(sender); };
    PreviousBtn->OnClick = [this](TObject* sender) { PageUpBtnClick(sender); };
    NextBtn->OnClick = [this](TObject* sender) { PageDownBtnClick(sender); };
    SkipBtn->OnClick = [this](TObject* sender) { SkipBtnClick(sender); };
    DeleteBtn->OnClick = [this](TObject* sender) { DeleteBtnClick(sender); };
    NormalizedLabel->OnClick = [this](TObject* sender) { NormalizedLabelClick(sender); };
    BrowseListBox->GetList().OnClick = [this](TObject* sender) { BrowseListBoxClick(sender); };
    BrowseListBox->GetList().OnDblClick = [this](TObject* sender) { BrowseListBoxDblClick(sender); };
    BrowseListBox->GetList().OnMouseMove = [this](TObject*, TShiftState, int x, int y) { UpdateLineHint(x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int, int) { hint_->ReleaseHandle(); };
    OnDeactivate = [this](TObject*) { hint_->ReleaseHandle(); };
    OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    // Closing frees the window, so nobody may keep the pointer from Instance across a Close; the
    // next browse creates a new window.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    hint_ = std::make_unique<THintWindow>();
    registrationOffice_ = TMARCFlag::IsRegistrationOffice();
    UpdateCommands();
    menus_->MergeIntoMainWindow();
}

ui::TMainMenu* TOPACBrowseForm::GetMergedMenu() const { return menus_->Menu; }

// The test keeps a window that is freed late from clearing the pointer of a newer one.
TOPACBrowseForm::~TOPACBrowseForm()
{
    if (TheForm() == this) TheForm() = nullptr;
}

TOPACBrowseForm* TOPACBrowseForm::Instance() { return TheForm(); }

int TOPACBrowseForm::GetTabCount() const { return BrowseTabControl->GetTabCount(); }

bool TOPACBrowseForm::OwnServer(const ScanData& data) const
{
    return data.GetConnection() && data.GetConnection()->GetServerKind() == skHalvex;
}

// Adds the user's heading filter as attribute type 10, for our own server kind only. It reads the
// filter in force now, so a change takes effect with the next page. Whoever clears the attributes
// must call it again.
void TOPACBrowseForm::AddHeadingFilter(TXarScanRequest& request, const ScanData& data) const
{
    const int filter = TBrowseFilter::Instance().GetFilter();
    if (OwnServer(data) && filter != 0)
        request.GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(10, filter));
}

// Builds the first request of a browse and asks the filter question, which only connections of our
// own server kind get. With an empty displayText the term itself goes into the caption.
void TOPACBrowseForm::OpenBrowse(TConnection* connection, const std::string& term, const std::string& displayText,
                                 int useAttribute)
{
    if (!connection) return;
    auto request = std::make_unique<TXarScanRequest>(connection);
    request->SetString(1, connection->GetDefaultDatabase());
    request->GetTerm().GetTerm().SetText(term);
    request->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, useAttribute));
    TBrowseFilterChoice flags;
    bool go = true;
    if (connection->GetServerKind() == skHalvex) {
        const int filter = TBrowseFilter::Instance().GetFilter();
        if (filter != 0) request->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(10, filter));
        go = AskBrowseFilters(useAttribute, connection, flags);
    }
    request->SetInteger(2, kTermsPerPage);
    // The start term's place in the answer: 1 makes it the first line. PageBy and ScanFrom change
    // this number to move the page.
    request->SetInteger(3, 1);
    request->SetInteger(1, 0);
    // Leaving here on Cancel, before the window is looked up, means that a cancelled browse
    // neither opens an empty window nor touches an open one.
    if (!go) return;
    TOPACBrowseForm* form = Instance();
    if (!form) form = ui::Create<TOPACBrowseForm>(&ui::Application());
    form->StartScan(std::move(request), displayText.empty() ? term : displayText, flags, connection);
}

// Starts a new browse and tells whether it ended up as a tab. It refuses while another request is
// pending, because pending_ and newScan_ have room for only one. A refused request is destroyed
// with the argument.
bool TOPACBrowseForm::StartScan(std::unique_ptr<TXarScanRequest> request, const std::string& displayText,
                                const TBrowseFilterChoice& flags, TConnection* connection)
{
    if (pending_ || !request || !connection) return false;
    newScan_ = std::make_unique<ScanData>(connection, std::move(request));
    pending_ = newScan_.get();
    // The steps up to SendScan keep this order: the filters go into the term, then the term is
    // copied, and the use attribute is read while the request still has it. Paging and the retry
    // later rewrite both term and attributes.
    pending_->TakeFilters(flags);
    pending_->KeepStartTerm();
    pending_->UseAttribute = UseAttributeOf(*pending_->Request);
    pending_->Caption = BrowseCaption(pending_->UseAttribute, displayText);
    // The browse may be deleted by the time SendScan returns, so this pointer is only compared
    // with the tabs and never followed.
    ScanData* started = pending_;
    SendScan(*pending_, false);
    // The reply has been handled: the browse is a tab now, or gone.
    return FindTab(started) >= 0;
}

// Sends the request of the browse that pending_ points to. The window is disabled meanwhile, so
// the user cannot start a second request. On return pending_ is null again, whether a page came,
// an error was shown or nothing arrived. data may be gone once the exchange has run, so the code
// after it does not touch data.
void TOPACBrowseForm::SendScan(ScanData& data, bool reportThisError)
{
    ui::TControl* focused = GetActiveControl();
    SetEnabled(false);
    const auto failed = [this] {
        // Only a browse that never had a page is thrown away. A failed Page Down leaves the tab
        // with its old response and its lines.
        if (newScan_ && pending_ == newScan_.get()) newScan_.reset();
        pending_ = nullptr;
        SetEnabled(true);
    };
    try {
        data.GetConnection()->SendAsync(*data.Request, [this](TObject*, std::unique_ptr<TXarMessage> message) {
            ReceiveMessage(std::move(message));
        });
    } catch (const EClientIsBusy&) {
        // A busy client is a passing state, so it gets a beep and no message box; the user can
        // simply press again.
        failed();
        ui::Beep();
    } catch (const std::exception& e) {
        failed();
        Error(reportThisError ? std::string(e.what()) + "\n\r" + Text("ReportThisError") : ExceptionText(e));
    }
    // A reply that never came (the exchange failed on the way) leaves nothing pending.
    if (pending_) failed();
    // Disabling the window may have taken the focus from its control. It is given back only if
    // this is still the open window, it is visible and no other control has become active in the
    // meantime.
    if (Instance() == this && GetVisible() && focused && focused->CanFocus() && !GetActiveControl()) focused->SetFocus();
}

// Sorts the reply by its class. An error message or an unknown one ends the request but leaves an
// existing tab and its page alone; only a browse without a first page is dropped.
void TOPACBrowseForm::ReceiveMessage(std::unique_ptr<TXarMessage> message)
{
    SetEnabled(true);
    if (auto* scan = dynamic_cast<TXarScanResponse*>(message.get())) {
        // Both pointers name the same object, so ownership is released before the typed pointer
        // takes it over. Without this the response would be deleted twice.
        message.release();
        HandleScanResponse(std::unique_ptr<TXarScanResponse>(scan));
        return;
    }
    if (auto* error = dynamic_cast<TXarError*>(message.get())) {
        Error(error->GetText());
    } else {
        Error("OPACBrowseForm received an unknown PDU of class " + (message ? message->ClassName() : std::string("nil")) +
              "\n\r" + Text("ReportThisError"));
    }
    if (newScan_ && pending_ == newScan_.get()) newScan_.reset();
    pending_ = nullptr;
}

// The retry is tried first, because it replaces the failed request by a new one and has settled
// pending_ itself when it returns true. A response that does not pass validation removes the whole
// browse, even one that already showed pages.
void TOPACBrowseForm::HandleScanResponse(std::unique_ptr<TXarScanResponse> response)
{
    if (RetryWithDisplayTerm(*response)) return;
    if (ValidateScanResponse(*response)) {
        ShowScanResponse(std::move(response));
        return;
    }
    ScanData* data = pending_;
    // Cleared before the tab goes, so that nothing refers to the browse while DeleteTab destroys
    // it.
    pending_ = nullptr;
    const int tab = FindTab(data);
    if (tab >= 0) {
        SelectTab(tab);
        DeleteTab(tab);
    } else if (newScan_.get() == data) {
        newScan_.reset();
    }
}

// Gives a failed page one more chance: if the server did not know the term of the first line, the
// scan is sent again with that line's display text. It applies only to a browse that already has a
// page and whose request started from that page's first entry, as PageBy arranges.
bool TOPACBrowseForm::RetryWithDisplayTerm(const TXarScanResponse& response)
{
    ScanData* data = pending_;
    if (!data || !OwnServer(*data) || response.GetScanStatus() != 6 || response.GetDiagnosticCount() != 1 ||
        response.GetDiagnostic(0)->GetCondition() != kDiagnosticUnknownTerm)
        return false;
    if (!data->Response || data->Response->GetEntryCount() < 1) return false;
    const TXarEntry& first = *data->Response->GetEntry(0);
    TXarTerm& start = data->Request->GetTerm().GetTerm();
    // This also stops a loop. After the retry the start text is the display text, which differs
    // from the entry's term, so a second failure of the same kind no longer passes the test.
    if (!first.GetTerm() || first.GetTerm()->GetText() != start.GetText() || first.GetText() == start.GetText())
        return false;
    start.SetText(first.GetText());
    // Only the use attribute goes back in; attributes suggested for the old term and the heading
    // filter are left out. The wanted place in the answer is unchanged, so the page still lands
    // where the user was going.
    TXarAttributeList& attributes = data->Request->GetTerm().GetAttributes();
    attributes.Clear();
    attributes.Add(TXarAttribute::CreateNumeric(1, data->UseAttribute));
    SendScan(*data, true);
    return true;
}

// Status 6 is the failure and gives false. 1 to 4 mean that the list was cut short: the user is
// warned, but the lines that came are still shown. Other values pass without a word.
bool TOPACBrowseForm::ValidateScanResponse(const TXarScanResponse& response)
{
    const int status = response.GetScanStatus();
    if (status == 6) {
        Error(response.GetDiagnosticCount() > 0 ? response.GetDiagnostic(0)->GetMessage() : Text("ScanFailed"));
        return false;
    }
    const char* warning = status == 1   ? "BrowseTerminatedByAccessControl"
                          : status == 2 ? "SomeHeadingsNotFit"
                          : status == 3 ? "BrowseTerminatedAtUserRequest"
                          : status == 4 ? "BrowseTerminatedByServerControl"
                                        : nullptr;
    if (warning) Warn(warning);
    // The window asks for consecutive headings, so a step size other than 0 in the answer is
    // reported; the page is shown all the same.
    if (response.GetStepSize() != 0)
        ui::MessageDlg(Text("StepSize") + std::to_string(response.GetStepSize()), ui::TMsgDlgType::mtWarning,
                       ui::mbOK);
    return true;
}

// Puts the response into the pending browse. pending_ must be set, as it is used without a test.
void TOPACBrowseForm::ShowScanResponse(std::unique_ptr<TXarScanResponse> response)
{
    ScanData* data = pending_;
    // This frees the old response, whose entries the list rows still point to. ShowList has to
    // rebuild the rows before anything asks for the selected entry, and the call below does that.
    data->Response = std::move(response);
    int tab = FindTab(data);
    if (tab < 0) {
        // The first good answer turns the new browse into a tab. Moving the owner does not move
        // the ScanData itself, so data stays valid as the tab's object.
        scans_.push_back(std::move(newScan_));
        tab = BrowseTabControl->AddTabObject(BrowseTabCaption(data->Caption), data);
        BrowseTabControl->SetTabIndex(tab);
    }
    pending_ = nullptr;
    BrowseTabControlChange(this);
    SetWindowState(ui::TWindowState::wsNormal);
    Show();
    SetEnabled(true);
}

int TOPACBrowseForm::FindTab(const ScanData* data) const
{
    return data ? BrowseTabControl->IndexOfObject(data) : -1;
}

// The cast is right because ShowScanResponse is where tabs are added, and it gives them a
// ScanData. Callers test for null before they use the result.
ScanData* TOPACBrowseForm::CurrentScanData() const
{
    return static_cast<ScanData*>(BrowseTabControl->GetTabObject(BrowseTabControl->GetTabIndex()));
}

// Moves the page by a number of lines, forward when positive, by scanning again from the first
// entry shown. Nothing is sent while a request is pending or when the current page has no entries
// to start from.
void TOPACBrowseForm::PageBy(int lines)
{
    ScanData* data = CurrentScanData();
    if (pending_ || !data || !data->Response || data->Response->GetEntryCount() < 1) return;
    const TXarEntry& first = *data->Response->GetEntry(0);
    if (!first.GetTerm()) return;
    TXarScanRequest& request = *data->Request;
    // Page Down with 9 gives 1 - 9 = -8: the old first line would stand nine places before the new
    // first one, so the old tenth line comes out on top. Page Up with -9 gives 10, which puts the
    // old first line last.
    request.SetInteger(3, 1 - lines);
    request.GetTerm().GetTerm().Assign(*first.GetTerm());
    TXarAttributeList& attributes = request.GetTerm().GetAttributes();
    attributes.Clear();
    // The entry may bring its own attributes for finding it again. If they lack a use attribute,
    // the browse's own is added, so the scan stays in the same index.
    if (first.GetSuggestedAttributes()) attributes.AssignNodes(*first.GetSuggestedAttributes()->GetData());
    if (!attributes.FindByType(1)) attributes.Add(TXarAttribute::CreateNumeric(1, data->UseAttribute));
    AddHeadingFilter(request, *data);
    // The start term was just replaced by the entry's, so the filters accepted at the start are
    // put on it again; otherwise later pages would be unfiltered.
    data->AddCarriedFilters(request.GetTerm().GetTerm());
    request.SetInteger(2, kTermsPerPage);
    // Set only now, directly before sending, because SendScan and the reply handlers find the
    // browse through it.
    pending_ = data;
    SendScan(*data, true);
}

// Starts the current browse anew from a given text, which is how Skip reaches the two ends: a
// blank comes before the letters and digits in ASCII, and "~" after them.
void TOPACBrowseForm::ScanFrom(const std::string& text)
{
    ScanData* data = CurrentScanData();
    if (pending_ || !data) return;
    TXarScanRequest& request = *data->Request;
    // A filtered start term keeps its filters: the top and bottom of a
    // filtered browse stay filtered.
    request.GetTerm().GetTerm().SetText(text);
    TXarAttributeList& attributes = request.GetTerm().GetAttributes();
    attributes.Clear();
    attributes.Add(TXarAttribute::CreateNumeric(1, data->UseAttribute));
    AddHeadingFilter(request, *data);
    // For the end of the list the start term is wanted in the last place, 10, so that the nine
    // headings before it fill the page. With 1 there would be hardly anything after it to show.
    request.SetInteger(3, text == "~" ? kTermsPerPage : 1);
    request.SetInteger(2, kTermsPerPage);
    pending_ = data;
    SendScan(*data, true);
}

// ---------------------------------------------------------------------------

TBrowseLineSettings TOPACBrowseForm::LineSettings() const
{
    // The settings are read afresh for each list shown, so a change in the options appears with
    // the next page or tab switch.
    TOPACRegistryInterface registry;
    TBrowseLineSettings settings;
    settings.ShowBlindReferences = registry.GetShowBlindReferences();
    settings.ShowHeadingTypes = registry.GetShowHeadingTypes();
    settings.ShowAuthoritySource = registry.GetShowAuthoritySource();
    settings.MultiLingual = TMultiLingualSubjectHeadingsFlag::IsSet();
    return settings;
}

// Brings the window in line with the current tab: the label, the connection and the list. Code
// that sets the tab index also calls this directly, so the page does not depend on the change
// event.
void TOPACBrowseForm::BrowseTabControlChange(ui::TObject*)
{
    ScanData* data = CurrentScanData();
    if (!data) return;
    TermLabel->SetCaption(data->Caption);
    if (GetConnection() != data->GetConnection()) SetConnection(data->GetConnection());
    ShowList();
}

// Rebuilds the list from the current tab's response, offers the author suggestion and sets the
// buttons. It also serves for no response at all, which looks like an empty page.
void TOPACBrowseForm::ShowList()
{
    BrowseListBox->Clear();
    NormalizedLabel->SetCaption("");
    QuestionLabel->SetVisible(false);
    ScanData* data = CurrentScanData();
    const TXarScanResponse* response = data ? data->Response.get() : nullptr;
    const int count = response ? response->GetEntryCount() : 0;
    lineSettings_ = LineSettings();
    for (int i = 0; i < count; ++i) AddEntryLine(*response->GetEntry(i));
    if (count > 0) {
        const std::string start = RemovePunctuation(data->StartTerm ? data->StartTerm->GetText() : "");
        const std::string first = RemovePunctuation(response->GetEntry(0)->GetText());
        // The comparison ignores case and punctuation. An author browse for "john smith" whose
        // page begins with "Smith, Adam" compares "john smith" with "smith adam" and offers "smith
        // john". It uses the term first sent, so paging does not change the offer's wording.
        if (Lowered(start) != Lowered(first) && data->UseAttribute == kAuthorUse) {
            const std::string suggestion = BuildSuggestion(start);
            NormalizedLabel->SetCaption(suggestion);
            QuestionLabel->SetVisible(!suggestion.empty());
        }
    }
    // Counts the entries received, not the rows shown. A page made up of suppressed headings has
    // no rows, but its paging buttons must stay enabled so that the user can get past it. Delete
    // is left out of the list below, so an empty tab can still be closed.
    hasLines_ = count > 0;
    for (ui::TButton* b : {ViewBtn, PreviousBtn, NextBtn, SkipBtn}) b->SetEnabled(hasLines_);
    // The message row starts with a tab so that it stands in the heading column. It is added
    // without an entry, unlike the rows from AddEntryLine.
    if (BrowseListBox->GetItems().GetCount() == 0)
        BrowseListBox->GetItems().Add("\t" + (hasLines_ ? Text("NoTermsDisplayed")
                                                        : LegacyText(kUnit, "NoTermsReturned",
                                                                     "Database does not contain any terms for the "
                                                                     "browse category you selected.")));
    if (hasLines_) {
        BrowseListBox->SetItemIndex(0);
        BrowseListBox->SetSelected(0, true);
        if (GetVisible() && BrowseListBox->GetList().CanFocus()) BrowseListBox->GetList().SetFocus();
        SetActiveControl(&BrowseListBox->GetList());
    }
    // Has to be set before UpdateCommands, which decides by it whether the letter commands are
    // enabled.
    currentUseAttribute_ = data ? data->UseAttribute : 0;
    UpdateCommands();
}

// Suppressed headings get no row, so a row number is not an entry number; that is why each row
// carries its entry. The pointer is borrowed from the browse's response and is good only as long
// as that response.
void TOPACBrowseForm::AddEntryLine(const TXarEntry& entry)
{
    ScanData* data = CurrentScanData();
    const TBrowseLine line = BrowseLineOf(entry, data ? data->UseAttribute : 0, lineSettings_);
    if (!line.Shown) return;
    const int row = BrowseListBox->GetItems().AddObject(line.Text, const_cast<TXarEntry*>(&entry));
    if (line.Picture == TBrowseLinePicture::Plus) BrowseListBox->SetBitmap(row, &PlusPicture());
    if (line.Picture == TBrowseLinePicture::Minus) BrowseListBox->SetBitmap(row, &MinusPicture());
}

// The item index can name a row that is not selected, so the selection count is tested first. With
// several rows selected, the one at the item index counts.
TXarEntry* TOPACBrowseForm::SelectedEntry() const
{
    if (BrowseListBox->GetSelCount() < 1) return nullptr;
    const int row = BrowseListBox->GetItemIndex();
    if (row < 0 || row >= BrowseListBox->GetItems().GetCount()) return nullptr;
    return dynamic_cast<TXarEntry*>(BrowseListBox->GetItems().GetObject(row));
}

// Decides from the selected entry's type letter, references and hits what may be done with it. It
// is called after each change of list or selection and again before the keyboard shortcuts act.
void TOPACBrowseForm::UpdateCommands()
{
    TXarEntry* entry = hasLines_ ? SelectedEntry() : nullptr;
    const char code = entry ? entry->GetHeadingType() : ' ';
    const auto in = [code](const char* codes) { return std::string(codes).find(code) != std::string::npos; };
    // A heading without a type letter, or with one of the listed letters, has no authority record
    // to view. Adding and copying build on this test, so they are off as well.
    const bool viewAuthority = entry && code != ' ' && !in("ABCNOPabcnop");
    const bool seeOnly = entry && entry->IsSeeOnly();
    const bool addAuthority = viewAuthority && HasHeadingEditor() && !seeOnly && code != 'k';
    // Copying is stricter than viewing: the heading must have no references, must not be see-only
    // and must have none of these further letters. With 'x' and no references all is allowed; with
    // 'h' the record can be viewed but not copied. Merging shares the condition.
    const bool copyHeading = viewAuthority && entry->GetReferenceCount() <= 0 && !seeOnly && !in("HIKLMhiklm");
    HeadingActions.ViewAuthority->SetEnabled(viewAuthority);
    HeadingActions.AddAuthority->SetEnabled(addAuthority);
    HeadingActions.CopyHeading->SetEnabled(copyHeading);
    HeadingActions.MergeHeading->SetEnabled(copyHeading);
    HeadingActions.ReplaceHeading->SetEnabled(
        (GetOPACWindows().CanReplaceHeading() && entry && !seeOnly && code != 'k') ||
        TKamsyHeadingManager::GetTitleEditor());
    const bool letters = registrationOffice_ && currentUseAttribute_ == kPublisherUse;
    for (ui::TAction* letter :
         {ZunMissingIncorrectReminderAction, ZunUndeliveredBookExistingAction, ZunUndeliveredPeriodicalExistingAction}) {
        letter->SetVisible(registrationOffice_);
        letter->SetEnabled(letters);
    }
}

// View needs either hits or references: a heading with 0 hits and 2 references can still be
// opened. On an empty list the button stays disabled, as ShowList left it.
void TOPACBrowseForm::BrowseListBoxClick(ui::TObject*)
{
    if (hasLines_) {
        TXarEntry* entry = SelectedEntry();
        ViewBtn->SetEnabled(entry && (entry->GetGlobalOccurrences() > 0 || entry->GetReferenceCount() > 0));
    }
    UpdateCommands();
}

void TOPACBrowseForm::BrowseListBoxDblClick(ui::TObject* sender)
{
    if (ViewBtn->GetEnabled())
        ViewBtnClick(sender);
    else
        Warn("NoTerm");
}

// Shows what the plus or minus means while the mouse is over a row that has one. Leaving such a
// row hides the hint again.
void TOPACBrowseForm::UpdateLineHint(int x, int y)
{
    if (!IsActive()) return;
    ui::TControl& list = BrowseListBox->GetList();
    const int row = BrowseListBox->ItemAtPos({x, y}, true);
    // The margins of 60 on the right and 50 at the bottom keep the hint from being raised near
    // those edges of the list.
    const bool inside = x >= 0 && y >= 0 && x < list.GetWidth() - 60 && y < list.GetHeight() - 50;
    const ui::TBitmap* picture = row >= 0 && inside ? BrowseListBox->GetBitmap(row) : nullptr;
    if (!picture) {
        hint_->ReleaseHandle();
        return;
    }
    const std::string text = GetNewMessage(picture == &MinusPicture() ? "SeeHint" : "SeeAlsoHint");
    const ui::TPoint at = list.ClientToScreen({x, y});
    // The hint stands 10 pixels right of and below the mouse. It is 8 wider than its text, from +
    // 10 to + 18, and 15 high, from + 10 to + 25.
    hint_->ActivateHint({at.X + 10, at.Y + 10, at.X + hint_->TextWidth(text) + 18, at.Y + 25}, text);
}

// ---------------------------------------------------------------------------

void TOPACBrowseForm::ViewBtnClick(ui::TObject*)
{
    // Disabling the window takes the focus away; it goes back afterwards.
    struct TEnable {
        TOPACBrowseForm* form;
        ui::TControl* focused;
        // As a destructor this runs on every way out, early returns and exceptions included, so
        // the window cannot stay disabled.
        ~TEnable()
        {
            form->SetEnabled(true);
            if (focused && focused->CanFocus()) focused->SetFocus();
        }
    } enable{this, GetActiveControl()};
    // Has to follow the construction of enable, which notes the focused control while there still
    // is one.
    SetEnabled(false);
    TXarEntry* entry = SelectedEntry();
    ScanData* data = CurrentScanData();
    if (!entry || !data) {
        Warn("NoTerm");
        return;
    }
    TConnection* connection = data->GetConnection();
    const std::string term = TermTextOf(*entry);
    int id = 0;
    // References come first for every kind of browse. Only a heading without them is judged by its
    // use attribute, and only the ordinary kinds reach the hit count and the title search.
    if (entry->GetReferenceCount() > 0) {
        ShowCrossReferences(*entry, *data);
    } else if (data->UseAttribute == 2013 || data->UseAttribute == 2014) {
        GetOPACWindows().ShowCourseReserves(connection, entry->GetText(), data->UseAttribute == 2013 ? 210 : 211);
    } else if (data->UseAttribute == 2015) {
        GetOPACWindows().ShowCourseReserves(connection, std::to_string(entry->GetEntryNumber()), 105);
    } else if (data->UseAttribute == 2004 || data->UseAttribute == 2005 || data->UseAttribute == 2010) {
        const bool patron = data->UseAttribute == 2004;
        // A term too short for an id, or one that is no number, opens no window.
        if (!TermId(term, patron ? 727 : 2, id)) {
            ui::MessageDlg(GetNewMessage("IdNumeric"), ui::TMsgDlgType::mtInformation, ui::mbOK);
            return;
        }
        // The nine characters go on as they stand in the term, with leading zeros, and not as the
        // number in id. TermId has just checked the length, so substr cannot throw; offset 726 is
        // the same place as position 727.
        StartIdSearch(*connection, term.substr(patron ? 726 : 1, 9), patron ? 12105 : 12106);
    } else if (entry->GetGlobalOccurrences() <= 0) {
        Warn("NoRecords");
    } else {
        SearchTitles(*entry, data->UseAttribute, *data);
    }
}

// Builds a title search for one heading, limited by the filters the browse was opened with, and
// hands it over. An exception on the way is shown to the user and no search is started.
void TOPACBrowseForm::SearchTitles(const TXarEntry& entry, int useAttribute, const ScanData& data)
{
    TConnection* connection = data.GetConnection();
    if (!connection || !entry.GetTerm()) return;
    try {
        TAPISearchPtr search =
            TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), connection->GetDefaultDatabase());
        if (connection->GetServerKind() == skHalvex) search->GetSearchRequest().SetInteger(3, 5);
        search->SetWindowCount(5);
        TXarQuery& query = search->GetSearchRequest().GetQuery();
        if (!data.LocationValues.empty()) {
            std::unique_ptr<TXarQueryNode> locations;
            for (int value : data.LocationValues) {
                // Several locations are joined by OR before they meet the query: values 3, 5 and 7
                // become ((3 OR 5) OR 7), which is then joined by AND. Adding them one by one with
                // AND would ask for titles in all the places at once.
                auto leaf = Leaf(8999, std::to_string(value));
                locations = locations ? TXarBooleanQueryNode::Create(std::move(locations), nullptr, kOperatorOr,
                                                                     std::move(leaf))
                                      : std::move(leaf);
            }
            query.AddNode(kOperatorAnd, std::move(locations));
        } else if (!IsLocationBrowseAttribute(useAttribute)) {
            // Asked only when this kind of browse cannot carry locations. For the others the
            // question came when the browse was opened and is not repeated. A false answer ends
            // the search here.
            if (!AskAndApplyLocationFilter(connection, *search)) return;
        }
        if (data.FondsFilter) query.AddNode(kOperatorAnd, Leaf(12134, "1"));
        if (TAbstractSearchFilter* filters = connection->GetSearchFilters()) {
            // The browse decides whether each filter is applied; the condition itself is added by
            // the connection's filter object, which does not get the stored values.
            if (data.NoOrdersFilter) filters->ApplyNoOrdersFilter(query);
            if (data.NoCircularsFilter) filters->ApplyNoCircularsFilter(query);
            if (!data.CircularStatusValues.empty()) filters->ApplyCircularStatusFilter(query);
            if (!data.ItemClassValues.empty()) filters->ApplyItemClassFilter(query);
            if (!data.CollectionGroupValues.empty()) filters->ApplyCollectionGroupFilter(query);
        }
        TXarAttributesPlusTerm& line = query.AddAttributesPlusTermFirst(kOperatorAnd);
        line.GetTerm().Assign(*entry.GetTerm());
        // The attributes suggested with the entry describe its term best, so they take the place
        // of the plain use attribute whenever they are there.
        if (entry.GetSuggestedAttributes())
            line.GetAttributes().AssignNodes(*entry.GetSuggestedAttributes()->GetData());
        else
            line.GetAttributes().Add(TXarAttribute::CreateNumeric(1, useAttribute));
        search->SetQueryText(GetSearchAttributeCaption(std::to_string(useAttribute), 0) + ": " + entry.GetText());
        search->SetSearchKind(3);
        HandOverSearch(std::move(search), entry.GetGlobalOccurrences());
    } catch (const std::exception& e) {
        Error(ExceptionText(e));
    }
}

// Opens the cross references of a heading with the browse's filters. Locations go along as values,
// while item classes and groups are passed only as yes or no.
void TOPACBrowseForm::ShowCrossReferences(const TXarEntry& entry, const ScanData& data)
{
    try {
        TCrossReferenceStart start;
        for (int value : data.LocationValues) {
            // A location of 0 ends the list, so any values after it are not passed on.
            if (value == 0) break;
            start.LocationValues.push_back(value);
        }
        start.ItemClasses = !data.ItemClassValues.empty();
        start.CollectionGroups = !data.CollectionGroupValues.empty();
        start.Fonds = data.FondsFilter;
        start.Term = TermTextOf(entry);
        start.DisplayText = entry.GetText();
        GetOPACWindows().ShowCrossReferences(data.GetConnection(), start);
    } catch (const std::exception& e) {
        Error("Failed to start a cross-references search.  " + ExceptionText(e));
    }
}

// Looks up the authority record through attribute 2007 with the entry's whole term. The -1 stands
// where SearchTitles passes the heading's hit count.
void TOPACBrowseForm::ViewAuthorityExecute(ui::TObject*)
{
    TXarEntry* entry = SelectedEntry();
    ScanData* data = CurrentScanData();
    if (!entry || !data || !data->GetConnection()) return;
    try {
        TConnection& connection = *data->GetConnection();
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "", 5, 2007,
                                                            TermTextOf(*entry));
        search->SetQueryText(entry->GetText());
        HandOverSearch(std::move(search), -1);
    } catch (const std::exception& e) {
        Error(ExceptionText(e));
    }
}

// Fetches the selected heading's record for the open editor. Adding and replacing differ in
// database, attribute, term and record syntax, all chosen by the one flag.
void TOPACBrowseForm::AddHeadingToEditor(bool replace)
{
    if (!HasHeadingEditor()) {
        Error(Text("NoEditor"));
        return;
    }
    TXarEntry* entry = SelectedEntry();
    ScanData* data = CurrentScanData();
    if (!entry || !data || !data->GetConnection()) {
        Warn("NoTermCopy");
        return;
    }
    try {
        TConnection& connection = *data->GetConnection();
        const std::string term = TermTextOf(*entry);
        const char* syntax = replace ? "1.2.840.10003.5.105" : "1.2.840.10003.5.10";
        TAPISearchPtr search =
            replace ? TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "DEFAULT-HEADINGS", 1, 12,
                                                   term.empty() ? term : term.substr(1))
                    : TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "", 1, 2007, term);
        // The syntax is set on the search and on the present request alike, so records come in the
        // same form whichever of the two delivers them.
        search->GetSearchRequest().SetString(5, syntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
        SendHeadingSearch(&connection, std::move(search), replace, currentUseAttribute_);
    } catch (const std::exception& e) {
        Error(ExceptionText(e));
    }
}

// Remembers the heading's id for a later merge, in the window and not on the clipboard. It is kept
// without leading zeros: "000001234" becomes "1234". A term without a valid id leaves the earlier
// copy in place.
void TOPACBrowseForm::CopyHeadingExecute(ui::TObject*)
{
    TXarEntry* entry = SelectedEntry();
    if (!entry) return;
    int id = 0;
    if (!TermId(TermTextOf(*entry), 2, id)) {
        Error(Text("InvalidID"));
        return;
    }
    copiedHeadingId_ = std::to_string(id);
}

// The second half of a merge: the id copied before and the id of the row selected now are passed
// on together. With nothing copied it does nothing, so CopyHeadingExecute must have run first in
// this window.
void TOPACBrowseForm::MergeHeadingExecute(ui::TObject*)
{
    if (copiedHeadingId_.empty()) return;
    TXarEntry* entry = SelectedEntry();
    if (!entry) {
        Warn("NoTermCopy");
        return;
    }
    int id = 0;
    if (!TermId(TermTextOf(*entry), 2, id)) {
        Error(Text("InvalidID"));
        return;
    }
    try {
        GetOPACWindows().MergeHeadings(GetConnection(), "DEFAULT-A", copiedHeadingId_, 0, std::to_string(id),
                                       [this] { MergeCompleted(); });
    } catch (const EClientIsBusy&) {
        ui::Beep();
    } catch (const std::exception& e) {
        Error(ExceptionText(e));
    }
}

void TOPACBrowseForm::CopyActionExecute(ui::TObject*) { BrowseListBox->CopyToClipboard(); }

// The suggestion is read back from the label, so an empty caption means that there is none to
// follow. It always starts an author browse, since ShowList makes the offer only for those.
void TOPACBrowseForm::NormalizedLabelClick(ui::TObject*)
{
    const std::string suggestion = NormalizedLabel->GetCaption();
    if (suggestion.empty() || !GetConnection()) return;
    try {
        StartBrowse(*GetConnection(), suggestion, kAuthorUse);
    } catch (const ESearchStartErrorMessage& e) {
        Error(SearchStartErrorText(e));
    }
}

// Repeats the conditions of UpdateCommands, so a call that does not come through the enabled menu
// item is refused as well.
void TOPACBrowseForm::RegistrationLetterExecute(int letter)
{
    TXarEntry* entry = SelectedEntry();
    if (!entry || !registrationOffice_ || currentUseAttribute_ != kPublisherUse) return;
    GetOPACWindows().OpenRegistrationLetter(GetConnection(), letter, TermTextOf(*entry), entry->GetText());
}

// ---------------------------------------------------------------------------

void TOPACBrowseForm::PageUpBtnClick(ui::TObject*) { PageBy(-(kTermsPerPage - 1)); }

void TOPACBrowseForm::PageDownBtnClick(ui::TObject*) { PageBy(kTermsPerPage - 1); }

// Asks how far to skip, through SkipChooser when one is set and otherwise by dialog. Top and
// Bottom outrank the count.
void TOPACBrowseForm::SkipBtnClick(ui::TObject*)
{
    bool top = false;
    bool bottom = false;
    int count = 0;
    if (SkipChooser) {
        count = SkipChooser(top, bottom);
    } else {
        auto* skip = ui::Create<TOPACScanSkipForm>(this);
        const bool ok = skip->ShowModal() == ui::mrOk;
        // The answers are read before the dialog is freed, for Cancel too, as the dialog cannot be
        // asked afterwards.
        top = skip->IsTopOfList();
        bottom = skip->IsBottomOfList();
        count = skip->GetSkipCount();
        ui::TComponent::Free(skip);
        if (!ok) return;
    }
    // A count of 0 still sends a scan: 1 - 0 = 1 puts the first heading back in first place, which
    // loads the same page again.
    if (top)
        ScanFrom(" ");
    else if (bottom)
        ScanFrom("~");
    else
        PageBy(count);
}

void TOPACBrowseForm::SelectTab(int index)
{
    BrowseTabControl->SetTabIndex(index);
    BrowseTabControlChange(this);
}

// Closes one browse and shows its left neighbour, or the first tab if there is none: closing tab 2
// shows tab 1, closing tab 0 shows the new tab 0. Closing the last browse closes the window.
void TOPACBrowseForm::DeleteTab(int index)
{
    if (index < 0 || index >= GetTabCount()) return;
    ScanData* data = static_cast<ScanData*>(BrowseTabControl->GetTabObject(index));
    // The tab goes before the ScanData it points to, so the tab control never holds a pointer to a
    // deleted browse.
    BrowseTabControl->DeleteTabObject(index);
    if (pending_ == data) pending_ = nullptr;
    scans_.erase(std::remove_if(scans_.begin(), scans_.end(), [data](const auto& s) { return s.get() == data; }),
                 scans_.end());
    if (GetTabCount() > 0) {
        SelectTab(std::max(0, index - 1));
        return;
    }
    // The rows still point to entries of the browse just deleted, so they are cleared before the
    // window closes, and hasLines_ keeps UpdateCommands from asking for a selection.
    BrowseListBox->Clear();
    hasLines_ = false;
    Close();
}

void TOPACBrowseForm::DeleteBtnClick(ui::TObject*) { DeleteTab(BrowseTabControl->GetTabIndex()); }

// The remainder leads from the last tab back to the first: with 3 tabs, (2 + 1) % 3 = 0.
void TOPACBrowseForm::NextSearchExecute(ui::TObject*)
{
    const int count = GetTabCount();
    if (count == 0) return;
    SelectTab((BrowseTabControl->GetTabIndex() + 1) % count);
}

void TOPACBrowseForm::PreviousSearchExecute(ui::TObject*)
{
    const int count = GetTabCount();
    if (count == 0) return;
    const int index = BrowseTabControl->GetTabIndex();
    SelectTab(index <= 0 ? count - 1 : index - 1);
}

void TOPACBrowseForm::NewSearchExecute(ui::TObject*) { OpenOPACSearchPage(100); }

// Setting key to 0 marks it as used, so the list does not act on it too. The page keys are used up
// even when their button is disabled; otherwise the list would scroll on its own.
void TOPACBrowseForm::FormKeyDown(ui::TObject*, ui::TKey& key, ui::TShiftState shift)
{
    const bool ctrl = (shift & ui::ssCtrl) != 0;
    if (key == ui::vk::Prior || key == ui::vk::Next) {
        ui::TButton* button = key == ui::vk::Prior ? PreviousBtn : NextBtn;
        if (button->GetEnabled()) button->Click();
        key = 0;
    } else if (ctrl && key == ui::vk::Tab) {
        if (shift & ui::ssShift)
            PreviousSearchExecute(this);
        else
            NextSearchExecute(this);
        key = 0;
    } else if (ctrl && (key == 'C' || key == 'V')) {
        ui::TMenuItem* item = key == 'C' ? CopyHeadingItem : MergeHeadingItem;
        // The menu items may not have been updated since the selection changed, so their state is
        // refreshed before it decides about the shortcut.
        UpdateCommands();
        if (item->GetEnabled()) {
            if (key == 'C')
                CopyHeadingExecute(this);
            else
                MergeHeadingExecute(this);
        }
        key = 0;
    }
}

// ---------------------------------------------------------------------------

void TOPACBrowseForm::ConnectionLost(TConnection* connection)
{
    // The reply that would have enabled the window again may never come now, so this is done
    // first.
    SetEnabled(true);
    bool currentDeleted = false;
    const int current = BrowseTabControl->GetTabIndex();
    // Runs backwards because removing a tab moves those after it down by one. The tabs still to be
    // visited keep their numbers, so the comparison with current stays right.
    for (int i = GetTabCount() - 1; i >= 0; --i) {
        auto* data = static_cast<ScanData*>(BrowseTabControl->GetTabObject(i));
        if (data->GetConnection() != connection) continue;
        if (i == current) currentDeleted = true;
        BrowseTabControl->DeleteTabObject(i);
        if (pending_ == data) pending_ = nullptr;
        scans_.erase(std::remove_if(scans_.begin(), scans_.end(), [data](const auto& s) { return s.get() == data; }),
                     scans_.end());
    }
    // A browse still waiting for its first page has no tab and is missed by the loop, so it is
    // dropped separately.
    if (newScan_ && (!newScan_->Request || newScan_->GetConnection() == connection)) {
        if (pending_ == newScan_.get()) pending_ = nullptr;
        newScan_.reset();
    }
    if (GetTabCount() == 0) {
        BrowseListBox->Clear();
        hasLines_ = false;
        SetConnection(nullptr);
        Close();
        return;
    }
    // If the visible browse survived, its page and rows are still good and nothing needs to be
    // rebuilt.
    if (currentDeleted) SelectTab(0);
}

// A notice whose connection is of another type gives null here. That matches no browse, since
// StartScan accepts none without a connection.
void TOPACBrowseForm::APIErrorHandler(TXarError& notice)
{
    ConnectionLost(dynamic_cast<TConnection*>(notice.GetConnection()));
}

// The captions contain the attribute's name in the user's language, so they are built again. Their
// text comes from StartTerm, because the request's term changes with each page.
void TOPACBrowseForm::LanguageChanged()
{
    for (int i = 0; i < GetTabCount(); ++i) {
        auto* data = static_cast<ScanData*>(BrowseTabControl->GetTabObject(i));
        data->Caption = BrowseCaption(data->UseAttribute, data->StartTerm ? data->StartTerm->GetText() : "");
        BrowseTabControl->SetTabCaption(i, BrowseTabCaption(data->Caption));
    }
    if (ScanData* data = CurrentScanData()) TermLabel->SetCaption(data->Caption);
}

// The current page as text lines, made from the same kind of data set as printing and saving use.
std::vector<std::string> TOPACBrowseForm::PageLines() const
{
    ScanData* data = CurrentScanData();
    if (!data || !data->Response) return {};
    TBrowseExportDataSet dataSet(data->Caption, data->GetConnection(), data->Response.get(), GetOPACMessage);
    TBrowseGenerator generator(GetOPACMessage);
    return generator.Lines(dataSet);
}

// Passes the current page to the output part for printing, saving or mailing. The data set gets a
// plain pointer to the response, which the browse goes on owning and replaces with the next page.
void TOPACBrowseForm::DoOutput(int command)
{
    ScanData* data = CurrentScanData();
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!data || !data->Response || !output) return;
    try {
        output->Output(command, std::make_shared<TBrowseExportDataSet>(data->Caption, data->GetConnection(),
                                                                       data->Response.get(), GetOPACMessage));
    } catch (const std::exception& e) {
        Error(ExceptionText(e));
    }
}

}  // namespace halvex
