/*
 * Turns headings picked in the choices dialog into new authority records and passes each one on to
 * the catalogue services. The record's format picks the builder, and in registration-office mode
 * the heading's tag does so too. A builder loads a workform and fills it in place. In the MARC 21
 * builder the later steps read the 670 and the heading field that earlier steps wrote, so their
 * order matters. Exceptions raised while building are caught in one place,
 * TAuthRecordManager::CreateAuthorities, which ends the run and shows the text.
 */
#include "client/cat/derive/authority_records.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "client/cat/cat_modules.h"
#include "client/cat/catalogue_services.h"
#include "client/cat/derive/bib_marc21_adapter.h"
#include "client/cat/derive/create_auth_choices_dlg.h"
#include "client/cat/derive/derive_text.h"
#include "client/cat/record_files.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"

namespace halvex {

using derive::IsDataField;
using derive::Subfield;
using derive::TrimBlanks;

namespace {

constexpr const char* kAllCodes = "";

// How a MARC 21 heading becomes the authority's heading field.
struct THeadingRule {
    int AuthorityTag;
    const char* Codes;  // "" takes every subfield
    // Indicators: 'h' the heading's first, 'H' its second, ' ' blank.
    char Indicator1;
    char Indicator2;
};

// These lists are used for membership only, so the order of their letters has no effect. A code
// that is not listed is dropped: a 700's $e and $4 do not reach the authority's 100.
const char* const kPersonalCodes = "abcdfghklmnopqrstxyvz";
const char* const kCorporateCodes = "abcdefghklmnoprstxyvz";
const char* const kMeetingCodes = "acdefghklnopqstxyvz";
// Without $v and $x, a series volume stays behind: an 830 with $a "The series ;" and $v "3" passes
// on $a alone.
const char* const kUniformCodes = "adfghklmnoprsyz";
// Adds $v and $x to the uniform title codes, so the subdivisions of a 630 survive.
const char* const kUniformSubjectCodes = "adfghklmnoprsxyvz";

bool AnyOf(int tag, std::initializer_list<int> tags) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

// Fills the rule and returns true, or returns false with the rule untouched for a tag that has no
// heading field. 240 is not mapped here because AddHeadingField sends it to AddNameTitleHeading
// first. For uniform titles the nonfiling count moves to the authority's second indicator, from
// the first in 130, 630 and 730 but from the second in 440 and 830: an 830 with indicators blank
// and 4 gives a 130 with blank and 4.
bool MARC21Rule(int tag, THeadingRule& rule)
{
    if (AnyOf(tag, {100, 400, 600, 700, 800})) rule = {100, kPersonalCodes, 'h', ' '};
    else if (AnyOf(tag, {110, 410, 610, 710, 810})) rule = {110, kCorporateCodes, 'h', ' '};
    else if (AnyOf(tag, {111, 411, 611, 711, 811})) rule = {111, kMeetingCodes, 'h', ' '};
    else if (AnyOf(tag, {130, 730})) rule = {130, kUniformCodes, ' ', 'h'};
    else if (tag == 630) rule = {130, kUniformSubjectCodes, ' ', 'h'};
    else if (AnyOf(tag, {440, 830})) rule = {130, kUniformCodes, ' ', 'H'};
    else if (tag == 490) rule = {130, kUniformCodes, ' ', ' '};
    else if (tag == 650) rule = {150, kAllCodes, ' ', ' '};
    else if (tag == 651) rule = {151, kAllCodes, ' ', ' '};
    else if (tag == 655) rule = {155, kAllCodes, ' ', ' '};
    else return false;
    return true;
}

// Same contract as MARC21Rule. Where a rule has 'h' in second place, the heading's first indicator
// becomes the authority's second and the first is left blank.
bool UNIMARCRule(int tag, THeadingRule& rule)
{
    if (AnyOf(tag, {410, 411, 500, 501, 503, 530, 545, 605})) rule = {230, kAllCodes, ' ', ' '};
    else if (AnyOf(tag, {600, 604, 700, 701, 702})) rule = {200, kAllCodes, ' ', 'h'};
    else if (AnyOf(tag, {601, 710, 711, 712})) rule = {210, kAllCodes, ' ', 'h'};
    else if (tag == 606) rule = {250, kAllCodes, ' ', ' '};
    else if (tag == 607) rule = {215, kAllCodes, ' ', ' '};
    else if (tag == 608) rule = {280, kAllCodes, ' ', ' '};
    else if (tag == 620) rule = {260, kAllCodes, ' ', ' '};
    else if (AnyOf(tag, {720, 721, 722})) rule = {220, kAllCodes, ' ', ' '};
    else return false;
    return true;
}

// Any rule letter other than 'h' and 'H' gives a blank, and so does an indicator that is empty, so
// the result is always one usable character.
char IndicatorOf(const TMARCTag& heading, char rule)
{
    std::string indicator = rule == 'h' ? heading.GetIndicator1() : rule == 'H' ? heading.GetIndicator2() : " ";
    return indicator.empty() ? ' ' : indicator[0];
}

// The braces matter: with parentheses the two characters would be read as a repeat count and a
// fill character.
std::string Indicators(char first, char second) { return std::string{first, second}; }

// The subfields of the heading whose codes are listed (all for ""), in the
// heading's order.
using TSubfields = std::vector<std::pair<char, std::string>>;
// Data is taken raw; InsertField trims it when the field is written.
TSubfields SelectSubfields(const TMARCTag& heading, const std::string& codes)
{
    TSubfields subfields;
    for (int i = 0; i < heading.GetSubfieldCount(); ++i) {
        const char code = heading.GetSubfieldCodeAt(i);
        if (codes.empty() || codes.find(code) != std::string::npos)
            subfields.emplace_back(code, heading.GetRawSubfieldAt(i));
    }
    return subfields;
}

// The buffer holds three digits and the terminator, so 8 would become "008". The field is added
// empty and then filled in the order given. The record keeps the field; the returned pointer is
// only for further editing.
TMARCTag* InsertField(TMARCRec& record, int tag, const std::string& indicators, const TSubfields& subfields)
{
    char code[4];
    std::snprintf(code, sizeof code, "%03d", tag);
    TMARCTag* field = record.InsertTag(code, indicators, "");
    for (const auto& [c, data] : subfields) derive::AppendSubfield(*field, c, TrimBlanks(data));
    return field;
}

// Filled: a character other than blank , / : ;
bool Filled(const std::string& text) { return text.find_first_not_of(" ,/:;") != std::string::npos; }
// Weaker than Filled: a lone "/" passes here but fails there.
bool MoreThanBlanks(const std::string& text) { return !TrimBlanks(text).empty(); }

// Looks only at whether $v, $x, $y or $z occurs, not at its text.
bool HasSubdivision(const TMARCTag& heading)
{
    return heading.CountSubfields('v') + heading.CountSubfields('x') + heading.CountSubfields('y') +
               heading.CountSubfields('z') >
           0;
}

// Uses the subject list for a 130, so $v and $x are kept here too. A 1xx outside the four known
// tags gets an empty list, which the caller has to catch.
std::string CodesOfFirst1xx(int tag)
{
    switch (tag) {
    case 100: return kPersonalCodes;
    case 110: return kCorporateCodes;
    case 111: return kMeetingCodes;
    case 130: return kUniformSubjectCodes;
    default: return "";
    }
}

// A name/title heading from a 240: the record's first 1xx, closed with a
// full stop, then the 240's title parts.
int AddNameTitleHeading(TMARCRec& authority, const TMARCRec& record, const TMARCTag& heading)
{
    // Without a 1xx data field there is no name to build on, and the 0 returned makes the caller
    // skip the steps that need a heading field.
    const TMARCTag* name = derive::FirstTagIn(record, 100, 199);
    if (!IsDataField(name)) return 0;
    const std::string codes = CodesOfFirst1xx(name->GetTagNumber());
    // An empty list would mean every subfield to SelectSubfields, so an unknown 1xx is turned into
    // no subfields at all.
    TSubfields subfields = codes.empty() ? TSubfields{} : SelectSubfields(*name, codes);
    std::string text;
    for (const auto& subfield : subfields) text += subfield.second;
    // The joined text ends as the last subfield does, and its not being empty also proves that
    // back() exists. A name ending in "1990-" or in a question mark is left open.
    if (!text.empty() && !derive::EndsWithAny(text, "-?")) subfields.back().second += ".";
    const std::string title = Subfield(&heading, 'a');
    // The name already uses $a, so the 240's title goes to $t and its remaining parts follow under
    // their own codes.
    if (Filled(title)) subfields.emplace_back('t', title);
    for (const auto& part : SelectSubfields(heading, "dfghklmnoprs")) subfields.push_back(part);
    InsertField(authority, name->GetTagNumber(), Indicators(IndicatorOf(*name, 'h'), ' '), subfields);
    return name->GetTagNumber();
}

// Returns the tag of the field it added, or 0 when the heading has no rule. The caller uses that
// number to find the field again.
int AddHeadingField(TMARCRec& authority, const TMARCRec& record, const TMARCTag& heading)
{
    if (heading.GetTagNumber() == 240) return AddNameTitleHeading(authority, record, heading);
    THeadingRule rule{};
    if (!MARC21Rule(heading.GetTagNumber(), rule)) return 0;
    InsertField(authority, rule.AuthorityTag,
                Indicators(IndicatorOf(heading, rule.Indicator1), IndicatorOf(heading, rule.Indicator2)),
                SelectSubfields(heading, rule.Codes));
    return rule.AuthorityTag;
}

void AddSourceCitation(TMARCRec& authority, const TMARCRec& record, const TMARCTag& heading)
{
    // Integer division gives 6 for 600 to 699, so subject headings get no citation.
    if (heading.GetTagNumber() / 100 == 6) return;
    const TMARCTag* title = record.FindTag(245, 0);
    if (!IsDataField(title)) return;
    const std::string a = Subfield(title, 'a'), n = Subfield(title, 'n'), p = Subfield(title, 'p');
    const std::string k = Subfield(title, 'k'), f = Subfield(title, 'f');
    std::string citation;
    // A title proper wins: "History", "2" and "Wars" make "History 2 Wars". The form title in $k
    // stands in only when $a, $n and $p all lack real text, and it takes the dates of $f with it.
    if (Filled(a)) {
        citation = a;
        if (MoreThanBlanks(n)) citation += " " + n;
        if (MoreThanBlanks(p)) citation += " " + p;
    } else if (Filled(k) && !Filled(n) && !Filled(p)) {
        citation = k;
        if (MoreThanBlanks(f)) citation += " " + f;
    } else {
        return;
    }
    InsertField(authority, 670, "  ", {{'a', citation}});
}

// Works on the first 670 found in the authority, so it has to run after AddSourceCitation, and it
// does nothing when there is no 670.
void CompleteSourceCitation(TMARCRec& authority, const TMARCRec& record, const TMARCTag& heading)
{
    TMARCTag* citation = authority.FindTag(670, 0);
    if (!IsDataField(citation)) return;
    // Reads $a afresh on each call, so a later addition lands behind an earlier one: "History"
    // becomes "History, 1999" before anything else is added.
    auto appendToA = [citation](const std::string& text) {
        derive::SetFirstSubfield(*citation, 'a', Subfield(citation, 'a') + text);
    };
    if (const std::string date = Subfield(record.FindTag(260, 0), 'c'); Filled(date)) appendToA(", " + date);
    const std::string responsibility = Subfield(record.FindTag(245, 0), 'c');
    if (TMARCGeneralAdapter::GetBibLevel(authority) == 'x' && Filled(responsibility)) {
        appendToA(":");
        derive::SetFirstSubfield(*citation, 'b', "t.p. (" + responsibility + ")");
    }
    // Of the series headings only 440 and 490 put their title in $b, in parentheses.
    const std::string series = Subfield(&heading, 'a');
    if ((heading.GetTagNumber() == 440 || heading.GetTagNumber() == 490) && Filled(series))
        derive::SetFirstSubfield(*citation, 'b', "(" + series + ")");
}

// Splits on white space; runs of blanks give no empty words, and blank text gives an empty list.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Covers from up to but not including to, joined by single blanks; an empty range gives empty
// text.
std::string Joined(const std::vector<std::string>& words, size_t from, size_t to)
{
    std::string text;
    for (size_t i = from; i < to; ++i) text += (i > from ? " " : "") + words[i];
    return text;
}

// The text is taken by value because a comma is added to it when $d follows. The blank after that
// comma is trimmed by InsertField, so $a ends in "Garcia," before $d "1927-".
void AddReference(TMARCRec& authority, const TMARCTag& name, std::string text)
{
    const std::string dates = Subfield(&name, 'd');
    TSubfields subfields;
    if (Filled(dates)) text += ", ";
    subfields.emplace_back('a', text);
    if (Filled(dates)) subfields.emplace_back('d', dates);
    InsertField(authority, 400, Indicators(IndicatorOf(name, 'h'), ' '), subfields);
}

// Reads the authority's own 100, so the heading must be in place before. That field is still being
// read while the 400s are inserted, so inserting must not move or free existing fields. Name
// headings with a title in $t or $k get no references.
void AddCrossReferences(TMARCRec& authority)
{
    const TMARCTag* name = authority.FindTag(100, 0);
    if (!IsDataField(name) || Filled(Subfield(name, 't')) || Filled(Subfield(name, 'k'))) return;
    const std::string a = Subfield(name, 'a');
    const size_t comma = a.find(',');
    // A name without a comma, such as "Homer", leaves surname and forenames empty, which rules out
    // both kinds of reference below.
    const std::string surname = comma == std::string::npos ? "" : TrimBlanks(a.substr(0, comma));
    const std::string forenames = comma == std::string::npos ? "" : TrimBlanks(a.substr(comma + 1));
    // The fuller form of the forenames.
    std::string fuller = TrimBlanks(Subfield(name, 'q'));
    if (Filled(a) && Filled(fuller) && !forenames.empty()) {
        // Strips one parenthesis at each end. The second emptiness test is needed because a lone
        // "(" is empty after the first step, and back() must not be called then.
        if (!fuller.empty() && fuller.front() == '(') fuller.erase(0, 1);
        if (!fuller.empty() && fuller.back() == ')') fuller.pop_back();
        AddReference(authority, *name, surname + ", " + fuller);
    }
    // Each later word of a compound surname as the entry word.
    const std::vector<std::string> words = Words(surname);
    // Starts at 1 because the first word is already the entry word of the heading. For "Garcia
    // Marquez, Gabriel" the one round gives "Marquez, Gabriel Garcia": the words passed over go
    // behind the forenames.
    for (size_t i = 1; i < words.size(); ++i) {
        std::string entry = Joined(words, i, words.size());
        // Raises only a to z; any other first byte, such as the start of a multi-byte letter, is
        // left alone.
        if (entry[0] >= 'a' && entry[0] <= 'z') entry[0] = static_cast<char>(entry[0] - 'a' + 'A');
        AddReference(authority, *name, entry + ", " + forenames + " " + Joined(words, 0, i));
    }
}

// Sets 008/14, which in MARC 21 says whether the heading suits a main or added entry: 'b', not
// suitable, when it is subdivided, otherwise 'a'. A short 008 is padded with blanks first so that
// position 14 exists.
void SetHeadingUse(TMARCRec& authority, const TMARCTag& heading)
{
    TMARCTag* fixed = authority.FindTag(8, 0);
    if (!fixed || IsDataField(fixed)) return;
    std::string data = fixed->GetData();
    if (data.size() < 15) data.resize(15, ' ');
    data[14] = HasSubdivision(heading) ? 'b' : 'a';
    fixed->SetData(data);
}

// Brackets go from every subfield, but end punctuation only from the last.
void CleanHeadingText(TMARCRec& authority, int tag)
{
    TMARCTag* field = authority.FindTag(tag, 0);
    if (!IsDataField(field)) return;
    for (int i = 0; i < field->GetSubfieldCount(); ++i) {
        std::string data = field->GetRawSubfieldAt(i);
        std::erase(data, '[');
        std::erase(data, ']');
        field->SetSubfieldAt(i, data);
    }
    // The text's end is its last subfield's.
    const int last = field->GetSubfieldCount() - 1;
    if (last < 0) return;
    std::string data = field->GetRawSubfieldAt(last);
    while (!data.empty() && data.back() == ' ') data.pop_back();
    // Takes off one mark at most, after the trailing blanks that would hide it: "Papers.;" becomes
    // "Papers.".
    if (derive::EndsWithAny(data, ",./:;")) data.pop_back();
    field->SetSubfieldAt(last, data);
}

// Overwrites 008/00-05 with today's date without the two century digits. Padding to six first
// keeps the replace within the text, and whatever follows stays as the workform has it.
void SetDateEntered(TMARCRec& authority)
{
    TMARCTag* fixed = authority.FindTag(8, 0);
    if (!fixed || IsDataField(fixed)) return;
    std::string data = fixed->GetData();
    if (data.size() < 6) data.resize(6, ' ');
    data.replace(0, 6, TodayText().substr(2, 6));
    fixed->SetData(data);
}

TSubfields WholeContent(const TMARCTag& heading) { return SelectSubfields(heading, kAllCodes); }

void ShowInformation(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }

// The chosen pointers refer to fields of the record and not to anything in the dialog, so the
// dialog can be freed first. The record must stay unchanged until the run ends. Cancelling leaves
// the list empty, and then nothing is built.
void ChooseAndCreate(TMARCRec* record)
{
    std::vector<TMARCTag*> chosen;
    auto* dialog = ui::Create<TCreateAuthChoicesDlg>(&ui::Application());
    dialog->FillHeadings(record, &chosen);
    ui::TComponent::Free(dialog);
    TAuthRecordManager::CreateAuthorities(record, chosen);
}

}  // namespace

TPartialPtr<TMARCRec> LoadAuthorityWorkform(const std::string& name)
{
    const std::string relative = "Catalog\\" + name + ".wfm";
    const auto found = ResolveDataPath(relative);
    // A workform that was not found still goes to the loader under a described path, so that the
    // loader raises its usual error.
    TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(found ? *found : DescribeDataPath(relative), 0);
    if (!record) return record;
    // Cuts the link to the workform's file; otherwise the new record would carry the workform's
    // name and count as already stored.
    record->SetFileName("");
    record->SetInFile(false);
    record->SetSavedToFile(false);
    // The position counts from 1, so this is leader/07.
    record->SetLeaderChar(8, ' ');
    return record;
}

// Any tag without a line of its own ends at get100, so a heading such as 740 still gets a workform
// although MARC21Rule knows no field for it.
std::string TAuthRecordCreator::WorkformName(const TMARCRec& record, int tag)
{
    if (AnyOf(tag, {110, 111, 710, 711})) return "get110";
    if (AnyOf(tag, {130, 630, 730})) return "get130";
    if (AnyOf(tag, {400, 800})) return "get800";
    if (AnyOf(tag, {410, 411, 810, 811})) return "get810";
    if (AnyOf(tag, {440, 490, 830})) return "get830";
    if (tag == 650) return "get650";
    if (tag == 651) return "get651";
    if (tag == 655) return "get655";
    // A 240 follows the name it will be joined to: get110 under a 110 or 111, get100 otherwise.
    if (tag == 240) {
        const TMARCTag* name = derive::FirstTagIn(record, 100, 199);
        if (name && (name->GetTagNumber() == 110 || name->GetTagNumber() == 111)) return "get110";
    }
    return "get100";
}

// The date goes in before the heading is looked at, so a heading that is not a data field still
// yields a dated workform. The result is null only when the loader returns none.
TPartialPtr<TMARCRec> TAuthRecordCreator::CreateAuthorityRecord(const TMARCRec& record, const TMARCTag& heading)
{
    TPartialPtr<TMARCRec> authority = LoadAuthorityWorkform(WorkformName(record, heading.GetTagNumber()));
    if (!authority) return authority;
    SetDateEntered(*authority);
    if (!IsDataField(&heading)) return authority;
    const int headingTag = AddHeadingField(*authority, record, heading);
    AddSourceCitation(*authority, record, heading);
    CompleteSourceCitation(*authority, record, heading);
    AddCrossReferences(*authority);
    // Other heading tags keep the 008/14 of the workform.
    if (headingTag == 100 || headingTag == 110 || headingTag == 111) SetHeadingUse(*authority, heading);
    if (AnyOf(heading.GetTagNumber(), {600, 610, 611}) && HasSubdivision(heading))
        TMARCGeneralAdapter::SetBibLevel(*authority, 'y');
    // Cleaning comes after the cross references, which therefore see the heading text with its
    // brackets and end punctuation.
    if (headingTag != 0) CleanHeadingText(*authority, headingTag);
    // Comes last so that fields filled by the steps above are no longer empty when it runs.
    authority->RemoveEmptyFields();
    return authority;
}

// The fallback serves 410 and 411 as well as tags in no list, such as 200.
std::string TUNIMARCAuthorityBuilder::WorkformName(int tag)
{
    if (AnyOf(tag, {500, 501, 503, 530, 545})) return "getuni500";
    if (AnyOf(tag, {600, 601, 602, 604, 605, 606, 607, 608, 615, 620})) return "getuni600";
    if (AnyOf(tag, {700, 701, 702, 710, 711, 712, 720, 721, 722})) return "getuni700";
    return "getuni410";
}

// The bibliographic record is not needed: everything comes from the heading, the workform and
// today's date. Heading text is not cleaned as it is for MARC 21, so its brackets and end
// punctuation stay.
TPartialPtr<TMARCRec> TUNIMARCAuthorityBuilder::CreateAuthorityRecord(const TMARCRec&, const TMARCTag& heading)
{
    TPartialPtr<TMARCRec> authority = LoadAuthorityWorkform(WorkformName(heading.GetTagNumber()));
    if (!authority) return authority;
    THeadingRule rule{};
    if (IsDataField(&heading) && UNIMARCRule(heading.GetTagNumber(), rule))
        InsertField(*authority, rule.AuthorityTag,
                    Indicators(IndicatorOf(heading, rule.Indicator1), IndicatorOf(heading, rule.Indicator2)),
                    WholeContent(heading));
    const std::string today = TodayText();
    // Eight characters of date and sixteen fixed ones make the 24 of $a, so a change to the
    // literal must keep its length, blanks included.
    if (TMARCTag* general = authority->FindTag(100, 0); IsDataField(general))
        derive::SetFirstSubfield(*general, 'a', today + "cengy03      ba0");
    // Only a workform that has an 801 gets these values, and its other subfields stay as they are.
    if (TMARCTag* source = authority->FindTag(801, 0); IsDataField(source)) {
        derive::SetFirstSubfield(*source, 'b', "OVEL");
        derive::SetFirstSubfield(*source, 'c', today);
    }
    authority->RemoveEmptyFields();
    return authority;
}

// A 960 is a printer, read from $a into 165; any other tag is taken as a publisher, read from $b
// into 160.
TPartialPtr<TMARCRec> TDunqZunAuthorityBuilder::CreateAuthorityRecord(const TMARCRec&, const TMARCTag& heading)
{
    const bool printer = heading.GetTagNumber() == 960;
    TPartialPtr<TMARCRec> authority = LoadAuthorityWorkform(printer ? "ZunPrinter" : "ZunPublisher");
    if (!authority) return authority;
    const int tag = printer ? 165 : 160;
    const std::string name = Subfield(&heading, printer ? 'a' : 'b');
    // Reuses the workform's field when it has one, so the name does not end up in a second field
    // beside it.
    if (TMARCTag* field = authority->FindTag(tag, 0); IsDataField(field)) derive::SetFirstSubfield(*field, 'a', name);
    else InsertField(*authority, tag, "  ", {{'a', name}});
    return authority;
}

// Formats outside the two branches build nothing and show nothing. The menu command refuses them
// beforehand, the editor command does not.
void TAuthRecordManager::CreateAuthorities(TMARCRec* record, const std::vector<TMARCTag*>& chosen)
{
    if (!record) return;
    try {
        const int format = record->GetRecordFormat();
        if (format == kFormatMARC21 || format == kFormatMARC21ISSN) CreateMARC21Authorities(*record, chosen);
        else if (format == kFormatUNIMARCWithUNIMARCAuth) CreateUNIMARCAuthorities(*record, chosen);
    } catch (const Exception& error) {
        ui::MessageDlg(error.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TAuthRecordManager::CreateMARC21Authorities(TMARCRec& record, const std::vector<TMARCTag*>& chosen)
{
    // Read once, so the whole run works in one mode.
    const bool registrationOffice = TMARCFlag::IsRegistrationOffice();
    for (const TMARCTag* heading : chosen) {
        if (!heading) continue;
        // Outside office mode these tags go to the ordinary creator like any other.
        const bool publisher = registrationOffice && AnyOf(heading->GetTagNumber(), {260, 264, 960});
        TPartialPtr<TMARCRec> authority = publisher ? TDunqZunAuthorityBuilder::CreateAuthorityRecord(record, *heading)
                                                    : TAuthRecordCreator::CreateAuthorityRecord(record, *heading);
        if (authority) CatalogueServices().EditRecord(std::move(authority));
    }
}

void TAuthRecordManager::CreateUNIMARCAuthorities(TMARCRec& record, const std::vector<TMARCTag*>& chosen)
{
    for (const TMARCTag* heading : chosen) {
        if (!heading) continue;
        if (TPartialPtr<TMARCRec> authority = TUNIMARCAuthorityBuilder::CreateAuthorityRecord(record, *heading))
            CatalogueServices().EditRecord(std::move(authority));
    }
}

// The format is checked before the dialog opens, so the user is not asked to choose headings that
// cannot be used.
void TAuthorityBuilder::CreateAuthoritiesFromRecord(TMARCRec* record)
{
    if (!record) return;
    const int format = record->GetRecordFormat();
    if (format != kFormatMARC21 && format != kFormatMARC21ISSN && format != kFormatUNIMARCWithUNIMARCAuth) {
        ShowInformation(GetDataModuleMessage(CatModuleMessages(), "CreateAuthForMARC21Only"));
        return;
    }
    ChooseAndCreate(record);
}

void TAuthorityBuilder::CreateAuthoritiesFromEditor(TMARCRec* record)
{
    if (record) ChooseAndCreate(record);
}

TKamsyAuthorityBuilder::TKamsyAuthorityBuilder() : record_(MakePartial<TMARCRec>(kMARC21RecordSyntax)) {}

// Defined here because the header only declares TMARCRec, while this file has its full type.
TKamsyAuthorityBuilder::~TKamsyAuthorityBuilder() = default;

// Text without a subfield code ends up in $a: "Films" gives 650 $a Films.
void TKamsyAuthorityBuilder::AddTopicalSubject(const std::string& text) { record_->InsertTag("650", "  ", text); }

void TKamsyAuthorityBuilder::AddGeographicSubject(const std::string& text) { record_->InsertTag("651", "  ", text); }

void TKamsyAuthorityBuilder::AddSeries(const std::string& text) { record_->InsertTag("440", "  ", text); }

// Both indicators are blank, and the blank first one carries over to the authority's 100.
void TKamsyAuthorityBuilder::AddPersonalName(const std::string& name, const std::string& titles,
                                             const std::string& dates)
{
    TMARCTag* field = record_->InsertTag("700", "  ", "");
    field->SetSubfield('a', 0, name);
    field->SetSubfield('c', 0, titles);
    field->SetSubfield('d', 0, dates);
}

// Takes the menu route, format check included. The record is kept afterwards, so headings added
// later join the earlier ones.
void TKamsyAuthorityBuilder::CreateAuthorities() { TAuthorityBuilder::CreateAuthoritiesFromRecord(record_.get()); }

void TAuthoritySearchHandler::SearchHeading(int command, const std::string& term)
{
    TConnectionHandler* handler = GetConnectionHandler();
    // The handler is tested first because the connection is asked of it.
    if (!handler || !handler->GetCurrentConnection()) {
        ui::MessageDlg(LanguageTable().GetTranslation("OPACCmd", "NoConnection", "Caption",
                                                      "You must open a connection first"),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    CatalogueServices().SearchHeading(command, term);
}

}  // namespace halvex
