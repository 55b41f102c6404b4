/*
 * Parses a line-based parameter text into entries keyed by kind, number and profile, then answers
 * lookups and builds payloads from them. LoadText joins continued lines, hands the result to a
 * TLineReader that moves one position forward through it, and turns the form word into a CHOICE
 * value. Both loading paths remove an entry with the same key before appending the new one, so
 * entries_ holds at most one entry per key, with the latest last. Payload and Find rely on that
 * and let a profile's entry win over the plain one. Syntax errors leave through TLineReader::Fail,
 * which puts the source name and line number in front.
 */
#include "server/parameter_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "client/protocol/ber/z3950_tables.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace {

// Bounds the recursion of TreeItem, so a long run of '[' ends in a parse error and not in an
// exhausted stack. Top-level items have depth 0, so an item at depth 32 is still accepted and one
// at 33 is refused.
constexpr int kMaxTreeDepth = 32;

// Cursor over one joined line. Even Peek and AtEnd move pos_ past blanks, so they are not const.
// The reader keeps a reference to the line, which must therefore stay alive and unchanged while
// the reader is in use.
class TLineReader {
public:
    TLineReader(const std::string& line, std::string where) : line_(line), where_(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& what) const { throw EParameterFileError(where_ + ": " + what); }

    void SkipBlanks()
    {
        while (pos_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return pos_ >= line_.size();
    }
    char Peek()
    {
        SkipBlanks();
        // '\0' stands for the end of the line, so callers can compare the result without a
        // separate bounds check.
        return pos_ < line_.size() ? line_[pos_] : '\0';
    }
    void Expect(char c)
    {
        if (Peek() != c) Fail(std::string("'") + c + "' expected");
        ++pos_;
    }
    std::string Word()
    {
        SkipBlanks();
        const size_t start = pos_;
        while (pos_ < line_.size() && !std::isspace(static_cast<unsigned char>(line_[pos_]))) ++pos_;
        return line_.substr(start, pos_ - start);
    }
    int Integer()
    {
        SkipBlanks();
        const size_t start = pos_;
        if (pos_ < line_.size() && line_[pos_] == '-') ++pos_;
        // Brackets, ';' and '"' end a number as blanks do, so "[1 2]" and "7;" need no spaces: for
        // "2]" the word is "2" and ']' stays for the caller.
        while (pos_ < line_.size() && !std::isspace(static_cast<unsigned char>(line_[pos_])) && line_[pos_] != '[' &&
               line_[pos_] != ']' && line_[pos_] != ';' && line_[pos_] != '"')
            ++pos_;
        const std::string word = line_.substr(start, pos_ - start);
        size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(word, &used);
        } catch (const std::exception&) {
            // Covers both a word without digits and a value outside the range of int; used = 0
            // then makes the check below fail.
            used = 0;
        }
        // stoi stops quietly at the first odd character: "12x" gives 12 with used = 2, but the
        // word has 3 characters, so it is refused.
        if (word.empty() || used != word.size()) Fail("number expected, found \"" + word + "\"");
        return value;
    }
    std::string Quoted()
    {
        Expect('"');
        std::string text;
        while (pos_ < line_.size() && line_[pos_] != '"') {
            // A backslash is dropped and the character after it is taken literally, so \" does not
            // close the text: "a\"b" reads as a"b.
            if (line_[pos_] == '\\' && pos_ + 1 < line_.size()) ++pos_;
            text += line_[pos_++];
        }
        if (pos_ >= line_.size()) Fail("unterminated text");
        ++pos_;
        return text;
    }
    // Takes everything up to the end of the line, inner blanks included, and trims both ends. An
    // empty result is possible; ReadRecordFile refuses it, the text form accepts it.
    std::string Rest()
    {
        SkipBlanks();
        std::string rest = line_.substr(pos_);
        pos_ = line_.size();
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
        return rest;
    }
    bool IsNumberNext()
    {
        const char c = Peek();
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-';
    }

    // One nested-list item (CHOICE T484).
    TBERValue TreeItem(int depth)
    {
        if (depth > kMaxTreeDepth) Fail("lists nested too deep");
        const char c = Peek();
        if (c == '"') return TBERValue::Choice(2, TBERValue::Text(Quoted(), TTagKind::TTbPChar));
        if (c == '[') {
            ++pos_;
            TBERValue list = TBERValue::SequenceOf();
            while (Peek() != ']') {
                // At the end of the line Peek returns '\0', which is not ']', so the loop is
                // entered and the missing bracket is reported here.
                if (AtEnd()) Fail("']' expected");
                list.Items().push_back(TreeItem(depth + 1));
            }
            ++pos_;
            return TBERValue::Choice(3, std::move(list));
        }
        // Whatever is neither a quote nor '[' must be a number; a stray ']' at top level gives an
        // empty word and fails in Integer.
        return TBERValue::Choice(1, TBERValue::Integer(Integer()));
    }

private:
    const std::string& line_;
    std::string where_;
    size_t pos_ = 0;
};

// The octets of a record file below the folder.
std::string ReadRecordFile(TLineReader& reader, const std::string& folder)
{
    const std::string name = reader.Rest();
    const std::filesystem::path relative(name);
    if (name.empty()) reader.Fail("file name expected");
    // The absolute check matters because the '/' operator of std::filesystem::path drops the left
    // side when the right side is absolute. The ".." check goes part by part, so a name such as
    // "a..b" is still accepted.
    if (relative.is_absolute() || std::any_of(relative.begin(), relative.end(), [](const auto& part) {
            return part == "..";
        }))
        reader.Fail("record file \"" + name + "\" must lie below the parameter file's folder");
    const std::filesystem::path path = (folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder)) / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) reader.Fail("cannot read the record file " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Adds to the entries already loaded. The path doubles as the source name in error messages, and
// its parent folder is where record files are looked up; a bare file name has an empty parent,
// which ReadRecordFile reads as ".".
void TParameterTable::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EParameterFileError("Cannot read the parameter file " + path);
    LoadText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), path,
             std::filesystem::path(path).parent_path().string());
}

// Entries are stored line by line, so when a line raises an error the ones before it stay in the
// table.
void TParameterTable::LoadText(const std::string& text, const std::string& sourceName, const std::string& folder)
{
    std::istringstream in(text);
    std::string physical;
    std::string line;
    int lineNumber = 0;
    int firstLine = 0;
    while (std::getline(in, physical)) {
        ++lineNumber;
        // The carriage return has to go first, or a '\' before a CR LF line end would not be seen
        // as the last character.
        if (!physical.empty() && physical.back() == '\r') physical.pop_back();
        // line is empty only when a new logical line begins, so errors in a continued line name
        // its first physical line.
        if (line.empty()) firstLine = lineNumber;
        if (!physical.empty() && physical.back() == '\\') {
            physical.pop_back();
            line += physical + " ";
            continue;
        }
        line += physical;
        const size_t first = line.find_first_not_of(" \t");
        // Tested on the joined line, so a comment that ends in '\' takes the following line with
        // it.
        if (first == std::string::npos || line[first] == '#') {
            line.clear();
            continue;
        }
        TLineReader reader(line, sourceName + ":" + std::to_string(firstLine));
        TEntry entry;
        entry.Kind = reader.Integer();
        if (entry.Kind < 0 || entry.Kind > 3) reader.Fail("kind 0 to 3 expected");
        // Read as a word, since Integer would refuse the '/' of a number with a profile.
        const std::string number = reader.Word();
        const size_t slash = number.find('/');
        try {
            size_t used = 0;
            entry.Number = std::stoi(number.substr(0, slash), &used);
            // Without a slash the minimum is the whole length; for "9/staff" it is 1, the length
            // of "9". "9x/staff" gives used = 1 against 2 and is refused.
            if (used != std::min(slash, number.size())) throw std::invalid_argument(number);
        } catch (const std::exception&) {
            reader.Fail("number expected, found \"" + number + "\"");
        }
        if (slash != std::string::npos) {
            entry.Profile = number.substr(slash + 1);
            if (entry.Profile.empty()) reader.Fail("profile name expected after '/'");
        }
        const std::string form = reader.Word();
        if (form == "text") {
            entry.Value = TBERValue::Choice(5, TBERValue::Text(reader.Rest(), TTagKind::TTbOctets));
        } else if (form == "codes") {
            std::vector<int32_t> codes;
            std::vector<std::string> texts;
            while (!reader.AtEnd() && reader.Peek() != ';') codes.push_back(reader.Integer());
            // The ';' and the texts are optional: "1 2" leaves the texts empty, while "1 2 ; "a"
            // "b"" fills both lists. Their lengths are not compared.
            if (!reader.AtEnd()) {
                reader.Expect(';');
                while (!reader.AtEnd()) texts.push_back(reader.Quoted());
            }
            TBERValue lists = TBERValue::Sequence(bt::T482);
            lists[0] = TBERValue::IntList(codes);
            lists[1] = TBERValue::StrList(texts);
            entry.Value = TBERValue::Choice(4, std::move(lists));
        } else if (form == "pairs") {
            TBERValue pairs = TBERValue::SequenceOf();
            while (!reader.AtEnd()) {
                TBERValue pair = TBERValue::Sequence(bt::T483);
                pair[0] = TBERValue::Text(reader.Quoted(), TTagKind::TTbPChar);
                // With an odd number of texts this second Quoted finds the end of the line and
                // fails.
                pair[1] = TBERValue::Text(reader.Quoted(), TTagKind::TTbPChar);
                pairs.Items().push_back(std::move(pair));
            }
            entry.Value = TBERValue::Choice(6, std::move(pairs));
        } else if (form == "tree") {
            TBERValue items = TBERValue::SequenceOf();
            while (!reader.AtEnd()) items.Items().push_back(reader.TreeItem(0));
            entry.Value = TBERValue::Choice(7, std::move(items));
        } else if (form == "record") {
            entry.Value = TBERValue::Choice(5, TBERValue::Text(ReadRecordFile(reader, folder), TTagKind::TTbOctets));
        } else {
            reader.Fail("form text, codes, pairs, tree or record expected, found \"" + form + "\"");
        }
        if (!reader.AtEnd()) reader.Fail("unexpected text at the end of the line");
        // A number given twice: the later line wins, as the client's cache does.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->Kind == entry.Kind && it->Number == entry.Number && it->Profile == entry.Profile) {
                entries_.erase(it);
                break;
            }
        entries_.push_back(std::move(entry));
        line.clear();
    }
}

void TParameterTable::ReplaceText(const std::string& text, const std::string& sourceName)
{
    // Parsing into a separate table first means an error in the text leaves entries_ untouched. No
    // folder is passed, so record files are looked up from the current folder.
    TParameterTable lines;
    lines.LoadText(text, sourceName);
    for (TEntry& line : lines.entries_) {
        std::erase_if(entries_, [&](const TEntry& entry) {
            return entry.Kind == line.Kind && entry.Number == line.Number && entry.Profile == line.Profile;
        });
        entries_.push_back(std::move(line));
    }
}

// Items come out in the order of entries_, not in that of numbers, and a requested number with no
// entry is simply left out. With entries 5 and 5/staff, profile "staff" gets only the second, and
// any other profile gets the first.
TBERValue TParameterTable::Payload(int kind, const std::vector<int>& numbers, const std::string& profile) const
{
    TBERValue payload = TBERValue::Sequence(bt::T487);
    payload[0] = TBERValue::Integer(kind);
    TBERValue list = TBERValue::SequenceOf();
    for (const TEntry& entry : entries_) {
        if (entry.Kind != kind) continue;
        if (!entry.Profile.empty() && entry.Profile != profile) continue;
        // A profile's own line takes the place of the plain one.
        if (entry.Profile.empty() && !profile.empty() &&
            std::any_of(entries_.begin(), entries_.end(), [&](const TEntry& other) {
                return other.Kind == kind && other.Number == entry.Number && other.Profile == profile;
            }))
            continue;
        if (!numbers.empty() && std::find(numbers.begin(), numbers.end(), entry.Number) == numbers.end()) continue;
        TBERValue item = TBERValue::Sequence(bt::T486);
        item[0] = TBERValue::Integer(entry.Number);
        item[1] = entry.Value;
        list.Items().push_back(std::move(item));
    }
    payload[2] = std::move(list);
    return payload;
}

// The pointer refers into entries_, so a later load or replace can leave it dangling.
const TBERValue* TParameterTable::Find(int kind, int number, const std::string& profile) const
{
    const TBERValue* plain = nullptr;
    for (const TEntry& entry : entries_) {
        if (entry.Kind != kind || entry.Number != number) continue;
        if (!profile.empty() && entry.Profile == profile) return &entry.Value;
        // Only remembered, because the profile's own entry may still follow.
        if (entry.Profile.empty()) plain = &entry.Value;
    }
    return plain;
}

bool TParameterTable::IsPermissionDenied(const std::string& name, const std::string& profile) const
{
    // A profile's own list replaces the plain one as a whole; the two are not merged.
    const TBERValue* value = Find(0, 9, profile);
    if (!value || value->GetChoice() != 7) return false;
    // Rows [name value]: a tree of nested lists.
    for (const TBERValue& row : value->GetAlternative().Items()) {
        // The count is checked before the row is indexed; rows of another shape are skipped.
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() < 2) continue;
        const TBERValue& key = row.GetAlternative()[0];
        const TBERValue& granted = row.GetAlternative()[1];
        // The first row with this name and an integer decides. With ["print" 0] ["export" 1],
        // "print" is denied and "export" is not.
        if (key.GetChoice() == 2 && key.GetAlternative().GetText() == name && granted.GetChoice() == 1)
            return granted.GetAlternative().GetInt() == 0;
    }
    return false;
}

}  // namespace halvex::server
