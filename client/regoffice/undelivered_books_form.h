#pragma once
// "Generate Letter For Undelivered Books": the books a publisher did not
// deliver (typed in or sent from the record view), with ISBN and publish
// date and whether the letter leaves the date out, the reminders frame, and
// the letter. One window, reused by every opener, so titles gathered from
// several records end up in one letter.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/regoffice/reminder_fields.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class IDunqZunAuthSearchManager;
class TConnection;
class TZunRemindersFrame;
class TMessageString;
namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class TUndeliveredBooksForm : public THalvexForm {
public:
    enum : int { colTitle, colISBN, colPublishDate, colIgnoreDate };

    explicit TUndeliveredBooksForm(ui::TComponent* owner);
    ~TUndeliveredBooksForm() override;

    // The open window or a new one, shown.
    static TUndeliveredBooksForm* Open(TConnection* connection);
    static TUndeliveredBooksForm* OpenForEntry(TConnection* connection, const std::string& term,
                                               const std::string& displayText);
    static TUndeliveredBooksForm* OpenForPublisher(TConnection* connection, int64_t number);
    // The record view's line: title, ISBN, the record's publication-date
    // text and a date (0 is now).
    static TUndeliveredBooksForm* AddBookTitle(TConnection* connection, const std::string& title,
                                               const std::string& isbn, const std::string& dateText, double date);

    // With a date text the user is asked to correct the date and its cell
    // opens; otherwise the title cell opens.
    void AddTitle(const std::string& title, const std::string& isbn, const std::string& dateText, double date);
    void DeleteSelectedTitles();
    void ShowPublisherFromEntry(const std::string& term, const std::string& displayText);
    void ShowPublisherFromNumber(int64_t number);
    void GenerateLetter();
    void LanguageClick();

    const std::vector<IUndeliveredBookTitlePtr>& GetTitles() const { return titles_; }

    ui::TGroupBox* TitleInformation;
    ui::TStringTree* TitlesTree;
    ui::TButton* TitleAddBtn;
    ui::TButton* TitleSearchBtn;
    ui::TButton* TitleDeleteBtn;
    TZunRemindersFrame* ZunRemindersFrame;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;
    TMessageString* PublishDateWarning;
    TMessageString* InvalidISBN;
    TMessageString* FuturePublishDate;
    TMessageString* NoTitles;

protected:
    void BeforeShow() override;

private:
    void FillPublisher(std::uint8_t language);
    void SetCell(int row, int column, const std::string& text);
    // Before a letter: a title at all, whole ISBNs, no date after today.
    bool CheckTitles();
    void ToggleIgnoreDate(ui::TVirtualNode* node);
    void ReopenPendingEdit();

    std::vector<IUndeliveredBookTitlePtr> titles_;
    std::shared_ptr<IDunqZunAuthSearchManager> authManager_;
    std::uint8_t addressLanguage_ = 0;
    ui::TEdit* cellEditor_ = nullptr;
    int editingColumn_ = 0;
    int pendingColumn_ = -1;  // the cell the last added row opens, until the window is active
};

// A date and time typed in the user's short date format, the time optional
// after a blank; false for a text that is none.
bool TryTextToDateAndTime(const std::string& text, double& value);

}  // namespace halvex
