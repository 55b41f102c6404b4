/*
 * Leads the desk through placing or changing a request, one page at a time, with the server
 * checking the steps. Next collects the page into request_ and sends it; the reply comes back
 * through HandleReply to HandlePlaceReply, which sets patronConfirmed_ and presses Next again, and
 * this second press turns the page. The options page is checked locally, and the summary page
 * sends step 4 once more before Place sends the request itself or hands it to the callback.
 * stepUnderWay_ keeps a second step from starting while one is out, and closing_ and alive_ keep
 * late replies away from a wizard that is going or gone. Connection and request must be set before
 * the form is shown, because FormShow reads both.
 */
#include "client/circ/requests/circ_new_req_dlg.h"

#include <map>

#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/requests/message_utils.h"
#include "client/circ/receipts/request_groups.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/circ_registry.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kHeaderView = 20009;
// The one diagnostic that does not stop the wizard, provided the desk chose a type other than
// Auto; see HandlePlaceReply.
constexpr int kConditionStepRefused = 14014;

// Fallback wording for Text, under the same keys that are passed to the lookup. A key used in a
// Text call needs an entry here to have a fallback.
const std::map<std::string, std::string>& WizardDefaults()
{
    static const std::map<std::string, std::string> texts = {
        {"NewRequestFor", "New Request for"},
        {"ModifyRequestFor", "Modify Request for"},
        {"Bib", "Bib:"},
        {"Item", "Item:"},
        {"Finish", "Finish"},
        {"EnterPatronNumber", "Enter a patron barcode before proceeding."},
        {"EnterValidDate", "Enter a valid \" Not needed after:\" date"},
        {"UnsuccessfulHRLP", "Unsuccessful HRLP response!"},
    };
    return texts;
}

// Turns the radios into the number kept in field 3 of the request; 0 stands for Auto. FormShow
// maps the same numbers back to radios when a request is modified, so the two must change
// together: a Recall is sent as 2 and comes back as RecallRadio.
int TypeOfRadios(const TCircNewReqDlg& d)
{
    if (d.PageRadio->GetChecked()) return 4;
    if (d.LoanRadio->GetChecked()) return 3;
    if (d.HoldRadio->GetChecked()) return 1;
    if (d.RecallRadio->GetChecked()) return 2;
    return 0;
}

TRadioButton* NewRadio(TComponent* owner, const char* name, const char* caption)
{
    return NewRequestControl<TRadioButton>(owner, name, caption);
}

// Pages join the book in the order of the calls, and MovePage walks them by index, so that order
// is the order of the wizard. The tab is hidden because pages may be turned only through the
// buttons, which do the checks.
TTabSheet* NewPage(TComponent* owner, TPageControl* book, const char* name, const char* caption)
{
    auto* page = new TTabSheet(owner);
    page->SetName(name);
    page->SetCaption(caption);
    page->SetPageControl(book);
    page->SetTabVisible(false);
    return page;
}

}  // namespace

// Builds the controls, the layouts and the handlers, and nothing that needs a connection or a
// request; those are not set yet and are first read in FormShow.
TCircNewReqDlg::TCircNewReqDlg(TComponent* owner) : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("CircNewReqDlg");
    SetCaption("New Request");
    SetPosition(TPosition::poScreenCenter);

    HeaderGrid = new TMultiColumnListBox(this);
    HeaderGrid->SetName("HeaderGrid");
    HeaderGrid->AddSection("Label", 64);
    HeaderGrid->AddSection("Text", 265);
    HeaderGrid->SetVisibleHeader(false);
    HeaderGrid->SetTabStop(false);
    HeaderGrid->SetMinSize(340, 72);
    HeaderGrid->SetMaxSize(100000, 72);

    WizardBook = new TPageControl(this);
    WizardBook->SetName("WizardBook");
    // Seven pages with indexes 0 to 6. An inserted page shifts the later ones, and IsSkipped must
    // know it if it is not meant for everybody.
    PatronTab = NewPage(this, WizardBook, "PatronTab", "Patron");
    ReqProcessTab = NewPage(this, WizardBook, "ReqProcessTab", "ReqProcess");
    ReqTypeTab = NewPage(this, WizardBook, "ReqTypeTab", "ReqType");
    DDSInfoTab = NewPage(this, WizardBook, "DDSInfoTab", "DDSInfo");
    ReqOptionsTab = NewPage(this, WizardBook, "ReqOptionsTab", "ReqOptions");
    QuestionsTab = NewPage(this, WizardBook, "QuestionsTab", "Questions");
    ReqSummaryTab = NewPage(this, WizardBook, "ReqSummaryTab", "ReqSummary");

    // Patron.
    PatronNumLabel = new TLabel(this);
    PatronNumLabel->SetName("PatronNumLabel");
    PatronNumLabel->SetCaption("Patron Barcode:");
    PatronNumEdit = new TEdit(this);
    PatronNumEdit->SetName("PatronNumEdit");
    PatronNumLabel->SetFocusControl(PatronNumEdit);
    {
        auto& column = PatronTab->SetColumnLayout();
        column.AddForm().AddRow(PatronNumLabel, PatronNumEdit);
        column.AddStretch();
    }

    // Request process (never reached as designed).
    ReqProcessGroup = new TGroupBox(this);
    ReqProcessGroup->SetName("ReqProcessGroup");
    ReqProcessGroup->SetCaption("Request Process");
    RegularReqRadio = NewRadio(this, "RegularReqRadio", "Regular");
    // This choice is what makes IsSkipped drop the DDSInfo and Questions pages and keep the type
    // page. With the other radio disabled, it stays that way for the desk.
    RegularReqRadio->SetChecked(true);
    DDSReqRadio = NewRadio(this, "DDSReqRadio", "Document Delivery");
    DDSReqRadio->SetEnabled(false);
    {
        auto& group = ReqProcessGroup->SetColumnLayout();
        group.Add(RegularReqRadio);
        group.Add(DDSReqRadio);
        auto& column = ReqProcessTab->SetColumnLayout();
        column.Add(ReqProcessGroup);
        column.AddStretch();
    }

    // Request type.
    ReqTypeGroup = new TGroupBox(this);
    ReqTypeGroup->SetName("ReqTypeGroup");
    ReqTypeGroup->SetCaption("Request Type");
    AutoRadio = NewRadio(this, "AutoRadio", "Auto");
    AutoRadio->SetChecked(true);
    PageRadio = NewRadio(this, "PageRadio", "Page");
    LoanRadio = NewRadio(this, "LoanRadio", "Loan");
    HoldRadio = NewRadio(this, "HoldRadio", "Hold");
    RecallRadio = NewRadio(this, "RecallRadio", "Recall");
    ImmediateRecallCheck = new TCheckBox(this);
    ImmediateRecallCheck->SetName("ImmediateRecallCheck");
    ImmediateRecallCheck->SetCaption("Immediate recall:");
    // Starts disabled because Auto is checked; UpdateTypeRadios opens it for Recall.
    ImmediateRecallCheck->SetEnabled(false);
    {
        auto& group = ReqTypeGroup->SetColumnLayout();
        for (TRadioButton* radio : {AutoRadio, PageRadio, LoanRadio, HoldRadio})
            group.Add(radio);
        auto& recall = group.AddRow();
        recall.Add(RecallRadio);
        recall.AddSpacing(16);
        recall.Add(ImmediateRecallCheck);
        recall.AddStretch();
        auto& column = ReqTypeTab->SetColumnLayout();
        column.Add(ReqTypeGroup);
        column.AddStretch();
    }
    // All five radios share the handler, as leaving Recall must clear the immediate box no matter
    // which radio is chosen instead.
    for (TRadioButton* radio : {AutoRadio, PageRadio, LoanRadio, HoldRadio, RecallRadio})
        radio->OnClick = [this](TObject*) { UpdateTypeRadios(); };

    {
        auto* note = new TLabel(this);
        note->SetName("DDSInfoLabel");
        note->SetCaption("Vol/No/Pt:");
        DDSInfoTab->SetColumnLayout().Add(note);
        auto* question = new TLabel(this);
        question->SetName("QuestionLabel");
        question->SetCaption("Question #1:");
        QuestionsTab->SetColumnLayout().Add(question);
    }

    // Request options.
    ReqOptionsGroup = new TGroupBox(this);
    ReqOptionsGroup->SetName("ReqOptionsGroup");
    ReqOptionsGroup->SetCaption("Request Options");
    PickupLabel = new TLabel(this);
    PickupLabel->SetName("PickupLabel");
    PickupLabel->SetCaption("Pickup location:");
    PickupCombo = new TComboBox(this);
    PickupCombo->SetName("PickupCombo");
    PickupCombo->SetStyle(TComboBoxStyle::csDropDownList);
    PickupLabel->SetFocusControl(PickupCombo);
    PickupCombo->OnChange = [this](TObject*) { PickupComboChange(); };
    LastNeedCheck = new TCheckBox(this);
    LastNeedCheck->SetName("LastNeedCheck");
    LastNeedCheck->SetCaption("Use date:");
    LastNeedEdit = new TDateTimePicker(this);
    LastNeedEdit->SetName("LastNeedEdit");
    LastNeedEdit->SetEnabled(false);
    // The picker follows the box, and CalculateBtnClick relies on this when it reads the picker's
    // enabled state to learn whether a date is in use.
    LastNeedCheck->OnClick = [this](TObject*) { LastNeedEdit->SetEnabled(LastNeedCheck->GetChecked()); };
    auto* lastNeedLabel = new TLabel(this);
    lastNeedLabel->SetName("LastNeedLabel");
    lastNeedLabel->SetCaption("Not needed after:");
    MinPeriodLabel = new TLabel(this);
    MinPeriodLabel->SetName("MinPeriodLabel");
    MinPeriodLabel->SetCaption("Minimum period needed (days):");
    MinPeriodEdit = new TEdit(this);
    MinPeriodEdit->SetName("MinPeriodEdit");
    MinPeriodEdit->SetText("0");
    MinPeriodUpDown = new TUpDown(this);
    MinPeriodUpDown->SetName("MinPeriodUpDown");
    MinPeriodUpDown->SetMin(0);
    // Limits the arrows; text typed into the edit is read separately in CollectStep, which does
    // not check this range.
    MinPeriodUpDown->SetMax(9999);
    MinPeriodUpDown->SetAssociate(MinPeriodEdit);
    MinPeriodLabel->SetFocusControl(MinPeriodEdit);
    RequestGroupLabel = new TLabel(this);
    RequestGroupLabel->SetName("RequestGroupLabel");
    RequestGroupLabel->SetCaption("Request From Group:");
    RequestGroupCombo = new TComboBox(this);
    RequestGroupCombo->SetName("RequestGroupCombo");
    RequestGroupCombo->SetStyle(TComboBoxStyle::csDropDownList);
    RequestGroupLabel->SetFocusControl(RequestGroupCombo);
    OnlyThisItemRadio = NewRadio(this, "OnlyThisItemRadio", "Only This Item");
    OnlyThisItemRadio->SetChecked(true);
    AnyItemVolumeRadio = NewRadio(this, "AnyItemVolumeRadio", "Any Item of This Volume");
    FeeExemptCheck = new TCheckBox(this);
    FeeExemptCheck->SetName("FeeExemptCheck");
    FeeExemptCheck->SetCaption("Fee Exempt");
    auto* databaseLabel = new TLabel(this);
    databaseLabel->SetName("DatabaseItemsLabel");
    databaseLabel->SetCaption("Number of items in database:");
    DatabaseItemsEdit = new TEdit(this);
    DatabaseItemsEdit->SetName("DatabaseItemsEdit");
    // Filled from the reply to step 2, as QualifiedItemsEdit is from the reply to Calculate;
    // neither is read back into the request.
    DatabaseItemsEdit->SetReadOnly(true);
    DatabaseItemsEdit->SetTabStop(false);
    auto* qualifiedLabel = new TLabel(this);
    qualifiedLabel->SetName("QualifiedItemsLabel");
    qualifiedLabel->SetCaption("Number of items that qualify for this request:");
    QualifiedItemsEdit = new TEdit(this);
    QualifiedItemsEdit->SetName("QualifiedItemsEdit");
    QualifiedItemsEdit->SetReadOnly(true);
    QualifiedItemsEdit->SetTabStop(false);
    auto* calculateLabel = new TLabel(this);
    calculateLabel->SetName("CalculateLabel");
    calculateLabel->SetCaption("Calculate the number of qualifying items:");
    CalculateBtn = new TButton(this);
    CalculateBtn->SetName("CalculateBtn");
    CalculateBtn->SetCaption("Calculate");
    CalculateBtn->OnClick = [this](TObject* s) { CalculateBtnClick(s); };
    {
        auto& group = ReqOptionsGroup->SetColumnLayout();
        auto& form = group.AddForm();
        form.AddRow(PickupLabel, PickupCombo);
        auto& date = form.AddBoxRow(LastNeedCheck);
        date.Add(lastNeedLabel);
        date.Add(LastNeedEdit);
        auto& period = form.AddBoxRow(MinPeriodLabel);
        period.Add(MinPeriodEdit);
        period.Add(MinPeriodUpDown);
        period.AddStretch();
        form.AddRow(RequestGroupLabel, RequestGroupCombo);
        auto& scope = group.AddRow();
        scope.Add(OnlyThisItemRadio);
        scope.Add(AnyItemVolumeRadio);
        scope.AddStretch();
        group.Add(FeeExemptCheck);
        auto& column = ReqOptionsTab->SetColumnLayout();
        column.Add(ReqOptionsGroup);
        auto& counts = column.AddForm();
        counts.AddRow(databaseLabel, DatabaseItemsEdit);
        counts.AddRow(qualifiedLabel, QualifiedItemsEdit);
        counts.AddRow(calculateLabel, CalculateBtn);
        column.AddStretch();
    }

    // Summary.
    SummaryLabel = new TLabel(this);
    SummaryLabel->SetName("SummaryLabel");
    SummaryLabel->SetCaption("Request Summary:");
    InfoScroll = new TScrollBox(this);
    InfoScroll->SetName("InfoScroll");
    InfoLines = new TPanel(this);
    InfoLines->SetName("InfoLines");
    InfoLines->SetBevelOuter(TBevelCut::bvNone);
    {
        auto& scroll = InfoScroll->SetColumnLayout();
        scroll.Add(InfoLines);
        scroll.AddStretch();
        auto& column = ReqSummaryTab->SetColumnLayout();
        column.Add(SummaryLabel);
        column.Add(InfoScroll, 1);
    }

    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject* s) { CancelBtnClick(s); };
    BackBtn = new TButton(this);
    BackBtn->SetName("BackBtn");
    BackBtn->SetCaption("<   Back");
    BackBtn->SetEnabled(false);
    BackBtn->OnClick = [this](TObject* s) { BackBtnClick(s); };
    NextBtn = new TButton(this);
    NextBtn->SetName("NextBtn");
    NextBtn->SetCaption("Next   >");
    NextBtn->SetDefault(true);
    NextBtn->OnClick = [this](TObject* s) { NextBtnClick(s); };

    auto& layout = SetColumnLayout();
    layout.Add(HeaderGrid);
    layout.Add(WizardBook, 1);
    auto& buttons = layout.AddRow();
    buttons.AddStretch();
    buttons.Add(CancelBtn);
    buttons.Add(BackBtn);
    buttons.Add(NextBtn);
    SetMinSize(460, 440);

    WizardBook->SetActivePage(PatronTab);
    SetActiveControl(PatronNumEdit);
    LastNeedEdit->SetDateTime(Date());
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject*, TCloseAction& action) {
        // Marks a close that came from the window itself. The form is already on its way to being
        // freed, so a later CloseWizard must not release it a second time.
        closing_ = true;
        action = TCloseAction::caFree;
    };
}

// Callbacks hold a weak pointer to this flag and test it before they touch the form, so a reply
// that comes after the wizard is gone is dropped.
TCircNewReqDlg::~TCircNewReqDlg()
{
    *alive_ = false;
}

std::string TCircNewReqDlg::Text(const std::string& key) const
{
    return RequestWindowText("TCircNewReqDlg", key, WizardDefaults());
}

// Takes ownership; the wizard then fills this one object step by step and sends it again and
// again, so fields set in an earlier step travel with the later ones.
void TCircNewReqDlg::SetRequest(std::unique_ptr<TXarHRLPRequest> request)
{
    request_ = std::move(request);
}

TTabSheet* TCircNewReqDlg::GetCurrentPage() const { return WizardBook->GetActivePage(); }

// Does the set-up that needs the connection and the request: it fills the pages from the request,
// writes the caption and starts the search for the header. Field 7 decides the mode throughout: -1
// is a new request, anything else a change to an existing one.
void TCircNewReqDlg::FormShow(TObject*)
{
    // The tabs are hidden, which leaves the first page unshown until a page
    // is chosen again.
    WizardBook->SetActivePageIndex(-1);
    WizardBook->SetActivePage(PatronTab);
    if (PatronNumEdit->GetEnabled()) SetActiveControl(PatronNumEdit);
    LastNeedEdit->SetDateTime(Date());
    // Has to exist before the options page is entered and before the summary is built, as both
    // take their group names from it.
    groups_ = std::make_unique<TRequestGroups>(Connection);
    designOptionsHeight_ = ReqOptionsGroup->GetHeight();
    if (!request_) return;

    const int target = static_cast<int>(request_->GetField(2));
    // The choice between this item and any item of the volume is open for target 127, the item
    // case; for other targets both radios are greyed.
    OnlyThisItemRadio->SetEnabled(target == 127);
    AnyItemVolumeRadio->SetEnabled(target == 127);
    std::string caption = Text("NewRequestFor");
    if (request_->GetField(7) == -1) {
        PatronNumEdit->SetEnabled(true);
        if (TCIRCRegistryInterface().GetAutoPopulateBarcode())
            for (TForm* form : Screen().GetForms())
                if (auto* patron = dynamic_cast<TCircPatInfoForm*>(form); patron && patron->IsOpen()) {
                    // Takes the barcode from the first open patron window in the screen's order.
                    // The edit stays enabled, so the desk can still type another one.
                    PatronNumEdit->SetText(patron->GetPatronBarcode());
                    break;
                }
    } else {
        caption = Text("ModifyRequestFor");
        PatronNumEdit->SetText(request_->GetText(1));
        // A change keeps its patron. The barcode is still sent as step 1 when Next is pressed,
        // since CollectStep reads the edit whether or not it is enabled.
        PatronNumEdit->SetEnabled(false);
        // Number 0 and unknown numbers fall to the default and leave Auto checked, as the
        // constructor set it.
        switch (request_->GetField(3)) {
        case 1: HoldRadio->SetChecked(true); break;
        case 2: RecallRadio->SetChecked(true); break;
        case 3: LoanRadio->SetChecked(true); break;
        case 4: PageRadio->SetChecked(true); break;
        default: break;
        }
        // An expire date of 0 means none was set. CollectStep writes the same 0 back when the box
        // is not ticked.
        if (request_->GetExpireDate() != 0) {
            LastNeedCheck->SetChecked(true);
            LastNeedEdit->SetDateTime(request_->GetExpireDate());
        }
        // -1 means no period in the request, and the edit then keeps its 0.
        if (request_->GetField(4) != -1) MinPeriodEdit->SetText(std::to_string(request_->GetField(4)));
        // Level 4 is a request for any item of the volume. The radios are set to match, and here
        // volumeChoice_, not the target, decides whether the desk may change them.
        if (request_->GetField(1) == 4) {
            OnlyThisItemRadio->SetChecked(false);
            AnyItemVolumeRadio->SetChecked(true);
            OnlyThisItemRadio->SetEnabled(volumeChoice_);
            AnyItemVolumeRadio->SetEnabled(volumeChoice_);
        }
        FeeExemptCheck->SetChecked(request_->GetFeeExempt());
        // The modified request starts on the type page, as the patron is known.
        SetActiveControl(NextBtn);
    }
    const std::string identifier = request_->GetText(2);
    // The number of the target picks the word in the caption. For example, target 127 with
    // identifier 5001 on a new request gives "New Request for Item: 5001", while a target not
    // listed here is shown with just a colon.
    if (target == 101) caption += " " + Text("Bib") + " " + identifier;
    else if (target == 127) caption += " " + Text("Item") + " " + identifier;
    else if (target == 104) caption += " Holdings " + identifier;
    else caption += ": " + identifier;
    SetCaption(caption);
    UpdateCaption();
    // A type loaded from the request may be Recall, so the immediate box is brought into line
    // here.
    UpdateTypeRadios();

    // The requested record above the pages.
    if (Connection) {
        // The search attribute follows the target: 101 searches with 12101, 127 with 12127, and
        // whatever is left with 12104.
        const int use = target == 101 ? 12101 : target == 127 ? 12127 : 12104;
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection),
                                                            Connection->GetDefaultDatabase(), 1, use, identifier);
        // The search can end after the wizard has been destroyed, so the callback carries the flag
        // and looks at it before it uses this.
        std::weak_ptr<bool> alive = alive_;
        // The search gives up its smart pointer because it must live until its callback has run;
        // the callback then releases it, also when the wizard is gone.
        TAPISearch* running = search.release();
        running->ExecuteAndNotify(
            [this, alive](TObject*, TObject*, TAPISearch* done) {
                if (alive.lock() && *alive.lock()) HandleSearchResult(*done);
                done->Release();
            },
            this);
    }
    // No server transaction yet. SendStep leaves field 10 alone as long as this is -1.
    transactionReference_ = -1;
    // Hiding is more than looks: CollectStep sends the exemption as false when the box is not
    // visible, even if it was ticked from a loaded request.
    if (Connection && Connection->PermissionDenied("circulation.allowRequestFeeExemption")) FeeExemptCheck->Hide();
    // After the header search, which ran the message loop.
    if (PatronNumEdit->GetEnabled()) SetActiveControl(PatronNumEdit);
    else SetActiveControl(NextBtn);
}

// Writes the found record into the header grid. A failed search and a missing record both end the
// wizard, as there is then nothing to request.
void TCircNewReqDlg::HandleSearchResult(TAPISearch& search)
{
    if (search.Failed()) {
        search.ShowErrors();
        CloseWizard();
        return;
    }
    // Records are counted from 1. Both the record and its MARC part may be missing, and both cases
    // end in the same message.
    TXarRecord* record = search.GetResultCount() > 0 ? search.FindRecord(1) : nullptr;
    TMARCRec* marc = record ? record->GetMARCRecord() : nullptr;
    if (!marc) {
        MessageDlg("Request Wizard error: The bib record does not exist.", TMsgDlgType::mtError, mbOK);
        CloseWizard();
        return;
    }
    HeaderGrid->GetItems().Clear();
    // The record's type and level go into the choice of the view, so the header's lines can differ
    // from one kind of record to another.
    std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, kHeaderView, TMARCGeneralAdapter::GetRecordType(*marc),
                                                           TMARCGeneralAdapter::GetBibLevel(*marc));
    auto presentation = TViewPresentationFactory::CreatePresentation(HeaderGrid, 0);
    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *marc).Write(0);
    // Drops a first row with nothing in either column, which would take up space in a grid of
    // fixed height.
    if (HeaderGrid->GetItems().GetCount() > 0 && HeaderGrid->GetCell(0, 0).empty() && HeaderGrid->GetCell(0, 1).empty())
        HeaderGrid->GetItems().Delete(0);
}

// The one way the wizard ends itself. Several paths may call it in a row, for example
// HandlePlaceReply and then Place, and the flag makes the calls after the first do nothing.
// Release defers the deletion, so the calling method can still finish.
void TCircNewReqDlg::CloseWizard()
{
    if (closing_) return;
    closing_ = true;
    Release();
}

// Immediate recall has a meaning for Recall alone, so leaving that type clears the tick and does
// not just grey it; a return to Recall starts unticked.
void TCircNewReqDlg::UpdateTypeRadios()
{
    if (RecallRadio->GetChecked()) {
        ImmediateRecallCheck->SetEnabled(true);
    } else {
        ImmediateRecallCheck->SetChecked(false);
        ImmediateRecallCheck->SetEnabled(false);
    }
}

// Locks the buttons that could start another step or turn the page while a reply is awaited.
// Cancel stays usable. On unlocking, Back depends on the page, as there is nothing before the
// patron page.
void TCircNewReqDlg::SetStepUnderWay(bool underWay)
{
    stepUnderWay_ = underWay;
    NextBtn->SetEnabled(!underWay);
    CalculateBtn->SetEnabled(!underWay);
    BackBtn->SetEnabled(!underWay && GetCurrentPage() != PatronTab);
}

// Copies the controls of one step into request_ and marks the request with the step's number.
// False comes back for an empty barcode in step 1 alone, which is why callers of the other steps
// ignore the result. Any number but 1 and 2 takes the options branch; the callers pass 4.
bool TCircNewReqDlg::CollectStep(int step)
{
    if (step == 1) {
        const std::string barcode = TrimDeskInput(PatronNumEdit->GetText());
        if (barcode.empty()) {
            MessageDlg(Text("EnterPatronNumber"), TMsgDlgType::mtInformation, mbOK);
            return false;
        }
        request_->SetText(1, barcode);
    } else if (step == 2) {
        const int type = TypeOfRadios(*this);
        request_->SetField(3, type);
        // Both parts are tested, so the flag cannot go out with another type even if the box were
        // still ticked.
        request_->SetImmediateRecall(type == 2 && ImmediateRecallCheck->GetChecked());
    } else {
        // With nothing selected the field keeps what it had, so a modified request does not lose
        // its pickup location.
        if (Connection && PickupCombo->GetItemIndex() >= 0)
            request_->SetField(5, Connection->GetCirculationParameters().GetLocationNumber(PickupCombo->GetText()));
        if (RequestGroupCombo->GetItemIndex() >= 0) {
            auto* group = dynamic_cast<TRequestGroup*>(RequestGroupCombo->GetItems().GetObject(RequestGroupCombo->GetItemIndex()));
            if (group) request_->SetField(9, group->GetKey());
        }
        int period = 0;
        // A hidden or disabled edit counts as 0, whatever text it still holds.
        if (MinPeriodEdit->GetEnabled() && MinPeriodEdit->GetVisible()) {
            try {
                // Reads the leading number, so "12 days" gives 12. Text without one, such as an
                // empty edit, and numbers too large for an int throw and become 0.
                period = std::stoi(MinPeriodEdit->GetText());
            } catch (const std::exception&) {
                period = 0;
            }
        }
        request_->SetField(4, period);
        request_->SetExpireDate(LastNeedCheck->GetChecked() ? LastNeedEdit->GetDate() : 0);
        // Keeps the level in line with the two radios: 2 is this item, 4 any item of the volume. A
        // level of 2 with the volume radio ticked becomes 4, and if the desk goes back and ticks
        // the other radio, 4 becomes 2 again. Level 1 turns into one of the two when volumeChoice_
        // is set, and otherwise stays 1.
        const int64_t level = request_->GetField(1);
        if (level == 2 && AnyItemVolumeRadio->GetChecked()) request_->SetField(1, 4);
        else if (level == 4 && OnlyThisItemRadio->GetChecked()) request_->SetField(1, 2);
        else if (level == 1 && volumeChoice_) request_->SetField(1, AnyItemVolumeRadio->GetChecked() ? 4 : 2);
        request_->SetFeeExempt(FeeExemptCheck->GetVisible() && FeeExemptCheck->GetChecked());
    }
    // The server is told by this field which step to check. The summary page sends without
    // collecting again and so relies on the 4 left here by GoOn.
    request_->SetField(6, step);
    return true;
}

// Sends request_ as it stands and returns at once; the answer arrives in HandleReply. Callers
// collect the step first.
void TCircNewReqDlg::SendStep()
{
    if (!Connection || !request_) return;
    // Ties this step to the earlier ones with the reference from the last reply. The first step
    // has none to give.
    if (transactionReference_ != -1) request_->SetField(10, transactionReference_);
    // Locked before sending, so that the reply finds the lock in place and HandleReply can lift
    // it.
    SetStepUnderWay(true);
    std::weak_ptr<bool> alive = alive_;
    try {
        Connection->SendAsync(*request_, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (!flag || !*flag) return;
            HandleReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        // No reply will come after a failed send, so the lock is lifted here; the page stays and
        // the desk can try again.
        SetStepUnderWay(false);
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// Says which pages MovePage passes over. With Regular checked, what remains is Patron, ReqType,
// ReqOptions and ReqSummary.
bool TCircNewReqDlg::IsSkipped(TTabSheet* page) const
{
    if (page == ReqProcessTab) return true;
    if (page == ReqTypeTab) return !RegularReqRadio->GetChecked();
    if (page == DDSInfoTab || page == QuestionsTab) return !DDSReqRadio->GetChecked();
    return false;
}

// Steps at least once, then on past skipped pages, and stops at the first and last page without
// asking IsSkipped. Forward from ReqType at index 2 it passes 3 and lands on ReqOptions at 4; back
// from 2 it passes 1 and lands on Patron at 0.
void TCircNewReqDlg::MovePage(bool forward)
{
    int index = WizardBook->GetActivePageIndex();
    do {
        index += forward ? 1 : -1;
    } while (index > 0 && index < WizardBook->GetPageCount() - 1 && IsSkipped(WizardBook->GetPage(index)));
    if (index < 0 || index >= WizardBook->GetPageCount()) return;
    WizardBook->SetActivePageIndex(index);
}

// Runs twice for the patron and type pages: the desk's press sends the step, and
// HandlePlaceReply's call with patronConfirmed_ set falls through to GoOn. The lock must be lifted
// before that second call, or the first line would swallow it; HandleReply does so.
void TCircNewReqDlg::NextBtnClick(TObject*)
{
    if (stepUnderWay_ || !request_) return;
    TTabSheet* page = GetCurrentPage();
    if (page == PatronTab && !patronConfirmed_) {
        if (CollectStep(1)) SendStep();
        return;
    }
    if (page == ReqTypeTab && !patronConfirmed_) {
        // The result needs no test, as step 2 has no input that can be refused.
        CollectStep(2);
        SendStep();
        return;
    }
    // The last press sends step 4 as a final check. The request is placed from its reply, in
    // HandlePlaceReply, so a refusal at this point places nothing.
    if (page == ReqSummaryTab) {
        SendStep();
        return;
    }
    if (page == ReqOptionsTab) {
        // Today is taken at each check: a wizard left open over midnight
        // still refuses the new today.
        if (LastNeedCheck->GetChecked() && LastNeedEdit->GetDate() <= Date()) {
            MessageDlg(Text("EnterValidDate"), TMsgDlgType::mtError, mbOK);
            return;
        }
        // When target 101 has no items in the database, a last-needed date is demanded. The count
        // comes from the reply to step 2, which precedes this page.
        if (request_->GetField(2) == 101 && databaseItems_ == 0 && !LastNeedCheck->GetChecked()) {
            MessageDlg(Text("EnterValidDate"), TMsgDlgType::mtError, mbOK);
            return;
        }
    }
    GoOn();
}

// Turns to the next page and prepares it.
void TCircNewReqDlg::GoOn()
{
    MovePage(true);
    // The confirmation is good for one page. Left set, it would let the type page pass without its
    // own check by the server.
    patronConfirmed_ = false;
    BackBtn->SetEnabled(true);
    TTabSheet* page = GetCurrentPage();
    if (page == ReqTypeTab) {
        // Puts the focus on the checked type, with Auto as the answer when none of the other four
        // is.
        TRadioButton* checked = AutoRadio;
        for (TRadioButton* radio : {PageRadio, LoanRadio, HoldRadio, RecallRadio})
            if (radio->GetChecked()) checked = radio;
        SetActiveControl(checked);
    } else if (page == ReqOptionsTab) {
        // Filling happens on each move forward to this page. Back from the summary does not come
        // through here, so the desk's choices on the page survive that way.
        EnterOptionsPage();
        SetActiveControl(PickupCombo);
    } else if (page == ReqSummaryTab) {
        NextBtn->SetCaption(Text("Finish"));
        NextBtn->SetHelpContext(531);
        // Collected after the page has turned and before the summary is built, because the summary
        // is drawn from request_ and not from the controls.
        CollectStep(4);
        BuildSummary();
        SetActiveControl(NextBtn);
    }
}

// Drops the confirmation, so a page that is reached again is checked again by the server, and
// undoes the Finish caption that GoOn gave the button.
void TCircNewReqDlg::BackBtnClick(TObject*)
{
    if (stepUnderWay_) return;
    MovePage(false);
    patronConfirmed_ = false;
    NextBtn->SetCaption("Next   >");
    NextBtn->SetHelpContext(530);
    BackBtn->SetEnabled(GetCurrentPage() != PatronTab);
}

void TCircNewReqDlg::CancelBtnClick(TObject*)
{
    CloseWizard();
}

// Asks for the number of qualifying items with the same step 4 that Finish uses. The reply is told
// apart by the page, which is still the options page here.
void TCircNewReqDlg::CalculateBtnClick(TObject*)
{
    if (stepUnderWay_ || !request_) return;
    // Now carries the time of day while the picked date begins at midnight, so a date of today is
    // refused from the first moment after midnight. The first half asks for a date when target 101
    // has no items.
    if ((request_->GetField(2) == 101 && databaseItems_ == 0 && !LastNeedEdit->GetEnabled()) ||
        (LastNeedCheck->GetChecked() && Now() > LastNeedEdit->GetDate())) {
        MessageDlg(Text("EnterValidDate"), TMsgDlgType::mtError, mbOK);
        return;
    }
    CollectStep(4);
    SendStep();
}

// Fills the combos and picks their defaults: the desk's own location for a new request, the
// request's values for a changed one. Groups are filled before the pickup locations because the
// pickup choice then selects among them.
void TCircNewReqDlg::EnterOptionsPage()
{
    // Request groups.
    RequestGroupCombo->GetItems().Clear();
    // groupsAllowed_ comes with the reply to step 2. Without it the group combo stays empty, and
    // CollectStep leaves field 9 alone.
    if (!groupsAllowed_ || !groups_) {
        RequestGroupCombo->SetEnabled(false);
        RequestGroupLabel->SetEnabled(false);
    } else {
        RequestGroupCombo->SetEnabled(true);
        RequestGroupLabel->SetEnabled(true);
        groups_->FillStrings(RequestGroupCombo->GetItems());
        const TRequestGroup* group = nullptr;
        if (request_->GetField(7) == -1) {
            if (Connection) group = &groups_->FindGroupByLocation(Connection->GetCirculationParameters().GetLocation());
        } else {
            group = &groups_->FindGroup(static_cast<int32_t>(request_->GetField(9)));
        }
        // Entries are matched by the group object itself, not by name, so groups_ must stay as it
        // is while the combo is filled.
        const int index = group ? RequestGroupCombo->GetItems().IndexOfObject(group) : -1;
        // Without a match the first entry is taken, and -1 when the combo is empty; the pickup
        // combo below follows the same rule.
        RequestGroupCombo->SetItemIndex(index >= 0 ? index : (RequestGroupCombo->GetItems().GetCount() ? 0 : -1));
    }
    // Pickup locations.
    PickupCombo->GetItems().Clear();
    if (Connection) {
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        for (const TCodedName& name : parameters.GetLocationNames()) PickupCombo->GetItems().Add(name.Name);
        const int32_t location =
            request_->GetField(7) == -1 ? parameters.GetLocation() : static_cast<int32_t>(request_->GetField(5));
        const int index = PickupCombo->GetItems().IndexOf(parameters.GetLocationName(location));
        PickupCombo->SetItemIndex(index >= 0 ? index : (PickupCombo->GetItems().GetCount() ? 0 : -1));
    }
    // Run once by hand for the preselected location. It can replace the group chosen above with
    // the one that holds the pickup location.
    PickupComboChange();
    // Minimum period: hidden when circulation parameter 13 is 1.
    bool allowsPeriod = true;
    if (Connection) {
        const auto parameter = Connection->GetConfigurationParameter(2, 13);
        // A missing parameter reads as 0, which leaves the period visible.
        allowsPeriod = parameter_reads::IntegerOr(parameter_reads::ValueAt(parameter.get(), {}), 0) != 1;
    }
    MinPeriodLabel->SetVisible(allowsPeriod);
    MinPeriodEdit->SetVisible(allowsPeriod);
    MinPeriodUpDown->SetVisible(allowsPeriod);
}

// Ties the group to the pickup location: if a group holds the location, it is selected and the
// combo locked, otherwise the desk may choose.
void TCircNewReqDlg::PickupComboChange()
{
    // Lifts the lock of an earlier pickup choice before the new one is looked at; without this the
    // combo would stay locked after moving to a location that no group holds.
    if (RequestGroupCombo->GetItems().GetCount() > 0 && groupsAllowed_) RequestGroupCombo->SetEnabled(true);
    if (!Connection || !groups_ || PickupCombo->GetItemIndex() < 0) return;
    const int32_t location = Connection->GetCirculationParameters().GetLocationNumber(PickupCombo->GetText());
    for (int i = 0; i < groups_->GetCount(); ++i) {
        const TRequestGroup& group = groups_->GetGroup(i);
        if (!group.HasLocation(location)) continue;
        const int index = RequestGroupCombo->GetItems().IndexOfObject(&group);
        if (index >= 0) {
            RequestGroupCombo->SetItemIndex(index);
            RequestGroupCombo->SetEnabled(false);
        }
        // The first group holding the location decides, even when it is not in the combo; later
        // groups are not tried.
        break;
    }
}

// Lets the request describe itself in lines and lays them out on the panel. The function passed in
// turns a group key into its name, or into the bare number when there are no groups.
void TCircNewReqDlg::BuildSummary()
{
    const TRequestGroups* groups = groups_.get();
    TItemDataList lines = request_->GetInfoLines([groups](int key) {
        return groups ? groups->FindGroup(key).GetName() : std::to_string(key);
    });
    TInfoLayoutOptions options;
    options.AtLeastMinimum = false;
    options.CaptionPrefix = "Label";
    options.ValuePrefix = "Data";
    const int height = LayOutInfoLines(*InfoLines, lines, InfoScroll->GetWidth(), options);
    // The panel gets the full height of the lines, so the scroll box around it knows how far to
    // scroll.
    InfoLines->SetMinSize(0, height);
}

// Takes a message whose class is not known beforehand. Anything but a place reply means the
// exchange is out of step, and the wizard ends.
void TCircNewReqDlg::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* reply = dynamic_cast<TXarHRLPResponse*>(&pdu)) {
        HandlePlaceReply(*reply);
        return;
    }
    MessageDlg("Request Wizard received an unexpected PDU class: " + pdu.ClassName(), TMsgDlgType::mtError, mbOK);
    CloseWizard();
}

void TCircNewReqDlg::HandleReply(std::unique_ptr<TXarMessage> reply)
{
    // Must come first: HandlePlaceReply may press Next again, and that does nothing while a step
    // is under way.
    SetStepUnderWay(false);
    if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) {
        HandleServerMessage(*pdu);
        return;
    }
    // Also reached with no reply at all, as the cast of a null pointer gives null; the message
    // then says nil.
    MessageDlg("Request Wizard received an unexpected PDU class: " + (reply ? reply->ClassName() : std::string("nil")),
               TMsgDlgType::mtError, mbOK);
    CloseWizard();
}

// Decides what follows a reply: turn the page, show a count, place the request, or end. It serves
// the replies to the steps and, called from Place, the reply to the placed request itself.
void TCircNewReqDlg::HandlePlaceReply(TXarHRLPResponse& reply)
{
    // Between Release and the destructor alive_ still says true, so a reply in that gap is stopped
    // here.
    if (closing_) return;
    // A failed step: one 14014 while the type is not Auto goes on; one other
    // diagnostic keeps the page; anything else ends the wizard.
    if (!reply.IsSuccess()) {
        const bool typeNotAuto = request_->GetField(3) != 0;
        const int diagnostics = reply.GetCount(1);
        // For a Hold, a single 14014 is shown and the wizard goes on, while another single
        // diagnostic is shown and the page stays for a new choice. With Auto, or with two or more
        // diagnostics, the wizard closes after the report.
        const bool goesOn =
            typeNotAuto && diagnostics == 1 && reply.GetDiagnostic(0)->GetCondition() == kConditionStepRefused;
        reply.ReportFailure(Text("UnsuccessfulHRLP"));
        if (!goesOn) {
            if (!(typeNotAuto && diagnostics == 1)) CloseWizard();
            return;
        }
    }
    // The barcode is replaced by the text in the reply, so later steps and the summary use the
    // server's form of it.
    request_->SetText(1, reply.GetText(2));
    if (reply.GetCount(2) > 0) {
        // Cancel in the messages ends the wizard before the reply has any further effect.
        if (ShowCirculationMessages(Connection, MessageRefsOf(reply), false) == mrCancel) {
            CloseWizard();
            return;
        }
    }
    // Kept for SendStep, which puts it in the next step.
    transactionReference_ = reply.TransactionRefNumber();
    // Once set, the confirmation stays in request_ for the rest of the wizard, and case 3 and 5
    // below pass it on.
    if (THRLPUtils::AsksConfirmation(reply)) request_->SetConfirmed(true);
    // The option flag tells which step was answered: 1 the patron, 2 the type, 4 the options, and
    // 3 or 5 the placed request.
    switch (reply.GetField(5)) {
    case 1: {
        // The cast is unchecked, so the kind of payload must be tested first; the same holds for
        // case 2.
        if (reply.GetPayloadKind() == 1)
            ImmediateRecallCheck->SetChecked(static_cast<TXarHRLPFirstInfo*>(reply.GetItem(0))->GetFlag(3));
        // Marks the page as passed by the server and presses Next for the desk, which now turns
        // the page.
        patronConfirmed_ = true;
        NextBtnClick(this);
        break;
    }
    case 2: {
        // Field 6 must be above 0 for item 0 to be read. Without data the earlier count and group
        // setting stay in force.
        if (reply.GetPayloadKind() == 2 && reply.GetField(6) > 0) {
            const auto* data = static_cast<TXarHRLPSecondData*>(reply.GetItem(0));
            databaseItems_ = data->DatabaseItems;
            groupsAllowed_ = data->GroupsAllowed;
        }
        // A negative count means the server gave none, and the field is left blank; 0 is shown as
        // a count.
        DatabaseItemsEdit->SetText(databaseItems_ >= 0 ? std::to_string(databaseItems_) : std::string());
        // A number calculated for an earlier type no longer holds, so it is set back to unknown.
        QualifiedItemsEdit->SetText("?");
        patronConfirmed_ = true;
        NextBtnClick(this);
        break;
    }
    case 3:
    case 5:
        if (THRLPUtils::HandleResponse(reply, "TCircNewReqDlg", request_->GetConfirmed(), false))
            MessageDlg(GetNewMessage("CircRequestSuccess"), TMsgDlgType::mtInformation, mbOK);
        CloseWizard();
        break;
    case 4:
        // Step 4 is sent both by Calculate and by Finish. On the options page the reply is just a
        // count to show; on the summary page it clears the way for placing.
        if (GetCurrentPage() == ReqOptionsTab) {
            try {
                QualifiedItemsEdit->SetText(std::to_string(reply.GetField(7)));
            } catch (const std::exception&) {
                QualifiedItemsEdit->SetText("?");
            }
            break;
        }
        Place();
        break;
    default:
        MessageDlg("Incorrect HRLP Response option flag!", TMsgDlgType::mtError, mbOK);
        CloseWizard();
        break;
    }
}

// To be called by the owner of a callback before it goes away, since the wizard is not modal and
// holds a plain pointer. A wizard that has lost its callback sends the request itself in Place.
void TCircNewReqDlg::ForgetCallback(IRequestCallback* callback)
{
    for (TForm* form : Screen().GetForms())
        if (auto* dialog = dynamic_cast<TCircNewReqDlg*>(form); dialog && dialog->callback_ == callback)
            dialog->callback_ = nullptr;
}

// The end of the wizard: the checked request goes to the callback if there is one, or else
// straight to the server. The wizard closes on both ways, also after an error, which is shown
// first.
void TCircNewReqDlg::Place()
{
    // Replaces the step number with the real order, to place a new request or to modify an
    // existing one.
    request_->SetField(6, request_->GetField(7) == -1 ? haPlace : haModify);
    if (callback_) {
        callback_->SubmitRequest(*request_);
        CloseWizard();
        return;
    }
    try {
        // Unlike the steps, this call waits for its reply, so the result is dealt with before the
        // wizard closes.
        std::unique_ptr<TXarMessage> reply = Connection->SendRequest(*request_);
        if (auto* placed = dynamic_cast<TXarHRLPResponse*>(reply.get())) HandlePlaceReply(*placed);
        else if (auto* error = dynamic_cast<TXarError*>(reply.get()))
            MessageDlg(error->GetText(), TMsgDlgType::mtError, mbOK);
        else
            MessageDlg("Unknown message: " + (reply ? reply->ClassName() : std::string("nil")), TMsgDlgType::mtError,
                       mbOK);
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
    // Does nothing if HandlePlaceReply has closed the wizard already.
    CloseWizard();
}

// Opens the wizard without waiting for it. The form frees itself when it closes, so the returned
// pointer is good only until then, and the callback must outlive the wizard or be taken out with
// ForgetCallback.
TCircNewReqDlg* ShowNewRequestDialog(TConnection* connection, std::unique_ptr<TXarHRLPRequest> request,
                                     bool volumeChoice, IRequestCallback* callback)
{
    auto* dialog = Create<TCircNewReqDlg>(&Application());
    dialog->SetConnection(connection);
    dialog->SetRequest(std::move(request));
    dialog->SetVolumeChoice(volumeChoice);
    dialog->SetRequestCallback(callback);
    // Comes last because showing runs FormShow, which uses the connection, the request and the
    // volume choice set above.
    dialog->Show();
    return dialog;
}

}  // namespace halvex
