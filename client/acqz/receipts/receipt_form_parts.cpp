/*
 * Stateless helpers for the receiving windows. Text lookup falls back to English, the trimming and
 * notes tests accept empty or null input, and a new received copy takes its defaults from the
 * status list, the institution's condition codes and a parameter.
 */
#include "client/acqz/receipts/receipt_form_parts.h"

#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/acquisitions_parameters.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/algorithms.h"
#include "utilities/message_lookup.h"

namespace halvex::receipt_parts {

std::string UnitText(const char* unit, const char* key, const char* english)
{
    const std::string text = GetUnitMessage(unit, key);
    // An empty text, the bare key and the full message key all count as no entry.
    return text.empty() || text == key || text == GetUnitMessageKey(unit, key) ? english : text;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A text of nothing but blanks ends here, as the length below needs a first character to count
    // from.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool HasNotes(const TXarAcqzAttachedNotes* notes)
{
    return notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
}

std::unique_ptr<TXarReceivedCopyRec> NewReceivedCopy(IParameterSource* connection, const TAcqzStatuses* statuses,
                                                     int32_t institution, TDateTime when)
{
    auto copy = std::make_unique<TXarReceivedCopyRec>();
    // -1 stands for no status when there is no list.
    copy->StatusId = statuses ? statuses->GetDefaultStatus().Id : -1;
    copy->ReceiptDate = when;
    IListPtr codes = TAcqConditionCodeManagerFactory::GetManager(connection)->GetInstitutionConditionCodes(institution);
    TAcqConditionDefaultMatch isDefault;
    // Without a default code the copy keeps the ConditionId it was constructed with.
    if (const IAcqConditionCodePtr code = FirstMatch<IAcqConditionCode>(codes, isDefault))
        copy->ConditionId = code->GetId();
    copy->NewBookList = connection && TAcquisitionsParameters(connection).IsParameter47Set();
    copy->IsNew = true;
    return copy;
}

}  // namespace halvex::receipt_parts
