/*
 * Adds a library symbol to a bibliographic record or deletes one from it, one request at a time.
 * Execute either sends the default symbol straight away or shows the window, whose buttons lead to
 * AddSymbol or DeleteSelectedSymbol. Both of those go through Send, which builds the request,
 * waits for the reply and passes it to ShowResponse. What became of the attempt is kept in result_
 * as well as in the modal result, so Execute can answer whether or not the window was shown. The
 * record key and mode must be set before Execute.
 */
#include "client/cat/library_symbols.h"

#include <algorithm>
#include <vector>

#include "client/protocol/cat/library_symbol_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_table.h"
#include "utilities/logger.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSection = "ModifyLibrarySymbolForm";

// Looks up a text of this form by key, with the English text as the default.
std::string FormText(const std::string& key, const std::string& english)
{
    return LanguageTable().GetTranslation(kSection, key, "Caption", english);
}

// The key's first word: "<id> 101" names record id.
std::string RecordIdOf(const std::string& key)
{
    // "57 101" gives "57", and a key without a blank, such as "57", is returned whole. Nothing is
    // checked here: "new 101" gives "new", which fails later when Send puts it in the request.
    const auto blank = key.find(' ');
    return blank == std::string::npos ? key : key.substr(0, blank);
}

}  // namespace

TModifyLibrarySymbolForm::TModifyLibrarySymbolForm(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetName("ModifyLibrarySymbolForm");
    SetCaption("Add/Delete Library Symbol");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    // Must come before FormCreate, which reads the members through GetConnection.
    SetConnection(connection);

    SymbolLabel = new TLabel(this);
    SymbolLabel->SetName("SymbolLabel");
    SymbolLabel->SetCaption("Symbol");
    SymbolCombo = new TComboBox(this);
    SymbolCombo->SetName("SymbolCombo");
    SymbolCombo->SetStyle(TComboBoxStyle::csDropDownList);
    SymbolCombo->SetMinSize(200, 0);
    SymbolLabel->SetFocusControl(SymbolCombo);
    AddButton = new TButton(this);
    AddButton->SetName("AddButton");
    AddButton->SetCaption("&Add");
    AddButton->SetDefault(true);
    AddButton->OnClick = [this](TObject*) { AddButtonClick(); };
    DeleteButton = new TButton(this);
    DeleteButton->SetName("DeleteButton");
    DeleteButton->SetCaption("&Delete");
    DeleteButton->SetDefault(true);
    DeleteButton->OnClick = [this](TObject*) { DeleteButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    auto& symbol = column.AddRow();
    symbol.Add(SymbolLabel);
    symbol.Add(SymbolCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(AddButton);
    buttons.Add(DeleteButton);
    buttons.Add(CancelButton);
    SetActiveControl(SymbolCombo);
    // SetMode touches both buttons and FormCreate fills the combo, so these calls have to follow
    // the creation of the controls.
    SetMode(lsmAdd);
    FormCreate();
}

void TModifyLibrarySymbolForm::FormCreate()
{
    // Construction turns the success message on, so a caller that wants silence must call
    // SetShowSuccess(false) after creating the form.
    showSuccess_ = true;
    TStringList symbols;
    Members().GetSymbols(symbols);
    std::vector<std::string> sorted = symbols.ToVector();
    // The members arrive in the parameter's row order and are sorted by character code here, so
    // capitals come before small letters.
    std::sort(sorted.begin(), sorted.end());
    TStrings& items = SymbolCombo->GetItems();
    items.Clear();
    for (const std::string& symbol : sorted) items.Add(symbol);
    // Starts with nothing chosen. Both button handlers test for an index below 0 and then ask for
    // a choice instead of sending.
    SymbolCombo->SetItemIndex(-1);
}

ILibraryMembersManager& TModifyLibrarySymbolForm::Members()
{
    // Made on first use and kept for the form's life, so the list in the combo and the check in
    // AddSymbol rest on the same reading of the parameter. A null connection makes the manager
    // read the current one.
    if (!members_) members_ = std::make_shared<TLibraryMembersManager>(GetConnection());
    return *members_;
}

// Shows one of the two buttons and makes that one the default, so Enter triggers the visible
// action. A mode other than lsmAdd counts as delete.
void TModifyLibrarySymbolForm::SetMode(int mode)
{
    mode_ = mode;
    AddButton->SetVisible(mode == lsmAdd);
    AddButton->SetDefault(mode == lsmAdd);
    DeleteButton->SetVisible(mode != lsmAdd);
    DeleteButton->SetDefault(mode != lsmAdd);
}

bool TModifyLibrarySymbolForm::Execute()
{
    // Cleared on each run, so that an outcome left by an earlier Execute cannot decide this one.
    result_ = mrNone;
    const std::string symbol = TCatalogingRegistryInterface().GetDefaultLibrarySymbol();
    // With a default symbol in add mode the window is skipped. In delete mode, or with no default,
    // the user chooses in the window.
    if (mode_ == lsmAdd && !symbol.empty()) {
        AddSymbol(symbol);
        return result_ == mrOk;
    }
    const TModalResult shown = ShowModal();
    // An outcome recorded by the add or delete code wins over what ShowModal returned. The Cancel
    // button leaves result_ at mrNone, so its mrCancel comes from shown and gives false.
    return (result_ != mrNone ? result_ : shown) == mrOk;
}

void TModifyLibrarySymbolForm::AddButtonClick()
{
    if (SymbolCombo->GetItemIndex() < 0) {
        MessageDlg(FormText("SelectSymbol", "You must select a library symbol first."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    AddSymbol(SymbolCombo->GetText());
}

// Building the request can raise, for a missing connection or a record id that is no number, and
// the callers turn that into a message. ShowResponse's answer is dropped here: a reply that
// refuses the change still counts as sent.
void TModifyLibrarySymbolForm::Send(int action, const std::string& symbol)
{
    TConnection* connection = GetConnection();
    if (!connection) throw Exception("No connection is open for this window.");
    TXarModifyLibrarySymbolRequest request(connection);
    request.SetAction(action);
    request.SetBibIDAsString(RecordIdOf(recordKey_));
    request.SetSymbol(symbol);
    // The window goes away before the wait for the server, so the messages of ShowResponse appear
    // without it. A request that cannot be built raises earlier, with the window still up.
    if (GetVisible()) Hide();
    std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    ShowResponse(reply.get());
}

// Checks the symbol against the members, then sends it. True means that Send finished without
// raising, not that the record changed.
bool TModifyLibrarySymbolForm::AddSymbol(const std::string& symbol)
{
    // Membership decides: a member may be named like its symbol.
    TStringList symbols;
    // GetNameOfSymbol could not decide this: it returns the symbol itself when no member has it,
    // which looks the same as a member named like its symbol.
    Members().GetSymbols(symbols);
    const std::vector<std::string> known = symbols.ToVector();
    // The comparison is exact, so "hcl" fails where the member is "HCL". The default symbol comes
    // from the settings and may be no member's at all.
    if (std::find(known.begin(), known.end(), symbol) == known.end() || symbol.size() > kMaxLibrarySymbolLength) {
        MessageDlg(FormText("BadDefaultSymbol",
                            "The library symbol you've attempted to add is not valid--no symbol added."),
                   TMsgDlgType::mtError, mbOK);
        result_ = mrCancel;
        SetModalResult(mrCancel);
        return false;
    }
    try {
        Send(kLibrarySymbolAdd, symbol);
    } catch (const std::exception& e) {
        MessageDlg("Add Library Symbol: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        result_ = mrCancel;
        SetModalResult(mrCancel);
        return false;
    }
    result_ = mrOk;
    SetModalResult(mrOk);
    return true;
}

// Sends the chosen symbol without the membership check of AddSymbol, since the combo was filled
// from the members.
void TModifyLibrarySymbolForm::DeleteSelectedSymbol()
{
    if (SymbolCombo->GetItemIndex() < 0) {
        MessageDlg(FormText("SelectSymbol", "You must select a library symbol first."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    try {
        Send(kLibrarySymbolDelete, SymbolCombo->GetText());
    } catch (const std::exception& e) {
        MessageDlg("Delete Library Symbol: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        result_ = mrCancel;
        SetModalResult(mrCancel);
        return;
    }
    result_ = mrOk;
    SetModalResult(mrOk);
}

// Sorts the reply into three cases: an error or unexpected message is shown, a refusal goes to the
// log, and a success is shown if showSuccess_ is set.
bool TModifyLibrarySymbolForm::ShowResponse(TXarMessage* response)
{
    // The cast gives null for a null response too, so a missing reply ends in the error branch and
    // is reported as "nil".
    auto* answer = dynamic_cast<TXarModifyLibrarySymbolResponse*>(response);
    if (!answer) {
        std::string text;
        if (auto* error = dynamic_cast<TXarError*>(response)) text = error->GetText();
        else
            text = "TXarModifyLibrarySymbolRequest received message from unexpected class " +
                   (response ? response->ClassName() : std::string("nil"));
        MessageDlg(text, TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (!answer->GetStatus()) {
        if (TXarDiagRec* diagnostic = answer->GetDiagnostic())
            GetLogger().Log("Library symbol not changed: %s\n", diagnostic->GetMessage().c_str());
        else
            GetLogger().Log("Library symbol not changed\n");
        return false;
    }
    if (showSuccess_)
        MessageDlg(FormText("LibrarySymbolModificationSuccess", "The library symbol list has been successfully modified."),
                   TMsgDlgType::mtInformation, mbOK);
    return true;
}

void AddDefaultSymbolQuietly(TConnection* connection, const std::string& recordId)
{
    auto* form = ui::Create<TModifyLibrarySymbolForm>(&Application(), connection);
    // Frees the form when the function is left, also when Execute raises.
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{form};
    form->SetShowSuccess(false);
    form->SetMode(lsmAdd);
    form->SetRecordKey(recordId);
    form->Execute();
}

}  // namespace halvex
