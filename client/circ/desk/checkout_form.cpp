// "Check Out/Renew": the window's controls and menus, its opening for a
// patron or an item, the patron's card and counts, its showing and closing,
// and its links to the windows it opens.

#include "client/circ/desk/checkout_form.h"

#include <algorithm>

#include "client/circ/desk/checkout_form_internal.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;
using namespace checkout_form_internal;

namespace {

constexpr const char* kCaption = "Check Out/Renew";
constexpr int kUsePrimaryBarcode = 126;
constexpr int kUseAlternateBarcode = 125;
constexpr int kUseEitherBarcode = 121;
constexpr int kListViewOrdinary = 20023;
constexpr int kListViewSession = 20028;
constexpr int kCardView = 20006;

// The single place the installed links are kept, empty until SetCkOutWindowLinks is called. Being
// a function-local static, it exists before its first use.
std::shared_ptr<ICkOutWindowLinks>& Links()
{
    static std::shared_ptr<ICkOutWindowLinks> links;
    return links;
}

// A missing record or tag gives an empty string, so callers need no test of their own. Only the
// first occurrence of the tag is looked at.
std::string FirstSubfield(const TMARCRec* record, int tag, char code)
{
    const TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
    return field ? field->GetSubfield(code, 0) : std::string();
}

// Asks the server in one request for just those numbers the connection does not hold yet. With 2
// already held, {2, 114, 143} asks for {114, 143}; with all held nothing is sent.
void RequestMissingParameters(TConnection& connection, int kind, const std::vector<int32_t>& numbers)
{
    std::vector<int32_t> missing;
    for (int32_t number : numbers)
        if (!connection.GetConfigurationParameter(kind, number)) missing.push_back(number);
    if (!missing.empty()) connection.RequestParameters(kind, missing);
}

// The owner is the form, the parent the page or group the button stands in, and the bounds count
// from the parent's corner. Buttons that exclude one another must share a parent.
TRadioButton* NewRadio(TWinControl* parent, TComponent* owner, const char* name, const char* caption, int left,
                       int top, int width)
{
    auto* radio = new TRadioButton(owner);
    radio->SetName(name);
    radio->SetParent(parent);
    radio->SetCaption(caption);
    radio->SetBounds(left, top, width, 19);
    return radio;
}

TGroupBox* NewGroup(TWinControl* parent, TComponent* owner, const char* name, const char* caption, int left,
                    int top, int width, int height)
{
    auto* group = new TGroupBox(owner);
    group->SetName(name);
    group->SetParent(parent);
    group->SetCaption(caption);
    group->SetBounds(left, top, width, height);
    return group;
}

}  // namespace

void SetCkOutWindowLinks(std::shared_ptr<ICkOutWindowLinks> links) { Links() = std::move(links); }
std::shared_ptr<ICkOutWindowLinks> GetCkOutWindowLinks() { return Links(); }

namespace {

// Takes over opening the check-out window and passes patron searches on to the opener that was
// installed before it, so that installing this one does not lose them.
class TCheckOutOpener : public ICircWindowOpeners {
public:
    explicit TCheckOutOpener(std::shared_ptr<ICircWindowOpeners> next) : next_(std::move(next)) {}
    void SearchPatron(const TPatronSearchArgs& args) override
    {
        if (next_) next_->SearchPatron(args);
    }
    bool CheckOutForPatron(const TCheckOutArgs& args) override
    {
        // The answer concerns the patron, not the window: if the patron was found but the window
        // closed before it was seen, this is still true.
        bool found = false;
        TCircCkOutForm::CheckOutForPatron(args.Connection, args.Id, args.Access, args.ItemBarcode, &found);
        return found;
    }

private:
    std::shared_ptr<ICircWindowOpeners> next_;
};

}  // namespace

// Puts each wrapper around what is installed already. The casts look at the outermost object, so
// calling this twice in a row does not wrap a wrapper in another of its kind.
void InstallCheckOutOpener()
{
    // The group and renew session windows open from the check-out window itself.
    if (!std::dynamic_pointer_cast<TCkOutDeskLinks>(GetCkOutWindowLinks()))
        SetCkOutWindowLinks(std::make_shared<TCkOutDeskLinks>(GetCkOutWindowLinks()));
    if (std::dynamic_pointer_cast<TCheckOutOpener>(GetCircWindowOpeners())) return;
    SetCircWindowOpeners(std::make_shared<TCheckOutOpener>(GetCircWindowOpeners()));
}

// ------------------------------------------------------------------ Window

TCircCkOutForm::TCircCkOutForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircCkOutForm");
    SetCaption(kCaption);
    // Lets FormKeyDown see Ctrl+Tab and the arrow keys before the focused control does.
    SetKeyPreview(true);
    SetBounds(0, 0, 560, 420);
    SetMinSize(556, 416);
    // Must come first: everything below reads or sets these controls.
    BuildControls();
    // Both buffers exist from the start because the receipt methods use them without testing for
    // null.
    receipts_ = std::make_unique<TReceiptBuffer>(false);
    groupReceipts_ = std::make_unique<TReceiptBuffer>(true);

    TCIRCRegistryInterface registry;
    LoadReceiptOptions();
    RememberCheckoutTypeCheckbox->SetChecked(registry.GetRememberCheckoutType());
    SkipRequestedActivityCheckbox->SetChecked(registry.GetSkipRequestedActivity());
    // Without the remember option the window starts with Regular, whatever type was stored last.
    SetCheckOutType(registry.GetRememberCheckoutType() ? registry.GetDefaultCheckoutType() : 0);
    // Only Selected Time brings back its stored date and time; for the other types FormShow fills
    // in the current time.
    if (checkOutType_ == 3) {
        DateEdit->SetDateTime(registry.GetSelectedTimeCheckoutTypeDateTime());
        TimeEdit->SetDateTime(registry.GetSelectedTimeCheckoutTypeDateTime());
    }

    // An ordinary check-out window uses none of these three buttons.
    QuitButton->Hide();
    PaySessionButton->Hide();
    ShowGroupButton->Hide();

    // The handlers join once the stored choices are in: loading stores nothing.
    RegularRadio->OnClick = [this](TObject*) { CheckOutTypeClick(0); };
    InHouseRadio->OnClick = [this](TObject*) { CheckOutTypeClick(1); };
    FixedRadio->OnClick = [this](TObject*) { CheckOutTypeClick(2); };
    SelRadio->OnClick = [this](TObject*) { CheckOutTypeClick(3); };
    DateEdit->OnChange = [this](TObject* sender) { DateTimeEditChange(sender); };
    TimeEdit->OnChange = [this](TObject* sender) { DateTimeEditChange(sender); };
    RememberCheckoutTypeCheckbox->OnClick = [this](TObject* sender) { RememberCheckoutTypeCheckboxClick(sender); };
    SkipRequestedActivityCheckbox->OnClick = [this](TObject* sender) { SkipRequestedActivityCheckboxClick(sender); };
    PrintReceiptCheckBox->OnClick = [this](TObject* sender) { PrintReceiptCheckBoxClick(sender); };
    PerItemRadio->OnClick = [this](TObject* sender) { PerItemRadioClick(sender); };
    AfterAllCheckoutsRadio->OnClick = [this](TObject* sender) { AfterAllCheckoutsRadioClick(sender); };
    ByDueDateReceiptItemRadio->OnClick = [this](TObject* sender) { SortReceiptItemRadioClick(sender); };
    ByPatronReceiptItemRadio->OnClick = [this](TObject* sender) { SortReceiptItemRadioClick(sender); };
    PrintReceiptsButton->OnClick = [this](TObject* sender) { PrintReceiptsButtonClick(sender); };
    ItemNumEdit->OnChange = [this](TObject* sender) { ItemNumEditChange(sender); };
    ItemNumEdit->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        ItemNumEditKeyDown(sender, key, shift);
    };
    CkOutBtn->OnClick = [this](TObject* sender) { CkOutBtnClick(sender); };
    CkOutBook->OnChange = [this](TObject* sender) { CkOutBookChange(sender); };
    LimitsPageControl->OnChange = [this](TObject* sender) { LimitsPageControlChange(sender); };
    PatronLocations->OnChange = [this](TObject*) { RunLimitsSearch(); };
    PatronItemLocations->OnChange = [this](TObject*) { RunLimitsSearch(); };
    ItemClassGroups->OnChange = [this](TObject*) { RunLimitsSearch(); };
    OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    PaySessionButton->OnClick = [this](TObject* sender) { PaySessionButtonClick(sender); };
    ShowGroupButton->OnClick = [this](TObject* sender) { ShowGroupButtonClick(sender); };
    fcaQueue_ = std::make_shared<TFCAQueue>();
    ZavoDavizezidTimer = new TTimer(this);
    ZavoDavizezidTimer->SetEnabled(false);
    ZavoDavizezidTimer->SetInterval(1000);
    ZavoDavizezidTimer->OnTimer = [this](TObject* sender) { ZavoDavizezidTimerTimer(sender); };
    // CheckOutForPatron starts this timer when scans were kept during the opening. Every 10
    // milliseconds it looks for a modal form, and it sends the scans once none is open.
    keptScansTimer_ = new TTimer(this);
    keptScansTimer_->SetEnabled(false);
    keptScansTimer_->SetInterval(10);
    keptScansTimer_->OnTimer = [this](TObject*) {
        // Patron Access may still be closing: its keys are not this window's.
        for (TForm* form : Screen().GetForms())
            if (form->IsModal()) return;
        // Stopped before the scans are sent, so that a tick arriving during the sending cannot
        // begin it again.
        keptScansTimer_->SetEnabled(false);
        SendKeptScans();
    };
    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    // The query comes first and can refuse to close; only then does FormClose decide whether the
    // form is freed or hidden.
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TCircCkOutForm::~TCircCkOutForm() = default;

// Builds both pages and the popup menu. Except for the menu's commands, the handlers of this page
// are connected later by the constructor, after the stored choices are loaded.
void TCircCkOutForm::BuildControls()
{
    CkOutBook = new TPageControl(this);
    CkOutBook->SetName("CkOutBook");
    CkOutBook->SetParent(this);
    CkOutBook->SetBounds(0, 0, 556, 416);
    PatronCheckOutTab = new TTabSheet(this);
    PatronCheckOutTab->SetName("PatronCheckOutTab");
    PatronCheckOutTab->SetCaption("Patron Check-outs");
    PatronCheckOutTab->SetPageControl(CkOutBook);
    PatronLimitsTab = new TTabSheet(this);
    PatronLimitsTab->SetName("PatronLimitsTab");
    PatronLimitsTab->SetCaption("Patron Limits");
    PatronLimitsTab->SetPageControl(CkOutBook);

    TWinControl* page = PatronCheckOutTab;
    ItemNumLabel = NewLabel(page, this, "ItemNumLabel", "Item Barcode:", 8, 12, 80);
    ItemNumEdit = new TMaskEdit(this);
    ItemNumEdit->SetName("ItemNumEdit");
    ItemNumEdit->SetParent(page);
    ItemNumEdit->SetMaxLength(50);
    ItemNumEdit->SetBounds(90, 8, 180, 23);
    ItemNumLabel->SetFocusControl(ItemNumEdit);
    CkOutBtn = new TButton(this);
    CkOutBtn->SetName("CkOutBtn");
    CkOutBtn->SetParent(page);
    CkOutBtn->SetCaption("Check Out");
    // As the default button it is pressed by the Return that ends a scan. It stays disabled until
    // ItemNumEditChange finds text in the box, so Return on an empty box sends nothing.
    CkOutBtn->SetDefault(true);
    CkOutBtn->SetEnabled(false);
    CkOutBtn->SetBounds(278, 7, 80, 25);

    CkOutTypeGroup = NewGroup(page, this, "CkOutTypeGroup", "Check-out Type", 8, 38, 262, 96);
    RegularRadio = NewRadio(CkOutTypeGroup, this, "RegularRadio", "Regular", 8, 18, 76);
    InHouseRadio = NewRadio(CkOutTypeGroup, this, "InHouseRadio", "In-house", 86, 18, 76);
    FixedRadio = NewRadio(CkOutTypeGroup, this, "FixedRadio", "Fixed Time", 164, 18, 94);
    // The pickers have a row of their own under their radio button: in a wide
    // font the radio button and both pickers need about 300 pixels, more than
    // the group has.
    SelRadio = NewRadio(CkOutTypeGroup, this, "SelRadio", "Selected Time:", 8, 42, 104);
    DateEdit = new TDateTimePicker(this);
    DateEdit->SetName("DateEdit");
    DateEdit->SetParent(CkOutTypeGroup);
    DateEdit->SetKind(TDateTimeKind::dtkDate);
    DateEdit->SetDateMode(TDTDateMode::dmComboBox);
    DateEdit->SetBounds(26, 66, 104, 23);
    TimeEdit = new TDateTimePicker(this);
    TimeEdit->SetName("TimeEdit");
    TimeEdit->SetParent(CkOutTypeGroup);
    TimeEdit->SetKind(TDateTimeKind::dtkTime);
    TimeEdit->SetDateMode(TDTDateMode::dmUpDown);
    TimeEdit->SetBounds(134, 66, 112, 23);

    InfoGroup = NewGroup(page, this, "InfoGroup", "Information", 276, 38, 270, 72);
    NewLabel(InfoGroup, this, "FinesLabel", "Fines:", 6, 16, 36);
    // The dashes stand here and in the fields below until LoadPatron has a patron's figures.
    FinesData = NewLabel(InfoGroup, this, "FinesData", "-----", 42, 16, 46);
    NewLabel(InfoGroup, this, "RequestedLabel", "Requested:", 90, 16, 64);
    RequestedData = NewLabel(InfoGroup, this, "RequestedData", "-----", 154, 16, 40);
    NewLabel(InfoGroup, this, "BilledLabel", "Billed:", 196, 16, 38);
    BilledData = NewLabel(InfoGroup, this, "BilledData", "-----", 236, 16, 30);
    NewLabel(InfoGroup, this, "LastItemLabel", "Last Item:", 6, 34, 58);
    CategoryData = NewLabel(InfoGroup, this, "CategoryData", "-----", 66, 34, 124);
    NewLabel(InfoGroup, this, "CategoryLabel", "Category Limit:", 6, 50, 88);
    LimitData = NewLabel(InfoGroup, this, "LimitData", "-----", 96, 50, 90);
    NewLabel(InfoGroup, this, "OverdueLabel", "Overdue:", 192, 34, 52);
    OverdueData = NewLabel(InfoGroup, this, "OverdueData", "-----", 244, 34, 22);

    PatronInformationHeader = new TMultiColumnListBox(this);
    PatronInformationHeader->SetName("PatronInformationHeader");
    PatronInformationHeader->SetParent(page);
    PatronInformationHeader->AddSection("Card Label", 78);
    PatronInformationHeader->AddSection("Card Text", 302);
    PatronInformationHeader->SetVisibleHeader(false);
    PatronInformationHeader->SetBounds(8, 140, 300, 104);
    // The card is only for reading, so Tab passes it by.
    PatronInformationHeader->SetTabStop(false);

    ItemsListView = new TListView(this);
    ItemsListView->SetName("ItemsListView");
    ItemsListView->SetParent(page);
    ItemsListView->SetReadOnly(true);
    ItemsListView->SetRowSelect(true);
    ItemsListView->SetBounds(8, 250, 538, 88);

    PrintReceiptCheckBox = new TCheckBox(this);
    PrintReceiptCheckBox->SetName("PrintReceiptCheckBox");
    PrintReceiptCheckBox->SetParent(page);
    PrintReceiptCheckBox->SetCaption("Print Receipts");
    PrintReceiptCheckBox->SetBounds(316, 114, 120, 19);
    ReceiptsGroupBox = NewGroup(page, this, "ReceiptsGroupBox", "", 316, 134, 230, 110);
    PerItemRadio = NewRadio(ReceiptsGroupBox, this, "PerItemRadio", "After Each Item", 8, 6, 200);
    AfterAllCheckoutsRadio =
        NewRadio(ReceiptsGroupBox, this, "AfterAllCheckoutsRadio", "When Check-outs Are Complete", 8, 24, 200);
    ReceiptItemSortOptions = NewGroup(ReceiptsGroupBox, this, "ReceiptItemSortOptions", "Group Receipt Items By",
                                      4, 44, 222, 36);
    ByDueDateReceiptItemRadio =
        NewRadio(ReceiptItemSortOptions, this, "ByDueDateReceiptItemRadio", "Due Date", 6, 14, 80);
    ByPatronReceiptItemRadio =
        NewRadio(ReceiptItemSortOptions, this, "ByPatronReceiptItemRadio", "Patron Barcode", 92, 14, 120);
    PrintReceiptsButton = new TButton(this);
    PrintReceiptsButton->SetName("PrintReceiptsButton");
    PrintReceiptsButton->SetParent(ReceiptsGroupBox);
    PrintReceiptsButton->SetCaption("&Print");
    PrintReceiptsButton->SetBounds(154, 82, 72, 25);

    RememberCheckoutTypeCheckbox = new TCheckBox(this);
    RememberCheckoutTypeCheckbox->SetName("RememberCheckoutTypeCheckbox");
    RememberCheckoutTypeCheckbox->SetParent(page);
    RememberCheckoutTypeCheckbox->SetCaption("Remember Last Check-out Type");
    RememberCheckoutTypeCheckbox->SetBounds(8, 342, 220, 19);
    SkipRequestedActivityCheckbox = new TCheckBox(this);
    SkipRequestedActivityCheckbox->SetName("SkipRequestedActivityCheckbox");
    SkipRequestedActivityCheckbox->SetParent(page);
    SkipRequestedActivityCheckbox->SetCaption("Skip requested activity and 007 info");
    SkipRequestedActivityCheckbox->SetBounds(8, 362, 240, 19);

    auto button = [this, page](const char* name, const char* caption, int left) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(page);
        b->SetCaption(caption);
        b->SetBounds(left, 348, 80, 25);
        return b;
    };
    PaySessionButton = button("PaySessionButton", "Pay", 290);
    QuitButton = button("QuitButton", "Quit", 376);
    // Quit has no click handler; its modal result is what ends a window that was shown modally.
    QuitButton->SetModalResult(static_cast<TModalResult>(1));
    ShowGroupButton = button("ShowGroupButton", "Show Group", 462);

    PageMenu = new TPopupMenu(this);
    PageMenu->SetName("PageMenu");
    NewMenuItem(PageMenu, this, "WhatsThis1", "What's This?");
    NewMenuItem(PageMenu, this, "", "-");
    NextPageMenuItem = NewMenuItem(PageMenu, this, "NextPageMenuItem", "Next Page");
    // The same keys are handled in FormKeyDown, which sets the key to 0 once it has turned the
    // page.
    NextPageMenuItem->SetShortCut(ShortCut(vk::Tab, ssCtrl));
    PreviousPageMenuItem = NewMenuItem(PageMenu, this, "PreviousPageMenuItem", "Previous Page");
    PreviousPageMenuItem->SetShortCut(ShortCut(vk::Tab, ssCtrl | ssShift));
    NewMenuItem(PageMenu, this, "", "-");
    // The three patron commands need no fields: PageMenuPopup never hides or disables them, and
    // PatronMenuItemClick itself checks that there is a patron.
    auto* patronRecord = NewMenuItem(PageMenu, this, "PatronRecordMenuItem", "Patron Record");
    auto* patronActivity = NewMenuItem(PageMenu, this, "PatronActivityMenuItem", "Patron Activity");
    auto* patronAccount = NewMenuItem(PageMenu, this, "PatronAccountMenuItem", "Patron Account");
    ItemSeparatorMenuItem = NewMenuItem(PageMenu, this, "ItemSeparatorMenuItem", "-");
    ItemRecordMenuItem = NewMenuItem(PageMenu, this, "ItemRecordMenuItem", "Item Record");
    ItemRequestMenuItem = NewMenuItem(PageMenu, this, "ItemRequestMenuItem", "Item Requests");
    BibSeparatorMenuItem = NewMenuItem(PageMenu, this, "BibSeparatorMenuItem", "-");
    BibRecordMenuItem = NewMenuItem(PageMenu, this, "BibRecordMenuItem", "Bib Record");
    NextPageMenuItem->OnClick = [this](TObject* sender) { NextPageClick(sender); };
    PreviousPageMenuItem->OnClick = [this](TObject* sender) { PreviousPageClick(sender); };
    // The number is the page the links are asked to open: 1 for the record, 2 for the activity, 3
    // for the account.
    patronRecord->OnClick = [this](TObject*) { PatronMenuItemClick(1); };
    patronActivity->OnClick = [this](TObject*) { PatronMenuItemClick(2); };
    patronAccount->OnClick = [this](TObject*) { PatronMenuItemClick(3); };
    ItemRecordMenuItem->OnClick = [this](TObject* sender) { ItemRecordMenuItemClick(sender); };
    ItemRequestMenuItem->OnClick = [this](TObject* sender) { ItemRequestMenuItemClick(sender); };
    BibRecordMenuItem->OnClick = [this](TObject* sender) { BibRecordMenuItemClick(sender); };
    PageMenu->OnPopup = [this](TObject* sender) { PageMenuPopup(sender); };
    SetPopupMenu(PageMenu);
    // Set on the list as well as on the window, so that PageMenuPopup can tell from the popup
    // component which of them was clicked.
    ItemsListView->SetPopupMenu(PageMenu);

    BuildLimitsPage();
}

// ------------------------------------------------------------------ Opening

TCircCkOutForm* TCircCkOutForm::CheckOutForPatron(TConnection* connection, const std::string& patronId, int access,
                                                  const std::string& itemBarcode, bool* patronFound)
{
    // The window is created unseen, bound to the connection and filled by the patron search, which
    // runs the patron-only request through LoadPatron. It is returned only if the patron was found
    // and the window was not closed on the way; otherwise it is released and the caller gets
    // nullptr.
    auto* form = Create<TCircCkOutForm>(&Application());
    // Anything from the first colon on is dropped: "P0001:2" becomes "P0001".
    const size_t colon = patronId.find(':');
    form->requestedPatronId_ = colon == std::string::npos ? patronId : patronId.substr(0, colon);
    // Access 1 searches the primary barcode, 2 and 3 the alternate one. Any other value searches
    // both and leaves the kind at 0, to be settled when the record arrives.
    int use = kUseEitherBarcode;
    if (access == 1) {
        form->patronIdKind_ = 1;
        use = kUsePrimaryBarcode;
    } else if (access == 2 || access == 3) {
        form->patronIdKind_ = parameter_flags::ReadFlag(connection, 143) ? 3 : 2;
        use = kUseAlternateBarcode;
    }
    // Has to come before the search, since loading the patron uses the connection for the caption,
    // the card and the patron-only request.
    form->Bind(connection);
    bool found = false;
    if (connection) {
        TAPISearchPtr search =
            TCirculationSearch::Create(SearchConnectionOf(*connection), kCheckOutSuffix, form->requestedPatronId_, use,
                                       kCircCkOutPatSyntax, form->SkipRequestedActivityCheckbox->GetChecked());
        search->Execute();
        // "Both": the kind is the patron's own barcode (1) or the alternate
        // (2), known once the record is here, so that the patron-only
        // request already carries it.
        form->patronKindPending_ = form->patronIdKind_ == 0;
        // Reports its own errors, so a false result needs no further message here.
        found = form->HandlePatronSearch(*search, 0);
    }
    if (patronFound) *patronFound = found;
    // Filled in after the patron-only request, which needs the box empty. The barcode is only
    // placed here; this method does not send it.
    form->ItemNumEdit->SetText(itemBarcode);
    // With no window left to send them, scans kept during the opening are reported before the form
    // is released.
    if (!found || form->closedUnseen_) {
        form->RefuseKeptScans();
        form->Release();
        return nullptr;
    }
    // The answer to the patron-only request may have shown the window already.
    if (!form->GetVisible()) form->Show();
    if (!form->scansKept_.empty()) form->keptScansTimer_->SetEnabled(true);
    return form;
}

// Names the scans that were not sent. The message box can itself collect further scans in the same
// list, so the loop goes on until a box closes with none added.
void TCircCkOutForm::RefuseKeptScans()
{
    // Aloud and by its barcode, never silently; scans at this box as well.
    while (!scansKept_.empty()) {
        std::string text = FormText("LostNotCheckedOut", "Not checked out:");
        for (size_t i = 0; i < scansKept_.size(); ++i) text += (i ? ", " : " ") + scansKept_[i];
        // Emptied after the text is built and before the box opens. Scans A1 and A2 give "Not
        // checked out: A1, A2", and what the list holds afterwards came in during the box.
        scansKept_.clear();
        PlayAsteriskSound();
        MessageDlgKeepingScans(text, TMsgDlgType::mtWarning, mbOK, mbOK, scansKept_);
    }
}

// Finds the patron through an item barcode rather than a patron's. Unlike CheckOutForPatron it
// does not show the window itself; the caller gets the form, or nullptr if the search failed or
// the window was closed unseen.
TCircCkOutForm* TCircCkOutForm::RenewByItem(TConnection* connection, const std::string& itemBarcode)
{
    auto* form = Create<TCircCkOutForm>(&Application());
    form->patronIdKind_ = 1;
    form->Bind(connection);
    // Set before the search, because the patron-only request already runs inside
    // HandlePatronSearch.
    form->renewItem_ = itemBarcode;
    bool found = false;
    if (connection) {
        TAPISearchPtr search =
            TCirculationSearch::Create(SearchConnectionOf(*connection), kRenewSuffix, itemBarcode, kUseItemBarcode,
                                       kCircCkOutPatSyntax, form->SkipRequestedActivityCheckbox->GetChecked());
        search->Execute();
        found = form->HandlePatronSearch(*search, 0);
    }
    form->ItemNumEdit->SetText(itemBarcode);
    if (!found || form->closedUnseen_) {
        form->Release();
        return nullptr;
    }
    return form;
}

// Ties the window to a connection and fetches the parameters it needs. Without a connection the
// caption and limit tabs are still set up, but no location list is made.
void TCircCkOutForm::Bind(TConnection* connection)
{
    SetConnection(connection);
    if (connection) {
        // What the window reads of the server's configuration: the
        // locations, the limit pages and groups, the alternate-barcode flag,
        // the patron card view and the item classes.
        RequestMissingParameters(*connection, pkGeneral, {2, 114, 115, 116, 117, 118, 119, 143, kCardView});
        RequestMissingParameters(*connection, pkCirculation, {18});
    }
    UpdateFormCaption();
    // Made after the requests above, which bring in the locations it lists, and before the limit
    // tabs are set up.
    if (connection) locations_ = std::make_unique<TLocationList>(*connection, CurrentInstitution());
    SetUpLimitTabs();
}

// Gives -1 when there is no connection.
int TCircCkOutForm::CurrentInstitution() const
{
    if (!Connection) return -1;
    return Connection->GetCirculationParameters().GetInstitution();
}

// Takes the result of two kinds of search, told apart by limitsSearchRunning_: the limits search
// only sizes the tree, the opening search loads a patron. On false the operator has already seen
// the reason.
bool TCircCkOutForm::HandlePatronSearch(TAPISearch& search, int limitRowsExtra)
{
    if (search.Failed() || search.InErrorState()) {
        PlayAsteriskSound();
        search.ShowErrors();
        // Limits from an earlier search must not stay on display beside an error.
        LimitTree->Clear();
        return false;
    }
    if (limitsSearchRunning_) {
        limitRowsExtra_ = limitRowsExtra;
        LimitTree->Clear();
        // The totals start again with every limits search; otherwise they would add to those of
        // the search before.
        sumCurrent_ = sumMax_ = 0;
        limitResults_ = search.GetResultCount();
        // Rows for the results plus the extra ones: 5 results and 2 extra make 7. A negative count
        // is taken as 0, which leaves just the extra rows.
        LimitTree->SetRootNodeCount(std::max(limitResults_, 0) + limitRowsExtra);
        return true;
    }
    // Records count from 1, and a search with no results is not asked for one.
    TXarRecord* first = search.GetResultCount() > 0 ? search.FindRecord(1) : nullptr;
    if (const auto* record = dynamic_cast<const TXarRecCircCkOutPat*>(first)) {
        // A renew session needs just the barcode of the patron. LoadPatron would also close other
        // check-out windows and send another patron-only request.
        if (renewSession_)
            patronBarcode_ = record->GetText(1);
        else
            LoadPatron(*record);
        return true;
    }
    if (!first && search.GetResultCount() <= 0) {
        // No patron: the search's own "no hits" message when it has one.
        PlayAsteriskSound();
        if (!search.ShowErrors())
            MessageDlg("Checkout: patron " + requestedPatronId_ + " not found", TMsgDlgType::mtError, mbOK);
        return false;
    }
    // Reached when the first record is of another type, or when the search counts results but
    // yields no record; the latter is reported as "(none)".
    PlayAsteriskSound();
    MessageDlg("Checkout: Invalid record type " + (first ? first->ClassName() : std::string("(none)")) +
                   " received from server",
               TMsgDlgType::mtError, mbOK);
    return false;
}

void TCircCkOutForm::LoadPatron(const TXarRecCircCkOutPat& record)
{
    patronBarcode_ = record.GetText(1);
    // The record belongs to the search, which ends with the method that ran it, so the window
    // keeps a copy of its own for the caption, card and limit pages.
    patronRecord_ = record.PatronRecord() ? record.PatronRecord()->Clone() : TPartialPtr<TMARCRec>();
    if (patronKindPending_) {
        // Decided here rather than after the patron-only request.
        patronKindPending_ = false;
        const std::string own = TrimDeskInput(FirstSubfield(patronRecord_.get(), 15, 'a'));
        // The primary barcode stands in tag 15, subfield a. If it is "P0001", a request for
        // "P0001" gives kind 1 and one for "A77" gives kind 2. Without a record or that tag there
        // is nothing to compare, and kind 1 is taken.
        patronIdKind_ = !patronRecord_ || !patronRecord_->FindTag(15, 0) || own == TrimDeskInput(requestedPatronId_)
                            ? 1
                            : 2;
    }
    // Needs the barcode and record stored above, since both go into the caption.
    UpdateFormCaption();
    // Done only once a patron has been loaded, so a failed search leaves the other windows open.
    ReleaseOtherCheckOutWindows();

    // A negative amount is shown as zero, as are the overdue and billed counts below.
    FinesData->SetCaption(FormatCents(std::max(record.GetField(3), 0)));
    // Here a negative value has its own meaning: the count was skipped. So -1 shows the text for
    // that, while 0 is a real count and shows "0".
    const int requested = record.GetField(2);
    RequestedData->SetCaption(requested < 0 ? std::string(RequestedActivityInfoSkipped) : std::to_string(requested));
    OverdueData->SetCaption(std::to_string(std::max(record.GetField(1), 0)));
    BilledData->SetCaption(std::to_string(std::max(record.GetField(5), 0)));
    // These two describe the last item lent, and this patron has none yet in this window.
    CategoryData->SetCaption("");
    CategoryData->SetHint("");
    LimitData->SetCaption("");
    ShowPatronCard();

    CkOutBook->SetActivePage(PatronCheckOutTab);
    SetActiveControl(ItemNumEdit);
    if (!record.Messages().empty())
        ShowCirculationMessages(Connection, MessageRefsOf(record.Messages()), true, true);

    // The patron-only request: the server's answer makes the window visible.
    const std::string kept = ItemNumEdit->GetText();
    piecesHandled_ = false;
    // An empty box makes the exchange one about the patron alone. The text it held is kept aside
    // meanwhile.
    ItemNumEdit->SetText("");
    CheckOutItem();
    // If the window was closed unseen the text is not put back; the opening methods test the same
    // flag and release the form.
    if (!closedUnseen_) ItemNumEdit->SetText(kept);
}

// Starts from the bare caption each time, so repeated calls do not pile up parts. Location,
// barcode, name and the lost-connection text follow in that order, and empty ones leave no dash:
// with only a barcode known it ends in " - P0007".
void TCircCkOutForm::UpdateFormCaption()
{
    SetCaption(kCaption);
    UpdateCaption();
    std::string caption = GetCaption();
    if (Connection) {
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        const std::string location = parameters.GetLocationName(parameters.GetLocation());
        if (!location.empty()) caption += " - " + location;
    }
    if (!patronBarcode_.empty()) caption += " - " + patronBarcode_;
    const std::string name = TMARCGeneralAdapter::GetAuthorName(patronRecord_.get(), false);
    if (!name.empty()) caption += " - " + name;
    if (!lostText_.empty()) caption += " - " + lostText_;
    SetCaption(caption);
}

// Clears the card first, so that without a record or a view the box stays empty instead of showing
// the patron before.
void TCircCkOutForm::ShowPatronCard()
{
    PatronInformationHeader->Clear();
    if (!patronRecord_) return;
    std::shared_ptr<IView> view =
        TViewFactory::CreateView(Connection, kCardView, TMARCGeneralAdapter::GetRecordType(*patronRecord_),
                                 TMARCGeneralAdapter::GetBibLevel(*patronRecord_));
    auto presentation = TViewPresentationFactory::CreatePresentation(PatronInformationHeader, 0);
    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *patronRecord_).Write(0);
}

// Called from LoadPatron, once the new patron is known.
void TCircCkOutForm::ReleaseOtherCheckOutWindows()
{
    // One check-out window per desk: the others close the way the operator
    // would close them, so their receipts are offered first; one that is
    // kept open (Cancel) stays.
    for (TForm* form : Screen().GetForms()) {
        auto* other = dynamic_cast<TCircCkOutForm*>(form);
        // A window already on its way out is not asked to close a second time.
        if (!other || other == this || other->closing_) continue;
        // A window that is not visible may still be opening, or may be a session or group window
        // hidden by FormClose until its opener has taken its receipts.
        if (!other->GetVisible()) continue;
        other->Close();
    }
}

void TCircCkOutForm::FormShow(TObject*)
{
    // For the other types the pickers just show the current time; with Selected Time they must
    // keep the stored or chosen one.
    if (checkOutType_ != 3) {
        DateEdit->SetDateTime(Now());
        TimeEdit->SetDateTime(Now());
    }
    if (!renewSession_ && !groupWindow_) {
        PaySessionButton->Hide();
        QuitButton->Hide();
        ShowGroupButton->Hide();
    } else {
        // Each special window hides the button of the other kind: a renew session has no Show
        // Group, a group window no Pay.
        SetActiveControl(ItemNumEdit);
        (renewSession_ ? ShowGroupButton : PaySessionButton)->Hide();
    }
    // Done on showing and not in the constructor, because the view depends on whether this is a
    // session or group window, which is not known there.
    BindItemList();
    if (CkOutBook->GetActivePage() == PatronCheckOutTab && ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
}

// Connects the item list to the server's view that lays out its columns. It can be called again at
// any time, since the replies are kept in items_.
void TCircCkOutForm::BindItemList()
{
    const int number = renewSession_ || groupWindow_ ? kListViewSession : kListViewOrdinary;
    std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, number, ' ', ' ');
    auto presentation = TViewPresentationFactory::CreatePresentation(ItemsListView, 0);
    // Dropped before the test below: if no view can be had, there is no combiner, and code that
    // uses it has to allow for that.
    combiner_.reset();
    if (!view || !presentation) return;
    combiner_ = std::make_shared<TViewGRS1CircCkOutCombiner>(view, Connection, presentation);
    // Writes the replies received so far once more, in the order of items_, on which
    // SelectedResponse relies.
    for (const TResponsePtr& response : items_) combiner_->Combine(*response);
}

// The caption, card and list are put together while the program runs, so they are put together
// again here.
void TCircCkOutForm::LanguageChanged()
{
    UpdateFormCaption();
    ShowPatronCard();
    BindItemList();
}

// Throws whatever the message is; nothing may be routed to this handler.
void TCircCkOutForm::HandleServerMessage(TXarPDU&)
{
    throw Exception("Check Out obsolete handler used.  Please report this error.");
}

// ------------------------------------------------------------------ Closing

void TCircCkOutForm::FormCloseQuery(TObject*, bool& canClose)
{
    // Without a connection closing is never refused, and there is no question about receipts.
    if (!lostText_.empty()) {
        // The receipts were printed when the connection was lost.
        MessageDlg(LostConnectionReport(), TMsgDlgType::mtError, mbOK);
        canClose = true;
        closing_ = true;
        return;
    }
    // With 2 of 5 group items entered the operator has to confirm; No keeps the window open. Once
    // all are entered the ordinary way below applies.
    if (groupWindow_ && groupEntered_.size() < groupItems_.size()) {
        canClose = MessageDlg(FormText("GroupCheckoutCloseConfirm", GroupCheckoutCloseConfirm),
                              TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
        // Only after Yes, and only with fcaActive_, is a result written for each item already
        // entered.
        if (canClose && fcaActive_)
            for (const std::string& item : groupEntered_) {
                TFCAUtils::WriteResult(TFCAUtils::CheckOut, item, false, *fcaQueue_, false, fcaFolder_);
                ItemNumEdit->SetText("");
            }
        closing_ = canClose;
        return;
    }
    canClose = AskPrintReceipts();
    // Follows the answer, so after a Cancel the window again counts as open for
    // ReleaseOtherCheckOutWindows.
    closing_ = canClose;
}

void TCircCkOutForm::FormClose(TObject*, TCloseAction& action)
{
    // Saves the pickers once more on the way out; for types other than Selected Time this does
    // nothing.
    StoreSelectedTime();
    // A session or group window lives on hidden, where its timer would otherwise keep ticking.
    ZavoDavizezidTimer->SetEnabled(false);
    // A session or group window is released by its opener, which takes its receipts first.
    action = renewSession_ || groupWindow_ ? TCloseAction::caHide : TCloseAction::caFree;
}

// ------------------------------------------------------------------ Links

void TCkOutDeskLinks::ShowPatron(TConnection* connection, int page, const std::string& patronBarcode)
{
    // The windows for patrons and items are left to the links that were installed before this
    // object; without them the command does nothing.
    if (others_) others_->ShowPatron(connection, page, patronBarcode);
}

void TCkOutDeskLinks::ShowItem(TConnection* connection, const std::string& itemBarcode)
{
    if (others_) others_->ShowItem(connection, itemBarcode);
}

void TCkOutDeskLinks::ShowItemRequests(TConnection* connection, const std::string& itemBarcode)
{
    if (others_) others_->ShowItemRequests(connection, itemBarcode);
}

// The new window has to hold on to the reply after this call, so it is given a shared pointer
// obtained from the opener. If the opener has none for this reply, no window opens.
void TCkOutDeskLinks::OpenGroupWindow(TCircCkOutForm& opener, const TXarCkOutResponse& reply,
                                      const std::vector<std::string>& groupItems)
{
    if (TCircCkOutForm::TResponsePtr shared = opener.SharedReply(reply)) opener.OpenGroupWindow(shared, groupItems);
}

// Same condition as for the group window: without a shared reply nothing opens.
void TCkOutDeskLinks::OpenRenewSession(TCircCkOutForm& opener, const TXarCkOutResponse& reply)
{
    if (TCircCkOutForm::TResponsePtr shared = opener.SharedReply(reply)) opener.OpenRenewSessionWindow(shared);
}

}  // namespace halvex
