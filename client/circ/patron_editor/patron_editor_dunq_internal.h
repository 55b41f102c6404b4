/*
 * Supplies the small constants and inline helpers that the editor's source files use in common.
 * Messages pass through one table: Text finds an entry by its name, and its result is shown by
 * Error or by a message box of the caller. The table is built on first use, so no call order is
 * needed. Everything is inline or constexpr, which lets several source files include it without
 * duplicate definitions.
 */
#pragma once
// What the files of "Dunq Patron Editor" (patron_editor_dunq*.cpp) share:
// the window's texts, the secrets' mask, the occupations and card reasons,
// the short date, the language entries and the error box.

#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "utilities/date_formatter.h"
#include "utilities/message_lookup.h"

namespace halvex::patron_editor_dunq_internal {

using namespace ui;

constexpr const char* kFiveAsterisks = "*****";
inline const std::vector<std::string> kOccupations{"Employed", "Housewife", "Other", "Retired", "Student"};
// The disabled reasons a card may carry, after the empty one.
inline const std::vector<std::string> kCardReasons{"Lost", "Delinquent", "Surrendered"};

// The static table is created once, on the first call, and every caller gets a reference to that
// same object.
inline const TMessageTable& DunqTexts()
{
    // The first string of each pair is the key callers pass to Text, so renaming one means
    // changing its callers too; the compiler will not notice a mismatch.
    static const TMessageTable table(
        "PatronEditorDunq",
        {
            {"DefaultLibrary", "None"},
            {"BlankDisabledReason", ""},
            {"LostDisabledReason", "Lost"},
            {"DelinquentDisabledReason", "Delinquent"},
            {"SurrenderedDisabledReason", "Surrendered"},
            {"HomeLibraryMissing", "Please select a Home Library."},
            {"RegisteringLibraryMissing", "Please select a Registering Library."},
            {"ReadingProgramIncomplete", "Reading program information is incomplete."},
            {"SameGuarantorHKID", "The guarantor and patron cannot have the same HKID value."},
            {"NoteTooLong", "A note exceeds the 2000 length limit, please correct."},
            {"ExpirationBeforeRegistration",
             "The patron expiration date cannot be before or equal to their registration date, please correct."},
            {"PreferenceRequiresEmail",
             "The communication preference selected requires an email address, please correct."},
            {"PreferenceRequiresCell",
             "The communication preference selected requires a cell phone number, please correct."},
            {"InvalidProgramID", "Invalid program ID"},
            {"AllBlocksSet", "All possible blocks are currently set on this patron."},
            {"HKIDLostWarning",
             "This patron's HKID status is Lost or Lost and Discontinued. Please be aware that removing the "
             "disabled date will prevent the system from updating the HKID status to a value valid for circulation "
             "transactions."},
        });
    return table;
}

inline std::string Text(const char* name) { return GetFormMessage(DunqTexts(), DunqTexts().Find(name)); }

// A date of 0 stands for no date and gives an empty string instead of a formatted day zero.
inline std::string ShortDate(TDateTime date) { return date == 0 ? std::string() : TDateFormatter::FormatDate("ddddd", date); }

// A language of the language file: its code.
struct TDunqLanguage : public TObject {
    // Deriving from TObject lets an entry be kept in lists of TObject pointers, such as the
    // window's languageCodes_.
    explicit TDunqLanguage(std::string code) : Code(std::move(code)) {}
    std::string Code;
};

// Only shows the text; the caller must still return its own failure result.
inline void Error(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

}  // namespace halvex::patron_editor_dunq_internal
