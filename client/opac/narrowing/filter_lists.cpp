/*
 * Shows the dialogs that narrow a search by entries picked from a list, and completes ISBN
 * publisher prefixes with an industry code and hyphens. A shared base form fills its list from the
 * entries a derived form supplies and on OK copies the selected rows to the connection's search
 * filters. List rows, entries and filter slots share one index, so their order must agree. Filling
 * the list already stores the ids in the filters, while the selections wait for OK. The install
 * function at the end hands the Search form the functions that open these dialogs and complete a
 * prefix.
 */
#include "client/opac/narrowing/filter_lists.h"

#include <algorithm>
#include <cstdio>

#include "client/opac/narrowing/filter_form.h"
#include "client/opac/narrowing/keyword_help_form.h"
#include "client/opac/opac_module.h"
#include "client/opac/search/search_filters.h"
#include "client/opac/search/search_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/isbn_prefix_parameters.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// The variable is created on first use, so a source can be set at any point of program start.
// Until then it is empty, and the dialog shows an empty list.
TFilterEntrySource& ItemClassSource()
{
    static TFilterEntrySource source;
    return source;
}

TFilterEntrySource& CircularStatusSource()
{
    static TFilterEntrySource source;
    return source;
}

// The button gets neither a click handler nor a modal result, so the caller has to add what makes
// it act.
ui::TButton* NewListButton(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* button = new ui::TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    return button;
}

int CountOf(const std::string& text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

// "When not exactly two hyphens, longer than n characters and character n+1
// no hyphen, a hyphen after character n."
void HyphenAfter(std::string& prefix, size_t n)
{
    // Two hyphens count as a finished prefix and are left alone. The length test keeps prefix[n]
    // within the text and avoids a trailing hyphen: with n = 3, "97812" becomes "978-12", while
    // "979" and "978-12" stay as they are.
    if (CountOf(prefix, '-') != 2 && prefix.size() > n && prefix[n] != '-') prefix.insert(n, "-");
}

std::string PadCode(int32_t code)
{
    char text[16];
    // Three digits is a minimum width: 7 becomes "007", and a longer code is kept whole. The
    // longest 32-bit value takes 11 characters, so the buffer is large enough.
    std::snprintf(text, sizeof text, "%03d", code);
    return text;
}

}  // namespace

// Replaces the former source; passing nullptr empties it. Dialogs that are already filled keep
// their entries.
void SetItemClassSource(TFilterEntrySource source) { ItemClassSource() = std::move(source); }
void SetCircularStatusSource(TFilterEntrySource source) { CircularStatusSource() = std::move(source); }

// ---------------------------------------------------------------------------

TFilterListForm::TFilterListForm(ui::TComponent* owner, const char* uniqueName, const char* caption,
                                 int helpContext, const char* listName, const char* okName)
    : THalvexForm(owner)
{
    using namespace ui;
    // Builds the controls without filling the list. Filling calls virtual methods, and during this
    // constructor those would not reach the derived form.
    SetUniqueName(uniqueName);
    SetCaption(caption);
    SetHelpContext(helpContext);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    list_ = new TListBox(this);
    list_->SetName(listName);
    list_->SetMultiSelect(true);
    ClearBtn = NewListButton(this, "ClearBtn", "Clear");
    OkBtn = NewListButton(this, okName, "OK");
    OkBtn->SetDefault(true);
    CancelBtn = NewListButton(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    // Cancel closes the dialog through its modal result and needs no handler. OK gets no modal
    // result here, because its handler must write the filters before the dialog closes.
    CancelBtn->SetModalResult(mrCancel);
    OkBtn->OnClick = [this](TObject* sender) { OkBtnClick(sender); };
    ClearBtn->OnClick = [this](TObject* sender) { ClearBtnClick(sender); };
}

// To be called at the end of a derived constructor, when the virtual methods that FillList uses
// reach the derived form.
void TFilterListForm::Finish(TConnection* connection)
{
    auto& row = SetRowLayout();
    row.Add(list_, 1);
    auto& buttons = row.AddColumn();
    buttons.Add(OkBtn);
    buttons.Add(CancelBtn);
    buttons.Add(ClearBtn);
    buttons.AddStretch();
    SetWidth(360);
    SetHeight(260);
    SetActiveControl(list_);
    // The connection must be set before filling, since both the entries and the filters are
    // reached through it.
    SetConnection(connection);
    FillList();
}

TAbstractSearchFilter* TFilterListForm::Filters() const
{
    // Null without a connection; callers test the result before using it.
    return Connection ? Connection->GetSearchFilters() : nullptr;
}

void TFilterListForm::FillList()
{
    // Clearing first lets the list be filled again, for instance after a change of connection,
    // without doubling its rows or keeping old selections.
    list_->GetItems().Clear();
    // Entries is not called without a connection, so an implementation may use Connection
    // unchecked, as the location list does.
    entries_ = Connection ? Entries() : TCodedNames{};
    TAbstractSearchFilter* filters = Filters();
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        list_->GetItems().Add(entries_[static_cast<size_t>(i)].Name);
        if (!filters) continue;
        // The id goes into slot i at once, even if the dialog is cancelled later. Selections are
        // stored by position, so this keeps each slot's id in step with the row shown. Without
        // filters the names are still listed.
        SetValue(*filters, i, entries_[static_cast<size_t>(i)].Code);
        if (IsSelected(*filters, i)) list_->SetSelected(i, true);
    }
    // Runs after the last row is added, so an override sees the complete list and the stored
    // selections.
    AfterFill();
}

void TFilterListForm::OkBtnClick(ui::TObject*)
{
    if (TAbstractSearchFilter* filters = Filters()) {
        // Writes deselected rows as well, so a selection the user removed is also removed from the
        // filters.
        for (int i = 0; i < list_->GetItems().GetCount(); ++i) SetSelected(*filters, i, list_->GetSelected(i));
        WriteExtras(*filters);
    }
    // Set after the writing, and also when there are no filters, so OK closes the dialog in either
    // case.
    SetModalResult(ui::mrOk);
}

void TFilterListForm::ClearBtnClick(ui::TObject*)
{
    // Changes the controls alone. The selections in the filters stay until OK, so Clear followed
    // by Cancel loses nothing.
    for (int i = 0; i < list_->GetItems().GetCount(); ++i) list_->SetSelected(i, false);
    list_->SetTopIndex(0);
    ClearExtras();
}

// ---------------------------------------------------------------------------

TLocationFilterForm::TLocationFilterForm(ui::TComponent* owner, TConnection* connection)
    : TFilterListForm(owner, "LocationFilterForm", "Location Filter", 3543, "LocationListbox", "OkBtn")
{
    // A second name for the list the base form owns and works with; both pointers must go on
    // naming the same box.
    LocationListbox = list_;
    Finish(connection);
}

void TLocationFilterForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    // Locations belong to the connection's parameters, so names, ids and selections are read again
    // for the new connection. Without a list there is nothing to fill yet.
    if (list_) FillList();
}

TCodedNames TLocationFilterForm::Entries() { return Connection->GetCirculationParameters().GetLocationNames(); }

void TLocationFilterForm::SetValue(TAbstractSearchFilter& filters, int index, int32_t value)
{
    filters.SetLocationId(index, value);
}

bool TLocationFilterForm::IsSelected(const TAbstractSearchFilter& filters, int index) const
{
    return filters.IsLocationSelected(index);
}

void TLocationFilterForm::SetSelected(TAbstractSearchFilter& filters, int index, bool selected)
{
    filters.SetLocationSelected(index, selected);
}

void TLocationFilterForm::AfterFill()
{
    // The current location is selected in addition to the stored ones. With locations 4 and 9
    // stored and 7 current, all three rows show as selected, and OK stores all three unless the
    // user deselects one. Without a connection there are no entries, so the 0 is compared with
    // nothing.
    const int32_t current = Connection ? Connection->GetCirculationParameters().GetLocation() : 0;
    int first = -1;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        if (entries_[static_cast<size_t>(i)].Code == current) list_->SetSelected(i, true);
        // Tested after the current location has been selected, so that row can be the first one
        // too. The list is then scrolled to it, which brings a selection far down a long list into
        // view.
        if (first < 0 && list_->GetSelected(i)) first = i;
    }
    if (first >= 0) list_->SetTopIndex(first);
}

TCollectionCodesFilterForm::TCollectionCodesFilterForm(ui::TComponent* owner, TConnection* connection)
    : TFilterListForm(owner, "CollectionCodesFilterForm", "Collection Groups Filter", 3622, "CollectionCodeListBox",
                      "OKBtn")
{
    CollectionCodeListBox = list_;
    Finish(connection);
}

TCodedNames TCollectionCodesFilterForm::Entries()
{
    TCodedNames names;
    // The loader is not given this form's connection: the names come from the current connection,
    // while their ids are written to the filters of the form's own.
    TCollectionCodeGroupsLoader::Load(names);
    return names;
}

void TCollectionCodesFilterForm::SetValue(TAbstractSearchFilter& filters, int index, int32_t value)
{
    filters.SetCollectionGroupId(index, value);
}

bool TCollectionCodesFilterForm::IsSelected(const TAbstractSearchFilter& filters, int index) const
{
    return filters.IsCollectionGroupSelected(index);
}

void TCollectionCodesFilterForm::SetSelected(TAbstractSearchFilter& filters, int index, bool selected)
{
    filters.SetCollectionGroupSelected(index, selected);
}

TLanguageFiltersForm::TLanguageFiltersForm(ui::TComponent* owner, TConnection* connection)
    : TFilterListForm(owner, "LanguageFiltersForm", "Language Filters", 3644, "LanguagesList", "OKBtn")
{
    LanguagesList = list_;
    Finish(connection);
}

TCodedNames TLanguageFiltersForm::Entries()
{
    TCodedNames names;
    // Reads the current connection as well, like the collection groups. The names arrive ready for
    // display, with the language code in parentheses.
    TMLSHLanguages::Load(names);
    return names;
}

void TLanguageFiltersForm::SetValue(TAbstractSearchFilter& filters, int index, int32_t value)
{
    filters.SetHeadingLanguageId(index, value);
}

bool TLanguageFiltersForm::IsSelected(const TAbstractSearchFilter& filters, int index) const
{
    return filters.IsHeadingLanguageSelected(index);
}

void TLanguageFiltersForm::SetSelected(TAbstractSearchFilter& filters, int index, bool selected)
{
    filters.SetHeadingLanguageSelected(index, selected);
}

TItemClassFilterForm::TItemClassFilterForm(ui::TComponent* owner, TConnection* connection)
    : TFilterListForm(owner, "ItemClassFilterForm", "Item Class Filter", 3990, "ItemClassListbox", "OkBtn")
{
    ItemClassListbox = list_;
    Finish(connection);
}

void TItemClassFilterForm::Execute(ui::TComponent* owner, TConnection* connection)
{
    // Shows the dialog and frees it in one call. The modal result is not needed, because the OK
    // handler has already written the filters.
    auto* form = new TItemClassFilterForm(owner, connection);
    form->ShowModal();
    ui::TComponent::Free(form);
}

TCodedNames TItemClassFilterForm::Entries()
{
    // The source is asked on each filling and receives the form's connection. With no source set
    // the list stays empty, and OK then has no selection to write.
    return ItemClassSource() ? ItemClassSource()(Connection) : TCodedNames{};
}

void TItemClassFilterForm::SetValue(TAbstractSearchFilter& filters, int index, int32_t value)
{
    filters.SetItemClassId(index, value);
}

bool TItemClassFilterForm::IsSelected(const TAbstractSearchFilter& filters, int index) const
{
    return filters.IsItemClassSelected(index);
}

void TItemClassFilterForm::SetSelected(TAbstractSearchFilter& filters, int index, bool selected)
{
    filters.SetItemClassSelected(index, selected);
}

TQelCircularFiltersForm::TQelCircularFiltersForm(ui::TComponent* owner, TConnection* connection)
    : TFilterListForm(owner, "QelCircularFiltersForm", "Circular Filters - QEL", 3457, "StatusListBox", "OKBtn")
{
    using namespace ui;
    StatusListBox = list_;
    NoOrderCheckbox = new TCheckBox(this);
    NoOrderCheckbox->SetName("NoOrderCheckbox");
    NoOrderCheckbox->SetCaption("Only return bibs with no orders");
    NoCircularsCheckbox = new TCheckBox(this);
    NoCircularsCheckbox->SetName("NoCircularsCheckbox");
    NoCircularsCheckbox->SetCaption("Only return bibs with no circulars");
    StatusLabel = new TLabel(this);
    StatusLabel->SetName("StatusLabel");
    StatusLabel->SetCaption("Statuses");
    StatusLabel->SetFocusControl(StatusListBox);
    // This dialog has its own layout with the two boxes above the list, so it does not call Finish
    // and has to repeat the remaining steps itself: size, active control, connection, and filling
    // last.
    auto& row = SetRowLayout();
    auto& left = row.AddColumn();
    left.Add(NoOrderCheckbox);
    left.Add(NoCircularsCheckbox);
    left.Add(StatusLabel);
    left.Add(StatusListBox, 1);
    auto& buttons = row.AddColumn();
    buttons.Add(OkBtn);
    buttons.Add(CancelBtn);
    buttons.Add(ClearBtn);
    buttons.AddStretch();
    SetWidth(380);
    SetHeight(300);
    SetActiveControl(NoOrderCheckbox);
    SetConnection(connection);
    // Must follow SetConnection, as the filters are null before it. The two switches are not list
    // entries, so FillList would not load them.
    if (TAbstractSearchFilter* filters = Filters()) {
        NoOrderCheckbox->SetChecked(filters->NoOrders);
        NoCircularsCheckbox->SetChecked(filters->NoCirculars);
    }
    FillList();
}

TCodedNames TQelCircularFiltersForm::Entries()
{
    return CircularStatusSource() ? CircularStatusSource()(Connection) : TCodedNames{};
}

void TQelCircularFiltersForm::SetValue(TAbstractSearchFilter& filters, int index, int32_t value)
{
    filters.SetCircularStatusCode(index, value);
}

bool TQelCircularFiltersForm::IsSelected(const TAbstractSearchFilter& filters, int index) const
{
    return filters.IsCircularStatusSelected(index);
}

void TQelCircularFiltersForm::SetSelected(TAbstractSearchFilter& filters, int index, bool selected)
{
    filters.SetCircularStatusSelected(index, selected);
}

void TQelCircularFiltersForm::WriteExtras(TAbstractSearchFilter& filters)
{
    // Called by the base OK handler after the selections and before the dialog closes, so the
    // switches are stored by the same click as the statuses.
    filters.NoOrders = NoOrderCheckbox->GetChecked();
    filters.NoCirculars = NoCircularsCheckbox->GetChecked();
}

void TQelCircularFiltersForm::ClearExtras()
{
    // Clears the boxes on the screen alone; the stored switches change on the next OK.
    NoOrderCheckbox->SetChecked(false);
    NoCircularsCheckbox->SetChecked(false);
}

// ---------------------------------------------------------------------------

TISBNPrefixIndustryCodeSelectionForm::TISBNPrefixIndustryCodeSelectionForm(ui::TComponent* owner)
    : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("ISBNPrefixIndustryCodeSelectionForm");
    SetCaption("Industry Selection");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    IndustryComboBox = new TComboBox(this);
    IndustryComboBox->SetName("IndustryComboBox");
    // This style allows a choice from the list but no typed text, so the item index identifies the
    // chosen code.
    IndustryComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    IndustryComboLabel = new TLabel(this);
    IndustryComboLabel->SetName("IndustryComboLabel");
    IndustryComboLabel->SetCaption("Industry:");
    IndustryComboLabel->SetFocusControl(IndustryComboBox);
    OKButton = NewListButton(this, "OKButton", "OK");
    OKButton->SetDefault(true);
    // Both buttons close the form through their modal results and no handler is needed; the caller
    // reads the chosen index before it frees the form.
    OKButton->SetModalResult(mrOk);
    CancelButton = NewListButton(this, "CancelButton", "Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    auto& column = SetColumnLayout();
    auto& field = column.AddRow();
    field.Add(IndustryComboLabel);
    field.Add(IndustryComboBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetWidth(320);
    SetActiveControl(IndustryComboBox);
}

bool TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(std::string& prefix)
{
    TCodedNames codes;
    const TISBNPublisherPrefixParameters parameters;
    const IListPtr industries = parameters.GetIndustryCodes();
    // A null list is treated like an empty one. What follows from having no codes is decided by
    // the other overload.
    for (int i = 0; industries && i < industries->Count(); ++i) {
        const auto code = std::dynamic_pointer_cast<IISBNPublisherCodes>(industries->GetItem(i));
        // Items of another type are skipped, so positions in codes can differ from those in
        // industries. The dialog's index refers to codes.
        if (code) codes.push_back({code->GetName(), code->GetCode()});
    }
    return CompleteISBNPrefix(prefix, codes);
}

bool TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(std::string& prefix, const TCodedNames& industryCodes)
{
    bool needed = false;
    // A prefix of one or two characters cannot hold a full code, so it is accepted without a
    // question. For a longer one the first three characters must equal a padded code: "978..."
    // matches 978, while "12-345" is compared as "12-" and leads to the dialog.
    if (prefix.size() > 2) {
        const std::string head = prefix.substr(0, 3);
        needed = std::none_of(industryCodes.begin(), industryCodes.end(),
                              [&](const TCodedName& code) { return PadCode(code.Code) == head; });
    }
    if (needed) {
        if (industryCodes.empty()) {
            // There is nothing to offer in the dialog, so the prefix is refused with a message and
            // left unchanged.
            ui::MessageDlg(GetOPACMessage("NoIndustriesConfigured"), ui::TMsgDlgType::mtError, ui::mbOK);
            return false;
        }
        auto* form = new TISBNPrefixIndustryCodeSelectionForm(&ui::Application());
        for (const TCodedName& code : industryCodes)
            form->IndustryComboBox->GetItems().Add(PadCode(code.Code) + (code.Name.empty() ? "" : " - " + code.Name));
        form->IndustryComboBox->SetItemIndex(0);
        const bool ok = form->ShowModal() == ui::mrOk;
        // Read before the form is freed, because the combo box goes with it.
        const int chosen = form->IndustryComboBox->GetItemIndex();
        ui::TComponent::Free(form);
        if (!ok || chosen < 0 || chosen >= static_cast<int>(industryCodes.size())) return false;
        // The code goes in front with its hyphen, so just the second hyphen may be missing:
        // "12345" becomes "979-12345" and then "979-123-45". An entered hyphen counts too:
        // "12-345" becomes "979-12-345" and is left at that.
        prefix = PadCode(industryCodes[static_cast<size_t>(chosen)].Code) + "-" + prefix;
        HyphenAfter(prefix, 7);
        return true;
    }
    // The order matters, since position 7 counts the first hyphen: "978123456" becomes
    // "978-123456", then "978-123-456". Done the other way round it would end as "978-1234-56".
    HyphenAfter(prefix, 3);
    HyphenAfter(prefix, 7);
    return true;
}

// ---------------------------------------------------------------------------

void InstallOPACFilterDialogs()
{
    TOPACSearchForm::SetDialogOpener([](TOPACSearchForm& form, TSearchFormDialog dialog, int useAttribute) {
        TConnection* connection = form.GetConnection();
        // Takes over the form, shows it and frees it. The result is dropped because each dialog
        // writes its own filters on OK.
        const auto modal = [](ui::TForm* shown) {
            shown->ShowModal();
            ui::TComponent::Free(shown);
        };
        switch (dialog) {
        case TSearchFormDialog::Options:
            modal(new TOPACFilterForm(&form, connection));
            break;
        case TSearchFormDialog::HeadingOptions: {
            auto* shown = new THeadingKWSearchFiltersForm(&form, connection);
            // Has to come before the form is shown, since the attribute decides whether the
            // publisher-prefix date is offered.
            shown->SetUseAttribute(useAttribute);
            modal(shown);
            break;
        }
        case TSearchFormDialog::Location:
            modal(new TLocationFilterForm(&form, connection));
            break;
        case TSearchFormDialog::CollectionGroups:
            modal(new TCollectionCodesFilterForm(&form, connection));
            break;
        case TSearchFormDialog::Languages:
            modal(new TLanguageFiltersForm(&form, connection));
            break;
        case TSearchFormDialog::Circulars:
            modal(new TQelCircularFiltersForm(&form, connection));
            break;
        case TSearchFormDialog::ItemClass:
            // Execute shows and frees its form itself, so it does not go through modal.
            TItemClassFilterForm::Execute(&form, connection);
            break;
        case TSearchFormDialog::KeywordHelp:
            TKeywordSearchHelpForm::Open(&form, connection);
            break;
        }
    });
    // The term is completed in place, and a false result means it was left unchanged because the
    // user cancelled or no codes are configured. The codes are read from the parameters on each
    // call, so a changed configuration takes effect without installing again.
    TOPACSearchForm::SetISBNPrefixCompleter([](TConnection*, int, std::string& term) {
        return TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(term);
    });
}

}  // namespace halvex
