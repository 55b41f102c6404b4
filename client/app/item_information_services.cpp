/*
 * Opens the windows that the item list, Item Information and Patron Information ask for but do not
 * know themselves. Install registers service objects behind interfaces, and a menu action then
 * calls the interface, whose method here forwards to the form or search manager concerned. The
 * classes hold no state, so everything a window needs travels in the arguments, except that item
 * groups use the handler's current connection. Install fills the two link slots only when they are
 * free, and Remove empties them only when they still hold the objects from here.
 */
#include "client/app/item_information_services.h"

#include <typeinfo>

#include "client/acqz/serials/patron_routing_form.h"
#include "client/cat/items/duplicate_barcode_records.h"
#include "client/cat/items/groups/item_group_windows.h"
#include "client/cat/items/item_booking_form.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_update_services.h"
#include "client/cat/items/item_window_links.h"
#include "client/circ/history/circ_audit_form.h"
#include "client/circ/desk/checkin_form.h"
#include "client/circ/desk/circ_renew_form.h"
#include "client/circ/desk/patron_access.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/stack_events/asr_item_events.h"
#include "client/circ/patron_editor/patron_address_labels.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/search/notes_search_manager.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/output/labels/append_label_form.h"
#include "client/output/labels/label_file_handler.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace {

constexpr int kUseBibRecordNumber = 12101;

// The title of a record id, opened at once as the catalogue opens a search;
// kind 3 marks the search as a parent record's.
void OpenTitle(TConnection* connection, int32_t bibId, std::uint8_t kind, std::uint32_t present)
{
    if (!connection) return;
    // The record number is searched as a term in the connection's default database, so opening a
    // title takes the same path as a user's search.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                        connection->GetDefaultDatabase(), present,
                                                        kUseBibRecordNumber, std::to_string(bibId));
    // Kind 0 means the search keeps the kind it was created with.
    if (kind != 0) search->SetSearchKind(kind);
    TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
}

// A new "Patron Information" window on the activity found by the use.
void OpenPatronActivity(TConnection* connection, int32_t id, const char* use)
{
    if (!connection) return;
    TCircPatInfoForm* window = TCircPatInfoForm::CreateFor(connection);
    window->ShowPatronActivity(std::to_string(id), use);
    // The window is made before the search has shown whether there is anything to display. If it
    // is still invisible afterwards, nothing was found, and it has to be released or it would stay
    // behind unseen.
    if (!window->GetVisible()) window->Release();
}

class TItemInformationWindowService : public IItemWindowService {
public:
    void ShowItem(const std::string& id, const std::string& idType, TMARCRec* holdings, TMARCRec* bib,
                  TConnection* connection, std::function<void()> itemChanged) override
    {
        // The form takes bib before holdings, the reverse of this method's own order. Both are
        // TMARCRec pointers, so the compiler would not notice if they were swapped.
        TItemInformationForm* window = TItemInformationForm::ShowItem(id, idType, connection, bib, holdings);
        // The handler is set only for a callback that can be called; invoking an empty
        // std::function would throw. With no callback, the window keeps the handler it has.
        if (window && itemChanged)
            window->OnItemChanged = [itemChanged](TItemInformationForm*, int32_t) { itemChanged(); };
    }
    // The item list asks for groups without a connection: they go over the
    // current one.
    void CreateItemGroup(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings) override
    {
        TItemGroupWindows(CurrentConnection()).CreateItemGroup(bib, groupOwner, std::move(holdings));
    }
    void ShowItemGroups(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings,
                        int32_t groupId) override
    {
        TItemGroupWindows(CurrentConnection()).ShowItemGroups(bib, groupOwner, std::move(holdings), groupId);
    }
    int CreateGroups(int kind, TObject* groupOwner) override
    {
        return TItemGroupWindows(CurrentConnection()).CreateGroups(kind, groupOwner);
    }

private:
    // Gives null both when no handler exists and when the handler has no current connection, so
    // the group windows may be constructed with a null connection.
    static TConnection* CurrentConnection()
    {
        TConnectionHandler* handler = GetConnectionHandler();
        return handler ? handler->GetCurrentConnection() : nullptr;
    }
};

class TShellItemUpdateDialogs : public IItemUpdateDialogs {
public:
    bool Confirm(const std::string& text) override
    {
        // Only Yes counts as consent; No and closing the box both give false.
        return ui::MessageDlg(text, ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) == ui::mrYes;
    }
    bool Warn(const std::string& text) override
    {
        return ui::MessageDlg(text, ui::TMsgDlgType::mtWarning, ui::mbYesNo) == ui::mrYes;
    }
    void ShowError(const std::string& text) override { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
    // The window's own "Messages" window takes the lines.
    std::shared_ptr<IMessageReporter> NewMessageWindow() override { return nullptr; }
};

// The windows of other modules that Item Information's menus open: the
// patron activities, the desk, requests, bookings, history, the parent and
// bibliographic records, notes and labels.
class TRequestItemWindowLinks : public TNoItemWindowLinks {
public:
    void ShowPatronActivity(TConnection* connection, int32_t itemId) override
    {
        // The use must suit the kind of id: "128" goes with an item's id, "105" below with a
        // patron's.
        OpenPatronActivity(connection, itemId, "128");
    }
    void ShowRequestingPatron(TConnection* connection, int32_t patronId) override
    {
        OpenPatronActivity(connection, patronId, "105");
    }
    void CheckOut(TConnection*, const std::string& barcode) override
    {
        // The desk window is given no connection; the one passed in is ignored here and in
        // CheckIn.
        TPatronAccessForm::ShowAccess(pakCheckOut, barcode);
    }
    void CheckIn(TConnection*, const std::string& barcode) override
    {
        // The window may not be available, hence the test. The barcode is only put into the item
        // field.
        if (TCircCkInForm* window = ShowCheckInWindow(&ui::Application())) window->ItemNumEdit->SetText(barcode);
    }
    void Renew(TConnection* connection, const std::string& barcode) override
    {
        if (TCircRenewForm* window = TCircRenewForm::ShowRenewWindow(connection)) window->ItemNumEdit->SetText(barcode);
    }
    void ShowHoldingsRecord(TConnection* connection, int32_t holdingsId) override
    {
        // The connection is dereferenced for this call, so null has to be caught first.
        if (connection) halvex::ShowHoldingsRecord(*connection, std::to_string(holdingsId), false);
    }
    void ShowTitle(TConnection* connection, int32_t bibId, bool parentRecord) override
    {
        // For a parent record the kind is 3, which marks the search; otherwise 0 leaves it
        // unmarked. The last argument, 5, becomes the search's present value, where the patron
        // window's link passes 1.
        OpenTitle(connection, bibId, parentRecord ? 3 : 0, 5);
    }
    void ShowMoreNotes(TConnection* connection, const TMARCRec& bib, bool editing, int32_t itemId) override
    {
        // The manager copies what it needs of the record for the call.
        auto copy = bib.Clone();
        // The pointer passed on belongs to copy, which lives until the end of the method and so
        // covers ShowResults too.
        if (auto notes = TNotesSearchManager::CreateForItem(connection, copy.get(), editing, itemId))
            notes->ShowResults(true);
    }
    void ShowBookings(TConnection* connection, const std::string& barcode) override
    {
        TItemBookingForm::ShowForBarcode(connection, barcode);
    }
    void ShowItemRequests(TConnection* connection, const std::string& barcode) override
    {
        // The halvex:: prefix is essential: this method has the same name and parameters as the
        // free function, so without it the method would call itself endlessly. The same holds for
        // the request methods below that share a name with a free function.
        halvex::ShowItemRequests(connection, barcode);
    }
    void ShowBibRequests(TConnection* connection, int32_t bibId) override { halvex::ShowBibRequests(connection, bibId); }
    // An item's history, searched at once.
    void ShowAuditTrail(TConnection* connection, const std::string& barcode) override
    {
        // The empty second argument is the patron barcode, so the trail is limited by item only.
        // The patron window's links pass both barcodes.
        TCircAuditForm::ShowAuditTrail(barcode, "", connection, true);
    }
    void ShowTransactionLog(TConnection* connection, const std::string& barcode) override
    {
        TCircTransLogForm::ShowTransactionLog(barcode, "", connection, true);
    }
    bool ShowASREvents(TConnection* connection, int32_t itemId) override
    {
        return ShowASREventsForItem(connection, itemId);
    }

    // The spine and property labels of the output module.
    void ShowSpineLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib) override
    {
        TAppendLabelForm::ShowItemSpineLabel(connection, item, bib);
    }
    void ShowPropertyLabel(TConnection* connection, TItemRecord& item, const TMARCRec* bib) override
    {
        TAppendLabelForm::ShowItemPropertyLabel(connection, item, bib);
    }
    void ClearSpineLabelFile() override { TLabelFileHandler::ClearSpineLabelFile(); }
    void ClearPropertyLabelFile() override { TLabelFileHandler::ClearPropertyLabelFile(); }
};

// Serves Patron Information, whose links overlap with those of the item window. Where they do,
// both classes call the same forms, so a change to how such a window is opened usually belongs in
// both.
class TRequestPatronInfoLinks : public IPatronInfoLinks {
public:
    void ShowItemRequests(TConnection* connection, const std::string& itemBarcode) override
    {
        halvex::ShowItemRequests(connection, itemBarcode);
    }
    void ShowHoldingsRequests(TConnection* connection, int holdingsId) override
    {
        halvex::ShowHoldingsRequests(connection, holdingsId);
    }
    void ShowTransactionLog(TConnection* connection, const std::string& itemBarcode,
                            const std::string& patronBarcode) override
    {
        TCircTransLogForm::ShowTransactionLog(itemBarcode, patronBarcode, connection, true);
    }
    void ShowItemBookings(TConnection* connection, const std::string& itemBarcode) override
    {
        TItemBookingForm::ShowForBarcode(connection, itemBarcode);
    }
    // The open "Patron Routing" (or a new one) on a copy of the patron.
    void OpenPatronRouting(TConnection* connection, const TMARCRec& patron) override
    {
        TPatronRoutingForm::ShowForPatron(connection, patron);
    }
    void PrintAddressLabel(const TMARCRec& patron) override { TPatronAddressLabelPrinter::PrintLabel(&patron); }
    // Uses kind 0, so the title never opens as a parent record's.
    void ShowBibliographicRecord(TConnection* connection, int bibId) override { OpenTitle(connection, bibId, 0, 1); }
    void ShowAuditTrail(TConnection* connection, const std::string& itemBarcode,
                        const std::string& patronBarcode) override
    {
        // Item barcode first, patron barcode second. Both are strings, so exchanged arguments
        // would compile and search for the wrong thing.
        TCircAuditForm::ShowAuditTrail(itemBarcode, patronBarcode, connection, true);
    }
};

}  // namespace

void InstallItemInformationWindows()
{
    SetItemWindowService(std::make_shared<TItemInformationWindowService>());
    SetItemUpdateDialogs(std::make_shared<TShellItemUpdateDialogs>());
    // The exact type is compared on purpose. TRequestItemWindowLinks derives from
    // TNoItemWindowLinks, so a dynamic_cast would match any derived links too and replace ones
    // that were set earlier.
    if (typeid(GetItemWindowLinks()) == typeid(TNoItemWindowLinks))
        SetItemWindowLinks(std::make_shared<TRequestItemWindowLinks>());
    // Here a free slot is a null pointer, so links that are already set stay.
    if (!GetPatronInfoLinks()) SetPatronInfoLinks(std::make_shared<TRequestPatronInfoLinks>());
    // The server's challenge for a barcode on several patrons or items.
    RegisterDuplicateBarcodeRecordClasses();
    // "Patron Record" of the booking window; a window that found nothing goes.
    TItemBookingForm::SetPatronWindowOpener([](TConnection* connection, const std::string& barcode) {
        // Follows the same pattern as OpenPatronActivity, but looks the patron up by barcode.
        TCircPatInfoForm* window = TCircPatInfoForm::CreateFor(connection);
        window->ShowPatronRecord(barcode);
        if (!window->GetVisible()) window->Release();
    });
}

void RemoveItemInformationWindows()
{
    SetItemWindowService(nullptr);
    SetItemUpdateDialogs(nullptr);
    TItemBookingForm::SetPatronWindowOpener(nullptr);
    // Links set by someone else are left in place; only the class installed above is taken out.
    // The services and the opener before it are cleared without such a test, just as they were set
    // without one.
    if (typeid(GetItemWindowLinks()) == typeid(TRequestItemWindowLinks)) SetItemWindowLinks(nullptr);
    if (std::dynamic_pointer_cast<TRequestPatronInfoLinks>(GetPatronInfoLinks())) SetPatronInfoLinks(nullptr);
}

}  // namespace halvex
