#pragma once
// The load options that go with a MARC record to the server's record loader:
// the text of the 999 "LOADOPT" field (and of the XML load options), built
// from the user's settings of section "LoadOptions". Each option is the
// delimiter, its letter, a separator (one blank, or nothing in the compact
// form), its value and one blank; the texts are not trimmed.
//
// Beside them: the options as a set of values (the load options window's
// controls, or the settings), the line of a local options file made from
// them, and the display lines of the duplicate-test and merge lists.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/protocol/records/system_fields.h"

namespace halvex {

class TLoadOptionsRegistryInterface;

class TLoadOptionsBuilder : public ILoadOptionsBuilder {
public:
    TLoadOptionsBuilder();
    ~TLoadOptionsBuilder() override;
    std::string BuildCommonLoadOptions(char delimiter, int recordKind, bool spaced) override;
    std::string BuildBibLoadOptions(char delimiter, bool spaced) override;
    // actionGiven with action -1: no c option.
    std::string BuildAuthLoadOptions(char delimiter, bool actionGiven, int action) override;
    std::string BuildHoldingsLoadOptions(char delimiter) override;
    std::string BuildPatronLoadOptions(char delimiter) override;

private:
    // One settings store kept open for the reads: an import builds the
    // options of every record, and opening the store for each cost more than
    // the reading. Reads stay live; the store is opened again when the
    // user's settings are another file (another path, or one made anew).
    const TLoadOptionsRegistryInterface& Store();
    std::mutex mutex_;
    std::unique_ptr<TLoadOptionsRegistryInterface> store_;
    std::string storePath_;
    unsigned long long storeDevice_ = 0;
    unsigned long long storeInode_ = 0;
};

// A list setting ("{1}{2}"): every "}" but the last character closes one
// option and a new one of the same letter begins after it.
void AppendListOption(const std::string& text, char letter, char delimiter, std::string& options, bool spaced);
// The delimiter, "#", a blank and the file's text (lines joined by CR LF,
// the last line break dropped); empty when the file cannot be read.
std::string LoadOptionsFromFile(char delimiter, const std::string& path);

// A value that holds the delimiter, the subfield delimiter 0x1F, a record or
// field terminator (0x1D, 0x1E) or a line break would add options or end the
// record early: every rendering leaves such a value out (with a log line),
// and the load options window refuses it.
bool IsLoadOptionTextAllowed(const std::string& text, char delimiter = '\x1f');

// Makes TLoadOptionsBuilder the builder the records use.
void InstallLoadOptionsBuilder();

// ---- the options as values

enum class TLoadOptionGroup { General, Bibliographic, Authority, Holdings, Patron };

enum class TLoadOptionKind {
    Number,  // a list's value
    Text,    // an edit's text
    List,    // a duplicate-test or merge list, as stored
    Flag,    // the in-force flag alone is the option
};

// One option of section "LoadOptions": its value's name, the name of its
// in-force flag, its group, kind and default number.
struct TLoadOptionInfo {
    const char* Name;
    const char* FlagName;
    TLoadOptionGroup Group;
    TLoadOptionKind Kind;
    int Default;
};

// Every option the load options window shows, group by group in the
// window's order.
const std::vector<TLoadOptionInfo>& LoadOptionInfos();
// nullptr for a name that is none of them.
const TLoadOptionInfo* FindLoadOption(const std::string& name);

struct TLoadOptionValue {
    bool On = false;
    int Number = 0;
    std::string Text;
};

class TLoadOptionValues {
public:
    // Off with the option's default until set.
    TLoadOptionValue Get(const std::string& name) const;
    void Set(const std::string& name, TLoadOptionValue value) { values_[name] = std::move(value); }
    void SetNumber(const std::string& name, int number) { Set(name, {true, number, {}}); }
    void SetText(const std::string& name, const std::string& text) { Set(name, {true, 0, text}); }
    void SetOn(const std::string& name, bool on) { values_[name].On = on; }

private:
    std::map<std::string, TLoadOptionValue> values_;
};

// The settings as stored: each flag, and the value of each flag that is set
// (a missing value reads as its default).
TLoadOptionValues ReadLoadOptions();

// The line of a local options file for a group's page: the general options
// (-d with the load number of the character set, -l, -b), then the group's,
// each "-", its letter, its value and a blank, the whole trimmed. Only the
// options in force; the bibliographic "-L" always (1 when the 949 label is
// required, else 0). Empty for the general group.
std::string BuildLocalOptionsFileLine(const TLoadOptionValues& values, TLoadOptionGroup group);

// ---- the lists' display lines

// A merge's name: not empty, without a blank, "{" or "}".
bool IsMergeName(const std::string& name);

// "020&022{1}035{BOOKS}" -> "020 and 022 - Replace old record", "035 - BOOKS"
// (andText joins the tags; action codes become their texts). An entry
// without its "}" is dropped.
std::vector<std::string> DuplicateTestsToLines(const std::string& stored, const std::string& andText);
std::string DuplicateTestLinesToStored(const std::vector<std::string>& lines, const std::string& andText);
// "BOOKS{T245/I/E}" -> "BOOKS - T245/I/E" and back.
std::vector<std::string> MergesToLines(const std::string& stored);
std::string MergeLinesToStored(const std::vector<std::string>& lines);

}  // namespace halvex
