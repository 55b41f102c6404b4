#pragma once
// What the receiving windows build alike: named labels and buttons, their
// legacy texts, the notes test and a new received copy with the
// institution's defaults.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/acqz/shared/acq_form_controls.h"
#include "utilities/date_time.h"

namespace halvex {

class IParameterSource;
class TAcqzStatuses;
class TXarAcqzAttachedNotes;
class TXarReceivedCopyRec;
namespace receipt_parts {

// Named labels and buttons, made as in every acquisitions window.
using acq_controls::Button;
using acq_controls::Label;

// The legacy text of the unit (section "OldMessagesModule"), the English
// one without an entry.
std::string UnitText(const char* unit, const char* key, const char* english);
// Blanks, tabs and line ends off both ends.
std::string Trimmed(const std::string& text);
// Own notes or a family list.
bool HasNotes(const TXarAcqzAttachedNotes* notes);
// A new entry (IsNew): the default receipt status of the list, the date,
// the institution's default condition code and the new-book-list mark of
// acquisitions parameter 47.
std::unique_ptr<TXarReceivedCopyRec> NewReceivedCopy(IParameterSource* connection, const TAcqzStatuses* statuses,
                                                     int32_t institution, TDateTime when);

}  // namespace receipt_parts
}  // namespace halvex
