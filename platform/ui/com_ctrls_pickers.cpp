#include "platform/ui/com_ctrls.h"
#include "platform/ui/qt/com_ctrls_p.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/ui_p.h"
#include "utilities/date_time.h"

namespace halvex::ui {

using detail::Q;
using detail::S;
using namespace com_ctrls_detail;

// ---- TDateTimePicker

namespace {
QDateTimeEdit* Picker(const TControl* c) { return static_cast<QDateTimeEdit*>(detail::ControlAccess::Impl(c)->widget.data()); }

// The system's format letters ("m/d/yyyy", "h:nn:ss AMPM") as Qt's display
// format: the pickers show dates and times as the rest of the program does.
QString PickerFormat(const std::string& format, bool time) {
    QString out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char lower = char(std::tolower(static_cast<unsigned char>(c)));
        if (format.compare(i, 4, "AMPM") == 0 || format.compare(i, 4, "ampm") == 0) {
            out += format[i] == 'A' ? "AP" : "ap";
            i += 3;
        } else if (format.compare(i, 5, "AM/PM") == 0 || format.compare(i, 5, "am/pm") == 0) {
            out += format[i] == 'A' ? "AP" : "ap";
            i += 4;
        } else if (lower == 'm') {
            out += time ? 'm' : 'M';
        } else if (lower == 'n') {
            out += 'm';
        } else if (lower == 'd' || lower == 'y' || lower == 'h' || lower == 's') {
            out += lower;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            out += '\'' + QString(QChar(c)) + '\'';
        } else {
            out += QChar(c);
        }
    }
    return out;
}

// Qt drops a digit that its section cannot take and goes on with the next
// ones, and cuts a day to the month's last, so "13452019" came out as some
// other, valid date. A typed run that loses or changes a digit is refused
// whole: the date it started from comes back with its first part selected,
// and what is typed before the message is answered is not taken. A day the
// month has only in some years waits for the year.
class PickerEdit : public QDateTimeEdit {
protected:
    // Typing starts on a part selected whole, whatever brought the focus
    // but the mouse.
    void focusInEvent(QFocusEvent* event) override {
        Forget();
        QDateTimeEdit::focusInEvent(event);
        if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::PopupFocusReason ||
            !lineEdit()->selectedText().isEmpty())
            return;
        setSelectedSection(sectionAt(event->reason() == Qt::BacktabFocusReason ? sectionCount() - 1 : 0));
    }
    void focusOutEvent(QFocusEvent* event) override {
        Forget();
        QDateTimeEdit::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QString text = event->text();
        const bool typing = text.size() == 1 && (text[0].isDigit() || text[0].isPunct()) &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!typing) {
            Forget();
            QDateTimeEdit::keyPressEvent(event);
            return;
        }
        if (refused_) return;
        if (DateOnly()) return TypeDate(text[0]);
        // A separator after a part that was whole and moved on by itself
        // would skip the next part.
        const bool separator = !text[0].isDigit();
        if (separator && !typed_.isEmpty() && typed_.back().isDigit() &&
            lineEdit()->selectedText() == sectionText(currentSection())) {
            typed_ += text;
            return;
        }
        if (typed_.isEmpty()) started_ = dateTime();
        typed_ += text;
        QLineEdit* line = lineEdit();
        const QString before = line->text();
        const int cursor = line->cursorPosition();
        const QString selected = line->selectedText();
        const Section section = currentSection();
        const QString part = sectionText(section);
        QDateTimeEdit::keyPressEvent(event);
        if (separator) return;
        if (line->text() == before && line->cursorPosition() == cursor && line->selectedText() == selected)
            return Refuse();
        // The part holds what was typed into it, after what it held unless
        // it was selected whole.
        const int meant = (selected == part ? text : part + text).toInt();
        if (sectionText(section).toInt() != meant) {
            if (section != DaySection || meant > 31) return Refuse();
            day_ = meant;
            // On to the next part, as a whole day would go.
            if (currentSection() == DaySection && currentSectionIndex() + 1 < sectionCount())
                setSelectedSection(sectionAt(currentSectionIndex() + 1));
        }
        if (section == YearSection && sectionText(section).size() == 4) yearTyped_ = true;
        if (day_ && yearTyped_) {
            const QDate date(this->date().year(), this->date().month(), day_);
            day_ = 0;
            if (!date.isValid()) return Refuse();
            setDate(date);
        }
    }

private:
    // Days, months and years in digits: typed runs are read here, not by
    // Qt's sections, which take a digit by where the caret stands.
    bool DateOnly() const {
        if (displayedSections() & ~(DaySection | MonthSection | YearSection)) return false;
        for (int i = 0; i < sectionCount(); ++i) {
            const QString shown = sectionText(sectionAt(i));
            if (shown.isEmpty() || !std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }))
                return false;
        }
        return true;
    }

    int Longest(Section section) const {
        if (section == YearSection) return displayFormat().contains("yyyy") ? 4 : 2;
        return 2;
    }

    static int Largest(Section section) { return section == MonthSection ? 12 : section == DaySection ? 31 : 9999; }

    // The date the run spells, its untyped parts as they were.
    QDate Spelled() const {
        const QDate was = started_.date();
        int year = was.year(), month = was.month(), day = was.day();
        for (int i = 0; i < sectionCount() && i < int(parts_.size()); ++i) {
            if (parts_[i].isEmpty()) continue;
            const int value = parts_[i].toInt();
            switch (sectionAt(i)) {
            case YearSection: year = Longest(YearSection) == 4 ? value : was.year() / 100 * 100 + value; break;
            case MonthSection: month = value; break;
            default: day = value; break;
            }
        }
        return QDate(year, month, day);
    }

    // A typed date is the format's parts in order, each whole at its
    // length, at a digit no larger value could follow, or at a separator,
    // with or without leading zeros. The run starts at the part selected
    // whole, else (a caret anywhere) at the first: the whole date retyped.
    void TypeDate(QChar c) {
        if (typed_.isEmpty()) {
            started_ = dateTime();
            parts_.assign(size_t(sectionCount()), QString());
            part_ = 0;
            done_ = false;
            const QString selected = lineEdit()->selectedText();
            if (!selected.isEmpty() && selected == sectionText(currentSection())) part_ = currentSectionIndex();
        }
        typed_ += c;
        if (!c.isDigit()) {
            if (done_ || parts_[size_t(part_)].isEmpty()) return;
            return EndPart();
        }
        if (done_) return Refuse();
        QString& digits = parts_[size_t(part_)];
        const Section section = sectionAt(part_);
        if (section == YearSection && digits.isEmpty()) {
            // A day the month never has is refused as the year begins; the
            // 29th of February waits for the year.
            int month = started_.date().month();
            for (int i = 0; i < sectionCount(); ++i)
                if (sectionAt(i) == MonthSection && !parts_[size_t(i)].isEmpty()) month = parts_[size_t(i)].toInt();
            for (int i = 0; i < sectionCount(); ++i)
                if (sectionAt(i) == DaySection && !parts_[size_t(i)].isEmpty() &&
                    parts_[size_t(i)].toInt() > QDate(2000, month, 1).daysInMonth())
                    return Refuse();
        }
        digits += c;
        const int value = digits.toInt();
        if (value > Largest(section)) return Refuse();
        if (digits.size() >= Longest(section) || value * 10 > Largest(section)) return EndPart();
        if (value > 0) Show();
    }

    void EndPart() {
        const Section section = sectionAt(part_);
        if (section != YearSection && parts_[size_t(part_)].toInt() == 0) return Refuse();
        if (part_ + 1 < sectionCount()) {
            ++part_;
            Show();
            return;
        }
        done_ = true;
        const QDate date = Spelled();
        if (!date.isValid() || date < minimumDate() || date > maximumDate()) return Refuse();
        setDate(date);
        setSelectedSection(sectionAt(part_));
    }

    // What is typed so far, where it makes a date; the next part selected.
    void Show() {
        const QDate date = Spelled();
        if (date.isValid() && date >= minimumDate() && date <= maximumDate()) setDate(date);
        setSelectedSection(sectionAt(part_));
    }

    void Forget() {
        typed_.clear();
        refused_ = false;
        yearTyped_ = false;
        day_ = 0;
    }
    void Refuse() {
        const std::string refused = typed_.toStdString();
        Forget();
        refused_ = true;
        setDateTime(started_);
        setSelectedSection(sectionAt(0));
        const bool date = (displayedSections() & QDateTimeEdit::DateSections_Mask) != 0;
        MessageDlg("'" + refused + "' is not a valid " + (date ? "date" : "time"), TMsgDlgType::mtError, mbOK);
    }

    QString typed_;
    QDateTime started_;
    std::vector<QString> parts_;   // the digits typed into each part
    int part_ = 0;                 // the part being typed
    bool done_ = false;            // the last part is whole
    bool refused_ = false;
    bool yearTyped_ = false;
    int day_ = 0;   // a day the month was cut to, until the year is typed
};

}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* owner) : TControl(owner) {
    auto* edit = new PickerEdit;
    edit->setDateTimeRange(QDateTime(QDate(1752, 9, 14), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    impl_->Attach(edit);
    impl_->Watch(edit->findChild<QLineEdit*>());
    SetKind(TDateTimeKind::dtkDate);
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, detail::Guarded([this] {
        if (OnChange) OnChange(this);
    }));
}

void TDateTimePicker::SetKind(TDateTimeKind kind) {
    kind_ = kind;
    QDateTimeEdit* e = Picker(this);
    if (kind == TDateTimeKind::dtkDate) {
        e->setDisplayFormat(PickerFormat(FormatSettings().ShortDateFormat, false));
        e->setCalendarPopup(mode_ == TDTDateMode::dmComboBox);
    } else {
        e->setDisplayFormat(PickerFormat(FormatSettings().LongTimeFormat, true));
        e->setCalendarPopup(false);
    }
}

void TDateTimePicker::SetDateMode(TDTDateMode mode) {
    mode_ = mode;
    SetKind(kind_);
}

TDateTime TDateTimePicker::GetDateTime() const { return FromQDateTime(Picker(this)->dateTime()); }
void TDateTimePicker::SetDateTime(TDateTime value) { Picker(this)->setDateTime(ToQDateTime(value)); }
TDateTime TDateTimePicker::GetDate() const { return std::trunc(GetDateTime()); }

void TDateTimePicker::SetDate(TDateTime value) {
    QDateTime dt = Picker(this)->dateTime();
    dt.setDate(ToQDateTime(value).date());
    Picker(this)->setDateTime(dt);
}

TDateTime TDateTimePicker::GetTime() const {
    return Picker(this)->time().msecsSinceStartOfDay() / 86400000.0;
}

void TDateTimePicker::SetTime(TDateTime value) {
    QDateTime dt = Picker(this)->dateTime();
    dt.setTime(ToQDateTime(value).time());
    Picker(this)->setDateTime(dt);
}

namespace {
constexpr const char* kPickerCheckBox = "halvexPickerCheckBox";
QCheckBox* PickerCheckBox(const TControl* c) { return Picker(c)->findChild<QCheckBox*>(kPickerCheckBox); }
// Keeps the check box in the middle of the text field's height.
class PickerBoxPlacer : public QObject {
public:
    PickerBoxPlacer(QLineEdit* line, QCheckBox* box) : QObject(box), line_(line), box_(box) { line->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            box_->move(2, std::max(0, (line_->height() - box_->sizeHint().height()) / 2));
        return false;
    }

private:
    QLineEdit* line_;
    QCheckBox* box_;
};

// The edit's own text field, not one of its calendar's.
QLineEdit* PickerText(const TControl* c) { return Picker(c)->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }
}  // namespace

void TDateTimePicker::SetShowCheckbox(bool show) {
    if (show == showCheckbox_) return;
    showCheckbox_ = show;
    QDateTimeEdit* edit = Picker(this);
    QLineEdit* line = PickerText(this);
    if (!show) {
        delete PickerCheckBox(this);
        if (line) line->setTextMargins(0, 0, 0, 0);
        ShowChecked();
        return;
    }
    // Inside the edit's text field, as the system's picker draws it; the
    // focus stays on the date.
    auto* box = new QCheckBox(line ? static_cast<QWidget*>(line) : edit);
    box->setObjectName(kPickerCheckBox);
    box->setFocusPolicy(Qt::NoFocus);
    box->setChecked(checked_);
    const QSize size = box->sizeHint();
    if (line) {
        line->setTextMargins(size.width() + 2, 0, 0, 0);
        box->move(2, std::max(0, (line->height() - size.height()) / 2));
        new PickerBoxPlacer(line, box);
    }
    box->show();
    QObject::connect(box, &QCheckBox::toggled, box, detail::Guarded([this](bool on) {
        if (on == checked_) return;
        checked_ = on;
        ShowChecked();
        if (OnChange) OnChange(this);
    }));
    ShowChecked();
}

void TDateTimePicker::SetChecked(bool checked) {
    if (!showCheckbox_ || checked == checked_) return;
    checked_ = checked;
    if (QCheckBox* box = PickerCheckBox(this)) {
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
    ShowChecked();
    if (OnChange) OnChange(this);
}

void TDateTimePicker::ShowChecked() {
    QLineEdit* line = PickerText(this);
    if (!line) return;
    QPalette palette = line->palette();
    const QPalette normal = Picker(this)->palette();
    palette.setColor(QPalette::Text, GetChecked() ? normal.color(QPalette::Active, QPalette::Text)
                                                  : normal.color(QPalette::Disabled, QPalette::Text));
    line->setPalette(palette);
    if (QCheckBox* box = PickerCheckBox(this)) {
        const QSize size = box->sizeHint();
        line->setTextMargins(size.width() + 2, 0, 0, 0);
        box->move(2, std::max(0, (line->height() - size.height()) / 2));
        box->raise();
    }
}

void TDateTimePicker::KeyDown(TKey& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    if (!key || !showCheckbox_ || (shift & (ssCtrl | ssAlt))) return;
    if (key == vk::Space) {
        SetChecked(!checked_);
        key = 0;
        return;
    }
    // Giving a date means there is one.
    const bool digit = (key >= '0' && key <= '9') || (key >= 0x60 && key <= 0x69);  // the keypad's too
    if (!checked_ && (digit || key == vk::Up || key == vk::Down)) SetChecked(true);
}

void TDateTimePicker::SetFormat(const std::string& format) { Picker(this)->setDisplayFormat(Q(format)); }
void TDateTimePicker::SetMinDate(TDateTime value) { Picker(this)->setMinimumDateTime(ToQDateTime(value)); }
void TDateTimePicker::SetMaxDate(TDateTime value) { Picker(this)->setMaximumDateTime(ToQDateTime(value)); }

// ---- TUpDown

namespace {
QSpinBox* Spin(const TControl* c) { return static_cast<QSpinBox*>(detail::ControlAccess::Impl(c)->widget.data()); }
}  // namespace

TUpDown::TUpDown(TComponent* owner) : TControl(owner) {
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    impl_->Attach(spin);
    impl_->Watch(spin->findChild<QLineEdit*>());
    QObject::connect(spin, &QSpinBox::valueChanged, spin, detail::Guarded([this](int value) {
        TUDBtnType button = value >= last_ ? TUDBtnType::btNext : TUDBtnType::btPrev;
        last_ = value;
        if (auto* edit = dynamic_cast<TCustomEdit*>(associate_)) edit->SetText(std::to_string(value));
        if (OnClick) OnClick(this, button);
    }));
}

int TUpDown::GetMin() const { return Spin(this)->minimum(); }
void TUpDown::SetMin(int min) { Spin(this)->setMinimum(min); }
int TUpDown::GetMax() const { return Spin(this)->maximum(); }
void TUpDown::SetMax(int max) { Spin(this)->setMaximum(max); }
int TUpDown::GetPosition() const { return Spin(this)->value(); }

void TUpDown::SetPosition(int position) {
    QSignalBlocker block(Spin(this));
    Spin(this)->setValue(position);
    last_ = Spin(this)->value();
    if (auto* edit = dynamic_cast<TCustomEdit*>(associate_)) edit->SetText(std::to_string(last_));
}

int TUpDown::GetIncrement() const { return Spin(this)->singleStep(); }
void TUpDown::SetIncrement(int increment) { Spin(this)->setSingleStep(std::max(1, increment)); }
bool TUpDown::GetWrap() const { return Spin(this)->wrapping(); }
void TUpDown::SetWrap(bool wrap) { Spin(this)->setWrapping(wrap); }

void TUpDown::SetAssociate(TControl* control) {
    if (associate_) RemoveFreeNotification(associate_);
    associate_ = control;
    QSpinBox* spin = Spin(this);
    if (control) {
        FreeNotification(control);
        // Only the arrows show; the associated edit shows the number.
        spin->findChild<QLineEdit*>()->setVisible(false);
        spin->setFixedWidth(18);
        if (auto* edit = dynamic_cast<TCustomEdit*>(control)) edit->SetText(std::to_string(spin->value()));
    } else {
        spin->findChild<QLineEdit*>()->setVisible(true);
        spin->setMinimumWidth(0);
        spin->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == associate_) associate_ = nullptr;
}

}  // namespace halvex::ui
