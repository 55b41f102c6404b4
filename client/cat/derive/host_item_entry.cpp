/*
 * Builds the 773 of an analytic record from the fields of its host. The transformer inserts one
 * empty 773 and fills it by asking a THostItemEntryData for one text per subfield; that object
 * keeps only the host pointer and reads the record anew at each call. Texts come back trimmed, and
 * an empty one means that the subfield is left out. The host's record format decides where some
 * texts come from and how they are punctuated, with CATMARC going its own way for the main entry,
 * control number and ISBN. The level conversion for copied authority records stands apart from
 * this.
 */
#include "client/cat/derive/host_item_entry.h"

#include "client/cat/derive/derive_text.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using derive::EndsWithAny;
using derive::Subfield;
using derive::TrimBlanks;

namespace {

bool IsMARC21Family(int format) { return format == kFormatMARC21 || format == kFormatMARC21ISSN; }

// Accepts a null record, which is why getters that read only through this function need no host
// check. Only the first occurrence is looked at, and a control field under that number counts as
// missing.
const TMARCTag* First(const TMARCRec* record, int tagNumber)
{
    const TMARCTag* tag = record ? record->FindTag(tagNumber, 0) : nullptr;
    return derive::IsDataField(tag) ? tag : nullptr;
}

// Unlike First, this needs a record: callers test the host before they come here.
std::string ControlData(const TMARCRec* record, int tagNumber)
{
    const TMARCTag* tag = record->FindTag(tagNumber, 0);
    return tag ? tag->GetData() : "";
}

std::string JoinedSubfields(const TMARCTag* tag)
{
    std::string text;
    if (!derive::IsDataField(tag)) return text;
    for (int i = 0; i < tag->GetSubfieldCount(); ++i) {
        if (i > 0) text += ' ';
        text += tag->GetSubfieldAt(i);
    }
    return text;
}

// The subfield codes of a field, with a blank before the first and after the last.
char CodeAt(const TMARCTag* tag, int index)
{
    return index < 0 || index >= tag->GetSubfieldCount() ? ' ' : tag->GetSubfieldCodeAt(index);
}

// CATMARC main entries carry their punctuation by subfield code.
std::string CATMARCMainEntry(const TMARCTag* tag)
{
    std::string text;
    const int number = tag->GetTagNumber();
    for (int i = 0; i < tag->GetSubfieldCount(); ++i) {
        const char code = tag->GetSubfieldCodeAt(i);
        const char prev = CodeAt(tag, i - 1);
        // The blank that CodeAt gives at either edge equals no code, so a first or last subfield
        // is punctuated as if it had no partner on that side.
        const char next = CodeAt(tag, i + 1);
        const std::string data = tag->GetSubfieldAt(i);
        if (number == 100) {
            // In a 100 the other subfields always bring a blank, even at the start of the text;
            // GetMainEntry trims it off. $a "Puig, Joan", $d "1900-1980", $k "pseud." give "Puig,
            // Joan, 1900-1980 (pseud.)".
            if (code == 'd' || code == 'f' || code == 'h') text += text.empty() ? data : ", " + data;
            else if (code == 'k' || code == 'l') text += text.empty() ? "(" + data + ")" : " (" + data + ")";
            else text += " " + data;
        } else if (number == 110 || number == 111) {
            // In a 110 or 111 neighbouring $i, $k and $j share one pair of parentheses: the first
            // opens it, the last closes it, and ":" stands between them. $i "Barcelona", $k
            // "1990", $j "Catalunya" give "(Barcelona : 1990 : Catalunya)", while $i "Reus" alone
            // gives "(Reus)". The blank added here also supplies the one before each ":".
            if (!text.empty()) text += ' ';
            switch (code) {
            case 'e': text += "(" + data + ")"; break;
            case 'i': text += next == 'j' || next == 'k' ? "(" + data : "(" + data + ")"; break;
            case 'k':
                if (prev == 'i') text += next == 'j' ? ": " + data : ": " + data + ")";
                else text += next == 'j' ? "(" + data : "(" + data + ")";
                break;
            case 'j': text += prev == 'i' || prev == 'k' ? ": " + data + ")" : "(" + data + ")"; break;
            default: text += data; break;
            }
        } else {
            text += " " + data;
        }
    }
    return text;
}

// One series text: the subfields joined by blanks, ";" before a volume
// ($v), "/ " before a 440's statement of responsibility ($e).
std::string SeriesText(const TMARCTag* tag)
{
    std::string text;
    for (int i = 0; i < tag->GetSubfieldCount(); ++i) {
        const char code = tag->GetSubfieldCodeAt(i);
        const std::string data = tag->GetSubfieldAt(i);
        // The first subfield is taken as it is, whatever its code, so no separator can open the
        // text. After that $a "Studies", $v "3" give "Studies; 3", but "Notes ;" already has its
        // mark and gives "Notes ; 7".
        if (i == 0) text = data;
        else if (code == 'v') text += (EndsWithAny(text, ";") ? " " : "; ") + data;
        else if (code == 'e' && tag->GetTagNumber() == 440) text += "/ " + data;
        else text += " " + data;
    }
    return text;
}

}  // namespace

std::string THostItemEntryData::GetControlSubfield() const
{
    if (!host_) return "";
    const int format = host_->GetRecordFormat();
    const bool catmarc = format == kFormatCATMARC;
    char type = 'n';
    const TMARCTag* named = nullptr;
    // The order ranks the entries: a personal name wins over a corporate one, that over a meeting,
    // and the uniform titles come last. After a failed chain of names the pointer is null again,
    // so it is set below only for a 100, 110 or 111.
    if ((named = First(host_, 100))) type = 'p';
    else if ((named = First(host_, 110))) type = 'c';
    else if ((named = First(host_, 111))) type = 'm';
    else if (First(host_, 130)) type = 'u';
    else if (const TMARCTag* uniform = First(host_, 240)) type = uniform->GetIndicator1() == "3" ? 'u' : 'n';
    char form = 'n';
    if ((IsMARC21Family(format) || catmarc) && named) {
        const std::string indicator = named->GetIndicator1();
        // A missing indicator becomes a blank rather than nothing, so that the two letters after
        // it keep their positions.
        form = indicator.empty() ? ' ' : indicator[0];
    } else if (catmarc && type == 'u') {
        form = '3';
    }
    const std::string leader = host_->GetLeader();
    const char recordType = leader[6] == ' ' ? 'a' : leader[6];
    // The type is always a letter, so trimming can shorten this text only at its end. A 100 with
    // first indicator 1 in a host of type a and level m gives "p1am".
    return TrimBlanks(std::string{type, form, recordType, TMARCGeneralAdapter::GetBibLevel(*host_)});
}

std::string THostItemEntryData::GetRecordControlNumber() const
{
    if (!host_) return "";
    const int format = host_->GetRecordFormat();
    // CATMARC takes its 035 without asking the settings.
    if (format == kFormatCATMARC) return TrimBlanks(Subfield(First(host_, 35), 'a'));
    if (!IsMARC21Family(format)) return "";
    const TCatalogingRegistryInterface settings;
    // The 001 setting goes before the 035 setting. When it is on and the host has no 001, the
    // result is empty; the 035 is not tried instead.
    if (settings.GetUse001ForAnalyticControlNumberTag()) {
        std::string number = ControlData(host_, 1);
        // A host without a control number has nothing to point at.
        if (TrimBlanks(number).empty()) return "";
        // The first "ovel" goes and the 003 is put in front in parentheses: 001 "ovel123" with 003
        // "XYZ" gives "(XYZ)123", and without a 003 just "123".
        if (const size_t prefix = number.find("ovel"); prefix != std::string::npos) number.erase(prefix, 4);
        const std::string organization = TrimBlanks(ControlData(host_, 3));
        return TrimBlanks((organization.empty() ? "" : "(" + organization + ")") + number);
    }
    if (settings.GetUse035ForAnalyticControlNumberTag()) return TrimBlanks(Subfield(First(host_, 35), 'a'));
    return "";
}

std::string THostItemEntryData::GetMainEntry() const
{
    if (!host_) return "";
    // Takes whichever 1XX field stands first in the record, so a 130 serves here as well as a
    // name.
    const TMARCTag* entry = derive::FirstTagIn(*host_, 100, 199);
    if (!derive::IsDataField(entry)) return "";
    return TrimBlanks(host_->GetRecordFormat() == kFormatCATMARC ? CATMARCMainEntry(entry) : JoinedSubfields(entry));
}

std::string THostItemEntryData::GetEdition() const
{
    const TMARCTag* edition = First(host_, 250);
    const std::string statement = Subfield(edition, 'a');
    const std::string remainder = Subfield(edition, 'e');
    // The comma appears only between two present parts: "2nd ed." and "rev." give "2nd ed., rev.",
    // and a remainder alone stands without it.
    if (statement.empty()) return TrimBlanks(remainder);
    return TrimBlanks(remainder.empty() ? statement : statement + ", " + remainder);
}

std::string THostItemEntryData::GetTitle() const
{
    const TMARCTag* title = First(host_, 245);
    // First indicator 0 means that the title is not traced, and the 773 then gets no $t.
    if (!title || title->GetIndicator1() == "0") return "";
    // $a is read raw, unlike $b and $l, so that non-filing marks around a leading article reach
    // the 773.
    std::string text = title->CountSubfields('a') > 0 ? title->GetRawSubfield('a', 0) : "";
    for (const char code : {'b', 'l'}) {
        const std::string part = Subfield(title, code);
        if (part.empty()) continue;
        text += text.empty() ? part : " " + part;
    }
    return TrimBlanks(text);
}

std::string THostItemEntryData::GetPublication() const
{
    const TMARCTag* imprint = First(host_, 260);
    // Each separator goes only before a part that follows it.
    std::string text = Subfield(imprint, 'a');
    const std::string publisher = Subfield(imprint, 'b');
    if (!publisher.empty()) {
        if (text.empty()) text = publisher;
        else text += (EndsWithAny(text, ",:;") ? " " : "; ") + publisher;
    }
    const std::string date = Subfield(imprint, 'c');
    if (!date.empty()) {
        if (text.empty()) text = date;
        else text += (EndsWithAny(text, ",") ? " " : "; ") + date;
    }
    return TrimBlanks(text);
}

std::vector<std::string> THostItemEntryData::GetSeries() const
{
    std::vector<std::string> series;
    if (!host_) return series;
    // The 440s come first wherever they stand in the record; the added entries follow in record
    // order.
    for (int n = 0; n < host_->CountTags(440); ++n)
        if (const TMARCTag* tag = host_->FindTag(440, n); derive::IsDataField(tag)) series.push_back(SeriesText(tag));
    // The series added entries (800-830); the rest of the 8xx block holds
    // locations, links and alternate scripts, not series.
    for (int i = 0; i < host_->GetTagCount(); ++i) {
        const TMARCTag* tag = host_->GetTag(i);
        if (tag->GetTagNumber() >= 800 && tag->GetTagNumber() <= 830 && derive::IsDataField(tag))
            series.push_back(SeriesText(tag));
    }
    for (std::string& text : series) text = TrimBlanks(text);
    return series;
}

std::string THostItemEntryData::GetUniformTitle() const { return TrimBlanks(JoinedSubfields(First(host_, 240))); }

std::string THostItemEntryData::GetISSN() const { return TrimBlanks(Subfield(First(host_, 22), 'a')); }

std::string THostItemEntryData::GetISBN() const
{
    if (!host_) return "";
    // CATMARC hosts are read from the 021, the other formats from the 020.
    return TrimBlanks(Subfield(First(host_, host_->GetRecordFormat() == kFormatCATMARC ? 21 : 20), 'a'));
}

void TBibAnalyticTransformer::Transform(TMARCRec* host, TMARCRec* analytic)
{
    if (!host || !analytic) return;
    const THostItemEntryData data(host);
    // Always a new field: a 773 that the analytic already has is not looked at. It cannot stay
    // without subfields, since $7 has a text for any host.
    TMARCTag* entry = analytic->InsertTag("773", "  ", "");
    auto add = [entry](char code, const std::string& text) {
        if (!text.empty()) derive::AppendSubfield(*entry, code, text);
    };
    // Each subfield goes to the end of the field, so the order of these calls is the order in the
    // 773.
    add('7', data.GetControlSubfield());
    add('w', data.GetRecordControlNumber());
    add('a', data.GetMainEntry());
    add('b', data.GetEdition());
    add('t', data.GetTitle());
    add('d', data.GetPublication());
    for (const std::string& series : data.GetSeries()) add('k', series);
    add('s', data.GetUniformTitle());
    add('x', data.GetISSN());
    add('z', data.GetISBN());
}

void TAuthorityTransformer::ConvertBibLevel(TMARCRec& record)
{
    // The level is read once, so a record changes at most one step. As x and g are themselves left
    // alone, a second call changes nothing.
    const char level = TMARCGeneralAdapter::GetBibLevel(record);
    if (level == 'e') TMARCGeneralAdapter::SetBibLevel(record, 'x');
    else if (level == 'f') TMARCGeneralAdapter::SetBibLevel(record, 'g');
}

}  // namespace halvex
