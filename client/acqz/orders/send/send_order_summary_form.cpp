/*
 * Fetches the order and vendor records behind a send-orders reply, prints or emails their letters,
 * then asks the server to mark the orders as ordered or canceled. ShowResults comes first, since
 * it stores the reply that the rows, the letters and the final request read. Two flags on an entry
 * carry the state: Transmitted picks the orders that get letters, while Ticked is what the user
 * can still change and what OkBtnClick sends. FetchAndOutput collects orders with their vendors in
 * orders_, Output splits them by transmission method, and a letter run that is cancelled clears
 * its ticks through Send and Uncheck.
 */
#include "client/acqz/orders/send/send_order_summary_form.h"

#include <utility>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/send/summary_order_letters.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_record.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/algorithms.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr const char* kSummaryUnit = "TAcqzSendOrderSummaryForm";
constexpr int kSummaryUseOrderNumber = 5001;
// The values are column positions, so they must keep the order of the column list given to
// MakeSentOrdersTree in the constructor.
enum : int { kColSuccess = 0, kColNumber, kColVendor, kColTransmission, kColMessage };

// These two texts are looked up by key under kSummaryUnit, whereas the form's other messages are
// TMessageString members created in the constructor.
std::string SummaryUnitText(const char* key)
{
    return SendOrdersUnitText(kSummaryUnit, key, {
        {"NotifyOrdersSet", "All successfully transmitted orders set to 'ordered'."},
        {"InvalidTransmitMethod", "The order's transmission method is not supported; the order was skipped."},
    });
}

void SummaryError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

TAcqzSendOrderSummaryForm::TAcqzSendOrderSummaryForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzSendOrderSummaryForm");
    SetCaption("Send Orders Summary");
    SetPosition(ui::TPosition::poScreenCenter);
    InfoLabel = new ui::TLabel(this);
    InfoLabel->SetName("InfoLabel");
    InfoLabel->SetWordWrap(true);
    RecordTree = MakeSentOrdersTree(this,
                                    {{"Success", 60}, {"Order Number", 110}, {"Vendor", 170}, {"Transmission", 150},
                                     {"Message", 260}},
                                    [this] { RecordTreeColumnClick(); });
    ClearBtn = new ui::TButton(this);
    ClearBtn->SetName("ClearBtn");
    ClearBtn->SetCaption("&Clear All");
    ClearBtn->OnClick = [this](ui::TObject*) { ClearBtnClick(); };
    OkBtn = new ui::TButton(this);
    OkBtn->SetName("OkBtn");
    OkBtn->SetCaption("OK");
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](ui::TObject*) { OkBtnClick(); };

    NotifyOrdersCanceled =
        new TMessageString(this, "NotifyOrdersCanceled", "All successfully transmitted orders set to 'canceled'.");
    NotifyOrdersNotSet = new TMessageString(this, "NotifyOrdersNotSet", "No orders have been transmitted.");
    NotifyOrdersSent = new TMessageString(
        this, "NotifyOrdersSent",
        "All orders have been sent. If any printable orders have failed to print, please indicate this below by "
        "un-checking them. Press OK to mark all checked printable orders as 'Ordered'.");
    WaitForOrders =
        new TMessageString(this, "WaitForOrders", "Please wait while order and vendor information is retrieved...");
    NoRecordsFound = new TMessageString(this, "NoRecordsFound", "No Records Found");

    // Initialising a node overwrites Ticked with Transmitted, so ShowResults has to settle
    // Transmitted before it sets the node count.
    RecordTree->OnInitNode = [this](ui::TObject*, ui::TVirtualNode*, ui::TVirtualNode* node, bool&) {
        if (TXarOrdersSentData* entry = GetEntry(node->Index())) entry->Ticked = entry->Transmitted;
    };
    RecordTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        if (TXarOrdersSentData* entry = GetEntry(node->Index())) text = CellText(*entry, column);
    };
    RecordTree->OnGetImageIndex = [this](ui::TObject*, ui::TVirtualNode* node, int column, int& image) {
        TXarOrdersSentData* entry = GetEntry(node->Index());
        // Only the first column carries an icon; -1 means no image.
        image = column == kColSuccess && entry ? RowImage(*entry) : -1;
    };

    auto& column = SetColumnLayout();
    column.Add(InfoLabel);
    column.Add(RecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(ClearBtn);
    buttons.AddStretch();
    buttons.Add(OkBtn);
    SetMinSize(780, 360);
    // The form frees itself on closing, so a pointer to it must not be used afterwards. The
    // callback runs before that, while the form still exists.
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        if (OnClosedCallback) OnClosedCallback();
        action = ui::TCloseAction::caFree;
    };
}

TAcqzSendOrderSummaryForm::~TAcqzSendOrderSummaryForm() = default;

std::string TAcqzSendOrderSummaryForm::Message(const TMessageString* message) const
{
    return GetFormMessage(this, message);
}

// Gives 0 when there is no reply or the reply has no list, which turns the loops over the entries
// into no-ops.
int TAcqzSendOrderSummaryForm::GetEntryCount() const
{
    const TXarOrdersSentDataList* list = reply_ ? reply_->OrdersSent() : nullptr;
    return list ? list->Count() : 0;
}

// Returns nullptr for an index outside the list, including any index while there is no reply. The
// entry stays owned by reply_, so it is valid only as long as that reply is held.
TXarOrdersSentData* TAcqzSendOrderSummaryForm::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    return reply_->OrdersSent()->GetOrder(index);
}

// A message outranks the tick: a row with message text gets the failure icon whatever Ticked says,
// and the tick shows only on rows without one.
int TAcqzSendOrderSummaryForm::RowImage(const TXarOrdersSentData& entry) const
{
    const bool message = !entry.GetMessage().empty();
    if (message) return kImageFailure;
    return entry.Ticked ? kImageSuccess : -1;
}

// The success column falls to the default and stays blank, as its state is drawn by RowImage.
std::string TAcqzSendOrderSummaryForm::CellText(const TXarOrdersSentData& entry, int column)
{
    switch (column) {
    case kColNumber:
        return SentOrderNumberText(entry);
    case kColVendor:
        return SentOrderVendorName(GetConnection(), entry.GetVendorId());
    case kColTransmission: {
        TConnection* connection = GetConnection();
        const int32_t method = entry.GetTransmissionMethod();
        // Only methods 0 to 3 are looked up by name; any other value leaves the cell empty.
        if (!connection || method < 0 || method > 3) return {};
        return TAcquisitionsParameters(connection).GetTransmissionMethodName(method);
    }
    case kColMessage:
        return entry.GetMessage();
    default:
        return {};
    }
}

// Takes ownership of the reply, shows the rows and runs the whole letter output before returning,
// so the user sees the final instructions only once printing and mailing are over.
void TAcqzSendOrderSummaryForm::ShowResults(std::unique_ptr<TXarSendOrdersResponse> reply, bool preselect, int kind,
                                            int sendBy, const std::string& exportText)
{
    reply_ = std::move(reply);
    preselect_ = preselect;
    kind_ = kind;
    sendBy_ = sendBy;
    exportText_ = exportText;
    // A reply without a list closes the form before it is shown. A list with no entries passes
    // this test and gives an empty window.
    if (!reply_ || !reply_->OrdersSent()) {
        SummaryError("Error: No data received");
        Close();
        return;
    }
    // With preselect, an entry counts as transmitted exactly when it has no message. Without it,
    // the Transmitted flags already in the reply decide.
    if (preselect_)
        for (int i = 0; i < GetEntryCount(); ++i) {
            TXarOrdersSentData* entry = GetEntry(i);
            entry->Transmitted = entry->Ticked = entry->GetMessage().empty();
        }
    RecordTree->SetRootNodeCount(GetEntryCount());
    Show();
    // Message pumping below and in FetchAndOutput would otherwise let clicks reach the tree and
    // buttons while the entries are being worked through.
    SetEnabled(false);
    InfoLabel->SetCaption(Message(WaitForOrders));
    // Lets the window paint itself and the waiting text before the fetching starts.
    ui::pumpMessages();
    FetchAndOutput();
    InfoLabel->SetCaption(Message(NotifyOrdersSent));
    SetEnabled(true);
    if (RecordTree->GetFirst()) RecordTree->SetFocusedNode(RecordTree->GetFirst());
    RecordTree->SetFocus();
}

// Searches by order number and hands the first hit to the caller. Failures give nullptr, and
// except for a missing connection the user is told here, so the caller can simply go on to the
// next order.
TPartialPtr<TXarRecAcqzPO> TAcqzSendOrderSummaryForm::FetchOrder(const TXarOrdersSentData& entry)
{
    TConnection* connection = GetConnection();
    if (!connection) return nullptr;
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT-ORDERS", 1,
                                                            kSummaryUseOrderNumber, entry.GetOrderNumber());
        search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
        search->Execute();
        TXarRecord* record = search->GetResultCount() > 0 ? search->FindRecord(1) : nullptr;
        if (!record) {
            ui::MessageDlg(Message(NoRecordsFound), ui::TMsgDlgType::mtInformation, ui::mbOK);
            return nullptr;
        }
        // The type is tested while the search still owns the record; this is what makes the
        // static_cast after extraction valid.
        if (!dynamic_cast<TXarRecAcqzPO*>(record)) {
            SummaryError("Invalid order record class: " + record->ClassName());
            return nullptr;
        }
        // Extraction moves the record out of the search, which is destroyed on return. Record
        // positions start at 1.
        TPartialPtr<TXarRecord> taken = search->ExtractRecord(1);
        return TPartialPtr<TXarRecAcqzPO>(static_cast<TXarRecAcqzPO*>(taken.release()));
    } catch (const std::exception& e) {
        SummaryError(std::string("PO request exception: ") + e.what());
        return nullptr;
    }
}

// Reports no result: on failure the order is left without a vendor record, which the caller tests
// for. Messages from opening the vendor go to the reporter of the shared messages form.
void TAcqzSendOrderSummaryForm::OpenVendor(TXarRecAcqzPO& order, TMsgDispForm& messages)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    auto vendor = MakePartial<TVendorRecord>();
    vendor->SetVendorId(order.VendorId);
    TRecordManager manager(SearchConnectionOf(*connection), std::move(vendor), messages.GetReporter());
    manager.OpenRecord();
    if (manager.GetState() != rsOpen) return;
    auto* opened = dynamic_cast<TVendorRecord*>(manager.GetRecord());
    if (!opened) return;
    // The manager keeps its record; the order gets its own copy.
    order.SetVendorRecord(MakePartial<TVendorRecord>(GRS1RecordSyntax, *opened->GetRoot()->GetElementList(), nullptr));
}

void TAcqzSendOrderSummaryForm::FetchAndOutput()
{
    // One form gathers the messages for all vendors in the loop. The application owns it, not this
    // window, so it can stay open after the summary closes; without messages it is freed below.
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (int i = 0; i < GetEntryCount(); ++i) {
        const TXarOrdersSentData& entry = *GetEntry(i);
        const int32_t method = entry.GetTransmissionMethod();
        // EDIFACT orders went by EDI; their cancellations may still be letters.
        if (method == 2 && kind_ != kSendCancelled) continue;
        if (method < 0 || method > 3) {
            SummaryError(SummaryUnitText("InvalidTransmitMethod"));
            continue;
        }
        if (!entry.Transmitted) continue;
        ui::pumpMessages();
        TPartialPtr<TXarRecAcqzPO> order = FetchOrder(entry);
        if (!order) continue;
        OpenVendor(*order, *messages);
        // Output reads the vendor's email address without a null check, so an order lacking its
        // vendor must not get into orders_.
        if (!order->GetVendorRecord()) continue;
        // A cancellation travels by the vendor's own cancel method, not by the way the order went
        // out. For example, an order with method 2 whose vendor has cancel method 1 is emailed.
        if (kind_ == kSendCancelled) order->TransmissionMethod = order->GetVendorRecord()->GetCancelTransmissionMethod();
        orders_.push_back(std::move(order));
    }
    if (messages->GetMessageCount() > 0)
        messages->Show();
    else
        ui::TComponent::Free(messages);
    if (!orders_.empty()) Output();
}

// Methods 0 and 3 are printed together in one group at the end; method 1 is emailed in runs of
// neighbouring orders with the same vendor. Emailed orders for vendors 5, 5, 7 give two sends: the
// pair for 5 when 7 turns up, and 7 after the loop. Printed orders in between do not break a run.
// An order with any other method joins neither group and gets no letter.
void TAcqzSendOrderSummaryForm::Output()
{
    std::vector<TPartialPtr<TXarRecAcqzPO>> printed, mailed;
    for (TPartialPtr<TXarRecAcqzPO>& order : orders_) {
        const int32_t method = order->TransmissionMethod;
        if (method == 0 || method == 3) {
            printed.push_back(std::move(order));
        } else if (method == 1) {
            if (!mailed.empty() && mailed.back()->VendorId != order->VendorId) {
                Send(std::move(mailed), true, emailAddress_);
                mailed.clear();
            }
            // Set only after the previous run has been sent, because that send still needs the
            // earlier vendor's address.
            emailAddress_ = SummaryVendorEmail(*order->GetVendorRecord());
            mailed.push_back(std::move(order));
        }
    }
    orders_.clear();
    if (!mailed.empty()) Send(std::move(mailed), true, emailAddress_);
    if (!printed.empty()) Send(std::move(printed), false, std::string());
}

bool TAcqzSendOrderSummaryForm::Send(std::vector<TPartialPtr<TXarRecAcqzPO>> group, bool email,
                                     const std::string& address)
{
    std::vector<int32_t> ids;
    // The ids are noted first, since the orders are moved into SendOrderLetters and can't be read
    // afterwards.
    for (const auto& order : group) ids.push_back(order->OrderId);
    const bool cancelled = SendOrderLetters(std::move(group), GetConnection(), kind_, exportText_, email, address);
    // Letters that were cancelled must not lead to a status change, so their rows lose the tick
    // that OkBtnClick would send.
    if (cancelled) Uncheck(ids);
    return cancelled;
}

// The search goes on after a match, so if several rows share an order id they are all unticked.
void TAcqzSendOrderSummaryForm::Uncheck(const std::vector<int32_t>& orderIds)
{
    for (const int32_t id : orderIds)
        for (ui::TVirtualNode* node = RecordTree->GetFirst(); node; node = RecordTree->GetNext(node))
            if (TXarOrdersSentData* entry = GetEntry(node->Index()); entry && entry->GetOrderId() == id) {
                entry->Ticked = false;
                RecordTree->InvalidateNode(node);
            }
}

// Flips the focused row's tick only; Transmitted keeps its value, and no letter is sent or
// withdrawn.
void TAcqzSendOrderSummaryForm::RecordTreeColumnClick()
{
    ui::TVirtualNode* node = RecordTree->GetFocusedNode();
    if (RecordTree->GetRootNodeCount() == 0 || !node) return;
    if (TXarOrdersSentData* entry = GetEntry(node->Index())) {
        entry->Ticked = !entry->Ticked;
        RecordTree->InvalidateNode(node);
    }
}

void TAcqzSendOrderSummaryForm::ClearBtnClick()
{
    for (ui::TVirtualNode* node = RecordTree->GetFirst(); node; node = RecordTree->GetNext(node))
        if (TXarOrdersSentData* entry = GetEntry(node->Index())) {
            entry->Ticked = false;
            RecordTree->InvalidateNode(node);
        }
}

// Sends the ticks as they stand now, including changes made by hand since the letters went out.
// With nothing ticked it only informs the user and closes, without a request.
void TAcqzSendOrderSummaryForm::OkBtnClick()
{
    std::vector<std::unique_ptr<TXarOrdersToSetData>> pairs;
    bool any = false;
    for (int i = 0; i < GetEntryCount(); ++i) {
        const TXarOrdersSentData* entry = GetEntry(i);
        any = any || entry->Ticked;
        // Unticked orders are sent too, and the flag is inverted: 0 for ticked, 1 for not. Orders
        // 11, 12 and 13 with 12 unticked become (11, 0), (12, 1), (13, 0).
        pairs.push_back(std::make_unique<TXarOrdersToSetData>(entry->GetOrderId(), entry->Ticked ? 0 : 1));
    }
    if (!any) {
        ui::MessageDlg(Message(NotifyOrdersNotSet), ui::TMsgDlgType::mtInformation, ui::mbOK);
        Close();
        return;
    }
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        std::vector<TXarOrdersToSetData*> list;
        // The list holds plain pointers into pairs, which therefore has to outlive the request.
        for (const auto& pair : pairs) list.push_back(pair.get());
        TXarSetOrderedPORequest request(connection, kind_, list);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        // An add response closes the form whether it succeeded or not. An error reply, an
        // unexpected one or an exception leaves it open with its ticks, so OK can be pressed
        // again. A null reply fails both casts and is reported as "nil".
        if (auto* added = dynamic_cast<TXarAddResponse*>(reply.get())) {
            if (added->Succeeded()) {
                const std::string done =
                    kind_ == kSendCancelled ? Message(NotifyOrdersCanceled) : SummaryUnitText("NotifyOrdersSet");
                ui::MessageDlg(done, ui::TMsgDlgType::mtInformation, ui::mbOK);
                if (OnSucceeded) OnSucceeded();
            } else {
                SummaryError(added->GetDiagnosticText());
            }
            Close();
        } else if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
            SummaryError(error->GetText());
        } else {
            SummaryError("Send order received invalid PDU: " + (reply ? reply->ClassName() : std::string("nil")));
        }
    } catch (const std::exception& e) {
        SummaryError(DescribeException(e));
    }
}

}  // namespace halvex
