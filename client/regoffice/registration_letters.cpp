/*
 * Passes the registration office's letter requests on to three form classes through their static
 * functions, so the service object keeps no state of its own. A request can open a letter for a
 * publisher's control number, add a title line to a letter, or open one for a browse entry, and
 * the kind of letter picks the form. Separately, the same forms are entered in the window registry
 * under their class names, where each factory works out its connection at the moment of opening.
 * Removal overwrites those entries with null factories.
 */
#include "client/regoffice/registration_letters.h"

#include <cstdio>
#include <cstdlib>

#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/regoffice/batch_reminders.h"
#include "client/regoffice/create_isbn_prefix_form.h"
#include "client/regoffice/isbn_check_digit_form.h"
#include "client/regoffice/missing_incorrect_books_form.h"
#include "client/regoffice/undelivered_books_form.h"
#include "client/regoffice/undelivered_periodicals_form.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"
#include "utilities/date_time.h"

namespace halvex {

namespace {

// OpenLetterForEntry receives a plain int, so these values are a contract with its callers and
// stand apart from TRegistrationLetter.
constexpr int kBrowsePeriodicals = 0;
constexpr int kBrowseBooks = 1;
constexpr int kBrowseMissingBook = 2;

// The record view's "yyyy-mm-dd hh:nn"; 0 (now) for any other text.
double LineDate(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // Three numbers are enough: "2026-03-05" passes with hour and minute still 0, which means
    // midnight. Empty text makes sscanf return EOF, which is below 3 as well.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute) < 3) return 0;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(year, month, day, date)) return 0;
    // A time that cannot be encoded is dropped and the date alone is kept.
    if (TryEncodeTime(hour, minute, 0, 0, time)) date += time;
    return date;
}

class TRegistrationLetters : public IRegistrationOfficeService {
public:
    void HoldPublisherForLabels(const TMARCRec&) override {}
    void ClearPublisherLabels() override {}
    // There is no default case, so a value outside the three opens nothing.
    void OpenLetter(TRegistrationLetter letter, TConnection* connection, int64_t controlNumber) override
    {
        switch (letter) {
        case TRegistrationLetter::UndeliveredPeriodicals:
            TUndeliveredPeriodicalsForm::OpenForPublisher(connection, controlNumber);
            break;
        case TRegistrationLetter::UndeliveredBooks:
            TUndeliveredBooksForm::OpenForPublisher(connection, controlNumber);
            break;
        case TRegistrationLetter::MissingBook:
            TMissingIncorrectBooksForm::OpenForPublisher(connection, controlNumber);
            break;
        }
    }
    // Only the two undelivered letters take lines; for MissingBook the call does nothing.
    void AddToLetter(TRegistrationLetter letter, TConnection* connection,
                     const std::vector<std::string>& line) override
    {
        // A line may be shorter than the letter expects: missing positions read as empty text, and
        // an absent fourth entry therefore gives LineDate 0.
        const auto at = [&line](size_t i) { return i < line.size() ? line[i] : std::string(); };
        if (letter == TRegistrationLetter::UndeliveredPeriodicals)
            TUndeliveredPeriodicalsForm::AddPeriodicalTitle(connection, at(0), at(1), 0);
        else if (letter == TRegistrationLetter::UndeliveredBooks) {
            // The record's title without the blanks its subfields leave.
            std::string title = at(0);
            // For "Title  " the last non-blank is at 4 and the erase starts at 5. An all-blank
            // title gives npos, which wraps to 0 on adding 1, so the whole text goes.
            title.erase(title.find_last_not_of(' ') + 1);
            TUndeliveredBooksForm::AddBookTitle(connection, title, at(1), at(2), LineDate(at(3)));
        }
    }
    void OpenLetterForEntry(int letter, TConnection* connection, const std::string& term,
                            const std::string& displayText) override
    {
        if (letter == kBrowsePeriodicals) TUndeliveredPeriodicalsForm::OpenForEntry(connection, term, displayText);
        else if (letter == kBrowseBooks) TUndeliveredBooksForm::OpenForEntry(connection, term, displayText);
        else if (letter == kBrowseMissingBook)
            TMissingIncorrectBooksForm::OpenForEntry(connection, term, displayText);
    }
};

}  // namespace

// The class is local to this file, so callers can reach it only through the interface.
std::shared_ptr<IRegistrationOfficeService> MakeRegistrationLetters()
{
    return std::make_shared<TRegistrationLetters>();
}

void RegisterRegistrationLetterWindows()
{
    RegisterWindowFactory("TUndeliveredPeriodicalsForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        // The request's own connection wins; the current module's is looked up only when the
        // request has none.
        TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection();
        return TUndeliveredPeriodicalsForm::Open(connection);
    });
    RegisterWindowFactory("TUndeliveredBooksForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        return TUndeliveredBooksForm::Open(request.Connection ? request.Connection : CurrentModuleConnection());
    });
    RegisterWindowFactory("TMissingIncorrectBooksForm",
                          [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
                              return TMissingIncorrectBooksForm::Open(
                                  request.Connection ? request.Connection : CurrentModuleConnection());
                          });
    RegisterBatchRemindersWindow();
    RegisterISBNCheckDigitCalculator();
    InstallISBNPrefixWindows();
}

// The names must match the registered ones exactly, since the name is the key by which an entry is
// replaced.
void RemoveRegistrationLetterWindows()
{
    RegisterWindowFactory("TUndeliveredPeriodicalsForm", nullptr);
    RegisterWindowFactory("TUndeliveredBooksForm", nullptr);
    RegisterWindowFactory("TMissingIncorrectBooksForm", nullptr);
    RegisterWindowFactory("TDunqZunBatchRemindersForm", nullptr);
    RegisterWindowFactory("TISBNCheckDigitCalculatorForm", nullptr);
    SetISBNPrefixWindows(nullptr);
}

}  // namespace halvex
