#include "client/cat/load_options.h"

#include <fstream>
#include <memory>

#include "client/protocol/records/marc_rec.h"
#include "utilities/charset_table.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex {

namespace {

enum : int { kKindBib = 0, kKindAuthority = 1, kKindHoldings = 2, kKindPatron = 4, kKindCommunity = 5 };

// The record and field terminators would cut the record short on the wire.
const std::string& Checked(const std::string& value) {
    if (value.find_first_of("\x1d\x1e") != std::string::npos)
        throw ELoadOptionsError("A load option holds a record or field terminator: " + value);
    return value;
}

class TOptions {
public:
    TOptions(char delimiter, bool spaced) : delimiter_(delimiter), spaced_(spaced) {}
    void Add(char letter, const std::string& value) {
        text_ += delimiter_;
        text_ += letter;
        if (spaced_) text_ += ' ';
        text_ += Checked(value);
        text_ += ' ';
    }
    void Add(char letter, int value) { Add(letter, std::to_string(value)); }
    void List(char letter, const std::string& value) { AppendListOption(Checked(value), letter, delimiter_, text_, spaced_); }
    const std::string& Text() const { return text_; }

private:
    char delimiter_;
    bool spaced_;
    std::string text_;
};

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

void AppendListOption(const std::string& text, char letter, char delimiter, std::string& options, bool spaced) {
    const std::string start = std::string(1, delimiter) + letter + (spaced ? " " : "");
    options += start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}' && i + 1 < text.size())
            options += "} " + start;
        else
            options += text[i];
    }
    options += ' ';
}

std::string LoadOptionsFromFile(char delimiter, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::string text, line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!first) text += "\r\n";
        text += line;
        first = false;
    }
    return std::string(1, delimiter) + "# " + Checked(text);
}

std::string TLoadOptionsBuilder::BuildCommonLoadOptions(char delimiter, int kind, bool spaced) {
    const TLoadOptionsRegistryInterface s;
    if (kind != kKindBib && kind != kKindAuthority && kind != kKindHoldings && kind != kKindPatron &&
        kind != kKindCommunity)
        return "";
    if (LocalFileOn(s, kind)) return "";
    TOptions o(delimiter, spaced);
    if (s.GetCharacterSetOverride())
        o.Add('d', TCharSetConverter::GetLoadCharacterSetNumber(s.GetCharacterSetByIndex()));
    if (s.GetDateEnteredFlagOverride()) o.Add('l', s.GetDateEnteredFlag());
    if (s.GetLoadOptionsFileOverride() && !OwnOptionsFileOn(s, kind)) o.Add('@', s.GetLoadOptionsFile());
    if (s.GetRecordStateOverride()) o.Add('b', s.GetRecordState());
    if (s.GetBibValidateOnlyOverride()) o.Add('v', s.GetBibValidateOnly());
    return o.Text();
}

std::string TLoadOptionsBuilder::BuildBibLoadOptions(char delimiter, bool spaced) {
    const TLoadOptionsRegistryInterface s;
    if (s.GetBibLocalOptionsFileOverride()) return LoadOptionsFromFile(delimiter, s.GetBibLocalOptionsFile());
    TOptions o(delimiter, spaced);
    if (s.GetBibCreateItemsOverride()) o.Add('k', s.GetBibCreateItems());
    if (s.GetBibDbActionOverride()) o.Add('c', s.GetBibDbAction());
    if (!s.GetBibHalvex949LabelOverride()) o.Add('L', 0);
    if (s.GetBibShelfLocationOverride()) o.Add('B', s.GetBibShelfLocation());
    if (s.GetBibItemClassOverride()) o.Add('D', s.GetBibItemClass());
    if (s.GetBibDuplicateTestsOverride()) o.List('x', s.GetBibDuplicateTests());
    if (s.GetBibMergesOverride()) o.List('r', s.GetBibMerges());
    if (s.GetBibNonDuplActionOverride()) o.Add('s', s.GetBibNonDuplAction());
    if (s.GetBibFRBRSplittingOverride()) o.Add('f', 1);
    if (s.GetBibLoadOptionsFileOverride()) o.Add('@', s.GetBibLoadOptionsFile());
    if (s.GetBibMove880Data()) o.Add('8', 1);
    return o.Text();
}

std::string TLoadOptionsBuilder::BuildAuthLoadOptions(char delimiter, bool actionGiven, int action) {
    const TLoadOptionsRegistryInterface s;
    if (s.GetAuthLocalOptionsFileOverride()) return LoadOptionsFromFile(delimiter, s.GetAuthLocalOptionsFile());
    TOptions o(delimiter, true);
    if (actionGiven) {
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

std::string TLoadOptionsBuilder::BuildHoldingsLoadOptions(char delimiter) {
    const TLoadOptionsRegistryInterface s;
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

std::string TLoadOptionsBuilder::BuildPatronLoadOptions(char delimiter) {
    const TLoadOptionsRegistryInterface s;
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

void InstallLoadOptionsBuilder() { SetLoadOptionsBuilder(std::make_shared<TLoadOptionsBuilder>()); }

}  // namespace halvex
