/*
 * Turns a heading record into what one line of the heading list shows: text, hit count and
 * picture. The functions keep no state and work from the record, the settings and the use
 * attribute passed in. The picture and the hit count rest on the same see-only and notes tests, so
 * a change to one of those tests alters the line in more than one place.
 */
#include "client/opac/headings/heading_text.h"

#include "client/shell/module_actions.h"
#include "client/protocol/records/catalogue/heading_record.h"

namespace halvex {
namespace {

constexpr const char* kUnit = "THeadingListForm";
constexpr int kSubjectUse = 21;

// The leading blank belongs to the result, so callers append it straight to the heading.
std::string Bracketed(const char* key, const char* english) { return " " + LegacyText(kUnit, key, english); }

// An empty text counts as blank too, since nothing but blanks is found in it.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// Codes are case-sensitive: 'u' gives a text, 'U' gives none.
std::string TitleTypeText(char code)
{
    switch (code) {
    case 'a':
        return Bracketed("KeyTitleString", "[key title]");
    case 'b':
        return Bracketed("VariantTitleString", "[variant title]");
    case 'c':
        return Bracketed("AbbrTitleString", "[abbreviated title]");
    case 'g':
    case 't':
        return Bracketed("SeriesTitleString", "[series title]");
    case 'h':
    case 'i':
    case 'k':
    case 'l':
    case 'm':
        return Bracketed("PseudoString", "[AAP]");
    case 'u':
        return Bracketed("UniformTitleString", "[uniform title]");
    default:
        return "";
    }
}

// Extras are added in a fixed order, for example "Cats [uniform title] [SRC=DLC] {lcsh} |Chats|"
// with all settings on in a subject list.
std::string HeadingText(const TXarHeadingRecord& record, int useAttribute, const THeadingLineSettings& settings)
{
    std::string text = record.GetHeading();
    if (settings.ShowHeadingTypes) {
        // Only the first character is looked at, so "uniform" counts as 'u'.
        const std::string type = record.GetHeadingType();
        if (!type.empty()) text += TitleTypeText(type[0]);
    }
    const std::string source = record.GetSource();
    if (settings.ShowAuthoritySource && !source.empty())
        text += " [" + LegacyText(kUnit, "SRCString", "SRC") + "=" + source + "]";
    const std::string subjectSource = record.GetSubjectSource();
    // The other language's form sits inside this test: without a subject source, or outside a
    // subject list, it isn't shown whatever the setting.
    if (!subjectSource.empty() && useAttribute == kSubjectUse) {
        text += " {" + subjectSource + "}";
        const std::string other = record.GetMultilingualHeading();
        if (settings.MultiLingual && !other.empty()) text += " |" + other + "|";
    }
    return text;
}

bool HasHeadingNotes(const TXarHeadingRecord& record)
{
    return !Blank(record.GetNotes()) || !Blank(record.GetSeeAlsoNotes());
}

// Notes are tested first, so a see-only heading with notes gets the Notes picture and not See.
THeadingPicture HeadingPictureOf(const TXarHeadingRecord& record)
{
    if (HasHeadingNotes(record))
        return record.HasHitsAndReferences() ? THeadingPicture::NotesSeeAlso : THeadingPicture::Notes;
    if (record.HasHitsAndReferences()) return THeadingPicture::SeeAlso;
    if (record.IsSeeOnly()) return THeadingPicture::See;
    return THeadingPicture::None;
}

// A heading without hits shows "0"; only a see-only one stays blank.
std::string HitsText(const TXarHeadingRecord& record)
{
    return record.IsSeeOnly() ? "" : std::to_string(record.GetHitCount());
}

}  // namespace halvex
