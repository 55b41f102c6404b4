// The View Record window's commands on requests, items, holdings and the
// merge of bibliographic records: thin, checked calls into the modules that
// own the work (members of TOPACRecordViewForm).

#include <string>

#include "client/opac/record_view/record_view_commands.h"

#include "client/cat/derive/analytic_records.h"
#include "client/cat/derive/authority_records.h"
#include "client/cat/holdings_relinker.h"
#include "client/cat/linked/frbr_builder.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/cat/items/change_item_order.h"
#include "client/organisation/consortium_locations.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_search_form.h"
#include "client/opac/headings/heading_merger.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/holdings/item_relinker.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/record_view/linked_bib_tree.h"
#include "client/opac/opac_windows.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/opac/search/search_start.h"
#include "client/output/export/export_records.h"
#include "client/output/export/export_trees.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// Connects the window's menu actions and buttons to the modules that carry them out. The actions
// are created once, and their update handlers work out from the shown record, the active tab and
// what is held whether they are enabled. The commands check their own preconditions again when
// they run, because buttons and other callers reach them without an action. Holding, merging or
// relinking, and releasing form a sequence that survives a change of the shown record, through
// heldBibForMerge_ for titles and a shared relinker for holdings. Commands that change linked
// records refresh the window or hand on a callback that does.
constexpr int kBibRecordType = 101;
constexpr int kConsortiumParameter = 22;
constexpr int kPatronFormatFlag = 185;
constexpr const char* kRecordViewSection = "TOPACRecordViewForm";

void CommandErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

// Strips spaces and tabs at both ends and leaves other white space alone. For " 12 " the first
// kept position is 1 and the last is 2, so two characters are copied; a blank text gives an empty
// one.
std::string TrimmedText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Turns a control number into a value, with -1 for a text that is empty, not wholly numeric or too
// large. Leading zeros disappear: "0012" gives 12. A minus sign is accepted by the parser, so a
// caller that needs a real number tests for zero or more.
int64_t NumberOrNone(const std::string& text)
{
    const std::string trimmed = TrimmedText(text);
    if (trimmed.empty()) return -1;
    try {
        size_t used = 0;
        const long long value = std::stoll(trimmed, &used);
        // stoll stops at the first character it cannot use. For "12a" it reports 2 characters used
        // out of 3, and the text is refused rather than cut to 12.
        return used == trimmed.size() ? value : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// Works out which creation commands suit a record. It looks at the record alone, so the result can
// be computed on each menu update. Without a record the states are returned as constructed.
TRecordCreationStates RecordCreationStates(const TMARCRec* record, int format)
{
    TRecordCreationStates states;
    if (!record) return states;
    states.Holdings = !record->IsAuthority();
    // Creation goes one level down: an expression is made from a work, and a manifestation from an
    // expression.
    states.Expression = TFRBRMARCAdapter::IsWork(record);
    states.Manifestation = TFRBRMARCAdapter::IsExpression(record);
    const char level = TMARCGeneralAdapter::GetBibLevel(*record);
    // Bibliographic levels m and s are accepted in either case. The format test relies on the
    // numeric order of the format constants, so a new constant's value decides on which side it
    // falls.
    states.Analytic = (level == 'M' || level == 'S' || level == 'm' || level == 's') && format < kFormatSWEMARC;
    states.Authority = record->GetRecordKind() == kRecordKindBib;
    return states;
}

// The creation commands that start from the control number refuse without one.
bool TOPACRecordViewForm::HasControlNumberForCreation()
{
    // Silent without a record; the message below is for a record that is there but lacks its
    // number.
    if (!currentMARC_) return false;
    // A control number of blanks counts as missing.
    if (!TrimmedText(TMARCGeneralAdapter::GetControlNumber(currentMARC_)).empty()) return true;
    CommandErrorBox("Cannot create holdings record from the bib record because it has no control number.");
    return false;
}

// Runs one creation command. The record is checked first, then the control number where the
// command builds on it, and then the factory or builder concerned takes over.
void TOPACRecordViewForm::CreateRecord(int command)
{
    if (!currentMARC_) return;
    // Analytic and authority records are exempt from the number check. The check shows its own
    // message, so nothing more is said here.
    if (command != kCreateAnalytic && command != kCreateAuthority && !HasControlNumberForCreation()) return;
    switch (command) {
    case kCreateHoldings: THoldingsRecordFactory::CreateHoldingsForBib(currentMARC_); break;
    case kCreateHoldingsFromWorkform: THoldingsRecordFactory::CreateHoldingsFromWorkform(currentMARC_, ""); break;
    case kCreateExpression: TFRBRBuilder::CreateExpressionCommand(currentMARC_); break;
    case kCreateExpressionFromWorkform: TFRBRBuilder::CreateExpression(currentMARC_, false); break;
    case kCreateManifestation: TFRBRBuilder::CreateManifestationCommand(currentMARC_); break;
    case kCreateManifestationFromWorkform: TFRBRBuilder::CreateManifestation(currentMARC_, false); break;
    case kCreateAnalytic: LinkAnalyticRecord(currentMARC_); break;
    case kCreateAuthority: {
        // The format is tested here and not in the action's state, which looks at the record kind.
        // A bibliographic record in another format therefore has the action enabled and gets this
        // explanation.
        const int format = currentMARC_->GetRecordFormat();
        if (format != kFormatMARC21 && format != kFormatMARC21ISSN && format != kFormatUNIMARCWithUNIMARCAuth) {
            ui::MessageDlg("This feature is only available for MARC21 and UNIMARC records.",
                           ui::TMsgDlgType::mtInformation, ui::mbOK);
            return;
        }
        TAuthorityBuilder::CreateAuthoritiesFromRecord(currentMARC_);
        break;
    }
    default: break;
    }
}

// Creates the actions and binds them to the members of this form. The action list, the page
// control and the three buttons must exist already, since they are used here directly.
void TOPACRecordViewForm::BuildCommandActions()
{
    const auto action = [this](const char* name, const char* caption, std::function<void()> run,
                               std::function<void(ui::TAction*)> update) {
        // The form is passed as the owner, so the raw pointer can be handed round without a delete
        // here.
        auto* a = new ui::TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetActionList(ActionList);
        a->OnExecute = [run = std::move(run)](TObject*) { run(); };
        // A null update leaves the handler unset; the five actions created that way are given a
        // common one further down. The captured pointer is the action that holds the handler.
        if (update) a->OnUpdate = [a, update = std::move(update)](TObject*) { update(a); };
        return a;
    };
    // Asked again on each update, because the active tab changes after the actions are built.
    const auto tab = [this] { return RecordViewPage->GetActivePageIndex(); };
    const auto bib = [this] { return currentMARC_ && currentMARC_->GetRecordKind() == kRecordKindBib; };

    RequestsAction = action("RequestsAction", "&Requests", [this] { ShowRequests(); }, nullptr);
    ItemBookingsAction = action("ItemBookingsAction", "Item &Bookings", [this] { ShowItemBookings(); }, nullptr);
    // Depends on the items held on the connection and not on the shown record, as the held items
    // usually come from another title.
    RelinkItemsAction = action("RelinkItemsAction", "Re&link Item(s)", [this] { RelinkItems(); },
                               [this](ui::TAction* a) {
                                   a->SetEnabled(GetConnection() && !GetConnection()->GetHeldItems().empty());
                               });
    // The same two tabs that ChangeItemOrder accepts when it runs.
    ChangeItemOrderAction = action("ChangeItemOrderAction", "Change Item Order", [this] { ChangeItemOrder(); },
                                   [tab](ui::TAction* a) { a->SetEnabled(tab() == rvpItems || tab() == rvpHoldings); });
    // Needs selected rows on the Holdings tab, because the command collects exactly those rows.
    HoldHoldingsAction = action("HoldHoldingsAction", "Hold Holding(s) for Relink", [this] { HoldHoldingsForRelink(); },
                                [this, tab](ui::TAction* a) {
                                    a->SetEnabled(tab() == rvpHoldings && HoldingsListBox->GetSelCount() > 0);
                                });
    // The relinker is one shared instance, so holdings held while one title was shown can be
    // relinked to the title shown later.
    RelinkHoldingsAction = action("RelinkHoldingsAction", "Relink Holding(s)", [this] { RelinkHoldings(); },
                                  [](ui::TAction* a) { a->SetEnabled(THoldingsRelinker::Instance().HasHoldings()); });
    ReleaseHoldingsAction = action("ReleaseHoldingsAction", "Release Holding(s)", [this] { ReleaseHoldings(); },
                                   [](ui::TAction* a) { a->SetEnabled(THoldingsRelinker::Instance().HasHoldings()); });
    HoldBibAction = action("HoldBibAction", "Hold Bib for Merge", [this] { HoldBibForMerge(); }, nullptr);
    MergeBibAction = action("MergeBibAction", "Merge Bib and Related Records", [this] { MergeBib(); }, nullptr);
    ReleaseBibAction = action("ReleaseBibAction", "Release Bib", [this] { ReleaseBib(); }, nullptr);
    AddToPurchaseOrderAction =
        action("AddToPurchaseOrderAction", "Add to Purchase Order", [this] { AddToPurchaseOrder(); },
               [bib](ui::TAction* a) { a->SetEnabled(bib()); });
    // Asks whether the Holdings page is visible, not whether it is the active one, so the command
    // can be started from another tab.
    BulkCheckInAction = action("BulkCheckInAction", "Bulk Serials Check-in", [this] { StartBulkCheckIn(); },
                               [this](ui::TAction* a) { a->SetEnabled(PageVisible(rvpHoldings)); });
    // Takes a pointer to a member so that one handler serves the whole table below. Without a
    // record the format is passed as 0, which is not looked at because RecordCreationStates
    // returns before using it.
    const auto creation = [this](bool TRecordCreationStates::*state) {
        return [this, state](ui::TAction* a) {
            a->SetEnabled(RecordCreationStates(currentMARC_, currentMARC_ ? currentMARC_->GetRecordFormat() : 0).*state);
        };
    };
    // A plain command and its workform variant share one state, so they are enabled and disabled
    // together.
    const struct {
        const char* Name;
        const char* Caption;
        int Command;
        bool TRecordCreationStates::*State;
    } creations[] = {
        {"CreateHoldingsAction", "&Create Holdings Record", kCreateHoldings, &TRecordCreationStates::Holdings},
        {"CreateHoldingsFromWorkformAction", "Create Holdings from Workform", kCreateHoldingsFromWorkform,
         &TRecordCreationStates::Holdings},
        {"CreateExpressionAction", "Create &Expression Record", kCreateExpression, &TRecordCreationStates::Expression},
        {"CreateExpressionFromWorkformAction", "Create Expression from Workform", kCreateExpressionFromWorkform,
         &TRecordCreationStates::Expression},
        {"CreateManifestationAction", "Create &Manifestation Record", kCreateManifestation,
         &TRecordCreationStates::Manifestation},
        {"CreateManifestationFromWorkformAction", "Create Manifestation from Workform",
         kCreateManifestationFromWorkform, &TRecordCreationStates::Manifestation},
        {"CreateAnalyticAction", "Create Analytic Record", kCreateAnalytic, &TRecordCreationStates::Analytic},
        {"CreateAuthorityAction", "Create Authority Record(s)...", kCreateAuthority, &TRecordCreationStates::Authority},
    };
    // The command number is copied into the lambda, since the table is gone when this method
    // returns.
    for (const auto& c : creations)
        CreationActions.push_back(
            action(c.Name, c.Caption, [this, command = c.Command] { CreateRecord(command); }, creation(c.State)));

    const struct {
        const char* Name;
        const char* Caption;
        int Command;
    } outputs[] = {{"PrintAction", "&Print...", kOutputPrint},
                   {"PrintTreeAction", "&Print Tree...", kOutputPrintTree},
                   {"SaveAction", "&Save...", kOutputSave},
                   {"EmailAction", "&E-mail...", kOutputEmail}};
    for (const auto& o : outputs)
        OutputActions.push_back(action(o.Name, o.Caption, [this, command = o.Command] { OutputRecord(command); },
                                       [this, command = o.Command](ui::TAction* a) {
                                           // Output needs a shown object; Print Tree also needs a
                                           // linked record, as there is no tree to print
                                           // otherwise.
                                           a->SetEnabled(currentObject_ &&
                                                         (command != kOutputPrintTree || linkedRecord_));
                                       }));

    // The request-count actions and the merge ones follow the tab and the record.
    for (ui::TAction* a : {RequestsAction, ItemBookingsAction, HoldBibAction, MergeBibAction, ReleaseBibAction})
        a->OnUpdate = [this](TObject*) { UpdateCommandActions(); };

    // Buttons have no update handler here, so the members behind them test for a missing record
    // themselves.
    RequestBibButton->OnClick = [this](TObject*) { PlaceTitleRequest(); };
    AgencyReqButton->OnClick = [this](TObject*) { PlaceAgencyRequest(); };
    AddItemButton->OnClick = [this](TObject*) { AddItem(); };
}

// Sets the states of five actions in one pass, and is the update handler of all five. Whichever is
// updated first brings the others in line with the same tab and record.
void TOPACRecordViewForm::UpdateCommandActions()
{
    const int tab = RecordViewPage->GetActivePageIndex();
    const bool patronFormat = Flag(kPatronFormatFlag);
    // Requests: the item's on Items, the title's on Full and MARC.
    RequestsAction->SetEnabled(false);
    // Starts from disabled and enables on the tabs that qualify. On other tabs the last caption
    // stays, on a disabled action.
    if (currentMARC_ && !currentMARC_->IsAuthority() && !patronFormat) {
        if (tab == rvpItems) {
            RequestsAction->SetEnabled(true);
            RequestsAction->SetCaption("Item Requests");
        } else if (tab == rvpFull || tab == rvpMARC) {
            RequestsAction->SetEnabled(true);
            RequestsAction->SetCaption("Bib Requests");
        }
    }
    // Bookings: an item whose class offers them (third value 2 of its general 18 entry).
    const TItemRecord* selected = tab == rvpItems && !patronFormat ? ItemFrame->GetSelectedItem(false) : nullptr;
    // Without a selected item the test ends before the class lookup, so the null pointer is not
    // followed.
    ItemBookingsAction->SetEnabled(selected &&
                                   TItemClasses(GetConnection()).FindByCode(selected->GetItemClass()).Booking == 2);

    // Merge: on Full or MARC, a bibliographic record; in a consortium only
    // when every item lies where the user may go.
    const bool mergeTab = tab == rvpFull || tab == rvpMARC;
    const bool bib = currentMARC_ && currentMARC_->GetRecordKind() == kRecordKindBib;
    // Stays true outside a consortium and where there is no catalogue record to take items from;
    // the loop can only turn it to false.
    bool itemsAccessible = true;
    if (bib && Flag(kConsortiumParameter) && OPAC()) {
        const TConsortiumLocationManager locations(GetConnection());
        IOPACRecord* opac = OPAC();
        // Items are numbered from 1. The loop stops at the first item in a place the user may not
        // go, and entries that are not item records do not count against the merge.
        for (int n = 1; n <= opac->GetItemCount() && itemsAccessible; ++n)
            if (auto* item = dynamic_cast<TItemRecord*>(opac->GetItem(n)))
                itemsAccessible = locations.IsAccessibleLocation(item->GetLocation());
    }
    // Becomes -1 when there is no record or its control number is not numeric.
    const int64_t shown = currentMARC_ ? NumberOrNone(TMARCGeneralAdapter::GetControlNumber(currentMARC_)) : -1;
    HoldBibAction->SetEnabled(mergeTab && bib && itemsAccessible);
    // With title 40 held, merging is off while 40 is shown and on for 41, since a title cannot be
    // merged into itself.
    MergeBibAction->SetEnabled(mergeTab && bib && itemsAccessible && heldBibForMerge_ != -1 &&
                               heldBibForMerge_ != shown);
    // Releasing does not depend on the shown record, so a hold can be dropped while an authority
    // is on the screen.
    ReleaseBibAction->SetEnabled(mergeTab && heldBibForMerge_ != -1);
}

// ---- Requests

void TOPACRecordViewForm::PlaceTitleRequest()
{
    if (!currentMARC_) return;
    try {
        auto request = std::make_unique<TXarHRLPRequest>(GetConnection());
        request->SetField(2, kBibRecordType);
        request->SetField(1, 1);
        request->SetField(6, 3);
        request->SetText(2, TMARCGeneralAdapter::GetControlNumber(currentMARC_));
        // The request is moved into the dialog service, which owns it from here on. Without a
        // service the request is dropped and no window opens.
        if (auto service = GetCircDeskWindowService())
            service->ShowNewRequestDialog(GetConnection(), std::move(request), nullptr, 0);
    } catch (const EAssertionFailed&) {
        // Caught ahead of the general handler so that an assertion failure travels on instead of
        // ending in an error box. The other commands with this pair of handlers do the same.
        throw;
    } catch (const Exception& e) {
        CommandErrorBox(e.Message());
    }
}

// Takes a reply of whatever type arrives: the cast gives null for other types, and those are
// ignored. Success is announced when the service accepts the reply; a refused one gets no message
// from this method.
void TOPACRecordViewForm::HandleRequestResponse(TXarPDU& response)
{
    auto* reply = dynamic_cast<TXarHRLPResponse*>(&response);
    if (reply && GetRecordRequestService()->CheckPlaceResponse(*reply, kRecordViewSection))
        ui::MessageDlg("A new request has been added successfully!", ui::TMsgDlgType::mtInformation, ui::mbOK);
}

// The active tab decides what is asked for. On Items it is the selected item by its barcode,
// elsewhere the title by its control number.
void TOPACRecordViewForm::ShowRequests()
{
    if (!currentMARC_) return;
    if (RecordViewPage->GetActivePageIndex() == rvpItems) {
        TItemRecord* item = ItemFrame->GetSelectedItem(false);
        if (!item) {
            CommandErrorBox("You must first select an item to place a request.");
            return;
        }
        GetRecordRequestService()->ShowItemRequests(GetConnection(), item->GetBarcode());
        return;
    }
    GetRecordRequestService()->ShowBibRequests(
        GetConnection(), static_cast<int32_t>(NumberOrNone(TMARCGeneralAdapter::GetControlNumber(currentMARC_))));
}

// Opens the agency request window or explains why it cannot. The prerequisites are loaded first,
// and the outcome then depends on them and on the number of items. With no items the last message
// is shown, even if another request exists.
void TOPACRecordViewForm::PlaceAgencyRequest()
{
    if (!currentMARC_) return;
    try {
        const std::string control = TMARCGeneralAdapter::GetControlNumber(currentMARC_);
        const TAgencyPrerequisites prerequisites =
            GetRecordRequestService()->LoadAgencyPrerequisites(GetConnection(), control);
        // Prerequisites that did not load say nothing about the title, so neither the window nor a
        // refusal follows.
        if (!prerequisites.Loaded) return;
        // A shown object that is not a catalogue record counts as having no items.
        const int items = OPAC() ? OPAC()->GetItemCount() : 0;
        if (!prerequisites.AgencyRequestExists && items > 0) {
            TAgencyRequestStart start;
            start.ControlNumber = control;
            start.ISBN = prerequisites.ISBN;
            start.Title = TMARCGeneralAdapter::GetTitle(currentMARC_, false);
            start.Author = TMARCGeneralAdapter::GetAuthor(currentMARC_);
            start.ItemCount = items;
            // Without a connection the location and its name keep the values they were constructed
            // with.
            if (TConnection* connection = GetConnection()) {
                TCirculationParameters& circulation = connection->GetCirculationParameters();
                start.Location = circulation.GetLocation();
                // Replaced before the name is looked up, so number and name belong together.
                if (start.Location <= 0) start.Location = TCirculationParameters::DefaultLocation;
                start.LocationName = circulation.GetLocationName(start.Location);
            }
            GetRecordRequestService()->ShowAgencyRequest(this, GetConnection(), start);
        } else if (items > 0) {
            CommandErrorBox("An agency request cannot be placed because another agency request exists for this title.");
        } else {
            CommandErrorBox("An agency request cannot be placed because there are no items attached to this "
                     "bibliographic record.");
        }
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        CommandErrorBox(e.Message());
    }
}

// ---- Items

void TOPACRecordViewForm::AddItem()
{
    // A window that is already open blocks a second one; addItemWindow_ is cleared when that
    // window is destroyed.
    if (!currentMARC_ || addItemWindow_) return;
    // The selected item is handed over as well when the Items page is visible; otherwise the
    // pointer is null.
    const TItemRecord* copy = PageVisible(rvpItems) ? ItemFrame->GetSelectedItem(false) : nullptr;
    // The item window can outlive this form. Its callbacks hold a weak pointer to commandsAlive_
    // and test it before they touch a member.
    std::weak_ptr<bool> alive = commandsAlive_;
    TItemInformationForm* window = TItemInformationForm::CreateItem(
        *currentMARC_, copy,
        [this, alive](TItemInformationForm*, int32_t) {
            if (!alive.expired()) RefreshRecord();
        },
        GetConnection());
    // No window came up, so nothing is remembered and the button stays as it is.
    if (!window) return;
    addItemWindow_ = window;
    // The window says when it goes; this window may be gone first.
    ui::TNotifyEvent previous = window->OnDestroy;
    // The handler already on the window is kept and called first, even when this form is gone. The
    // members are touched after the test for that.
    window->OnDestroy = [this, alive, previous](TObject* sender) {
        if (previous) previous(sender);
        if (alive.expired()) return;
        addItemWindow_ = nullptr;
        UpdateAddItemButton();
    };
    UpdateAddItemButton();
}

// Does nothing without a selected item, and shows no message, unlike the request command.
void TOPACRecordViewForm::ShowItemBookings()
{
    if (TItemRecord* item = ItemFrame->GetSelectedItem(false))
        GetRecordRequestService()->ShowItemBookings(GetConnection(), item->GetBarcode());
}

void TOPACRecordViewForm::SearchItemUnits()
{
    if (!currentMARC_) return;
    try {
        ShowItemUnitsSearch(this, GetConnection(), currentMARC_);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        CommandErrorBox(e.Message());
    }
}

void TOPACRecordViewForm::RelinkItems()
{
    if (!GetConnection() || !currentMARC_) return;
    // The refresh is handed over as a callback, so the relinking code decides when the window is
    // read again.
    RelinkHeldItems(GetConnection(), currentMARC_, [this] { RefreshRecord(); });
}

void TOPACRecordViewForm::ChangeItemOrder()
{
    const int tab = RecordViewPage->GetActivePageIndex();
    IOPACRecord* opac = OPAC();
    // Tests the tab again, because the command may run after the tab has changed since the last
    // update.
    if ((tab != rvpItems && tab != rvpHoldings) || !opac) return;
    // Keeps the user out of this window while the order is being changed. It must be enabled again
    // on both ways out.
    SetEnabled(false);
    try {
        ShowChangeItemOrder(GetConnection(), *opac, [this] { UpdateItems(); });
    } catch (...) {
        // Undoes the disabling before the exception goes on; otherwise the window would stay
        // blocked.
        SetEnabled(true);
        throw;
    }
    SetEnabled(true);
}

// ---- Holdings

void TOPACRecordViewForm::ViewHoldingsRecord()
{
    try {
        TMARCRec* holdings = GetSelectedHoldingsRecord();
        // Does nothing when no holdings record is selected or there is no connection.
        if (holdings && GetConnection())
            ShowHoldingsRecord(*GetConnection(), TMARCGeneralAdapter::GetControlNumber(holdings), false);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        CommandErrorBox(e.Message());
    }
}

void TOPACRecordViewForm::CheckInSerials()
{
    TMARCRec* holdings = GetSelectedHoldingsRecord();
    if (!holdings) return;
    // Stays empty when no title is shown; the check-in window is then opened with the holdings
    // record alone.
    TPartialPtr<TMARCRec> bib;
    if (currentMARC_) bib = currentMARC_->Clone();
    // Both records go over as clones, so the check-in window does not depend on what this form
    // shows next.
    GetOPACWindows().ShowSerialsCheckIn(GetConnection(), std::move(bib), holdings->Clone());
}

void TOPACRecordViewForm::HoldHoldingsForRelink()
{
    IOPACRecord* opac = OPAC();
    if (!opac) return;
    THoldingsRelinker& relinker = THoldingsRelinker::Instance();
    // A new hold replaces the earlier one instead of adding to it. The return above comes before
    // this, so without a catalogue record the earlier hold is kept.
    relinker.Clear();
    for (int index = 0; index < HoldingsListBox->GetItems().GetCount(); ++index) {
        if (!HoldingsListBox->GetItems().GetItem(index)->GetSelected()) continue;
        // List rows count from 0 and the mapping takes them from 1, so the first row is asked for
        // as 1. The mapping turns a row into the number of its holdings record.
        TXarRecord* holdings = opac->GetHoldingsRecord(MapHoldingsRow(index + 1));
        // A row without a record, or whose record has no MARC data, is passed over.
        if (TMARCRec* marc = holdings ? holdings->GetMARCRecord() : nullptr) relinker.AddHoldings(marc, GetConnection());
    }
}

void TOPACRecordViewForm::RelinkHoldings()
{
    if (!currentMARC_) return;
    THoldingsRelinker::Instance().Relink(currentMARC_);
    // Read again so that the relinked holdings appear under this title.
    RefreshRecord();
}

// Clears the shared relinker, so the hold ends for other users of that instance too.
void TOPACRecordViewForm::ReleaseHoldings() { THoldingsRelinker::Instance().Clear(); }

void TOPACRecordViewForm::StartBulkCheckIn()
{
    if (!currentMARC_) return;
    // Trimmed first, because a control number that is not numeric, such as "ab12", is passed on as
    // this text.
    std::string control = TrimmedText(TMARCGeneralAdapter::GetControlNumber(currentMARC_));
    // A numeric control number goes without its leading zeros.
    if (const int64_t number = NumberOrNone(control); number >= 0) control = std::to_string(number);
    GetRecordViewModuleService()->StartBulkCheckIn(GetConnection(), control);
}

// ---- Merge

void TOPACRecordViewForm::HoldBibForMerge()
{
    // Only the number is remembered, not the record, so the hold outlasts the move to another
    // title. -1 means that nothing is held.
    if (currentMARC_)
        heldBibForMerge_ = static_cast<int32_t>(NumberOrNone(TMARCGeneralAdapter::GetControlNumber(currentMARC_)));
}

void TOPACRecordViewForm::MergeBib()
{
    // Repeats the conditions of the action for callers that come without it.
    if (!currentMARC_ || heldBibForMerge_ == -1) return;
    const std::string shown = TrimmedText(TMARCGeneralAdapter::GetControlNumber(currentMARC_));
    // Compared as numbers, so "0040" is recognised as the held title 40 and is not merged into
    // itself.
    if (NumberOrNone(shown) == heldBibForMerge_) return;
    // The held record is kept; the shown one is merged into it.
    TMerger(GetConnection(), nullptr).Merge("DEFAULT", std::to_string(heldBibForMerge_), 1, shown);
}

// -1 is the mark for no hold that the update handler and the merge test for.
void TOPACRecordViewForm::ReleaseBib() { heldBibForMerge_ = -1; }

// ---- Output

std::shared_ptr<TExportDataSet> TOPACRecordViewForm::ExportData(bool forPrint, bool wholeTree)
{
    TConnection* connection = GetConnection();
    // The whole tree takes precedence, before the print flag or the tab is looked at.
    if (wholeTree) return std::make_shared<TExportBibTreeData>(LinkedBibStringTree, connection, "View Record");
    if (forPrint && linkedRecord_) {
        // The tree as it is shown, each node's record fetched.
        return std::make_shared<TExportBibTreeViewData>(
            LinkedBibStringTree, connection, "View Record", [this](ui::TVirtualNode* node) {
                // A node that stands for no linked record gives -1, and the callback answers with
                // an empty text instead of a number.
                const TLinkedTreeNode* linked = LinkedNodeOf(node);
                const int id = linked ? linked->EntityId() : -1;
                return id < 0 ? std::string() : std::to_string(id);
            });
    }
    // On Items and Holdings the record goes out together with its children, of kind "I" or "H"
    // according to the tab. Other tabs export the record alone.
    const int tab = RecordViewPage->GetActivePageIndex();
    if (tab == rvpItems || tab == rvpHoldings) {
        auto data = std::make_shared<TExportBibRecordWithChildren>(currentObject_, connection);
        data->SetChildKind(tab == rvpItems ? "I" : "H");
        return data;
    }
    return CreateSingleRecordExport(currentObject_, connection);
}

// Builds the data for one output command and passes it to the output service. Nothing happens
// without a shown object or a service.
void TOPACRecordViewForm::OutputRecord(int command)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!currentObject_ || !output) return;
    // Both print commands become 30. Print Tree therefore asks ExportData for print data and the
    // whole tree at once, and the tree wins there.
    const int outputCommand = command == kOutputSave ? 31 : command == kOutputEmail ? 32 : 30;
    std::shared_ptr<TExportDataSet> data = ExportData(outputCommand == 30, command == kOutputPrintTree);
    // The item list prints its wrapped columns side by side.
    const bool columns = RecordViewPage->GetActivePageIndex() == rvpItems &&
                         dynamic_cast<TExportBibRecordWithChildren*>(data.get()) != nullptr;
    // The data is moved away here, so whether it has children had to be found out before this
    // call.
    output->Output(outputCommand, std::move(data), columns);
}

// ---- Acquisitions

void TOPACRecordViewForm::AddToPurchaseOrder()
{
    if (!currentMARC_) return;
    IRecordViewModuleService& service = *GetRecordViewModuleService();
    const std::vector<std::string> orders = service.OpenPurchaseOrders();
    // No open order means nothing to add to, and the command ends without a message.
    if (orders.empty()) return;
    // A single open order is taken without asking, as index 0; with more the user is asked.
    const int chosen = orders.size() == 1 ? 0 : service.SelectPurchaseOrder(orders);
    // The choice is an index into the list just fetched. A negative or too large value adds
    // nothing.
    if (chosen >= 0 && chosen < static_cast<int>(orders.size()))
        service.AddToPurchaseOrder(chosen, GetConnection(), *currentMARC_);
}

}  // namespace halvex
