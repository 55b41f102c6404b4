/*
 * Turns the fields of a reminder into a finished text document and then prints, saves or e-mails
 * it. The public letter methods first copy language and output kind from the fields into the
 * manager, then build the document, then output it. That order matters because the template choice
 * and the date format read the language from the manager and not from the fields. A failed step
 * shows a message and yields a null document, which the output step turns into false without a
 * second message.
 */
#include "client/regoffice/reminder_letter_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "client/opac/opac_module.h"
#include "platform/ui/dialogs.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// These become the middle part of the template file names, so changing one means renaming the
// templates.
constexpr const char* kPeriodicals = "UndeliveredPeriodicals";
constexpr const char* kBooks = "UndeliveredBook";
constexpr const char* kMissingBook = "MissingIncorrectBook";

std::string WithoutBars(std::string text)
{
    std::erase(text, '|');
    return text;
}

// Each character is replaced singly, so a CR LF pair becomes two blanks.
std::string LineBreaksToBlanks(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// Fills the bookmarks in order; false at the first one the template lacks.
bool FillBookmarks(TOdfTextDocument& document, const std::vector<std::pair<const char*, std::string>>& values)
{
    // Bookmarks filled before the failure stay filled; the builders throw the document away in
    // that case.
    for (const auto& [bookmark, value] : values)
        if (!document.SetBookmarkText(bookmark, value)) return false;
    return true;
}

// The count of 3 matches the three bookmarks, so the third takes whatever is left of a longer
// address. A short address still returns all three pairs, the later ones with empty text.
std::vector<std::pair<const char*, std::string>> AddressBookmarks(const IDunqZunReminderFields& fields)
{
    const std::string address = fields.GetPublisherAddress();
    const std::uint8_t language = fields.GetAddressLanguage();
    return {{"ADDRESS_ONE", TDunqZunAddressParser::GetAddressLine(address, 1, 3, language)},
            {"ADDRESS_TWO", TDunqZunAddressParser::GetAddressLine(address, 2, 3, language)},
            {"ADDRESS_THREE", TDunqZunAddressParser::GetAddressLine(address, 3, 3, language)}};
}

void ProblemBox() { MessageDlg(ReminderLetterProblemText(), TMsgDlgType::mtError, mbOK); }

}  // namespace

std::string TDunqZunReminderLetterManager::TemplateName(const char* letter, std::uint8_t language)
{
    // For example, "UndeliveredBook" in Chinese gives "Zun_Reminder_UndeliveredBook_Chi.dot". Any
    // language other than rlChinese selects the English template.
    return std::string("Zun_Reminder_") + letter + (language == rlChinese ? "_Chi.dot" : "_Eng.dot");
}

// Has to run before a builder. A builder called by itself works with whatever language the manager
// holds at that moment.
void TDunqZunReminderLetterManager::TakeLanguageAndOutput(const IDunqZunReminderFields& fields)
{
    Language = fields.GetLanguage();
    OutputKind = fields.GetOutputKind();
}

std::unique_ptr<TOdfTextDocument> TDunqZunReminderLetterManager::OpenTemplate(const char* letter)
{
    const std::string name = MapWordTemplateName(TemplateName(letter, Language));
    // A set TemplateFolder replaces the data path entirely; a template missing from it is not
    // searched for elsewhere.
    const std::optional<std::string> path =
        TemplateFolder.empty() ? ResolveDataPath(name) : ResolveCaseInsensitive(TemplateFolder, name);
    if (!path) {
        MessageDlg(GetOPACMessage("NoReminderTemplateFile"), TMsgDlgType::mtInformation, mbOK);
        return nullptr;
    }
    auto document = std::make_unique<TOdfTextDocument>();
    // The shipped templates are folders of their parts; a library's own is a file.
    std::error_code failed;
    // The error code overload does not throw: if the path cannot be examined the result is false
    // and it is opened as a file.
    const bool parts = std::filesystem::is_directory(*path, failed);
    if (!(parts ? document->OpenParts(*path) : document->Open(*path))) {
        ProblemBox();
        return nullptr;
    }
    ApplyLetterFont(*document);
    // A library's own template may leave the date out.
    const std::vector<std::string> names = document->GetBookmarkNames();
    // Only a DATE bookmark that exists but cannot be filled is an error. A LetterDate of 0 stands
    // for today.
    if (std::find(names.begin(), names.end(), "DATE") != names.end() &&
        !document->SetBookmarkText("DATE", FormatLetterDate(LetterDate != 0 ? LetterDate : Date()))) {
        ProblemBox();
        return nullptr;
    }
    return document;
}

std::unique_ptr<TOdfTextDocument>
TDunqZunReminderLetterManager::BuildUndeliveredPeriodicalLetter(IDunqZunUndeliveredPeriodicalFields& fields)
{
    // The interface for titles does not derive from the one for the common fields, so this casts
    // across to the other base of the object. It gives null for an object that lacks the common
    // fields, and no message is shown then.
    auto* reminder = dynamic_cast<IDunqZunReminderFields*>(&fields);
    if (!reminder) return nullptr;
    std::unique_ptr<TOdfTextDocument> document = OpenTemplate(kPeriodicals);
    if (!document) return nullptr;
    // Only this letter shows an empty reference number as twelve blanks.
    const auto reference = [](const std::string& value) { return value.empty() ? std::string(12, ' ') : value; };
    std::vector<std::pair<const char*, std::string>> values = {{"LRN", reference(reminder->GetLetterRefNo())},
                                                               {"ZunRN", reference(reminder->GetZunRefNo())},
                                                               {"PUBLISHER", reminder->GetPublisherName()}};
    for (auto& line : AddressBookmarks(*reminder)) values.push_back(line);
    values.push_back({"PUBLISHER_CONTACT", reminder->GetPublisherContact()});
    std::vector<std::vector<std::string>> rows;
    // Each row has three cells, the column count passed to the table below.
    for (const IUndeliveredPeriodicalTitlePtr& title : fields.GetTitles())
        rows.push_back({WithoutBars(title->GetTitle()), title->GetVolume(),
                        std::to_string(title->GetMissingIssueCount())});
    // The table is inserted only after all bookmarks were filled; either failure ends in the same
    // message and drops the document.
    if (!FillBookmarks(*document, values) || !document->InsertTableAtBookmark("TABLE_START", rows, 3, true)) {
        ProblemBox();
        return nullptr;
    }
    return document;
}

std::unique_ptr<TOdfTextDocument>
TDunqZunReminderLetterManager::BuildUndeliveredBookLetter(IDunqZunUndeliveredBookFields& fields)
{
    const std::shared_ptr<IDunqZunReminderFields> reminder = fields.GetReminderFields();
    std::unique_ptr<TOdfTextDocument> document = OpenTemplate(kBooks);
    if (!document) return nullptr;
    // Reference numbers go in as they are, so an empty one leaves its bookmark empty.
    std::vector<std::pair<const char*, std::string>> values = {{"LRN", reminder->GetLetterRefNo()},
                                                               {"ZunRN", reminder->GetZunRefNo()},
                                                               {"PUBLISHER", reminder->GetPublisherName()},
                                                               {"PUBLISHER_CONTACT", reminder->GetPublisherContact()}};
    for (auto& line : AddressBookmarks(*reminder)) values.push_back(line);
    std::vector<std::vector<std::string>> rows;
    // The publish date is written in the letter's language like the letter's own date, and an
    // unset print flag leaves an empty cell so the row keeps its three columns.
    for (const IUndeliveredBookTitlePtr& title : fields.GetTitles())
        rows.push_back({WithoutBars(title->GetTitle()), title->GetISBN(),
                        title->GetPrintDate() ? FormatLetterDate(title->GetPublishDate()) : std::string()});
    if (!FillBookmarks(*document, values) || !document->InsertTableAtBookmark("TABLE_START", rows, 3, true)) {
        ProblemBox();
        return nullptr;
    }
    return document;
}

std::unique_ptr<TOdfTextDocument>
TDunqZunReminderLetterManager::BuildMissingIncorrectBookLetter(IDunqZunMissingIncorrectBookFields& fields)
{
    const std::shared_ptr<IDunqZunReminderFields> reminder = fields.GetReminderFields();
    std::unique_ptr<TOdfTextDocument> document = OpenTemplate(kMissingBook);
    if (!document) return nullptr;
    std::vector<std::pair<const char*, std::string>> values = {{"LRN", reminder->GetLetterRefNo()},
                                                               {"ZunRN", reminder->GetZunRefNo()},
                                                               {"PUBLISHER", reminder->GetPublisherName()}};
    for (auto& line : AddressBookmarks(*reminder)) values.push_back(line);
    values.push_back({"PUBLISHER_CONTACT", reminder->GetPublisherContact()});
    // Only this letter puts title and ISBN into bookmarks, as it concerns one book; its table
    // holds the reasons.
    values.push_back({"TITLE", fields.GetTitle()});
    values.push_back({"ISBN", fields.GetISBN()});
    std::vector<std::vector<std::string>> rows;
    // A reason is one cell in a row of its own. "a|b" with a line break and "c" after it becomes
    // "ab c" on one line.
    for (const std::string& reason : fields.GetReasons()) rows.push_back({LineBreaksToBlanks(WithoutBars(reason))});
    if (!FillBookmarks(*document, values) || !document->InsertTableAtBookmark("TABLE_START", rows, 1, false)) {
        ProblemBox();
        return nullptr;
    }
    return document;
}

// A null document means that building failed, and the user has been told already where a message
// applies. The document is only borrowed; the caller keeps ownership.
bool TDunqZunReminderLetterManager::Output(TOdfTextDocument* document, const IDunqZunReminderFields& fields)
{
    if (!document) return false;
    if (OutputKind == roPrint) return PrintDocument(document);
    if (OutputKind == roSave) return SaveDocument(document);
    // Any kind other than print and save ends here, and this is the only output that uses the
    // address from the fields.
    return EmailDocument(document, fields.GetEmailAddress());
}

// The only one of the three letter methods that reports to its caller whether the output
// succeeded.
bool TDunqZunReminderLetterManager::UndeliveredPeriodicalLetter(IDunqZunUndeliveredPeriodicalFields& fields)
{
    auto* reminder = dynamic_cast<IDunqZunReminderFields*>(&fields);
    if (!reminder) return false;
    TakeLanguageAndOutput(*reminder);
    std::unique_ptr<TOdfTextDocument> document = BuildUndeliveredPeriodicalLetter(fields);
    return Output(document.get(), *reminder);
}

void TDunqZunReminderLetterManager::UndeliveredBookLetter(IDunqZunUndeliveredBookFields& fields)
{
    const std::shared_ptr<IDunqZunReminderFields> reminder = fields.GetReminderFields();
    TakeLanguageAndOutput(*reminder);
    std::unique_ptr<TOdfTextDocument> document = BuildUndeliveredBookLetter(fields);
    // The result is dropped, so the caller of this letter does not learn of a failure from a
    // return value.
    Output(document.get(), *reminder);
}

void TDunqZunReminderLetterManager::MissingIncorrectBookLetter(IDunqZunMissingIncorrectBookFields& fields)
{
    const std::shared_ptr<IDunqZunReminderFields> reminder = fields.GetReminderFields();
    // Without this step the letter would use the language and output kind left by the previous
    // one.
    TakeLanguageAndOutput(*reminder);
    std::unique_ptr<TOdfTextDocument> document = BuildMissingIncorrectBookLetter(fields);
    Output(document.get(), *reminder);
}

// The time of day is cut off by rounding down: 46086.75 and 46086 both give 5 March 2026. Rounding
// down also keeps dates before day 0 right, as -0.5 belongs to 29 December 1899 and plain
// truncation would give the 30th. Here 0 is an ordinary date; its meaning as today is settled
// before the call.
std::string TDunqZunReminderLetterManager::FormatLetterDate(double date) const
{
    using namespace std::chrono;
    // Day 0 is 30 December 1899.
    const sys_days day = sys_days(year{1899} / December / 30) + days(static_cast<int>(std::floor(date)));
    const year_month_day ymd(day);
    const int y = int(ymd.year());
    const unsigned m = unsigned(ymd.month());
    const unsigned d = unsigned(ymd.day());
    // Month and day carry no leading zeros in either language. The escapes are the Chinese
    // characters for year, month and day, each placed after its number.
    if (Language == rlChinese)
        return std::to_string(y) + "\u5e74" + std::to_string(m) + "\u6708" + std::to_string(d) + "\u65e5";
    return std::to_string(d) + " " + TStringWizard::MonthName(int(m)) + " " + std::to_string(y);
}

}  // namespace halvex
