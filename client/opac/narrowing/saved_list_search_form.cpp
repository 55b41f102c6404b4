/*
 * Asks the discovery service for a saved list by name and passes its items on for label printing
 * or a withdrawal run. A click on OK works through the base address, the fetch, the not-found
 * test, the parsing and Act, in that order; a stop before parsing leaves the window open for
 * another try, while Act is followed by closing whatever it did. The registered actions and the
 * fetcher are statics shared by the windows, so a setter must clear them before what they refer to
 * goes away.
 */
#include "client/opac/narrowing/saved_list_search_form.h"

#include <filesystem>

#include "client/parameters/parameter_manager.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/session.h"
#include "platform/net/http_get.h"
#include "platform/net/ssl_io_handler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

constexpr int32_t kTramuBaseURL = 145;

// Built on the first call, so a module can register its actions at any point during startup.
std::shared_ptr<ISavedListActions>& Actions()
{
    static std::shared_ptr<ISavedListActions> actions;
    return actions;
}

TSavedListSearchForm::TFetcher& Fetcher()
{
    static TSavedListSearchForm::TFetcher fetcher;
    return fetcher;
}

// Leaves the body untouched on failure. The CA file is set only when a shared TLS handler exists;
// otherwise the options keep their defaults.
bool FetchOverNetwork(const std::string& url, std::string& body)
{
    THttpGetOptions options;
    if (auto tls = GetSharedTLSHandler()) options.CAFile = tls->GetCAFile();
    THttpGetResult result = HttpGet(url, options);
    if (!result.Ok) return false;
    body = std::move(result.Body);
    return true;
}

}  // namespace

void SetSavedListActions(std::shared_ptr<ISavedListActions> actions) { Actions() = std::move(actions); }
// The pointer is borrowed: it holds until SetSavedListActions replaces the object, so fetch it
// anew for each use, and expect null when nothing is registered.
ISavedListActions* GetSavedListActions() { return Actions().get(); }

// Tries the parameter's text first, then its value at {0}, then at {0, 0}. An empty result covers
// a null connection, a missing parameter and an empty one alike, and OKButtonClick reports them
// all as not configured.
std::string TTramuURL::GetBaseURL(TConnection* connection)
{
    const auto parameter = connection ? connection->GetConfigurationParameter(pkGeneral, kTramuBaseURL) : nullptr;
    if (!parameter) return "";
    const std::string text = parameter->GetText();
    if (!text.empty()) return text;
    // A one-cell parameter, as a value or as a row of one cell.
    for (const TIndexPath& path : {TIndexPath{0}, TIndexPath{0, 0}}) {
        // The try sits inside the loop so that a variant error at {0} still lets {0, 0} be read.
        try {
            const TParameterValue value = parameter->GetValue(path);
            if (!value.IsEmpty()) return value.AsString();
        } catch (const EVariantError&) {
            // Not text: not an address.
        }
    }
    return "";
}

TSavedListSearchForm::TSavedListSearchForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("SavedListSearchForm");
    SetCaption("Search for Saved List");
    SetHelpContext(1731);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SavedListNameEdit = new TEdit(this);
    SavedListNameEdit->SetName("SavedListNameEdit");
    SavedListNameEdit->SetMaxLength(255);
    SavedListNameEdit->SetHelpContext(1732);
    SavedListSearchLabel = new TLabel(this);
    SavedListSearchLabel->SetName("SavedListSearchLabel");
    SavedListSearchLabel->SetCaption("Saved List Name:");
    SavedListSearchLabel->SetFocusControl(SavedListNameEdit);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    ListNotFound = new TMessageString(this, "ListNotFound", "Sorry, the list was not found.");
    TemplateMissingError = new TMessageString(this, "TemplateMissingError",
                                              "Cannot locate the template file, please check your configuration.");
    TramuNotConfiguredError = new TMessageString(this, "TramuNotConfiguredError", "Tramu URL is not configured.");
    NotWithdrawalList = new TMessageString(this, "NotWithdrawalList",
                                           "Sorry, this action can only be performed on a Withdrawal saved list.");
    TramuBaseURLInvalid = new TMessageString(
        this, "TramuBaseURLInvalid", "There was a problem retrieving the list, please check your Tramu Base URL.");
    auto& column = SetColumnLayout();
    auto& field = column.AddRow();
    field.Add(SavedListSearchLabel);
    field.Add(SavedListNameEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetWidth(400);
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    CancelButton->OnClick = [this](TObject* sender) { CancelButtonClick(sender); };
    // Closing frees the form, so code that runs after Close must not touch its members.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetActiveControl(SavedListNameEdit);
}

// Connection and kind are set before the window is shown. Without a connection handler it still
// opens, and OK then reports the missing address.
TSavedListSearchForm* TSavedListSearchForm::Open(int kind)
{
    TConnectionHandler* handler = GetConnectionHandler();
    auto* form = new TSavedListSearchForm(&ui::Application());
    form->SetConnection(handler ? handler->GetCurrentConnection() : nullptr);
    form->SetListKind(kind);
    form->Show();
    return form;
}

void TSavedListSearchForm::SetListKind(int kind)
{
    kind_ = kind;
    SavedListNameEdit->SetHelpContext(kind == 3 ? 1754 : 1732);
}

// Applies to windows already open too, because the fetcher is looked up at each click. An empty
// function brings the network back.
void TSavedListSearchForm::SetFetcher(TFetcher fetcher) { Fetcher() = std::move(fetcher); }

std::string TSavedListSearchForm::ListURL(std::string baseURL, const std::string& name)
{
    if (baseURL.empty() || baseURL.back() != '/') baseURL += '/';
    return baseURL + "service/savedList?name=" + TStringWizard::URLEncode(name);
}

void TSavedListSearchForm::OKButtonClick(ui::TObject*)
{
    const std::string name = SavedListNameEdit->GetText();
    if (name.empty()) return;
    const std::string base = TTramuURL::GetBaseURL(Connection);
    if (base.empty()) {
        ShowFormMessage(this, TramuNotConfiguredError, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    std::string answer;
    const bool fetched = Fetcher() ? Fetcher()(ListURL(base, name), answer) : FetchOverNetwork(ListURL(base, name), answer);
    // Clearing the answer drops a body the fetcher may have filled before failing, so the check
    // below returns after one message. A successful fetch with an empty body returns there
    // silently.
    if (!fetched) {
        ShowFormMessage(this, TramuBaseURLInvalid, ui::TMsgDlgType::mtError, ui::mbOK);
        answer.clear();
    }
    if (answer.empty()) return;
    if (TSavedListUtils::IsNotFound(answer)) {
        ShowFormMessage(this, ListNotFound, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // Disabled before Act, which may show a message box, so that neither button can be clicked
    // again before the window closes.
    OKButton->SetEnabled(false);
    CancelButton->SetEnabled(false);
    const std::unique_ptr<TSavedListInfo> info = TSavedListUtils::Parse(answer);
    Act(*info);
    Close();
}

// True means the template file exists, even when no actions are registered to print with it. The
// error_code overload turns a failed file lookup into the missing-template message instead of an
// exception.
bool TSavedListSearchForm::PrintWithTemplate(const std::string& templateFile, const TSavedListInfo& info,
                                             bool patrons)
{
    std::error_code error;
    if (templateFile.empty() || !std::filesystem::is_regular_file(templateFile, error)) {
        ShowFormMessage(this, TemplateMissingError, ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
    if (ISavedListActions* actions = GetSavedListActions()) {
        if (patrons)
            actions->PrintPatronLabels(templateFile, info.Items);
        else
            actions->PrintItemLabels(templateFile, info.Items);
    }
    return true;
}

// The list's type is tested before the window's kind, so a patron list prints patron labels even
// in a window of kind 3. Types other than patron and copy do nothing.
void TSavedListSearchForm::Act(const TSavedListInfo& info)
{
    const TCatalogingRegistryInterface settings;
    if (info.ListType == "patron") {
        PrintWithTemplate(settings.GetPatronLabelTemplate(), info, true);
        return;
    }
    if (info.ListType != "copy") return;
    switch (kind_) {
    case 0:
        PrintWithTemplate(settings.GetSpineLabelTemplate(), info, false);
        break;
    case 1:
        PrintWithTemplate(settings.GetCDLabelTemplate(), info, false);
        break;
    case 3: {
        if (info.Workflow != "withdrawal") {
            ShowFormMessage(this, NotWithdrawalList, ui::TMsgDlgType::mtError, ui::mbOK);
            break;
        }
        ISavedListActions* actions = GetSavedListActions();
        // An empty list or a closed Batch Item Editor ends here without a message.
        if (actions && actions->IsBatchItemEditorOpen() && !info.Items.empty())
            actions->StartWithdrawal(info.Items, info.Name, info.WithdrawalType);
        break;
    }
    // Kind 2 lands here for a copy list: address labels come from patron lists, handled above.
    default:
        break;
    }
}

void TSavedListSearchForm::CancelButtonClick(ui::TObject*) { Close(); }

// Turning it off registers a null factory under the same class name.
void RegisterSavedListSearchWindow(bool on)
{
    if (!on) {
        RegisterWindowFactory("TSavedListSearchForm", nullptr);
        return;
    }
    // The label commands open it for their kind (0 spine labels, 1 CD
    // inserts, 2 address labels) on the current connection.
    RegisterWindowFactory("TSavedListSearchForm", [](ui::TComponent* owner, const TWindowRequest& request) {
        // Unlike Open, the factory returns the form without showing it, and a connection named in
        // the request wins over the module's current one.
        auto* form = new TSavedListSearchForm(owner);
        form->SetConnection(request.Connection ? request.Connection : CurrentModuleConnection());
        form->SetListKind(request.Kind);
        return static_cast<ui::TForm*>(form);
    });
}

}  // namespace halvex
