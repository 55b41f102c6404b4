/*
 * Sorts a named result set on the server and has the window that shows it read it again. The
 * dialog copies the radio choices into its fields on each click; OK passes those fields to a
 * short-lived request manager, which sends one request and handles the reply before the dialog
 * closes. Full success refreshes the window, partial success asks first, and failure fills the
 * message window. The dialog needs its result set name before OK is pressed, because the request
 * is built around that name.
 */
#include "client/opac/search/sort_result_set.h"

#include "client/shell/msg_disp_form.h"
#include "client/opac/opac_module.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/sort_messages.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

constexpr const char* kBib1 = "1.2.840.10003.3.1";

// One row per radio item, matched by index, so the table and the captions in the constructor must
// change together. Item 3, "Publication Date (Subsort: Title)", is row {31, 4}; a Secondary of -1
// means there is no second key.
struct TSortKeyChoice {
    int Primary;
    int Secondary;
};
// The items of " Sort Key: ".
constexpr TSortKeyChoice kSortKeys[] = {{4, -1}, {1003, -1}, {20, -1}, {31, 4}, {31, 1003}};

void ShowErrorText(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

// A null connection is accepted here and only noticed when Sort runs.
TSortRequestManager::TSortRequestManager(IResultSetInterface* window, TConnection* connection)
    : window_(window), connection_(connection ? SearchConnectionOf(*connection) : nullptr)
{
}

TSortRequestManager::TSortRequestManager(IResultSetInterface* window, ISearchConnectionPtr connection)
    : window_(window), connection_(std::move(connection))
{
}

void TSortRequestManager::Sort(int primaryUse, int secondaryUse, const std::string& resultSetName, bool ascending)
{
    try {
        HX_ASSERT(connection_ != nullptr, "TSortRequestManager: no connection");
        TXarSortRequest request(connection_->GetConnectionObject());
        request.SetReferenceId(resultSetName);
        // Input and output carry the same name, so the sorted set replaces the old one and the
        // window can go on using the name it has.
        request.SetSortedResultSetName(resultSetName);
        request.AddInputResultSet(resultSetName);
        request.AddSortKey(kBib1, primaryUse, ascending);
        // Keys count in the order they are added: with 31 and then 4, titles are ordered only
        // among records of equal date. Both keys share one direction.
        if (secondaryUse != -1) request.AddSortKey(kBib1, secondaryUse, ascending);
        const std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
        // A null reply fails both casts and ends in the last branch, which then prints "nil".
        if (auto* response = dynamic_cast<TXarSortResponse*>(reply.get()))
            HandleResponse(*response);
        else if (auto* error = dynamic_cast<TXarError*>(reply.get()))
            ShowErrorText(error->GetText());
        else
            ShowErrorText("Unsupported PDU: " + (reply ? reply->ClassName() : std::string("nil")));
    } catch (const std::exception& e) {
        ShowErrorText(DescribeException(e));
    }
}

// Status 0 is success and 1 a partial sort; any other value is treated as failure.
void TSortRequestManager::HandleResponse(const TXarSortResponse& response)
{
    const int status = response.GetSortStatus();
    if (status == 0) {
        if (window_) window_->Refresh();
        return;
    }
    if (status == 1) {
        // The question appears even without a window; Yes then has nothing to refresh.
        if (ui::MessageDlg(GetOPACMessage("PartialSortMessage"), ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) ==
                ui::mrYes &&
            window_)
            window_->Refresh();
        return;
    }
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    // The cast gives null when the connection object is not a TConnection.
    messages->SetConnection(dynamic_cast<TConnection*>(connection_->GetConnectionObject()));
    if (response.GetDiagnosticCount() > 0) {
        for (int i = 0; i < response.GetDiagnosticCount(); ++i)
            messages->AddMessage(response.GetDiagnostic(i)->GetMessage());
    } else {
        // Absent reads as 4 (none).
        const int setStatus = response.GetResultSetStatus();
        // With 1 (empty) or 4 (none) the old set can no longer be shown, so the window is told as
        // well. For other values only the message appears and the window keeps its contents.
        if (setStatus == 1 || setStatus == 4) {
            messages->AddMessage(GetOPACMessage("NoSortResultsMessage"));
            if (window_) window_->ResultSetStatusChanged(setStatus);
        } else {
            messages->AddMessage(GetOPACMessage("SortFailedMessage"));
        }
    }
    messages->ShowIfNotEmpty();
}

TOPACSortResultSetForm::TOPACSortResultSetForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    // OKBtnClick casts the owner to the same type to get the window to refresh.
    HX_ASSERT(dynamic_cast<TOPACResultSetForm*>(owner) != nullptr,
              "This form's owner can only be TOPACResultSetForm in Results!");
    SetUniqueName("OPACSortResultSetForm");
    SetCaption("Sort Selection");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    SortKeysRadioGroup = new TRadioGroup(this);
    SortKeysRadioGroup->SetName("SortKeysRadioGroup");
    SortKeysRadioGroup->SetCaption(" Sort Key: ");
    for (const char* item : {"Title", "Author", "Call Number", "Publication Date (Subsort: Title)",
                             "Publication Date (Subsort: Author)"})
        SortKeysRadioGroup->GetItems().Add(item);
    SortOrderRadioGroup = new TRadioGroup(this);
    SortOrderRadioGroup->SetName("SortOrderRadioGroup");
    SortOrderRadioGroup->SetCaption(" Sort Order: ");
    SortOrderRadioGroup->GetItems().Add("Ascending");
    SortOrderRadioGroup->GetItems().Add("Descending");

    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(SortKeysRadioGroup);
    column.Add(SortOrderRadioGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);

    // These indexes have to match the field defaults 31, 4 and ascending: the click handlers are
    // attached only afterwards, so nothing copies this first selection into the fields.
    SortKeysRadioGroup->SetItemIndex(3);
    SortOrderRadioGroup->SetItemIndex(0);
    SortKeysRadioGroup->OnClick = [this](TObject* sender) { RadioGroupClick(sender); };
    SortOrderRadioGroup->OnClick = [this](TObject* sender) { RadioGroupClick(sender); };
    OKBtn->OnClick = [this](TObject* sender) { OKBtnClick(sender); };
    // The focus starts on the chosen key, as in a radio group of the system.
    SetActiveControl(SortKeysRadioGroup->GetButton(SortKeysRadioGroup->GetItemIndex()));
}

void TOPACSortResultSetForm::RadioGroupClick(ui::TObject*)
{
    const int key = SortKeysRadioGroup->GetItemIndex();
    // With no item selected the index is -1, and the earlier keys stay in force.
    if (key >= 0 && key < static_cast<int>(std::size(kSortKeys))) {
        primaryUse_ = kSortKeys[key].Primary;
        secondaryUse_ = kSortKeys[key].Secondary;
    }
    // Only item 1 means descending; no selection counts as ascending.
    ascending_ = SortOrderRadioGroup->GetItemIndex() != 1;
}

void TOPACSortResultSetForm::OKBtnClick(ui::TObject*)
{
    TSortRequestManager manager(dynamic_cast<TOPACResultSetForm*>(GetOwner()), GetConnection());
    // Sort returns after the reply has been handled and shows failures itself, so the dialog
    // closes with mrOk in either case.
    manager.Sort(primaryUse_, secondaryUse_, resultSetName_, ascending_);
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
