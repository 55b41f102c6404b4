/*
 * Creates and lays out the controls that both holdings windows share, and leaves the rest of each
 * page to the derived window. The build functions fill the public control pointers, which the
 * constructor does not set, so a derived window has to call BuildReelNumber before ShowPlaces or
 * ReadPlaces, and BuildDateInfo before StartDates, ShowDates or ReadDates. The form is the owner
 * of each control made here; the layouts only place them.
 */
#include "client/cat/kamsy/kamsy_holdings_form.h"

#include <string>

#include "client/cat/kamsy/kamsy_form_controls.h"
#include "platform/ui/forms.h"
#include "utilities/date_time.h"

namespace halvex {

namespace holdings_form {

using namespace ui;
using kamsy_controls::Caption;
using kamsy_controls::Named;

// With checkBox the picker carries a tick beside its date. ReadDates stores the tick and the date
// separately, so an unticked picker still hands over a date.
TDateTimePicker* Picker(TComponent* owner, const char* name, bool checkBox)
{
    auto* picker = Named<TDateTimePicker>(owner, name);
    picker->SetKind(TDateTimeKind::dtkDate);
    picker->SetShowCheckbox(checkBox);
    // The whole date beside the check box.
    picker->SetMinSize(140, 0);
    return picker;
}

}  // namespace holdings_form

namespace hf = holdings_form;

TKamsyHoldingsForm::TKamsyHoldingsForm(ui::TComponent* owner) : TKamsyLevelForm(owner) {}

TKamsyHoldingsForm::~TKamsyHoldingsForm() = default;

ui::TTabSheet* TKamsyHoldingsForm::AddSheet(ui::TPageControl* pages, const char* name, int index)
{
    auto* sheet = hf::Named<ui::TTabSheet>(this, name);
    // The index counts from 1 and serves the caption alone; it does not place the sheet among the
    // others.
    sheet->SetCaption("Screen " + std::to_string(index) + " of 3");
    sheet->SetPageControl(pages);
    return sheet;
}

void TKamsyHoldingsForm::BuildReelNumber(ui::TBoxLayout& column, ui::TComboBoxStyle style, const char* endCaption)
{
    using namespace ui;
    const auto combo = [this, style](const char* name) {
        auto* made = hf::Named<TComboBox>(this, name);
        made->SetStyle(style);
        return made;
    };
    // The controls are made before the rows because Caption needs the control that its accelerator
    // will focus.
    ReelNumberGroupBox = kamsy_controls::Group(this, "ReelNumberGroupBox", "Reel Number");
    ArchiveStatusCombo = combo("ArchiveStatusCombo");
    ReelFormatCombo = combo("ReelFormatCombo");
    LocationCombo = combo("LocationCombo");
    EndNumberField = hf::Named<TLabel>(this, "EndNumberField");
    PartNumberEdit = hf::Named<TEdit>(this, "PartNumberEdit");
    auto& number = ReelNumberGroupBox->SetFormLayout();
    number.AddRow(hf::Caption(this, "Archive Status:", ArchiveStatusCombo), ArchiveStatusCombo);
    number.AddRow(hf::Caption(this, "Reel Format:", ReelFormatCombo), ReelFormatCombo);
    number.AddRow(hf::Caption(this, "Location:", LocationCombo), LocationCombo);
    // The end number is a label and cannot be typed into, so its caption gets no focus target.
    // ReadPlaces still reads the number back from that label.
    auto* end = new TLabel(this);
    end->SetCaption(endCaption);
    number.AddRow(end, EndNumberField);
    number.AddRow(hf::Caption(this, "Part Number:", PartNumberEdit), PartNumberEdit);
    column.Add(ReelNumberGroupBox);

    PermanentLocationEdit = hf::Named<TEdit>(this, "PermanentLocationEdit");
    TemporaryLocationEdit = hf::Named<TEdit>(this, "TemporaryLocationEdit");
    auto& places = column.AddForm();
    places.AddRow(hf::Caption(this, "Permanent Location:", PermanentLocationEdit), PermanentLocationEdit);
    places.AddRow(hf::Caption(this, "Temporary Location:", TemporaryLocationEdit), TemporaryLocationEdit);
    column.AddStretch();
}

ui::TGroupBox* TKamsyHoldingsForm::BuildDateInfo()
{
    auto* dates = kamsy_controls::Group(this, "DateInfoGroupBox", "Date Info");
    ReinspectionDateTimePicker = hf::Picker(this, "ReinspectionDateTimePicker", true);
    DateExaminedDateTimePicker = hf::Picker(this, "DateExaminedDateTimePicker", false);
    ReviewDateTimePicker = hf::Picker(this, "ReviewDateTimePicker", true);
    auto& rows = dates->SetFormLayout();
    rows.AddRow(hf::Caption(this, "Reinspection Date:", ReinspectionDateTimePicker), ReinspectionDateTimePicker);
    rows.AddRow(hf::Caption(this, "Date Examined:", DateExaminedDateTimePicker), DateExaminedDateTimePicker);
    rows.AddRow(hf::Caption(this, "Review Date:", ReviewDateTimePicker), ReviewDateTimePicker);
    return dates;
}

void TKamsyHoldingsForm::StartDates()
{
    // One reading of the clock serves the three pickers, so they cannot differ by a moment or
    // straddle midnight.
    const TDateTime now = Now();
    for (ui::TDateTimePicker* picker : {ReinspectionDateTimePicker, DateExaminedDateTimePicker, ReviewDateTimePicker})
        picker->SetDateTime(now);
    // The ticks are cleared last, so they end up off whatever setting a date does to them.
    ReinspectionDateTimePicker->SetChecked(false);
    ReviewDateTimePicker->SetChecked(false);
}

// The array reference makes the compiler insist on exactly three controls, one for each page in
// page order; a null entry is not allowed for a page that can be reached.
void TKamsyHoldingsForm::TurnPage(ui::TKey& key, ui::TShiftState shift, ui::TPageControl* pages,
                                  ui::TControl* const (&first)[3])
{
    if (key != ui::vk::Tab || !(shift & ui::ssCtrl)) return;
    pages->SelectNextPage(!(shift & ui::ssShift));
    // The index is checked before it picks from first, since a page control without an active page
    // has none to give.
    const int page = pages->GetActivePageIndex();
    if (page >= 0 && page < 3 && first[page]->CanFocus()) first[page]->SetFocus();
    // Zero marks the key as handled. This happens even when the page's first control cannot take
    // the focus, so Ctrl+Tab goes no further.
    key = 0;
}

}  // namespace halvex
