#pragma once
// What happens to a finished registration-office letter: printed, saved as
// a file, or e-mailed to the publisher through the library server's e-mail
// service with the letter attached as RTF ("ReminderData.rtf").

#include <set>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TOdfTextDocument;
namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TMemo;
}  // namespace ui

// "Zun Email": recipient, subject and body of a letter's e-mail.
class TEmailZunForm : public THalvexForm {
public:
    explicit TEmailZunForm(ui::TComponent* owner);
    std::string GetSendTo() const;
    std::string GetSubject() const;
    std::string GetBody() const;
    void SetSendTo(const std::string& sendTo);

    ui::TGroupBox* MessageInformation;
    ui::TEdit* SendToEdit;
    ui::TEdit* SubjectEdit;
    ui::TMemo* BodyMemo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

protected:
    void BeforeShow() override;
};

class TDunqZunLetterManager {
public:
    virtual ~TDunqZunLetterManager() = default;
    // True when the letter went to the printer; the failure is shown.
    bool PrintDocument(TOdfTextDocument* document);
    // True when the server sent the letter. Cancel, an empty recipient and
    // a failure (shown) send nothing and answer false.
    bool EmailDocument(TOdfTextDocument* document, const std::string& sendTo);
};

class TDunqZunRemindersManager : public TDunqZunLetterManager {
public:
    // The reminder letters' look: Times New Roman, single spacing.
    static void ApplyLetterFont(TOdfTextDocument& document);
    // The first letter asks for a name (".odt" added when it lacks one);
    // later letters of this manager take numbered names, never one that
    // this manager saved already. True when the letter was saved.
    bool SaveDocument(TOdfTextDocument* document);

    std::string SaveFileName;
    int LetterCount = 0;

private:
    std::set<std::string> saved_;
};

class TDunqZunISBNManager : public TDunqZunLetterManager {
public:
    // Asks for a name each time; no suffix added, no numbering.
    bool SaveDocument(TOdfTextDocument* document);
};

// Reports a letter that could not be written to the run's folder.
std::string ReminderLetterProblemText();

}  // namespace halvex
