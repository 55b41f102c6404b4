/*
 * Runs the program's main strip: it builds the menus, tool bars and status bar, and turns menu and
 * button clicks into commands by their numeric tag. The constructor makes the controls; FormCreate
 * then creates the connection handler, wires the handlers, restores settings and posts the first
 * connection request. After that, changes of window or connection pass through RefreshActiveState,
 * which compares them with what the shared connection manager last saw and updates the status
 * panels, permissions and record commands when they differ. Commands act on the active window and
 * its connection, falling back to the main window's own. On destruction the callbacks are detached
 * before the handler closes its connections, because those closings still send notices.
 */
#include "client/main/main_form.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/cat/catalog_menu_state.h"
#include "client/cat/cataloging_commands.h"
#include "client/main/command_dispatch.h"
#include "client/main/command_line.h"
#include "client/connect/server_list.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_reads.h"
#include "client/permissions/permission_applicator.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/types.h"
#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"
#include "utilities/language/message_string.h"
#include "utilities/message_interface.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/font_manager.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

// Holds the one main form pointer behind GetMainForm. FormCreate fills it, and the destroy handler
// and the destructor empty it.
THalvexMainForm*& MainFormSlot()
{
    static THalvexMainForm* form = nullptr;
    return form;
}

// The unit name under which this window's texts are looked up in the message table.
constexpr const char* kUnit = "THalvexMainForm";

// A legacy message of this unit, or its default text when the module has none.
std::string UnitText(const char* key, const std::string& defaultText)
{
    // A lookup can fail in three ways: an empty text, the bare key, or the full unit key handed
    // back. Each one counts as missing, so the user sees the default wording and not a key such as
    // "ConfirmExit".
    std::string text = GetUnitMessage(kUnit, key);
    return text.empty() || text == key || text == GetUnitMessageKey(kUnit, key) ? defaultText : text;
}

std::string ConfirmExitText()
{
    return UnitText("ConfirmExit", "Exiting will close all open connections.\nAre you sure you want to exit?");
}

// Stored colours use the system's encoding: 0x80000000 + index for the
// interface colours.
ui::TColor ToUiColor(std::uint32_t color)
{
    // A top byte of exactly 0x80 marks an interface colour, and the index moves under 0xFF:
    // 0x8000000F becomes 0xFF00000F. An ordinary colour such as 0x000000FF passes through
    // unchanged.
    if ((color & 0xFF000000u) == 0x80000000u) return 0xFF000000u | (color & 0x00FFFFFFu);
    return color;
}

// The connection handler's poll over a window timer.
class TFormConnectionTimer : public IConnectionTimer {
public:
    // The timer is created switched off and starts when SetEnabled is called. A tick that comes
    // before a handler is set does nothing.
    explicit TFormConnectionTimer(ui::TComponent* owner) : timer_(new ui::TTimer(owner))
    {
        timer_->SetEnabled(false);
        timer_->OnTimer = [this](halvex::TObject*) {
            if (handler_) handler_();
        };
    }
    void SetInterval(int milliseconds) override { timer_->SetInterval(static_cast<unsigned>(milliseconds)); }
    void SetEnabled(bool enabled) override { timer_->SetEnabled(enabled); }
    bool IsEnabled() const override { return timer_->GetEnabled(); }
    void SetOnTimer(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    ui::TTimer* timer_;  // owned by the main window
    // Empty until SetOnTimer is called; a later call replaces the earlier handler.
    std::function<void()> handler_;
};

// Compares addresses only: the form may be gone.
bool IsOpenForm(const ui::TForm* form)
{
    if (!form) return false;
    for (const ui::TForm* open : ui::Application().Forms())
        if (open == form) return true;
    return false;
}

// Turns a remembered object address into a live form without touching the object itself. The open
// form is converted to TObject before comparing, because the base part may lie at a different
// address than the form. Returns null if the object has been closed or is no form.
ui::TForm* OpenFormOf(halvex::TObject* object)
{
    for (ui::TForm* open : ui::Application().Forms())
        if (static_cast<halvex::TObject*>(open) == object) return open;
    return nullptr;
}

// The can-change-password flag (general parameter 100) of one connection.
bool CanChangePassword(TConnection* connection)
{
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, 100);
    const TParameterValue value = parameter_reads::ValueAt(parameter.get(), {0});
    // A value that is not an integer counts as no, the same as 0; any other integer allows the
    // change.
    return value.IsInteger() && value.GetInteger() != 0;
}

// The manager is shared by the whole program. It keeps the current form, the record window and the
// last seen connections that this window compares against.
TConnectionManager& Manager() { return TSingleton<TConnectionManager>::Instance(); }

// One menu entry as plain data. An empty name leaves the item unnamed, tag 0 means no command, and
// an empty short cut sets none. The pointers are turned into std::string, so an unused field must
// be "" and not null.
struct TItemRow {
    const char* name;
    const char* caption;
    int tag;
    const char* shortCut;
};

// The cataloguing range of the main menu, in menu order ("-" a separator).
const TItemRow kCatalogingItems[] = {
    {"EditWorkformMenuItem", "&Edit Workform...", 300, ""},
    {"CreateRecordMenuItem", "&Create Record...", 301, ""},
    {"EditLocalRecordMenuItem", "&Edit Local Record...", 302, ""},
    {"CreateOtherRecordMenuItem", "Create Other Record...", 362, ""},
    {"", "-", 0, ""},
    {"SaveRecordMenuItem", "&Save Record", 303, "Ctrl+S"},
    {"SaveRecordAsMenuItem", "Save Record &As...", 316, ""},
    {"SaveToDatabaseMenuItem", "Save To Data&base", 304, "F11"},
    {"SaveCopyToDatabaseMenuItem", "Save C&opy To Database", 357, ""},
    {"SaveAsFRBRRecordMenuItem", "Save as FRBR Record", 358, ""},
    {"SaveAsCombinedMenuItem", "Save as Combined", 359, ""},
    {"AppendRecordToMenuItem", "Append Record &To...", 350, ""},
    {"CloseRecordMenuItem", "C&lose Record", 315, ""},
    {"", "-", 0, ""},
    {"CutMenuItem", "Cu&t", 305, ""},
    {"CopyMenuItem", "&Copy", 306, ""},
    {"PasteMenuItem", "&Paste", 307, ""},
    {"AddTagMenuItem", "Add Tag", 308, ""},
    {"DeleteTagMenuItem", "Delete Tag", 309, ""},
    {"CopyTagMenuItem", "Copy Tag", 310, ""},
    {"PasteTagMenuItem", "Paste Tag", 311, ""},
    {"Edit008MenuItem", "Edit 008", 312, ""},
    {"ValidateRecordMenuItem", "Validate Record", 353, ""},
    {"", "-", 0, ""},
    {"DeleteLocalRecordMenuItem", "&Delete Local Record...", 313, ""},
    {"DeleteWorkformMenuItem", "&Delete Workform...", 314, ""},
    {"DeleteRecordFromDatabaseMenuItem", "&Delete Record From Database", 340, ""},
    {"", "-", 0, ""},
    {"TranslateRecordsMenuItem", "&Translate Records...", 352, ""},
    {"ImportRecordsMenuItem", "&Import Records...", 354, ""},
    {"EditItemRecordsMenuItem", "Edit Item Records...", 360, ""},
    {"OpenSavedCopiesMenuItem", "&Open SavedCopies.rec", 361, ""},
    {"PrintThankYouLettersMenuItem", "Print Thank &You Letters...", 355, ""},
    {"ClearThankYouMenuItem", "Clear Thank You In&formation", 356, ""},
    {"", "-", 0, ""},
    {"CatalogingOptionsMenuItem", "Catalo&ging Options...", 323, ""},
    {"LoadOptionsMenuItem", "Load &Options...", 330, ""},
    {"LabelEditorMenuItem", "La&bel Editor...", 331, ""},
};

// The tags decide which command runs. Author 101, title 102, keyword 120 and location 163 also
// appear on the OPAC tool bar, so entry and button must keep the same number.
const TItemRow kSearchItems[] = {
    {"AuthorSearchMenuItem", "&Author", 101, ""},
    {"TitleSearchMenuItem", "&Title", 102, "F9"},
    {"SubjectSearchMenuItem", "&Subject", 103, ""},
    {"CallNumberSearchMenuItem", "&Call Number", 104, ""},
    {"KeywordSearchMenuItem", "&Keyword", 120, "F12"},
    {"NameSearchMenuItem", "Patron Name &Browse", 106, ""},
    {"VendorSearchMenuItem", "Vendor &Search", 107, ""},
    {"CourseIDSearchMenuItem", "Cou&rse ID", 108, ""},
    {"InstructorSearchMenuItem", "I&nstructor", 109, ""},
    {"ISBNSearchMenuItem", "ISBN", 134, "Shift+F2"},
    {"ISSNSearchMenuItem", "ISSN", 135, ""},
    {"LCCNSearchMenuItem", "&LCCN", 137, ""},
    {"", "-", 0, ""},
    {"ChangeLocationMenuItem", "&Change Location...", 163, ""},
};

// None of these has a tag of 0, and that is what makes BindCommandItems connect them to
// CommandEventHandler.
const TItemRow kMARCHelpItems[] = {
    {"MARC21AuthHelpMenuItem", "MARC21 &Auth Help", 380, ""},
    {"MARC21BibHelpMenuItem", "MARC21 &Bib Help", 381, ""},
    {"MARC21HoldingsHelpMenuItem", "MARC21 &Holdings Help", 382, ""},
    {"MARC21CommunityHelpMenuItem", "MARC21 Community &Info Help", 383, ""},
    {"PatronMARCHelpMenuItem", "&Patron MARC Help", 384, ""},
    {"CATMARCHelpMenuItem", "&CATMARC Help", 386, ""},
    {"CATMARCLeaderHelpMenuItem", "CATMARC Leader 06 Help", 387, ""},
    {"UNIMARCBibHelpMenuItem", "&UNIMARC Bib Help", 391, ""},
    {"UNIMARCAuthHelpMenuItem", "UNIMARC A&uth Help", 392, ""},
};

}  // namespace

// Returns null before FormCreate has run and after the main window has been destroyed, so callers
// must check.
THalvexMainForm* GetMainForm() { return MainFormSlot(); }

// Makes the controls and attaches the event handlers. Work that needs the finished window, such as
// the connection handler and the stored settings, waits for FormCreate.
THalvexMainForm::THalvexMainForm(ui::TComponent* owner) : THalvexForm(owner), ConnectionColor(ui::clBtnFace)
{
    SetName("HalvexMainForm");
    SetCaption("Halvex");
    BuildMenus();
    BuildToolBars();

    MainStatusBar = new ui::TStatusBar(this);
    MainStatusBar->SetName("MainStatusBar");
    MainStatusBar->SetParent(this);
    // Panel order is fixed by the code that writes to them: 0 names the default connection, 1 the
    // current one on its colour, 2 shows progress and the last carries messages. The first two
    // widths are provisional, as MainStatusBarResize shares out the space.
    MainStatusBar->AddPanel("", 200);
    MainStatusBar->AddPanel("", 200).Style = ui::TStatusPanelStyle::psOwnerDraw;
    // The text is the progress number that the drawing code parses, so it starts as "0" and not
    // empty.
    MainStatusBar->AddPanel("0", 100).Style = ui::TStatusPanelStyle::psOwnerDraw;
    // What the last command did ("Record has been successfully saved"):
    // said here, it asks nothing and takes no focus from the window in front.
    MainStatusBar->AddPanel("", kMessagePanelWidth);
    MainStatusBar->UpdatePanels();
    MainStatusBar->OnDrawPanel = [this](ui::TStatusBar* bar, int panel, ui::TCanvas& canvas, const ui::TRect& rect) {
        MainStatusBarDrawPanel(bar, panel, canvas, rect);
    };
    MainStatusBar->OnResize = [this](halvex::TObject*) { MainStatusBarResize(); };

    OnCreate = [this](halvex::TObject*) { FormCreate(); };
    OnShow = [this](halvex::TObject*) { FixHeight(); };
    OnDestroy = [this](halvex::TObject*) {
        // Set first, so that APIErrorHandler ignores the notices sent while the connections are
        // being closed below.
        destroying_ = true;
        // This callback and the handler's four capture the form. They are removed before the
        // connections close, otherwise a closing connection would refresh menus and panels of a
        // window that is being taken apart.
        ui::Screen().OnActiveFormChange = nullptr;
        if (Handler) {
            Handler->OnBusy = nullptr;
            Handler->OnCurrentChanged = nullptr;
            Handler->OnWindowConnectionChanged = nullptr;
            Handler->OnCatalogingConnectionChanged = nullptr;
        }
        // The provider asks this window for its frame, so it must go while the window still
        // exists.
        SetMainStripProvider(nullptr);
        // The handler closes the connections left; their destroy notices
        // still reach the windows while this one is whole.
        Handler.reset();
        SetConnectionHandler(nullptr);
        // Cleared only if it still points here, so that destroying an older form does not wipe out
        // a newer one's entry.
        if (MainFormSlot() == this) MainFormSlot() = nullptr;
    };
}

THalvexMainForm::~THalvexMainForm()
{
    // Repeats the check for a form freed without its destroy handler having run, which would
    // otherwise leave a dangling pointer behind GetMainForm.
    if (MainFormSlot() == this) MainFormSlot() = nullptr;
}

// Creates an entry at the end of parent and returns it for further set-up. The form owns every
// item made here, whatever its menu, so loops over the form's components reach items in submenus
// too. Separators come through with an empty name, which is not set.
ui::TMenuItem* THalvexMainForm::Item(ui::TMenuItem* parent, const std::string& name, const std::string& caption,
                                     int tag, const std::string& shortCut)
{
    auto* item = new ui::TMenuItem(this);
    if (!name.empty()) item->SetName(name);
    item->SetCaption(caption);
    item->SetTag(tag);
    if (!shortCut.empty()) item->SetShortCut(ui::TextToShortCut(shortCut));
    parent->Add(item);
    return item;
}

// The order of the calls is the order on screen. Entries with a tag are connected by
// BindCommandItems, while the others need their click attached by name or through an action. Names
// therefore serve as keys: changing one breaks the code and tests that look it up.
void THalvexMainForm::BuildMenus()
{
    MainMenu = new ui::TMainMenu(this);
    MainMenu->SetName("MainMenu");
    ui::TMenuItem* root = MainMenu->GetItems();
    auto rows = [this](ui::TMenuItem* parent, const auto& table) {
        for (const TItemRow& row : table) Item(parent, row.name, row.caption, row.tag, row.shortCut);
    };

    FileMenu = Item(root, "FileMenu", "&File");
    // Kept as a member because MessageHandler passes it to CommandEventHandler as the sender when
    // the window first comes up.
    NewConnectionMenuItem = Item(FileMenu, "NewConnectionMenuItem", "&New Connection...", cmNewConnection);
    CloseConnectionMenuItem = Item(FileMenu, "CloseConnectionMenuItem", "&Close  Connection...", cmCloseConnection);
    ConnectionListMenuItem = Item(FileMenu, "ConnectionListMenuItem", "Connection &List...", cmConnectionList);
    // No tag here, so BindCommandItems passes over this entry and its handler has to come from
    // elsewhere.
    Item(FileMenu, "RefreshConnectionMenuItem", "Refresh Connection");
    Item(FileMenu, "SwitchUserMenuItem", "Switch User");
    Item(FileMenu, "", "-");
    // Print, Save and E-mail are kept as members because FileMenuClick sets their state whenever
    // the menu opens.
    PrintMenuItem = Item(FileMenu, "PrintMenuItem", "&Print...", cmPrint, "Ctrl+P");
    SaveMenuItem = Item(FileMenu, "SaveMenuItem", "Sa&ve...", cmSave);
    EmailMenuItem = Item(FileMenu, "EmailMenuItem", "&E-mail...", cmEmail);
    Item(FileMenu, "", "-");
    auto* labels = Item(FileMenu, "LabelsMenuItem", "&Labels");
    // Kept because EnableModules turns it on and off together with the cataloguing menu.
    CreateSpineLabelMenuItem = Item(labels, "CreateSpineLabelMenuItem", "Create &Spine Labels");
    Item(labels, "CreateCDInsertsMenuItem", "Create &CD Inserts");
    Item(labels, "CreateAddressLabelsMenuItem", "Create &Address Labels");
    ChangePasswordMenuItem = Item(FileMenu, "ChangePasswordMenuItem", "Change Password", cmChangePassword);
    Item(FileMenu, "PrinterSetupMenuItem", "Printer Setup");
    Item(FileMenu, "ReceiptPrinterSetupMenuItem", "Receipt Printer Setup");
    Item(FileMenu, "", "-");
    ExitMenuItem = Item(FileMenu, "ExitMenuItem", "E&xit", cmExit, "Alt+X");
    // Output and password entries depend on the window in front, so their state is worked out on
    // opening and not tracked in between.
    FileMenu->OnClick = [this](halvex::TObject*) { FileMenuClick(); };

    SearchMenu = Item(root, "SearchMenu", "&Search");
    rows(SearchMenu, kSearchItems);
    SerialAbbreviationSearchMenuItem =
        Item(SearchMenu, "SerialAbbreviationSearchMenuItem", "Serial Abbreviation");
    // Bound to the OPAC module's actions (short cuts F3, F8, F10 with them).
    Item(SearchMenu, "PatronSearchMenuItem", "Patron Barcode");
    Item(SearchMenu, "ItemSearchMenuItem", "Item Barcode");
    Item(SearchMenu, "PatronNameSearchMenuItem", "Patron Name");
    Item(SearchMenu, "ISSNSerialsSearchMenuItem", "ISSN Serials");
    Item(SearchMenu, "SearchByStateMenuItem", "Search by State");
    SearchMenu->OnClick = [this](halvex::TObject*) { SearchMenuClick(); };

    CirculationMenu = Item(root, "CirculationMenu", "&Circulation");
    // The desk's three transactions in their own submenu, so that "&Renew"
    // and the module's "&Reserves" do not share a letter.
    auto* desk = Item(CirculationMenu, "CircDeskMenuItem", "&Circ Desk");
    Item(desk, "CheckOutMenuItem", "Check &Out...");
    Item(desk, "CheckInMenuItem", "Check &In...");
    Item(desk, "RenewMenuItem", "&Renew...");
    // Patron information, the item window and the reserves are reached
    // through the module's "&Patron", "&Transactions" and "&Reserves" entries.
    Item(CirculationMenu, "DepositAccountMenuItem", "&Deposit Account...");
    Item(CirculationMenu, "", "-");
    TarvikMenuItem = Item(CirculationMenu, "TarvikMenuItem", "Tarvik");
    Item(TarvikMenuItem, "LaunchTarvikClientMenuItem", "Launch Tarvik Client");
    Item(TarvikMenuItem, "UploadTarvikTransactionsMenuItem", "Upload Transactions");
    auto* process = Item(TarvikMenuItem, "ProcessTarvikTransactionsMenuItem", "Process Transactions");
    Item(process, "ProcessLoginLocTarvikTransactionsMenuItem", "Login Location");
    Item(process, "ProcessAllTarvikTransactionsMenuItem", "All Locations");
    Item(TarvikMenuItem, "ViewTarvikWarningsMenuItem", "View Warnings");
    Item(TarvikMenuItem, "ViewTarvikErrorsMenuItem", "View Failed Transactions");
    Item(TarvikMenuItem, "TarvikProcessConfigMenuItem", "Process Configuration");

    AcquisitionsMenu = Item(root, "AcquisitionsMenu", "&Acquisitions");
    // The entries take their captions and handlers from the acquisitions
    // module's actions once program start has made it (BindModuleActions).
    auto* orders = Item(AcquisitionsMenu, "OrdersMenu", "&Orders");
    Item(orders, "AddOrdersMenuItem", "&Add...");
    Item(orders, "UpdateOrdersMenuItem", "&Update...");
    Item(orders, "ViewOrdersMenuItem", "&View...");
    Item(orders, "DeleteOrdersMenuItem", "&Delete...");
    Item(orders, "CancelOrdersMenuItem", "Ca&ncel...");
    Item(orders, "CopyOrdersMenuItem", "&Copy...");
    Item(orders, "SubscriptionRenewalMenuItem", "Renew...");
    Item(orders, "SendOrdersMenuItem", "&Send Orders...");
    Item(orders, "POSearchByVendorMenuItem", "Search By Vendor");
    auto* receipts = Item(AcquisitionsMenu, "ReceiptsMenu", "&Receipts");
    Item(receipts, "AddUpdateReceiptsMenuItem", "&Add/Update...");
    Item(receipts, "ViewReceiptsMenuItem", "&View...");
    auto* invoices = Item(AcquisitionsMenu, "InvoicesMenu", "&Invoices");
    Item(invoices, "AddInvoiceMenuItem", "&Add...");
    Item(invoices, "AddSupplementalInvoiceMenuItem", "Add Supplemental");
    Item(invoices, "AddIssueMenuItem", "Add Invoice Issue ");
    // Kept because RefreshActiveState shows it only while the Qel database flag is set, like the
    // participant blocks and the Qel menu.
    AddFreightInvoice = Item(invoices, "AddFreightInvoice", "Add Freight Invoice");
    Item(invoices, "ViewInvoiceMenuItem", "&View...");
    Item(invoices, "UpdateInvoiceMenuItem", "&Update...");
    Item(invoices, "DeleteInvoiceMenuItem", "&Delete...");
    Item(invoices, "PayInvoiceMenuItem", "&Pay...");
    auto* vouchers = Item(AcquisitionsMenu, "VouchersMenu", "&Vouchers");
    Item(vouchers, "NewVoucherMenuItem", "&New...");
    Item(vouchers, "ViewVoucherMenuItem", "&View...");
    Item(vouchers, "UpdateVoucherMenuItem", "Update...");
    Item(vouchers, "DeleteVoucherMenuItem", "Delete...");
    Item(vouchers, "SearchVouchersMenuItem", "Search Vouchers");
    auto* credits = Item(AcquisitionsMenu, "CreditsMenu", "C&redits");
    Item(credits, "NewCreditsMenuItem", "&New...");
    Item(credits, "ViewCreditsMenuItem", "&View...");
    Item(credits, "UpdateCreditsMenuItem", "&Update...");
    Item(credits, "DeleteCreditsMenuItem", "&Delete...");
    Item(credits, "SearchCreditsMenuItem", "Search Credits");
    auto* requests = Item(AcquisitionsMenu, "PurchaseRequestsMenu", "&Purchase Requests");
    Item(requests, "AddTitleMenuItem", "Add...");
    Item(requests, "PurchaseRequestSearchingMenuItem", "Search Purchase Requests");
    Item(requests, "ImportRecordsToPurchaseRequestMenuItem", "Import Records To Purchase Request...");
    Item(requests, "ImportEDIMARCRecordsMenuItem", "Import MARC Orders/Requests");
    auto* serials = Item(AcquisitionsMenu, "SerialsMenu", "S&erials");
    Item(serials, "RemindersMenuItem", "Re&minders...");
    Item(serials, "TransmitClaimsMenuItem", "&Transmit Claims");
    Item(serials, "SICICheckInMenuItem", "SICI Check-In");
    auto* accounts = Item(AcquisitionsMenu, "AccountsMenu", "A&ccounts");
    Item(accounts, "SetupAccountsMenuItem", "&Setup...");
    Item(accounts, "FundTransferMenuItem", "&Fund Transfer");
    Item(AcquisitionsMenu, "NewVendorMenuItem", "New Vendor...");
    Item(AcquisitionsMenu, "AcqSearchMenuItem", "Search Acquisitions");
    Item(AcquisitionsMenu, "AcqAuditTrailMenuItem", "&Audit Trail...");
    Item(AcquisitionsMenu, "AcqTransactionLogMenuItem", "&Transaction Log...");
    Item(AcquisitionsMenu, "EDIFACTTrackerMenuItem", "EDIFACT Tracker");
    ParticipantBlocksMenuItem = Item(AcquisitionsMenu, "ParticipantBlocksMenuItem", "Participant Blocks");

    CatalogingMenu = Item(root, "CatalogingMenu", "Catalo&ging");
    rows(CatalogingMenu, kCatalogingItems);
    CreateLineItemAccessionBibMenuItem =
        Item(CatalogingMenu, "CreateLineItemAccessionBibMenuItem", "Create Line Item/Accession Bib");
    Item(CatalogingMenu, "ExtractLocalRecordMenuItem", "E&xtract Local Record...");
    Item(CatalogingMenu, "ImportXMLRecordsMenuItem", "Import XML Records...");
    Item(CatalogingMenu, "BatchItemEditorMenuItem", "Batch Item Editor...");
    // The rows come from a table and return no pointers, so these two are found again by name.
    // That works only after the cataloguing rows have been added, and the names must match the
    // table.
    SaveCopyToDatabaseMenuItem = MainMenu->FindItemByName("SaveCopyToDatabaseMenuItem");
    SaveAsFRBRRecordMenuItem = MainMenu->FindItemByName("SaveAsFRBRRecordMenuItem");

    // Built in any case; RefreshActiveState shows the menu only when the MARC flag says
    // registration office.
    ZunMenu = Item(root, "ZunMenu", "&Zun");
    Item(ZunMenu, "PublisherBrowseMenuItem", "Publisher Browse");
    Item(ZunMenu, "PrinterBrowseMenuItem", "Printer Browse");
    Item(ZunMenu, "CreateNewPublisherMenuItem", "Create New Publisher");
    Item(ZunMenu, "CreateNewPrinterMenuItem", "Create New Printer");
    Item(ZunMenu, "GenerateBatchReminderLettersMenuItem", "Generate Batch Reminder Letters");
    Item(ZunMenu, "ISBNCheckDigitCalculatorMenuItem", "ISBN Check Digit Calculator");
    Item(ZunMenu, "ZunUndeliveredPeriodicalNewMenuItem", "Generate Undelivered Periodical Reminder for New Publisher");
    Item(ZunMenu, "ZunUndeliveredBookNewMenuItem", "Generate Undelivered Book Reminder for New Publisher");
    Item(ZunMenu, "ZunMissingIncorrectBookNewMenuItem", "Generate Reminder Letter for New Publisher");
    Item(ZunMenu, "CreatePublisherAddressLabelsMenuItem", "Create Publisher Address Labels");

    AddQelMenu = Item(root, "AddQelMenu", "Qel");
    Item(AddQelMenu, "QelBindingListMenuItem", "Binding List");
    Item(AddQelMenu, "QelSearchBindingListMenuItem", "Search Binding List");
    Item(AddQelMenu, "QelShipmentInvoiceMenuItem", "Shipment Invoice");
    Item(AddQelMenu, "QelSearchShipmentMenuItem", "Search Shipment");
    auto* bindingInvoices = Item(AddQelMenu, "QelBindingInvoiceMenu", "Binding Invoice");
    Item(bindingInvoices, "QelAddBindingInvoiceMenuItem", "Add");
    Item(bindingInvoices, "QelUpdateBindingInvoiceMenuItem", "Update");
    Item(bindingInvoices, "QelViewBindingInvoiceMenuItem", "View");
    auto* boxes = Item(AddQelMenu, "QelBoxMenu", "Box");
    Item(boxes, "QelAddBoxMenuItem", "Add");
    Item(boxes, "QelUpdateBoxMenuItem", "Update");
    Item(boxes, "QelViewBoxMenuItem", "View");
    auto* shipments = Item(AddQelMenu, "QelBoxShipmentMenu", "Box Shipment");
    Item(shipments, "QelAddBoxShipmentMenuItem", "Add");
    Item(shipments, "QelUpdateBoxShipmentMenuItem", "Update");
    Item(shipments, "QelViewBoxShipmentMenuItem", "View");

    OptionsMenu = Item(root, "OptionsMenu", "&Options");
    ToolbarsMenuItem = Item(OptionsMenu, "ToolbarsMenuItem", "&Toolbars");
    auto* direction = Item(OptionsMenu, "DirectionalityMenuItem", "&Directionality");
    for (auto [name, caption] : {std::pair{"LeftToRightMenuItem", "&Left To Right"},
                                 std::pair{"LeftToRightSoftMenuItem", "Left To Right &Soft"},
                                 std::pair{"RightToLeftMenuItem", "&Right To Left"}}) {
        auto* item = Item(direction, name, caption);
        // Radio items with the same group index exclude one another, so checking one direction
        // clears the other two.
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
    }
    Item(OptionsMenu, "FontMenuItem", "&Font...");
    // One entry per interface language (the general data module's actions).
    Item(OptionsMenu, "LanguageMenuItem", "&Language");
    Item(OptionsMenu, "AvailableLanguagesMenuItem", "Available Languages...");
    Item(OptionsMenu, "HyperlinkOptionsMenuItem", "Hyperlink Options...");
    auto* display = Item(OptionsMenu, "OPACDisplayMenuItem", "OPAC &Display");
    Item(display, "ShowBlindReferenceMenuItem", "&Blind Reference");
    Item(display, "ShowAuthoritySourceMenuItem", "&Authority Source");
    Item(display, "ShowHeadingTypeMenuItem", "&Heading Type");
    Item(display, "FilterHoldingsMenuItem", "Filter Holdings by Institution");
    auto* authorities = Item(OptionsMenu, "AuthorityBrowseMenuItem", "Authority &Browse");
    // Checked from the start so that one of the three choices is marked before any setting has
    // been applied.
    Item(authorities, "AllHeadingsMenuItem", "All Authority Headings")->SetChecked(true);
    Item(authorities, "PermanentAuthoritiesMenuItem", "Permanent Authorities Only");
    Item(authorities, "ProvisionalAuthoritiesMenuItem", "Provisional Authorities Only");
    auto* circOptions = Item(OptionsMenu, "CirculationOptionsMenuItem", "&Circulation");
    Item(circOptions, "SortPatronAccountMenuItem", "Sort Patron Account by Location");
    Item(circOptions, "AutoPopulateBarcodeMenuItem", "Auto Populate Patron Barcode");
    Item(circOptions, "ZavoDavizezidIntegrationMenuItem", "Rozedururir Idevivode Integration");
    Item(circOptions, "PatInfoResizeMenuItem", "Smaller Patron Information Resizing");
    // Hidden by RefreshActiveState unless the active connection has stack requests enabled.
    ASROptionsMenuItem = Item(OptionsMenu, "ASROptionsMenuItem", "&ASR Options");

    // Left empty here. BuildToolsMenu fills it from the tool list, or disables it if the list is
    // empty.
    ToolsMenu = Item(root, "ToolsMenu", "&Tools");

    // These four entries are the fixed part of the menu. Open windows are listed after them behind
    // a separator, so a fifth fixed entry would shift positions that the window list and its tests
    // rely on.
    WindowMenuItem = Item(root, "WindowMenuItem", "&Window");
    Item(WindowMenuItem, "CloseAllMenuItem", "Close &All");
    Item(WindowMenuItem, "CloseAllMsgsMenuItem", "Close All &Messages");
    Item(WindowMenuItem, "CascadeCatalogingWindowsMenuItem", "&Cascade Cataloging Windows", 325);
    Item(WindowMenuItem, "TileCatalogingWindowsMenuItem", "&Tile Cataloging Windows", 326);

    HelpMenu = Item(root, "HelpMenu", "&Help");
    auto* marcHelp = Item(HelpMenu, "MARCHelpMenuItem", "&MARC Help");
    rows(marcHelp, kMARCHelpItems);
    Item(HelpMenu, "HelpPermissionsMenuItem", "Permissions Help");
    Item(HelpMenu, "", "-");
    AboutMenuItem = Item(HelpMenu, "AboutMenuItem", "&About...", cmAbout);

    SetMenu(MainMenu);

    // Starts with a help entry and a separator; RestoreToolbars adds one check entry per tool bar
    // below them.
    WhatsThisMenu = new ui::TPopupMenu(this);
    WhatsThisMenu->SetName("WhatsThisMenu");
    WhatsThisMenu->GetItems()->AddItem("What's This?");
    WhatsThisMenu->GetItems()->AddItem("-");
}

// Makes the four bars first and then places them in the control bar. Buttons belong to the form as
// components, which lets the loops that enable or show commands find them alongside the menu
// items.
void THalvexMainForm::BuildToolBars()
{
    auto bar = [this](const char* name, const char* caption) {
        auto* toolBar = new ui::TToolBar(this);
        toolBar->SetName(name);
        toolBar->SetCaption(caption);
        toolBar->SetShowCaptions(true);
        return toolBar;
    };
    auto button = [this](ui::TToolBar* toolBar, const char* name, const char* caption, int tag) {
        auto* b = new ui::TToolButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetHint(caption);
        b->SetTag(tag);
        b->SetParent(toolBar);
        // A button with tag 0 gets no handler here, because its click comes from a module action
        // bound later.
        if (tag != 0) b->OnClick = [this](halvex::TObject* sender) { CommandEventHandler(sender); };
        return b;
    };
    OPACToolBar = bar("OPACToolBar", "OPAC");
    button(OPACToolBar, "OPACSearchBtn", "Search", 100);
    button(OPACToolBar, "OPACAuthorBtn", "Author", 101);
    button(OPACToolBar, "OPACTitleBtn", "Title", 102);
    button(OPACToolBar, "OPACKeywordBtn", "Keyword", 120);
    button(OPACToolBar, "OPACChangeLocationBtn", "Location", 163);

    CatToolBar = bar("CatToolBar", "Cataloging");
    button(CatToolBar, "CatCreateRecordBtn", "Create", 301);
    button(CatToolBar, "CatEditLocalRecordBtn", "Edit Local", 302);
    button(CatToolBar, "CatSaveToDiskBtn", "Save to Disk", 303);
    button(CatToolBar, "CatSaveToDatabaseBtn", "Save to Database", 304);
    // These three buttons are kept because the record in front and the server's FRBR support
    // decide their state, apart from the rest of the bar.
    SaveCopyToDatabaseBtn = button(CatToolBar, "SaveCopyToDatabaseBtn", "Save Copy", 357);
    SaveAsFRBRRecordBtn = button(CatToolBar, "SaveAsFRBRRecordBtn", "Save as FRBR", 358);
    SaveAsCombinedBtn = button(CatToolBar, "SaveAsCombinedBtn", "Save as Combined", 359);

    // Their actions belong to the circulation and acquisitions modules;
    // program start binds the circulation buttons, in this order.
    CircToolBar = bar("CircToolBar", "Circulation");
    for (const char* caption :
         {"New", "Activity", "Check In", "Check Out", "Renew", "Requests", "Loans/Pages", "View"})
        button(CircToolBar, "", caption, 0);
    ACQZToolBar = bar("ACQZToolBar", "Acquisitions");
    for (const char* caption : {"Order", "Receipts", "Invoice", "Voucher", "Credit", "Reminders"})
        button(ACQZToolBar, "", caption, 0);

    // The control bar is the whole client area: two tool bars a row.
    MainControlBar = new ui::TPanel(this);
    MainControlBar->SetName("MainControlBar");
    MainControlBar->SetCaption("");
    // The margins and row spacing are zero, so the strip takes no more height than its bars need;
    // FixHeight then fixes that height.
    ui::TBoxLayout& client = SetColumnLayout();
    client.SetMargins(0, 0, 0, 0);
    client.Add(MainControlBar);
    ui::TBoxLayout& rows = MainControlBar->SetColumnLayout();
    rows.SetMargins(0, 0, 0, 0);
    rows.SetSpacing(0);
    MainControlBar->SetBevelOuter(ui::TBevelCut::bvNone);
    // The first row holds OPAC and cataloguing, the second circulation and acquisitions. The
    // stretch at the end of a row takes up the spare width, so the bars keep together at its
    // start.
    ui::TToolBar* layout[2][2] = {{OPACToolBar, CatToolBar}, {CircToolBar, ACQZToolBar}};
    for (auto& pair : layout) {
        ui::TBoxLayout& row = rows.AddRow();
        row.SetSpacing(8);
        row.Add(pair[0]);
        row.Add(pair[1]);
        row.AddStretch();
    }
}

// Walks the menu tree depth first. An entry with children opens a submenu and gets no command of
// its own, even if tagged. An entry that already has an action is left alone, because replacing
// its click would cut it off from the action.
void THalvexMainForm::BindCommandItems(ui::TMenuItem* parent)
{
    for (int i = 0; i < parent->GetCount(); ++i) {
        ui::TMenuItem* item = parent->GetItem(i);
        if (item->GetCount() > 0) {
            BindCommandItems(item);
        } else if (item->GetTag() != 0 && !item->GetAction()) {
            item->OnClick = [this](halvex::TObject* sender) { CommandEventHandler(sender); };
        }
    }
}

// Sets the window up in dependent steps: the handler before anything that asks for connections,
// the menu binding before later entries are added, and the connection request last.
void THalvexMainForm::FormCreate()
{
    // Filled first, so that GetMainForm already answers for code called by the steps below.
    MainFormSlot() = this;
    // A missing table is reported but does not stop the start; UnitText still has its default
    // texts.
    if (!LanguageTable.HasTable())
        ui::MessageDlg("The language table is corrupt or missing.  Translations will be unavailable.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
    // RefreshActiveState compares against these two, so they start at null to match a window
    // without connections.
    Manager().SetLastMainConnection(nullptr);
    Manager().SetLastFormConnection(nullptr);

    // The form owns the handler, and SetConnectionHandler publishes a plain pointer to it. That
    // pointer is valid only until the destroy handler resets the owner.
    Handler = std::make_unique<TConnectionHandler>(std::make_unique<TFormConnectionTimer>(this));
    SetConnectionHandler(Handler.get());
    Handler->OnBusy = [this](bool busy) { ShowBusy(busy); };
    Handler->OnCurrentChanged = [this](TConnection* connection) { SetConnection(connection); };
    // A window moving to another connection and a new cataloguing connection lead to the same
    // refresh, which itself finds out what changed.
    Handler->OnWindowConnectionChanged = [this](TConnectionHandler*) { RefreshActiveState(); };
    Handler->OnCatalogingConnectionChanged = [this](TConnectionHandler*) { RefreshActiveState(); };
    SetApplyPermissionsOnConnect(false);
    ui::Application().SetHelpFile("HALVEX.HLP");

    TCommandLine commandLine(kHalvexOptionLetters, GetProgramArguments());
    // Kept until the first connection is opened, when ExecuteShellCommand passes it to the
    // manager.
    ReplayFileName = ApplyCommandLine(commandLine).ReplayFileName;

    const int screenWidth = ui::Screen().GetWidth();
    SetLeft(0);
    SetTop(0);
    SetWidth(screenWidth);
    // Runs while the tree holds just the entries from BuildMenus. The tool-bar and tool entries
    // added afterwards bring their own click handlers.
    BindCommandItems(MainMenu->GetItems());
    RestoreToolbars();

    // Makes the main window the current form, so GetActiveForm has a valid answer before any other
    // window has been opened.
    Manager().SetCurrentForm(this, GetConnection());
    // A sender that is not a form, or no sender, becomes null in the cast, and ActiveFormChanged
    // ignores that.
    ui::Screen().OnActiveFormChange = [this](halvex::TObject* sender) {
        ActiveFormChanged(dynamic_cast<ui::TForm*>(sender));
    };
    // With the window system's title bar and borders: a window placed below
    // the strip leaves its tool bars and status bar in sight.
    SetMainStripProvider([this] { return GetFrameBounds(); });
    BuildToolsMenu();
    BindMainEntries();
    LoadDirectionality();
    LoadLanguage();
    // Null writes "No Connection" into the first panel and clears the second.
    UpdateDefaultConnectionPanel(nullptr);
    // No record yet: the record copy commands (menu and tool bar) start off;
    // the record in front turns them on.
    for (int i = 0; i < GetComponentCount(); ++i) {
        ui::TComponent* component = GetComponent(i);
        const long long tag = component->GetTag();
        // Comparing tags catches the menu entry and the button of a command in one pass. They are
        // disabled here, not hidden; visibility follows the connection's permissions.
        if (tag != cmSaveCopyToDatabase && tag != cmSaveAsFRBRRecord && tag != cmSaveAsCombined) continue;
        if (auto* item = dynamic_cast<ui::TMenuItem*>(component)) item->SetEnabled(false);
        else if (auto* control = dynamic_cast<ui::TControl*>(component)) control->SetEnabled(false);
    }

    ConnectionColor = ui::clBtnFace;
    // Posted and not called directly, so the connection command runs from the message loop after
    // this set-up has finished.
    PostMessage(WM_HALVEX_NEW_CONNECTION);
}

void THalvexMainForm::MessageHandler(ui::TMessage& message)
{
    // Goes through CommandEventHandler like a click on the menu entry, so the check for a
    // connection already in progress applies here too.
    if (message.Msg == WM_HALVEX_NEW_CONNECTION) {
        CommandEventHandler(NewConnectionMenuItem);
        return;
    }
    THalvexForm::MessageHandler(message);
}

// ---- Active window

ui::TForm* THalvexMainForm::GetActiveForm()
{
    // The manager's form may have been closed since it was stored, so it is matched against the
    // open forms before its visibility is read.
    ui::TForm* form = OpenFormOf(Manager().GetCurrentForm());
    if (form && form->GetVisible()) return form;
    // A closed or hidden form is replaced by the main window in the manager as well, so this
    // getter can change the shared state.
    Manager().SetCurrentForm(this, GetConnection());
    return this;
}

// The window in front decides, for instance a module window working on a second connection. If it
// has no connection or is no THalvexForm, the main window's connection is used, which may itself
// be null.
TConnection* THalvexMainForm::GetActiveConnection()
{
    ui::TForm* form = GetActiveForm();
    auto* window = dynamic_cast<THalvexForm*>(form);
    TConnection* connection = window ? window->GetConnection() : nullptr;
    return connection ? connection : GetConnection();
}

void THalvexMainForm::ActiveFormChanged(ui::TForm* form)
{
    auto* window = dynamic_cast<THalvexForm*>(form);
    // A form that is not a THalvexForm, or no form, leaves the active window as it was.
    if (!window) return;
    // The main window does not replace the stored form: clicking its menu brings the strip to the
    // front, and the command is still meant for the window the user was working in.
    if (window != this) Manager().SetCurrentForm(window, window->GetConnection());
    RefreshActiveState();
    // The cataloguing items follow the window now in front.
    UpdateRecordMenuState();
}

// Remembers the window whose record the save commands work on. A null or already closed window
// clears both this field and the manager's copy, so the two stay in step.
void THalvexMainForm::SetCurrentRecordWindow(ui::TForm* window)
{
    recordWindow_ = IsOpenForm(window) ? window : nullptr;
    Manager().SetRecordWindow(recordWindow_,
                              recordWindow_ ? dynamic_cast<THalvexForm*>(recordWindow_)->GetConnection() : nullptr);
}

ui::TForm* THalvexMainForm::GetCurrentRecordWindow()
{
    // The address is checked against the open forms first, since asking a freed window for its
    // class name would read dead memory.
    if (recordWindow_ && IsOpenForm(recordWindow_)) {
        const std::string kind = recordWindow_->ClassName();
        // An editor or a record view counts as a record window. With another class, or a closed
        // window, the memory is dropped below, so later calls return null at once.
        if (kind == "TEditorWindow" || kind == "TOPACRecordViewForm") return recordWindow_;
    }
    recordWindow_ = nullptr;
    Manager().SetRecordWindow(nullptr, nullptr);
    return nullptr;
}

void THalvexMainForm::SetCatalogingRequestConnection(TConnection* connection)
{
    Manager().SetCatalogingConnection(connection);
    // Told after the manager holds the new value, so listeners that ask for it read the new
    // connection. The handler does not exist before FormCreate or after destruction.
    if (Handler) Handler->NotifyCatalogingConnectionChanged();
}

TConnection* THalvexMainForm::GetCatalogingRequestConnection() const { return Manager().GetCatalogingConnection(); }

// Called after connection and window changes, and cheap when nothing changed. The two parts track
// different things: the main window's own connection for the first panel, and the active window's
// for the second panel and the permissions.
void THalvexMainForm::RefreshActiveState()
{
    TConnectionManager& manager = Manager();
    TConnection* main = GetConnection();
    if (main != manager.GetLastMainConnection()) {
        UpdateDefaultConnectionPanel(main);
        // A connection is remembered only once it is initialized. Until then each call finds a
        // difference and repeats the update, so details that arrive late still reach the panel.
        if (!main || main->IsInitialized()) manager.SetLastMainConnection(main);
    }
    TConnection* active = GetActiveConnection();
    if (active != manager.GetLastFormConnection()) {
        UpdateCurrentConnectionPanel();
        ApplyMainPermissions();
        // A record whose connection was lost is saved on the new one: the
        // cataloguing items follow the connection, not only the window in front.
        UpdateRecordMenuState();
        // The same rule applies here: permissions are applied again until the active connection is
        // initialized, and then not until it changes.
        if (!active || active->IsInitialized()) manager.SetLastFormConnection(active);
    }
    // The entries from here on depend on server settings and are set on each call, outside the
    // change checks above.
    ASROptionsMenuItem->SetVisible(Handler && active && Handler->IsStackRequestEnabled(active));
    const bool qel = TQelDatabaseFlag::IsSet();
    ParticipantBlocksMenuItem->SetVisible(qel);
    AddQelMenu->SetVisible(qel);
    AddFreightInvoice->SetVisible(qel);
    CreateLineItemAccessionBibMenuItem->SetVisible(TKamsyFlag::IsSet());
    ZunMenu->SetVisible(TMARCFlag::IsRegistrationOffice());
}

// Without a connection there is nothing to restrict, so the commands are shown again. With one,
// the applicator hides what the server refuses and PermissionsApplied then adds the FRBR rule.
void THalvexMainForm::ApplyMainPermissions()
{
    TConnection* active = GetActiveConnection();
    if (!active) {
        ShowAllCommands();
        return;
    }
    TPermissionApplicator(active, this).Apply();
    PermissionsApplied();
}

// Undoes the hiding done for an earlier connection. It works over the form's components, so nested
// menu items are covered as well.
void THalvexMainForm::ShowAllCommands()
{
    for (int i = 0; i < GetComponentCount(); ++i) {
        ui::TComponent* component = GetComponent(i);
        // The FRBR pair is left as it is, because its visibility depends on the connections
        // supporting FRBR.
        if (component == SaveAsFRBRRecordMenuItem || component == SaveAsFRBRRecordBtn) continue;
        if (auto* item = dynamic_cast<ui::TMenuItem*>(component)) {
            // A language entry's visibility is its action's (the enabled languages).
            if (!dynamic_cast<TLanguageAction*>(item->GetAction())) item->SetVisible(true);
        } else if (auto* control = dynamic_cast<ui::TControl*>(component)) {
            // A tool bar's visibility is the user's own setting and a form's is its own affair, so
            // neither is forced on.
            if (!dynamic_cast<ui::TForm*>(control) && !dynamic_cast<ui::TToolBar*>(control)) control->SetVisible(true);
        }
    }
}

void THalvexMainForm::PermissionsApplied()
{
    // One open connection with FRBR enabled is enough to leave these commands alone; otherwise, or
    // without a handler, they are hidden.
    if (Handler && Handler->AnyFRBREnabled()) return;
    SaveAsFRBRRecordMenuItem->SetVisible(false);
    SaveAsFRBRRecordBtn->SetVisible(false);
    SaveAsCombinedBtn->SetVisible(false);
}

// Sets the copy, FRBR and combined save commands for the record window, using that window's
// connection and not the main window's.
void THalvexMainForm::UpdateRecordSaveCommands()
{
    // Also drops a record window that has since been closed, which leads to the branch that turns
    // the commands off.
    ui::TForm* window = GetCurrentRecordWindow();
    auto* record = dynamic_cast<THalvexForm*>(window);
    TConnection* connection = record ? record->GetConnection() : nullptr;
    ui::TComponent* commands[] = {SaveCopyToDatabaseMenuItem, SaveCopyToDatabaseBtn, SaveAsFRBRRecordMenuItem,
                                  SaveAsFRBRRecordBtn, SaveAsCombinedBtn};
    if (connection) {
        // Enabled by the record in front (none: off), then hidden where the
        // server does not permit them.
        UpdateSaveCopyCommand();
        UpdateSaveAsFRBRCommand();
        UpdateSaveAsCombinedCommand();
        TPermissionApplicator applicator(connection, this);
        for (ui::TComponent* command : commands) applicator.ApplyComponent(command);
        return;
    }
    // Without a record window or a connection for it, the commands are both disabled and hidden,
    // so a short cut or button cannot reach them.
    for (ui::TComponent* command : commands) {
        if (auto* item = dynamic_cast<ui::TMenuItem*>(command)) {
            item->SetEnabled(false);
            item->SetVisible(false);
        } else if (auto* control = dynamic_cast<ui::TControl*>(command)) {
            control->SetEnabled(false);
            control->SetVisible(false);
        }
    }
}

// ---- Status bar

void THalvexMainForm::SetStatusText(int panel, const std::string& text)
{
    // Equal text is not written again, which spares a repaint. A change of colour alone therefore
    // needs InvalidatePanels from the caller.
    if (MainStatusBar->GetPanel(panel).Text != text) MainStatusBar->SetPanelText(panel, text);
}

std::string THalvexMainForm::GetStatusText(int panel) const { return MainStatusBar->GetPanel(panel).Text; }

void THalvexMainForm::ShowStatusMessage(const std::string& text) { SetStatusText(kMessagePanel, text); }

// Turns acquisitions, circulation, cataloguing and spine labels on or off together, depending on
// the kind of server connected. The search menu is not touched.
void THalvexMainForm::EnableModules(bool enabled)
{
    AcquisitionsMenu->SetEnabled(enabled);
    for (int i = 0; i < ACQZToolBar->GetButtonCount(); ++i) ACQZToolBar->GetButton(i)->SetEnabled(enabled);
    CirculationMenu->SetEnabled(enabled);
    // A button bound to an action keeps the action's state (the action
    // tells it only of changes): the bar itself keeps it off.
    ACQZToolBar->SetEnabled(enabled);
    CircToolBar->SetEnabled(enabled);
    for (int i = 0; i < CircToolBar->GetButtonCount(); ++i)
        if (!CircToolBar->GetButton(i)->GetAction()) CircToolBar->GetButton(i)->SetEnabled(enabled);
    CatalogingMenu->SetEnabled(enabled);
    CreateSpineLabelMenuItem->SetEnabled(enabled);
}

void THalvexMainForm::UpdateDefaultConnectionPanel(TConnection* connection)
{
    if (connection) {
        // The handler's current connection takes precedence over the one passed in, which serves
        // when the handler has none.
        TConnection* current = Handler ? Handler->GetCurrentConnection() : nullptr;
        if (!current) current = connection;
        SetStatusText(0, UnitText("DefaultConnection", "Default connection:") + " " + current->GetInfo() + " - " +
                             current->GetUserID());
        // Any other kind of server turns the modules off, while searching remains available.
        EnableModules(current->GetServerKind() == skHalvex);
        return;
    }
    SetStatusText(0, UnitText("NoConnection", "No Connection"));
    // With no default connection the second panel loses its name and colour too.
    ConnectionColor = ui::clBtnFace;
    SetStatusText(1, "");
    MainStatusBar->InvalidatePanels();
}

void THalvexMainForm::UpdateCurrentConnectionPanel()
{
    TConnection* active = GetActiveConnection();
    if (!active) {
        ConnectionColor = ui::clBtnFace;
        SetStatusText(1, "");
    } else {
        // Notices arriving on the active connection are passed to the common routing, which takes
        // ownership of them. The function captures nothing, so it does not depend on this window's
        // lifetime.
        active->OnNotice = [](TConnection* connection, std::unique_ptr<TXarMessage> notice) {
            RouteAPINotice(connection, std::move(notice));
        };
        ConnectionColor = ToUiColor(active->GetColor());
        SetStatusText(1, UnitText("CurrentConnection", "Current connection:") + " " + active->GetInfo() + " - " +
                             active->GetUserID());
    }
    // Two connections can give the same text but different colours, and SetStatusText skips equal
    // text, so the repaint is requested here.
    MainStatusBar->InvalidatePanels();
}

void THalvexMainForm::MainStatusBarDrawPanel(ui::TStatusBar* bar, int panel, ui::TCanvas& canvas,
                                             const ui::TRect& rect)
{
    if (panel == 1) {
        canvas.SetBrushColor(ConnectionColor);
        canvas.FillRect(rect);
        const ui::TColor c = ConnectionColor;
        // True for the bright colours and the button face, which get black text; any other colour
        // gets white.
        const bool dark = c == ui::clLime || c == ui::clYellow || c == ui::clFuchsia || c == ui::clAqua ||
                          c == ui::clBtnFace;
        // A clear brush lets the text sit on the fill just drawn. The solid style is put back
        // afterwards for whatever is drawn next on this canvas.
        canvas.SetBrushStyle(ui::TBrushStyle::bsClear);
        ui::TFont font = canvas.GetFont();
        font.Color = dark ? ui::clBlack : ui::clWhite;
        canvas.SetFont(font);
        canvas.TextOut(rect.Left + 1, rect.Top + 1, bar->GetPanel(1).Text);
        canvas.SetBrushStyle(ui::TBrushStyle::bsSolid);
    } else if (panel == 2) {
        int number = 0;
        try {
            number = std::stoi(bar->GetPanel(2).Text);
        } catch (const std::exception&) {
            // Text that is not a number draws an empty bar; an exception must not leave the paint
            // handler.
            number = 0;
        }
        // Multiplying before dividing keeps the integer result exact enough: a panel 100 pixels
        // wide at 30 is filled for 30 pixels, whereas 30 / 100 first would give 0.
        ui::TRect filled{rect.Left, rect.Top + 1, rect.Left + (rect.Right - rect.Left) * number / 100, rect.Bottom - 1};
        canvas.SetBrushColor(ui::clHighlight);
        canvas.FillRect(filled);
    }
}

void THalvexMainForm::ShowBusy(bool busy)
{
    // Each busy call moves the bar by ten: 10, 20 and so on to 90, then (90 + 10) % 100 = 0 and
    // round again. A call with false empties it. The bar shows activity, not how much is done.
    if (busy) BusyStep = (BusyStep + 10) % 100;
    else BusyStep = 0;
    SetStatusText(2, std::to_string(BusyStep));
    MainStatusBar->InvalidatePanels();
}

void THalvexMainForm::MainStatusBarResize()
{
    int rest = MainStatusBar->GetWidth();
    // The progress and message panels keep their widths and the two connection panels share the
    // rest equally. At 1000 pixels with fixed panels of 100 and 300, each gets 300.
    for (int i = 2; i < MainStatusBar->GetPanelCount(); ++i) rest -= MainStatusBar->GetPanel(i).Width;
    // On a very narrow window the rest can be negative; the width then stops at 0.
    const int half = std::max(0, rest / 2);
    // Unchanged widths end here, so a resize that does not affect the panels causes no new layout.
    if (MainStatusBar->GetPanel(0).Width == half && MainStatusBar->GetPanel(1).Width == half) return;
    MainStatusBar->GetPanel(0).Width = half;
    MainStatusBar->GetPanel(1).Width = half;
    MainStatusBar->UpdatePanels();
}

// Runs when the window is shown and after a tool bar is toggled, because both can change the
// height the strip needs.
void THalvexMainForm::FixHeight()
{
    // The strip is as high as its menu, tool bars and status bar; the user
    // cannot change that.
    SetMinSize(0, 0);
    // The earlier fixed height is lifted first. Otherwise the old limits would hold the window at
    // its former size when a row of tool bars appears or goes.
    SetMaxSize(100000, 100000);
    const ui::TSize size = GetMinimumShowSize();
    SetBounds(0, 0, ui::Screen().GetWidth(), size.cy);
    // Minimum and maximum height are set equal, which stops vertical resizing, while the width
    // stays free.
    SetMinSize(0, size.cy);
    SetMaxSize(100000, size.cy);
    // The width may have changed with the bounds, so the connection panels are shared out again.
    MainStatusBarResize();
}

// ---- Tool bars

void THalvexMainForm::RestoreToolbars()
{
    // Visibility comes from the stored settings. This method also appends the check entries, so a
    // second call would add them twice.
    TOPACRegistryInterface settings;
    const bool patronFormat = parameter_flags::ReadFlag(185);
    OPACToolBar->SetVisible(settings.GetOPACToolBarVisible());
    CatToolBar->SetVisible(settings.GetCatToolBarVisible());
    // Server flag 185 keeps the circulation bar hidden even when the user's setting says visible.
    CircToolBar->SetVisible(settings.GetCircToolBarVisible() && !patronFormat);
    ACQZToolBar->SetVisible(settings.GetAcqzToolBarVisible());
    ui::TToolBar* bars[] = {OPACToolBar, CatToolBar, CircToolBar, ACQZToolBar};
    // Records which bars were visible at start, in the order OPAC, cataloguing, circulation,
    // acquisitions.
    for (int i = 0; i < 4; ++i) Placed[i] = bars[i]->GetVisible();

    // One check entry per tool bar, in the tool-bar menu and the pop-up menu.
    for (int i = 0; i < 4; ++i) {
        ui::TToolBar* toolBar = bars[i];
        // Shared by the menu entry and the pop-up entry. Showing or hiding a bar can add or remove
        // a row, so the height is worked out again at once.
        auto toggle = [this, toolBar](halvex::TObject*) {
            toolBar->SetVisible(!toolBar->GetVisible());
            FixHeight();
        };
        // The entry's name is built from the bar's, for example "OPACToolBarMenuItem", so it can
        // be found like the fixed entries.
        auto* item = Item(ToolbarsMenuItem, toolBar->GetName() + "MenuItem", toolBar->GetCaption());
        item->SetChecked(toolBar->GetVisible());
        item->OnClick = [toggle, item, toolBar](halvex::TObject* sender) {
            toggle(sender);
            // The mark is read back from the bar after the toggle, so it shows the state the bar
            // really has.
            item->SetChecked(toolBar->GetVisible());
        };
        auto* popup = WhatsThisMenu->GetItems()->AddItem(toolBar->GetCaption());
        popup->SetChecked(toolBar->GetVisible());
        popup->OnClick = [toggle, popup, item, toolBar](halvex::TObject* sender) {
            toggle(sender);
            popup->SetChecked(toolBar->GetVisible());
            item->SetChecked(toolBar->GetVisible());
        };
    }
}

// Stores what is visible at the moment of closing; RestoreToolbars reads it at the next start. The
// bars sit in a fixed layout, so docked is written as true.
void THalvexMainForm::SaveToolbars()
{
    TOPACRegistryInterface settings;
    settings.SetOPACToolBarVisible(OPACToolBar->GetVisible());
    settings.SetOPACToolBarDocked(true);
    settings.SetCatToolBarVisible(CatToolBar->GetVisible());
    settings.SetCatToolBarDocked(true);
    settings.SetCircToolBarVisible(CircToolBar->GetVisible());
    settings.SetCircToolBarDocked(true);
    settings.SetAcqzToolBarVisible(ACQZToolBar->GetVisible());
    settings.SetAcqzToolBarDocked(true);
}

// ---- Menus

void THalvexMainForm::FileMenuClick()
{
    auto* window = dynamic_cast<THalvexForm*>(GetActiveForm());
    // A window in front that is no THalvexForm, or has nothing to output, leaves Print, Save and
    // E-mail disabled.
    const bool output = window && window->CanOutput();
    PrintMenuItem->SetEnabled(output);
    SaveMenuItem->SetEnabled(output);
    EmailMenuItem->SetEnabled(output);
    TConnection* connection = GetActiveConnection();
    // Uses the same connection and flag as ChangePassword, so the entry is offered when that
    // method would accept it.
    ChangePasswordMenuItem->SetEnabled(connection && CanChangePassword(connection));
}

// The common entry point for tagged menu items, tool buttons, the tools menu and the first
// connection request. The sender's tag picks a range, and the range picks who carries the command
// out.
void THalvexMainForm::CommandEventHandler(halvex::TObject* sender)
{
    // A connection is being opened or closed: the click is dropped.
    if (Manager().GetConnecting()) return;
    auto* component = dynamic_cast<ui::TComponent*>(sender);
    if (!component) return;
    const long long tag = component->GetTag();
    switch (GetCommandRange(tag)) {
    case TCommandRange::crShell:
        ExecuteShellCommand(static_cast<int>(tag));
        break;
    case TCommandRange::crOPAC:
        // The dispatcher gets the component itself and not just its number, as the cataloguing one
        // does.
        DispatchOPACCommand(component);
        break;
    case TCommandRange::crCataloging:
        DispatchCatalogingCommand(component);
        break;
    case TCommandRange::crWindow:
        // Window commands go to the window in front; the main window handles them itself only if
        // that form is no THalvexForm.
        if (auto* window = dynamic_cast<THalvexForm*>(GetActiveForm())) window->HandleCommand(static_cast<int>(tag));
        else HandleCommand(static_cast<int>(tag));
        break;
    case TCommandRange::crNone:
        break;
    }
}

// A command registered for the tag takes precedence over the built-in handling below. This is how
// other modules supply commands and how tests replace the connection command.
void THalvexMainForm::ExecuteShellCommand(int tag)
{
    if (const TShellCommand* command = FindShellCommand(tag)) {
        (*command)(this);
        return;
    }
    switch (tag) {
    case cmExit:
        Close();
        return;
    case cmNewConnection:
        // The replay file name from the command line goes with every connection opened this way
        // and is not cleared afterwards.
        Manager().Connect(ReplayFileName);
        UpdateCurrentConnectionPanel();
        if (OnNewConnection) OnNewConnection();
        return;
    case cmCloseConnection:
        // Closes the main window's connection, not the one of the window in front. The refresh
        // then moves panels and permissions to whatever is left.
        Manager().Disconnect(GetConnection());
        RefreshActiveState();
        return;
    case cmPrint:
    case cmSave:
    case cmEmail:
        // Checked again although FileMenuClick already set the entries: a short cut such as Ctrl+P
        // can arrive without the menu having been opened.
        if (auto* window = dynamic_cast<THalvexForm*>(GetActiveForm()); window && window->CanOutput())
            window->DoOutput(tag);
        return;
    case cmChangePassword:
        ChangePassword();
        return;
    case cmAbout:
    case cmConnectionList:
        // Reached only if no module has registered a command for these two tags.
        ui::MessageDlg(kCommandNotAvailable, ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    default:
        // A tool's tag is cmFirstTool plus its position, so subtracting gives the position back:
        // cmFirstTool + 2 runs entry 2.
        if (tag >= cmFirstTool && tag <= cmLastTool) RunToolMenuEntry(tag - cmFirstTool);
        return;
    }
}

void THalvexMainForm::BuildToolsMenu()
{
    TToolMenuList tools;
    if (tools.GetCount() == 0) {
        ToolsMenu->SetEnabled(false);
        return;
    }
    // At most ten tools are listed, positions 0 to 9; further ones in the list get no entry.
    for (int n = 0; n < tools.GetCount() && n <= 9; ++n) {
        auto* item = new ui::TMenuItem(this);
        item->SetCaption(tools.GetItem(n).GetCaption());
        item->SetName("Tool" + std::to_string(n));
        item->SetTag(cmFirstTool + n);
        item->OnClick = [this](halvex::TObject* sender) { CommandEventHandler(sender); };
        ToolsMenu->Add(item);
    }
}

void THalvexMainForm::RunToolMenuEntry(int n)
{
    // The list is read anew on each click, and n is a position in it, counted as in
    // BuildToolsMenu.
    TToolMenuList tools;
    tools.GetItem(n).Execute();
}

// Checks the connection and the permission, sends the request, and shows the server's diagnostics
// in a message window. A wrong kind of answer or an exception ends in an error box, so nothing is
// thrown back to the menu code.
void THalvexMainForm::ChangePassword()
{
    // The request goes over the active window's connection, and the flag is
    // read from that same connection.
    TConnection* connection = GetActiveConnection();
    if (!connection) {
        ui::MessageDlg("You need to be logged in before attempting to change password.", ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    if (!CanChangePassword(connection)) {
        ui::MessageDlg("You do not have permission to change your password.", ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    try {
        std::unique_ptr<TXarMessage> answer;
        {
            // The inner block ends the request's life as soon as the answer is there, before the
            // answer is worked through.
            TXarESPasswordChangeRequest request(connection);
            answer = connection->SendRequest(request);
        }
        std::shared_ptr<IMessageReporter> messages = CreateMessageWindow();
        // A missing answer and one of another type both give null here; the message names the type
        // received, or "nil".
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(answer.get());
        if (!response) {
            ui::MessageDlg("TAPISearch: unexpected response: " + std::string(answer ? answer->ClassName() : "nil"),
                           ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        for (int i = 0; i < response->GetDiagnosticCount(); ++i)
            messages->AddMessage(response->GetDiagnostic(i)->GetMessage());
        // Messages are collected first and the window is shown once, and only if there was
        // something to report.
        if (response->GetDiagnosticCount() > 0) messages->ShowIfNotEmpty();
        TXarTaskPackageRecord* package = response->GetTaskPackage();
        // The result is read as a password change only if the operation status is 1, the package
        // has this type and a result is present. Otherwise the general diagnostics above are all
        // that is shown.
        if (response->GetOperationStatus() == 1 && package &&
            package->GetPackageType() == "1.2.840.10003.9.1000.24.11" && package->GetResult()) {
            TXarESResult& result = package->AsPasswordChange();
            for (int i = 0; i < result.GetDiagnosticCount(); ++i)
                messages->AddMessage(result.GetDiagnostic(i)->GetMessage());
            if (result.GetDiagnosticCount() > 0) messages->ShowIfNotEmpty();
        }
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

// ---- Connections and language

void THalvexMainForm::APIErrorHandler(TXarError& notice)
{
    // While the window is being destroyed its handler closes the remaining connections, and their
    // notices must not reach menus or panels any more.
    if (destroying_) return;
    auto* connection = dynamic_cast<TConnection*>(notice.GetConnection());
    // This notice says that a connection object is going away. If it was the main window's, the
    // window moves to the handler's current connection, or to none, and no message is shown.
    if (dynamic_cast<TXarDestroy*>(&notice)) {
        if (connection && connection == GetConnection()) {
            ShowAllCommands();
            SetConnection(Handler ? Handler->GetCurrentConnection() : nullptr);
        }
        return;
    }
    std::string text = notice.GetText();
    // Only a connection the handler still holds is cleaned up; other errors go straight to the
    // message. Its name is put into the text before Disconnect, while the connection can still be
    // read.
    if (Handler && connection && Handler->Contains(connection)) {
        // With another connection open the words say which one ended.
        if (Handler->GetConnectionCount() > 1 && !text.empty()) text = connection->GetInfo() + ": " + text;
        // As Close Connection does: what the manager keeps of the connection
        // goes with it; the current connection stays unless it is the one lost.
        TConnection* current = Handler->GetCurrentConnection();
        // From here on the lost connection's pointer is only compared, not followed. The current
        // connection was noted before the call because Disconnect may change it.
        Manager().Disconnect(connection);
        if (current != connection && Handler->Contains(current)) Handler->SetCurrentConnection(current);
        // The status bar no longer names it.
        UpdateDefaultConnectionPanel(GetConnection());
        // Without a connection the call above has already cleared the second panel, so it is
        // written only when one remains.
        if (GetConnection()) UpdateCurrentConnectionPanel();
        RefreshActiveState();
    }
    // Emptied by a window that kept its work and says so itself: a box now
    // would take the keys meant for it (a scanner's next barcode).
    if (!text.empty()) ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
}

void THalvexMainForm::LanguageChanged()
{
    // The language can change before the constructor has made the status bar, and then there is
    // nothing to rewrite yet.
    if (!MainStatusBar) return;
    // The panels carry translated labels, so they are written again, but only once a connection
    // has been shown in them.
    if (Manager().GetLastFormConnection() && GetActiveConnection()) {
        UpdateDefaultConnectionPanel(GetConnection());
        UpdateCurrentConnectionPanel();
    }
}

// Asks in steps, and the first refusal stops the exit: the form's own check, then the other
// visible windows, then the user if a connection is open.
bool THalvexMainForm::CloseQuery()
{
    if (!THalvexForm::CloseQuery()) return false;
    // Stored before anyone is asked, so the tool-bar choice is kept even if the exit is then
    // cancelled.
    SaveToolbars();
    // Every top-level window is asked, not only those the main window owns:
    // module windows belong to the application.
    std::vector<ui::TForm*> forms;
    // The forms are copied first because answering a query can close windows and so change the
    // application's list while it is being walked.
    for (ui::TForm* form : ui::Application().Forms())
        if (form != this) forms.push_back(form);
    for (ui::TForm* form : forms) {
        // An earlier answer may have closed this window too. The address is checked before the
        // form is used, and hidden windows are not asked.
        if (!IsOpenForm(form) || !form->GetVisible()) continue;
        if (!form->CloseQuery()) return false;
    }
    // With no current connection nothing would be cut off, so the program closes without the
    // question.
    if (Handler && Handler->GetCurrentConnection())
        return ui::MessageDlg(ConfirmExitText(), ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo) == ui::mrYes;
    return true;
}

int THalvexMainForm::GetEditTextMargin()
{
    // Measured on first use and then kept. The measurement gives at least 1, so the test for 0 or
    // less does not trigger again.
    if (EditTextMargin <= 0) MeasureEditTextMargin();
    return EditTextMargin;
}

void THalvexMainForm::MeasureEditTextMargin()
{
    // A multi-line edit draws its text a few pixels in from its frame.
    auto* memo = new ui::TMemo(this);
    // The memo exists only to supply its default font and is hidden so that it does not flash up
    // on the strip.
    memo->SetVisible(false);
    ui::TFont font = memo->GetFont();
    ui::TCanvas canvas;
    canvas.SetFont(font);
    // Half a space plus two pixels: a space 4 pixels wide gives 4 / 2 + 2 = 4.
    EditTextMargin = std::max(1, canvas.TextWidth(" ") / 2 + 2);
    // Deleted at once, although the form owns it, so that no stray edit stays among the form's
    // components.
    delete memo;
}

}  // namespace halvex
