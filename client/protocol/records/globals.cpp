/*
 * Answers the record model's lookups from fixed tables and plugged-in sources. Format numbers and
 * record kinds index the tables directly, so the order of the rows is part of the contract with
 * the constants. Settings, message texts, help and connection state go through sources that may be
 * unset, and the methods that use them test for that and fall back to a default. Showing help ties
 * several parts together: format and kind give a file name, the name gives a path, and the help
 * service is switched to that path for one call.
 */
#include "client/protocol/records/globals.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "client/protocol/records/help_service.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

struct TFormatEntry {
    const char* Name;
    const char* RecordSyntax;
};

// A row's position is its format number, so rows must keep the order of the kFormat constants. The
// two UNIMARC rows share one record syntax, so a syntax alone cannot be turned back into a format
// number.
constexpr std::array<TFormatEntry, 6> kFormats = {{
    {"MARC 21", "1.2.840.10003.5.10"},
    {"MARC 21 (ISSN Version)", "1.2.840.10003.5.1000.24.40"},
    {"CATMARC", "1.2.840.10003.5.22"},
    {"SWEMARC", "1.2.840.10003.5.25"},
    {"UNIMARC (w/MARC21 Auth)", "1.2.840.10003.5.1"},
    {"UNIMARC (w/UNIMARC Auth)", "1.2.840.10003.5.1"},
}};

// Indexed by record kind. Each string is both the lookup key and the text shown when no
// translation is found.
constexpr std::array<const char*, 7> kKindKeys = {"Bib",    "Authority", "Holdings", "Item",
                                                  "Patron", "Community", "Note"};

// The cast matters where char is signed: a byte such as 0xE9 would otherwise become a negative
// number and then a huge index, for which bitset::set throws.
TCharSet MakeSet(std::string_view members) {
    TCharSet set;
    for (char c : members) set.set(static_cast<unsigned char>(c));
    return set;
}

}  // namespace

// The sets are not disjoint: 'x' is both an authority and a holdings type, so the order in which a
// caller tests them decides. The letters 'n' and 's' are in none of them.
TGlobals::TGlobals()
    : authorityTypes_(MakeSet("xz")),
      bibTypes_(MakeSet("abcdefghijkmoprtu")),
      communityTypes_(MakeSet("q")),
      holdingsTypes_(MakeSet("vxy")),
      itemTypes_(MakeSet("w")),
      patronTypes_(MakeSet("P")),
      noteTypes_(MakeSet("l")) {}

int TGlobals::GetFormatNumber(const std::string& name) const {
    for (std::size_t i = 0; i < kFormats.size(); ++i)
        if (name == kFormats[i].Name) return static_cast<int>(i);
    return kFormatMARC21;
}

std::string TGlobals::GetFormatName(int number) const {
    if (number < 0 || number >= static_cast<int>(kFormats.size())) return "";
    return kFormats[static_cast<std::size_t>(number)].Name;
}

std::string TGlobals::GetRecordSyntaxOid(int number) const {
    if (number < 1 || number >= static_cast<int>(kFormats.size())) return kFormats[0].RecordSyntax;
    return kFormats[static_cast<std::size_t>(number)].RecordSyntax;
}

std::string TGlobals::GetRecordKindName(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(kKindKeys.size())) return "";
    const std::string key = kKindKeys[static_cast<std::size_t>(kind)];
    return GetUnitMessage("GlobType", key, key);
}

char TGlobals::GetSubfieldDelimiter() const {
    if (!settings_) return '\\';
    const char c = settings_->GetMARCEditorSubfieldDelimiter();
    return c == '$' ? '$' : '\\';
}

int TGlobals::GetBibliographicMARCFormat() const {
    if (!settings_) return kFormatMARC21;
    return GetFormatNumber(settings_->GetBibliographicMARCFormatName());
}

std::string TGlobals::GetProgramFolder() const {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return "./";
    // readlink writes no terminator and returns the length, so the buffer is cut to n bytes before
    // the search for the last slash.
    path.resize(static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Formats 4 and 5 are the two UNIMARC variants. Both use the UNIMARC bibliographic help, but
// format 4 has MARC 21 authorities, so only 5 gets the UNIMARC authority file.
std::string TGlobals::GetHelpFileName(int format, int kind) const {
    switch (kind) {
        case kRecordKindBib:
            return format == 4 || format == 5 ? "Help\\UniPop.hlp" : "Help\\DeveZev.hlp";
        case kRecordKindAuthority:
            return format == 5 ? "Help\\UniAuth.HLP" : "Help\\VuveZudi.HLP";
        case kRecordKindHoldings:
            return "Help\\Holdings.HLP";
        case kRecordKindPatron:
            return "Help\\Patron.HLP";
        case kRecordKindCommunity:
            return "Help\\CommInfo.HLP";
        default:
            return "Help\\DeveZev.HLP";
    }
}

std::string TGlobals::GetHelpFile(int format, int kind) const {
    const std::string name = GetHelpFileName(format, kind);
    if (auto found = ResolveDataPath(name)) return *found;
    // The fallback is a real path below the program folder, so the backslashes become slashes:
    // "Help\Patron.HLP" ends up as "Help/Patron.HLP".
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return GetProgramFolder() + relative;
}

int TGlobals::GetEditorHelpContext(int kind) const {
    switch (kind) {
        case 1: return 1001;
        case 2: return 879;
        case 4: return 1003;
        case 5: return 1012;
        default: return 1013;
    }
}

int TGlobals::GetBibLevelHelpContext(int kind) const {
    switch (kind) {
        case 0: return 1014;
        case 1: return 1002;
        case 2: return -1;
        case 4: return 1004;
        default: return 1013;
    }
}

bool TGlobals::ShowHelp(int format, int kind, int context) const {
    if (!helpService_ || context == -1) return false;
    const std::string previous = helpService_->GetHelpFile();
    helpService_->SetHelpFile(GetHelpFile(format, kind));
    bool shown = false;
    try {
        shown = helpService_->ShowHelpContext(context);
    } catch (...) {
        // The previous file is put back on the throwing path too, or later help calls would open
        // the wrong file.
        helpService_->SetHelpFile(previous);
        throw;
    }
    helpService_->SetHelpFile(previous);
    return shown;
}

bool TGlobals::IsFileEmpty(const std::string& fileName) {
    struct stat info {};
    if (stat(fileName.c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_size == 0;
}

void TGlobals::CopyFile(const std::string& destination, const std::string& source) {
    // The source is opened first, so a missing source raises before the destination is truncated.
    std::ifstream in(source, std::ios::binary);
    if (!in) throw EFileError("Cannot open file \"" + source + "\"");
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out) throw EFileError("Cannot create file \"" + destination + "\"");
    std::array<char, 80> block{};
    while (in) {
        in.read(block.data(), block.size());
        // The last read usually fails at end of file yet still delivers bytes, so gcount decides
        // what is written. For 1000 bytes that is twelve blocks of 80 and one of 40.
        const std::streamsize got = in.gcount();
        if (got > 0) out.write(block.data(), got);
    }
    if (!out) throw EFileError("Cannot write file \"" + destination + "\"");
}

std::string TGlobals::GetUnitMessage(const std::string& section, const std::string& key,
                                     const std::string& defaultText) const {
    return messageLookup_ ? messageLookup_(section, key, defaultText) : defaultText;
}

TCurrentConnectionState TGlobals::GetCurrentConnectionState() const {
    return connectionSource_ ? connectionSource_() : TCurrentConnectionState{};
}

TGlobals& Globals() {
    static TGlobals globals;
    return globals;
}

}  // namespace halvex
