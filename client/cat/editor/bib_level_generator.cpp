/*
 * Builds the choice lists of bibliographic levels from fixed tables of code, message key and
 * English name. TBibLevelGenerator picks one table by the record's type and, for bibliographic
 * types, by its format, while TRecordTypeBibLevelGenerator combines types with the MARC 21 table.
 * Both Generate methods empty the list first, whereas the helpers append to it. On an ISSN
 * connection the entries come from the installed IISSNCategories object, which all generators
 * share.
 */
#include "client/cat/editor/bib_level_generator.h"

#include <utility>

#include "client/shell/connection_configuration.h"
#include "client/shell/data_modules.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// Key is looked up among the "CatModule" messages; English is shown when that lookup yields
// nothing.
struct TLevel {
    char Code;
    const char* Key;
    const char* English;
};

// AddTypeLevels finds its levels here by code, so removing a code also drops it, without an error,
// from the combined type and level list.
const std::vector<TLevel> kMARC21 = {{'a', "BibLevelMonographicComponentPart", "Monographic Component Part"},
                                     {'b', "BibLevelSerialComponentPart", "Serial Component Part"},
                                     {'c', "BibLevelCollection", "Collection"},
                                     {'d', "BibLevelSubunit", "Subunit"},
                                     {'m', "BibLevelMonographItem", "Monograph/Item"},
                                     {'s', "BibLevelSerial", "Serial"},
                                     {'i', "BibLevelIntegratingResource", "Integrating Resource"}};
// The same letter can carry another name per format: 'a' is "Analytic" here but "Monographic
// Component Part" in kMARC21.
const std::vector<TLevel> kCATMARC = {{'a', "BibLevelAnalytic", "Analytic"},
                                      {'b', "BibLevelPartComponent", "Part Component"},
                                      {'c', "BibLevelCollection", "Collection"},
                                      {'m', "BibLevelMonograph", "Monograph"},
                                      {'s', "BibLevelSerial", "Serial"}};
const std::vector<TLevel> kSWEMARC = {{'a', "BibLevelMonographicComponentPart", "Monographic Component Part"},
                                      {'b', "BibLevelSerialComponentPart", "Serial Component Part"},
                                      {'c', "BibLevelCollection", "Collection"},
                                      {'d', "BibLevelSubunit", "Subunit"},
                                      {'e', "BibLevelRecordForMultiVolSets", "Record for Multi Vol. Sets"},
                                      {'m', "BibLevelMonographItem", "Monograph/Item"},
                                      {'s', "BibLevelSerial", "Serial"}};
const std::vector<TLevel> kUNIMARC = {{'a', "BibLevelAnalytic", "Analytic"},
                                      {'c', "BibLevelCollection", "Collection"},
                                      {'m', "BibLevelMonograph", "Monograph"},
                                      {'s', "BibLevelSerial", "Serial"}};
// These codes are unrelated to the bibliographic ones: 's' is an untraced title reference here,
// not a serial. A code can only be read together with the record type.
const std::vector<TLevel> kAuthority = {
    {'d', "BibLevelSubdivision", "Subdivision"},
    {'e', "BibLevelAuthorTitleNonSeries", "Author/Title (Non Series)"},
    {'f', "BibLevelAuthorNameSeries", "Author/name series"},
    {'g', "BibLevelAuthorTitleSeries", "Author/Title (Series)"},
    {'j', "BibLevelAuthorTitleUntracedRef", "Author/Title Untraced Reference"},
    {'q', "BibLevelAuthoritySubjectOnly", "Subject (Authority only)"},
    {'r', "BibLevelSubjectUntracedRef", "Subject Untraced Reference"},
    {'s', "BibLevelTitleUntracedRef", "Title Untraced Reference"},
    {'t', "BibLevelSeriesTitle", "Series Title"},
    {'u', "BibLevelUniformTitle", "Uniform Title"},
    {'v', "BibLevelAuthorNameUntracedRef", "Author/Name Untraced Reference"},
    {'w', "BibLevelGenreForm", "Genre/Form"},
    {'x', "BibLevelAuthorName", "Author/Name"},
    {'y', "BibLevelSubject", "Subject"},
    {'z', "BibLevelUserDefined", "User Defined"}};
const std::vector<TLevel> kCommunity = {{'n', "BibLevelIndividual", "Individual"},
                                        {'o', "BibLevelOrganization", "Organization"},
                                        {'p', "BibLevelProgramOrService", "Program or Service"},
                                        {'q', "BibLevelEvent", "Event"},
                                        {'z', "BibLevelOther", "Other"}};
const std::vector<TLevel> kPatron = {{'a', "BibLevelCirculationPatron", "Circulation Patron"},
                                     {'c', "BibLevelInterlibraryLoan", "Interlibrary Loan Library"}};
const std::vector<TLevel> kNote = {{'l', "BibLevelNote", "Note"}};

// The message is looked up at each call, so no translated name is kept between lists.
std::string LevelName(const TLevel& level) {
    const std::string text = TranslateMessage("CatModule", level.Key);
    return text.empty() ? level.English : text;
}

// Appends without clearing. The MARC 21 entry 'm' gives the text "(m) Monograph/Item" with the
// code "m", when no translation replaces the name.
void AddList(const std::vector<TLevel>& levels, TLevelItems& items) {
    for (const TLevel& level : levels)
        items.push_back({std::string("(") + level.Code + ") " + LevelName(level), std::string(1, level.Code)});
}

bool In(const TCharSet& set, char code) { return InCharSet(set, code); }

// Holds null until SetISSNCategories is called; ISSNCategories then falls back to its default
// object.
std::shared_ptr<IISSNCategories>& Installed() {
    static std::shared_ptr<IISSNCategories> categories;
    return categories;
}

}  // namespace

// Without a connection the answer is false, so the record's own format decides the list.
bool IISSNCategories::IsISSNMARC21(TConnection* connection) {
    return connection && TMARCFlag(MakeMARCFlagConnection(connection)).GetRecordFormat() == 6;
}

// Passing null brings the default object back. The previous object may be destroyed here, so a
// reference from ISSNCategories should not be kept across this call.
void SetISSNCategories(std::shared_ptr<IISSNCategories> categories) { Installed() = std::move(categories); }
IISSNCategories& ISSNCategories() {
    // The default object still recognises an ISSN connection but has no categories, so such a
    // connection gets an empty level list until a list is installed.
    static IISSNCategories none;
    return Installed() ? *Installed() : none;
}

// The record is held by reference and must outlive the generator.
TBibLevelGenerator::TBibLevelGenerator(const TMARCRec& record, TConnection* connection)
    : record_(record), connection_(connection) {}

// A type that matches no branch leaves the list empty, as does a holdings record of type "x".
void TBibLevelGenerator::Generate(TLevelItems& items) const {
    items.clear();
    char type = TMARCGeneralAdapter::GetRecordType(record_);
    // A blank type is treated as 'a', so a record whose type is not filled in still gets
    // bibliographic levels.
    if (type == ' ') type = 'a';
    const int format = record_.GetRecordFormat();
    const bool unimarc = format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
    const TGlobals& globals = Globals();
    // "x" is an authority and a holdings type: a holdings record gets no
    // authority levels.
    const bool holdings = record_.GetRecordKind() == kRecordKindHoldings;
    // UNIMARC's type 'l' has to be caught here; further down the same letter selects the note
    // level.
    if (In(globals.GetBibTypes(), type) || (unimarc && type == 'l')) {
        if (ISSNCategories().IsISSNMARC21(connection_)) {
            // Categories carry an empty Code, so these entries can be told apart only by their
            // text.
            for (const std::string& category : ISSNCategories().GetCategories()) items.push_back({category, ""});
        } else if (format == kFormatCATMARC) {
            AddList(kCATMARC, items);
        } else if (format == kFormatSWEMARC) {
            AddList(kSWEMARC, items);
        } else if (unimarc) {
            AddList(kUNIMARC, items);
        } else {
            // Also takes any format not named above, which makes MARC 21 the default.
            AddList(kMARC21, items);
        }
    } else if (In(globals.GetAuthorityTypes(), type) && !holdings) {
        AddList(kAuthority, items);
    } else if (type == 'q') {
        AddList(kCommunity, items);
    } else if (type == 'P') {
        AddList(kPatron, items);
    } else if (type == 'l') {
        AddList(kNote, items);
    }
}

// The string sets the order of the levels, with 'i' last. For type 'a' and level 'm' the code is
// "am"; the braces in std::string{typeCode, code} matter, since parentheses would choose the
// constructor that repeats a character.
void TBibLevelGenerator::AddTypeLevels(char typeCode, const std::string& typeText, TLevelItems& items) {
    for (const char code : std::string("abcdmsi"))
        for (const TLevel& level : kMARC21)
            if (level.Code == code)
                items.push_back({typeText + " (" + code + ") " + LevelName(level), std::string{typeCode, code}});
}

void TRecordTypeBibLevelGenerator::Generate(TLevelItems& items) const {
    items.clear();
    // Stands in when the shared names module does not exist. It is declared before the reference
    // that may bind to it, so it lives as long as the loop needs it.
    TMARCLeaderFieldNamesModule fallback(nullptr);
    const TMARCLeaderFieldNamesModule& names = MARCLeaderFieldNamesModule ? *MARCLeaderFieldNamesModule : fallback;
    // The string fixes both the types offered and their order. Each type adds its seven levels in
    // one run, which gives 98 items grouped by type.
    for (const char code : std::string("acdefgijkmoprt"))
        TBibLevelGenerator::AddTypeLevels(code, std::string("(") + code + ") " + names.GetRecordTypeName(0, code),
                                          items);
}

}  // namespace halvex
