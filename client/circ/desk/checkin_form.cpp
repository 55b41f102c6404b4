/*
 * Runs the check-in desk: a barcode goes in, a request goes to the server, and the reply becomes a
 * row in the item list, with patron details, a receipt and slips. Control passes from CkInBtnClick
 * through RunScan, SendCheckIn and HandleReply to HandleServerMessage, which lists the item, asks
 * for a number of pieces, repeats the request or shows why it was refused. The same form class
 * also serves as a modal session window, into which a newly checked-in item can be moved. The list
 * items, the presentation's Rows, rows_ and itemClasses_ are matched by index, so they have to
 * grow and shrink together. A successful reply is owned first by pending_ and then by its list
 * row, because the row's record reads it for as long as the row exists.
 */
#include "client/circ/desk/checkin_form.h"

#include <algorithm>
#include <cmath>

#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/fca_checkin.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/circ_result_records.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/circ/receipts/checkin_slips.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/ckin_receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/xar_message.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/shell/window_registry.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/multi_column_list_box.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/text_routines.h"
#include "utilities/settings/print_options.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kCkOutPatSyntax = "1.2.840.10003.5.1000.24.30";
// Shown in the activity labels before any patron is known, and put back by ShowRowPatron when a
// row has no patron or there is no connection.
constexpr const char* kNoPatronValue = "-----";
constexpr int kCardView = 20006;
constexpr int kPiecesHelp = 2479;
constexpr int kSessionHelp = 2392;

// Strips blanks, tabs and line ends from both ends, and gives an empty string for text made only
// of those. ChooseCheckInMessages runs message texts and location names through it, so stray
// padding cannot break the equality test between them.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The one desk window, set in ShowCheckInWindow and cleared by the destructor. Session windows are
// never stored here.
TCircCkInForm* gDeskWindow = nullptr;

// The rows of the item list as the check-in combiner writes them: a new
// record starts a new row; the row owns the record and the reply it reads.
class TCheckInListPresentation : public IViewPresentation {
public:
    explicit TCheckInListPresentation(TListView& list) : list_(list) {}

    void WriteColumn(const std::string& caption, int widthPercent, int) override
    {
        // The width is a share of the list's current width, but at least 24 pixels. In a 572 pixel
        // list, 10 percent gives 57, while 3 percent would give 17 and is raised to 24.
        list_.AddColumn(caption, std::max(24, list_.GetWidth() * widthPercent / 100));
    }
    void WriteValue(const std::string& value) override { Append(value, nullptr); }
    void WriteValueWithAttachment(const std::string& value, TObject* attachment) override
    {
        Append(value, attachment);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return nullptr; }

    // The reply the next row reads; the row keeps it.
    void TakeReply(std::unique_ptr<TXarCkInResponse> reply) { pendingReply_ = std::move(reply); }
    // Whether the last Combine made a row.
    bool RowWritten() const { return rowWritten_; }
    // Has to be called before each Combine. Rows are told apart by the address of their record,
    // and a new record may be allocated where a deleted one stood; without clearing current_, its
    // values would be added to the previous row instead of starting a new one.
    void BeginRow() { rowWritten_ = false; current_ = nullptr; }

    // Reply is declared before Record because members are destroyed in reverse order: when a TRow
    // is destroyed, the record goes before the reply it reads.
    struct TRow {
        std::unique_ptr<TXarCkInResponse> Reply;
        std::unique_ptr<TCircCheckInRecord> Record;
    };
    // Index i belongs to list item i. The form looks up its own rows_ and itemClasses_ with the
    // same index.
    std::vector<TRow> Rows;

    // Removes the list item and its owned data together, so that the indexes of later rows still
    // match. An index out of range is ignored.
    void DeleteRow(int index)
    {
        if (index < 0 || index >= static_cast<int>(Rows.size())) return;
        list_.GetItems().Delete(index);
        Rows.erase(Rows.begin() + index);
    }
    // The reply a row was made from (kept with it).
    std::unique_ptr<TXarCkInResponse> ReleaseReply(int index)
    {
        // The row itself stays in place with an empty Reply, so a caller that takes the reply is
        // expected to delete the row afterwards.
        if (index < 0 || index >= static_cast<int>(Rows.size())) return nullptr;
        return std::move(Rows[static_cast<size_t>(index)].Reply);
    }

private:
    // Decides between a new row and a further column. A value with an attachment other than the
    // current one starts a row and becomes its caption; a value with no attachment, or with the
    // same one, is added as a subitem of the last row. So a record R written as "A1" with R, then
    // "Title" without one, gives one row with two columns.
    void Append(const std::string& value, TObject* attachment)
    {
        if (attachment && attachment != current_) {
            current_ = attachment;
            TListItem* item = list_.GetItems().Add();
            item->SetCaption(value);
            TRow row;
            // The waiting reply is moved, so one TakeReply serves one row.
            row.Reply = std::move(pendingReply_);
            row.Record.reset(dynamic_cast<TCircCheckInRecord*>(attachment));
            Rows.push_back(std::move(row));
            rowWritten_ = true;
            return;
        }
        const int count = list_.GetItems().GetCount();
        // A value that arrives before any row exists has nowhere to go and is dropped.
        if (count > 0) list_.GetItems().GetItem(count - 1)->GetSubItems().Add(value);
    }

    TListView& list_;
    TObject* current_ = nullptr;
    std::unique_ptr<TXarCkInResponse> pendingReply_;
    bool rowWritten_ = false;
};

TCheckInListPresentation* ListOf(const std::shared_ptr<IViewPresentation>& p)
{
    // Gives null for an empty pointer as well as for a presentation of another type. BindList
    // depends on that the first time it runs, when presentation_ is still empty.
    return dynamic_cast<TCheckInListPresentation*>(p.get());
}

}  // namespace

// ---------------------------------------------------------------------------
// Decisions without a window

bool IsPatronNoteCode(int code)
{
    // These codes can be silenced by the "Suppress patron notes" box. 24034 is not among them, so
    // ChooseCheckInMessages handles it like an ordinary message.
    switch (code) {
    case 24031: case 24032: case 24033: case 24035: case 24036: case 24037: return true;
    default: return false;
    }
}

// Picks the server messages the operator gets to see and returns their positions in messages, not
// copies. Patron notes, code 24012 and the transit form of 24003 depend on the options; the other
// codes are always picked. An empty Shown means that no message window is needed. The function
// touches no window or connection, so it can be run with plain values.
TCheckInMessageChoice ChooseCheckInMessages(const std::vector<std::pair<int, std::string>>& messages,
                                            const TCheckInMessageOptions& options, bool hasTitlePart,
                                            const std::string& transitText, const std::string& transitAwayText)
{
    TCheckInMessageChoice choice;
    bool suppressedTransitSeen = false, dropWarning = false;
    // Both names are trimmed once here and the message text inside the loop, because they are
    // compared for exact equality.
    const std::string transitName = Trimmed(transitText), awayName = Trimmed(transitAwayText);
    for (size_t i = 0; i < messages.size(); ++i) {
        const int c = messages[i].first;
        const std::string text = Trimmed(messages[i].second);
        const bool isNote = IsPatronNoteCode(c);
        const bool note = !options.SuppressPatronNotes && isNote;
        const bool warn = options.WarnIfNotCheckedOut && c == 24012;
        // Without a title part there is no second location to compare with.
        const bool transit = c == 24003 && hasTitlePart && text == transitName;
        const bool shownTransit = transit && !options.SuppressInTransit;
        // The last clause lets through whatever is not governed by an option. With notes
        // suppressed, 24031 fails it because isNote is true and is left out. A 24003 whose text is
        // not the transit name passes it, and so is shown even when transit messages are
        // suppressed.
        if (note || warn || shownTransit || (c != 24012 && !transit && !isNote))
            choice.Shown.push_back(static_cast<int>(i));
        // Handed on to the message window by ConfirmCheckInMessages as its group flag.
        if (c == 24055) choice.ShowGroup = true;
        if (options.SuppressInTransit && transit) suppressedTransitSeen = true;
        dropWarning = suppressedTransitSeen ||
                      (options.SuppressInTransit &&
                       (c == 24012 || (c == 24003 && hasTitlePart && text == awayName)));
    }
    // A suppressed transit message takes the "not checked out" warning with it. With
    // SuppressInTransit and WarnIfNotCheckedOut on, the messages 24012 and then 24003 carrying the
    // transit name first give Shown = {0}; the second is held back, and here index 0 is removed
    // too, so nothing is shown.
    if (suppressedTransitSeen || dropWarning) {
        for (auto it = choice.Shown.begin(); it != choice.Shown.end(); ++it)
            if (messages[static_cast<size_t>(*it)].first == 24012) {
                choice.Shown.erase(it);
                // Erasing invalidates the iterator, so the loop has to end here. One warning at
                // most is removed.
                break;
            }
    }
    return choice;
}

// Compares a day and a time of day, chosen separately, with the present moment. The whole part of
// chosenDate is the day and the fraction of chosenTime is the time; their other parts are ignored.
// The current second itself is accepted: with now = 45000.5 and day 45000, 12:00:00 gives 43200
// against 43200 and is not in the future, while 12:00:01 gives 43201 and is.
bool IsCheckInTimeInFuture(TDateTime chosenDate, TDateTime chosenTime, TDateTime now)
{
    // Whole seconds on both sides: the pickers show no milliseconds.
    const double secondsPerDay = 86400.0;
    const double chosenDay = std::floor(chosenDate);
    // The small addition keeps a whole second from being floored to the one before. A double near
    // 45000 has steps of about 7e-12 days, or 6e-7 seconds, so 43200 seconds may come out as
    // 43199.9999997.
    const double chosenSeconds = std::floor((chosenTime - std::floor(chosenTime)) * secondsPerDay + 1e-6);
    const double nowDay = std::floor(now);
    const double nowSeconds = std::floor((now - nowDay) * secondsPerDay + 1e-6);
    // Different days settle the matter without the time: tomorrow at 00:00 is in the future,
    // yesterday at 23:59 is not.
    if (chosenDay != nowDay) return chosenDay > nowDay;
    return chosenSeconds > nowSeconds;
}

// ---------------------------------------------------------------------------
// The window

TCircCkInForm::TCircCkInForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircCkInForm");
    SetCaption("Check In");
    // The controls must exist before AfterConstruction runs, since that sets their values or moves
    // them.
    BuildControls();
    SetMinSize(kDesignWidth, kDesignHeight);
    // MakeSession takes the visibility of the Pay and Quit buttons from these two flags. On the
    // desk window FormShow hides both buttons.
    payDesign_ = true;
    quitDesign_ = true;
    OnShow = [this](TObject* sender) { FormShow(sender); };
    // Returning to the window puts the cursor back in the barcode field, so that the next scan
    // lands there.
    OnActivate = [this](TObject*) {
        if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
    };
    // Closing destroys the window rather than hiding it. The destructor then clears gDeskWindow,
    // and the next ShowCheckInWindow builds a new one with an empty list.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

// Decides between the restricted and the full desk. Mind the direction of the test: the desk is
// restricted when the permission is not denied. The two layouts exclude each other, because
// ReadSettings would overwrite the fixed values that ApplyRestrictedLayout puts into the boxes.
void TCircCkInForm::AfterConstruction()
{
    THalvexForm::AfterConstruction();
    // Only a server that gives the permission the value 0 opens the full desk.
    if (TConnection* connection = GetConnection())
        restricted_ = !connection->PermissionDenied(kRestrictedCheckinUser);
    if (restricted_)
        ApplyRestrictedLayout();
    else
        ReadSettings();
}

TCircCkInForm::~TCircCkInForm()
{
    // Session windows run this destructor too. Without the comparison, closing one would make the
    // program forget a desk window that is still open.
    if (gDeskWindow == this) gDeskWindow = nullptr;
}

// Looks a text up in the translations and falls back to the English text passed in when the lookup
// gives an empty string.
std::string TCircCkInForm::Text(const char* name, const char* text)
{
    const std::string translated = GetText("CircCkInForm", name, "Caption");
    return translated.empty() ? std::string(text) : translated;
}

// Creates the controls in code, sets their starting values and connects the handlers. The handlers
// come last on purpose: the SetChecked calls on the way must not reach StoreSetting, which would
// write these starting values over the operator's saved choices.
void TCircCkInForm::BuildControls()
{
    auto label = [this](TWinControl* parent, const char* name, const char* caption, int l, int t, int w) {
        auto* c = new TLabel(this);
        c->SetName(name);
        c->SetParent(parent);
        c->SetCaption(caption);
        c->SetBounds(l, t, w, 17);
        return c;
    };
    auto box = [this](TWinControl* parent, const char* name, const char* caption, int l, int t, int w) {
        auto* c = new TCheckBox(this);
        c->SetName(name);
        c->SetParent(parent);
        c->SetCaption(caption);
        c->SetBounds(l, t, w, 19);
        return c;
    };
    auto group = [this](const char* name, const char* caption, int l, int t, int w, int h) {
        auto* g = new TGroupBox(this);
        g->SetName(name);
        g->SetParent(this);
        g->SetCaption(caption);
        g->SetBounds(l, t, w, h);
        return g;
    };

    ItemNumEditPanel = new TPanel(this);
    ItemNumEditPanel->SetName("ItemNumEditPanel");
    ItemNumEditPanel->SetParent(this);
    ItemNumEditPanel->SetCaption("");
    ItemNumEditPanel->SetBounds(8, 6, 330, 30);
    ItemNumLabel = label(ItemNumEditPanel, "ItemNumLabel", "Item Barcode:", 4, 7, 84);
    ItemNumEdit = new TMaskEdit(this);
    ItemNumEdit->SetName("ItemNumEdit");
    ItemNumEdit->SetParent(ItemNumEditPanel);
    ItemNumEdit->SetMaxLength(50);
    ItemNumEdit->SetBounds(92, 3, 230, 23);
    ItemNumLabel->SetFocusControl(ItemNumEdit);
    CkInBtn = new TButton(this);
    CkInBtn->SetName("CkInBtn");
    CkInBtn->SetParent(this);
    CkInBtn->SetCaption("Check In");
    CkInBtn->SetDefault(true);
    // Stays disabled until ItemNumEditChange sees text in the barcode field.
    CkInBtn->SetEnabled(false);
    CkInBtn->SetBounds(346, 8, 90, 25);

    PatronInformationHeader = new TMultiColumnListBox(this);
    PatronInformationHeader->SetName("PatronInformationHeader");
    PatronInformationHeader->SetParent(this);
    PatronInformationHeader->AddSection("Card Label", 73);
    PatronInformationHeader->AddSection("Card Text", 229);
    PatronInformationHeader->SetVisibleHeader(false);
    PatronInformationHeader->SetBounds(8, 42, 400, 100);
    // The card is read, not worked in: Tab goes from the barcode to the settings.
    PatronInformationHeader->SetTabStop(false);
    PatronInformationHeader->GetList().SetTabStop(false);

    ActivityGroupBox = group("ActivityGroupBox", "Activity", 416, 38, 176, 104);
    const char* activity[][2] = {{"FinesLabel", "Fines:"},     {"RequestedLabel", "Requested:"},
                                 {"BilledLabel", "Billed:"},   {"OverdueLabel", "Overdue:"},
                                 {"BlocksLabel", "Blocks:"},   {"ItemClassLabel", "Last Item:"}};
    // Addresses of the label fields, in the same order as activity and valueNames. The loop below
    // creates label i and stores it through pointer i, so the three arrays must be reordered
    // together.
    TLabel** values[] = {&FinesData, &RequestedData, &BilledData, &OverdueData, &BlocksData, &ItemClassData};
    const char* valueNames[] = {"FinesData", "RequestedData", "BilledData", "OverdueData", "BlocksData",
                                "ItemClassData"};
    for (int i = 0; i < 6; ++i) {
        // Lines are 14 pixels apart from 16 downwards, so the sixth (i = 5) starts at 86 and ends
        // at 103, just inside the group box of height 104.
        label(ActivityGroupBox, activity[i][0], activity[i][1], 6, 16 + i * 14, 64);
        *values[i] = label(ActivityGroupBox, valueNames[i], kNoPatronValue, 72, 16 + i * 14, 100);
    }

    InfoGroup = group("InfoGroup", "Information", 8, 146, 272, 52);
    label(InfoGroup, "AmnestyLabel", "Amnesty Flag:", 6, 16, 90);
    AmnestyData = label(InfoGroup, "AmnestyData", "N/A", 100, 16, 120);
    label(InfoGroup, "CkInDateLabel", "Check-in Date:", 6, 32, 90);
    CkInDateData = label(InfoGroup, "CkInDateData", "N/A", 100, 32, 120);

    SettingGroup = group("SettingGroup", "Settings", 8, 202, 272, 178);
    AutoFineBox = box(SettingGroup, "AutoFineBox", "Skip fines notification", 6, 16, 260);
    AutoFineBox->SetChecked(true);
    SelTimeBox = box(SettingGroup, "SelTimeBox", "Select Time:", 6, 36, 92);
    TimeEdit = new TDateTimePicker(this);
    TimeEdit->SetName("TimeEdit");
    TimeEdit->SetParent(SettingGroup);
    TimeEdit->SetKind(TDateTimeKind::dtkTime);
    TimeEdit->SetFormat("HH:mm:ss");
    TimeEdit->SetBounds(100, 34, 110, 23);
    TimeEdit->SetEnabled(false);
    DateLabel = label(SettingGroup, "DateLabel", "Date:", 24, 62, 70);
    DateEdit = new TDateTimePicker(this);
    DateEdit->SetName("DateEdit");
    DateEdit->SetParent(SettingGroup);
    DateEdit->SetKind(TDateTimeKind::dtkDate);
    DateEdit->SetBounds(100, 58, 110, 23);
    DateEdit->SetEnabled(false);
    InHouseUsageBox = box(SettingGroup, "InHouseUsageBox", "In-house usage", 6, 84, 260);
    WarnIfAvailableCheckBox = box(SettingGroup, "WarnIfAvailableCheckBox", "Warn if item is not checked out", 6, 102, 260);
    WarnIfAvailableCheckBox->SetChecked(true);
    SuppressPatronNotesCheckBox = box(SettingGroup, "SuppressPatronNotesCheckBox", "Suppress patron notes", 6, 120, 260);
    SkipRequestedCheckBox = box(SettingGroup, "SkipRequestedCheckBox", "Skip requested activity and 007 info", 6, 138, 260);
    SuppressInTransitCheckBox = box(SettingGroup, "SuppressInTransitCheckBox", "Suppress In Transit message", 6, 156, 260);

    PrintOptionsGroupBox = group("PrintOptionsGroupBox", "Printing Options", 288, 146, 304, 178);
    PrintReceiptCheckBox = box(PrintOptionsGroupBox, "PrintReceiptCheckBox", "Print Receipt", 6, 16, 292);
    InTransitSlipCheckBox = box(PrintOptionsGroupBox, "InTransitSlipCheckBox", "In-transit Slip", 6, 35, 292);
    RequestedSlipCheckBox = box(PrintOptionsGroupBox, "RequestedSlipCheckBox", "Requested Slip", 6, 54, 292);
    BilledMaterialCheckBox = box(PrintOptionsGroupBox, "BilledMaterialCheckBox", "Billed material Slip", 6, 73, 292);
    RequestedInTransitSlipCheckBox =
        box(PrintOptionsGroupBox, "RequestedInTransitSlipCheckBox", "Requested In-transit Slip", 6, 92, 292);
    PrintWrapperCheckbox = box(PrintOptionsGroupBox, "PrintWrapperCheckbox", "Print Request Wrapper", 6, 111, 292);
    AgencyRequestedSlipCheckBox =
        box(PrintOptionsGroupBox, "AgencyRequestedSlipCheckBox", "Agency Requested Slip", 6, 130, 292);
    PrintWrapperAtAnyCheckinLocCheckBox = box(PrintOptionsGroupBox, "PrintWrapperAtAnyCheckinLocCheckBox",
                                              "Print Request Wrapper At Any Check In Location", 6, 149, 292);
    // Applies to one request only. It has no place in the list of stored settings below, and
    // SendCheckIn clears it once it has been put into a request.
    DeleteNextRequest = box(this, "DeleteNextRequest", "Delete next request", 292, 330, 200);

    ItemsGroup = group("ItemsGroup", "Items", 8, 384, 584, 150);
    ItemListView = new TListView(this);
    ItemListView->SetName("ItemListView");
    ItemListView->SetParent(ItemsGroup);
    ItemListView->SetBounds(6, 18, 572, 92);
    ItemListView->SetReadOnly(true);
    ItemListView->SetRowSelect(true);
    // Enabled with the first listed row, by HandleCheckIn or FormShow.
    ItemListView->SetEnabled(false);
    ReqByLabel = label(ItemsGroup, "ReqByLabel", "Requested by:", 6, 114, 84);
    ReqByData = label(ItemsGroup, "ReqByData", "", 92, 114, 360);
    ReqAtLabel = label(ItemsGroup, "ReqAtLabel", "Route to:", 6, 130, 84);
    ReqAtData = label(ItemsGroup, "ReqAtData", "", 92, 130, 360);

    QuitButton = new TButton(this);
    QuitButton->SetName("QuitButton");
    QuitButton->SetParent(this);
    QuitButton->SetCaption("Quit");
    // Closes a modal session window with the cancel result.
    QuitButton->SetModalResult(mrCancel);
    QuitButton->SetBounds(517, 540, 75, 25);
    PayButton = new TButton(this);
    PayButton->SetName("PayButton");
    PayButton->SetParent(this);
    PayButton->SetCaption("Pay");
    PayButton->SetBounds(435, 540, 75, 25);

    CheckInPopup = new TPopupMenu(this);
    CheckInPopup->SetName("CheckInPopup");
    auto entry = [this](const char* name, const char* caption) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        CheckInPopup->GetItems()->Add(item);
        return item;
    };
    WhatsThisPopup = entry("WhatsThisPopup", "What's This?");
    PatronSeparator = entry("PatronSeparator", "-");
    PatRecPopUp = entry("PatRecPopUp", "Patron Record");
    PatActPopUp = entry("PatActPopUp", "Patron Activity");
    PatAcctPopUp = entry("PatAcctPopUp", "Patron Account");
    ItemSeparator = entry("ItemSeparator", "-");
    ItemRecPopUp = entry("ItemRecPopUp", "Item Record");
    ItemReqPopUp = entry("ItemReqPopUp", "Item Requests");
    BibSeparator = entry("BibSeparator", "-");
    BibRecPopUp = entry("BibRecPopUp", "Bib Record");
    ItemListView->SetPopupMenu(CheckInPopup);

    ItemNumEdit->OnChange = [this](TObject* sender) { ItemNumEditChange(sender); };
    ItemNumEdit->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        ItemNumEditKeyDown(sender, key, shift);
    };
    CkInBtn->OnClick = [this](TObject* sender) { CkInBtnClick(sender); };
    SelTimeBox->OnClick = [this](TObject* sender) { SelTimeBoxClick(sender); };
    // Boxes whose state is remembered between windows. b is captured by value so that each handler
    // keeps its own box after the loop variable has moved on. A box added here also needs a branch
    // in StoreSetting and a line in ReadSettings; without them its clicks are not stored or its
    // stored value is not read.
    for (TCheckBox* b : {AutoFineBox, InHouseUsageBox, WarnIfAvailableCheckBox, SuppressPatronNotesCheckBox,
                         SkipRequestedCheckBox, SuppressInTransitCheckBox, PrintReceiptCheckBox, RequestedSlipCheckBox,
                         InTransitSlipCheckBox, BilledMaterialCheckBox, RequestedInTransitSlipCheckBox,
                         PrintWrapperCheckbox, AgencyRequestedSlipCheckBox, PrintWrapperAtAnyCheckinLocCheckBox})
        b->OnClick = [this, b](TObject*) { StoreSetting(b); };
    ItemListView->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        ItemListViewSelectItem(sender, item, selected);
    };
    ItemListView->OnContextPopup = [this](TObject* sender, TPoint pos, bool& handled) {
        ItemListViewContextPopup(sender, pos, handled);
    };
    // Runs as the menu is about to open and decides which entries are visible for the selected
    // row.
    CheckInPopup->OnPopup = [this](TObject* sender) { CheckInPopupPopup(sender); };
    for (TMenuItem* item : {PatRecPopUp, PatActPopUp, PatAcctPopUp})
        item->OnClick = [this](TObject* sender) { PatRecPopUpClick(sender); };
    ItemRecPopUp->OnClick = [this](TObject* sender) { ItemRecPopUpClick(sender); };
    ItemReqPopUp->OnClick = [this](TObject* sender) { ItemReqPopUpClick(sender); };
    BibRecPopUp->OnClick = [this](TObject* sender) { BibRecPopUpClick(sender); };
    PayButton->OnClick = [this](TObject* sender) { PayButtonClick(sender); };
    SetBounds(0, 0, 600, 620);
}

void TCircCkInForm::ReadSettings()
{
    // Guards the changes below: a SetChecked that raises a click would otherwise send the value
    // back through StoreSetting. This matters most for the fines box, which may be cleared because
    // of a general parameter although the stored choice is on; that choice must survive.
    loading_ = true;
    TCIRCRegistryInterface circ;
    const TPrintOptions print;
    // General parameter 141 = 1: fines notification is never skipped here.
    AutoFineBox->SetChecked(circ.GetCheckInSkipFinesNotificationOption() && TPatronEditorParameters::GetValue() != 1);
    InHouseUsageBox->SetChecked(circ.GetCheckInInHouseUsageOption());
    WarnIfAvailableCheckBox->SetChecked(circ.GetCheckInWarnIfAvailableOption());
    SuppressPatronNotesCheckBox->SetChecked(circ.GetSuppressNotesAtCheckin());
    SkipRequestedCheckBox->SetChecked(circ.GetSkipCheckinRequestedActivityInfo());
    SuppressInTransitCheckBox->SetChecked(circ.GetSuppressInTransit());
    PrintReceiptCheckBox->SetChecked(print.GetCheckInPrintOption());
    RequestedSlipCheckBox->SetChecked(print.GetCheckInRequestedPrintOption());
    InTransitSlipCheckBox->SetChecked(print.GetCheckInInTransitPrintOption());
    BilledMaterialCheckBox->SetChecked(print.GetCheckInBilledMaterialPrintOption());
    RequestedInTransitSlipCheckBox->SetChecked(print.GetCheckInRequestedInTransitPrintOption());
    PrintWrapperCheckbox->SetChecked(print.GetPrintRequestWrapper());
    AgencyRequestedSlipCheckBox->SetChecked(print.GetPrintAgencyRequestedSlip());
    PrintWrapperAtAnyCheckinLocCheckBox->SetChecked(print.GetPrintRequestWrapperAtAnyCheckInLocation());
    loading_ = false;
}

// Saves one box at the moment it is clicked; there is no separate save step. The branches find the
// setting by comparing the control's address, and a box without a branch stores nothing.
void TCircCkInForm::StoreSetting(TCheckBox* b)
{
    // The restricted desk and the window's own changes store nothing.
    if (loading_ || restricted_) return;
    const bool on = b->GetChecked();
    TCIRCRegistryInterface circ;
    TPrintOptions print;
    if (b == AutoFineBox) circ.SetCheckInSkipFinesNotificationOption(on);
    else if (b == InHouseUsageBox) circ.SetCheckInInHouseUsageOption(on);
    else if (b == WarnIfAvailableCheckBox) circ.SetCheckInWarnIfAvailableOption(on);
    else if (b == SuppressPatronNotesCheckBox) circ.SetSuppressNotesAtCheckin(on);
    else if (b == SkipRequestedCheckBox) circ.SetSkipCheckinRequestedActivityInfo(on);
    else if (b == SuppressInTransitCheckBox) circ.SetSuppressInTransit(on);
    else if (b == PrintReceiptCheckBox) print.SetCheckInPrintOption(on);
    else if (b == RequestedSlipCheckBox) print.SetCheckInRequestedPrintOption(on);
    else if (b == InTransitSlipCheckBox) print.SetCheckInInTransitPrintOption(on);
    else if (b == BilledMaterialCheckBox) print.SetCheckInBilledMaterialPrintOption(on);
    else if (b == RequestedInTransitSlipCheckBox) print.SetCheckInRequestedInTransitPrintOption(on);
    else if (b == PrintWrapperCheckbox) print.SetPrintRequestWrapper(on);
    else if (b == AgencyRequestedSlipCheckBox) print.SetPrintAgencyRequestedSlip(on);
    else if (b == PrintWrapperAtAnyCheckinLocCheckBox) print.SetPrintRequestWrapperAtAnyCheckInLocation(on);
}

// Reduces the window to barcode, time, item list and basic information, and fixes the options for
// this desk. The positions build on one another, so the order of the calls matters. With the sizes
// from BuildControls, the settings group goes to 42 + 52 + 8 = 102 with height 19 + 23 + 32 = 74,
// and the items group to 102 + 74 + 8 = 184.
void TCircCkInForm::ApplyRestrictedLayout()
{
    loading_ = true;
    for (TControl* c : std::initializer_list<TControl*>{
             PatronInformationHeader, ActivityGroupBox, PrintOptionsGroupBox, AutoFineBox, WarnIfAvailableCheckBox,
             InHouseUsageBox, SuppressPatronNotesCheckBox, SkipRequestedCheckBox, SuppressInTransitCheckBox,
             PayButton})
        c->Hide();
    // "Select Time:" takes the fines box's place, the date under it.
    SelTimeBox->SetTop(AutoFineBox->GetTop());
    TimeEdit->SetTop(SelTimeBox->GetTop() - 4);
    DateLabel->SetTop(SelTimeBox->GetTop() + SelTimeBox->GetHeight() + 8);
    DateEdit->SetTop(DateLabel->GetTop() - 4);
    InfoGroup->SetTop(PatronInformationHeader->GetTop());
    SettingGroup->SetTop(InfoGroup->GetTop() + InfoGroup->GetHeight() + 8);
    SettingGroup->SetHeight(SelTimeBox->GetHeight() + DateEdit->GetHeight() + 32);
    DeleteNextRequest->SetTop(SettingGroup->GetTop() + SettingGroup->GetHeight() - 22);
    DeleteNextRequest->SetLeft(292);
    ItemsGroup->SetTop(SettingGroup->GetTop() + SettingGroup->GetHeight() + 8);
    // The group, its list and the four labels below the list use the same 225, which keeps the
    // labels directly under the taller list. Change all of them together.
    ItemsGroup->SetHeight(ItemsGroup->GetHeight() + 225);
    ItemListView->SetHeight(ItemListView->GetHeight() + 225);
    for (TLabel* l : {ReqByLabel, ReqByData, ReqAtLabel, ReqAtData}) l->SetTop(l->GetTop() + 225);
    // These values work even where the box is hidden: SendCheckIn, ConfirmCheckInMessages and
    // PrintSlips read the boxes whatever their visibility. They therefore define how a restricted
    // desk behaves, for example that requested and in-transit slips are printed and receipts are
    // not.
    AutoFineBox->SetChecked(true);
    WarnIfAvailableCheckBox->SetChecked(false);
    InHouseUsageBox->SetChecked(false);
    SuppressPatronNotesCheckBox->SetChecked(true);
    SkipRequestedCheckBox->SetChecked(true);
    SuppressInTransitCheckBox->SetChecked(false);
    PrintReceiptCheckBox->SetChecked(false);
    RequestedSlipCheckBox->SetChecked(true);
    InTransitSlipCheckBox->SetChecked(true);
    BilledMaterialCheckBox->SetChecked(false);
    RequestedInTransitSlipCheckBox->SetChecked(true);
    AgencyRequestedSlipCheckBox->SetChecked(false);
    PrintWrapperCheckbox->SetChecked(false);
    PrintWrapperAtAnyCheckinLocCheckBox->SetChecked(false);
    SetBounds(0, 0, 600, ItemsGroup->GetTop() + ItemsGroup->GetHeight() + 56);
    loading_ = false;
}

// Limits the date picker to the end of today: 0.99998 of a day is about 23:59:58. The time picker
// has no such limit, so a later hour of today can still be chosen and is caught by
// IsCheckInTimeInFuture.
void TCircCkInForm::ResetPickerLimit()
{
    // Taken at every check: a window left open over midnight allows the new day.
    DateEdit->SetMaxDate(std::floor(CheckInNow()) + 0.99998);
}

// Finds the right and bottom edges of the visible controls and enlarges the window where they do
// not fit. It never makes the window smaller.
void TCircCkInForm::FitToControls()
{
    // The window holds all its shown controls, whatever the font did to its size.
    int right = 0, bottom = 0;
    for (TControl* c : std::initializer_list<TControl*>{ItemNumEditPanel, CkInBtn, PatronInformationHeader,
                                                        ActivityGroupBox, InfoGroup, SettingGroup,
                                                        PrintOptionsGroupBox, DeleteNextRequest, ItemsGroup,
                                                        QuitButton, PayButton}) {
        if (!c->GetVisible()) continue;
        right = std::max(right, c->GetLeft() + c->GetWidth());
        bottom = std::max(bottom, c->GetTop() + c->GetHeight());
    }
    // SetWidth and SetHeight count the frame, while control positions count from the client area,
    // so the difference has to be added. With a right edge of 592, a client width of 584 and a
    // frame of 16, the new width is 592 + 8 + 16 = 616.
    const int frameWidth = GetWidth() - GetClientWidth(), frameHeight = GetHeight() - GetClientHeight();
    if (GetClientWidth() < right + 8) SetWidth(right + 8 + frameWidth);
    if (GetClientHeight() < bottom + 8) SetHeight(bottom + 8 + frameHeight);
}

// Brings the window to its starting state each time it is shown: barcode empty, own time off,
// pickers at the present moment, title and parameters read again. Rows already listed stay, and
// session_ must be set beforehand, because it decides about the title, the buttons and the binding
// of the list.
void TCircCkInForm::FormShow(TObject*)
{
    MoveTo(0, 0);
    SetEnabled(true);
    loading_ = true;
    SelTimeBox->SetChecked(false);
    loading_ = false;
    // Called directly so that the pickers are disabled and the date limit is set even if the box
    // was already clear and its change raised no click.
    SelTimeBoxClick(SelTimeBox);
    // A session window already has its first row when it is shown, so the state follows the row
    // count.
    ItemListView->SetEnabled(ItemListView->GetItems().GetCount() > 0);
    CkInBtn->SetEnabled(false);
    ItemNumEdit->SetText("");
    SetActiveControl(ItemNumEdit);
    const TDateTime now = CheckInNow();
    ResetPickerLimit();
    TimeEdit->SetDateTime(now);
    DateEdit->SetDateTime(now);
    ReqAtData->SetCaption("");
    ReqByData->SetCaption("");
    std::string caption = session_ ? Text("SessionCaption", "Check In Session") : GetText("CircCkInForm", "", "FormCaption");
    if (caption.empty()) caption = "Check In";
    TConnection* connection = GetConnection();
    if (connection) {
        TCirculationParameters& parameters = connection->GetCirculationParameters();
        SetCaption(caption + " - " + parameters.GetLocationName(parameters.GetLocation()));
        // -1 stands for an indicator that is not available; other values are shown as on or off,
        // with 0 meaning off.
        const int32_t amnesty = parameters.GetAmnestyIndicator();
        AmnestyData->SetCaption(amnesty == -1 ? Text("AmnestyFlagNotAvailable", "N/A")
                                              : CircObjText(CircOnOffKey(amnesty != 0 ? 1 : 0)));
        const TDateTime date = parameters.GetCheckInDate();
        // A date of 0 means that no check-in date is set.
        CkInDateData->SetCaption(date != 0 ? FormatDateTime("ddddd t", date)
                                           : Text("CheckinDateNotAvailable", "N/A"));
    } else {
        SetCaption(caption);
    }
    // Pay and Quit belong to sessions. The desk list is bound at the first show only, as a later
    // binding is up to LanguageChanged and ConnectionChanged; a session was bound by HandleCheckIn
    // before it got here.
    if (!session_) {
        PayButton->Hide();
        QuitButton->Hide();
        if (!combiner_) BindList();
    }
    // Comes last because hidden controls do not count, and the buttons may have been hidden just
    // above.
    FitToControls();
}

// Makes a new presentation and combiner for the same list control. The list items are not touched,
// so the owned rows are carried over and the indexes still match. A reply waiting in the old
// presentation is not carried over, which is why this must not run between TakeReply and Combine.
void TCircCkInForm::BindList()
{
    auto presentation = std::make_shared<TCheckInListPresentation>(*ItemListView);
    // Rows already listed stay, with what they own.
    if (auto* old = ListOf(presentation_)) presentation->Rows = std::move(old->Rows);
    // Only now may the old presentation be let go. Had its Rows not been moved out first, they
    // could be destroyed with it while their items were still listed.
    presentation_ = presentation;
    ItemListView->ClearColumns();
    combiner_ = std::make_shared<TViewGRS1CircCkInCombiner>(TViewFactory::CreateView(GetConnection(), 20024, ' ', ' '),
                                                           GetConnection(), presentation_);
}

void TCircCkInForm::LanguageChanged() { BindList(); }

// The list's names (locations, statuses) are the connection's: a list bound
// before the window had one named nothing.
void TCircCkInForm::ConnectionChanged()
{
    // A window whose list was never bound is left alone; FormShow or HandleCheckIn binds it later
    // with the connection of that moment.
    if (combiner_) BindList();
}

void TCircCkInForm::ItemNumEditChange(TObject*) { CkInBtn->SetEnabled(!ItemNumEdit->GetText().empty()); }

void TCircCkInForm::ItemNumEditKeyDown(TObject*, TKey& key, TShiftState)
{
    // F5 brings back the barcode of the last scan, for instance to repeat it after a refusal.
    // Setting key to 0 marks the key as used.
    if (key == vk::F5) {
        ItemNumEdit->SetText(lastItem_);
        key = 0;
    }
}

// Lets the pickers be used only while an own time is chosen. SendCheckIn looks at the box and not
// at the pickers, so values left in them have no effect once the box is cleared.
void TCircCkInForm::SelTimeBoxClick(TObject*)
{
    const bool on = SelTimeBox->GetChecked();
    TimeEdit->SetEnabled(on);
    DateEdit->SetEnabled(on);
    ResetPickerLimit();
}

// Takes a barcode from the field and processes scans strictly one after another. A call that finds
// a scan running only adds to queue_; the call that started the scan empties the queue. If B and C
// arrive during A, the order stays A, B, C.
void TCircCkInForm::CkInBtnClick(TObject*)
{
    SetActiveControl(ItemNumEdit);
    const std::string barcode = TrimDeskInput(ItemNumEdit->GetText());
    // Cleared before any processing, so that a scanner can write the next barcode at once without
    // it being joined to this one.
    ItemNumEdit->SetText("");
    if (barcode.empty()) return;
    // A scan while a reply is on its way waits for it.
    if (busy_) {
        queue_.push_back(barcode);
        return;
    }
    RunScan(barcode);
    // The window may be closed while a scan is shown or answered, so IsReleased is asked again
    // before the next barcode is taken.
    while (!queue_.empty() && !IsReleased()) {
        const std::string next = queue_.front();
        queue_.pop_front();
        RunScan(next);
    }
}

// Frames one scan. lastItem_ is kept as a member because repeated requests for the same scan, the
// outcome report and F5 all use it.
void TCircCkInForm::RunScan(const std::string& barcode)
{
    busy_ = true;
    reported_ = false;
    lastItem_ = barcode;
    // Expects the exchange to be over on return. An outcome reported after this point would be
    // ignored, because the line below would already have reported Failed.
    SendCheckIn();
    // An end the handlers did not name (a transport failure) still ends the scan.
    if (!reported_) Report(TCheckInOutcome::Failed);
    busy_ = false;
}

// Passes the first outcome of a scan to the reporter and ignores later ones. Callers depend on
// that: when a request is repeated, the inner reply reports first and the Report of the outer,
// refused reply has no effect. RunScan opens it again for the next scan.
void TCircCkInForm::Report(TCheckInOutcome outcome)
{
    if (reported_) return;
    reported_ = true;
    if (auto reporter = GetCheckInOutcomeReporter()) reporter->CheckInEnded(lastItem_, outcome);
}

// Builds the request from lastItem_ and the current boxes and sends it. Besides RunScan, AskPieces
// and HandleServerMessage call it to repeat the same scan with changed data, so it must not depend
// on the barcode field, which is already empty.
void TCircCkInForm::SendCheckIn()
{
    TConnection* connection = GetConnection();
    try {
        // Goes to the catch block below, so a missing connection gives the same message and
        // outcome as any other failure to send.
        if (!connection) throw Exception("no connection");
        TXarCkInRequest request(connection);
        request.SetText(1, lastItem_);
        if (AutoFineBox->GetChecked()) request.SetField(1, 1);
        if (SelTimeBox->GetChecked()) {
            // The limit is taken again because midnight may have passed since the box was ticked.
            ResetPickerLimit();
            const TDateTime date = std::floor(DateEdit->GetDate());
            const TDateTime time = TimeEdit->GetTime();
            if (IsCheckInTimeInFuture(date, time, CheckInNow())) {
                MessageDlg(Text("SelectedTimeInFuture", "Check in time cannot be in the future, please correct."),
                           TMsgDlgType::mtError, mbOK);
                // Nothing has been sent yet, and "Delete next request" is still ticked for the
                // corrected attempt, since it is cleared further down.
                Report(TCheckInOutcome::FutureTime);
                return;
            }
            // Joins the day of one picker to the time of the other: day 45000 and a time value
            // with fraction 0.75 give 45000.75, which is 18:00 on that day.
            request.SetCheckInDate(date + (time - std::floor(time)));
        }
        // Remembers what was really sent. HandleServerMessage needs this when the reply comes, as
        // only a refused in-house use may be offered as a normal check-in.
        inHouseSent_ = InHouseUsageBox->GetChecked();
        if (inHouseSent_) request.SetField(2, 1);
        // While piecesHandled_ is false, an answer from the pieces dialog is waiting to go out
        // with the request. A successful reply, or a refusal that does not ask for pieces, sets it
        // to true, so the numbers do not slip into the next item's request.
        if (!piecesHandled_) {
            request.SetField(4, piecesToSend_);
            request.SetText(2, piecesText_);
        }
        if (DeleteNextRequest->GetChecked()) {
            request.SetField(6, 1);
            // Unticked as soon as it is in the request, so that the following item is not
            // affected.
            DeleteNextRequest->SetChecked(false);
        }
        connection->SendAsync(request, [this](TObject*, std::unique_ptr<TXarMessage> reply) {
            HandleReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        SetEnabled(true);
        MessageDlg("CkIn: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        Report(TCheckInOutcome::Failed);
    }
}

// Sorts an incoming message and settles who owns it. A successful check-in reply moves to
// pending_, from where HandleCheckIn can give it to a list row; other messages are destroyed when
// this function ends.
void TCircCkInForm::HandleReply(std::unique_ptr<TXarMessage> reply)
{
    // Reports nothing itself; RunScan then ends the scan as Failed.
    if (!reply) return;
    if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) {
        // A check-in reply stays with its row.
        if (auto* ckin = dynamic_cast<TXarCkInResponse*>(pdu); ckin && ckin->IsSuccess()) {
            // Ownership changes hands but the object stays where it is, so the reference passed to
            // HandleServerMessage below is still good.
            reply.release();
            pending_.reset(ckin);
        }
        HandleServerMessage(*pdu);
        // Empty already if a row took the reply. Otherwise, as when the operator declined the
        // messages, the reply is destroyed here, after its last use.
        pending_.reset();
        return;
    }
    DispatchAPIMessage(this, *reply);
    Report(TCheckInOutcome::Failed);
}

// Turns a reply into its outcome: a successful check-in, a refusal, or a message of the wrong
// kind. Exceptions from listing or from dialogs end here as well, so that the window is always
// enabled again below.
void TCircCkInForm::HandleServerMessage(TXarPDU& pdu)
{
    try {
        auto* reply = dynamic_cast<TXarCkInResponse*>(&pdu);
        if (reply && reply->IsSuccess()) {
            piecesHandled_ = true;
            const bool tookSession = HandleCheckIn(*reply);
            // For a session this repeats a report already made in HandleCheckIn and is ignored.
            Report(tookSession ? TCheckInOutcome::MovedToSession : TCheckInOutcome::CheckedIn);
        } else if (reply) {
            // True means that the pieces dialog was shown and the scan has been dealt with there,
            // so no refusal is announced.
            if (!AskPieces(*reply)) {
                Beep();
                // Only an in-house use can become a normal check-in.
                bool usage = false;
                // Looks for condition 4103 only if the request was sent as in-house use.
                for (int i = 0; i < reply->GetCount(1) && inHouseSent_; ++i)
                    if (reply->GetDiagnostic(i)->GetCondition() == 4103) usage = true;
                if (usage) {
                    if (MessageDlg(Text("UsageCheckedOut", "The item has already been checked out.  Do you wish to "
                                                           "perform a normal check-in for it?"),
                                   TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
                        // The same scan again, as a normal check-in.
                        loading_ = true;
                        // The box is changed only for the one repeated request. loading_ is raised
                        // around both changes so that the operator's stored in-house setting stays
                        // as it was.
                        InHouseUsageBox->SetChecked(false);
                        loading_ = false;
                        // The repeat records inHouseSent_ as false, so a second refusal cannot
                        // bring up the same question again.
                        SendCheckIn();
                        loading_ = true;
                        InHouseUsageBox->SetChecked(true);
                        loading_ = false;
                    }
                } else if (reply->GetCount(1) > 0) {
                    for (int i = 0; i < reply->GetCount(1); ++i)
                        MessageDlg(reply->GetDiagnostic(i)->GetMessage(), TMsgDlgType::mtError, mbOK);
                } else {
                    std::string text = GetText("TCircCkInForm", "UnsuccessfulCheckIn", "Caption");
                    if (text.empty()) text = "Unsuccessful check-in response!";
                    MessageDlg(text, TMsgDlgType::mtError, mbOK);
                }
                // Counts when the operator answered No or an error was shown. After a repeated
                // request the outcome is already reported and this one is ignored.
                Report(TCheckInOutcome::Refused);
            }
        } else {
            Beep();
            MessageDlg("Protocol error - checkin received an incorrect PDU.", TMsgDlgType::mtError, mbOK);
            Report(TCheckInOutcome::WrongReply);
        }
    } catch (const std::exception& e) {
        Beep();
        MessageDlg("Checkin error: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        Report(TCheckInOutcome::Failed);
    }
    // Reached from all branches and from the catch block, leaving the window ready for the next
    // scan.
    SetEnabled(true);
    if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
}

// Checks whether the refusal carries condition 4104, which asks for the number of pieces, and if
// so shows the dialog. Returns true whenever the dialog was shown, also when it was cancelled;
// false leaves the refusal to the caller.
bool TCircCkInForm::AskPieces(const TXarCkInResponse& reply)
{
    bool asked = false;
    for (int i = 0; i < reply.GetCount(1); ++i)
        if (reply.GetDiagnostic(i)->GetCondition() == 4104) asked = true;
    if (!asked) {
        // Drops an earlier answer, so that it is not sent with another item.
        piecesHandled_ = true;
        return false;
    }
    auto* dialog = Create<TPiecesCheckInForm>(this);
    dialog->PatronBarcode = reply.GetPatronBarcode();
    dialog->Pieces = reply.GetPieces();
    dialog->PiecesText = reply.GetPiecesText();
    // The fields above must be filled first, because Prepare copies them into the controls.
    dialog->Prepare();
    const bool ok = dialog->ShowModal() == mrOk;
    // Copied out before the dialog is freed in the next lines.
    const int pieces = dialog->Pieces;
    const std::string text = dialog->PiecesText;
    TComponent::Free(dialog);
    if (ok) {
        piecesToSend_ = pieces;
        piecesText_ = text;
        // Makes SendCheckIn include the number and the text. If the server asks again, its reply
        // leads back here and the dialog opens once more.
        piecesHandled_ = false;
        SendCheckIn();
    } else {
        Report(TCheckInOutcome::PiecesCancelled);
    }
    return true;
}

// Shows the messages that ChooseCheckInMessages picked. The first value tells whether to go on and
// list the item, the second whether a window was shown; HandleCheckIn beeps for a check-in that
// passed without one.
std::pair<bool, bool> TCircCkInForm::ConfirmCheckInMessages(const TXarCkInResponse& reply)
{
    std::vector<std::pair<int, std::string>> messages;
    for (int i = 0; i < reply.GetCount(2); ++i)
        messages.emplace_back(reply.GetMessage(i)->GetCode(), reply.GetMessage(i)->GetText());
    // Stay empty without a title part or a connection. In the first case hasTitlePart is false as
    // well, and the names are not compared at all.
    std::string transit, away;
    TConnection* connection = GetConnection();
    if (reply.BibInfo() && connection) {
        TCirculationParameters& parameters = connection->GetCirculationParameters();
        transit = parameters.GetNameForInstitution(5700, reply.BibInfo()->GetLocation2());
        away = parameters.GetNameForInstitution(5720, reply.BibInfo()->GetLocation2());
    }
    const TCheckInMessageOptions options{SuppressPatronNotesCheckBox->GetChecked(),
                                         WarnIfAvailableCheckBox->GetChecked(),
                                         SuppressInTransitCheckBox->GetChecked()};
    const TCheckInMessageChoice choice =
        ChooseCheckInMessages(messages, options, reply.BibInfo() != nullptr, transit, away);
    if (choice.Shown.empty()) return {true, false};
    TCircMessageRefs shown;
    for (int index : choice.Shown) shown.push_back(reply.GetMessage(index));
    // Both go into the message window as true and are read afterwards as the operator's choice.
    // HandleCheckIn has set them to false beforehand, so a scan without messages leaves neither
    // chosen.
    pay_ = true;
    sessionChosen_ = true;
    bool viewPatron = false, viewItem = false, acceptWaive = false, group = choice.ShowGroup;
    const TModalResult result =
        ShowCirculationMessagesEx(connection, std::string(), shown, true, viewPatron, viewItem, acceptWaive, pay_,
                                  sessionChosen_, group, reply.GetItemBarcode(), true);
    // Pay and Session close the window with results of their own; both go on with the item.
    return {result == mrOk || pay_ || sessionChosen_, true};
}

// Gathers what a row must show again when it is selected later: the patron, who requested the item
// and where it goes. A request takes precedence over plain transit. An item held for a request but
// without request data gets neither name nor route.
TCheckInRowInfo TCircCkInForm::RowInfoOf(const TXarCkInResponse& reply)
{
    TCheckInRowInfo info;
    info.PatronBarcode = reply.GetPatronBarcode();
    TCirculationParameters* parameters = GetConnection() ? &GetConnection()->GetCirculationParameters() : nullptr;
    auto name = [&](int location) {
        // Without a connection the number stands in for the name, so location 7 appears as "7".
        return parameters ? parameters->GetLocationName(location) : std::to_string(location);
    };
    const int status = reply.GetStatus();
    if (status == kCkInHeldForRequest || status == kCkInInTransit || status == kCkInRequestedInTransit) {
        if (const TXarCircCkinRequestInfo* request = reply.RequestInfo()) {
            info.RequestedBy = request->GetPatronName();
            info.RouteTo = name(request->GetPickupLocation());
        } else if (status != kCkInHeldForRequest) {
            info.InTransit = true;
            if (reply.TransitInfo()) info.RouteTo = name(reply.TransitInfo()->GetLocation());
        }
    }
    return info;
}

// Lists a successfully checked-in item, either here or in a new session window. The return value
// only says whether a session took it.
bool TCircCkInForm::HandleCheckIn(const TXarCkInResponse& reply)
{
    pay_ = false;
    sessionChosen_ = false;
    const auto [completed, shown] = ConfirmCheckInMessages(reply);
    // The server has already checked the item in; declining the messages only keeps it off the
    // list, and nothing is printed. The caller still reports it as CheckedIn.
    if (!completed) return false;
    ItemListView->SetEnabled(true);
    auto* list = ListOf(presentation_);
    // Must come before TakeReply, since a new presentation starts without a waiting reply.
    if (!list) BindList(), list = ListOf(presentation_);
    // pending_ and reply are the same object. From here the list owns it, so reply can still be
    // read below, and the row started by Combine picks it up.
    list->TakeReply(std::move(pending_));
    list->BeginRow();
    combiner_->Combine(reply);
    // Taken while the reply is certainly alive, and used by whichever window gets the row.
    const TCheckInRowInfo info = RowInfoOf(reply);
    bool tookSession = false;
    if (!sessionChosen_) {
        // Before FinishRow, which selects the new row and reads its entry in rows_.
        rows_.push_back(info);
        FinishRow(reply, ItemClassData->GetCaption());
        if (!shown) Beep();
    } else {
        // The row moves into a session window of its own.
        const int index = static_cast<int>(list->Rows.size()) - 1;
        // The reply has to be taken out before the row is deleted. Otherwise it would be destroyed
        // with the row, although it is read again for the session's list.
        std::unique_ptr<TXarCkInResponse> kept = list->ReleaseReply(index);
        if (list->RowWritten()) list->DeleteRow(index);
        auto* session = Create<TCircCkInForm>(this);
        // The order matters: BindList uses the connection, and the reply can only be handed over
        // once the list is bound.
        session->SetConnection(GetConnection());
        session->MakeSession();
        session->BindList();
        auto* target = ListOf(session->presentation_);
        target->TakeReply(std::move(kept));
        target->BeginRow();
        session->combiner_->Combine(reply);
        session->ItemListView->SetEnabled(true);
        session->rows_.push_back(info);
        // Passes on the class label of this window, so that a session whose first item has no
        // class still shows one.
        session->FinishRow(reply, ItemClassData->GetCaption());
        lastSession_ = session;
        tookSession = true;
        // Reported before the modal window opens, which may stay open for long; the scan is
        // finished as far as the desk is concerned.
        Report(TCheckInOutcome::MovedToSession);
        session->ShowModal();
        lastSession_ = nullptr;
        // The session owned the row and with it the reply. From this point reply must not be read,
        // here or in the callers.
        TComponent::Free(session);
    }
    // Opens the patron's account for the row that FinishRow has just selected. A session has its
    // own Pay button, so it is left out here.
    if (pay_ && !tookSession) PatRecPopUpClick(PatAcctPopUp);
    return tookSession;
}

// Completes a row after Combine has written it: notes its class, selects it, fills the panels and
// prints. The matching rows_ entry must already be there.
void TCircCkInForm::FinishRow(const TXarCkInResponse& reply, const std::string& itemClassLabel)
{
    const int count = ItemListView->GetItems().GetCount();
    const int classCode = reply.BibInfo() ? reply.BibInfo()->GetItemClass() : -1;
    // An entry is added even when there is no class, as an empty string. Leaving it out would
    // shift the classes of later rows.
    itemClasses_.push_back(classCode >= 0 ? std::to_string(classCode) : std::string());
    if (count > 0) {
        TListItem* last = ItemListView->GetItems().GetItem(count - 1);
        ItemListView->SetSelected(last);
        last->MakeVisible();
        // Called directly, so that the panels are filled whether or not the selection above raised
        // an event.
        SelectRow(count - 1);
    }
    if (classCode >= 0 && GetConnection()) {
        const std::string description = GetConnection()->GetCirculationParameters().GetCodeDescription(classCode);
        if (!description.empty()) {
            ItemClassData->SetCaption(description);
            ItemClassData->SetHint(description);
        }
    } else if (!itemClassLabel.empty() && session_) {
        // Only in a session: the label brought over from the window that opened it stays until an
        // item with a class arrives.
        ItemClassData->SetCaption(itemClassLabel);
    }
    // A failed print is told by the printer layer; the row stays.
    try {
        PrintReceipt(reply);
        PrintSlips(reply);
    } catch (const std::exception& e) {
        MessageDlg(ReceiptPrintFailedText(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

// Collects the lines from top to bottom as they appear on paper, then prints them in the
// configured number of copies. The calls to the formatter append to the same list, so their order
// is the order on the receipt.
void TCircCkInForm::PrintReceipt(const TXarCkInResponse& reply)
{
    if (!PrintReceiptCheckBox->GetChecked()) return;
    TConnection* connection = GetConnection();
    ICircPrintoutConfigPtr config;
    // Without a manager config stays empty and is passed to the formatter as a null pointer.
    if (auto manager = TCircPrintoutConfigManagerFactory::GetManager(connection)) config = manager->GetCheckInReceiptConfig();
    TReceiptLines lines;
    TCkInReceiptFormatter::AddStartingText(lines, connection);
    TCkInReceiptFormatter::AddTextAfterHeading(lines, config.get());
    TCkInReceiptFormatter::AddBodyLines(connection ? &connection->GetCirculationParameters() : nullptr, reply,
                                        config.get(), lines);
    TCkInReceiptFormatter::AddTextBeforeEnding(lines, config.get());
    TCkInReceiptFormatter::AddEndingText(lines, config.get());
    ApplyReceiptPrinterSettings();
    PrintReceiptLines(lines, TCkInReceiptFormatter::GetCopiesToPrint());
}

// Only reports which slips are wanted; PrintCheckInSlips gets the reply along with the options. A
// restricted desk uses the fixed values here, although the boxes are out of sight.
void TCircCkInForm::PrintSlips(const TXarCkInResponse& reply)
{
    TCheckInSlipOptions options;
    options.InTransit = InTransitSlipCheckBox->GetChecked();
    options.RequestedInTransit = RequestedInTransitSlipCheckBox->GetChecked();
    options.Requested = RequestedSlipCheckBox->GetChecked();
    options.BilledMaterial = BilledMaterialCheckBox->GetChecked();
    options.RequestWrapper = PrintWrapperCheckbox->GetChecked();
    options.RequestWrapperAtAnyLocation = PrintWrapperAtAnyCheckinLocCheckBox->GetChecked();
    options.AgencyRequested = AgencyRequestedSlipCheckBox->GetChecked();
    PrintCheckInSlips(reply, options, GetConnection(), GetCheckInWrapperPrinter().get());
}

// Turns a newly created window into a session window. It must run before ShowModal, because
// FormShow looks at session_ to choose the title and to keep Pay and Quit visible.
void TCircCkInForm::MakeSession()
{
    session_ = true;
    loading_ = true;
    // Ticked and then locked, so check-ins in a session are always sent with field 1 set. loading_
    // keeps this from being stored as the operator's own choice.
    AutoFineBox->SetChecked(true);
    loading_ = false;
    AutoFineBox->SetEnabled(false);
    PayButton->SetVisible(payDesign_);
    QuitButton->SetVisible(quitDesign_);
    // A check-in must not close the modal window; several items can be scanned in one session.
    CkInBtn->SetModalResult(mrNone);
    SetHelpContext(kSessionHelp);
}

// Gives -1 without a selection, a value the callers test before they use it as an index.
int TCircCkInForm::SelectedRow() const
{
    TListItem* item = ItemListView->GetSelected();
    return item ? ItemListView->GetItems().IndexOf(item) : -1;
}

void TCircCkInForm::ItemListViewSelectItem(TObject*, TListItem* item, bool selected)
{
    // The event also comes for the row that loses the selection; only the newly selected one
    // matters.
    if (!selected || !item) return;
    SelectRow(ItemListView->GetItems().IndexOf(item));
}

// Fills the labels and the patron panel from the data kept for a row. Both the list event and
// FinishRow call it.
void TCircCkInForm::SelectRow(int index)
{
    // The upper limit is needed for more than bad input: Combine adds the list item before
    // HandleCheckIn adds the entry in rows_, so an event in between finds no data yet.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    const TCheckInRowInfo& row = rows_[static_cast<size_t>(index)];
    ReqByData->SetCaption(row.RequestedBy);
    ReqAtData->SetCaption(row.RouteTo);
    ShowRowPatron(row.PatronBarcode);
    // The entry is either empty or a number written by std::to_string in FinishRow, so std::stoi
    // can always read it back.
    if (index < static_cast<int>(itemClasses_.size()) && !itemClasses_[static_cast<size_t>(index)].empty() &&
        GetConnection()) {
        const std::string description = GetConnection()->GetCirculationParameters().GetCodeDescription(
            std::stoi(itemClasses_[static_cast<size_t>(index)]));
        ItemClassData->SetCaption(description);
        ItemClassData->SetHint(description);
    }
}

// Searches for the patron on the server by barcode and fills the card and the activity figures.
// This happens at each selection, so the figures are current and not those of the time of
// check-in.
void TCircCkInForm::ShowRowPatron(const std::string& patronBarcode)
{
    PatronInformationHeader->Clear();
    if (patronBarcode.empty() || !GetConnection()) {
        for (TLabel* l : {FinesData, RequestedData, OverdueData, BilledData, BlocksData}) l->SetCaption(kNoPatronValue);
        return;
    }
    // The setting is read again for each search, so ticking "Skip requested activity" takes effect
    // at the next selected row.
    TCIRCRegistryInterface circ;
    TAPISearchPtr search =
        TCirculationSearch::Create(SearchConnectionOf(*GetConnection()), kCheckOutSuffix, patronBarcode,
                                   kCircUsePatronBarcode, kCkOutPatSyntax, circ.GetSkipCheckinRequestedActivityInfo());
    search->Execute();
    if (search->Failed()) {
        Beep();
        search->ShowErrors();
        return;
    }
    if (search->GetResultCount() != 1) return;
    const auto* patron = dynamic_cast<const TXarRecCircCkOutPat*>(search->FindRecord(1));
    if (!patron) return;
    // The amount arrives in cents.
    FinesData->SetCaption(FormatCents(patron->GetField(3)));
    const int requested = patron->GetField(2);
    // A negative count means that the server left it out, as the skip setting asks; it is shown as
    // "skipped" and not as a number.
    RequestedData->SetCaption(requested < 0 ? Text("RequestedActivityInfoSkipped", "skipped") : std::to_string(requested));
    OverdueData->SetCaption(std::to_string(patron->GetField(1)));
    // Negative values are shown as 0.
    BilledData->SetCaption(std::to_string(std::max(0, patron->GetField(5))));
    int blocks = 0;
    if (const TMARCRec* record = patron->PatronRecord())
        if (const TMARCTag* tag = record->FindTag(7, 0)) {
            // Each '1' among the first 25 characters of field 007 counts as one block; shorter
            // data is simply counted whole. Data beginning "0100100" with no further '1' gives 2.
            const std::string data = tag->GetData().substr(0, 25);
            blocks = static_cast<int>(std::count(data.begin(), data.end(), '1'));
        }
    BlocksData->SetCaption(std::to_string(blocks));
    if (const TMARCRec* record = patron->PatronRecord()) {
        // Record type and bibliographic level help to choose the view, and the combiner writes the
        // fields of that view into the card panel.
        std::shared_ptr<IView> view = TViewFactory::CreateView(GetConnection(), kCardView,
                                                               TMARCGeneralAdapter::GetRecordType(*record),
                                                               TMARCGeneralAdapter::GetBibLevel(*record));
        auto presentation = TViewPresentationFactory::CreatePresentation(PatronInformationHeader, 0);
        if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *record).Write(0);
    }
}

void TCircCkInForm::ItemListViewContextPopup(TObject*, TPoint, bool& handled)
{
    // While an exchange is under way the menu's commands could not run.
    if (!GetConnection() || GetConnection()->GetSessionState() != 1) {
        // Marks the request as dealt with, so that the popup menu does not open.
        handled = true;
        MessageDlg(Text("SelectItemFirst", "Please select an item before accessing the pop-up menu."),
                   TMsgDlgType::mtInformation, mbOK);
    }
}

// Hides everything, then shows the groups that fit the selected row: patron, item, title. The
// entries keep their state from the last opening, so hiding them all first is necessary.
void TCircCkInForm::CheckInPopupPopup(TObject*)
{
    for (int i = 0; i < CheckInPopup->GetItems()->GetCount(); ++i) HideMenuItem(CheckInPopup->GetItems()->GetItem(i));
    if (ItemListView->GetHelpContext() != 0) ShowMenuItemIfPermitted(WhatsThisPopup);
    const int index = SelectedRow();
    if (index < 0) return;
    const auto* list = ListOf(presentation_);
    const TCircCheckInRecord* record =
        list && index < static_cast<int>(list->Rows.size()) ? list->Rows[static_cast<size_t>(index)].Record.get() : nullptr;
    // Tracks whether a group has come before, so that the menu does not start with a separator.
    bool any = WhatsThisPopup->GetVisible();
    if (!rows_[static_cast<size_t>(index)].PatronBarcode.empty()) {
        if (any) ShowMenuItemIfPermitted(PatronSeparator);
        for (TMenuItem* item : {PatRecPopUp, PatActPopUp, PatAcctPopUp}) ShowMenuItemIfPermitted(item);
        any = true;
    }
    if (record && !record->GetItemBarcode().empty()) {
        if (any) ShowMenuItemIfPermitted(ItemSeparator);
        ShowMenuItemIfPermitted(ItemRecPopUp);
        ShowMenuItemIfPermitted(ItemReqPopUp);
        any = true;
    }
    // Field 11 holds the number of the title record, and -1 means there is none. BibRecPopUpClick
    // makes the same test before it searches.
    if (record && record->GetResponse().BibInfo() && record->GetResponse().BibInfo()->GetField11() != -1) {
        if (any) ShowMenuItemIfPermitted(BibSeparator);
        ShowMenuItemIfPermitted(BibRecPopUp);
    }
}

namespace {
// A term search for the title under use 12101, opened as the catalogue opens its searches.
void OpenBibRecordSearch(TConnection* connection, int bibRecord)
{
    if (!connection) return;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                        connection->GetDefaultDatabase(), 1, 12101,
                                                        std::to_string(bibRecord));
    TTitlesSearchManager::Create(std::move(search), false, -1)->ShowResults(true);
}
// Opens a window of another part through the registry ("This command is
// not available." until that part registers it), the opener disabled
// meanwhile. marks: the barcode first, then what the window needs besides.
void OpenThroughRegistry(TForm& opener, TConnection* connection, const char* className, int kind,
                         std::vector<std::string> marks)
{
    opener.SetEnabled(false);
    TWindowRequest request;
    request.ClassName = className;
    request.Connection = connection;
    request.Kind = kind;
    request.Marks = std::move(marks);
    OpenModuleWindow(request);
    opener.SetEnabled(true);
}
}  // namespace

// An empty string means that nothing usable is selected; the item commands then do nothing.
std::string TCircCkInForm::SelectedItemBarcode() const
{
    const int index = SelectedRow();
    const auto* list = ListOf(presentation_);
    if (index < 0 || !list || index >= static_cast<int>(list->Rows.size())) return std::string();
    return list->Rows[static_cast<size_t>(index)].Record->GetItemBarcode();
}

// Serves the three patron entries of the menu and tells them apart by sender. HandleCheckIn also
// calls it with the account entry after Pay was chosen, when the new row is already selected.
void TCircCkInForm::PatRecPopUpClick(TObject* sender)
{
    const int index = SelectedRow();
    if (index < 0 || rows_[static_cast<size_t>(index)].PatronBarcode.empty()) return;
    // Kind: 1 record, 2 activity, 3 account (with the last Pay choice).
    const int kind = sender == PatActPopUp ? 2 : sender == PatAcctPopUp ? 3 : 1;
    std::vector<std::string> marks = {rows_[static_cast<size_t>(index)].PatronBarcode};
    // pay_ keeps its value until the next check-in, so opening the account from the menu after a
    // Pay choice passes the mark as well.
    if (kind == 3 && pay_) marks.push_back("pay");
    OpenThroughRegistry(*this, GetConnection(), "TCircPatInfoForm", kind, std::move(marks));
}

void TCircCkInForm::ItemRecPopUpClick(TObject*)
{
    const std::string item = SelectedItemBarcode();
    if (!item.empty()) OpenThroughRegistry(*this, GetConnection(), "TItemInformationForm", -1, {item, "127"});
}

void TCircCkInForm::ItemReqPopUpClick(TObject*)
{
    const std::string item = SelectedItemBarcode();
    if (!item.empty()) OpenThroughRegistry(*this, GetConnection(), "TCircViewRequestsForm", -1, {item});
}

void TCircCkInForm::BibRecPopUpClick(TObject*)
{
    const int index = SelectedRow();
    const auto* list = ListOf(presentation_);
    if (index < 0 || !list || index >= static_cast<int>(list->Rows.size())) return;
    const TXarCircCkinBibInfo* bib = list->Rows[static_cast<size_t>(index)].Record->GetResponse().BibInfo();
    // Without a title part or record number there is nothing to search for.
    if (!bib || bib->GetField11() == -1) return;
    SetEnabled(false);
    OpenBibRecordSearch(GetConnection(), bib->GetField11());
    SetEnabled(true);
}

// Pays for the whole session and closes it.
void TCircCkInForm::PayButtonClick(TObject*)
{
    std::vector<std::string> patrons;
    // One entry per row with a patron, in list order and with repeats: rows for A, none and A give
    // {A, A}.
    for (const TCheckInRowInfo& row : rows_)
        if (!row.PatronBarcode.empty()) patrons.push_back(row.PatronBarcode);
    if (auto payment = GetSessionPayment()) payment->ShowSessionPayment(patrons);
    // The session closes even if no payment handler is set.
    SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------
// The pieces dialog

TPiecesCheckInForm::TPiecesCheckInForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PiecesCheckInForm");
    SetCaption("Check In: Number of Pieces");
    SetPosition(TPosition::poScreenCenter);
    SetFixedSize(330, 190);
    PiecesLabel = new TLabel(this);
    PiecesLabel->SetName("PiecesLabel");
    PiecesLabel->SetParent(this);
    PiecesLabel->SetCaption("Number of pieces to be checked in:");
    PiecesLabel->SetBounds(8, 12, 210, 17);
    PiecesEdit = new TEdit(this);
    PiecesEdit->SetName("PiecesEdit");
    PiecesEdit->SetParent(this);
    PiecesEdit->SetText("1");
    PiecesEdit->SetBounds(222, 8, 60, 23);
    PiecesLabel->SetFocusControl(PiecesEdit);
    PiecesUpDown = new TUpDown(this);
    PiecesUpDown->SetName("PiecesUpDown");
    PiecesUpDown->SetParent(this);
    PiecesUpDown->SetBounds(282, 8, 17, 23);
    PiecesUpDown->SetMin(1);
    PiecesUpDown->SetPosition(1);
    PiecesUpDown->SetWrap(false);
    // Ties the arrows to the edit field. Text can still be typed by hand, so OKButtonClick checks
    // the number itself.
    PiecesUpDown->SetAssociate(PiecesEdit);
    ItemNotesMemo = new TMemo(this);
    ItemNotesMemo->SetName("ItemNotesMemo");
    ItemNotesMemo->SetParent(this);
    ItemNotesMemo->SetMaxLength(kNotesLimit);
    ItemNotesMemo->SetBounds(8, 38, 314, 100);
    ViewPatronButton = new TButton(this);
    ViewPatronButton->SetName("ViewPatronButton");
    ViewPatronButton->SetParent(this);
    ViewPatronButton->SetCaption("View Patron");
    ViewPatronButton->SetBounds(8, 150, 90, 25);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetParent(this);
    OKButton->SetCaption("OK");
    // OK has no modal result of its own, unlike Cancel. The dialog must stay open on a wrong
    // number, so OKButtonClick sets the result after its check.
    OKButton->SetDefault(true);
    OKButton->SetBounds(166, 150, 75, 25);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetBounds(247, 150, 75, 25);
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    ViewPatronButton->OnClick = [this](TObject* sender) { ViewPatronButtonClick(sender); };
    PiecesEdit->OnKeyPress = [this](TObject* sender, char32_t& key) { PiecesEditKeyPress(sender, key); };
    OnShow = [this](TObject*) { SetActiveControl(PiecesEdit); };
}

// Copies the public fields into the controls. Call it after setting PatronBarcode, Pieces and
// PiecesText and before ShowModal.
void TPiecesCheckInForm::Prepare()
{
    // Set before the position, so that the new position lies within the range. A count below 1 is
    // shown as 1.
    PiecesUpDown->SetMax(std::max(1, Pieces));
    PiecesUpDown->SetPosition(std::max(1, Pieces));
    PiecesEdit->SetText(std::to_string(std::max(1, Pieces)));
    ItemNotesMemo->SetText(PiecesText);
    ViewPatronButton->SetEnabled(!PatronBarcode.empty());
    if (FromCheckIn) ViewPatronButton->SetHelpContext(kPiecesHelp);
}

// Lets digits and Backspace through and treats Enter as OK. It sees key presses only; text that
// gets into the field another way is judged in OKButtonClick.
void TPiecesCheckInForm::PiecesEditKeyPress(TObject*, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        OKButtonClick(OKButton);
        return;
    }
    if (key != U'\b' && (key < U'0' || key > U'9')) key = 0;
}

// Accepts a number from 1 to the Pieces value set by the caller and writes the result back into
// Pieces and PiecesText. With Pieces = 5, 5 is accepted, while 0 and 6 bring the message and leave
// the dialog open.
void TPiecesCheckInForm::OKButtonClick(TObject*)
{
    int number = 0;
    try {
        // Throws on an empty field and on a number too large for int; both become 0 and are
        // refused below.
        number = std::stoi(PiecesEdit->GetText());
    } catch (const std::exception&) {
        number = 0;
    }
    if (number > Pieces || number < 1) {
        std::string text = GetText("", "NumberExceeds", "Caption");
        if (text.empty()) text = "Number of pieces being checked in exceeds the number of pieces checked out.";
        MessageDlg(text, TMsgDlgType::mtInformation, mbOK);
        SetActiveControl(PiecesEdit);
        return;
    }
    // The fields change only after a valid entry, and AskPieces uses them only when the result is
    // mrOk.
    Pieces = number;
    PiecesText = ItemNotesMemo->GetText();
    SetModalResult(mrOk);
}

void TPiecesCheckInForm::ViewPatronButtonClick(TObject*)
{
    // Outside a check-in the button merely closes the dialog with the cancel result; during one it
    // opens the patron record and leaves the dialog open.
    if (!FromCheckIn) {
        SetModalResult(mrCancel);
        return;
    }
    OpenThroughRegistry(*this, GetConnection(), "TCircPatInfoForm", 1, {PatronBarcode});
}

// ---------------------------------------------------------------------------

TCircCkInForm* ShowCheckInWindow(TComponent* owner)
{
    // Creates the desk window if there is none and otherwise reuses it with its rows. The
    // assistant is attached only at creation, so showing the window again does not attach it
    // twice.
    if (!gDeskWindow) {
        gDeskWindow = Create<TCircCkInForm>(owner);
        TFCACheckInAssistant::Attach(*gDeskWindow);
    }
    // Restored first, since a minimized window would otherwise stay out of sight.
    if (gDeskWindow->GetWindowState() == TWindowState::wsMinimized) gDeskWindow->SetWindowState(TWindowState::wsNormal);
    gDeskWindow->Show();
    gDeskWindow->BringToFront();
    return gDeskWindow;
}

// Null while no desk window exists. Closing the window frees it, so the pointer should be fetched
// again and not kept.
TCircCkInForm* GetCheckInWindow() { return gDeskWindow; }

// Creates the menu action that opens the desk window with F4. The owner passed in also becomes the
// owner of the window, so it must live as long as the action can be used.
TAction* NewCheckInAction(TComponent* owner)
{
    auto* action = new TAction(owner);
    action->SetName("CheckInAction");
    action->SetCaption("Check &In...");
    action->SetHint("Check In");
    action->SetShortCut(vk::F4);
    action->SetCategory("&Circ Desk");
    action->OnExecute = [owner](TObject*) { ShowCheckInWindow(owner); };
    action->OnUpdate = [action](TObject*) {
        // Available only while there is a current connection, and decided anew at each update.
        action->SetEnabled(GetConnectionHandler() && GetConnectionHandler()->GetCurrentConnection());
    };
    return action;
}

}  // namespace halvex
