/*
 * Renews items for patrons, either as a session window that takes item after item or as a modal
 * group window that collects the items of one group and renews them together. A scan runs through
 * CkOutBtnClick to RenewItem, which builds the request, and SendRenewal, which sends it and hands
 * the reply to HandleRenewResponse. Handling a reply may send again: confirmations and piece
 * counts re-enter the same methods, so the member flags carry results between the nested calls.
 * Accepted replies end in AddRenewal, which keeps replies, rows and patrons in step and feeds the
 * receipts.
 */
#include "client/circ/desk/circ_renew_form.h"

#include <algorithm>
#include <cmath>

#include "client/circ/desk/checkin_services.h"
#include "client/shell/window_registry.h"
#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/desk/renew_group_scan.h"
#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSection = "TCircRenewForm";
constexpr const char* kCaption = "Renew";
// Search attribute for an item barcode. ItemRecordMenuItemClick passes the same number as text.
constexpr int kUseItemBarcode = 127;
constexpr int kUseBibRecordNumber = 12101;
// Diagnostic conditions with a treatment of their own: 4024 is shown as information and not as an
// error, 4104 opens the pieces dialog, and 4156 opens the group window.
constexpr int kDiagCancelled = 4024;
constexpr int kDiagPieces = 4104;
constexpr int kDiagGroupOnly = 4156;
// BuildItemsList picks between these two views by the window's mode; the card view lays out the
// patron's card.
constexpr int kSessionView = 20023;
constexpr int kGroupView = 20028;
constexpr int kCardView = 20006;
// Renewal types run from 6 to 9 and are sent as the transaction type. SetRenewalType uses the type
// minus 6 as an index to the radio buttons.
constexpr int kRegular = 6;
constexpr int kSelectedTime = 9;

// A lookup that returns nothing, or returns the name itself, counts as not found and gives the
// fallback.
std::string DiagnosticText(const char* name, const char* fallback)
{
    std::string text = GetDiagnosticMessage(name);
    return text.empty() || text == name ? std::string(fallback) : text;
}

TLabel* NewLabel(TWinControl* parent, TComponent* owner, const char* name, const std::string& caption, int left,
                 int top, int width)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 17);
    return label;
}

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

TMenuItem* NewMenuItem(TPopupMenu* menu, TComponent* owner, const char* name, const char* caption)
{
    auto* item = new TMenuItem(owner);
    // A separator may come without a name and is then left unnamed.
    if (*name) item->SetName(name);
    item->SetCaption(caption);
    menu->GetItems()->Add(item);
    return item;
}

TButton* NewButton(TWinControl* parent, TComponent* owner, const char* name, const char* caption, int left, int top,
                   int width)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, 25);
    return button;
}

}  // namespace

// One hook for all windows, empty until someone sets it. OpenGroupWindow calls it on the filled
// group window just before the modal showing.
std::function<void(TCircRenewForm& group)>& TCircRenewForm::OnGroupWindow()
{
    static std::function<void(TCircRenewForm&)> hook;
    return hook;
}

// Builds the controls, loads the stored choices into them and connects the handlers last. The
// mode, the connection and the patron are set afterwards, by ShowRenewWindow or StartGroupRenewal.
TCircRenewForm::TCircRenewForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircRenewForm");
    SetCaption(kCaption);
    SetBounds(0, 0, 560, 420);
    SetMinSize(556, 416);
    BuildControls();
    // One buffer collects this window's own receipts, the other those made in group mode, which
    // the opening window appends to its own when the group window has closed.
    receiptBuffer_ = std::make_unique<TReceiptBuffer>(false);
    groupReceiptBuffer_ = std::make_unique<TReceiptBuffer>(true);

    // The stored choices go in before the handlers join: loading stores nothing.
    TPrintOptions options;
    TCIRCRegistryInterface registry;
    PrintReceiptCheckBox->SetChecked(options.GetRenewPrintOption());
    PrintReceiptsButton->SetEnabled(false);
    (TPrintOptions::IsPerItemType(options.GetRenewReceiptType()) ? PerItemRadio : AfterAllCheckoutsRadio)
        ->SetChecked(true);
    (registry.GetSortRenewReceiptItems() ? ByDueDateReceiptItemRadio : ByPatronReceiptItemRadio)->SetChecked(true);
    // Follows the print choice loaded above: without receipts, their timing and sorting cannot be
    // chosen.
    EnableReceiptRadios(PrintReceiptCheckBox->GetChecked());
    RememberCheckoutTypeCheckbox->SetChecked(registry.GetRememberRenewalType());
    // The last type is stored at each click, but it is taken up here only if the operator asked to
    // have it remembered; otherwise the window starts with 6.
    SetRenewalType(registry.GetRememberRenewalType() ? registry.GetDefaultRenewalType() : kRegular);
    if (renewalType_ == kSelectedTime) {
        // Both pickers get the full stored value; SelectedDateTime later takes the day from one
        // and the time of day from the other.
        DateEdit->SetDateTime(registry.GetSelectedTimeRenewalTypeDateTime());
        TimeEdit->SetDateTime(registry.GetSelectedTimeRenewalTypeDateTime());
    }
    SkipRequestedCheckBox->SetChecked(registry.GetSkipRenewRequestedActivityInfo());

    // Both buttons start hidden. ShowRenewWindow shows Pay for a session and StartGroupRenewal
    // shows Show Group for a group, each after asking its flag.
    payButtonDesigned_ = true;
    showGroupButtonDesigned_ = true;
    PaySessionButton->Hide();
    ShowGroupButton->Hide();

    RegularRadio->OnClick = [this](TObject*) { RenewalTypeClick(6); };
    InHouseRadio->OnClick = [this](TObject*) { RenewalTypeClick(7); };
    FixedRadio->OnClick = [this](TObject*) { RenewalTypeClick(8); };
    SelRadio->OnClick = [this](TObject*) { RenewalTypeClick(9); };
    DateEdit->OnChange = [this](TObject* sender) { DateTimeEditChange(sender); };
    TimeEdit->OnChange = [this](TObject* sender) { DateTimeEditChange(sender); };
    RememberCheckoutTypeCheckbox->OnClick = [this](TObject* sender) { RememberCheckoutTypeCheckboxClick(sender); };
    SkipRequestedCheckBox->OnClick = [this](TObject* sender) { SkipRequestedCheckBoxClick(sender); };
    PrintReceiptCheckBox->OnClick = [this](TObject* sender) { PrintReceiptCheckBoxClick(sender); };
    PerItemRadio->OnClick = [this](TObject* sender) { PerItemRadioClick(sender); };
    AfterAllCheckoutsRadio->OnClick = [this](TObject* sender) { AfterAllCheckoutsRadioClick(sender); };
    ByDueDateReceiptItemRadio->OnClick = [this](TObject* sender) { SortReceiptItemRadioClick(sender); };
    ByPatronReceiptItemRadio->OnClick = [this](TObject* sender) { SortReceiptItemRadioClick(sender); };
    PrintReceiptsButton->OnClick = [this](TObject* sender) { PrintReceiptsButtonClick(sender); };
    QuitButton->OnClick = [this](TObject* sender) { QuitButtonClick(sender); };
    PaySessionButton->OnClick = [this](TObject* sender) { PaySessionButtonClick(sender); };
    ShowGroupButton->OnClick = [this](TObject* sender) { ShowGroupButtonClick(sender); };
    ItemNumEdit->OnChange = [this](TObject* sender) { ItemNumEditChange(sender); };
    ItemNumEdit->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        ItemNumEditKeyDown(sender, key, shift);
    };
    CkOutBtn->OnClick = [this](TObject* sender) { CkOutBtnClick(sender); };
    CkOutBook->OnChange = [this](TObject* sender) { CkOutBookChange(sender); };
    // Selecting another row may also report the old row's deselection. Reacting to the selection
    // alone starts one patron search and not two.
    ItemsListView->OnSelectItem = [this](TObject* sender, TListItem*, bool selected) {
        if (selected) ItemsListViewSelectItem(sender);
    };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TCircRenewForm::~TCircRenewForm() = default;

void TCircRenewForm::BuildControls()
{
    CkOutBook = new TPageControl(this);
    CkOutBook->SetName("CkOutBook");
    CkOutBook->SetParent(this);
    CkOutBook->SetBounds(0, 0, 556, 416);
    PatronCheckOutTab = new TTabSheet(this);
    PatronCheckOutTab->SetName("PatronCheckOutTab");
    PatronCheckOutTab->SetCaption("Patron Renewals");
    PatronCheckOutTab->SetPageControl(CkOutBook);

    TWinControl* page = PatronCheckOutTab;
    ItemNumLabel = NewLabel(page, this, "ItemNumLabel", "Item Barcode:", 8, 12, 80);
    ItemNumEdit = new TMaskEdit(this);
    ItemNumEdit->SetName("ItemNumEdit");
    ItemNumEdit->SetParent(page);
    ItemNumEdit->SetMaxLength(50);
    ItemNumEdit->SetBounds(90, 8, 180, 23);
    ItemNumLabel->SetFocusControl(ItemNumEdit);
    CkOutBtn = NewButton(page, this, "CkOutBtn", "Renew", 278, 7, 80);
    // The Return that ends a scanned barcode presses the default button, so a scan starts a
    // renewal without a click.
    CkOutBtn->SetDefault(true);
    // Enabled by ItemNumEditChange as soon as the barcode field holds text.
    CkOutBtn->SetEnabled(false);

    CkOutTypeGroup = NewGroup(page, this, "CkOutTypeGroup", "Renewal Type", 8, 38, 262, 96);
    RegularRadio = NewRadio(CkOutTypeGroup, this, "RegularRadio", "Regular", 8, 18, 76);
    InHouseRadio = NewRadio(CkOutTypeGroup, this, "InHouseRadio", "In-house", 86, 18, 76);
    FixedRadio = NewRadio(CkOutTypeGroup, this, "FixedRadio", "Fixed Time", 164, 18, 94);
    // The pickers have a row of their own under their radio button: in a wide
    // font the radio button and both pickers need about 300 pixels, more than
    // the group has.
    SelRadio = NewRadio(CkOutTypeGroup, this, "SelRadio", "Selected Time:", 8, 42, 104);
    SelDateLabel = NewLabel(CkOutTypeGroup, this, "SelDateLabel", "Date:", 26, 70, 0);
    SelDateLabel->Hide();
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
    FinesData = NewLabel(InfoGroup, this, "FinesData", "-----", 42, 16, 46);
    NewLabel(InfoGroup, this, "RequestedLabel", "Requested:", 90, 16, 64);
    RequestedData = NewLabel(InfoGroup, this, "RequestedData", "-----", 154, 16, 40);
    NewLabel(InfoGroup, this, "BilledLabel", "Billed:", 196, 16, 38);
    BilledData = NewLabel(InfoGroup, this, "BilledData", "-----", 236, 16, 30);
    NewLabel(InfoGroup, this, "CategoryLabel", "Last Item:", 6, 34, 58);
    CategoryData = NewLabel(InfoGroup, this, "CategoryData", "-----", 66, 34, 124);
    NewLabel(InfoGroup, this, "LimitLabel", "Category Limit:", 6, 50, 88);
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
        NewRadio(ReceiptsGroupBox, this, "AfterAllCheckoutsRadio", "When Renewals Are Complete", 8, 24, 200);
    ReceiptItemSortOptions = NewGroup(ReceiptsGroupBox, this, "ReceiptItemSortOptions", "Group Receipt Items By",
                                      4, 44, 222, 36);
    ByDueDateReceiptItemRadio =
        NewRadio(ReceiptItemSortOptions, this, "ByDueDateReceiptItemRadio", "Due Date", 6, 14, 80);
    ByPatronReceiptItemRadio =
        NewRadio(ReceiptItemSortOptions, this, "ByPatronReceiptItemRadio", "Patron Barcode", 92, 14, 120);
    PrintReceiptsButton = NewButton(ReceiptsGroupBox, this, "PrintReceiptsButton", "&Print", 154, 82, 72);

    RememberCheckoutTypeCheckbox = new TCheckBox(this);
    RememberCheckoutTypeCheckbox->SetName("RememberCheckoutTypeCheckbox");
    RememberCheckoutTypeCheckbox->SetParent(page);
    RememberCheckoutTypeCheckbox->SetCaption("Remember Last Renewal Type");
    RememberCheckoutTypeCheckbox->SetBounds(8, 342, 220, 19);
    SkipRequestedCheckBox = new TCheckBox(this);
    SkipRequestedCheckBox->SetName("SkipRequestedCheckBox");
    SkipRequestedCheckBox->SetParent(page);
    SkipRequestedCheckBox->SetCaption("Skip requested activity and 007 info");
    SkipRequestedCheckBox->SetBounds(8, 362, 240, 19);

    PaySessionButton = NewButton(page, this, "PaySessionButton", "Pay", 290, 348, 80);
    QuitButton = NewButton(page, this, "QuitButton", "Quit", 376, 348, 80);
    ShowGroupButton = NewButton(page, this, "ShowGroupButton", "Show Group", 462, 348, 80);

    // The form and the item list share this menu; PageMenuPopup finds out which of them it was
    // opened over.
    PageMenu = new TPopupMenu(this);
    PageMenu->SetName("PageMenu");
    NewMenuItem(PageMenu, this, "WhatsThisMenuItem", "What's This?");
    NewMenuItem(PageMenu, this, "", "-");
    PatronRecordMenuItem = NewMenuItem(PageMenu, this, "PatronRecordMenuItem", "Patron Record");
    PatronActivityMenuItem = NewMenuItem(PageMenu, this, "PatronActivityMenuItem", "Patron Activity");
    PatronAccountMenuItem = NewMenuItem(PageMenu, this, "PatronAccountMenuItem", "Patron Account");
    ThirdSeparatorMenuItem = NewMenuItem(PageMenu, this, "ThirdSeparatorMenuItem", "-");
    ItemRecordMenuItem = NewMenuItem(PageMenu, this, "ItemRecordMenuItem", "Item Record");
    ItemRequestMenuItem = NewMenuItem(PageMenu, this, "ItemRequestMenuItem", "Item Requests");
    FourthSeparatorMenuItem = NewMenuItem(PageMenu, this, "FourthSeparatorMenuItem", "-");
    BibRecordMenuItem = NewMenuItem(PageMenu, this, "BibRecordMenuItem", "Bib Record");
    // The numbers 1 to 3 reach the patron window as the request's Kind and so choose the page to
    // open.
    PatronRecordMenuItem->OnClick = [this](TObject*) { PatronMenuItemClick(1); };
    PatronActivityMenuItem->OnClick = [this](TObject*) { PatronMenuItemClick(2); };
    PatronAccountMenuItem->OnClick = [this](TObject*) { PatronMenuItemClick(3); };
    ItemRecordMenuItem->OnClick = [this](TObject* sender) { ItemRecordMenuItemClick(sender); };
    ItemRequestMenuItem->OnClick = [this](TObject* sender) { ItemRequestMenuItemClick(sender); };
    BibRecordMenuItem->OnClick = [this](TObject* sender) { BibRecordMenuItemClick(sender); };
    PageMenu->OnPopup = [this](TObject* sender) { PageMenuPopup(sender); };
    SetPopupMenu(PageMenu);
    ItemsListView->SetPopupMenu(PageMenu);
}

// The lookup may return nothing, the bare key or the full unit key when it has no text. The
// fallback replaces all three, so an operator does not read a key.
std::string TCircRenewForm::Text(const char* key, const char* fallback) const
{
    std::string text = GetUnitMessage(kSection, key);
    if (text.empty() || text == key || text == GetUnitMessageKey(kSection, key)) text = fallback;
    return text;
}

// ------------------------------------------------------------------ Opening

TCircRenewForm* TCircRenewForm::ShowRenewWindow()
{
    // Without a handler the window opens on a null connection; RenewSessionItem then returns
    // before doing anything.
    TConnectionHandler* handler = GetConnectionHandler();
    return ShowRenewWindow(handler ? handler->GetCurrentConnection() : nullptr);
}

TCircRenewForm* TCircRenewForm::ShowRenewWindow(TConnection* connection)
{
    auto* form = Create<TCircRenewForm>(&Application());
    // The window keeps the connection it opened on: a later change of the
    // current connection does not move its renewals elsewhere.
    form->SetConnection(connection);
    form->ItemNumEdit->SetText("");
    // Session mode makes AddRenewal store a patron for each row, which the row selection and Pay
    // depend on.
    form->sessionMode_ = true;
    if (form->payButtonDesigned_) form->PaySessionButton->Show();
    // Shown non-modally, so the caller gets the pointer back at once. FormClose frees a session
    // window, and the pointer must not be used after that.
    form->Show();
    return form;
}

// Turns a newly created window into a group window. It must run after SetConnection, because the
// patron card needs the connection, and before the first AddRenewal, because it sets the mode and
// empties the list of entered items.
void TCircRenewForm::StartGroupRenewal(const TMARCRec* patronMARC, const std::string& patronBarcode,
                                       const std::string& fines, const std::string& requested,
                                       const std::string& overdue, const std::string& billed,
                                       const std::string& category, const std::string& limit, int renewalType,
                                       TDateTime date, TDateTime time)
{
    groupMode_ = true;
    sessionMode_ = false;
    // The group window works on its own copy of the patron record, independent of what the opener
    // does with its record.
    patronMARC_ = patronMARC ? patronMARC->Clone() : TPartialPtr<TMARCRec>();
    patronBarcode_ = patronBarcode;
    FinesData->SetCaption(fines);
    RequestedData->SetCaption(requested);
    OverdueData->SetCaption(overdue);
    BilledData->SetCaption(billed);
    CategoryData->SetCaption(category);
    CategoryData->SetHint(category);
    LimitData->SetCaption(limit);
    ShowPatronCard();

    // Goes to SetRenewalType and not through RenewalTypeClick, so taking over the opener's type
    // does not store it as the default.
    SetRenewalType(renewalType);
    if (renewalType == kSelectedTime) {
        DateEdit->SetDateTime(date);
        TimeEdit->SetDateTime(time);
    }
    PaySessionButton->Hide();
    ShowGroupButton->SetVisible(showGroupButtonDesigned_);
    PrintReceiptsButton->Hide();
    SetCaption(Text("GroupCheckoutRenewCaption", GroupCheckoutRenewCaption));
    groupEntered_.clear();

    // The group's receipts go to the opener at the end; the stored choice
    // stays "After Each Item".
    if (PerItemRadio->GetChecked()) {
        AfterAllCheckoutsRadio->SetChecked(true);
        // Must follow the change of the radio button: AfterAllCheckoutsRadioClick stores
        // ReceiptAfterAll when it runs, and this line puts the operator's own choice back.
        TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptPerItem);
    }
    PerItemRadio->SetEnabled(false);
    AfterAllCheckoutsRadio->SetEnabled(false);
}

// ------------------------------------------------------------------ Patron

void TCircRenewForm::ShowPatron(const TXarRecCircCkOutPat& record)
{
    patronBarcode_ = record.GetText(1);
    patronMARC_ = record.PatronRecord() ? record.PatronRecord()->Clone() : TPartialPtr<TMARCRec>();
    UpdatePatronCaption();
    // Negative amounts and counts are shown as 0, so a field reading -1 appears as no fines.
    FinesData->SetCaption(FormatCents(std::max(record.GetField(3), 0)));
    // A negative count means that the activity was not looked up. It gets a text of its own, since
    // 0 would claim that nothing is requested: -1 shows the skipped text, 3 shows "3".
    const int requested = record.GetField(2);
    RequestedData->SetCaption(requested < 0 ? Text("RequestedActivityInfoSkipped", RequestedActivityInfoSkipped)
                                            : std::to_string(requested));
    OverdueData->SetCaption(std::to_string(std::max(record.GetField(1), 0)));
    BilledData->SetCaption(std::to_string(std::max(record.GetField(5), 0)));
    ShowPatronCard();
    CkOutBook->SetActivePage(PatronCheckOutTab);
    FocusBarcode();
    // The messages come last because their window is modal: the operator reads them with the
    // patron already on display. The answer is not used.
    if (!record.Messages().empty())
        ShowCirculationMessages(Connection, MessageRefsOf(record.Messages()), true, true);
}

// Builds a session caption afresh from kCaption each time, so repeated calls do not pile up parts.
// Empty parts are left out with their dash: a location Main and a barcode 21001 without a name end
// the caption in " - Main - 21001".
void TCircRenewForm::UpdatePatronCaption()
{
    if (groupMode_) {
        SetCaption(Text("GroupCheckoutRenewCaption", GroupCheckoutRenewCaption));
        return;
    }
    SetCaption(kCaption);
    UpdateCaption();
    std::string caption = GetCaption();
    if (Connection) {
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        const std::string location = parameters.GetLocationName(parameters.GetLocation());
        if (!location.empty()) caption += " - " + location;
    }
    if (!patronBarcode_.empty()) caption += " - " + patronBarcode_;
    const std::string name = TMARCGeneralAdapter::GetAuthorName(patronMARC_.get(), false);
    if (!name.empty()) caption += " - " + name;
    SetCaption(caption);
}

// Clears the card before checking anything, so a missing patron record or connection leaves an
// empty card and not the previous patron's.
void TCircRenewForm::ShowPatronCard()
{
    PatronInformationHeader->Clear();
    if (!patronMARC_ || !Connection) return;
    std::shared_ptr<IView> view =
        TViewFactory::CreateView(Connection, kCardView, TMARCGeneralAdapter::GetRecordType(*patronMARC_),
                                 TMARCGeneralAdapter::GetBibLevel(*patronMARC_));
    auto presentation = TViewPresentationFactory::CreatePresentation(PatronInformationHeader, 0);
    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *patronMARC_).Write(0);
}

// Takes the patron from a finished search and returns whether there was one. On failure the
// current patron stays as it was and the operator has been told. With display false only the
// members change, which lets RenewSessionItem renew for the patron before showing the record.
bool TCircRenewForm::TakePatronRecord(TAPISearch& search, bool display)
{
    // A null result covers a failed search, an error state and an empty result alike. Records
    // count from 1.
    TXarRecord* first = !search.Failed() && !search.InErrorState() && search.GetResultCount() > 0
                            ? search.FindRecord(1)
                            : nullptr;
    if (!first) {
        PlayAsteriskSound();
        search.ShowErrors();
        return false;
    }
    const auto* record = dynamic_cast<const TXarRecCircCkOutPat*>(first);
    if (!record) {
        PlayAsteriskSound();
        MessageDlg("Checkout: Invalid record type " + first->ClassName() + " received from server",
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    // Cloned because the search owns the record and may be gone long before this window stops
    // using the patron.
    patronMARC_ = record->PatronRecord() ? record->PatronRecord()->Clone() : TPartialPtr<TMARCRec>();
    patronBarcode_ = record->GetText(1);
    if (display) ShowPatron(*record);
    return true;
}

// Reads the fines and overdue figures again after a renewal, since the record shown was fetched
// before it. It searches by the item just renewed. A failed search is silent and leaves the old
// figures, because the renewal itself has succeeded.
void TCircRenewForm::RefreshPatronTotals()
{
    if (!Connection) return;
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), kRenewSuffix, lastItemBarcode_,
                                                      kUseItemBarcode, kCircCkOutPatSyntax, false);
    search->Execute();
    if (search->Failed() || search->GetResultCount() <= 0) return;
    if (const auto* record = dynamic_cast<const TXarRecCircCkOutPat*>(search->FindRecord(1))) {
        FinesData->SetCaption(FormatCents(std::max(record->GetField(3), 0)));
        OverdueData->SetCaption(std::to_string(std::max(record->GetField(1), 0)));
    }
}

// ------------------------------------------------------------------ Showing

void TCircRenewForm::FormShow(TObject*)
{
    // For the selected-time type the pickers already hold the stored or handed-over value and must
    // keep it; for the others they start at the present moment.
    if (renewalType_ != kSelectedTime) {
        DateEdit->SetDateTime(Now());
        TimeEdit->SetDateTime(Now());
    }
    if (groupMode_)
        PaySessionButton->Hide();
    else
        ShowGroupButton->Hide();
    // Has to wait for the showing, because the view depends on the mode and the connection, which
    // are set after construction. Replies added before this point get their rows here.
    BuildItemsList();
    FocusBarcode();
}

void TCircRenewForm::FocusBarcode()
{
    // The field cannot take the focus while it is disabled, as it is after a group batch, and then
    // the focus stays where it is.
    if (CkOutBook->GetActivePage() == PatronCheckOutTab && ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
}

void TCircRenewForm::BuildItemsList()
{
    itemsViewNumber_ = groupMode_ ? kGroupView : kSessionView;
    std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, itemsViewNumber_, ' ', ' ');
    auto presentation = TViewPresentationFactory::CreatePresentation(ItemsListView, 0);
    // Dropped before the check, so a missing view leaves no combiner; AddRenewal then keeps the
    // replies without writing rows.
    combiner_.reset();
    if (!view || !presentation) return;
    combiner_ = std::make_shared<TViewGRS1CircCkOutCombiner>(view, Connection, presentation);
    // Writes the kept replies again in their old order, which keeps each row's index equal to its
    // index in responses_ and sessionPatrons_.
    for (const TResponsePtr& response : responses_) combiner_->Combine(*response);
}

// Everything drawn from translated views or texts is rebuilt here; the kept replies supply the
// rows, so no request is sent for them.
void TCircRenewForm::LanguageChanged()
{
    UpdatePatronCaption();
    ShowPatronCard();
    // The mode's own view: a group window keeps its group list.
    BuildItemsList();
}

// ------------------------------------------------------------------ Options

void TCircRenewForm::SetRenewalType(int type)
{
    // A stored value outside the range falls back to 6, which also keeps the index below within
    // the array: 5 and 10 both become 6.
    if (type < 6 || type > 9) type = kRegular;
    renewalType_ = type;
    // The order must follow the type numbers, as 9 minus 6 picks the fourth entry, SelRadio.
    TRadioButton* radios[] = {RegularRadio, InHouseRadio, FixedRadio, SelRadio};
    // Checked only when it is not checked yet, so a call that comes from the button's own click
    // does not set it again.
    if (!radios[type - 6]->GetChecked()) radios[type - 6]->SetChecked(true);
    DateEdit->SetEnabled(type == kSelectedTime);
    TimeEdit->SetEnabled(type == kSelectedTime);
}

// The operator's click is stored whether or not the type is to be remembered; the constructor
// decides if the stored value is used.
void TCircRenewForm::RenewalTypeClick(int type)
{
    SetRenewalType(type);
    TCIRCRegistryInterface().SetDefaultRenewalType(type);
}

// Joins the whole days of the date picker with the day fraction of the time picker. A date of
// 45000.25 and a time of 44000.5 give 45000.5, noon of the chosen day.
TDateTime TCircRenewForm::SelectedDateTime() const
{
    const double day = std::floor(DateEdit->GetDate());
    const double time = TimeEdit->GetTime() - std::floor(TimeEdit->GetTime());
    return day + time;
}

void TCircRenewForm::StoreSelectedTime()
{
    // For other types the pickers merely hold the moment of showing, which must not overwrite the
    // time stored earlier.
    if (renewalType_ != kSelectedTime) return;
    TCIRCRegistryInterface().SetSelectedTimeRenewalTypeDateTime(SelectedDateTime());
}

void TCircRenewForm::DateTimeEditChange(TObject*) { StoreSelectedTime(); }

void TCircRenewForm::RememberCheckoutTypeCheckboxClick(TObject*)
{
    TCIRCRegistryInterface().SetRememberRenewalType(RememberCheckoutTypeCheckbox->GetChecked());
}

void TCircRenewForm::SkipRequestedCheckBoxClick(TObject*)
{
    TCIRCRegistryInterface().SetSkipRenewRequestedActivityInfo(SkipRequestedCheckBox->GetChecked());
}

void TCircRenewForm::EnableReceiptRadios(bool enabled)
{
    for (TRadioButton* radio :
         {PerItemRadio, AfterAllCheckoutsRadio, ByDueDateReceiptItemRadio, ByPatronReceiptItemRadio})
        radio->SetEnabled(enabled);
}

// Stores the choice and brings the dependent controls in line with it.
void TCircRenewForm::PrintReceiptCheckBoxClick(TObject*)
{
    const bool checked = PrintReceiptCheckBox->GetChecked();
    TPrintOptions().SetRenewPrintOption(checked);
    EnableReceiptRadios(checked);
    // EnableReceiptRadios has just switched on all four buttons. In a group window the two for the
    // timing must stay locked, because its receipts are handed to the opener at the end.
    if (groupMode_) {
        PerItemRadio->SetEnabled(false);
        AfterAllCheckoutsRadio->SetEnabled(false);
    }
    // Printing is offered when receipts are wanted and at least one of the buffers holds lines.
    PrintReceiptsButton->SetEnabled(checked &&
                                    (receiptBuffer_->GetLineCount() > 0 || groupReceiptBuffer_->GetLineCount() > 0));
}

void TCircRenewForm::PerItemRadioClick(TObject*) { TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptPerItem); }

void TCircRenewForm::AfterAllCheckoutsRadioClick(TObject*)
{
    TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptAfterAll);
}

// Serves both sort buttons by reading the due-date one: true stands for due date and false for
// patron barcode.
void TCircRenewForm::SortReceiptItemRadioClick(TObject*)
{
    TCIRCRegistryInterface().SetSortRenewReceiptItems(ByDueDateReceiptItemRadio->GetChecked());
}

// ------------------------------------------------------------------ Keys and commands

void TCircRenewForm::ItemNumEditChange(TObject*) { CkOutBtn->SetEnabled(!ItemNumEdit->GetText().empty()); }

// F5 brings back the barcode of the last renewal attempt with the caret behind it. Setting the key
// to 0 marks it as used, so nothing else acts on F5.
void TCircRenewForm::ItemNumEditKeyDown(TObject*, TKey& key, TShiftState)
{
    if (key != vk::F5) return;
    ItemNumEdit->SetText(lastItemBarcode_);
    ItemNumEdit->SetSelStart(static_cast<int>(lastItemBarcode_.size()));
    key = 0;
}

void TCircRenewForm::CkOutBookChange(TObject*) { FocusBarcode(); }

void TCircRenewForm::QuitButtonClick(TObject*) { Close(); }

void TCircRenewForm::PaySessionButtonClick(TObject*)
{
    // Passes one patron per row, so a patron with several renewals in the session appears several
    // times. Without a payment service the click does nothing.
    if (auto payment = GetSessionPayment()) payment->ShowSessionPayment(sessionPatrons_);
}

void TCircRenewForm::ShowGroupButtonClick(TObject*)
{
    // The first item stands for the whole group when the group manager is asked; an empty group
    // has nothing to ask for.
    if (groupItems_.empty()) return;
    if (auto manager = GetShowGroupManager()) manager->ShowItemGroup(groupItems_.front());
}

// Brings back the patron whose renewal made the selected row. AddRenewal also selects its new row,
// after it has stored the patron, so the index is valid then too.
void TCircRenewForm::ItemsListViewSelectItem(TObject*)
{
    if (!sessionMode_ || !Connection) return;
    const int index = ItemsListView->GetItemIndex();
    if (index < 0 || index >= static_cast<int>(sessionPatrons_.size())) return;
    const std::string& patron = sessionPatrons_[static_cast<size_t>(index)];
    if (patron.empty()) return;
    // Read from the settings, where SkipRequestedCheckBoxClick stores each change of the check
    // box.
    const bool skip = TCIRCRegistryInterface().GetSkipRenewRequestedActivityInfo();
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), kRenewSuffix, patron,
                                                      kCircUsePatronBarcode, kCircCkOutPatSyntax, skip);
    search->Execute();
    TakePatronRecord(*search, true);
}

// Gives the reply behind the selected row, or null when nothing is selected. A group window
// answers with its first reply whatever row is selected, and with null when it has none.
TCircRenewForm::TResponsePtr TCircRenewForm::SelectedResponse() const
{
    const int index = groupMode_ ? 0 : ItemsListView->GetItemIndex();
    if (index < 0 || index >= static_cast<int>(responses_.size())) return nullptr;
    return responses_[static_cast<size_t>(index)];
}

void TCircRenewForm::PageMenuPopup(TObject*)
{
    // The item and bib entries make sense over the list alone: elsewhere they are hidden, and over
    // the list they are greyed while no row is selected.
    const bool overItems = PageMenu->GetPopupComponent() == ItemsListView;
    const bool selected = ItemsListView->GetSelected() != nullptr;
    for (TMenuItem* item : {ThirdSeparatorMenuItem, ItemRecordMenuItem, ItemRequestMenuItem, FourthSeparatorMenuItem,
                            BibRecordMenuItem}) {
        item->SetVisible(overItems);
        item->SetEnabled(selected);
    }
}

// Through the window registry, as the other desk windows open them, with
// this window disabled meanwhile.
void TCircRenewForm::OpenDeskWindow(const char* className, int kind, std::vector<std::string> marks)
{
    SetEnabled(false);
    TWindowRequest request;
    request.ClassName = className;
    request.Connection = Connection;
    // The patron window gets a page number from 1 to 3 here; the item windows get -1.
    request.Kind = kind;
    request.Marks = std::move(marks);
    OpenModuleWindow(request);
    SetEnabled(true);
}

// In a session the patron is the one of the selected row, and patronBarcode_ is overwritten with
// it, or emptied when no row is selected, which leads to the message below. A group window has one
// patron and uses that.
void TCircRenewForm::PatronMenuItemClick(int page)
{
    if (sessionMode_) {
        const int index = ItemsListView->GetItemIndex();
        patronBarcode_ = index >= 0 && index < static_cast<int>(sessionPatrons_.size())
                             ? sessionPatrons_[static_cast<size_t>(index)]
                             : std::string();
    }
    if (patronBarcode_.empty()) {
        MessageDlg(Text("MakePatronSelection", MakePatronSelection), TMsgDlgType::mtError, mbOK);
        return;
    }
    OpenDeskWindow("TCircPatInfoForm", page, {patronBarcode_});
}

void TCircRenewForm::ItemRecordMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    if (!response) return;
    // Text 1 of a reply is the item's barcode, the same value ConfirmRenewal sends back as the
    // item. The second mark tells which attribute the first one belongs to.
    OpenDeskWindow("TItemInformationForm", -1, {response->GetText(1), "127"});
}

void TCircRenewForm::ItemRequestMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    if (!response) return;
    OpenDeskWindow("TCircViewRequestsForm", -1, {response->GetText(1)});
}

void TCircRenewForm::BibRecordMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    // A record number of 0 or less means that there is no bib record to search for.
    if (!response || !Connection || response->GetField(14) <= 0) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 1, kUseBibRecordNumber,
                                                        std::to_string(response->GetField(14)));
    TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
}

// ------------------------------------------------------------------ Closing

void TCircRenewForm::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = true;
    if (groupMode_) {
        // The entered list holds no barcode twice, so its size can be compared with the group's:
        // with 2 of 3 items entered the operator is asked, and No keeps the window open.
        if (groupEntered_.size() < groupItems_.size())
            canClose = MessageDlg(Text("GroupCheckoutCloseConfirm", GroupCheckoutCloseConfirm),
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
        return;
    }
    // Cancel in the receipts question keeps the session window open.
    canClose = AskReceipts();
}

void TCircRenewForm::FormClose(TObject*, TCloseAction& action)
{
    // Saves the pickers once more at closing, in case their last value has not been stored by a
    // change event.
    StoreSelectedTime();
    // A group window is released by its opener, which takes its receipts first.
    action = groupMode_ ? TCloseAction::caHide : TCloseAction::caFree;
}

// ------------------------------------------------------------------ The exchange

void TCircRenewForm::CkOutBtnClick(TObject*)
{
    if (groupMode_)
        ProcessGroupItem();
    else
        RenewSessionItem();
}

// Works in two steps: a search by item barcode finds the patron who holds the item, then the
// renewal is sent. Without a patron nothing is renewed and the field is cleared for the next scan.
void TCircRenewForm::RenewSessionItem()
{
    if (!Connection) return;
    const std::string barcode = TrimDeskInput(ItemNumEdit->GetText());
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), kRenewSuffix, barcode,
                                                      kUseItemBarcode, kCircCkOutPatSyntax,
                                                      SkipRequestedCheckBox->GetChecked());
    search->Execute();
    if (!TakePatronRecord(*search, false)) {
        ItemNumEdit->SetText("");
        return;
    }
    // The patron is shown once the renewal has gone through, from the record found before it;
    // RefreshPatronTotals then corrects the figures the renewal may have changed.
    if (RenewItem()) {
        if (const auto* record = dynamic_cast<const TXarRecCircCkOutPat*>(search->FindRecord(1))) ShowPatron(*record);
        RefreshPatronTotals();
    }
}

void TCircRenewForm::ProcessGroupItem()
{
    const std::string barcode = TrimDeskInput(ItemNumEdit->GetText());
    // Has four outcomes: not in the group, already entered, entered with others still to come, and
    // entered as the last one. The last falls through to the batch below, and no request is sent
    // before that.
    const TGroupScan scan = EnterGroupItem(groupItems_, groupEntered_, barcode);
    if (scan == TGroupScan::NotInGroup || scan == TGroupScan::AlreadyEntered) {
        MessageDlg(scan == TGroupScan::NotInGroup
                       ? Text("NonGroupedItemMessage", NonGroupedItemMessage)
                       : Text("GroupedItemAlreadyEnteredMessage", GroupedItemAlreadyEnteredMessage),
                   TMsgDlgType::mtError, mbOK);
        ItemNumEdit->SetText("");
        return;
    }
    if (scan == TGroupScan::Entered) {
        TListItem* row = ItemsListView->GetItems().Add();
        row->SetCaption(barcode);
        ItemNumEdit->SetText("");
        SetEnabled(true);
        FocusBarcode();
        return;
    }
    // The last one is in: the whole group, in the server's order, until
    // one fails or the operator cancels the first.
    ItemsListView->GetItems().Clear();
    // The rows so far are scanned barcodes and the reply that opened the window. The batch renews
    // the whole group, that item included, and builds rows and replies anew; keeping the old ones
    // would list items twice.
    responses_.clear();
    groupCancelled_ = false;
    for (size_t i = 0; i < groupItems_.size(); ++i) {
        const bool ok = RenewItem(groupItems_[i]);
        // A failure stops the batch at any item, a cancelled question at the first alone. A
        // cancelled item may still report success, since its first reply was one: at index 0 that
        // stops the loop, while at index 1 the flag is put back to false and the batch goes on.
        groupCancelled_ = !ok || (i == 0 && groupCancelled_);
        if (groupCancelled_) break;
    }
    // A batch runs once per window, so no further barcode is taken, whether it finished or
    // stopped.
    ItemNumEdit->SetEnabled(false);
}

// Renews one item and returns whether it went through. An empty barcode means a single renewal
// from the input field, any other a step of a group batch. It can be re-entered from AskPieces
// while the outer call is still handling its reply.
bool TCircRenewForm::RenewItem(const std::string& barcode)
{
    FocusBarcode();
    const bool group = !barcode.empty();
    // Kept beyond the call for F5, for RefreshPatronTotals and for repeating the renewal with a
    // piece count.
    lastItemBarcode_ = group ? barcode : TrimDeskInput(ItemNumEdit->GetText());
    // Answers of the previous item must not reach this one: a leftover viewPatronChosen_ would
    // open the patron window after the next refusal.
    viewPatronChosen_ = payFlag_ = sessionFlag_ = groupFlag_ = false;
    piecesRerunSucceeded_ = false;
    // The window is disabled while the server is asked, so that a second scan cannot start another
    // renewal; each way out enables it again.
    SetEnabled(false);
    bool success = false;
    try {
        TXarCkOutRequest request(Connection);
        request.SetTransactionType(renewalType_);
        request.SetItem(lastItemBarcode_);
        request.SetGroupCheckOut(group ? 1 : 0);
        // Pieces go along just after the operator has answered the pieces dialog, when AskPieces
        // has set the flag to false. A count of -1 stands for none and takes no text with it.
        if (!piecesHandled_) {
            request.SetPieces(piecesCount_);
            if (piecesCount_ >= 0) request.SetPiecesText(piecesText_);
        }
        // The date is sent for type 9 alone; requests of the other types carry no due date from
        // this window.
        if (renewalType_ == kSelectedTime) request.SetDueDate(SelectedDateTime());
        const TResponsePtr reply = SendRenewal(request);
        // A renewal given its pieces afterwards counts as this attempt's.
        success = (reply && reply->IsSuccess()) || piecesRerunSucceeded_;
        // Cleared after the reply has been dealt with, because ConfirmRenewal still reads the
        // barcode from the field.
        ItemNumEdit->SetText("");
    } catch (const std::exception& e) {
        SetEnabled(true);
        MessageDlg(std::string("CkOut: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
    SetEnabled(true);
    // Left for AskPieces, which repeats a session renewal through CkOutBtnClick and gets no return
    // value from it.
    lastRenewResult_ = success;
    return success;
}

// Sends a request, handles the reply and returns it, or null on any failure, which has then been
// reported. The handling may call this method again before the outer call returns.
TCircRenewForm::TResponsePtr TCircRenewForm::SendRenewal(TXarCkOutRequest& request)
{
    // A value of -1 means that no transaction number has been received yet. Later requests carry
    // the number of the last reply, which ties a confirmation to the renewal it answers.
    if (transactionNumber_ != -1) request.SetTransactionRef(transactionNumber_);
    TResponsePtr reply;
    try {
        std::unique_ptr<TXarMessage> answer = Connection ? Connection->SendRequest(request) : nullptr;
        // Ownership passes from the general pointer to the typed one after the cast has succeeded;
        // an answer of another type stays with the first pointer, is named in the message and then
        // freed.
        if (auto* typed = dynamic_cast<TXarCkOutResponse*>(answer.get())) {
            answer.release();
            reply.reset(typed);
            // Must be stored before the reply is handled, since a confirmation sent from there
            // already needs the number.
            transactionNumber_ = reply->TransactionRefNumber();
            HandleRenewResponse(reply);
        } else {
            PlayAsteriskSound();
            MessageDlg("Checkout: protocol error: received unknown PDU " +
                           (answer ? answer->ClassName() : std::string("(none)")),
                       TMsgDlgType::mtError, mbOK);
        }
    } catch (const std::exception& e) {
        PlayAsteriskSound();
        MessageDlg(std::string("Checkout: ") + e.what(), TMsgDlgType::mtError, mbOK);
        // A reply whose handling threw is dropped, so the caller counts the renewal as failed.
        reply.reset();
    }
    // Enabled first, because a control in a disabled window cannot take the focus.
    SetEnabled(true);
    FocusBarcode();
    return reply;
}

// Sorts a reply into accepted, needing pieces, or refused. A refusal is shown diagnostic by
// diagnostic, unless the group question now being asked takes care of it.
void TCircRenewForm::HandleRenewResponse(const TResponsePtr& reply)
{
    if (reply->IsSuccess()) {
        piecesHandled_ = true;
        AcceptRenewal(reply);
        return;
    }
    // While ConfirmRenewal waits for the reply to its confirmation, a pending group prompt keeps a
    // refusal quiet, because ConfirmRenewal itself opens the group window or drops the item.
    if (AskPieces(*reply) || groupPromptPending_) return;
    PlayAsteriskSound();
    const int count = reply->GetCount(1);
    if (count <= 0) {
        MessageDlg(Text("UnsuccessfulRenewal", UnsuccessfulRenewal), TMsgDlgType::mtError, mbOK);
    } else {
        // Once the group window has been opened, the remaining diagnostics are skipped: for 4024,
        // 4156 and a third one, the first is shown, the second opens the group and the third is
        // passed over.
        bool groupOpened = false;
        for (int i = 0; i < count; ++i) {
            const TXarDiagRec* diagnostic = reply->GetDiagnostic(i);
            const int condition = diagnostic->GetCondition();
            if (condition == kDiagGroupOnly) {
                MessageDlg(DiagnosticText("Diagnostic4156", "This item can only be renewed with its group."),
                           TMsgDlgType::mtInformation, mbOK);
                groupOpened = true;
                OpenGroupWindow(reply, reply->GetItemList(15));
            } else if (groupOpened) {
                continue;
            } else if (condition == kDiagCancelled) {
                MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtInformation, mbOK);
            } else {
                MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtError, mbOK);
            }
        }
    }
    if (viewPatronChosen_) PatronMenuItemClick(1);
}

// Returns true when the reply asked for a piece count, also if the operator cancelled the dialog,
// so the caller shows no error for it. A confirmed count repeats the renewal from here, inside the
// handling of the first reply.
bool TCircRenewForm::AskPieces(const TXarCkOutResponse& reply)
{
    bool asked = false;
    for (int i = 0; i < reply.GetCount(1); ++i)
        if (reply.GetDiagnostic(i)->GetCondition() == kDiagPieces) asked = true;
    if (!asked) {
        piecesHandled_ = true;
        return false;
    }
    auto* dialog = Create<TPiecesCheckOutForm>(this);
    dialog->Pieces = reply.GetField(13);
    dialog->Notes = reply.GetText(14);
    dialog->Prepare();
    const TModalResult result = dialog->ShowModal();
    // Copied out before the dialog is freed on the lines below.
    const int pieces = dialog->Pieces;
    const std::string notes = dialog->Notes;
    TComponent::Free(dialog);
    if (result == static_cast<TModalResult>(1)) {
        piecesCount_ = pieces;
        piecesText_ = notes;
        // Tells the repeated RenewItem to send the count; the flag turns true again when a reply
        // succeeds or asks for no pieces.
        piecesHandled_ = false;
        // A copy, because the repeated renewal assigns lastItemBarcode_ while its parameter still
        // refers to the string passed in.
        const std::string barcode = lastItemBarcode_;
        // A session repeat reads its barcode from the field, so the field must hold it again.
        ItemNumEdit->SetText(barcode);
        // In a group batch the item is entered already: it is renewed again
        // directly rather than scanned a second time.
        lastRenewResult_ = false;
        if (groupMode_)
            RenewItem(barcode);
        else
            CkOutBtnClick(nullptr);
        const bool ok = lastRenewResult_;
        // Set after the repeat, since the nested RenewItem resets this flag at its start. The
        // outer RenewItem then counts the item as renewed although its own reply was a refusal.
        piecesRerunSucceeded_ = ok;
    }
    return true;
}

void TCircRenewForm::AcceptRenewal(const TResponsePtr& reply)
{
    bool accepted = false;
    bool messagesShown = false;
    ConfirmRenewal(reply, accepted, messagesShown);
    // When a question was asked, ConfirmRenewal has sent a confirmation and leaves accepted false.
    // The reply to that confirmation passes through this method by itself and adds the row, so
    // adding it here too would list the item twice.
    if (!accepted) return;
    AddRenewal(*this, reply, true);
    // The count belongs to the item just renewed and must not go out with the next one.
    piecesCount_ = -1;
    piecesText_.clear();
    // The message window was asked to play a sound, so the beep marks renewals that showed none.
    if (!messagesShown) Beep();
}

// Asks the operator whatever the reply raises, in the order messages, group prompt, blocks. If
// nothing needs an answer the renewal stands as accepted; otherwise the answer goes to the server
// in a second request. In decision, 1 and 6 mean go on and 2 means stop this item.
void TCircRenewForm::ConfirmRenewal(const TResponsePtr& reply, bool& accepted, bool& messagesShown)
{
    accepted = true;
    messagesShown = false;
    int decision = 1;
    int blockAnswer = 0;
    groupPromptPending_ = false;
    bool promptShown = false;
    bool acceptWaive = false;

    TCircMessageRefs messages = MessageRefsOf(*reply);
    const TXarMessageData* prompt = nullptr;
    if (!messages.empty()) {
        payFlag_ = true;
        groupFlag_ = false;
        messagesShown = true;
        // The group prompt is taken out of the list, searching from the end, because it is asked
        // alone with Yes and No. Counting down with the test before the decrement also ends
        // properly at index 0.
        for (size_t i = messages.size(); i-- > 0;)
            if (messages[i] && messages[i]->GetCode() == kCircMsgGroupCheckOut) {
                prompt = messages[i];
                messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(i));
                groupPromptPending_ = true;
                break;
            }
    }
    // The field still holds the scanned barcode here, as RenewItem clears it after the exchange.
    const std::string groupItem = ItemNumEdit->GetText();
    if (!messages.empty()) {
        decision = static_cast<int>(ShowCirculationMessagesEx(Connection, "", messages, true, viewPatronChosen_,
                                                              viewItemChosen_, acceptWaive, payFlag_, sessionFlag_,
                                                              groupFlag_, groupItem, !groupItem.empty()));
        if (decision == 2) accepted = false;
    }
    // The prompt is asked after the other messages were accepted or when there were none; decision
    // starts at 1 for that case.
    if ((decision == 1 || decision == 6) && prompt) {
        promptShown = true;
        bool viewPatron = false, viewItem = false, waive = false, pay = false, session = false, group = false;
        const TModalResult answer = ShowCirculationMessagesEx(Connection, "", {prompt}, true, viewPatron, viewItem,
                                                              waive, pay, session, group, groupItem,
                                                              !groupItem.empty());
        // The answer is turned round: Yes returns mrYes and means renewing the group, which stops
        // the single item with 2. No returns mrCancel and goes on with the item alone as 6.
        decision = answer == mrCancel ? 6 : 2;
    }
    // Cancelled messages end the exchange: the blocks are not asked as well.
    if (decision != 2 && reply->GetCount(3) > 0) {
        std::vector<std::string> blocks;
        for (int i = 0; i < reply->GetCount(3); ++i)
            if (const TXarDiagRec* block = reply->GetBlock(i)) blocks.push_back(block->GetMessage());
        auto* form = Create<TBlockDisplayForm>(this);
        blockAnswer = form->ShowBlocks(blocks, true);
        TComponent::Free(form);
    }
    // No messages, or messages that merely needed closing, and no blocks: the first reply is final
    // and no confirmation is sent.
    if (decision == 1 && blockAnswer == 0) return;

    accepted = false;
    TXarCkOutRequest request(Connection);
    request.SetPatronBarcode(patronBarcode_);
    // Item, type and due date are taken from the reply and not from the controls, so the
    // confirmation repeats the terms the server has answered with.
    request.SetItem(reply->GetText(1));
    request.SetTransactionType(reply->GetField(1));
    request.SetDueDate(reply->GetDate(1));
    request.SetAcceptWaive(acceptWaive ? 1 : 0);
    request.SetPatronAccessMode(0);
    // Going on returns the reply's own confirmation value, field 8; stopping sends -1. Decision 6
    // without blocks confirms, decision 2 does not, and neither does a block answer other than 0
    // or 1.
    if ((decision == 1 || decision == 6) && (blockAnswer == 0 || blockAnswer == 1)) {
        request.SetConfirmation(reply->GetField(8));
    } else {
        request.SetConfirmation(-1);
        // Read by ProcessGroupItem, which ends the batch if this happens at its first item.
        groupCancelled_ = true;
    }
    const bool promptTaken = prompt != nullptr;
    // The pending flag must still be set during this call, so that HandleRenewResponse leaves a
    // refusal to the lines below.
    const TResponsePtr second = SendRenewal(request);
    if (decision == 2) {
        // Decision 2 has two sources. With the prompt shown it was a Yes and the group window
        // opens; with the messages cancelled the prompt was not reached, and the item is just
        // dropped.
        if (promptTaken && promptShown && second) {
            // The new window starts from the second reply, but the list of the group's items comes
            // from the first.
            OpenGroupWindow(second, reply->GetItemList(15));
        } else {
            groupPromptPending_ = false;
            ItemNumEdit->SetText("");
        }
    }
    groupPromptPending_ = false;
}

// Runs a group renewal in a second window of the same class, modally, and takes over its receipts
// afterwards. The patron, the figures and the renewal type are handed over from this window.
void TCircRenewForm::OpenGroupWindow(const TResponsePtr& reply, const std::vector<std::string>& groupItems)
{
    auto* group = Create<TCircRenewForm>(&Application());
    group->SetConnection(Connection);
    group->StartGroupRenewal(patronMARC_.get(), patronBarcode_, FinesData->GetCaption(), RequestedData->GetCaption(),
                             OverdueData->GetCaption(), BilledData->GetCaption(), CategoryData->GetCaption(),
                             LimitData->GetCaption(), renewalType_, DateEdit->GetDate(), TimeEdit->GetTime());
    // Comes after StartGroupRenewal, which would empty the entered list again. No row is written,
    // as the window has no combiner before it is shown; its FormShow writes the row from the kept
    // reply.
    AddRenewal(*group, reply, false);
    group->groupItems_ = groupItems;
    // Reset before the modal showing, so that refusals met from here on are reported as usual.
    groupPromptPending_ = false;
    if (OnGroupWindow()) OnGroupWindow()(*group);
    group->ShowModal();
    // The replies are shared: the group window's going leaves nothing of
    // this window's dangling.
    receiptBuffer_->AppendBuffer(*group->groupReceiptBuffer_);
    if (receiptBuffer_->GetLineCount() > 0 && PrintReceiptCheckBox->GetChecked()) PrintReceiptsButton->SetEnabled(true);
    // A group window hides on closing and does not free itself, so its buffer could be read above;
    // it is released after that.
    group->Release();
}

// Enters a reply in a window, this one or a group window being opened. The reply and its patron
// are stored before the row is selected, because the selection handler looks the patron up by the
// row's index.
void TCircRenewForm::AddRenewal(TCircRenewForm& target, const TResponsePtr& reply, bool writeRow)
{
    target.responses_.push_back(reply);
    // Rows and their patrons stay side by side, whatever renewal made the row.
    if (target.sessionMode_) target.sessionPatrons_.push_back(patronBarcode_);
    target.ItemsListView->SetEnabled(true);
    if (writeRow && target.combiner_) target.combiner_->Combine(*reply);
    const int count = target.ItemsListView->GetItems().GetCount();
    if (count > 0) {
        TListItem* last = target.ItemsListView->GetItems().GetItem(count - 1);
        // Selecting the newest row in a session also runs ItemsListViewSelectItem, which fetches
        // that row's patron again.
        target.ItemsListView->SetSelected(last);
        last->MakeVisible();
    }
    // The reply that opens a group window is that window's first entry, not
    // a renewal yet: no receipt and no category.
    if (reply->IsSuccess() && target.GetVisible()) {
        target.AddReceipt(reply);
        std::string category;
        if (Connection) category = Connection->GetCirculationParameters().GetCodeDescription(reply->GetField(5));
        target.CategoryData->SetCaption(category);
        target.CategoryData->SetHint(category);
        const int current = reply->GetField(6);
        const int limit = reply->GetField(7);
        // A negative limit means that the category has none: 3 of 10 reads "3/10", and 3 with a
        // limit of -1 reads "3/ NA".
        target.LimitData->SetCaption(std::to_string(current) +
                                     (limit < 0 ? std::string("/ NA") : "/" + std::to_string(limit)));
    }
    if (target.groupMode_) {
        // The barcode is entered once however often its replies arrive, which the count in
        // FormCloseQuery relies on.
        InsertSortedOnce(target.groupEntered_, reply->GetText(1));
    }
}

// ------------------------------------------------------------------ Receipts

void TCircRenewForm::AddReceipt(const TResponsePtr& reply)
{
    // Receipts are made at the time of the renewal: items renewed while the box is unchecked are
    // not added later.
    if (!PrintReceiptCheckBox->GetChecked() || !reply) return;
    const ICircPrintoutConfigPtr config =
        TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckOutReceiptConfig();
    TCirculationParameters* parameters = Connection ? &Connection->GetCirculationParameters() : nullptr;
    // A receipt per item is printed at once with its own heading and ending and enters no buffer,
    // so the closing question does not count it.
    if (PerItemRadio->GetChecked()) {
        TReceiptLines lines;
        TCkOutReceiptFormatter::AddStartingText(lines, Connection);
        TCkOutReceiptFormatter::AddTextAfterHeading(lines, config.get());
        TCkOutReceiptFormatter::AddItemLines(patronBarcode_, parameters, config.get(), lines, *reply);
        TCkOutReceiptFormatter::AddTextBeforeEnding(lines, config.get());
        TCkOutReceiptFormatter::AddEndingText(lines, config.get());
        ApplyReceiptPrinterSettings();
        PrintReceiptLines(lines, TCkOutReceiptFormatter::GetCopiesToPrint());
        return;
    }
    // Created with the first collected receipt and kept after that, with the sort order stored at
    // that time. The stored flag means by due date and is negated for the constructor.
    if (!sorter_) sorter_ = std::make_shared<TCkOutReceiptSorter>(!TCIRCRegistryInterface().GetSortRenewReceiptItems());
    // Each collected renewal goes to the sorter as a reply and to the buffer as finished lines.
    // PrintReceipts uses one or the other, depending on whether group receipts were added.
    sorter_->AddResponse(patronBarcode_, reply);
    TReceiptLines lines;
    TCkOutReceiptFormatter::AddItemLines(patronBarcode_, parameters, config.get(), lines, *reply);
    TReceiptBuffer& buffer = groupMode_ ? *groupReceiptBuffer_ : *receiptBuffer_;
    if (buffer.AddLines(lines)) PrintReceiptsButton->SetEnabled(true);
}

// Prints what has been collected, sorted if possible and otherwise in the order of the buffer, or
// tells the operator that there is nothing to print.
void TCircRenewForm::PrintReceipts()
{
    const bool sorted = sorter_ && sorter_->HasReceipts() && !receiptBuffer_->IsMarkedPrinted();
    // A buffer holding a group window's receipts prints whole: the sorter
    // knows only this window's renewals.
    if (sorted && !receiptBuffer_->IsCombined()) {
        sorter_->PrintSortedReceipt(Connection);
        // Keeps the same receipts from being offered again: the sorter still holds them, but the
        // sorted test above and the one in AskReceipts ask for this mark.
        receiptBuffer_->MarkPrinted();
        PrintReceiptsButton->SetEnabled(false);
        return;
    }
    if (receiptBuffer_->GetLineCount() > 0) {
        const ICircPrintoutConfigPtr config =
            TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckOutReceiptConfig();
        // The lines in the buffer are bare items, so one heading and one ending are put around all
        // of them.
        TReceiptLines header;
        TCkOutReceiptFormatter::AddStartingText(header, Connection);
        TCkOutReceiptFormatter::AddTextAfterHeading(header, config.get());
        TReceiptLines footer;
        TCkOutReceiptFormatter::AddTextBeforeEnding(footer, config.get());
        TCkOutReceiptFormatter::AddEndingText(footer, config.get());
        receiptBuffer_->Print(header, footer, TCkOutReceiptFormatter::GetCopiesToPrint(), false, false);
        receiptBuffer_ = std::make_unique<TReceiptBuffer>(false);
        // A new buffer starts unmarked, and without the mark the sorter's old receipts would count
        // as waiting again.
        receiptBuffer_->MarkPrinted();
        PrintReceiptsButton->SetEnabled(false);
        return;
    }
    MessageDlg(Text("NoReceipts", NoReceipts), TMsgDlgType::mtInformation, mbOK);
}

void TCircRenewForm::PrintReceiptsButtonClick(TObject*) { PrintReceipts(); }

// Returns whether the window may close. Yes prints first, No closes without printing, and Cancel
// keeps the window open.
bool TCircRenewForm::AskReceipts()
{
    // A group window does not ask, because its receipts go to the opener, which asks at its own
    // closing.
    if (groupMode_) return true;
    const bool sorted = sorter_ && sorter_->HasReceipts() && !receiptBuffer_->IsMarkedPrinted();
    // Nothing collected, or everything already printed, closes without a question.
    if (receiptBuffer_->GetLineCount() <= 0 && !sorted) return true;
    const TModalResult answer =
        MessageDlg(Text("AskReceipts", AskReceiptsText), TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return false;
    if (answer == mrYes) PrintReceipts();
    return true;
}

// ------------------------------------------------------------------ Action

TAction* NewRenewAction(TComponent* owner)
{
    auto* action = new TAction(owner);
    action->SetName("RenewAction");
    action->SetCaption("&Renew...");
    action->SetHint("Renew");
    action->SetShortCut(vk::F6);
    action->SetCategory("&Circ Desk");
    action->OnExecute = [](TObject*) { TCircRenewForm::ShowRenewWindow(); };
    // The command is available while there is a current connection. The handler is checked first,
    // as there may be none.
    action->OnUpdate = [action](TObject*) {
        action->SetEnabled(GetConnectionHandler() && GetConnectionHandler()->GetCurrentConnection());
    };
    return action;
}

}  // namespace halvex
