/*
 * Builds the form library's standard controls on Qt widgets. Each control creates its widget,
 * hands it to impl_->Attach and keeps much of its state in the widget, which getters and setters
 * reach by a cast. User actions come back as Qt signals and turn into Click, Change or the
 * control's own events; combo and list boxes block those signals while code inserts entries or
 * sets the current one, so filling a box runs no handlers. The line lists of memo, radio group,
 * combo and list box are nested classes pointing back to their control. Masked edits work on a
 * display string of fixed length.
 */
#include "platform/ui/std_ctrls.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcutEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/edit_p.h"
#include "platform/ui/qt/text_fit_p.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

namespace {

// Vertical centring is part of each result, so callers that pass it on to Qt do not have to add
// it.
Qt::Alignment QAlign(TAlignment a) {
    switch (a) {
        case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// "&Name" without its accelerator marker; "&&" stays one "&".
QString WithoutAccel(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A marker is dropped and the character after it copied unseen, which is how "&&" yields
        // one "&": "R&&D" becomes "R&D" and "&Name" becomes "Name". A lone "&" at the very end has
        // nothing to mark and stays.
        if (text[i] == '&' && i + 1 < text.size()) {
            out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// Alt and the caption's marked letter press the button while the key is
// handled, as the system's buttons do: Qt shows the press and clicks 100 ms
// later, after keys typed meanwhile have gone to the window. A letter two
// buttons share only moves the focus, as in Qt.
template <class QtButton>
class AcceleratedButton : public QtButton {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            auto* shortcut = static_cast<QShortcutEvent*>(event);
            // The key is compared with the button's own shortcut, so any other shortcut event goes
            // on to Qt's handling, as does an ambiguous one.
            if (!shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
                // click() alone does not move the focus. Only checkable buttons that accept the
                // focus by click take it here; a push button is pressed while the focus stays
                // where it was.
                if (this->isCheckable() && (this->focusPolicy() & Qt::ClickFocus))
                    this->setFocus(Qt::ShortcutFocusReason);
                this->click();
                return true;
            }
        }
        return QtButton::event(event);
    }
};

// Accepts 0 to count - 1, so on an empty list every index throws. The Insert methods do their own
// check, because there an index equal to count is valid and means appending.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

constexpr int kObjectRole = Qt::UserRole + 1;

// Objects travel through Qt's item data as plain integers: the list does not own them and never
// frees them. Null is stored as 0, and an entry without data also reads as 0, so both come back as
// null.
QVariant ObjectVariant(TObject* object) { return QVariant::fromValue(reinterpret_cast<quintptr>(object)); }
TObject* VariantObject(const QVariant& v) { return reinterpret_cast<TObject*>(v.value<quintptr>()); }

}  // namespace

// ---- TButton

TButton::TButton(TComponent* owner) : TControl(owner) {
    auto* button = new AcceleratedButton<QPushButton>;
    // Without this Qt would let a focused button in a dialog take over the part of the default
    // button; only SetDefault decides that here.
    button->setAutoDefault(false);
    impl_->Attach(button);
    // The button itself is the context of the connection, so Qt drops the connection together with
    // the widget and the captured pointer is not used after that.
    QObject::connect(button, &QPushButton::clicked, button, detail::Guarded([this] { Click(); }));
}

std::string TButton::GetCaption() const { return S(static_cast<QPushButton*>(impl_->widget.data())->text()); }
void TButton::SetCaption(const std::string& caption) {
    static_cast<QPushButton*>(impl_->widget.data())->setText(Q(caption));
    // Fitting needs the final font and size, so a button not yet visible is left alone here.
    if (impl_->widget->isVisible()) detail::FitToText(impl_->widget, false);
}

void TButton::SetDefault(bool value) {
    default_ = value;
    static_cast<QPushButton*>(impl_->widget.data())->setDefault(value);
}

void TButton::Click() {
    if (!GetEnabled()) return;
    // The result is set before TControl::Click, so code run from there already sees it on the form
    // and can still replace it, for instance to keep a modal form open.
    if (modalResult_ != mrNone)
        if (TForm* form = GetParentForm()) form->SetModalResult(modalResult_);
    TControl::Click();
}

// ---- TLabel

TLabel::TLabel(TComponent* owner) : TControl(owner) {
    auto* label = new QLabel;
    label->setProperty("halvexMouseClick", true);
    // Captions are data: without this Qt would guess the format and could render a caption
    // containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    impl_->Attach(label);
    SetTabStop(false);
    label->setFocusPolicy(Qt::NoFocus);
}

// The caption comes from the field and not from the widget, whose text may have lost its markers,
// had them doubled or been cut with an ellipsis.
std::string TLabel::GetCaption() const { return caption_; }

void TLabel::SetCaption(const std::string& caption) {
    caption_ = caption;
    Refresh();
}

// Works out the widget's text afresh from caption_, so it can be called after any change of the
// settings without one result building on another.
void TLabel::Refresh() {
    auto* label = static_cast<QLabel*>(impl_->widget.data());
    QString text = Q(caption_);
    // Qt treats "&" as a marker only in a label that has a buddy. With markers wanted and no buddy
    // they are stripped here; with a buddy Qt handles them. With markers not wanted and a buddy
    // set, doubling makes Qt show them: "A&B" is passed on as "A&&B". Without a buddy the text can
    // go through unchanged.
    if (showAccel_) {
        if (!focusControl_) text = WithoutAccel(text);
    } else if (focusControl_) {
        text.replace("&", "&&");
    }
    if (ellipsis_ && label->width() > 0 && !label->wordWrap())
        text = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(text);
    label->setAlignment(QAlign(alignment_));
    // An elided label is cut on purpose.
    label->setProperty("halvexNoFit", ellipsis_);
    if (label->isVisible()) detail::FitToText(label, false);
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Refresh();
}

bool TLabel::GetWordWrap() const { return static_cast<QLabel*>(impl_->widget.data())->wordWrap(); }
void TLabel::SetWordWrap(bool wrap) { static_cast<QLabel*>(impl_->widget.data())->setWordWrap(wrap); }

void TLabel::SetFocusControl(TControl* control) {
    // The notice for the old control is withdrawn first; otherwise its end would still be reported
    // to a label that no longer points to it.
    if (focusControl_) RemoveFreeNotification(focusControl_);
    focusControl_ = control;
    auto* label = static_cast<QLabel*>(impl_->widget.data());
    if (control) {
        // The label only borrows the control. This asks to be told when it is freed, and
        // Notification then clears the pointer.
        FreeNotification(control);
        // The buddy is the widget that takes the keyboard, which in a composite control need not
        // be the outer one.
        label->setBuddy(detail::ControlAccess::Impl(control)->focus);
    } else {
        label->setBuddy(nullptr);
    }
    // Having a buddy or not changes how "&" is written to the widget, so the text must be built
    // again.
    Refresh();
}

void TLabel::SetShowAccelChar(bool show) {
    showAccel_ = show;
    Refresh();
}

void TLabel::Resize() {
    // The cut depends on the label's width: after a resize the full caption is measured again, so
    // a label made wider gets its text back.
    if (ellipsis_) Refresh();
    TControl::Resize();
}

void TLabel::SetEllipsis(bool ellipsis) {
    ellipsis_ = ellipsis;
    Refresh();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == focusControl_) {
        focusControl_ = nullptr;
        // During teardown the widget may already be gone when the notice arrives, hence the test.
        if (impl_->widget) static_cast<QLabel*>(impl_->widget.data())->setBuddy(nullptr);
    }
}

// ---- TCustomEdit / TEdit

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

namespace {
QLineEdit* LineEdit(const detail::ControlImpl* impl) { return static_cast<QLineEdit*>(impl->widget.data()); }
}  // namespace

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {
    auto* edit = detail::NewLineEdit(this);
    impl_->Attach(edit);
    // textChanged fires for typing and for setText alike, so Change also runs when code sets a
    // different text. textEdited below fires only for the user's edits, which keeps modified_
    // untouched by SetText.
    QObject::connect(edit, &QLineEdit::textChanged, edit, detail::Guarded([this] { Change(); }));
    QObject::connect(edit, &QLineEdit::textEdited, edit, detail::Guarded([this] { modified_ = true; }));
}

std::string TEdit::GetText() const { return S(LineEdit(impl_.get())->text()); }
void TEdit::SetText(const std::string& text) { LineEdit(impl_.get())->setText(Q(text)); }
bool TEdit::GetReadOnly() const { return LineEdit(impl_.get())->isReadOnly(); }
void TEdit::SetReadOnly(bool readOnly) { LineEdit(impl_.get())->setReadOnly(readOnly); }

void TEdit::SetMaxLength(int length) {
    // Zero and negative lengths mean no limit of our own; Qt has no such value, so its default of
    // 32767 is set in that case.
    maxLength_ = length < 0 ? 0 : length;
    LineEdit(impl_.get())->setMaxLength(maxLength_ ? maxLength_ : 32767);
}

void TEdit::SetPasswordChar(char32_t ch) {
    passwordChar_ = ch;
    // The character only switches hiding on or off: what is drawn in its place is chosen by Qt's
    // style.
    LineEdit(impl_.get())->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

TAlignment TEdit::GetAlignment() const {
    Qt::Alignment a = LineEdit(impl_.get())->alignment();
    if (a & Qt::AlignRight) return TAlignment::taRightJustify;
    if (a & Qt::AlignHCenter) return TAlignment::taCenter;
    return TAlignment::taLeftJustify;
}

void TEdit::SetAlignment(TAlignment alignment) { LineEdit(impl_.get())->setAlignment(QAlign(alignment)); }

// With a selection the caret may stand at either end of it, so the selection's start is asked for;
// without one the caret is the start.
int TEdit::GetSelStart() const {
    QLineEdit* e = LineEdit(impl_.get());
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
void TEdit::SetSelStart(int start) { LineEdit(impl_.get())->setCursorPosition(start); }
int TEdit::GetSelLength() const { return int(LineEdit(impl_.get())->selectedText().size()); }
void TEdit::SetSelLength(int length) {
    QLineEdit* e = LineEdit(impl_.get());
    // The selection runs from the caret, so SetSelStart has to come before SetSelLength.
    e->setSelection(e->cursorPosition(), length);
}
std::string TEdit::GetSelText() const { return S(LineEdit(impl_.get())->selectedText()); }
// insert replaces the selected text, or inserts at the caret when nothing is selected.
void TEdit::SetSelText(const std::string& text) { LineEdit(impl_.get())->insert(Q(text)); }
// Lets an edit with keepsSelectAll_ claim Ctrl+A, and nothing but Ctrl with it, ahead of a
// shortcut using the same key.
bool TCustomEdit::OverridesShortCut(TKey key, TShiftState shift) const {
    return (keepsSelectAll_ && key == 'A' && shift == ssCtrl) || TControl::OverridesShortCut(key, shift);
}

void TEdit::SelectAll() { LineEdit(impl_.get())->selectAll(); }

void TEdit::KeyPress(char32_t& key) {
    TCustomEdit::KeyPress(key);
    // The case is changed after the inherited KeyPress, so a character replaced there is converted
    // too. Control characters below 32, and a key already cleared to 0, are left alone.
    if (key >= 32 && charCase_ != TEditCharCase::ecNormal) {
        QString s = QString::fromUcs4(&key, 1);
        s = charCase_ == TEditCharCase::ecUpperCase ? s.toUpper() : s.toLower();
        // One key stands for one character, so only the first code point of the converted text is
        // kept.
        key = s.toUcs4().value(0);
    }
}

// ---- TMaskEdit

TMaskEdit::TMaskEdit(TComponent* owner) : TEdit(owner) {}

void TMaskEdit::SetEditMask(const std::string& mask) {
    // Has to be read before mask_ changes, because GetText strips the literals by the mask in
    // force.
    std::string old = GetText();
    maskText_ = mask;
    mask_ = TEditMask(mask);
    QLineEdit* e = LineEdit(impl_.get());
    if (mask_.IsMasked()) {
        // The display always has exactly the mask's length, blanks and literals included, so that
        // is the widget's limit; maxLength_ applies only without a mask.
        e->setMaxLength(mask_.Length());
        e->setText(Q(ToU8(mask_.ToDisplay(ToU32(old)))));
        e->setCursorPosition(0);
    } else {
        e->setMaxLength(maxLength_ ? maxLength_ : 32767);
    }
}

std::string TMaskEdit::GetText() const {
    std::string display = TEdit::GetText();
    if (!mask_.IsMasked()) return display;
    // Callers get the value as the mask defines it, which can differ from the string on the
    // screen; GetEditText returns that one.
    return ToU8(mask_.ToText(ToU32(display)));
}

void TMaskEdit::SetText(const std::string& text) {
    if (!mask_.IsMasked()) return TEdit::SetText(text);
    LineEdit(impl_.get())->setText(Q(ToU8(mask_.ToDisplay(ToU32(text)))));
    // setText leaves the caret at the end, where no position is left to type into; it goes back to
    // the start.
    LineEdit(impl_.get())->setCursorPosition(0);
}

std::string TMaskEdit::GetEditText() const { return TEdit::GetText(); }

// Checks the string as displayed, blanks and literals included, and throws when it does not
// satisfy the mask; DoExit relies on catching that.
void TMaskEdit::ValidateEdit() const {
    if (mask_.IsMasked()) mask_.Validate(ToU32(GetEditText()));
}

namespace {
// Clears the editable positions of [from, to) in the display.
void ClearRange(const TEditMask& mask, std::u32string& display, int from, int to) {
    // The bounds are checked here, so callers may pass a range reaching past the end, and an empty
    // or outlying range does nothing. Positions are overwritten, not removed, which keeps the
    // display at its fixed length.
    for (int p = from; p < to && p < int(display.size()); ++p)
        if (!mask.IsLiteral(p)) display[size_t(p)] = mask.Blank();
}
}  // namespace

void TMaskEdit::KeyDown(TKey& key, TShiftState shift) {
    TEdit::KeyDown(key, shift);
    // The inherited KeyDown may have cleared the key, in which case this test lets it drop.
    if (!mask_.IsMasked() || key != vk::Delete || GetReadOnly()) return;
    QLineEdit* e = LineEdit(impl_.get());
    std::u32string display = ToU32(S(e->text()));
    int pos = e->cursorPosition();
    if (e->hasSelectedText()) {
        int start = e->selectionStart();
        ClearRange(mask_, display, start, start + int(e->selectedText().size()));
        pos = start;
    } else {
        // On a literal the next editable position is cleared instead. The caret does not move, so
        // Delete acts like blanking the character in front of it rather than pulling the rest to
        // the left.
        int p = mask_.NextEditable(pos);
        ClearRange(mask_, display, p, p + 1);
    }
    e->setText(Q(ToU8(display)));
    e->setCursorPosition(pos);
    // setText does not emit textEdited, so the flag the constructor's connection normally sets has
    // to be set by hand. Without it DoExit would skip the validation.
    modified_ = true;
    // Clearing the key keeps Qt from deleting as well, which would shift the characters across the
    // literals.
    key = 0;
}

void TMaskEdit::KeyPress(char32_t& key) {
    TEdit::KeyPress(key);
    // Return, Escape and Tab (13, 27, 9) belong to the form and are passed on; 0 means the
    // inherited KeyPress has already used up the key.
    if (!mask_.IsMasked() || key == 0 || key == 13 || key == 27 || key == 9 || GetReadOnly()) return;
    QLineEdit* e = LineEdit(impl_.get());
    std::u32string display = ToU32(S(e->text()));
    // A text of another length would put characters and mask positions out of step, so it is laid
    // out by the mask anew before it is edited.
    if (display.size() != size_t(mask_.Length())) display = mask_.ToDisplay(display);
    int pos = e->cursorPosition();
    if (e->hasSelectedText()) {
        int start = e->selectionStart();
        ClearRange(mask_, display, start, start + int(e->selectedText().size()));
        pos = start;
    }
    if (key == 8) {
        int p = mask_.PreviousEditable(pos - 1);
        if (p >= 0) {
            ClearRange(mask_, display, p, p + 1);
            pos = p;
        }
    } else {
        // Typing jumps over literals and overwrites. With a literal at position 2, a key typed at
        // caret 1 fills position 1 and leaves the caret at 3; typed at caret 2 it fills position
        // 3.
        int p = mask_.NextEditable(pos);
        char32_t ch = mask_.Convert(p, key);
        if (p >= mask_.Length() || !mask_.Accepts(p, ch)) {
            // A refused key changes nothing: display is only a copy, so returning before setText
            // keeps both the text and the selection, even though the copy had the selection
            // blanked.
            Beep();
            key = 0;
            return;
        }
        display[size_t(p)] = ch;
        pos = mask_.NextEditable(p + 1);
        if (pos > mask_.Length()) pos = mask_.Length();
    }
    e->setText(Q(ToU8(display)));
    e->setCursorPosition(pos);
    modified_ = true;
    // The character is already in the text; passing the key on would make Qt insert it a second
    // time.
    key = 0;
}

void TMaskEdit::DoEnter() {
    if (mask_.IsMasked()) {
        // The caret goes to the first empty position, as the system does.
        std::u32string display = ToU32(GetEditText());
        int p = mask_.NextEditable(0);
        while (p < mask_.Length() && display[size_t(p)] != mask_.Blank()) p = mask_.NextEditable(p + 1);
        // When every position is filled the loop runs off the end, and the caret goes to the
        // start.
        LineEdit(impl_.get())->setCursorPosition(p < mask_.Length() ? p : 0);
    }
    TEdit::DoEnter();
}

void TMaskEdit::DoExit() {
    // An untouched field is let go without a check, so a stored value that does not fit the mask
    // does not trap the user in it.
    if (mask_.IsMasked() && modified_) {
        try {
            ValidateEdit();
        } catch (const EDBEditError& e) {
            MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
            // The focus comes back and the inherited DoExit is skipped, so to the rest of the
            // program the field has not been left until its text is valid or no longer counts as
            // modified.
            SetFocus();
            return;
        }
    }
    TEdit::DoExit();
}

// ---- TMemo

namespace {
QPlainTextEdit* MemoEdit(const detail::ControlImpl* impl) { return static_cast<QPlainTextEdit*>(impl->widget.data()); }

// A trailing line break ends the last line rather than starting another: "a\nb\n" gives two lines,
// "a" and "b". An empty text gives none, while "\n" gives one empty line.
std::vector<std::string> MemoLines(const QPlainTextEdit* e) {
    std::vector<std::string> lines;
    QString text = e->toPlainText();
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n')) lines.push_back(S(line));
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The counterpart of MemoLines: writing a list and reading it back must give the same list. {"a",
// ""} is written as "a\n\n" and read as "a" and "". The whole text is replaced, so Qt's undo
// history and caret position are lost and the memo reports a change.
void SetMemoLines(QPlainTextEdit* e, const std::vector<std::string>& lines) {
    QStringList list;
    for (const auto& l : lines) list << Q(l);
    // An empty last line needs its own break, or reading the lines back drops it.
    QString text = list.join('\n');
    if (!lines.empty() && lines.back().empty()) text += '\n';
    e->setPlainText(text);
}
}  // namespace

// Keeps no lines of its own: each call reads the widget's text, and each change writes it back
// whole. That way user typing and program access cannot drift apart, at the price that a loop over
// Get splits the text again on each pass.
class TMemo::Lines : public TStrings {
public:
    explicit Lines(TMemo* memo) : memo_(memo) {}
    QPlainTextEdit* Edit() const { return MemoEdit(memo_->Impl()); }
    int GetCount() const override { return int(MemoLines(Edit()).size()); }
    std::string Get(int index) const override {
        auto lines = MemoLines(Edit());
        CheckIndex(index, int(lines.size()));
        return lines[size_t(index)];
    }
    void Put(int index, const std::string& text) override {
        auto lines = MemoLines(Edit());
        CheckIndex(index, int(lines.size()));
        lines[size_t(index)] = text;
        SetMemoLines(Edit(), lines);
    }
    TObject* GetObject(int index) const override {
        CheckIndex(index, GetCount());
        // A memo line has no place for an object, so reading gives null and PutObject drops its
        // argument; both still reject a bad index.
        return nullptr;
    }
    void PutObject(int index, TObject*) override { CheckIndex(index, GetCount()); }
    void Insert(int index, const std::string& text, TObject*) override {
        auto lines = MemoLines(Edit());
        // An index equal to the number of lines appends.
        if (index < 0 || index > int(lines.size()))
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        // A line with line breaks becomes several lines.
        std::vector<std::string> parts;
        size_t pos = 0;
        for (;;) {
            size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string::npos) { parts.push_back(text.substr(pos)); break; }
            parts.push_back(text.substr(pos, end - pos));
            pos = end + 1;
            // CR LF counts as one break: "a\r\nb" gives "a" and "b", without an empty line between
            // them. A break at the end of the text leaves an empty last part.
            if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        }
        lines.insert(lines.begin() + index, parts.begin(), parts.end());
        SetMemoLines(Edit(), lines);
    }
    void Delete(int index) override {
        auto lines = MemoLines(Edit());
        CheckIndex(index, int(lines.size()));
        lines.erase(lines.begin() + index);
        SetMemoLines(Edit(), lines);
    }
    void Clear() override { Edit()->clear(); }

private:
    TMemo* memo_;
};

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<Lines>(this)) {
    auto* edit = new QPlainTextEdit;
    edit->setTabChangesFocus(true);
    // In a Qt scroll area the viewport receives the mouse and the edit itself the keyboard, so
    // both are handed over.
    impl_->Attach(edit, edit->viewport(), edit);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, detail::Guarded([this] { Change(); }));
}

TMemo::~TMemo() = default;

TStrings& TMemo::GetLines() { return *lines_; }

std::string TMemo::GetText() const {
    QString text = MemoEdit(impl_.get())->toPlainText();
    // Qt keeps a single "\n" for a break, while callers get CR LF. Selection positions follow Qt
    // and count a break as one character.
    text.replace("\n", "\r\n");
    return S(text);
}

void TMemo::SetText(const std::string& text) {
    QString t = Q(text);
    // The pairs must go first; replacing the single CR before them would turn each CR LF into two
    // breaks.
    t.replace("\r\n", "\n").replace('\r', '\n');
    MemoEdit(impl_.get())->setPlainText(t);
}

bool TMemo::GetReadOnly() const { return MemoEdit(impl_.get())->isReadOnly(); }
void TMemo::SetReadOnly(bool readOnly) { MemoEdit(impl_.get())->setReadOnly(readOnly); }
// QPlainTextEdit has no length limit to set, so the value is only kept here and KeyPress applies
// it to typed characters.
void TMemo::SetMaxLength(int length) { maxLength_ = length < 0 ? 0 : length; }

bool TMemo::GetWordWrap() const { return MemoEdit(impl_.get())->lineWrapMode() != QPlainTextEdit::NoWrap; }
void TMemo::SetWordWrap(bool wrap) {
    MemoEdit(impl_.get())->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle style) {
    auto* e = MemoEdit(impl_.get());
    bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    e->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWantTabs(bool want) {
    wantTabs_ = want;
    // Qt's switch has the opposite sense: Tab moves the focus exactly when the memo does not want
    // it.
    MemoEdit(impl_.get())->setTabChangesFocus(!want);
}

int TMemo::GetSelStart() const { return MemoEdit(impl_.get())->textCursor().selectionStart(); }
void TMemo::SetSelStart(int start) {
    auto* e = MemoEdit(impl_.get());
    QTextCursor c = e->textCursor();
    c.setPosition(start);
    e->setTextCursor(c);
}
int TMemo::GetSelLength() const {
    QTextCursor c = MemoEdit(impl_.get())->textCursor();
    return c.selectionEnd() - c.selectionStart();
}
void TMemo::SetSelLength(int length) {
    auto* e = MemoEdit(impl_.get());
    QTextCursor c = e->textCursor();
    int start = c.selectionStart();
    // Collapses the old selection to its start first, so the anchor is there when the next call
    // stretches the selection over length characters.
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}
std::string TMemo::GetSelText() const {
    QString t = MemoEdit(impl_.get())->textCursor().selectedText();
    // QTextCursor separates lines with U+2029 in a selected text, not with "\n".
    t.replace(QChar(0x2029), "\r\n");
    return S(t);
}
void TMemo::SetSelText(const std::string& text) { MemoEdit(impl_.get())->insertPlainText(Q(text)); }
void TMemo::SelectAll() { MemoEdit(impl_.get())->selectAll(); }

void TMemo::KeyPress(char32_t& key) {
    TCustomEdit::KeyPress(key);
    // With a selection the typed character replaces text, so it is let through even when the memo
    // is full.
    if (key >= 32 && maxLength_ > 0 && !MemoEdit(impl_.get())->textCursor().hasSelection() &&
        MemoEdit(impl_.get())->toPlainText().size() >= maxLength_)
        key = 0;
    if (key == 13 && !wantReturns_) key = 0;
}

// Claims Return for the memo when it makes new lines, before the form can use the key for
// something else; KeyPress swallows it in the other case.
bool TMemo::WantsKey(TKey key) const {
    if (key == vk::Return && wantReturns_) return true;
    return TCustomEdit::WantsKey(key);
}

// ---- TCheckBox

namespace {
QCheckBox* Check(const detail::ControlImpl* impl) { return static_cast<QCheckBox*>(impl->widget.data()); }
}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner) {
    auto* box = new AcceleratedButton<QCheckBox>;
    impl_->Attach(box);
    // stateChanged also fires when code changes the state, so SetChecked and SetState run Click
    // just as the user does. Setting the state the box already has fires nothing.
    QObject::connect(box, &QCheckBox::stateChanged, box, detail::Guarded([this] { Click(); }));
}

std::string TCheckBox::GetCaption() const { return S(Check(impl_.get())->text()); }
void TCheckBox::SetCaption(const std::string& caption) {
    Check(impl_.get())->setText(Q(caption));
    if (impl_->widget->isVisible()) detail::FitToText(impl_->widget, false);
}
// A grayed box counts as not checked; GetState tells the two apart.
bool TCheckBox::GetChecked() const { return Check(impl_.get())->checkState() == Qt::Checked; }
void TCheckBox::SetChecked(bool checked) { Check(impl_.get())->setCheckState(checked ? Qt::Checked : Qt::Unchecked); }

TCheckBoxState TCheckBox::GetState() const {
    switch (Check(impl_.get())->checkState()) {
        case Qt::Checked: return TCheckBoxState::cbChecked;
        case Qt::PartiallyChecked: return TCheckBoxState::cbGrayed;
        default: return TCheckBoxState::cbUnchecked;
    }
}

// Setting the grayed state makes Qt turn the box's tristate mode on, so GetAllowGrayed answers
// true afterwards.
void TCheckBox::SetState(TCheckBoxState state) {
    Check(impl_.get())->setCheckState(state == TCheckBoxState::cbChecked  ? Qt::Checked
                                      : state == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                                          : Qt::Unchecked);
}

bool TCheckBox::GetAllowGrayed() const { return Check(impl_.get())->isTristate(); }
void TCheckBox::SetAllowGrayed(bool allow) { Check(impl_.get())->setTristate(allow); }

// ---- TRadioButton

namespace {
QRadioButton* Radio(const detail::ControlImpl* impl) { return static_cast<QRadioButton*>(impl->widget.data()); }
}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TControl(owner) {
    auto* radio = new AcceleratedButton<QRadioButton>;
    impl_->Attach(radio);
    // When the choice moves, Qt toggles two buttons. Only the one switched on clicks, so a change
    // gives one click, and unchecking gives none.
    QObject::connect(radio, &QRadioButton::toggled, radio, detail::Guarded([this](bool on) {
        if (on) Click();
    }));
}

std::string TRadioButton::GetCaption() const { return S(Radio(impl_.get())->text()); }
void TRadioButton::SetCaption(const std::string& caption) {
    Radio(impl_.get())->setText(Q(caption));
    if (impl_->widget->isVisible()) detail::FitToText(impl_->widget, false);
}
bool TRadioButton::GetChecked() const { return Radio(impl_.get())->isChecked(); }

void TRadioButton::SetChecked(bool checked) {
    QRadioButton* r = Radio(impl_.get());
    if (checked) {
        r->setChecked(true);
        return;
    }
    // An exclusive button cannot be unchecked by itself; the system allows it.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
    auto* box = new QGroupBox;
    impl_->Attach(box);
}

std::string TGroupBox::GetCaption() const { return S(static_cast<QGroupBox*>(impl_->widget.data())->title()); }
void TGroupBox::SetCaption(const std::string& caption) {
    static_cast<QGroupBox*>(impl_->widget.data())->setTitle(Q(caption));
}

// ---- TRadioGroup

class TRadioGroup::Items : public TStringList {
public:
    explicit Items(TRadioGroup* group) : group_(group) {}
    void Put(int index, const std::string& text) override {
        TStringList::Put(index, text);
        if (updates_ == 0) group_->Rebuild();
    }
    void Insert(int index, const std::string& text, TObject* object) override {
        TStringList::Insert(index, text, object);
        if (updates_ == 0) group_->Rebuild();
    }
    void Delete(int index) override {
        TStringList::Delete(index);
        if (updates_ == 0) group_->Rebuild();
    }
    void Clear() override {
        TStringList::Clear();
        if (updates_ == 0) group_->Rebuild();
    }
    // The calls nest, and only the outermost EndUpdate rebuilds. Adding ten items in one update
    // builds the buttons once instead of ten times; until then the buttons still show the old
    // list.
    void BeginUpdate() override { ++updates_; }
    void EndUpdate() override {
        if (--updates_ == 0) group_->Rebuild();
    }

private:
    TRadioGroup* group_;
    int updates_ = 0;
};

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner), items_(std::make_unique<Items>(this)) {
    auto* box = new QGroupBox;
    impl_->Attach(box);
    box->setLayout(new QGridLayout);
}

TRadioGroup::~TRadioGroup() {
    // Keeps a button that toggles while the others are destroyed from calling Click on a group
    // that is going away.
    rebuilding_ = true;
    buttons_.clear();
}

std::string TRadioGroup::GetCaption() const { return S(static_cast<QGroupBox*>(impl_->widget.data())->title()); }
void TRadioGroup::SetCaption(const std::string& caption) {
    static_cast<QGroupBox*>(impl_->widget.data())->setTitle(Q(caption));
}

TStrings& TRadioGroup::GetItems() { return *items_; }

// Throws all buttons away and makes one per item. itemIndex_ survives by number, not by text, and
// falls to -1 when the list has become too short for it. rebuilding_ silences the buttons, so
// restoring the choice does not look like a click.
void TRadioGroup::Rebuild() {
    rebuilding_ = true;
    buttons_.clear();
    auto* grid = static_cast<QGridLayout*>(impl_->widget->layout());
    int count = items_->GetCount();
    int columns = std::max(1, columns_);
    // Rounds up, and the items fill column by column: 5 items in 2 columns give 3 per column, so
    // item 3 lands in row 0 of column 1 and item 4 in row 1 below it.
    int perColumn = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto button = std::make_unique<TRadioButton>(nullptr);
        button->SetCaption(items_->Get(i));
        button->SetParent(this);
        grid->addWidget(detail::ControlAccess::Impl(button.get())->widget, perColumn ? i % perColumn : i,
                        perColumn ? i / perColumn : 0);
        button->OnClick = [this, i](TObject*) {
            if (rebuilding_) return;
            // The index is updated before Click, so a handler reading it finds the new choice.
            // Clicks by the user and SetItemIndex both end here.
            itemIndex_ = i;
            Click();
        };
        buttons_.push_back(std::move(button));
    }
    if (itemIndex_ >= count) itemIndex_ = -1;
    if (itemIndex_ >= 0) buttons_[size_t(itemIndex_)]->SetChecked(true);
    rebuilding_ = false;
}

void TRadioGroup::SetItemIndex(int index) {
    // An index out of range clears the choice instead of throwing.
    if (index < -1 || index >= items_->GetCount()) index = -1;
    if (index == itemIndex_) return;
    if (index < 0) {
        // Switching a button off raises no click, so itemIndex_ has to be set by hand here, and
        // clearing the choice stays silent, unlike choosing an item.
        if (itemIndex_ >= 0) buttons_[size_t(itemIndex_)]->SetChecked(false);
        itemIndex_ = -1;
        return;
    }
    buttons_[size_t(index)]->SetChecked(true);   // fires OnClick through the button
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    Rebuild();
}

TControl* TRadioGroup::GetButton(int index) const {
    CheckIndex(index, int(buttons_.size()));
    return buttons_[size_t(index)].get();
}

// ---- TPanel

namespace {
// A QFrame has no text of its own, so the caption is drawn over the finished frame, two pixels in
// from either side. The two members are plain fields: whoever changes them must call update() to
// see the effect.
class PanelFrame : public QFrame {
public:
    QString caption;
    Qt::Alignment alignment = Qt::AlignCenter;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (caption.isEmpty()) return;
        QPainter p(this);
        p.drawText(contentsRect().adjusted(2, 0, -2, 0), int(alignment), caption);
    }
};
}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    auto* frame = new PanelFrame;
    frame->setProperty("halvexMouseClick", true);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    impl_->Attach(frame);
}

void TPanel::SetCaption(const std::string& caption) {
    caption_ = caption;
    static_cast<PanelFrame*>(impl_->widget.data())->caption = Q(caption);
    impl_->widget->update();
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    bevelOuter_ = bevel;
    auto* frame = static_cast<QFrame*>(impl_->widget.data());
    switch (bevel) {
        case TBevelCut::bvNone: frame->setFrameStyle(QFrame::NoFrame); break;
        case TBevelCut::bvLowered: frame->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
        case TBevelCut::bvRaised: frame->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
}

void TPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    static_cast<PanelFrame*>(impl_->widget.data())->alignment = QAlign(alignment);
    impl_->widget->update();
}

// ---- TComboBox

namespace {
class ComboWidget : public QComboBox {
public:
    TComboBox* owner = nullptr;
    void showPopup() override {
        // The handler runs before the list opens, so it can fill the list at the last moment. This
        // is called from inside Qt, which exceptions must not cross; after one the list still
        // opens.
        try {
            owner->DropDown();
        } catch (const std::exception& e) {
            detail::ReportException(e);
        }
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        // Called once the list has been hidden, so the handler already finds the box closed.
        if (owner->OnCloseUp) owner->OnCloseUp(owner);
    }

protected:
    // Ctrl+Tab turns the page around the box: a list's keyboard search would
    // take it as a typed tab.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
            (event->modifiers() & Qt::ControlModifier)) {
            // An ignored key event travels on to the parent widget, which can then turn the page.
            event->ignore();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
    // Qt selects the text only when the focus comes by Tab; a box that asks
    // for it also when its window gives it back or a program sets it. A
    // click keeps its caret; the end of the box's own list keeps the
    // selection it left.
    void focusInEvent(QFocusEvent* event) override {
        QComboBox::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        if (QLineEdit* edit = lineEdit(); edit && owner->SelectsTextOnFocus() && reason != Qt::MouseFocusReason &&
                                          reason != Qt::PopupFocusReason)
            edit->selectAll();
    }
};
QComboBox* Combo(const detail::ControlImpl* impl) { return static_cast<QComboBox*>(impl->widget.data()); }

// One owner-drawn row through the control's OnDrawItem, on a canvas set for
// the row's state; `selectedWhen` names the view states drawn as selected.
template <class TOwner>
void PaintOwnerDrawnRow(TOwner* owner, QPainter* painter, const QStyleOptionViewItem& option, int row,
                        QStyle::State selectedWhen) {
    TOwnerDrawState state;
    // The caller decides what counts as selected: a combo's list adds the row under the mouse, a
    // list box does not.
    state.Selected = option.state & selectedWhen;
    state.Focused = option.state & QStyle::State_HasFocus;
    state.Disabled = !(option.state & QStyle::State_Enabled);
    TFont font = owner->GetFont();
    font.Color = state.Selected ? clHighlightText : clWindowText;
    // The handler may leave any pen, brush or font behind; saving here and restoring at the end
    // keeps that out of the next row.
    painter->save();
    auto canvas = detail::MakeCanvas(painter, font);
    canvas->SetBrushColor(state.Selected ? clHighlight : clWindow);
    const QRect& r = option.rect;
    try {
        owner->OnDrawItem(owner, row, *canvas, Bounds(r.x(), r.y(), r.width(), r.height()), state);
    } catch (const std::exception& e) {
        detail::ReportException(e);
    }
    // The canvas works on this painter, so it has to let go before the painter's earlier state is
    // restored.
    canvas.reset();
    painter->restore();
}

// The rows of an owner-drawn combo box's list, drawn by its OnDrawItem.
class ComboDrawDelegate : public QStyledItemDelegate {
public:
    ComboDrawDelegate(TComboBox* box, QObject* parent) : QStyledItemDelegate(parent), box_(box) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // A negative height would make an invalid size, so it is raised to 0.
        return QSize(option.rect.width(), std::max(0, box_->GetItemHeight()));
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!box_->OnDrawItem) return QStyledItemDelegate::paint(painter, option, index);
        // The row under the mouse is the one Enter would choose: drawn selected.
        PaintOwnerDrawnRow(box_, painter, option, index.row(), QStyle::State_Selected | QStyle::State_MouseOver);
    }

private:
    TComboBox* box_;
};
}  // namespace

class TComboBox::Items : public TStrings {
public:
    explicit Items(TComboBox* box) : box_(box) {}
    QComboBox* W() const { return Combo(box_->Impl()); }
    int GetCount() const override { return W()->count(); }
    std::string Get(int i) const override {
        CheckIndex(i, GetCount());
        return S(W()->itemText(i));
    }
    void Put(int i, const std::string& text) override {
        CheckIndex(i, GetCount());
        QSignalBlocker block(W());
        W()->setItemText(i, Q(text));
        // The counter goes up whenever the texts or their order change. PutObject leaves it alone,
        // since the texts stay the same.
        ++box_->itemsVersion_;
    }
    TObject* GetObject(int i) const override {
        CheckIndex(i, GetCount());
        return VariantObject(W()->itemData(i, kObjectRole));
    }
    void PutObject(int i, TObject* object) override {
        CheckIndex(i, GetCount());
        W()->setItemData(i, ObjectVariant(object), kObjectRole);
    }
    void Insert(int i, const std::string& text, TObject* object) override {
        if (i < 0 || i > GetCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
        // In a sorted box the caller's position gives way to the alphabetical one, ignoring case.
        // Equal texts are passed over, so a new one lands behind them: "Bob" added to "Anna",
        // "bob", "Carl" goes to index 2.
        if (box_->sorted_) {
            QString q = Q(text);
            i = 0;
            while (i < GetCount() && QString::localeAwareCompare(W()->itemText(i).toLower(), q.toLower()) <= 0) ++i;
        }
        QSignalBlocker block(W());
        // Qt makes the first item put into an empty box the current one. The text in the field is
        // saved and put back for that reason, and a box without a field returns to no choice.
        QString editText = W()->currentText();
        W()->insertItem(i, Q(text), QVariant());
        W()->setItemData(i, ObjectVariant(object), kObjectRole);
        if (W()->isEditable()) W()->setEditText(editText);
        else if (W()->count() == 1) W()->setCurrentIndex(-1);
        ++box_->itemsVersion_;
    }
    void Delete(int i) override {
        CheckIndex(i, GetCount());
        QSignalBlocker block(W());
        W()->removeItem(i);
        ++box_->itemsVersion_;
    }
    void Clear() override {
        QSignalBlocker block(W());
        W()->clear();
        ++box_->itemsVersion_;
    }

private:
    TComboBox* box_;
};

TComboBox::TComboBox(TComponent* owner) : TControl(owner), items_(std::make_unique<Items>(this)) {
    auto* combo = new ComboWidget;
    combo->owner = this;
    // Otherwise Return in the field would make Qt add the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    impl_->Attach(combo);
    SetStyle(TComboBoxStyle::csDropDown);
    // activated comes only from the user's choice, even of the entry already chosen, and not from
    // SetItemIndex or SetText. OnSelect takes precedence: OnChange runs for a choice only when
    // OnSelect is not set.
    QObject::connect(combo, &QComboBox::activated, combo, detail::Guarded([this](int) {
        TControl::Click();
        if (OnSelect) OnSelect(this);
        else if (OnChange) OnChange(this);
    }));
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    QComboBox* c = Combo(impl_.get());
    QSignalBlocker block(c);
    // Only csDropDown has a text field. Qt creates the field when the box becomes editable and
    // deletes it when it stops, so a pointer to it must not be kept across this call.
    c->setEditable(style == TComboBoxStyle::csDropDown);
    // The cast finds out whether the drawing delegate is already in place, so setting the style
    // again does not pile up delegates. The box is its parent and frees it.
    if (style == TComboBoxStyle::csOwnerDrawFixed && !dynamic_cast<ComboDrawDelegate*>(c->itemDelegate()))
        c->setItemDelegate(new ComboDrawDelegate(this, c));
    if (QLineEdit* edit = c->lineEdit()) {
        if (maxLength_) edit->setMaxLength(maxLength_);
        QObject::connect(edit, &QLineEdit::textEdited, c, detail::Guarded([this] {
            if (OnChange) OnChange(this);
        }));
        impl_->Watch(edit);
    }
}

TStrings& TComboBox::GetItems() { return *items_; }

void TComboBox::SetItemHeight(int height) {
    itemHeight_ = std::max(0, height);
    if (QAbstractItemView* view = Combo(impl_.get())->view()) view->doItemsLayout();
}
int TComboBox::GetItemIndex() const { return Combo(impl_.get())->currentIndex(); }

void TComboBox::SetItemIndex(int index) {
    QComboBox* c = Combo(impl_.get());
    QSignalBlocker block(c);
    if (index < -1 || index >= c->count()) index = -1;
    c->setCurrentIndex(index);
    // When the index was -1 already, setCurrentIndex changes nothing and typed text would stay, so
    // the field is emptied explicitly.
    if (index < 0 && c->isEditable()) c->setEditText(QString());
}

std::string TComboBox::GetText() const { return S(Combo(impl_.get())->currentText()); }

void TComboBox::SetText(const std::string& text) {
    QComboBox* c = Combo(impl_.get());
    QSignalBlocker block(c);
    // MatchFixedString ignores case: "paris" finds the entry "Paris".
    int index = c->findText(Q(text), Qt::MatchFixedString);
    if (c->isEditable()) {
        c->setCurrentIndex(index);
        // Must come last, because choosing the entry writes its text into the field. Afterwards
        // "Paris" is the current entry while the field shows "paris" as given. Without a field an
        // unknown text just leaves no choice.
        c->setEditText(Q(text));
    } else {
        c->setCurrentIndex(index);
    }
}

void TComboBox::SetMaxLength(int length) {
    maxLength_ = std::max(0, length);
    if (QLineEdit* edit = Combo(impl_.get())->lineEdit()) edit->setMaxLength(maxLength_ ? maxLength_ : 32767);
}

int TComboBox::GetDropDownCount() const { return Combo(impl_.get())->maxVisibleItems(); }
void TComboBox::SetDropDownCount(int count) { Combo(impl_.get())->setMaxVisibleItems(std::max(1, count)); }

void TComboBox::SetSorted(bool sorted) {
    // The existing entries are sorted once here, and Insert keeps the order from then on.
    // Switching it off leaves the entries as they are.
    sorted_ = sorted;
    if (sorted) {
        QComboBox* c = Combo(impl_.get());
        QSignalBlocker block(c);
        c->model()->sort(0);
        ++itemsVersion_;
    }
}

bool TComboBox::GetDroppedDown() const {
    QComboBox* c = Combo(impl_.get());
    return c->view() && c->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool dropped) {
    if (dropped) Combo(impl_.get())->showPopup();
    else Combo(impl_.get())->hidePopup();
}

void TComboBox::Clear() {
    items_->Clear();
    SetText("");
}

namespace {
// Qt counts UTF-16 units; the system's callers count characters.
int CharsBefore(const QString& text, int units) {
    units = std::clamp(units, 0, int(text.size()));
    return int(text.left(units).toUcs4().size());
}
// The way back: steps over a surrogate pair as one character, so character 2 of the same text is
// unit 3 and no position falls inside a pair. Counts beyond the end stop at the end.
int UnitsBefore(const QString& text, int chars) {
    int units = 0;
    for (int c = 0; c < chars && units < text.size(); ++c)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return units;
}
}  // namespace

void TComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

int TComboBox::GetSelStart() const {
    QLineEdit* edit = Combo(impl_.get())->lineEdit();
    if (!edit) return 0;
    int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return CharsBefore(edit->text(), start);
}

int TComboBox::GetSelLength() const {
    QLineEdit* edit = Combo(impl_.get())->lineEdit();
    if (!edit || !edit->hasSelectedText()) return 0;
    int start = edit->selectionStart();
    // Both ends are converted and subtracted, because a length in units cannot be converted
    // without knowing where it starts.
    return CharsBefore(edit->text(), start + int(edit->selectedText().size())) - CharsBefore(edit->text(), start);
}

// Negative values count as 0, and a length reaching past the end is cut there. Does nothing in a
// box without a text field.
void TComboBox::SetSelection(int start, int length) {
    QLineEdit* edit = Combo(impl_.get())->lineEdit();
    if (!edit) return;
    QString text = edit->text();
    int from = UnitsBefore(text, std::max(0, start));
    int to = UnitsBefore(text, std::max(0, start) + std::max(0, length));
    QSignalBlocker block(edit);
    edit->setSelection(from, to - from);
}

void TComboBox::SetDropDownWidth(int width) {
    dropDownWidth_ = std::max(0, width);
    if (QAbstractItemView* view = Combo(impl_.get())->view()) view->setMinimumWidth(dropDownWidth_);
}

int GetScrollBarSize() {
    // The style belongs to the application object, which has to exist before it can be asked.
    detail::EnsureApp();
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// ---- TListBox

namespace {
// Hands row painting and measuring to the list box's owner-draw events.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(TListBox* box, QObject* parent) : QStyledItemDelegate(parent), box_(box) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Standard boxes keep Qt's own measuring and painting, so the delegate can stay installed
        // whatever the style is.
        if (box_->GetStyle() == TListBoxStyle::lbStandard) return QStyledItemDelegate::sizeHint(option, index);
        // The fixed height is the starting value for the event; a handler that does not touch it,
        // or throws before doing so, leaves the row at that height.
        int height = box_->GetItemHeight();
        if (box_->GetStyle() == TListBoxStyle::lbOwnerDrawVariable && box_->OnMeasureItem) {
            try {
                box_->OnMeasureItem(box_, index.row(), height);
            } catch (const std::exception& e) {
                detail::ReportException(e);
            }
        }
        return QSize(option.rect.width(), std::max(0, height));
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (box_->GetStyle() == TListBoxStyle::lbStandard || !box_->OnDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        PaintOwnerDrawnRow(box_, painter, option, index.row(), QStyle::State_Selected);
    }

private:
    TListBox* box_;
};
}  // namespace

namespace {
QListWidget* List(const detail::ControlImpl* impl) { return static_cast<QListWidget*>(impl->widget.data()); }
}  // namespace

class TListBox::Items : public TStrings {
public:
    explicit Items(TListBox* box) : box_(box) {}
    QListWidget* W() const { return List(box_->Impl()); }
    int GetCount() const override { return W()->count(); }
    std::string Get(int i) const override {
        CheckIndex(i, GetCount());
        return S(W()->item(i)->text());
    }
    void Put(int i, const std::string& text) override {
        CheckIndex(i, GetCount());
        W()->item(i)->setText(Q(text));
    }
    TObject* GetObject(int i) const override {
        CheckIndex(i, GetCount());
        return VariantObject(W()->item(i)->data(kObjectRole));
    }
    void PutObject(int i, TObject* object) override {
        CheckIndex(i, GetCount());
        W()->item(i)->setData(kObjectRole, ObjectVariant(object));
    }
    void Insert(int i, const std::string& text, TObject* object) override {
        if (i < 0 || i > GetCount()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
        QString q = Q(text);
        // As in the combo box, a sorted list ignores the given position and puts the text behind
        // its equals, without regard to case.
        if (box_->sorted_) {
            i = 0;
            while (i < GetCount() && QString::localeAwareCompare(W()->item(i)->text().toLower(), q.toLower()) <= 0) ++i;
        }
        // Keeps the insertion from reaching itemSelectionChanged, and so Click, while code fills
        // the list.
        QSignalBlocker block(W());
        auto* item = new QListWidgetItem(q);
        item->setData(kObjectRole, ObjectVariant(object));
        W()->insertItem(i, item);
    }
    void Delete(int i) override {
        CheckIndex(i, GetCount());
        QSignalBlocker block(W());
        // takeItem only detaches the row and hands it to the caller, who has to delete it. The
        // object attached to it is not touched.
        delete W()->takeItem(i);
    }
    void Clear() override {
        QSignalBlocker block(W());
        W()->clear();
    }

private:
    TListBox* box_;
};

TListBox::TListBox(TComponent* owner) : TControl(owner), items_(std::make_unique<Items>(this)) {
    auto* list = new QListWidget;
    list->setUniformItemSizes(false);
    list->setItemDelegate(new OwnerDrawDelegate(this, list));
    impl_->Attach(list, list->viewport(), list);
    ApplySelectionMode();
    // Click follows the selection, not the mouse: the arrow keys trigger it too, while clicking
    // the row already selected does not. The setters block the signal to stay silent.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, detail::Guarded([this] { Click(); }));
}

TListBox::~TListBox() = default;

TStrings& TListBox::GetItems() { return *items_; }
int TListBox::GetItemIndex() const { return List(impl_.get())->currentRow(); }

void TListBox::SetItemIndex(int index) {
    QListWidget* l = List(impl_.get());
    QSignalBlocker block(l);
    // Any index out of range means no current row. In a single-selection box the selection goes
    // with it; with multiple selection the two are separate, so the selected rows stay.
    if (index < 0 || index >= l->count()) {
        l->setCurrentRow(-1);
        if (!multiSelect_) l->clearSelection();
        return;
    }
    // NoUpdate moves only the current row and leaves the selected ones as they are.
    if (multiSelect_) l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    else l->setCurrentRow(index);
}

void TListBox::ApplySelectionMode() {
    // extendedSelect_ matters only with multiSelect_ on: then rows are selected with Ctrl and
    // Shift, otherwise each click toggles its row.
    List(impl_.get())->setSelectionMode(!multiSelect_ ? QAbstractItemView::SingleSelection
                                        : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                                          : QAbstractItemView::MultiSelection);
}

void TListBox::SetMultiSelect(bool multi) {
    multiSelect_ = multi;
    ApplySelectionMode();
}

void TListBox::SetExtendedSelect(bool extended) {
    extendedSelect_ = extended;
    ApplySelectionMode();
}

bool TListBox::GetSelected(int index) const {
    CheckIndex(index, List(impl_.get())->count());
    return List(impl_.get())->item(index)->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
    CheckIndex(index, List(impl_.get())->count());
    QSignalBlocker block(List(impl_.get()));
    // With single selection the current row and the selected one must stay the same, so selecting
    // goes through the current row.
    if (!multiSelect_ && selected) {
        List(impl_.get())->setCurrentRow(index);
        return;
    }
    List(impl_.get())->item(index)->setSelected(selected);
}

int TListBox::GetSelCount() const {
    // -1 says that counting does not apply to a single-selection box; it does not mean that
    // nothing is selected.
    if (!multiSelect_) return -1;
    return int(List(impl_.get())->selectedItems().size());
}

void TListBox::SetSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted) List(impl_.get())->sortItems();
}

int TListBox::GetTopIndex() const {
    QListWidget* l = List(impl_.get());
    // The point is the top left corner of the visible part, so this finds the first row on view,
    // even one only partly shown. An empty list gives 0.
    QListWidgetItem* item = l->itemAt(0, 0);
    return item ? l->row(item) : 0;
}

void TListBox::SetTopIndex(int index) {
    QListWidget* l = List(impl_.get());
    // An index out of range is ignored. Rows near the end may not reach the top, as the list
    // cannot scroll past its last row.
    if (index >= 0 && index < l->count()) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

int TListBox::ItemAtPos(TPoint point) const {
    QListWidget* l = List(impl_.get());
    QListWidgetItem* item = l->itemAt(point.X, point.Y);
    return item ? l->row(item) : -1;
}

TRect TListBox::ItemRect(int index) const {
    QListWidget* l = List(impl_.get());
    CheckIndex(index, l->count());
    // The rectangle is relative to the visible part, as are the points ItemAtPos takes, so it
    // changes when the list scrolls.
    QRect r = l->visualItemRect(l->item(index));
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

void TListBox::Clear() { items_->Clear(); }

void TListBox::SetStyle(TListBoxStyle style) {
    style_ = style;
    RemeasureItems();
}

void TListBox::SetItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    RemeasureItems();
}

void TListBox::RemeasureItems() {
    QListWidget* l = List(impl_.get());
    // The view asks the delegate for every row's size again.
    l->setItemDelegate(l->itemDelegate());
    // Lays the rows out at once, so positions asked for right after a change of style or height
    // already match it.
    l->doItemsLayout();
    l->viewport()->update();
}

void TListBox::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    QListWidget* l = List(impl_.get());
    bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    l->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TListBox::ClearSelection() {
    QSignalBlocker block(List(impl_.get()));
    List(impl_.get())->clearSelection();
}

void TListBox::SelectAll() {
    // A single-selection box cannot hold more than one selected row, so the call does nothing
    // there. In the other case the rows are selected without running Click.
    if (!multiSelect_) return;
    QSignalBlocker block(List(impl_.get()));
    List(impl_.get())->selectAll();
}

}  // namespace halvex::ui
