/*
 * Connects the holdings view to windows and managers of other modules: claims, routing lists,
 * reminders, items, requests, notes and spine labels. The view calls through the installed service
 * object, which opens the matching window and passes on the connection and record it was given.
 * The object holds no state; where the view itself is needed, it is fetched through
 * TOPACHoldingsViewForm::Instance() at the time of the call. Item creation also reports back to
 * the view, through callbacks that outlive the call.
 */
#include "client/app/holdings_view_services.h"

#include <charconv>
#include <functional>
#include <memory>
#include <string>

#include "client/acqz/claims/claims_form.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/serials/serials_routing_form.h"
#include "client/app/reminder_window_services.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/circ/asr/asr_manager.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/search/notes_search_manager.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_file_handler.h"
#include "utilities/language/utility_routines.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

class TProgramHoldingsViewServices : public TDefaultHoldingsViewServices {
public:
    // The holdings record's serial claims; the first show is modal, so the
    // window made here goes when it is closed.
    void ShowClaims(TConnection* connection, const std::string& holdingsId) override
    {
        if (!connection) return;
        // Must be asked before FindOrCreate, since afterwards a window exists in either case. A
        // claims window that was already open is only reused and must not be freed below.
        const bool made = !FindFormByClass("TClaimsForm");
        TClaimsForm* window = TClaimsForm::FindOrCreate(&ui::Application(), connection);
        window->ShowClaims(holdingsId, "", TClaimsForm::kKindSerial, true);
        if (made) ui::TComponent::Free(window);
    }
    bool OffersClaims() const override { return true; }
    bool OffersReminders() const override { return true; }
    bool OffersCheckIn() const override { return true; }
    // A new routing list window on a copy of the holdings record.
    void ShowRoutingList(TConnection* connection, const TMARCRec& holdings, const std::string& bibId) override
    {
        TSerialsRoutingForm::ShowForHoldings(connection, holdings, bibId);
    }
    bool OffersRoutingList() const override { return true; }
    // A user reminder of the viewed holdings record; the window keeps its
    // own copy of the record.
    void AddReminder(TConnection* connection, TMARCRec& holdings) override
    {
        TOPACHoldingsViewForm* view = TOPACHoldingsViewForm::Instance();
        // The reminder window is requested for the open view, so nothing happens when no view is
        // open.
        if (!connection || !view) return;
        TSerialsAddRemindersForm* window = TSerialsAddRemindersForm::GetAddReminderForm(view);
        // A window that already has a connection keeps it; the argument only fills an empty one.
        if (!window->GetConnection()) window->SetConnection(connection);
        window->SetHoldingsRecord(&holdings);
        window->Show();
    }
    void ShowReminders(TConnection* connection, int holdingsId) override
    {
        OpenSerialReminders(TOPACHoldingsViewForm::Instance(), connection, holdingsId);
    }
    void CreateItem(TConnection* connection, TMARCRec& holdings, TMARCRec*, TXarRecord* copyFrom,
                    std::function<void()> added, std::function<void()> closed) override
    {
        TOPACHoldingsViewForm* view = TOPACHoldingsViewForm::Instance();
        // The view's callbacks are run only while that view is still the open one.
        const auto viewOpen = [view] { return view && TOPACHoldingsViewForm::Instance() == view; };
        // The new window can stay open after this call, so the lambdas capture by value. viewOpen
        // only compares the stored pointer and never dereferences it, so it may be asked after the
        // view is gone. If no view was open at the start, it stays false and neither callback runs
        // from the window. A copyFrom that is null or no TItemRecord arrives as null.
        TItemInformationForm* window = TItemInformationForm::CreateItem(
            holdings, dynamic_cast<TItemRecord*>(copyFrom),
            [added, viewOpen](TItemInformationForm*, int32_t) {
                if (added && viewOpen()) added();
            },
            connection);
        // No window means no OnDestroy will ever come, so closed is run here to let the caller
        // finish.
        if (!window) {
            if (closed) closed();
            return;
        }
        // The handler already on the window is kept and run first; simply assigning a new one
        // would drop it.
        ui::TNotifyEvent previous = window->OnDestroy;
        window->OnDestroy = [previous, closed, viewOpen](TObject* sender) {
            if (previous) previous(sender);
            if (closed && viewOpen()) closed();
        };
    }
    // A stack request for a part the holdings record does not list as an item.
    void RequestUnlistedPart(TConnection* connection, TMARCRec& holdings) override
    {
        TSingleton<TASRManager>::Instance().RequestForItem(&holdings, nullptr, connection);
    }
    void ShowHoldingRequests(TConnection* connection, const std::string& holdingsId) override
    {
        int32_t id = 0;
        // Empty text, text without a leading number and values beyond 32 bits open nothing. Only
        // the error code is tested, so "77" and "77x" both give 77.
        if (std::from_chars(holdingsId.data(), holdingsId.data() + holdingsId.size(), id).ec != std::errc()) return;
        ShowHoldingsRequests(connection, id);
    }
    void ShowNotes(TConnection* connection, TMARCRec& holdings, TMARCRec*, int holdingsId, int itemId,
                   bool mayEdit) override
    {
        // An itemId of -1 selects the notes of the holdings record itself, found by holdingsId.
        // With any other value the notes are those of that item, and holdingsId is not used.
        std::shared_ptr<TNotesSearchManager> notes =
            itemId == -1 ? TNotesSearchManager::CreateForHoldings(connection, &holdings, mayEdit, holdingsId)
                         : TNotesSearchManager::CreateForItem(connection, &holdings, mayEdit, itemId);
        if (notes) notes->ShowResults(true);
    }

    // The holdings spine labels of the output module.
    void AppendSpineLabel(TConnection* connection, TMARCRec& holdings, TMARCRec* bib) override
    {
        TAppendLabelForm::ShowHoldingsSpineLabel(connection, holdings, bib);
    }
    void ClearSpineLabelFile() override { TLabelFileHandler::ClearHoldingsSpineLabelFile(); }
    bool OffersLabels() const override { return true; }
};

}  // namespace

void InstallHoldingsViewServices() { SetHoldingsViewServices(std::make_shared<TProgramHoldingsViewServices>()); }

void RemoveHoldingsViewServices() { SetHoldingsViewServices(nullptr); }

}  // namespace halvex
