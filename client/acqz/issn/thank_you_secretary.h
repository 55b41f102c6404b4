#pragma once
// The thank-you letters: the secretary remembers a record's gifts in
// "ThankYou.dat" (in the user's data folder, readable by the user only: it
// holds donors' names and addresses), prints one letter per recipient from
// a chosen template, and empties the file on request. The ISSN register's
// secretary writes a line per unprocessed 541, e-mails a letter to a
// publisher with an address, and marks the thanked 541s on the server.

#include <memory>
#include <string>
#include <vector>

#include "client/cat/thank_you.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TListBox;
}  // namespace ui
class TConnection;
class TMARCRec;

// Where the gifts are kept, and where the letter templates ("*.tyl") are
// looked for: the "thankyou" folder of each data folder.
std::string ThankYouDataPath();
std::vector<std::string> ThankYouTemplateFolders();

class TThankYouSecretary : public IThankYouSecretary {
public:
    explicit TThankYouSecretary(TConnection* connection) : connection_(connection) {}

    void AddRecord(TMARCRec& record) override;
    void PrintLetters() override;
    void ClearData() override;

    virtual bool IsISSN() const { return false; }
    // Hands one letter to the printer (or e-mailer); true once it went out,
    // false when the user cancelled it.
    virtual bool SendLetter(const std::vector<std::string>& group, const std::vector<std::string>& letter);
    // After a run: the lines whose letters went out (the plain variant keeps
    // no marks).
    virtual void MarkProcessed(const std::vector<std::string>& lines) { (void)lines; }

protected:
    TConnection* connection_;
};

class TISSNThankYouSecretary : public TThankYouSecretary {
public:
    using TThankYouSecretary::TThankYouSecretary;

    void AddRecord(TMARCRec& record) override;
    bool IsISSN() const override { return true; }
    // E-mailed when the line names an address, else printed.
    bool SendLetter(const std::vector<std::string>& group, const std::vector<std::string>& letter) override;
    // Sets the first indicator of each thanked 541 to "1": each record is
    // fetched locked, replaced, or unlocked when nothing changed in it.
    void MarkProcessed(const std::vector<std::string>& lines) override;
};

// The secretaries behind TThankYouFactory.
void InstallThankYouSecretaries();

class TThankYouLetterChoice : public THalvexForm {
public:
    // issn: only the templates whose name contains "ISSN", else only the others.
    TThankYouLetterChoice(ui::TComponent* owner, bool issn);

    void SetRecipient(const std::string& text);
    // The chosen template's path; empty when none is chosen.
    std::string GetLetterFile() const;
    bool UseSameLetter() const;
    void FormShow();

    ui::TLabel* RecipientLabel;
    ui::TEdit* LetterRecipientEdit;
    ui::TLabel* ChooseLabel;
    ui::TListBox* LetterFileListBox;
    ui::TCheckBox* UseSameLetterCheckBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

private:
    bool issn_;
    std::vector<std::string> paths_;
};

}  // namespace halvex
