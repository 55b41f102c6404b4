#pragma once
// "Generate Letter For Missing/Incorrect Book": one registered book whose
// deposit is missing or faulty, the reasons chosen from the reminders
// module's list in the letter's language, the reminders frame, and the
// letter. Every opener makes a new window.

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class IDunqZunAuthSearchManager;
class TConnection;
class TMessageString;
class TZunRemindersFrame;
namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
}  // namespace ui

class TMissingIncorrectBooksForm : public THalvexForm {
public:
    explicit TMissingIncorrectBooksForm(ui::TComponent* owner);
    ~TMissingIncorrectBooksForm() override;

    // A new window, shown.
    static TMissingIncorrectBooksForm* Open(TConnection* connection);
    static TMissingIncorrectBooksForm* OpenForEntry(TConnection* connection, const std::string& term,
                                                    const std::string& displayText);
    // Number -1 when the record's control number is no number.
    static TMissingIncorrectBooksForm* OpenForPublisher(TConnection* connection, int64_t number);

    void SetPublisherEntry(const std::string& term, const std::string& displayText);
    void SetPublisherNumber(int64_t number);
    void ShowPublisher();
    // The offered reasons in the language (0 English), the selection dropped.
    void LoadReasons(int language);
    // The NoReasons message when no reason is chosen, else the letter.
    void OKClick();
    void GenerateLetter();

    ui::TLabel* ReasonLabel;
    ui::TListBox* ReasonListBox;
    ui::TGroupBox* BookInformation;
    ui::TLabel* TitleLabel;
    ui::TEdit* TitleEdit;
    ui::TLabel* ISBNLabel;
    ui::TEdit* ISBNEdit;
    TZunRemindersFrame* ZunRemindersFrame;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* NoReasons;
    TMessageString* InvalidISBN;

protected:
    void BeforeShow() override;

private:
    std::shared_ptr<IDunqZunAuthSearchManager> authManager_;
    std::uint8_t addressLanguage_ = 0;
};

}  // namespace halvex
