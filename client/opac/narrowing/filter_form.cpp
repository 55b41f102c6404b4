/*
 * Lets the user edit the search filters kept on the connection through two modal dialogs, one for
 * the general filters and one for heading searches. Both build their controls, take the connection
 * and load the stored values into the controls. Nothing is written back until OK, which checks the
 * date ranges first and stays open when one is refused. Both embed the same frame for the create
 * and modify dates, and the free functions at the top convert between picker dates and stored
 * ranges. List selections are stored by row number, so lists must be filled before selections are
 * loaded.
 */
#include "client/opac/narrowing/filter_form.h"

#include <cmath>

#include "client/shell/module_actions.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

constexpr const char* kMarc21Syntax = "1.2.840.10003.5.10";
// These numbers are looked up among the general configuration parameters, one for each list of the
// filter dialog.
constexpr int32_t kFormatParameter = 8000;
constexpr int32_t kLanguageParameter = 8120;
constexpr int32_t kNatureParameter = 8201;
constexpr int32_t kPlaceParameter = 8130;

// The picker starts disabled with today's date, which matches an unticked "Use Dates:" box.
ui::TDateTimePicker* NewPicker(ui::TComponent* owner, const char* name)
{
    auto* picker = new ui::TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetFormat("dd.MM.yyyy");
    picker->SetDate(Date());
    picker->SetEnabled(false);
    return picker;
}

ui::TButton* NewButton(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* button = new ui::TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    return button;
}

// With a focus control given, the label is tied to the input it describes; without one it is plain
// text.
ui::TLabel* NewLabel(ui::TComponent* owner, const char* name, const char* caption, ui::TControl* focus = nullptr)
{
    auto* label = new ui::TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    if (focus) label->SetFocusControl(focus);
    return label;
}

ui::TCheckBox* NewCheckBox(ui::TComponent* owner, const char* name, const char* caption)
{
    auto* box = new ui::TCheckBox(owner);
    box->SetName(name);
    box->SetCaption(caption);
    return box;
}

// A group box of one date range: "Use Dates:", "From:" and "To:".
ui::TGroupBox* DateGroup(ui::TComponent* owner, const char* name, const char* caption, ui::TCheckBox* use,
                         ui::TDateTimePicker* begin, ui::TDateTimePicker* end)
{
    auto* group = new ui::TGroupBox(owner);
    group->SetName(name);
    group->SetCaption(caption);
    auto& row = group->SetRowLayout();
    row.Add(use);
    // The label names are built from the group's name, so several groups under one owner stay
    // distinct: "CreateDateGroupBox" gives "CreateDateGroupBoxFromLabel".
    row.Add(NewLabel(owner, (std::string(name) + "FromLabel").c_str(), "From:", begin));
    row.Add(begin);
    row.Add(NewLabel(owner, (std::string(name) + "ToLabel").c_str(), "To:", end));
    row.Add(end);
    row.AddStretch();
    return group;
}

// Shows a stored range in its controls. A range not in use changes nothing, so this relies on
// controls that still have their initial state and does not untick a box.
void SetRange(const TSearchFilterDateRange& range, ui::TCheckBox* use, ui::TDateTimePicker* begin,
              ui::TDateTimePicker* end)
{
    if (!range.Use) return;
    use->SetChecked(true);
    // A date of zero or less counts as not set and leaves the picker on its present date. The
    // floor drops the time of day, so a stored end of 45000.9993 shows as day 45000.
    if (range.From > 0) begin->SetDate(std::floor(range.From));
    if (range.To > 0) end->SetDate(std::floor(range.To));
}

// Sets each row to selected or unselected from the callback, which gets the row number. Rows must
// exist already, since an empty list gives no passes.
void SelectFromFilters(ui::TListBox* list, const std::function<bool(int)>& selected)
{
    for (int i = 0; i < list->GetItems().GetCount(); ++i) list->SetSelected(i, selected(i));
}

void ClearList(ui::TListBox* list)
{
    for (int i = 0; i < list->GetItems().GetCount(); ++i) list->SetSelected(i, false);
    // Deselecting does not scroll, so the list is also brought back to its first row.
    list->SetTopIndex(0);
}

}  // namespace

bool CheckFilterDateRange(bool use, TDateTime begin, TDateTime end)
{
    // A one-day range is a range: only a begin after the end is refused.
    if (!use || std::floor(begin) <= std::floor(end)) return true;
    ui::MessageDlg(LegacyText("CircModule", "BeginDateGreater", "The beginning date occurs after the ending date."),
                   ui::TMsgDlgType::mtError, ui::mbOK);
    return false;
}

// Turns two picker dates into a stored range that runs from the start of the first day to 23:59 of
// the last. The added fraction is 1439 minutes of 1440, about 0.9993, so picking day 45000 twice
// gives 45000.0 to 45000.9993 and covers that day. Without it a one-day range would be a single
// instant. The dates are filled in even when use is false.
TSearchFilterDateRange FilterDateRange(bool use, TDateTime begin, TDateTime end)
{
    TSearchFilterDateRange range;
    range.Use = use;
    range.From = std::floor(begin);
    range.To = std::floor(end) + (23.0 * 60 + 59) / (24.0 * 60);
    return range;
}

// ---------------------------------------------------------------------------

TRecordCreateModifyFiltersFrame::TRecordCreateModifyFiltersFrame(ui::TComponent* owner) : ui::TFrame(owner)
{
    SetName("RecordCreateModifyFiltersFrame");
    // The box and its pickers must exist before DateGroup is called, because it places the
    // pointers it is given into its row.
    UseCreateDateCheckbox = NewCheckBox(this, "UseCreateDateCheckbox", "Use Dates:");
    CreateDateBegin = NewPicker(this, "CreateDateBegin");
    CreateDateEnd = NewPicker(this, "CreateDateEnd");
    CreateDateGroupBox = DateGroup(this, "CreateDateGroupBox", "Record Create Date", UseCreateDateCheckbox,
                                   CreateDateBegin, CreateDateEnd);
    UseModifyDateCheckbox = NewCheckBox(this, "UseModifyDateCheckbox", "Use Dates:");
    ModifyDateBegin = NewPicker(this, "ModifyDateBegin");
    ModifyDateEnd = NewPicker(this, "ModifyDateEnd");
    ModifiedDateGroupBox = DateGroup(this, "ModifiedDateGroupBox", "Record Modified Date", UseModifyDateCheckbox,
                                     ModifyDateBegin, ModifyDateEnd);
    auto& column = SetColumnLayout();
    column.SetMargins(0, 0, 0, 0);
    column.Add(CreateDateGroupBox);
    column.Add(ModifiedDateGroupBox);
    // Both boxes share one handler, which tells them apart by component name.
    UseCreateDateCheckbox->OnClick = [this](ui::TObject* sender) { UseDateCheckboxClick(sender); };
    UseModifyDateCheckbox->OnClick = [this](ui::TObject* sender) { UseDateCheckboxClick(sender); };
}

// Enables or disables the two pickers that belong to the clicked box. The names compared here must
// match those given in the constructor, or a click would leave the pickers as they are.
void TRecordCreateModifyFiltersFrame::UseDateCheckboxClick(ui::TObject* sender)
{
    const auto* box = dynamic_cast<ui::TComponent*>(sender);
    if (!box) return;
    if (box->GetName() == "UseCreateDateCheckbox") {
        CreateDateBegin->SetEnabled(UseCreateDateCheckbox->GetChecked());
        CreateDateEnd->SetEnabled(UseCreateDateCheckbox->GetChecked());
    } else if (box->GetName() == "UseModifyDateCheckbox") {
        ModifyDateBegin->SetEnabled(UseModifyDateCheckbox->GetChecked());
        ModifyDateEnd->SetEnabled(UseModifyDateCheckbox->GetChecked());
    }
}

// Shows the error message itself on refusal, and passes when the box is unticked.
bool TRecordCreateModifyFiltersFrame::ValidateCreateDates()
{
    return CheckFilterDateRange(UseCreateDateCheckbox->GetChecked(), CreateDateBegin->GetDate(),
                                CreateDateEnd->GetDate());
}

bool TRecordCreateModifyFiltersFrame::ValidateModifyDates()
{
    return CheckFilterDateRange(UseModifyDateCheckbox->GetChecked(), ModifyDateBegin->GetDate(),
                                ModifyDateEnd->GetDate());
}

// Puts all four pickers on today, so a range ticked afterwards starts as a valid one-day range.
void TRecordCreateModifyFiltersFrame::Clear()
{
    UseCreateDateCheckbox->SetChecked(false);
    UseModifyDateCheckbox->SetChecked(false);
    for (ui::TDateTimePicker* picker : {CreateDateBegin, CreateDateEnd, ModifyDateBegin, ModifyDateEnd})
        picker->SetDate(Date());
}

// Meant for a newly built frame, because a range not in use leaves its controls untouched.
void TRecordCreateModifyFiltersFrame::LoadRanges(const TSearchFilterDateRange& create,
                                                 const TSearchFilterDateRange& modify)
{
    SetRange(create, UseCreateDateCheckbox, CreateDateBegin, CreateDateEnd);
    SetRange(modify, UseModifyDateCheckbox, ModifyDateBegin, ModifyDateEnd);
}

// Returns the picker dates even when the box is unticked, with Use false. LoadRanges skips such a
// range, so those dates do not come back when the dialog is next opened.
TSearchFilterDateRange TRecordCreateModifyFiltersFrame::CreateRange() const
{
    return FilterDateRange(UseCreateDateCheckbox->GetChecked(), CreateDateBegin->GetDate(), CreateDateEnd->GetDate());
}

TSearchFilterDateRange TRecordCreateModifyFiltersFrame::ModifyRange() const
{
    return FilterDateRange(UseModifyDateCheckbox->GetChecked(), ModifyDateBegin->GetDate(), ModifyDateEnd->GetDate());
}

// ---------------------------------------------------------------------------

TOPACFilterForm::TOPACFilterForm(ui::TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("OPACFilterForm");
    SetCaption("Search Filters");
    SetHelpContext(162);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);

    // Several rows can be selected at once, because the filters keep a separate choice for each
    // row.
    const auto list = [this](const char* name) {
        auto* box = new TListBox(this);
        box->SetName(name);
        box->SetMultiSelect(true);
        return box;
    };
    // Each include/exclude pair sits in a box of its own so that the pairs
    // do not exclude each other.
    struct TListPart {
        // List, Include and Exclude are addresses of the form's own pointer members, so the loop
        // below creates the controls straight into them. The order of the entries is the order of
        // the grid columns, from Format in column 0 to Place in column 3.
        const char* Caption;
        TListBox** List;
        TRadioButton** Include;
        TRadioButton** Exclude;
        const char* ListName;
        const char* IncName;
        const char* ExcName;
    } parts[] = {
        {"Format:", &FormatListBox, &FormatIncRadio, &FormatExcRadio, "FormatListBox", "FormatIncRadio",
         "FormatExcRadio"},
        {"Language:", &LanguageListBox, &LanguageIncRadio, &LanguageExcRadio, "LanguageListBox", "LanguageIncRadio",
         "LanguageExcRadio"},
        {"Nature of Contents:", &NatureOfContentsListBox, &NatureOfContentsIncRadio, &NatureOfContentsExcRadio,
         "NatureOfContentsListBox", "NatureOfContentsIncRadio", "NatureOfContentsExcRadio"},
        {"Place of Publication:", &PlaceListBox, &PlaceIncRadio, &PlaceExcRadio, "PlaceListBox", "PlaceIncRadio",
         "PlaceExcRadio"},
    };
    auto& grid = SetGridLayout();
    int column = 0;
    for (const TListPart& part : parts) {
        *part.List = list(part.ListName);
        auto* pair = new TGroupBox(this);
        pair->SetName(std::string(part.ListName) + "Choice");
        pair->SetCaption("");
        auto& row = pair->SetRowLayout();
        *part.Include = new TRadioButton(this);
        (*part.Include)->SetName(part.IncName);
        (*part.Include)->SetCaption("Include");
        *part.Exclude = new TRadioButton(this);
        (*part.Exclude)->SetName(part.ExcName);
        (*part.Exclude)->SetCaption("Exclude");
        row.Add(*part.Include);
        row.Add(*part.Exclude);
        (*part.Include)->SetChecked(true);
        // Each part fills one column: the label in row 0, the list in row 1 and the radio pair in
        // row 2.
        grid.Add(NewLabel(this, (std::string(part.ListName) + "Label").c_str(), part.Caption, *part.List), 0, column);
        grid.Add(*part.List, 1, column);
        grid.Add(pair, 2, column);
        ++column;
    }

    // A maxLength of 0 sets no limit. The publication years are held to four characters, the
    // context years are not, and all four edits share the digit filter.
    const auto yearEdit = [this](const char* name, int maxLength) {
        auto* edit = new TEdit(this);
        edit->SetName(name);
        if (maxLength > 0) edit->SetMaxLength(maxLength);
        edit->OnKeyPress = [this](TObject* sender, char32_t& key) { DateKeyPress(sender, key); };
        return edit;
    };
    PubDate1BeginEdit = yearEdit("PubDate1BeginEdit", 4);
    PubDate1EndEdit = yearEdit("PubDate1EndEdit", 4);
    DateRangeBeginEdit = yearEdit("DateRangeBeginEdit", 0);
    DateRangeEndEdit = yearEdit("DateRangeEndEdit", 0);
    // The rows from here on span four columns, one for each entry in parts, so another list would
    // need a wider span.
    auto& years = grid.AddRow(3, 0, 1, 4);
    years.Add(NewLabel(this, "PubDateLabel", "Publication Year:", PubDate1BeginEdit));
    years.Add(PubDate1BeginEdit);
    years.Add(NewLabel(this, "PubDateThroughLabel", "through:", PubDate1EndEdit));
    years.Add(PubDate1EndEdit);
    years.AddSpacing(16);
    years.Add(NewLabel(this, "DateRangeLabel", "Context Year:", DateRangeBeginEdit));
    years.Add(DateRangeBeginEdit);
    years.Add(NewLabel(this, "DateRangeThroughLabel", "through:", DateRangeEndEdit));
    years.Add(DateRangeEndEdit);
    years.AddStretch();

    RecordCreateModifyFiltersFrame = new TRecordCreateModifyFiltersFrame(this);
    grid.Add(RecordCreateModifyFiltersFrame, 4, 0, 1, 4);

    OkBtn = NewButton(this, "OkBtn", "OK");
    // Enter acts as OK and Escape as Cancel.
    OkBtn->SetDefault(true);
    CancelBtn = NewButton(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    ClearBtn = NewButton(this, "ClearBtn", "Clear");
    auto& buttons = grid.AddRow(5, 0, 1, 4);
    buttons.AddStretch();
    buttons.Add(OkBtn);
    buttons.Add(CancelBtn);
    buttons.Add(ClearBtn);
    OkBtn->OnClick = [this](TObject* sender) { OkBtnClick(sender); };
    CancelBtn->OnClick = [this](TObject* sender) { CancelBtnClick(sender); };
    ClearBtn->OnClick = [this](TObject* sender) { ClearBtnClick(sender); };

    WhatsThisPopup = new TPopupMenu(this);
    WhatsThisPopup->SetName("WhatsThisPopup");
    auto* whatsThis = new TMenuItem(this);
    whatsThis->SetName("WhatsThisMenuItem");
    whatsThis->SetCaption("What's This?");
    whatsThis->OnClick = [this](TObject* sender) { WhatsThisMenuItemClick(sender); };
    WhatsThisPopup->GetItems()->Add(whatsThis);
    // One menu serves all these controls, and its handler asks the menu which of them it was
    // opened on. The element type is spelled out because the controls have different classes and a
    // plain braced list would not compile.
    for (TControl* control : std::initializer_list<TControl*>{
             FormatListBox, LanguageListBox, NatureOfContentsListBox, PlaceListBox, PubDate1BeginEdit,
             PubDate1EndEdit, DateRangeBeginEdit, DateRangeEndEdit, OkBtn, CancelBtn, ClearBtn})
        control->SetPopupMenu(WhatsThisPopup);

    SetActiveControl(FormatListBox);
    // These three steps depend on their order. FillLists reads the parameters through the
    // connection, and LoadFromFilters can only select rows that FillLists has added.
    SetConnection(connection);
    FillLists();
    LoadFromFilters();
}

TOPACFilterForm::~TOPACFilterForm() = default;

// Points at the connection's own filter object, not a copy, so whatever SaveToFilters writes is in
// force at once. It is null without a connection, which callers have to test.
TAbstractSearchFilter* TOPACFilterForm::Filters() const { return Connection ? Connection->GetSearchFilters() : nullptr; }

// Fills the four lists from the connection's configuration parameters. Without a connection, or
// when a parameter is missing, the list concerned stays empty and the dialog still works.
void TOPACFilterForm::FillLists()
{
    if (!Connection) return;
    // The cell argument picks which part of each parameter entry is shown: 2 for languages, 1 for
    // nature of contents and place.
    const auto column = [this](int32_t number, int cell, ui::TListBox* list) {
        const auto parameter = Connection->GetConfigurationParameter(pkGeneral, number);
        if (!parameter) return;
        const TParameterStrings strings(parameter.get(), cell);
        for (int i = 0; i < strings.GetCount(); ++i) list->GetItems().Add(strings.Get(i));
    };
    // The formats do not come as a string table like the other three. The text of this parameter
    // is itself a MARC record, which is parsed here and whose fields give the rows.
    if (const auto formats = Connection->GetConfigurationParameter(pkGeneral, kFormatParameter)) {
        const std::string octets = formats->GetText();
        if (!octets.empty()) formatRecord_ = TMARCRecFactory::CreateRecord(octets, kMarc21Syntax);
    }
    // The record is tested in the loop condition, so a missing or empty parameter means no passes.
    for (int i = 0; formatRecord_ && i < formatRecord_->GetTagCount(); ++i) {
        const TMARCTag* tag = formatRecord_->GetTag(i);
        // Only fields numbered 100 make rows, so a row number is not a field position: with fields
        // 001, 100 and 100, positions 1 and 2 become rows 0 and 1. The filters know formats by
        // this row number, so skipping or sorting rows here would shift stored selections.
        if (tag && tag->GetTagNumber() == 100) FormatListBox->GetItems().Add(tag->GetSubfield('e', 0));
    }
    column(kLanguageParameter, 2, LanguageListBox);
    column(kNatureParameter, 1, NatureOfContentsListBox);
    column(kPlaceParameter, 1, PlaceListBox);
}

// Copies the stored filters into the controls. It does nothing without filters, which leaves the
// constructor's defaults of Include, no selection and empty years.
void TOPACFilterForm::LoadFromFilters()
{
    TAbstractSearchFilter* filters = Filters();
    if (!filters) return;
    SelectFromFilters(FormatListBox, [filters](int i) { return filters->IsFormatSelected(i); });
    SelectFromFilters(LanguageListBox, [filters](int i) { return filters->IsLanguageSelected(i); });
    SelectFromFilters(NatureOfContentsListBox, [filters](int i) { return filters->IsNatureSelected(i); });
    SelectFromFilters(PlaceListBox, [filters](int i) { return filters->IsPlaceSelected(i); });
    (filters->IncludeFormat ? FormatIncRadio : FormatExcRadio)->SetChecked(true);
    (filters->IncludeLanguage ? LanguageIncRadio : LanguageExcRadio)->SetChecked(true);
    (filters->IncludeNature ? NatureOfContentsIncRadio : NatureOfContentsExcRadio)->SetChecked(true);
    (filters->IncludePlace ? PlaceIncRadio : PlaceExcRadio)->SetChecked(true);
    PubDate1BeginEdit->SetText(filters->PublicationYearFrom);
    PubDate1EndEdit->SetText(filters->PublicationYearThrough);
    DateRangeBeginEdit->SetText(filters->ContextYearFrom);
    DateRangeEndEdit->SetText(filters->ContextYearThrough);
    RecordCreateModifyFiltersFrame->LoadRanges(filters->BibCreateDate, filters->BibModifyDate);
}

// Writes the controls back to the filters and tells whether the dialog may close. With no filters
// there is nothing to save, and true lets OK close the form.
bool TOPACFilterForm::SaveToFilters()
{
    TAbstractSearchFilter* filters = Filters();
    if (!filters) return true;
    // Both ranges are checked before anything is written, so that a refused
    // OK followed by Cancel leaves the filters as they were.
    if (!RecordCreateModifyFiltersFrame->ValidateCreateDates()) return false;
    if (!RecordCreateModifyFiltersFrame->ValidateModifyDates()) return false;
    // Every row is written, selected or not, so that rows the user has deselected are also cleared
    // in the filters.
    for (int i = 0; i < FormatListBox->GetItems().GetCount(); ++i) filters->SetFormatSelected(i, FormatListBox->GetSelected(i));
    for (int i = 0; i < LanguageListBox->GetItems().GetCount(); ++i)
        filters->SetLanguageSelected(i, LanguageListBox->GetSelected(i));
    for (int i = 0; i < NatureOfContentsListBox->GetItems().GetCount(); ++i)
        filters->SetNatureSelected(i, NatureOfContentsListBox->GetSelected(i));
    for (int i = 0; i < PlaceListBox->GetItems().GetCount(); ++i) filters->SetPlaceSelected(i, PlaceListBox->GetSelected(i));
    // Reading the Include button is enough, since the two buttons of a pair exclude each other and
    // unticked means Exclude.
    filters->IncludeFormat = FormatIncRadio->GetChecked();
    filters->IncludeLanguage = LanguageIncRadio->GetChecked();
    filters->IncludeNature = NatureOfContentsIncRadio->GetChecked();
    filters->IncludePlace = PlaceIncRadio->GetChecked();
    filters->PublicationYearFrom = PubDate1BeginEdit->GetText();
    filters->PublicationYearThrough = PubDate1EndEdit->GetText();
    filters->ContextYearFrom = DateRangeBeginEdit->GetText();
    filters->ContextYearThrough = DateRangeEndEdit->GetText();
    filters->BibCreateDate = RecordCreateModifyFiltersFrame->CreateRange();
    filters->BibModifyDate = RecordCreateModifyFiltersFrame->ModifyRange();
    return true;
}

void TOPACFilterForm::OkBtnClick(ui::TObject*)
{
    // The result is reset first, so a refused save leaves the dialog open for the user to correct
    // the dates.
    SetModalResult(ui::mrNone);
    if (SaveToFilters()) SetModalResult(ui::mrOk);
}

void TOPACFilterForm::CancelBtnClick(ui::TObject*) { SetModalResult(ui::mrCancel); }

// Resets the controls only. The stored filters keep their values until OK, so Clear followed by
// Cancel changes nothing.
void TOPACFilterForm::ClearBtnClick(ui::TObject*)
{
    for (ui::TRadioButton* include : {FormatIncRadio, LanguageIncRadio, NatureOfContentsIncRadio, PlaceIncRadio})
        include->SetChecked(true);
    for (ui::TEdit* edit : {PubDate1BeginEdit, PubDate1EndEdit, DateRangeBeginEdit, DateRangeEndEdit})
        edit->SetText("");
    for (ui::TListBox* list : {FormatListBox, LanguageListBox, NatureOfContentsListBox, PlaceListBox})
        ClearList(list);
    RecordCreateModifyFiltersFrame->Clear();
}

// Lets digits and backspace through and swallows every other character by setting the key to 0:
// "7" is typed, "a" is not. Backspace needs its own test because it arrives here as a character
// too.
void TOPACFilterForm::DateKeyPress(ui::TObject*, char32_t& key)
{
    if ((key >= U'0' && key <= U'9') || key == U'\b') return;
    key = 0;
}

void TOPACFilterForm::WhatsThisMenuItemClick(ui::TObject*)
{
    // The cast gives null when the menu has no component or one that is not a window control.
    // Controls without a help context are skipped as well.
    auto* control = dynamic_cast<ui::TWinControl*>(WhatsThisPopup->GetPopupComponent());
    if (control && control->GetHelpContext() != 0) ui::Application().HelpContext(control->GetHelpContext());
}

// ---------------------------------------------------------------------------

THeadingKWSearchFiltersForm::THeadingKWSearchFiltersForm(ui::TComponent* owner, TConnection* connection)
    : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("HeadingKWSearchFiltersForm");
    SetCaption("Search Filters");
    SetHelpContext(162);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    RecordCreateModifyFiltersFrame = new TRecordCreateModifyFiltersFrame(this);
    PublisherPrefixUseCreateDateCheckbox = NewCheckBox(this, "PublisherPrefixUseCreateDateCheckbox", "Use Dates:");
    PublisherPrefixCreateDateBegin = NewPicker(this, "PublisherPrefixCreateDateBegin");
    PublisherPrefixCreateDateEnd = NewPicker(this, "PublisherPrefixCreateDateEnd");
    PublisherPrefixCreateDateGroupBox =
        DateGroup(this, "PublisherPrefixCreateDateGroupBox", "Publisher Prefix Create Date",
                  PublisherPrefixUseCreateDateCheckbox, PublisherPrefixCreateDateBegin, PublisherPrefixCreateDateEnd);
    OkBtn = NewButton(this, "OkBtn", "OK");
    OkBtn->SetDefault(true);
    CancelBtn = NewButton(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    // Cancel closes the form through its modal result and so needs no click handler here.
    CancelBtn->SetModalResult(mrCancel);
    ClearBtn = NewButton(this, "ClearBtn", "Clear");
    auto& column = SetColumnLayout();
    column.Add(RecordCreateModifyFiltersFrame);
    column.Add(PublisherPrefixCreateDateGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkBtn);
    buttons.Add(CancelBtn);
    buttons.Add(ClearBtn);
    OkBtn->OnClick = [this](TObject* sender) { OkBtnClick(sender); };
    ClearBtn->OnClick = [this](TObject* sender) { ClearBtnClick(sender); };
    PublisherPrefixUseCreateDateCheckbox->OnClick = [this](TObject* sender) {
        PublisherPrefixUseCreateDateCheckboxClick(sender);
    };
    // Whether the publisher group shows is decided when the form opens, so the use attribute may
    // still be set after construction.
    OnShow = [this](TObject* sender) { FormShow(sender); };
    SetActiveControl(RecordCreateModifyFiltersFrame->UseCreateDateCheckbox);

    SetConnection(connection);
    // The publisher range is loaded whatever the use attribute is, since that may not be known
    // yet. The shared frame gets the heading dates here, not the bibliographic ones of the other
    // dialog.
    if (TAbstractSearchFilter* filters = Filters()) {
        RecordCreateModifyFiltersFrame->LoadRanges(filters->HeadingCreateDate, filters->HeadingModifyDate);
        SetRange(filters->PublisherPrefixCreateDate, PublisherPrefixUseCreateDateCheckbox,
                 PublisherPrefixCreateDateBegin, PublisherPrefixCreateDateEnd);
    }
}

TAbstractSearchFilter* THeadingKWSearchFiltersForm::Filters() const
{
    return Connection ? Connection->GetSearchFilters() : nullptr;
}

// The group is for publisher searches only; its controls exist in every case, so other methods can
// use them without a test.
void THeadingKWSearchFiltersForm::FormShow(ui::TObject*)
{
    PublisherPrefixCreateDateGroupBox->SetVisible(useAttribute_ == kPublisherUse);
}

bool THeadingKWSearchFiltersForm::SaveToFilters()
{
    TAbstractSearchFilter* filters = Filters();
    if (!filters) return true;
    // For any other use the publisher range is hidden, so it is neither checked nor written. The
    // user is not stopped by dates that cannot be seen, and the stored range stays as it was.
    const bool publisher = useAttribute_ == kPublisherUse;
    // Every range is checked before anything is written.
    if (!RecordCreateModifyFiltersFrame->ValidateCreateDates()) return false;
    if (!RecordCreateModifyFiltersFrame->ValidateModifyDates()) return false;
    if (publisher && !CheckFilterDateRange(PublisherPrefixUseCreateDateCheckbox->GetChecked(),
                                           PublisherPrefixCreateDateBegin->GetDate(),
                                           PublisherPrefixCreateDateEnd->GetDate()))
        return false;
    filters->HeadingCreateDate = RecordCreateModifyFiltersFrame->CreateRange();
    filters->HeadingModifyDate = RecordCreateModifyFiltersFrame->ModifyRange();
    if (publisher)
        filters->PublisherPrefixCreateDate =
            FilterDateRange(PublisherPrefixUseCreateDateCheckbox->GetChecked(),
                            PublisherPrefixCreateDateBegin->GetDate(), PublisherPrefixCreateDateEnd->GetDate());
    return true;
}

void THeadingKWSearchFiltersForm::OkBtnClick(ui::TObject*)
{
    // As in the general dialog, only a successful save sets a result that closes the form.
    SetModalResult(ui::mrNone);
    if (SaveToFilters()) SetModalResult(ui::mrOk);
}

void THeadingKWSearchFiltersForm::ClearBtnClick(ui::TObject*)
{
    // The publisher controls are reset even while hidden. That has no effect on the stored range,
    // because saving skips it for other uses.
    RecordCreateModifyFiltersFrame->Clear();
    PublisherPrefixUseCreateDateCheckbox->SetChecked(false);
    PublisherPrefixCreateDateBegin->SetDate(Date());
    PublisherPrefixCreateDateEnd->SetDate(Date());
}

// Keeps both pickers usable only while the box is ticked. The shared frame handles only its own
// two boxes, so this one needs a handler of its own.
void THeadingKWSearchFiltersForm::PublisherPrefixUseCreateDateCheckboxClick(ui::TObject*)
{
    PublisherPrefixCreateDateBegin->SetEnabled(PublisherPrefixUseCreateDateCheckbox->GetChecked());
    PublisherPrefixCreateDateEnd->SetEnabled(PublisherPrefixUseCreateDateCheckbox->GetChecked());
}

}  // namespace halvex
