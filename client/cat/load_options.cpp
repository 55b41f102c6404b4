/*
 * Turns the stored load settings into option text, in two forms. TLoadOptionsBuilder reads the
 * settings store under a lock and writes delimiter-led options, unless a local options file is
 * switched on, whose contents then take the place of the separate options. The other path goes
 * through a table of option names: ReadLoadOptions fills a TLoadOptionValues from it, and
 * BuildLocalOptionsFileLine writes those values as one line of "-" tokens. The last functions
 * convert stored duplicate tests and merges to display lines and back. Text that could end an
 * option or its field early is left out and logged.
 */
#include "client/cat/load_options.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "client/cat/cat_modules.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/registry/user_folders.h"
#include "utilities/charset_table.h"
#include "utilities/logger.h"
#include "utilities/settings/load_options_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// The values are not consecutive: 3 belongs to no kind, and BuildCommonLoadOptions answers it,
// like other unknown numbers, with an empty string.
enum : int { kKindBib = 0, kKindAuthority = 1, kKindHoldings = 2, kKindPatron = 4, kKindCommunity = 5 };

// The message names the option or file but not the refused text, whose control characters would
// otherwise end up in the log.
void LogLeftOut(const std::string& what)
{
    GetLogger().Log("Load options: %s left out: it holds a subfield delimiter, a record or field terminator or a line "
                    "break.\n",
                    what.c_str());
}

// Collects options for one field. With "|" as delimiter, letter c and value 10 become "|c10 ", or
// "|c 10 " when spaced. Each option ends in a blank, so further ones can simply be appended.
class TOptions {
public:
    TOptions(char delimiter, bool spaced) : delimiter_(delimiter), spaced_(spaced) {}
    void Add(char letter, const std::string& value) {
        // A refused value drops its own option, letter included; the options before and after it
        // are kept.
        if (!Allowed(letter, value)) return;
        text_ += delimiter_;
        text_ += letter;
        if (spaced_) text_ += ' ';
        text_ += value;
        text_ += ' ';
    }
    void Add(char letter, int value) { Add(letter, std::to_string(value)); }
    void List(char letter, const std::string& value) {
        // The list is tested as a whole before it is split, so one forbidden character in any
        // entry drops all entries.
        if (Allowed(letter, value)) AppendListOption(value, letter, delimiter_, text_, spaced_);
    }
    const std::string& Text() const { return text_; }

private:
    bool Allowed(char letter, const std::string& value) const {
        if (IsLoadOptionTextAllowed(value, delimiter_)) return true;
        LogLeftOut(std::string("option ") + letter);
        return false;
    }
    char delimiter_;
    bool spaced_;
    std::string text_;
};

// Tells whether a local options file replaces the separate options for this kind. Community
// records share the bibliographic setting.
bool LocalFileOn(const TLoadOptionsRegistryInterface& s, int kind) {
    switch (kind) {
        case kKindBib:
        case kKindCommunity:
            return s.GetBibLocalOptionsFileOverride();
        case kKindAuthority:
            return s.GetAuthLocalOptionsFileOverride();
        case kKindHoldings:
            return s.GetHoldingsLocalOptionsFileOverride();
        case kKindPatron:
            return s.GetPatronLocalOptionsFileOverride();
        default:
            return false;
    }
}

// Tells whether the kind has an options file of its own switched on, in which case the general one
// must give way to it.
bool OwnOptionsFileOn(const TLoadOptionsRegistryInterface& s, int kind) {
    switch (kind) {
        case kKindBib:
            return s.GetBibLoadOptionsFileOverride();
        case kKindAuthority:
            return s.GetAuthLoadOptionsFileOverride();
        case kKindHoldings:
            return s.GetHoldingsLoadOptionsFileOverride();
        case kKindPatron:
            return s.GetPatronLoadOptionsFileOverride();
        default:
            return false;
    }
}

}  // namespace

// Writes a stored list so that each entry gets its own delimiter and letter. With "|" and x,
// unspaced, "a}b}" becomes "|xa} |xb} ". The result is added to what options already holds, and an
// empty list still writes the letter. The text is not tested here; TOptions::List does that
// beforehand.
void AppendListOption(const std::string& text, char letter, char delimiter, std::string& options, bool spaced) {
    const std::string start = std::string(1, delimiter) + letter + (spaced ? " " : "");
    options += start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A closing brace opens a further option only when more text follows. Without the length
        // test the last brace would leave an empty option at the end.
        if (text[i] == '}' && i + 1 < text.size())
            options += "} " + start;
        else
            options += text[i];
    }
    options += ' ';
}

// The control characters are the MARC subfield delimiter, record terminator and field terminator.
// The caller's delimiter is added because it may be a different, printable character that would
// start a new option in the middle of a value.
bool IsLoadOptionTextAllowed(const std::string& text, char delimiter) {
    return text.find_first_of(std::string("\x1f\x1d\x1e\r\n") + delimiter) == std::string::npos;
}

// Returns the file's text as a single "#" option. A file that cannot be opened and one with
// forbidden characters both give an empty string, but only the second is logged. An empty file
// still gives the delimiter and "# ".
std::string LoadOptionsFromFile(char delimiter, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::string text, line;
    bool first = true;
    while (std::getline(in, line)) {
        // The file is opened as binary, so a CR before the LF is still there and is removed here.
        // Both line-end styles come out as CR LF between lines, with none after the last:
        // "a\nb\r\n" becomes "a\r\nb".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A flag is used, not a test for empty text, so that blank lines at the top of the file
        // are kept.
        if (!first) text += "\r\n";
        text += line;
        first = false;
    }
    // The lines themselves may break; what else would end the field may not.
    if (text.find_first_of(std::string("\x1f\x1d\x1e") + delimiter) != std::string::npos) {
        // One forbidden character rejects the whole file, since a part of it could change what the
        // remaining options mean.
        LogLeftOut("the local options file " + path);
        return "";
    }
    return std::string(1, delimiter) + "# " + text;
}

TLoadOptionsBuilder::TLoadOptionsBuilder() = default;
TLoadOptionsBuilder::~TLoadOptionsBuilder() = default;

// Returns the open settings store, opening it again when the path has changed or another file now
// stands at that path. Callers hold mutex_ while they use the reference, because a later call may
// destroy the object behind it.
const TLoadOptionsRegistryInterface& TLoadOptionsBuilder::Store() {
    const std::string path = GetSettingsDatabasePath();
    struct stat file {};
    // Device and inode together identify the file, so a database replaced under the same name is
    // noticed, while one changed in place keeps the open store.
    const bool same = store_ && path == storePath_ && ::stat(path.c_str(), &file) == 0 &&
                      file.st_dev == storeDevice_ && file.st_ino == storeInode_;
    if (!same) {
        // Releases the old store before the new one is constructed, so the two do not exist side
        // by side.
        store_.reset();
        store_ = std::make_unique<TLoadOptionsRegistryInterface>();
        storePath_ = path;
        // A store that cannot be found after opening is opened again next time.
        if (::stat(path.c_str(), &file) == 0) {
            storeDevice_ = file.st_dev;
            storeInode_ = file.st_ino;
        } else {
            storePath_.clear();
        }
    }
    return *store_;
}

// Builds the options that do not depend on a kind's own builder. The result is empty for an
// unknown kind and when a local options file is on for the kind.
std::string TLoadOptionsBuilder::BuildCommonLoadOptions(char delimiter, int kind, bool spaced) {
    const std::lock_guard lock(mutex_);
    const TLoadOptionsRegistryInterface& s = Store();
    if (kind != kKindBib && kind != kKindAuthority && kind != kKindHoldings && kind != kKindPatron &&
        kind != kKindCommunity)
        return "";
    // The kind's own builder returns the local file's contents in this case; options added here
    // would stand beside a file meant to replace them.
    if (LocalFileOn(s, kind)) return "";
    TOptions o(delimiter, spaced);
    if (s.GetCharacterSetOverride())
        o.Add('d', TCharSetConverter::GetLoadCharacterSetNumber(s.GetCharacterSetByIndex()));
    if (s.GetDateEnteredFlagOverride()) o.Add('l', s.GetDateEnteredFlag());
    // The kind's own builder writes its file under the same letter, so the general file is skipped
    // when that one is on. Otherwise two "@" options would result.
    if (s.GetLoadOptionsFileOverride() && !OwnOptionsFileOn(s, kind)) o.Add('@', s.GetLoadOptionsFile());
    if (s.GetRecordStateOverride()) o.Add('b', s.GetRecordState());
    if (s.GetBibValidateOnlyOverride()) o.Add('v', s.GetBibValidateOnly());
    return o.Text();
}

// Builds the bibliographic options in a fixed order, each one only if its setting asks for it.
// With nothing switched on the text is still "L" with 0, because that option is written when its
// flag is off.
std::string TLoadOptionsBuilder::BuildBibLoadOptions(char delimiter, bool spaced) {
    const std::lock_guard lock(mutex_);
    const TLoadOptionsRegistryInterface& s = Store();
    // Once the local file is switched on the other settings are not consulted, even if the file
    // cannot be read and the result is empty.
    if (s.GetBibLocalOptionsFileOverride()) return LoadOptionsFromFile(delimiter, s.GetBibLocalOptionsFile());
    TOptions o(delimiter, spaced);
    if (s.GetBibCreateItemsOverride()) o.Add('k', s.GetBibCreateItems());
    if (s.GetBibDbActionOverride()) o.Add('c', s.GetBibDbAction());
    // The test is reversed compared with its neighbours: the flag being off is what gets sent, and
    // nothing is written when it is on.
    if (!s.GetBibHalvex949LabelOverride()) o.Add('L', 0);
    if (s.GetBibShelfLocationOverride()) o.Add('B', s.GetBibShelfLocation());
    if (s.GetBibItemClassOverride()) o.Add('D', s.GetBibItemClass());
    if (s.GetBibDuplicateTestsOverride()) o.List('x', s.GetBibDuplicateTests());
    if (s.GetBibMergesOverride()) o.List('r', s.GetBibMerges());
    if (s.GetBibNonDuplActionOverride()) o.Add('s', s.GetBibNonDuplAction());
    if (s.GetBibFRBRSplittingOverride()) o.Add('f', 1);
    if (s.GetBibLoadOptionsFileOverride()) o.Add('@', s.GetBibLoadOptionsFile());
    // This setting has no separate override flag; it is its own switch, which is why the option
    // table lists one name for both.
    if (s.GetBibMove880Data()) o.Add('8', 1);
    return o.Text();
}

// Builds the authority options, always spaced. The caller can override the stored database action
// for a single load without touching the settings.
std::string TLoadOptionsBuilder::BuildAuthLoadOptions(char delimiter, bool actionGiven, int action) {
    const std::lock_guard lock(mutex_);
    const TLoadOptionsRegistryInterface& s = Store();
    if (s.GetAuthLocalOptionsFileOverride()) return LoadOptionsFromFile(delimiter, s.GetAuthLocalOptionsFile());
    TOptions o(delimiter, true);
    if (actionGiven) {
        // An action of -1 means that no "c" option is sent at all, not even the stored one. With
        // actionGiven false the value of action is ignored.
        if (action != -1) o.Add('c', action);
    } else if (s.GetAuthorityDbActionOverride()) {
        o.Add('c', s.GetAuthorityDbAction());
    }
    if (s.GetBlindReferencesOverride()) o.Add('G', s.GetBlindReferences());
    if (s.GetHeadingTypeOverride()) o.Add('H', s.GetHeadingType());
    if (s.GetAuthDuplicateTestsOverride()) o.List('x', s.GetAuthDuplicateTests());
    if (s.GetAuthMergesOverride()) o.List('r', s.GetAuthMerges());
    if (s.GetAuthNonDuplActionOverride()) o.Add('s', s.GetAuthNonDuplAction());
    if (s.GetAuthLoadOptionsFileOverride()) o.Add('@', s.GetAuthLoadOptionsFile());
    return o.Text();
}

// Unlike the bibliographic builder, this one sends "L" only when its setting is on, and then with
// the stored number instead of a fixed one.
std::string TLoadOptionsBuilder::BuildHoldingsLoadOptions(char delimiter) {
    const std::lock_guard lock(mutex_);
    const TLoadOptionsRegistryInterface& s = Store();
    if (s.GetHoldingsLocalOptionsFileOverride())
        return LoadOptionsFromFile(delimiter, s.GetHoldingsLocalOptionsFile());
    TOptions o(delimiter, true);
    if (s.GetHoldingsCreateItemsOverride()) o.Add('k', s.GetHoldingsCreateItems());
    if (s.GetHoldingsDbActionOverride()) o.Add('c', s.GetHoldingsDbAction());
    if (s.GetHoldingsHalvex949LabelOverride()) o.Add('L', s.GetHoldingsHalvex949Label());
    if (s.GetHoldMigrationOverride()) o.Add('M', s.GetHoldMigration());
    if (s.GetHoldingsItemClassOverride()) o.Add('D', s.GetHoldingsItemClass());
    if (s.GetHoldingsLoadOptionsFileOverride()) o.Add('@', s.GetHoldingsLoadOptionsFile());
    return o.Text();
}

// The dates go through the same text test as other values, so a date holding the delimiter is
// dropped and logged while the remaining patron options are still sent.
std::string TLoadOptionsBuilder::BuildPatronLoadOptions(char delimiter) {
    const std::lock_guard lock(mutex_);
    const TLoadOptionsRegistryInterface& s = Store();
    if (s.GetPatronLocalOptionsFileOverride()) return LoadOptionsFromFile(delimiter, s.GetPatronLocalOptionsFile());
    TOptions o(delimiter, true);
    if (s.GetDatePatternOverride()) o.Add('o', s.GetDatePattern());
    if (s.GetCheckDateOverride()) o.Add('I', s.GetCheckDate());
    if (s.GetExpirationDateOverride()) o.Add('J', s.GetExpirationDate());
    if (s.GetDeleteDateOverride()) o.Add('K', s.GetDeleteDate());
    if (s.GetPatronDuplicateTestsOverride()) o.List('x', s.GetPatronDuplicateTests());
    if (s.GetPatronMergesOverride()) o.List('r', s.GetPatronMerges());
    if (s.GetPatronNonDuplActionOverride()) o.Add('s', s.GetPatronNonDuplAction());
    if (s.GetPatronLoadOptionsFileOverride()) o.Add('@', s.GetPatronLoadOptionsFile());
    return o.Text();
}

// One builder is shared by all users, so the store it opened is kept from one call to the next.
void InstallLoadOptionsBuilder() { SetLoadOptionsBuilder(std::make_shared<TLoadOptionsBuilder>()); }

// The table ties each option's value name to its flag name, group, kind and default number. Other
// code looks options up by these strings, so a renamed entry must be changed there too. The vector
// is built on first use and never altered, which keeps the pointers FindLoadOption hands out
// valid.
const std::vector<TLoadOptionInfo>& LoadOptionInfos() {
    using G = TLoadOptionGroup;
    using K = TLoadOptionKind;
    // The general character-set flag keeps the name the settings have had
    // since the options were first stored.
    static const std::vector<TLoadOptionInfo> infos = {
        {"CharacterSetByIndex", "CharacterSetOverride", G::General, K::Number, 2},
        {"DateEnteredFlag", "DateEnteredFlagOverride", G::General, K::Number, 1},
        {"LoadOptionsFile", "LoadOptionsFileOverride", G::General, K::Text, 0},
        {"RecordState", "RecordStateOverride", G::General, K::Number, 0},

        {"BibCreateItems", "BibCreateItemsOverride", G::Bibliographic, K::Number, 0},
        {"BibHalvex949Label", "BibHalvex949LabelOverride", G::Bibliographic, K::Flag, 0},
        {"BibDbAction", "BibDbActionOverride", G::Bibliographic, K::Number, 10},
        {"BibShelfLocation", "BibShelfLocationOverride", G::Bibliographic, K::Text, 0},
        {"BibItemClass", "BibItemClassOverride", G::Bibliographic, K::Text, 0},
        {"BibDuplicateTests", "BibDuplicateTestsOverride", G::Bibliographic, K::List, 0},
        {"BibMerges", "BibMergesOverride", G::Bibliographic, K::List, 0},
        {"BibNonDuplAction", "BibNonDuplActionOverride", G::Bibliographic, K::Number, 1},
        {"BibFRBRSplitting", "BibFRBRSplittingOverride", G::Bibliographic, K::Flag, 0},
        {"BibLoadOptionsFile", "BibLoadOptionsFileOverride", G::Bibliographic, K::Text, 0},
        {"BibValidateOnly", "BibValidateOnlyOverride", G::Bibliographic, K::Number, 0},
        {"BibMove880Data", "BibMove880Data", G::Bibliographic, K::Flag, 0},
        {"BibLocalOptionsFile", "BibLocalOptionsFileOverride", G::Bibliographic, K::Text, 0},

        {"AuthorityDbAction", "AuthorityDbActionOverride", G::Authority, K::Number, 5},
        {"HeadingType", "HeadingTypeOverride", G::Authority, K::Number, 0},
        {"BlindReferences", "BlindReferencesOverride", G::Authority, K::Number, 0},
        {"AuthDuplicateTests", "AuthDuplicateTestsOverride", G::Authority, K::List, 0},
        {"AuthMerges", "AuthMergesOverride", G::Authority, K::List, 0},
        {"AuthNonDuplAction", "AuthNonDuplActionOverride", G::Authority, K::Number, 1},
        {"AuthLoadOptionsFile", "AuthLoadOptionsFileOverride", G::Authority, K::Text, 0},
        {"AuthLocalOptionsFile", "AuthLocalOptionsFileOverride", G::Authority, K::Text, 0},

        {"HoldingsCreateItems", "HoldingsCreateItemsOverride", G::Holdings, K::Number, 0},
        {"HoldMigration", "HoldMigrationOverride", G::Holdings, K::Number, 0},
        {"HoldingsHalvex949Label", "HoldingsHalvex949LabelOverride", G::Holdings, K::Number, 0},
        {"HoldingsDbAction", "HoldingsDbActionOverride", G::Holdings, K::Number, 10},
        {"HoldingsItemClass", "HoldingsItemClassOverride", G::Holdings, K::Text, 0},
        {"HoldingsLoadOptionsFile", "HoldingsLoadOptionsFileOverride", G::Holdings, K::Text, 0},
        {"HoldingsLocalOptionsFile", "HoldingsLocalOptionsFileOverride", G::Holdings, K::Text, 0},

        {"DatePattern", "DatePatternOverride", G::Patron, K::Number, 0},
        {"CheckDate", "CheckDateOverride", G::Patron, K::Number, 0},
        {"ExpirationDate", "ExpirationDateOverride", G::Patron, K::Text, 0},
        {"DeleteDate", "DeleteDateOverride", G::Patron, K::Text, 0},
        {"PatronDuplicateTests", "PatronDuplicateTestsOverride", G::Patron, K::List, 0},
        {"PatronMerges", "PatronMergesOverride", G::Patron, K::List, 0},
        {"PatronNonDuplAction", "PatronNonDuplActionOverride", G::Patron, K::Number, 1},
        {"PatronLoadOptionsFile", "PatronLoadOptionsFileOverride", G::Patron, K::Text, 0},
        {"PatronLocalOptionsFile", "PatronLocalOptionsFileOverride", G::Patron, K::Text, 0},
    };
    return infos;
}

// A linear search by exact name. The result is null for a name the table does not hold, which
// callers have to test.
const TLoadOptionInfo* FindLoadOption(const std::string& name) {
    for (const TLoadOptionInfo& info : LoadOptionInfos())
        if (name == info.Name) return &info;
    return nullptr;
}

// Never fails: a name that was not set gets a new value carrying the table's default number, and
// an unknown name gets a plain default-constructed one. Asking does not add an entry.
TLoadOptionValue TLoadOptionValues::Get(const std::string& name) const {
    if (auto found = values_.find(name); found != values_.end()) return found->second;
    TLoadOptionValue value;
    if (const TLoadOptionInfo* info = FindLoadOption(name)) value.Number = info->Default;
    return value;
}

// Opens the settings for itself and does not use the builder's store, so it needs neither the
// builder nor its lock. Each option in the table gets an entry, whether it is switched on or not.
TLoadOptionValues ReadLoadOptions() {
    const TLoadOptionsRegistryInterface settings;
    TLoadOptionValues values;
    for (const TLoadOptionInfo& info : LoadOptionInfos()) {
        // Nothing is set under this name yet, so the value starts with the table's default. An
        // option that is off therefore keeps its default number: BibDbAction stays at 10.
        TLoadOptionValue value = values.Get(info.Name);
        value.On = settings.ReadBool(info.FlagName, false);
        // The stored value is read only when the flag is on. Options of kind Flag read nothing
        // more, since being on is their whole value.
        if (value.On && info.Kind == TLoadOptionKind::Number) value.Number = settings.ReadInteger(info.Name, info.Default);
        if (value.On && (info.Kind == TLoadOptionKind::Text || info.Kind == TLoadOptionKind::List))
            value.Text = settings.ReadString(info.Name, "");
        values.Set(info.Name, value);
    }
    return values;
}

namespace {

// The tokens of a local options file line: "-", the letter, the value, a blank.
class TLocalLine {
public:
    // Keeps a reference to the values, so they must outlive this object; BuildLocalOptionsFileLine
    // uses it only within its own call.
    explicit TLocalLine(const TLoadOptionValues& values) : values_(values) {}
    void Number(const char* letter, const std::string& name) {
        const TLoadOptionValue value = values_.Get(name);
        if (value.On) Token(letter, std::to_string(value.Number));
    }
    void Text(const char* letter, const std::string& name) {
        const TLoadOptionValue value = values_.Get(name);
        if (!value.On) return;
        // A line break inside a value would split the one line into two, so such a value is left
        // out and logged under its setting's name.
        if (IsLoadOptionTextAllowed(value.Text))
            Token(letter, value.Text);
        else
            LogLeftOut(name);
    }
    // Set: the letter with this value.
    void Switch(const char* letter, const std::string& name, const char* value) {
        if (values_.Get(name).On) Token(letter, value);
    }
    // The value follows its letter directly: c with 10 gives "-c10 ". No test is made here, so
    // text from the settings has to come through Text.
    void Token(const char* letter, const std::string& value) { line_ += std::string("-") + letter + value + " "; }
    // Trims a copy, so line_ keeps its closing blank and could take further tokens. Blanks at the
    // end of the last value are trimmed as well.
    std::string Line() const {
        std::string line = line_;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    }
private:
    const TLoadOptionValues& values_;
    std::string line_;
};

}  // namespace

// Writes one group's options in a fixed order after the character set, date flag and record state,
// which each group shares. With BibDbAction on at 10, its 949 label on and nothing else, the line
// is "-c10 -L1". Settings that name an options file are not written. The General group has no line
// of its own and gives an empty string.
std::string BuildLocalOptionsFileLine(const TLoadOptionValues& values, TLoadOptionGroup group) {
    if (group == TLoadOptionGroup::General) return "";
    TLocalLine line(values);
    // The setting holds an index into the character sets, while the line needs the load number, so
    // the value is converted first and cannot go through Number.
    if (const TLoadOptionValue set = values.Get("CharacterSetByIndex"); set.On)
        line.Token("d", std::to_string(TCharSetConverter::GetLoadCharacterSetNumber(set.Number)));
    line.Number("l", "DateEnteredFlag");
    line.Number("b", "RecordState");
    switch (group) {
        case TLoadOptionGroup::Bibliographic:
            line.Number("c", "BibDbAction");
            line.Number("k", "BibCreateItems");
            // Written in either state, so a bibliographic line always states 0 or 1 explicitly.
            line.Token("L", values.Get("BibHalvex949Label").On ? "1" : "0");
            line.Text("D", "BibItemClass");
            // Lists are written as one token with all their entries; the letter is not repeated
            // for each entry as AppendListOption does.
            line.Text("x", "BibDuplicateTests");
            line.Text("r", "BibMerges");
            line.Number("s", "BibNonDuplAction");
            line.Switch("f", "BibFRBRSplitting", "1");
            line.Number("v", "BibValidateOnly");
            line.Switch("8", "BibMove880Data", "1");
            line.Text("B", "BibShelfLocation");
            break;
        case TLoadOptionGroup::Authority:
            line.Number("c", "AuthorityDbAction");
            line.Number("G", "BlindReferences");
            line.Number("H", "HeadingType");
            line.Text("x", "AuthDuplicateTests");
            line.Text("r", "AuthMerges");
            line.Number("s", "AuthNonDuplAction");
            break;
        case TLoadOptionGroup::Holdings:
            line.Number("c", "HoldingsDbAction");
            line.Number("k", "HoldingsCreateItems");
            line.Number("L", "HoldingsHalvex949Label");
            line.Number("M", "HoldMigration");
            line.Text("D", "HoldingsItemClass");
            break;
        case TLoadOptionGroup::Patron:
            line.Number("o", "DatePattern");
            line.Number("I", "CheckDate");
            line.Text("J", "ExpirationDate");
            line.Text("K", "DeleteDate");
            line.Text("x", "PatronDuplicateTests");
            line.Text("r", "PatronMerges");
            line.Number("s", "PatronNonDuplAction");
            break;
        // Not reached, because of the early return for this group; it keeps the switch complete
        // over the groups.
        case TLoadOptionGroup::General:
            break;
    }
    return line.Line();
}

namespace {

// The "}"-terminated entries of a stored list; an unterminated rest is dropped.
std::vector<std::string> ListEntries(const std::string& stored) {
    // The opening brace stays in the entry and only the closing one is removed: "A{1}B{2}C" gives
    // "A{1" and "B{2". Callers split at the "{" themselves.
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t close = stored.find('}'); close != std::string::npos; close = stored.find('}', start)) {
        entries.push_back(stored.substr(start, close - start));
        start = close + 1;
    }
    return entries;
}

// An empty search text has no meaningful matches, so the text is returned unchanged. This matters
// when a caller passes an empty andText.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    return from.empty() ? text : TStringWizard::ReplaceText(text, from, to, TStringWizard::rfReplaceAll);
}

}  // namespace

// These characters structure the stored form and the display line: "{" ends the name, "}" ends the
// entry, and a blank could form the " - " separator too early.
bool IsMergeName(const std::string& name) { return !name.empty() && name.find_first_of(" {}") == std::string::npos; }

// Shows each stored test as its tags, " - " and the action's text. With " and " as andText,
// "020&022{1}" starts "020 and 022 - " and ends in the text for action 1.
std::vector<std::string> DuplicateTestsToLines(const std::string& stored, const std::string& andText) {
    std::vector<std::string> lines;
    for (const std::string& entry : ListEntries(stored)) {
        const size_t open = entry.find('{');
        // Without a brace open is npos, so substr takes the entire entry as tags and the action
        // looked up is empty.
        const std::string tags = entry.substr(0, open);
        const std::string action = open == std::string::npos ? std::string() : entry.substr(open + 1);
        lines.push_back(ReplaceAll(tags, "&", andText) + " - " + TDuplicateTestsModule::GetActionText(action));
    }
    return lines;
}

// Reverses DuplicateTestsToLines and needs the same andText, or the joining words would stay in
// the tags. In "020 and 022 - X" the separator is at 11, so the action starts at 14 and the tags
// become "020&022".
std::string DuplicateTestLinesToStored(const std::vector<std::string>& lines, const std::string& andText) {
    std::string stored;
    for (const std::string& line : lines) {
        const size_t dash = line.find(" - ");
        const std::string tags = line.substr(0, dash);
        const std::string action = dash == std::string::npos ? std::string() : line.substr(dash + 3);
        // Both braces are written even when the line has no separator; the code is then the one
        // looked up for an empty action.
        stored += ReplaceAll(tags, andText, "&") + "{" + TDuplicateTestsModule::GetActionCode(action) + "}";
    }
    return stored;
}

// Only the first " - " ends the name (a name holds no blank); the rules may
// hold one of their own, an indicator range from a blank to a blank.
std::vector<std::string> MergesToLines(const std::string& stored) {
    std::vector<std::string> lines;
    for (std::string entry : ListEntries(stored)) {
        // Replaces the first brace only: "Name{245" becomes "Name - 245". An entry without rules
        // stays as it is.
        if (const size_t open = entry.find('{'); open != std::string::npos) entry.replace(open, 1, " - ");
        lines.push_back(entry);
    }
    return lines;
}

// Reverses MergesToLines: "Name - 245" becomes "Name{245}". Only the first separator is turned
// into a brace, so "Name - a - b" gives "Name{a - b}" and the rules keep theirs.
std::string MergeLinesToStored(const std::vector<std::string>& lines) {
    std::string stored;
    for (std::string line : lines) {
        if (const size_t dash = line.find(" - "); dash != std::string::npos) line.replace(dash, 3, "{");
        // The closing brace is added to a line without a separator too, since ListEntries would
        // drop an unterminated entry: "Name" is stored as "Name}" and read back as "Name".
        stored += line + "}";
    }
    return stored;
}

}  // namespace halvex
