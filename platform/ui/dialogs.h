#pragma once
// Message dialogs and the common dialogs (open, save, print, printer setup,
// font). Every one of them goes through the modal responder when one is
// installed, so tests answer them instead of a user.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/component.h"

namespace halvex::ui {

class TForm;
class TMenuItem;
class TPopupMenu;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button sets as bit masks.
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
                         mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6,
                         mbAll = 1u << 7, mbNoToAll = 1u << 8, mbYesToAll = 1u << 9,
                         mbHelp = 1u << 10, mbThisItem = 1u << 11, mbShowGroups = 1u << 12;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// The result a button gives (mbOK -> mrOk, mbThisItem -> 11, ...).
TModalResult ButtonResult(TMsgDlgButtons button);
// The system's button captions ("&Yes", "&This Item", "Show Group(s)").
std::string ButtonCaption(TMsgDlgButtons button);
std::string DialogTypeName(TMsgDlgType type);   // "Warning", "Error", ...

// The standard message dialog; the result is the button that closed it
// (mrCancel when closed otherwise).
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);
TModalResult MessageDlgCaption(const std::string& caption, const std::string& text,
                               TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const std::string& text);
// The same with `defaultButton` (one of `buttons`) as the default. With
// `scanProof`, keys typed without Alt or Ctrl (characters, Return, Enter)
// answer nothing, so that a barcode scanned next cannot: a click, Space on
// the focused button, Escape or Alt and a button's letter does.
TModalResult MessageDlgDefault(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               TMsgDlgButtons defaultButton, bool scanProof = false);
// Scan-proof as above, and each barcode typed at the box (its characters up
// to Return, or to the box's closing) is added to `scans`: the caller
// accounts for what it did not take.
TModalResult MessageDlgKeepingScans(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                    TMsgDlgButtons defaultButton, std::vector<std::string>& scans);

// What a modal responder is asked.
struct TDialogRequest {
    enum class Kind { MessageBox, ModalForm, OpenFile, SaveFile, Print, PrinterSetup, Font, Popup };
    Kind kind = Kind::MessageBox;
    std::string className;   // of the form or dialog
    std::string caption;
    std::string text;        // message text
    TMsgDlgType type = TMsgDlgType::mtCustom;
    TMsgDlgButtons buttons = 0;
    TMsgDlgButtons defaultButton = 0;  // MessageBox: 0 the first of `buttons`
    bool scanProof = false;            // MessageBox: typing answers nothing
    std::vector<std::string>* scans = nullptr;  // MessageBox: the barcodes typed at it
    TForm* form = nullptr;           // ModalForm
    TComponent* dialog = nullptr;    // common dialogs: set its FileName etc.
    TPopupMenu* menu = nullptr;      // Popup
    TMenuItem* chosen = nullptr;     // Popup: the item to click
};

class IModalResponder {
public:
    virtual ~IModalResponder() = default;
    // Message boxes: the result. Modal forms: the responder works on the
    // form and returns (the form's modal result counts). Common dialogs:
    // mrOk accepts. Popups: set `chosen`.
    virtual TModalResult Respond(TDialogRequest& request) = 0;
};

// Installed by tests; nullptr shows real dialogs.
void SetModalResponder(IModalResponder* responder);
IModalResponder* GetModalResponder();

enum TOpenOption : unsigned {
    ofOverwritePrompt = 1, ofAllowMultiSelect = 2, ofFileMustExist = 4, ofPathMustExist = 8,
    ofHideReadOnly = 16, ofNoChangeDir = 32
};

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);
    std::string FileName;
    // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string Title;
    std::string DefaultExt;
    unsigned Options = ofHideReadOnly;
    std::vector<std::string> Files;
    virtual bool Execute();

protected:
    bool save_ = false;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner);
};

// The user's documents folder (the desktop's setting); the home folder when
// it has none or it does not exist.
std::string DocumentsFolder();

class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* owner);
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
    // Shows the dialog on the printer of Printer(); true when accepted.
    bool Execute();
};

class TPrinterSetupDialog : public TComponent {
public:
    explicit TPrinterSetupDialog(TComponent* owner);
    bool Execute();
};

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* owner);
    TFont Font;
    bool Execute();
};

}  // namespace halvex::ui
