/*
 * Builds the copy of a record that goes out to a file, and holds clean-ups that change a record in
 * place. MakeExportCopy edits a clone but takes the control numbers from the source record, so its
 * own removals cannot affect what it reads. The clean-ups first test the record's format or the
 * tag's class and leave alone what does not fit. Normalize010 picks the fields to change and
 * leaves the text work to Normalize010Text.
 */
#include "client/protocol/records/catalogue/export_copies.h"

#include <algorithm>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"

namespace halvex {

namespace {

bool IsDataField(const TMARCTag* tag) { return dynamic_cast<const TMARCDataFieldTag*>(tag) != nullptr; }

// A missing tag and a control field both give an empty text, so callers need no check of their
// own.
std::string SubfieldA(const TMARCTag* tag) { return tag && IsDataField(tag) ? tag->GetSubfield('a', 0) : ""; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TPartialPtr<TMARCRec> MakeExportCopy(const TMARCRec& record) {
    auto copy = record.Clone();
    AddOvelFFField(record, *copy);
    if (!record.GetIsWorkform()) copy->RemoveEmptyFields();
    RemoveSortFields(*copy);
    RemoveSystem999Fields(*copy);
    RemoveLoadOptFields(*copy);
    // The old 001 and 003 go even when no 035 can replace them; the copy then has neither.
    copy->DeleteTags(1);
    copy->DeleteTags(3);

    const int count = record.CountTags(35);
    const std::string first = SubfieldA(record.FindTag(35, 0));
    // In "(OCoLC)123" the bracket is at index 6: the 003 gets the five characters from index 1,
    // "OCoLC", and the 001 gets "123". With no closing bracket the 003 is empty and the whole text
    // becomes the 001.
    const auto close = first.find(')');
    if (!first.empty() && first[0] == '(')
        copy->InsertTag("003", "", close == std::string::npos ? std::string() : first.substr(1, close - 1));
    // An 035 without a number gives no 001: an empty control number would
    // only stand in the way of the file's readers.
    const std::string number = close == std::string::npos ? first : first.substr(close + 1);
    if (!number.empty()) copy->InsertTag("001", "", number);
    // Later numbers keep their prefix, as in "(DLC)456", since the 003 speaks for the first one
    // alone.
    for (int i = 1; i < count; ++i) {
        const std::string further = SubfieldA(record.FindTag(35, i));
        if (!further.empty()) copy->InsertTag("001", "", further);
    }
    return copy;
}

void ConvertISSNToMARC21(TMARCRec& record) {
    if (record.GetRecordFormat() != kFormatMARC21ISSN) return;
    // Must come before the next line blanks the level: SetLeaderChar counts from 1, so its
    // position 9 is index 8 here.
    SetRecordBibLevel(record, record.GetLeader()[8]);
    record.SetLeaderChar(9, ' ');
    record.DeleteSubfieldsInTags('9', 22);
    record.DeleteTags(39);
    record.DeleteTags(541);
    record.DeleteTags(699);
    record.DeleteSubfieldsInTags('1', 856);
    record.DeleteSubfieldsInTags('9', 856);
    record.DeleteLocalFields();
    record.SetSavedToFile(false);
    record.SetSavedToDatabase(false);
}

std::string Normalize010Text(const std::string& number) {
    const auto dash = number.find('-');
    if (dash == std::string::npos) return number;
    const std::string prefix = number.substr(0, dash);
    const std::string rest = number.substr(dash + 1);
    // With no digit after the hyphen both iterators end up at the end, so "85-" gets the serial
    // "000000".
    const auto digitsAt = std::find_if(rest.begin(), rest.end(), IsDigit);
    const std::string digits(digitsAt, std::find_if_not(digitsAt, rest.end(), IsDigit));
    const std::string serial = PadText(digits, '0', 6, false);

    int prefixDigits = 0;
    for (char c : prefix)
        if (IsDigit(c)) ++prefixDigits;
    // Exactly two digits before the hyphen mean a two-digit year. Any other count takes the last
    // four characters, or the whole prefix if it is shorter: "sn2001" splits into "sn" and "2001".
    const std::size_t yearLength = prefixDigits == 2 ? 2 : 4;
    const std::size_t split = prefix.size() > yearLength ? prefix.size() - yearLength : 0;
    const std::string year = prefix.substr(split);
    const std::string letters = prefix.substr(0, split);
    if (yearLength == 2) {
        const std::string suffix = rest.size() > digits.size() ? rest.substr(digits.size()) : std::string();
        return PadText(letters, ' ', 3, true) + year + serial + " " + suffix;
    }
    // Two places for the letters instead of three, and no closing blank, make up for the longer
    // year: both layouts come to 12 characters when the serial has six digits.
    return PadText(letters, ' ', 2, true) + year + serial;
}

void Normalize010(TMARCRec& record) {
    const int format = record.GetRecordFormat();
    if (format != kFormatMARC21 && format != kFormatMARC21ISSN) return;
    for (int i = record.CountTags(10) - 1; i >= 0; --i) {
        TMARCTag* tag = record.FindTag(10, i);
        if (!IsDataField(tag)) continue;
        const std::string number = tag->GetRawSubfield('a', 0);
        if (number.find('-') == std::string::npos) continue;
        tag->SetRawSubfield('a', 0, Normalize010Text(number));
    }
}

void RemoveStrayDigitalContentFields(TMARCRec& record) {
    // Runs from the last field back, so a deletion does not shift the positions still to be
    // visited.
    for (int i = record.CountTags(856) - 1; i >= 0; --i) {
        const TMARCTag* tag = record.FindTag(856, i);
        if (!IsDataField(tag) || dynamic_cast<const TFenraDigitalContentTag*>(tag)) continue;
        if (tag->GetIndicator1() == "1" && tag->GetIndicator2().empty() && tag->GetSubfield('i', 0) == "FENRA")
            record.DeleteTagObject(tag);
    }
}

}  // namespace halvex
