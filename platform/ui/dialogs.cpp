/*
 * Shows message boxes and the file, print, printer setup and font dialogs, or lets an installed
 * responder answer in their place. Each path that shows a dialog checks the shared responder
 * first; when one is set, it gets a TDialogRequest and no Qt dialog is built. Otherwise
 * RefuseHeadless must run before any Qt widget is made, since it sets up the application and
 * throws on the offscreen platform. The message functions all end in ShowMessageBox, which takes
 * its buttons, captions and results from one table.
 */
#include "platform/ui/dialogs.h"

#include <algorithm>

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include "platform/ui/forms.h"
#include "platform/ui/printer.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

namespace {
// Borrowed, never deleted here. Null means that real dialogs are shown.
IModalResponder* responder = nullptr;

// Ties one button flag to the result it gives and the caption it shows; & marks the access key.
struct ButtonInfo {
    TMsgDlgButtons button;
    TModalResult result;
    const char* caption;
};
// The order matters: ShowMessageBox adds buttons in this order, and from it follow the first
// button, which is the fallback default, and the choice of Escape button.
constexpr ButtonInfo kButtons[] = {
    {mbYes, mrYes, "&Yes"},          {mbNo, mrNo, "&No"},
    {mbOK, mrOk, "OK"},              {mbCancel, mrCancel, "Cancel"},
    {mbAbort, mrAbort, "&Abort"},    {mbRetry, mrRetry, "&Retry"},
    {mbIgnore, mrIgnore, "&Ignore"}, {mbAll, mrAll, "&All"},
    {mbNoToAll, mrNoToAll, "N&o to All"}, {mbYesToAll, mrYesToAll, "Yes to &All"},
    {mbHelp, mrNone, "&Help"},       {mbThisItem, mrThisItem, "&This Item"},
    {mbShowGroups, mrShowGroups, "Show Group(s)"},
};
}  // namespace

// The caller keeps ownership and must pass null before the responder is destroyed, or the next
// dialog would call a dead object.
void SetModalResponder(IModalResponder* r) { responder = r; }

// On the offscreen platform nobody can answer a modal dialog, so its exec would wait without end;
// throwing names the dialog instead. The application is set up first because the platform name is
// known only after that.
void detail::RefuseHeadless(const std::string& what) {
    detail::EnsureApp();
    if (QGuiApplication::platformName() == "offscreen")
        throw EInvalidOperation("No responder for " + what + " shown without a display");
}
IModalResponder* GetModalResponder() { return responder; }

namespace {
// The window that was active before a platform dialog gets the keyboard
// back once the dialog is gone, as Windows hands it to the owner, also
// where no window manager does (a desk went on typing into nothing).
class TKeyboardBack {
public:
    // Notes the active form at construction, so the object has to be made before the dialog takes
    // the focus.
    TKeyboardBack() : previous_(Screen().GetActiveForm()) {}
    ~TKeyboardBack() {
        if (!previous_) return;
        const auto& forms = Application().Forms();
        // The form may have been destroyed while the dialog ran. Its address is looked up among
        // the living forms before anything is read through it, so the order of these two tests
        // must stay.
        if (std::find(forms.begin(), forms.end(), previous_) == forms.end() || !previous_->GetVisible()) return;
        QWidget* widget = detail::ControlAccess::Impl(previous_)->widget;
        // Nothing to do when the window system has already given the focus back.
        if (!widget || widget->isActiveWindow()) return;
        detail::ActivateForm(previous_);
    }
    // A copy would restore the keyboard a second time when it is destroyed.
    TKeyboardBack(const TKeyboardBack&) = delete;
    TKeyboardBack& operator=(const TKeyboardBack&) = delete;

private:
    TForm* previous_;
};
}  // namespace

// Expects a single flag. A combination such as mbYes | mbNo matches no entry and gives mrNone,
// which is also the result of mbHelp.
TModalResult ButtonResult(TMsgDlgButtons button) {
    for (const auto& b : kButtons)
        if (b.button == button) return b.result;
    return mrNone;
}

std::string ButtonCaption(TMsgDlgButtons button) {
    for (const auto& b : kButtons)
        if (b.button == button) return b.caption;
    return {};
}

std::string DialogTypeName(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return "Warning";
        case TMsgDlgType::mtError: return "Error";
        case TMsgDlgType::mtInformation: return "Information";
        case TMsgDlgType::mtConfirmation: return "Confirm";
        case TMsgDlgType::mtCustom: break;
    }
    // An empty name tells MessageDlg and its variants to use the application's title as the
    // caption.
    return {};
}

namespace {
// Eats the keys a scanner types: characters and Return or Enter without Alt
// or Ctrl.
class TScanKeysFilter : public QObject {
public:
    using QObject::QObject;
    // Where the barcodes typed go (none: they are dropped).
    std::vector<std::string>* scans = nullptr;
    // Qt offers a key as ShortcutOverride before it sends the KeyPress. Accepting the first keeps
    // the key from firing a shortcut, so it arrives as a KeyPress, where it is collected and
    // swallowed. Collecting in both would double each character.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Shift is not in this list, so capital letters in a barcode are collected too.
            const bool plain = !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
            const bool end = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Return is tested by key because its text is not printable. Space is left out, so it
            // still presses the focused button.
            const bool typed = end || (!key->text().isEmpty() && key->text()[0].isPrint() && key->key() != Qt::Key_Space);
            if (plain && typed) {
                if (event->type() == QEvent::KeyPress) {
                    if (end) EndScan();
                    else typed_ += key->text();
                    return true;
                }
                event->accept();  // no shortcut either
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    // Ends one barcode: 1, 2, 3 and Return store "123". A second Return right after it stores
    // nothing, as empty input is skipped. The text is cleared even when there is no list to store
    // it in.
    void EndScan() {
        if (scans && !typed_.isEmpty()) scans->push_back(typed_.toStdString());
        typed_.clear();
    }

private:
    // Characters collected since the last Return or Enter.
    QString typed_;
};

// Declared ahead for the public functions below. The default for scans belongs here alone, as C++
// does not allow the definition to repeat it.
TModalResult ShowMessageBox(const std::string& caption, const std::string& text, TMsgDlgType type,
                            TMsgDlgButtons buttons, int helpContext, TMsgDlgButtons defaultButton, bool scanProof,
                            std::vector<std::string>* scans = nullptr);
}  // namespace

TModalResult MessageDlgCaption(const std::string& caption, const std::string& text, TMsgDlgType type,
                               TMsgDlgButtons buttons, int helpContext) {
    // The 0 names no default button, so the first one added becomes the default.
    return ShowMessageBox(caption, text, type, buttons, helpContext, 0, false);
}

TModalResult MessageDlgDefault(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               TMsgDlgButtons defaultButton, bool scanProof) {
    std::string caption = DialogTypeName(type);
    if (caption.empty()) caption = Application().GetTitle();
    return ShowMessageBox(caption, text, type, buttons, 0, defaultButton, scanProof);
}

// Scan proofing is always on here. Barcodes are added to the end of scans, after whatever the
// caller already has in it.
TModalResult MessageDlgKeepingScans(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                    TMsgDlgButtons defaultButton, std::vector<std::string>& scans) {
    std::string caption = DialogTypeName(type);
    if (caption.empty()) caption = Application().GetTitle();
    return ShowMessageBox(caption, text, type, buttons, 0, defaultButton, true, &scans);
}

namespace {
TModalResult ShowMessageBox(const std::string& caption, const std::string& text, TMsgDlgType type,
                            TMsgDlgButtons buttons, int helpContext, TMsgDlgButtons defaultButton, bool scanProof,
                            std::vector<std::string>* scans) {
    if (responder) {
        TDialogRequest request;
        request.kind = TDialogRequest::Kind::MessageBox;
        request.className = "TMessageForm";
        request.caption = caption;
        request.text = text;
        request.type = type;
        request.buttons = buttons;
        request.defaultButton = defaultButton;
        request.scanProof = scanProof;
        // The responder gets the caller's own list and can add barcodes to it as a real box would.
        request.scans = scans;
        return responder->Respond(request);
    }
    detail::RefuseHeadless("message box \"" + text + "\"");
    // Declared before the box, so it is destroyed after it: the keyboard goes back only once the
    // box is gone.
    TKeyboardBack back;
    QMessageBox box;
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    switch (type) {
        case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
        case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
        case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
        case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
        case TMsgDlgType::mtCustom: break;
    }
    std::vector<std::pair<QAbstractButton*, TModalResult>> map;
    QAbstractButton* escape = nullptr;
    for (const auto& b : kButtons) {
        if (!(buttons & b.button)) continue;
        QPushButton* button = box.addButton(Q(b.caption), QMessageBox::ActionRole);
        map.emplace_back(button, b.result);
        if (b.button == mbHelp)
            QObject::connect(button, &QPushButton::clicked, detail::Guarded([helpContext] { Application().HelpContext(helpContext); }));
        // Cancel and No each replace an earlier choice, while OK counts only if nothing was chosen
        // before. With Yes, No and Cancel, No is picked first and Cancel then replaces it; with OK
        // alone, Escape means OK.
        if (b.result == mrCancel || b.result == mrNo || (!escape && b.result == mrOk)) escape = button;
        // Without a requested default, the size is 1 only just after the first button was added,
        // so that button is taken.
        if (defaultButton ? b.button == defaultButton : map.size() == 1) box.setDefaultButton(button);
    }
    if (escape) box.setEscapeButton(escape);
    TScanKeysFilter filter;
    filter.scans = scans;
    if (scanProof) {
        box.installEventFilter(&filter);
        // Keys go to the widget with the focus, usually a button, so a filter on the box alone
        // would miss them.
        for (auto& [button, result] : map) button->installEventFilter(&filter);
    }
    box.exec();
    // Keeps a barcode that was still without its Return when the box closed. With no filter
    // installed, nothing was collected and this does nothing.
    filter.EndScan();
    // The result is read from the clicked button, because what exec returns for custom buttons is
    // not one of our results.
    for (auto& [button, result] : map)
        if (box.clickedButton() == button) return result;
    // Closed without a button: this counts as Cancel even if the box had no such button.
    return mrCancel;
}
}  // namespace

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    std::string caption = DialogTypeName(type);
    if (caption.empty()) caption = Application().GetTitle();
    return MessageDlgCaption(caption, text, type, buttons, helpContext);
}

// The custom type shows no icon.
void ShowMessage(const std::string& text) {
    MessageDlgCaption(Application().GetTitle(), text, TMsgDlgType::mtCustom, mbOK);
}

namespace {
// "Text (*.txt)|*.txt|All (*.*)|*.*" -> Qt's "Text (*.txt);;All (*.*)".
QStringList QtFilters(const std::string& filter) {
    QStringList parts = Q(filter).split('|');
    QStringList out;
    // Parts are taken in pairs of label and patterns, and a label left over at the end is dropped.
    // An empty filter splits into one empty part, so the list stays empty.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces: "Images|*.jpg;*.png" becomes "Images (*.jpg *.png)".
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out;
}

// Call only with a responder set, as it is used unchecked. The request carries the dialog itself,
// so the responder can fill in fields such as FileName before it returns. Any answer but mrOk
// counts as cancelled.
bool AskResponder(TDialogRequest::Kind kind, TComponent* dialog, const std::string& title) {
    TDialogRequest request;
    request.kind = kind;
    request.className = dialog->ClassName();
    request.caption = title;
    request.dialog = dialog;
    return responder->Respond(request) == mrOk;
}
}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
    // Cleared up front, so a cancelled dialog does not leave the files of an earlier run.
    Files.clear();
    if (responder) {
        bool ok = AskResponder(save_ ? TDialogRequest::Kind::SaveFile : TDialogRequest::Kind::OpenFile, this, Title);
        // A responder may set just FileName; Files is then filled from it, so callers can read
        // either one.
        if (ok && Files.empty() && !FileName.empty()) Files.push_back(FileName);
        return ok;
    }
    detail::RefuseHeadless("file dialog \"" + Title + "\"");
    TKeyboardBack back;
    QFileDialog dialog(nullptr, Q(Title), Q(InitialDir));
    QStringList filters = QtFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1: 2 selects filters[1]. A value out of range leaves Qt's own
        // choice.
        if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!FileName.empty()) dialog.selectFile(Q(FileName));
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(Q(DefaultExt));
    // The detail list's size, type and date columns as wide as what they
    // show: a size or a time is never cut to "130...tes". The name takes
    // what is left, so at the dialog's own size the date is not pushed past
    // the list's right edge ("30 Dec 202").
    if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
        // Left on, stretching would override the fitted width of the last column.
        details->header()->setStretchLastSection(false);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (save_) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!(Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // On cancel, FileName and FilterIndex keep the values they had before.
    if (dialog.exec() != QDialog::Accepted) return false;
    for (const QString& f : dialog.selectedFiles()) Files.push_back(S(f));
    if (!Files.empty()) FileName = Files.front();
    // indexOf gives -1 for a filter that is not in the list, which becomes 0; the first filter
    // becomes 1.
    FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

// Only the flag and the option differ from opening; Execute is shared. A caller can clear
// ofOverwritePrompt afterwards to replace files without being asked.
TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) {
    save_ = true;
    Options |= ofOverwritePrompt;
}

std::string DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a folder that was never created, so it is checked on disk before the
    // home folder is used instead.
    if (!documents.isEmpty() && QDir(documents).exists()) return S(documents);
    return S(QDir::homePath());
}

TPrintDialog::TPrintDialog(TComponent* owner) : TComponent(owner) {}

bool TPrintDialog::Execute() {
    if (responder) {
        bool ok = AskResponder(TDialogRequest::Kind::Print, this, "Print");
        // The number of copies reaches the printer only after the dialog was accepted.
        if (ok) Printer().SetCopies(Copies);
        return ok;
    }
    detail::RefuseHeadless("print dialog");
    return detail::ExecPrintDialog(*this);
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

bool TPrinterSetupDialog::Execute() {
    if (responder) return AskResponder(TDialogRequest::Kind::PrinterSetup, this, "Print Setup");
    detail::RefuseHeadless("printer setup dialog");
    return detail::ExecPrinterSetupDialog();
}

TFontDialog::TFontDialog(TComponent* owner) : TComponent(owner) {}

bool TFontDialog::Execute() {
    if (responder) return AskResponder(TDialogRequest::Kind::Font, this, "Font");
    detail::RefuseHeadless("font dialog");
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, detail::ToQFont(Font));
    // A QFont has no colour, so the present one is passed along to be kept. On cancel, Font stays
    // unchanged.
    if (ok) Font = detail::FromQFont(chosen, Font.Color);
    return ok;
}

}  // namespace halvex::ui
