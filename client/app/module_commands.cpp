/*
 * Connects the main form's menu entries and toolbar buttons to the actions of the program's
 * modules, finding most of both sides by component name at run time. BindModuleActions drives it
 * all: the name tables go through Bind, a few entries are set directly from module members, and
 * the circulation and acquisitions binders follow. The modules are read from globals during the
 * call, so one made later stays unbound. Call it once for a form, because the circulation part
 * adds new menu items on each run.
 */
#include "client/app/module_commands.h"

#include <string>

#include "client/acqz/acqz_modules.h"
#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/patron_access.h"
#include "client/cat/cat_modules.h"
#include "client/circ/desk/checkin_form.h"
#include "client/circ/circ_actions.h"
#include "client/circ/circ_modules.h"
#include "client/circ/desk/circ_renew_form.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/main/main_form.h"
#include "client/opac/opac_module.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"

namespace halvex {

namespace {

// Pairs a menu entry with an action, both by component name. The names are plain strings, so a
// misspelt one still compiles and just leaves its entry unbound, without a message.
struct TBinding {
    const char* MenuItem;
    const char* Action;
};

// Acquisitions and the customer's menu: the acquisitions module.
const TBinding kAcqBindings[] = {
    {"AddOrdersMenuItem", "AddOrdersAction"},
    {"UpdateOrdersMenuItem", "UpdateOrdersAction"},
    {"ViewOrdersMenuItem", "ViewOrdersAction"},
    {"DeleteOrdersMenuItem", "DeleteOrdersAction"},
    {"CancelOrdersMenuItem", "CancelOrdersAction"},
    {"CopyOrdersMenuItem", "CopyOrdersAction"},
    {"SubscriptionRenewalMenuItem", "SubscriptionRenewalAction"},
    {"SendOrdersMenuItem", "SendOrdersAction"},
    {"POSearchByVendorMenuItem", "POSearchByVendorAction"},
    {"AddUpdateReceiptsMenuItem", "AddUpdateReceiptsAction"},
    {"ViewReceiptsMenuItem", "ViewReceiptsAction"},
    {"AddInvoiceMenuItem", "AddInvoiceAction"},
    {"AddSupplementalInvoiceMenuItem", "AddSupplementalInvoiceAction"},
    {"AddIssueMenuItem", "AddIssueInvoiceAction"},
    {"AddFreightInvoice", "AddFreightInvoice"},
    {"ViewInvoiceMenuItem", "ViewInvoiceAction"},
    {"UpdateInvoiceMenuItem", "UpdateInvoiceAction"},
    {"DeleteInvoiceMenuItem", "DeleteInvoiceAction"},
    {"PayInvoiceMenuItem", "PayInvoiceAction"},
    {"NewVoucherMenuItem", "NewVoucherAction"},
    {"ViewVoucherMenuItem", "ViewVoucherAction"},
    {"UpdateVoucherMenuItem", "UpdateVoucherAction"},
    {"DeleteVoucherMenuItem", "DeleteVoucherAction"},
    {"SearchVouchersMenuItem", "SearchVouchersAction"},
    {"NewCreditsMenuItem", "NewCreditsAction"},
    {"ViewCreditsMenuItem", "ViewCreditsAction"},
    {"UpdateCreditsMenuItem", "UpdateCreditsAction"},
    {"DeleteCreditsMenuItem", "DeleteCreditsAction"},
    {"SearchCreditsMenuItem", "SearchCreditsAction"},
    {"AddTitleMenuItem", "AddTitleAction"},
    {"PurchaseRequestSearchingMenuItem", "PurchaseRequestSearchingAction"},
    {"ImportRecordsToPurchaseRequestMenuItem", "ImportRecordsToPurchaseRequestAction"},
    {"ImportEDIMARCRecordsMenuItem", "ImportEDIMARCRecordsAction"},
    {"RemindersMenuItem", "RemindersAction"},
    {"TransmitClaimsMenuItem", "TransmitClaimsAction"},
    {"SICICheckInMenuItem", "SICICheckInAction"},
    {"SetupAccountsMenuItem", "SetupAccountsAction"},
    {"FundTransferMenuItem", "FundTransferAction"},
    {"NewVendorMenuItem", "NewVendorAction"},
    {"AcqSearchMenuItem", "AcqSearchAction"},
    {"AcqAuditTrailMenuItem", "AcqAuditTrailAction"},
    {"AcqTransactionLogMenuItem", "AcqTransactionLogAction"},
    {"EDIFACTTrackerMenuItem", "EDIFACTTrackerAction"},
    {"ParticipantBlocksMenuItem", "ParticipantBlocksAction"},
    {"QelBindingListMenuItem", "QelBindingListAction"},
    {"QelSearchBindingListMenuItem", "QelSearchBindingListAction"},
    {"QelShipmentInvoiceMenuItem", "QelShipmentInvoiceAction"},
    {"QelSearchShipmentMenuItem", "QelSearchShipmentAction"},
    {"QelAddBindingInvoiceMenuItem", "QelAddBindingInvoiceAction"},
    {"QelUpdateBindingInvoiceMenuItem", "QelUpdateBindingInvoiceAction"},
    {"QelViewBindingInvoiceMenuItem", "QelViewBindingInvoiceAction"},
    {"QelAddBoxMenuItem", "QelAddBoxAction"},
    {"QelUpdateBoxMenuItem", "QelUpdateBoxAction"},
    {"QelViewBoxMenuItem", "QelViewBoxAction"},
    {"QelAddBoxShipmentMenuItem", "QelAddBoxShipmentAction"},
    {"QelUpdateBoxShipmentMenuItem", "QelUpdateBoxShipmentAction"},
    {"QelViewBoxShipmentMenuItem", "QelViewBoxShipmentAction"},
};

// The two names of a pair need not share a stem: PatronNameSearchMenuItem runs NameSearchAction.
// That is why the pairs are written out and not derived from one another.
const TBinding kOPACBindings[] = {
    {"PatronSearchMenuItem", "PatronSearchAction"},
    {"ItemSearchMenuItem", "ItemSearchAction"},
    {"PatronNameSearchMenuItem", "NameSearchAction"},
    {"ISSNSerialsSearchMenuItem", "ISSNSerialsSearchAction"},
    {"SearchByStateMenuItem", "SearchByStateAction"},
    {"SerialAbbreviationSearchMenuItem", "SerialAbbreviationSearchAction"},
    {"RefreshConnectionMenuItem", "RefreshConnectionAction"},
    {"SwitchUserMenuItem", "SwitchUserAction"},
    {"ZunUndeliveredPeriodicalNewMenuItem", "ZunUndeliveredPeriodicalNewAction"},
    {"ZunUndeliveredBookNewMenuItem", "ZunUndeliveredBookNewAction"},
    {"ZunMissingIncorrectBookNewMenuItem", "ZunMissingIncorrectBookNewAction"},
};

// Check Out (F5): "Patron Access" for a check-out, which opens the
// check-out window. Off without a connection, for the guest login and while
// patrons are kept in the patron format (general parameter 185).
void BindCheckOutAction(THalvexMainForm& form)
{
    auto* action = new ui::TAction(&form);
    action->SetName("CheckOutAction");
    action->SetCaption("Check &Out...");
    action->SetHint("Check Out");
    action->SetShortCut(ui::ShortCut(ui::vk::F5, 0));
    action->SetCategory("ValidateUserActions");
    action->OnExecute = [](halvex::TObject*) { TPatronAccessForm::ShowAccess(pakCheckOut, ""); };
    // The state is worked out afresh at each update and not stored, so a login, a lost connection
    // or a changed flag shows without binding again. The handler is tested before its connection
    // because there may be no handler at all.
    action->OnUpdate = [action](halvex::TObject*) {
        TConnectionHandler* handler = GetConnectionHandler();
        const bool connected = handler && handler->GetCurrentConnection();
        action->SetEnabled(connected && IsNotGuestSession() && !TPatronFormatFlag::IsSet());
    };
    if (auto* item = form.MainMenu->FindItemByName("CheckOutMenuItem")) item->SetAction(action);
    // This stands outside the condition above, so the opener is installed even when the form has
    // no Check Out entry.
    InstallCheckOutOpener();
}

// Works for any module type that offers FindAction by name; a null module leaves its whole table
// unbound. The range is half open, with end one past the last pair, and a pair missing either side
// is passed over without stopping the rest.
template <class TModule>
void Bind(THalvexMainForm& form, TModule* module, const TBinding* begin, const TBinding* end)
{
    if (!module) return;
    for (const TBinding* binding = begin; binding != end; ++binding) {
        ui::TMenuItem* item = form.MainMenu->FindItemByName(binding->MenuItem);
        ui::TAction* action = module->FindAction(binding->Action);
        if (!item || !action) continue;
        // An action that has only a hint shows it, as the translation gives
        // such an action its hint for caption; an entry is never blank.
        if (action->GetCaption().empty()) action->SetCaption(action->GetHint());
        item->SetAction(action);
    }
}

// The circulation module's entries: its submenus of "&Circulation" before
// the Tarvik entries, the slip setups under Options > Circulation and the
// stack-request entries under ASR Options. Check Out, Check In and Renew
// keep their own entries at the top of the menu.
void BindCircModuleActions(THalvexMainForm& form)
{
    if (!CircModule || !form.CirculationMenu) return;
    ui::TMenuItem* circulation = form.CirculationMenu;
    // Returns the parent's direct child with this caption, or makes one, so that places naming the
    // same menu share one submenu. A negative position appends the new submenu; any other inserts
    // it at that index.
    const auto submenu = [&](const std::string& caption, ui::TMenuItem* parent, int at) {
        for (int i = 0; i < parent->GetCount(); ++i)
            if (parent->GetItem(i)->GetCaption() == caption) return parent->GetItem(i);
        auto* item = new ui::TMenuItem(&form);
        item->SetCaption(caption);
        if (at < 0) parent->Add(item);
        else parent->Insert(at, item);
        return item;
    };
    // New submenus go in at this index. With the Tarvik entry at 7 it becomes 6, the separator's
    // own place, which pushes the separator and Tarvik down. A negative index is kept as it is and
    // makes the submenus go to the end of the menu.
    int at = circulation->IndexOf(form.TarvikMenuItem);
    if (at > 0) --at;  // before the separator above Tarvik
    ui::TMenuItem* options = form.MainMenu->FindItemByName("CirculationOptionsMenuItem");
    for (const TCircActionPlace& place : CircActionPlaces()) {
        const std::string menu = place.Menu;
        if (menu == "&Circ Desk") continue;
        ui::TAction* action = CircModule->FindAction(place.Action);
        // Checked before any submenu is made, so a menu whose actions are all missing does not
        // appear empty.
        if (!action) continue;
        ui::TMenuItem* parent = nullptr;
        // Two menu names lead to menus that stand outside Circulation. Either pointer may be null,
        // and then the entry is dropped by the check on parent below.
        if (menu == "Circulation Options") parent = options;
        else if (menu == "&ASR Options") parent = form.ASROptionsMenuItem;
        else {
            // This has to be asked before submenu runs, because afterwards the caption is there in
            // either case.
            const bool known = [&] {
                for (int i = 0; i < circulation->GetCount(); ++i)
                    if (circulation->GetItem(i)->GetCaption() == menu) return true;
                return false;
            }();
            parent = submenu(menu, circulation, at < 0 ? -1 : at);
            // Only a submenu just inserted moves the position on. Starting from 6, the first new
            // one goes in at 6 and the second at 7, so they stand in the order in which the places
            // first name them; a reused submenu has shifted nothing.
            if (!known && at >= 0) ++at;
        }
        if (!parent) continue;
        auto* item = new ui::TMenuItem(&form);
        // Replaces the six letters of "Action" at the end, so LoansAction would give
        // LoansMenuItem. A place's action name must have at least six characters: for a shorter
        // one the unsigned subtraction wraps round and replace throws out_of_range.
        item->SetName(std::string(place.Action).replace(std::string(place.Action).size() - 6, 6, "MenuItem"));
        item->SetAction(action);
        parent->Add(item);
    }
}

// The circulation toolbar runs the module's toolbar actions: the shell's
// buttons take them in the toolbar's order, so caption, hint and enabling
// follow each action.
void BindCircToolBar(THalvexMainForm& form)
{
    if (!CircModule || !form.CircToolBar) return;
    int index = 0;
    for (const std::string& name : CircToolbarActions()) {
        ui::TAction* action = CircModule->FindAction(name);
        // Passed over before the index moves, so a missing action leaves no gap and the next one
        // found takes its button.
        if (!action) continue;
        ui::TToolButton* button =
            index < form.CircToolBar->GetButtonCount() ? form.CircToolBar->GetButton(index) : nullptr;
        // When there are more actions than buttons the bar grows: six buttons and eight actions
        // found would mean two new buttons.
        if (!button) {
            button = new ui::TToolButton(&form);
            button->SetParent(form.CircToolBar);
        }
        ++index;
        // The name follows the action, so NewPatronAction gives NewPatronToolButton, whatever the
        // button was called before.
        button->SetName(name.substr(0, name.size() - 6) + "ToolButton");
        button->SetAction(action);
    }
}

// The acquisitions toolbar runs the module's actions, one a button in the
// toolbar's order; the buttons keep their short captions.
void BindAcqToolBar(THalvexMainForm& form)
{
    if (!AcqModule || !form.ACQZToolBar) return;
    // The place in this list is the place on the bar, so reordering the names moves the functions
    // to other buttons.
    const char* const actions[] = {"AddOrdersAction", "AddUpdateReceiptsAction", "AddInvoiceAction",
                                   "NewVoucherAction", "NewCreditsAction",      "RemindersAction"};
    int index = 0;
    for (const char* name : actions) {
        ui::TToolButton* button =
            index < form.ACQZToolBar->GetButtonCount() ? form.ACQZToolBar->GetButton(index) : nullptr;
        // Counted before the check below, so a missing action leaves its own button as it was and
        // the later ones keep their places. The circulation toolbar closes up instead. No buttons
        // are added here; an action beyond the last button is passed over.
        ++index;
        ui::TAction* action = AcqModule->FindAction(name);
        if (!button || !action) continue;
        const std::string base(name);
        button->SetName(base.substr(0, base.size() - 6) + "ToolButton");
        // The hint is copied once, so a later change to the action's hint does not reach the
        // button.
        button->SetHint(action->GetHint());
        // The button gets a click handler and not the action itself, which is what leaves its
        // caption alone. The handler keeps a bare pointer, so the acquisitions module must live
        // for as long as the button can be clicked.
        button->OnClick = [action](halvex::TObject*) { action->Execute(); };
    }
}

}  // namespace

void BindModuleActions(THalvexMainForm& form)
{
    Bind(form, AcqModule, std::begin(kAcqBindings), std::end(kAcqBindings));
    Bind(form, OPACModule, std::begin(kOPACBindings), std::end(kOPACBindings));
    if (GeneralDataModule) {
        // The language entry is not tied to one action; the module is given the entry to fill.
        if (auto* item = form.MainMenu->FindItemByName("LanguageMenuItem")) GeneralDataModule->FillLanguageMenu(item);
        if (auto* item = form.MainMenu->FindItemByName("PrinterSetupMenuItem"))
            item->SetAction(GeneralDataModule->PrintSetupAction);
        if (auto* item = form.MainMenu->FindItemByName("ReceiptPrinterSetupMenuItem"))
            item->SetAction(GeneralDataModule->ReceiptPrintSetupAction);
    }
    if (CatModule) {
        if (auto* item = form.MainMenu->FindItemByName("ImportXMLRecordsMenuItem"))
            item->SetAction(CatModule->ImportXMLRecordsAction);
        if (auto* item = form.MainMenu->FindItemByName("CreatePublisherAddressLabelsMenuItem"))
            item->SetAction(CatModule->CreatePublisherAddressLabelsAction);
        if (auto* item = form.MainMenu->FindItemByName("BatchItemEditorMenuItem"))
            item->SetAction(CatModule->BatchItemEditorAction);
    }
    // These three run whether or not the circulation module exists, because their actions are made
    // for the form and not looked up in the module.
    BindCheckInAction(form);
    BindCheckOutAction(form);
    BindRenewAction(form);
    BindCircModuleActions(form);
    BindCircToolBar(form);
    BindAcqToolBar(form);
}

// The action is made only when the entry is found, so a form without it gets none.
// BindCheckOutAction differs: it makes its action first and then looks for the entry.
void BindCheckInAction(THalvexMainForm& form)
{
    if (auto* item = form.MainMenu->FindItemByName("CheckInMenuItem")) item->SetAction(NewCheckInAction(&form));
}

// Renew (F6): a new Renew window on the current connection.
void BindRenewAction(THalvexMainForm& form)
{
    if (auto* item = form.MainMenu->FindItemByName("RenewMenuItem")) item->SetAction(NewRenewAction(&form));
}

}  // namespace halvex
