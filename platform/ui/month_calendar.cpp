/*
 * Wraps Qt's calendar widget as a control that chooses one day and shows marked days in bold. User
 * choices arrive as Qt signals and run the handlers, while the date setters block those signals.
 * Marks live in a set of day numbers that answers queries; the widget's text formats only show
 * them, so the two must change together.
 */
#include "platform/ui/month_calendar.h"

#include <QtGui/QTextCharFormat>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QTableView>

#include <cmath>
#include <set>

#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

namespace {

QCalendarWidget* Calendar(const detail::ControlImpl* impl)
{
    return static_cast<QCalendarWidget*>(impl->widget.data());
}

QDate ToQDate(TDateTime day)
{
    int year = 0, month = 0, dayOfMonth = 0;
    // The floor drops the time of day: 31 March plus 0.75 is still 31 March.
    DecodeDate(std::floor(day), year, month, dayOfMonth);
    return QDate(year, month, dayOfMonth);
}

TDateTime FromQDate(const QDate& date) { return EncodeDate(date.year(), date.month(), date.day()); }

}  // namespace

// The marked days as day numbers: the calendar's own text formats are only
// what shows them.
struct TMonthCalendar::TMarks {
    std::set<long> Days;
};

TMonthCalendar::TMonthCalendar(TComponent* owner) : TControl(owner), marks_(std::make_unique<TMarks>())
{
    auto* calendar = new QCalendarWidget;
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setFocusPolicy(Qt::StrongFocus);
    // The day grid takes the keys; the month buttons are reached by mouse.
    QWidget* grid = calendar->findChild<QTableView*>();
    impl_->Attach(calendar, nullptr, grid ? grid : calendar);
    // The calendar is also the context object, so Qt drops the connection with the widget.
    // OnChange is looked up when the signal arrives and may be assigned later.
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar, detail::Guarded([this] {
        if (OnChange) OnChange(this);
    }));
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar,
                     detail::Guarded([this](int year, int month) {
                         if (OnGetMonthInfo) OnGetMonthInfo(this, year, month);
                     }));
}

TMonthCalendar::~TMonthCalendar() = default;

TDateTime TMonthCalendar::GetDate() const { return FromQDate(Calendar(impl_.get())->selectedDate()); }

void TMonthCalendar::SetDate(TDateTime day)
{
    QCalendarWidget* calendar = Calendar(impl_.get());
    // Blocks both signals, so neither OnChange nor OnGetMonthInfo runs, even when the page turns.
    QSignalBlocker block(calendar);
    calendar->setSelectedDate(ToQDate(day));
    // Reads the date back because the widget may have raised it to the minimum; the page follows
    // the day it took.
    calendar->setCurrentPage(calendar->selectedDate().year(), calendar->selectedDate().month());
}

void TMonthCalendar::SetMinDate(TDateTime day)
{
    // Values below 1 end as 0, which means no limit.
    minDate_ = day > 0 ? std::floor(day) : 0;
    QCalendarWidget* calendar = Calendar(impl_.get());
    QSignalBlocker block(calendar);
    calendar->setMinimumDate(minDate_ > 0 ? ToQDate(minDate_) : QDate(100, 1, 1));
}

TDateTime TMonthCalendar::GetMinDate() const { return minDate_; }

int TMonthCalendar::GetShownMonth() const { return Calendar(impl_.get())->monthShown(); }
int TMonthCalendar::GetShownYear() const { return Calendar(impl_.get())->yearShown(); }

void TMonthCalendar::SetMonthMarks(int year, int month, const std::vector<bool>& marked)
{
    QCalendarWidget* calendar = Calendar(impl_.get());
    const QDate first(year, month, 1);
    if (!first.isValid()) return;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate date(year, month, day);
        const long number = std::lround(FromQDate(date));
        // Days past the end of the vector count as unmarked: {false, true} for May marks the 2nd
        // and clears the rest. An empty vector clears the month.
        const bool mark = day - 1 < static_cast<int>(marked.size()) && marked[static_cast<size_t>(day - 1)];
        if (mark) {
            marks_->Days.insert(number);
            calendar->setDateTextFormat(date, bold);
        } else {
            marks_->Days.erase(number);
            calendar->setDateTextFormat(date, QTextCharFormat());
        }
    }
}

void TMonthCalendar::ClearMarks()
{
    marks_->Days.clear();
    // A null date resets every day's format.
    Calendar(impl_.get())->setDateTextFormat(QDate(), QTextCharFormat());
}

// The floor comes first because lround alone would take noon on 1 April to 2 April.
bool TMonthCalendar::IsMarked(TDateTime day) const { return marks_->Days.count(std::lround(std::floor(day))) > 0; }

}  // namespace halvex::ui
