#pragma once
// What both order line editors (the standard one and the customer's) do the
// same way: whole numbers and amounts of their edits, the line's title
// looked up by its bib id ("ACQZTMP", use 12101), and a title relinked from
// a dropped MARC record.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/protocol/search/api_search.h"
#include "utilities/int_unit.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TOvelCurrencyEdit;

namespace po_line_editor {

// A whole number and nothing else, else nullopt.
std::optional<int64_t> WholeNumber(const std::string& text);
// A currency edit's value exactly.
TDecimalAmount EditAmount(const TOvelCurrencyEdit* edit);
void SetEditAmount(TOvelCurrencyEdit* edit, const TDecimalAmount& value);

// Starts the search for the line's record on the connection; shown gets
// the record when it is MARC. A failure to start shows its error box and
// gives an empty pointer.
TAPISearchPtr SearchLineRecord(TConnection& connection, int32_t bibId, std::function<void(const TMARCRec&)> shown,
                               TObject* target);

// The answer to that search: a MARC record at position 1 goes to shown; an
// answer that is not a search is an error box naming its class.
void TakeLineRecordAnswer(TObject* answer, const std::function<void(const TMARCRec&)>& shown);

// The title a dropped record relinks the line to; nullopt when its control
// number is not a bib id.
struct TRelinkedTitle {
    int32_t BibId = -1;
    std::string Title, Author, StandardNumber;
};
struct TRelinkTexts {
    std::string NoTitle, NoAuthor, NoIsbn;
};
std::optional<TRelinkedTitle> RelinkedTitle(const TMARCRec& record, bool lineHasStandardNumber,
                                            const TRelinkTexts& texts);

}  // namespace po_line_editor
}  // namespace halvex
