#include "client/acqz/search/acq_search_filters_frame.h"

#include <cmath>

#include "client/shell/module_actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

TDateTime FrameDay(TDateTime value) { return std::floor(value); }
TDateTime FrameTimeOfDay(TDateTime value) { return value - std::floor(value); }

}  // namespace

TAcqSearchFiltersFrame::TAcqSearchFiltersFrame(TComponent* owner) : TFrame(owner)
{
    SetName("AcqSearchFiltersFrame");
    FiltersGroupBox = new TGroupBox(this);
    FiltersGroupBox->SetName("FiltersGroupBox");
    FiltersGroupBox->SetCaption("Filters");
    UseDateTimeCheckbox = new TCheckBox(this);
    UseDateTimeCheckbox->SetName("UseDateTimeCheckbox");
    UseDateTimeCheckbox->SetCaption("Use Dates/Time:");
    UseDateTimeCheckbox->SetHelpContext(87);
    UseDateTimeCheckbox->SetEnabled(false);  // the owning window enables it
    UseDateTimeCheckbox->OnClick = [this](TObject*) { UseDateTimeCheckboxClick(); };
    const auto picker = [this](const char* name, TDateTimeKind kind, int help) {
        auto* box = new TDateTimePicker(this);
        box->SetName(name);
        box->SetKind(kind);
        box->SetHelpContext(help);
        box->SetEnabled(false);
        return box;
    };
    DateBegin = picker("DateBegin", TDateTimeKind::dtkDate, 730);
    TimeBegin = picker("TimeBegin", TDateTimeKind::dtkTime, 2079);
    DateEnd = picker("DateEnd", TDateTimeKind::dtkDate, 732);
    TimeEnd = picker("TimeEnd", TDateTimeKind::dtkTime, 2080);
    for (TDateTimePicker* time : {TimeBegin, TimeEnd}) {
        time->SetShowCheckbox(true);
        time->SetChecked(false);
    }
    DateBegin->SetDate(Date());
    DateEnd->SetDate(Date());
    TimeBegin->SetTime(0);
    TimeEnd->SetTime(EncodeTime(23, 59, 59, 0));
    FromDateLabel = new TLabel(this);
    FromDateLabel->SetName("FromDateLabel");
    FromDateLabel->SetCaption("From:");
    FromDateLabel->SetFocusControl(DateBegin);
    ToDateLabel = new TLabel(this);
    ToDateLabel->SetName("ToDateLabel");
    ToDateLabel->SetCaption("To:");
    ToDateLabel->SetFocusControl(DateEnd);
    SearchButton = new TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("Search");
    SearchButton->SetDefault(true);
    SearchButton->SetHelpContext(99);
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetHelpContext(525);

    auto& group = FiltersGroupBox->SetColumnLayout();
    group.Add(UseDateTimeCheckbox);
    auto& from = group.AddRow();
    from.Add(FromDateLabel);
    from.Add(DateBegin);
    from.Add(TimeBegin);
    from.AddStretch();
    auto& to = group.AddRow();
    to.Add(ToDateLabel);
    to.Add(DateEnd);
    to.Add(TimeEnd);
    to.AddStretch();
    auto& column = SetColumnLayout();
    column.Add(FiltersGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(CloseButton);
}

void TAcqSearchFiltersFrame::UseDateTimeCheckboxClick()
{
    const bool on = UseDateTimeCheckbox->GetChecked();
    for (TDateTimePicker* picker : {DateBegin, DateEnd, TimeBegin, TimeEnd}) picker->SetEnabled(on);
}

void TAcqSearchFiltersFrame::SearchButtonClick()
{
    DatesValid = true;
    if (!UseDateTimeCheckbox->GetChecked()) return;
    const TDateTime begin = FrameDay(DateBegin->GetDate());
    const TDateTime end = FrameDay(DateEnd->GetDate());
    const bool wrong = (begin != end && end < begin) ||
                       (begin == end && TimeBegin->GetChecked() && TimeEnd->GetChecked() &&
                        FrameTimeOfDay(TimeEnd->GetTime()) < FrameTimeOfDay(TimeBegin->GetTime()));
    if (!wrong) return;
    MessageDlg(LegacyText("CircModule", "BeginDateGreater", "The beginning date occurs after the ending date."),
               TMsgDlgType::mtError, mbOK);
    DatesValid = false;
}

TDateTime TAcqSearchFiltersFrame::GetStartDateTime() const
{
    if (!UseDateTimeCheckbox->GetChecked()) return 0;
    const TDateTime day = FrameDay(DateBegin->GetDate());
    return TimeBegin->GetChecked() ? day + FrameTimeOfDay(TimeBegin->GetTime()) : day;
}

TDateTime TAcqSearchFiltersFrame::GetEndDateTime() const
{
    if (!UseDateTimeCheckbox->GetChecked()) return 0;
    const TDateTime day = FrameDay(DateEnd->GetDate());
    // Without its time the range takes in the day's last minute too.
    return day + (TimeEnd->GetChecked() ? FrameTimeOfDay(TimeEnd->GetTime()) : EncodeTime(23, 59, 59, 0));
}

}  // namespace halvex
