/*
 * Shows one patron's record, activity and account in a four-page window, and installs that window
 * behind the hooks through which other windows open a patron. An opener runs a search; RunSearch
 * hands the first record found to HandleRecord, which either serves a pending wish or passes it to
 * ShowRecord, where the record's class picks the loader. The loaders keep the record, fill their
 * page and make the window visible, so a window still hidden after its opening search found
 * nothing and is released. Searches finish inside the call, so flags such as loadingState_,
 * patronRecordNeeded_ and selectNewestFee_ must be set before the search whose reply they steer.
 * Pages load when first visited, and rememberedPage_ and rememberedCategory_ bring the user back
 * to the same place after a reload.
 */
#include "client/circ/patron_info/circ_pat_info_form.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/cat/record_files.h"
#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/opac/holdings/item_columns.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/opac_windows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/user_list.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/search_messages.h"
#include "client/views/patron_combiners.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_rows.h"
#include "client/views/view_presentation.h"
#include "client/shell/window_registry.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_fit.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kCaption = "Patron Information";
constexpr const char* kSection = "TCircPatInfoForm";
constexpr const char* kPatronInfoSyntaxText = "1.2.840.10003.5.1000.24.31";
constexpr const char* kGRS1 = "1.2.840.10003.5.105";
constexpr int kUseBarcode = 126, kUseAlternate = 125, kUseRecordNumber = 12105;
constexpr int kCardViewNumber = 20006;
// The pages and buttons are laid out from this size. It is also the smallest size allowed when the
// registry forbids resizing.
constexpr int kDesignWidth = 720, kDesignHeight = 470;

// A unit message with its English text when the language tables have none.
std::string UnitText(const char* section, const char* key, const char* fallback)
{
    const std::string name = GetUnitMessageKey(section, key);
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), name);
    // A lookup can miss in two ways, with an empty text or with the key itself handed back. Both
    // must lead to the fallback, or the user would read a raw key on the screen.
    if (text.empty() || text == name) return fallback;
    return GetUnitMessage(section, key);
}

// Returning a reference to a static inside the function gives the setter and the getter one shared
// slot, created on first use. A registration is therefore possible before this unit's own statics
// would have been set up.
std::shared_ptr<IPatronAccountPage>& AccountPage()
{
    static std::shared_ptr<IPatronAccountPage> page;
    return page;
}
std::shared_ptr<IPatronInfoLinks>& InfoLinks()
{
    static std::shared_ptr<IPatronInfoLinks> links;
    return links;
}

// The view and default sort element of a category; view 0 none.
struct TCategoryView {
    int View;
    int SortElement;
};
// The category is the index into the table: category 5 gives view 20015 sorted by element 155.
// Categories 0, 7 and 8 have view 0. For 0 the summary is drawn by its own code, while 7 and 8
// leave the list without columns or rows. A number outside 0 to 19 is treated like view 0.
TCategoryView CategoryView(int category)
{
    static const TCategoryView table[20] = {
        {0, 0},       {20010, 151}, {20011, 151}, {20012, 151}, {20013, 151}, {20015, 155}, {20016, 155},
        {0, 0},       {0, 0},       {20017, 152}, {20018, 153}, {99999, 0},   {20014, 151}, {20021, 0},
        {20025, 0},   {20012, 0},   {20012, 0},   {20013, 151}, {20014, 151}, {20029, 0},
    };
    return category >= 0 && category < 20 ? table[category] : TCategoryView{0, 0};
}

// Tells CompareCells which columns hold dates, whose cell texts would sort wrongly as plain
// strings.
bool IsDateElement(int element)
{
    return (element >= 150 && element <= 156) || element == 200 || element == 203;
}
bool IsLocationElement(int element) { return element >= 251 && element <= 255; }

// The columns a category's view gives the activity list.
class TActivityLists : public IPatronActivityLists {
public:
    // The record is borrowed and may be null, in which case the lists come out empty. The adapter
    // must not outlive the record.
    explicit TActivityLists(TXarPatronActivityRecord* record) : record_(record) {}
    std::vector<TXarTaggedElement*> GetItemList(int number) override
    {
        std::vector<TXarTaggedElement*> elements;
        TActivityItemList* list = record_ ? record_->GetList(number) : nullptr;
        if (!list) return elements;
        // Entries of another class are passed over. ShowActivityCategory later numbers the rows by
        // position, so row n is item n only as long as the category's list holds nothing but
        // activity items.
        for (const auto& item : *list)
            if (auto* activity = dynamic_cast<TXarPatActivItem*>(item.get())) elements.push_back(activity->GetElement());
        return elements;
    }

private:
    TXarPatronActivityRecord* record_;
};

// Flattens a tag into one line for the MARC page. Tags below 010 are control fields without
// subfields, so their data is taken whole. For others, subfield a "Smith" and subfield b "John"
// become "$a Smith $b John".
std::string SubfieldData(const TMARCTag& tag)
{
    if (tag.GetTagNumber() < 10) return tag.GetData();
    std::string text;
    for (int i = 0; i < tag.GetSubfieldCount(); ++i) {
        if (!text.empty()) text += ' ';
        text += '$';
        text += tag.GetSubfieldCodeAt(i);
        text += ' ';
        text += tag.GetSubfieldAt(i);
    }
    return text;
}

}  // namespace

// Passing null takes the page away again. The callers test the pointer at each use, so the window
// also works with no page or links set.
void SetPatronAccountPage(std::shared_ptr<IPatronAccountPage> page) { AccountPage() = std::move(page); }
std::shared_ptr<IPatronAccountPage> GetPatronAccountPage() { return AccountPage(); }
void SetPatronInfoLinks(std::shared_ptr<IPatronInfoLinks> links) { InfoLinks() = std::move(links); }
std::shared_ptr<IPatronInfoLinks> GetPatronInfoLinks() { return InfoLinks(); }

// ------------------------------------------------------------------ creation

TCircPatInfoForm::TCircPatInfoForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircPatInfoForm");
    SetCaption(kCaption);
    // The controls must be built before the menus, because BuildMenus attaches the popup menu to
    // the card, the MARC list and the activity list.
    BuildControls();
    BuildMenus();
    SetKeyPreview(true);

    const TPrintOptions print;
    // The stored option is put into the box before the click handler is attached, so setting the
    // first value can't write it straight back.
    PrintReceiptCheckBox->SetChecked(print.GetPatronActivityRenewPrintOption());
    PrintReceiptCheckBox->OnClick = [this](TObject*) {
        TPrintOptions options;
        options.SetPatronActivityRenewPrintOption(PrintReceiptCheckBox->GetChecked());
    };
    designWidth_ = kDesignWidth;
    designHeight_ = kDesignHeight;
    SetBounds(0, 0, kDesignWidth, kDesignHeight);
    const TCIRCRegistryInterface circ;
    // Read once for the life of the window. The size is restored here and saved in OnDeactivate
    // under the same flag, so a window of fixed size never overwrites a stored one.
    allowResize_ = circ.GetAllowPatInfoResize();
    if (allowResize_) {
        // A stored size of zero or less counts as none, and the design size set above stays.
        if (circ.GetPatInfoHeight() > 0) SetHeight(circ.GetPatInfoHeight());
        if (circ.GetPatInfoWidth() > 0) SetWidth(circ.GetPatInfoWidth());
    } else {
        SetMinSize(kDesignWidth, kDesignHeight);
    }
    // The size is saved whenever the window loses the focus and not just on closing, so the next
    // window opened takes the latest size.
    OnDeactivate = [this](TObject*) {
        if (!allowResize_) return;
        TCIRCRegistryInterface settings;
        settings.SetPatInfoHeight(GetHeight());
        settings.SetPatInfoWidth(GetWidth());
    };
    // Closing destroys the form. A pointer to it must not be kept past Close, and nobody else has
    // to delete it.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    // The form sees these keys before the focused control because key preview is on. Setting the
    // key to 0 swallows it, so the list doesn't act on the same stroke again.
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (PatronInfoPageControl->GetActivePage() != ActivityTabSheet) return;
        if (key == vk::Return && ItemsListBox->GetList().Focused()) {
            ItemsListBoxDblClick(this);
            key = 0;
        } else if (key == 'A' && (shift & ssCtrl) && ItemsListBox->GetMultiSelect()) {
            // Selecting rows from code is followed by a direct call of the click handler, which
            // sets the command buttons for the new selection. The summary list has no multiple
            // selection, so Ctrl+A is left alone there.
            for (int i = 0; i < ItemsListBox->GetItems().GetCount(); ++i) ItemsListBox->SetSelected(i, true);
            ItemsListBoxClick(this);
            key = 0;
        }
    };
    // The pages take the keyboard first: Ctrl+Tab walks them.
    OnShow = [this](TObject*) { PatronInfoPageControl->SetFocus(); };
    DepositAccountBalanceLabel->SetCaption("");
}

TCircPatInfoForm::~TCircPatInfoForm() = default;

void TCircPatInfoForm::BuildControls()
{
    // The form owns the control through the constructor argument and frees it. The parent just
    // decides on which page it appears.
    auto label = [this](TWinControl* parent, const char* name, int l, int t, int w) {
        auto* result = new TLabel(this);
        result->SetName(name);
        result->SetParent(parent);
        result->SetCaption("");
        // Record state names and other data go into these labels, so an ampersand must show as
        // itself and not underline the next letter.
        result->SetShowAccelChar(false);
        result->SetBounds(l, t, w, 17);
        return result;
    };
    auto button = [this](TWinControl* parent, const char* name, const char* caption, int l, int t, int w) {
        auto* result = new TButton(this);
        result->SetName(name);
        result->SetParent(parent);
        result->SetCaption(caption);
        result->SetBounds(l, t, w, 25);
        return result;
    };
    PatronInfoPageControl = new TPageControl(this);
    PatronInfoPageControl->SetName("PatronInfoPageControl");
    PatronInfoPageControl->SetParent(this);
    PatronInfoPageControl->SetBounds(6, 6, kDesignWidth - 12, kDesignHeight - 80);
    auto page = [this](const char* name, const char* caption) {
        auto* sheet = new TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(PatronInfoPageControl);
        sheet->SetCaption(caption);
        return sheet;
    };
    CardTabSheet = page("CardTabSheet", "Card Format");
    MARCTabSheet = page("MARCTabSheet", "MARC Format");
    ActivityTabSheet = page("ActivityTabSheet", "Activity");
    AccountTabSheet = page("AccountTabSheet", "Account");
    // With the design size this gives pages of 696 by 358. A record list is then 688 by 318, with
    // its Edit button at left 612 and top 326, below the list's end at 322.
    const int pageWidth = kDesignWidth - 24, pageHeight = kDesignHeight - 112;

    // The two record pages: a read-only list over the page, its state label
    // and its Edit button.
    auto recordPage = [&](TTabSheet* sheet, const char* listName, const char* labelName, const char* editName,
                          const std::vector<std::pair<const char*, int>>& columns, TListView*& list, TLabel*& state,
                          TButton*& edit) {
        list = new TListView(this);
        list->SetName(listName);
        list->SetParent(sheet);
        list->SetBounds(4, 4, pageWidth - 8, pageHeight - 40);
        for (const auto& [caption, width] : columns) list->AddColumn(caption, width);
        list->SetReadOnly(true);
        list->SetRowSelect(true);
        state = label(sheet, labelName, 6, pageHeight - 28, 300);
        edit = button(sheet, editName, "Edit...", pageWidth - 84, pageHeight - 32, 80);
    };
    recordPage(CardTabSheet, "CardDisplay", "CardStateLabel", "CARDEditBtn", {{"Label", 150}, {"Data", pageWidth - 170}},
               CardDisplay, CardStateLabel, CARDEditBtn);
    recordPage(MARCTabSheet, "MARCTree", "MARCStateLabel", "MARCEditBtn",
               {{"Num", 50}, {"First Ind", 60}, {"Sec Ind", 60}, {"Subfield data", pageWidth - 190}}, MARCTree,
               MARCStateLabel, MARCEditBtn);

    // The activity page is stacked from the page height: the list runs from 4 to 270, the category
    // tabs from 270 to 294, and the labels start at 298. A change to one height has to be carried
    // through the others.
    ItemsListBox = new TMultiColumnListBox(this);
    ItemsListBox->SetName("ItemsListBox");
    ItemsListBox->SetParent(ActivityTabSheet);
    ItemsListBox->SetBounds(4, 4, pageWidth - 8, pageHeight - 92);
    ItemsTab = new TTabControl(this);
    ItemsTab->SetName("ItemsTab");
    ItemsTab->SetParent(ActivityTabSheet);
    ItemsTab->SetBounds(4, pageHeight - 88, pageWidth - 8, 24);
    // The tab strip is taken out of the Tab order so that Tab goes from the list to the command
    // buttons, in the order that ShowActivityCategory sets up.
    ItemsTab->SetTabStop(false);
    ItemsTotalLabel = label(ActivityTabSheet, "ItemsTotalLabel", 6, pageHeight - 60, 200);
    ActivityStateLabel = label(ActivityTabSheet, "ActivityStateLabel", 210, pageHeight - 60, 300);

    AccountStateLabel = label(AccountTabSheet, "AccountStateLabel", 6, pageHeight - 60, 300);
    DepositAccountBalanceLabel = label(AccountTabSheet, "DepositAccountBalanceLabel", 6, pageHeight - 80, 300);
    BuildAccountControls();

    // This is 404 with the design height, 8 pixels below the end of the page control at 396.
    const int bottom = kDesignHeight - 66;
    PrintReceiptCheckBox = new TCheckBox(this);
    PrintReceiptCheckBox->SetName("PrintReceiptCheckBox");
    PrintReceiptCheckBox->SetParent(this);
    PrintReceiptCheckBox->SetCaption("Print Receipt");
    PrintReceiptCheckBox->SetBounds(8, bottom + 4, 120, 20);
    RenewAllButton = button(this, "RenewAllButton", "Renew All", kDesignWidth - 400, bottom, 90);
    UpdateButton = button(this, "UpdateButton", "Update", kDesignWidth - 302, bottom, 90);
    RefreshButton = button(this, "RefreshButton", "Refresh", kDesignWidth - 204, bottom, 90);
    CloseButton = button(this, "CloseButton", "Close", kDesignWidth - 106, bottom, 90);
    // The Escape key presses this button.
    CloseButton->SetCancel(true);

    // The activity page's command buttons, hidden until a category places them.
    static const std::pair<const char*, const char*> kCommands[] = {
        {"ActivityInfoButton", "Info"},
        {"ActivityRenewButton", "Renew"},
        {"ActivityDisputeButton", "Dispute"},
        {"ActivityDeleteButton", "Delete"},
        {"ActivityWaiveButton", "Waive"},
        {"ActivityReinstateButton", "Reinstate"},
        {"ActivityNotesButton", "Notes"},
        {"ActivityExtractToFileButton", "Extract To File"},
        {"ActivityCheckInButton", "Check In"},
        {"ActivityCancelButton", "Cancel"},
        {"ActivityBillButton", "Bill"},
        {"ActivityInactiveButton", "Deactivate"},
        {"ActivityActiveButton", "Activate"},
        {"ActivityDamagedButton", "Damaged"},
        {"ActivityLostButton", "Lost"},
        {"ActivityChangeDueDateButton", "Edit Due Date"},
        {"ActivityChangeRequestExpireDateButton", "Change Expire Date"},
        {"ActivityChangeRequestPkupLocationButton", "Change Pickup Loc"},
    };
    // The position in the table is the command's number: GetCommandButton uses it as an index into
    // activityButtons_. The rows must therefore stay in the order of the ac... values, and a new
    // command belongs at the place that matches its value.
    for (const auto& [name, caption] : kCommands) {
        TButton* command = button(ActivityTabSheet, name, caption, 0, 0, 0);
        // Six pixels for each character plus 12, but at least 48. "Info" comes to 36 and is raised
        // to 48, and "Change Expire Date" with its 18 characters gets 120.
        command->SetWidth(std::max(48, 12 + 6 * static_cast<int>(std::string(caption).size())));
        command->Hide();
        activityButtons_.push_back(command);
    }

    // The first page is chosen before OnChange is attached. PageChanged starts a search when a
    // page has no data, and at this point there is no barcode to search for.
    PatronInfoPageControl->SetActivePage(CardTabSheet);
    PatronInfoPageControl->OnChange = [this](TObject*) { PageChanged(); };
    CARDEditBtn->OnClick = [this](TObject* sender) { CARDEditBtnClick(sender); };
    MARCEditBtn->OnClick = [this](TObject* sender) { CARDEditBtnClick(sender); };
    RefreshButton->OnClick = [this](TObject* sender) { RefreshButtonClick(sender); };
    RenewAllButton->OnClick = [this](TObject* sender) { RenewAllButtonClick(sender); };
    UpdateButton->OnClick = [this](TObject* sender) { UpdateButtonClick(sender); };
    CloseButton->OnClick = [this](TObject*) { Close(); };
    // The category is remembered so that RebuildActivityTabs can come back to it after a refresh,
    // even when the tabs have moved to other positions.
    ItemsTab->OnChange() = [this](TObject*) {
        rememberedCategory_ = GetCurrentCategory();
        ShowActivityCategory(ItemsTab->GetTabIndex());
    };
    ItemsListBox->GetList().OnClick = [this](TObject* sender) { ItemsListBoxClick(sender); };
    // Key-up uses the same handler as the click, so a selection changed from the keyboard also
    // updates the commands.
    ItemsListBox->GetList().OnKeyUp = [this](TObject* sender, TKey&, TShiftState) { ItemsListBoxClick(sender); };
    ItemsListBox->GetList().OnDblClick = [this](TObject* sender) { ItemsListBoxDblClick(sender); };
    // The event delivers the section and not its number, so captions have to differ within a view
    // for a click to mean one column.
    ItemsListBox->OnSectionClick = [this](TObject*, THeaderSection& section) {
        // The column whose caption is the clicked one.
        for (int i = 0; i < ItemsListBox->GetSectionCount(); ++i)
            if (ItemsListBox->GetHeader().GetSection(i).Text == section.Text) SortByColumn(i);
    };
    // CompareCells gives the ascending order. The direction is applied here and nowhere else, so
    // CompareCells must not look at it.
    ItemsListBox->OnSortCompare = [this](int column, TSortOrder order, const std::string& a, const std::string& b) {
        const int result = CompareCells(column, a, b);
        return order == TSortOrder::SortOrderDescending ? -result : result;
    };
}

void TCircPatInfoForm::BuildMenus()
{
    PatInfoMenu = new TPopupMenu(this);
    PatInfoMenu->SetName("PatInfoMenu");
    auto entry = [this](const char* name, const char* caption) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        PatInfoMenu->GetItems()->Add(item);
        return item;
    };
    auto* whatsThis = entry("WhatsThisMenuItem", "What's This?");
    whatsThis->OnClick = [this](TObject*) {
        // Help context 0 means that no help topic is set, and the entry then does nothing.
        if (GetHelpContext() != 0) Application().HelpContext(GetHelpContext());
    };
    ItemSeparator = entry("ItemSeparator", "-");
    ItemRecordMenuItem = entry("ItemRecordMenuItem", "Item Record");
    ItemRequestsMenuItem = entry("ItemRequestsMenuItem", "Item Requests");
    HoldingsRequestsMenuItem = entry("HoldingsRequestsMenuItem", "Holdings Requests");
    BibliographicRecordMenuItem = entry("BibliographicRecordPopUpMenuItem", "Bibliographic Record");
    ItemBookingsMenuItem = entry("ItemBookingsMenuItem", "Item Bookings");
    TransactionLogMenuItem = entry("TransactionLogMenuItem", "Transaction Log");
    AuditTrailMenuItem = entry("AuditTrailMenuItem", "Audit Trail");
    LostDamagedNoteMenuItem = entry("LostDamagedNoteMenuItem", "Lost/Damaged Note");
    DepositAccountSearchMenuItem = entry("DepositAccountSearchMenuItem", "Deposit Account Search");
    entry("PrintSeparator", "-");
    PrintMenuItem = entry("PrintMenuItem", "&Print");
    SaveMenuItem = entry("SaveMenuItem", "&Save");
    EmailMenuItem = entry("EmailMenuItem", "&E-mail");
    PrintMenuItem->OnClick = [this](TObject*) { DoOutput(cmPrint); };
    SaveMenuItem->OnClick = [this](TObject*) { DoOutput(cmSave); };
    EmailMenuItem->OnClick = [this](TObject*) { DoOutput(cmEmail); };
    DepositAccountSearchMenuItem->OnClick = [this](TObject*) { DepositAccountSearchActionExecute(); };
    CopyAction = new TAction(this);
    CopyAction->SetName("CopyAction");
    CopyAction->SetCaption("Copy");
    CopyAction->OnExecute = [this](halvex::TObject* sender) { CopyActionExecute(dynamic_cast<TObject*>(sender)); };
    // Copy is on for the same two pages that CopyActionExecute handles. A further page has to be
    // added in both places.
    CopyAction->OnUpdate = [this](halvex::TObject*) {
        const int page = PatronInfoPageControl->GetActivePageIndex();
        CopyAction->SetEnabled(page == piCard || page == piMARC);
    };
    CopyMenuItem = entry("CopyMenuItem", "Copy");
    CopyMenuItem->SetAction(CopyAction);
    PatInfoMenu->OnPopup = [this](TObject* sender) { PatInfoMenuPopup(sender); };
    SetPopupMenu(PatInfoMenu);
    for (TControl* control : {static_cast<TControl*>(CardDisplay), static_cast<TControl*>(MARCTree),
                              static_cast<TControl*>(&ItemsListBox->GetList())})
        control->SetPopupMenu(PatInfoMenu);

    // The item is looked up at the moment of the click. A pointer kept from earlier could belong
    // to an activity record that Refresh has since replaced.
    auto selectedItem = [this]() -> TXarPatActivItem* {
        const auto items = SelectedActivityItems();
        return items.empty() ? nullptr : items.front();
    };
    ItemRecordMenuItem->OnClick = [this, selectedItem](TObject*) {
        // The menu is shared by the pages, so the item comes from the account list on the account
        // page and from the activity selection elsewhere.
        if (PatronInfoPageControl->GetActivePageIndex() == piAccount) {
            if (TXarPatAccountItem* item = CurrentAccountItem())
                GetOPACWindows().ShowItem(GetConnection(), item->GetItemBarcode(), "127");
            return;
        }
        if (TXarPatActivItem* item = selectedItem())
            GetOPACWindows().ShowItem(GetConnection(), item->GetItemBarcode(), "127");
    };
    ItemRequestsMenuItem->OnClick = [this, selectedItem](TObject*) {
        if (TXarPatActivItem* item = selectedItem())
            if (auto links = GetPatronInfoLinks()) links->ShowItemRequests(GetConnection(), item->GetItemBarcode());
    };
    HoldingsRequestsMenuItem->OnClick = [this, selectedItem](TObject*) {
        if (TXarPatActivItem* item = selectedItem())
            if (auto links = GetPatronInfoLinks()) links->ShowHoldingsRequests(GetConnection(), item->GetHoldingsId());
    };
    TransactionLogMenuItem->OnClick = [this](TObject*) {
        const int category = GetCurrentCategory();
        const auto items = SelectedActivityItems();
        // An item is named only when exactly one row is selected in a category that lists items.
        // In the summary, in category 11 and with several rows selected, the item barcode stays
        // empty and the log is asked for by the patron's barcode alone.
        const std::string item =
            items.size() == 1 && category != 0 && category != 11 ? items.front()->GetItemBarcode() : std::string();
        if (auto links = GetPatronInfoLinks()) links->ShowTransactionLog(GetConnection(), item, barcode_);
    };
    BibliographicRecordMenuItem->OnClick = [this, selectedItem](TObject*) {
        if (TXarPatActivItem* item = selectedItem())
            if (auto links = GetPatronInfoLinks()) links->ShowBibliographicRecord(GetConnection(), item->GetBibId());
    };
    AuditTrailMenuItem->OnClick = [this](TObject*) {
        // Without an account category above 0 there is no single item to ask for, so the item
        // barcode is sent empty along with the patron's.
        TXarPatAccountItem* item = GetAccountCategory() > 0 ? CurrentAccountItem() : nullptr;
        if (auto links = GetPatronInfoLinks())
            links->ShowAuditTrail(GetConnection(), item ? item->GetItemBarcode() : std::string(), barcode_);
    };
    LostDamagedNoteMenuItem->OnClick = [this](TObject*) { ShowLostDamagedNote(); };
    ItemBookingsMenuItem->OnClick = [this, selectedItem](TObject*) {
        if (TXarPatActivItem* item = selectedItem())
            if (auto links = GetPatronInfoLinks()) links->ShowItemBookings(GetConnection(), item->GetItemBarcode());
    };
}

// The application owns the window, so it lives on when the window that asked for it closes. The
// caller has to start a search or load a record next, since that is what makes the window visible.
TCircPatInfoForm* TCircPatInfoForm::CreateFor(TConnection* connection)
{
    auto* form = ui::Create<TCircPatInfoForm>(&Application());
    form->SetConnection(connection);
    // Permissions are asked of the form and need the connection, so this comes after
    // SetConnection.
    if (connection && form->IsPermissionDenied("patronInformation.MARCFormatTab"))
        form->MARCTabSheet->SetTabVisible(false);
    form->alerts_ = std::make_shared<TPatronAlertManager>(connection);
    return form;
}

// ------------------------------------------------------------------ openers

void TCircPatInfoForm::ShowPatronRecord(const std::string& barcode)
{
    // Stored before the search because the loaders, the later page searches and the comparison
    // with older windows all go by barcode_. The loaded record may replace it with the barcode it
    // carries.
    barcode_ = barcode;
    RunCirculationSearch(kPatronInfoSuffix, kPatronInfoSyntaxText, kUseBarcode, barcode);
}

void TCircPatInfoForm::ShowPatronActivity(const std::string& barcode, const std::string& useAttribute)
{
    barcode_ = barcode;
    // An empty attribute means a search by barcode. Text that isn't a number turns into 0 through
    // atoi.
    const int use = useAttribute.empty() ? kUseBarcode : std::atoi(useAttribute.c_str());
    RunCirculationSearch(":PATACTIV", kGRS1, use, barcode);
}

void TCircPatInfoForm::ShowPatronAccount(const std::string& barcode, bool selectNewestFee,
                                         const std::string& useAttribute)
{
    barcode_ = barcode;
    // LoadAccountRecord reads this flag while the search below is still running, so it can't be
    // set afterwards.
    selectNewestFee_ = selectNewestFee;
    const int use = useAttribute.empty() ? kUseBarcode : std::atoi(useAttribute.c_str());
    RunCirculationSearch(":PATACCT", kGRS1, use, barcode);
}

void TCircPatInfoForm::ShowPatronByRecordNumber(const std::string& recordNumber)
{
    if (!Connection) return;
    try {
        ISearchConnectionPtr link = SearchConnectionOf(*Connection);
        // The request is built here by hand because the term is a record number, while barcode_
        // isn't known yet. LoadPatronInfo takes the barcode from the record that comes back.
        auto request = TAPISearch::BuildSearchRequest(*link, 1, kUseRecordNumber, "");
        request->GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, kUseRecordNumber));
        request->GetSimpleTerm().GetTerm().SetText(recordNumber);
        // String 2 names the database, which is the connection's default with the patron suffix,
        // and string 5 the record syntax wanted. They match what the barcode openers ask for, so
        // the reply takes the same way through HandleRecord.
        request->SetString(2, Connection->GetDefaultDatabase() + kPatronInfoSuffix);
        request->SetString(5, kPatronInfoSyntaxText);
        // The search object is given back through ReleaseSearch and not by a plain delete, so the
        // deleter must go with the pointer.
        RunSearch(TAPISearchPtr(new TAPISearch(link, std::move(request)), &ReleaseSearch));
    } catch (const Exception& e) {
        MessageDlg("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what(), TMsgDlgType::mtError,
                   mbOK);
    }
}

void TCircPatInfoForm::SearchPatron(const std::string& term, const std::string& suffix,
                                    const std::string& recordSyntax, const std::string& useAttribute)
{
    // The way in is noted in accessMode_: 1 for a barcode, 2 for an alternate id and 3 for an
    // alternate id when flag 143 is set. Another attribute leaves the mode as it was. barcode_
    // isn't touched here, since the term may not be a barcode; it is filled from the record.
    const int use = std::atoi(useAttribute.c_str());
    if (use == kUseBarcode) {
        accessMode_ = 1;
    } else if (use == kUseAlternate) {
        if (Connection && parameter_flags::ReadFlag(static_cast<IParameterSource*>(Connection), 143)) {
            accessMode_ = 3;
            const size_t colon = term.find(':');
            // The barcode is the part before the first colon: "A12:Main" gives "A12", and a term
            // without a colon is taken whole.
            alternateBarcode_ = colon == std::string::npos ? term : term.substr(0, colon);
        } else {
            accessMode_ = 2;
        }
    }
    // Kept for the alerts, which are given both the patron's barcode and what was typed to find
    // it. It must be set before the search, because the window shows itself during it.
    openingTerm_ = term;
    RunCirculationSearch(suffix, recordSyntax, use, term);
}

void TCircPatInfoForm::LoadPatronRecord(const TXarRecExt2709& record)
{
    // The caller keeps its record, so the window makes a record object of its own from the syntax
    // and data and owns that.
    LoadPatronInfo(MakePartial<TXarRecExt2709>(record.GetRecordSyntax(), record.GetData()));
}

// ------------------------------------------------------------------ exchanges

bool TCircPatInfoForm::RunCirculationSearch(const std::string& suffix, const std::string& syntax, int use,
                                            const std::string& term)
{
    if (!Connection) {
        MessageDlg(UnitText("OPACCmd", "NoConnection", "You must open a connection first"), TMsgDlgType::mtError,
                   mbOK);
        return false;
    }
    return RunSearch(TCirculationSearch::Create(SearchConnectionOf(*Connection), suffix, term, use, syntax));
}

bool TCircPatInfoForm::RunSearch(TAPISearchPtr search)
{
    // The window is disabled while the exchange runs, so the user can't start another one from it
    // before this reply has been dealt with.
    SetEnabled(false);
    search->Execute();
    SetEnabled(true);
    // A failed search has shown its own diagnostics.
    if (search->Failed() || search->GetResultCount() < 1) return false;
    // Hits count from 1 and just the first is taken. Ownership passes on to the loader that keeps
    // the record.
    HandleRecord(search->ExtractRecord(1));
    // True says that a record arrived and was passed on. ShowRecord may still have refused its
    // class.
    return true;
}

// The pending wishes are tested in a fixed order, and at most one is served by a record. They
// apply to patron records; an activity or account record falls through to ShowRecord and leaves
// the flags as they are.
void TCircPatInfoForm::HandleRecord(TPartialPtr<TXarRecord> record)
{
    auto* info = dynamic_cast<TXarRecExt2709*>(record.get());
    if (info && routingPending_) {
        // Cleared before the load, so that a record fetched later isn't routed a second time.
        routingPending_ = false;
        LoadPatronInfo(std::move(record));
        if (marc_)
            if (auto links = GetPatronInfoLinks()) links->OpenPatronRouting(Connection, *marc_);
        return;
    }
    if (info && labelPending_) {
        labelPending_ = false;
        LoadPatronInfo(std::move(record));
        if (marc_)
            if (auto links = GetPatronInfoLinks()) links->PrintAddressLabel(*marc_);
        return;
    }
    if (info && loadingState_) {
        // Only the state is wanted; the MARC record is taken when none is loaded.
        SetRecordState(info->GetState());
        if (!marc_) LoadPatronInfo(std::move(record));
        return;
    }
    if (info && patronRecordNeeded_) {
        patronRecordNeeded_ = false;
        LoadPatronInfo(std::move(record));
        return;
    }
    ShowRecord(std::move(record));
}

void TCircPatInfoForm::ShowRecord(TPartialPtr<TXarRecord> record)
{
    if (!record) {
        MessageDlg(UnitText(kSection, "NoAvailableRecord", "Patron record display: No record is available!"),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // The classes are tested from the specific to the general. The account comes as a generic
    // record and is known by its schema identifier, so a generic record with another schema ends
    // in the message below.
    if (dynamic_cast<TXarRecExt2709*>(record.get())) return LoadPatronInfo(std::move(record));
    if (dynamic_cast<TXarPatronActivityRecord*>(record.get())) return LoadActivityRecord(std::move(record));
    if (auto* generic = dynamic_cast<TXarGenericRecord*>(record.get());
        generic && generic->GetSchemaIdentifier() == "1.2.840.10003.13.1000.24.6")
        return LoadAccountRecord(std::move(record));
    MessageDlg(UnitText("PatInfo", "UnsupportedRecordClass", "Patron record display: Unsupported record class!"),
               TMsgDlgType::mtError, mbOK);
}

TXarPatronActivityRecord* TCircPatInfoForm::GetActivityRecord() const
{
    // Null when no activity is loaded or Refresh has just dropped it, so callers must be ready for
    // that.
    return dynamic_cast<TXarPatronActivityRecord*>(activity_.get());
}

// ------------------------------------------------------------------ patron record

void TCircPatInfoForm::LoadPatronInfo(TPartialPtr<TXarRecord> record)
{
    auto* info = dynamic_cast<TXarRecExt2709*>(record.get());
    if (!info) return;
    // Moving the pointer doesn't move the record, so info stays valid below, now owned by
    // patronInfo_.
    patronInfo_ = std::move(record);
    barcode_ = info->PatronBarcode();
    // This can come out null, so the code that follows tests marc_ before using it.
    marc_ = TMARCRecFactory::CreateRecord(info->RecordData(), "1.2.840.10003.5.10");
    if (marc_) marc_->SetOwner(Connection);
    // The state has to be set before UpdateEditButtons, which decides from state_ whether the
    // record may be edited. CloseOlderWindows in turn needs barcode_ and marc_ from above.
    SetRecordState(info->GetState());
    UpdateEditButtons();
    CloseOlderWindows();
    FillCard();
    FillMARC();
    // A negative number means that no page has been chosen yet, and then the card comes first.
    // Otherwise the reload leaves the user on the page in use.
    if (rememberedPage_ < 0) PatronInfoPageControl->SetActivePage(CardTabSheet);
    else PatronInfoPageControl->SetActivePageIndex(rememberedPage_);
    // A name already known is kept, for instance the one from an activity record. Without one the
    // heading of the MARC record is used, and failing that the barcode, so the caption always
    // tells windows apart when a barcode is known.
    if (name_.empty()) {
        name_ = marc_ ? TMARCGeneralAdapter::GetAuthorName(marc_.get(), false) : std::string();
        if (name_.empty()) name_ = barcode_;
    }
    UpdateCaption();
    ShowItself();
    // The messages come last, when the window is already visible behind them. A load made just to
    // learn the state shows none.
    if (info->GetMessageCount() > 0 && !loadingState_)
        ShowCirculationMessages(Connection, MessageRefsOf(info->Messages()), false);
}

void TCircPatInfoForm::SetRecordState(int state)
{
    state_ = state;
    // Any known state ends the wait, including 0. LanguageChanged calls this method to redraw the
    // labels and has to put the flag back itself.
    statePending_ = false;
    std::string text;
    // State 0 clears the labels. Another state is shown by name, or by number when the parameters
    // have no name or there is no connection, as in "Record is in state: 5".
    if (state != 0 && Connection) {
        const std::string name = Connection->GetGeneralParameters().GetRecordStateName(state);
        text = UnitText(kSection, "RecordIsInState", "Record is in state:") + " " +
               (name.empty() ? std::to_string(state) : name);
    } else if (state != 0) {
        text = "Record is in state: " + std::to_string(state);
    }
    for (TLabel* label : {CardStateLabel, MARCStateLabel, ActivityStateLabel, AccountStateLabel})
        label->SetCaption(text);
}

// Decides whether the logged-in user may change this patron. The number comes from the MARC record
// first and otherwise from the account's patron id. With neither known the answer is true, which
// is why ItemsListBoxClick fetches the patron record before it relies on this check.
bool TCircPatInfoForm::SelfCheckPasses()
{
    int number = -1;
    if (marc_) number = std::atoi(TMARCGeneralAdapter::GetControlNumber(marc_.get()).c_str());
    else if (patronId_ >= 0) number = patronId_;
    if (number < 0) return true;
    return TUserSelfChecker::CanModifyPatron(number);
}

void TCircPatInfoForm::UpdateEditButtons()
{
    const bool self = SelfCheckPasses();
    // With no connection or state 0 the class is taken as 2, the one that allows editing. A record
    // without a state is thus held back only by the other conditions.
    const int editCode = Connection && state_ != 0 ? Connection->GetGeneralParameters().GetRecordStateClass(state_) : 2;
    const bool edit = editCode == 2 && !IsPermissionDenied("recordAccess.patron.edit") && self && marc_;
    CARDEditBtn->SetEnabled(edit);
    MARCEditBtn->SetEnabled(edit);
    // Update and Renew All work by barcode, so they need the self check but neither a MARC record
    // nor an editable state.
    UpdateButton->SetEnabled(self);
    RenewAllButton->SetEnabled(self);
}

void TCircPatInfoForm::UpdateCaption()
{
    const std::string base = UnitText("CircPatInfoForm", "FormCaption", kCaption);
    SetCaption(name_.empty() ? base : base + " - " + name_);
}

void TCircPatInfoForm::FillCard()
{
    CardDisplay->Clear();
    if (!marc_ || !Connection) return;
    // The card shows the secrets masked.
    TPartialPtr<TMARCRec> shown = marc_->Clone();
    // The masking is done on a clone. marc_ must keep the real values, because it is what the
    // editor opens and what gets saved from there.
    TPatronSecrets::Mask(*shown);
    std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, kCardViewNumber,
                                                           TMARCGeneralAdapter::GetRecordType(*shown),
                                                           TMARCGeneralAdapter::GetBibLevel(*shown));
    // The presentation clears the columns; the card has its two.
    auto presentation = TViewPresentationFactory::CreatePresentation(CardDisplay, 0);
    CardDisplay->AddColumn("Label", 150);
    // The two columns together stay 20 pixels narrower than the list, at whatever width the list
    // has now.
    CardDisplay->AddColumn("Data", CardDisplay->GetWidth() - 170);
    CardDisplay->UpdateColumns();
    // Without a view or a presentation the card keeps its two headings and stays without rows.
    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *shown).Write(0);
}

void TCircPatInfoForm::FillMARC()
{
    MARCTree->Clear();
    // marcRowData_ runs parallel to the rows of the list. The two are cleared and filled together,
    // since Copy uses the row number as its index.
    marcRowData_.clear();
    if (!marc_) return;
    TPartialPtr<TMARCRec> shown = marc_->Clone();
    TPatronSecrets::Mask(*shown);
    std::vector<TMARCTag*> tags;
    try {
        TOvelSortAdapter::GetTagsInSortOrder(*shown, tags);
    } catch (const Exception&) {
        // A failed sort may have left part of the tags behind. They are dropped, and the loop
        // below then lists all tags in record order.
        tags.clear();
    }
    // Tags that the sort order leaves out are added at the end, so that none is missing from the
    // display.
    for (int i = 0; i < shown->GetTagCount(); ++i)
        if (std::find(tags.begin(), tags.end(), shown->GetTag(i)) == tags.end()) tags.push_back(shown->GetTag(i));
    TListItem* leader = MARCTree->GetItems().Add();
    const std::string abbreviation = UnitText("CatSys", "ThreeCharLeaderAbbreviation", "LDR");
    leader->SetCaption(abbreviation);
    leader->GetSubItems().Add("");
    leader->GetSubItems().Add("");
    leader->GetSubItems().Add(shown->GetLeader());
    // The leader's empty entry keeps the row numbers and the indexes equal. Without it each copied
    // row would give the data of the next one.
    marcRowData_.push_back(std::string());
    for (TMARCTag* tag : tags) {
        TListItem* row = MARCTree->GetItems().Add();
        char number[8];
        // Tag numbers are shown with three digits, so 8 appears as "008".
        std::snprintf(number, sizeof number, "%03d", tag->GetTagNumber());
        row->SetCaption(number);
        row->GetSubItems().Add(tag->GetIndicator1());
        row->GetSubItems().Add(tag->GetIndicator2());
        std::string data = SubfieldData(*tag);
        // Line breaks in this tag become spaces so that the value fits on one row. This happens
        // before the data is stored, so the copied text is on one line too.
        if (tag->GetTagNumber() == 719)
            for (char& c : data)
                if (c == '\r' || c == '\n') c = ' ';
        row->GetSubItems().Add(data);
        marcRowData_.push_back(data);
    }
}

// Keeps one window for each patron and connection. It must run after barcode_ and marc_ have been
// set from the new record and before ShowItself, because it decides whether the alerts are still
// due.
void TCircPatInfoForm::CloseOlderWindows()
{
    bool closed = false;
    const std::string control = marc_ ? TMARCGeneralAdapter::GetControlNumber(marc_.get()) : std::string();
    for (TForm* form : Screen().GetForms()) {
        auto* other = dynamic_cast<TCircPatInfoForm*>(form);
        if (!other || other == this || other->GetConnection() != Connection) continue;
        // Either a barcode or a control number is enough for a match. Empty values match nothing,
        // or two windows whose patron isn't known yet would close each other.
        const bool same = (!barcode_.empty() && other->barcode_ == barcode_) ||
                          (!control.empty() && other->marc_ &&
                           TMARCGeneralAdapter::GetControlNumber(other->marc_.get()) == control);
        if (!same) continue;
        other->Close();
        closed = true;
    }
    // The older window had its turn at the alerts when it was shown. The new one takes its place
    // quietly, so that the same warnings don't come twice.
    if (closed && alerts_ && !alertsSuppressed_) {
        alerts_->DisableAlerts();
        alertsSuppressed_ = true;
    }
}

void TCircPatInfoForm::ShowItself()
{
    // Later loads into a visible window, such as a refresh, stop here and neither show it again
    // nor repeat the alerts.
    if (GetVisible()) return;
    Show();
    // Alerts once per window: the expiry and the invalid-barcode warnings.
    if (alerts_ && !alertsSuppressed_) {
        // The alerts get the barcode and the term typed by the user. When the window was opened
        // without a typed term, the barcode stands for both.
        alerts_->CheckAlerts(barcode_, openingTerm_.empty() ? barcode_ : openingTerm_);
        alertsSuppressed_ = true;
    }
}

// Activity and account records don't set the record state, so it is fetched with a patron record
// search by barcode. Their loaders call this each time, and the flag limits it to the first.
void TCircPatInfoForm::FetchStateIfPending()
{
    if (!statePending_ || !Connection) return;
    // The state's record may fill the card; the page being opened stays in front.
    const int page = PatronInfoPageControl->GetActivePageIndex();
    // Both the page and the remembered page are saved, because loading the patron record can bring
    // another page to the front and the change handler writes rememberedPage_.
    const int remembered = rememberedPage_;
    // The flag has to surround the search. HandleRecord and LoadPatronInfo read it while the
    // search runs, and if it stayed on, the next patron record would be taken for its state alone.
    loadingState_ = true;
    RunCirculationSearch(kPatronInfoSuffix, kPatronInfoSyntaxText, kUseBarcode, barcode_);
    loadingState_ = false;
    PatronInfoPageControl->SetActivePageIndex(page);
    rememberedPage_ = remembered;
    // A search that failed or timed out leaves the page without a state.
    statePending_ = false;
}

// ------------------------------------------------------------------ activity

void TCircPatInfoForm::LoadActivityRecord(TPartialPtr<TXarRecord> record)
{
    activityLoaded_ = true;
    // The record already held may be passed in again. It is then just redrawn, and the older
    // windows aren't searched a second time.
    if (record.get() != activity_.get()) {
        activity_ = std::move(record);
        // The record's own barcode is preferred, since the window may have been opened by an
        // alternate id. From here on the window works by barcode, hence access mode 1.
        barcode_ = GetActivityRecord()->GetPatronBarcode().empty() ? barcode_ : GetActivityRecord()->GetPatronBarcode();
        accessMode_ = 1;
        CloseOlderWindows();
    }
    RebuildActivityTabs();
    // When the user has moved on to another page, that page stays in front and the activity is
    // filled behind it.
    if (rememberedPage_ >= 0 && rememberedPage_ != piActivity) PatronInfoPageControl->SetActivePageIndex(rememberedPage_);
    else PatronInfoPageControl->SetActivePage(ActivityTabSheet);
    if (name_.empty()) name_ = GetActivityRecord()->GetPatronName();
    UpdateCaption();
    FetchStateIfPending();
    ShowItself();
    // Renew All asked for before the activity was here.
    if (renewAllCounter_ >= 0) RenewAllButtonClick(nullptr);
}

void TCircPatInfoForm::RebuildActivityTabs()
{
    TXarPatronActivityRecord* record = GetActivityRecord();
    // The tabs hold plain pointers to the objects in activityTabs_, so they are cleared before the
    // objects are destroyed.
    ItemsTab->ClearTabs();
    activityTabs_.clear();
    // A category gets one tab however often the summary names it.
    auto add = [this](int category) {
        for (const auto& tab : activityTabs_)
            if (tab->GetCategory() == category) return;
        // The objects are held by unique_ptr so that their addresses stay the same when the vector
        // grows. The tabs added earlier depend on that.
        activityTabs_.push_back(std::make_unique<TActivCategInfo>(Connection, category));
        ItemsTab->AddTabObject(activityTabs_.back()->GetTabName(), activityTabs_.back().get());
    };
    // The summary always has tab 0, and the groups follow in the order of the summary.
    // ItemsListBoxDblClick relies on it: summary row 2 belongs to tab 3.
    add(0);
    for (int i = 0; record && i < record->GetSummaryCount(); ++i) add(record->GetSummaryGroup(i));
    // If the remembered category is no longer there, for example after its last item was returned,
    // the summary is shown.
    int index = 0;
    for (size_t i = 0; i < activityTabs_.size(); ++i)
        if (activityTabs_[i]->GetCategory() == rememberedCategory_) index = static_cast<int>(i);
    ItemsTab->SetTabIndex(index);
    ShowActivityCategory(index);
}

int TCircPatInfoForm::GetCurrentCategory() const
{
    // Gives -1 when no tab is selected, so callers can tell that from category 0, the summary.
    const int index = ItemsTab->GetTabIndex();
    if (index < 0 || index >= static_cast<int>(activityTabs_.size())) return -1;
    return activityTabs_[static_cast<size_t>(index)]->GetCategory();
}

TButton* TCircPatInfoForm::GetCommandButton(int command) const
{
    // A number outside the table gives null, which lets callers ask for any command and skip the
    // missing ones.
    return command >= 0 && command < static_cast<int>(activityButtons_.size())
               ? activityButtons_[static_cast<size_t>(command)]
               : nullptr;
}

void TCircPatInfoForm::ShowActivityCategory(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= static_cast<int>(activityTabs_.size())) return;
    const TActivCategInfo& tab = *activityTabs_[static_cast<size_t>(tabIndex)];
    const int category = tab.GetCategory();
    // The tab knows which commands its category has, and the form supplies the buttons,
    // permissions, captions and scale through these callbacks.
    TCategInfo::TButtonSource source;
    source.GetCommandButton = [this](int command) { return GetCommandButton(command); };
    source.IsPermitted = [this](TButton* button) { return IsPermitted(button); };
    source.Caption = [this](int, TButton* button) {
        return GetText("", button->GetName(), "Caption");
    };
    source.Scale = [this](int value) { return ScaleValue(value); };
    tab.PlaceCommandButtons(*ActivityTabSheet, placedActivity_, source,
                            [this](TButton* button) { ActivityCommandButtonClick(button); });
    // Placed again for each page, the buttons went to the end of the window's
    // Tab order: from the list, Tab reaches them first, left to right.
    std::vector<TControl*> chain{&ItemsListBox->GetList()};
    // placedActivity_ is read backwards, as the buttons are placed from the right edge inwards and
    // the Tab order should run from left to right.
    chain.insert(chain.end(), placedActivity_.rbegin(), placedActivity_.rend());
    ui::SetTabOrder(chain);

    TXarPatronActivityRecord* record = GetActivityRecord();
    // The summary takes a single row, because a double click on it opens one category. The other
    // lists allow several rows, so that a command can work on them together.
    ItemsListBox->SetMultiSelect(category != 0);
    ItemsListBox->SetExtendedSelect(category != 0);
    ItemsListBox->Clear();
    ItemsListBox->GetHeader().ClearSections();
    // columnElements_ must match the sections one to one. CompareCells looks up there whether a
    // column holds dates or locations, and an old entry would sort the new column by the wrong
    // rule.
    columnElements_.clear();
    const TCategoryView view = CategoryView(category);
    currentView_ = view.View;
    const int width = ItemsListBox->GetWidth() - 4;
    TActivityItemList* items = record ? record->GetList(category) : nullptr;
    if (category == 0) {
        ItemsListBox->AddSection(UnitText("PatInfo", "Category", "Category"), width - 85);
        ItemsListBox->AddSection(UnitText("PatInfo", "Items", "Items"), 85);
        // The summary must stay unsorted. Its row numbers are turned into tab numbers by position.
        ItemsListBox->SetSorted(false);
        for (int i = 0; items && i < static_cast<int>(items->size()); ++i) {
            std::vector<std::string> cells;
            (*items)[static_cast<size_t>(i)]->GetTableInfo(cells);
            std::string row;
            // The cells of a row are joined by tabs, which is how the list tells its columns
            // apart.
            for (size_t c = 0; c < cells.size(); ++c) row += (c ? "\t" : "") + cells[c];
            // The row's object is a plain number cast to a pointer. It must be cast back and never
            // dereferenced.
            ItemsListBox->GetItems().AddObject(row, reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
        }
    } else if (view.View != 0) {
        TItemColumns columns;
        LoadItemColumns(view.View, Connection, columns);
        int total = 0;
        // Each width counts as at least 1, so no column disappears and the total isn't 0. Weights
        // 3, 1 and 0 add up to 5, and in a list 500 wide they give 300, 100 and 100.
        for (const TItemColumnInfo& column : columns) total += std::max(1, column.Width);
        auto list = std::make_shared<TInterfaceList>();
        for (const TItemColumnInfo& column : columns) {
            columnElements_.push_back(column.Element);
            list->push_back(std::static_pointer_cast<IViewGRS1Column>(
                std::make_shared<TViewGRS1Column>(column.Caption, column.Element, column.Width)));
        }
        auto presentation = TViewPresentationFactory::CreatePresentation(ItemsListBox, 0);
        if (presentation)
            TViewGRS1PatronActivityCombiner(std::make_shared<TViewGRS1ColumnIterator>(list), presentation, category,
                                            std::make_shared<TActivityLists>(record))
                .Write(0);
        // Widths by weight; row n is item n of the category, and keeps that
        // number when the rows are sorted.
        for (int c = 0; c < ItemsListBox->GetSectionCount() && c < static_cast<int>(columns.size()); ++c)
            ItemsListBox->GetHeader().GetSection(c).Width = static_cast<int>(
                std::lround(double(std::max(1, columns[static_cast<size_t>(c)].Width)) / total * width));
        ItemsListBox->GetHeader().UpdateSections();
        // The numbers have to be set before the sort below. After it the position of a row no
        // longer says which item it shows.
        for (int i = 0; i < ItemsListBox->GetItems().GetCount(); ++i)
            ItemsListBox->GetItems().PutObject(i, reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
        // The list is sorted by the first column that holds the category's sort element. When the
        // element is 0 or the user's columns leave it out, no sort is made here.
        for (size_t c = 0; c < columnElements_.size(); ++c)
            if (view.SortElement != 0 && columnElements_[c] == view.SortElement) {
                ItemsListBox->SetSortOrder(TSortOrder::SortOrderAscending);
                SortByColumn(static_cast<int>(c));
                break;
            }
    }
    const int rows = ItemsListBox->GetItems().GetCount();
    ItemsTotalLabel->SetCaption(category != 0 && rows > 0
                                    ? UnitText(kSection, "TotalItems", "Total Items:") + " " + std::to_string(rows)
                                    : std::string());
    if (rows > 0) {
        ItemsListBox->SetItemIndex(0);
        if (ItemsListBox->GetMultiSelect()) ItemsListBox->SetSelected(0, true);
    }
    // Called for an empty list as well, so that the commands and menu entries of the previous
    // category are switched off.
    ItemsListBoxClick(this);
}

void TCircPatInfoForm::SortByColumn(int column)
{
    if (column < 0 || column >= ItemsListBox->GetSectionCount()) return;
    ItemsListBox->SetSortColumn(column);
    ItemsListBox->Sort();
}

int TCircPatInfoForm::CompareCells(int column, const std::string& a, const std::string& b) const
{
    const int element = column >= 0 && column < static_cast<int>(columnElements_.size())
                            ? columnElements_[static_cast<size_t>(column)]
                            : 0;
    // Date columns are compared as points in time, since their text order depends on the date
    // format.
    if (IsDateElement(element)) return TDateSorter::CompareDateTimeTexts(a, b);
    std::string x = a, y = b;
    if (IsLocationElement(element) && Connection) {
        // The current location sorts first.
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        // The name of the current location is replaced by an empty text, which sorts before any
        // other. With "Main" as the current location, "Annex" against "Main" becomes "Annex"
        // against "", which gives 1 and puts Main first.
        const std::string here = parameters.GetLocationName(parameters.GetLocation());
        if (x == here) x.clear();
        if (y == here) y.clear();
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

// Returns the items behind the selected rows, in display order. The pointers belong to the
// activity record and are valid until it is replaced, so they must not be kept across a refresh.
// The summary and an unset tab give an empty list.
std::vector<TXarPatActivItem*> TCircPatInfoForm::SelectedActivityItems() const
{
    std::vector<TXarPatActivItem*> selected;
    TXarPatronActivityRecord* record = GetActivityRecord();
    const int category = GetCurrentCategory();
    TActivityItemList* items = record && category > 0 ? record->GetList(category) : nullptr;
    if (!items) return selected;
    for (int row = 0; row < ItemsListBox->GetItems().GetCount(); ++row) {
        const bool chosen =
            ItemsListBox->GetMultiSelect() ? ItemsListBox->GetSelected(row) : row == ItemsListBox->GetItemIndex();
        if (!chosen) continue;
        // The number stored with the row is used and not the row's position, since sorting moves
        // the rows but not the items in the record.
        const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(ItemsListBox->GetItems().GetObject(row)));
        // A number beyond the list or an entry of another class is skipped, so callers get no null
        // pointers.
        if (index < items->size())
            if (auto* item = dynamic_cast<TXarPatActivItem*>((*items)[index].get())) selected.push_back(item);
    }
    return selected;
}

void TCircPatInfoForm::ItemsListBoxClick(TObject*)
{
    const auto items = SelectedActivityItems();
    const int count = static_cast<int>(items.size());
    const bool one = count == 1, any = count >= 1;
    const int category = GetCurrentCategory();
    // The search is made only when neither a MARC record nor a patron id is known and a row is
    // selected. loadingState_ keeps it from starting inside the state search, which brings the
    // same record anyway.
    if (!marc_ && patronId_ < 0 && any && Connection && !loadingState_) {
        // The self check needs the patron's number.
        patronRecordNeeded_ = true;
        RunCirculationSearch(kPatronInfoSuffix, kPatronInfoSyntaxText, kUseBarcode, barcode_);
        // Reset here too, because a failed search never reaches HandleRecord and the flag would
        // then catch some later record.
        patronRecordNeeded_ = false;
    }
    const bool self = SelfCheckPasses();
    // A row whose request is inactive (352 = 2) counts as an inactive
    // selection; Activate needs every selected row inactive.
    int inactive = 0;
    for (TXarPatActivItem* item : items)
        if (ItemsTab->GetTabIndex() > 0 && item->GetRequestStatus() == 2) ++inactive;
    // The status has a meaning for a single row. With none or several selected it stays 0, and the
    // conditions below ask for one row as well.
    const int stackStatus = one ? items.front()->GetStackRequestStatus() : 0;
    auto enable = [this](int command, bool on) {
        if (TButton* button = GetCommandButton(command)) button->SetEnabled(on);
    };
    // Commands enabled by "any" can work on several rows, those enabled by "one" need exactly one.
    // Commands that change something also need the self check, while Info and Notes don't.
    enable(acCheckIn, any && self);
    enable(acLost, one && self);
    enable(acDamaged, one && self);
    enable(acChangeDueDate, one && self);
    enable(acChangeRequestExpireDate, any && self);
    enable(acChangeRequestPkupLocation, any && self);
    // The stack-request windows and the extract come with their modules:
    // without them these commands are off.
    const bool dialogs = GetPatronActivityDialogs() != nullptr;
    // In category 14 the status of the stack request decides. Status 5 allows both Renew and
    // Cancel, 4 only Renew, and 6 neither. In the other categories Renew needs a selection and the
    // self check, and Cancel is off.
    if (category == 14) {
        enable(acRenew,
               dialogs && one && (stackStatus == 3 || stackStatus == 4 || stackStatus == 5 || stackStatus == 7));
        enable(acCancel, dialogs && one && stackStatus != 4 && stackStatus != 6 && stackStatus != 9 &&
                             stackStatus != 10 && stackStatus != 11);
    } else {
        enable(acRenew, any && self);
        enable(acCancel, false);
    }
    enable(acDispute, any && self);
    enable(acWaive, any && self);
    enable(acReinstate, any && self);
    enable(acInfo, one);
    enable(acNotes, one);
    enable(acBill, one && self);
    // Extract doesn't depend on the selection, so it stays on with no row chosen.
    enable(acExtractToFile, dialogs);
    // A mixed selection switches all three off: with three rows of which one is inactive, the
    // count is neither 0 nor 3. The user has to select rows of one kind first.
    enable(acInactive, any && inactive == 0);
    enable(acActive, any && inactive == count);
    enable(acDelete, any && self && inactive == 0);
    ItemRecordMenuItem->SetEnabled(one);
    ItemRequestsMenuItem->SetEnabled(one);
    HoldingsRequestsMenuItem->SetEnabled(one);
}

void TCircPatInfoForm::ItemsListBoxDblClick(TObject*)
{
    const int rows = ItemsListBox->GetItems().GetCount();
    if (rows < 1) return;
    if (GetCurrentCategory() == 0) {
        // Tab 0 is the summary itself, so row n leads to tab n + 1. With no row selected the index
        // is -1, the sum is 0, and nothing happens.
        const int next = ItemsListBox->GetItemIndex() + 1;
        if (next < 1 || next >= static_cast<int>(activityTabs_.size())) return;
        ItemsTab->SetTabIndex(next);
        rememberedCategory_ = GetCurrentCategory();
        ShowActivityCategory(next);
        return;
    }
    // The double click goes through the Info button, so it can't do anything that the category,
    // the permissions or the selection have ruled out for the button.
    if (TButton* info = GetCommandButton(acInfo); info && info->GetVisible() && info->GetEnabled())
        ActivityCommandButtonClick(info);
}

void TCircPatInfoForm::ShowInfo()
{
    const auto items = SelectedActivityItems();
    if (items.empty()) return;
    TItemDataList lines;
    const int category = GetCurrentCategory();
    lines.push_back(std::make_unique<TItemData>(UnitText(kSection, "Category", "Category") + ":",
                                                CircObjText(CircActivityGroupKey(category))));
    // Only the first selected item is described. The Info button needs a single selection, so this
    // matters just for other callers.
    items.front()->GetInfoLines(lines);
    // One info window is shared and filled afresh each time, so a second request replaces the
    // earlier contents.
    TCircInfoForm* info = SharedCircInfoForm(&Application());
    info->SetSubject(UnitText(kSection, "PatronActivity", "Patron Activity"));
    info->SetItems(lines);
    info->LayOut();
    info->Show();
    info->BringToFront();
}

// ------------------------------------------------------------------ account

void TCircPatInfoForm::LoadAccountRecord(TPartialPtr<TXarRecord> record)
{
    accountLoaded_ = true;
    // This must be worked out before the move on the next line, after which record is empty and
    // the comparison would say nothing.
    const bool fresh = record.get() != account_.get();
    account_ = std::move(record);
    // A window opened on the account by the access dialog knows the patron
    // only from this record: its searches and Refresh go by this barcode.
    if (TXarPatAccountRecord* loaded = GetAccountRecord(); fresh && loaded && !loaded->GetPatronBarcode().empty())
        barcode_ = loaded->GetPatronBarcode();
    if (auto* generic = dynamic_cast<TXarGenericRecord*>(account_.get())) {
        // The patron id (4, 56) for the self check.
        for (int i = 0; generic->GetRoot() && i < generic->GetRoot()->GetChildCount(); ++i) {
            TXarTaggedElement* e = generic->GetRoot()->GetChild(i);
            if (e->GetTagType() == 4 && e->GetTagValue() == ElementValue(56)) {
                try {
                    // The id is used by SelfCheckPasses as long as no MARC record is loaded. A
                    // value that can't be read as a number counts as unknown, and the account is
                    // still shown.
                    patronId_ = e->GetContent().AsInteger();
                } catch (const Exception&) {
                    patronId_ = -1;
                }
            }
        }
    }
    // The barcode has been taken from the record by now, so older windows of the same patron can
    // be found. For a record that was already held the check has been made before.
    if (fresh) CloseOlderWindows();
    // An installed page gets the record before the form's own display, and both are told whether
    // to select the newest fee.
    if (auto page = GetPatronAccountPage()) page->LoadAccountRecord(*this, *account_, selectNewestFee_);
    ShowAccountRecord(selectNewestFee_);
    if (rememberedPage_ >= 0 && rememberedPage_ != piAccount) PatronInfoPageControl->SetActivePageIndex(rememberedPage_);
    else PatronInfoPageControl->SetActivePage(AccountTabSheet);
    UpdateCaption();
    FetchStateIfPending();
    ShowItself();
}

// ------------------------------------------------------------------ page and commands

void TCircPatInfoForm::PageChanged()
{
    ItemBookingsMenuItem->SetVisible(false);
    // The page is noted before any search below. The loaders bring the remembered page to the
    // front, so with the old value the user would be sent back to the page just left.
    rememberedPage_ = PatronInfoPageControl->GetActivePageIndex();
    switch (rememberedPage_) {
    case piCard:
    case piMARC:
        // The record is fetched on the first visit. Card and MARC page share it, so changing
        // between the two costs no search.
        if (!marc_) RunCirculationSearch(kPatronInfoSuffix, kPatronInfoSyntaxText, kUseBarcode, barcode_);
        break;
    case piActivity:
        // Activity already loaded is drawn again from memory, with the category that is selected
        // now.
        if (!activityTabs_.empty() && activityLoaded_) ShowActivityCategory(ItemsTab->GetTabIndex());
        else RunCirculationSearch(":PATACTIV", kGRS1, kUseBarcode, barcode_);
        break;
    case piAccount:
        if (!accountLoaded_) RunCirculationSearch(":PATACCT", kGRS1, kUseBarcode, barcode_);
        break;
    default: break;
    }
}

void TCircPatInfoForm::RefreshButtonClick(TObject*)
{
    switch (PatronInfoPageControl->GetActivePageIndex()) {
    case piCard:
    case piMARC: {
        // Dropped before the search, so that after a failure the next visit to the card or MARC
        // page searches again.
        marc_.reset();
        RunCirculationSearch(kPatronInfoSuffix, kPatronInfoSyntaxText, kUseBarcode, barcode_);
        break;
    }
    case piActivity: {
        // Read while the tabs still stand, because the load rebuilds them and selects this
        // category again.
        rememberedCategory_ = GetCurrentCategory();
        activityLoaded_ = false;
        // The rows still on the screen hold numbers and no pointers into the record. Until the new
        // one arrives, the selection simply comes out empty.
        activity_.reset();
        RunCirculationSearch(":PATACTIV", kGRS1, kUseBarcode, barcode_);
        // Activity and account belong together, for instance when a renewal changed a fee. The
        // account is marked as not loaded, so its next visit fetches it again.
        accountLoaded_ = false;
        PatronInfoPageControl->SetActivePage(ActivityTabSheet);
        break;
    }
    case piAccount:
        accountLoaded_ = false;
        RunCirculationSearch(":PATACCT", kGRS1, kUseBarcode, barcode_);
        break;
    default: break;
    }
}

void TCircPatInfoForm::UpdateButtonClick(TObject*)
{
    if (!Connection) {
        MessageDlg(UnitText("OPACCmd", "NoConnection", "You must open a connection first"), TMsgDlgType::mtError,
                   mbOK);
        return;
    }
    try {
        TXarESPatronUpdateRequest request(Connection);
        request.SetPatronId(barcode_);
        request.SetUpdateKind(0);
        SetEnabled(false);
        // The window is disabled during the exchange. It is enabled again both here and in the
        // exception handler, or an error would leave it dead to the user.
        std::unique_ptr<TXarMessage> reply = Connection->SendRequest(request);
        SetEnabled(true);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        // A missing reply and one of another class both end here. The cast of a null pointer gives
        // null, and the message then names the class as "nil".
        if (!response) {
            MessageDlg("PDU " + std::string(reply ? reply->ClassName() : "nil") + " is unknown.", TMsgDlgType::mtError,
                       mbOK);
            return;
        }
        // Diagnostics are shown but don't end the method. Whether the page is refreshed depends on
        // the status and the task package below.
        if (response->GetDiagnosticCount() > 0) {
            TXarMessageDataList none;
            std::string text;
            for (int i = 0; i < response->GetDiagnosticCount(); ++i)
                text += (i ? "\n" : "") + response->GetDiagnostic(i)->GetMessage();
            MessageDlg(text, TMsgDlgType::mtError, mbOK);
        }
        TXarTaskPackageRecord* package = response->GetTaskPackage();
        if (response->GetOperationStatus() == 1 && package && package->GetPackageType() == PrivatePackageOid(3)) {
            // Diagnostics inside the package go to the log and are not shown to the user.
            for (int i = 0; i < package->GetDiagnosticCount(); ++i)
                GetLogger().Log("Patron update: %s\n", package->GetDiagnostic(i)->GetMessage().c_str());
            // The page in front is loaded again only when the package carries a result that
            // reports success, so a refused update leaves the display as it was.
            if (package->GetResult() && package->AsPatronUpdate().GetSuccess()) RefreshButtonClick(this);
        }
    } catch (const Exception& e) {
        SetEnabled(true);
        MessageDlg("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what(), TMsgDlgType::mtError,
                   mbOK);
    }
}

void TCircPatInfoForm::CARDEditBtnClick(TObject*)
{
    if (marc_) OpenRecordInEditor(marc_.get());
}

void TCircPatInfoForm::CopyActionExecute(TObject*)
{
    // The rows hold the masked texts, so no secret reaches the clipboard.
    const int page = PatronInfoPageControl->GetActivePageIndex();
    if (page == piCard) {
        TListItem* row = CardDisplay->GetSelected();
        if (!row || row->GetSubItems().GetCount() < 1) return;
        std::string text = row->GetSubItems()[0];
        // Blanks and tabs are cut from both ends: "  ab " has its first character at 2 and its
        // last at 3, which gives "ab". A text of nothing but blanks puts an empty text on the
        // clipboard.
        const size_t first = text.find_first_not_of(" \t");
        const size_t last = text.find_last_not_of(" \t");
        SetClipboardText(first == std::string::npos ? std::string() : text.substr(first, last - first + 1));
    } else if (page == piMARC) {
        const int index = MARCTree->GetItemIndex();
        // Index 0 is the leader, which has no text to copy, and -1 means that no row is selected.
        // Both are left out by the comparison with 0.
        if (index > 0 && index < static_cast<int>(marcRowData_.size()))
            SetClipboardText(marcRowData_[static_cast<size_t>(index)]);
    }
}

void TCircPatInfoForm::PatInfoMenuPopup(TObject*)
{
    const int page = PatronInfoPageControl->GetActivePageIndex();
    // All entries that depend on the page start hidden, and each page then shows its own. Without
    // this an entry from the last popup on another page would remain.
    for (TMenuItem* item : {ItemSeparator, ItemRecordMenuItem, ItemRequestsMenuItem, HoldingsRequestsMenuItem,
                            TransactionLogMenuItem, AuditTrailMenuItem, LostDamagedNoteMenuItem,
                            BibliographicRecordMenuItem, ItemBookingsMenuItem, DepositAccountSearchMenuItem})
        item->SetVisible(false);
    if (page == piAccount) AccountMenuPopup();
    if (page == piActivity) ActivityMenuPopup();
    if (DepositAccountsEnabled()) ShowMenuItemIfPermitted(DepositAccountSearchMenuItem);
    bool any = false;
    for (TMenuItem* item : {DepositAccountSearchMenuItem, BibliographicRecordMenuItem, ItemBookingsMenuItem,
                            ItemRecordMenuItem, ItemRequestsMenuItem, HoldingsRequestsMenuItem, TransactionLogMenuItem,
                            AuditTrailMenuItem, LostDamagedNoteMenuItem})
        any = any || item->GetVisible();
    // The separator stays when the page asked for it and at least one entry of its group is
    // visible. Otherwise the menu would begin its next group with an empty line.
    ItemSeparator->SetVisible(any && ItemSeparator->GetVisible());
}

void TCircPatInfoForm::ActivityMenuPopup()
{
    ShowMenuItemIfPermitted(ItemSeparator);
    ShowMenuItemIfPermitted(TransactionLogMenuItem);
    // The entries start disabled, so each early return below leaves them in a state that does
    // nothing when clicked.
    for (TMenuItem* item : {ItemRecordMenuItem, ItemRequestsMenuItem, HoldingsRequestsMenuItem, TransactionLogMenuItem})
        item->SetEnabled(false);
    const int category = GetCurrentCategory();
    if (category < 0) return;
    TransactionLogMenuItem->SetEnabled(true);
    // The summary and category 11 have no item to look up, so just the transaction log of the
    // patron is offered.
    if (category == 0 || category == 11) return;
    const auto items = SelectedActivityItems();
    TXarPatActivItem* item = items.empty() ? nullptr : items.front();
    // The item's record and requests are found by barcode, so an item without one leaves these
    // entries visible but disabled.
    const bool barcode = item && !item->GetItemBarcode().empty();
    ItemRecordMenuItem->SetEnabled(barcode);
    ItemRequestsMenuItem->SetEnabled(barcode);
    if (category == 5) {
        ShowMenuItemIfPermitted(BibliographicRecordMenuItem);
        BibliographicRecordMenuItem->SetEnabled(item != nullptr);
    }
    if (category == 13) {
        ShowMenuItemIfPermitted(ItemBookingsMenuItem);
        ItemBookingsMenuItem->SetEnabled(item != nullptr);
    }
    ShowMenuItemIfPermitted(ItemRecordMenuItem);
    ShowMenuItemIfPermitted(ItemRequestsMenuItem);
    if (category == 5 || category == 6) {
        ShowMenuItemIfPermitted(HoldingsRequestsMenuItem);
        // A holdings id of 0 counts as none. The entry is then shown in its place but can't be
        // used.
        HoldingsRequestsMenuItem->SetEnabled(item && item->GetHoldingsId() != 0);
    }
}

void TCircPatInfoForm::LanguageChanged()
{
    UpdateCaption();
    // New texts for the state labels; a state still to be fetched stays pending.
    const bool pending = statePending_;
    SetRecordState(state_);
    statePending_ = pending;
    FillCard();
    // The tabs and columns are built again from the record in memory with the new texts. The
    // remembered category decides which tab comes up, and no search is needed for the activity
    // itself.
    if (activity_) RebuildActivityTabs();
}

// The columns of a category are loaded for the connection, so the list in view is drawn again. The
// other pages are left alone.
void TCircPatInfoForm::ConnectionChanged()
{
    if (PatronInfoPageControl && PatronInfoPageControl->GetActivePage() == ActivityTabSheet &&
        ItemsTab->GetTabIndex() >= 0)
        ShowActivityCategory(ItemsTab->GetTabIndex());
}

void TCircPatInfoForm::Broadcast(TConnection* connection, const std::string& notice, bool flag)
{
    // A notice is a record id, a blank and a kind. "4711 105" closes the window whose record has
    // control number 4711. Notices without a blank, flagged ones, those of another connection and
    // those that come before a MARC record is loaded are ignored. Closing is the last step, since
    // the form is on its way out after it.
    const size_t blank = notice.find(' ');
    if (blank == std::string::npos || flag || connection != Connection || !marc_) return;
    const std::string id = notice.substr(0, blank), kind = notice.substr(blank + 1);
    if (kind == "105" && !id.empty() && id == TMARCGeneralAdapter::GetControlNumber(marc_.get())) Close();
}

std::string TCircPatInfoForm::PatronCardRowData(int row) const
{
    TListItem* item = row >= 0 && row < CardDisplay->GetItems().GetCount() ? CardDisplay->GetItems().GetItem(row)
                                                                           : nullptr;
    // A row number out of range, or a row without data, gives an empty text.
    return item && item->GetSubItems().GetCount() > 0 ? item->GetSubItems()[0] : std::string();
}

// ------------------------------------------------------------------ installation

void TPatInfoOPACWindows::ShowPatronRecord(TConnection* connection, TXarRecord& record)
{
    // A record of another class is ignored before a window is made, so no hidden window is left
    // over.
    if (auto* info = dynamic_cast<TXarRecExt2709*>(&record))
        TCircPatInfoForm::CreateFor(connection)->LoadPatronRecord(*info);
}

void TPatInfoOPACWindows::ShowPatronByRecordNumber(TConnection* connection, const std::string& number)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(connection);
    form->ShowPatronByRecordNumber(number);
    // A window that found nothing goes at once.
    if (!form->GetVisible()) form->Release();
}

namespace {

// The search has ended when open returns, so the window's visibility tells whether a record was
// shown. The form must not be used after this call, as it may have been released.
void ReleaseUnseenPatInfo(TCircPatInfoForm* form, const std::function<void(TCircPatInfoForm&)>& open)
{
    open(*form);
    // A window that found nothing goes at once.
    if (!form->GetVisible()) form->Release();
}

class TPatInfoOpeners : public ICircWindowOpeners {
public:
    // The provider installed earlier is kept as next_ and gets the calls that this window doesn't
    // handle itself. It may be null.
    explicit TPatInfoOpeners(std::shared_ptr<ICircWindowOpeners> next) : next_(std::move(next)) {}
    void SearchPatron(const TPatronSearchArgs& args) override
    {
        ReleaseUnseenPatInfo(TCircPatInfoForm::CreateFor(args.Connection), [&](TCircPatInfoForm& f) {
            f.SearchPatron(args.Id, args.Suffix, args.RecordSyntax, args.UseAttribute);
        });
    }
    bool CheckOutForPatron(const TCheckOutArgs& args) override
    {
        return !next_ || next_->CheckOutForPatron(args);
    }

private:
    std::shared_ptr<ICircWindowOpeners> next_;
};

class TPatInfoDeskService : public ICircDeskWindowService {
public:
    // Takes over the search for a patron's activity and passes new requests on to the service that
    // was there before.
    explicit TPatInfoDeskService(std::shared_ptr<ICircDeskWindowService> next) : next_(std::move(next)) {}
    void ShowNewRequestDialog(TConnection* connection, std::unique_ptr<TXarHRLPRequest> request, TObject* caller,
                              int mode) override
    {
        if (next_) next_->ShowNewRequestDialog(connection, std::move(request), caller, mode);
    }
    void SearchPatronActivity(TConnection* connection, const std::string& term, const std::string& use,
                              const std::string& suffix, const std::string& syntax) override
    {
        ReleaseUnseenPatInfo(TCircPatInfoForm::CreateFor(connection), [&](TCircPatInfoForm& f) {
            f.SearchPatron(term, suffix, syntax, use);
        });
    }

private:
    std::shared_ptr<ICircDeskWindowService> next_;
};

class TPatInfoCkOutLinks : public ICkOutWindowLinks {
public:
    explicit TPatInfoCkOutLinks(std::shared_ptr<ICkOutWindowLinks> next) : next_(std::move(next)) {}
    void ShowPatron(TConnection* connection, int page, const std::string& barcode) override
    {
        OpenPage(connection, page, barcode, false);
    }
    void ShowItem(TConnection* connection, const std::string& itemBarcode) override
    {
        // When no other provider was installed, items are opened through the OPAC windows, the
        // same way as from this window's own menu.
        if (next_) next_->ShowItem(connection, itemBarcode);
        else GetOPACWindows().ShowItem(connection, itemBarcode, "127");
    }
    void ShowItemRequests(TConnection* connection, const std::string& itemBarcode) override
    {
        if (next_) next_->ShowItemRequests(connection, itemBarcode);
    }
    void OpenGroupWindow(TCircCkOutForm& opener, const TXarCkOutResponse& reply,
                         const std::vector<std::string>& groupItems) override
    {
        if (next_) next_->OpenGroupWindow(opener, reply, groupItems);
    }
    void OpenRenewSession(TCircCkOutForm& opener, const TXarCkOutResponse& reply) override
    {
        if (next_) next_->OpenRenewSession(opener, reply);
    }
    // page: 1 record, 2 activity, 3 account.
    static void OpenPage(TConnection* connection, int page, const std::string& barcode, bool newest)
    {
        // Any page number other than 2 and 3 opens the record. The newest fee matters for the
        // account alone.
        ReleaseUnseenPatInfo(TCircPatInfoForm::CreateFor(connection), [&](TCircPatInfoForm& f) {
            if (page == 2) f.ShowPatronActivity(barcode);
            else if (page == 3) f.ShowPatronAccount(barcode, newest);
            else f.ShowPatronRecord(barcode);
        });
    }

private:
    std::shared_ptr<ICkOutWindowLinks> next_;
};

}  // namespace

void InstallPatronInformationWindow()
{
    // The tests make a repeated call harmless. Without them each call would wrap the provider in
    // another copy of itself, and calls would pass through a growing chain.
    if (!dynamic_cast<TPatInfoOPACWindows*>(&GetOPACWindows())) SetOPACWindows(std::make_shared<TPatInfoOPACWindows>());
    if (!std::dynamic_pointer_cast<TPatInfoOpeners>(GetCircWindowOpeners()))
        SetCircWindowOpeners(std::make_shared<TPatInfoOpeners>(GetCircWindowOpeners()));
    if (!std::dynamic_pointer_cast<TPatInfoDeskService>(GetCircDeskWindowService()))
        SetCircDeskWindowService(std::make_shared<TPatInfoDeskService>(GetCircDeskWindowService()));
    if (!std::dynamic_pointer_cast<TPatInfoCkOutLinks>(GetCkOutWindowLinks()))
        SetCkOutWindowLinks(std::make_shared<TPatInfoCkOutLinks>(GetCkOutWindowLinks()));
    // Kind 1 record, 2 activity, 3 account; marks: the barcode, "pay".
    RegisterWindowFactory("TCircPatInfoForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        // Without a barcode there is nothing to search for, so no window is made. The result is
        // null in the other case too, because OpenPage has already created the window and either
        // shown or released it.
        if (request.Marks.empty()) return nullptr;
        TPatInfoCkOutLinks::OpenPage(request.Connection, request.Kind, request.Marks.front(), request.HasMark("pay"));
        return nullptr;
    });
}

void RemovePatronInformationWindow()
{
    // A null factory takes the entry for this window out of use. The OPAC windows are put back
    // only when this window's set is the one in place, so a set installed later by others is left
    // as it is.
    RegisterWindowFactory("TCircPatInfoForm", nullptr);
    if (dynamic_cast<TPatInfoOPACWindows*>(&GetOPACWindows())) SetOPACWindows(std::make_shared<TPatronOPACWindows>());
}

}  // namespace halvex
