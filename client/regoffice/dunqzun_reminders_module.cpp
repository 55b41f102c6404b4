/*
 * Gives the base class the reason names with their English texts, then builds the list of offered
 * reasons by asking the language table for them one at a time. The message strings made by the
 * constructor serve GetReasons only as a count; the text it adds comes from the table. That table
 * is held by reference, so its language is switched for the lookups and put back on the way out.
 */
#include "client/regoffice/dunqzun_reminders_module.h"

#include "platform/ui/strings.h"
#include "utilities/language/language_table.h"
#include "utilities/language/message_string.h"

namespace halvex {

TDunqZunRemindersModule::TDunqZunRemindersModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "DunqZunRemindersModule",
                         {
                             {"ZunReminderReason1", "Publisher Name Discrepancy"},
                             {"ZunReminderReason2", "ISBN Discrepancy"},
                             {"ZunReminderReason3", "Missing Signature"},
                             {"ZunReminderReason4", "Missing Copies"},
                             {"ZunReminderReason5",
                              "Separate Book Registration Form Needed for Multi-Volume Publication"},
                             {"ZunReminderReason6", "10-Digit ISBN Conversion Notice"},
                             {"ZunReminderReason7", "Invalid ISBN Notice"},
                             {"ZunReminderReason8", "Missing Company Chop"},
                             {"ZunReminderReason9", "Missing Books Registration Form in Duplicate"},
                             {"ZunReminderReason10", "NIU"},
                             {"ZunReminderReason11", "NIU"},
                             {"ZunReminderReason12", "NIU"},
                             {"ZunReminderReason13", "NIU"},
                             {"ZunReminderReason14", "NIU"},
                             {"ZunReminderReason15", "NIU"},
                         })
{
}

void TDunqZunRemindersModule::GetReasons(ui::TStrings& strings, bool chinese) const
{
    strings.Clear();
    TLanguageTable& table = LanguageTable();
    // Restored however the lookups end.
    struct TRestore {
        TLanguageTable& Table;
        std::string Language;
        ~TRestore() { Table.LanguageName = Language; }
    } restore{table, table.LanguageName};
    table.LanguageName = chinese ? "ChineseTrad" : "English";
    // The count doubles as the last reason number, so the names must run from 1 without a gap, and
    // a new reason takes the next number.
    int count = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (dynamic_cast<TMessageString*>(GetComponent(i))) ++count;
    for (int k = 1; k <= count; ++k) {
        const std::string text =
            table.GetTranslation(GetName(), "ZunReminderReason" + std::to_string(k), "Caption", "");
        // A skipped slot leaves no line behind, so row n holds reason n + 1 only while the free
        // slots come after the used ones.
        if (text.find("NIU") == std::string::npos) strings.Add(text);
    }
}

}  // namespace halvex
