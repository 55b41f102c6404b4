/*
 * Lets the operator choose binder, list type and scope, then opens a new binding list or an
 * existing one. The registered factory sets the connection before FormShow, which builds the
 * search filter on it and fills the binders. After that each choice goes through
 * RequestStateChanged, which enables the request and, in update mode, searches again for lists
 * that fit. The rows of the list combo point at records held in the filter's results, so combo and
 * filter have to be refilled together.
 */
#include "client/acqz/binding/binding_list_request_form.h"

#include <algorithm>
#include <any>
#include <utility>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/vendors.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"

namespace halvex {

namespace {

// Shown both when a search has no binder and when an update is requested without a chosen list.
constexpr const char* kSelectFiltersMsg = "Please select a binder and binding list.";
constexpr const char* kNoRecordsMsg = "No binding lists eligible for update were found.";

void BrInformation(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }

// The order of the items matters: the handlers work with the index of the chosen button, not its
// caption.
ui::TRadioGroup* BrGroup(ui::TComponent* owner, const char* name, const char* caption,
                         std::initializer_list<const char*> items)
{
    auto* group = new ui::TRadioGroup(owner);
    group->SetName(name);
    group->SetCaption(caption);
    for (const char* item : items) group->GetItems().Add(item);
    return group;
}

TIntegerList BrIds(std::initializer_list<int32_t> ids)
{
    TIntegerList list;
    for (int32_t id : ids) list.Add(id);
    return list;
}




}  // namespace

// Keeps each id once, in the order of first use.
void TQelBinderManager::AddBinder(int32_t id)
{
    if (std::find(binders_.begin(), binders_.end(), id) == binders_.end()) binders_.push_back(id);
}

// --- the request window ------------------------------------------------------

TBindingListRequestForm::TBindingListRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BindingListRequestForm");
    SetCaption("Binding List Request - QEL");
    BinderCombo = new ui::TComboBox(this);
    BinderCombo->SetName("BinderCombo");
    BinderCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    // In update mode the lists belong to one binder, so another binder means a new search.
    BinderCombo->OnChange = [this](ui::TObject*) { RequestStateChanged(); };
    ListCombo = new ui::TComboBox(this);
    ListCombo->SetName("ListCombo");
    ListCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    ListCombo->SetEnabled(false);
    ModeGroup = BrGroup(this, "ModeGroup", "Select Mode", {"Add Binding List", "Update Binding List"});
    ModeGroup->SetVisible(false);
    ModeGroup->OnClick = [this](ui::TObject*) { ModeClick(); };
    // The index serves directly as the list type, 0 for monograph and 1 for serial, so the two
    // captions must keep this order.
    ListTypeGroup = BrGroup(this, "ListTypeGroup", "Select List Type", {"Monograph / Multi-Volume", "Serial"});
    ListTypeGroup->OnClick = [this](ui::TObject*) { RequestStateChanged(); };
    ScopeGroup = BrGroup(this, "ScopeGroup", "Scope", {"Qel Items Only", "Non-Qel Participant Items Only", "All Items"});
    ScopeGroup->OnClick = [this](ui::TObject*) { RequestStateChanged(); };
    RequestButton = new ui::TButton(this);
    RequestButton->SetName("RequestButton");
    RequestButton->SetCaption("Request");
    RequestButton->SetDefault(true);
    RequestButton->SetEnabled(false);
    RequestButton->OnClick = [this](ui::TObject*) { RequestButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };
    auto& column = SetColumnLayout();
    auto& binder = column.AddRow();
    binder.Add(binding_list_ui::Label(this, "BinderLabel", "Binder:", BinderCombo));
    binder.Add(BinderCombo, 1);
    auto& list = column.AddRow();
    list.Add(binding_list_ui::Label(this, "ListLabel", "Binding List:", ListCombo));
    list.Add(ListCombo, 1);
    column.Add(ModeGroup);
    auto& groups = column.AddRow();
    groups.Add(ListTypeGroup, 1);
    groups.Add(ScopeGroup, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(RequestButton);
    buttons.Add(CancelButton);
    SetMinSize(480, 260);
    // Closing destroys the form, so nothing may use it afterwards.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TBindingListRequestForm::~TBindingListRequestForm() = default;

void TBindingListRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TBindingListRequestForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        // The menu's action gives no connection: the current one.
        TConnectionHandler* handler = GetConnectionHandler();
        // The request's own connection goes first, then the handler's current one. With neither,
        // no window is made.
        TConnection* connection =
            request.Connection ? request.Connection : handler ? handler->GetCurrentConnection() : nullptr;
        if (!connection) return nullptr;
        // A new window each time.
        if (ui::TForm* open = FindOpenWindow("TBindingListRequestForm")) open->Close();
        auto* form = new TBindingListRequestForm(&ui::Application());
        // Must come before FormShow, which creates the filter and reads the binders on this
        // connection.
        form->SetConnection(connection);
        form->FormShow();
        return form;
    });
}

// Starts the window in add mode. The request and update buttons stay off until a list type and a
// scope are chosen.
void TBindingListRequestForm::FormShow()
{
    Filter = std::make_shared<TBindingListFilterManager>(GetConnection());
    ModeGroup->SetItemIndex(0);
    Mode = kBindingListAddMode;
    ListCombo->SetEnabled(false);
    RequestButton->SetEnabled(false);
    // The button is looked up by position and may be null, hence the check here and in
    // RequestStateChanged.
    if (ui::TControl* update = ModeGroup->GetButton(1)) update->SetEnabled(false);
    FillBinders();
    SetActiveControl(BinderCombo);
    Show();
    BinderCombo->SetFocus();
}

void TBindingListRequestForm::FillBinders()
{
    BinderCombo->GetItems().Clear();
    // May yield null. The combo then stays empty, ChosenBinder gives -1 and no request goes out.
    BinderVendors = TVendorManagerFactory::GetManager(GetConnection())->GetBinderVendors();
    if (BinderVendors)
        ForEach(BinderVendors->BeginIterator(), BinderVendors->EndIterator(),
                std::make_shared<TVendorLoader>(BinderCombo->GetItems()));
    if (BinderCombo->GetItems().GetCount() > 0) BinderCombo->SetItemIndex(0);
}

// The id comes from the object attached to the row, as the row's position says nothing about the
// vendor. Gives -1 when no row is chosen.
int32_t TBindingListRequestForm::ChosenBinder() const
{
    const int index = BinderCombo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(BinderCombo->GetItems().GetObject(index));
}

// Scope values do not follow the button order: the first button, Qel items, is 1, the second,
// participant items, is 0, and all items is 2. No choice gives -1, which RequestButtonClick turns
// away.
int32_t TBindingListRequestForm::ScopeFromChoice() const
{
    switch (ScopeGroup->GetItemIndex()) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    default: return -1;
    }
}

void TBindingListRequestForm::ModeClick()
{
    if (ModeGroup->GetItemIndex() == 1) {
        Mode = kBindingListUpdateMode;
        // Searches at once if type and scope are already chosen; otherwise the search waits for
        // the choice that completes them.
        RequestStateChanged();
    } else {
        Mode = kBindingListAddMode;
        ListCombo->SetEnabled(false);
    }
}

void TBindingListRequestForm::RequestStateChanged()
{
    if (ListTypeGroup->GetItemIndex() >= 0 && ScopeGroup->GetItemIndex() >= 0) {
        RequestButton->SetEnabled(true);
        if (ui::TControl* update = ModeGroup->GetButton(1)) update->SetEnabled(true);
    }
    // The enabled button stands for "type and scope are chosen", so a search does not start with
    // either missing.
    if (Mode == kBindingListUpdateMode && RequestButton->GetEnabled()) LoadEligibleLists();
}

void TBindingListRequestForm::LoadEligibleLists()
{
    // The rows go first because they hold plain pointers into the previous results, which the
    // coming search replaces. This also leaves the combo empty when no binder is chosen.
    ListCombo->GetItems().Clear();
    const int32_t binder = ChosenBinder();
    if (binder < 0) {
        BrInformation(kSelectFiltersMsg);
        return;
    }
    // Drops the criteria of the previous search before the new ones are set.
    Filter->Clear();
    Filter->SetUseBinders(true);
    Filter->SetBinders(BrIds({binder}));
    Binders.AddBinder(binder);
    Filter->SetUseStatuses(true);
    Filter->SetStatuses(BrIds({0, 1, 2, 3}));
    Filter->SetListType(ListTypeGroup->GetItemIndex());
    Filter->SetUseScopes(true);
    const int32_t scope = ScopeFromChoice();
    // "All items" has to name each scope value, so it finds lists of scope 0, 1 and 2; any other
    // choice finds its own scope only.
    Filter->SetScopes(scope == 2 ? BrIds({0, 1, 2}) : BrIds({scope}));
    Filter->Search();
    // The rows do not own the records. They stay valid only while the filter keeps these results.
    for (const auto& list : Filter->GetResults()) ListCombo->GetItems().AddObject(list->GetListId(), list.get());
    if (ListCombo->GetItems().GetCount() == 0) {
        BrInformation(kNoRecordsMsg);
        ListCombo->SetEnabled(false);
        return;
    }
    ListCombo->SetItemIndex(0);
    ListCombo->SetEnabled(true);
}

void TBindingListRequestForm::RequestButtonClick()
{
    const int32_t listType = ListTypeGroup->GetItemIndex();
    const int32_t scope = ScopeFromChoice();
    const int32_t binder = ChosenBinder();
    // Ends without a message when a choice is missing, in either mode.
    if (listType < 0 || scope < 0 || binder < 0) return;
    if (Mode == kBindingListUpdateMode) {
        const int index = ListCombo->GetItemIndex();
        // Gives null for no chosen row and for a row whose object is not a binding list; both lead
        // to the message below.
        const auto* list =
            index < 0 ? nullptr : dynamic_cast<const TQelBindingListRecord*>(ListCombo->GetItems().GetObject(index));
        if (!list) {
            BrInformation(kSelectFiltersMsg);
            return;
        }
        TBindingListForm::OpenBindingList(GetConnection(), listType, scope, list->GetListId(), Mode, binder);
        return;
    }
    // Add mode passes no list id, only the type, scope and binder for the new list.
    TBindingListHelper::OpenNewBindingList(GetConnection(), listType, scope, binder);
}

// Makes both windows known to the window registry, so it has to run before either is requested
// there.
void RegisterBindingListWindows()
{
    TBindingListRequestForm::RegisterWindow();
    TBindingListSearchForm::RegisterWindow();
}

}  // namespace halvex
