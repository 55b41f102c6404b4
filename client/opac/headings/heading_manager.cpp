/*
 * Takes the heading out of an authority or heading record and passes heading searches on to an
 * editor. Authority records are read through their first field tagged 100 to 199, heading records
 * by cutting their field text at the subfield delimiter. The title editor is reached through one
 * finder function shared by the whole program, and it comes second to the active MARC editor.
 */
#include "client/opac/headings/heading_manager.h"

#include "client/opac/opac_windows.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

// A static inside the function is built on first use, so a finder can be installed even during the
// start-up of another source file.
std::function<ITitleHeadingEditor*()>& TitleEditorFinder()
{
    static std::function<ITitleHeadingEditor*()> finder;
    return finder;
}

constexpr char kDelimiter = '\x1f';

}  // namespace

ITitleHeadingEditor* TKamsyHeadingManager::GetTitleEditor()
{
    // Calling an empty std::function throws, hence the test. The finder is asked afresh on each
    // call and its answer is not stored.
    return TitleEditorFinder() ? TitleEditorFinder()() : nullptr;
}

void TKamsyHeadingManager::SetTitleEditorFinder(std::function<ITitleHeadingEditor*()> finder)
{
    TitleEditorFinder() = std::move(finder);
}

const TMARCTag* TKamsyHeadingManager::FindHeadingField(const TMARCRec& record)
{
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        if (tag && tag->GetTagNumber() >= 100 && tag->GetTagNumber() <= 199) return tag;
    }
    return nullptr;
}

THeadingParts TKamsyHeadingManager::GetHeading(const TMARCRec& record)
{
    THeadingParts parts;
    const TMARCTag* field = FindHeadingField(record);
    if (!field) return parts;
    for (int i = 0; i < field->GetSubfieldCount(); ++i) {
        // The blank depends on text already gathered, so empty subfields at the start add no
        // leading blank.
        if (!parts.DisplayText.empty()) parts.DisplayText += ' ';
        parts.DisplayText += field->GetSubfieldAt(i);
    }
    parts.FieldData = field->GetRawData();
    return parts;
}

THeadingParts TKamsyHeadingManager::GetHeadingFromHeadingRecord(const TXarHeadingRecord* record)
{
    if (!record) return {};
    return {record->GetHeading(), record->GetFieldText()};
}

TNameParts TKamsyHeadingManager::GetNameParts(const TMARCRec& record)
{
    TNameParts parts;
    const TMARCTag* field = FindHeadingField(record);
    if (!field) return parts;
    parts.Name = field->GetSubfield('a', 0);
    parts.Titles = field->GetSubfield('c', 0);
    parts.Dates = field->GetSubfield('d', 0);
    parts.FieldData = field->GetRawData();
    return parts;
}

TNameParts TKamsyHeadingManager::GetNamePartsFromHeadingRecord(const TXarHeadingRecord* record)
{
    TNameParts parts;
    if (!record) return parts;
    const std::string data = record->GetFieldText();
    parts.FieldData = data;
    const size_t first = data.find(kDelimiter);
    // One character must follow the delimiter as the subfield code. That keeps first + 2 within
    // the string, at most at its end, where substr gives an empty name.
    if (first == std::string::npos || first + 1 >= data.size()) return parts;
    const size_t second = data.find(kDelimiter, first + 1);
    // In "1 ", delimiter, "aSmith, John,", delimiter, "cSir,", first is 2 and second is 16. The
    // name starts at 4 and is 16 - 2 - 2 = 12 characters long.
    parts.Name = data.substr(first + 2, second == std::string::npos ? std::string::npos : second - first - 2);
    if (second == std::string::npos || second + 1 >= data.size()) return parts;
    const std::string rest = data.substr(second + 2);
    // Only the subfield straight after the name is looked at, so at most one of Titles and Dates
    // is filled.
    if (data[second + 1] == 'c') parts.Titles = rest.substr(0, rest.find(kDelimiter));
    if (data[second + 1] == 'd') parts.Dates = rest;
    return parts;
}

bool HasHeadingEditor() { return GetOPACWindows().HasHeadingTarget() || TKamsyHeadingManager::GetTitleEditor(); }

void SendHeadingSearch(TConnection* connection, TAPISearchPtr search, bool replace, int useAttribute)
{
    if (GetOPACWindows().HasHeadingTarget()) {
        GetOPACWindows().SendHeadingToTarget(connection, std::move(search), replace, useAttribute);
        return;
    }
    if (ITitleHeadingEditor* editor = TKamsyHeadingManager::GetTitleEditor()) {
        // The mode is set before the search is handed over, so the editor knows it when the
        // heading arrives. With neither editor present the search is dropped, which
        // HasHeadingEditor tells beforehand.
        editor->SetReplaceMode(replace);
        editor->TakeHeadingSearch(connection, std::move(search));
    }
}

}  // namespace halvex
