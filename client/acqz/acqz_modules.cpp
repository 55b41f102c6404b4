/*
 * Builds the acquisitions actions that open windows, and supplies the texts those windows look up
 * by name or code. One constant table drives the actions: the acquisitions module makes an action
 * from each row, and a shared map, built once from the same rows, holds the window request to
 * open. A handler copies that request, fills in what is known only at the click, and passes it to
 * OpenModuleWindow. The other modules mostly hand a table of texts to their base class and
 * translate codes through it. The callbacks installed at the end read two of these modules through
 * global pointers, which they check at each call.
 */
#include "client/acqz/acqz_modules.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "client/acqz/edifact/edifact_tracker_records.h"
#include "client/opac/narrowing/filter_lists.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/coded_names.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/shell/module_actions.h"
#include "client/opac/opac_commands.h"
#include "client/output/file_chooser.h"
#include "client/protocol/search_types_module.h"
#include "client/serials/serials_value_strings.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/singleton.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// One row per action. The rows are filled by position, so a new field belongs at the end or must
// be added to every row. Texts that do not apply are empty strings and not null, because the code
// reads their first character without a check.
struct TAcqActionRow {
    // The key that joins the row to its action, its window request and its caption. It must be
    // unique: with a duplicate the request map would keep the last row while OnConnection would
    // read the first.
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Window;  // empty: no window (the action does nothing or has its own handler)
    char Pattern;
    int Mode;
    // Tells apart rows that open the same window in the same mode. AddOrdersAction and
    // CopyOrdersAction both use TAcqzPORequestForm with wmAdd, and only the mark "copy" makes the
    // second one a copy.
    const char* Mark;
    bool Modal;
    bool OnConnection;  // the window is given the current connection
    // Separates the uses of a shared window: TViewUpdateRequestForm gets 0 from the box actions
    // and 2 from the box shipment actions. The other rows hold -1.
    int Kind;
    int ImageIndex;
};

// In the order of the acquisitions menus.
const TAcqActionRow kAcqActions[] = {
    {"AddOrdersAction", "&Add...", "Add Purchase Order", "TAcqzPORequestForm", 'M', wmAdd, "", false, false, -1, 4},
    {"UpdateOrdersAction", "&Update...", "Update Purchase Order", "TAcqzPORequestForm", 'M', wmUpdate, "", false, false, -1, -1},
    {"ViewOrdersAction", "&View...", "View Purchase Order", "TAcqzPORequestForm", 'M', wmView, "", false, false, -1, -1},
    {"DeleteOrdersAction", "&Delete...", "Delete Purchase Order", "TAcqzPORequestForm", 'M', wmDelete, "", false, false, -1, -1},
    {"CancelOrdersAction", "Ca&ncel...", "Cancel Purchase Order", "TAcqzPORequestForm", 'M', wmCancel, "", false, false, -1, -1},
    {"SubscriptionRenewalAction", "Renew...", "", "TAcqzPORequestForm", 'M', wmRenew, "", false, false, -1, -1},
    {"CopyOrdersAction", "&Copy...", "Copy Purchase Order", "TAcqzPORequestForm", 'M', wmAdd, "copy", false, false, -1, -1},
    {"SendOrdersAction", "&Send Orders...", "Send Purchase Orders", "TAcqzSendOrderForm", 'M', wmNone, "allOutstanding", false, false, -1, -1},
    {"AddUpdateReceiptsAction", "&Add/Update...", "Add/Update Receipts", "TAcqzReceiptsRequestForm", 'M', wmAdd, "", false, false, -1, 6},
    {"ViewReceiptsAction", "&View...", "View Receipts", "TAcqzReceiptsRequestForm", 'M', wmView, "", false, false, -1, -1},
    {"NewCreditsAction", "&New...", "New Credit", "TCreditRequestForm", 'M', wmAdd, "", false, false, -1, 8},
    {"ViewCreditsAction", "&View...", "View Credit", "TCreditRequestForm", 'M', wmView, "", false, false, -1, -1},
    {"UpdateCreditsAction", "&Update...", "Update Credit", "TCreditRequestForm", 'M', wmUpdate, "", false, false, -1, -1},
    {"DeleteCreditsAction", "&Delete...", "Delete Credit", "TCreditRequestForm", 'M', wmDelete, "", false, false, -1, -1},
    {"AddInvoiceAction", "&Add...", "Add Invoice", "TAcqzInvoiceRequestForm", 'M', wmAdd, "", false, false, -1, 7},
    {"AddEDIInvoiceAction", "Add EDI...", "", "", 'N', wmNone, "", false, false, -1, -1},
    {"ViewInvoiceAction", "&View...", "View Invoice", "TAcqzInvoiceRequestForm", 'M', wmView, "", false, false, -1, -1},
    {"UpdateInvoiceAction", "&Update...", "Update Invoice", "TAcqzInvoiceRequestForm", 'M', wmUpdate, "", false, false, -1, -1},
    {"DeleteInvoiceAction", "&Delete...", "Delete Invoice", "TAcqzInvoiceRequestForm", 'M', wmDelete, "", false, false, -1, -1},
    {"NewVoucherAction", "&New...", "New Voucher", "TPaymentRequestForm", 'N', wmNone, "", false, true, -1, 5},
    {"ViewVoucherAction", "&View...", "View Voucher", "TVoucherRequestForm", 'R', wmView, "", false, true, -1, -1},
    {"UpdateVoucherAction", "Update...", "", "TVoucherRequestForm", 'R', wmUpdate, "", false, true, -1, -1},
    {"DeleteVoucherAction", "Delete...", "", "TVoucherRequestForm", 'R', wmDelete, "", false, true, -1, -1},
    {"PayInvoiceAction", "&Pay...", "Pay Invoices", "TPaymentRequestForm", 'N', wmNone, "", false, true, -1, -1},
    {"RemindersAction", "Re&minders...", "Reminders", "TSerialsGeneralRemindersRequestForm", 'M', wmNone, "", false, false, -1, 3},
    {"SetupAccountsAction", "&Setup...", "Setup Accounts", "TAcqzAcctSumForm", 'S', wmNone, "", false, true, -1, -1},
    {"FundTransferAction", "&Fund Transfer", "Fund Transfer", "TAcqzFundTransferForm", 'N', wmNone, "", false, true, -1, -1},
    {"TransmitClaimsAction", "&Transmit Claims", "", "TClaimRequestForm", 'N', wmNone, "", false, true, -1, -1},
    {"SICICheckInAction", "SICI Check-In", "", "TSICICheckinForm", 'S', wmNone, "", false, false, -1, -1},
    {"NewVendorAction", "New Vendor...", "", "TVendorEditForm", 'N', wmAdd, "", false, true, -1, -1},
    {"AddTitleAction", "Add...", "", "TPurchaseRequestForm", 'N', wmAdd, "", false, false, -1, 4},
    {"PurchaseRequestSearchingAction", "Search Purchase Requests", "", "TPurchaseRequestSearchForm", 'N', wmNone, "", false, false, -1, -1},
    {"ImportRecordsToPurchaseRequestAction", "Import Records To Purchase Request...", "", "TPurchaseRequestImportForm", 'N', wmNone, "", true, true, -1, -1},
    {"EDIFACTTrackerAction", "EDIFACT Tracker", "", "TEDIFACTRequestForm", 'N', wmNone, "", false, false, -1, -1},
    {"POSearchByVendorAction", "Search By Vendor", "", "TPOByVendorRequestForm", 'N', wmNone, "", false, false, -1, -1},
    {"ImportEDIMARCRecordsAction", "Import MARC Orders/Requests", "", "TEDIMARCImportForm", 'N', wmNone, "", true, true, -1, -1},
    {"VendorSearchAction", "VendorSearchAction", "", "", 'N', wmNone, "", false, false, -1, -1},
    {"AddSupplementalInvoiceAction", "Add Supplemental", "", "TAcqzInvoiceRequestForm", 'M', wmAdd, "supplemental", false, false, -1, -1},
    {"AddIssueInvoiceAction", "Add Invoice Issue ", "", "TAcqzInvoiceRequestForm", 'R', wmAdd, "issue", false, false, -1, -1},
    {"AddFreightInvoice", "Add Freight Invoice", "", "TAcqzInvoiceRequestForm", 'N', wmAdd, "freight", false, false, -1, -1},
    {"AcqSearchAction", "Search Acquisitions", "Search Acquisitions", "TSearchAcqzForm", 'F', wmNone, "", false, false, -1, -1},
    {"AcqAuditTrailAction", "&Audit Trail...", "", "TAcqAuditForm", 'F', wmNone, "", false, false, -1, -1},
    {"AcqTransactionLogAction", "&Transaction Log...", "", "TAcqTransLogForm", 'F', wmNone, "", false, false, -1, -1},
    {"SearchCreditsAction", "Search Credits", "", "TCreditSearchForm", 'F', wmNone, "", false, false, -1, -1},
    {"SearchVouchersAction", "Search Vouchers", "", "TVoucherSearchForm", 'F', wmNone, "", false, true, -1, -1},
    {"ParticipantBlocksAction", "Participant Blocks", "", "TParticipantBlocksForm", 'F', wmNone, "", false, false, -1, -1},
    {"QelBindingListAction", "Binding List", "", "TBindingListRequestForm", 'R', wmNone, "", false, false, -1, -1},
    {"QelSearchBindingListAction", "Search Binding List", "", "TBindingListSearchForm", 'R', wmNone, "", false, false, -1, -1},
    {"QelAddBindingInvoiceAction", "Add", "", "TBindingInvoiceRequestForm", 'N', wmAdd, "", false, false, -1, -1},
    {"QelUpdateBindingInvoiceAction", "Update", "", "TBindingInvoiceRequestForm", 'N', wmUpdate, "", false, false, -1, -1},
    {"QelViewBindingInvoiceAction", "View", "", "TBindingInvoiceRequestForm", 'N', wmView, "", false, false, -1, -1},
    {"QelAddBoxAction", "Add", "", "TAddBoxForm", 'N', wmAdd, "", false, true, -1, -1},
    {"QelUpdateBoxAction", "Update", "", "TViewUpdateRequestForm", 'N', wmUpdate, "", false, true, 0, -1},
    {"QelViewBoxAction", "View", "", "TViewUpdateRequestForm", 'N', wmView, "", false, true, 0, -1},
    {"QelAddBoxShipmentAction", "Add", "", "TBoxShipmentForm", 'N', wmAdd, "", false, true, -1, -1},
    {"QelUpdateBoxShipmentAction", "Update", "", "TViewUpdateRequestForm", 'N', wmUpdate, "", false, true, 2, -1},
    {"QelViewBoxShipmentAction", "View", "", "TViewUpdateRequestForm", 'N', wmView, "", false, true, 2, -1},
    {"QelShipmentInvoiceAction", "Shipment Invoice", "", "TQelShipmentInvRequestForm", 'R', wmNone, "", false, false, -1, -1},
    {"QelSearchShipmentAction", "Search Shipment", "", "TSearchShipmentsForm", 'R', wmNone, "", false, false, -1, -1},
};

// The invoice request window's captions are legacy texts of this unit.
const std::map<std::string, std::pair<const char*, const char*>> kInvoiceCaptions = {
    {"AddInvoiceAction", {"AddInvoice", "Add Invoice Request"}},
    {"ViewInvoiceAction", {"ViewInvoice", "View Invoice Request"}},
    {"UpdateInvoiceAction", {"UpdateInvoice", "Update Invoice Request"}},
    {"DeleteInvoiceAction", {"DeleteInvoice", "Delete Invoice Request"}},
};

// The map is built on the first call and then lives until the program ends, so pointers to its
// entries stay valid. It is shared: whoever needs a caption or a connection in a request must set
// it on a copy.
std::map<std::string, TWindowRequest>& Requests()
{
    static std::map<std::string, TWindowRequest> requests = [] {
        std::map<std::string, TWindowRequest> made;
        for (const TAcqActionRow& row : kAcqActions) {
            // Tests for an empty text by its first character. AddEDIInvoiceAction and
            // VendorSearchAction are skipped here, so FindRequest answers null for them.
            if (!*row.Window) continue;
            TWindowRequest request;
            request.ClassName = row.Window;
            request.Pattern = row.Pattern;
            request.Mode = row.Mode;
            // An empty mark adds nothing; otherwise a window testing its marks would find one
            // empty entry in the list.
            if (*row.Mark) request.Marks.push_back(row.Mark);
            request.Modal = row.Modal;
            request.Kind = row.Kind;
            made[row.Name] = request;
        }
        return made;
    }();
    return requests;
}

// Reads the flag from the table because the request itself has no place for it. An unknown name
// gives false, the same as a row without the flag.
bool OnConnection(const std::string& name)
{
    for (const TAcqActionRow& row : kAcqActions)
        if (name == row.Name) return row.OnConnection;
    return false;
}

// The texts the acquisitions windows read by name (those with a text of
// their own; the others answer their name).
std::vector<TMessageEntry> AcqMessages()
{
    // The first text of a pair is the key that windows ask for, the second the English wording.
    // Change a key only together with its readers, who would otherwise be shown the key. Blanks at
    // the end and the %s belong to the wording and must survive an edit.
    return {
        {"ClaimsStatusNone", "None"},
        {"NoSelection", "None"},
        {"AccountTypeBinding", "Binding"},
        {"AccountTypeShipping", "Shipping"},
        {"AccountTypeAll", "Material - All"},
        {"AccountTypeMonograph", "Material - Monograph"},
        {"AccountTypeContinuation", "Material - Continuation"},
        {"AccountTypeOther", "Other"},
        {"AccountTypeSpecial", "Special"},
        {"ClaimsStatusWaiting", "Waiting"},
        {"ClaimsStatusCreated", "Created"},
        {"ClaimsStatusSent", "Sent"},
        {"ClaimsStatusFilled", "Filled"},
        {"ClaimsStatusCanceled", "Canceled"},
        {"ClaimsStatusCannotFill", "Unable to fulfill"},
        {"ClaimsStatusSeekOther", "Seeking other alternatives"},
        {"ClaimsStatusDraft", "Draft"},
        {"ClaimsStatusDeleted", "Deleted"},
        {"ClaimsTransmitMethodPrint", "Print"},
        {"ClaimsTransmitMethodEmail", "E-mail"},
        {"ClaimsTransmitMethodEdifact", "EDIFACT"},
        {"ClaimsTransmitMethodEdifactPrint", "EDIFACT & Print"},
        {"ClaimsReasonNoCopies", "No copies received"},
        {"ClaimsReasonWrongItems", "Wrong items supplied"},
        {"ClaimsReasonImperfectItems", "Imperfect items supplied"},
        {"ClaimsReasonTooManyCopies", "Too many copies received"},
        {"ClaimsReasonInsufficientCopies", "Insufficient copies received"},
        {"POCancelError0", "Unknown"},
        {"POCancelError1", "Not transmitted"},
        {"POCancelError2", "Already canceled"},
        {"POCancelError3", "Cannot cancel order lines on COG orders"},
        {"POCancelError4", "A fund account on the order line does not match location of the order "},
        {"POCancelError5", "Order line has been received "},
        {"POCancelError6", "A fund account on the order line has been disabled"},
        {"CreditType0", "Internal"},
        {"CreditType1", "Specific"},
        {"CreditType2", "Prepaid"},
        {"CreditType3", "Internal Order"},
        {"QELTempDirectoryCreateFailed", "Could not create a folder for the receipts in %s."},
        {"NoReceiptTemplateFile", "Sorry, the receipt cannot be printed because the template file is missing."},
        {"ProblemPrintingReceipt", "Sorry, there was a problem printing the receipt."},
        {"ReceiptLeftOut", "This receipt was not printed: "},
        {"POAutoProcessNone", "None"},
        {"POAutoProcessReceive", "Auto Receive"},
        {"POAutoProcessReceiveInvoice", "Auto Receive & Invoice"},
        {"POAutoProcessReceiveInvoicePay", "Auto Receive, Invoice & Pay"},
        {"POAutoProcessInvoicePay", "Auto Invoice & Pay"},
        {"POLineTreatmentB", "B"},
        {"POLineTreatmentD", "D"},
        {"POLineTreatmentFCH", "FCH"},
        {"POLineTreatmentFLM", "FLM"},
        {"POLineTreatmentTBD1", "TBD1"},
        {"POLineTreatmentTBD2", "TBD2"},
        {"POLineTreatmentNone", " "},
        {"InvalidExpectedIssues",
         "The number of expected issues cannot be less than the number of issues already added:"},
        {"NoRemindersEligibleForRenewal",
         "Sorry, none of the selected reminders are eligible for renewal.  Please send, receive, invoice, and pay the "
         "associated orders before attempting to renew. "},
        {"PORenewed", "Purchase Order Renewed:"},
        {"ShippingIdNotFound",
         "No records were found that meet the search criteria. Please enter a valid Shipment Id. Blank values not "
         "allowed."},
        {"BoxIdDoesnotExist", "Please enter a valid Box ID."},
        {"NoRecordForShipmentInvoiceRequest", "No records were found."},
        {"NoBindingListTemplateFile", "Sorry, the binding list cannot be printed because the template file is missing."},
        {"ProblemPrintingBindingList", "Sorry, there was a problem printing the binding list."},
        {"NoBindingInvoiceTemplateFile",
         "Sorry, the binding invoice cannot be printed because the template file is missing."},
        {"ProblemPrintingBindingInvoice", "Sorry, there was a problem printing the invoice."},
    };
}

}  // namespace

// The base class receives the texts before the body runs. The body then creates the list, sets its
// update handler, and adds one action per table row in table order, so the index of an action in
// the list follows the table.
TAcqModule::TAcqModule(ui::TComponent* owner) : TMessageDataModule(owner, "AcqModule", AcqMessages())
{
    AcqActionList = new ui::TActionList(this);
    AcqActionList->SetName("AcqActionList");
    // Each action of the list in its turn, not all of them for each.
    AcqActionList->OnUpdate = [](ui::TBasicAction* action, bool& handled) {
        // The handler is given the base type, and SetEnabled is called only on what really is a
        // TAction. The connection is asked for anew at each update, so actions follow a login or
        // logout without being told.
        if (auto* one = dynamic_cast<ui::TAction*>(action)) one->SetEnabled(CurrentModuleConnection() != nullptr);
        // Reports the update as dealt with, also where the cast above found nothing to enable.
        handled = true;
    };
    for (const TAcqActionRow& row : kAcqActions) {
        // The handler captures this string by value, since it runs long after the loop has ended.
        const std::string name = row.Name;
        // Stays empty for a row with no window and no special case, which is AddEDIInvoiceAction:
        // the action is still created and listed, but has nothing to run.
        std::function<void()> execute;
        // Must be tested before the window: this row has an empty window name and would otherwise
        // get no handler.
        if (name == "VendorSearchAction") {
            execute = [] { OpenSearchPage(107); };
        } else if (*row.Window) {
            execute = [name] {
                // Copies the shared request, so the caption and connection set below last for this
                // one opening. The pointer cannot be null here, because the handler is made only
                // for rows with a window and Requests() has an entry for each of those.
                TWindowRequest request = *FindRequest(name);
                // The four invoice actions in the caption table get a window caption of their own;
                // for the others the request goes out with the caption untouched.
                if (auto caption = kInvoiceCaptions.find(name); caption != kInvoiceCaptions.end())
                    request.Caption = LegacyText("TAcqModule", caption->second.first, caption->second.second);
                // Taken at the click and not when the module is created, since the connection may
                // have changed in between. Rows without the flag leave the request's connection as
                // it was.
                if (OnConnection(name)) request.Connection = CurrentModuleConnection();
                OpenModuleWindow(request);
            };
        }
        // The handler is moved because execute is not needed again; it is a new, empty function in
        // the next turn of the loop.
        ui::TAction* action = AddModuleAction(AcqActionList, name, row.Caption, row.Hint, std::move(execute));
        action->SetImageIndex(row.ImageIndex);
    }
    // The tag repeats the page number used in the handler above, so the two must be changed
    // together.
    if (auto* vendor = FindAction("VendorSearchAction")) vendor->SetTag(107);
}

// Applies the rule of the update handler to the whole list at once. The connection is looked up a
// single time, so the actions cannot end up in different states within one call.
void TAcqModule::AcqActionListUpdate()
{
    const bool connected = CurrentModuleConnection() != nullptr;
    for (int i = 0; i < AcqActionList->GetActionCount(); ++i) AcqActionList->GetAction(i)->SetEnabled(connected);
}

void TAcqModule::OpenSearchPage(int tag) { OpenOPACSearchPage(tag); }

// True when the issues remaining plus the new expected number fall short of the old expected
// number. With 3 remaining, 5 new and 10 expected, 8 < 10 gives true; with 5, 5 and 10 the sum is
// equal and the answer is false.
bool TAcqModule::IsBelowAddedIssues(int remaining, int expected, int newExpected)
{
    int sum = 0;
    // The builtin reports whether the exact sum fits an int. Without it 2147483647 + 1 would be
    // undefined behaviour and could pass for a small number; the exception stops the comparison
    // instead.
    if (__builtin_add_overflow(remaining, newExpected, &sum)) throw EIntOverflow("Integer overflow");
    return sum < expected;
}

// Returns a pointer into the shared map, which the caller must not free and may keep, as entries
// are not removed. Null means that the name is unknown or that its row opens no window.
const TWindowRequest* TAcqModule::FindRequest(const std::string& actionName)
{
    auto found = Requests().find(actionName);
    return found == Requests().end() ? nullptr : &found->second;
}

// Opens the action's window directly, without going through the action or its handler. The
// caller's connection is set whatever the row's flag says, and the caption from the invoice table
// is not applied. Names without a request are ignored silently.
void TAcqModule::RunAction(const std::string& actionName, TConnection* connection)
{
    const TWindowRequest* found = FindRequest(actionName);
    if (!found) return;
    TWindowRequest request = *found;
    // Set on the copy; written to the shared entry, the connection would remain there after it had
    // been closed.
    request.Connection = connection;
    OpenModuleWindow(request);
}

// Lets the user pick a template and returns what the chooser then holds as its file name. The
// chooser exists for this call only, even though it is given an owner.
std::string TAcqModule::ChooseInvoiceTemplate(ui::TComponent* owner)
{
    auto* chooser = new TFileChooser(owner);
    chooser->ChooseInvoiceTemplate();
    // Copied before the chooser is freed, because the member goes away with it.
    const std::string chosen = chooser->ChosenFileName;
    ui::TComponent::Free(chooser);
    return chosen;
}

// Looks through the list in order and returns the first action with exactly this name, case
// included, or null. The action stays owned by the module.
ui::TAction* TAcqModule::FindAction(const std::string& name) const
{
    for (int i = 0; i < AcqActionList->GetActionCount(); ++i)
        if (AcqActionList->GetAction(i)->GetName() == name) return AcqActionList->GetAction(i);
    return nullptr;
}

// Takes its message table from a shared single instance instead of building one, so further
// modules of this type would read the same messages.
TSearchTypesDataModule::TSearchTypesDataModule(ui::TComponent* owner)
    : TMessageDataModule(owner, TSingleton<TSearchTypesMessages>::Instance())
{
    SearchMessageList = new TMessageStringList(this);
    SearchMessageList->SetName("SearchMessageList");
}

TSerialsValueStrings::TSerialsValueStrings(ui::TComponent* owner)
    : TMessageDataModule(owner, SerialsValueStringsMessages()) {}

// Draws the small status pictures in code. Their index in the list is the order of the calls to
// mark at the end, so a new picture has to be added after the existing ones.
TAcqzImageModule::TAcqzImageModule(ui::TComponent* owner) : TDataModule(owner) {
    SetName("AcqzImageModule");
    AcqzImageList = new ui::TImageList(this);
    AcqzImageList->SetName("AcqzImageList");
    // 0 nothing, 1 the success mark, 2 the failure mark (the send summaries).
    const auto mark = [this](ui::TColor colour, const std::vector<std::pair<int, int>>& strokes) {
        // A fresh bitmap per picture, painted white all over first, so that no pixel is left
        // undefined around the strokes.
        ui::TBitmap bitmap(16, 16);
        ui::TCanvas& canvas = bitmap.GetCanvas();
        canvas.SetBrushColor(ui::clWhite);
        canvas.FillRect(ui::TRect{0, 0, 16, 16});
        canvas.SetPenColor(colour);
        canvas.SetPenWidth(2);
        // Points are read in pairs, the start and end of one line. Writing the condition as i + 1
        // < size handles an empty list and drops an odd last point, where size - 1 would wrap
        // around for an empty list.
        for (size_t i = 0; i + 1 < strokes.size(); i += 2) {
            canvas.MoveTo(strokes[i].first, strokes[i].second);
            canvas.LineTo(strokes[i + 1].first, strokes[i + 1].second);
        }
        AcqzImageList->Add(bitmap);
    };
    // Holds index 0 with a plain white picture, so that the success and failure marks land on 1
    // and 2.
    mark(ui::clWhite, {});
    // Two joined lines form a tick: (3,8) down to (7,12), then from there up to (13,3). The corner
    // is given twice because each pair of points is drawn on its own.
    mark(ui::RGBColor(0, 128, 0), {{3, 8}, {7, 12}, {7, 12}, {13, 3}});
    // Two separate diagonals that cross in the middle.
    mark(ui::RGBColor(192, 0, 0), {{3, 3}, {13, 13}, {13, 3}, {3, 13}});
}

TEDIStringModule::TEDIStringModule(ui::TComponent* owner) : TMessageDataModule(owner, EDIStringMessages())
{
    // The tracker lists search with this module alive: their entries come as its records.
    RegisterEdifactTrackerRecordClasses();
}

TAcqSearchStrings::TAcqSearchStrings(ui::TComponent* owner) : TMessageDataModule(owner, AcqSearchStringsMessages()) {}

namespace {

// Code is the stored value, Key finds the text in the module, and Name is the wording registered
// under that key. Key and Name differ where the wording has spaces, as in ThreeTimesAYear.
struct TFrequencyRow {
    const char* Code;
    const char* Key;
    const char* Name;
};

// In the order the choosers list them.
const TFrequencyRow kFrequencies[] = {
    {"a", "Annual", "Annual"},
    {"g", "Biennial", "Biennial"},
    {"b", "Bimonthly", "Bimonthly"},
    {"e", "Biweekly", "Biweekly"},
    {"k", "ContinuouslyUpdated", "Continuously updated"},
    {"d", "Daily", "Daily"},
    {"m", "Monthly", "Monthly"},
    {"|", "NoAttemptToCode", "No attempt to code"},
    {"#", "NoDeterminableFrequency", "No determinable frequency"},
    {"z", "Other", "Other"},
    {"q", "Quarterly", "Quarterly"},
    {"f", "Semiannual", "Semiannual"},
    {"s", "Semimonthly", "Semimonthly"},
    {"c", "Semiweekly", "Semiweekly"},
    {"j", "ThreeTimesAMonth", "Three times a month"},
    {"i", "ThreeTimesAWeek", "Three times a week"},
    {"t", "ThreeTimesAYear", "Three times a year"},
    {"h", "Triennial", "Triennial"},
    {"u", "Unknown", "Unknown"},
    {"w", "Weekly", "Weekly"},
};

// Registers the wording under the key and leaves the code out, so the module's table cannot answer
// a code by itself; the methods below go through the rows for that.
std::vector<TMessageEntry> FrequencyMessages()
{
    std::vector<TMessageEntry> messages;
    for (const TFrequencyRow& row : kFrequencies) messages.push_back({row.Key, row.Name});
    return messages;
}

}  // namespace

TFrequencyTranslatorModule::TFrequencyTranslatorModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "FrequencyTranslatorModule", FrequencyMessages()) {}

// Replaces the content of the list with the names in table order. The texts are read through the
// module and not from the row, so that they equal those GetFrequencyCode compares with.
void TFrequencyTranslatorModule::ListFrequencyNames(ui::TStrings& strings) const
{
    strings.Clear();
    for (const TFrequencyRow& row : kFrequencies) strings.Add(GetDataModuleMessage(this, row.Key));
}

// The way back from a chosen name to its code: "Weekly" gives "w". The name must match the
// module's text exactly. If none matches, code keeps what the caller put in, so the caller sets
// the fallback beforehand.
void TFrequencyTranslatorModule::GetFrequencyCode(const std::string& name, std::string& code) const
{
    for (const TFrequencyRow& row : kFrequencies)
        if (GetDataModuleMessage(this, row.Key) == name) {
            code = row.Code;
            return;
        }
}

// Turns a stored code into its text, for example "q" into "Quarterly". The comparison covers the
// whole code, so "Q" or "q " do not match, and name is then left unchanged.
void TFrequencyTranslatorModule::GetFrequencyName(const std::string& code, std::string& name) const
{
    for (const TFrequencyRow& row : kFrequencies)
        if (code == row.Code) {
            name = GetDataModuleMessage(this, row.Key);
            return;
        }
}

namespace {

// The position in the table is the status code: 0 is Draft, 1 Needs Approval and 4 Deleted. Rows
// must not be reordered or removed from the middle; a new status goes at the end.
const TMessageEntry kQelCircularStatuses[] = {
    {"StatusDraft", "Draft"},       {"StatusNeedsApproval", "Needs Approval"}, {"StatusApproved", "Approved"},
    {"StatusClosed", "Closed"},     {"StatusDeleted", "Deleted"},
};
// Indexed by the type code in the same way, from 0 for Books to 6 for Mixed Materials.
const TMessageEntry kQelCircularTypes[] = {
    {"TypeBooks", "Books"},
    {"TypeMusic", "Music"},
    {"TypeComputerAndEResources", "Computer Files/E-resources"},
    {"TypeContResources", "Continuing Resources"},
    {"TypeMaps", "Maps"},
    {"TypeVisualMaterials", "Visual Materials"},
    {"TypeMixedMaterials", "Mixed Materials"},
};
// Indexed by the box status code, 0 to 3, following a box from In Progress to Received.
const TMessageEntry kQelBoxStatuses[] = {
    {"BoxStatusInProgress", "In Progress"},
    {"BoxStatusPreparedforShipment", "Prepared for Shipment"},
    {"BoxStatusShipped", "Shipped"},
    {"BoxStatusReceived", "Received"},
};

// Deduces the length from the array type, so a table can grow without a count to keep in step. It
// takes real arrays only; a pointer would not compile.
template <size_t N>
void AddQelEntries(std::vector<TMessageEntry>& messages, const TMessageEntry (&table)[N])
{
    messages.insert(messages.end(), table, table + N);
}

// Statuses and types share one message table, so their keys must not collide; the prefixes Status
// and Type keep them apart.
std::vector<TMessageEntry> QelCircularMessages()
{
    std::vector<TMessageEntry> messages;
    AddQelEntries(messages, kQelCircularStatuses);
    AddQelEntries(messages, kQelCircularTypes);
    return messages;
}

std::vector<TMessageEntry> QelShipmentMessages()
{
    std::vector<TMessageEntry> messages;
    AddQelEntries(messages, kQelBoxStatuses);
    return messages;
}

// The code in decimal, replaced by its text when the table has the code.
template <size_t N>
void QelCodeText(const TMessageTable& module, const TMessageEntry (&table)[N], int32_t code, std::string& text)
{
    // Set first, so that a code outside the table still yields something readable.
    text = std::to_string(code);
    // The sign is tested before the cast to an unsigned type. For box statuses 3 gives "Received",
    // while 4 and -1 stay "4" and "-1". The row supplies just the key; the wording comes from the
    // module's table.
    if (code >= 0 && static_cast<size_t>(code) < N)
        text = GetDataModuleMessageString(module, module.Find(table[code].Name));
}

}  // namespace

TQelCircularStrings::TQelCircularStrings(ui::TComponent* owner)
    : TMessageDataModule(owner, "QelCircularStrings", QelCircularMessages()) {}

// Writes a text in every case: code 2 gives "Approved", and code 5, one past the table, gives "5".
void TQelCircularStrings::GetStatusText(int32_t code, std::string& text) const
{
    QelCodeText(GetMessageTable(), kQelCircularStatuses, code, text);
}

void TQelCircularStrings::GetTypeText(int32_t code, std::string& text) const
{
    QelCodeText(GetMessageTable(), kQelCircularTypes, code, text);
}

// Fills a chooser with the statuses in code order. The code travels with each text as its object,
// so a reader can still get it back if the list is sorted or filtered later.
void TQelCircularStrings::GetStatusList(ui::TStrings& list) const
{
    list.Clear();
    for (int32_t code = 0; code < static_cast<int32_t>(std::size(kQelCircularStatuses)); ++code) {
        std::string text;
        GetStatusText(code, text);
        // The integer is wrapped as an object here; ObjectId, used in InstallQelCodeTexts, is the
        // matching way back and should be used instead of the row index.
        list.AddObject(text, IdObject(code));
    }
}

TQelShippingPrintStringsModule::TQelShippingPrintStringsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "QelShippingPrintStringsModule", QelShippingPrintTexts()) {}

// Spaces around the name are removed before the lookup, so a name cut from a padded field finds
// the same text as the bare key.
std::string TQelShippingPrintStringsModule::GetText(const std::string& name) const
{
    return GetDataModuleMessage(this, TStringWizard::TrimSpaces(name));
}

// The blanks and colons are part of the printed wording and are not uniform: "Box Id " has no
// colon, and "Shipment Id : " ends in a blank. Keys must stay free of outer spaces, because
// GetText trims the name it looks for.
std::vector<TMessageEntry> QelShippingPrintTexts()
{
    return {
        {"ParticipantDataLabel", "Participant Name :"}, {"BoxIdDataLabel", "Box Id "},
        {"BoxTypeDataLabel", "Box Type :"}, {"ShipmentIdDataLabel", "Shipment Id : "}, {"TitleColumn", "Title"},
        {"IssueVolumeNo", "Issue / Volume Number "}, {"VolumeNo", "Volume Number"}, {"LCCNColumnHeader", "LCCN"},
        {"MaterialTypeHeader", "Material Type"}, {"LanguageHeader", "Language"}, {"CountryHeader", "Country"},
        {"PublisherHeader", "Publisher"}, {"PriceOfTitleHeader", "Price of Title"},
        {"NumberOfCopiesHeader", "Number of copies"}, {"PieceCount", "Total number of pieces:"},
        {"TrackingNumber", "Tracking Number :"}, {"DateOfShipment", "Date Of Shipment :"},
        {"DatePublished", "Date Published"},
    };
}

TQelShipmentStrings::TQelShipmentStrings(ui::TComponent* owner)
    : TMessageDataModule(owner, "QelShipmentStrings", QelShipmentMessages()) {}

void TQelShipmentStrings::GetBoxStatusText(int32_t code, std::string& text) const
{
    QelCodeText(GetMessageTable(), kQelBoxStatuses, code, text);
}

// Registers functions that give views the texts for circular and box codes without holding on to
// the modules. It can run before the modules exist, because the pointers are looked at only when a
// text is wanted.
void InstallQelCodeTexts()
{
    // The globals are read at each call, so a view outliving the modules reads decimal.
    const auto circular = [](void (TQelCircularStrings::*text)(int32_t, std::string&) const) {
        // Makes one such function from a member function pointer, which it captures by value
        // because the parameter is gone when the function is called.
        return [text](int32_t code) {
            // The fallback when the module does not exist: code 2 then reads "2" instead of
            // "Approved".
            std::string result = std::to_string(code);
            if (QelCircularStrings) (QelCircularStrings->*text)(code, result);
            return result;
        };
    };
    // Given by position: circular status, circular type, box status. The three have the same
    // signature, so a swap would compile and show the wrong texts.
    SetQelCodeTexts({circular(&TQelCircularStrings::GetStatusText), circular(&TQelCircularStrings::GetTypeText),
                     [](int32_t code) {
                         std::string result = std::to_string(code);
                         if (QelShipmentStrings) QelShipmentStrings->GetBoxStatusText(code, result);
                         return result;
                     }});
    // The circular filter window lists the statuses of the same table.
    SetCircularStatusSource([](TConnection*) {
        TCodedNames statuses;
        // Without the module the filter window is given an empty list of statuses, not decimal
        // codes.
        if (!QelCircularStrings) return statuses;
        ui::TStringList list;
        QelCircularStrings->GetStatusList(list);
        // Pairs each text with the code stored beside it by GetStatusList, so the filter works
        // with the code itself and not with the row number.
        for (int i = 0; i < list.GetCount(); ++i) statuses.push_back({list.Get(i), ObjectId(list.GetObject(i))});
        return statuses;
    });
}

}  // namespace halvex
