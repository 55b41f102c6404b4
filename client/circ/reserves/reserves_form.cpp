/*
 * Shows the reserve lists found for a course, instructor or item, with the items of the chosen
 * list below, and changes them on the server. UseSearchResults takes the one record found, which
 * search_ owns, and RefreshDisplay, FillItems and AddItemRow draw it; item rows hold bare pointers
 * into that record. Buttons build a request and send it asynchronously, and HandleReply,
 * UseCommandResults and ApplyFunctionResult then make the same change in the record. Several items
 * are changed one at a time: changing_ is the item on its way, runItems_ those waiting. Rows must
 * go before the items they point to.
 */
#include "client/circ/reserves/reserves_form.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "client/cat/items/item_record.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/reserves/rsrv_dialogs.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "components/halvex_list_view.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

// Key types, passed as a search's use attribute and compared with the record's GetCount(1).
// Requests that change a list are keyed by kUseCourse, those that change an item by kUseItem.
enum : int { kUseItem = 127, kUseCourse = 210, kUseInstructor = 126, kUseCourseKey = 211, kUseBrowseNumber = 105 };
// Counts the icon column as 0, as CellOf and sortColumn_ do: call number 1, title 2, location 3.
enum : int { kLocationColumn = 3 };

// The icon of a row with a link address: a small blue globe.
TBitmap LinkIcon()
{
    TBitmap bitmap(16, 16);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.SetPenColor(clNavy);
    canvas.SetBrushColor(clBlue);
    canvas.Ellipse(Bounds(1, 1, 14, 14));
    canvas.SetPenColor(clWhite);
    canvas.MoveTo(2, 8);
    canvas.LineTo(14, 8);
    canvas.MoveTo(8, 2);
    canvas.LineTo(8, 14);
    return bitmap;
}

// Only web addresses go to the desktop: a server-given text must not open
// local files or programs.
bool IsWebAddress(const std::string& address)
{
    std::string lower;
    for (char c : address) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

const std::map<std::string, std::string>& ReserveTexts()
{
    static const std::map<std::string, std::string> texts{
        {"FormCaption", "View Reserves"},
        {"ConfirmDeleteList", "Delete the selected reserve list?"},
        {"ConfirmDeleteItem", "Delete the selected item from the reserve list?"},
        {"ReserveEmpty", "Reserve list empty - Can be created from the main menu"},
        {"UnsuccessfulReserveResponse", "Unsuccessful Reserve Response!"},
        {"Total", "Total:"},
        {"Course", "Course:"},
        {"Instructor", "Instructor:"},
        {"Item", "Item:"},
        {"Archive", "(Archive)"},
        {"Current", "(Current)"},
        {"CourseId", "Course Id:"},
        {"CourseTitle", "Course Title:"},
        {"SectionNumber", "Section No:"},
        {"InstructorName", "Instructor Name:"},
        {"SelectItem", "Please select one or more items first."},
        {"ItemsLeft", "The items not changed:"},
        {"ModifyReserveList", "Modify Reserve List"},
        {"SaveAsReserveList", "Save As Reserve List"},
    };
    return texts;
}

std::string CellOf(const TListItem* row, int column)
{
    // The caption is column 0 and the subitems start at column 1, so column 3 reads subitem 2. A
    // missing subitem gives an empty text, which sorts first. The cast is there because the row is
    // const here and GetSubItems is called on a non-const one.
    if (column == 0) return row->GetCaption();
    TStrings& cells = const_cast<TListItem*>(row)->GetSubItems();
    return column - 1 < cells.GetCount() ? cells.Get(column - 1) : std::string();
}

}  // namespace

// Builds the controls and wires them up; no data is read yet. The order matters for the menus, as
// the main menu entries copy handlers from the popup entries. alive_ lets a reply that comes after
// the window is gone find that out.
TCircReservesForm::TCircReservesForm(TComponent* owner) : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("CircReservesForm");
    SetCaption(Text("FormCaption"));
    SetMinSize(505, 440);

    ViewGroup = NewRequestControl<TGroupBox>(this, "ViewGroup", "Reserve List");
    CourseListBox = new TMultiColumnListBox(this);
    CourseListBox->SetName("CourseListBox");
    CourseListBox->SetHelpContext(449);
    CourseListBox->AddSection("Course Number", 90);
    CourseListBox->AddSection("Course Section", 90);
    CourseListBox->AddSection("Course Title", 100);
    CourseListBox->AddSection("Instructor Name", 184);
    CourseListBox->SetMinSize(470, 110);
    const auto button = [this](const char* name, const char* caption, int help) {
        auto* b = NewRequestControl<TButton>(this, name, caption);
        b->SetHelpContext(help);
        return b;
    };
    CourseSaveAsBtn = button("CourseSaveAsBtn", "Save As", 450);
    CourseModifyBtn = button("CourseModifyBtn", "Modify", 451);
    CourseDeleteBtn = button("CourseDeleteBtn", "Delete", 452);
    CourseArchiveBtn = button("CourseArchiveBtn", "Archive", 453);
    ItemsGroup = NewRequestControl<TGroupBox>(this, "ItemsGroup", "Items");
    ItemsListView = new THalvexListView(this);
    ItemsListView->SetName("ItemsListView");
    ItemsListView->SetHelpContext(454);
    ItemsListView->SetRowSelect(true);
    ItemsListView->SetMultiSelect(true);
    ItemsListView->SetReadOnly(true);
    ItemsListView->SetHideSelection(false);
    // The first column has no caption and is just wide enough for the link icon.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"", 22}, {"Call Number", 93}, {"Title", 160}, {"Location", 93}, {"Status", 93}})
        ItemsListView->AddColumn(caption, width);
    ItemsListView->SetMinSize(470, 150);
    LinkImages = new TImageList(this);
    LinkImages->SetName("LinkImages");
    // This becomes image 0, the index AddItemRow gives to rows with a link address.
    LinkImages->Add(LinkIcon());
    ItemsListView->SetSmallImages(LinkImages);
    ItemsTotalLabel = NewRequestControl<TLabel>(this, "ItemsTotalLabel", "Total:");
    ItemsTotalLabel->SetAlignment(TAlignment::taRightJustify);
    ItemAddBtn = button("ItemAddBtn", "Add", 455);
    ItemModifyBtn = button("ItemModifyBtn", "Modify", 456);
    ItemDeleteBtn = button("ItemDeleteBtn", "Delete", 457);
    ItemArchiveBtn = button("ItemArchiveBtn", "Archive", 458);
    SelectAllBtn = button("SelectAllBtn", "Select All", 2037);
    CourseSaveAsBtn->OnClick = [this](TObject* s) { CourseSaveAsBtnClick(s); };
    CourseModifyBtn->OnClick = [this](TObject* s) { CourseModifyBtnClick(s); };
    ItemAddBtn->OnClick = [this](TObject* s) { ItemAddBtnClick(s); };
    ItemModifyBtn->OnClick = [this](TObject* s) { ItemModifyBtnClick(s); };

    CourseListBox->GetList().OnClick = [this](TObject*) {
        FillItems();
        EnableControls();
    };
    // Moving through the lists by keyboard must refill the items as a click does. Other keys, such
    // as Tab, are left out because FillItems rebuilds the rows and would drop the item selection.
    CourseListBox->GetList().OnKeyUp = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Up || key == vk::Down || key == vk::Home || key == vk::End) {
            FillItems();
            EnableControls();
        }
    };
    CourseDeleteBtn->OnClick = [this](TObject* s) { CourseDeleteBtnClick(s); };
    CourseArchiveBtn->OnClick = [this](TObject* s) { CourseArchiveBtnClick(s); };
    ItemDeleteBtn->OnClick = [this](TObject* s) { ItemDeleteBtnClick(s); };
    ItemArchiveBtn->OnClick = [this](TObject* s) { ItemArchiveBtnClick(s); };
    SelectAllBtn->OnClick = [this](TObject* s) { SelectAllBtnClick(s); };
    ItemsListView->OnColumnClick = [this](TObject*, int column) { ItemsColumnClick(column); };
    ItemsListView->OnSelectionChange = [this](TObject*) { EnableControls(); };
    ItemsListView->OnDblClick = [this](TObject* s) { ItemsDblClick(s); };
    ItemsListView->OnKeyPress = [this](TObject* s, char32_t& key) { ItemsKeyPress(s, key); };

    RsrvMenu = new TPopupMenu(this);
    RsrvMenu->SetName("RsrvMenu");
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = NewRequestControl<TMenuItem>(this, name, caption);
        RsrvMenu->GetItems()->Add(item);
        return item;
    };
    WhatsThisMenuItem = AddWhatsThisItem(*RsrvMenu, this, "WhatsThisMenuItem");
    MenuItemSeparator = entry("MenuItemSeparator", "-");
    ItemRecordMenuItem = entry("ItemRecordMenuItem", "Item Record");
    ItemRequestMenuItem = entry("ItemRequestMenuItem", "Item Requests");
    InfoMenuItem = entry("InfoMenuItem", "Info");
    BibRecordMenuItem = entry("BibRecordMenuItem", "Bibliographic Record");
    PatronActivityMenuItem = entry("PatronActivityMenuItem", "Patron Activity");
    TransactionLogMenuItem = entry("TransactionLogMenuItem", "Transaction Log");
    AuditTrailMenuItem = entry("AuditTrailMenuItem", "Audit Trail");
    RsrvMenu->OnPopup = [this](TObject* s) { RsrvMenuPopup(s); };
    ItemRecordMenuItem->OnClick = [this](TObject*) {
        if (TXarReserveItem* item = FocusedItem())
            if (auto service = GetItemWindowService())
                service->ShowItem(item->ItemBarcode, "127", nullptr, nullptr, Connection, nullptr);
    };
    ItemRequestMenuItem->OnClick = [this](TObject*) {
        if (TXarReserveItem* item = FocusedItem()) ShowItemRequests(Connection, item->ItemBarcode);
    };
    InfoMenuItem->OnClick = [this](TObject* s) { ShowInfoWindow(s); };
    BibRecordMenuItem->OnClick = [this](TObject*) {
        TXarReserveItem* item = FocusedItem();
        if (!item || !Connection) return;
        // Searches by the item's BibId, where the neighbouring entries pass its barcode.
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 5, 12101, std::to_string(item->BibId));
        TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
    };
    PatronActivityMenuItem->OnClick = [this](TObject*) {
        TXarReserveItem* item = FocusedItem();
        if (!item || !Connection) return;
        TCircPatInfoForm* info = TCircPatInfoForm::CreateFor(Connection);
        // The patron is looked up through the item: the barcode goes with "127", the same value as
        // kUseItem.
        if (info) info->SearchPatron(item->ItemBarcode, ":PATACTIV", "1.2.840.10003.5.105", "127");
    };
    // The item's log and fines audit trail, searched at once.
    TransactionLogMenuItem->OnClick = [this](TObject*) {
        TXarReserveItem* item = FocusedItem();
        auto links = GetPatronInfoLinks();
        if (item && Connection && links) links->ShowTransactionLog(Connection, item->ItemBarcode, "");
    };
    AuditTrailMenuItem->OnClick = [this](TObject*) {
        TXarReserveItem* item = FocusedItem();
        auto links = GetPatronInfoLinks();
        if (item && Connection && links) links->ShowAuditTrail(Connection, item->ItemBarcode, "");
    };
    // The main menu's twins of the item entries, shown in the main window's
    // menu while this is the last active "View Reserves".
    ViewReservesMenu = new TMainMenu(this);
    ViewReservesMenu->SetName("ViewReservesMenu");
    ViewReservesMainMenuItem = NewRequestControl<TMenuItem>(this, "ViewReservesMainMenuItem", "&View Reserves");
    ViewReservesMainMenuItem->SetGroupIndex(35);
    ViewReservesMenu->GetItems()->Add(ViewReservesMainMenuItem);
    // Copies the popup entry's handler as it is at this moment. The popup handlers must therefore
    // be set before the twins are made, and a handler changed later would not reach its twin.
    const auto twin = [this](const char* name, const char* caption, TMenuItem* popup) {
        auto* item = NewRequestControl<TMenuItem>(this, name, caption);
        item->OnClick = popup->OnClick;
        ViewReservesMainMenuItem->Add(item);
        return item;
    };
    ItemRecordMainMenuItem = twin("ItemRecordMainMenuItem", "&Item Record", ItemRecordMenuItem);
    ItemRequestsMainMenuItem = twin("ItemRequestsMainMenuItem", "Item &Requests", ItemRequestMenuItem);
    InfoMainMenuItem = twin("InfoMainMenuItem", "I&nfo", InfoMenuItem);
    BibRecordMainMenuItem = twin("BibRecordMainMenuItem", "&Bibliographic Record", BibRecordMenuItem);
    PatronActivityMainMenuItem = twin("PatronActivityMainMenuItem", "&Patron Activity", PatronActivityMenuItem);
    TransactionLogMainMenuItem = twin("TransactionLogMainMenuItem", "&Transaction Log", TransactionLogMenuItem);
    AuditTrailMainMenuItem = twin("AuditTrailMainMenuItem", "&Audit Trail", AuditTrailMenuItem);
    ViewReservesMainMenuItem->OnClick = [this](TObject* s) { ViewReservesMainMenuItemClick(s); };
    // Each activation moves the main window's "View Reserves" entry over to this window.
    OnActivate = [this](TObject*) { MergeMainMenu(); };

    SetPopupMenu(RsrvMenu);
    for (TControl* control : std::initializer_list<TControl*>{CourseListBox, ItemsListView, CourseDeleteBtn,
                                                              CourseArchiveBtn, ItemDeleteBtn, ItemArchiveBtn,
                                                              SelectAllBtn})
        control->SetPopupMenu(RsrvMenu);

    {
        auto& group = ViewGroup->SetColumnLayout();
        group.Add(CourseListBox, 1);
        auto& buttons = group.AddRow();
        buttons.AddStretch();
        for (TButton* b : {CourseSaveAsBtn, CourseModifyBtn, CourseDeleteBtn, CourseArchiveBtn}) buttons.Add(b);
    }
    {
        auto& group = ItemsGroup->SetColumnLayout();
        group.Add(ItemsListView, 1);
        auto& total = group.AddRow();
        total.AddStretch();
        total.Add(ItemsTotalLabel);
        auto& buttons = group.AddRow();
        buttons.Add(SelectAllBtn);
        buttons.AddStretch();
        for (TButton* b : {ItemAddBtn, ItemModifyBtn, ItemDeleteBtn, ItemArchiveBtn}) buttons.Add(b);
    }
    auto& layout = SetColumnLayout();
    layout.Add(ViewGroup, 2);
    layout.Add(ItemsGroup, 3);

    OnClose = [this](TObject*, TCloseAction& action) {
        // Set before the form is freed, so that code still running neither shows the window again
        // nor merges its menu, and other windows no longer count it as a duplicate.
        closing_ = true;
        action = TCloseAction::caFree;
    };
}

TCircReservesForm::~TCircReservesForm()
{
    // The controls went before: the rows no longer point into the record.
    *alive_ = false;
    // The record belongs to search_, so the pointer is cleared before the search is destroyed.
    record_ = nullptr;
    search_.reset();
}

std::string TCircReservesForm::Text(const std::string& key) const
{
    return RequestWindowText("TCircReservesForm", key, ReserveTexts());
}

void TCircReservesForm::CloseQuietly()
{
    // Set before Close, because callers further up the stack test it. RefreshDisplay, for one,
    // returns after EnableControls has closed the window instead of showing it.
    closing_ = true;
    Close();
}

TXarReserveItem* TCircReservesForm::ItemOf(const TListItem* row) const
{
    // The row's data is the bare pointer AddItemRow stored; the reserve list owns the item.
    return row ? static_cast<TXarReserveItem*>(row->GetData()) : nullptr;
}

TXarReserveData* TCircReservesForm::SelectedList() const
{
    if (!record_) return nullptr;
    const int row = CourseListBox->GetItemIndex();
    // Row i of the list box stands for list i of the record, which holds because RefreshDisplay
    // adds the rows in record order. No selection, or a row beyond the record, gives null.
    return row >= 0 && row < record_->GetCount(2) ? record_->GetData(row) : nullptr;
}

std::vector<TListItem*> TCircReservesForm::SelectedRows() const
{
    std::vector<TListItem*> rows;
    TListItems& items = ItemsListView->GetItems();
    // Collected from top to bottom, so a run over several items follows the order on screen.
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.GetItem(i)->GetSelected()) rows.push_back(items.GetItem(i));
    return rows;
}

TXarReserveItem* TCircReservesForm::FocusedItem() const
{
    // A row can have the focus without being selected, and then it does not count. With rows 2 and
    // 5 selected and the focus on row 7, the item of row 2 is returned.
    if (TListItem* focused = ItemsListView->GetItemFocused(); focused && focused->GetSelected()) return ItemOf(focused);
    const auto rows = SelectedRows();
    return rows.empty() ? nullptr : ItemOf(rows.front());
}

void TCircReservesForm::UseSearchResults(TAPISearchPtr search)
{
    HX_ASSERT(search != nullptr, "UseSearchResults: received a nil SearchResults parameter.");
    markedBarcode_.clear();
    // The rows point into the record of the old search, so they are cleared before search_ is
    // replaced and that record destroyed.
    ItemsListView->GetItems().Clear();
    record_ = nullptr;
    search_ = std::move(search);
    TAPISearch& found = *search_;
    // In a window already on screen, condition 4047 as the only diagnostic counts as an empty
    // result rather than an error. record_ then stays null, and RefreshDisplay reaches
    // EnableControls, which says the list is empty and closes the window. A window not yet shown
    // reports the same diagnostic as a failed search.
    const bool empty = GetVisible() && found.InErrorState() && found.GetDiagnosticCount() == 1 &&
                       found.GetDiagnostic(0) && found.GetDiagnostic(0)->GetCondition() == 4047;
    if (!empty && found.Failed()) {
        found.ShowErrors();
        // A window on screen stays open after the error; one that was never shown has nothing to
        // offer and closes.
        if (!GetVisible()) CloseQuietly();
        return;
    }
    // The lists of one key come together in a single record, so any other count is a protocol
    // error.
    if (!empty && found.GetResultCount() != 1) {
        MessageDlg("Protocol failure: instead of 1 record, received " + std::to_string(found.GetResultCount()),
                   TMsgDlgType::mtError, mbOK);
        CloseQuietly();
        return;
    }
    if (!empty) {
        auto* record = dynamic_cast<TXarRecCircReserve*>(found.FindRecord(1));
        if (!record) {
            MessageDlg("Protocol failure: received wrong record type", TMsgDlgType::mtError, mbOK);
            return;
        }
        // The search keeps the record; its items find the connection through it.
        record->SetOwner(Connection);
        record_ = record;
        // Has to follow the assignment of record_, whose key the comparison reads.
        CloseDuplicateWindows();
        // A search by item remembers its barcode, and FillItems then selects that item in
        // whichever list is shown.
        if (record_->GetCount(1) == kUseItem) {
            markedBarcode_ = record_->GetText(1);
            if (record_->GetCount(3) > 0) ShowCirculationMessages(Connection, MessageRefsOf(record_->Messages()), false);
        }
    }
    RefreshDisplay();
}

void TCircReservesForm::CloseDuplicateWindows()
{
    for (TForm* form : Screen().GetForms()) {
        auto* other = dynamic_cast<TCircReservesForm*>(form);
        // Windows without a record have no key to compare, and those already closing need no
        // second Close.
        if (!other || other == this || !other->record_ || other->closing_) continue;
        // Key type, key and archive flag must all agree, so the current and the archived lists of
        // one course can stay open side by side.
        if (other->record_->GetCount(1) == record_->GetCount(1) && other->record_->GetText(1) == record_->GetText(1) &&
            other->record_->IsActive(1) == record_->IsActive(1))
            other->CloseQuietly();
    }
}

void TCircReservesForm::RefreshDisplay()
{
    std::string caption = Text("FormCaption");
    if (record_) {
        const int keyType = record_->GetCount(1);
        caption += " - ";
        if (keyType == kUseInstructor) caption += Text("Instructor") + " ";
        else if (keyType == kUseItem) caption += Text("Item") + " ";
        else if (keyType == kUseCourse) caption += Text("Course") + " ";
        // The record's second text is preferred and the search key is the fallback. With the
        // English texts, a current course search for "HIST101" without a second text is captioned
        // "View Reserves - Course: HIST101 (Current)".
        const std::string shown = record_->GetText(2).empty() ? record_->GetText(1) : record_->GetText(2);
        caption += shown + " " + Text(record_->IsActive(1) ? "Archive" : "Current");
    }
    SetCaption(caption);
    TStrings& rows = CourseListBox->GetItems();
    rows.Clear();
    // The first list is selected unless the loop finds the one asked for in courseToSelect_; with
    // no lists the index is -1.
    int select = record_ && record_->GetCount(2) > 0 ? 0 : -1;
    for (int i = 0; record_ && i < record_->GetCount(2); ++i) {
        TXarReserveData* list = record_->GetData(i);
        rows.Add(list->CourseId + "\t" + list->SectionNumber + "\t" + list->CourseTitle + "\t" +
                 InstructorNamesText(*list));
        if (list->ReserveId == courseToSelect_) select = i;
    }
    CourseListBox->SetItemIndex(select);
    // The wish holds for one refresh only; the next one starts at the first list again unless a
    // new id is set.
    courseToSelect_ = -1;
    FillItems();
    EnableControls();
    // EnableControls closes a window that has no record, and showing it after that would bring it
    // back.
    if (closing_) return;
    if (!GetVisible()) Show();
    BringToFront();
    TListItems& items = ItemsListView->GetItems();
    // Scrolls to the first selected row, which after a search by item can lie far down the list.
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.GetItem(i)->GetSelected()) {
            items.GetItem(i)->MakeVisible();
            break;
        }
}

void TCircReservesForm::AddItemRow(TXarReserveItem* item, int at)
{
    TListItems& items = ItemsListView->GetItems();
    // A position from 0 to the row count inserts there; the default or any other value appends.
    TListItem* row = at >= 0 && at <= items.GetCount() ? items.Insert(at) : items.Add();
    row->SetData(item);
    row->SetCaption("");
    if (!item->LinkAddress.empty()) row->SetImageIndex(0);
    TStrings& cells = row->GetSubItems();
    cells.Add(item->CallNumber);
    cells.Add(item->Title);
    // Without a connection there are no names to look up, so the bare location number is shown.
    cells.Add(Connection ? Connection->GetCirculationParameters().GetLocationName(item->ReserveLocation)
                         : std::to_string(item->ReserveLocation));
    std::string status;
    // Status -1 leaves the cell empty. Circulation statuses have texts in the message table; other
    // values are named by the owning location's institution, which takes a connection.
    if (item->Status != -1) {
        if (TItemStatus::IsCirculationStatus(item->Status)) status = GetUnitMessage("StatusLabels", std::to_string(item->Status));
        else if (Connection)
            status = Connection->GetCirculationParameters().GetNameForInstitution(item->Status, item->OwningLocation);
    }
    cells.Add(status);
}

void TCircReservesForm::FillItems()
{
    TListItems& items = ItemsListView->GetItems();
    items.BeginUpdate();
    items.Clear();
    // Null when no list is selected; the item view then stays empty and the total reads 0.
    TXarReserveData* list = SelectedList();
    for (int i = 0; list && i < list->GetCount(1); ++i) AddItemRow(list->GetItem(i));
    items.EndUpdate();
    bool any = false;
    // Selects the rows of the item searched for; an empty markedBarcode_ would otherwise match
    // items without a barcode.
    for (int i = 0; i < items.GetCount(); ++i)
        if (!markedBarcode_.empty() && ItemOf(items.GetItem(i))->ItemBarcode == markedBarcode_) {
            items.GetItem(i)->SetSelected(true);
            any = true;
        }
    // Sorted before the fallback selection, so that row 0 is the top row as the operator sees it
    // and not the first item of the list.
    SortItems();
    if (!any && items.GetCount() > 0) items.GetItem(0)->SetSelected(true);
    ItemsTotalLabel->SetCaption(Text("Total") + " " + std::to_string(list ? list->GetCount(1) : 0));
}

void TCircReservesForm::SortItems()
{
    // A negative column means no sorting is in force, and the rows keep the order they were added
    // in.
    if (sortColumn_ < 0) return;
    ItemsListView->CustomSort([this](const TListItem* a, const TListItem* b) { return ItemsCompare(a, b); });
}

bool TCircReservesForm::OpenItemLink()
{
    const std::vector<TListItem*> rows = SelectedRows();
    // With several rows selected it is not clear which link is meant, so nothing opens.
    if (rows.size() != 1) return false;
    const TXarReserveItem* item = ItemOf(rows.front());
    if (!item || item->LinkAddress.empty()) return false;
    // A link that is not a web address is refused with a message, yet the result is still true:
    // the row had a link and the action has been dealt with.
    if (IsWebAddress(item->LinkAddress)) halvex::ShellOpen(item->LinkAddress);
    else ShowCannotPerformOperation();
    return true;
}

void TCircReservesForm::ItemsDblClick(TObject*) { OpenItemLink(); }

void TCircReservesForm::ItemsKeyPress(TObject*, char32_t& key)
{
    // Enter or Space is used up only when the row had a link; otherwise the key goes on to the
    // list view.
    if ((key == U'\r' || key == U' ') && OpenItemLink()) key = 0;
}

void TCircReservesForm::ItemsColumnClick(int column)
{
    // A second click on the same column reverses the order, while a new column starts ascending.
    // Title, Title, Location gives ascending, descending, ascending.
    if (column == sortColumn_) descending_ = !descending_;
    else {
        sortColumn_ = column;
        descending_ = false;
    }
    SortItems();
}

int TCircReservesForm::ItemsCompare(const TListItem* a, const TListItem* b) const
{
    std::string left = CellOf(a, sortColumn_), right = CellOf(b, sortColumn_);
    if (sortColumn_ == kLocationColumn && Connection) {
        // The items of the desk's own location come first.
        const std::string here =
            Connection->GetCirculationParameters().GetLocationName(Connection->GetCirculationParameters().GetLocation());
        // An empty text sorts before any name, which puts the own location on top in ascending
        // order; in descending order it ends up at the bottom.
        if (left == here) left.clear();
        if (right == here) right.clear();
    }
    // The comparison goes byte by byte, so "Z" comes before "a".
    const int order = left.compare(right);
    // Reduced to -1, 0 or 1 so that it can be negated for the descending order without overflow.
    const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    return descending_ ? -sign : sign;
}

void TCircReservesForm::EnableControls()
{
    if (closing_) return;
    // Without a record there is nothing to work on, so the operator is told and the window closes.
    // Callers must test closing_ before they go on using the window.
    if (!record_) {
        MessageDlg(Text("ReserveEmpty"), TMsgDlgType::mtInformation, mbOK);
        CloseQuietly();
        return;
    }
    // Adding an item needs just a chosen list; the buttons below it need a selected row as well.
    const bool course = SelectedList() != nullptr;
    for (TButton* b : {CourseSaveAsBtn, CourseModifyBtn, CourseDeleteBtn, CourseArchiveBtn, ItemAddBtn})
        b->SetEnabled(course);
    const bool item = !SelectedRows().empty();
    for (TButton* b : {ItemModifyBtn, ItemDeleteBtn, ItemArchiveBtn, SelectAllBtn}) b->SetEnabled(item);
}

// Fills what the change requests have in common: key type and key in field and text 1, the
// function in field 2, and in text 2 the id of the thing to change. For a list that is its
// ReserveId with the CourseId as key, for an item its Text5 with the barcode. Gives null without a
// record or connection, so callers test the result before sending.
std::unique_ptr<TXarReserveRequest> TCircReservesForm::BuildReserveRequest(int function, int keyType,
                                                                           const std::string& dataText,
                                                                           const std::string& key)
{
    if (!record_ || !Connection) return nullptr;
    auto request = std::make_unique<TXarReserveRequest>(Connection);
    request->SetField(1, keyType);
    request->SetText(1, key);
    request->SetFlag(1, record_->IsActive(1));
    request->SetField(2, function);
    request->SetText(2, dataText);
    return request;
}

void TCircReservesForm::SendReserveRequest(TXarReserveRequest& request)
{
    try {
        if (!Connection) throw Exception("no connection");
        // The callback holds a bare this, and the reply may come after the window is destroyed. A
        // weak pointer does not keep the flag alive: lock then fails, and while the destructor is
        // still running the flag already reads false.
        std::weak_ptr<bool> alive = alive_;
        Connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (flag && *flag) HandleReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        // A failed send ends a run, so the items still waiting are forgotten.
        runItems_.clear();
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void TCircReservesForm::HandleReply(std::unique_ptr<TXarMessage> reply)
{
    try {
        // The cast also gives null for a missing reply, which is then treated as an unknown PDU.
        auto* response = dynamic_cast<TXarReserveResponse*>(reply.get());
        if (!response) {
            MessageDlg("Protocol violation: received an unknown PDU", TMsgDlgType::mtError, mbOK);
            CloseQuietly();
            return;
        }
        UseCommandResults(*response);
    } catch (const std::exception& e) {
        // Exceptions from applying the result stop here instead of escaping into the code that
        // delivers the reply.
        MessageDlg(std::string("Exception raised: ") + e.what(), TMsgDlgType::mtError, mbOK);
        CloseQuietly();
    }
}

void TCircReservesForm::UseCommandResults(TXarReserveResponse& response)
{
    // No diagnostics means the server accepted the request, though its messages may still ask
    // something.
    if (response.GetCount(1) == 0) {
        DropPendingReserveHeader();
        // True means the question has been dealt with, so this reply's result must not be applied;
        // the outcome comes with the next reply.
        if (response.GetCount(2) > 0 && ContinueAfterChallenge(response)) return;
        ApplyFunctionResult(response);
        return;
    }
    // A refusal ends a run: what it had still to do stays as it is.
    if (!runItems_.empty() || changing_) {
        itemsLeft_.clear();
        // The refused item comes first, then those never sent. In a run of four whose second item
        // is refused, the list holds items 2, 3 and 4.
        if (changing_) itemsLeft_.push_back(changing_->ItemBarcode);
        for (TXarReserveItem* item : runItems_) itemsLeft_.push_back(item->ItemBarcode);
        runItems_.clear();
        changing_ = nullptr;
    }
    TXarDiagRec* first = response.GetDiagnostic(0);
    if (first && first->GetCondition() == 4091) {
        // Close or View Item.
        auto* notice = Create<TCircMessageDisplayForm>(&Application());
        notice->SetConnection(Connection);
        notice->AddMessage(first->GetMessage());
        notice->CloseOnly = true;
        notice->ShowViewItem = true;
        notice->ShowModal();
        // Read before Release, after which the notice must not be touched.
        const bool viewItem = notice->ViewItemChosen;
        notice->Release();
        if (viewItem)
            if (auto service = GetItemWindowService())
                service->ShowItem(response.GetText(1), "127", nullptr, nullptr, Connection, nullptr);
    } else if (response.ReportFailure(Text("UnsuccessfulReserveResponse")) && !GetVisible()) {
        // A refused create: the dialog again, with what was typed.
        CloseQuietly();
        if (TConnection* connection = Connection) CreateReserveList(connection);
        else DropPendingReserveHeader();
        return;
    }
    // A single refused item has been explained by the message above, so the list appears only when
    // there is more than one.
    if (itemsLeft_.size() > 1) {
        std::string text = Text("ItemsLeft");
        for (const std::string& barcode : itemsLeft_) text += "\n" + barcode;
        MessageDlg(text, TMsgDlgType::mtInformation, mbOK);
    }
}

std::string InstructorNamesText(const TXarReserveData& list)
{
    std::string text;
    // Names are joined in the list's order, as in "Adams; Brown"; a list without instructors gives
    // an empty text.
    for (int i = 0; i < list.GetCount(2); ++i) {
        if (i) text += "; ";
        text += list.GetInstructor(i)->Name;
    }
    return text;
}

void TCircReservesForm::KeepItemEntry(const TXarReserveReqItemData& entry)
{
    // The window keeps a copy of its own, field by field, because the question about this item
    // comes with a later reply. ContinueAfterChallenge uses it.
    itemEntry_ = std::make_unique<TXarReserveReqItemData>();
    itemEntry_->SetText(1, entry.GetText(1));
    itemEntry_->SetText(2, entry.GetText(2));
    for (int i : {1, 2}) {
        itemEntry_->SetField(i, entry.GetField(i));
        itemEntry_->SetDate(i, entry.GetDate(i));
    }
    itemEntry_->SetFlag(1, entry.GetFlag(1));
}

bool TCircReservesForm::ContinueAfterChallenge(TXarReserveResponse& response)
{
    const TModalResult answer = ShowCirculationMessages(Connection, MessageRefsOf(response), false);
    // Yes and Cancel answer a question and are sent back. Any other answer, such as OK, only
    // acknowledges the messages, and false tells the caller to apply the result.
    if (answer != mrYes && answer != mrCancel) return false;
    try {
        TXarReserveRequest request(Connection);
        // The new request repeats the reply's key, flag, function and id under the same numbers,
        // so the server can match it to the first one.
        request.SetField(1, response.GetField(1));
        request.SetText(1, response.GetText(1));
        request.SetFlag(1, response.GetFlag(1));
        request.SetField(2, response.GetField(2));
        request.SetText(2, response.GetText(2));
        // Yes returns the value the server put in field 3; Cancel is sent as -1.
        request.SetField(3, answer == mrYes ? response.GetField(3) : -1);
        // The item asked about goes again as it was entered.
        const std::unique_ptr<TXarReserveReqItemData> entry = std::move(itemEntry_);
        if (response.GetField(2) == 6 && entry && entry->GetText(1) == response.GetText(1)) request.SetItem(entry.get());
        SendReserveRequest(request);
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
    // True even when the sending failed: the question was answered, and the old reply must not be
    // applied as a success.
    return true;
}

// Repeats in the local record what the server has just done, chosen by the function number the
// reply returns in field 2. The list inside the reply can be missing. Anything kept from it has to
// be taken out and given a new owner, as the reply is destroyed when HandleReply returns.
void TCircReservesForm::ApplyFunctionResult(TXarReserveResponse& response)
{
    TXarReserveData* changed = response.Reserve();
    const int selected = CourseListBox->GetItemIndex();
    switch (response.GetField(2)) {
    case 1:
        // The new list: the lists of its course number, it selected.
        if (changed) courseToSelect_ = changed->ReserveId;
        // The search ends in UseSearchResults, which destroys the old record, so nothing after
        // this may use pointers into it.
        RunSearch(response.GetField(1), response.GetText(1), response.GetFlag(1));
        break;
    case 2:
    case 3: {
        if (!changed || !record_) break;
        courseToSelect_ = changed->ReserveId;
        int at = -1;
        // Function 3, sent by Modify, replaces the selected list. Function 2, sent by Save As,
        // replaces a list with the same ReserveId if the record has one; otherwise at stays -1 and
        // the list is appended.
        if (response.GetField(2) == 3) at = selected;
        else
            for (int i = 0; i < record_->GetCount(2); ++i)
                if (record_->GetData(i)->ReserveId == changed->ReserveId) at = i;
        std::unique_ptr<TXarReserveData> taken = response.TakeReserve();
        taken->SetOwner(record_);
        if (at >= 0 && at < record_->GetCount(2)) record_->ReplaceData(at, std::move(taken));
        else record_->AddData(std::move(taken));
        // Needed at once, because after a replacement the item rows still point into the old list.
        RefreshDisplay();
        break;
    }
    case 6: {
        TXarReserveData* list = SelectedList();
        if (!list || !changed || changed->GetCount(1) == 0) break;
        std::unique_ptr<TXarReserveItem> item = changed->TakeItem(0);
        item->SetOwner(list);
        // The pointer is kept before the move; it stays valid because the list now owns the same
        // object.
        TXarReserveItem* added = item.get();
        list->AddItem(std::move(item));
        AddItemRow(added);
        TListItems& items = ItemsListView->GetItems();
        // Leaves the new item as the only selected row.
        for (int i = 0; i < items.GetCount(); ++i) items.GetItem(i)->SetSelected(ItemOf(items.GetItem(i)) == added);
        // Rows that are in no order are sorted by call number from here on, ascending; a sort
        // already chosen is kept.
        if (sortColumn_ < 0) {
            sortColumn_ = 1;
            descending_ = false;
        }
        SortItems();
        ItemsTotalLabel->SetCaption(Text("Total") + " " + std::to_string(list->GetCount(1)));
        EnableControls();
        break;
    }
    case 7: {
        TXarReserveData* list = SelectedList();
        if (list && changing_) {
            TListItems& items = ItemsListView->GetItems();
            // Row and list positions are found separately because sorting moves only the rows. The
            // first item of the list can stand in row 4.
            int row = -1, at = -1;
            for (int i = 0; i < items.GetCount(); ++i)
                if (ItemOf(items.GetItem(i)) == changing_) row = i;
            for (int i = 0; i < list->GetCount(1); ++i)
                if (list->GetItem(i) == changing_) at = i;
            // The row goes before the item it points to.
            if (row >= 0) items.Delete(row);
            if (at >= 0) list->DeleteItem(at);
            // The row keeps its place; the list is no longer sorted.
            sortColumn_ = -1;
            if (changed && changed->GetCount(1) > 0) {
                std::unique_ptr<TXarReserveItem> item = changed->TakeItem(0);
                item->SetOwner(list);
                TXarReserveItem* fresh = item.get();
                // The changed item takes the old one's place in the list, or the end if that was
                // not found; AddItemRow likewise appends when row is -1.
                list->InsertItem(at >= 0 ? at : list->GetCount(1), std::move(item));
                AddItemRow(fresh, row);
                // While items are still waiting the selection is left alone; after the last one,
                // the item just changed is the only one selected.
                if (runItems_.empty())
                    for (int i = 0; i < items.GetCount(); ++i)
                        items.GetItem(i)->SetSelected(ItemOf(items.GetItem(i)) == fresh);
            }
        }
        // Cleared before SendItemRun, which sets it to the next item. The shared entry is released
        // only when nothing waits, since SendItemRun still needs it for the remaining items.
        changing_ = nullptr;
        if (runItems_.empty()) sharedEntry_.reset();
        EnableControls();
        SendItemRun();
        break;
    }
    case 4:
    case 5: {
        if (selected < 0 || !record_ || selected >= record_->GetCount(2)) break;
        // A list is taken out only for function 4 with neither messages nor a list in the reply.
        // Otherwise it stays, and a list in the reply replaces it.
        if (response.GetCount(2) > 0 || response.GetField(2) == 5 || changed) {
            if (changed) {
                courseToSelect_ = changed->ReserveId;
                std::unique_ptr<TXarReserveData> taken = response.TakeReserve();
                taken->SetOwner(record_);
                record_->ReplaceData(selected, std::move(taken));
            }
        } else {
            const int count = record_->GetCount(2);
            // The following list is selected next, or the one before when the last is removed. Of
            // three lists, removing index 1 selects the one at 2 and removing 2 the one at 1;
            // removing a sole list gives -1.
            const int next = selected + 1 < count ? selected + 1 : selected - 1;
            // Remembered by ReserveId and read before the removal, which shifts the positions.
            courseToSelect_ = next >= 0 && next != selected ? record_->GetData(next)->ReserveId : -1;
            record_->RemoveData(selected);
        }
        RefreshDisplay();
        break;
    }
    case 8:
    // Deleting and archiving an item look alike here: either way it leaves the list shown.
    case 9: {
        TXarReserveData* list = SelectedList();
        if (list && changing_) {
            TListItems& items = ItemsListView->GetItems();
            for (int i = 0; i < items.GetCount(); ++i)
                if (ItemOf(items.GetItem(i)) == changing_) {
                    // Deleting shifts the rows after this one, so the loop ends here. The item
                    // itself is deleted afterwards, when no row points to it.
                    items.Delete(i);
                    break;
                }
            for (int i = 0; i < list->GetCount(1); ++i)
                if (list->GetItem(i) == changing_) {
                    list->DeleteItem(i);
                    break;
                }
        }
        changing_ = nullptr;
        ItemsTotalLabel->SetCaption(Text("Total") + " " + std::to_string(list ? list->GetCount(1) : 0));
        EnableControls();
        // Last, as it sets changing_ for the next item; with nothing waiting it returns at once
        // and the run is over.
        SendItemRun();
        break;
    }
    default:
        RefreshDisplay();
        break;
    }
}

void TCircReservesForm::CourseDeleteBtnClick(TObject*)
{
    TXarReserveData* list = SelectedList();
    if (!list) return;
    if (MessageDlg(Text("ConfirmDeleteList"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    // The list is named by its ReserveId; the course id is only the key and can be shared by
    // several sections.
    if (auto request = BuildReserveRequest(4, kUseCourse, std::to_string(list->ReserveId), list->CourseId))
        SendReserveRequest(*request);
}

void TCircReservesForm::CourseArchiveBtnClick(TObject*)
{
    TXarReserveData* list = SelectedList();
    if (!list) return;
    // Function 5 goes out without a question, unlike the delete above.
    if (auto request = BuildReserveRequest(5, kUseCourse, std::to_string(list->ReserveId), list->CourseId))
        SendReserveRequest(*request);
}

void TCircReservesForm::StartItemRun(int function)
{
    const auto rows = SelectedRows();
    if (rows.empty()) {
        MessageDlg(Text("SelectItem"), TMsgDlgType::mtError, mbOK);
        return;
    }
    runFunction_ = function;
    runItems_.clear();
    itemsLeft_.clear();
    // The items are collected before the first send, so later changes of selection or order do not
    // alter what the run covers.
    for (TListItem* row : rows) runItems_.push_back(ItemOf(row));
    SendItemRun();
}

void TCircReservesForm::SendItemRun()
{
    if (runItems_.empty()) return;
    // Moved from the waiting items to changing_ before the send, so that the reply can tell which
    // item it is about.
    changing_ = runItems_.front();
    runItems_.erase(runItems_.begin());
    TListItems& items = ItemsListView->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (ItemOf(items.GetItem(i)) == changing_) items.GetItem(i)->MakeVisible();
    if (auto request = BuildReserveRequest(runFunction_, kUseItem, changing_->Text5, changing_->ItemBarcode)) {
        if (runFunction_ == 7 && sharedEntry_) {
            // The operator's one entry serves the whole run, and only its barcode changes from
            // item to item.
            sharedEntry_->SetText(1, changing_->ItemBarcode);
            request->SetItem(sharedEntry_.get());
        }
        SendReserveRequest(*request);
    }
}

void TCircReservesForm::RunSearch(int keyType, const std::string& key, bool archived)
{
    try {
        // The archive flag picks the database name; the search then runs to its end before the
        // results replace the record.
        TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection),
                                                          archived ? ":RESERVE1" : ":RESERVE0", key, keyType,
                                                          kCircReserveSyntax);
        search->Execute();
        UseSearchResults(std::move(search));
    } catch (const std::exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void TCircReservesForm::CourseDialog(int function)
{
    TXarReserveData* list = SelectedList();
    if (!list) return;
    TXarReserveReqListData header;
    header.SetText(1, list->CourseId);
    header.SetText(2, list->CourseTitle);
    header.SetText(3, list->SectionNumber);
    // Instructors go into the dialog by id, not by the name shown in the list.
    for (int i = 0; i < list->GetCount(2); ++i) header.AddInstructor(list->GetInstructor(i)->Id);
    auto* dialog = Create<TCircRsrvAddForm>(&Application());
    dialog->SetConnection(Connection);
    dialog->LoadHeader(&header);
    dialog->SetCaption(Text(function == 2 ? "SaveAsReserveList" : "ModifyReserveList"));
    const TModalResult answer = dialog->ShowModal();
    // The header is read back only on OK, and before Release gives the dialog up.
    if (answer == mrOk) dialog->SaveHeader(header);
    dialog->Release();
    if (answer != mrOk) return;
    // The key is the list's present course id, even if the operator typed a new one; what was
    // typed travels in the header. The header is declared outside this block and so still exists
    // while the request is sent.
    if (auto request = BuildReserveRequest(function, kUseCourse, std::to_string(list->ReserveId), list->CourseId)) {
        request->SetCourse(&header);
        SendReserveRequest(*request);
    }
}

void TCircReservesForm::CourseSaveAsBtnClick(TObject*) { CourseDialog(2); }
void TCircReservesForm::CourseModifyBtnClick(TObject*) { CourseDialog(3); }

void TCircReservesForm::ItemAddBtnClick(TObject*)
{
    if (TXarReserveData* list = SelectedList())
        ShowAddReserveItem(this, std::to_string(list->ReserveId), record_ && record_->IsActive(1));
}

void TCircReservesForm::ItemModifyBtnClick(TObject*)
{
    const auto rows = SelectedRows();
    if (rows.empty()) {
        MessageDlg(Text("SelectItem"), TMsgDlgType::mtError, mbOK);
        return;
    }
    auto* dialog = Create<TCircRsrvItemForm>(&Application());
    dialog->SetConnection(Connection);
    // One item has its present values loaded into the dialog and is sent by itself. Several items
    // share one entry and go through StartItemRun.
    if (rows.size() == 1) {
        TXarReserveItem* item = ItemOf(rows.front());
        TXarReserveReqItemData entry;
        entry.SetText(1, item->ItemBarcode);
        entry.SetField(1, item->ItemClass);
        entry.SetField(2, item->ReserveLocation);
        entry.SetDate(1, item->BeginDate);
        entry.SetDate(2, item->EndDate);
        entry.SetFlag(1, item->AllowRequests);
        entry.SetText(2, item->Notes);
        dialog->SetEntry(&entry);
        dialog->SetMode(TCircRsrvItemForm::kModifyOne);
        const TModalResult answer = dialog->ShowModal();
        dialog->Release();
        if (answer != mrOk) return;
        if (auto request = BuildReserveRequest(7, kUseItem, item->Text5, item->ItemBarcode)) {
            request->SetItem(&entry);
            runFunction_ = 7;
            // Set before the send, because the reply to function 7 finds the row and item to
            // replace through it.
            changing_ = item;
            SendReserveRequest(*request);
        }
        return;
    }
    // A member and not a local, because the entry is needed again after each reply, long after
    // this method has returned.
    sharedEntry_ = std::make_unique<TXarReserveReqItemData>();
    dialog->SetEntry(sharedEntry_.get());
    dialog->SetMode(TCircRsrvItemForm::kModifySeveral);
    const TModalResult answer = dialog->ShowModal();
    dialog->Release();
    if (answer != mrOk) {
        // Otherwise the abandoned entry would be attached to a later run of function 7.
        sharedEntry_.reset();
        return;
    }
    StartItemRun(7);
}

void TCircReservesForm::ItemDeleteBtnClick(TObject*)
{
    // Checked before the question, so that nobody is asked to confirm deleting nothing.
    if (SelectedRows().empty()) {
        MessageDlg(Text("SelectItem"), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (MessageDlg(Text("ConfirmDeleteItem"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    StartItemRun(8);
}

void TCircReservesForm::ItemArchiveBtnClick(TObject*) { StartItemRun(9); }

void TCircReservesForm::SelectAllBtnClick(TObject*)
{
    TListItems& items = ItemsListView->GetItems();
    for (int i = 0; i < items.GetCount(); ++i) items.GetItem(i)->SetSelected(true);
    EnableControls();
    // Must follow EnableControls, which enables this button whenever a list is selected; the next
    // call of it enables the button again.
    ItemAddBtn->SetEnabled(false);
}

void TCircReservesForm::RsrvMenuPopup(TObject*)
{
    // Everything starts disabled, so a menu opened without an item offers none of these entries.
    for (TMenuItem* m : {ItemRecordMenuItem, ItemRequestMenuItem, InfoMenuItem, BibRecordMenuItem, PatronActivityMenuItem,
                         TransactionLogMenuItem, AuditTrailMenuItem, MenuItemSeparator})
        m->SetEnabled(false);
    TXarReserveItem* item = FocusedItem();
    if (!item) return;
    // The separator matters only when there is a visible entry above it.
    MenuItemSeparator->SetEnabled(WhatsThisMenuItem->GetVisible());
    for (TMenuItem* m : {ItemRecordMenuItem, ItemRequestMenuItem, InfoMenuItem, BibRecordMenuItem, TransactionLogMenuItem,
                         AuditTrailMenuItem})
        m->SetEnabled(true);
    // Patron activity is offered for these three statuses only; the main menu applies the same
    // test and must be changed along with it.
    PatronActivityMenuItem->SetEnabled(item->Status == 1 || item->Status == 2 || item->Status == 9903);
}

void TCircReservesForm::ViewReservesMainMenuItemClick(TObject*)
{
    const std::initializer_list<TMenuItem*> entries{ItemRecordMainMenuItem, ItemRequestsMainMenuItem, InfoMainMenuItem,
                                                    BibRecordMainMenuItem, PatronActivityMainMenuItem,
                                                    TransactionLogMainMenuItem, AuditTrailMainMenuItem};
    for (TMenuItem* m : entries) m->SetEnabled(false);
    TXarReserveItem* item = FocusedItem();
    if (!item) return;
    // Patron Activity is left out here because its own rule follows.
    for (TMenuItem* m : entries) m->SetEnabled(m != PatronActivityMainMenuItem);
    PatronActivityMainMenuItem->SetEnabled(item->Status == 1 || item->Status == 2 || item->Status == 9903);
}

void TCircReservesForm::MergeMainMenu()
{
    TForm* main = Application().GetMainForm();
    // A closing window must not bring its menu back, and there has to be a main window with a menu
    // to merge into.
    if (closing_ || !main || main == this || !main->GetMenu()) return;
    // One "View Reserves" entry: the window last active.
    for (TForm* form : Screen().GetForms())
        if (auto* other = dynamic_cast<TCircReservesForm*>(form); other && other != this)
            main->GetMenu()->Unmerge(other->ViewReservesMenu);
    main->GetMenu()->Merge(ViewReservesMenu);
}

void TCircReservesForm::ShowInfoWindow(TObject*)
{
    TXarReserveItem* item = FocusedItem();
    TXarReserveData* list = SelectedList();
    if (!item || !list) return;
    TItemDataList lines;
    lines.push_back(std::make_unique<TItemData>(Text("CourseId"), list->CourseId));
    lines.push_back(std::make_unique<TItemData>(Text("CourseTitle"), list->CourseTitle));
    lines.push_back(std::make_unique<TItemData>(Text("SectionNumber"), list->SectionNumber));
    // Shows just the first instructor, or an empty text when the list has none.
    lines.push_back(std::make_unique<TItemData>(Text("InstructorName"),
                                                list->GetCount(2) > 0 ? list->GetInstructor(0)->Name : std::string()));
    // An empty line parts the list's details from those the item adds.
    lines.push_back(std::make_unique<TItemData>(std::string(), std::string()));
    item->GetInfoLines(lines);
    // One info window is shared, so a second call replaces what it shows.
    TCircInfoForm* info = SharedCircInfoForm(&Application());
    info->SetSubject(Text("FormCaption"));
    info->SetItems(lines);
    info->LayOut();
    info->Show();
    info->BringToFront();
}

TCircReservesForm* ShowReserves(TConnection* connection, int useAttribute, const std::string& term, bool archived)
{
    if (!connection) return nullptr;
    auto* form = Create<TCircReservesForm>(&Application());
    // Needed before UseSearchResults, which makes the connection the record's owner.
    form->SetConnection(connection);
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection),
                                                      archived ? ":RESERVE1" : ":RESERVE0", term, useAttribute,
                                                      kCircReserveSyntax);
    // Course, course key and browse number searches obey the operator's filters when these are
    // switched on; instructor and item searches do not. The filters extend the query, so they must
    // be applied before Execute.
    if (useAttribute == kUseCourse || useAttribute == kUseCourseKey || useAttribute == kUseBrowseNumber)
        if (TAbstractSearchFilter* filters = connection->GetSearchFilters(); filters && filters->UseFilters) {
            TXarQuery& query = search->GetSearchRequest().GetQuery();
            if (filters->HasLocationFilter()) filters->ApplyLocationFilter(query);
            if (filters->HasBibliographicFilters()) filters->ApplyBibliographicFilters(query);
        }
    search->Execute();
    form->UseSearchResults(std::move(search));
    // The form starts hidden and is shown by RefreshDisplay, so a failed search leaves it unseen
    // and the caller gets null.
    return form->GetVisible() ? form : nullptr;
}

}  // namespace halvex
