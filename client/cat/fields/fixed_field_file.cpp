/*
 * Turns template text into named sections of fixed-field elements and lets elements of different
 * files share value lists. Read walks the lines once and goes by the first character: a header
 * opens a section, an element line goes through ParseElementLine and MakeElement, and a line with
 * a leading blank goes to ReadValueLine for the element made last. A section owns its elements,
 * while AllElements lists them by raw pointer for the whole program, so the destructor and a
 * failed load must take their own entries out. ResolveSharedList searches that list in load order,
 * so the order of loading decides which provider wins.
 */
#include "client/cat/fields/fixed_field_file.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "client/cat/fields/fixed_field_elements.h"
#include "client/cat/fields/parameter_fields.h"
#include "client/parameters/current_connection.h"
#include "client/organisation/institutions.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// Holds the place of a name until the first header renames the section. It stays when the text has
// no header, so even empty text gives one section of this name.
constexpr const char* kNoSectionYet = "Not Yet Defined";
constexpr int kInstitutionsParameter = 7;

// Every element of every live template file, in load order: where shared
// value lists are found. Elements leave it with their file.
std::vector<TFixedField*>& AllElements()
{
    // Never destroyed: files held in other static objects leave it as they go.
    static auto* elements = new std::vector<TFixedField*>;
    return *elements;
}

std::string Trim(const std::string& text)
{
    // Strips blanks but not tabs. Text of blanks alone gives an empty string, which is how Read
    // recognises a line to skip.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameText(const std::string& a, const std::string& b)
{
    // Folds ASCII letters alone, whatever the locale. The four-iterator form of std::equal also
    // compares lengths, so "BKS" does not match "BKS21".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// A whole decimal integer (an optional sign); nothing else.
bool ReadInteger(const std::string& text, int& number)
{
    // At most ten characters, sign included, which keeps the sum below well inside a long long.
    // When the result is false, number is left as it was.
    if (text.empty() || text.size() > 10) return false;
    size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (at == text.size()) return false;
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
    }
    if (text[0] == '-') value = -value;
    // Ten digits can still be too many for an int: 9999999999 passes the loop and is refused here.
    if (value < INT32_MIN || value > INT32_MAX) return false;
    number = static_cast<int>(value);
    return true;
}

int RequireInteger(const std::string& text)
{
    int number = 0;
    // Empty text fails as well, so a number missing from an element line is reported as '' in the
    // message.
    if (!ReadInteger(text, number)) throw EConvertError("'" + text + "' is not a valid integer value");
    return number;
}

// The 302 rule: the patron-controlled values setting decides which of the
// two sets of 302 subfields the editor offers.
bool Dropped302(const std::string& origin)
{
    // An origin in neither list, such as 302c, is offered under both settings.
    static const char* const withSetting[] = {"302l", "302m", "302n"};
    static const char* const withoutSetting[] = {"302a", "302b", "302e", "302f", "302g", "302i"};
    // Asked at each call, so what counts is the setting at the time the template loads; elements
    // already made do not follow a later change.
    const bool set = TPatronControlledValueValueParameter::IsSet();
    for (const char* o : set ? std::vector<const char*>(std::begin(withSetting), std::end(withSetting))
                             : std::vector<const char*>(std::begin(withoutSetting), std::end(withoutSetting)))
        if (origin == o) return true;
    return false;
}

// The element kind an origin makes; nullptr for one that makes none.
std::unique_ptr<TFixedField> MakeElement(const std::string& caption, const std::string& origin, int start,
                                         int length, bool readOnly)
{
    // The blank stands in for an empty origin, on which back() must not be called.
    const char last = origin.empty() ? ' ' : origin.back();
    // The tests overlap, so their order matters. 100Ta has five characters and must match by name
    // before the general five-character rule; 998Pc contains 998 and must meet the 998P test
    // first.
    if (origin == "L") return std::make_unique<TLeaderFixedField>(caption, start, length, readOnly);
    if (origin == "6T" || origin == "7T" || origin == "8T")
        return std::make_unique<T00XFixedField>(caption, start, length, readOnly);
    for (const char* coded : {"39Ta", "39Ty", "100Ta", "150Ta", "154Ta", "106Ta", "120Ta", "123Ta"})
        if (origin == coded) return std::make_unique<TGenericTagWithSubFixedField>(caption, start, length, origin, readOnly);
    if (origin == "VT") return std::make_unique<THalvexFixedField>(caption, start, length, readOnly);
    if (Contains(origin, "030") || Contains(origin, "302")) {
        // Origins with 030 pass whatever the setting. Null is not an error: the caller drops the
        // element and its value lines, and the load goes on.
        if (!Contains(origin, "030") && Dropped302(origin)) return nullptr;
        return std::make_unique<TParameterField>(caption, start, length, origin, readOnly);
    }
    if (origin == "248a")
        return std::make_unique<TUpdateRelatedFieldParameterField>(caption, start, length, origin, "015a", readOnly);
    if (origin == "997a") return std::make_unique<TParameterFieldMultipleSubfields>(caption, start, length, origin, readOnly);
    if (Contains(origin, "998P")) {
        if (last >= 'a' && last <= 'e') return std::make_unique<TBISubfield>(caption, start, length, last, readOnly);
        if (last == 'f') return std::make_unique<TParameterField>(caption, start, length, origin, readOnly);
        return nullptr;
    }
    // Origins with 998P have all returned above. Here an unlisted letter still makes a plain
    // TBISubfield, whereas after 998P it makes nothing.
    if (Contains(origin, "998")) {
        switch (last) {
            case 'b':
                return std::make_unique<TParameterField>(caption, start, length, origin, readOnly);
            case 'c':
            case 'e':
            case 'f':
                return std::make_unique<TSpecialValueSourceTagSubfield>(caption, start, length, last, readOnly);
            case 'g':
                return std::make_unique<TBIRejectionReasonSourceTagSubfield>(caption, start, length, last, readOnly);
            case 'l':
                return std::make_unique<TBISubscriptionStatusSourceTagSubfield>(caption, start, length, last, readOnly);
            default:
                return std::make_unique<TBISubfield>(caption, start, length, last, readOnly);
        }
    }
    if (Contains(origin, "697") || Contains(origin, "698"))
        return std::make_unique<TMultipleSourceTagSubfield>(caption, start, length, last, readOnly);
    // The fifth character is the subfield code, so 245ab passes 'b'. An origin of another length
    // ends in the exception, which fails the whole load.
    if (origin.size() == 5) return std::make_unique<TSourceTagSubfield>(caption, start, length, origin[4], readOnly);
    throw EFixedFieldFileError("Unknown fixed field origin found in tem file.");
}

// "Caption@Origin start length readonly rowend [help] [codewidth]".
std::unique_ptr<TFixedField> ParseElementLine(const std::string& line)
{
    // The first @ ends the caption, so a caption may hold blanks but no @ of its own.
    const size_t at = line.find('@');
    if (at == std::string::npos) throw EConvertError("'" + line + "' is not a valid integer value");
    const std::string caption = line.substr(0, at);
    // Tested before the numbers are read, so a line of this kind is dropped even when the rest of
    // it is malformed.
    if (Contains(caption, "Unassigned")) return nullptr;
    // Fields separated by single blanks: the origin, then the numbers.
    std::vector<std::string> fields;
    size_t from = at + 1;
    // Each blank ends a field, so two in a row give an empty field and the later ones keep their
    // positions.
    while (true) {
        const size_t blank = line.find(' ', from);
        fields.push_back(line.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
        if (blank == std::string::npos) break;
        from = blank + 1;
    }
    // A field past the end of the line reads as empty: the required numbers then raise, and the
    // two optional ones fall back.
    const auto field = [&](size_t n) { return n < fields.size() ? fields[n] : std::string(); };
    const std::string origin = field(0);
    const int start = RequireInteger(field(1));
    const int length = RequireInteger(field(2));
    const bool readOnly = RequireInteger(field(3)) == 1;
    const bool endsRow = RequireInteger(field(4)) == 1;
    // Help may be absent or empty and is then 0, but text that is not a number raises.
    const int help = field(5).empty() ? 0 : RequireInteger(field(5));
    int codeWidth = 0;
    // More lenient than help: a code width that is absent or unreadable becomes the length,
    // without an error.
    if (!ReadInteger(field(6), codeWidth)) codeWidth = length;

    // The numbers are read before this, so a bad one raises even when the origin makes no element.
    std::unique_ptr<TFixedField> element = MakeElement(caption, origin, start, length, readOnly);
    if (!element) return nullptr;
    element->SetEndsRow(endsRow);
    element->SetHelpContext(help);
    element->SetCodeWidth(codeWidth);
    return element;
}

void ReadValueLine(TFixedField& element, const std::string& rawLine)
{
    const std::string line = Trim(rawLine);
    const size_t marker = line.find("PARAMETER_");
    if (marker != std::string::npos) {
        // 10 is the length of "PARAMETER_", and the last character of the line is cut off as the
        // closing bracket. For "PARAMETER_7)" from is 10 and the size 12, so one character, "7",
        // is read.
        const size_t from = marker + 10;
        int number = -1;
        if (line.size() > from + 1 && !ReadInteger(line.substr(from, line.size() - 1 - from), number)) number = -1;
        // Values from earlier lines go whatever the number is, so an unreadable number or one
        // other than 7 leaves nothing in the list at this point.
        element.ClearValues();
        if (number == kInstitutionsParameter) {
            // Read through the connection current during the load, so that connection must be in
            // place before a template with this line is read.
            const TInstitutions institutions(GetCurrentParameterConnection());
            for (int i = 0; i < institutions.GetCount(); ++i)
                element.AppendValue(std::to_string(institutions.GetItem(i).Id), institutions.GetItem(i).Name);
        }
        return;
    }
    // The line cannot be empty, because Read skips lines of blanks alone. The name is passed with
    // its angle brackets, and an element may have value lines beside it, which makes it a provider
    // of the list.
    if (line[0] == '<') {
        element.SetSharedListName(line);
        return;
    }
    // Without a blank, npos makes substr take the whole line as the code, and the description is
    // empty.
    const size_t blank = line.find(' ');
    const std::string code = line.substr(0, blank);
    std::string description = blank == std::string::npos ? std::string() : Trim(line.substr(blank + 1));
    // The keyword must be the whole description. The language form adds the code after the name;
    // the place form does not.
    if (description == "LANGUAGE_LOOKUP")
        description = TMARCLanguageNamesModule::Default().ResolveLanguageName(code) + " (" + code + ")";
    else if (description == "PLACE_LOOKUP")
        description = TMARC21CountriesModule::Default().LookupCountryName(code);
    element.AddValue(code, description);
}

}  // namespace

TFixedFieldFile::TFixedFieldFile(const std::string& path)
{
    // Binary mode leaves carriage returns in the text on every platform; Read strips them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Nothing is raised here: sections_ stays empty, and GetSection then raises for every
        // name.
        ShowErrorBox(MissingFileMessage(path));
        return;
    }
    Read(in);
}

TFixedFieldFile::TFixedFieldFile(std::istream& in)
{
    Read(in);
}

TFixedFieldFile::~TFixedFieldFile()
{
    // Runs while sections_ still owns the elements, so the list keeps no pointer to a freed one.
    // The others keep their order, on which ResolveSharedList depends.
    std::vector<TFixedField*>& all = AllElements();
    for (const TSection& section : sections_)
        for (const auto& element : section.Owned) all.erase(std::remove(all.begin(), all.end(), element.get()), all.end());
}

std::string TFixedFieldFile::MissingFileMessage(const std::string& path)
{
    const std::string translated = TranslateMessage("TFixedFieldFile", "MissingFixedFieldFile");
    if (!translated.empty()) return translated + " " + path;
    return "The fixed field template file " + path + " is missing.";
}

void TFixedFieldFile::Read(std::istream& in)
{
    // Filled here and moved into sections_ at a later header or at the end. The move leaves the
    // elements where they are on the heap, so the raw pointers to them stay valid.
    TSection current{kNoSectionYet, {}, {}};
    bool headerSeen = false;
    TFixedField* element = nullptr;
    std::vector<TFixedField*>& all = AllElements();
    // Everything from this index on belongs to this load; the catch block cuts the list back to
    // it.
    const size_t firstOfLoad = all.size();
    try {
        std::string line;
        while (std::getline(in, line)) {
            // A byte-order mark left in place would hide the '[' of a first header and send that
            // line to the element branch.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Also guarantees that line[0] exists below.
            if (Trim(line).empty()) continue;
            switch (line[0]) {
                case '[': {
                    // A value list is finished once, by whichever comes first: a header, the next
                    // element line or the end of the text.
                    if (element) element->FinishValues();
                    element = nullptr;
                    const size_t open = line.find('[');
                    // For "[BKS21]" open is 0 and close 6, so five characters are taken. Without a
                    // closing bracket the name runs to the end of the line.
                    const size_t close = line.find(']', open + 1);
                    std::string name = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
                    // The first header only names the section already under way, so elements above
                    // it join that section. Later headers store the section and start a new one.
                    if (headerSeen) {
                        sections_.push_back(std::move(current));
                        current = TSection{};
                    }
                    headerSeen = true;
                    current.Name = std::move(name);
                    break;
                }
                case ';':
                    // element is kept, so a comment between value lines does not end the list.
                    break;
                case ' ':
                    // Null before the first element and after a line that made none; the value
                    // lines are then skipped.
                    if (element) ReadValueLine(*element, line);
                    break;
                default: {
                    if (element) element->FinishValues();
                    std::unique_ptr<TFixedField> made = ParseElementLine(line);
                    element = made.get();
                    if (made) {
                        // The move into Owned comes last, because get() gives null after it.
                        current.Elements.push_back(made.get());
                        all.push_back(made.get());
                        current.Owned.push_back(std::move(made));
                    }
                    break;
                }
            }
        }
        if (element) element->FinishValues();
        sections_.push_back(std::move(current));
    } catch (...) {
        // The elements of a failed load go with it.
        all.resize(std::min(all.size(), firstOfLoad));
        // A constructor that throws does not run the destructor, so the clean-up happens here,
        // with the list cut back before the elements are freed.
        sections_.clear();
        throw;
    }
}

const TFixedFieldList& TFixedFieldFile::GetSection(const std::string& name) const
{
    // The result refers into sections_, which does not change after construction, so it is valid
    // as long as this file lives.
    for (const TSection& section : sections_)
        if (SameText(section.Name, name)) return section.Elements;
    throw EFixedFieldFileError("Fixed field \"tem\" file missing " + name + " special type.");
}

bool TFixedFieldFile::HasSection(const std::string& name) const
{
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const TSection& section) { return SameText(section.Name, name); });
}

std::vector<std::string> TFixedFieldFile::GetSectionNames() const
{
    std::vector<std::string> names;
    for (const TSection& section : sections_) names.push_back(section.Name);
    return names;
}

void TFixedFieldFile::ResolveSharedList(TFixedField& element)
{
    if (element.GetSharedListName().empty() || element.HasValues()) return;
    for (const TFixedField* other : AllElements()) {
        // Elements that name the list but are still without values themselves are passed over.
        if (other == &element || !other->HasValues()) continue;
        // Exact comparison, unlike section names: case counts.
        if (other->GetSharedListName() == element.GetSharedListName()) {
            element.CopyValueLists(*other);
            return;
        }
    }
}

}  // namespace halvex
