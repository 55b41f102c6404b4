#pragma once
// The three reminder letters to publishers (undelivered periodicals,
// undelivered books, a missing or incorrect book): a new document from the
// letter's template in the data folder, its bookmarks filled, a bordered
// table of titles or reasons at "TABLE_START", then printed, saved or
// e-mailed as the fields' output kind says.

#include <cstdint>
#include <memory>
#include <string>

#include "client/regoffice/letter_output.h"
#include "client/regoffice/reminder_fields.h"

namespace halvex {

class TOdfTextDocument;

class TDunqZunReminderLetterManager : public TDunqZunRemindersManager {
public:
    // True when the letter was printed, saved or sent.
    bool UndeliveredPeriodicalLetter(IDunqZunUndeliveredPeriodicalFields& fields);
    void UndeliveredBookLetter(IDunqZunUndeliveredBookFields& fields);
    void MissingIncorrectBookLetter(IDunqZunMissingIncorrectBookFields& fields);

    // The filled documents; nullptr (with the message shown) when the
    // template is missing or cannot be filled.
    std::unique_ptr<TOdfTextDocument> BuildUndeliveredPeriodicalLetter(IDunqZunUndeliveredPeriodicalFields& fields);
    std::unique_ptr<TOdfTextDocument> BuildUndeliveredBookLetter(IDunqZunUndeliveredBookFields& fields);
    std::unique_ptr<TOdfTextDocument> BuildMissingIncorrectBookLetter(IDunqZunMissingIncorrectBookFields& fields);

    // "5 March 2026", or "2026年3月5日" in a Chinese letter; date in days
    // since 30 December 1899.
    std::string FormatLetterDate(double date) const;

    // The template's file name of a letter in a language.
    static std::string TemplateName(const char* letter, std::uint8_t language);

    // Where the templates are looked for instead of the data folders
    // (test hook).
    std::string TemplateFolder;

    std::uint8_t Language = rlEnglish;
    std::uint8_t OutputKind = roPrint;
    // The date a letter carries at its "DATE" bookmark, when its template
    // has one; 0: the day it is made.
    double LetterDate = 0;

private:
    std::unique_ptr<TOdfTextDocument> OpenTemplate(const char* letter);
    void TakeLanguageAndOutput(const IDunqZunReminderFields& fields);
    bool Output(TOdfTextDocument* document, const IDunqZunReminderFields& fields);
};

}  // namespace halvex
