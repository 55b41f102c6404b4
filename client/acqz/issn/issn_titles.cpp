/*
 * Turns a MARC record into the plain texts of a title row and of the lines below it. The functions
 * read the record without changing it and keep no state, so the list window and the output get the
 * same texts. A missing field gives an empty cell or an empty list, not an error.
 * SearchesAbbreviatedTitles looks at the query and supplies the flag with which FurtherTitles
 * chooses its field.
 */
#include "client/acqz/issn/issn_titles.h"

#include "client/protocol/query.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/issn_marc21_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"

namespace halvex {
namespace {

// Reads the first occurrence only, of the field as well as of the subfield.
std::string Subfield(const TMARCRec& record, int tag, char code)
{
    const TMARCTag* field = record.FindTag(tag, 0);
    return field ? field->GetSubfield(code, 0) : std::string();
}

// An empty text counts as blank too, which lets a short 008 pass as one without dates.
bool AllBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

TISSNTitleCells TISSNTitleCells::Of(const TMARCRec& record)
{
    TISSNTitleCells cells;
    cells.Category = TISSNMARC21Adapter::GetCategory(record);
    cells.ISSN = TMARCGeneralAdapter::GetStandardNumber(&record);
    cells.ISSNL = Subfield(record, 22, 'l');
    cells.Centre = Subfield(record, 22, '2');
    cells.Country = Subfield(record, 44, 'c');
    if (const TMARCTag* medium = record.FindTag(7, 0)) {
        const std::string data = medium->GetData();
        // A tag of this class keeps the display type apart from its data, so the cell joins the
        // two; otherwise both characters come from the data.
        if (const auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(medium)) {
            cells.Medium = std::string(1, typed->GetDisplayType());
            if (!data.empty()) cells.Medium += data[0];
        } else {
            cells.Medium = data.substr(0, 2);
        }
    }
    if (const TMARCTag* fixed = record.FindTag(8, 0)) {
        const std::string data = fixed->GetData();
        // The size is tested first because substr throws when it starts beyond the end.
        // "950101c19959999" gives "1995" and "9999".
        const std::string first = data.size() > 7 ? data.substr(7, 4) : std::string();
        const std::string second = data.size() > 11 ? data.substr(11, 4) : std::string();
        if (!AllBlank(first)) cells.Dates = first;
        // The dash comes with the second date, so a lone end date reads "-2001" and a lone first
        // date has no dash.
        if (!AllBlank(second)) cells.Dates += "-" + second;
    }
    if (const TMARCTag* key = record.FindTag(222, 0)) {
        cells.KeyTitle = key->GetSubfield('a', 0);
        if (key->CountSubfields('b') > 0) cells.KeyTitle += " " + key->GetSubfield('b', 0);
    }
    return cells;
}

bool SearchesAbbreviatedTitles(const TAPISearch* search)
{
    return search && search->GetSearchRequest().GetQuery().UsesAttribute(43);
}

std::vector<std::string> FurtherTitles(const TMARCRec& record, bool abbreviatedTitles)
{
    std::vector<std::string> titles;
    if (record.GetRecordKind() != kRecordKindBib) return titles;
    const int tag = abbreviatedTitles ? 210 : 246;
    for (int i = 0; const TMARCTag* field = record.FindTag(tag, i); ++i) {
        // A 210 always gives an entry, with a blank after $a even when $b is missing, while a 246
        // without $a is passed over.
        const std::string a = field->GetSubfield('a', 0);
        if (abbreviatedTitles)
            titles.push_back(a + " " + field->GetSubfield('b', 0));
        else if (!a.empty())
            titles.push_back(a);
    }
    return titles;
}

std::vector<std::string> CancelledISSNLs(const TMARCRec& record)
{
    std::vector<std::string> cancelled;
    if (const TMARCTag* issn = record.FindTag(22, 0))
        for (int i = 0; i < issn->CountSubfields('m'); ++i) cancelled.push_back(issn->GetSubfield('m', i));
    return cancelled;
}

std::string JoinTitleLines(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries) {
        // An entry adds at least its three blanks, so text is empty only before the first one,
        // even if an entry itself is empty.
        if (!text.empty()) text += '\r';
        text += "   " + entry;
    }
    return text;
}

bool HasISSNFamily(const TXarRecord* record)
{
    const auto* opac = dynamic_cast<const TXarGenericRecord*>(record);
    // The cast gives null for a null record and for another record class, and both answer false.
    return opac && TGRS1TagAdapter::GetBoolean(false, 4, 171, -1, false, opac->GetRoot());
}

}  // namespace halvex
