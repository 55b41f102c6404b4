/*
 * Gets an order number from the user or the server and hands it to the owning header window, which
 * sends the order again. A typed number goes straight to AcceptNumber; a blank field starts an
 * asynchronous request whose reply comes back through HandleServerMessage and ends in AcceptNumber
 * too, so both pass the same length check. While a request runs the window is disabled, and a
 * shared flag tells the callback whether the window still exists. Closing the window enables the
 * owner again and frees the form.
 */
#include "client/acqz/orders/window/po_id_request_form.h"

#include <exception>
#include <map>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/po_number_rule.h"
#include "client/acqz/orders/po_requests.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace po_id_request_detail {

constexpr const char* kUnit = "TAcqzPOIdRequestForm";

const std::map<std::string, std::string>& UnitDefaults()
{
    static const std::map<std::string, std::string> texts{
        {"EnterNumberORLeaveBlank", "Enter a new order ID or leave it blank to let the server assign one to you."},
        {"HeaderWindowMissing", "The purchase order header window is missing."},
        {"UnknownData", "Unknown data was returned by the server."},
    };
    return texts;
}

}  // namespace po_id_request_detail

// Looks for a text in three steps: the message lookup, the built-in defaults, and last the key
// itself, so a caller gets something to show even for an unknown key.
std::string TAcqzPOIdRequestForm::UnitText(const std::string& key)
{
    namespace own = po_id_request_detail;
    const std::string text = GetUnitMessage(own::kUnit, key);
    // Without an entry the lookup answers its own key.
    if (!text.empty() && text != key && text != GetUnitMessageKey(own::kUnit, key)) return text;
    const auto found = own::UnitDefaults().find(key);
    return found != own::UnitDefaults().end() ? found->second : key;
}

TAcqzPOIdRequestForm::TAcqzPOIdRequestForm(TComponent* owner) : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("AcqzPOIdRequestForm");
    SetCaption("Order Number Request");
    SetMinSize(420, 150);

    ErrorLabel = new TLabel(this);
    ErrorLabel->SetName("ErrorLabel");
    ErrorLabel->SetWordWrap(true);
    ErrorLabel->SetCaption("");
    PONumberLabel = new TLabel(this);
    PONumberLabel->SetName("PONumberLabel");
    PONumberLabel->SetCaption("Order Number:");
    PONumberEdit = new TEdit(this);
    PONumberEdit->SetName("PONumberEdit");
    PONumberEdit->OnKeyPress = [this](TObject*, char32_t& key) { PONumberEditKeyPress(key); };
    PONumberLabel->SetFocusControl(PONumberEdit);
    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("&OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(); };

    auto& column = SetColumnLayout();
    column.Add(ErrorLabel);
    auto& number = column.AddRow();
    number.Add(PONumberLabel);
    number.Add(PONumberEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(PONumberEdit);

    // Closing by the title bar passes through here as well, so the owner is not left disabled.
    // caFree destroys the form after closing; the owner's pointer to it must not be used from then
    // on.
    OnClose = [this](TObject*, TCloseAction& action) {
        EnableOwner();
        action = TCloseAction::caFree;
    };
}

TAcqzPOIdRequestForm::~TAcqzPOIdRequestForm() { *alive_ = false; }

void TAcqzPOIdRequestForm::EnableOwner()
{
    if (auto* owner = dynamic_cast<TForm*>(GetOwner())) owner->SetEnabled(true);
}

void TAcqzPOIdRequestForm::SetServerMessage(const std::string& text)
{
    ErrorLabel->SetCaption(text + " " + UnitText("EnterNumberORLeaveBlank"));
}

void TAcqzPOIdRequestForm::PONumberEditKeyPress(char32_t& key)
{
    // Setting the key to 0 swallows the keystroke, so "#" never reaches the edit field.
    if (key == U'#') key = 0;
}

void TAcqzPOIdRequestForm::AcceptNumber(const std::string& number)
{
    std::string prefix;
    if (PrefixId != -1)
        if (TConnection* connection = GetConnection()) {
            const TPOPrefixList prefixes(connection);
            // A prefix id that is not in the list counts as no prefix text.
            if (const TPOPrefixesManager* found = prefixes.FindPrefix(PrefixId)) prefix = found->Prefix;
        }
    // One rule with the request window and the order window: prefix, "/"
    // and number in 75 bytes.
    if (!OrderNumberFits(prefix, number)) {
        // The prefix takes part of the room, so an order with a prefix gets a message of its own.
        // The window stays open with the focus back in the field.
        MessageDlg(GetNewMessage(PrefixId == -1 ? "InvalidID" : "InvalidIDWithPrefix"), TMsgDlgType::mtInformation,
                   mbOK);
        if (PONumberEdit->CanFocus()) PONumberEdit->SetFocus();
        SetActiveControl(PONumberEdit);
        return;
    }
    if (auto* header = dynamic_cast<TAcqzPO_HdrForm*>(GetOwner())) {
        // The owner is enabled before it sends the order again. Close enables it once more through
        // OnClose, which changes nothing.
        header->SetEnabled(true);
        Close();
        header->ResendWithOrderNumber(number);
        return;
    }
    MessageDlg(UnitText("HeaderWindowMissing"), TMsgDlgType::mtError, mbOK);
    Close();
}

void TAcqzPOIdRequestForm::OKBtnClick()
{
    const std::string typed = PONumberEdit->GetText();
    // The trimmed copy just decides whether the field is blank: three spaces ask the server for a
    // number, while other text is handed on as typed.
    if (!po_fields::Trimmed(typed).empty()) {
        AcceptNumber(typed);
        return;
    }
    TConnection* connection = GetConnection();
    if (!connection) return;
    // Disabling the window keeps a second click from sending another request before the first is
    // answered.
    SetEnabled(false);
    underWay_ = true;
    // The callback may run after the window is gone. It holds a weak reference and checks the flag
    // before it touches a member.
    std::weak_ptr<bool> alive = alive_;
    try {
        TXarAcqzPOIdRequest request(connection, PrefixId, "");
        connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (!flag || !*flag) return;
            underWay_ = false;
            // The window is enabled before the reply is handled, because AcceptNumber may have to
            // put the focus back in the field. A null reply ends here, with the window usable
            // again.
            SetEnabled(true);
            if (reply) DispatchAPIMessage(this, *reply);
        });
    } catch (const std::exception& e) {
        // No callback can be counted on after a failed send, so the waiting state is undone here.
        underWay_ = false;
        SetEnabled(true);
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void TAcqzPOIdRequestForm::HandleServerMessage(TXarPDU& pdu)
{
    auto* added = dynamic_cast<TXarAddResponse*>(&pdu);
    if (!added) {
        MessageDlg(UnitText("UnknownData"), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (added->Succeeded())
        AcceptNumber(added->GetText());
    else
        MessageDlg(added->GetDiagnosticText(), TMsgDlgType::mtError, mbOK);
}

void TAcqzPOIdRequestForm::CancelBtnClick()
{
    EnableOwner();
    Close();
}

}  // namespace halvex
