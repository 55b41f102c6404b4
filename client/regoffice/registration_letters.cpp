#include "client/regoffice/registration_letters.h"

#include <cstdlib>

#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/regoffice/create_isbn_prefix_form.h"
#include "client/regoffice/isbn_check_digit_form.h"
#include "client/regoffice/undelivered_periodicals_form.h"
#include "client/shell/module_actions.h"
#include "client/shell/window_registry.h"

namespace halvex {

namespace {

constexpr int kBrowsePeriodicals = 0;

// Only the undelivered periodicals letter has its window so far.
class TRegistrationLetters : public IRegistrationOfficeService {
public:
    void HoldPublisherForLabels(const TMARCRec&) override {}
    void ClearPublisherLabels() override {}
    void OpenLetter(TRegistrationLetter letter, TConnection* connection, int64_t controlNumber) override
    {
        if (letter == TRegistrationLetter::UndeliveredPeriodicals)
            TUndeliveredPeriodicalsForm::OpenForPublisher(connection, controlNumber);
    }
    void AddToLetter(TRegistrationLetter letter, TConnection* connection,
                     const std::vector<std::string>& line) override
    {
        if (letter != TRegistrationLetter::UndeliveredPeriodicals) return;
        TUndeliveredPeriodicalsForm::AddPeriodicalTitle(connection, line.empty() ? "" : line[0],
                                                        line.size() > 1 ? line[1] : "", 0);
    }
    void OpenLetterForEntry(int letter, TConnection* connection, const std::string& term,
                            const std::string& displayText) override
    {
        if (letter == kBrowsePeriodicals) TUndeliveredPeriodicalsForm::OpenForEntry(connection, term, displayText);
    }
};

}  // namespace

std::shared_ptr<IRegistrationOfficeService> MakeRegistrationLetters()
{
    return std::make_shared<TRegistrationLetters>();
}

void RegisterRegistrationLetterWindows()
{
    RegisterWindowFactory("TUndeliveredPeriodicalsForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        TConnection* connection = request.Connection ? request.Connection : CurrentModuleConnection();
        return TUndeliveredPeriodicalsForm::Open(connection);
    });
    RegisterISBNCheckDigitCalculator();
    InstallISBNPrefixWindows();
}

void RemoveRegistrationLetterWindows()
{
    RegisterWindowFactory("TUndeliveredPeriodicalsForm", nullptr);
    RegisterWindowFactory("TISBNCheckDigitCalculatorForm", nullptr);
    SetISBNPrefixWindows(nullptr);
}

}  // namespace halvex
